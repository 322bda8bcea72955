#include "web/wwwgetlinein_routines.h"

#include "common/general_routines.h"

namespace WWWGETLINEIN_ROUTINES {

void WWWGETLINEIN(std::string&, int64&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwGetLineIn");
}

}  // namespace WWWGETLINEIN_ROUTINES
