// Whole problems whose equilibrium holds a trace liquid that a solid feeds
// (ammonium sulfate below its deliquescence in a closed box, which gives up
// NH3 to the gas and keeps an acidic liquid), and problems whose lowest state
// in the model is a liquid beyond the range of compositions that its
// parameters hold for (ammonium chloride in Model IV, ammonium sulfate with
// nitrate in the cold).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/general_routines.h"
#include "platform/fformat.h"
#include "solver/solve_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/reference2.h"
#include "support/equilibrium_check.h"
#include "support/problem_runner.h"
#include "../tools/sweep_judge.h"

namespace {

using eraz_test::SolvedProblem;

// The lines of one salt at the humidities given (field 6), the rest as LINE.
std::vector<std::string> at_humidities(const std::string& head, const std::vector<std::string>& rh,
                                       const std::string& tail) {
  std::vector<std::string> lines;
  for (const std::string& h : rh) lines.push_back(head + " " + h + " " + tail);
  return lines;
}

// The report of the last run, whole.
std::string report_text() {
  std::string report;
  for (const std::string& l : eraz_test::read_lines("dozi.rs1")) report += l + "\n";
  return report;
}

// The report of the last run, one part per problem, each less the line
// that gives the problem's number and the blank lines that part it from the
// next.
std::vector<std::string> problem_reports() {
  std::vector<std::string> parts;
  for (const std::string& l : eraz_test::read_lines("dozi.rs1")) {
    if (l.starts_with(" Problem no. ")) {
      parts.emplace_back();
      continue;
    }
    if (!parts.empty()) parts.back() += l + "\n";
  }
  for (std::string& p : parts)
    while (p.ends_with("\n\n")) p.pop_back();
  return parts;
}

// Whether exactly the solids SOLIDS (indices 2 to 30) are present in the
// result R, each mismatch reported by its index.
void expect_solids(const SolvedProblem& r, const std::vector<int64>& solids) {
  for (int64 i = 2; i <= 30; ++i)
    EXPECT_EQ(r.state.moles(4, i) > 0, std::find(solids.begin(), solids.end(), i) != solids.end()) << i;
}

// For a result without a liquid: the largest |product / constant - 1| of the
// gases over a solid present (a row of NSOLID_TO_GAS with every gas present),
// traces included, which the check of the physics leaves out (it holds only
// gases that could feed a phase).
real worst_product_off(const SolvedProblem& r) {
  const eraz_test::SolvedState& s = r.state;
  real worst = 0;
  for (int64 k = 1; k <= REFERENCE2::nSolidToGasMax; ++k) {
    const int64 solid = REFERENCE2::NSOLID_TO_GAS(1, 1, k);
    if (solid == -99) break;
    const int64 g1 = REFERENCE2::NSOLID_TO_GAS(2, 1, k), g2 = REFERENCE2::NSOLID_TO_GAS(3, 1, k);
    const int64 nu1 = REFERENCE2::NSOLID_TO_GAS(2, 2, k), nu2 = g2 == -99 ? 0 : REFERENCE2::NSOLID_TO_GAS(3, 2, k);
    if (!(s.moles(4, solid) > 0) || !(s.moles(5, g1) > 0) || (g2 != -99 && !(s.moles(5, g2) > 0))) continue;
    const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(s.T, solid, REFERENCE2::NSOLID_TO_GAS(1, 2, k), g1, nu1, g2, nu2);
    real product = fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, s.moles, g1), nu1);
    if (g2 != -99) product = product * fort::ipow(EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(s.T, s.P, s.V, s.moles, g2), nu2);
    worst = fort::max(worst, fort::abs(product / K - 1));
  }
  return worst;
}

// The one problem of LINE solved alone in MODEL (stopped where the run lost it).
SolvedProblem solve_one(const std::string& model, const std::string& line) {
  const auto solved = eraz_test::run_problems(model, {line});
  if (solved.size() == 1) return solved[0];
  SolvedProblem lost;
  lost.line = line;
  lost.stopped = true;
  return lost;
}

// Ammonium sulfate (1e-5 mol) in 1 m3 at 278.15 K, from RH 0.76 to 0.81, just
// below its deliquescence: the NH3 it gives up to the gas leaves a trace of
// acidic liquid at every humidity, a liquid that the optimiser's first try
// once lost at every other step of the sweep, returning the dry salt. Each
// result is an equilibrium without a letter, holds the liquid, and takes up
// more water as the humidity rises.
void expect_trace_liquids_rising(const std::string& model) {
  const std::vector<std::string> rh = {"0.760", "0.765", "0.770", "0.775", "0.780", "0.785",
                                       "0.790", "0.795", "0.800", "0.805", "0.810"};
  const auto solved = eraz_test::run_problems(
      model, at_humidities("278.15 1.0 1.0 1 0", rh, "0 2e-5 0 1e-5 0 0 0 0 0 0 0 0 0 0 0"));
  ASSERT_EQ(solved.size(), rh.size());
  real water = 0;
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_GT(r.state.moles(4, 10), 0);  // (NH4)2SO4 stays
    EXPECT_GT(r.state.moles(1, 1), 0);   // beside an acidic liquid
    EXPECT_GT(r.state.moles(5, 4), 0);   // and the NH3 it gave up
    EXPECT_GT(r.state.moles(3, 1), water) << fort::to_string(water);
    water = r.state.moles(3, 1);
  }
}

TEST(TraceLiquids, AmmoniumSulfateBelowDeliquescenceKeepsATraceLiquidInModelII) {
  expect_trace_liquids_rising("Model II");
}

TEST(TraceLiquids, AmmoniumSulfateBelowDeliquescenceKeepsATraceLiquidInModelIV) {
  expect_trace_liquids_rising("Model IV");
}

