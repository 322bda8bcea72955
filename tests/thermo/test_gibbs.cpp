// Gibbs energies of formation and vapour pressures of the three model types:
// the published anchors, and thermodynamic identities that hold whatever the
// code looks like (Gibbs-Helmholtz, continuity at the joins, ice and water
// coexisting at the melting point).
#include <gtest/gtest.h>

#include "thermo/chemmodel_related.h"
#include "thermo/chemmodel_routines.h"
#include "thermo_fixture.h"

namespace {

using namespace thermo_test;
using namespace CHEMMODEL_ROUTINES;

constexpr real R = 8.3144Q;

TEST(FrieseWater, GibbsEnergyAnchors) {
  start_model("friese");
  struct Case {
    real T, G, tol;
  };
  // G of liquid water in each of its three ranges (J/mol).
  const Case cases[] = {
      {298.15Q, -237129.0Q, 1e-20Q},       {273.15Q, -241294.3304059Q, 1e-6Q}, {231.0Q, -248730.1005Q, 1e-4Q},
      {230.0Q, -248914.3928Q, 1e-4Q},      {200.0Q, -254678.6948Q, 1e-4Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::to_string(c.T));
    EXPECT_TRUE(AbsNear(GEFWATER_FRIESE(c.T), c.G, c.tol));
    EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(c.T, 3, 1), GEFWATER_FRIESE(c.T)));
    EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(c.T, 8, 1), GEFWATER_FRIESE(c.T)));
  }
  // Ice.
  EXPECT_TRUE(AbsNear(GEFICE_FRIESE(273.15Q), -241294.330406Q, 1e-20Q));
  EXPECT_TRUE(AbsNear(GEFICE_FRIESE(250.0Q), -245776.2276Q, 1e-4Q));
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(250.0Q, 4, 1), GEFICE_FRIESE(250.0Q)));
  // Ice and liquid water coexist at 273.15 K: ice lower by less than 1e-6 J/mol.
  const real dG = GEFICE_FRIESE(273.15Q) - GEFWATER_FRIESE(273.15Q);
  EXPECT_LT(dG, 0.0Q);
  EXPECT_GT(dG, -1e-6Q);
}

TEST(FrieseWater, ContinuousAtTheJoins) {
  start_model("friese");
  // Just below each join the lower range must meet the upper one.
  for (real Tj : {273.15Q, 231.0Q}) {
    const real below = GEFWATER_FRIESE(Tj - 1e-9Q);
    EXPECT_TRUE(AbsNear(below, GEFWATER_FRIESE(Tj), 1e-5Q)) << fort::to_string(Tj);
  }
}

// d(G/T)/dT = -H/T^2, checked by central differences in binary128 against the
// enthalpy that the data imply (H at the reference temperature plus the Cp
// integral), for the table species of "trop" and the fixed data sets.
TEST(GibbsHelmholtz, TableSpeciesAndFixedSets) {
  start_model("trop");
  struct Case {
    int64 t, s;
    real T, Tr, H0, c1, c2, c3, c4;
  };
  const Case cases[] = {
      // Table data (Tr = 298.15 K).
      {2, 2, 250.0Q, 298.15Q, -909270.0Q, -5569.8294Q, 31.76549Q, -0.04710391Q, 0.0Q},             // SO4--
      {4, 10, 320.0Q, 298.15Q, -1180373.93Q, -7057.5894Q, 38.1587Q, -0.04710391Q, 0.0Q},          // (NH4)2SO4
      {5, 1, 300.0Q, 298.15Q, -241772.39Q, 137.07248Q, -0.439385Q, -0.00093701Q, 4.27758e-6Q},    // H2O(g)
      // Fixed sets.
      {4, 1, 200.0Q, 273.15Q, -293736.15Q, 59.856189Q, -0.57943577Q, 0.002879618Q, -3.8444421e-6Q},  // ice
      {5, 1, 220.0Q, 273.15Q, -242646.44281Q, 33.269811Q, 0.00113261Q, -1.099821e-5Q, 3.573575e-8Q},  // H2O(g) low
      {4, 13, 200.0Q, 298.15Q, -366033.4015Q, -390.26908Q, 2.2990619Q, -0.00213091Q, 0.0Q},        // NH4NO3 low
      {4, 13, 320.0Q, 298.15Q, -363861.8929Q, -390.26908Q, 2.2990619Q, -0.00213091Q, 0.0Q},        // NH4NO3 high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.t << "," << c.s << ") at " << fort::to_string(c.T));
    auto cpint = [&](real T) {
      return c.c1 * T + c.c2 * T * T / 2 + c.c3 * fort::ipow(T, 3) / 3 + c.c4 * fort::ipow(T, 4) / 4;
    };
    const real H = c.H0 + cpint(c.T) - cpint(c.Tr);
    const real h = 1e-6Q;
    auto g_over_t = [&](real T) { return GIBBS_ENERGY_FORMATION(T, c.t, c.s) / T; };
    const real slope = (g_over_t(c.T + h) - g_over_t(c.T - h)) / (2 * h);
    EXPECT_TRUE(RelNear(slope, -H / (c.T * c.T), 1e-12Q));
  }
}

