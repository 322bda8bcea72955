// The frame of the cation, anion and water routines: which species are
// evaluated, what is written where, the neutral guard, the switches and the
// trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.h"
#include "dod/dod_related.h"
#include "ion_activity_support.h"
#include "platform/fformat.h"

namespace {

using ion_test::Phase;
using DOD_ROUTINES::IonActivitySwitches;

class IonActivityFrame : public ion_test::DodActivityTest {
 protected:
  // Every built-in ion present, a random store, at 298.15 K.
  static Phase mixture() {
    Phase p;
    const real cat[] = {0.02Q, 0.03Q, 0.015Q};
    const real an[] = {0.01Q, 0.012Q, 0.008Q, 0.01Q, 0.007Q, 0.004Q};
    for (int64 c = 1; c <= 3; ++c) p.nCat(c) = cat[c - 1];
    for (int64 a = 1; a <= 6; ++a) p.nAn(a) = an[a - 1];
    p.flag_present();
    return p;
  }
};

constexpr real kUnset = 7.25Q;  // a value no routine writes

TEST_F(IonActivityFrame, WithoutIonsFlaggedSpeciesGetOneAndOthersZero) {
  ion_test::random_store(11);
  Phase p;  // water only
  p.INEUT(1) = 1;
  p.ICAT(2) = 1;
  p.IAN(2) = 1;
  p.IAN(5) = 1;
  p.fCat.fill(kUnset);
  p.fAn.fill(kUnset);
  p.fNeut.fill(kUnset);
  p.evaluate(298.15Q);
  for (int64 c = 1; c <= 13; ++c)
    EXPECT_TRUE(p.fCat(c) == (c == 2 ? 1 : c <= 3 ? 0 : kUnset)) << "cation " << c;
  for (int64 a = 1; a <= 26; ++a)
    EXPECT_TRUE(p.fAn(a) == (a == 2 || a == 5 ? 1 : a <= 6 ? 0 : kUnset)) << "anion " << a;
  EXPECT_TRUE(p.fNeut(1) == 1);
  EXPECT_TRUE(p.fNeut(2) == 0);  // NH3 is not flagged
  EXPECT_TRUE(p.fNeut(3) == kUnset);
  EXPECT_TRUE(p.WATERACT == 1);
  EXPECT_TRUE(p.SELECTACT == -1);  // the single result is left alone
}

TEST_F(IonActivityFrame, ASelectedSpeciesWritesOnlyTheSingleResult) {
  ion_test::random_store(12);
  Phase p = mixture();
  p.evaluate(298.15Q);
  const Phase all = p;
  p.fCat.fill(kUnset);
  p.fAn.fill(kUnset);
  p.fNeut.fill(kUnset);
  p.ICAT.fill(0);  // the flags are not consulted
  p.IAN.fill(0);

  struct Case {
    int kind;  // 1 cation, -1 anion, 0 neutral
    int64 species;
    real expected;
  };
  const Case cases[] = {{1, 2, all.fCat(2)}, {-1, 5, all.fAn(5)}, {0, 1, all.fNeut(1)}};
  for (const Case& k : cases) {
    p.SELECTACT = kUnset;
    p.WATERACT = kUnset;
    if (k.kind == 1) DOD_ROUTINES::NCATION(p.XCAT, p.XAN, p.XNEUT, k.species, p.SELECTACT, p.ICAT, p.fCat, p.LIMITS);
    if (k.kind == -1) DOD_ROUTINES::NANION(p.XCAT, p.XAN, p.XNEUT, k.species, p.SELECTACT, p.IAN, p.fAn, p.LIMITS);
    if (k.kind == 0)
      DOD_ROUTINES::NNEUTRAL(p.XCAT, p.XAN, p.XNEUT, k.species, p.SELECTACT, p.INEUT, p.fNeut, p.WATERACT,
                             p.WATERAUX, p.LIMITS);
    EXPECT_TRUE(p.SELECTACT == k.expected) << "kind " << k.kind;
  }
  EXPECT_TRUE(p.WATERACT == all.WATERACT);
  for (int64 i = 1; i <= 13; ++i) EXPECT_TRUE(p.fCat(i) == kUnset);
  for (int64 i = 1; i <= 26; ++i) EXPECT_TRUE(p.fAn(i) == kUnset);
  for (int64 i = 1; i <= 22; ++i) EXPECT_TRUE(p.fNeut(i) == kUnset);

  // A species number the model's list does not hold: nothing is written.
  p.SELECTACT = kUnset;
  DOD_ROUTINES::NCATION(p.XCAT, p.XAN, p.XNEUT, 7, p.SELECTACT, p.ICAT, p.fCat, p.LIMITS);
  DOD_ROUTINES::NANION(p.XCAT, p.XAN, p.XNEUT, 9, p.SELECTACT, p.IAN, p.fAn, p.LIMITS);
  EXPECT_TRUE(p.SELECTACT == kUnset);

  // No species of the kind at all: not even a selected one is answered.
  SPECIES::nCations = 0;
  DOD_ROUTINES::NCATION(p.XCAT, p.XAN, p.XNEUT, 1, p.SELECTACT, p.ICAT, p.fCat, p.LIMITS);
  EXPECT_TRUE(p.SELECTACT == kUnset);
  SPECIES::nCations = 3;

  // The early exit of a phase without ions answers 1.
  Phase w;
  w.set_up(298.15Q);
  w.SELECTACT = kUnset;
  DOD_ROUTINES::NANION(w.XCAT, w.XAN, w.XNEUT, 2, w.SELECTACT, w.IAN, w.fAn, w.LIMITS);
  EXPECT_TRUE(w.SELECTACT == 1);
}

TEST_F(IonActivityFrame, WaterActivityAndItsCompanionValue) {
  ion_test::random_store(13);
  Phase p = mixture();
  p.evaluate(298.15Q);
  EXPECT_TRUE(p.WATERACT == p.XNEUT(1) * p.fNeut(1));
  EXPECT_TRUE(p.WATERAUX == -99);
  EXPECT_NE(p.fNeut(1), 1);

  IonActivitySwitches.lWaterAuxLog = true;
  p.coefficients();
  EXPECT_TRUE(p.WATERAUX == 1 - fort::log(p.XNEUT(1)) * fort::log(p.fNeut(1)));

  // Water not flagged: coefficient 0, the two values not written.
  p.INEUT(1) = 0;
  p.WATERACT = kUnset;
  p.WATERAUX = kUnset;
  p.coefficients();
  EXPECT_TRUE(p.fNeut(1) == 0);
  EXPECT_TRUE(p.WATERACT == kUnset);
  EXPECT_TRUE(p.WATERAUX == kUnset);
}

TEST_F(IonActivityFrame, ANeutralOtherThanWaterEndsTheRun) {
  ion_test::random_store(14);
  Phase p = mixture();
  p.set_up(298.15Q);
  p.INEUT(2) = 1;  // NH3
  p.fNeut(2) = kUnset;
  const auto out = ion_test::capture(UNITS::nUnit_Err, [&] {
    DOD_ROUTINES::NNEUTRAL(p.XCAT, p.XAN, p.XNEUT, 0, p.SELECTACT, p.INEUT, p.fNeut, p.WATERACT, p.WATERAUX,
                           p.LIMITS);
  });
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(out.text,
            "\n"
            " Error - DOD activity coefficient requested for neutral  2, the limit is 1.\n"
            " Stop in routine NNeutral.\n");
  EXPECT_TRUE(p.fNeut(2) == kUnset);  // nothing is stored for it
}

// The Y, X and Z terms and the neutral-neutral terms have tables of one
// element: with the switch on, and even with those elements set, every
// coefficient keeps its bits.
TEST_F(IonActivityFrame, HigherOrderTermsChangeNoBit) {
  ion_test::add_organic_cation(2);
  ion_test::random_store(15);
  Phase p = mixture();
  p.nCat(4) = 0.01Q;
  p.flag_present();
  p.evaluate(250.0Q);
  const Phase off = p;

  using namespace DOD_RELATED;
  YNNCA(1, 1, 1, 1) = XCCCA(1, 1, 1, 1) = XAAAC(1, 1, 1, 1) = ZCCAA(1, 1, 1, 1) = 3.5Q;
  WNN(1, 1) = UNN(1, 1) = CNNN(1, 1, 1) = -2.5Q;
  IonActivitySwitches.lHigherOrder = true;
  p.evaluate(250.0Q, 2);
  for (int64 c = 1; c <= 4; ++c) EXPECT_TRUE(p.fCat(c) == off.fCat(c)) << "cation " << c;
  for (int64 a = 1; a <= 6; ++a) EXPECT_TRUE(p.fAn(a) == off.fAn(a)) << "anion " << a;
  EXPECT_TRUE(p.fNeut(1) == off.fNeut(1));
  EXPECT_TRUE(p.WATERACT == off.WATERACT);
}

// The pair functions g and exp are kept from call to call with their
// arguments: a changed alpha or ionic strength is taken up, and a return to
// earlier values gives the earlier bits.
TEST_F(IonActivityFrame, KeptPairFunctionsFollowTheirArguments) {
  ion_test::random_store(17);
  Phase p = mixture();
  p.evaluate(298.15Q);
  const Phase first = p;
  const real alpha = DOD_RELATED::A1CA(2, 4);
  DOD_RELATED::A1CA(2, 4) = alpha * 1.5Q;
  p.evaluate(298.15Q, 2);
  EXPECT_NE(p.fCat(2), first.fCat(2));
  EXPECT_NE(p.fAn(4), first.fAn(4));
  EXPECT_NE(p.fNeut(1), first.fNeut(1));
  const Phase changed = p;

  Phase q = mixture();
  q.nCat(1) *= 1.01Q;  // another ionic strength in between
  q.evaluate(298.15Q, 2);
  DOD_RELATED::A1CA(2, 4) = alpha;
  p.evaluate(298.15Q, 2);
  for (int64 c = 1; c <= 3; ++c) EXPECT_TRUE(p.fCat(c) == first.fCat(c)) << c;
  for (int64 a = 1; a <= 6; ++a) EXPECT_TRUE(p.fAn(a) == first.fAn(a)) << a;
  EXPECT_TRUE(p.fNeut(1) == first.fNeut(1));

  // The changed alpha again, after the store is rebuilt: the bits it gave before.
  ion_test::random_store(17);
  DOD_RELATED::A1CA(2, 4) = alpha * 1.5Q;
  p.evaluate(298.15Q, 2);
  EXPECT_TRUE(p.fCat(2) == changed.fCat(2));
  EXPECT_TRUE(p.fNeut(1) == changed.fNeut(1));
}

// The values after "= " in the records of one species' term list.
std::vector<real> term_values(const std::vector<std::string>& recs) {
  std::vector<real> v;
  for (const std::string& r : recs)
    for (std::size_t k = r.find("= "); k != std::string::npos; k = r.find("= ", k + 1)) {
      std::string_view field = std::string_view(r).substr(k + 2, 27);
      while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
      real x = 0;
      EXPECT_TRUE(fort::parse_real(field, x)) << r;
      v.push_back(x);
    }
  return v;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> recs;
  std::size_t b = 0;
  for (std::size_t e = text.find('\n'); e != std::string::npos; b = e + 1, e = text.find('\n', b))
    recs.push_back(text.substr(b, e - b));
  return recs;
}

// The trace lists every term with the sign it carries into ln f: the terms of
// each species add up to the logarithm of its coefficient.
TEST_F(IonActivityFrame, TraceListsTermsThatAddUpToTheLogarithm) {
  ion_test::random_store(16);
  Phase p = mixture();
  p.ICAT.fill(0);
  p.IAN.fill(0);
  p.ICAT(2) = 1;
  p.IAN(2) = 1;
  p.set_up(298.15Q);
  IonActivitySwitches.lTrace = true;
  const auto out = ion_test::capture(UNITS::nUnit_Dia, [&] { p.coefficients(); });
  const std::vector<std::string> recs = split(out.text);
  // Per species: blank, Ax, f, Ix, blank, then 5 records of terms (water 4).
  ASSERT_EQ(recs.size(), 10U + 10U + 9U);
  EXPECT_EQ(recs[0], "");
  EXPECT_EQ(recs[1], fort::format("(' (CATION): Ax = ',E27.20)", DOD_RELATED::AXCALC));
  EXPECT_EQ(recs[2], fort::format("(1X,'fC  = ',E27.20)", p.fCat(2)));
  EXPECT_EQ(recs[3], fort::format("(1X,'Ix  = ',E27.20)", DOD_RELATED::IXCALC));
  EXPECT_EQ(recs[4], "");
  EXPECT_EQ(recs[11].substr(0, 15), " (ANION): Ax = ");
  EXPECT_EQ(recs[12], fort::format("(1X,'fA = ',E27.20)", p.fAn(2)));
  EXPECT_EQ(recs[21].substr(0, 17), " (NEUTRAL): Ax = ");
  EXPECT_EQ(recs[22], fort::format("(1X,'fN = ',E27.20)", fort::log(p.fNeut(1))));

  struct Block {
    std::size_t first, count, terms;
    real lnf;
  };
  const Block blocks[] = {{5, 5, 20, fort::log(p.fCat(2))},
                          {15, 5, 20, fort::log(p.fAn(2))},
                          {25, 4, 21, fort::log(p.fNeut(1))}};
  for (const Block& b : blocks) {
    const auto v = term_values(std::vector<std::string>(recs.begin() + static_cast<long>(b.first),
                                                        recs.begin() + static_cast<long>(b.first + b.count)));
    ASSERT_EQ(v.size(), b.terms);
    real sum = 0, mag = 0;
    for (real x : v) {
      sum += x;
      mag += fort::abs(x);
    }
    EXPECT_LT(fort::abs(sum - b.lnf), 1e-19Q * mag) << "block at " << b.first;
  }
}

}  // namespace
