// The commands of the pages the README links (docs/library.md, docs/web.md),
// taken from their text and run as a user runs them, in a scratch folder that
// stands for the source root (its folders are links to those of the checkout,
// `build` to this build): the hand build of the library caller, the web site
// with lighttpd, and the CGI program by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "driver/browser/web_server.h"
#include "driver/browser/web_tools.h"
#include "examples/examples_support.h"

namespace {

using namespace examples_test;

// A folder that stands for the source root: links to the checkout's folders
// and files, and `build` linked to this build unless `build` is false.
fs::path root_folder(const std::string& name, bool build = true) {
  const fs::path dir = eraz_test::fresh_folder(name);
  for (const char* entry : {"CMakeLists.txt", "Makefile", "README.md", "bench", "docs", "examples", "src", "tests", "tools"})
    fs::create_symlink(source(entry), dir / entry);
  if (build) fs::create_directory_symlink(ERAZ_BINARY_DIR, dir / "build");
  return dir;
}

// Runs a block of the documentation as a shell script in `dir` (each command must succeed);
// its status, its output in dir/stdout.txt and dir/stderr.txt.
int run_block(const fs::path& dir, const std::string& block, const std::string& name) {
  eraz_test::write_file((dir / name).string(), block);
  return run_in(dir, "sh -e '" + name + "'");
}

// The names in a folder but the script `script` of run_block and its output
// files: what commands run by run_block leave there of their own.
std::set<std::string> left_in(const fs::path& dir, const std::string& script) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  for (const std::string& own : {script, std::string("stdout.txt"), std::string("stderr.txt")}) names.erase(own);
  return names;
}

// The calling program of examples/library, built and started by the
// commands of docs/library.md, which its own comment repeats; it prints what the
// project's build of it prints, and the commands leave nothing in the source
// root (the stand-in root's `build` is a folder of its own holding the library).
TEST(ReadmeCommands, TheLibraryCallerBuildsAndStartsAsWritten) {
  if (!fs::exists(built("liberaz_dll.so")) || !fs::exists(built("example_caller"))) GTEST_SKIP() << "not built";
#ifdef __SANITIZE_ADDRESS__
  // The command links a plain program with the library, which a sanitizer
  // build compiles with the sanitizers' run-time: it is the command of the
  // build that make test makes.
  GTEST_SKIP() << "the library of a sanitizer build needs the sanitizers' run-time";
#endif
  const std::string block = doc_block("docs/library.md", "mkdir ");
  ASSERT_NE(block.find("./caller\n"), std::string::npos) << block;
  std::string comment;
  for (const std::string& l : eraz_test::read_lines(source("examples/library/caller.cpp").string()))
    if (l.rfind("//   ", 0) == 0) comment += l.substr(5) + "\n";
  EXPECT_EQ(comment, block) << "the caller's comment gives another command";

  const fs::path root = root_folder("readme_caller", false);
  fs::create_directory(root / "build");
  fs::create_symlink(built("liberaz_dll.so"), root / "build" / "liberaz_dll.so");
  const std::set<std::string> before = left_in(root, "caller.sh");
  ASSERT_EQ(run_block(root, block, "caller.sh"), 0) << text_of(root / "stderr.txt");
  const std::string out = text_of(root / "stdout.txt");
  EXPECT_EQ(left_in(root, "caller.sh"), before) << "the commands left a file in the source root";
  const fs::path program = root / "build" / "caller" / "caller";
  EXPECT_TRUE(fs::exists(root / "build" / "caller" / "dozi.err"));
  // The program starts from another folder too.
  const fs::path elsewhere = eraz_test::fresh_folder("readme_caller_elsewhere");
  ASSERT_EQ(run_in(elsewhere, "'" + program.string() + "'"), 0) << text_of(elsewhere / "stderr.txt");
  EXPECT_EQ(text_of(elsewhere / "stdout.txt"), out);

  const fs::path project = eraz_test::fresh_folder("readme_caller_project");
  ASSERT_EQ(run_in(project, "'" + built("example_caller").string() + "'"), 0);
  EXPECT_NE(out.find("Species"), std::string::npos) << out;
  EXPECT_EQ(out, text_of(project / "stdout.txt"));
  for (const fs::path& d : {root, elsewhere, project}) fs::remove_all(d);
}

