/*
 * Tests the text routines of STRING_ROUTINES, together with NUMSUBSTRINGS from GENERAL_ROUTINES,
 * on blank-padded text where trailing blanks are part of the value. GETPOSITION is driven through
 * a table of optional start and direction arguments. It must write only the outputs whose pointers
 * are given. CONDENSE and NUMSUBSTRINGS change their argument in place, so each case works on its
 * own copy.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/general_routines.h"
#include "common/string_routines.h"

namespace {

using STRING_ROUTINES::CONDENSE;
using STRING_ROUTINES::GETPOSITION;
using STRING_ROUTINES::UPPERCASE;

// An empty start or direction is passed on as an absent argument, so what is tested is the
// routine's own default.
struct PositionCase {
  const char* line;
  const char* sub;
  std::optional<int64> start;
  std::optional<bool> back;
  int64 first, last;
};

TEST(StringRoutines, GetPositionSearchesFromTheStartInEitherDirection) {
  const PositionCase cases[] = {
      {"a,b,c", ",", 1, std::nullopt, 2, 2},
      {"a,b,c", ",", std::nullopt, false, 2, 2},
      {"a,b,c", ",", 5, true, 4, 4},
      {"a,b,c", ",", 3, true, 2, 2},
      {"a,b,c", ",", std::nullopt, true, 4, 4},  // backwards from the end by default
      {"a,b,c", ",", 5, false, 0, 0},
      {"a,b,c", ",", 3, false, 4, 4},
      {"a,b,c", "b,c", 4, false, 0, 0},  // longer than the part searched
      {"a,b,c", "a,b", 2, true, 0, 0},
      {"ab ab", "ab ", 1, false, 1, 3},  // the substring's trailing blank counts
      {"ab ab", "ab ", 2, false, 0, 0},
      {" ab  ab", "ab", std::nullopt, true, 6, 7},
      {"xyz", "q", std::nullopt, std::nullopt, 0, 0},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.sub);
    int64 first = -1, last = -1;
    // A miss gives 0 for both positions. A hit gives the first and last characters of the match,
    // counted from 1. For example, ',' searched backwards from 5 in "a,b,c" is found at 4.
    GETPOSITION(c.line, c.sub, c.start, &first, &last, c.back);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(StringRoutines, GetPositionSetsOnlyTheOutputsPassed) {
  int64 last = -5;
  // Only last is passed; first is given as a null pointer. From position 3 the next comma is at 4.
  GETPOSITION("a,b,c", ",", 3, nullptr, &last);
  EXPECT_EQ(last, 4);
  int64 first = -5;
  GETPOSITION("a,b,c", ",", 3, &first);
  EXPECT_EQ(first, 4);
}

TEST(StringRoutines, CondenseClosesTheGapsInOrder) {
  struct Case {
    std::string in;
    char ch;
    std::string out;
  };
  const Case cases[] = {
      {"a$b$$c  ", '$', "abc     "},
      {"abc ", '$', "abc "},
      {"    ", '$', "    "},
      {" a b c ", ' ', "abc    "},
      {"$$", '$', "  "},
  };
  // Each case is copied by value because CONDENSE rewrites its argument. The removed characters
  // close up and the same number of blanks fill the end, so the length stays the same.
  for (Case c : cases) {
    SCOPED_TRACE(c.in);
    CONDENSE(c.in, c.ch);
    EXPECT_EQ(c.in, c.out);
  }
  // The fixed-length field of 12 keeps its length, with blanks after the condensed text.
  fort::FChar<12> groups = "1$2$$3";
  CONDENSE(groups, '$');
  EXPECT_EQ(groups.view(), "123         ");
}

TEST(StringRoutines, UppercaseRaisesOnlyTheLettersAToZ) {
  EXPECT_EQ(UPPERCASE("model iv"), "MODEL IV");
  EXPECT_EQ(UPPERCASE("MoDeL iI  "), "MODEL II  ");
  // Characters that sit next to the letters in the character code, such as the backquote, the
  // brace and the at sign, stay as they are.
  EXPECT_EQ(UPPERCASE("a1_ z{`@"), "A1_ Z{`@");
  EXPECT_EQ(UPPERCASE(""), "");
}

TEST(StringRoutines, NumSubstringsCountsItemsAndLeftAdjustsTheLine) {
  struct Case {
    std::string line;
    int64 count;
    std::string adjusted;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"     ", 0, "     "},
      {"  a,b c", 3, "a,b c  "},
      {",,,x,,,", 1, ",,,x,,,"},
      {"1 2 3", 3, "1 2 3"},
      {"  1.5e3 , 2", 2, "1.5e3 , 2  "},
      {"a\tb", 1, "a\tb"},  // a tab is part of an item
  };
  // NUMSUBSTRINGS counts the items separated by blanks and commas, and a run of separators gives
  // no empty item. It also moves the text left, so the leading blanks end up at the end.
  for (Case c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(GENERAL_ROUTINES::NUMSUBSTRINGS(c.line), c.count);
    EXPECT_EQ(c.line, c.adjusted);
  }
}

TEST(StringRoutines, NumSubstringsHasNoItemLimit) {
  std::string line;
  for (int k = 0; k < 600; ++k) line += " 7,";
  // The line holds 600 items, each made of a blank, a 7 and a comma.
  EXPECT_EQ(GENERAL_ROUTINES::NUMSUBSTRINGS(line), 600);
  fort::FChar<10> field = "  x y";
  EXPECT_EQ(GENERAL_ROUTINES::NUMSUBSTRINGS(field), 2);
  // The field of 10 is left-adjusted within its own fixed length.
  EXPECT_EQ(field.view(), "x y       ");
}

}  // namespace

TEST(StringRoutines, HtmlEscapeReplacesTheFiveMarkupCharactersOnly) {
  // Text that is already escaped is escaped again, so the ampersand of an entity also becomes
  // &amp;. Plus and minus signs are left unchanged.
  EXPECT_EQ(STRING_ROUTINES::HTMLESCAPE("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&#39;d");
  EXPECT_EQ(STRING_ROUTINES::HTMLESCAPE("&amp; NH4+ SO4-- 1.5E+00"), "&amp;amp; NH4+ SO4-- 1.5E+00");
  EXPECT_EQ(STRING_ROUTINES::HTMLESCAPE(""), "");
}
