/*
 * Computes the surface tension of an aqueous phase and of a second liquid phase from species
 * amounts. For each phase CALCSURFTENSION has ASSIGNAMOUNTS turn species into registry solute
 * amounts in the shared MOLESSOLUTES, electrolytes through CALCMOLESCOMPONENT; CHECKDATA
 * optionally vets the parameters, and SURFTENSION forms ln sigma as the mole-fraction-weighted sum
 * of a water term and one term per solute. NSOL, firstCall and MOLESSOLUTES persist between calls,
 * and reset_state clears them.
 */
#include "density/surftension_routines.h"

#include <array>
#include <span>

#include "common/general_routines.h"
#include "common/units.h"
#include "density/surftension_related.h"
#include "platform/fformat.h"

namespace SURFTENSION_ROUTINES {

using SURFTENSION_RELATED::GETPROPERTY;
using SURFTENSION_RELATED::PropertyOut;
using SURFTENSION_RELATED::SURFTENSIONWATER;

namespace {

// The solute count, taken on the first call that runs to its end (the registry
// no longer grows once problems are computed).
int64 NSOL = 0;
// Stays true until a call computes every phase it asked for, so NSOL is reread on each call before
// that.
bool firstCall = true;

// The solute amounts of the phase being computed, indexed by solute number.
fort::FixedArray<real, 1, SURFTENSION_RELATED::kSlots> MOLESSOLUTES{"MOLESSOLUTES"};

// A breach of the entry's argument contract: an output that a request needs
// is not there.
[[noreturn]] void missing_argument(std::string_view argument, std::string_view element, int64 value) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - optional argument ',A,' must be present where',/,1X,A,' is equal to ',I2,"
              "'. Stop in routine CalcSurfTension.')",
              argument, element, value);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Checks that each solute present in the phase has parameters valid at T.
// Returns the result code (see the header) and fills strUser: blank (0), the
// name of the solute out of range (1), or the list of the solutes without
// parameters with their mole percentages (2, 3).
int64 CHECKDATA(real T, real WATER, std::span<char> strUser) {
  const auto len = static_cast<int64>(strUser.size());
  const std::string_view text(strUser.data(), strUser.size());
  // Blanks the buffer; text sees every later write because it views the same characters.
  fort::fassign(strUser.data(), strUser.size(), "");
  int64 code = 0;
  const bool WATERPRESENT = WATER > 0;
  // Water counts as a present component but can never lack parameters, so code 3 arises only
  // without water: when every solute present lacks C1 and C2, or when the phase holds nothing at
  // all (0 equals 0).
  int64 NUMNONZEROAMOUNTS = WATERPRESENT ? 1 : 0;
  int64 NUMNOPARAS = 0;
  real SUMAMOUNTS = WATER;
  for (int64 i = 1; i <= NSOL; ++i) SUMAMOUNTS += MOLESSOLUTES(i);

  for (int64 ISOL = 1; ISOL <= NSOL; ++ISOL) {
    const real amount = MOLESSOLUTES(ISOL);
    if (!(amount > 0)) continue;
    ++NUMNONZEROAMOUNTS;
    real A_WS, B_WS, A_SW, B_SW, C1, C2, TMIN, TMAX;
    fort::FChar<20> NAME;
    GETPROPERTY(ISOL, nullptr,
                PropertyOut{.A_WS = &A_WS, .B_WS = &B_WS, .A_SW = &A_SW, .B_SW = &B_SW, .C1 = &C1, .C2 = &C2,
                            .TMIN = &TMIN, .TMAX = &TMAX, .NAME = std::span<char>(NAME.data(), 20)});
    // Without water only the pure solute's surface tension counts.
    const bool noParameters = WATERPRESENT
                                  ? (A_WS == 0 && B_WS == 0 && A_SW == 0 && B_SW == 0 && C1 == 0 && C2 == 0)
                                  : (C1 == 0 && C2 == 0);
    if (noParameters) {
      ++NUMNOPARAS;
      code = 2;
      const real PERCENT = 100 * amount / SUMAMOUNTS;
      const int64 ILAST = fort::len_trim(text);
      // One blank after the previous comma, or column 1 for the first entry.
      const int64 start = ILAST + (ILAST == 0 ? 1 : 2);
      // Once 'etc.' is written no further names are added, though the count goes on.
      if (fort::index(text, "etc.") > 0) continue;
      const std::string_view name = NAME.trimmed();
      std::string entry;
      // An entry that would run too near the end becomes 'etc.': with 200 characters, start 170
      // and a 10-character name, 170 + 10 + 21 is 201, so 'etc.' is written. A normal entry reads
      // 'NaCl (2.50E+01),' for 25 mole percent.
      if (start + static_cast<int64>(name.size()) + 21 >= len) {
        entry = "etc.";
      } else {
        entry = std::string(name) + " (" + fort::format("(ES8.2)", PERCENT) + "),";
      }
      // The entry runs to the end of the text, blank-filled.
      fort::fassign(strUser.data() + (start - 1), static_cast<std::size_t>(len - start + 1), entry);
    } else if (T < TMIN || T > TMAX) {
      // The out-of-range name replaces the whole text, list included, and later solutes are not
      // checked; a solute without parameters is never range-tested.
      fort::fassign(strUser.data(), strUser.size(), NAME.view());
      return 1;
    }
  }
  if (code == 2) {
    // The list ends with a full stop in place of its last comma.
    const int64 last = fort::len_trim(text);
    if (last > 0) strUser[static_cast<std::size_t>(last - 1)] = '.';
  }
  if (NUMNONZEROAMOUNTS == NUMNOPARAS) code = 3;
  return code;
}

}  // namespace

