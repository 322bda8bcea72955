#include "input/input_routines.h"

#include "driver/general_routines.h"
#include "driver/units.h"
#include "platform/fformat.h"

namespace INPUT_ROUTINES {

void INPUT(real&, real&, real&, real&, const fort::FRef<real, 2>&, const fort::FRef<int64, 2>&,
           const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, std::optional<std::string_view>,
           std::optional<std::string_view>, const GETDATA_RELATED::InputVarRecord*) {
  fort::write(UNITS::nUnit_Err, "(/,1X,'Error - the problem input is not part of this build.',/,1X,'Stop in routine Input.')");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void reset_state() { NPRIMARY_LINKS_R.fill(0); }

}  // namespace INPUT_ROUTINES
