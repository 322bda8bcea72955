/*
 * Converts binary128 values to 64-bit integers, clamping out-of-range values to the ends of that
 * range, and converts between decimal text and binary128. parse_real checks the shape of the text
 * itself and passes only a normalised copy to strtoflt128. to_real makes a bad text a fatal error.
 * to_string prints 36 significant digits.
 */
#include "platform/real.h"

#include <cstdlib>
#include <cstring>

#include "platform/fstop.h"

namespace fort {

namespace {
// 2**63 as binary128: every int64 value lies in [-2**63, 2**63).
constexpr real kTwo63 = 0x1p63Q;

// NaN gives 0, values at or above 2**63 give INT64_MAX, and values below -2**63 give INT64_MIN.
// -2**63 itself converts exactly, so 1e30 gives INT64_MAX and -1e30 gives INT64_MIN.
int64 saturate(real t) {
  if (isnanq(t)) return 0;
  if (t >= kTwo63) return INT64_MAX;
  if (t < -kTwo63) return INT64_MIN;
  return static_cast<int64>(t);
}
}  // namespace

int64 int_(real x) { return saturate(truncq(x)); }
int64 nint(real x) { return saturate(roundq(x)); }

bool parse_real(std::string_view text, real& out) {
  // Normalise the exponent letter to 'e' and check the shape: the library
  // conversion alone would accept hexadecimal, "inf" and "nan" as well.
  char buf[256];
  std::size_t n = 0;
  std::size_t i = 0, len = text.size();
  // An empty text fails, and so does a text of 256 characters or more: buf must hold the whole
  // copy plus its terminator.
  if (len == 0 || len >= sizeof buf) return false;
  if (text[i] == '+' || text[i] == '-') buf[n++] = text[i++];
  std::size_t digits = 0;
  while (i < len && text[i] >= '0' && text[i] <= '9') { buf[n++] = text[i++]; ++digits; }
  if (i < len && text[i] == '.') {
    buf[n++] = text[i++];
    while (i < len && text[i] >= '0' && text[i] <= '9') { buf[n++] = text[i++]; ++digits; }
  }
  if (digits == 0) return false;
  if (i < len) {
    char c = text[i];
    // The Fortran exponent letters D and Q become 'e' so that strtoflt128 reads them: "1.5D3" is
    // passed on as "1.5e3".
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
      buf[n++] = 'e';
      ++i;
      if (i < len && (text[i] == '+' || text[i] == '-')) buf[n++] = text[i++];
      std::size_t edigits = 0;
      while (i < len && text[i] >= '0' && text[i] <= '9') { buf[n++] = text[i++]; ++edigits; }
      if (edigits == 0) return false;
    }
  }
  // Any character left over rejects the whole text, a trailing blank included.
  if (i != len) return false;
  buf[n] = '\0';
  out = strtoflt128(buf, nullptr);
  return true;
}

real to_real(std::string_view text) {
  real v = 0;
  if (!parse_real(text, v)) {
    fatal_message({"", " Error - not a number: \"" + std::string(text) + "\""});
  }
  return v;
}

std::string to_string(real x) {
  char buf[64];
  // %.35Qe gives one digit before the point and 35 after it, 36 significant digits in all.
  quadmath_snprintf(buf, sizeof buf, "%.35Qe", x);
  return buf;
}

}  // namespace fort
