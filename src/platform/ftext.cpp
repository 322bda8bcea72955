/*
 * Implements the out-of-line text helpers: 1-based inclusive substring and overwrite, which abort
 * on positions outside the text, blank-padded comparison, and ASCII case mapping.
 */
#include "platform/ftext.h"

#include <cstdio>
#include <cstdlib>

namespace fort {

std::string_view substr(std::string_view s, int64 i, int64 j) {
  // An empty range is checked before the bounds, so (5:4) of a three-character text still gives an
  // empty view rather than a fault.
  if (j < i) return std::string_view();
  if (i < 1 || j > static_cast<int64>(s.size())) {
    std::fprintf(stderr, "Substring fault: (%lld:%lld) of a text of length %zu\n", static_cast<long long>(i),
                 static_cast<long long>(j), s.size());
    std::abort();
  }
  return s.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(j - i + 1));
}

int fcompare(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    // The shorter text reads as blanks past its end: "ab" and "ab " compare equal, while "ab"
    // against "ab!" gives -1 because a blank sorts before '!'.
    unsigned char ca = k < a.size() ? static_cast<unsigned char>(a[k]) : ' ';
    unsigned char cb = k < b.size() ? static_cast<unsigned char>(b[k]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

void fput(std::string& dst, int64 i, int64 j, std::string_view src) {
  if (j < i) return;
  if (i < 1 || j > static_cast<int64>(dst.size())) {
    std::fprintf(stderr, "Substring fault: (%lld:%lld) of a text of length %zu\n", static_cast<long long>(i),
                 static_cast<long long>(j), dst.size());
    std::abort();
  }
  std::string tmp(src);  // src may point into dst
  fassign(dst.data() + (i - 1), static_cast<std::size_t>(j - i + 1), tmp);
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace fort
