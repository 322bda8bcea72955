// Direct density correlations of concentrated solutions and the choice among
// the models of a binary electrolyte solution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density/density_e.h"
#include "density/density_related.h"
#include "density/spline_routines.h"

namespace {

using namespace DENSITY_E;
using eraz_test::capture_stop;

double d(real x) { return static_cast<double>(x); }

class DirectDensity : public ::testing::Test {
 protected:
  void SetUp() override {
    DENSITY_RELATED::reset_state();
    SPLINE_ROUTINES::reset_state();
  }
};

real molar_mass(int64 id) {
  real m = 0;
  GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, &m);
  return m;
}

real direct(int64 id, real T, real W) {
  real v = 0, r = 0;
  CALCDIRECTRHO(id, T, W, molar_mass(id), v, r);
  return r;
}

TEST_F(DirectDensity, CorrelationsAtTheirCheckPoints) {
  struct Case {
    int64 id;
    real T, W, rho;
  };
  const Case cases[] = {
      // anchored power series: at the reference composition and inside the range
      {10, 298.15Q, 0.24Q, 1.066Q}, {7, 298.15Q, 0.4Q, 1.173Q},   {8, 298.15Q, 0.35Q, 1.267Q},
      {6, 298.15Q, 0.3Q, 1.176Q},   {4, 298.15Q, 0.4Q, 1.226Q},   {10, 298.15Q, 0.5Q, 1.135Q},
      {7, 150, 0.5Q, 1.305Q},       {8, 298.15Q, 0.5Q, 1.414Q},   {6, 250, 0.5Q, 1.359Q},
      {4, 150, 0.5Q, 1.326Q},
      // 25 C volume form
      {9, 298.15Q, 0.3Q, 1.146Q},   {9, 250, 0.3Q, 1.175Q},       {11, 298.15Q, 0.3Q, 1.229Q},
      {11, 250, 0.3Q, 1.253Q},      {5, 298.15Q, 0.3Q, 1.299Q},   {5, 250, 0.3Q, 1.322Q},
      // splines in weight percent
      {3, 250, 1, 1.876Q},          {3, 250, 0.5Q, 1.430Q},       {3, 298.15Q, 0.170789157471Q, 1.115Q},
  };
  for (const Case& c : cases) EXPECT_NEAR(d(direct(c.id, c.T, c.W)), d(c.rho), 6e-4) << c.id << " " << d(c.T);
  EXPECT_TRUE(direct(3, 298.15Q, 1) == 1.826310873Q);
}

TEST_F(DirectDensity, AnchoredSeriesMeetTheirPureAndReferenceValues) {
  // Pure electrolyte: only the values for x = 0 remain.
  const real pure[][3] = {{10, 1.45246Q, -0.0006Q},     {7, 1.7227Q, -0.000654541Q}, {8, 2.283697Q, -0.00061805Q},
                          {6, 2.050273Q, -0.00183518Q}, {4, 1.77Q, -0.000760427Q}};
  for (const auto& c : pure)
    for (real T : {150.0Q, 298.15Q})
      EXPECT_TRUE(direct(static_cast<int64>(c[0]), T, 1) == c[1] + c[2] * T) << d(c[0]) << " " << d(T);
  // Reference composition: the reference density of the low-temperature model.
  real v = 0, r = 0;
  for (int64 id : {10, 7, 8, 6, 4})
    for (real T : {150.0Q, 250.0Q, 320.0Q}) {
      real ref = 0;
      GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ref);
      CALCRHOREFERENCE(id, T, ref, molar_mass(id), v, r);
      EXPECT_NEAR(d(direct(id, T, ref)), d(r), 1e-15) << id << " " << d(T);
    }
}

TEST_F(DirectDensity, H2SO4SplinesEndBelowSixWeightPercent) {
  const auto s = capture_stop([] { direct(3, 298.15Q, 0.05Q); });
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error (DBSPEV) - X is not in T(K).LE. X .LE.T(N+1). Stop."}));
}

