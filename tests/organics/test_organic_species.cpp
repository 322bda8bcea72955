// The species and reactions an organic compound adds: the uncharged solute in
// its phases, the anions of an acid and the cations of an amine.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "density/density_related.h"
#include "common/modeldefinition.h"
#include "organic_test_support.h"
#include "organics/organic_registrations.h"
#include "organics/organic_routines.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/equilibria_routines.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/thermodata.h"

namespace {

using namespace organic_test;
using REFERENCE1::MOLAR_MASSES_R;
using REFERENCE1::NAMES_SPECIES_R;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NREACTION_R;
using THERMODATA::G_SPECIES_R;
using THERMODATA::H_SPECIES_R;

// Reaction r as its six slots of (type, index, stoichiometry).
std::array<std::array<int64, 3>, 6> reaction(int64 r) {
  // Slots 1 to 4 hold reactants, slot 5 the product and slot 6 the reaction class in its first
  // field. Every field is copied, so an unused slot reads back as 99, 99, 99 (kUnused).
  std::array<std::array<int64, 3>, 6> rows{};
  for (int64 s = 1; s <= 6; ++s)
    for (int64 f = 1; f <= 3; ++f) rows[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(f - 1)] = NREACTION_R(s, f, r);
  return rows;
}
using Row = std::array<int64, 3>;
constexpr Row kUnused = {99, 99, 99};

// The starting counts 2, 6, 3 and 49 place the first organic entries at indices 3, 7, 4 and 50,
// which is where the tests below look for them.
class OrganicSpecies : public OrganicTablesTest {
 protected:
  void SetUp() override {
    OrganicTablesTest::SetUp();
    // Registrations are collected in this fixture's vector. TearDown resets the pointer to null so
    // nothing is logged into the vector after the fixture is gone.
    ORGANIC_REGISTRATIONS::Log = &log;
    log.clear();
    // Tests that loop over cases call SetUp() again, and member initializers run only once. The
    // counts must therefore be reassigned here for each case to start from the same indices.
    NN = 2, NA = 6, NC = 3, NR = 49;
  }
  void TearDown() override {
    ORGANIC_REGISTRATIONS::Log = nullptr;
    OrganicTablesTest::TearDown();
  }
  std::vector<ORGANIC_REGISTRATIONS::Registration> log;
  int64 NN = 2, NA = 6, NC = 3, NR = 49;
};

// Cases 1 and 2 put the solute in one phase only. Cases 3 and 4 put it in both phases, linked by a
// transfer reaction.
TEST_F(OrganicSpecies, SoluteExistsInItsPhaseAndMovesBetweenPhasesWhenInBoth) {
  for (int64 icase : {1, 2, 3, 4}) {
    SetUp();
    ORGANIC_ROUTINES::ASSIGNLIQUIDS("MALON   ", 104.06Q, icase, NN, NR);
    // Only case 2 makes the second-liquid form (type 8) the primary species. Every other case uses
    // the aqueous form (type 3).
    const int64 t = icase == 2 ? 8 : 3, other = icase == 2 ? 3 : 8;
    EXPECT_EQ(NN, 3);
    EXPECT_EQ(NAMES_SPECIES_R(3, 3), "MALON(aq)");
    EXPECT_EQ(NAMES_SPECIES_R(8, 3), "MALON(li)");
    EXPECT_TRUE(MOLAR_MASSES_R(t, 3) == 104.06Q && G_SPECIES_R(t, 3) == -100000 && H_SPECIES_R(t, 3) == -100000);
    EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(t, 3), 1);
    EXPECT_NE(IFLAG_PRIMARY_SPECIES_R(other, 3), 1);
    // In a single phase no reaction is added. The other phase's name is still set, but its molar
    // mass stays 0.
    if (icase <= 2) {
      EXPECT_EQ(NR, 49) << icase;
      EXPECT_TRUE(MOLAR_MASSES_R(other, 3) == 0) << icase;
      continue;
    }
    EXPECT_EQ(NR, 50);
    EXPECT_EQ(IFLAG_REACTIONS_R(8, 3), 50);
    const auto r = reaction(50);
    EXPECT_EQ(r[0], (Row{3, 3, 1}));
    EXPECT_EQ(r[1], kUnused);
    EXPECT_EQ(r[4], (Row{8, 3, 1}));
    EXPECT_EQ(r[5], (Row{0, 99, 99}));
    EXPECT_TRUE(MOLAR_MASSES_R(8, 3) == 104.06Q && G_SPECIES_R(8, 3) == -100000 && H_SPECIES_R(8, 3) == -100000);
    // Both forms get G = -100000, so the transfer has no free energy change and K is 1.
    EXPECT_TRUE(fabsq(EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, 50, "MF") - 1) < 1e-30Q);
  }
}

