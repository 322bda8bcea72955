// The results output of a problem: the report, the five table headers and
// lines, the line writer, and the columns they share.
#include "report/report_fixture.h"

namespace report_test {
namespace {

using PRINT_ROUTINES::WRITELINE;

// The message of a line too long for dozi.r2a: the file, its unit, the reason.
Records too_long_for_r2a() {
  return {"", " Error - unable to write to the file " + fort::units::name_of(UNITS::nUnit_R2a) + " (unit number 103):",
          " a record longer than the file allows (IOStat =  5015). Stop in routine WriteLine."};
}

void set_primaries() {
  using namespace PRIMARYAMOUNTS_DATA;
  PRIMARY(1).Name = "H";
  PRIMARY(2).Name = "OH";
  PRIMARY(3).Name = "NH4";
  PRIMARY(1).Total = 0;
  PRIMARY(2).Total = 0;
  PRIMARY(3).Total = 0.02Q;
  nPrimary = 3;
}

// No liquid phase, one pure solid whose gases may not form.
class NoLiquidOneSolid : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    OPTIONS(5, 1) = 2;
    OPTIONS(5, 4) = 3;
    OPTIONS(5, 5) = 3;
    MOLES(4, 10) = 0.01Q;
    set_primaries();
  }
};

TEST_F(NoLiquidOneSolid, ReportHeadersAndLinesAreExactInTextForm) {
  print(0, 298.15Q, 1, 1);
  for (const char* ext : {"rs1", "r2a", "r2b", "r3a", "r3b", "rs4"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(file(std::string("dozi.") + ext), golden(std::string("case_a.") + ext));
  }
}

TEST_F(NoLiquidOneSolid, ReportIsExactInHtmlForm) {
  PRINT_ROUTINES::HtmlForm = true;
  print(0, 298.15Q, 1, 1);
  EXPECT_EQ(file("dozi.rs1"), golden("case_a_html.rs1"));
  // The table lines do not depend on the form.
  EXPECT_EQ(file("dozi.r2a"), golden("case_a.r2a"));
}

TEST_F(NoLiquidOneSolid, HeadersAreWrittenOnlyWithTheFirstProblem) {
  print(0, 298.15Q, 1, 1);
  CONTROLANDDIAGNOSTICS::iProblem = 2;
  print(0, 298.15Q, 1, 1);
  const Records r2a = file("dozi.r2a");
  ASSERT_EQ(r2a.size(), 3u);
  EXPECT_EQ(r2a[0], golden("headers.r2a")[0]);
  EXPECT_EQ(r2a[2].substr(0, 7), "      2");
  const Records report = file("dozi.rs1");
  EXPECT_EQ(std::count(report.begin(), report.end(), " " + std::string(75, '*')), 2);
}

// ------------------------------------------------------------ warning letters

TEST_F(NoLiquidOneSolid, WarningLettersArePackedInTheirFixedOrder) {
  struct Case {
    Raised flags;
    std::string letters;
  };
  Raised all{true, true, true, true, true, true, true, false, true};
  Raised ar{};
  ar.activity = ar.liqreac = true;
  Raised gp{};
  gp.pressure = gp.phaserule = true;
  // A result that does not hold what was supplied: water under "W", any
  // other primary under "P", each beside the flag that shares its letter.
  Raised water{}, solute{}, both{};
  water.masswater = solute.masssolute = true;
  both.rh = both.masswater = both.phaserule = both.masssolute = both.lowacid = true;
  // An aqueous phase beyond the model's range stands after the activity,
  // which a run never raises with it: all the other letters still fit.
  Raised range{}, allButActivity = all;
  range.range = range.lowacid = true;
  allButActivity.activity = false;
  allButActivity.range = true;
  const Case cases[] = {{Raised{}, "       "}, {all, "WAGSPHR"}, {ar, "AR     "},          {gp, "GP     "},
                        {water, "W      "},   {solute, "P      "}, {both, "WPH    "},        {range, "XH     "},
                        {allButActivity, "WXGSPHR"}};
  // A liquid phase makes the phase tests run.
  MOLES(3, 1) = 1;
  ACT(3, 1) = 1;
  OPTIONS(4, 10) = 2;  // a saturation check
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    raise = cases[k].flags;
    CONTROLANDDIAGNOSTICS::iProblem = static_cast<int64>(k) + 1;
    print(0, 298.15Q, 1, 1);
  }
  const Records r2a = file("dozi.r2a");
  ASSERT_EQ(r2a.size(), std::size(cases) + 1);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    // Work columns 14 to 20 are record columns 15 to 21.
    EXPECT_EQ(r2a[k + 1].substr(14, 7), cases[k].letters) << k;
  }
}

