/*
 * Reads named values out of the decoded form line. WWWSETREADCONTROLS sets the shared controls
 * (the key prefix PREPEND, the BLANK and NONEXIST actions, TRAPAMPERSAND and CALLINGROUTINE), and
 * LOCATEVALUE and every WWWREADVALUE member consult them on each later call. Each member runs
 * through read_value: it checks its arguments, LOCATEVALUE classifies the field as missing, empty
 * or present, and then the field is refused through WWWFORM_REFUSALS, given a default by an
 * ASSIGNDEFAULT routine, or converted by a READVAR routine. The number readers also get the value
 * as typed, so that commas the decoder turned into blanks can be refused. A fault in how the
 * reader is used writes a paragraph and the caller line, then ends the run.
 */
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
#include "web/wwwform_refusals.h"
#include "web/wwwgetlinein_routines.h"

namespace WWWREADDATA_RELATED {

// Back to the strictest controls: a missing or empty field is refused, a value must end at an "&",
// and no caller is named.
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

using WWWFORM_REFUSALS::BOLD;

// Wraps the bold text in quotes, as the error paragraphs print substrings.
std::string quoted_bold(std::string_view text) { return "\"" + BOLD(text) + "\""; }

// One error paragraph of a fault of the reader's use, then the caller line
// and the end of the run.
[[noreturn]] void fail(const std::vector<std::string>& lines) {
  // The order is the paragraph, then the caller line, then the stop; the stop does not return, so
  // callers may rely on control never coming back.
  WWWFORM_REFUSALS::WRITEPARAGRAPH(lines);
  WRITECALLINGROUTINE();
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

[[noreturn]] void fail(std::initializer_list<std::string> lines) { fail(std::vector<std::string>(lines)); }

// Formats one integer with a Fortran edit descriptor; for example, "(I2)" with 5 gives " 5".
std::string i_field(const char* format, int64 value) { return fort::format(format, value); }

// An action text as the controls keep it: left-adjusted, cut to 15
// characters, in upper case; empty when it is not one of the three actions.
std::string checked_action(std::string_view text, std::string& shown) {
  // The text is left-adjusted before the cut to 15 characters, so "  trap" becomes "TRAP". `shown`
  // keeps the upper-case form even when the text is refused, so the message shows what was read.
  fort::FChar<15> action = fort::adjustl(text);
  MAKEUPPERCASE(std::span<char>(action.data(), 15));
  shown = std::string(fort::trim(action));
  if (shown == "BLANKZEROFALSE" || shown == "SPECIALVALUE" || shown == "TRAP") return shown;
  return {};
}

// A field that holds only commas (the decoder made them blanks) is no
// empty field: it is refused, not read as the value of an empty one.
void refuse_lone_comma(std::string_view LineIn, std::string_view VarName) {
  // TYPEDVALUE is empty for a truly blank field, so only a field that held commas gets past the
  // next line.
  const std::string typed = WWWFORM_REFUSALS::TYPEDVALUE(LineIn, VarName);
  if (typed.find(',') == std::string::npos) return;
  WWWFORM_REFUSALS::REFUSEVALUE(VarName, typed,
                                "and no value besides: a comma is neither a value nor a decimal point. Write the "
                                "value without the comma, or leave the field empty.");
}

// The steps every member of wwwReadValue shares: the checks, the search and
// the choice between the conversion and the default.
template <class T, class Convert, class Default>
void read_value(std::string_view LineIn, std::string_view VarName, const std::optional<T>& BLANKVal,
                const std::optional<T>& NONEXISTVal, Convert convert, Default assign_default) {
  // Faults in how the reader is used are caught before any search, so they are never reported as
  // faults of the form.
  if (fort::len_trim(LineIn) == 0) ERRORHANDLER(1000);
  if (fort::len_trim(VarName) == 0) ERRORHANDLER(1100);
  if (BLANK == "SPECIALVALUE" && !BLANKVal) ERRORHANDLER(1200, VarName, "BLANK", "BLANKVal");
  if (NONEXIST == "SPECIALVALUE" && !NONEXISTVal) ERRORHANDLER(1200, VarName, "NONEXIST", "NONEXISTVal");
  // Case 0 means the key is absent, 1 means the key ends LineIn, 2 means the value is blank, and 3
  // means there is a value.
  const Location at = LOCATEVALUE(LineIn, VarName);
  if (at.Case == 0) {
    // REFUSEMISSING does not return. Under BLANKZEROFALSE the default gets nullopt, which gives 0,
    // false or blanks.
    if (NONEXIST == "TRAP") WWWFORM_REFUSALS::REFUSEMISSING(LineIn, VarName);
    assign_default(NONEXIST == "SPECIALVALUE" ? NONEXISTVal : std::nullopt);
  } else if (at.Case == 1 || at.Case == 2) {
    // This runs before the BLANK action, so a field of commas is refused even where empty fields
    // are allowed.
    refuse_lone_comma(LineIn, VarName);
    if (BLANK == "TRAP") WWWFORM_REFUSALS::REFUSEEMPTY(VarName);
    assign_default(BLANK == "SPECIALVALUE" ? BLANKVal : std::nullopt);
  } else {
    // STARTVALUE counts from 1, hence the -1. The converter gets both the decoded text and the
    // text as typed at the same place.
    convert(LineIn.substr(static_cast<std::size_t>(at.STARTVALUE - 1), static_cast<std::size_t>(at.LENVALUE)),
            WWWFORM_REFUSALS::TYPEDTEXT(LineIn, at.STARTVALUE, at.LENVALUE));
  }
}

}  // namespace

void WWWSETREADCONTROLS(std::optional<std::string_view> PREPEND_, std::optional<std::string_view> BLANK_,
                        std::optional<std::string_view> NONEXIST_, std::optional<bool> TERMINATOR,
                        std::optional<std::string_view> CALLER) {
  if (CALLER) CALLINGROUTINE = fort::adjustl(*CALLER);
  if (PREPEND_) {
    // Blanks around the prefix are stripped before its length is checked against the
    // five-character limit.
    const std::string_view prefix = fort::strip(*PREPEND_);
    if (prefix.size() > 5) {
      fail({"the character argument PREPEND (" + BOLD(prefix) + "), is longer",
            "than the maximum allowed which is " + i_field("(I2)", 5) + ". Stop in routine",
            "wwwSetReadControls.</p>"});
    }
    PREPEND = prefix;
  }
  // One buffer serves both checks; each call of checked_action overwrites it.
  std::string shown;
  if (BLANK_) {
    const std::string action = checked_action(*BLANK_, shown);
    if (action.empty())
      fail({"the character argument BLANK (" + BOLD(shown) + "), is invalid.", "Stop in routine wwwSetReadControls.</p>"});
    BLANK = action;
  }
  if (NONEXIST_) {
    const std::string action = checked_action(*NONEXIST_, shown);
    if (action.empty())
      fail({"the character argument NONEXIST (" + BOLD(shown) + "), is invalid.",
            "Stop in routine wwwSetReadControls.</p>"});
    NONEXIST = action;
  }
  if (TERMINATOR) TRAPAMPERSAND = *TERMINATOR;
}

Location LOCATEVALUE(std::string_view LineIn, std::string_view NAME) {
  Location at;
  // With PREPEND "&" and NAME "temp", the key is "&temp=". fort::index counts from 1 and gives 0
  // when the key is absent. The first occurrence wins.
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
  // The index is taken within the rest of the line. For example, with start 7 and "298&", amp is
  // 4, the "&" stands at 10 and end is 9, so the value spans 7 to 9.
  const int64 amp = fort::index(fort::substr(LineIn, start), "&");
  if (amp > 0) {
    end = start + amp - 2;
  } else if (TRAPAMPERSAND) {
    fail({"an ampersand (&) is expected as a terminator to the", "value in LineIn, but it has not been found. The relevant",
          "section of LineIn is printed below. Stop in routine", "locateValue.</p>",
          quoted_bold(fort::trim(fort::substr(LineIn, found)))});
  }
  const std::string_view value = fort::substr(LineIn, start, end);
  // Trailing blanks are dropped by the length; leading blanks are skipped below.
  const int64 len = fort::len_trim(value);
  if (len == 0) {
    at.Case = 2;
    return at;
  }
  at.Case = 3;
  at.STARTVALUE = start;
  at.LENVALUE = len;
  // Each skipped blank moves the start forward and shortens the length, so the last character
  // stays fixed; for example, "  12" becomes start+2 with length 2. Since len is positive, the
  // loop meets a non-blank and stops.
  while (LineIn[static_cast<std::size_t>(at.STARTVALUE - 1)] == ' ') {
    ++at.STARTVALUE;
    --at.LENVALUE;
  }
  return at;
}

void WWWREADVALUE_CHAR(std::string_view LineIn, std::string_view NAME, std::span<char> VALUE,
                       std::optional<std::string_view> BLANKVal, std::optional<std::string_view> NONEXISTVal) {
  // Text and logical values ignore the typed form; only the number readers use it.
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
// A comma before or after the number (298.15,) is refused as typed: a field
// of one number takes no comma, as the input files refuse it.
void check_number_text(std::string_view VALUE, std::string_view VarName, std::string_view TYPED, bool whole) {
  // The length is checked first, so an overlong value is refused for its length alone.
  const int64 len = static_cast<int64>(VALUE.size());
  if (len > kMaxNumberLength) {
    WWWFORM_REFUSALS::REFUSEVALUE(VarName, TYPED,
                                  i_field("(I0)", len) + " characters long; a number may have at most " +
                                      i_field("(I0)", kMaxNumberLength) + ". Write it with fewer digits.");
  }
  // An empty result from NUMBERFAULT means the decoded value reads as a number.
  const std::string why = STRING_ROUTINES::NUMBERFAULT(VALUE, whole, "field");
  // The decoded value reads, yet the typed one differs. For example, "298.15," decodes to "298.15
  // " and trims to "298.15"; first is 0 and last is 5, which is short of the end, so it is refused
  // as a comma after the number.
  if (why.empty() && TYPED != VALUE) {
    const std::size_t first = TYPED.find_first_not_of(", "), last = TYPED.find_last_not_of(", ");
    const bool edge = first != std::string_view::npos && (first > 0 || last + 1 < TYPED.size());
    if (edge && TYPED.substr(first, last - first + 1) == VALUE) {
      WWWFORM_REFUSALS::REFUSEVALUE(
          VarName, TYPED,
          std::string(first > 0 ? "with a comma before the number" : "with a comma after the number") +
              ": the field takes one " + (whole ? "whole " : "") + "number and no comma. Write the number alone (" +
              STRING_ROUTINES::HTMLESCAPE(VALUE) + ").");
    }
  }
  if (why.empty()) return;
  // The reason is told from the typed text where that gives one, so "298,15" is refused for its
  // comma rather than for the blank the decoder made.
  const std::string typed_why = TYPED == VALUE ? why : STRING_ROUTINES::NUMBERFAULT(TYPED, whole, "field");
  std::string told = STRING_ROUTINES::HTMLESCAPE(typed_why.empty() ? why : typed_why);
  // What a whole-number field takes, where it is one told by name.
  const std::string takes = whole ? WWWFORM_REFUSALS::WHOLETAKES(VarName) : std::string();
  if (!takes.empty()) told += " " + takes;
  WWWFORM_REFUSALS::REFUSEVALUE(VarName, TYPED, told);
}

}  // namespace

void READVAR_REAL(std::string_view VALUE, std::string_view VarName, real& VarValue, std::string_view TYPED) {
  // Callers outside read_value may pass no typed text; the decoded value then stands for it.
  if (TYPED.empty()) TYPED = VALUE;
  check_number_text(VALUE, VarName, TYPED, false);
  real x = 0;
  STRING_ROUTINES::READASWRITTEN(VALUE, x);
  VarValue = x;
}

void READVAR_INTEGER(std::string_view VALUE, std::string_view VarName, int64& VarValue, std::string_view TYPED) {
  if (TYPED.empty()) TYPED = VALUE;
  check_number_text(VALUE, VarName, TYPED, true);
  int64 n = 0;
  STRING_ROUTINES::READWHOLE(VALUE, n);
  VarValue = n;
}

// The copy is upper-cased, so "true", ".True." and "t" are all accepted.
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
  // The value is refused as too long rather than cut to fit the field.
  if (VALUE.size() > VarValue.size())
    WWWFORM_REFUSALS::REFUSELONG(VarName, VALUE, static_cast<int64>(VarValue.size()));
  fort::fassign(VarValue.data(), VarValue.size(), VALUE);
}

