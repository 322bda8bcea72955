// The DOD model's common functions: Debye-Hueckel parameter, ionic strength,
// unsymmetrical mixing, g(x), the species-list search and the model's stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "dod_params_fixture.h"

namespace dod_test {
namespace {

using DOD_ROUTINES::AFT;
using DOD_ROUTINES::EDFUNC;
using DOD_ROUTINES::EFUNC;

constexpr real kScale = 7.4504148Q;

TEST(DodAft, MatchesTheSeriesAndTheExtrapolationAnchors) {
  struct Case {
    real T, S, rel;
  };
  // S = Ax / 7.4504148, quoted to 12 digits (7 at 230 K).
  const Case cases[] = {
      {298.15Q, 0.391475237523Q, 1e-11Q},
      {273.15Q, 0.376421451767Q, 1e-11Q},
      {230.0Q, 0.3446755Q, 2e-7Q},
      {180.0Q, 0.194810860192Q, 1e-11Q},
  };
  for (const Case& c : cases) EXPECT_TRUE(RelNear(AFT(c.T) / kScale, c.S, c.rel)) << fort::to_string(c.T);
  EXPECT_TRUE(RelNear(AFT(298.15Q), 2.916652903475580Q, 1e-15Q));
  EXPECT_TRUE(RelNear(AFT(180.0Q), 1.451421716Q, 1e-9Q));
}

TEST(DodAft, BranchesMeetOnlyToAboutOneInTenMillionAt27315) {
  // The extrapolation tends to its constant term 0.376421485 from below; the
  // series gives 0.376421451767 at 273.15 K itself.
  const real below = AFT(273.15Q - 1e-12Q) / kScale;
  EXPECT_TRUE(AbsNear(below, 0.376421485Q, 1e-12Q));
  const real jump = fort::abs(below - AFT(273.15Q) / kScale);
  EXPECT_GT(jump, 1e-8Q);
  EXPECT_LT(jump, 1e-7Q);
}

TEST(DodEtheta, AnchorsAtIonicStrengthTenthAndOne) {
  const real Ax = AFT(298.15Q);
  const real e1 = EFUNC(1, 2, Ax, 0.1Q);
  EXPECT_TRUE(RelNear(e1, -3.42934361200570Q, 1e-14Q));
  EXPECT_TRUE(RelNear(EDFUNC(1, 2, Ax, 0.1Q, e1), 16.9602045888245Q, 1e-14Q));
  const real e2 = EFUNC(1, 2, Ax, 1.0Q);
  EXPECT_TRUE(RelNear(e2, -1.09186860479851Q, 1e-14Q));
  EXPECT_TRUE(RelNear(EDFUNC(1, 2, Ax, 1.0Q, e2), 0.544330864928347Q, 1e-14Q));
  // Symmetric in the two charges up to rounding.
  EXPECT_TRUE(RelNear(EFUNC(2, 1, Ax, 0.1Q), e1, 1e-30Q));
}

TEST(DodEtheta, ZeroForLikeChargesAndWithoutIonicStrength) {
  const real Ax = AFT(250.0Q);
  EXPECT_EQ(EFUNC(1, 1, Ax, 0.3Q), 0);
  EXPECT_EQ(EFUNC(2, 2, Ax, 0.3Q), 0);
  EXPECT_EQ(EFUNC(1, 2, Ax, 0), 0);
  EXPECT_EQ(EFUNC(1, 2, Ax, -0.1Q), 0);
  EXPECT_EQ(EDFUNC(1, 1, Ax, 0.3Q, 5), 0);
  EXPECT_EQ(EDFUNC(1, 2, Ax, 0, 5), 0);
}

TEST(DodEtheta, DerivativeIsTheIonicStrengthSlopeOfEtheta) {
  for (const real T : {200.0Q, 298.15Q}) {
    const real Ax = AFT(T);
    for (const real Ix : {1e-4Q, 0.01Q, 0.1Q, 0.5Q, 1.0Q, 3.0Q}) {
      const real h = Ix * 1e-9Q;
      const real slope = (EFUNC(1, 2, Ax, Ix + h) - EFUNC(1, 2, Ax, Ix - h)) / (2 * h);
      EXPECT_TRUE(RelNear(EDFUNC(1, 2, Ax, Ix, EFUNC(1, 2, Ax, Ix)), slope, 1e-14Q)) << fort::to_string(Ix);
      EXPECT_LT(EFUNC(1, 2, Ax, Ix), 0);
    }
  }
}

// The values of J are kept for the next call with the same charges, Ax and
// Ix: calls that change one of them at a time (Ax with the temperature at
// the same Ix, Ix at the same Ax, the charges swapped or another pair), each
// twice, give to the last bit what they give with nothing kept.
TEST(DodEtheta, KeptValuesOfJAreThoseOfTheCallsOwnArguments) {
  struct Call {
    int64 z1, z2;
    real T, Ix;
  };
  const Call calls[] = {{1, 2, 298.15Q, 0.3Q}, {1, 2, 298.15Q, 0.3Q}, {1, 2, 250.0Q, 0.3Q},
                        {1, 2, 250.0Q, 0.3Q},  {1, 2, 250.0Q, 0.7Q},  {2, 1, 250.0Q, 0.7Q},
                        {1, 3, 250.0Q, 0.7Q},  {1, 2, 250.0Q, 0.7Q},  {1, 2, 298.15Q, 0.3Q}};
  std::vector<real> fresh;
  for (const Call& c : calls) {
    DOD_ROUTINES::reset_state();
    const real e = EFUNC(c.z1, c.z2, AFT(c.T), c.Ix);
    DOD_ROUTINES::reset_state();
    fresh.push_back(e);
    fresh.push_back(EDFUNC(c.z1, c.z2, AFT(c.T), c.Ix, e));
  }
  DOD_ROUTINES::reset_state();
  for (std::size_t k = 0; k < std::size(calls); ++k) {
    const Call& c = calls[k];
    const real e = EFUNC(c.z1, c.z2, AFT(c.T), c.Ix);
    EXPECT_TRUE(Same(e, fresh[2 * k])) << k;
    EXPECT_TRUE(Same(EDFUNC(c.z1, c.z2, AFT(c.T), c.Ix, e), fresh[2 * k + 1])) << k;
  }
  DOD_ROUTINES::reset_state();
}

TEST(DodGfnc, IsZeroAtZeroAndTendsToOneAbove) {
  EXPECT_EQ(DOD_ROUTINES::GFNC(0), 0);
  EXPECT_TRUE(RelNear(DOD_ROUTINES::GFNC(1), 0.528482235314231Q, 1e-14Q));
  EXPECT_TRUE(RelNear(DOD_ROUTINES::GFNC(1), 2 * (1 - 2 / fort::exp(1.0Q)), 1e-32Q));
  EXPECT_TRUE(AbsNear(DOD_ROUTINES::GFNC(1e-10Q), 1, 1e-9Q));
}

class DodSpecies : public DodTest {};

TEST_F(DodSpecies, IonicStrengthCountsChargesSquaredOverTheNeutralFreeBasis) {
  Phase p;
  p.XNEUT(1) = 1;
  EXPECT_EQ(DOD_ROUTINES::FUNCI(p.XCAT, p.XAN, p.XNEUT), 0);
  p.cat(3, 0.1Q).an(4, 0.1Q);  // NaCl
  EXPECT_TRUE(RelNear(DOD_ROUTINES::FUNCI(p.XCAT, p.XAN, p.XNEUT), 0.1Q, 1e-33Q));
  Phase q;
  q.cat(2, 0.2Q).an(2, 0.1Q);  // (NH4)2SO4
  EXPECT_TRUE(RelNear(DOD_ROUTINES::FUNCI(q.XCAT, q.XAN, q.XNEUT), 0.3Q, 1e-33Q));
  // Neutral solutes other than water leave the basis.
  q.XNEUT(1) = 0.3Q;
  q.XNEUT(2) = 0.5Q;
  EXPECT_TRUE(RelNear(DOD_ROUTINES::FUNCI(q.XCAT, q.XAN, q.XNEUT), 0.6Q, 1e-33Q));
}

TEST_F(DodSpecies, PickFindsPositionsInTheModelLists) {
  struct Case {
    int64 species, kind, expected;
  };
  const Case cases[] = {{2, 1, 2}, {7, 1, -99}, {6, -1, 6}, {1, 0, 1}, {3, 0, -99}, {2, -5, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(DOD_ROUTINES::PICK(c.species, c.kind), c.expected) << c.species << " " << c.kind;
  // An organic cation is not in the cation list.
  add_cation(1, "Org(aq)");
  EXPECT_EQ(DOD_ROUTINES::PICK(4, 1), -99);
}

TEST(DodStop, EndsTheRunWithStatusOneAndNoText) {
  const auto s = eraz_test::capture_stop([] { DOD_ROUTINES::WWWSTOPPROGRAM(); });
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(s.records.empty());
}

TEST(DodStop, WebSwitchClosesThePageFirst) {
  const auto s = eraz_test::capture_stop([] { DOD_ROUTINES::DOD_STOP(1); });
  EXPECT_EQ(s.status, 1);
  const std::vector<std::string> expected = {
      " </pre>",
      " <p><strong>Comment:</strong> the error message above was produced by the program doing the calculations, "
      "and the error is serious enough to require termination.</p>",
      " <p>Errors usually come from input that is invalid in some way, for example a charge imbalance in the ionic "
      "composition, or a temperature or relative humidity outside the valid range. In parametric calculations the "
      "range given may take the calculation into an invalid region.</p>",
      " <p>If you believe that the cause is a data error, please use the back button of your browser, re-enter the "
      "data and run the model again. Otherwise, with the details of the calculation, please contact the maintainer "
      "of this site.</p>",
      " <br /><br />",
      " <hr width=\"75%\" />",
      " </body></html>",
  };
  EXPECT_EQ(s.records, expected);
}

}  // namespace
}  // namespace dod_test
