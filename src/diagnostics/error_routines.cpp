#include "diagnostics/error_routines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "diagnostics/diagnostics_shared.h"
#include "dod/dod_routines.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "thermo/chemmodel_related.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"
#include "thermo/workandbounds_data.h"
#include "input/general_routines_primary.h"
#include "thermo/general_routines_species.h"

namespace ERROR_ROUTINES {

using fort::FRef;
using GENERAL_ROUTINES::SUM_MOLES;
using REFERENCE2::NREACTION_R;
using diagnostics_shared::name_to_blank;
using diagnostics_shared::R;
using diagnostics_shared::reaction_active;
using diagnostics_shared::species_name;
using diagnostics_shared::write_names;

namespace {

constexpr real kBoundFactor = 5.0Q;      // an amount this close to its lower bound is suspect
constexpr real kFixedWidth = 1.0e-6Q;    // bounds closer than this (relative) fix a species
constexpr real kSupersaturation = 1.001Q;
constexpr real kWaterPerKg = 55.508681Q;             // moles of water in 1 kg
constexpr real kWaterPerKgSquared = 3081.213666359761Q;

// The name before its first blank.
std::string_view name_before_blank(int64 t, int64 s) {
  const std::string_view n = species_name(t, s);
  return n.substr(0, n.find(' '));
}

// "Iw", or "I3" for a value of 100 or more (reaction numbers of organic
// compounds): the number is written, never asterisks.
std::string_view reaction_field(int64 r) { return r >= 100 ? "I3" : "I2"; }

// The first species type of liquid phase PHASE, "l" 1 and "o" 6; another code
// ends the run naming ROUTINE.
int64 first_type(std::string_view PHASE, std::string_view ROUTINE) {
  const std::string_view p = fort::trim(PHASE);
  if (p == "l") return 1;
  if (p == "o") return 6;
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - the value of character argument Phase (',A,') is',/,1X,"
              "'not recognised. Stop in routine ',A,'.')",
              p, ROUTINE);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// |(H - L) / ((H + L) / 2)| below 1e-6: the bounds fix the species. Both
// bounds zero give NaN, which fixes nothing.
bool fixed_by_bounds(int64 t, int64 s) {
  const real L = WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(t, s);
  const real H = WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES(t, s);
  return fort::abs((H - L) / ((H + L) / 2)) < kFixedWidth;
}

bool below_bound(const FRef<real, 2>& M, int64 t, int64 s) {
  return M(t, s) < kBoundFactor * WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(t, s);
}

// Whether the gases over a solid fail its constant: Q, the product of their
// partial pressures each to the power of its coefficient, off K, the
// constant of the decomposition, by more than the tolerance relative to K.
bool off_constant(real Q, real K) { return fort::abs((Q - K) / K) > kTolerance; }

// Water activity of a liquid phase: x_w f_w.
real water_activity(const FRef<real, 2>& M, const FRef<real, 2>& G, int64 tw, real total) {
  return M(tw, 1) * G(tw, 1) / total;
}

}  // namespace

void reset_state() {
  IGAS1ERR.fill(0);
  IGAS2ERR.fill(0);
  IGASERR.fill(0);
  IGASERR_LIQ.fill(0);
  for (auto& l : ISOLIDERR) l.fill(0);
  LISTSPECIES.fill(0);
  LISTACTIVITIES.fill(0);
  for (auto& r : NEUTRALSEQL) r = {false, false};
  IDREACTION.fill(0);
  for (auto& t : TEXTARRAY) t = BoundsList{};
  IDGAS.fill(0);
  IDGAS_PUT.fill(0);
  for (auto& p : IDPRODUCT) p = {0, 0};
  RESULT_RANGE = RangeVerdict{};
}

// ====================================================================== pressures over solids

void ERROR_PRESSPRODUCT(real, real T, real P, real V, const FRef<int64, 2>&, const FRef<real, 2>& MOLES_SPECIES,
                        bool& ErrTraceGas, bool PRINT) {
  using REFERENCE2::NSOLID_TO_GAS;
  int64 ICOUNT = 0;
  for (int64 i = 1; i <= REFERENCE2::nSolidToGasMax; ++i) {
    const int64 ISOLID = NSOLID_TO_GAS(1, 1, i);
    if (ISOLID == -99) break;
    const int64 IGAS1 = NSOLID_TO_GAS(2, 1, i), IGAS2 = NSOLID_TO_GAS(3, 1, i);
    if (IGAS1 == -99 || IGAS2 == -99) continue;
    if (!(MOLES_SPECIES(4, ISOLID) > 0)) continue;
    if (!(MOLES_SPECIES(5, IGAS1) > 0 && MOLES_SPECIES(5, IGAS2) > 0)) continue;
    const int64 ISTOICHG1 = NSOLID_TO_GAS(2, 2, i), ISTOICHG2 = NSOLID_TO_GAS(3, 2, i);
    const real PRESSURE_PRODUCT =
        EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, ISOLID, NSOLID_TO_GAS(1, 2, i), IGAS1, ISTOICHG1, IGAS2, ISTOICHG2);
    const real PGAS1 = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, IGAS1);
    const real PGAS2 = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, IGAS2);
    const real CALC_PRODUCT = fort::ipow(PGAS1, ISTOICHG1) * fort::ipow(PGAS2, ISTOICHG2);
    if (off_constant(CALC_PRODUCT, PRESSURE_PRODUCT)) {
      IGAS1ERR[ICOUNT] = IGAS1;
      IGAS2ERR[ICOUNT] = IGAS2;
      ++ICOUNT;
    }
  }
  if (ICOUNT == 0) return;
  ErrTraceGas = true;
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  fort::write(u,
              "(/,1X,' Warning: the partial pressure product of one or more',/,1X,"
              "' pairs of gases differ from the equilibrium value(s)',/,1X,"
              "' over the solid(s) present by more than the internally',/,1X,"
              "' specified tolerance (',F6.4,'). This result may not be',/,1X,"
              "' valid. Each pair of gases is listed below:')",
              kTolerance);
  for (int64 n = 0; n < ICOUNT; ++n) {
    // A pair both of whose gases occurred in earlier failed pairs is not repeated.
    bool L1 = false, L2 = false;
    for (int64 m = 0; m < n; ++m) {
      L1 = L1 || IGAS1ERR[n] == IGAS1ERR[m] || IGAS1ERR[n] == IGAS2ERR[m];
      L2 = L2 || IGAS2ERR[n] == IGAS1ERR[m] || IGAS2ERR[n] == IGAS2ERR[m];
    }
    if (L1 && L2) continue;
    fort::write(u, "(3X,A,3X,A)", name_to_blank(5, IGAS1ERR[n]), name_to_blank(5, IGAS2ERR[n]));
  }
}

