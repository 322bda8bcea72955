#include "estimates/estimate_routines.h"

#include "common/general_routines.h"

namespace ESTIMATE_ROUTINES {

void STARTING_ESTIMATES(real, real, real, real, std::string_view INPUT_TYPE, const fort::FRef<int64, 2>&,
                        const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&,
                        const fort::FRef<real, 1>&) {
  if (INPUT_TYPE.substr(0, 2) == "20") return;
  GENERAL_ROUTINES::STOP_NOT_BUILT("the starting estimation", "Starting_Estimates");
}

}  // namespace ESTIMATE_ROUTINES