TEST_F(OrganicSpecies, AcidAnionsTakeTheWorkedValuesAndTheirConstants) {
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("OXAL", 90, 1, NN, NR);
  ORGANIC_ROUTINES::ASSIGNDISSOC("HOXAL", 90, 60, 1.0e-4Q, 5, 1, 1, 1, NN, NA, NR);
  ORGANIC_ROUTINES::ASSIGNDISSOC("OXAL", 90, 60, 1.0e-9Q, -3, 2, 1, 1, NN, NA, NR);
  EXPECT_EQ(NA, 8);
  EXPECT_EQ(NR, 51);
  EXPECT_EQ(NAMES_SPECIES_R(2, 7), "HOXAL(aq)");
  EXPECT_EQ(NAMES_SPECIES_R(7, 8), "OXAL(li)");
  EXPECT_TRUE(CHARGES::ANCHRG(7) == 1 && CHARGES::ANCHRG(8) == 2);
  // ln(1e-4 / 55.508681) = -13.22688: G = -100000 + 2478.93836 x 13.22688 = -67211.38 J/mol.
  EXPECT_TRUE(fabsq(G_SPECIES_R(2, 7) - -67211.38Q) < 0.005Q);
  // For the charge-2 anion, ln(1e-9 / 55.508681^2) = -20.72327 - 8.03308 = -28.75635. This gives G
  // = -100000 + 2478.93836 x 28.75635, about -28714.79.
  EXPECT_TRUE(fabsq(G_SPECIES_R(2, 8) - -28714.79Q) < 0.005Q);
  // The enthalpy argument is in kJ and is added to -100000 J: 5 gives -95000 and -3 gives -103000.
  EXPECT_TRUE(H_SPECIES_R(2, 7) == -95000 && H_SPECIES_R(2, 8) == -103000);
  // The anion's mass is the compound's 90 less one hydrogen (1.0079) per unit of charge: 90 - 2 x
  // 1.0079 = 87.9842.
  EXPECT_TRUE(MOLAR_MASSES_R(2, 8) == 87.9842Q);
  EXPECT_EQ(reaction(50)[0], (Row{1, 1, -1}));
  EXPECT_EQ(reaction(51)[0], (Row{1, 1, -2}));
  // The second anion is formed directly from the neutral solute with two H+, not from the first
  // anion. Both reactions have class 7.
  EXPECT_EQ(reaction(51)[1], (Row{3, 3, 1}));
  EXPECT_EQ(reaction(51)[4], (Row{2, 8, 1}));
  EXPECT_EQ(reaction(51)[5], (Row{7, 99, 99}));
  EXPECT_EQ(IFLAG_REACTIONS_R(2, 8), 51);
  // On the mole-fraction basis the constant is the user's divided by 55.508681^z.
  const real K1 = EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, 50, "MF");
  const real K2 = EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, 51, "MF");
  EXPECT_TRUE(fabsq(K1 / (1.0e-4Q / 55.508681Q) - 1) < 1e-25Q);
  EXPECT_TRUE(fabsq(K2 / (1.0e-9Q / (55.508681Q * 55.508681Q)) - 1) < 1e-25Q);
  // d ln K/dT at 298.15 K is the user's enthalpy over R T^2.
  const real h = 1e-4Q, T = 298.15Q;
  const real dlnK = (logq(EQUILIBRIA_ROUTINES::EQLCONSTANT(T + h, 50, "MF")) -
                     logq(EQUILIBRIA_ROUTINES::EQLCONSTANT(T - h, 50, "MF"))) / (2 * h);
  EXPECT_TRUE(fabsq(dlnK - 5000 / (8.3144Q * T * T)) < 1e-9Q);
  // Both anions join the density models' ion table, in order, after the
  // built-in ions.
  std::vector<std::string> names;
  fort::FChar<30> name;
  real volume = 0, mass = 0, charge = 0;
  // The loop stops at the first blank row. Afterwards name, mass and volume hold that blank row,
  // which is why the check after the loop finds zeros.
  for (int64 row = 1; row <= DENSITY_RELATED::kAnionRows; ++row) {
    DENSITY_RELATED::GETION(&name, &volume, &mass, &charge, "anion", row);
    if (fort::trim(name).empty()) break;
    names.emplace_back(fort::trim(name));
  }
  ASSERT_GE(names.size(), 2U);
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"HOXAL", "OXAL"}));
  EXPECT_TRUE(mass == 0 && volume == 0);  // the row after the last is blank
  const int64 last = static_cast<int64>(names.size());
  // Reading the last named row again returns the second anion: mass 87.9842, volume 60 as passed,
  // charge 2.
  DENSITY_RELATED::GETION(&name, &volume, &mass, &charge, "anion", last);
  EXPECT_TRUE(mass == 87.9842Q && volume == 60 && charge == 2);
}

