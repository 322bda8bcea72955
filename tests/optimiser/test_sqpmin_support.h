// A clean optimiser for every test, with the advisory unit (the print unit of
// every listing and message) connected to a file whose lines can be read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_settings.h"
#include "platform/funits.h"

namespace sqpdrv_test {

inline constexpr std::int64_t kAdvUnit = 81;

// The machine constants and the powers of the precision that the optimiser's
// entry sets at every call, for tests that call its routines directly.
inline void set_eps_powers() { SQP::MCHSET_POWERS(); }

class AdvisoryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fort::units::reset_state();
    SQP::reset_state();
    char tmpl[] = "/tmp/eraz-sqpdrv-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fort::units::OpenOptions how;
    how.status = fort::units::Status::Replace;
    ASSERT_EQ(fort::units::open(kAdvUnit, dir_ + "/adv", how), 0);
    std::int64_t a = kAdvUnit;
    SQP::MSGADU(1, a);
  }
  void TearDown() override {
    SQP::reset_state();
    fort::units::reset_state();
    std::filesystem::remove_all(dir_);
  }
  // Every line the advisory unit received so far.
  std::vector<std::string> lines() { return file_lines(kAdvUnit, "/adv"); }
  // Every line of the file `name` of the folder, with the records of `unit`
  // written out first.
  std::vector<std::string> file_lines(std::int64_t unit, const std::string& name) {
    fort::units::flush(unit);
    std::ifstream in(dir_ + name, std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }
  // The lines received since the last call of fresh_lines().
  std::vector<std::string> fresh_lines() {
    std::vector<std::string> all = lines();
    std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return out;
  }

  std::string dir_;
  std::size_t seen_ = 0;
};

}  // namespace sqpdrv_test
