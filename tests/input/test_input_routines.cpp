// The routines around the problem building: links to the primaries, the
// switch of H+ of the second liquid phase, the solids that cannot form, the
// solid-to-gas rows, the plausibility checks, the reaction listing and the
// totals of the primaries.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "input/input_routines.h"
#include "input/primaryamounts_routines.h"
#include "input_run_support.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace {

using input_test::capture;
using input_test::lines;
using input_test::Outcome;
using input_test::ProblemArrays;
using input_test::set_reaction;
using INPUT_ROUTINES::NPRIMARY_LINKS_R;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NREACTION_R;
using REFERENCE2::NSOLID_TO_GAS;

// The links of a primary: {type, index, product stoichiometry, primary stoichiometry}.
std::vector<std::array<int64, 4>> links_of(int64 t, int64 s) {
  // The count of links sits at position 0 of the last index and entries 1 to that count hold the
  // four fields, so a primary with a count of 0 gives an empty vector.
  std::vector<std::array<int64, 4>> v;
  for (int64 n = 1; n <= NPRIMARY_LINKS_R(t, s, 1, 0); ++n)
    v.push_back({NPRIMARY_LINKS_R(t, s, 1, n), NPRIMARY_LINKS_R(t, s, 2, n), NPRIMARY_LINKS_R(t, s, 3, n),
                 NPRIMARY_LINKS_R(t, s, 4, n)});
  return v;
}

// Compares all four fields at once and ignores where in the list the link stands.
bool has_link(int64 t, int64 s, std::array<int64, 4> link) {
  for (const auto& l : links_of(t, s))
    if (l == link) return true;
  return false;
}

// SetUp starts a fresh "trop" run before each test. Tests that loop over cases call SetUp again so
// that tables changed by one case do not leak into the next. p holds the option, reaction and
// amount arrays passed to the routines.
class InputRoutines : public ::testing::Test {
 protected:
  void SetUp() override { input_test::start_run("trop"); }
  ProblemArrays p;
};

// ------------------------------------------------------------ primary links
TEST_F(InputRoutines, LinksOfTheBuiltInTable) {
  // The link table is built from the reaction table and the primary flags, so it must be rebuilt
  // after either changes.
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  // Each primary first links to itself.
  const int64 primaries[8][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 1}};
  for (const auto& k : primaries) {
    // ASSERT rather than EXPECT, so that indexing element 0 of an empty list is never reached.
    ASSERT_GE(NPRIMARY_LINKS_R(k[0], k[1], 1, 0), 1);
    EXPECT_EQ(links_of(k[0], k[1])[0], (std::array<int64, 4>{k[0], k[1], 1, 1}));
  }
  // A product has no links of its own.
  EXPECT_EQ(NPRIMARY_LINKS_R(2, 1, 1, 0), 0);
  // Water of the hydrates with their water numbers, and of OH- and the second phase.
  EXPECT_TRUE(has_link(3, 1, {4, 7, 2, 13}));
  // Water links to these four species with unit stoichiometry on both sides, unlike the hydrate
  // link just above, whose stoichiometries are 2 and 13.
  EXPECT_TRUE(has_link(3, 1, {5, 1, 1, 1}));
  EXPECT_TRUE(has_link(3, 1, {2, 6, 1, 1}));
  EXPECT_TRUE(has_link(3, 1, {8, 1, 1, 1}));
  EXPECT_TRUE(has_link(3, 1, {7, 6, 1, 1}));
  // NH3 and OH- are formed by taking H+ away.
  for (const auto& k : std::vector<std::array<int64, 2>>{{5, 4}, {3, 2}, {2, 6}, {8, 2}, {7, 6}})
    EXPECT_TRUE(has_link(1, 1, {k[0], k[1], 1, -1})) << k[0] << "," << k[1];
  // Links follow the reaction table: (NH4)2SO4 before (NH4)3H(SO4)2.
  const auto nh4 = links_of(1, 2);
  // Element 0 is the self link checked above, so element 1 is the first product link found in the
  // reaction table.
  EXPECT_EQ(nh4[1], (std::array<int64, 4>{5, 4, 1, 1}));
}

TEST_F(InputRoutines, LinksWhenHydrogenOfTheSecondPhaseIsPrimary) {
  // Switch 1 makes (6,1) a primary and rewrites reaction 47 to use it, so the (7,6) link moves
  // from H+(aq) to (6,1).
  INPUT_ROUTINES::ADJUSTH2OREACTION(p.AR, 1);
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  // Exactly two links in this order: the self link, then (7,6) formed by taking one (6,1) away.
  EXPECT_EQ(links_of(6, 1), (std::vector<std::array<int64, 4>>{{6, 1, 1, 1}, {7, 6, 1, -1}}));
  // With the switch on, H+(aq) no longer links to (7,6).
  EXPECT_FALSE(has_link(1, 1, {7, 6, 1, -1}));
  // The transfer reaction still links H+(aq) to its product.
  EXPECT_TRUE(has_link(1, 1, {6, 1, 1, 1}));
}

