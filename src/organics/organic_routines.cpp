#include "organics/organic_routines.h"

#include <string_view>

#include "common/general_routines.h"

namespace ORGANIC_ROUTINES {

void ORGANICPROPERTIES(std::string_view, int64&, const fort::FRef<int64, 1>&, int64&, int64) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the organic compound set-up", "OrganicProperties");
}

void READIONORGPARAMETERS() { GENERAL_ROUTINES::STOP_NOT_BUILT("the organic compound set-up", "ReadIonOrgParameters"); }

void PROCESSORGANICDATA(const fort::FRef<real, 2>&, const fort::FRef<int64, 2>&, const fort::FRef<bool, 2>&,
                        const fort::FRef<real, 1>&, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&,
                        const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&,
                        const fort::FRef<int64, 1>&, int64, const fort::FRef<int64, 1>&, int64) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the organic compound set-up", "ProcessOrganicData");
}

}  // namespace ORGANIC_ROUTINES
