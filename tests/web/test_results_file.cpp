// The temporary results file of the column and graph output: a stem of its
// own in the temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(TemporaryResultsFile, AStemWithALinkThatPointsNowhereIsPassedOver) {
  fort::units::reset_state();
  UNITS::reset_state();
  PATHSWWWUSE::reset_state();
  WWWUSE::reset_state();
  const fs::path dir = eraz_test::fresh_folder("results_tmp");
  PATHSWWWUSE::WWWPaths(6) = dir.string() + "/";
  WWWUSE::wwwOutputMode = "column";
  // Every stem of the next few seconds has a link to a missing file.
  for (const fs::path& name : eraz_test::next_stems(dir, 400, [](int64) { return std::string(".tmp"); }))
    fs::create_symlink(dir / "missing" / name.filename(), name);
  const eraz_test::Stopped s = eraz_test::capture_stop([] { FILES_ROUTINES::UNITSANDFILES(2); });
  EXPECT_EQ(s.status, -1) << (s.records.size() > 1 ? s.records[1] : "");
  ASSERT_EQ(UNITS::nUnit_Rs1, 102);
  const fs::path opened = fort::units::name_of(UNITS::nUnit_Rs1);
  EXPECT_EQ(opened.parent_path(), dir);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(opened)));
  EXPECT_FALSE(fs::exists(dir / "missing"));  // nothing was written through a link
  EXPECT_EQ(fort::units::close(UNITS::nUnit_Rs1, true), 0);
  fort::units::reset_state();
  UNITS::reset_state();
  PATHSWWWUSE::reset_state();
  WWWUSE::reset_state();
  fs::remove_all(dir);
}

// A write that a full results folder refuses closes the unit of the
// temporary results file (the unit layer reports it once); the stop of the
// run removes the file all the same, by its name, and says nothing of it.
TEST(TemporaryResultsFile, TheStopRemovesItAlsoWhereARefusedWriteClosedItsUnit) {
  fort::units::reset_state();
  UNITS::reset_state();
  PATHSWWWUSE::reset_state();
  WWWUSE::reset_state();
  GENERAL_ROUTINES::reset_state();
  const fs::path dir = eraz_test::fresh_folder("results_closed");
  PATHSWWWUSE::WWWPaths(6) = dir.string() + "/";
  WWWUSE::wwwOutputMode = "graph";
  const eraz_test::Stopped s = eraz_test::capture_stop([&] {
    FILES_ROUTINES::UNITSANDFILES(2);
    ASSERT_EQ(fs::path(fort::units::name_of(UNITS::nUnit_Rs1)).parent_path(), dir);
    fort::units::close(UNITS::nUnit_Rs1);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  });
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(fs::is_empty(dir));
  for (const std::string& r : s.records) EXPECT_EQ(r.find("unable to"), std::string::npos) << r;
  fort::units::reset_state();
  UNITS::reset_state();
  PATHSWWWUSE::reset_state();
  WWWUSE::reset_state();
  GENERAL_ROUTINES::reset_state();
  fs::remove_all(dir);
}

// A temporary results file that the stop cannot delete (gone already) is
// noted in a paragraph of the page: after the end of the preformatted block
// the page is in, and with no end of a block that never began.
TEST(TemporaryResultsFile, ANoteThatItCannotBeDeletedClosesOnlyAnOpenPreformattedBlock) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "in a preformatted block" : "outside any preformatted block");
    fort::units::reset_state();
    UNITS::reset_state();
    WWWUSE::reset_state();
    GENERAL_ROUTINES::reset_state();
    const fs::path dir = eraz_test::fresh_folder("results_gone");
    WWWUSE::wwwOutputMode = "column";
    UNITS::nUnit_Rs1 = 102;
    ASSERT_EQ(fort::units::open(UNITS::nUnit_Rs1, (dir / "T1234567.tmp").string(),
                                fort::units::OpenOptions{fort::units::Status::New, fort::units::Position::Rewind,
                                                         fort::units::Action::Write, 0}),
              0);
    GENERAL_ROUTINES::TEMPORARYRESULTSFILE((dir / "T1234567.tmp").string());
    fs::remove(dir / "T1234567.tmp");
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
    fort::units::reset_state();
    UNITS::reset_state();
    WWWUSE::reset_state();
    GENERAL_ROUTINES::reset_state();
    fs::remove_all(dir);
  }
}

}  // namespace
