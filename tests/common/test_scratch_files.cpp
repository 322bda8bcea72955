// A test program leaves nothing of its own in the temporary directory: its
// working folder and the folder of its scratch files go when it ends, whether
// or not a test removed what it made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/capture.h"

namespace {

namespace fs = std::filesystem;

// The program, run with this test alone and a temporary directory of its own,
// makes a scratch file and a scratch folder with a file in it and removes
// neither; once it ends, that directory is empty. In the run it starts (marked
// by ERAZ_SCRATCH_LEFT) the test only makes what it leaves.
TEST(ScratchFiles, NothingStaysInTheTemporaryDirectoryAfterTheProgram) {
  if (std::getenv("ERAZ_SCRATCH_LEFT") != nullptr) {
    eraz_test::write_file(eraz_test::scratch_path("left.txt"), "a file no one removes\n");
    const fs::path folder = eraz_test::fresh_folder("left");
    eraz_test::write_file((folder / "inside.txt").string(), "a file in a folder no one removes\n");
    ASSERT_TRUE(fs::exists(folder / "inside.txt"));
    ASSERT_TRUE(fs::exists(eraz_test::scratch_path("left.txt")));
    return;
  }
  std::string tmp = (fs::temp_directory_path() / "eraz_tmpdir_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmp.data()), nullptr);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const int status = eraz_test::run_shell("ERAZ_SCRATCH_LEFT=1 TMPDIR='" + tmp + "' '" + self +
                                          "' --gtest_filter=ScratchFiles.NothingStaysInTheTemporaryDirectoryAfterTheProgram"
                                          " >/dev/null 2>&1");
  EXPECT_EQ(status, 0);
  std::string left;
  for (const auto& e : fs::recursive_directory_iterator(tmp)) left += e.path().string() + "\n";
  EXPECT_EQ(left, "");
  fs::remove_all(tmp);
}

}  // namespace
