// The solver's result check runs the silent tests on a solved problem, and
// a failed test has the optimiser called again.
#include "diagnostics_support.h"
#include "organics/organic_related.h"
#include "solver/solve_routines.h"

namespace {

using namespace diag_test;

class ResultCheck : public DiagnosticsTest {
 public:
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};

  void SetUp() override {
    DiagnosticsTest::SetUp();
    SOLVE_ROUTINES::reset_state();
    ORGANIC_RELATED::reset_state();
    LIST.fill(0);
  }
  // An NH4NO3 solution (total water given) under HNO3(g) and NH3(g) at the
  // pressures its activities imply, HNO3 times (1 + d), handed to the check
  // as the optimiser's result.
  void solved(real d) {
    ammonium_nitrate_solution();
    OPT(5, 1) = 3;
    OPT(5, 2) = OPT(5, 4) = 2;
    PHASERULE_ROUTINES::CALCNUMCOMPONENTS(MOLES, OPT, AR);
    set_pressures({{2, equilibrium(5, 2) * (1 + d)}, {4, equilibrium(5, 4)}});
    for (int64 t = 1; t <= 9; ++t)
      for (int64 s = 1; s <= 60; ++s) {
        WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(t, s) = MOLES(t, s);
        WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK(t, s) = GAMMA(t, s);
      }
  }
  // The action after the first optimiser call of a try.
  int64 action(SOLVE_ROUTINES::CheckFlags& F) {
    SOLVE_ROUTINES::CHECK_RESULT(RH, T, P, V, OPT, AR, F);
    bool err = F.ERRRESULT;
    int64 IACTION = -1;
    SOLVE_ROUTINES::DECIDE_ACTION(err, F.ERRRH, F.ERRLIQREAC, F.ERRLIQACT, F.ERRPHASERULE, F.WARRESULT, true,
                                  F.AQUEOUSOUT, false, F.OTHERLIQUIDOUT, F.CONSTREFFECTS, LIST, 4, 1, 0, IACTION);
    return IACTION;
  }
};

TEST_F(ResultCheck, AGasOffItsEquilibriumAsksForAnotherCall) {
  SOLVE_ROUTINES::CheckFlags F;
  solved(0);
  EXPECT_EQ(action(F), 0);
  EXPECT_FALSE(F.ERRRESULT);

  start("trop");
  solved(0.01Q);
  EXPECT_EQ(action(F), 1);
  EXPECT_TRUE(F.ERRTRACEGAS);
  EXPECT_TRUE(F.ERRRESULT);
  EXPECT_FALSE(F.ERRRH || F.ERRSAT || F.ERRLIQREAC || F.ERRLIQACT || F.ERRPHASERULE);
}

}  // namespace
