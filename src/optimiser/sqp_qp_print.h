// Listings of the QP solver: the iteration line and the solution table, and
// the record writer that every message and debug block of the QP solver uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_records.h"
#include "optimiser/sqp_settings.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace SQP {

namespace detail {
// Formats the items into records of 120 characters with the Fortran format
// `fmt` and writes them to the print unit NOUT, each without its trailing
// blanks (an empty record comes out as one blank).
template <class... A>
void qp_print(std::string_view fmt, const A&... a) {
  put_records(NOUT, 120, fmt, a...);
}

// Writes the N reals at X (stride INCX) to NOUT, PERLINE to a record, each
// record formatted by `fmt` (a format for one record of PERLINE values).
void qp_print_values(std::string_view fmt, int64 PERLINE, int64 N, const real* X, int64 INCX);

// Writes the N pairs (I(k), V(k)), four to a record.
void qp_print_pairs(int64 N, const int64* I, const real* V);

// Writes the N values V with their states IS, five pairs to a record, each
// record formatted by `fmt` (a format for one record of five pairs).
void qp_print_states(std::string_view fmt, int64 N, const real* V, const int64* IS);
}  // namespace detail

// The iteration line of the QP core loop and, by print level, a banner (15),
// the values and states of the variables and general rows (20) and the
// diagonals of T and R (30); nothing below 5. The header is written when PRNT1
// is true (or from level 15); PRNT1 is always false on return. A negative JDEL
// (an artificial constraint) is shown with the letter Z and made positive.
void QPILOG(std::string_view PRBTYP, bool& PRNT1, int64 ISDEL, int64 ITER, int64 JADD, int64& JDEL, int64 MSGLVL,
            int64 NACTIV, int64 NFREE, int64 N, int64 NCLIN, int64 NRANK, int64 LDR, int64 LDT, int64 NZ, int64 NRZ,
            const int64* ISTATE, real ALFA, real CONDRZ, real CONDT, real GFNORM, real GRZNRM, int64 NUMINF,
            real SUMINF, real CTX, real SSQ, const real* AX, const real* R, const real* T, const real* X,
            real* WORK);

// Scatters the multipliers of the working set (RLAMDA, in working-set order)
// into CLAMDA by constraint number, zero elsewhere, and at print level 1 or 10
// and above writes the solution table. NAMES and the unnamed length are not
// read: rows are labelled by kind and number.
void QPENDS(int64 MSGLVL, int64 NFREE, int64 LDA, int64 N, int64 NCLIN, int64 NCNLN, int64 NCTOTL, real BNDINF,
            bool NAMED, const fort::FChar<8>* NAMES, int64 NAMLEN, int64 NACTIV, const int64* ISTATE,
            const int64* KACTIV, const int64* KX, const real* A, const real* BL, const real* BU, const real* C,
            real* CLAMDA, const real* RLAMDA, const real* X);

}  // namespace SQP
