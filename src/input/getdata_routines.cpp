#include "input/getdata_routines.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "thermo/reference2.h"
#include "common/wwwuse.h"
#include "web/www_routines_data.h"
#include "web/wwwform_refusals.h"
#include "web/wwwreaddata_routines.h"

namespace GETDATA_RELATED {

namespace {
// Descriptions of positions 1 to 21; positions 22 onwards are the solid pairs.
constexpr std::array<std::string_view, NINTEGERREALTESTS> kDescriptions = {
    "temperature",       "pressure",          "volume",            "water option",      "water dissoc.",
    "water value",       "moles H",           "moles NH4",         "moles Na",          "moles SO4",
    "moles NO3",         "moles Cl",          "moles Br",          "moles OH",          "moles NH3",
    "trace gas options", "trace gas options", "trace gas options", "trace gas options", "trace gas options",
    "no. of solids"};
constexpr std::string_view kPairDescription = "solid ref. number or option";

bool is_real_field(int64 position) { return position <= 3 || (position >= 6 && position <= 15); }
}  // namespace

// A line with organic compounds may announce more than 30 pairs, whose values
// then stand beyond the table: they are pair values like those of the table.
std::string_view DESCRIPTION(int64 position) {
  if (position >= 1 && position <= NINTEGERREALTESTS) return kDescriptions[static_cast<std::size_t>(position - 1)];
  return kPairDescription;
}

std::string_view TYPENUMBER(int64 position) {
  if (position >= 1 && is_real_field(position)) return "real   ";
  return "integer";
}

void CLEARENTEREDVALUES() {
  EnteredSource = EnteredFrom::Record;
  EnteredDecimalComma.clear();
  EnteredLineValues.fill(EnteredValue{});
  EnteredSolidOptions.fill(EnteredValue{});
  EnteredOrganicAmounts.fill(EnteredValue{});
  for (auto& group : EnteredOrganicOptions) group.fill(EnteredValue{});
  for (auto& salt : EnteredAmineSaltOptions) salt.fill(EnteredValue{});
}

const EnteredValue& ENTEREDFIELD(int64 position) {
  return EnteredLineValues[static_cast<std::size_t>(position - 1)];
}

const EnteredValue& ENTEREDAMOUNT(int64 iType, int64 iSpecies) {
  static const EnteredValue none;
  // The species of positions 7 to 15 of a problem line.
  static constexpr std::array<std::pair<int64, int64>, 9> kAmounts = {
      {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 2}}};
  for (std::size_t k = 0; k < kAmounts.size(); ++k)
    if (kAmounts[k] == std::pair<int64, int64>{iType, iSpecies}) return EnteredLineValues[k + 6];
  // Organic compound k is the neutral species k + 2 of one of the liquid phases.
  if ((iType == 3 || iType == 8) && iSpecies >= 3 && iSpecies - 2 <= static_cast<int64>(EnteredOrganicAmounts.size()))
    return EnteredOrganicAmounts[static_cast<std::size_t>(iSpecies - 3)];
  return none;
}

const EnteredValue& ENTEREDWATER() { return ENTEREDFIELD(6); }

std::string DECIMALCOMMANOTE() {
  const std::string& word = EnteredDecimalComma;
  if (word.empty()) return {};
  const std::size_t comma = word.find(',');
  std::string point = word;
  point[comma] = '.';
  auto shown = [](std::string_view text) { return GENERAL_ROUTINES::SHOWNINPUT(text); };
  return " The line writes " + shown(word) + ": a comma parts two values, so it reads as the numbers " +
         shown(word.substr(0, comma)) + " and " + shown(word.substr(comma + 1)) +
         ", and every value after it stands one field further on. Write each decimal point as a point (" +
         shown(point) + ").";
}

void REFUSEPROBLEM(std::string_view text, std::string_view routine) {
  const std::string note = DECIMALCOMMANOTE();
  GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, (note.empty() ? "" : note.substr(1) + " ") + std::string(text) +
                                                       " Stop in routine " + std::string(routine) + ".");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

const EnteredValue& ENTEREDSOLIDOPTION(int64 iSolid) {
  static const EnteredValue none;
  if (iSolid < 1 || iSolid > nSolidsInModel) return none;
  return EnteredSolidOptions[static_cast<std::size_t>(iSolid - 1)];
}

void reset_state() {
  CLEARENTEREDVALUES();
  nMaxNumbers = 0;
  InteractiveType = 0;
  ParametricStart = 0;
  ParametricStop = 0;
  ParametricVar1 = 0;
  ParametricVar2 = 0;
  EQLWITHICE = false;
  NOEQLH2OG = false;
  PrevPageLocation = "";
}

}  // namespace GETDATA_RELATED

