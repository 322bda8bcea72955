// The organic set-up of a run: from a whole organic compound file to the
// species, reactions, components, counts and registrations it leaves.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dozi_org_text.h"
#include "input/input_routines.h"
#include "organic_test_support.h"
#include "organics/organic_registrations.h"
#include "organics/organic_related.h"
#include "organics/organic_routines.h"
#include "solutes/unifac_related.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

namespace {

using namespace organic_test;
using REFERENCE1::MOLAR_MASSES_R;
using REFERENCE1::NAMES_SPECIES_R;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NCOMPONENT_R;
using REFERENCE2::NREACTION_R;
using THERMODATA::G_SPECIES_R;
using Registration = ORGANIC_REGISTRATIONS::Registration;

constexpr real RTr = 2478.93836Q;
constexpr real kLnWater = 4.016539422935344Q;  // ln 55.508681

// The stand-in activity model at infinite dilution: ln f = 0.25 for a solute
// in the aqueous phase, 0.5 in the second liquid phase, whatever T.
void flat_model(real, real, const fort::FRef<real, 1>&, real& FSOLVENT, const fort::FRef<real, 1>& F,
                const fort::FRef<int64, 1>& WANTED, int64 IPHASE, bool) {
  FSOLVENT = 1;
  for (int64 k = 1; k <= F.size(); ++k) F(k) = WANTED(k) == 1 ? expq(IPHASE == 1 ? 0.25Q : 0.5Q) : 1;
}

// Reaction r: rows of (type, index, stoichiometry) for slots 1 to 5, then
// the class.
using Row = std::array<int64, 3>;
struct Reaction {
  std::vector<Row> reactants;
  Row product;
  int64 klass;
};
constexpr Row kUnused = {99, 99, 99};

void expect_reaction(int64 r, const Reaction& want) {
  SCOPED_TRACE("reaction " + std::to_string(r));
  for (int64 slot = 1; slot <= 4; ++slot) {
    const Row got = {NREACTION_R(slot, 1, r), NREACTION_R(slot, 2, r), NREACTION_R(slot, 3, r)};
    const auto k = static_cast<std::size_t>(slot - 1);
    EXPECT_EQ(got, k < want.reactants.size() ? want.reactants[k] : kUnused) << "slot " << slot;
  }
  EXPECT_EQ((Row{NREACTION_R(5, 1, r), NREACTION_R(5, 2, r), NREACTION_R(5, 3, r)}), want.product);
  EXPECT_EQ((Row{NREACTION_R(6, 1, r), NREACTION_R(6, 2, r), NREACTION_R(6, 3, r)}), (Row{want.klass, 99, 99}));
  EXPECT_EQ(IFLAG_REACTIONS_R(want.product[0], want.product[1]), r);
}

Row component(int64 c, int64 slot) { return {NCOMPONENT_R(slot, 1, c), NCOMPONENT_R(slot, 2, c), NCOMPONENT_R(slot, 3, c)}; }

class OrganicSetUp : public OrganicTablesTest {
 protected:
  void SetUp() override {
    OrganicTablesTest::SetUp();
    SPECIES::reset_state();
    ORGANIC_REGISTRATIONS::Log = &log;
    ORGANIC_ROUTINES::InfDilActivityCoeffs = &flat_model;
    ICASEORG.fill(0);
  }
  void TearDown() override {
    ORGANIC_REGISTRATIONS::Log = nullptr;
    ORGANIC_ROUTINES::InfDilActivityCoeffs = &OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS;
    SPECIES::reset_state();
    OrganicTablesTest::TearDown();
  }

  // Runs the set-up on the file text; the outcome of the call.
  Outcome set_up(const std::string& text) {
    attach_org_file(text);
    log.clear();
    return run([&] { ORGANIC_ROUTINES::ORGANICPROPERTIES(" ", iCaseInorg, ICASEORG, nOrg, 1); });
  }

