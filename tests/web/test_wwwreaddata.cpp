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

// Each test starts from the initial read controls, because the base fixture resets the CGI,
// read-data and line-in state in both SetUp and TearDown.
class ReadData : public eraz_test::WebTest {};

// Every error paragraph opens its first record with this text; the record before it is empty, and
// later records begin with a single blank.
const std::string kPrefix = "  <p><font color=\"red\"><b>Error</b></font>: ";
// The readers wrap the offending value or name in this span, so expected records are built with it
// rather than spelled out.
std::string bold(std::string_view t) { return "<span style=\"font-weight:bold;\">" + std::string(t) + "</span>"; }

TEST_F(ReadData, ReadsEachTypeOfValueWithoutItsSurroundingBlanks) {
  // Each field is written &key=value and the form also ends with &, the terminator that the
  // initial controls require of the last value.
  const std::string form = "&temperature=298.15&n= 12 &flag=.true.&name=  Model I &x=1.5d3&y=2&";
  real t = 0, x = 0, y = 0;
  int64 n = 0;
  bool flag = false;
  // The text variable starts as "old" to show that the reader replaces its whole contents.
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
  // "  Model I " loses its leading and trailing blanks, and the 7 characters left are padded with
  // blanks to the 10 that the variable holds.
  EXPECT_EQ(std::string(name.view()), "Model I   ");
  EXPECT_TRUE(x == 1500);
  EXPECT_TRUE(y == 2);
}

TEST_F(ReadData, RealsReadTheSameWithEveryExponentForm) {
  // All six spellings give 1500: e, E, d and D exponents, a signed two-digit exponent, no exponent
  // at all, and a leading sign with a trailing point.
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
    // v starts as the opposite of the expected value, so a reader that left it untouched would
    // fail the check.
    bool v = !c.value;
    WWWREADVALUE("&b=" + std::string(c.text) + "&", "b", v);
    EXPECT_EQ(v, c.value) << c.text;
  }
  bool v = false;
  // The paragraph shows the value raised to upper case ("YES"), so matching is done on the
  // upper-cased text.
  const Stopped s = capture_stop([&] { WWWREADVALUE("&b=yes&", "b", v); });
  EXPECT_EQ(head(s, 5), (std::vector<std::string>{
                            "", kPrefix + "the substring \"" + bold("YES") + "\" should contain a logical value",
                            " for variable \"" + bold("b") + "\" but it is not recognised as one of",
                            " the possibilities (T, F, TRUE, FALSE, .TRUE., or .FALSE.).",
                            " Please check your input. Stop in routine readValue_logical.</p> "}));
}

// The Location reports Case 0 when the key is absent, 1 when the key ends the line, 2 when the
// value is blank, and 3 when a value is found.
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
  // For "&x=  ab c  &", the positions are 1-based and the value is trimmed at both ends: 'a' is
  // character 6, and "ab c" is 4 long.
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
  // The initial key prefix is evidently "&", since only after a blank prefix does "x=" inside
  // "&abx=" count as a match.
  EXPECT_EQ(LOCATEVALUE("&abx=1&", "x").Case, 3);
}

TEST_F(ReadData, WithoutTheTerminatorRuleTheLastValueRunsToTheEnd) {
  // The fourth control switches off the rule that a value must end with &, so "2.5" runs to the
  // end of the line and is read.
  WWWSETREADCONTROLS(std::nullopt, std::nullopt, std::nullopt, false);
  real x = 0;
  WWWREADVALUE("&a=1&x=2.5", "x", x);
  EXPECT_TRUE(x == 2.5Q);

  // The fifth control records a caller name, and the error paragraph then ends with a line naming
  // it.
  WWWSETREADCONTROLS(std::nullopt, std::nullopt, std::nullopt, true, "someCaller");
  const Stopped s = capture_stop([&] { WWWREADVALUE("&a=1&x=<2.5", "x", x); });
  // The section of LineIn in the paragraph is HTML-escaped: & becomes &amp; and < becomes &lt;.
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
  // The blank and missing actions are accepted in any case and with leading blanks, and are stored
  // upper-cased, as the check on BLANK below shows.
  WWWSETREADCONTROLS("&", "blankzerofalse", " BlankZeroFalse");
  WWWREADVALUE(form, "t", t);
  WWWREADVALUE(form, "u", u);
  WWWREADVALUE(form, "missing", m);
  WWWREADVALUE(form, "missing", text);
  // Under BLANKZEROFALSE, a blank field, a field holding only blanks and a missing field all give
  // a real 0, and a missing text field gives blanks.
  EXPECT_TRUE(t == 0 && u == 0 && m == 0);
  EXPECT_EQ(fort::trim(text), "");
  EXPECT_EQ(WWWREADDATA_RELATED::BLANK, "BLANKZEROFALSE");

  WWWSETREADCONTROLS(std::nullopt, "SPECIALVALUE", "specialvalue");
  int64 n = 0;
  // Under SPECIALVALUE, the fourth argument is taken for a blank field and the fifth for a missing
  // one: 5 for "t=", 9 for "missing".
  WWWREADVALUE(form, "t", n, int64{5}, int64{9});
  EXPECT_EQ(n, 5);
  WWWREADVALUE(form, "missing", n, int64{5}, int64{9});
  EXPECT_EQ(n, 9);
  WWWREADVALUE(form, "missing", text, "x", "unknown");
  EXPECT_EQ(fort::trim(text), "unknown");
}