// The README's install command names every package that .ci/run installs
// on a machine that lacks it (the run-time of clang's fuzzer by the name
// that follows the default clang), and the packages of make bench and of
// the folder-layer check, which .ci/run does not run.
TEST(ReadmeCommands, TheInstallCommandNamesEveryPackageTheCiScriptInstalls) {
  std::string block = doc_block("README.md", "apt-get install ");
  ASSERT_TRUE(block.ends_with("\n") && block.find('\n') == block.size() - 1) << "one line: " << block;
  block.pop_back();
  const std::vector<std::string> command = words(block);
  const std::set<std::string> named(command.begin() + 2, command.end());
  std::set<std::string> needed = {"make", "libbenchmark-dev", "python3"};
  for (const std::string& l : eraz_test::read_lines(source(".ci/run").string())) {
    for (std::size_t at = 0; (at = l.find("need+=(", at)) != std::string::npos; at += 7)
      needed.insert(l.substr(at + 7, l.find(')', at) - at - 7));
    if (l.find("install \"libclang-rt-") != std::string::npos) needed.insert("libclang-rt-dev");
  }
  EXPECT_GT(needed.size(), 10u);
  for (const std::string& p : needed) EXPECT_TRUE(named.contains(p)) << p;
}

// The web site of docs/web.md: its folders made by the page's commands, the
// CGI program the one built with the settings of the page's configure
// command.
class ReadmeSite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(site_program())) GTEST_SKIP() << "the site's CGI program is not built";
    root_ = root_folder("readme_site", false);
  }
  void TearDown() override {
    if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
  }
  static fs::path site_program() { return built("site_program/eraz.cgi"); }
  // The page's installation, with the site's program where its build
  // command puts it.
  void install() {
    fs::create_directories(root_ / "build");
    fs::copy_file(site_program(), root_ / "build" / "eraz.cgi");
    ASSERT_EQ(run_block(root_, doc_block("docs/web.md", "mkdir -p cgi-bin"), "install.sh"), 0) << text_of(root_ / "stderr.txt");
  }
  Records usage() const { return eraz_test::read_lines((root_ / "site" / "radivu.rec").string()); }

  fs::path root_;
};

// The page's configure command gives the site's program its settings: the
// directories of the program built for this test and the addresses of this
// build. Its build command, which would compile the whole program again, is
// run with the target `help` in place of the one it names, which must exist:
// it takes its jobs from JOBS, as the makefile does, and runs without it.
TEST_F(ReadmeSite, TheConfigureCommandGivesTheSettingsOfTheSiteProgram) {
  std::istringstream block(doc_block("docs/web.md", "cmake -S . -B build -DERAZ_WWW"));
  std::string configure, build;
  std::getline(block, configure);
  std::getline(block, build);
  ASSERT_EQ(run_in(root_, configure), 0) << text_of(root_ / "stderr.txt");
  ASSERT_EQ(build.rfind("cmake --build build ", 0), 0u) << build;
  const std::size_t named = build.find("--target ") + 9;
  const std::string target = build.substr(named);
  EXPECT_NE(build.find("-j \"${JOBS"), std::string::npos) << "the jobs of JOBS: " << build;
  const std::string help = build.substr(0, named) + "help";
  for (const std::string jobs : {"env -u JOBS ", "JOBS=1 "}) {
    ASSERT_EQ(run_in(root_, jobs + "sh -ec '" + help + "'"), 0) << jobs << text_of(root_ / "stderr.txt");
    EXPECT_NE(text_of(root_ / "stdout.txt").find("... " + target + "\n"), std::string::npos) << target;
  }

  // A cache entry NAME:TYPE=value of a build folder.
  auto cached = [](const fs::path& build, const std::string& name) {
    for (const std::string& l : eraz_test::read_lines((build / "CMakeCache.txt").string()))
      if (l.rfind(name + ":", 0) == 0) return l.substr(l.find('=') + 1);
    return std::string("(none)");
  };
  const fs::path configured = root_ / "build";
  EXPECT_EQ(cached(configured, "ERAZ_WWW_BASE_DIR"), ERAZ_SITE_PROGRAM_BASE_DIR);
  EXPECT_EQ(cached(configured, "ERAZ_WWW_RESULTS_DIR"), ERAZ_SITE_PROGRAM_RESULTS_DIR);
  EXPECT_EQ(cached(configured, "ERAZ_WWW_TEMP_DIR"), ERAZ_SITE_PROGRAM_RESULTS_DIR);
  for (const char* address : {"ERAZ_WWW_PLOT_URL", "ERAZ_WWW_BASE_URL", "ERAZ_WWW_TEMP_URL"})
    EXPECT_EQ(cached(configured, address), cached(ERAZ_BINARY_DIR, address)) << address;
}

