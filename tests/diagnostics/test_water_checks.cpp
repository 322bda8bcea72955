// The water of a solution against the relative humidity or the vapour
// pressures, and the gases over the liquid against their reactants.
#include <string>

#include "diagnostics_support.h"
#include "thermo/workandbounds_data.h"
#include "thermo/chemmodel_routines.h"

namespace {

using namespace diag_test;
using namespace ERROR_ROUTINES;
using CHEMMODEL_ROUTINES::PH2O_ICE;
using CHEMMODEL_ROUTINES::PH2O_WATER;

class WaterChecks : public DiagnosticsTest {
 public:
  Twice rh_check() {
    return run_twice([&](bool& flag, bool print) { ERROR_RH(RH, T, P, V, OPT, MOLES, GAMMA, flag, print); });
  }
  // Water in the aqueous phase: 10 mol with 1 mol each of NH4+ and NO3-.
  void aqueous_water() {
    MOLES(3, 1) = 10;
    MOLES(1, 2) = 1;
    MOLES(2, 3) = 1;
  }
  std::string e114(real x) { return fort::format("(E11.4)", x); }
};

TEST_F(WaterChecks, OneParagraphForEachWaterTest) {
  struct Case {
    int64 code;
    std::function<void(WaterChecks&)> setup;
    std::function<std::string(WaterChecks&)> paragraph;
  };
  const Case cases[] = {
      {10,
       [](WaterChecks& t) {
         // a_w 10/12 in the aqueous phase, 1 in the second: the larger
         // difference, |0.8 - 1| / 0.8, is tested.
         t.OPT(5, 1) = 1;
         t.aqueous_water();
         t.MOLES(8, 1) = 1;
       },
       [](WaterChecks&) {
         return std::string(" (Warning: fractional difference between input RH and water\n"
                            "  activity of the aqueous phase and/or other liquid phase\n"
                            "  ( 0.2500E+00) exceeds tolerance (0.00500). Result may not\n"
                            "  be valid.)\n");
       }},
      {20,
       [](WaterChecks& t) {
         t.OPT(5, 1) = 1;
         t.T = 263.15Q;
         t.MOLES(4, 1) = 1;
       },
       [](WaterChecks& t) {
         const real test = fort::abs((t.RH - PH2O_ICE(t.T) / PH2O_WATER(t.T)) / t.RH);
         return " (Warning: fractional difference between input RH and an\n"
                "  equivalent value calculated from the equilibrium pH2O over\n"
                "  ice (" +
                t.e114(test) +
                ") exceeds tolerance (0.00500).\n"
                "  Result may not be valid.)\n";
       }},
      {30,
       [](WaterChecks& t) {
         // Vapour 2 % above the pressure over the solution: 0.02 / 1.02.
         t.OPT(5, 1) = 2;
         t.aqueous_water();
         t.set_pressures({{1, PH2O_WATER(t.T) * (10 / 12.0Q) * 1.02Q}});
       },
       [](WaterChecks&) {
         return std::string(" (Warning: fractional difference between the RH calculated\n"
                            "  from the water partial pressure, and water activity of the\n"
                            "  aqueous phase and/or other liquid phase ( 0.1961E-01) \n"
                            "  exceeds tolerance (0.00500). Result may not be valid.)\n");
       }},
      {40,
       [](WaterChecks& t) {
         // Vapour 2 % below the pressure over ice: -0.02 / 0.98, with its sign.
         t.OPT(5, 1) = 2;
         t.T = 263.15Q;
         t.MOLES(4, 1) = 1;
         t.set_pressures({{1, PH2O_ICE(t.T) * 0.98Q}});
       },
       [](WaterChecks&) {
         return std::string(" (Warning: fractional difference between the water partial\n"
                            "  pressure, and the equilibrium partial pressure over ice\n"
                            "  (-0.2041E-01) exceeds tolerance (0.00500). This result may\n"
                            "  not be valid.)\n");
       }},
      {50,
       [](WaterChecks& t) {
         t.OPT(5, 1) = 2;
         t.OPT(4, 1) = 2;
         t.T = 263.15Q;
         t.set_pressures({{1, PH2O_ICE(t.T) * 1.0011Q}});
       },
       [](WaterChecks& t) {
         return " (Warning: the partial pressure of gas phase H2O exceeds\n"
                "  that over ice (" +
                t.e114(PH2O_ICE(t.T)) + "). This result may not be valid.)\n";
       }},
      {60,
       [](WaterChecks& t) {
         t.OPT(5, 1) = 2;
         t.OPT(3, 1) = 2;
         t.set_pressures({{1, PH2O_WATER(t.T) * 1.0011Q}});
       },
       [](WaterChecks& t) {
         return " (Warning: the partial pressure of gas phase H2O exceeds\n"
                "  that over pure water (" +
                t.e114(PH2O_WATER(t.T)) +
                "). This result may not be\n"
                "  valid.)\n";
       }},
      {70,
       [](WaterChecks& t) {
         t.OPT(5, 1) = 3;
         t.aqueous_water();
         t.GAMMA(3, 1) = 1.5Q;  // a_w = 1.25
       },
       [](WaterChecks&) {
         return std::string(" (Warning: the water activity ( 1.2500) of one or both\n"
                            " liquid phases is greater than unity. This result is incorrect.)\n");
       }},
  };
  for (const Case& c : cases) {
    start("trop");
    c.setup(*this);
    const Twice t = rh_check();
    EXPECT_TRUE(t.flag) << c.code;
    EXPECT_EQ(text(t.printed.records), c.paragraph(*this)) << c.code;
    T = 298.15Q;
  }
}

TEST_F(WaterChecks, LimitsOfEachWaterTest) {
  struct Case {
    const char* what;
    std::function<void(WaterChecks&)> setup;
    bool flagged;
  };
  const Case cases[] = {
      {"water activity equal to the fixed RH",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 1;
         t.aqueous_water();
         t.GAMMA(3, 1) = t.RH * 12 / 10;
       },
       false},
      {"water activity 0.4 % above the fixed RH",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 1;
         t.aqueous_water();
         t.GAMMA(3, 1) = t.RH * 1.004Q * 12 / 10;
       },
       false},
      {"water activity 0.6 % above the fixed RH",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 1;
         t.aqueous_water();
         t.GAMMA(3, 1) = t.RH * 1.006Q * 12 / 10;
       },
       true},
      {"water activity 0.6 % below the fixed RH",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 1;
         t.aqueous_water();
         t.GAMMA(3, 1) = t.RH * 0.994Q * 12 / 10;
       },
       true},
      {"fixed RH without liquid water or ice", [](WaterChecks& t) { t.OPT(5, 1) = 1; }, false},
      {"given water, no vapour",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 2;
         t.aqueous_water();
       },
       false},
      {"vapour 0.09 % above ice that could form",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 2;
         t.OPT(4, 1) = 2;
         t.T = 263.15Q;
         t.set_pressures({{1, PH2O_ICE(t.T) * 1.0009Q}});
       },
       false},
      {"water activity within 1e-6 of 1 (options 3 and 4 only)",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 4;
         t.MOLES(3, 1) = 1;
         t.GAMMA(3, 1) = 1 + 0.9e-6Q;
       },
       false},
      {"water activity above 1 with option 2 is not this test",
       [](WaterChecks& t) {
         t.OPT(5, 1) = 2;
         t.MOLES(3, 1) = 1;
         t.GAMMA(3, 1) = 2;
       },
       false},
  };
  for (const Case& c : cases) {
    start("trop");
    T = 298.15Q;
    c.setup(*this);
    EXPECT_EQ(rh_check().flag, c.flagged) << c.what;
  }
}

