// The settings of a parametric series of the web form, kept for the run: read
// with the form (GETDATA_ROUTINES), run by the series (WWW_ROUTINES in cgi/),
// and read again by the point test of the results and the usage record.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace WWW_ROUTINES {

// ------------------------------------------------------------ series settings
// The kind of series read from the form ("parametric_type"): 1 temperature,
// 2 the water value (relative humidity with the water option 1, else total
// moles of water), 3 substitution of one ion by another of the same charge
// type, 4 altitude; and its number of points ("parametric_pnts"), which after
// the series is the number solved (a point refused by the point test ends
// it). Start, stop and the two ion codes of a substitution are read with them
// (GETDATA_RELATED); start and stop of an altitude series are in mbar on the
// form and in atm once the series is checked.
inline int64 ParametricType = 0;
inline int64 ParametricPoints = 0;

// The most problem lines a text area and the most points a series may hold,
// and the fewest points that a graph needs (as lines of a text area too) and
// that a table of a series needs; FEWESTPOINTS gives a series' by output mode.
inline constexpr int64 kMaxWebProblems = 100;
inline constexpr int64 kFewestGraphPoints = 3, kFewestTablePoints = 2;
inline int64 FEWESTPOINTS(std::string_view outputMode) {
  return outputMode == "graph" ? kFewestGraphPoints : kFewestTablePoints;
}
// The pressures (mbar) an altitude series may start and end at: the air
// parcel's lapse rates hold in that part of the troposphere.
inline constexpr int64 kLowestParcelMbar = 500, kHighestParcelMbar = 1000;

// Back to the start of a run: the kind and the number of points cleared.
void reset_state();

}  // namespace WWW_ROUTINES
