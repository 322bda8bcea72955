// A clean run state for the tests of the results output: the built-in species
// of "Model II", the report and table units on scratch files, silent
// after-solution checks (whose flags a test may raise), and the problem arrays.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/modeldefinition.h"
#include "common/phaseproperties.h"
#include "common/units.h"
#include "input/input_routines.h"
#include "organics/organic_related.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "report/print_routines.h"
#include "report/results_routines.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"
#include "web/buffers_routines.h"

namespace report_test {

using Records = std::vector<std::string>;

// Flags the silent checks raise, chosen by a test.
struct Raised {
  // Each flag is OR-ed into the output of the stub check that bears its name. rh, gasliq,
  // pressure, sat, liqreac, activity, lowacid and range each drive one check. phaserule and
  // nofreedom drive the two outputs of ERROR_PHASERULE. All default to false, so the checks stay
  // silent.
  bool rh = false, gasliq = false, pressure = false, sat = false, liqreac = false, activity = false, phaserule = false,
       nofreedom = false, lowacid = false;
  // masswater and masssolute drive the two outputs of ERROR_MASSBALANCE.
  bool masswater = false, masssolute = false, range = false;
};
// One shared instance. The stubs are captureless lambdas, so they read it when called. SetUp puts
// it back to defaults before each test.
inline Raised raise;

// Replaces the after-solution checks with stubs that print nothing. Each stub ORs its Raised flag
// into its out-parameter, so a flag the caller already set stays set.
inline void install_silent_checks() {
  auto& c = PRINT_ROUTINES::Checks;
  // This check always clears its result, whatever any flag says.
  c.CONSTRAINTEFFECTS_TEST = [](const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, bool& r) { r = false; };
  c.ERROR_RH = [](real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&,
                  const fort::FRef<real, 2>&, bool& f, bool) { f = f || raise.rh; };
  // Only the second bool output is driven. The first is left as the caller passed it.
  c.ERROR_GASLIQ = [](real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                      const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&, bool& g,
                      bool) { g = g || raise.gasliq; };
  c.ERROR_SAT = [](real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool& f,
                   bool) { f = f || raise.sat; };
  c.ERROR_PRESSPRODUCT = [](real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool& f,
                            bool) { f = f || raise.pressure; };
  // This check has no Raised flag and leaves its output untouched.
  c.ERROR_PRESSSINGLE = [](real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                           bool) {};
  c.ERROR_LIQREAC = [](real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&,
                       bool& f, std::string_view, bool, std::optional<bool>) { f = f || raise.liqreac; };
  c.ERROR_LIQACTIVITY = [](const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, int64, bool& f, bool) {
    f = f || raise.activity;
  };
  // Two outputs, fed separately: phaserule drives the first and nofreedom the second.
  c.ERROR_PHASERULE = [](const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, bool& e,
                         bool& w, bool) {
    e = e || raise.phaserule;
    w = w || raise.nofreedom;
  };
  c.ERROR_LIQRANGE = [](const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool& f, bool) {
    f = f || raise.range;
  };
  c.LOW_ACIDITY_TEST = [](real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool& f, std::string_view,
                          bool) { f = f || raise.lowacid; };
  c.ERROR_MASSBALANCE = [](const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool& w, bool& s, bool) {
    w = w || raise.masswater;
    s = s || raise.masssolute;
  };
}

// The ERAZ_SOURCE_DIR macro must be defined when the tests are built.
inline std::string golden_path(const std::string& name) {
  return std::string(ERAZ_SOURCE_DIR) + "/tests/report/golden/" + name;
}
// A missing file adds a non-fatal failure naming it and yields no records. getline strips each
// newline.
inline Records golden(const std::string& name) {
  std::ifstream in(golden_path(name));
  EXPECT_TRUE(in.good()) << name;
  Records r;
  for (std::string line; std::getline(in, line);) r.push_back(line);
  return r;
}

class Report : public ::testing::Test {
 protected:
  // Every module's state is reset before the model is chosen and the base thermodynamic values are
  // assigned. ModelName is set before SETMODEL runs.
  void SetUp() override {
    fort::units::reset_state();
    SPECIES::reset_state();
    CHARGES::reset_state();
    REFERENCE1::reset_state();
    REFERENCE2::reset_state();
    REFERENCE3::reset_state();
    THERMODATA::reset_state();
    EXTRAPROPERTIES_ROUTINES::reset_state();
    PRIMARYAMOUNTS_DATA::reset_state();
    INPUT_ROUTINES::reset_state();
    RESULTS_RELATED::reset_state();
    UNIFAC_RELATED::reset_state();
    MODEL_FILES::reset_state();
    ORGANIC_RELATED::reset_state();
    PRINT_ROUTINES::reset_state();
    MODELDEFINITION::ModelName = "trop";
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
    install_silent_checks();
    raise = Raised{};
    dir_ = eraz_test::fresh_folder("report");
    using namespace UNITS;
    // The error unit and the main report share unit 102, so stop messages land in dozi.rs1.
    nUnit_Err = 102;
    nUnit_Rs1 = 102;
    nUnit_R2a = 103;
    nUnit_R2b = 113;
    nUnit_R3a = 104;
    nUnit_R3b = 114;
    nUnit_Rs4 = 105;
    // The report has record length 0. The table files use the same lengths that make_buffers gives
    // the matching buffers.
    open(nUnit_Rs1, "dozi.rs1", 0);
    open(nUnit_R2a, "dozi.r2a", 3774);
    open(nUnit_R2b, "dozi.r2b", 3323);
    open(nUnit_R3a, "dozi.r3a", 2962);
    open(nUnit_R3b, "dozi.r3b", 2598);
    open(nUnit_Rs4, "dozi.rs4", 863);
    MOLES.fill(0);
    ACT.fill(0);
    OPTIONS.fill(0);
    ACTIVE.fill(-99);
    CONTROLANDDIAGNOSTICS::iProblem = 1;
    CONTROLANDDIAGNOSTICS::iFail = 0;
    CONTROLANDDIAGNOSTICS::nMin = 1;
    CONTROLANDDIAGNOSTICS::nOpt = 1;
    CONTROLANDDIAGNOSTICS::nCall = 25;
    dens = READCALCPRINT_ROUTINES::PhaseDensitiesRecord{};
    surf = READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord{};
    for (auto* code : {&dens.Aq.iUser, &dens.Li.iUser, &surf.Aq.iUser, &surf.Li.iUser}) (*code)(1) = -1;
  }
  // Units are closed before the directory is removed.
  void TearDown() override {
    fort::units::reset_state();
    PRINT_ROUTINES::reset_state();
    std::filesystem::remove_all(dir_);
  }

