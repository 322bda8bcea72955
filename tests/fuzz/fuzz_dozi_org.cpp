// The organic compound file as the set-up of the first problem reads it: the
// header items, then every compound's items, species, reactions, components
// and registrations, the salts of the new ions and the gas corrections.
//
// The correction of the gases at infinite dilution asks a stand-in model
// (ln f = 0.1 for every solute), so that no model file is read.
//
// Input: the bytes of the organic compound file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_organic_files.h"
#include "organics/organic_routines.h"
#include "platform/farray.h"
#include "platform/funits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eraz_fuzz::start_organic_input("dozi.org", std::string_view(reinterpret_cast<const char*>(data), size));
  eraz_fuzz::start_organic_tables();
  eraz_fuzz::stops([] {
    int64 iCaseInorg = 0, nOrg = 0;
    fort::FArray<int64, 1> ICASEORG("ICASEORG", 22);
    ORGANIC_ROUTINES::ORGANICPROPERTIES(" ", iCaseInorg, ICASEORG, nOrg, 1);
  });
  fort::units::reset_state();
  return 0;
}
