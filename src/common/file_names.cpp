/*
 * Builds eight-character names for temporary files from the local time of day: GENERATENAME reads
 * the clock, and NAME_FROM_TIME picks the digits.
 */
#include "common/file_names.h"

#include <string>

#include "common/general_routines.h"

namespace FILES_ROUTINES {

fort::FChar<8> NAME_FROM_TIME(std::string_view time) {
  std::string name = "T";
  // Characters 2 to 6 and 8 to 9 of "hhmmss.sss": for example, "143025.678" gives "T4302567".
  name.append(fort::substr(time, 2, 6)).append(fort::substr(time, 8, 9));
  return fort::FChar<8>(name);
}

void GENERATENAME(fort::FChar<8>& Name) {
  fort::FChar<8> date;
  fort::FChar<10> time;
  GENERAL_ROUTINES::LOCAL_DATE_AND_TIME(date, time);
  Name = NAME_FROM_TIME(time.view());
}

}  // namespace FILES_ROUTINES
