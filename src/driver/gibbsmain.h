// The main program: start-up, model selection, the problems one after another,
// and the end of the run.
#pragma once

#include <string_view>

// The server whose paths a web run uses.
inline constexpr std::string_view WWWServer = "localpc";

// The platform the program is built for: it decides only the form of the
// content-type line that opens a web page (a leading blank for the first
// group of platforms, none for the second, no line for any other).
inline constexpr std::string_view PlatformId = "linux";

// Runs the program in the setting it was built for. In the "file" setting it
// reads the model and the problems from dozi.dat and writes the report and the
// tables; every fatal error ends it through the common stop.
void GIBBSMAIN();
