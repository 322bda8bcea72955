// The record of one organic compound: which items are asked for, how each is
// read and tested, and the activity settings left in the run-wide tables.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "organic_test_support.h"
#include "organics/organic_routines.h"
#include "thermo/reference3.h"

namespace {

using namespace organic_test;
using ORGANIC_ROUTINES::OrganicRecord;
using REFERENCE3::ACTEQNPARAS_R;
using REFERENCE3::IACTEQNS_R;
using REFERENCE3::IMODELS_R;

// Every item of a compound in file order, with a value of a plain acid that
// is present in the aqueous phase only, has a vapour pressure and no solid.
const std::vector<std::pair<std::string, std::string>> kItems = {
    {"+ 3a ", "Malonic acid"}, {"+ 3b ", "104.06"}, {"+ 4 ", "68.5"},   {"+ 5 ", "1"},      {"+ 6a ", "1.4e-3"},
    {"+ 6b ", "0.5"},          {"+ 6c ", "HMal"},   {"+ 7a ", "0"},     {"+ 7b ", "bad"},   {"+ 7c ", ""},
    {"+ 8a ", ""},             {"+ 8b ", "bad"},    {"+ 8c ", ""},      {"+ 9a ", "0"},     {"+ 9b ", "bad"},
    {"+ 9c ", ""},             {"+ 10a ", "2"},     {"+ 10b ", "0.1, -2.5  3E1"},           {"+ 10c ", "1"},
    {"+ 10d ", "bad"},         {"+ 10e ", "bad"},   {"+ 10f ", "bad"},  {"+ 11a ", "70"},    {"+ 11b ", "-0.1"},
    {"+ 11c ", "1"},           {"+ 11d ", "0.01"},  {"+ 11e ", "50"},   {"+ 11f ", "-0.2"}, {"+ 12a ", "0"},
    {"+ 12b ", "bad"},         {"+ 12c ", "bad"},   {"+ 12d ", "1e-3"}, {"+ 12e ", "92.4"}, {"+ 12f ", "-10"},
    {"+ 12g ", ""},            {"+ 12h ", "0.01"},  {"+ 12i ", ""},     {"+ 13a ", "0"},    {"+ 13b ", "bad"},
    {"+ 13c ", "bad"},         {"+ 13d ", "bad"},   {"+ 13e ", "bad"},  {"+ 14a ", "bad"},
    {"+ 14b ", "bad"},         {"+ 14c ", "bad"},   {"+ 14d ", "bad"},  {"+ 15a ", "bad"},  {"+ 15b ", "bad"},
    {"+ 15c ", "bad"},         {"+ 15d ", "bad"},   {"+ 16a ", "bad"},  {"+ 16b ", "bad"},  {"+ 16c ", "bad"},
    {"+ 16d ", "bad"},
};

// The compound's part of the file, with values replaced where `with` says
// (a value "omit" leaves the item's line out), ended by the next compound.
std::string compound_text(const std::map<std::string, std::string>& with = {}) {
  std::string text = "Compound\n";
  for (const auto& [marker, value] : kItems) {
    const auto it = with.find(marker);
    const std::string v = it == with.end() ? value : it->second;
    if (v == "omit") continue;
    text += marker + "an explanation : " + v + "\n";
  }
  return text + "+ 3a : next compound\n";
}

struct Read {
  Outcome outcome;
  OrganicRecord rec;
  int64 iCaseOrg = -1;
};

Read read_compound(const std::map<std::string, std::string>& with, int64 iCmpnd = 2, int64 iCaseInorg = 1) {
  attach_org_file(compound_text(with));
  Read r;
  r.outcome = run([&] { ORGANIC_ROUTINES::READORGANICPROP(" ", r.rec, r.iCaseOrg, iCaseInorg, iCmpnd); });
  return r;
}

class CompoundRecord : public OrganicTest {};

TEST_F(CompoundRecord, AnAcidInTheAqueousPhaseReadsItsItemsAndCopiesItsSettings) {
  const Read r = read_compound({});
  ASSERT_FALSE(r.outcome.stopped) << r.outcome.text;
  EXPECT_EQ(r.rec.COMPOUNDNAME, "Maloni");
  EXPECT_TRUE(r.rec.MolarMass == 104.06Q);
  EXPECT_TRUE(r.rec.MolarVolume == 68.5Q);
  EXPECT_EQ(r.iCaseOrg, 1);
  EXPECT_TRUE(r.rec.Kdissoc1 == 1.4e-3Q);
  EXPECT_TRUE(r.rec.deltaH_Dissoc1 == 0.5Q);
  EXPECT_EQ(r.rec.ANIONNAME1, "HMal");
  EXPECT_TRUE(r.rec.Kdissoc2 == 0 && r.rec.KdissocAmine1 == 0 && r.rec.KH == 0);
  EXPECT_TRUE(r.rec.a_ws == 70 && r.rec.b_ws == -0.1Q && r.rec.c2 == -0.2Q);
  EXPECT_TRUE(r.rec.p0 == 1e-3Q && r.rec.deltaH_p0 == 92.4Q && r.rec.deltaCp_p0 == -10);
  EXPECT_TRUE(r.rec.lnf_Tr == -32768 && r.rec.lnf_dT == 0.01Q && r.rec.lnf_dT2 == -32768);
  EXPECT_TRUE(r.rec.Ks == 0 && r.rec.nH2Ohydration == 0);
  EXPECT_EQ(REFERENCE3::VSOLUTES_R(2), 1);
  for (int64 phase = 1; phase <= 2; ++phase) {
    EXPECT_EQ(IACTEQNS_R(2, phase), 2);
    EXPECT_EQ(IMODELS_R(2, phase), 1);
    EXPECT_TRUE(ACTEQNPARAS_R(1, 2, phase) == 0.1Q && ACTEQNPARAS_R(2, 2, phase) == -2.5Q &&
                ACTEQNPARAS_R(3, 2, phase) == 30 && ACTEQNPARAS_R(4, 2, phase) == 0);
  }
  EXPECT_EQ(IACTEQNS_R(1, 1), 0);  // another compound's entries are untouched
}

TEST_F(CompoundRecord, AnAmineInBothPhasesWithHenryConstantSolidAndSalts) {
  const Read r = read_compound({{"+ 5 ", "3"},      {"+ 6a ", "0"},      {"+ 6b ", "bad"},   {"+ 8a ", "2.5e-4"},
                                {"+ 8b ", "-7"},     {"+ 8c ", " DMAH+"}, {"+ 10a ", "3"},   {"+ 10b ", "1.5"},
                                {"+ 10d ", "1"},     {"+ 10e ", "x y"},   {"+ 10f ", "1"},   {"+ 12a ", "100"},
                                {"+ 12b ", "-40"},   {"+ 12c ", "12"},    {"+ 12d ", "bad"}, {"+ 12e ", "bad"},
                                {"+ 12f ", "bad"},   {"+ 12g ", "bad"},   {"+ 12h ", "bad"}, {"+ 12i ", "bad"},
                                {"+ 13a ", "2"},     {"+ 13b ", "2"},     {"+ 13c ", "30"},  {"+ 13d ", "0"},
                                {"+ 13e ", ""},      {"+ 14a ", "0.5"},   {"+ 14b ", "10"},  {"+ 14c ", "-5"},
                                {"+ 14d ", "120"},   {"+ 15a ", "0"},     {"+ 15b ", "bad"}, {"+ 16a ", "3"},
                                {"+ 16b ", "20"},    {"+ 16c ", "1"},     {"+ 16d ", "55"}},
                               4, 1);
  ASSERT_FALSE(r.outcome.stopped) << r.outcome.text;
  EXPECT_EQ(r.iCaseOrg, 3);
  EXPECT_TRUE(r.rec.Kdissoc1 == 0 && r.rec.ANIONNAME1 == "");
  EXPECT_TRUE(r.rec.KdissocAmine1 == 2.5e-4Q && r.rec.deltaH_DissocAmine1 == -7);
  EXPECT_EQ(r.rec.AMINECATIONNAME1, "DMAH+");
  EXPECT_TRUE(r.rec.KH == 100 && r.rec.deltaH_KH == -40 && r.rec.deltaCp_KH == 12);
  EXPECT_TRUE(r.rec.p0 == 0 && r.rec.lnf_Tr == 0 && r.rec.lnf_dT == 0 && r.rec.lnf_dT2 == 0);
  EXPECT_TRUE(r.rec.Ks == 2 && r.rec.nH2Ohydration == 2 && r.rec.deltaH_Ks == 30 && r.rec.MolarVolSolid == 0);
  EXPECT_TRUE(r.rec.KS_AmineSO4 == 0.5Q && r.rec.deltaH_AmineSO4 == 10 && r.rec.deltaCp_AmineSO4 == -5 &&
              r.rec.MolarVol_AmineSO4 == 120);
  EXPECT_TRUE(r.rec.KS_AmineNO3 == 0 && r.rec.MolarVol_AmineNO3 == 0);
  EXPECT_TRUE(r.rec.KS_AmineCl == 3 && r.rec.deltaH_AmineCl == 20 && r.rec.deltaCp_AmineCl == 1 &&
              r.rec.MolarVol_AmineCl == 55);
  EXPECT_EQ(IACTEQNS_R(4, 1), 3);
  EXPECT_TRUE(ACTEQNPARAS_R(1, 4, 1) == 1.5Q && ACTEQNPARAS_R(2, 4, 1) == 0);
  EXPECT_EQ(IACTEQNS_R(4, 2), 1);
  EXPECT_TRUE(ACTEQNPARAS_R(1, 4, 2) == 0);  // Raoult's law reads no parameter
}

TEST_F(CompoundRecord, SaltsOfAnAmineOnlyInTheOtherPhaseNeedTheThirdInorganicCase) {
  const std::map<std::string, std::string> amine = {
      {"+ 5 ", "2"},    {"+ 6a ", "0"},    {"+ 8a ", "1e-3"}, {"+ 8b ", "0"},  {"+ 8c ", "AmH"},
      {"+ 10a ", "bad"}, {"+ 10b ", "bad"}, {"+ 10c ", "bad"}, {"+ 10d ", "1"}, {"+ 10e ", ""},
      {"+ 10f ", "1"},  {"+ 14a ", "1"},   {"+ 14b ", "0"},   {"+ 14c ", "0"}, {"+ 14d ", "0"},
      {"+ 15a ", "0"},  {"+ 16a ", "0"}};
  const Read inorg1 = read_compound(amine, 1, 1);
  ASSERT_FALSE(inorg1.outcome.stopped) << inorg1.outcome.text;
  EXPECT_TRUE(inorg1.rec.KS_AmineSO4 == 0);
  EXPECT_EQ(IACTEQNS_R(1, 1), 1);  // the aqueous settings copy the other phase's
  const Read inorg3 = read_compound(amine, 1, 3);
  ASSERT_FALSE(inorg3.outcome.stopped) << inorg3.outcome.text;
  EXPECT_TRUE(inorg3.rec.KS_AmineSO4 == 1);
}

TEST_F(CompoundRecord, TheLogOfTheInfiniteDilutionCoefficient) {
  struct Case {
    std::string value, equation2;  // "+ 12g " and the aqueous equation (copied to phase 2)
    bool stops;
    real lnf;
  } cases[] = {
      {"-40000", "2", false, -32768}, {"-32767.5", "2", false, -32768}, {"40", "2", false, 40},
      {"50", "2", true, 0},           {"0", "1", false, 0},             {"0", "2", true, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    const Read r = read_compound({{"+ 12g ", c.value}, {"+ 10a ", c.equation2}, {"+ 10b ", ""}});
    EXPECT_EQ(r.outcome.stopped, c.stops) << c.value << r.outcome.text;
    if (!c.stops) {
      EXPECT_TRUE(r.rec.lnf_Tr == c.lnf) << c.value;
    }
  }
  SetUp();
  const Read zero = read_compound({{"+ 12g ", "0"}});
  EXPECT_EQ(zero.outcome.text,
            "\n Error - for added organic compound number  2 the\n activity coefficient equation ( 2) specified for the"
            "\n second liquid phase, or both liquid phases, requires a value\n of the log of the infinite dilution "
            "activity coefficient in\n water at 25 oC. Either enter a non-zero value, or leave\n blank for the model to "
            "calculate the quantity. Stop in\n  routine ReadOrganicProp.\n");
}

TEST_F(CompoundRecord, BadValuesStopTheReading) {
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"+ 3b ", "12x"}},
       "\n Error - the item \"+ 3b\" of added organic compound number 2 in the file dozi_org_test.txt holds \"12x\", "
       "which is no number. Write a number: digits with at most one decimal point, and an exponent if any (E, e, D "
       "or d, a sign and digits), as 298.15 or 2.0E-8. Stop in routine ReadOrganicProp.\n"},
      {{{"+ 3a ", ""}},
       "\n Error - the short name of the compound of added organic\n compound number   2 is blank. Stop in routine "
       "ReadOrganicProp.\n"},
      {{{"+ 6c ", "  "}}, "the short name of the first anion of added organic"},
      {{{"+ 3b ", ""}},
       "\n Error - the molar mass of added organic compound number   2\n (  0.000E+00 g mol-1) must be greater than "
       "zero.\n The item \"+ 3b\" of added organic compound number 2 in the file dozi_org_test.txt is blank. Give the "
       "molar mass of the compound, in g mol-1. Stop in routine ReadOrganicProp.\n"},
      {{{"+ 5 ", "5"}},
       "of iCaseOrg (5) is outside the permitted range of 1.000E+00 to 4.000E+00. The item \"+ 5\" of added organic "
       "compound number 2 in the file dozi_org_test.txt holds \"5\". Give a value within that range."},
      {{{"+ 10b ", "1 2 3 4 5 6 7 8 9 10 11"}},
       "\n Error - the activity coefficient equation of added organic\n compound number   2 has  11 parameters; at "
       "most 10 are allowed.\n Stop in routine ReadOrganicProp.\n"},
      {{{"+ 10b ", "1 two"}}, "the item \"+ 10b\" of added organic compound number 2 in the file dozi_org_test.txt "
                              "holds the parameters \"1 two\": \"two\", which is no number."},
      // A blank equation number reads as 0: no parameter, and the model test refuses it.
      {{{"+ 10a ", ""}, {"+ 10b ", "bad"}}, "equation number specified\n for compound number   2 in phase number 1"},
      {{{"+ 10c ", ""}}, "the model number (0) specified for compound"},
      // An item missing from the compound: not taken from the next compound.
      {{{"+ 14a ", "omit"}, {"+ 13a ", "omit"}}, "the marker \"+ 13a\" has not been found\n for added organic compound number   2 before"},
  };
  for (const auto& [with, message] : cases) {
    SetUp();
    const Read r = read_compound(with);
    EXPECT_TRUE(r.outcome.stopped) << message;
    EXPECT_NE(joined(r.outcome.text).find(joined(message)), std::string::npos) << r.outcome.text;
  }
}

