// Comparisons of binary128 values within a relative tolerance.
//
// The tolerance of a comparison is T = e * |X + Y|, with e = EPS / 2 when EPS
// is given and e = 2**-113 (about half a unit in the last place) otherwise.
// |X + Y| and not |X| + |Y|: operands of opposite sign get a smaller tolerance,
// and X = -Y makes every test an exact sign test. A NaN makes all five false.
#pragma once

#include "platform/real.h"

namespace NUMBER_TESTS {

// abs(X - Y) <= T
bool EQUAL(real X, real Y);
bool EQUAL(real X, real Y, real EPS);
// X - Y > T
bool GREATER(real X, real Y);
bool GREATER(real X, real Y, real EPS);
// EQUAL or GREATER
bool GREATEREQ(real X, real Y);
bool GREATEREQ(real X, real Y, real EPS);
// Y - X > T
bool LESS(real X, real Y);
bool LESS(real X, real Y, real EPS);
// EQUAL or LESS
bool LESSEQ(real X, real Y);
bool LESSEQ(real X, real Y, real EPS);

}  // namespace NUMBER_TESTS
