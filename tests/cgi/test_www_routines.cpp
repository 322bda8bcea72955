// The batch text area: where its problem lines are found in the decoded form
// text, and the form faults that end the run with an error paragraph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "web/web_test_support.h"
#include "platform/farray.h"
#include "common/wwwuse.h"
#include "cgi/www_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

using Lines = std::vector<std::string>;

class TextArea : public ::testing::Test {
 protected:
  fort::FArray<int64, 1> ISTART{"ISTARTLINE", 100};
  fort::FArray<int64, 1> IEND{"IENDLINE", 100};
  int64 n = -1;
  void SetUp() override {
    WWWREADDATA_RELATED::reset_state();
    WWWUSE::wwwOutputMode = "normal";
  }
  // The lines found in the form text.
  Lines lines(const std::string& form) {
    n = -1;
    WWW_ROUTINES::WWWTEXTAREA(form, ISTART, IEND, n);
    Lines found;
    for (int64 k = 1; k <= n; ++k) found.push_back(form.substr(ISTART(k) - 1, IEND(k) - ISTART(k) + 1));
    return found;
  }
  eraz_test::Stopped refused(const std::string& form) {
    return web_test::paragraph([&] { WWW_ROUTINES::WWWTEXTAREA(form, ISTART, IEND, n); });
  }
};

// The form text around a text area value.
std::string form(const std::string& area) { return "&model=Model+II&tf=" + area + "&wwwOutputMode=normal&"; }

TEST_F(TextArea, FindsEachLineBetweenTheLineBreaks) {
  struct Case {
    const char* area;
    Lines expected;
  };
  const Case cases[] = {
      {"298 1 2%0D%0A300 1 2", {"298 1 2", "300 1 2"}},
      // Leading and trailing breaks, blank lines and lines of blanks give no problem.
      {"%0D%0A  %0D%0A298 1%0D%0A%0D%0A   %0D%0A  300 2%0D%0A%0D%0A  ", {"298 1", "300 2"}},
      // A line keeps its own trailing blanks.
      {"298 1   %0D%0A300", {"298 1   ", "300"}},
      // Only the upper-case break separates lines.
      {"298%0d%0a300%0D%0A301", {"298%0d%0a300", "301"}},
      // An incomplete break at the end is text of the line.
      {"298%0D%0", {"298%0D%0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(form(c.area)), c.expected) << c.area;
}

TEST_F(TextArea, TakesTheValueOfTheKeyTfNotATextEndingInTf) {
  // "tf=" inside another value, or at the end of another key, is passed over.
  const std::string text = "&note=stf=9+9&xtf=8&tf=298 1%0D%0A299 2&end=1&";
  EXPECT_EQ(lines(text), (Lines{"298 1", "299 2"}));
  // Positions are those of the whole form text; the second line ends before the "&".
  EXPECT_EQ(ISTART(1), 24);
  EXPECT_EQ(IEND(2), static_cast<int64>(text.find("&end")));
}

TEST_F(TextArea, HoldsAHundredLines) {
  std::string area;
  for (int k = 1; k <= 99; ++k) area += std::to_string(k) + "%0D%0A";
  // The hundredth line at the end of the area, or followed by breaks and blanks.
  for (const char* tail : {"100", "100%0D%0A  %0D%0A"}) {
    const Lines found = lines(form(area + tail));
    ASSERT_EQ(found.size(), 100u) << tail;
    EXPECT_EQ(found[99], "100") << tail;
  }
}

TEST_F(TextArea, FaultsOfTheFormEndTheRunWithTheirParagraph) {
  const std::string mark = " <font color=\"red\"><b>Error</b></font> -";
  std::string many;
  for (int k = 1; k <= 101; ++k) many += std::to_string(k) + "%0D%0A";
  struct Case {
    const char* what;
    std::string text;
    const char* mode;
    Lines expected;
  };
  const Case cases[] = {
      {"no text area", "&model=Model+II&xtf=1&", "normal",
       {"", mark + " unable to find the marker indicating the start of", " the text area box in LineIn. Stop in routine",
        " wwwTextArea."}},
      {"not closed", "&model=Model+II&tf=298 1 2", "normal",
       {"", mark + " unable to find the marker indicating the end of", " the text area box in LineIn. Stop in routine",
        " wwwTextArea."}},
      {"empty", form(""), "normal",
       {"", mark + " unable to find the start the data for the first", " problem in the text area box. Stop in routine",
        " wwwTextArea."}},
      {"blanks and breaks only", form("   %0D%0A %0D%0A"), "column",
       {"", mark + " unable to find the start the data for the first", " problem in the text area box. Stop in routine",
        " wwwTextArea."}},
      {"101 lines", form(many), "normal",
       {"", mark + " the number of problems to be solved must not", " exceed  100. Stop in routine wwwTextArea."}},
      {"two lines for a graph", form("298%0D%0A299") + "parametric_page=calc.html&", "graph",
       {"", mark + " the number of problems to be solved (   2)",
        " must lie between  3 and  100 for \"graph\" type output.", " Stop in routine wwwTextArea."}},
  };
  for (const Case& c : cases) {
    WWWUSE::wwwOutputMode = c.mode;
    const eraz_test::Stopped s = refused(c.text);
    EXPECT_EQ(s.status, 1) << c.what;
    EXPECT_EQ(s.records, c.expected) << c.what;
  }
  // One line is enough for the normal and column output, three for a graph.
  WWWUSE::wwwOutputMode = "column";
  EXPECT_EQ(lines(form("298")).size(), 1u);
  WWWUSE::wwwOutputMode = "graph";
  EXPECT_EQ(lines(form("298%0D%0A299%0D%0A300") + "parametric_page=calc.html&").size(), 3u);
}

TEST(SpecialStop, TellsTheUserToChooseTheColumnOutputAndEndsTheRun) {
  const eraz_test::Stopped s = web_test::paragraph([] { WWW_ROUTINES::WWWSPECIALSTOP(); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Lines{"", " <p><b>To the User:</b> graphical output is not yet enabled for",
                              " this type of calculation. Please select the column output",
                              " instead, and submit the form again.</p>"}));
}

TEST(FindStart, SkipsBlanksAndWholeLineBreaksOnly) {
  struct Case {
    const char* text;
    int64 from;
    int64 start;
  };
  const Case cases[] = {
      {"  %0D%0A x", 1, 10}, {"x", 1, 1},  {"ab", 2, 2},       {"  ", 1, 0},
      {"%0D%0A", 1, 0},      {" %0D%0", 1, 2}, {"%0D%0Ax", 7, 7}, {"x ", 3, 0},
  };
  for (const Case& c : cases) {
    int64 start = -1;
    bool end = false;
    WWW_ROUTINES::WWWFINDSTART(c.text, c.from, start, end);
    EXPECT_EQ(start, c.start) << c.text << " from " << c.from;
    EXPECT_EQ(end, c.start == 0) << c.text;
  }
}

}  // namespace
