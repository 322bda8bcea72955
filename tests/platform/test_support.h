// What the tests of the unit layer and of the code above it share: open
// settings in one call, and a fresh directory of files for every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/funits.h"

namespace platform_test {

inline fort::units::OpenOptions options(fort::units::Status st, fort::units::Action act = fort::units::Action::ReadWrite,
                                        fort::units::Position pos = fort::units::Position::AsIs,
                                        fort::units::int64 recl = 0) {
  fort::units::OpenOptions how;
  how.status = st;
  how.action = act;
  how.position = pos;
  how.recl = recl;
  return how;
}

// Every test works in a fresh directory of its own, with every unit closed
// before and after it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fort::units::reset_state();
    char tmpl[] = "/tmp/eraz-platform-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    fort::units::reset_state();
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir_;
};

}  // namespace platform_test
