// Helpers of the set-up tests: a problem built by the input driver, the
// optimiser's arrays of one try and the set-up steps up to the constraints.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "input/input_routines.h"
#include "input/input_run_support.h"
#include "setup/optandproblem_routines.h"
#include "setup/setup_routines.h"
#include "solver/optroutine.h"
#include "thermo/scalefactors_data.h"

namespace setup_test {

using input_test::ProblemArrays;

// A problem line: "T P V water-option dissociation-switch water-value", the
// nine amounts H NH4 Na SO4 NO3 Cl Br OH NH3, then the gas options, the
// number of solid pairs and the pairs.
inline std::string problem(const std::string& head, const std::string& amounts,
                           const std::string& tail = "0 0 0 0 0 0") {
  return head + " " + amounts + " " + tail;
}

// The first problem of a fresh run of the model type, built by the input
// driver; fails the test when the input refuses it.
inline void build(ProblemArrays& p, const char* model, const std::string& line) {
  input_test::start_run(model);
  p.clear();
  const eraz_test::Stopped s = eraz_test::capture_stop(
      [&] { INPUT_ROUTINES::INPUT(p.RH, p.T, p.P, p.V, p.MOLES, p.OPT, p.LIST, p.AR, " ", line); });
  ASSERT_EQ(s.status, -1) << "the input refused: " << line;
}

inline int64 count_variables(const fort::FRef<int64, 2>& LIST) {
  int64 n = 0;
  for (int64 t = 1; t <= 9; ++t) n += LIST(t, 0);
  return n;
}

// Number of the variable (type, species), 0 when it is none.
inline int64 variable_number(const fort::FRef<int64, 2>& LIST, int64 type, int64 species) {
  int64 ivar = 0;
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 1; j <= LIST(t, 0); ++j) {
      ++ivar;
      if (t == type && LIST(t, j) == species) return ivar;
    }
  return 0;
}

// The arrays of one try and the set-up of its bounds and rows.
struct Try {
  SOLVE_ROUTINES::OPTROUTINE::OptArrays A;
  int64 N = 0, M = 0, LIWORK = 0, LWORK = 0, LISTATE = 0, NLINCONSTR = 0;

  explicit Try(ProblemArrays& p) {
    N = count_variables(p.LIST);
    M = SOLVE_ROUTINES::OPTROUTINE::NLINCONSTRMAX_FOR(p.LIST, p.AR);
    SOLVE_ROUTINES::OPTROUTINE::CREATEOPTARRAYS(A, N, M, 1, LIWORK, LWORK, LISTATE, 1);
    SETUP_ROUTINES::SET_SCALE_FACTORS(p.RH, p.T, p.P, p.V, p.LIST, p.MOLES);
  }
  ~Try() { SOLVE_ROUTINES::OPTROUTINE::DESTROYOPTARRAYS(A, 1); }

  void bounds(ProblemArrays& p, const char* inputType = "1111") {
    SETUP_ROUTINES::SET_BOUNDS(p.T, p.P, p.V, inputType, p.LIST, p.AR, p.MOLES, A.BOUNDS_HIGH, A.BOUNDS_LOW);
  }
  void rows(ProblemArrays& p) {
    SETUP_ROUTINES::SET_LINEAR_CONSTRAINTS(p.LIST, p.AR, p.MOLES, A.BOUNDS_HIGH, A.BOUNDS_LOW, NLINCONSTR,
                                           A.LIN_CONSTR_ARRAY);
  }
  real low(int64 j) const { return A.BOUNDS_LOW(j); }
  real high(int64 j) const { return A.BOUNDS_HIGH(j); }
  // The row whose coefficient of variable j is not 0, the first; 0 for none.
  int64 row_of(int64 j) const {
    for (int64 r = 1; r <= NLINCONSTR; ++r)
      if (A.LIN_CONSTR_ARRAY(r, j) != 0) return r;
    return 0;
  }
};

// The records of a message as one text, each closed by '\n'.
inline std::string text(const eraz_test::Stopped& s) {
  std::string t;
  for (const auto& r : s.records) t += r + "\n";
  return t;
}

}  // namespace setup_test
