// The batch and parametric runs of the web front end.
//
// Placeholder of the run driver: built with the web front end; until then
// every entry ends the run with a message naming it.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace WWW_ROUTINES {

// The parametric series of the form: its kind ("parametric_type": 1 variable
// temperature, 2 variable relative humidity or water, 3 ion substitution, 4
// lapse rate) and its number of points ("parametric_pnts"), which a point
// that cannot be run lowers to the points already calculated.
inline int64 ParametricType = 0;
inline int64 ParametricPoints = 0;

// Splits the text area of the form (key "tf") into at most 100 problem lines
// and returns the first and last position of each within LineIn and their number.
void WWWTEXTAREA(std::string_view LineIn, const fort::FRef<int64, 1>& ISTARTLINE, const fort::FRef<int64, 1>& IENDLINE,
                 int64& NWWWPROBLEMS);

// Runs every point of a parametric series through the per-problem pipeline.
void WWWPARAMETRICCALCS(std::string_view LineIn);

}  // namespace WWW_ROUTINES
