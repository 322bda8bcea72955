// Equilibria of ideal solutions (all activity coefficients 1) solved by the
// optimiser, against their closed forms and the equilibrium constants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/units.h"
#include "input/general_routines_primary.h"
#include "input/primaryamounts_routines.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "solver/optroutine.h"
#include "solve_support.h"
#include "solver_test_support.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference2.h"

namespace {

using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

std::string e(real x) { return fort::format("(ES42.34)", x); }

class Equilibrium : public solver_test::SolverTest {
 protected:
  void solve_from(const solver_test::StartPoint& start) {
    const input_test::Outcome o = solver_test::try_from(p, start, errResult);
    ASSERT_FALSE(o.stopped) << o.text;
    warnings = o.text;
  }

  // Every mass-balance and electroneutrality row at the optimiser's solution
  // holds within the feasibility tolerance: checked on the amounts through
  // the set-up's own rows.
  void expect_rows_hold(real tolerance) {
    const int64 N = [&] {
      int64 n = 0;
      for (int64 t = 1; t <= 9; ++t) n += p.LIST(t, 0);
      return n;
    }();
    const int64 M = SOLVE_ROUTINES::OPTROUTINE::NLINCONSTRMAX_FOR(p.LIST, p.AR);
    fort::FArray<real, 2> A("A", M, N);
    fort::FArray<real, 1> low("BL", N + M + 1), high("BU", N + M + 1);
    int64 rows = 0;
    fort::FArray<real, 2> amounts = p.MOLES;
    if (p.OPT(5, 1) == 1) amounts(3, 1) = 1.0E6Q;
    SETUP_ROUTINES::SET_BOUNDS(p.T, p.P, p.V, "1111", p.LIST, p.AR, amounts, high, low);
    SETUP_ROUTINES::SET_LINEAR_CONSTRAINTS(p.LIST, p.AR, amounts, high, low, rows, A);
    ASSERT_GT(rows, 0);
    for (int64 r = 1; r <= rows; ++r) {
      real sum = 0;
      int64 k = 0;
      for (int64 t = 1; t <= 9; ++t)
        for (int64 j = 1; j <= p.LIST(t, 0); ++j) sum = sum + A(r, ++k) * MOLES_SPECIES_WORK(t, p.LIST(t, j));
      const bool equality = low(N + r) == high(N + r);
      if (equality) {
        EXPECT_LE(fort::abs(sum - low(N + r)), tolerance) << "row " << r << ": " << e(sum) << " vs " << e(low(N + r));
      } else {
        EXPECT_GE(sum, low(N + r) - tolerance) << "row " << r;
        EXPECT_LE(sum, high(N + r) + tolerance) << "row " << r;
      }
    }
  }

