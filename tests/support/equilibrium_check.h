// Whether a solved problem is an equilibrium, judged by its physics rather than
// by its digits: every primary species conserved, each liquid phase neutral,
// the water activity of a fixed-humidity liquid equal to the relative
// humidity, every gas at the pressure the liquid implies, every solid present
// saturated and every absent one not supersaturated (over the liquid, or by
// the pressures of its gases when there is none), no sulfuric acid in a gas
// without a liquid above its pressure over sulfuric acid at the humidity, no
// aqueous phase beyond the range of compositions the model's parameters hold
// for (as the program's own test, ERROR_ROUTINES::ERROR_LIQRANGE, draws it
// from the model's statement), no number that is not a number.
//
// The thermodynamic quantities (equilibrium constants, activity products,
// partial pressures) are the program's own: the checker asks whether the
// result meets the conditions of equilibrium of the model it was solved with.
//
// Tolerances: 0.005 (fractional) for the equilibrium conditions, the
// tolerance of the program's own after-solution tests; 1e-4 of the total for
// a primary species, since the result processing drops phases and solids that
// hold less than 1e-5 of every primary.
#pragma once

#include <string>
#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "diagnostics/error_routines.h"
#include "input/general_routines_primary.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/equilibria_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace eraz_test {

// One solved problem as the pipeline left it, with the input totals of the
// primary species that the mass balance is held against.
struct SolvedState {
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<int64, 2> options{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> list{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> active{"ACTIVEREACTIONS", 119};
  fort::FArray<real, 2> moles{"MOLES_SPECIES", 9, 60};
  fort::FArray<real, 2> act{"ACTCOEFFS_SPECIES", 9, 60};
  // What the processing of the result dropped as not present (held all the same).
  fort::FArray<real, 2> dropped{"MOLES_DROPPED", 9, 60};
  // Input amounts of NH4+ (NH3 included), Na+, SO4--, NO3-, Cl- and Br-.
  real totalNH4 = 0, totalNa = 0, totalSO4 = 0, totalNO3 = 0, totalCl = 0, totalBr = 0;
};

// A broken condition: its kind (one of the constants below) and a line of
// detail for the failure message.
struct Violation {
  std::string kind, detail;
};

inline constexpr const char* kMassBalance = "mass balance";
inline constexpr const char* kChargeBalance = "charge balance";
inline constexpr const char* kWaterActivity = "water activity";
inline constexpr const char* kGasPressure = "gas pressure";
inline constexpr const char* kSaturation = "saturation";
inline constexpr const char* kSulfateInGas = "sulfate in the gas";
inline constexpr const char* kModelRange = "model range";
inline constexpr const char* kNotANumber = "not a number";

// A gas amount at or below this (mol) is held by the optimiser's lower bounds
// (2e-32 mol, or 2e-28 mol with organic compounds), far below any printed
// figure: it is as close to its equilibrium as the bounds allow.
inline constexpr real kBoundAmount = 1.0E-27Q;

namespace check_detail {

inline std::string num(real x) {
  const std::string f = fort::format("(ES11.4)", x);
  return std::string(fort::trim(f.substr(f.find_first_not_of(' '))));
}

inline std::string name(int64 t, int64 s) { return std::string(fort::trim(REFERENCE1::NAMES_SPECIES_R(t, s))); }

// Whether gas g holds enough of its primary (1e-7) to feed a phase that the
// result processing would keep (1e-5 of a primary makes a phase present; the
// solids that buffer a gas may multiply what moves, but not a hundredfold).
inline bool feeds_a_phase(const fort::FArray<real, 2>& M, int64 g) {
  return M(5, g) > 0 && GENERAL_ROUTINES::FRACTION_PRIMARY(5, g, M) >= 1.0E-7Q;
}

inline bool is_variable(const fort::FArray<int64, 2>& list, int64 t, int64 s) {
  for (int64 j = 1; j <= list(t, 0); ++j)
    if (list(t, j) == s) return true;
  return false;
}

// The pressure of H2SO4(g) over a solution of sulfuric acid as 2 H+ and
// SO4-- (no HSO4-, which only lowers it) whose water activity is exp(lnH),
// by bisection in ln(water / ions); 0 when no water gives that activity.
inline real sulfuric_acid_pressure(real T, real lnH, const fort::FArray<int64, 1>& active) {
  fort::FArray<int64, 2> list("list", 3, fort::Dim(0, 60));
  fort::FArray<real, 2> phase("phase", 3, 60), coeffs("coeffs", 3, 60);
  fort::FArray<real, 2> moles("moles", 9, 60), act("act", 9, 60);
  phase(1, 1) = 2;
  phase(2, 2) = 1;
  auto excess = [&](real y) {
    phase(3, 1) = 3 * fort::exp(y);
    ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, list, T, phase, 3 + phase(3, 1), coeffs, 2, 1);
    return fort::log(phase(3, 1) / (3 + phase(3, 1)) * coeffs(3, 1)) - lnH;
  };
  real lo = -6, hi = 12;
  if (!(excess(lo) < 0 && excess(hi) > 0)) return 0;
  for (int k = 0; k < 120; ++k) {
    const real mid = (lo + hi) / 2;
    (excess(mid) < 0 ? lo : hi) = mid;
  }
  excess((lo + hi) / 2);
  for (int64 t = 1; t <= 3; ++t)
    for (int64 i = 1; i <= 60; ++i) {
      moles(t, i) = phase(t, i);
      act(t, i) = coeffs(t, i);
    }
  return EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, active, moles, act, 5, 5);
}

}  // namespace check_detail

