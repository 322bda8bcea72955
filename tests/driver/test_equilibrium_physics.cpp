// Whole problems through the pipeline, judged by the physics of equilibrium
// (tests/support/equilibrium_check.h) rather than by their digits: problems
// that once ended with all their sulfate in the gas or far from equilibrium
// after every try, and seeded batches of random valid problems of each model
// in which every broken condition must carry an error letter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/general_routines.h"
#include "platform/fformat.h"
#include "support/equilibrium_check.h"
#include "support/problem_runner.h"
#include "support/random_problems.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"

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
// sulfate (and the ammonia) in the gas, and problems once flagged after all
// three tries, now solved by the tries that follow a failed one.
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
      "Model IV", {"298.15 1.0 1.0 1 0 0.9400 1.0E-05 1.0E-05 0.0 1.0E-05 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
                   // Once a liquid without water; once with Na2SO4.10H2O and
                   // HNO3(g) far above saturation.
                   "316.37 1.000 1.00 1 0 0.7681 0.0 94497e-11 100507e-11 97502e-11 0.0 0.0 0.0 0.0 0.0 3 3 3 3 3 0",
                   "275.41 1.000 1.00 1 0 0.8500 0.0 50976e-11 38370e-11 37813e-11 349e-11 13371e-11 0.0 0.0 0.0 0 "
                   "0 0 0 0 0"}));
}

// Model I lines with a total of water (1 to 53 mol) beside solutes of 1e-10 to
// 1e-6 mol, once flagged after three tries: scaled like the solutes, the
// water lost its finite bounds and made the step limit, relative to 1 + |x|,
// hold no solute, and the tries ended with ice beside a liquid above its
// saturation. They settle in the second try.
TEST(EquilibriumPhysics, TotalWaterBesideTraceSolutesSettlesInModelI) {
  const auto solved = eraz_test::run_problems(
      "Model I", {"207.80 0.5248 0.845 4 0 1.09616 10e-11 4e-11 0.0 6e-11 2e-11 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
                  "245.92 0.5155 0.116 3 0 19.0641 565e-12 309e-12 0.0 437e-12 0.0 0.0 0.0 0.0 0.0 3 3 3 3 3 0",
                  "202.56 0.3133 1.163 3 0 53.2308 1340e-9 170e-9 0.0 621e-9 268e-9 0.0 0.0 0.0 0.0 0 0 0 0 0 0"});
  expect_equilibria(solved);
  for (const SolvedProblem& r : solved) EXPECT_EQ(r.nMin, 2) << r.line;
}

// Ammonium sulfate at 258 K and a humidity above ice saturation, ice switched
// off, in 4 m3 with the water dissociated: a solution supersaturated with
// respect to ice, with no letter and every condition of equilibrium met.
TEST(EquilibriumPhysics, SupercooledAmmoniumSulfateSettlesInModelIV) {
  expect_equilibria(eraz_test::run_problems(
      "Model IV", {"258.25 1 4.05 1 1 0.8898 0.0 55230e-5 0.0 27615e-5 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 1 1 3"}));
}

// Lines that the tries after a failed one once left flagged (gases above
// their pressures over the liquid, a liquid lost beside HCl and HBr with a
// little water, a species at its bound) or took thousands of evaluations
// over: with the air's term exact down to the last gas, and a total of water
// scaled with the solutes unless far above them, each settles in the second
// try.
TEST(EquilibriumPhysics, LinesOnceFlaggedOrSlowInTheLaterTriesSettleInTheSecond) {
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"Model I", "262.79 1 1 2 -1 0.00736076 307795e-9 0.0 0.0 699e-9 0.0 28807e-9 277590e-9 0.0 0.0 0 0 0 0 0 2 23 3 "
                  "19 3"},
      {"Model II", "195.29 1.0 1.0 1 0 0.219367 8951e-16 81226e-16 0.0 1065e-16 88047e-16 0.0 0.0 0.0 0.0 0 0 0 0 0 0"},
      {"Model III", "298.15 1 1 3 0 6.26823e-15 2722e-18 1866e-18 0.0 2294e-18 0.0 0.0 0.0 0.0 0.0 4 4 0 0 0 1 13 3"},
      {"Model IV", "180.00 1 0.2825 3 0 2.4542e-10 44993e-15 23945e-15 0.0 34469e-15 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"},
      {"Model IV", "298.61 1 1 4 0 3.00673e-08 0.0 11e-9 25e-9 10e-9 6e-9 10e-9 0.0 0.0 0.0 0 0 3 0 0 0"}};
  for (const auto& [model, line] : lines) {
    SCOPED_TRACE(model + ": " + line);
    const auto solved = eraz_test::run_problems(model, {line});
    ASSERT_EQ(solved.size(), 1u);
    ASSERT_FALSE(solved[0].stopped);
    EXPECT_EQ(solved[0].err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(solved[0].state)), "");
    EXPECT_EQ(solved[0].nMin, 2);
  }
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

