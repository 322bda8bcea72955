// One try of the solver from a start point of the test's own in place of the
// starting estimates.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "solver/optroutine.h"
#include "solver/solve_routines.h"
#include "solver_test_support.h"
#include "thermo/workandbounds_data.h"

namespace solver_test {

// Species (type, index) and its amount at the start.
using StartPoint = std::vector<std::pair<std::array<int64, 2>, real>>;

// The steps of a try up to the optimiser for the problem built into p, with
// the work amounts of `start` in place of the starting estimates; then the
// try. What the error unit received, and whether the run stopped.
inline Outcome try_from(ProblemArrays& p, const StartPoint& start, bool& errResult) {
  fort::FArray<real, 1> MOLES_COMPONENTS("MOLES_COMPONENTS", 32);
  fort::FChar<4> INPUT_TYPE;
  SOLVE_ROUTINES::COMPONENTS(p.MOLES, p.OPT, SOLVE_ROUTINES::LIST_COMPONENTS, MOLES_COMPONENTS);
  SOLVE_ROUTINES::FIND_INPUT_TYPE(p.OPT, p.MOLES, INPUT_TYPE);
  SOLVE_ROUTINES::COPY_TO_WORK(p.MOLES);
  for (const auto& [k, n] : start) WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(k[0], k[1]) = n;
  return capture([&] {
    SOLVE_ROUTINES::OPTROUTINE::OPTROUTINE(p.RH, p.T, p.P, p.V, std::string_view(INPUT_TYPE.data(), 4), 1, p.LIST,
                                           p.OPT, p.AR, p.MOLES, errResult);
  });
}

}  // namespace solver_test
