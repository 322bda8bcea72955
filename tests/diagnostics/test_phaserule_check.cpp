// The phase-rule test of a solution: phases counted from the amounts, degrees
// of freedom against what the problem fixes, the warning block and its lists.
#include <string>

#include "diagnostics_support.h"
#include "thermo/chemmodel_routines.h"

namespace {

using namespace diag_test;
using PHASERULE_ROUTINES::ERROR_PHASERULE;

class PhaseRule : public DiagnosticsTest {
 protected:
  // Aqueous ammonium sulphate.
  void solution() {
    MOLES(3, 1) = 1;
    MOLES(1, 2) = 0.1Q;
    MOLES(2, 2) = 0.05Q;
  }
  Twice check() {
    return run_twice([&](bool& violation, bool print) {
      bool nofree = false;
      ERROR_PHASERULE(OPT, AR, MOLES, violation, nofree, print);
    });
  }
  bool no_freedom() {
    bool violation = false, nofree = false;
    ERROR_PHASERULE(OPT, AR, MOLES, violation, nofree, false);
    return nofree;
  }
};

TEST_F(PhaseRule, FlagsFromTheFreeVariables) {
  struct Case {
    const char* what;
    int64 components;
    std::function<void(PhaseRule&)> more;
    bool violation, nofree;
  };
  const Case cases[] = {
      // P = 1, F = C + 1, one more for a liquid no reaction ties to another
      // phase: free = 3.
      {"aqueous phase alone", 2, [](PhaseRule&) {}, false, false},
      // Fixed RH: a gas phase and a fixed gas; the vapour has no amount, so
      // no reaction ties the liquid to it: F = 1 - 2 + 2 + 1, free 0.
      {"fixed RH, one component", 1, [](PhaseRule& t) { t.OPT(5, 1) = 1; }, false, true},
      // The vapour and a solid present tie the liquid: F = 2 - 3 + 2, free -1.
      {"fixed RH over a solid",
       2,
       [](PhaseRule& t) {
         t.OPT(5, 1) = 1;
         t.MOLES(5, 1) = 1e-3Q;
         t.MOLES(4, 10) = 0.01Q;
       },
       true, false},
      // Two liquids add two phases and no degree of freedom: F = 1 - 2 + 2.
      {"both liquids", 1, [](PhaseRule& t) { t.MOLES(8, 1) = 0.5Q; }, false, true},
      // A fixed solid without amount is a phase and a fixed condition:
      // F = 1 - 2 + 2 + 1, free = 2 - 1 - 1.
      {"fixed solid at zero amount", 1, [](PhaseRule& t) { t.OPT(4, 13) = 1; }, false, true},
  };
  for (const Case& c : cases) {
    start("trop");
    solution();
    c.more(*this);
    PHASERULE_ROUTINES::nComponents = c.components;
    const Twice t = check();
    EXPECT_EQ(t.flag, c.violation) << c.what;
    EXPECT_EQ(no_freedom(), c.nofree) << c.what;
    // Only a violation is written, and then the whole block.
    EXPECT_EQ(t.printed.records.empty(), !c.violation) << c.what;
  }
}

TEST_F(PhaseRule, TheWarningBlockOfAViolation) {
  solution();
  OPT(5, 1) = 1;
  // The input: H2O(aq), NH4+ and SO4--, with H+ that NH4+ gives up to NH3.
  PHASERULE_ROUTINES::CALCNUMCOMPONENTS(MOLES, OPT, AR);
  MOLES(5, 1) = 1e-3Q;
  MOLES(4, 10) = 0.01Q;
  // (NH4)2SO4 saturated at a fixed humidity, NH3 in the gas and its H+ in
  // the solution: the acidity of the solution is free, so no violation.
  MOLES(5, 4) = 1e-12Q;
  MOLES(1, 1) = 1e-12Q;
  EXPECT_FALSE(check().flag);
  // Letovicite beside it: one phase too many.
  MOLES(4, 11) = 0.01Q;
  const Twice t = check();
  EXPECT_TRUE(t.flag);
  EXPECT_EQ(text(t.printed.records),
            "\n"
            "  Warning: result for the current problem appears to violate\n"
            "  Gibbs phase rule, indicating a possible invalid result.\n"
            "\n"
            "        Degrees of Freedom = Components - Phases + 2\n"
            "        --------------------------------------------\n"
            "\n"
            "  Gas phase present?      T,\n"
            "  Aqueous phase present?  T,   Other liquid phase present? F,\n"
            "  Solid phase(s) present? T,   Number of pure solids     = 2,\n"
            "  Mixed solid present?    F,\n"
            "  Number of components =  3,   Number of phases          = 4,\n"
            "  Temperature fixed?      T,\n"
            "  Degrees of freedom   =  1.\n"
            "\n"
            "  Attempting to fix  1 gas partial pressures, and/or\n"
            "  saturation with respect to  0 solid phases. The number\n"
            "  of free variables is therefore -1.\n"
            "  --------------------------------------------------------\n"
            " The following individual species are treated as components: \n"
            " H2O(aq).\n"
            " In addition there are a total of   2 electrolyte components\n"
            " from combinations of the following cations and anions: \n"
            " H(aq), NH4(aq), SO4(aq).\n");
  // Without the letovicite and the NH3 of the gas no phase but the solution
  // can hold acid: the block counts the salt and water alone, without H+.
  MOLES(4, 11) = 0;
  MOLES(5, 4) = 0;
  MOLES(1, 1) = 0;
  const std::string plain = text(check().printed.records);
  EXPECT_NE(plain.find("Number of components =  2,   Number of phases          = 3,"), std::string::npos) << plain;
  EXPECT_NE(plain.find("a total of   1 electrolyte components\n from combinations of the following cations and "
                       "anions: \n NH4(aq), SO4(aq).\n"),
            std::string::npos)
      << plain;
  // The count of the input is left as it was.
  EXPECT_TRUE(PHASERULE_ROUTINES::COMPONENT_SPECIES(1, 1));
  EXPECT_EQ(PHASERULE_ROUTINES::nComponents, 3);
}

TEST_F(PhaseRule, CountsThatOutgrowTheirFieldsAreWrittenWhole) {
  // Nine solids, the gas and the aqueous phase: eleven phases; one
  // component and a fixed RH leave -10 free variables.
  solution();
  OPT(5, 1) = 1;
  MOLES(5, 1) = 1e-3Q;
  for (int64 s = 2; s <= 10; ++s) MOLES(4, s) = 0.01Q;
  AR.fill(0);  // no reaction ties the liquid: one degree more
  PHASERULE_ROUTINES::nComponents = 1;
  const Twice t = check();
  const std::string block = text(t.printed.records);
  EXPECT_NE(block.find("Number of pure solids     = 9,"), std::string::npos) << block;
  EXPECT_NE(block.find("Number of phases          = 11,"), std::string::npos) << block;
  EXPECT_NE(block.find("Degrees of freedom   = -7."), std::string::npos) << block;
  EXPECT_NE(block.find("of free variables is therefore -9."), std::string::npos) << block;
  // With the reactions active the vapour ties the liquid: F = -8, free -10.
  for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) AR(r) = 1;
  const std::string tied = text(check().printed.records);
  EXPECT_NE(tied.find("of free variables is therefore -10."), std::string::npos) << tied;
  EXPECT_EQ(tied.find('*'), std::string::npos) << tied;
}

