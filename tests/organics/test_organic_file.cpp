// The organic compound file: item lookup, header items, the item counter and
// the range and model tests of the values.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "organic_test_support.h"
#include "organics/organic_related.h"
#include "organics/organic_routines.h"
#include "solutes/unifac_related.h"
#include "thermo/reference3.h"

namespace {

using namespace organic_test;
using ORGANIC_ROUTINES::ValueText;

// Lines that hold neither a marker nor a colon, used to push an item further down the file.
std::string filler(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "an explanation line\n";
  return s;
}

class CompoundFile : public OrganicTest {};

TEST_F(CompoundFile, ValueIsTheTextAfterTheFirstColonAndTheSearchGoesOnFromThere) {
  attach_org_file("title: none\n+ 1a what case (1, 2 or 3) : 2\nskip\n+ 1b: x:y\n");
  ValueText s;
  const Outcome o = run([&] {
    // The value is everything after the first colon, leading blank included, so trimming leaves "
    // 2". The colon in the title line does not count because that line lacks the marker.
    ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", "+ 1a ", ":", s, -1);
    EXPECT_EQ(std::string(fort::trim(s.view())), " 2");
    // The search resumes after the "+ 1a" line and passes over "skip"; any later colons stay in
    // the value.
    ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", "+ 1b ", ":", s, -1);
    EXPECT_EQ(std::string(fort::trim(s.view())), " x:y");
  });
  EXPECT_FALSE(o.stopped) << o.text;
}

TEST_F(CompoundFile, SearchFailuresStopWithTheirMessages) {
  const std::string longLine = std::string(197, 'x') + "+ 1a : 1\n";
  // Each case gives a file, the marker sought, and a text that the stop message must contain. The
  // -1 argument makes the messages name the header.
  struct Case {
    std::string file, marker, message;
  } cases[] = {
      // Each names the item, the compound (or the header) and the file.
      {"no marker here\n+ 1b : 1\n", "+ 1a ",
       "\n Error - a read failure or end-of-file has been encountered.\n The program was looking for the item "
       "\"+ 1a\" of the header in the\n file dozi_org_test.txt. The value of IOSTAT is -1. Give the\n item, a line "
       "that holds its marker and, after a colon, its\n value. Stop in routine ReadStringFromFile.\n"},
      {filler(500) + "+ 1a : 1\n", "+ 1a ",
       "\n Error - 500 lines have been read without finding an item.\n The program was looking for the item \"+ 1a\" "
       "of the header in the\n file dozi_org_test.txt. Give the item within 500 lines of the\n one before it. Stop "
       "in ReadStringFromFile.\n"},
      {"+ 1a   1\n", "+ 1a ",
       "\n Error - the marker (\":\") for the start of the data has\n not been found in the input line, which is "
       "given below.\n The line is that of the item \"+ 1a\" of the header in the file\n dozi_org_test.txt. Put "
       "\":\" before its value. Stop in routine\n getPropertyValueString.\n \"+ 1a   1\"\n"},
      {"+ 1a   1\t\n", "+ 1a ", "getPropertyValueString.\n \"+ 1a   1<09>\"\n"},
      {"+ 1a : 1\n", "   ",
       "\n Error - the substring that is being searched is either blank\n or has zero length. Stop in routine "
       "ReadStringFromFile.\n"},
      // A marker beyond column 200 is not seen.
      {longLine, "+ 1a ", "The value of IOSTAT is -1."},
      // An item missing from its compound is not taken from the next one.
      {"+ 4 : 1\n+ 3a : next\n+ 5 : 1\n", "+ 5 ",
       "\n Error - the item with the marker \"+ 5\" has not been found\n in the header of the file before the next "
       "line that contains\n \"+ 3a\", which begins a compound. Stop in routine\n ReadStringFromFile.\n"},
  };
  // The cases cover end of file with IOSTAT -1, 500 lines read without the item, and a marker line
  // without a colon (quoted, with a tab shown as <09>). They also cover a blank marker, and a
  // marker starting at column 198 whose five characters run past column 200 and so is not seen.
  // Last, "+ 5" is sought but the search stops at "+ 3a", which begins a compound.
  for (const Case& c : cases) {
    attach_org_file(c.file);
    ValueText s;
    const Outcome o = run([&] { ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", c.marker, ":", s, -1); });
    EXPECT_TRUE(o.stopped) << c.marker;
    EXPECT_NE(o.text.find(c.message), std::string::npos) << o.text;
  }
}

// An item of a compound without its colon, or missing at the end of the
// file, is named with its compound.
TEST_F(CompoundFile, SearchFailuresOfACompoundNameIt) {
  // Two failures: the "+ 4" line has no colon, or the file ends after "+ 3a". The last argument,
  // 2, makes the messages name added compound 2.
  for (const std::string& file : {std::string("+ 3a : 1\n+ 4   298.15\n"), std::string("+ 3a : 1\n")}) {
    attach_org_file(file);
    ValueText s;
    const Outcome o = run([&] {
      ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", "+ 3a ", ":", s, -1, 2);
      ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", "+ 4 ", ":", s, -1, 2);
    });
    EXPECT_TRUE(o.stopped);
    std::string joined = o.text;
    // Joins the message's records so that the expected phrase can cross a line end.
    for (std::size_t at; (at = joined.find("\n ")) != std::string::npos;) joined.replace(at, 2, " ");
    EXPECT_NE(joined.find("the item \"+ 4\" of added organic compound number 2 in the file dozi_org_test.txt."),
              std::string::npos)
        << o.text;
  }
}

// The limit counts lines read after the previous item. With 499 filler lines "+ 1b" is the 500th
// line and is found; with 500 it is the 501st and the run stops.
TEST_F(CompoundFile, AnItemOnTheFiveHundredthLineIsFoundAndOnTheNextItIsNot) {
  for (int before : {499, 500}) {
    attach_org_file("+ 1a : 1\n" + filler(before) + "+ 1b : 7\n");
    ValueText s;
    const Outcome o = run([&] {
      ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", "+ 1a ", ":", s, -1);
      ORGANIC_ROUTINES::GETPROPERTYVALUESTRING(" ", "", "+ 1b ", ":", s, -1);
    });
    EXPECT_EQ(o.stopped, before == 500) << before;
  }
}

// exclude is the expected ExcludeWater, 1 for yes. master holds the expected master file name, or
// a text of the message when the case stops.
struct HeaderCase {
  std::string file;
  int64 iCaseInorg, nOrg, exclude;
  std::string master;  // or a text of the message, when stopped
  bool stops;
};

// The header's numbers are read as a problem line reads them: a value that
// is no whole number, or one outside its range, is refused with the item and
// the value as typed (never read as another number, never as asterisks).
TEST_F(CompoundFile, HeaderItemsAreReadAndChecked) {
  // Among the accepted cases, with zero compounds "maybe" in "+ 2a" passes and ExcludeWater stays
  // 0. "Y" and "n" count as yes and no, and only the first word of "mine.mst other.mst" is kept. A
  // blank "+ 2b" gives "unifac.mst", quotes keep "a b.mst" whole, and 21 characters of leading
  // zeros still read as 1. The compound count may run from 0 to 20.
  const HeaderCase cases[] = {
      {"+ 1a : 1\n+ 1b : 0\n+ 2a : maybe\n", 1, 0, 0, "unifac.mst", false},
      {"+ 1a : 3\n+ 1b : 2\n+ 2a:   yes\n+ 2b : mine.mst other.mst\n", 3, 2, 1, "mine.mst", false},
      {"+ 1a : 2\n+ 1b : 20\n+ 2a : Y\n+ 2b :\n", 2, 20, 1, "unifac.mst", false},
      {"+ 1a : 2\n+ 1b : 1\n+ 2a :   n\n+ 2b : 'a b.mst'\n", 2, 1, 0, "a b.mst", false},
      {"+ 1a : 2\n+ 1b : 1\n+ 2a : true\n", 2, 1, 0,
       "\n Error - failure while trying to read a value (yes or no)\n for the exclusion of water from the second "
       "liquid phase.\n The character string is listed below. Stop in routine \n OrganicProperties.\n \"true\"\n",
       true},
      {"+ 1a : 2\n+ 1b : 1\n+ 2a :\n", 2, 1, 0, "(yes or no)", true},
      {"+ 1a : \n+ 1b : 1\n", 0, 0, 0,
       "\n Error - the inorganic case number for the second liquid\n phase must be 1, 2, or 3.\n The item \"+ 1a\" of the header in the file "
       "dozi_org_test.txt is blank. Give 1, 2 or 3. Stop in routine OrganicProperties.\n",
       true},
      {"+ 1a : 1\n+ 1b : 21\n", 1, 21, 0,
       "\n Error - the total number of organic compounds (21) must\n lie between zero and a maximum of 20.\n The item "
       "\"+ 1b\" of the header in the file dozi_org_test.txt holds \"21\". Give a number from 0 to 20. Stop in "
       "routine OrganicProperties.\n",
       true},
      {"+ 1a : 1\n+ 1b : -1\n", 1, -1, 0, "organic compounds (-1) must", true},
      {"+ 1a : 1\n+ 1b : 1000\n", 1, 1000, 0, "organic compounds (1000) must", true},
      // A sign alone is no number, not one too large; a whole number wider
      // than 20 characters reads as written.
      {"+ 1a : +\n", 0, 0, 0, "holds \"+\", which is no number. The item takes a whole number", true},
      {"+ 1a : 1\n+ 1b : 000000000000000000001\n+ 2a : no\n+ 2b :\n", 1, 1, 0, "unifac.mst", false},
      {"+ 1a : 1.5\n", 0, 0, 0,
       "\n Error - the item \"+ 1a\" of the header in the file dozi_org_test.txt holds \"1.5\", which is no whole "
       "number. The item takes a whole number, written without a decimal point or an exponent. Stop in routine "
       "OrganicProperties.\n",
       true},
      // Never read as ten compounds, nor as case 10.
      {"+ 1a : 1\n+ 1b : 1 0\n", 1, 0, 0,
       "holds \"1 0\", with a blank inside it, which parts it in two: the item takes one whole number.", true},
      {"+ 1a : 1,0\n", 0, 0, 0, "holds \"1,0\", with a comma in it: the item takes one whole number", true},
      // A value that the line's 200th character cuts (10 read as 1).
      {"+ 1a : 1\n+ 1b" + std::string(193, '.') + ": 10\n", 1, 0, 0,
       "holds \"10\" in a line that runs past its 200th character, where the program stops reading", true},
      // Items in the wrong order: the search for "+ 2a" runs past "+ 2b".
      {"+ 1a : 1\n+ 1b : 1\n+ 2b : x.mst\n+ 2a : y\n+ 3a : c\n", 1, 1, 0, "\"+ 2b\" has not been found", true},
  };
  // In the dotted case, "+ 1b" and 193 dots fill 197 columns, so the colon sits at column 198 and
  // the digits of 10 at columns 200 and 201. The read sees only "1", and the run stops rather than
  // taking one compound.
  for (const HeaderCase& c : cases) {
    // SetUp resets ExcludeWater and the master file name, which each read sets.
    SetUp();
    attach_org_file(c.file);
    int64 iCaseInorg = 0, nOrg = 0;
    const Outcome o = run([&] { ORGANIC_ROUTINES::READORGANICHEADER(" ", iCaseInorg, nOrg); });
    EXPECT_EQ(o.stopped, c.stops) << c.file << o.text;
    if (c.stops) {
      // Both sides are joined, since the expected texts do not break their lines where the message
      // does.
      EXPECT_NE(joined(o.text).find(joined(c.master)), std::string::npos) << c.file << o.text;
      continue;
    }
    EXPECT_EQ(iCaseInorg, c.iCaseInorg) << c.file;
    EXPECT_EQ(nOrg, c.nOrg) << c.file;
    EXPECT_EQ(ORGANIC_RELATED::ExcludeWater, c.exclude) << c.file;
    EXPECT_EQ(std::string(fort::trim(UNIFAC_RELATED::UnifacMasterFile.view())), c.master) << c.file;
  }
}

// Items are runs between blanks and commas, and empty runs between commas count for nothing.
// Quotes do not group, so "'a b'" is two items, and neither a slash nor a tab separates, so "1/2"
// and "x\ty" are one each. The three leading blanks are removed and the rest of the line stays as
// given.
TEST(ItemCounter, CountsRunsBetweenBlanksAndCommasAndShiftsTheLineLeft) {
  const std::pair<std::string_view, int64> cases[] = {
      {"", 0}, {"1.5 2.0 3", 3}, {"1.5,2.0,3", 3}, {",1.5 ,, 2.0,3,", 3}, {"'a b'", 2}, {"1/2", 1}, {"  x\ty", 1},
  };
  for (const auto& [text, count] : cases) {
    ValueText line(std::string("   ") + std::string(text));
    const Outcome o = run([&] { EXPECT_EQ(ORGANIC_ROUTINES::NUMSUBSTRINGS(line, 100), count) << text; });
    EXPECT_FALSE(o.stopped);
    EXPECT_EQ(fort::trim(line.view()), fort::strip(text)) << text;
  }
  // The most items a value of 200 characters can hold.
  std::string most;
  // One hundred "1 " pairs fill 200 characters and reach the limit of 100 exactly, which is
  // accepted.
  for (int k = 0; k < 100; ++k) most += "1 ";
  ValueText full(most);
  EXPECT_EQ(ORGANIC_ROUTINES::NUMSUBSTRINGS(full, 100), 100);
}

TEST(ItemCounter, MoreItemsThanTheLimitStop) {
  std::string line = " 1 2 3";
  // Three items against a limit of 2 stop the run, and the message shows the line.
  const Outcome o = run([&] { ORGANIC_ROUTINES::NUMSUBSTRINGS(std::span<char>(line.data(), line.size()), 2); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text,
            "\n Error - the number of substrings present in the string\n LineIn appears to exceed the maximum "
            "allowed (  2).\n The content of LineIn is printed below. Stop in routine\n NumbSubStrings.\n 1 2 3 \n");
}

TEST(PropertyRanges, BoundsAreInsideAndNamesMatchByTheirStart) {
  // Bounds are inclusive, as 0 and 5000 for MolarMass and 1 and 4 for iCaseOrg show. "MolarVol" is
  // accepted, and it keeps the 5000 limit.
  const std::pair<std::string_view, real> pass[] = {
      {"MolarMass", 0},      {"MolarMass", 5000},  {"MolarVolume", 5000}, {"iCaseOrg", 1},   {"iCaseOrg", 4},
      {"lnf_Tr", 40},        {"lnf_Tr", -4.6Q},    {"KH", 1.0e20Q},       {"MolarVol", 5000}, {"c2", 0},
      {"KS_AmineSalt", 1000}, {"nH2Ohydration", 15},
  };
  for (const auto& [name, value] : pass) {
    const Outcome o = run([&] { ORGANIC_ROUTINES::TESTORGANICPROPERTY(name, value, 3); });
    EXPECT_FALSE(o.stopped) << name << o.text;
  }
}

TEST(PropertyRanges, ValuesOutsideOrUnknownNamesStop) {
  // Values just over a bound stop the run, as do 0 for iCaseOrg and -5 for lnf_Tr. The message
  // prints the value and the range in E format with the property's unit, which is blank for
  // properties that have none.
  const std::pair<std::string_view, real> cases[] = {{"MolarMass", 5000.001Q}, {"iCaseOrg", 0}, {"lnf_Tr", -5},
                                                     {"MolarVol", 5001}};
  const std::string_view messages[] = {
      "\n Error - for added organic compound number  3 the value\n of MolarMass (  5.000E+03 g mol-1) is outside the "
      "permitted range of\n   0.000E+00 to   5.000E+03. Stop in routine TestOrganicProperty.\n",
      "\n Error - for added organic compound number  3 the value\n of iCaseOrg (  0.000E+00 ) is outside the "
      "permitted range of\n   1.000E+00 to   4.000E+00. Stop in routine TestOrganicProperty.\n",
      "of lnf_Tr ( -5.000E+00 ) is outside the permitted range of\n  -4.600E+00 to   4.600E+01.",
      "of MolarVol (  5.001E+03 cm3 mol-1) is outside",
  };
  for (int k = 0; k < 4; ++k) {
    const Outcome o = run([&] { ORGANIC_ROUTINES::TESTORGANICPROPERTY(cases[k].first, cases[k].second, 3); });
    EXPECT_TRUE(o.stopped) << k;
    EXPECT_NE(o.text.find(messages[k]), std::string::npos) << o.text;
  }
  // A NaN value stops the run as well.
  const Outcome nan = run([] { ORGANIC_ROUTINES::TESTORGANICPROPERTY("KH", __builtin_nanq(""), 2); });
  EXPECT_TRUE(nan.stopped);
  // Lower-case "ks" is not taken for "KS_AmineSalt", and the message names the compound number
  // that was given, 12.
  const Outcome lower = run([] { ORGANIC_ROUTINES::TESTORGANICPROPERTY("ks", 1, 12); });
  EXPECT_EQ(lower.text,
            "\n Error - unable to find property name \"ks\" for compound\n number 12 in the character array "
            "TestMatrix. Stop in\n routine TestOrganicProperty.\n");
}

class ModelAndEquation : public OrganicTest {
 protected:
  // Writes the model and equation numbers of compound 5 for the given phase into the REFERENCE3
  // tables, then runs the check under capture.
  Outcome test(int64 model, int64 equation, int64 phase) {
    REFERENCE3::IMODELS_R(5, phase) = model;
    REFERENCE3::IACTEQNS_R(5, phase) = equation;
    return run([&] { ORGANIC_ROUTINES::TESTMODELANDEQUATION(5, phase); });
  }
};

TEST_F(ModelAndEquation, OnlyTheTabledPairsPass) {
  // allowed[phase][equation][model]
  const bool allowed[2][4][4] = {
      {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 1}},
      {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}},
  };
  // In the aqueous phase, models 1 and 2 go with any equation; in the other liquid phase, only
  // model 1 does. In both phases model 4 passes only with equation 4, and model 3 never passes.
  // Each refusal prints the whole table of allowed pairs and the list of names.
  for (int64 phase = 1; phase <= 2; ++phase)
    for (int64 eq = 1; eq <= 4; ++eq)
      for (int64 model = 1; model <= 4; ++model) {
        const Outcome o = test(model, eq, phase);
        EXPECT_EQ(!o.stopped, allowed[phase - 1][eq - 1][model - 1]) << phase << eq << model;
        if (o.stopped) {
          EXPECT_NE(o.text.find(phase == 1 ? " for the aqueous phase." : " for the other liquid phase."),
                    std::string::npos);
          EXPECT_NE(o.text.find("           4   y  y  -  y        y  n  -  y     \n"), std::string::npos);
          EXPECT_NE(o.text.find("   1 - Single components        1 - Raoult's law\n"), std::string::npos);
        }
      }
}

TEST_F(ModelAndEquation, NumbersOutOfRangeStopWithTheirNotes) {
  // Only the model message appears, although the equation number is 0 as well.
  const Outcome model = test(0, 0, 1);
  EXPECT_EQ(model.text,
            "\n Error - the model number ( 0) specified for compound\n number   5 in phase number 1 is outside the\n "
            "permitted range of 1 to  4. Note: a value of 0 may mean\n that no entries were made in the relevant data "
            "block for\n activity coefficient equation and model in the .org file.\n Stop in routine "
            "TestModelandEquation.\n");
  // Equation 5 with a valid model gives the equation message.
  const Outcome equation = test(1, 5, 2);
  EXPECT_EQ(equation.text,
            "\n Error - the activity coefficient equation number specified\n for compound number   5 in phase number "
            "2 is\n outside the permitted range of 1 to  4. Note: a value\n of 0 may mean that no entries were made in "
            "the relevant data\n block for activity coefficient equation and model in the\n .org file. Stop in routine "
            "TestModelandEquation.\n");
  const Outcome combination = test(3, 1, 1);
  // rfind at position 0 checks only that the message begins with this text.
  EXPECT_EQ(combination.text.rfind(
                "\n Error - for added organic compound number  5 the\n activity coefficient equation that has been "
            "specified\n ( 1) cannot be used in combination with model number\n  3 for the aqueous phase. The allowed "
            "combinations for both\n phases are tab", 0),
            0U);
}

TEST(KeySuffix, TwoDigitsBehindAnUnderscore) {
  // The number is written in two digits with a leading zero and an underscore in front, so 5
  // becomes "_05".
  EXPECT_EQ(ORGANIC_ROUTINES::KEYSUFFIX(5), "_05");
  EXPECT_EQ(ORGANIC_ROUTINES::KEYSUFFIX(12), "_12");
  EXPECT_EQ(ORGANIC_ROUTINES::KEYSUFFIX(20), "_20");
}

}  // namespace
