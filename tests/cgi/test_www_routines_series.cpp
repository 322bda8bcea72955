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
#include "cgi/www_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

using Records = std::vector<std::string>;
using web_test::Fields;
using web_test::form;

const std::string kMark = " <font color=\"red\"><b>Error</b></font> -";

class Series : public ::testing::Test {
 protected:
  void SetUp() override {
    input_test::start_run("trop");
    BUFFERS_ROUTINES::reset_state();
    WWW_ROUTINES::reset_state();
    WWWREADDATA_RELATED::reset_state();
    WWWUSE::wwwInputMode = "parametric";
    WWWUSE::wwwOutputMode = "column";
  }
  void TearDown() override { BUFFERS_ROUTINES::reset_state(); }
  eraz_test::Stopped run(const std::string& text) {
    return web_test::paragraph([&] { WWW_ROUTINES::WWWPARAMETRICCALCS(text); });
  }
};

TEST_F(Series, FaultsOfTheSeriesStopBeforeAnyPointRuns) {
  const std::string range1 = " the initial and final values of the specified";
  struct Case {
    const char* what;
    Fields changes;
    const char* mode;
    Records expected;
  };
  const Case cases[] = {
      {"x range", {{"parametric_start", "250"}, {"parametric_stop", "250.0001"}}, "column",
       {"", kMark + " the range of the x variable in the calculations ",
        " ( 0.2500000E+03 to  0.2500001E+03) must exceed a relative value of ",
        "  0.1000E-05. Stop in routine wwwParametricCalcs."}},
      {"one point", {{"parametric_pnts", "1"}}, "normal",
       {"", kMark + " the number of points to be calculated (  1)",
        " must lie between  2 and 100 for \"normal\" type output.", " Stop in routine wwwParametricCalcs."}},
      {"two points of a graph", {{"parametric_pnts", "2"}, {"parametric_page", "calc.html"}}, "graph",
       {"", kMark + " the number of points to be calculated (  2)",
        " must lie between  3 and 100 for \"graph\" type output.", " Stop in routine wwwParametricCalcs."}},
      {"101 points", {{"parametric_pnts", "101"}}, "column",
       {"", kMark + " the number of points to be calculated (101)",
        " must lie between  2 and 100 for \"column\" type output.", " Stop in routine wwwParametricCalcs."}},
      {"temperature", {{"parametric_stop", "331"}}, "column",
       {"", kMark + range1, " range must lie between   180.0000 and   330.0000 K. Stop",
        " in routine wwwParametricCalcs."}},
      {"fixed RH of 1", {{"parametric_type", "2"}, {"parametric_start", "0.5"}, {"parametric_stop", "1.0"}}, "column",
       {"", kMark + range1, " range must lie between     0.0099 and     0.9999 relative humidity. Stop",
        " in routine wwwParametricCalcs.", " <p>Note that the relative humidity cannot be set to a value",
        " of 1.0, which is the equilibrium value above pure water.",
        " This is because systems at fixed relative humidity modelled",
        " by this program must contain electrolytes. Such systems",
        " would only approach equilibrium with a relative humidity of",
        " 1.0 if an infinite amount of liquid water were present.",
        " For this reason the maximum permitted relative humidity is", " set less than 1.0 by a small amount.</p>"}},
      {"fixed RH below the range",
       {{"parametric_type", "2"}, {"parametric_start", "0.009"}, {"parametric_stop", "0.5"}}, "column",
       {"", kMark + range1, " range must lie between     0.0099 and     0.9999 relative humidity. Stop",
        " in routine wwwParametricCalcs."}},
      {"no water",
       {{"parametric_type", "2"}, {"h2og", "2"}, {"parametric_start", "0"}, {"parametric_stop", "1"}}, "column",
       {"", kMark + " the initial and final values of the total moles",
        " of water in the system must both exceed zero. Stop in ", " routine wwwParametricCalcs."}},
      {"mol %", {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "101"}}, "column",
       {"", kMark + " the initial and final values of the range must", " lie between 0 and 100 mol%. Stop in routine",
        " wwwParametricCalcs."}},
      {"cation for anion",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "1"},
        {"parametric_var2", "-3"}},
       "column",
       {"", kMark + " the ions being substituted for one another must",
        " be of the same charge type (both cations or both anions).", " Stop in routine wwwParametricCalcs."}},
      {"absent ion",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "3"},
        {"parametric_var2", "2"}},
       "column",
       {"", kMark + " the ion that is being substituted for (Na(aq))", " must be present in a non-zero amount in the initial",
        " mixture. Stop in routine wwwParametricCalcs."}},
      {"same ion",
       {{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"}, {"parametric_var1", "2"},
        {"parametric_var2", "2"}},
       "column",
       {"", kMark + " the two ions being substituted (NH4(aq)) are", " identical. Change the selection to two different ions of",
        " the same charge type. The first ion must be present in", " the initial mixture. Stop in routine wwwParametricCalcs."}},
      {"altitude", {{"parametric_type", "4"}, {"parametric_start", "1000"}, {"parametric_stop", "499"}}, "column",
       {"", kMark + range1, " range must lie between   500.0000 and  1000.0000 mbar. Stop",
        " in routine wwwParametricCalcs."}},
      {"altitude with moles of water",
       {{"parametric_type", "4"}, {"h2og", "2"}, {"parametric_start", "1000"}, {"parametric_stop", "900"}}, "column",
       {"", kMark + " the altitude series takes the water value as the",
        " relative humidity of the air parcel: the water option must be", " 1 (fixed relative humidity). Stop in routine",
        " wwwParametricCalcs."}},
      {"too many compounds", {{"nCompounds", "21"}}, "column",
       {"", kMark + " the number of organic compounds (21) must lie", " between 0 and 20. Stop in routine wwwParametricCalcs."}},
  };
  for (const Case& c : cases) {
    SetUp();
    WWWUSE::wwwOutputMode = c.mode;
    const eraz_test::Stopped s = run(form(c.changes));
    EXPECT_EQ(s.status, 1) << c.what;
    EXPECT_EQ(s.records, c.expected) << c.what;
    // No buffers and no point.
    EXPECT_FALSE(BUFFERS_ROUTINES::BUFFER_2A.allocated()) << c.what;
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::iProblem, 0) << c.what;
    TearDown();
  }
}

TEST_F(Series, IonCodesThatNameNoIonOfTheLineAreRefused) {
  // 0, beyond the cations or anions, and HSO4-, which a problem line does not carry.
  for (const auto& [v1, v2] : std::vector<std::pair<const char*, const char*>>{
           {"0", "1"}, {"2", "4"}, {"-7", "-2"}, {"-2", "-1"}, {"99", "2"}}) {
    SetUp();
    const eraz_test::Stopped s = run(form({{"parametric_type", "3"}, {"parametric_start", "0"},
                                           {"parametric_stop", "100"}, {"parametric_var1", v1},
                                           {"parametric_var2", v2}}));
    EXPECT_EQ(s.status, 1) << v1 << " " << v2;
    ASSERT_EQ(s.records.size(), 4u) << v1 << " " << v2;
    EXPECT_EQ(s.records[2], " can be substituted (cations 1 to 3, anions -2 to -6).");
    TearDown();
  }
}

}  // namespace