// Ammonium chloride (1e-5 mol) in Model IV near 263 K. Below RH 0.89 the
// model's own lowest state is a liquid of some 3e5 mol/kg, far beyond the
// salt's saturation (4.87 mol/kg at 263.15 K), which the model covers only
// below saturation; it was once reported without a letter. A liquid beyond
// the range now carries the letter X, and the tries look past it: solid
// NH4Cl at RH 0.80 and 0.845 and the solution of 15.8 mol of water per mol
// at 0.89 stay as they were, and
// from 0.85 the dilute solution just below saturation is the equilibrium
// within the range. The judge of humidity sweeps (eraz_consistency --sweeps)
// sets each dry result at 263.15 K against the liquids of the sweep with
// their water reset to its humidity, where they lie outside the range (that
// of RH 0.85 at RH 0.845 is supersaturated with NH4Cl): it leaves them out,
// and no liquid undercuts either dry result (it once called both undercut by
// 0.62 RT per formula unit of the salt).
TEST(TraceLiquids, AmmoniumChlorideBeyondTheRangeOfModelIVIsNotShownAsSound) {
  std::vector<std::string> lines =
      at_humidities("263.15 1.0 1.0 1 0", {"0.8000", "0.8450", "0.8500", "0.8700", "0.8850", "0.8875", "0.8900"},
                    "0 1e-5 0 0 0 1e-5 0 0 0 0 0 0 0 0 0");
  for (const std::string& l : at_humidities("265.15 1.0 1.0 1 0", {"0.85", "0.87"}, "0 1e-5 0 0 0 1e-5 0 0 0 0 0 0 0 0 0"))
    lines.push_back(l);
  lines.push_back("268.15 1.0 1.0 1 0 0.84 0 1e-5 0 0 0 1e-5 0 0 0 0 0 0 0 0 0");
  const auto solved = eraz_test::run_problems("Model IV", lines);
  ASSERT_EQ(solved.size(), lines.size());
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const SolvedProblem& r = solved[k];
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    const bool solid = k < 2;
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l") > 0, !solid);
    EXPECT_EQ(r.state.moles(4, 17) > 0, solid);
    // At 263.15 K at most 4.87 mol/kg of NH4Cl.
    if (!solid && k < 7) {
      EXPECT_GT(r.state.moles(3, 1) / r.state.moles(1, 2), 55.508681Q / 4.87Q);
    }
  }
  EXPECT_LT(fort::abs(solved[6].state.moles(3, 1) / solved[6].state.moles(1, 2) / 15.8Q - 1), 0.01Q);

  std::vector<std::pair<std::string, sweep_judge::Result>> liquids;
  for (std::size_t k = 2; k < 7; ++k)
    liquids.emplace_back("this", sweep_judge::Result{k, solved[k].state.RH, &solved[k].state, true});
  eraz_test::SolvedState reset;
  ASSERT_TRUE(sweep_judge::at_humidity(solved[2].state, solved[1].state.RH, reset));
  EXPECT_FALSE(sweep_judge::within_model_range(reset));
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(solved[k].line);
    const sweep_judge::Verdict v =
        sweep_judge::judge(sweep_judge::Result{k, solved[k].state.RH, &solved[k].state, false}, liquids, 0.1Q);
    EXPECT_FALSE(v.undercut()) << v.from << " dG/RT " << fort::to_string(v.dG);
  }
}

// NH4Cl, Na+ and SO4-- (1e-5 mol of each salt, the sodium sulfate as the
// double salt with (NH4)2SO4) in Model IV at 268.15 K, RH 0.865 to 0.875:
// NH4Cl dissolves from RH 0.84 here, and the equilibrium is a solution
// beside Na2SO4.10H2O, which forms from it as the double salt dissolves. The
// first try once ended without a liquid at RH 0.87 and 0.8725, and the test
// of that dry result took the trial NH4Cl liquid on its near-anhydrous branch
// and let it stand. Each result is the solution beside the decahydrate, an
// equilibrium without a letter.
TEST(TraceLiquids, AmmoniumChlorideWithTheDoubleSaltDissolvesBesideTheDecahydrateInModelIV) {
  const std::vector<std::string> lines =
      at_humidities("268.15 1.0 1.0 1 0", {"0.8650", "0.8675", "0.8700", "0.8725", "0.8750"},
                    "0 2e-5 1e-5 1e-5 0 1e-5 0 0 0 0 0 0 0 0 0");
  const auto solved = eraz_test::run_problems("Model IV", lines);
  ASSERT_EQ(solved.size(), lines.size());
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_GT(r.state.moles(1, 2), 0);   // NH4+ in the liquid
    EXPECT_GT(r.state.moles(4, 19), 0);  // beside Na2SO4.10H2O
    EXPECT_EQ(r.state.moles(4, 17), 0);  // no NH4Cl left
    EXPECT_EQ(r.state.moles(4, 24), 0);  // nor the double salt
  }
}

// The test of a dry result starts each water search from the last root it
// found, and takes a search kept from an earlier problem where it would
// repeat it: a problem's result must not depend on the problems before it.
// Dry results of other salts at other humidities, then the NH4Cl and
// double-salt line whose solution the test finds; and the same (NH4)2SO4 and
// NH4NO3 at RH 0.60 at 243.15 K and then at 273.15 K, whose tests try the
// same trial liquids at the same humidity (a search of the colder kept for
// the warmer would give it the colder's water): every line gives the same
// table line within the batch as alone. Nor may a problem's report carry
// what the solver did for an earlier one: first the salts of 193.50 K whose
// H2SO4(g) is put at their pressure, far below its bound, and whose report
// says so; every later one keeps the report that it has alone, among them
// (NH4)2SO4 at 283.47 K whose H2SO4(g) the optimiser holds at its bound
// (below it by a rounding), which no move touched: its report calls it
// within a factor of 5 of its bound, not put there.
TEST(TraceLiquids, AResultIsTheSameAloneAsAfterOtherProblems) {
  const std::vector<std::string> lines = {
      "193.50 1.000 1.00 1 0 0.1755 0.0 1924e-11 0.0 106e-11 1712e-11 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
      "283.47 0.1474 1.895 2 0 2.79454 0.0 8672e-12 0.0 4336e-12 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
      "298.15 1.0 1.0 1 0 0.5000 0 2e-5 0 1e-5 0 0 0 0 0 0 0 0 0 0 0",
      "263.15 1.0 1.0 1 0 0.6100 0 0 1e-5 0 0 1e-5 0 0 0 0 0 0 0 0 0",
      "268.15 1.0 1.0 1 0 0.8000 0 1e-5 0 0 0 1e-5 0 0 0 0 0 0 0 0 0",
      "268.15 1.0 1.0 1 0 0.8700 0 2e-5 1e-5 1e-5 0 1e-5 0 0 0 0 0 0 0 0 0",
      "243.15 1.0 1.0 1 0 0.6000 0 3e-5 0 1e-5 1e-5 0 0 0 0 0 0 0 0 0 0",
      "273.15 1.0 1.0 1 0 0.6000 0 3e-5 0 1e-5 1e-5 0 0 0 0 0 0 0 0 0 0"};
  const auto batch = eraz_test::run_problems("Model IV", lines);
  ASSERT_EQ(batch.size(), lines.size());
  const std::vector<std::string> reports = problem_reports();
  ASSERT_EQ(reports.size(), lines.size());
  // The table line less its first field, the problem's number.
  auto after_number = [](const std::string& r2a) {
    const std::size_t start = r2a.find_first_not_of(' ');
    return r2a.substr(r2a.find(' ', start == std::string::npos ? 0 : start));
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    const auto alone = eraz_test::run_problems("Model IV", {lines[k]});
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_FALSE(batch[k].stopped);
    EXPECT_EQ(after_number(batch[k].r2a), after_number(alone[0].r2a));
    const std::vector<std::string> own = problem_reports();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(reports[k], own[0]);
  }
}

