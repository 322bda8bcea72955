// Gases over the solids present against the decompositions' equilibrium
// constants, and solids that hold almost nothing of a primary.
#include <string>
#include <vector>

#include "diagnostics_support.h"

namespace {

using namespace diag_test;
using namespace ERROR_ROUTINES;

class SolidPressures : public DiagnosticsTest {
 public:
  Twice product_check() {
    return run_twice([&](bool& flag, bool print) { ERROR_PRESSPRODUCT(RH, T, P, V, OPT, MOLES, flag, print); });
  }
  Twice single_check() {
    return run_twice([&](bool& flag, bool print) { ERROR_PRESSSINGLE(RH, T, P, V, OPT, MOLES, flag, print); });
  }
};

const char* const kPairHeading =
    "\n"
    "  Warning: the partial pressure product of one or more\n"
    "  pairs of gases differ from the equilibrium value(s)\n"
    "  over the solid(s) present by more than the internally\n"
    "  specified tolerance (0.0050). This result may not be\n"
    "  valid. Each pair of gases is listed below:\n";

TEST_F(SolidPressures, GasesOverASolidAtAndOffItsConstant) {
  // NH4NO3 = HNO3(g) + NH3(g), and 2 H2SO4.6.5H2O = 13 H2O(g) + 2 H2SO4(g):
  // pressures whose product is K (1 + d).
  struct Case {
    real d;
    bool flagged;
  };
  const Case cases[] = {{0, false}, {0.004Q, false}, {-0.004Q, false}, {0.006Q, true}, {-0.006Q, true}};
  for (const Case& c : cases) {
    start("trop");
    MOLES(4, 13) = 1;
    const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1);
    set_pressures({{2, fort::sqrt(K) * (1 + c.d)}, {4, fort::sqrt(K)}});
    const Twice nitrate = product_check();
    EXPECT_EQ(nitrate.flag, c.flagged) << fort::to_string(c.d);
    if (c.flagged) {
      EXPECT_EQ(text(nitrate.printed.records), std::string(kPairHeading) + "   HNO3(g)    NH3(g) \n");
    }

    start("trop");
    MOLES(4, 7) = 1;
    const real K2 = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 7, 2, 1, 13, 5, 2);
    const real pw = 1e-3Q;
    set_pressures({{1, pw}, {5, fort::sqrt(K2 * (1 + c.d) / fort::ipow(pw, 13))}});
    EXPECT_EQ(product_check().flag, c.flagged) << fort::to_string(c.d);
  }
}

TEST_F(SolidPressures, APairIsNotRepeatedWhenBothItsGasesWereListed) {
  // HNO3.3H2O (H2O, HNO3), NH4NO3 (HNO3, NH3), NH4Cl (HCl, NH3) and
  // HCl.3H2O (H2O, HCl) all failing: the fourth pair's gases both occurred.
  for (const int64 s : {9, 13, 17, 28}) MOLES(4, s) = 1;
  for (const int64 g : {1, 2, 3, 4}) MOLES(5, g) = 1e-3Q;
  const Twice t = product_check();
  EXPECT_TRUE(t.flag);
  EXPECT_EQ(text(t.printed.records), std::string(kPairHeading) +
                                         "   H2O(g)    HNO3(g) \n"
                                         "   HNO3(g)    NH3(g) \n"
                                         "   HCl(g)    NH3(g) \n");
}