TEST_F(ReadData, TheReadControlsRefuseAnUnknownActionOrALongPrefix) {
  // "&amp;x" is 6 characters, one more than the 5 allowed for a prefix; the paragraph shows it
  // escaped once more, as "&amp;amp;x".
  const Stopped w1 = capture_stop([] { WWWSETREADCONTROLS("&amp;x"); });
  EXPECT_EQ(head(w1, 4), (std::vector<std::string>{
                             "", kPrefix + "the character argument PREPEND (" + bold("&amp;amp;x") + "), is longer",
                             " than the maximum allowed which is  5. Stop in routine", " wwwSetReadControls.</p> "}));
  // The caller named in the same call that fails already appears in the closing line of that
  // call's paragraph.
  const Stopped w2 = capture_stop([] { WWWSETREADCONTROLS(std::nullopt, "zero", std::nullopt, std::nullopt, "me"); });
  EXPECT_EQ(head(w2, 5), (std::vector<std::string>{
                             "", kPrefix + "the character argument BLANK (" + bold("ZERO") + "), is invalid.",
                             " Stop in routine wwwSetReadControls.</p> ", "",
                             "  <p>(Called from me as generic subroutine wwwReadValue.)</p> "}));
  const Stopped w3 = capture_stop([] { WWWSETREADCONTROLS(std::nullopt, std::nullopt, "Trapped"); });
  // Record 0 is the empty line, so record 1 holds the paragraph's first line.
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
      // A field that the controls trap is refused as a field of the form,
      // never with the reader's words (Case, TRAP, LineIn).
      {"missing field under the initial controls, no caller yet",
       [] {
         real x;
         // Under the initial controls, a missing field is refused as the user's form field;
         // neither LineIn nor a routine name appears in the message.
         WWWREADVALUE("&a=1&", "x", x);
       },
       {"", kPrefix + "form field " + bold("x") + " is not in the form, and the run needs it. Give it a",
        " value.</p> "}},
      {"blank field",
       [] {
         real x;
         WWWREADVALUE("&x= &", "x", x);
       },
       {"", kPrefix + "form field " + bold("x") + " is empty, and the run needs its value. Give it a",
        " value.</p> "}},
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
         // The missing BLANKVal argument is refused even though this field holds a value, so the
         // check runs before the value is looked at.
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
         // Twenty-five letters are given for a 20-character variable; the message reports both
         // counts and shows the text.
         WWWREADVALUE("&v=abcdefghijklmnopqrstuvwxy&", "v", v);
       },
       {"", kPrefix + "form field " + bold("v") + " holds 25 characters (\"" + bold("abcdefghijklmnopqrstuvwxy") +
                  "\"),",
        " more than the 20 it may hold. Give a value of at most 20", " characters.</p> "}},
      {"special text longer than its variable",
       [] {
         WWWSETREADCONTROLS(std::nullopt, std::nullopt, "SPECIALVALUE");
         fort::FChar<5> v;
         // Only the missing-field value is passed; "unknown" is 7 characters long, which exceeds
         // the 5 that v holds.
         WWWREADVALUE("&a=1&", "v", v, std::nullopt, "unknown");
       },
       {"", kPrefix + "the length of character string SPECIALVal (   7)",
        " exceeds that of VarValue (   5) to which it should be",
        " assigned. SPECIALVal is printed below. Stop in routine", " assignDefault_char.</p>",
        " \"" + bold("unknown") + "\" "}},
      {"unknown error code",
       [] { ERRORHANDLER(77); },
       {"", kPrefix + "the value of the error code (  77) generated by a",
        " generic wwwReadValue routine is not recognised. Stop", " in routine ErrorHandler</p> "}},
  };
  for (const Case& c : cases) {
    // Several cases change the controls, and the fixture resets state only once per test, so each
    // case resets it again here.
    WWWREADDATA_RELATED::reset_state();
    const Stopped s = capture_stop(c.call);
    // Every case must end the run with status 1.
    EXPECT_EQ(s.status, 1) << c.what;
    EXPECT_EQ(head(s, c.lines.size()), c.lines) << c.what;
    // No caller has set the controls: no caller line follows the message.
    const bool caller_line = s.records.size() > c.lines.size() + 1 &&
                             s.records[c.lines.size() + 1].find("(Called from") != std::string::npos;
    EXPECT_FALSE(caller_line) << c.what;
  }
}

