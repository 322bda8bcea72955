// The check of a point of a parametric web series before it runs.
#include <algorithm>
#include <string>

#include "cgi/www_routines.h"
#include "input/input_routines.h"
#include "diagnostics/diagnostics_support.h"
#include "input/getdata_related.h"
#include "thermo/chemmodel_routines.h"
#include "web/www_routines_data.h"

namespace {

using namespace diag_test;

class Parametrics : public DiagnosticsTest {
 public:
  // The point under test; the messages call it problem 5 and the exit line says results for the
  // first 4 problems are shown, one fewer than this point.
  int64 point = 5;
  // Set by ERROR_PARAMETRICS to "exit", "continue" or "stop", as the tests below expect, telling
  // the caller what to do after this point.
  fort::FChar<8> action;
  // Form text that the suggestions quote for parametric_start; when it is empty, the suggestion
  // instead shows GETDATA_RELATED::ParametricStart converted to mbar.
  std::string start_typed;
  void SetUp() override {
    DiagnosticsTest::SetUp();
    // The routine's state is reset before the series is described, so the loops below can call
    // SetUp again to restore these defaults between cases.
    WWW_ROUTINES::reset_state();
    WWW_ROUTINES::ParametricPoints = 10;
    // The series as typed on the form, which the suggestions name.
    start_typed = "250";
    WWW_ROUTINES::ParametricType = 1;
    WWWUSE::wwwOutputMode = "normal";
    // Tests change this option to reach other checks: -1 for the humidity-over-ice path and 2 for
    // the in-limits point.
    OPT(5, 1) = 1;
    // 263.15 K is below freezing, so a humidity above the ice-saturation value reaches the ice
    // check used by several tests.
    T = 263.15Q;
    P = 0.5Q;
    RH = 0.5Q;
  }
  // Clears action first so each result reflects only this call; the stop field is always passed as
  // the typed text "2.8e2", and written() captures the records and whether the run stopped.
  Written check() {
    action = "";
    return written([&] { WWW_ROUTINES::ERROR_PARAMETRICS(RH, T, P, OPT, point, action, start_typed, "2.8e2"); });
  }
};

// The two records that follow an error paragraph in the normal and column output modes, before the
// suggestion.
const char* const kExitLine =
    " No further calculations can be carried out, and the results\n"
    " for the first   4 problems are displayed on this page.\n";

TEST_F(Parametrics, ALapseRatePointOutsideTheModelLimits) {
  // Type 4 is the lapse-rate series; 170 K lies below the 180 K lower limit quoted in the message.
  WWW_ROUTINES::ParametricType = 4;
  T = 170;
  EXPECT_EQ(text(check().records), std::string("\n"
                                               " Error - on problem    5 of a total of   10 lapse rate\n"
                                               " calculations. Current conditions are:\n"
                                               "     T = 170.00 K,\n"
                                               "     P = 0.5000 atm [ 506.6 mbar],\n"
                                               "    RH = 0.5000.\n"
                                               " The temperature above, determined by the lapse rate for the\n"
                                               " current pressure, is outside the range of model\n"
                                               " validity. The permitted ranges are: 180.00< T <330.00 K,\n"
                                               " and 0.0099< RH <0.9999.\n") +
                                       kExitLine +
                                       " Suggestion: change the pressures of the series (form fields\n"
                                       " parametric_start, 250, and parametric_stop, 2.8e2, in mbar) or\n"
                                       " the initial state of the parcel (form fields temperature and\n"
                                       " water_var) to remain within model limits.\n");
  EXPECT_EQ(action.trimmed(), "exit");
  // A field the form left out is shown as the number it reads as, in the
  // form's unit: mbar, not the atm of the running series.
  start_typed.clear();
  // 0.5 atm × 1013.25 = 506.625 mbar, which the suggestion prints as 5.0663E+02.
  GETDATA_RELATED::ParametricStart = 0.5Q;
  std::string suggestion = text(check().records);
  std::replace(suggestion.begin(), suggestion.end(), '\n', ' ');
  EXPECT_NE(suggestion.find("parametric_start, 5.0663E+02, and parametric_stop, 2.8e2"), std::string::npos)
      << suggestion;
  // RH 1 lies above the 0.9999 limit, so with T also out of range, the message names both
  // quantities.
  RH = 1;
  EXPECT_NE(text(check().records).find(" The temperature and relative humidity above, determined"), std::string::npos);
  // T is now in range but RH is still 1, so the out-of-range paragraph is still written.
  T = 298.15Q;
  EXPECT_NE(text(check().records).find(" current pressure, is outside"), std::string::npos);
  // A value at its limit is within range.
  RH = MODELDEFINITION::ModelLimits(2);
  T = MODELDEFINITION::ModelLimits(3);
  OPT(5, 1) = 2;
  EXPECT_TRUE(check().records.empty());
  EXPECT_EQ(action.trimmed(), "continue");
}

TEST_F(Parametrics, AFixedHumidityAboveIceSaturation) {
  // Ice-saturation humidity at 263.15 K: the ratio of the vapour pressure over ice to that over
  // water.
  const real RHICE = CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T);
  RH = RHICE;  // equality fails
  auto paragraph = [&](const char* lt, const char* lp, const char* lrh) {
    return "\n"
           " Error - on problem    5 of a total of   10 parametric\n"
           " calculations. Current conditions are:\n"
           "     T = 263.15 K " +
           std::string(lt) +
           ",\n"
           "     P = 0.5000 atm [ 506.6 mbar] " +
           lp +
           ",\n"
           "    RH = " +
           fort::format("(F6.4)", RH) + " " + lrh +
           ".\n"
           " The system is being equilibrated to the RH above, which is\n"
           " greater than that above ice (" +
           fort::format("(F6.4)", RHICE) +
           ") at this temperature.\n"
           " This is not possible in an equilibrium system in which ice\n"
           " is able to form.\n" +
           kExitLine +
           " Suggestion: either change the specification of the problem to\n"
           " avoid ice formation (the series, form fields parametric_start,\n"
           " 250, and parametric_stop, 2.8e2, or the relative humidity, form\n"
           " field water_var), or disable ice formation (form field ice, the\n"
           " option 3 or 4) to obtain results for systems supersaturated with\n"
           " respect to it.\n";
  };
  struct Case {
    int64 type;
    const char *lt, *lp, *lrh;
  };
  // Each series type labels the three conditions differently; type 4 derives T and RH from the
  // lapse rate and varies P.
  const Case cases[] = {{1, "(variable)", "(fixed)", "(fixed)"},
                        {2, "(fixed)", "(fixed)", "(variable)"},
                        {3, "(fixed)", "(fixed)", "(fixed)"},
                        {4, "(determined from lapse rate)", "(variable)", "(determined from lapse rate)"}};
  for (const Case& c : cases) {
    WWW_ROUTINES::ParametricType = c.type;
    // The paragraph is rebuilt per case because only the labels change; the exit line and
    // suggestion are the same for every type.
    EXPECT_EQ(text(check().records), paragraph(c.lt, c.lp, c.lrh)) << c.type;
    EXPECT_EQ(action.trimmed(), "exit");
  }
  // Below ice saturation, with ice unable to form, or at 273.15 K: no test fails.
  struct Quiet {
    const char* what;
    std::function<void(Parametrics&)> setup;
  };
  const Quiet quiet[] = {
      {"below", [&](Parametrics& t) { t.RH = RHICE * 0.999Q; }},
      {"ice option 3", [](Parametrics& t) { t.OPT(4, 1) = 3; }},
      {"at 273.15 K", [](Parametrics& t) { t.T = 273.15Q; }},
  };
  for (const Quiet& q : quiet) {
    // Rerunning SetUp undoes the previous case's change, such as the ice option or T, so each case
    // changes only one thing against RH = RHICE.
    SetUp();
    RH = RHICE;
    q.setup(*this);
    EXPECT_TRUE(check().records.empty()) << q.what;
    EXPECT_EQ(action.trimmed(), "continue") << q.what;
  }
}

