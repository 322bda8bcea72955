#include "input/input_routines_refusals.h"

#include <array>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "input/getdata_related.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace INPUT_REFUSALS {

namespace {

using fort::FRef;

[[noreturn]] void stop() { GENERAL_ROUTINES::WWWSTOPPROGRAM(); }

// The first text of every refusal: the error prefix, then the number of the
// problem whose line is refused (none before the first problem is counted).
std::string prefix() {
  const int64 n = CONTROLANDDIAGNOSTICS::iProblem;
  const std::string_view p = INPUT_ROUTINES::ErrorPrefix.trimmed();
  if (n <= 0) return std::string(p);
  return fort::format("(A,' problem ',I0,':')", p, n);
}

// ------------------------------------------------------------ a value beside its limits
// A field of a message: F or E, its width and decimals.
struct Field {
  char kind;
  int64 w, d;
};

// "Kw.d", or with e > 0 "Kw.dEe" (e digits of the exponent).
std::string descriptor(char kind, int64 w, int64 d, int64 e = 0) {
  return kind + fort::format("(I0,'.',I0)", w, d) + (e > 0 ? fort::format("('E',I0)", e) : std::string());
}

std::string shown(char kind, int64 w, int64 d, real x, int64 e = 0) {
  return fort::format("(" + descriptor(kind, w, d, e) + ")", x);
}

// Whether a printed number is whole: no asterisks, and an E field that kept
// its exponent letter (an exponent of three digits takes the place of the
// letter in a field of two: 0.100-299).
bool holds(const std::string& printed, char kind) {
  return printed.find('*') == std::string::npos && (kind != 'E' || printed.find('E') != std::string::npos);
}

// The fewest decimals, from those of `field`, with which the field prints x
// so that the text reads back as x: the digits of a limit itself, which the
// model gives as a short decimal (263.14999). A number that no few more
// decimals show (a humidity over ice) keeps the decimals of the field.
int64 exact_decimals(Field field, real x) {
  for (int64 d = field.d; d <= field.d + 6; ++d) {
    real back = 0;
    if (fort::read_list(shown(field.kind, field.w + (d - field.d), d, x), back) == 0 && back == x) return d;
  }
  return field.d;
}

// x in `field` with the decimals that show it exactly, without blanks.
std::string exactly(Field field, real x) {
  const int64 d = exact_decimals(field, x);
  return std::string(fort::strip(shown(field.kind, field.w + (d - field.d), d, x)));
}

// The descriptors of a value and of its limits in a refusal: as many more
// decimals than the message's own as the value and the limit it passes need
// to print apart (179.99998 K beside 179.99999 K, not 180.00 beside 180.00),
// and the value's field as wide as its size needs (no asterisks).
struct Apart {
  std::string value, limit;
};
Apart apart(real x, real limit, Field value, Field bound) {
  int64 k = 0;
  while (k < 30 && shown(value.kind, value.w + k, value.d + k, x) == shown(value.kind, value.w + k, value.d + k, limit))
    ++k;
  // A number beyond the two exponent digits of an E field (1e-4000) gets as
  // many as it needs.
  int64 w = value.w + k, e = 0;
  auto fits = [&] { return holds(shown(value.kind, w, value.d + k, x, e), value.kind); };
  if (value.kind == 'E' && !fits()) {
    e = 4;
    w = w + 2;
  }
  while (w < 60 && !fits()) ++w;
  // Once more decimals are needed, the limit shows as many as the value, and
  // at least as many as show the limit itself: 263.14999, never a rounding
  // of it such as 263.1500.
  const int64 d = k > 0 ? fort::max(fort::max(bound.d + k, value.d + k), exact_decimals(bound, limit)) : bound.d;
  return {descriptor(value.kind, w, value.d + k, e), descriptor(bound.kind, bound.w + (d - bound.d), d)};
}

// The decimals of a descriptor "Kw.d".
int64 decimals_of(const std::string& descriptor) { return std::stoll(descriptor.substr(descriptor.find('.') + 1)); }

// The liquid-phase solutes that offend against the code of SOLUTES_CHECK, in
// the order of its scan (whose last one sets the code): negative (-1),
// non-zero below `lo` (1) or above `hi` (2); the species and its amount.
struct Offender {
  int64 t = 0, i = 0;
  real amount = 0;
};
std::vector<Offender> offending_solutes(const FRef<real, 2>& M, int64 code, real lo, real hi) {
  // The species types of the two liquid phases, in the order of the scan.
  constexpr std::array<int64, 6> kLiquidTypes = {1, 2, 3, 6, 7, 8};
  std::vector<Offender> found;
  for (int64 t : kLiquidTypes) {
    const int64 first = (t == 3 || t == 8) ? 2 : 1;
    for (int64 i = first; i <= SPECIES::MaxOfLiquidType(t); ++i) {
      const real n = M(t, i);
      const bool offends = code == -1 ? n < 0 : code == 1 ? n > 0 && n < lo : n > 0 && n > hi;
      if (offends) found.push_back({t, i, n});
    }
  }
  return found;
}

// A value of the line as a refusal shows it: as the line wrote it (1e-5000
// stays 1e-5000), or in the field `descriptor` for a problem that came
// another way, and in an exponent form where that field cannot hold it
// (1e300 in an F field).
std::string as_entered(const GETDATA_RELATED::EnteredValue& entered, real x, const std::string& descriptor) {
  if (!entered.text.empty()) return GENERAL_ROUTINES::SHOWNINPUT(fort::strip(entered.text));
  std::string shown = fort::format("(" + descriptor + ")", x);
  if (!holds(shown, descriptor.front())) shown = fort::format("(ES16.6E4)", x);
  return std::string(fort::strip(shown));
}

// An integer of the problem as a refusal shows it: as entered (05), or as
// the number it is where the problem came another way.
std::string as_entered(const GETDATA_RELATED::EnteredValue& entered, int64 n) {
  if (!entered.text.empty()) return GENERAL_ROUTINES::SHOWNINPUT(fort::strip(entered.text));
  return fort::format("(I0)", n);
}

// x in the field `descriptor` ("F6.2"), without its blanks.
std::string printed(const std::string& descriptor, real x) {
  return std::string(fort::strip(fort::format("(" + descriptor + ")", x)));
}

// The value of field `position` of the problem (1 to 21) as entered.
const GETDATA_RELATED::EnteredValue& entered_field(int64 position) { return GETDATA_RELATED::ENTEREDFIELD(position); }

// Whether the problem came as a line, or from the web form.
bool from_line() { return GETDATA_RELATED::EnteredSource == GETDATA_RELATED::EnteredFrom::Line; }
bool from_form() { return GETDATA_RELATED::EnteredSource == GETDATA_RELATED::EnteredFrom::Form; }

// ", field n" of a line (", form field key" of the web form), for a message
// that names a value; nothing for a problem handed over as a record.
std::string at_field(int64 position) {
  const std::string& field = entered_field(position).field;
  return field.empty() ? std::string() : ", " + field;
}

// " (field n)" of a line (" (form field key)" of the web form), for the
// advice of a message; nothing for a problem handed over as a record.
std::string field_named(int64 position) {
  const std::string& field = entered_field(position).field;
  return field.empty() ? std::string() : " (" + field + ")";
}

// Compound i by its number and short name ("compound 1, GLYC").
std::string compound_named(int64 i) {
  std::string name(fort::trim(REFERENCE1::NAMES_SPECIES_R(3, i + 2)));
  if (const std::size_t at = name.find("(aq)"); at != std::string::npos) name.erase(at);
  return "compound " + std::to_string(i) + ", " + name;
}

// The name of a solute in a refusal, with its field.
std::string solute_named(int64 t, int64 i) {
  const std::string name(fort::trim(REFERENCE1::NAMES_SPECIES_R(t, i)));
  const std::string& field = GETDATA_RELATED::ENTEREDAMOUNT(t, i).field;
  return field.empty() ? name : name + " (" + field + ")";
}

// An ion of the line by its formula (Na+) with its field (`position`).
std::string ion_named(std::string_view ion, int64 position) { return std::string(ion) + field_named(position); }

// How to switch solid i off, for the advice: its pair with the option 3 on a
// line, its field on the form, nothing for a record.
std::string switching_off(int64 iSolid) {
  if (from_line()) return " (the solid pair " + std::to_string(iSolid) + " 3)";
  if (from_form()) return " (" + GETDATA_RELATED::ENTEREDSOLIDOPTION(iSolid).field + ": switched off)";
  return {};
}

// Writes a message of the input checks, which begins with the error prefix,
// and ends the run.
template <class... A>
[[noreturn]] void refuse(std::string_view layout, const A&... a) {
  fort::write(UNITS::nUnit_Err, layout, prefix(), a...);
  stop();
}

// Ends a refusal: the lines of `text` (what the problem gives and what to
// change), then the routine that stops, and the run ends.
[[noreturn]] void refuse_because(std::string_view text, std::string_view routine) {
  GETDATA_RELATED::REFUSEPROBLEM(text, routine);
}

// The advice that ends a refusal of a value outside its limits: `what` (the
// quantity with its article) of field `position` within them, after `hint`
// (a sentence or nothing).
[[noreturn]] void refuse_within(std::string_view what, int64 position, std::string_view limits,
                                std::string_view hint = {}) {
  refuse_because(std::string(hint) + "Give " + std::string(what) + field_named(position) + " within " +
                     std::string(limits) + ".",
                 "Input");
}

// A value of field `position` outside [lo, hi] is refused with the message
// that `layout` builds from the descriptor of the limits; the message takes
// the value as entered and the two limits, and the advice names `what`
// (the quantity with its article) of the field, after `hint`, which `hinted`
// makes of the value as the message shows it. Limits that print alike (Model
// III's 298.14999 and 298.15001 K) get the digits that tell them apart.
template <class Layout, class Hint>
[[noreturn]] void refuse_outside(int64 position, real x, real lo, real hi, Field value, Field bound,
                                 std::string_view what, Layout layout, Hint hinted) {
  Apart f = apart(x, x < lo ? lo : hi, value, bound);
  const Apart limits = apart(lo, hi, bound, bound);
  if (decimals_of(limits.value) > decimals_of(f.limit)) f.limit = limits.value;
  const std::string entered = as_entered(entered_field(position), x, f.value);
  fort::write(UNITS::nUnit_Err, layout(f.limit), prefix(), entered, lo, hi);
  // The hint of other units reads the values as they stand, which a decimal
  // comma has shifted.
  refuse_within(what, position, "that range",
                GETDATA_RELATED::EnteredDecimalComma.empty() ? hinted(entered) : std::string());
}

// Whether the text of a number, as a refusal advises it, reads as a value
// within [lo, hi]: advice that rounds its number must still be taken.
bool taken(const std::string& text, real lo, real hi) {
  real x = 0;
  return fort::read_list(text, x) == 0 && x >= lo && x <= hi;
}

// x in the field `descriptor` rounded up: the least number that the field
// prints which is not below x, so that an amount advised as the least passes.
std::string printed_at_least(const std::string& descriptor, real x) {
  // Steps of a millionth of the value stay below one unit of the last digit
  // of a field of six digits, so the first print that reads back at least x
  // is the least.
  std::string text = printed(descriptor, x);
  real y = x;
  for (int64 k = 0; k < 100; ++k, y = y * (1 + 1.0e-6Q)) {
    text = printed(descriptor, y);
    real back = 0;
    if (fort::read_list(text, back) == 0 && back >= x) break;
  }
  return text;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string s;
  for (std::size_t k = 0; k < items.size(); ++k) s += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
  return s;
}

// What holds the problem, as a message names it.
std::string source_word() { return from_line() ? "line" : from_form() ? "form" : "problem"; }

// The words that begin the account of what the problem gives.
std::string problem_gives() { return "The " + source_word() + " gives "; }

// ", field n" of the option of solid i, where the problem names it, and
// " (field n)" for the advice.
std::string at_solid_option(int64 iSolid) {
  const std::string& field = GETDATA_RELATED::ENTEREDSOLIDOPTION(iSolid).field;
  return field.empty() ? std::string() : ", " + field;
}
std::string solid_option_named(int64 iSolid) {
  const std::string& field = GETDATA_RELATED::ENTEREDSOLIDOPTION(iSolid).field;
  return field.empty() ? std::string() : " (" + field + ")";
}

// The ammonium of a problem as the refusals name it, from the amounts as
// given (`given`): NH4+ of field 8, NH4+ that the H+ of field 7 forms with
// the NH3 of field 15, and (where `dissolved` counts it) NH3 given without
// H+, which dissolves as NH4+.
std::string ammonium_of(const FRef<real, 2>& given, bool dissolved) {
  const bool nh4 = given(1, 2) > 0, formed = given(1, 1) > 0 && given(3, 2) > 0;
  const bool nh3 = dissolved && !formed && given(3, 2) > 0;
  const bool named = !entered_field(8).field.empty();
  std::string s;
  if (nh4 || formed) {
    std::vector<std::string> parts;
    if (nh4 && named) parts.push_back(entered_field(8).field);
    if (formed)
      parts.push_back(named ? "from NH3, " + entered_field(15).field + ", and H+, " + entered_field(7).field
                            : "from NH3 and H+");
    s = "NH4+";
    for (std::size_t k = 0; k < parts.size(); ++k) s += (k == 0 ? " (" : ", and ") + parts[k];
    if (!parts.empty()) s += ")";
  }
  if (nh3) s += std::string(s.empty() ? "" : " and ") + ion_named("NH3", 15) + ", which dissolves as NH4+";
  return s;
}

// ------------------------------------------------------------ the compositions of Model IV
// The ions of the problem that make the composition one the model holds to
// narrower conditions.
std::string line_gives(const FRef<real, 2>& SOLVED, const FRef<real, 2>& GIVEN) {
  std::vector<std::string> ions;
  if (SOLVED(1, 2) != 0) ions.push_back(ammonium_of(GIVEN, false));
  if (SOLVED(1, 3) != 0) ions.push_back(ion_named("Na+", 9));
  for (int64 i = 4; i <= SPECIES::nCations; ++i)
    if (SOLVED(1, i) != 0) ions.push_back(std::string(fort::trim(REFERENCE1::NAMES_SPECIES_R(1, i))));
  if (SOLVED(2, 4) != 0) ions.push_back(ion_named("Cl-", 12));
  if (SOLVED(2, 5) != 0) ions.push_back(ion_named("Br-", 13));
  if (SOLVED(2, 6) != 0) ions.push_back(ion_named("OH-", 14));
  return problem_gives() + listed(ions);
}
constexpr std::string_view kHeld = "; the model takes Na+, and NH4+ beside Cl-, only";

// The composition is covered only from `limit`: the first records give the
// limit and the value of field `position` as entered (`quantity` holds the
// layout's line break). Returns the limit as shown, for the advice to repeat.
std::string held_below(int64 position, real x, real limit, Field value, Field bound, std::string_view from,
                       std::string_view unit, std::string_view quantity) {
  const Apart f = apart(x, limit, value, bound);
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' for a chemical system of this composition the model can',/,1X,'only be used for " +
                  std::string(from) + " '," + f.limit + ",'" + std::string(unit) + " (" + std::string(quantity) +
                  "entered is ',A,'" + std::string(unit) + ").')",
              prefix(), limit, as_entered(entered_field(position), x, f.value));
  return printed(f.limit, limit);
}

