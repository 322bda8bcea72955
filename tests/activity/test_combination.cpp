// Putting the sides of a phase together: NH3 added to the DOD ions and water,
// the organic side combined with the inorganic one, and the ion-organic
// interaction terms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/zulextcalcs_routines.h"
#include "activity_support.h"

namespace {

using activity_test::ActivityTest;
using activity_test::rel;
using fort::FArray;
using PITZIONORGPARAS_DATA::LAMBDANA;
using PITZIONORGPARAS_DATA::LAMBDANC;
using PITZIONORGPARAS_DATA::ZETANCA;

// The lists of one phase as the entry hands them to the combining routines.
struct Lists {
  FArray<real, 2> MOLES{"MOLES_SPECIES", 3, 60};
  FArray<real, 1> CAT{"CATACTARRAY", 13}, AN{"ANACTARRAY", 26};
  FArray<real, 1> NEUT{"NEUTACTARRAY", 22}, NEUTA{"NEUTACTARRAYA", 22}, NEUTB{"NEUTACTARRAYB", 22};
  FArray<int64, 1> ICAT{"ICATARRAY", 13}, IAN{"IANARRAY", 26}, INEUT{"INEUTARRAY", 22};
  Lists() {
    for (auto* a : {&MOLES}) a->fill(0);
    for (auto* a : {&CAT, &AN, &NEUT, &NEUTA, &NEUTB}) a->fill(0);
    for (auto* a : {&ICAT, &IAN, &INEUT}) a->fill(0);
  }
  void zul() {
    ACTCOEFFCALCS_ROUTINES::ZULEXTENDED(298.15Q, MOLES, CAT, AN, NEUTA, ICAT, IAN, INEUT);
  }
  void combine() {
    ACTCOEFFCALCS_ROUTINES::COMBINEJAS(298.15Q, MOLES, CAT, AN, NEUT, NEUTA, NEUTB, ICAT, IAN, INEUT);
  }
};

constexpr real kTight = 1e-32Q;

// ------------------------------------------------------------------ NH3

TEST_F(ActivityTest, AmmoniaJoinsTheBasisOfIonsAndWater) {
  Lists l;
  l.MOLES(3, 1) = 1, l.MOLES(3, 2) = 0.25Q, l.MOLES(1, 1) = 0.1Q, l.MOLES(2, 3) = 0.1Q;
  l.ICAT(1) = 1, l.IAN(3) = 1, l.INEUT(2) = 1;
  l.CAT(1) = 0.7Q, l.AN(3) = 0.8Q, l.NEUTA(1) = 0.9Q;
  l.CAT(2) = 0.55Q;  // not flagged: kept
  l.zul();
  EXPECT_LT(rel(l.NEUTA(2), 1.16Q), kTight) << activity_test::e(l.NEUTA(2));
  EXPECT_LT(rel(l.CAT(1), 0.7Q * 29 / 24), kTight);
  EXPECT_LT(rel(l.AN(3), 0.8Q * 29 / 24), kTight);
  EXPECT_LT(rel(l.NEUTA(1), 0.87Q), kTight);
  EXPECT_EQ(l.CAT(2), 0.55Q);
  // The water activity of the mixture, 0.6, is the base one (0.9/1.2) times
  // the water activity of NH3 in the water alone (1/1.25).
  EXPECT_LT(rel(l.NEUTA(1) / 1.45Q, (0.9Q / 1.2Q) * (1 / 1.25Q)), kTight);
  // Without ions: water 1 and NH3 1 stay an ideal pair.
  Lists w;
  w.MOLES(3, 1) = 1, w.MOLES(3, 2) = 0.25Q, w.INEUT(2) = 1, w.NEUTA(1) = 1;
  w.zul();
  EXPECT_LT(rel(w.NEUTA(1), 1), kTight);
  EXPECT_LT(rel(w.NEUTA(2), 1), kTight);
  // NH3 by itself in water mixes ideally at any temperature.
  for (const real T : {190.0Q, 298.15Q, 330.0Q}) {
    real f = 0, aw = 0;
    ZULEXTCALCS_ROUTINES::NH3_SINGLE(T, 0.25Q, 1, f, aw);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(aw, 1 / 1.25Q);
  }
}

TEST_F(ActivityTest, AmmoniaWithoutWaterKeepsTheIonActivitiesThroughTheAmounts) {
  Lists l;
  l.MOLES(3, 2) = 0.3Q, l.MOLES(1, 2) = 0.1Q, l.MOLES(2, 4) = 0.1Q;
  l.ICAT(2) = 1, l.IAN(4) = 1, l.INEUT(2) = 1;
  l.CAT(2) = 0.6Q, l.AN(4) = 0.4Q, l.NEUTA(1) = 0.9Q;
  l.zul();
  // Amounts: ions 0.2, all 0.5. Activities kept: f' = f 0.5/0.2; NH3 alone.
  EXPECT_LT(rel(l.CAT(2), 0.6Q * 2.5Q), kTight);
  EXPECT_LT(rel(l.AN(4), 0.4Q * 2.5Q), kTight);
  EXPECT_LT(rel(l.NEUTA(2) * (0.3Q / 0.5Q), 1), kTight);
  EXPECT_EQ(l.NEUTA(1), 1);
}

// ------------------------------------------------------------------ combination

// nW 1, cation and anion 0.1 each, an organic compound 0.5: the ion
// coefficients scale by 1.7/1.2, the organic one by 1.7/1.5, the product of
// the water coefficients by 1.7/1.8; without parameters the terms are 0.
TEST_F(ActivityTest, TheSidesCombineByTheirWaterFractions) {
  SPECIES::nNeutrals = 3;
  for (const bool nh3 : {false, true}) {
    SCOPED_TRACE(nh3 ? "with NH3" : "without NH3");
    Lists l;
    l.MOLES(3, 1) = 1, l.MOLES(1, 1) = 0.1Q, l.MOLES(2, 3) = 0.1Q, l.MOLES(3, 3) = 0.5Q;
    if (nh3) l.MOLES(3, 2) = 0.2Q;
    l.ICAT(1) = 1, l.IAN(3) = 1, l.INEUT(1) = 1, l.INEUT(3) = 1, l.INEUT(2) = nh3 ? 1 : 0;
    l.CAT(1) = 0.7Q, l.AN(3) = 0.8Q, l.NEUTA(1) = 0.9Q, l.NEUTA(2) = 1.1Q, l.NEUTB(1) = 0.95Q, l.NEUTB(3) = 1.3Q;
    l.combine();
    const real a = nh3 ? 1.4Q : 1.2Q, all = a + 0.5Q;  // nW + inorganic solutes, + organic
    EXPECT_LT(rel(l.CAT(1), 0.7Q * all / a), 1e-31Q) << activity_test::e(l.CAT(1));
    EXPECT_LT(rel(l.AN(3), 0.8Q * all / a), 1e-31Q);
    EXPECT_LT(rel(l.NEUT(3), 1.3Q * all / 1.5Q), 1e-31Q);
    EXPECT_LT(rel(l.NEUT(1), 0.9Q * 0.95Q * all / (a * 1.5Q)), kTight);
    if (nh3) {
      EXPECT_LT(rel(l.NEUT(2), 1.1Q * all / a), kTight);
    } else {
      EXPECT_LT(rel(l.CAT(1), 0.7Q * 1.7Q / 1.2Q), 1e-31Q);
      EXPECT_LT(rel(l.NEUT(3), 1.3Q * 1.7Q / 1.5Q), 1e-31Q);
      EXPECT_LT(rel(l.NEUT(1), 0.9Q * 0.95Q * 1.7Q / 1.8Q), kTight);
    }
  }
}

// With interaction parameters: every ion and NH3 keeps the activity of the
// inorganic side times exp(its term), every organic neutral that of the
// organic side times exp(its term), and the water activity is the product of
// the sides' times the factor. NH3 takes no term.
TEST_F(ActivityTest, EachSpeciesKeepsTheActivityOfItsSide) {
  SPECIES::nNeutrals = 4;
  LAMBDANC(3, 1) = 0.05Q, LAMBDANC(4, 2) = -0.03Q, LAMBDANA(3, 2) = 0.02Q, LAMBDANA(4, 4) = 0.04Q;
  ZETANCA(3, 1, 2) = 0.01Q, ZETANCA(4, 2, 4) = -0.02Q, LAMBDANC(2, 1) = 0.5Q;
  Lists l;
  const real nW = 2, c1 = 0.1Q, c2 = 0.15Q, a2 = 0.05Q, a4 = 0.15Q, nh3 = 0.07Q, o3 = 0.3Q, o4 = 0.11Q;
  l.MOLES(3, 1) = nW, l.MOLES(1, 1) = c1, l.MOLES(1, 2) = c2, l.MOLES(2, 2) = a2, l.MOLES(2, 4) = a4;
  l.MOLES(3, 2) = nh3, l.MOLES(3, 3) = o3, l.MOLES(3, 4) = o4;
  for (const int64 i : {1, 2}) l.ICAT(i) = 1;
  for (const int64 i : {2, 4}) l.IAN(i) = 1;
  for (const int64 i : {1, 2, 3, 4}) l.INEUT(i) = 1;
  l.CAT(1) = 0.71Q, l.CAT(2) = 0.62Q, l.AN(2) = 0.33Q, l.AN(4) = 0.84Q;
  l.NEUTA(1) = 0.93Q, l.NEUTA(2) = 1.2Q, l.NEUTB(1) = 0.97Q, l.NEUTB(3) = 1.4Q, l.NEUTB(4) = 0.6Q;
  const Lists before = l;

  FArray<real, 1> tc("CATIONMIXTERM", 13), ta("ANIONMIXTERM", 26), tn("NEUTRALMIXTERM", 22);
  real factor = -5;
  ACTCOEFFCALCS_ROUTINES::IONORGINTERACT(298.15Q, l.MOLES, tc, ta, tn, factor, l.ICAT, l.IAN, l.INEUT);
  l.combine();

  const real sumA = c1 + c2 + a2 + a4 + nh3, sumB = o3 + o4, all = nW + sumA + sumB;
  auto ion = [&](real f0, real n, real f1, real term) {
    EXPECT_LT(rel(f1 * n / all, f0 * n / (nW + sumA) * fort::exp(term)), 1e-31Q);
  };
  ion(before.CAT(1), c1, l.CAT(1), tc(1));
  ion(before.CAT(2), c2, l.CAT(2), tc(2));
  ion(before.AN(2), a2, l.AN(2), ta(2));
  ion(before.AN(4), a4, l.AN(4), ta(4));
  ion(before.NEUTA(2), nh3, l.NEUT(2), 0);
  EXPECT_NE(tn(2), 0);  // computed for NH3, and not used
  EXPECT_NE(tc(1), 0);
  EXPECT_NE(ta(4), 0);
  for (const int64 n : {3, 4})
    EXPECT_LT(rel(l.NEUT(n) * l.MOLES(3, n) / all,
                  before.NEUTB(n) * l.MOLES(3, n) / (nW + sumB) * fort::exp(tn(n))),
              1e-31Q);
  EXPECT_NE(factor, 1);
  EXPECT_LT(rel(l.NEUT(1) * nW / all, (0.93Q * nW / (nW + sumA)) * (0.97Q * nW / (nW + sumB)) * factor), 1e-31Q);
}

TEST_F(ActivityTest, AnUnflaggedWaterUsesNoInteractionFactor) {
  SPECIES::nNeutrals = 3;
  LAMBDANC(3, 1) = 0.05Q;
  Lists l;
  l.MOLES(3, 1) = 1, l.MOLES(1, 1) = 0.1Q, l.MOLES(2, 3) = 0.1Q, l.MOLES(3, 3) = 0.5Q;
  l.ICAT(1) = 1;
  l.NEUTA(1) = 0.9Q, l.NEUTB(1) = 0.95Q, l.CAT(1) = 0.7Q;
  l.NEUT(3) = 4.5Q, l.AN(3) = 0.8Q;  // unflagged: kept
  l.combine();
  EXPECT_LT(rel(l.NEUT(1), 0.9Q * 0.95Q * 1.7Q / 1.8Q), kTight);
  EXPECT_EQ(l.NEUT(3), 4.5Q);
  EXPECT_EQ(l.AN(3), 0.8Q);
}

TEST_F(ActivityTest, SidesWithoutWaterKeepTheirActivitiesThroughTheAmounts) {
  SPECIES::nNeutrals = 3;
  LAMBDANC(3, 1) = 0.2Q;
  Lists l;
  l.MOLES(1, 1) = 0.1Q, l.MOLES(2, 3) = 0.1Q, l.MOLES(3, 2) = 0.2Q, l.MOLES(3, 3) = 0.6Q;
  for (auto* f : {&l.ICAT}) (*f)(1) = 1;
  l.IAN(3) = 1, l.INEUT(1) = 1, l.INEUT(2) = 1, l.INEUT(3) = 1;
  l.CAT(1) = 0.7Q, l.AN(3) = 0.8Q, l.NEUTA(1) = 0.9Q, l.NEUTA(2) = 1.1Q, l.NEUTB(1) = 0.95Q, l.NEUTB(3) = 1.3Q;
  l.combine();
  // Inorganic 0.4, organic 0.6, all 1.0.
  EXPECT_LT(rel(l.CAT(1), 0.7Q / 0.4Q), kTight);
  EXPECT_LT(rel(l.AN(3), 0.8Q / 0.4Q), kTight);
  EXPECT_LT(rel(l.NEUT(2), 1.1Q / 0.4Q), kTight);
  EXPECT_LT(rel(l.NEUT(3), 1.3Q / 0.6Q), kTight);
  EXPECT_EQ(l.NEUT(1), 1);
}

TEST_F(ActivityTest, ACombinationOfAnotherShapeStops) {
  Lists l;
  FArray<real, 2> wide("MOLES_SPECIES", 9, 60);
  wide.fill(0);
  const activity_test::Stop s = activity_test::stop_of([&] {
    ACTCOEFFCALCS_ROUTINES::COMBINEJAS(298.15Q, wide, l.CAT, l.AN, l.NEUT, l.NEUTA, l.NEUTB, l.ICAT, l.IAN, l.INEUT);
  });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"", " Error - the shape of the argument Moles_Species is",
                                                " is incorrect. Stop in routine CombineJAS.",
                                                "   Shape of Moles_Species =  9 60."}));
}

