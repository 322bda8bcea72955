// The problem and the run settings read from the web form.
#include <gtest/gtest.h>

#include <string>

#include "input/getdata_routines.h"
#include "input/input_test_support.h"
#include "common/wwwuse.h"
#include "web/www_routines_data.h"
#include "web/wwwreaddata_routines.h"

namespace {

using input_test::capture;
using input_test::Outcome;

// Holds the arrays that the two form readers fill, each named and sized: 9 by 60 for the inorganic
// amounts and options, and 20 for the organic ones. The scalars start at -1, so the zeros that a
// form without amounts gives can only come from the read.
struct FormProblem {
  real T = -1, P = -1, V = -1, WATER_VAR = -1;
  // Indexed from 1 as (row, column). The test's keys put hydrogen at (1,1), sulphate at (2,2) and
  // ammonia at (3,2).
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<real, 1> AMOUNTS{"ORGAMOUNTS", 20};
  fort::FArray<int64, 1> GAS{"ORGGASOPTIONS", 20}, SOLID{"ORGSOLIDOPTIONS", 20}, MIXED{"ORGMIXEDOPTIONS", 20},
      DISSOC{"ORGDISSOCOPTIONS", 20}, LIQLIQ{"ORGLIQLIQOPTIONS", 20}, SALT{"ORGSALTOPTIONS", 20};

  // Besides the scalars and the two arrays, the reader sets module-wide settings such as
  // InteractiveType and the parametric fields, which is why the fixture resets them around every
  // test.
  void read_inorganic(std::string_view form) {
    GETDATA_ROUTINES::WWWREADINORGAMOUNTSOPTIONS(form, T, P, V, WATER_VAR, MOLES, OPT);
  }
  // The arrays go by pointer, and a null pointer leaves that array out. Only compounds 1 to nOrg
  // are read, so a key for compound 13 is ignored when nOrg is 12.
  void read_organic(std::string_view form, int64 nOrg) {
    GETDATA_ROUTINES::WWWREADORGAMOUNTSOPTIONS(form, nOrg, &AMOUNTS, &GAS, &SOLID, &MIXED, &DISSOC, &LIQLIQ, &SALT);
  }
};

// The paragraph as the page reads: its records joined, the bold spans of
// its values left out.
std::string page_text(std::string text) {
  // Each tag is removed wherever it appears, searching again from the start until none is left.
  for (const std::string tag : {"<span style=\"font-weight:bold;\">", "</span>"})
    for (std::size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, tag.size());
  // Only the newline of each "\n " is erased, so a continued record joins with its blank kept:
  // "holds\n \"1.5\"" becomes "holds \"1.5\"".
  for (std::size_t at; (at = text.find("\n ")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// Resets before and after each test, so a setting left behind by one test or by a stopped read
// cannot reach the next.
class WebForm : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Also called inside the loops of single tests, where one SetUp covers many reads. The output
  // mode goes back to "normal" because some tests set it to "graph".
  static void reset() {
    GETDATA_RELATED::reset_state();
    WWWREADDATA_RELATED::reset_state();
    WWWUSE::reset_state();
    WWW_ROUTINES::ParametricType = 0;
    WWW_ROUTINES::ParametricPoints = 0;
    WWWUSE::wwwOutputMode = "normal";
  }
};

// Bisulphate and hydroxide are sent as 9, a value that would show if their keys were wrongly read
// into the array.
TEST_F(WebForm, StoresEveryKeyOfTheInorganicProblemWhereItBelongs) {
  const std::string form =
      "&Model=Model I&temperature=250.5&pressure=0.9&volume=2.5&water_var=0.85&water_dissoc=-1"
      "&interactive_type=2&parametric_type=3&parametric_start=1.5e1&parametric_stop=20&parametric_pnts=7"
      "&parametric_var1=2&parametric_var2=4&hydrogen=0.1&ammonium=0.2&sodium=0.3&bisulphate=9&sulphate=0.4"
      "&nitrate=0.5&chloride=0.6&bromide=0.7&hydroxide=9&ammonia=0.8&ice=3&nahso4=2&nacl_2h2o=4&h2og=1"
      "&hno3g=3&hbrg=4&";
  FormProblem p;
  p.read_inorganic(form);
  // The values are compared exactly with binary128 literals, so each must parse to the same number
  // as its literal.
  EXPECT_TRUE(p.T == 250.5Q && p.P == 0.9Q && p.V == 2.5Q && p.WATER_VAR == 0.85Q);
  // water_dissoc=-1 is stored as typed, in OPT(3,1).
  EXPECT_EQ(p.OPT(3, 1), -1);
  EXPECT_EQ(GETDATA_RELATED::InteractiveType, 2);
  EXPECT_EQ(WWW_ROUTINES::ParametricType, 3);
  // parametric_start is read as a real, so 1.5e1 gives 15.
  EXPECT_TRUE(GETDATA_RELATED::ParametricStart == 15 && GETDATA_RELATED::ParametricStop == 20);
  EXPECT_EQ(WWW_ROUTINES::ParametricPoints, 7);
  EXPECT_EQ(GETDATA_RELATED::ParametricVar1, 2);
  EXPECT_EQ(GETDATA_RELATED::ParametricVar2, 4);
  // The cells of hydrogen, ammonium, sodium, sulphate, nitrate, chloride, bromide and ammonia, in
  // the order of the form, paired with their amounts below.
  const std::pair<int, int> keys[8] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 2}};
  const real amounts[8] = {0.1Q, 0.2Q, 0.3Q, 0.4Q, 0.5Q, 0.6Q, 0.7Q, 0.8Q};
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(p.MOLES(keys[k].first, keys[k].second) == amounts[k]) << k;
  // HSO4- and OH- are no primaries: their keys are not read.
  EXPECT_TRUE(p.MOLES(2, 1) == 0 && p.MOLES(2, 6) == 0);
  // ice=3 lands in OPT(4,1), nahso4 in (4,22) and nacl_2h2o in (4,30). Cell (4,2), not in the
  // form, stays 0.
  EXPECT_EQ(p.OPT(4, 1), 3);
  EXPECT_EQ(p.OPT(4, 22), 2);
  EXPECT_EQ(p.OPT(4, 30), 4);
  EXPECT_EQ(p.OPT(4, 2), 0);
  // Gases follow in row 5: h2og at column 1, hno3g at 2 and hbrg at 6.
  EXPECT_EQ(p.OPT(5, 1), 1);
  EXPECT_EQ(p.OPT(5, 2), 3);
  EXPECT_EQ(p.OPT(5, 6), 4);
  // The graph return address is read only for graph output.
  EXPECT_EQ(fort::trim(GETDATA_RELATED::PrevPageLocation), "");
}

// With only the model given, every scalar and all 540 cells of both arrays read as zero, replacing
// the -1 starts.
TEST_F(WebForm, AFormWithoutAmountsReadsZeros) {
  FormProblem p;
  p.read_inorganic("&Model=Model II&");
  EXPECT_TRUE(p.T == 0 && p.P == 0 && p.V == 0 && p.WATER_VAR == 0);
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) EXPECT_TRUE(p.MOLES(t, s) == 0 && p.OPT(t, s) == 0) << t << "," << s;
}

