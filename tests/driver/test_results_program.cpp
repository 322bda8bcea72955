// The whole program writes one report and one line per table file for each
// problem of examples/dozi.dat, and keeps what it wrote when a later problem
// ends the run.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "driver/eraz_program_fixture.h"
#include "platform/real.h"

namespace {

class ResultsProgram : public eraz_test::ProgramRun {
 protected:
  std::string example() {
    std::ifstream in(std::string(ERAZ_SOURCE_DIR) + "/examples/dozi.dat");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static long count(const Records& r, const std::string& s) {
    return std::count_if(r.begin(), r.end(), [&](const std::string& x) { return x.rfind(s, 0) == 0; });
  }
};

TEST_F(ResultsProgram, TheExampleGivesFourReportsAndFourLinesPerTable) {
  const int status = run_input(example());
  EXPECT_EQ(status, 0);
  const Records report = file("dozi.rs1");
  EXPECT_EQ(count(report, " Problem no. "), 4);
  EXPECT_EQ(count(report, " " + std::string(75, '*')), 4);
  for (const char* name : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"}) {
    const Records lines = file(name);
    ASSERT_EQ(lines.size(), 5u) << name;
    EXPECT_EQ(lines[0].substr(0, 7), "      I") << name;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)].substr(0, 7), "      " + std::to_string(k)) << name;
  }
}

// Problems 1, 3 and 4 of the example have an aqueous phase; problem 2 has none.
TEST_F(ResultsProgram, EveryAqueousPhaseHasItsSurfaceTension) {
  ASSERT_EQ(run_input(example()), 0);
  const Records table = file("dozi.r3a");
  ASSERT_EQ(table.size(), 5u);
  const std::size_t at = table[0].find("SurfTens(aq)");
  ASSERT_NE(at, std::string::npos);
  auto sigma = [&](std::size_t k) { return fort::to_real(table[k].substr(at, 11)); };
  EXPECT_EQ(table[2].substr(at, 11), "1.00000E+30");
  // An ammonium sulfate solution lies above water (71.98 mN/m at 298.15 K),
  // a sulfuric acid one below it (88.24 mN/m for supercooled water at 220 K).
  EXPECT_GT(sigma(1), 72);
  EXPECT_LT(sigma(1), 95);
  EXPECT_GT(sigma(3), 77.74);
  EXPECT_LT(sigma(4), 88.24);
  EXPECT_GT(sigma(4), 60);
  EXPECT_EQ(count(file("dozi.rs1"), " (2) The surface tension of the aqueous phase is "), 3);
}

TEST_F(ResultsProgram, AnInvalidThirdProblemKeepsWhatTheFirstTwoWrote) {
  std::string input = example();
  // The third problem at 400 K, outside every model's range.
  const auto at = input.find("260.00");
  ASSERT_NE(at, std::string::npos);
  input.replace(at, 6, "400.00");
  const int status = run_input(input);
  EXPECT_EQ(status, 1);
  const Records report = file("dozi.rs1");
  EXPECT_EQ(count(report, " Problem no. "), 2);
  EXPECT_EQ(count(report, " " + std::string(75, '*')), 2);
  ASSERT_GE(report.size(), 4u);
  EXPECT_EQ(Records(report.end() - 4, report.end()),
            (Records{" Error - problem 3: the temperature (400.00 K) is outside the",
                     " permitted range of 180.00 to 330.00 K.",
                     " Give a temperature (field 1) within that range. Stop in routine", " Input."}));
  for (const char* name : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"}) {
    EXPECT_EQ(file(name).size(), 3u) << name;
  }
}

}  // namespace