namespace GETDATA_ROUTINES {

using GETDATA_RELATED::DESCRIPTION;
using GETDATA_RELATED::nMaxNumbers;
using GETDATA_RELATED::NINTEGERREALTESTS;
using GETDATA_RELATED::TYPENUMBER;

namespace {

// NumberString holds at most this many characters of a value.
constexpr std::size_t kNumberStringLength = 500;
// A number written with more characters than this is refused.
constexpr int64 kMaxNumberLength = 50;

[[noreturn]] void stop() { GENERAL_ROUTINES::WWWSTOPPROGRAM(); }

// Values are parted by blanks, tabs or commas: a line copied from a
// spreadsheet reads as the web form reads it.
bool is_delimiter(char c) { return c == ' ' || c == '\t' || c == ','; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Every exponent letter E or e made D, so that a real reads the same whichever
// letter the line used.
std::string DPASSIGN(std::string_view text) {
  std::string r(text);
  const std::size_t n = static_cast<std::size_t>(fort::len_trim(r));
  for (std::size_t k = 0; k < n; ++k)
    if (r[k] == 'E' || r[k] == 'e') r[k] = 'D';
  return r;
}

// A piece of the line as the messages show it, without trailing blanks.
std::string shown(std::string_view text) { return GENERAL_ROUTINES::SHOWNINPUT(fort::trim(text)); }

// The parts of a problem line: where each value starts and ends.
struct LineValues {
  std::string_view line;
  std::array<int64, GETDATA_RELATED::nNumbersCapacity + 1> start{};
  std::array<int64, GETDATA_RELATED::nNumbersCapacity + 1> end{};
  int64 count = 0;

  // The text of value k, as NumberString holds it.
  std::string text(int64 k) const {
    const int64 s = start[static_cast<std::size_t>(k)], e = end[static_cast<std::size_t>(k)];
    std::string_view v = fort::substr(line, s, e);
    if (v.size() > kNumberStringLength) v = v.substr(0, kNumberStringLength);
    return std::string(v);
  }
  int64 first_column(int64 k) const { return start[static_cast<std::size_t>(k)]; }
  int64 last_column(int64 k) const { return end[static_cast<std::size_t>(k)]; }
};

// The letters after a position number in a message: 1st, 2nd, 3rd, 4th, 11th, 21st.
std::string_view ordinal_suffix(int64 n) {
  if (n % 100 >= 11 && n % 100 <= 13) return "th";
  switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

// The kind of a value with its article: "an integer", "a real".
std::string with_article(std::string_view kind) {
  const std::string_view k = fort::trim(kind);
  const bool vowel = !k.empty() && std::string_view("aeiouAEIOU").find(k.front()) != std::string_view::npos;
  return std::string(vowel ? "an " : "a ") + std::string(k);
}

// A word of the line, between blanks, made of two numbers joined by one
// comma ("298,15", "2,0E-8") that read as one number once the comma is a
// point: a decimal comma, which parts the two numbers on a problem line. A
// line whose values the commas alone part ("1,0,0.8") holds none, nor does
// one whose comma parts two numbers that no point joins ("298.15,1.0").
// Empty when the line has no such word.
std::string decimal_comma(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    const std::string_view word = line.substr(at, end - at);
    const std::size_t comma = word.find(',');
    if (comma != std::string_view::npos && word.find(',', comma + 1) == std::string_view::npos && comma > 0 &&
        comma + 1 < word.size() && is_digit(word[comma - 1]) && is_digit(word[comma + 1]) &&
        STRING_ROUTINES::NUMBERSYNTAX(word.substr(0, comma)) && STRING_ROUTINES::NUMBERSYNTAX(word.substr(comma + 1))) {
      std::string point(word);
      point[comma] = '.';
      if (STRING_ROUTINES::NUMBERSYNTAX(point)) return std::string(word);
    }
    at = end;
  }
  return {};
}

// Ends a refusal of the line with its advice.
[[noreturn]] void refuse_line(std::string_view advice) { GETDATA_RELATED::REFUSEPROBLEM(advice, "ReadFromLine"); }

// What an integer field of the leading positions takes, for the advice.
std::string_view integer_values(int64 position) {
  if (position == 4) return "-1, 1, 2, 3 or 4";
  if (position == 5) return "-1, 0 or 1";
  if (position == 21) return "0 to 30";
  return "0, 3 or 4";
}

// The advice for a value that an integer field cannot take: a whole number
// beyond the 64-bit integers is told so (unless the message has `told` it)
// with their range, any other value that it must be written as a whole
// number. `takes` is what the field takes.
std::string integer_advice(std::string_view text, std::string_view takes, bool told = false) {
  const std::string field = "the field takes a whole number (" + std::string(takes) + ")";
  if (STRING_ROUTINES::INTEGERSYNTAX(fort::strip(text)))
    return std::string(told ? "" : "The value is a whole number too large for an integer. ") +
           std::string(STRING_ROUTINES::kIntegerRange) + ", and " + field + ".";
  return "T" + field.substr(1) + ", written without a decimal point or an exponent.";
}

// The advice for value k of the line, which is no number, where a blank
// parts the exponent of one number: the exponent begins value k ("2.0 E-8"),
// or value k ends in its letter with the sign on one side of the blank
// ("2.0E -8", "2.0E- 8"); joined across the blanks, the two values read as
// one number. "1.0E 1" is left alone: it may as well be 1.0E and a field of
// 1. Empty where no such number stands.
std::string blank_inside(int64 k, const LineValues& v) {
  const auto exponent_letter = [](char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; };
  const auto sign = [](char c) { return c == '+' || c == '-'; };
  for (const int64 a : {k - 1, k}) {
    if (a < 1 || a + 1 > v.count) continue;
    const std::string_view gap = fort::substr(v.line, v.last_column(a) + 1, v.first_column(a + 1) - 1);
    if (gap.empty() || gap.find_first_not_of(" \t") != std::string_view::npos) continue;
    const std::string first = v.text(a), second = v.text(a + 1);
    const std::string_view head = fort::strip(first), tail = fort::strip(second);
    if (head.empty() || tail.empty()) continue;
    const bool exponent =
        a < k ? exponent_letter(tail.front())
              : (exponent_letter(head.back()) && sign(tail.front())) ||
                    (head.size() > 1 && sign(head.back()) && exponent_letter(head[head.size() - 2]));
    const std::string joined = std::string(head) + std::string(tail);
    if (!exponent || !STRING_ROUTINES::NUMBERSYNTAX(joined)) continue;
    return "The line holds \"" + shown(fort::substr(v.line, v.first_column(a), v.last_column(a + 1))) +
           "\", one number with a blank inside it: a blank parts the values of a line, so it reads as two, \"" +
           shown(first) + "\" and \"" + shown(second) + "\", and every value after it stands one field further on. " +
           "Write the number without blanks (" + joined + ").";
  }
  return {};
}

// The advice for value k of the line, which is no number: a number that a
// blank parts, text where a number should stand (a comment at the end of the
// line among it), or a number written wrongly.
std::string not_a_number(int64 k, const LineValues& v) {
  if (std::string parted = blank_inside(k, v); !parted.empty()) return parted;
  const std::string text_k = v.text(k);
  const std::string_view value = fort::strip(text_k);
  const bool text =
      !value.empty() && !is_digit(value[0]) && std::string_view("+-.").find(value[0]) == std::string_view::npos;
  if (!text) return std::string(STRING_ROUTINES::kNumberAdvice);
  // Text up to the end of the line, no number after it: a comment.
  bool numbers_after = false;
  for (int64 j = k + 1; j <= v.count; ++j) {
    const std::string after = v.text(j);
    if (STRING_ROUTINES::NUMBERSYNTAX(fort::strip(after))) numbers_after = true;
  }
  const std::string shown_text =
      numbers_after ? shown(value) : shown(fort::strip(fort::substr(v.line, v.first_column(k))));
  const std::string holds = "The line holds text, \"" + shown_text + "\", where a number should stand: a problem "
                            "line takes numbers only, parted by blanks or commas";
  if (numbers_after) return holds + ". Write the value as a number.";
  return holds + fort::format("(', and no comment. Remove the text from character position ',I0,' on.')",
                              v.first_column(k));
}

// Message for a line with too many values (the scan stops at the first one
// beyond the limit) or too few.
[[noreturn]] void wrong_count(int64 found, std::string_view line, int64 nOrg) {
  const bool many = found > NINTEGERREALTESTS;
  fort::write(UNITS::nUnit_Err, "(/,1X,'Error - problem ',I0,': specification of a problem requires')",
              CONTROLANDDIAGNOSTICS::iProblem);
  const std::string pairs = "then two values (solid number and option) for each of the solid pairs that field 21 "
                            "announces, at most 30";
  GENERAL_ROUTINES::WRITEWRAPPED(
      UNITS::nUnit_Err,
      fort::format("('between ',I0,' and ',I0,' integer and real values, depending on the numbers of solids whose "
                   "options are specified explicitly. The program has found ',I0,A,' values: ',A,'.',A,' The input "
                   "line is printed below. Stop in routine ReadFromLine.')",
                   NINTEGERREALTESTS, nMaxNumbers, found, many ? " or more" : "",
                   many ? "a line holds its 21 fields, " + pairs +
                              (nOrg > 0 ? fort::format("(', then 7 values for each of the ',I0,' organic compounds')",
                                                       nOrg)
                                        : std::string())
                        : fort::format("('every line begins with the ',I0,' fields from the temperature to the "
                                       "number of solid pairs')",
                                       NINTEGERREALTESTS),
                   GETDATA_RELATED::DECIMALCOMMANOTE()));
  fort::write(UNITS::nUnit_Err, "(/,1X,'\"',A,'\"')", shown(line));
  stop();
}

// Message for a line that ends before the values of its organic compounds
// are complete: the first missing is that of `what` for `compound`. The
// values of the compounds begin at field `first`, after the solid pairs:
// seven groups of one value per compound.
[[noreturn]] void organic_values_missing(int64 first, int64 compound, std::string_view what, int64 nOrg,
                                         const LineValues& v) {
  const int64 expected = 7 * nOrg;
  const int64 given = v.count - first + 1;
  const auto counted = [](int64 n, std::string_view one, std::string_view more) {
    return fort::format("(I0,1X,A)", n, n == 1 ? one : more);
  };
  fort::write(UNITS::nUnit_Err, "()");
  GENERAL_ROUTINES::WRITEWRAPPED(
      UNITS::nUnit_Err,
      fort::format("('Error - problem ',I0,': the line ends before the values of its organic compounds are "
                   "complete. The run has ',A,', and after field 21 and its solid pairs a line gives 7 values for "
                   "each: ',I0,' values, fields ',I0,' to ',I0,', the amounts of the compounds, then one group each "
                   "of their gas, solid, mixed-solid, dissociation, liquid/liquid and salt options. The line gives ',"
                   "A,' and ends where it should give ',A,' of compound ',I0,': ',A,' missing. Give the ',I0,' values "
                   "after the solid pairs. The end of the line is printed below. Stop in routine ReadFromLine.')",
                   CONTROLANDDIAGNOSTICS::iProblem, counted(nOrg, "organic compound", "organic compounds"), expected,
                   first, first + expected - 1,
                   given == 0 ? std::string("none of them") : fort::format("(I0,' of them')", given), what, compound,
                   counted(expected - given, "value is", "values are"), expected));
  // Its last five values (a line holds at least 21).
  fort::write(UNITS::nUnit_Err, "(1X,'\"',A,'\"')", shown(fort::substr(v.line, v.first_column(v.count - 4))));
  stop();
}

// Message for a value written with more characters than a number may have:
// the problem, the field and the value (its first 500 characters).
[[noreturn]] void too_long(int64 k, std::string_view text, const LineValues& v) {
  fort::write(UNITS::nUnit_Err, "(/,1X,'Error - problem ',I0,': a value of the line is too long.')",
              CONTROLANDDIAGNOSTICS::iProblem);
  const std::string field = fort::format("('field ',I0)", k) +
                            (k <= NINTEGERREALTESTS ? " (" + std::string(DESCRIPTION(k)) + ")" : std::string());
  GENERAL_ROUTINES::WRITEWRAPPED(
      UNITS::nUnit_Err,
      fort::format("('The value of ',A,', between character positions ',I0,' and ',I0,', has ',I0,' characters; "
                   "a number may have at most ',I0,'. Write it with fewer digits. Stop in routine ReadFromLine.')",
                   field, v.first_column(k), v.last_column(k), v.last_column(k) - v.first_column(k) + 1,
                   kMaxNumberLength));
  fort::write(UNITS::nUnit_Err, "(1X,'\"',A,'\"')", shown(text));
  stop();
}

// Message for a value of the leading positions or of a pair that cannot be
// read: a whole number too large for an integer, or, for a pair, a value
// that is not a whole number.
[[noreturn]] void unreadable(int64 INUM, std::string_view text, const LineValues& v) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - it was not possible to read the ',I5,A,' number for',/,1X,'problem ',I5,'. The "
              "string \"',A,'\" was found',/,1X,'between character positions ',I5,' and ',I5,'. This should',/,1X,"
              "'correspond to ',A,' value for: \"',A,'\".')",
              INUM, ordinal_suffix(INUM), CONTROLANDDIAGNOSTICS::iProblem, shown(text), v.first_column(INUM),
              v.last_column(INUM), with_article(TYPENUMBER(INUM)), DESCRIPTION(INUM));
  // The values of a pair alternate: the solid's number, then its option.
  const bool solid = INUM > NINTEGERREALTESTS && (INUM - NINTEGERREALTESTS) % 2 == 1;
  const std::string takes = INUM <= NINTEGERREALTESTS ? std::string(integer_values(INUM))
                            : solid ? fort::format("('a solid, 1 to ',I0)", GETDATA_RELATED::nSolidsInModel)
                                    : std::string("an option, 0, 3 or 4");
  refuse_line(TYPENUMBER(INUM) == "real   " ? std::string(STRING_ROUTINES::kNumberAdvice) : integer_advice(text, takes));
}

// Message for an organic value that cannot be read, or an option that is not an integer.
[[noreturn]] void unreadable_organic(int64 INUM, std::string_view text, const LineValues& v,
                                     std::string_view ExpectedType, std::string_view ItemDescription, int64 compound) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - it was not possible to read the ',I5,A,' number for',/,1X,'problem ',I5,'. The "
              "string \"',A,'\" was found',/,1X,'between character positions ',I5,' and ',I5,'. This should',/,1X,"
              "'correspond to ',A,' value for ',A,/,1X,'of user-added species number ',I5,'.')",
              INUM, ordinal_suffix(INUM), CONTROLANDDIAGNOSTICS::iProblem, shown(text), v.first_column(INUM),
              v.last_column(INUM), with_article(ExpectedType), fort::trim(ItemDescription), compound);
  refuse_line(ExpectedType == "integer" ? integer_advice(text, "an option, such as 0, 3 or 4")
                                        : std::string(STRING_ROUTINES::kNumberAdvice));
}