void ERROR_PRESSSINGLE(real, real T, real P, real V, const FRef<int64, 2>&, const FRef<real, 2>& MOLES_SPECIES,
                       bool& ErrTraceGas, bool PRINT) {
  using REFERENCE2::NSOLID_TO_GAS;
  int64 ICOUNT = 0;
  for (int64 i = 1; i <= REFERENCE2::nSolidToGasMax; ++i) {
    const int64 ISOLID = NSOLID_TO_GAS(1, 1, i);
    if (ISOLID == -99) break;
    if (NSOLID_TO_GAS(3, 1, i) != -99) continue;
    const int64 IGAS = NSOLID_TO_GAS(2, 1, i), ISTOICHG = NSOLID_TO_GAS(2, 2, i);
    if (!(MOLES_SPECIES(4, ISOLID) > 0 && MOLES_SPECIES(5, IGAS) > 0)) continue;
    const real EQUIL_PGAS =
        EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, ISOLID, NSOLID_TO_GAS(1, 2, i), IGAS, ISTOICHG, -99, 0);
    const real ACTUAL_PGAS = fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, IGAS), ISTOICHG);
    if (off_constant(ACTUAL_PGAS, EQUIL_PGAS)) IGASERR[ICOUNT++] = IGAS;
  }
  if (ICOUNT == 0) return;
  ErrTraceGas = true;
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  fort::write(u,
              "(/,1X,' Warning: the partial pressures of one or more gases',/,1X,"
              "' differ from the equilibrium value(s) over the solid(s)',/,1X,"
              "' present by more than the internally specified tolerance',/,1X,"
              "' (',F6.4,'). This result may not be correct. Each gas',/,1X,' is listed below:')",
              kTolerance);
  write_names(u, 5, IGASERR.data(), ICOUNT);
}

bool TRACE_UNRESOLVED(real AMOUNT, real EQUILIBRIUM, real FLOOR, real SPACING) {
  return fort::abs(AMOUNT - fort::max(EQUILIBRIUM, FLOOR)) <= SPACING;
}

int64 TRACES_OVER_SOLIDS(real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                         const FRef<real, 2>& MOLES_SPECIES, real SPACING, std::vector<TraceMove>& MOVES) {
  using REFERENCE2::NSOLID_TO_GAS;
  MOVES.clear();
  if (SUM_MOLES(MOLES_SPECIES, "l") > 0 || SUM_MOLES(MOLES_SPECIES, "o") > 0) return 0;
  // The amounts with the traces of the rows before moved.
  fort::FArray<real, 2> MOVED("amounts with the traces moved", 9, 60);
  MOVED.assign(MOLES_SPECIES);
  auto pressure = [&](int64 g) { return EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOVED, g); };
  int64 otherwise = 0;
  for (int64 k = 1; k <= REFERENCE2::nSolidToGasMax; ++k) {
    const int64 s = NSOLID_TO_GAS(1, 1, k);
    if (s == -99) break;
    const int64 g[2] = {NSOLID_TO_GAS(2, 1, k), NSOLID_TO_GAS(3, 1, k)};
    const int64 nu[2] = {NSOLID_TO_GAS(2, 2, k), NSOLID_TO_GAS(3, 2, k)};
    const int64 nGas = g[1] == -99 ? 1 : 2;
    // The rows that the tests hold: the solid and every gas of the row present.
    if (!(MOLES_SPECIES(4, s) > 0) || !(MOVED(5, g[0]) > 0) || (nGas == 2 && !(MOVED(5, g[1]) > 0))) continue;
    const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, s, NSOLID_TO_GAS(1, 2, k), g[0], nu[0], g[1], nu[1]);
    real Q = fort::ipow(pressure(g[0]), nu[0]);
    if (nGas == 2) Q = Q * fort::ipow(pressure(g[1]), nu[1]);
    if (!off_constant(Q, K)) continue;
    // The gas of the row that is such a trace, where it is the one alone.
    int64 found = 0;
    TraceMove move;
    for (int64 j = 0; j < nGas; ++j) {
      if (OPTIONS_SPECIES(5, g[j]) != 2) continue;
      const real EQUILIBRIUM = MOVED(5, g[j]) * fort::pow(K / Q, 1 / static_cast<real>(nu[j]));
      const real FLOOR = WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, g[j]);
      if (!TRACE_UNRESOLVED(MOVED(5, g[j]), EQUILIBRIUM, FLOOR, SPACING)) continue;
      ++found;
      move = TraceMove{k, g[j], EQUILIBRIUM};
    }
    if (found != 1) {
      ++otherwise;
      continue;
    }
    MOVED(5, move.gas) = move.amount;
    MOVES.push_back(move);
  }
  return otherwise;
}

void WARNING_SOLIDS(const FRef<real, 2>& MOLES_SPECIES, bool& FLAG) {
  constexpr real kFraction = 0.001Q;
  for (const int64 t : {int64{4}, int64{9}})
    for (int64 s = 1; s <= SPECIES::nSolids; ++s)
      if (MOLES_SPECIES(t, s) > 0 && GENERAL_ROUTINES::FRACTION_PRIMARY(t, s, MOLES_SPECIES) <= kFraction)
        FLAG = true;
}

// ====================================================================== water and gases over the liquid

