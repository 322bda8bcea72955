// The program eraz through the equilibrium solver: what a run leaves behind
// when the solver refuses a problem.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "driver/eraz_program_fixture.h"
#include "common/modeldefinition.h"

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
  EXPECT_EQ(file("dozi.rs1"), (Records{"", " Error - problem 1: the pressure (  0.050 atm) is not above the",
                                       " partial pressure of water at the relative humidity of 0.9000",
                                       " and 320.00 K ( 0.9357E-01 atm): with a fixed relative",
                                       " humidity the pressure must exceed it. Stop in routine Input."}));
}

}  // namespace
