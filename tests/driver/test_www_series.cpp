// Parametric series of a web form run point by point through the pipeline:
// each point's problem line is read like a line of the input file, so the
// table lines of the points show what the series wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "report/print_routines.h"
#include "report/results_related.h"
#include "solver/solver_test_support.h"
#include "common/wwwuse.h"
#include "web/buffers_routines.h"
#include "web/web_test_support.h"
#include "cgi/www_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

using web_test::Fields;
using web_test::form;

class SeriesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    solver_test::fresh_run("trop");
    PRINT_ROUTINES::reset_state();
    RESULTS_RELATED::reset_state();
    BUFFERS_ROUTINES::reset_state();
    WWW_ROUTINES::reset_state();
    WWWREADDATA_RELATED::reset_state();
    WWWUSE::wwwInputMode = "parametric";
    WWWUSE::wwwOutputMode = "normal";
    dir_ = eraz_test::fresh_folder("www_series");
    using namespace UNITS;
    for (auto [unit, number, name] : {std::tuple{&nUnit_Rs1, 120, "dozi.rs1"}, {&nUnit_R2a, 121, "dozi.r2a"},
                                      {&nUnit_R2b, 122, "dozi.r2b"}, {&nUnit_R3a, 123, "dozi.r3a"},
                                      {&nUnit_R3b, 124, "dozi.r3b"}, {&nUnit_Rs4, 125, "dozi.rs4"}}) {
      *unit = number;
      ASSERT_EQ(fort::units::open(number, (dir_ / name).string(),
                                  {fort::units::Status::Replace, fort::units::Position::Rewind,
                                   fort::units::Action::Write, 0}),
                0);
    }
  }
  void TearDown() override {
    fort::units::reset_state();
    UNITS::reset_state();
    PRINT_ROUTINES::reset_state();
    SQP::reset_state();
    std::filesystem::remove_all(dir_);
  }
  eraz_test::Stopped run(const Fields& changes) {
    eraz_test::Stopped s = web_test::paragraph([&] { WWW_ROUTINES::WWWPARAMETRICCALCS(form(changes)); });
    for (int64 u = 120; u <= 125; ++u) fort::units::close(u);
    return s;
  }
  // The value under the column title `title` of a table file in the line of
  // problem k: the field from the title's column to the next title.
  real value(const char* file, const std::string& title, int64 k) {
    const std::vector<std::string> lines = eraz_test::read_lines((dir_ / file).string());
    EXPECT_GT(static_cast<int64>(lines.size()), k) << file;
    if (static_cast<int64>(lines.size()) <= k) return -1;
    const std::string& head = lines[0];
    std::size_t at = head.find(" " + title + " ");
    EXPECT_NE(at, std::string::npos) << title;
    ++at;
    const std::size_t next = head.find_first_not_of(' ', at + title.size());
    real x = -1;
    EXPECT_EQ(fort::read_list(lines[static_cast<std::size_t>(k)].substr(at, next - at), x), 0) << title << " " << k;
    return x;
  }
  std::filesystem::path dir_;
};

// Within the digits the table lines carry (4 for P, at least 6 elsewhere).
void expect_close(real x, real y, const std::string& what, real digits = 1e-5Q) {
  EXPECT_LT(fabsq(x - y), digits * fabsq(y) + 1e-30Q) << what << ": " << fort::format("(2ES16.8)", x, y);
}

TEST_F(SeriesRun, ATemperatureSeriesRunsEveryPointInEqualSteps) {
  // Upwards, then downwards: the series may run either way.
  for (const auto& [start, stop] : {std::pair{"280", "300"}, std::pair{"300", "280"}}) {
    SetUp();
    const eraz_test::Stopped s = run({{"parametric_start", start}, {"parametric_stop", stop}});
    ASSERT_EQ(s.status, -1) << ::testing::PrintToString(s.records);
    EXPECT_EQ(WWW_ROUTINES::ParametricPoints, 5);
    const real step = (std::string(start) == "280" ? 5 : -5);
    for (int64 k = 1; k <= 5; ++k) {
      expect_close(value("dozi.r2a", "T", k), (std::string(start) == "280" ? 280 : 300) + (k - 1) * step, "T");
      expect_close(value("dozi.r2a", "RH", k), 0.8Q, "RH");
    }
    TearDown();
  }
}

TEST_F(SeriesRun, AnIonIsReplacedByTheSameChargeOfAnother) {
  // H+ by NH4+, then SO4-- by NO3- (two nitrate ions for each sulphate).
  struct Case {
    Fields changes;
    const char *ion1, *ion2;
    real amounts1[3], amounts2[3];
  };
  const Case cases[] = {
      {{{"hydrogen", "2.0E-7"}, {"ammonium", "1.0E-7"}, {"sulphate", "1.5E-7"}, {"parametric_var1", "1"},
        {"parametric_var2", "2"}},
       "total_H", "total_NH4", {2.0e-7Q, 1.0e-7Q, 0}, {1.0e-7Q, 2.0e-7Q, 3.0e-7Q}},
      {{{"parametric_var1", "-2"}, {"parametric_var2", "-3"}},
       "total_SO4", "total_NO3", {1.0e-7Q, 0.5e-7Q, 0}, {0, 1.0e-7Q, 2.0e-7Q}},
  };
  for (const Case& c : cases) {
    SetUp();
    Fields f = c.changes;
    f.insert({{"parametric_type", "3"}, {"parametric_start", "0"}, {"parametric_stop", "100"},
              {"parametric_pnts", "3"}});
    const eraz_test::Stopped s = run(f);
    ASSERT_EQ(s.status, -1) << ::testing::PrintToString(s.records);
    for (int64 k = 1; k <= 3; ++k) {
      expect_close(value("dozi.rs4", c.ion1, k), c.amounts1[k - 1], c.ion1);
      expect_close(value("dozi.rs4", c.ion2, k), c.amounts2[k - 1], c.ion2);
    }
    TearDown();
  }
}

