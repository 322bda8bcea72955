// The checks of a parametric series read from a web form: each fault ends the
// run with its paragraph before any point is run or any buffer made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "input/input_run_support.h"
#include "web/web_test_support.h"
#include "common/wwwuse.h"
#include "web/buffers_routines.h"
#include "web/wwwgetlinein_routines.h"
#include "cgi/www_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

using Records = std::vector<std::string>;
using web_test::Fields;
using web_test::form;

const std::string kMark = " <font color=\"red\"><b>Error</b></font> -";

// Each case in a test calls SetUp and TearDown itself, because gtest runs them only once for each
// TEST_F. SetUp starts a run of the "trop" model and clears the state of the buffer, www,
// read-data and get-line routines. It then sets parametric input and column output, which a case
// can override before it runs.
class Series : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under "trop" the temperature case expects the bounds 180.0000 and 330.0000 K, the model's
    // limits shown to four places.
    input_test::start_run("trop");
    BUFFERS_ROUTINES::reset_state();
    WWW_ROUTINES::reset_state();
    WWWREADDATA_RELATED::reset_state();
    WWWGETLINEIN_RELATED::reset_state();
    WWWUSE::wwwInputMode = "parametric";
    // Column output is the default mode, so a case that names no other mode is checked against the
    // points limits for "column".
    WWWUSE::wwwOutputMode = "column";
  }
  // Only the buffers are freed here; the other routines' state is cleared by the next SetUp.
  void TearDown() override { BUFFERS_ROUTINES::reset_state(); }
  eraz_test::Stopped run(const std::string& text) {
    // web_test::paragraph returns what the stopped call left: its stop status, or -1 when
    // WWWPARAMETRICCALCS returned, and the records it wrote.
    return web_test::paragraph([&] { WWW_ROUTINES::WWWPARAMETRICCALCS(text); });
  }
};

// The paragraph of a stopped series, its records joined: the message is
// wrapped to the width of the page.
std::string joined(const Records& records) {
  std::string text;
  // The first character of each non-empty record, a blank, is dropped, and non-empty records are
  // joined by one space; empty records add nothing. Example: {"", " a b", " c"} gives "", then "a
  // b", then "a b c".
  for (const std::string& r : records) text += (text.empty() || r.empty() ? "" : " ") + r.substr(r.empty() ? 0 : 1);
  return text;
}

// Only the fixed-RH case whose final value is 1.0 expects this note; the case below the range, at
// 0.009, expects the same message without it.
const char* const kNote =
    " <p>Note that the relative humidity cannot be set to a value of 1.0, which is the equilibrium value above pure "
    "water. This is because systems at fixed relative humidity modelled by this program must contain electrolytes. "
    "Such systems would only approach equilibrium with a relative humidity of 1.0 if an infinite amount of liquid "
    "water were present. For this reason the maximum permitted relative humidity is set less than 1.0 by a small "
    "amount.</p>";

