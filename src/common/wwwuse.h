// Settings of a web run: what was asked for and how the results are shown.
#pragma once

#include "platform/ftext.h"

namespace WWWUSE {

inline fort::FChar<11> wwwUsageType;
inline fort::FChar<11> wwwOutputMode;
inline fort::FChar<11> wwwInputMode;

void reset_state();

}  // namespace WWWUSE