// Reaction 51 is filled while reaction 50 stays empty, so the scan must end at 50 and leave the
// Na+ count as it was before.
TEST_F(InputRoutines, LinksStopAtTheFirstEmptyReaction) {
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  const int64 before = NPRIMARY_LINKS_R(1, 3, 1, 0);
  // The arguments are the reactants as {type, index, stoichiometry}, the product, and the reaction
  // type.
  set_reaction(51, {{1, 3, 1}}, {5, 7, 1}, 1);  // reaction 50 stays empty
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  EXPECT_EQ(NPRIMARY_LINKS_R(1, 3, 1, 0), before);
}

// Each case changes a fresh table and must make SET_PRIMARY_LINKS stop with exactly the given
// text.
TEST_F(InputRoutines, LinkTableFaults) {
  struct Case {
    const char* name;
    void (*setup)();
    std::string message;
  };
  // The first case writes 5 into a reactant field of reaction 2, and the last line of its message
  // lists type, species and flag as 5, 3 and 0. The second case gives Na+ 13 + 33 = 46 links and
  // fails at reaction 50 + 32 = 82, the 33rd added. The third case flags index 26, one past the 25
  // the table holds.
  const Case cases[] = {
      {"ReactantNotPrimary", [] { NREACTION_R(2, 1, 2) = 5; },
       lines({"", " Error - reaction (  2) is not written in terms of master",
              " species. The type, species number, and primary flag value of",
              " the non-master species are given below. Stop in routine", " Set_Primary_Links.", "  5   3   0"})},
      {"FortyFiveLinksFitButNotFortySix",
       [] {
         // Na+ has 13 links of the built-in table; 33 more products make 46.
         for (int64 k = 0; k < 33; ++k) set_reaction(50 + k, {{1, 3, 1}}, {5, 7 + k, 1}, 1);
       },
       lines({"", " Error - the maximum number of products (  45) has been",
              " exceeded, for species (1,   3) at reaction (  82)", " Stop in routine Set_Primary_Links."})},
      {"PrimaryBeyondTheTable", [] { IFLAG_PRIMARY_SPECIES_R(3, 26) = 1; },
       lines({"", " Error - the primary species (3,  26) has an index above",
              " the largest (25) that the table of links can hold. Stop in", " routine Set_Primary_Links."})},
  };
  // SetUp resets the tables before each case's own changes are applied.
  for (const Case& c : cases) {
    SetUp();
    c.setup();
    // capture runs the routine and records whether it stopped and what it printed.
    const Outcome o = capture([] { INPUT_ROUTINES::SET_PRIMARY_LINKS(); });
    EXPECT_TRUE(o.stopped) << c.name;
    EXPECT_EQ(o.text, c.message) << c.name;
  }
  // 32 more products: 45 links, accepted.
  SetUp();
  // 13 built-in links plus 32 new ones gives exactly 45, so the limit is inclusive.
  for (int64 k = 0; k < 32; ++k) set_reaction(50 + k, {{1, 3, 1}}, {5, 7 + k, 1}, 1);
  const Outcome o = capture([] { INPUT_ROUTINES::SET_PRIMARY_LINKS(); });
  EXPECT_FALSE(o.stopped) << o.text;
  // The routine did not stop and stored the full 45.
  EXPECT_EQ(NPRIMARY_LINKS_R(1, 3, 1, 0), 45);
}

// ------------------------------------------------------------ H+ of the second liquid phase
TEST_F(InputRoutines, HydrogenOfTheSecondPhaseSwitchesBothWays) {
  // Holds the three values the switch changes: AR(39), the primary flag of (6,1), and the type of
  // the first reactant of reaction 47.
  struct State {
    int64 transfer, primary, oh_reactant;
  };
  // Captures by reference, so each call reads the tables as they stand at that moment.
  auto state = [&] { return State{p.AR(39), IFLAG_PRIMARY_SPECIES_R(6, 1), NREACTION_R(1, 1, 47)}; };
  auto expect = [&](State s, const char* what) {
    const State now = state();
    EXPECT_EQ(now.transfer, s.transfer) << what;
    EXPECT_EQ(now.primary, s.primary) << what;
    EXPECT_EQ(now.oh_reactant, s.oh_reactant) << what;
  };
  // A switch value of 2 leaves the off state: AR(39) stays -99, (6,1) is not primary and reaction
  // 47 keeps type 1.
  INPUT_ROUTINES::ADJUSTH2OREACTION(p.AR, 2);
  expect({-99, 0, 1}, "another switch");
  INPUT_ROUTINES::ADJUSTH2OREACTION(p.AR, 1);
  expect({0, 1, 6}, "switch 1");
  // Switching on twice gives the same state as switching on once.
  INPUT_ROUTINES::ADJUSTH2OREACTION(p.AR, 1);
  expect({0, 1, 6}, "switch 1 twice");
  // Switch 0 restores all three values to the off state.
  INPUT_ROUTINES::ADJUSTH2OREACTION(p.AR, 0);
  expect({-99, 0, 1}, "switch 0");
}