TEST(GibbsHelmholtz, FrieseWaterAndIce) {
  start_model("friese");
  // Enthalpy of liquid water from Cp = CPA + CPB T + CPC T^2 above 273.15 K,
  // and of ice from its quartic Cp; the ranges below 273.15 K are tested by
  // their continuity with this one.
  const real h = 1e-6Q;
  {
    const real T = 310.0Q, Tr = 298.15Q;
    auto F = [](real x) { return 295.1612Q * x - 1.540498Q * x * x / 2 + 0.0027023Q * fort::ipow(x, 3) / 3; };
    const real H = -285830.0Q + F(T) - F(Tr);
    const real slope = (GEFWATER_FRIESE(T + h) / (T + h) - GEFWATER_FRIESE(T - h) / (T - h)) / (2 * h);
    EXPECT_TRUE(RelNear(slope, -H / (T * T), 1e-12Q));
  }
  {
    const real T = 240.0Q, Tr = 273.15Q;
    auto F = [](real x) {
      return -1.337802Q * x + 0.250984Q * x * x / 2 - 0.00111185Q * fort::ipow(x, 3) / 3 +
             3.889942e-6Q * fort::ipow(x, 4) / 4 - 4.572352e-9Q * fort::ipow(x, 5) / 5;
    };
    const real H = -293736.15Q + F(T) - F(Tr);
    const real slope = (GEFICE_FRIESE(T + h) / (T + h) - GEFICE_FRIESE(T - h) / (T - h)) / (2 * h);
    EXPECT_TRUE(RelNear(slope, -H / (T * T), 1e-12Q));
  }
  // Liquid water at 273.15 K has H = -287723.8838116 J/mol: the slope of G/T
  // at the join shows it from both sides.
  const real T = 273.15Q;
  const real up = (GEFWATER_FRIESE(T + h) / (T + h) - GEFWATER_FRIESE(T) / T) / h;
  const real down = (GEFWATER_FRIESE(T) / T - GEFWATER_FRIESE(T - h) / (T - h)) / h;
  EXPECT_TRUE(RelNear(up, 287723.8838116Q / (T * T), 1e-8Q));
  EXPECT_TRUE(RelNear(down, 287723.8838116Q / (T * T), 1e-8Q));
}

TEST(GibbsEnergyRaz, TableValueAtTheReferenceTemperature) {
  for (const char* model : {"trop", "25oC"}) {
    start_model(model);
    for (int64 t = 1; t <= 8; ++t) {
      for (int64 s = 1; s <= 30; ++s) {
        if (REFERENCE1::NAMES_SPECIES_R(t, s) == "") continue;
        if ((t == 4 && (s == 1 || s == 13))) continue;  // fixed data sets
        const real G0 = THERMODATA::G_SPECIES_R(t, s);
        SCOPED_TRACE(testing::Message() << model << " (" << t << "," << s << ")");
        EXPECT_TRUE(AbsNear(GIBBS_ENERGY_FORMATION(298.15Q, t, s), G0, 1e-28Q * fort::abs(G0) + 1e-30Q));
      }
    }
  }
}

