// The building of a problem from its checked amounts and options: the rules
// that need organic compounds or states the problem line cannot produce are
// driven here directly, on the built-in tables and a small organic fixture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "input_run_support.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace {

using input_test::capture;
using input_test::lines;
using input_test::Outcome;
using input_test::ProblemArrays;
using input_test::set_reaction;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NREACTION_R;

// One organic acid that exists only in the second liquid phase and
// dissociates there, as the organic set-up would add it: its neutral species
// (8,3) is a primary, its anion (7,7) is formed from it by losing H+.
void add_acid_of_the_second_phase() {
  // The counts are raised so that the new neutral at index 3 and the new anion at index 7 fall
  // within the species counts of the run; both species are named just below.
  SPECIES::nNeutrals = 3;
  SPECIES::nAnions = 7;
  REFERENCE1::NAMES_SPECIES_R(3, 3) = "ACID(aq)";
  REFERENCE1::NAMES_SPECIES_R(8, 3) = "ACID(li)";
  REFERENCE1::NAMES_SPECIES_R(7, 7) = "ACIDANION(li)";
  // The anion carries a charge of magnitude one, matching the single H+ that the reaction below
  // removes from the neutral acid.
  CHARGES::ANCHRG(7) = 1;
  IFLAG_PRIMARY_SPECIES_R(8, 3) = 1;
  // The reaction is slot 50, the first slot left undecided by the built-in table
  // (ReactionsBeyondTheTableStayUndecided expects -99 from 50 on). It forms (7,7) from one
  // ACID(li) less one H+ given as (1,1). After a second-phase problem, that first entry reads type
  // 6 instead of 1.
  set_reaction(50, {{1, 1, -1}, {8, 3, 1}}, {7, 7, 1}, REFERENCE2::kOrganicAcid);
}

// The fixture holds one problem's arrays in p and the organic case flags in LC. Its helpers fill
// them and then call PROCESS_INPUT, so a test only has to state the amounts and options that
// differ.
struct Building : public ::testing::Test {
  ProblemArrays p;
  // A 25 by 3 table of logical flags. The refusal texts quote part of it as lCasesOrg(9,2:3), so
  // column 1 is distinct from columns 2 and 3.
  fort::FArray<bool, 2> LC{"LCASESORG", 25, 3};

  // The input driver gives its messages their first text before it builds.
  void SetUp() override {
    // Called before every case of a table through fresh_run, so each case starts on the same named
    // run rather than on the previous case's tables.
    input_test::start_run("trop");
    // The expected refusal texts all begin " Error -", so this prefix has to be set before
    // PROCESS_INPUT writes any message.
    INPUT_ROUTINES::ErrorPrefix = "Error -";
  }
  // A fresh run and an empty problem, for each case of a table.
  void fresh_run() {
    // gtest calls SetUp once per test, so table-driven tests call it again here to start each case
    // from a new run.
    SetUp();
    fresh_problem();
  }
  void fresh_problem() {
    // This empties only the problem and leaves the run alone. Batch relies on that to build
    // several problems against one set of run-wide tables.
    p.clear();
    LC.fill(false);
  }

  // The water option and its value as the input driver leaves them.
  void water(int64 option, real value) {
    // Option 1 is a fixed humidity held in RH. Option 2 places the amount on the vapour (5,1). Any
    // other option places it on liquid water (3,1). For example, water(2, 1) sets OPT(5,1)=2 and
    // MOLES(5,1)=1.
    p.OPT(5, 1) = option;
    if (option == 1) p.RH = value;
    else if (option == 2) p.MOLES(5, 1) = value;
    else p.MOLES(3, 1) = value;  // water kept from the gas starts as liquid
  }
  void process(int64 iCaseInorg) {
    // Every problem is built at 298.15 K. The organic case of each compound is read from
    // INPUT_ROUTINES::ICASEORG, not from the fixture.
    p.T = 298.15Q;
    INPUT_ROUTINES::PROCESS_INPUT(p.RH, p.T, p.MOLES, p.OPT, p.LIST, p.AR, LC, iCaseInorg, INPUT_ROUTINES::ICASEORG);
  }
  // The acid of the second liquid phase, compound 1, beside sodium chloride,
  // water not dissociating.
  void acid_of_the_second_phase_beside_salt() {
    add_acid_of_the_second_phase();
    INPUT_ROUTINES::ErrorPrefix = "Error -";  // as the input driver sets it
    // One organic compound is declared. Its amount of 0.01 equals the amount put on ACID(li) at
    // (8,3) below, and its case 2 is the "phase presence 2" quoted in the refusal text.
    INPUT_ROUTINES::nOrg = 1;
    INPUT_ROUTINES::ORGAMOUNTS(1) = 0.01Q;
    INPUT_ROUTINES::ICASEORG(1) = 2;
    water(2, 1);
    // A switch of -1 means water does not dissociate, as the refusal text states. This leaves the
    // aqueous phase with only Na+ and Cl-, so nothing there can take up the acid's H+.
    p.OPT(3, 1) = -1;
    p.MOLES(1, 3) = 0.001Q;
    p.MOLES(2, 4) = 0.001Q;
    p.MOLES(8, 3) = 0.01Q;
    LC(3, 2) = LC(9, 2) = LC(11, 1) = true;
  }
};

