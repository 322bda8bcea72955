// `make run` builds eraz alone, runs it on the bundled example and sums the
// run up: where the report and the tables are, how many problems, how many of
// them flagged; after a fatal error, the message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/modeldefinition.h"
#include "examples/examples_support.h"

namespace {

using namespace examples_test;

// The summary script on `input`, with the eraz of the build; its status, its
// output in `out`.
int summary(const fs::path& dir, const fs::path& input, std::string& out) {
  const int status = run_in(dir, "'" + source("tools/run_example.sh").string() + "' '" + built("eraz").string() +
                                     "' '" + input.string() + "' run");
  out = text_of(dir / "stdout.txt");
  return status;
}

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
    dir_ = eraz_test::fresh_folder("run_command");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  // The commands `make TARGET` would run with the build folder `build`, read
  // from the makefile without running them.
  Records dry_run(const std::string& target, const fs::path& build) {
    EXPECT_EQ(run_in(source(""),
                     "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -n -s " + target + " BUILD='" + build.string() +
                         "' JOBS=2",
                     dir_),
              0)
        << text_of(dir_ / "stderr.txt");
    return eraz_test::read_lines((dir_ / "stdout.txt").string());
  }
  fs::path dir_;
};

TEST_F(RunCommand, NamesTheFilesAndCountsTheFlaggedProblems) {
  std::string out;
  ASSERT_EQ(summary(dir_, source("examples/dozi.dat"), out), 0) << out;
  EXPECT_NE(out.find("eraz ended with status 0."), std::string::npos) << out;
  EXPECT_NE(out.find("report: run/dozi.rs1"), std::string::npos) << out;
  EXPECT_NE(out.find("tables: run/dozi.r2a, dozi.r2b, dozi.r3a, dozi.r3b and dozi.rs4"), std::string::npos) << out;
  // The counts are those of the table the run wrote; iFail 6, the code of
  // most results of the example, counts as sound.
  const Table r2a(dir_ / "run" / "dozi.r2a");
  int sound = 0, lettered = 0;
  for (std::size_t row = 1; row <= r2a.rows(); ++row) {
    const std::string code = r2a.field("iFail", row);
    sound += code == "0" || code == "1" || code == "6";
    lettered += !r2a.field("Err", row).empty();
  }
  const std::string counts = std::to_string(r2a.rows()) + " finished problems:\n  " + std::to_string(sound) +
                             " with iFail 0, 1 or 6 (the sound codes), " + std::to_string(r2a.rows() - sound) +
                             " with another iFail\n  " + std::to_string(lettered) + " with an error letter\n";
  EXPECT_NE(out.find(counts), std::string::npos) << out;
  EXPECT_GT(sound, 0);
  EXPECT_EQ(r2a.rows(), problem_lines(source("examples/dozi.dat")).size());
}

// A refused line: the problems before it are counted, and its message, the
// end of dozi.rs1, is shown.
TEST_F(RunCommand, AFatalErrorShowsItsMessage) {
  eraz_test::write_file(
      (dir_ / "input.dat").string(),
      std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n"
      "298.15 1 1 1 0 0.8 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0\n"
      "298.15 1 1 1 0 0.8 0 0 2e-7 1e-7 0 0 0 0 0 0 0 0 0 0 0\n"
      "298.15 1 1 1 0 0.8 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0\nEND\n");
  std::string out;
  ASSERT_EQ(summary(dir_, dir_ / "input.dat", out), 1) << out;
  EXPECT_NE(out.find("1 finished problem:\n"), std::string::npos) << out;
  const std::size_t end = out.find("The run stopped; the end of run/dozi.rs1:");
  ASSERT_NE(end, std::string::npos) << out;
  const std::string message = out.substr(end);
  EXPECT_NE(message.find("\n Error - problem 2: the ion Na+ is not permitted in this model."), std::string::npos) << out;
  EXPECT_NE(message.find("Stop in routine Input."), std::string::npos) << out;
  EXPECT_EQ(out.find("Problem no."), std::string::npos) << "the report of the solved problem is not repeated";
}