// What a held composition needs of the humidity, and of a solid switched off.
std::string humidity_needed(real limit) {
  return "a relative humidity" + field_named(6) + " of at least " + fort::format("(F4.2)", limit) +
         ", or the total water (water options 2 to 4)";
}
std::string solid_needed(int64 iSolid, int64 option) {
  return "solid " + std::to_string(iSolid) + ", " + std::string(fort::trim(REFERENCE1::NAMES_SPECIES_R(4, iSolid))) +
         solid_option_named(iSolid) + ", the option 0 in place of " + std::to_string(option) +
         (from_line() ? ", or leave its pair out" : "");
}

}  // namespace

// ================================================================ how the problem is read
void unknown_web_input_mode(std::string_view wwwInputMode, std::string_view Mode) {
  refuse(
      "(/,1X,A,' the value of wwwInputMode (\"',A,'\") is not recognised.',/,1X,'(Mode is equal to "
      "\"',A,'\".) Stop in routine Input.')",
      wwwInputMode, Mode);
}

void unknown_input_mode(std::string_view InputMode, std::string_view Mode) {
  refuse(
      "(/,1X,A,' the value of InputMode (\"',A,'\") is not recognised. (Mode',/,1X,'is equal to \"',A,"
      "'\".) Stop in routine Input.')",
      InputMode, Mode);
}

