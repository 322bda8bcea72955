// The total Gibbs energy of a solved problem, as the solver's objective counts
// it, so that two results of the same problem can be told apart by which lies
// lower: the equilibrium is the one of least energy.
//
// The totals compared are reduced by the potentials of the primary species
// and the charge potential of the aqueous phase, fitted by least squares to
// the chemical potentials of the species present in a reference result: for
// two results that conserve the same totals the reduction is the same
// constant, and the rounding of printed amounts (six digits) then costs only
// amount x (potential - fitted potential), which is small beside a real
// difference between the results.
#pragma once

#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "common/general_routines.h"
#include "equilibrium_check.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "platform/farray.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace eraz_test {

namespace gibbs_detail {

constexpr real kR = 8.3144Q;

struct Species {
  int64 t, s;
};

// The activity coefficients of the liquid phases of the state at its amounts
// (1 elsewhere). Each phase is the activity model's first call for its
// composition, which sets the model's flags of unsymmetrical mixing for the
// ions it holds: a later call would keep those of whatever was evaluated
// last (the last problem solved), and two states of one problem would then
// be counted with different terms.
inline void activity_coefficients(const SolvedState& s, fort::FArray<real, 2>& coeffs) {
  coeffs.fill(1);
  for (const int64 r0 : {0, 5}) {
    fort::FArray<int64, 2> list("list", 3, fort::Dim(0, 60));
    fort::FArray<real, 2> phase("phase", 3, 60), f("f", 3, 60);
    real total = 0;
    for (int64 r = 1; r <= 3; ++r)
      for (int64 i = 1; i <= 60; ++i) {
        phase(r, i) = s.moles(r0 + r, i);
        total = total + phase(r, i);
      }
    if (!(total > 0)) continue;
    ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(0, list, s.T, phase, total, f, 1, r0 == 0 ? 1 : 2);
    for (int64 r = 1; r <= 3; ++r)
      for (int64 i = 1; i <= 60; ++i) coeffs(r0 + r, i) = phase(r, i) > 0 ? f(r, i) : real(0);
  }
}

// The species of the state that hold an amount, in the objective's types.
inline std::vector<Species> present(const SolvedState& s) {
  std::vector<Species> out;
  const bool fixedRH = s.options(5, 1) == 1;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 i = 1; i <= 60; ++i)
      if (s.moles(t, i) > 0 && !(t == 5 && i == 1 && fixedRH)) out.push_back({t, i});
  return out;
}

// Chemical potential over RT of each species of the state, as the gradient of
// the objective gives it (fixed humidity: liquid water against the humidity,
// and every other condensed species less its water at that potential).
inline std::vector<real> potentials(const SolvedState& s, const std::vector<Species>& sp) {
  const real RT = kR * s.T;
  const bool fixedRH = s.options(5, 1) == 1;
  const real OBJMOD = fixedRH ? CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(s.T, 3, 1) + RT * fort::log(s.RH) : real(0);
  const real PFREE = s.P - CHEMMODEL_ROUTINES::PH2O_WATER(s.T) * s.RH;
  real NTOT = GENERAL_ROUTINES::MOLES_AIR(s.T, s.P, s.V);
  for (const Species& x : sp)
    if (x.t == 5) NTOT = NTOT + s.moles(5, x.s);
  fort::FArray<real, 2> coeffs("coefficients", 9, 60);
  activity_coefficients(s, coeffs);
  std::vector<real> mu;
  for (const Species& x : sp) {
    const real n = s.moles(x.t, x.s);
    const real G = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(s.T, x.t, x.s);
    const real h = GENERAL_ROUTINES::H2O_FACTOR(x.t, x.s);
    real g = 0;
    if (x.t <= 3 || (x.t >= 6 && x.t <= 8)) {
      const real total = GENERAL_ROUTINES::SUM_MOLES(s.moles, x.t <= 3 ? "l" : "o");
      const real ln = fort::log(n / total * coeffs(x.t, x.s));
      g = (fixedRH && x.s == 1 && (x.t == 3 || x.t == 8)) ? RT * (ln - fort::log(s.RH)) : (G + RT * ln) - h * OBJMOD;
    } else if (x.t == 4) {
      g = G - h * OBJMOD;
    } else if (x.t == 9) {
      g = (G + RT * fort::log(n / GENERAL_ROUTINES::SUM_MOLES(s.moles, "m"))) - h * OBJMOD;
    } else {
      g = G + RT * fort::log(n / NTOT * PFREE);
    }
    mu.push_back(g / RT);
  }
  return mu;
}