TEST(GibbsEnergyRaz, DataSetSwitchTemperatures) {
  start_model("trop");
  // NH4NO3(s): the table from 256.2 to 305.38 K inclusive, the fixed sets
  // outside; H2O(g): the table from 275.15 K. The sets agree at the joins
  // to within a few hundredths of a J/mol.
  struct Case {
    int64 t, s;
    real T;
    bool table;
  };
  const Case cases[] = {
      {4, 13, 256.2Q, true}, {4, 13, 305.38Q, true}, {4, 13, 256.19Q, false},
      {4, 13, 305.39Q, false}, {5, 1, 275.15Q, true}, {5, 1, 275.14Q, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.t << "," << c.s << ") at " << fort::to_string(c.T));
    const real G = GIBBS_ENERGY_FORMATION(c.T, c.t, c.s);
    // Moving the table value moves G only where the table is used.
    THERMODATA::G_SPECIES_R(c.t, c.s) += 1000.0Q;
    const real moved = GIBBS_ENERGY_FORMATION(c.T, c.t, c.s);
    THERMODATA::G_SPECIES_R(c.t, c.s) -= 1000.0Q;
    EXPECT_EQ(moved != G, c.table);
  }
  for (real Tj : {256.2Q, 305.38Q}) {
    const real eps = Tj < 300 ? -1e-12Q : 1e-12Q;
    EXPECT_TRUE(AbsNear(GIBBS_ENERGY_FORMATION(Tj + eps, 4, 13), GIBBS_ENERGY_FORMATION(Tj, 4, 13), 0.03Q));
  }
  EXPECT_TRUE(AbsNear(GIBBS_ENERGY_FORMATION(275.15Q - 1e-12Q, 5, 1), GIBBS_ENERGY_FORMATION(275.15Q, 5, 1), 0.03Q));
}

TEST(GibbsEnergyRaz, NoDataMarker) {
  start_model("trop");
  // Within 1e-5 of -99 counts as no data and gives exactly -99; ice has its
  // own data set whatever the table holds.
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(250.0Q, 4, 30), -99.0Q));
  THERMODATA::G_SPECIES_R(4, 27) = -99.000009Q;
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(250.0Q, 4, 27), -99.0Q));
  THERMODATA::G_SPECIES_R(4, 27) = -99.00002Q;
  EXPECT_FALSE(GIBBS_ENERGY_FORMATION(250.0Q, 4, 27) == -99.0Q);
  EXPECT_TRUE(Same(THERMODATA::G_SPECIES_R(4, 1), -99.0Q));
  EXPECT_TRUE(RelNear(GIBBS_ENERGY_FORMATION(273.15Q, 4, 1), -241294.330406Q, 1e-30Q));
  start_model("25oC");
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(298.15Q, 5, 6), -99.0Q));
  EXPECT_TRUE(RelNear(GIBBS_ENERGY_FORMATION(273.15Q, 4, 1), -241294.330406Q, 1e-30Q));
  // "25oC" keeps no enthalpies: G scales with T, within 4e-8 of G0 inside its limits.
  const real G = GIBBS_ENERGY_FORMATION(298.15001Q, 4, 10);
  EXPECT_TRUE(Same(G, -932915.569101Q * 298.15001Q / 298.15Q));
}

TEST(FrieseGibbs, SolidsAndGasesFromTheirConstants) {
  start_model("friese");
  using namespace CHEMMODEL_RELATED;
  // OH- from the water dissociation constant.
  EXPECT_TRUE(AbsNear(GIBBS_ENERGY_FORMATION(298.15Q, 2, 6), -137308.914427Q, 1e-6Q));
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(298.15Q, 7, 6), GIBBS_ENERGY_FORMATION(298.15Q, 2, 6)));
  // Water vapour lies 8588.6 J/mol above the liquid at 298.15 K.
  EXPECT_TRUE(AbsNear(GIBBS_ENERGY_FORMATION(298.15Q, 5, 1) - GIBBS_ENERGY_FORMATION(298.15Q, 3, 1), 8588.6Q, 0.05Q));
  // Species outside the model.
  for (auto [t, s] : {std::pair<int64, int64>{4, 2}, {4, 16}, {4, 23}, {5, 6}, {2, 5}, {7, 5}, {9, 1}, {9, 40}}) {
    EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(280.0Q, t, s), -99.0Q)) << t << "," << s;
  }
  // A solid formed from a species outside the model has no data either.
  REFERENCE2::NREACTION_R(2, 1, 29) = 2;
  REFERENCE2::NREACTION_R(2, 2, 29) = 5;  // NaNO3 from Na+ and Br-
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(280.0Q, 4, 25), -99.0Q));
  REFERENCE2::reset_state();
  EXPECT_FALSE(GIBBS_ENERGY_FORMATION(280.0Q, 4, 25) == -99.0Q);
  // The aqueous ions take the table data ("Na(aq)" with its own H and Cp).
  EXPECT_TRUE(RelNear(GIBBS_ENERGY_FORMATION(298.15Q, 1, 3), -261905.0Q, 1e-32Q));
  EXPECT_TRUE(Same(GIBBS_ENERGY_FORMATION(280.0Q, 6, 3), GIBBSENERGY_RAZ(280.0Q, 1, 3)));
  EXPECT_FALSE(GIBBS_ENERGY_FORMATION(280.0Q, 1, 3) == -261905.0Q * 280.0Q / 298.15Q);
}