TEST_F(WaterChecks, TheHumidityOfIceSaturation) {
  // p_ice / p_water of supercooled water, Murphy and Koop (2005), Q. J. R.
  // Meteorol. Soc. 131, 1539: 0.9999 at 273.15 K, 0.9073 at 263.15 K, 0.8227
  // at 253.15 K. 0.5 % covers the difference between their fits and the
  // model's vapour pressures.
  const std::pair<real, real> published[] = {{273.15Q, 0.9999Q}, {263.15Q, 0.9073Q}, {253.15Q, 0.8227Q}};
  for (const auto& [t, ratio] : published)
    EXPECT_LT(fort::abs(PH2O_ICE(t) / PH2O_WATER(t) / ratio - 1), 0.005Q) << fort::to_string(t);
  // A fixed RH over ice alone at 263.15 K: 0.907 is ice saturation, 0.92 is not.
  T = 263.15Q;
  OPT(5, 1) = 1;
  MOLES(4, 1) = 1;
  RH = 0.907Q;
  EXPECT_FALSE(rh_check().flag);
  RH = 0.92Q;
  EXPECT_TRUE(rh_check().flag);
}

class GasLiquid : public DiagnosticsTest {
 public:
  // NH4NO3 solution with water vapour, HNO3 and NH3 at the pressures its
  // activities imply, times (1 + d) for the gases named.
  void solution(real dWater, real dNitric) {
    ammonium_nitrate_solution();
    for (const int64 g : {1, 2, 4}) OPT(5, g) = 2;
    set_pressures({{1, equilibrium(5, 1) * (1 + dWater)},
                   {2, equilibrium(5, 2) * (1 + dNitric)},
                   {4, equilibrium(5, 4)}});
  }
  std::pair<bool, bool> flags(Written* out = nullptr) {
    bool water = false, trace = false;
    bool water2 = false, trace2 = false;
    const Written quiet = written([&] { ERROR_GASLIQ(T, P, V, OPT, AR, MOLES, GAMMA, water2, trace2, false); });
    EXPECT_TRUE(quiet.records.empty());
    const Written w = written([&] { ERROR_GASLIQ(T, P, V, OPT, AR, MOLES, GAMMA, water, trace, true); });
    EXPECT_EQ(water, water2);
    EXPECT_EQ(trace, trace2);
    if (out) *out = w;
    return {water, trace};
  }
};

