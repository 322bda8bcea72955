// The composition rules of the input check hold for the composition that is
// solved: NH3 given with H+ is NH4+ there, so each rule gives the NH3-plus-acid
// form of a line the outcome of its NH4+ form, in every model, and names the
// fields that make the NH4+.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "input_run_support.h"

namespace {

using input_test::Outcome;
using input_test::ProblemArrays;

// A rule and a line that meets it: the head "T P V water-option switch
// water-value", the amounts (H NH4 Na SO4 NO3 Cl Br OH NH3) with NH4+ given as
// such and with NH4+ made of NH3 and H+, the gas options and solid pairs, and
// for each model type a text of the message that refuses the line ("" when
// the line is built).
struct Rule {
  const char* name;
  std::string head, asAmmonium, asAmmoniaAndAcid, tail;
  const char *trop, *at25, *friese;
};

const std::vector<Rule> kRules = {
    {"AmmoniumChloride", "298.15 1 1 1 0 0.7", "0 1e-7 0 0 0 1e-7 0 0 0", "1e-7 0 0 0 0 1e-7 0 0 1e-7",
     "0 0 0 0 0 0", "Cl- and Br- not permitted", "", ""},
    {"AmmoniumBromide", "298.15 1 1 1 0 0.7", "0 1e-7 0 0 0 0 1e-7 0 0", "1e-7 0 0 0 0 0 1e-7 0 1e-7",
     "0 0 0 0 0 0", "Cl- and Br- not permitted", "Br- is not permitted", "Br- is not permitted"},
    {"AmmoniumChlorideBelow263K", "250 1 1 1 0 0.7", "0 1e-7 0 0 0 1e-7 0 0 0", "1e-7 0 0 0 0 1e-7 0 0 1e-7",
     "0 0 0 0 0 0", "Cl- and Br- not permitted", "temperature", "temperatures from"},
    {"AmmoniumChlorideBelowRH060", "298.15 1 1 1 0 0.3", "0 1e-7 0 0 0 1e-7 0 0 0", "1e-7 0 0 0 0 1e-7 0 0 1e-7",
     "0 0 0 0 0 0", "Cl- and Br- not permitted", "", "relative humidities from"},
    {"AmmoniumChlorideWithItsSolidOff", "298.15 1 1 2 0 1", "0 1e-7 0 0 0 1e-7 0 0 0",
     "1e-7 0 0 0 0 1e-7 0 0 1e-7", "0 0 0 0 0 1 17 3", "Cl- and Br- not permitted", "",
     "solids can be \"switched off\""},
    // NH3 beyond the H+ it neutralises, and H+ beyond the NH3.
    {"AmmoniaBeyondTheAcid", "298.15 1 1 1 0 0.7", "0 1e-7 0 0 0 1e-7 0 0 1e-7", "1e-7 0 0 0 0 1e-7 0 0 2e-7",
     "0 0 0 0 0 0", "Cl- and Br- not permitted", "", ""},
    {"AcidBeyondTheAmmonia", "250 1 1 1 0 0.7", "1e-7 1e-7 0 0 0 2e-7 0 0 0", "2e-7 0 0 0 0 2e-7 0 0 1e-7",
     "0 0 0 0 0 0", "Cl- and Br- not permitted", "temperature", "temperatures from"},
    // Ammonium with sodium nitrate: sodium decides.
    {"AmmoniumBesideSodiumBelow263K", "250 1 1 2 0 1", "0 1e-7 1e-7 0 2e-7 0 0 0 0", "1e-7 0 1e-7 0 2e-7 0 0 0 1e-7",
     "0 0 0 0 0 0", "Na+ is not permitted", "temperature", "temperatures from"},
    // Sulfate alone is held to no narrower conditions: both built at 200 K.
    {"AmmoniumSulfateAt200K", "200 1 1 2 0 1", "0 2e-7 0 1e-7 0 0 0 0 0", "2e-7 0 0 1e-7 0 0 0 0 2e-7",
     "0 0 0 0 0 0", "", "temperature", ""},
    {"AmmoniumSulfateWithItsSolidOff", "298.15 1 1 2 0 1", "0 2e-7 0 1e-7 0 0 0 0 0", "2e-7 0 0 1e-7 0 0 0 0 2e-7",
     "0 0 0 0 0 1 10 3", "", "", ""},
};

// The first problem of a fresh run, numbered as the third problem of a batch.
Outcome run(const char* model, const std::string& line) {
  ProblemArrays p;
  input_test::start_run(model);
  CONTROLANDDIAGNOSTICS::iProblem = 3;
  return input_test::input_line(p, line);
}

// The first record of a message: the rule's own text, the same for both forms.
std::string first_line(const std::string& text) {
  const std::size_t a = text.find_first_not_of('\n');
  return a == std::string::npos ? std::string() : text.substr(a, text.find('\n', a) - a);
}

// A message with its records joined, so that a text may run over a line end.
std::string joined(std::string text) {
  for (std::size_t at; (at = text.find("\n ")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

class CompositionRules : public ::testing::TestWithParam<Rule> {};

TEST_P(CompositionRules, GiveTheAmmoniaAndAcidFormTheOutcomeOfTheAmmoniumForm) {
  const Rule& r = GetParam();
  struct Model {
    const char* type;
    const char* refusal;
  };
  for (const Model& m : {Model{"trop", r.trop}, Model{"25oC", r.at25}, Model{"friese", r.friese}}) {
    SCOPED_TRACE(m.type);
    const Outcome ammonium = run(m.type, r.head + " " + r.asAmmonium + " " + r.tail);
    const Outcome formed = run(m.type, r.head + " " + r.asAmmoniaAndAcid + " " + r.tail);
    EXPECT_EQ(ammonium.stopped, *m.refusal != '\0') << ammonium.text;
    EXPECT_EQ(formed.stopped, *m.refusal != '\0') << formed.text;
    if (!*m.refusal) continue;
    EXPECT_EQ(first_line(formed.text), first_line(ammonium.text)) << formed.text;
    for (const Outcome* o : {&ammonium, &formed}) {
      EXPECT_EQ(o->text.rfind("\n Error - problem 3:", 0), 0u) << o->text;
      EXPECT_NE(joined(o->text).find(m.refusal), std::string::npos) << o->text;
    }
    // A rule on ammonium names the fields that make it.
    const std::string why = joined(formed.text);
    if (why.find("when NH4+ is also present") != std::string::npos ||
        why.find("for a chemical system of this composition") != std::string::npos) {
      EXPECT_NE(why.find("NH4+ (from NH3, field 15, and H+, field 7)"), std::string::npos) << formed.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InEveryModel, CompositionRules, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

// In Models I and II NH3 dissolves as NH4+ wherever it meets Cl- or Br-, with
// H+ or without; NH3 over sulfate and nitrate stays a valid line.
TEST(CompositionRulesOfTrop, AmmoniaBesideAHalideIsAmmoniumBesideIt) {
  const Outcome beside = run("trop", "298.15 1 1 3 0 1e-3 0 1e-7 0 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0");
  EXPECT_TRUE(beside.stopped);
  EXPECT_NE(joined(beside.text).find("Cl- (field 12) with NH4+ (field 8) and NH3 (field 15), which dissolves as NH4+"),
            std::string::npos)
      << beside.text;
  for (const char* amounts : {"2e-7 0 0 1e-7 0 0 0 0 3e-7", "1e-7 0 0 0 1e-7 0 0 0 5e-7", "0 2e-7 0 1e-7 0 0 0 0 1e-6"}) {
    const Outcome o = run("trop", std::string("298.15 1 1 1 0 0.7 ") + amounts + " 0 0 0 0 0 0");
    EXPECT_FALSE(o.stopped) << amounts << "\n" << o.text;
  }
}

}  // namespace
