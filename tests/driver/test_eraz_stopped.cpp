// A run of eraz stopped from outside keeps every problem it finished, in the
// report and in every table file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "driver/gibbsmain.h"
#include "optimiser/sqp_machine.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "report/print_routines.h"
#include "thermo/thermodata.h"
#include "driver/eraz_program_fixture.h"

namespace {

using Records = std::vector<std::string>;

// The last record of each problem's report.
const std::string kEndOfReport = " " + std::string(75, '*');

int64 finished_reports(const Records& report) {
  int64 n = 0;
  for (const std::string& r : report) n += r == kEndOfReport ? 1 : 0;
  return n;
}

class StoppedRun : public eraz_test::ProgramRun {
 protected:
  // Starts eraz in the scratch folder; its process id.
  pid_t start() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(127);
      const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      ::execl(exe_.c_str(), "eraz", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }
};

TEST_F(StoppedRun, ARunStoppedBySigtermKeepsEveryFinishedProblemInEveryFile) {
  // A long batch of an ammonium sulphate solution at a fixed relative humidity.
  std::string input = "A long batch.\n" + std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n";
  const int64 problems = 400;
  for (int64 k = 0; k < problems; ++k)
    input += "298.15 1.0 1.0 1 0 0." + std::to_string(50 + k % 40) + " 0 2.0E-7 0 1.0E-7 0 0 0 0 0 0 0 0 0 0 0\n";
  eraz_test::write_file((dir_ / "dozi.dat").string(), input);

  const pid_t pid = start();
  ASSERT_GT(pid, 0);
  // Wait until the report shows a few finished problems, then stop the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (finished_reports(file("dozi.rs1")) < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the run ended before it was stopped";

  const int64 finished = finished_reports(file("dozi.rs1"));
  ASSERT_GE(finished, 3);
  ASSERT_LT(finished, problems);
  for (const char* table : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"}) {
    SCOPED_TRACE(table);
    const Records lines = file(table);
    ASSERT_GE(static_cast<int64>(lines.size()), finished + 1);  // the header, then one line per problem
    for (int64 k = 1; k <= finished; ++k) {
      const std::string& line = lines[static_cast<std::size_t>(k)];
      EXPECT_EQ(std::stoll(line.substr(0, 7)), k) << line.substr(0, 20);
    }
  }
}

TEST_F(StoppedRun, ATableFileOnAFullDiskStopsTheRunWithAMessageNamingIt) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_symlink("/dev/full", dir_ / "dozi.r2a");
  const std::string line = "298.15 1.0 1.0 1 0 0.80 0 2.0E-7 0 1.0E-7 0 0 0 0 0 0 0 0 0 0 0\n";
  ASSERT_EQ(run_input("Two problems.\n" + std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n" + line +
                      line),
            1);
  // The first problem's lines meet the full disk when they are handed over,
  // before the second problem starts.
  const Records report = file("dozi.rs1");
  EXPECT_EQ(finished_reports(report), 1);
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(Records(report.end() - 3, report.end()),
            (Records{"", " Error - unable to write to the file dozi.r2a (unit number 103):",
                     " No space left on device (IOStat =    28). Stop in routine FlushResults."}));
  EXPECT_EQ(file("dozi.rs4").size(), 2u);
}

// A file whose records the run cannot complete (here the optimiser's
// advisory file, which receives warnings) ends the run with a message at the
// end of the report, whose first line names the file; nothing goes to the
// console. Run once with a short batch, whose advisories reach the full disk
// when the run completes its files, and once with a long one, whose
// advisories meet it during the run.
TEST_F(StoppedRun, TheAdvisoryFileOnAFullDiskIsReportedAtTheEndOfTheReport) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string head = "Problems.\n" + std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n";
  const std::string line = "298.15 1.0 1.0 1 0 0.80 0 2.0E-7 0 1.0E-7 0 0 0 0 0 0 0 0 0 0 0\n";
  for (const int problems : {1, 60}) {
    SCOPED_TRACE(problems);
    std::filesystem::remove_all(dir_);
    dir_ = eraz_test::fresh_folder("run");
    std::filesystem::create_symlink("/dev/full", dir_ / "dozi.adv");
    std::string input = head;
    for (int k = 0; k < problems; ++k) input += line;
    ASSERT_EQ(run_input(input), 1);
    const Records report = file("dozi.rs1");
    EXPECT_GE(finished_reports(report), 1);
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[report.size() - 3], "");
    EXPECT_EQ(report[report.size() - 2], " Error - unable to write to the file dozi.adv (unit number 109):");
    EXPECT_EQ(report.back().rfind(" No space left on device (IOStat =    28). Stop", 0), 0u) << report.back();
    EXPECT_EQ(file("stderr.txt"), Records{});
  }
}