// A solid of a pair, from a line or a record, must be one of the model's.
// `where` names the place of the number (", field 22" of a line, the entry
// of the record) and `shown` the number as it was given; `count` is what
// gives the number of pairs, to be lowered where the pair is left out.
void check_solid_identifier(int64 ISOLID, int64 pair, std::string_view shown, std::string_view where,
                            std::string_view count, std::string_view routine) {
  if (ISOLID >= 1 && ISOLID <= GETDATA_RELATED::nSolidsInModel) return;
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - problem ',I0,': the solid number of pair ',I0,' (',A,A,') is',/,1X,'not that of a "
              "solid of the model, which are numbered 1 to ',I0,'.')",
              CONTROLANDDIAGNOSTICS::iProblem, pair, shown, where, GETDATA_RELATED::nSolidsInModel);
  GENERAL_ROUTINES::WRITEWRAPPED(
      UNITS::nUnit_Err,
      fort::format("('Give the number of a solid from 1 to ',I0,' (the table of solids), or leave the pair out and "
                   "lower ',A,' by one. Stop in routine ',A,'.')",
                   GETDATA_RELATED::nSolidsInModel, count, routine));
  stop();
}

// Message for a number of solid pairs (field 21) outside 0 to 30, shown as
// entered. A line holds at most 30 pairs beside its other values, with
// organic compounds or without, so no larger count can be met.
[[noreturn]] void pair_count_outside(std::string_view text) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - problem ',I0,': the number of solid pairs (field 21) is ',A,';',/,1X,'it must lie from 0 "
              "to ',I0,'.')",
              CONTROLANDDIAGNOSTICS::iProblem, shown(text), GETDATA_RELATED::nSolidsInModel);
  refuse_line(fort::format("('Give 0 where no solid is switched off, or the number of the pairs (a solid number and "
                           "its option) that follow field 21, one for each solid at most (',I0,').')",
                           GETDATA_RELATED::nSolidsInModel));
}

bool is_integer(const fort::FChar<7>& type) { return type == "integer"; }

// How a message names position k of a problem line.
std::string field_of(int64 k) { return "field " + std::to_string(k); }

}  // namespace

