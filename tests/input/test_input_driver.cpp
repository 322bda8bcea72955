// The input driver: the checks of a problem in their order with the message of
// the first fault, and the problem that a line builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "input/input_routines.h"
#include "input/primaryamounts_routines.h"
#include "input_run_support.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference2.h"

namespace {

using input_test::built;
using input_test::capture;
using input_test::first_problem;
using input_test::input_line;
using input_test::lines;
using input_test::Outcome;
using input_test::ProblemArrays;

// A problem line: "T P V water-option dissociation-switch water-value", the
// nine amounts H NH4 Na SO4 NO3 Cl Br OH NH3, then the gas options, the number
// of solid pairs and the pairs.
std::string problem(const std::string& head, const std::string& amounts, const std::string& tail = "0 0 0 0 0 0") {
  // The fields run in order across the three parts. The head gives fields 1 to 6 and the nine
  // amounts give fields 7 to 15. The default tail sets the five gas options (fields 16 to 20) to 0
  // and field 21, the count of solid pairs, to 0. A tail of "0 0 0 0 0 1 10 2" therefore puts one
  // pair in fields 22 and 23: solid 10 with option 2.
  return head + " " + amounts + " " + tail;
}

// This is 0.002 mol of H+ and 0.001 mol of SO4--. The cation charge of 0.002 equals the anion
// charge of 2 × 0.001, so the amounts pass the charge balance and each case that uses them reaches
// the one check it aims at.
const char* const kH2SO4 = "0.002 0 0 0.001 0 0 0 0 0";

// One case of the parameterised check. The name becomes the test's suffix, the model is passed to
// first_problem together with the line, and the message must equal everything the run wrote.
struct FirstFault {
  const char* name;
  const char* model;
  std::string line;
  std::string message;  // the whole text written
};

// This fixture only carries the FirstFault parameter; each case starts from fresh ProblemArrays
// inside the test body.
class InputChecks : public ::testing::TestWithParam<FirstFault> {};

// Because the text must match exactly, the run has to stop after writing only the first fault's
// message. A second message, or a missing blank line, fails the case even when the first fault is
// the right one.
TEST_P(InputChecks, ReportOnlyTheFirstFault) {
  const FirstFault& c = GetParam();
  ProblemArrays p;
  // The model name is given alongside the line, so the same line can pass under one model and fail
  // under another, as Na+ does under trop and 25oC.
  const Outcome o = first_problem(p, c.model, c.line);
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, c.message);
}

// This note sits between the range and the advice in the message for a humidity above the range;
// the below-range case has no note. Like the other blocks, it opens with an empty entry for the
// blank line before it.
const std::string kRhNote = lines({"", " Note that the relative humidity cannot be set to a value",
                                   " of 1.0, which is the equilibrium value above pure water.",
                                   " This is because systems at fixed relative humidity modelled",
                                   " by this program must contain electrolytes. Such systems",
                                   " would only approach equilibrium with a relative humidity of",
                                   " 1.0 if an infinite amount of liquid water were present.",
                                   " For this reason the maximum permitted relative humidity is",
                                   " set less than 1.0 by a small amount."});

// The message of an amount below the minimum, naming the solute, its field
// and its amount as the line wrote it.
std::string below_the_minimum(const std::string& solute, const std::string& amount) {
  // The amount is passed as a string, not a number, so the expected text keeps the line's own
  // spelling. Texts such as "1e-5000", "1e-10000" and "3D-6000" come back unchanged, even though
  // none of them survives as a non-zero binary128 value. Among the cases that use this message,
  // only the solute name, its field and that text vary.
  return lines({"", " Error - the number of moles of one or more solutes has a",
                " value below the permitted lower limit of  0.1000E-23. The",
                " amount of any solute that is greater than zero must also", " be at least this lower limit.",
                " The amount of " + solute + " is " + amount + " moles; the permitted",
                " amounts are 0, and 0.1000E-23 to 0.1000E+05 moles. Give 0 or at",
                " least 0.1000E-23 moles of it. Stop in routine Input."});
}

