// The correction of the organic gases' thermodynamic data for the compounds'
// infinite-dilution activity coefficients.
#include <gtest/gtest.h>

#include <vector>

#include "organic_test_support.h"
#include "organics/organic_routines.h"
#include "thermo/thermodata.h"

namespace {

using namespace organic_test;

// The stand-in activity model: ln f = A + B T + C T^2 for every wanted solute.
constexpr real A = 0.7Q, B = -0.004Q, C = 3.0e-5Q;
struct Call {
  real T;
  int64 phase, wanted;
};
std::vector<Call> calls;

void quadratic_model(real T, real, const fort::FRef<real, 1>& MOLES, real& FSOLVENT, const fort::FRef<real, 1>& F,
                     const fort::FRef<int64, 1>& WANTED, int64 IPHASE, bool ADJUST) {
  EXPECT_FALSE(ADJUST);
  FSOLVENT = 1;
  int64 wanted = 0;
  for (int64 k = 1; k <= F.size(); ++k) {
    EXPECT_TRUE(MOLES(k) == 0);
    F(k) = WANTED(k) == 1 ? expq(A + B * T + C * T * T) : 1;
    if (WANTED(k) == 1) wanted = k;
  }
  calls.push_back({T, IPHASE, wanted});
}

class OrganicGases : public OrganicTest {
 protected:
  void SetUp() override {
    OrganicTest::SetUp();
    THERMODATA::reset_state();
    calls.clear();
    ORGANIC_ROUTINES::InfDilActivityCoeffs = &quadratic_model;
    for (int64 g = 1; g <= 4; ++g) {
      THERMODATA::G_SPECIES_R(5, g + 6) = -1000 * g;
      THERMODATA::H_SPECIES_R(5, g + 6) = -2000 * g;
      THERMODATA::CP_SPECIES_R(5, g + 6, 1) = 10 * g;
    }
  }
  void TearDown() override {
    ORGANIC_ROUTINES::InfDilActivityCoeffs = &OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS;
    THERMODATA::reset_state();
    OrganicTest::TearDown();
  }
};

TEST_F(OrganicGases, CorrectionsUseGivenValuesOrFivePointDifferencesOfTheModel) {
  // Compounds: 1 Henry's law (values 0), 2 no gas, 3 all computed (second
  // liquid phase only), 4 lnf_Tr = 1 given with computed derivatives, 5 all given.
  fort::FArray<real, 1> TR{"TR", 5}, DT{"DT", 5}, DT2{"DT2", 5};
  fort::FArray<int64, 1> GAS{"GAS", 5}, CASE{"CASE", 5};
  const real nc = ORGANIC_ROUTINES::kLnfNotGiven;
  const real tr[5] = {0, nc, nc, 1, 0.5Q}, dt[5] = {0, nc, nc, nc, 0.01Q}, dt2[5] = {0, nc, -40000, nc, -0.001Q};
  const int64 gas[5] = {7, 0, 8, 9, 10}, icase[5] = {1, 1, 2, 3, 4};
  for (int64 i = 1; i <= 5; ++i) {
    TR(i) = tr[i - 1];
    DT(i) = dt[i - 1];
    DT2(i) = dt2[i - 1];
    GAS(i) = gas[i - 1];
    CASE(i) = icase[i - 1];
  }
  ORGANIC_ROUTINES::ADJUSTGASTHERMOPROP(TR, DT, DT2, GAS, CASE);

  ASSERT_EQ(calls.size(), 10U);  // five for compound 3, five for compound 4
  const real temps[5] = {304.113Q, 301.1315Q, 295.1685Q, 292.187Q, 298.15Q};
  for (std::size_t j = 0; j < 10; ++j) {
    EXPECT_TRUE(fabsq(calls[j].T - temps[j % 5]) < 1e-30Q) << j;
    EXPECT_EQ(calls[j].wanted, j < 5 ? 3 : 4);
    EXPECT_EQ(calls[j].phase, j < 5 ? 2 : 1);
  }
  const real Tr = 298.15Q, lnf = A + B * Tr + C * Tr * Tr, dlnf = B + 2 * C * Tr, d2lnf = 2 * C;
  const real RTr = 2478.93836Q, RTr2 = 739095.472034Q;
  const auto near = [](real x, real y, real tol) { return fabsq(x - y) <= tol; };
  // Henry's law: nothing changes.
  EXPECT_TRUE(THERMODATA::G_SPECIES_R(5, 7) == -1000 && THERMODATA::H_SPECIES_R(5, 7) == -2000 &&
              THERMODATA::CP_SPECIES_R(5, 7, 1) == 10);
  // All computed: the differences are exact for a quadratic ln f.
  EXPECT_TRUE(near(THERMODATA::G_SPECIES_R(5, 8), -2000 - RTr * lnf, 1e-25Q));
  EXPECT_TRUE(near(THERMODATA::H_SPECIES_R(5, 8), -4000 + RTr2 * dlnf, 1e-22Q));
  EXPECT_TRUE(near(THERMODATA::CP_SPECIES_R(5, 8, 1), 20 + RTr * (2 * dlnf + Tr * d2lnf), 1e-22Q));
  // lnf_Tr = 1 lowers G by R Tr exactly; the derivatives are computed.
  EXPECT_TRUE(THERMODATA::G_SPECIES_R(5, 9) == -3000 - 2478.93836Q);
  EXPECT_TRUE(near(THERMODATA::H_SPECIES_R(5, 9), -6000 + RTr2 * dlnf, 1e-22Q));
  // All given.
  EXPECT_TRUE(THERMODATA::G_SPECIES_R(5, 10) == -4000 - RTr * 0.5Q);
  EXPECT_TRUE(THERMODATA::H_SPECIES_R(5, 10) == -8000 + RTr2 * 0.01Q);
  EXPECT_TRUE(THERMODATA::CP_SPECIES_R(5, 10, 1) == 40 + RTr * (2 * 0.01Q + Tr * -0.001Q));
  EXPECT_TRUE(THERMODATA::CP_SPECIES_R(5, 10, 2) == 0);
}

}  // namespace