// Case 2 with inorganic case 1 uses the second phase's own H+ (type 6), which becomes primary.
// With inorganic case 3 the aqueous H+ is used. Case 4 adds reaction 50 for the transfer, 51 for
// the aqueous anion and 52 for the second-phase anion.
TEST_F(OrganicSpecies, IonsOfTheSecondLiquidPhaseTakeTheirOwnHydrogenIon) {
  struct Case {
    int64 icaseOrg, icaseInorg;
    // Each pair holds a reaction number and the first slot that reaction must hold.
    std::vector<std::pair<int64, Row>> slots1;  // reaction, slot 1
    int64 primaryH6;
  } cases[] = {
      {2, 1, {{50, {6, 1, -1}}}, 1},
      {2, 3, {{50, {1, 1, -1}}}, 0},
      {4, 1, {{51, {1, 1, -1}}, {52, {6, 1, -1}}}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    ORGANIC_ROUTINES::ASSIGNLIQUIDS("ACID", 60, c.icaseOrg, NN, NR);
    ORGANIC_ROUTINES::ASSIGNDISSOC("ACI", 60, 0, 1.0e-4Q, 0, 1, c.icaseOrg, c.icaseInorg, NN, NA, NR);
    for (const auto& [r, slot1] : c.slots1) EXPECT_EQ(reaction(r)[0], slot1) << c.icaseOrg << c.icaseInorg;
    EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(6, 1) == 1, c.primaryH6 == 1);
    if (c.icaseOrg == 4) {
      // In case 4 the second-phase anion forms from the aqueous solute (3, 3), not the
      // second-phase one.
      EXPECT_EQ(reaction(52)[1], (Row{3, 3, 1}));
      EXPECT_EQ(reaction(52)[4], (Row{7, 7, 1}));
      EXPECT_EQ(IFLAG_REACTIONS_R(7, 7), 52);
      // Its G is copied from the aqueous anion, so the reaction's constant matches the aqueous
      // one.
      EXPECT_TRUE(G_SPECIES_R(7, 7) == G_SPECIES_R(2, 7));
    } else {
      EXPECT_EQ(reaction(50)[1], (Row{8, 3, 1}));
      EXPECT_EQ(reaction(50)[4], (Row{7, 7, 1}));
    }
  }
}