// A blank UNIFAC groups item is told by the item and the file's number of
// its compound, in either liquid phase: never by the UNIFAC component that
// the compound would have become (water is the first, so compound 1 of the
// file would be "UNIFAC solute number 2").
TEST_F(CompoundRecord, ABlankUnifacGroupsItemNamesTheItemAndTheFilesCompound) {
  const std::string groups =
      " is blank. Give the compound's UNIFAC groups, each as count*name, parted by blanks or commas, such as 2*CH2, "
      "1*CH, 3*OH: its activity equation ";
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"+ 10a ", "4"}, {"+ 10b ", "   "}, {"+ 10c ", "4"}},
       "\n Error - the item \"+ 10b\" of added organic compound number 1 in the file dozi_org_test.txt" + groups +
           "(the item \"+ 10a\") is 4, UNIFAC. Stop in routine ReadOrganicProp.\n"},
      {{{"+ 5 ", "2"}, {"+ 10d ", "4"}, {"+ 10e ", ""}, {"+ 10f ", "4"}},
       "\n Error - the item \"+ 10e\" of added organic compound number 1 in the file dozi_org_test.txt" + groups +
           "(the item \"+ 10d\") is 4, UNIFAC. Stop in routine ReadOrganicProp.\n"},
  };
  for (const auto& [with, message] : cases) {
    SetUp();
    const Read r = read_compound(with, 1);
    EXPECT_TRUE(r.outcome.stopped) << message;
    EXPECT_EQ(joined(r.outcome.text), joined(message));
  }
}

