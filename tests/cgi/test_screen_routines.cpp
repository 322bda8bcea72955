// The column output of a web run: tables cut from the result buffers by the
// catalogue's screen flags, missing values blanked, solid blocks, the page
// texts around them, and the two unreadable-field errors.
#include "cgi/test_screen_routines_fixture.h"

namespace screen_test {
namespace {

// Fixed columns iFail to nCall of each problem.
const Values kFixed2 = {"  0 W          2    1      31  ", kCleanRun};

// Two problems: the first with two solids (one without a volume), the second
// with none; RH(ZSR) missing in the first only; no density of the aqueous
// phase at all; the hydrophobic tables not asked for.
Tables two_problems() {
  Tables t(2);
  t.fixed_part(kFixed2, 'y');
  t.quantity("T2A", "V", 7, 'n', {"1.0000", "1.0000"});
  t.quantity("T2A", "T", 9, 'y', {"298.150", "273.150"});
  t.quantity("T2A", "RH", 9, 'y', {"0.80000", "0.60000"});
  t.quantity("T2A", "RH(ZSR)", 9, 'y', {"1.0E+30", "9.9E+29"});
  t.quantity("T2A", "n_H2O(aq)", 14, 'y', {"1.00000E+00", "5.00000E-01"});
  t.solid_blocks(3, {{{" 4.0000E-03", " 1.000E+30", " 013", " NH4NO3"},
                      {" 2.0000E-03", " 7.464E-02", " 010", " (NH4)2SO4"}},
                     {}});
  t.quantity("T2B", "n_H2O(li)", 14, 'n', {"0.00000E+00", "0.00000E+00"});
  t.quantity("T3A", "Density(aq)", 14, 'y', {"1.00000E+30", "1.00000E+30"});
  t.quantity("T3A", "SurfTens(aq)", 14, 'y', {"7.21000E+01", "7.50000E+01"});
  t.quantity("T3A", "m_H(aq)", 14, 'y', {"1.11017E+00", "0.00000E+00"});
  t.quantity("T3A", "x_H(aq)", 14, 'n', {"1.00000E-02", "0.00000E+00"});
  t.quantity("T3B", "Density(li)", 14, 'n', {"1.00000E+30", "1.00000E+30"});
  t.quantity("T3B", "SurfTens(li)", 14, 'n', {"1.00000E+30", "1.00000E+30"});
  t.quantity("T04", "total_H", 14, 'y', {"2.00000E-02", "1.00000E-02"});
  return t;
}

TEST_F(ColumnOutput, PageOfTwoProblemsIsByteExact) {
  two_problems().install();
  const auto out = run(2);
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(out.records, read_fixture("screen_two_problems.html"));
  // The markers are blanked in the buffers themselves, and the density that
  // no problem has leaves the catalogue's screen selection.
  EXPECT_EQ(fort::trim(BUFFERS_ROUTINES::BUFFER_2A(1).substr(69, 9)), "");
  EXPECT_EQ(fort::trim(BUFFERS_ROUTINES::BUFFER_2A(2).substr(69, 9)), "9.9E+29");
  EXPECT_EQ(screen_flag("RH(ZSR)"), 'y');
  EXPECT_EQ(screen_flag("Density(aq)"), 'n');
  EXPECT_EQ(screen_flag("SurfTens(aq)"), 'y');
}

// Only the header row and the fixed columns: the labels of the rows.
TEST_F(ColumnOutput, RowsAreLabelledIThenTheProblemNumber) {
  Tables t(10);
  t.fixed_part(Values(10, kCleanRun));
  t.quantity("T2A", "RH(ZSR)", 9, 'n', Values(10, "1.0E+30"));
  t.install();
  const auto out = run(10);
  const Records table =
      between(out.records, " </span>" + std::string(119, '-'), " </pre><div style=\"font-family:Arial,Helvetica,Verdana,sans-serif;\">");
  ASSERT_EQ(table.size(), 12u);
  EXPECT_EQ(table[0], "");
  EXPECT_EQ(table[1], " I     iFail Err     nMin nOpt nCall");
  EXPECT_EQ(table[2], " 1       0            1    1      25");
  EXPECT_EQ(table[10], " 9       0            1    1      25");
  EXPECT_EQ(table[11], " 10      0            1    1      25");
}

// The quantities that may have no value: all problems without one remove the
// column with its header; some without one leave blanks in it.
TEST_F(ColumnOutput, MissingValuesRemoveTheColumnOnlyWhenNoProblemHasOne) {
  struct Case {
    Values rhzsr;
    const char* header;
    const char* row1;
    const char* row2;
    char flag;
  };
  const Case cases[] = {
      {{"1.0E+30", "1.0E+30"}, " I     iFail Err     nMin nOpt nCall  RH       n_H2O(aq)",
       " 1       0            1    1      25  0.80000  1.00000E+00", " 2       0            1    1      25  0.60000  5.00000E-01",
       'n'},
      {{"0.81234", "1.0E+30"}, " I     iFail Err     nMin nOpt nCall  RH       RH(ZSR)  n_H2O(aq)",
       " 1       0            1    1      25  0.80000  0.81234  1.00000E+00",
       " 2       0            1    1      25  0.60000           5.00000E-01", 'y'},
      // A value next to the marker is a value.
      {{"1.0E+30", "1.1E+30"}, " I     iFail Err     nMin nOpt nCall  RH       RH(ZSR)  n_H2O(aq)",
       " 1       0            1    1      25  0.80000           1.00000E+00",
       " 2       0            1    1      25  0.60000  1.1E+30  5.00000E-01", 'y'},
  };
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SetUp();
    Tables t(2);
    t.fixed_part(Values(2, kCleanRun));
    t.quantity("T2A", "RH", 9, 'y', {"0.80000", "0.60000"});
    t.quantity("T2A", "RH(ZSR)", 9, 'y', cases[c].rhzsr);
    t.quantity("T2A", "n_H2O(aq)", 14, 'y', {"1.00000E+00", "5.00000E-01"});
    t.install();
    const auto out = run(2);
    const Records table = section_one(out);
    ASSERT_GE(table.size(), 4u) << c;
    EXPECT_EQ(table[1], cases[c].header) << c;
    EXPECT_EQ(table[2], cases[c].row1) << c;
    EXPECT_EQ(table[3], cases[c].row2) << c;
    EXPECT_EQ(screen_flag("RH(ZSR)"), cases[c].flag) << c;
  }
}

// Tables not asked for take no number; a table asked for keeps its heading and
// header row even when its only columns have just gone for want of values.
TEST_F(ColumnOutput, TablesAreNumberedAsShownAndFlaggedBeforeBlanking) {
  Tables t(1);
  t.fixed_part({kCleanRun});
  t.quantity("T2A", "RH(ZSR)", 9, 'y', {"0.50000"});
  t.quantity("T2B", "n_H(li)", 14, 'n', {"0.00000E+00"});
  t.quantity("T3A", "Density(aq)", 14, 'n', {"1.00000E+00"});
  t.quantity("T3A", "SurfTens(aq)", 14, 'n', {"7.20000E+01"});
  t.quantity("T3B", "Density(li)", 14, 'y', {"1.00000E+30"});
  t.quantity("T3B", "SurfTens(li)", 14, 'y', {"1.00000E+30"});
  t.install();
  const auto out = run(1);
  const Records expected = {
      "", "", "",
      " <span class=\"header\">Column Output (2): Mole Fractions, and Activity Coefficients of Species in the Hydrophobic "
      "Phase",
      " </span>" + std::string(97, '-'), "", " I     ", " 1     ",
      " </pre><div style=\"font-family:Arial,Helvetica,Verdana,sans-serif;\">"};
  const Records got = between(out.records, " 1       0            1    1      25  0.50000", "");
  ASSERT_GE(got.size(), expected.size());
  EXPECT_EQ(Records(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  EXPECT_EQ(screen_flag("Density(li)"), 'n');
  EXPECT_EQ(screen_flag("SurfTens(li)"), 'n');
  // Its paragraph carries the same number; no other section paragraph is written.
  int paragraphs = 0;
  for (const std::string& r : out.records) {
    if (r.rfind(" <p><span class=\"header\"><b>Section ", 0) == 0) {
      ++paragraphs;
      EXPECT_EQ(r.substr(0, 58), " <p><span class=\"header\"><b>Section 2</b></span>. The list");
    }
  }
  EXPECT_EQ(paragraphs, 1);
}

// Solid blocks are shown up to the first block that no problem fills.
TEST_F(ColumnOutput, SolidBlocksStopAtTheFirstOneNoProblemFills) {
  Tables t(2);
  t.fixed_part(Values(2, kCleanRun));
  t.quantity("T2A", "RH(ZSR)", 9, 'n', Values(2, "1.0E+30"));
  // Problem 2 fills its third block although no problem fills the second.
  const std::vector<std::string> ice = {" 1.0000E+00", " 1.963E+01", " 001", " ICE"};
  const std::vector<std::string> none = {"", "", "", ""};
  t.solid_blocks(3, {{ice}, {ice, none, ice}});
  t.install();
  const auto out = run(2);
  const Records table = section_one(out);
  ASSERT_GE(table.size(), 4u);
  EXPECT_EQ(table[1], " I     iFail Err     nMin nOpt nCall  moles_s01   vol_s01     id_s01 name_s01");
  EXPECT_EQ(table[2], " 1       0            1    1      25   1.0000E+00  1.963E+01   001    ICE");
  EXPECT_EQ(table[3], " 2       0            1    1      25   1.0000E+00  1.963E+01   001    ICE");
}

// A field that must be read holds no number: a message on the page, then the
// common stop; nothing more of the page is written.
TEST_F(ColumnOutput, UnreadableFieldsEndTheRunWithTheirMessage) {
  struct Case {
    const char* what;
    std::string rhzsr2;
    std::string volume2;
    Records expected;
  };
  // RH(ZSR) stands at columns 45 to 53, the first block's volume at 66.
  const Case cases[] = {
      {"value", "*******", " 1.000E+30",
       {"", " Error: unable to read a value for RH(ZSR) from the results",
        " output for problem    2, from positions   45 to   53", " of the buffer with extension name \"T2A\". Stop in routine",
        " ForScreen."}},
      {"volume", "0.50000", " 1.0x0E+30",
       {"", " Error: unable to read a volume of a solid number  1", " from the results output for problem    2, starting at ",
        " position    66 in Buffer_2a. Stop in routine ForScreen."}},
  };
  for (const Case& c : cases) {
    SetUp();
    Tables t(2);
    t.fixed_part(Values(2, kCleanRun));
    t.quantity("T2A", "RH(ZSR)", 9, 'y', {"0.50000", c.rhzsr2});
    t.solid_blocks(2, {{{" 1.0000E+00", " 1.963E+01", " 001", " ICE"}}, {{" 1.0000E+00", c.volume2, " 001", " ICE"}}});
    t.install();
    const auto out = run(2);
    EXPECT_EQ(out.status, 1) << c.what;
    EXPECT_EQ(message(out.records, c.expected.size() - 1), c.expected) << c.what;
    // The page stops at the message: no closing part of the column output.
    for (const std::string& r : out.records) EXPECT_EQ(r.find("<div style"), std::string::npos) << c.what;
  }
}

// A field with nothing but blanks to the end of its row is taken as a value:
// the column stays.
TEST_F(ColumnOutput, FieldWithNoNumberToTheRowEndCountsAsAValue) {
  Tables t(2);
  t.fixed_part(Values(2, kCleanRun));
  t.quantity("T2A", "RH(ZSR)", 9, 'y', {"", ""});
  t.install();
  const auto out = run(2);
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(screen_flag("RH(ZSR)"), 'y');
  const Records table = section_one(out);
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(table[1], " I     iFail Err     nMin nOpt nCall  RH(ZSR)");
}

// Names of the user's organic species reach the page as text, never as
// markup; the columns after them stay where the widths put them.
TEST_F(ColumnOutput, NamesAreEscapedAfterTheColumnsAreCut) {
  Tables t(1);
  t.fixed_part({kCleanRun});
  t.quantity("T2A", "RH(ZSR)", 9, 'n', {"1.0E+30"});
  t.quantity("T2A", "n_<b>&'\"(aq)", 16, 'y', {"1.00000E+00"});
  t.quantity("T2A", "n_H2O(aq)", 14, 'y', {"2.00000E+00"});
  t.solid_blocks(1, {{{" 1.0000E+00", " 1.000E+30", " 031", " <!--X"}}});
  t.install();
  const auto out = run(1);
  const Records table = section_one(out);
  ASSERT_GE(table.size(), 3u);
  EXPECT_EQ(table[1],
            " I     iFail Err     nMin nOpt nCall  n_&lt;b&gt;&amp;&#39;&quot;(aq)    n_H2O(aq)     moles_s01   vol_s01     "
            "id_s01 name_s01");
  EXPECT_EQ(table[2],
            " 1       0            1    1      25  1.00000E+00     2.00000E+00    1.0000E+00              031    &lt;!--X");
}

// A run whose results were never put into buffers (interactive input) has no
// table to show; the buffers are not read past their end.
TEST_F(ColumnOutput, RunWithoutBuffersEndsWithAMessage) {
  struct Case {
    int64 rows;  // problems the buffers were made for; -1: none made
    int64 n;
  };
  for (const Case c : {Case{-1, 1}, Case{1, 2}}) {
    SetUp();
    if (c.rows >= 0) {
      Tables t(c.rows);
      t.fixed_part(Values(static_cast<std::size_t>(c.rows), kCleanRun));
      t.quantity("T2A", "RH(ZSR)", 9, 'y', Values(static_cast<std::size_t>(c.rows), "1.0E+30"));
      t.install();
    }
    const auto out = run(c.n);
    EXPECT_EQ(out.status, 1) << c.rows;
    const Records expected = {"", " Error: the results of the " + std::string(c.n == 1 ? "   1" : "   2") +
                                      " problems are not held in the",
                              " result buffers, so no column output can be shown. Stop in", " routine ForScreen."};
    EXPECT_EQ(message(out.records, 3), expected) << c.rows;
    // Nothing of the page comes before it.
    EXPECT_EQ(out.records.front(), "") << c.rows;
  }
}

}  // namespace
}  // namespace screen_test
