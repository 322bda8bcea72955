#include "web/wwwgetlinein_routines.h"

#include <cctype>

#include "common/general_routines.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fcgi.h"
#include "platform/fformat.h"
#include "platform/ftext.h"

namespace WWWGETLINEIN_RELATED {

void reset_state() { FormAsTyped.clear(); }

}  // namespace WWWGETLINEIN_RELATED

namespace WWWGETLINEIN_ROUTINES {

namespace {

// The opening of every error paragraph of the form readers.
#define ERROR_PREFIX "'<p><font color=\"red\"><b>Error</b></font>: "

[[noreturn]] void stop() { GENERAL_ROUTINES::WWWSTOPPROGRAM(); }

// Form text shown on the page: its markup characters as character references.
std::string shown(std::string_view text) { return STRING_ROUTINES::HTMLESCAPE(fort::trim(text)); }

}  // namespace

void WWWGETLINEIN(std::string& LineIn, int64& LENDATA) {
  std::fill(LineIn.begin(), LineIn.end(), ' ');
  const int64 capacity = static_cast<int64>(LineIn.size());

  fort::FChar<50> chdum;
  const auto value = fort::cgi::environment("CONTENT_LENGTH");
  if (value) chdum = *value;

  int64 LENCONTENT = 0;
  const int st = fort::read_list(chdum.view(), LENCONTENT);
  if (st != 0) {
    // What went wrong, in words: the status of the read means nothing to a user.
    const std::string_view text = fort::strip(chdum.view());
    const std::string_view digits = text.substr(text.starts_with('+') || text.starts_with('-') ? 1 : 0);
    const bool whole = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    const std::string_view why = !value          ? "is not set."
                                 : text.empty() ? "is empty."
                                 : whole        ? "is too large a number."
                                                : "is not a whole number.";
    fort::write(UNITS::nUnit_Err,
                "(/,1X," ERROR_PREFIX "a failure occurred when attempting to read the',/,1X,'content length of the "
                "data string posted by the server: the variable',/,1X,'CONTENT_LENGTH ',A,' Stop in routine "
                "wwwGetLineIn. Variable chdum is printed',/,1X,'below:</p>',/,1X,'\"',A,'\"')",
                why, shown(chdum.view()));
    stop();
  }
  if (LENCONTENT <= 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X," ERROR_PREFIX "the CONTENT_LENGTH of the transmitted data string',/,1X,'(',I5,') is "
                "apparently less than or equal to zero. Variable',/,1X,'chdum is printed below. Stop in routine "
                "wwwGetLineIn.</p>',/,1X,'\"',A,'\"')",
                LENCONTENT, shown(chdum.view()));
    stop();
  }
  if (LENCONTENT > capacity - 2) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X," ERROR_PREFIX "the CONTENT_LENGTH of the transmitted data string',/,1X,'(',I7,') is greater "
                "than the largest length (',I7,') that LineIn can',/,1X,'hold together with the starting and ending "
                "\"&\" without truncation. Stop in routine',/,1X,'wwwGetLineIn.</p>')",
                LENCONTENT, capacity - 2);
    stop();
  }

  LineIn[0] = '&';
  for (int64 i = 2; i <= LENCONTENT + 1; ++i) {
    char c = ' ';
    const int status = fort::cgi::read_char(c);
    if (status != 0) {
      const std::string_view read = std::string_view(LineIn).substr(1, static_cast<std::size_t>(i - 2));
      fort::write(UNITS::nUnit_Err,
                  "(/,1X," ERROR_PREFIX "a failure occurred when attempting to read character',/,1X,'number ',I5,' "
                  "of the data string posted by the server (expected length',/,1X,I6,'). I/O Status = ',I20,'. Stop "
                  "in routine wwwGetLineIn.',/,1X,'(The read may have succeeded although its status is not zero.)',/,"
                  "1X,'The ',I7,' characters read so far are printed below:</p>',/,1X,'\"',A,'\"')",
                  i - 1, LENCONTENT, status, i - 2, STRING_ROUTINES::HTMLESCAPE(read));
      stop();
    }
    LineIn[static_cast<std::size_t>(i - 1)] = c;
  }
  if (fort::len_trim(LineIn) != LENCONTENT + 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X," ERROR_PREFIX "A total of ',I7,' characters have been read into LineIn,',/,1X,'which is "
                "different from the CONTENT_LENGTH of the posted',/,1X,'data string (',I7,'). This should not occur. "
                "Stop in',/,1X,'routine wwwGetLineIn.</p>')",
                fort::len_trim(LineIn) - 1, LENCONTENT);
    stop();
  }
  LineIn[static_cast<std::size_t>(LENCONTENT + 1)] = '&';

  // The same passes on a copy that keeps the commas: no pass makes a
  // character that another pass reads, so every character of the copy
  // stands where it stands in LineIn.
  std::string& typed = WWWGETLINEIN_RELATED::FormAsTyped;
  typed = LineIn;
  // "+" first, so that a "+" decoded from "%2B" stays a "+".
  URLDECODE(LineIn, "+", " ");
  URLDECODE(typed, "+", " ");
  // The hex digits of an escape are read in either case: "%2c" is "%2C".
  for (std::size_t k = 0; k < WWWGETLINEIN_RELATED::URLCHARS.size(); ++k) {
    const std::string_view escape = WWWGETLINEIN_RELATED::URLCHARS[k];
    const std::string_view normal = WWWGETLINEIN_RELATED::NORMALCHARS[k];
    const std::string_view kept = escape == "%2C" ? "," : normal;
    std::string lower(escape);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    URLDECODE(LineIn, escape, normal);
    URLDECODE(typed, escape, kept);
    if (lower == escape) continue;
    URLDECODE(LineIn, lower, normal);
    URLDECODE(typed, lower, kept);
  }
  LENDATA = fort::len_trim(LineIn);
  typed.resize(static_cast<std::size_t>(LENDATA));
}

