// The in-memory result buffers of the column and graph output of a web run.
//
// A run with column or graph output keeps the five table lines of each problem
// here instead of writing the table files, so that the pages can be built from
// all problems once the last one is solved. Each buffer is an array of text
// rows 0 to n for n problems: row 0 holds the header line of its table, row k
// the line of problem k (the problem counter iProblem), left-aligned and
// blank-padded to the row length, without the leading blank of the file
// record (column c of a row is column c + 1 of the file). A row not written
// is blank. BUFFER_5 holds the solids of each problem as the graph output
// lays them out.
//
// The buffers exist only between CREATEBUFFERS and REMOVEBUFFERS, and a run
// creates them at most once.
#pragma once

#include <string>

#include "platform/farray.h"
#include "platform/real.h"

namespace BUFFERS_ROUTINES {

// Row lengths: the record lengths of the table files dozi.r2a, .r2b, .r3a,
// .r3b and .rs4, and the width of the solids table of the graphs.
inline constexpr int64 kLen2A = 3774;
inline constexpr int64 kLen2B = 3323;
inline constexpr int64 kLen3A = 2962;
inline constexpr int64 kLen3B = 2598;
inline constexpr int64 kLen4 = 863;
inline constexpr int64 kLen5 = 2470;

inline fort::FArray<std::string, 1> BUFFER_2A("BUFFER_2A");
inline fort::FArray<std::string, 1> BUFFER_2B("BUFFER_2B");
inline fort::FArray<std::string, 1> BUFFER_3A("BUFFER_3A");
inline fort::FArray<std::string, 1> BUFFER_3B("BUFFER_3B");
inline fort::FArray<std::string, 1> BUFFER_4("BUFFER_4");
inline fort::FArray<std::string, 1> BUFFER_5("BUFFER_5");

// The largest number of problems the buffers are made for: a request for more
// is refused as an allocation the system cannot grant (no run needs more than
// the 100 lines or points a form may ask for).
inline constexpr int64 kMaxProblems = 1000000;

// Creates the six buffers with rows 0 to nProblems (no rows when it is
// negative), every row blank. A buffer that exists already, or one that
// cannot be obtained (status 5014 beyond kMaxProblems, the code of a refused
// allocation), ends the run with a message naming it; the buffers created
// before it stay.
void CREATEBUFFERS(int64 nProblems);

// Frees every buffer that exists; none existing is no fault, so it may be
// called any number of times.
void REMOVEBUFFERS();

// Back to the start of a run: no buffer exists.
void reset_state();

}  // namespace BUFFERS_ROUTINES
