#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "driver/gibbsmain.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "optimiser/sqp_machine.h"
#include "thermo/thermodata.h"
#include "platform/fformat.h"

namespace {

namespace fs = std::filesystem;
using eraz_test::read_lines;
using eraz_test::write_file;
using Records = std::vector<std::string>;

// Runs the program eraz in a scratch folder holding the given dozi.dat (none
// when `input` is empty) and returns its exit status.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = fs::path(ERAZ_BINARY_DIR) / "eraz";
    if (!fs::exists(exe_)) GTEST_SKIP() << "eraz is not built";
    dir_ = eraz_test::fresh_folder("run");
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(const std::string& input) {
    if (!input.empty()) write_file((dir_ / "dozi.dat").string(), input);
    const std::string cmd = "cd '" + dir_.string() + "' && '" + exe_.string() + "' >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  Records file(const char* name) { return read_lines((dir_ / name).string()); }
  fs::path exe_, dir_;
};

const std::string kPromptLine = std::string(MODELDEFINITION::kModelPrompt);

TEST_F(Program, AnInputWithoutProblemsEndsNormallyWithEmptyOutputs) {
  for (const std::string body : {"", "END of the problems\n298.15 1 1\n", "\n   \n"}) {
    SCOPED_TRACE(body);
    ASSERT_EQ(run("header\n" + kPromptLine + " Model III\n#####\n" + body), 0);
    for (const char* name : {"dozi.rs1", "dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4", "dozi.rs5",
                             "dozi.adv", "dozi.err"}) {
      EXPECT_TRUE(fs::exists(dir_ / name)) << name;
      EXPECT_TRUE(file(name).empty()) << name;
    }
    EXPECT_TRUE(file("stdout.txt").empty());
    EXPECT_TRUE(file("stderr.txt").empty());
  }
}

TEST_F(Program, AHeaderWithoutAKnownModelStopsWithAFailureStatus) {
  struct Case {
    std::string input;
    Records report;
  };
  const Case cases[] = {
      {"header only\n#####\n298.15 1 1\n",
       {"", " Error - there has been a read error, or end of file, while",
        " reading file dozi.dat to find the name of the chemical model",
        " being used. IOStat =   -1. Stop in routine ReadModel."}},
      {kPromptLine + " Model 2\n#####\n",
       {"", " Error - the model name that has been entered (Model 2) is not", " recognised. Stop in routine ReadModel."}},
      {kPromptLine + std::string(13, ' ') + "Model IVb\n#####\n",
       {"", " Error - the model name that has been entered (Model IVb) is not",
        " recognised. Stop in routine ReadModel."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_NE(run(c.input), 0);
    EXPECT_EQ(file("dozi.rs1"), c.report);
  }
}

TEST_F(Program, AMissingInputFileIsReportedOnStandardError) {
  write_file((dir_ / "dozi.rs1").string(), "results of an earlier run\n");
  const int missing = eraz_test::refused_open_status(
      (dir_ / "dozi.dat").string(),
      {fort::units::Status::Old, fort::units::Position::Rewind, fort::units::Action::Read, 1300});
  EXPECT_NE(run(""), 0);
  EXPECT_EQ(file("stderr.txt"),
            Records({"", fort::format("(1X,'Error - unable to open the file dozi.dat. IOStat = ',I6,'. Stop in')", missing),
                     " routine UnitsAndFiles."}));
  EXPECT_EQ(file("dozi.rs1"), Records({"results of an earlier run"}));
}

// The main program in-process: the counter and the model of a run whose
// input holds no problem.
TEST(MainProgram, TheLoopCountsTheCallThatMeetsTheEnd) {
  const fs::path home = fs::current_path();
  for (const std::string body : {"", "\n  \nEND\n298.15 1 1\n"}) {
    SCOPED_TRACE(body);
    fs::current_path(eraz_test::fresh_folder("main"));
    write_file("dozi.dat", "Model line follows.\n" + kPromptLine + " model iv\n#####\n" + body);
    CONTROLANDDIAGNOSTICS::iProblem = 7;
    GIBBSMAIN();
    fort::units::close_all();
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::iProblem, 1);
    EXPECT_EQ(MODELDEFINITION::ModelName.view(), fort::fpad("friese", 10));
    EXPECT_EQ(MODELDEFINITION::ModelId.view(), "E-RAZFr");
    EXPECT_TRUE(read_lines("dozi.rs1").empty());
    fs::current_path(home);
  }
  fs::remove_all(eraz_test::scratch_path("main"));
  UNITS::reset_state();
  MODELDEFINITION::reset_state();
  CONTROLANDDIAGNOSTICS::reset_state();
  THERMODATA::reset_state();
  SQP::reset_state();
  fort::set_error_unit(0);
}

}  // namespace
