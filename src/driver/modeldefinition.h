// The selected model type, its identifier and its input limits.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace MODELDEFINITION {

inline fort::FChar<10> ModelName;  // "trop", "25oC" or "friese" once selected
inline fort::FChar<7> ModelId;     // "E-RAZTr", "E-RAZ25" or "E-RAZFr"
inline fort::FArray<real, 1> ModelLimits("ModelLimits", 16);

// Reads the model name from the header of dozi.dat and sets ModelName.
void READMODEL();
// Sets ModelName from the model key of the web form data.
void WWWREADMODEL(std::string_view LineIn);
// Sets ModelId and ModelLimits from ModelName.
void SETMODEL();

void reset_state();

}  // namespace MODELDEFINITION