// ================================================================ the conditions
namespace {

// The other units that a value outside [lo, hi] is likely to be in, those in
// which it falls within [lo, hi]: "The temperature is in kelvin: 25 looks
// like degrees Celsius, which is 298.15 K. " Each unit has its name, the
// factor and the offset that turn a value in it into the unit of the range,
// and the descriptor of the value turned.
struct OtherUnit {
  std::string_view name;
  real factor, offset;
  const char* descriptor;
};
std::string looks_like(std::string_view quantity, std::string_view entered, real x, real lo, real hi,
                       std::initializer_list<OtherUnit> units, std::string_view unit, std::string_view symbol) {
  std::vector<std::string> readings;
  for (const OtherUnit& u : units) {
    const real y = x * u.factor + u.offset;
    const std::string converted = printed(u.descriptor, y);
    if (y >= lo && y <= hi && taken(converted, lo, hi))
      readings.push_back(std::string(u.name) + ", which is " + converted + " " + std::string(symbol));
  }
  if (readings.empty()) return {};
  std::string s = "The " + std::string(quantity) + " is in " + std::string(unit) + ": " + std::string(entered) +
                  " looks like ";
  for (std::size_t k = 0; k < readings.size(); ++k) s += (k == 0 ? "" : ", or ") + readings[k];
  return s + ". ";
}

// Whether the form gave water option -1 itself (h2og=-1), not as a
// relative humidity with the switch of the humidity over ice ticked: then
// the field to name and to change is h2og.
bool form_typed_option_over_ice() { return from_form() && entered_field(4).text.starts_with('-'); }

// Water option -1 as a message names it: its field on a line, on the form
// the field the user set it in (h2og, or the switch of the humidity over ice).
std::string over_ice() {
  if (from_form() && !form_typed_option_over_ice()) return "the humidity over ice, form field eql_ice";
  return "water option -1" + at_field(4);
}

// A fixed relative humidity in place of the humidity over ice, for the
// advice: `range` is what the humidity may be (" from 0.0099 to 0.9999", or
// nothing).
std::string fixed_humidity(std::string_view range) {
  if (form_typed_option_over_ice())
    return "water option 1 in form field h2og, and a humidity" + std::string(range) + " in form field water_var";
  if (from_form())
    return "form field eql_ice not ticked, and a humidity" + std::string(range) + " in form field water_var";
  if (from_line()) return "water option 1, field 4, and a humidity" + std::string(range) + " in field 6";
  return "water option 1";
}

// The advice of a humidity over ice that the model does not take: the
// warmest temperature at which it does (none where 0), or a fixed humidity.
std::string ice_way_out(real warmest, std::string_view range) {
  const std::string fixed = "fix the relative humidity itself (" + fixed_humidity(range) + ").";
  if (!(warmest > 0)) return "F" + fixed.substr(1);
  return "Give a temperature" + field_named(1) + " of at most " + printed("F6.2", warmest) +
         " K, where the humidity of saturation over ice lies within the model's range, or " + fixed;
}

}  // namespace

void temperature_outside(real T, real lo, real hi) {
  refuse_outside(
      1, T, lo, hi, {'F', 7, 2}, {'F', 6, 2}, "a temperature",
      [](const std::string& l) {
        return "(/,1X,A,' the temperature (',A,' K) is outside the',/,1X,'permitted range of '," + l + ",' to '," + l +
               ",' K.')";
      },
      [&](const std::string& entered) {
        // 25 for 298.15 K: a temperature in degrees Celsius.
        if (!(T < lo)) return std::string();
        return looks_like("temperature", entered, T, lo, hi, {{"degrees Celsius", 1, 273.15Q, "F7.2"}}, "kelvin",
                          "K");
      });
}

void pressure_outside(real P, real lo, real hi) {
  refuse_outside(
      2, P, lo, hi, {'F', 7, 3}, {'F', 6, 3}, "a pressure",
      [](const std::string& l) {
        return "(/,1X,A,' the pressure (',A,' atm) is outside the',/,1X,'permitted range of '," + l + ",' to '," + l +
               ",' atm.')";
      },
      [&](const std::string& entered) {
        // 1013 for 1 atm: a pressure in hPa (mbar), kPa or Pa. Below 10 the
        // value is more likely in atmospheres, and only too high.
        if (!(P > hi && P >= 10)) return std::string();
        return looks_like("pressure", entered, P, lo, hi,
                          {{"hPa (mbar)", 1 / 1013.25Q, 0, "F7.4"},
                           {"kPa", 1 / 101.325Q, 0, "F7.4"},
                           {"Pa", 1 / 101325.0Q, 0, "F7.4"}},
                          "atmospheres", "atm");
      });
}

void volume_outside(real V, real lo, real hi) {
  refuse_outside(
      3, V, lo, hi, {'E', 10, 3}, {'F', 7, 3}, "a volume",
      [](const std::string& l) {
        return "(/,1X,A,' the system volume (',A,' m^3) is outside the',/,1X,'permitted range of '," + l +
               ",' to '," + l + ",' m^3.')";
      },
      [](const std::string&) { return std::string(); });
}

void water_option_unknown(int64 option) {
  refuse("(/,1X,A,' water option (',A,A,') must be -1, or 1 to 4.',/,1X,'Stop in routine Input.')",
         as_entered(entered_field(4), option), at_field(4));
}

