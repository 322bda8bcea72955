// Reactions inside a liquid phase, saturation of the solids, activities above
// unity and the constraints of organic compounds.
#include <string>

#include "diagnostics_support.h"
#include "thermo/general_routines_species.h"
#include "thermo/thermodata.h"

namespace {

using namespace diag_test;
using namespace ERROR_ROUTINES;

// Every check is run through run_twice. Each result is therefore also checked to write nothing
// when silent, to give the same flag when printing, and to keep a flag that was already raised.
class LiquidChecks : public DiagnosticsTest {
 public:
  // Bisulphate in solution at the activity its ions imply, times (1 + d).
  void bisulphate(real d) {
    // 10 mol of water with 0.1 mol H+, 0.1 mol SO4-- and 0.05 mol HSO4-.
    MOLES(3, 1) = 10;
    MOLES(1, 1) = 0.1Q;
    MOLES(2, 2) = 0.1Q;
    MOLES(2, 1) = 0.05Q;
    const real sum = GENERAL_ROUTINES::SUM_MOLES(MOLES, "l");
    // Activity here is GAMMA × moles / total liquid moles, as in the expected message. Solving for
    // GAMMA(2, 1) makes the HSO4- activity exactly equilibrium(2, 1) × (1 + d).
    GAMMA(2, 1) = equilibrium(2, 1) * sum / MOLES(2, 1) * (1 + d);
  }
  // When no constraints value is given, the output is the same as with false, as the
  // constraint-note test checks.
  Twice liqreac(std::string_view phase, std::optional<bool> constraints = std::nullopt) {
    return run_twice([&](bool& flag, bool print) {
      ERROR_LIQREAC(T, AR, MOLES, GAMMA, flag, phase, print, constraints);
    });
  }
  Twice sat() {
    return run_twice([&](bool& flag, bool print) { ERROR_SAT(T, AR, MOLES, GAMMA, flag, print); });
  }
  Twice liqactivity(int64 phase) {
    return run_twice([&](bool& flag, bool print) { ERROR_LIQACTIVITY(MOLES, GAMMA, phase, flag, print); });
  }
  // Numbers are formatted as the report writes them, so expected text can be built from computed
  // values.
  std::string e114(real x) { return fort::format("(E11.4)", x); }
};

TEST_F(LiquidChecks, BisulphateAtAndOffItsConstant) {
  struct Case {
    real d;
    bool flagged;
  };
  // The tolerance is 0.005: differences of ±0.004 pass and ±0.006 are flagged. start resets MOLES,
  // GAMMA and the module states on each round, so every d starts from the same solution.
  for (const Case& c : {Case{0, false}, {0.004Q, false}, {-0.004Q, false}, {0.006Q, true}, {-0.006Q, true}}) {
    start("trop");
    bisulphate(c.d);
    const Twice t = liqreac("l");
    EXPECT_EQ(t.flag, c.flagged) << fort::to_string(c.d);
    // The second liquid phase holds nothing, so it is never flagged whatever d is.
    EXPECT_FALSE(liqreac("o").flag);  // the second liquid phase is empty
    if (!c.flagged) continue;
    // The total is recomputed to rebuild the "actual activity" that the warning prints.
    const real sum = GENERAL_ROUTINES::SUM_MOLES(MOLES, "l");
    EXPECT_EQ(text(t.printed.records), "\n"
                                       "  Warning: the fractional difference between the activity\n"
                                       "  of HSO4(aq) in solution, and the equilibrium value calculated\n"
                                       "  from the activities of H(aq), SO4(aq),  exceeds the set tolerance\n"
                                       "  of 0.00500. (Actual activity = " +
                                           e114(GAMMA(2, 1) * MOLES(2, 1) / sum) +
                                           ", equilibrium \n"
                                           "  activity = " +
                                           e114(equilibrium(2, 1)) +
                                           ".) This model result may therefore not\n"
                                           "  be valid.\n");
  }
}

TEST_F(LiquidChecks, TheConstraintNoteHeadsTheFirstWarningOnly) {
  // A 10% offset puts bisulphate well outside tolerance. NH3(aq) is set far from its equilibrium
  // with NH4+ and H+, so two reactions are out.
  bisulphate(0.1Q);
  MOLES(1, 2) = 0.1Q;
  MOLES(3, 2) = 0.01Q;  // NH3(aq), far from NH4+ - H+
  const Twice noted = liqreac("l", true);
  // With constraints, a 4-record note comes first, then two 7-record warnings. Without it, only
  // the 14 warning records are written, whether false is passed or nothing.
  ASSERT_EQ(noted.printed.records.size(), 4u + 7u + 7u);
  EXPECT_EQ(noted.printed.records[1], "  Note: constraints applied to dissociation and equilibrium");
  EXPECT_EQ(noted.printed.records[3], "  species (see warning(s) below) are not possible.");
  EXPECT_EQ(noted.printed.records[6], "  of HSO4(aq) in solution, and the equilibrium value calculated");
  EXPECT_EQ(noted.printed.records[13], "  of NH3(aq) in solution, and the equilibrium value calculated");
  EXPECT_EQ(noted.printed.records[14], "  from the activities of H(aq), NH4(aq),  exceeds the set tolerance");
  EXPECT_EQ(liqreac("l", false).printed.records.size(), 14u);
  EXPECT_EQ(liqreac("l").printed.records.size(), 14u);
}

TEST_F(LiquidChecks, SaturationRatioOfASolid) {
  struct Case {
    real d;
    bool flagged;
  };
  for (const Case& c : {Case{0, false}, {0.004Q, false}, {-0.004Q, false}, {0.006Q, true}, {-0.006Q, true}}) {
    start("trop");
    ammonium_nitrate_solution();
    MOLES(4, 13) = 1;
    MOLES(4, 10) = 1;  // (NH4)2SO4 without sulphate in solution: ratio 0, never flagged
    // GAMMA(2, 3) is still 1 after start, so SAT_RATIO gives the ratio at unit nitrate activity
    // coefficient. Dividing (1 + d) by it sets the NH4NO3 ratio to 1 + d, since the ratio scales
    // with that coefficient.
    GAMMA(2, 3) = (1 + c.d) / EQUILIBRIA_ROUTINES::SAT_RATIO(T, AR, MOLES, GAMMA, 13, 1);
    const Twice t = sat();
    EXPECT_EQ(t.flag, c.flagged) << fort::to_string(c.d);
    if (!c.flagged) continue;
    EXPECT_EQ(text(t.printed.records), "\n"
                                         "  Warning: the saturation ratios of one or more of the\n"
                                         "  pure solids present differs from unity by more than the\n"
                                         "  internally specified tolerance (0.005). This result\n"
                                         "  may not be valid. The solids are listed below:\n"
                                         "   NH4NO3 \n");
  }
}

TEST_F(LiquidChecks, EveryOutOfToleranceSolidOfBothKindsIsListed) {
  // 31 pure solids formed like NH4NO3 with its data, and a mixed-solid
  // component: more solids than a list of 30.
  ammonium_nitrate_solution();
  // Solids 11 to 41 are made by reactions 50 to 80. Each copies solid 13's G, H and Cp, so every
  // one has the same saturation ratio as NH4NO3.
  SPECIES::nSolids = 41;
  for (int64 s = 11; s <= 41; ++s) {
    input_test::set_reaction(39 + s, {{1, 2, 1}, {2, 3, 1}}, {4, s, 1}, REFERENCE2::kSolid);
    THERMODATA::G_SPECIES_R(4, s) = THERMODATA::G_SPECIES_R(4, 13);
    THERMODATA::H_SPECIES_R(4, s) = THERMODATA::H_SPECIES_R(4, 13);
    for (int64 k = 1; k <= 4; ++k) THERMODATA::CP_SPECIES_R(4, s, k) = THERMODATA::CP_SPECIES_R(4, 13, k);
    // Names come out as "Solid11" to "Solid41" from the I2 edit.
    REFERENCE1::NAMES_SPECIES_R(4, s) = fort::format("('Solid',I2)", s);
    AR(39 + s) = 1;
    MOLES(4, s) = 1;
  }
  // Reaction 81 forms the same salt as a mixed-solid component (type 9), which is reported in its
  // own paragraph.
  input_test::set_reaction(81, {{1, 2, 1}, {2, 3, 1}}, {9, 13, 1}, REFERENCE2::kSolidMixture);
  AR(81) = 1;
  REFERENCE1::NAMES_SPECIES_R(9, 13) = "NH4NO3(mix)";
  MOLES(9, 13) = 1;
  GAMMA(2, 3) = 3;  // far from saturation
  const Twice t = sat();
  EXPECT_TRUE(t.flag);
  // The records are a 5-record heading, all 31 pure solids (the list is not capped at 30), a
  // 5-record mixed-solid heading and one component.
  ASSERT_EQ(t.printed.records.size(), 5u + 31u + 5u + 1u);
  EXPECT_EQ(t.printed.records[5], "   Solid11 ");
  EXPECT_EQ(t.printed.records[35], "   Solid41 ");
  EXPECT_EQ(t.printed.records[37], "  Warning: the saturation ratios of one or more of the");
  EXPECT_EQ(t.printed.records[38], "  components of the mixed solid differ from unity by greater");
  EXPECT_EQ(t.printed.records.back(), "   NH4NO3(mix) ");
}

TEST_F(LiquidChecks, NothingIsTestedWithoutALiquidPhase) {
  MOLES(4, 13) = 1;
  // With a solid present but all coefficients zero and no liquid, the saturation test must still
  // stay silent.
  GAMMA.fill(0);
  EXPECT_FALSE(sat().flag);
  bisulphate(0.5Q);
  // Types 1 to 3 are emptied after bisulphate has set a 50% offset. With no liquid phase, that
  // offset must not be flagged.
  for (int64 s = 1; s <= 60; ++s) MOLES(1, s) = MOLES(2, s) = MOLES(3, s) = 0;
  EXPECT_FALSE(liqreac("l").flag);
}

TEST_F(LiquidChecks, FatalMessagesOfAnUnknownPhase) {
  struct Case {
    const char* routine;
    std::function<void()> call;
    std::vector<std::string> records;
  };
  // No fatal call may raise the flag before stopping.
  bool flag = false;
  auto phase = [](const char* routine) {
    return std::vector<std::string>{"", " Error - the value of character argument Phase (x) is",
                                    std::string(" not recognised. Stop in routine ") + routine + "."};
  };
  const Case cases[] = {
      {"Error_LiqReac", [&] { ERROR_LIQREAC(T, AR, MOLES, GAMMA, flag, "x", false); }, phase("Error_LiqReac")},
      {"LiqEql_Bounds_Test", [&] { LIQEQL_BOUNDS_TEST(AR, MOLES, "x"); }, phase("LiqEql_Bounds_Test")},
      {"Low_Acidity_Test", [&] { LOW_ACIDITY_TEST(T, OPT, MOLES, flag, "x", false); }, phase("Low_Acidity_Test")},
      {"Error_LiqActivity",
       [&] { ERROR_LIQACTIVITY(MOLES, GAMMA, 3, flag, false); },
       {"", " Error - the value of argument iPhase ( 3) is", " not recognised. Stop in routine Error_LiqActivity."}},
  };
  // Each unknown phase stops the run with a three-record message naming the routine.
  for (const Case& c : cases) {
    const Written w = written(c.call);
    EXPECT_TRUE(w.stopped) << c.routine;
    EXPECT_EQ(w.records, c.records) << c.routine;
  }
  EXPECT_FALSE(flag);
}

// This text follows the listing of activities above unity.
const char* const kAdvice =
    "\n"
    " The most likely cause is that a compound has been restricted\n"
    " to a liquid phase in which it is not soluble - for example\n"
    " an alkane or other non-polar compound in the aqueous phase.\n"
    " Such compounds are very insoluble in water and should\n"
    " separate from it to form another phase. This can be\n"
    " modelled by setting the appropriate options. Note, however,\n"
    " that the model allows only two liquid phases: one aqueous\n"
    " and one hydrophobic.\n"
    "\n"
    " Suggestion: investigate the behaviour of the system by\n"
    " modelling simpler cases with just a few chemical components\n"
    " which are constrained to exist only in the liquid phase(s).\n"
    " This will enable activity/concentration relationships\n"
    " (which can show whether phase separation should occur)\n"
    " to be determined.\n"
    "\n";

TEST_F(LiquidChecks, ActivitiesAboveUnity) {
  // Water and an organic compound, each a quarter of the phase, at activity
  // 1.25 (the organic through its infinite-dilution coefficient 2).
  MOLES(3, 1) = 1;
  // 1 mol of water out of 4 liquid moles with GAMMA 5 gives activity 1.25. The organic's 1 mol
  // with GAMMA 2.5 and infinite-dilution coefficient 2 also gives 0.25 × 2.5 × 2 = 1.25.
  GAMMA(3, 1) = 5;
  // While nNeutrals leaves no organic neutral, even water at 1.25 is not tested.
  EXPECT_FALSE(liqactivity(1).flag);  // no organic compounds in the run: nothing tested
  SPECIES::nNeutrals = 3;
  REFERENCE1::NAMES_SPECIES_R(3, 3) = "LongOrganic(aq)";
  REFERENCE1::NAMES_SPECIES_R(8, 3) = "LongOrganic(li)";
  MOLES(3, 3) = 1;
  // NH3 at 0.5 × 10 = 5 still stays off the list.
  MOLES(3, 2) = 2;  // NH3 is never listed
  GAMMA(3, 2) = 10;
  GAMMA(3, 3) = 2.5Q;
  INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(1, 3) = 2;
  const Twice aqueous = liqactivity(1);
  EXPECT_TRUE(aqueous.flag);
  // The activity stands at column 13 whatever the name's length.
  EXPECT_EQ(text(aqueous.printed.records),
            std::string("\n"
                        " Error -  2 components in the aqueous phase have\n"
                        " activities greater than unity when they are calculated\n"
                        " relative to a reference state of the pure liquid. The\n"
                        " components and their activities are listed below:\n"
                        "\n"
                        "  Name        Activity\n"
                        " H2O(aq)        0.12500000000000000000000000000000000E+01\n"
                        " LongOrganic    0.12500000000000000000000000000000000E+01\n") +
                kAdvice);
  // The same in the second liquid phase: no empty record before the titles.
  for (int64 s = 1; s <= 3; ++s) {
    // Every species moves from the aqueous phase (type 3) to the second liquid phase (type 8), and
    // the aqueous phase is left empty.
    MOLES(8, s) = MOLES(3, s);
    GAMMA(8, s) = GAMMA(3, s);
    MOLES(3, s) = 0;
  }
  // The second phase has its own infinite-dilution coefficient, so it is set again there.
  INFDILACTCOEFFS_DATA::ACTCOEFFS_INFDIL(2, 3) = 2;
  const Twice second = liqactivity(2);
  EXPECT_EQ(second.printed.records[1], " Error -  2 components in the hydrophobic phase have");
  EXPECT_EQ(second.printed.records[5], "  Name        Activity");
  EXPECT_FALSE(liqactivity(1).flag);  // the aqueous phase is empty now
}

TEST_F(LiquidChecks, LimitsOfTheActivityTest) {
  SPECIES::nNeutrals = 3;
  // Water has no margin: exactly 1 passes and 1 + 2^-100 is flagged. The organic needs a − 1 >
  // eps(a + 1), about 2 eps near 1. So 1 + 1.5 eps passes and 1 + 2.5 eps is flagged.
  const real eps = 1000 * 0x1p-113Q;  // the organic's margin: a - 1 > eps (a + 1)
  struct Case {
    const char* what;
    real water, organic;  // activities
    bool flagged;
  };
  const Case cases[] = {
      {"water at exactly 1", 1, 0.5Q, false},
      {"water just above 1", 1 + 0x1p-100Q, 0.5Q, true},
      {"organic within the margin", 0.5Q, 1 + 1.5Q * eps, false},
      {"organic beyond the margin", 0.5Q, 1 + 2.5Q * eps, true},
  };
  for (const Case& c : cases) {
    MOLES.fill(0);
    MOLES(3, 1) = 1;
    MOLES(3, 3) = 1;
    // Water and the organic are each half of the phase, so a GAMMA of twice the target gives that
    // activity.
    GAMMA(3, 1) = 2 * c.water;
    GAMMA(3, 3) = 2 * c.organic;
    EXPECT_EQ(liqactivity(1).flag, c.flagged) << c.what;
  }
  // A raised flag stays raised and a call that lists nothing writes nothing.
  GAMMA(3, 1) = GAMMA(3, 3) = 1;
  bool flag = true;
  EXPECT_TRUE(written([&] { ERROR_LIQACTIVITY(MOLES, GAMMA, 1, flag, true); }).records.empty());
  EXPECT_TRUE(flag);
}

class ConstraintEffects : public DiagnosticsTest {
 public:
  // An organic acid (neutral 3) dissociating to anion 7 in the aqueous phase
  // (reaction 50) and in the second liquid phase (reaction 51, written with
  // the aqueous H+ that forms the second phase's).
  void SetUp() override {
    DiagnosticsTest::SetUp();
    SPECIES::nNeutrals = 3;
    SPECIES::nAnions = 7;
    // Both forms of the acid, aqueous and second-phase, are marked as primary species.
    REFERENCE2::IFLAG_PRIMARY_SPECIES_R(3, 3) = 1;
    REFERENCE2::IFLAG_PRIMARY_SPECIES_R(8, 3) = 1;
    input_test::set_reaction(50, {{3, 3, 1}, {1, 1, -1}}, {2, 7, 1}, REFERENCE2::kOrganicAcid);
    input_test::set_reaction(51, {{8, 3, 1}, {1, 1, -1}}, {7, 7, 1}, REFERENCE2::kOrganicAcid);
    // The primary links are rebuilt after reactions 50 and 51 are added, so they take part in the
    // links.
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
    MOLES(3, 1) = MOLES(8, 1) = 1;
    MOLES(1, 1) = MOLES(6, 1) = 1e-3Q;
    MOLES(3, 3) = MOLES(8, 3) = 0.1Q;
  }
  // r starts true, so a false result can only come from the call.
  bool result() {
    bool r = true;
    CONSTRAINTEFFECTS_TEST(AR, MOLES, r);
    return r;
  }
};

// Of these cases, only the two with dissociation switched on in exactly one phase give true.
// Dissociation in both phases or in neither gives false. So do a switched-off H+ transfer, no
// second-phase H+, no aqueous acid and an empty second phase.
TEST_F(ConstraintEffects, IonsOfACompoundInOneLiquidPhaseOnly) {
  struct Case {
    const char* what;
    std::function<void(ConstraintEffects&)> setup;
    bool result;
  };
  const Case cases[] = {
      {"aqueous dissociation only", [](ConstraintEffects& t) { t.AR(50) = 1; }, true},
      {"second-phase dissociation only", [](ConstraintEffects& t) { t.AR(51) = 1; }, true},
      {"dissociation in both phases", [](ConstraintEffects& t) { t.AR(50) = t.AR(51) = 1; }, false},
      {"no dissociation", [](ConstraintEffects&) {}, false},
      {"H+ transfer switched off",
       [](ConstraintEffects& t) {
         t.AR(50) = 1;
         // This switches off the reaction that forms the second phase's H+ from the aqueous H+.
         t.AR(REFERENCE2::IFLAG_REACTIONS_R(6, 1)) = 0;
       },
       false},
      {"no H+ in the second phase",
       [](ConstraintEffects& t) {
         t.AR(50) = 1;
         t.MOLES(6, 1) = 0;
       },
       false},
      {"acid absent from the aqueous phase",
       [](ConstraintEffects& t) {
         t.AR(50) = 1;
         t.MOLES(3, 3) = 0;
       },
       false},
      {"only one liquid phase",
       [](ConstraintEffects& t) {
         t.AR(50) = 1;
         // Emptying types 6 to 8 removes the second liquid phase entirely.
         for (int64 s = 1; s <= 60; ++s) t.MOLES(6, s) = t.MOLES(7, s) = t.MOLES(8, s) = 0;
       },
       false},
  };
  for (const Case& c : cases) {
    SetUp();
    c.setup(*this);
    EXPECT_EQ(result(), c.result) << c.what;
  }
}

}  // namespace
