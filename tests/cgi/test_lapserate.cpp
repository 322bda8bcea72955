// The air parcel of the altitude series: heat capacities of moist air and the
// state of the parcel moved along the dry adiabat.
#include <gtest/gtest.h>

#include "common/modeldefinition.h"
#include "input/input_run_support.h"
#include "platform/fformat.h"
#include "thermo/chemmodel_routines.h"
#include "cgi/www_routines.h"

namespace {

using WWW_ROUTINES::HEATCAPACITYAIR;
using WWW_ROUTINES::LAPSERATE;

class Parcel : public ::testing::Test {
 protected:
  void SetUp() override { input_test::start_run("trop"); }
  void TearDown() override { MODELDEFINITION::reset_state(); }
};

// Three significant digits, as the figures below are quoted.
std::string sig3(real x) { return fort::format("(ES9.2)", x); }

TEST_F(Parcel, DryAirHasTheHeatCapacitiesOfItsMolarValues) {
  real cp = 0, cv = 0;
  HEATCAPACITYAIR(298.15Q, 1, 0, cp, cv);
  EXPECT_EQ(fort::format("(F8.2)", cp), " 1007.00");  // 29.17279 J/(mol K) / 28.97 g/mol
  EXPECT_EQ(fort::format("(F8.2)", cv), "  720.00");  // less R / M = 287.0
  EXPECT_EQ(fort::format("(F6.4)", (cp - cv) / cp), "0.2850");
  // Wallace and Hobbs, Atmospheric Science: An Introductory Survey, 2nd ed.
  // (Academic Press, 2006), section 3.4: dry air cp = 1004 J/(K kg) and
  // R/cp = 0.286. The molar data here give values within 0.5 %.
  EXPECT_NEAR(static_cast<double>(cp), 1004.0, 5.0);
  EXPECT_NEAR(static_cast<double>((cp - cv) / cp), 0.286, 0.0015);
}

TEST_F(Parcel, HalvingThePressureOfDryAirFollowsPoissonsEquation) {
  real T = 0, V = 0, RH = -1;
  LAPSERATE(298.15Q, 1, 0, 1, 0.5Q, T, V, RH);
  EXPECT_EQ(fort::format("(F6.1)", T), " 244.7");
  EXPECT_EQ(fort::format("(F6.3)", V), " 1.641");
  EXPECT_EQ(RH, 0);
  // Wallace and Hobbs (above), Poisson's equation with R/cp = 0.286: 244.6 K.
  EXPECT_NEAR(static_cast<double>(T), static_cast<double>(298.15Q * powq(0.5Q, 0.286Q)), 0.2);
}

TEST_F(Parcel, KeepsPVToTheGammaAndTheVapourMoleFraction) {
  const real T1 = 288.15Q, V1 = 2, RH1 = 0.6Q, P1 = 0.95Q;
  real cp = 0, cv = 0;
  HEATCAPACITYAIR(T1, P1, RH1, cp, cv);
  const real gamma = cp / cv;
  for (const real P : {0.5Q, 0.8Q, 0.987Q}) {
    real T = 0, V = 0, RH = 0;
    LAPSERATE(T1, V1, RH1, P1, P, T, V, RH);
    EXPECT_LT(fabsq(P * powq(V, gamma) / (P1 * powq(V1, gamma)) - 1), 1e-30Q) << sig3(P);
    EXPECT_LT(fabsq(RH * CHEMMODEL_ROUTINES::PH2O_WATER(T) / P - RH1 * CHEMMODEL_ROUTINES::PH2O_WATER(T1) / P1),
              1e-32Q)
        << sig3(P);
    // Lifting cools the parcel and raises its humidity; lowering does the reverse.
    EXPECT_EQ(T < T1, P < P1) << sig3(P);
    EXPECT_EQ(RH > RH1, P < P1) << sig3(P);
  }
}

TEST_F(Parcel, StaysPutAtItsOwnPressure) {
  real T = 0, V = 0, RH = 0;
  LAPSERATE(250, 3, 0.7Q, 0.6Q, 0.6Q, T, V, RH);
  EXPECT_EQ(T, 250);
  EXPECT_EQ(V, 3);
  EXPECT_LT(fabsq(RH - 0.7Q), 1e-33Q);
}

TEST_F(Parcel, WaterVapourLowersTheExponentSoTheSameLiftCoolsLess) {
  real cpDry = 0, cvDry = 0, cpMoist = 0, cvMoist = 0;
  HEATCAPACITYAIR(298.15Q, 1, 0, cpDry, cvDry);
  HEATCAPACITYAIR(298.15Q, 1, 0.9Q, cpMoist, cvMoist);
  EXPECT_LT((cpMoist - cvMoist) / cpMoist, (cpDry - cvDry) / cpDry);
  real Tdry = 0, Tmoist = 0, V = 0, RH = 0;
  LAPSERATE(298.15Q, 1, 0, 1, 0.7Q, Tdry, V, RH);
  LAPSERATE(298.15Q, 1, 0.9Q, 1, 0.7Q, Tmoist, V, RH);
  EXPECT_GT(Tmoist, Tdry);
}

}  // namespace
