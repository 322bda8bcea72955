// The organic amounts and options of one problem: where each amount goes,
// which species the options switch off, the organic cases, and the codes of
// the aminium salt option.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "organic_test_support.h"
#include "organics/organic_routines.h"

namespace {

using namespace organic_test;

// The tables of a run with organic compounds built into them, and the
// arrays of one problem.
class OrganicOptions : public OrganicTablesTest {
 protected:
  // An acid with one anion (index NA + 1 in each of its ionic phases).
  int64 add_acid(int64 icase, int64 iCaseInorg) {
    ORGANIC_ROUTINES::ASSIGNLIQUIDS("ACID", 60, icase, NN, NR);
    ICASEORG(NN - 2) = icase;
    ORGANIC_ROUTINES::ASSIGNDISSOC("ACI", 60, 0, 1.0e-4Q, 0, 1, icase, iCaseInorg, NN, NA, NR);
    return NN;
  }
  // An amine with a singly charged cation and the salts with the anions given.
  int64 add_amine(int64 icase, std::vector<int64> anions) {
    ORGANIC_ROUTINES::ASSIGNLIQUIDS("AMIN", 59, icase, NN, NR);
    ICASEORG(NN - 2) = icase;
    ORGANIC_ROUTINES::ASSIGNDISSOCAMINE("AMINH", 60, 0, 1.0e-10Q, 0, 1, icase, 1, NN, NC, NR);
    for (int64 a : anions) ORGANIC_ROUTINES::ASSIGNAMINESALT("SALT", 150, 0.3Q, 0, 0, 1, 1, 1, a, icase, NN, NS, NR);
    return NN;
  }

  Outcome process(int64 nOrg, int64 iCaseInorg = 1) {
    return run([&] {
      ORGANIC_ROUTINES::PROCESSORGANICDATA(MOLES, OPTIONS, LCASESORG, AMOUNTS, GAS, SOLID, MIXED, DISSOC, LIQLIQ, SALT,
                                           iCaseInorg, ICASEORG, nOrg);
    });
  }

  // The (row, column) elements of LCASESORG that are true.
  std::vector<std::pair<int64, int64>> cases_set() const {
    std::vector<std::pair<int64, int64>> set;
    for (int64 r = 1; r <= 25; ++r)
      for (int64 c = 1; c <= 3; ++c)
        if (LCASESORG(r, c)) set.emplace_back(r, c);
    return set;
  }