void CALCSURFTENSION(real TempK, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                     const fort::FRef<real, 1>& ANCHRG, real* SurfTensAq, real* SurfTensLiq, int64 nCations,
                     int64 nAnions, int64, const int64* iMixOption, const fort::FRef<int64, 1>* iUser,
                     const fort::FRef<real, 1>* User, fort::FChar<200>* strUser) {
  if (firstCall) NSOL = SURFTENSION_RELATED::GETNUMSOLUTES();
  const int64 IMIXOPTIONLOCAL = iMixOption ? *iMixOption : 0;
  // A code the first phase's check returned is not overwritten by a later phase.
  const bool checkAsked = iUser != nullptr && (*iUser)(1) == 1;

  // iUser(1) is read anew for each phase, after the first phase may have replaced it with its
  // code.
  auto DOTEST = [&]() {
    if (iUser == nullptr || (*iUser)(1) != 1) return false;
    if (strUser == nullptr) missing_argument("strUser", "iUser(1)", (*iUser)(1));
    return true;
  };

  // One phase; false when the call ends with it. The second liquid phase is
  // not estimated from part of its solutes.
  auto phase = [&](std::string_view STRPHASE, real* result, bool estimateAllowed) {
    real WATER = 0;
    ASSIGNAMOUNTS(MOLES_SPECIES, CATCHRG, ANCHRG, MOLESSOLUTES, WATER, nCations, nAnions, NSOL, STRPHASE);
    if (DOTEST()) {
      const int64 code = CHECKDATA(TempK, WATER, std::span<char>(strUser->data(), 200));
      (*iUser)(1) = code;
      // Codes 1 and 3 end the call for either phase, code 2 only for the second liquid phase; the
      // result is then not written, firstCall stays set and User is not filled.
      if (code == 1 || code == 3 || (code == 2 && !estimateAllowed)) return false;
    } else {
      // Without the check a phase that holds nothing has no mole fractions.
      bool any = WATER > 0;
      for (int64 i = 1; i <= NSOL && !any; ++i) any = MOLESSOLUTES(i) > 0;
      if (!any) {
        // An empty phase leaves its result untouched and marks iUser(1) as -1.
        if (iUser && !checkAsked) (*iUser)(1) = -1;
        return true;
      }
    }
    SURFTENSION(TempK, MOLESSOLUTES, WATER, *result, NSOL, IMIXOPTIONLOCAL);
    return true;
  };

  // The aqueous phase comes first; when it ends the call, the liquid phase is not computed.
  if (SurfTensAq && !phase("AQ", SurfTensAq, true)) return;
  if (SurfTensLiq && !phase("LI", SurfTensLiq, false)) return;
  firstCall = false;

  if (iUser && (*iUser)(2) == 1) {
    if (User == nullptr) missing_argument("User", "iUser(2)", (*iUser)(2));
    if (User->size() < NSOL) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - argument User holds ',I4,' elements, fewer than the',/,1X,I4,"
                  "' registered solutes. Stop in routine CalcSurfTension.')",
                  User->size(), NSOL);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    // MOLESSOLUTES holds the last phase computed: the liquid phase when asked for, else the
    // aqueous one.
    for (int64 i = 1; i <= NSOL; ++i) User->data()[i - 1] = MOLESSOLUTES(i);
  }
}

void ASSIGNAMOUNTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                   const fort::FRef<real, 1>& ANCHRG, const fort::FRef<real, 1>& MOLESSOLUTES, real& WATER,
                   int64 nCations, int64 nAnions, int64 NSOL, std::string_view STRPHASE) {
  int64 tCat = 0, tAn = 0, tNeut = 0;
  const std::string_view code = fort::trim(STRPHASE);
  // Species types of the phase: cations, anions and neutrals are rows 1, 2, 3 for AQ and 6, 7, 8
  // for LI.
  if (code == "AQ") {
    tCat = 1, tAn = 2, tNeut = 3;
  } else if (code == "LI") {
    tCat = 6, tAn = 7, tNeut = 8;
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - phase code (\"',A,'\") not recognised. Stop in routine',/,1X,'AssignAmounts.')",
                STRPHASE);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The phase's ion amounts side by side.
  std::array<real, 60> cations{}, anions{};
  for (int64 i = 1; i <= 60; ++i) {
    cations[static_cast<std::size_t>(i - 1)] = MOLES_SPECIES(tCat, i);
    anions[static_cast<std::size_t>(i - 1)] = MOLES_SPECIES(tAn, i);
  }
  for (int64 ID = 1; ID <= NSOL; ++ID) {
    int64 c = 0, a = 0, k = 0;
    // Slots typed 'U' or ' ' get no amount.
    switch (SURFTENSION_RELATED::GETTYPE(ID)) {
      case 'E':
        SURFTENSION_RELATED::GETSPECIES(ID, &c, &a);
        MOLESSOLUTES(ID) =
            CALCMOLESCOMPONENT(cations.data(), anions.data(), CATCHRG, ANCHRG, c, a, nCations, nAnions);
        break;
      case 'N':
        SURFTENSION_RELATED::GETSPECIES(ID, nullptr, nullptr, &k);
        MOLESSOLUTES(ID) = MOLES_SPECIES(tNeut, k);
        break;
      default:
        MOLESSOLUTES(ID) = 0;
        break;
    }
  }
  // Water is neutral species 1 of the phase.
  WATER = MOLES_SPECIES(tNeut, 1);
}

real CALCMOLESCOMPONENT(const real* MOLES_CATIONS, const real* MOLES_ANIONS, const fort::FRef<real, 1>& CATCHRG,
                        const fort::FRef<real, 1>& ANCHRG, int64 c, int64 a, int64 nCations, int64 nAnions) {
  const real nc = MOLES_CATIONS[c - 1], na = MOLES_ANIONS[a - 1];
  // A salt needs both of its ions; returning here also skips the charge sum.
  if (nc == 0 || na == 0) return 0;
  real SUMM = 0;
  for (int64 i = 1; i <= nCations; ++i) SUMM += MOLES_CATIONS[i - 1] * CATCHRG(i);
  for (int64 j = 1; j <= nAnions; ++j) SUMM += MOLES_ANIONS[j - 1] * ANCHRG(j);
  real VM = 0, VX = 0;
  SURFTENSION_RELATED::VCALC(VM, VX, CATCHRG(c), ANCHRG(a));
  // Two cations and one sulfate (charges 1 and 2, VM 2, VX 1) give SUMM 4 and 2*2*1*sqrt(2/2)/4 =
  // 1 formula unit.
  return 2 * nc * na * fort::sqrt((CATCHRG(c) * ANCHRG(a)) / (VM * VX)) / SUMM;
}

void SURFTENSION(real T, const fort::FRef<real, 1>& MOLESSOLUTES, real WATER, real& RESULT, int64 NSOL,
                 int64 iMixOption) {
  const bool WATERPRESENT = WATER > 0;
  bool SOLUTESPRESENT = false;
  real n = WATER;
  for (int64 i = 1; i <= NSOL; ++i) {
    SOLUTESPRESENT = SOLUTESPRESENT || MOLESSOLUTES(i) > 0;
    n += MOLESSOLUTES(i);
  }
  const real sigmaW = SURFTENSIONWATER(T);
  // Pure water returns its own value without the mixing formula.
  if (WATERPRESENT && !SOLUTESPRESENT) {
    RESULT = sigmaW;
    return;
  }
  if (!(n > 0)) return;  // nothing present: no mole fractions
  const real XWATER = WATER / n;

  real SUM_W = sigmaW, SUM_S = 0;
  for (int64 i = 1; i <= NSOL; ++i) {
    if (!(MOLESSOLUTES(i) > 0)) continue;
    const real XI = MOLESSOLUTES(i) / n;
    real A_WS, B_WS, A_SW, B_SW, C1, C2;
    GETPROPERTY(i, nullptr, PropertyOut{.A_WS = &A_WS, .B_WS = &B_WS, .A_SW = &A_SW, .B_SW = &B_SW, .C1 = &C1,
                                        .C2 = &C2});
    // All six are tested here, even without water; such a solute takes water's surface tension as
    // its pure value.
    const bool NOPARAMETERS = A_WS == 0 && B_WS == 0 && A_SW == 0 && B_SW == 0 && C1 == 0 && C2 == 0;
    SUM_W += XI * (A_WS + B_WS * T);
    const real PURESURFTENS = NOPARAMETERS ? sigmaW : C1 + C2 * T;
    real TERM_S = PURESURFTENS + XWATER * (A_SW + B_SW * T);

    // Option 1 adds the pair terms of every other solute present, option 2 also stops outside a
    // pair's range, and 0 adds none; any other value is caught only here, once a solute is
    // present.
    if (iMixOption == 1 || iMixOption == 2) {
      for (int64 j = 1; j <= NSOL; ++j) {
        if (j == i || !(MOLESSOLUTES(j) > 0)) continue;
        real A_12 = 0, B_12 = 0, TMIN = 0, TMAX = 0;
        bool found = false;
        GETPROPERTY(i, &j,
                    PropertyOut{.A_12 = &A_12, .B_12 = &B_12, .PairTMIN = &TMIN, .PairTMAX = &TMAX,
                                .PAIRFOUND = &found});
        // A pair without parameters adds nothing.
        if (!found) continue;
        if (iMixOption == 2 && (T < TMIN || T > TMAX)) {
          fort::write(UNITS::nUnit_Err,
                      "(/,1X,'Error: iMixOption = ',I1,', and the current temperature',/,1X,'(',F6.2,"
                      "') K is outside the range of validity for mixture',/,1X,'parameters for the solutes ',I2,"
                      "' and ',I2,' (',F6.2,' K',/,1X,'to ',F6.2,' K. Stop in routine SurfTension.')",
                      iMixOption, T, i, j, TMIN, TMAX);
          GENERAL_ROUTINES::WWWSTOPPROGRAM();
        }
        TERM_S += (MOLESSOLUTES(j) / n) * (A_12 + B_12 * T);
      }
    } else if (iMixOption != 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error: the value for iMixOption (',I3,') is not recognised.',/,1X,"
                  "'Stop in routine SurfTension.')",
                  iMixOption);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    // A non-positive term is left out of the sum rather than passed to log.
    if (TERM_S > 0) SUM_S += XI * fort::log(TERM_S);
  }

  // Without water the water term has no weight.
  real TERM_W = 0;
  if (XWATER > 0) {
    // Tested only with water present, since only then does the term enter a log.
    if (!(SUM_W > 0)) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error: the term for water-solute interactions (',E12.4,') is',/,1X,"
                  "'less than zero. This should never occur. Stop in routine',/,1X,' SurfTension.')",
                  SUM_W);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    TERM_W = XWATER * fort::log(SUM_W);
  }
  // ln sigma = x_w ln(SUM_W) + sum of x_i ln(TERM_S); a solute alone with no water gives exp(ln(C1
  // + C2*T)) = C1 + C2*T.
  RESULT = fort::exp(TERM_W + SUM_S);
}

void reset_state() {
  // Clearing the count and firstCall makes the next call reread the registry.
  NSOL = 0;
  firstCall = true;
  MOLESSOLUTES.fill(0);
}

}  // namespace SURFTENSION_ROUTINES
