// The H+ balance of a phase over hand-made speciation records with given
// constants, and the search for its zero on scripted balances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estimates/estimates_support.h"
#include "platform/fformat.h"

namespace {

using namespace estimates_test;
using ESTIMATE_ROUTINES::HBALANCE;
using ESTIMATE_ROUTINES::PRIMARY;

void clear_table() {
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) PRIMARY(t, s) = Primary{};
}

bool close(real a, real b) { return fort::abs(a - b) <= 1.0E-30Q * fort::abs(b); }

TEST(HBalance, EachTermHoldsTheHydrogenIonOfItsClosedForm) {
  struct Case {
    const char* name;
    Primary rec;
    real h, term, free;  // term: H+ held; free: the free amount written
  };
  const Case cases[] = {
      // A K h / (1 + K h)
      {"inorganic acid", record(1, 2, {entry(1, 1, 3)}), 0.5Q, 2 * 1.5Q / 2.5Q, 2 / 2.5Q},
      // D = 1 + K4 h + K1 h^2, F = K4 h + 2 K1 h^2
      {"sulphate", record(4, 1, {entry(4, 1, 2), entry(1, 2, 5)}), 0.1Q, 0.3Q / 1.25Q, 1 / 1.25Q},
      // K = 2, s = -1 at h = 1: D = 3, the term is the free ammonium
      {"ammonium", record(6, 3, {entry(6, -1, 2)}), 1, 1, 1},
      // D = 1 + K1/h + K2/h^2 + Kg, F = 2 + K1/h + 2 Kg
      {"diprotic acid", record(7, 1, {entry(7, -1, 2), entry(7, -2, 3), entry(1, 0, 0.5Q)}), 0.5Q, 7 / 17.5Q,
       1 / 17.5Q},
      {"diprotic acid, second step first", record(7, 1, {entry(7, -2, 3), entry(7, -1, 2), entry(1, 0, 0.5Q)}), 0.5Q,
       7 / 17.5Q, 1 / 17.5Q},
      // D = 1 + K1/h + Kg, F = 1 + Kg
      {"monoprotic acid", record(7, 1, {entry(7, -1, 2), entry(7, -1, 8), entry(1, 0, 0.5Q)}), 0.5Q, 1.5Q / 21.5Q,
       1 / 21.5Q},
      // D = 1 + K h + Kg, F = K h
      {"amine", record(8, 1, {entry(8, 1, 2), entry(1, 0, 0.5Q)}), 0.5Q, 1 / 2.5Q, 1 / 2.5Q},
  };
  for (const Case& c : cases) {
    clear_table();
    PRIMARY(2, 3) = c.rec;
    const real HTotal = 10;
    const real result = HBALANCE(PRIMARY, HTotal, c.h, "aq", 1);
    EXPECT_TRUE(close(result, HTotal - (c.h + c.term))) << c.name << ": " << fort::format("(ES40.32)", result);
    EXPECT_TRUE(close(PRIMARY(2, 3).AmountFree, c.free)) << c.name;
  }
}

TEST(HBalance, WaterGivesMinusItsOHAndKeepsItsFreeAmount) {
  clear_table();
  PRIMARY(3, 1) = record(5, 55, {entry(5, -1, 4), entry(1, 0, 99), entry(5, -1, 6)});
  PRIMARY(3, 1).AmountFree = 7;
  // The last class-5 entry counts: -(6 / 2).
  EXPECT_EQ(HBALANCE(PRIMARY, 1, 2, "aq", 1), 1 - (2 + -3.0Q));
  EXPECT_EQ(PRIMARY(3, 1).AmountFree, 7);
  // The OH- counted is at most the limit given, and the balance is that of
  // its arguments alone: the same call without a limit counts all of it.
  EXPECT_EQ(HBALANCE(PRIMARY, 1, 2, "aq", 1, 2.5Q), 1 - (2 + -2.5Q));
  EXPECT_EQ(HBALANCE(PRIMARY, 1, 2, "aq", 1, 4), 1 - (2 + -3.0Q));
  EXPECT_EQ(HBALANCE(PRIMARY, 1, 2, "aq", 1), 1 - (2 + -3.0Q));
}

