#include "estimates/estimate_routines.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "setup/optandproblem_routines.h"
#include "setup/setup_routines.h"
#include "thermo/charges.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"
#include "thermo/species_routines.h"
#include "thermo/workandbounds_data.h"

namespace ESTIMATE_ROUTINES {

using fort::FRef;
using fort::abs;
using fort::exp;
using fort::ipow;
using fort::isfinite;
using fort::log;
using fort::max;
using fort::min;
using fort::pow;
using fort::sqrt;
using GENERAL_ROUTINES::WWWSTOPPROGRAM;
using NUMBER_TESTS::EQUAL;
using NUMBER_TESTS::GREATER;
using NUMBER_TESTS::LESS;
using NUMBER_TESTS::LESSEQ;
using REFERENCE1::NAMES_SPECIES_R;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NREACTION_R;
using UNITS::nUnit_Err;

PrimaryTable PRIMARY("PRIMARY");
const fort::FixedArray<real, 1, 4> TVALUES = [] {
  fort::FixedArray<real, 1, 4> t("TVALUES");
  t(1) = 180.0Q;
  t(2) = 230.0Q;
  t(3) = 280.0Q;
  t(4) = 330.0Q;
  return t;
}();

namespace {

constexpr real kWaterKgPerMol = 0.0180152Q;  // molar mass of water
constexpr real kWaterMolPerKg = 55.508681Q;  // mol of water in 1 kg
constexpr int64 kWaterDissociation = 37;     // H2O(aq) - H+(aq) -> OH-(aq)

// The H+ balance's species types of the phase, kept from the first
// evaluation of a search (both 0 before any).
int64 iTypeFirst = 0, iTypeLast = 0;

// Activity coefficients of 1 for the gas estimates.
fort::FArray<real, 2> ONES("ACTCOEFFS_ONES", 9, 60);

// Working lists of the cross-phase partition.
fort::FArray<int64, 2> LIST_SPECIES("LIST_SPECIES", 3, 60);
fort::FArray<real, 1> CATCHARGES("CATCHARGES", 13);
fort::FArray<real, 1> ANCHARGES("ANCHARGES", 26);
fort::FArray<real, 1> MINIMUM("MINIMUM", 3);

bool is_phase(std::string_view Phase, std::string_view code) { return fort::feq(Phase, code); }

std::string_view name_of(int64 t, int64 s) { return fort::trim(NAMES_SPECIES_R(t, s)); }

// ====================================================================== driver

void present_aqueous(real T, real P, real V, std::string_view INPUT_TYPE, const FRef<int64, 2>& LIST_VARIABLES,
                     const FRef<int64, 1>& ACTIVEREACTIONS, char LIQPHASES) {
  auto& W = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  if (LIQPHASES == '1') {
    ESTIMATE(T, P, V, W, LIST_VARIABLES, ACTIVEREACTIONS, "aq");
  } else if (LIQPHASES == '2') {
    fort::write(nUnit_Err,
                "(/,1X,'Error - solutes cannot be input into the aqueous phase, but',/,1X,"
                "'restricted to the other liquid phase. Input type = ',A4,'.',/,1X,"
                "'Stop in routine PresentAqueous.')",
                INPUT_TYPE);
    WWWSTOPPROGRAM();
  } else if (LIQPHASES == '3') {
    ESTIMATE(T, P, V, W, LIST_VARIABLES, ACTIVEREACTIONS, "aq and cross");
  }
}

void present_liquid(real T, real P, real V, std::string_view INPUT_TYPE, const FRef<int64, 2>& LIST_VARIABLES,
                    const FRef<int64, 1>& ACTIVEREACTIONS, char LIQPHASES) {
  auto& W = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  if (LIQPHASES == '1') {
    fort::write(nUnit_Err,
                "(/,1X,'Error - solutes cannot be restricted to the aqueous phase',/,1X,"
                "'when they are only input into the second liquid phase.',/,1X,"
                "'Input type = ',A4,'. Stop in routine PresentLiquid.')",
                INPUT_TYPE);
    WWWSTOPPROGRAM();
  } else if (LIQPHASES == '2') {
    ESTIMATE(T, P, V, W, LIST_VARIABLES, ACTIVEREACTIONS, "li");
  } else if (LIQPHASES == '3') {
    fort::write(nUnit_Err,
                "(/,1X,'Error - solutes cannot partition between both liquid phases',/,1X,"
                "'if they are only input into the second liquid phase.',/,1X,"
                "'Input type = ',A4,'. Stop in routine PresentLiquid.')",
                INPUT_TYPE);
    WWWSTOPPROGRAM();
  }
}

void present_both(real T, real P, real V, std::string_view INPUT_TYPE, const FRef<int64, 2>& LIST_VARIABLES,
                  const FRef<int64, 1>& ACTIVEREACTIONS, char LIQPHASES) {
  auto& W = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  if (LIQPHASES == '1') {
    fort::write(nUnit_Err,
                "(/,1X,'Error - solutes cannot be restricted to the aqueous phase',/,1X,"
                "'when they have been input into both liquid phases.',/,1X,"
                "'Input type = ',A4,'. Stop in routine PresentBoth.')",
                INPUT_TYPE);
    WWWSTOPPROGRAM();
  } else if (LIQPHASES == '2') {
    fort::write(nUnit_Err,
                "(/,1X,'Error - solutes cannot be restricted to the second liquid',/,1X,"
                "'phase when they have been input into both liquid phases.',/,1X,"
                "'Input type = ',A4,'. Stop in routine PresentBoth.')",
                INPUT_TYPE);
    WWWSTOPPROGRAM();
  } else if (LIQPHASES == '3') {
    ESTIMATE(T, P, V, W, LIST_VARIABLES, ACTIVEREACTIONS, "both");
  }
}

// The solutes of a liquid phase (cation type tc, its anions and neutrals
// follow): the ions slot by slot, then the neutrals other than water.
real sum_solutes(const FRef<real, 2>& M, int64 tc) {
  real ions = 0;
  for (int64 s = 1; s <= 60; ++s) {
    ions = ions + M(tc, s);
    ions = ions + M(tc + 1, s);
  }
  real neutrals = 0;
  for (int64 s = 2; s <= 60; ++s) neutrals = neutrals + M(tc + 2, s);
  return ions + neutrals;
}

// The component whose binary molalities stand in for a hydroxide's.
constexpr int64 kSodiumChloride = 11;

// The components of the problem with its hydroxide: the table of binary
// molalities has no hydroxide, so an alkaline solution (NaOH) would hold no
// water by it. The OH- of the aqueous phase counts as that many moles of a
// 1:1 hydroxide (every other cation it could meet, H+ and NH4+, is
// neutralised by the input), with the molalities of sodium chloride, the
// nearest 1:1 salt of the table: at a water activity of 0.8, NaOH holds
// about 5.4 mol/kg and NaCl 5.6 mol/kg (Robinson and Stokes, Electrolyte
// Solutions, 2nd ed., 1959, appendix 8.10). The water only starts the optimiser.
void with_hydroxide(const FRef<real, 2>& W, const FRef<int64, 1>& LIST_COMPONENTS,
                    const FRef<real, 1>& MOLES_COMPONENTS, fort::FArray<int64, 1>& list,
                    fort::FArray<real, 1>& moles) {
  int64 n = LIST_COMPONENTS(0);
  for (int64 i = 1; i <= n; ++i) {
    list(i) = LIST_COMPONENTS(i);
    moles(i) = MOLES_COMPONENTS(i);
  }
  if (W(2, 6) > 0) {
    ++n;
    list(n) = kSodiumChloride;
    moles(n) = W(2, 6);
  }
  list(0) = n;
}

}  // namespace

void STARTING_ESTIMATES(real RH, real T, real P, real V, std::string_view INPUT_TYPE,
                        const FRef<int64, 2>& LIST_VARIABLES, const FRef<int64, 2>& /*OPTIONS_SPECIES*/,
                        const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<int64, 1>& LIST_COMPONENTS,
                        const FRef<real, 1>& MOLES_COMPONENTS) {
  auto& W = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  const std::string code = fort::fpad(INPUT_TYPE, 4);
  if (code.compare(0, 2, "20") == 0) return;

  const char c1 = code[0], c2 = code[1], c3 = code[2], c4 = code[3];
  const bool soluteKnown = c2 == '1' || c2 == '2' || c2 == '3';
  fort::FArray<int64, 1> list("LIST_COMPONENTS (with the hydroxide)", fort::Dim(0, 33));
  fort::FArray<real, 1> moles("MOLES_COMPONENTS (with the hydroxide)", 33);
  with_hydroxide(W, LIST_COMPONENTS, MOLES_COMPONENTS, list, moles);
  real NWATER = 0;
  if (soluteKnown && c1 == '3') {
    NWATER = W(3, 1);
  } else if (soluteKnown && c1 == '1') {
    NWATER = WATER_FROM_ZSR(T, RH, moles, list);
  } else if (soluteKnown && c1 == '2') {
    real NH2OG = 0;
    PARTITION_WATER(T, P, V, W, moles, list, NWATER, NH2OG);
    W(5, 1) = NH2OG;
  } else {
    fort::write(nUnit_Err, "(/,1X,'Error - Failed to find a valid input type (',A3,' ) in routine Starting_Estimates. Stop.')",
                std::string_view(code).substr(0, 3));
    WWWSTOPPROGRAM();
  }

  if (c3 == '1') {
    W(3, 1) = NWATER;
    present_aqueous(T, P, V, code, LIST_VARIABLES, ACTIVEREACTIONS, c4);
  } else if (c3 == '2') {
    real LBOUNDH2O = 0;
    const int64 neutral = 3;
    OPTANDPROBLEM_ROUTINES::CALCLOWBOUNDS(LIST_VARIABLES, nullptr, &LBOUNDH2O, &neutral);
    W(8, 1) = NWATER - LBOUNDH2O;
    W(3, 1) = LBOUNDH2O;
    present_liquid(T, P, V, code, LIST_VARIABLES, ACTIVEREACTIONS, c4);
  } else if (c3 == '3') {
    const real aq = sum_solutes(W, 1), li = sum_solutes(W, 6);
    if (c1 == '3') {
      W(3, 1) = (aq / (aq + li)) * NWATER;
    } else {
      W(3, 1) = (NWATER * aq) / (aq + li);
    }
    W(8, 1) = NWATER - W(3, 1);
    present_both(T, P, V, code, LIST_VARIABLES, ACTIVEREACTIONS, c4);
  }
}

// ====================================================================== phase estimate

namespace {

// Raises the primary (tp, sp) by A along one active reaction of a variable
// that contains it, keeping every balance: a product of the primary gives it
// back (NH3(g) returns NH4+), or a product that releases it forms further
// (water dissociates to give H+ and OH-). The reaction chosen is the one
// whose species that decrease keep the most above ten times their bounds;
// the H+ that giving a base back to its acid takes is no obstacle, since H+
// is raised after every other primary. False when no reaction can.
bool lift_primary(const FRef<real, 2>& M, int64 tp, int64 sp, real A, const FRef<int64, 2>& LIST_VARIABLES,
                  const FRef<int64, 1>& ACTIVEREACTIONS, const fort::FixedArray<real, 1, 9>& LOWBOUNDS) {
  const bool liftingH = SPECIES_ROUTINES::ISH(tp, sp);
  int64 bestT = 0, bestS = 0;
  real bestDelta = 0, bestSlack = -1;
  for (int64 tx = 1; tx <= 9; ++tx) {
    for (int64 i = 1; i <= LIST_VARIABLES(tx, 0); ++i) {
      const int64 sx = LIST_VARIABLES(tx, i);
      const int64 r = IFLAG_REACTIONS_R(tx, sx);
      if (r < 1 || ACTIVEREACTIONS(r) != 1 || IFLAG_PRIMARY_SPECIES_R(tx, sx) != 0) continue;
      int64 nuP = 0;
      for (int64 k = 1; k <= 4; ++k)
        if (NREACTION_R(k, 1, r) == tp && NREACTION_R(k, 2, r) == sp) nuP = NREACTION_R(k, 3, r);
      if (nuP == 0) continue;
      const real nuX = static_cast<real>(NREACTION_R(5, 3, r));
      // The change of the product: negative when it gives the primary back.
      const real delta = nuP > 0 ? -(A * nuX / static_cast<real>(nuP)) : A * nuX / static_cast<real>(-nuP);
      // What is left above ten times its bound of each species that decreases.
      real slack = delta < 0 ? M(tx, sx) + delta - 10 * LOWBOUNDS(tx) : fort::HUGE;
      for (int64 k = 1; k <= 4; ++k) {
        const int64 tq = NREACTION_R(k, 1, r), sq = NREACTION_R(k, 2, r);
        if (tq == REFERENCE2::nUnused || (tq == tp && sq == sp)) continue;
        if (!liftingH && SPECIES_ROUTINES::ISH(tq, sq)) continue;
        const real change = -(static_cast<real>(NREACTION_R(k, 3, r)) / nuX) * delta;
        if (change < 0) slack = min(slack, M(tq, sq) + change - 10 * LOWBOUNDS(tq));
      }
      if (slack >= 0 && slack > bestSlack) {
        bestSlack = slack;
        bestT = tx;
        bestS = sx;
        bestDelta = delta;
      }
    }
  }
  if (bestT == 0) return false;
  M(bestT, bestS) = M(bestT, bestS) + bestDelta;
  GENERAL_ROUTINES::ADD_MOLES(bestT, bestS, M, -bestDelta);
  return true;
}

// Lifts the formed species (and the primaries the speciation left) to their
// bounds. A start that still falls below them ends the run when `final`;
// otherwise the check returns false at once and writes nothing.
bool check_estimate(const FRef<real, 2>& M, const FRef<int64, 2>& LIST_VARIABLES,
                    const FRef<int64, 1>& ACTIVEREACTIONS, bool final) {
  fort::FixedArray<real, 1, 9> LOWBOUNDS("LOWBOUNDS");
  OPTANDPROBLEM_ROUTINES::CALCLOWBOUNDS(LIST_VARIABLES, &LOWBOUNDS);
  auto active = [&](int64 r) { return r >= 1 && ACTIVEREACTIONS(r) == 1; };
  // A primary that the speciation left below its bound (H+ and NH4+ of an
  // alkaline solution with little water) is raised to ten times it.
  auto lifted = [&](int64 t, int64 s) {
    if (IFLAG_PRIMARY_SPECIES_R(t, s) != 1 || !LESS(M(t, s), LOWBOUNDS(t))) return false;
    return lift_primary(M, t, s, 10 * LOWBOUNDS(t) - M(t, s), LIST_VARIABLES, ACTIVEREACTIONS, LOWBOUNDS);
  };

  for (int64 ITYPE = 1; ITYPE <= 9; ++ITYPE) {
    for (int64 i = 1; i <= LIST_VARIABLES(ITYPE, 0); ++i) {
      const int64 ISPECIES = LIST_VARIABLES(ITYPE, i);
      if (IFLAG_PRIMARY_SPECIES_R(ITYPE, ISPECIES) != 0) continue;
      const int64 IRXN = IFLAG_REACTIONS_R(ITYPE, ISPECIES);
      if (!active(IRXN) || !LESS(M(ITYPE, ISPECIES), LOWBOUNDS(ITYPE))) continue;
      const real AMOUNT = 10 * LOWBOUNDS(ITYPE);
      M(ITYPE, ISPECIES) = M(ITYPE, ISPECIES) + AMOUNT;
      GENERAL_ROUTINES::ADD_MOLES(ITYPE, ISPECIES, M, -AMOUNT);
      for (int64 k = 1; k <= 4; ++k) {
        const int64 ITYPER = NREACTION_R(k, 1, IRXN), ISPECIESR = NREACTION_R(k, 2, IRXN);
        if (ITYPER == REFERENCE2::nUnused) continue;
        if (LESS(M(ITYPER, ISPECIESR), LOWBOUNDS(ITYPER)) && !lifted(ITYPER, ISPECIESR)) {
          if (!final) return false;
          fort::write(nUnit_Err,
                      "(/,1X,'Error - species ',A,' (',I1,',',I4,') is below its lower',/,1X,"
                      "'bound. The number of moles is ',E10.3,', and the lower bound',/,1X,"
                      "'is ',E11.4,'. Stop in internal function CheckEstimate.')",
                      name_of(ITYPER, ISPECIESR), ITYPER, ISPECIESR, M(ITYPER, ISPECIESR), LOWBOUNDS(ITYPER));
          WWWSTOPPROGRAM();
        }
      }
    }
  }

  // H+ last: giving a base back to its acid takes H+.
  for (const bool hydrogen : {false, true}) {
    for (int64 ITYPE = 1; ITYPE <= 9; ++ITYPE) {
      for (int64 i = 1; i <= LIST_VARIABLES(ITYPE, 0); ++i) {
        const int64 ISPECIES = LIST_VARIABLES(ITYPE, i);
        if (SPECIES_ROUTINES::ISH(ITYPE, ISPECIES) == hydrogen) lifted(ITYPE, ISPECIES);
      }
    }
  }

  for (int64 ITYPE = 1; ITYPE <= 9; ++ITYPE) {
    for (int64 i = 1; i <= LIST_VARIABLES(ITYPE, 0); ++i) {
      const int64 ISPECIES = LIST_VARIABLES(ITYPE, i);
      bool LCHECK = IFLAG_PRIMARY_SPECIES_R(ITYPE, ISPECIES) == 1;
      if (!LCHECK) {
        const int64 IRXN = IFLAG_REACTIONS_R(ITYPE, ISPECIES);
        LCHECK = IRXN >= 1 && ACTIVEREACTIONS(IRXN) == 0;
      }
      if (LCHECK && LESS(M(ITYPE, ISPECIES), LOWBOUNDS(ITYPE))) {
        if (!final) return false;
        fort::write(nUnit_Err,
                    "(/,1X,'Error - species ',A,' (',I1,',',I4,') is either primary, or',/,1X,"
                    "'the product of an inactive reaction (which should be fixed),',/,1X,"
                    "'and is below its lower bound. The amount present is ',E11.4,/,1X,"
                    "'moles, and the lower bound is ',E11.4,' moles. Stop in ',/,1X,"
                    "'internal function CheckEstimate.')",
                    name_of(ITYPE, ISPECIES), ITYPE, ISPECIES, M(ITYPE, ISPECIES), LOWBOUNDS(ITYPE));
        WWWSTOPPROGRAM();
      }
    }
  }
  return true;
}

// Each liquid phase of a start must carry as much cation as anion charge, or
// the set-up refuses the start. Moves of ions of one sign leave the two
// phases charged in opposite senses while the whole stays neutral: the cross-
// phase partition when only cations, or only anions, have yet to enter the
// second liquid phase; an ion of that phase raised to its bound out of the
// aqueous phase; an organic ion formed there with aqueous H+. Ions that pass
// between the phases (their transfer reactions active) then move the charge
// back: out of the phase with too much of its own charge, each ion as far as
// it stays above ten times its bound, the ion with the most to give first. A
// start the set-up accepts is left as it is, and so is one that these ions
// cannot mend.
void balance_liquids(const FRef<real, 2>& M, const FRef<int64, 2>& LIST_VARIABLES,
                     const FRef<int64, 1>& ACTIVEREACTIONS) {
  real charge = 0, tolerance = 0;
  const bool aqueous = SETUP_ROUTINES::START_CHARGE_REFUSED(LIST_VARIABLES, M, 1, charge, tolerance);
  if (!SETUP_ROUTINES::START_CHARGE_REFUSED(LIST_VARIABLES, M, 6, charge, tolerance) && !aqueous) return;
  // The charge of the second liquid phase; the aqueous phase's is the same
  // with the other sign, but for rounding.
  charge = SETUP_ROUTINES::START_CHARGE(LIST_VARIABLES, M, 6);
  fort::FixedArray<real, 1, 9> LOWBOUNDS("LOWBOUNDS");
  OPTANDPROBLEM_ROUTINES::CALCLOWBOUNDS(LIST_VARIABLES, &LOWBOUNDS);
  struct Giver {
    int64 from, s;
    real z, charge;  // its charge and the charge it can give
  };
  std::array<Giver, 120> givers{};
  std::size_t n = 0;
  real available = 0;
  for (int64 t = 1; t <= 2; ++t) {
    for (int64 s = 1; s <= 60; ++s) {
      const int64 r = IFLAG_REACTIONS_R(t + 5, s);
      if (r < 1 || ACTIVEREACTIONS(r) != 1 || NREACTION_R(6, 1, r) != 0 || NREACTION_R(1, 1, r) != t ||
          NREACTION_R(1, 2, r) != s)
        continue;
      // A positive second liquid phase gives a cation away or takes an
      // anion in; a negative one the reverse.
      const int64 from = (t == 1) == (charge > 0) ? t + 5 : t;
      const real z = t == 1 ? CHARGES::CATCHRG(s) : CHARGES::ANCHRG(s);
      const real spare = (M(from, s) - 10 * LOWBOUNDS(from)) * z;
      if (!(spare > 0)) continue;
      givers[n++] = {from, s, z, spare};
      available = available + spare;
    }
  }
  real left = abs(charge);
  if (!(available >= left)) return;
  std::sort(givers.begin(), givers.begin() + static_cast<std::ptrdiff_t>(n),
            [](const Giver& a, const Giver& b) { return a.charge > b.charge; });
  for (std::size_t k = 0; k < n && left > 0; ++k) {
    const Giver& g = givers[k];
    const real amount = min(left, g.charge) / g.z;
    const int64 to = g.from > 5 ? g.from - 5 : g.from + 5;
    M(g.from, g.s) = M(g.from, g.s) - amount;
    M(to, g.s) = M(to, g.s) + amount;
    left = left - min(left, g.charge);
  }
}

// One phase estimate: the speciation (with the water's OH- limited when
// asked), the gas estimates, the cross-phase partition and the check, which
// ends the run for a start below its bounds only on the estimate with the
// water limited; false when the other one falls below them.
bool estimate_phases(real T, real P, real V, const FRef<real, 2>& M, const FRef<int64, 2>& LIST_VARIABLES,
                     const FRef<int64, 1>& ACTIVEREACTIONS, std::string_view CALCPHASES, bool limitWater);

}  // namespace

void ESTIMATE(real T, real P, real V, const FRef<real, 2>& MOLES_SPECIES_WORK, const FRef<int64, 2>& LIST_VARIABLES,
              const FRef<int64, 1>& ACTIVEREACTIONS, std::string_view CALCPHASES) {
  const auto& M = MOLES_SPECIES_WORK;
  // The speciation of a phase with little water may draw more OH- from the
  // water than the phase holds (the H+ that acid gases and ammonium take has
  // no other source). The lifts of the check mostly set such a start right;
  // where they cannot, the estimate is made again from the same amounts with
  // the water's OH- limited, so that the water is not overdrawn.
  fort::FixedArray<real, 1, 9, 1, 60> given("MOLES_SPECIES_WORK (as given)");
  std::copy(M.begin(), M.end(), given.begin());
  if (estimate_phases(T, P, V, M, LIST_VARIABLES, ACTIVEREACTIONS, CALCPHASES, false)) return;
  std::copy(given.begin(), given.end(), M.begin());
  estimate_phases(T, P, V, M, LIST_VARIABLES, ACTIVEREACTIONS, CALCPHASES, true);
}

namespace {

bool estimate_phases(real T, real P, real V, const FRef<real, 2>& M, const FRef<int64, 2>& LIST_VARIABLES,
                     const FRef<int64, 1>& ACTIVEREACTIONS, std::string_view CALCPHASES, bool limitWater) {
  const std::string_view first2 = CALCPHASES.substr(0, 2);
  const bool both = fort::feq(CALCPHASES, "both");
  if (first2 == "aq" || both) SPECIATIONSINGLEPHASE(V, T, M, ACTIVEREACTIONS, "aq", limitWater);
  if (first2 == "li" || both) SPECIATIONSINGLEPHASE(V, T, M, ACTIVEREACTIONS, "li", limitWater);

  ONES.fill(1);
  for (int64 i = 1; i <= LIST_VARIABLES(5, 0); ++i) {
    const int64 IGAS = LIST_VARIABLES(5, i);
    if (M(5, IGAS) != 0) continue;
    const real PGAS = EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVEREACTIONS, M, ONES, 5, IGAS);
    const real ESTMOLESGAS = (PGAS / P) * GENERAL_ROUTINES::MOLES_AIR(T, P, V);
    const real DUM = GENERAL_ROUTINES::MAX_PRODUCT(5, IGAS, M) * 0.9Q;
    const real AMOUNTOFGAS = min(ESTMOLESGAS, DUM);
    if (AMOUNTOFGAS > 0) {
      M(5, IGAS) = AMOUNTOFGAS;
      GENERAL_ROUTINES::ADD_MOLES(5, IGAS, M, -AMOUNTOFGAS);
    }
  }