// The species counts and the two new primaries make reactions 50 to 52 refer to species that exist
// in this run.
TEST_F(InputRoutines, DissociationReactionsOfTheSecondPhase) {
  SPECIES::nNeutrals = 4;
  SPECIES::nAnions = 8;
  SPECIES::nCations = 4;
  IFLAG_PRIMARY_SPECIES_R(8, 3) = 1;
  IFLAG_PRIMARY_SPECIES_R(3, 4) = 1;
  set_reaction(50, {{1, 1, -1}, {8, 3, 1}}, {7, 7, 1}, REFERENCE2::kOrganicAcid);  // acid of the second phase
  set_reaction(51, {{1, 1, -1}, {3, 4, 1}}, {2, 8, 1}, REFERENCE2::kOrganicAcid);  // acid of the aqueous phase
  set_reaction(52, {{1, 1, 1}, {8, 3, 1}}, {6, 4, 1}, REFERENCE2::kAmine);         // amine of the second phase
  // Only the amine reaction is active, so the routine's search for an active reaction succeeds.
  p.AR(52) = 1;
  // With switch 1, reactions 50 and 52, whose other reactant is the second-phase (8,3), get H+ of
  // type 6. Reaction 51, with aqueous (3,4), keeps type 1.
  INPUT_ROUTINES::ADJUSTDISSOCREACTIONS(p.AR, 1);
  // Entry 0 of the store ends as 2 after switch 1.
  EXPECT_EQ(INPUT_ROUTINES::IACIDDISSOCSTORE(0), 2);
  EXPECT_EQ(NREACTION_R(1, 1, 50), 6);
  EXPECT_EQ(NREACTION_R(1, 1, 51), 1);
  EXPECT_EQ(NREACTION_R(1, 1, 52), 6);
  EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(6, 1), 1);
  // Switch 0 puts the H+ of both second-phase reactions back to type 1, clears the primary flag of
  // (6,1) and also resets reaction 47.
  INPUT_ROUTINES::ADJUSTDISSOCREACTIONS(p.AR, 0);
  EXPECT_EQ(NREACTION_R(1, 1, 50), 1);
  EXPECT_EQ(NREACTION_R(1, 1, 52), 1);
  EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(6, 1), 0);
  EXPECT_EQ(NREACTION_R(1, 1, 47), 1);
}

TEST_F(InputRoutines, DissociationSwitchWithoutAnActiveReaction) {
  // No AR entry is set in a fresh run, so no active dissociation reaction exists and the routine
  // stops.
  const Outcome o = capture([&] { INPUT_ROUTINES::ADJUSTDISSOCREACTIONS(p.AR, 1); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - no active dissociation reaction found. This should",
                           " not occur. Stop in routine AdjustDissocReactions."}));
}

// ------------------------------------------------------------ solids that cannot form
TEST_F(InputRoutines, DeliquescenceIsAStrictTest) {
  const real T = 298.15Q;
  // The humidity of deliquescence of solid 10 at 298.15 K.
  const real rhd = EQUILIBRIA_ROUTINES::CALC_RH_DELIQUESCENCE(T, 10);
  // The solid is tested exactly at the deliquescence humidity and a hair above it. Only the second
  // value removes it, because the comparison is strict.
  for (const real rh : {rhd, rhd + 1e-20Q}) {
    p.clear();
    // A fixed humidity (OPT(5,1) = 1) is what enables the deliquescence test, and option 2 for the
    // solid is what may be changed.
    p.OPT(5, 1) = 1;
    p.OPT(4, 10) = 2;
    p.AR(14) = 1;
    INPUT_ROUTINES::ELIMINATE_SOLIDS(T, rh, p.OPT, p.AR);
    const bool removed = rh > rhd;
    // A removed solid gets option 4 and AR(14) is cleared. A kept solid keeps option 2 and AR(14)
    // stays 1.
    EXPECT_EQ(p.OPT(4, 10), removed ? 4 : 2);
    EXPECT_EQ(p.AR(14), removed ? 0 : 1);
  }
}

TEST_F(InputRoutines, SolidsWithoutDataIceAndTheLoneMixtureComponent) {
  struct Case {
    const char* name;
    const char* model;
    real T;
    std::vector<std::array<int64, 3>> given;  // type, index, option
    std::vector<std::array<int64, 3>> want;
  };
  // For ice, 273.15 K keeps it and 273.16 K removes it, so the freezing point itself counts as
  // below. A mixture (type 9) with only its component 10 present is dropped, while two present
  // components, 10 and 12, keep both mixture entries.
  const Case cases[] = {
      // No Gibbs energy of the acid hydrates for "25oC": every option above 0 goes.
      {"NoData", "25oC", 298.15Q, {{4, 3, 3}, {4, 5, 4}, {4, 10, 2}}, {{4, 3, 0}, {4, 5, 0}, {4, 10, 2}}},
      {"IceAtTheFreezingPoint", "trop", 273.15Q, {{4, 1, 2}}, {{4, 1, 2}}},
      {"IceAboveIt", "trop", 273.16Q, {{4, 1, 3}}, {{4, 1, 0}}},
      {"OneComponentOfTheMixture", "trop", 250, {{9, 10, 2}, {4, 10, 2}}, {{9, 10, 0}, {4, 10, 2}}},
      {"TwoComponents", "trop", 250, {{9, 10, 2}, {4, 10, 2}, {9, 12, 2}, {4, 12, 2}},
       {{9, 10, 2}, {4, 10, 2}, {9, 12, 2}, {4, 12, 2}}},
  };
  for (const Case& c : cases) {
    // Each case loads its own model in place of the fixture's "trop".
    input_test::start_run(c.model);
    p.clear();
    p.OPT(5, 1) = 2;  // a total of water: no deliquescence test
    for (const auto& g : c.given) p.OPT(g[0], g[1]) = g[2];
    // A humidity of 0 is passed, and the total-of-water mode means no deliquescence test is run.
    INPUT_ROUTINES::ELIMINATE_SOLIDS(c.T, 0, p.OPT, p.AR);
    for (const auto& w : c.want) EXPECT_EQ(p.OPT(w[0], w[1]), w[2]) << c.name << " (" << w[0] << "," << w[1] << ")";
  }
}