// Under TRAP these are never reached; without a special value, a default gives zero.
void ASSIGNDEFAULT_REAL(real& VarValue, std::optional<real> SPECIALVal) { VarValue = SPECIALVal.value_or(0); }
void ASSIGNDEFAULT_INTEGER(int64& VarValue, std::optional<int64> SPECIALVal) { VarValue = SPECIALVal.value_or(0); }
void ASSIGNDEFAULT_LOGICAL(bool& VarValue, std::optional<bool> SPECIALVal) { VarValue = SPECIALVal.value_or(false); }

void ASSIGNDEFAULT_CHAR(std::span<char> VarValue, std::optional<std::string_view> SPECIALVal) {
  // A missing special value gives empty text, which leaves the field blank.
  const std::string_view text = SPECIALVal ? fort::trim(*SPECIALVal) : std::string_view();
  if (text.size() > VarValue.size()) {
    fail({"the length of character string SPECIALVal (" + i_field("(I4)", static_cast<int64>(text.size())) + ")",
          "exceeds that of VarValue (" + i_field("(I4)", static_cast<int64>(VarValue.size())) + ") to which it should be",
          "assigned. SPECIALVal is printed below. Stop in routine", "assignDefault_char.</p>", quoted_bold(text)});
  }
  fort::fassign(VarValue.data(), VarValue.size(), text);
}

