// The solver's tests take the ideal solution as the activity model: every
// coefficient of a liquid phase is 1, so their expected values are closed
// forms of the amounts. The mixture model has its own tests (tests/activity).
#include <gtest/gtest.h>

#include "platform/farray.h"
#include "solver/objfun.h"

namespace {

void ideal_solution(int64, const fort::FRef<int64, 2>&, real, const fort::FRef<real, 2>&, real,
                    const fort::FRef<real, 2>& ACTCOEFFS, int64, int64) {
  ACTCOEFFS.fill(1);
}

class IdealActivity : public ::testing::Environment {
 public:
  void SetUp() override { OBJFUN::ActivityCoeffs = &ideal_solution; }
  void TearDown() override { OBJFUN::ActivityCoeffs = &ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS; }
};

[[maybe_unused]] ::testing::Environment* const kIdealActivity =
    ::testing::AddGlobalTestEnvironment(new IdealActivity);

}  // namespace