// Each names the form's fields with their values as typed, and what to give
// in their place.
TEST_F(Series, FaultsOfTheSeriesStopBeforeAnyPointRuns) {
  // This has no leading blank, unlike the records, because joined drops the blank that opens each
  // record.
  const std::string mark = "<font color=\"red\"><b>Error</b></font> - ";
  // The range of a kind of series, its kind named.
  auto range = [&](const std::string& kind) {
    // The kind is the parametric_type value followed by its description, so range("4, altitude")
    // gives "...(form fields parametric_type, 4, altitude, parametric_start, ".
    return mark + "the initial and final values of the series (form fields parametric_type, " + kind +
           ", parametric_start, ";
  };
  struct Case {
    const char* what;
    Fields changes;
    const char* mode;
    // This is the whole joined paragraph, compared exactly, so any change in wording or wrapping
    // of a message shows here.
    std::string expected;
  };
  // In the x range case, 250 and 250.0001 differ by 0.0001 in 250, a relative 4E-7, which is under
  // the 0.1000E-05 the message names. Points must number from 2 to 100, or from 3 for "graph", and
  // each number appears as typed. The temperature case leaves the start at the form's 280 and sets
  // the stop to 331, just past 330. The altitude case sets its stop to 499, just under 500 mbar.
  const Case cases[] = {
      {"x range", {{"parametric_start", "250"}, {"parametric_stop", "250.0001"}}, "column",
       mark + "the range of the x variable in the calculations (form fields parametric_start, 250, and "
              "parametric_stop, 250.0001) must exceed a relative value of 0.1000E-05. Give a final value "
              "(parametric_stop) that differs from the initial one: the points run from the one to the other."},
      {"one point", {{"parametric_pnts", "1"}}, "normal",
       mark + "the number of points to be calculated (1, form field parametric_pnts) must lie between 2 and 100 for "
              "\"normal\" type output. Give a whole number of points from 2 to 100."},
      {"two points of a graph", {{"parametric_pnts", "2"}, {"parametric_page", "calc.html"}}, "graph",
       mark + "the number of points to be calculated (2, form field parametric_pnts) must lie between 3 and 100 for "
              "\"graph\" type output. Give a whole number of points from 3 to 100."},
      // Beyond the three digits of the old field: shown as typed, never "***".
      {"1000 points", {{"parametric_pnts", "1000"}}, "column",
       mark + "the number of points to be calculated (1000, form field parametric_pnts) must lie between 2 and 100 "
              "for \"column\" type output. Give a whole number of points from 2 to 100."},
      {"temperature", {{"parametric_stop", "331"}}, "column",
       range("1, temperature") + "280, and parametric_stop, 331) must lie between 180.0000 and 330.0000 K. Give temperatures in "
               "kelvin within that range."},
      {"fixed RH of 1", {{"parametric_type", "2"}, {"parametric_start", "0.5"}, {"parametric_stop", "1.0"}}, "column",
       range("2, relative humidity or water") + "0.5, and parametric_stop, 1.0) must lie between 0.0099 and 0.9999 relative humidity. Give relative "
               "humidities within that range, as fractions (0.8 for 80 %)." + kNote},
      {"fixed RH below the range",
       {{"parametric_type", "2"}, {"parametric_start", "0.009"}, {"parametric_stop", "0.5"}}, "column",
       range("2, relative humidity or water") + "0.009, and parametric_stop, 0.5) must lie between 0.0099 and 0.9999 relative humidity. Give relative "
               "humidities within that range, as fractions (0.8 for 80 %)."},
      {"no water",
       {{"parametric_type", "2"}, {"h2og", "2"}, {"parametric_start", "0"}, {"parametric_stop", "1"}}, "column",
       mark + "the initial and final values of the total moles of water in the system (form fields "
              "parametric_type, 2, relative humidity or water, parametric_start, 0, and parametric_stop, 1) must both exceed zero. Give amounts of water, in mol, "
              "above zero."},
      {"mol %", {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "101"}}, "column",
       range("3, ion substitution") + "0, and parametric_stop, 101) must lie between 0 and 100 mol%: the share of the first ion that the "
               "second replaces. Give shares from 0 to 100."},
      {"cation for anion",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "1"},
        {"parametric_var2", "-3"}},
       "column",
       mark + "the ions being substituted for one another (form fields parametric_var1, 1, and parametric_var2, -3) "
              "must be of the same charge type (both cations or both anions). Give two cations, 1 (H+), 2 (NH4+) "
              "or 3 (Na+), or two anions, -2 (SO4--), -3 (NO3-), -4 (Cl-), -5 (Br-) or -6 (OH-)."},
      {"absent ion",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "3"},
        {"parametric_var2", "2"}},
       "column",
       mark + "the ion that is being substituted for (Na(aq), form field parametric_var1, 3) must be present in a "
              "non-zero amount in the initial mixture: its amount, form field sodium, is 0.0000E+00. Give an amount "
              "of it (form field sodium), or substitute for an ion whose amount the form gives."},
      {"absent ion typed as zero",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "3"},
        {"parametric_var2", "2"}, {"sodium", "0.0"}},
       "column",
       mark + "the ion that is being substituted for (Na(aq), form field parametric_var1, 3) must be present in a "
              "non-zero amount in the initial mixture: its amount, form field sodium, is 0.0. Give an amount of it "
              "(form field sodium), or substitute for an ion whose amount the form gives."},
      {"OH-, which the form does not give",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "-6"},
        {"parametric_var2", "-3"}},
       "column",
       mark + "the ion that is being substituted for (OH(aq), form field parametric_var1, -6) must be present in a "
              "non-zero amount in the initial mixture: the form has no field for its amount. Substitute for an ion "
              "whose amount the form gives."},
      {"same ion",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "2"},
        {"parametric_var2", "+2"}},
       "column",
       mark + "the two ions being substituted (NH4(aq), form fields parametric_var1, 2, and parametric_var2, +2) "
              "are identical. Give two different ions of the same charge type; the first must be present in the "
              "initial mixture."},
      {"altitude", {{"parametric_type", "4"}, {"parametric_start", "1000"}, {"parametric_stop", "499"}}, "column",
       range("4, altitude") + "1000, and parametric_stop, 499) must lie between 500.0000 and 1000.0000 mbar. Give pressures in mbar "
               "within that range."},
      {"altitude with moles of water",
       {{"parametric_type", "4"}, {"h2og", "2"}, {"parametric_start", "1000"}, {"parametric_stop", "900"}}, "column",
       mark + "the altitude series takes the water value as the relative humidity of the air parcel: the water "
              "option must be 1, a fixed relative humidity (form field h2og is 2). Give 1 in form field h2og and "
              "the relative humidity in form field water_var, with eql_ice not ticked."},
      {"altitude over ice",
       {{"parametric_type", "4"}, {"eql_ice", "1"}, {"parametric_start", "1000"}, {"parametric_stop", "900"}},
       "column",
       mark + "the altitude series takes the water value as the relative humidity of the air parcel: the water "
              "option must be 1, a fixed relative humidity (form field h2og is 1; form field eql_ice, the humidity "
              "over ice, is ticked). Give 1 in form field h2og and the relative humidity in form field water_var, "
              "with eql_ice not ticked."},
      {"too many compounds", {{"nCompounds", "21"}}, "column",
       mark + "the number of organic compounds (21, form field nCompounds) must lie between 0 and 20. Give the "
              "number of organic compounds that the form describes."},
  };
  // SetUp runs again before each case, so the previous case's stopped state is cleared and the
  // output mode returns to column before this case's mode is set.
  for (const Case& c : cases) {
    SetUp();
    WWWUSE::wwwOutputMode = c.mode;
    // form(c.changes) is the default form with the listed fields replaced or added.
    const eraz_test::Stopped s = run(form(c.changes));
    // Status 1 is the stop that each fault of the series ends the run with.
    EXPECT_EQ(s.status, 1) << c.what;
    EXPECT_EQ(joined(s.records), c.expected) << c.what;
    // No buffers and no point.
    EXPECT_FALSE(BUFFERS_ROUTINES::BUFFER_2A.allocated()) << c.what;
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::iProblem, 0) << c.what;
    TearDown();
  }
}

