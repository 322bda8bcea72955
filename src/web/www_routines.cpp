/*
 * Stands in for the batch and parametric entries: each ignores its arguments and stops the run
 * with a message naming itself.
 */
#include "web/www_routines.h"

#include "common/general_routines.h"

namespace WWW_ROUTINES {

void WWWTEXTAREA(std::string_view, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&, int64&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwTextArea");
}
void WWWPARAMETRICCALCS(std::string_view) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwParametricCalcs");
}

}  // namespace WWW_ROUTINES
