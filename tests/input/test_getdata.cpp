// The readers of a problem: the next line of the input file, the values of a
// problem line and the record of the "dll" setting.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/controlanddiagnostics.h"
#include "common/units.h"
#include "input/getdata_routines.h"
#include "input_test_support.h"
#include "platform/funits.h"

namespace {

using input_test::capture;
using input_test::lines;

// n values "0", each followed by a blank.
std::string zeros(int n) {
  // Each value carries its own trailing blank, so the result can be joined to further values
  // without a separator: zeros(3) gives "0 0 0 ", three more fields of the line.
  std::string s;
  for (int k = 0; k < n; ++k) s += "0 ";
  return s;
}

// The arrays a problem line is read into.
struct Problem {
  // Fields 1 to 3 and 6 of a line land in these scalars. Fields 4 and 5, the water option and the
  // water dissociation, go into OPT instead (OPT(5,1) and OPT(3,1)).
  real T = 0, P = 0, V = 0, WATER_VAR = 0;
  // Indexed as (type row, species). The nine amounts of fields 7 to 15 (H, NH4, Na, SO4, NO3, Cl,
  // Br, OH, NH3) land at (1,1), (1,2), (1,3), (2,2), (2,3), (2,4), (2,5), (2,6) and (3,2).
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  // Entry k of the amount array and of each option array below holds organic compound k. The line
  // gives these as six option groups after the amounts, one group per array.
  fort::FArray<real, 1> ORGAMOUNTS{"ORGAMOUNTS", 20};
  fort::FArray<int64, 1> GAS{"ORGGASOPTIONS", 20}, SOLID{"ORGSOLIDOPTIONS", 20}, MIXED{"ORGMIXEDOPTIONS", 20},
      DISSOC{"ORGDISSOCOPTIONS", 20}, LIQLIQ{"ORGLIQLIQOPTIONS", 20}, SALT{"ORGSALTOPTIONS", 20};

  // nOrg is the run's count of organic compounds, and each compound adds 7 values after the solid
  // pairs. The first call fixes GETDATA_RELATED::nMaxNumbers, so a test that reads a second line
  // as a first one resets that state in between.
  void read(std::string_view line, int64 nOrg) {
    GETDATA_ROUTINES::READFROMLINE(line, T, P, V, WATER_VAR, MOLES, OPT, ORGAMOUNTS, GAS, SOLID, MIXED, DISSOC,
                                   LIQLIQ, SALT, nOrg);
  }
  // The record path fills the same arrays through READFROMVAR, so a record and a line can be
  // compared field by field.
  void read(const GETDATA_RELATED::InputVarRecord& rec, int64 nOrg) {
    GETDATA_ROUTINES::READFROMVAR(rec, T, P, V, WATER_VAR, MOLES, OPT, ORGAMOUNTS, GAS, SOLID, MIXED, DISSOC, LIQLIQ,
                                  SALT, nOrg);
  }
};

// Messages print the problem number, so a fixed 7 makes the expected texts exact ("problem 7",
// "problem     7").
class ProblemLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the value limit that an earlier test's first line may have fixed.
    GETDATA_RELATED::reset_state();
    CONTROLANDDIAGNOSTICS::iProblem = 7;
  }
  // Puts the problem counter back so later suites that do not set it see 0.
  void TearDown() override { CONTROLANDDIAGNOSTICS::iProblem = 0; }
};

TEST_F(ProblemLine, StoresEveryFieldWhereItBelongs) {
  Problem p;
  // A comma parts 0.9 from 2.5 as a blank would. Field 21 is 2, so the four values after it are
  // two pairs, (5,3) and (5,4), which both name solid 5.
  p.read("250 0.9,2.5 2 -1 3.5 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 3 4 0 3 4 2 5 3 5 4", 0);
  EXPECT_TRUE(p.T == 250.0Q);
  EXPECT_TRUE(p.P == 0.9Q);
  EXPECT_TRUE(p.V == 2.5Q);
  EXPECT_TRUE(p.WATER_VAR == 3.5Q);
  // Field 4 (water option, 2) lands in OPT(5,1); field 5 (water dissociation, -1) lands in
  // OPT(3,1).
  EXPECT_EQ(p.OPT(5, 1), 2);
  EXPECT_EQ(p.OPT(3, 1), -1);
  // The place of each of fields 7 to 15, in line order, paired with the value 0.1 to 0.9 that the
  // line writes there.
  const std::pair<int, int> amounts[9] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 2}};
  const real expected[9] = {0.1Q, 0.2Q, 0.3Q, 0.4Q, 0.5Q, 0.6Q, 0.7Q, 0.8Q, 0.9Q};
  for (int k = 0; k < 9; ++k)
    EXPECT_TRUE(p.MOLES(amounts[k].first, amounts[k].second) == expected[k]) << "amount " << k + 1;
  // Fields 16 to 20, the five trace gas options 3 4 0 3 4, land in row 5 of OPT, columns 2 to 6.
  EXPECT_EQ(p.OPT(5, 2), 3);
  EXPECT_EQ(p.OPT(5, 3), 4);
  EXPECT_EQ(p.OPT(5, 4), 0);
  EXPECT_EQ(p.OPT(5, 5), 3);
  EXPECT_EQ(p.OPT(5, 6), 4);
  // A solid named twice keeps the option of its last pair.
  EXPECT_EQ(p.OPT(4, 5), 4);
  // Nothing else is written: HSO4-, the water amount, the other solids.
  EXPECT_TRUE(p.MOLES(2, 1) == 0);
  // Field 6 feeds WATER_VAR only; it is never copied into the water amount at (3,1).
  EXPECT_TRUE(p.MOLES(3, 1) == 0);
  EXPECT_EQ(p.OPT(4, 1), 0);
}

