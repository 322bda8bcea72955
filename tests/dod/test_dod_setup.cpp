// The per-call set-up of the DOD model: the work block of one phase, the
// charge-sum failure, and the flags of unsymmetrical mixing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "dod_params_fixture.h"

namespace dod_test {
namespace {

using namespace DOD_RELATED;

class DodSetup : public DodTest {};

TEST_F(DodSetup, PhaseWithoutIonsClearsTheWorkBlockButSetsAx) {
  // Leftovers of an earlier phase, and a flag that would ask for E-theta.
  FCALC = FINVCALC = 7;
  MFCALC.fill(3);
  XFCALC.fill(3);
  ECCALC.fill(3);
  EACALC.fill(3);
  MECCALC.fill(3);
  XEACALC.fill(3);
  THETACALC.fill(3);
  THETADCALC.fill(3);
  DOD_ROUTINES::UNSYMIDARRAY(1, 2) = 1;
  Phase p;
  p.XNEUT(1) = 1;
  p.ICAT(2) = 1;  // flagged but absent
  p.setup(250.0Q, 2);
  EXPECT_TRUE(Same(AXCALC, DOD_ROUTINES::AFT(250.0Q)));
  EXPECT_EQ(IXCALC, 0);
  EXPECT_EQ(SQRTIXCALC, 0);
  EXPECT_EQ(FCALC, 0);
  EXPECT_EQ(FINVCALC, 0);
  for (int64 c = 1; c <= 3; ++c) {
    EXPECT_EQ(MFCALC(c), 0);
    EXPECT_EQ(ECCALC(c), 0);
    for (int64 j = 1; j <= 3; ++j) EXPECT_EQ(MECCALC(j, c), 0);
  }
  for (int64 a = 1; a <= 6; ++a) {
    EXPECT_EQ(XFCALC(a), 0);
    EXPECT_EQ(EACALC(a), 0);
    for (int64 k = 1; k <= 6; ++k) EXPECT_EQ(XEACALC(k, a), 0);
  }
  for (const real v : THETACALC) EXPECT_EQ(v, 0);
  for (const real v : THETADCALC) EXPECT_EQ(v, 0);
  // Entries beyond the species counts are not the set-up's.
  EXPECT_EQ(ECCALC(4), 3);
}

// Ax is kept from one call to the next while the temperature stays; a
// phase at another temperature, on either side of 273.15 K and back again,
// gets the Ax of its own, to the last bit.
TEST_F(DodSetup, AxFollowsTheTemperatureFromCallToCall) {
  Phase p;
  p.XNEUT(1) = 0.5Q;
  p.cat(2, 0.1Q).an(3, 0.1Q);
  for (const real T : {298.15Q, 298.15Q, 250.0Q, 298.15Q, 273.15Q, 190.0Q, 190.0Q, 298.15Q}) {
    p.setup(T, 2);
    EXPECT_TRUE(Same(AXCALC, DOD_ROUTINES::AFT(T))) << fort::to_string(T);
  }
}

TEST_F(DodSetup, ChargeSumFailureNamesTheSumAndStops) {
  struct Case {
    std::function<void(Phase&)> fill;
    std::string line2;
  };
  const Case cases[] = {
      {[](Phase& p) { p.cat(1, 0.1Q); },
       " Error - the sum of (anions * charge) is equal to  0.0000E+00 yet ions of the"},
      {[](Phase& p) { p.an(2, 0.05Q); },
       " Error - the sum of (cations * charge) is equal to  0.0000E+00 yet ions of the"},
      // Both sums fail: the cation sum is named.
      {[](Phase& p) { p.cat(1, -0.1Q).an(1, -0.1Q); },
       " Error - the sum of (cations * charge) is equal to -0.1000E+00 yet ions of the"},
  };
  for (const Case& c : cases) {
    Phase p;
    p.XNEUT(1) = 0.9Q;
    c.fill(p);
    const auto s = eraz_test::capture_stop([&p] { p.setup(298.15Q); });
    EXPECT_EQ(s.status, 1);
    const std::vector<std::string> expected = {
        "", c.line2, " other charge type are present. This should not occur. Stop", " in routine Activity_Funcs."};
    EXPECT_EQ(s.records, expected);
  }
}

// A mixture of every inorganic ion but OH-, with an organic cation of charge
// 2 and organic anions of charge 1 and 2; not electroneutral.
Phase mixture(int64 orgCat, int64 orgAn1, int64 orgAn2) {
  Phase p;
  p.XNEUT(1) = 0.8Q;
  p.cat(1, 0.011Q).cat(2, 0.023Q).cat(3, 0.007Q).cat(orgCat, 0.005Q);
  p.an(1, 0.013Q).an(2, 0.009Q).an(3, 0.006Q).an(4, 0.004Q).an(5, 0.002Q);
  p.an(orgAn1, 0.003Q).an(orgAn2, 0.001Q);
  return p;
}

TEST_F(DodSetup, ChargeFractionsAreConsistent) {
  const int64 oc = add_cation(2, "OrgCat(aq)");
  const int64 oa1 = add_anion(1, "OrgAn1(aq)");
  const int64 oa2 = add_anion(2, "OrgAn2(aq)");
  Phase p = mixture(oc, oa1, oa2);
  p.setup(260.0Q);
  EXPECT_TRUE(RelNear(FCALC * FINVCALC, 1, 1e-33Q));
  EXPECT_TRUE(RelNear(SQRTIXCALC * SQRTIXCALC, IXCALC, 1e-33Q));
  real ec = 0, ea = 0;
  for (int64 c = 1; c <= SPECIES::nCations; ++c) ec += ECCALC(c);
  for (int64 a = 1; a <= SPECIES::nAnions; ++a) ea += EACALC(a);
  EXPECT_TRUE(RelNear(ec, 1, 1e-33Q));
  EXPECT_TRUE(RelNear(ea, 1, 1e-33Q));
  // MFCALC of a doubly charged ion differs from a singly charged one.
  EXPECT_TRUE(RelNear(MFCALC(oc), FINVCALC * (1 - FINVCALC), 1e-33Q));
  EXPECT_TRUE(RelNear(XFCALC(3), FINVCALC * (1 - FINVCALC / 2), 1e-33Q));
}

TEST_F(DodSetup, FractionDerivativesAreTheSlopesOfTheFractions) {
  const int64 oc = add_cation(2, "OrgCat(aq)");
  const int64 oa1 = add_anion(1, "OrgAn1(aq)");
  const int64 oa2 = add_anion(2, "OrgAn2(aq)");
  const Phase base = mixture(oc, oa1, oa2);
  Phase p = mixture(oc, oa1, oa2);
  p.setup(298.15Q);
  const fort::FArray<real, 2> ME = MECCALC, XE = XEACALC;
  // Central differences in each ion's mole fraction, the others held.
  const auto slope = [&](bool cation, int64 j, int64 i) {
    Phase q = mixture(oc, oa1, oa2);
    fort::FArray<real, 1>& X = cation ? q.XCAT : q.XAN;
    const real h = 1e-12Q;
    X(j) = (cation ? base.XCAT(j) : base.XAN(j)) + h;
    q.setup(298.15Q, 2);
    const real up = cation ? ECCALC(i) : EACALC(i);
    X(j) = (cation ? base.XCAT(j) : base.XAN(j)) - h;
    q.setup(298.15Q, 2);
    const real down = cation ? ECCALC(i) : EACALC(i);
    return (up - down) / (2 * h);
  };
  for (int64 j = 1; j <= SPECIES::nCations; ++j)
    for (int64 i = 1; i <= SPECIES::nCations; ++i)
      EXPECT_TRUE(AbsNear(ME(j, i), slope(true, j, i), 1e-18Q)) << j << " " << i;
  for (int64 k = 1; k <= SPECIES::nAnions; ++k) {
    if (base.IAN(k) != 1) continue;  // OH- is absent and not flagged
    for (int64 a = 1; a <= SPECIES::nAnions; ++a)
      EXPECT_TRUE(AbsNear(XE(k, a), slope(false, k, a), 1e-18Q)) << k << " " << a;
  }
}

TEST_F(DodSetup, UnflaggedIonHasNoDerivativeRowButKeepsItsFraction) {
  Phase p;
  p.XNEUT(1) = 0.9Q;
  p.cat(1, 0.02Q).cat(2, 0.03Q).an(3, 0.05Q);
  p.ICAT(1) = 0;
  p.setup(298.15Q);
  for (int64 c = 1; c <= 3; ++c) EXPECT_EQ(MECCALC(1, c), 0);
  EXPECT_TRUE(RelNear(ECCALC(1), 0.4Q, 1e-33Q));
  EXPECT_NE(MECCALC(2, 1), 0);
}

TEST_F(DodSetup, SingleSaltHasWholeFractionsAndNoSlope) {
  Phase p;
  p.XNEUT(1) = 0.7Q;
  p.cat(2, 0.2Q).an(2, 0.1Q);  // (NH4)2SO4
  p.setup(298.15Q);
  EXPECT_EQ(ECCALC(2), 1);
  EXPECT_EQ(EACALC(2), 1);
  EXPECT_EQ(MECCALC(2, 2), 0);
  EXPECT_EQ(XEACALC(2, 2), 0);
  EXPECT_TRUE(RelNear(FCALC, 0.2Q, 1e-33Q));
}

// ------------------------------------------------------------ unsymmetrical mixing
struct FlagCase {
  const char* what;
  std::function<void(Phase&)> fill;
  int64 flag;
};

TEST_F(DodSetup, FlagsMarkPresentPairsOfLikeIonsOfDifferentCharge) {
  const FlagCase cases[] = {
      {"H+, HSO4-, SO4--", [](Phase& p) { p.cat(1, 0.1Q).an(1, 0.05Q).an(2, 0.025Q); }, 1},
      {"singly charged only", [](Phase& p) { p.cat(1, 0.1Q).cat(2, 0.1Q).an(3, 0.1Q).an(4, 0.1Q); }, 0},
      {"SO4-- the only anion", [](Phase& p) { p.cat(1, 0.1Q).cat(2, 0.1Q).cat(3, 0.1Q).an(2, 0.15Q); }, 0},
      // (any present anion would pair with the flagged one of the other charge)
      {"both flagged at x = 0, no ion present", [](Phase& p) { p.IAN(1) = p.IAN(2) = 1; }, 0},
      {"one flagged at x = 0, the other present",
       [](Phase& p) {
         p.cat(2, 0.2Q).an(1, 0.2Q);
         p.IAN(2) = 1;
       },
       1},
      {"present but unflagged pair",
       [](Phase& p) {
         p.cat(2, 0.3Q).an(1, 0.1Q).an(2, 0.1Q);
         p.IAN(1) = p.IAN(2) = 0;
       },
       1},
  };
  for (const FlagCase& c : cases) {
    DOD_ROUTINES::reset_state();
    Phase p;
    p.XNEUT(1) = 0.5Q;
    c.fill(p);
    p.setup(298.15Q);
    EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), c.flag) << c.what;
    EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 1), 0) << c.what;
    EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 1), 0) << c.what;
    EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 2), 0) << c.what;
    const real theta = c.flag ? DOD_ROUTINES::EFUNC(1, 2, AXCALC, IXCALC) : 0;
    const real dtheta = c.flag ? DOD_ROUTINES::EDFUNC(1, 2, AXCALC, IXCALC, theta) : 0;
    EXPECT_TRUE(Same(THETACALC(1, 2), theta)) << c.what;
    EXPECT_TRUE(Same(THETACALC(2, 1), theta)) << c.what;
    EXPECT_TRUE(Same(THETADCALC(1, 2), dtheta)) << c.what;
    EXPECT_TRUE(Same(THETADCALC(2, 1), dtheta)) << c.what;
    EXPECT_EQ(THETACALC(1, 1), 0);
    EXPECT_EQ(THETACALC(2, 2), 0);
    EXPECT_EQ(THETADCALC(1, 1), 0);
    EXPECT_EQ(THETADCALC(2, 2), 0);
  }
}

