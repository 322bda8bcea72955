#include "setup/setup_routines.h"

#include <limits>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "setup/optandproblem_routines.h"
#include "thermo/charges.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/scalefactors_data.h"
#include "thermo/species_routines.h"

namespace SETUP_ROUTINES {

using CONTROLANDDIAGNOSTICS::Diagnostics;
using INPUT_ROUTINES::NPRIMARY_LINKS_R;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NREACTION_R;

fort::FArray<real, 2> BOUNDS_HIGH_LOCAL("BOUNDS_HIGH_LOCAL", 9, 60);
fort::FArray<real, 2> BOUNDS_LOW_LOCAL("BOUNDS_LOW_LOCAL", 9, 60);
fort::FArray<real, 2> MOLES_AVAILABLE("MOLES_AVAILABLE", 9, 60);
fort::FArray<real, 2> MOLES_SPECIES_LOCAL("MOLES_SPECIES_LOCAL", 9, 60);
fort::FArray<real, 1> LOWBOUNDS("LOWBOUNDS", 9);
fort::FArray<int64, 1> ITYPEH("ITYPEH", NACIDRECORDS), ISPECIESH("ISPECIESH", NACIDRECORDS),
    ISTOICHH("ISTOICHH", NACIDRECORDS);
fort::FArray<int64, 1> ITYPER("ITYPER", NACIDRECORDS), ISPECIESR("ISPECIESR", NACIDRECORDS),
    ISTOICHR("ISTOICHR", NACIDRECORDS);
fort::FArray<int64, 1> ITYPEP("ITYPEP", NACIDRECORDS), ISPECIESP("ISPECIESP", NACIDRECORDS),
    ISTOICHP("ISTOICHP", NACIDRECORDS);

void reset_state() {
  BOUNDS_HIGH_LOCAL.fill(0);
  BOUNDS_LOW_LOCAL.fill(0);
  MOLES_AVAILABLE.fill(0);
  MOLES_SPECIES_LOCAL.fill(0);
  LOWBOUNDS.fill(0);
  for (auto* a : {&ITYPEH, &ISPECIESH, &ISTOICHH, &ITYPER, &ISPECIESR, &ISTOICHR, &ITYPEP, &ISPECIESP, &ISTOICHP})
    a->fill(0);
}

namespace {


int64 count_variables(const fort::FRef<int64, 2>& LIST_VARIABLES) {
  int64 n = 0;
  for (int64 t = 1; t <= 9; ++t) n += LIST_VARIABLES(t, 0);
  return n;
}

// Calls f(ivar, type, species) for every variable in variable order.
template <class F>
void for_each_variable(const fort::FRef<int64, 2>& LIST_VARIABLES, F f) {
  int64 ivar = 0;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 1; j <= LIST_VARIABLES(t, 0); ++j) f(++ivar, t, LIST_VARIABLES(t, j));
}

// Variable number of the species (iType, iSpecies), or 0 when it is no variable.
int64 variable_number(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 iType, int64 iSpecies) {
  bool found = false;
  int64 position = 0;
  GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, iType, iSpecies, found, position);
  if (!found) return 0;
  int64 before = 0;
  for (int64 t = 1; t < iType; ++t) before += LIST_VARIABLES(t, 0);
  return before + position;
}

bool is_variable(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 iType, int64 iSpecies) {
  return variable_number(LIST_VARIABLES, iType, iSpecies) > 0;
}

bool reaction_active(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 r) {
  return r > 0 && ACTIVEREACTIONS(r) == 1;
}

// Number of links of a primary; 0 for an index the link table cannot hold.
int64 link_count(int64 iType, int64 iSpecies) {
  if (iType < 1 || iType > 9 || iSpecies < 1 || iSpecies > INPUT_ROUTINES::nPrimaryIndexMax) return 0;
  return NPRIMARY_LINKS_R(iType, iSpecies, 1, 0);
}

// The reactions in use: those before the first whose product type is 99.
template <class F>
void for_each_reaction(F f) {
  for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r) {
    if (NREACTION_R(5, 1, r) == REFERENCE2::nUnused) return;
    if (!f(r)) return;
  }
}

}  // namespace

// ============================================================== constraints

void CHECK_VARIABLE(int64 iType_Primary, int64 iSpecies_Primary, int64 iType, int64 iSpecies,
                    const fort::FRef<int64, 1>& ACTIVEREACTIONS, bool& PEEK, real& FACTOR) {
  PEEK = false;
  FACTOR = 0;
  const int64 nLinks = link_count(iType_Primary, iSpecies_Primary);
  if (nLinks == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the input species (iType_Primary, iSpecies_Primary)',/,1X,'(',I2,',',I4,"
                "') is not a primary. Stop in routine',/,1X,'Check_Variable.')",
                iType_Primary, iSpecies_Primary);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (iType == iType_Primary && iSpecies == iSpecies_Primary) {
    PEEK = true;
    FACTOR = 1;
    return;
  }
  for (int64 i = 1; i <= nLinks; ++i) {
    if (NPRIMARY_LINKS_R(iType_Primary, iSpecies_Primary, 1, i) != iType ||
        NPRIMARY_LINKS_R(iType_Primary, iSpecies_Primary, 2, i) != iSpecies)
      continue;
    if (reaction_active(ACTIVEREACTIONS, IFLAG_REACTIONS_R(iType, iSpecies))) {
      FACTOR = static_cast<real>(NPRIMARY_LINKS_R(iType_Primary, iSpecies_Primary, 4, i)) /
               static_cast<real>(NPRIMARY_LINKS_R(iType_Primary, iSpecies_Primary, 3, i));
      PEEK = true;
      return;
    }
  }
}

bool MASS_BALANCE(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                  int64 iType, int64 iSpecies) {
  bool contained = false;
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    if (contained || (t == iType && s == iSpecies)) return;
    bool peek = false;
    real factor = 0;
    CHECK_VARIABLE(iType, iSpecies, t, s, ACTIVEREACTIONS, peek, factor);
    contained = peek;
  });
  return contained;
}

