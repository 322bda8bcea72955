// Derivatives by differences at the start of an optimiser run: the search for
// a good difference interval of one variable, the verification of the
// caller's objective gradient and constraint Jacobian against differences, and
// the difference intervals of the elements the caller does not supply.
//
// An element of the caller's gradient or Jacobian that still holds the marker
// -11111 after the caller's routine ran was not supplied. All routines here
// call the caller's routines with MODE 0 (values only) and NSTATE 0; a negative
// MODE ends them at once with that value as their INFORM.
//
// Every trial point of the two verifiers lies inside the variable bounds
// (objectives such as logarithms of amounts may not exist outside them): the
// steps go towards the side with more room, never further than the room, and
// a fixed variable is not moved.
#pragma once

#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_major_fdiff.h"
#include "platform/real.h"

namespace SQP {

// ------------------------------------------------------------ shared state
inline int64 NGMISS = 0;   // objective-gradient elements the caller left unset
inline int64 VFYCUR = -1;  // verify level of the check in progress; negative: none
// First and last variable of the element checks: objective (1, 2) and
// constraints (3, 4), as the defaults routine left them.
inline Slots<int64, 4> VFYRANGE;

// The marker of an element that is missing (MISSING, -11111) may, while the
// intervals are computed, turn into this one: found constant, awaiting
// confirmation.
inline constexpr real CONSTANT_CANDIDATE = 11111.0Q;

// ------------------------------------------------------------ interval search
// One step of the search for the difference interval of one function of one
// variable, by reverse communication: the caller evaluates F1 = f(XJ + H) and
// F2 = f((XJ + H) + H), calls, and repeats with the H returned until DONE. Start
// with FIRST true, ITER 0, CDEST = SDEST = 0 and its first estimate HOPT. On
// DONE: HOPT the forward interval, HPHI the central one, FDEST, CDEST, SDEST the
// forward, central and second-difference estimates, ERRBND the error bound of
// the forward difference, and INFORM 0 (good), 1 (constant?), 2 (linear or
// odd?), 3 (too nonlinear?) or 4 (small derivative?). EPSA is the absolute
// error of f. XJ is not used. Keeps the state of the search in progress.
void FDHOPT(bool DEBUG, bool& DONE, bool& FIRST, real EPSA, real FUNPREC, real FX, real XJ, int64& INFORM,
            int64& ITER, int64 ITMAX, real& CDEST, real& FDEST, real& SDEST, real& ERRBND, real F1, real F2, real& H,
            real& HOPT, real& HPHI);

// ------------------------------------------------------------ verifiers
// Checks the objective gradient GRAD (a copy of the caller's GRADU) by a
// directional difference and, at verify levels 1 and 3, element by element
// over VFYRANGE(1..2). INFORM: 0, 1 when the errors look large (the worst
// element, or the directional test, has a relative error of 0.9 or more), or a
// negative MODE. GRADU is restored from GRAD; X comes back unchanged. DX gets
// the direction and WRK1 the trial point of the directional test.
void FDCHKG(int64& INFORM, int64 MAJPRINT, int64 N, real INFBND, real FUNPREC, real EPS33_, real FDCHK, real OBJF,
            real XNORM, OBJFUN_T OBJFUN, const real* BL, const real* BU, const real* GRAD, real* GRADU, real* DX,
            real* X, real* WRK1, int64* IUSER, real* USER);

// The same for the constraint Jacobian CJAC (LDCJ x N; CJACU, LDJACU x N, is
// the caller's array): a simple directional test, and at verify levels 2 and 3
// an element check over VFYRANGE(3..4). CJACU is a copy of CJAC on return.
void FDCHKJ(int64& INFORM, int64 DERLEVEL, int64 MAJPRINT, int64 NCSET, int64 N, int64 NCNLN, int64 LDCJ,
            int64 LDJACU, real INFBND, real FUNPREC, real OKTOL, real FDCHK, real XNORM, CONFUN_T CONFUN,
            int64* NEEDC, const real* BL, const real* BU, const real* C, real* C1, const real* CJAC, real* CJACU,
            real* CJDX, real* DX, real* ERR, real* X, real* WRK2, int64* IUSER, real* USER);

// ------------------------------------------------------------ intervals
// The forward and central difference intervals HFORWD, HCNTRL (relative to
// 1 + |X(J)|) of every variable with a missing element, central-difference
// estimates of the missing elements in GRAD and CJAC, and the largest forward
// interval in FDNORM (DIFMODE 0). Missing elements that prove constant at a
// second point Y are written into GRADU and CJACU as if supplied, and the
// derivative level is raised when nothing remains missing. With DIFMODE 2 it
// only replaces non-positive intervals the caller gave. C2 and Y are work.
void FDINTV(int64& INFORM, int64 MAJPRINT, int64& DERLEVEL, int64 N, int64 NCNLN, int64 LDCJ, int64 LDJACU,
            real INFBND, real FUNPREC, real& FDNORM, real OBJF, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64* NEEDC,
            const real* BL, const real* BU, const real* C, real* C1, real* C2, real* CJAC, real* CJACU, real* GRAD,
            real* GRADU, real* HFORWD, real* HCNTRL, real* X, real* Y, int64* IUSER, real* USER);

// Back to the state at program start.
void reset_verify();

}  // namespace SQP
