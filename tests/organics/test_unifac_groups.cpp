// UNIFAC group compositions: the grammar of the composition strings, the
// group slots and components they fill, and the messages of bad strings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "organic_test_support.h"
#include "organics/organic_routines.h"
#include "solutes/unifac_related.h"

namespace {

using namespace organic_test;
using UNIFAC_RELATED::IDGROUP;
using UNIFAC_RELATED::nUnifacSolutes;
using UNIFAC_RELATED::STGROUP;

using Groups = std::vector<std::pair<int64, int64>>;  // (count, subgroup id) per slot

// The slots of component j up to the first unwritten one (id 0).
Groups groups_of(int64 j) {
  Groups g;
  // Slots are read from 1 upward and the scan stops at the first id of 0 or at nGroupmax, so
  // counts in later slots are not seen; after "2*CH3 1*OH" component 2 gives {(2, 11), (1, 50)}
  // and stops at slot 3.
  for (int64 i = 1; i <= UNIFAC_RELATED::nGroupmax && IDGROUP(i, j) != 0; ++i) g.emplace_back(STGROUP(i, j), IDGROUP(i, j));
  return g;
}

// The routine works on the ValueText in place, so copying it into *back after the run shows the
// string as the routine left it; the copy is made whether or not the run stopped.
Outcome set_groups(const std::string& text, ORGANIC_ROUTINES::ValueText* back = nullptr) {
  ORGANIC_ROUTINES::ValueText s(text);
  Outcome o = run([&] { ORGANIC_ROUTINES::SETUNIFACGROUPS(s); });
  if (back) *back = s;
  return o;
}

class UnifacGroupStrings : public OrganicTest {};

// After reset the first call makes component 2, with component 1 holding water as one group 70;
// the string comes back without its leading blanks.
TEST_F(UnifacGroupStrings, FirstCompositionFollowsWaterAndReturnsTheStringShiftedLeft) {
  ORGANIC_ROUTINES::ValueText back;
  const Outcome o = set_groups("   2*CH3 1*OH", &back);
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_EQ(nUnifacSolutes, 2);
  EXPECT_EQ(groups_of(1), (Groups{{1, 70}}));
  EXPECT_EQ(groups_of(2), (Groups{{2, 11}, {1, 50}}));
  EXPECT_EQ(back.view(), ORGANIC_ROUTINES::ValueText("2*CH3 1*OH").view());
  // The slots after the last entry stay unwritten, counts included.
  EXPECT_EQ(STGROUP(3, 2), 0);
}

struct GrammarCase {
  std::string text;
  Groups groups;
};

TEST_F(UnifacGroupStrings, EntriesAreReadWhateverTheirSpacingCommasAndLetterCase) {
  // Blanks around '*', commas, empty entries, letter case, repeated groups, zero or negative
  // counts and names holding punctuation are all read; each entry takes the next slot in order.
  const std::vector<GrammarCase> cases = {
      {"2 * CH3, 1*oh", {{2, 11}, {1, 50}}},
      {"2*ch3,1*OH", {{2, 11}, {1, 50}}},
      {"2*CH3   ,  ,  1   *   OH  ", {{2, 11}, {1, 50}}},
      {"2*CH3 2*CH3", {{2, 11}, {2, 11}}},  // one slot per entry, never merged
      {"0*CH2 -3*ACH", {{0, 12}, {-3, 31}}},
      {"1*Furfural 1*CH{TRIPLE}C 1*con(ch3)2 1*AC-Br 1*O=COC=O 1*cl-c=c",
       {{1, 300}, {1, 341}, {1, 464}, {1, 560}, {1, 540}, {1, 370}}},
      {"1*C 1*CH 1*CH2 1*H2O 1*Si 1*SiO 1*I 1*Br", {{1, 14}, {1, 13}, {1, 12}, {1, 70}, {1, 424}, {1, 433}, {1, 320}, {1, 330}}},
      {"2*CH3$ 1*O$H", {{2, 11}, {1, 50}}},  // '$' is deleted wherever it stands
  };
  for (const GrammarCase& c : cases) {
    // Each case starts from a fresh state so its string always lands in component 2.
    reset();
    const Outcome o = set_groups(c.text);
    ASSERT_FALSE(o.stopped) << c.text << "\n" << o.text;
    EXPECT_EQ(groups_of(2), c.groups) << c.text;
  }
}

TEST_F(UnifacGroupStrings, EachCallAddsAComponentUpToTwentyCompounds) {
  // Twenty calls bring nUnifacSolutes from 1 to 21, water plus one compound each; call k writes
  // component k + 1 with k groups of id 12.
  for (int64 k = 1; k <= 20; ++k) {
    const Outcome o = set_groups(std::to_string(k) + "*CH2");
    ASSERT_FALSE(o.stopped) << o.text;
    EXPECT_EQ(nUnifacSolutes, k + 1);
    EXPECT_EQ(groups_of(k + 1), (Groups{{k, 12}}));
  }
  EXPECT_EQ(groups_of(1), (Groups{{1, 70}}));
  // One more compound would make 22 solutes, past the limit of 21 that the message names.
  const Outcome o = set_groups("1*CH3");
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text,
            "\n Error - the maximum number of UNIFAC solutes ( 21)\n has been exceeded in this problem. Stop in "
            "routine\n SetUNIFACGroups.\n");
}

