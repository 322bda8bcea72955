// The starting-estimate driver on problems built by the input: the input
// types it refuses, the one it leaves alone, and what every estimate keeps
// (totals, charge, bounds, the water split) on a table of inorganic problems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/general_routines.h"
#include "estimates/estimates_support.h"
#include "input/general_routines_primary.h"
#include "platform/fformat.h"
#include "setup/optandproblem_routines.h"
#include "solver/solve_routines.h"
#include "thermo/charges.h"
#include "thermo/workandbounds_data.h"

namespace {

using namespace estimates_test;
using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

class Driver : public EstimatesTest {
 protected:
  solver_test::ProblemArrays p;
  fort::FArray<int64, 1> list{"LIST_COMPONENTS", fort::Dim(0, 32)};
  fort::FArray<real, 1> amounts{"MOLES_COMPONENTS", 32};
  fort::FChar<4> type;

  // The solver's steps before the estimate: components, input type, copy.
  void prepare(const std::string& line) {
    build(p, line);
    SOLVE_ROUTINES::COMPONENTS(p.MOLES, p.OPT, list, amounts);
    SOLVE_ROUTINES::FIND_INPUT_TYPE(p.OPT, p.MOLES, type);
    SOLVE_ROUTINES::COPY_TO_WORK(p.MOLES);
  }
  void estimate(std::string_view code) {
    ESTIMATE_ROUTINES::STARTING_ESTIMATES(p.RH, p.T, p.P, p.V, code, p.LIST, p.OPT, p.AR, list, amounts);
  }
};

const char* kSulphate = "298.15 1.0 1.0 1 0 0.80  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0";

TEST_F(Driver, CodesWithoutAnEstimateEndTheRunNamingTheRoutine) {
  struct Case {
    const char* code;
    Records text;
  };
  const Case cases[] = {
      {"1001", {"", " Error - Failed to find a valid input type (100 ) in routine Starting_Estimates. Stop."}},
      {"4111", {"", " Error - Failed to find a valid input type (411 ) in routine Starting_Estimates. Stop."}},
      {"1112",
       {"", " Error - solutes cannot be input into the aqueous phase, but",
        " restricted to the other liquid phase. Input type = 1112.", " Stop in routine PresentAqueous."}},
      {"1121",
       {"", " Error - solutes cannot be restricted to the aqueous phase",
        " when they are only input into the second liquid phase.", " Input type = 1121. Stop in routine PresentLiquid."}},
      {"1123",
       {"", " Error - solutes cannot partition between both liquid phases",
        " if they are only input into the second liquid phase.", " Input type = 1123. Stop in routine PresentLiquid."}},
      {"1131",
       {"", " Error - solutes cannot be restricted to the aqueous phase",
        " when they have been input into both liquid phases.", " Input type = 1131. Stop in routine PresentBoth."}},
      {"1132",
       {"", " Error - solutes cannot be restricted to the second liquid",
        " phase when they have been input into both liquid phases.", " Input type = 1132. Stop in routine PresentBoth."}},
  };
  for (const Case& c : cases) {
    prepare(kSulphate);
    const Ended e = ended([&] { estimate(c.code); });
    EXPECT_TRUE(e.stopped) << c.code;
    EXPECT_EQ(e.records, c.text) << c.code;
  }
}

TEST_F(Driver, WaterAloneAsATotalKeepsTheCopiedAmounts) {
  prepare("298.15 1.0 1.0 2 0 5.0  0 0 0 0 0 0 0 0 0  0 0 0 0 0  0");
  EXPECT_EQ(std::string(type.view()), "2001");
  const fort::FArray<real, 2> before = MOLES_SPECIES_WORK;
  estimate(type.view());
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) EXPECT_EQ(MOLES_SPECIES_WORK(t, s), before(t, s));
}

