// Runs the program eraz in a scratch folder of its own and reads back the
// files it wrote: the fixture of the tests that drive the whole program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "optimiser/sqp_machine.h"
#include "platform/fformat.h"
#include "thermo/thermodata.h"

namespace eraz_test {

// The run-wide state that the main program run in-process leaves behind, back
// to the start of a run.
inline void reset_after_main_program() {
  UNITS::reset_state();
  MODELDEFINITION::reset_state();
  CONTROLANDDIAGNOSTICS::reset_state();
  THERMODATA::reset_state();
  SQP::reset_state();
  fort::set_error_unit(0);
}

class ProgramRun : public ::testing::Test {
 protected:
  using Records = std::vector<std::string>;

  void SetUp() override {
    exe_ = std::filesystem::path(ERAZ_BINARY_DIR) / "eraz";
    if (!std::filesystem::exists(exe_)) GTEST_SKIP() << "eraz is not built";
    dir_ = fresh_folder("run");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs eraz on the given dozi.dat (none when `input` is empty); the exit
  // status, -1 when the program did not end normally.
  int run_input(const std::string& input) {
    if (!input.empty()) write_file((dir_ / "dozi.dat").string(), input);
    return run_in(dir_, "'" + exe_.string() + "'");
  }
  Records file(const char* name) { return read_lines((dir_ / name).string()); }

  std::filesystem::path exe_, dir_;
};

}  // namespace eraz_test