// ------------------------------------------------------------ line writer

class LineWriter : public Report {};

TEST_F(LineWriter, KeepsLeadingBlanksDropsTrailingOnesAndSkipsBlankLines) {
  std::string line(PRINT_ROUTINES::kWorkLineLength, ' ');
  WRITELINE(line, true, UNITS::nUnit_R2a);  // nothing at all
  line[9] = 'x';
  WRITELINE(line, false, UNITS::nUnit_R2a);
  EXPECT_EQ(line[9], 'x');  // kept when not asked to blank
  WRITELINE(line, true, UNITS::nUnit_R2a);
  EXPECT_EQ(fort::len_trim(line), 0);
  const Records r = file("dozi.r2a");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], std::string(10, ' ') + "x");
  EXPECT_EQ(r[0].size(), 11u);
}

TEST_F(LineWriter, ALineFitsItsFileUpToTheRecordLengthAndNoFurther) {
  std::string line(PRINT_ROUTINES::kWorkLineLength, ' ');
  line[3772] = 'x';  // column 3773
  WRITELINE(line, true, UNITS::nUnit_R2a);
  line[3773] = 'x';  // column 3774
  const eraz_test::Stopped s = eraz_test::capture_stop([&] { WRITELINE(line, true, UNITS::nUnit_R2a); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, too_long_for_r2a());
  EXPECT_EQ(file("dozi.r2a").at(0).size(), 3774u);
}

TEST_F(LineWriter, ABufferRowTakesTheLineWithoutALeadingBlank) {
  make_buffers(1);
  std::string& row = BUFFERS_ROUTINES::BUFFER_2A(1);
  std::string line(PRINT_ROUTINES::kWorkLineLength, 'x');
  std::fill(line.begin() + 3774, line.end(), ' ');
  WRITELINE(line, true, std::nullopt, &row);
  EXPECT_EQ(row, std::string(3774, 'x'));
  std::fill(line.begin(), line.begin() + 3775, 'y');
  const eraz_test::Stopped s = eraz_test::capture_stop([&] { WRITELINE(line, true, std::nullopt, &row); });
  EXPECT_EQ(s.records, (Records{"", " Error - Buffer is too small to store the content of lineIn.",
                                " Linelengths are: Buffer =   3774, lineIn =   3775.", " Stop in routine WriteLine."}));
  EXPECT_EQ(row, std::string(3774, 'x'));  // left as it was
}

// ------------------------------------------------------------ headers

TEST_F(NoLiquidOneSolid, HeadersOfTheBuiltInTablesAreExact) {
  PRINT_ROUTINES_PRINT_RESULTS::Context c;
  c.OUTPUTMODE = "files";
  PRINT_ROUTINES_PRINT_RESULTS::WRITEHEADERS(c);
  for (const char* ext : {"r2a", "r2b", "r3a", "r3b", "rs4"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(file(std::string("dozi.") + ext), golden(std::string("headers.") + ext));
  }
}

// ------------------------------------------------------------ parse-back

// Reads every value of a line back, one 14-column field per header title,
// and compares it with the value that was written.
std::vector<real> read_back(const std::string& record, std::size_t first, std::size_t n) {
  std::vector<real> v(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string field = record.substr(first + 14 * k - 1, 12);
    EXPECT_EQ(fort::read_internal(field, "(ES12.5)", v[k]), 0) << field;
  }
  return v;
}

TEST_F(Report, EveryValueOfTheR3aLineStandsUnderItsTitle) {
  // An aqueous phase with water and ammonium sulfate.
  MOLES(3, 1) = 2;
  MOLES(1, 2) = 0.2Q;
  MOLES(2, 2) = 0.1Q;
  for (int64 t : {1, 2, 3})
    for (int64 j = 1; j <= 11; ++j) ACT(t, j) = 1 + static_cast<real>(j) / 10;
  OPTIONS(5, 1) = 2;
  print(0, 298.15Q, 1, 1);
  const Records r3a = file("dozi.r3a");
  ASSERT_EQ(r3a.size(), 2u);
  const std::string& header = r3a[0];
  auto column = [&](const std::string& title) { return header.find(title); };
  const real sum = 2.3Q;
  struct Expect {
    const char* title;
    real value;
  };
  const Expect cases[] = {{"m_H2O(aq)", 55.508681Q},
                          {"m_NH4(aq)", 0.2Q * 55.508681Q / 2},
                          {"x_SO4(aq)", 0.1Q / sum},
                          {"f_NH4(aq)", 1.2Q},
                          {"Density(aq)", 1.0e30Q}};
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.title);
    const std::size_t at = column(e.title);
    ASSERT_NE(at, std::string::npos);
    // The title starts at the first visible character: one after the sign column.
    real v = 0;
    ASSERT_EQ(fort::read_internal(r3a[1].substr(at - 1, 12), "(ES12.5)", v), 0);
    EXPECT_EQ(fort::format("(ES12.5)", v), fort::format("(ES12.5)", e.value));
  }
  EXPECT_EQ(r3a[1].substr(column("m_H2O(aq)"), 11), "5.55087E+01");
  // 41 values in all, each in its 14-column field.
  EXPECT_EQ(read_back(r3a[1], 8, 41).size(), 41u);
  EXPECT_EQ(r3a[1].size(), 8u + 14 * 40 + 12);
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(Report, EverySolidPresentGetsItsBlockAndALineTooLongForTheWorkLineStops) {
  PRINT_ROUTINES_PRINT_RESULTS::Context c;
  c.LPURESOLIDS = true;
  // 40 solids present: more than any fixed list of 30 would hold.
  SPECIES::nSolids = 40;
  for (int64 i = 1; i <= 40; ++i) MOLES(4, i) = 0.001Q * static_cast<real>(i);
  PRINT_ROUTINES_PRINT_RESULTS::PRINT_R2A(c, 1, 0, 1, 1, 1, 0, 298.15Q, 1, 1, MOLES, 0, PRINT_ROUTINES::VOLSOLIDS,
                                          "files", true);
  const Records r2a = file("dozi.r2a");
  ASSERT_EQ(r2a.size(), 1u);
  // The last block: index 040 in the 40th 53-column block after the total water.
  const std::size_t first = r2a[0].find("   001    ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(r2a[0].substr(first + 39 * 53), "   040");  // solid 40 has no name

  // With every table at its capacity the solids no longer fit the work line.
  SetUp();
  SPECIES::nCations = 13;
  SPECIES::nAnions = 26;
  SPECIES::nNeutrals = 22;
  SPECIES::nGases = 26;
  SPECIES::nSolids = 60;
  for (int64 i = 1; i <= 60; ++i) MOLES(4, i) = 1;
  const eraz_test::Stopped s = eraz_test::capture_stop([&] {
    PRINT_ROUTINES_PRINT_RESULTS::PRINT_R2A(c, 1, 0, 1, 1, 1, 0, 298.15Q, 1, 1, MOLES, 0, PRINT_ROUTINES::VOLSOLIDS,
                                            "files", true);
  });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, too_long_for_r2a());
}

}  // namespace
}  // namespace report_test