void GETLINE(fort::FChar<kLineLength>& LINE, int64& ENDOFFILE) {
  ENDOFFILE = 0;
  std::string record;
  for (;;) {
    // A line longer than the record length comes whole, with its own status:
    // it is refused below unless only blanks make it long.
    int status = fort::units::read_record(UNITS::nUnit_Dat, record);
    if (status == fort::units::kErrEor) status = 0;
    if (status == fort::units::kEnd) {
      ENDOFFILE = -1;
      return;
    }
    if (status > 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - could not read the line for problem ',I5,' in the',/,1X,'input file. IOSTAT = ',"
                  "I6,'. Stop in routine GetLine.')",
                  CONTROLANDDIAGNOSTICS::iProblem, status);
      stop();
    }
    // A longer line would lose its last values without notice.
    if (fort::len_trim(record) > kLineLength) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the line for problem ',I5,' in the input file is',/,1X,'longer than ',I4,' "
                  "characters. Stop in routine GetLine.')",
                  CONTROLANDDIAGNOSTICS::iProblem, kLineLength);
      stop();
    }
    LINE = record;
    if (fort::len_trim(LINE) > 0) break;
  }
  if (LINE.sub(1, 3) == "END") ENDOFFILE = -1;
}

void TESTNUMBER(std::string& TEXT, fort::FChar<7>& GETTYPE, int64& STATUS) {
  TEXT = fort::adjustl(TEXT);
  const int64 length = fort::len_trim(TEXT);
  if (length > kMaxNumberLength) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the string which should contain a single number to',/,1X,'be read (either integer or "
                "real) has a trimmed length of ',/,1X,'more than ',I3,' characters. The string is printed below.',/,"
                "1X,'Stop in routine TestNumber.',/,1X,'\"',A,'\"')",
                kMaxNumberLength, shown(TEXT));
    stop();
  }
  const std::string_view value = fort::trim(TEXT);
  if (length == 0) {
    GETTYPE = "invalid";
    STATUS = -1;
    return;
  }
  if (!STRING_ROUTINES::NUMBERSYNTAX(value)) {
    GETTYPE = "invalid";
    STATUS = 1;
    return;
  }
  fort::FChar<6> integer_layout;
  fort::write_internal(integer_layout, "('(I',I3.3,')')", length);
  int64 n = 0;
  int status = fort::read_internal(value, integer_layout.view(), n);
  if (status == 0) {
    GETTYPE = "integer";
    STATUS = 0;
    return;
  }
  // Any other text of the number syntax is a real, its exponent as long as
  // written: a field read of the format engine would refuse an exponent of
  // five digits, and 1e-10000 must be judged as the amount it is.
  GETTYPE = "real";
  STATUS = 0;
}

