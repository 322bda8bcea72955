// Until the after-solution tests are built, a silent test raises no flag and
// a test asked to list its findings ends the run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/phaserule_routines.h"
#include "platform/farray.h"

namespace {

// Every after-solution check is called twice. Silent, it must leave both flags false. Asked to
// print, it must stop with the same three records, naming the routine.
TEST(AfterSolutionTests, SilentTestsPassEveryResultAndListingOnesStop) {
  fort::FArray<real, 2> MOLES("MOLES_SPECIES", 9, 60), GAMMA("ACTCOEFFS_SPECIES", 9, 60);
  fort::FArray<int64, 2> OPT("OPTIONS_SPECIES", 9, 60);
  fort::FArray<int64, 1> AR("ACTIVEREACTIONS", 119);
  bool f1 = false, f2 = false;
  using namespace ERROR_ROUTINES;
  // routine is the name that each stop message must end with.
  struct Case {
    const char* routine;
    std::function<void(bool)> call;
  };
  const std::vector<Case> cases = {
      {"Error_PhaseRule", [&](bool pr) { PHASERULE_ROUTINES::ERROR_PHASERULE(OPT, AR, MOLES, f1, f2, pr); }},
      {"Error_RH", [&](bool pr) { ERROR_RH(0.9Q, 298.15Q, 1, 1, OPT, MOLES, GAMMA, f1, pr); }},
      {"Error_GasLiq", [&](bool pr) { ERROR_GASLIQ(298.15Q, 1, 1, OPT, AR, MOLES, GAMMA, f1, f2, pr); }},
      {"Error_Sat", [&](bool pr) { ERROR_SAT(298.15Q, AR, MOLES, GAMMA, f1, pr); }},
      {"Error_PressProduct", [&](bool pr) { ERROR_PRESSPRODUCT(0.9Q, 298.15Q, 1, 1, OPT, MOLES, f1, pr); }},
      {"Error_PressSingle", [&](bool pr) { ERROR_PRESSSINGLE(0.9Q, 298.15Q, 1, 1, OPT, MOLES, f1, pr); }},
      {"Error_LiqReac", [&](bool pr) { ERROR_LIQREAC(298.15Q, AR, MOLES, GAMMA, f1, "l", pr); }},
      {"Error_LiqActivity", [&](bool pr) { ERROR_LIQACTIVITY(MOLES, GAMMA, 2, f1, pr); }},
  };
  for (const Case& c : cases) {
    // The flags are cleared every round, so a flag raised by one routine cannot pass as the next
    // routine's result.
    f1 = f2 = false;
    c.call(false);
    EXPECT_FALSE(f1 || f2) << c.routine;
    // The printing call is run inside capture_stop, so its stop is caught and its records checked
    // instead of ending the test run.
    const auto s = eraz_test::capture_stop([&] { c.call(true); });
    EXPECT_NE(s.status, -1) << c.routine;
    EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - the after-solution check is not part of this build.",
                                                    std::string(" Stop in routine ") + c.routine + "."}));
  }
  // result starts true, so the test only passes if CONSTRAINTEFFECTS_TEST writes false.
  bool result = true;
  CONSTRAINTEFFECTS_TEST(AR, MOLES, result);
  EXPECT_FALSE(result);
  f1 = false;
  // WARNING_SOLIDS also leaves a cleared flag false.
  WARNING_SOLIDS(MOLES, f1);
  EXPECT_FALSE(f1);
}

}  // namespace