// The lambda at the end turns each case's name into its test name, so names must be distinct and
// valid as identifiers. Several cases carry two faults, such as 170 K with 3 atm, or Br- at 250 K
// under friese. In those, the expected text fixes which check runs first, and that order must hold
// if the checks are reordered.
INSTANTIATE_TEST_SUITE_P(
    Messages, InputChecks,
    ::testing::Values(
        FirstFault{"WaterOptionFive", "trop", problem("298.15 1 1 5 0 0.5", kH2SO4),
                   lines({"", " Error - water option (5, field 4) must be -1, or 1 to 4.", " Stop in routine Input."})},
        FirstFault{"DissociationSwitchTwo", "trop", problem("298.15 1 1 1 2 0.5", kH2SO4),
                   lines({"", " Error - water dissociation switch (2, field 5) must be -1, 0 or 1.", " Stop in routine Input."})},
        FirstFault{"NoWaterGiven", "trop", problem("298.15 1 1 2 0 0", kH2SO4),
                   lines({"", " Error - the total amount of water in the system, entered",
                          " as 0 moles, must be greater than zero.",
                          " Give a total of water (field 6) above zero, or fix the relative",
                          " humidity (water option 1, field 4). Stop in routine Input."})},
        FirstFault{"IceOptionAtFreezing", "trop", problem("273.15 1 1 -1 0 0", kH2SO4),
                   lines({"", " Error - the temperature (273.15 K, field 1) must be below 273.15 K",
                          " for the relative humidity of saturation over ice",
                          " (water option -1, field 4).",
                          " Give a temperature (field 1) of at most 273.13 K, where the",
                          " humidity of saturation over ice lies within the model's range,",
                          " or fix the relative humidity itself (water option 1, field 4,",
                          " and a humidity in field 6). Stop in routine Input."})},
        FirstFault{"TemperatureAndPressureOutOfRange", "trop", problem("170 3 1 1 0 0.5", kH2SO4),
                   lines({"", " Error - the temperature (170 K) is outside the",
                          " permitted range of 180.00 to 330.00 K.",
                          " Give a temperature (field 1) within that range. Stop in routine", " Input."})},
        // The temperature is checked before the water option -1 needs the
        // vapour pressures, which hold only within the model's range.
        FirstFault{"TemperatureBeforeTheHumidityOverIce", "friese", problem("100 1 1 -1 0 0", kH2SO4),
                   lines({"", " Error - the temperature (100 K) is outside the",
                          " permitted range of 180.00 to 330.00 K.",
                          " Give a temperature (field 1) within that range. Stop in routine", " Input."})},
        // A value that prints as its limit gets the digits that tell them apart.
        FirstFault{"TemperatureJustBelowTheRange", "trop", problem("179.99998 1 1 1 0 0.5", kH2SO4),
                   lines({"", " Error - the temperature (179.99998 K) is outside the",
                          " permitted range of 179.99999 to 330.00001 K.",
                          " Give a temperature (field 1) within that range. Stop in routine", " Input."})},
        FirstFault{"VolumeJustBelowTheRange", "trop", problem("298.15 1 0.0999999 1 0 0.5", kH2SO4),
                   lines({"", " Error - the system volume (0.0999999 m^3) is outside the",
                          " permitted range of   0.100000 to  10.000000 m^3.",
                          " Give a volume (field 3) within that range. Stop in routine", " Input."})},
        FirstFault{"TemperatureOf25oC", "25oC", problem("298.16 1 1 1 0 0.5", kH2SO4),
                   lines({"", " Error - the temperature (298.16 K) is outside the",
                          " permitted range of 298.14999 to 298.15001 K.",
                          " Give a temperature (field 1) within that range. Stop in routine", " Input."})},
        FirstFault{"Pressure", "trop", problem("298.15 3 1 1 0 0.5", kH2SO4),
                   lines({"", " Error - the pressure (3 atm) is outside the",
                          " permitted range of  0.010 to  2.000 atm.",
                          " Give a pressure (field 2) within that range. Stop in routine", " Input."})},
        FirstFault{"Volume", "trop", problem("298.15 1 20 1 0 0.5", kH2SO4),
                   lines({"", " Error - the system volume (20 m^3) is outside the",
                          " permitted range of   0.100 to  10.000 m^3.",
                          " Give a volume (field 3) within that range. Stop in routine", " Input."})},
        FirstFault{"HumidityAboveTheRange", "trop", problem("298.15 1 1 1 0 0.99991", kH2SO4),
                   lines({"", " Error - the relative humidity (0.99991, field 6) is outside the",
                          " permitted range of  0.00990 to  0.99990."}) +
                       kRhNote +
                       lines({" Give a relative humidity (field 6) from 0.00990 to 0.99990, or a",
                              " total of water (water options 2 to 4, field 4). Stop in routine", " Input."})},
        FirstFault{"HumidityBelowTheRange", "trop", problem("298.15 1 1 1 0 0.0098", kH2SO4),
                   lines({"", " Error - the relative humidity (0.0098, field 6) is outside the",
                          " permitted range of  0.0099 to  0.9999.",
                          " Give a relative humidity (field 6) from 0.0099 to 0.9999, or a",
                          " total of water (water options 2 to 4, field 4). Stop in routine", " Input."})},
        // The water vapour of a fixed humidity must leave some pressure for the air.
        FirstFault{"PressureNotAboveTheWaterPressure", "trop", problem("298.15 0.01 0.1 1 0 0.8", kH2SO4),
                   lines({"", " Error - the pressure (0.01 atm, field 2) is not above the",
                          " partial pressure of water (0.2500E-01 atm) at the relative",
                          " humidity (0.8, field 6) and temperature (298.15 K, field 1)", " entered.",
                          " With a fixed relative humidity the water vapour shares the total",
                          " pressure with the air, and must leave some of it to the air.",
                          " Give a pressure (field 2) above that partial pressure, or a",
                          " lower relative humidity (field 6) or temperature (field 1). Stop",
                          " in routine Input."})},
        FirstFault{"NegativeAmount", "trop", problem("298.15 1 1 1 0 0.5", "0 -0.001 0 0 0 0 0 0 0"),
                   lines({"", " Error - the number of moles of one or more solutes is",
                          " negative: the amount of NH4(aq) (field 8) is -0.001 moles. Give",
                          " 0 or a positive amount. Stop in routine Input."})},
        // Every negative amount is named, each as the line wrote it.
        FirstFault{"NegativeAmounts", "trop", problem("298.15 1 1 1 0 0.5", "0.002 -1.5E-3 0 -1d-6 0 0 0 0 -7e-8"),
                   lines({"", " Error - the number of moles of one or more solutes is",
                          " negative: the amount of NH4(aq) (field 8) is -1.5E-3 moles, the",
                          " amount of SO4(aq) (field 10) is -1d-6 moles and the amount of",
                          " NH3(aq) (field 15) is -7e-8 moles. Give 0 or a positive amount.",
                          " Stop in routine Input."})},
        FirstFault{"AmountBelowTheMinimum", "trop", problem("298.15 1 1 1 0 0.5", "0.002 1e-25 0 0.001 0 0 0 0 0"),
                   below_the_minimum("NH4(aq) (field 8)", "1e-25")},
        FirstFault{"AmountAboveTheMaximum", "trop", problem("298.15 1 1 1 0 0.5", "2e4 0 0 1e4 0 0 0 0 0"),
                   lines({"", " Error - the number of moles of one or more solutes has a",
                          " value above the permitted upper limit of  0.1000E+05. The",
                          " amounts of all solutes may be at most this limit.",
                          " The amount of H(aq) (field 7) is 2e4 moles; the permitted",
                          " amounts are 0, and 0.1000E-23 to 0.1000E+05 moles. Give at most",
                          " 0.1000E+05 moles of it. Stop in routine Input."})},
        // Written non-zero but too small for binary128: judged as written, never as absent.
        FirstFault{"SoluteTooSmallForBinary128", "trop", problem("298.15 1 1 1 0 0.5", "0.002 1e-5000 0 0.001 0 0 0 0 0"),
                   below_the_minimum("NH4(aq) (field 8)", "1e-5000")},
        FirstFault{"SoluteWithAFiveDigitExponent", "trop", problem("298.15 1 1 1 0 0.5", "0.002 1e-10000 0 0.001 0 0 0 0 0"),
                   below_the_minimum("NH4(aq) (field 8)", "1e-10000")},
        FirstFault{"OnlySoluteTooSmallForBinary128", "trop", problem("298.15 1 1 1 0 0.5", "0 0 0 0 0 0 0 0 3D-6000"),
                   below_the_minimum("NH3(aq) (field 15)", "3D-6000")},
        FirstFault{"NegativeSoluteTooSmallForBinary128", "trop",
                   problem("298.15 1 1 1 0 0.5", "0.002 -1d-5000 0 0.001 0 0 0 0 0"),
                   lines({"", " Error - the number of moles of one or more solutes is",
                          " negative: the amount of NH4(aq) (field 8) is -1d-5000 moles.",
                          " Give 0 or a positive amount. Stop in routine Input."})},
        FirstFault{"WaterTooSmallForBinary128", "trop", problem("298.15 1 1 3 0 1e-5000", kH2SO4),
                   lines({"", " Error - the total amount of water in the system (1e-5000",
                          " moles) is outside the permitted limits of  0.1000E-23 (min)",
                          " and  0.2000E+06 (max).",
                          " Give a total of water (field 6) within these limits. Stop in", " routine Input."})},
        FirstFault{"FixedHumidityWithoutSolutes", "trop", problem("298.15 1 1 1 0 0.5", "0 0 0 0 0 0 0 0 0"),
                   lines({"", " Error - for systems in which the relative humidity is fixed",
                          " there must be solutes present. Stop in routine Input."})},
        FirstFault{"WaterNotEquilibratedWithoutSolutes", "trop", problem("298.15 1 1 3 0 1", "0 0 0 0 0 0 0 0 0"),
                   lines({"", " Error - the total moles of solutes is zero. There must be ",
                          " solutes present for systems in which the water content is",
                          " not being equilibrated with the gas phase. Stop in routine", " Input."})},
        FirstFault{"HydrogenAndHydroxide", "trop", problem("298.15 1 1 1 0 0.5", "0.001 0 0 0 0 0 0 1e-25 0"),
                   lines({"", " Error - amounts have been input for both hydrogen ion (H+) ",
                          " and hydroxide (OH-). For an acidic system, input moles of",
                          " H+ only, and for an alkaline system moles of OH- only. Stop", " in routine Input."})},
        FirstFault{"TooMuchWater", "trop", problem("298.15 1 1 2 0 3e5", kH2SO4),
                   lines({"", " Error - the total amount of water in the system (3e5",
                          " moles) is outside the permitted limits of  0.1000E-23 (min)",
                          " and  0.2000E+06 (max).",
                          " Give a total of water (field 6) within these limits. Stop in", " routine Input."})},
        FirstFault{"UnbalancedBeforeTheModelRules", "trop", problem("298.15 1 1 1 0 0.5", "0.001 0 0.001 0 0 0 0 0 0"),
                   lines({"", " Error - the sums of the charges on the cations and",
                          " anions in the system do not balance. Check the input", " composition.",
                          " The cations (H+, NH4+ and Na+, fields 7 to 9) carry 2.000E-03",
                          " mol of charge, the anions (SO4-- twice, NO3-, Cl-, Br- and OH-,",
                          " fields 10 to 14) 0.000E+00 mol: their difference is 1.0000 of",
                          " their sum, and must be below 0.001. Change the amounts so that",
                          " the two sums agree. Stop in routine Input."})},
        // Sums a little further apart than the 0.001 that is scaled away.
        FirstFault{"UnbalancedByThreeThousandths", "trop", problem("298.15 1 1 1 0 0.5", "1003e-9 0 0 0 997e-9 0 0 0 0"),
                   lines({"", " Error - the sums of the charges on the cations and",
                          " anions in the system do not balance. Check the input", " composition.",
                          " The cations (H+, NH4+ and Na+, fields 7 to 9) carry 1.003E-06",
                          " mol of charge, the anions (SO4-- twice, NO3-, Cl-, Br- and OH-,",
                          " fields 10 to 14) 9.970E-07 mol: their difference is 0.0030 of",
                          " their sum, and must be below 0.001. Change the amounts so that",
                          " the two sums agree. Stop in routine Input."})},
        FirstFault{"SodiumInTrop", "trop", problem("298.15 1 1 1 0 0.5", "0 0 0.002 0.001 0 0 0 0 0"),
                   lines({"", " Error - the ion Na+ is not permitted in this model.",
                          " The line gives Na+ (field 9) as 0.002 moles; Models I and II",
                          " take no Na+. Give 0 for Na+ (field 9), with other cations in its",
                          " place; Models III and IV take Na+. Stop in routine Input."})},
        FirstFault{"AmmoniumChlorideInTrop", "trop", problem("298.15 1 1 1 0 0.5", "0 0.001 0 0 0 0.001 0 0 0"),
                   lines({"", " Error - Cl- and Br- not permitted in this model ", " when NH4+ is also present.",
                          " The line gives Cl- (field 12) with NH4+ (field 8). Give the one",
                          " or the other, not both; Models III and IV take Cl- with NH4+.",
                          " Stop in routine Input."})},
        FirstFault{"BromideIn25oC", "25oC", problem("298.15 1 1 1 0 0.5", "0.001 0 0 0 0 0 0.001 0 0"),
                   lines({"", " Error - the ion Br- is not permitted in this model.",
                          " The line gives Br- (field 13) as 0.001 moles; Model III takes no",
                          " Br-. Give 0 for Br- (field 13), with other anions in its place;",
                          " Models I and II take Br- without NH4+ or NH3. Stop in routine",
                          " Input."})},
        FirstFault{"GasOption", "trop", problem("298.15 1 1 1 0 0.5", kH2SO4, "1 0 0 0 0 0"),
                   lines({"", " Error - gas option must be 0, 3 or 4 (that of HNO3(g), field 16, is 1).",
                          " Give 0 where the gas may form, or 3 or 4 where it is kept out",
                          " (field 16). Stop in routine Input."})},
        FirstFault{"SolidOption", "trop", problem("298.15 1 1 1 0 0.5", kH2SO4, "0 0 0 0 0 1 10 2"),
                   lines({"", " Error - solid option must be 0, 3 or 4 (that of solid 10,",
                          " (NH4)2SO4, field 23, is 2).",
                          " Give 0 where the solid may form, or 3 or 4 where it is switched",
                          " off (field 23). Stop in routine Input."})},
        FirstFault{"FrieseLowTemperature", "friese", problem("250 1 1 2 0 1", "0 0.001 0 0 0 0.001 0 0 0"),
                   lines({"", " Error - for a chemical system of this composition the model can",
                          " only be used for temperatures from 263.15 K (the temperature", " entered is 250 K).",
                          " The line gives NH4+ (field 8) and Cl- (field 12); the model",
                          " takes Na+, and NH4+ beside Cl-, only from that temperature. Give",
                          " a temperature (field 1) of at least 263.15 K. Stop in routine",
                          " FrieseModelTraps."})},
        FirstFault{"FrieseJustBelowTheBound", "friese", problem("263.14 1 1 2 0 1", "0 0 0.001 0 0 0.001 0 0 0"),
                   lines({"", " Error - for a chemical system of this composition the model can",
                          " only be used for temperatures from 263.15 K (the temperature", " entered is 263.14 K).",
                          " The line gives Na+ (field 9) and Cl- (field 12); the model takes",
                          " Na+, and NH4+ beside Cl-, only from that temperature. Give a",
                          " temperature (field 1) of at least 263.15 K. Stop in routine",
                          " FrieseModelTraps."})},
        // Its bound passes within 0.00001 K, as the ends of the range do; a
        // value that prints as the bound gets the digits that tell them apart,
        // and the advice repeats the bound as shown: one limit throughout.
        FirstFault{"FrieseBarelyBelowTheBound", "friese", problem("263.14998 1 1 2 0 1", "0 0 0.001 0 0 0.001 0 0 0"),
                   lines({"", " Error - for a chemical system of this composition the model can",
                          " only be used for temperatures from 263.14999 K (the temperature",
                          " entered is 263.14998 K).",
                          " The line gives Na+ (field 9) and Cl- (field 12); the model takes",
                          " Na+, and NH4+ beside Cl-, only from that temperature. Give a",
                          " temperature (field 1) of at least 263.14999 K. Stop in routine",
                          " FrieseModelTraps."})},
        // The ions the model takes come before its conditional rules: a
        // temperature raised as the rule of the composition advises would
        // still meet the bromide.
        FirstFault{"FrieseBromideAtLowTemperature", "friese", problem("250 1 1 2 0 1", "0 0 0.001 0 0 0 0.001 0 0"),
                   lines({"", " Error - the ion Br- is not permitted in this model.",
                          " The line gives Br- (field 13) as 0.001 moles; Model IV takes no",
                          " Br-. Give 0 for Br- (field 13), with other anions in its place;",
                          " Models I and II take Br- without NH4+ or NH3. Stop in routine",
                          " Input."})},
        FirstFault{"FrieseLowHumidity", "friese", problem("298.15 1 1 1 0 0.5", "0 0 0.001 0 0.001 0 0 0 0"),
                   lines({"", " Error - for a chemical system of this composition the model can",
                          " only be used for relative humidities from 0.60 (the relative",
                          " humidity entered is 0.5).",
                          " The line gives Na+ (field 9); the model takes Na+, and NH4+",
                          " beside Cl-, only from that relative humidity (H+, Na+ and SO4--",
                          " alone apart). Give a relative humidity (field 6) of at least",
                          " 0.60, or the total water (water options 2 to 4). Stop in routine",
                          " FrieseModelTraps."})},
        FirstFault{"FrieseSolidSwitchedOff", "friese",
                   problem("298.15 1 1 2 0 1", "0 0 0.001 0 0 0.001 0 0 0", "0 0 0 0 0 1 27 3"),
                   lines({"", " Error - for a chemical system of this composition the model can",
                          " only be used for sub-saturated solutions, and therefore no",
                          " solids can be \"switched off\".",
                          " The line gives Na+ (field 9) and Cl- (field 12), whose ions form",
                          " solid 27, NaCl; the line switches it off (option 3, field 23).",
                          " Give it the option 0, or leave its pair out. Stop in routine",
                          " FrieseModelTraps."})},
        FirstFault{"FrieseBromide", "friese", problem("298 1 1 2 0 1", "0 0 0.001 0 0 0 0.001 0 0"),
                   lines({"", " Error - the ion Br- is not permitted in this model.",
                          " The line gives Br- (field 13) as 0.001 moles; Model IV takes no",
                          " Br-. Give 0 for Br- (field 13), with other anions in its place;",
                          " Models I and II take Br- without NH4+ or NH3. Stop in routine",
                          " Input."})}),
    [](const ::testing::TestParamInfo<FirstFault>& info) { return std::string(info.param.name); });

