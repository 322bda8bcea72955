// What the fuzz targets of the organic compound file, the ion-organic
// parameter file and the organic compounds of the web form share: a clean
// start, the file attached to its unit, the tables the compounds extend.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "fuzz_support.h"
#include "organics/organic_registrations.h"
#include "organics/organic_related.h"
#include "organics/organic_routines.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

namespace eraz_fuzz {

// The stand-in of the activity model that the correction of the organic
// gases asks at infinite dilution: ln f = 0.1 for every solute, so that no
// model file is read.
inline void flat_model(real, real, const fort::FRef<real, 1>&, real& FSOLVENT, const fort::FRef<real, 1>& F,
                       const fort::FRef<int64, 1>&, int64, bool) {
  FSOLVENT = 1;
  for (int64 k = 1; k <= F.size(); ++k) F(k) = 1.1051709180756476248117078264902467Q;
}

// Every module the organic readers touch back to the start of a run, and the
// error unit on a scratch file.
inline void start_organic_modules() {
  constexpr std::int64_t kErrUnit = 97;
  fort::units::reset_state();
  UNITS::reset_state();
  GENERAL_ROUTINES::reset_state();
  ORGANIC_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  MODEL_FILES::reset_state();
  REFERENCE3::reset_state();
  SPECIES::reset_state();
  PITZIONORGPARAS_DATA::reset_state();
  open_scratch_output(kErrUnit, "errors.txt");
  UNITS::nUnit_Err = kErrUnit;
}

// As start_organic_modules, and `bytes` as the file `name` open on the unit of
// the organic files.
inline void start_organic_input(std::string_view name, std::string_view bytes) {
  constexpr std::int64_t kOrgUnit = 110;
  start_organic_modules();
  UNITS::nUnit_Org = kOrgUnit;
  open_scratch_input(kOrgUnit, name, bytes);
}

// The species, reaction and thermodynamic tables of a "trop" run with the
// built-in entries only, into which the organic set-up builds its compounds,
// and the stand-in model for the correction of their gases.
inline void start_organic_tables() {
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  CHARGES::reset_state();
  ORGANIC_REGISTRATIONS::reset_stores();
  THERMODATA::reset_state();
  MODELDEFINITION::reset_state();
  MODELDEFINITION::ModelName = "trop";
  ASSIGNBASETHERMOVALUES();
  ORGANIC_ROUTINES::InfDilActivityCoeffs = &flat_model;
}

}  // namespace eraz_fuzz