  std::vector<Registration> log;
  fort::FArray<int64, 1> ICASEORG{"ICASEORG", 22};
  int64 iCaseInorg = 0, nOrg = -1;
};

TEST_F(OrganicSetUp, NoCompoundsReadsOnlyTheFirstTwoItemsAndChangesNothing) {
  // The items after "+ 1b " would stop the run if they were read.
  const Outcome o = set_up("+ 1a : 2\n+ 1b : 0\n+ 2a : maybe\n+ 2b : 'x.mst'\n");
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(iCaseInorg, 2);
  EXPECT_EQ(nOrg, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ((std::array<int64, 5>{SPECIES::nCations, SPECIES::nAnions, SPECIES::nNeutrals, SPECIES::nGases,
                                  SPECIES::nSolids}),
            (std::array<int64, 5>{3, 6, 2, 6, 30}));
  EXPECT_EQ(NREACTION_R(1, 1, 50), 99);
  EXPECT_EQ(REFERENCE2::NAMES_COMPONENTS_R(13), "");
  EXPECT_EQ(ORGANIC_RELATED::ExcludeWater, 0);
  EXPECT_EQ(UNIFAC_RELATED::UnifacMasterFile, "unifac.mst");
}

// An acid with two anions, a vapour pressure and a dihydrate, then an amine
// in both liquid phases with a Henry's law constant and its sulfate and
// chloride salts: every table entry, in the order of creation.
TEST_F(OrganicSetUp, AnAcidAndAnAmineBuildTheirSpeciesReactionsAndRegistrationsInOrder) {
  const Items acid = {{"+ 3a ", "MALON"}, {"+ 3b ", "104.06"}, {"+ 4 ", "68.5"},   {"+ 6a ", "1.4e-3"},
                      {"+ 6b ", "0.5"},   {"+ 6c ", "HMal"},   {"+ 7a ", "2e-6"},  {"+ 7b ", "1.5"},
                      {"+ 7c ", "Mal"},   {"+ 12d ", "1e-3"},  {"+ 12e ", "92.4"}, {"+ 13a ", "2.5"},
                      {"+ 13b ", "2"},    {"+ 13e ", "90"}};
  const Items amine = {{"+ 3a ", "DMA"},   {"+ 3b ", "45.08"},  {"+ 5 ", "3"},     {"+ 8a ", "1.8e-11"},
                       {"+ 8b ", "50"},    {"+ 8c ", "DMAH"},   {"+ 11a ", "60"},  {"+ 12a ", "56"},
                       {"+ 12b ", "-40"},  {"+ 14a ", "0.5"},   {"+ 14b ", "10"},  {"+ 14c ", "-5"},
                       {"+ 14d ", "120"},  {"+ 16a ", "3"},     {"+ 16b ", "20"},  {"+ 16d ", "55"}};
  const Outcome o = set_up(dozi_org(3, {acid, amine}, "yes", "other.mst"));
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(iCaseInorg, 3);
  EXPECT_EQ(nOrg, 2);
  EXPECT_EQ(ICASEORG(1), 1);
  EXPECT_EQ(ICASEORG(2), 3);
  EXPECT_EQ(ORGANIC_RELATED::ExcludeWater, 1);
  EXPECT_EQ(UNIFAC_RELATED::UnifacMasterFile, "other.mst");

  // Species: solutes 3 and 4, anions 7 and 8, cation 4, gases 7 and 8, the
  // hydrate 31 and the salts 32 and 33.
  EXPECT_EQ(NAMES_SPECIES_R(3, 3), "MALON(aq)");
  EXPECT_EQ(NAMES_SPECIES_R(8, 4), "DMA(li)");
  EXPECT_EQ(NAMES_SPECIES_R(2, 7), "HMal(aq)");
  EXPECT_EQ(NAMES_SPECIES_R(7, 8), "Mal(li)");
  EXPECT_EQ(NAMES_SPECIES_R(1, 4), "DMAH(aq)");
  EXPECT_EQ(NAMES_SPECIES_R(5, 7), "MALON(g)");
  EXPECT_EQ(NAMES_SPECIES_R(5, 8), "DMA(g)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 31), "MALON.2H2O(s)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 32), "DMAH2SO4(s)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 33), "DMAHCl(s)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 34), "");

