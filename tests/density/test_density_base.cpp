// The density base: B-spline evaluation, the link and ion tables, water density,
// the volume slope and the two density conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density/density_related.h"
#include "density/spline_routines.h"

namespace {

using namespace DENSITY_RELATED;
using eraz_test::capture_stop;

// Resets DENSITY_RELATED and SPLINE_ROUTINES before and after each test. ADDION and ADDLINK grow
// shared tables, and DENSWATER leaves iSavedInterval set.
class DensityBase : public ::testing::Test {
 protected:
  void SetUp() override {
    DENSITY_RELATED::reset_state();
    SPLINE_ROUTINES::reset_state();
  }
  void TearDown() override {
    DENSITY_RELATED::reset_state();
    SPLINE_ROUTINES::reset_state();
  }
};

// Converts to double for EXPECT_NEAR and for printing, neither of which takes the wider real.
double d(real x) { return static_cast<double>(x); }

// Knots of the water spline, for the interval and end tests (its 37 knots).
std::vector<real> water_knots() {
  // Each end knot, 30 and 373.15, is repeated four times. The tests search intervals over the
  // first 34 knots and evaluate with 33 coefficients.
  return {30.0Q,   30.0Q,   30.0Q,   30.0Q,   130.0Q,  192.5Q,  202.5Q,  212.5Q,  222.5Q,  242.5Q,
          243.15Q, 244.15Q, 246.15Q, 248.65Q, 250.65Q, 253.15Q, 255.15Q, 257.65Q, 260.15Q, 264.65Q,
          269.15Q, 272.9Q,  277.05Q, 281.15Q, 286.15Q, 290.65Q, 299.65Q, 309.15Q, 318.15Q, 327.65Q,
          336.65Q, 346.15Q, 355.15Q, 373.15Q, 373.15Q, 373.15Q, 373.15Q};
}

// ------------------------------------------------------------------ splines

TEST_F(DensityBase, BSplinesOnAnIntervalAreNonNegativeAndSumToOne) {
  const std::vector<real> t = water_knots();
  for (real x : {30.0Q, 31.0Q, 200.0Q, 243.0Q, 272.9Q, 298.15Q, 350.0Q, 373.0Q}) {
    int64 start = 1, ileft = 0, mflag = 0;
    // ileft is a 1-based knot number. In the 0-based vector, t[ileft-1] is therefore t(ileft) and
    // t[ileft] is t(ileft+1), which brackets x when mflag is 0.
    SPLINE_ROUTINES::DINTRV(t.data(), 34, x, start, ileft, mflag);
    ASSERT_EQ(mflag, 0) << d(x);
    EXPECT_LE(t[static_cast<std::size_t>(ileft - 1)], x);
    EXPECT_LT(x, t[static_cast<std::size_t>(ileft)]);
    real v[4], work[8];
    int64 order = 0;
    // The arguments after the knots are jhigh 4, order 4 and index 1, which means a fresh start. v
    // receives the four B-spline values that are nonzero at x, and these are expected to be
    // non-negative and sum to 1.
    SPLINE_ROUTINES::DBSPVN(t.data(), 4, 4, 1, x, ileft, v, work, order);
    EXPECT_EQ(order, 4);
    real sum = 0;
    for (real vi : v) {
      EXPECT_GE(vi, 0.0Q);
      sum += vi;
    }
    EXPECT_NEAR(d(sum), 1.0, 1e-30) << d(x);
  }
}

TEST_F(DensityBase, ContinuingTheRecurrenceGivesTheSameValuesAsStartingOver) {
  const std::vector<real> t = water_knots();
  const real x = 298.15Q;
  real v1[4], w1[8], v2[4], w2[8];
  int64 o1 = 0, o2 = 0;
  SPLINE_ROUTINES::DBSPVN(t.data(), 4, 4, 1, x, 26, v1, w1, o1);
  // This first pass goes only up to order 2 and leaves its state in w2 and o2.
  SPLINE_ROUTINES::DBSPVN(t.data(), 2, 4, 1, x, 26, v2, w2, o2);
  EXPECT_EQ(o2, 2);
  // Index 2 resumes from w2 and raises the order to 4. The result must equal the one-pass values
  // bit for bit.
  SPLINE_ROUTINES::DBSPVN(t.data(), 4, 4, 2, x, 26, v2, w2, o2);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(v1[i] == v2[i]) << i;
}

TEST_F(DensityBase, IntervalSearchFromAnyStartFindsTheSameInterval) {
  const std::vector<real> t = water_knots();
  struct Case {
    real x;
    int64 ileft, mflag;
  };
  // x at the last knot, 373.15, gives interval 34 with mflag 1, and x below the first knot gives 1
  // with mflag -1. The fourfold knot 30.0 falls in interval 4, the first interval with t(ileft) <
  // t(ileft+1). Both 298.15 and 290.65 lie in [290.65, 299.65), which is interval 26.
  const Case cases[] = {{298.15Q, 26, 0}, {30.0Q, 4, 0}, {373.15Q, 34, 1}, {29.0Q, 1, -1}, {290.65Q, 26, 0}};
  for (const Case& c : cases)
    for (int64 from : {1, 4, 20, 26, 33, 34, 40}) {
      int64 start = from, ileft = 0, mflag = 0;
      SPLINE_ROUTINES::DINTRV(t.data(), 34, c.x, start, ileft, mflag);
      EXPECT_EQ(ileft, c.ileft) << d(c.x) << " from " << from;
      EXPECT_EQ(mflag, c.mflag) << d(c.x) << " from " << from;
    }
}

TEST_F(DensityBase, WaterSplineEndsGiveItsEndCoefficientsAndTheValueIgnoresTheSavedInterval) {
  // At the two end knots the spline equals its first and last coefficients, so these values are
  // compared exactly.
  EXPECT_TRUE(DENSWATER(30.0Q) == 0.941595449594422Q);
  EXPECT_TRUE(DENSWATER(373.15Q) == 0.958363768361602Q);
  const real first = DENSWATER(298.15Q);
  // 26 is the interval of 298.15 found above.
  EXPECT_EQ(SPLINE_ROUTINES::iSavedInterval, 26);
  DENSWATER(30.0Q);
  // The saved interval now points at the left end, yet the value at 298.15 is unchanged.
  EXPECT_TRUE(DENSWATER(298.15Q) == first);
}

TEST_F(DensityBase, SplineMisuseEndsTheRunWithItsMessage) {
  const std::vector<real> t = water_knots();
  const real a[33] = {};
  // Eight equal knots leave no interval with t(k) < t(k+1), so no left limit exists at t(4).
  const real flat[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  struct Case {
    const real* knots;
    int64 n, k;
    real x;
    std::vector<std::string> lines;
  };
  const std::string range = " Error (DBSPEV) - X is not in T(K).LE. X .LE.T(N+1). Stop.";
  const Case cases[] = {
      {t.data(), 33, 0, 300.0Q, {"", " Error (DBSPEV) - K does not satisfy K.GE.1. Stop."}},
      {t.data(), 3, 4, 300.0Q, {"", " Error (DBSPEV) - N does not satisfy N.GE.K. Stop."}},
      {t.data(), 33, 4, 29.99Q, {"", range}},
      {t.data(), 33, 4, 373.16Q, {"", range}},
      {flat, 4, 4, 1.0Q,
       {"", " Error (DBSPEV) - a left limiting value cannot be obtained", " at T(K)."}},
  };
  for (const Case& c : cases) {
    // Each bad k, n or x stops the run. The values 29.99 and 373.16 lie just outside the end
    // knots.
    const auto s = capture_stop([&] { SPLINE_ROUTINES::DBSPEV(c.knots, a, c.n, c.k, c.x); });
    EXPECT_NE(s.status, -1) << d(c.x);
    EXPECT_EQ(s.records, c.lines) << d(c.x);
  }
  real v[4], w[8];
  int64 order = 0;
  // 250.0 lies outside interval 26, which is [290.65, 299.65), so the given ileft is refused.
  const auto s = capture_stop([&] { SPLINE_ROUTINES::DBSPVN(t.data(), 4, 4, 1, 250.0Q, 26, v, w, order); });
  EXPECT_EQ(s.records, (std::vector<std::string>{
                           "", " Error (DBSPVN) - X must satisfy T(ILEFT).LE.X.LE.T(ILEFT+1). Stop."}));
  // jhigh 5 is greater than the order 4.
  const auto s2 = capture_stop([&] { SPLINE_ROUTINES::DBSPVN(t.data(), 5, 4, 1, 298.0Q, 26, v, w, order); });
  EXPECT_EQ(s2.records, (std::vector<std::string>{"", " Error (DBSPVN) - JHIGH does not satisfy 1.LE.JHIGH.LE.K. Stop."}));
  // Index 3 is neither a fresh start (1) nor a continuation (2).
  const auto s3 = capture_stop([&] { SPLINE_ROUTINES::DBSPVN(t.data(), 4, 4, 3, 298.0Q, 26, v, w, order); });
  EXPECT_EQ(s3.records, (std::vector<std::string>{"", " Error (DBSPVN) - INDEX is not 1 OR 2. Stop."}));
}

// ------------------------------------------------------------------ link and ion tables

TEST_F(DensityBase, BuiltInLinksNameEveryElectrolyteAndNH3) {
  // 3 cations and 6 anions make 18 pairs. Leaving out H-HSO4 gives 17 electrolytes, and NH3 makes
  // 18.
  EXPECT_EQ(GETNUMSOLUTES(), 18);
  // (cation, anion) of IDs 1..17: anion by anion, cation by cation, no H-HSO4.
  const int64 pairs[17][2] = {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {1, 4},
                              {2, 4}, {3, 4}, {1, 5}, {2, 5}, {3, 5}, {1, 6}, {2, 6}, {3, 6}};
  for (int64 id = 1; id <= 17; ++id) {
    int64 c = -1, a = -1, n = -1;
    // An electrolyte gives a cation and an anion, with neutral set to 0.
    GETSPECIES(id, &c, &a, &n);
    EXPECT_EQ(c, pairs[id - 1][0]) << id;
    EXPECT_EQ(a, pairs[id - 1][1]) << id;
    EXPECT_EQ(n, 0) << id;
    EXPECT_EQ(GETTYPE(id), 'E') << id;
    EXPECT_EQ(GETINDEX(id), id) << id;
    EXPECT_EQ(GETID(&c, &a), id) << id;
  }
  int64 c = -1, a = -1, n = -1;
  GETSPECIES(18, &c, &a, &n);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(GETTYPE(18), 'N');
  // GETINDEX counts within a type, so NH3 is neutral 1 even though its ID is 18.
  EXPECT_EQ(GETINDEX(18), 1);
  const int64 two = 2, one = 1;
  EXPECT_EQ(GETID(nullptr, nullptr, &two), 18);
  EXPECT_EQ(GETID(&one, nullptr, &two), 18);  // an incomplete pair searches by the neutral
  int64 onlyCat = -7;
  GETSPECIES(3, &onlyCat, nullptr, nullptr);
  EXPECT_EQ(onlyCat, -7);
  // An ID past the last link gives a blank type.
  EXPECT_EQ(GETTYPE(19), ' ');
}

TEST_F(DensityBase, GetIdFailuresNameWhatWasMissing) {
  const int64 one = 1, nine = 9;
  struct Case {
    const int64 *c, *a, *n;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {&one, &one, nullptr,
       {"", " Error - (cation, anion) pair ( 1, 1) not found in", " links array. Stop in routine getId."}},
      {nullptr, nullptr, &nine,
       {"", " Error - neutral species ( 9) not found in links array.", " Stop in routine getId."}},
      {nullptr, &one, nullptr,
       {"", " Error - invalid input. Arguments present: iCat - F;", " iAn - T; iNeut - F. Stop in routine getId."}},
  };
  for (const Case& c : cases) {
    // One message covers a pair not found in the table and another a neutral not found. A third
    // covers arguments that are neither a full pair nor a neutral, and it lists each one as
    // present (T) or absent (F).
    const auto s = capture_stop([&] { GETID(c.c, c.a, c.n); });
    EXPECT_NE(s.status, -1);
    EXPECT_EQ(s.records, c.lines);
  }
  // A neutral link given no neutral species is refused with the same kind of message.
  const auto s = capture_stop([] { ADDLINK('N', 2); });
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - invalid input. Arguments present: iCat - F;",
                                                 " iAn - F; iNeut - F. Stop in routine addLink."}));
}