TEST_F(PhaseRule, ListsOfComponents) {
  // No species marked: "(none)." in both lists.
  PHASERULE_ROUTINES::CREATELIST({5, 4, 3, 8}, PHASERULE_ROUTINES::LISTTEXT);
  EXPECT_EQ(PHASERULE_ROUTINES::LISTTEXT.trimmed(), "(none).");
  // Types in the order asked for, indices ascending within each.
  PHASERULE_ROUTINES::COMPONENT_SPECIES(8, 1) = true;
  PHASERULE_ROUTINES::COMPONENT_SPECIES(4, 13) = true;
  PHASERULE_ROUTINES::COMPONENT_SPECIES(5, 2) = true;
  PHASERULE_ROUTINES::COMPONENT_SPECIES(4, 1) = true;
  PHASERULE_ROUTINES::CREATELIST({5, 4, 3, 8}, PHASERULE_ROUTINES::LISTTEXT);
  EXPECT_EQ(PHASERULE_ROUTINES::LISTTEXT.trimmed(), "HNO3(g), H2O(s), NH4NO3, H2O(li).");
}

TEST_F(PhaseRule, LongListsBreakAfterTheLastCommaWithinSeventyOneCharacters) {
  std::string list;
  for (int k = 1; k <= 20; ++k) list += fort::format("('Name',I2.2,'(aq)')", k) + (k < 20 ? ", " : ".");
  const Written w = written([&] { PHASERULE_ROUTINES::PRINTSTRINGTOLINES(list); });
  EXPECT_EQ(w.records, (std::vector<std::string>{
                           " Name01(aq), Name02(aq), Name03(aq), Name04(aq), Name05(aq), Name06(aq),",
                           " Name07(aq), Name08(aq), Name09(aq), Name10(aq), Name11(aq), ",
                           " Name12(aq), Name13(aq), Name14(aq), Name15(aq), Name16(aq), ",
                           " Name17(aq), Name18(aq), Name19(aq), Name20(aq).",
                       }));
  const Written shortList = written([&] { PHASERULE_ROUTINES::PRINTSTRINGTOLINES("H2O(aq).   "); });
  EXPECT_EQ(shortList.records, std::vector<std::string>{" H2O(aq)."});
}