// The conditions of equilibrium that the state breaks; empty for an equilibrium.
inline std::vector<Violation> equilibrium_violations(const SolvedState& s) {
  using check_detail::name;
  using check_detail::num;
  std::vector<Violation> v;
  const real tol = 0.005Q;
  const auto& M = s.moles;
  const auto& A = s.act;

  for (int64 t = 1; t <= 9; ++t)
    for (int64 i = 1; i <= 60; ++i)
      if (fort::isnan(M(t, i)) || fort::isnan(A(t, i)))
        v.push_back({kNotANumber, "species (" + std::to_string(t) + "," + std::to_string(i) + ")"});
  if (!v.empty()) return v;

  // Every primary species conserved over all phases.
  struct Primary {
    int64 t, i;
    real total;
  };
  const Primary primaries[] = {{1, 2, s.totalNH4}, {1, 3, s.totalNa},  {2, 2, s.totalSO4},
                               {2, 3, s.totalNO3}, {2, 4, s.totalCl}, {2, 5, s.totalBr}};
  for (const Primary& p : primaries) {
    if (p.total <= 0) continue;
    const real held = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(p.t, p.i, M, "a");
    if (fort::abs(held - p.total) > 1.0E-4Q * p.total)
      v.push_back({kMassBalance, name(p.t, p.i) + ": " + num(held) + " of " + num(p.total)});
  }

  // Each liquid phase electrically neutral.
  for (const int64 phase : {0, 5}) {
    real plus = 0, minus = 0;
    for (int64 i = 1; i <= SPECIES::nCations; ++i) plus = plus + M(1 + phase, i) * CHARGES::CATCHRG(i);
    for (int64 i = 1; i <= SPECIES::nAnions; ++i) minus = minus + M(2 + phase, i) * CHARGES::ANCHRG(i);
    if (fort::abs(plus - minus) > 1.0E-6Q * (plus + minus))
      v.push_back({kChargeBalance, (phase == 0 ? "aqueous: " : "second liquid: ") + num(plus) + " vs " + num(minus)});
  }

  const real aqueous = GENERAL_ROUTINES::SUM_MOLES(M, "l");
  const real other = GENERAL_ROUTINES::SUM_MOLES(M, "o");
  const bool liquid = aqueous > 0 || other > 0;
  const bool fixedRH = s.options(5, 1) == 1;

  // The water of a fixed humidity at the activity the humidity imposes.
  if (fixedRH && aqueous > 0 && M(3, 1) > 0) {
    const real aw = M(3, 1) / aqueous * A(3, 1);
    if (fort::abs(aw / s.RH - 1) > tol) v.push_back({kWaterActivity, num(aw) + " at RH " + num(s.RH)});
  }

  // Every gas beside a liquid at the pressure the liquid implies.
  if (liquid) {
    for (int64 j = 1; j <= s.list(5, 0); ++j) {
      const int64 g = s.list(5, j);
      if (g == 1 && fixedRH) continue;
      if (M(5, g) <= kBoundAmount) continue;
      const real implied = EQUILIBRIA_ROUTINES::REACTION_PRODUCT(s.T, s.active, M, A, 5, g);
      if (implied == 0) continue;
      const real actual = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, M, g);
      if (fort::abs(actual / implied - 1) > tol)
        v.push_back({kGasPressure, name(5, g) + ": " + num(actual) + " atm, over the liquid " + num(implied)});
    }
  }

  // Solids beside a liquid: saturated when present, not supersaturated when
  // absent.
  if (liquid) {
    for (int64 j = 1; j <= s.list(4, 0); ++j) {
      const int64 k = s.list(4, j);
      const real S = EQUILIBRIA_ROUTINES::SAT_RATIO(s.T, s.active, M, A, k, 1);
      if (S == 0) continue;
      const bool present = M(4, k) > 0;
      if (present ? fort::abs(S - 1) > tol : S > 1 + tol)
        v.push_back({kSaturation, name(4, k) + (present ? " present" : " absent") + " at saturation ratio " + num(S)});
    }
  }

  // An aqueous phase within the compositions that the model holds for.
  if (aqueous > 0) {
    bool outside = false;
    ERROR_ROUTINES::ERROR_LIQRANGE(s.T, s.active, s.options, M, outside, false);
    if (outside)
      v.push_back({kModelRange, "aqueous phase of " + num(M(3, 1)) + " mol of water, " +
                                    num(aqueous - M(3, 1)) + " mol of solutes"});
  }

  // Without a liquid phase: every solid that decomposes into gases that can
  // feed a phase at the product of their pressures that its decomposition
  // constant gives when present, not above it when absent (and a variable).
  if (!liquid) {
    for (int64 k = 1; k <= REFERENCE2::nSolidToGasMax; ++k) {
      const int64 solid = REFERENCE2::NSOLID_TO_GAS(1, 1, k);
      if (solid == -99) break;
      const int64 g1 = REFERENCE2::NSOLID_TO_GAS(2, 1, k), g2 = REFERENCE2::NSOLID_TO_GAS(3, 1, k);
      if (g1 == -99) continue;
      const int64 nu1 = REFERENCE2::NSOLID_TO_GAS(2, 2, k), nu2 = g2 == -99 ? 0 : REFERENCE2::NSOLID_TO_GAS(3, 2, k);
      const bool present = M(4, solid) > 0;
      if (!present && s.options(4, solid) != 2) continue;
      const real K =
          EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(s.T, solid, REFERENCE2::NSOLID_TO_GAS(1, 2, k), g1, nu1, g2, nu2);
      real product = fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, M, g1), nu1);
      if (g2 != -99) product = product * fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, M, g2), nu2);
      if (!(K > 0) || (present && !(product > 0))) continue;
      if (!check_detail::feeds_a_phase(M, g1) || (g2 != -99 && !check_detail::feeds_a_phase(M, g2))) continue;
      const real S = product / K;
      if (present ? fort::abs(S - 1) > tol : S > 1 + tol)
        v.push_back({kSaturation, name(4, solid) + (present ? " present" : " absent") +
                                      " at gas pressure product / constant " + num(S)});
    }
  }

  // Without a liquid phase, sulfuric acid in the gas that can feed a phase
  // stays below its pressure over a sulfuric acid solution at the humidity
  // (beside a liquid the gas pressure test above holds it).
  if (!liquid && SPECIES::nGases >= 5 && check_detail::feeds_a_phase(M, 5)) {
    real lnH = 0;
    if (fixedRH) {
      lnH = fort::log(s.RH);
    } else {
      const real pw = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, M, 1);
      lnH = fort::log(pw / EQUILIBRIA_ROUTINES::EQLCONSTANT(s.T, REFERENCE2::IFLAG_REACTIONS_R(5, 1), "MF"));
    }
    const real over = check_detail::sulfuric_acid_pressure(s.T, lnH, s.active);
    const real actual = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, M, 5);
    if (over > 0 && actual > (1 + tol) * over)
      v.push_back({kSulfateInGas, num(M(5, 5)) + " mol H2SO4(g) at " + num(actual) +
                                      " atm, over sulfuric acid at the humidity " + num(over)});
  }
  return v;
}

// The violations as text, one per line.
inline std::string describe(const std::vector<Violation>& v) {
  std::string text;
  for (const Violation& x : v) text += x.kind + ": " + x.detail + "\n";
  return text;
}

}  // namespace eraz_test