// Cold acids whose every try ends either without a liquid (passing every
// check, though a solid present would dissolve into a liquid of lower Gibbs
// energy at the water activity that ice or the vapour fix) or with that
// liquid, where the OH- held at its bound fails the test of the reactions
// inside it. With no try left the solver starts once more from the liquid
// the solid feeds and keeps that result, of lower objective, with its R in
// place of the dry result's S.
// The fourth try is scaled as the second and third are: started unscaled,
// as the first try is, it ends short of the requested accuracy.
void expect_solved_once_more(const std::string& model, const std::string& line) {
  const auto solved = eraz_test::run_problems(model, {line});
  ASSERT_EQ(solved.size(), 1u);
  const SolvedProblem& r = solved[0];
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(r.err, "R");
  EXPECT_EQ(r.nMin, 4);
  EXPECT_EQ(r.iFail, 0);
  EXPECT_GT(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
}

TEST(TraceLiquids, AnUndercutDryResultWithNoTryLeftIsSolvedOnceMoreInModelII) {
  expect_solved_once_more("Model II", "228.38 1 1 3 1 1.27822e-11 32e-15 0.0 0.0 4e-15 24e-15 0.0 0.0 0.0 0.0 0 0 0 0 0 0");
}

TEST(TraceLiquids, AnUndercutDryResultWithNoTryLeftIsSolvedOnceMoreInModelIV) {
  expect_solved_once_more(
      "Model IV", "222.99 0.2443 5.907 2 0 0.0416248 381e-15 57e-15 0.0 219e-15 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 2 13 4 5 0");
}

// Salts below their deliquescence in 1 m3 at a fixed humidity, each 1e-5 mol
// with its gases free: letovicite in Model II at 288.15 K, RH 0.56 and 0.60,
// and NH4HSO4 in Model IV at 313.15 K, RH 0.30. Giving up a little NH3 to
// the gas, the salt could hold a trace of acidic liquid, some 1e-9 mol of
// water, lower in the Gibbs energy by less than 1e-10 RT: a liquid that the
// result processing drops as absent, holding far less than 1e-5 of any
// primary. The later tries look for a liquid, all four of them (the fourth
// from that trace liquid), and find none that would be kept: the dry salt
// is the result to every printed digit, and stands without a letter and
// without the paragraph that calls it not an equilibrium. NH4HSO4 in Model
// II at the same temperature and humidity gives up too little NH3 for a
// liquid worth looking for; the liquid that it feeds with the 5e-12 mol of
// H2SO4 that its decomposition puts in the gas lies lower, but that acid
// bounds it to some 2e-7 of a primary, below a tenth of the share kept: no
// try can reach it, and the dry salt stands from the first try (it once
// took three more).
TEST(TraceLiquids, ATraceLiquidThatTheResultWouldDropLeavesTheDrySaltWithoutALetter) {
  struct Case {
    std::string model, line;
    int64 nMin;
  };
  const Case cases[] = {
      {"Model II", "288.15 1.0 1.0 1 0 0.5600 1e-5 3e-5 0 2e-5 0 0 0 0 0 0 0 0 0 0 0", 4},
      {"Model II", "288.15 1.0 1.0 1 0 0.6000 1e-5 3e-5 0 2e-5 0 0 0 0 0 0 0 0 0 0 0", 4},
      {"Model IV", "313.15 1.0 1.0 1 0 0.3000 1e-5 1e-5 0 1e-5 0 0 0 0 0 0 0 0 0 0 0", 4},
      {"Model II", "313.15 1.0 1.0 1 0 0.3000 1e-5 1e-5 0 1e-5 0 0 0 0 0 0 0 0 0 0 0", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line);
    const auto solved = eraz_test::run_problems(c.model, {c.line});
    ASSERT_EQ(solved.size(), 1u);
    const SolvedProblem& r = solved[0];
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.nMin, c.nMin);
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    EXPECT_GT(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "s"), 0);
    const std::string report = report_text();
    EXPECT_EQ(report.find("not an equilibrium"), std::string::npos);
  }
}