  const std::vector<Reaction> reactions = {
      {{{1, 1, -1}, {3, 3, 1}}, {2, 7, 1}, 7},             // 50 first anion
      {{{1, 1, -2}, {3, 3, 1}}, {2, 8, 1}, 7},             // 51 second anion
      {{{3, 3, 1}}, {5, 7, 1}, 1},                         // 52 gas
      {{{3, 3, 1}, {3, 1, 2}}, {4, 31, 1}, 2},             // 53 dihydrate
      {{{3, 4, 1}}, {8, 4, 1}, 0},                         // 54 transfer
      {{{1, 1, 1}, {3, 4, 1}}, {1, 4, 1}, 8},              // 55 aminium
      {{{3, 4, 1}}, {5, 8, 1}, 1},                         // 56 gas
      {{{1, 1, 2}, {3, 4, 2}, {2, 2, 1}}, {4, 32, 1}, 2},  // 57 sulfate
      {{{1, 1, 1}, {3, 4, 1}, {2, 4, 1}}, {4, 33, 1}, 2},  // 58 chloride
  };
  for (std::size_t k = 0; k < reactions.size(); ++k) expect_reaction(50 + static_cast<int64>(k), reactions[k]);
  EXPECT_EQ(NREACTION_R(1, 1, 59), 99);

  EXPECT_EQ(REFERENCE2::NAMES_COMPONENTS_R(13), "MALON");
  EXPECT_EQ(REFERENCE2::NAMES_COMPONENTS_R(14), "DMA");
  EXPECT_EQ(component(13, 1), (Row{3, 3, 1}));
  EXPECT_EQ(component(13, 2), kUnused);
  EXPECT_EQ(component(13, 3), (Row{3, 3, 1}));
  EXPECT_EQ(component(14, 1), (Row{3, 4, 1}));
  EXPECT_EQ(component(15, 1), kUnused);

  EXPECT_EQ((std::array<int64, 5>{SPECIES::nCations, SPECIES::nAnions, SPECIES::nNeutrals, SPECIES::nGases,
                                  SPECIES::nSolids}),
            (std::array<int64, 5>{4, 8, 4, 8, 33}));
  for (int64 m = 1; m <= 8; ++m) EXPECT_EQ(SPECIES::NAN(m), m);
  EXPECT_EQ(SPECIES::NAN(9), 0);
  for (int64 m = 1; m <= 4; ++m) EXPECT_EQ(SPECIES::NNEUT(m), m);
  EXPECT_EQ(SPECIES::NCAT(4), 0);  // the DOD cations stay the built-in ones

  // The salt's constant is converted to dissolution into H+, amine and
  // anion (K times KD^2, enthalpy plus 2 times the amine's) before the
  // species is made.
  const real lnK = logq(0.5Q * 1.8e-11Q * 1.8e-11Q) - 5 * kLnWater;
  EXPECT_TRUE(fabsq(G_SPECIES_R(4, 32) - (2 * G_SPECIES_R(1, 1) + 2 * G_SPECIES_R(3, 4) + G_SPECIES_R(2, 2) +
                                          RTr * lnK)) < 1e-25Q);
  EXPECT_TRUE(THERMODATA::H_SPECIES_R(4, 32) == 2 * THERMODATA::H_SPECIES_R(1, 1) +
                                                    2 * THERMODATA::H_SPECIES_R(3, 4) +
                                                    THERMODATA::H_SPECIES_R(2, 2) - 1000 * (10 + 2 * 50.0Q));
  // The gas of the acid is corrected for its infinite-dilution activity
  // coefficient (computed: ln f = 0.25), that of the amine is not (Henry's law).
  EXPECT_TRUE(G_SPECIES_R(5, 7) == -100000 - RTr * logq(1e-3Q) - RTr * 0.25Q);
  EXPECT_TRUE(G_SPECIES_R(5, 8) == -100000 + RTr * logq(56 / 55.508681Q));