void dissociation_switch_unknown(int64 option) {
  refuse("(/,1X,A,' water dissociation switch (',A,A,') must be -1, 0 or 1.',/,1X,'Stop in routine Input.')",
         as_entered(entered_field(5), option), at_field(5));
}

void ice_humidity_above_freezing(real T, real warmest) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the temperature (',A,' K',A,') must be below 273.15 K',/,1X,'for the relative humidity "
              "of saturation over ice',/,1X,'(',A,').')",
              prefix(), as_entered(entered_field(1), T, "F7.2"), at_field(1), over_ice());
  refuse_because(ice_way_out(warmest, ""), "Input");
}

void ice_humidity_outside(real T, real RH, real lo, real hi, real warmest) {
  const Apart f = apart(RH, RH < lo ? lo : hi, {'F', 7, 4}, {'F', 7, 4});
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the relative humidity of saturation over ice',/,1X,'(',A,')',/,1X,'at the temperature (',A,"
              "' K',A,') is ',A,',',/,1X,'outside the permitted range of '," + f.limit + ",' to '," + f.limit + ",'.')",
              prefix(), over_ice(), as_entered(entered_field(1), T, "F7.2"), at_field(1), printed(f.value, RH), lo,
              hi);
  refuse_because("Just below 273.15 K the vapour pressures of ice and of liquid water are nearly equal. " +
                     ice_way_out(warmest, " from " + exactly({'F', 7, 4}, lo) + " to " + exactly({'F', 7, 4}, hi)),
                 "Input");
}

void humidity_outside(real RH, real lo, real hi) {
  const Apart f = apart(RH, RH < lo ? lo : hi, {'F', 7, 4}, {'F', 7, 4});
  const std::string entered = as_entered(GETDATA_RELATED::ENTEREDWATER(), RH, f.value);
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the relative humidity (',A,A,') is outside the',/,1X,'permitted range of '," + f.limit +
                  ",' to '," + f.limit + ",'.')",
              prefix(), entered, at_field(6), lo, hi);
  const std::string give =
      "Give a relative humidity" + field_named(6) + " from " + printed(f.limit, lo) + " to " + printed(f.limit, hi);
  // 80 for 80 %: above 1.1, which no supersaturation of the atmosphere
  // reaches, a humidity whose hundredth the model takes is a percentage.
  // Saturation itself (1.0) and just above it are told the note below.
  const std::string fraction = printed(f.limit, RH / 100);
  if (RH > 1.1Q && taken(fraction, lo, hi)) {
    refuse_because("The relative humidity is a fraction, not a percentage: " + entered + " % is " + fraction + ". " +
                       give + ".",
                   "Input");
  }
  if (RH > hi) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Note that the relative humidity cannot be set to a value',/,1X,'of 1.0, which is the "
                "equilibrium value above pure water.',/,1X,'This is because systems at fixed relative humidity "
                "modelled',/,1X,'by this program must contain electrolytes. Such systems',/,1X,'would only "
                "approach equilibrium with a relative humidity of',/,1X,'1.0 if an infinite amount of liquid water "
                "were present.',/,1X,'For this reason the maximum permitted relative humidity is',/,1X,'set less "
                "than 1.0 by a small amount.')");
  }
  refuse_because(give + ", or a total of water (water options 2 to 4" + at_field(4) + ").", "Input");
}

void pressure_not_above_water_vapour(real P, real RH, real T, real PH2O) {
  const Apart f = apart(P, PH2O, {'E', 11, 4}, {'E', 11, 4});
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the pressure (',A,' atm',A,') is not above the',/,1X,'partial pressure of water (',A,' "
              "atm) at the relative',/,1X,'humidity (',A,A,') and temperature (',A,' K',A,')',/,1X,'entered.')",
              prefix(), as_entered(entered_field(2), P, f.value), at_field(2),
              printed(f.limit, PH2O),
              as_entered(GETDATA_RELATED::ENTEREDWATER(), RH, "F6.4"), at_field(6),
              as_entered(entered_field(1), T, "F6.2"), at_field(1));
  refuse_because("With a fixed relative humidity the water vapour shares the total pressure with the air, and must "
                 "leave some of it to the air. Give a pressure" + field_named(2) +
                     " above that partial pressure, or a lower relative humidity" + field_named(6) + " or temperature" +
                     field_named(1) + ".",
                 "Input");
}

void humidity_above_ice(real T, real RHICE, real RH) {
  const Apart f = apart(RH, RHICE, {'F', 7, 5}, {'F', 7, 5});
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the relative humidity (',A,A,') is above',/,1X,'that of saturation over ice at ',A,' K (',A,"
              "'), and ice',/,1X,'formation is enabled.')",
              prefix(), as_entered(GETDATA_RELATED::ENTEREDWATER(), RH, f.value), at_field(6),
              as_entered(entered_field(1), T, "F6.2"), printed(f.limit, RHICE));
  refuse_because("Ice would form. Give a relative humidity" + field_named(6) +
                     " below that of saturation over ice, or that humidity itself (" + over_ice() +
                     "); or switch ice formation off" + switching_off(1) +
                     " to obtain a result for a solution supersaturated with respect to ice.",
                 "Input");
}

// ================================================================ the water
void water_total_not_positive(real WATER_VAR) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the total amount of water in the system, entered',/,1X,'as ',A,' moles, must be "
              "greater than zero.')",
              prefix(), as_entered(GETDATA_RELATED::ENTEREDWATER(), WATER_VAR, "E11.4"));
  refuse_because("Give a total of water" + field_named(6) +
                     " above zero, or fix the relative humidity (water option 1" + at_field(4) + ").",
                 "Input");
}

void water_total_outside(real WATER_VAR, real lo, real hi) {
  const Apart f = apart(WATER_VAR, WATER_VAR < lo ? lo : hi, {'E', 11, 4}, {'E', 11, 4});
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the total amount of water in the system (',A,/,1X,'moles) is outside the permitted limits "
              "of '," + f.limit + ",' (min)',/,1X,'and '," + f.limit + ",' (max).')",
              prefix(), as_entered(GETDATA_RELATED::ENTEREDWATER(), WATER_VAR, f.value), lo, hi);
  refuse_within("a total of water", 6, "these limits");
}

void water_below_least_humidity(real T, real required, real WATER_VAR) {
  const GETDATA_RELATED::EnteredValue& entered = GETDATA_RELATED::ENTEREDWATER();
  const std::string field = field_named(6);
  fort::write(UNITS::nUnit_Err, "(/,1X,A,' the total amount of water is too small for',/,1X,'water option 2.')",
              prefix());
  refuse_because("The water" + field + " is " + as_entered(entered, WATER_VAR, "ES12.5") +
                     " moles; all of it as vapour in the volume at " + printed("F6.2", T) +
                     " K gives a relative humidity below the least the model takes, " +
                     printed("F6.4", MODELDEFINITION::ModelLimits(1)) + ". Give at least " +
                     printed_at_least("ES12.5", required) + " moles of water" + field +
                     ", or fix the relative humidity (water option 1" + at_field(4) + ").",
                 "Input");
}