  if (both || fort::feq(CALCPHASES, "aq and cross")) SPECIATIONCROSSPHASE(M, ACTIVEREACTIONS);
  if (!check_estimate(M, LIST_VARIABLES, ACTIVEREACTIONS, limitWater)) return false;
  balance_liquids(M, LIST_VARIABLES, ACTIVEREACTIONS);
  return true;
}

}  // namespace

// ====================================================================== cases and constants

bool ALLOWEDPHASE(int64 iReaction, std::string_view Phase) {
  using SPECIES_ROUTINES::ISH;
  const bool aq = is_phase(Phase, "aq");
  const int64 lo = aq ? 6 : 1, hi = aq ? 8 : 3;  // the other phase's types
  auto excluded = [&](int64 t) { return t >= lo && t <= hi; };
  const auto& R = NREACTION_R;
  bool allowed = true;
  if (aq) {
    for (int64 k = 1; k <= 4; ++k)
      if (excluded(R(k, 1, iReaction))) allowed = false;
  } else {
    const bool waterDissociation = ISH(R(1, 1, iReaction), R(1, 2, iReaction)) &&
                                   SPECIES_ROUTINES::ISH2O(R(2, 1, iReaction), R(2, 2, iReaction)) &&
                                   SPECIES_ROUTINES::ISOH(R(5, 1, iReaction), R(5, 2, iReaction));
    if (!waterDissociation) {
      for (int64 k = 1; k <= 4; ++k) {
        if (k == 1 && ISH(R(1, 1, iReaction), R(1, 2, iReaction))) continue;
        if (excluded(R(k, 1, iReaction))) allowed = false;
      }
    }
  }
  if (excluded(R(5, 1, iReaction))) allowed = false;
  return allowed;
}