// The humidity over ice is taken up to the warmest temperature whose
// humidity over ice the model holds (273.13 K): a temperature series ends
// before the first point beyond it, and its advice is that temperature,
// which the input takes; or a fixed humidity, undone where the user chose
// the humidity over ice: the switch eql_ice ticked, or -1 typed in h2og.
TEST_F(Parametrics, HumidityOverIceWithoutIce) {
  OPT(5, 1) = -1;
  // Compared exactly: the messages below quote 273.13 K as this same limit.
  const real warmest = INPUT_ROUTINES::WARMEST_ICE_TEMPERATURE();
  ASSERT_TRUE(warmest == 273.13Q);
  struct Way {
    bool switchTicked;
    const char* advice;
  };
  // The advice names whichever control set the ice humidity: the eql_ice switch or the water
  // option in h2og.
  for (const Way& w : {Way{true,
                           " relative humidity itself (form field eql_ice not ticked, and a\n"
                           " humidity in form field water_var).\n"},
                       Way{false,
                           " relative humidity itself (water option 1 in form field h2og, and\n"
                           " a humidity in form field water_var).\n"}}) {
    // All three temperatures lie above 273.13 K, including 273.14 K just past it and 273.15 K
    // itself.
    for (const real t : {273.15Q, 273.14Q, 280.0Q}) {
      // Set inside the inner loop so every check sees the switch of the current way.
      GETDATA_RELATED::EQLWITHICE = w.switchTicked;
      T = t;
      EXPECT_EQ(text(check().records), std::string("\n"
                                                   " Error - on problem    5 of a total of   10 parametric\n"
                                                   " calculations for variable T. Current conditions are:\n"
                                                   "     T = ") +
                                           fort::format("(F6.2)", t) +
                                           " K (variable),\n"
                                           "     P = 0.5000 atm [ 506.6 mbar] (fixed). \n"
                                           " The system is being equilibrated to the RH above ice,\n"
                                           " but the temperature for this calculation is above 273.13 K,\n"
                                           " the warmest at which the model takes that humidity.\n" +
                                           kExitLine +
                                           " Suggestion: give temperatures of at most 273.13 K (form fields\n"
                                           " parametric_start, 250, and parametric_stop, 2.8e2), or fix the\n" +
                                           w.advice)
          << fort::format("(F6.2)", t) << w.switchTicked;
      EXPECT_EQ(action.trimmed(), "exit");
    }
  }
  // The advice itself runs: the point at the warmest temperature goes on.
  T = warmest;
  EXPECT_TRUE(check().records.empty());
  EXPECT_EQ(action.trimmed(), "continue");
  // A series that does not vary T cannot reach this point: the run stops.
  struct Case {
    int64 type;
    const char* name;
  };
  // Series types that do not vary T, plus an unrecognised type 7; each is checked at 298.15 K with
  // the ice humidity still selected.
  for (const Case& c : {Case{2, "variable RH or water"}, {3, "chemical composition"}, {4, "lapse rate$"},
                        {7, "unknown$"}}) {
    WWW_ROUTINES::ParametricType = c.type;
    T = 298.15Q;
    // Unlike the other errors, this one stops the run, so stopped is checked rather than action.
    const Written w = check();
    EXPECT_TRUE(w.stopped) << c.type;
    // The paragraph; the common stop of the web setting closes the page after it.
    const std::vector<std::string> paragraph(w.records.begin(),
                                             w.records.begin() + std::min<std::ptrdiff_t>(7, std::ssize(w.records)));
    EXPECT_EQ(paragraph, (std::vector<std::string>{
                             "", " Error - the temperature is greater than or equal to 273.15 K",
                             " but the relative humidity is fixed to that over ice. The",
                             fort::format("(1X,'type of parametric calculation (',I3,') being carried out')", c.type),
                             std::string(" is: \"") + c.name +
                                 "\". This error should only occur for \"variable",
                             " temperature\" type calculations.", " Stop in routine Error_Parametrics."}))
        << c.type;
  }
}