// ------------------------------------------------------------ neutralisation
TEST_F(Building, NeutralisationOfHydrogenOrHydroxide) {
  // Each case gives H+, OH-, NH4+ and NH3, plus 0.001 of (2,2) in every case. For instance, 0.001
  // H+ with 0.004 NH3 should end as 0 H+, 0.001 NH4+ and 0.003 NH3. In the same way, 0.002 OH-
  // with 0.001 NH4+ should leave 0.001 OH-, 0.001 NH3 and 0.001 of water added.
  struct Case {
    const char* name;
    real H, OH, NH4, NH3;                      // as given
    real wantH, wantOH, wantNH4, wantNH3, wantH2Oadded;  // after the building
  };
  const Case cases[] = {
      {"AmmoniaTakesUpHydrogen", 0.001Q, 0, 0, 0.004Q, 0, 0, 0.001Q, 0.004Q - 0.001Q, 0},
      {"EqualAmountsVanish", 0.002Q, 0, 0, 0.002Q, 0, 0, 0.002Q, 0, 0},
      {"AmmoniumTakesUpHydroxide", 0, 0.002Q, 0.001Q, 0, 0, 0.001Q, 0, 0.001Q, 0.001Q},
      {"HydrogenWithoutAmmoniaIsLeft", 0.001Q, 0.001Q, 0.001Q, 0, 0.001Q, 0.001Q, 0.001Q, 0, 0},
  };
  for (const Case& c : cases) {
    fresh_run();
    // Water goes on the vapour, so MOLES(3,1) starts at zero and afterwards holds only the water
    // the neutralisation forms.
    water(2, 1);
    p.MOLES(1, 1) = c.H;
    p.MOLES(2, 6) = c.OH;
    p.MOLES(1, 2) = c.NH4;
    p.MOLES(3, 2) = c.NH3;
    p.MOLES(2, 2) = 0.001Q;
    const Outcome o = capture([&] { process(1); });
    ASSERT_FALSE(o.stopped) << c.name << "\n" << o.text;
    // Amounts are compared exactly with ==, not within a tolerance.
    EXPECT_TRUE(p.MOLES(1, 1) == c.wantH) << c.name;
    EXPECT_TRUE(p.MOLES(2, 6) == c.wantOH) << c.name;
    EXPECT_TRUE(p.MOLES(1, 2) == c.wantNH4) << c.name;
    EXPECT_TRUE(p.MOLES(3, 2) == c.wantNH3) << c.name;
    EXPECT_TRUE(p.MOLES(3, 1) == c.wantH2Oadded) << c.name;
  }
}

