// Term families of the ion and water activity coefficients against their
// closed forms for small solutions, with every other term held at 0.
#include <gtest/gtest.h>

#include <vector>

#include "dod/dod_related.h"
#include "ion_activity_support.h"

namespace {

using ion_test::Phase;

class IonActivityTerms : public ion_test::DodActivityTest {};

// Relative closeness for values formed with another grouping of operations.
::testing::AssertionResult close(real got, real want, real tol = 1e-30Q) {
  const real d = fort::abs(got - want);
  if (d <= tol * fort::abs(want) || d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << fort::to_string(got) << " want " << fort::to_string(want);
}

// One salt in water with only its water-salt W parameter: the W term of each
// ion less its value in pure water, and the W term of water. The Debye-Hueckel
// term is taken out by setting Ax to 0 after the set-up.
TEST_F(IonActivityTerms, WaterSaltWTermOfOneSalt) {
  struct Case {
    int64 c, a;
    real nuC, nuA;  // ions per formula unit
  };
  const Case cases[] = {{3, 4, 1, 1}, {2, 3, 1, 1}, {3, 2, 2, 1}, {1, 2, 2, 1}};
  const real W = 1.75Q;
  for (const Case& k : cases) {
    clean();
    DOD_RELATED::WNCA(1, k.c, k.a) = W;
    Phase p;
    p.nW = 1;
    p.nCat(k.c) = 0.08Q * k.nuC;
    p.nAn(k.a) = 0.08Q * k.nuA;
    p.flag_present();
    p.set_up(298.15Q);
    DOD_RELATED::AXCALC = 0;
    p.coefficients();
    const real x1 = p.XNEUT(1), xM = p.XCAT(k.c), F = xM;
    real lnM, lnX, lnW;
    if (k.nuC == 1) {
      lnM = x1 * (1 - 2 * xM) * W - W;
      lnX = lnM;
      lnW = 2 * xM * (1 - x1) * W;
    } else {
      lnM = x1 * (0.75Q - 1.5Q * F) * W - 0.75Q * W;
      lnX = x1 * (1.5Q - 1.5Q * F) * W - 1.5Q * W;
      lnW = F * 1.5Q * (1 - x1) * W;
    }
    EXPECT_TRUE(close(fort::log(p.fCat(k.c)), lnM)) << "cation " << k.c << " anion " << k.a;
    EXPECT_TRUE(close(fort::log(p.fAn(k.a)), lnX)) << "cation " << k.c << " anion " << k.a;
    EXPECT_TRUE(close(fort::log(p.fNeut(1)), lnW)) << "cation " << k.c << " anion " << k.a;
  }
}

// H+ with HSO4- and SO4--: only the E-theta terms, for every species.
TEST_F(IonActivityTerms, UnsymmetricalMixingOfHydrogenSulphateAndSulphate) {
  Phase p;
  p.nCat(1) = 0.15Q;
  p.nAn(1) = 0.05Q;
  p.nAn(2) = 0.05Q;
  p.flag_present();
  p.set_up(298.15Q);
  const real th = DOD_RELATED::THETACALC(1, 2), thd = DOD_RELATED::THETADCALC(1, 2);
  ASSERT_LT(th, 0);  // the pair is flagged and E-theta formed
  DOD_RELATED::AXCALC = 0;
  p.coefficients();
  const real Ix = DOD_RELATED::IXCALC, x1 = p.XAN(1), x2 = p.XAN(2);
  EXPECT_TRUE(close(fort::log(p.fCat(1)), -(2 * x1 * x2 * (th + thd * (Ix - 0.5Q)))));
  EXPECT_TRUE(close(fort::log(p.fAn(2)), 2 * x1 * (th - x2 * (th + thd * (Ix - 2)))));
  EXPECT_TRUE(close(fort::log(p.fAn(1)), 2 * x2 * (th - x1 * (th + thd * (Ix - 0.5Q)))));
  EXPECT_TRUE(close(fort::log(p.fNeut(1)), -(2 * x1 * x2 * (th + thd * Ix))));
}

// Ions of one charge per sign give no E-theta term even with the flag set by
// an earlier composition.
TEST_F(IonActivityTerms, EqualChargesGiveNoUnsymmetricalTerm) {
  Phase p;
  p.nCat(1) = 0.1Q;
  p.nAn(1) = 0.05Q;
  p.nAn(2) = 0.025Q;
  p.flag_present();
  p.set_up(298.15Q);  // flags the charge pair (1, 2)
  Phase q;
  q.nCat(1) = 0.1Q;
  q.nCat(2) = 0.05Q;
  q.nAn(3) = 0.1Q;
  q.nAn(4) = 0.05Q;
  q.flag_present();
  q.set_up(298.15Q, 2);
  ASSERT_NE(DOD_RELATED::THETACALC(1, 2), 0);
  DOD_RELATED::AXCALC = 0;
  q.coefficients();
  for (int64 c = 1; c <= 2; ++c) EXPECT_TRUE(q.fCat(c) == 1) << c;
  for (int64 a = 3; a <= 4; ++a) EXPECT_TRUE(q.fAn(a) == 1) << a;
  EXPECT_TRUE(q.fNeut(1) == 1);
}

// The cation and anion routines are mirror images: the two ions of one 1:1
// salt get the same coefficient to the last bit, whatever the parameters of
// the absent ions below them.
TEST_F(IonActivityTerms, OneOneSaltGivesEqualCoefficientsBitForBit) {
  ion_test::random_store(21);
  const int64 pairs[][2] = {{3, 4}, {1, 3}, {2, 5}, {1, 1}};
  for (const auto& pr : pairs)
    for (real m : {0.01Q, 1.0Q, 6.0Q}) {
      Phase p;
      p.nW = 1;
      p.nCat(pr[0]) = m * ion_test::kMw;
      p.nAn(pr[1]) = m * ion_test::kMw;
      p.flag_present();
      p.evaluate(298.15Q);
      EXPECT_TRUE(p.fCat(pr[0]) == p.fAn(pr[1]))
          << pr[0] << "/" << pr[1] << " at " << fort::to_string(m) << ": " << fort::to_string(p.fCat(pr[0]))
          << " against " << fort::to_string(p.fAn(pr[1]));
      EXPECT_NE(p.fCat(pr[0]), 1);
    }
}

// The values of the binary terms are kept from call to call, by pair and by
// alpha at the current Ix^½, so that pairs of one alpha share them. A
// mixture of every ion, its alphas drawn from three values that many pairs
// share or all different (more than are kept at one Ix^½), at one ionic
// strength, then at another, then at the first again: each evaluation gives,
// to the last bit, what it gives with nothing kept.
TEST_F(IonActivityTerms, KeptBinaryValuesAreThoseOfTheCallsOwnIonicStrength) {
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "alphas shared" : "alphas all different");
    clean();
    ion_test::random_store(33);
    if (shared) {
      const real alphas[] = {3, 7, 13};
      int k = 0;
      for (int64 c = 1; c <= SPECIES::nCations; ++c)
        for (int64 a = 1; a <= SPECIES::nAnions; ++a) {
          DOD_RELATED::A1CA(c, a) = alphas[k++ % 3];
          DOD_RELATED::A2CA(c, a) = alphas[k++ % 3];
        }
    }
    auto mixture = [](real scale) {
      Phase p;
      p.nW = 1;
      for (int64 c = 1; c <= SPECIES::nCations; ++c) p.nCat(c) = scale * 0.01Q * static_cast<real>(c);
      for (int64 a = 1; a <= SPECIES::nAnions; ++a) p.nAn(a) = scale * 0.004Q * static_cast<real>(a);
      p.flag_present();
      return p;
    };
    Phase dilute = mixture(1), concentrated = mixture(8);
    DOD_ROUTINES::forget_pair_values();
    const std::vector<real> DILUTE = ion_test::log_coefficients(dilute, 298.15Q, 1);
    const std::vector<real> CONCENTRATED_AFTER = ion_test::log_coefficients(concentrated, 298.15Q, 1);
    EXPECT_TRUE(ion_test::log_coefficients(dilute, 298.15Q, 1) == DILUTE);
    DOD_ROUTINES::forget_pair_values();
    EXPECT_TRUE(ion_test::log_coefficients(concentrated, 298.15Q, 1) == CONCENTRATED_AFTER);
    EXPECT_FALSE(DILUTE == CONCENTRATED_AFTER);
  }
}