TEST_F(OrganicSpecies, AminiumCationsTakeTheirMassVolumeAndConstant) {
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("MEA", 59, 1, NN, NR);
  ORGANIC_ROUTINES::ASSIGNDISSOCAMINE("MEAH  ", 59, 80, 2.0e-10Q, 50, 1, 1, 1, NN, NC, NR);
  EXPECT_EQ(NC, 4);
  EXPECT_EQ(NAMES_SPECIES_R(1, 4), "MEAH(aq)");
  // The cation's mass is the amine's 59 plus one hydrogen: 59 + 1.0079 = 60.0079.
  EXPECT_TRUE(MOLAR_MASSES_R(1, 4) == 60.0079Q);
  EXPECT_EQ(reaction(50)[0], (Row{1, 1, 1}));
  EXPECT_EQ(reaction(50)[5], (Row{8, 99, 99}));
  // G uses the dissociation constant per mole fraction, ln(2e-10 / 55.508681). H = -100000 - 50 x
  // 1000, because forming the cation reverses the dissociation enthalpy.
  EXPECT_TRUE(fabsq(G_SPECIES_R(1, 4) - (-100000 + 2478.93836Q * logq(2.0e-10Q / 55.508681Q))) < 1e-25Q);
  EXPECT_TRUE(H_SPECIES_R(1, 4) == -150000);
  const real K = EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, 50, "MF");
  EXPECT_TRUE(fabsq(K * (2.0e-10Q / 55.508681Q) - 1) < 1e-25Q);  // the reverse of the dissociation
  // The cation joins the density models' ion table after the built-in ions,
  // with the built-in volume of aminium ions, not the compound's 80.
  fort::FChar<30> name;
  real volume = 0, mass = 0, charge = 0;
  int64 row = 0;
  // Every row is scanned, and the last row named MEAH is kept.
  for (int64 r = 1; r <= DENSITY_RELATED::kCationRows; ++r) {
    DENSITY_RELATED::GETION(&name, &volume, &mass, &charge, "cation", r);
    if (fort::trim(name) == "MEAH") row = r;
  }
  ASSERT_GT(row, 0);
  DENSITY_RELATED::GETION(&name, &volume, &mass, &charge, "cation", row);
  EXPECT_TRUE(fabsq(volume - 70.417Q) < 0.0005Q);
  EXPECT_TRUE(mass == 60.0079Q && charge == 1);
}

// In every case here the cation count equals the anion's charge and the anion count equals the
// cation's charge. For example, charges 2 and 3 give 3 cations to 2 anions. VCA is the cation
// share of the ions, and VAC is the remainder.
TEST_F(OrganicSpecies, SaltStoichiometryFollowsTheCharges) {
  const std::array<std::array<int64, 4>, 4> cases = {{{1, 1, 1, 1}, {1, 2, 2, 1}, {2, 1, 1, 2}, {2, 3, 3, 2}}};
  for (const auto& [zc, za, nc, na] : cases) {
    // The charges are written straight into slots 5 and 9, so VCALC works only from these two
    // values.
    CHARGES::CATCHRG(5) = static_cast<real>(zc);
    CHARGES::ANCHRG(9) = static_cast<real>(za);
    ORGANIC_ROUTINES::VCALC(5, 9);
    EXPECT_TRUE(CHARGES::NCA(5, 9) == nc && CHARGES::NAC(9, 5) == na) << zc << za;
    EXPECT_TRUE(CHARGES::VCA(5, 9) == static_cast<real>(nc) / static_cast<real>(nc + na));
    EXPECT_TRUE(CHARGES::VAC(9, 5) == 1 - CHARGES::VCA(5, 9));
  }
}