// The building moves amounts between species only within a primary's total.
TEST_F(Building, TotalsOfThePrimariesAreKept) {
  struct Case {
    const char* name;
    int64 iCaseInorg;
    std::function<void(Building&)> setup;
  };
  const Case cases[] = {
      {"HydrogenAndAmmonia", 1,
       [](Building& b) {
         // At a relative humidity of 0.8, the 0.003 H+ outnumbers the 0.0017 NH3. The building may
         // move amounts between these species, but each primary's total must not change.
         b.water(1, 0.8Q);
         b.p.MOLES(1, 1) = 0.003Q;
         b.p.MOLES(2, 2) = 0.0015Q;
         b.p.MOLES(3, 2) = 0.0017Q;
       }},
      {"HydroxideAndAmmonium", 1,
       [](Building& b) {
         b.water(2, 1.7Q);
         b.p.MOLES(1, 3) = 0.0011Q;
         b.p.MOLES(1, 2) = 0.0013Q;
         b.p.MOLES(2, 6) = 0.0024Q;
       }},
      {"AcidOfTheSecondPhase", 2,
       [](Building& b) {
         // This case runs under inorganic case 2 with reaction 50 added, so the primaries include
         // the organic acid at (8,3).
         add_acid_of_the_second_phase();
         b.water(2, 1);
         b.p.MOLES(8, 3) = 0.01Q;
         b.LC(3, 2) = b.LC(9, 2) = b.LC(11, 1) = true;
       }},
  };
  for (const Case& c : cases) {
    fresh_run();
    c.setup(*this);
    // A copy taken before PROCESS_INPUT, so the totals can be summed from the same primaries
    // before and after the building.
    fort::FArray<real, 2> given = p.MOLES;
    const Outcome o = capture([&] { process(c.iCaseInorg); });
    ASSERT_FALSE(o.stopped) << c.name << "\n" << o.text;
    int primaries = 0;
    for (int64 t = 1; t <= 9; ++t)
      for (int64 s = 1; s <= 25; ++s) {
        // Only species flagged as primaries after the building are checked, limited to indices up
        // to 25 of each type.
        if (IFLAG_PRIMARY_SPECIES_R(t, s) != 1) continue;
        ++primaries;
        const real before = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, s, given, "a");
        const real after = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(t, s, p.MOLES, "a");
        // The totals must agree to 1e-30. Moving an amount from one species to another within a
        // primary's total should leave the sum unchanged.
        EXPECT_TRUE(NUMBER_TESTS::EQUAL(before, after, 1e-30Q)) << c.name << ": primary (" << t << "," << s << ")";
      }
    // The loop must check at least nine primaries, so the test cannot pass just because no primary
    // was flagged.
    EXPECT_GE(primaries, 9) << c.name;
  }
}

// ------------------------------------------------------------ a batch of problems
// The solved arrays and the run-wide tables that the solver reads.
struct Snapshot {
  // Besides the problem's own arrays, the snapshot copies three run-wide tables: the primary
  // links, the reaction entries and the primary flags. A difference left in any of them by an
  // earlier problem is therefore caught.
  fort::FArray<int64, 2> OPT, LIST;
  fort::FArray<int64, 1> AR;
  fort::FArray<real, 2> MOLES;
  fort::FArray<int64, 4> LINKS;
  fort::FArray<int64, 3> REACTIONS;
  fort::FArray<int64, 2> PRIMARIES;
  explicit Snapshot(const ProblemArrays& p)
      : OPT(p.OPT),
        LIST(p.LIST),
        AR(p.AR),
        MOLES(p.MOLES),
        LINKS(INPUT_ROUTINES::NPRIMARY_LINKS_R),
        REACTIONS(NREACTION_R),
        PRIMARIES(IFLAG_PRIMARY_SPECIES_R) {}
};

// Sizes are compared first, then elements in storage order using == only. A NaN in either array
// therefore counts as a difference.
template <class A>
bool same(const A& a, const A& b) {
  if (a.size() != b.size()) return false;
  for (int64 k = 0; k < a.size(); ++k)
    if (!(a.data()[k] == b.data()[k])) return false;
  return true;
}

bool same_problem(const Snapshot& a, const Snapshot& b) {
  // Two problems are the same only if all seven arrays match element for element.
  return same(a.OPT, b.OPT) && same(a.LIST, b.LIST) && same(a.AR, b.AR) && same(a.MOLES, b.MOLES) &&
         same(a.LINKS, b.LINKS) && same(a.REACTIONS, b.REACTIONS) && same(a.PRIMARIES, b.PRIMARIES);
}

