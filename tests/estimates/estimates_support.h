// Shared set-up of the starting-estimate tests: a run of a model type with a
// problem built by the input (the built-in reactions, links and switches),
// hand-made speciation records with given constants, and the capture of a
// run-ending message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "estimates/estimate_routines.h"
#include "solver/solver_test_support.h"

namespace estimates_test {

using ESTIMATE_ROUTINES::Primary;
using ESTIMATE_ROUTINES::PrimaryTable;
using ESTIMATE_ROUTINES::ReactionEntry;
using Records = std::vector<std::string>;

// The records a run-ending call wrote, and whether it ended the run.
struct Ended {
  bool stopped = false;
  Records records;
};
template <class F>
Ended ended(F&& body) {
  const eraz_test::Stopped s = eraz_test::capture_stop(std::forward<F>(body), 131);
  return Ended{s.status >= 0, s.records};
}

// One entry of a hand-made record: class, H+ stoichiometry, constant.
inline ReactionEntry entry(int64 cls, int64 s, real K, int64 stoichPrimary = 1) {
  ReactionEntry e;
  e.iClassProduct = cls;
  e.iStoichH = s;
  e.EqlConstMoles = K;
  e.iStoichPrimary = stoichPrimary;
  e.iStoichProd = 1;
  return e;
}
inline Primary record(int64 iCase, real total, std::vector<ReactionEntry> entries) {
  Primary p;
  p.iCaseEql = iCase;
  p.AmountTotal = total;
  p.nReactions = static_cast<int64>(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) p.entries[k] = entries[k];
  return p;
}

class EstimatesTest : public solver_test::SolverTest {
 protected:
  void SetUp() override {
    solver_test::SolverTest::SetUp();
    ESTIMATE_ROUTINES::reset_state();
  }
  void TearDown() override {
    ESTIMATE_ROUTINES::reset_state();
    solver_test::SolverTest::TearDown();
  }
};

}  // namespace estimates_test
