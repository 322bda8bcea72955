// A fresh run for the solver tests: the model's tables, every module state of
// the solver, the set-up and the optimiser back at the start of a run, and
// the problem arrays of one problem built by the input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/general_routines.h"
#include "input/input_run_support.h"
#include "optimiser/sqp_machine.h"
#include "organics/organic_related.h"
#include "platform/funits.h"
#include "setup/optandproblem_routines.h"
#include "setup/setup_routines.h"
#include "solver/objfun.h"
#include "solver/solve_routines.h"
#include "solver/zsrwater_routines.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo/scalefactors_data.h"
#include "thermo/workandbounds_data.h"

namespace solver_test {

using input_test::Outcome;
using input_test::ProblemArrays;

// Every state the solver reads or keeps, back to the start of a run of `model`.
inline void fresh_run(const char* model) {
  input_test::start_run(model);
  SOLVE_ROUTINES::reset_state();
  OBJFUN::reset_state();
  ZSRWATER_ROUTINES::reset_state();
  WORKANDBOUNDS_DATA::reset_state();
  INFDILACTCOEFFS_DATA::reset_state();
  SCALEFACTORS_DATA::reset_state();
  ORGANIC_RELATED::reset_state();
  SETUP_ROUTINES::reset_state();
  OPTANDPROBLEM_ROUTINES::reset_state();
  SQP::reset_state();
}

// Runs body with the error unit on a scratch file of this process (test
// cases of several programs run at once).
template <class F>
Outcome capture(F&& body) {
  const eraz_test::Stopped s = eraz_test::capture_stop(std::forward<F>(body), 103);
  Outcome o;
  o.stopped = s.status >= 0;
  for (const std::string& r : s.records) o.text += r + "\n";
  return o;
}

class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh_run("trop"); }
  void TearDown() override {
    SQP::reset_state();
    SCALEFACTORS_DATA::reset_state();
  }

  // Builds a problem line into p with the input; fails the test when the
  // input stops.
  void build(ProblemArrays& p, const std::string& line) {
    p.clear();
    const Outcome o =
        capture([&] { INPUT_ROUTINES::INPUT(p.RH, p.T, p.P, p.V, p.MOLES, p.OPT, p.LIST, p.AR, " ", line); });
    ASSERT_FALSE(o.stopped) << o.text;
  }
};

// One of the run's units (UNITS::nUnit_Rs5, nUnit_Dia, ...) on a scratch file
// while this lives; lines() closes it and gives what it received.
class ScratchUnit {
 public:
  ScratchUnit(std::int64_t& slot, std::int64_t unit, const std::string& name)
      : slot_(slot), saved_(slot), unit_(unit), path_(eraz_test::scratch_path(name)) {
    fort::units::OpenOptions how;
    how.status = fort::units::Status::Replace;
    EXPECT_EQ(fort::units::open(unit_, path_, how), 0);
    slot_ = unit_;
  }
  ~ScratchUnit() { close(); }
  std::vector<std::string> lines() {
    close();
    return eraz_test::read_lines(path_);
  }

 private:
  void close() {
    if (slot_ == unit_) fort::units::close(unit_);
    slot_ = saved_;
  }
  std::int64_t& slot_;
  std::int64_t saved_, unit_;
  std::string path_;
};

// The water-content file dozi.rs5 on a scratch file.
struct WaterFile : ScratchUnit {
  WaterFile() : ScratchUnit(UNITS::nUnit_Rs5, 104, "solver.rs5") {}
};

// The header line of the water-content file.
inline const std::vector<std::string> kWaterFileHeader = {" iProblem iFail  nObjfun    Objfunc         aWCalc"};

// The records of a message, each closed by '\n'.
inline std::string lines(std::initializer_list<std::string> records) { return input_test::lines(records); }

}  // namespace solver_test
