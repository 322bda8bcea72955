// The two safeguarded step searches of the line search, driven by reverse
// communication: each call either returns a new trial step ALFA with DONE
// false (the caller evaluates the function there, and with SQSTPD its slope,
// and calls again) or ends the search with DONE true, the best step in ALFBST
// and a result code in INFORM.
//
// Protocol: before the first call of a search the caller sets FIRST true and
// gives ALFMAX, EPSAF, LSTOL, OLDF, OLDG (negative along a descent direction),
// TOLABS, TOLREL, TOLTNY (<= TOLABS) and the first trial in ALFA. Later calls
// pass FTRY (and GTRY) at ALFA and the variables XTRY, ALFA, ALFBST, FBEST
// (GBEST) and TOLABS as the search left them; the caller may lower ALFMAX in
// between. IMPRVD tells that the trial just processed became the best point.
//
// Result codes: 1 converged (2 when the last trial was ALFMAX itself), 3 trial
// limit (15) reached after some improvement, 4 ALFMAX too small for the
// spacing tolerance, 5 (values only) the whole interval lies below ALFSML,
// 6 no improvement found, 7 OLDG >= 0 or ALFMAX < TOLTNY.
//
// Each search keeps its state between calls in module data; one search of each
// kind can be in progress at a time.
#pragma once

#include "platform/real.h"

namespace SQP {

// Step search with values and directional derivatives: a cubic fit through
// the best point and a second point W (a parabola through their slopes when
// their values are within EPSAF), accepted inside the bounds of a safeguard
// step (extrapolation, geometric bisection or bisection).
void SQSTPD(bool DEBUG, bool& DONE, bool& FIRST, bool& IMPRVD, int64& INFORM, real ALFMAX, real EPSAF, real LSTOL,
            real& XTRY, real FTRY, real GTRY, real OLDF, real OLDG, real& TOLABS, real TOLREL, real TOLTNY,
            real& ALFA, real& ALFBST, real& FBEST, real& GBEST);

// Step search with values only: a parabola through the best point and two more
// points W and V (or through two points and the slope OLDG at step 0),
// accepted inside the bounds of a safeguard step (extrapolation, geometric
// bisection towards an end, or a tenth of the offset to W). A search also ends
// once the whole interval lies at or below ALFSML.
void SQSTPF(bool DEBUG, bool& DONE, bool& FIRST, bool& IMPRVD, int64& INFORM, real ALFMAX, real ALFSML, real EPSAF,
            real LSTOL, real& XTRY, real FTRY, real OLDF, real OLDG, real& TOLABS, real TOLREL, real TOLTNY,
            real& ALFA, real& ALFBST, real& FBEST);

namespace detail {
// State of a search between its calls. A, B, ALFAW, ALFAV and XTRY are offsets
// from the best step ALFBST.
struct StepSearchState {
  real A = 0, B = 0;        // the interval of uncertainty
  real ALFAW = 0, FW = 0;   // second point W
  real GW = 0;              // its slope (with derivatives)
  real ALFAV = 0, FV = 0;   // third point V (values only)
  real FLEFT = 0;           // value at the left end (values only)
  real ALFUZZ = 0;          // steps too short for the decrease test to tell
  real TOLTOP = 0;          // spacing tolerance at ALFMAX
  real SQRMIN = 0;          // square root of the safe minimum
  real XPAND = 0;           // extrapolation factor, or damping of fits
  int64 NTRIAL = 0, NSAMEA = 0, NSAMEB = 0;
  bool BRAKTD = false, HAVEW = false, HAVEV = false, EXTRAP = false, BESTMV = false, CRAMPD = false;
};
inline StepSearchState STPD_STATE;
inline StepSearchState STPF_STATE;
// Clears both states (part of the optimiser's reset).
void reset_step_searches();
}  // namespace detail

}  // namespace SQP