void ERROR_RH(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
              const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrRH, bool PRINT) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  const bool AQUEOUSWATER = M(3, 1) > 0;
  const bool OTHERWATER = M(8, 1) > 0;
  const real SUMAQ = SUM_MOLES(M, "l");
  const real SUMOTHER = SUM_MOLES(M, "o");
  const int64 option = OPTIONS_SPECIES(5, 1);
  int64 IWARNING = 0;
  real TEST = 0;
  real SHOWN = 0;  // the value the warning prints
  bool ERRRHLOCAL = false;

  if (option == 1) {
    real DUM1 = 0, DUM2 = 0;
    if (AQUEOUSWATER || OTHERWATER) {
      if (AQUEOUSWATER) DUM1 = fort::abs((RH - water_activity(M, ACTCOEFFS_SPECIES, 3, SUMAQ)) / RH);
      if (OTHERWATER) DUM2 = fort::abs((RH - water_activity(M, ACTCOEFFS_SPECIES, 8, SUMOTHER)) / RH);
      IWARNING = 10;
      TEST = fort::max(DUM1, DUM2);
    } else if (M(4, 1) > 0) {
      IWARNING = 20;
      const real RHCALC = CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T);
      TEST = fort::abs((RH - RHCALC) / RH);
    }
    ERRRHLOCAL = TEST > kTolerance;
    SHOWN = TEST;
  } else if (option == 2 && M(5, 1) > 0 && (AQUEOUSWATER || OTHERWATER)) {
    IWARNING = 30;
    const real PH2O = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, 1);
    const real pw = CHEMMODEL_ROUTINES::PH2O_WATER(T);
    real DUM1 = 0, DUM2 = 0;
    if (AQUEOUSWATER) DUM1 = fort::abs((PH2O - pw * water_activity(M, ACTCOEFFS_SPECIES, 3, SUMAQ)) / PH2O);
    if (OTHERWATER) DUM2 = fort::abs((PH2O - pw * water_activity(M, ACTCOEFFS_SPECIES, 8, SUMOTHER)) / PH2O);
    TEST = fort::max(DUM1, DUM2);
    ERRRHLOCAL = TEST > kTolerance;
    SHOWN = TEST;
  } else if (option == 2 && M(5, 1) > 0 && M(3, 1) == 0) {
    const real PH2O = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, M, 1);
    if (M(4, 1) > 0) {
      IWARNING = 40;
      TEST = (PH2O - CHEMMODEL_ROUTINES::PH2O_ICE(T)) / PH2O;  // kept with its sign for the warning
      ERRRHLOCAL = fort::abs(TEST) > kTolerance;
      SHOWN = TEST;
    } else if (OPTIONS_SPECIES(4, 1) == 2 && M(4, 1) == 0) {
      IWARNING = 50;
      SHOWN = CHEMMODEL_ROUTINES::PH2O_ICE(T);
      ERRRHLOCAL = PH2O / SHOWN > kSupersaturation;
    } else if (OPTIONS_SPECIES(4, 1) != 2 && OPTIONS_SPECIES(3, 1) == 2) {
      IWARNING = 60;
      SHOWN = CHEMMODEL_ROUTINES::PH2O_WATER(T);
      ERRRHLOCAL = PH2O / SHOWN > kSupersaturation;
    }
  } else if ((option == 3 || option == 4) && (AQUEOUSWATER || OTHERWATER)) {
    constexpr real kExcess = 1.0e-6Q;
    IWARNING = 70;
    real AWCALC_AQ = -99, AWCALC_LI = -99;
    if (AQUEOUSWATER) AWCALC_AQ = water_activity(M, ACTCOEFFS_SPECIES, 3, SUMAQ);
    if (OTHERWATER) AWCALC_LI = water_activity(M, ACTCOEFFS_SPECIES, 8, SUMOTHER);
    SHOWN = fort::max(AWCALC_AQ, AWCALC_LI);
    TEST = SHOWN - 1;
    ERRRHLOCAL = TEST > kExcess;
  }
  if (!ERRRHLOCAL) return;
  ErrRH = true;
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  switch (IWARNING) {
    case 10:
      fort::write(u,
                  "(1X,'(Warning: fractional difference between input RH and water',/,1X,"
                  "' activity of the aqueous phase and/or other liquid phase',/,1X,"
                  "' (',E11.4,') exceeds tolerance (',F7.5,'). Result may not',/,1X,' be valid.)')",
                  SHOWN, kTolerance);
      break;
    case 20:
      fort::write(u,
                  "(1X,'(Warning: fractional difference between input RH and an',/,1X,"
                  "' equivalent value calculated from the equilibrium pH2O over',/,1X,"
                  "' ice (',E11.4,') exceeds tolerance (',F7.5,').',/,1X,' Result may not be valid.)')",
                  SHOWN, kTolerance);
      break;
    case 30:
      fort::write(u,
                  "(1X,'(Warning: fractional difference between the RH calculated',/,1X,"
                  "' from the water partial pressure, and water activity of the',/,1X,"
                  "' aqueous phase and/or other liquid phase (',E11.4,') ',/,1X,"
                  "' exceeds tolerance (',F7.5,'). Result may not be valid.)')",
                  SHOWN, kTolerance);
      break;
    case 40:
      fort::write(u,
                  "(1X,'(Warning: fractional difference between the water partial',/,1X,"
                  "' pressure, and the equilibrium partial pressure over ice',/,1X,"
                  "' (',E11.4,') exceeds tolerance (',F7.5,'). This result may',/,1X,' not be valid.)')",
                  SHOWN, kTolerance);
      break;
    case 50:
      fort::write(u,
                  "(1X,'(Warning: the partial pressure of gas phase H2O exceeds',/,1X,"
                  "' that over ice (',E11.4,'). This result may not be valid.)')",
                  SHOWN);
      break;
    case 60:
      fort::write(u,
                  "(1X,'(Warning: the partial pressure of gas phase H2O exceeds',/,1X,"
                  "' that over pure water (',E11.4,'). This result may not be',/,1X,' valid.)')",
                  SHOWN);
      break;
    default:  // 70
      fort::write(u,
                  "(1X,'(Warning: the water activity (',F7.4,') of one or both',/,1X,"
                  "'liquid phases is greater than unity. This result is incorrect.)')",
                  SHOWN);
      break;
  }
}

namespace {

// Gas I against its pressure over the liquid phases: the fractional
// difference, with both pressures; -1 for a gas that is no variable or whose
// forming reaction cannot act.
real gas_over_liquid(int64 I, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                     const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                     const FRef<real, 2>& ACTCOEFFS_SPECIES, real& CALC_PGAS, real& ACTUAL_PGAS) {
  if (OPTIONS_SPECIES(5, I) != 2) return -1;
  CALC_PGAS = EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, 5, I);
  if (CALC_PGAS == 0) return -1;
  ACTUAL_PGAS = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, I);
  return fort::abs((ACTUAL_PGAS - CALC_PGAS) / ACTUAL_PGAS);
}

}  // namespace

void ERROR_GASLIQ(real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                  const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                  const FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrRH, bool& ErrTraceGas, bool PRINT) {
  const bool AQUEOUSPHASE = SUM_MOLES(MOLES_SPECIES, "l") > 0;
  const bool OTHERLIQUIDPHASE = SUM_MOLES(MOLES_SPECIES, "o") > 0;
  if (!AQUEOUSPHASE && !OTHERLIQUIDPHASE) return;
  int64 ICOUNT = 0;
  bool ERRRHLOCAL = false, ERRTRACEGASLOCAL = false;
  for (int64 i = 1; i <= SPECIES::nGases; ++i) {
    real CALC_PGAS = 0, ACTUAL_PGAS = 0;
    const real TEST =
        gas_over_liquid(i, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, CALC_PGAS,
                        ACTUAL_PGAS);
    if (TEST > kTolerance) {
      if (i == 1)
        ERRRHLOCAL = true;
      else
        ERRTRACEGASLOCAL = true;
      IGASERR_LIQ[ICOUNT++] = i;
    }
  }
  if (PRINT && (ERRRHLOCAL || ERRTRACEGASLOCAL)) {
    const int64 u = UNITS::nUnit_Rs1;
    fort::write(u,
                "(/,1X,' Warning: the fractional difference between the partial',/,1X,"
                "' pressure of one or more gases and the equilibrium values',/,1X,"
                "' calculated from liquid phase activities exceed tolerances',/,2X,"
                "F6.4,' (water), and ',F6.4,' (trace gases). This result may',/,1X,"
                "' not be valid. The gases are listed below:')",
                kTolerance, kTolerance);
    write_names(u, 5, IGASERR_LIQ.data(), ICOUNT);
  }
  if (ERRRHLOCAL) ErrRH = true;
  if (ERRTRACEGASLOCAL) ErrTraceGas = true;
}

bool TRACE_GASES_HELD_AT_BOUNDS(real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                                const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                                const FRef<real, 2>& ACTCOEFFS_SPECIES) {
  if (!(SUM_MOLES(MOLES_SPECIES, "l") > 0) && !(SUM_MOLES(MOLES_SPECIES, "o") > 0)) return false;
  bool failed = false;
  for (int64 i = 2; i <= SPECIES::nGases; ++i) {
    real CALC_PGAS = 0, ACTUAL_PGAS = 0;
    const real TEST =
        gas_over_liquid(i, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, CALC_PGAS,
                        ACTUAL_PGAS);
    if (!(TEST > kTolerance)) continue;
    if (!(CALC_PGAS < ACTUAL_PGAS && GAS_NEAR_LOWER_BOUND(OPTIONS_SPECIES, MOLES_SPECIES, i))) return false;
    failed = true;
  }
  return failed;
}

// ====================================================================== reactions and saturation