real SUM_PRIMARY_MOLES_ACTIVE(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES_SPECIES,
                              const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::string_view Phase) {
  const int64 nLinks = link_count(iType, iSpecies);
  if (nLinks == 0) return 0;
  int64 lo = 0;
  int64 hi = 0;
  const std::string_view code = fort::trim(Phase);
  if (code == "a") {
    lo = 1, hi = 9;
  } else if (code == "l") {
    lo = 1, hi = 3;
  } else if (code == "s") {
    lo = hi = 4;
  } else if (code == "g") {
    lo = hi = 5;
  } else if (code == "o") {
    lo = 6, hi = 8;
  } else if (code == "m") {
    lo = hi = 9;
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - value of Phase (',A,') not recognised. ',/,1X,'Stop in function Sum_Primary_Moles.')",
                code);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  real total = 0;
  for (int64 i = 1; i <= nLinks; ++i) {
    const int64 tt = NPRIMARY_LINKS_R(iType, iSpecies, 1, i);
    const int64 ss = NPRIMARY_LINKS_R(iType, iSpecies, 2, i);
    if (tt < lo || tt > hi) continue;
    if (tt == iType && ss == iSpecies) {
      total += MOLES_SPECIES(tt, ss);
    } else if (reaction_active(ACTIVEREACTIONS, IFLAG_REACTIONS_R(tt, ss))) {
      const real factor = static_cast<real>(NPRIMARY_LINKS_R(iType, iSpecies, 4, i)) /
                          static_cast<real>(NPRIMARY_LINKS_R(iType, iSpecies, 3, i));
      total += MOLES_SPECIES(tt, ss) * factor;
    }
  }
  return total;
}

namespace {

// A primary variable gets a mass-balance row when another variable holds it.
bool needs_row(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 t,
               int64 s) {
  return IFLAG_PRIMARY_SPECIES_R(t, s) == 1 && MASS_BALANCE(LIST_VARIABLES, ACTIVEREACTIONS, t, s);
}

bool has_aqueous_ions(const fort::FRef<int64, 2>& LIST_VARIABLES) {
  return LIST_VARIABLES(1, 0) > 0 || LIST_VARIABLES(2, 0) > 0;
}

}  // namespace

int64 COUNT_LINEAR_CONSTRAINTS(const fort::FRef<int64, 2>& LIST_VARIABLES,
                               const fort::FRef<int64, 1>& ACTIVEREACTIONS) {
  int64 rows = 0;
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    if (needs_row(LIST_VARIABLES, ACTIVEREACTIONS, t, s)) ++rows;
  });
  return rows + (has_aqueous_ions(LIST_VARIABLES) ? 1 : 0);
}

void SET_LINEAR_CONSTRAINTS(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                            const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& BOUNDS_HIGH,
                            const fort::FRef<real, 1>& BOUNDS_LOW, int64& NLINCONSTR,
                            const fort::FRef<real, 2>& LIN_CONSTR_ARRAY) {
  LIN_CONSTR_ARRAY.fill(0);
  const int64 NVARIABLES = count_variables(LIST_VARIABLES);

  // The rows must fit the matrix and the bound arrays: count them first.
  const int64 rows = COUNT_LINEAR_CONSTRAINTS(LIST_VARIABLES, ACTIVEREACTIONS);
  const int64 room = std::min(LIN_CONSTR_ARRAY.extent(1), BOUNDS_LOW.extent(1) - NVARIABLES);
  if (rows > room) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the problem needs ',I4,' linear constraints, but there is',/,1X,'room for only ',I4,"
                "'. Stop in routine Set_Linear_Constraints.')",
                rows, room);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  int64 IROW = 0;
  for_each_variable(LIST_VARIABLES, [&](int64, int64 tp, int64 sp) {
    if (!needs_row(LIST_VARIABLES, ACTIVEREACTIONS, tp, sp)) return;
    ++IROW;
    const real total = SUM_PRIMARY_MOLES_ACTIVE(tp, sp, MOLES_SPECIES, ACTIVEREACTIONS, "a");
    BOUNDS_HIGH(NVARIABLES + IROW) = total;
    real SUMLOWBOUNDS = 0;
    for_each_variable(LIST_VARIABLES, [&](int64 j, int64 t, int64 s) {
      bool peek = false;
      real factor = 0;
      CHECK_VARIABLE(tp, sp, t, s, ACTIVEREACTIONS, peek, factor);
      LIN_CONSTR_ARRAY(IROW, j) = peek ? factor : 0;
      if (peek) SUMLOWBOUNDS += factor * BOUNDS_LOW(j);
    });
    // A total at the infinite bound makes a range row kept only from below.
    BOUNDS_LOW(NVARIABLES + IROW) = (total >= kInfiniteBound) ? SUMLOWBOUNDS : total;
  });

  if (has_aqueous_ions(LIST_VARIABLES)) {
    ++IROW;
    const int64 n1 = LIST_VARIABLES(1, 0);
    for (int64 j = 1; j <= n1; ++j) LIN_CONSTR_ARRAY(IROW, j) = CHARGES::CATCHRG(LIST_VARIABLES(1, j));
    for (int64 j = 1; j <= LIST_VARIABLES(2, 0); ++j)
      LIN_CONSTR_ARRAY(IROW, n1 + j) = -CHARGES::ANCHRG(LIST_VARIABLES(2, j));
    BOUNDS_HIGH(NVARIABLES + IROW) = 0;
    BOUNDS_LOW(NVARIABLES + IROW) = 0;
  }
  NLINCONSTR = IROW;
}

