// Names of the run's temporary files, taken from the time of day: used by
// the run driver and the web front end alike.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace FILES_ROUTINES {

// "T" and 7 digits of the time of day: the second digit of the hour, the
// minutes, the seconds, tenths and hundredths (hhmmss.sss -> T + h mmss ss).
void GENERATENAME(fort::FChar<8>& Name);
fort::FChar<8> NAME_FROM_TIME(std::string_view time);

}  // namespace FILES_ROUTINES
