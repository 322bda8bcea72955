/*
 * Converts binary128 values into decimal digit strings. quadmath_snprintf writes into a
 * thread-local print buffer that grows to fit and is reused by every call on the thread.
 * sci_digits and fixed_digits then copy only the digits, without point, sign or exponent, into the
 * caller's string. scratch_digits is a separate thread-local buffer for the editors.
 */
#include "platform/fformat_digits.h"

#include <cstdlib>

namespace fort::fmt_detail {

std::string& scratch_digits() {
  static thread_local std::string s;
  return s;
}

namespace {
std::string& print_buffer() {
  static thread_local std::string s;
  return s;
}
}  // namespace

int sci_digits(real m, int nd, std::string& out) {
  std::string& b = print_buffer();
  std::size_t need = static_cast<std::size_t>(nd) + 16;
  if (b.size() < need) b.resize(need);
  quadmath_snprintf(b.data(), b.size(), "%.*Qe", nd - 1, m);
  // "d.ddde+xx" ("de+xx" for one digit)
  out.clear();
  out.push_back(b[0]);
  std::size_t k = 1;
  // With nd == 1, "%.0Qe" writes no point, so only the first digit is taken.
  if (b[k] == '.') {
    ++k;
    out.append(b.data() + k, static_cast<std::size_t>(nd - 1));
    k += static_cast<std::size_t>(nd - 1);
  }
  // b[k] == 'e'
  return static_cast<int>(std::strtol(b.data() + k + 1, nullptr, 10));
}

int fixed_digits(real m, int prec, std::string& out) {
  int e2 = 0;
  frexpq(m, &e2);
  // e2 * 30103 / 100000 approximates e2 * log10(2), plus 2 for the digit it rounds away. For
  // example, m = 1000 gives e2 = 10, 3 + 2 = 5, which is at least the 4 digits needed.
  int nint_max = e2 > 0 ? (e2 * 30103) / 100000 + 2 : 1;
  std::size_t need = static_cast<std::size_t>(nint_max) + static_cast<std::size_t>(prec) + 8;
  std::string& b = print_buffer();
  if (b.size() < need) b.resize(need);
  int n = quadmath_snprintf(b.data(), b.size(), "%.*Qf", prec, m);
  out.clear();
  // With prec > 0 the text is "iii.ddd", so the point and prec decimals are subtracted. For
  // example, 12.5 with prec 2 gives "12.50", n = 5, nint = 2.
  int nint = prec > 0 ? n - prec - 1 : n;
  out.append(b.data(), static_cast<std::size_t>(nint));
  if (prec > 0) out.append(b.data() + nint + 1, static_cast<std::size_t>(prec));
  return nint;
}

real power_of_ten(int n) {
  real r = 1.0Q;
  int a = n >= 0 ? n : -n;
  for (int i = 0; i < a; ++i) r *= 10;
  return n >= 0 ? r : 1.0Q / r;
}

}  // namespace fort::fmt_detail
