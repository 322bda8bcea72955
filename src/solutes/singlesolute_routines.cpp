/*
 * Computes the water activity and the solute's activity coefficient for one organic solute alone
 * in water, using the equation number stored for that solute, and reads those numbers and
 * parameters from singlesol.par. SINGLEFROMCONC runs first_call once, checks the solute number,
 * then dispatches to Raoult's law, the Redlich-Kister series (mcglashan with CALCGERT), the binary
 * DOD form or UNIFAC. Equations 2 and 3 return logarithms that are turned into AW and F at the
 * end. Each failed check writes to nUnitErr and ends the run.
 */
#include "solutes/singlesolute_routines.h"

#include <string_view>

#include "common/general_routines.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "solutes/model_files.h"
#include "solutes/singlesolute_related.h"
#include "solutes/unifac_related.h"
#include "solutes/unifac_routines.h"

namespace SINGLESOLUTE_ROUTINES {

using namespace SINGLESOLUTE_RELATED;

namespace {

// Length of a line of the parameter file as it is read.
constexpr std::size_t kLineLength = 200;

// Work arrays of equation 4, made once at their largest: a call passes the
// first nSingleComp elements.
fort::FArray<real, 1> MOLESSOLUTES{"MOLESSOLUTES", nSingleCompMax};
fort::FArray<real, 1> FSOLUTES{"FSOLUTES", nSingleCompMax};
fort::FArray<int64, 1> ISOLUTES{"ISOLUTES", nSingleCompMax};
fort::FArray<int64, 1> IWORK{"IWORK", 1};
fort::FArray<real, 1> RWORK{"RWORK", 1};

// The first call: the error unit, and the parameter file when it is read.
void first_call() {
  // With console messages the model opens no message file and never reads singlesol.par, whatever
  // lReadParFile says.
  if (lConsoleMessages) {
    nUnitErr = fort::units::kStdOut;
  } else {
    nUnitErr = nUnitErrFile;
    const int st = MODEL_FILES::OPENMESSAGEFILE(MODEL_FILES::kSingleSolute, DirPrefix);
    if (st > 0) {
      // Without its message file the model can only tell standard output,
      // and its stop names no file.
      fort::write(fort::units::kStdOut,
                  "(/,1X,'Error - failed to open file ',A,', IOStat = ',I3,'.',/,1X,"
                  "'Stop in routine SingleFromConc in module SingleSolutes_routine.')",
                  MODEL_FILES::kMessageFiles[MODEL_FILES::kSingleSolute].name, st);
      // Switching to standard output before the stop makes TELLMESSAGEFILE return at once, so no
      // file is named for a message that never reached one.
      nUnitErr = fort::units::kStdOut;
      WWWSTOPPROGRAM();
    }
    if (lReadParFile) {
      const int stp = MODEL_FILES::OPENINPUTFILE(nUnitPar, DirPrefix + "singlesol.par");
      if (stp > 0) {
        fort::write(nUnitErr,
                    "(/,1X,'Error - failed to open file singlesol.par, IOStat = ',I3,'.',/,1X,"
                    "'Stop in routine SingleFromConc in module SingleSolutes_routine.')",
                    stp);
        WWWSTOPPROGRAM();
      }
      READACTPARFILE();
      fort::units::close(nUnitPar);
    }
  }
  // Reached only when nothing stopped the run, so the open and the parameter read happen once
  // until reset_state sets the flag again.
  lFirstCall = false;
}

// ln f of water and of the solute (pure-solute reference), and the log of
// the reference value, of equations 2 and 3.
void mcglashan(real X, int64 ISOL, real& LNFW, real& LNFS, real& LNFSREF) {
  // A points at the first row of column ISOL; CALCGERT reads A[0] to A[14] as that solute's 15
  // parameters.
  const real* A = &ACTEQNPARAS(1, ISOL);
  real GERT = 0, DGERTDX = 0;
  CALCGERT(X, A, GERT, DGERTDX);
  // These are the partial molar forms of G/RT: water from G - X dG/dX, and the solute from G +
  // (1-X) dG/dX, which is referred to the pure liquid.
  LNFW = GERT - X * DGERTDX;
  LNFS = GERT + (1 - X) * DGERTDX;
  LNFSREF = 0;
  if (lInfDilRef) {
    // At X = 0, Y = 1, so GERT is 0 and DGERTDX is the sum of all 15 parameters. That sum is the
    // solute's ln f at infinite dilution, and subtracting it later makes F equal 1 there.
    CALCGERT(0, A, GERT, DGERTDX);
    LNFSREF = GERT + DGERTDX;
  }
}

void dod_binary(real X, int64 ISOL, real& LNFW, real& LNFS, real& LNFSREF) {
  const real XW = 1 - X;
  const real WN1 = ACTEQNPARAS(1, ISOL);
  const real UN1 = ACTEQNPARAS(2, ISOL);
  LNFW = X * ((1 - XW) * WN1 - UN1 * (2 * (XW - X) * (1 - XW) + X));
  LNFS = XW * ((1 - X) * WN1 + UN1 * (2 * (X - XW) * (1 - X) + XW));
  // At X = 0 (XW = 1) the solute line gives WN1 + UN1(2(0-1)(1)+1) = WN1 - UN1, which is the
  // reference taken here. At X = 1 (XW = 0) LNFS is 0, the pure-solute value.
  LNFSREF = lInfDilRef ? WN1 - UN1 : real(0);
}

void unifac_binary(real T, real X, real& AW, real& F, int64 ISOL) {
  const fort::FRef<real, 1> moles(MOLESSOLUTES.data(), "MOLESSOLUTES", nSingleComp);
  const fort::FRef<real, 1> fsol(FSOLUTES.data(), "FSOLUTES", nSingleComp);
  const fort::FRef<int64, 1> isol(ISOLUTES.data(), "ISOLUTES", nSingleComp);
  // Only solute ISOL carries moles and a flag of 1; clearing the rest on each call keeps an
  // earlier call's solute out of the mixture.
  moles.fill(0);
  isol.fill(0);
  moles(ISOL) = X;
  isol(ISOL) = 1;
  const real XW = 1 - X;
  // UNIFAC takes its reference state from its own module flag, which is copied here on every call
  // so that both models refer the coefficient alike.
  UNIFAC_RELATED::lInfDilRefUnifac = lInfDilRef;
  real FSOLVENT = 0;
  UNIFAC_ROUTINES::UNIFAC_ACTIVITYCOEFFS(T, XW, moles, FSOLVENT, fsol, isol, IWORK, RWORK);
  F = fsol(ISOL);
  // AW is the water mole fraction times water's coefficient; F comes back already referred, so
  // this path skips the exponent step.
  AW = (1 - X) * FSOLVENT;
}

// ------------------------------------------------------------ parameter file

// The reader's failures to read a line end the run at once, without the
// web closing block of the model's stop (but saying where the message is).
[[noreturn]] void stop_reader_immediately() {
  // The message file is named first, as in the model's own stop, but no web closing block is
  // written.
  MODEL_FILES::TELLMESSAGEFILE(MODEL_FILES::kSingleSolute, nUnitErr, DirPrefix);
  fort::stop_run(1);
}

// Reads the next line of the parameter file into LINEIN (cut or padded to
// its length); returns the status of the read.
int read_line(std::string& LINEIN) {
  const int st = fort::units::read_record(nUnitPar, LINEIN);
  // The line is cut or blank-padded to 200 characters even after a failed read, so the marker test
  // can always look at the first four characters.
  LINEIN.resize(kLineLength, ' ');
  return st;
}

bool begins_with_marker(const std::string& LINEIN) { return LINEIN.compare(0, 4, "####") == 0; }

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// Only the equation 4 work arrays are cleared here; the module data are reset by
// SINGLESOLUTE_RELATED::reset_state.
void reset_state() {
  MOLESSOLUTES.fill(0);
  FSOLUTES.fill(0);
  ISOLUTES.fill(0);
}

// One item of a line, read as a free-format value. An item the engine would
// read as more than one value (a tab inside it) is a read failure.
int READITEM(std::string_view item, int64& v) {
  // The list reader would take a tab inside one item as two values, which the count made from
  // blanks and commas never allowed for, so it is reported as a read failure.
  if (item.find('\t') != std::string_view::npos) return fort::units::kErrReadValue;
  return fort::read_list(item, v);
}
int READITEM(std::string_view item, real& v) {
  if (item.find('\t') != std::string_view::npos) return fort::units::kErrReadValue;
  return fort::read_list(item, v);
}

// The item of a line that starts at or after pos (items are separated by
// blanks and commas); pos moves past it. An empty view if there is none.
std::string_view NEXTITEM(std::string_view line, std::size_t& pos) {
  // Runs of blanks and commas are skipped together, so "1,,2" gives the items 1 and 2 and no empty
  // item.
  const std::size_t b = line.find_first_not_of(" ,", pos);
  if (b == std::string_view::npos) {
    pos = line.size();
    return {};
  }
  std::size_t e = line.find_first_of(" ,", b);
  if (e == std::string_view::npos) e = line.size();
  pos = e;
  return line.substr(b, e - b);
}

int64 NUMSUBSTRINGS(std::string& LINEIN) { return GENERAL_ROUTINES::NUMSUBSTRINGS(LINEIN); }

void WWWSTOPPROGRAM() {
  MODEL_FILES::TELLMESSAGEFILE(MODEL_FILES::kSingleSolute, nUnitErr, DirPrefix);
  // The closing block follows the message on nUnitErr, and only with the web setting; its contact
  // line is never asked for.
  if (lWebStop) MODEL_FILES::WRITEWEBCLOSINGBLOCK(nUnitErr, false);
  fort::stop_run(1);
}

void CALCGERT(real X, const real* A, real& GERT, real& DGERTDX) {
  const real Y = 1 - 2 * X;
  real SUM1 = A[0];
  // SUM1 is the series A1 + A(k) Y^(k-1) with Y = 1 - 2X. For example, A = (a1, a2, 0, ...) at X =
  // 0.5 gives Y = 0, SUM1 = a1 and GERT = 0.25 a1.
  for (int64 k = 2; k <= nSingleParasMax; ++k) SUM1 = SUM1 + A[k - 1] * fort::ipow(Y, k - 1);
  GERT = (X * (1 - X)) * SUM1;
  // SUM2 is the series' derivative: each Y^(k-1) gives -2(k-1) Y^(k-2), starting from the k = 2
  // term, -2 A2.
  real SUM2 = -(2 * A[1]);
  for (int64 k = 3; k <= nSingleParasMax; ++k)
    SUM2 = SUM2 - (static_cast<real>(2 * (k - 1)) * A[k - 1]) * fort::ipow(Y, k - 2);
  SUM2 = (SUM2 * X) * (1 - X);
  // This is the product rule. In the example, DGERTDX = a1*0 + (-2 a2)(0.25) = -0.5 a2.
  DGERTDX = SUM1 * (1 - 2 * X) + SUM2;
}

void SINGLEFROMCONC(real T, real X, real& AW, real& F, int64 ISOL) {
  // The first call must come before any check, so that nUnitErr names the unit the messages below
  // are written to.
  if (lFirstCall) first_call();
  if (ISOL > nSingleComp) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of the solute for which activity',/,1X,"
                "'coefficients have been requested (',I3,') exceeds the',/,1X,"
                "'total present (',I3,'). Stop in routine SingleFromConc.',/,1X,"
                "'in module SingleSolutes_routine.')",
                ISOL, nSingleComp);
    WWWSTOPPROGRAM();
  }
  if (nSingleComp > nSingleCompMax) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the total number of solutes (',I3,') exceeds the',/,1X,"
                "'data array size nSingleCompmax (',I3,'. Stop in routine',/,1X,"
                "'SingleFromConc in module SingleSolutes_routine.')",
                nSingleComp, nSingleCompMax);
    WWWSTOPPROGRAM();
  }
  // A solute number below 1 would read before the tables.
  if (ISOL < 1) {
    fort::write(nUnitErr,
                "(/,1X,'Error - the number of the solute for which activity',/,1X,"
                "'coefficients have been requested (',I3,') is less than',/,1X,"
                "'one. Stop in routine SingleFromConc.',/,1X,"
                "'in module SingleSolutes_routine.')",
                ISOL);
    WWWSTOPPROGRAM();
  }
  real LNFW = 0, LNFS = 0, LNFSREF = 0;
  // Equations 2 and 3 fill the three logarithms and go on to the exponent step; equations 1 and 4
  // set AW and F themselves and return.
  switch (IACTEQNS(ISOL)) {
    case 1:
      AW = 1 - X;
      // Raoult's law gives a coefficient of 1 under either reference state, so lInfDilRef is not
      // read.
      F = 1;
      return;
    case 2:
      mcglashan(X, ISOL, LNFW, LNFS, LNFSREF);
      break;
    case 3:
      dod_binary(X, ISOL, LNFW, LNFS, LNFSREF);
      break;
    case 4:
      unifac_binary(T, X, AW, F, ISOL);
      return;
    default:
      fort::write(nUnitErr,
                  "(/,1X,'Error - for iSol ',I2,' the value of iActEqns is ',I2,/,1X,"
                  "'which is outside the allowable range. Stop in routine',/,1X,"
                  "'SingleFromConc in module SingleSolutes_routine.')",
                  ISOL, IACTEQNS(ISOL));
      WWWSTOPPROGRAM();
  }
  // Subtracting LNFSREF sets the reference state; with lInfDilRef off, LNFSREF is 0 and F stays
  // referred to the pure solute.
  AW = (1 - X) * fort::exp(LNFW);
  F = fort::exp(LNFS - LNFSREF);
}

