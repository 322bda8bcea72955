// The option defaults of one optimiser call: the store is saved (the exit of
// the call puts it back), every option not set or out of range gets a default
// worked out from the problem's size and the machine precision, the debug
// switches and digits, the difference-interval mode and the verification
// ranges are derived, and at a positive major print level the parameters are
// listed on the advisory unit.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SQP {

// Called once near the start of every optimiser call, after the powers of the
// machine precision (EPS33, EPS50, EPS90) are set. TITLE heads the listing.
void SQDFLT(int64 N, int64 NCLIN, int64 NCNLN, std::string_view TITLE);

// The iteration after the last one a limit allows, used as "never" by the
// debug switches. An iteration limit may be read as the largest integer: it
// then stays the largest integer instead of overflowing.
inline int64 ITERATION_AFTER(int64 limit) { return limit < fort::INT64_HUGE ? limit + 1 : fort::INT64_HUGE; }

// Puts the caller's option settings back from the copies SQDFLT saved.
void restore_options();

}  // namespace SQP