  int64 NN = 2, NA = 6, NC = 3, NG = 6, NS = 30, NR = 49;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPTIONS{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<bool, 2> LCASESORG{"LCASESORG", 25, 3};
  fort::FArray<real, 1> AMOUNTS{"AMOUNTS", 20};
  fort::FArray<int64, 1> GAS{"GAS", 20}, SOLID{"SOLID", 20}, MIXED{"MIXED", 20}, DISSOC{"DISSOC", 20},
      LIQLIQ{"LIQLIQ", 20}, SALT{"SALT", 20};
  fort::FArray<int64, 1> ICASEORG{"ICASEORG", 22};
};

using Cells = std::vector<std::pair<int64, int64>>;

struct AcidCase {
  int64 icase, iCaseInorg, liqliq, dissoc;
  real amount;
  Cells cases;              // true elements of LCASESORG
  int64 aqAnion, liAnion, secondNeutral;  // options of (2, 7), (7, 7), (8, 3) after the call
};

TEST_F(OrganicOptions, AnAcidIsClassifiedByItsPhasesAndTheDissociationInForce) {
  const std::vector<AcidCase> cases = {
      {1, 1, 0, 0, 1, {{1, 2}, {8, 2}, {10, 1}}, 0, 0, 0},
      {1, 1, 0, 3, 1, {{2, 1}, {10, 1}}, 3, 0, 0},
      {1, 1, 3, 0, 1, {{1, 2}, {8, 2}, {10, 1}}, 0, 0, 0},  // no transfer: the option does nothing
      {2, 1, 0, 0, 1, {{3, 2}, {9, 2}, {11, 1}}, 0, 0, 0},
      {2, 3, 0, 0, 1, {{3, 2}, {9, 2}, {11, 1}}, 0, 0, 0},
      {2, 1, 0, 4, 1, {{4, 1}, {11, 1}}, 0, 3, 0},
      {3, 1, 0, 0, 1, {{6, 2}, {8, 2}, {10, 1}, {11, 1}}, 0, 0, 0},
      {3, 1, 0, 3, 1, {{7, 1}, {10, 1}, {11, 1}}, 3, 0, 0},
      {3, 1, 1, 0, 1, {{1, 2}, {8, 2}, {10, 1}}, 0, 0, 0},
      {3, 1, 3, 0, 1, {{1, 2}, {8, 2}, {10, 1}}, 0, 0, 3},
      {4, 1, 0, 0, 1, {{5, 2}, {8, 2}, {9, 2}, {10, 1}, {11, 1}}, 0, 0, 0},
      {4, 3, 0, 0, 1, {{5, 2}, {8, 2}, {9, 2}, {10, 1}, {11, 1}}, 0, 0, 0},
      {4, 1, 0, 3, 1, {{7, 1}, {10, 1}, {11, 1}}, 3, 3, 0},
      {4, 1, 3, 0, 1, {{1, 2}, {8, 2}, {10, 1}}, 0, 3, 3},
      {4, 1, 3, 0, 0, {}, 0, 3, 3},  // no amount: options still applied, no case
  };
  for (const AcidCase& c : cases) {
    SetUp();
    NN = 2, NA = 6, NR = 49;
    MOLES.fill(0), OPTIONS.fill(0), LCASESORG.fill(false);
    const int64 S = add_acid(c.icase, c.iCaseInorg);
    AMOUNTS(1) = c.amount, LIQLIQ(1) = c.liqliq, DISSOC(1) = c.dissoc;
    const Outcome o = process(1, c.iCaseInorg);
    const std::string at = "case " + std::to_string(c.icase) + "/" + std::to_string(c.iCaseInorg) + " liqliq " +
                           std::to_string(c.liqliq) + " dissoc " + std::to_string(c.dissoc);
    ASSERT_FALSE(o.stopped) << at << "\n" << o.text;
    EXPECT_EQ(cases_set(), c.cases) << at;
    EXPECT_EQ(OPTIONS(2, 7), c.aqAnion) << at;
    EXPECT_EQ(OPTIONS(7, 7), c.liAnion) << at;
    EXPECT_EQ(OPTIONS(8, S), c.secondNeutral) << at;
    EXPECT_TRUE(MOLES(c.icase == 2 ? 8 : 3, S) == c.amount && MOLES(c.icase == 2 ? 3 : 8, S) == 0) << at;
  }
}

TEST_F(OrganicOptions, GasSolidAndMixtureOptionsReachTheCompoundsOwnProducts) {
  // Compound 1 has a gas, a solid and its mixture component; compound 2 a
  // hydrate only; compound 3 nothing but its solute.
  const int64 A = add_acid(1, 1);
  ORGANIC_ROUTINES::ASSIGNGASPHASE("ACID", 60, 1.0e4Q, 0, 0, 0, 0, 0, 1, A, NG, NR);
  ORGANIC_ROUTINES::ASSIGNSOLID("ACID", 60, 1, 0, 0, 0, 1, A, NS, NR);
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("HYD", 60, 2, NN, NR);
  ICASEORG(2) = 2;
  ORGANIC_ROUTINES::ASSIGNSOLID("HYD", 60, 1, 0, 0, 2, 2, NN, NS, NR);
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("BARE", 60, 1, NN, NR);
  ICASEORG(3) = 1;
  EXPECT_EQ(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(A, 5), 7);
  EXPECT_EQ(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(A, 4), 31);
  EXPECT_GT(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(A, 9), 0);
  EXPECT_EQ(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(4, 4), 32);  // the hydrate, water as second reactant
  EXPECT_EQ(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(4, 9), 0);
  EXPECT_EQ(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(A, 4, 2), 0);  // no salt: never the solid itself
  EXPECT_EQ(ORGANIC_ROUTINES::IFINDORGANICPRODUCT(A, 2), 0);

  const int64 M = ORGANIC_ROUTINES::IFINDORGANICPRODUCT(A, 9);
  GAS(1) = 7, SOLID(1) = 4, MIXED(1) = 3;
  SOLID(2) = 3, MIXED(2) = 4;
  GAS(3) = 3, SOLID(3) = 3, MIXED(3) = 3, LIQLIQ(3) = 3, DISSOC(3) = 3;
  const Outcome o = process(3);
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(OPTIONS(5, 7), 7);  // copied unchanged; the problem input judges it
  EXPECT_EQ(OPTIONS(4, 31), 4);
  EXPECT_EQ(OPTIONS(9, M), 3);
  EXPECT_EQ(OPTIONS(4, 32), 3);
  int64 changed = 0;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) changed += OPTIONS(t, s) != 0;
  EXPECT_EQ(changed, 4);

