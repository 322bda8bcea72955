// The organic compound file: its header items, then the items of every
// compound in turn, as the set-up reads them on the first problem.
//
// Input: the bytes of the organic compound file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/general_routines.h"
#include "common/units.h"
#include "fuzz_support.h"
#include "organics/organic_related.h"
#include "organics/organic_routines.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "solutes/unifac_related.h"
#include "thermo/reference3.h"

namespace {

constexpr int64 kOrgUnit = 110;
constexpr int64 kErrUnit = 97;

// Every module the reading touches, back to the start of a run.
void reset_run() {
  fort::units::reset_state();
  UNITS::reset_state();
  GENERAL_ROUTINES::reset_state();
  ORGANIC_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  REFERENCE3::reset_state();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_run();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  eraz_fuzz::open_scratch_output(kErrUnit, "errors.txt");
  UNITS::nUnit_Err = kErrUnit;
  UNITS::nUnit_Org = kOrgUnit;
  eraz_fuzz::open_scratch_input(kOrgUnit, "dozi.org", bytes);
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