// Only the output mode changes from case to case; the error itself is the ice paragraph for a
// fixed RH of 0.99 at 263.15 K.
TEST_F(Parametrics, TheClosingLineFollowsTheOutputMode) {
  // 0.99 is within the model limits but above ice saturation at 263.15 K, so the ice paragraph is
  // written.
  RH = 0.99Q;
  struct Case {
    const char* mode;
    const char* action;
    const char* closing;  // the record after the paragraph
  };
  // Normal and column modes exit with the exit line, graph mode stops with its own line, and any
  // other mode goes straight to the suggestion and continues.
  const Case cases[] = {
      {"normal", "exit", " No further calculations can be carried out, and the results"},
      {"column", "exit", " No further calculations can be carried out, and the results"},
      {"graph", "stop", " The calculations for this graph cannot be completed, and no"},
      {"other", "continue", " Suggestion: either change the specification of the problem to"},
  };
  for (const Case& c : cases) {
    WWWUSE::wwwOutputMode = c.mode;
    const Written w = check();
    ASSERT_GT(w.records.size(), 10u) << c.mode;
    // Index 10 is the first record after the ice paragraph: a blank record and nine text lines
    // occupy indices 0 to 9.
    EXPECT_EQ(w.records[10], c.closing) << c.mode;
    EXPECT_EQ(action.trimmed(), c.action) << c.mode;
  }
}

}  // namespace
