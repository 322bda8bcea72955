// The library of the "dll" setting as a calling program uses it: a problem
// handed over in a record and solved into the caller's own arrays, the usage
// record as a string, and a fatal error in dozi.err.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "driver/files_routines.h"
#include "pipeline/readcalcprint_routines.h"
#include "input/getdata_related.h"
#include "organics/dozi_org_text.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "solutes/singlesolute_related.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "solutes/unifac_routines.h"
#include "solutes/zsr_related.h"
#include "solver/solver_test_support.h"
#include "thermo/assignbasethermovalues.h"

namespace {

using READCALCPRINT_ROUTINES::PhaseDensitiesRecord;
using READCALCPRINT_ROUTINES::PhaseDensity;
using READCALCPRINT_ROUTINES::PhaseSurfTension;
using READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord;

// What a calling program owns for one problem.
struct Caller {
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<int64, 2> OPTIONS{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> ACTIVE{"ACTIVEREACTIONS", 119};
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<real, 2> ACT{"ACTCOEFFS_SPECIES", 9, 60};
  PhaseDensitiesRecord dens;
  PhaseSurfTensionsRecord surf;
};

// Ammonium sulphate at RH 0.8, with ammonium nitrate allowed to form.
constexpr const char* kLine = "298.15 1 1 1 0 0.8 0 2.0E-7 0 1.0E-7 0 0 0 0 0 0 0 0 0 0 1 13 0";

GETDATA_RELATED::InputVarRecord record_of_line() {
  GETDATA_RELATED::InputVarRecord r;
  r.TemperatureIn = 298.15Q;
  r.PressureIn = 1;
  r.VolumeIn = 1;
  r.WaterOptionIn = 1;
  r.WaterDissocIn = 0;
  r.WaterValueIn = 0.8Q;
  r.INORGMOLES(2) = 2.0e-7Q;
  r.INORGMOLES(4) = 1.0e-7Q;
  r.NSOLIDOPTIONS = 1;
  r.ISOLIDOPTIONS(1, 1) = 13;
  r.ISOLIDOPTIONS(2, 1) = 0;
  r.DensitySwitchIn = 1;
  r.SurfTensSwitchIn = 1;
  return r;
}

template <class A>
bool same_array(const A& a, const A& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), sizeof(*a.data()) * static_cast<std::size_t>(a.size())) == 0;
}
bool same_bits(real a, real b) { return std::memcmp(&a, &b, sizeof(real)) == 0; }

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = eraz_test::fresh_folder("dll");
    here_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    start();
  }
  void TearDown() override {
    fort::units::reset_state();
    UNITS::reset_state();
    SQP::reset_state();
    std::filesystem::current_path(here_);
    std::filesystem::remove_all(dir_);
  }
  // What a calling program does once before its problems.
  static void start() {
    solver_test::fresh_run("trop");
    fort::units::reset_state();
    FILES_ROUTINES::UNITSANDFILES(1);
  }
  static int solve(Caller& c, const GETDATA_RELATED::InputVarRecord* record) {
    try {
      if (record) {
        READCALCPRINT_ROUTINES::READANDCALC(c.RH, c.T, c.P, c.V, c.OPTIONS, c.LIST, c.ACTIVE, c.MOLES, c.ACT, c.dens,
                                            c.surf, std::nullopt, std::nullopt, record);
      } else {
        READCALCPRINT_ROUTINES::READANDCALC(c.RH, c.T, c.P, c.V, c.OPTIONS, c.LIST, c.ACTIVE, c.MOLES, c.ACT, c.dens,
                                            c.surf, " ", kLine);
      }
    } catch (const fort::StopRun& s) {
      return s.status;
    }
    return 0;
  }
  std::filesystem::path dir_, here_;
};