void ERROR_LIQREAC(real T, const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                   const FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG, std::string_view PHASE, bool PRINT,
                   std::optional<bool> CONSTRAINTS) {
  const int64 f = first_type(PHASE, "Error_LiqReac");
  const real SUMM = SUM_MOLES(MOLES_SPECIES, PHASE);
  if (SUMM == 0) return;
  int64 IWARNING = 0;
  for (int64 t = f; t <= f + 2; ++t) {
    const int64 cap = SPECIES::MaxOfLiquidType(t);
    for (int64 s = 1; s <= cap; ++s) {
      const int64 r = REFERENCE2::IFLAG_REACTIONS_R(t, s);
      if (r == 0 || ACTIVEREACTIONS(r) != 1 || MOLES_SPECIES(t, s) == 0) continue;
      const real CALC_ACTIVITY =
          EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, t, s);
      const real ACTUAL_ACTIVITY =
          fort::ipow(ACTCOEFFS_SPECIES(t, s) * MOLES_SPECIES(t, s) / SUMM, NREACTION_R(5, 3, r));
      const real TEST = (ACTUAL_ACTIVITY - CALC_ACTIVITY) / ACTUAL_ACTIVITY;
      if (!(fort::abs(TEST) > kTolerance)) continue;
      FLAG = true;
      if (!PRINT) continue;
      // The reactants, every name followed by a comma and a blank.
      std::string list;
      for (int64 j = 1; j <= 4; ++j) {
        if (NREACTION_R(j, 1, r) == REFERENCE2::nUnused) continue;
        list += name_before_blank(NREACTION_R(j, 1, r), NREACTION_R(j, 2, r));
        list += ", ";
      }
      const int64 u = UNITS::nUnit_Rs1;
      if (++IWARNING == 1 && CONSTRAINTS.value_or(false))
        fort::write(u,
                    "(/,1X,' Note: constraints applied to dissociation and equilibrium',/,1X,"
                    "' between liquid phases may mean that equilibration of some',/,1X,"
                    "' species (see warning(s) below) are not possible.')");
      fort::write(u,
                  "(/,1X,' Warning: the fractional difference between the activity',/,1X,"
                  "' of ',A,' in solution, and the equilibrium value calculated',/,1X,"
                  "' from the activities of ',A,' exceeds the set tolerance',/,1X,"
                  "' of ',F7.5,'. (Actual activity = ',E11.4,', equilibrium ',/,1X,"
                  "' activity = ',E11.4,'.) This model result may therefore not',/,1X,' be valid.')",
                  name_before_blank(t, s), list, kTolerance, ACTUAL_ACTIVITY, CALC_ACTIVITY);
    }
  }
}

void ERROR_SAT(real T, const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
               const FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG, bool PRINT) {
  for (auto& l : ISOLIDERR) l.fill(0);
  int64 ICOUNT[2] = {0, 0};
  if (SUM_MOLES(MOLES_SPECIES, "l") == 0 && SUM_MOLES(MOLES_SPECIES, "o") == 0) return;
  for (int64 kind = 1; kind <= 2; ++kind) {
    const int64 t = kind == 1 ? 4 : 9;
    for (int64 i = 1; i <= SPECIES::nSolids; ++i) {
      if (!(MOLES_SPECIES(t, i) > 0)) continue;
      const real RATIO =
          EQUILIBRIA_ROUTINES::SAT_RATIO(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, i, kind);
      if (RATIO == 0) continue;
      if (fort::abs(1 - RATIO) > kTolerance) ISOLIDERR[kind - 1][ICOUNT[kind - 1]++] = i;
    }
  }
  if (ICOUNT[0] + ICOUNT[1] == 0) return;
  FLAG = true;
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  if (ICOUNT[0] > 0) {
    fort::write(u,
                "(/,1X,' Warning: the saturation ratios of one or more of the',/,1X,"
                "' pure solids present differs from unity by more than the',/,1X,"
                "' internally specified tolerance (',F5.3,'). This result',/,1X,"
                "' may not be valid. The solids are listed below:')",
                kTolerance);
    write_names(u, 4, ISOLIDERR[0].data(), ICOUNT[0]);
  }
  if (ICOUNT[1] > 0) {
    fort::write(u,
                "(/,1X,' Warning: the saturation ratios of one or more of the',/,1X,"
                "' components of the mixed solid differ from unity by greater',/,1X,"
                "' than the internally specified tolerance (',F5.3,').',/,1X,"
                "' This result may not be valid. The components are listed below:')",
                kTolerance);
    write_names(u, 9, ISOLIDERR[1].data(), ICOUNT[1]);
  }
}

// ====================================================================== liquid activity

void ERROR_LIQACTIVITY(const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES, int64 IPHASE,
                       bool& FLAG, bool PRINT) {
  if (IPHASE != 1 && IPHASE != 2) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the value of argument iPhase (',I2,') is',/,1X,"
                "'not recognised. Stop in routine Error_LiqActivity.')",
                IPHASE);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const int64 NORGANICS = SPECIES::nNeutrals - 2;
  if (NORGANICS == 0) return;
  const int64 first = IPHASE == 1 ? 1 : 6;
  const int64 n = first + 2;
  real SUMALL = 0;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = first; t <= n; ++t) SUMALL += MOLES_SPECIES(t, s);
  if (SUMALL == 0) return;

  int64 ICOUNT = 0;
  const real AWATER = MOLES_SPECIES(n, 1) / SUMALL * ACTCOEFFS_SPECIES(n, 1);
  if (AWATER > 1) {
    LISTSPECIES[0] = 1;
    LISTACTIVITIES[0] = AWATER;
    ICOUNT = 1;
  }
  // Organic solutes: coefficients relative to infinite dilution, converted to
  // the pure-liquid reference.
  const real EPS = 1000 * 0x1p-112Q;
  for (int64 I = 3; I <= SPECIES::nNeutrals; ++I) {
    const real XSPECIES = MOLES_SPECIES(n, I) / SUMALL;
    if (!(XSPECIES > 0)) continue;
    const real ASPECIES = XSPECIES * INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(IPHASE, I) * ACTCOEFFS_SPECIES(n, I);
    if (NUMBER_TESTS::GREATER(ASPECIES, 1, EPS)) {
      LISTSPECIES[ICOUNT] = I;
      LISTACTIVITIES[ICOUNT] = ASPECIES;
      ++ICOUNT;
    }
  }
  if (ICOUNT == 0) return;
  FLAG = true;
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  if (IPHASE == 1)
    fort::write(u,
                "(/,1X,'Error - ',I2,' components in the aqueous phase have',/,1X,"
                "'activities greater than unity when they are calculated',/,1X,"
                "'relative to a reference state of the pure liquid. The',/,1X,"
                "'components and their activities are listed below:',/,/,1X,' Name        Activity')",
                ICOUNT);
  else
    fort::write(u,
                "(/,1X,'Error - ',I2,' components in the hydrophobic phase have',/,1X,"
                "'activities greater than unity when they are calculated',/,1X,"
                "'relative to a reference state of the pure liquid. The',/,1X,"
                "'components and their activities are listed below:',/,1X,' Name        Activity')",
                ICOUNT);
  for (int64 k = 0; k < ICOUNT; ++k)
    fort::write(u, "(1X,A,T13,E45.35)", fort::trim(species_name(n, LISTSPECIES[k])), LISTACTIVITIES[k]);
  fort::write(u,
              "(/,1X,'The most likely cause is that a compound has been restricted',/,1X,"
              "'to a liquid phase in which it is not soluble - for example',/,1X,"
              "'an alkane or other non-polar compound in the aqueous phase.',/,1X,"
              "'Such compounds are very insoluble in water and should',/,1X,"
              "'separate from it to form another phase. This can be',/,1X,"
              "'modelled by setting the appropriate options. Note, however,',/,1X,"
              "'that the model allows only two liquid phases: one aqueous',/,1X,"
              "'and one hydrophobic.',/,/,1X,"
              "'Suggestion: investigate the behaviour of the system by',/,1X,"
              "'modelling simpler cases with just a few chemical components',/,1X,"
              "'which are constrained to exist only in the liquid phase(s).',/,1X,"
              "'This will enable activity/concentration relationships',/,1X,"
              "'(which can show whether phase separation should occur)',/,1X,"
              "'to be determined.',/,1X)");
}

