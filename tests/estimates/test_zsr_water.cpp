// The ZSR water content (molality table, grid search, interpolation) and the
// split of a water total between vapour and liquid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estimates/estimates_support.h"
#include "platform/fformat.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/reference2.h"

namespace {

using namespace estimates_test;
using ESTIMATE_ROUTINES::LOCATE;
using ESTIMATE_ROUTINES::TVALUES;
using ESTIMATE_ROUTINES::WATER_FROM_ZSR;
using REFERENCE2::MOLALITIES_ZSR_R;
using REFERENCE2::RH_ZSR_R;

bool close(real a, real b, real tol = 1.0E-30Q) { return fort::abs(a - b) <= tol * fort::abs(b); }

class ZsrWater : public EstimatesTest {
 protected:
  fort::FArray<int64, 1> list{"LIST_COMPONENTS", fort::Dim(0, 32)};
  fort::FArray<real, 1> amounts{"MOLES_COMPONENTS", 32};
  void components(std::vector<std::pair<int64, real>> items) {
    list.fill(0);
    amounts.fill(0);
    list(0) = static_cast<int64>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      list(static_cast<int64>(i) + 1) = items[i].first;
      amounts(static_cast<int64>(i) + 1) = items[i].second;
    }
  }
};

// The given points of the table (molality text, as given).
struct Given {
  int64 c, t;  // t = 0: the same at every temperature
  const char* m[6];
};
constexpr int64 kGivenK[6] = {1, 6, 26, 46, 52, 56};  // RH 0.01, 0.1, 0.5, 0.9, 0.99, 0.998
const Given kGiven[] = {
    {2, 1, {"22.76", "13.14", "6.01", "2.42", "0.3171", "0.05499"}},
    {2, 2, {"27.28", "15.13", "6.518", "2.161", "0.2745", "0.04919"}},
    {2, 3, {"32.92", "17.52", "7.396", "2.19", "0.2738", "0.05132"}},
    {2, 4, {"40.28", "20.2", "8.298", "2.295", "0.2901", "0.05635"}},
    {3, 1, {"60.52", "24.69", "11.14", "3.75", "0.3413", "0.06068"}},
    {3, 2, {"89.29", "30.67", "11.21", "2.777", "0.3064", "0.05913"}},
    {3, 3, {"137.1", "40.82", "12.31", "2.637", "0.2988", "0.05873"}},
    {3, 4, {"183.2", "55.36", "14.39", "2.678", "0.2998", "0.05896"}},
    {4, 1, {"24.35", "15.31", "7.346", "2.201", "0.2892", "0.05742"}},
    {4, 2, {"28.88", "16.74", "7.757", "2.246", "0.2883", "0.05811"}},
    {4, 3, {"37.29", "18.92", "8.302", "2.327", "0.2909", "0.05845"}},
    {4, 4, {"78.72", "22.99", "9.046", "2.433", "0.2957", "0.05891"}},
    {5, 0, {"5495.359", "499.578", "55.509", "6.168", "0.561", "0.111"}},
    {6, 1, {"5070", "385.4", "16.25", "3.231", "0.2777", "0.0434"}},
    {6, 2, {"2917", "199.4", "15.82", "3.266", "0.2773", "0.0451"}},
    {6, 3, {"4906", "331.8", "15.93", "3.077", "0.2604", "0.0449"}},
    {6, 4, {"27460", "2453", "18.69", "3.069", "0.2616", "0.0455"}},
    {7, 1, {"30900", "2832", "293", "18.93", "0.351", "0.05942"}},
    {7, 2, {"10750", "934.2", "73.85", "7.118", "0.3356", "0.05999"}},
    {7, 3, {"5724", "494.9", "46.53", "4.436", "0.32", "0.05965"}},
    {7, 4, {"4929", "420.9", "38.03", "3.822", "0.3154", "0.05971"}},
    {8, 0, {"14990", "1209", "21.65", "3.137", "0.3082", "0.05931"}},
    {9, 0, {"58.13", "24.1", "9.886", "2.926", "0.2522", "0.04454"}},
    {10, 0, {"5955", "394.5", "25.52", "3.639", "0.3146", "0.05965"}},
    {11, 0, {"57.16", "28.16", "11.5", "2.822", "0.303", "0.05908"}},
    {12, 1, {"18.457", "12.9768", "7.004", "2.2203", "0.2947", "0.0578"}},
    {12, 2, {"21.4688", "14.2769", "7.2771", "2.1888", "0.2876", "0.0581"}},
    {12, 3, {"25.2982", "15.812", "7.6446", "2.223", "0.2875", "0.0584"}},
    {12, 4, {"29.8017", "17.6131", "8.1446", "2.292", "0.2911", "0.0586"}},
};

