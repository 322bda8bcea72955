// The result catalogue of the buffer mode: built from the header rows, looked
// up by name, and its screen flags set by the problems of the run.
#include "report/report_fixture.h"

namespace report_test {
namespace {

using RESULTS_RELATED::nResultsVariables;
using RESULTS_RELATED::RESULTSVARIABLES;
using RESULTS_ROUTINES::GETVARIABLEPROPERTIES;
using RESULTS_ROUTINES::PUTVARIABLEPROPERTIES;

// Runs in order: build four blank buffer rows, name the nine primaries in index order, choose
// buffer mode, then write the header rows. CREATERESULTSINFO later reads those rows from the
// buffers.
class Catalogue : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    make_buffers(3);
    using namespace PRIMARYAMOUNTS_DATA;
    const char* names[] = {"H", "OH", "NH4", "Na", "SO4", "NO3", "Cl", "Br", "H2O"};
    nPrimary = 9;
    // PRIMARY is indexed from 1, so entry i takes names[i - 1].
    for (int64 i = 1; i <= nPrimary; ++i) PRIMARY(i).Name = names[i - 1];
    c.OUTPUTMODE = "buffer";
    PRINT_ROUTINES_PRINT_RESULTS::WRITEHEADERS(c);
  }
  PRINT_ROUTINES_PRINT_RESULTS::Context c;
};

TEST_F(Catalogue, BuiltInTablesGiveTheNumberedRecords) {
  // The catalogue is allocated with 156 entries, of which the first 118 are filled from the
  // headers.
  RESULTS_ROUTINES::CREATERESULTSINFO();
  EXPECT_EQ(RESULTSVARIABLES.size(), 156);
  ASSERT_EQ(nResultsVariables, 118);
  struct Case {
    int64 index;
    const char* header;
    const char* description;
    const char* code;
  };
  const Case cases[] = {{1, "P", "pressure", "T2A"},
                        {5, "RH(ZSR)", "relative humidity (ZSR)", "T2A"},
                        {11, "SurfTens(li)", "surf. tension [li]", "T3B"},
                        {12, "total_H", "total moles of H", "T04"},
                        {13, "total_OH", "total moles of OH", "T04"},
                        {14, "total_NH4", "total moles of NH4", "T04"},
                        {20, "total_H2O", "total moles of H2O", "T04"},
                        {21, "n_H(aq)", "moles of H+(aq)", "T2A"},
                        {25, "n_SO4(aq)", "moles of SO4--(aq)", "T2A"},
                        {30, "n_H2O(aq)", "moles of H2O(aq)", "T2A"},
                        {32, "n_H(li)", "moles of H+(li)", "T2B"},
                        {36, "n_SO4(li)", "moles of SO4--(li)", "T2B"},
                        {43, "m_H(aq)", "mH+(aq)", "T3A"},
                        {52, "m_NH3(aq)", "mNH3(aq)", "T3A"},
                        {53, "m_H(li)", "mH+(li)", "T3B"},
                        {63, "x_H(aq)", "xH+(aq)", "T3A"},
                        {85, "f_H(aq)", "fH+(aq)", "T3A"},
                        {106, "f_NH3(li)", "fNH3(li)", "T3B"},
                        {107, "n_H2O(g)", "moles of H2O(g)", "T2A"},
                        {113, "p_H2O(g)", "pH2O(g)", "T3A"},
                        {118, "p_HBr(g)", "pHBr(g)", "T3A"}};
  // Fields are fixed-length and blank-padded, so they are trimmed before comparing.
  for (const Case& k : cases) {
    const auto& v = RESULTSVARIABLES(k.index);
    EXPECT_EQ(v.Header.trimmed(), k.header) << k.index;
    EXPECT_EQ(v.Description.trimmed(), k.description) << k.index;
    EXPECT_EQ(v.FileCode.trimmed(), k.code) << k.index;
  }
  EXPECT_EQ(RESULTSVARIABLES(25).LongName.trimmed(), "moles SO4--(aq)");
  EXPECT_EQ(RESULTSVARIABLES(30).GraphX, 'y');
  EXPECT_EQ(RESULTSVARIABLES(21).GraphX, 'n');
  // Positions: the header's column in its row, the width to the next header.
  EXPECT_EQ(RESULTSVARIABLES(21).iStart, 94);
  EXPECT_EQ(RESULTSVARIABLES(21).iLength, 14);
  EXPECT_EQ(RESULTSVARIABLES(4).iStart, 62);   // "RH" before "RH(ZSR)"
  EXPECT_EQ(RESULTSVARIABLES(12).iStart, 9);   // total_H before total_H2O
  EXPECT_EQ(RESULTSVARIABLES(19).iLength, 14);
  // The last header of a line: min(65, L - s).
  EXPECT_EQ(RESULTSVARIABLES(20).iLength, 65);
  EXPECT_EQ(RESULTSVARIABLES(118).iLength, 65);
  // The solids fields start at column 352 and span six blocks of 53 characters.
  EXPECT_EQ(RESULTS_RELATED::iStartSolids, 352);
  EXPECT_EQ(RESULTS_RELATED::nSolidsBlocks, 6);
  EXPECT_EQ(RESULTS_RELATED::iLengthSolids, 53);
  EXPECT_EQ(RESULTS_RELATED::SOLIDSFIELDWIDTHS(1), 12);
  EXPECT_EQ(RESULTS_RELATED::SOLIDSFIELDWIDTHS(2), 12);
  EXPECT_EQ(RESULTS_RELATED::SOLIDSFIELDWIDTHS(3), 7);
  EXPECT_EQ(RESULTS_RELATED::SOLIDSFIELDWIDTHS(4), 22);
  // The catalogue is built once per run.
  const eraz_test::Stopped s = eraz_test::capture_stop([] { RESULTS_ROUTINES::CREATERESULTSINFO(); });
  EXPECT_EQ(s.records, (Records{"", " Error - the ResultsVariables character array is already",
                                " allocated. This should not occur. Stop in routine", " CreateResultsInfo."}));
}