// ====================================================================== constraint effects

void CONSTRAINTEFFECTS_TEST(const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                            bool& RESULT) {
  using INPUT_ROUTINES::NPRIMARY_LINKS_R;
  using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
  using REFERENCE2::IFLAG_REACTIONS_R;
  RESULT = false;
  if (!(SUM_MOLES(MOLES_SPECIES, "l") > 0 && SUM_MOLES(MOLES_SPECIES, "o") > 0)) return;
  const int64 rH = IFLAG_REACTIONS_R(6, 1);
  const bool LH_EQL = rH > 0 && ACTIVEREACTIONS(rH) == 1 && MOLES_SPECIES(1, 1) > 0 && MOLES_SPECIES(6, 1) > 0;
  for (auto& row : NEUTRALSEQL) row = {false, false};

  // Does an active dissociation or protonation form, from primary (t, i),
  // ions in the aqueous phase ([0]) or in the second liquid phase ([1])?
  auto ion_marks = [&](int64 t, int64 i) {
    std::array<bool, 2> marks{false, false};
    for (int64 k = 2; k <= NPRIMARY_LINKS_R(t, i, 1, 0); ++k) {
      const int64 lt = NPRIMARY_LINKS_R(t, i, 1, k), ls = NPRIMARY_LINKS_R(t, i, 2, k);
      const int64 r = IFLAG_REACTIONS_R(lt, ls);
      if (r <= 0 || ACTIVEREACTIONS(r) != 1) continue;
      const int64 cls = NREACTION_R(6, 1, r);
      if (cls != REFERENCE2::kOrganicAcid && cls != REFERENCE2::kAmine) continue;
      if (lt == 1 || lt == 2) marks[0] = true;
      if (lt == 6 || lt == 7) marks[1] = true;
    }
    return marks;
  };
  for (int64 i = 1; i <= SPECIES::nNeutrals; ++i)
    if (MOLES_SPECIES(3, i) > 0 && IFLAG_PRIMARY_SPECIES_R(3, i) == 1) NEUTRALSEQL[i - 1] = ion_marks(3, i);
  for (int64 i = 1; i <= SPECIES::nNeutrals; ++i)
    if (MOLES_SPECIES(8, i) > 0 && IFLAG_PRIMARY_SPECIES_R(8, i) == 1) NEUTRALSEQL[i - 1][1] = ion_marks(8, i)[1];

  bool LDISSOCAQONLY = false, LDISSOCLIONLY = false;
  for (int64 i = 1; i <= SPECIES::nNeutrals; ++i) {
    LDISSOCAQONLY = LDISSOCAQONLY || (NEUTRALSEQL[i - 1][0] && !NEUTRALSEQL[i - 1][1]);
    LDISSOCLIONLY = LDISSOCLIONLY || (NEUTRALSEQL[i - 1][1] && !NEUTRALSEQL[i - 1][0]);
  }
  RESULT = LH_EQL && (LDISSOCAQONLY || LDISSOCLIONLY);
}

// ====================================================================== lower bounds

void LIQEQL_BOUNDS_TEST(const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                        std::string_view PHASE) {
  const int64 f = first_type(PHASE, "LiqEql_Bounds_Test");
  constexpr std::size_t kTextLen = 99;  // the list and its closing "." fill at most 100 characters
  auto add_name = [&](BoundsList& l, std::string_view name) {
    std::string body(l.text.view().substr(0, static_cast<std::size_t>(l.len)));
    if (!body.empty()) body += ", ";
    body += name;
    if (body.size() > kTextLen) body.resize(kTextLen);
    l.text = body;
    l.len = static_cast<int64>(body.size());
  };

  int64 n = 0;
  for (int64 t = f; t <= f + 2; ++t) {
    const int64 cap = SPECIES::MaxOfLiquidType(t);
    for (int64 s = 1; s <= cap; ++s) {
      const int64 r = REFERENCE2::IFLAG_REACTIONS_R(t, s);
      if (!(r > 0 && ACTIVEREACTIONS(r) == 1)) continue;
      BoundsList& list = TEXTARRAY[n];
      IDREACTION[n++] = r;
      list = BoundsList{};
      if (fixed_by_bounds(t, s)) {
        IDREACTION[n - 1] = 0;
        continue;
      }
      const bool BOUNDSWARNINGP = below_bound(MOLES_SPECIES, t, s);
      if (BOUNDSWARNINGP) add_name(list, name_before_blank(t, s));
      bool BOUNDSWARNINGR = false;
      bool dropped = false;
      for (int64 j = 1; j <= 4 && !dropped; ++j) {
        const int64 rt = NREACTION_R(j, 1, r), rs = NREACTION_R(j, 2, r);
        if (rt == REFERENCE2::nUnused) continue;
        std::string_view phase;
        if (rt >= 1 && rt <= 3) {
          phase = "l";
        } else if (rt >= 6 && rt <= 8) {
          phase = "o";
        } else {
          fort::write(UNITS::nUnit_Err,
                      "(/,1X,'Error - species (',I1,',',I2,') of reaction '," + std::string(reaction_field(r)) +
                          ",' is not a',/,1X,'liquid phase species. Stop in routine LiqEql_Bounds_Test.')",
                      rt, rs, r);
          GENERAL_ROUTINES::WWWSTOPPROGRAM();
        }
        if (SUM_MOLES(MOLES_SPECIES, phase) == 0 || fixed_by_bounds(rt, rs)) {
          dropped = true;
          break;
        }
        if (below_bound(MOLES_SPECIES, rt, rs)) {
          BOUNDSWARNINGR = true;
          add_name(list, name_before_blank(rt, rs));
        }
      }
      if (dropped || (!BOUNDSWARNINGP && !BOUNDSWARNINGR)) IDREACTION[n - 1] = 0;
    }
  }

  const int64 u = UNITS::nUnit_Rs1;
  for (int64 k = 0; k < n; ++k) {
    if (IDREACTION[k] == 0) continue;
    const std::string fmt = "(/,1X,' Warning: the numbers of moles of one or more reactants and',/,1X,"
                            "' products for reaction number '," +
                            std::string(reaction_field(IDREACTION[k])) +
                            ",' are within a factor of',/,1X,"
                            "F5.2,' of the lower bound assigned in the minimisation',/,1X,"
                            "' software. The numbers of moles may therefore be too small',/,1X,"
                            "' be determined and the species concentrations in error. The',/,1X,"
                            "' The affected species are listed below:',/,3X,A,'.')";
    fort::write(u, fmt, IDREACTION[k], kBoundFactor, TEXTARRAY[k].text.view().substr(0, TEXTARRAY[k].len));
  }
}

