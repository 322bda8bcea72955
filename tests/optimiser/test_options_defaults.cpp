// Option defaults of one optimiser call: what replaces unset or invalid
// options, what is derived from them, that the caller's settings come back
// unchanged after the call, and the parameter listing.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "optimiser/sqp_defaults.h"
#include "optimiser/sqp_options.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_verify.h"
#include "sqp_test_util.h"
#include "test_sqpmin_support.h"

namespace {

using std::string;
using std::vector;
using namespace SQP;

// The fixture also sets the powers of machine precision, EPS90, EPS50 and EPS33, that the expected
// values below are written in.
class Defaults : public sqpdrv_test::AdvisoryFixture {
 protected:
  void SetUp() override {
    AdvisoryFixture::SetUp();
    sqpdrv_test::set_eps_powers();
  }
};

// SQDFLT takes the number of variables, linear constraints and nonlinear constraints, here 10, 5
// and 0, as the listing test confirms; with nothing set, every slot takes its default.
TEST_F(Defaults, NoOptionLinesAtAll) {
  const real eps = MACHCONST(3);
  SQDFLT(10, 5, 0, "");
  // 3*(10+5) = 45 is below 50, so both iteration limits take the floor of 50; the major debug
  // iteration is the one after the limit, 51.
  EXPECT_EQ(MAJITLIM, 50);
  EXPECT_EQ(MINITLIM, 50);
  EXPECT_EQ(QPFPLIM, 50);
  EXPECT_EQ(STARTMODE, 0);
  EXPECT_EQ(DERLEVEL, 3);
  EXPECT_EQ(HESSOPT, 0);
  EXPECT_EQ(MAJPRINT, 10);
  EXPECT_EQ(MINPRINT, 0);
  EXPECT_EQ(VFYLEVEL, 0);
  // The infinite bound and step are 1e10 scaled by 0.99999.
  EXPECT_EQ(INFBND, 9999900000.0Q);
  EXPECT_EQ(INFSTEP, 9999900000.0Q);
  EXPECT_EQ(STEPLIM, 2.0Q);
  EXPECT_EQ(LSTOL, 0.9Q);
  EXPECT_EQ(CRSHTOL, 0.01Q);
  EXPECT_EQ(FUNPREC, EPS90);
  EXPECT_EQ(OPTMTOL, fort::pow(EPS90, 0.8Q));
  EXPECT_EQ(LINFEAS, EPS50);
  EXPECT_EQ(NLFEAS, EPS50);
  EXPECT_EQ(CONDLIM, fort::max(1.0Q / (100.0Q * eps * 10.0Q), 1.0E6Q));
  EXPECT_EQ(DIFMODE, 0);
  EXPECT_EQ(MAJDBGIT, 51);
  EXPECT_FALSE(DEBUGNP);
  EXPECT_FALSE(DEBUGCM);
  // The nonlinear variable counts and both verification ranges default to the full 1 to N.
  EXPECT_EQ(NNLOBJ, 10);
  EXPECT_EQ(NNLVAR, 10);
  EXPECT_EQ(VFYRANGE(1), 1);
  EXPECT_EQ(VFYRANGE(2), 10);
  EXPECT_EQ(VFYRANGE(3), 1);
  EXPECT_EQ(VFYRANGE(4), 10);
  EXPECT_TRUE(NEWLIST);
}

// Worked limits for N = 30, 10 linear and 2 nonlinear constraints; both exceed 50, so the floor
// does not apply.
TEST_F(Defaults, IterationLimitsFollowTheProblemSize) {
  SQDFLT(30, 10, 2, "");
  EXPECT_EQ(MAJITLIM, 140);  // 3*(30+10) + 10*2
  EXPECT_EQ(MINITLIM, 126);  // 3*(30+10+2)
  EXPECT_EQ(QPFPLIM, 126);
}

// An iteration limit written beyond the integers is stored as the largest
// integer; the debug iteration that stands for "never" stays there instead of
// overflowing.
TEST_F(Defaults, AnIterationLimitAtTheLargestIntegerDoesNotOverflow) {
  SQPOPT("Defaults");
  SQPOPT("Nolist");
  // 1e30 does not fit an integer and is stored as INT64_HUGE; ITERATION_AFTER adds one except at
  // that value.
  SQPOPT("Major Iterations 1e30");
  SQPOPT("Print Level 0");
  SQDFLT(10, 5, 0, "");
  EXPECT_EQ(MAJITLIM, fort::INT64_HUGE);
  EXPECT_EQ(MAJDBGIT, fort::INT64_HUGE);
  EXPECT_EQ(ITERATION_AFTER(50), 51);
}

// Each case starts from Defaults and Nolist, applies its lines, silences the listing, calls with N
// variables and no constraints, checks the derived slots, and then restores the store so the next
// case starts clean.
TEST_F(Defaults, ValuesKeptAndReplaced) {
  struct Case {
    vector<const char*> opts;
    int64 n;
    std::function<void()> check;
    const char* what;
  } cases[] = {
      {{"Major Iterations 0", "Minor Iterations 0"}, 4,
       [] {
         EXPECT_EQ(MAJITLIM, 0);
         EXPECT_EQ(MINITLIM, 50);
       },
       "a major limit of 0 stays, a minor one does not"},
      {{"Verify Level 14"}, 4, [] { EXPECT_EQ(VFYLEVEL, 0); }, "verify 14"},
      {{"Verify Level 13"}, 4, [] { EXPECT_EQ(VFYLEVEL, 13); }, "verify 13"},
      {{"Verify Level -1"}, 4, [] { EXPECT_EQ(VFYLEVEL, -1); }, "verify -1"},
      {{"Derivative Level 4", "Hessian", "Hot"}, 4,
       [] {
         EXPECT_EQ(DERLEVEL, 3);
         EXPECT_EQ(HESSOPT, 1);
         EXPECT_EQ(STARTMODE, 2);
       },
       "levels"},
      {{"Derivative Level 1"}, 4, [] { EXPECT_EQ(NLFEAS, EPS33); }, "loose nonlinear feasibility by differences"},
      {{"Difference Interval 1E-6"}, 4,
       [] {
         EXPECT_EQ(DIFMODE, 1);
         EXPECT_EQ(CDIFINT, fort::pow(EPS90, 0.33Q));
       },
       "one interval"},
      {{"Difference Interval -1", "Central 5"}, 4,
       [] {
         EXPECT_EQ(DIFMODE, 2);
         EXPECT_EQ(CDIFINT, 5.0Q);  // only checked with one interval for all
       },
       "intervals per variable"},
      {{"Difference Interval 5"}, 4,
       [] {
         EXPECT_EQ(DIFMODE, 0);
         EXPECT_EQ(DIFINT, 5.0Q);
       },
       "intervals to be computed"},
      {{"Function Precision 1E-20", "Optimality 1E-21"}, 4, [] { EXPECT_EQ(OPTMTOL, fort::pow(1.0E-20Q, 0.8Q)); },
       "optimality below the function precision"},
      {{"Infinite Bound 1E5", "Infinite Step -1"}, 4, [] { EXPECT_EQ(INFSTEP, 9999900000.0Q); },
       "infinite step"},
      {{"Infinite Bound 1E12"}, 4, [] { EXPECT_EQ(INFSTEP, 1.0E12Q * 0.99999Q); }, "infinite step follows the bound"},
      {{"Major Debug 12345", "Minor Debug 1000000", "Debug 0"}, 4,
       [] {
         for (int64 i = 1; i <= 5; ++i) {
           EXPECT_EQ(INPDBG(i), 6 - i);
           EXPECT_EQ(ICMDBG(i), 6 - i);
           EXPECT_EQ(ILSDBG(i), 0);
         }
         EXPECT_TRUE(DEBUGNP);
         EXPECT_TRUE(DEBUGCM);
       },
       "debug digits"},
      {{"Start Objective 7", "Stop Objective 5", "Stop Constraints 5"}, 4,
       [] {
         EXPECT_EQ(VFYRANGE(1), 1);
         EXPECT_EQ(VFYRANGE(2), 4);
         EXPECT_EQ(VFYRANGE(4), 4);
       },
       "verification ranges"},
      // A first column of 0 would make the element checks read element 0.
      {{"Start Objective 0", "Stop Objective 0", "Start Constraints 0"}, 4,
       [] {
         EXPECT_EQ(VFYRANGE(1), 1);
         EXPECT_EQ(VFYRANGE(2), 0);
         EXPECT_EQ(VFYRANGE(3), 1);
       },
       "no column 0"},
      {{"Nonlinear Variables 99", "IPRMLS 2 7"}, 4,
       [] {
         EXPECT_EQ(NNLVAR, 4);
         EXPECT_EQ(QPFPLIM, 50);
       },
       "always overwritten"},
  };
  for (const Case& c : cases) {
    SQPOPT("Defaults");
    SQPOPT("Nolist");
    for (const char* l : c.opts) SQPOPT(l);
    SQPOPT("Print Level 0");
    SQDFLT(c.n, 0, 0, "");
    SCOPED_TRACE(c.what);
    c.check();
    restore_options();
  }
}

// Whatever the option lines set, a call leaves the store exactly as it found
// it: defaults do not outlive the call, settings do.
TEST_F(Defaults, RestoreGivesBackTheStoreBitForBit) {
  // Lines are drawn from the pool in random mixes, including invalid and out-of-range values; the
  // fixed seed makes every run draw the same trials.
  const vector<string> pool = {"Print 0", "Minor Print 3", "Iterations 0", "Minor Iterations 7", "Verify 14",
                               "Derivative 1", "Hessian", "Warm", "Function 1e-12", "Difference -3",
                               "Infinite Bound 1e4", "Crash 2", "Linesearch 0.3", "Optimality 1e-40",
                               "Feasibility 1e-3", "Condition 0.5", "Major Debug 31", "IPRMLS 11 4",
                               "RPRMLS 12 2.5", "Step -1", "Debug 3", "Stop Constraints 99"};
  std::mt19937_64 gen(20261212);
  for (int trial = 0; trial < 40; ++trial) {
    SQPOPT("Defaults");
    SQPOPT("Nolist");
    // Each trial applies between 0 and 7 pool lines, then calls with random sizes (1 to 20
    // variables).
    const int k = static_cast<int>(gen() % 8);
    for (int i = 0; i < k; ++i) SQPOPT(pool[gen() % pool.size()]);
    SQPOPT("Print 0");
    const auto i0 = IPRMLS, n0 = IPRMNP;
    const auto r0 = RPRMLS, p0 = RPRMNP;
    SQDFLT(1 + static_cast<int64>(gen() % 20), static_cast<int64>(gen() % 5), static_cast<int64>(gen() % 3), "");
    restore_options();
    for (int64 s = 1; s <= 30; ++s) {
      ASSERT_EQ(IPRMLS(s), i0(s)) << trial << " " << s;
      ASSERT_EQ(IPRMNP(s), n0(s)) << trial << " " << s;
      // Real slots are compared bit for bit, so a restored -0 or marker must match exactly, not
      // only compare equal.
      ASSERT_TRUE(sqp_test::same_bits(RPRMLS(s), r0(s))) << trial << " " << s;
      ASSERT_TRUE(sqp_test::same_bits(RPRMNP(s), p0(s))) << trial << " " << s;
    }
  }
}

// Only the banner at the start and the parameter groups at the end are fixed, so the groups are
// matched from the end of the listing.
TEST_F(Defaults, ListingAtAPositivePrintLevel) {
  // No option at all: the major print level defaults to 10, which lists.
  SQDFLT(10, 5, 0, " *** SQPMIN");
  const vector<string> got = lines();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], " ");
  EXPECT_EQ(got[1], " *** SQPMIN");
  // After the banner: the parameter groups.
  const vector<string> tail = {
      " ",
      " Parameters",
      " ----------",
      " ",
      " Linear constraints.....         5       Linear feasibility.....  1.39D-17",
      " Variables..............        10       Crash tolerance........  1.00D-02",
      " ",
      " Infinite bound size....  1.00D+10       COLD start.............",
      " Infinite step size.....  1.00D+10       EPS (machine precision)  1.93D-34",
      " Step limit.............  2.00D+00",
      " ",
      " Nonlinear constraints..         0       Nonlinear feasibility..  1.39D-17",
      " Nonlinear objectiv vars        10       Optimality tolerance...  5.31D-25",
      " Nonlinear Jacobian vars        10       Linesearch tolerance...  9.00D-01",
      " ",
      " Derivative level.......         3       Function precision.....  4.53D-31",
      " Verify level...........         0",
      " ",
      " Major iterations limit.        50       Major print level......        10",
      " Minor iterations limit.        50       Minor print level......         0",
  };
  ASSERT_GE(got.size(), tail.size() + 2);
  EXPECT_EQ(vector<string>(got.end() - static_cast<std::ptrdiff_t>(tail.size()), got.end()), tail);
}

