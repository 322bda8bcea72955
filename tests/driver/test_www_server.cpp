// The CGI program behind a real web server (lighttpd), posted to with curl
// and, in the last tests, driven by a real browser (headless Chromium through
// its WebDriver) from a fixture form page.
//
// Each test builds its own scratch site:
//   <dir>/cgi-bin/eraz_test.cgi   the CGI program of the tests (a link)
//   <dir>/cgi-bin/PlotGraph.exe   a stub plotting program (echoes its form)
//   <dir>/cgi-bin/site/           the document root: the program's site, with
//                                 radivu.rec, temp/ and the fixture form
// The server runs the CGI programs in their own folder, so the program's
// relative site/ is the document root. The site's addresses that the program
// writes into its pages (the plotting program, the site and its temporary
// folder) are the build's defaults; the server maps them onto the scratch site.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "driver/browser/web_server.h"
#include "driver/browser/web_tools.h"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::string>;

// An interactive problem: 2e-7 mol NH4+ and 1e-7 mol SO4-- at 298.15 K and
// 80 % relative humidity.
const std::string kInteractive =
    "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&wwwUsageType=test&iCaseInorg=1&nCompounds=0"
    "&temperature=298.15&pressure=1.0&volume=1.0&water_var=0.80&h2og=1&ammonium=2.0E-7&sulphate=1.0E-7";
// Three problem lines of a batch, as a form sends its text area.
const std::string kBatchArea =
    "298.15+1.0+1.0+1+0+0.80+0.0+2.0E-7+0.0+1.0E-7+0.0+0.0+0.0+0.0+0.0+0+0+0+0+0+0%0D%0A"
    "298.15+1.0+1.0+1+0+0.60+0.0+1.0E-7+0.0+0.0+1.0E-7+0.0+0.0+0.0+0.0+0+0+0+0+0+0%0D%0A"
    "260.00+1.0+1.0+1+0+0.70+1.0E-7+1.0E-7+0.0+1.0E-7+0.0+0.0+0.0+0.0+0.0+0+0+0+0+0+0";
const std::string kBatchColumn =
    "Model=ModelII&wwwInputMode=batch&wwwOutputMode=column&wwwUsageType=test&iCaseInorg=1&nCompounds=0&tf=" +
    kBatchArea;

using eraz_test::kHungAfter;

// The addresses compiled into the CGI program of the tests (the build's
// settings; the server below maps them, so they must be paths on one host).
const char* const kPlotAddress = ERAZ_WWW_PLOT_URL;
const char* const kSiteAddress = ERAZ_WWW_BASE_URL;

// The stub plotting program: it names the stem it was sent and how many of
// the seven graph data files of that stem the site holds.
const char* const kPlotStub =
    "#!/bin/sh\n"
    "body=$(head -c \"${CONTENT_LENGTH:-0}\")\n"
    "name=$(printf '%s' \"$body\" | tr '&' '\\n' | sed -n 's/^GRAPHtempName=//p' | head -n 1)\n"
    "case \"$name\" in ''|*[!A-Za-z0-9]*) name=none ;; esac\n"
    "n=0\n"
    "for e in T01 T04 T05 T2A T2B T3A T3B; do [ -f \"site/temp/$name.$e\" ] && n=$((n+1)); done\n"
    "printf 'Content-type: text/html\\n\\n'\n"
    "printf '<html><head><title>plot</title></head><body><p id=\"echo\">GRAPHtempName=%s files=%s</p></body></html>\\n' "
    "\"$name\" \"$n\"\n";

