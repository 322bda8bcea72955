/*
 * Evaluates UNIFAC activity coefficients for water and the solutes flagged in LUNIFACSOLUTES. The
 * entry UNIFAC_ACTIVITYCOEFFS runs first_call once: it sets the message unit, reads the structure
 * file in mode 3 through READSTRUCTDEFFILE, then calls MAKEGROUPLIST to turn the stored
 * compositions into the group list LGROUP and the counts V. Each call packs water and the flagged
 * solutes into component slots and calls the private UNIFAC. On its first evaluation UNIFAC reads
 * the master file through COEFFICIENTS; it caches Psi and the pure-component group terms by
 * temperature and sums a combinatorial and a residual part. All state sits in file-scope arrays
 * cleared by reset_state, and each fault the code checks for ends the run through WWWSTOPPROGRAM.
 */
#include "solutes/unifac_routines.h"

#include <string>
#include <string_view>

#include "common/general_routines.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"

namespace UNIFAC_ROUTINES {

using namespace UNIFAC_RELATED;
using fort::FArray;

namespace {

// Master-file lines are cut or padded to this length, so the fixed-column compares and substrings
// in COEFFICIENTS never run past the end.
constexpr std::size_t kLineLength = 200;

// ------------------------------------------------------------ state of the run
bool lFirstCall = true;       // of the entry
bool lFirstEvaluation = true;  // of UNIFAC

// Group list: nGroups distinct subgroups LGROUP, and V(k, i) groups LGROUP(k)
// in component i.
int64 nGroups = 0;
FArray<int64, 1> LGROUP{"LGROUP", nGroupmax};
FArray<int64, 2> V{"V", nGroupmax, nComponentsMax};

// Group parameters of the listed groups, and component constants.
FArray<real, 1> R{"R", nGroupmax};
FArray<real, 1> Q{"Q", nGroupmax};
FArray<real, 2> A{"A", nGroupmax, nGroupmax};
// Per-component r_i, q_i and l_i, in component order (slot 1 water, then the UNIFAC solutes);
// filled once at the first evaluation.
FArray<real, 1> RSOLVENT{"RSOLVENT", nComponentsMax};
FArray<real, 1> QSOLVENT{"QSOLVENT", nComponentsMax};
FArray<real, 1> LSOLVENT{"LSOLVENT", nComponentsMax};
// Pure-component group mole fractions and area fractions; like RSOLVENT they are made once, since
// they depend only on the compositions and on R and Q.
FArray<real, 2> XGI{"XGI", nGroupmax, nComponentsMax};
FArray<real, 2> THETAGROUPI{"THETAGROUPI", nGroupmax, nComponentsMax};

// Psi and the group terms of the pure components at the temperature TOLD,
// made afresh at any other temperature, however close.
real TOLD = -99;
FArray<real, 2> PSIGROUP{"PSIGROUP", nGroupmax, nGroupmax};
FArray<real, 2> LNGAMMAGROUPI{"LNGAMMAGROUPI", nGroupmax, nComponentsMax};

// The infinite-dilution values at the temperature TOLDINFDIL, the same way.
real TOLDINFDIL = -999;
FArray<real, 1> LNGAMMASOLVENTINF{"LNGAMMASOLVENTINF", nComponentsMax};
// All-ones request list, so that the infinite-dilution evaluation computes every component.
FArray<int64, 1> ISOLVENTS_LOCAL{"ISOLVENTS_LOCAL", nComponentsMax};

// Work arrays of one evaluation.
FArray<real, 1> MS{"MS", nComponentsMax};
FArray<real, 1> XS{"XS", nComponentsMax};
// Request flags per component: slot 1 (water) is always 1, and the others copy ISOLUTES of the
// matching solute.
FArray<int64, 1> ISOLVENTS{"ISOLVENTS", nComponentsMax};
FArray<real, 1> LNGAMMASOLVENT{"LNGAMMASOLVENT", nComponentsMax};
FArray<real, 1> XG{"XG", nGroupmax};
FArray<real, 1> THETAGROUP{"THETAGROUP", nGroupmax};
FArray<real, 1> LNGAMMAGROUPM{"LNGAMMAGROUPM", nGroupmax};
FArray<real, 1> SUMTHETAPSI{"SUMTHETAPSI", nGroupmax};

// Master file: R and Q by subgroup number, and whether the file gave them.
FArray<real, 1> RLOCAL{"RLOCAL", nSubgroupsMax};
FArray<real, 1> QLOCAL{"QLOCAL", nSubgroupsMax};
FArray<bool, 1> GIVEN{"GIVEN", nSubgroupsMax};

// ------------------------------------------------------------ helpers
// Residual ln Gamma of every listed group for the area fractions THETA
// (column of nGroupmax values at THETA): S(m) = sum_n theta_n Psi(n, m) is
// formed once per group and shared by every k.
void lngamma_groups(const real* THETA, real* LNG, bool (*wanted)(int64, int64), int64 i) {
  // Computes ln Gamma_k = Q_k (1 - ln S_k - sum_m theta_m Psi(k,m) / S_m). With wanted null every
  // group is computed (mixture, i = 0); with in_component only the groups present in component i
  // are computed, and absent ones keep their earlier value. S_m stays positive because Psi =
  // exp(...) is positive.
  const int64 G = nGroups;
  for (int64 m = 1; m <= G; ++m) {
    real s = 0;
    for (int64 n = 1; n <= G; ++n) s += THETA[n - 1] * PSIGROUP(n, m);
    SUMTHETAPSI(m) = s;
  }
  for (int64 k = 1; k <= G; ++k) {
    if (wanted && !wanted(k, i)) continue;
    real t = 0;
    for (int64 m = 1; m <= G; ++m) t += THETA[m - 1] * PSIGROUP(k, m) / SUMTHETAPSI(m);
    LNG[k - 1] = Q(k) * (1 - fort::log(SUMTHETAPSI(k)) - t);
  }
}

// Filter for pure-component terms: group k counts only if component i holds it.
bool in_component(int64 k, int64 i) { return V(k, i) > 0; }

// Shows at most the first 100 characters of a faulty line, with blanks trimmed.
std::string line_of(const std::string& s) { return std::string(fort::trim(std::string_view(s).substr(0, 100))); }

// The padding also fills the line after a failed read, so callers may index it before they test
// the status.
int read_line(int64 unit, std::string& line) {
  const int st = fort::units::read_record(unit, line);
  line.resize(kLineLength, ' ');
  return st;
}

// The first call: error unit, structure file (mode 3), group list.
void first_call() {
  if (iModeOfUse < 1 || iModeOfUse > 3) {
    fort::write(fort::units::kStdOut,
                "(1X,'Error - incorrect mode of use parameter set. Stop ','in routine UNIFAC_ActivityCoeffs.')");
    nUnitErr = fort::units::kStdOut;
    WWWSTOPPROGRAM();
  }
  if (iModeOfUse == 1) {
    nUnitErr = fort::units::kStdOut;
  } else {
    nUnitErr = nUnitErrFile;
    const int st = MODEL_FILES::OPENMESSAGEFILE(MODEL_FILES::kUnifac, DirPrefix);
    if (st > 0) {
      fort::write(fort::units::kStdOut,
                  "(/,1X,'Error - failed to open file ',A,' to write error',/,1X,"
                  "'messages. IOStat = ',I3,'. Stop in routine ',/,1X,"
                  "'UNIFAC_Activity_Coeffs in module UNIFAC_Routines.')",
                  MODEL_FILES::kMessageFiles[MODEL_FILES::kUnifac].name, st);
      nUnitErr = fort::units::kStdOut;
      WWWSTOPPROGRAM();
    }
    if (iModeOfUse == 3) {
      const int sts = MODEL_FILES::OPENINPUTFILE(nUnitStruct, DirPrefix + "unifac.dat");
      if (sts > 0) {
        fort::write(nUnitErr,
                    "(/,1X,'Error - failed to open file unifac.dat to read the molecule',/,1X,"
                    "'definitions. IOStat = ',I3,'. Stop in routine ',/,1X,"
                    "'UNIFAC_Activity_Coeffs in module UNIFAC_Routines.')",
                    sts);
        WWWSTOPPROGRAM();
      }
      READSTRUCTDEFFILE();
      fort::units::close(nUnitStruct);
    }
  }
  MAKEGROUPLIST();
  lFirstCall = false;
}

// ln gamma of each requested component of the mixture MS at T.
void UNIFAC(real T, const FArray<real, 1>& LNGAMMA_OUT, const FArray<int64, 1>& WANT) {
  const int64 NS = nUnifacSolutes;
  const int64 G = nGroups;
  const bool tDifferent = T != TOLD;
  // COEFFICIENTS needs LGROUP and nGroups, which MAKEGROUPLIST built in first_call. Components are
  // assumed to hold at least one group; MAKEGROUPLIST checks this, so nv below is never 0.
  if (lFirstEvaluation) {
    R.fill(0);
    Q.fill(0);
    A.fill(0);
    XGI.fill(0);
    COEFFICIENTS(R, Q, A);
    for (int64 i = 1; i <= NS; ++i) {
      real r = 0, q = 0;
      int64 nv = 0;
      for (int64 k = 1; k <= G; ++k) {
        r += static_cast<real>(V(k, i)) * R(k);
        q += static_cast<real>(V(k, i)) * Q(k);
        nv += V(k, i);
      }
      RSOLVENT(i) = r;
      QSOLVENT(i) = q;
      // l_i = (z/2)(r_i - q_i) - (r_i - 1) with z/2 = 5; for example r = 2 and q = 1.5 give 5 x
      // 0.5 - 1 = 1.5.
      LSOLVENT(i) = 5 * (r - q) - (r - 1);
      real sq = 0;
      for (int64 k = 1; k <= G; ++k) {
        // Example: counts 2 and 1 give nv = 3 and XGI = 2/3 and 1/3; with Q = 1 and 0.5, sq = 2/3
        // + 1/6 = 5/6, so THETAGROUPI = 0.8 and 0.2.
        XGI(k, i) = static_cast<real>(V(k, i)) / static_cast<real>(nv);
        sq += XGI(k, i) * Q(k);
      }
      for (int64 k = 1; k <= G; ++k) THETAGROUPI(k, i) = XGI(k, i) * Q(k) / sq;
    }
  }
  // Psi and the pure-component group terms are rebuilt on any exact change of T. A second call at
  // the same T, such as the infinite-dilution call, reuses them.
  if (tDifferent || lFirstEvaluation) {
    for (int64 n = 1; n <= G; ++n)
      for (int64 m = 1; m <= G; ++m) PSIGROUP(m, n) = fort::exp(-A(m, n) / T);
    // Zeroed so that groups absent from a component hold 0, which the residual sum below never
    // reads.
    LNGAMMAGROUPI.fill(0);
    for (int64 i = 1; i <= NS; ++i) lngamma_groups(&THETAGROUPI(1, i), &LNGAMMAGROUPI(1, i), in_component, i);
    TOLD = T;
  }
  lFirstEvaluation = false;

  // Mole fractions of the components and of the groups.
  real S = 0;
  // S is the total amount; the entry has already stopped when it is 0. In the infinite-dilution
  // call MS = (1, 0, ...), so XS = (1, 0, ...).
  for (int64 i = 1; i <= NS; ++i) S += MS(i);
  for (int64 i = 1; i <= NS; ++i) XS(i) = MS(i) / S;
  real SG = 0;
  for (int64 i = 1; i <= NS; ++i) {
    int64 nv = 0;
    for (int64 k = 1; k <= G; ++k) nv += V(k, i);
    // SG is the total amount of groups, so XG(m) below is the group mole fraction of group m in
    // the mixture.
    SG += MS(i) * static_cast<real>(nv);
  }
  for (int64 m = 1; m <= G; ++m) {
    real s = 0;
    for (int64 i = 1; i <= NS; ++i) s += static_cast<real>(V(m, i)) * MS(i);
    XG(m) = s / SG;
  }
  real SRX = 0, SQX = 0, SXL = 0, SXQ = 0;
  for (int64 i = 1; i <= NS; ++i) {
    SRX += RSOLVENT(i) * XS(i);
    SQX += QSOLVENT(i) * XS(i);
  }
  for (int64 k = 1; k <= G; ++k) SXQ += XG(k) * Q(k);
  for (int64 m = 1; m <= G; ++m) THETAGROUP(m) = XG(m) * Q(m) / SXQ;
  for (int64 i = 1; i <= NS; ++i) SXL += XS(i) * LSOLVENT(i);
  // Residual group terms in the mixture, for all groups.
  lngamma_groups(&THETAGROUP(1), &LNGAMMAGROUPM(1), nullptr, 0);

  for (int64 i = 1; i <= NS; ++i) {
    // Components that were not requested get 0 and skip the work.
    if (WANT(i) != 1) {
      LNGAMMA_OUT(i) = 0;
      continue;
    }
    // PHI and THETA are Phi_i/x_i and theta_i/x_i written without x_i, so the combinatorial term
    // stays finite for a component with zero amount, as at infinite dilution.
    const real PHI = RSOLVENT(i) / SRX;
    const real THETA = QSOLVENT(i) / SQX;
    const real lnC = fort::log(PHI) + 5 * QSOLVENT(i) * fort::log(THETA / PHI) + LSOLVENT(i) - PHI * SXL;
    real lnR = 0;
    for (int64 k = 1; k <= G; ++k)
      if (V(k, i) > 0) lnR += static_cast<real>(V(k, i)) * (LNGAMMAGROUPM(k) - LNGAMMAGROUPI(k, i));
    LNGAMMA_OUT(i) = lnC + lnR;
  }
}

}  // namespace

// Clears only this file's state; the compositions and settings in UNIFAC_RELATED have their own
// reset_state. XGI, THETAGROUPI and the r, q, l constants are rebuilt at the next first
// evaluation.
void reset_state() {
  lFirstCall = true;
  lFirstEvaluation = true;
  nGroups = 0;
  LGROUP.fill(0);
  V.fill(0);
  R.fill(0);
  Q.fill(0);
  A.fill(0);
  TOLD = -99;
  TOLDINFDIL = -999;
  PSIGROUP.fill(0);
  LNGAMMAGROUPI.fill(0);
  LNGAMMASOLVENTINF.fill(0);
  RLOCAL.fill(0);
  QLOCAL.fill(0);
  GIVEN.fill(false);
}

// Never returns, so the error branches above need no path after their call.
void WWWSTOPPROGRAM() {
  MODEL_FILES::TELLMESSAGEFILE(MODEL_FILES::kUnifac, nUnitErr, DirPrefix);
  if (lWebStop) MODEL_FILES::WRITEWEBCLOSINGBLOCK(nUnitErr, true);
  fort::stop_run(1);
}

// The last two arguments are not read. The order of the checks matters: first_call must run before
// NS is read, because in mode 3 it sets nUnifacSolutes from unifac.dat.
void UNIFAC_ACTIVITYCOEFFS(real T, real MOLESSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                           const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES,
                           const fort::FRef<int64, 1>&, const fort::FRef<real, 1>&) {
  if (lFirstCall) first_call();
  const int64 NS = nUnifacSolutes;
  const int64 nSolutesTotal = MOLESSOLUTES.extent(1);
  // NS counts water, so NS - 1 is the number of solute compositions; for example NS = 3 with only
  // one solute in the system stops here.
  if (NS - 1 > nSolutesTotal) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of solute components (',I2,', equal to',/,1X,"
                "'NS-1) for which group compositions have been read is greater',/,1X,"
                "'than the total number of solutes in the system (',I2,',',/,1X,"
                "'equal nSolutesTotal. Stop in routine UNIFAC_ActivityCoeffs',/,1X,"
                "'in module UNIFAC_Routines.')",
                NS - 1, nSolutesTotal);
    WWWSTOPPROGRAM();
  }
  int64 nFlagged = 0;
  for (int64 i = 1; i <= nSolutesTotal; ++i)
    if (LUNIFACSOLUTES(i)) ++nFlagged;
  // With the flagged count equal to NS - 1, the packing loop below fills exactly slots 2..NS, in
  // increasing solute number, the order in which the compositions are stored.
  if (nFlagged != NS - 1) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of solute components (',I2,') marked for',/,1X,"
                "'treatment by UNIFAC in the overall model is not equal to the',/,1X,"
                "'total for which for which group compositions have been read',/,1X,"
                "'(',I2,'). Stop in routine UNIFAC_ActivityCoeffs in module',/,1X,"
                "'UNIFAC_Routines.')",
                nFlagged, NS - 1);
    WWWSTOPPROGRAM();
  }
  // Water is always slot 1 and is always requested.
  ISOLVENTS(1) = 1;
  MS(1) = MOLESSOLVENT;
  int64 c = 1;
  for (int64 i = 1; i <= nSolutesTotal; ++i) {
    if (!LUNIFACSOLUTES(i)) continue;
    ++c;
    ISOLVENTS(c) = ISOLUTES(i);
    MS(c) = MOLESSOLUTES(i);
  }
  real total = 0, solutes = 0;
  for (int64 i = 1; i <= NS; ++i) total += MS(i);
  for (int64 i = 2; i <= NS; ++i) solutes += MS(i);
  // A zero total would divide by zero in UNIFAC's mole fractions.
  if (total == 0) {
    fort::write(nUnitErr,
                "(/,1X,'Error - zero moles have been assigned to all species to be',/,1X,"
                "'treated by UNIFAC. Stop in routine UNIFAC_ActivityCoeffs',/,1X,"
                "'in module UNIFAC_Routines.')");
    WWWSTOPPROGRAM();
  }
  // With the infinite-dilution reference and no solute present, water is pure and each solute is
  // at its reference, so every requested coefficient is 1. With the pure-solute reference the
  // evaluation still runs.
  if (solutes == 0 && lInfDilRefUnifac) {
    FSOLVENT = 1;
    for (int64 i = 1; i <= nSolutesTotal; ++i)
      if (ISOLUTES(i) == 1) FSOLUTES(i) = 1;
    return;
  }
  UNIFAC(T, LNGAMMASOLVENT, ISOLVENTS);
  // Overwrites MS only after the mixture evaluation has used it. The infinite-dilution values are
  // made again only when T changes; this call reuses the Psi of the call just before.
  if (lInfDilRefUnifac && T != TOLDINFDIL) {
    MS(1) = 1;
    for (int64 i = 2; i <= NS; ++i) MS(i) = 0;
    for (int64 i = 1; i <= NS; ++i) ISOLVENTS_LOCAL(i) = 1;
    UNIFAC(T, LNGAMMASOLVENTINF, ISOLVENTS_LOCAL);
    TOLDINFDIL = T;
  }
  // Water is referred to pure water, so its coefficient is exp(ln gamma).
  FSOLVENT = fort::exp(LNGAMMASOLVENT(1));
  // c again walks the component slots in step with the packing loop, so slot c matches solute i.
  c = 1;
  for (int64 i = 1; i <= nSolutesTotal; ++i) {
    if (!LUNIFACSOLUTES(i)) continue;
    ++c;
    if (ISOLUTES(i) != 1) continue;
    // Example: ln gamma = 1.2 in the mixture and 0.5 at infinite dilution give exp(0.7), about
    // 2.01.
    FSOLUTES(i) = lInfDilRefUnifac ? fort::exp(LNGAMMASOLVENT(c) - LNGAMMASOLVENTINF(c))
                                   : fort::exp(LNGAMMASOLVENT(c));
  }
}

