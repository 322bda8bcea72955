// The ZSR mixing model of organic solutes, built on their single-solute
// solutions in water: the water activity a is found at which the ZSR amount
// of water, sum_k n_k (1 - x_k(a)) / x_k(a) plus the pair terms of zsr.par,
// equals the water given (ZSRCALCFCONC: bracketing, then bisection), where
// x_k(a) is the binary solution of solute k with water activity a
// (SINGLEFROMASOLV: bracketing, then Ridders' method over the single-solute
// model). At that a the coefficients of water and of the solutes follow. A
// phase with less water than pair terms keep in the mixture at the lowest a
// of the search takes the coefficients of that lowest a.
//
// The first call opens the model's message file zsr.err (model_files.h) and
// reads zsr.par (READACTPARFILE), which must exist. Every failure writes its
// message to the model's error unit and ends the run through this module's
// WWWSTOPPROGRAM. The pair tables are in zsr_related.h.
#pragma once

#include <string>

#include "platform/farray.h"
#include "platform/real.h"

namespace ZSR_ROUTINES {

// Coefficients (mole-fraction scale of water and the solutes passed) of water,
// FSOLVENT, and of every solute i with ISOLUTES(i) = 1, FSOLUTES(i), for
// NSOLVENT mol of water and MOLESSOLUTES(i) mol of solute i (one slot per
// organic compound, at most 20). With no solute present every coefficient
// asked for is 1. A coefficient that is not positive ends the run.
void ZSR_ACTIVITY_COEFFS(real T, real NSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                         const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES);

// The search for the water activity; RESIDUAL is |F| at the result.
void ZSRCALCFCONC(real T, real NSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                  const fort::FRef<real, 1>& FSOLUTES, real& RESIDUAL, real TOL,
                  const fort::FRef<int64, 1>& ISOLUTES);

// The mixture at water activity AW: the ZSR amount of water NW and the
// solute coefficients asked for.
void ZSRCALCFASOLV(real T, const fort::FRef<real, 1>& MOLESSOLUTES, real AW, real& NW,
                   const fort::FRef<real, 1>& FSOLUTES, real TOL, const fort::FRef<int64, 1>& ISOLUTES);

// The binary solution of solute ISOL with water activity AW: its solute mole
// fraction XSOL between XLO and XHI and its solute coefficient FSOL.
void SINGLEFROMASOLV(real T, real XLO, real XHI, real& XSOL, real AW, real& FSOL, real& RESIDUAL, real TOL,
                     int64 ISOL);

// Reads the open zsr.par (unit 80) into the pair tables.
void READACTPARFILE();

// Left-adjusts LINEIN in place and returns the number of items on it.
int64 NUMSUBSTRINGS(std::string& LINEIN);

// This model's stop: with the web setting, the closing block of the web
// page on the model's error unit; then the run ends with status 1.
[[noreturn]] void WWWSTOPPROGRAM();

}  // namespace ZSR_ROUTINES