// The Batch problems call fresh_problem, not fresh_run. The run-wide tables therefore carry over
// from one problem to the next, which is exactly what these tests examine.
struct Batch : public Building {
  // A problem of the second liquid phase: the acid dissociates there only, so
  // its protons are carried by H+ of that phase.
  void second_phase_problem() {
    fresh_problem();
    water(2, 1);
    p.MOLES(8, 3) = 0.01Q;
    LC(3, 2) = LC(9, 2) = LC(11, 1) = true;
    // Inorganic case 2 with the second-phase flags set, so the acid at (8,3) dissociates only in
    // that phase.
    process(2);
  }
  // Ammonium sulphate in water.
  void aqueous_problem() {
    fresh_problem();
    water(2, 1);
    p.MOLES(1, 2) = 0.002Q;
    p.MOLES(2, 2) = 0.001Q;
    process(2);
  }
};

TEST_F(Batch, ProblemAfterASecondPhaseProblemIsBuiltAsAlone) {
  // The acid is added before the lone problem as well, so the reference run and the batch run
  // start from the same tables.
  add_acid_of_the_second_phase();
  aqueous_problem();
  // The reference: the aqueous problem built first in its run.
  const Snapshot alone(p);

  input_test::start_run("trop");
  // The acid is added again because start_run begins a new run.
  add_acid_of_the_second_phase();
  second_phase_problem();
  // The second liquid phase's protons are now its own primary.
  EXPECT_EQ(IFLAG_PRIMARY_SPECIES_R(6, 1), 1);
  // Reactions 50 and 47 now take their H+ from type 6 instead of type 1. The tables are changed
  // for the whole run, not just for this problem.
  EXPECT_EQ(NREACTION_R(1, 1, 50), 6);
  EXPECT_EQ(NREACTION_R(1, 1, 47), 6);
  // H+ of the aqueous phase is no longer a variable of this problem, while H+ of the second phase
  // has option 2 and reaction 50 is active.
  EXPECT_EQ(p.OPT(1, 1), 0);
  EXPECT_EQ(p.OPT(6, 1), 2);
  EXPECT_EQ(p.AR(50), 1);

  // Every later problem of such a run starts from the normal form.
  p.clear();
  // Called after clear and before the next problem, with 0, to return the reaction and primary
  // tables to the normal form. The following test shows that without this call the next problem
  // differs from the reference.
  INPUT_ROUTINES::ADJUSTDISSOCREACTIONS(p.AR, 0);
  aqueous_problem();
  EXPECT_TRUE(same_problem(Snapshot(p), alone));
}

// This is the counterpart of the test above. It shows the comparison can fail, so the earlier
// equality is a real result and not the outcome of a snapshot that misses the change.
TEST_F(Batch, WithoutTheRestoreTheSecondProblemWouldDiffer) {
  add_acid_of_the_second_phase();
  aqueous_problem();
  const Snapshot alone(p);
  input_test::start_run("trop");
  add_acid_of_the_second_phase();
  second_phase_problem();
  aqueous_problem();
  // Built straight after the second-phase problem with no restore between them, the aqueous
  // problem no longer matches the reference.
  EXPECT_FALSE(same_problem(Snapshot(p), alone));
}

// ------------------------------------------------------------ refusals of the building
struct Refusal {
  // The message is the complete text captured from the stop, line by line. The test compares it
  // exactly, spacing included.
  const char* name;
  int64 iCaseInorg;
  std::function<void(Building&)> setup;
  std::string message;
};