// The arguments are humidity first and then temperature: 1e-30 and 200 K.
TEST_F(InputRoutines, HydratesLoseWaterInTheOrderOfTheirSeries) {
  // At a humidity below every transition the higher hydrate of each pair goes,
  // pair by pair: HNO3.3H2O against HNO3.2H2O first, then HNO3.2H2O against
  // HNO3.H2O. The lowest hydrate is no pair's first solid and stays.
  p.OPT(5, 1) = 1;
  for (int64 s : {8, 9, 29}) p.OPT(4, s) = 2;
  // Species 8, 9 and 29 all start at option 2.
  INPUT_ROUTINES::ELIMINATE_HYDRATES(1e-30Q, 200, p.OPT, p.AR);
  EXPECT_EQ(p.OPT(4, 9), 4);
  EXPECT_EQ(p.OPT(4, 29), 4);
  EXPECT_EQ(p.OPT(4, 8), 2);
  // Both removed hydrates also have their reactions, 13 and 35, set inactive.
  EXPECT_EQ(p.AR(13), 0);
  EXPECT_EQ(p.AR(35), 0);
}

TEST_F(InputRoutines, SodiumSulphateDecahydrateLosesItsWaterInDryAir) {
  // At a humidity of 0.3 the decahydrate (4,19) is removed (option 4), and at 0.98 it stays at 2.
  // (4,18) keeps option 2 both times.
  for (const auto& [rh, kept] : std::vector<std::pair<real, bool>>{{0.3Q, false}, {0.98Q, true}}) {
    p.clear();
    p.OPT(5, 1) = 1;
    p.OPT(4, 19) = 2;
    p.OPT(4, 18) = 2;
    INPUT_ROUTINES::ELIMINATE_HYDRATES(rh, 298.15Q, p.OPT, p.AR);
    EXPECT_EQ(p.OPT(4, 19), kept ? 2 : 4);
    EXPECT_EQ(p.OPT(4, 18), 2);
  }
}

TEST_F(InputRoutines, HydratesOnlyAtAFixedHumidity) {
  // Option 2 is a water total, not a fixed humidity, so the routine refuses to run.
  p.OPT(5, 1) = 2;
  const Outcome o = capture([&] { INPUT_ROUTINES::ELIMINATE_HYDRATES(0.5Q, 298.15Q, p.OPT, p.AR); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - elimination of hydrates only allowed for",
                           " fixed RH case. Stop in Eliminate_Hydrates."}));
}

// ------------------------------------------------------------ solid-to-gas rows
std::array<int64, 6> sg_row(int64 k) {
  // Flattens the three {index, stoichiometry} pairs of solid-to-gas row k into six values.
  return {NSOLID_TO_GAS(1, 1, k), NSOLID_TO_GAS(1, 2, k), NSOLID_TO_GAS(2, 1, k),
          NSOLID_TO_GAS(2, 2, k), NSOLID_TO_GAS(3, 1, k), NSOLID_TO_GAS(3, 2, k)};
}
// -99 marks an unused field, so a row of six -99 values is an unused row.
const std::array<int64, 6> kEmptyRow = {-99, -99, -99, -99, -99, -99};

TEST_F(InputRoutines, SolidToGasRowsOfTheOrganicSolids) {
  // With only the built-in reactions, rows 15 to 54 stay empty, so 14 rows are filled.
  INPUT_ROUTINES::SETSGREACTIONS();
  for (int64 k = 15; k <= 54; ++k) EXPECT_EQ(sg_row(k), kEmptyRow) << k;

  // Resets the tables before adding the organic reactions below.
  SetUp();
  // Compound 3: a neutral with a gas, a solid and a dihydrate; compound 4: an
  // amine with a gas, its sulphate and nitrate; compound 5: an amine without a gas.
  set_reaction(50, {{3, 3, 1}}, {5, 7, 1}, REFERENCE2::kGasLiquid);
  set_reaction(51, {{3, 3, 1}}, {4, 31, 1}, REFERENCE2::kSolid);
  set_reaction(52, {{3, 3, 1}, {3, 1, 2}}, {4, 32, 1}, REFERENCE2::kSolid);
  set_reaction(53, {{8, 4, 1}}, {5, 8, 1}, REFERENCE2::kGasLiquid);
  set_reaction(54, {{1, 1, 2}, {3, 4, 2}, {2, 2, 1}}, {4, 33, 1}, REFERENCE2::kSolid);
  set_reaction(55, {{1, 1, 1}, {3, 4, 1}, {2, 3, 1}}, {4, 34, 1}, REFERENCE2::kSolid);
  set_reaction(56, {{1, 1, 1}, {3, 5, 1}, {2, 4, 1}}, {4, 35, 1}, REFERENCE2::kSolid);
  // Row 15 gets solid 31 and gas 7 with no third pair. The dihydrate in row 16 adds water
  // stoichiometry 2 from reaction 52. The amine sulphate in row 17 carries amine gas 8 with
  // stoichiometry 2 from reaction 54, and the nitrate in row 18 carries the same gas with
  // stoichiometry 1. Compound 5 has no gas reaction, so row 19 stays empty, and built-in row 14 is
  // unchanged.
  INPUT_ROUTINES::SETSGREACTIONS();
  EXPECT_EQ(sg_row(15), (std::array<int64, 6>{31, 1, 7, 1, -99, -99}));
  EXPECT_EQ(sg_row(16), (std::array<int64, 6>{32, 1, 7, 1, 1, 2}));
  EXPECT_EQ(sg_row(17), (std::array<int64, 6>{33, 1, 5, 1, 8, 2}));
  EXPECT_EQ(sg_row(18), (std::array<int64, 6>{34, 1, 2, 1, 8, 1}));
  EXPECT_EQ(sg_row(19), kEmptyRow);
  EXPECT_EQ(sg_row(14), (std::array<int64, 6>{29, 1, 1, 2, 2, 1}));
}

