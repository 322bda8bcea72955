// The site's example pages (examples/www) pass the markup checker, and the
// form holds a field for every key the CGI program reads, so that no value of
// a problem falls back to 0 unseen. (A browser submits the form in the tests
// of the web server.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/browser/web_tools.h"
#include "examples/examples_support.h"

namespace {

using namespace examples_test;

// The checker is the whole of this test: without it the test is skipped
// (failed in a CI run), as every web test is without its tool.
TEST(ExamplePages, PassTheMarkupChecker) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  for (const char* page : {"eraz.html", "grtop.htm", "grright.htm", "info/tests.html"}) {
    SCOPED_TRACE(page);
    eraz_test::expect_clean_markup(source(std::string("examples/www/") + page));
  }
}

// The names of the form's fields: every name="..." of the page.
std::set<std::string> field_names(const fs::path& page) {
  const std::string text = text_of(page);
  std::set<std::string> names;
  for (std::size_t at = text.find(" name=\""); at != std::string::npos; at = text.find(" name=\"", at + 1)) {
    const std::size_t start = at + 7;
    names.insert(text.substr(start, text.find('"', start) - start));
  }
  return names;
}

TEST(ExamplePages, TheFormPostsEveryKeyTheProgramReads) {
  const std::set<std::string> fields = field_names(source("examples/www/eraz.html"));
  // The run, the problem and the series; the solids and gases by their keys;
  // the organic compound's items and options with the suffix of compound 1;
  // the text area of the batch lines.
  std::set<std::string> keys = {
      "Model", "wwwInputMode", "wwwOutputMode", "wwwUsageType", "parametric_page", "temperature", "pressure",
      "volume", "water_var", "water_dissoc", "eql_ice", "no_eql_h2og", "interactive_type", "parametric_type",
      "parametric_start", "parametric_stop", "parametric_pnts", "parametric_var1", "parametric_var2", "hydrogen",
      "ammonium", "sodium", "sulphate", "nitrate", "chloride", "bromide", "ammonia", "ice", "h2so4", "h2so4_h2o",
      "h2so4_2h2o", "h2so4_3h2o", "h2so4_4h2o", "h2so4_65h2o", "hno3_h2o", "hno3_3h2o", "nh42so4", "nh43hso42",
      "nh4hso4", "nh4no3", "2nh4no3_nh42so4", "3nh4no3_nh42so4", "nh4no3_nh4hso4", "nh4cl", "na2so4",
      "na2so4_10h2o", "na3hso42", "nahso4_h2o", "nahso4", "nah3so42_h2o", "na2so4_nh42so4_4h2o", "nano3",
      "nano3_na2so4_h2o", "nacl", "hcl_3h2o", "hno3_2h2o", "nacl_2h2o", "h2og", "hno3g", "hclg", "nh3g", "h2so4g",
      "hbrg", "iCaseInorg", "nCompounds", "ExcludeWater", "UNIFACchoice", "tf"};
  for (const char* item :
       {"CmpndShortName", "MolarMass", "MolarVol", "PhasePresence", "Kdiss1", "Hdiss1", "Anion1ShortName", "Kdiss2",
        "Hdiss2", "Anion2ShortName", "KdissAmine1", "HdissAmine1", "Cation1ShortName", "KdissAmine2", "HdissAmine2",
        "Cation2ShortName", "ActEqn_aqu", "ActEqnParas_aqu", "ActModel_aqu", "ActEqn_hydr", "ActEqnParas_hydr",
        "ActModel_hydr", "a_ws_SurfTens", "b_ws_SurfTens", "a_sw_SurfTens", "b_sw_SurfTens", "c1_SurfTens",
        "c2_SurfTens", "KHenry", "HHenry", "CpHenry", "pVap", "HVap", "CpVap", "KSolid", "nH2OSolid", "HSolid",
        "CpSolid", "MolarVolSolid", "organic", "GasOption", "SolidOption", "MixedSolidOption", "Dissociation_Calc",
        "PhasePresence_Calc", "SolidAmineSO4Option", "SolidAmineNO3Option", "SolidAmineClOption"})
    keys.insert(std::string(item) + "_01");
  for (const char* anion : {"SO4", "NO3", "Cl"})
    for (const char* item : {"KS_Amine", "deltaH_Amine", "Cp_Amine", "MolarVol_Amine"})
      keys.insert(std::string(item) + anion + "_01");
  for (const std::string& k : keys) EXPECT_TRUE(fields.contains(k)) << k;
  // The batch lines come last: the program takes the form up to them as the
  // settings of every line.
  const std::string text = text_of(source("examples/www/eraz.html"));
  EXPECT_EQ(text.find(" name=\"", text.find("name=\"tf\"") + 1), std::string::npos);
}

// The program's error page sends the user to "the contact given on the input
// page": the form gives one, an address to write to.
TEST(ExamplePages, TheFormGivesTheContactTheErrorPageNames) {
  const std::string text = text_of(source("examples/www/eraz.html"));
  const std::size_t contact = text.find("<p id=\"contact\">");
  ASSERT_NE(contact, std::string::npos);
  EXPECT_NE(text.find("href=\"mailto:", contact), std::string::npos);
}

}  // namespace