// Tabs part values as blanks do, alone or mixed with blanks and commas (a
// line copied from a spreadsheet), so the line reads as the web form reads it.
TEST_F(ProblemLine, TabsSeparateValuesAsBlanksDo) {
  Problem blanks, tabs;
  blanks.read("250 0.9 2.5 2 -1 3.5 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 3 4 0 3 4 1 5 3", 0);
  // Starts the second read as a fresh first line, so it fixes its own value limit like the first
  // read did.
  GETDATA_RELATED::reset_state();
  // The separators mix a blank with a tab, a comma with a tab, and two tabs in a row. Each run of
  // them still parts exactly one pair of values, and the trailing tab adds no value. So both lines
  // yield 21 fields and one pair, (5,3).
  tabs.read("250\t0.9\t2.5\t2\t-1\t3.5\t0.1 \t0.2,\t0.3\t\t0.4\t0.5\t0.6\t0.7\t0.8\t0.9\t3\t4\t0\t3\t4\t1\t5\t3\t", 0);
  EXPECT_TRUE(tabs.T == blanks.T && tabs.P == blanks.P && tabs.V == blanks.V && tabs.WATER_VAR == blanks.WATER_VAR);
  for (int64 t = 1; t <= 9; ++t)
    for (int64 i = 1; i <= 60; ++i) {
      EXPECT_TRUE(tabs.MOLES(t, i) == blanks.MOLES(t, i)) << t << "," << i;
      EXPECT_EQ(tabs.OPT(t, i), blanks.OPT(t, i)) << t << "," << i;
    }
  // The option of a solid pair lands in row 4 of OPT, at the solid's column: pair (5,3) gives
  // OPT(4,5) = 3.
  EXPECT_EQ(tabs.OPT(4, 5), 3);
  EXPECT_TRUE(tabs.MOLES(3, 2) == 0.9Q);
}

TEST_F(ProblemLine, RealsReadTheSameWithEveryExponentLetter) {
  struct Case {
    const char* text;
    real value;
  };
  // The letters E, e, D and d all mark an exponent, either sign may precede the mantissa or the
  // exponent, and a number may begin with its point. Each spelling must give exactly 250 or
  // 298.15.
  const Case cases[] = {{"298", 298.0Q}, {"2.5E2", 250.0Q}, {"2.5e2", 250.0Q}, {"2.5D2", 250.0Q},
                        {"2.5d2", 250.0Q}, {"+2.5d+2", 250.0Q}, {".25E3", 250.0Q}, {"298.15", 298.15Q}};
  for (const Case& c : cases) {
    // Each case is a first line, so the limit fixed by the previous case cannot carry over.
    GETDATA_RELATED::reset_state();
    Problem p;
    // The temperature and five more head values, then 15 zeros, make 21 fields in all. Field 21 is
    // zero, so no pairs follow.
    p.read(std::string(c.text) + " 1 1 1 0 0.5 " + zeros(15), 0);
    EXPECT_TRUE(p.T == c.value) << c.text;
  }
}

// An amount written non-zero but beyond the range of binary128 keeps its sign
// and stays non-zero, in the leading fields and in the organic block alike;
// zero written with any exponent stays zero.
TEST_F(ProblemLine, NonZeroValuesTooSmallForBinary128StayNonZero) {
  Problem p;
  // Fields 6 to 9 are 1e-5000, -1D-5000, 0.0e-9000 and -0d-5000. zeros(12) fills fields 10 to 21,
  // leaving field 21 zero and so no pairs. With nOrg 1, the last seven values are compound 1's
  // amount (-1e-6000) and its six options.
  p.read("298.15 1 1 1 0 1e-5000 -1D-5000 0.0e-9000 -0d-5000 " + zeros(12) + "-1e-6000 0 0 0 0 0 0", 1);
  // 2^-16494 is the least positive subnormal of binary128. A non-zero value below it is kept at
  // this magnitude with its sign, not flushed to zero.
  const real smallest = 0x1p-16494Q;
  EXPECT_TRUE(p.WATER_VAR == smallest);
  EXPECT_TRUE(p.MOLES(1, 1) == -smallest);
  EXPECT_TRUE(p.MOLES(1, 2) == 0);
  EXPECT_TRUE(p.MOLES(1, 3) == 0);
  EXPECT_TRUE(p.ORGAMOUNTS(1) == -smallest);
}

// An exponent of five digits is read as written, like one of four: beyond the
// range of binary128 a non-zero amount stays non-zero, a large one infinite.
TEST_F(ProblemLine, AnExponentOfFiveDigitsIsReadAsWritten) {
  Problem p;
  // 1E+10000 in field 9 lies above the largest finite binary128 value, so it becomes positive
  // infinity. The tiny values behave as with four-digit exponents.
  p.read("298.15 1 1 1 0 1e-10000 -1D-10000 0.0e-99999 1E+10000 " + zeros(12), 0);
  const real smallest = 0x1p-16494Q;
  EXPECT_TRUE(p.WATER_VAR == smallest);
  EXPECT_TRUE(p.MOLES(1, 1) == -smallest);
  EXPECT_TRUE(p.MOLES(1, 2) == 0);
  EXPECT_TRUE(fort::isinf(p.MOLES(1, 3)) && p.MOLES(1, 3) > 0);
}