TEST_F(DensityBase, AddedIonsTakeTheFirstFreeRowAndReadBackThroughGetIon) {
  // A type with trailing blanks is accepted, but "Cation" with a capital letter is refused further
  // down.
  ADDION("Oxalate   ", 88.019Q, 40.5Q, 2.0Q, "anion");
  ADDION("Malonate", 102.05Q, 55.0Q, 2.0Q, "anion  ");
  ADDION("DMAH", 46.09Q, 50.1Q, 1.0Q, "cation");
  struct Case {
    const char* type;
    int64 row;
    const char* name;
    real volume, mass, charge;
  };
  // Added ions take the rows after the built-in ones: anions from row 7 after the 6 built in, and
  // cations from row 4 after the 3. An unused row reads back as a blank name and zeros.
  const Case cases[] = {{"anion", 7, "Oxalate", 40.5Q, 88.019Q, 2.0Q},   {"anion", 8, "Malonate", 55.0Q, 102.05Q, 2.0Q},
                        {"cation", 4, "DMAH", 50.1Q, 46.09Q, 1.0Q},     {"cation", 2, "NH4", 17.9Q, 18.0383Q, 1.0Q},
                        {"anion", 2, "SO4", 14.2Q, 96.0636Q, 2.0Q},      {"anion", 6, "OH", -4.0Q, 17.0073Q, 1.0Q},
                        {"anion", 9, "", 0.0Q, 0.0Q, 0.0Q}};
  for (const Case& c : cases) {
    fort::FChar<30> name("junk");
    real v = -1, m = -1, z = -1;
    // The type and a 1-based row select the entry, and each non-null pointer receives one field.
    GETION(&name, &v, &m, &z, c.type, c.row);
    EXPECT_EQ(std::string(name.trimmed()), c.name) << c.type << c.row;
    EXPECT_TRUE(v == c.volume && m == c.mass && z == c.charge) << c.type << c.row;
  }
}

