#include "web/wwwreaddata_routines.h"

#include "common/general_routines.h"

namespace WWWREADDATA_ROUTINES {

void WWWSETREADCONTROLS(std::optional<std::string_view>, std::optional<std::string_view>,
                        std::optional<std::string_view>, std::optional<bool>, std::optional<std::string_view>) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwSetReadControls");
}
void WWWREADVALUE_CHAR(std::string_view, std::string_view, std::span<char>, std::optional<std::string_view>,
                       std::optional<std::string_view>) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwReadValue_Char");
}
void WWWREADVALUE_REAL(std::string_view, std::string_view, real&, std::optional<real>, std::optional<real>) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwReadValue_Real");
}
void WWWREADVALUE_INTEGER(std::string_view, std::string_view, int64&, std::optional<int64>, std::optional<int64>) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "wwwReadValue_Integer");
}

}  // namespace WWWREADDATA_ROUTINES
