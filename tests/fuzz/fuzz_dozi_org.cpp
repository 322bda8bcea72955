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

#include "common/modeldefinition.h"
#include "density/density_related.h"
#include "fuzz_organic_files.h"
#include "organics/organic_registrations.h"
#include "organics/organic_routines.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/thermodata.h"

namespace {

void flat_model(real, real, const fort::FRef<real, 1>&, real& FSOLVENT, const fort::FRef<real, 1>& F,
                const fort::FRef<int64, 1>&, int64, bool) {
  FSOLVENT = 1;
  for (int64 k = 1; k <= F.size(); ++k) F(k) = 1.1051709180756476248117078264902467Q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eraz_fuzz::start_organic_input("dozi.org", std::string_view(reinterpret_cast<const char*>(data), size));
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  CHARGES::reset_state();
  ORGANIC_REGISTRATIONS::reset_stores();
  THERMODATA::reset_state();
  MODELDEFINITION::reset_state();
  MODELDEFINITION::ModelName = "trop";
  ASSIGNBASETHERMOVALUES();
  ORGANIC_ROUTINES::InfDilActivityCoeffs = &flat_model;
  eraz_fuzz::stops([] {
    int64 iCaseInorg = 0, nOrg = 0;
    fort::FArray<int64, 1> ICASEORG("ICASEORG", 22);
    ORGANIC_ROUTINES::ORGANICPROPERTIES(" ", iCaseInorg, ICASEORG, nOrg, 1);
  });
  fort::units::reset_state();
  return 0;
}