bool GAS_NEAR_LOWER_BOUND(const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES, int64 I) {
  return OPTIONS_SPECIES(5, I) == 2 &&
         fort::abs(MOLES_SPECIES(5, I) / WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, I)) <= kBoundFactor;
}

bool GAS_HELD_BY_RESTS(const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES, int64 I) {
  const real amount = MOLES_SPECIES(5, I);
  if (OPTIONS_SPECIES(5, I) != 2 || !(amount > 0)) return false;
  for (const int64 t : {1, 2, 3, 6, 7, 8})
    for (int64 s = 1; s <= 60; ++s)
      if (MOLES_SPECIES(t, s) > 0) return false;
  const int64 r = REFERENCE2::IFLAG_REACTIONS_R(5, I);
  if (r < 1) return false;
  const real nuProduct = static_cast<real>(NREACTION_R(5, 3, r));
  // The hydrogen counts too: the rests' NH3 and OH- lack it, and an acid gas
  // can hold just what they gave up (HCl(g) over NH4Cl with NH3 kept out,
  // beside a dropped liquid of NH3 and OH-, where the problem has no acid:
  // 1e10 atm of NH3 from it). The rests' net hydrogen, held or lacking, is
  // what the solve left unresolved of it. The gas's own bound (twice the
  // feasibility tolerance) allows for the rounding of the balance that ties
  // the two.
  const real slack = fort::max(real(0), WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, I));
  for (int64 j = 1; j <= 4; ++j) {
    const int64 t = NREACTION_R(j, 1, r), s = NREACTION_R(j, 2, r), nu = NREACTION_R(j, 3, r);
    if (t == REFERENCE2::nUnused || nu <= 0) continue;
    const real dropped = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, s, WORKANDBOUNDS_DATA::MOLES_DROPPED, "a");
    if (amount * (static_cast<real>(nu) / nuProduct) <= fort::abs(dropped) + slack) return true;
  }
  return false;
}

void GASEQL_BOUNDS_TEST(const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES) {
  // A gas that the solver put below its bound, at the pressure that its
  // solids fix, lies within the factor by its ratio alone: its amount is not
  // the bound's but the one its solids give, which its own note says.
  int64 NNEAR = 0, NPUT = 0;
  for (int64 i = 1; i <= SPECIES::nGases; ++i) {
    if (!GAS_NEAR_LOWER_BOUND(OPTIONS_SPECIES, MOLES_SPECIES, i)) continue;
    if (WORKANDBOUNDS_DATA::GASES_PUT_AT_SOLIDS(i) && MOLES_SPECIES(5, i) < WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, i))
      IDGAS_PUT[NPUT++] = i;
    else
      IDGAS[NNEAR++] = i;
  }
  const int64 u = UNITS::nUnit_Rs1;
  if (NNEAR > 0) {
    fort::write(u,
                "(/,1X,'Warning: the numbers of gas phase moles of ',I2,' gases are',/,1X,"
                "'present at amounts within a factor of ',F5.2,' of the lower',/,1X,"
                "'bound assigned in the minimisation software. The numbers of',/,1X,"
                "'moles (and partial pressures) may therefore be too small to',/,1X,"
                "'be determined. The affected gases are listed below:')",
                NNEAR, kBoundFactor);
    write_names(u, 5, IDGAS.data(), NNEAR);
  }
  if (NPUT > 0) {
    fort::write(u,
                "(/,1X,'Note: the numbers of gas phase moles of ',I2,' gases lie below',/,1X,"
                "'the lower bound assigned in the minimisation software. The',/,1X,"
                "'minimisation cannot take them there: each was put afterwards',/,1X,"
                "'at the partial pressure that the solid(s) present fix. The',/,1X,"
                "'gases are listed below:')",
                NPUT);
    write_names(u, 5, IDGAS_PUT.data(), NPUT);
  }
}

// ====================================================================== low acidity

void LOW_ACIDITY_TEST(real T, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES, bool& FLAG,
                      std::string_view PHASE, bool PRINT) {
  using INPUT_ROUTINES::NPRIMARY_LINKS_R;
  const int64 f = first_type(PHASE, "Low_Acidity_Test");
  const real nH = MOLES_SPECIES(f, 1), nOH = MOLES_SPECIES(f + 1, 6), nW = MOLES_SPECIES(f + 2, 1);
  if (nH <= 0 && nOH <= 0) return;
  if (nH > 0 && nOH > 0) return;
  const bool hydrogen = nH > 0;
  const real MOLALITY = (hydrogen ? nH : nOH) / nW * kWaterPerKg;
  // The ion product of water on the molality scale, from the aqueous data for
  // either phase.
  const real GW = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 3, 1);
  const real GH = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 1, 1);
  const real GOH = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 2, 6);
  const real IONPRODUCT = fort::exp((GW - GH - GOH) / (R * T)) * kWaterPerKgSquared;
  constexpr real kThreshold = 100;
  const real TEST = MOLALITY / fort::sqrt(IONPRODUCT);
  if (!(TEST < kThreshold)) return;
  FLAG = true;

  // The species that contain the phase's H+, whatever ion is the one present.
  int64 ICOUNT = 0;
  for (int64 k = 1; k <= NPRIMARY_LINKS_R(f, 1, 1, 0); ++k) {
    const int64 t = NPRIMARY_LINKS_R(f, 1, 1, k), s = NPRIMARY_LINKS_R(f, 1, 2, k);
    const int64 opt = OPTIONS_SPECIES(t, s);
    if (opt == 1 || opt == 2 || opt == 4) IDPRODUCT[ICOUNT++] = {t, s};
  }
  if (!PRINT) return;
  const int64 u = UNITS::nUnit_Rs1;
  fort::write(u,
              "(/,1X,'Warning: the ',A,' ion molality (',E11.4,') is less than',/,1X,"
              "F6.2,' x the square root of the ion product of water (',E11.4,').',/,1X,"
              "'The reaction H2O(l) = H+ + OH- has not been included',/,1X,"
              "'in the current calculation, the amounts and aqueous',/,1X,"
              "'concentrations of H+ and/or OH- may therefore be in error.')",
              fort::FChar<9>(hydrogen ? "hydrogen" : "hydroxide"), MOLALITY, kThreshold, IONPRODUCT);
  if (ICOUNT == 0) return;
  fort::write(u, "(1X,'Calculated quantities involving the following species may',/,1X,'also be affected:')");
  for (int64 k = 0; k < ICOUNT; ++k) fort::write(u, "(3X,A)", name_to_blank(IDPRODUCT[k][0], IDPRODUCT[k][1]));
}


// ====================================================================== liquids beyond the model's range