// A free port stands in for the page's 8080, which a machine running the
// tests may use: the only change to the configuration as written.
TEST_F(ReadmeSite, LighttpdServesTheFormAndTheProgram) {
  ERAZ_REQUIRE_TOOLS(eraz_test::kLighttpd, eraz_test::kCurl);
  install();
  eraz_test::write_file((root_ / "lighttpd.conf").string(), doc_block("docs/web.md", "server.modules"));
  EXPECT_NE(text_of(source("docs/web.md")).find("`lighttpd -D -f lighttpd.conf`"), std::string::npos);
  eraz_test::Lighttpd server(root_, root_ / "port.conf", [&](int port) {
    eraz_test::write_file((root_ / "port.conf").string(),
                          "include \"lighttpd.conf\"\nserver.port := " + std::to_string(port) + "\n");
  });
  ASSERT_NE(server.port(), 0) << "lighttpd did not start\n" << server.log();

  // GET (or POST `body`) `path`: the HTTP status; the body in answer.html.
  const fs::path answer = root_ / "answer.html";
  auto fetch = [&](const std::string& path, const std::string& body = "") {
    std::string cmd = "curl -sS -m 120 -o '" + answer.string() + "' -w '%{http_code}' ";
    if (!body.empty()) {
      eraz_test::write_file((root_ / "body.txt").string(), body);
      cmd += "--data-binary @'" + (root_ / "body.txt").string() + "' ";
    }
    cmd += "'" + server.url(path) + "' >'" + (root_ / "code.txt").string() + "'";
    if (eraz_test::run_shell(cmd) != 0) return 0;
    const Records code = eraz_test::read_lines((root_ / "code.txt").string());
    return code.empty() ? 0 : std::atoi(code[0].c_str());
  };

  // The form at the address the page gives, the usage record refused.
  ASSERT_EQ(fetch("/projects/raz/eraz.html"), 200) << server.log();
  EXPECT_EQ(text_of(answer), text_of(source("examples/www/eraz.html")));
  EXPECT_EQ(fetch("/projects/raz/radivu.rec"), 403);

  // A batch with column output: its table page links the page of the tests
  // the site holds.
  const std::string batch =
      "Model=ModelII&wwwInputMode=batch&wwwUsageType=site&iCaseInorg=1&nCompounds=0&parametric_page=/projects/raz/"
      "eraz.html&wwwOutputMode=";
  const std::string lines =
      "&tf=298.15+1.0+1.0+1+0+0.80+0.0+2.0E-7+0.0+1.0E-7+0.0+0.0+0.0+0.0+0.0+0+0+0+0+0+0%0D%0A"
      "298.15+1.0+1.0+1+0+0.60+0.0+1.0E-7+0.0+0.0+1.0E-7+0.0+0.0+0.0+0.0+0+0+0+0+0+0%0D%0A"
      "260.00+1.0+1.0+1+0+0.70+1.0E-7+1.0E-7+0.0+1.0E-7+0.0+0.0+0.0+0.0+0.0+0+0+0+0+0+0";
  ASSERT_EQ(fetch("/cgi-bin/eraz.cgi", batch + "column" + lines), 200) << server.log();
  const std::string page = text_of(answer);
  EXPECT_NE(page.find(" </body></html>"), std::string::npos) << page;
  EXPECT_EQ(page.find("<b>Error</b>"), std::string::npos) << page;
  const std::string link = "<a href=\"/projects/raz/info/tests.html\"> thermodynamic consistency</a>";
  EXPECT_NE(page.find(link), std::string::npos) << page;
  EXPECT_EQ(fetch("/projects/raz/info/tests.html"), 200);
  EXPECT_EQ(text_of(answer), text_of(source("examples/www/info/tests.html")));
  ASSERT_EQ(usage().size(), 1u);
  EXPECT_NE(usage()[0].find("(si)    3 column - "), std::string::npos) << usage()[0];
  EXPECT_TRUE(usage()[0].ends_with(" - 127.0.0.1")) << usage()[0];

  // A graph run leaves its pages in the results directory, which the server
  // serves at the temporary address; its report file is gone.
  ASSERT_EQ(fetch("/cgi-bin/eraz.cgi", batch + "graph" + lines), 200) << server.log();
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(root_ / "site" / "temp")) files.push_back(e.path().filename());
  const auto control = std::find_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".htm"); });
  ASSERT_NE(control, files.end());
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".tmp"); }), 0);
  EXPECT_EQ(fetch("/projects/raz/temp/" + *control), 200);
  EXPECT_EQ(usage().size(), 2u);
}

