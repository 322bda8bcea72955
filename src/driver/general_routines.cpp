/*
 * Defines the common stop, which always hands code 1 to fort::stop_run.
 */
#include "driver/general_routines.h"

#include "platform/fstop.h"

namespace GENERAL_ROUTINES {

// Any Message given is ignored: nothing is written here.
void WWWSTOPPROGRAM(std::optional<std::string_view> /*Message*/) { fort::stop_run(1); }

}  // namespace GENERAL_ROUTINES