TEST_F(ProblemLine, OrganicBlockFollowsThePairsAndSurplusValuesAreNotRead) {
  Problem p;
  // 21 values, one pair, then per group the values of two compounds, then two surplus values.
  p.read("298.15 1 1 1 0 0.5 " + zeros(14) + "1 27 3  1e-3 2.5D-3  0 3  3 0  0 0  3 4  1 2  5 0  9 9", 2);
  // Field 21 is 1, so the pair 27 3 is read before the organic block and sets solid 27's option.
  EXPECT_EQ(p.OPT(4, 27), 3);
  EXPECT_TRUE(p.ORGAMOUNTS(1) == 1e-3Q);
  EXPECT_TRUE(p.ORGAMOUNTS(2) == 2.5e-3Q);
  // Rows follow the group order on the line; row g is option group g+2, since group 1 is the
  // amounts.
  const int64 got[6][2] = {{p.GAS(1), p.GAS(2)},       {p.SOLID(1), p.SOLID(2)},   {p.MIXED(1), p.MIXED(2)},
                           {p.DISSOC(1), p.DISSOC(2)}, {p.LIQLIQ(1), p.LIQLIQ(2)}, {p.SALT(1), p.SALT(2)}};
  const int64 want[6][2] = {{0, 3}, {3, 0}, {0, 0}, {3, 4}, {1, 2}, {5, 0}};
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(got[g][0], want[g][0]) << "group " << g + 2;
    EXPECT_EQ(got[g][1], want[g][1]) << "group " << g + 2;
  }
  // Entry 3 lies beyond the two compounds, so nothing on the line reaches it.
  EXPECT_EQ(p.GAS(3), 0);
}

TEST_F(ProblemLine, LimitOnTheNumberOfValuesIsFixedByTheFirstLine) {
  // With two organic compounds 95 values are allowed; the limit stays when a
  // later call names no compounds.
  Problem p;
  // 20 zeros, a field 21 of 0, the 14 organic values and 60 surplus make 95 values. That is the
  // limit for nOrg 2: 21 fields + 2×30 for at most 30 pairs + 7×2 for the compounds. With nOrg 0
  // the same count gives 81.
  p.read(zeros(20) + "0 " + zeros(14) + zeros(60), 2);
  EXPECT_EQ(GETDATA_RELATED::nMaxNumbers, 95);
  Problem q;
  // No reset between the two reads, so the limit of 95 fixed by the first line still holds. The 96
  // zeros exceed it, and the read stops before any field is checked.
  const input_test::Outcome o = capture([&] { q.read(zeros(96), 2); });
  EXPECT_TRUE(o.stopped);
  EXPECT_NE(o.text.find(" between 21 and 95 integer and real values"), std::string::npos) << o.text;
  EXPECT_NE(o.text.find("found 96 or more values: a line holds"), std::string::npos) << o.text;
  // The expected text spans a record end, because the message wraps before "each".
  EXPECT_NE(o.text.find("at most 30, then 7 values for\n each of the 2 organic compounds."), std::string::npos) << o.text;
}

// Each faulty line and the message it gives.
struct FaultyLine {
  const char* name;
  std::string line;
  int64 nOrg;
  std::string message;
};

// Takes the ProblemLine fixture, so every case starts from reset reader state with problem number
// 7.
class ProblemLineFaults : public ProblemLine, public ::testing::WithParamInterface<FaultyLine> {};

TEST_P(ProblemLineFaults, StopWithTheMessageOfTheFirstFault) {
  const FaultyLine& c = GetParam();
  Problem p;
  const input_test::Outcome o = capture([&] { p.read(c.line, c.nOrg); });
  EXPECT_TRUE(o.stopped);
  // Equality of the whole text also pins the wrapping, the padding of numbers and the order of the
  // records.
  EXPECT_EQ(o.text, c.message);
}

// One character more than the 50 a single value may hold.
const std::string kFiftyOne(51, '1');

// The message of a line of 20 values, which it shows up to its last value.
std::string twenty_values(const std::string& shown) {
  // Every line with exactly 20 values gets this text. The caller passes the line as the message
  // prints it, without trailing separators: "... 0 ,,  " shows as "... 0".
  return lines({"", " Error - problem 7: specification of a problem requires",
                " between 21 and 81 integer and real values, depending on the",
                " numbers of solids whose options are specified explicitly. The",
                " program has found 20 values: every line begins with the 21",
                " fields from the temperature to the number of solid pairs. The",
                " input line is printed below. Stop in routine ReadFromLine.", "", " \"" + shown + "\""});
}