  // An ASSERT in a void helper returns only from the helper, so a failed open does not end SetUp
  // early.
  void open(int64 unit, const std::string& name, int64 recl) {
    ASSERT_EQ(fort::units::open(unit, (dir_ / name).string(),
                                {fort::units::Status::Replace, fort::units::Position::Rewind,
                                 fort::units::Action::Write, recl}),
              0);
  }
  // Closes the units and returns the records of a file.
  Records file(const std::string& name) {
    // After this, every unit is closed; any further writes in a test would need the units
    // reopened.
    fort::units::close_all();
    return eraz_test::read_lines((dir_ / name).string());
  }

  void print(real RH, real T, real P, real V) {
    PRINT_ROUTINES::PRINT_RESULTS(RH, T, P, V, OPTIONS, ACTIVE, MOLES, ACT, dens, surf);
  }

  // The five buffers, rows 0..n at the lengths of the table records.
  static void make_buffers(int64 n) {
    using namespace BUFFERS_ROUTINES;
    // Each buffer is paired with the record length of its table file.
    const std::pair<fort::FArray<std::string, 1>*, std::size_t> bufs[] = {
        {&BUFFER_2A, 3774}, {&BUFFER_2B, 3323}, {&BUFFER_3A, 2962}, {&BUFFER_3B, 2598}, {&BUFFER_4, 863}};
    for (auto [b, len] : bufs) {
      // Deallocating first lets the buffer take new bounds whatever its previous state. Bounds
      // 0..n give n + 1 rows, so n = 3 gives four.
      b->deallocate();
      b->allocate(fort::Dim(0, n));
      for (int64 i = 0; i <= n; ++i) (*b)(i) = std::string(len, ' ');
    }
  }

  std::filesystem::path dir_;
  // Problem arrays of 9 rows by 60 columns, indexed (row, column). Tests set single entries and
  // leave the rest at the values SetUp gave them.
  fort::FArray<real, 2> MOLES{"MOLES", 9, 60}, ACT{"ACT", 9, 60};
  fort::FArray<int64, 2> OPTIONS{"OPTIONS", 9, 60};
  fort::FArray<int64, 1> ACTIVE{"ACTIVE", 119};
  READCALCPRINT_ROUTINES::PhaseDensitiesRecord dens;
  READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord surf;
};

}  // namespace report_test