TEST_F(OrganicSpecies, AFullTableStopsWithItsNameAndSize) {
  // Case 1 adds no reaction, so the count stays at 118. The ASSIGNDISSOC call below has room for
  // one more reaction but needs two.
  NR = 118;
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("A", 60, 1, NN, NR);
  // With 13 cations the next aminium ion would need entry 14, one past the table.
  NC = 13;
  const Outcome cation = run([&] { ORGANIC_ROUTINES::ASSIGNDISSOCAMINE("AH", 60, 0, 1e-9Q, 0, 1, 1, 1, NN, NC, NR); });
  EXPECT_EQ(cation.text,
            "\n Error - the organic compounds need more entries than the\n table of cations holds ( 13). Stop in routine "
            "OrganicProperties.\n");
  const Outcome reactions = run([&] {
    ORGANIC_ROUTINES::ASSIGNDISSOC("A1", 60, 0, 1e-4Q, 0, 1, 4, 1, NN, NA, NR);  // 119, then a second: 120
  });
  EXPECT_NE(reactions.text.find("table of reactions holds (119)"), std::string::npos) << reactions.text;
}

// ln K of reaction r and its temperature derivative at 298.15 K.
std::pair<real, real> lnK_and_slope(int64 r) {
  const real T = 298.15Q, h = 1e-4Q;
  const real up = logq(EQUILIBRIA_ROUTINES::EQLCONSTANT(T + h, r, "MF"));
  const real down = logq(EQUILIBRIA_ROUTINES::EQLCONSTANT(T - h, r, "MF"));
  return {logq(EQUILIBRIA_ROUTINES::EQLCONSTANT(T, r, "MF")), (up - down) / (2 * h)};
}
// R T^2 at 298.15 K with R = 8.3144, so slope x kRT2 gives the reaction enthalpy in J.
constexpr real kRT2 = 8.3144Q * 298.15Q * 298.15Q;

TEST_F(OrganicSpecies, GasesComeFromHenrysConstantFirstOrFromTheVapourPressure) {
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("GLY", 76, 1, NN, NR);
  int64 NG = 6;
  // A nonzero Henry's constant takes priority, so the vapour pressure 0.2 and its 40 are not used
  // here.
  ORGANIC_ROUTINES::ASSIGNGASPHASE("GLY", 76, 1.0e4Q, -30, 5, 0.2Q, 40, 1, 1, NN, NG, NR);
  EXPECT_EQ(NG, 7);
  EXPECT_EQ(NAMES_SPECIES_R(5, 7), "GLY(g)");
  EXPECT_EQ(reaction(50)[0], (Row{3, 3, 1}));
  EXPECT_EQ(reaction(50)[4], (Row{5, 7, 1}));
  EXPECT_EQ(reaction(50)[5], (Row{1, 99, 99}));
  // G = -100000 + RTr ln(1e4 / 55.508681) = -100000 + 2478.93836 x 5.19380, about -87124.89.
  EXPECT_TRUE(fabsq(G_SPECIES_R(5, 7) - -87124.89Q) < 0.005Q);  // ln(55.508681 / 1e4) = -5.19380
  // The Henry's enthalpy of -30 kJ is reversed to give H = -100000 + 30000. The 5 is stored
  // negated as Cp.
  EXPECT_TRUE(H_SPECIES_R(5, 7) == -70000 && THERMODATA::CP_SPECIES_R(5, 7, 1) == -5);
  const auto [lnK, slope] = lnK_and_slope(50);
  EXPECT_TRUE(fabsq(lnK - logq(55.508681Q / 1.0e4Q)) < 1e-25Q);
  EXPECT_TRUE(fabsq(slope - 30000 / kRT2) < 1e-9Q);  // the dissolution's enthalpy, reversed

  ORGANIC_ROUTINES::ASSIGNLIQUIDS("ACE", 58, 2, NN, NR);
  // With no Henry's constant the vapour-pressure items are used. A pressure of 1 leaves G at
  // -100000, and 31 kJ gives H = -69000. Case 2 makes the second-phase solute (8, 4) the reactant.
  ORGANIC_ROUTINES::ASSIGNGASPHASE("ACE", 58, 0, 0, 0, 1, 31, 0, 2, NN, NG, NR);
  EXPECT_EQ(reaction(51)[0], (Row{8, 4, 1}));
  EXPECT_TRUE(G_SPECIES_R(5, 8) == -100000 && H_SPECIES_R(5, 8) == -69000);
}