// Salts below their deliquescence, whose first try ended dry while a
// liquid saturated with two of them (the mutual deliquescence of a mixed
// particle), or with one taking up an acid gas, lies lower: (NH4)2SO4 with
// letovicite (H2SO4 with 1.9 NH3) in Model II at 294.2 K, RH 0.70, where
// the liquid holds all the letovicite beside (NH4)2SO4; and Na3H(SO4)2 with
// NaNO3.Na2SO4.H2O in Model III at RH 0.61, whose liquid takes up HNO3 from
// the gas beside both. The test of the dry result finds the liquid, the
// next try reaches it, and it stands: an equilibrium without a letter.
TEST(TraceLiquids, TheLiquidThatSolidsFeedTogetherStandsBelowTheDeliquescenceOfEach) {
  struct Case {
    std::string model, line;
    std::vector<int64> solids;
  };
  const Case cases[] = {
      {"Model II", "294.20 1.0 1.0 1 0 0.7000 4e-3 0 0 2e-3 0 0 0 0 3.8e-3 0 0 0 0 0 0", {10}},
      {"Model III", "298.15 1.0 1.0 1 0 0.6100 1e-3 0 4e-3 2e-3 1e-3 0 0 0 0 0 0 0 0 0 0", {20, 26}},
      // Three solids at once: the dry result holds Na2SO4.10H2O, NaHSO4.H2O
      // and NaNO3.Na2SO4.H2O, and the liquid that all three feed lies lower,
      // beside the first and the last, though no two of them feed one.
      {"Model IV", "263.15 1.0 1.0 1 0 0.6025 1e-3 0 4e-3 2e-3 1e-3 0 0 0 0 0 0 0 0 0 0", {19, 26}},
      // (NH4)2SO4 with letovicite at 303.15 K, RH 0.6775: the search of the
      // pair takes five trials to reach a liquid below the tolerance.
      {"Model II", "303.15 1.0 1.0 1 0 0.6775 1.6E-04 3.84E-03 0 2.0E-03 0 0 0 0 0 0 0 0 0 0 0", {10}},
      // Exactly three sources, NH4Cl, Na2SO4.10H2O and HCl(g): the liquid of
      // all three lies lower, beside the decahydrate.
      {"Model IV", "271.30 1.0 1.0 1 0 0.7850 0 2e-05 2e-05 1e-05 0 2e-05 0 0 0 0 0 0 0 0 0", {19}},
      // One salt, Na2SO4.10H2O, with the HCl that the gas holds: a liquid of
      // NaCl with a little NaHSO4 beside the decahydrate; so at RH 0.8125,
      // where the speciation of the pair's liquid moves its water far from
      // that of its first share of HSO4-.
      {"Model IV", "278.15 1.0 1.0 1 0 0.8600 3e-05 0 2e-04 1e-04 0 3e-05 0 0 0 0 0 0 0 0 0", {19}},
      {"Model IV", "278.15 1.0 1.0 1 0 0.8125 3e-05 0 2e-04 1e-04 0 3e-05 0 0 0 0 0 0 0 0 0", {19}},
      // Letovicite with 0.3 HNO3 per unit at 263.15 K, RH 0.5075: the acid
      // that a liquid of the salt takes up turns its NH4+ into NH4NO3, and
      // the liquid stands beside both solids.
      {"Model IV", "263.15 1.0 1.0 1 0 0.5075 1.3e-04 3.0e-04 0 2.0e-04 3.0e-05 0 0 0 0 0 0 0 0 0 0", {11, 13}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line);
    const auto solved = eraz_test::run_problems(c.model, {c.line});
    ASSERT_EQ(solved.size(), 1u);
    const SolvedProblem& r = solved[0];
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.nMin, 2);
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_GT(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    expect_solids(r, c.solids);
  }
}

// Dry results that stand as the lowest state of their solids, without a
// letter: Na2SO4 (1e-8 mol, with 1e-8 mol of HNO3 in the gas) in Model III
// at 298.15 K, RH 0.84 and 0.87, and in Model IV at RH 0.87, where the
// decahydrate lies lower than the anhydrous salt (by 0.36 RT a formula unit
// at RH 0.84, by 0.7 RT at 0.87) and neither feeds a liquid that would be
// kept: the decahydrate stands, as it does at RH 0.85; and (NH4)2SO4 with
// letovicite in Model III at RH 0.6875, below the mutual deliquescence of
// the two, whose pair of trial liquids the test of the dry result searches
// with the sulfate at its own speciation and finds none lower. With the
// lower sibling switched off (option 3), the higher form stands alone: the
// decahydrate at RH 0.70 without Na2SO4, Na2SO4 at RH 0.84 without the
// decahydrate; a sibling test that took the form switched off would mark
// either with S after a second try. At RH 0.84 the first try ends on
// Na2SO4, and the second, which starts from the decahydrate its sibling test
// finds, stands (two tries, the optimiser's code 0): sent through the fresh
// tries first, the same decahydrate would take four.
TEST(TraceLiquids, ADryResultStandsAsTheLowestStateOfItsSolidsWithoutALetter) {
  struct Case {
    std::string model, line;
    std::vector<int64> solids;
    int64 nMin = 0, iFail = -1;  // pinned where given
  };
  const std::string sulfate = " 1e-8 0 2e-8 1e-8 1e-8 0 0 0 0 0 0 0 0 0 0";
  const std::string oneSolidOption = " 1e-8 0 2e-8 1e-8 1e-8 0 0 0 0 0 0 0 0 0 1";
  const Case cases[] = {{"Model III", "298.15 1.0 1.0 1 0 0.8400" + sulfate, {19}, 2, 0},
                        {"Model III", "298.15 1.0 1.0 1 0 0.8500" + sulfate, {19}},
                        {"Model III", "298.15 1.0 1.0 1 0 0.8700" + sulfate, {19}},
                        {"Model IV", "298.15 1.0 1.0 1 0 0.8700" + sulfate, {19}},
                        {"Model III", "298.15 1.0 1.0 1 0 0.6875 7.0e-04 3.3e-03 0 2.0e-03 0 0 0 0 0 0 0 0 0 0 0", {10, 11}},
                        {"Model III", "298.15 1.0 1.0 1 0 0.7000" + oneSolidOption + " 18 3", {19}},
                        {"Model III", "298.15 1.0 1.0 1 0 0.8400" + oneSolidOption + " 19 3", {18}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line);
    const auto solved = eraz_test::run_problems(c.model, {c.line});
    ASSERT_EQ(solved.size(), 1u);
    const SolvedProblem& r = solved[0];
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    expect_solids(r, c.solids);
    if (c.nMin != 0) {
      EXPECT_EQ(r.nMin, c.nMin);
    }
    if (c.iFail >= 0) {
      EXPECT_EQ(r.iFail, c.iFail);
    }
  }
}

// NH4Cl with the double salt Na2SO4.(NH4)2SO4.4H2O (2e-8 mol NH4+, 1e-8 mol
// of Na+, SO4-- and Cl-) in Model IV at 268.15 K, NH3 kept out of the gas.
// With the humidity of ice saturation (water option -1) the first try ends
// without a liquid, which NH4Cl would dissolve into; the next try reaches
// the solution beside Na2SO4.10H2O, lower in the objective, whose H2SO4(g)
// the optimiser holds at its lower bound, above the pressure over the
// liquid: the letter G. That failure is the bound's, and the solution
// stands, as it does when the same humidity is given as a fixed one: the
// same phases and amounts, with G and without S.
TEST(TraceLiquids, ASolutionFailingOnlyByAGasAtItsBoundStandsOverTheDryResult) {
  const std::vector<std::string> lines = {
      "268.15 1.0 1.0 -1 0 0 0 2.0E-8 1.0E-8 1.0E-8 0 1.0E-8 0 0 0 0 0 3 0 0 0",
      "268.15 1.0 1.0 1 0 0.952589 0 2.0E-8 1.0E-8 1.0E-8 0 1.0E-8 0 0 0 0 0 3 0 0 0"};
  const auto solved = eraz_test::run_problems("Model IV", lines);
  ASSERT_EQ(solved.size(), lines.size());
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "G");
    EXPECT_GT(r.state.moles(1, 2), 0);   // NH4+ in the liquid
    EXPECT_GT(r.state.moles(4, 19), 0);  // beside Na2SO4.10H2O
    EXPECT_EQ(r.state.moles(4, 17), 0);  // no NH4Cl left
  }
  EXPECT_EQ(solved[0].nMin, 2);
  // The two humidities differ below the sixth digit: so do the liquids.
  for (const auto& [t, s] : {std::pair<int64, int64>{1, 2}, {1, 3}, {2, 2}, {2, 4}, {3, 1}})
    EXPECT_LT(fort::abs(solved[0].state.moles(t, s) / solved[1].state.moles(t, s) - 1), 1.0E-4Q) << t << " " << s;
}

