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

// Makes a scratch file and a scratch folder with a file in it, and removes
// neither: run on its own by the test below.
TEST(ScratchFiles, AreMadeAndLeftForTheEndOfTheProgram) {
  eraz_test::write_file(eraz_test::scratch_path("left.txt"), "a file no one removes\n");
  const fs::path folder = eraz_test::fresh_folder("left");
  eraz_test::write_file((folder / "inside.txt").string(), "a file in a folder no one removes\n");
  EXPECT_TRUE(fs::exists(folder / "inside.txt"));
}

// This program, run with the test above alone and a temporary directory of
// its own: once it ends, that directory is empty.
TEST(ScratchFiles, NothingStaysInTheTemporaryDirectoryAfterTheProgram) {
  std::string tmp = (fs::temp_directory_path() / "eraz_tmpdir_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmp.data()), nullptr);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const int status = eraz_test::run_shell("TMPDIR='" + tmp + "' '" + self +
                                          "' --gtest_filter=ScratchFiles.AreMadeAndLeftForTheEndOfTheProgram"
                                          " >/dev/null 2>&1");
  EXPECT_EQ(status, 0);
  std::string left;
  for (const auto& e : fs::recursive_directory_iterator(tmp)) left += e.path().string() + "\n";
  EXPECT_EQ(left, "");
  fs::remove_all(tmp);
}

}  // namespace
