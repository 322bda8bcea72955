// Helpers for tests of fatal errors and of routines that read or write files:
// scratch files, and the records that a run-ending call wrote before its stop.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/units.h"
#include "platform/fstop.h"
#include "platform/funits.h"

namespace eraz_test {

// The folder of this process in the temporary directory, made on first use
// and removed with all it holds when the process ends normally, so that a run
// of the tests leaves nothing behind (a forked child leaves it to the process
// that made it). The name outlives every static object, since the removal
// runs after their destructors.
inline const std::filesystem::path& scratch_root() {
  static const std::filesystem::path* const dir = [] {
    static const pid_t owner = ::getpid();
    const auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("eraz_driver_" + std::to_string(owner)));
    std::atexit([] {
      if (::getpid() != owner) return;
      std::error_code ec;
      std::filesystem::remove_all(scratch_root(), ec);
    });
    return d;
  }();
  return *dir;
}

// A fresh path in the temporary directory, unique to this process.
inline std::string scratch_path(std::string_view name) {
  std::filesystem::create_directories(scratch_root());
  return (scratch_root() / std::string(name)).string();
}

// An empty folder of that name in the temporary directory (emptied if it exists).
inline std::filesystem::path fresh_folder(std::string_view name) {
  const std::filesystem::path dir = scratch_path(name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs a shell command: its exit status, -1 when it did not end normally.
inline int run_shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs the shell command in `dir` with its output in stdout.txt and
// stderr.txt of `logs` (by default `dir`): its exit status, as run_shell.
inline int run_in(const std::filesystem::path& dir, const std::string& command,
                  const std::filesystem::path& logs = {}) {
  const std::filesystem::path to = logs.empty() ? dir : logs;
  return run_shell("cd '" + dir.string() + "' && " + command + " >'" + (to / "stdout.txt").string() + "' 2>'" +
                   (to / "stderr.txt").string() + "'");
}

// The lines of a file, each ended by a line feed ("" for a missing file).
inline std::string read_text(const std::string& path) {
  std::string text;
  for (const std::string& line : read_lines(path)) text += line + "\n";
  return text;
}

inline void write_file(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

// The text with every digit replaced by '9', to compare texts of a fixed
// shape (dates, times, generated names).
inline std::string shape(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= '0' && c <= '9') c = '9';
  return r;
}

// The status with which the unit layer refuses to open `name` as `how` says.
inline int refused_open_status(const std::string& name, const fort::units::OpenOptions& how) {
  const int st = fort::units::open(89, name, how);
  fort::units::close(89);
  return st;
}

// What a call that ends the run left behind.
struct Stopped {
  int status = -1;  // the stop's status; -1 when the call returned
  std::vector<std::string> records;
};

// Runs `body` with the error unit attached to a scratch file (or, for unit 6,
// with standard output redirected to it) and returns the records written.
template <class F>
Stopped capture_stop(F&& body, std::int64_t unit = 97) {
  const std::string path = scratch_path("captured.txt");
  const std::int64_t savedErr = UNITS::nUnit_Err;
  if (unit == fort::units::kStdOut) {
    fort::units::redirect_standard(unit, path);
  } else {
    fort::units::open(unit, path, fort::units::OpenOptions{fort::units::Status::Replace, fort::units::Position::Rewind,
                                                            fort::units::Action::Write, 0});
    UNITS::nUnit_Err = unit;
  }
  Stopped s;
  try {
    body();
  } catch (const fort::StopRun& stop) {
    s.status = stop.status;
  }
  if (unit == fort::units::kStdOut) {
    fort::units::redirect_standard(unit, "");
  } else {
    fort::units::close(unit);
    UNITS::nUnit_Err = savedErr;
  }
  s.records = read_lines(path);
  std::filesystem::remove(path);
  return s;
}

}  // namespace eraz_test