  // Registrations: each compound's solute, then its solids as they are made;
  // after the last compound every salt of a new ion, cation outer.
  const real mH2O = MOLAR_MASSES_R(3, 1);
  const real mSO4 = 2 * MOLAR_MASSES_R(1, 1) + 2 * 45.08Q + MOLAR_MASSES_R(2, 2);
  const real mCl = MOLAR_MASSES_R(1, 1) + 45.08Q + MOLAR_MASSES_R(2, 4);
  std::vector<Registration> want = {
      {"DENSITY_N::ADD_N_SOLUTE", {"MALON"}, {104.06Q, 68.5Q}, {3}},
      {"SURFTENSION_RELATED::ADD_N_SOLUTE", {"MALON"}, {70, -0.1Q, 1, 0.01Q, 50, -0.2Q}, {3}},
      {"ADD_SOLID", {"MALON"}, {104.06Q + 2 * mH2O, 90}, {31}},
      {"DENSITY_N::ADD_N_SOLUTE", {"DMA"}, {45.08Q, 80}, {4}},
      {"SURFTENSION_RELATED::ADD_N_SOLUTE", {"DMA"}, {60, -0.1Q, 1, 0.01Q, 50, -0.2Q}, {4}},
      {"ADD_SOLID", {"DMAH2SO4"}, {mSO4, 120}, {32}},
      {"ADD_SOLID", {"DMAHCl"}, {mCl, 55}, {33}},
  };
  const char* const cations[] = {"H", "NH4", "Na", "DMAH"};
  const char* const anions[] = {"HSO4", "SO4", "NO3", "Cl", "Br", "OH", "HMal", "Mal"};
  const real zc[] = {1, 1, 1, 1}, za[] = {1, 2, 1, 1, 1, 1, 1, 2};
  for (int64 c = 1; c <= 4; ++c) {
    for (int64 a = 1; a <= 8; ++a) {
      if (c <= 3 && a <= 6) continue;
      const auto ci = static_cast<std::size_t>(c - 1), ai = static_cast<std::size_t>(a - 1);
      want.push_back({"DENSITY_A::ADD_A_SOLUTE", {}, {}, {c, a}});
      want.push_back({"SURFTENSION_RELATED::ADD_A_SOLUTE", {cations[ci], anions[ai]}, {zc[ci], za[ai]}, {c, a}});
    }
  }
  ASSERT_EQ(log.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("registration " + std::to_string(k + 1) + " " + want[k].routine);
    EXPECT_EQ(log[k].routine, want[k].routine);
    EXPECT_EQ(log[k].texts, want[k].texts);
    EXPECT_TRUE(log[k].reals == want[k].reals);
    EXPECT_EQ(log[k].integers, want[k].integers);
  }
  // The salt of the new cation with the doubly charged new anion: one each.
  EXPECT_TRUE(CHARGES::NCA(4, 8) == 2 && CHARGES::NAC(8, 4) == 1);