// Hydrochloric acid and NH4Cl (1e-5 mol each) in Model IV with 1e-7 mol of
// water held in the particle: the first try ends on the far branch (letter
// X), and the tries held below its start, and the one from the solids alone,
// find no point that meets the balances, as all the water stays in the
// liquid. Their result is set aside for the first try's: the report carries
// no warning of their code 2 beside the code 6 of the result it prints.
TEST(TraceLiquids, ATrySetAsideLeavesNoWarningOfItsCode) {
  const auto solved =
      eraz_test::run_problems("Model IV", {"298.15 1 1 3 0 1e-7 1e-5 1e-5 0 0 0 2e-5 0 0 0 3 3 3 3 3 0"});
  ASSERT_EQ(solved.size(), 1u);
  const SolvedProblem& r = solved[0];
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(r.iFail, 6);
  EXPECT_EQ(r.nMin, 4);
  EXPECT_NE(r.err.find('X'), std::string::npos);
  for (const std::string& l : eraz_test::read_lines("dozi.rs1"))
    EXPECT_EQ(l.find("Warning: SQPMIN iFail"), std::string::npos) << l;
}

// The solver's test of a dry result made to find a liquid that its solids
// feed (one that would be kept, unless a case says otherwise), whatever the
// result, so that the tries it decides can be watched.
class ForcedDryResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    verdict = TRIAL_LIQUIDS::Feeding::Kept;
    SOLVE_ROUTINES::SolidsFeedALiquid = &fed;
  }
  void TearDown() override { SOLVE_ROUTINES::SolidsFeedALiquid = &TRIAL_LIQUIDS::SOLIDS_FEED_A_LIQUID; }
  static inline TRIAL_LIQUIDS::Feeding verdict = TRIAL_LIQUIDS::Feeding::Kept;
  static TRIAL_LIQUIDS::Feeding fed(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                                    const fort::FRef<real, 2>&) {
    return verdict;
  }
};

// Solid NH4Cl of Model IV at 263.15 K, RH 0.80, stands from the first try; the
// later tries end with the liquid of almost no water that the model's range
// excludes (letter X), of lower objective. Those results fail a check and are
// not kept: the dry result stands after every try, and, still found to feed
// a liquid, carries the letter S and its paragraph.
TEST_F(ForcedDryResultTest, ALaterTryWhoseResultFailsACheckLeavesTheDryResultWithTheLetterS) {
  const auto solved = eraz_test::run_problems("Model IV", {"263.15 1.0 1.0 1 0 0.80 0 1e-5 0 0 0 1e-5 0 0 0 0 0 0 0 0 0"});
  ASSERT_EQ(solved.size(), 1u);
  const SolvedProblem& r = solved[0];
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(r.nMin, 3);
  EXPECT_EQ(r.err, "S");
  EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
  EXPECT_GT(r.state.moles(4, 17), 0);
  const std::string report = report_text();
  EXPECT_NE(report.find("  Warning: there is no liquid phase, but a solid present would\n"), std::string::npos);
}

// Ice and (NH4)2SO4 of Model II at 212.91 K, whose first try fails a check
// and whose second ends without a liquid: the test of that result makes the
// third try too.
TEST_F(ForcedDryResultTest, ADryResultOfTheSecondTryIsFollowedByTheThird) {
  const auto solved = eraz_test::run_problems(
      "Model II", {"212.91 1 4.45 4 0 4.15354e-09 0.0 336e-14 0.0 168e-14 0.0 0.0 0.0 0.0 4e-14 0 0 0 0 0 2 7 3 4 3"});
  ASSERT_EQ(solved.size(), 1u);
  ASSERT_FALSE(solved[0].stopped);
  EXPECT_EQ(solved[0].nMin, 3);
}

// Ice and (NH4)2SO4 of Model I at 213.52 K whose first two tries fail a
// check and whose third ends without a liquid: that result is tested too,
// and, still found to feed a liquid with no try left and no liquid to start
// from, carries the letter S.
TEST_F(ForcedDryResultTest, ADryResultOfTheThirdTryIsTestedToo) {
  const auto solved = eraz_test::run_problems(
      "Model I", {"213.52 1 0.1255 3 1 7.94097e-06 0.0 85072e-10 0.0 42536e-10 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"});
  ASSERT_EQ(solved.size(), 1u);
  const SolvedProblem& r = solved[0];
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(r.nMin, 3);
  EXPECT_EQ(r.err, "S");
  EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
}