// ================================================================ the solutes
void solute_amounts(const FRef<real, 2>& MOLES, int64 code, real lo, real hi) {
  if (code == -1) {
    // Every negative amount, each as it was entered.
    std::vector<std::string> amounts;
    for (const Offender& o : offending_solutes(MOLES, -1, lo, hi))
      amounts.push_back("the amount of " + solute_named(o.t, o.i) + " is " +
                        as_entered(GETDATA_RELATED::ENTEREDAMOUNT(o.t, o.i), o.amount,
                                   apart(o.amount, 0, {'E', 11, 4}, {'E', 11, 4}).value) +
                        " moles");
    fort::write(UNITS::nUnit_Err, "(/,1X,A,' the number of moles of one or more solutes is')", prefix());
    refuse_because("negative: " + listed(amounts) + ". Give 0 or a positive amount.", "Input");
  }
  // Every amount beyond the limit, each as it was entered; the limits with
  // the digits that tell the nearest of them apart from its limit.
  const real limit = code == 1 ? lo : hi;
  const std::vector<Offender> found = offending_solutes(MOLES, code, lo, hi);
  std::string shown_limit = apart(found.front().amount, limit, {'E', 11, 4}, {'E', 11, 4}).limit;
  std::vector<std::string> amounts;
  for (const Offender& o : found) {
    const Apart f = apart(o.amount, limit, {'E', 11, 4}, {'E', 11, 4});
    if (decimals_of(f.limit) > decimals_of(shown_limit)) shown_limit = f.limit;
    amounts.push_back("the amount of " + solute_named(o.t, o.i) + " is " +
                      as_entered(GETDATA_RELATED::ENTEREDAMOUNT(o.t, o.i), o.amount, f.value) + " moles");
  }
  auto in = [&](real x) { return printed(shown_limit, x); };
  if (code == 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,A,' the number of moles of one or more solutes has a',/,1X,'value below the permitted lower "
                "limit of '," + shown_limit + ",'. The',/,1X,'amount of any solute that is greater than zero must "
                "also',/,1X,'be at least this lower limit.')",
                prefix(), lo);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,A,' the number of moles of one or more solutes has a',/,1X,'value above the permitted upper "
                "limit of '," + shown_limit + ",'. The',/,1X,'amounts of all solutes may be at most this limit.')",
                prefix(), hi);
  }
  std::string text = listed(amounts);
  text[0] = 'T';
  refuse_because(text + "; the permitted amounts are 0, and " + in(lo) + " to " + in(hi) + " moles. Give " +
                     (code == 1 ? "0 or at least " + in(lo) : "at most " + in(hi)) + " moles of " +
                     (found.size() == 1 ? "it." : "each."),
                 "Input");
}

void no_solute_at_fixed_humidity() {
  refuse(
      "(/,1X,A,' for systems in which the relative humidity is fixed',/,1X,'there must be solutes present. "
      "Stop in routine Input.')");
}

void no_solute_in_particle_water() {
  refuse(
      "(/,1X,A,' the total moles of solutes is zero. There must be ',/,1X,'solutes present for systems in "
      "which the water content is',/,1X,'not being equilibrated with the gas phase. Stop in routine',/,1X,"
      "'Input.')");
}

void acid_and_alkali() {
  refuse(
      "(/,1X,A,' amounts have been input for both hydrogen ion (H+) ',/,1X,'and hydroxide (OH-). For an "
      "acidic system, input moles of',/,1X,'H+ only, and for an alkaline system moles of OH- only. Stop',/,"
      "1X,'in routine Input.')");
}

void charge_imbalance(const FRef<real, 2>& MOLES) {
  // The two sums as the balance compares them, and the fields that give them.
  real cations = 0, anions = 0;
  GENERAL_ROUTINES::CHARGE_SUMS(MOLES, cations, anions);
  // The fields of the ions, where the problem has fields: on the form those
  // that give the ions (none gives OH-), and the point of a series for the
  // ions that the series works out for it, each ion by its formula.
  static constexpr std::array<std::string_view, 8> kIons = {"H+", "NH4+", "Na+", "SO4--", "NO3-", "Cl-", "Br-", "OH-"};
  auto fields = [](int64 first, int64 last) {
    if (from_line()) return ", fields " + std::to_string(first) + " to " + std::to_string(last);
    if (!from_form()) return std::string();
    constexpr std::string_view kFormField = "form field ";
    std::vector<std::string> keys, worked_out;
    std::string series;
    for (int64 p = first; p <= last; ++p) {
      const std::string& field = entered_field(p).field;
      if (field.starts_with(kFormField)) {
        keys.push_back(field.substr(kFormField.size()));
      } else if (!field.empty()) {
        worked_out.push_back(std::string(kIons[static_cast<std::size_t>(p - 7)]));
        series = field;
      }
    }
    std::vector<std::string> parts;
    if (!keys.empty()) parts.push_back((keys.size() == 1 ? "form field " : "form fields ") + listed(keys));
    if (!worked_out.empty()) parts.push_back(listed(worked_out) + " of " + series);
    std::string s;
    for (const std::string& part : parts) s += (s.empty() ? ", " : "; ") + part;
    return s;
  };
  auto sum = [](real x) { return printed("ES10.3", x); };
  // The share of the imbalance with as many decimals as show it apart from
  // the limit (0.0010004 beside 0.001, not 0.0010).
  const real share = fort::abs(cations - anions) / (cations + anions);
  const std::string limit = fort::format("(F5.3)", GENERAL_ROUTINES::kChargeImbalanceLimit);
  auto decimals = [](int64 d, real x) {
    return printed(descriptor('F', d + 3, d), x);
  };
  int64 d = 4;
  while (d < 12 && decimals(d, share) == decimals(d, GENERAL_ROUTINES::kChargeImbalanceLimit)) ++d;
  const std::string imbalance = decimals(d, share);
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the sums of the charges on the cations and',/,1X,'anions in the system do not balance. "
              "Check the input',/,1X,'composition.')",
              prefix());
  refuse_because("The cations (H+, NH4+ and Na+" + fields(7, 9) + ") carry " + sum(cations) +
                     " mol of charge, the anions (SO4-- twice, NO3-, Cl-, Br- and OH-" + fields(10, 14) + ") " +
                     sum(anions) +
                     " mol: their difference is " + imbalance + " of their sum, and must be below " + limit +
                     ". Change the amounts so that the two sums agree.",
                 "Input");
}

void web_ammonia_without_ions(int64 nOrg, const FRef<real, 2>& MOLES) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' E-RAZ is intended for systems containing only small',/,1X,'amounts of undissociated NH3 "
              "relative to the amounts of',/,1X,'other inorganic species. The current system appears to',/,1X,"
              "'contain no inorganic ions, ',I3,' organic compounds, and',/,1X,'NH3.')",
              prefix(), nOrg);
  refuse_because(problem_gives() + ion_named("NH3", 15) + " as " +
                     as_entered(GETDATA_RELATED::ENTEREDAMOUNT(3, 2), MOLES(3, 2), "ES11.4") +
                     " moles, and no inorganic ion. Give an inorganic ion beside it, or no NH3" + field_named(15) + ".",
                 "Input");
}

void web_ammonia_excess(real limit, const FRef<real, 2>& MOLES) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' E-RAZ is intended for systems containing only small',/,1X,'amounts of undissociated NH3 "
              "relative to the amounts of',/,1X,'other inorganic species. In the current system the amount',/,1X,"
              "'of NH3 exceeds a limit of ',F4.1,'% of the total cation',/,1X,'content of the system. (This check "
              "was made after combining',/,1X,'NH3 and any H+ present - including that due to dissociating',/,1X,"
              "'organic acids - to obtain NH4+.)')",
              prefix(), 100 * limit);
  refuse_because(problem_gives() + ion_named("NH3", 15) + " as " +
                     as_entered(GETDATA_RELATED::ENTEREDAMOUNT(3, 2), MOLES(3, 2), "ES11.4") +
                     " moles. Give less NH3" + field_named(15) + ", or more H+" + field_named(7) +
                     ", which turns it into NH4+.",
                 "Input");
}

