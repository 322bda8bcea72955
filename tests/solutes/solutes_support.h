// What the tests of the organic solute models share: a clean run, and the
// records a model wrote to its own error file before it ended the run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "solutes/unifac_routines.h"
#include "solutes/zsr_related.h"

namespace solutes_test {

// Every module of the solute models back to the start of a run, and the
// files of the working directory a test may have left removed.
inline void clean_run() {
  fort::units::reset_state();
  SINGLESOLUTE_RELATED::reset_state();
  SINGLESOLUTE_ROUTINES::reset_state();
  UNIFAC_RELATED::reset_state();
  MODEL_FILES::reset_state();
  UNIFAC_ROUTINES::reset_state();
  ZSR_RELATED::reset_state();
  for (const char* f : {"singlesol.err", "singlesol.par", "zsr.err", "zsr.par"}) std::filesystem::remove_all(f);
}

class SolutesTest : public ::testing::Test {
 protected:
  void SetUp() override { clean_run(); }
  void TearDown() override { clean_run(); }
};

// The status of the stop of `body` (-1 when it returned) and the records of
// the file `errFile` once every unit is flushed.
template <class F>
eraz_test::Stopped stop_in_file(F&& body, const std::string& errFile) {
  eraz_test::Stopped s;
  try {
    body();
  } catch (const fort::StopRun& stop) {
    s.status = stop.status;
  }
  fort::units::close_all();
  s.records = eraz_test::read_lines(errFile);
  return s;
}

// The records standard output received while `body` ran, and its stop.
template <class F>
eraz_test::Stopped stop_on_stdout(F&& body) {
  const std::string path = eraz_test::scratch_path("stdout.txt");
  fort::units::redirect_standard(fort::units::kStdOut, path);
  eraz_test::Stopped s;
  try {
    body();
  } catch (const fort::StopRun& stop) {
    s.status = stop.status;
  }
  fort::units::redirect_standard(fort::units::kStdOut, "");
  s.records = eraz_test::read_lines(path);
  std::filesystem::remove(path);
  return s;
}

using Records = std::vector<std::string>;

}  // namespace solutes_test