TEST_F(DensityBase, IonTableMisuseEndsTheRun) {
  const std::vector<std::string> getIon = {
      "", " Error: the value of Type (\"Anion\") should be either \"cation\"", " or \"anion\". Stop in routine getIon."};
  EXPECT_EQ(capture_stop([] { GETION(nullptr, nullptr, nullptr, nullptr, "Anion", 1); }).records, getIon);
  const std::vector<std::string> addIon = {
      "", " Error: the value of Type (\"Cation\") should be either \"cation\"", " or \"anion\". Stop in routine AddIon."};
  EXPECT_EQ(capture_stop([] { ADDION("X", 1, 1, 1, "Cation"); }).records, addIon);
  // A full table, a blank name and a row outside the table are refused, not written past.
  for (int i = 4; i <= 13; ++i) ADDION("C" + std::to_string(i), 1, 1, 1, "cation");
  // The loop above took cation rows 4 to 13, so one more cation stops the run.
  auto full = capture_stop([] { ADDION("Extra", 1, 1, 1, "cation"); });
  EXPECT_NE(full.status, -1);
  EXPECT_EQ(full.records.back(), " Stop in routine AddIon.");
  EXPECT_NE(capture_stop([] { ADDION("   ", 1, 1, 1, "anion"); }).status, -1);
  // Row 27 is outside the anion table.
  EXPECT_NE(capture_stop([] { GETION(nullptr, nullptr, nullptr, nullptr, "anion", 27); }).status, -1);
  // ID 379 stops the run, whereas 19 is inside the table and only unused.
  EXPECT_NE(capture_stop([] { GETTYPE(379); }).status, -1);
}

