// Fixed-length text fields with Fortran semantics: assignment pads with blanks
// or cuts, comparison ignores trailing blanks, positions are 1-based.
//
//   FChar<22> name = "H(aq)";            // "H(aq)" and 17 blanks
//   if (name == "H(aq)") ...             // trailing blanks do not count
//   fort::trim(name)                     // "H(aq)"
//   fort::substr(line, 62, 81)           // columns 62 to 81
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fort {

using int64 = std::int64_t;

// ------------------------------------------------------------ functions on any text
// TRIM: without trailing blanks.
inline std::string_view trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}
// LEN_TRIM
inline int64 len_trim(std::string_view s) { return static_cast<int64>(trim(s).size()); }
// ADJUSTL: leading blanks moved to the end, same length.
inline std::string adjustl(std::string_view s) {
  std::size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  std::string r(s.substr(k));
  r.append(k, ' ');
  return r;
}
// ADJUSTR: trailing blanks moved to the front, same length.
inline std::string adjustr(std::string_view s) {
  std::string_view t = trim(s);
  std::string r(s.size() - t.size(), ' ');
  r.append(t);
  return r;
}
// Text without leading and trailing blanks.
inline std::string_view strip(std::string_view s) {
  std::size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  return trim(s.substr(k));
}
// INDEX(s, sub [, back]): 1-based position of the first (last) occurrence, 0 if none.
// An empty sub is found at 1 (at len+1 when searching backwards).
inline int64 index(std::string_view s, std::string_view sub, bool back = false) {
  std::size_t p = back ? s.rfind(sub) : s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int64>(p) + 1;
}
// SCAN(s, set [, back]): 1-based position of the first (last) character of s in set.
inline int64 scan(std::string_view s, std::string_view set, bool back = false) {
  std::size_t p = back ? s.find_last_of(set) : s.find_first_of(set);
  return p == std::string_view::npos ? 0 : static_cast<int64>(p) + 1;
}
// VERIFY(s, set [, back]): 1-based position of the first (last) character not in set.
inline int64 verify(std::string_view s, std::string_view set, bool back = false) {
  std::size_t p = back ? s.find_last_not_of(set) : s.find_first_not_of(set);
  return p == std::string_view::npos ? 0 : static_cast<int64>(p) + 1;
}
// s(i:j), 1-based and inclusive; an empty range gives an empty text. Positions
// outside the text are a program fault (checked in every build).
std::string_view substr(std::string_view s, int64 i, int64 j);
// s(i:), 1-based.
inline std::string_view substr(std::string_view s, int64 i) { return substr(s, i, static_cast<int64>(s.size())); }
// Equality of two texts with the shorter padded with blanks.
inline bool feq(std::string_view a, std::string_view b) { return trim(a) == trim(b); }
// Lexical comparison of two texts with the shorter padded with blanks: <0, 0, >0.
int fcompare(std::string_view a, std::string_view b);
// Copies src into dst[0..n): cut, or padded with blanks.
inline void fassign(char* dst, std::size_t n, std::string_view src) {
  std::size_t m = std::min(n, src.size());
  // An empty view may hold no storage at all: nothing to copy from it.
  if (m > 0) std::memcpy(dst, src.data(), m);
  if (n > m) std::memset(dst + m, ' ', n - m);
}
// Writes src over positions i..j (1-based) of dst, cut or padded to that range.
void fput(std::string& dst, int64 i, int64 j, std::string_view src);
// A text of n characters: src cut or padded with blanks.
inline std::string fpad(std::string_view src, std::size_t n) {
  std::string r(n, ' ');
  fassign(r.data(), n, src);
  return r;
}
// Upper and lower case of the ASCII letters.
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// ------------------------------------------------------------ CHARACTER(len=N)
template <std::size_t N>
class FChar {
 public:
  FChar() { c_.fill(' '); }
  FChar(std::string_view s) { fassign(c_.data(), N, s); }  // NOLINT: text converts like Fortran assignment
  FChar(const char* s) : FChar(std::string_view(s)) {}     // NOLINT
  FChar(const std::string& s) : FChar(std::string_view(s)) {}  // NOLINT
  template <std::size_t M>
  FChar(const FChar<M>& o) : FChar(o.view()) {}  // NOLINT

  FChar& operator=(std::string_view s) {
    // The source may overlap this field (a = a(3:)): go through a copy.
    std::array<char, N> tmp;
    fassign(tmp.data(), N, s);
    c_ = tmp;
    return *this;
  }
  FChar& operator=(const char* s) { return *this = std::string_view(s); }
  FChar& operator=(const std::string& s) { return *this = std::string_view(s); }
  template <std::size_t M>
  FChar& operator=(const FChar<M>& o) {
    return *this = o.view();
  }

  static constexpr std::size_t len() { return N; }
  // The whole field, trailing blanks included.
  std::string_view view() const { return std::string_view(c_.data(), N); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  // Without trailing blanks.
  std::string_view trimmed() const { return trim(view()); }
  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }
  // Character at 1-based position i.
  char& at(int64 i) { return c_.at(static_cast<std::size_t>(i - 1)); }
  char at(int64 i) const { return c_.at(static_cast<std::size_t>(i - 1)); }
  std::string_view sub(int64 i, int64 j) const { return substr(view(), i, j); }
  // Overwrites positions i..j with src, cut or padded with blanks.
  void put(int64 i, int64 j, std::string_view src) {
    std::string tmp(view());
    fput(tmp, i, j, src);
    std::memcpy(c_.data(), tmp.data(), N);
  }

 private:
  std::array<char, N> c_;
};

template <std::size_t N>
inline bool operator==(const FChar<N>& a, std::string_view b) { return feq(a.view(), b); }
template <std::size_t N>
inline bool operator==(const FChar<N>& a, const char* b) { return feq(a.view(), b); }
template <std::size_t N, std::size_t M>
inline bool operator==(const FChar<N>& a, const FChar<M>& b) { return feq(a.view(), b.view()); }
template <std::size_t N>
inline std::string_view trim(const FChar<N>& s) { return s.trimmed(); }

}  // namespace fort