void solutes_only_in_organic_phase() {
  refuse(
      "(/,1X,A,'in the calculation that has been entered, the only solutes',/,1X,'that have non-zero "
      "molalities are confined to the organic',/,1X,'(hydrophobic) phase which contains no water. At "
      "least one',/,1X,'solute (electrolyte or organic solute) must be able to be',/,1X,'present in the "
      "aqueous phase. Stop in routine Input.')");
}

// ================================================================ the rules of the model
void ion_not_taken(const FRef<real, 2>& MOLES, int64 t, int64 i) {
  // The ions a model may lack: Na+ (Models I and II) and Br- (Models III and IV).
  const bool sodium = t == 1 && i == 3;
  const std::string ion = sodium ? "Na+" : "Br-";
  const fort::FChar<10>& ModelName = MODELDEFINITION::ModelName;
  const std::string model = ModelName == "trop" ? "Models I and II take" : ModelName == "25oC" ? "Model III takes"
                                                                                                : "Model IV takes";
  const GETDATA_RELATED::EnteredValue& entered = GETDATA_RELATED::ENTEREDAMOUNT(t, i);
  const std::string named = entered.field.empty() ? ion : ion + " (" + entered.field + ")";
  fort::write(UNITS::nUnit_Err, "(/,1X,A,' the ion ',A,' is not permitted in this model.')", prefix(), ion);
  refuse_because(problem_gives() + named + " as " + as_entered(entered, MOLES(t, i), "ES11.4") + " moles; " +
                     model + " no " + ion + ". Give 0 for " + named + ", with other " +
                     (sodium ? "cations" : "anions") + " in its place; " +
                     (sodium ? "Models III and IV take Na+." : "Models I and II take Br- without NH4+ or NH3."),
                 "Input");
}

void halide_with_ammonium(const FRef<real, 2>& SOLVED, const FRef<real, 2>& GIVEN) {
  fort::write(UNITS::nUnit_Err, "(/,1X,A,' Cl- and Br- not permitted in this model ',/,' when NH4+ is also present.')",
              prefix());
  const bool cl = SOLVED(2, 4) > 0, br = SOLVED(2, 5) > 0;
  const std::string halides = cl && br ? ion_named("Cl-", 12) + " and " + ion_named("Br-", 13)
                               : cl    ? ion_named("Cl-", 12)
                                       : ion_named("Br-", 13);
  refuse_because(problem_gives() + halides + " with " + ammonium_of(GIVEN, true) +
                     ". Give the one or the other, not both; Models III and IV take Cl- with NH4+.",
                 "Input");
}

void held_composition(const HeldFaults& faults, real RH, real T, const FRef<real, 2>& SOLVED,
                      const FRef<real, 2>& GIVEN, const FRef<int64, 2>& OPT) {
  const fort::FArray<real, 1>& L = MODELDEFINITION::ModelLimits;
  const std::string gives = line_gives(SOLVED, GIVEN);
  std::string text;
  if (faults.cold) {
    // One limit throughout: as the first records show it.
    const std::string limit =
        held_below(1, T, L(9), {'F', 6, 2}, {'F', 6, 2}, "temperatures from", " K", "the temperature',/,1X,'");
    text = gives + std::string(kHeld) + " from that temperature. Give a temperature" + field_named(1) +
           " of at least " + limit + " K.";
  } else if (faults.dry) {
    const std::string limit = held_below(6, RH, L(10), {'F', 6, 4}, {'F', 4, 2}, "relative humidities from", "",
                                         "the relative',/,1X,'humidity ");
    text = gives + std::string(kHeld) +
           " from that relative humidity (H+, Na+ and SO4-- alone apart). Give a relative humidity" + field_named(6) +
           " of at least " + limit + ", or the total water (water options 2 to 4).";
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,A,' for a chemical system of this composition the model can',/,1X,'only be used for "
                "sub-saturated solutions, and therefore no',/,1X,'solids can be \"switched off\".')",
                prefix());
    text = gives + ", whose ions form solid " + std::to_string(faults.solid) + ", " +
           std::string(fort::trim(REFERENCE1::NAMES_SPECIES_R(4, faults.solid))) +
           "; the " + source_word() + " switches it off (option " + std::to_string(OPT(4, faults.solid)) +
           at_solid_option(faults.solid) + "). Give it the option 0" + (from_line() ? ", or leave its pair out." : ".");
  }
  // The other rules the line breaks, so that the changes advised, made, pass.
  if (faults.cold && faults.dry) text += " Give also " + humidity_needed(L(10)) + ".";
  if ((faults.cold || faults.dry) && faults.solid > 0)
    text += " The model takes such a composition only unsaturated: give also " +
            solid_needed(faults.solid, OPT(4, faults.solid)) + ".";
  refuse_because(text, "FrieseModelTraps");
}

// ================================================================ the options
void gas_option_unknown(int64 i, int64 option) {
  // Gases 2 to 6 (HNO3 to HBr) are fields 16 to 20; an organic gas has none.
  const int64 position = i <= 6 ? 14 + i : 0;
  const std::string field = position > 0 ? at_field(position) : std::string();
  static const GETDATA_RELATED::EnteredValue none;
  fort::write(UNITS::nUnit_Err, "(/,1X,A,' gas option must be 0, 3 or 4 (that of ',A,A,' is ',A,').')", prefix(),
              fort::trim(REFERENCE1::NAMES_SPECIES_R(5, i)), field.empty() ? field : field + ",",
              as_entered(position > 0 ? entered_field(position) : none, option));
  refuse_because("Give 0 where the gas may form, or 3 or 4 where it is kept out" +
                     (position > 0 ? field_named(position) : std::string()) + ".",
                 "Input");
}

void solid_option_unknown(int64 i, int64 option) {
  fort::write(UNITS::nUnit_Err, "(/,1X,A,' solid option must be 0, 3 or 4 (that of solid ',I0,',',/,1X,A,A,', is ',A,"
              "').')",
              prefix(), i, fort::trim(REFERENCE1::NAMES_SPECIES_R(4, i)), at_solid_option(i),
              as_entered(GETDATA_RELATED::ENTEREDSOLIDOPTION(i), option));
  refuse_because("Give 0 where the solid may form, or 3 or 4 where it is switched off" + solid_option_named(i) + ".",
                 "Input");
}

