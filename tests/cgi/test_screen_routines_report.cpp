// The column output of the table lines the report writes for two problems.
// In the web setting the report puts them into the result buffers itself and
// builds the catalogue and its screen flags; in the other settings it writes
// the table files, whose records (without their leading blank) are what the
// buffer rows hold, and the test builds the catalogue and sets the flags as
// the report would.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "report/report_fixture.h"
#include "cgi/test_screen_routines_fixture.h"
#include "common/modesofuse.h"
#include "thermo/equilibria_routines.h"
#include "common/wwwuse.h"

namespace report_test {
namespace {

// The texts set in bold in a piece of a page, in order.
std::vector<std::string> bold_items(const std::string& text) {
  std::vector<std::string> items;
  for (std::size_t at = text.find("<b>"); at != std::string::npos; at = text.find("<b>", at)) {
    const std::size_t end = text.find("</b>", at);
    if (end == std::string::npos) break;
    items.push_back(text.substr(at + 3, end - at - 3));
    at = end;
  }
  return items;
}

// The rows of the README's table of error letters, in its order: the letter
// and what the row says of its check.
std::vector<std::pair<char, std::string>> readme_letters() {
  std::ifstream in(std::string(ERAZ_SOURCE_DIR) + "/README.md");
  std::string line;
  std::vector<std::pair<char, std::string>> rows;
  bool table = false;
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0) table = line == "### Error letters";
    if (table && line.size() > 5 && line.rfind("| ", 0) == 0 && line.compare(3, 3, " | ") == 0)
      rows.emplace_back(line[2], line.substr(6, line.find(" | ", 6) - 6));
  }
  return rows;
}

// The rows of the table of error letters of the site's page of tests
// (examples/www/info/tests.html), which the key links: the letter and what
// the row says of its check, its line breaks as blanks and its tags dropped.
std::vector<std::pair<char, std::string>> page_letters() {
  std::ifstream in(std::string(ERAZ_SOURCE_DIR) + "/examples/www/info/tests.html");
  std::string page, line;
  while (std::getline(in, line)) page += line + " ";
  std::vector<std::pair<char, std::string>> rows;
  const std::string open = "<tr><td>";
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const std::size_t check = at + open.size() + 1;
    if (page.compare(check, 9, "</td><td>") != 0) continue;
    const std::string cell = page.substr(check + 9, page.find("</td>", check + 9) - check - 9);
    std::string text;
    bool tag = false;
    for (const char c : cell) {
      if (c == '<' || c == '>') tag = c == '<';
      else if (!tag) text += c;
    }
    rows.emplace_back(page[at + open.size()], text);
  }
  return rows;
}

// What the key says of a letter: the text after "<b>L</b> &ndash; " up to
// the next letter or the end of its paragraph, its line breaks as blanks.
std::string key_entry(const std::string& key, char letter) {
  const std::string mark = std::string("<b>") + letter + "</b> &ndash; ";
  const std::size_t at = key.find(mark);
  if (at == std::string::npos) return "";
  std::size_t end = key.find("; <b>", at + mark.size());
  end = std::min(end, key.find("</p>", at));
  std::string entry = key.substr(at + mark.size(), end - at - mark.size());
  for (char& c : entry)
    if (c == '\n') c = ' ';
  return entry;
}

