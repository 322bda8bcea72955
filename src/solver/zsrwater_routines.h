// The water content of the aqueous phase by the Zdanovskii-Stokes-Robinson
// (ZSR) rule: after every solve, whether the solved aqueous phase is a mixture
// of more than one ZSR component; and the callbacks of the water-content
// problem (each variable the water of one component's binary solution, the
// objective the spread of their water activities), which no step poses yet.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace ZSRWATER_ROUTINES {

// True when at least one organic compound counts (amount above 1e-4 of the
// water) and the counting solutes form more than one ZSR component: the
// inorganic ions HSO4-, SO4--, NO3-, Cl-, Br-, NH4+, Na+ together, each
// organic compound of model 1 alone, the organic compounds of every other
// model together. Set by CALCZSRWATER.
inline bool ZsrMixture = false;
// A water-content result exists (no step computes one: always false).
inline bool ZsrRHCalculated = false;

// MOLES: the (3, 60) aqueous amounts (cations, anions, neutrals) of the
// result; T is not used. Sets both flags; in the "file" setting the first
// call of the run writes the header line of dozi.rs5.
void CALCZSRWATER(real T, const fort::FRef<real, 2>& MOLES);

// The inputs of the water-content objective that its set-up would fill: the
// variable standing for the ions, the variable of each organic compound, and
// per variable the divisor of its value giving moles of water.
inline int64 IVARIONS = 0;
extern fort::FArray<int64, 1> VARIABLEINDICATORORG;  // (22)
extern fort::FArray<real, 1> SCALEFACTOR;            // (22)

// The objective of the water-content problem. IUSER(1) counts the calls; at
// the call on which it becomes 1, USER(1..180) (cation, anion, neutral
// amounts), USER(181) (T) and USER(182) (the number of organic compounds) are
// taken. MODE 0 or 2: OBJF = sum over k = 2..N of (ln aw(1) - ln aw(k))^2,
// aw(k) the water activity of the binary solution of variable k, copied to
// USER(183..182+N); MODE 1 computes nothing. After 4N calls an aw outside
// (0, 1) sets MODE = -10, OBJF and OBJGRAD to -99.
void OBJFUNZSR(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRAD, int64 NSTATE, int64* IUSER,
               real* USER);

// The constraints of the water-content problem: none; changes nothing.
void CONFUNZSR(int64& MODE, int64 NCNLN, int64 N, int64 LDCJ, const int64* NEEDC, const real* X, real* C, real* CJAC,
               int64 NSTATE, int64* IUSER, real* USER);

// Back to the start of a run.
void reset_state();

}  // namespace ZSRWATER_ROUTINES