TEST_F(Catalogue, FewerThanTwoSolidBlocksStopTheRun) {
  // Index 351 is column 352, the first solids header. Blanking it makes the search report
  // iStartFirst as 0.
  BUFFERS_ROUTINES::BUFFER_2A(0).replace(351, 9, "xxxxxxxxx");  // moles_s01 gone
  const eraz_test::Stopped s = eraz_test::capture_stop([] { RESULTS_ROUTINES::CREATERESULTSINFO(); });
  EXPECT_EQ(s.records,
            (Records{"", " Error: either the starting columns of the first or second",
                     " solids headers haven't been found, and/or the apparent",
                     " length of the solids field is zero. Values are given below.",
                     " Stop in routine CreateResultsInfo.", " iStartFirst =     0,  iStartSecond =   405",
                     " ilength = 405."}));
}

TEST_F(Catalogue, LookUpMatchesAnyOfTheThreeNamesExactly) {
  RESULTS_ROUTINES::CREATERESULTSINFO();
  int64 i1 = 0, i2 = 0, i3 = 0, start = 0, length = 0;
  std::string code(5, '?');
  GETVARIABLEPROPERTIES("volume [aq]", {.IVAR = &i1});
  GETVARIABLEPROPERTIES("Volume [aq]", {.IVAR = &i2});
  // Trailing blanks in the name are ignored. Each output comes back padded to its own length, so
  // the five-character code reads "T2A  ".
  GETVARIABLEPROPERTIES("Volume(aq)               ", {.iStart = &start, .iLength = &length, .FileCode = &code,
                                                       .IVAR = &i3});
  EXPECT_EQ(i1, 6);
  EXPECT_EQ(i2, 6);
  EXPECT_EQ(i3, 6);
  EXPECT_EQ(start, 80);
  EXPECT_EQ(code, "T2A  ");
  // GraphX keeps only the first character of "no". FileCode is padded to its three-character
  // field.
  PUTVARIABLEPROPERTIES("RH(ZSR)", {.GraphX = "no", .FileCode = "T2"});
  EXPECT_EQ(RESULTSVARIABLES(5).GraphX, 'n');
  EXPECT_EQ(RESULTSVARIABLES(5).FileCode.view(), "T2 ");
  // A lowercase name and a name with a leading blank both fail. The message shows the name
  // trimmed.
  for (const char* name : {"rh", " RH"}) {
    const eraz_test::Stopped s = eraz_test::capture_stop([&] { GETVARIABLEPROPERTIES(name); });
    EXPECT_EQ(s.records, (Records{"", std::string(" Error: the name \"") + fort::trim(name).data() +
                                          "\" has not been found in any of the",
                                  " name types in the ResultsVariable array. Stop in routine",
                                  " getVariableProperties."}));
  }
  // An unknown name stops the put as well; only the routine name in the last record is checked.
  const eraz_test::Stopped s = eraz_test::capture_stop([] { PUTVARIABLEPROPERTIES("nothing"); });
  EXPECT_EQ(s.records.back(), " putVariableProperties.");
}