TEST_F(PhaseRule, FatalMessagesOfTheHelpers) {
  // More than 50 broken lines.
  std::string list;
  for (int k = 1; k <= 400; ++k) list += "Name(aq), ";
  const Written lines = written([&] { PHASERULE_ROUTINES::PRINTSTRINGTOLINES(list); });
  ASSERT_TRUE(lines.stopped);
  ASSERT_EQ(lines.records.size(), 51u + 5u);
  EXPECT_EQ(std::vector<std::string>(lines.records.end() - 5, lines.records.end()),
            (std::vector<std::string>{"", " Error - the maximum number of lines ( 50) has been",
                                      " reached when writing the chemical components present in a",
                                      " phase rule error or warning message. This should not occur.",
                                      " Stop in routine PrintStringToLines."}));
  // A phase that is neither liquid.
  const Written phase = written([&] { PHASERULE_ROUTINES::REACWITHSELECTEDPHASE("l", AR, MOLES); });
  EXPECT_TRUE(phase.stopped);
  EXPECT_EQ(phase.records, (std::vector<std::string>{
                               "", " Error - the value of string Phase (\"l\") should be either",
                               " \"aq\" or \"li\". Stop in internal function ReacWithSelectedPhase."}));
}

TEST_F(PhaseRule, ALiquidIsTiedOnlyByAnActiveReactionWithAllItsSpeciesPresent) {
  solution();
  EXPECT_FALSE(PHASERULE_ROUTINES::REACWITHSELECTEDPHASE("aq", AR, MOLES));
  MOLES(4, 10) = 0.01Q;  // (NH4)2SO4 from NH4+ and SO4--
  EXPECT_TRUE(PHASERULE_ROUTINES::REACWITHSELECTEDPHASE("aq", AR, MOLES));
  EXPECT_FALSE(PHASERULE_ROUTINES::REACWITHSELECTEDPHASE("li", AR, MOLES));
  AR(REFERENCE2::IFLAG_REACTIONS_R(4, 10)) = 0;
  EXPECT_FALSE(PHASERULE_ROUTINES::REACWITHSELECTEDPHASE("aq", AR, MOLES));
}

// One salt, its problem built from its line by the input, and results of it
// put together by hand. At a fixed temperature and humidity the phase rule
// (the pressure not subtracted) lets C phases stand together, the gas among
// them. A salt and water are two components: beside the gas, the solid or
// its solution, not both; the two together only where the humidity is not
// fixed but set by them (a total of water), at the salt's deliquescence. The
// acid or base that water and NH4+ release into a solution is a third
// component only where a second phase can take it up, the gas holding HCl or
// NH3, or an acid salt: then the solution's acidity sets its water activity,
// and solid and solution stand together at any humidity.
class OneSalt : public DiagnosticsTest {
 public:
  struct Amount {
    int64 t, s;
    real n;
  };
  // The phase-rule flags (violation, no free variable) of a result holding
  // the amounts given, beside the water vapour of the problem.
  std::pair<bool, bool> flags(const input_test::ProblemArrays& p, const std::vector<Amount>& result) {
    MOLES.fill(0);
    if (p.OPT(5, 1) == 1) set_pressures({{1, p.RH * CHEMMODEL_ROUTINES::PH2O_WATER(T)}});
    else MOLES(5, 1) = 1e-3Q;
    for (const Amount& a : result) MOLES(a.t, a.s) = a.n;
    bool violation = false, nofree = false;
    ERROR_PHASERULE(p.OPT, p.AR, MOLES, violation, nofree, false);
    return {violation, nofree};
  }
};