// Water option 2 reads field 6 as a total of water. Here it is 1e-20 mol beside the balanced H2SO4
// amounts, far too little to reach the model's lowest humidity.
TEST(InputChecksWithComputedValues, TooLittleWaterForTheLowestHumidity) {
  ProblemArrays p;
  // The least amount in the message follows from 0.0099 × 0.031276 atm ≈ 3.096E-04 atm of vapour,
  // times the 40.87 mol of air, which gives about 1.265E-02 mol. The value is computed from the
  // temperature and volume, so it is tested outside the table of fixed messages.
  const Outcome o = first_problem(p, "trop", problem("298.15 1 1 2 0 1e-20", kH2SO4));
  EXPECT_TRUE(o.stopped);
  // The least water holds RH 0.0099 of the vapour pressure of water at
  // 298.15 K (0.031276 atm) beside the 40.87 mol of air in 1 m3 at 1 atm.
  EXPECT_EQ(o.text, lines({"", " Error - the total amount of water is too small for", " water option 2.",
                           " The water (field 6) is 1e-20 moles; all of it as vapour in the",
                           " volume at 298.15 K gives a relative humidity below the least the",
                           " model takes, 0.0099. Give at least 1.26512E-02 moles of water",
                           " (field 6), or fix the relative humidity (water option 1, field",
                           " 4). Stop in routine Input."}));
}

