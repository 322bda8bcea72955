// Helpers of the problem-input tests: run a piece of the input with the error
// unit attached to a scratch file, and see what it wrote and whether the run
// stopped.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/units.h"
#include "platform/funits.h"
#include "platform/fstop.h"

namespace input_test {

struct Outcome {
  bool stopped = false;
  std::string text;  // the records written to the error unit, each closed by '\n'
};

inline constexpr std::int64_t kErrorUnit = 102;
// One file per process: CTest runs the cases side by side, each in its own
// process, in one working folder.
inline const std::string kErrorFileName = "input_test_errors_" + std::to_string(::getpid()) + ".txt";
inline const char* const kErrorFile = kErrorFileName.c_str();

// The whole text of a scratch file.
inline std::string file_text(const char* name) {
  std::ifstream in(name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

template <class F>
Outcome capture(F&& body) {
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Replace;
  EXPECT_EQ(fort::units::open(kErrorUnit, kErrorFile, how), 0);
  const std::int64_t saved = UNITS::nUnit_Err;
  UNITS::nUnit_Err = kErrorUnit;
  Outcome out;
  try {
    body();
  } catch (const fort::StopRun&) {
    out.stopped = true;
  }
  UNITS::nUnit_Err = saved;
  fort::units::close(kErrorUnit);
  out.text = file_text(kErrorFile);
  std::remove(kErrorFile);
  return out;
}

// The records of a message as one text, each record closed by '\n'.
inline std::string lines(std::initializer_list<std::string> records) {
  std::string s;
  for (const auto& r : records) s += r + "\n";
  return s;
}

}  // namespace input_test