namespace {

// What each option group of an organic compound takes and does, for its
// refusal, in the order of the groups on a problem line; the advice names the
// field where it holds "%F".
struct OrganicOptionRule {
  std::string_view name, takes, advice;
};
constexpr std::array<OrganicOptionRule, GETDATA_RELATED::nOrganicOptionGroups> kOrganicOptionRules = {{
    {"gas option", "be 0, 3 or 4", "Give 0 where its gas may form, or 3 or 4 where it is kept out%F."},
    {"solid option", "be 0, 3 or 4", "Give 0 where its solid may form, or 3 or 4 where it is switched off%F."},
    {"mixed-solid option", "be 0, 3 or 4",
     "Give 0, 3 or 4%F: the ideal solid mixture never forms, so the option has no effect."},
    {"dissociation option", "be 0, 3 or 4",
     "Give 0 where its acid dissociation or amine protonation takes place, or 3 or 4 where it does not%F."},
    {"liquid/liquid option", "be 0, 3 or 4",
     "Give 0 where a compound of both liquid phases shares itself between them, or 3 or 4 where it stays in the "
     "aqueous phase%F."},
    {"salt option", "lie from 0 to 7",
     "Give the sum of the codes of its aminium salts that may not form, 1 for that with SO4--, 2 with NO3- and 4 "
     "with Cl-, or 0 where all may form%F."},
}};

// The anions of the aminium salts in the order of their codes 1, 2 and 4.
constexpr std::array<std::string_view, 3> kSaltAnions = {"SO4--", "NO3-", "Cl-"};

// The entered option of compound i in `group`, and the form's field of its
// aminium salt `salt`.
const GETDATA_RELATED::EnteredValue& entered_organic_option(std::size_t group, int64 i) {
  return GETDATA_RELATED::EnteredOrganicOptions[group][static_cast<std::size_t>(i - 1)];
}
const GETDATA_RELATED::EnteredValue& entered_amine_salt_option(std::size_t salt, int64 i) {
  return GETDATA_RELATED::EnteredAmineSaltOptions[salt][static_cast<std::size_t>(i - 1)];
}

// " (field n)" for an entered value, nothing without a field.
std::string in_parentheses(const GETDATA_RELATED::EnteredValue& entered) {
  return entered.field.empty() ? std::string() : " (" + entered.field + ")";
}

// The first sentence of a refusal, after an empty line and the error
// prefix, wrapped as the advice that follows it.
void state(std::string_view text) {
  fort::write(UNITS::nUnit_Err, "()");
  GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, prefix() + " " + std::string(text));
}

// `text` with its "%F" replaced by `field`.
std::string with_field(std::string_view text, const std::string& field) {
  std::string s(text);
  if (const std::size_t at = s.find("%F"); at != std::string::npos) s.replace(at, 2, field);
  return s;
}

}  // namespace

void organic_option_unknown(std::size_t group, int64 i, int64 option) {
  const OrganicOptionRule& rule = kOrganicOptionRules[group];
  const GETDATA_RELATED::EnteredValue& entered = entered_organic_option(group, i);
  const std::string field = in_parentheses(entered);
  state("the " + std::string(rule.name) + " of organic " + compound_named(i) + field + ", is " +
        as_entered(entered, option) + "; it must " + std::string(rule.takes) + ".");
  std::string advice = with_field(rule.advice, field);
  // The form keeps a compound of both liquid phases in the hydrophobic phase
  // by a liquid/liquid option of 2.
  if (group == GETDATA_RELATED::kOrgLiqLiq && from_form())
    advice += " A compound whose phase is both (form field PhasePresence" + fort::format("('_',I2.2)", i) +
              ") takes 2 as well, which keeps it in the hydrophobic phase.";
  refuse_because(advice, "Input");
}

void web_amine_salt_option_unknown(std::size_t salt, int64 i) {
  const GETDATA_RELATED::EnteredValue& entered = entered_amine_salt_option(salt, i);
  state("the option of the aminium salt with " + std::string(kSaltAnions[salt]) + " of organic " +
        compound_named(i) + in_parentheses(entered) + ", is " + as_entered(entered, 0) + "; it must be 0 or 4.");
  refuse_because("Give 0 where the salt may form, or 4 where it may not" + in_parentheses(entered) + ".", "Input");
}

void organic_salt_not_formed(std::size_t salt, int64 i, bool amine, const std::vector<std::size_t>& formed) {
  // On the form each salt has its field; on a line the option is one sum.
  const bool form = from_form();
  const GETDATA_RELATED::EnteredValue& entered =
      form ? entered_amine_salt_option(salt, i) : entered_organic_option(GETDATA_RELATED::kOrgSalt, i);
  const std::string field = in_parentheses(entered);
  const std::string what =
      form ? "option of the aminium salt with " + std::string(kSaltAnions[salt]) : std::string("salt option");
  const std::string why = !amine ? std::string("the compound is no amine and forms no aminium salt")
                                 : std::string("the compound forms no such salt (") + (form ? "the form" : "dozi.org") +
                                       " gives it no dissolution constant of that salt)";
  state("the " + what + " of organic " + compound_named(i) + field + ", is " +
        as_entered(entered, form ? 4 : INPUT_ROUTINES::ORGSALTOPTIONS(i)) +
        ": it keeps the compound's aminium salt with " + std::string(kSaltAnions[salt]) + " from forming, but " + why +
        ".");
  if (form || formed.empty()) refuse_because("Give 0" + field + ".", "Input");
  std::vector<std::string> codes;
  for (const std::size_t k : formed)
    codes.push_back(std::to_string(1 << k) + " for that with " + std::string(kSaltAnions[k]));
  refuse_because("Give the sum of the codes of the salts it forms that may not form (" + listed(codes) + "), or 0" +
                     field + ".",
                 "Input");
}

// ================================================================ the building
void water_dissociation_needed(std::string_view layout) {
  fort::write(UNITS::nUnit_Err, layout, prefix());
  refuse_because("The water dissociation switch" + field_named(5) + " is " + as_entered(entered_field(5), -1) +
                     ": water does not dissociate. Give it 0 (decided by the program) or 1 (on).",
                 "Process_Input");
}

namespace {

// The inorganic case and the phase presence of compound i as the run gave
// them: items of dozi.org, or fields of the web form.
std::string inorganic_case_named(bool webForm) {
  return webForm ? "form field iCaseInorg" : "item + 1a of dozi.org";
}
std::string phase_presence_named(int64 i, bool webForm) {
  if (webForm) return "form field PhasePresence" + fort::format("('_',I2.2)", i);
  return "item + 5 of compound " + std::to_string(i) + " in dozi.org";
}

// A species by its name, or by its key where it has none.
std::string species_named(int64 t, int64 i) {
  const std::string name(fort::trim(REFERENCE1::NAMES_SPECIES_R(t, i)));
  return name.empty() ? fort::format("('species (',I0,', ',I0,')')", t, i) : name;
}

// The compounds of the problem that reach the second liquid phase: present,
// and confined to it (phase presence 2) or shared with the aqueous phase
// (3 or 4 with the liquid/liquid option 0).
std::vector<int64> compounds_in_second_phase() {
  using namespace INPUT_ROUTINES;
  std::vector<int64> found;
  for (int64 i = 1; i <= fort::min(nOrg, nOrgMax); ++i) {
    if (!(ORGAMOUNTS(i) > 0)) continue;
    const int64 presence = ICASEORG(i);
    if (presence == 2 || ((presence == 3 || presence == 4) && ORGLIQLIQOPTIONS(i) == 0)) found.push_back(i);
  }
  return found;
}

// "compound 1, GLYC (phase presence 3, item + 5 of compound 1 in dozi.org;
// liquid/liquid option 0, field 27)".
std::string compound_in_second_phase(int64 i, bool webForm) {
  const int64 presence = INPUT_ROUTINES::ICASEORG(i);
  std::string s = compound_named(i) + " (phase presence " + std::to_string(presence) + ", " +
                  phase_presence_named(i, webForm);
  if (presence != 2) {
    const GETDATA_RELATED::EnteredValue& entered =
        entered_organic_option(GETDATA_RELATED::kOrgLiqLiq, i);
    s += "; liquid/liquid option " + as_entered(entered, INPUT_ROUTINES::ORGLIQLIQOPTIONS(i)) +
         (entered.field.empty() ? std::string() : ", " + entered.field);
  }
  return s + ")";
}

// Whether the value of field `position` was entered as a number above 0.
bool entered_positive(int64 position) {
  real x = 0;
  return fort::read_list(entered_field(position).text, x) == 0 && x > 0;
}

// What the NH3 of the problem comes from, as the line gives it: NH3 itself,
// or NH4+ with OH-, which give NH3.
std::string ammonia_given() {
  const bool nh3 = entered_positive(15), pair = entered_positive(8) && entered_positive(14);
  if (!pair) return ion_named("NH3", 15);
  const std::string both = ion_named("NH4+", 8) + " and " + ion_named("OH-", 14);
  return (nh3 ? ion_named("NH3", 15) + ", " : std::string()) + both + ", which give NH3,";
}

// The class of the dissociation (7, an acid) or the protonation (8, an
// amine) of compound i in the second liquid phase: of a reaction of its
// neutral there, (8, i + 2); 0 where it has none.
int64 second_phase_dissociation(int64 i) {
  using REFERENCE2::NREACTION_R;
  for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r) {
    const int64 cls = NREACTION_R(6, 1, r);
    if ((cls == REFERENCE2::kOrganicAcid || cls == REFERENCE2::kAmine) && NREACTION_R(2, 1, r) == 8 &&
        NREACTION_R(2, 2, r) == i + 2)
      return cls;
  }
  return 0;
}

}  // namespace