// At 260 K the humidity of saturation over ice is 0.87976, so a fixed humidity of 0.95 lies above
// it. The default tail gives no solid pairs, so ice is not switched off and the run must stop
// rather than let ice form.
TEST(InputChecksWithComputedValues, HumidityAboveSaturationOverIceWithIceEnabled) {
  ProblemArrays p;
  const Outcome o = first_problem(p, "trop", problem("260 1 1 1 0 0.95", kH2SO4));
  EXPECT_TRUE(o.stopped);
  // The value as entered, its field, the limit and the ways out.
  EXPECT_EQ(o.text, lines({"", " Error - the relative humidity (0.95, field 6) is above",
                           " that of saturation over ice at 260 K (0.87976), and ice",
                           " formation is enabled.",
                           " Ice would form. Give a relative humidity (field 6) below that of",
                           " saturation over ice, or that humidity itself (water option -1,",
                           " field 4); or switch ice formation off (the solid pair 1 3) to",
                           " obtain a result for a solution supersaturated with respect to",
                           " ice. Stop in routine Input."}));
}

// Lines that pass every check.
TEST(InputChecksWithComputedValues, TheLimitsThemselvesPass) {
  // Each line sits on the limit of one or more checks. The first has the lowest temperature,
  // within the 0.00001 K that the range allows, with the greatest pressure, the least volume and
  // the greatest humidity. The second has the greatest temperature with the least pressure, the
  // greatest volume and the least humidity.
  struct Case {
    const char* model;
    std::string line;
  };
  // Every composition here is charge balanced. Examples are 2e-24 H+ against 1e-24 SO4-- at the
  // solute minimum, 1e4 H+ against 5e3 SO4-- at the maximum with 2e5 mol of water, and 0.003 H+
  // against 0.001 SO4-- plus 0.001 NO3- under friese at 180 K. The friese lines show that the
  // model takes 263.15 K both at the bound and 0.00001 K below it. They also show that it takes a
  // humidity of 0.5 with H+, Na+ and SO4-- alone, and takes switch-offs of solids 17 and 10 where
  // that of solid 27 is refused.
  const Case cases[] = {
      // The ice option 3 lets the humidity stand above saturation over ice.
      {"trop", problem("179.99999 2 0.1 1 0 0.9999", kH2SO4, "0 0 0 0 0 1 1 3")},
      {"trop", problem("330.00001 0.01 10 1 0 0.0099", kH2SO4)},
      {"25oC", problem("298.14999 1 1 1 0 0.5", "0 0 0.002 0.001 0 0 0 0 0")},
      {"trop", problem("298.15 1 1 2 0 1", "2e-24 0 0 1e-24 0 0 0 0 0")},
      {"trop", problem("298.15 1 1 2 0 2e5", "1e4 0 0 5e3 0 0 0 0 0")},
      // Water given as a total needs no solute when it meets the gas.
      {"trop", problem("298.15 1 1 2 0 1", "0 0 0 0 0 0 0 0 0")},
      {"friese", problem("263.15 1 1 2 0 1", "0 0 0.001 0 0 0.001 0 0 0")},
      {"friese", problem("263.14999 1 1 2 0 1", "0 0 0.001 0 0 0.001 0 0 0")},
      {"friese", problem("180 1 1 2 0 1", "0.003 0 0 0.001 0.001 0 0 0 0")},
      {"friese", problem("298.15 1 1 1 0 0.5", "0.002 0 0.002 0.002 0 0 0 0 0")},
      {"friese", problem("298.15 1 1 2 0 1", "0 0 0.001 0 0 0.001 0 0 0", "0 0 0 0 0 1 17 3")},
      {"friese", problem("298.15 1 1 2 0 1", "0 0.002 0 0.001 0 0 0 0 0", "0 0 0 0 0 1 10 4")},
      // Zero written with any exponent is zero.
      {"trop", problem("298.15 1 1 1 0 0.5", "0.002 0e-5000 -0.0D-6000 0.001 0 0 0 0 0")},
  };
  // Each line gets fresh arrays. On a failure the message shows the model, the line and whatever
  // the run wrote.
  for (const Case& c : cases) {
    ProblemArrays p;
    const Outcome o = first_problem(p, c.model, c.line);
    EXPECT_TRUE(built(o)) << c.model << ": " << c.line << "\n" << o.text;
  }
}

