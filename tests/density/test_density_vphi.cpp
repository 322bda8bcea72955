// Apparent molar volumes of the other electrolytes, NH3 and the Pitzer models,
// and solution densities against handbook values.
#include <gtest/gtest.h>

#include "density/density_e.h"
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "density/spline_routines.h"

namespace {

using namespace SOLUTES_ROUTINES;
double d(real x) { return static_cast<double>(x); }

class Vphi : public ::testing::Test {
 protected:
  void SetUp() override {
    DENSITY_RELATED::reset_state();
    SPLINE_ROUTINES::reset_state();
  }
};

TEST_F(Vphi, WeightFractionOnlyEquationsAtTheirCheckPoints) {
  struct Case {
    real (*f)(real, real);
    real W, M, vphi, tol;
    const char* what;
  };
  const Case cases[] = {
      {CALCVPHI_NAOH, 0, 39.9972Q, -5.18241859Q, 0, "NaOH 0"},
      {CALCVPHI_NAOH, 0.1Q, 39.9972Q, 0.419Q, 6e-4Q, "NaOH 0.1"},
      {CALCVPHI_NAOH, 0.3Q, 39.9972Q, 7.079Q, 6e-4Q, "NaOH 0.3"},
      {CALCVPHI_NAHSO4, 0, 120.0614Q, 13, 0, "NaHSO4 0"},
      {CALCVPHI_NAHSO4, 0.1Q, 120.0614Q, 33.372Q, 6e-4Q, "NaHSO4 0.1"},
      {CALCVPHI_NAHSO4, 0.01Q, 120.0614Q, 25.840Q, 6e-4Q, "NaHSO4 0.01"},
      {CALCVPHI_NH3, 0, 17.0305Q, 24.43Q, 0, "NH3 0"},
      {CALCVPHI_NH3, 0.1Q, 17.0305Q, 24.728Q, 6e-4Q, "NH3 0.1"},
      {CALCVPHI_NH3, 0.5Q, 17.0305Q, 24.346Q, 6e-4Q, "NH3 0.5"},
      {CALCVPHI_NH4HSO4, 0, 115.1098Q, 32.22996636Q, 0, "NH4HSO4 0"},
      {CALCVPHI_NH4HSO4, 1, 115.1098Q, 66.15037377Q, 0, "NH4HSO4 1"},
  };
  for (const Case& c : cases) EXPECT_NEAR(d(c.f(c.W, c.M)), d(c.vphi), d(c.tol)) << c.what;
  // The constants, through the dispatcher, at both ends of the composition.
  const real constants[][2] = {{12, 24.71Q}, {13, 42.61Q}, {14, 23.51Q}, {15, -3.98Q}, {16, 13.92Q}};
  for (const auto& c : constants)
    for (real W : {0.0Q, 0.4Q, 1.0Q}) {
      real v = 0, r = 0;
      DENSITY_E::CALCVPHI(static_cast<int64>(c[0]), 300, W, 50, v, r);
      EXPECT_TRUE(v == c[1]) << d(c[0]);
      EXPECT_NEAR(d(r), d(DENSITY_RELATED::FNCDENSFROMVPHI(300, W, 50, v)), 0);
    }
}

TEST_F(Vphi, PitzerModelsAtInfiniteDilutionAndOneMolal) {
  // Na2SO4: the infinite-dilution volume exactly at W = 0.
  const real T = 298.15Q;
  const real vphi0 = ((28746.853041Q + 6.802415Q * T) - 4886.246974Q * logq(T)) - 871596.9Q / T;
  EXPECT_TRUE(CALCVPHI_NA2SO4(T, 0, 142.0434Q, 1, 2, 2, 1, 3) == vphi0);
  EXPECT_NEAR(d(vphi0), 11.778, 1e-3);
  const real w1 = 142.0434Q / (1000 + 142.0434Q);  // 1 mol/kg
  EXPECT_NEAR(d(CALCVPHI_NA2SO4(T, w1, 142.0434Q, 1, 2, 2, 1, 3)), 23.537, 1e-3);
  // NaCl: the parameters, the reference volume, and the cancellation at 6 mol/kg.
  real b0, b1, c0, c1, vm;
  NACLPITZPARAS(T, 1, b0, b1, c0, c1, vm);
  EXPECT_NEAR(d(b0), 1.1798712e-4, 1e-11);
  EXPECT_NEAR(d(b1), 7.1323127e-5, 1e-11);
  EXPECT_NEAR(d(c0), -5.8710578e-6, 1e-12);
  EXPECT_TRUE(c1 == 0);
  EXPECT_NEAR(d(vm), 188.506, 1e-3);
  NACLPITZPARAS(273.15Q, 1, b0, b1, c0, c1, vm);
  EXPECT_NEAR(d(vm), 186.499, 1e-3);
  NACLPITZPARAS(323.15Q, 1, b0, b1, c0, c1, vm);
  EXPECT_NEAR(d(vm), 190.732, 1e-3);
  NACLPITZPARAS(T, 1, b0, b1, c0, c1, vm);
  const real w6 = 6 * 58.4429Q / (1000 + 6 * 58.4429Q);
  EXPECT_NEAR(d(CALCVPHI_NACL(T, w6, 58.4429Q, 1, 1, 1, 1, 2)), d(vm - 1000 / DENSITY_RELATED::DENSWATER(T) / 6),
              1e-25);
  EXPECT_NEAR(d(CALCVPHI_NACL(T, 58.4429Q / 1058.4429Q, 58.4429Q, 1, 1, 1, 1, 2)), 18.487, 1e-3);
  EXPECT_NEAR(d(CALCVPHI_NACL(T, 0, 58.4429Q, 1, 1, 1, 1, 2)), 16.623, 1e-3);
}

// Densities of aqueous NaCl and H2SO4 at 20 °C by weight percent: CRC Handbook
// of Chemistry and Physics, "Concentrative properties of aqueous solutions:
// density, refractive index, freezing point depression, and viscosity".
// The tolerance, 5e-4 g/cm3, is the accuracy the correlations claim.
TEST_F(Vphi, SolutionDensitiesMatchTheHandbook) {
  struct Case {
    int64 id;
    real W, rho;
  };
  const Case cases[] = {{11, 0.04Q, 1.0268Q}, {11, 0.10Q, 1.0707Q}, {11, 0.20Q, 1.1478Q}, {11, 0.26Q, 1.1972Q},
                        {3, 0.20Q, 1.1394Q},  {3, 0.30Q, 1.2185Q},  {3, 0.50Q, 1.3951Q}};
  for (const Case& c : cases) {
    real M = 0, rho = 0, vphi = 0;
    DENSITY_E::GET_E_PROPERTY(c.id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &M);
    DENSITY_E::DENS_E_SOLUTE(293.15Q, c.W / M, (1 - c.W) / 18.0152Q, c.id, rho, vphi);
    EXPECT_NEAR(d(rho), d(c.rho), 5e-4) << c.id << " " << d(c.W);
  }
}

}  // namespace
