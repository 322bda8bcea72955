/*
 * Tests the fixed-length text FChar and the free text functions. Assignment pads with blanks or
 * cuts to the declared length, and comparison treats the shorter text as if blank-padded.
 * Positions are one-based with inclusive ends. sub, put and fput behave as if an overlapping
 * source were copied first, and a substring outside the text ends the process with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ftext.h"

namespace {

using fort::FChar;

TEST(FChar, AssignmentPadsWithBlanksOrCuts) {
  FChar<5> a = "abc";
  EXPECT_EQ(a.view(), "abc  ");
  a = "abcdefg";
  EXPECT_EQ(a.view(), "abcde");
  a = "";
  EXPECT_EQ(a.view(), "     ");
  FChar<22> name = FChar<5>("H(aq)");
  EXPECT_EQ(name.view(), "H(aq)                 ");
  FChar<3> shorter = name;
  EXPECT_EQ(shorter.view(), "H(a");

  // A = A(3:): the source overlaps the target.
  FChar<6> s = "abcdef";
  // sub(3, 6) takes positions 3 to 6, "cdef"; assigning it to six characters pads two blanks.
  s = s.sub(3, 6);
  EXPECT_EQ(s.view(), "cdef  ");
  // The range 2 to 3 holds two characters, so "XYZ" is cut to "XY".
  s.put(2, 3, "XYZ");
  EXPECT_EQ(s.view(), "cXYf  ");
  // A source shorter than its range is blank-padded: "q" fills positions 5 and 6 as "q ".
  s.put(5, 6, "q");
  EXPECT_EQ(s.view(), "cXYfq ");
}

// An empty view may carry no storage; copying from it must touch none.
TEST(FChar, AssignmentFromAnEmptyViewGivesBlanks) {
  char field[4] = {'a', 'b', 'c', 'd'};
  fort::fassign(field, 4, std::string_view());
  EXPECT_EQ(std::string_view(field, 4), "    ");
  fort::fassign(field, 0, std::string_view());  // nothing to do, nothing touched
  FChar<3> f = std::string_view();
  EXPECT_EQ(f.view(), "   ");
  EXPECT_EQ(fort::fpad(std::string_view(), 2), "  ");
}

TEST(FChar, ComparisonIgnoresTrailingBlanksOnly) {
  struct Case {
    const char* a;
    const char* b;
    int cmp;
  };
  // " H(aq)" sorts before "H(aq)" because a blank precedes 'H'; only trailing blanks are ignored.
  const Case cases[] = {
      {"H(aq)", "H(aq)   ", 0},  {"", "   ", 0},        {" H(aq)", "H(aq)", -1},
      {"ab", "ab\x01", 1},        // the shorter is padded with blanks, not cut
      {"abc", "abd", -1},         {"Model I", "Model II", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(fort::fcompare(c.a, c.b), c.cmp);
    EXPECT_EQ(fort::fcompare(c.b, c.a), -c.cmp);
    EXPECT_EQ(fort::feq(c.a, c.b), c.cmp == 0);
  }
  FChar<10> model = "trop";
  EXPECT_TRUE(model == "trop");
  EXPECT_TRUE("trop" == model);
  EXPECT_TRUE(model != "Trop");
  EXPECT_TRUE(model == FChar<4>("trop"));
}

TEST(FText, TrimAdjustAndLengths) {
  EXPECT_EQ(fort::trim("  ab c  "), "  ab c");
  EXPECT_EQ(fort::len_trim("  ab c  "), 6);
  EXPECT_EQ(fort::len_trim("    "), 0);
  EXPECT_EQ(fort::adjustl("  ab "), "ab   ");
  EXPECT_EQ(fort::adjustr("ab   "), "   ab");
  EXPECT_EQ(fort::strip("  ab  "), "ab");
  FChar<8> m = "  friese";
  EXPECT_EQ(fort::trim(FChar<8>(fort::adjustl(m))), "friese");
  EXPECT_EQ(fort::upper("Model iv-2"), "MODEL IV-2");
  EXPECT_EQ(fort::lower("Model IV"), "model iv");
}

TEST(FText, IndexAndSubstringsAreOneBased) {
  struct Case {
    const char* s;
    const char* sub;
    bool back;
    fort::int64 pos;
  };
  // A backward search returns the start of the last match, 10 here. An empty substring is found at
  // 1 forward and at length plus one backward, 4 for "abc".
  const Case cases[] = {
      {"+ 1a : x + 1a", "+ 1a", false, 1}, {"+ 1a : x + 1a", "+ 1a", true, 10},
      {"abc", "d", false, 0},              {"abc", "", false, 1},
      {"abc", "", true, 4},                {"ab", "abc", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fort::index(c.s, c.sub, c.back), c.pos) << c.s << " / " << c.sub;

  const std::string line = "Enter model name: Model II";
  EXPECT_EQ(fort::substr(line, 19, 26), "Model II");
  EXPECT_EQ(fort::substr(line, 19), "Model II");
  EXPECT_EQ(fort::substr(line, 1, 1), "E");
  EXPECT_EQ(fort::substr(line, 30, 29), "");  // an empty range needs no valid position
  // scan returns the first position holding a set character, the 'e' at 4; verify returns the
  // first not in the set, '1' at 3.
  EXPECT_EQ(fort::scan("1.5e3", "eEdD"), 4);
  EXPECT_EQ(fort::verify("  12", " "), 3);

  std::string t = "abcdef";
  // Positions 2 to 4 take "abc", the first three characters of the old text, as if it were copied
  // before the write.
  fort::fput(t, 2, 4, t);  // source and target overlap
  EXPECT_EQ(t, "aabcef");
}

TEST(FTextDeathTest, SubstringOutsideTheTextIsAFault) {
  // Position 0 lies before the text and 4 past its end; the message gives the range and the text
  // length.
  EXPECT_DEATH(fort::substr("abc", 0, 2), "Substring fault: \\(0:2\\) of a text of length 3");
  EXPECT_DEATH(fort::substr("abc", 2, 4), "Substring fault");
}

}  // namespace
