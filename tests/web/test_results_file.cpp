// The temporary results file of the column and graph output: a stem of its
// own in the temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/general_routines.h"
#include "common/pathswwwuse.h"
#include "common/units.h"
#include "driver/files_routines.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "common/wwwuse.h"
#include "web/web_support.h"

namespace {

namespace fs = std::filesystem;

// Each test with the units, the site's paths and the web settings as at the
// start of a run, and an empty results folder.
class TemporaryResultsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    dir_ = eraz_test::fresh_folder("results_tmp");
    PATHSWWWUSE::WWWPaths(6) = dir_.string() + "/";
  }
  void TearDown() override {
    reset();
    fs::remove_all(dir_);
  }
  static void reset() {
    fort::units::reset_state();
    UNITS::reset_state();
    PATHSWWWUSE::reset_state();
    WWWUSE::reset_state();
    GENERAL_ROUTINES::reset_state();
    fort::set_error_unit(fort::units::kStdErr);
  }
  fs::path dir_;
};

TEST_F(TemporaryResultsFile, AStemWithALinkThatPointsNowhereIsPassedOver) {
  WWWUSE::wwwOutputMode = "column";
  // Every stem of the next few seconds has a link to a missing file.
  for (const fs::path& name : eraz_test::next_stems(dir_, 400, [](int64) { return std::string(".tmp"); }))
    fs::create_symlink(dir_ / "missing" / name.filename(), name);
  const eraz_test::Stopped s = eraz_test::capture_stop([] { FILES_ROUTINES::UNITSANDFILES(2); });
  EXPECT_EQ(s.status, -1) << (s.records.size() > 1 ? s.records[1] : "");
  ASSERT_EQ(UNITS::nUnit_Rs1, 102);
  const fs::path opened = fort::units::name_of(UNITS::nUnit_Rs1);
  EXPECT_EQ(opened.parent_path(), dir_);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(opened)));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));  // nothing was written through a link
  EXPECT_EQ(fort::units::close(UNITS::nUnit_Rs1, true), 0);
}

// A write that a full results folder refuses closes the unit of the
// temporary results file (the unit layer reports it once); the stop of the
// run removes the file all the same, by its name, and says nothing of it.
TEST_F(TemporaryResultsFile, TheStopRemovesItAlsoWhereARefusedWriteClosedItsUnit) {
  WWWUSE::wwwOutputMode = "graph";
  const eraz_test::Stopped s = eraz_test::capture_stop([&] {
    FILES_ROUTINES::UNITSANDFILES(2);
    ASSERT_EQ(fs::path(fort::units::name_of(UNITS::nUnit_Rs1)).parent_path(), dir_);
    fort::units::close(UNITS::nUnit_Rs1);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  });
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(fs::is_empty(dir_));
  for (const std::string& r : s.records) EXPECT_EQ(r.find("unable to"), std::string::npos) << r;
}

// A temporary results file that the stop cannot delete (gone already) is
// noted in a paragraph of the page: after the end of the preformatted block
// the page is in, and with no end of a block that never began.
TEST_F(TemporaryResultsFile, ANoteThatItCannotBeDeletedClosesOnlyAnOpenPreformattedBlock) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "in a preformatted block" : "outside any preformatted block");
    reset();
    WWWUSE::wwwOutputMode = "column";
    UNITS::nUnit_Rs1 = 102;
    const std::string name = (dir_ / "T1234567.tmp").string();
    ASSERT_EQ(GENERAL_ROUTINES::CREATERUNFILE(UNITS::nUnit_Rs1, name, true), 0);
    fs::remove(name);
    GENERAL_ROUTINES::PREFORMATTED(open);
    const eraz_test::Stopped s = eraz_test::capture_stop([] { GENERAL_ROUTINES::WWWSTOPPROGRAM(); });
    EXPECT_EQ(s.status, 1);
    int ends = 0;
    bool noted = false;
    for (const std::string& r : s.records) {
      if (r.find("</pre>") != std::string::npos) {
        ++ends;
        EXPECT_FALSE(noted) << "a block ended after the note: " << r;
      }
      noted = noted || r.find("unable to") != std::string::npos;
    }
    EXPECT_TRUE(noted);
    EXPECT_EQ(ends, open ? 1 : 0);
  }
}

// A write that a full disk refuses is told once on the page, whoever tells
// it: the run, in words of its own, for its temporary results file in the
// results folder; the platform, naming the unit, for a file that is not the
// run's (the run has a temporary results file all the same).
TEST_F(TemporaryResultsFile, ARefusedWriteIsToldOnceByWhoeverOwnsTheFile) {
  const std::string results = (dir_ / "T1234567.tmp").string();
  struct Case {
    const char* name;
    int64 unit;
    std::string file;
    std::string told;  // the one line that names the file
  };
  const Case cases[] = {
      {"the temporary results file", 102, results,
       " Error - unable to write to the file T1234567.tmp in the results folder"},
      {"a file not the run's", 104, "/dev/full", " Error - unable to write to the file /dev/full (unit number 104):"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    WWWUSE::wwwOutputMode = "column";
    UNITS::nUnit_Rs1 = 102;
    fs::remove(results);
    ASSERT_EQ(GENERAL_ROUTINES::CREATERUNFILE(UNITS::nUnit_Rs1, results, true), 0);
    // The file made, its name now leads to a device with no room left (a
    // full folder), open on the case's unit.
    fort::units::close(UNITS::nUnit_Rs1);
    fs::remove(results);
    fs::create_symlink("/dev/full", results);
    ASSERT_EQ(fort::units::open(c.unit, c.file,
                                {fort::units::Status::Old, fort::units::Position::AsIs, fort::units::Action::Write, 0}),
              0);
    // The page is the error unit of both the run and the platform.
    fort::set_error_unit(97);
    const eraz_test::Stopped s =
        eraz_test::capture_stop([&] { fort::write(c.unit, "(A)", std::string(200000, 'x')); }, 97);
    EXPECT_EQ(s.status, 1);
    std::vector<std::string> told;
    for (const std::string& r : s.records)
      if (r.find("Error - unable to write to the file") != std::string::npos) told.push_back(r);
    EXPECT_EQ(told, std::vector<std::string>{c.told});
    // Disconnected, so that the end of the run does not tell it again.
    EXPECT_FALSE(fort::units::is_open(c.unit));
  }
}

}  // namespace
