// NH3 given together with an acid, run through the program: the composition
// rules of the input check judge the NH4+ that the NH3 and the H+ form, so a
// line whose ammonium the model does not take beside its other ions is refused
// at input with the rule's message (naming the problem and the fields), and
// every other line is solved with its primaries balanced; none ends inside the
// estimates or the solver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/solved_or_refused.h"

namespace {

using eraz_test::expect_solved_or_refused;
using eraz_test::Line;

// H+, Br- and NH3 (ammonium bromide once neutralised) in Models I and II: at
// every temperature of the range, at both humidities, over the amounts, with
// the gases kept out, at the humidity over ice, without water dissociation
// and with the water given as a total.
std::vector<Line> ammonium_bromide_lines() {
  const std::vector<std::string> refusal = {"Cl- and Br- not permitted in this model", "when NH4+ is also present",
                                            "Br- (field 13) with NH4+ (from NH3, field 15, and H+, field 7)"};
  auto line = [&](const std::string& head, const std::string& n, const std::string& tail = "0 0 0 0 0 0") {
    return Line{head + " " + n + " 0 0 0 0 0 " + n + " 0 " + n + " " + tail, refusal};
  };
  std::vector<Line> lines;
  for (const char* T : {"190.0", "250.0", "298.15", "320.0"})
    lines.push_back(line(std::string(T) + " 1.0 1.0 1 0 0.3", "1e-7"));
  for (const char* T : {"298.15", "320.0"}) lines.push_back(line(std::string(T) + " 1.0 1.0 1 0 0.7", "1e-7"));
  // Above saturation over ice only with ice switched off.
  lines.push_back(line("250.0 1.0 1.0 1 0 0.7", "1e-7", "0 0 0 0 0 1 1 3"));
  for (const char* n : {"1e-9", "1e-5"}) lines.push_back(line("298.15 1.0 1.0 1 0 0.7", n));
  lines.push_back(line("298.15 1.0 1.0 1 0 0.7", "1e-7", "0 0 3 0 3 0"));
  lines.push_back(line("250.0 1.0 1.0 -1 0 0", "1e-7"));
  lines.push_back(line("298.15 1.0 1.0 1 -1 0.7", "1e-7"));
  lines.push_back(line("298.15 1.0 1.0 2 0 1.0", "1e-7"));
  return lines;
}

TEST(CompositionRefusals, AmmoniumBromideFromAmmoniaAndAcidInModelII) {
  expect_solved_or_refused("Model II", ammonium_bromide_lines());
}

TEST(CompositionRefusals, AmmoniumBromideFromAmmoniaAndAcidInModelI) {
  expect_solved_or_refused("Model I", ammonium_bromide_lines());
}

// H+, Cl- and NH3: refused where NH4+ with Cl- is refused, solved elsewhere,
// and NH3 beyond the H+ it neutralises stays NH3 (ammonia over sulfate, NH3
// with NaOH), solved as before.
TEST(CompositionRefusals, AmmoniumChlorideFromAmmoniaAndAcidInModelII) {
  expect_solved_or_refused(
      "Model II", {{"298.15 1.0 1.0 1 0 0.7 2e-7 0 0 1e-7 0 0 0 0 5e-7 0 0 0 0 0 0", {}},
                   {"298.15 1.0 1.0 1 0 0.7 1e-7 0 0 0 1e-7 0 0 0 1e-6 0 0 0 0 0 0", {}},
                   {"250.0 1.0 1.0 1 0 0.7 1e-7 0 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0",
                    {"Cl- and Br- not permitted", "Cl- (field 12) with NH4+ (from NH3, field 15, and H+, field 7)"}},
                   {"298.15 1.0 1.0 1 0 0.7 1e-7 0 0 0 0 1e-7 0 0 3e-7 0 0 0 0 0 0",
                    {"Cl- and Br- not permitted", "Cl- (field 12) with NH4+ (from NH3, field 15, and H+, field 7)"}}});
}

TEST(CompositionRefusals, AmmoniumChlorideFromAmmoniaAndAcidInModelIV) {
  expect_solved_or_refused(
      "Model IV",
      {// The composition where the model holds it, and NH3 beyond the acid.
       {"298.15 1.0 1.0 1 0 0.7 1e-7 0 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0", {}},
       {"270.0 1.0 1.0 1 0 0.8 1e-7 0 0 0 0 1e-7 0 0 4e-7 0 0 0 0 0 0", {}},
       {"298.15 1.0 1.0 1 0 0.7 0 0 1e-7 0 0 0 0 1e-7 1e-6 0 0 0 0 0 0", {}},
       {"250.0 1.0 1.0 1 0 0.7 1e-7 0 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0",
        {"temperatures from 263.15 K", "temperature entered is 250.0 K",
         "NH4+ (from NH3, field 15, and H+, field 7) and Cl- (field 12)", "Give a temperature (field 1)"}},
       {"298.15 1.0 1.0 1 0 0.3 1e-7 0 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0",
        {"relative humidities from 0.60", "humidity entered is 0.3)",
         "NH4+ (from NH3, field 15, and H+, field 7) and Cl- (field 12)", "Give a relative humidity (field 6)"}},
       {"298.15 1.0 1.0 2 0 1.0 1e-7 0 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 1 17 3",
        {"solids can be \"switched off\"", "solid 17, NH4Cl", "option 3"}}});
}

TEST(CompositionRefusals, AmmoniumChlorideFromAmmoniaAndAcidInModelIII) {
  expect_solved_or_refused("Model III", {{"298.15 1.0 1.0 1 0 0.7 1e-7 0 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0", {}},
                                         {"298.15 1.0 1.0 1 0 0.5 2e-7 0 0 0 0 2e-7 0 0 1e-7 0 0 0 0 0 0", {}},
                                         {"298.15 1.0 1.0 1 0 0.7 1e-7 0 0 0 0 0 1e-7 0 1e-7 0 0 0 0 0 0",
                                          {"the ion Br- is not permitted in this model", "Br- (field 13) as 1e-7 moles"}}});
}

// H+ given equal to the NH3 beside an ammonium salt, without water
// dissociation: the scaling of the cations to exact balance once left an NH3
// of rounding size that ended the run in the estimates.
TEST(CompositionRefusals, AcidEqualToTheAmmoniaWithoutWaterDissociation) {
  expect_solved_or_refused(
      "Model II", {{"220.01 0.04448 0.4766 4 -1 1.01148e-11 68221e-16 36901e-16 0.0 52561e-16 0.0 0.0 0.0 0.0 "
                    "68221e-16 3 3 3 3 3 3 4 3 13 0 11 4",
                    {}},
                   {"298.15 1 1 1 -1 0.8 68221e-16 36901e-16 0.0 52561e-16 0.0 0.0 0.0 0.0 68221e-16 0 0 0 0 0 0", {}}});
}

}  // namespace