// ============================================================== bounds

void ACIDDISSOC(const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<int64, 1>& ITYPEH_,
                const fort::FRef<int64, 1>& ISPECIESH_, const fort::FRef<int64, 1>& ISTOICHH_,
                const fort::FRef<int64, 1>& ITYPER_, const fort::FRef<int64, 1>& ISPECIESR_,
                const fort::FRef<int64, 1>& ISTOICHR_, const fort::FRef<int64, 1>& ITYPEP_,
                const fort::FRef<int64, 1>& ISPECIESP_, const fort::FRef<int64, 1>& ISTOICHP_,
                int64& NREACTIONSFOUND, char LOOKFOR) {
  constexpr int64 kNone = REFERENCE2::nUnused;
  const int64 nRecords = ITYPEP_.extent(1);
  // Entry 1 of the searched species stays; everything else is cleared.
  const int64 firstP = (LOOKFOR == 'P') ? 2 : 1;
  const int64 firstR = (LOOKFOR == 'R') ? 2 : 1;
  if (LOOKFOR == 'P' || LOOKFOR == 'R') {
    for (int64 k = 1; k <= nRecords; ++k) {
      if (k >= firstP) ITYPEP_(k) = ISPECIESP_(k) = kNone;
      if (k >= firstR) ITYPER_(k) = ISPECIESR_(k) = ITYPEH_(k) = ISPECIESH_(k) = kNone;
      ISTOICHP_(k) = ISTOICHR_(k) = ISTOICHH_(k) = 0;
    }
  }
  NREACTIONSFOUND = 0;
  int64 NR = 0;

  for_each_reaction([&](int64 r) {
    const int64 cls = NREACTION_R(6, 1, r);
    // NH3 gas forms from NH4+ as NH3 in a liquid does, releasing its H+: where
    // it is active without the liquid's NH3 (water dissociation off), the
    // H+ it releases still counts towards the upper bound of H+.
    if (ACTIVEREACTIONS(r) != 1 || (cls != REFERENCE2::kWaterDissoc && cls != REFERENCE2::kNH3Liquid &&
                                    cls != REFERENCE2::kOrganicAcid && cls != REFERENCE2::kNH3Gas))
      return true;
    int64 NREACTANTS = 0;
    for (int64 k = 1; k <= 4; ++k)
      if (NREACTION_R(k, 1, r) != kNone) ++NREACTANTS;
    if (NREACTANTS != 2) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - Reaction number ',I5,' appears to be an acid',/,1X,'dissociation, but has ',I2,"
                  "' reactants instead of the',/,1X,'expected 2. Stop in routine AcidDissoc.')",
                  r, NREACTANTS);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    if (LOOKFOR == 'P') {
      if (NREACTION_R(5, 1, r) != ITYPEP_(1) || NREACTION_R(5, 2, r) != ISPECIESP_(1)) return true;
      ITYPEH_(1) = NREACTION_R(1, 1, r), ISPECIESH_(1) = NREACTION_R(1, 2, r), ISTOICHH_(1) = NREACTION_R(1, 3, r);
      ITYPER_(1) = NREACTION_R(2, 1, r), ISPECIESR_(1) = NREACTION_R(2, 2, r), ISTOICHR_(1) = NREACTION_R(2, 3, r);
      ISTOICHP_(1) = NREACTION_R(5, 3, r);
      NREACTIONSFOUND = 1;
      return false;
    }
    if (LOOKFOR == 'R') {
      if (NREACTION_R(2, 1, r) != ITYPER_(1) || NREACTION_R(2, 2, r) != ISPECIESR_(1) ||
          NREACTION_R(1, 1, r) != ITYPEH_(1) || NREACTION_R(1, 2, r) != ISPECIESH_(1))
        return true;
      if (NR == nRecords) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - more than ',I2,' active acid dissociation reactions',/,1X,'of the acid (iType=',I2,"
                    "', iSpecies=',I3,') found. Stop in routine',/,1X,'AcidDissoc.')",
                    nRecords, ITYPER_(1), ISPECIESR_(1));
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
      ++NR;
      ITYPEP_(NR) = NREACTION_R(5, 1, r), ISPECIESP_(NR) = NREACTION_R(5, 2, r), ISTOICHP_(NR) = NREACTION_R(5, 3, r);
      ITYPER_(NR) = ITYPER_(1), ISPECIESR_(NR) = ISPECIESR_(1), ISTOICHR_(NR) = NREACTION_R(2, 3, r);
      ITYPEH_(NR) = ITYPEH_(1), ISPECIESH_(NR) = ISPECIESH_(1), ISTOICHH_(NR) = NREACTION_R(1, 3, r);
      NREACTIONSFOUND = NR;
    }
    return true;
  });
}