void MAKEGROUPLIST() {
  const int64 NS = nUnifacSolutes;
  // The compositions are checked before any is used as an index.
  if (NS > nComponentsMax) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of UNIFAC components (',I4,') is greater',/,1X,"
                "'than the array size (',I3,'). Stop in routine MakeGroupList.')",
                NS, nComponentsMax);
    WWWSTOPPROGRAM();
  }
  for (int64 i = 1; i <= NS; ++i) {
    if (STGROUP(1, i) < 1) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - UNIFAC component ',I3,' has no groups. Stop in',/,1X,"
                  "'routine MakeGroupList.')",
                  i);
      WWWSTOPPROGRAM();
    }
    // The loop stops at the first empty slot. A repeated subgroup is refused, because the count
    // assignment at the end would keep only one of its counts.
    for (int64 j = 1; j <= nGroupmax && STGROUP(j, i) > 0; ++j) {
      const int64 id = IDGROUP(j, i);
      if (id < 1 || id > nSubgroupsMax) {
        fort::write(nUnitErr,
                    "(/,1X,'Error - the subgroup number (',I6,') of UNIFAC component ',I3,/,1X,"
                    "'is outside the range 1 to 560. Stop in routine MakeGroupList.')",
                    id, i);
        WWWSTOPPROGRAM();
      }
      for (int64 l = 1; l < j; ++l) {
        if (IDGROUP(l, i) == id) {
          fort::write(nUnitErr,
                      "(/,1X,'Error - subgroup ',I3,' is named twice in UNIFAC component ',I3,'.',/,1X,"
                      "'Stop in routine MakeGroupList.')",
                      id, i);
          WWWSTOPPROGRAM();
        }
      }
    }
  }
  nGroups = 0;
  // Builds LGROUP slot by slot across the components. Example: water {70 x1} and a solute {11 x2,
  // 12 x1}. At j = 1 it adds 70 and 11, at j = 2 it adds 12, and at j = 3 no component has a slot,
  // so it breaks. Then V(1,1) = 1, V(2,2) = 2 and V(3,2) = 1.
  for (int64 j = 1; j <= nGroupmax; ++j) {
    bool any = false;
    for (int64 i = 1; i <= NS; ++i) {
      if (STGROUP(j, i) <= 0) continue;
      any = true;
      bool listed = false;
      for (int64 k = 1; k <= nGroups; ++k) listed = listed || LGROUP(k) == IDGROUP(j, i);
      if (listed) continue;
      if (nGroups + 1 > nGroupmax) {
        fort::write(nUnitErr,
                    "(/,1X,'Error - there are more UNIFAC groups present in this',/,1X,"
                    "'mixture than the array size nGroupmax (',I3,') allows.',/,1X,"
                    "'Stop in routine MakeGroupList.')",
                    nGroupmax);
        WWWSTOPPROGRAM();
      }
      ++nGroups;
      LGROUP(nGroups) = IDGROUP(j, i);
    }
    if (!any) break;
  }
  V.fill(0);
  for (int64 i = 1; i <= NS; ++i)
    for (int64 k = 1; k <= nGroups; ++k)
      for (int64 l = 1; l <= nGroups; ++l)
        if (IDGROUP(l, i) == LGROUP(k)) V(k, i) = STGROUP(l, i);
}

