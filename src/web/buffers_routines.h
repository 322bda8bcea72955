// The in-memory result buffers of the column and graph output: row 0 holds the
// header of a table, row k the table line of problem k.
//
// Placeholder of the run driver: built with the web front end; until then
// every entry ends the run with a message naming it.
#pragma once

#include <string>

#include "platform/farray.h"
#include "platform/real.h"

namespace BUFFERS_ROUTINES {

inline fort::FArray<std::string, 1> BUFFER_2A("BUFFER_2A");
inline fort::FArray<std::string, 1> BUFFER_2B("BUFFER_2B");
inline fort::FArray<std::string, 1> BUFFER_3A("BUFFER_3A");
inline fort::FArray<std::string, 1> BUFFER_3B("BUFFER_3B");
inline fort::FArray<std::string, 1> BUFFER_4("BUFFER_4");

// Allocates the buffers for rows 0 to nProblems.
void CREATEBUFFERS(int64 nProblems);
// Frees them.
void REMOVEBUFFERS();

}  // namespace BUFFERS_ROUTINES
