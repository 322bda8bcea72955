// Shared helpers of the thermodynamics tests: a clean start with a chosen
// model type, and comparisons of binary128 numbers that print them in full.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <string_view>

#include "common/modeldefinition.h"
#include "common/units.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "platform/real.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

namespace thermo_test {

// Built-in tables, then the base data of `model` as the run loads it.
inline void start_model(std::string_view model) {
  SPECIES::reset_state();
  CHARGES::reset_state();
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  THERMODATA::reset_state();
  EXTRAPROPERTIES_ROUTINES::reset_state();
  MODELDEFINITION::ModelName = model;
  ASSIGNBASETHERMOVALUES();
}

// |a - b| <= rel * |b|
inline ::testing::AssertionResult RelNear(real a, real b, real rel) {
  if (fort::abs(a - b) <= rel * fort::abs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fort::to_string(a) << " differs from " << fort::to_string(b)
                                       << " by more than " << fort::to_string(rel) << " relative";
}
// |a - b| <= tol
inline ::testing::AssertionResult AbsNear(real a, real b, real tol) {
  if (fort::abs(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fort::to_string(a) << " differs from " << fort::to_string(b)
                                       << " by more than " << fort::to_string(tol);
}
inline ::testing::AssertionResult Same(real a, real b) {
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fort::to_string(a) << " != " << fort::to_string(b);
}

// Runs `call`, which must stop the run, and returns what it wrote to the error unit.
inline std::string fatal_text(const std::function<void()>& call) {
  UNITS::nUnit_Err = fort::units::kStdErr;
  testing::internal::CaptureStderr();
  bool stopped = false;
  try {
    call();
  } catch (const fort::StopRun&) {
    stopped = true;
  }
  fort::units::flush(fort::units::kStdErr);
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(stopped) << "the run was not stopped";
  return text;
}

struct MessageCase {
  const char* what;
  const char* model;
  std::function<void()> call;
  const char* text;
};

}  // namespace thermo_test
