/*
 * Tests the batch set-up routine UNITSANDFILES and the helpers beside it: the unit numbers it
 * assigns, which files it opens or replaces, how an open that fails stops the run and where that
 * message goes, the time-based name stem, the web paths and the layout of the usage record. The
 * BatchFiles tests run in a scratch folder because the routine opens files by relative name.
 * TearDown closes every unit and resets the unit, optimiser and error-unit state, so each test
 * starts with nothing left open or assigned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "driver/files_routines.h"
#include "common/file_names.h"
#include "common/pathswwwuse.h"
#include "common/units.h"
#include "optimiser/sqp_machine.h"
#include "platform/fformat.h"

namespace {

namespace fs = std::filesystem;
using eraz_test::capture_stop;
using eraz_test::read_lines;
using eraz_test::write_file;
using Records = std::vector<std::string>;

// Runs each test in an empty scratch folder, the run's working directory.
class BatchFiles : public ::testing::Test {
 protected:
  // The old working directory is saved before the change so that TearDown can return to it before
  // it deletes the scratch folder.
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = eraz_test::fresh_folder("batch");
    fs::current_path(dir_);
  }
  // Units are closed and module state is reset before leaving the folder, so the next test's unit
  // numbers and open files start from the reset state.
  void TearDown() override {
    fort::units::close_all();
    UNITS::reset_state();
    SQP::reset_state();
    fort::set_error_unit(0);
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  fs::path home_, dir_;
};

TEST_F(BatchFiles, UnitsAreAssignedAndTheFilesOpened) {
  write_file("dozi.dat", "header\n");
  write_file("dozi.err", "kept from an earlier run\n");
  write_file("dozi.r2a", "a table line of an earlier run\n");
  write_file("dozi.rs1", "a report of an earlier run\n");
  FILES_ROUTINES::UNITSANDFILES(1);

  using namespace UNITS;
  // Err and Rs1 share unit 102, so the error unit is the report, and Usage stays 0 after action 1.
  const int64 expected[] = {101, 102, 102, 103, 113, 104, 114, 105, 111, 107, 109, 110, 0, 120};
  const int64 actual[] = {nUnit_Dat, nUnit_Err, nUnit_Rs1, nUnit_R2a, nUnit_R2b, nUnit_R3a, nUnit_R3b,
                          nUnit_Rs4, nUnit_Rs5, nUnit_Dia, nUnit_Adv, nUnit_Org, nUnit_Usage, nUnit_Graph};
  for (std::size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(actual[k], expected[k]) << "unit " << k;

  // The optimiser writes its errors into the report and its advice to dozi.adv.
  int64 optimiserErr = 0, optimiserAdv = 0;
  // The two values read back match nUnit_Err and nUnit_Adv: the optimiser's errors go to the
  // report and its advice to dozi.adv.
  SQP::MSGERU(0, optimiserErr);
  SQP::MSGADU(0, optimiserAdv);
  EXPECT_EQ(optimiserErr, 102);
  EXPECT_EQ(optimiserAdv, 109);

  // A message to the error unit lands in the report, never in dozi.err.
  fort::write(nUnit_Err, "(1X,'a message')");
  // Each table takes records up to its length and refuses longer ones.
  struct Table {
    int64 unit;
    std::size_t recl;
  };
  // Each record length is that table's limit: a record of exactly that length returns 0, and one
  // character more returns nonzero.
  for (const Table& t : {Table{nUnit_R2a, 3774}, Table{nUnit_R2b, 3323}, Table{nUnit_R3a, 2962},
                         Table{nUnit_R3b, 2598}, Table{nUnit_Rs4, 863}, Table{nUnit_Rs5, 2470}}) {
    SCOPED_TRACE(t.unit);
    EXPECT_EQ(fort::units::write_record(t.unit, std::string(t.recl, 'x')), 0);
    EXPECT_NE(fort::units::write_record(t.unit, std::string(t.recl + 1, 'x')), 0);
  }
  // Closing here flushes every file before it is read back.
  fort::units::close_all();

  // The report holds only the new message, so its earlier line was replaced, while dozi.err is
  // left as it was.
  EXPECT_EQ(read_lines("dozi.rs1"), Records({" a message"}));
  EXPECT_EQ(read_lines("dozi.err"), Records({"kept from an earlier run"}));
  // Output files start empty: no line of an earlier run survives.
  EXPECT_EQ(read_lines("dozi.r2a"), Records({std::string(3774, 'x')}));
  for (const char* name : {"dozi.adv", "dozi.r3b"}) EXPECT_TRUE(fs::exists(name)) << name;
  // Unit 107 is assigned to dozi.dia, but action 1 does not create that file.
  EXPECT_FALSE(fs::exists("dozi.dia"));
}

TEST_F(BatchFiles, AMissingInputFileStopsBeforeAnyOutputIsTouched) {
  write_file("dozi.rs1", "a report of an earlier run\n");
  // The IOStat for a missing file is found at run time so the expected message carries the same
  // number.
  const int missing = eraz_test::refused_open_status(
      "no-such-file", {fort::units::Status::Old, fort::units::Position::Rewind, fort::units::Action::Read, 1300});
  const std::string stderrPath = (dir_ / "stderr.txt").string();
  // The report is not yet open when dozi.dat fails, so the message goes to standard error, which
  // is captured in a file.
  fort::units::redirect_standard(fort::units::kStdErr, stderrPath);
  int status = 0;
  try {
    FILES_ROUTINES::UNITSANDFILES(1);
  } catch (const fort::StopRun& stop) {
    status = stop.status;
  }
  fort::units::redirect_standard(fort::units::kStdErr, "");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_lines(stderrPath),
            Records({"", fort::format("(1X,'Error - unable to open the file dozi.dat. IOStat = ',I6,'. Stop in')", missing),
                     " routine UnitsAndFiles."}));
  // The input is opened before any output: the old report survives and no table is created.
  EXPECT_EQ(read_lines("dozi.rs1"), Records({"a report of an earlier run"}));
  EXPECT_FALSE(fs::exists("dozi.r2a"));
}

TEST_F(BatchFiles, AnOutputFileThatCannotBeOpenedIsReportedInTheReport) {
  write_file("dozi.dat", "header\n");
  // A folder with the table's name makes the open with Replace fail.
  fs::create_directory("dozi.r3a");  // a folder where the table should be
  const int refused = eraz_test::refused_open_status(
      "dozi.r3a", {fort::units::Status::Replace, fort::units::Position::Rewind, fort::units::Action::Write, 2962});
  int status = 0;
  try {
    FILES_ROUTINES::UNITSANDFILES(1);
  } catch (const fort::StopRun& stop) {
    status = stop.status;
  }
  fort::units::close_all();
  EXPECT_EQ(status, 1);
  // Here the failure lands in dozi.rs1, so the report is already open when dozi.r3a is tried.
  const Records report = read_lines("dozi.rs1");
  EXPECT_EQ(report, Records({"", fort::format("(1X,'Error - unable to open the file dozi.r3a. IOStat = ',I6,'. Stop in')", refused),
                              " routine UnitsAndFiles."}));
}

TEST(UnitsAndFiles, AnUnknownActionIsFatal) {
  // Only action 1 is valid here; each other value stops with status 1 and is printed in an I3
  // field.
  for (int64 action : {0, 3, -7}) {
    const auto s = capture_stop([&] { FILES_ROUTINES::UNITSANDFILES(action); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, Records({"", fort::format("(1X,'Error - value of iAction (',I3,') not valid. Stop in')", action),
                                  " routine UnitsAndFiles."}));
  }
}

TEST(GenerateName, StemFromTheTimeOfDay) {
  // The stem is T plus seven characters of the time with the point dropped and the leading hour
  // digit skipped: "140735.512" gives 40735512, cut to 4073551.
  EXPECT_EQ(FILES_ROUTINES::NAME_FROM_TIME("140735.512").view(), "T4073551");
  EXPECT_EQ(FILES_ROUTINES::NAME_FROM_TIME("000000.009").view(), "T0000000");
  fort::FChar<8> name;
  FILES_ROUTINES::GENERATENAME(name);
  // GENERATENAME reads the clock, so only the form of its result is checked.
  EXPECT_EQ(eraz_test::shape(name.view()), "T9999999");
}

TEST(WebPaths, KnownServersSetDirectoriesThatEndWithTheirSeparator) {
  // Blanks around a label are ignored, but "LOCALPC" is refused below, so letter case matters.
  for (const char* label : {"  localpc", "yskserver", "wbqserver  "}) {
    SCOPED_TRACE(label);
    PATHSWWWUSE::reset_state();
    FILES_ROUTINES::WWWSETPATHS(label);
    const auto& P = PATHSWWWUSE::WWWPaths;
    for (int64 k = 2; k <= 6; ++k) {
      const std::string_view p = fort::trim(P(k));
      ASSERT_FALSE(p.empty());
      EXPECT_TRUE(p.back() == '/' || p.back() == '\\') << p;
    }
    EXPECT_EQ(P(5).view(), P(6).view());
  }
  // The paths are reset so that later tests do not see them.
  PATHSWWWUSE::reset_state();
}

TEST(WebPaths, OtherLabelsAreFatal) {
  for (const char* label : {"LOCALPC", "otherhost"}) {
    const auto s = capture_stop([&] { FILES_ROUTINES::WWWSETPATHS(label); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, Records({"", std::string(" Error - the server name entered in WWWServer (") + label + ") has",
                                  " not been recognised. Stop in routine SetPaths."}));
  }
}

TEST(UsageRecord, CalculationCodeByInputModeAndType) {
  struct Case {
    const char* mode;
    int64 parametric, interactive;
    const char* code;
  };
  // "param" gives the same code as "parametric" but "Param" does not. Any pairing not listed gives
  // five blanks.
  const Case cases[] = {
      {"parametric", 1, 0, "(T  )"}, {"parametric", 2, 0, "(rhw)"}, {"parametric", 3, 0, "(ion)"},
      {"parametric", 4, 3, "(lap)"}, {"interactive", 4, 1, "(sim)"}, {"interactive", 0, 2, "(com)"},
      {"interactive", 0, 3, "(aqu)"}, {"batch", 1, 1, "     "},     {"parametric", 5, 0, "     "},
      {"interactive", 0, 0, "     "}, {"param", 2, 0, "(rhw)"},    {"Param", 2, 0, "     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FILES_ROUTINES::CALCULATION_CODE(c.mode, c.parametric, c.interactive).view(), c.code)
        << c.mode << " " << c.parametric << " " << c.interactive;
  }
}

TEST(UsageRecord, LayoutOfTheRecord) {
  std::string record(200, ' ');
  // The date is reordered as day-month-two-digit-year, the time is shown as hh:mm:ss with its
  // fraction dropped, and the elapsed seconds use a field of width 8 with four decimals.
  EXPECT_EQ(FILES_ROUTINES::USAGE_RECORD(record, "E-RAZTr: batch     (ab)", 3, "normal - ", "20261210",
                                         "140509.123", 12.5Q, 2, "host.example.org"),
            0);
  EXPECT_EQ(fort::trim(record),
            " E-RAZTr: batch     (ab)    3 normal - 10-12-26 14:05:09 - Elapsed:  12.5000 - Organics:  2 - "
            "host.example.org");
  // A run of 1000 s or more does not fit its field; no remote party leaves " - ".
  EXPECT_EQ(FILES_ROUTINES::USAGE_RECORD(record, "E-RAZFr: dll(abc)(def)", 12, "column - ", "19991231",
                                         "235959.999", 1000, 0, ""),
            0);
  // 1000 s overflows that field and prints as asterisks, and an empty host leaves the record
  // ending in " -".
  EXPECT_EQ(fort::trim(record),
            " E-RAZFr: dll(abc)(def)    12 column - 31-12-99 23:59:59 - Elapsed: ******** - Organics:  0 -");
}

}  // namespace