real decimal(const char* text) {
  real v = 0;
  fort::read_list(text, v);
  return v;
}

TEST_F(ZsrWater, EveryGivenValueIsStoredAsGiven) {
  for (const Given& g : kGiven)
    for (int64 t = 1; t <= 4; ++t) {
      if (g.t != 0 && g.t != t) continue;
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MOLALITIES_ZSR_R(g.c, t, kGivenK[i]), decimal(g.m[i])) << g.c << " " << t << " " << kGivenK[i];
    }
  // H2SO4 at RH 0.02 and 0.04, 180 and 330 K.
  EXPECT_EQ(MOLALITIES_ZSR_R(2, 1, 2), decimal("19.82"));
  EXPECT_EQ(MOLALITIES_ZSR_R(2, 1, 3), decimal("16.94"));
  EXPECT_EQ(MOLALITIES_ZSR_R(2, 4, 2), decimal("33.51"));
  EXPECT_EQ(MOLALITIES_ZSR_R(2, 4, 3), decimal("27.44"));
  const char* nacl[57] = {"57.16", "47.09", "38.34", "33.68", "30.53", "28.16", "26.27", "24.69", "23.33", "22.14",
                          "21.08", "20.11", "19.24", "18.43", "17.67", "16.97", "16.31", "15.68", "15.08", "14.51",
                          "13.96", "13.44", "12.93", "12.44", "11.96", "11.5",  "11.04", "10.6",  "10.16", "9.735",
                          "9.312", "8.893", "8.478", "8.065", "7.654", "7.243", "6.831", "6.416", "5.998", "5.575",
                          "5.145", "4.707", "4.258", "3.795", "3.318", "2.822", "2.305", "1.764", "1.198", "0.6067",
                          "0.4553", "0.303", "0.2419", "0.1807", "0.1197", "0.05908", "0"};
  for (int64 t = 1; t <= 4; ++t)
    for (int64 k = 1; k <= 57; ++k) EXPECT_EQ(MOLALITIES_ZSR_R(11, t, k), decimal(nacl[k - 1])) << t << " " << k;
}

TEST_F(ZsrWater, RowsFallStrictlyToZeroAndHoldAtMostSevenDigitsAndFiveDecimals) {
  for (int64 c = 2; c <= 12; ++c) {
    for (int64 t = 1; t <= 4; ++t) {
      EXPECT_EQ(MOLALITIES_ZSR_R(c, t, 57), 0) << c << " " << t;
      for (int64 k = 1; k <= 57; ++k) {
        const real m = MOLALITIES_ZSR_R(c, t, k);
        if (k > 1) {
          EXPECT_LT(m, MOLALITIES_ZSR_R(c, t, k - 1)) << c << " " << t << " " << k;
        }
        // The value is the nearest binary128 of its own rounding.
        int digits = 0;
        for (real x = m; x >= 1; x /= 10) ++digits;
        const int d = std::max(0, std::min(5, 7 - digits));
        EXPECT_EQ(decimal(fort::format("(F40." + std::to_string(d) + ")", m).c_str()), m) << c << " " << t << " " << k;
      }
      // Rows 8 to 11 serve every temperature.
      if (c >= 8 && c <= 11) {
        for (int64 k = 1; k <= 57; ++k) EXPECT_EQ(MOLALITIES_ZSR_R(c, t, k), MOLALITIES_ZSR_R(c, 1, k));
      }
    }
  }
  for (int64 t = 1; t <= 4; ++t)
    for (int64 k = 1; k <= 57; ++k) EXPECT_EQ(MOLALITIES_ZSR_R(1, t, k), -99);
}