class ColumnsOfAReport : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    using namespace PRIMARYAMOUNTS_DATA;
    const char* names[] = {"H", "OH", "NH4", "Na", "SO4", "NO3", "Cl", "Br", "H2O"};
    nPrimary = 9;
    for (int64 i = 1; i <= nPrimary; ++i) PRIMARY(i).Name = names[i - 1];
    UNITS::nUnit_Err = fort::units::kStdOut;
    PATHSWWWUSE::WWWPaths(2) = "http://localhost/eraz/";
    if constexpr (MODESOFUSE::ModeIsWww) {
      WWWUSE::wwwOutputMode = "column";
      make_buffers(kProblems);
    }
  }
  void TearDown() override {
    Report::TearDown();
    screen_test::free_buffers();
    PATHSWWWUSE::reset_state();
    WWWUSE::reset_state();
    UNITS::reset_state();
  }

  static constexpr int64 kProblems = 2;

  // Prints problem k and keeps its options for the screen flags. Returns the
  // partial pressure of water over the liquid, as the .r3a line writes it.
  std::string problem(int64 k, real RH, real T) {
    CONTROLANDDIAGNOSTICS::iProblem = k;
    print(RH, T, 1, 1);
    options.push_back(OPTIONS);
    return fort::format("(ES12.5)", EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVE, MOLES, ACT, 5, 1));
  }

  // The table files as buffers, the catalogue and the flags the problems set.
  void hold_in_buffers() {
    if constexpr (MODESOFUSE::ModeIsWww) return;
    const int64 n = kProblems;
    ASSERT_EQ(static_cast<int64>(options.size()), n);
    make_buffers(n);
    using namespace BUFFERS_ROUTINES;
    const std::pair<const char*, fort::FArray<std::string, 1>*> tables[] = {
        {"dozi.r2a", &BUFFER_2A}, {"dozi.r2b", &BUFFER_2B}, {"dozi.r3a", &BUFFER_3A}, {"dozi.r3b", &BUFFER_3B},
        {"dozi.rs4", &BUFFER_4}};
    for (const auto& [name, buffer] : tables) {
      const Records r = file(name);
      ASSERT_EQ(static_cast<int64>(r.size()), n + 1) << name;
      for (int64 k = 0; k <= n; ++k) {
        std::string& row = (*buffer)(k);
        row = fort::fpad(r[static_cast<std::size_t>(k)].substr(1), row.size());
      }
    }
    RESULTS_ROUTINES::CREATERESULTSINFO();
    PRINT_ROUTINES_PRINT_RESULTS::Context c;
    c.LAQUEOUS = true;
    for (auto& o : options) PRINT_ROUTINES_PRINT_RESULTS::SETVARFORSCREENOUTPUT(c, o);
  }

  std::vector<fort::FArray<int64, 2>> options;
};