// ------------------------------------------------------------------ interaction terms

struct Terms {
  FArray<real, 1> c{"CATIONMIXTERM", 13}, a{"ANIONMIXTERM", 26}, n{"NEUTRALMIXTERM", 22};
  real water = -5;
  void of(const Lists& l) {
    ACTCOEFFCALCS_ROUTINES::IONORGINTERACT(298.15Q, l.MOLES, c, a, n, water, l.ICAT, l.IAN, l.INEUT);
  }
};

constexpr real kFactorOfOneMole = 55.50868155779563923797681957458146Q;

TEST_F(ActivityTest, InteractionTermsOfOneNeutralCationPair) {
  SPECIES::nNeutrals = 3;
  const real lambda = 0.12Q;
  Lists l;
  l.MOLES(3, 1) = 1, l.MOLES(1, 1) = 0.1Q, l.MOLES(3, 3) = 0.5Q, l.MOLES(2, 3) = 0.1Q;
  l.ICAT(1) = 1, l.INEUT(1) = 1, l.INEUT(3) = 1, l.IAN(3) = 1;
  Terms none;
  none.of(l);
  for (int64 i = 1; i <= 13; ++i) EXPECT_EQ(none.c(i), 0);
  for (int64 i = 1; i <= 26; ++i) EXPECT_EQ(none.a(i), 0);
  for (int64 i = 1; i <= 22; ++i) EXPECT_EQ(none.n(i), 0);
  EXPECT_EQ(none.water, 1);

  LAMBDANC(3, 1) = lambda;
  Terms t;
  t.of(l);
  const real F = kFactorOfOneMole;
  EXPECT_LT(rel(t.c(1), 2 * lambda * 0.5Q * F), kTight) << activity_test::e(t.c(1));
  EXPECT_LT(rel(t.n(3), 2 * lambda * 0.1Q * F), kTight);
  EXPECT_LT(rel(t.water, fort::exp(-0.0360304Q * lambda * 0.5Q * 0.1Q * F * F)), 1e-31Q);
  EXPECT_EQ(t.a(3), 0);
  // Unflagged species keep 0 whatever their parameters; the water factor is
  // 1 when water is not flagged.
  l.ICAT(1) = 0, l.INEUT(1) = 0;
  Terms u;
  u.of(l);
  EXPECT_EQ(u.c(1), 0);
  EXPECT_EQ(u.water, 1);
  EXPECT_LT(rel(u.n(3), t.n(3)), kTight);
  // The ion terms leave out NH3's slot, the neutral terms include it.
  activity_test::clean_run();
  LAMBDANC(2, 1) = lambda;
  Lists m;
  m.MOLES(3, 1) = 1, m.MOLES(1, 1) = 0.1Q, m.MOLES(3, 2) = 0.5Q;
  m.ICAT(1) = 1, m.INEUT(2) = 1;
  Terms v;
  v.of(m);
  EXPECT_EQ(v.c(1), 0);
  EXPECT_LT(rel(v.n(2), 2 * lambda * 0.1Q * F), kTight);
  // Without water there are no molalities: every term 0, the factor 1.
  m.MOLES(3, 1) = 0;
  m.INEUT(1) = 1;
  Terms dry;
  dry.of(m);
  EXPECT_EQ(dry.n(2), 0);
  EXPECT_EQ(dry.water, 1);
}