// Dry salts with NH3 kept out of the problem (option 4), and allowed: no
// liquid is present, and a gas that only the rests of the solve hold fixes
// no NH3 pressure over the salt. (NH4)2SO4 at a humidity below its
// deliquescence, whose H2SO4(g) the rests leave (once 7.9e-6 atm of NH3 over
// the solid from 4.3e-28 mol of H2SO4(g)); and NH4Cl beside NH4NO3, the
// sodium sulfate decahydrate and the double sulfate in Model IV at 265.36 K,
// in a problem without acid, whose 8.7e-29 mol of HCl(g) holds the hydrogen
// that the NH3 and OH- of the dropped rests lack (once 1.4e10 atm of NH3,
// over a box at 0.28 atm). The report gives the product of the pressures
// that the solid fixes (with NH3 kept out, the product alone), or an NH3
// pressure no higher than 1e-9 atm (the congruent pressure of NH4Cl there,
// the root of its constant, is 1.1e-10).
TEST(EquilibriumPhysics, NoAmmoniaPressureOverADrySaltFromTheRestsOfTheSolve) {
  struct Case {
    std::string model, line;
    int64 solid;
    std::string reaction, product;
    bool productExpected;
  };
  const std::string sulfate = "(NH4)2SO4 = 2*NH3(g) + H2SO4(g)", chloride = "NH4Cl = HCl(g) + NH3(g)";
  const Case cases[] = {
      {"Model II", "298.15 1.0 1.0 1 0 0.30 0 2e-6 0 1e-6 0 0 0 0 0 0 0 4 0 0 0", 10, sulfate, " pNH3**2 * pH2SO4 =",
       true},
      {"Model II", "298.15 1.0 1.0 1 0 0.30 0 2e-6 0 1e-6 0 0 0 0 0 0 0 0 0 0 0", 10, sulfate, " pNH3**2 * pH2SO4 =",
       false},
      {"Model IV",
       "265.36 0.2826 2.0817 1 0 0.6519 0.0 3.759926e-11 2.001796e-10 1.109290e-10 1.476537e-11 1.155526e-12 0.0 0.0 "
       "0.0 4 0 4 4 4 0",
       17, chloride, " pHCl * pNH3 =", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ": " + c.line);
    const auto solved = eraz_test::run_problems(c.model, {c.line});
    ASSERT_EQ(solved.size(), 1u);
    const SolvedProblem& r = solved[0];
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l"), 0);
    EXPECT_GT(r.state.moles(4, c.solid), 0);
    int lines = 0, products = 0;
    for (const std::string& line : eraz_test::read_lines("dozi.rs1")) {
      if (line.find(c.reaction) == std::string::npos) continue;
      ++lines;
      if (line.rfind(c.product, 0) == 0) {
        ++products;
        continue;
      }
      ASSERT_NE(line.find("atm. NH3(g)"), std::string::npos) << line;
      real p = 0;
      ASSERT_EQ(fort::read_list(line.substr(0, line.find("atm.")), p), 0) << line;
      EXPECT_TRUE(p <= 1.0E-9Q) << line;
    }
    EXPECT_EQ(lines, 1);
    if (c.productExpected) {
      EXPECT_EQ(products, 1);
    }
  }
}

