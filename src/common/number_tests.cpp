/*
 * Compares reals within a tolerance that scales with their size: each test sets X − Y against EPS
 * times their mean magnitude, and the two-argument forms use the default EPS.
 */
#include "common/number_tests.h"

namespace NUMBER_TESTS {

namespace {

// The default tolerance: binary128's epsilon, so that e = 2**-113.
constexpr real kDefaultEps = 0x1p-112Q;

// Half of EPS times |X + Y|: for X = Y = 100 and EPS = 1e-6 it is 1e-4; where X = -Y it is zero,
// so only exact equality passes.
inline real tolerance(real X, real Y, real EPS) { return fort::abs(X + Y) * (EPS * 0.5Q); }

}  // namespace

// The bound is inclusive, so two zeros compare equal although their tolerance is zero.
bool EQUAL(real X, real Y, real EPS) { return fort::abs(X - Y) <= tolerance(X, Y, EPS); }
// Values inside the band are neither greater nor less; only EQUAL holds for them.
bool GREATER(real X, real Y, real EPS) { return X - Y > tolerance(X, Y, EPS); }
bool LESS(real X, real Y, real EPS) { return Y - X > tolerance(X, Y, EPS); }
bool GREATEREQ(real X, real Y, real EPS) { return EQUAL(X, Y, EPS) || GREATER(X, Y, EPS); }
bool LESSEQ(real X, real Y, real EPS) { return EQUAL(X, Y, EPS) || LESS(X, Y, EPS); }

bool EQUAL(real X, real Y) { return EQUAL(X, Y, kDefaultEps); }
bool GREATER(real X, real Y) { return GREATER(X, Y, kDefaultEps); }
bool LESS(real X, real Y) { return LESS(X, Y, kDefaultEps); }
bool GREATEREQ(real X, real Y) { return GREATEREQ(X, Y, kDefaultEps); }
bool LESSEQ(real X, real Y) { return LESSEQ(X, Y, kDefaultEps); }

}  // namespace NUMBER_TESTS