TEST_F(DensityBase, AddedLinksGrowTheTableUntilItIsFull) {
  const int64 c = 4, a = 7, n = 5;
  ADDLINK('A', 1, &c, &a);
  // The new link takes the next ID, 19, after the 18 built in.
  EXPECT_EQ(GETNUMSOLUTES(), 19);
  int64 gc = 0, ga = 0, gn = -1;
  GETSPECIES(19, &gc, &ga, &gn);
  EXPECT_EQ(gc, 4);
  EXPECT_EQ(ga, 7);
  EXPECT_EQ(gn, 0);
  EXPECT_EQ(GETTYPE(19), 'A');
  ADDLINK('N', 2, nullptr, nullptr, &n);
  EXPECT_EQ(GETID(nullptr, nullptr, &n), 20);
  // GETINDEX reports the index passed to ADDLINK, which is 2 here.
  EXPECT_EQ(GETINDEX(20), 2);
  while (GETNUMSOLUTES() < kSoluteRows) ADDLINK('N', 3, nullptr, nullptr, &n);
  // Once kSoluteRows links exist, a further ADDLINK stops the run and the count stays at the
  // maximum.
  const auto s = capture_stop([&] { ADDLINK('N', 3, nullptr, nullptr, &n); });
  EXPECT_NE(s.status, -1);
  EXPECT_EQ(GETNUMSOLUTES(), kSoluteRows);
}

