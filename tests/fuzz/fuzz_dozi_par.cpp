// The ion-organic parameter file, read as on the first problem once the
// organic compounds are known.
//
// Input: the first byte gives the number of organic compounds (its value
// modulo 21), the rest is the parameter file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_organic_files.h"
#include "organics/organic_routines.h"
#include "platform/funits.h"
#include "thermo/species.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  eraz_fuzz::start_organic_input("dozi.par", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  SPECIES::nNeutrals = 2 + static_cast<int64>(data[0] % 21);
  eraz_fuzz::stops([] { ORGANIC_ROUTINES::READIONORGPARAMETERS(); });
  fort::units::reset_state();
  return 0;
}
