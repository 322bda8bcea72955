// The program eraz through the equilibrium solver: what a run leaves behind
// when the solver refuses a problem, and what a problem's solve cost.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "driver/eraz_program_fixture.h"
#include "common/modeldefinition.h"
#include "support/problem_runner.h"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::string>;

class ProgramSolve : public eraz_test::ProgramRun {
 protected:
  // Runs eraz on a dozi.dat of the model and problem lines; the exit status.
  int run(const std::string& model, const std::vector<std::string>& problems) {
    std::string input = "Problems of the solver tests.\n" + std::string(MODELDEFINITION::kModelPrompt) + " " + model +
                        "\n#####\n";
    for (const std::string& p : problems) input += p + "\n";
    return run_input(input);
  }
};

TEST_F(ProgramSolve, AProblemOfWaterAloneIsSolvedAndReported) {
  // 5 mol of water in 1 m3 at 298.15 K: part of it condenses.
  run("Model II", {"298.15 1.0 1.0 2 0 5.0  0 0 0 0 0 0 0 0 0  0 0 0 0 0  0"});
  EXPECT_EQ(file("dozi.rs5"), Records{" iProblem iFail  nObjfun    Objfunc         aWCalc"});
  const Records report = file("dozi.rs1");
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report[1], " Problem no.    1, iFail =  0");
  // The table headers are written before the first report.
  const Records r2a = file("dozi.r2a");
  ASSERT_GE(r2a.size(), 1u);
  EXPECT_EQ(r2a[0].substr(0, 20), "      I iFail Err   ");
}

TEST_F(ProgramSolve, AWaterPressureNotBelowTheTotalPressureIsRefusedAtInput) {
  // At 320 K, 0.9 of the saturation pressure of water exceeds 0.05 atm.
  ASSERT_EQ(run("Model II", {"320.0 0.05 1.0 1 0 0.90  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"}), 1);
  EXPECT_EQ(file("dozi.rs1"),
            (Records{"", " Error - problem 1: the pressure (0.05 atm, field 2) is not above the",
                     " partial pressure of water (0.9357E-01 atm) at the relative",
                     " humidity (0.90, field 6) and temperature (320.0 K, field 1)", " entered.",
                     " With a fixed relative humidity the water vapour shares the total",
                     " pressure with the air, and must leave some of it to the air.",
                     " Give a pressure (field 2) above that partial pressure, or a",
                     " lower relative humidity (field 6) or temperature (field 1). Stop",
                     " in routine Input."}));
}

// A problem costs the objective evaluations of all its tries, not of the
// last alone (the nCall of dozi.r2a): the count of each problem against the
// evaluations that each of its tries lists in the diagnostics file. Problems
// that take more than one try (now) stand between problems of one, so that a
// count of the last try alone, or one carried over from the problem before,
// shows; whichever way the tries go, each count must be their sum.
TEST(SolveCost, EveryTryOfAProblemCountsItsEvaluations) {
  const std::string hydrate = "210.00 0.1 1.0 1 0 0.50 2.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0";
  // The same acid with its hydrates switched off: a supercooled solution.
  const std::string supercooled = hydrate.substr(0, hydrate.size() - 1) + "5 3 3 4 3 5 3 6 3 7 3";
  const std::string cold = "195.29 1.0 1.0 1 0 0.219367 8951e-16 81226e-16 0.0 1065e-16 88047e-16 0.0 0.0 0.0 0.0 "
                           "0 0 0 0 0 0";
  CONTROLANDDIAGNOSTICS::Diagnostics = true;
  const std::vector<eraz_test::SolvedProblem> solved =
      eraz_test::run_problems("Model II", {supercooled, hydrate, cold, hydrate});
  CONTROLANDDIAGNOSTICS::Diagnostics = false;

  std::map<long, long> listed, tries;
  for (const std::string& line : eraz_test::read_lines("dozi.dia")) {
    long problem = 0, attempt = 0, calls = 0, evaluations = 0;
    if (std::sscanf(line.c_str(), " OPTroutine: problem %ld, try %ld, optimiser calls %ld, objective evaluations %ld",
                    &problem, &attempt, &calls, &evaluations) == 4) {
      listed[problem] += evaluations;
      ++tries[problem];
    }
  }
  bool severalTries = false;
  for (std::size_t k = 0; k < solved.size(); ++k) {
    SCOPED_TRACE("problem " + std::to_string(k + 1));
    const long problem = static_cast<long>(k) + 1;
    ASSERT_FALSE(solved[k].stopped) << solved[k].stopMessage;
    EXPECT_EQ(tries[problem], solved[k].nMin);
    EXPECT_EQ(solved[k].nCallTotal, listed[problem]);
    severalTries = severalTries || tries[problem] > 1;
  }
  if (!severalTries) GTEST_SKIP() << "no problem took more than one try: these lines cannot show a count of the last "
                                     "try alone";
}

}  // namespace
