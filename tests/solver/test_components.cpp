// Electrolyte components of a problem and its four-character input type.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "solver_test_support.h"
#include "thermo/reference2.h"

namespace {

using solver_test::capture;
using solver_test::lines;

// A species (type t, index s) and the amount n that set() writes into p.MOLES at (t, s).
struct Amount {
  int64 t, s;
  real n;
};

// Each test fills the problem with set() and then calls run(). run() leaves the number of
// components in LIST(0) and their numbers in LIST(1..). MOLES_COMPONENTS holds each component's
// amount in the same slot as its number.
class Components : public solver_test::SolverTest {
 protected:
  // p is cleared first, so amounts from an earlier case of a table cannot leak into the next case.
  // OPT(5, 1) holds the water option; the cases use 1 for a fixed humidity and the default 2 for
  // total water.
  void set(const std::vector<Amount>& amounts, int64 waterOption = 2) {
    p.clear();
    for (const Amount& a : amounts) p.MOLES(a.t, a.s) = a.n;
    p.OPT(5, 1) = waterOption;
  }
  void run() { SOLVE_ROUTINES::COMPONENTS(p.MOLES, p.OPT, LIST, MOLES_COMPONENTS); }

  solver_test::ProblemArrays p;
  // Indexed from 0 because slot 0 holds the count of components that follow it.
  fort::FArray<int64, 1> LIST{"LIST_COMPONENTS", fort::Dim(0, 32)};
  fort::FArray<real, 1> MOLES_COMPONENTS{"MOLES_COMPONENTS", 32};
};

// In the mixed-cation case, 1 mol each of NH4+ and Na+ share 1 mol of SO4--. Each pair gets half
// the anion, so components 6 and 9 come out at 0.5 mol each.
TEST_F(Components, IonsAreSharedOutOverThePairsByEquivalentFractions) {
  struct Case {
    const char* what;
    std::vector<Amount> amounts;
    int64 waterOption;
    std::vector<int64> components;
    std::vector<real> moles;
  };
  const Case cases[] = {
      {"NaCl", {{1, 3, 1}, {2, 4, 1}}, 2, {11}, {1}},
      {"(NH4)2SO4", {{1, 2, 2}, {2, 2, 1}}, 2, {6}, {1}},
      {"NH4+ and Na+ with SO4--", {{1, 2, 1}, {1, 3, 1}, {2, 2, 1}}, 2, {6, 9}, {0.5Q, 0.5Q}},
      {"water, acids and ammonium salts",
       {{3, 1, 10}, {1, 1, 1}, {1, 2, 2}, {2, 2, 1}, {2, 3, 1}},
       2,
       {1, 2, 3, 6, 7},
       {10, 1.0Q / 3, 1.0Q / 3, 2.0Q / 3, 2.0Q / 3}},
      {"fixed humidity without liquid water", {{1, 3, 1}, {2, 4, 1}}, 1, {11, 1}, {1, 0}},
      {"fixed humidity with liquid water", {{3, 1, 5}, {1, 3, 1}, {2, 4, 1}}, 1, {1, 11}, {5, 1}},
      {"an ion of amount 0 excludes its pairs", {{1, 3, 1}, {2, 4, 0}, {2, 3, 1}}, 2, {10}, {1}},
      {"an organic neutral", {{3, 3, 0.25Q}}, 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.amounts, c.waterOption);
    run();
    // The count is checked with ASSERT, so a wrong count ends the test before the slot-by-slot
    // comparisons run.
    ASSERT_EQ(LIST(0), static_cast<int64>(c.components.size()));
    for (std::size_t k = 0; k < c.components.size(); ++k) {
      EXPECT_EQ(LIST(static_cast<int64>(k) + 1), c.components[k]);
      // The tolerance scales with 1 + expected, so an expected amount of 0 (fixed humidity without
      // liquid water) is held to an absolute 1e-33.
      EXPECT_LE(fort::abs(MOLES_COMPONENTS(static_cast<int64>(k) + 1) - c.moles[k]), 1.0e-33Q * (1 + c.moles[k]));
    }
  }
}

TEST_F(Components, AnOrganicNeutralComponentTakesItsOwnAmount) {
  using REFERENCE2::NCOMPONENT_R;
  // The row an organic compound appends: its neutral in slots 1 and 3.
  NCOMPONENT_R(1, 1, 13) = 3, NCOMPONENT_R(1, 2, 13) = 3, NCOMPONENT_R(1, 3, 13) = 1;
  // Component row 13 is written straight into the model's component table. This makes the organic
  // neutral (3, 3) the component that run() must find.
  NCOMPONENT_R(3, 1, 13) = 3, NCOMPONENT_R(3, 2, 13) = 3, NCOMPONENT_R(3, 3, 13) = 1;
  set({{3, 3, 0.25Q}, {1, 3, 1}, {2, 4, 1}});
  run();
  ASSERT_EQ(LIST(0), 2);
  EXPECT_EQ(LIST(1), 11);
  EXPECT_EQ(LIST(2), 13);
  // The neutral's amount is taken whole rather than shared out by fractions, so exact equality is
  // expected.
  EXPECT_EQ(MOLES_COMPONENTS(2), 0.25Q);
}

// Row 13 names a type-1 species in both slots, where a cation and then an anion are required.
// COMPONENTS stops even with no amounts set.
TEST_F(Components, AComponentRowThatIsNoSaltStops) {
  using REFERENCE2::NCOMPONENT_R;
  NCOMPONENT_R(1, 1, 13) = 1, NCOMPONENT_R(1, 2, 13) = 1;
  NCOMPONENT_R(2, 1, 13) = 1, NCOMPONENT_R(2, 2, 13) = 2;
  set({});
  // The stop is caught by capture, which reports whether the run stopped and the text sent to the
  // error unit.
  const input_test::Outcome o = capture([&] { run(); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - for component number   13 the first",
                           " element (type = 1) is expected to be a cation and the",
                           " second element (type = 1) an anion. Stop in routine", " Components."}));
}