// Each case builds one reaction setup that SETSGREACTIONS must reject, and compares its message
// text exactly.
TEST_F(InputRoutines, SolidToGasFaults) {
  struct Case {
    const char* name;
    void (*setup)();
    std::string message;
  };
  const Case cases[] = {
      {"AmmoniumSaltOfACarboxylicAcid",
       [] { set_reaction(50, {{1, 1, -1}, {1, 2, 1}, {3, 3, 1}}, {4, 31, 1}, REFERENCE2::kSolid); },
       lines({"", " Error - reaction number  50 appears to be for an ammonium",
              " salt of a carboxylic acid. Solid to gas reactions for this",
              " type have not yet been implemented. Stop in routine", " SetSGReactions."})},
      {"SecondReactantNotWater",
       [] {
         // The solid's second reactant is (3,2) instead of water (3,1), which triggers the message
         // naming both pairs.
         set_reaction(50, {{3, 3, 1}}, {5, 7, 1}, REFERENCE2::kGasLiquid);
         set_reaction(51, {{3, 3, 1}, {3, 2, 1}}, {4, 31, 1}, REFERENCE2::kSolid);
       },
       lines({"", " Error - the first reactant is expected to be a neutral",
              " (organic) species, and the second one water which has",
              " not been found. The types and species are as follows:", " (3, 3), and (3, 2). Stop in routine",
              " SetSGreactions."})},
      {"AnionWithoutAnAcidGas",
       [] { set_reaction(50, {{1, 1, 1}, {3, 4, 1}, {2, 1, 1}}, {4, 31, 1}, REFERENCE2::kSolid); },
       lines({"", " Error - Henry's law reaction for the inorganic acid",
              " containing anion  1 has not been found, Stop in",
              " internal function iAcidToGas in routine SetSGReactions."})},
      {"ProtonsDoNotMatchTheAnions",
       [] {
         // One H+ against two of the amine, with anion 2, is the stoichiometry combination
         // reported in the message.
         set_reaction(50, {{3, 4, 1}}, {5, 8, 1}, REFERENCE2::kGasLiquid);
         set_reaction(51, {{1, 1, 1}, {3, 4, 2}, {2, 2, 1}}, {4, 31, 1}, REFERENCE2::kSolid);
       },
       lines({"", " Error - unexpected stoichiometries in reaction (i) ( 51,",
              " iStoich_a =  1, iStoich_c =  1), or in reaction (ii)",
              " ( 32, iStoich_d =  2). Stop in internal routine",
              " assignAmineSaltReac in subroutine SetSGreactions."})},
      {"SaltProductOfTwo",
       [] {
         // Product stoichiometry 2 on the solid trips the check that every product has
         // stoichiometry 1.
         set_reaction(50, {{3, 4, 1}}, {5, 8, 1}, REFERENCE2::kGasLiquid);
         set_reaction(51, {{1, 1, 1}, {3, 4, 1}, {2, 3, 1}}, {4, 31, 2}, REFERENCE2::kSolid);
       },
       lines({"", " Error - the stoichiometric number of a product of one or",
              " more of the following reactions is not equal to unity:",
              " Reaction number  51 (solid), iStoich =  2;", " Reaction number   2 (inorg. acid gas), iStoich =  1;",
              " Reaction number  50 (neutral gas), iStoich =  1.", " This should not occur. Stop in internal routine",
              " assignAmineSaltReac in subroutine SetSGreactions."})},
      {"MoreSolidsThanTheTableHolds",
       [] {
         // 40 organic solids fit after the 14 built-in rows; one more does not.
         set_reaction(50, {{3, 3, 1}}, {5, 7, 1}, REFERENCE2::kGasLiquid);
         // Solids 19 to 59 are added: 14 built-in rows plus 41 organic rows exceeds the 54 the
         // table holds.
         for (int64 k = 0; k < 41; ++k) set_reaction(51 + k, {{3, 3, 1}}, {4, 19 + k, 1}, REFERENCE2::kSolid);
       },
       lines({"", " Error - the table of solid to gas reactions is full (54 rows).",
              " The organic solids need more rows. Stop in routine", " SetSGReactions."})},
  };
  // SetUp clears each case's reactions before the next case is set.
  for (const Case& c : cases) {
    SetUp();
    c.setup();
    const Outcome o = capture([] { INPUT_ROUTINES::SETSGREACTIONS(); });
    EXPECT_TRUE(o.stopped) << c.name;
    EXPECT_EQ(o.text, c.message) << c.name;
  }
}