void READFROMLINE(std::string_view LINE, real& T, real& P, real& V, real& WATER_VAR,
                  const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                  const fort::FRef<real, 1>& ORGAMOUNTS, const fort::FRef<int64, 1>& ORGGASOPTIONS,
                  const fort::FRef<int64, 1>& ORGSOLIDOPTIONS, const fort::FRef<int64, 1>& ORGMIXEDOPTIONS,
                  const fort::FRef<int64, 1>& ORGDISSOCOPTIONS, const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS,
                  const fort::FRef<int64, 1>& ORGSALTOPTIONS, int64 nOrg) {
  const int64 iProblem = CONTROLANDDIAGNOSTICS::iProblem;
  if (nMaxNumbers == 0) nMaxNumbers = 81 + 7 * nOrg;
  GETDATA_RELATED::CLEARENTEREDVALUES();
  GETDATA_RELATED::EnteredSource = GETDATA_RELATED::EnteredFrom::Line;
  GETDATA_RELATED::EnteredDecimalComma = decimal_comma(LINE);

  // Split the line into values.
  LineValues v;
  v.line = LINE;
  const int64 last = fort::len_trim(LINE);
  for (int64 i = 1; i <= last; ++i) {
    const char c = LINE[static_cast<std::size_t>(i - 1)];
    if (is_delimiter(c)) continue;
    if (i == 1 || is_delimiter(LINE[static_cast<std::size_t>(i - 2)])) {
      ++v.count;
      if (v.count > nMaxNumbers || v.count > GETDATA_RELATED::nNumbersCapacity)
        wrong_count(v.count, LINE, nOrg);
      v.start[static_cast<std::size_t>(v.count)] = i;
    }
    if (i == last || is_delimiter(LINE[static_cast<std::size_t>(i)])) v.end[static_cast<std::size_t>(v.count)] = i;
  }
  const int64 NNUMBERS = v.count;
  if (NNUMBERS == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for problem number ',I4,' no numbers were found on',/,1X,'the current line, which is "
                "printed below. Stop in routine',/,1X,'ReadFromLine.',/,1X,'\"',A,'\"')",
                iProblem, shown(LINE));
    stop();
  }
  if (NNUMBERS < NINTEGERREALTESTS) wrong_count(NNUMBERS, fort::substr(LINE, 1, v.last_column(NNUMBERS)), nOrg);

  // Every value must be a number, and the leading positions of the right type,
  // before anything is stored.
  fort::FChar<7> GETTYPE;
  int64 IOS = 0;
  for (int64 k = 1; k <= NNUMBERS; ++k) {
    std::string NumberString = v.text(k);
    if (v.last_column(k) - v.first_column(k) + 1 > kMaxNumberLength) too_long(k, NumberString, v);
    TESTNUMBER(NumberString, GETTYPE, IOS);
    if (GETTYPE == "invalid") {
      if (k <= NINTEGERREALTESTS) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the ',I2,A,' number for problem ',I5,' is invalid.',/,1X,'The string \"',A,'\" "
                    "was found between positions ',/,1X,I4,' and ',I4,'. This should correspond to ',A,' value',/,"
                    "1X,'for \"',A,'\".')",
                    k, ordinal_suffix(k), iProblem, shown(NumberString), v.first_column(k), v.last_column(k),
                    with_article(TYPENUMBER(k)), DESCRIPTION(k));
      } else {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the ',I2,A,' number for problem ',I5,' is invalid.',/,1X,'The string \"',A,'\" "
                    "was found between positions ',/,1X,I4,' and ',I4,'.')",
                    k, ordinal_suffix(k), iProblem, shown(NumberString), v.first_column(k), v.last_column(k));
      }
      refuse_line(not_a_number(k, v));
    }
    if (k <= NINTEGERREALTESTS && TYPENUMBER(k) == "integer" && GETTYPE == "real") {
      // A whole number beyond the integers is no real number written in
      // place of an integer: it is told so, with their range.
      const std::string_view layout =
          STRING_ROUTINES::INTEGERSYNTAX(fort::trim(NumberString))
              ? "(/,1X,'Error - the ',I2,A,' number for problem ',I5,' is a whole',/,1X,'number too large for an "
                "integer: \"',A,'\".',/,1X,'It was found between character positions ',I3,' and ',I3,',',/,1X,"
                "'and should correspond to ',A,' value for \"',A,'\".')"
              : "(/,1X,'Error - the ',I2,A,' number for problem ',I5,' is a ',/,1X,'real number \"',A,'\". It was "
                "found between',/,1X,'character positions ',I3,' and ',I3,', and should',/,1X,'correspond to ',A,"
                "' value for \"',A,'\".')";
      fort::write(UNITS::nUnit_Err, layout, k, ordinal_suffix(k), iProblem, shown(NumberString), v.first_column(k),
                  v.last_column(k), "an integer", DESCRIPTION(k));
      refuse_line(integer_advice(NumberString, integer_values(k), true));
    }
  }

  // The leading positions.
  int64 NSOLIDS = 0;
  for (int64 INUM = 1; INUM <= NINTEGERREALTESTS; ++INUM) {
    std::string text = v.text(INUM);
    GETDATA_RELATED::EnteredLineValues[static_cast<std::size_t>(INUM - 1)] = {text, field_of(INUM)};
    if (TYPENUMBER(INUM) == "real   ") {
      text = DPASSIGN(text);
      real x = 0;
      if (STRING_ROUTINES::READASWRITTEN(text, x) != 0) unreadable(INUM, v.text(INUM), v);  // as typed
      switch (INUM) {
        case 1: T = x; break;
        case 2: P = x; break;
        case 3: V = x; break;
        case 6: WATER_VAR = x; break;
        case 7: MOLES_SPECIES(1, 1) = x; break;
        case 8: MOLES_SPECIES(1, 2) = x; break;
        case 9: MOLES_SPECIES(1, 3) = x; break;
        case 10: MOLES_SPECIES(2, 2) = x; break;
        case 11: MOLES_SPECIES(2, 3) = x; break;
        case 12: MOLES_SPECIES(2, 4) = x; break;
        case 13: MOLES_SPECIES(2, 5) = x; break;
        case 14: MOLES_SPECIES(2, 6) = x; break;
        case 15: MOLES_SPECIES(3, 2) = x; break;
        default: break;
      }
    } else {
      int64 n = 0;
      if (fort::read_list(text, n) != 0) unreadable(INUM, text, v);
      if (INUM == 4) OPTIONS_SPECIES(5, 1) = n;
      else if (INUM == 5) OPTIONS_SPECIES(3, 1) = n;
      else if (INUM >= 16 && INUM <= 20) OPTIONS_SPECIES(5, INUM - 14) = n;
      else NSOLIDS = n;
    }
  }

  // The pairs of solid identifier and option.
  if (NSOLIDS < 0 || NSOLIDS > GETDATA_RELATED::nSolidsInModel) pair_count_outside(v.text(NINTEGERREALTESTS));
  const int64 NUMBERSLEFT = NNUMBERS - NINTEGERREALTESTS;
  const int64 required = 2 * NSOLIDS;
  if ((nOrg == 0 && NUMBERSLEFT != required) || (nOrg > 0 && NUMBERSLEFT < required)) {
    // Counts in words that agree with them: 1 solid, 1 number remains.
    auto counted = [](int64 n, std::string_view one, std::string_view more) {
      return fort::format("(I0,1X,A)", n, n == 1 ? one : more);
    };
    fort::write(UNITS::nUnit_Err, "(/,1X,'Error - problem ',I0,': options for ',A,' are to be specified',/,1X,"
                "'(field 21). However, ',A,' on the current line',/,1X,'after field 21 (',A,' required: a solid "
                "number and its',/,1X,'option for each solid).')",
                iProblem, counted(NSOLIDS, "solid", "solids"), counted(NUMBERSLEFT, "number remains", "numbers remain"),
                counted(required, "integer is", "integers are"));
    refuse_line(nOrg > 0 ? "Give the pairs that field 21 announces before the values of the organic compounds, or "
                           "change field 21."
                         : "Give as many pairs as field 21 announces, or make field 21 the number of pairs given.");
  }
  int64 INUM = NINTEGERREALTESTS;
  for (int64 pair = 1; pair <= NSOLIDS; ++pair) {
    ++INUM;
    std::string text = v.text(INUM);
    TESTNUMBER(text, GETTYPE, IOS);
    int64 ISOLID = 0;
    if (!is_integer(GETTYPE) || fort::read_list(text, ISOLID) != 0) unreadable(INUM, text, v);
    check_solid_identifier(ISOLID, pair, shown(text), ", field " + std::to_string(INUM), "field 21", "ReadFromLine");
    ++INUM;
    text = v.text(INUM);
    int64 option = 0;
    if (fort::read_list(text, option) != 0) unreadable(INUM, text, v);
    OPTIONS_SPECIES(4, ISOLID) = option;
    GETDATA_RELATED::EnteredSolidOptions[static_cast<std::size_t>(ISOLID - 1)] = {text, field_of(INUM)};
  }
  if (nOrg <= 0) return;

  // The organic block: seven groups of one value per compound.
  struct Group {
    std::string_view description;
    const fort::FRef<int64, 1>* options;  // null for the amounts
  };
  const std::array<Group, 7> groups = {{{"an amount", nullptr},
                                        {"a gas partitioning option", &ORGGASOPTIONS},
                                        {"a solid formation option", &ORGSOLIDOPTIONS},
                                        {"a mixed solid formation option", &ORGMIXEDOPTIONS},
                                        {"a dissociation option", &ORGDISSOCOPTIONS},
                                        {"a liquid/liquid partitioning option", &ORGLIQLIQOPTIONS},
                                        {"an organic salt option", &ORGSALTOPTIONS}}};
  std::size_t optionGroup = 0;
  const int64 firstOrganic = INUM + 1;
  for (const Group& g : groups) {
    const std::string_view ExpectedType = g.options ? "integer" : "real";
    for (int64 compound = 1; compound <= nOrg; ++compound) {
      ++INUM;
      if (INUM > NNUMBERS) organic_values_missing(firstOrganic, compound, g.description, nOrg, v);
      std::string text = v.text(INUM);
      if (g.options == nullptr) {
        GETDATA_RELATED::EnteredOrganicAmounts[static_cast<std::size_t>(compound - 1)] = {text, field_of(INUM)};
        text = DPASSIGN(text);
        real x = 0;
        if (STRING_ROUTINES::READASWRITTEN(text, x) != 0)
          unreadable_organic(INUM, v.text(INUM), v, ExpectedType, g.description, compound);  // as typed
        ORGAMOUNTS(compound) = x;
      } else {
        TESTNUMBER(text, GETTYPE, IOS);
        int64 n = 0;
        if (!is_integer(GETTYPE) || fort::read_list(text, n) != 0)
          unreadable_organic(INUM, text, v, ExpectedType, g.description, compound);
        (*g.options)(compound) = n;
        GETDATA_RELATED::EnteredOrganicOptions[optionGroup][static_cast<std::size_t>(compound - 1)] = {
            text, field_of(INUM)};
      }
    }
    if (g.options) ++optionGroup;
  }
}

