// What README.md says of problems, on its own numbers (Model II): a gas
// entered as its ions, the ammonia an ammonium salt loses in the closed
// volume unless NH3 is kept out, the pressures over a solid of a gas kept
// out, and the water dissociation left to the program or off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/modeldefinition.h"
#include "examples/examples_support.h"

namespace {

using namespace examples_test;

class ReadmeProblems : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
    dir_ = eraz_test::fresh_folder("readme_problems");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  // Runs the problem lines in Model II; the table of the results.
  Table run(const std::vector<std::string>& lines) {
    std::string dat = std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n";
    for (const std::string& l : lines) dat += l + "\n";
    eraz_test::write_file((dir_ / "dozi.dat").string(), dat + "END\n");
    EXPECT_EQ(run_in(dir_, "'" + built("eraz").string() + "'"), 0) << text_of(dir_ / "dozi.rs1");
    return Table(dir_ / "dozi.r2a");
  }
  fs::path dir_;
};

TEST_F(ReadmeProblems, NitricAcidGivenAsItsIonsGoesToTheGas) {
  const Table r2a = run({"298.15 1 1 1 0 0.50 1e-8 0 0 0 1e-8 0 0 0 0 0 0 0 0 0 0"});
  EXPECT_EQ(r2a.field("Err", 1), "");
  EXPECT_EQ(r2a.value("Volume(aq)", 1), 0);
  EXPECT_LT(fabsq(r2a.value("n_HNO3(g)", 1) / 1e-8Q - 1), 1e-4Q);
}

// 1e-8 mol (NH4)2SO4 in 1 m3 at 298.15 K.
TEST_F(ReadmeProblems, AnAmmoniumSaltLosesAmmoniaUnlessItIsKeptOut) {
  struct Case {
    const char* rh;
    int nh3Option;
    real lostLow, lostHigh;  // the fraction of the ammonium in NH3(g)
    bool solution;
    std::set<std::string> solids;
  };
  const std::set<std::string> salt = {"(NH4)2SO4"}, both = {"(NH4)2SO4", "(NH4)3H(SO4)2"}, none = {};
  const Case cases[] = {
      {"0.30", 0, 0.155Q, 0.165Q, false, both}, {"0.60", 0, 0.155Q, 0.165Q, false, both},
      {"0.70", 0, 0.185Q, 0.255Q, true, salt},  {"0.75", 0, 0.185Q, 0.255Q, true, none},
      {"0.90", 0, 0.185Q, 0.255Q, true, none},  {"0.79", 3, 0, 0, false, salt},
      {"0.80", 3, 0, 0, true, none},            {"0.79", 4, 0, 0, false, salt},
      {"0.80", 4, 0, 0, true, none},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases)
    lines.push_back(std::string("298.15 1 1 1 0 ") + c.rh + " 0 2e-8 0 1e-8 0 0 0 0 0 0 0 " +
                    std::to_string(c.nh3Option) + " 0 0 0");
  const Table r2a = run(lines);
  ASSERT_EQ(r2a.rows(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(lines[k]);
    const std::size_t row = k + 1;
    EXPECT_EQ(r2a.field("Err", row), "");
    const real lost = r2a.value("n_NH3(g)", row) / 2e-8Q;
    EXPECT_GE(lost, c.lostLow);
    EXPECT_LE(lost, c.lostHigh);
    EXPECT_EQ(r2a.value("Volume(aq)", row) > 0, c.solution);
    EXPECT_EQ(solid_names(r2a, row), c.solids);
  }
}

// Solid (NH4)2SO4 with NH3 kept out: with option 3 the report gives no
// pressure over the solid for NH3, which cannot form; with option 4 the
// H2SO4(g) of the result is no more than a rest of the solve (there is no
// excess of acid), so the report gives the product of the two pressures and
// dozi.r3a no NH3 pressure worked out from that rest.
TEST_F(ReadmeProblems, OverTheSolidsAGasKeptOutWithOption3HasNoPressure) {
  const Table r2a = run({"298.15 1 1 1 0 0.30 0 2e-8 0 1e-8 0 0 0 0 0 0 0 3 0 0 0",
                         "298.15 1 1 1 0 0.30 0 2e-8 0 1e-8 0 0 0 0 0 0 0 4 0 0 0"});
  const Table r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), 2u);
  const std::string block = "Pressure (atm) or Product           Reaction";
  EXPECT_TRUE(gas_block(reports[0], block, 0).empty());
  EXPECT_EQ(r3a.value("p_NH3(g)", 1), 0);
  const auto at = std::find_if(reports[1].begin(), reports[1].end(),
                               [&](const std::string& l) { return l.find(block) != std::string::npos; });
  ASSERT_NE(at, reports[1].end());
  ASSERT_NE(at + 1, reports[1].end());
  EXPECT_EQ((at + 1)->rfind(" pNH3**2 * pH2SO4 =", 0), 0u) << *(at + 1);
  EXPECT_EQ(r3a.value("p_NH3(g)", 2), 0);
  for (std::size_t row = 1; row <= 2; ++row) EXPECT_EQ(solid_names(r2a, row), std::set<std::string>{"(NH4)2SO4"});
}

