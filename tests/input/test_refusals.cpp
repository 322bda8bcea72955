// The refusals of the input checks as a user meets them: each names the
// problem, the field and the value as the line wrote it (never asterisks),
// and the changes it advises, made, pass the rules of the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "input/getdata_related.h"
#include "input/input_routines_refusals.h"
#include "input_run_support.h"
#include "organics/dozi_org_text.h"
#include "organics/organic_registrations.h"
#include "organics/organic_related.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"

namespace {

using input_test::Outcome;
using input_test::ProblemArrays;

// The tables that the organic set-up of a run extends, back to the start.
void forget_organics() {
  ORGANIC_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  MODEL_FILES::reset_state();
  ORGANIC_REGISTRATIONS::reset_stores();
}

// A line of the third problem of a fresh run of the model type. With `org`,
// the run has that organic compound file, which the first problem reads from
// the working folder: for the call, a scratch folder of its own.
Outcome run(const char* model, const std::string& line, const std::string& org = "") {
  ProblemArrays p;
  forget_organics();
  input_test::start_run(model);
  CONTROLANDDIAGNOSTICS::iProblem = 3;
  if (org.empty()) return input_test::input_line(p, line);
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path dir = eraz_test::fresh_folder("refusals_of_organic_lines");
  eraz_test::write_file((dir / "dozi.org").string(), org);
  std::filesystem::current_path(dir);
  const Outcome o = input_test::input_line(p, line);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
  forget_organics();
  return o;
}

// A message with its records joined, so that a text may run over a line end.
std::string joined(std::string text) {
  for (std::size_t at; (at = text.find("\n ")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

struct Refused {
  const char* name;
  const char* model;
  std::string line;
  std::vector<std::string> says;  // texts the message holds: the problem, the field, the value
  std::vector<std::string> never = {};  // texts it must not hold: a second limit, a count gone wrong
  std::string org = "";                 // the run's organic compound file, if any
};

const char* const kSulfuricAcid = "2e-7 0 0 1e-7 0 0 0 0 0";
const char* const kNoOptions = "0 0 0 0 0 0";

std::string line(const std::string& head, const std::string& amounts = kSulfuricAcid,
                 const std::string& tail = kNoOptions) {
  return head + " " + amounts + " " + tail;
}

// An organic compound file of one compound under inorganic case
// `inorganic`, in the phases of the phase presence `presence`: an amine
// (dimethylamine) whose protonation is in force, or a neutral compound.
std::string amine_file(int inorganic, const char* presence) {
  return organic_test::dozi_org(inorganic, {{{"+ 3a ", "DMA"},
                                             {"+ 3b ", "45.08"},
                                             {"+ 5 ", presence},
                                             {"+ 8a ", "1.8e-4"},
                                             {"+ 8b ", "50"},
                                             {"+ 8c ", "DMAH"}}});
}
std::string neutral_file(int inorganic, const char* presence) {
  return organic_test::dozi_org(inorganic, {{{"+ 3a ", "ORG"}, {"+ 5 ", presence}}});
}
// The amine of amine_file in the aqueous phase with one salt, that with SO4--.
std::string amine_sulfate_file() {
  return organic_test::dozi_org(1, {{{"+ 3a ", "DMA"},
                                     {"+ 3b ", "45.08"},
                                     {"+ 8a ", "1.8e-4"},
                                     {"+ 8b ", "50"},
                                     {"+ 8c ", "DMAH"},
                                     {"+ 14a ", "0.5"},
                                     {"+ 14d ", "100"}}});
}
// The options of a line with one compound: no gas option, no pair, 1e-7 mol
// of the compound and its six options, the liquid/liquid option (field 27)
// `liqliq`.
std::string compound_options(const char* liqliq = "0") {
  return std::string("0 0 0 0 0 0  1e-7 0 0 0 0 ") + liqliq + " 0";
}
// The six options of a line with one compound (fields 23 to 28, after the
// amount of 1e-7 mol in field 22), no gas option and no pair before them.
std::string organic_options(const char* options) { return std::string("0 0 0 0 0 0  1e-7 ") + options; }
const char* const kAmmonia = "0 0 0 0 0 0 0 0 1e-8";

class Refusals : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusals, NameTheProblemTheFieldAndTheValueAsEntered) {
  const Refused& c = GetParam();
  const Outcome o = run(c.model, c.line, c.org);
  ASSERT_TRUE(o.stopped) << o.text;
  EXPECT_EQ(o.text.rfind("\n Error - problem 3:", 0), 0u) << o.text;
  EXPECT_EQ(o.text.find('*'), std::string::npos) << o.text;
  for (const std::string& s : c.says) EXPECT_NE(joined(o.text).find(s), std::string::npos) << s << "\n" << o.text;
  for (const std::string& s : c.never) EXPECT_EQ(joined(o.text).find(s), std::string::npos) << s << "\n" << o.text;
}

INSTANTIATE_TEST_SUITE_P(
    Input, Refusals,
    ::testing::Values(
        // Values far beyond a field of the message.
        Refused{"HugeTemperature", "trop", line("1e300 1 1 1 0 0.5"), {"the temperature (1e300 K) is outside"}},
        Refused{"HugePressure", "trop", line("298.15 1D300 1 1 0 0.5"), {"the pressure (1D300 atm) is outside"}},
        Refused{"HugeVolume", "trop", line("298.15 1 1e300 1 0 0.5"), {"the system volume (1e300 m^3) is outside"}},
        Refused{"HugeHumidity", "trop", line("298.15 1 1 1 0 1e300"),
                {"the relative humidity (1e300, field 6) is outside"}},
        // 80 for 80 %: told that the humidity is a fraction, and which.
        Refused{"HumidityAsAPercentage", "trop", line("298.15 1 1 1 0 80"),
                {"the relative humidity (80, field 6) is outside", "a fraction, not a percentage: 80 % is 0.8000.",
                 "Give a relative humidity (field 6) from 0.0099 to 0.9999."}},
        // Saturation, and just above it, is no percentage: told the note of
        // a humidity of 1.0 and the range.
        Refused{"HumidityOfExactlyOne", "trop", line("298.15 1 1 1 0 1.0"),
                {"the relative humidity (1.0, field 6) is outside", "cannot be set to a value of 1.0",
                 "Give a relative humidity (field 6) from 0.0099 to 0.9999, or a total of water"},
                {"percentage"}},
        Refused{"HumidityJustAboveOne", "trop", line("298.15 1 1 1 0 1.00001"),
                {"the relative humidity (1.00001, field 6) is outside", "cannot be set to a value of 1.0",
                 "Give a relative humidity (field 6) from 0.0099 to 0.9999, or a total of water"},
                {"percentage", "80 %"}},
        // A temperature in degrees Celsius and a pressure in hPa are told so,
        // with the value in the line's unit; a pressure merely too high is not.
        Refused{"TemperatureInDegreesCelsius", "trop", line("25 1 1 1 0 0.5"),
                {"the temperature (25 K) is outside",
                 "The temperature is in kelvin: 25 looks like degrees Celsius, which is 298.15 K.",
                 "Give a temperature (field 1) within that range."}},
        Refused{"PressureInHectopascals", "trop", line("298.15 1013 1 1 0 0.5"),
                {"the pressure (1013 atm) is outside",
                 "The pressure is in atmospheres: 1013 looks like hPa (mbar), which is 0.9998 atm.",
                 "Give a pressure (field 2) within that range."},
                {"kPa", "Pa,"}},
        Refused{"PressureTooHigh", "trop", line("298.15 3 1 1 0 0.5"), {"the pressure (3 atm) is outside"},
                {"looks like"}},
        // Water option -1 just below 273.15 K: the humidity over ice is at
        // fault, not field 6, and a temperature that is taken is advised.
        Refused{"HumidityOverIceAboveTheRange", "trop",
                line("273.14 1.0 1.0 -1 0 0", "0 2e-7 0 1e-7 0 0 0 0 0", "0 0 0 0 0 1 1 3"),
                {"the relative humidity of saturation over ice (water option -1, field 4) at the temperature "
                 "(273.14 K, field 1) is 0.999903, outside the permitted range",
                 "Give a temperature (field 1) of at most 273.13 K",
                 "water option 1, field 4, and a humidity from 0.0099 to 0.9999 in field 6"},
                {"(0, field 6)"}},
        Refused{"HumidityBelowTheRange", "trop", line("298.15 1 1 1 0 0.001"),
                {"(0.001, field 6)", "Give a relative humidity (field 6) from 0.0099 to 0.9999, or a total of water"},
                {"percentage"}},
        // Above saturation over ice with ice enabled: the value as entered
        // and the limit with the digits that tell them apart (0.952588), not
        // both as 0.95259; the ways out.
        Refused{"HumidityJustAboveSaturationOverIce", "trop", line("268.15 1 1 1 0 0.95259"),
                {"the relative humidity (0.95259, field 6) is above that of saturation over ice at 268.15 K "
                 "(0.952588)",
                 "Give a relative humidity (field 6) below that of saturation over ice",
                 "water option -1, field 4", "switch ice formation off (the solid pair 1 3)"}},
        Refused{"HumidityAboveSaturationOverIceAsEntered", "trop", line("260 1 1 1 0 0.9371"),
                {"the relative humidity (0.9371, field 6) is above", "at 260 K (0.87976)"}, {"0.93710"}},
        // The pressure, the humidity and the temperature as entered.
        Refused{"PressureNotAboveTheWaterVapour", "trop", line("300.541568278649 2.539D-02 1 1 0 8.5334D-01"),
                {"the pressure (2.539D-02 atm, field 2) is not above the partial pressure of water (0.3072E-01 atm)",
                 "humidity (8.5334D-01, field 6) and temperature (300.541568278649 K, field 1)",
                 "Give a pressure (field 2) above that partial pressure, or a lower relative humidity (field 6)"}},
        // A count of solid pairs outside 0 to 30 is refused as such, with
        // the range, as entered ("-01", not the number it reads as), and a
        // count beyond any line is not turned into a count of integers.
        Refused{"NegativeNumberOfSolidPairs", "trop", line("298.15 1 1 1 0 0.5", kSulfuricAcid, "0 0 0 0 0 -01"),
                {"the number of solid pairs (field 21) is -01; it must lie from 0 to 30.", "Give 0 where no solid",
                 "one for each solid at most (30)"},
                {"-2 integers", "is -1;"}},
        Refused{"ThirtyOneSolidPairs", "trop", line("298.15 1 1 1 0 0.5", kSulfuricAcid, "0 0 0 0 0 31"),
                {"the number of solid pairs (field 21) is 31; it must lie from 0 to 30."}, {"numbers remain"}},
        Refused{"NumberOfSolidPairsBeyondAnyLine", "trop",
                line("298.15 1 1 1 0 0.5", kSulfuricAcid, "0 0 0 0 0 99999999999"),
                {"the number of solid pairs (field 21) is 99999999999; it must lie from 0 to 30."},
                {"two integers are required", "options for"}},
        Refused{"SolidNumberOutOfBounds", "trop", line("298.15 1 1 1 0 0.5", kSulfuricAcid, "0 0 0 0 0 2 1 3 031 3"),
                {"the solid number of pair 2 (031, field 24) is not that of a solid of the model, which are numbered "
                 "1 to 30",
                 "leave the pair out and lower field 21 by one"}},
        // Every amount above the limit is named, not the last alone.
        Refused{"SodiumAndChlorideAboveTheLimit", "25oC", line("298.15 1 1 1 0 0.8", "0 0 2e4 0 0 2.0E4 0 0 0"),
                {"The amount of Na(aq) (field 9) is 2e4 moles and the amount of Cl(aq) (field 12) is 2.0E4 moles",
                 "Give at most 0.1000E+05 moles of each."},
                {"must be below"}},
        // The limit with the digits that tell the nearest offender from it,
        // whichever comes first: the limit itself, 0.100000E+05.
        Refused{"SodiumAndChlorideJustAboveTheLimit", "25oC", line("298.15 1 1 1 0 0.8", "0 0 2e4 0 0 10000.1 0 0 0"),
                {"upper limit of  0.100000E+05.", "may be at most this limit",
                 "the amount of Cl(aq) (field 12) is 10000.1 moles", "0.100000E-23 to 0.100000E+05 moles",
                 "Give at most 0.100000E+05 moles of each."},
                {"0.100001E+05", "0.1000E+05"}},
        Refused{"SolidOptionOfAPair", "trop", line("298.15 1.0 1.0 1 0 0.80", "0 2.0E-8 0 1.0E-8 0 0 0 0 0",
                                                   "0 0 3 0 0 1 10 1"),
                {"solid option must be 0, 3 or 4 (that of solid 10, (NH4)2SO4, field 23, is 1).",
                 "Give 0 where the solid may form, or 3 or 4 where it is switched off (field 23)."}},
        // An option of ice that the program does not know, at a fixed
        // humidity (whose step sets the option of ice itself), is refused as
        // that of any other solid: never replaced by 4 and solved, nor told
        // that ice would form.
        Refused{"IceOptionAboveFourAtAFixedHumidity", "trop", line("298.15 1 1 1 0 0.8", kSulfuricAcid,
                                                                  "0 0 0 0 0 1 1 5"),
                {"solid option must be 0, 3 or 4 (that of solid 1, H2O(s), field 23, is 5).",
                 "Give 0 where the solid may form, or 3 or 4 where it is switched off (field 23)."}},
        Refused{"IceOptionOfThreeCharactersOverIce", "trop", line("260 1 1 -1 0 0", kSulfuricAcid,
                                                                 "0 0 0 0 0 1 1 100"),
                {"(that of solid 1, H2O(s), field 23, is 100)."}},
        Refused{"NegativeIceOptionAboveSaturationOverIce", "trop", line("268.15 1 1 1 0 0.99", kSulfuricAcid,
                                                                       "0 0 0 0 0 1 1 -5"),
                {"(that of solid 1, H2O(s), field 23, is -5)."}, {"saturation over ice"}},
        // One limit throughout: the first records' 263.14999 K, not also
        // 263.15 K in the advice.
        Refused{"HeldCompositionJustBelowItsTemperature", "friese",
                line("263.14998 1 1 1 0 0.8", "0 0 1e-7 0 0 1e-7 0 0 0"),
                {"temperatures from 263.14999 K (the temperature entered is 263.14998 K)",
                 "only from that temperature. Give a temperature (field 1) of at least 263.14999 K."},
                {"263.15 K", "of at least that"}},
        // Fewer digits that print as the limit only once rounded: the limit
        // itself, as for 263.14998 K, never 263.1500.
        Refused{"HeldCompositionBelowItsTemperatureInFourDecimals", "friese",
                line("263.1499 1 1 1 0 0.8", "0 0 1e-7 0 0 1e-7 0 0 0"),
                {"temperatures from 263.14999 K (the temperature entered is 263.1499 K)",
                 "Give a temperature (field 1) of at least 263.14999 K."},
                {"263.1500"}},
        Refused{"TinyWaterOfOptionTwo", "trop", line("298.15 1 1 2 0 1e-5000"),
                {"too small for water option 2", "The water (field 6) is 1e-5000 moles", "Give at least",
                 "moles of water (field 6)"}},
        Refused{"TinyWaterOfOptionThree", "trop", line("298.15 1 1 3 0 1e-5000"),
                {"total amount of water in the system (1e-5000 moles) is outside"}},
        // An ion the model does not take: one wording in every model.
        Refused{"SodiumInModelII", "trop", line("298.15 1 1 1 0 0.5", "0 0 2E-7 1e-7 0 0 0 0 0"),
                {"the ion Na+ is not permitted in this model", "Na+ (field 9) as 2E-7 moles",
                 "Models I and II take no Na+", "Give 0 for Na+ (field 9)"}},
        Refused{"BromideInModelIII", "25oC", line("298.15 1 1 1 0 0.5", "1e-7 0 0 0 0 0 1e-7 0 0"),
                {"the ion Br- is not permitted in this model", "Br- (field 13) as 1e-7 moles",
                 "Model III takes no Br-", "Give 0 for Br- (field 13)"}},
        Refused{"BromideInModelIV", "friese", line("298.15 1 1 1 0 0.7", "1e-7 0 0 0 0 0 1e-7 0 0"),
                {"the ion Br- is not permitted in this model", "Br- (field 13) as 1e-7 moles",
                 "Model IV takes no Br-", "Give 0 for Br- (field 13)"}},
        // Just beyond the limit of the charge balance: the share printed
        // with the digits that show it above 0.001.
        Refused{"ImbalanceJustAboveTheLimit", "trop", line("298.15 1 1 1 0 0.5", "2.00401e-7 0 0 1e-7 0 0 0 0 0"),
                {"fields 7 to 9", "fields 10 to 14", "their difference is 0.001001 of their sum",
                 "must be below 0.001"}},
        // 10 atm is refused (the limit is 2 atm) and read as kPa, 0.0987 atm,
        // which is within it; as hPa it would be below the least pressure.
        Refused{"PressureOfTenInKilopascals", "trop", line("298.15 10 1 1 0 0.5"),
                {"the pressure (10 atm) is outside",
                 "The pressure is in atmospheres: 10 looks like kPa, which is 0.0987 atm."},
                {"hPa", "or Pa"}},
        // NH3 alone beside an amine that both liquid phases take: under
        // inorganic case 3 the NH4+ it forms enters the second liquid phase,
        // where no anion follows it. The compound, the case and the two ways
        // out are named.
        Refused{"AmmoniaIntoTheSecondPhaseUnderTheThirdCase", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kAmmonia, compound_options()),
                {"cations in the second liquid phase are marked as variables, but not anions.",
                 "The cations are NH4(li). Compound 1, DMA (phase presence 3, item + 5 of compound 1 in dozi.org; "
                 "liquid/liquid option 0, field 27), enters the second liquid phase, and inorganic case 3 (item + 1a "
                 "of dozi.org) lets every inorganic ion into it: the NH4+ that forms from NH3 (field 15) passes into "
                 "it, but no anion follows",
                 "Give inorganic case 1 or 2 (item + 1a of dozi.org), which keeps NH4+ in the aqueous phase, or the "
                 "liquid/liquid option 3 to compound 1 (field 27), which keeps the compound in the aqueous phase."},
                {},
                amine_file(3, "3")},
        // A second compound of both liquid phases that the liquid/liquid
        // option 3 keeps in the aqueous phase is named neither among those
        // that enter the second phase nor in the advice.
        Refused{"AmmoniaIntoTheSecondPhaseBesideACompoundKeptInTheAqueousPhase", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kAmmonia, "0 0 0 0 0 0  1e-7 1e-7 0 0 0 0 0 0 0 0 0 3 0 0"),
                {"Compound 1, DMA (phase presence 3, item + 5 of compound 1 in dozi.org; liquid/liquid option 0, "
                 "field 32), enters the second liquid phase",
                 "or the liquid/liquid option 3 to compound 1 (field 32), which keeps the compound in the aqueous "
                 "phase."},
                {"ORG", "compound 2", "field 33"},
                organic_test::dozi_org(3, {{{"+ 3a ", "DMA"},
                                            {"+ 3b ", "45.08"},
                                            {"+ 5 ", "3"},
                                            {"+ 8a ", "1.8e-4"},
                                            {"+ 8b ", "50"},
                                            {"+ 8c ", "DMAH"}},
                                           {{"+ 3a ", "ORG"}, {"+ 5 ", "3"}}})},
        // Confined to the second liquid phase, a compound has no option
        // that helps: only the inorganic case is advised. NH4+ with OH-
        // gives the NH3.
        Refused{"AmmoniumWithHydroxideIntoTheSecondPhaseUnderTheThirdCase", "trop",
                line("298.15 1.0 1.0 1 0 0.80", "0 1e-8 0 0 0 0 0 1e-8 0", compound_options()),
                {"Compound 1, ORG (phase presence 2, item + 5 of compound 1 in dozi.org), enters",
                 "from NH4+ (field 8) and OH- (field 14), which give NH3, passes into it",
                 "Give inorganic case 1 or 2 (item + 1a of dozi.org), which keeps NH4+ in the aqueous phase."},
                {"liquid/liquid option"},
                neutral_file(3, "2")},
        // The amine's cation in the second liquid phase with water
        // dissociation switched off: no anion can stand beside it.
        Refused{"AmineOfTheSecondPhaseWithoutWaterDissociation", "trop",
                line("298.15 1.0 1.0 1 -1 0.80", kSulfuricAcid, compound_options()),
                {"cations in the second liquid phase are marked as variables, but not anions.",
                 "The cations are H(li) and DMAH(li).",
                 "the water dissociation switch (field 5) is -1: water does not dissociate, which keeps OH- out of "
                 "that phase",
                 "Give the switch 0 (decided by the program) or 1 (on)."},
                {},
                amine_file(1, "2")},
        // An organic option that its group does not take is refused, never
        // taken as another (a dissociation option of 5 as 0); so is one for a
        // species the compound lacks (a gas option of 7 without a gas).
        Refused{"GasOptionOfACompoundWithoutAGas", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("7 0 0 0 0 0")),
                {"the gas option of organic compound 1, ORG (field 23), is 7; it must be 0, 3 or 4.",
                 "Give 0 where its gas may form, or 3 or 4 where it is kept out (field 23)."},
                {},
                neutral_file(1, "1")},
        Refused{"MixedSolidOptionOfMinusOne", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 -1 0 0 0")),
                {"the mixed-solid option of organic compound 1, ORG (field 25), is -1",
                 "Give 0, 3 or 4 (field 25): the ideal solid mixture never forms, so the option has no effect."},
                {},
                neutral_file(1, "1")},
        Refused{"DissociationOptionOfFiveAsEntered", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 0 05 0 0")),
                {"the dissociation option of organic compound 1, DMA (field 26), is 05; it must be 0, 3 or 4.",
                 "Give 0 where its acid dissociation or amine protonation takes place, or 3 or 4 where it does not "
                 "(field 26)."},
                {},
                amine_file(1, "1")},
        // On a line the liquid/liquid option 2 is no value of the option, as
        // it is on the form for a compound of both phases; nor is it for a
        // compound of the second liquid phase alone, whose form takes it.
        Refused{"LiquidLiquidOptionOfTwoOnALine", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 0 0 2 0")),
                {"the liquid/liquid option of organic compound 1, ORG (field 27), is 2; it must be 0, 3 or 4.",
                 "or 3 or 4 where it stays in the aqueous phase (field 27)."},
                {"hydrophobic", "PhasePresence"},
                neutral_file(1, "3")},
        Refused{"LiquidLiquidOptionOfTwoOnALineForACompoundOfTheSecondPhase", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 0 0 2 0")),
                {"the liquid/liquid option of organic compound 1, ORG (field 27), is 2; it must be 0, 3 or 4."},
                {"hydrophobic", "PhasePresence"},
                neutral_file(1, "2")},
        Refused{"SaltOptionAboveSeven", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 0 0 0 8")),
                {"the salt option of organic compound 1, DMA (field 28), is 8; it must lie from 0 to 7.",
                 "1 for that with SO4--, 2 with NO3- and 4 with Cl-, or 0 where all may form (field 28)."},
                {"should not occur", "neutral species number"},
                amine_sulfate_file()},
        Refused{"SaltOptionOfACompoundThatIsNoAmine", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 0 0 0 1")),
                {"the salt option of organic compound 1, ORG (field 28), is 1: it keeps the compound's aminium salt "
                 "with SO4-- from forming, but the compound is no amine and forms no aminium salt. Give 0 (field "
                 "28)."},
                {"should not occur"},
                neutral_file(1, "1")},
        Refused{"SaltOptionOfASaltTheAmineLacks", "trop",
                line("298.15 1.0 1.0 1 0 0.80", kSulfuricAcid, organic_options("0 0 0 0 0 3")),
                {"the salt option of organic compound 1, DMA (field 28), is 3: it keeps the compound's aminium salt "
                 "with NO3- from forming, but the compound forms no such salt (dozi.org gives it no dissolution "
                 "constant of that salt).",
                 "Give the sum of the codes of the salts it forms that may not form (1 for that with SO4--), or 0 "
                 "(field 28)."},
                {"AmineSaltsOff"},
                amine_sulfate_file()},
        Refused{"AmineWithoutProtonsOrWaterDissociation", "trop",
                line("298.15 1.0 1.0 1 -1 0.80", "0 0 0 0 0 0 0 0 0", compound_options()),
                {"there are one or more dissociating amines present in the liquid phase.",
                 "The water dissociation switch (field 5) is -1: water does not dissociate. Give it 0 (decided by "
                 "the program) or 1 (on)."},
                {},
                amine_file(2, "2")}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// A problem that came another way (the web form, a calling program) has no
// text as entered: its value is printed in a field wide enough for it.
TEST(RefusalsWithoutALine, PrintTheValueInAFieldThatHoldsIt) {
  input_test::start_run("trop");
  GETDATA_RELATED::CLEARENTEREDVALUES();
  const Outcome o = input_test::capture([] { INPUT_REFUSALS::temperature_outside(1e300Q, 180, 330); });
  EXPECT_TRUE(o.stopped);
  EXPECT_NE(o.text.find("the temperature (1.000000E+0300 K) is outside"), std::string::npos) << o.text;
  const Outcome near = input_test::capture([] { INPUT_REFUSALS::temperature_outside(179.99998Q, 180, 330); });
  EXPECT_NE(near.text.find("the temperature (179.99998 K) is outside"), std::string::npos) << near.text;
  // An exponent of three digits keeps its letter (not 0.100-299).
  const Outcome tiny = input_test::capture([] { INPUT_REFUSALS::volume_outside(1e-300Q, 0.1Q, 10); });
  EXPECT_NE(tiny.text.find("the system volume (0.100E-0299 m^3) is outside"), std::string::npos) << tiny.text;
  // No field and no solid pair to name: the ways out in words alone.
  const Outcome ice = input_test::capture([] { INPUT_REFUSALS::humidity_above_ice(260, 0.8797Q, 0.95Q); });
  EXPECT_NE(joined(ice.text).find("the relative humidity (0.95000) is above that of saturation over ice at 260.00 K "
                                  "(0.87970)"),
            std::string::npos)
      << ice.text;
  EXPECT_NE(joined(ice.text).find("switch ice formation off to obtain"), std::string::npos) << ice.text;
  EXPECT_EQ(ice.text.find("field"), std::string::npos) << ice.text;
  // An organic option of a calling program's record: the compound and the
  // number, no field.
  REFERENCE1::NAMES_SPECIES_R(3, 3) = "ORG(aq)";
  const Outcome option = input_test::capture([] {
    INPUT_REFUSALS::organic_option_unknown(GETDATA_RELATED::kOrgDissociation, 1, 7);
  });
  EXPECT_NE(joined(option.text).find("the dissociation option of organic compound 1, ORG, is 7; it must be 0, 3 or "
                                     "4. Give 0 where its acid dissociation or amine protonation takes place, or 3 "
                                     "or 4 where it does not."),
            std::string::npos)
      << option.text;
}

// Model IV, H+ and NH3 with Br- at 250 K: the bromide is refused first, at
// any temperature, so that a temperature raised as the rule of the
// composition advises never meets it. With Cl- in its place the temperature
// is refused, and at the temperature advised the line is built.
TEST(RefusalAdvice, FollowedPassesTheRulesOfTheModel) {
  const std::string bromide = "1e-07 0 0 0 0 0 1e-07 0 1e-07";
  for (const char* T : {"250.0", "263.15"}) {
    const Outcome o = run("friese", line(std::string(T) + " 1.0 1.0 1 0 0.7", bromide));
    EXPECT_TRUE(o.stopped);
    EXPECT_NE(joined(o.text).find("Give 0 for Br- (field 13)"), std::string::npos) << T << "\n" << o.text;
  }
  const std::string chloride = "1e-07 0 0 0 0 1e-07 0 0 1e-07";
  const Outcome cold = run("friese", line("250.0 1.0 1.0 1 0 0.7", chloride));
  EXPECT_NE(joined(cold.text).find("Give a temperature (field 1) of at least 263.15 K."), std::string::npos)
      << cold.text;
  EXPECT_FALSE(run("friese", line("263.15 1.0 1.0 1 0 0.7", chloride)).stopped);
}

// The refusals of ions of one sign in the second liquid phase, their advice
// followed: the other inorganic cases, the compound kept in the aqueous
// phase, water dissociation left to the program or switched on.
TEST(RefusalAdvice, OfIonsOfOneSignInTheSecondPhaseFollowedBuildsTheProblem) {
  const std::string head = "298.15 1.0 1.0 1 0 0.80";
  for (const int inorganic : {1, 2})
    EXPECT_FALSE(run("trop", line(head, kAmmonia, compound_options()), amine_file(inorganic, "3")).stopped)
        << inorganic;
  EXPECT_FALSE(run("trop", line(head, kAmmonia, compound_options("3")), amine_file(3, "3")).stopped);
  for (const char* dissociation : {"0", "1"}) {
    const std::string switched = std::string("298.15 1.0 1.0 1 ") + dissociation + " 0.80";
    EXPECT_FALSE(run("trop", line(switched, kSulfuricAcid, compound_options()), amine_file(1, "2")).stopped)
        << dissociation;
    EXPECT_FALSE(run("trop", line(switched, "0 0 0 0 0 0 0 0 0", compound_options()), amine_file(2, "2")).stopped)
        << dissociation;
  }
}

// The organic options advised are taken: 0, 3 and 4 in every group, also
// for a species the compound lacks (a gas, a solid, ions, the second liquid
// phase), which they leave unchanged; the salt options that name the salts
// an amine forms, and any with its protonation switched off, however few
// salts it has.
TEST(RefusalAdvice, OfOrganicOptionsFollowedBuildsTheProblem) {
  const std::string head = "298.15 1.0 1.0 1 0 0.80";
  for (const char* options : {"0 0 0 0 0 0", "3 3 3 3 3 0", "4 4 4 4 4 0"}) {
    const Outcome o = run("trop", line(head, kSulfuricAcid, organic_options(options)), neutral_file(1, "1"));
    EXPECT_FALSE(o.stopped) << options << "\n" << o.text;
  }
  for (const char* options : {"0 0 0 0 0 1", "0 0 0 3 0 1", "0 0 0 4 0 0", "0 0 0 0 0 0"}) {
    const Outcome o = run("trop", line(head, kSulfuricAcid, organic_options(options)), amine_sulfate_file());
    EXPECT_FALSE(o.stopped) << options << "\n" << o.text;
  }
}

// A line that breaks every rule of a held composition is told every change
// at once: the temperature, the humidity and the solid; with all three made
// it is built, and with any one left out it is refused.
TEST(RefusalAdvice, NamesEveryRuleOfAHeldCompositionTheLineBreaks) {
  const std::string salt = "0 0 1e-7 0 0 1e-7 0 0 0";
  const Outcome o = run("friese", line("250 1 1 1 0 0.5", salt, "0 0 0 0 0 1 27 3"));
  ASSERT_TRUE(o.stopped);
  const std::string why = joined(o.text);
  for (const char* s : {"temperatures from 263.15 K", "Give a temperature (field 1) of at least 263.15 K.",
                        "Give also a relative humidity (field 6) of at least 0.60, or the total water",
                        "give also solid 27, NaCl (field 23), the option 0 in place of 3, or leave its pair out."})
    EXPECT_NE(why.find(s), std::string::npos) << s << "\n" << o.text;
  EXPECT_FALSE(run("friese", line("263.15 1 1 1 0 0.6", salt, "0 0 0 0 0 1 27 0")).stopped);
  for (const std::string& partly : {line("263.15 1 1 1 0 0.5", salt, "0 0 0 0 0 1 27 0"),
                                    line("250 1 1 1 0 0.6", salt, "0 0 0 0 0 1 27 0"),
                                    line("263.15 1 1 1 0 0.6", salt, "0 0 0 0 0 1 27 3")})
    EXPECT_TRUE(run("friese", partly).stopped) << partly;
}

}  // namespace