int64 GETCASEEQL(int64 iTypePr, int64 iSpeciesPr, std::string_view Phase, const FRef<int64, 1>& ACTIVEREACTIONS) {
  const auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  bool has[10] = {};
  const int64 nProducts = L(iTypePr, iSpeciesPr, 1, 0);
  for (int64 i = 2; i <= nProducts; ++i) {
    const int64 iReaction = IFLAG_REACTIONS_R(L(iTypePr, iSpeciesPr, 1, i), L(iTypePr, iSpeciesPr, 2, i));
    if (iReaction < 1) continue;
    if (ALLOWEDPHASE(iReaction, Phase) && ACTIVEREACTIONS(iReaction) == 1) {
      const int64 cls = NREACTION_R(6, 1, iReaction);
      if (cls >= 0 && cls <= 9) has[cls] = true;
    }
  }
  if (has[7]) return 7;
  if (has[8]) return 8;
  if (has[4]) return 4;
  if (has[5]) return 5;
  if (has[6] || has[9]) return 6;
  if (has[1] && iTypePr == 2 && iSpeciesPr <= 6) return 1;
  return 0;
}

real GETEQLCONSTMOLES(real V, real T, real nWater, int64 iReaction, int64 iCaseEql, int64 iTypeProd, int64 iStoichH) {
  const real W = nWater * kWaterKgPerMol;
  const real K = EQUILIBRIA_ROUTINES::EQLCONSTANT(T, iReaction, "ML");
  // 44.615 mol of ideal gas per m3 at 273.15 K and 1 atm: the air of V at T.
  const real Q = K * V * 44.615Q * 273.15Q / T;
  const bool gas = iTypeProd == 5;
  switch (iCaseEql) {
    case 1: return Q / (W * W);
    case 4: return gas ? Q / ipow(W, 3) : K / W;
    case 5: return K * (W * W);
    case 6: return gas ? Q : K * W;
    case 7:
      if (gas) return Q / W;
      // Only the first and second dissociation steps exist; any other step
      // counts as the first.
      return iStoichH == -2 ? K * (W * W) : K * W;
    case 8:
      if (gas) return Q / W;
      return iStoichH == 2 ? K / (W * W) : K / W;
    default: return 0;
  }
}

