// The judge of humidity sweeps for eraz_consistency --sweeps: a result
// without a liquid phase (a dry result) is the equilibrium only where no
// liquid of the same problem lies lower. The liquids tried are those that the
// program printed for the same line at nearby humidities (this build's and
// the other build's): each, its ions, solids and gases kept, takes the water
// at which its activity is the dry line's humidity, and its total Gibbs
// energy (as the solver's objective counts it at a fixed humidity: the water
// against the humidity) is set beside the dry result's. A liquid that the
// reset puts outside the range of the model (supersaturated with a salt that
// the model's range excludes, or on the far branch) is no state to set it
// against, as one printed with X is not. A dry result
// undercut by more than the tolerance of the test of a dry result,
// -ln(1 - 0.005) RT per formula unit of solid that the liquid took, is a
// result the program should not print without the letter S.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/gibbs_energy.h"

namespace sweep_judge {

// One printed result of a sweep: its humidity, its state and whether it holds
// a liquid phase.
struct Result {
  std::size_t problem = 0;  // 0-based index of the line
  real RH = 0;
  const eraz_test::SolvedState* state = nullptr;
  bool liquid = false;
};

inline bool holds_liquid(const eraz_test::SolvedState& s) {
  return GENERAL_ROUTINES::SUM_MOLES(s.moles, "l") > 0 || GENERAL_ROUTINES::SUM_MOLES(s.moles, "o") > 0;
}

// Whether a liquid lies within the range of compositions the model holds
// for: one beyond it (the letter X) is no state to set a dry result against.
inline bool within_model_range(const eraz_test::SolvedState& s) {
  for (const eraz_test::Violation& v : eraz_test::equilibrium_violations(s))
    if (v.kind == std::string(eraz_test::kModelRange)) return false;
  return true;
}

// The key of a sweep: the line's fields but the sixth (the relative
// humidity), for lines of water option 1; empty for any other line.
inline std::string sweep_key(const std::vector<std::string>& f) {
  if (f.size() < 21 || f[3] != "1") return "";
  std::string key;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (i != 5) key += f[i] + " ";
  return key;
}

// ln(water activity) of the aqueous phase of s less ln(RH).
inline real water_excess(eraz_test::SolvedState& s, real W, real RH) {
  s.moles(3, 1) = W;
  fort::FArray<real, 2> coeffs("coefficients", 9, 60);
  eraz_test::gibbs_detail::activity_coefficients(s, coeffs);
  const real total = GENERAL_ROUTINES::SUM_MOLES(s.moles, "l");
  return fort::log(W / total * coeffs(3, 1)) - fort::log(RH);
}

// The liquid of L at the humidity RH: L's ions, solids and gases, with the
// water at which the activity of the aqueous phase is RH (bisection in ln W).
// False where L has a second liquid phase or no water matches.
inline bool at_humidity(const eraz_test::SolvedState& L, real RH, eraz_test::SolvedState& out) {
  out = L;
  out.RH = RH;
  if (GENERAL_ROUTINES::SUM_MOLES(L.moles, "o") > 0 || !(L.moles(3, 1) > 0)) return false;
  real lo = fort::log(L.moles(3, 1)) - 12, hi = fort::log(L.moles(3, 1)) + 12;
  real flo = water_excess(out, fort::exp(lo), RH), fhi = water_excess(out, fort::exp(hi), RH);
  if (!(flo < 0 && fhi > 0)) return false;
  for (int k = 0; k < 120 && hi - lo > 1.0E-25Q; ++k) {
    const real mid = (lo + hi) / 2;
    const real f = water_excess(out, fort::exp(mid), RH);
    if (!(f == f)) return false;
    (f < 0 ? lo : hi) = mid;
  }
  out.moles(3, 1) = fort::exp((lo + hi) / 2);
  return true;
}

// What a judged dry result found: the liquid of lowest energy tried at its
// humidity, the difference dG/RT (the liquid's less the dry result's), and
// the formula units of solid the liquid took.
struct Verdict {
  bool tried = false;
  real dG = 0, units = 0;
  std::string from;  // which build's result at which humidity
  bool undercut() const { return tried && dG < units * fort::log(1 - 0.005Q); }
};

inline Verdict judge(const Result& dry, const std::vector<std::pair<std::string, Result>>& liquids, real window) {
  Verdict v;
  const std::vector<real> lambda = eraz_test::element_potentials(*dry.state);
  const real GDRY = eraz_test::reduced_gibbs_energy(*dry.state, lambda);
  for (const auto& [build, L] : liquids) {
    if (!(fort::abs(L.RH - dry.RH) <= window)) continue;
    eraz_test::SolvedState at;
    if (!at_humidity(*L.state, dry.RH, at) || !within_model_range(at)) continue;
    const real dG = eraz_test::reduced_gibbs_energy(at, lambda) - GDRY;
    real units = 0;
    for (int64 i = 1; i <= 60; ++i)
      if (dry.state->moles(4, i) > at.moles(4, i)) units = units + (dry.state->moles(4, i) - at.moles(4, i));
    if (!(dG == dG)) continue;
    if (!v.tried || dG < v.dG) {
      v.tried = true;
      v.dG = dG;
      v.units = units;
      v.from = build + " RH " + std::string(fort::trim(fort::format("(F8.5)", L.RH)));
    }
  }
  return v;
}

}  // namespace sweep_judge