TEST_F(DensityBase, SaltStoichiometryFromTheTwoCharges) {
  const real cases[][4] = {{1, 1, 1, 1}, {1, 2, 2, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {2, 3, 3, 2}, {4, 6, 6, 4}};
  for (const auto& c : cases) {
    real nc = 0, na = 0;
    // VCALC takes the number of cations from the anion charge and the number of anions from the
    // cation charge, without reducing them. Charges 4 and 6 therefore give 6 cations and 4 anions,
    // 24 charges each way, rather than 3 and 2.
    VCALC(nc, na, c[0], c[1]);
    EXPECT_TRUE(nc == c[2] && na == c[3]) << d(c[0]) << "," << d(c[1]);
  }
}

// ------------------------------------------------------------------ water and conversions

// Density of liquid water at 0.101325 MPa (IAPWS-95, as tabulated in the CRC
// Handbook of Chemistry and Physics, "Properties of water in the range 0-100 °C"):
// 0.99984 (0 °C), 0.99997 (4 °C), 0.99705 (25 °C), 0.98804 (50 °C) g/cm3.
TEST_F(DensityBase, WaterDensityMatchesTheHandbook) {
  const real cases[][2] = {{273.15Q, 0.99984Q}, {277.15Q, 0.99997Q}, {298.15Q, 0.99705Q}, {323.15Q, 0.98804Q}};
  for (const auto& c : cases) EXPECT_NEAR(d(DENSWATER(c[0])), d(c[1]), 2e-5) << d(c[0]);
  // Water is densest near 277 K, so the value there must exceed the one at 273.15 K.
  EXPECT_GT(DENSWATER(277.15Q), DENSWATER(273.15Q));
  // Both parameter sets of the rational form must come within 2e-5 of 0.99705 g/cm3 at 298.15 K.
  for (int64 set : {1, 2}) EXPECT_NEAR(d(DENSWATER_RATIONAL(298.15Q, set)), 0.99705, 2e-5) << set;
}

TEST_F(DensityBase, VolumeSlopeJoinsItsTwoRangesAndRefusesOthers) {
  const real cases[][2] = {{298.15Q, 1.831Q}, {273.15Q, 1.506Q}, {263.15Q, 1.477Q}, {373.15Q, 4.115Q}};
  for (const auto& c : cases) EXPECT_NEAR(d(AVMOLAL(c[0])), d(c[1]), 1e-3) << d(c[0]);
  // Values just below 293.19 K and at it must agree to 1e-7, so the two fitted ranges meet there
  // without a jump.
  EXPECT_NEAR(d(AVMOLAL(293.19Q)), d(AVMOLAL(293.19Q - 1e-20Q)), 1e-7);
  const auto s = capture_stop([] { AVMOLAL(263.14Q); });
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - temperature (263.14) lies outside the permitted",
                                                 " range of 263.15 to 373.15 K. Stop in routine AVmolal."}));
  // A temperature just above 373.15 K is refused as well.
  EXPECT_NE(capture_stop([] { AVMOLAL(373.16Q); }).status, -1);
}

TEST_F(DensityBase, DensityAndApparentMolarVolumeConversionsInvertEachOther) {
  // A mole fraction of 0.1, with molar mass 58.4429 and apparent volume 20, gives about 1.067
  // g/cm3 at 298.15 K.
  const real rho = FNCDENSFROMVPHI(298.15Q, 0.1Q, 58.4429Q, 20.0Q);
  EXPECT_NEAR(d(rho), 1.067, 1e-3);
  for (real T : {250.0Q, 298.15Q, 320.0Q})
    for (real W : {1e-6Q, 0.1Q, 0.5Q, 0.9Q}) {
      const real r = FNCDENSFROMVPHI(T, W, 98.0794Q, 35.0Q);
      // Converting back must recover the apparent molar volume to within 1e-24, over all three
      // temperatures and mole fractions from 1e-6 to 0.9.
      EXPECT_NEAR(d(FNCVPHIFROMDENS(T, W, 98.0794Q, r)), 35.0, 1e-24) << d(T) << " " << d(W);
    }
  // At mole fraction 0 the density is that of water; at 1 it is the molar mass over the apparent
  // volume, 58.4429 / 20.
  EXPECT_NEAR(d(FNCDENSFROMVPHI(298.15Q, 0.0Q, 58.4429Q, 20.0Q)), d(DENSWATER(298.15Q)), 1e-30);
  EXPECT_NEAR(d(FNCDENSFROMVPHI(298.15Q, 1.0Q, 58.4429Q, 20.0Q)), 58.4429 / 20.0, 1e-30);
  // The inverse conversion needs solute to be present, so a mole fraction of 0 stops the run.
  const auto s = capture_stop([] { FNCVPHIFROMDENS(298.15Q, 0.0Q, 58.4429Q, 1.0Q); });
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - mole fraction must be greater than zero to",
                                                 " calculate apparent molar volume from density. Stop in",
                                                 " routine fncVphifromDens."}));
}

}  // namespace
