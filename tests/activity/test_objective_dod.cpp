// The objective with the DOD coefficients of both liquid phases: its gradient
// is the derivative of its value only when each phase's coefficients obey
// Gibbs-Duhem, so differences of the value check the whole activity road.
#include <gtest/gtest.h>

#include "activity_support.h"
#include "solver/objective_support.h"
#include "thermo/workandbounds_data.h"

namespace {

using objective_test::Var;

class DodObjective : public objective_test::Objective {
 protected:
  void start(const char* model) {
    solver_test::fresh_run(model);
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
    activity_test::reset_activity_models();
  }
};

TEST_F(DodObjective, GradientIsTheDerivativeOfTheValueForEachModelType) {
  // The liquid phases and the gas (the solids differ between model types):
  // ions of both signs and charges, NH3 and water in both liquid phases, each
  // phase electroneutral (the DOD excess Gibbs energy is that of a neutral
  // solution).
  std::vector<Var> vars;
  for (const Var& v : objective_test::kEveryType)
    if (v.t == 3 || v.t == 5 || v.t == 8) vars.push_back(v);
  const std::vector<Var> ions = {
      {1, 1, 2.0e-3Q}, {1, 2, 1.5e-3Q}, {1, 3, 8.0e-4Q}, {2, 1, 4.0e-4Q},  {2, 2, 7.0e-4Q}, {2, 3, 3.0e-4Q},
      {2, 6, 2.0e-5Q}, {2, 4, 2.18e-3Q}, {6, 1, 1.0e-4Q}, {6, 2, 2.0e-4Q}, {6, 3, 5.0e-5Q}, {7, 2, 1.0e-4Q},
      {7, 3, 1.0e-4Q}, {7, 4, 5.0e-5Q},
  };
  vars.insert(vars.end(), ions.begin(), ions.end());
  for (const char* model : {"trop", "25oC", "friese"}) {
    SCOPED_TRACE(model);
    start(model);
    for (const int64 option : {1, 2}) {
      prepare(vars, option, 1, 0, 298.15Q);
      expect_gradient_matches_differences(1.0e-18Q);
    }
    // The coefficients are the model's, not 1.
    EXPECT_NE(WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK(1, 1), 1);
    EXPECT_NE(WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK(7, 2), 1);
    EXPECT_EQ(ACTCOEFFCALCS_ROUTINES::TLAST, 298.15Q);
  }
}

}  // namespace
