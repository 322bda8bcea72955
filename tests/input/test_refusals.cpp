// The refusals of the input checks as a user meets them: each names the
// problem, the field and the value as the line wrote it (never asterisks),
// and the changes it advises, made, pass the rules of the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "input/getdata_related.h"
#include "input/input_routines_refusals.h"
#include "input_run_support.h"

namespace {

using input_test::Outcome;
using input_test::ProblemArrays;

// A line of the third problem of a fresh run of the model type.
Outcome run(const char* model, const std::string& line) {
  ProblemArrays p;
  input_test::start_run(model);
  CONTROLANDDIAGNOSTICS::iProblem = 3;
  return input_test::input_line(p, line);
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
};

const char* const kSulfuricAcid = "2e-7 0 0 1e-7 0 0 0 0 0";
const char* const kNoOptions = "0 0 0 0 0 0";

std::string line(const std::string& head, const std::string& amounts = kSulfuricAcid,
                 const std::string& tail = kNoOptions) {
  return head + " " + amounts + " " + tail;
}

class Refusals : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusals, NameTheProblemTheFieldAndTheValueAsEntered) {
  const Refused& c = GetParam();
  const Outcome o = run(c.model, c.line);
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
                 "must be below 0.001"}}),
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
