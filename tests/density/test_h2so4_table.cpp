// The built-in apparent-molar-volume tables of H2SO4 and of NH4(2-n)H(n)SO4
// solutions, and the routines that read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density/density_e.h"
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "density/spline_routines.h"

namespace {

using namespace SOLUTES_ROUTINES;
using eraz_test::capture_stop;
using Lines = std::vector<std::string>;

double d(real x) { return static_cast<double>(x); }

constexpr real kM = 98.0794Q;                  // H2SO4, g/mol
constexpr real kRefWtFrac = 0.170789157471Q;   // Vphi table below, direct density above
constexpr real kWaterPerKg = 1000 / 18.0152Q;  // mol

real h2so4(int64 i, int64 j) { return H2SO4_VPHI_TABLE[(i - 1) + kH2SO4SqrtMKeys * (j - 1)]; }
real mixture(int64 i, int64 j) { return HNH4SO4_VPHI_TABLE[(i - 1) + kHNH4SO4SqrtMKeys * (j - 1)]; }
real wtfrac_of_molality(real m, real M) { return m * M / (1000 + m * M); }

class H2SO4Table : public ::testing::Test {
 protected:
  void SetUp() override {
    DENSITY_RELATED::reset_state();
    SPLINE_ROUTINES::reset_state();
  }
  // Density and Vphi of the binary solution of solute `id` at weight fraction w.
  static void binary(int64 id, real T, real w, real M, real& rho, real& vphi) {
    DENSITY_E::DENS_E_SOLUTE(T, w / M, (1 - w) / DENSITY_RELATED::kMolarMassWater, id, rho, vphi);
  }
};

TEST_F(H2SO4Table, HoldsTheFixedValuesExactly) {
  // (molality key, temperature key, value): rows sqrt(m) = 0, 0.0123718,
  // 0.34641016 and 1.73205081 at 0, 24, 26, 38 and 54 deg C.
  struct Fixed {
    int64 i, j;
    real v;
  };
  const Fixed fixed[] = {
      {1, 1, 8.93024827495Q},   {1, 13, 14.1190850687Q},  {1, 14, 14.2983155528Q},  {1, 20, 14.7814103273Q},
      {1, 28, 14.2296433787Q},  {2, 1, 9.30301795458Q},   {2, 13, 14.7775106264Q},  {2, 14, 14.9981217238Q},
      {2, 20, 15.8090276784Q},  {2, 28, 15.9583766211Q},  {18, 1, 24.3219911452Q},  {18, 13, 32.2338255453Q},
      {18, 14, 32.7667721406Q}, {18, 20, 35.464642765Q},  {18, 28, 37.571231141Q},  {46, 1, 34.292444623Q},
      {46, 13, 38.3440471357Q}, {46, 14, 38.5710020273Q}, {46, 20, 39.6811047481Q}, {46, 28, 40.7684082212Q}};
  for (const Fixed& f : fixed) EXPECT_TRUE(h2so4(f.i, f.j) == f.v) << f.i << " " << f.j;
  // The corners of the mixture table.
  EXPECT_TRUE(mixture(1, 1) == 50.25004Q);
  EXPECT_TRUE(mixture(1, 27) == 14.21264Q);
  EXPECT_TRUE(mixture(61, 1) == 72.0846681118Q);
  EXPECT_TRUE(mixture(61, 27) == 40.8992550411Q);
}

TEST_F(H2SO4Table, RisesWithMolalityAndTemperatureExceptNearInfiniteDilution) {
  for (int64 j = 1; j <= kH2SO4TcKeys; ++j)
    for (int64 i = 1; i < kH2SO4SqrtMKeys; ++i) ASSERT_GT(h2so4(i + 1, j), h2so4(i, j)) << i << " " << j;
  for (int64 i = 3; i <= kH2SO4SqrtMKeys; ++i)
    for (int64 j = 1; j < kH2SO4TcKeys; ++j) ASSERT_GT(h2so4(i, j + 1), h2so4(i, j)) << i << " " << j;
  // The first two rows pass through a largest value: at 38 and at 48 deg C.
  const int64 peak[2] = {20, 25};
  for (int64 i = 1; i <= 2; ++i)
    for (int64 j = 1; j <= kH2SO4TcKeys; ++j) {
      const int64 higher = j < peak[i - 1] ? j + 1 : j - 1;  // the neighbour towards the peak
      EXPECT_TRUE(j == peak[i - 1] || h2so4(i, j) < h2so4(i, higher)) << i << " " << j;
    }
  // The mixture: falls with the acid content, rises with molality.
  for (int64 i = 1; i <= kHNH4SO4SqrtMKeys; ++i)
    for (int64 j = 1; j <= kHNH4SO4WtpcKeys; ++j) {
      ASSERT_TRUE(j == 1 || mixture(i, j) < mixture(i, j - 1)) << i << " " << j;
      ASSERT_TRUE(i == 1 || mixture(i, j) > mixture(i - 1, j)) << i << " " << j;
    }
}

TEST_F(H2SO4Table, LooksUpAlongOneAxisBothOrNeither) {
  // (T, W, Vphi, tolerance): both keys exact; molality exact at 25 deg C;
  // neither exact; temperature exact.
  const real cases[][4] = {{273.15Q, 0, 8.93024827495Q, 0},
                           {298.15Q, 0, 14.21264Q, 1e-7Q},
                           {298.15Q, 0.05Q, 35.416Q, 5e-4Q},
                           {273.15Q, 0.05Q, 28.996Q, 5e-4Q}};
  for (const auto& c : cases) {
    const auto s = capture_stop([&] { EXPECT_NEAR(d(CALCVPHI_H2SO4(c[0], c[1], kM)), d(c[2]), d(c[3])) << d(c[1]); });
    EXPECT_TRUE(s.records.empty());
  }
  EXPECT_TRUE(CALCVPHI_H2SO4(273.15Q, 0, kM) == 8.93024827495Q);
  // Infinite dilution is a smooth function of T: six keys about 25 deg C
  // leave an error estimate of about 2.2e-8.
  real v = 0, e = 0;
  VPHIFROMTABLE(H2SO4_VPHI_TABLE, H2SO4_SQRTM_KEYS, kH2SO4SqrtMKeys, H2SO4_TC_KEYS, kH2SO4TcKeys, 0, 25, v, e);
  EXPECT_NEAR(d(e), 2.2e-8, 0.1e-8);
}

TEST_F(H2SO4Table, ServesTheWholeTemperatureRangeOfH2SO4) {
  // 54 deg C is the last key, reached by interpolation over 44 to 54 deg C;
  // above it, up to the store's 328.15 K, the 54 deg C column serves.
  const real w = 0.08Q;
  const real at54 = CALCVPHI_H2SO4(327.15Q, w, kM);
  const real m = (1000 * (w / kM)) / (1 - w);
  real column = 0, e = 0;
  std::vector<real> last(H2SO4_VPHI_TABLE + kH2SO4SqrtMKeys * 27, H2SO4_VPHI_TABLE + kH2SO4SqrtMKeys * 28);
  const int64 start = GETSTART(LOCATE(H2SO4_SQRTM_KEYS, kH2SO4SqrtMKeys, fort::sqrt(m)), kH2SO4SqrtMKeys) - 1;
  POLINT(H2SO4_SQRTM_KEYS + start, last.data() + start, 6, fort::sqrt(m), column, e);
  EXPECT_NEAR(d(at54), d(column), 1e-12);
  EXPECT_TRUE(CALCVPHI_H2SO4(327.9Q, w, kM) == at54);
  EXPECT_TRUE(CALCVPHI_H2SO4(328.15Q, w, kM) == at54);
  real rho = 0, vphi = 0;
  const auto s = capture_stop([&] { binary(DENSITY_RELATED::kH2SO4, 328.15Q, w, kM, rho, vphi); });
  EXPECT_EQ(s.status, -1);
  EXPECT_TRUE(vphi == at54);
  // Beyond the store's range, or above 3 mol/kg, the table has no value.
  EXPECT_EQ(capture_stop([&] { CALCVPHI_H2SO4(328.2Q, w, kM); }).records,
            (Lines{"", " Error - the value of x ( 0.550500000E+02) cannot be located in",
                   " the range  0.000000E+00 to  0.540000000E+02. Stop in routine locate."}));
  EXPECT_NE(capture_stop([&] { CALCVPHI_H2SO4(298.15Q, wtfrac_of_molality(3.01Q, kM), kM); }).status, -1);
}

TEST_F(H2SO4Table, InterpolatesWithoutWarningWhereverTheDensityModelReadsIt) {
  // Every temperature from 273.15 K by half kelvins (all keys among them),
  // weight fractions to the top of the blend band (densest near 0), and the
  // points of the extrapolation below 273.15 K.
  const auto s = capture_stop([&] {
    for (int a = 0; a <= 110; ++a)
      for (int b = 0; b <= 60; ++b) CALCVPHI_H2SO4(273.15Q + a / real(2), 0.172789157471Q * (b * b) / 3600, kM);
    for (int q = -2; q <= 2; ++q)
      for (int b = 0; b <= 60; ++b)
        CALCVPHI_H2SO4(298.15Q + q * (0.002Q * 298.15Q), kRefWtFrac * (b * b) / 3600, kM);
  });
  EXPECT_EQ(s.status, -1);
  EXPECT_TRUE(s.records.empty()) << s.records.size() << " records, the first: " << s.records[1];
  // The mixture table likewise, over its whole range.
  const auto t = capture_stop([&] {
    real v = 0, rho = 0;
    for (int a = 0; a <= 60; ++a)
      for (int p = 0; p <= 50; ++p) VPHIDENS_HNH4SO4(6.12Q * (a * a) / 3600, 2 * p, v, rho);
  });
  EXPECT_TRUE(t.records.empty());
}

TEST_F(H2SO4Table, MeetsTheDirectDensityAcrossTheBlendBand) {
  // At both edges of the band the table and the direct correlation give
  // nearly the same Vphi, so the blend has no step.
  for (int a = 0; a <= 54; ++a)
    for (real w : {kRefWtFrac - 0.002Q, kRefWtFrac + 0.002Q}) {
      const real T = 273.15Q + a;
      real vphi = 0, rho = 0;
      DENSITY_E::CALCDIRECTRHO(DENSITY_RELATED::kH2SO4, T, w, kM, vphi, rho);
      EXPECT_NEAR(d(CALCVPHI_H2SO4(T, w, kM)), d(vphi), 0.05) << d(T) << " " << d(w);
    }
  // Where both are defined (6 to 17 percent) the densities they give agree.
  for (real T : {273.15Q, 285.15Q, 298.15Q})
    for (int k = 0; k <= 7; ++k) {
      const real w = 0.10Q + 0.01Q * k;
      real vphi = 0, rho = 0;
      DENSITY_E::CALCDIRECTRHO(DENSITY_RELATED::kH2SO4, T, w, kM, vphi, rho);
      EXPECT_NEAR(d(DENSITY_RELATED::FNCDENSFROMVPHI(T, w, kM, CALCVPHI_H2SO4(T, w, kM))), d(rho), 5e-4)
          << d(T) << " " << d(w);
    }
}

TEST_F(H2SO4Table, BelowFreezingTheDiluteSideMeetsTheDirectDensity) {
  // Below 273.15 K the direct density holds from REFWTFRAC up, the extrapolated
  // table below it: the two meet at REFWTFRAC.
  for (real T : {150.0Q, 200.0Q, 240.0Q, 265.0Q, 273.0Q}) {
    real below = 0, at = 0, vphi = 0;
    binary(DENSITY_RELATED::kH2SO4, T, kRefWtFrac - 1e-9Q, kM, below, vphi);
    binary(DENSITY_RELATED::kH2SO4, T, kRefWtFrac, kM, at, vphi);
    EXPECT_NEAR(d(below), d(at), 1e-4) << d(T);
  }
}

TEST_F(H2SO4Table, MixtureTableJoinsTheBinarySolutions) {
  // Whole-table corners, then the three solutes the table is built on: at 0
  // and 100 percent acid and at the acid content of NH4HSO4 the table agrees
  // with the binary solutions of (NH4)2SO4, H2SO4 and NH4HSO4.
  real v = 0, rho = 0;
  VPHIDENS_HNH4SO4(0, 0, v, rho);
  EXPECT_TRUE(v == 50.25004Q);
  EXPECT_NEAR(d(rho), d(DENSITY_RELATED::DENSWATER(298.15Q)), 1e-15);
  VPHIDENS_HNH4SO4(0, 100 * (1 - 1e-34Q), v, rho);  // 100 within the tolerance: the last key
  EXPECT_TRUE(v == 14.21264Q);
  const real nh4hso4 = 100 * 98.0794Q / (98.0794Q + 132.1402Q);
  struct Binary {
    int64 id;
    real percent, M;
  };
  const Binary binaries[] = {{DENSITY_RELATED::kNH42SO4, 0, 132.1402Q},
                             {DENSITY_RELATED::kH2SO4, 100, kM},
                             {DENSITY_RELATED::kNH4HSO4, nh4hso4, 115.1098Q}};
  for (const Binary& b : binaries)
    for (real m : {0.3Q, 1.0Q, 2.0Q}) {
      real bv = 0, brho = 0;
      binary(b.id, 298.15Q, wtfrac_of_molality(m, b.M), b.M, brho, bv);
      VPHIDENS_HNH4SO4(m, b.percent, v, rho);
      EXPECT_NEAR(d(v), d(bv), 0.05) << b.id << " " << d(m);
      EXPECT_NEAR(d(rho), d(brho), 3e-4) << b.id << " " << d(m);
    }
}

TEST_F(H2SO4Table, MixtureRefusesCompositionsOutsideItsRange) {
  real v = 0, rho = 0;
  EXPECT_EQ(capture_stop([&] { VPHIDENS_HNH4SO4(6.12Q, 50, v, rho); }).status, -1);
  EXPECT_EQ(capture_stop([&] { VPHIDENS_HNH4SO4(6.13Q, 50, v, rho); }).records,
            (Lines{"", " Error - the input molality ( 0.6130E+01) must be between 0.0",
                   " and 6.0. Stop in routine VphiDens_HNH4SO4."}));
  const Lines percent = {"", " Error - the weight percent of H2SO4 (       -0.1000000000000000E+01) in the",
                         " solute NH4(2-n)H(n)SO4 must be between 0.0 and 100.", " Stop in routine VphiDens_HNH4SO4."};
  EXPECT_EQ(capture_stop([&] { VPHIDENS_HNH4SO4(1, -1, v, rho); }).records, percent);
  EXPECT_NE(capture_stop([&] { VPHIDENS_HNH4SO4(1, 100.001Q, v, rho); }).status, -1);
  EXPECT_NE(capture_stop([&] { VPHIDENS_HNH4SO4(-1e-9Q, 0, v, rho); }).status, -1);
}

}  // namespace
