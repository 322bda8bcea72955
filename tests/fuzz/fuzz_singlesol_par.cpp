// The single-solute parameter file, in-process: the first call of the model
// with the parameter-file setting on opens singlesol.par and reads it, then
// evaluates one solute.
//
// Input: the bytes of singlesol.par.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/fstop.h"
#include "platform/funits.h"
#include "platform/real.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"

namespace {

// The model's files live in the working directory: a folder of this process.
const std::filesystem::path& work_dir() {
  static const std::filesystem::path dir = [] {
    const auto d = std::filesystem::temp_directory_path() / ("eraz_fuzz_singlesol_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(work_dir());
  fort::units::reset_state();
  SINGLESOLUTE_RELATED::reset_state();
  SINGLESOLUTE_ROUTINES::reset_state();
  {
    std::ofstream out("singlesol.par", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SINGLESOLUTE_RELATED::lReadParFile = true;
  SINGLESOLUTE_RELATED::nSingleComp = 1;
  SINGLESOLUTE_RELATED::IACTEQNS(1) = 1;
  try {
    real aw = 0, f = 0;
    SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(298.15Q, 0.25Q, aw, f, 1);
  } catch (const fort::StopRun&) {
    // A message and a stop are normal outcomes of a bad file.
  }
  fort::units::reset_state();
  std::filesystem::current_path(saved);
  return 0;
}