TEST_F(GasLiquid, GasesAgainstThePressuresTheLiquidImplies) {
  struct Case {
    real dWater, dNitric;
    bool water, trace;
  };
  const Case cases[] = {{0, 0, false, false},          {0, 0.004Q, false, false}, {0, 0.006Q, false, true},
                        {0, -0.006Q, false, true},     {0.006Q, 0, true, false},  {-0.004Q, 0, false, false},
                        {0.006Q, -0.006Q, true, true}};
  for (const Case& c : cases) {
    start("trop");
    solution(c.dWater, c.dNitric);
    Written w;
    const auto [water, trace] = flags(&w);
    EXPECT_EQ(water, c.water) << fort::to_string(c.dWater) << " " << fort::to_string(c.dNitric);
    EXPECT_EQ(trace, c.trace) << fort::to_string(c.dWater) << " " << fort::to_string(c.dNitric);
    if (c.water && c.trace) {
      // One heading, the gases in their order.
      EXPECT_EQ(text(w.records),
                "\n"
                "  Warning: the fractional difference between the partial\n"
                "  pressure of one or more gases and the equilibrium values\n"
                "  calculated from liquid phase activities exceed tolerances\n"
                "  0.0050 (water), and 0.0050 (trace gases). This result may\n"
                "  not be valid. The gases are listed below:\n"
                "   H2O(g) \n"
                "   HNO3(g) \n");
    }
  }
}

// The trace gases that fail the test are all held at their lower bounds
// above the pressures over the liquid: the optimiser could take none of them
// lower. HNO3(g) at (1 + d) times its pressure over the solution, its lower
// bound at a share b of its amount; water and NH3 as the liquid implies.
TEST_F(GasLiquid, FailuresHeldByTheLowerBounds) {
  struct Case {
    const char* what;
    real dWater, dNitric, bound;
    bool held;
  };
  const Case cases[] = {
      {"HNO3 above the liquid, at its bound", 0, 0.5Q, 1, true},
      {"HNO3 above the liquid, within 5 times its bound", 0, 0.5Q, 0.25Q, true},
      {"HNO3 above the liquid, far from its bound", 0, 0.5Q, 0.1Q, false},
      {"HNO3 below the liquid, at its bound", 0, -0.5Q, 1, false},
      {"no gas fails", 0, 0, 1, false},
      {"only the water fails", 0.5Q, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("trop");
    solution(c.dWater, c.dNitric);
    WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES.fill(0);
    WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, 2) = c.bound * MOLES(5, 2);
    EXPECT_EQ(TRACE_GASES_HELD_AT_BOUNDS(T, P, V, OPT, AR, MOLES, GAMMA), c.held);
  }
  // Without a liquid phase no gas is held by a bound over it.
  start("trop");
  solution(0, 0.5Q);
  WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, 2) = MOLES(5, 2);
  for (int64 t = 1; t <= 3; ++t)
    for (int64 s = 1; s <= 60; ++s) MOLES(t, s) = 0;
  EXPECT_FALSE(TRACE_GASES_HELD_AT_BOUNDS(T, P, V, OPT, AR, MOLES, GAMMA));
}

TEST_F(GasLiquid, GasesThatAreNotTested) {
  solution(0.5Q, 0.5Q);
  OPT(5, 1) = OPT(5, 2) = 1;  // not optimiser variables
  EXPECT_EQ(flags(), std::make_pair(false, false));
  OPT(5, 3) = 2;  // HCl(g) with no chloride: its equilibrium value is 0
  MOLES(5, 3) = 1e-6Q;
  EXPECT_EQ(flags(), std::make_pair(false, false));
  // Without a liquid phase nothing is tested; raised flags stay.
  OPT(5, 2) = 2;
  for (int64 t = 1; t <= 3; ++t)
    for (int64 s = 1; s <= 60; ++s) MOLES(t, s) = 0;
  bool water = true, trace = true;
  ERROR_GASLIQ(T, P, V, OPT, AR, MOLES, GAMMA, water, trace, true);
  EXPECT_TRUE(water && trace);
}

}  // namespace