TEST_F(Library, ARecordGivesTheResultsOfItsProblemLineBitForBit) {
  Caller byLine;
  ASSERT_EQ(solve(byLine, nullptr), 0);
  start();
  Caller byRecord;
  const GETDATA_RELATED::InputVarRecord record = record_of_line();
  ASSERT_EQ(solve(byRecord, &record), 0);

  EXPECT_GT(byRecord.MOLES(3, 1), 0);  // a solution was found
  for (const auto& [a, b] : {std::pair{byLine.RH, byRecord.RH}, {byLine.T, byRecord.T}, {byLine.P, byRecord.P},
                             {byLine.V, byRecord.V}})
    EXPECT_TRUE(same_bits(a, b));
  EXPECT_TRUE(same_array(byLine.MOLES, byRecord.MOLES));
  EXPECT_TRUE(same_array(byLine.ACT, byRecord.ACT));
  EXPECT_TRUE(same_array(byLine.OPTIONS, byRecord.OPTIONS));
  EXPECT_TRUE(same_array(byLine.ACTIVE, byRecord.ACTIVE));
  // The physical properties too, with the same result codes.
  EXPECT_EQ(byRecord.dens.Aq.iMethod, 1);
  EXPECT_EQ(byLine.dens.Aq.iUser(1), byRecord.dens.Aq.iUser(1));
  EXPECT_EQ(byLine.surf.Aq.iUser(1), byRecord.surf.Aq.iUser(1));
  EXPECT_TRUE(same_bits(byLine.dens.Aq.Density, byRecord.dens.Aq.Density));
  EXPECT_TRUE(same_bits(byLine.dens.Aq.Volume, byRecord.dens.Aq.Volume));
  EXPECT_TRUE(same_bits(byLine.surf.Aq.SurfTension, byRecord.surf.Aq.SurfTension));
}

// A problem's result does not depend on what the process solved before it:
// the problem of the first test, solved first, then again after another
// problem of its model at another temperature, and after problems of the
// other models, the process set up for each model in turn as a calling
// program sets it up, gives the same arrays and properties to the last bit.
TEST_F(Library, AProblemGivesTheSameResultWhateverWasSolvedBeforeIt) {
  struct Before {
    const char* model;
    real T, RH;
    std::vector<std::pair<int64, real>> ions;  // (index in INORGMOLES, mol)
  };
  const GETDATA_RELATED::InputVarRecord record = record_of_line();
  Caller alone;
  ASSERT_EQ(solve(alone, &record), 0);
  // Ammonium nitrate and sulfate at 250 K in Model II; the same at 181.15 K in
  // Model IV; sodium and ammonium sulfate and nitrate in Model III.
  const Before cases[] = {{"trop", 250, 0.7Q, {{2, 4e-7Q}, {4, 1e-7Q}, {5, 2e-7Q}}},
                          {"friese", 181.15Q, 0.4Q, {{2, 4e-7Q}, {4, 1e-7Q}, {5, 2e-7Q}}},
                          {"25oC", 298.15Q, 0.7Q, {{2, 1e-7Q}, {3, 2e-7Q}, {4, 1e-7Q}, {5, 1e-7Q}}}};
  auto set_up = [](const char* model) {
    MODELDEFINITION::ModelName = model;
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
  };
  for (const Before& b : cases) {
    SCOPED_TRACE(b.model);
    set_up(b.model);
    GETDATA_RELATED::InputVarRecord other = record_of_line();
    other.TemperatureIn = b.T;
    other.WaterValueIn = b.RH;
    other.INORGMOLES.fill(0);
    for (const auto& [i, n] : b.ions) other.INORGMOLES(i) = n;
    other.NSOLIDOPTIONS = 0;
    Caller first;
    ASSERT_EQ(solve(first, &other), 0);
    set_up("trop");
    Caller after;
    ASSERT_EQ(solve(after, &record), 0);
    EXPECT_TRUE(same_array(after.MOLES, alone.MOLES));
    EXPECT_TRUE(same_array(after.ACT, alone.ACT));
    EXPECT_TRUE(same_array(after.OPTIONS, alone.OPTIONS));
    EXPECT_TRUE(same_bits(after.dens.Aq.Density, alone.dens.Aq.Density));
    EXPECT_TRUE(same_bits(after.surf.Aq.SurfTension, alone.surf.Aq.SurfTension));
  }
}