  // The decompositions of the new solids into gases, found from their
  // reactions by shape: the hydrate into the acid's gas and water vapour,
  // the salts into H2SO4(g) or HCl(g) and the amine's gas.
  const Outcome sg = run([] { INPUT_ROUTINES::SETSGREACTIONS(); });
  ASSERT_FALSE(sg.stopped) << sg.text;
  using REFERENCE2::NSOLID_TO_GAS;
  const std::array<std::array<int64, 6>, 4> rows = {{{31, 1, 7, 1, 1, 2}, {32, 1, 5, 1, 8, 2}, {33, 1, 3, 1, 8, 1},
                                                     {-99, -99, -99, -99, -99, -99}}};
  for (int64 k = 0; k < 4; ++k) {
    const int64 row = REFERENCE2::nBuiltInSolidToGas + 1 + k;
    const std::array<int64, 6> got = {NSOLID_TO_GAS(1, 1, row), NSOLID_TO_GAS(1, 2, row), NSOLID_TO_GAS(2, 1, row),
                                      NSOLID_TO_GAS(2, 2, row), NSOLID_TO_GAS(3, 1, row), NSOLID_TO_GAS(3, 2, row)};
    EXPECT_EQ(got, rows[static_cast<std::size_t>(k)]) << "row " << row;
  }
}

// The amine of one compound by its phase presence and the inorganic case:
// where its solute, aminium ion and sulfate salt are made, which activity
// items are read (the other phase's hold unreadable text) and whether the
// salt items are read at all.
TEST_F(OrganicSetUp, PhasePresenceAndInorganicCaseChooseTheFormsAndTheirPhases) {
  struct Case {
    int64 icase, inorg;
    Row solute;
    std::vector<Reaction> reactions;
    bool hPlusOfSecondPhasePrimary;
  };
  const Reaction salt = {{{1, 1, 2}, {3, 3, 2}, {2, 2, 1}}, {4, 31, 1}, 2};
  const Reaction saltLi = {{{1, 1, 2}, {8, 3, 2}, {2, 2, 1}}, {4, 31, 1}, 2};
  const Case cases[] = {
      {1, 1, {3, 3, 1}, {{{{1, 1, 1}, {3, 3, 1}}, {1, 4, 1}, 8}, salt}, false},
      {1, 3, {3, 3, 1}, {{{{1, 1, 1}, {3, 3, 1}}, {1, 4, 1}, 8}, salt}, false},
      // Only in the second liquid phase: its own H+ with case 1 (and no
      // salts there), the aqueous H+ with case 3.
      {2, 1, {8, 3, 1}, {{{{6, 1, 1}, {8, 3, 1}}, {6, 4, 1}, 8}}, true},
      {2, 3, {8, 3, 1}, {{{{1, 1, 1}, {8, 3, 1}}, {6, 4, 1}, 8}, saltLi}, false},
      {3, 1, {3, 3, 1}, {{{{3, 3, 1}}, {8, 3, 1}, 0}, {{{1, 1, 1}, {3, 3, 1}}, {1, 4, 1}, 8}, salt}, false},
      // Ions in both phases: the second phase's formed from the aqueous solute.
      {4, 1, {3, 3, 1},
       {{{{3, 3, 1}}, {8, 3, 1}, 0}, {{{1, 1, 1}, {3, 3, 1}}, {1, 4, 1}, 8},
        {{{6, 1, 1}, {3, 3, 1}}, {6, 4, 1}, 8}, salt}, false},
      {4, 3, {3, 3, 1},
       {{{{3, 3, 1}}, {8, 3, 1}, 0}, {{{1, 1, 1}, {3, 3, 1}}, {1, 4, 1}, 8},
        {{{1, 1, 1}, {3, 3, 1}}, {6, 4, 1}, 8}, salt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("iCaseOrg " + std::to_string(c.icase) + ", iCaseInorg " + std::to_string(c.inorg));
    SetUp();
    Items amine = {{"+ 3a ", "MEA"},  {"+ 5 ", std::to_string(c.icase)}, {"+ 8a ", "3e-10"}, {"+ 8c ", "MEAH"},
                   {"+ 14a ", "2"},   {"+ 14d ", "150"}};
    for (const char* m : {"+ 10a ", "+ 10b ", "+ 10c "})
      if (c.icase == 2) amine[m] = "bad";
    for (const char* m : {"+ 10d ", "+ 10e ", "+ 10f "})
      if (c.icase == 1) amine[m] = "bad";
    if (c.icase == 2 && c.inorg == 1) amine["+ 14a "] = "bad";
    const Outcome o = set_up(dozi_org(static_cast<int>(c.inorg), {amine}));
    ASSERT_FALSE(o.stopped) << o.text;
    EXPECT_EQ(ICASEORG(1), c.icase);
    EXPECT_EQ(component(13, 1), c.solute);
    EXPECT_EQ(component(13, 3), c.solute);
    EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(c.solute[0], 3), 1);
    for (std::size_t k = 0; k < c.reactions.size(); ++k) expect_reaction(50 + static_cast<int64>(k), c.reactions[k]);
    EXPECT_EQ(NREACTION_R(1, 1, 50 + static_cast<int64>(c.reactions.size())), 99);
    EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(6, 1) == 1, c.hPlusOfSecondPhasePrimary);
    const bool withSalt = c.reactions.back().klass == 2;
    EXPECT_EQ(SPECIES::nSolids, withSalt ? 31 : 30);
    EXPECT_EQ(NAMES_SPECIES_R(4, 31), withSalt ? "MEAH2SO4(s)" : "");
    EXPECT_EQ(SPECIES::nCations, 4);
    EXPECT_EQ(SPECIES::nNeutrals, 3);
  }
}

