// The DOD parameter sets: anchors of each set, what they share, how the store
// persists, and the temperature forms' derivatives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dod_params_fixture.h"

namespace dod_test {
namespace {

using namespace DOD_RELATED;

// Any model name other than "trop" or "25oC" falls through to the "friese" set, so a misspelt name
// silently runs that set.
void run_set(std::string_view model, real T) {
  if (model == "trop") DOD_ROUTINES::PARASET_TROP(T);
  else if (model == "25oC") DOD_ROUTINES::PARASET_T298(T);
  else DOD_ROUTINES::PARASET_FRIESE(T);
}

// An element of the store read back by a test.
using Read = std::function<real()>;
// One expected value of the store. `read` is called only after the set has run, so each lambda
// reads the value left by the latest set call. `name` labels failures.
struct Anchor {
  const char* name;
  Read read;
  real expected;
  real rel;  // 0: exact
};
// Compares bit for bit with Same when `rel` is 0, otherwise within relative tolerance `rel`.
// `where` names the temperature in the failure message.
void check(const std::vector<Anchor>& anchors, const std::string& where) {
  for (const Anchor& a : anchors) {
    if (a.rel == 0) EXPECT_TRUE(Same(a.read(), a.expected)) << a.name << " at " << where;
    else EXPECT_TRUE(RelNear(a.read(), a.expected, a.rel)) << a.name << " at " << where;
  }
}

// Derives from DodTest so every test here runs with that fixture's set-up between tests.
class DodParamSets : public DodTest {};

// ------------------------------------------------------------ "trop"
TEST_F(DodParamSets, TropAnchors) {
  // A temperature and the anchors that must hold after PARASET_TROP has run at it.
  struct AtT {
    real T;
    std::vector<Anchor> anchors;
  };
  // WAAC(2,5,1) is checked at 280, 298.15 and 310 K, so its temperature dependence is sampled on
  // both sides of 298.15 K. Each value is checked in both anion orders.
  const AtT cases[] = {
      {280.0Q,
       {{"WAAC(2,5,1)", [] { return WAAC(2, 5, 1); }, 3.5579325Q, 1e-32Q},
        {"WAAC(5,2,1)", [] { return WAAC(5, 2, 1); }, 3.5579325Q, 1e-32Q}}},
      {298.15Q,
       {{"WAAC(2,5,1)", [] { return WAAC(2, 5, 1); }, -5.31288Q, 0},
        {"WAAC(5,2,1)", [] { return WAAC(5, 2, 1); }, -5.31288Q, 0},
        {"B1CA(1,1)", [] { return B1CA(1, 1); }, 38.24605424Q, 2e-10Q},
        {"B1CA(1,3)", [] { return B1CA(1, 3); }, 12.51328469Q, 2e-10Q},
        {"B1CA(2,2)", [] { return B1CA(2, 2); }, 13.99385Q, 0},
        {"B1CA(2,3)", [] { return B1CA(2, 3); }, 13.0466Q, 0},
        {"UCCA(1,2,3)", [] { return UCCA(1, 2, 3); }, -1.0055Q, 0},
        {"UAAC(4,2,2)", [] { return UAAC(4, 2, 2); }, 1.0709Q, 0},
        {"WAAC(3,1,1)", [] { return WAAC(3, 1, 1); }, -4.28Q, 0},
        {"A2CA(1,1)", [] { return A2CA(1, 1); }, 0, 0},
        {"B2CA(1,1)", [] { return B2CA(1, 1); }, 0, 0}}},
      {310.0Q,
       {{"WAAC(2,5,1)", [] { return WAAC(2, 5, 1); }, -8.20872375Q, 1e-32Q},
        {"WAAC(5,2,1)", [] { return WAAC(5, 2, 1); }, -8.20872375Q, 1e-32Q}}},
      {273.15Q,
       {{"UAAC(1,3,1)", [] { return UAAC(1, 3, 1); }, 0.201362Q, 0},
        {"UAAC(3,1,1)", [] { return UAAC(3, 1, 1); }, -0.201362Q, 0},
        {"WAAC(2,3,1)", [] { return WAAC(2, 3, 1); }, 0, 0}}},
      {328.15Q,
       {{"B1CA(1,1)", [] { return B1CA(1, 1); }, 17.8334467Q, 0},
        {"VNCA(1,1,2)", [] { return VNCA(1, 1, 2); }, 3.10121997Q, 0}}},
      {330.0Q,
       {{"B1CA(1,3)", [] { return B1CA(1, 3); }, 24.70883216Q, 0},
        {"WNCA(1,1,4)", [] { return WNCA(1, 1, 4); }, 0, 0},
        {"VNCA(1,1,5)", [] { return VNCA(1, 1, 5); }, -4.14565596Q, 0}}},
  };
  // The sets run one after another with no reset between them, so each anchor must come from the
  // current temperature and not from values left by an earlier one.
  for (const AtT& c : cases) {
    DOD_ROUTINES::PARASET_TROP(c.T);
    check(c.anchors, fort::to_string(c.T));
    // Q must be symmetric in its two anion indices at every temperature of the list.
    EXPECT_TRUE(Same(QNAAC(1, 5, 1, 1), QNAAC(1, 1, 5, 1)));
    // U must change sign when its anions are swapped; the negation makes the two reads equal bit
    // for bit.
    EXPECT_TRUE(Same(UAAC(3, 1, 1), -UAAC(1, 3, 1)));
  }
}

// ------------------------------------------------------------ "25oC"
TEST_F(DodParamSets, T298Anchors) {
  // Only the temperature 298.15 K is used for this set.
  DOD_ROUTINES::PARASET_T298(298.15Q);
  check({{"B1CA(1,1)", [] { return B1CA(1, 1); }, 38.24605424Q, 2e-10Q},
         {"B1CA(1,2)", [] { return B1CA(1, 2); }, -46.71497743Q, 2e-10Q},
         {"UAAC(1,3,1)", [] { return UAAC(1, 3, 1); }, 2.322112Q, 1e-32Q},
         {"UAAC(3,1,1)", [] { return UAAC(3, 1, 1); }, -2.322112Q, 1e-32Q},
         {"WAAC(2,3,1)", [] { return WAAC(2, 3, 1); }, -0.832275Q, 1e-32Q},
         {"WAAC(3,2,1)", [] { return WAAC(3, 2, 1); }, -0.832275Q, 1e-32Q},
         {"UCCA(2,1,3)", [] { return UCCA(2, 1, 3); }, 0.46338Q, 0},
         {"UCCA(2,1,2)", [] { return UCCA(2, 1, 2); }, -6.5216Q, 0},
         {"A2CA(2,2)", [] { return A2CA(2, 2); }, 1.5Q, 0},
         {"B2CA(2,2)", [] { return B2CA(2, 2); }, 0, 0},
         {"WAAC(2,3,2)", [] { return WAAC(2, 3, 2); }, 0, 0},
         {"QNCCA(1,1,2,2)", [] { return QNCCA(1, 1, 2, 2); }, 0, 0},
         {"A1CA(1,3)", [] { return A1CA(1, 3); }, 17, 0},
         {"A1CA(2,1)", [] { return A1CA(2, 1); }, 19, 0}},
        "298.15");
  // No Br- entry anywhere.
  for (int64 c = 1; c <= 13; ++c) {
    // Anion index 5 must be zero for every cation 1 to 13, in every binary array and in every
    // mixing array against each anion 1 to 6.
    EXPECT_EQ(A1CA(c, 5), 0);
    EXPECT_EQ(B1CA(c, 5), 0);
    EXPECT_EQ(WNCA(1, c, 5), 0);
    for (int64 a = 1; a <= 6; ++a) {
      EXPECT_EQ(WAAC(a, 5, c), 0);
      EXPECT_EQ(UAAC(a, 5, c), 0);
      EXPECT_EQ(QNAAC(1, a, 5, c), 0);
    }
  }
}

// The elements "25oC" takes from "trop": the H+ sulphates, the three H+
// anion-mixing entries and the constant block.
std::vector<real> shared_with_trop() {
  // Values are pushed in a fixed order, so two calls after different sets give vectors that can be
  // compared element by element.
  std::vector<real> v;
  // Cation 1 with anions 1 and 2: the seven binary arrays of each pair.
  for (int64 a = 1; a <= 2; ++a)
    for (const real x : {A1CA(1, a), B1CA(1, a), A2CA(1, a), B2CA(1, a), WNCA(1, 1, a), UNCA(1, 1, a), VNCA(1, 1, a)})
      v.push_back(x);
  // Five further cation-anion pairs, each contributing the same seven binary values.
  for (const auto& [c, a] : {std::pair{3, 4}, {3, 2}, {3, 3}, {3, 1}, {2, 4}})
    for (const real x : {A1CA(c, a), B1CA(c, a), A2CA(c, a), B2CA(c, a), WNCA(1, c, a), UNCA(1, c, a), VNCA(1, c, a)})
      v.push_back(x);
  // For cation 1, W and U of anions 1 and 3 in both orders, so the sign of U is compared as well.
  for (const auto& [i, j] : {std::pair{1, 3}, {3, 1}}) {
    v.push_back(WAAC(i, j, 1));
    v.push_back(UAAC(i, j, 1));
  }
  // Only W is taken for anions 2 and 3 with cation 1.
  v.push_back(WAAC(2, 3, 1));
  v.push_back(WAAC(3, 2, 1));
  // Each triplet is (cation, cation, anion); W, U and Q are read in both cation orders.
  const int64 ccaTriplets[][3] = {{1, 3, 1}, {1, 3, 2}, {1, 3, 4}, {1, 3, 3}, {1, 2, 4}, {2, 3, 3}, {2, 3, 4}, {2, 3, 2}};
  for (const auto& t : ccaTriplets)
    for (const real x : {WCCA(t[0], t[1], t[2]), WCCA(t[1], t[0], t[2]), UCCA(t[0], t[1], t[2]),
                         UCCA(t[1], t[0], t[2]), QNCCA(1, t[0], t[1], t[2]), QNCCA(1, t[1], t[0], t[2])})
      v.push_back(x);
  // Each triplet is (anion, anion, cation), read like the cation triplets.
  const int64 aacTriplets[][3] = {{2, 4, 3}, {3, 4, 3}, {2, 3, 3}, {1, 2, 3}, {4, 3, 2}, {2, 4, 2}};
  for (const auto& t : aacTriplets)
    for (const real x : {WAAC(t[0], t[1], t[2]), WAAC(t[1], t[0], t[2]), UAAC(t[0], t[1], t[2]),
                         UAAC(t[1], t[0], t[2]), QNAAC(1, t[0], t[1], t[2]), QNAAC(1, t[1], t[0], t[2])})
      v.push_back(x);
  // The vector holds 2×7 + 5×7 + 4 + 2 + 8×6 + 6×6 = 139 values.
  return v;
}

// Both sets are compared at 298.15 K and at 265 K.
TEST_F(DodParamSets, T298SharesItsSulphatesHydrogenMixingAndConstantBlockWithTrop) {
  for (const real T : {298.15Q, 265.0Q}) {
    // Clearing the store before each set means a value that one set leaves unwritten cannot be
    // carried over and hide a difference.
    reset_all();
    DOD_ROUTINES::PARASET_TROP(T);
    const std::vector<real> trop = shared_with_trop();
    reset_all();
    DOD_ROUTINES::PARASET_T298(T);
    const std::vector<real> t298 = shared_with_trop();
    // The sizes must match before indexing. ASSERT ends the test here rather than reading past the
    // shorter vector.
    ASSERT_EQ(trop.size(), t298.size());
    for (std::size_t k = 0; k < trop.size(); ++k) EXPECT_TRUE(Same(t298[k], trop[k])) << k;
  }
}

// ------------------------------------------------------------ "friese"
TEST_F(DodParamSets, FrieseAnchors) {
  // These values hold at 250 K to nine digits.
  const std::vector<Anchor> at250 = {
      {"B1CA(1,1)", [] { return B1CA(1, 1); }, 70.45306772Q, 1e-9Q},
      {"B1CA(1,2)", [] { return B1CA(1, 2); }, -70.27459937Q, 1e-9Q},
      {"B1CA(2,3)", [] { return B1CA(2, 3); }, -7.739088227Q, 1e-9Q},
      {"B1CA(3,3)", [] { return B1CA(3, 3); }, -30.43073815Q, 1e-9Q},
      {"B1CA(3,2)", [] { return B1CA(3, 2); }, -123.2681855Q, 1e-9Q},
      {"B1CA(1,3)", [] { return B1CA(1, 3); }, 8.177555515Q, 1e-9Q},
      {"B1CA(2,2)", [] { return B1CA(2, 2); }, -13.51714119Q, 1e-9Q},
      {"B2CA(2,2)", [] { return B2CA(2, 2); }, -59.59092017Q, 1e-9Q},
      {"B2CA(3,3)", [] { return B2CA(3, 3); }, -14.4987100627866Q, 0},
      {"VNCA(1,2,1)", [] { return VNCA(1, 2, 1); }, 0, 0},
      {"WAAC(1,2,1)", [] { return WAAC(1, 2, 1); }, 2.142257845Q, 1e-9Q},
      {"WAAC(2,4,3)", [] { return WAAC(2, 4, 3); }, -503.7582681Q, 1e-9Q},
      {"WCCA(3,2,4)", [] { return WCCA(3, 2, 4); }, -35.51843062Q, 1e-9Q},
  };
  // Each check reads the store immediately after its own set call. The later calls overwrite these
  // values.
  DOD_ROUTINES::PARASET_FRIESE(250.0Q);
  check(at250, "250");

  DOD_ROUTINES::PARASET_FRIESE(298.15Q);
  check({{"B1CA(1,1)", [] { return B1CA(1, 1); }, 24.5633629175262Q, 0},
         {"B1CA(2,3)", [] { return B1CA(2, 3); }, 15.9280501232667Q, 0},
         {"B1CA(2,2)", [] { return B1CA(2, 2); }, 13.99385Q, 0},
         {"B1CA(3,1)", [] { return B1CA(3, 1); }, 30.1442Q, 0},
         {"B1CA(3,4)", [] { return B1CA(3, 4); }, 20.212Q, 0},
         {"B1CA(2,4)", [] { return B1CA(2, 4); }, 8.63481579859748Q, 0},
         {"WAAC(2,4,3)", [] { return WAAC(2, 4, 3); }, -1.64343594Q, 0},
         {"WAAC(4,2,3)", [] { return WAAC(4, 2, 3); }, -1.64343594Q, 0},
         {"QNAAC(1,2,4,3)", [] { return QNAAC(1, 2, 4, 3); }, 1.12834897Q, 0},
         {"UAAC(4,2,3)", [] { return UAAC(4, 2, 3); }, 0, 0},
         {"WAAC(1,2,1)", [] { return WAAC(1, 2, 1); }, 0, 0},
         {"UAAC(2,1,1)", [] { return UAAC(2, 1, 1); }, 0, 0},
         {"QNAAC(1,1,2,1)", [] { return QNAAC(1, 1, 2, 1); }, 0, 0},
         {"WCCA(3,2,4)", [] { return WCCA(3, 2, 4); }, -3.53964Q, 0},
         {"UCCA(1,3,3)", [] { return UCCA(1, 3, 3); }, -0.147105Q, 0}},
        "298.15");

  DOD_ROUTINES::PARASET_FRIESE(273.15Q);
  check({{"WAAC(3,2,1)", [] { return WAAC(3, 2, 1); }, 0, 0},
         {"QNAAC(1,3,2,1)", [] { return QNAAC(1, 3, 2, 1); }, 0, 0},
         {"UAAC(3,2,1)", [] { return UAAC(3, 2, 1); }, 6.76969Q, 0},
         {"UAAC(2,3,1)", [] { return UAAC(2, 3, 1); }, -6.76969Q, 0}},
        "273.15");

  DOD_ROUTINES::PARASET_FRIESE(330.0Q);
  check({{"B1CA(1,3)", [] { return B1CA(1, 3); }, 24.70883216Q, 0},
         {"B1CA(1,4)", [] { return B1CA(1, 4); }, 63.7130453Q, 0},
         {"WNCA(1,1,4)", [] { return WNCA(1, 1, 4); }, 0, 0}},
        "330");

  // The sodium salts are still written at exactly 220 K: B1CA(3,3) here differs from its 250 K
  // value of -30.43.
  DOD_ROUTINES::PARASET_FRIESE(220.0Q);
  EXPECT_TRUE(RelNear(B1CA(3, 3), 1260.245895Q, 1e-9Q));
}

// Below 220 K the set leaves the sodium salt entries as they were.
TEST_F(DodParamSets, FrieseSodiumSaltsKeepTheirLastValuesBelow220K) {
  // Collects the seven binary arrays of cation 3 with anions 2, 3 and 4, in a fixed order.
  const auto sodium = [] {
    std::vector<real> v;
    for (const int64 a : {2, 3, 4})
      for (const real x : {A1CA(3, a), B1CA(3, a), A2CA(3, a), B2CA(3, a), WNCA(1, 3, a), UNCA(1, 3, a), VNCA(1, 3, a)})
        v.push_back(x);
    return v;
  };
  // First set of the run below 220 K: never written.
  DOD_ROUTINES::PARASET_FRIESE(219.99Q);
  // In a fresh store, a first set below 220 K leaves every one of these at 0.
  for (const real x : sodium()) EXPECT_EQ(x, 0);
  // Like-ion entries with Na+ are written at every temperature.
  EXPECT_NE(WAAC(2, 1, 3), 0);
  EXPECT_NE(WCCA(3, 2, 2), 0);

  // After a set at 250 K, a set at 219.99 K must leave the sodium entries unchanged.
  DOD_ROUTINES::PARASET_FRIESE(250.0Q);
  const std::vector<real> at250 = sodium();
  DOD_ROUTINES::PARASET_FRIESE(219.99Q);
  EXPECT_EQ(sodium(), at250);
  // The value equals the 250 K anchor of the previous test.
  EXPECT_TRUE(RelNear(B1CA(3, 3), -30.43073815Q, 1e-9Q));
}

// At 215 K the W and Q entries of anions 2 and 4 with cation 3 are exactly 0 in both orders.
TEST_F(DodParamSets, FrieseSulphateChlorideSodiumIsZeroAtItsPole) {
  DOD_ROUTINES::PARASET_FRIESE(215.0Q);
  EXPECT_EQ(WAAC(2, 4, 3), 0);
  EXPECT_EQ(WAAC(4, 2, 3), 0);
  EXPECT_EQ(QNAAC(1, 2, 4, 3), 0);
  EXPECT_EQ(QNAAC(1, 4, 2, 3), 0);
  // U has no pole and keeps its linear value.
  EXPECT_TRUE(RelNear(UAAC(4, 2, 3), -0.264024363Q * 0.05Q * (215.0Q - 298.15Q), 1e-30Q));
  // Either side of the pole the series are large but finite.
  for (const real T : {214.999Q, 215.001Q}) {
    // A thousandth of a kelvin from 215 K, the magnitude exceeds 1e6 but the value must stay
    // finite.
    DOD_ROUTINES::PARASET_FRIESE(T);
    EXPECT_TRUE(fort::isfinite(WAAC(2, 4, 3)));
    EXPECT_GT(fort::abs(WAAC(2, 4, 3)), 1e6Q);
  }
}

// ------------------------------------------------------------ every set
// The store's structure after a set: W and Q symmetric, U antisymmetric,
// diagonals and single-element arrays 0, everything finite, RHO 13.
void expect_store_sound(const std::string& where) {
  // RHO must equal 13 after every set.
  EXPECT_EQ(RHO, 13) << where;
  // ASSERT inside this void helper returns from the helper at the first non-finite value, so the
  // symmetry checks below are skipped for that call.
  for (const auto* arr : {&A1CA, &B1CA, &A2CA, &B2CA})
    for (const real v : *arr) ASSERT_TRUE(fort::isfinite(v)) << arr->name() << " " << where;
  for (const auto* arr : {&WNCA, &UNCA, &VNCA, &WCCA, &UCCA, &WAAC, &UAAC})
    for (const real v : *arr) ASSERT_TRUE(fort::isfinite(v)) << arr->name() << " " << where;
  for (const auto* arr : {&QNCCA, &QNAAC})
    for (const real v : *arr) ASSERT_TRUE(fort::isfinite(v)) << arr->name() << " " << where;
  // Cation pairs 1 to 13 over anions 1 to 6. W and Q must be equal bit for bit; U must be exactly
  // negated (EXPECT_EQ, so a 0 against a -0 passes).
  for (int64 k = 1; k <= 6; ++k)
    for (int64 i = 1; i <= 13; ++i)
      for (int64 j = 1; j <= 13; ++j) {
        EXPECT_TRUE(Same(WCCA(i, j, k), WCCA(j, i, k))) << "WCCA " << i << j << k << " " << where;
        EXPECT_TRUE(Same(QNCCA(1, i, j, k), QNCCA(1, j, i, k))) << "QNCCA " << i << j << k << " " << where;
        EXPECT_EQ(UCCA(i, j, k), -UCCA(j, i, k)) << "UCCA " << i << j << k << " " << where;
      }
  // Anion pairs 1 to 6 over cations 1 to 13, with the same rules as the cation pairs.
  for (int64 k = 1; k <= 13; ++k)
    for (int64 i = 1; i <= 6; ++i)
      for (int64 j = 1; j <= 6; ++j) {
        EXPECT_TRUE(Same(WAAC(i, j, k), WAAC(j, i, k))) << "WAAC " << i << j << k << " " << where;
        EXPECT_TRUE(Same(QNAAC(1, i, j, k), QNAAC(1, j, i, k))) << "QNAAC " << i << j << k << " " << where;
        EXPECT_EQ(UAAC(i, j, k), -UAAC(j, i, k)) << "UAAC " << i << j << k << " " << where;
      }
  // A pair of identical ions has no mixing term, so every diagonal must be 0.
  for (int64 k = 1; k <= 6; ++k)
    for (int64 i = 1; i <= 13; ++i)
      EXPECT_TRUE(WCCA(i, i, k) == 0 && UCCA(i, i, k) == 0 && QNCCA(1, i, i, k) == 0) << i << k << " " << where;
  for (int64 k = 1; k <= 13; ++k)
    for (int64 i = 1; i <= 6; ++i)
      EXPECT_TRUE(WAAC(i, i, k) == 0 && UAAC(i, i, k) == 0 && QNAAC(1, i, i, k) == 0) << i << k << " " << where;
  // The neutral-only and four-index arrays are read only at their (1,…,1) element, which must stay
  // 0.
  for (const real v : {WNN(1, 1), UNN(1, 1), CNNN(1, 1, 1), YNNCA(1, 1, 1, 1), XCCCA(1, 1, 1, 1), XAAAC(1, 1, 1, 1),
                       ZCCAA(1, 1, 1, 1)})
    EXPECT_EQ(v, 0) << where;
  // H+ with OH- has no parameters.
  EXPECT_TRUE(A1CA(1, 6) == 0 && B1CA(1, 6) == 0 && WNCA(1, 1, 6) == 0) << where;
}

// Runs each model with and without four organic ions. The store is cleared once per model, so the
// five temperatures run in sequence and values carried over between them are also checked. 200 K
// is below the 220 K sodium limit and 215 K is the sulphate-chloride pole.
TEST_F(DodParamSets, EverySetLeavesASoundStore) {
  for (const bool organic : {false, true}) {
    for (const std::string model : {"trop", "25oC", "friese"}) {
      reset_all();
      if (organic) {
        add_cation(1, "OrgCat1(aq)");
        add_cation(2, "OrgCat2(aq)");
        add_anion(1, "OrgAn1(aq)");
        add_anion(2, "OrgAn2(aq)");
      }
      for (const real T : {200.0Q, 215.0Q, 250.0Q, 298.15Q, 330.0Q}) {
        run_set(model, T);
        expect_store_sound(model + " " + fort::to_string(T) + (organic ? " with organic ions" : ""));
      }
    }
  }
}

// Copies three arrays after one set and compares them after a second set at the same temperature.
// std::equal compares with ==, so values are compared, not bits.
TEST_F(DodParamSets, RepeatingASetAtTheSameTemperatureChangesNothing) {
  for (const std::string model : {"trop", "25oC", "friese"}) {
    reset_all();
    add_cation(2, "OrgCat(aq)");
    add_anion(1, "OrgAn(aq)");
    run_set(model, 251.5Q);
    const fort::FArray<real, 2> b1 = B1CA;
    const fort::FArray<real, 4> q = QNCCA;
    const fort::FArray<real, 3> u = UAAC;
    run_set(model, 251.5Q);
    EXPECT_TRUE(std::equal(b1.begin(), b1.end(), B1CA.begin())) << model;
    EXPECT_TRUE(std::equal(q.begin(), q.end(), QNCCA.begin())) << model;
    EXPECT_TRUE(std::equal(u.begin(), u.end(), UAAC.begin())) << model;
  }
}

// ------------------------------------------------------------ temperature forms
// First and second central differences of a store element over T.
struct Slopes {
  real d1, d2;
};
// Each set call overwrites the store, so every read must come straight after its own call. The
// final set(T) leaves the store at T for the caller. d1 is (p1 − m1)/(2·h1). d2 is ((p2 − c) − (c
// − m2))/h2², e.g. with h2 = 1e-4 the difference is divided by 1e-8.
Slopes slopes(const std::function<void(real)>& set, const Read& read, real T, real h1, real h2) {
  set(T + h1);
  const real p1 = read();
  set(T - h1);
  const real m1 = read();
  set(T + h2);
  const real p2 = read();
  set(T - h2);
  const real m2 = read();
  set(T);
  const real c = read();
  return {(p1 - m1) / (2 * h1), ((p2 - c) - (c - m2)) / (h2 * h2)};
}

struct FormCase {
  const char* name;
  Read read;
  real d1, d2;  // expected first and second derivative
};

// The expected d1 and d2 of the "trop" series at 328.15 K. The second difference uses h2 = 1e-4,
// so it is checked to 1e-6 and the first to 1e-9.
TEST_F(DodParamSets, TropSeriesCoefficientsAreTheDerivativesAt32815K) {
  const FormCase cases[] = {
      {"B1CA(1,1)", [] { return B1CA(1, 1); }, -0.625268629Q, 0.00591429323Q},
      {"UNCA(1,1,1)", [] { return UNCA(1, 1, 1); }, -0.0201636224Q, -0.000443804232Q},
      {"B1CA(1,2)", [] { return B1CA(1, 2); }, -2.05401806Q, -0.0207137292Q},
      {"VNCA(1,1,2)", [] { return VNCA(1, 1, 2); }, 0.446189009Q, 0.00975254718Q},
  };
  for (const FormCase& c : cases) {
    const Slopes s = slopes(DOD_ROUTINES::PARASET_TROP, c.read, 328.15Q, 1e-6Q, 1e-4Q);
    EXPECT_TRUE(RelNear(s.d1, c.d1, 1e-9Q)) << c.name;
    EXPECT_TRUE(RelNear(s.d2, c.d2, 1e-6Q)) << c.name;
  }
}

TEST_F(DodParamSets, QuadraticAndHeatCapacityFormsHaveTheirDerivativesAt29815K) {
  const real TR = 298.15Q;
  // "trop": P0, L, C given, or L and J with C = J - 2L/TR.
  const FormCase trop[] = {
      {"B1CA(2,2)", [] { return B1CA(2, 2); }, 0, -0.02103172Q},
      {"B2CA(2,2)", [] { return B2CA(2, 2); }, 0.8461758Q, -0.0009880561Q},
      {"VNCA(1,2,2)", [] { return VNCA(1, 2, 2); }, -0.03772486Q, -0.0001865885Q},
      {"B1CA(2,3)", [] { return B1CA(2, 3); }, 0.283192Q, -0.00352077Q - (2 / TR) * 0.283192Q},
      {"WNCA(1,2,3)", [] { return WNCA(1, 2, 3); }, -0.00696723Q, 0.00000489933Q - (2 / TR) * -0.00696723Q},
  };
  for (const FormCase& c : trop) {
    const Slopes s = slopes(DOD_ROUTINES::PARASET_TROP, c.read, TR, 1e-4Q, 1e-3Q);
    // A first derivative of 0, as for B1CA(2,2), needs an absolute bound, since a relative one
    // cannot hold against zero.
    EXPECT_TRUE(AbsNear(s.d1, c.d1, 1e-20Q)) << c.name;
    EXPECT_TRUE(RelNear(s.d2, c.d2, 1e-15Q)) << c.name;
  }
  // "friese" heat-capacity form: second derivative J - 2L/T0.
  const FormCase friese[] = {
      {"B1CA(2,3)", [] { return B1CA(2, 3); }, 0.246597187554718Q, -0.007267756593266172Q - (2 / TR) * 0.246597187554718Q},
      {"UNCA(1,2,4)", [] { return UNCA(1, 2, 4); }, -0.098301361983058Q,
       0.0008011844714149466Q - (2 / TR) * -0.098301361983058Q},
      {"B2CA(2,2)", [] { return B2CA(2, 2); }, 0.84618Q, 0.0046881Q - (2 / TR) * 0.84618Q},
  };
  for (const FormCase& c : friese) {
    const Slopes s = slopes(DOD_ROUTINES::PARASET_FRIESE, c.read, TR, 1e-6Q, 1e-4Q);
    EXPECT_TRUE(RelNear(s.d1, c.d1, 1e-10Q)) << c.name;
    EXPECT_TRUE(RelNear(s.d2, c.d2, 1e-7Q)) << c.name;
  }
}

// At 330 K only d1 is checked, against a tenth of C1. The d2 fields of these cases are not read.
TEST_F(DodParamSets, SeriesAbout330KRisesByATenthOfC1) {
  const FormCase cases[] = {
      {"B1CA(1,3)", [] { return B1CA(1, 3); }, 8.537056072Q / 10, 0},
      {"UNCA(1,1,4)", [] { return UNCA(1, 1, 4); }, 1.21792108Q / 10, 0},
      {"VNCA(1,1,3)", [] { return VNCA(1, 1, 3); }, 0, 0},
  };
  // Wrapping both routines in std::function lets the same cases run against the "trop" and
  // "friese" sets in one loop.
  for (const auto& set : {std::function<void(real)>(DOD_ROUTINES::PARASET_TROP),
                          std::function<void(real)>(DOD_ROUTINES::PARASET_FRIESE)}) {
    for (const FormCase& c : cases) {
      // The small step h1 = 1e-7 keeps the central difference close to the slope at 330 K itself.
      const Slopes s = slopes(set, c.read, 330.0Q, 1e-7Q, 1e-4Q);
      EXPECT_TRUE(AbsNear(s.d1, c.d1, 1e-12Q)) << c.name;
    }
  }
}

}  // namespace
}  // namespace dod_test
