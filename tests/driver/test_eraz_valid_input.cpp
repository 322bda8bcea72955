// Valid input at and near the limits of the input check: every such problem
// is solved, with every primary species balanced, and none ends the batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/general_routines.h"
#include "input/general_routines_primary.h"
#include "common/modeldefinition.h"
#include "driver/eraz_program_fixture.h"
#include "pipeline/readcalcprint_routines.h"
#include "platform/fformat.h"
#include "solver/solver_test_support.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference2.h"

namespace {

using Records = std::vector<std::string>;

struct Batch {
  const char* model;
  const char* type;  // the model type of the in-process runs
  std::vector<std::string> lines;
};

// Lines that once ended the run inside the estimates or the solver, or were
// reported with more water than was given.
const Batch kBatches[] = {
    {"Model II",
     "trop",
     {
         // Temperatures and a humidity that the input check accepts just off
         // the grids of the water estimate.
         "179.99999 1 1 1 0 0.3 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
         "330.00001 1 1 1 0 0.3 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
         "298.15 1.0 1.0 1 0 0.0099 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
         // Much water given as a total, little solute.
         "298.15 1 1 2 0 1000 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
         "298.15 1 1 3 0 1e4 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
         "298.15 1 1 4 0 2e5 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
         // The smallest amounts: starting estimates below the lower bounds.
         "298.15 1 1 1 0 0.8 0 2e-24 0 1e-24 0 0 0 0 0 0 0 0 0 0 0",
         "298.15 1.0 1.0 1 0 0.8 1e-24 0 0 0 1e-24 0 0 0 0 0 0 0 0 0 0",
         "298.15 1.0 1.0 1 0 0.8 0 1e-17 0 0 1e-17 0 0 0 0 0 0 0 0 0 0",
         // Large amounts: the charge of the start point was refused.
         "298.15 1.0 1.0 1 0 0.8 0 2e3 0 1e3 0 0 0 0 0 0 0 0 0 0 0",
         "298.15 1.0 1.0 1 0 0.9 2e3 0 0 1e3 0 0 0 0 0 0 0 0 0 0 0",
         "298.15 1.0 1.0 2 0 2e5 1e4 0 0 0 1e4 0 0 0 0 0 0 0 0 0 0",
     }},
    {"Model III",
     "25oC",
     {
         "298.15 1 1 3 0 200000 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0 0 0 0",
         "298.15 1 1 2 0 100000 0 0 1e-7 0 0 1e-7 0 0 0 0 0 0 0 0 0",
     }},
};

class ValidInput : public eraz_test::ProgramRun {};

TEST_F(ValidInput, EveryLineOfABatchAtTheLimitsIsSolvedAndReported) {
  for (const Batch& b : kBatches) {
    SCOPED_TRACE(b.model);
    std::string input = "Problems at the limits.\n" + std::string(MODELDEFINITION::kModelPrompt) + " " + b.model +
                        "\n#####\n";
    for (const std::string& line : b.lines) input += line + "\n";
    ASSERT_EQ(run_input(input), 0);
    int64 reported = 0;
    for (const std::string& r : file("dozi.rs1")) {
      if (r.rfind(" Problem no.", 0) == 0) ++reported;
      EXPECT_NE(r.rfind(" Error", 0), 0u) << r;
    }
    EXPECT_EQ(reported, static_cast<int64>(b.lines.size()));
    for (const char* table : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"})
      EXPECT_EQ(file(table).size(), b.lines.size() + 1) << table;
  }
}

// The amount of every primary species in the result against what the input
// gave, within 1e-6 of it; the water of a fixed relative humidity is a result.
TEST(ValidInputBalance, EveryPrimarySpeciesOfTheResultBalancesTheInput) {
  using PRIMARYAMOUNTS_DATA::PRIMARY;
  using READCALCPRINT_ROUTINES::PhaseDensitiesRecord;
  using READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord;
  for (const Batch& b : kBatches) {
    for (const std::string& line : b.lines) {
      SCOPED_TRACE(line);
      solver_test::fresh_run(b.type);
      solver_test::WaterFile rs5;
      real RH = 0, T = 0, P = 0, V = 0;
      fort::FArray<int64, 2> OPT("OPTIONS_SPECIES", 9, 60), LIST("LIST_VARIABLES", 9, fort::Dim(0, 60));
      fort::FArray<int64, 1> AR("ACTIVEREACTIONS", 119);
      fort::FArray<real, 2> M("MOLES_SPECIES", 9, 60), ACT("ACTCOEFFS_SPECIES", 9, 60);
      PhaseDensitiesRecord dens;
      PhaseSurfTensionsRecord surf;
      const input_test::Outcome o = solver_test::capture([&] {
        READCALCPRINT_ROUTINES::READANDCALC(RH, T, P, V, OPT, LIST, AR, M, ACT, dens, surf, " ", line);
      });
      ASSERT_FALSE(o.stopped) << o.text;

      auto balanced = [](real result, real given) { return fort::abs(result - given) <= 1.0E-6Q * given; };
      // H+ less the bases: the "H" total, or minus the "OH" total, which is
      real H = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(1, 1, M, "a");
      if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(6, 1) == 1) H = H + GENERAL_ROUTINES::SUM_PRIMARY_MOLES(6, 1, M, "a");
      // judged against the largest total of a solute, since it may be 0.
      const real givenH = PRIMARY(1).Total - PRIMARY(2).Total;
      real solutes = fort::abs(givenH);
      auto is_water = [](int64 k) { return PRIMARY(k).iType == 3 && PRIMARY(k).iSpecies == 1; };
      for (int64 k = 3; k <= PRIMARYAMOUNTS_DATA::nPrimary; ++k)
        if (!is_water(k)) solutes = fort::max(solutes, PRIMARY(k).Total);
      EXPECT_TRUE(fort::abs(H - givenH) <= 1.0E-6Q * solutes) << fort::format("(2ES14.6)", H, givenH);
      const bool fixedRH = OPT(5, 1) == 1;
      for (int64 k = 3; k <= PRIMARYAMOUNTS_DATA::nPrimary; ++k) {
        if (PRIMARY(k).Total == 0 || (fixedRH && is_water(k))) continue;
        const real result = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(PRIMARY(k).iType, PRIMARY(k).iSpecies, M, "a");
        EXPECT_TRUE(balanced(result, PRIMARY(k).Total))
            << PRIMARY(k).Name.view() << fort::format("(2ES14.6)", result, PRIMARY(k).Total);
      }
    }
  }
}

}  // namespace