TEST(HBalance, ThePhaseRangeIsTakenOnTheFirstCallOfASearchOnly) {
  ESTIMATE_ROUTINES::reset_state();
  PRIMARY(2, 3) = record(1, 1, {entry(1, 1, 1)});  // holds h / (1 + h) = 1/2 at h = 1
  PRIMARY(7, 3) = record(6, 4, {entry(6, -1, 1)});  // holds 4 / (1 + 1) = 2 at h = 1
  const real aq = 0 - (1 + 0.5Q), li = 0 - (1 + 2.0Q), none = 0 - 1.0Q;
  EXPECT_EQ(HBALANCE(PRIMARY, 0, 1, "li", 2), none);  // before any first call: no range
  EXPECT_EQ(HBALANCE(PRIMARY, 0, 1, "aq", 1), aq);
  EXPECT_EQ(HBALANCE(PRIMARY, 0, 1, "li", 2), aq);
  EXPECT_EQ(HBALANCE(PRIMARY, 0, 1, "xx", 1), aq);
  EXPECT_EQ(HBALANCE(PRIMARY, 0, 1, "li", 1), li);
  EXPECT_EQ(HBALANCE(PRIMARY, 0, 1, "aq", 7), li);
}

TEST(HBalance, AClassATermDoesNotKnowEndsTheRun) {
  struct Case {
    int64 iCase, cls;
    const char* term;
  };
  for (const Case c : {Case{1, 4, "InorgAcidH"}, Case{4, 6, "SulphateH"}, Case{5, 4, "WaterH"},
                       Case{6, 1, "AmmoniumH"}, Case{7, 8, "OrgAcidH"}, Case{8, 7, "OrgAmineH"}}) {
    clear_table();
    PRIMARY(2, 3) = record(c.iCase, 1, {entry(c.cls, 1, 1)});
    const Ended e = ended([] { HBALANCE(PRIMARY, 1, 1, "aq", 1); });
    EXPECT_TRUE(e.stopped) << c.term;
    EXPECT_EQ(e.records, (Records{"", " Error - product class (iClassProduct) number \"" + fort::format("(I2)", c.cls) +
                                          "\" not",
                                  " recognised for species ( 2,   3). Stop in internal",
                                  std::string(" function ") + c.term + "."}));
  }
}

// A balance that returns scripted values and records the evaluation numbers.
struct Script {
  explicit Script(std::vector<real> v) : values(std::move(v)) {}
  std::vector<real> values;
  std::vector<int64> calls;
  std::size_t next = 0;
  static real call(void* ctx, real, int64 iCall) {
    auto* s = static_cast<Script*>(ctx);
    s->calls.push_back(iCall);
    return s->values.at(s->next++);
  }
};

TEST(FreeHSearch, BothEvaluationsOfAPassCarryTheSameNumber) {
  // Ends: 1, 2: the bracket; passes 1 and 2 narrow it from the top and from
  // the bottom; pass 3 either finds the balance 0 at the midpoint (the new
  // estimate is the midpoint) or steps onto the lower end, closing the bracket.
  const real lo = fort::exp(1.0Q), hi = fort::exp(1.9Q);
  struct Case {
    const char* name;
    std::vector<real> values;
    std::vector<int64> calls;
    real result;
  };
  const Case cases[] = {
      {"zero at the midpoint", {-1, 1, 0.5Q, 0.25Q, -0.5Q, -0.25Q, 0}, {1, 2, 3, 3, 4, 4, 5}, 0},
      {"bracket closed", {-1, 1, 0.5Q, 0.25Q, -0.5Q, -0.25Q, 1.0E20Q, 0.125Q}, {1, 2, 3, 3, 4, 4, 5, 5}, 0.125Q},
  };
  for (const Case& c : cases) {
    Script s(c.values);
    const auto r = ESTIMATE_ROUTINES::detail::find_free_h(lo, hi, Script::call, &s);
    EXPECT_EQ(s.calls, c.calls) << c.name;
    EXPECT_EQ(r.FResult, c.result) << c.name;
    EXPECT_EQ(r.passes, 3) << c.name;
  }
}

