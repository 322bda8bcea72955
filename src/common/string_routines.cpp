/*
 * Implements the shared text routines on the fort text helpers: GETPOSITION maps a 1-based start
 * onto a slice of LINE and shifts the slice's index back into LINE; CONDENSE, PRINTABLE and
 * HTMLESCAPE rewrite text byte by byte; NUMBERSYNTAX and INTEGERSYNTAX scan a number's form with
 * one index. NUMBERFAULT joins them: it checks the form first, reads the value with READASWRITTEN
 * or READWHOLE only when the form passes, and otherwise asks the file-local parted whether a comma
 * or a blank explains the failure.
 */
#include "common/string_routines.h"

#include <algorithm>
#include <vector>

#include "platform/fformat.h"

namespace STRING_ROUTINES {

void GETPOSITION(std::string_view LINE, std::string_view SUBSTRING, std::optional<int64> ISTART, int64* IFIRST,
                 int64* ILAST, std::optional<bool> LBACK) {
  const int64 len = static_cast<int64>(LINE.size());
  const bool back = LBACK.value_or(false);
  int64 first = 0;
  // ISTART is clamped to 0..len, so a start past the end searches the whole line and one below 1
  // an empty prefix. The prefix begins at position 1, so the index found in it needs no shift:
  // LINE "abcabc", SUBSTRING "bc", ISTART 4 searches "abca" and gives 2.
  if (back) {
    // A start outside the line searches what of it there is, never beyond.
    const int64 start = fort::max(int64{0}, fort::min(ISTART.value_or(len), len));
    first = fort::index(LINE.substr(0, static_cast<std::size_t>(start)), SUBSTRING, true);
  } else {
    // Clamped to 1..len+1, so a start past the end gives an empty slice. k counts from the slice
    // start: LINE "abcabc", SUBSTRING "bc", ISTART 3 searches "cabc", k = 3, first = 3 + 3 - 1 =
    // 5, last 6.
    const int64 start = fort::max(int64{1}, fort::min(ISTART.value_or(1), len + 1));
    const int64 k = fort::index(LINE.substr(static_cast<std::size_t>(start - 1)), SUBSTRING);
    if (k > 0) first = start + k - 1;
  }
  const int64 last = first > 0 ? first + static_cast<int64>(SUBSTRING.size()) - 1 : 0;
  if (IFIRST) *IFIRST = first;
  if (ILAST) *ILAST = last;
}

void CONDENSE(std::span<char> STRING, char CHAR) {
  // Only the text up to its last non-blank is compacted; k trails i, so kept characters keep their
  // order and the freed tail up to n is blanked: "a-b-c  " with '-' becomes "abc    ".
  const std::size_t n = static_cast<std::size_t>(fort::len_trim(std::string_view(STRING.data(), STRING.size())));
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (STRING[i] != CHAR) STRING[k++] = STRING[i];
  }
  for (std::size_t i = k; i < n; ++i) STRING[i] = ' ';
}

std::string UPPERCASE(std::string_view STRING) { return fort::upper(STRING); }

std::string PRINTABLE(std::string_view STRING) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(STRING.size());
  for (const char ch : STRING) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes 32 to 126 pass; the cast to unsigned char keeps bytes of 128 or more from going
    // negative before the nibble split, so a tab (9) gives <09> and byte 200 gives <C8>.
    if (c >= 32 && c < 127) {
      r.push_back(ch);
    } else {
      r.push_back('<');
      r.push_back(kDigits[c >> 4]);
      r.push_back(kDigits[c & 15]);
      r.push_back('>');
    }
  }
  return r;
}

std::string HTMLESCAPE(std::string_view TEXT) {
  std::string out;
  out.reserve(TEXT.size());
  for (const char c : TEXT) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
}  // namespace