// The text as one word of the shell.
std::string quoted(const std::string& text) {
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The configuration of the scratch site for `port`: the document root the
// site, the program's addresses mapped onto it.
void write_config(const fs::path& dir, int port) {
  const std::string cgi = (dir / "cgi-bin").string() + "/";
  const std::string site = (dir / "cgi-bin" / "site").string() + "/";
  eraz_test::write_file(
      (dir / "lighttpd.conf").string(),
      "server.modules = (\"mod_alias\", \"mod_cgi\")\n"
      "server.bind = \"127.0.0.1\"\n"
      "server.port = " + std::to_string(port) + "\n"
      "server.document-root = \"" + site + "\"\n"
      "server.errorlog = \"" + (dir / "error.log").string() + "\"\n"
      "index-file.names = (\"index.html\")\n"
      "mimetype.assign = (\".html\" => \"text/html\", \".htm\" => \"text/html\", \"\" => \"text/plain\")\n"
      "alias.url = (\"/cgi-bin/\" => \"" + cgi + "\", \"" + kSiteAddress + "\" => \"" + site + "\")\n"
      "$HTTP[\"url\"] =~ \"^/cgi-bin/\" { cgi.assign = (\"\" => \"\") }\n");
}

class ServedCgi : public ::testing::Test {
 protected:
  // Every test of this fixture checks the markup of its pages.
  void SetUp() override {
    ERAZ_REQUIRE_TOOLS(eraz_test::kTidy, eraz_test::kLighttpd, eraz_test::kCurl);
    serve();
  }
  void TearDown() override {
    server_.reset();
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  // The site in a scratch folder, served by lighttpd at a free port (the
  // set-up has required lighttpd and curl).
  void serve() {
    const fs::path exe = fs::path(ERAZ_BINARY_DIR) / "eraz_test.cgi";
    if (!fs::exists(exe)) GTEST_SKIP() << "the CGI program of the tests is not built";
    dir_ = eraz_test::fresh_folder("www_server");
    site_ = dir_ / "cgi-bin" / "site";
    fs::create_directories(site_ / "temp");
    eraz_test::write_file((site_ / "radivu.rec").string(), "");
    fs::create_symlink(exe, dir_ / "cgi-bin" / "eraz_test.cgi");
    const fs::path stub = dir_ / "cgi-bin" / fs::path(kPlotAddress).filename();
    eraz_test::write_file(stub.string(), kPlotStub);
    fs::permissions(stub, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::copy_file(fs::path(ERAZ_SOURCE_DIR) / "tests" / "driver" / "browser" / "calc.html", site_ / "calc.html");
    server_.emplace(dir_, dir_ / "lighttpd.conf", [this](int port) { write_config(dir_, port); });
    ASSERT_NE(server_->port(), 0) << "lighttpd did not start\n" << server_->log();
  }

  // Posts `body` to the CGI program; the HTTP status (0: no answer). The page
  // is in `page_`, and in the file `name` of the site.
  int post(const std::string& body, const std::string& name = "answer.html") {
    eraz_test::write_file((dir_ / "body.txt").string(), body);
    const fs::path page = site_ / name;
    const std::string cmd = "curl -sS -m " + std::to_string(kHungAfter) + " -o '" + page.string() +
                            "' -w '%{http_code}' -H 'Content-Type: application/x-www-form-urlencoded'"
                            " --data-binary @'" + (dir_ / "body.txt").string() + "' '" +
                            server_->url("/cgi-bin/eraz_test.cgi") + "' >'" +
                            (dir_ / "code.txt").string() + "' 2>>'" + (dir_ / "curl.log").string() + "'";
    const int status = eraz_test::run_shell(cmd);
    if (status == 28) ADD_FAILURE() << "no answer in " << kHungAfter << " s: the server or the program is hung";
    page_ = eraz_test::read_lines(page.string());
    const Records code = eraz_test::read_lines((dir_ / "code.txt").string());
    if (status != 0 || code.empty()) return 0;
    return std::atoi(code[0].c_str());
  }
  bool shows(const std::string& text) const {
    return std::any_of(page_.begin(), page_.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  // The page is whole and passes the markup checker.
  void expect_whole_page(const std::string& name = "answer.html") const {
    ASSERT_GE(page_.size(), 2u);
    EXPECT_EQ(page_.back(), " </body></html>");
    eraz_test::expect_clean_markup(site_ / name);
  }
  Records usage() const { return eraz_test::read_lines((site_ / "radivu.rec").string()); }
  // The control page of the last graph run in the site's temporary folder.
  fs::path control_page() const {
    fs::path page;
    for (const auto& e : fs::directory_iterator(site_ / "temp"))
      if (e.path().extension() == ".htm" && (page.empty() || e.last_write_time() > fs::last_write_time(page)))
        page = e.path();
    return page;
  }

  fs::path dir_, site_;
  std::optional<eraz_test::Lighttpd> server_;
  Records page_;
};

TEST_F(ServedCgi, AnInteractiveFormGivesTheReportPage) {
  ASSERT_EQ(post(kInteractive), 200) << server_->log();
  expect_whole_page();
  EXPECT_TRUE(shows("<title>E-RAZ Output</title>"));
  EXPECT_TRUE(shows(" Problem no.    1, iFail =  0"));
  EXPECT_TRUE(shows("NH4(aq) "));
  // The server passes the client's address, which the usage record names.
  ASSERT_EQ(usage().size(), 1u);
  EXPECT_NE(usage()[0].find(" - 127.0.0.1"), std::string::npos) << usage()[0];
}

TEST_F(ServedCgi, ABatchFormGivesTheColumnTables) {
  ASSERT_EQ(post(kBatchColumn), 200) << server_->log();
  expect_whole_page();
  const auto head = std::find_if(page_.begin(), page_.end(),
                                 [](const std::string& r) { return r.rfind(" I     iFail", 0) == 0; });
  ASSERT_NE(head, page_.end());
  ASSERT_GE(page_.end() - head, 4);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(head[k].substr(0, 3), " " + std::to_string(k) + " ") << head[k];
  ASSERT_EQ(usage().size(), 1u);
  EXPECT_NE(usage()[0].find(": batch     (te)    3 column - "), std::string::npos) << usage()[0];
}

// A run that ends in error still reaches the client as a whole page: the
// server sends what the program wrote before its failure status.
TEST_F(ServedCgi, AFailingRunStillGivesItsPage) {
  ASSERT_EQ(post("Model=ModelII&wwwInputMode=batch&wwwOutputMode=normal&wwwUsageType=test"), 200) << server_->log();
  expect_whole_page();
  EXPECT_TRUE(shows("unable to find the marker indicating the start of"));
  EXPECT_TRUE(usage().empty());
}

// Markup characters sent raw in a field that an error paragraph or the page
// echoes: the page holds them escaped. The browser test below loads the same
// pages and looks at what a browser makes of them.
struct Injection {
  const char* field;
  std::string body;
  bool control = false;  // echoed by the control page of a graph, not by the answer
};
const std::string kRaw = "x<b>y\"z'w<!--v";
std::vector<Injection> injections() {
  const std::string base = "Model=ModelII&wwwUsageType=test&iCaseInorg=1&nCompounds=0&";
  return {
      {"model", "Model=" + kRaw + "&wwwInputMode=interactive&wwwOutputMode=normal&"},
      {"input mode", "Model=ModelII&wwwInputMode=" + kRaw + "&wwwOutputMode=normal&"},
      {"output mode", "Model=ModelII&wwwInputMode=batch&wwwOutputMode=" + kRaw + "&"},
      {"the inorganic case", "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&iCaseInorg=" + kRaw + "&"},
      {"the number of organic compounds",
       "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&iCaseInorg=1&nCompounds=" + kRaw + "&"},
      {"a number", base + "wwwInputMode=interactive&wwwOutputMode=normal&temperature=" + kRaw + "&"},
      {"an option", base + "wwwInputMode=interactive&wwwOutputMode=normal&temperature=298.15&h2og=" + kRaw + "&"},
      {"a text-area line", base + "wwwInputMode=batch&wwwOutputMode=normal&tf=298.15+1+1+1+0+" + kRaw},
      {"the return address", base + "wwwInputMode=batch&wwwOutputMode=graph&parametric_page=" + kRaw + "&tf=" + kBatchArea,
       true},
  };
}

// The escaped form of the raw text, as the page must hold it.
const std::string kEscaped = "x&lt;b&gt;y&quot;z&#39;w&lt;!--v";

TEST_F(ServedCgi, RawMarkupInAnEchoedFieldIsShownEscaped) {
  for (const Injection& c : injections()) {
    SCOPED_TRACE(c.field);
    ASSERT_EQ(post(c.body), 200) << server_->log();
    if (c.control) {
      const fs::path page = control_page();
      ASSERT_FALSE(page.empty()) << "no control page";
      page_ = eraz_test::read_lines(page.string());
      eraz_test::expect_clean_markup(page);
    } else {
      expect_whole_page();
    }
    EXPECT_TRUE(shows(kEscaped));
    EXPECT_FALSE(shows("<b>y")) << "raw markup in the page";
    EXPECT_FALSE(shows("<!--v")) << "raw markup in the page";
  }
}

// ------------------------------------------------------------------ browser

// Runs the browser script on the server; its report (one line per check,
// "FAIL ..." for a failed one) and its status.
class Browsed : public ServedCgi {
 protected:
  void SetUp() override {
    ERAZ_REQUIRE_TOOLS(eraz_test::kLighttpd, eraz_test::kCurl, eraz_test::kChromium, eraz_test::kChromeDriver,
                       eraz_test::kSelenium);
    serve();
  }
  int browse(const std::vector<std::string>& args) {
    // Debian's own python3, which has the distribution's selenium. The
    // script waits on what it needs, never on the clock, and stops the
    // browser itself; it is stopped only when hung (kHungAfter). The
    // browser's temporary folders go into a folder of this call, removed
    // after it; its name is short, as the browser's sockets in it must be.
    std::string tmp = (fs::temp_directory_path() / "eraz_browser_XXXXXX").string();
    if (::mkdtemp(tmp.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a temporary folder for the browser";
      return -1;
    }
    std::string cmd = "TMPDIR='" + tmp + "' timeout -k 10 " + std::to_string(kHungAfter) + " /usr/bin/python3 '" +
                      (fs::path(ERAZ_SOURCE_DIR) / "tests" / "driver" / "browser" / "browse.py").string() + "'";
    for (const std::string& a : args) cmd += " " + quoted(a);
    cmd += " >'" + (dir_ / "browser.txt").string() + "' 2>&1";
    const int status = eraz_test::run_shell(cmd);
    fs::remove_all(tmp);
    report_.clear();
    for (const std::string& l : eraz_test::read_lines((dir_ / "browser.txt").string())) report_ += l + "\n";
    // timeout's status for a command it stopped (124), or killed after the
    // grace time (137).
    if (status == 124 || status == 137)
      ADD_FAILURE() << "the browser script was stopped after " << kHungAfter
                    << " s, a limit that only a hung browser, WebDriver or server reaches";
    return status;
  }
  // The files of the extension that the runs left in the site's temporary
  // folder: a graph run leaves its control page (.htm) and its data files.
  int in_temp(const std::string& extension) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(site_ / "temp")) n += e.path().extension() == extension;
    return n;
  }
  std::string report_;
};

// The pages of the raw-markup forms, loaded in the browser: the raw text
// stands in the page's text (or in the return link) as it was sent, and no
// element or comment of it is in the document.
TEST_F(Browsed, RawMarkupMakesNoElementInTheBrowser) {
  std::vector<std::string> args = {"markup", kRaw};
  int k = 0;
  for (const Injection& c : injections()) {
    const std::string name = "injection" + std::to_string(++k) + ".html";
    ASSERT_EQ(post(c.body, name), 200) << c.field;
    args.push_back(c.control ? "link:" + server_->url(kSiteAddress + ("temp/" + control_page().filename().string()))
                             : "text:" + server_->url("/" + name));
  }
  EXPECT_EQ(browse(args), 0) << report_;
}

// Messages as a browser renders them: a line of a UNIFAC master file that
// the model cannot read stands as it is in the file, its leading blanks kept;
// the ZSR model without zsr.par says where the file goes; a comma escaped in
// lower case after a number is told as the one escaped in upper case.
TEST_F(Browsed, MessagesReadInTheBrowserAsWritten) {
  const std::string organic =
      "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&wwwUsageType=test&iCaseInorg=1&nCompounds=1"
      "&temperature=298.15&pressure=1.0&volume=1.0&water_var=0.80&h2og=1&ammonium=2.0E-7&sulphate=1.0E-7"
      "&ExcludeWater=no&CmpndShortName_01=ORG&MolarMass_01=60.1&MolarVol_01=80&PhasePresence_01=aqueous"
      "&Kdiss1_01=0&Kdiss2_01=0&KdissAmine1_01=0&KdissAmine2_01=0&KHenry_01=0&pVap_01=0&KSolid_01=0"
      "&organic_01=1.0E-8";
  eraz_test::write_file((dir_ / "cgi-bin" / "unifacDortmund.mst").string(),
                        "C   sub                                           R       Q\n"
                        "    11  CH3                                       0.9011  0.848\n"
                        "    XX garbage line here\n- END\n- END\n");
  ASSERT_EQ(post(organic + "&UNIFACchoice=3&ActEqn_aqu_01=4&ActEqnParas_aqu_01=1*CH3%2C+1*CH2&ActModel_aqu_01=4",
                 "master.html"),
            200);
  ASSERT_EQ(post(organic + "&UNIFACchoice=&ActEqn_aqu_01=1&ActEqnParas_aqu_01=&ActModel_aqu_01=2", "zsr.html"), 200);
  std::string comma = kInteractive;
  comma.replace(comma.find("temperature=298.15"), 18, "temperature=298.15%2c");
  ASSERT_EQ(post(comma, "comma.html"), 200);
  EXPECT_EQ(browse({"rendered", "page:" + server_->url("/master.html"), "line:     XX garbage line here",
                    "words:holds no subgroup number that can be read: such a line holds from its 5th character the subgroup number",
                    "page:" + server_->url("/zsr.html"), "line: Error - failed to open file zsr.par, IOStat =   2.",
                    "words:The ZSR model reads it from the folder in which the program runs: put the file there.",
                    "page:" + server_->url("/comma.html"),
                    "words:form field temperature holds \"298.15,\", with a comma after the number: the field takes "
                    "one number and no comma. Write the number alone (298.15)."}),
            0)
      << report_;
}

// One kind of run, submitted by Chromium from a form of the site: the
// fixture form (calc.html, posting to the CGI program of the tests) or the
// site's example pages (examples/www) installed as a site installs them, the
// form posting to cgi-bin/eraz.cgi. Each kind is a test of its own, so that
// one run of the browser does little and a failure names its kind.
struct BrowserRun {
  const char* name;
  const char* form;  // "form" or "example", the script's action
  const char* kind;  // the script's kind of run
  bool graph;        // a graph run, which leaves a control page and its data files
};

void PrintTo(const BrowserRun& run, std::ostream* os) { *os << run.form << " " << run.kind; }

class BrowsedRun : public Browsed, public ::testing::WithParamInterface<BrowserRun> {};

// The script checks the page of the answer: the report, a row per problem or
// point of the column tables, and for a graph the frameset with the site's
// top and right pages and the control page, which links back to the form; of
// the fixture form it submits the control page to the plotting program,
// which finds the seven data files of the named stem.
TEST_P(BrowsedRun, GivesItsPage) {
  const BrowserRun& run = GetParam();
  std::string form = "/calc.html";
  if (std::string(run.form) == "example") {
    for (const char* page : {"eraz.html", "grtop.htm", "grright.htm"})
      fs::copy_file(fs::path(ERAZ_SOURCE_DIR) / "examples" / "www" / page, site_ / page);
    fs::create_symlink(fs::path(ERAZ_BINARY_DIR) / "eraz_test.cgi", dir_ / "cgi-bin" / "eraz.cgi");
    form = "/eraz.html";
  }
  EXPECT_EQ(browse({run.form, server_->url(form), run.kind}), 0) << report_ << server_->log();
  EXPECT_EQ(in_temp(".htm"), run.graph ? 1 : 0) << report_;
  EXPECT_EQ(in_temp(".T2A"), run.graph ? 1 : 0) << report_;
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, BrowsedRun,
    ::testing::Values(BrowserRun{"FormInteractiveNormal", "form", "interactive-normal", false},
                      BrowserRun{"FormBatchColumn", "form", "batch-column", false},
                      BrowserRun{"FormBatchGraph", "form", "batch-graph", true},
                      BrowserRun{"ExampleInteractive", "example", "interactive", false},
                      BrowserRun{"ExampleOrganic", "example", "organic", false},
                      BrowserRun{"ExampleBatchColumn", "example", "batch-column", false},
                      BrowserRun{"ExampleBatchGraph", "example", "batch-graph", true},
                      BrowserRun{"ExampleSeriesOfTemperatureColumn", "example", "series-1-column", false},
                      BrowserRun{"ExampleSeriesOfHumidityNormal", "example", "series-2-normal", false},
                      BrowserRun{"ExampleSeriesOfReplacedIonColumn", "example", "series-3-column", false},
                      BrowserRun{"ExampleSeriesOfPressureGraph", "example", "series-4-graph", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
