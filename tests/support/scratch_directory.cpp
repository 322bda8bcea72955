// Every test program runs in a working directory of its own.
//
// CTest runs each test case as its own process, several at a time, and many
// tests write scratch files under fixed relative names (an error unit's file, a
// small dozi.dat). Moving each process into a fresh directory keeps two cases
// from writing over each other's files; the directory is removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct ScratchDirectory {
  std::filesystem::path dir;

  ScratchDirectory() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "eraz_test_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir = tmpl;
    std::filesystem::current_path(dir);
  }
  ~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(dir, ec);
  }
};

const ScratchDirectory scratch_directory;

}  // namespace