// NaCl with (NH4)2SO4 in Model IV at 263.15 and 268.15 K: the first try ends
// on a chloride liquid of some 4e5 mol/kg beside (NH4)2SO4 and the double
// salt, the model's lowest state but beyond its range, which every try once
// reached (the letter X). The next try holds the liquid below the start of
// that branch on its dilution line and finds the state of the neighbouring
// humidities: solid NH4Cl beside Na2SO4.(NH4)2SO4.4H2O, without a letter.
// So it does for (NH4)2SO4 with NH4NO3 in Model IV below 225 K, where an
// optimiser call ends on a liquid of 8,000 to 18,000 mol/kg NH4+ (once
// printed without a letter, or with G or R, which blame the gases or the
// speciation, not the liquid): the next call of the try, or the next try,
// finds the two salts (and ice). And for NH4Cl, NaNO3, NaCl and
// NaNO3.Na2SO4.H2O at 264.14 K, which once carried S from a liquid of NH4Cl
// and NaNO3 of 18,000 mol/kg on the far branch, lower than the salts: no
// liquid within the range is, and the salts stand without a letter. And
// (NH4)2SO4 with NH4NO3 at 222.14 K, RH 0.46, their gases kept out, whose
// every try ends on a liquid of some 10,000 mol/kg NH4+, the later ones too
// though held below the start of the first one's branch: the try from the
// solids alone that follows reaches the two salts, as at RH 0.43 and 0.535,
// and they stand. So they do at 195.15 K, RH 0.30: the try from the solids
// alone, made without the row that holds a liquid below the far branch (its
// trace amounts need not meet it), stands with the optimiser's code of that
// try, 6; the same try keeping the row ends with 0 beside the same salts.
// And so at 215.15 K with every gas free (RH 0.19, 0.38 and 0.40, and with
// more nitrate at RH 0.29), between humidities whose salts stand clean: the
// salts of the try from the solids alone, or of an earlier try that ended
// without a liquid, fail the test of the gases over the solids only for
// H2SO4(g), some 1e-31 mol that the optimiser does not resolve, beside the
// 2.2e-32 mol that (NH4)2SO4 fixes; with that trace at the pressure of the
// salt they pass every check and stand. Each try's traces are judged at the spacing of that try,
// which comes back with its result: at RH 0.38, judged at the spacing of
// another try, the product of the pressures of HNO3(g) and NH3(g) would end
// 0.2 % off the constant of NH4NO3.
TEST(TraceLiquids, AfterALiquidBeyondTheRangeTheNextTryFindsTheStateWithinIt) {
  struct Case {
    std::string line;
    std::vector<int64> solids;
    int64 nMin;
    int64 iFail = -1;  // pinned where given
    // The products of the gases over the solids pinned to 1e-4 of their
    // constants, traces included (the tolerance of the checks is 0.005).
    bool pinned = false;
  };
  const Case cases[] = {
      {"263.15 1.0 1.0 1 0 0.6050 0 2e-5 1e-5 1e-5 0 1e-5 0 0 0 0 0 0 0 0 0", {17}, 2},
      {"268.15 1.0 1.0 1 0 0.7500 0 2e-5 1e-5 1e-5 0 1e-5 0 0 0 0 0 0 0 0 0", {17}, 2},
      {"222.14 1.000 1.00 1 0 0.3899 0.0 41840e-11 0.0 18106e-11 5628e-11 0.0 0.0 0.0 0.0 3 3 3 3 3 0", {10}, 1},
      {"220.51 0.2043 0.6031 2 0 9.754377e-04 0.0 3.925300e-06 0.0 1.651212e-06 6.228758e-07 0.0 0.0 0.0 0.0 0 0 4 0 3 0",
       {10}, 1},
      {"221.40 1.000 1.00 1 0 0.2678 0.0 2555e-11 0.0 858e-11 839e-11 0.0 0.0 0.0 0.0 0 0 3 3 0 0", {10}, 2},
      {"264.14 1.000 1.00 1 0 0.6130 0.0 1295e-11 3681e-11 425e-11 1451e-11 2675e-11 0.0 0.0 0.0 0 3 4 0 3 0", {17}, 2},
      {"222.14 1.000 1.00 1 0 0.4600 0.0 2.5000e-07 0.0 5.0000e-08 1.5000e-07 0.0 0.0 0.0 0.0 3 3 3 3 3 1 1 3", {13}, 4},
      {"195.15 1.000 1.00 1 0 0.3000 0.0 2.5000e-07 0.0 5.0000e-08 1.5000e-07 0.0 0.0 0.0 0.0 3 3 3 3 3 0", {13}, 4, 6},
      {"215.15 1.0 1.0 1 0 0.1900 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}, 4},
      {"215.15 1.0 1.0 1 0 0.4000 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}, 4, -1, true},
      {"215.15 1.0 1.0 1 0 0.3800 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}, 4, -1, true},
      {"215.15 1.0 1.0 1 0 0.2900 0.0 3.0e-4 0.0 0.5e-4 2.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}, 4, -1, true},
      {"195.15 1.0 1.0 1 0 0.3000 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}, 4, -1, true},
      {"215.15 1.0 1.0 1 0 0.2000 0.0 4.0e-4 0.0 1.0e-4 2.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}, 5, -1, true}};
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  const auto solved = eraz_test::run_problems("Model IV", lines);
  ASSERT_EQ(solved.size(), lines.size());
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const SolvedProblem& r = solved[k];
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.nMin, cases[k].nMin);
    if (cases[k].iFail >= 0) {
      EXPECT_EQ(r.iFail, cases[k].iFail);
    }
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    for (const int64 solid : cases[k].solids) EXPECT_GT(r.state.moles(4, solid), 0) << solid;
    if (cases[k].pinned) {
      EXPECT_LT(worst_product_off(r), 1e-4Q) << fort::to_string(worst_product_off(r));
    }
  }
}

// Where no try ends on the far branch and every one fails, without a liquid,
// only the test of the gases over its solids, for traces that no step of the
// optimiser moves: the lowest of those states with the traces at the
// pressures their solids fix stands. (NH4)2SO4 with NH4NO3 in Model IV at
// 225.15 K, RH 0.06, whose tries hold 4.1e-31 to 9.3e-31 mol of H2SO4(g)
// where the salts fix 6.2e-31 (the later tries tell apart no change below
// 4.7e-31 mol); the same salts in Model II at 225.15 K, RH 0.31; and
// (NH4)2SO4 with 0.2 % of its NH4+ as H+ at 204.37 K, RH 0.2051, beside
// (NH4)3H(SO4)2, whose H2SO4(g), 8.2 times its lower bound, must meet the
// constants of both salts. Each once stood with G between humidities that
// print the salts clean; each is now the salts without a letter, the gases
// over them at their constants, traces included.
TEST(TraceLiquids, WhereEveryTryFailsOnlyForTracesOverItsSolidsTheirStateStands) {
  struct Case {
    std::string model, line;
    std::vector<int64> solids;
  };
  const Case cases[] = {
      {"Model IV", "225.15 1.0 1.0 1 0 0.0600 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}},
      {"Model IV", "204.37 1.000 1.00 1 0 0.2051 135e-11 120703e-11 0.0 60419e-11 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
       {10, 11}},
      {"Model II", "225.15 1.0 1.0 1 0 0.3100 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", {10, 13}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line);
    const SolvedProblem r = solve_one(c.model, c.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.nMin, 3);
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    expect_solids(r, c.solids);
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    EXPECT_LT(worst_product_off(r), 1e-4Q);
  }
}

// The solver's test of a dry result made, while one lives, to find a trace
// liquid that the (NH4)2SO4 present feeds, dissolved whole: too little for
// the result processing to keep, so that the dry result stands, and a liquid
// that the solver starts once more from with no try left. Its try, which
// keeps no liquid lower than the dry result, sets that result aside and puts
// it back. The liquid is given: of the lines tried, none whose traces the
// solver puts at their solids' pressures (in the cold, the gases free) has
// salts that feed a trace liquid of their own.
class TraceLiquidOfAmmoniumSulfate {
 public:
  TraceLiquidOfAmmoniumSulfate() { SOLVE_ROUTINES::SolidsFeedALiquid = &fed; }
  ~TraceLiquidOfAmmoniumSulfate() { SOLVE_ROUTINES::SolidsFeedALiquid = &TRIAL_LIQUIDS::SOLIDS_FEED_A_LIQUID; }
  TraceLiquidOfAmmoniumSulfate(const TraceLiquidOfAmmoniumSulfate&) = delete;
  TraceLiquidOfAmmoniumSulfate& operator=(const TraceLiquidOfAmmoniumSulfate&) = delete;

 private:
  static TRIAL_LIQUIDS::Feeding fed(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                                    const fort::FRef<real, 2>&) {
    using namespace TRIAL_LIQUIDS;
    nFedSources = 1;
    FED_TYPES[0] = 4;
    FED_INDICES[0] = 10;
    FED_WEIGHTS[0] = 1;
    FED_AMMONIA = 0;
    FedSibling = false;
    FED_LIQUID.fill(0);
    FED_LIQUID(1, 2) = 2;                  // NH4+
    FED_LIQUID(2, 2) = 1;                  // SO4--
    FED_LIQUID(3, 1) = 55.508681Q / 5.8Q;  // water: 5.8 mol/kg of the salt
    return Feeding::Trace;
  }
};

// The note under the gases says what was done for each gas near its lower
// bound. A trace that the solver put below its bound, at the pressure that
// the salts fix, 1,600 to 18,000 times below it (H2SO4(g) at 1.1e-36 mol
// over (NH4)2SO4 beside NH3 in Model II; 1.2e-35 mol over (NH4)2SO4 and
// NH4NO3 in Model IV), is listed as put there, not as within a factor of 5
// of the bound, which it once was; so it is where that dry result was set
// aside for one more try from a trace liquid that its solids feed (whose
// start clears the record of the moves) and put back, the try counted. A
// gas that the optimiser holds at its bound over a liquid (H2SO4(g) at
// 2.0e-32 mol beside Na2SO4.10H2O), and a trace that the solver put at its
// salts' pressure above its bound (2.19e-32 mol at 215.15 K), keep the note
// of the gases near their bounds.
TEST(TraceLiquids, TheNoteUnderTheGasesSaysWhatWasDoneForAGasNearItsBound) {
  const std::string nearBound =
      "\n"
      " Warning: the numbers of gas phase moles of  1 gases are\n"
      " present at amounts within a factor of  5.00 of the lower\n"
      " bound assigned in the minimisation software. The numbers of\n"
      " moles (and partial pressures) may therefore be too small to\n"
      " be determined. The affected gases are listed below:\n"
      "   H2SO4(g) \n";
  const std::string putBelow =
      "\n"
      " Note: the numbers of gas phase moles of  1 gases lie below\n"
      " the lower bound assigned in the minimisation software. The\n"
      " minimisation cannot take them there: each was put afterwards\n"
      " at the partial pressure that the solid(s) present fix. The\n"
      " gases are listed below:\n"
      "   H2SO4(g) \n";
  const std::string modelII = "230 1 1 1 0 0.30 0 2e-8 0 1e-8 0 0 0 0 1e-8 0 0 0 0 0 0";
  const std::string modelIV =
      "193.50 1.000 1.00 1 0 0.1755 0.0 1924e-11 0.0 106e-11 1712e-11 0.0 0.0 0.0 0.0 0 0 0 0 0 0";
  struct Case {
    std::string model, line;
    const std::string& note;
    const std::string& not_there;
    int64 triesAfterTraceLiquid = 0;  // with TraceLiquidOfAmmoniumSulfate: the tries made, that one included
  };
  const Case cases[] = {
      {"Model II", modelII, putBelow, nearBound},
      {"Model IV", modelIV, putBelow, nearBound},
      {"Model II", modelII, putBelow, nearBound, 4},
      {"Model IV", modelIV, putBelow, nearBound, 5},
      {"Model IV", "268.15 1.0 1.0 1 0 0.87 0 2.0E-8 1.0E-8 1.0E-8 0 1.0E-8 0 0 0 0 0 3 0 0 0", nearBound, putBelow},
      {"Model IV", "215.15 1.0 1.0 1 0 0.3900 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0", nearBound,
       putBelow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line + (c.triesAfterTraceLiquid > 0 ? ", after a trace liquid" : ""));
    std::optional<TraceLiquidOfAmmoniumSulfate> traceLiquid;
    if (c.triesAfterTraceLiquid > 0) traceLiquid.emplace();
    const SolvedProblem r = solve_one(c.model, c.line);
    ASSERT_FALSE(r.stopped);
    if (c.triesAfterTraceLiquid > 0) {
      EXPECT_EQ(r.nMin, c.triesAfterTraceLiquid);
      EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    }
    const std::string report = report_text();
    const std::size_t from = report.find("**  GASES  **"), to = report.find("**  SOLIDS  **");
    ASSERT_LT(from, to);
    const std::string gases = report.substr(from, to - from);
    EXPECT_NE(gases.find(c.note), std::string::npos) << gases;
    EXPECT_EQ(gases.find(c.not_there), std::string::npos) << gases;
  }
}

// The same salts of Model IV at 225.15 K, RH 0.06, where the test of a dry
// result finds a liquid that their solids feed. A trace liquid, which the
// result processing would drop: their state, the traces at the pressures
// the salts fix, stands as without it. A liquid that would be kept: no state
// of the solids alone stands, and the last try's result stands as that try
// left it, its trace of H2SO4(g) off the constants of the salts (the letter
// G); it is no dry result that stood, so no letter S and no try from the
// liquid.
TEST_F(ForcedDryResultTest, WhereEveryTryFailsOnlyForTracesTheirStateStandsUnlessItsSolidsFeedAKeptLiquid) {
  struct Case {
    TRIAL_LIQUIDS::Feeding verdict;
    std::string err;
  };
  const Case cases[] = {{TRIAL_LIQUIDS::Feeding::Trace, ""}, {TRIAL_LIQUIDS::Feeding::Kept, "G"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    verdict = c.verdict;
    const SolvedProblem r =
        solve_one("Model IV", "225.15 1.0 1.0 1 0 0.0600 0.0 3.0e-4 0.0 1.0e-4 1.0e-4 0.0 0.0 0.0 0.0 0 0 0 0 0 0");
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.nMin, 3);
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    expect_solids(r, {10, 13});
    if (c.err.empty()) {
      EXPECT_LT(worst_product_off(r), 1e-4Q);
    } else {
      EXPECT_GT(worst_product_off(r), 0.005Q);
    }
  }
}

// Liquids that every try leaves beyond the range. Hydrochloric acid with a
// little NH4Cl in Model IV whose 7.1e-4 mol of water all stays in the
// particle: every try ends with a liquid of some 170 mol/kg, beyond the
// saturation of NH4Cl. (NH4)2SO4 with NH4NO3 in Model II at 185 K, RH 0.25,
// their salts switched off: the water activity of the liquid's dilution line
// falls to 0.8 and rises again, so that no liquid of the branch of the
// dilute solution meets the humidity, and every try ends on a liquid of
// 8,000 mol/kg past that lowest activity, where the gases and the
// speciation fail their checks too; the try from the solids alone that
// follows ends without a liquid, but a liquid that its solids feed lies
// lower, and a dry result so undercut is set aside as well. Each result
// keeps its letter X and the report says that the liquid lies outside the
// range of the model, ending on what the user may do that the input takes:
// more water for the first; for the second, whose lowest activity lies
// above the greatest humidity taken at 185 K with ice free (saturation over
// ice, 0.46777), only to let the solids form. The range is tested after
// every optimiser call that passes the other checks, so that the call loop
// takes up a liquid beyond it as any failed result: the NH4Cl liquid's last
// try makes all four calls, where a range tested only after a failed check
// would let the first call's liquid end the try (one call, the same amounts
// and letters).
TEST(TraceLiquids, ALiquidThatEveryTryLeavesBeyondTheRangeCarriesTheLetterX) {
  struct Case {
    std::string model, line, err, paragraph;
    int64 nMin, nOpt, iFail;
    std::string advice;
  };
  const Case cases[] = {
      {"Model IV", "280.82 0.01402 0.235 3 0 0.000709566 10e-4 1e-4 0.0 0.0 0.0 11e-4 0.0 0.0 0.0 0 4 3 4 0 0", "X",
       "  Warning: the aqueous phase lies outside the range of the\n"
       "  model, which holds for solutions of these ions only below\n", 3, 4, 6,
       "   NH4Cl \n  Solve with more water.\n\n"},
      {"Model II",
       "185.00 1.0 1.0 1 0 0.25 0.0 7e-8 0.0 3e-8 1e-8 0.0 0.0 0.0 0.0 0 0 0 0 0 6 10 3 13 3 14 3 15 3 11 3 12 3", "XGR",
       "  Warning: the aqueous phase lies outside the range of the\n"
       "  model, which holds for a solution only on the branch that a\n", 4, 4, 6,
       "  no liquid of the dilute branch meets a humidity much below.\n"
       "  Let the solids form where their options switch them off.\n\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line);
    const auto solved = eraz_test::run_problems(c.model, {c.line});
    ASSERT_EQ(solved.size(), 1u);
    ASSERT_FALSE(solved[0].stopped);
    EXPECT_EQ(solved[0].err, c.err);
    EXPECT_EQ(solved[0].nMin, c.nMin);
    EXPECT_EQ(solved[0].nOpt, c.nOpt);
    EXPECT_EQ(solved[0].iFail, c.iFail);
    const std::string report = report_text();
    const std::size_t at = report.find(c.paragraph);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = report.find("\n\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(report.substr(0, end + 2).ends_with(c.advice)) << report.substr(at, end + 2 - at);
  }
}

// (NH4)2SO4 with NH4NO3 in Model II at 194.56 K, 1.6 m3 at 0.31 atm, RH 0.2466
// to 0.2474: the first try ends on a trace liquid on the far branch (3e-19
// mol of water at a water activity of 0.36 against the humidity), the later
// tries end with the two salts beside a trace of H2SO4(g) that the solve
// cannot resolve, and so does the try from the solids alone: no try passes.
// With that trace at the pressure the salts fix, their state stands over
// the far-branch liquid: no X, no liquid, and none of the liquid's letters
// (W, P, S, R), nor G.
const std::vector<std::string> kFarBranchBesideSalts =
    at_humidities("194.56 0.3143 1.5993 1 0", {"0.2466", "0.2470", "0.2474"},
                  "0.0 7.872239e-11 0.0 1.563561e-13 7.840967e-11 0.0 0.0 0.0 0.0 0 0 0 0 0 0");

// Each line solved as the salts, with the letters ERR.
void expect_the_salts(const std::string& err) {
  const auto solved = eraz_test::run_problems("Model II", kFarBranchBesideSalts);
  ASSERT_EQ(solved.size(), kFarBranchBesideSalts.size());
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.nMin, 4);
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    // Every sulfate in (NH4)2SO4, and the nitrate in NH4NO3 and HNO3(g).
    EXPECT_LT(fort::abs(r.state.moles(4, 10) / 1.563561e-13Q - 1), 1e-3Q);
    EXPECT_LT(fort::abs((r.state.moles(4, 13) + r.state.moles(5, 2)) / 7.840967e-11Q - 1), 1e-6Q);
    // Without a letter, the gases over the salts at their constants.
    if (err.empty()) {
      EXPECT_LT(worst_product_off(r), 1e-4Q);
    }
  }
}

TEST(TraceLiquids, WhereNoTryPassesTheResultWithinTheRangeStandsOverTheFarBranch) { expect_the_salts(""); }

// The same lines where no state of the solids alone stands (each found to
// feed a liquid that would be kept): the result that fails least stands, the
// lowest in the objective of those within the range, the salts with G (their
// trace left where the try left it), no higher than the far-branch liquid.
TEST_F(ForcedDryResultTest, WhereNoStateOfTheSolidsAloneStandsTheLowestFailedResultWithinTheRangeDoes) {
  expect_the_salts("G");
}

}  // namespace