void READFROMVAR(const GETDATA_RELATED::InputVarRecord& InputVar, real& T, real& P, real& V, real& WATER_VAR,
                 const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                 const fort::FRef<real, 1>& ORGAMOUNTS, const fort::FRef<int64, 1>& ORGGASOPTIONS,
                 const fort::FRef<int64, 1>& ORGSOLIDOPTIONS, const fort::FRef<int64, 1>& ORGMIXEDOPTIONS,
                 const fort::FRef<int64, 1>& ORGDISSOCOPTIONS, const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS,
                 const fort::FRef<int64, 1>& ORGSALTOPTIONS, int64 nOrg) {
  T = InputVar.TemperatureIn;
  P = InputVar.PressureIn;
  V = InputVar.VolumeIn;
  OPTIONS_SPECIES(5, 1) = InputVar.WaterOptionIn;
  OPTIONS_SPECIES(3, 1) = InputVar.WaterDissocIn;
  WATER_VAR = InputVar.WaterValueIn;

  for (int64 i = 1; i <= 3; ++i) MOLES_SPECIES(1, i) = InputVar.INORGMOLES(i);
  for (int64 i = 4; i <= 8; ++i) MOLES_SPECIES(2, i - 2) = InputVar.INORGMOLES(i);
  MOLES_SPECIES(3, 2) = InputVar.INORGMOLES(9);
  for (int64 i = 1; i <= 5; ++i) OPTIONS_SPECIES(5, i + 1) = InputVar.IGASOPTIONS(i);

  const int64 nSolidsInModel = GETDATA_RELATED::nSolidsInModel;
  if (InputVar.NSOLIDOPTIONS > nSolidsInModel) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the number of inorganic solids options that has',/,1X,'been specified (',I4,') is "
                "greater than the number of',/,1X,'inorganic solids in the model (',I3,'). Stop in routine',/,1X,"
                "'ReadFromVar.')",
                InputVar.NSOLIDOPTIONS, nSolidsInModel);
    stop();
  }
  for (int64 i = 1; i <= InputVar.NSOLIDOPTIONS; ++i) {
    const int64 ISOLID = InputVar.ISOLIDOPTIONS(1, i);
    check_solid_identifier(ISOLID, i, fort::format("(I0)", ISOLID), fort::format("(', ISOLIDOPTIONS(1, ',I0,')')", i),
                           "NSOLIDOPTIONS", "ReadFromVar");
    OPTIONS_SPECIES(4, ISOLID) = InputVar.ISOLIDOPTIONS(2, i);
  }

  if (InputVar.nOrgInCall != nOrg) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the number of organic compounds for this problem',/,1X,'specified in the call of the "
                "DOZI subroutine (',I4,') must',/,1X,'be the same as that entered in the \".org\" file in which the',/,"
                "1X,'organic compounds are defined (',I4,'). (Note: if the file',/,1X,'is not present then the number "
                "of organic compounds is',/,1X,'assumed to be zero. Stop in routine ReadFromVar.')",
                InputVar.nOrgInCall, nOrg);
    stop();
  }
  for (int64 i = 1; i <= nOrg; ++i) {
    const GETDATA_RELATED::OrganicRecord& org = InputVar.ORGANIC(i);
    ORGAMOUNTS(i) = org.Amount;
    ORGGASOPTIONS(i) = org.GasOpt;
    ORGSOLIDOPTIONS(i) = org.SolidOpt;
    ORGMIXEDOPTIONS(i) = org.MixedSolidOpt;
    ORGDISSOCOPTIONS(i) = org.DissocOpt;
    ORGLIQLIQOPTIONS(i) = org.LiqLiqOpt;
    ORGSALTOPTIONS(i) = org.SaltOpt;
  }
}

// ------------------------------------------------------------ the web form
namespace {

// The keys of the inorganic part of a problem that hold a real and those that
// hold a whole number (a switch, a kind, a count or an ion code), which is
// read as typed: a value that is no whole number (1.5, 1e1) is refused.
constexpr std::array<std::string_view, 6> NAMES = {"temperature", "pressure",         "volume",
                                                   "water_var",   "parametric_start", "parametric_stop"};
constexpr std::array<std::string_view, 8> WHOLENAMES = {"water_dissoc",     "eql_ice",         "no_eql_h2og",
                                                        "interactive_type", "parametric_type", "parametric_pnts",
                                                        "parametric_var1",  "parametric_var2"};

// The form keys of the species, by type and index.
constexpr std::array<std::string_view, 3> kCationKeys = {"hydrogen", "ammonium", "sodium"};
constexpr std::array<std::string_view, 6> kAnionKeys = {"bisulphate", "sulphate", "nitrate",
                                                        "chloride",   "bromide",  "hydroxide"};
// The fields of the solids' options, whose refusals say what they take.
constexpr const auto& kSolidKeys = WWWFORM_REFUSALS::SOLIDKEYS;
constexpr std::array<std::string_view, 6> kGasKeys = {"h2og", "hno3g", "hclg", "nh3g", "h2so4g", "hbrg"};

// The form field of each position 1 to 20 of a problem line (the number of
// solid pairs has none: the form names each solid's option; nor has OH-,
// whose amount the form does not give).
constexpr std::array<std::string_view, 20> kLineFieldKeys = {
    "temperature", "pressure", "volume",   "h2og",      "water_dissoc", "water_var", "hydrogen",
    "ammonium",    "sodium",   "sulphate", "nitrate",   "chloride",     "bromide",   "",
    "ammonia",     "hno3g",    "hclg",     "nh3g",      "h2so4g",       "hbrg"};

// The key stems of an organic compound and the codes of its aminium salts
// (sulphate, nitrate, chloride), whose sum the organic set-up decodes.
constexpr std::array<std::string_view, 9> ORGANICATTRIBUTES = {
    "organic",           "GasOption",          "SolidOption",         "MixedSolidOption",  "Dissociation_Calc",
    "PhasePresence_Calc", "SolidAmineSO4Option", "SolidAmineNO3Option", "SolidAmineClOption"};
constexpr std::array<int64, 3> ORGANICSALTCODES = {1, 2, 4};

// The suffix of compound n: "_0" and the digit below 10, "_" and the digits from 10 on.
std::string key_suffix(int64 n) {
  std::string suffix = "_" + std::string(fort::strip(fort::format("(I3)", n)));
  if (n < 10) suffix.insert(1, "0");
  return suffix;
}

// A limit of the model as the refusal of a value beyond it prints it.
std::string limit_printed(int64 k, const char* format) {
  return std::string(fort::strip(fort::format(format, MODELDEFINITION::ModelLimits(k))));
}

// What a relative humidity takes: the model's range, as a fraction.
std::string humidity_takes(std::string_view what) {
  return "Give " + std::string(what) + " as a fraction, from " + limit_printed(1, "(F7.4)") + " to " +
         limit_printed(2, "(F7.4)") + " (0.80 for 80 %).";
}

// What the temperature field takes: the model's range, or its one
// temperature.
std::string temperature_takes(std::string_view what) {
  const std::string lo = limit_printed(3, "(F6.2)"), hi = limit_printed(4, "(F6.2)");
  if (lo == hi) return "Give " + std::string(what) + " in kelvin: the model takes " + lo + " K.";
  return "Give " + std::string(what) + " in kelvin, from " + lo + " to " + hi + " K.";
}

// What the water value takes under water option `water` (1: a relative
// humidity; 2 to 4: a total amount of water).
std::string water_takes(int64 water) {
  if (water == 1) return humidity_takes("the relative humidity");
  return "Give the total amount of water in mol, from " + limit_printed(15, "(ES8.1)") + " to " +
         limit_printed(14, "(ES8.1)") + ".";
}

// A field that the run needs, left out of the form or empty, is refused as
// such with what it takes (`takes`): never read as the 0 of an empty field,
// which would be refused as a temperature of 0 K or a series of 0 points
// that the user never typed.
void require_field(std::string_view LineIn, std::string_view key, const std::string& takes) {
  const WWWREADDATA_ROUTINES::Location at = WWWREADDATA_ROUTINES::LOCATEVALUE(LineIn, key);
  if (at.Case == 0) WWWFORM_REFUSALS::REFUSEMISSING(LineIn, key, takes);
  if (at.Case != 3) WWWFORM_REFUSALS::REFUSEEMPTY(key, takes);
}

// The number fields that a run of one problem or of a series cannot do
// without, given the water option and the kind of series the form chose.
// Those that the run does not read may stay empty: the quantity that a
// series works out for each point (the temperature of a series in
// temperature, the water value of one in humidity or water; the pressure of
// an altitude series, whose parcel starts at the series' first pressure),
// the water value at the humidity over ice, the ions of a series that
// exchanges none, and the series' fields in a run of one problem. A series
// of a kind it does not have is refused by the series itself.
void require_problem_fields(std::string_view LineIn, int64 water) {
  const bool series = WWWUSE::wwwInputMode == "parametric";
  if (!series && WWWUSE::wwwInputMode != "interactive") return;
  const int64 kind = series ? WWW_ROUTINES::ParametricType : 0;
  if (series && (kind < 1 || kind > 4)) return;
  if (kind != 1) require_field(LineIn, "temperature", temperature_takes("the temperature"));
  if (kind != 4)
    require_field(LineIn, "pressure",
                  "Give the total pressure in atm, from " + limit_printed(5, "(F6.3)") + " to " +
                      limit_printed(6, "(F6.3)") + ".");
  require_field(LineIn, "volume",
                "Give the volume of air that holds the amounts, in m3, from " + limit_printed(7, "(F7.3)") + " to " +
                    limit_printed(8, "(F7.3)") + ".");
  require_field(LineIn, kGasKeys[0], WWWFORM_REFUSALS::WHOLETAKES(kGasKeys[0]));
  if (kind != 2 && water >= 1 && water <= 4) require_field(LineIn, "water_var", water_takes(water));
  if (!series) return;
  for (const auto& [key, end] : {std::pair{"parametric_start", "first"}, std::pair{"parametric_stop", "last"}}) {
    const std::string first(end);
    std::string takes;
    switch (kind) {
      case 1: takes = temperature_takes("the " + first + " temperature of the series"); break;
      case 2:
        takes = water == 1 ? humidity_takes("the " + first + " relative humidity of the series")
                           : "Give the " + first + " total amount of water of the series in mol, above 0.";
        break;
      case 3:
        takes = "Give the " + first + " share of the first ion that the second replaces, in mol %, from 0 to 100.";
        break;
      default:
        takes = "Give the " + first + " pressure of the air parcel in mbar, from " +
                std::to_string(WWW_ROUTINES::kLowestParcelMbar) + " to " +
                std::to_string(WWW_ROUTINES::kHighestParcelMbar) + ".";
        break;
    }
    require_field(LineIn, key, takes);
  }
  const int64 least = WWW_ROUTINES::FEWESTPOINTS(WWWUSE::wwwOutputMode.trimmed());
  require_field(LineIn, "parametric_pnts",
                "Give a whole number of points from " + std::to_string(least) + " to " +
                    std::to_string(WWW_ROUTINES::kMaxWebProblems) + ".");
  if (kind == 3)
    for (const std::string_view key : {"parametric_var1", "parametric_var2"})
      require_field(LineIn, key, WWWFORM_REFUSALS::WHOLETAKES(key));
}

// An address a page may link back to: relative (no scheme, not starting with
// "//") or an http(s) address.
bool is_return_address(std::string_view text) {
  const std::string lower = fort::lower(text);
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return true;
  if (text.rfind("//", 0) == 0) return false;
  const std::size_t colon = text.find(':');
  return colon == std::string_view::npos || text.find_first_of("/?#") < colon;
}

}  // namespace