// The problems each file holds at one moment: the reports begun in dozi.rs1
// and the lines of each table (its header apart).
struct Held {
  int64 report = 0;
  int64 fewestInATable = 0;
};
Held held_now() {
  Held h;
  for (const std::string& r : eraz_test::read_lines("dozi.rs1")) h.report += r.rfind(" Problem no.", 0) == 0 ? 1 : 0;
  h.fewestInATable = INT64_MAX;
  for (const char* table : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"}) {
    const int64 lines = static_cast<int64>(eraz_test::read_lines(table).size());
    h.fewestInATable = std::min(h.fewestInATable, std::max<int64>(lines - 1, 0));
  }
  return h;
}
std::vector<Held> g_moments;
void before_a_write(int64) { g_moments.push_back(held_now()); }

// Runs eraz in this process on three problems in the scratch folder `name`,
// noting the problems each file holds before every write to a file; the
// state at the end is the last moment.
std::vector<Held> moments_of_three_problems(const char* name) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(eraz_test::fresh_folder(name));
  std::string input = "Three problems.\n" + std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n";
  for (const char* rh : {"0.80", "0.70", "0.60"})
    input += std::string("298.15 1.0 1.0 1 0 ") + rh + " 0 2.0E-7 0 1.0E-7 0 0 0 0 0 0 0 0 0 0 0\n";
  eraz_test::write_file("dozi.dat", input);
  g_moments.clear();
  fort::units::set_write_observer(before_a_write);
  GIBBSMAIN();
  fort::units::close_all();
  fort::units::set_write_observer(nullptr);
  g_moments.push_back(held_now());
  std::filesystem::current_path(home);
  std::filesystem::remove_all(eraz_test::scratch_path(name));
  eraz_test::reset_after_main_program();
  return g_moments;
}

// Every moment of the run: no report of a problem whose table lines are
// missing, and at the end every problem in every file.
void expect_tables_first(const std::vector<Held>& moments) {
  ASSERT_GE(moments.size(), 3u * 6u);  // each problem's report and five tables at least
  EXPECT_EQ(moments.back().report, 3);
  EXPECT_EQ(moments.back().fewestInATable, 3);
  for (std::size_t k = 0; k < moments.size(); ++k)
    EXPECT_LE(moments[k].report, moments[k].fewestInATable) << "before write " << k;
}

// A run stopped at any moment between two writes to its files (the state
// each write is about to change) has no report of a problem whose table
// lines are missing: the tables reach their files before the report.
TEST(StoppedBetweenWrites, TheReportIsNeverAProblemAheadOfATable) {
  expect_tables_first(moments_of_three_problems("between_writes"));
}

// The same with a report longer than a file's buffer (64 KiB): the report of
// each problem has a check whose warning lists run to 1200 lines. A report
// that went to its file whenever its buffer filled would show the problem
// before its table lines.
TEST(StoppedBetweenWrites, ALongReportStillFollowsItsTables) {
  PRINT_ROUTINES::Checks.GASEQL_BOUNDS_TEST = [](const fort::FRef<int64, 2>& OPTIONS,
                                                 const fort::FRef<real, 2>& MOLES) {
    ERROR_ROUTINES::GASEQL_BOUNDS_TEST(OPTIONS, MOLES);
    for (int line = 1; line <= 1200; ++line)
      fort::write(UNITS::nUnit_Rs1, "(1X,'A line of a long warning list of the report: ',I4,'.',10X,'-')", line);
  };
  const std::vector<Held> moments = moments_of_three_problems("long_report");
  PRINT_ROUTINES::reset_state();
  expect_tables_first(moments);
}

}  // namespace