namespace {

void acid_dissoc(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64& found, char lookfor) {
  ACIDDISSOC(ACTIVEREACTIONS, ITYPEH, ISPECIESH, ISTOICHH, ITYPER, ISPECIESR, ISTOICHR, ITYPEP, ISPECIESP, ISTOICHP,
             found, lookfor);
}

// Whether the species takes part in an active reaction (as reactant or product).
bool in_active_reaction(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 t, int64 s) {
  bool found = false;
  for_each_reaction([&](int64 r) {
    if (ACTIVEREACTIONS(r) == 1)
      for (int64 k = 1; k <= 5; ++k)
        if (NREACTION_R(k, 1, r) == t && NREACTION_R(k, 2, r) == s) found = true;
    return !found;
  });
  return found;
}

void list_bounds(const fort::FRef<int64, 2>& LIST_VARIABLES) {
  fort::write(UNITS::nUnit_Dia, "(/,1X,'Output from routine Set_Bounds',/)");
  for_each_variable(LIST_VARIABLES, [&](int64 ivar, int64 t, int64 s) {
    const real lo = BOUNDS_LOW_LOCAL(t, s);
    const real hi = BOUNDS_HIGH_LOCAL(t, s);
    const char* comment = (lo == hi) ? "fixed" : (hi >= kInfiniteBound ? "unbounded" : "");
    fort::write(UNITS::nUnit_Dia, "(1X,I4,I3,I4,1X,A22,4(1X,ES12.4),1X,A)", ivar, t, s,
                REFERENCE1::NAMES_SPECIES_R(t, s).view(), MOLES_SPECIES_LOCAL(t, s), lo, hi,
                GENERAL_ROUTINES::MAX_PRODUCT(t, s, MOLES_AVAILABLE), std::string_view(comment));
  });
  for (int64 cation : {int64{1}, int64{6}}) {
    real plus = 0;
    real minus = 0;
    for (int64 j = 1; j <= LIST_VARIABLES(cation, 0); ++j)
      plus += BOUNDS_LOW_LOCAL(cation, LIST_VARIABLES(cation, j)) * CHARGES::CATCHRG(LIST_VARIABLES(cation, j));
    for (int64 j = 1; j <= LIST_VARIABLES(cation + 1, 0); ++j)
      minus +=
          BOUNDS_LOW_LOCAL(cation + 1, LIST_VARIABLES(cation + 1, j)) * CHARGES::ANCHRG(LIST_VARIABLES(cation + 1, j));
    fort::write(UNITS::nUnit_Dia,
                "(1X,'Charges at the lower bounds, types ',I1,' and ',I1,': ',ES12.4,1X,ES12.4,'  difference ',ES12.4)",
                cation, cation + 1, plus, minus, plus - minus);
  }
}

}  // namespace