// The targets a build target needs, from the dependency rules of the
// makefiles a configure writes ("CMakeFiles/a.dir/all: CMakeFiles/b.dir/all").
std::set<std::string> needed(const fs::path& build, const std::string& target) {
  const Records rules = eraz_test::read_lines((build / "CMakeFiles" / "Makefile2").string());
  std::set<std::string> found = {target};
  for (bool grown = true; grown;) {
    grown = false;
    for (const std::string& r : rules) {
      const std::size_t colon = r.find(".dir/all: CMakeFiles/");
      if (r.rfind("CMakeFiles/", 0) != 0 || colon == std::string::npos || !r.ends_with(".dir/all")) continue;
      const std::string from = r.substr(11, colon - 11);
      const std::string to = r.substr(colon + 21, r.size() - colon - 21 - 8);
      if (found.contains(from) && found.insert(to).second) grown = true;
    }
  }
  return found;
}

// What `make run` does in a fresh clone, read from the makefile without
// building: it configures a build folder and builds there the one target
// eraz, which needs no test program, no other program and no library of
// another setting.
TEST_F(RunCommand, MakeRunBuildsTheProgramAlone) {
  const fs::path build = dir_ / "build";
  const Records commands = dry_run("run", build);
  ASSERT_EQ(commands.size(), 3u) << text_of(dir_ / "stdout.txt");
  EXPECT_EQ(commands[0], "cmake -S . -B " + build.string() + " -DCMAKE_BUILD_TYPE=Release");
  EXPECT_EQ(commands[1], "cmake --build " + build.string() + " -j 2 --target eraz");
  EXPECT_EQ(commands[2], "tools/run_example.sh " + build.string() + "/eraz examples/dozi.dat " + build.string() + "/run");

  ASSERT_EQ(run_in(source(""), commands[0], dir_), 0) << text_of(dir_ / "stderr.txt");
  const std::set<std::string> targets = needed(build, "eraz");
  EXPECT_EQ(targets, (std::set<std::string>{"eraz", "eraz_core", "eraz_core_objects", "eraz_shared", "eraz_site"}));
}

// What `make test` does, with `cmake` and `ctest` on PATH replaced by a
// script that notes each call (its folder and words) and ends with the status
// the case chooses, so that no build runs and the suite does not run itself.
// It must configure a build folder, build every target there (no --target
// other than all), then run CTest there without selecting or only listing
// tests; a failing build stops it before the tests, and a failing test, or
// a failing build, fails it. Its output ends with the tests that were skipped
// and their reasons, from the log of a real CTest run: the script's ctest
// runs, in the build folder, two tests of its own, one of which is skipped as
// a test whose tools are missing is, naming all of them.
struct Call {
  std::string program, folder;
  std::vector<std::string> words;
  bool has(const std::string& w) const { return std::find(words.begin(), words.end(), w) != words.end(); }
  // The word after `option`, or "".
  std::string after(const std::string& option) const {
    const auto at = std::find(words.begin(), words.end(), option);
    return at == words.end() || at + 1 == words.end() ? "" : *(at + 1);
  }
};

