/*
 * Sizes, creates and releases the arrays of one optimiser try. NLINCONSTRMAX_FOR gives the
 * constraint row capacity. CREATEOPTARRAYS derives the work lengths from it and allocates the
 * scale factors and each array of OptArrays through create, which turns a refused allocation into
 * a message and a stop through array_failure. DESTROYOPTARRAYS releases the same arrays at the end
 * of the try. The scale factors sit in SCALEFACTORS_DATA, so they must be created before anything
 * reads DSCALE or VSCALE.
 */
#include "solver/optroutine.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "setup/setup_routines.h"
#include "thermo/scalefactors_data.h"

namespace SOLVE_ROUTINES::OPTROUTINE {

namespace {

[[noreturn]] void array_failure(std::string_view verb, std::string_view name, int64 NTRY, int64 iError,
                                std::string_view routine) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - failed to ',A,' array \"',A,'\" on problem ',I5,',',/,1X,'nTry = ',I2,"
              "'. The value of iError is ',I6,'. Stop in',/,1X,'routine ',A,' within OPTroutine.')",
              verb, name, CONTROLANDDIAGNOSTICS::iProblem, NTRY, iError, routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Status reported when the allocator refuses the memory.
constexpr int64 kAllocFailed = 1;

template <class Arr, class... D>
void create(Arr& a, int64 NTRY, D... dims) {
  try {
    // A negative extent is clamped to 0 and gives an empty array, e.g. M = -1 makes
    // LIN_CONSTR_ARRAY (0, N).
    a.allocate(std::max<int64>(dims, 0)...);
  } catch (const std::bad_alloc&) {
    // bad_alloc carries no status, so the message reports the fixed code kAllocFailed as iError.
    array_failure("allocate", a.name(), NTRY, kAllocFailed, "CreateOptArrays");
  }
}

}  // namespace

int64 NLINCONSTRMAX_FOR(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS) {
  // With 5 and 2 neutral variables in the two liquids, m = 20, unless the set-up counts more rows.
  const int64 m = std::max(LIST_VARIABLES(3, 0), LIST_VARIABLES(8, 0)) + 15;
  return std::max(m, SETUP_ROUTINES::COUNT_LINEAR_CONSTRAINTS(LIST_VARIABLES, ACTIVEREACTIONS));
}

void CREATEOPTARRAYS(OptArrays& A, int64 N, int64 M, int64 K, int64& LIWORK, int64& LWORK, int64& LISTATE,
                     int64 NTRY) {
  // For N = 10, M = 20, K = 1 this gives LIWORK = 52, LWORK = 1041 and LISTATE = 31.
  LIWORK = 3 * N + M + 2 * K;
  LWORK = 2 * N * N + N * M + 20 * N * K + 20 * N + 11 * M + 21 * K;
  LISTATE = N + M + K;
  create(SCALEFACTORS_DATA::DSCALE, NTRY, LISTATE);
  create(SCALEFACTORS_DATA::VSCALE, NTRY, LISTATE);
  create(A.WORK, NTRY, LWORK);
  create(A.IWORK, NTRY, LIWORK);
  create(A.ISTATE, NTRY, LISTATE);
  create(A.CJAC, NTRY, int64{1}, N);
  create(A.CLAMBDA, NTRY, N + M + K);
  create(A.R, NTRY, N, N);
  create(A.BOUNDS_LOW, NTRY, N + M + K);
  create(A.BOUNDS_HIGH, NTRY, N + M + K);
  create(A.LIN_CONSTR_ARRAY, NTRY, M, N);
  create(A.OBJGRAD, NTRY, N);
  create(A.X, NTRY, N);
}

void DESTROYOPTARRAYS(OptArrays& A, int64) {
  // Releasing memory cannot fail here, so the release message never arises.
  SCALEFACTORS_DATA::DSCALE.deallocate();
  SCALEFACTORS_DATA::VSCALE.deallocate();
  A.WORK.deallocate();
  A.IWORK.deallocate();
  A.ISTATE.deallocate();
  A.CJAC.deallocate();
  A.CLAMBDA.deallocate();
  A.R.deallocate();
  A.BOUNDS_LOW.deallocate();
  A.BOUNDS_HIGH.deallocate();
  A.LIN_CONSTR_ARRAY.deallocate();
  A.OBJGRAD.deallocate();
  A.X.deallocate();
}

}  // namespace SOLVE_ROUTINES::OPTROUTINE