// NH4NO3 at 273.15 K and RH 0.30, a gas kept out with option 4. Where the
// other gas is there in its own right (an excess of its acid or base), the
// solid fixes the pressure of the gas kept out, and the two pressures
// multiply to the solid's constant. Where the other gas can form only with
// the one kept out, the optimiser leaves it at its lower bound: the report
// then gives the product of the pressures, as with option 4 on both gases,
// and no p_ column of the gas kept out (in place of 1e14 atm).
TEST_F(ReadmeProblems, OverTheSolidsAGasKeptOutWithOption4HasThePressureTheSolidFixesOrTheProduct) {
  struct Case {
    const char* line;
    const char* keptOut;  // the gas whose pressure the solid fixes, or "" for the product line
  };
  const Case cases[] = {
      {"273.15 1.0 1.0 1 0 0.30 0 1e-6 0 0 1e-6 0 0 0 0 4 0 0 0 0 0", ""},
      {"273.15 1.0 1.0 1 0 0.30 0 1e-6 0 0 1e-6 0 0 0 0 0 0 4 0 0 0", ""},
      {"273.15 1.0 1.0 1 0 0.30 0 1e-6 0 0 1e-6 0 0 0 0 4 0 4 0 0 0", ""},
      {"273.15 1.0 1.0 1 0 0.30 1e-6 1e-6 0 0 2e-6 0 0 0 0 0 0 4 0 0 0", "NH3(g)"},
      {"273.15 1.0 1.0 1 0 0.30 0 1e-6 0 0 1e-6 0 0 0 1e-6 4 0 0 0 0 0", "HNO3(g)"},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  const Table r2a = run(lines);
  ASSERT_EQ(r2a.rows(), std::size(cases));
  const Table r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), std::size(cases));
  const std::string header = "Pressure (atm) or Product           Reaction";
  const std::string product = " pHNO3 * pNH3 =";
  // The constant of NH4NO3 = HNO3(g) + NH3(g), as the first report prints it.
  real K = 0;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.line);
    const std::size_t row = k + 1;
    EXPECT_EQ(solid_names(r2a, row), std::set<std::string>{"NH4NO3"});
    for (const char* gas : {"p_H2O(g)", "p_HNO3(g)", "p_HCl(g)", "p_NH3(g)", "p_H2SO4(g)"}) {
      EXPECT_GE(r3a.value(gas, row), 0) << gas;
      EXPECT_LE(r3a.value(gas, row), 1) << gas;
    }
    const Records& report = reports[k];
    const auto at = std::find_if(report.begin(), report.end(),
                                 [&](const std::string& l) { return l.find(header) != std::string::npos; });
    ASSERT_NE(at, report.end());
    ASSERT_NE(at + 1, report.end());
    const std::string& printed = *(at + 1);
    EXPECT_TRUE(at + 2 == report.end() || (at + 2)->empty()) << "one line over the one solid";
    if (*c.keptOut == '\0') {
      ASSERT_EQ(printed.rfind(product, 0), 0u) << printed;
      const real value = number(printed.substr(product.size(), printed.find(',') - product.size()));
      if (K == 0) K = value;
      EXPECT_EQ(value, K);
      for (const char* gas : {"p_HNO3(g)", "p_NH3(g)"}) {
        if (r2a.value(std::string("n_") + (gas + 2), row) == 0) {
          EXPECT_EQ(r3a.value(gas, row), 0) << gas;
        }
      }
    } else {
      const std::vector<std::string> w = words(printed);
      ASSERT_GE(w.size(), 3u) << printed;
      EXPECT_EQ(w[1] + " " + w[2], std::string("atm. ") + c.keptOut);
      const real fixed = number(w[0]);
      const std::string other = std::string(c.keptOut) == "NH3(g)" ? "HNO3(g)" : "NH3(g)";
      EXPECT_LT(fabsq(r3a.value(std::string("p_") + c.keptOut, row) / fixed - 1), 1e-4Q);
      EXPECT_LT(fabsq(fixed * r3a.value("p_" + other, row) / K - 1), 1e-3Q);
    }
  }
}

