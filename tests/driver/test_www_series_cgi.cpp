// The CGI program answering batch and parametric forms as a web server starts
// it: only the server's variables in its environment, the form on standard
// input, the page on standard output, in a scratch site of its own.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "driver/browser/web_tools.h"

namespace {

using Records = std::vector<std::string>;

// Lines of the example input: ammonium sulphate and bisulphate at three
// temperatures and humidities (temperature, pressure, volume, water option,
// dissociation switch, RH, the nine amounts, five gas options, no solids).
const std::vector<std::string> kLines = {
    "298.15 1.0 1.0 1 0 0.80 0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
    "298.15 1.0 1.0 1 0 0.60 0.0 1.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
    "260.00 1.0 1.0 1 0 0.70 1.0E-7 1.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"};

// A value as a form sends it: blanks as "+", the few characters the decoder
// knows as escapes.
std::string encoded(const std::string& text) {
  std::string out;
  for (char c : text) out += c == ' ' ? std::string("+") : std::string(1, c);
  return out;
}

// The fields of a table row under the titles of its header line: each title
// names the text from its column to the next title's, blanks trimmed.
std::map<std::string, std::string> fields(const std::string& header, const std::string& row) {
  std::map<std::string, std::string> out;
  std::size_t at = header.find_first_not_of(' ');
  while (at != std::string::npos) {
    const std::size_t end = header.find(' ', at);
    const std::string title = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t next = end == std::string::npos ? std::string::npos : header.find_first_not_of(' ', end);
    const std::string text = at < row.size() ? row.substr(at, next == std::string::npos ? std::string::npos : next - at)
                                             : std::string();
    const std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    out[title] = a == std::string::npos ? "" : text.substr(a, b - a + 1);
    at = next;
  }
  return out;
}

class Cgi : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = std::filesystem::path(ERAZ_BINARY_DIR) / "eraz_test.cgi";
    if (!std::filesystem::exists(exe_)) GTEST_SKIP() << "the CGI program of the tests is not built";
    ERAZ_REQUIRE_MARKUP_CHECKER();  // every test checks its pages
    dir_ = eraz_test::fresh_folder("cgi");
    std::filesystem::create_directories(dir_ / "site" / "temp");
    // The site's usage record exists; each run appends one line to it.
    eraz_test::write_file((dir_ / "site" / "radivu.rec").string(), "");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Posts the form fields (key=value, joined by "&"); the exit status.
  int post(const std::vector<std::string>& fields) {
    std::string body;
    for (const std::string& f : fields) body += (body.empty() ? "" : "&") + f;
    eraz_test::write_file((dir_ / "body.txt").string(), body);
    const std::string cmd = "cd '" + dir_.string() +
                            "' && env -i REQUEST_METHOD=POST CONTENT_TYPE=application/x-www-form-urlencoded "
                            "CONTENT_LENGTH=" +
                            std::to_string(body.size()) + " QUERY_STRING= REMOTE_ADDR=127.0.0.1 '" + exe_.string() +
                            "' <body.txt >page.txt 2>stderr.txt";
    const int status = eraz_test::run_shell(cmd);
    page_ = eraz_test::read_lines((dir_ / "page.txt").string());
    return status;
  }
  // The fields every form of these tests carries.
  static std::vector<std::string> form(const char* input, const char* output, std::vector<std::string> more) {
    std::vector<std::string> f = {"Model=ModelII", std::string("wwwInputMode=") + input,
                                  std::string("wwwOutputMode=") + output, "wwwUsageType=test", "iCaseInorg=1", "nCompounds=0"};
    f.insert(f.end(), more.begin(), more.end());
    return f;
  }
  static std::vector<std::string> batch(const char* output, const std::vector<std::string>& lines) {
    std::string area;
    for (const std::string& l : lines) area += (area.empty() ? "" : "%0D%0A") + encoded(l);
    return form("batch", output, {"tf=" + area});
  }
  // A series of the problem below; a field of the settings comes first, so
  // it is the one read when the problem names the same key.
  static std::vector<std::string> series(std::vector<std::string> settings) {
    const std::vector<std::string> problem = {"temperature=298.15", "pressure=1",      "volume=1",
                                              "h2og=1",             "water_dissoc=0",  "water_var=0.8",
                                              "ammonium=2.0E-7",    "sulphate=1.0E-7"};
    settings.insert(settings.end(), problem.begin(), problem.end());
    return form("parametric", "normal", settings);
  }