// One salt, by the phase rule: salt and water are two components, so at a
// fixed humidity the solid and its solution do not stand side by side beside
// the gas: below the deliquescence humidity the salt stays dry, above it
// dissolves. With a total of water too small to dissolve it all, solid and
// saturated solution stand together and set the humidity themselves: the
// deliquescence humidity, with no free variable and no letter P. The acid or
// ammonia gas kept out or let in changes none of this. The problems are the
// program's own solutions, judged by the physics as well; the humidities
// measured: 75.3 % for NaCl and 79.9 % for (NH4)2SO4 at 298 K (Tang and
// Munkelwitz 1993, Atmos. Environ. 27A, 467), within the 0.005 of the
// program's equilibrium tests, which also covers the spread of the
// measurements.
void expect_one_salt(const std::string& model, const std::string& salt, const std::string& gasesOut, int64 solid,
                     real deliquescence) {
  // The total of water: 0.1 m3 of air holds some 0.1 mol of it as vapour at
  // these humidities, and the rest dissolves about half the 0.1 mol of salt.
  const std::string total = "298.15 1.0 0.1 2 1 0.6 " + salt;
  const std::vector<std::string> lines = {total + " " + gasesOut + " 0", total + " 0 0 0 0 0 0",
                                          "298.15 1.0 1.0 1 1 " + fort::format("(F4.2)", deliquescence - 0.1Q) + " " +
                                              salt + " 0 0 0 0 0 0",
                                          "298.15 1.0 1.0 1 1 " + fort::format("(F4.2)", deliquescence + 0.1Q) + " " +
                                              salt + " 0 0 0 0 0 0"};
  const auto solved = eraz_test::run_problems(model, lines);
  ASSERT_EQ(solved.size(), lines.size());
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const SolvedProblem& r = solved[k];
    SCOPED_TRACE(r.line);
    ASSERT_FALSE(r.stopped);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(eraz_test::describe(eraz_test::equilibrium_violations(r.state)), "");
    const bool dissolved = GENERAL_ROUTINES::SUM_MOLES(r.state.moles, "l") > 0;
    const bool dry = r.state.moles(4, solid) > 0;
    if (k < 2) {
      EXPECT_TRUE(dissolved && dry);
      const real rh = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(r.state.T, r.state.P, r.state.V, r.state.moles, 1) /
                      CHEMMODEL_ROUTINES::PH2O_WATER(r.state.T);
      EXPECT_LT(fort::abs(rh - deliquescence), 0.005Q) << fort::to_string(rh);
    } else {
      EXPECT_EQ(dry, k == 2);
      EXPECT_EQ(dissolved, k == 3);
    }
  }
}

TEST(EquilibriumPhysics, SodiumChlorideMeetsItsSolutionOnlyAtItsDeliquescence) {
  expect_one_salt("Model III", "0.0 0.0 0.1 0.0 0.0 0.1 0.0 0.0 0.0", "0 3 0 0 0", 27, 0.753Q);
}

TEST(EquilibriumPhysics, AmmoniumSulfateMeetsItsSolutionOnlyAtItsDeliquescence) {
  expect_one_salt("Model II", "0.0 0.2 0.0 0.1 0.0 0.0 0.0 0.0 0.0", "3 3 3 3 3", 10, 0.799Q);
}

// Random valid problems over every kind of line the input accepts (conditions,
// water options, dissociation, amounts, compositions, trace gases, solid
// switches): each solved without a stop, and either an equilibrium or flagged
// by a letter. Each case runs a batch of its own in one process (so that ctest
// runs them side by side); the sanitizer build, some ten times slower, runs few.
#ifndef ERAZ_BOUNDS_CHECK
constexpr int kRandomProblems = 40;
#else
constexpr int kRandomProblems = 4;
#endif

void expect_violations_flagged(const std::string& model, std::uint64_t seed) {
  const auto solved = eraz_test::run_problems(model, eraz_test::random_problems(model, seed, kRandomProblems));
  for (const SolvedProblem& r : solved) {
    SCOPED_TRACE(r.line);
    if (r.stopped || r.r2a.empty()) {
      ADD_FAILURE() << "the run stopped:" << r.stopMessage;
      continue;
    }
    EXPECT_EQ(r.r2a.find('*'), std::string::npos) << r.r2a;
    const auto violations = eraz_test::equilibrium_violations(r.state);
    if (!violations.empty()) {
      EXPECT_NE(r.err, "") << eraz_test::describe(violations);
    }
  }
}

class RandomProblems : public ::testing::TestWithParam<std::pair<std::string, std::uint64_t>> {};

TEST_P(RandomProblems, AreEquilibriaOrFlagged) { expect_violations_flagged(GetParam().first, GetParam().second); }

INSTANTIATE_TEST_SUITE_P(EquilibriumPhysics, RandomProblems,
                         ::testing::Values(std::pair<std::string, std::uint64_t>{"Model I", 11},
                                           std::pair<std::string, std::uint64_t>{"Model I", 21},
                                           std::pair<std::string, std::uint64_t>{"Model II", 12},
                                           std::pair<std::string, std::uint64_t>{"Model II", 22},
                                           std::pair<std::string, std::uint64_t>{"Model II", 32},
                                           std::pair<std::string, std::uint64_t>{"Model III", 13},
                                           std::pair<std::string, std::uint64_t>{"Model III", 23},
                                           std::pair<std::string, std::uint64_t>{"Model IV", 14},
                                           std::pair<std::string, std::uint64_t>{"Model IV", 24},
                                           std::pair<std::string, std::uint64_t>{"Model IV", 34}),
                         [](const auto& info) {
                           std::string name = info.param.first.substr(6) + "Seed" +
                                              std::to_string(info.param.second);
                           return name;
                         });

}  // namespace