// ====================================================================== speciation records

void SPECIATIONDATA(real V, real T, const FRef<real, 2>& MOLES_SPECIES, PrimaryTable& PRIMARY, real& HTotal,
                    bool& CalcNeeded, const FRef<int64, 1>& ACTIVEREACTIONS, std::string_view Phase) {
  using namespace SPECIES_ROUTINES;
  const auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  const auto& M = MOLES_SPECIES;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) PRIMARY(t, s) = Primary{};

  const bool aq = is_phase(Phase, "aq");
  const int64 first = aq ? 1 : 6;
  real nWater;
  if (aq) {
    HTotal = M(1, 1) - M(2, 6);
    nWater = M(3, 1);
  } else {
    HTotal = M(6, 1) - M(7, 6);
    nWater = M(8, 1);
  }
  CalcNeeded = false;

  for (int64 iType = first; iType <= first + 2; ++iType) {
    for (int64 iSpecies = 1; iSpecies <= 60; ++iSpecies) {
      const bool aqNH4 = ISNH4(iType, iSpecies, "aq");
      const bool taken = (!ISH(iType, iSpecies) && M(iType, iSpecies) > 0) ||
                         (aqNH4 && GENERAL_ROUTINES::SUM_PRIMARY_MOLES(1, 2, M, "aq") > 0);
      if (!taken) continue;
      int64 iTypePr, iSpeciesPr;
      if (IFLAG_PRIMARY_SPECIES_R(iType, iSpecies) == 1) {
        iTypePr = iType;
        iSpeciesPr = iSpecies;
      } else if (!aq && ISH2O(iType, iSpecies)) {
        iTypePr = 3;
        iSpeciesPr = 1;
      } else if (ISOH(iType, iSpecies) || ISNH3(iType, iSpecies)) {
        continue;
      } else {
        fort::write(nUnit_Err,
                    "(/,1X,'Error - species (',I1,',',I4,') has a non-zero amount, but',/,1X,"
                    "'is not NH3, OH-, or a primary species. This should not',/,1X,"
                    "'occur. Stop in routine SpeciationData.')",
                    iType, iSpecies);
        WWWSTOPPROGRAM();
      }
      const int64 iCaseEql = GETCASEEQL(iTypePr, iSpeciesPr, Phase, ACTIVEREACTIONS);
      if (iCaseEql == 0) continue;
      Primary& rec = PRIMARY(iType, iSpecies);
      rec.iCaseEql = iCaseEql;
      rec.AmountTotal = aqNH4 ? GENERAL_ROUTINES::SUM_PRIMARY_MOLES(iType, iSpecies, M, "aq") : M(iType, iSpecies);

      int64 m = 0, n = 0;
      const int64 nLinks = L(iTypePr, iSpeciesPr, 1, 0);
      for (int64 i = 2; i <= nLinks; ++i) {
        const int64 iTypeProd = L(iTypePr, iSpeciesPr, 1, i), iSpeciesProd = L(iTypePr, iSpeciesPr, 2, i);
        const int64 iReaction = IFLAG_REACTIONS_R(iTypeProd, iSpeciesProd);
        if (iReaction < 1 || ACTIVEREACTIONS(iReaction) != 1 || ISH2OG(iTypeProd, iSpeciesProd)) continue;
        const int64 cls = NREACTION_R(6, 1, iReaction);
        const bool speciationClass = cls == 1 || (cls >= 4 && cls <= 9);
        if (!speciationClass || !ALLOWEDPHASE(iReaction, Phase)) continue;
        ++n;
        CalcNeeded = true;
        ReactionEntry& e = rec.Reaction(n);
        e.iStoichH = ISH(NREACTION_R(1, 1, iReaction), NREACTION_R(1, 2, iReaction)) ? NREACTION_R(1, 3, iReaction) : 0;
        e.iStoichPrimary = e.iStoichH != 0 ? NREACTION_R(2, 3, iReaction) : NREACTION_R(1, 3, iReaction);
        e.iTypeProd = iTypeProd;
        e.iSpeciesProd = iSpeciesProd;
        e.iStoichProd = NREACTION_R(5, 3, iReaction);
        e.iReac = iReaction;
        e.EqlConstMoles = GETEQLCONSTMOLES(V, T, nWater, iReaction, iCaseEql, iTypeProd, e.iStoichH);
        e.iClassProduct = cls;
        m = std::min(m, e.iStoichH);
      }
      rec.nPrimaryH = ISH2O(iType, iSpecies) ? 0 : -m;
      rec.nReactions = n;
      HTotal = HTotal + static_cast<real>(rec.nPrimaryH) * M(iType, iSpecies);
    }
  }
}

// ====================================================================== H+ balance