// Reuses the set() of Components. type() asks FIND_INPUT_TYPE for the four-character input type of
// p's options and amounts.
class InputType : public Components {
 protected:
  std::string type() {
    fort::FChar<4> t;
    SOLVE_ROUTINES::FIND_INPUT_TYPE(p.OPT, p.MOLES, t);
    return std::string(t.data(), 4);
  }
};

// Each case's variable list marks species as optimiser variables with OPT value 2. For example,
// neutrals only in the second liquid under water option 3 give "3222".
TEST_F(InputType, ClassifiesWaterSolutesAndPhases) {
  struct Case {
    const char* what;
    std::vector<Amount> amounts;
    std::vector<std::array<int64, 2>> variables;
    int64 waterOption;
    const char* type;
  };
  const Case cases[] = {
      {"fixed humidity, aqueous ions", {{1, 2, 2}, {2, 2, 1}}, {{1, 2}, {2, 2}}, 1, "1111"},
      {"total water, no solute", {{3, 1, 1}}, {}, 2, "2001"},
      {"not equilibrated, ions and an aqueous organic that may move", {{1, 1, 1}, {2, 3, 1}, {3, 3, 1}},
       {{1, 1}, {8, 3}}, 4, "3313"},
      {"neutrals only in the second liquid", {{8, 3, 1}}, {{8, 3}}, 3, "3222"},
      {"both phases, both kinds, variables in both", {{1, 2, 1}, {8, 3, 1}}, {{1, 2}, {8, 3}}, 1, "1333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.amounts, c.waterOption);
    // This must follow set(), because set() clears p and would wipe these marks.
    for (const auto& v : c.variables) p.OPT(v[0], v[1]) = 2;
    EXPECT_EQ(type(), c.type);
  }
}

TEST_F(InputType, UnsupportedWaterAndGasOptionsStop) {
  struct Case {
    const char* what;
    int64 waterOption;
    std::vector<Amount> amounts;
    int64 fixedGas;
    std::string message;
  };
  const Case cases[] = {
      {"water option 0", 0, {{1, 3, 1}}, 0,
       lines({"", " Error - H2Og must have an option value of 1,2,3 or 4.", " Stop in routine Find_Input_Type."})},
      {"a trace gas of fixed pressure", 1, {{1, 3, 1}}, 3,
       lines({"", " Error - Cannot fix a trace gas partial pressure.", " Stop in routine Find_Input_Type."})},
      {"water not equilibrated without solute", 3, {{3, 1, 1}}, 0,
       lines({"", " Error - Ions must be present for calculations in which",
              " H2O(g) is not being equilibrated. Stop in routine", " Find_Input_Type."})},
      {"an unknown water option", 5, {{1, 3, 1}}, 0,
       lines({"", " Error - An input type has not been assigned. Stop in", " routine Find_Input_Type."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.amounts, c.waterOption);
    // Setting OPT(5, 3) to 1 fixes that gas's pressure, which FIND_INPUT_TYPE refuses with its own
    // message.
    if (c.fixedGas > 0) p.OPT(5, c.fixedGas) = 1;
    const input_test::Outcome o = capture([&] { type(); });
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(o.text, c.message);
  }
  // The same problem without solute is accepted when its water is equilibrated.
  set({{3, 1, 1}}, 2);
  EXPECT_EQ(type(), "2001");
}

}  // namespace