// ------------------------------------------------------------ the problem a line builds
using Key = std::pair<int, int>;

// Scans types 1 to 9 and species 1 to 60 and keeps only the non-zero options, keyed by (type,
// species). A case can then list just the options it expects and still be compared whole: any
// unexpected non-zero option shows up as an extra entry.
std::map<Key, int64> nonzero_options(const fort::FRef<int64, 2>& OPT) {
  std::map<Key, int64> m;
  for (int t = 1; t <= 9; ++t)
    for (int s = 1; s <= 60; ++s)
      if (OPT(t, s) != 0) m[{t, s}] = OPT(t, s);
  return m;
}

// Every species of the second liquid phase kept out.
void second_phase_out(std::map<Key, int64>& m) {
  // Types 6, 7 and 8 have 13, 26 and 22 species, and each of them gets option 3. The PureWater
  // case leaves this flag off and lists only (6,1), (7,6) and (8,1) at 3.
  for (int s = 1; s <= 13; ++s) m[{6, s}] = 3;
  for (int s = 1; s <= 26; ++s) m[{7, s}] = 3;
  for (int s = 1; s <= 22; ++s) m[{8, s}] = 3;
}

// LIST(t, 0) holds the count of variables of type t, and entries 1 to that count hold them in
// order. The result is empty when the count is 0 or less.
std::vector<int64> variables(const fort::FRef<int64, 2>& LIST, int t) {
  std::vector<int64> v;
  for (int64 k = 1; k <= LIST(t, 0); ++k) v.push_back(LIST(t, k));
  return v;
}