// Vapour pressures with the infinite-dilution items given or left blank, a
// Henry's law constant, and no gas: each compound's gas is corrected with
// its own values, the phase of the model following the compound.
TEST_F(OrganicSetUp, EachGasIsCorrectedWithItsOwnCompoundsValues) {
  const Items noGas = {{"+ 3a ", "NOGAS"}};
  const Items given = {{"+ 3a ", "GIVEN"}, {"+ 12d ", "0.01"}, {"+ 12g ", "1"}, {"+ 12h ", "0.002"},
                       {"+ 12i ", "0.0001"}};
  const Items computed = {{"+ 3a ", "CALC"}, {"+ 5 ", "2"}, {"+ 12d ", "0.5"}};
  const Items henry = {{"+ 3a ", "HENRY"}, {"+ 12a ", "1e4"}, {"+ 12g ", "bad"}};
  const Outcome o = set_up(dozi_org(1, {noGas, given, computed, henry}));
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(SPECIES::nGases, 9);
  EXPECT_EQ(NAMES_SPECIES_R(5, 7), "GIVEN(g)");
  // lnf_Tr = 1 lowers G by R Tr; the derivatives raise H and Cp.
  EXPECT_TRUE(G_SPECIES_R(5, 7) == -100000 - RTr * logq(0.01Q) - RTr);
  EXPECT_TRUE(THERMODATA::H_SPECIES_R(5, 7) == -100000 + 739095.472034Q * 0.002Q);
  EXPECT_TRUE(THERMODATA::CP_SPECIES_R(5, 7, 1) == 2478.93836Q * (2 * 0.002Q + 298.15Q * 0.0001Q));
  // Computed in the second liquid phase (ln f = 0.5), constant in T.
  EXPECT_TRUE(G_SPECIES_R(5, 8) == -100000 - RTr * logq(0.5Q) - RTr * 0.5Q);
  EXPECT_TRUE(fabsq(THERMODATA::H_SPECIES_R(5, 8) + 100000) < 1e-20Q);
  // Henry's law constant 1e4: the worked value.
  EXPECT_TRUE(fabsq(G_SPECIES_R(5, 9) - -87124.89Q) < 0.005Q);
  EXPECT_TRUE(THERMODATA::H_SPECIES_R(5, 9) == -100000);
}

