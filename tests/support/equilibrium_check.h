// Whether a solved problem is an equilibrium, judged by its physics rather than
// by its digits: every primary species conserved, each liquid phase neutral,
// the water activity of a fixed-humidity liquid equal to the relative
// humidity, every gas at the pressure the liquid implies, every solid present
// saturated and every absent one not supersaturated, no sulfate left in the
// gas, no number that is not a number.
//
// The thermodynamic quantities (equilibrium constants, activity products,
// partial pressures) are the program's own: the checker asks whether the
// result meets the conditions of equilibrium of the model it was solved with.
//
// Tolerances: 0.005 (fractional) for the equilibrium conditions, the
// tolerance of the program's own after-solution tests; 1e-4 of the total for
// a primary species, since the result processing drops phases and solids that
// hold less than 1e-5 of every primary; 1e-6 of the total sulfate in the gas.
#pragma once

#include <string>
#include <vector>

#include "common/general_routines.h"
#include "input/general_routines_primary.h"
#include "thermo/general_routines_species.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/equilibria_routines.h"
#include "thermo/reference1.h"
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
inline constexpr const char* kNotANumber = "not a number";

namespace check_detail {

inline std::string num(real x) {
  const std::string f = fort::format("(ES11.4)", x);
  return std::string(fort::trim(f.substr(f.find_first_not_of(' '))));
}

inline std::string name(int64 t, int64 s) { return std::string(fort::trim(REFERENCE1::NAMES_SPECIES_R(t, s))); }

inline bool is_variable(const fort::FArray<int64, 2>& list, int64 t, int64 s) {
  for (int64 j = 1; j <= list(t, 0); ++j)
    if (list(t, j) == s) return true;
  return false;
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

  // Every gas beside a liquid at the pressure the liquid implies; a gas held
  // at its lower bound (far below any printed figure) is as close as the
  // bounds allow.
  if (liquid) {
    for (int64 j = 1; j <= s.list(5, 0); ++j) {
      const int64 g = s.list(5, j);
      if (g == 1 && fixedRH) continue;
      if (M(5, g) <= 1.0E-30Q) continue;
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

  // Without a liquid phase (beside which the gas pressure test above holds
  // sulfuric acid to its pressure over the liquid): the sulfate of an
  // equilibrium is condensed, since sulfuric acid has a pressure far below
  // any amount in the gas over every aqueous solution or sulfate salt.
  if (!liquid && s.totalSO4 > 0 && SPECIES::nGases >= 5 && M(5, 5) > 1.0E-6Q * s.totalSO4)
    v.push_back({kSulfateInGas, num(M(5, 5)) + " mol H2SO4(g) of " + num(s.totalSO4) + " mol sulfate"});
  return v;
}

// The violations as text, one per line.
inline std::string describe(const std::vector<Violation>& v) {
  std::string text;
  for (const Violation& x : v) text += x.kind + ": " + x.detail + "\n";
  return text;
}

}  // namespace eraz_test