// Lines with the water dissociation left to the program (0) and off (-1).
// 2e-9 mol H+ and 1e-9 mol SO4-- in 1 m3 at RH 0.05, the sulfuric acid
// hydrates switched off: the same amounts, no letter with -1, and with 0 none
// but R (OH- left at its lower bound fails the check of H2O = H+ + OH-; a
// result without it is as good). The amounts agree to 1e-4, ten units of the
// sixth digit that the table prints: two solves, each to the optimiser's
// tolerance. At 185 K the line with -1 reaches the optimiser's iteration limit
// (iFail 4), as the README tells the user who follows its advice. NH4NO3 and
// water, given no H+, hold H+ only with the dissociation on: with 0, R after
// the fourth try, from a trace of acid liquid fed by the NH3 that NH4NO3 gives
// up to the gas; with -1 no H+, no NH3(g), no liquid and no letter, all the
// nitrate in the solid.
TEST_F(ReadmeProblems, WaterDissociationOffGivesAnAcidTheSameAmountsButNotAnAmmoniumSalt) {
  struct Case {
    const char* before;  // the fields before the dissociation switch
    const char* after;   // and after it
    bool acid;
  };
  const char* const coldAcid = " 0.05 2e-9 0 0 1e-9 0 0 0 0 0 0 0 0 0 0 5 3 3 4 3 5 3 6 3 7 3";
  const Case cases[] = {
      {"185 1 1 1", coldAcid, true},
      {"195 1 1 1", coldAcid, true},
      {"205 1 1 1", coldAcid, true},
      {"215 1 1 1", coldAcid, true},
      {"249.99 1.2905 0.2021 4",
       " 1.052605e-08 0.0 1.285694e-09 0.0 0.0 1.285694e-09 0.0 0.0 0.0 0.0 3 3 0 3 0 0", false},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases)
    for (const char* dissociation : {" 0", " -1"}) lines.push_back(std::string(c.before) + dissociation + c.after);
  const Table r2a = run(lines);
  ASSERT_EQ(r2a.rows(), lines.size());
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const std::size_t row = 2 * k + 1;  // with 0; row + 1 with -1
    SCOPED_TRACE(lines[row - 1]);
    EXPECT_EQ(r2a.field("Err", row + 1), "");
    EXPECT_EQ(r2a.value("n_OH(aq)", row + 1), 0);
    if (!c.acid) {
      EXPECT_EQ(r2a.field("Err", row), "R");
      EXPECT_EQ(r2a.field("nMin", row), "4");
      // An acid liquid: its H+ is the NH3 that went to the gas.
      EXPECT_GT(r2a.value("Volume(aq)", row), 0);
      EXPECT_GT(r2a.value("n_H(aq)", row), 0);
      EXPECT_LT(fabsq(r2a.value("n_H(aq)", row) / r2a.value("n_NH3(g)", row) - 1), 1e-4Q);
      EXPECT_EQ(r2a.value("Volume(aq)", row + 1), 0);
      EXPECT_EQ(r2a.value("n_NH3(g)", row + 1), 0);
      EXPECT_EQ(solid_names(r2a, row + 1), (std::set<std::string>{"H2O(s)", "NH4NO3"}));
      EXPECT_LT(fabsq(solids_of(r2a, row + 1)["NH4NO3"] / 1.285694e-09Q - 1), 1e-4Q);
      continue;
    }
    const std::string left = r2a.field("Err", row);
    EXPECT_TRUE(left.empty() || left == "R") << left;
    if (row == 1) {
      EXPECT_EQ(r2a.field("iFail", row + 1), "4");  // 185 K
    }
    for (const char* species : {"n_H(aq)", "n_HSO4(aq)", "n_SO4(aq)", "n_H2O(aq)", "Volume(aq)"}) {
      const real with = r2a.value(species, row), without = r2a.value(species, row + 1);
      EXPECT_GT(without, 0) << species;
      EXPECT_LE(fabsq(with - without), 1e-4Q * fabsq(without)) << species;
    }
  }
}

}  // namespace