// One case of the built-problem test. The options and lists name only what is non-zero or
// non-empty, and the amounts check only the entries they list, each by exact equality.
struct BuiltProblem {
  const char* name;
  const char* model;
  std::string line;
  std::map<Key, int64> options;             // every non-zero option
  bool second_phase_kept_out;               // plus every species of the second liquid phase at 3
  std::vector<int> active;                  // the reactions switched on; every other reaction of the table is off
  std::map<int, std::vector<int64>> lists;  // the variables of each type that has some
  std::map<Key, real> amounts;              // amounts that the building changes
};

class InputBuilds : public ::testing::TestWithParam<BuiltProblem> {};

// Checks the whole option table, the on/off state of every reaction and the variable list of every
// type against a single case.
TEST_P(InputBuilds, OptionsReactionsAndVariables) {
  const BuiltProblem& c = GetParam();
  ProblemArrays p;
  const Outcome o = first_problem(p, c.model, c.line);
  ASSERT_TRUE(built(o)) << o.text;

  // Merging the second-phase entries into the expected map keeps the cases short while still
  // requiring exact equality with every non-zero option.
  std::map<Key, int64> want = c.options;
  if (c.second_phase_kept_out) second_phase_out(want);
  EXPECT_EQ(nonzero_options(p.OPT), want);

  std::vector<int> active;
  // Reactions 1 to 49 must each be 0 or 1, and reactions 50 to 119 must each hold -99.
  for (int r = 1; r <= 119; ++r) {
    if (r <= 49) EXPECT_TRUE(p.AR(r) == 0 || p.AR(r) == 1) << "reaction " << r;
    else EXPECT_EQ(p.AR(r), -99) << "reaction " << r;
    // The active reactions are collected in ascending order, so each case must list its active
    // reactions in ascending order too.
    if (p.AR(r) == 1) active.push_back(r);
  }
  EXPECT_EQ(active, c.active);

  // A type missing from the case's lists must have no variables, so all nine types are checked
  // rather than only those named.
  for (int t = 1; t <= 9; ++t) {
    const auto it = c.lists.find(t);
    EXPECT_EQ(variables(p.LIST, t), it == c.lists.end() ? std::vector<int64>{} : it->second) << "type " << t;
  }
  // This is an exact comparison of quad values, so the expected amounts are written as Q literals;
  // a double literal would not match in general.
  for (const auto& [key, value] : c.amounts)
    EXPECT_TRUE(p.MOLES(key.first, key.second) == value) << "amount (" << key.first << "," << key.second << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputBuilds,
    ::testing::Values(
        // Water dissociates because NH4+ is present; the solids that deliquesce
        // at 0.8 (and the acid hydrates, out of their range at 298 K) are out.
        BuiltProblem{"AmmoniumSulphateAtFixedHumidity",
                     "trop",
                     problem("298.15 1 1 1 0 0.8", "0 0.002 0 0.001 0 0 0 0 0"),
                     {{{1, 1}, 2}, {{1, 2}, 2}, {{2, 1}, 2}, {{2, 2}, 2}, {{2, 6}, 2}, {{3, 1}, 2}, {{3, 2}, 2},
                      {{4, 3}, 4}, {{4, 4}, 4}, {{4, 5}, 4}, {{4, 6}, 4}, {{4, 7}, 4}, {{4, 10}, 2}, {{4, 11}, 4},
                      {{4, 12}, 4}, {{5, 1}, 1}, {{5, 4}, 2}, {{5, 5}, 2}},
                     true,
                     {4, 5, 14, 32, 36, 37},
                     {{1, {1, 2}}, {2, {1, 2, 6}}, {3, {1, 2}}, {4, {10}}, {5, {4, 5}}},
                     {}},
        // H+ is neutralised by NH3 before anything else: the same problem as
        // ammonium sulphate with NH3 left over.
        BuiltProblem{"HydrogenNeutralisedByAmmonia",
                     "trop",
                     problem("298.15 1 1 1 0 0.8", "0.001 0 0 0.0005 0 0 0 0 0.004"),
                     {{{1, 1}, 2}, {{1, 2}, 2}, {{2, 1}, 2}, {{2, 2}, 2}, {{2, 6}, 2}, {{3, 1}, 2}, {{3, 2}, 2},
                      {{4, 3}, 4}, {{4, 4}, 4}, {{4, 5}, 4}, {{4, 6}, 4}, {{4, 7}, 4}, {{4, 10}, 2}, {{4, 11}, 4},
                      {{4, 12}, 4}, {{5, 1}, 1}, {{5, 4}, 2}, {{5, 5}, 2}},
                     true,
                     {4, 5, 14, 32, 36, 37},
                     {{1, {1, 2}}, {2, {1, 2, 6}}, {3, {1, 2}}, {4, {10}}, {5, {4, 5}}},
                     {{{1, 1}, 0}, {{1, 2}, 0.001Q}, {{3, 2}, 0.004Q - 0.001Q}}},
        // Sodium chloride alone: nothing asks for H+ or OH-, so water does not
        // dissociate; NaCl deliquesces at 0.8 and NaCl.2H2O has no data.
        BuiltProblem{"SodiumChlorideWithoutDissociation",
                     "25oC",
                     problem("298.15 1 1 1 0 0.8", "0 0 0.001 0 0 0.001 0 0 0"),
                     {{{1, 3}, 2}, {{2, 4}, 2}, {{3, 1}, 2}, {{4, 27}, 4}, {{5, 1}, 1}},
                     true,
                     {},
                     {{1, {3}}, {2, {4}}, {3, {1}}},
                     {}},
        // OH- is neutralised by NH4+ into NH3 and water.
        BuiltProblem{"HydroxideNeutralisedByAmmonium",
                     "25oC",
                     problem("298.15 1 1 2 0 1", "0 0.001 0.001 0 0 0 0 0.002 0"),
                     {{{1, 1}, 2}, {{1, 2}, 2}, {{1, 3}, 2}, {{2, 6}, 2}, {{3, 1}, 2}, {{3, 2}, 2}, {{5, 1}, 2},
                      {{5, 4}, 2}},
                     true,
                     {1, 4, 36, 37},
                     {{1, {1, 2, 3}}, {2, {6}}, {3, {1, 2}}, {5, {1, 4}}},
                     {{{1, 2}, 0}, {{3, 2}, 0.001Q}, {{3, 1}, 0.001Q}, {{2, 6}, 0.001Q}}},
        // Pure water given as a total: only the vapour is a variable.
        BuiltProblem{"PureWater",
                     "trop",
                     problem("298.15 1 1 2 0 1", "0 0 0 0 0 0 0 0 0"),
                     {{{5, 1}, 2}, {{6, 1}, 3}, {{7, 6}, 3}, {{8, 1}, 3}},
                     false,
                     {},
                     {{5, {1}}},
                     {}}),
    [](const ::testing::TestParamInfo<BuiltProblem>& info) { return std::string(info.param.name); });