TEST_F(Building, ProblemsThatCannotBeBuilt) {
  const Refusal cases[] = {
      {"DefaultCaseWithHydrogenKeptOut", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.MOLES(1, 2) = 0.002Q;
         b.p.MOLES(2, 2) = 0.001Q;
         // An option of 3 on H+(aq) keeps it out, a state that the default water dissociation case
         // does not accept.
         b.p.OPT(1, 1) = 3;
       },
       lines({"", " Error - default water dissociation case not recognised. Stop", " in routine Process_Input."})},
      {"AmineWithoutProtons", 1,
       [](Building& b) {
         b.water(2, 1);
         // The amine is given at (3,3) with no H+ and no acid, and the switch is -1.
         b.p.OPT(3, 1) = -1;
         b.p.MOLES(3, 3) = 0.01Q;
         b.LC(1, 3) = b.LC(8, 3) = b.LC(10, 1) = true;
       },
       lines({"", " Error - there are one or more dissociating amines present",
              " in the aqueous phase. No H+(aq) has been input and there ",
              " are no dissociating acids (that would provide H+ to react",
              " with the amine(s)).",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"HydrogenAndHydroxideWithoutDissociation", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = -1;
         // H+ and OH- are both given while the switch is -1, so the two cannot be related through
         // water.
         b.p.MOLES(1, 1) = 0.001Q;
         b.p.MOLES(2, 6) = 0.001Q;
       },
       lines({"", " Error - both OH-(aq) and H+(aq) are variables in this",
              " calculation, but H2O dissociation is off.",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"AmineOfTheSecondPhaseWithoutProtons", 2,
       [](Building& b) {
         b.water(2, 1);
         // Under inorganic case 2, the flags in column 3 put the amine in the second liquid phase,
         // and again no H+ is given.
         b.p.OPT(3, 1) = -1;
         b.p.MOLES(8, 3) = 0.01Q;
         b.LC(3, 3) = b.LC(9, 3) = b.LC(11, 1) = true;
       },
       lines({"", " Error - there are one or more dissociating amines present",
              " in the liquid phase. No H+ has been input and there ",
              " are no dissociating acids (that would provide H+ to react",
              " with the amine(s)).",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"AmineOfBothPhasesWithoutProtons", 2,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = -1;
         // NH4+ is given together with the amine, but it does not count as the H+ the amine needs.
         b.p.MOLES(1, 2) = 0.001Q;
         b.p.MOLES(8, 3) = 0.01Q;
         b.LC(1, 3) = b.LC(8, 3) = b.LC(11, 1) = true;
       },
       lines({"", " Error - there are one or more dissociating amines present",
              " in the aqueous and/or other liquid phase. No H+ has been ",
              " input and there are no dissociating acids (that would",
              "  provide H+ to react with the amine(s)).",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"HydroxideWithProtonsOfTheSecondPhase", 2,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = -1;
         // Na+ and OH- sit beside the acid of the second phase, whose H+ would meet OH- only
         // through water dissociation, and the switch is -1.
         b.p.MOLES(1, 3) = 0.001Q;
         b.p.MOLES(2, 6) = 0.001Q;
         b.p.MOLES(8, 3) = 0.01Q;
         b.LC(3, 2) = b.LC(9, 2) = b.LC(11, 1) = true;
       },
       lines({"", " Error - both OH-(aq) and either H+(aq) or H+(li) are",
              " variables in this calculation, but H2O dissociation is off.",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"AmmoniaWithHydrogenVariableWithoutDissociation", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = -1;
         // NH3(aq) is given beside a compound whose flags make H+(aq) a variable. The refusal asks
         // for both water and ammonium dissociation to be on.
         b.p.MOLES(3, 2) = 0.001Q;
         b.p.MOLES(3, 3) = 0.01Q;
         b.LC(1, 2) = b.LC(8, 2) = b.LC(10, 1) = true;
       },
       lines({"", " Error - NH3(aq) is a variable in this calculation, and also",
              " H+(aq) (probably because one or more dissociating organic",
              " species are present). The H2O and ammonium dissociation",
              " reactions must be switched on for such cases.",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"AmmoniumAndAmmoniaWithHydrogenVariableWithoutDissociation", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = -1;
         b.p.MOLES(3, 2) = 0.001Q;
         b.p.MOLES(1, 2) = 0.001Q;
         b.p.MOLES(3, 3) = 0.01Q;
         b.LC(1, 2) = b.LC(8, 2) = b.LC(10, 1) = true;
       },
       lines({"", " Error - NH4+(aq) and NH3(aq) are variables in this",
              " calculation, and also H+(aq) (probably because one or more",
              " dissociating organic species are present). The H2O",
              " and ammonium dissociation reactions must be switched on for",
              " such cases.",
              " The water dissociation switch is -1: water does not dissociate.",
              " Give it 0 (decided by the program) or 1 (on). Stop in routine",
              " Process_Input."})},
      {"ActiveReactionWithAProductKeptOut", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.MOLES(1, 1) = 0.002Q;
         b.p.MOLES(2, 2) = 0.001Q;
         // Reaction 2 is forced active although its product (5,2) has option 3, i.e. is kept out.
         b.p.OPT(5, 2) = 3;
         b.p.AR(2) = 1;
       },
       lines({"", " Error - the product (5, 2) of active reaction", " no.  2 has an option value of 3. This should not",
              " occur. Stop in routine Process_Input."})},
      {"ActiveReactionWithoutItsReactants", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.MOLES(1, 1) = 0.002Q;
         b.p.MOLES(2, 2) = 0.001Q;
         // Reaction 2 is switched on although only H+ and (2,2) are given, so at least one of its
         // reactants is not a variable.
         b.p.AR(2) = 1;
       },
       lines({"", " Error - one or more reactants in active reaction no.   2",
              " are not variables. This should not occur. Stop in routine", " Process_Input."})},
      {"HydrogenAloneInTheAqueousPhase", 2,
       [](Building& b) {
         b.water(2, 1);
         b.p.MOLES(1, 1) = 0.001Q;
         // Only LC(10,1) is set, so no column 2 or 3 flag in row 9 is set, and H+(li) stays at
         // option 3 while H+(aq) is the only ion given.
         b.p.MOLES(3, 3) = 0.01Q;
         b.LC(10, 1) = true;
       },
       lines({"", " Error - H+ is the only ionic variable in the aqueous phase",
              " but is not a variable in the second liquid phase.",
              " (lCasesOrg(9,2:3) = F,F, and the option value of ", " H+(li) is 3. Stop in routine Process_Input."})},
      {"AnionsOfTheSecondPhaseAlone", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = 1;
         b.p.MOLES(1, 1) = 0.001Q;
         // Anion (7,7) is given under inorganic case 1, and no cation is given for the second
         // liquid phase.
         b.p.MOLES(7, 7) = 0.001Q;
         b.p.MOLES(8, 3) = 0.01Q;
         b.LC(11, 1) = true;
       },
       lines({"", " Error - anions in the second liquid phase are marked as",
              " variables, but not cations.",
              " The anions are species (7, 7). Under inorganic case 1 (item + 1a",
              " of dozi.org) no cation reaches that phase. Give another",
              " inorganic case. Stop in routine Process_Input."})},
      {"CationsOfTheSecondPhaseAlone", 1,
       [](Building& b) {
         b.water(2, 1);
         b.p.OPT(3, 1) = 1;
         b.p.MOLES(1, 1) = 0.001Q;
         // The mirror case: cation (6,4) alone in the second liquid phase under inorganic case 1.
         b.p.MOLES(6, 4) = 0.001Q;
         b.p.MOLES(8, 3) = 0.01Q;
         b.LC(11, 1) = true;
       },
       lines({"", " Error - cations in the second liquid phase are marked as",
              " variables, but not anions.",
              " The cations are species (6, 4). Under inorganic case 1 (item +",
              " 1a of dozi.org) no anion reaches that phase. Give another",
              " inorganic case. Stop in routine Process_Input."})},
      {"AcidOfTheSecondPhaseWhoseHydrogenTheAqueousPhaseCannotHold", 2,
       [](Building& b) { b.acid_of_the_second_phase_beside_salt(); },
       lines({"", " Error - the aqueous phase cannot hold the H+",
              " that passes through it to or from the second liquid phase.",
              " Compound 1, ACID (phase presence 2, item + 5 of compound 1 in",
              " dozi.org) gives up H+ only in the second liquid phase, and under",
              " inorganic case 2 (item + 1a of dozi.org) that H+ passes through",
              " the aqueous phase. There every anion goes with a cation given",
              " with it, and water does not dissociate, as the water",
              " dissociation switch is -1: no H+ can stay. Give the switch 0",
              " (decided by the program) or 1 (on), or inorganic case 1 or 3",
              " (item + 1a of dozi.org). Stop in routine Process_Input."})},
  };
  for (const Refusal& c : cases) {
    // Each refusal gets a new run, so tables changed by one setup cannot alter the next case's
    // message.
    fresh_run();
    c.setup(*this);
    // capture records whether the building stopped and the text it wrote, so a refusal ends the
    // case instead of the test.
    const Outcome o = capture([&] { process(c.iCaseInorg); });
    EXPECT_TRUE(o.stopped) << c.name;
    EXPECT_EQ(o.text, c.message) << c.name;
  }
}

// An acid of the second liquid phase passes its H+ through the aqueous phase
// under inorganic case 2: refused above beside a salt alone with water not
// dissociating, built where the aqueous phase can hold that H+ (an acid or
// ammonium there, water dissociating) or where the H+ need not pass
// (inorganic case 3, whose second liquid phase takes the salt's ions).
TEST_F(Building, AqueousPhaseThatCanHoldTheHydrogenOfTheSecondPhaseIsBuilt) {
  struct Case {
    const char* name;
    int64 iCaseInorg;
    std::function<void(Building&)> change;
  };
  const Case cases[] = {
      {"hydrochloric acid", 2, [](Building& b) { b.p.MOLES(1, 1) = 0.001Q; }},
      {"ammonium chloride", 2,
       [](Building& b) {
         b.p.MOLES(1, 3) = 0;
         b.p.MOLES(1, 2) = 0.001Q;
       }},
      {"water dissociating", 2, [](Building& b) { b.p.OPT(3, 1) = 1; }},
      {"inorganic case 3", 3, [](Building&) {}},
  };
  for (const Case& c : cases) {
    fresh_run();
    // The refused setup is built first, and the case's change is applied on top of it.
    acid_of_the_second_phase_beside_salt();
    c.change(*this);
    const Outcome o = capture([&] { process(c.iCaseInorg); });
    EXPECT_FALSE(o.stopped) << c.name << o.text;
  }
}

// ------------------------------------------------------------ rules of single steps
TEST_F(Building, ReactionsBeyondTheTableStayUndecided) {
  // Fixed humidity of 0.5, with 0.002 H+ and 0.001 of (2,2), and no organic reaction added.
  water(1, 0.5Q);
  p.MOLES(1, 1) = 0.002Q;
  p.MOLES(2, 2) = 0.001Q;
  process(1);
  // The building decides every built-in reaction from 1 to 49, while slots 50 to 119 keep -99
  // because nothing fills them.
  for (int64 r = 1; r <= 49; ++r) EXPECT_NE(p.AR(r), -99) << r;
  for (int64 r = 50; r <= 119; ++r) EXPECT_EQ(p.AR(r), -99) << r;
  // At a fixed humidity water vapour is fixed, so its reaction is off whatever water does.
  EXPECT_EQ(p.AR(1), 0);
  // Water dissociates in an acid solution at a fixed humidity.
  EXPECT_EQ(p.AR(37), 1);
}

TEST_F(Building, AqueousProblemKeepsTheSecondPhaseOut) {
  water(2, 1);
  p.MOLES(1, 1) = 0.002Q;
  p.MOLES(2, 2) = 0.001Q;
  // (7,2) is given as well, yet under inorganic case 1 every species of types 6, 7 and 8 ends with
  // option 3.
  p.MOLES(6, 1) = 0.001Q;  // made a variable by its amount, then kept out with its phase
  p.MOLES(7, 2) = 0.0005Q;
  process(1);
  for (int64 s = 1; s <= 13; ++s) EXPECT_EQ(p.OPT(6, s), 3) << s;
  for (int64 s = 1; s <= 26; ++s) EXPECT_EQ(p.OPT(7, s), 3) << s;
  for (int64 s = 1; s <= 22; ++s) EXPECT_EQ(p.OPT(8, s), 3) << s;
  // Index 0 of the LIST rows for types 6 and 7 is zero after the building.
  EXPECT_EQ(p.LIST(6, 0), 0);
  EXPECT_EQ(p.LIST(7, 0), 0);
}

TEST_F(Building, SolidWhoseConstituentIsNoVariableStaysOut) {
  // NH4NO3 needs NO3-: with none, its reaction is off and the solid is no variable.
  water(2, 1);
  p.MOLES(1, 2) = 0.002Q;
  p.MOLES(2, 2) = 0.001Q;
  process(1);
  // Reaction 17 is off and (4,13) has option 0, because no nitrate was given.
  EXPECT_EQ(p.AR(17), 0);
  EXPECT_EQ(p.OPT(4, 13), 0);
  // A trace gas that is switched off stays out although its reactants are variables.
  p.clear();
  water(2, 1);
  p.MOLES(1, 1) = 0.002Q;
  p.MOLES(2, 2) = 0.001Q;
  // The gas (5,5) is kept out by option 3. Its reaction 32 must then stay off even though H+ and
  // (2,2) are variables.
  p.OPT(5, 5) = 3;
  process(1);
  EXPECT_EQ(p.AR(32), 0);
  EXPECT_EQ(p.OPT(5, 5), 3);
}

}  // namespace
