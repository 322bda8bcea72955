// The log of the major iterations.
#pragma once

#include "platform/real.h"

namespace SQP {

// Writes the log of one major iteration to NOUT by the major print level
// MAJPRINT: from 5 one summary line (with its heading before iteration 0, or
// before every line when MINPRINT > 0, the QP solver then printing its own
// lines), from 20 also a banner, the objective and the values and predicted
// states of the variables and constraints, from 30 the diagonals of T and R.
// Always clears characters 1, 2, 4 and 5 of the iteration summary LSUMRY
// (character 3, central differences, stays). WORK (NACTIV) is a work vector.
void SQMLOG(const bool* CONVTS, bool CONVRG, char* LSUMRY, int64 MAJPRINT, int64 MINPRINT, int64 LDR, int64 NTROWS,
            int64 N, int64 NCLIN, int64 NCNLN, int64 NCTOTL, int64 NACTIV, int64 LINACT, int64 NLNACT, int64 NZ,
            int64 NFREE, int64 MAJITS, int64 MINITS, const int64* ISTATE, real ALFA, int64 NFUN, real CONDHZ,
            real CONDH, real CONDT, real OBJALF, real OBJF, real GFNORM, real GZNORM, real CVNORM, const real* AX,
            const real* C, const real* R, const real* T, const real* VIOLN, const real* X, real* WORK);

}  // namespace SQP
