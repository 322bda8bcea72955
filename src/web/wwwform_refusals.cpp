/*
 * Builds the HTML error paragraphs that refuse a web form value, writes them to the error unit and
 * stops the run. TYPEDTEXT and TYPEDVALUE recover a value as the user typed it, from the decoded
 * form line and FormAsTyped. Fields are named with their form labels and advice from the tables of
 * run, compound and whole-number fields. WRAPPED breaks the message into lines of at most 64 shown
 * characters for WRITEPARAGRAPH. Every REFUSE entry, and CHECKRANGE on a value out of range, ends
 * in WWWSTOPPROGRAM, so none of them returns to its caller.
 */
#include "web/wwwform_refusals.h"

#include <algorithm>
#include <array>

#include "common/general_routines.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "web/wwwgetlinein_routines.h"

namespace WWWFORM_REFUSALS {

namespace {

// The opening of the first record that WRITEPARAGRAPH writes; the closing </p> comes from
// refuse_lines.
constexpr std::string_view kErrorPrefix = "<p><font color=\"red\"><b>Error</b></font>: ";
// The mark that REFUSE puts before its text, which goes out through WRITEWRAPPED rather than as a
// paragraph from WRAPPED.
constexpr std::string_view kErrorMark = "<font color=\"red\"><b>Error</b></font> -";

std::string quoted_bold(std::string_view text) { return "\"" + BOLD(text) + "\""; }

// A value as typed, shown in bold: control bytes made visible, markup escaped.
std::string typed_bold(std::string_view text) { return quoted_bold(STRING_ROUTINES::PRINTABLE(text)); }

// The </p> is joined to the last word without a blank. Wrapping therefore keeps it with that word
// and counts none of its characters as shown.
[[noreturn]] void refuse_lines(const std::string& text) {
  WRITEPARAGRAPH(WRAPPED(text + "</p>"));
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The fields that a run cannot do without, with what each takes; the label
// of the example form in parentheses.
struct Takes {
  // An empty label means the field is named by its key alone; takes is the advice sentence that
  // follows the refusal.
  std::string_view key, label, takes;
};
// These are looked up by exact key, in named and in WHOLETAKES.
constexpr std::array<Takes, 5> kRunFields = {{
    {"iCaseInorg", "inorganic ions in the hydrophobic phase",
     "Give 1 (none), 2 (H+ only) or 3 (all); 1 where the form describes no organic compound."},
    {"nCompounds", "organic compounds", "Give the number of organic compounds that the form describes, 0 to 20."},
    {"wwwInputMode", "input", "Give interactive, batch or parametric."},
    {"wwwOutputMode", "output", "Give normal, column or graph."},
    {"parametric_page", "", "Give the address of the calculation page, which the graph pages link back to."},
}};
// The fields of an organic compound (stem, then "_01" and so on) that are
// told by name.
constexpr std::array<Takes, 4> kCompoundFields = {{
    {"CmpndShortName", "short name", "Give the compound's short name, of at most 6 characters."},
    {"MolarMass", "molar mass", "Give the compound's molar mass in g/mol, as 92.09."},
    {"MolarVol", "molar volume of the liquid", "Give the molar volume of the liquid in cm3/mol, as 73.01."},
    {"PhasePresence", "phase", "Give aqueous, hydrophobic or both."},
}};

// What the whole-number fields of the problem and the series take, for the
// refusal of a value that is no whole number.
constexpr std::array<Takes, 21> kWholeFields = {{
    {"water_dissoc", "", "Give -1, 0 or 1."},
    {"eql_ice", "", "Give 1 to tick it, or 0."},
    {"no_eql_h2og", "", "Give 1 to tick it, or 0."},
    {"interactive_type", "", "Give 1 (simple), 2 (complex) or 3 (aqueous)."},
    {"parametric_type", "", "Give 1 (temperature), 2 (relative humidity, or total water), 3 (one ion in place of "
                            "another) or 4 (altitude)."},
    {"parametric_pnts", "", "Give the number of points, 2 to 100 (3 to 100 for graphs)."},
    {"parametric_var1", "", "Give an ion code: 1 (H+), 2 (NH4+) or 3 (Na+), or -2 (SO4--) to -6 (OH-)."},
    {"parametric_var2", "", "Give an ion code: 1 (H+), 2 (NH4+) or 3 (Na+), or -2 (SO4--) to -6 (OH-)."},
    {"h2og", "", "Give the water option, -1 or 1 to 4."},
    {"hno3g", "", "Give 0, 3 or 4."},
    {"hclg", "", "Give 0, 3 or 4."},
    {"nh3g", "", "Give 0, 3 or 4."},
    {"h2so4g", "", "Give 0, 3 or 4."},
    {"hbrg", "", "Give 0, 3 or 4."},
    {"GasOption", "", "Give 0, 3 or 4."},
    {"SolidOption", "", "Give 0, 3 or 4."},
    {"MixedSolidOption", "", "Give 0, 3 or 4."},
    {"Dissociation_Calc", "", "Give 0, 3 or 4."},
    {"PhasePresence_Calc", "", "Give 0, 3 or 4 (2 as well where the compound's phase is both)."},
    {"SolidAmine", "", "Give 0 or 4."},
    {"UNIFACchoice", "", "Give 1 (standard), 2 (Peng) or 3 (Dortmund), or leave the field empty."},
}};

// The compound number of a key "stem_NN" (NN from 01), 0 for another key.
int64 compound_of(std::string_view key, std::string_view& stem) {
  // The number follows the last underscore, so a stem may hold underscores itself, and at most
  // three digits are read. Example: "MolarMass_01" gives 1 with stem "MolarMass", while "key_" or
  // "key_1a" gives 0 and leaves stem untouched. A suffix of zeros also gives 0, but stem is then
  // set.
  const std::size_t at = key.rfind('_');
  if (at == std::string_view::npos || at + 1 >= key.size()) return 0;
  const std::string_view digits = key.substr(at + 1);
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  stem = key.substr(0, at);
  int64 n = 0;
  for (const char c : digits) n = 10 * n + (c - '0');
  return n;
}

// The field named as the form shows it, and the advice for a value where the
// field is one told by name (else `advice` is left empty).
std::string named(std::string_view key, std::string& advice) {
  // Run fields are tried first and return at once. Otherwise a compound key adds its number and,
  // where the stem is in kCompoundFields, the label and advice. Example: "MolarVol_03" gives form
  // field MolarVol_03 (of organic compound 3: molar volume of the liquid).
  std::string name = "form field " + BOLD(key);
  for (const Takes& t : kRunFields) {
    if (key != t.key) continue;
    if (!t.label.empty()) name += " (" + STRING_ROUTINES::HTMLESCAPE(t.label) + ")";
    advice = t.takes;
    return name;
  }
  std::string_view stem;
  const int64 n = compound_of(key, stem);
  if (n > 0) {
    name += " (of organic compound " + std::to_string(n);
    for (const Takes& t : kCompoundFields) {
      if (stem != t.key) continue;
      name += ": " + std::string(t.label);
      advice = t.takes;
    }
    name += ")";
  }
  return name;
}

}  // namespace

std::string TYPEDTEXT(std::string_view LineIn, int64 START, int64 LEN) {
  // The blanks around the value in LineIn: a comma typed there became one.
  std::size_t from = static_cast<std::size_t>(START - 1), end = from + static_cast<std::size_t>(LEN);
  while (from > 0 && LineIn[from - 1] == ' ') --from;
  while (end < LineIn.size() && LineIn[end] == ' ') ++end;
  // START is 1-based and LEN the length of the value in LineIn. The span has been widened over the
  // blanks on both sides, because a comma typed there became a blank in the decoded line.
  const std::string_view typed = WWWGETLINEIN_RELATED::FormAsTyped;
  std::string text(LineIn.substr(from, end - from));
  // FormAsTyped replaces the span only when it reaches the span's end and agrees with it character
  // by character, where a comma in it may stand for a blank in LineIn. Otherwise the decoded text
  // is kept. Example: LineIn "a b" with FormAsTyped "a,b" gives "a,b".
  if (typed.size() >= end) {
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      const char t = typed[from + i], l = text[i];
      same = t == l || (t == ',' && l == ' ');
    }
    if (same) text = typed.substr(from, end - from);
  }
  // A span of blanks only gives an empty string; otherwise the outer blanks are trimmed before
  // DECODELEFTESCAPES is applied.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  return WWWGETLINEIN_ROUTINES::DECODELEFTESCAPES(text);
}

std::string TYPEDVALUE(std::string_view LineIn, std::string_view NAME) {
  // The key is searched for as "&NAME=", and the first occurrence is taken. A key that is not
  // found gives an empty string.
  const std::string key = "&" + std::string(fort::strip(NAME)) + "=";
  const std::size_t found = LineIn.find(key);
  if (found == std::string_view::npos) return {};
  const std::size_t from = found + key.size();
  // The value runs up to the next & or to the end of the line.
  const std::size_t end = std::min(LineIn.find('&', from), LineIn.size());
  // from + 1 turns the 0-based offset into the 1-based START that TYPEDTEXT takes.
  return TYPEDTEXT(LineIn, static_cast<int64>(from + 1), static_cast<int64>(end - from));
}

std::string SHOWN(std::string_view TYPED, std::string_view otherwise) {
  // An empty typed value shows `otherwise` as given; any other value goes through SHOWNINPUT.
  return TYPED.empty() ? std::string(otherwise) : GENERAL_ROUTINES::SHOWNINPUT(TYPED);
}

std::string BOLD(std::string_view text) {
  // The text is HTML-escaped inside the span, so callers pass raw text.
  return "<span style=\"font-weight:bold;\">" + STRING_ROUTINES::HTMLESCAPE(text) + "</span>";
}

std::vector<std::string> WRAPPED(std::string_view text) {
  std::vector<std::string> lines;
  std::string line, word;
  // Words are split at blanks outside markup, and lines are filled up to 64 shown characters,
  // counting neither tags nor blanks inside them. A word longer than 64 gets a line of its own and
  // is never broken, and runs of blanks collapse because an empty word is never placed.
  std::size_t shown = 0, word_shown = 0;  // the characters of line and word outside the markup
  bool markup = false;
  auto put = [&] {
    if (word.empty()) return;
    // A line is closed before a word only when it already holds something, so the first word of
    // every line fits. Example: with 60 shown characters, a 4-character word would make 65, so it
    // starts a new line.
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
    // The < is tested before the blank test and the > after the character is stored, so both
    // brackets stay in the word and a blank inside a tag does not split it.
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

void WRITEPARAGRAPH(const std::vector<std::string>& lines) {
  // A blank record comes first. Each record then starts with one blank, the first also carries a
  // second blank and the Error prefix, and the last ends with a blank.
  fort::write(UNITS::nUnit_Err, "()");
  std::size_t k = 0;
  for (const std::string& line : lines) {
    std::string record = " ";
    if (k == 0) record += " " + std::string(kErrorPrefix);
    record += line;
    if (++k == lines.size()) record += " ";
    fort::write(UNITS::nUnit_Err, "(A)", record);
  }
}

std::string WHOLETAKES(std::string_view KEY) {
  // A compound suffix is dropped first, so "SolidAmine_02" is looked up as "SolidAmine";
  // SolidAmine also matches any key that starts with it.
  std::string_view key = fort::strip(KEY), stem;
  if (compound_of(key, stem) > 0) key = stem;
  // Whole-number fields are tried before run fields and then the solid keys; a key found in none
  // of them gives empty advice.
  for (const Takes& t : kWholeFields)
    if (key == t.key || (t.key == "SolidAmine" && key.starts_with(t.key))) return std::string(t.takes);
  for (const Takes& t : kRunFields)
    if (key == t.key) return std::string(t.takes);
  if (std::find(SOLIDKEYS.begin(), SOLIDKEYS.end(), key) != SOLIDKEYS.end())
    return "Give 0 where the solid may form, or 3 or 4 where it is switched off.";
  return {};
}

void REFUSEVALUE(std::string_view KEY, std::string_view TYPED, std::string_view WHY) {
  // The typed value is made printable and escaped for display, and WHY continues the sentence
  // after the comma.
  refuse_lines("form field " + BOLD(fort::strip(KEY)) + " holds " + typed_bold(TYPED) + ", " + std::string(WHY));
}

void REFUSEMISSING(std::string_view LineIn, std::string_view KEY, std::string_view TAKES) {
  const std::string_view key = fort::strip(KEY);
  std::string advice;
  const std::string name = named(key, advice);
  // TAKES, when given, replaces the advice that named found in the tables.
  if (!TAKES.empty()) advice = TAKES;
  std::string_view stem;
  const int64 n = compound_of(key, stem);
  // A key of compound 2 or above is refused as a form that describes fewer compounds than
  // nCompounds says, quoting the typed nCompounds when there is one. Compound 1 and every other
  // key get the plain message with the advice.
  if (n > 1) {
    const std::string count = TYPEDVALUE(LineIn, "nCompounds");
    refuse_lines(name + " is not in the form: the form describes fewer organic compounds than form field " +
                 BOLD("nCompounds") + (count.empty() ? std::string() : " (" + typed_bold(count) + ")") +
                 " says. Give in form field " + BOLD("nCompounds") +
                 " the number of organic compounds that the form describes, or the fields of compound " +
                 std::to_string(n) + ".");
  }
  refuse_lines(name + " is not in the form, and the run needs it. " + (advice.empty() ? "Give it a value." : advice));
}

void REFUSEEMPTY(std::string_view KEY, std::string_view TAKES) {
  std::string advice;
  const std::string name = named(fort::strip(KEY), advice);
  // TAKES, when not empty, replaces the advice that named found.
  if (!TAKES.empty()) advice = TAKES;
  refuse_lines(name + " is empty, and the run needs its value. " + (advice.empty() ? "Give it a value." : advice));
}

void REFUSELONG(std::string_view KEY, std::string_view TYPED, int64 LENGTH) {
  constexpr std::size_t kShown = 60;
  std::string advice;
  const std::string name = named(fort::strip(KEY), advice);
  // The display is cut to 60 characters plus an ellipsis, but the reported count is that of the
  // whole TYPED. Advice from the tables, when there is any, replaces the at-most sentence.
  const std::string start = TYPED.size() > kShown ? std::string(TYPED.substr(0, kShown)) + "..." : std::string(TYPED);
  refuse_lines(name + " holds " + fort::format("(I0)", static_cast<int64>(TYPED.size())) + " characters (" +
               typed_bold(start) + "), more than the " + fort::format("(I0)", LENGTH) +
               " it may hold. " +
               (advice.empty() ? "Give a value of at most " + fort::format("(I0)", LENGTH) + " characters." : advice));
}

void CHECKRANGE(std::string_view KEY, std::string_view TYPED, int64 VALUE, int64 LOW, int64 HIGH,
                std::string_view WHAT) {
  // A value from LOW to HIGH, both included, passes. Otherwise an empty TYPED is refused as an
  // empty field and any other as a wrong value, with WHAT ending the sentence in both cases.
  // Example: LOW 1, HIGH 3, VALUE 4 and TYPED "4" give holds "4", which is none of the values it
  // takes.
  if (VALUE >= LOW && VALUE <= HIGH) return;
  if (TYPED.empty()) {
    std::string advice;
    refuse_lines(named(fort::strip(KEY), advice) + " is empty, and the run needs its value. Give " +
                 std::string(WHAT) + ".");
  }
  REFUSEVALUE(KEY, TYPED, "which is none of the values it takes. Give " + std::string(WHAT) + ".");
}

// Unlike the other refusals, this writes one wrapped text after the Error mark and, when given,
// `after` as the format of a further record, then stops.
void REFUSE(const std::string& TEXT, std::string_view after) {
  fort::write(UNITS::nUnit_Err, "()");
  GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, std::string(kErrorMark) + " " + TEXT);
  if (!after.empty()) fort::write(UNITS::nUnit_Err, after);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace WWWFORM_REFUSALS