void second_phase_ions_of_one_sign(bool cations, const FRef<int64, 2>& OPT, int64 iCaseInorg, bool webForm) {
  const int64 t = cations ? 6 : 7;
  std::vector<std::string> ions;
  for (int64 i = 1; i <= SPECIES::MaxOfLiquidType(t); ++i)
    if (OPT(t, i) == 2) ions.push_back(species_named(t, i));
  fort::write(UNITS::nUnit_Err,
              cations ? "(/,1X,A,' cations in the second liquid phase are marked as',/,1X,'variables, but not "
                        "anions.')"
                      : "(/,1X,A,' anions in the second liquid phase are marked as',/,1X,'variables, but not "
                        "cations.')",
              prefix());
  std::vector<std::string> compounds;
  const std::vector<int64> found = compounds_in_second_phase();
  bool shared = !found.empty();
  for (const int64 i : found) {
    compounds.push_back(compound_in_second_phase(i, webForm));
    shared = shared && INPUT_ROUTINES::ICASEORG(i) != 2;
  }
  const std::string inorganic =
      "inorganic case " + std::to_string(iCaseInorg) + " (" + inorganic_case_named(webForm) + ")";
  // "Compound 1, GLYC (...), enters the second liquid phase, and ", or
  // nothing where no compound of the problem does.
  std::string lead;
  if (!compounds.empty()) {
    lead = listed(compounds) + (compounds.size() == 1 ? ", enters" : ", enter") + " the second liquid phase, and ";
    lead[0] = 'C';
  }
  auto sentence = [&](std::string s) {
    if (lead.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return lead + s;
  };
  const std::string other_sign = cations ? "anion" : "cation";
  std::string text = "The " + std::string(cations ? "cations" : "anions") + " are " + listed(ions) + ". ";
  // Each compound shared between the two liquid phases stays in the aqueous
  // phase with the liquid/liquid option 3, and the problem has no second
  // liquid phase.
  std::string keepOut;
  if (shared) {
    std::vector<std::string> options;
    for (const int64 i : found) options.push_back("compound " + std::to_string(i) +
                        in_parentheses(entered_organic_option(GETDATA_RELATED::kOrgLiqLiq, i)));
    keepOut = ", or the liquid/liquid option 3 to " + listed(options) + ", which keeps " +
              (found.size() == 1 ? "the compound" : "them") + " in the aqueous phase";
  }
  if (cations && INPUT_ROUTINES::WaterDissocCase == 'n') {
    text += sentence("the water dissociation switch" + field_named(5) + " is " + as_entered(entered_field(5), -1) +
                     ": water does not dissociate, which keeps OH- out of that phase, and no other anion reaches "
                     "it. Give the switch 0 (decided by the program) or 1 (on).");
  } else if (cations && iCaseInorg == 3 && OPT(6, 2) == 2) {
    // NH3 without an inorganic ion: the NH4+ it forms passes into the second
    // liquid phase, and OH- is taken there only beside an inorganic ion.
    text += sentence(inorganic + " lets every inorganic ion into " + (lead.empty() ? "that phase" : "it") +
                     ": the NH4+ that forms from " + ammonia_given() +
                     " passes into it, but no anion follows, as the problem holds no inorganic ion. Give "
                     "inorganic case 1 or 2 (" + inorganic_case_named(webForm) +
                     "), which keeps NH4+ in the aqueous phase" + keepOut + ".");
  } else {
    text += sentence("under " + inorganic + " no " + other_sign + " reaches " +
                     (lead.empty() ? "that phase" : "it") + ". Give another inorganic case" + keepOut + ".");
  }
  refuse_because(text, "Process_Input");
}

void second_phase_protons_without_aqueous_anion(int64 iCaseInorg, bool webForm) {
  using namespace INPUT_ROUTINES;
  fort::write(UNITS::nUnit_Err,
              "(/,1X,A,' the aqueous phase cannot hold the H+',/,1X,'that passes through it to or from the second "
              "liquid phase.')",
              prefix());
  // The compounds present only in the second liquid phase whose H+ is
  // exchanged there: "compound 1, ORG (field 22; phase presence 2, item + 5
  // of compound 1 in dozi.org)".
  std::vector<std::string> compounds;
  bool acid = false, amine = false;
  for (int64 i = 1; i <= fort::min(nOrg, nOrgMax); ++i) {
    const int64 cls = second_phase_dissociation(i);
    if (!(ORGAMOUNTS(i) > 0) || ICASEORG(i) != 2 || ORGDISSOCOPTIONS(i) == 3 || ORGDISSOCOPTIONS(i) == 4 || cls == 0)
      continue;
    acid = acid || cls == REFERENCE2::kOrganicAcid;
    amine = amine || cls == REFERENCE2::kAmine;
    const std::string& amount = GETDATA_RELATED::ENTEREDAMOUNT(8, i + 2).field;
    compounds.push_back(compound_named(i) + " (" + (amount.empty() ? "" : amount + "; ") + "phase presence 2, " +
                        phase_presence_named(i, webForm) + ")");
  }
  const std::string inorganic = inorganic_case_named(webForm);
  const bool one = compounds.size() <= 1;
  const std::string gives = one ? "gives up" : "give up", takes = one ? "takes up" : "take up";
  std::string text = (compounds.empty() ? std::string("a compound") : listed(compounds)) + " " +
                     (acid && amine ? gives + " or " + takes : amine ? takes : gives) + " H+" +
                     " only in the second liquid phase, and under inorganic case " + std::to_string(iCaseInorg) +
                     " (" + inorganic +
                     ") that H+ passes through the aqueous phase. There every anion goes with a cation given with "
                     "it, and water does not dissociate, as the water dissociation switch" +
                     field_named(5) + " is " + as_entered(entered_field(5), -1) +
                     ": no H+ can stay. Give the switch 0 (decided by the program) or 1 (on), or inorganic case 1 "
                     "or 3 (" +
                     inorganic + ").";
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  refuse_because(text, "Process_Input");
}

}  // namespace INPUT_REFUSALS