void SET_BOUNDS(real T, real P, real V, std::string_view INPUT_TYPE, const fort::FRef<int64, 2>& LIST_VARIABLES,
                const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<real, 1>& BOUNDS_LOW) {
  auto& BHL = BOUNDS_HIGH_LOCAL;
  auto& BLL = BOUNDS_LOW_LOCAL;
  auto& MSL = MOLES_SPECIES_LOCAL;
  auto& AVAIL = MOLES_AVAILABLE;

  // 1. Start afresh.
  BHL.fill(-99);
  BLL.fill(0);
  AVAIL.fill(0);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) MSL(t, s) = MOLES_SPECIES(t, s);
  BOUNDS_HIGH.fill(0);
  BOUNDS_LOW.fill(0);

  // 2. Lower bounds of the types.
  OPTANDPROBLEM_ROUTINES::CALCLOWBOUNDS(LIST_VARIABLES, &LOWBOUNDS);
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) { BLL(t, s) = LOWBOUNDS(t); });

  // 3. Products of acid dissociations count as their acid and H+.
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    if (IFLAG_REACTIONS_R(t, s) <= 0) return;
    ITYPEP(1) = t;
    ISPECIESP(1) = s;
    int64 found = 0;
    acid_dissoc(ACTIVEREACTIONS, found, 'P');
    if (found != 1) return;
    const real ISTOICHC = static_cast<real>(ISTOICHP(1));
    MSL(ITYPEH(1), ISPECIESH(1)) += (static_cast<real>(ISTOICHH(1)) / ISTOICHC) * MSL(t, s);
    MSL(ITYPER(1), ISPECIESR(1)) += (static_cast<real>(ISTOICHR(1)) / ISTOICHC) * MSL(t, s);
    MSL(t, s) = 0;
  });
  // Water given as a total stands in H2O(g); with liquid water a variable too,
  // it counts as liquid water, which the vapour is formed from.
  if (is_variable(LIST_VARIABLES, 5, 1) && is_variable(LIST_VARIABLES, 3, 1)) {
    MSL(3, 1) += MSL(5, 1);
    MSL(5, 1) = 0;
  }

  // 4. Moles of each primary free to form other species.
  for_each_variable(LIST_VARIABLES, [&](int64, int64 tp, int64 sp) {
    if (IFLAG_PRIMARY_SPECIES_R(tp, sp) != 1) return;
    real SUM_RETAINED = 0;
    for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
      bool peek = false;
      real factor = 0;
      CHECK_VARIABLE(tp, sp, t, s, ACTIVEREACTIONS, peek, factor);
      if (peek) SUM_RETAINED += BLL(t, s) * factor;
    });
    AVAIL(tp, sp) = MSL(tp, sp) - SUM_RETAINED;
    if (!SPECIES_ROUTINES::ISH(tp, sp)) BHL(tp, sp) = BLL(tp, sp) + AVAIL(tp, sp);
  });

  // 5. H+ of each liquid phase, plus what the acids among the variables release.
  for (const int64 th : {int64{1}, int64{6}}) {
    if (!is_variable(LIST_VARIABLES, th, 1) || IFLAG_PRIMARY_SPECIES_R(th, 1) != 1) continue;
    ITYPEH(1) = th;
    ISPECIESH(1) = 1;
    for_each_variable(LIST_VARIABLES, [&](int64, int64 tb, int64 sb) {
      ITYPER(1) = tb;
      ISPECIESR(1) = sb;
      int64 found = 0;
      acid_dissoc(ACTIVEREACTIONS, found, 'R');
      if (found == 0) return;
      real FACTOR = -std::numeric_limits<real>::max();
      for (int64 k = 1; k <= found; ++k) {
        const real f = static_cast<real>(-ISTOICHH(k)) / static_cast<real>(ISTOICHR(k));
        if (f > FACTOR) FACTOR = f;
      }
      AVAIL(th, 1) += AVAIL(tb, sb) * FACTOR;
    });
    BHL(th, 1) = BLL(th, 1) + AVAIL(th, 1);
  }

  // 6. and 7. Products of switched-off and of active reactions.
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    const int64 r = IFLAG_REACTIONS_R(t, s);
    if (IFLAG_PRIMARY_SPECIES_R(t, s) == 0 && r > 0 && ACTIVEREACTIONS(r) == 0) BHL(t, s) = MSL(t, s);
  });
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    if (!reaction_active(ACTIVEREACTIONS, IFLAG_REACTIONS_R(t, s))) return;
    const real DUM = GENERAL_ROUTINES::MAX_PRODUCT(t, s, AVAIL);
    BHL(t, s) = (BLL(t, s) + MSL(t, s)) + DUM;
  });

  // 8. A variable in no active reaction cannot change: fix it at its upper bound.
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    if (BHL(t, s) > kInfiniteBound) return;
    if (!in_active_reaction(ACTIVEREACTIONS, t, s)) BLL(t, s) = BHL(t, s);
  });

  // 9. Solutes only in the second liquid phase: the aqueous water stays at its bound.
  if (INPUT_TYPE.size() >= 4 && INPUT_TYPE[0] >= '1' && INPUT_TYPE[0] <= '3' && INPUT_TYPE[3] == '2')
    BHL(3, 1) = BLL(3, 1);

  // 10. Water vapour over liquid water: at most 1.01 times saturation. When the
  // total pressure does not exceed that pressure no such amount exists and the
  // vapour keeps its bound.
  real PH2O = 0;
  if (is_variable(LIST_VARIABLES, 5, 1) && (is_variable(LIST_VARIABLES, 3, 1) || is_variable(LIST_VARIABLES, 8, 1)))
    PH2O = 1.01Q * CHEMMODEL_ROUTINES::PH2O_WATER(T);
  if (PH2O > 0 && P > PH2O) {
    const real MOLESH2OG = (GENERAL_ROUTINES::MOLES_AIR(T, P, V) * PH2O) / (P - PH2O);
    if (MOLESH2OG < BHL(5, 1)) BHL(5, 1) = MOLESH2OG;
  }

  // 11. Copy out in variable order.
  for_each_variable(LIST_VARIABLES, [&](int64 ivar, int64 t, int64 s) {
    BOUNDS_HIGH(ivar) = BHL(t, s);
    BOUNDS_LOW(ivar) = BLL(t, s);
  });

  if (Diagnostics) list_bounds(LIST_VARIABLES);
}

// ============================================================== start and scaling

void SET_SCALE_FACTORS(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&) {
  SCALEFACTORS_DATA::DSCALE.fill(1);
  SCALEFACTORS_DATA::VSCALE.fill(0);
}