TEST_F(Catalogue, ScreenFlagsFollowTheSpeciesAndPhasesOfEachProblem) {
  RESULTS_ROUTINES::CREATERESULTSINFO();
  // Looks up the entry's index by name and returns its screen flag.
  auto flag = [](const char* name) {
    int64 i = 0;
    GETVARIABLEPROPERTIES(name, {.IVAR = &i});
    return RESULTSVARIABLES(i).Screen;
  };
  // Problem 1: no liquid phase; NH4+ used, SO4-- with option 3.
  OPTIONS(1, 2) = 2;
  OPTIONS(2, 2) = 3;
  OPTIONS(8, 1) = 2;
  OPTIONS(6, 2) = 2;
  ORGANIC_RELATED::ExcludeWater = 1;
  // Flags are recomputed from OPTIONS, ExcludeWater and the context on each call.
  PRINT_ROUTINES_PRINT_RESULTS::SETVARFORSCREENOUTPUT(c, OPTIONS);
  EXPECT_EQ(flag("total_NH4"), 'y');
  EXPECT_EQ(flag("n_NH4(aq)"), 'y');
  EXPECT_EQ(flag("n_SO4(aq)"), 'n');
  EXPECT_EQ(flag("Volume(aq)"), 'n');
  EXPECT_EQ(flag("n_H2O(li)"), 'n');   // water kept out of the second phase
  EXPECT_EQ(flag("m_NH4(li)"), 'n');   // no molality of the second phase
  EXPECT_EQ(flag("x_NH4(li)"), 'y');
  EXPECT_EQ(flag("total_H"), 'n');
  // Problem 2: an aqueous phase with H+ and a positive H total.
  c.LAQUEOUS = true;
  OPTIONS(1, 1) = 2;
  PRIMARYAMOUNTS_DATA::PRIMARY(1).Total = 0.1Q;
  PRINT_ROUTINES_PRINT_RESULTS::SETVARFORSCREENOUTPUT(c, OPTIONS);
  EXPECT_EQ(flag("total_H"), 'y');
  EXPECT_EQ(flag("total_OH"), 'n');
  for (const char* name : {"Volume(aq)", "Density(aq)", "SurfTens(aq)"}) EXPECT_EQ(flag(name), 'y') << name;
  EXPECT_EQ(flag("Volume(li)"), 'n');
  // A primary entry under a wrong name ends the run.
  RESULTSVARIABLES(12).Screen = 'n';
  PRIMARYAMOUNTS_DATA::PRIMARY(1).Name = "NH4";
  const eraz_test::Stopped s =
      eraz_test::capture_stop([&] { PRINT_ROUTINES_PRINT_RESULTS::SETVARFORSCREENOUTPUT(c, OPTIONS); });
  EXPECT_EQ(s.records, (Records{"", " Error: the primary species (1) in array Primary",
                                " is expected to be H+ but the name is NH4    . Stop ",
                                " in setVarForScreenOutput in routine Print_Results."}));
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(Catalogue, ATotalOfASpeciesOutsideTheLiquidTypesStopsTheRun) {
  RESULTS_ROUTINES::CREATERESULTSINFO();
  // Type 4 is outside both allowed ranges, 1-3 and 6-8, so the screen-flag pass stops.
  RESULTSVARIABLES(14).iType = 4;  // total_NH4 made a solid's
  const eraz_test::Stopped s =
      eraz_test::capture_stop([&] { PRINT_ROUTINES_PRINT_RESULTS::SETVARFORSCREENOUTPUT(c, OPTIONS); });
  EXPECT_EQ(s.records, (Records{"", " Error: species ( 4, 2) and ( 9, 2) should",
                                " be aqueous and other liquid phase species, respectively, ",
                                " with types in the ranges 1-3 and 6-8. Stop in ",
                                " setVarForScreenOutput in routine Print_results."}));
}

}  // namespace
}  // namespace report_test