// One pass over the text: the occurrences, taken from left to right without
// overlap, are replaced while the text is copied once, so a body made of
// escapes is decoded in linear time.
void URLDECODE(std::string& LineIn, std::string_view StrURL, std::string_view StrNormal) {
  if (StrURL.empty()) return;
  const std::size_t n = static_cast<std::size_t>(fort::len_trim(LineIn));
  const std::size_t capacity = LineIn.size();
  const std::size_t lenU = StrURL.size();
  const std::size_t lenN = StrNormal.size();
  const std::string_view text = std::string_view(LineIn).substr(0, n);

  std::size_t p = text.find(StrURL);
  if (p == std::string_view::npos) return;
  std::string out;
  out.reserve(lenN <= lenU ? n : capacity);
  std::size_t from = 0;  // the first character of the text not yet copied
  while (p != std::string_view::npos) {
    out.append(text.substr(from, p - from));
    // Length of the text once this occurrence is replaced: what precedes it,
    // the replacement and the rest of the text up to its last non-blank.
    const std::size_t rest = n - (p + lenU);
    if (out.size() + lenN + rest > capacity) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X," ERROR_PREFIX "the length of LineIn (',I7,') will be exceeded if this',/,1X,'instance of "
                  "\"',A,'\" is substituted for \"',A,'\". This should',/,1X,'not occur. Stop in routine "
                  "URLDecode.</p>')",
                  static_cast<int64>(capacity), STRING_ROUTINES::HTMLESCAPE(StrNormal),
                  STRING_ROUTINES::HTMLESCAPE(StrURL));
      stop();
    }
    out.append(StrNormal);
    from = p + lenU;
    p = text.find(StrURL, from);
  }
  out.append(text.substr(from));
  fort::fassign(LineIn.data(), capacity, out);
}

std::string DECODELEFTESCAPES(std::string_view TEXT) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  auto mark = [](int c) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return c > ' ' && c < 127 && !alnum && c != '+' && c != '-' && c != '.';
  };
  std::string out;
  out.reserve(TEXT.size());
  for (std::size_t i = 0; i < TEXT.size(); ++i) {
    if (TEXT[i] == '%' && i + 2 < TEXT.size() && hex(TEXT[i + 1]) >= 0 && hex(TEXT[i + 2]) >= 0) {
      const int c = hex(TEXT[i + 1]) * 16 + hex(TEXT[i + 2]);
      if (mark(c)) {
        out += static_cast<char>(c);
        i += 2;
        continue;
      }
    }
    out += TEXT[i];
  }
  return out;
}

#undef ERROR_PREFIX

}  // namespace WWWGETLINEIN_ROUTINES