// The records of a stopped run as one text, each without its leading blank,
// the bold span of a value written as `open` and `close`.
std::string joined(const Stopped& s, const std::string& open, const std::string& close) {
  std::string text;
  // The first record is empty, so the text stays empty after it and the next record keeps one of
  // its two leading blanks. That is why the check at 315 finds " <p>" at position 0.
  for (const std::string& r : s.records) text += (text.empty() ? "" : " ") + r.substr(r.empty() ? 0 : 1);
  // 32 is the length of the span's opening tag, and 7 at 239 is the length of "</span>".
  for (std::size_t at; (at = text.find("<span style=\"font-weight:bold;\">")) != std::string::npos;)
    text.replace(at, 32, open);
  for (std::size_t at; (at = text.find("</span>")) != std::string::npos;) text.replace(at, 7, close);
  return text;
}

// A number field takes the numbers a problem line takes, read as the line
// reads them: a value written non-zero is not zero, however small.
TEST_F(ReadData, NumbersReadAsTheProblemLineReadsThem) {
  struct Case {
    const char* value;
    real x;
  };
  // 0x1p-16494Q is 2^-16494, the least positive value of the quad format. A written value below
  // it, such as 1e-5000, must read as this value and not as 0.
  const real smallest = 0x1p-16494Q;
  // "0e-5000" and "-0" are written as zero and must read as 0; "5." and ".5" show that a point at
  // either end is accepted.
  for (const Case& c : {Case{"1e-5000", smallest}, Case{"-1E-5000", -smallest}, Case{"0e-5000", 0},
                        Case{"1e-300", 1e-300Q}, Case{"-0", 0}, Case{"5.", 5}, Case{".5", 0.5Q}}) {
    real x = 7;
    WWWREADVALUE("&x=" + std::string(c.value) + "&", "x", x);
    EXPECT_TRUE(x == c.x) << c.value;
  }
}

// A value that a number field cannot hold is refused with the form field, the
// value as typed and what to write: never read as another number (1 0 as 10,
// e5 as 0), never an IOSTAT code.
TEST_F(ReadData, ValuesThatAreNoNumberOfTheFieldAreRefusedAsTyped) {
  struct Case {
    bool integer;
    const char* value;  // as LineIn holds it
    const char* says;   // the message, its lines joined
  };
  // "%21" reaches the reader undecoded, yet the message shows "!", so the value is decoded before
  // it is quoted.
  const Case cases[] = {
      {false, "1 0", "holds \"<b>1 0</b>\", with a blank inside it, which parts it in two: the field takes one "
                     "number. Write one number without blanks."},
      {false, "298.15 %21 comment",
       "holds \"<b>298.15 ! comment</b>\", with text after the number 298.15: the field takes one number and no "
       "comment. Remove the text after the number."},
      {false, "e5", "holds \"<b>e5</b>\", which is no number. Write a number: digits with at most one decimal "
                    "point, and an exponent if any (E, e, D or d, a sign and digits), as 298.15 or 2.0E-8."},
      {false, ".", "holds \"<b>.</b>\", which is no number."},
      {false, "-", "holds \"<b>-</b>\", which is no number."},
      {false, "1.5+3", "holds \"<b>1.5+3</b>\", which is no number."},
      {false, "2.9815Q2", "holds \"<b>2.9815Q2</b>\", which is no number."},
      {false, "NaN", "holds \"<b>NaN</b>\", which is no number."},
      {false, "-inf", "holds \"<b>-inf</b>\", which is no number."},
      {false, "1e<b>", "holds \"<b>1e&lt;b&gt;</b>\", which is no number."},
      {false, "1e5000", "holds \"<b>1e5000</b>\", a number beyond the largest the program holds (about "
                        "1.19E+4932). Write the value with a smaller exponent."},
      {false, "22222222222222222222222222222222222222222222222222.5",
       "holds \"<b>22222222222222222222222222222222222222222222222222.5</b>\", 52 characters long; a number may "
       "have at most 50. Write it with fewer digits.</p>"},
      {true, "1.5", "holds \"<b>1.5</b>\", which is no whole number. The field takes a whole number, written "
                    "without a decimal point or an exponent."},
      {true, "12a", "holds \"<b>12a</b>\", which is no number."},
      {true, "1 0", "holds \"<b>1 0</b>\", with a blank inside it, which parts it in two: the field takes one whole "
                    "number. Write one whole number without blanks."},
      {true, "99999999999999999999",
       "holds \"<b>99999999999999999999</b>\", a whole number too large for an integer. Integers lie from "
       "-9223372036854775808 to 9223372036854775807. Give the whole number the field takes.</p>"},
      {true, "111111111111111111111111111111111111111111111111111",
       "holds \"<b>111111111111111111111111111111111111111111111111111</b>\", 51 characters long; a number may "
       "have at most 50."},
  };
  for (const Case& c : cases) {
    WWWREADDATA_RELATED::reset_state();
    // A caller is set here so that the checks at 319 and 320 show it is still left out of the
    // message for a value the user typed.
    WWWSETREADCONTROLS(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "someCaller");
    const std::string form = "&n=" + std::string(c.value) + "&";
    const Stopped s = capture_stop([&] {
      if (c.integer) {
        int64 n = 0;
        WWWREADVALUE(form, "n", n);
      } else {
        real x = 0;
        WWWREADVALUE(form, "n", x);
      }
    });
    EXPECT_EQ(s.status, 1) << c.value;
    const std::string text = joined(s, "<b>", "</b>");
    // Whichever reason is given, the message opens by naming the form field n in bold.
    EXPECT_EQ(text.find(" <p><font color=\"red\"><b>Error</b></font>: form field <b>n</b> "), 0u) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.value << "\n" << text;
    // No IOSTAT code may reach the user, whichever way the number fails to read.
    EXPECT_EQ(text.find("IOSTAT"), std::string::npos) << text;
    // The value is the user's: no routine of the program is named.
    EXPECT_EQ(text.find("Called from"), std::string::npos) << text;
    EXPECT_EQ(text.find("Stop in"), std::string::npos) << text;
  }
}

