// What the fuzz targets of the organic solute models share: the working
// folder of this process (the models' files live there), the file under test
// written into it, a clean run, and one UNIFAC evaluation of a small mixture.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/farray.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "platform/real.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "solutes/unifac_routines.h"

namespace solutes_fuzz {

// A folder of this process in the temporary directory, removed with what it
// holds when the process ends normally (libFuzzer ends a timed run by exit).
class WorkDir {
 public:
  WorkDir() : path_(std::filesystem::temp_directory_path() / ("eraz_fuzz_solutes_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& work_dir() {
  static const WorkDir dir;
  return dir.path();
}

inline void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs body in the working folder and returns to the folder before.
template <class F>
void in_work_dir(F&& body) {
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(work_dir());
  body();
  std::filesystem::current_path(saved);
}

inline void reset_run() {
  fort::units::reset_state();
  UNIFAC_RELATED::reset_state();
  MODEL_FILES::reset_state();
  UNIFAC_ROUTINES::reset_state();
}

// Runs body; a stop is a normal end of a bad file.
template <class F>
void catching_stop(F&& body) {
  try {
    body();
  } catch (const fort::StopRun&) {
  }
  fort::units::reset_state();
}

// Water and two solutes, evaluated once at 298.15 K; a stop is a normal end.
inline void evaluate() {
  fort::FArray<real, 1> M("M", 2), F("F", 2);
  fort::FArray<int64, 1> I("I", 2), IW("IW", 1);
  fort::FArray<real, 1> RW("RW", 1);
  M.fill(0.25Q);
  I.fill(1);
  UNIFAC_RELATED::LUNIFACSOLUTES(1) = UNIFAC_RELATED::LUNIFACSOLUTES(2) = true;
  catching_stop([&] {
    real fw = 0;
    UNIFAC_ROUTINES::UNIFAC_ACTIVITYCOEFFS(298.15Q, 0.5Q, M, fw, F, I, IW, RW);
  });
}

}  // namespace solutes_fuzz
