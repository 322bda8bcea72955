// The form data of a web request: read from standard input and URL-decoded.
//
// Placeholder of the run driver: built with the web front end; until then its
// entry ends the run with a message naming it.
#pragma once

#include <string>

#include "platform/real.h"

namespace WWWGETLINEIN_ROUTINES {

// Reads CONTENT_LENGTH characters of form data, frames them with "&" at both
// ends, decodes them into LineIn and returns their length without trailing
// blanks in nLength.
void WWWGETLINEIN(std::string& LineIn, int64& nLength);

}  // namespace WWWGETLINEIN_ROUTINES