namespace {

// The salts of the model that it refuses to switch off for these
// compositions, (NH4)2SO4 to NaCl: a solution is in its range only below
// their saturation.
constexpr int64 kFirstSalt = 10, kLastSalt = 27;
// The dilution line of a liquid: from this molality of its solutes (mol/kg)
// up to its own, in steps of this factor.
constexpr real kDiluteMolality = 0.05Q;
constexpr real kDilutionStep = 2;
// Where the far branch alone is sought, the line starts at its point of 1.6
// mol/kg (0.05 x 2^5): below it the water activity of such a liquid falls in
// every composition and temperature measured, in Models I, II and IV (the
// first minimum lies at 4.5 mol/kg or above: NH4NO3 near 180 K in Model IV;
// with sulfate, at 20 mol/kg or above), so no point below it is the lowest
// that a liquid could rise above. Each liquid of 1.6 mol/kg or less is within
// the range.
constexpr real kFarBranchFloor = 1.6Q;

// The aqueous liquid of the test, with its water changed along the line.
fort::FArray<real, 2> LINEMOLES("dilution line amounts", 9, 60);
fort::FArray<real, 2> LINECOEFFS("dilution line coefficients", 9, 60);
fort::FArray<real, 2> LINEPHASE("dilution line phase", 3, 60);
fort::FArray<real, 2> LINEPHASECOEFFS("dilution line phase coefficients", 3, 60);
// The species whose coefficients a point of the line asks for: all those
// present, or water alone (the variables' list of the activity entry holding
// water only), whose coefficient comes out the same to the last digit at
// some two fifths of the work.
fort::FArray<int64, 2> LINEALL("dilution line, every species", 3, fort::Dim(0, 60));
fort::FArray<int64, 2> LINEWATER = [] {
  fort::FArray<int64, 2> L("dilution line, water alone", 3, fort::Dim(0, 60));
  L(3, 0) = 1;
  L(3, 1) = 1;
  return L;
}();

// The coefficients of LINEMOLES with WATER mol of water, into LINECOEFFS (of
// every species present where ALL, else of water alone); returns ln(water
// activity).
real line_point(real T, real WATER, int64 NCALLS, bool ALL) {
  LINEMOLES(3, 1) = WATER;
  real TOTAL = 0;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 r = 1; r <= 3; ++r) {
      LINEPHASE(r, s) = LINEMOLES(r, s);
      TOTAL = TOTAL + LINEMOLES(r, s);
    }
  ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(ALL ? 0 : 1, ALL ? LINEALL : LINEWATER, T, LINEPHASE, TOTAL,
                                          LINEPHASECOEFFS, NCALLS, 1);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 r = 1; r <= 3; ++r) LINECOEFFS(r, s) = LINEPHASECOEFFS(r, s);
  return fort::log(WATER / TOTAL * LINECOEFFS(3, 1));
}

// LINEMOLES holding the solutes of the aqueous phase of M (its water is set
// by each point); returns their amount.
real line_solutes(const FRef<real, 2>& M) {
  LINEMOLES.fill(0);
  real SOLUTES = 0;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 3; ++t) {
      if (t == 3 && s == 1) continue;
      LINEMOLES(t, s) = M(t, s);
      SOLUTES = SOLUTES + M(t, s);
    }
  return SOLUTES;
}

// Whether solid I forms with water (a hydrate).
bool holds_water(int64 I) {
  using REFERENCE2::NREACTION_R;
  const int64 r = REFERENCE2::IFLAG_REACTIONS_R(4, I);
  if (r <= 0) return false;
  for (int64 j = 1; j <= 4; ++j)
    if (NREACTION_R(j, 1, r) == 3 && NREACTION_R(j, 2, r) == 1) return true;
  return false;
}

}  // namespace

bool RANGE_TESTED() {
  const std::string_view model = fort::trim(MODELDEFINITION::ModelName);
  return (model == "friese" || model == "trop") && SPECIES::nNeutrals <= 2;
}

bool HOLDS_ONLY_BELOW_SATURATION(const FRef<real, 2>& MOLES_SPECIES) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  return RANGE_TESTED() && fort::trim(MODELDEFINITION::ModelName) == "friese" &&
         (M(1, 3) > 0 || (M(1, 2) > 0 && (M(2, 4) > 0 || M(2, 5) > 0)));
}

RangeVerdict LIQUID_RANGE(real T, const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES) {
  using REFERENCE2::IFLAG_REACTIONS_R;
  const FRef<real, 2>& M = MOLES_SPECIES;
  if (!(M(3, 1) > 0) || !RANGE_TESTED()) return {};
  const real SOLUTES = line_solutes(M);
  const real MOLALITY = SOLUTES / M(3, 1) * kWaterPerKg;
  RangeVerdict R;
  R.belowSaturation = HOLDS_ONLY_BELOW_SATURATION(M);
  const real FIRST = R.belowSaturation ? kDiluteMolality : kFarBranchFloor;
  if (!(MOLALITY > FIRST)) return {};
  int64 NSALTS = 0;
  std::array<int64, kLastSalt - kFirstSalt + 1> SALTS{};
  for (int64 i = kFirstSalt; R.belowSaturation && i <= kLastSalt && i <= SPECIES::nSolids; ++i) {
    const int64 r = IFLAG_REACTIONS_R(4, i);
    if (reaction_active(ACTIVEREACTIONS, r) && CHEMMODEL_RELATED::INFRIESEMODEL(4, i)) SALTS[NSALTS++] = i;
  }
  // The first salt of LINEMOLES supersaturated beyond the tolerance, or 0:
  // of the liquid itself, the salts it does not stand beside; of a more dilute
  // point, the salts without water. A hydrate's saturation ratio carries the
  // water activity to the power of its water, so along a dilution line it can
  // rise above 1 and fall back as the water activity falls: a liquid beside
  // Na2SO4.10H2O and NaCl at saturation lies beyond such a crossing.
  auto supersaturated = [&](bool ownPoint) {
    for (int64 k = 0; k < NSALTS; ++k) {
      const int64 i = SALTS[k];
      if (ownPoint ? (M(4, i) > 0 || M(9, i) > 0) : holds_water(i)) continue;
      if (EQUILIBRIA_ROUTINES::SAT_RATIO(T, ACTIVEREACTIONS, LINEMOLES, LINECOEFFS, i, 1) > 1 + kTolerance) return i;
    }
    return int64{0};
  };

  // The far branch: past the point where the water activity stops falling as
  // the liquid concentrates, found as a point of the line (the liquid itself
  // the last) whose water activity lies above the lowest of the more dilute
  // points by more than the tolerance. A liquid supersaturated is walked on,
  // to tell whether it lies on the far branch too.
  bool FARBRANCH = false;
  {
    const diagnostics_shared::KeptMixingFlags kept;
    // The salts' saturation needs the ions' coefficients; the far branch, the
    // water's alone.
    const real LNAW = line_point(T, M(3, 1), 1, NSALTS > 0);
    R.salt = supersaturated(true);
    real LOWEST = LNAW, LOWESTMOLALITY = 0, RISE = MOLALITY;
    for (real m = FIRST; !FARBRANCH && m < MOLALITY; m = m * kDilutionStep) {
      const real LNAWM = line_point(T, SOLUTES / m * kWaterPerKg, 2, NSALTS > 0 && R.salt == 0);
      FARBRANCH = LOWESTMOLALITY > 0 && LOWEST < LNAWM + fort::log(1 - kTolerance);
      if (FARBRANCH) RISE = m;
      if (LOWESTMOLALITY == 0 || LNAWM < LOWEST) {
        LOWEST = LNAWM;
        LOWESTMOLALITY = m;
      }
      if (R.salt == 0) R.salt = supersaturated(false);
    }
    FARBRANCH = FARBRANCH || (LOWESTMOLALITY > 0 && LOWEST < LNAW + fort::log(1 - kTolerance));
    if (FARBRANCH) {
      R.farBranchMolality = LOWESTMOLALITY;
      R.lowestWaterActivity = fort::exp(LOWEST);
      R.riseMolality = RISE;
    }
  }
  R.outside = R.salt != 0 || FARBRANCH;
  return R;
}