namespace {

[[noreturn]] void unknown_class(int64 cls, int64 iType, int64 iSpecies, std::string_view term) {
  fort::write(nUnit_Err,
              "(/,1X,'Error - product class (iClassProduct) number \"',I2,'\" not',/,1X,"
              "'recognised for species (',I2,',',I4,'). Stop in internal',/,1X,'function ',A,'.')",
              cls, iType, iSpecies, term);
  WWWSTOPPROGRAM();
}

// K x nHfree**s of an entry.
inline real kp(const ReactionEntry& e, real h) { return e.EqlConstMoles * ipow(h, e.iStoichH); }

real inorg_acid_h(Primary& p, int64 t, int64 s, real h) {
  real D = 1, F = 0;
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    if (e.iClassProduct != 1) unknown_class(e.iClassProduct, t, s, "InorgAcidH");
    const real x = kp(e, h);
    D = D + x;
    F = F + x;
  }
  p.AmountFree = p.AmountTotal / D;
  return p.AmountFree * F;
}

real sulphate_h(Primary& p, int64 t, int64 s, real h) {
  real D = 1, F = 0;
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    const real x = kp(e, h);
    if (e.iClassProduct == 4) {
      D = D + x;
      F = F + x;
    } else if (e.iClassProduct == 1) {
      D = D + x;
      F = F + static_cast<real>(e.iStoichH) * x;
    } else {
      unknown_class(e.iClassProduct, t, s, "SulphateH");
    }
  }
  p.AmountFree = p.AmountTotal / D;
  return p.AmountFree * F;
}

real water_h(const Primary& p, int64 t, int64 s, real h, real waterOHLimit) {
  real value = 0;
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    if (e.iClassProduct == 5) {
      real oh = e.EqlConstMoles / h;
      if (oh > waterOHLimit) oh = waterOHLimit;
      value = -oh;
    } else if (e.iClassProduct != 1) {
      unknown_class(e.iClassProduct, t, s, "WaterH");
    }
  }
  return value;
}

real ammonium_h(Primary& p, int64 t, int64 s, real h) {
  real D = 1;
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    if (e.iClassProduct != 6 && e.iClassProduct != 9) unknown_class(e.iClassProduct, t, s, "AmmoniumH");
    D = D + kp(e, h);
  }
  p.AmountFree = p.AmountTotal / D;
  return p.AmountFree;
}

bool diprotic(const Primary& p) {
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    if (e.iClassProduct == 7 && e.iStoichH == -2) return true;
  }
  return false;
}

real org_acid_h(Primary& p, int64 t, int64 s, real h) {
  const bool di = diprotic(p);
  real D = 1, F = di ? 2 : 1;
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    if (e.iClassProduct == 7) {
      const real x = kp(e, h);
      D = D + x;
      if (di && (e.iStoichH == 1 || e.iStoichH == -1)) F = F + x;
    } else if (e.iClassProduct == 1) {
      D = D + e.EqlConstMoles;
      F = F + (di ? 2 * e.EqlConstMoles : e.EqlConstMoles);
    } else {
      unknown_class(e.iClassProduct, t, s, "OrgAcidH");
    }
  }
  p.AmountFree = p.AmountTotal / D;
  return p.AmountFree * F;
}

real org_amine_h(Primary& p, int64 t, int64 s, real h) {
  real D = 1, F = 0;
  for (int64 k = 1; k <= p.nReactions; ++k) {
    const ReactionEntry& e = p.Reaction(k);
    if (e.iClassProduct == 8) {
      const real x = kp(e, h);
      D = D + x;
      F = F + static_cast<real>(e.iStoichH) * x;
    } else if (e.iClassProduct == 1) {
      D = D + e.EqlConstMoles;
    } else {
      unknown_class(e.iClassProduct, t, s, "OrgAmineH");
    }
  }
  p.AmountFree = p.AmountTotal / D;
  return p.AmountFree * F;
}

}  // namespace

real HBALANCE(PrimaryTable& PRIMARY, real HTotal, real nHfree, std::string_view Phase, int64 iCall,
              real waterOHLimit) {
  if (iCall == 1) {
    if (is_phase(Phase, "aq")) {
      iTypeFirst = 1;
      iTypeLast = 3;
    } else if (is_phase(Phase, "li")) {
      iTypeFirst = 6;
      iTypeLast = 8;
    }
  }
  real HBoundTotal = 0;
  // Before any search has set the range there is nothing to sum (0 to 0).
  for (int64 iType = iTypeFirst; iType >= 1 && iType <= iTypeLast; ++iType) {
    for (int64 iSpecies = 1; iSpecies <= 60; ++iSpecies) {
      Primary& p = PRIMARY(iType, iSpecies);
      real HBound = 0;
      switch (p.iCaseEql) {
        case 7: HBound = org_acid_h(p, iType, iSpecies, nHfree); break;
        case 8: HBound = org_amine_h(p, iType, iSpecies, nHfree); break;
        case 6: HBound = ammonium_h(p, iType, iSpecies, nHfree); break;
        case 4: HBound = sulphate_h(p, iType, iSpecies, nHfree); break;
        case 1: HBound = inorg_acid_h(p, iType, iSpecies, nHfree); break;
        case 5: HBound = water_h(p, iType, iSpecies, nHfree, waterOHLimit); break;
        default: break;
      }
      HBoundTotal = HBoundTotal + HBound;
    }
  }
  return HTotal - (nHfree + HBoundTotal);
}

// ====================================================================== single-phase speciation

namespace detail {

namespace {
// A and B differ in sign: |A| with the sign of B (negative only for B < 0) is not A.
bool differ_in_sign(real A, real B) {
  const real s = B < 0 ? -abs(A) : abs(A);
  return s != A;
}
}  // namespace

RootSearch find_free_h(real nHmin, real nHmax, real (*balance)(void*, real, int64), void* ctx, real nHwider,
                       real nHnarrower, int64 stepsDown, real negligible) {
  constexpr real kTolerance = 0x1p-112Q;
  constexpr int64 kPassesMax = 150;
  real FL = balance(ctx, nHmin, 1);
  real FH = balance(ctx, nHmax, 2);
  if (FL > 0 && FH > 0 && nHwider > nHmax) {
    // The root lies above the upper end: the wider end is tried instead.
    nHmax = nHwider;
    FH = balance(ctx, nHmax, 2);
  }
  if (FL < 0 && FH < 0 && nHnarrower > 0 && nHnarrower < nHmin) {
    // The root lies below the lower end: the narrower end is tried instead.
    nHmin = nHnarrower;
    FL = balance(ctx, nHmin, 1);
  }
  for (int64 k = 0; k < stepsDown && FL < 0 && FH < 0; ++k) {
    // Still below: the lower end steps down from the lower of the two ends.
    nHmin = min(nHmin, nHmax) * 1.0E-8Q;
    FL = balance(ctx, nHmin, 1);
  }
  // Still below, by no more than a negligible amount: the root lies at a
  // free H+ further down than any end, where nothing is left to bind it.
  if (FL < 0 && FH < 0 && -FL <= negligible) return {nHmin, FL, 0};
  if (FL * FH > 0) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - estimated mH not bracketted: mHmin = ',E11.4,' (fl =',/,1X,E11.4,'), mHmax = ',"
                "E11.4,' (fh = ',E11.4,'). Stop in routine',/,1X,'SpeciationSinglePhase.')",
                nHmin, FL, nHmax, FH);
    WWWSTOPPROGRAM();
  }
  if (FL == 0 || FH == 0) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - estimated mH exactly on lower or upper limit. This',/,1X,"
                "'should not occur: mHmin = ',E11.4,' (fl = ',E11.4,'),',/,1X,"
                "'mHmax = ',E11.4,' (fh = ',E11.4,'). Stop in routine',/,1X,'SpeciationSinglePhase.')",
                nHmin, FL, nHmax, FH);
    WWWSTOPPROGRAM();
  }
  real XL = log(nHmin), XH = log(nHmax);
  for (int64 I = 1;; ++I) {
    if (I > kPassesMax) {
      fort::write(nUnit_Err,
                  "(/,1X,'Error - maximum number of iterations (',I3,') reached.',/,1X,"
                  "'mHlow = ',E11.4,', flow = ',E11.4,', mHhigh = ',E11.4,',',/,1X,"
                  "'fhigh = ',E11.4,'. Stop in routine SpeciationSinglePhase.')",
                  kPassesMax, exp(XL), FL, exp(XH), FH);
      WWWSTOPPROGRAM();
    }
    const real XM = (XL + XH) / 2;
    const real FM = balance(ctx, exp(XM), I + 2);
    const real S = sqrt(FM * FM - FL * FH);
    if (EQUAL(S, 0)) return {exp(XM), FM, I};
    const real factor = FL - FH < 0 ? -1 : 1;
    const real XNew = XM + (XM - XL) * ((factor * FM) / S);
    if (LESSEQ(abs(XNew - XM), kTolerance)) return {exp(XM), FM, I};
    const real FNew = balance(ctx, exp(XNew), I + 2);
    if (EQUAL(FNew, 0)) return {exp(XNew), FNew, I};
    if (differ_in_sign(FM, FNew)) {
      XL = XM;
      FL = FM;
      XH = XNew;
      FH = FNew;
    } else if (differ_in_sign(FL, FNew)) {
      XH = XNew;
      FH = FNew;
    } else if (differ_in_sign(FH, FNew)) {
      XL = XNew;
      FL = FNew;
    } else {
      fort::write(nUnit_Err,
                  "(/,1X,'Error - unexpected result in \"sign\" test: mH(low) = ',E11.4,/,1X,"
                  "' (fl = ',E11.4,'), mH(high) = ',E11.4,' (fh = ',E11.4,').',/,1X,"
                  "'Stop in routine SpeciationSinglePhase.')",
                  exp(XL), FL, exp(XH), FH);
      WWWSTOPPROGRAM();
    }
    if (LESSEQ(abs(XH - XL), kTolerance)) return {exp(XNew), FNew, I};
  }
}

}  // namespace detail