// Each case is named after its name field, so a failure points at the faulty line it tests.
INSTANTIATE_TEST_SUITE_P(
    Messages, ProblemLineFaults,
    ::testing::Values(
        FaultyLine{"TwentyValues", "298.15 1 1 1 0 0.5 0.002 0 0 0.001 0 0 0 0 0 0 0 0 0 0 ,,  ", 0,
                   twenty_values("298.15 1 1 1 0 0.5 0.002 0 0 0.001 0 0 0 0 0 0 0 0 0 0")},
        FaultyLine{"EightyTwoValuesStopBeforeAnyIsChecked", zeros(81) + "x", 0,
                   lines({"", " Error - problem 7: specification of a problem requires",
                          " between 21 and 81 integer and real values, depending on the",
                          " numbers of solids whose options are specified explicitly. The",
                          " program has found 82 or more values: a line holds its 21 fields,",
                          " then two values (solid number and option) for each of the solid",
                          " pairs that field 21 announces, at most 30. The input line is",
                          " printed below. Stop in routine ReadFromLine.", "",
                          " \"" + zeros(81) + "x\""})},
        FaultyLine{"CommasOnly", ", , ,,,", 0,
                   lines({"", " Error - for problem number    7 no numbers were found on",
                          " the current line, which is printed below. Stop in routine", " ReadFromLine.",
                          " \", , ,,,\""})},
        FaultyLine{"NotANumberIsNoTemperature", "NaN 1 1 1 0 0.5 " + zeros(15), 0,
                   lines({"", " Error - the  1st number for problem     7 is invalid.",
                          " The string \"NaN\" was found between positions ",
                          "    1 and    3. This should correspond to a real value",
                          " for \"temperature\".",
                          " The line holds text, \"NaN\", where a number should stand: a",
                          " problem line takes numbers only, parted by blanks or commas.",
                          " Write the value as a number. Stop in routine ReadFromLine."})},
        // A blank inside the exponent of a number parts it in two: told as
        // one number, never as text to remove after 2.0 (which leaves 2.0
        // mol). 1.0E before a field of 1 may as well be two values: told as
        // no number, as typed (never with the D the reader turns E into).
        FaultyLine{"BlankBeforeAnExponent", "298.15 1 1 1 0 0.5 0 2.0 E-8 0 1.0E-8 " + zeros(11), 0,
                   lines({"", " Error - the  9th number for problem     7 is invalid.",
                          " The string \"E-8\" was found between positions ",
                          "   26 and   28. This should correspond to a real value", " for \"moles Na\".",
                          " The line holds \"2.0 E-8\", one number with a blank inside it: a",
                          " blank parts the values of a line, so it reads as two, \"2.0\" and",
                          " \"E-8\", and every value after it stands one field further on.",
                          " Write the number without blanks (2.0E-8). Stop in routine", " ReadFromLine."})},
        FaultyLine{"BlankAfterAnExponentLetter", "298.15 1 1 1 0 0.5 0 2.0E -8 0 1.0E-8 " + zeros(11), 0,
                   lines({"", " Error - the  8th number for problem     7 is invalid.",
                          " The string \"2.0E\" was found between positions ",
                          "   22 and   25. This should correspond to a real value", " for \"moles NH4\".",
                          " The line holds \"2.0E -8\", one number with a blank inside it: a",
                          " blank parts the values of a line, so it reads as two, \"2.0E\" and",
                          " \"-8\", and every value after it stands one field further on.",
                          " Write the number without blanks (2.0E-8). Stop in routine", " ReadFromLine."})},
        FaultyLine{"ExponentLetterWithoutDigits", "298.15 1.0E 1 1 0 0.5 " + zeros(15), 0,
                   lines({"", " Error - the  2nd number for problem     7 is invalid.",
                          " The string \"1.0E\" was found between positions ",
                          "    8 and   11. This should correspond to a real value", " for \"pressure\".",
                          " Write a number: digits with at most one decimal point, and an",
                          " exponent if any (E, e, D or d, a sign and digits), as 298.15 or",
                          " 2.0E-8. Stop in routine ReadFromLine."})},
        FaultyLine{"SignAloneIsNoNumber", "298 + 1 1 0 0.5 " + zeros(15), 0,
                   lines({"", " Error - the  2nd number for problem     7 is invalid.",
                          " The string \"+\" was found between positions ",
                          "    5 and    5. This should correspond to a real value",
                          " for \"pressure\".", " Write a number: digits with at most one decimal point, and an",
                          " exponent if any (E, e, D or d, a sign and digits), as 298.15 or",
                          " 2.0E-8. Stop in routine ReadFromLine."})},
        // Every position has its own ordinal: 11th to 13th, then 21st.
        FaultyLine{"EleventhIsNoNumber", zeros(10) + "x " + zeros(10), 0,
                   lines({"", " Error - the 11th number for problem     7 is invalid.",
                          " The string \"x\" was found between positions ",
                          "   21 and   21. This should correspond to a real value",
                          " for \"moles NO3\".", " The line holds text, \"x\", where a number should stand: a problem",
                          " line takes numbers only, parted by blanks or commas. Write the",
                          " value as a number. Stop in routine ReadFromLine."})},
        FaultyLine{"TwelfthIsNoNumber", zeros(11) + "x " + zeros(9), 0,
                   lines({"", " Error - the 12th number for problem     7 is invalid.",
                          " The string \"x\" was found between positions ",
                          "   23 and   23. This should correspond to a real value",
                          " for \"moles Cl\".", " The line holds text, \"x\", where a number should stand: a problem",
                          " line takes numbers only, parted by blanks or commas. Write the",
                          " value as a number. Stop in routine ReadFromLine."})},
        FaultyLine{"ThirteenthIsNoNumber", zeros(12) + "x " + zeros(8), 0,
                   lines({"", " Error - the 13th number for problem     7 is invalid.",
                          " The string \"x\" was found between positions ",
                          "   25 and   25. This should correspond to a real value",
                          " for \"moles Br\".", " The line holds text, \"x\", where a number should stand: a problem",
                          " line takes numbers only, parted by blanks or commas. Write the",
                          " value as a number. Stop in routine ReadFromLine."})},
        FaultyLine{"TwentyFirstIsNoNumber", zeros(20) + "x", 0,
                   lines({"", " Error - the 21st number for problem     7 is invalid.",
                          " The string \"x\" was found between positions ",
                          "   41 and   41. This should correspond to an integer value",
                          " for \"no. of solids\".",
                          " The line holds text, \"x\", where a number should stand: a problem",
                          " line takes numbers only, parted by blanks or commas, and no",
                          " comment. Remove the text from character position 41 on. Stop in",
                          " routine ReadFromLine."})},
        FaultyLine{"InvalidPairValue", zeros(20) + "1 abc 3", 0,
                   lines({"", " Error - the 22nd number for problem     7 is invalid.",
                          " The string \"abc\" was found between positions ",
                          "   43 and   45.", " The line holds text, \"abc\", where a number should stand: a",
                          " problem line takes numbers only, parted by blanks or commas.",
                          " Write the value as a number. Stop in routine ReadFromLine."})},
        FaultyLine{"RealWaterOption", "1 1 1 1.0 " + zeros(17), 0,
                   lines({"", " Error - the  4th number for problem     7 is a ", " real number \"1.0\". It was found between",
                          " character positions   7 and   9, and should",
                          " correspond to an integer value for \"water option\".",
                          " The field takes a whole number (-1, 1, 2, 3 or 4), written",
                          " without a decimal point or an exponent. Stop in routine", " ReadFromLine."})},
        // Beyond the integers, not a real number: told so, with their range.
        FaultyLine{"TwentyDigitIntegerIsTooLarge", "1 1 1 1 12345678901234567890 " + zeros(16), 0,
                   lines({"", " Error - the  5th number for problem     7 is a whole",
                          " number too large for an integer: \"12345678901234567890\".",
                          " It was found between character positions   9 and  28,",
                          " and should correspond to an integer value for \"water dissoc.\".",
                          " Integers lie from -9223372036854775808 to 9223372036854775807,",
                          " and the field takes a whole number (-1, 0 or 1). Stop in routine", " ReadFromLine."})},
        // A comment after the values, and decimal commas, which part the
        // numbers: told what the line holds and what it takes.
        FaultyLine{"CommentAtTheEndOfTheLine", zeros(21) + "! ammonium sulfate", 0,
                   lines({"", " Error - the 22nd number for problem     7 is invalid.",
                          " The string \"!\" was found between positions ", "   43 and   43.",
                          " The line holds text, \"! ammonium sulfate\", where a number should",
                          " stand: a problem line takes numbers only, parted by blanks or",
                          " commas, and no comment. Remove the text from character position",
                          " 43 on. Stop in routine ReadFromLine."})},
        FaultyLine{"DecimalCommas", "298,15 1,0 1,0 1 0 0,8 0 2,0E-8 0 1,0E-8 " + zeros(11), 0,
                   lines({"", " Error - the 16th number for problem     7 is a ",
                          " real number \"0E-8\". It was found between",
                          " character positions  37 and  40, and should",
                          " correspond to an integer value for \"trace gas options\".",
                          " The line writes 298,15: a comma parts two values, so it reads as",
                          " the numbers 298 and 15, and every value after it stands one",
                          " field further on. Write each decimal point as a point (298.15).",
                          " The field takes a whole number (0, 3 or 4), written without a",
                          " decimal point or an exponent. Stop in routine ReadFromLine."})},
        // A comma that parts two numbers which no point joins (298.15,1.0)
        // is no decimal comma: no note, which would advise "298.15.1.0".
        FaultyLine{"CommaPartingTwoNumbersWithPoints", "298.15,1.0 1.0 1.0 " + zeros(17), 0,
                   lines({"", " Error - the  4th number for problem     7 is a ", " real number \"1.0\". It was found between",
                          " character positions  16 and  18, and should",
                          " correspond to an integer value for \"water option\".",
                          " The field takes a whole number (-1, 1, 2, 3 or 4), written",
                          " without a decimal point or an exponent. Stop in routine", " ReadFromLine."})},
        // Commas that part every value are no decimal commas.
        FaultyLine{"CommasPartingEveryValue", "298.15,1.0,1.0,1,0,0.8,0,2e-7,0,1e-7,0,0,0,0,0,0,0,0,0,0", 0,
                   twenty_values("298.15,1.0,1.0,1,0,0.8,0,2e-7,0,1e-7,0,0,0,0,0,0,0,0,0,0")},
        FaultyLine{"SolidNumberTooLargeForAnInteger", zeros(20) + "1 99999999999999999999 3", 0,
                   lines({"", " Error - it was not possible to read the    22nd number for",
                          " problem     7. The string \"99999999999999999999\" was found",
                          " between character positions    43 and    62. This should",
                          " correspond to an integer value for: \"solid ref. number or option\".",
                          " The value is a whole number too large for an integer. Integers",
                          " lie from -9223372036854775808 to 9223372036854775807, and the",
                          " field takes a whole number (a solid, 1 to 30). Stop in routine",
                          " ReadFromLine."})},
        FaultyLine{"PairsDoNotMatchTheirCount", zeros(20) + "2 5 3 5", 0,
                   lines({"", " Error - problem 7: options for 2 solids are to be specified",
                          " (field 21). However, 3 numbers remain on the current line",
                          " after field 21 (4 integers are required: a solid number and its",
                          " option for each solid).",
                          " Give as many pairs as field 21 announces, or make field 21 the",
                          " number of pairs given. Stop in routine ReadFromLine."})},
        // One of each is counted in the singular.
        FaultyLine{"OnePairAnnouncedOneNumberGiven", zeros(20) + "1 5", 0,
                   lines({"", " Error - problem 7: options for 1 solid are to be specified",
                          " (field 21). However, 1 number remains on the current line",
                          " after field 21 (2 integers are required: a solid number and its",
                          " option for each solid).",
                          " Give as many pairs as field 21 announces, or make field 21 the",
                          " number of pairs given. Stop in routine ReadFromLine."})},
        FaultyLine{"SolidOutOfRange", zeros(20) + "1 31 4", 0,
                   lines({"", " Error - problem 7: the solid number of pair 1 (31, field 22) is",
                          " not that of a solid of the model, which are numbered 1 to 30.",
                          " Give the number of a solid from 1 to 30 (the table of solids),",
                          " or leave the pair out and lower field 21 by one. Stop in routine",
                          " ReadFromLine."})},
        FaultyLine{"RealSolidOption", zeros(20) + "1 5 3.0", 0,
                   lines({"", " Error - it was not possible to read the    23rd number for",
                          " problem     7. The string \"3.0\" was found",
                          " between character positions    45 and    47. This should",
                          " correspond to an integer value for: \"solid ref. number or option\".",
                          " The field takes a whole number (an option, 0, 3 or 4), written",
                          " without a decimal point or an exponent. Stop in routine", " ReadFromLine."})},
        FaultyLine{"NumberTooLong", zeros(20) + kFiftyOne, 0,
                   lines({"", " Error - problem 7: a value of the line is too long.",
                          " The value of field 21 (no. of solids), between character",
                          " positions 41 and 91, has 51 characters; a number may have at",
                          " most 50. Write it with fewer digits. Stop in routine",
                          " ReadFromLine.", " \"" + kFiftyOne + "\""})},
        // Told how many values the compounds take and how many are missing.
        FaultyLine{"LineEndsInsideTheDissociationOptions", zeros(21) + "1 2 3 4 5 6 7 8 9", 2,
                   lines({"", " Error - problem 7: the line ends before the values of its",
                          " organic compounds are complete. The run has 2 organic compounds,",
                          " and after field 21 and its solid pairs a line gives 7 values for",
                          " each: 14 values, fields 22 to 35, the amounts of the compounds,",
                          " then one group each of their gas, solid, mixed-solid,",
                          " dissociation, liquid/liquid and salt options. The line gives 9",
                          " of them and ends where it should give a dissociation option of",
                          " compound 2: 5 values are missing. Give the 14 values after the",
                          " solid pairs. The end of the line is printed below. Stop in",
                          " routine ReadFromLine.", " \"5 6 7 8 9\""})},
        FaultyLine{"LineWithoutTheValuesOfItsOrganicCompound", zeros(21), 1,
                   lines({"", " Error - problem 7: the line ends before the values of its",
                          " organic compounds are complete. The run has 1 organic compound,",
                          " and after field 21 and its solid pairs a line gives 7 values for",
                          " each: 7 values, fields 22 to 28, the amounts of the compounds,",
                          " then one group each of their gas, solid, mixed-solid,",
                          " dissociation, liquid/liquid and salt options. The line gives",
                          " none of them and ends where it should give an amount of compound",
                          " 1: 7 values are missing. Give the 7 values after the solid",
                          " pairs. The end of the line is printed below. Stop in routine",
                          " ReadFromLine.", " \"0 0 0 0 0\""})},
        FaultyLine{"RealGasOption", zeros(21) + "1 1 2.5 0 " + zeros(10), 2,
                   lines({"", " Error - it was not possible to read the    24th number for",
                          " problem     7. The string \"2.5\" was found",
                          " between character positions    47 and    49. This should",
                          " correspond to an integer value for a gas partitioning option",
                          " of user-added species number     1.",
                          " The field takes a whole number (an option, such as 0, 3 or 4),",
                          " written without a decimal point or an exponent. Stop in routine", " ReadFromLine."})}),
    [](const ::testing::TestParamInfo<FaultyLine>& info) { return std::string(info.param.name); });

