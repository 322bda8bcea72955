// The organic compounds of the web form as the set-up of a web run reads
// them: the header fields, then every compound's fields (each number read
// as the form's number fields read theirs), species, reactions, components
// and registrations, the salts of the new ions and the gas corrections.
//
// The correction of the gases at infinite dilution asks a stand-in model
// (ln f = 0.1 for every solute), so that no model file is read.
//
// Input: the decoded form text ("&key=value&...&"), which the messages also
// quote as the form as typed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_organic_files.h"
#include "organics/organic_routines.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "web/wwwgetlinein_routines.h"
#include "web/wwwreaddata_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string form(reinterpret_cast<const char*>(data), size);
  eraz_fuzz::start_organic_modules();
  eraz_fuzz::start_organic_tables();
  WWWREADDATA_RELATED::reset_state();
  WWWGETLINEIN_RELATED::reset_state();
  WWWGETLINEIN_RELATED::FormAsTyped = form;
  eraz_fuzz::stops([&] {
    int64 iCaseInorg = 0, nOrg = 0;
    fort::FArray<int64, 1> ICASEORG("ICASEORG", 22);
    ORGANIC_ROUTINES::ORGANICPROPERTIES(form, iCaseInorg, ICASEORG, nOrg, static_cast<int64>(form.size()));
  });
  fort::units::reset_state();
  return 0;
}