TEST(FrieseConstants, Anchors) {
  using namespace CHEMMODEL_RELATED;
  start_model("friese");
  EXPECT_TRUE(RelNear(CALCKEQLSOLID(298.15Q, 13), 252.0214Q, 1e-6Q));
  EXPECT_TRUE(RelNear(CALCKEQLGAS(298.15Q, 2), 1.1722e-3Q, 1e-4Q));
  // NH3(g) has no ions: its constant is not converted.
  EXPECT_TRUE(RelNear(CALCKEQLGAS(298.15Q, 4), 1.0Q / 1.066696e11Q, 1e-30Q));
  // NH4NO3 uses its record from 256.2 to 305.38 K inclusive and its own
  // constants outside; the three data sets describe one smooth K(T).
  const real K = CALCKEQLSOLID(298.15Q, 13);
  EXPECT_TRUE(Same(K, fort::exp(-(fort::log(12.226Q) - 2 * 4.016539422935344Q))));
  EXPECT_TRUE(RelNear(CALCKEQLSOLID(256.2Q, 13), CALCKEQLSOLID(256.19Q, 13), 2e-3Q));
  EXPECT_TRUE(RelNear(CALCKEQLSOLID(305.38Q, 13), CALCKEQLSOLID(305.39Q, 13), 2e-3Q));
  const real lowK = fort::exp(-(fort::log(1.93357Q) - 2 * 4.016539422935344Q));
  EXPECT_TRUE(RelNear(CALCKEQLSOLID(256.2Q - 1e-20Q, 13), lowK, 1e-20Q));
  EXPECT_FALSE(RelNear(CALCKEQLSOLID(256.2Q, 13), lowK, 1e-20Q));
  const real highK = fort::exp(-(fort::log(15.5719Q) - 2 * 4.016539422935344Q));
  EXPECT_TRUE(RelNear(CALCKEQLSOLID(305.38Q + 1e-20Q, 13), highK, 1e-20Q));
}

TEST(VapourPressure, WaterAndIce) {
  for (const char* model : {"trop", "friese"}) {
    start_model(model);
    SCOPED_TRACE(model);
    // 3.17 kPa at 298.15 K.
    EXPECT_TRUE(RelNear(PH2O_WATER(298.15Q), 0.0313Q, 5e-3Q));
    // Ice and water coexist at 273.15 K; below it ice has the lower pressure,
    // above it the higher one.
    EXPECT_TRUE(RelNear(PH2O_ICE(273.15Q), PH2O_WATER(273.15Q), 1e-9Q));
    for (real T : {263.15Q, 250.0Q, 200.0Q}) EXPECT_LT(PH2O_ICE(T), PH2O_WATER(T)) << fort::to_string(T);
    EXPECT_GT(PH2O_ICE(280.0Q), PH2O_WATER(280.0Q));
  }
  start_model("friese");
  EXPECT_TRUE(RelNear(PH2O_WATER(273.15Q), 6.0322e-3Q, 1e-4Q));
  EXPECT_TRUE(RelNear(PH2O_WATER(298.15Q), 0.031285Q, 1e-4Q));
  EXPECT_TRUE(RelNear(PH2O_WATER(218.8Q) * 101325, 3.775Q, 1e-3Q));
  start_model("trop");
  // At 298.15 K the table values themselves (up to the rounding of G0*T/Tr).
  EXPECT_TRUE(RelNear(PH2O_WATER(298.15Q), fort::exp(-(-228537.98Q + 237129.0Q) / (R * 298.15Q)), 1e-30Q));
  EXPECT_TRUE(RelNear(PH2O_WATER(298.15Q), 0.0312541Q, 1e-5Q));
  // Below 275.15 K both pressures take the vapour's low-temperature data.
  THERMODATA::G_SPECIES_R(5, 1) += 1000.0Q;
  const real p270 = PH2O_WATER(270.0Q), pice270 = PH2O_ICE(270.0Q);
  THERMODATA::G_SPECIES_R(5, 1) -= 1000.0Q;
  EXPECT_TRUE(Same(p270, PH2O_WATER(270.0Q)));
  EXPECT_TRUE(Same(pice270, PH2O_ICE(270.0Q)));
}

}  // namespace