TEST_F(Driver, TheCondensedWaterIsSharedByTheSolutesOfEachPhase) {
  // Dissolved NH3 alone in each phase and every reaction off: no speciation,
  // gas or partition step changes the water the driver places.
  struct Case {
    const char* code;
    real aq, li;  // the water of each phase afterwards
  };
  const real bound = 5 * 1.0E-28Q;  // neutral variables, a second liquid phase present
  const Case cases[] = {{"3133", 6, 2}, {"3122", bound, 8 - bound}, {"3111", 8, 5}};
  for (const Case& c : cases) {
    prepare(kSulphate);
    auto& W = MOLES_SPECIES_WORK;
    W.fill(0);
    W(3, 1) = 8;
    W(8, 1) = 5;
    W(3, 2) = 3;  // 3 mol of aqueous solute
    W(8, 2) = 1;  // 1 mol in the second liquid phase
    p.AR.fill(0);
    p.LIST.fill(0);
    p.LIST(3, 0) = 1;
    p.LIST(3, 1) = 2;
    p.LIST(8, 0) = 1;
    p.LIST(8, 1) = 2;
    estimate(c.code);
    EXPECT_EQ(W(3, 1), c.aq) << c.code;
    EXPECT_EQ(W(8, 1), c.li) << c.code;
  }
}

// Totals of every built-in primary over all phases.
std::vector<real> primary_totals(const fort::FRef<real, 2>& M) {
  const int64 keys[8][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 1}};
  std::vector<real> totals;
  for (const auto& k : keys) totals.push_back(GENERAL_ROUTINES::SUM_PRIMARY_MOLES(k[0], k[1], M, "a"));
  return totals;
}