// With W equal to the molality constant, one mole is one mol/kg; a cation
// term of 2 lambda: 6.9 in magnitude passes, 7 stops.
TEST_F(ActivityTest, TermsBeyondTheirLimitStop) {
  SPECIES::nNeutrals = 3;
  struct Case {
    real lambda;
    bool stops;
  };
  for (const Case& c : {Case{3.45Q, false}, Case{-3.45Q, false}, Case{3.5Q, true}, Case{-3.5Q, true}}) {
    SCOPED_TRACE(activity_test::e(c.lambda));
    LAMBDANC(3, 1) = c.lambda;
    Lists l;
    l.MOLES(3, 1) = kFactorOfOneMole, l.MOLES(3, 3) = 1, l.MOLES(1, 1) = 1e-9Q;
    l.ICAT(1) = 1;
    Terms t;
    const activity_test::Stop s = activity_test::stop_of([&] { t.of(l); });
    EXPECT_EQ(s.status, c.stops ? 1 : -1);
    if (!c.stops) {
      EXPECT_EQ(t.c(1), 2 * c.lambda);
    }
  }
}

// Twelve organic compounds: fourteen neutral slots, so fourteen rows; the
// cation column past its thirteen slots shows 0.
TEST_F(ActivityTest, TheListingOfTermsHasARowPerSlotOfTheLargestKind) {
  SPECIES::nNeutrals = 14;
  LAMBDANC(14, 1) = 3.5Q;
  LAMBDANA(5, 3) = 0.25Q;
  Lists l;
  l.MOLES(3, 1) = kFactorOfOneMole, l.MOLES(3, 14) = 1, l.MOLES(1, 1) = 0.5Q, l.MOLES(2, 3) = 0.5Q;
  l.MOLES(3, 5) = 2;
  l.ICAT(1) = 1, l.IAN(3) = 1, l.INEUT(1) = 1, l.INEUT(14) = 1;
  Terms t;
  const activity_test::Stop s = activity_test::stop_of([&] { t.of(l); });
  EXPECT_EQ(s.status, 1);
  const std::vector<std::string> head = {
      "",
      " Error - an ion/neutral interaction contribution to one or",
      " more activity coefficients exceeds set limits. This is",
      " probably caused by aqueous phase concentrations for the",
      " current iteration that are too high. Stop in routine",
      " IonOrgInteract. Molalities and interaction terms are listed",
      " below:",
      "",
      "  I  mCation      Mix Term    mAnion       Mix Term    mNeutral     Mix Term",
  };
  ASSERT_EQ(s.lines.size(), head.size() + 14);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(s.lines[k], head[k]);
  // Row 1 shows the water's molality and factor in the neutral columns.
  EXPECT_EQ(s.lines[9], "  1  0.500E+00  0.700E+00001  0.000E+00  0.000E+00000  0.555E+02  0.930E+00000");
  EXPECT_EQ(s.lines[10], "  2  0.000E+00  0.000E+00000  0.000E+00  0.000E+00000  0.000E+00  0.000E+00000");
  EXPECT_EQ(s.lines[11], "  3  0.000E+00  0.000E+00000  0.500E+00  0.100E+00001  0.000E+00  0.000E+00000");
  EXPECT_EQ(s.lines[13], "  5  0.000E+00  0.000E+00000  0.000E+00  0.000E+00000  0.200E+01  0.000E+00000");
  EXPECT_EQ(s.lines[22], " 14  0.000E+00  0.000E+00000  0.000E+00  0.000E+00000  0.100E+01  0.350E+00001");
}

}  // namespace