// A number is read as a problem line reads one, from the first 50
// characters after the colon: every form of it reads as written, and what
// follows those 50 characters (a comment) is not read.
TEST_F(CompoundRecord, NumbersReadAsAProblemLineWritesThem) {
  const std::pair<std::string, real> cases[] = {
      {"70", 70},      {"+7.0D1", 70},  {"7e1", 70},           {".5", 0.5Q},
      {"5.", 5},       {"-0.25d0", -0.25Q}, {"1e-4940", 1e-4940Q},
      {"70" + std::string(60, ' ') + "(mN m-1, a comment)", 70},
  };
  for (const auto& [value, expected] : cases) {
    SetUp();
    const Read r = read_compound({{"+ 11a ", value}});
    ASSERT_FALSE(r.outcome.stopped) << value << r.outcome.text;
    EXPECT_TRUE(r.rec.a_ws == expected) << value;
  }
  // The numbers of a parameter list are parted by blanks or commas, a run
  // of them counting as one.
  const Read list = read_compound({{"+ 10b ", "0.1,,2.5e1 ,3"}});
  ASSERT_FALSE(list.outcome.stopped) << list.outcome.text;
  EXPECT_TRUE(ACTEQNPARAS_R(1, 2, 1) == 0.1Q && ACTEQNPARAS_R(2, 2, 1) == 25 && ACTEQNPARAS_R(3, 2, 1) == 3);
}

