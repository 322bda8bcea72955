// The model named by the web form: the form's counterpart of READMODEL.
#pragma once

#include <string_view>

namespace MODELDEFINITION {

// Sets ModelName from the model key of the web form data.
void WWWREADMODEL(std::string_view LineIn);

}  // namespace MODELDEFINITION
