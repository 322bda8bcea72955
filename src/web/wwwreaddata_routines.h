// Typed values of the web form, read by key from the decoded form data.
//
// LineIn is the form data as WWWGETLINEIN left it: "&", the fields "key=value"
// joined by "&", a closing "&". One field is read at a time into a variable of
// the reader's type (wwwReadValue: text, real, integer, logical). What happens
// when the field is missing or its value is blank is not chosen per read but by
// the read controls, which WWWSETREADCONTROLS sets and which stay in force until
// they are set again:
//   "TRAP"            an error paragraph and the end of the run;
//   "SPECIALVALUE"    the special value the caller passes with the read
//                     (BLANKVal for a blank value, NONEXISTVal for a missing key);
//   "BLANKZEROFALSE"  0, false or blanks.
// A field is found as PREPEND (initially "&"), the key and "=": keys are
// case-sensitive and the first occurrence wins; the value runs to the next "&"
// and is read without its leading and trailing blanks.
//
// A value of the form that a reader cannot take, and a field that the controls
// trap as missing or blank, is refused through WWWFORM_REFUSALS: the form
// field, the value as typed and what to write. A fault of the readers' use
// (a blank name, an unknown action) writes its HTML error paragraph with a
// line naming the routine that last set the controls. Either ends the run
// through the common stop.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"
#include "web/wwwform_refusals.h"

namespace WWWREADDATA_RELATED {

// The read controls: key prefix (blank: none), the actions for a blank value
// and for a missing key (always stored in upper case), whether a value must be
// followed by "&", and the routine that last set them. Kept for the whole run;
// reset_state() restores the initial values.
inline fort::FChar<5> PREPEND = "&";
inline fort::FChar<15> BLANK = "TRAP";
inline fort::FChar<15> NONEXIST = "TRAP";
inline bool TRAPAMPERSAND = true;
inline fort::FChar<31> CALLINGROUTINE;

// Longest value text that the integer and real readers accept.
inline constexpr int64 kMaxNumberLength = 50;

void reset_state();

}  // namespace WWWREADDATA_RELATED

namespace WWWREADDATA_ROUTINES {

// Where a field stands in LineIn (LOCATEVALUE).
struct Location {
  int64 Case = 0;        // 0 missing; 1 key at the very end; 2 blank value; 3 found
  int64 STARTVALUE = 0;  // Case 3: first non-blank character of the value
  int64 LENVALUE = 0;    // Case 3: length without leading and trailing blanks; Case 2: 0
};

// Sets the controls of the following reads; each argument passed replaces its
// control, in the order caller name, prefix, blank action, missing action,
// terminator, so that an error in the same call already names the new caller.
// Errors: a prefix of more than 5 characters; an action other than TRAP,
// SPECIALVALUE or BLANKZEROFALSE (in any case, leading blanks ignored).
void WWWSETREADCONTROLS(std::optional<std::string_view> PREPEND = std::nullopt,
                        std::optional<std::string_view> BLANK = std::nullopt,
                        std::optional<std::string_view> NONEXIST = std::nullopt,
                        std::optional<bool> TERMINATOR = std::nullopt,
                        std::optional<std::string_view> CALLER = std::nullopt);

// The value of the key NAME in LineIn, as text (the span's size is the
// variable's length), binary128, 64-bit integer or truth value.
// Errors: LineIn or NAME blank; SPECIALVALUE in force without the special
// value passed (checked before the search); a missing or blank field under
// TRAP; no "&" after the value while the terminator is required; a text longer
// than the variable; a number of more than 50 characters or one that cannot be
// read (see READVAR_REAL); a truth value other than T, F, TRUE, FALSE,
// .TRUE., .FALSE. in any case.
void WWWREADVALUE_CHAR(std::string_view LineIn, std::string_view NAME, std::span<char> VALUE,
                       std::optional<std::string_view> BLANKVal = std::nullopt,
                       std::optional<std::string_view> NONEXISTVal = std::nullopt);
void WWWREADVALUE_REAL(std::string_view LineIn, std::string_view NAME, real& VALUE,
                       std::optional<real> BLANKVal = std::nullopt, std::optional<real> NONEXISTVal = std::nullopt);
void WWWREADVALUE_INTEGER(std::string_view LineIn, std::string_view NAME, int64& VALUE,
                          std::optional<int64> BLANKVal = std::nullopt,
                          std::optional<int64> NONEXISTVal = std::nullopt);
void WWWREADVALUE_LOGICAL(std::string_view LineIn, std::string_view NAME, bool& VALUE,
                          std::optional<bool> BLANKVal = std::nullopt, std::optional<bool> NONEXISTVal = std::nullopt);

template <std::size_t N>
void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, fort::FChar<N>& VALUE,
                  std::optional<std::string_view> BLANKVal = std::nullopt,
                  std::optional<std::string_view> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_CHAR(LineIn, NAME, std::span<char>(VALUE.data(), N), BLANKVal, NONEXISTVal);
}
inline void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, real& VALUE,
                         std::optional<real> BLANKVal = std::nullopt, std::optional<real> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_REAL(LineIn, NAME, VALUE, BLANKVal, NONEXISTVal);
}
inline void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, int64& VALUE,
                         std::optional<int64> BLANKVal = std::nullopt, std::optional<int64> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_INTEGER(LineIn, NAME, VALUE, BLANKVal, NONEXISTVal);
}
inline void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, bool& VALUE,
                         std::optional<bool> BLANKVal = std::nullopt, std::optional<bool> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_LOGICAL(LineIn, NAME, VALUE, BLANKVal, NONEXISTVal);
}

