// Decimal digits of binary128 numbers for the format engine: correctly
// rounded, ties to even (the rounding of the GNU Fortran run-time library,
// which takes its digits from the same conversion).
#pragma once

#include <string>

#include "platform/real.h"

namespace fort::fmt_detail {

// The scratch buffer the editors put digits in (kept across calls).
std::string& scratch_digits();

// m > 0 rounded to nd significant digits: the digits go to out, the result is
// the decimal exponent x of d.ddd * 10**x.
int sci_digits(real m, int nd, std::string& out);

// m >= 0 rounded to prec decimals: out receives the integer digits ("0" when
// m < 1) followed by the prec decimals; the result is the count of integer digits.
int fixed_digits(real m, int prec, std::string& out);

// 10**n as the run-time library forms it: n multiplications by 10, then the
// reciprocal for negative n.
real power_of_ten(int n);

}  // namespace fort::fmt_detail