// A value that is no number, or that the reader would see only in part, is
// refused with the item, the value as typed and what to write: never read
// as another number (1 0 as 10, 1.5+1 as 15, 0.1 1/2 as 0.1 and 1, a
// number cut at the 50th character or at the line's 200th). A value outside its
// range is shown as typed, never as asterisks.
TEST_F(CompoundRecord, AValueIsNeverReadAsAnotherNumber) {
  const std::string item = "the item \"+ 11a\" of added organic compound number 2 in the file dozi_org_test.txt ";
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"+ 11a ", "1 0"}},
       item + "holds \"1 0\", with a blank inside it, which parts it in two: the item takes one number. Write one "
              "number without blanks. Stop in routine ReadOrganicProp."},
      {{{"+ 11a ", "92,09"}},
       item + "holds \"92,09\", a number written with a decimal comma, which the item does not take: a comma is no "
              "decimal point. Write the decimal point as a point (92.09)."},
      {{{"+ 11a ", "1.5+1"}}, item + "holds \"1.5+1\", which is no number. Write a number:"},
      {{{"+ 11a ", "5q-1"}}, item + "holds \"5q-1\", which is no number."},
      {{{"+ 11a ", "+"}}, item + "holds \"+\", which is no number."},
      {{{"+ 11a ", "70 mN/m"}}, item + "holds \"70 mN/m\", with text after the number 70"},
      // A blank inside the number, not text after 70.0 (which would leave 70).
      {{{"+ 11a ", "70.0 E-1"}},
       item + "holds \"70.0 E-1\", a number with a blank inside it: the item takes one number, and a blank parts "
              "it. Write it without blanks (70.0E-1)."},
      {{{"+ 11a ", "1e5000"}}, item + "holds \"1e5000\", a number beyond the largest the program holds"},
      // Too small for binary128: neither 0 nor the smallest number, and no
      // Henry's constant whose constant (55.5 / KH) is infinite.
      {{{"+ 12a ", "1e-5000"}}, "holds \"1e-5000\", a number too small for the program"},
      {{{"+ 11a ", "-1e-5000"}}, item + "holds \"-1e-5000\", a number too small for the program"},
      {{{"+ 11a ", std::string(48, ' ') + "70.5"}},
       item + "holds \"70.5\", which runs past the first 50 characters after its colon, from which its number is "
              "read. Write the number within those 50 characters."},
      {{{"+ 11a ", std::string(60, ' ') + "70"}},
       item + "holds no number within the first 50 characters after its colon, from which its number is read, but "
              "\"70\" after them."},
      {{{"+ 13a ", "2"}, {"+ 13b ", "1 0"}}, "\"+ 13b\" of added organic compound number 2 in the file "
                                            "dozi_org_test.txt holds \"1 0\", with a blank inside it, which parts it "
                                            "in two: the item takes one whole number."},
      {{{"+ 10b ", "0.1 1/2"}}, "holds the parameters \"0.1 1/2\": \"1/2\", which is no number."},
      {{{"+ 10b ", std::string(170, ' ') + "0.1 0.2 0.3"}},
       "holds \"0.1 0.2 0.3\" in a line that runs past its 200th character, where the program stops reading: the "
       "value is cut there."},
      {{{"+ 11a ", "1e300"}},
       "the value of a_ws (1e300 mN m-1) is outside the permitted range of -1.000E+03 to 1.000E+03 mN m-1. The item "
       "\"+ 11a\" of added organic compound number 2 in the file dozi_org_test.txt holds \"1e300\". Give a value "
       "within that range. Stop in routine TestOrganicProperty."},
      {{{"+ 10c ", "100"}}, "the model number (100) specified for compound"},
  };
  for (const auto& [with, message] : cases) {
    SetUp();
    const Read r = read_compound(with);
    EXPECT_TRUE(r.outcome.stopped) << message;
    EXPECT_NE(joined(r.outcome.text).find(joined(message)), std::string::npos) << r.outcome.text;
    EXPECT_EQ(r.outcome.text.find('*'), std::string::npos) << r.outcome.text;
  }
}