void SET_SCALE_FACTORS_FROM_TOTALS(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 H2OGOPTION,
                                   const fort::FRef<real, 2>& MOLES_SPECIES) {
  real LARGEST = 0;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 i = 1; i <= 60; ++i) {
      if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, i) != 1) continue;
      if (SPECIES_ROUTINES::ISH(t, i) || SPECIES_ROUTINES::ISH2O(t, i)) continue;
      LARGEST = fort::max(LARGEST, GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, i, MOLES_SPECIES, "a"));
    }
  if (!(LARGEST > 0)) return;
  // The water of a fixed humidity follows its solutes. A total of water may
  // lie ten orders above them: scaled like them it would be of order 1e10,
  // and the step limit, relative to 1 + |x|, would hold no solute, so from
  // kWaterApart times the solutes up it takes its own factor. Below that it
  // stays with them: scaled apart, its steps would count in a unit up to a
  // thousand times theirs, and lines with a little water beside the acids
  // ended with the liquid gone. It never takes a larger factor than the
  // solutes, whose gradients would otherwise count for nothing beside it.
  real WATER = LARGEST;
  if (H2OGOPTION != 1) {
    const real TOTAL = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(3, 1, MOLES_SPECIES, "a");
    if (TOTAL >= kWaterApart * LARGEST) WATER = TOTAL;
  }
  for_each_variable(LIST_VARIABLES, [&](int64 ivar, int64 t, int64 s) {
    const bool water = SPECIES_ROUTINES::ISH2O(t, s) || SPECIES_ROUTINES::ISH2OG(t, s) || (t == 4 && s == 1);
    SCALEFACTORS_DATA::DSCALE(ivar) = 1 / (water ? WATER : LARGEST);
  });
}

real SCALED_TOLERANCE_FACTOR(int64 NVARIABLES) {
  real SMALLEST = 1;
  for (int64 j = 1; j <= NVARIABLES; ++j) SMALLEST = fort::min(SMALLEST, SCALEFACTORS_DATA::DSCALE(j));
  return SMALLEST;
}

real SCALED_INFINITE_BOUND(int64 NVARIABLES, real INFINITE_BOUND) {
  real LARGEST = 1;
  for (int64 j = 1; j <= NVARIABLES; ++j) LARGEST = fort::max(LARGEST, SCALEFACTORS_DATA::DSCALE(j));
  if (LARGEST == 1) return INFINITE_BOUND;
  // Ten times the largest scaled finite bound, rounded up to a power of ten
  // so that the option line carries it exactly: the optimiser takes a bound
  // of 0.99999 times the value it is given as infinite.
  const real WANTED = 10 * INFINITE_BOUND * LARGEST;
  real BOUND = INFINITE_BOUND;
  while (BOUND < WANTED) BOUND = BOUND * 10;
  return BOUND;
}

void SET_NONLINEAR_CONSTRAINTS(int64& NNONLINCONSTR) { NNONLINCONSTR = 0; }

real START_CHARGE(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& MOLES, int64 cation) {
  real SUMM = 0;
  for (int64 j = 1; j <= LIST_VARIABLES(cation, 0); ++j)
    SUMM += MOLES(cation, LIST_VARIABLES(cation, j)) * CHARGES::CATCHRG(LIST_VARIABLES(cation, j));
  for (int64 j = 1; j <= LIST_VARIABLES(cation + 1, 0); ++j)
    SUMM -= MOLES(cation + 1, LIST_VARIABLES(cation + 1, j)) * CHARGES::ANCHRG(LIST_VARIABLES(cation + 1, j));
  return SUMM;
}

namespace {

// The charge imbalance a start may carry from rounding alone. The estimates
// build it by moving amounts between species, each move rounded to 2^-112 of
// the amounts it touches, and an ion left small beside the amount it was
// taken from (NH4+ beside tens of moles of NH3, H+ beside HCl(g)) keeps the
// rounding of that amount: the imbalance is measured against the total of the
// start, every variable counted and each ion with its charge. Random batches
// over the whole input space show up to about six units of 2^-112 of that
// total; kStartRounding units leave a margin and still stop a start that is
// really unbalanced. For the 190 mol of charge of 48 mol of ammonium sulfate
// they allow 1.2e-30 mol, where the start misses by 2e-32 mol.
constexpr real kStartRounding = 32;

real rounding_allowance(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& MOLES) {
  real TOTAL = 0;
  for_each_variable(LIST_VARIABLES, [&](int64, int64 t, int64 s) {
    const real charge = (t == 1 || t == 6) ? CHARGES::CATCHRG(s) : (t == 2 || t == 7) ? CHARGES::ANCHRG(s) : real(1);
    TOTAL += fort::abs(MOLES(t, s)) * charge;
  });
  return kStartRounding * fort::EPSILON * TOTAL;
}

}  // namespace

bool START_CHARGE_REFUSED(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& MOLES, int64 cation,
                          real& SUMM, real& TOL_FEAS) {
  SUMM = 0;
  OPTANDPROBLEM_ROUTINES::OPTTOLERANCEPRECISION(LIST_VARIABLES, &TOL_FEAS);
  if (LIST_VARIABLES(cation, 0) == 0) return false;
  SUMM = START_CHARGE(LIST_VARIABLES, MOLES, cation);
  const real LIMIT = fort::max(cation == 1 ? 2 * TOL_FEAS : TOL_FEAS, rounding_allowance(LIST_VARIABLES, MOLES));
  return NUMBER_TESTS::GREATEREQ(fabsq(SUMM), LIMIT);
}

