// A fresh run for the after-solution tests: the model's tables and data, an
// empty solution, the report unit on a scratch file, and helpers that build
// solutions at (or a set fraction off) their equilibria from the Gibbs data.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/general_routines.h"
#include "common/units.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/phaserule_routines.h"
#include "diagnostics/trial_liquids.h"
#include "input/input_run_support.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "thermo/equilibria_routines.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"
#include "thermo/workandbounds_data.h"
#include "common/wwwuse.h"

namespace diag_test {

// What one call wrote and whether it stopped the run.
struct Written {
  std::vector<std::string> records;
  bool stopped = false;
};

// Runs body with the report unit and the error unit on one scratch file
// (as in the "file" setting) and returns the records written.
inline Written written(const std::function<void()>& body) {
  const std::string path = eraz_test::scratch_path("diagnostics_report.txt");
  const int64 unit = 96;
  fort::units::open(unit, path,
                    fort::units::OpenOptions{fort::units::Status::Replace, fort::units::Position::Rewind,
                                             fort::units::Action::Write, 0});
  const int64 savedRs1 = UNITS::nUnit_Rs1, savedErr = UNITS::nUnit_Err;
  UNITS::nUnit_Rs1 = UNITS::nUnit_Err = unit;
  Written w;
  try {
    body();
  } catch (const fort::StopRun&) {
    w.stopped = true;
  }
  fort::units::close(unit);
  UNITS::nUnit_Rs1 = savedRs1;
  UNITS::nUnit_Err = savedErr;
  w.records = eraz_test::read_lines(path);
  return w;
}

// The records as one text, each followed by a line end.
inline std::string text(const std::vector<std::string>& records) {
  std::string t;
  for (const std::string& r : records) t += r + "\n";
  return t;
}

class DiagnosticsTest : public ::testing::Test {
 public:
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<real, 2> GAMMA{"ACTCOEFFS_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};
  real RH = 0.8Q, T = 298.15Q, P = 1, V = 1;

  void SetUp() override { start("trop"); }
  void start(const char* model) {
    input_test::start_run(model);
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
    ERROR_ROUTINES::reset_state();
    TRIAL_LIQUIDS::reset_state();
    PHASERULE_ROUTINES::reset_state();
    WORKANDBOUNDS_DATA::reset_state();
    INFDILACTCOEFFS_DATA::reset_state();
    MOLES.fill(0);
    GAMMA.fill(1);
    OPT.fill(0);
    AR.fill(-99);
    for (int64 r = 1; r <= REFERENCE2::nBuiltInReactions; ++r) AR(r) = 1;
  }

  // Gas amounts that give the partial pressures p (atm) of gases g in the air
  // of the system.
  void set_pressures(const std::vector<std::pair<int64, real>>& gp) {
    real sum = 0;
    for (const auto& [g, p] : gp) sum += p;
    const real total = GENERAL_ROUTINES::MOLES_AIR(T, P, V) / (1 - sum / P);
    for (const auto& [g, p] : gp) MOLES(5, g) = p / P * total;
  }
  real pressure(int64 g) { return EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES, g); }
  real equilibrium(int64 t, int64 s) { return EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, AR, MOLES, GAMMA, t, s); }

  // An aqueous NH4NO3 solution with a little acid: 10 mol of water.
  void ammonium_nitrate_solution() {
    MOLES(3, 1) = 10;
    MOLES(1, 1) = 0.01Q;
    MOLES(1, 2) = 1;
    MOLES(2, 3) = 1.01Q;
  }
};

// Each call of a check twice, printing and silent, from a cleared flag: the
// flags must agree and the silent call must write nothing.
struct Twice {
  bool flag = false;
  Written printed;
};
inline Twice run_twice(const std::function<void(bool& flag, bool print)>& call) {
  Twice t;
  bool silent = false;
  const Written quiet = written([&] { call(silent, false); });
  EXPECT_TRUE(quiet.records.empty()) << text(quiet.records);
  t.printed = written([&] { call(t.flag, true); });
  EXPECT_EQ(t.flag, silent) << "the print switch changed the flag";
  // A flag raised before the call stays raised.
  bool raised = true;
  written([&] { call(raised, false); });
  EXPECT_TRUE(raised);
  return t;
}

}  // namespace diag_test