// ------------------------------------------------------------------ model choice

// Amounts that give weight fraction W of electrolyte id.
void dens_at(int64 id, real T, real W, real& rho, real& vphi) {
  DENS_E_SOLUTE(T, W / molar_mass(id), (1 - W) / DENSITY_RELATED::kMolarMassWater, id, rho, vphi);
}

TEST_F(DirectDensity, HClTakesTheVphiEquationTheBlendOrTheDirectDensityByComposition) {
  const real M = molar_mass(9);
  real rho = 0, vphi = 0, v1 = 0, v2 = 0, dum = 0;
  struct Case {
    real W, weight;  // weight of the direct density; -1 for no blend
  };
  for (const Case& c : {Case{0.230Q, 0}, Case{0.232Q, 0.25Q}, Case{0.236Q, 1}}) {
    dens_at(9, 298.15Q, c.W, rho, vphi);
    const real W = (c.W / M) * M / ((c.W / M) * M + ((1 - c.W) / 18.0152Q) * 18.0152Q);
    CALCVPHI(9, 298.15Q, W, M, v1, dum);
    CALCDIRECTRHO(9, 298.15Q, W, M, v2, dum);
    EXPECT_NEAR(d(vphi), d(v1 + c.weight * (v2 - v1)), 1e-12) << d(c.W);
    EXPECT_NEAR(d(rho), d(DENSITY_RELATED::FNCDENSFROMVPHI(298.15Q, W, M, vphi)), 1e-25) << d(c.W);
  }
}

TEST_F(DirectDensity, BlendJoinsBothModelsAtTheBandEdges) {
  for (int64 id = 3; id <= 11; ++id) {
    if (id == 3) continue;  // its Vphi equation is a table not held by this build
    real ref = 0, delta = 0;
    GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ref, &delta);
    const real M = molar_mass(id);
    real v = 0, r = 0, vm = 0, vd = 0, dum = 0;
    CALCINTERP(id, 298.15Q, ref - delta, ref, delta, M, v, r);
    CALCVPHI(id, 298.15Q, ref - delta, M, vm, dum);
    EXPECT_NEAR(d(v), d(vm), 1e-25) << id;
    CALCINTERP(id, 298.15Q, ref + delta, ref, delta, M, v, r);
    CALCDIRECTRHO(id, 298.15Q, ref + delta, M, vd, dum);
    EXPECT_NEAR(d(v), d(vd), 1e-25) << id;
    // Amounts whose weight fraction falls on an edge find a model instead of ending the run.
    real rho = 0, vphi = 0;
    for (real W : {ref - delta, ref + delta})
      EXPECT_EQ(capture_stop([&] { dens_at(id, 298.15Q, W, rho, vphi); }).status, -1) << id;
  }
}

TEST_F(DirectDensity, BelowFreezingTheReferenceSplitsExtrapolationFromDirectDensity) {
  real rho = 0, vphi = 0, v = 0, r = 0;
  dens_at(9, 250, 0.233Q, rho, vphi);
  CALCDIRECTRHO(9, 250, 0.233Q, 36.4609Q, v, r);
  EXPECT_NEAR(d(rho), d(r), 1e-15);
  dens_at(9, 250, 0.23Q, rho, vphi);
  CALCVPHILOWT(9, 250, 0.23Q, 0.233Q, 36.4609Q, v, r);
  EXPECT_NEAR(d(rho), d(r), 1e-15);
  // The two meet near the reference composition (the reference density is the
  // direct correlation there for the anchored series).
  for (int64 id : {4, 6, 7, 8, 10}) {
    real ref = 0;
    GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ref);
    real below = 0, above = 0;
    dens_at(id, 250, ref * (1 - 1e-12Q), below, vphi);
    dens_at(id, 250, ref, above, vphi);
    EXPECT_NEAR(d(below), d(above), 1e-9) << id;
  }
}

}  // namespace