TEST_F(RunCommand, MakeTestBuildsEveryTargetThenRunsEveryTestAndFailsWithOne) {
  const fs::path bin = dir_ / "bin", build = dir_ / "build", log = dir_ / "calls.txt";
  fs::create_directories(bin);
  // One line per call: the program, its folder, then its words, tab-separated.
  const std::string script =
      "#!/bin/sh\n"
      "name=$(basename \"$0\")\n"
      "{ printf '%s\\t%s' \"$name\" \"$PWD\"; for w in \"$@\"; do printf '\\t%s' \"$w\"; done; echo; } >> '" +
      log.string() +
      "'\n"
      // A configure makes its build folder, as cmake does.
      "prev=; for w in \"$@\"; do [ \"$prev\" = -B ] && mkdir -p \"$w\"; prev=$w; done\n"
      "case \"$name $*\" in\n"
      "  'cmake --build'*) exit \"$BUILD_STATUS\" ;;\n"
      "  ctest*) \"$REAL_CTEST\" \"$@\" >/dev/null 2>&1; exit \"$CTEST_STATUS\" ;;\n"
      "esac\n"
      "exit 0\n";
  // The tests of the script's ctest: GoogleTest's lines of a skipped test, and
  // the expression by which CTest counts it as skipped.
  fs::create_directories(build);
  eraz_test::write_file((build / "CTestTestfile.cmake").string(),
                        "add_test(Tools.Missing /bin/sh -c \"echo 'tools.cpp:9: Skipped'; echo 'tidy, lighttpd and curl "
                        "are not installed'; echo '[  SKIPPED ] Tools.Missing'\")\n"
                        "set_tests_properties(Tools.Missing PROPERTIES SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED "
                        "\\\\]\")\n"
                        "add_test(Tools.Present /bin/sh -c \"echo '[       OK ] Tools.Present'\")\n");
  for (const char* name : {"cmake", "ctest"}) {
    eraz_test::write_file((bin / name).string(), script);
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  auto make_test = [&](int buildStatus, int ctestStatus, std::vector<Call>& calls) {
    fs::remove(log);
    fs::remove_all(build / "Testing");
    const int status = run_in(source(""),
                              "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL REAL_CTEST=\"$(command -v ctest)\" PATH='" +
                                  bin.string() + "':\"$PATH\" BUILD_STATUS=" +
                                  std::to_string(buildStatus) + " CTEST_STATUS=" + std::to_string(ctestStatus) +
                                  " make test BUILD='" + build.string() + "' JOBS=2",
                              dir_);
    calls.clear();
    for (const std::string& line : eraz_test::read_lines(log.string())) {
      Call c;
      std::size_t at = 0;
      for (std::size_t k = 0; at != std::string::npos; ++k) {
        const std::size_t tab = line.find('\t', at);
        const std::string w = line.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
        if (k == 0) c.program = w;
        else if (k == 1) c.folder = w;
        else c.words.push_back(w);
        at = tab == std::string::npos ? tab : tab + 1;
      }
      calls.push_back(c);
    }
    return status;
  };
  // The folder a call names with `option`, made absolute from the call's own.
  auto folder = [](const Call& c, const std::string& option) {
    const std::string f = c.after(option);
    return f.empty() ? fs::path(c.folder) : fs::weakly_canonical(fs::path(c.folder) / f);
  };
  const fs::path built_in = fs::weakly_canonical(build);

  std::vector<Call> calls;
  ASSERT_EQ(make_test(0, 0, calls), 0) << text_of(dir_ / "stderr.txt");
  std::size_t configure = calls.size(), compile = calls.size(), tests = calls.size();
  for (std::size_t k = 0; k < calls.size(); ++k) {
    const Call& c = calls[k];
    if (c.program == "cmake" && c.has("-B") && folder(c, "-B") == built_in) configure = std::min(configure, k);
    if (c.program == "cmake" && c.has("--build")) {
      EXPECT_EQ(folder(c, "--build"), built_in);
      for (const char* option : {"--target", "-t"}) {
        const std::string target = c.after(option);
        EXPECT_TRUE(target.empty() || target == "all") << "builds only " << target;
      }
      compile = std::min(compile, k);
    }
    if (c.program == "ctest") {
      EXPECT_EQ(c.has("--test-dir") ? folder(c, "--test-dir") : fs::weakly_canonical(c.folder), built_in);
      for (const char* selects : {"-R", "-E", "-L", "-LE", "-I", "-U", "-N", "--tests-regex", "--exclude-regex",
                                  "--label-regex", "--label-exclude", "--tests-information", "--union",
                                  "--rerun-failed", "--show-only", "--exclude-fixture"})
        EXPECT_FALSE(c.has(selects)) << "ctest " << selects;
      tests = std::min(tests, k);
    }
  }
  ASSERT_LT(tests, calls.size()) << "no ctest run";
  EXPECT_LT(configure, compile);
  EXPECT_LT(compile, tests);

  const std::string skipped =
      "\n1 test was skipped:\n  Tools.Missing: tidy, lighttpd and curl are not installed\n";
  EXPECT_TRUE(text_of(dir_ / "stdout.txt").ends_with(skipped)) << text_of(dir_ / "stdout.txt");

  // A failing test fails the command, which still lists the skipped tests; a
  // failing build fails it before any test.
  EXPECT_NE(make_test(0, 8, calls), 0);
  EXPECT_TRUE(text_of(dir_ / "stdout.txt").ends_with(skipped)) << text_of(dir_ / "stdout.txt");
  EXPECT_NE(make_test(2, 0, calls), 0);
  for (const Call& c : calls) EXPECT_NE(c.program, "ctest") << "tests run after a failed build";
  EXPECT_EQ(text_of(dir_ / "stdout.txt").find("skipped"), std::string::npos) << "no tests, no list";
}

}  // namespace