TEST_F(SeriesRun, AnAltitudeSeriesStartsFromTheFormsParcel) {
  const eraz_test::Stopped s = run({{"parametric_type", "4"}, {"water_var", "0.3"}, {"parametric_start", "1000"},
                                    {"parametric_stop", "900"}, {"parametric_pnts", "3"}});
  ASSERT_EQ(s.status, -1) << ::testing::PrintToString(s.records);
  // The first point is the form's parcel at 1000 mbar, then it cools, grows and moistens.
  expect_close(value("dozi.r2a", "T", 1), 298.15Q, "T");
  expect_close(value("dozi.r2a", "V", 1), 1, "V");
  expect_close(value("dozi.r2a", "RH", 1), 0.3Q, "RH");
  expect_close(value("dozi.r2a", "P", 1), 1000 / 1013.25Q, "P", 1e-4Q);
  for (int64 k = 2; k <= 3; ++k) {
    EXPECT_LT(value("dozi.r2a", "T", k), value("dozi.r2a", "T", k - 1)) << k;
    EXPECT_GT(value("dozi.r2a", "V", k), value("dozi.r2a", "V", k - 1)) << k;
    EXPECT_GT(value("dozi.r2a", "RH", k), value("dozi.r2a", "RH", k - 1)) << k;
  }
  real T = 0, V = 0, RH = 0;
  WWW_ROUTINES::LAPSERATE(298.15Q, 1, 0.3Q, 1000 / 1013.25Q, 900 / 1013.25Q, T, V, RH);
  expect_close(value("dozi.r2a", "T", 3), T, "T at 900 mbar");
  expect_close(value("dozi.r2a", "RH", 3), RH, "RH at 900 mbar");
}

// A point that the model cannot take ends the series with the points before
// it; the last point solved is the one the advice of the message names.
TEST_F(SeriesRun, APointTheTestRefusesEndsTheSeriesWithThePointsBefore) {
  struct Case {
    const char* what;
    Fields changes;
    int64 solved;
    real last_T;
  };
  const Case cases[] = {
      // 285 to 263 K at RH 0.98: the fourth point (268.5 K) lies above ice saturation.
      {"above ice saturation", {{"water_var", "0.98"}, {"parametric_start", "285"}, {"parametric_stop", "263"}}, 3,
       274},
      // The humidity over ice is taken up to 273.13 K: a series that reaches
      // 273.15 K ends before it, and one to 273.13 K, as advised, runs whole.
      {"over ice to 273.15 K",
       {{"eql_ice", "1"}, {"parametric_start", "263.15"}, {"parametric_stop", "273.15"}, {"parametric_pnts", "3"}},
       2, 268.15Q},
      {"over ice to 273.14 K",
       {{"eql_ice", "1"}, {"parametric_start", "263.14"}, {"parametric_stop", "273.14"}, {"parametric_pnts", "3"}},
       2, 268.14Q},
      {"over ice to 273.13 K, as advised",
       {{"eql_ice", "1"}, {"parametric_start", "263.13"}, {"parametric_stop", "273.13"}, {"parametric_pnts", "3"}},
       3, 273.13Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const eraz_test::Stopped s = run(c.changes);
    EXPECT_EQ(s.status, -1) << ::testing::PrintToString(s.records);
    EXPECT_EQ(WWW_ROUTINES::ParametricPoints, c.solved);
    auto has = [&](const std::string& record) {
      return std::find(s.records.begin(), s.records.end(), record) != s.records.end();
    };
    if (c.solved < 4 && std::string(c.what) != "over ice to 273.13 K, as advised") {
      EXPECT_TRUE(has(fort::format("(1X,'for the first',I4,' problems are displayed on this page.')", c.solved)));
    }
    EXPECT_EQ(has(" Suggestion: give temperatures of at most 273.13 K (form fields"), c.solved == 2)
        << ::testing::PrintToString(s.records);
    expect_close(value("dozi.r2a", "T", c.solved), c.last_T, "T");
    EXPECT_EQ(eraz_test::read_lines((dir_ / "dozi.r2a").string()).size(), static_cast<std::size_t>(c.solved + 1));
    TearDown();
  }
}

TEST_F(SeriesRun, ARefusedPointOfAGraphEndsTheRun) {
  // A graph needs every point: the same series stops the run at its fourth point.
  WWWUSE::wwwOutputMode = "graph";
  const eraz_test::Stopped s = run({{"water_var", "0.98"}, {"parametric_start", "285"}, {"parametric_stop", "263"},
                                    {"parametric_page", "calc.html"}});
  EXPECT_EQ(s.status, 1);
  const auto at = std::find(s.records.begin(), s.records.end(),
                            " The calculations for this graph cannot be completed, and no");
  ASSERT_NE(at, s.records.end());
  EXPECT_EQ(*(at + 1), " results have been retained.");
  EXPECT_EQ(eraz_test::read_lines((dir_ / "dozi.r2a").string()).size(), 4u);
}

}  // namespace