// The switches, kinds, counts and codes are whole numbers read as typed: the
// switches of the water applied as the form means them.
TEST_F(WebForm, WholeNumberSettingsAreReadAsTypedAndTheWaterSwitchesApplied) {
  // The expected OPT(5,1), OPT(4,1) and OPT(3,1) for one form.
  struct Case {
    const char* keys;
    int64 water, ice, dissoc;
  };
  // Traced: eql_ice=1 with h2og=1 gives water -1 and ice 4, and "+1" counts as 1. eql_ice=2
  // switches nothing. no_eql_h2og=1 turns h2og=2 into 4 but leaves h2og=1 as 1. no_eql_h2og=0
  // leaves h2og=2 as 2.
  const Case cases[] = {
      {"&water_dissoc=1&h2og=1&", 1, 0, 1},
      {"&water_dissoc=-1&h2og=1&eql_ice=1&", -1, 4, -1},
      {"&h2og=1&eql_ice=+1&", -1, 4, 0},
      {"&h2og=1&eql_ice=2&", 1, 0, 0},
      {"&h2og=2&no_eql_h2og=1&", 4, 0, 0},
      {"&h2og=1&no_eql_h2og=1&", 1, 0, 0},
      {"&h2og=2&eql_ice=1&no_eql_h2og=0&", 2, 0, 0},
      // The humidity over ice switches ice off, but an option of ice that
      // the program does not know is kept for the input to refuse.
      {"&h2og=1&eql_ice=1&ice=3&", -1, 4, 0},
      {"&h2og=1&eql_ice=1&ice=5&", -1, 5, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from cleared module state, since the fixture reset runs once for the whole
    // test.
    WebForm::reset();
    FormProblem p;
    p.read_inorganic(c.keys);
    EXPECT_EQ(p.OPT(5, 1), c.water) << c.keys;
    EXPECT_EQ(p.OPT(4, 1), c.ice) << c.keys;
    EXPECT_EQ(p.OPT(3, 1), c.dissoc) << c.keys;
  }
  FormProblem p;
  // A leading plus and leading zeros are accepted. INT64_MAX is still read, while the next test
  // refuses a 20-digit value.
  p.read_inorganic("&parametric_pnts=+25&parametric_var1=-06&parametric_var2=9223372036854775807&");
  EXPECT_EQ(WWW_ROUTINES::ParametricPoints, 25);
  EXPECT_EQ(GETDATA_RELATED::ParametricVar1, -6);
  EXPECT_EQ(GETDATA_RELATED::ParametricVar2, INT64_MAX);
}

// A value of a whole-number field that is no whole number is refused with
// the field and the value as typed, and advice that needs no other number:
// never rounded (1.5 to 2 points, -0.5 to -1), never told to write "3.0".
TEST_F(WebForm, AWholeNumberFieldRefusesEveryOtherValueAsTyped) {
  // Every field meets every case below: 8 by 7, 56 reads.
  const char* const keys[] = {"water_dissoc",    "eql_ice",         "no_eql_h2og",     "interactive_type",
                              "parametric_type", "parametric_pnts", "parametric_var1", "parametric_var2"};
  struct Case {
    const char* sent;   // as LineIn holds it
    const char* typed;  // as the message shows it
    const char* why;
  };
  // The messages are matched as substrings, so a short reason such as "which is no whole number."
  // matches a message that goes on with advice.
  const Case cases[] = {
      {"1.5", "1.5", "which is no whole number. The field takes a whole number, written without a decimal point"},
      {"-0.5", "-0.5", "which is no whole number."},
      {"2.9", "2.9", "which is no whole number."},
      {"1e1", "1e1", "which is no whole number."},
      {"3.0", "3.0", "which is no whole number."},
      {"3 0", "3 0", "with a blank inside it"},
      {"99999999999999999999", "99999999999999999999", "a whole number too large for an integer."},
  };
  for (const char* key : keys) {
    for (const Case& c : cases) {
      WebForm::reset();
      FormProblem p;
      // A valid temperature is sent too, so the bad field is not the form's only key.
      const std::string form = "&temperature=298.15&" + std::string(key) + "=" + c.sent + "&";
      // capture reports whether the read stopped and the text it wrote.
      const Outcome o = capture([&] { p.read_inorganic(form); });
      EXPECT_TRUE(o.stopped) << key << "=" << c.sent;
      const std::string text = page_text(o.text);
      EXPECT_NE(text.find("form field " + std::string(key) + " holds \"" + c.typed + "\", " + c.why),
                std::string::npos)
          << text;
      // The message must not offer "3.0" as advice.
      EXPECT_EQ(text.find("3.0)"), std::string::npos) << text;
      // A refusal of the user's value names no routine of the program.
      EXPECT_EQ(text.find("Stop in routine"), std::string::npos) << text;
      EXPECT_EQ(text.find("Called from"), std::string::npos) << text;
    }
  }
}

// A kind of one problem other than 1 to 3 cannot be named in the usage
// record: refused in a run of one problem, while a form without one runs.
TEST_F(WebForm, TheKindOfAOneProblemRunIsOneToThree) {
  // The kind is checked only for interactive input; the batch read at the end shows it is left
  // alone there.
  WWWUSE::wwwInputMode = "interactive";
  // The fields that a run of one problem needs besides its kind.
  const std::string problem = "&temperature=298.15&pressure=1.0&volume=1.0&h2og=1&water_var=0.8&";
  // Kinds 1 and 3 pass with a full problem, and so does the form without any kind.
  for (const char* kind : {"1", "3"}) {
    FormProblem p;
    const Outcome o = capture([&] { p.read_inorganic(problem + "interactive_type=" + std::string(kind) + "&"); });
    EXPECT_FALSE(o.stopped) << kind << o.text;
  }
  FormProblem none;
  EXPECT_FALSE(capture([&] { none.read_inorganic(problem); }).stopped);
  // Sent with no other field, each refused kind must stop the read with the kind's own message.
  for (const char* kind : {"0", "4", "100", "-1"}) {
    FormProblem p;
    const Outcome o = capture([&] { p.read_inorganic("&interactive_type=" + std::string(kind) + "&"); });
    EXPECT_TRUE(o.stopped) << kind;
    const std::string text = page_text(o.text);
    EXPECT_NE(text.find("form field interactive_type holds \"" + std::string(kind) +
                        "\", which is none of the values it takes. Give 1 (simple), 2 (complex) or 3 (aqueous)."),
              std::string::npos)
        << text;
  }
  // The kind of another run is not read as one.
  WWWUSE::wwwInputMode = "batch";
  FormProblem batch;
  // In batch mode even 100 is taken without a stop.
  EXPECT_FALSE(capture([&] { batch.read_inorganic("&interactive_type=100&"); }).stopped);
}

// The raw text is searched here, so the bold spans must surround both the field name and the
// value.
TEST_F(WebForm, AnOptionThatIsNoIntegerStopsWithTheReadersParagraph) {
  FormProblem p;
  const Outcome o = capture([&] { p.read_inorganic("&temperature=298.15&nh4no3=3.0&"); });
  EXPECT_TRUE(o.stopped);
  EXPECT_NE(o.text.find("form field <span style=\"font-weight:bold;\">nh4no3</span> holds"), std::string::npos);
  EXPECT_NE(o.text.find("\"<span style=\"font-weight:bold;\">3.0</span>\", which is no whole"), std::string::npos);
  // A refusal of the user's value names no routine of the program.
  EXPECT_EQ(o.text.find("Called from"), std::string::npos) << o.text;
  EXPECT_EQ(o.text.find("Stop in routine"), std::string::npos) << o.text;
}

TEST_F(WebForm, TheGraphReturnAddressMustBeGivenAndLinkable) {
  // Graph output is what makes the return address be read.
  WWWUSE::wwwOutputMode = "graph";
  struct Case {
    const char* value;
    bool taken;
  };
  // Taken: relative paths, a colon after "?", and http or https in any case. Refused: other
  // schemes and addresses starting with "//".
  const Case cases[] = {{"../calc/form.html", true},        {"form.html?x=1:2", true},
                        {"https://example.org/raz/", true}, {"HTTP://example.org/", true},
                        {"javascript:alert(1)", false},     {"//example.org/x", false},
                        {"data:text/html,<b>", false},      {"file:/etc/passwd", false}};
  for (const Case& c : cases) {
    // Only the reader's own state is cleared between cases.
    GETDATA_RELATED::reset_state();
    const std::string form = std::string("&parametric_page=") + c.value + "&";
    const Outcome o = capture([&] { GETDATA_ROUTINES::WWWREADPREVPAGELOCATION(form); });
    EXPECT_EQ(o.stopped, !c.taken) << c.value;
    if (c.taken) {
      EXPECT_EQ(fort::trim(GETDATA_RELATED::PrevPageLocation), c.value);
    } else {
      EXPECT_NE(o.text.find("must be a relative address or an http(s)"), std::string::npos) << c.value;
      // The address is shown on the message's last line, its markup escaped.
      const std::string shown = o.text.substr(o.text.rfind('\n', o.text.size() - 2) + 1);
      EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
    }
  }
  // Without a parametric_page key the read stops, and the message names the field.
  const Outcome missing = capture([] { GETDATA_ROUTINES::WWWREADPREVPAGELOCATION("&Model=Model I&"); });
  EXPECT_TRUE(missing.stopped);
  EXPECT_NE(missing.text.find("parametric_page"), std::string::npos);
  EXPECT_NE(page_text(missing.text)
                .find("form field parametric_page is not in the form, and the run needs it. Give the address of the "
                      "calculation page, which the graph pages link back to."),
            std::string::npos)
      << missing.text;
}

TEST_F(WebForm, RunSettingsAreReadWithUnknownAsAMissingOrBlankUsageType) {
  // Sets "&" as the separator and "TRAP" for blank and absent fields, the values the loop below
  // expects to find again after each read.
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, "wwwReadModel");
  GETDATA_ROUTINES::WWWREADPARAMETERS("&wwwInputMode=batch&wwwOutputMode=column&");
  EXPECT_EQ(WWWUSE::wwwInputMode, "batch");
  EXPECT_EQ(WWWUSE::wwwOutputMode, "column");
  // An absent usage type is stored as "unknown".
  EXPECT_EQ(WWWUSE::wwwUsageType, "unknown");

  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, "wwwReadModel");
  GETDATA_ROUTINES::WWWREADPARAMETERS("&wwwInputMode=batch&wwwOutputMode=column&wwwUsageType=teaching&");
  EXPECT_EQ(WWWUSE::wwwUsageType, "teaching");
  // The usage type only feeds the usage record: a value longer than its 11
  // characters is cut, one left blank is taken as absent, and the run goes
  // on, under the controls that were in force before the read.
  struct Usage {
    const char* sent;
    const char* kept;
  };
  // A value of exactly 11 characters is kept whole, a longer one is cut to its first 11, and an
  // empty or all-blank one gives "unknown".
  for (const Usage& u : {Usage{"researching", "researching"},
                         Usage{"researching aerosols at university", "researching"}, Usage{"", "unknown"},
                         Usage{"   ", "unknown"}}) {
    WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, "wwwReadModel");
    const Outcome o = capture([&] {
      GETDATA_ROUTINES::WWWREADPARAMETERS("&wwwInputMode=batch&wwwOutputMode=column&wwwUsageType=" +
                                          std::string(u.sent) + "&");
    });
    EXPECT_FALSE(o.stopped) << o.text;
    EXPECT_EQ(WWWUSE::wwwUsageType, u.kept) << '"' << u.sent << '"';
    EXPECT_EQ(WWWREADDATA_RELATED::BLANK, "TRAP");
    EXPECT_EQ(WWWREADDATA_RELATED::NONEXIST, "TRAP");
  }

  struct Case {
    const char* form;
    const char* shown;
  };
  // A missing input mode, an empty output mode and a 13-character input mode each stop the read.
  // The message names the field's role in parentheses and the values it takes.
  const Case cases[] = {{"&wwwOutputMode=normal&",
                         "form field wwwInputMode (input) is not in the form, and the run needs it. Give interactive, "
                         "batch or parametric."},
                        {"&wwwInputMode=batch&wwwOutputMode=&wwwUsageType=x&",
                         "form field wwwOutputMode (output) is empty, and the run needs its value. Give normal, "
                         "column or graph."},
                        {"&wwwInputMode=interactive_x&wwwOutputMode=normal&",
                         "form field wwwInputMode (input) holds 13 characters (\"interactive_x\"), more than the 11 "
                         "it may hold. Give interactive, batch or parametric."}};
  for (const Case& c : cases) {
    // The controls are set again before each read, since a stopped read may leave them changed.
    WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, "wwwReadModel");
    const Outcome o = capture([&] { GETDATA_ROUTINES::WWWREADPARAMETERS(c.form); });
    EXPECT_TRUE(o.stopped) << c.form;
    EXPECT_NE(page_text(o.text).find(c.shown), std::string::npos) << o.text;
  }
}

