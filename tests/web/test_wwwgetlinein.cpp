// Reading the form data of a request: CONTENT_LENGTH, the body, the framing
// "&" and the decoding of "+" and the thirteen escapes.
#include <cctype>
#include <string>

#include "web/web_support.h"
#include "web/wwwgetlinein_routines.h"

namespace {

using eraz_test::capture_stop;
using eraz_test::head;
using eraz_test::Stopped;
using WWWGETLINEIN_ROUTINES::URLDECODE;
using WWWGETLINEIN_ROUTINES::WWWGETLINEIN;

class GetLineIn : public eraz_test::WebTest {
 protected:
  // Reads a request whose CONTENT_LENGTH line is `variables` into a buffer of
  // `capacity` characters; the decoded text up to the closing "&".
  std::string read(std::string_view variables, std::string_view body, std::size_t capacity = 20000) {
    fort::cgi::set_request(variables, body);
    line.assign(capacity, 'x');
    WWWGETLINEIN(line, length);
    return line.substr(0, static_cast<std::size_t>(length));
  }
  std::string decoded(std::string_view body) {
    return read("CONTENT_LENGTH=" + std::to_string(body.size()), body);
  }
  Stopped refused(std::string_view variables, std::string_view body, std::size_t capacity = 20000) {
    return capture_stop([&] { read(variables, body, capacity); });
  }
  std::string line;
  int64 length = 0;
};

TEST_F(GetLineIn, FramesTheBodyAndDecodesPlusBeforeTheEscapes) {
  EXPECT_EQ(decoded("a=1+2&b=x%2By"), "&a=1 2&b=x+y&");
  EXPECT_EQ(length, 13);
  // The rest of the buffer is blank, whatever it held before.
  EXPECT_EQ(line.find_first_not_of(' ', 13), std::string::npos);
  EXPECT_EQ(line.size(), 20000u);
}

// The form as typed, which the messages show, differs only by its commas,
// each where its blank stands in the decoded form.
TEST_F(GetLineIn, DecodesExactlyTheThirteenEscapes) {
  struct Case {
    const char* body;
    const char* text;
    const char* typed = nullptr;  // the form as typed, where it differs
  };
  const Case cases[] = {
      {"k=%2F%5C%3A%28%29%5F%7B%7D", "&k=/\\:()_{}&"},
      {"k=%3D", "&k==&"},                  // an "=" inside a value
      {"k=a%2Cb%09c%20d", "&k=a b c d&", "&k=a,b c d&"},  // comma, tab and blank all become a blank
      {"k=1%2C0&n=%2C%2C%2B%2C", "&k=1 0&n=  + &", "&k=1,0&n=,,+,&"},
      {"k=%%2C2C", "&k=% 2C&", "&k=%,2C&"},  // no comma makes an escape of the text beside it
      {"k=%20%20x", "&k=  x&"},
      {"k=%2f%3d%2c%2C", "&k=/=  &", "&k=/=,,&"},  // hex digits in either case
      {"k=%252F", "&k=%252F&"},            // an escaped "%" is not decoded
      {"tf=1%0D%0A2", "&tf=1%0D%0A2&"},    // line breaks stay for the text area
      {"k=a%26b", "&k=a%26b&"},            // an escaped "&" never separates fields
      {"k=x%20", "&k=x &"},                // a decoded value may end in a blank
      {"k=%2B+%2B", "&k=+ +&"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decoded(c.body), c.text) << c.body;
    EXPECT_EQ(WWWGETLINEIN_RELATED::FormAsTyped, c.typed ? c.typed : c.text) << c.body;
  }
}

TEST_F(GetLineIn, EveryEscapeOfTheTableDecodesToItsCharacterInEitherCase) {
  for (std::size_t k = 0; k < WWWGETLINEIN_RELATED::URLCHARS.size(); ++k) {
    std::string lower(WWWGETLINEIN_RELATED::URLCHARS[k]);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& escape : {std::string(WWWGETLINEIN_RELATED::URLCHARS[k]), lower}) {
      const std::string body = "v=a" + escape + "b";
      EXPECT_EQ(decoded(body), "&v=a" + std::string(WWWGETLINEIN_RELATED::NORMALCHARS[k]) + "b&") << body;
    }
  }
}

// A line of a batch and a value in a message take the escapes left as sent
// where they stand for a mark; none becomes a character a number is written
// with, so no value reads as another number than before.
TEST(LeftEscapes, OnlyTheMarksAreDecoded) {
  struct Case {
    const char* sent;
    const char* typed;
  };
  const Case cases[] = {
      {"1.0 %21 comment", "1.0 ! comment"},
      {"%23%24%25%26%3B%3F%40%5B%5D%7C%7E%27%22%3C%3E", "#$%&;?@[]|~'\"<>"},
      {"%2521", "%21"},                    // the "%" decoded is not read again
      {"1%2E5%2B3%2D1%45%65%30", "1%2E5%2B3%2D1%45%65%30"},  // point, signs, letters and digits stay
      {"%0A%7F%80%20", "%0A%7F%80%20"},    // control bytes, non-ASCII and the blank stay
      {"%2a%2", "*%2"},                    // lower-case hex digits; an escape cut short stays
  };
  for (const Case& c : cases) EXPECT_EQ(WWWGETLINEIN_ROUTINES::DECODELEFTESCAPES(c.sent), c.typed) << c.sent;
}

