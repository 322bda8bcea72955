// Directories and addresses of the web server, set once in the "www" setting
// before the form is read. Every directory ends with its separator, so a file
// name is simply appended.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"

namespace PATHSWWWUSE {

// (1) address of the graph-plotting program, (2) address of the site's base
// directory, (3) address of its temporary directory, (4) file-system path of
// the base directory (the usage record), (5) file-system path of the temporary
// directory (graph files), (6) the same directory for the temporary results file.
inline fort::FArray<fort::FChar<100>, 1> WWWPaths("WWWPaths", 6);

void reset_state();

}  // namespace PATHSWWWUSE