TEST_F(OrganicSpecies, SolidsAndHydratesAndTheirMixtureComponents) {
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("abc", 100, 1, NN, NR);
  int64 NS = 30;
  ORGANIC_ROUTINES::ASSIGNSOLID("abc", 100, 1, 20, 3, 0, 1, NN, NS, NR);
  EXPECT_EQ(NS, 31);
  EXPECT_EQ(NAMES_SPECIES_R(4, 31), "abc(s)");
  EXPECT_EQ(NAMES_SPECIES_R(9, 31), "abc(sm)");
  // G = -100000 - RTr ln 55.508681 = -100000 - 2478.93836 x 4.016539, about -109956.75.
  EXPECT_TRUE(fabsq(G_SPECIES_R(4, 31) - -109956.75Q) < 0.005Q);
  // The mixture-component form (type 9) shares the solid's G. Its H is -100000 - 20 x 1000.
  EXPECT_TRUE(G_SPECIES_R(9, 31) == G_SPECIES_R(4, 31) && H_SPECIES_R(9, 31) == -120000);
  EXPECT_TRUE(MOLAR_MASSES_R(9, 31) == 100 && THERMODATA::CP_SPECIES_R(9, 31, 1) == -3);
  // Reaction 50 (class 2) forms the solid from its solute. Reaction 51 (class 3) forms the mixture
  // component.
  EXPECT_EQ(reaction(50)[5], (Row{2, 99, 99}));
  EXPECT_EQ(reaction(51)[4], (Row{9, 31, 1}));
  EXPECT_EQ(reaction(51)[5], (Row{3, 99, 99}));
  const auto [lnK, slope] = lnK_and_slope(50);
  EXPECT_TRUE(fabsq(lnK - logq(55.508681Q / 1)) < 1e-25Q);
  EXPECT_TRUE(fabsq(slope - -20000 / kRT2) < 1e-9Q);  // formed from its solute: the enthalpy reversed

  ORGANIC_ROUTINES::ASSIGNSOLID("abc", 100, 2, 0, 0, 2, 1, NN, NS, NR);
  ORGANIC_ROUTINES::ASSIGNSOLID("abc", 100, 2, 0, 0, 12, 1, NN, NS, NR);
  EXPECT_EQ(NAMES_SPECIES_R(4, 32), "abc.2H2O(s)");
  EXPECT_EQ(NAMES_SPECIES_R(9, 32), "abc.2H2O(sm)");
  EXPECT_EQ(NAMES_SPECIES_R(4, 33), "abc.12H2O(s)");
  // The hydrate adds two waters of 18.0152: 100 + 36.0304 = 136.0304. No mixture component is made
  // for it, so that mass stays 0.
  EXPECT_TRUE(MOLAR_MASSES_R(4, 32) == 136.0304Q && MOLAR_MASSES_R(9, 32) == 0);
  EXPECT_EQ(reaction(52)[1], (Row{3, 1, 2}));
  EXPECT_EQ(NR, 53);  // one reaction for each hydrate
  const auto hydrate = lnK_and_slope(52);
  EXPECT_TRUE(fabsq(hydrate.first - logq(55.508681Q / 2)) < 1e-25Q);
}