TEST_F(OrganicSetUp, ASecondAminiumCationFormsTheSalts) {
  const Items amine = {{"+ 3a ", "DIAM"},   {"+ 8a ", "1e-10"}, {"+ 8c ", "DIAMH"}, {"+ 9a ", "1e-7"},
                       {"+ 9b ", "-20"},    {"+ 9c ", "DIAH2"}, {"+ 14a ", "2"},    {"+ 15a ", "3"},
                       {"+ 16a ", "4"}};
  const Outcome o = set_up(dozi_org(1, {amine}));
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(CHARGES::CATCHRG(5), 2);
  expect_reaction(51, {{{1, 1, 2}, {3, 3, 1}}, {1, 5, 1}, 8});
  // One amine and two H+ with each anion; the name ends in a digit: brackets.
  expect_reaction(52, {{{1, 1, 2}, {3, 3, 1}, {2, 2, 1}}, {4, 31, 1}, 2});
  expect_reaction(53, {{{1, 1, 2}, {3, 3, 1}, {2, 3, 2}}, {4, 32, 1}, 2});
  expect_reaction(54, {{{1, 1, 2}, {3, 3, 1}, {2, 4, 2}}, {4, 33, 1}, 2});
  EXPECT_EQ(NAMES_SPECIES_R(4, 31), "(DIAH2)SO4(s)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 32), "(DIAH2)(NO3)2(s)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 33), "(DIAH2)Cl2(s)");
  // The constant of the second cation converts the salt's: K times KD2.
  const real lnK = logq(2 * 1e-7Q) - 4 * kLnWater;
  EXPECT_TRUE(fabsq(G_SPECIES_R(4, 31) - (2 * G_SPECIES_R(1, 1) + G_SPECIES_R(3, 3) + G_SPECIES_R(2, 2) + RTr * lnK)) <
              1e-25Q);
}

TEST_F(OrganicSetUp, AnAcidThatIsAlsoAnAmineStopsAfterItsAnionsAreMade) {
  const Items both = {{"+ 3a ", "ZWIT"}, {"+ 6a ", "1e-3"}, {"+ 6c ", "ZWA"}, {"+ 8a ", "1e-9"}, {"+ 8c ", "ZWC"}};
  const Outcome o = set_up(dozi_org(1, {Items{}, both}));
  ASSERT_TRUE(o.stopped);
  EXPECT_EQ(o.text,
            "\n Error - dissociation constants for both organic acid and\n amine cation are greater than zero for "
            "compound   2.\n This is not possible. Stop in routine OrganicProperties.\n");
  EXPECT_EQ(NAMES_SPECIES_R(2, 7), "ZWA(aq)");
  EXPECT_EQ(NAMES_SPECIES_R(1, 4), "");

  // A second anion with a first aminium cation is a compound the model takes.
  const Items second = {{"+ 3a ", "ZWIT"}, {"+ 7a ", "1e-3"}, {"+ 7c ", "ZWA"}, {"+ 8a ", "1e-9"}, {"+ 8c ", "ZWC"}};
  SetUp();
  const Outcome ok = set_up(dozi_org(1, {second}));
  ASSERT_FALSE(ok.stopped) << ok.text;
  EXPECT_EQ(NAMES_SPECIES_R(2, 7), "ZWA(aq)");
  EXPECT_EQ(NAMES_SPECIES_R(1, 4), "ZWC(aq)");
}

// Eleven amines need 14 cations; the table holds 13. The run stops before the
// table is written past its end.
TEST_F(OrganicSetUp, AFileAskingForMoreIonsThanTheTablesHoldStops) {
  std::vector<Items> amines;
  for (int k = 1; k <= 11; ++k)
    amines.push_back({{"+ 3a ", "AM" + std::to_string(k)}, {"+ 8a ", "1e-9"}, {"+ 8c ", "AH" + std::to_string(k)}});
  const Outcome o = set_up(dozi_org(1, amines));
  ASSERT_TRUE(o.stopped);
  EXPECT_EQ(o.text,
            "\n Error - the organic compounds need more entries than the\n table of cations holds ( 13). Stop in "
            "routine OrganicProperties.\n");
  EXPECT_EQ(NAMES_SPECIES_R(1, 13), "AH10(aq)");
}

}  // namespace