void READACTPARFILE() {
  std::string LINEIN;
  // The free lines up to the start marker.
  for (;;) {
    const int st = read_line(LINEIN);
    if (st != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - read failure or end-of-file while looking for the',/,1X,"
                  "'#### string at the beginning of a line that marks the start',/,1X,"
                  "'of the data. The content of the string is given below. Stop',/,1X,"
                  "'in routine ReadActParFile in module SingleSolutes_routines.',/,1X,A)",
                  fort::trim(LINEIN));
      stop_reader_immediately();
    }
    if (begins_with_marker(LINEIN)) break;
  }
  for (;;) {
    const int st = read_line(LINEIN);
    if (st != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - read failure or end-of-file while attempting to read',/,1X,"
                  "'a character string containing data or end-of-data markers',/,1X,"
                  "'(IOSTAT = ',I3,'). The string is listed below. Stop in',/,1X,"
                  "'routine ReadActParFile in module SingleSolutes_routines.',/,1X,A)",
                  st, fort::trim(LINEIN));
      stop_reader_immediately();
    }
    // A second #### line ends the data, so a file may list no solutes at all.
    if (begins_with_marker(LINEIN)) return;
    // is_blank tests only for blanks, so a padded empty line is skipped but a line holding a tab
    // is counted.
    if (is_blank(LINEIN)) continue;
    // NUMSUBSTRINGS also left-adjusts LINEIN, and NEXTITEM then walks that same adjusted line from
    // position 0.
    const int64 NVALUES = NUMSUBSTRINGS(LINEIN);
    if (NVALUES < 3) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - the input string read from the data file does not',/,1X,"
                  "'appear to contain the minimum three values required (solute',/,1X,"
                  "'reference number, equation number, and vSolutes value). The',/,1X,"
                  "'character string is listed below. Stop in routine',/,1X,"
                  "'ReadActParFile in module SingleSolutes_routines.',/,1X,A)",
                  fort::trim(LINEIN));
      WWWSTOPPROGRAM();
    }
    // Beyond the fifteen parameters there is no row to hold a value.
    if (NVALUES > 3 + nSingleParasMax) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - the input string read from the data file holds',/,1X,"
                  "'more than the eighteen values allowed (solute reference',/,1X,"
                  "'number, equation number, vSolutes value and at most fifteen',/,1X,"
                  "'parameters). The character string is listed below. Stop in',/,1X,"
                  "'routine ReadActParFile in module SingleSolutes_routines.',/,1X,A)",
                  fort::trim(LINEIN));
      WWWSTOPPROGRAM();
    }
    int64 IDUM[3] = {0, 0, 0};
    // DUM starts at zero, so parameters that a line does not give are stored as 0 across all 15
    // rows; a solute listed twice takes the later line whole.
    real DUM[nSingleParasMax] = {};
    int rst = 0;
    std::size_t pos = 0;
    // The first three items are read as integers (solute, equation, vSolutes) and the rest as
    // reals; the loop stops at the first failed read and keeps its status.
    for (int64 k = 0; k < NVALUES && rst == 0; ++k) {
      const std::string_view item = NEXTITEM(LINEIN, pos);
      rst = k < 3 ? READITEM(item, IDUM[k]) : READITEM(item, DUM[k - 3]);
    }
    if (rst != 0) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - read failure or end-of-file while attempting to read',/,1X,"
                  "'data from the character string (IOSTAT = ',I3,'). The string',/,1X,"
                  "'is listed below. Stop in routine ReadActParFile in module',/,1X,"
                  "'SingleSolutes_routines.',/,1X,A)",
                  rst, fort::trim(LINEIN));
      stop_reader_immediately();
    }
    const int64 ISOL = IDUM[0], IEQN = IDUM[1], VSOL = IDUM[2];
    if (IEQN < 1 || IEQN > 4) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - for solute ',I3,' the equation number is ',I3,/,1X,"
                  "'which is outside permitted limits (1 to 4). Stop in routine',/,1X,"
                  "'ReadActParFile in module SingleSolute_routines.')",
                  ISOL, IEQN);
      WWWSTOPPROGRAM();
    }
    if (ISOL < 1 || ISOL > nSingleCompMax) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - the reference number of the solute (',I3,') is',/,1X,"
                  "'greater than nSingleCompMax which is currently set to',/,1X,"
                  "I3,'. Stop in routine ReadActParFile in module',/,1X,"
                  "'SingleSolute_routines.')",
                  ISOL, nSingleCompMax);
      WWWSTOPPROGRAM();
    }
    if (VSOL < 1) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - the value of vSolutes (',I2,') for solute ',I3,/,1X,"
                  "'is less than one. Stop in routine ReadActParFile in module',/,1X,"
                  "'SingleSolute_routines.')",
                  VSOL, ISOL);
      WWWSTOPPROGRAM();
    }
    // Equations 1 and 4 need no parameters; a line for equation 2 or 3 with only three values
    // stops the run.
    if (NVALUES == 3 && IEQN != 1 && IEQN != 4) {
      fort::write(nUnitErr,
                  "(/,1X,'Error - no activity coefficient parameters appear to have',/,1X,"
                  "'been entered for solute number ',I3,', for which the',/,1X,"
                  "'equation number is ',I2,'. Stop in routine ReadActParFile in',/,1X,"
                  "'module SingleSolute_routines.')",
                  ISOL, IEQN);
      WWWSTOPPROGRAM();
    }
    IACTEQNS(ISOL) = IEQN;
    for (int64 k = 1; k <= nSingleParasMax; ++k) ACTEQNPARAS(k, ISOL) = DUM[k - 1];
    // vSolutes is read as an integer of at least 1 and kept as a real for the ZSR model.
    VSOLUTES(ISOL) = static_cast<real>(VSOL);
  }
}

}  // namespace SINGLESOLUTE_ROUTINES