  // Options of 0 change nothing.
  OPTIONS.fill(0);
  GAS.fill(0), SOLID.fill(0), MIXED.fill(0), LIQLIQ.fill(0), DISSOC.fill(0);
  ASSERT_FALSE(process(3).stopped);
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) EXPECT_EQ(OPTIONS(t, s), 0);
}

struct SaltCase {
  int64 icase;
  std::vector<int64> anions;  // salts the amine forms
  int64 dissoc, salt;
  std::vector<int64> saltOptions;  // options of solids 31, 32, ... after the call
  std::string message;             // empty: no stop
};

TEST_F(OrganicOptions, SaltOptionCodesSwitchOffTheNamedAminiumSalts) {
  const std::string notFound =
      "\n Error - formation of %N aminium salts should have been\n switched off for (amine) neutral species   3, "
      "but only\n %F of these were found. The summed integer code of the\n specified salts is %C. Stop in routine "
      "AmineSaltsOff.\n";
  auto missing = [&](int n, int f, const std::string& code) {
    std::string m = notFound;
    m.replace(m.find("%N"), 2, std::to_string(n));
    m.replace(m.find("%F"), 2, std::to_string(f));
    m.replace(m.find("%C"), 2, code);
    return m;
  };
  const std::vector<SaltCase> cases = {
      {1, {2, 3, 4}, 0, 7, {4, 4, 4}, ""},
      {1, {2, 3, 4}, 0, 3, {4, 4, 0}, ""},
      {1, {2, 3, 4}, 0, 5, {4, 0, 4}, ""},
      {1, {2, 4}, 0, 1, {4, 0}, ""},
      {1, {2, 3, 4}, 3, 1, {3, 3, 3}, ""},  // protonation off: all three whatever the code
      {1, {2, 3, 4}, 4, 0, {0, 0, 0}, ""},  // no salt option: the salts keep theirs
      {1, {2, 4}, 0, -2, {0, 0}, ""},
      {2, {2, 4}, 0, 4, {0, 4}, ""},  // second liquid phase only: its salts are found
      {3, {2, 4}, 0, 1, {4, 0}, ""},
      {1, {2, 4}, 0, 2, {0, 0}, missing(1, 0, "  2")},
      // Protonation off: all the salts the amine has, however few, never a
      // stop for the salt it lacks.
      {1, {2, 4}, 3, 1, {3, 3}, ""},
      {1, {3}, 4, 2, {3}, ""},
      {1, {2, 3, 4}, 0, 8, {0, 0, 0},
       "\n Error - for neutral species number  3 the total value of\n the organic salt options ( 8) is greater than "
       "the\n maximum possible ( 7). This should not occur. Stop in \n routine SetOrgSaltOptions.\n"},
  };
  for (const SaltCase& c : cases) {
    SetUp();
    NN = 2, NC = 3, NS = 30, NR = 49;
    OPTIONS.fill(0);
    add_amine(c.icase, c.anions);
    AMOUNTS(1) = 1, DISSOC(1) = c.dissoc, SALT(1) = c.salt;
    const Outcome o = process(1);
    const std::string at = "case " + std::to_string(c.icase) + " dissoc " + std::to_string(c.dissoc) + " salt " +
                           std::to_string(c.salt);
    EXPECT_EQ(o.stopped, !c.message.empty()) << at << "\n" << o.text;
    EXPECT_EQ(o.text, c.message) << at;
    for (std::size_t k = 0; k < c.saltOptions.size(); ++k)
      EXPECT_EQ(OPTIONS(4, 31 + static_cast<int64>(k)), c.saltOptions[k]) << at << " salt " << k;
  }
}

TEST_F(OrganicOptions, ASaltOptionForACompoundThatIsNoAmineStops) {
  add_acid(1, 1);
  SALT(1) = 1;
  EXPECT_EQ(process(1).text,
            "\n Error - neutral species number  3 is not an amine, but\n the organic salt options \" 1\" have been "
            "specified. This\n should not occur. Stop in routine SetOrgSaltOptions.\n");
}

TEST_F(OrganicOptions, DissociationOnlyInTheSecondPhaseOfAPartitioningCompoundStops) {
  // Only an aqueous anion already kept from forming can leave the flags so.
  add_acid(4, 1);
  AMOUNTS(1) = 1;
  OPTIONS(2, 7) = 1;
  const Outcome o = process(1);
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text,
            "\n Error - for additional compound no.  1 flags indicate\n dissociation in the second liquid phase, but "
            "not the aqueous\n phase. This should not occur. Stop in routine ReadOrganicData.\n");
}

}  // namespace