// The kind of the series is one of four: any other whole number, or none,
// is refused with the field as typed and the four kinds, before any point.
TEST_F(Series, AKindOtherThanOneToFourIsRefusedWithTheFourKinds) {
  // Only the 0, 5 and empty cases check this list; the 100 and -10 cases check the opening of the
  // message alone.
  const std::string kinds =
      "Give the quantity that the series varies: 1 (temperature), 2 (relative humidity, or total water), 3 (one "
      "ion in place of another) or 4 (altitude).";
  struct Case {
    const char* typed;
    std::string says;
  };
  // Each "says" is looked for as a substring of the paragraph. A 20-digit value and 1.5 each get a
  // message of their own rather than the list of kinds.
  const Case cases[] = {
      {"0", "form field parametric_type holds \"0\", which is none of the values it takes. " + kinds},
      {"5", "form field parametric_type holds \"5\", which is none of the values it takes. " + kinds},
      {"100", "form field parametric_type holds \"100\", which is none"},
      {"-10", "form field parametric_type holds \"-10\", which is none"},
      {"", "form field parametric_type is empty, and the run needs its value. " + kinds},
      {"99999999999999999999", "holds \"99999999999999999999\", a whole number too large for an integer."},
      {"1.5", "holds \"1.5\", which is no whole number."},
  };
  for (const Case& c : cases) {
    SetUp();
    const eraz_test::Stopped s = run(form({{"parametric_type", c.typed}}));
    EXPECT_EQ(s.status, 1) << c.typed;
    std::string text = joined(s.records);
    for (const std::string tag : {"<span style=\"font-weight:bold;\">", "</span>"})
      for (std::size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, tag.size());
    EXPECT_NE(text.find(c.says), std::string::npos) << c.typed << "\n" << text;
    // The paragraph must not end with the "Stop in routine" line that messages written to the
    // error unit carry, as ReadModel's do.
    EXPECT_EQ(text.find("Stop in routine"), std::string::npos) << text;
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::iProblem, 0) << c.typed;
    TearDown();
  }
}

// Each case has one bad code, and the message names that code and its field. In the case of 2 and
// 4, the 2 is NH4+ but the 4 lies beyond the three cations, so parametric_var2 is the one named.
TEST_F(Series, IonCodesThatNameNoIonOfTheLineAreRefused) {
  // 0, beyond the cations or anions, and HSO4-, which a problem line does not carry.
  struct Case {
    const char *v1, *v2, *named;
  };
  for (const Case& c : {Case{"0", "1", "0, form field parametric_var1"}, Case{"2", "4", "4, form field parametric_var2"},
                        Case{"-7", "-2", "-7, form field parametric_var1"},
                        Case{"-2", "-1", "-1, form field parametric_var2"},
                        Case{"99", "2", "99, form field parametric_var1"}}) {
    SetUp();
    // The range 0 to 100 passes the mol % check, so the ion codes are the only thing refused.
    const eraz_test::Stopped s = run(form({{"parametric_type", "3"}, {"parametric_start", "0"},
                                           {"parametric_stop", "100"}, {"parametric_var1", c.v1},
                                           {"parametric_var2", c.v2}}));
    EXPECT_EQ(s.status, 1) << c.v1 << " " << c.v2;
    // The match runs from the start of the message up to the first cation of the list that
    // follows.
    EXPECT_NE(joined(s.records).find(std::string("the ion code (") + c.named +
                                     ") names no ion of the input that can be substituted. Give two cations, 1 (H+)"),
              std::string::npos)
        << joined(s.records);
    TearDown();
  }
}

}  // namespace