// Moles of each primary species (the water only with a total amount of
// water) in one mole of the species, and its charge in the aqueous phase:
// the coefficients of the solver's mass-balance and neutrality rows.
inline std::vector<real> composition(const SolvedState& s, const Species& x, const std::vector<Species>& primaries) {
  std::vector<real> a;
  const auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  for (const Species& p : primaries) {
    real f = 0;
    for (int64 n = 1; n <= L(p.t, p.s, 1, 0); ++n)
      if (L(p.t, p.s, 1, n) == x.t && L(p.t, p.s, 2, n) == x.s)
        f = f + static_cast<real>(L(p.t, p.s, 4, n)) / static_cast<real>(L(p.t, p.s, 3, n));
    a.push_back(f);
  }
  real z = 0;
  if (x.t == 1) z = CHARGES::CATCHRG(x.s);
  if (x.t == 2) z = -CHARGES::ANCHRG(x.s);
  a.push_back(z);
  (void)s;
  return a;
}

inline std::vector<Species> primaries_of(const SolvedState& s) {
  std::vector<Species> p;
  const bool fixedRH = s.options(5, 1) == 1;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 i = 1; i <= 60; ++i)
      if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(t, i) == 1 && !(fixedRH && (t == 3 || t == 8) && i == 1))
        p.push_back({t, i});
  return p;
}

}  // namespace gibbs_detail

// The potentials (over RT) of the primary species and of the aqueous charge
// that best fit the species present in the state: at an equilibrium every
// present species' potential is the sum of its primaries'.
inline std::vector<real> element_potentials(const SolvedState& s) {
  using namespace gibbs_detail;
  const std::vector<Species> sp = present(s);
  const std::vector<real> mu = potentials(s, sp);
  const std::vector<Species> prim = primaries_of(s);
  const std::size_t m = prim.size() + 1;
  // Normal equations with a small ridge for primaries no species holds.
  std::vector<std::vector<real>> N(m, std::vector<real>(m + 1, 0));
  for (std::size_t k = 0; k < sp.size(); ++k) {
    const std::vector<real> a = composition(s, sp[k], prim);
    for (std::size_t i = 0; i < m; ++i) {
      for (std::size_t j = 0; j < m; ++j) N[i][j] = N[i][j] + a[i] * a[j];
      N[i][m] = N[i][m] + a[i] * mu[k];
    }
  }
  for (std::size_t i = 0; i < m; ++i) N[i][i] = N[i][i] + 1.0E-20Q;
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (fort::abs(N[r][c]) > fort::abs(N[piv][c])) piv = r;
    std::swap(N[c], N[piv]);
    for (std::size_t r = 0; r < m; ++r) {
      if (r == c || N[r][c] == 0) continue;
      const real f = N[r][c] / N[c][c];
      for (std::size_t j = c; j <= m; ++j) N[r][j] = N[r][j] - f * N[c][j];
    }
  }
  std::vector<real> lambda(m);
  for (std::size_t i = 0; i < m; ++i) lambda[i] = N[i][m] / N[i][i];
  return lambda;
}

// The total Gibbs energy over RT of the state, less amount x (fitted
// potential) of every species: comparable between results of one problem.
// ROUNDING receives what six printed digits of the amounts may change in it.
inline real reduced_gibbs_energy(const SolvedState& s, const std::vector<real>& lambda, real* ROUNDING = nullptr) {
  using namespace gibbs_detail;
  const std::vector<Species> sp = present(s);
  const std::vector<real> mu = potentials(s, sp);
  const std::vector<Species> prim = primaries_of(s);
  real G = 0;
  for (std::size_t k = 0; k < sp.size(); ++k) {
    const std::vector<real> a = composition(s, sp[k], prim);
    real fitted = 0;
    for (std::size_t i = 0; i < a.size() && i < lambda.size(); ++i) fitted = fitted + a[i] * lambda[i];
    G = G + s.moles(sp[k].t, sp[k].s) * (mu[k] - fitted);
    if (ROUNDING != nullptr) *ROUNDING = *ROUNDING + 1.0E-5Q * fort::abs(s.moles(sp[k].t, sp[k].s) * (mu[k] - fitted));
  }
  bool gas = false;
  for (const Species& x : sp) gas = gas || x.t == 5;
  if (gas) {
    const real PFREE = s.P - CHEMMODEL_ROUTINES::PH2O_WATER(s.T) * s.RH;
    const real NAIR = GENERAL_ROUTINES::MOLES_AIR(s.T, s.P, s.V);
    real NTOT = NAIR;
    for (const Species& x : sp)
      if (x.t == 5) NTOT = NTOT + s.moles(5, x.s);
    G = G + NAIR * fort::log(NAIR / NTOT * PFREE);
    if (ROUNDING != nullptr) *ROUNDING = *ROUNDING + 1.0E-5Q * (NTOT - NAIR);
  }
  return G;
}

}  // namespace eraz_test
