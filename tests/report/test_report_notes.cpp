// The numbered sentences of a liquid phase: density and surface tension by
// their result codes, the osmotic coefficient, and the solid rows with and
// without densities.
#include "report/report_fixture.h"

namespace report_test {
namespace {

// Fixture: an aqueous phase of water and ammonium sulfate with a water activity of 0.9, which
// every test here prints at 298.15 K before reading the sentences.
class Sentences : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    OPTIONS(5, 1) = 2;
    MOLES(3, 1) = 1;
    MOLES(1, 2) = 0.02Q;
    MOLES(2, 2) = 0.01Q;
    ACT(3, 1) = 0.9Q;
  }
  // The records after the species table up to the closing of the aqueous part.
  Records aqueous_notes() {
    // Collects the records after the first one starting with " H2O(aq)", which is itself left out,
    // up to but not including the first that mentions "second liquid". Without the start record
    // the result is empty; without the end record it runs to the end of the file.
    const Records r = file("dozi.rs1");
    Records out;
    bool on = false;
    for (const std::string& s : r) {
      // rfind from position 0 matches only at the start, so this is a prefix test.
      if (s.rfind(" H2O(aq)", 0) == 0) {
        on = true;
        continue;
      }
      if (on && s.find("second liquid") != std::string::npos) break;
      if (on) out.push_back(s);
    }
    return out;
  }
};

TEST_F(Sentences, ComputedDensityAndSurfaceTensionAreNumberedOneAndTwo) {
  dens.Aq.iUser(1) = 0;
  dens.Aq.Density = 1.04321Q;
  dens.Aq.Volume = 19.5Q;
  surf.Aq.iUser(1) = 0;
  surf.Aq.SurfTension = 73.126Q;
  print(0, 298.15Q, 1, 1);
  const Records n = aqueous_notes();
  ASSERT_GE(n.size(), 6u);
  EXPECT_EQ(n[0], "");
  EXPECT_EQ(n[1], " (1) The density of the aqueous phase is 1.04321 g per cm^3, and its total volume");
  EXPECT_EQ(n[2], " is  1.95000E+01 cm^3.");
  EXPECT_EQ(n[3], "");
  EXPECT_EQ(n[4], " (2) The surface tension of the aqueous phase is  73.13 mN per m.");
  // n[5] is the blank record before the third sentence; only its opening is compared, since the
  // coefficient comes from the model.
  EXPECT_EQ(n[6].rfind(" (3) The molal osmotic coefficient of the aqueous phase is ", 0), 0u);
  // The table lines show what was computed.
  const Records r3a = file("dozi.r3a");
  // Both fields hold 11 characters, such as 1.04321E+00, and start 14 characters apart.
  EXPECT_EQ(r3a[1].substr(9, 11), "1.04321E+00");
  EXPECT_EQ(r3a[1].substr(23, 11), "7.31260E+01");
}

// The cases show that numbers 1 and 2 stay with density and surface tension: codes 3 and -1 give
// neither sentence, yet the osmotic coefficient is still (3); density code -1 with surface code 3
// starts at (2).
TEST_F(Sentences, ANoteNumberIsUsedEvenWithoutItsSentence) {
  struct Case {
    int64 density, surface;
    const char* first;
  };
  const Case cases[] = {
      {3, -1, " (3) The molal osmotic coefficient"},
      {1, -1, " (1) The model cannot calculate the density of solutions containing Org,"},
      {-1, 3, " (2) No surface tension model parameters are available for any of the solution or mixture components."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // Each case reprints from fresh fixture state; TearDown at the end of the loop pairs with this
    // call.
    SetUp();
    dens.Aq.iUser(1) = c.density;
    // The density sentence of code 1 names this text.
    dens.Aq.strUser = "Org";
    surf.Aq.iUser(1) = c.surface;
    print(0, 298.15Q, 1, 1);
    const Records n = aqueous_notes();
    ASSERT_GE(n.size(), 2u);
    EXPECT_EQ(n[1].substr(0, std::string(c.first).size()), c.first);
    TearDown();
  }
}

TEST_F(Sentences, NoOsmoticCoefficientWithoutAWaterActivity) {
  ACT(3, 1) = 0;  // the RH shown is then 0
  print(0, 298.15Q, 1, 1);
  // Every note record is checked, so an osmotic sentence on any line fails.
  for (const std::string& s : aqueous_notes()) EXPECT_EQ(s.find("osmotic"), std::string::npos) << s;
}

TEST_F(Sentences, ASolidWithADensityButNoVolumeShowsTheDensityAlone) {
  MOLES(4, 13) = 0.004Q;
  dens.RhoSolids(13) = 1.725Q;
  print(0, 298.15Q, 1, 1);
  const Records r = file("dozi.rs1");
  // The row of solid 13 starts with its row number 1 and its amount 4.0000E-03; columns 32 to 41
  // hold the density and 44 to 53 the volume.
  auto row = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.rfind("  1   4.0000E-03", 0) == 0; });
  ASSERT_NE(row, r.end());
  EXPECT_EQ(row->substr(31, 10), " 1.725E+00");
  EXPECT_EQ(row->substr(43, 10), std::string(10, ' '));
  EXPECT_EQ(*(row + 2), " (Volumes of solids for which densities are not available are left blank.)");
  EXPECT_EQ(PRINT_ROUTINES::RHOSOLIDS(13), 1.725Q);
  // 1.0E+30 stands for a volume that was not computed.
  EXPECT_EQ(PRINT_ROUTINES::VOLSOLIDS(13), 1.0e30Q);
  // A solid not present keeps what the density record holds for it.
  EXPECT_EQ(PRINT_ROUTINES::RHOSOLIDS(12), 0);
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(Sentences, SolverStatisticsOnlyWhenSwitchedOn) {
  for (const bool on : {false, true}) {
    SetUp();
    PRINT_ROUTINES::PrintStatistics = on;
    CONTROLANDDIAGNOSTICS::ObjFuncLiquid = -2;
    CONTROLANDDIAGNOSTICS::ObjFuncSolids = 0;
    // The printed value is the sum of the three parts: -2 + 0 + 0.5 = -1.5.
    CONTROLANDDIAGNOSTICS::ObjFuncGas = 0.5Q;
    print(0, 298.15Q, 1, 1);
    const Records r = file("dozi.rs1");
    const auto at = std::find(r.begin(), r.end(), " No. Minimiser calls     =   1");
    EXPECT_EQ(at != r.end(), on);
    if (on) {
      // Keeps the three lookups after the found record inside the file.
      ASSERT_GE(r.end() - at, 9);
      EXPECT_EQ(*(at + 1), " Number of SQPMIN calls  =   1");
      EXPECT_EQ(*(at + 2), " Number of ObjFunc calls =  25");
      EXPECT_EQ(*(at + 3), " Value of ObjFunc:              -1.500000000000000000E+000");
    }
    TearDown();
  }
}