// Every line, whether it gives no pair, the pair 1 3 or the pair 1 0, must end with OPT(4,1) at 4
// and OPT(5,1) at 1.
TEST(InputBuildsAtFixedHumidity, HumidityOverIceAndTheIceOption) {
  struct Case {
    const char* name;
    std::string line;
  };
  // Ice never forms at a fixed humidity: below saturation over ice it is
  // switched off, above it the ice option 3 becomes 4, and a humidity set to
  // saturation over ice needs no comparison at all.
  const Case cases[] = {{"BelowIceSaturation", problem("260 1 1 1 0 0.5", kH2SO4)},
                        {"AboveWithIceOff", problem("260 1 1 1 0 0.95", kH2SO4, "0 0 0 0 0 1 1 3")},
                        {"OverIce", problem("260 1 1 -1 0 0", kH2SO4)},
                        {"OverIceWithIceEnabled", problem("200 1 1 -1 0 0", kH2SO4, "0 0 0 0 0 1 1 0")}};
  for (const Case& c : cases) {
    ProblemArrays p;
    const Outcome o = first_problem(p, "trop", c.line);
    ASSERT_TRUE(built(o)) << c.name << "\n" << o.text;
    EXPECT_EQ(p.OPT(4, 1), 4) << c.name;
    EXPECT_EQ(p.OPT(5, 1), 1) << c.name;
  }
  // With water option -1 the humidity is the ratio of the two vapour pressures at 260 K. Exact
  // equality requires the run to store that very ratio in RH.
  ProblemArrays p;
  ASSERT_TRUE(built(first_problem(p, "trop", problem("260 1 1 -1 0 0", kH2SO4))));
  EXPECT_TRUE(p.RH == CHEMMODEL_ROUTINES::PH2O_ICE(260) / CHEMMODEL_ROUTINES::PH2O_WATER(260));
}

// The greatest humidity that the input takes at the temperature and options
// of a line at a fixed humidity, kept for the advice of a result beyond the
// model's range (which offers a higher humidity only below it): with ice
// free, below 273.15 K, saturation over ice (0.46777 at 185 K, 0.87976 at
// 260 K), which the same line a little above is refused for; with ice
// switched off (the pair 1 3 or 1 4), or above 273.15 K where saturation over
// ice lies beyond it, the greatest of the model, 0.9999. A humidity a little
// below the greatest is taken, one a little above refused.
TEST(InputBuildsAtFixedHumidity, TheGreatestHumidityTakenIsOneTheInputTakes) {
  struct Case {
    std::string temperature, pairs;
    bool ice;  // saturation over ice the greatest
  };
  // The two cases with ice free lie below 273.15 K. The pairs 1 3 and 1 4 switch ice off, and at
  // 298.15 K the model's greatest humidity applies even with ice free.
  const Case cases[] = {{"185", "0", true},
                        {"260", "0", true},
                        {"185", "1 1 3", false},
                        {"260", "1 1 4", false},
                        {"298.15", "0", false}};
  // This is 2e-8 NH4+ and 1e-8 SO4--: charge balanced and above the solute minimum.
  const std::string amounts = "0 2e-8 0 1e-8 0 0 0 0 0";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperature + " K, pairs " + c.pairs);
    // The tail gives the five gas options as 0, followed by the pairs text, which begins with its
    // count: "0" for none, "1 1 3" for one pair.
    auto line = [&](const std::string& rh) {
      return problem(c.temperature + " 1 1 1 0 " + rh, amounts, "0 0 0 0 0 " + c.pairs);
    };
    ProblemArrays p;
    ASSERT_TRUE(built(first_problem(p, "trop", line("0.25"))));
    // HumidityTaken is read from the input routines once the line is built, and given must echo
    // the 0.25 written in field 6.
    const INPUT_ROUTINES::HumidityRange taken = INPUT_ROUTINES::HumidityTaken;
    EXPECT_EQ(taken.given, 0.25Q);
    const real T = p.T;
    // With ice free at 260 K, the expected greatest humidity is 0.87976, the ratio of the vapour
    // pressures. Otherwise ModelLimits(2) supplies the model's greatest humidity.
    const real highest =
        c.ice ? CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T) : MODELDEFINITION::ModelLimits(2);
    // The value is compared within 1e-30 rather than exactly, and on a failure it is printed in
    // full.
    EXPECT_LT(fort::abs(taken.highest - highest), 1.0E-30Q) << fort::to_string(taken.highest);
    // Scaling by 1 - 1e-6 and 1 + 1e-6 gives humidities just inside and just outside the greatest;
    // at 260 K with ice free these are about 0.8797591 and 0.8797609. Both lines are read into the
    // same arrays p through input_line, without a fresh first_problem.
    EXPECT_TRUE(built(input_line(p, line(fort::to_string(taken.highest * (1 - 1.0E-6Q))))));
    EXPECT_FALSE(built(input_line(p, line(fort::to_string(taken.highest * (1 + 1.0E-6Q))))));
  }
  // A total of water: no humidity.
  ProblemArrays p;
  // Water option 3 with a total of 1e-6 mol fixes no humidity, and the greatest humidity read back
  // after it must be 0.
  ASSERT_TRUE(built(first_problem(p, "trop", problem("185 1 1 3 0 1e-6", amounts))));
  EXPECT_EQ(INPUT_ROUTINES::HumidityTaken.highest, 0);
}