TEST_F(OrganicSpecies, AminiumSaltsDissolveIntoEveryParticle) {
  ORGANIC_ROUTINES::ASSIGNLIQUIDS("MEA", 61, 2, NN, NR);
  int64 NS = 30;
  // The amine is in case 2, so the salt dissolves into its second-phase solute (8, 3), two of
  // each, plus two H+ and one sulfate.
  ORGANIC_ROUTINES::ASSIGNAMINESALT("(MEAH1)2SO4", 220, 0.3Q, 12, 4, 2, 2, 1, 2, 2, NN, NS, NR);
  EXPECT_EQ(NAMES_SPECIES_R(4, 31), "(MEAH1)2SO4(s)");
  EXPECT_TRUE(MOLAR_MASSES_R(4, 31) == 220);
  EXPECT_EQ(reaction(50)[0], (Row{1, 1, 2}));
  EXPECT_EQ(reaction(50)[1], (Row{8, 3, 2}));
  EXPECT_EQ(reaction(50)[2], (Row{2, 2, 1}));
  EXPECT_EQ(reaction(50)[3], kUnused);
  EXPECT_EQ(reaction(50)[5], (Row{2, 99, 99}));
  // 55.508681 to the fifth power, through ln 55.508681 as the salts take it (16 digits).
  const auto [lnK, slope] = lnK_and_slope(50);
  // The salt dissolves into five particles: 2 H+, 2 amine molecules and 1 sulfate. ln K is
  // therefore 5 ln 55.508681 minus ln 0.3.
  EXPECT_TRUE(fabsq(lnK - (5 * 4.016539422935344Q - logq(0.3Q))) < 1e-25Q);
  EXPECT_TRUE(fabsq(slope - -12000 / kRT2) < 1e-9Q);
}

}  // namespace

namespace {

// VX is the count of cations and VA the count of anions in the salt. In every case VH equals VX
// times the cation's charge. Salt 1 is the sulfate (anion 2), salt 2 the nitrate (anion 3) and
// salt 3 the chloride (anion 4).
TEST(AmineSaltNames, ParenthesesFollowTheCationsLastCharacterOrItsCount) {
  struct Case {
    std::string_view cation;
    int64 salt;
    bool second;
    std::string_view name;
    real VH, VX, VA;
    int64 anion;
  } cases[] = {
      {"MEAH", 1, false, "MEAH2SO4", 2, 2, 1, 2},
      {"MEAH1", 1, false, "(MEAH1)2SO4", 2, 2, 1, 2},
      {"MEAH0", 1, false, "MEAH02SO4", 2, 2, 1, 2},
      {"AH+", 2, false, "(AH+)NO3", 1, 1, 1, 3},
      {"EDA2", 2, true, "(EDA2)(NO3)2", 2, 1, 2, 3},
      {"EDAH", 3, true, "EDAHCl2", 2, 1, 2, 4},
      {"NH4", 1, true, "NH4SO4", 2, 1, 1, 2},
      {"NH4", 1, false, "(NH4)2SO4", 2, 2, 1, 2},
      {"", 3, false, "Cl", 1, 1, 1, 4},
  };
  for (const Case& c : cases) {
    const ORGANIC_ROUTINES::AmineSalt s = ORGANIC_ROUTINES::AMINESALT(c.cation, c.salt, c.second);
    EXPECT_EQ(s.NAMESALT, c.name);
    EXPECT_TRUE(s.VH == c.VH && s.VX == c.VX && s.VA == c.VA) << c.name;
    EXPECT_EQ(s.IANION, c.anion);
  }
}

TEST(AmineSaltNames, TheSaltConstantTakesTheAmineConstantPerAmineMolecule) {
  real K = 3, H = 10, Cp = 7;
  // K is multiplied by the amine constant once per amine molecule: 3 x (1e-10)^2 = 3e-20. H gains
  // 2 x (-50): 10 - 100 = -90. Cp is unchanged.
  ORGANIC_ROUTINES::CONVERTAMINESALT(1.0e-10Q, -50, 2, K, H, Cp);
  EXPECT_TRUE(fabsq(K / 3.0e-20Q - 1) < 1e-30Q);
  EXPECT_TRUE(H == -90 && Cp == 7);
}

}  // namespace
