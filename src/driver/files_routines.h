// Unit numbers and files of the run, the name stem of temporary files, the
// web server's paths and the usage record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace FILES_ROUTINES {

// iAction 1 (start-up): assigns the unit numbers of the setting and, in the
// "file" setting, opens its files; outside the "www" setting the error unit
// is where a stop of an organic solute model names the file of its message; iAction 2 ("www" only, once the form has
// been read): sets the results unit for the output mode.
void UNITSANDFILES(int64 iAction);

// Sets the directories and addresses of the web server named by the label
// ("yskserver", "wbqserver" or "localpc"; leading blanks ignored, case
// significant).
void WWWSETPATHS(std::string_view WWWServer);

// The six paths of the "localpc" label, in the order of WWWPaths: installation
// settings of the build (files_routines_site.cpp).
std::string_view SITEPATH(int64 i);

// Appends the usage record of a web run to radivu.rec in the site's base
// directory ("www"), or formats it into UsageString ("dll"); nothing in the
// "file" setting. A record that cannot be written is reported on the error
// unit of a web run (its page; held for the pages of a graph run), on
// standard output of a "dll" call, and the run goes on.
void USAGE(int64 nProblems, real ElapsedTime, int64 nOrganics, std::optional<std::string_view> CALCCODES = std::nullopt,
           std::optional<std::string_view> OUTPUTMODE = std::nullopt, std::string* UsageString = nullptr);

// The calculation code of a usage record: "(T  )", "(rhw)", "(ion)", "(lap)"
// for the parametric types 1 to 4, "(sim)", "(com)", "(aqu)" for the
// interactive types 1 to 3, blanks otherwise.
fort::FChar<5> CALCULATION_CODE(std::string_view inputMode, int64 ParametricType, int64 InteractiveType);

// The usage record itself: `what` (23 characters: identifier, input mode,
// codes and usage type), the problem count, `output` (9 characters), the date
// (ccyymmdd) and time (hhmmss.sss), the elapsed seconds, the number of organic
// compounds and the remote party. Written into `record` with the status of
// the internal write; every control character (below 32, and 127) stands as
// "?", so that the record is one line whatever the request and the server sent.
int USAGE_RECORD(std::string& record, std::string_view what, int64 nProblems, std::string_view output,
                 std::string_view date, std::string_view time, real ElapsedTime, int64 nOrganics,
                 std::string_view remote);

}  // namespace FILES_ROUTINES
