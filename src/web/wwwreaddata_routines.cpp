#include "web/wwwreaddata_routines.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "common/general_routines.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "web/wwwgetlinein_routines.h"

namespace WWWREADDATA_RELATED {

void reset_state() {
  PREPEND = "&";
  BLANK = "TRAP";
  NONEXIST = "TRAP";
  TRAPAMPERSAND = true;
  CALLINGROUTINE = "";
}

}  // namespace WWWREADDATA_RELATED

namespace WWWREADDATA_ROUTINES {

using namespace WWWREADDATA_RELATED;

namespace {

constexpr std::string_view kErrorPrefix = "<p><font color=\"red\"><b>Error</b></font>: ";

// A value shown in bold; text that may come from the form is escaped.
std::string bold(std::string_view text) {
  return "<span style=\"font-weight:bold;\">" + STRING_ROUTINES::HTMLESCAPE(text) + "</span>";
}
std::string quoted_bold(std::string_view text) { return "\"" + bold(text) + "\""; }

// One error paragraph: an empty line, then the lines, each after a blank; the
// first continues with a blank and the error prefix, the last ends with a
// blank. Then the caller line and the end of the run.
[[noreturn]] void fail(const std::vector<std::string>& lines) {
  fort::write(UNITS::nUnit_Err, "()");
  std::size_t k = 0;
  for (const std::string& line : lines) {
    std::string record = " ";
    if (k == 0) record += " " + std::string(kErrorPrefix);
    record += line;
    if (++k == lines.size()) record += " ";
    fort::write(UNITS::nUnit_Err, "(A)", record);
  }
  WRITECALLINGROUTINE();
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

[[noreturn]] void fail(std::initializer_list<std::string> lines) { fail(std::vector<std::string>(lines)); }

// A text as the lines of a paragraph of at most 64 characters that a reader
// sees (markup not counted), broken at blanks outside the markup (a bold
// value stays on one line with its tags).
std::vector<std::string> wrapped(std::string_view text) {
  std::vector<std::string> lines;
  std::string line, word;
  std::size_t shown = 0, word_shown = 0;  // the characters of line and word outside the markup
  bool markup = false;
  auto put = [&] {
    if (word.empty()) return;
    if (!line.empty() && shown + 1 + word_shown > 64) {
      lines.push_back(line);
      line.clear();
      shown = 0;
    }
    shown += (line.empty() ? 0 : 1) + word_shown;
    line += (line.empty() ? "" : " ") + word;
    word.clear();
    word_shown = 0;
  };
  for (const char c : text) {
    if (c == '<') markup = true;
    if (c == ' ' && !markup) {
      put();
    } else {
      word += c;
      if (!markup) ++word_shown;
    }
    if (c == '>') markup = false;
  }
  put();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string i_field(const char* format, int64 value) { return fort::format(format, value); }

// A value as typed, shown in bold: control bytes made visible, markup escaped.
std::string typed_bold(std::string_view text) { return quoted_bold(STRING_ROUTINES::PRINTABLE(text)); }

// The characters of LineIn from START (from 1), LEN of them, as the user
// typed them: from the form as typed where LineIn is that form (each
// character the same, or a comma where LineIn holds the blank it became),
// the escapes left as sent turned into their characters.
std::string as_typed(std::string_view LineIn, int64 START, int64 LEN) {
  const std::string_view typed = WWWGETLINEIN_RELATED::FormAsTyped;
  const std::size_t from = static_cast<std::size_t>(START - 1), n = static_cast<std::size_t>(LEN);
  std::string text(LineIn.substr(from, n));
  if (typed.size() >= from + n) {
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) {
      const char t = typed[from + i], l = text[i];
      same = t == l || (t == ',' && l == ' ');
    }
    if (same) text = typed.substr(from, n);
  }
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// An action text as the controls keep it: left-adjusted, cut to 15
// characters, in upper case; empty when it is not one of the three actions.
std::string checked_action(std::string_view text, std::string& shown) {
  fort::FChar<15> action = fort::adjustl(text);
  MAKEUPPERCASE(std::span<char>(action.data(), 15));
  shown = std::string(fort::trim(action));
  if (shown == "BLANKZEROFALSE" || shown == "SPECIALVALUE" || shown == "TRAP") return shown;
  return {};
}

// The steps every member of wwwReadValue shares: the checks, the search and
// the choice between the conversion and the default.
template <class T, class Convert, class Default>
void read_value(std::string_view LineIn, std::string_view VarName, const std::optional<T>& BLANKVal,
                const std::optional<T>& NONEXISTVal, Convert convert, Default assign_default) {
  if (fort::len_trim(LineIn) == 0) ERRORHANDLER(1000);
  if (fort::len_trim(VarName) == 0) ERRORHANDLER(1100);
  if (BLANK == "SPECIALVALUE" && !BLANKVal) ERRORHANDLER(1200, VarName, "BLANK", "BLANKVal");
  if (NONEXIST == "SPECIALVALUE" && !NONEXISTVal) ERRORHANDLER(1200, VarName, "NONEXIST", "NONEXISTVal");
  const Location at = LOCATEVALUE(LineIn, VarName);
  if (at.Case == 0) {
    if (NONEXIST == "TRAP") ERRORHANDLER(1300, VarName, "0", NONEXIST.view());
    assign_default(NONEXIST == "SPECIALVALUE" ? NONEXISTVal : std::nullopt);
  } else if (at.Case == 1 || at.Case == 2) {
    if (BLANK == "TRAP") ERRORHANDLER(1400, VarName, at.Case == 1 ? "1" : "2", BLANK.view());
    assign_default(BLANK == "SPECIALVALUE" ? BLANKVal : std::nullopt);
  } else {
    convert(LineIn.substr(static_cast<std::size_t>(at.STARTVALUE - 1), static_cast<std::size_t>(at.LENVALUE)),
            as_typed(LineIn, at.STARTVALUE, at.LENVALUE));
  }
}

// The refusal of a value that a number field cannot hold: the form field,
// the value as typed, why, and what to write in its place.
[[noreturn]] void refuse_number(std::string_view VarName, std::string_view TYPED, std::string_view why,
                                std::string_view routine) {
  std::vector<std::string> lines = wrapped("form field " + bold(fort::strip(VarName)) + " holds " + typed_bold(TYPED) +
                                           ", " + std::string(why) + " Stop in routine " + std::string(routine) +
                                           ".</p>");
  fail(lines);
}

}  // namespace

void WWWSETREADCONTROLS(std::optional<std::string_view> PREPEND_, std::optional<std::string_view> BLANK_,
                        std::optional<std::string_view> NONEXIST_, std::optional<bool> TERMINATOR,
                        std::optional<std::string_view> CALLER) {
  if (CALLER) CALLINGROUTINE = fort::adjustl(*CALLER);
  if (PREPEND_) {
    const std::string_view prefix = fort::strip(*PREPEND_);
    if (prefix.size() > 5) {
      fail({"the character argument PREPEND (" + bold(prefix) + "), is longer",
            "than the maximum allowed which is " + i_field("(I2)", 5) + ". Stop in routine",
            "wwwSetReadControls.</p>"});
    }
    PREPEND = prefix;
  }
  std::string shown;
  if (BLANK_) {
    const std::string action = checked_action(*BLANK_, shown);
    if (action.empty())
      fail({"the character argument BLANK (" + bold(shown) + "), is invalid.", "Stop in routine wwwSetReadControls.</p>"});
    BLANK = action;
  }
  if (NONEXIST_) {
    const std::string action = checked_action(*NONEXIST_, shown);
    if (action.empty())
      fail({"the character argument NONEXIST (" + bold(shown) + "), is invalid.",
            "Stop in routine wwwSetReadControls.</p>"});
    NONEXIST = action;
  }
  if (TERMINATOR) TRAPAMPERSAND = *TERMINATOR;
}

Location LOCATEVALUE(std::string_view LineIn, std::string_view NAME) {
  Location at;
  const std::string key = std::string(fort::trim(PREPEND)) + std::string(fort::strip(NAME)) + "=";
  const int64 found = fort::index(LineIn, key);
  if (found == 0) return at;
  const int64 start = found + static_cast<int64>(key.size());
  const int64 length = static_cast<int64>(LineIn.size());
  if (start > length) {
    at.Case = 1;
    return at;
  }
  int64 end = length;  // the last character of the value
  const int64 amp = fort::index(fort::substr(LineIn, start), "&");
  if (amp > 0) {
    end = start + amp - 2;
  } else if (TRAPAMPERSAND) {
    fail({"an ampersand (&) is expected as a terminator to the", "value in LineIn, but it has not been found. The relevant",
          "section of LineIn is printed below. Stop in routine", "locateValue.</p>",
          quoted_bold(fort::trim(fort::substr(LineIn, found)))});
  }
  const std::string_view value = fort::substr(LineIn, start, end);
  const int64 len = fort::len_trim(value);
  if (len == 0) {
    at.Case = 2;
    return at;
  }
  at.Case = 3;
  at.STARTVALUE = start;
  at.LENVALUE = len;
  while (LineIn[static_cast<std::size_t>(at.STARTVALUE - 1)] == ' ') {
    ++at.STARTVALUE;
    --at.LENVALUE;
  }
  return at;
}

std::string TYPEDVALUE(std::string_view LineIn, std::string_view NAME) {
  const std::string key = "&" + std::string(fort::strip(NAME)) + "=";
  const std::size_t found = LineIn.find(key);
  if (found == std::string_view::npos) return {};
  const std::size_t from = found + key.size();
  const std::size_t end = std::min(LineIn.find('&', from), LineIn.size());
  const std::string_view value = LineIn.substr(from, end - from);
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = value.find_last_not_of(' ');
  return as_typed(LineIn, static_cast<int64>(from + first + 1), static_cast<int64>(last - first + 1));
}

void WWWREADVALUE_CHAR(std::string_view LineIn, std::string_view NAME, std::span<char> VALUE,
                       std::optional<std::string_view> BLANKVal, std::optional<std::string_view> NONEXISTVal) {
  read_value<std::string_view>(
      LineIn, NAME, BLANKVal, NONEXISTVal, [&](std::string_view v, const std::string&) { READVAR_CHAR(v, NAME, VALUE); },
      [&](std::optional<std::string_view> special) { ASSIGNDEFAULT_CHAR(VALUE, special); });
}

void WWWREADVALUE_REAL(std::string_view LineIn, std::string_view NAME, real& VALUE, std::optional<real> BLANKVal,
                       std::optional<real> NONEXISTVal) {
  read_value<real>(
      LineIn, NAME, BLANKVal, NONEXISTVal, [&](std::string_view v, const std::string& typed) { READVAR_REAL(v, NAME, VALUE, typed); },
      [&](std::optional<real> special) { ASSIGNDEFAULT_REAL(VALUE, special); });
}

void WWWREADVALUE_INTEGER(std::string_view LineIn, std::string_view NAME, int64& VALUE,
                          std::optional<int64> BLANKVal, std::optional<int64> NONEXISTVal) {
  read_value<int64>(
      LineIn, NAME, BLANKVal, NONEXISTVal, [&](std::string_view v, const std::string& typed) { READVAR_INTEGER(v, NAME, VALUE, typed); },
      [&](std::optional<int64> special) { ASSIGNDEFAULT_INTEGER(VALUE, special); });
}

void WWWREADVALUE_LOGICAL(std::string_view LineIn, std::string_view NAME, bool& VALUE, std::optional<bool> BLANKVal,
                          std::optional<bool> NONEXISTVal) {
  read_value<bool>(
      LineIn, NAME, BLANKVal, NONEXISTVal, [&](std::string_view v, const std::string&) { READVAR_LOGICAL(v, NAME, VALUE); },
      [&](std::optional<bool> special) { ASSIGNDEFAULT_LOGICAL(VALUE, special); });
}

namespace {

// What both number readers check before they read: the length of the value,
// and that it is a number of the field's kind (a whole number where `whole`)
// that the program holds; a value that fails is refused with why, told from
// the value as typed where that tells more (its commas), and what to write.
void check_number_text(std::string_view VALUE, std::string_view VarName, std::string_view TYPED,
                       std::string_view routine, bool whole) {
  const int64 len = static_cast<int64>(VALUE.size());
  if (len > kMaxNumberLength) {
    refuse_number(VarName, TYPED,
                  i_field("(I0)", len) + " characters long; a number may have at most " +
                      i_field("(I0)", kMaxNumberLength) + ". Write it with fewer digits.",
                  routine);
  }
  const std::string why = STRING_ROUTINES::NUMBERFAULT(VALUE, whole, "field");
  if (why.empty()) return;
  const std::string typed_why = TYPED == VALUE ? why : STRING_ROUTINES::NUMBERFAULT(TYPED, whole, "field");
  refuse_number(VarName, TYPED, STRING_ROUTINES::HTMLESCAPE(typed_why.empty() ? why : typed_why), routine);
}

}  // namespace

void READVAR_REAL(std::string_view VALUE, std::string_view VarName, real& VarValue, std::string_view TYPED) {
  if (TYPED.empty()) TYPED = VALUE;
  check_number_text(VALUE, VarName, TYPED, "readVar_real", false);
  real x = 0;
  STRING_ROUTINES::READASWRITTEN(VALUE, x);
  VarValue = x;
}

void READVAR_INTEGER(std::string_view VALUE, std::string_view VarName, int64& VarValue, std::string_view TYPED) {
  if (TYPED.empty()) TYPED = VALUE;
  check_number_text(VALUE, VarName, TYPED, "readVar_integer", true);
  int64 n = 0;
  STRING_ROUTINES::READWHOLE(VALUE, n);
  VarValue = n;
}

void READVAR_LOGICAL(std::string_view VALUE, std::string_view VarName, bool& VarValue) {
  std::string copy(VALUE);
  MAKEUPPERCASE(copy);
  const std::string_view word = fort::trim(copy);
  if (word == "T" || word == "TRUE" || word == ".TRUE.") {
    VarValue = true;
  } else if (word == "F" || word == "FALSE" || word == ".FALSE.") {
    VarValue = false;
  } else {
    fail({"the substring " + quoted_bold(copy) + " should contain a logical value",
          "for variable " + quoted_bold(VarName) + " but it is not recognised as one of",
          "the possibilities (T, F, TRUE, FALSE, .TRUE., or .FALSE.).",
          "Please check your input. Stop in routine readValue_logical.</p>"});
  }
}

void READVAR_CHAR(std::string_view VALUE, std::string_view VarName, std::span<char> VarValue) {
  if (VALUE.size() > VarValue.size()) {
    fail({"the character string (total length " + i_field("(I4)", static_cast<int64>(VarValue.size())) +
              " characters),",
          "for variable " + quoted_bold(VarName) + " is too short to contain the value",
          "input by the user, which is printed below. Give a value of at",
          "most " + i_field("(I0)", static_cast<int64>(VarValue.size())) +
              " characters. Stop in routine readValue_char.</p>",
          quoted_bold(VALUE)});
  }
  fort::fassign(VarValue.data(), VarValue.size(), VALUE);
}

void ASSIGNDEFAULT_REAL(real& VarValue, std::optional<real> SPECIALVal) { VarValue = SPECIALVal.value_or(0); }
void ASSIGNDEFAULT_INTEGER(int64& VarValue, std::optional<int64> SPECIALVal) { VarValue = SPECIALVal.value_or(0); }
void ASSIGNDEFAULT_LOGICAL(bool& VarValue, std::optional<bool> SPECIALVal) { VarValue = SPECIALVal.value_or(false); }

void ASSIGNDEFAULT_CHAR(std::span<char> VarValue, std::optional<std::string_view> SPECIALVal) {
  const std::string_view text = SPECIALVal ? fort::trim(*SPECIALVal) : std::string_view();
  if (text.size() > VarValue.size()) {
    fail({"the length of character string SPECIALVal (" + i_field("(I4)", static_cast<int64>(text.size())) + ")",
          "exceeds that of VarValue (" + i_field("(I4)", static_cast<int64>(VarValue.size())) + ") to which it should be",
          "assigned. SPECIALVal is printed below. Stop in routine", "assignDefault_char.</p>", quoted_bold(text)});
  }
  fort::fassign(VarValue.data(), VarValue.size(), text);
}

void ERRORHANDLER(int64 iErr, std::string_view VarName, std::string_view TEXT1, std::string_view TEXT2) {
  switch (iErr) {
    case 1000:
      fail({"LineIn, which should contain the data being searched for,",
            "has no content. Stop in generic routine wwwReadValue.</p>"});
    case 1100:
      fail({"the string containing the name of the variable to be",
            "searched for is blank. Stop generic routine wwwReadValue.</p>"});
    case 1200:
      fail({"the value of " + bold(TEXT1) + " is set to \"SPECIALVALUE\" but ",
            "the optional argument " + bold(TEXT2) + " (which contains the value",
            "to be assigned to variable " + quoted_bold(fort::strip(VarName)) + " for this case) is not",
            "present in the call of wwwReadValue. Stop in generic", "routine wwwReadValue.</p>"});
    case 1300:
      fail({"variable " + quoted_bold(fort::strip(VarName)) + " has not been found in the LineIn. Case",
            "is equal to " + bold(TEXT1) + ", and the value of NONEXIST is " + quoted_bold(fort::trim(TEXT2)) + ".",
            "Stop in generic routine wwwReadValue.</p>"});
    case 1400:
      fail({"variable " + quoted_bold(fort::strip(VarName)) + " is either blank or empty. The value",
            "of Case is " + bold(TEXT1) + ", and the value of BLANK is " + quoted_bold(fort::trim(TEXT2)) + ".",
            "Stop in generic routine wwwReadValue.</p>"});
    default:
      fail({"the value of the error code (" + i_field("(I4)", iErr) + ") generated by a",
            "generic wwwReadValue routine is not recognised. Stop", "in routine ErrorHandler</p>"});
  }
}

void MAKEUPPERCASE(std::span<char> STRING) {
  const std::size_t n = static_cast<std::size_t>(fort::len_trim(std::string_view(STRING.data(), STRING.size())));
  for (std::size_t i = 0; i < n; ++i) {
    if (STRING[i] >= 'a' && STRING[i] <= 'z') STRING[i] = static_cast<char>(STRING[i] - 'a' + 'A');
  }
}

void WRITECALLINGROUTINE() {
  if (fort::len_trim(CALLINGROUTINE.view()) == 0) return;
  fort::write(UNITS::nUnit_Err, "(/,A)",
              "  <p>(Called from " + STRING_ROUTINES::HTMLESCAPE(fort::trim(CALLINGROUTINE)) +
                  " as generic subroutine wwwReadValue.)</p> ");
}

}  // namespace WWWREADDATA_ROUTINES