void WWWREADPARAMETERS(std::string_view LineIn) {
  WWWREADDATA_ROUTINES::WWWREADVALUE(LineIn, "wwwInputMode", WWWUSE::wwwInputMode);
  WWWREADDATA_ROUTINES::WWWREADVALUE(LineIn, "wwwOutputMode", WWWUSE::wwwOutputMode);
  // The usage type is optional and feeds only the usage record: missing or
  // blank ("wwwUsageType=") it is "unknown", and a longer value is cut to
  // what the setting holds, not refused. The controls in force before are
  // restored for the reads that follow.
  const std::string blank(WWWREADDATA_RELATED::BLANK.trimmed()), missing(WWWREADDATA_RELATED::NONEXIST.trimmed());
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS(std::nullopt, "SPECIALVALUE", "SPECIALVALUE");
  std::string usage(std::max(LineIn.size(), WWWUSE::wwwUsageType.view().size()), ' ');
  WWWREADDATA_ROUTINES::WWWREADVALUE_CHAR(LineIn, "wwwUsageType", std::span<char>(usage.data(), usage.size()),
                                          "unknown", "unknown");
  WWWUSE::wwwUsageType = usage;
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS(std::nullopt, blank, missing);
}

void WWWREADPREVPAGELOCATION(std::string_view LineIn) {
  using GETDATA_RELATED::PrevPageLocation;
  if (fort::trim(WWWUSE::wwwOutputMode) != "graph") {
    PrevPageLocation = "";
    return;
  }
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, "wwwReadPrevPageLocation");
  WWWREADDATA_ROUTINES::WWWREADVALUE(LineIn, "parametric_page", PrevPageLocation);
  // The address becomes the return link of the graph pages.
  if (!is_return_address(fort::trim(PrevPageLocation))) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'<p><font color=\"red\"><b>Error</b></font>: the address of the calculation page',/,1X,'"
                "(parametric_page) must be a relative address or an http(s)',/,1X,'address. It is printed below. "
                "Stop in routine wwwReadPrevPageLocation.</p>',/,1X,'\"',A,'\"')",
                STRING_ROUTINES::HTMLESCAPE(fort::trim(PrevPageLocation)));
    stop();
  }
}

void WWWREADINORGAMOUNTSOPTIONS(std::string_view LineIn, real& T, real& P, real& V, real& WATER_VAR,
                                const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES) {
  using namespace GETDATA_RELATED;
  using WWWREADDATA_ROUTINES::WWWREADVALUE;
  WWWREADPREVPAGELOCATION(LineIn);
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "BLANKZEROFALSE", "BLANKZEROFALSE", true,
                                           "wwwReadInorgAmountsOptions");
  std::array<real, NAMES.size()> value{};
  for (std::size_t i = 0; i < NAMES.size(); ++i) WWWREADVALUE(LineIn, NAMES[i], value[i]);
  std::array<int64, WHOLENAMES.size()> whole{};
  for (std::size_t i = 0; i < WHOLENAMES.size(); ++i) WWWREADVALUE(LineIn, WHOLENAMES[i], whole[i]);
  T = value[0];
  P = value[1];
  V = value[2];
  WATER_VAR = value[3];
  ParametricStart = value[4];
  ParametricStop = value[5];
  OPTIONS_SPECIES(3, 1) = whole[0];
  EQLWITHICE = whole[1] == 1;
  NOEQLH2OG = whole[2] == 1;
  InteractiveType = whole[3];
  WWW_ROUTINES::ParametricType = whole[4];
  WWW_ROUTINES::ParametricPoints = whole[5];
  ParametricVar1 = whole[6];
  ParametricVar2 = whole[7];
  // The kind of a one-problem run goes into the usage record: a kind the
  // record cannot name is refused (a form without one runs as before).
  const std::string kind = WWWFORM_REFUSALS::TYPEDVALUE(LineIn, WHOLENAMES[3]);
  if (WWWUSE::wwwInputMode == "interactive" && !kind.empty())
    WWWFORM_REFUSALS::CHECKRANGE(WHOLENAMES[3], kind, InteractiveType, 1, 3, "1 (simple), 2 (complex) or 3 (aqueous)");

  // The amounts of the primary ions (not HSO4- and OH-), then NH3.
  for (std::size_t i = 0; i < kCationKeys.size(); ++i) {
    const int64 s = static_cast<int64>(i) + 1;
    if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(1, s) == 1) WWWREADVALUE(LineIn, kCationKeys[i], MOLES_SPECIES(1, s));
  }
  for (std::size_t i = 0; i < kAnionKeys.size(); ++i) {
    const int64 s = static_cast<int64>(i) + 1;
    if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(2, s) == 1) WWWREADVALUE(LineIn, kAnionKeys[i], MOLES_SPECIES(2, s));
  }
  WWWREADVALUE(LineIn, "ammonia", MOLES_SPECIES(3, 2));
  // The options of the solids and of the gases: "h2og" is the water option.
  for (std::size_t i = 0; i < kSolidKeys.size(); ++i)
    WWWREADVALUE(LineIn, kSolidKeys[i], OPTIONS_SPECIES(4, static_cast<int64>(i) + 1));
  for (std::size_t i = 0; i < kGasKeys.size(); ++i)
    WWWREADVALUE(LineIn, kGasKeys[i], OPTIONS_SPECIES(5, static_cast<int64>(i) + 1));

  if (OPTIONS_SPECIES(5, 1) == 1 && EQLWITHICE) {
    OPTIONS_SPECIES(5, 1) = -1;
    // An option of ice that the program does not know is kept for the input
    // to refuse, not replaced.
    const int64 ice = OPTIONS_SPECIES(4, 1);
    if (ice == 0 || ice == 3 || ice == 4) OPTIONS_SPECIES(4, 1) = 4;
  }
  if (OPTIONS_SPECIES(5, 1) == 2 && NOEQLH2OG) OPTIONS_SPECIES(5, 1) = 4;
  require_problem_fields(LineIn, OPTIONS_SPECIES(5, 1));
}

