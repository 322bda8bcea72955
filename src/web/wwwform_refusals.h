// The refusals of the web form: where a value of the form is refused, and
// how it is shown.
//
// A refusal names the form field as the form posts it (its key), shows the
// value as the user typed it, says why the program cannot take it and what to
// write in its place; then the run ends through the common stop. The checks
// themselves stay beside the data they judge (the readers of web/ judge the
// text of a value, the series of cgi/ its range and points, the input its
// problem); they all write through this module, and all take the value as
// typed from TYPEDTEXT, so a new refusal of the form belongs here or calls
// here.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/real.h"

namespace WWWFORM_REFUSALS {

// The form fields of the options of the inorganic solids, in the order of
// the solids of the model (each 0: the solid may form; 3 or 4: it may not).
inline constexpr std::array<std::string_view, 30> SOLIDKEYS = {
    "ice",          "h2so4",        "h2so4_h2o",   "h2so4_2h2o",         "h2so4_3h2o",
    "h2so4_4h2o",   "h2so4_65h2o",  "hno3_h2o",    "hno3_3h2o",          "nh42so4",
    "nh43hso42",    "nh4hso4",      "nh4no3",      "2nh4no3_nh42so4",    "3nh4no3_nh42so4",
    "nh4no3_nh4hso4", "nh4cl",      "na2so4",      "na2so4_10h2o",       "na3hso42",
    "nahso4_h2o",   "nahso4",       "nah3so42_h2o", "na2so4_nh42so4_4h2o", "nano3",
    "nano3_na2so4_h2o", "nacl",     "hcl_3h2o",    "hno3_2h2o",          "nacl_2h2o"};

// The value that stands at START (from 1), LEN characters, in LineIn as the
// user typed it, without the blanks around it: from the form as typed
// (WWWGETLINEIN_RELATED::FormAsTyped) where LineIn is that form (each
// character the same, or a comma where LineIn holds the blank it became, so
// a comma typed before or after the value is shown with it: "298.15,"), the
// escapes that the decoder leaves as sent ("%21") turned into the characters
// they stand for. Empty where the text is all blank.
std::string TYPEDTEXT(std::string_view LineIn, int64 START, int64 LEN);

// The value of the field NAME of LineIn as the user typed it (TYPEDTEXT),
// found as "&", NAME and "=" whatever the read controls; empty when the field
// is missing or blank (a field of commas alone gives its commas).
std::string TYPEDVALUE(std::string_view LineIn, std::string_view NAME);

// A value as typed as a message shows it (control bytes visible, markup
// escaped); `otherwise` (the number the program read) where it is empty.
std::string SHOWN(std::string_view TYPED, std::string_view otherwise = {});

// Text shown in bold on the page, its markup characters escaped.
std::string BOLD(std::string_view text);

// The lines of a paragraph of at most 64 characters that a reader sees
// (markup not counted), broken at blanks outside the markup.
std::vector<std::string> WRAPPED(std::string_view text);

// Writes an error paragraph (an empty line, then the lines after the error
// mark) to the error unit, without ending the run.
void WRITEPARAGRAPH(const std::vector<std::string>& lines);

// A value of form field KEY that the program cannot take: "form field KEY
// holds "TYPED", " and WHY (why, and what to write instead).
[[noreturn]] void REFUSEVALUE(std::string_view KEY, std::string_view TYPED, std::string_view WHY);

// What a whole-number field of the form takes, as advice ("Give -1, 0 or
// 1."); empty for a field not told by name.
std::string WHOLETAKES(std::string_view KEY);

// A form field that a run needs but the form leaves out (MISSING) or leaves
// empty (EMPTY): named with what it takes, TAKES where the caller knows it
// better than the field's name tells (the range of the model, the unit that
// the water option or the kind of series gives the field). A field of an
// organic compound beyond those the form describes is told against form
// field nCompounds (its value as typed from LineIn, where LineIn is given).
[[noreturn]] void REFUSEMISSING(std::string_view LineIn, std::string_view KEY, std::string_view TAKES = {});
[[noreturn]] void REFUSEEMPTY(std::string_view KEY, std::string_view TAKES = {});

// A text value longer than the LENGTH characters its field may hold.
[[noreturn]] void REFUSELONG(std::string_view KEY, std::string_view TYPED, int64 LENGTH);

// A whole number of form field KEY (VALUE, typed TYPED: empty where the field
// is missing or blank) that must lie from LOW to HIGH; WHAT, the values it
// takes and what they mean, is the advice of its refusal.
void CHECKRANGE(std::string_view KEY, std::string_view TYPED, int64 VALUE, int64 LOW, int64 HIGH,
                std::string_view WHAT);

// A refusal of the series or of the run told as one paragraph after the error
// mark (the form fields and their values in its text), wrapped to the page;
// `after` (a note, a format) follows it.
[[noreturn]] void REFUSE(const std::string& TEXT, std::string_view after = {});

}  // namespace WWWFORM_REFUSALS