// Twenty-one values with field 21 zero and nOrg 0 are the least a complete line holds, and they
// read without a stop or any message.
TEST_F(ProblemLine, TwentyOneValuesWithoutSolidsAreAProblem) {
  Problem p;
  const input_test::Outcome o = capture([&] { p.read("298.15 1 1 1 0 0.5 " + zeros(15), 0); });
  EXPECT_FALSE(o.stopped) << o.text;
  EXPECT_TRUE(p.T == 298.15Q);
}

// ------------------------------------------------------------ the input file
class InputFile : public ::testing::Test {
 protected:
  // The input file's unit number, which the test puts into UNITS::nUnit_Dat, where GETLINE reads
  // from.
  static constexpr int64 kUnit = 101;
  // The input file, opened as the program opens dozi.dat.
  void write_file(const std::string& body) {
    // Closes the unit first, so each call in a loop reopens it on the file just rewritten rather
    // than on the previous contents.
    fort::units::close(kUnit);
    // Binary mode writes "\r\n" and "\r" exactly as given, so each line-end style reaches the
    // reader untranslated.
    std::ofstream(file_, std::ios::binary) << body;
    fort::units::OpenOptions how;
    how.status = fort::units::Status::Old;
    how.action = fort::units::Action::Read;
    // The record length equals GETLINE's line buffer length, the same as the program opens the
    // file with.
    how.recl = GETDATA_ROUTINES::kLineLength;
    ASSERT_EQ(fort::units::open(kUnit, file_, how), 0);
    // Points the reader at this unit; TearDown sets it back to 0.
    UNITS::nUnit_Dat = kUnit;
  }
  void TearDown() override {
    fort::units::close(kUnit);
    UNITS::nUnit_Dat = 0;
    // Deletes the scratch file after the unit is closed.
    std::remove(file_.c_str());
  }
  const std::string file_ = input_test::own_file("input_test_dozi");
  // The lines GETLINE hands over until the end of the input.
  std::vector<std::string> problems() {
    std::vector<std::string> got;
    fort::FChar<GETDATA_ROUTINES::kLineLength> line;
    int64 end = 0;
    // The guard caps the calls at 10, so a reader that never reports the end cannot hang the test.
    // An end of -1 means no further line.
    for (int guard = 0; guard < 10; ++guard) {
      GETDATA_ROUTINES::GETLINE(line, end);
      if (end == -1) break;
      // Trailing blanks of the fixed-length buffer are trimmed, while leading blanks stay (" end"
      // keeps its blank).
      got.emplace_back(fort::trim(line));
    }
    return got;
  }
};