TEST_F(ZsrWater, LocateFindsTheIntervalWhoseUpperEndHoldsAGridValue) {
  struct Case {
    bool temperature;
    real x;
    int64 index;
  };
  const Case cases[] = {{true, 180, 1}, {true, 200, 1}, {true, 230, 1}, {true, 280, 2}, {true, 330, 3},
                        {false, 0.01Q, 1}, {false, 0.5Q, 25}, {false, 0.51Q, 26}, {false, 0.99Q, 51}, {false, 1, 56}};
  for (const Case& c : cases) {
    int64 index = -1;
    if (c.temperature) LOCATE(&TVALUES(1), 4, c.x, index);
    else LOCATE(&RH_ZSR_R(1), 57, c.x, index);
    EXPECT_EQ(index, c.index) << fort::format("(F8.3)", c.x);
  }
  // Below the first point by less than the relative tolerance counts as on it.
  int64 index = -1;
  LOCATE(&TVALUES(1), 4, 180 - 1.0E-32Q, index);
  EXPECT_EQ(index, 1);
}

TEST_F(ZsrWater, AValueOffTheGridOrNotANumberEndsTheRunWithTheGrid) {
  const Records grid = {" Error - failure in LOCATE, x value ( 0.1750E+03) is",
                        " out of bounds. Apparent max. value =   3.3000E+02, and min.",
                        " value =   1.8000E+02. The contents of Array are printed below:",
                        "    1    1.8000E+02",
                        "   2    2.3000E+02",
                        "   3    2.8000E+02",
                        "   4    3.3000E+02",
                        ""};
  Ended e = ended([&] { components({{11, 1}}); WATER_FROM_ZSR(175, 0.5Q, amounts, list); });
  EXPECT_TRUE(e.stopped);
  Records expected = {""};
  expected.insert(expected.end(), grid.begin(), grid.end());
  EXPECT_EQ(e.records, expected);

  e = ended([&] { WATER_FROM_ZSR(__builtin_nanq(""), 0.5Q, amounts, list); });
  EXPECT_TRUE(e.stopped);
  ASSERT_GE(e.records.size(), 2u);
  EXPECT_EQ(e.records[1], " Error - failure in LOCATE, x value (        NaN) is");

  e = ended([&] { WATER_FROM_ZSR(280, 0.009Q, amounts, list); });
  EXPECT_TRUE(e.stopped);
  EXPECT_EQ(e.records.size(), 1u + 3u + 57u + 1u);
}

TEST_F(ZsrWater, TheInputLimitsJustOffTheGridAreTakenAtItsEnds) {
  // The input check accepts 179.99999 to 330.00001 K and a relative humidity
  // from 0.0099: such values are looked up at the grid's nearest end.
  struct Case {
    real T, RH, onGridT, onGridRH;
  };
  const Case cases[] = {{179.99999Q, 0.5Q, 180, 0.5Q},
                        {330.00001Q, 0.5Q, 330, 0.5Q},
                        {250, 0.0099Q, 250, 0.01Q},
                        {179.99999Q, 0.0099Q, 180, 0.01Q}};
  components({{6, 1}, {7, 0.5Q}});
  for (const Case& c : cases) {
    EXPECT_TRUE(WATER_FROM_ZSR(c.T, c.RH, amounts, list) == WATER_FROM_ZSR(c.onGridT, c.onGridRH, amounts, list))
        << fort::format("(F10.5,F8.4)", c.T, c.RH);
  }
  // Beyond the input limits the grid still refuses the value.
  for (const real T : {179.99998Q, 330.00002Q}) EXPECT_TRUE(ended([&] { WATER_FROM_ZSR(T, 0.5Q, amounts, list); }).stopped);
  EXPECT_TRUE(ended([&] { WATER_FROM_ZSR(250, 0.00989Q, amounts, list); }).stopped);
}

TEST_F(ZsrWater, EachComponentBindsItsAmountOverItsMolality) {
  // One mol of NaCl at RH 0.5 and 280 K: 1/11.5 kg of water.
  components({{11, 1}});
  EXPECT_TRUE(close(WATER_FROM_ZSR(280, 0.5Q, amounts, list), 55.508681Q / 11.5Q));
  // Water, and a component with amount 0, add nothing; an organic compound
  // takes the ideal (NH3) row: 2 mol at RH 0.5 bind 2/55.509 kg.
  components({{1, 5}, {3, 0}, {15, 2}});
  EXPECT_TRUE(close(WATER_FROM_ZSR(230, 0.5Q, amounts, list), 2 / 55.509Q * 55.508681Q));
  components({});
  EXPECT_EQ(WATER_FROM_ZSR(250, 0.7Q, amounts, list), 0);
  // Halfway between 230 and 280 K and between RH 0.5 and 0.52 for H2SO4.
  components({{2, 1}});
  const real m230 = (MOLALITIES_ZSR_R(2, 2, 26) + MOLALITIES_ZSR_R(2, 2, 27)) / 2;
  const real m280 = (MOLALITIES_ZSR_R(2, 3, 26) + MOLALITIES_ZSR_R(2, 3, 27)) / 2;
  EXPECT_TRUE(close(WATER_FROM_ZSR(255, 0.51Q, amounts, list), 55.508681Q / ((m230 + m280) / 2), 1.0E-28Q));
}