// A value the program divides by, so small that the quotient would pass
// 1e4900 (near the largest binary128 number, which the constants and
// densities so made are multiplied towards), is refused with the quotient and
// the least value; that least value, as the message prints it, is read. A
// Henry's constant of 1e-4935 once made an infinite constant of its gas, an
// amine constant of 1e-4925 a starting estimate of NaN, a salt's constant
// times its amine's constant squared an underflow to 0 and a Gibbs energy of
// -Infinity.
TEST_F(CompoundRecord, AValueTheProgramDividesByIsRefusedWhereTheQuotientWouldPassWhatItHolds) {
  using Items = std::map<std::string, std::string>;
  const Items amine = {{"+ 6a ", "0"},  {"+ 8a ", "1e-4"}, {"+ 8b ", "0"},  {"+ 8c ", "AmH"},
                       {"+ 14a ", "0"}, {"+ 15a ", "0"},   {"+ 16a ", "0"}};
  auto with = [](Items base, const Items& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
  };
  struct Case {
    Items items;
    std::string says;
    Items advised;  // the least value the message advises: read
  } cases[] = {
      {{{"+ 12d ", "bad"}, {"+ 12a ", "1e-4935"}},
       "the item \"+ 12a\" of added organic compound number 2 in the file dozi_org_test.txt holds \"1e-4935\", so "
       "small that 55.508681 / KH, the constant of its gas, would pass 1E+4900: the program, which holds no number "
       "above about 1.2E+4932, multiplies that quotient by amounts and by the terms of temperature. Write 0 where the "
       "compound has no such property, or a value of at least 5.551E-4899. Stop in routine ReadOrganicProp.",
       {{"+ 12a ", "5.551E-4899"}, {"+ 12b ", "0"}, {"+ 12c ", "0"}}},
      {{{"+ 3b ", "1e-4935"}}, "so small that 1 / MolarMass, by which the program turns masses into amounts, would "
                               "pass 1E+4900", {{"+ 3b ", "1.000E-4900"}}},
      {with(amine, {{"+ 8a ", "1e-4925"}}), "so small that 55.508681 / KdissocAmine1, the constant of its cation",
       with(amine, {{"+ 8a ", "5.551E-4899"}})},
      {with(amine, {{"+ 9a ", "3e-4897"}, {"+ 9b ", "0"}, {"+ 9c ", "AmH2"}}),
       "55.508681^2 / KdissocAmine2, the constant of its cation, would pass 1E+4900",
       with(amine, {{"+ 9a ", "3.082E-4897"}, {"+ 9b ", "0"}, {"+ 9c ", "AmH2"}})},
      {{{"+ 13a ", "2"}, {"+ 13b ", "2"}, {"+ 13c ", "0"}, {"+ 13d ", "0"}, {"+ 13e ", "1e-4935"}},
       "so small that the molar mass of the solid divided by it, its density, would pass 1E+4900",
       {{"+ 13a ", "2"}, {"+ 13b ", "2"}, {"+ 13c ", "0"}, {"+ 13d ", "0"}, {"+ 13e ", "1.401E-4898"}}},
      {with(amine, {{"+ 14a ", "1e-4935"}, {"+ 14b ", "0"}, {"+ 14c ", "0"}, {"+ 14d ", "0"}}),
       "\"+ 14a\" of added organic compound number 2 in the file dozi_org_test.txt holds \"1e-4935\", so small that "
       "with the amine's constant KdissocAmine1 of the item \"+ 8a\", 55.508681^5 / (KS_AmineSalt x "
       "KdissocAmine1^2), the constant of the salt with SO4--, would pass 1E+4900",
       with(amine, {{"+ 14a ", "5.270E-4884"}, {"+ 14b ", "0"}, {"+ 14c ", "0"}, {"+ 14d ", "0"}})},
      {with(amine, {{"+ 8a ", "1e-3000"}, {"+ 14a ", "1"}}),
       "Write 0 where the compound forms no such salt, or a larger constant of the amine in the item \"+ 8a\": with "
       "its constant no constant of the salt up to 1000 will do.",
       {}},
      {with(amine, {{"+ 15a ", "1"}, {"+ 15b ", "0"}, {"+ 15c ", "0"}, {"+ 15d ", "1e-4935"}}),
       "so small that the molar mass of the salt divided by it, its density, would pass 1E+4900",
       with(amine, {{"+ 15a ", "1"}, {"+ 15b ", "0"}, {"+ 15c ", "0"}, {"+ 15d ", "1.671E-4898"}})},
  };
  for (const Case& c : cases) {
    SetUp();
    const Read r = read_compound(c.items);
    EXPECT_TRUE(r.outcome.stopped) << c.says;
    EXPECT_NE(joined(r.outcome.text).find(joined(c.says)), std::string::npos) << r.outcome.text;
    if (c.advised.empty()) continue;
    SetUp();
    const Read advised = read_compound(c.advised);
    EXPECT_FALSE(advised.outcome.stopped) << advised.outcome.text;
  }
}

TEST_F(CompoundRecord, TenParametersAreAllStoredAndABlankListStoresNone) {
  const Read ten = read_compound({{"+ 10b ", "1,2,3,4,5,6,7,8,9,10"}});
  ASSERT_FALSE(ten.outcome.stopped) << ten.outcome.text;
  EXPECT_TRUE(ACTEQNPARAS_R(10, 2, 1) == 10 && ACTEQNPARAS_R(10, 2, 2) == 10);
  SetUp();
  const Read none = read_compound({{"+ 10b ", ""}});
  ASSERT_FALSE(none.outcome.stopped) << none.outcome.text;
  EXPECT_TRUE(ACTEQNPARAS_R(1, 2, 1) == 0);
}

}  // namespace