namespace {
struct BalanceContext {
  real HTotal;
  std::string_view Phase;
  real waterOHLimit;
};
real phase_balance(void* ctx, real h, int64 iCall) {
  const auto* c = static_cast<const BalanceContext*>(ctx);
  return HBALANCE(PRIMARY, c->HTotal, h, c->Phase, iCall, c->waterOHLimit);
}

// The lower end of the free-H+ search of a phase with no more acid than base
// (HTotal <= 0, NH3 alone as well), or 0 where the usual end serves. The
// usual end, Kw/20 mol/kg, holds while the base is below about 20 mol/kg; a
// phase with much base in little water (NaOH or NH3 with a trace of water)
// has its root further down. Its water term adds Kw_n/h to the balance (Kw_n
// the ion product in amounts) and every other primary holds at most twice
// its total S of H+, so at h = Kw_n / (2 (|HTotal| + 2 S)) the balance
// exceeds |HTotal| + 2 S - h > 0: an end below the root. Without water
// dissociation there is no such term, and 0 is returned.
real alkaline_lower_end(real HTotal, int64 tWater) {
  if (!(HTotal <= 0)) return 0;
  real KwMoles = 0, S = 0;
  for (int64 t = tWater - 2; t <= tWater; ++t) {
    for (int64 s = 1; s <= 60; ++s) {
      const Primary& p = PRIMARY(t, s);
      if (p.iCaseEql == 5) {
        for (int64 k = 1; k <= p.nReactions; ++k)
          if (p.Reaction(k).iClassProduct == 5) KwMoles = p.Reaction(k).EqlConstMoles;
      } else if (p.iCaseEql != 0) {
        S = S + p.AmountTotal;
      }
    }
  }
  if (!(KwMoles > 0)) return 0;
  return KwMoles / (2 * (-HTotal + 2 * S));
}

// The rounding of the phase's H+ balance: 2^-112 of its H+ total and of the
// totals of its primaries that bind or give up H+ (water aside).
real balance_rounding(real HTotal, int64 tWater) {
  real S = abs(HTotal);
  for (int64 t = tWater - 2; t <= tWater; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (PRIMARY(t, s).iCaseEql != 0 && PRIMARY(t, s).iCaseEql != 5) S = S + PRIMARY(t, s).AmountTotal;
  return fort::EPSILON * S;
}
}  // namespace

void SPECIATIONSINGLEPHASE(real V, real T, const FRef<real, 2>& MOLES_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                           std::string_view Phase, bool limitWater) {
  const auto& M = MOLES_SPECIES;
  real HTotal = 0;
  bool CalcNeeded = false;
  SPECIATIONDATA(V, T, M, PRIMARY, HTotal, CalcNeeded, ACTIVEREACTIONS, Phase);
  if (!CalcNeeded) return;

  const bool aq = is_phase(Phase, "aq");
  const int64 tH = aq ? 1 : 6, tOH = aq ? 2 : 7, tW = aq ? 3 : 8;
  const real nOHStart = M(tOH, 6);
  const real nH2OStart = M(tW, 1);
  // Without liquid water the phase has no molality scale and the bracket no
  // finite ends: its speciation is left to the optimiser.
  if (!(nH2OStart > 0)) return;
  const real nHmax = LESSEQ(HTotal, 0) ? 20 * (nH2OStart * kWaterKgPerMol) : HTotal * 1.1Q;
  const real Kw = EQUILIBRIA_ROUTINES::EQLCONSTANT(T, kWaterDissociation, "ML");
  const real nHmin = (Kw / 20) * (nH2OStart * kWaterKgPerMol);
  if (!(isfinite(nHmin) && nHmin > 0 && isfinite(nHmax) && nHmax > 0)) return;

  // With much water and little solute the water's own dissociation gives more
  // free H+ than 1.1 times the phase's H+ total; the bracket then reaches up
  // to the end it takes when the phase has no H+ of its own.
  const real nHwider = 20 * (nH2OStart * kWaterKgPerMol);
  const real nHnarrower = alkaline_lower_end(HTotal, aq ? 3 : 8);

  // Without the water's dissociation (or with an estimate of it that does
  // not reach) nothing bounds the free H+ from below: the lower end may step
  // down as far as 1e-512 of itself, where every term but H+ itself has
  // vanished. A phase with no H+ to give (a base alone, such as an amine
  // that takes its H+ from the aqueous phase) has its root at none: the
  // balance stays below zero, by no more than its rounding, and the search
  // ends at that lower end, all but nothing of the base left free.
  constexpr int64 kStepsDown = 64;

  // The water's OH- limited to 20 mol/kg beyond the OH- the phase holds, what
  // the water gives at the usual lower end nHmin: the limit binds only below
  // it, and the water keeps most of itself.
  const real waterOHLimit = limitWater ? nOHStart + 20 * (nH2OStart * kWaterKgPerMol) : fort::HUGE;
  BalanceContext ctx{HTotal, Phase, waterOHLimit};
  const detail::RootSearch root = detail::find_free_h(nHmin, nHmax, phase_balance, &ctx, nHwider, nHnarrower,
                                                      kStepsDown, balance_rounding(HTotal, aq ? 3 : 8));
  const real nHfree = root.nHfree;

  M(tH, 1) = nHfree;
  real nOHEnd = 0;
  for (int64 iType = 1; iType <= 9; ++iType) {
    for (int64 iSpecies = 1; iSpecies <= 60; ++iSpecies) {
      const Primary& p = PRIMARY(iType, iSpecies);
      if (p.nReactions <= 0) continue;
      if (!SPECIES_ROUTINES::ISH2O(iType, iSpecies)) M(iType, iSpecies) = p.AmountFree;
      for (int64 k = 1; k <= p.nReactions; ++k) {
        const ReactionEntry& e = p.Reaction(k);
        real product;
        if (e.iClassProduct == 5) {
          product = e.EqlConstMoles * ipow(nHfree, e.iStoichH);
          if (product > waterOHLimit) product = waterOHLimit;
          // The search resolves ln(nHfree) to its last bit, which for an H+
          // below the usual lower end (much base, little water) leaves OH-
          // off by up to 2^-105 of it: there OH- takes up the balance that
          // is left, so that the phase's H+ and charge add up.
          if (nHfree < nHmin && product > nHfree) product = product - root.FResult;
          nOHEnd = product;
        } else {
          product = pow(e.EqlConstMoles * ipow(nHfree, e.iStoichH) * ipow(p.AmountFree, e.iStoichPrimary),
                        1 / static_cast<real>(e.iStoichProd));
        }
        M(e.iTypeProd, e.iSpeciesProd) = product;
      }
    }
  }
  M(tW, 1) = nH2OStart + (nOHStart - nOHEnd);
}

// ====================================================================== cross-phase partition

namespace {

// Records the species of one reaction in the lists ("Charges" in its message).
void make_lists(int64 r, const int64 (&keys)[3][2], int64 nKeys) {
  for (int64 k = 0; k < nKeys; ++k) {
    const int64 t = keys[k][0], s = keys[k][1];
    if (t == 1 || t == 6) {
      CATCHARGES(s) = CHARGES::CATCHRG(s);
      LIST_SPECIES(1, s) = 1;
    } else if (t == 2 || t == 7) {
      ANCHARGES(s) = CHARGES::ANCHRG(s);
      LIST_SPECIES(2, s) = 1;
    } else if (t == 3 || t == 8) {
      LIST_SPECIES(3, s) = 1;
    } else {
      std::string given = "following species were input:";
      if (nKeys == 1) {
        given += fort::format("(1X,'(',I1,',',I4,').')", keys[0][0], keys[0][1]);
      } else {
        given += " ";
        for (int64 j = 0; j < nKeys; ++j) given += fort::format("(1X,'(',I1,',',I4,')')", keys[j][0], keys[j][1]);
        given += ".";
      }
      fort::write(nUnit_Err,
                  "(/,1X,'Error - either aqueous or other liquid phase species are',/,1X,"
                  "'expected for reaction ',I5,', product type ',I2,'. The',/,1X,A,/,1X,"
                  "'Stop in internal routine Charges.')",
                  r, NREACTION_R(6, 1, r), given);
      WWWSTOPPROGRAM();
    }
  }
}

}  // namespace

void SPECIATIONCROSSPHASE(const FRef<real, 2>& MOLES_SPECIES_WORK, const FRef<int64, 1>& ACTIVEREACTIONS) {
  const auto& M = MOLES_SPECIES_WORK;
  CATCHARGES.fill(0);
  ANCHARGES.fill(0);
  LIST_SPECIES.fill(0);

  for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r) {
    if (ACTIVEREACTIONS(r) != 1) continue;
    const int64 ITYPEPR = NREACTION_R(5, 1, r), ISPECIESPR = NREACTION_R(5, 2, r);
    if (ITYPEPR < 6 || ITYPEPR > 8) continue;
    if (M(ITYPEPR, ISPECIESPR) != 0) continue;
    const int64 cls = NREACTION_R(6, 1, r);
    const int64 keys[3][2] = {{NREACTION_R(1, 1, r), NREACTION_R(1, 2, r)},
                              {NREACTION_R(2, 1, r), NREACTION_R(2, 2, r)},
                              {ITYPEPR, ISPECIESPR}};
    if (cls == 0) {
      make_lists(r, keys, 1);
    } else if (cls >= 4 && cls <= 8) {
      make_lists(r, keys, 3);
    }
  }