// The option lines of the equilibrium solver, listed with the values they set
// (the solver itself turns the listing off with its print level 0).
TEST_F(Defaults, SolverLinesInTheParameterListing) {
  for (const char* l : {"Nolist", " Fe =  0.1000D-31        ", " Fu =  0.1000D-30        ", " Op =  0.1000D-29        ",
                        " Lines =  0.5000D+00     ", " Ste =  0.2000D-01       ", " In B =  0.1000D+06      ",
                        " Cr =  0.0000D+00        ", "Nolist", " Major Iteration Limit =    250     ",
                        " Minor Iteration Limit =    100     ", "Derivative Level   = 3", "Verify Level       = -1",
                        "Major Print Level  = 0", "Minor Print Level  = 0", "Hessian = Yes", "Cold Start"})
    SQPOPT(l);
  // Print level 1 turns the parameter listing on for this call, and fresh_lines() drops the option
  // echo so only the call's output is compared.
  SQPOPT("Major Print Level  = 1");
  fresh_lines();
  SQDFLT(10, 5, 0, "");
  const vector<string> tail = {
      " Linear constraints.....         5       Linear feasibility.....  1.00D-32",
      " Variables..............        10       Crash tolerance........  0.00D+00",
      " ",
      " Infinite bound size....  1.00D+05       COLD start.............",
      " Infinite step size.....  1.00D+10       EPS (machine precision)  1.93D-34",
      " Step limit.............  2.00D-02",
      " ",
      " Nonlinear constraints..         0       Nonlinear feasibility..  1.00D-32",
      " Nonlinear objectiv vars        10       Optimality tolerance...  1.00D-30",
      " Nonlinear Jacobian vars        10       Linesearch tolerance...  5.00D-01",
      " ",
      " Derivative level.......         3       Function precision.....  1.00D-31",
      " Verify level...........        -1",
      " ",
      " Major iterations limit.       250       Major print level......         1",
      " Minor iterations limit.       100       Minor print level......         0",
  };
  const vector<string> got = fresh_lines();
  ASSERT_GE(got.size(), tail.size());
  EXPECT_EQ(vector<string>(got.end() - static_cast<std::ptrdiff_t>(tail.size()), got.end()), tail);
  // The Hessian option is not in the listing, so it is checked directly.
  EXPECT_EQ(HESSOPT, 1);
}

// At derivative level 0 the listing ends with the difference-interval group: a sentence for modes
// 0 and 2, and for mode 1 both intervals, the central one derived by the call.
TEST_F(Defaults, ListingOfDifferenceIntervals) {
  struct Case {
    const char* opt;
    vector<string> last;
  } cases[] = {
      {"Difference Interval 0", {" ", " Difference intervals to be computed."}},
      {"Difference Interval -1", {" ", " User-supplied difference intervals."}},
      {"Difference Interval 1E-8",
       {" ", " Difference interval....  1.00D-08       Central diffce interval  9.69D-11"}},
  };
  for (const Case& c : cases) {
    SQPOPT("Defaults");
    SQPOPT("Nolist");
    SQPOPT("Derivative Level 0");
    SQPOPT(c.opt);
    SQPOPT("Print 1");
    fresh_lines();
    SQDFLT(2, 0, 0, "");
    // Restoring before reading the output keeps the next case's Defaults from depending on this
    // call.
    restore_options();
    const vector<string> got = fresh_lines();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(vector<string>(got.end() - 2, got.end()), c.last) << c.opt;
  }
}

}  // namespace
