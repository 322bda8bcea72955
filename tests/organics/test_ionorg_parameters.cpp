// The ion-organic parameter file: where each line's pairs go, which lines are
// passed over, and the checks of the pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "organic_test_support.h"
#include "organics/organic_routines.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/species.h"

namespace {

using namespace organic_test;
using PITZIONORGPARAS_DATA::LAMBDANA;
using PITZIONORGPARAS_DATA::LAMBDANC;
using PITZIONORGPARAS_DATA::ZETANCA;

// Anion order used by the tests as the last index of LAMBDANA and ZETANCA: Cl- is anion 4, as the
// expectations on LAMBDANA(3, 4) and ZETANCA(..., 1, 4) show.
const char* const kAnions[] = {"HSO4-", "SO4--", "NO3-", "Cl-", "Br-", "OH-"};
// Cation order used as the second index of LAMBDANC and ZETANCA: H+ is 1, NH4+ is 2 and Na+ is 3.
const char* const kCations[] = {"H+", "NH4+", "Na+"};

// The 29 lines from the start line on, each with the data `data[line - 1]`.
std::string par_file(const std::vector<std::string>& data, std::string_view before = "Ion-organic parameters\n") {
  std::string text(before);
  for (int line = 1; line <= 29; ++line) {
    std::string label;
    if (line <= 3) label = std::string("Lambda(N, ") + kCations[line - 1] + ")";
    // Two extra blanks make the first line read "Lambda(N, H+)   :", the text that the reader's
    // messages quote as its start line.
    if (line == 1) label = "Lambda(N, H+)  ";
    if (line >= 5 && line <= 10) label = std::string("Lambda(N, ") + kAnions[line - 5] + ")";
    if (line >= 12) label = std::string("Zeta(N, ") + kCations[(line - 12) / 6] + ", " + kAnions[(line - 12) % 6] + ")";
    // Lines beyond the given data get an empty value.
    const std::string d = line <= static_cast<int>(data.size()) ? data[static_cast<std::size_t>(line - 1)] : "";
    if (line == 4 || line == 11) {
      text += "a line passed over: 1 5.0\n";
    } else {
      text += label + " :" + d + "\n";
    }
  }
  return text;
}

class IonOrganicParameters : public OrganicTest {
 protected:
  void SetUp() override {
    OrganicTest::SetUp();
    PITZIONORGPARAS_DATA::reset_state();
    SPECIES::nNeutrals = 4;  // two organic compounds
  }
  void TearDown() override {
    PITZIONORGPARAS_DATA::reset_state();
    SPECIES::reset_state();
    OrganicTest::TearDown();
  }
  // Attaches the text to the organic unit and runs the reader under capture, so that a stop comes
  // back as an Outcome instead of ending the test.
  Outcome read(const std::string& file) {
    attach_org_file(file);
    return run([] { ORGANIC_ROUTINES::READIONORGPARAMETERS(); });
  }
};

TEST_F(IonOrganicParameters, EachLineFillsItsIons) {
  // Each pair is a compound number followed by its value. Compound n lands in row n + 2 of the
  // tables, so compounds 1 and 2 fill rows 3 and 4.
  std::vector<std::string> data(29, " 1 0.01 2 0.02");
  data[0] = " 1 0.1 2 -0.05";
  // Commas separate values just as blanks do.
  data[1] = "1,0.11 , 2, 0.12";
  data[7] = " 1 9.0 2 nonsense";  // the chloride line is passed over
  data[14] = " 2 0.03, 1 0.04";   // (H+, Cl-)
  data[28] = " 999 0.5 1 -0.05";  // (Na+, OH-): 999 sets nothing
  const Outcome o = read(par_file(data));
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_TRUE(LAMBDANC(3, 1) == 0.1Q && LAMBDANC(4, 1) == -0.05Q);
  EXPECT_TRUE(LAMBDANC(3, 2) == 0.11Q && LAMBDANC(4, 2) == 0.12Q);
  EXPECT_TRUE(LAMBDANC(3, 3) == 0.01Q && LAMBDANC(4, 3) == 0.02Q);
  for (int a = 1; a <= 6; ++a) EXPECT_TRUE(LAMBDANA(3, a) == (a == 4 ? 0 : 0.01Q)) << a;
  EXPECT_TRUE(ZETANCA(4, 1, 4) == 0.03Q && ZETANCA(3, 1, 4) == 0.04Q);
  EXPECT_TRUE(ZETANCA(3, 2, 1) == 0.01Q && ZETANCA(4, 3, 5) == 0.02Q);
  EXPECT_TRUE(ZETANCA(3, 3, 6) == -0.05Q && ZETANCA(4, 3, 6) == 0);
  // Rows outside the two compounds stay zero.
  EXPECT_TRUE(LAMBDANC(5, 1) == 0 && LAMBDANC(2, 1) == 0);
}

TEST_F(IonOrganicParameters, ShortLinesStoreTheirCompletePairs) {
  struct Case {
    std::string data;
    real first, second;
    bool stops;
  } cases[] = {
      {" 1 0.1", 0.1Q, 0, false},     {" 1 0.1 /", 0.1Q, 0, false}, {"", 0, 0, false},
      {" 2 0.1 1", 0, 0, true},       {" 1 x", 0, 0, true},         {" 1.5 0.1 2 0.1", 0, 0, true},
      {" 1 0.1 2 0.2 3 9", 0.1Q, 0.2Q, false},
  };
  for (const Case& c : cases) {
    // SetUp clears the stored parameters between cases and sets nNeutrals to 4 again.
    SetUp();
    const Outcome o = read(par_file({c.data}));
    EXPECT_EQ(o.stopped, c.stops) << c.data << o.text;
    if (!c.stops) {
      EXPECT_TRUE(LAMBDANC(3, 1) == c.first && LAMBDANC(4, 1) == c.second) << c.data;
    }
  }
  SetUp();
  const Outcome o = read(par_file({" 1 x"}));
  // The message quotes the line as a 150-character buffer: the 21 characters of "Lambda(N, H+)   :
  // 1 x" followed by 129 blanks.
  EXPECT_EQ(o.text,
            "\n Error - a failure occurred while attempting to read pairs\n of values (iNeut, LambdaNC) from the "
            "character variable\n String, whose contents are listed below. Stop in routine\n ReadIonOrgParameters.\n "
            "String: Lambda(N, H+)   : 1 x" +
                std::string(150 - 21, ' ') + "\n");
}

TEST_F(IonOrganicParameters, ParametersAreCheckedAgainstTheirLimits) {
  struct Case {
    std::string_view kind;
    real value;
    int64 k;
    std::string message;  // empty: accepted
  } cases[] = {
      {"LambdaNC", 0.2Q, 1, ""},
      {"LambdaNA", -0.2Q, 2, ""},
      {"ZetaNCA", 0.05Q, 1, ""},
      {"LambdaNC", 0.2000001Q, 1,
       "\n Error - for ion-organic parameter LambdaNC (cation  1) the parameter value\n ( 2.0000E-01) is outside the "
       "permitted range of +/-0.200 for\n organic compound number  1. Stop in routine\n "
       "TestIonOrganicParameters.\n"},
      {"ZetaNCA", 0.06Q, 2, "ZetaNCA (cation  1, anion  3) the parameter value\n ( 6.0000E-02) is outside the "
                            "permitted range of +/-0.050 for"},
      {"LambdaNA", 0, 3,
       "\n Error - for ion-organic parameter LambdaNA (anion  3) the reference\n number of the organic compound that "
       "has been entered (   3)\n is outside the permitted range of 1 to  2. Stop in\n routine "
       "TestIonOrganicParameters.\n"},
      {"LambdaNA", 0, 0, "entered (   0)"},
      {"LambdaNA", 0, -1, "entered (  -1)"},
      {"Zeta", 0, 1,
       "\n Error - the input parameter name (Zeta) is not recognised.\n Stop in routine TestIonOrganicParameters.\n"},
  };
  for (const Case& c : cases) {
    // After the value come the compound number and, judging by the messages, cation 1 and anion 3.
    // Lambda values may reach 0.2 in size and Zeta values 0.05, bounds included, and compound
    // numbers run from 1 to 2. An empty message is found at position 0, so those cases check only
    // that the run does not stop.
    const Outcome o = run([&] { ORGANIC_ROUTINES::TESTIONORGANICPARAMETER(c.kind, c.value, c.k, 1, 3); });
    EXPECT_EQ(o.stopped, !c.message.empty()) << c.kind << o.text;
    EXPECT_NE(o.text.find(c.message), std::string::npos) << o.text;
  }
}

TEST_F(IonOrganicParameters, MissingLinesAndColonsStop) {
  std::vector<std::string> ok(29, "");
  std::string noColon = par_file(ok);
  // Replacing 22 characters keeps the line length and drops only the colon; NH4+ and SO4-- appear
  // as cation 2 and anion 2 in the message.
  noColon.replace(noColon.find("Zeta(N, NH4+, SO4--) :"), 22, "Zeta(N, NH4+, SO4--)  ");
  std::string noAnionColon = par_file(ok);
  noAnionColon.replace(noAnionColon.find("Lambda(N, Cl-) :"), 16, "Lambda(N, Cl-)  ");
  std::string shortFile = par_file(ok);
  shortFile.resize(shortFile.find("a line passed over", shortFile.find("OH-")));
  const std::pair<std::string, std::string> cases[] = {
      {"no start line here\nLambda(N, H+) : 1 0.1\n",
       "\n Error - failed to find the first line of data for\n ion-neutral interactions in the input file. Stop in\n "
       "routine ReadIonOrgParameters.\n"},
      {noColon,
       "\n Error - unable to find symbol \":\" indicating start of data\n for Zeta parameters involving cation number  "
       "2 and anion\n number  2. Stop in routine ReadIonOrgParameters.\n"},
      {noAnionColon, "for Lambda parameters involving anion number  4. Stop"},
      {shortFile,
       "\n Error - line 11 of the ion-organic parameter file, counted\n from the line that contains \"Lambda(N, H+)   "
       ":\", could not be read\n (a read failure or end-of-file, IOSTAT =     -1).\n Stop in routine "
       "ReadIonOrgParameters.\n"},
  };
  for (const auto& [file, message] : cases) {
    const Outcome o = read(file);
    EXPECT_TRUE(o.stopped);
    EXPECT_NE(o.text.find(message), std::string::npos) << o.text;
  }
}

TEST_F(IonOrganicParameters, WithoutCompoundsEveryLineIsReadAndNothingStored) {
  // With two neutrals there are no compounds. All 29 lines are still read, the leading free text
  // with its colon is ignored, and no pair is stored.
  SPECIES::nNeutrals = 2;
  std::vector<std::string> data(29, " 1 0.5");
  const Outcome o = read(par_file(data, "free text: 1 2\n"));
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_TRUE(LAMBDANC(3, 1) == 0);
}

TEST_F(IonOrganicParameters, TextBeyondColumnOneHundredFiftyIsNotRead) {
  // 128 blanks put the second pair at column 152, past the 150 characters that are read, so only
  // compound 1 gets a value.
  const std::string pad(150 - 18 - 4, ' ');
  const Outcome o = read(par_file({" 1 0.1" + pad + " 2 0.2"}));
  ASSERT_FALSE(o.stopped) << o.text;
  EXPECT_TRUE(LAMBDANC(3, 1) == 0.1Q && LAMBDANC(4, 1) == 0);
}

}  // namespace