TEST_F(Library, TheTwoSwitchesChooseTheDensityAndTheSurfaceTension) {
  struct Case {
    int64 density, surftens;
  };
  for (const Case c : {Case{1, 0}, Case{0, 1}, Case{0, 0}, Case{2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.density << " " << c.surftens);
    start();
    GETDATA_RELATED::InputVarRecord record = record_of_line();
    record.DensitySwitchIn = c.density;
    record.SurfTensSwitchIn = c.surftens;
    Caller caller;
    // What an earlier problem of the caller may have left.
    for (auto* d : {&caller.dens.Aq, &caller.dens.Li}) {
      d->iMethod = d->iUser(1) = d->iUser(2) = 7;
      d->Density = d->Volume = 99;
    }
    for (auto* t : {&caller.surf.Aq, &caller.surf.Li}) {
      t->iUser(1) = t->iUser(2) = 7;
      t->SurfTension = 99;
    }
    ASSERT_EQ(solve(caller, &record), 0);
    EXPECT_GT(caller.MOLES(3, 1), 0);
    // Asked for: the entry ran with its method and data check requested.
    // Not asked for: the block is cleared, never left from before.
    const PhaseDensity& d = caller.dens.Aq;
    const PhaseSurfTension& t = caller.surf.Aq;
    if (c.density == 1) {
      EXPECT_EQ(d.iMethod, 1);
      EXPECT_NE(d.iUser(1), 7);
    } else {
      EXPECT_EQ(d.iMethod, 0);
      EXPECT_EQ(d.iUser(1), 0);
      EXPECT_EQ(d.Density, 0);
      EXPECT_EQ(d.Volume, 0);
    }
    if (c.surftens == 1) {
      EXPECT_NE(t.iUser(1), 7);
      EXPECT_EQ(t.iUser(2), 0);
      EXPECT_NE(t.SurfTension, 99);
    } else {
      EXPECT_EQ(t.iUser(1), 0);
      EXPECT_EQ(t.iUser(2), 0);
      EXPECT_EQ(t.SurfTension, 0);
    }
    // No second liquid phase: its blocks are cleared whatever the switches.
    EXPECT_EQ(caller.dens.Li.Density, 0);
    EXPECT_EQ(caller.surf.Li.SurfTension, 0);
  }
}

TEST_F(Library, TheUsageRecordIsWrittenIntoTheCallersString) {
  std::string usage(200, ' ');
  FILES_ROUTINES::USAGE(3, 0.25Q, 0, "T  sim", "column", &usage);
  EXPECT_NE(usage.find(": dll(T  )(sim)"), std::string::npos) << usage;
  EXPECT_NE(usage.find("   3 column - "), std::string::npos) << usage;
  EXPECT_NE(usage.find(" - Elapsed:   0.2500 - Organics:  0"), std::string::npos) << usage;
}

TEST_F(Library, AFatalErrorEndsInDoziErrWithATimeStamp) {
  GETDATA_RELATED::InputVarRecord record = record_of_line();
  record.NSOLIDOPTIONS = 31;
  Caller caller;
  EXPECT_EQ(solve(caller, &record), 1);
  fort::units::close(UNITS::nUnit_Err);
  const std::vector<std::string> err = eraz_test::read_lines((dir_ / "dozi.err").string());
  ASSERT_EQ(err.size(), 8u) << ::testing::PrintToString(err);
  EXPECT_EQ(err[1], " Error - the number of inorganic solids options that has");
  EXPECT_EQ(err[4], " ReadFromVar.");
  EXPECT_EQ(err[5], "");
  EXPECT_EQ(eraz_test::shape(err[6]), " Time stamp: 99:99:99 on 99/99/99");
  EXPECT_EQ(err[7], " " + std::string(72, '-'));
}

// An organic activity model that ends the run keeps its message in its own
// file, as in a batch run; dozi.err names that file, in a note of its own
// without the time stamp of the common stop.
TEST_F(Library, AnOrganicModelsStopIsNamedInDoziErrAndItsMessageIsInItsFile) {
  // A compound of the ZSR model, whose parameter file zsr.par is missing.
  eraz_test::write_file((dir_ / "dozi.org").string(),
                        organic_test::dozi_org(1, {{{"+ 3a ", "GLYC"}, {"+ 10a ", "2"}, {"+ 10b ", "0.5 -0.3"},
                                                    {"+ 10c ", "2"}}}));
  GETDATA_RELATED::InputVarRecord record = record_of_line();
  record.nOrgInCall = 1;
  record.ORGANIC(1).Amount = 1e-7Q;
  Caller caller;
  EXPECT_EQ(solve(caller, &record), 1);
  fort::units::close_all();
  using Records = std::vector<std::string>;
  EXPECT_EQ(eraz_test::read_lines((dir_ / "dozi.err").string()),
            (Records{"", " Error - the ZSR model of the organic compounds ended the run:",
                     " its message is in the file zsr.err."}));
  EXPECT_EQ(eraz_test::read_lines((dir_ / "zsr.err").string()),
            (Records{"", " Error - failed to open file zsr.par, IOStat =   2.",
                     " The ZSR model reads it from the folder in which the program runs:",
                     " put the file there. Stop in routine ZSR_Activity_Coeffs."}));
  ZSR_RELATED::reset_state();
  SINGLESOLUTE_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  MODEL_FILES::reset_state();
  UNIFAC_ROUTINES::reset_state();
}

}  // namespace