// The totals of the primaries that the built problem hands to the solver.
TEST(InputTotals, NamedTotalsOfTheBuiltProblem) {
  // This is the line of HydrogenNeutralisedByAmmonia: 0.001 H+, 0.0005 SO4-- and 0.004 NH3 at a
  // fixed humidity of 0.8.
  ProblemArrays p;
  const Outcome o = first_problem(p, "trop", problem("298.15 1 1 1 0 0.8", "0.001 0 0 0.0005 0 0 0 0 0.004"));
  ASSERT_TRUE(built(o)) << o.text;
  // A stop after the component count still counts as a built problem. In that case the totals are
  // assigned here from p.MOLES before they are read.
  if (o.stopped) PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(p.MOLES);  // the step after the component count
  using PRIMARYAMOUNTS_DATA::PRIMARY;
  // The loop indexes PRIMARY from 1 to 9 against names and totals in this order, so the count is
  // asserted first.
  ASSERT_EQ(PRIMARYAMOUNTS_DATA::nPrimary, 9);
  const char* names[9] = {"H", "OH", "NH4", "Na", "SO4", "NO3", "Cl", "Br", "H2O"};
  // More NH3 than H+: the bases outweigh the acids.
  const real totals[9] = {0, 0.003Q, 0.004Q, 0, 0.0005Q, 0, 0, 0, 0};
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(PRIMARY(k).Name, names[k - 1]) << k;
    // Each total is compared within 1e-30 through NUMBER_TESTS::EQUAL, and the message names the
    // primary that fails.
    EXPECT_TRUE(NUMBER_TESTS::EQUAL(PRIMARY(k).Total, totals[k - 1], 1e-30Q)) << names[k - 1];
  }
}

}  // namespace

namespace {

// ------------------------------------------------------------ state from one problem to the next
TEST(InputRun, ParameterFileWithoutOrganicFileIsIgnored) {
  // Writes a file named dozi.par in the working directory with text that is not a parameter file.
  // It is removed before the checks, so a failing expectation cannot leave it behind for other
  // tests.
  std::ofstream("dozi.par") << "not a parameter file\n";
  ProblemArrays p;
  const Outcome o = first_problem(p, "trop", problem("298.15 1 1 1 0 0.5", kH2SO4));
  std::remove("dozi.par");
  EXPECT_TRUE(built(o)) << o.text;
  // With no organic file beside it, the parameter file is ignored: there are no organics and the
  // run is in inorganic case 1.
  EXPECT_EQ(INPUT_ROUTINES::nOrg, 0);
  EXPECT_EQ(INPUT_ROUTINES::iCaseInorg, 1);
}

TEST(InputRun, LaterProblemStartsFromTheNormalProtonForm) {
  // A run with an organic acid of the second liquid phase, after a problem
  // that moved its protons onto H+ of that phase.
  input_test::start_run("trop");
  // Reaction 50 is set up through the support helper as an organic acid, and (8,3) is then marked
  // as a primary species, which is the state the adjustment works on.
  input_test::set_reaction(50, {{1, 1, -1}, {8, 3, 1}}, {7, 7, 1}, REFERENCE2::kOrganicAcid);
  REFERENCE2::IFLAG_PRIMARY_SPECIES_R(8, 3) = 1;
  ProblemArrays first;
  first.AR(50) = 1;
  // With reaction 50 on, the adjustment rewrites its table entry. The assertion of 6 shows the
  // entry really moved, so the later check of 1 proves it was restored.
  INPUT_ROUTINES::ADJUSTDISSOCREACTIONS(first.AR, 1);
  ASSERT_EQ(REFERENCE2::NREACTION_R(1, 1, 50), 6);
  // These three globals are set as if an earlier problem of an organic run had been read, so the
  // next input call is not treated as the first.
  INPUT_ROUTINES::lFirstCall = false;
  INPUT_ROUTINES::nOrg = 1;
  INPUT_ROUTINES::iCaseInorg = 2;

  // Whatever the organic part of the next problem does, the reaction table
  // and the primary mark are back in the normal form before it is read.
  ProblemArrays next;
  // Seven extra fields follow the usual problem. The outcome is not checked, only the state that
  // reading the line leaves behind.
  input_line(next, problem("298.15 1 1 2 0 1", "0 0.002 0 0.001 0 0 0 0 0") + " 0 0 0 0 0 0 0");
  // Reaction 50's entry is back at 1, that of reaction 47 is 1, and (6,1) is no longer marked as a
  // primary.
  EXPECT_EQ(REFERENCE2::NREACTION_R(1, 1, 50), 1);
  EXPECT_EQ(REFERENCE2::NREACTION_R(1, 1, 47), 1);
  EXPECT_EQ(REFERENCE2::IFLAG_PRIMARY_SPECIES_R(6, 1), 0);
}

}  // namespace