TEST_F(ColumnsOfAReport, TablesShowTheFieldsOfTheTableLines) {
  // Problem 1: ammonium sulfate solution at a fixed RH with two solids, one
  // without a molar volume.
  OPTIONS(5, 1) = 1;
  OPTIONS(3, 1) = 2;
  OPTIONS(1, 2) = 2;
  OPTIONS(2, 2) = 2;
  OPTIONS(4, 10) = 2;
  OPTIONS(4, 13) = 2;
  MOLES(3, 1) = 1;
  MOLES(1, 2) = 0.02Q;
  MOLES(2, 2) = 0.01Q;
  MOLES(4, 10) = 0.002Q;
  MOLES(4, 13) = 0.004Q;
  dens.VolSolids(10) = 0.1489Q;
  ACT(3, 1) = 0.8Q;
  ACT(1, 2) = 0.5Q;
  ACT(2, 2) = 0.2Q;
  ACTIVE.fill(1);
  surf.Aq.iUser(1) = 0;
  surf.Aq.SurfTension = 74.5Q;
  const std::string p1 = problem(1, 0.8Q, 298.15Q);
  // Problem 2: the solids gone, no surface tension.
  MOLES(4, 10) = 0;
  MOLES(4, 13) = 0;
  MOLES(1, 2) = 0.04Q;
  MOLES(2, 2) = 0.02Q;
  surf.Aq.iUser(1) = -1;
  const std::string p2 = problem(2, 0.6Q, 273.15Q);
  hold_in_buffers();

  const auto out = eraz_test::capture_stop([] { SCREEN_ROUTINES::FORSCREEN(kProblems); }, fort::units::kStdOut);
  EXPECT_EQ(out.status, -1);
  // RH(ZSR) (an inorganic solution) and the density of the aqueous phase have
  // no value in any problem: their columns go. The solid without a molar
  // volume shows a blank volume; problem 2 has no surface tension.
  const Records expected = {
      " <pre>", "", "",
      " <span class=\"header\">Column Output (1): Temperature, Relative Humidity, Moles of Species in the Aqueous Phase, "
      "and Moles of Solids and Gases",
      " </span>" + std::string(119, '-'), "",
      " I     iFail Err     nMin nOpt nCall  P      V      T        RH       Volume(aq)    n_NH4(aq)     n_SO4(aq)     "
      "n_H2O(aq)     n_H2O(g)      moles_s01   vol_s01     id_s01 name_s01              moles_s02   vol_s02     id_s02 "
      "name_s02",
      " 1       0            1    1      25  1.0000 1.0000 298.150  0.80000  1.00000E+30   2.00000E-02   1.00000E-02   "
      "1.00000E+00   0.00000E+00   2.0000E-03  1.489E-01   010    (NH4)2SO4             4.0000E-03              013    "
      "NH4NO3",
      " 2       0            1    1      25  1.0000 1.0000 273.150  0.60000  1.00000E+30   4.00000E-02   2.00000E-02   "
      "1.00000E+00   0.00000E+00",
      "", "", "",
      " <span class=\"header\">Column Output (2): Molalities, Mole Fractions, and Activity Coefficients of Aqueous "
      "Species, and Partial Pressures",
      " </span>" + std::string(114, '-'), "",
      " I     SurfTens(aq)  m_NH4(aq)     m_SO4(aq)     x_NH4(aq)     x_SO4(aq)     x_H2O(aq)     f_NH4(aq)     "
      "f_SO4(aq)     f_H2O(aq)     p_H2O(g)",
      " 1     7.45000E+01   1.11017E+00   5.55087E-01   1.94175E-02   9.70874E-03   9.70874E-01   5.00000E-01   "
      "2.00000E-01   8.00000E-01  " + p1,
      " 2                   2.22035E+00   1.11017E+00   3.77358E-02   1.88679E-02   9.43396E-01   5.00000E-01   "
      "2.00000E-01   8.00000E-01  " + p2,
      "", "", "",
      " <span class=\"header\">Column Output (3): Total Moles of All Primary Species",
      " </span>" + std::string(53, '-'), "",
      " I     total_NH4     total_SO4     total_H2O",
      " 1     0.00000E+00   0.00000E+00   0.00000E+00",
      " 2     0.00000E+00   0.00000E+00   0.00000E+00"};
  ASSERT_GT(out.records.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(out.records[k], expected[k]) << "record " << k;
  EXPECT_EQ(out.records[expected.size()], " </pre><div style=\"font-family:Arial,Helvetica,Verdana,sans-serif;\">");

  // The key under the tables: every column it describes for the first table
  // stands in that table's header, and its error letters are the README's,
  // in the README's order, as are those of the page of tests it links.
  std::string key;
  for (std::size_t k = expected.size(); k < out.records.size(); ++k) key += out.records[k] + "\n";
  const std::size_t first = key.find("<b>Section 1</b>"), second = key.find("<b>Section 2</b>");
  const std::size_t codes = key.find("<b>Error Codes</b>");
  ASSERT_TRUE(first != std::string::npos && second != std::string::npos && codes != std::string::npos) << key;
  const std::string header = expected[6] + " ";
  int described = 0;
  for (const std::string& name : bold_items(key.substr(first, second - first))) {
    if (name == "Section 1" || name == "n_") continue;
    EXPECT_NE(header.find(" " + name + " "), std::string::npos) << name << " is described but not shown";
    ++described;
  }
  EXPECT_GE(described, 10);
  std::string letters, readme;
  for (const std::string& name : bold_items(key.substr(codes)))
    if (name.size() == 1) letters += name;
  const auto rows = readme_letters(), pageRows = page_letters();
  for (const auto& [letter, check] : rows) readme += letter;
  EXPECT_EQ(letters, readme);
  std::string pageLetters;
  for (const auto& [letter, check] : pageRows) pageLetters += letter;
  EXPECT_EQ(pageLetters, readme);
  // What the key, the README's rows and the page of tests say alike of a
  // check, in the same words: of S, all of it.
  const std::pair<char, const char*> shared[] = {
      {'G', "gas that the report lists near its lower bound also fails"},
      {'S', "a solid present with a liquid phase does not have a saturation ratio of 1; or, with no liquid phase, the "
            "gases of an absent solid exceed its decomposition constant, or a solid present would dissolve (or give "
            "up NH3 to the gas) into a liquid of lower Gibbs energy that no try reached, alone or with other solids "
            "or an acid gas, one that the result would keep and lower by more than the tolerance, or would turn into "
            "its hydrate or anhydrous form, lower by more than the tolerance"},
      {'P', "does not add up to the amount given"},
      {'R', "a reaction inside a liquid phase"},
  };
  for (const auto& [letter, words] : shared) {
    SCOPED_TRACE(letter);
    const std::string entry = key_entry(key.substr(codes), letter);
    EXPECT_NE(entry.find(words), std::string::npos) << entry;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == letter; });
    ASSERT_NE(row, rows.end());
    EXPECT_NE(row->second.find(words), std::string::npos) << row->second;
    const auto onPage = std::find_if(pageRows.begin(), pageRows.end(), [&](const auto& r) { return r.first == letter; });
    ASSERT_NE(onPage, pageRows.end());
    EXPECT_NE(onPage->second.find(words), std::string::npos) << onPage->second;
  }
}

}  // namespace
}  // namespace report_test