TEST_F(InputFile, BlankLinesAreSkippedAndEndStopsTheInput) {
  // The same file with the line ends of each system.
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(eol));
    std::string body;
    // The empty line and the line of three blanks are skipped. The lines handed over end with
    // "end": "ENDING whatever" and "299 1" never arrive, while " end", with its leading blank, is
    // handed over like any problem line.
    for (const char* l : {"", "   ", "298 1", "", " end", "end", "ENDING whatever", "299 1"}) body += l + eol;
    write_file(body);
    const std::vector<std::string> want = {"298 1", " end", "end"};
    EXPECT_EQ(problems(), want);
  }
}

TEST_F(InputFile, EndOfFileWithoutEndLineEndsTheInput) {
  // The trailing empty line is skipped, then the end of the file reports -1 without any end line.
  write_file("298 1\n\n");
  const std::vector<std::string> want = {"298 1"};
  EXPECT_EQ(problems(), want);
}

TEST_F(InputFile, LineLongerThanTheBufferIsRefused) {
  write_file(std::string(1300, '1') + std::string(3000, ' ') + "\n" + std::string(1301, '2') + "\n");
  // GETLINE's message prints this number, and this fixture does not set it.
  CONTROLANDDIAGNOSTICS::iProblem = 4;
  fort::FChar<GETDATA_ROUTINES::kLineLength> line;
  int64 end = 0;
  GETDATA_ROUTINES::GETLINE(line, end);  // trailing blanks beyond the buffer lose nothing
  EXPECT_EQ(end, 0);
  // All 1300 digits are kept; only the blanks beyond the buffer are lost.
  EXPECT_EQ(line.view(), std::string(1300, '1'));
  const input_test::Outcome o = capture([&] { GETDATA_ROUTINES::GETLINE(line, end); });
  // Resets the counter before the checks run, so a failing expectation does not leave it set for
  // later tests.
  CONTROLANDDIAGNOSTICS::iProblem = 0;
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - the line for problem     4 in the input file is",
                           " longer than 1300 characters. Stop in routine GetLine."}));
}

