// Identities every activity model built on one excess Gibbs energy obeys:
// Gibbs-Duhem, the Debye-Hueckel limiting law, the reference state, and the
// continuity of the coefficient of an ion as its amount goes to 0.
#include <gtest/gtest.h>

#include "dod/dod_related.h"
#include "ion_activity_support.h"

namespace {

using ion_test::Phase;

class IonActivityIdentities : public ion_test::DodActivityTest {};

// Random parameters on four cations (the fourth an organic ion of charge 2)
// and the six built-in anions, E-theta on: every term family is non-zero.
// Organic anions beyond the like-ion tables (charges 1 and 2) join in the
// binary and water-salt terms and through the equivalent fractions only.
TEST_F(IonActivityIdentities, GibbsDuhemHoldsWithRandomParameters) {
  struct Case {
    std::uint64_t seed;
    int organicAnions;
  };
  for (const Case k : {Case{31, 0}, Case{32, 0}, Case{33, 2}}) {
    clean();
    ion_test::add_organic_cation(2);
    for (int i = 0; i < k.organicAnions; ++i) ion_test::add_organic_anion(static_cast<real>(i + 1));
    ion_test::random_store(k.seed);
    Phase p;
    p.nW = 1;
    const real cat[] = {0.03Q, 0.05Q, 0.04Q, 0.02Q};
    const real an[] = {0.02Q, 0.03Q, 0.025Q, 0.03Q, 0.01Q, 0.015Q, 0.01Q, 0.02Q};
    for (int64 c = 1; c <= 4; ++c) p.nCat(c) = cat[c - 1];
    for (int64 a = 1; a <= SPECIES::nAnions; ++a) p.nAn(a) = an[a - 1];
    if (k.organicAnions > 0) p.nCat(2) += 0.05Q;  // electroneutral again
    p.flag_present();
    for (real T : {250.0Q, 298.15Q}) expect_gibbs_duhem(p, T, "seed " + std::to_string(k.seed));
  }
}

// Debye-Hueckel limit at I = 1e-10 mol/kg: ln f of an ion against
// -3 z^2 Ax Ix^(1/2), and 1 - phi of the salt against A_phi |z+ z-| I^(1/2),
// with A_phi = Ax / 7.4504148 (Ax on the mole-fraction basis, 7.4504148 being
// (1000 / 18.0152)^(1/2)). The binary and water-salt terms, of order I, are far
// below the tolerance.
TEST_F(IonActivityIdentities, DebyeHueckelLimitingLaw) {
  ion_test::random_store(41);
  struct Salt {
    int64 c, a;
    real nuC, nuA, zC, zA;
  };
  const Salt salts[] = {{3, 4, 1, 1, 1, 1}, {2, 2, 2, 1, 1, 2}, {1, 3, 1, 1, 1, 1}};
  for (const Salt& s : salts)
    for (real T : {250.0Q, 298.15Q}) {
      const real I = 1e-10Q;
      const real m = I / ((s.nuC * s.zC * s.zC + s.nuA * s.zA * s.zA) / 2);
      Phase p;
      p.nW = 1;
      p.nCat(s.c) = s.nuC * m * ion_test::kMw;
      p.nAn(s.a) = s.nuA * m * ion_test::kMw;
      p.flag_present();
      p.evaluate(T);
      const real Ax = DOD_RELATED::AXCALC, rootIx = DOD_RELATED::SQRTIXCALC;
      const real lnM = fort::log(p.fCat(s.c)), lnX = fort::log(p.fAn(s.a));
      EXPECT_LT(fort::abs(lnM / (-3 * s.zC * s.zC * Ax * rootIx) - 1), 1e-4Q) << s.c << "/" << s.a;
      EXPECT_LT(fort::abs(lnX / (-3 * s.zA * s.zA * Ax * rootIx) - 1), 1e-4Q) << s.c << "/" << s.a;
      const real nu = s.nuC + s.nuA;
      const real phi = -fort::log(p.WATERACT) / (ion_test::kMw * nu * m);
      const real Aphi = DOD_ROUTINES::AFT(T) / 7.4504148Q;
      EXPECT_LT(fort::abs((1 - phi) / (Aphi * s.zC * s.zA * fort::sqrt(I)) - 1), 1e-4Q) << s.c << "/" << s.a;
    }
}

// The reference state: ln f of every ion and of water goes to 0 with the ions,
// as fast as the square root of the ionic strength.
TEST_F(IonActivityIdentities, CoefficientsTendToOneAtInfiniteDilution) {
  ion_test::random_store(42);
  real last = 1;
  for (real x : {1e-4Q, 1e-8Q, 1e-12Q, 1e-16Q, 1e-20Q}) {
    Phase p;
    p.nCat(1) = 2 * x;
    p.nCat(3) = x;
    p.nAn(2) = x;
    p.nAn(4) = x;
    p.flag_present();
    p.evaluate(298.15Q);
    const real bound = 20 * DOD_RELATED::AXCALC * DOD_RELATED::SQRTIXCALC;
    real largest = 0;
    for (real f : {p.fCat(1), p.fCat(3), p.fAn(2), p.fAn(4), p.fNeut(1)})
      largest = fort::max(largest, fort::abs(fort::log(f)));
    EXPECT_LT(largest, bound) << fort::to_string(x);
    EXPECT_LT(largest, last);
    last = largest;
  }
  EXPECT_LT(last, 1e-8Q);
}

// A flagged ion at x = 0 above the last present ion of its sign: its
// coefficient is the limit of the coefficient of a trace of it, so a gradient
// at zero amount does not depend on which other ions happen to be present.
TEST_F(IonActivityIdentities, AbsentFlaggedIonEqualsTheLimitOfATrace) {
  ion_test::add_organic_cation(2);
  ion_test::random_store(43);
  Phase base;
  base.nW = 1;
  base.nCat(1) = 0.04Q;
  base.nCat(2) = 0.03Q;
  base.nCat(3) = 0.02Q;
  base.nAn(1) = 0.02Q;
  base.nAn(2) = 0.02Q;
  base.nAn(3) = 0.03Q;
  base.nAn(4) = 0.02Q;
  base.flag_present();
  base.ICAT(4) = 1;
  base.IAN(5) = 1;
  base.IAN(6) = 1;
  Phase zero = base;
  zero.evaluate(298.15Q);
  const struct {
    bool cation;
    int64 slot;
  } traces[] = {{true, 4}, {false, 5}, {false, 6}};
  for (const auto& t : traces)
    for (real d : {1e-30Q, 1e-25Q, 1e-20Q}) {
      Phase p = base;
      (t.cation ? p.nCat(t.slot) : p.nAn(t.slot)) = d;
      p.evaluate(298.15Q);
      const real at0 = fort::log(t.cation ? zero.fCat(t.slot) : zero.fAn(t.slot));
      const real atd = fort::log(t.cation ? p.fCat(t.slot) : p.fAn(t.slot));
      EXPECT_LT(fort::abs(atd - at0), 1e4Q * d)
          << (t.cation ? "cation " : "anion ") << t.slot << " at " << fort::to_string(d) << ": "
          << fort::to_string(at0) << " against " << fort::to_string(atd);
    }
}

}  // namespace
