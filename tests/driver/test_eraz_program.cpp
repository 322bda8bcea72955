#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "driver/eraz_program_fixture.h"
#include "support/allocation_sweep.h"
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
class Program : public eraz_test::ProgramRun {
 protected:
  int run(const std::string& input) { return run_input(input); }
};

const std::string kPromptLine = std::string(MODELDEFINITION::kModelPrompt);

// The report of a model name not recognised: the name, and the names taken.
Records model_not_recognised(const std::string& name) {
  return {"", " Error - the model name that has been entered (" + name + ") is not",
          " recognised: after the prompt of the header give one of \"Model I\",",
          " \"Model II\", \"Model III\" or \"Model IV\" (in capitals or not).", " Stop in routine ReadModel."};
}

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
        " being used. IOStat =   -1. The program looks for a line", " that holds, in these letters,",
        " \"" + kPromptLine + "\"", " followed by the name of the model: Model I, Model II, Model III",
        " or Model IV. Stop in routine ReadModel."}},
      {kPromptLine + " Model 2\n#####\n", model_not_recognised("Model 2")},
      {kPromptLine + std::string(13, ' ') + "Model IVb\n#####\n", model_not_recognised("Model IVb")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_NE(run(c.input), 0);
    EXPECT_EQ(file("dozi.rs1"), c.report);
  }
}