bool NUMBERSYNTAX(std::string_view TEXT) {
  std::size_t i = 0;
  const std::size_t n = TEXT.size();
  if (i < n && (TEXT[i] == '+' || TEXT[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && is_digit(TEXT[i])) ++i, ++digits;
  if (i < n && TEXT[i] == '.') {
    ++i;
    while (i < n && is_digit(TEXT[i])) ++i, ++digits;
  }
  // digits counts both sides of the point, so "5." and ".5" pass while ".", "+" and "E5" fail
  // here, before any exponent is looked at.
  if (digits == 0) return false;
  if (i < n && is_exponent_letter(TEXT[i])) {
    ++i;
    if (i < n && (TEXT[i] == '+' || TEXT[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < n && is_digit(TEXT[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  // Anything left over fails the text, a leading or trailing blank included; "1.0Q3" stops at Q.
  return i == n;
}

bool INTEGERSYNTAX(std::string_view TEXT) {
  std::size_t i = (!TEXT.empty() && (TEXT[0] == '+' || TEXT[0] == '-')) ? 1 : 0;
  if (i == TEXT.size()) return false;
  for (; i < TEXT.size(); ++i)
    if (!is_digit(TEXT[i])) return false;
  return true;
}

namespace {

// Why TEXT, with a comma or a blank inside it, is no number of the kind that
// IS_NUMBER tells, and what to write: a decimal comma, two numbers, a number
// followed by a comment. Empty when it is none of these.
std::string parted(std::string_view TEXT, bool WHOLE, std::string_view NOUN, bool (*is_number)(std::string_view)) {
  const std::string one = WHOLE ? "one whole number" : "one number";
  const std::string noun(NOUN);
  const std::size_t comma = TEXT.find(',');
  if (comma != std::string_view::npos) {
    // Only the first comma becomes a point, and the decimal-comma advice is given only for a real
    // with that one comma that then reads as a number: "1,5" is told as 1.5, "1,5,7" gets the
    // general comma advice.
    std::string point(TEXT);
    point[comma] = '.';
    if (!WHOLE && TEXT.find(',', comma + 1) == std::string_view::npos && NUMBERSYNTAX(point))
      return "a number written with a decimal comma, which the " + noun +
             " does not take: a comma is no decimal point. Write the decimal point as a point (" + point + ").";
    return "with a comma in it: the " + noun + " takes " + one + ", and a comma is no decimal point. Write " + one +
           (WHOLE ? ", without a comma." : ", with a point for its decimal point.");
  }
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at < TEXT.size();) {
    // npos is capped at the size so the last piece is taken, and runs of blanks give no empty
    // parts: "1  0" splits into "1" and "0".
    const std::size_t end = std::min(TEXT.find(' ', at), TEXT.size());
    if (end > at) parts.push_back(TEXT.substr(at, end - at));
    at = end + 1;
  }
  if (parts.empty()) return {};
  bool numbers = true;
  for (const std::string_view part : parts) numbers = numbers && is_number(part);
  if (numbers)
    return "with a blank inside it, which parts it in two: the " + noun + " takes " + one + ". Write " + one +
           " without blanks.";
  // A blank inside one number ("1.0 E-7", "1.0E -7"): the text after the
  // blank is no number of its own, so removing it would change the value.
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  if (is_number(joined))
    return "a number with a blank inside it: the " + noun + " takes " + one +
           ", and a blank parts it. Write it without blanks (" + joined + ").";
  if (is_number(parts.front()))
    return "with text after the number " + std::string(parts.front()) + ": the " + noun + " takes " + one +
           " and no comment. Remove the text after the number.";
  return {};
}

}  // namespace

std::string NUMBERFAULT(std::string_view TEXT, bool WHOLE, std::string_view NOUN) {
  const auto syntax = WHOLE ? INTEGERSYNTAX : NUMBERSYNTAX;
  if (syntax(TEXT)) {
    if (WHOLE) {
      int64 n = 0;
      if (READWHOLE(TEXT, n) == 0) return {};
      return "a whole number too large for an integer. " + std::string(kIntegerRange) + ". Give the whole number the " +
             std::string(NOUN) + " takes.";
    }
    real x = 0;
    // x - x is 0 for every finite x but NaN for an infinity, so a value that overflowed to an
    // infinity on reading gets the too-large message.
    if (READASWRITTEN(TEXT, x) == 0 && x - x == 0) return {};
    return "a number beyond the largest the program holds (about 1.19E+4932). Write the value with a smaller "
           "exponent.";
  }
  std::string why;
  if (TEXT.find_first_of(" ,") != std::string_view::npos) why = parted(TEXT, WHOLE, NOUN, syntax);
  if (why.empty() && WHOLE)
    why = std::string(NUMBERSYNTAX(TEXT) ? "which is no whole number. " : "which is no number. ") + "The " +
          std::string(NOUN) + " takes a whole number, written without a decimal point or an exponent.";
  if (why.empty()) why = "which is no number. " + std::string(kNumberAdvice);
  return why;
}

int READASWRITTEN(std::string_view TEXT, real& X) {
  const int status = fort::read_list(TEXT, X);
  // A failed read or a non-zero value is returned as read. For a zero the mantissa is scanned:
  // "0.0E-5" keeps 0, while "-1e-5000", which underflowed, becomes minus the smallest binary128
  // value.
  if (status != 0 || X != 0) return status;
  // Written non-zero: a digit 1 to 9 stands before the exponent letter.
  for (const char c : TEXT) {
    if (is_exponent_letter(c)) break;
    if (c >= '1' && c <= '9') {
      constexpr real kSmallest = 0x1p-16494Q;
      X = fort::strip(TEXT).starts_with('-') ? -kSmallest : kSmallest;
      break;
    }
  }
  return status;
}

int READWHOLE(std::string_view TEXT, int64& N) {
  // The format is built from TEXT's length, so "12345" is read with (I5) and the whole text is one
  // field.
  return fort::read_internal(TEXT, fort::format("('(I',I0,')')", static_cast<int64>(TEXT.size())), N);
}

}  // namespace STRING_ROUTINES
