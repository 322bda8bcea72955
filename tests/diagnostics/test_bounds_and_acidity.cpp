// Amounts close to their lower bounds, and H+ or OH- alone at low molality.
#include <string>

#include "diagnostics_support.h"

namespace {

using namespace diag_test;
using namespace ERROR_ROUTINES;
using WORKANDBOUNDS_DATA::HIGHBOUNDS_SPECIES;
using WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES;

constexpr real L = 0x1p-10Q;  // a lower bound whose fivefold is exact

std::string bounds_paragraph(const std::string& number, const std::string& list) {
  return "\n"
         "  Warning: the numbers of moles of one or more reactants and\n"
         "  products for reaction number " +
         number +
         " are within a factor of\n"
         "  5.00 of the lower bound assigned in the minimisation\n"
         "  software. The numbers of moles may therefore be too small\n"
         "  be determined and the species concentrations in error. The\n"
         "  The affected species are listed below:\n"
         "   " +
         list + "\n";
}

class Bounds : public DiagnosticsTest {
 public:
  // Aqueous H+, SO4-- and HSO4- well above their bounds.
  void SetUp() override {
    DiagnosticsTest::SetUp();
    MOLES(3, 1) = 1;
    for (const auto& [t, s, n] : {std::tuple{1, 1, 0.1Q}, {2, 2, 0.1Q}, {2, 1, 0.05Q}}) {
      MOLES(t, s) = n;
      LOWBOUNDS_SPECIES(t, s) = L;
      HIGHBOUNDS_SPECIES(t, s) = 10;
    }
  }
  Written liquid(std::string_view phase = "l") { return written([&] { LIQEQL_BOUNDS_TEST(AR, MOLES, phase); }); }
};

TEST_F(Bounds, ReactionsWithSpeciesNearTheirLowerBounds) {
  const std::string r = fort::format("(I2)", REFERENCE2::IFLAG_REACTIONS_R(2, 1));
  struct Case {
    const char* what;
    std::function<void(Bounds&)> setup;
    std::string list;  // "" when nothing is written
  };
  const Case cases[] = {
      {"everything clear of its bound", [](Bounds&) {}, ""},
      {"the product", [](Bounds& t) { t.MOLES(2, 1) = 4 * L; }, "HSO4(aq)."},
      {"the second reactant alone", [](Bounds& t) { t.MOLES(2, 2) = 4 * L; }, "SO4(aq)."},
      {"product and reactants",
       [](Bounds& t) { t.MOLES(2, 1) = t.MOLES(2, 2) = 4 * L; },
       "HSO4(aq), SO4(aq)."},
      {"exactly five times the bound", [](Bounds& t) { t.MOLES(2, 1) = 5 * L; }, ""},
      {"a fixed product",
       [](Bounds& t) {
         t.MOLES(2, 1) = 4 * L;
         HIGHBOUNDS_SPECIES(2, 1) = L * (1 + 1e-7Q);
       },
       ""},
      {"a fixed reactant",
       [](Bounds& t) {
         t.MOLES(2, 1) = 4 * L;
         LOWBOUNDS_SPECIES(2, 2) = HIGHBOUNDS_SPECIES(2, 2) = 0.1Q;
       },
       ""},
      {"a product whose bounds are both zero",
       [](Bounds& t) {
         t.MOLES(2, 1) = 0;
         LOWBOUNDS_SPECIES(2, 1) = HIGHBOUNDS_SPECIES(2, 1) = 0;
       },
       ""},
      {"a switched-off reaction",
       [](Bounds& t) {
         t.MOLES(2, 1) = 4 * L;
         t.AR(REFERENCE2::IFLAG_REACTIONS_R(2, 1)) = 0;
       },
       ""},
  };
  for (const Case& c : cases) {
    SetUp();
    c.setup(*this);
    EXPECT_EQ(text(liquid().records), c.list.empty() ? "" : bounds_paragraph(r, c.list)) << c.what;
  }
  // The second liquid phase is empty: nothing to examine there.
  MOLES(2, 1) = 4 * L;
  EXPECT_TRUE(liquid("o").records.empty());
}

TEST_F(Bounds, ThreeDigitReactionsAndNamesHoldingAFullStop) {
  // An organic acid dissociating by reaction 105, its names holding ".".
  SPECIES::nNeutrals = 3;
  SPECIES::nAnions = 7;
  REFERENCE1::NAMES_SPECIES_R(3, 3) = "HOrg.A(aq)";
  REFERENCE1::NAMES_SPECIES_R(2, 7) = "Org.A(aq)";
  input_test::set_reaction(105, {{3, 3, 1}, {1, 1, -1}}, {2, 7, 1}, REFERENCE2::kOrganicAcid);
  AR(105) = 1;
  MOLES(3, 3) = MOLES(2, 7) = 2 * L;
  for (const auto& [t, s] : {std::pair{3, 3}, {2, 7}}) {
    LOWBOUNDS_SPECIES(t, s) = L;
    HIGHBOUNDS_SPECIES(t, s) = 10;
  }
  EXPECT_EQ(text(liquid().records), bounds_paragraph("105", "Org.A(aq), HOrg.A(aq)."));
}

TEST_F(Bounds, AReactantOutsideTheLiquidPhasesIsFatal) {
  SPECIES::nAnions = 7;
  input_test::set_reaction(106, {{5, 2, 1}}, {2, 7, 1}, REFERENCE2::kOrganicAcid);
  AR(106) = 1;
  MOLES(2, 1) = 4 * L;  // a warning that is never written
  const Written w = liquid();
  EXPECT_TRUE(w.stopped);
  EXPECT_EQ(w.records, (std::vector<std::string>{"", " Error - species (5, 2) of reaction 106 is not a",
                                                  " liquid phase species. Stop in routine LiqEql_Bounds_Test."}));
}

TEST_F(Bounds, GasesNearTheirLowerBounds) {
  REFERENCE1::NAMES_SPECIES_R(5, 6) = "ABCDEFGHIJKLMNOPQRSTUV";  // a full name, no blank
  struct Gas {
    int64 g, option;
    real low, amount;
  };
  const Gas gases[] = {
      {1, 2, L, 5 * L},    // at five times its bound: listed
      {2, 2, L, 6 * L},    // clear of it
      {3, 1, L, 2 * L},    // not a variable
      {4, 2, L, 2 * L},    // listed
      {5, 2, 0, 1e-3Q},    // bounds zero: the ratio is infinite
      {6, 2, L, L},        // listed whole
  };
  for (const Gas& g : gases) {
    OPT(5, g.g) = g.option;
    LOWBOUNDS_SPECIES(5, g.g) = g.low;
    MOLES(5, g.g) = g.amount;
  }
  EXPECT_EQ(text(written([&] { GASEQL_BOUNDS_TEST(OPT, MOLES); }).records),
            "\n"
            " Warning: the numbers of gas phase moles of  3 gases are\n"
            " present at amounts within a factor of  5.00 of the lower\n"
            " bound assigned in the minimisation software. The numbers of\n"
            " moles (and partial pressures) may therefore be too small to\n"
            " be determined. The affected gases are listed below:\n"
            "   H2O(g) \n"
            "   NH3(g) \n"
            "   ABCDEFGHIJKLMNOPQRSTUV\n");
  for (const Gas& g : gases) OPT(5, g.g) = 0;
  EXPECT_TRUE(written([&] { GASEQL_BOUNDS_TEST(OPT, MOLES); }).records.empty());
}

// A gas that the solver put below its bound, at the pressure that its solids
// fix, is listed apart, with what was done; a gas near its bound otherwise
// (at it, above it, or below it by the optimiser's own tolerance) keeps the
// paragraph of gases near their bounds.
TEST_F(Bounds, GasesThatTheSolverPutBelowTheirBounds) {
  using WORKANDBOUNDS_DATA::GASES_PUT_AT_SOLIDS;
  auto near = [](const std::string& count, const std::string& list) {
    return "\n"
           " Warning: the numbers of gas phase moles of " + count + " gases are\n"
           " present at amounts within a factor of  5.00 of the lower\n"
           " bound assigned in the minimisation software. The numbers of\n"
           " moles (and partial pressures) may therefore be too small to\n"
           " be determined. The affected gases are listed below:\n" + list;
  };
  auto put = [](const std::string& count, const std::string& list) {
    return "\n"
           " Note: the numbers of gas phase moles of " + count + " gases lie below\n"
           " the lower bound assigned in the minimisation software. The\n"
           " minimisation cannot take them there: each was put afterwards\n"
           " at the partial pressure that the solid(s) present fix. The\n"
           " gases are listed below:\n" + list;
  };
  struct Gas {
    int64 g;
    real amount;
    bool put;
  };
  struct Case {
    const char* what;
    std::vector<Gas> gases;
    std::string expected;
  };
  const Case cases[] = {
      {"put far below its bound", {{5, L / 16384, true}}, put(" 1", "   H2SO4(g) \n")},
      {"put below it, beside a gas at its bound",
       {{4, L, false}, {5, L / 2, true}},
       near(" 1", "   NH3(g) \n") + put(" 1", "   H2SO4(g) \n")},
      {"two put below", {{2, L / 4, true}, {5, L / 8, true}}, put(" 2", "   HNO3(g) \n   H2SO4(g) \n")},
      {"put above its bound, within the factor", {{5, 2 * L, true}}, near(" 1", "   H2SO4(g) \n")},
      {"put at its bound", {{5, L, true}}, near(" 1", "   H2SO4(g) \n")},
      {"below its bound, not put", {{5, L / 2, false}}, near(" 1", "   H2SO4(g) \n")},
      {"put beyond the factor", {{5, 6 * L, true}}, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const Gas& g : c.gases) {
      OPT(5, g.g) = 2;
      LOWBOUNDS_SPECIES(5, g.g) = L;
      MOLES(5, g.g) = g.amount;
      GASES_PUT_AT_SOLIDS(g.g) = g.put;
    }
    EXPECT_EQ(text(written([&] { GASEQL_BOUNDS_TEST(OPT, MOLES); }).records), c.expected) << c.what;
  }
}

class LowAcidity : public DiagnosticsTest {
 public:
  Twice check(std::string_view phase = "l") {
    return run_twice([&](bool& flag, bool print) { LOW_ACIDITY_TEST(T, OPT, MOLES, flag, phase, print); });
  }
};

TEST_F(LowAcidity, HydrogenIonAloneInWaterAt298K) {
  // The ion product of water at 298.15 K is close to the textbook 1.0E-14
  // mol2 kg-2 (the model's "trop" data give 1.002E-14). 1E-7 mol H+ in 1 mol
  // of water: M = 5.551E-6 and TEST = M / sqrt(Kw) = 55.5, below 100.
  MOLES(3, 1) = 1;
  MOLES(1, 1) = 1e-7Q;
  OPT(1, 1) = 2;
  OPT(2, 1) = 2;  // HSO4- contains H+
  OPT(5, 2) = 4;  // so does HNO3(g)
  const Twice t = check();
  EXPECT_TRUE(t.flag);
  ASSERT_GE(t.printed.records.size(), 9u);
  EXPECT_EQ(text({t.printed.records.begin(), t.printed.records.begin() + 9}),
            "\n"
            " Warning: the hydrogen  ion molality ( 0.5551E-05) is less than\n"
            " 100.00 x the square root of the ion product of water ( 0.1002E-13).\n"
            " The reaction H2O(l) = H+ + OH- has not been included\n"
            " in the current calculation, the amounts and aqueous\n"
            " concentrations of H+ and/or OH- may therefore be in error.\n"
            " Calculated quantities involving the following species may\n"
            " also be affected:\n"
            "   H(aq) \n");
  const std::string list = text({t.printed.records.begin() + 8, t.printed.records.end()});
  EXPECT_NE(list.find("   HSO4(aq) \n"), std::string::npos) << list;
  EXPECT_NE(list.find("   HNO3(g) \n"), std::string::npos) << list;
  EXPECT_EQ(t.printed.records.size(), 11u) << list;  // options 0 and 3 stay out
  // 1E-5 mol: TEST about 5545, no flag.
  MOLES(1, 1) = 1e-5Q;
  EXPECT_FALSE(check().flag);
}

TEST_F(LowAcidity, WhichPhasesAreFlagged) {
  struct Case {
    const char* what;
    real h, oh, water;
    const char* phase;
    bool flagged;
  };
  const Case cases[] = {
      {"hydroxide alone", 0, 1e-7Q, 1, "l", true},
      {"both ions, however little", 1e-12Q, 1e-12Q, 1, "l", false},
      {"neither ion", 0, 0, 1, "l", false},
      {"no water: infinite molality", 1e-7Q, 0, 0, "l", false},
      {"hydrogen alone in the second liquid phase", 1e-7Q, 0, 1, "o", true},
  };
  for (const Case& c : cases) {
    MOLES.fill(0);
    const int64 f = c.phase[0] == 'l' ? 1 : 6;
    MOLES(f, 1) = c.h;
    MOLES(f + 1, 6) = c.oh;
    MOLES(f + 2, 1) = c.water;
    const Twice t = check(c.phase);
    EXPECT_EQ(t.flag, c.flagged) << c.what;
    if (!c.flagged) continue;
    EXPECT_EQ(t.printed.records[1].substr(0, 24), c.oh > 0 ? " Warning: the hydroxide " : " Warning: the hydrogen  ")
        << c.what;
    // H+ of the second phase is no primary: the paragraph without a list.
    if (f == 6) {
      EXPECT_EQ(t.printed.records.size(), 6u) << c.what;
    }
  }
}

TEST_F(LowAcidity, AFlagRaisedBeforeTheCallWritesNothing) {
  MOLES(3, 1) = 1;
  MOLES(1, 1) = 1e-5Q;
  OPT(1, 1) = 2;
  bool flag = true;
  EXPECT_TRUE(written([&] { LOW_ACIDITY_TEST(T, OPT, MOLES, flag, "l", true); }).records.empty());
  EXPECT_TRUE(flag);
}

}  // namespace