// A form read from a request is shown as typed: its commas as commas, and the
// decimal comma told what to write.
TEST_F(ReadData, AValueOfARequestIsShownAsTypedWithTheDecimalCommaAdvice) {
  struct Case {
    const char* body;
    const char* says;
  };
  const Case cases[] = {
      {"t=298%2C15", "\"298,15\", a number written with a decimal comma, which the field does not take: a comma is "
                     "no decimal point. Write the decimal point as a point (298.15)."},
      {"t=2%2C0E-7", "\"2,0E-7\", a number written with a decimal comma"},
      {"t=1%2C0%2C5", "\"1,0,5\", with a comma in it: the field takes one number, and a comma is no decimal point. "
                      "Write one number, with a point for its decimal point."},
      // The comma of a separator is no decimal comma: no advice that reads as no number.
      {"t=298.15%2C1.0", "\"298.15,1.0\", with a comma in it: the field takes one number"},
      // A comma before or after the number is refused as typed, as the input
      // files refuse "0.5,": never read as the number beside it.
      {"t=298.15%2C", "\"298.15,\", with a comma after the number: the field takes one number and no comma. Write "
                      "the number alone (298.15)."},
      {"t=%2C298.15", "\",298.15\", with a comma before the number"},
      {"t=+%2C+298.15", "\", 298.15\", with a comma before the number"},
      {"t=298.15%2C%2C", "\"298.15,,\", with a comma after the number"},
      {"t=%2C", "\",\", and no value besides: a comma is neither a value nor a decimal point. Write the value "
                "without the comma, or leave the field empty."},
  };
  for (const Case& c : cases) {
    // SetUp runs again for each case, because set_request changes the CGI state that it clears.
    SetUp();
    // The body is URL-encoded, so each %2C arrives as a comma once WWWGETLINEIN has decoded the
    // request into line.
    fort::cgi::set_request("CONTENT_LENGTH=" + std::to_string(std::string_view(c.body).size()), c.body);
    // The line starts as 200 blanks; WWWGETLINEIN fills it and sets length, and the reader is
    // given the trimmed text.
    std::string line(200, ' ');
    int64 length = 0;
    WWWGETLINEIN_ROUTINES::WWWGETLINEIN(line, length);
    real x = 0;
    const Stopped s = capture_stop([&] { WWWREADVALUE(fort::trim(line), "t", x); });
    EXPECT_EQ(s.status, 1) << c.body;
    // The bold markers are dropped, so the expected text can be written without tags.
    const std::string text = joined(s, "", "");
    EXPECT_NE(text.find(c.says), std::string::npos) << c.body << "\n" << text;
    EXPECT_EQ(text.find("298.15.1.0"), std::string::npos) << text;
  }
}

TEST_F(ReadData, UpperCaseRaisesOnlyTheLettersBeforeTheTrailingBlanks) {
  // '{' is the character just after 'z', so leaving it unchanged shows that only a to z are
  // raised; '_' and the digits are kept as well.
  std::string s = "abz AZ _1{ ";
  MAKEUPPERCASE(s);
  EXPECT_EQ(s, "ABZ AZ _1{ ");
}

}  // namespace