TEST_F(OneSalt, PhasesSideBySideAtAFixedHumidity) {
  // Solid NaCl; its solution, with the H+ and OH- of water; HCl in the gas.
  const std::vector<Amount> halite = {{4, 27, 1e-7Q}};
  const std::vector<Amount> brine = {{3, 1, 1e-6Q}, {1, 3, 1e-8Q}, {2, 4, 1e-8Q}, {1, 1, 1e-16Q}, {2, 6, 1e-16Q}};
  const std::vector<Amount> hcl = {{5, 3, 1e-20Q}};
  // Solid (NH4)2SO4; its solution, with NH3, H+, OH- and HSO4-; letovicite;
  // NH3 in the gas.
  const std::vector<Amount> mascagnite = {{4, 10, 1e-7Q}};
  const std::vector<Amount> solution = {{3, 1, 1e-6Q},   {1, 2, 2e-8Q},   {2, 2, 1e-8Q},  {3, 2, 1e-14Q},
                                        {1, 1, 1e-14Q}, {2, 6, 1e-17Q}, {2, 1, 1e-15Q}};
  const std::vector<Amount> letovicite = {{4, 11, 1e-9Q}};
  const std::vector<Amount> ammonia = {{5, 4, 1e-12Q}};
  auto join = [](std::initializer_list<std::vector<Amount>> parts) {
    std::vector<Amount> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const char* const kNaClKeptFromGas = "298.15 1.0 1.0 1 1 0.60 0.0 0.0 1e-7 0.0 0.0 1e-7 0.0 0.0 0.0 0 3 0 0 0 0";
  const char* const kNaClWithGas = "298.15 1.0 1.0 1 1 0.60 0.0 0.0 1e-7 0.0 0.0 1e-7 0.0 0.0 0.0 0 0 0 0 0 0";
  const char* const kNaClAndNH3 = "298.15 1.0 1.0 1 1 0.60 0.0 0.0 1e-7 0.0 0.0 1e-7 0.0 0.0 1e-8 0 3 0 0 0 0";
  const char* const kNaClTotalWater = "298.15 1.0 1.0 2 1 0.50 0.0 0.0 1e-7 0.0 0.0 1e-7 0.0 0.0 0.0 0 3 0 0 0 0";
  const char* const kSulfateKeptFromGas = "298.15 1.0 1.0 1 0 0.60 0.0 2e-7 0.0 1e-7 0.0 0.0 0.0 0.0 0.0 3 3 3 3 3 0";
  const char* const kSulfateWithGas = "298.15 1.0 1.0 1 0 0.60 0.0 2e-7 0.0 1e-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0";
  const char* const kSulfateAndNH3 = "298.15 1.0 1.0 1 0 0.60 0.0 2e-7 0.0 1e-7 0.0 0.0 0.0 0.0 1e-8 3 3 3 3 3 0";
  struct Case {
    const char* what;
    const char* model;
    const char* line;
    std::vector<Amount> result;
    bool violation, nofree;
  };
  const Case cases[] = {
      {"NaCl dry", "25oC", kNaClKeptFromGas, halite, false, true},
      // A single liquid that no active reaction ties to the fixed vapour has
      // a degree of freedom more.
      {"NaCl dissolved", "25oC", kNaClKeptFromGas, brine, false, false},
      {"NaCl beside its solution", "25oC", kNaClKeptFromGas, join({halite, brine}), true, false},
      {"NaCl beside its solution, HCl in the gas", "25oC", kNaClWithGas, join({halite, brine, hcl}), false, true},
      // NH3 supplied without NH4+ carries no acid: with HCl kept out only the
      // solution holds it, and H2O, NaCl and NH3 are the three components.
      {"NaCl and NH3 beside the solution, NH3 in the gas", "25oC", kNaClAndNH3,
       join({halite, brine, {{3, 2, 1e-9Q}, {1, 2, 1e-12Q}, {5, 4, 1e-12Q}}}), false, true},
      // The vapour of a total of water is no fixed gas: the deliquescence.
      {"NaCl beside its solution, a total of water", "25oC", kNaClTotalWater, join({halite, brine}), false, true},
      {"(NH4)2SO4 beside its solution", "trop", kSulfateKeptFromGas, join({mascagnite, solution}), true, false},
      {"(NH4)2SO4 beside its solution, NH3 in the gas", "trop", kSulfateWithGas,
       join({mascagnite, solution, ammonia}), false, true},
      {"(NH4)2SO4, letovicite and solution, NH3 in the gas", "trop", kSulfateWithGas,
       join({mascagnite, letovicite, solution, ammonia}), true, false},
      {"(NH4)2SO4 and letovicite dry, NH3 in the gas", "trop", kSulfateWithGas,
       join({mascagnite, letovicite, ammonia}), false, true},
      // Supplied NH3 is the base already: H2O, (NH4)2SO4 and NH3 are three
      // components, the acid no fourth.
      {"(NH4)2SO4 and NH3 beside the solution", "trop", kSulfateAndNH3, join({mascagnite, solution}), false, true},
      {"(NH4)2SO4, NH3, letovicite and solution", "trop", kSulfateAndNH3, join({mascagnite, letovicite, solution}),
       true, false},
  };
  for (const Case& c : cases) {
    input_test::ProblemArrays p;
    ASSERT_TRUE(input_test::built(input_test::first_problem(p, c.model, c.line))) << c.what;
    const auto [violation, nofree] = flags(p, c.result);
    EXPECT_EQ(violation, c.violation) << c.what;
    EXPECT_EQ(nofree, c.nofree) << c.what;
  }
}

}  // namespace
