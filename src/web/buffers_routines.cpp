#include "web/buffers_routines.h"

#include <new>
#include <string_view>

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"

namespace BUFFERS_ROUTINES {

namespace {

// The status of an allocation the system refuses, as the Fortran run-time
// library reports it.
constexpr int64 kAllocationRefused = 5014;

struct Buffer {
  fort::FArray<std::string, 1>* rows;
  std::string_view name;  // in messages
  int64 length;
};

const Buffer kBuffers[] = {{&BUFFER_2A, "Buffer_2a", kLen2A}, {&BUFFER_2B, "Buffer_2b", kLen2B},
                           {&BUFFER_3A, "Buffer_3a", kLen3A}, {&BUFFER_3B, "Buffer_3b", kLen3B},
                           {&BUFFER_4, "Buffer_4", kLen4},    {&BUFFER_5, "Buffer_5", kLen5}};

// Rows 0 to n of the buffer, blank; the status of the allocation.
int64 obtain(const Buffer& b, int64 n) {
  if (n > kMaxProblems) return kAllocationRefused;
  try {
    b.rows->allocate(fort::Dim(0, n));
    for (int64 k = 0; k <= n; ++k) (*b.rows)(k).assign(static_cast<std::size_t>(b.length), ' ');
  } catch (const std::bad_alloc&) {
    b.rows->deallocate();
    return kAllocationRefused;
  }
  return 0;
}

}  // namespace

void CREATEBUFFERS(int64 nProblems) {
  for (const Buffer& b : kBuffers) {
    if (b.rows->allocated()) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error: buffer ',A,' has already been allocated. Stop in',/,1X,'routine CreateBuffers.')",
                  b.name);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    const int64 IERROR = obtain(b, nProblems);
    if (IERROR != 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error (iError = ',I4,'): unable to allocate ',A,'. Stop in',/,1X,'routine CreateBuffers.')",
                  IERROR, b.name);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
  }
}

void REMOVEBUFFERS() {
  // Releasing storage cannot fail here, so the message of a refused release
  // is never needed.
  for (const Buffer& b : kBuffers) b.rows->deallocate();
}

void reset_state() { REMOVEBUFFERS(); }

}  // namespace BUFFERS_ROUTINES
