#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "test_support.h"

namespace {

namespace u = fort::units;

// An output file (created if missing) of the given record length.
u::OpenOptions output(u::int64 recl = 0) {
  return platform_test::options(u::Status::Unknown, u::Action::ReadWrite, u::Position::AsIs, recl);
}

class Stop : public platform_test::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    fort::set_error_unit(0);
  }
  void TearDown() override {
    FilesTest::TearDown();
    fort::set_error_unit(0);
  }
  // Runs the main program's frame around `body` in a child process working in
  // the test's directory, its standard error going to the file "stderr".
  // Returns the child's exit status (-1 if it did not exit).
  int run_child(void (*body)()) const {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(90);
      int fd = ::open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(91);
      ::_exit(fort::run_main(body));
    }
    int wst = 0;
    if (pid < 0 || ::waitpid(pid, &wst, 0) != pid || !WIFEXITED(wst)) return -1;
    return WEXITSTATUS(wst);
  }
};

TEST_F(Stop, FatalMessageGoesToTheErrorUnitThenStops) {
  ASSERT_EQ(u::open(102, dir_ + "/dozi.rs1", output()), 0);
  fort::set_error_unit(102);
  ASSERT_EQ(u::write_record(102, " Problem 1"), 0);
  try {
    fort::fatal_message({"", " Error - the line cannot be read.", " Stop in routine GetLine."});
    FAIL() << "fatal_message returned";
  } catch (const fort::StopRun& s) {
    EXPECT_EQ(s.status, 1);
  }
  u::close(102);
  EXPECT_EQ(get("dozi.rs1"), " Problem 1\n\n Error - the line cannot be read.\n Stop in routine GetLine.\n");

  // An error unit that is not connected (the files are not open yet): the
  // message still reaches standard error.
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(fort::fatal_message({" Error - value of Mode (x) not recognised."}), fort::StopRun);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), " Error - value of Mode (x) not recognised.\n");
}

// However the run ends, every file holds all that was written to it, and the
// exit status tells success from failure.
TEST_F(Stop, MainProgramCompletesTheFilesAndSetsTheExitStatus) {
  struct Case {
    const char* what;
    void (*body)();
    int status;
    const char* report;     // expected contents of dozi.rs1
    const char* on_stderr;  // a text that standard error must hold ("" for none)
  };
  // Each body writes a report and more table records than one buffer holds.
  // A failure of the set-up shows as exit status 7.
  static auto tables = [] {
    if (u::open(102, "dozi.rs1", output()) != 0 || u::open(103, "dozi.r2a", output(3774)) != 0) fort::stop_run(7);
    fort::set_error_unit(102);
    u::write_record(102, " Problem 1");
    for (int k = 0; k < 100; ++k) u::write_record(103, std::string(3000, 'x'));
  };
  const Case cases[] = {
      {"normal end", [] { tables(); }, 0, " Problem 1\n", ""},
      {"fatal error",
       [] {
         tables();
         fort::fatal_message({"", " Error - bad input. Stop in routine Input."});
       },
       1, " Problem 1\n\n Error - bad input. Stop in routine Input.\n", ""},
      {"unexpected exception",
       [] {
         tables();
         throw std::runtime_error("vector too long");
       },
       1, " Problem 1\n\n Error - the run ended on an unexpected failure: vector too long\n", "vector too long"},
      // Reported where the run's messages stand, the error unit completed last.
      {"a file that cannot be completed",
       [] {
         tables();
         if (u::open(105, "/dev/full", output()) != 0) fort::stop_run(7);
         u::write_record(105, " table line");
       },
       1,
       " Problem 1\n\n Error - unable to write to the file /dev/full (unit number 105):\n No space left on device "
       "(IOStat =    28). Stop in the main program.\n",
       ""},
      // A write that meets the full disk ends the run with the same message.
      {"a write that fails",
       [] {
         tables();
         if (u::open(105, "/dev/full", output()) != 0) fort::stop_run(7);
         fort::write(105, "(A)", std::string(200000, 'x'));
       },
       1,
       " Problem 1\n\n Error - unable to write to the file /dev/full (unit number 105):\n No space left on device "
       "(IOStat =    28). Stop.\n",
       ""},
      // The error unit's own failure can only go to standard error.
      {"the error unit cannot be completed",
       [] {
         tables();
         if (u::open(106, "/dev/full", output()) != 0) fort::stop_run(7);
         fort::set_error_unit(106);
         fort::fatal_message({"", " Error - bad input. Stop in routine Input."});
       },
       1, " Problem 1\n", "\"/dev/full\" could not all be completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run_child(c.body), c.status);
    EXPECT_EQ(get("dozi.rs1"), c.report);
    const std::string table = get("dozi.r2a");
    EXPECT_EQ(table.size(), 100u * 3001u);
    const std::string err = get("stderr");
    if (*c.on_stderr) EXPECT_NE(err.find(c.on_stderr), std::string::npos) << err;
    else EXPECT_EQ(err, "");
  }
}

}  // namespace