// Every case ends the run, because fail and the refusals do not return, so no case falls into the
// next. Codes 1300 and 1400 pass no LineIn, so no typed value is shown with them.
void ERRORHANDLER(int64 iErr, std::string_view VarName, std::string_view TEXT1, std::string_view TEXT2) {
  switch (iErr) {
    case 1000:
      fail({"LineIn, which should contain the data being searched for,",
            "has no content. Stop in generic routine wwwReadValue.</p>"});
    case 1100:
      fail({"the string containing the name of the variable to be",
            "searched for is blank. Stop generic routine wwwReadValue.</p>"});
    case 1200:
      fail({"the value of " + BOLD(TEXT1) + " is set to \"SPECIALVALUE\" but ",
            "the optional argument " + BOLD(TEXT2) + " (which contains the value",
            "to be assigned to variable " + quoted_bold(fort::strip(VarName)) + " for this case) is not",
            "present in the call of wwwReadValue. Stop in generic", "routine wwwReadValue.</p>"});
    case 1300:
      WWWFORM_REFUSALS::REFUSEMISSING({}, VarName);
    case 1400:
      WWWFORM_REFUSALS::REFUSEEMPTY(VarName);
    default:
      fail({"the value of the error code (" + i_field("(I4)", iErr) + ") generated by a",
            "generic wwwReadValue routine is not recognised. Stop", "in routine ErrorHandler</p>"});
  }
}

// Only ASCII letters up to the last non-blank character are changed; trailing blanks are not
// scanned.
void MAKEUPPERCASE(std::span<char> STRING) {
  const std::size_t n = static_cast<std::size_t>(fort::len_trim(std::string_view(STRING.data(), STRING.size())));
  for (std::size_t i = 0; i < n; ++i) {
    if (STRING[i] >= 'a' && STRING[i] <= 'z') STRING[i] = static_cast<char>(STRING[i] - 'a' + 'A');
  }
}

// Writes nothing when no caller was set, so a stop may end without a caller line.
void WRITECALLINGROUTINE() {
  if (fort::len_trim(CALLINGROUTINE.view()) == 0) return;
  fort::write(UNITS::nUnit_Err, "(/,A)",
              "  <p>(Called from " + STRING_ROUTINES::HTMLESCAPE(fort::trim(CALLINGROUTINE)) +
                  " as generic subroutine wwwReadValue.)</p> ");
}

}  // namespace WWWREADDATA_ROUTINES