  solver_test::ProblemArrays p;
  bool errResult = true;
  std::string warnings;
};

// Relative difference.
real rel(real a, real b) { return fort::abs(a - b) / fort::abs(b); }

TEST_F(Equilibrium, NitricAcidAtAFixedHumidityMatchesTheClosedForm) {
  build(p, "298.15 1.0 1.0 1 0 0.9  1.0E-3 0.0 0.0 0.0 1.0E-3 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
  // The variables: H+, NO3-, OH-, H2O(aq) and HNO3(g).
  ASSERT_EQ(p.LIST(1, 0), 1);
  ASSERT_EQ(p.LIST(2, 0), 2);
  ASSERT_EQ(p.LIST(3, 0), 1);
  ASSERT_EQ(p.LIST(5, 0), 1);
  ASSERT_EQ(p.LIST(5, 1), 2);
  ASSERT_EQ(p.LIST(4, 0) + p.LIST(6, 0) + p.LIST(7, 0) + p.LIST(8, 0) + p.LIST(9, 0), 0);

  // A start within the bounds and charge balanced.
  const real oh = 1.0e-12Q, no3 = 0.9e-3Q;
  solve_from({{{1, 1}, no3 + oh}, {{2, 3}, no3}, {{2, 6}, oh}, {{3, 1}, 0.05Q}, {{5, 2}, 1.0e-4Q}});
  EXPECT_EQ(CONTROLANDDIAGNOSTICS::iFail, 0);
  EXPECT_FALSE(errResult);
  EXPECT_EQ(warnings, "");
  // The liquid water of a fixed humidity is left 0 in the problem's amounts;
  // the infinite-dilution coefficients (no organics) stay 1 for this temperature.
  EXPECT_EQ(p.MOLES(3, 1), 0);
  EXPECT_EQ(SOLVE_ROUTINES::TINFDIL, 298.15Q);
  for (int64 k = 1; k <= 60; ++k) EXPECT_EQ(INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(1, k), 1);

  const real RH = 0.9Q, T = 298.15Q, P = 1;
  const real K2 = EQUILIBRIA_ROUTINES::EQLCONSTANT(T, 2, "MF");
  const real K37 = EQUILIBRIA_ROUTINES::EQLCONSTANT(T, 37, "MF");
  const real xH = (1 - RH) / 2;
  const real xOH = K37 * RH / xH;
  const real xNO3 = xH - xOH;
  const real pHNO3 = K2 * xH * xNO3;
  const real PFREE = P - RH * CHEMMODEL_ROUTINES::PH2O_WATER(T);
  const real nHNO3 = GENERAL_ROUTINES::MOLES_AIR(T, P, 1) * pHNO3 / (PFREE - pHNO3);
  const real nNO3 = 1.0e-3Q - nHNO3;
  const real total = nNO3 / xNO3;
  const real nH = xH * total, nOH = xOH * total, nW = RH * total;

  const auto& W = MOLES_SPECIES_WORK;
  EXPECT_LT(rel(W(5, 2), nHNO3), 1.0e-20Q) << e(W(5, 2)) << " vs " << e(nHNO3);
  EXPECT_LT(rel(W(2, 3), nNO3), 1.0e-20Q) << e(W(2, 3)) << " vs " << e(nNO3);
  EXPECT_LT(rel(W(1, 1), nH), 1.0e-20Q) << e(W(1, 1)) << " vs " << e(nH);
  EXPECT_LT(rel(W(3, 1), nW), 1.0e-20Q) << e(W(3, 1)) << " vs " << e(nW);
  EXPECT_LT(rel(W(2, 6), nOH), 1.0e-12Q) << e(W(2, 6)) << " vs " << e(nOH);

  // The rows at the solution, within the feasibility tolerance sent (1e-32).
  expect_rows_hold(1.0e-32Q);

  // The processed result holds every primary's input total; the water is the
  // solve's own at a fixed humidity.
  fort::FArray<real, 2> ACT("ACTCOEFFS_SPECIES", 9, 60);
  solver_test::ProblemArrays r;
  SOLVE_ROUTINES::PROCESS_RESULTS(p.RH, p.T, p.P, p.V, r.MOLES, ACT, p.OPT);
  // The acid total (records "H" less "OH") is that of H+(aq).
  const real acid = PRIMARYAMOUNTS_DATA::PRIMARY(1).Total - PRIMARYAMOUNTS_DATA::PRIMARY(2).Total;
  EXPECT_LE(fort::abs(GENERAL_ROUTINES::SUM_PRIMARY_MOLES(1, 1, r.MOLES, "a") - acid), 1.0e-32Q);
  for (int64 k = 3; k <= PRIMARYAMOUNTS_DATA::nPrimary; ++k) {
    const auto& primary = PRIMARYAMOUNTS_DATA::PRIMARY(k);
    if (primary.iType == 3 && primary.iSpecies == 1) continue;
    const real a = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(primary.iType, primary.iSpecies, r.MOLES, "a");
    EXPECT_LE(fort::abs(a - primary.Total), 1.0e-32Q) << primary.iType << "," << primary.iSpecies;
  }
}

TEST_F(Equilibrium, AmmoniumSulphateAtAFixedHumidityHasTheHumidityAsWaterActivity) {
  build(p, "298.15 1.0 1.0 1 0 0.9  0.0 2.0E-3 0.0 1.0E-3 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
  // NH3(g) and H2SO4(g) are variables: the solve driver would not normalise.
  ASSERT_EQ(p.LIST(5, 0), 2);
  std::vector<std::pair<std::array<int64, 2>, real>> start;
  const real s = p.MOLES(2, 2), nh4 = p.MOLES(1, 2);
  // Start: a solution of the salt in water, a little HSO4-, NH3 and OH-.
  const real hso4 = 1.0e-6Q * s, nh3 = 1.0e-4Q * s, oh = 1.0e-12Q * s;
  start = {{{1, 1}, (nh3 + oh) - hso4},  // charge balanced
           {{1, 2}, nh4 - nh3},
           {{2, 1}, hso4},
           {{2, 2}, s - hso4},
           {{2, 6}, oh},
           {{3, 1}, 20 * s},
           {{3, 2}, nh3}};
  // Every solid starts at 0.
  for (int64 j = 1; j <= p.LIST(4, 0); ++j) start.push_back({{4, p.LIST(4, j)}, 0});
  for (int64 j = 1; j <= p.LIST(5, 0); ++j) start.push_back({{5, p.LIST(5, j)}, 1.0e-6Q * s});
  solve_from(start);
  EXPECT_EQ(CONTROLANDDIAGNOSTICS::iFail, 0);
  EXPECT_FALSE(errResult);

  const auto& W = MOLES_SPECIES_WORK;
  real total = 0;
  for (int64 t = 1; t <= 3; ++t)
    for (int64 i = 1; i <= 60; ++i) total = total + W(t, i);
  auto x = [&](int64 t, int64 i) { return W(t, i) / total; };
  EXPECT_LT(rel(x(3, 1), 0.9Q), 1.0e-12Q) << e(x(3, 1));
  // Every solid has dissolved at this humidity.
  for (int64 j = 1; j <= p.LIST(4, 0); ++j) EXPECT_LT(W(4, p.LIST(4, j)), 1.0e-20Q * s);

  // Quotients of the aqueous reactions against their constants (mole fractions).
  const real T = 298.15Q;
  struct Reaction {
    const char* name;
    int64 r;
  };
  const auto quotient = [&](int64 r) {
    using REFERENCE2::NREACTION_R;
    real q = x(NREACTION_R(5, 1, r), NREACTION_R(5, 2, r));
    for (int64 u = 1; u <= 4; ++u) {
      if (NREACTION_R(u, 1, r) == REFERENCE2::nUnused) continue;
      q = q / fort::ipow(x(NREACTION_R(u, 1, r), NREACTION_R(u, 2, r)), NREACTION_R(u, 3, r));
    }
    return q;
  };
  for (const int64 species : {1, 6}) {  // HSO4-, OH-
    const int64 r = REFERENCE2::IFLAG_REACTIONS_R(2, species);
    EXPECT_LT(rel(quotient(r), EQUILIBRIA_ROUTINES::EQLCONSTANT(T, r, "MF")), 1.0e-12Q) << "reaction " << r;
  }
  const int64 rNH3 = REFERENCE2::IFLAG_REACTIONS_R(3, 2);
  EXPECT_LT(rel(quotient(rNH3), EQUILIBRIA_ROUTINES::EQLCONSTANT(T, rNH3, "MF")), 1.0e-12Q);

  expect_rows_hold(1.0e-32Q);
}

}  // namespace

namespace {

TEST_F(Equilibrium, WithDiagnosticsOnTheEvaluationsAndTheTryAreListed) {
  solver_test::ScratchUnit dia(UNITS::nUnit_Dia, 106, "solver.dia");
  CONTROLANDDIAGNOSTICS::Diagnostics = true;
  build(p, "298.15 1.0 1.0 1 0 0.9  1.0E-3 0.0 0.0 0.0 1.0E-3 0.0 0.0 0.0 0.0  0 0 0 0 0  0");
  solve_from({{{1, 1}, 0.9e-3Q + 1.0e-12Q}, {{2, 3}, 0.9e-3Q}, {{2, 6}, 1.0e-12Q}, {{3, 1}, 0.05Q}, {{5, 2}, 1.0e-4Q}});
  CONTROLANDDIAGNOSTICS::Diagnostics = false;
  int64 banners = 0, evaluations = 0, summaries = 0;
  for (const std::string& line : dia.lines()) {
    banners += line == " Output from routine ObjFun: first evaluation of a try";
    evaluations += line.rfind(" Evaluation ", 0) == 0;
    summaries += line.rfind(" OPTroutine: problem ", 0) == 0;
  }
  EXPECT_EQ(banners, 1);
  EXPECT_EQ(evaluations, CONTROLANDDIAGNOSTICS::nCall);
  EXPECT_EQ(summaries, 1);
}

}  // namespace