class WaterPartition : public ZsrWater {
 protected:
  fort::FArray<real, 2> moles{"MOLES_SPECIES", 9, 60};
  // A solution of n mol of NaCl with TW mol of water in 1 m3 at T.
  void nacl(real n, real TW) {
    moles.fill(0);
    moles(1, 3) = n;
    moles(2, 4) = n;
    moles(3, 1) = TW;
    components({{11, n}});
  }
  // The relative humidity that the vapour WG gives beside the air.
  static real rh_of(real WG, real T, real P, real V) {
    return (WG / (GENERAL_ROUTINES::MOLES_AIR(T, P, V) + WG)) * P / CHEMMODEL_ROUTINES::PH2O_WATER(T);
  }
};

TEST_F(WaterPartition, ABracketedSplitLiesOnTheZsrCurve) {
  const real T = 290, P = 1, V = 1;
  nacl(0.01Q, 0.8Q);
  real WL = 0, WG = 0;
  ESTIMATE_ROUTINES::PARTITION_WATER(T, P, V, moles, amounts, list, WL, WG);
  EXPECT_TRUE(close(WL + WG, 0.8Q, 1.0E-32Q));
  EXPECT_GT(WL, 0);
  EXPECT_GT(WG, 0);
  // The liquid is the ZSR water at the humidity of the vapour, within the
  // bisection's tolerance of 1e-4 of the bracket.
  const real rh = rh_of(WG, T, P, V);
  EXPECT_TRUE(close(WATER_FROM_ZSR(T, rh, amounts, list), WL, 0.02Q)) << fort::format("(2ES14.6)", rh, WL);
}

TEST_F(WaterPartition, OutsideTheTableTheIdealSolutionSplitsTheWater) {
  // So much water that the vapour beside the ZSR liquid at RH 0.99 is
  // supersaturated: the ideal solution (Raoult and Dalton) splits it.
  const real T = 290, P = 1, V = 1;
  nacl(1.0E-4Q, 50);
  real WL = 0, WG = 0;
  ESTIMATE_ROUTINES::PARTITION_WATER(T, P, V, moles, amounts, list, WL, WG);
  const real S = 2.0E-4Q, G = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
  EXPECT_TRUE(close((P / CHEMMODEL_ROUTINES::PH2O_WATER(T)) * WG / (G + WG), WL / (WL + S), 1.0E-28Q));
  EXPECT_EQ(WL + WG, 50);

  // At a pressure equal to the vapour pressure the balance is linear and its
  // root is still a positive split.
  const real p0 = CHEMMODEL_ROUTINES::PH2O_WATER(T);
  ESTIMATE_ROUTINES::WATER_SOLVE(T, p0, S, G, 1.0E5Q, amounts, list, WL, WG);
  EXPECT_TRUE(fort::isfinite(WL) && WL > 0 && WG > 0);
  EXPECT_TRUE(close(WG / (G + WG), WL / (WL + S), 1.0E-28Q));
}

TEST_F(WaterPartition, ASplitWithoutVapourEndsTheRun) {
  // No air and no vapour room: the ideal split leaves no vapour.
  nacl(1, 1.0E-3Q);
  real WL = 0, WG = 0;
  const Ended e = ended([&] { ESTIMATE_ROUTINES::PARTITION_WATER(290, 1, 0, moles, amounts, list, WL, WG); });
  EXPECT_TRUE(e.stopped);
  ASSERT_EQ(e.records.size(), 2u);
  EXPECT_EQ(e.records[0], " ERROR - negative amount in Partition_Water.");
  EXPECT_EQ(e.records[1].substr(0, 16), " Moles H2O(g) = ");
}

}  // namespace