// Organic keys end in the compound number written with two digits.
TEST_F(WebForm, OrganicKeysCarryTheCompoundNumberAndSaltCodesAdd) {
  std::string form = "&";
  for (int n = 1; n <= 12; ++n) {
    // Numbers below 10 get a leading zero: 3 becomes "03".
    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    // Compound n is sent an amount of n.5 and a gas option of n+1, so every cell checked below has
    // its own value.
    form += "organic_" + nn + "=" + std::to_string(n) + ".5&GasOption_" + nn + "=" + std::to_string(n + 1) + "&";
  }
  // The salt options of one compound all end in its single SALT entry. Compound 2's result, 5, is
  // none of the values sent for it.
  form += "SolidOption_03=2&MixedSolidOption_03=1&Dissociation_Calc_12=1&PhasePresence_Calc_11=3"
          "&SolidAmineSO4Option_02=4&SolidAmineNO3Option_02=0&SolidAmineClOption_02=4&SolidAmineNO3Option_05=4"
          "&SolidAmineClOption_05=2&organic_13=99&";
  FormProblem p;
  p.read_organic(form, 12);
  for (int64 n = 1; n <= 12; ++n) {
    EXPECT_TRUE(p.AMOUNTS(n) == static_cast<real>(n) + 0.5Q) << n;
    EXPECT_EQ(p.GAS(n), n + 1) << n;
  }
  EXPECT_EQ(p.SOLID(3), 2);
  EXPECT_EQ(p.MIXED(3), 1);
  EXPECT_EQ(p.DISSOC(12), 1);
  EXPECT_EQ(p.LIQLIQ(11), 3);
  EXPECT_EQ(p.SALT(2), 5);
  EXPECT_EQ(p.SALT(5), 2);
  EXPECT_TRUE(p.AMOUNTS(13) == 0);

  // The batch input passes only three arrays: the others stay untouched.
  FormProblem q;
  // Filled with -7, so an array the reader was not given shows as untouched.
  q.GAS.fill(-7);
  GETDATA_ROUTINES::WWWREADORGAMOUNTSOPTIONS(form, 12, nullptr, nullptr, nullptr, &q.MIXED, &q.DISSOC, &q.LIQLIQ,
                                             nullptr);
  EXPECT_EQ(q.MIXED(3), 1);
  EXPECT_EQ(q.LIQLIQ(11), 3);
  EXPECT_EQ(q.GAS(1), -7);
}

}  // namespace