// The page's call by hand, from the folder of the site: a batch of two
// lines, the first ended by a line break as a browser sends it, the second
// written with commas.
TEST_F(ReadmeSite, TheCgiProgramAnswersTheCallByHand) {
  install();
  const std::string block = doc_block("docs/web.md", "body='");
  // The page goes to the build folder, nothing to the source root.
  const fs::path page_file = root_ / "build" / "page.html";
  const std::set<std::string> before = left_in(root_, "by_hand.sh");
  ASSERT_EQ(run_block(root_, block, "by_hand.sh"), 0) << text_of(page_file);
  EXPECT_EQ(left_in(root_, "by_hand.sh"), before) << "the call left a file in the source root";
  const Records page = eraz_test::read_lines(page_file.string());
  ASSERT_GE(page.size(), 4u);
  EXPECT_EQ(page[0], "Content-type: text/html");
  EXPECT_EQ(page[1], "");
  EXPECT_EQ(page[2], "");
  EXPECT_EQ(page.back(), " </body></html>");
  const std::string text = text_of(page_file);
  EXPECT_NE(text.find(" Problem no.    1, iFail = "), std::string::npos);
  EXPECT_NE(text.find(" Problem no.    2, iFail = "), std::string::npos);
  EXPECT_EQ(text.find("Error"), std::string::npos) << text;
  ASSERT_EQ(usage().size(), 1u);
  // The model by the name of its parameter set, the input mode, the kind of
  // calculation (none for a batch) and the form's usage type.
  EXPECT_EQ(usage()[0].rfind(" E-RAZTr: batch     (by)    2 normal - ", 0), 0u) << usage()[0];

  // Without the usage record the run keeps none and its page ends with the
  // note of the failed open.
  fs::remove(root_ / "site" / "radivu.rec");
  ASSERT_EQ(run_block(root_, block, "by_hand.sh"), 0);
  const Records unrecorded = eraz_test::read_lines(page_file.string());
  ASSERT_GE(unrecorded.size(), 2u);
  EXPECT_EQ(unrecorded.back(), " </body></html>");
  const std::string note = unrecorded[unrecorded.size() - 2];
  EXPECT_EQ(note.rfind(" Error opening the E-RAZ usage records file, IOSTAT =", 0), 0u) << note;
  EXPECT_TRUE(note.ends_with(" 2")) << note;
  EXPECT_FALSE(fs::exists(root_ / "site" / "radivu.rec"));
  eraz_test::write_file((root_ / "site" / "radivu.rec").string(), "");

  // A line feed alone joins the two lines into one, which is refused.
  std::string joined = block;
  joined.replace(joined.find("%0D%0A"), 6, "%0A");
  ASSERT_EQ(run_block(root_, joined, "joined.sh"), 1);
  const std::string refused = text_of(page_file);
  EXPECT_NE(refused.find("\"0%0A298.15\""), std::string::npos) << refused;
  EXPECT_EQ(refused.find("Problem no."), std::string::npos) << refused;
  EXPECT_TRUE(usage().empty()) << "a refused run keeps no record";
}

}  // namespace