namespace {

// The master file as its messages name it: as it was opened.
std::string master_name() { return "\"" + DirPrefix + std::string(fort::trim(UnifacMasterFile)) + "\""; }

// Ends the run on a fault of the master file: TEXT says what is wrong and
// what the file should hold; LINE, where given, is the line at fault, shown
// after the message.
[[noreturn]] void refuse_master(const std::string& text, const std::string* line = nullptr) {
  fort::write(nUnitErr, "()");
  GENERAL_ROUTINES::WRITEWRAPPED(nUnitErr, "Error - " + text + (line ? " The line is shown below." : "") +
                                               " Stop in routine Coefficients in module UNIFAC_Routines.");
  if (line) fort::write(nUnitErr, "(1X,A)", line_of(*line));
  WWWSTOPPROGRAM();
}

// The next line of the master file into LineIn, counted in NLINE; the end of
// the file before the line beginning "- END" that closes SECTION, or a line
// that cannot be read, ends the run.
void next_master_line(std::string& LineIn, int64& NLINE, std::string_view section) {
  // NLINE counts only lines read successfully, so a failed read is reported as line NLINE + 1.
  const int st = read_line(nUnitMaster, LineIn);
  if (st == 0) {
    ++NLINE;
    return;
  }
  if (st == fort::units::kEnd)
    refuse_master("the UNIFAC master coefficients file " + master_name() + " ends after its line " +
                  std::to_string(NLINE) + ", within " + std::string(section) +
                  ", which a line beginning \"- END\" must close.");
  refuse_master("line " + std::to_string(NLINE + 1) + " of the UNIFAC master coefficients file " + master_name() +
                " cannot be read: " + fort::units::refusal_reason(st) + ".");
}

}  // namespace