TEST_F(Driver, EveryEstimateKeepsTotalsChargeAndBounds) {
  // (NH4)2SO4, NH4HSO4, H2SO4, NH4NO3-HCl with gas variables, HNO3-NH3-HBr,
  // under water options 1, 2 and 3 and temperatures from 190 to 320 K; then
  // alkaline solutions: NH3 and NaOH, with water to spare and with a trace
  // of water, where H+ (and NH4+) fall far below their bounds in the
  // speciation and are raised by the reactions that form them; then salts
  // in a trace of water, whose acid gases and ammonium would overdraw it.
  struct Case {
    const char* model;
    const char* line;
  };
  const Case cases[] = {
      {"trop", "298.15 1.0 1.0 1 0 0.80  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "260.0 1.0 1.0 1 0 0.70  1.0E-7 1.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "220.0 0.5 1.0 1 0 0.50  2.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "190.0 0.3 1.0 1 0 0.45  2.0E-7 0.0 0.0 0.0 1.0E-7 1.0E-7 0.0 0.0 0.0  3 3 3 0 0  0"},
      {"trop", "230.0 1.0 1.0 1 0 0.60  1.0E-7 1.0E-7 0.0 0.0 2.0E-7 0.0 0.0 0.0 0.0  3 0 3 0 0  0"},
      {"trop", "320.0 1.0 1.0 1 0 0.90  3.0E-7 0.0 0.0 0.0 2.0E-7 0.0 1.0E-7 0.0 0.0  3 0 0 0 3  0"},
      {"trop", "298.15 1.0 1.0 2 0 1.0  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "250.0 1.0 1.0 2 0 0.2  1.0E-7 1.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "280.0 1.0 1.0 3 0 1.0E-5  2.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"},
      {"trop", "240.0 1.0 1.0 3 0 1.0E-5  2.0E-7 0.0 0.0 0.0 1.0E-7 1.0E-7 0.0 0.0 0.0  3 3 0 0 0  0"},
      {"trop", "298.15 1.0 1.0 1 0 0.80  0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 1.0E-7  0 0 3 0 0  0"},
      {"trop", "298.15 1.0 1.0 3 0 1.0E-24  0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 1.0E-7  0 0 0 0 0  0"},
      {"trop", "298.15 1.0 1.0 3 0 1.0E-24  0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.5  0 0 0 0 0  0"},
      {"25oC", "298.15 1.0 1.0 1 0 0.80  0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 1.0E-7 0.0  0 0 0 0 0  0"},
      {"25oC", "298.15 1.0 1.0 2 0 1.0  0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 1.0E-7 0.0  0 0 0 0 0  0"},
      {"25oC", "298.15 1.0 1.0 3 0 1.0E-10  0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 1.0E-7 0.0  0 0 0 0 0  0"},
      {"friese", "298.15 1.0 1.0 4 0 1.0E-20  0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0  0 0 0 0 0  0"},
      // Sodium salts, with NH3 or without, in a trace of water: HCl(g),
      // HNO3(g) and NH4+ would take more H+ from the water's dissociation
      // than the water holds.
      {"25oC", "298.15 0.07803 1 3 1 2.18338e-20  0.0 0.0 90341e-13 0.0 24e-13 90317e-13 0.0 0.0 7e-13  0 0 0 0 0  0"},
      {"25oC", "298.15 1 1 4 0 1.4862e-19  0.0 0.0 151e-11 0.0 151e-11 0.0 0.0 0.0 46984e-11  0 0 4 0 3  0"},
      {"25oC", "298.15 0.5832 1 4 1 1.64679e-14  0.0 0.0 298122e-7 0.0 297600e-7 522e-7 0.0 0.0 554e-7  0 0 0 0 0  0"},
      {"friese", "286.30 1.877 1 4 0 2.07309e-19  0.0 0.0 88509e-11 0.0 14853e-11 73656e-11 0.0 0.0 3080e-11  "
                 "0 0 0 0 0  5 3 3 4 3 5 3 6 3 7 3"},
      {"friese", "285.36 1 1 4 1 6.12683e-24  0.0 0.0 33e-4 7e-4 3e-4 16e-4 0.0 0.0 0.0  0 0 0 0 0  1 28 4"},
      {"friese", "289.89 0.1408 1 3 0 2.53813e-23  0.0 0.0 50486e-9 25243e-9 0.0 0.0 0.0 0.0 4e-9  3 3 3 3 3  1 22 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    solver_test::fresh_run(c.model);
    ESTIMATE_ROUTINES::reset_state();
    prepare(c.line);
    const int64 option = p.OPT(5, 1);
    const std::vector<real> before = primary_totals(MOLES_SPECIES_WORK);
    const Ended e = ended([&] { estimate(type.view()); });
    EXPECT_FALSE(e.stopped) << (e.records.size() > 1 ? e.records[1] : "");
    if (e.stopped) continue;
    const std::vector<real> after = primary_totals(MOLES_SPECIES_WORK);
    const std::size_t n = option == 1 ? before.size() - 1 : before.size();  // water apart at a fixed RH
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_TRUE(fort::abs(after[i] - before[i]) <= 1.0E-28Q * fort::abs(before[i]) + 1.0E-36Q)
          << i << fort::format("(2ES14.6)", before[i], after[i]);
    // The water total (OH- included) is conserved above; with a total the
    // vapour takes its share.
    if (option == 2) {
      EXPECT_GT(MOLES_SPECIES_WORK(5, 1), 0);
    }
    // The aqueous phase is electrically neutral after its speciation.
    real charge = 0, scale = 0;
    for (int64 s = 1; s <= 13; ++s) {
      charge += CHARGES::CATCHRG(s) * MOLES_SPECIES_WORK(1, s);
      scale += CHARGES::CATCHRG(s) * MOLES_SPECIES_WORK(1, s);
    }
    for (int64 s = 1; s <= 26; ++s) charge -= CHARGES::ANCHRG(s) * MOLES_SPECIES_WORK(2, s);
    EXPECT_LE(fort::abs(charge), 1.0E-25Q * scale) << fort::format("(ES14.6)", charge);
    // Every variable is finite and at or above its type's bound; water is there.
    fort::FixedArray<real, 1, 9> bounds;
    OPTANDPROBLEM_ROUTINES::CALCLOWBOUNDS(p.LIST, &bounds);
    for (int64 t = 1; t <= 9; ++t)
      for (int64 i = 1; i <= p.LIST(t, 0); ++i) {
        const real m = MOLES_SPECIES_WORK(t, p.LIST(t, i));
        EXPECT_TRUE(fort::isfinite(m) && m >= bounds(t)) << t << "," << p.LIST(t, i);
      }
    EXPECT_GT(MOLES_SPECIES_WORK(3, 1), 0);
  }
}

}  // namespace
