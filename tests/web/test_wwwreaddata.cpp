// Typed form values: the read controls, locating a field, the four readers
// and their error paragraphs.
#include <string>

#include "common/string_routines.h"
#include "web/web_support.h"

namespace {

using namespace WWWREADDATA_ROUTINES;
using eraz_test::capture_stop;
using eraz_test::head;
using eraz_test::Stopped;

class ReadData : public eraz_test::WebTest {};

const std::string kPrefix = "  <p><font color=\"red\"><b>Error</b></font>: ";
std::string bold(std::string_view t) { return "<span style=\"font-weight:bold;\">" + std::string(t) + "</span>"; }

TEST_F(ReadData, ReadsEachTypeOfValueWithoutItsSurroundingBlanks) {
  const std::string form = "&temperature=298.15&n= 12 &flag=.true.&name=  Model I &x=1.5d3&y=2&";
  real t = 0, x = 0, y = 0;
  int64 n = 0;
  bool flag = false;
  fort::FChar<10> name = "old";
  WWWREADVALUE(form, "temperature", t);
  WWWREADVALUE(form, "n", n);
  WWWREADVALUE(form, "flag", flag);
  WWWREADVALUE(form, "name", name);
  WWWREADVALUE(form, "x", x);
  WWWREADVALUE(form, "y", y);
  EXPECT_TRUE(t == 298.15Q);
  EXPECT_EQ(n, 12);
  EXPECT_TRUE(flag);
  EXPECT_EQ(std::string(name.view()), "Model I   ");
  EXPECT_TRUE(x == 1500);
  EXPECT_TRUE(y == 2);
}

TEST_F(ReadData, RealsReadTheSameWithEveryExponentForm) {
  for (const char* v : {"1.5e3", "1.5E3", "1.5d3", "1.5D+03", "1500", "+1500."}) {
    real x = 0;
    WWWREADVALUE("&x=" + std::string(v) + "&", "x", x);
    EXPECT_TRUE(x == 1500) << v;
  }
}

TEST_F(ReadData, TruthValuesAreTheSixWordsInAnyCase) {
  struct Case {
    const char* text;
    bool value;
  };
  for (const Case& c : {Case{"T", true}, Case{"true", true}, Case{".True.", true}, Case{"f", false},
                        Case{"FALSE", false}, Case{".false.", false}}) {
    bool v = !c.value;
    WWWREADVALUE("&b=" + std::string(c.text) + "&", "b", v);
    EXPECT_EQ(v, c.value) << c.text;
  }
  bool v = false;
  const Stopped s = capture_stop([&] { WWWREADVALUE("&b=yes&", "b", v); });
  EXPECT_EQ(head(s, 5), (std::vector<std::string>{
                            "", kPrefix + "the substring \"" + bold("YES") + "\" should contain a logical value",
                            " for variable \"" + bold("b") + "\" but it is not recognised as one of",
                            " the possibilities (T, F, TRUE, FALSE, .TRUE., or .FALSE.).",
                            " Please check your input. Stop in routine readValue_logical.</p> "}));
}

TEST_F(ReadData, LocatesAWholeKeyAndTellsEachCase) {
  struct Case {
    const char* form;
    int64 Case_, start, len;
  };
  const Case cases[] = {
      {"&abx=1&", 0, 0, 0},         // a key never matches the end of a longer one
      {"&x=", 1, 0, 0},             // no room for a value
      {"&x=&y=1&", 2, 0, 0},
      {"&x=   &", 2, 0, 0},
      {"&x=  ab c  &", 3, 6, 4},
      {"&x=1&x=2&", 3, 4, 1},       // the first occurrence wins
      {"&X=1&", 0, 0, 0},           // keys are case-sensitive
  };
  for (const Case& c : cases) {
    const Location at = LOCATEVALUE(c.form, "x");
    EXPECT_EQ(at.Case, c.Case_) << c.form;
    if (c.Case_ == 3) {
      EXPECT_EQ(at.STARTVALUE, c.start) << c.form;
      EXPECT_EQ(at.LENVALUE, c.len) << c.form;
    }
  }
  // Without a prefix the bare name matches the end of a longer key.
  WWWSETREADCONTROLS("   ");
  EXPECT_EQ(LOCATEVALUE("&abx=1&", "x").Case, 3);
}

TEST_F(ReadData, WithoutTheTerminatorRuleTheLastValueRunsToTheEnd) {
  WWWSETREADCONTROLS(std::nullopt, std::nullopt, std::nullopt, false);
  real x = 0;
  WWWREADVALUE("&a=1&x=2.5", "x", x);
  EXPECT_TRUE(x == 2.5Q);

  WWWSETREADCONTROLS(std::nullopt, std::nullopt, std::nullopt, true, "someCaller");
  const Stopped s = capture_stop([&] { WWWREADVALUE("&a=1&x=<2.5", "x", x); });
  EXPECT_EQ(head(s, 8), (std::vector<std::string>{
                            "", kPrefix + "an ampersand (&) is expected as a terminator to the",
                            " value in LineIn, but it has not been found. The relevant",
                            " section of LineIn is printed below. Stop in routine", " locateValue.</p>",
                            " \"" + bold("&amp;x=&lt;2.5") + "\" ", "",
                            "  <p>(Called from someCaller as generic subroutine wwwReadValue.)</p> "}));
}

TEST_F(ReadData, MissingAndBlankFieldsFollowTheControls) {
  const std::string form = "&t=&u= &";
  real t = 7, u = 7, m = 7;
  fort::FChar<11> text = "x";
  WWWSETREADCONTROLS("&", "blankzerofalse", " BlankZeroFalse");
  WWWREADVALUE(form, "t", t);
  WWWREADVALUE(form, "u", u);
  WWWREADVALUE(form, "missing", m);
  WWWREADVALUE(form, "missing", text);
  EXPECT_TRUE(t == 0 && u == 0 && m == 0);
  EXPECT_EQ(fort::trim(text), "");
  EXPECT_EQ(WWWREADDATA_RELATED::BLANK, "BLANKZEROFALSE");

  WWWSETREADCONTROLS(std::nullopt, "SPECIALVALUE", "specialvalue");
  int64 n = 0;
  WWWREADVALUE(form, "t", n, int64{5}, int64{9});
  EXPECT_EQ(n, 5);
  WWWREADVALUE(form, "missing", n, int64{5}, int64{9});
  EXPECT_EQ(n, 9);
  WWWREADVALUE(form, "missing", text, "x", "unknown");
  EXPECT_EQ(fort::trim(text), "unknown");
}

TEST_F(ReadData, TheReadControlsRefuseAnUnknownActionOrALongPrefix) {
  const Stopped w1 = capture_stop([] { WWWSETREADCONTROLS("&amp;x"); });
  EXPECT_EQ(head(w1, 4), (std::vector<std::string>{
                             "", kPrefix + "the character argument PREPEND (" + bold("&amp;amp;x") + "), is longer",
                             " than the maximum allowed which is  5. Stop in routine", " wwwSetReadControls.</p> "}));
  const Stopped w2 = capture_stop([] { WWWSETREADCONTROLS(std::nullopt, "zero", std::nullopt, std::nullopt, "me"); });
  EXPECT_EQ(head(w2, 5), (std::vector<std::string>{
                             "", kPrefix + "the character argument BLANK (" + bold("ZERO") + "), is invalid.",
                             " Stop in routine wwwSetReadControls.</p> ", "",
                             "  <p>(Called from me as generic subroutine wwwReadValue.)</p> "}));
  const Stopped w3 = capture_stop([] { WWWSETREADCONTROLS(std::nullopt, std::nullopt, "Trapped"); });
  EXPECT_EQ(w3.records.at(1), kPrefix + "the character argument NONEXIST (" + bold("TRAPPED") + "), is invalid.");
}

// The messages of the generic reader, each from the smallest call that shows it.
TEST_F(ReadData, EveryReaderErrorHasItsParagraph) {
  struct Case {
    const char* what;
    void (*call)();
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"missing field under the initial controls, no caller yet",
       [] {
         real x;
         WWWREADVALUE("&a=1&", "x", x);
       },
       {"", kPrefix + "variable \"" + bold("x") + "\" has not been found in the LineIn. Case",
        " is equal to " + bold("0") + ", and the value of NONEXIST is \"" + bold("TRAP") + "\".",
        " Stop in generic routine wwwReadValue.</p> "}},
      {"blank field",
       [] {
         real x;
         WWWREADVALUE("&x= &", "x", x);
       },
       {"", kPrefix + "variable \"" + bold("x") + "\" is either blank or empty. The value",
        " of Case is " + bold("2") + ", and the value of BLANK is \"" + bold("TRAP") + "\".",
        " Stop in generic routine wwwReadValue.</p> "}},
      {"empty form",
       [] {
         real x;
         WWWREADVALUE("   ", "x", x);
       },
       {"", kPrefix + "LineIn, which should contain the data being searched for,",
        " has no content. Stop in generic routine wwwReadValue.</p> "}},
      {"blank name",
       [] {
         real x;
         WWWREADVALUE("&x=1&", " ", x);
       },
       {"", kPrefix + "the string containing the name of the variable to be",
        " searched for is blank. Stop generic routine wwwReadValue.</p> "}},
      {"special value not passed, although the field holds a value",
       [] {
         WWWSETREADCONTROLS(std::nullopt, "SPECIALVALUE");
         real x;
         WWWREADVALUE("&x=1&", "x", x);
       },
       {"", kPrefix + "the value of " + bold("BLANK") + " is set to \"SPECIALVALUE\" but ",
        " the optional argument " + bold("BLANKVal") + " (which contains the value",
        " to be assigned to variable \"" + bold("x") + "\" for this case) is not",
        " present in the call of wwwReadValue. Stop in generic", " routine wwwReadValue.</p> "}},
      {"text longer than its variable",
       [] {
         fort::FChar<20> v;
         WWWREADVALUE("&v=abcdefghijklmnopqrstuvwxy&", "v", v);
       },
       {"", kPrefix + "the character string (total length   20 characters),",
        " for variable \"" + bold("v") + "\" is too short to contain the value",
        " input by the user, which is printed below. Give a value of at",
        " most 20 characters. Stop in routine readValue_char.</p>",
        " \"" + bold("abcdefghijklmnopqrstuvwxy") + "\" "}},
      {"special text longer than its variable",
       [] {
         WWWSETREADCONTROLS(std::nullopt, std::nullopt, "SPECIALVALUE");
         fort::FChar<5> v;
         WWWREADVALUE("&a=1&", "v", v, std::nullopt, "unknown");
       },
       {"", kPrefix + "the length of character string SPECIALVal (   7)",
        " exceeds that of VarValue (   5) to which it should be",
        " assigned. SPECIALVal is printed below. Stop in routine", " assignDefault_char.</p>",
        " \"" + bold("unknown") + "\" "}},
      {"integer that cannot be read",
       [] {
         int64 n;
         WWWREADVALUE("&n=1.5&", "n", n);
       },
       {"", kPrefix + "failed to read an integer value for \"" + bold("n") + "\" from the data entered",
        " by the user. IOSTAT is equal to 5010. Please check your", " input, which is printed below. Stop in routine",
        " readVar_integer.</p>", " \"" + bold("1.5") + "\" "}},
      {"real that cannot be read, shown as entered",
       [] {
         real x;
         WWWREADVALUE("&x=1e<b>&", "x", x);
       },
       {"", kPrefix + "failed to read a real value for \"" + bold("x") + "\" from the data entered",
        " by the user. IOSTAT is equal to 5010. Please check your", " input, which is printed below. Stop in routine",
        " readVar_real.</p>", " \"" + bold("1e&lt;b&gt;") + "\" "}},
      {"integer of 51 digits",
       [] {
         int64 n;
         WWWREADVALUE("&n=" + std::string(51, '1') + "&", "n", n);
       },
       {"", kPrefix + "the substring from which an integer value is to be read",
        " for variable \"" + bold("n") + "\" has a trimmed length of greater than",
        "  50 characters. This is too long, and it is probable that",
        " there is an error. Please check your input, which is",
        " printed below. Stop in routine readVar_integer.</p>", " \"" + bold(std::string(51, '1')) + "\" "}},
      {"unknown error code",
       [] { ERRORHANDLER(77); },
       {"", kPrefix + "the value of the error code (  77) generated by a",
        " generic wwwReadValue routine is not recognised. Stop", " in routine ErrorHandler</p> "}},
  };
  for (const Case& c : cases) {
    WWWREADDATA_RELATED::reset_state();
    const Stopped s = capture_stop(c.call);
    EXPECT_EQ(s.status, 1) << c.what;
    EXPECT_EQ(head(s, c.lines.size()), c.lines) << c.what;
    // No caller has set the controls: no caller line follows the message.
    const bool caller_line = s.records.size() > c.lines.size() + 1 &&
                             s.records[c.lines.size() + 1].find("(Called from") != std::string::npos;
    EXPECT_FALSE(caller_line) << c.what;
  }
}

TEST_F(ReadData, NumbersThatAreNoFiniteValuesAreRefused) {
  for (const char* v : {"NaN", "Infinity", "-inf", "12a", "1 .5."}) {
    real x = 0;
    const Stopped s = capture_stop([&] { WWWREADVALUE("&x=" + std::string(v) + "&", "x", x); });
    EXPECT_EQ(s.status, 1) << v;
    ASSERT_GE(s.records.size(), 2u) << v;
    EXPECT_NE(s.records[1].find("failed to read a real value"), std::string::npos) << v;
  }
  // A real of 51 characters: the run ends through the common stop.
  real x = 0;
  const Stopped s = capture_stop([&] { WWWREADVALUE("&x=" + std::string(51, '2') + "&", "x", x); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records.at(1), kPrefix + "the substring from which a real value is to be read");
  EXPECT_EQ(s.records.at(5), " printed below. Stop in routine readVar_real.</p>");
}

TEST_F(ReadData, UpperCaseRaisesOnlyTheLettersBeforeTheTrailingBlanks) {
  std::string s = "abz AZ _1{ ";
  MAKEUPPERCASE(s);
  EXPECT_EQ(s, "ABZ AZ _1{ ");
}

}  // namespace