void COEFFICIENTS(const fort::FRef<real, 1>& RR, const fort::FRef<real, 1>& QQ, const fort::FRef<real, 2>& AA) {
  const int st = MODEL_FILES::OPENINPUTFILE(nUnitMaster, DirPrefix + std::string(fort::trim(UnifacMasterFile)));
  if (st > 0)
    refuse_master("the UNIFAC master coefficients file " + master_name() + " cannot be opened: " + fort::units::refusal_reason(st) +
                  ". The UNIFAC model reads it from the folder in which the program runs: put the file there.");
  constexpr std::string_view kFirst = "its first section (the R and Q of the subgroups)";
  constexpr std::string_view kSecond = "its second section (the interaction energies of the main groups)";
  std::string LineIn;
  int64 NLINE = 0;
  // Section 1: R and Q by subgroup.
  int64 isub = 0;
  for (;;) {
    next_master_line(LineIn, NLINE, kFirst);
    // Skips comment lines and rule lines that have dashes from column 54.
    if (LineIn[0] == 'C' || LineIn.compare(53, 6, "------") == 0) continue;
    if (LineIn.compare(0, 5, "- END") == 0) break;
    const std::string at =
        "line " + std::to_string(NLINE) + " of the UNIFAC master coefficients file " + master_name();
    // The subgroup number is read from the 5th character on; the R and Q field, from the 50th, is
    // read separately below.
    if (fort::read_list(std::string_view(LineIn).substr(4), isub) > 0)
      refuse_master(at + ", in " + std::string(kFirst) +
                        ", holds no subgroup number that can be read: such a line holds from its 5th character "
                        "the subgroup number, a whole number, and from its 50th its R and Q (a comment line "
                        "begins with C).",
                    &LineIn);
    const std::string_view rq = std::string_view(LineIn).substr(49);
    if (rq.find_first_not_of(' ') == std::string_view::npos) continue;  // no values: nothing changes
    if (isub < 1 || isub > nSubgroupsMax)
      refuse_master(at + " gives the subgroup number " + std::to_string(isub) + ", outside the range 1 to " +
                        std::to_string(nSubgroupsMax) + ".",
                    &LineIn);
    // If a subgroup appears on more than one line, the later line wins.
    if (fort::read_list(rq, RLOCAL(isub), QLOCAL(isub)) > 0)
      refuse_master(at + " gives subgroup " + std::to_string(isub) +
                        " but no R and Q that can be read: from its 50th character the line holds two numbers, R "
                        "and Q.",
                    &LineIn);
    GIVEN(isub) = true;
  }
  // Maps the file's per-subgroup values onto the listed group slots k.
  for (int64 k = 1; k <= nGroups; ++k) {
    const int64 id = LGROUP(k);
    // A group without R and Q would divide by zero later.
    if (!GIVEN(id))
      refuse_master("the UNIFAC master coefficients file " + master_name() + " gives no R and Q for subgroup " +
                    std::to_string(id) + ", which the UNIFAC groups of the compounds hold: add its line to the "
                    "first section of the file (the R and Q of the subgroups).");
    RR(k) = RLOCAL(id);
    QQ(k) = QLOCAL(id);
  }
  // Section 2: a_mn by main groups.
  for (;;) {
    next_master_line(LineIn, NLINE, kSecond);
    if (LineIn[0] == 'C') continue;
    if (LineIn.compare(0, 5, "- END") == 0) break;
    // All three values are needed: a short line stops like an unreadable one.
    if (LineIn.find_first_not_of(' ') == std::string::npos) continue;
    int64 m = 0, n = 0;
    real amn = 0;
    if (fort::read_list(LineIn, m, n, amn) != 0)
      refuse_master("line " + std::to_string(NLINE) + " of the UNIFAC master coefficients file " + master_name() +
                        ", in " + std::string(kSecond) +
                        ", does not hold two main group numbers and an interaction energy: such a line holds m "
                        "and n, whole numbers, then a_mn in K (a comment line begins with C).",
                    &LineIn);
    // The main group is the subgroup number divided by 10 (integer division), so one line sets
    // a_mn for every listed pair whose subgroups fall in main groups m and n. For example, "1 7 a"
    // sets the entries for 11 and 12 against 70. Only AA(m-group, n-group) is set; a_nm comes from
    // its own line.
    for (int64 k1 = 1; k1 <= nGroups; ++k1) {
      if (LGROUP(k1) / 10 != m) continue;
      for (int64 k2 = 1; k2 <= nGroups; ++k2)
        if (LGROUP(k2) / 10 == n) AA(k1, k2) = amn;
    }
  }
  fort::units::close(nUnitMaster);
}

