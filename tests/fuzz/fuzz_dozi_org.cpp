// The organic compound file: its header items, then the items of every
// compound in turn, as the set-up reads them on the first problem.
//
// Input: the bytes of the organic compound file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_organic_files.h"
#include "organics/organic_routines.h"
#include "platform/funits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eraz_fuzz::start_organic_input("dozi.org", std::string_view(reinterpret_cast<const char*>(data), size));
  eraz_fuzz::stops([] {
    int64 iCaseInorg = 0, nOrg = 0;
    ORGANIC_ROUTINES::READORGANICHEADER(" ", iCaseInorg, nOrg);
    for (int64 i = 1; i <= nOrg; ++i) {
      ORGANIC_ROUTINES::OrganicRecord rec;
      int64 iCaseOrg = 0;
      ORGANIC_ROUTINES::READORGANICPROP(" ", rec, iCaseOrg, iCaseInorg, i);
    }
  });
  fort::units::reset_state();
  return 0;
}