TEST_F(Sentences, SpeciesWithoutAmountGetALineOnlyWhenAsked) {
  for (const int64 zero : {0, 1}) {
    SetUp();
    // H(aq) has no amount in this fixture, so its line shows up only with the switch at 1.
    PRINT_ROUTINES::iPrintZeroSpecies = zero;
    print(0, 298.15Q, 1, 1);
    const Records r = file("dozi.rs1");
    const auto h = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.rfind(" H(aq)", 0) == 0; });
    EXPECT_EQ(h != r.end(), zero == 1);
    if (zero == 1) {
      // No activity coefficient: columns 65 on are blank, the record still 110 long.
      EXPECT_EQ(h->size(), 110u);
      // Columns 14 to 25 hold the zero amount.
      EXPECT_EQ(h->substr(13, 12), " 0.00000E+00");
      EXPECT_EQ(h->substr(64), std::string(46, ' '));
    }
    TearDown();
  }
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(Sentences, NotesNameTheAddedSolutesWhoseDataWereUsed) {
  using EXTRAPROPERTIES_ROUTINES::DENSSALT;
  DENSSALT[0].Used = true;
  DENSSALT[1].Used = true;
  EXTRAPROPERTIES_ROUTINES::AMINIUMMOLVOL.Used = true;
  dens.Aq.iUser(1) = 0;
  dens.Aq.Density = 1;
  dens.Aq.Volume = 18;
  print(0, 298.15Q, 1, 1);
  const Records n = aqueous_notes();
  // The density sentence, then the unnumbered density and aminium notes.
  ASSERT_GE(n.size(), 6u);
  const std::string a(DENSSALT[0].Name.trimmed()), b(DENSSALT[1].Name.trimmed());
  // Two names are joined by ", and "; the sentence is compared whole after the wrapped lines are
  // joined again.
  const std::string want = "Apparent molar volumes of the following additional solute(s) (determined from measured "
                           "densities of aqueous solutions) were used in these calculations: " +
                           a + ", and " + b + ".";
  EXPECT_EQ(n[3], "");
  std::string joined;
  std::size_t k = 4;
  for (; k < n.size() && !n[k].empty(); ++k) {
    ASSERT_EQ(n[k][0], ' ');
    if (!joined.empty()) joined += " ";
    // Drops the leading blank of each record and puts back one space between records.
    joined += n[k].substr(1);
    // Every line but the last holds at least 75 characters and ends a word.
    if (k + 1 < n.size() && !n[k + 1].empty()) {
      // With its leading blank a record of 76 characters holds 75 of text.
      EXPECT_GE(n[k].size(), 76u) << n[k];
    }
  }
  EXPECT_EQ(joined, want);
  ASSERT_GT(n.size(), k + 1);
  // The aminium note follows the blank record that closes the density note.
  EXPECT_EQ(n[k + 1].rfind(" The apparent molar volumes of one or more solutes containing ", 0), 0u);
}

}  // namespace
}  // namespace report_test