// ------------------------------------------------------------ plausibility checks
TEST_F(InputRoutines, SoluteCodes) {
  // Each case gives the amounts and the code SOLUTES_CHECK must return, with limits of 1e-24 and
  // 1e4.
  struct Case {
    const char* name;
    std::vector<std::pair<std::array<int64, 2>, real>> amounts;
    int64 code;
  };
  // The limits themselves pass, so both bounds are inclusive. A later offender overwrites an
  // earlier one's code: 1 below the minimum, 2 above the maximum. H+ and OH- together give 4 in
  // either phase and beat a negative amount. Water alone gives 3. Gas (type 5) and solid (type 4)
  // amounts are not examined.
  const Case cases[] = {
      {"Plausible", {{{1, 2}, 0.002Q}, {{2, 2}, 0.001Q}}, 0},
      {"TheLimitsThemselves", {{{1, 2}, 1e-24Q}, {{2, 2}, 1e4Q}}, 0},
      {"LastOffenderCounts", {{{1, 2}, -0.001Q}, {{2, 4}, 1e-30Q}}, 1},
      {"AboveTheMaximumAfterANegative", {{{1, 1}, -1}, {{7, 3}, 2e4Q}}, 2},
      {"HydrogenAndHydroxideOverrideEveryCode", {{{1, 1}, 0.001Q}, {{2, 6}, 0.001Q}, {{1, 2}, -1}}, 4},
      {"InTheSecondPhaseToo", {{{6, 1}, 0.001Q}, {{7, 6}, 0.001Q}}, 4},
      {"WaterIsNoSolute", {{{3, 1}, 55}, {{8, 1}, 1}}, 3},
      {"GasesAndSolidsAreNotExamined", {{{1, 2}, 0.002Q}, {{2, 2}, 0.001Q}, {{5, 2}, -1}, {{4, 10}, -1}}, 0},
      {"OrganicNeutralsAreSolutes", {{{8, 22}, 1e-30Q}}, 1},
  };
  for (const Case& c : cases) {
    p.clear();
    for (const auto& [k, x] : c.amounts) p.MOLES(k[0], k[1]) = x;
    // Starting at 99 shows that the routine writes the code even in the plausible case.
    int64 code = 99;
    INPUT_ROUTINES::SOLUTES_CHECK(p.MOLES, 1e-24Q, 1e4Q, code);
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST_F(InputRoutines, WaterNeededForTheLowestHumidity) {
  const real T = 298.15Q, P = 1, V = 1;
  const fort::FArray<real, 1>& limits = MODELDEFINITION::ModelLimits;
  p.MOLES(5, 1) = 1e-6Q;
  real required = -1;
  bool enough = true;
  // The routine fills required only when the water present is too little.
  INPUT_ROUTINES::WATER_CHECK(T, P, V, limits, p.MOLES, required, enough);
  ASSERT_FALSE(enough);
  // That much water, all as vapour with the air, gives the lowest humidity.
  const real air = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
  // Converts the required moles to a humidity: mole fraction in air times P over the saturation
  // pressure. It must equal the lower humidity limit, limits(1).
  const real rh = required / (air + required) * P / CHEMMODEL_ROUTINES::PH2O_WATER(T);
  EXPECT_TRUE(NUMBER_TESTS::EQUAL(rh, limits(1), 1e-25Q));
  // Split between the phases, a little more of it is enough.
  p.MOLES(5, 1) = required * 0.5Q;
  p.MOLES(3, 1) = required * 0.3Q;
  p.MOLES(8, 1) = required * 0.2Q * 1.000001Q;
  real untouched = -1;
  INPUT_ROUTINES::WATER_CHECK(T, P, V, limits, p.MOLES, untouched, enough);
  EXPECT_TRUE(enough);
  // When there is enough water, the output argument is left as it was.
  EXPECT_TRUE(untouched == -1);
}

TEST_F(InputRoutines, AmmoniaOfAWebProblem) {
  // Only entry 1 of each array is used, for the single organic compound passed as count 1.
  fort::FArray<real, 1> amounts("ORGAMOUNTS", 20);
  fort::FArray<int64, 1> dissoc("ORGDISSOCOPTIONS", 20), liqliq("ORGLIQLIQOPTIONS", 20), caseorg("ICASEORG", 22);
  // A diprotic acid (compound 1) that releases 1 and then 2 protons.
  set_reaction(50, {{1, 1, -1}, {3, 3, 1}}, {2, 7, 1}, REFERENCE2::kOrganicAcid);
  set_reaction(51, {{1, 1, -2}, {3, 3, 1}}, {2, 8, 1}, REFERENCE2::kOrganicAcid);
  struct Case {
    const char* name;
    real H, NH4, Na, NH3, acid;
    int64 dissoc, liqliq, caseorg;
    bool noions, conc;
  };
  // NH4+ of 0.005 against NH3 of 0.995 sets the concentration flag, while 0.02 against 0.98
  // passes. NH3 with nothing to neutralise sets the no-ions flag. Acid protons from compound 1
  // count only when its case is 1 and its dissociation option is not 3.
  const Case cases[] = {
      {"TooMuchAmmonia", 0, 0.005Q, 0, 0.995Q, 0, 0, 0, 0, false, true},
      {"AmmoniaAccepted", 0, 0.02Q, 0, 0.98Q, 0, 0, 0, 0, false, false},
      {"AmmoniaAlone", 0, 0, 0, 0.5Q, 0, 0, 0, 0, true, false},
      {"HydrogenTakesAllAmmonia", 1, 0, 0, 1, 0, 0, 0, 0, false, false},
      {"AcidProtonsCount", 0, 0, 0, 1, 0.5Q, 0, 0, 1, false, false},
      {"AcidOfTheSecondPhaseDoesNot", 0, 0, 0, 1, 0.5Q, 0, 0, 2, true, false},
      {"AcidNotDissociating", 0, 0, 0, 1, 0.5Q, 3, 0, 1, true, false},
      {"NoAmmoniaNoTest", 0, 0, 0, 0, 0, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    p.clear();
    p.MOLES(1, 1) = c.H;
    p.MOLES(1, 2) = c.NH4;
    p.MOLES(1, 3) = c.Na;
    p.MOLES(3, 2) = c.NH3;
    amounts(1) = c.acid;
    dissoc(1) = c.dissoc;
    liqliq(1) = c.liqliq;
    caseorg(1) = c.caseorg;
    // Both flags start at the opposite of the expected value, so a routine that leaves them
    // untouched fails.
    bool noions = !c.noions, conc = !c.conc;
    INPUT_ROUTINES::WWWNH3_CHECK(p.MOLES, amounts, dissoc, liqliq, caseorg, 1, noions, conc);
    EXPECT_EQ(noions, c.noions) << c.name;
    EXPECT_EQ(conc, c.conc) << c.name;
  }
}

// ------------------------------------------------------------ reaction listing
class ReactionListing : public InputRoutines {
 protected:
  // Sends the diagnostics unit to a temporary file, prints, and closes the unit before reading the
  // file back, so all output is in the file. The file is then deleted.
  std::string listing(int64 SWITCH) {
    const std::string file = input_test::own_file("input_test_listing");
    fort::units::OpenOptions how;
    how.status = fort::units::Status::Replace;
    EXPECT_EQ(fort::units::open(UNITS::nUnit_Dia, file, how), 0);
    INPUT_ROUTINES::PRINTREACTIONLIST(p.AR, SWITCH, "Process_Input");
    fort::units::close(UNITS::nUnit_Dia);
    const std::string text = input_test::file_text(file.c_str());
    std::remove(file.c_str());
    return text;
  }
};

// Ten records: three blank lines, the title, the caller, two blanks, the heading, the column line
// and a final blank.
const std::string kListingHead = lines({"", "", "", " ******************** Print Routine_4 ********************",
                                        "   Called from: Process_Input", "", "",
                                        "  ***** List of Reactions *****",
                                        "   I Used  Reactant       Reactant       Reactant       Reactant       Product",
                                        ""});

// Switch 0 prints nothing, not even the head.
TEST_F(ReactionListing, NothingWithTheSwitchOff) { EXPECT_EQ(listing(0), ""); }

TEST_F(ReactionListing, ActiveReactionsOnly) {
  // Switch 2 lists active reactions only, so with none active just the head appears.
  EXPECT_EQ(listing(2), kListingHead);
  p.AR(7) = 1;
  // The record is 104 wide: number in columns 0 to 3, the " * " mark for an active reaction, then
  // stoichiometry fields 3 wide and names 10 wide, joined by " + ", " = " and the product at
  // column 71.
  std::string line(104, ' ');
  line.replace(0, 4, "   7");
  line.replace(5, 3, " * ");
  line.replace(8, 3, "  2");
  line.replace(11, 10, "H(aq)     ");
  line.replace(21, 3, " + ");
  line.replace(27, 10, "SO4(aq)   ");
  line.replace(37, 3, " + ");
  line.replace(43, 10, "H2O(aq)   ");
  line.replace(53, 3, " = ");
  line.replace(71, 9, "H2SO4.H2O");
  EXPECT_EQ(listing(2), kListingHead + line + "\n");
}

TEST_F(ReactionListing, EveryReactionUpToTheFirstEmptyOne) {
  // Reaction 51 sits beyond the empty reaction 50, so it must not be listed.
  set_reaction(51, {{1, 3, 1}}, {5, 7, 1}, 1);
  const std::string text = listing(1);
  std::vector<std::string> records;
  std::stringstream ss(text);
  for (std::string r; std::getline(ss, r);) records.push_back(r);
  // Ten head records plus reactions 1 to 49.
  ASSERT_EQ(records.size(), 10u + 49u);
  // Four reactants: the product's field covers the last name character and the " = ".
  const std::string r20 = records[10 + 19];
  EXPECT_EQ(r20.substr(0, 4), "  20");
  EXPECT_EQ(r20.substr(4, 64),
            std::string("      2NH4(aq)    +    H(aq)      +    NO3(aq)    +    SO4(aq)  "));
  EXPECT_EQ(r20.substr(68, 17), "   NH4NO3.NH4HSO4");
}

// ------------------------------------------------------------ totals of the primaries
TEST_F(InputRoutines, NamedTotals) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::array<int64, 2>, real>> amounts;
    real H, OH, NH4, Na, SO4, H2O;
  };
  const Case cases[] = {
      {"SulphuricAcid", {{{1, 1}, 0.002Q}, {{2, 2}, 0.001Q}, {{3, 1}, 1}, {{5, 1}, 0.5Q}}, 0.002Q, 0, 0, 0, 0.001Q,
       1.5Q},
      {"AmmoniaAlone", {{{3, 2}, 0.003Q}}, 0, 0.003Q, 0.003Q, 0, 0, 0},
      {"SodiumHydroxide", {{{1, 3}, 0.002Q}, {{2, 6}, 0.002Q}}, 0, 0.002Q, 0, 0.002Q, 0, 0.002Q},
      {"BisulphateAndASolid", {{{2, 1}, 0.001Q}, {{4, 12}, 0.002Q}}, 0.003Q, 0, 0.002Q, 0, 0.003Q, 0},
  };
  // Totals are collected along the link table, so the links must be built first.
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  // The order of the nine primaries, with water last.
  const char* names[9] = {"H", "OH", "NH4", "Na", "SO4", "NO3", "Cl", "Br", "H2O"};
  for (const Case& c : cases) {
    p.clear();
    for (const auto& [k, x] : c.amounts) p.MOLES(k[0], k[1]) = x;
    PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(p.MOLES);
    using PRIMARYAMOUNTS_DATA::PRIMARY;
    ASSERT_EQ(PRIMARYAMOUNTS_DATA::nPrimary, 9) << c.name;
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(PRIMARY(k).Name, names[k - 1]) << c.name;
    // NO3, Cl and Br are given no amounts in any case, so their totals stay 0.
    const real want[9] = {c.H, c.OH, c.NH4, c.Na, c.SO4, 0, 0, 0, c.H2O};
    // For sulphuric acid, water is the 1 in solution plus 0.5 vapour, giving 1.5. In the last case
    // bisulphate adds 0.001 each of H and SO4, and solid (4,12) adds 0.002 of H, NH4 and SO4,
    // giving 0.003, 0.002 and 0.003.
    for (int k = 1; k <= 9; ++k)
      EXPECT_TRUE(NUMBER_TESTS::EQUAL(PRIMARY(k).Total, want[k - 1], 1e-30Q)) << c.name << " " << names[k - 1];
    // The water primary is species (3,1).
    EXPECT_EQ(PRIMARY(9).iType, 3);
    EXPECT_EQ(PRIMARY(9).iSpecies, 1);
  }
}

TEST_F(InputRoutines, HydrogenOfTheSecondPhaseCountsInTheAcidTotal) {
  // With (6,1) made primary, its 0.001 joins the 0.002 of H+(aq) to give 0.003 in the first total.
  INPUT_ROUTINES::ADJUSTH2OREACTION(p.AR, 1);
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  p.MOLES(1, 1) = 0.002Q;
  p.MOLES(6, 1) = 0.001Q;
  p.MOLES(2, 2) = 0.0015Q;
  PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(p.MOLES);
  EXPECT_TRUE(PRIMARYAMOUNTS_DATA::PRIMARY(1).Total == 0.003Q);
  EXPECT_EQ(PRIMARYAMOUNTS_DATA::nPrimary, 9);
}

TEST_F(InputRoutines, OnlyTheWaterTotalFollowsTheSolve) {
  INPUT_ROUTINES::SET_PRIMARY_LINKS();
  p.MOLES(1, 1) = 0.002Q;
  p.MOLES(2, 2) = 0.001Q;
  // Sets the starting totals: H is 0.002.
  PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(p.MOLES);
  // The solve at a fixed humidity: water vapour fixed, water found in the solution.
  p.OPT(5, 1) = 1;
  p.MOLES(3, 1) = 0.25Q;
  p.MOLES(5, 1) = 0.5Q;
  p.MOLES(1, 1) = 0.001Q;
  p.MOLES(2, 1) = 0.001Q;
  // At a fixed humidity only the water total is updated: 0.25 + 0.5 = 0.75. The H total keeps
  // 0.002 even though the H+ amount has changed.
  PRIMARYAMOUNTS_ROUTINES::UPDATEPRIMARIESTOTALS(p.MOLES, p.OPT);
  EXPECT_TRUE(PRIMARYAMOUNTS_DATA::PRIMARY(9).Total == 0.75Q);
  EXPECT_TRUE(PRIMARYAMOUNTS_DATA::PRIMARY(1).Total == 0.002Q);

  // An option of 1 on (5,3), a species other than water vapour, makes the update stop.
  p.OPT(5, 3) = 1;
  const Outcome o = capture([&] { PRIMARYAMOUNTS_ROUTINES::UPDATEPRIMARIESTOTALS(p.MOLES, p.OPT); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - the species (iType=  5, iSpecies=  3) has an",
                           " option value of 1 in the calculation. This routine has not",
                           " yet been modified for this case. Stop in routine UpdatePrimariesTotals."}));
}

}  // namespace
