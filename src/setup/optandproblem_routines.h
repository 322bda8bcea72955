// Optimisation set-up, first steps: the precision values handed to the
// optimiser and the lower bounds of the variables, one per species type.
//
// The set-up of a try runs, in order: the scale factors and the variable
// bounds (setup_routines.h, SET_SCALE_FACTORS, SET_BOUNDS, which take their
// lower bounds from CALCLOWBOUNDS here), the linear constraints
// (SET_LINEAR_CONSTRAINTS), the start vector (SET_VARIABLES) and the scaling
// (APPLY_SCALE_FACTORS). The optimiser's arrays come from
// solver/optroutine.h.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace OPTANDPROBLEM_ROUTINES {

// Precision switch of the build: 0 keeps the tight precision values, 1
// selects a coarser set.
inline constexpr int64 PrecisionSwitch = 0;

// Platform identifier of the build (20 characters, blank-padded when compared).
inline constexpr std::string_view PlatformId = "gnu-linux";

// The one platform identifier, used by no build, for which the precision
// values (with switch 0) are multiplied by 1000.
inline constexpr std::string_view CoarsePlatformId = "coarse-float-host";

// True for a basic inorganic problem: aqueous variables only among H+, NH4+,
// Na+, HSO4-, SO4--, NO3-, Cl-, Br-, OH-, H2O and NH3 (every slot of types 1 to
// 3 is examined) and no variable of the second liquid phase. Gases, solids and
// solid-mixture components are not examined.
bool BASICZUL(const fort::FRef<int64, 2>& LIST_VARIABLES);

// Writes the feasibility tolerance, the function precision and the optimality
// tolerance to the outputs given (null pointers are skipped):
//   switch 0: 1e-32, 1e-31, 1e-30 (basic) or 1e-28, 1e-27, 1e-26, each times
//             1000 when the platform is CoarsePlatformId;
//   switch 1: 1e-15, 1e-14, 1e-13 (basic) or 1e-13, 1e-12, 1e-11.
// The build's settings are the defaults of the last two arguments.
void OPTTOLERANCEPRECISION(const fort::FRef<int64, 2>& LIST_VARIABLES, real* TOL_FEAS = nullptr,
                           real* FUNC_PRECISION = nullptr, real* OPTIMALITY_TOL = nullptr,
                           int64 precisionSwitch = PrecisionSwitch, std::string_view platform = PlatformId);

// Lower bound of the variables of every type (eps the feasibility tolerance):
// types 1, 2 (and 6, 7) 5 eps scaled so that the cations and the anions of the
// phase carry equal charge at their bounds, 0 when the phase has no ion
// variables; types 3, 8 5 eps, 0 without variables of the type; type 4 0;
// types 5, 9 2 eps. LOWBOUNDS (9 entries) receives all nine when given;
// LowBound receives the bound of type iType, and the two must be given
// together. Stops the run when only one of them is given, or when a liquid
// phase has ion variables of one sign only.
void CALCLOWBOUNDS(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 1>* LOWBOUNDS,
                   real* LowBound = nullptr, const int64* iType = nullptr);

// Kept for the run: the last bounds computed (every call rewrites all nine).
extern fort::FArray<real, 1> LOWBOUNDSLOCAL;  // (9)

void reset_state();

}  // namespace OPTANDPROBLEM_ROUTINES