// ------------------------------------------------------------ the record of the "dll" setting
TEST_F(ProblemLine, RecordFillsTheSameFieldsAsTheLine) {
  GETDATA_RELATED::InputVarRecord rec;
  rec.TemperatureIn = 250;
  rec.PressureIn = 0.9Q;
  rec.VolumeIn = 2.5Q;
  rec.WaterOptionIn = 2;
  rec.WaterDissocIn = -1;
  rec.WaterValueIn = 3.5Q;
  const real amounts[9] = {0.1Q, 0.2Q, 0.3Q, 0.4Q, 0.5Q, 0.6Q, 0.7Q, 0.8Q, 0.9Q};
  // INORGMOLES(1) to (9) take the nine amounts in the same order as fields 7 to 15 of a line.
  for (int k = 1; k <= 9; ++k) rec.INORGMOLES(k) = amounts[k - 1];
  const int64 gases[5] = {3, 4, 0, 3, 4};
  // The five gas options, matching fields 16 to 20 (3 4 0 3 4).
  for (int k = 1; k <= 5; ++k) rec.IGASOPTIONS(k) = gases[k - 1];
  rec.NSOLIDOPTIONS = 2;
  // ISOLIDOPTIONS(1,k) is the solid and ISOLIDOPTIONS(2,k) its option for pair k. These are the
  // line's pairs (5,3) and (5,4).
  rec.ISOLIDOPTIONS(1, 1) = 5;
  rec.ISOLIDOPTIONS(2, 1) = 3;
  rec.ISOLIDOPTIONS(1, 2) = 5;
  rec.ISOLIDOPTIONS(2, 2) = 4;
  // Must equal the nOrg passed to the read; the fault case OrganicCompoundsWithoutTheFile shows
  // the stop when it differs.
  rec.nOrgInCall = 1;
  // The aggregate lists the six options first (gas, solid, mixed, dissociation, liquid/liquid,
  // salt) and Amount last. The line gives the amount first: "1e-3 3 4 1 3 2 5".
  rec.ORGANIC(1) = {3, 4, 1, 3, 2, 5, 1e-3Q};
  rec.ORGANIC(2).Amount = 7;  // beyond the compounds of the run: not read

  Problem from_record, from_line;
  from_record.read(rec, 1);
  // The same problem as the record, with nOrg 1: one pair count of 2, two pairs, then compound 1's
  // amount and six options.
  from_line.read("250 0.9 2.5 2 -1 3.5 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 3 4 0 3 4 2 5 3 5 4 1e-3 3 4 1 3 2 5", 1);
  EXPECT_TRUE(from_record.T == from_line.T && from_record.P == from_line.P && from_record.V == from_line.V);
  EXPECT_TRUE(from_record.WATER_VAR == from_line.WATER_VAR);
  for (int t = 1; t <= 9; ++t)
    for (int s = 1; s <= 60; ++s) {
      EXPECT_TRUE(from_record.MOLES(t, s) == from_line.MOLES(t, s)) << t << "," << s;
      EXPECT_EQ(from_record.OPT(t, s), from_line.OPT(t, s)) << t << "," << s;
    }
  // k = 2 checks that the record's second compound, beyond nOrgInCall, leaves both reads alike, so
  // its Amount of 7 appears nowhere.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(from_record.ORGAMOUNTS(k) == from_line.ORGAMOUNTS(k));
    EXPECT_EQ(from_record.GAS(k), from_line.GAS(k));
    EXPECT_EQ(from_record.SOLID(k), from_line.SOLID(k));
    EXPECT_EQ(from_record.MIXED(k), from_line.MIXED(k));
    EXPECT_EQ(from_record.DISSOC(k), from_line.DISSOC(k));
    EXPECT_EQ(from_record.LIQLIQ(k), from_line.LIQLIQ(k));
    EXPECT_EQ(from_record.SALT(k), from_line.SALT(k));
  }
}