TEST_F(UnifacGroupStrings, FiftyEntriesFillFiftySlots) {
  // The shortest entries, single blanks between: fifty fill 199 of the 200
  // characters of a value, so no value holds a fifty-first.
  std::string fifty = "1*C";
  for (int i = 1; i < 50; ++i) fifty += " 1*C";
  const Outcome ok = set_groups(fifty);
  ASSERT_FALSE(ok.stopped) << ok.text;
  // Fifty entries give fifty separate slots, so groups_of, which stops at nGroupmax, sees them all
  // only if nGroupmax is at least 50.
  EXPECT_EQ(groups_of(2), Groups(50, {1, 14}));
}

struct MessageCase {
  std::string text;
  std::string message;
};

TEST_F(UnifacGroupStrings, BadStringsStopWithTheirMessage) {
  const std::string endOfString =
      "\n Error - end of string reached when trying to read a\n UNIFAC group name or number from the input list "
      "in\n localString, is printed below. Stop in routine\n SetUNIFACGroups.\n";
  const std::string notFound = "\n have not been found in the master list of UNIFAC groups.\n The list of names "
                               "we are searching for is given below. Stop\n in routine SetUNIFACGroups.\n";
  // The string printed after a message is the routine's working copy rather than the input, with
  // '$' where blanks and commas were; "2*" prints with 198 '$' after it, filling the 200-character
  // value.
  const std::vector<MessageCase> cases = {
      {"   ",
       "\n Error - the input string for UNIFAC solute number  2\n does not contain its composition in terms of "
       "structural\n groups (it is blank). Stop in routine SetUNIFACGroups.\n"},
      {"*CH3",
       "\n Error - attempted to read before the start of the local\n string containing group definitions while "
       "counting blanks\n (right to left). The string is printed below. Stop in\n routine SetUNIFACGroups.\n "
       "\"*CH3\"\n"},
      {"  ,  * CH3",
       "\n Error - attempted to read before the start of the local\n string containing group definitions while "
       "counting blanks\n (right to left). The string is printed below. Stop in\n routine SetUNIFACGroups.\n "
       "\"$$$*$CH3\"\n"},
      {"2*",
       "\n Error - attempted to read beyond the end of the local string\n containing group definitions while "
       "counting blanks (left to\n right). The string is printed below. Stop in routine\n SetUNIFACGroups.\n \"2*" +
           std::string(198, '$') + "\"\n"},
      {"2*CH3 OH", endOfString + " \"OH\"\n"},
      {"CH3", endOfString + " \"CH3\"\n"},
      {"3 2*CH3", endOfString + " \"3 2*CH3\"\n"},
      {"CH3*2",
       "\n Error - unable to read the number associated with the\n UNIFAC group at the start of the input list in "
       "localString,\n which is printed below. Stop in routine SetUNIFACGroups.\n \"CH3*2\"\n"},
      {"1.5*CH3",
       "\n Error - unable to read the number associated with the\n UNIFAC group at the start of the input list in "
       "localString,\n which is printed below. Stop in routine SetUNIFACGroups.\n \"1.5*CH3\"\n"},
      {"2*11", "\n Error - the current group name (11) and number (  2)" + notFound + " \"2*11\"\n"},
      {"1*CH3 2*xyz", "\n Error - the current group name (xyz) and number (  2)" + notFound + " \"2*xyz\"\n"},
      {"2*CH3 *OH", "\n Error - the current group name (CH3*OH) and number (  2)" + notFound + " \"2*CH3*OH\"\n"},
      {"2*ABCDEFGHIJKLMNOPQ",
       "\n Error - the current group name (ABCDEFGHIJKLMNO) and number (  2)" + notFound + " \"2*ABCDEFGHIJKLMNOPQ\"\n"},
  };
  // Entries without a count ("OH", "CH3", "3 2*CH3") reach the end of the string while a name is
  // sought; a blank before '*' joins two words into one name (CH3*OH); the message cuts a name to
  // 15 characters but prints the entry whole.
  for (const MessageCase& c : cases) {
    reset();
    const Outcome o = set_groups(c.text);
    EXPECT_TRUE(o.stopped) << c.text;
    EXPECT_EQ(o.text, c.message) << c.text;
  }
}

TEST_F(UnifacGroupStrings, AStringThatFillsTheWholeValueEndsAtItsLastCharacter) {
  // No blank after the last entry: its name runs to the end of the value.
  std::string text;
  for (int i = 0; i < 48; ++i) text += "1*C ";
  // 48 entries of "1*C " take 192 characters and "10*CH3OH" the last 8, so the value is full and
  // the name CH3OH, id 60 with count 10, ends at character 200.
  const Outcome ok = set_groups(text + "10*CH3OH");
  ASSERT_FALSE(ok.stopped) << ok.text;
  Groups expected(48, {1, 14});
  expected.emplace_back(10, 60);
  EXPECT_EQ(groups_of(2), expected);

  reset();
  // The same full length with an unknown name: the name read up to the end of the value is
  // reported whole.
  const Outcome o = set_groups(text + "1*CH2OOO");
  EXPECT_TRUE(o.stopped);
  EXPECT_NE(o.text.find("name (CH2OOO) and number (  1)"), std::string::npos) << o.text;
}

}  // namespace