TEST(FreeHSearch, ARootAboveTheUpperEndIsSoughtUpToTheWiderEnd) {
  // Positive at both ends: the wider end is evaluated (again as call 2) and,
  // bracketing the root, the search goes on from it.
  Script s({1, 0.5Q, -1, 0});
  const auto r = ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &s, 20);
  EXPECT_EQ(s.calls, (std::vector<int64>{1, 2, 2, 3}));
  EXPECT_EQ(r.FResult, 0);
  // The first midpoint of the new bracket (on ln h) is the root.
  EXPECT_TRUE(fort::abs(r.nHfree - fort::sqrt(1.0E-10Q * 20)) <= 1.0E-30Q * r.nHfree);
  // A wider end that does not bracket either, or none at all, still ends the run.
  for (const real wider : {real(20), real(0)}) {
    Script t({1, 0.5Q, 0.25Q});
    EXPECT_TRUE(ended([&] { ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &t, wider); }).stopped);
  }
}

TEST(FreeHSearch, ARootBelowTheLowerEndIsSoughtFurtherDown) {
  // Negative at both ends (an alkaline phase with little water): the
  // narrower end is evaluated (again as call 1) and, bracketing the root,
  // the search goes on from it.
  Script s({-1, -2, 1, 0});
  const auto r = ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &s, 0, 1.0E-30Q);
  EXPECT_EQ(s.calls, (std::vector<int64>{1, 2, 1, 3}));
  EXPECT_EQ(r.FResult, 0);
  EXPECT_TRUE(fort::abs(r.nHfree - fort::sqrt(1.0E-30Q * 2)) <= 1.0E-30Q * r.nHfree);
  // A narrower end that does not bracket either, or one above the lower end, still ends the run.
  for (const real narrower : {1.0E-30Q, 1.0E-5Q}) {
    Script t({-1, -2, -3});
    EXPECT_TRUE(
        ended([&] { ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &t, 0, narrower); }).stopped);
  }
  // Still negative: the lower end steps down by 1e-8 from the lower of the
  // two ends (here the upper one, below the lower), as often as allowed.
  Script u({-1, -2, -3, 1, 0});
  const auto stepped = ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 1.0E-12Q, Script::call, &u, 0, 0, 2);
  EXPECT_EQ(u.calls, (std::vector<int64>{1, 2, 1, 1, 3}));
  EXPECT_TRUE(fort::abs(stepped.nHfree - fort::sqrt(1.0E-28Q * 1.0E-12Q)) <= 1.0E-30Q * stepped.nHfree);
  Script v({-1, -2, -3, -4});
  EXPECT_TRUE(ended([&] { ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &v, 0, 0, 2); }).stopped);
  // Still negative at the last lower end, but by no more than what is
  // negligible (a base with no H+ to take, its root at none): the search ends
  // there; by more, the run still ends.
  Script w({-1, -2, -3, -1.0E-40Q});
  const auto none = ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &w, 0, 0, 2, 1.0E-30Q);
  EXPECT_EQ(w.calls, (std::vector<int64>{1, 2, 1, 1}));
  EXPECT_TRUE(fort::abs(none.nHfree - 1.0E-26Q) <= 1.0E-30Q * none.nHfree);
  EXPECT_EQ(none.FResult, -1.0E-40Q);
  Script x({-1, -2, -3, -1.0E-20Q});
  EXPECT_TRUE(
      ended([&] { ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &x, 0, 0, 2, 1.0E-30Q); })
          .stopped);
}

TEST(FreeHSearch, EndsThatDoNotBracketARootEndTheRun) {
  struct Case {
    real fl, fh;
    Records text;
  };
  const Case cases[] = {
      {-1, -2,
       {"", " Error - estimated mH not bracketted: mHmin =  0.1000E-09 (fl =",
        " -0.1000E+01), mHmax =  0.2000E+01 (fh = -0.2000E+01). Stop in routine", " SpeciationSinglePhase."}},
      // Same-sign is tested first; an end that is the root is refused.
      {0, 3,
       {"", " Error - estimated mH exactly on lower or upper limit. This",
        " should not occur: mHmin =  0.1000E-09 (fl =  0.0000E+00),",
        " mHmax =  0.2000E+01 (fh =  0.3000E+01). Stop in routine", " SpeciationSinglePhase."}},
  };
  for (const Case& c : cases) {
    Script s({c.fl, c.fh});
    const Ended e = ended([&] { ESTIMATE_ROUTINES::detail::find_free_h(1.0E-10Q, 2, Script::call, &s); });
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.records, c.text);
  }
}

}  // namespace