// Finds the field NAME in LineIn under the current prefix and terminator rule.
// Error: no "&" after the key while the terminator is required.
Location LOCATEVALUE(std::string_view LineIn, std::string_view NAME);

// The value of a field as the user typed it, for a message: one function
// for every reader of the form (web/wwwform_refusals.h).
using WWWFORM_REFUSALS::TYPEDVALUE;

// Conversions of a located value text (exactly its characters) into VarValue.
// A number takes the forms a problem line takes (STRING_ROUTINES::NUMBERSYNTAX;
// an integer: a sign and digits), and is read as the line reads it: 1e-5000
// is not zero. A value that is no such number (a comma or a blank inside it
// or a comma before or after it, text, a real that is not finite, an integer
// beyond the 64-bit integers, a decimal where a whole number is read) is
// refused with the form field, the value as typed (TYPED; VALUE when empty)
// and what to write in its place. A text longer than its variable is refused
// with the length it may have.
void READVAR_REAL(std::string_view VALUE, std::string_view VarName, real& VarValue, std::string_view TYPED = {});
void READVAR_INTEGER(std::string_view VALUE, std::string_view VarName, int64& VarValue, std::string_view TYPED = {});
void READVAR_LOGICAL(std::string_view VALUE, std::string_view VarName, bool& VarValue);
void READVAR_CHAR(std::string_view VALUE, std::string_view VarName, std::span<char> VarValue);

// The value of a missing or blank field: SPECIALVal when passed, else 0,
// false or blanks. Error: a special text longer than the variable.
void ASSIGNDEFAULT_REAL(real& VarValue, std::optional<real> SPECIALVal = std::nullopt);
void ASSIGNDEFAULT_INTEGER(int64& VarValue, std::optional<int64> SPECIALVal = std::nullopt);
void ASSIGNDEFAULT_LOGICAL(bool& VarValue, std::optional<bool> SPECIALVal = std::nullopt);
void ASSIGNDEFAULT_CHAR(std::span<char> VarValue, std::optional<std::string_view> SPECIALVal = std::nullopt);

// Writes the message of a reader's error code (1000 blank LineIn, 1100 blank
// name, 1200 special value not passed, 1300 missing field, 1400 blank field;
// TEXT1 and TEXT2 as each needs) and ends the run: the faults of the
// readers' use with the caller line, the missing and the blank field as
// refusals of the form.
[[noreturn]] void ERRORHANDLER(int64 iErr, std::string_view VarName = {}, std::string_view TEXT1 = {},
                               std::string_view TEXT2 = {});

// Raises the letters a to z of the text (up to its last non-blank).
void MAKEUPPERCASE(std::span<char> STRING);
inline void MAKEUPPERCASE(std::string& STRING) { MAKEUPPERCASE(std::span<char>(STRING.data(), STRING.size())); }

// The line naming the routine that last set the controls (nothing when none has).
void WRITECALLINGROUTINE();

}  // namespace WWWREADDATA_ROUTINES