TEST_F(GetLineIn, ReadsOnlyTheAnnouncedNumberOfCharacters) {
  EXPECT_EQ(read("CONTENT_LENGTH=3", "a=1&b=2"), "&a=1&");
  EXPECT_EQ(read("CONTENT_LENGTH=  +5", "a=1&b=2"), "&a=1&b&");  // leading blanks and a sign
}

TEST_F(GetLineIn, TheLargestBodyFillsTheBufferToItsLastPosition) {
  const std::string body(19998, 'a');
  read("CONTENT_LENGTH=19998", body);
  EXPECT_EQ(length, 20000);
  EXPECT_EQ(line[19999], '&');

  const Stopped s = refused("CONTENT_LENGTH=19999", std::string(19999, 'a'));
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(head(s, 5), (std::vector<std::string>{
                            "",
                            " <p><font color=\"red\"><b>Error</b></font>: the CONTENT_LENGTH of the transmitted data "
                            "string",
                            " (  19999) is greater than the largest length (  19998) that LineIn can",
                            " hold together with the starting and ending \"&\" without truncation. Stop in routine",
                            " wwwGetLineIn.</p>"}));
}

TEST_F(GetLineIn, ALengthThatIsNoWholeNumberIsRefusedInWordsAndShown) {
  struct Case {
    const char* variables;
    const char* why;
    const char* shown;
  };
  const Case cases[] = {{"", "is not set.", "\"\""},
                        {"CONTENT_LENGTH=", "is empty.", "\"\""},
                        {"CONTENT_LENGTH=   ", "is empty.", "\"\""},
                        {"CONTENT_LENGTH=12abc", "is not a whole number.", "\"12abc\""},
                        {"CONTENT_LENGTH=1234567890123456789012345", "is too large a number.",
                         "\"1234567890123456789012345\""},
                        {"CONTENT_LENGTH=<b>\"'", "is not a whole number.", "\"&lt;b&gt;&quot;&#39;\""}};
  for (const Case& c : cases) {
    const Stopped s = refused(c.variables, "a=1");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(head(s, 6),
              (std::vector<std::string>{
                  "", " <p><font color=\"red\"><b>Error</b></font>: a failure occurred when attempting to read the",
                  " content length of the data string posted by the server: the variable",
                  std::string(" CONTENT_LENGTH ") + c.why + " Stop in routine wwwGetLineIn. Variable chdum is printed",
                  " below:</p>", std::string(" ") + c.shown}))
        << c.variables;
  }
}

TEST_F(GetLineIn, ALengthOfZeroOrLessIsRefused) {
  for (const char* value : {"0", "-5"}) {
    const Stopped s = refused(std::string("CONTENT_LENGTH=") + value, "a=1");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(head(s, 5), (std::vector<std::string>{
                              "",
                              " <p><font color=\"red\"><b>Error</b></font>: the CONTENT_LENGTH of the transmitted data "
                              "string",
                              std::string(" (") + (value[0] == '0' ? "    0" : "   -5") +
                                  ") is apparently less than or equal to zero. Variable",
                              " chdum is printed below. Stop in routine wwwGetLineIn.</p>",
                              std::string(" \"") + value + "\""}));
    // The web setting's common stop closes the page after the paragraph.
    EXPECT_EQ(s.records.back(), " </body></html>");
  }
}

TEST_F(GetLineIn, ABodyShorterThanAnnouncedNamesTheCharacterAndShowsWhatWasRead) {
  const Stopped s = refused("CONTENT_LENGTH=10", "a=<b>");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(head(s, 7), (std::vector<std::string>{
                            "",
                            " <p><font color=\"red\"><b>Error</b></font>: a failure occurred when attempting to read "
                            "character",
                            " number     6 of the data string posted by the server (expected length",
                            "     10). I/O Status =                   -1. Stop in routine wwwGetLineIn.",
                            " (The read may have succeeded although its status is not zero.)",
                            " The       5 characters read so far are printed below:</p>",
                            " \"a=&lt;b&gt;\""}));
}

TEST_F(GetLineIn, ABodyEndingInARawBlankIsRefused) {
  const Stopped s = refused("CONTENT_LENGTH=4", "a=1 ");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(head(s, 5), (std::vector<std::string>{
                            "",
                            " <p><font color=\"red\"><b>Error</b></font>: A total of       3 characters have been "
                            "read into LineIn,",
                            " which is different from the CONTENT_LENGTH of the posted",
                            " data string (      4). This should not occur. Stop in",
                            " routine wwwGetLineIn.</p>"}));
}

TEST_F(GetLineIn, AReplacementThatWouldOverflowTheTextIsRefused) {
  std::string text = "&a=%%&    ";  // 10 characters, 6 of text
  URLDECODE(text, "%", "ab");
  EXPECT_EQ(text, "&a=abab&  ");
  std::string full = "&a=%%&   ";
  const Stopped s = capture_stop([&] { URLDECODE(full, "%", "abc"); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(head(s, 4), (std::vector<std::string>{
                            "",
                            " <p><font color=\"red\"><b>Error</b></font>: the length of LineIn (      9) will be "
                            "exceeded if this",
                            " instance of \"abc\" is substituted for \"%\". This should",
                            " not occur. Stop in routine URLDecode.</p>"}));
}

}  // namespace