TEST_F(SolidPressures, EveryFailingPairIsKeptPastTenPairs) {
  // Eleven decompositions, each into H2O(g) and a gas of its own.
  SPECIES::nGases = 17;
  for (int64 k = 1; k <= 11; ++k) {
    const int64 g = 6 + k;
    REFERENCE1::NAMES_SPECIES_R(5, g) = fort::format("('G',I2.2,'(g)')", g);
    const int64 row[3][2] = {{1 + k, 1}, {g, 1}, {1, 1}};
    for (int64 i = 1; i <= 3; ++i)
      for (int64 j = 1; j <= 2; ++j) REFERENCE2::NSOLID_TO_GAS(i, j, k) = row[i - 1][j - 1];
    MOLES(4, 1 + k) = 1;
    MOLES(5, g) = 1e-3Q;
  }
  REFERENCE2::NSOLID_TO_GAS(1, 1, 12) = -99;
  MOLES(5, 1) = 1e-3Q;
  const Twice t = product_check();
  EXPECT_TRUE(t.flag);
  ASSERT_EQ(t.printed.records.size(), 6u + 11u);
  EXPECT_EQ(t.printed.records.back(), "   G17(g)    H2O(g) ");
}

TEST_F(SolidPressures, ASingleGasOverItsSolid) {
  // Ice over its own vapour, as a single-gas decomposition.
  const int64 row = REFERENCE2::nBuiltInSolidToGas + 1;
  const int64 ice[3][2] = {{1, 1}, {1, 1}, {-99, 0}};
  for (int64 i = 1; i <= 3; ++i)
    for (int64 j = 1; j <= 2; ++j) REFERENCE2::NSOLID_TO_GAS(i, j, row) = ice[i - 1][j - 1];
  MOLES(4, 1) = 1;
  const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 1, 1, 1, 1, -99, 0);
  for (const auto& [d, flagged] : {std::pair{0.0Q, false}, {0.004Q, false}, {0.006Q, true}}) {
    set_pressures({{1, K * (1 + d)}});
    const Twice t = single_check();
    EXPECT_EQ(t.flag, flagged) << fort::to_string(d);
    if (flagged) {
      EXPECT_EQ(text(t.printed.records),
                "\n"
                "  Warning: the partial pressures of one or more gases\n"
                "  differ from the equilibrium value(s) over the solid(s)\n"
                "  present by more than the internally specified tolerance\n"
                "  (0.0050). This result may not be correct. Each gas\n"
                "  is listed below:\n"
                "   H2O(g) \n");
    }
    // The pair check leaves single-gas rows alone.
    EXPECT_FALSE(product_check().flag);
  }
  MOLES(5, 1) = 0;  // a gas without amount is not tested
  EXPECT_FALSE(single_check().flag);
}

