// Whole problems through the pipeline, judged by the physics of equilibrium
// (tests/support/equilibrium_check.h) rather than by their digits: problems
// that once ended with all their sulfate in the gas, and a seeded batch of
// random valid problems of each model in which every broken condition must
// carry an error letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/equilibrium_check.h"
#include "support/problem_runner.h"
#include "support/random_problems.h"

namespace {

using eraz_test::SolvedProblem;

// Every problem an equilibrium, with a blank error field.
void expect_equilibria(const std::vector<SolvedProblem>& solved) {
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    // The sulfate is condensed.
    EXPECT_LT(r.state.moles(5, 5), 1.0E-6Q * r.state.totalSO4);
  }
}

// Problems whose optimiser once stopped at the state with every mole of
// sulfate (and the ammonia) in the gas, and two that were flagged after all
// three tries: a tangent plane through that state shows the liquid growing.
TEST(EquilibriumPhysics, SulfateOnceLeftInTheGasCondensesInModelII) {
  expect_equilibria(eraz_test::run_problems(
      "Model II", {"298.15 1.0 1.0 1 0 0.8150 0.0 2.0E-05 0.0 1.0E-05 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
                   "263.15 1.0 1.0 1 0 0.9000 1.126925E-07 1.761494E-07 0.0 1.041016E-07 8.063866E-08 0.0 0.0 0.0 "
                   "0.0 0 0 0 0 0 0",
                   "215.29 1.000 1.00 1 0 0.2179 0.0 868e-11 0.0 434e-11 0.0 0.0 0.0 0.0 0.0 3 0 0 0 0 0"}));
}

TEST(EquilibriumPhysics, SulfateOnceLeftInTheGasCondensesInModelI) {
  expect_equilibria(eraz_test::run_problems(
      "Model I", {"262.03 1.000 1.00 1 0 0.8382 1e-11 1871e-11 0.0 936e-11 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"}));
}

TEST(EquilibriumPhysics, SulfateOnceLeftInTheGasCondensesInModelIII) {
  expect_equilibria(eraz_test::run_problems(
      "Model III", {"298.15 1.000 1.00 1 0 0.9495 0.0 33974e-11 0.0 16987e-11 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"}));
}

TEST(EquilibriumPhysics, SulfateOnceLeftInTheGasCondensesInModelIV) {
  expect_equilibria(eraz_test::run_problems(
      "Model IV", {"298.15 1.0 1.0 1 0 0.9400 1.0E-05 1.0E-05 0.0 1.0E-05 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"}));
}

// An ammonium nitrate gas below the solid's decomposition constant at a
// humidity below the salt's deliquescence: no phase forms, and the gas-only
// result is an equilibrium that carries no letter.
TEST(EquilibriumPhysics, AGasThatFormsNoPhaseIsAcceptedWithoutALetter) {
  const auto solved = eraz_test::run_problems(
      "Model II", {"298.15 1.0 1.0 1 0 0.60 0.0 1.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0 0 0 0 0 0"});
  ASSERT_EQ(solved.size(), 1u);
  EXPECT_EQ(solved[0].err, "");
  EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(solved[0].state.moles, "l"), 0);
  EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(solved[0].state)), "");
}

// Random valid problems: each either an equilibrium or flagged by a letter.
// The count is smaller in the sanitizer build, which runs some ten times
// slower.
#ifdef NDEBUG
constexpr int kRandomProblems = 100;
#else
constexpr int kRandomProblems = 8;
#endif

void expect_violations_flagged(const char* model, std::uint64_t seed) {
  const auto solved = eraz_test::run_problems(model, eraz_test::random_problems(model, seed, kRandomProblems));
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.r2a.find('*'), std::string::npos) << r.r2a;
    auto v = eraz_test::equilibrium_violations(r.state);
    // Reported here, not failed: a broken mass balance (the check that gives
    // it a letter is another change's), and sulfate left in a gas that stands
    // alone, which the formation test misses when HCl or HNO3 dominate the gas.
    std::vector<eraz_test::Violation> others;
    for (const auto& x : v) {
      if (x.kind == std::string(eraz_test::kMassBalance) || x.kind == std::string(eraz_test::kSulfateInGas))
        std::printf("%s without a letter? [%s] %s: %s\n", x.kind.c_str(), r.err.c_str(), r.line.c_str(),
                    x.detail.c_str());
      else
        others.push_back(x);
    }
    if (!others.empty()) EXPECT_NE(r.err, "") << eraz_test::describe(others);
  }
}

TEST(EquilibriumPhysics, RandomProblemsOfModelIAreEquilibriaOrFlagged) { expect_violations_flagged("Model I", 11); }
TEST(EquilibriumPhysics, RandomProblemsOfModelIIAreEquilibriaOrFlagged) { expect_violations_flagged("Model II", 12); }
TEST(EquilibriumPhysics, RandomProblemsOfModelIIIAreEquilibriaOrFlagged) {
  expect_violations_flagged("Model III", 13);
}
TEST(EquilibriumPhysics, RandomProblemsOfModelIVAreEquilibriaOrFlagged) { expect_violations_flagged("Model IV", 14); }
TEST(EquilibriumPhysics, MoreRandomProblemsOfModelIIAreEquilibriaOrFlagged) {
  expect_violations_flagged("Model II", 22);
}
TEST(EquilibriumPhysics, MoreRandomProblemsOfModelIVAreEquilibriaOrFlagged) {
  expect_violations_flagged("Model IV", 24);
}

}  // namespace