// Faults of dozi.dat and what the user reads in dozi.rs1.
TEST_F(Program, FaultsOfTheInputFileAndTheirMessages) {
  // One problem line: "T P V water-option switch water-value" and the amounts
  // H NH4 Na SO4 NO3 Cl Br OH NH3, then no gas options and no solids.
  auto problem = [](const std::string& water, const std::string& nh4) {
    return "298.15 1 1 " + water + " 0.002 " + nh4 + " 0 0.001 0 0 0 0 0 0 0 0 0 0 0";
  };
  // A file of the given lines, each closed by `eol`.
  auto text = [](std::initializer_list<std::string> lines, const char* eol = "\n") {
    std::string t;
    for (const std::string& l : lines) t += l + eol;
    return t;
  };
  const std::string model = kPromptLine + " Model I";
  const std::string pad(1400, ' ');
  const Records belowMinimum = {"", " Error - problem 1: the number of moles of one or more solutes has a",
                                " value below the permitted lower limit of  0.1000E-23. The",
                                " amount of any solute that is greater than zero must also",
                                " be at least this lower limit.",
                                " The amount of NH4(aq) (field 8) is 1e-5000 moles; the permitted",
                                " amounts are 0, and 0.1000E-23 to 0.1000E+05 moles. Give 0 or at",
                                " least 0.1000E-23 moles of it. Stop in routine Input."};
  // The problem that every header case reaches: judged, so the header was read.
  const std::string tiny = problem("1 0 0.5", "1e-5000");
  struct Case {
    const char* what;
    std::string input;
    Records report;
  };
  const Case cases[] = {
      {"solute written 1e-5000", text({model, "#####", tiny}), belowMinimum},
      {"solute written -1e-5000", text({model, "#####", problem("1 0 0.5", "-1e-5000")}),
       {"", " Error - problem 1: the number of moles of one or more solutes is",
        " negative: the amount of NH4(aq) (field 8) is -1e-5000 moles.",
        " Give 0 or a positive amount. Stop in routine Input."}},
      {"total water written 1e-5000", text({model, "#####", problem("3 0 1e-5000", "0")}),
       {"", " Error - problem 1: the total amount of water in the system (1e-5000",
        " moles) is outside the permitted limits of  0.1000E-23 (min)", " and  0.2000E+06 (max).",
        " Give a total of water (field 6) within these limits. Stop in", " routine Input."}},
      {"free-text line of 5000 characters", text({std::string(5000, '-'), model, "#####", tiny}), belowMinimum},
      {"model line padded past 1300", text({model + pad, "#####", tiny}), belowMinimum},
      {"marker line padded past 1300", text({model, "#####" + pad + "#", tiny}), belowMinimum},
      {"problem line padded with blanks past 1300", text({model, "#####", tiny + pad}), belowMinimum},
      {"problem line of 1301 characters", text({model, "#####", std::string(1301, '1')}),
       {"", " Error - the line for problem     1 in the input file is",
        " longer than 1300 characters. Stop in routine GetLine."}},
      {"CR LF line ends", text({"free text", model, "#####", tiny}, "\r\n"), belowMinimum},
      {"CR line ends", text({"free text", model, "#####", tiny}, "\r"), belowMinimum},
      {"a model name with a non-ASCII letter", text({kPromptLine + " Mod\xc3\xa8l I", "#####"}),
       model_not_recognised("Mod<C3><A8>l I")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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

// The files that a run of eraz in FOLDER wrote, with its standard output and
// standard error, by name ("" for each file that it did not make).
std::vector<std::pair<std::string, std::string>> outputs_in(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : {"dozi.rs1", "dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4", "dozi.rs5",
                           "dozi.adv", "dozi.err", "stdout.txt", "stderr.txt"}) {
    files.emplace_back(name, eraz_test::read_text((folder / name).string()));
  }
  return files;
}

// Where the message that names a failed allocation begins in TEXT, at the
// empty record before it (npos: none names one).
std::size_t failure_message_at(const std::string& text) {
  for (const char* words : eraz_test::kFailedAllocationWords) {
    const std::size_t at = text.find(words);
    if (at == std::string::npos) continue;
    std::size_t line = text.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    const bool after_empty = line == 1 || (line >= 2 && text[line - 2] == '\n');
    return after_empty ? line - 1 : line;
  }
  return std::string::npos;
}

// A run of the program that runs out of memory at any point after it began
// ends soundly: each allocation of a run of two problems, in turn, is failed
// (tests/interposer/fail_allocation.cpp), runs side by side. It never ends by
// a signal, and status 0 comes only with the outputs of the run without a
// failure. Otherwise the status is 1, the failure is named (in the report or
// on standard error; an allocation that the program checks itself in its own
// words), and every record written before it is kept: each output file is
// the beginning of the same file of the run without a failure, the message
// after it where it stands in one.
TEST_F(Program, ARunThatRunsOutOfMemoryAtAnyAllocationKeepsWhatItWroteAndSaysSo) {
  ASSERT_TRUE(fs::exists(eraz_test::failing_allocator())) << eraz_test::failing_allocator();
  const std::string input = "Two problems.\n" + kPromptLine +
                            " Model II\n#####\n"
                            "298.15  1.0  1.0  1  0  0.80   0.0  2.0E-7  0.0  1.0E-7  0.0  0.0  0.0  0.0  0.0  0 0 0 0 0  0\n"
                            "260.00  1.0  1.0  1  0  0.70   1.0E-7  1.0E-7  0.0  1.0E-7  0.0  0.0  0.0  0.0  0.0  0 0 0 0 0  0\n"
                            "END\n";
  constexpr int kWorkers = 8;
  auto run_in_folder = [&](const fs::path& folder, std::uint64_t failing) {
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != "fail_allocation") fs::remove(e.path());
    write_file((folder / "dozi.dat").string(), input);
    eraz_test::fail_allocation(folder, failing);
    return eraz_test::run_in(folder, eraz_test::preloading_failing_allocator() + "'" + exe_.string() + "'");
  };
  for (int w = 0; w < kWorkers; ++w) fs::create_directories(dir_ / ("w" + std::to_string(w)));
  ASSERT_EQ(run_in_folder(dir_ / "w0", 0), 0);
  const auto whole = outputs_in(dir_ / "w0");
  const std::uint64_t made = eraz_test::allocations_made(dir_ / "w0");
  ASSERT_GT(made, 100u);
  const std::vector<std::string> faults = eraz_test::sweep_allocations(
      eraz_test::allocations_to_fail(made), kWorkers, [&](std::uint64_t n, int w) -> std::string {
        const fs::path folder = dir_ / ("w" + std::to_string(w));
        const int status = run_in_folder(folder, n);
        const auto outputs = outputs_in(folder);
        if (status == 0) return outputs == whole ? "" : "status 0 with other outputs";
        if (status != 1) return "status " + std::to_string(status) + " (a signal, or no end)";
        bool named = false;
        for (std::size_t k = 0; k < outputs.size(); ++k) {
          std::string text = outputs[k].second;
          if (const std::size_t at = failure_message_at(text); at != std::string::npos) {
            named = true;
            text.resize(at);
          }
          if (!whole[k].second.starts_with(text)) return outputs[k].first + " is not the beginning of the whole run's";
        }
        return named ? "" : "no output names the failure";
      });
  EXPECT_TRUE(faults.empty()) << eraz_test::faults_told(made, faults);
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
  eraz_test::reset_after_main_program();
}

}  // namespace
