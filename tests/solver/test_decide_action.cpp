// The action after an optimiser call: accept, call again, or pin a vanished
// liquid phase.
#include <gtest/gtest.h>

#include "solver_test_support.h"

namespace {

using solver_test::capture;
using solver_test::lines;

// By default nothing is in error, the aqueous phase is present before and after, there is no
// second liquid, and it is call 1 with ifail 0. Each case's designated initialisers change only
// the flags it needs.
struct Flags {
  bool err = false, errRH = false, errLiqReac = false, errLiqAct = false, errPhaseRule = false, war = false;
  bool aqIn = true, aqOut = true, liIn = false, liOut = false, constraints = false;
  int64 solids = 0, call = 1, ifail = 0;
};

class DecideAction : public solver_test::SolverTest {
 protected:
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  // The action, and ERRRESULT as the decision leaves it.
  std::pair<int64, bool> decide(const Flags& f) {
    // Only LIST(4, 0) is set, the count of solid variables. With one solid variable a clean
    // vanishing is accepted (0); with two or three it is pinned on the first removal.
    LIST(4, 0) = f.solids;
    // ERRRESULT is copied because DECIDE_ACTION may change it. In the code-6 case with explained
    // reaction errors it comes back false.
    bool err = f.err;
    // Set to -99 so that any path leaving the action unset would show up in the comparison.
    int64 action = -99;
    SOLVE_ROUTINES::DECIDE_ACTION(err, f.errRH, f.errLiqReac, f.errLiqAct, f.errPhaseRule, f.war, f.aqIn, f.aqOut,
                                  f.liIn, f.liOut, f.constraints, LIST, 4, f.call, f.ifail, action);
    return {action, err};
  }
};

// Actions are 0 to accept, 1 to call again, and 2 to 4 to pin, numbered as SETACTION gives them.
// At call 4 the result is accepted (0) even with an error and a vanished aqueous phase, and
// ERRRESULT stays true.
TEST_F(DecideAction, TableOfDecisions) {
  struct Case {
    const char* what;
    Flags f;
    int64 action;
    bool errAfter;
  };
  const Case cases[] = {
      {"the fourth call is accepted whatever it holds",
       {.err = true, .aqIn = true, .aqOut = false, .call = 4}, 0, true},
      {"second liquid gone, activity error", {.err = true, .errLiqAct = true, .liIn = true, .liOut = false}, 3, true},
      {"second liquid gone, humidity error too",
       {.err = true, .errRH = true, .errLiqAct = true, .liIn = true, .liOut = false}, 1, true},
      {"aqueous gone, second liquid stays", {.err = true, .aqOut = false, .liIn = true, .liOut = true}, 2, true},
      {"aqueous gone with a warning", {.war = true, .aqOut = false}, 4, false},
      {"aqueous gone cleanly, three solid variables, first removal", {.aqOut = false, .solids = 3}, 4, false},
      {"aqueous gone cleanly, one solid variable", {.aqOut = false, .solids = 1}, 0, false},
      {"no change, a warning: call again", {.war = true}, 1, false},
      {"no change, nothing wrong: accept", {}, 0, false},
      {"a reaction error the constraints explain, code 6",
       {.err = true, .errLiqReac = true, .liIn = true, .liOut = true, .constraints = true, .ifail = 6}, 0, false},
      {"the same with code 4", {.err = true, .errLiqReac = true, .liIn = true, .liOut = true, .constraints = true,
                                 .ifail = 4}, 1, true},
      {"the same with a phase-rule error too",
       {.err = true, .errLiqReac = true, .errPhaseRule = true, .liIn = true, .liOut = true, .constraints = true},
       1, true},
      // A phase that appears no longer ends the run: it is decided like an
      // unchanged set of phases.
      {"aqueous phase appears, nothing wrong", {.aqIn = false, .aqOut = true}, 0, false},
      {"aqueous phase appears with an error", {.err = true, .errRH = true, .aqIn = false, .aqOut = true}, 1, true},
      {"second liquid reappears with a warning", {.war = true, .liIn = false, .liOut = true}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [action, err] = decide(c.f);
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(err, c.errAfter);
  }
}

// The three calls run in this order. With call 2 the vanished aqueous phase is not pinned but
// accepted. Going back to call 1 lets the same vanishing be pinned again (4).
TEST_F(DecideAction, ACleanVanishingIsPinnedOncePerTry) {
  // Both phases, the second gone after call 1: pinned (first removal).
  EXPECT_EQ(decide({.liIn = true, .liOut = false, .solids = 2, .call = 1}).first, 3);
  // The aqueous phase gone after call 2: the removal has been used.
  EXPECT_EQ(decide({.aqIn = true, .aqOut = false, .solids = 2, .call = 2}).first, 0);
  // A new try starts with call 1 and may pin again.
  EXPECT_EQ(decide({.aqIn = true, .aqOut = false, .solids = 2, .call = 1}).first, 4);
}

// The first argument says whether the aqueous phase is out and the second whether the second
// liquid is out. Aqueous gone gives 2, second liquid gone gives 3, and both gone gives 4; both
// present stops.
TEST_F(DecideAction, BothPhasesPresentCannotBeAVanishedPhase) {
  const input_test::Outcome o = capture([] { SOLVE_ROUTINES::SETACTION(true, true); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - one of AqueousOut (T) and OtherLiquidOut (T)",
                           " should be false. Stop in routine setAction."}));
  EXPECT_EQ(SOLVE_ROUTINES::SETACTION(false, true), 2);
  EXPECT_EQ(SOLVE_ROUTINES::SETACTION(true, false), 3);
  EXPECT_EQ(SOLVE_ROUTINES::SETACTION(false, false), 4);
}

// Five variables in type order: slots 1-3 are aqueous (cation, anion, neutral), slot 4 is the gas,
// and slot 5 is the second-liquid neutral. Slots 6 and 7 are constraint rows.
TEST_F(DecideAction, PinningFixesTheVariablesOfTheVanishedPhasesAtTheirLowerBounds) {
  // Variables: 1 cation, 1 anion, 1 neutral, 1 gas, 1 second-liquid neutral.
  LIST.fill(0);
  LIST(1, 0) = 1, LIST(2, 0) = 1, LIST(3, 0) = 1, LIST(5, 0) = 1, LIST(8, 0) = 1;
  fort::FArray<real, 1> low("BOUNDS_LOW", 7), high("BOUNDS_HIGH", 7);
  for (const int64 action : {2, 3, 4}) {
    SCOPED_TRACE(action);
    // The bounds are reset for each action, so the pinning from one action is not carried into the
    // next.
    for (int64 k = 1; k <= 7; ++k) low(k) = k, high(k) = 10 * k;
    SOLVE_ROUTINES::OPTROUTINE::RESET_BOUNDS(LIST, high, low, action);
    // Action 2 pins only the aqueous variables, 3 only the second liquid, and 4 both. Pinning
    // lowers an upper bound from 10k to its lower bound k.
    const bool aq = action != 3, li = action != 2;
    for (int64 k = 1; k <= 3; ++k) EXPECT_EQ(high(k), aq ? k : 10 * k);
    EXPECT_EQ(high(4), 40);  // the gas
    EXPECT_EQ(high(5), li ? 5 : 50);
    EXPECT_EQ(high(6), 60);  // constraint rows untouched
  }
}

}  // namespace