void SET_VARIABLES(std::string_view INPUT_TYPE, const fort::FRef<int64, 2>& LIST_VARIABLES,
                   const fort::FRef<int64, 1>&, const fort::FRef<real, 2>& MOLES_SPECIES_LOCAL_,
                   const fort::FRef<real, 1>& BOUNDS_LOW, const fort::FRef<real, 1>& BOUNDS_HIGH,
                   const fort::FRef<real, 1>& X) {
  auto& MSL = MOLES_SPECIES_LOCAL_;
  X.fill(0);

  // Solutes only in the second liquid phase: the aqueous water starts at its
  // lower bound and the rest of the liquid water in the second liquid phase.
  // Only a problem where both waters are variables has anything to move.
  if (INPUT_TYPE.size() >= 4 && INPUT_TYPE[3] == '2') {
    const int64 IVARAQ = variable_number(LIST_VARIABLES, 3, 1);
    const int64 IVAROTHER = variable_number(LIST_VARIABLES, 8, 1);
    if (IVARAQ > 0 && IVAROTHER > 0) {
      const real TOTLIQWATER = MSL(3, 1) + MSL(8, 1);
      const real SUM_RETAINED = BOUNDS_LOW(IVARAQ) + BOUNDS_LOW(IVAROTHER);
      const real AVAILABLE = TOTLIQWATER - SUM_RETAINED;
      MSL(3, 1) = BOUNDS_LOW(IVARAQ);
      MSL(8, 1) = BOUNDS_LOW(IVAROTHER) + AVAILABLE;
      if (NUMBER_TESTS::GREATER(MSL(8, 1), BOUNDS_HIGH(IVAROTHER))) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - moles of liquid water in the second liquid phase',/,1X,'(',E40.32,"
                    "') exceeds its upper bound (',E40.32,'). Stop',/,1X,'in routine Set_Variables.')",
                    MSL(8, 1), BOUNDS_HIGH(IVAROTHER));
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
    }
  }

  if (Diagnostics) fort::write(UNITS::nUnit_Dia, "(/,1X,'Output from routine Set_Variables',/)");
  for_each_variable(LIST_VARIABLES, [&](int64 ivar, int64 t, int64 s) {
    const real AMOUNT = MSL(t, s);
    if (Diagnostics)
      fort::write(UNITS::nUnit_Dia, "(1X,I1,I4,1X,A22,3(1X,ES12.4))", t, s,
                  REFERENCE1::NAMES_SPECIES_R(t, s).view(), AMOUNT, BOUNDS_LOW(ivar), BOUNDS_HIGH(ivar));
    if (NUMBER_TESTS::GREATER(AMOUNT, BOUNDS_HIGH(ivar))) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - moles of species (',I1,',',I4,') (',E43.35,') is',/,1X,"
                  "'greater than its upper bound (',E43.35,'). Stop in routine',/,1X,'Set_Variables.')",
                  t, s, AMOUNT, BOUNDS_HIGH(ivar));
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    if (NUMBER_TESTS::LESS(AMOUNT, BOUNDS_LOW(ivar))) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - moles of species (',I1,',',I4,') (',E43.35,') is',/,1X,"
                  "'less than its lower bound (',E43.35,'). Stop in routine',/,1X,'Set_Variables.')",
                  t, s, AMOUNT, BOUNDS_LOW(ivar));
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
  });

  real SUMM = 0, TOL_FEAS = 0;
  if (START_CHARGE_REFUSED(LIST_VARIABLES, MSL, 1, SUMM, TOL_FEAS)) {
    // The tolerance shown is the feasibility tolerance; the test allows twice
    // it, or the rounding of a start of many moles where that is larger.
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the charge balance error of ions in the aqueous',/,1X,'phase (',ES11.4,"
                "') exceeds the allowed tolerance (',ES11.4,').',/,1X,'Stop in routine Set_Variables.')",
                SUMM, TOL_FEAS);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (START_CHARGE_REFUSED(LIST_VARIABLES, MSL, 6, SUMM, TOL_FEAS)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the charge balance error of ions in the second',/,1X,'liquid phase (',ES11.4,"
                "') exceeds the allowed tolerance of',/,1X,'(',ES11.4,'). Stop in routine Set_Variables.')",
                SUMM, TOL_FEAS);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  for_each_variable(LIST_VARIABLES, [&](int64 ivar, int64 t, int64 s) { X(ivar) = MSL(t, s); });
}

void APPLY_SCALE_FACTORS(int64 NVARIABLES, const fort::FRef<int64, 2>& LIST_VARIABLES,
                         const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 1>& BOUNDS_HIGH,
                         const fort::FRef<real, 1>& BOUNDS_LOW, real INFINITE_BOUND, int64 NLINCONSTR,
                         const fort::FRef<real, 2>& LIN_CONSTR_ARRAY, const fort::FRef<real, 1>& X) {
  const auto& DSCALE = SCALEFACTORS_DATA::DSCALE;
  const auto& VSCALE = SCALEFACTORS_DATA::VSCALE;
  // A bound absent in moles stays absent for the optimiser, whose threshold
  // is the scaled one; a finite bound stays below it. The rows stay in moles,
  // times the tolerance factor, so that with the feasibility tolerance
  // multiplied by that factor no bound or row is held more loosely in moles
  // than without scaling. Rows left in moles would be held more tightly, below
  // the rounding of totals of several moles: no start would be feasible.
  const real INFINITE = SCALED_INFINITE_BOUND(NVARIABLES, INFINITE_BOUND);
  const real STRETCH = INFINITE / INFINITE_BOUND;
  const real ROWS = SCALED_TOLERANCE_FACTOR(NVARIABLES);
  auto absent = [&](real b) { return fort::abs(b) >= INFINITE_BOUND; };
  for (int64 j = 1; j <= NVARIABLES; ++j) X(j) = X(j) * DSCALE(j) + VSCALE(j);
  for (int64 j = 1; j <= NVARIABLES; ++j) {
    BOUNDS_HIGH(j) = absent(BOUNDS_HIGH(j)) ? BOUNDS_HIGH(j) * STRETCH : BOUNDS_HIGH(j) * DSCALE(j) + VSCALE(j);
    BOUNDS_LOW(j) = absent(BOUNDS_LOW(j)) ? BOUNDS_LOW(j) * STRETCH : BOUNDS_LOW(j) * DSCALE(j) + VSCALE(j);
  }
  for (int64 r = 1; r <= NLINCONSTR; ++r) {
    real SUMM = 0;
    for (int64 j = 1; j <= NVARIABLES; ++j) {
      LIN_CONSTR_ARRAY(r, j) = LIN_CONSTR_ARRAY(r, j) / DSCALE(j);
      SUMM += LIN_CONSTR_ARRAY(r, j) * VSCALE(j);
      LIN_CONSTR_ARRAY(r, j) = LIN_CONSTR_ARRAY(r, j) * ROWS;
    }
    for (real* b : {&BOUNDS_HIGH(NVARIABLES + r), &BOUNDS_LOW(NVARIABLES + r)})
      *b = absent(*b) ? *b * STRETCH : (*b + SUMM) * ROWS;
  }

  // At a fixed relative humidity the liquid water takes what it needs: no
  // upper bound on it, nor on the rows that hold it.
  if (OPTIONS_SPECIES(5, 1) != 1) return;
  const real raised = 10 * INFINITE;
  for_each_variable(LIST_VARIABLES, [&](int64 j, int64 t, int64 s) {
    if (!SPECIES_ROUTINES::ISH2O(t, s)) return;
    if (!NUMBER_TESTS::EQUAL(BOUNDS_LOW(j), BOUNDS_HIGH(j)) && BOUNDS_HIGH(j) < INFINITE) BOUNDS_HIGH(j) = raised;
  });
  for (int64 r = 1; r <= NLINCONSTR; ++r)
    for_each_variable(LIST_VARIABLES, [&](int64 j, int64 t, int64 s) {
      if (SPECIES_ROUTINES::ISH2O(t, s) && LIN_CONSTR_ARRAY(r, j) != 0 && BOUNDS_HIGH(NVARIABLES + r) < INFINITE)
        BOUNDS_HIGH(NVARIABLES + r) = raised;
    });
}

void ADD_MOLALITY_LIMIT(int64 NVARIABLES, const fort::FRef<int64, 2>& LIST_VARIABLES, real MOLALITY,
                        real INFINITE_BOUND, int64& NLINCONSTR, const fort::FRef<real, 2>& LIN_CONSTR_ARRAY,
                        const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<real, 1>& BOUNDS_LOW) {
  constexpr real kWaterPerKg = 55.508681Q;
  const int64 WATER = variable_number(LIST_VARIABLES, 3, 1);
  bool solutes = false;
  for_each_variable(LIST_VARIABLES,
                    [&](int64, int64 t, int64 s) { solutes = solutes || (t <= 3 && !(t == 3 && s == 1)); });
  if (WATER == 0 || !solutes) return;
  const auto& DSCALE = SCALEFACTORS_DATA::DSCALE;
  const auto& VSCALE = SCALEFACTORS_DATA::VSCALE;
  const real ROWS = SCALED_TOLERANCE_FACTOR(NVARIABLES);
  const int64 r = ++NLINCONSTR;
  real SUMM = 0;
  for_each_variable(LIST_VARIABLES, [&](int64 j, int64 t, int64) {
    const real a = j == WATER ? -MOLALITY / kWaterPerKg : (t <= 3 ? real(1) : real(0));
    LIN_CONSTR_ARRAY(r, j) = a / DSCALE(j) * ROWS;
    SUMM += a / DSCALE(j) * VSCALE(j);
  });
  BOUNDS_HIGH(NVARIABLES + r) = SUMM * ROWS;
  BOUNDS_LOW(NVARIABLES + r) = -SCALED_INFINITE_BOUND(NVARIABLES, INFINITE_BOUND);
}

}  // namespace SETUP_ROUTINES
