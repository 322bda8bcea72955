// What every fuzz target shares: a private scratch folder, units attached to
// scratch files, and the frame that takes a fatal stop as a normal outcome.
//
// A message and a stop are what the program does with bad input; a crash, a
// sanitizer report, a bounds fault, a hang or any other exception that leaves
// the target is a finding (an exception that escapes ends the process, and
// libFuzzer keeps the input).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/fstop.h"
#include "platform/funits.h"

// Every UBSan report ends the run as a crash would, but for the known ones
// listed in tests/fuzz/known_findings.supp (found, not yet mended).
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1:suppressions=" ERAZ_FUZZ_SUPPRESSIONS;
}

namespace eraz_fuzz {

// The folder of this process for the files a target writes and reads; removed
// when the process ends normally. The name outlives every static object, since
// the removal runs after their destructors.
inline const std::string& scratch_dir() {
  static const std::string* const dir = [] {
    char tmpl[] = "/tmp/eraz-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) {
      std::perror("eraz fuzz: mkdtemp");
      std::abort();
    }
    const std::string* name = new std::string(tmpl);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_dir(), ec);
    });
    return name;
  }();
  return *dir;
}

inline std::string scratch_path(std::string_view name) { return scratch_dir() + "/" + std::string(name); }

inline void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Connects `unit` to a fresh, empty scratch file for writing; a target whose
// own set-up fails stops the fuzzing at once (it would hide every finding).
inline void open_scratch_output(std::int64_t unit, std::string_view name) {
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Replace;
  how.action = fort::units::Action::Write;
  if (fort::units::open(unit, scratch_path(name), how) != 0) {
    std::fprintf(stderr, "eraz fuzz: cannot open the scratch file %s\n", scratch_path(name).c_str());
    std::abort();
  }
}

// Writes `bytes` to the scratch file `name` and connects `unit` to it for
// reading, as the program connects its input files (`recl`: the longest
// record, 0 for none).
inline void open_scratch_input(std::int64_t unit, std::string_view name, std::string_view bytes,
                               std::int64_t recl = 0) {
  write_file(scratch_path(name), bytes);
  const fort::units::OpenOptions how{fort::units::Status::Old, fort::units::Position::Rewind,
                                     fort::units::Action::Read, recl};
  if (fort::units::open(unit, scratch_path(name), how) != 0) {
    std::fprintf(stderr, "eraz fuzz: cannot open the scratch file %s\n", scratch_path(name).c_str());
    std::abort();
  }
}

// Runs `body`; a fatal stop of the program is a normal end. Returns whether it stopped.
template <class F>
bool stops(F&& body) {
  try {
    body();
  } catch (const fort::StopRun&) {
    return true;
  }
  return false;
}

}  // namespace eraz_fuzz