TEST_F(DodSetup, OrganicCationOfChargeTwoPairsWithTheSinglyCharged) {
  const int64 oc = add_cation(2, "OrgCat(aq)");
  Phase p;
  p.XNEUT(1) = 0.5Q;
  p.cat(2, 0.1Q).cat(oc, 0.1Q).an(4, 0.3Q);
  p.setup(298.15Q);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 1);
}

TEST_F(DodSetup, FlagsAreKeptUntilTheFirstEvaluationOfTheNextTry) {
  Phase sulphate, singly;
  sulphate.XNEUT(1) = singly.XNEUT(1) = 0.5Q;
  sulphate.cat(1, 0.1Q).an(1, 0.05Q).an(2, 0.025Q);
  singly.cat(2, 0.1Q).an(3, 0.1Q);

  sulphate.setup(298.15Q, 1);
  singly.setup(298.15Q, 2);  // later evaluations do not rebuild
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 1);
  EXPECT_NE(THETACALC(1, 2), 0);

  // First evaluation of a try: the aqueous phase, then the second liquid
  // phase; the flags of the last phase set up hold for both.
  sulphate.setup(298.15Q, 1);
  singly.setup(298.15Q, 1);
  sulphate.setup(298.15Q, 2);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 0);
  EXPECT_EQ(THETACALC(1, 2), 0);
  EXPECT_EQ(THETADCALC(2, 1), 0);
}

}  // namespace
}  // namespace dod_test