std::string_view WWWAMOUNTKEY(int64 iType, int64 iSpecies) {
  if (iType == 1 && iSpecies >= 1 && iSpecies <= static_cast<int64>(kCationKeys.size()) &&
      REFERENCE2::IFLAG_PRIMARY_SPECIES_R(1, iSpecies) == 1)
    return kCationKeys[static_cast<std::size_t>(iSpecies - 1)];
  if (iType == 2 && iSpecies >= 1 && iSpecies <= static_cast<int64>(kAnionKeys.size()) &&
      REFERENCE2::IFLAG_PRIMARY_SPECIES_R(2, iSpecies) == 1)
    return kAnionKeys[static_cast<std::size_t>(iSpecies - 1)];
  return {};
}

void WWWENTEREDVALUES(std::string_view LineIn, int64 nOrg) {
  using namespace GETDATA_RELATED;
  // The text typed in a field, without its blanks; empty when it is missing or blank.
  auto typed = [&](std::string_view key) { return WWWFORM_REFUSALS::TYPEDVALUE(LineIn, key); };
  auto field = [](std::string_view key) { return "form field " + std::string(key); };
  EnteredSource = EnteredFrom::Form;
  for (std::size_t k = 0; k < kLineFieldKeys.size(); ++k)
    EnteredLineValues[k] = kLineFieldKeys[k].empty() ? EnteredValue{}
                                                     : EnteredValue{typed(kLineFieldKeys[k]), field(kLineFieldKeys[k])};
  EnteredLineValues[NINTEGERREALTESTS - 1] = {};
  for (std::size_t i = 0; i < kSolidKeys.size(); ++i)
    EnteredSolidOptions[i] = {typed(kSolidKeys[i]), field(kSolidKeys[i])};
  for (int64 n = 1; n <= std::min<int64>(nOrg, static_cast<int64>(EnteredOrganicAmounts.size())); ++n) {
    const std::string key = std::string(ORGANICATTRIBUTES[0]) + key_suffix(n);
    EnteredOrganicAmounts[static_cast<std::size_t>(n - 1)] = {typed(key), field(key)};
    // The option groups but the salts are stems 1 to 5; the salt option is
    // the sum of stems 6 to 8, one field per salt.
    for (std::size_t g = 0; g + 1 < nOrganicOptionGroups; ++g) {
      const std::string key = std::string(ORGANICATTRIBUTES[g + 1]) + key_suffix(n);
      EnteredOrganicOptions[g][static_cast<std::size_t>(n - 1)] = {typed(key), field(key)};
    }
    EnteredOrganicOptions[kOrgSalt][static_cast<std::size_t>(n - 1)] = {};
    for (std::size_t k = 0; k < EnteredAmineSaltOptions.size(); ++k) {
      const std::string key = std::string(ORGANICATTRIBUTES[k + 6]) + key_suffix(n);
      EnteredAmineSaltOptions[k][static_cast<std::size_t>(n - 1)] = {typed(key), field(key)};
    }
  }
  if (WWWUSE::wwwInputMode != "parametric") return;
  // The positions that the series works out for each point.
  std::vector<int64> computed;
  switch (WWW_ROUTINES::ParametricType) {
    case 1: computed = {1}; break;
    case 2: computed = {6}; break;
    case 3:
      // The ion codes: cations by their index (H+, NH4+, Na+ at positions 7
      // to 9), anions by minus theirs (SO4-- to OH- at positions 10 to 14).
      for (const int64 code : {ParametricVar1, ParametricVar2}) {
        if (code >= 1 && code <= 3) computed.push_back(6 + code);
        if (code <= -2 && code >= -6) computed.push_back(8 - code);
      }
      break;
    case 4: computed = {1, 2, 3, 6}; break;
    default: break;
  }
  const std::string series = "series point " + std::to_string(CONTROLANDDIAGNOSTICS::iProblem) +
                             ", form fields parametric_start to parametric_stop";
  for (const int64 position : computed) EnteredLineValues[static_cast<std::size_t>(position - 1)] = {"", series};
}

void WWWREADORGAMOUNTSOPTIONS(std::string_view LineIn, int64 nOrg, const fort::FRef<real, 1>* ORGAMOUNTS,
                              const fort::FRef<int64, 1>* ORGGASOPTIONS, const fort::FRef<int64, 1>* ORGSOLIDOPTIONS,
                              const fort::FRef<int64, 1>* ORGMIXEDOPTIONS, const fort::FRef<int64, 1>* ORGDISSOCOPTIONS,
                              const fort::FRef<int64, 1>* ORGLIQLIQOPTIONS, const fort::FRef<int64, 1>* ORGSALTOPTIONS) {
  using WWWREADDATA_ROUTINES::WWWREADVALUE;
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "BLANKZEROFALSE", "BLANKZEROFALSE", true, "wwwReadOrgAmountsOptions");
  // The option arrays of stems 2 to 6, in the order of the stems.
  const std::array<const fort::FRef<int64, 1>*, 5> options = {ORGGASOPTIONS, ORGSOLIDOPTIONS, ORGMIXEDOPTIONS,
                                                             ORGDISSOCOPTIONS, ORGLIQLIQOPTIONS};
  for (int64 n = 1; n <= nOrg; ++n) {
    const std::string suffix = key_suffix(n);
    auto key = [&](std::size_t stem) { return std::string(ORGANICATTRIBUTES[stem]) + suffix; };
    if (ORGAMOUNTS) WWWREADVALUE(LineIn, key(0), (*ORGAMOUNTS)(n));
    for (std::size_t k = 0; k < options.size(); ++k)
      if (options[k]) WWWREADVALUE(LineIn, key(k + 1), (*options[k])(n));
    if (ORGSALTOPTIONS) {
      for (std::size_t k = 0; k < ORGANICSALTCODES.size(); ++k) {
        int64 option = 0;
        WWWREADVALUE(LineIn, key(k + 6), option);
        if (option == 4) (*ORGSALTOPTIONS)(n) += ORGANICSALTCODES[k];
      }
    }
  }
}

}  // namespace GETDATA_ROUTINES