TEST_F(ProblemLine, RecordFaults) {
  struct Case {
    const char* name;
    int64 nSolidOptions, solid, nOrgInCall;
    std::string message;
  };
  // Thirty pairs are the most the model takes and are read without a stop. Thirty-one exceed the
  // 30 solids, solid 0 lies outside 1 to 30, and 2 compounds in the call disagree with the run's
  // 0.
  const Case cases[] = {
      {"ThirtyPairsFit", 30, 1, 0, ""},
      {"ThirtyOnePairs", 31, 1, 0,
       lines({"", " Error - the number of inorganic solids options that has",
              " been specified (  31) is greater than the number of",
              " inorganic solids in the model ( 30). Stop in routine", " ReadFromVar."})},
      {"SolidZero", 1, 0, 0,
       lines({"", " Error - problem 7: the solid number of pair 1 (0, ISOLIDOPTIONS(1, 1)) is",
              " not that of a solid of the model, which are numbered 1 to 30.",
              " Give the number of a solid from 1 to 30 (the table of solids),",
              " or leave the pair out and lower NSOLIDOPTIONS by one. Stop in",
              " routine ReadFromVar."})},
      {"OrganicCompoundsWithoutTheFile", 0, 1, 2,
       lines({"", " Error - the number of organic compounds for this problem",
              " specified in the call of the DOZI subroutine (   2) must",
              " be the same as that entered in the \".org\" file in which the",
              " organic compounds are defined (   0). (Note: if the file",
              " is not present then the number of organic compounds is",
              " assumed to be zero. Stop in routine ReadFromVar."})},
  };
  for (const Case& c : cases) {
    GETDATA_RELATED::InputVarRecord rec;
    rec.NSOLIDOPTIONS = c.nSolidOptions;
    // All 30 slots get the same solid and option 3, so however many pairs NSOLIDOPTIONS counts,
    // each holds an entry; only the case's own fault can stop the read.
    for (int i = 1; i <= 30; ++i) {
      rec.ISOLIDOPTIONS(1, i) = c.solid;
      rec.ISOLIDOPTIONS(2, i) = 3;
    }
    rec.nOrgInCall = c.nOrgInCall;
    Problem p;
    // Every case reads with nOrg 0, the run's compound count that nOrgInCall is checked against.
    const input_test::Outcome o = capture([&] { p.read(rec, 0); });
    // An empty expected message means the record must be read without a stop and without any text
    // on the error unit.
    EXPECT_EQ(o.stopped, !c.message.empty()) << c.name;
    EXPECT_EQ(o.text, c.message) << c.name;
  }
}

}  // namespace