// The rule of a trace that the solve cannot resolve, as the test of the gases
// over (NH4)2SO4 applies it: 1e-4 mol of the salt beside some 2.5e-13 mol of
// NH3(g) at 215.15 K, H2SO4(g) at AMOUNT where the salt fixes it at
// EQUILIBRIUM (both in floors F, 2e-32 mol), the try's spacing S 4.7e-31 mol.
// The solve can take the gas no nearer than max(EQUILIBRIUM, F): a trace
// whose way there is no longer than S is moved to EQUILIBRIUM (below F where
// it lies there), one farther off fails otherwise; so does a row both of
// whose gases lie within the spacing (a spacing of 1e-12 mol takes in the
// NH3 too: no gas of the two to hold), or whose trace is no variable. With a
// liquid nothing is judged. Over letovicite, (NH4)3H(SO4)2 = 3 NH3(g) +
// 2 H2SO4(g), whose constant holds the square of the pressure of H2SO4(g),
// the trace moves to where the product of the pressures meets the constant
// all the same.
TEST_F(SolidPressures, OnlyATraceWithinTheSpacingOfWhereItsSolidPutsItIsMoved) {
  constexpr real F = 2e-32Q;
  struct Case {
    real equilibrium, amount;
    bool moved;
    real spacing = 4.7e-31Q;
    int64 option = 2;  // of H2SO4(g)
    bool liquid = false;
    int64 solid = 10;
  };
  const real S = 4.7e-31Q / F;
  const Case cases[] = {{1.1Q, 12, true},
                        {1.1Q, 1.1Q + 0.98Q * S, true},
                        {1.1Q, 1.1Q + 1.02Q * S, false},
                        {30, 46, true},
                        {30, 10, true},
                        {30, 30 + 1.5Q * S, false},
                        {1e-3Q, 1, true},
                        {1e-3Q, 1 + 0.98Q * S, true},
                        {1e-3Q, 1 + 1.02Q * S, false},
                        {1.1Q, 12, false, 1e-12Q},
                        {1.1Q, 12, false, 4.7e-31Q, 4},
                        {1.1Q, 12, false, 4.7e-31Q, 2, true},
                        {1.1Q, 12, true, 4.7e-31Q, 2, false, 11},
                        {30, 10, true, 4.7e-31Q, 2, false, 11},
                        {1.1Q, 1.1Q + 1.02Q * S, false, 4.7e-31Q, 2, false, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.equilibrium) + " / " + fort::to_string(c.amount) + " floors, spacing " +
                 fort::to_string(c.spacing) + ", option " + std::to_string(c.option) + (c.liquid ? ", liquid" : "") +
                 ", solid " + std::to_string(c.solid));
    start("trop");
    T = 215.15Q;
    MOLES(4, c.solid) = 1e-4Q;
    OPT(5, 4) = 2;
    OPT(5, 5) = c.option;
    WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, 4) = WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, 5) = F;
    if (c.liquid) {
      MOLES(3, 1) = 1e-9Q;
      MOLES(1, 2) = MOLES(2, 2) = 1e-12Q;
    }
    // The NH3 at which the salt fixes H2SO4(g) at EQUILIBRIUM.
    MOLES(5, 4) = 2.46e-13Q;
    MOLES(5, 5) = c.equilibrium * F;
    if (c.solid == 10) {
      const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 10, 1, 4, 2, 5, 1);
      MOLES(5, 4) = MOLES(5, 4) * fort::sqrt(K / (fort::ipow(pressure(4), 2) * pressure(5)));
    } else {
      const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 11, 1, 4, 3, 5, 2);
      const real Q = fort::ipow(pressure(4), 3) * fort::ipow(pressure(5), 2);
      MOLES(5, 4) = MOLES(5, 4) * fort::pow(K / Q, 1 / real(3));
    }
    MOLES(5, 5) = c.amount * F;
    std::vector<TraceMove> moves;
    const int64 otherwise = TRACES_OVER_SOLIDS(T, P, V, OPT, MOLES, c.spacing, moves);
    EXPECT_EQ(otherwise, c.moved || c.liquid ? 0 : 1);
    ASSERT_EQ(moves.size(), c.moved ? 1u : 0u);
    if (c.moved) {
      EXPECT_EQ(moves[0].row, c.solid);
      EXPECT_EQ(moves[0].gas, 5);
      EXPECT_LT(fort::abs(moves[0].amount / (c.equilibrium * F) - 1), 1e-10Q);
    }
  }
}

TEST_F(SolidPressures, SolidsHoldingAThousandthOfAPrimary) {
  struct Case {
    int64 type;
    real ions;  // NH4+ and NO3- in solution beside 1 mol of NH4NO3
    bool flagged;
  };
  const Case cases[] = {{4, 999, true}, {4, 1000, true}, {4, 998, false}, {9, 1000, true}, {9, 998, false}};
  for (const Case& c : cases) {
    start("trop");
    MOLES(3, 1) = 10;
    MOLES(1, 2) = MOLES(2, 3) = c.ions;
    MOLES(c.type, 13) = 1;
    if (c.type == 9) {
      input_test::set_reaction(60, {{1, 2, 1}, {2, 3, 1}}, {9, 13, 1}, REFERENCE2::kSolidMixture);
      INPUT_ROUTINES::SET_PRIMARY_LINKS();
    }
    bool flag = false;
    WARNING_SOLIDS(MOLES, flag);
    EXPECT_EQ(flag, c.flagged) << c.type << " " << fort::to_string(c.ions);
  }
}

}  // namespace