bool RISES_BETWEEN(real T, const FRef<real, 2>& MOLES_SPECIES, real LOW, real RISE) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  if (!(M(3, 1) > 0) || !RANGE_TESTED() || !(LOW < RISE)) return false;
  const real SOLUTES = line_solutes(M);
  const real MOLALITY = SOLUTES / M(3, 1) * kWaterPerKg;
  // The points the walk would evaluate: the line's own molalities below the
  // liquid's, and the liquid itself.
  auto walked = [&](real m) {
    real POINT = HOLDS_ONLY_BELOW_SATURATION(M) ? kDiluteMolality : kFarBranchFloor;
    while (POINT < m) POINT = POINT * kDilutionStep;
    return POINT == m && m < MOLALITY;
  };
  if (!walked(LOW)) return false;
  const bool OWN = !walked(RISE);
  const diagnostics_shared::KeptMixingFlags kept;
  const real LNLOW = line_point(T, SOLUTES / LOW * kWaterPerKg, 1, false);
  const real LNRISE = line_point(T, OWN ? M(3, 1) : SOLUTES / RISE * kWaterPerKg, 2, false);
  return LNLOW < LNRISE + fort::log(1 - kTolerance);
}

namespace {

// Whether the problem's options switch off solid S (INPUT_ROUTINES::
// SolidsSwitchedOff), not ice, whose ions the aqueous phase of M all holds: a
// solid that could form from it were it let.
bool switched_off_from(const FRef<real, 2>& M, int64 S) {
  const std::vector<int64>& off = INPUT_ROUTINES::SolidsSwitchedOff;
  if (S == 1 || std::find(off.begin(), off.end(), S) == off.end()) return false;
  const int64 r = REFERENCE2::IFLAG_REACTIONS_R(4, S);
  if (r < 1) return false;
  bool ions = false;
  for (int64 j = 1; j <= 4; ++j) {
    const int64 t = NREACTION_R(j, 1, r), s = NREACTION_R(j, 2, r);
    if (t == REFERENCE2::nUnused || (t == 3 && s == 1)) continue;
    if (!((t == 1 || t == 2) && M(t, s) > 0)) return false;
    ions = true;
  }
  return ions;
}

}  // namespace

void PRINT_LIQRANGE(const RangeVerdict& R, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES) {
  if (!R.outside) return;
  const int64 u = UNITS::nUnit_Rs1;
  if (!R.belowSaturation) {
    fort::write(u,
                "(/,1X,' Warning: the aqueous phase lies outside the range of the',/,1X,"
                "' model, which holds for a solution only on the branch that a',/,1X,"
                "' dilute solution follows as it loses water. This result is',/,1X,"
                "' not valid. Its water activity lies beyond the lowest that a',/,1X,"
                "' dilute solution of its solutes reaches on that branch.')");
  } else {
    fort::write(u,
                "(/,1X,' Warning: the aqueous phase lies outside the range of the',/,1X,"
                "' model, which holds for solutions of these ions only below',/,1X,"
                "' the saturation of their salts, on the branch that a dilute',/,1X,"
                "' solution follows as it loses water. This result is not valid.')");
    if (R.salt != 0) {
      fort::write(u, "(1X,' The liquid, or a more dilute one of the same solutes, is',/,1X,"
                     "' supersaturated with:')");
      write_names(u, 4, &R.salt, 1);
    } else {
      fort::write(u, "(1X,' Its water activity lies beyond the lowest that a dilute',/,1X,"
                     "' solution of its solutes reaches on that branch.')");
    }
  }
  // Where the far branch begins: no liquid of the dilute branch meets a
  // humidity below its water activity. The line is walked in doublings of
  // the molality, so the least found may lie a little above the true least
  // (two decimals, "about"); above it a liquid of the far branch can still
  // have the lower Gibbs energy, hence "well above" in the advice.
  if (R.farBranchMolality > 0)
    fort::write(u,
                "(1X,' The water activity of its line of dilution, its solutes',/,1X,"
                "' at the same ratios with more water, falls to about ',F4.2,/,1X,"
                "' near ',F0.1,' mol/kg of solutes, where the far branch begins:',/,1X,"
                "' no liquid of the dilute branch meets a humidity much below.')",
                R.lowestWaterActivity, R.farBranchMolality);
  // What the input allows the user to change.
  bool solids = false;
  if (R.salt != 0) {
    solids = switched_off_from(MOLES_SPECIES, R.salt);
  } else {
    for (int64 s = 2; s <= SPECIES::nSolids && !solids; ++s) solids = switched_off_from(MOLES_SPECIES, s);
  }
  const INPUT_ROUTINES::HumidityRange& H = INPUT_ROUTINES::HumidityTaken;
  const bool fixed = OPTIONS_SPECIES(5, 1) == 1;
  const real above = R.salt == 0 ? fort::max(H.given, R.lowestWaterActivity) : H.given;
  const bool higher = fixed && H.highest > above;
  const bool water = OPTIONS_SPECIES(5, 1) >= 2 && OPTIONS_SPECIES(5, 1) <= 4;
  const std::string let = R.salt != 0 ? " Let the salt form where its option switches it off"
                                       : " Let the solids form where their options switch them off";
  std::string other = !higher                ? "solve with more water"
                      : R.salt != 0         ? "solve at a higher relative humidity"
                                            : "solve at a relative humidity well above that activity";
  if (solids && (higher || water)) {
    fort::write(u, "(1X,A,',',/,1X,' or ',A,'.')", let, other);
  } else if (solids) {
    fort::write(u, "(1X,A,'.')", let);
  } else if (higher || water) {
    other[0] = 'S';
    fort::write(u, "(1X,' ',A,'.')", other);
  }
  if (!solids && !higher && !water)
    fort::write(u, "(1X,' No state within the range of the model was reached.')");
}

namespace {
// A verdict outside the range raises FLAG and, printing, writes its paragraph.
void raise_range(const RangeVerdict& R, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES,
                 bool& FLAG, bool PRINT) {
  if (!R.outside) return;
  FLAG = true;
  if (PRINT) PRINT_LIQRANGE(R, OPTIONS_SPECIES, MOLES_SPECIES);
}
}  // namespace

void ERROR_LIQRANGE(real T, const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<int64, 2>& OPTIONS_SPECIES,
                    const FRef<real, 2>& MOLES_SPECIES, bool& FLAG, bool PRINT) {
  raise_range(LIQUID_RANGE(T, ACTIVEREACTIONS, MOLES_SPECIES), OPTIONS_SPECIES, MOLES_SPECIES, FLAG, PRINT);
}

void RESULT_RANGE_TEST(const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES, bool& FLAG,
                       bool PRINT) {
  raise_range(RESULT_RANGE, OPTIONS_SPECIES, MOLES_SPECIES, FLAG, PRINT);
}

}  // namespace ERROR_ROUTINES
