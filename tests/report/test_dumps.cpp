// The diagnostic dumps: nothing with call number 0, the header alone when
// every block is switched off, and the layouts of their blocks.
#include "report/report_fixture.h"

namespace report_test {
namespace {

// Adds diagnostic unit 107 on dozi.dia. LIST's second index runs from 0, so column 0 can hold the
// entry count that row's list uses.
class Dumps : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    UNITS::nUnit_Dia = 107;
    open(UNITS::nUnit_Dia, "dozi.dia", 0);
    LIST.fill(0);
  }
  fort::FArray<int64, 2> LIST{"LIST", 9, fort::Dim(0, 60)};
};

TEST_F(Dumps, CallNumberZeroWritesNothingAndSwitchesOffLeaveTheHeader) {
  // A call number of 0 writes nothing for PRINT_0, PRINT_3 and PRINT_4 alike.
  PRINT_ROUTINES::PRINT_0(0.5Q, 298.15Q, 1, 1, OPTIONS, MOLES, 1, LIST, 1, 0, "ReadAndCalc");
  PRINT_ROUTINES::PRINT_3(LIST, ACT, 1, 0, "OPTRoutine");
  PRINT_ROUTINES::PRINT_4(ACTIVE, 0, "x");
  // With the switch at -1 for PRINT_0 and 0 for PRINT_3, each writes only its banner and call
  // line.
  PRINT_ROUTINES::PRINT_0(0.5Q, 298.15Q, 1, 1, OPTIONS, MOLES, 2, LIST, -1, 7, "ReadAndCalc");
  PRINT_ROUTINES::PRINT_3(LIST, ACT, 0, 12, "OPTRoutine");
  const std::string stars(20, '*');
  EXPECT_EQ(file("dozi.dia"), (Records{"", "", "", " " + stars + " Print Routine_0 " + stars,
                                       " Call    7,   Routine: ReadAndCalc              ", "", "", "",
                                       " " + stars + " Print Routine_3 " + stars,
                                       " Call 12,      Routine: OPTRoutine               "}));
}

TEST_F(Dumps, ConditionsAndVariablesOfAProblem) {
  OPTIONS(5, 1) = 2;
  // The dumped water total is 1.5 + 0.5 = 2.0, printed as 0.2000E+01.
  MOLES(3, 1) = 1.5Q;
  MOLES(5, 1) = 0.5Q;
  LIST(1, 0) = 1;
  LIST(1, 1) = 2;
  PRINT_ROUTINES::PRINT_0(0.5Q, 298.15Q, 1, 1, OPTIONS, MOLES, 1, LIST, 1, 1, "ReadAndCalc");
  const Records r = file("dozi.dia");
  const auto has = [&](const std::string& s) { return std::find(r.begin(), r.end(), s) != r.end(); };
  EXPECT_TRUE(has("  Temperature = 298.15"));
  EXPECT_TRUE(has("  Total moles of water in system =  0.2000E+01"));
  EXPECT_TRUE(has(" Type    Ref.  Option   Moles    Name"));
  EXPECT_TRUE(has("  3       1     0 0.1500E+01  H2O(aq)               "));
  EXPECT_TRUE(has(" (5) Gases::       0  (6) Cations(l):     0"));
  EXPECT_TRUE(has("   1      1         2NH4(aq)               "));
}

TEST_F(Dumps, ReactionListShowsStoichiometryNamesAndTheActiveMark) {
  ACTIVE(1) = 1;
  PRINT_ROUTINES::PRINT_4(ACTIVE, 2, "test");
  const Records r = file("dozi.dia");
  // Eleven records; the reaction table's heading is record 8 and reaction 1 is record 10.
  ASSERT_EQ(r.size(), 11u);
  EXPECT_EQ(r[8], " Used  Reactant       Reactant       Reactant       Reactant       Product");
  // Only reaction 1, active: marked, its reactants from column 5, the product from 65.
  const std::string& line = r[10];
  EXPECT_EQ(line.size(), 100u);
  EXPECT_EQ(line.substr(1, 3), " * ");
  // The product's name is found through its reaction entry in REFERENCE2. It is compared as the
  // full 22-character field.
  const std::string product(REFERENCE1::NAMES_SPECIES_R(REFERENCE2::NREACTION_R(5, 1, 1),
                                                        REFERENCE2::NREACTION_R(5, 2, 1)).view());
  EXPECT_EQ(line.substr(67, 22), product);
}

}  // namespace
}  // namespace report_test
