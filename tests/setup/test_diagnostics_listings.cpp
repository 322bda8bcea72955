// With the diagnostics setting on, the run opens dozi.dia and the listings of
// the input, the thermodynamic data and the set-up go there; off, nothing is
// opened or written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "driver/files_routines.h"
#include "optimiser/sqp_machine.h"
#include "platform/funits.h"
#include "setup_support.h"

namespace {

namespace fs = std::filesystem;
using setup_test::ProblemArrays;
using setup_test::variable_number;

class DiagnosticsSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = eraz_test::fresh_folder("diagnostics");
    fs::current_path(dir_);
    eraz_test::write_file("dozi.dat", "header\n");
  }
  void TearDown() override {
    fort::units::close_all();
    CONTROLANDDIAGNOSTICS::reset_state();
    UNITS::reset_state();
    SQP::reset_state();
    fort::set_error_unit(0);
    fs::current_path(home_);
    if (!std::getenv("KEEP_DIA")) fs::remove_all(dir_);
  }
  // The first problem of a run with the setting as given, through the
  // set-up of one try.
  void run(bool diagnostics) {
    input_test::start_run("trop");
    CONTROLANDDIAGNOSTICS::Diagnostics = diagnostics;
    FILES_ROUTINES::UNITSANDFILES(1);
    ProblemArrays p;
    const auto s = eraz_test::capture_stop([&] {
      INPUT_ROUTINES::INPUT(p.RH, p.T, p.P, p.V, p.MOLES, p.OPT, p.LIST, p.AR, " ",
                            setup_test::problem("298.15 1 1 1 0 0.9", "0.001 0 0 0 0.001 0 0 0 0"));
    }, 96);
    ASSERT_EQ(s.status, -1);
    p.MOLES(3, 1) = 1e6Q;
    setup_test::Try t(p);
    t.bounds(p);
    t.rows(p);
    // A start point within the bounds and balanced: H+ = NO3- + OH-.
    fort::FArray<real, 2> start("MOLES_SPECIES_WORK", 9, 60);
    start(2, 3) = 0.001Q - 1e-31Q;
    start(2, 6) = t.low(variable_number(p.LIST, 2, 6));
    start(1, 1) = start(2, 3) + start(2, 6);
    start(3, 1) = 1;
    start(5, 2) = t.low(variable_number(p.LIST, 5, 2));
    const auto v = eraz_test::capture_stop(
        [&] { SETUP_ROUTINES::SET_VARIABLES("1111", p.LIST, p.AR, start, t.A.BOUNDS_LOW, t.A.BOUNDS_HIGH, t.A.X); },
        96);
    EXPECT_EQ(v.status, -1) << (v.records.size() > 1 ? v.records[1] : "");
    fort::units::close_all();
  }
  fs::path home_, dir_;
};

bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(DiagnosticsSetting, OnEveryListingGoesToTheDiagnosticsFile) {
  run(true);
  const auto lines = eraz_test::read_lines("dozi.dia");
  for (const char* heading :
       {" Reaction      ln(K)       Type    Species    Name", "    Added Solid to Gas Reactions",
        "    Sld iGas1 iGas2   stSld stGas1 stGas2 iSGreac", " *** nPrimary_Links_R array ***",
        " Type   Ref.  Prod. Stoich.   Prim. Stoich   Name", " Output from routine Set_Bounds",
        " Output from routine Set_Variables"})
    EXPECT_TRUE(has_line(lines, heading)) << heading;
  // ln K of reaction 1, H2O(g) from H2O(aq), at 298.15 K.
  EXPECT_TRUE(has_line(lines, "      1")) << lines.size();
  // Nothing of it reaches the report.
  EXPECT_FALSE(has_line(eraz_test::read_lines("dozi.rs1"), "Output from routine"));
}

TEST_F(DiagnosticsSetting, OffNoDiagnosticsFileIsCreated) {
  run(false);
  EXPECT_FALSE(fs::exists("dozi.dia"));
}

}  // namespace
