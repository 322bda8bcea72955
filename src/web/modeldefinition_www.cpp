/*
 * Reads the form's Model field and stores the matching model type in ModelName. A name that is
 * none of the four models stops the run with an error message.
 */
#include "web/modeldefinition_www.h"

#include <string>

#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "web/wwwreaddata_routines.h"

namespace MODELDEFINITION {

void WWWREADMODEL(std::string_view LineIn) {
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, "wwwReadModel");
  fort::FChar<20> value;
  WWWREADDATA_ROUTINES::WWWREADVALUE(LineIn, "Model", value);
  // The value is left-adjusted before it is matched; an empty result from model_type is the case
  // where no model matches.
  const std::string field = fort::adjustl(value.view());
  const std::string_view type = model_type(field, {"MODELI", "MODELII", "MODELIII", "MODELIV"});
  if (type.empty()) {
    // The typed name is trimmed, made printable and HTML-escaped before it is shown, so control
    // bytes and markup in it appear as text.
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the model name that has been entered (',A,') is not',/,1X,'recognised: the form''s "
                "field Model takes \"ModelI\", \"ModelII\",',/,1X,'\"ModelIII\" or \"ModelIV\". Stop in routine "
                "wwwReadModel.')",
                STRING_ROUTINES::HTMLESCAPE(STRING_ROUTINES::PRINTABLE(fort::trim(field))));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  ModelName = type;
}

}  // namespace MODELDEFINITION
