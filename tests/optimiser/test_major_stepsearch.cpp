// The two step searches on functions of one variable with known minimisers,
// driven through their reverse-communication protocol as the line search
// drives them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_major_stepsearch.h"
#include "platform/real.h"

namespace {

using Fn = std::function<real(real)>;

struct Outcome {
  int64 inform = -99;
  real alfbst = 0, fbest = 0, tolabs = 0;
  std::vector<real> trials;
};

struct Search {
  bool values_only = false;
  real alfa0 = 1, alfmax = 10, alfsml = 0, lstol = 0.9Q, epsaf = 1e-30Q, tol = 1e-20Q;
};

// Runs one search on f (slope g) from step 0, collecting the trial steps.
Outcome run(const Search& s, const Fn& f, const Fn& g) {
  SQP::reset_state();
  SQP::MCHSET();
  Outcome o;
  bool done = false, first = true, imprvd = false;
  real xtry = 0, ftry = 0, gtry = 0, fbest = 0, gbest = 0, alfbst = 0;
  real alfa = s.alfa0, tolabs = s.tol;
  const real oldf = f(0), oldg = g(0);
  for (int k = 0; k < 100; ++k) {
    if (s.values_only)
      SQP::SQSTPF(false, done, first, imprvd, o.inform, s.alfmax, s.alfsml, s.epsaf, s.lstol, xtry, ftry, oldf, oldg,
                  tolabs, s.tol, s.tol, alfa, alfbst, fbest);
    else
      SQP::SQSTPD(false, done, first, imprvd, o.inform, s.alfmax, s.epsaf, s.lstol, xtry, ftry, gtry, oldf, oldg,
                  tolabs, s.tol, s.tol, alfa, alfbst, fbest, gbest);
    if (done) break;
    o.trials.push_back(alfa);
    ftry = f(alfa);
    gtry = g(alfa);
  }
  o.alfbst = alfbst;
  o.fbest = fbest;
  o.tolabs = tolabs;
  return o;
}

struct MinimiserCase {
  std::string name;
  Fn f, g;
  Search search;
  real minimiser, tolerance;
  std::vector<int64> informs;  // acceptable result codes
};

class StepSearchMinimisers : public ::testing::TestWithParam<MinimiserCase> {};

TEST_P(StepSearchMinimisers, EndNearTheMinimiserWithSufficientDecrease) {
  const MinimiserCase& c = GetParam();
  for (bool values_only : {false, true}) {
    SCOPED_TRACE(values_only ? "values only" : "with slopes");
    Search s = c.search;
    s.values_only = values_only;
    const Outcome o = run(s, c.f, c.g);
    EXPECT_NE(std::find(c.informs.begin(), c.informs.end(), o.inform), c.informs.end()) << o.inform;
    EXPECT_LE(fort::abs(o.alfbst - c.minimiser), c.tolerance) << fort::to_string(o.alfbst);
    EXPECT_TRUE(o.fbest == c.f(o.alfbst));
    // Sufficient decrease against the slope at step 0.
    EXPECT_LE(o.fbest - c.f(0), 0.0001Q * o.alfbst * c.g(0));
    EXPECT_LE(o.trials.size(), 15U);
  }
}

real sq(real x) { return x * x; }

INSTANTIATE_TEST_SUITE_P(
    Functions, StepSearchMinimisers,
    ::testing::Values(
        MinimiserCase{"quadratic", [](real a) { return sq(a - 0.7Q); }, [](real a) { return 2 * (a - 0.7Q); },
                      Search{false, 1, 10, 0, 1e-4Q}, 0.7Q, 1e-30Q, {1}},
        MinimiserCase{"quartic", [](real a) { return sq(sq(a - 2)); },
                      [](real a) { return 4 * (a - 2) * sq(a - 2); }, Search{false, 1, 10, 0, 1e-4Q}, 2, 0.1Q, {1}},
        // The function falls until the largest step, where it turns: the
        // search ends exactly at the largest step (with slopes on the trial
        // there, code 2; values only need one more trial below it).
        MinimiserCase{"kink at the bound", [](real a) { return a <= 1 ? 1 - a : 1 + 10 * (a - 1); },
                      [](real a) { return a <= 1 ? -1.0Q : 10.0Q; }, Search{false, 0.5Q, 1}, 1, 0, {1, 2}},
        MinimiserCase{"kink inside", [](real a) { return fort::abs(a - 0.3Q); },
                      [](real a) { return a < 0.3Q ? -1.0Q : 1.0Q; }, Search{false, 1, 10, 0, 0.1Q}, 0.3Q, 0.05Q,
                      {1, 3}}),
    [](const ::testing::TestParamInfo<MinimiserCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(StepSearch, QuadraticTakesTheFittedStepSecond) {
  // Slopes give a cubic, values a parabola with the slope at 0: both exact.
  // (A tight tolerance on the slope keeps the first trial from being taken.)
  for (bool values_only : {false, true}) {
    Search s;
    s.values_only = values_only;
    s.lstol = 1e-4Q;
    const Outcome o = run(s, [](real a) { return sq(a - 0.7Q); }, [](real a) { return 2 * (a - 0.7Q); });
    ASSERT_GE(o.trials.size(), 2U);
    EXPECT_TRUE(o.trials[0] == 1);
    EXPECT_LE(fort::abs(o.trials[1] - 0.7Q), 1e-32Q);
  }
}

TEST(StepSearch, ExtrapolatesByGrowingFactorsWhileTheFunctionFalls) {
  // No fit on a straight line: each move is 5, 25, 125 times the last.
  for (bool values_only : {false, true}) {
    Search s;
    s.values_only = values_only;
    s.alfmax = 1e10Q;
    const Outcome o = run(s, [](real a) { return -a; }, [](real) { return -1.0Q; });
    ASSERT_GE(o.trials.size(), 4U);
    EXPECT_TRUE(o.trials[0] == 1);
    EXPECT_TRUE(o.trials[1] == 6);
    EXPECT_TRUE(o.trials[2] == 131);
    EXPECT_TRUE(o.trials[3] == 15756);
    // Once within reach the trial is the largest step itself, and it is
    // taken; with slopes the search ends on it.
    EXPECT_TRUE(o.trials[5] == s.alfmax);
    EXPECT_TRUE(o.alfbst == s.alfmax);
    EXPECT_EQ(o.inform, values_only ? 1 : 2);
  }
}

struct StartCase {
  std::string name;
  real alfa0, alfmax, oldg;
  int64 inform;         // -99: the search goes on
  real first_trial;     // when it goes on
};

TEST(StepSearch, FirstCall) {
  const real tol = 1e-20Q;
  const std::vector<StartCase> cases = {
      {"not a descent direction", 1, 10, 0, 7, 0},
      {"no room for a step", 1, tol, -1, 4, 0},
      {"tiny first trial moves out to the spacing tolerance", tol / 2, 10, -1, -99, tol},
      {"first trial at the top is the largest step", 10, 10, -1, -99, 10},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool values_only : {false, true}) {
      SQP::reset_state();
      SQP::MCHSET();
      bool done = false, first = true, imprvd = true;
      int64 inform = -99;
      real xtry = 0, fbest = 5, gbest = 5, alfbst = 5, alfa = c.alfa0, tolabs = tol;
      if (values_only)
        SQP::SQSTPF(false, done, first, imprvd, inform, c.alfmax, 0, 1e-30Q, 0.9Q, xtry, 0, 2, c.oldg, tolabs, tol,
                    tol, alfa, alfbst, fbest);
      else
        SQP::SQSTPD(false, done, first, imprvd, inform, c.alfmax, 1e-30Q, 0.9Q, xtry, 0, 0, 2, c.oldg, tolabs, tol,
                    tol, alfa, alfbst, fbest, gbest);
      EXPECT_FALSE(first);
      EXPECT_FALSE(imprvd);
      EXPECT_TRUE(alfbst == 0);
      EXPECT_TRUE(fbest == 2);
      EXPECT_EQ(done, c.inform != -99);
      if (done) {
        EXPECT_EQ(inform, c.inform);
        EXPECT_TRUE(alfa == c.alfa0);
      } else {
        EXPECT_TRUE(alfa == c.first_trial) << fort::to_string(alfa);
      }
    }
  }
}

TEST(StepSearch, ValuesOnlyStopsWhenTheIntervalFallsBelowTheSmallestStep) {
  // The values rise although the slope at 0 says they fall (a coarse
  // difference estimate): the trials shrink until they are below ALFSML.
  Search s;
  s.values_only = true;
  s.alfsml = 0.01Q;
  const Outcome o = run(s, [](real a) { return a; }, [](real) { return -1.0Q; });
  EXPECT_EQ(o.inform, 5);
  EXPECT_TRUE(o.alfbst == 0);
  EXPECT_GE(o.trials.size(), 2U);
}

TEST(StepSearch, NoDecreaseEndsWithoutMovingAndShrinksTheTolerance) {
  // With slopes: a function that only rises ends at step 0 with code 6 once
  // the interval has shrunk; on the way the spacing tolerance is cut by 10.
  Search s;
  s.alfmax = 1;
  const Outcome o = run(s, [](real a) { return a * a * 1e6Q + a * 1e-3Q; }, [](real) { return -1.0Q; });
  EXPECT_EQ(o.inform, 6);
  EXPECT_TRUE(o.alfbst == 0);
  EXPECT_LT(o.tolabs, s.tol);
}

}  // namespace