  int64 nNeutrals = 0, nCations = 0, nAnions = 0;
  for (int64 s = 2; s <= 60; ++s) nNeutrals += LIST_SPECIES(3, s);
  for (int64 s = 1; s <= 60; ++s) nCations += LIST_SPECIES(1, s);
  for (int64 s = 1; s <= 60; ++s) nAnions += LIST_SPECIES(2, s);
  if (nNeutrals == 0 && nCations == 0 && nAnions == 0) return;

  MINIMUM.fill(1.0E10Q);
  for (int64 iType = 1; iType <= 3; ++iType) {
    for (int64 iSpecies = 1; iSpecies <= 60; ++iSpecies) {
      if (SPECIES_ROUTINES::ISH2O(iType, iSpecies, "aq") || LIST_SPECIES(iType, iSpecies) != 1) continue;
      const real AMOUNT = M(iType, iSpecies);
      if (AMOUNT > 0) {
        MINIMUM(iType) = min(AMOUNT, MINIMUM(iType));
      } else {
        fort::write(nUnit_Err,
                    "(/,1X,'Error - the amount of species (',I1,',',I4,') (',A,') should',/,1X,"
                    "'not be zero if it is to be equilibrated between phases. Stop',/,1X,"
                    "'in routine SpeciationCrossPhase.')",
                    iType, iSpecies, name_of(iType, iSpecies));
        WWWSTOPPROGRAM();
      }
    }
  }

  if (nNeutrals > 0) {
    for (int64 s = 2; s <= 22; ++s) {
      if (LIST_SPECIES(3, s) != 1) continue;
      const real AMOUNT = 0.01Q * M(3, s);
      M(8, s) = M(8, s) + AMOUNT;
      M(3, s) = M(3, s) - AMOUNT;
    }
  }

  if (nCations > 0) {
    real catTotal = 0, anTotal = 0;
    for (int64 s = 1; s <= 13; ++s) catTotal = catTotal + CATCHARGES(s);
    for (int64 s = 1; s <= 26; ++s) anTotal = anTotal + ANCHARGES(s);
    const real DUM = max(catTotal, anTotal);
    const real SMALLER = min(MINIMUM(1), MINIMUM(2));
    real catAmount = ((0.1Q * SMALLER) * DUM) / catTotal;
    real anAmount = nAnions > 0 ? ((0.1Q * SMALLER) * DUM) / anTotal : 0;
    // No ion gives more than 0.9 of its own aqueous amount; both rows shrink
    // together so that the charge moved stays balanced.
    real scale = 1;
    for (int64 s = 1; s <= 60; ++s)
      if (LIST_SPECIES(1, s) == 1 && catAmount > 0.9Q * M(1, s)) scale = min(scale, 0.9Q * M(1, s) / catAmount);
    for (int64 s = 1; s <= 60; ++s)
      if (LIST_SPECIES(2, s) == 1 && anAmount > 0.9Q * M(2, s)) scale = min(scale, 0.9Q * M(2, s) / anAmount);
    if (scale < 1) {
      catAmount = catAmount * scale;
      anAmount = anAmount * scale;
    }
    for (int64 s = 1; s <= 60; ++s) {
      if (LIST_SPECIES(1, s) != 1) continue;
      M(6, s) = M(6, s) + catAmount;
      M(1, s) = M(1, s) - catAmount;
    }
    for (int64 s = 1; s <= 60; ++s) {
      if (LIST_SPECIES(2, s) != 1) continue;
      M(7, s) = M(7, s) + anAmount;
      M(2, s) = M(2, s) - anAmount;
    }
  }

  if (M(8, 1) == 0) {
    real SUMMOLES = 0;
    for (int64 s = 1; s <= 60; ++s)
      for (int64 t = 6; t <= 8; ++t) SUMMOLES = SUMMOLES + M(t, s);
    const real AMOUNT = 0.002Q * min(SUMMOLES, M(3, 1));
    M(8, 1) = M(8, 1) + AMOUNT;
    M(3, 1) = M(3, 1) - AMOUNT;
  }
}

// ====================================================================== ZSR water

namespace {

// The input check accepts temperatures and relative humidities a little
// beyond the ends of the molality grid (180 to 330 K, 0.01 to 1). The water
// found here only starts the optimiser, so such a value is looked up at the
// grid's end; anything further out is still refused by LOCATE.
struct GridReach {
  real lowest, highest;  // the extremes the input check lets through
};
constexpr GridReach kReachT{MODELDEFINITION::kLowestTemperature, MODELDEFINITION::kHighestTemperature};
constexpr GridReach kReachRH{MODELDEFINITION::kLowestRH, 1};

real onto_grid(real x, real first, real last, GridReach reach) {
  if (x < first && x >= reach.lowest) return first;
  if (x > last && x <= reach.highest) return last;
  return x;
}

}  // namespace

void LOCATE(const real* ARRAY, int64 nSize, real X, int64& INDEX) {
  const real MAX_VALUE = ARRAY[nSize - 1], MIN_VALUE = ARRAY[0];
  if (!isfinite(X) || LESS(X, MIN_VALUE) || GREATER(X, MAX_VALUE)) {
    fort::write(nUnit_Err,
                "(/,1X,'Error - failure in LOCATE, x value (',E11.4,') is',/,1X,"
                "'out of bounds. Apparent max. value = ',ES12.4,', and min.',/,1X,"
                "'value = ',ES12.4,'. The contents of Array are printed below:')",
                X, MAX_VALUE, MIN_VALUE);
    for (int64 I = 1; I <= nSize; ++I) fort::write(nUnit_Err, I == 1 ? "(2X,I3,2X,ES12.4)" : "(1X,I3,2X,ES12.4)", I, ARRAY[I - 1]);
    fort::write(nUnit_Err, "()");
    WWWSTOPPROGRAM();
  }
  if (EQUAL(X, MIN_VALUE)) {
    INDEX = 1;
    return;
  }
  int64 ILOW = 0, IHIGH = nSize + 1;
  while (IHIGH - ILOW > 1) {
    const int64 IMID = (IHIGH + ILOW) / 2;
    if (GREATER(X, ARRAY[IMID - 1])) {
      ILOW = IMID;
    } else {
      IHIGH = IMID;
    }
  }
  INDEX = ILOW;
}

