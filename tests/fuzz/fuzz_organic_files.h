// What the fuzz targets of the organic compound file and the ion-organic
// parameter file share: a clean start and the file attached to its unit.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/general_routines.h"
#include "common/units.h"
#include "fuzz_support.h"
#include "organics/organic_related.h"
#include "platform/funits.h"
#include "solutes/unifac_related.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/reference3.h"
#include "thermo/species.h"

namespace eraz_fuzz {

// Every module the organic readers touch back to the start of a run, the
// error unit on a scratch file, and `bytes` as the file `name` open on the
// unit of the organic files.
inline void start_organic_input(std::string_view name, std::string_view bytes) {
  constexpr std::int64_t kOrgUnit = 110;
  constexpr std::int64_t kErrUnit = 97;
  fort::units::reset_state();
  UNITS::reset_state();
  GENERAL_ROUTINES::reset_state();
  ORGANIC_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  REFERENCE3::reset_state();
  SPECIES::reset_state();
  PITZIONORGPARAS_DATA::reset_state();
  open_scratch_output(kErrUnit, "errors.txt");
  UNITS::nUnit_Err = kErrUnit;
  UNITS::nUnit_Org = kOrgUnit;
  open_scratch_input(kOrgUnit, name, bytes);
}

}  // namespace eraz_fuzz