// Skips lines until one starts with ten '#'. Then it reads NS, followed by one statement per
// component: g, then g pairs of subgroup number and count.
void READSTRUCTDEFFILE() {
  std::string STRING;
  for (;;) {
    const int st = read_line(nUnitStruct, STRING);
    if (st != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - failed to find the string ''####'' that marks the',/,1X,"
                  "'start of input data for molecular group compositions. The',/,1X,"
                  "'value of IOSTAT is ',I4,'. Stop in routine ReadStructDefFile',/,1X,"
                  "'in module UNIFAC_routines.')",
                  st);
      WWWSTOPPROGRAM();
    }
    if (STRING.compare(0, 10, "##########") == 0) break;
  }
  // A statement starts on a new line and takes as many lines as its values
  // need: the lines are joined (a line end separates values as a blank does)
  // until the read of the statement no longer runs out of text.
  const auto read_statement = [&](const auto& read) {
    std::string text;
    int st = fort::units::kEnd;
    for (;;) {
      std::string rec;
      const int sr = fort::units::read_record(nUnitStruct, rec);
      if (sr != 0) return sr;
      text += rec;
      text += ' ';
      st = read(text);
      if (st != fort::units::kEnd) return st;
    }
  };
  int64 NS = 0;
  const int sn = read_statement([&](const std::string& t) { return fort::read_list(t, NS); });
  if (sn != 0) {
    fort::write(nUnitErr,
                "(/,1X,'Error - failed to read number of solvents (NS) for the',/,1X,"
                "'current system. The value of IOSTAT is ',I4,'. Stop in',/,1X,"
                "'routine ReadStructDefFile in module UNIFAC_routines.')",
                sn);
    WWWSTOPPROGRAM();
  }
  if (NS > nComponentsMax) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of solvents (NS = ',I4,') is greater than',/,1X,"
                "'the array size (',I3,'). Stop in routine ReadStructDefFile',/,1X,"
                "'in module UNIFAC_routines.')",
                NS, nComponentsMax);
    WWWSTOPPROGRAM();
  }
  // Set before the compositions are read; any failure below stops the run anyway.
  nUnifacSolutes = NS;
  // BUF holds g and then the pairs. For "2 11 2 12 1", BUF = {2, 11, 2, 12, 1}: subgroup 11 with
  // count 2 and subgroup 12 with count 1.
  int64 BUF[1 + 2 * nGroupmax];
  for (int64 i = 1; i <= NS; ++i) {
    int64 g = 0;
    const int sc = read_statement([&](const std::string& t) {
      const int s0 = fort::read_list(t, g);
      if (s0 != 0) return s0;
      // The group count is checked before its pairs are read.
      if (g < 1 || g > nGroupmax) return 0;
      return fort::read_list(t, fort::seq(BUF, 1 + 2 * g));
    });
    if (sc != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - failed to read group composition of solvent number',/,1X,"
                  "I2,'. The value of IOSTAT is ',I4,'. Stop in routine',/,1X,"
                  "'ReadStructDefFile in module UNIFAC_routines.')",
                  i, sc);
      WWWSTOPPROGRAM();
    }
    if (g < 1 || g > nGroupmax) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - the number of groups (',I4,') of solvent number ',I2,/,1X,"
                  "'is outside the range 1 to ',I2,'. Stop in routine ReadStructDefFile',/,1X,"
                  "'in module UNIFAC_routines.')",
                  g, i, nGroupmax);
      WWWSTOPPROGRAM();
    }
    for (int64 j = 1; j <= g; ++j) {
      const int64 count = BUF[2 * j];
      if (count < 1) {
        fort::write(nUnitErr,
                    "(/,1X,'Error - the count (',I4,') of group ',I2,' of solvent number ',I2,/,1X,"
                    "'is less than one. Stop in routine ReadStructDefFile',/,1X,"
                    "'in module UNIFAC_routines.')",
                    count, j, i);
        WWWSTOPPROGRAM();
      }
      IDGROUP(j, i) = BUF[2 * j - 1];
      STGROUP(j, i) = count;
    }
  }
}

}  // namespace UNIFAC_ROUTINES