real WATER_FROM_ZSR(real T_, real RH_, const FRef<real, 1>& MOLES_COMPONENTS, const FRef<int64, 1>& LIST_COMPONENTS) {
  const auto& Z = REFERENCE2::MOLALITIES_ZSR_R;
  const auto& RHS = REFERENCE2::RH_ZSR_R;
  auto molality = [&](int64 ICOMP, int64 ITEMP, int64 IRH) { return ICOMP <= 12 ? Z(ICOMP, ITEMP, IRH) : Z(5, ITEMP, IRH); };
  const real T = onto_grid(T_, TVALUES(1), TVALUES(4), kReachT);
  const real RH = onto_grid(RH_, RHS(1), RHS(REFERENCE2::nRhZsr), kReachRH);
  int64 ITEMP = 0, IRH = 0;
  LOCATE(&TVALUES(1), 4, T, ITEMP);
  const real T1 = TVALUES(ITEMP), T2 = TVALUES(ITEMP + 1);
  LOCATE(&RHS(1), REFERENCE2::nRhZsr, RH, IRH);
  const real RH1 = RHS(IRH), RH2 = RHS(IRH + 1);
  real KG_WATER = 0;
  for (int64 I = 1; I <= LIST_COMPONENTS(0); ++I) {
    const int64 ICOMP = LIST_COMPONENTS(I);
    if (ICOMP == 1) continue;
    real M1 = molality(ICOMP, ITEMP, IRH), M2 = molality(ICOMP, ITEMP, IRH + 1);
    const real M_AT_T1 = M1 + ((RH - RH1) / (RH2 - RH1)) * (M2 - M1);
    M1 = molality(ICOMP, ITEMP + 1, IRH);
    M2 = molality(ICOMP, ITEMP + 1, IRH + 1);
    const real M_AT_T2 = M1 + ((RH - RH1) / (RH2 - RH1)) * (M2 - M1);
    const real M_AT_T = M_AT_T1 + ((T - T1) / (T2 - T1)) * (M_AT_T2 - M_AT_T1);
    KG_WATER = KG_WATER + MOLES_COMPONENTS(I) / M_AT_T;
  }
  return KG_WATER * kWaterMolPerKg;
}

// ====================================================================== water partition

void PARTITION_WATER(real T, real P, real V, const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 1>& MOLES_COMPONENTS,
                     const FRef<int64, 1>& LIST_COMPONENTS, real& WL, real& WG) {
  const auto& M = MOLES_SPECIES;
  real s12 = 0, s3 = 0, s67 = 0, s8 = 0;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 2; ++t) s12 = s12 + M(t, s);
  for (int64 s = 2; s <= 60; ++s) s3 = s3 + M(3, s);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 6; t <= 7; ++t) s67 = s67 + M(t, s);
  for (int64 s = 2; s <= 60; ++s) s8 = s8 + M(8, s);
  const real S = s12 + s3 + s67 + s8;
  real G = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
  real others = 0;
  for (int64 s = 2; s <= SPECIES::nGases; ++s) others = others + M(5, s);
  G = G + others;
  const real TW = M(3, 1) + M(5, 1) + M(8, 1);
  WATER_SOLVE(T, P, S, G, TW, MOLES_COMPONENTS, LIST_COMPONENTS, WL, WG);
  // A split that is not a positive, finite pair is no start point.
  if (!(WG > 0 && WL > 0 && isfinite(WG) && isfinite(WL))) {
    fort::write(nUnit_Err,
                "(1X,'ERROR - negative amount in Partition_Water.',/,1X,"
                "'Moles H2O(g) = ',E10.3,', moles H2O(l) = ',E10.3,'. STOP.')",
                WG, WL);
    WWWSTOPPROGRAM();
  }
}

void WATER_SOLVE(real T, real P, real S, real G, real TW, const FRef<real, 1>& MOLES_COMPONENTS,
                 const FRef<int64, 1>& LIST_COMPONENTS, real& WL, real& WG) {
  const real PH2O0 = CHEMMODEL_ROUTINES::PH2O_WATER(T);
  auto trial = [&](real h) {
    WL = WATER_FROM_ZSR(T, h, MOLES_COMPONENTS, LIST_COMPONENTS);
    WG = TW - WL;
  };
  auto rh_of_vapour = [&] { return (WG / (G + WG)) * P / PH2O0; };

  bool ABOVE_ZSR_LIMIT = false, BELOW_ZSR_LIMIT = false;
  real RH = 0.9899999999Q;
  trial(RH);
  real RH_CALC = rh_of_vapour();
  if (WG >= 0 && RH_CALC > RH) ABOVE_ZSR_LIMIT = true;
  RH = 0.0100000001Q;
  trial(RH);
  RH_CALC = rh_of_vapour();
  if (WG <= 0 || RH_CALC < RH) BELOW_ZSR_LIMIT = true;

  if (ABOVE_ZSR_LIMIT || BELOW_ZSR_LIMIT) {
    const real DUM = P / PH2O0;
    const real F1 = 1;
    const real ACONST = DUM - F1;
    const real BCONST = TW * F1 + G * F1 - TW * DUM + S * DUM;
    const real CCONST = -(DUM * S * TW);
    if (ACONST == 0) {
      // The vapour pressure equals the total pressure: the balance is linear.
      WL = -CCONST / BCONST;
    } else {
      WL = (-BCONST + sqrt(BCONST * BCONST - 4 * ACONST * CCONST)) / (2 * ACONST);
    }
    WG = TW - WL;
    return;
  }

  real RESULT1 = RH - RH_CALC, RESULT2 = 0;
  real RH_1 = 0.0100000001Q, RH_2 = 0.01Q, STEP_FACTOR = 1;
  bool bracketed = false;
  for (int64 I = 1; I <= 100 && !bracketed; ++I) {
    int64 ICOUNT = 0;
    const real RH_2_PREVIOUS = RH_2;
    for (;;) {
      ++ICOUNT;
      if (ICOUNT > 50) {
        fort::write(nUnit_Err,
                    "(1X,'ERROR - maximum iteration count in inner increment ',/,1X,"
                    "'loop of bracketting section of Water_Solve exceeded. Stop.')");
        WWWSTOPPROGRAM();
      }
      const real STEP = 0.1Q * STEP_FACTOR;
      RH_2 = RH_2 + STEP;
      if (RH_2 > 0.99Q) {
        STEP_FACTOR = STEP_FACTOR * 0.25Q;
        RH_2 = RH_2_PREVIOUS;
        continue;
      }
      WG = TW - WATER_FROM_ZSR(T, RH_2, MOLES_COMPONENTS, LIST_COMPONENTS);
      if (WG <= 0) {
        STEP_FACTOR = STEP_FACTOR * 0.25Q;
        RH_2 = RH_2_PREVIOUS;
        continue;
      }
      break;
    }
    RH_CALC = rh_of_vapour();
    RESULT2 = RH_2 - RH_CALC;
    if (RESULT1 * RESULT2 < 0) {
      bracketed = true;
    } else {
      RH_1 = RH_2;
      RESULT1 = RESULT2;
    }
  }
  if (!bracketed) {
    fort::write(nUnit_Err, "(1X,'ERROR - bracketting failure in Water_Solve.',/,1X,'RH_1 = ',E11.4,', RH_2 = ',E11.4,'. Stop.')",
                RH_1, RH_2);
    WWWSTOPPROGRAM();
  }

  real ROOT, DX;
  if (RESULT1 < 0) {
    ROOT = RH_1;
    DX = RH_2 - RH_1;
  } else {
    ROOT = RH_2;
    DX = RH_1 - RH_2;
  }
  real RH_MID = ROOT;
  for (int64 I = 1; I <= 50; ++I) {
    DX = DX * 0.5Q;
    RH_MID = ROOT + DX;
    trial(RH_MID);
    const real RESULT_MID = RH_MID - rh_of_vapour();
    if (RESULT_MID <= 0) ROOT = RH_MID;
    const real TEST = abs(DX / (RH_2 - RH_1));
    if (TEST < 0.0001Q && WG > 0) return;
    if (RESULT_MID == 0) return;
  }
  fort::write(nUnit_Err, "(1X,'ERROR - bisection iteration limit (',I2,') exceeded in Water_Solve.',/,1X,'est. RH = ',E11.4,'. Stop.')",
              int64{50}, RH_MID);
  WWWSTOPPROGRAM();
}

void reset_state() {
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) PRIMARY(t, s) = Primary{};
  iTypeFirst = 0;
  iTypeLast = 0;
  LIST_SPECIES.fill(0);
  CATCHARGES.fill(0);
  ANCHARGES.fill(0);
  MINIMUM.fill(0);
}

}  // namespace ESTIMATE_ROUTINES