  bool shows(const std::string& text) const {
    return std::any_of(page_.begin(), page_.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  int64 count(const std::string& text) const {
    return std::count_if(page_.begin(), page_.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  // The response header, the page closed, no temporary file left behind.
  void expect_whole_page() const {
    ASSERT_GE(page_.size(), 3u);
    EXPECT_EQ(page_[0], "Content-type: text/html");
    EXPECT_EQ(page_[1], "");
    EXPECT_TRUE(shows("</body></html>"));
    eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_ / "site"))
      EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
  Records usage() const { return eraz_test::read_lines((dir_ / "site" / "radivu.rec").string()); }

  // Runs the batch program on the problem lines; the records of a result file.
  Records eraz(const std::vector<std::string>& lines, const char* file) const {
    const std::filesystem::path batch = dir_ / "batch";
    std::filesystem::create_directories(batch);
    std::string input = "Enter model name (Model I, Model II, Model III, or Model IV): Model II\n#####\n";
    for (const std::string& l : lines) input += l + "\n";
    eraz_test::write_file((batch / "dozi.dat").string(), input + "END\n");
    const std::string cmd = "cd '" + batch.string() + "' && '" +
                            (std::filesystem::path(ERAZ_BINARY_DIR) / "eraz").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return eraz_test::read_lines((batch / file).string());
  }

  // The report lines of the species in solution that the batch program
  // writes for the same problem lines: each must stand in the page.
  void expect_species_lines_of(const std::vector<std::string>& lines) const {
    int species = 0;
    for (const std::string& line : eraz(lines, "dozi.rs1")) {
      if (line.find("(aq) ") == std::string::npos) continue;
      ++species;
      EXPECT_TRUE(shows(line)) << line;
    }
    EXPECT_GT(species, 0);
  }

  // Every quantity of the first column table, row by row, as the batch
  // program's dozi.r2a line of the same problem gives it.
  void expect_columns_of(const std::vector<std::string>& lines) const {
    const Records r2a = eraz(lines, "dozi.r2a");
    ASSERT_EQ(r2a.size(), lines.size() + 1);
    const auto head = std::find_if(page_.begin(), page_.end(),
                                   [](const std::string& r) { return r.rfind(" I     iFail", 0) == 0; });
    ASSERT_NE(head, page_.end());
    int compared = 0;
    for (std::size_t k = 1; k <= lines.size(); ++k) {
      ASSERT_LT(static_cast<std::size_t>(head - page_.begin()) + k, page_.size());
      const auto shown = fields(*head, *(head + static_cast<long>(k)));
      const auto file = fields(r2a[0], r2a[k]);
      EXPECT_EQ(shown.at("I"), std::to_string(k));
      for (const auto& [title, text] : shown) {
        if (title == "I" || title.find("_s") != std::string::npos || !file.count(title)) continue;
        if (text.empty() && file.at(title) == "1.0E30") continue;  // no value: blank on the page
        EXPECT_EQ(text, file.at(title)) << title << " of problem " << k;
        ++compared;
      }
    }
    EXPECT_GT(compared, 4 * static_cast<int>(lines.size()));
  }

  std::filesystem::path exe_, dir_;
  Records page_;
};

TEST_F(Cgi, ABatchRunsEveryLineOfTheTextAreaAsTheProgramRunsItsInputFile) {
  const int status = post(batch("normal", {"%0D%0A", kLines[0], "+++", kLines[1], kLines[2], "%0D%0A"}));
  EXPECT_EQ(status, 0);
  expect_whole_page();
  expect_species_lines_of(kLines);
  for (const char* p : {"Problem no.    1", "Problem no.    2", "Problem no.    3"}) EXPECT_TRUE(shows(p)) << p;
  EXPECT_FALSE(shows("Problem no.    4"));
  ASSERT_EQ(usage().size(), 1u);
  EXPECT_NE(usage()[0].find(": batch     (te)    3 normal - "), std::string::npos) << usage()[0];
}

TEST_F(Cgi, FaultsOfTheTextAreaGiveAnErrorPageAndStatusOne) {
  std::vector<std::string> many(101, kLines[0]);
  struct Case {
    const char* what;
    std::vector<std::string> fields;
    const char* message;
  };
  const Case cases[] = {
      {"no line", batch("normal", {}), "unable to find the start the data for the first"},
      {"101 lines", batch("normal", many), "the number of problems to be solved must not"},
      {"two lines for a graph",
       [] {
         auto f = batch("graph", {kLines[0], kLines[1]});
         f.push_back("parametric_page=calc.html");
         return f;
       }(),
       "the number of problems to be solved (   2)"},
      {"no text area", form("batch", "normal", {}), "unable to find the marker indicating the start of"},
      // A decimal comma of a line, sent as a browser sends it, is told as in
      // the input file.
      {"a decimal comma",
       batch("normal", {"298%2C15 1.0 1.0 1 0 0.80 0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0"}),
       "The line writes 298,15: a comma parts two values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(post(c.fields), 1);
    expect_whole_page();
    EXPECT_TRUE(shows(c.message));
    EXPECT_FALSE(shows("Problem no."));
  }
}

TEST_F(Cgi, EachKindOfSeriesRunsItsPoints) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
  };
  const Case cases[] = {
      {"temperature", {"parametric_type=1", "parametric_start=280", "parametric_stop=300", "parametric_pnts=3"}},
      {"humidity", {"parametric_type=2", "parametric_start=0.5", "parametric_stop=0.9", "parametric_pnts=3"}},
      {"ion substitution",
       {"parametric_type=3", "parametric_start=0", "parametric_stop=50", "parametric_pnts=3", "parametric_var1=-2",
        "parametric_var2=-3"}},
      // A drier parcel, which stays below saturation as it rises.
      {"altitude",
       {"parametric_type=4", "parametric_start=1000", "parametric_stop=900", "parametric_pnts=3", "water_var=0.3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eraz_test::write_file((dir_ / "site" / "radivu.rec").string(), "");
    const int status = post(series(c.settings));
    EXPECT_EQ(status, 0);
    expect_whole_page();
    EXPECT_EQ(count("Problem no."), 3);
    ASSERT_EQ(usage().size(), 1u);
    EXPECT_NE(usage()[0].find("    3 normal - "), std::string::npos) << usage()[0];
  }
}

TEST_F(Cgi, ASeriesThatCannotRunGivesAnErrorPageAndStatusOne) {
  EXPECT_EQ(post(series({"parametric_type=1", "parametric_start=250", "parametric_stop=250.0001",
                         "parametric_pnts=3"})),
            1);
  expect_whole_page();
  EXPECT_TRUE(shows("parametric_stop, 250.0001) must exceed a relative value of"));
  EXPECT_FALSE(shows("Problem no."));
}

TEST_F(Cgi, TheColumnOutputShowsTheTableLinesOfEveryProblem) {
  // A batch of three lines, then a temperature series of three points.
  const int status = post(batch("column", kLines));
  EXPECT_EQ(status, 0);
  expect_whole_page();
  expect_columns_of(kLines);

  std::vector<std::string> fields = series({"parametric_type=1", "parametric_start=280", "parametric_stop=300",
                                            "parametric_pnts=3"});
  std::replace(fields.begin(), fields.end(), std::string("wwwOutputMode=normal"), std::string("wwwOutputMode=column"));
  EXPECT_EQ(post(fields), 0);
  expect_whole_page();
  std::vector<std::string> points;
  for (const char* t : {"280", "290", "300"})
    points.push_back(std::string(t) + " 1 1 1 0 0.8 0 2.0E-7 0 1.0E-7 0 0 0 0 0 0 0 0 0 0 0");
  expect_columns_of(points);
}

TEST_F(Cgi, AGraphOfABatchWritesItsFilesUnderOneStemAndAFrameset) {
  std::vector<std::string> fields = batch("graph", kLines);
  fields.push_back("parametric_page=calc.html");
  const int status = post(fields);
  EXPECT_EQ(status, 0);
  ASSERT_GE(page_.size(), 3u);
  EXPECT_EQ(page_[0], "Content-type: text/html");
  EXPECT_TRUE(shows("<frameset"));
  eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
  // The list file, the six tables and the control page, all of one stem.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_ / "site" / "temp"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 8u) << ::testing::PrintToString(names);
  const std::string stem = names[0].substr(0, names[0].find('.'));
  EXPECT_EQ(stem.size(), 8u);
  for (const char* ext : {"T01", "T04", "T05", "T2A", "T2B", "T3A", "T3B", "htm"})
    EXPECT_NE(std::find(names.begin(), names.end(), stem + "." + ext), names.end()) << ext;
  // Each table holds the header and one row per problem.
  EXPECT_EQ(eraz_test::read_lines((dir_ / "site" / "temp" / (stem + ".T2A")).string()).size(), kLines.size() + 1);
  // The control page links back to the calculation page.
  const Records control = eraz_test::read_lines((dir_ / "site" / "temp" / (stem + ".htm")).string());
  EXPECT_TRUE(std::any_of(control.begin(), control.end(),
                          [](const std::string& r) { return r.find("calc.html") != std::string::npos; }));
  eraz_test::expect_clean_markup(dir_ / "site" / "temp" / (stem + ".htm"));
}

}  // namespace
