// Failure handling of the optimiser's library routines: the IFAIL convention,
// the reports of invalid arguments, the argument-error report of the matrix
// kernels, the permutation check and the banner.
//
// IFAIL on entry chooses what a failing routine does (when the error number is
// not 0):
//   0                       messages, then the run ends (hard failure)
//   -1                      messages, then return (soft failure)
//   -13                     only the caller's records, then return
//   > 0, tens digit not 0   messages; hard unless the units digit is 1
//   anything else           nothing written, return
// The error number always comes back as the result; callers store it in IFAIL.
#pragma once

#include <string_view>

#include "optimiser/sqp_machine.h"
#include "platform/fformat.h"
#include "platform/real.h"

namespace SQP {

// Ends the run at once (after a hard failure), through the common stop.
[[noreturn]] void ERRHLT();

namespace detail {
// Whether a failure with this IFAIL writes its messages.
bool errext_noisy(int64 IFAIL);
// Writes the exit line (the long form names VARBNM when it is not blank), then
// the hard-failure line and the stop, or the soft-failure line.
void errext_close(int64 NERR, int64 IFAIL, int64 IERROR, std::string_view SRNAME, std::string_view VARBNM,
                  bool with_variable);
// The common body of ERREXT and ERREXV.
template <class S>
int64 errext(int64 IFAIL, int64 IERROR, std::string_view SRNAME, std::string_view VARBNM, bool with_variable,
             int64 NREC, const S* REC) {
  if (IERROR == 0) return 0;
  if (!errext_noisy(IFAIL)) return IERROR;
  int64 NERR = 0;
  MSGERU(0, NERR);
  MSGOTN(NERR, NREC, REC);
  if (IFAIL == -13) return IERROR;
  errext_close(NERR, IFAIL, IERROR, SRNAME, VARBNM, with_variable);
  return IERROR;
}
}  // namespace detail

// The common error exit: returns IERROR, writing the caller's NREC records and
// the exit line and stopping as IFAIL says. REC holds texts of one length
// (std::string, std::string_view or fort::FChar<N>); with NREC = 0 it may be
// left out.
template <class S = std::string_view>
int64 ERREXT(int64 IFAIL, int64 IERROR, std::string_view SRNAME, int64 NREC, const S* REC = nullptr) {
  return detail::errext(IFAIL, IERROR, SRNAME, std::string_view(), false, NREC, REC);
}

// ERREXT whose exit line names the offending variable VARBNM instead of IFAIL;
// a blank VARBNM gives the exit line without a value.
template <class S = std::string_view>
int64 ERREXV(int64 IFAIL, int64 IERROR, std::string_view SRNAME, std::string_view VARBNM, int64 NREC,
             const S* REC = nullptr) {
  return detail::errext(IFAIL, IERROR, SRNAME, VARBNM, true, NREC, REC);
}

// Report of an invalid integer argument N named NAME in routine SRNAME: adds 1
// to IERR and writes the message unless INFORM silences it (units digit 1 and
// tens digit 0). Never stops.
void ERRBDI(int64 N, std::string_view NAME, int64 INFORM, int64& IERR, std::string_view SRNAME);
// The same for an invalid character argument with value N.
void ERRBDC(std::string_view N, std::string_view NAME, int64 INFORM, int64& IERR, std::string_view SRNAME);

// Argument-error report of the matrix kernels: SRNAME is the kernel's
// 13-character combined name, INFO the position of the invalid argument. Ends
// the run (hard failure); never returns.
[[noreturn]] void LAARGE(std::string_view SRNAME, int64 INFO);

// Checks that IPERM(M1:M2) holds a permutation of M1 to M2 (IPERM indexed from
// 1). IFAIL becomes 0, or the result of ERREXT with the error number: 1 bad
// bounds, 2 an out-of-range value, 3 a duplicate. IPERM comes back as it came.
void PRMCHK(int64* IPERM, int64 M1, int64 M2, int64& IFAIL);

// The banner of implementation details, to the advisory unit.
void BANNER();
// Fills MSG(1) to MSG(20), the lines of the banner.
void BANNRL(fort::FChar<80>* MSG);

}  // namespace SQP
