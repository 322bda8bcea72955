// The batch and parametric runs of the web front end, and the lifted air
// parcel of the altitude series.
//
// A batch form carries up to 100 problem lines in its text area (key "tf");
// WWWTEXTAREA finds them in place in the decoded form text and the main
// program runs them one by one. A parametric form describes one problem and a
// series over one of its quantities; WWWPARAMETRICCALCS checks the series,
// writes each point as a problem line and runs it through the per-problem
// pipeline, so every point passes the same reading and checks as a line of
// the input file. The altitude series moves an air parcel along the dry
// adiabat (LAPSERATE, with the heat capacities of HEATCAPACITYAIR).
//
// Every fault of the form writes an error paragraph to the error unit (the
// page in the web setting) and ends the run through the common stop; the
// refusals of the series' values are written by WWWFORM_REFUSALS.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"
#include "web/www_routines_data.h"

namespace WWW_ROUTINES {

// The settings of the series (ParametricType, ParametricPoints) and their
// limits (kMaxWebProblems and the like) are read with the form, below the
// problem input: web/www_routines_data.h.

// ------------------------------------------------------------ batch text area
// Finds the problem lines of the text area: the value after the first "&tf="
// up to the next "&", lines separated by "%0D%0A" (upper case; the decoder
// leaves line breaks as sent). ISTARTLINE(k) and IENDLINE(k) receive the
// positions in LineIn (from 1) of the first and last character of line k,
// k = 1 to NWWWPROBLEMS; blank lines, leading blanks and line breaks before
// or after the lines are passed over, a line keeps its trailing blanks. The
// location of the previous page is read first (graph output). A missing text
// area, one not closed by "&", one without a line, more than 100 lines, or
// fewer than the output mode needs (3 for "graph", else 1) ends the run.
void WWWTEXTAREA(std::string_view LineIn, const fort::FRef<int64, 1>& ISTARTLINE, const fort::FRef<int64, 1>& IENDLINE,
                 int64& NWWWPROBLEMS);

// The first position at or after POSITION of TEXT that is neither a blank nor
// the start of a complete "%0D%0A"; ENDOFDATA true and ISTART 0 when there is
// none.
void WWWFINDSTART(std::string_view TEXT, int64 POSITION, int64& ISTART, bool& ENDOFDATA);

// ------------------------------------------------------------ parametric series
// Reads the problem and the series from the decoded form text, checks the
// series (its kind, 1 to 4, x range, number of points, the limits of its
// kind), creates the
// result buffers for the column and graph output, then for each point sets
// iProblem, writes its problem line and runs it. From the second point on the
// point test may end the series (ParametricPoints becomes the points solved)
// or the run. Every fault of the series ends the run before any point is run.
void WWWPARAMETRICCALCS(std::string_view LineIn);

// Checks point iProblem (from the second on) of a parametric series before it
// runs: lapse-rate points within the model's T and RH limits, a fixed RH
// below that over ice where ice can form, the RH over ice only where the
// model takes it (below 273.15 K, and within its humidities: up to
// INPUT_ROUTINES::WARMEST_ICE_TEMPERATURE). A failure writes its paragraph,
// the closing line of the output mode and a suggestion that names the form
// fields to change (the series' start and stop as typed, StartTyped and
// StopTyped; the number read where one is empty) to the error unit and sets
// ACTION to "exit" ("normal", "column") or "stop" ("graph"; another mode
// leaves "continue"). RH over ice at or above 273.15 K in a series that does
// not vary T is a fatal set-up fault.
void ERROR_PARAMETRICS(real RH, real T, real P, const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 iProblem,
                       fort::FChar<8>& ACTION, std::string_view StartTyped, std::string_view StopTyped);

// Tells the user that graphical output is not yet available and the column
// output is to be used, closes the page and ends the run.
[[noreturn]] void WWWSPECIALSTOP();

// ------------------------------------------------------------ lifted air parcel
// Temperatures in K, pressures in atm, volumes in m3, relative humidities as
// fractions of saturation over liquid water (the vapour pressure of the model
// type in use).

// Specific heat capacities of moist air at constant pressure and volume,
// J/(kg K), from the molar heat capacities of dry air and water vapour
// weighted by their partial pressures.
void HEATCAPACITYAIR(real T, real P, real RH, real& CPAIR, real& CVAIR);

// The state at pressure P of a parcel at T1, V1, RH1 and pressure P1, moved
// without exchange of heat: T on the dry adiabat with the heat capacities of
// the initial state, V by the ideal-gas law, RH from the unchanged mole
// fraction of water vapour (it may exceed 1: nothing condenses here).
void LAPSERATE(real T1, real V1, real RH1, real P1, real P, real& T, real& V, real& RH);

}  // namespace WWW_ROUTINES