// A pair whose range parameter is 0 has g(0) = 0 in its own-ion term but
// exp(0) = 1 in the pair sum.
TEST_F(IonActivityTerms, ZeroRangeParameterKeepsOnlyThePairSum) {
  const real B = 2.5Q;
  DOD_RELATED::B1CA(3, 4) = B;
  Phase p;
  p.nCat(3) = 0.05Q;
  p.nAn(4) = 0.05Q;
  p.flag_present();
  p.set_up(298.15Q);
  DOD_RELATED::AXCALC = 0;
  p.coefficients();
  const real x = p.XCAT(3), Ix = DOD_RELATED::IXCALC;
  EXPECT_TRUE(close(fort::log(p.fCat(3)), -(x * x * B * (1 - 1 / (2 * Ix)))));
  EXPECT_TRUE(close(fort::log(p.fNeut(1)), -(x * x * B)));
}

// Water's Q terms carry the factor 1 - 2 x_w: with x_w = 1/2 exactly they
// vanish, elsewhere not (ions of charge 1 only, so no E-theta term).
TEST_F(IonActivityTerms, WaterQTermsVanishAtHalfWater) {
  using namespace DOD_RELATED;
  QNCCA(1, 1, 2, 3) = QNCCA(1, 2, 1, 3) = 1.5Q;
  QNCCA(1, 1, 2, 4) = QNCCA(1, 2, 1, 4) = -0.75Q;
  QNAAC(1, 3, 4, 1) = QNAAC(1, 4, 3, 1) = 2.25Q;
  QNAAC(1, 3, 4, 2) = QNAAC(1, 4, 3, 2) = 0.5Q;
  for (real nW : {1.0Q, 1.5Q}) {
    Phase p;
    p.nW = nW;
    p.nCat(1) = p.nCat(2) = p.nAn(3) = p.nAn(4) = 0.25Q;
    p.flag_present();
    p.set_up(298.15Q);
    DOD_RELATED::AXCALC = 0;
    p.coefficients();
    if (nW == 1)
      EXPECT_TRUE(p.fNeut(1) == 1);
    else
      EXPECT_NE(p.fNeut(1), 1);
    EXPECT_NE(p.fCat(1), 1);
    EXPECT_NE(p.fAn(3), 1);
  }
}

}  // namespace
