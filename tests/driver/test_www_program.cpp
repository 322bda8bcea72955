// The CGI program run as a web server runs it: only the server's variables in
// its environment, the form on standard input, the page on standard output.
// It runs in a scratch folder whose site/ is the program's site (usage record
// site/radivu.rec, temporary files in site/temp/).
#include <gtest/gtest.h>
#include <unistd.h>


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "driver/browser/web_tools.h"
#include "driver/unifac_master_file.h"
#include "support/allocation_sweep.h"

namespace {

using eraz_test::fresh_folder;
using eraz_test::read_lines;
using eraz_test::run_shell;
using eraz_test::write_file;
using Records = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string kPreviousRecord = " an earlier run";

// The form of an interactive problem: 2e-7 mol NH4+ and 1e-7 mol SO4-- at
// 298.15 K and 80 % relative humidity.
const std::string kInteractive =
    "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&wwwUsageType=teaching&iCaseInorg=1&nCompounds=0"
    "&temperature=298.15"
    "&pressure=1.0&volume=1.0&water_var=0.80&h2og=1&ammonium=2.0E-7&sulphate=1.0E-7";
// The same problem as a line of dozi.dat.
const std::string kProblemLine = "298.15 1.0 1.0 1 0 0.80 0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0";
// The fields of one organic compound, neutral and ideal in the aqueous
// phase, and its amount; its options are left to each case (absent: 0).
const std::string kOrganicCompound =
    "&ExcludeWater=no&UNIFACchoice=&CmpndShortName_01=ORG&MolarMass_01=100&MolarVol_01=80&PhasePresence_01=aqueous"
    "&Kdiss1_01=0&Kdiss2_01=0&KdissAmine1_01=0&KdissAmine2_01=0&ActEqn_aqu_01=1&ActEqnParas_aqu_01=&ActModel_aqu_01=1"
    "&KHenry_01=0&pVap_01=0&KSolid_01=0&organic_01=1.0E-8";

// The body with field `key` given `value` (added where the body lacks it).
std::string with(std::string body, const std::string& key, const std::string& value) {
  const std::size_t at = body.find("&" + key + "=");
  if (at == std::string::npos) return body + "&" + key + "=" + value;
  const std::size_t end = body.find('&', at + 1);
  return body.replace(at, (end == std::string::npos ? body.size() : end) - at, "&" + key + "=" + value);
}

// The body without field `key`, which it holds.
std::string without(std::string body, const std::string& key) {
  const std::size_t at = body.find("&" + key + "=");
  const std::size_t end = body.find('&', at + 1);
  return body.erase(at, (end == std::string::npos ? body.size() : end) - at);
}

// The page as a reader sees it: its records joined where the next one goes on
// with a blank, the bold spans of the values left out.
std::string page_as_read(const Records& page) {
  std::string text;
  for (const std::string& l : page) text += l + "\n";
  for (std::size_t at; (at = text.find("\n ")) != std::string::npos;) text.replace(at, 2, " ");
  for (const std::string tag : {"<span style=\"font-weight:bold;\">", "</span>"})
    for (std::size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, tag.size());
  return text;
}

class CgiProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = fs::path(ERAZ_BINARY_DIR) / "eraz_test.cgi";
    if (!fs::exists(exe_)) GTEST_SKIP() << "the CGI program is not built";
    dir_ = fresh_folder("cgi");
    fs::create_directories(dir_ / "site" / "temp");
    write_file((dir_ / "site" / "radivu.rec").string(), kPreviousRecord + "\n");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
    if (!made_.empty()) fs::remove_all(made_);
  }

  // Runs the program on `body`; CONTENT_LENGTH is the body's length unless
  // `length` says otherwise (no value: the variable is not set). The
  // system's temporary folder is tmp_ where set (TMPDIR), the program is
  // started through the command launcher_ where set, and server_ adds
  // variables of the server (shell words) where set.
  int run(const std::string& body, std::optional<std::optional<std::string>> length = std::nullopt) {
    write_file((dir_ / "body.txt").string(), body);
    const std::optional<std::string> announced = length ? *length : std::to_string(body.size());
    std::string cmd = "cd '" + dir_.string() + "' && " + launcher_ +
                      "env -i REQUEST_METHOD=POST CONTENT_TYPE=application/x-www-form-urlencoded "
                      "QUERY_STRING= REMOTE_ADDR=192.0.2.7 " + server_;
    if (announced) cmd += "CONTENT_LENGTH='" + *announced + "' ";
    if (!tmp_.empty()) cmd += "TMPDIR='" + tmp_.string() + "' ";
    cmd += "'" + exe_.string() + "' <body.txt >page.html 2>stderr.txt";
    const int status = run_shell(cmd);
    page_ = read_lines((dir_ / "page.html").string());
    return status;
  }
  bool page_has(const std::string& text) const {
    return std::any_of(page_.begin(), page_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::vector<fs::path> temporary_files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_ / "site" / "temp")) files.push_back(e.path());
    return files;
  }
  Records usage() const { return read_lines((dir_ / "site" / "radivu.rec").string()); }

  // The page opens with the content-type line and two empty records.
  void expect_header() const {
    ASSERT_GE(page_.size(), 4u);
    EXPECT_EQ(page_[0], "Content-type: text/html");
    EXPECT_EQ(page_[1], "");
    EXPECT_EQ(page_[2], "");
  }
  // The page has its head, title and heading.
  void expect_head() const {
    EXPECT_EQ(page_.at(3), " <html><head><title>E-RAZ Output</title> ");
    EXPECT_TRUE(page_has("<h3><em>E-RAZ</em>&nbsp;&nbsp;Model&nbsp;&nbsp;Results</h3>"));
  }
  // Every preformatted section on the page ends, and every end follows its
  // start: a page whose run stopped closes the section its message stands in
  // before the paragraphs that close the page.
  void expect_preformatted_sections_closed() const {
    bool open = false;
    for (const std::string& l : page_) {
      if (l.find("<pre>") != std::string::npos) open = true;
      if (l.find("</pre>") == std::string::npos) continue;
      EXPECT_TRUE(open) << "an end of a preformatted section that did not begin: " << l;
      open = false;
    }
    EXPECT_FALSE(open) << "a preformatted section that does not end";
  }

  // Requests of the program's folder, failing and solved mixed: some end in
  // an organic activity model (each with a message of its own) and some are
  // solved, in normal and in column output. Writes the master files they read.
  struct Request {
    const char* what;
    std::string body;
    const char* model;  // the organic model whose message ends the run; none: solved
  };
  std::vector<Request> mixed_requests() const {
    write_file((dir_ / "unifac.mst").string(), eraz_test::kMasterFile);
    std::string dortmund = eraz_test::kMasterFile;
    dortmund.replace(dortmund.find("    12  CH2"), 11, "  xyzzy CH2");
    write_file((dir_ / "unifacDortmund.mst").string(), dortmund);
    // The problem with one organic compound of the activity equation `eqn`,
    // its parameters `paras` (the UNIFAC groups) and the model `model`.
    auto organic = [](const char* eqn, const char* paras, const char* model) {
      std::string body = with(with(kInteractive, "nCompounds", "1") + kOrganicCompound, "MolarMass_01", "60.1");
      return with(with(with(body, "ActEqn_aqu_01", eqn), "ActEqnParas_aqu_01", paras), "ActModel_aqu_01", model);
    };
    auto column = [](const std::string& body) { return with(body, "wwwOutputMode", "column"); };
    const char* const groups = "1*CH3%2C+2*CH2%2C+1*OH";
    return {
        {"a subgroup named twice", organic("4", "1*CH3%2C+1*CH3", "4"), "UNIFAC model"},
        {"another subgroup named twice, column output", column(organic("4", "3*OH%2C+1*OH", "4")), "UNIFAC model"},
        {"a master file missing", with(organic("4", groups, "4"), "UNIFACchoice", "2"), "UNIFAC model"},
        {"a master file with a bad line", with(organic("4", groups, "4"), "UNIFACchoice", "3"), "UNIFAC model"},
        {"ZSR without zsr.par", organic("1", "", "2"), "ZSR model"},
        {"no organic compound, column output", column(kInteractive), nullptr},
        {"UNIFAC", organic("4", groups, "4"), nullptr},
        {"a single solute of two parameters", organic("2", "0.5+-0.3", "1"), nullptr},
    };
  }

  // The entries of a folder, one name a line ("" when it holds none).
  static std::string entries(const fs::path& folder) {
    std::string names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) names += e.path().string() + "\n";
    return names;
  }

  // As a site runs it: the program in a folder any user may read, run by
  // the server's user. Where the test runs as root, whom no folder refuses,
  // that is nobody (65534), who may write the usage record and the results
  // folder. The run starts in the test's folder, which nobody may use
  // whatever its parents; where nobody cannot reach that folder by its path
  // (under a private TMPDIR, mode 0700 as mktemp -d makes it), the program,
  // and any folder that reach_ holds for it, go into a folder made for the
  // test in the first of the system's shared temporary folders that nobody
  // reaches, removed at the end. False, the test failed or skipped with the
  // reason, where there is none.
  bool run_as_server_user() {
    reach_ = dir_;
    if (::geteuid() == 0) {
      const std::string as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
      auto reached = [&](const fs::path& folder) { return run_shell(as_user + "test -x '" + folder.string() + "'") == 0; };
      for (const char* shared : {"/tmp", "/var/tmp", "/dev/shm"}) {
        if (reached(reach_)) break;
        if (!made_.empty()) fs::remove_all(made_);
        made_.clear();
        std::string name = (fs::path(shared) / "eraz_cgi_XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) continue;
        made_ = reach_ = name;
        fs::permissions(reach_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
      }
      if (!reached(reach_)) {
        const std::string why = "no folder that the user nobody (65534) reaches: not the test's own (" +
                                dir_.string() + "), nor one made in /tmp, /var/tmp or /dev/shm";
        if (eraz_test::ci_run()) ADD_FAILURE() << why;
        else [&] { GTEST_SKIP() << why; }();
        return false;
      }
    }
    fs::copy_file(exe_, reach_ / "eraz.cgi");
    exe_ = reach_ / "eraz.cgi";
    if (::geteuid() != 0) return true;
    launcher_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    fs::permissions(dir_ / "site" / "radivu.rec", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                      ~fs::perms::others_exec);
    fs::permissions(dir_ / "site" / "temp", fs::perms::all);
    return true;
  }

  // The command that gives a run a mount namespace of its own.
  static std::string unshare() { return ::geteuid() == 0 ? "unshare -m" : "unshare -r -m"; }

  // The command that starts the program with a small file system of 64 kB
  // mounted on `folder` of the scratch folder, read-only ("ro"), filled up
  // ("full") or with as many kB left free as `how` gives (a multiple of 4),
  // in a mount namespace of its own (unshare; without root, as the mapped
  // root of a user namespace). The file system goes with the run: the
  // entries the run left in it are listed in left.txt. Empty where the
  // system allows neither.
  std::string mounted(const std::string& folder, const std::string& how) const {
    write_file((dir_ / "mounted.sh").string(),
               "#!/bin/sh\n"
               "folder=$1 how=$2; shift 2\n"
               "case \"$how\" in\n"
               "ro) mount -t tmpfs -o size=64k,ro tmpfs \"$folder\" || exit 97 ;;\n"
               "full) mount -t tmpfs -o size=64k tmpfs \"$folder\" || exit 97\n"
               "  cat /dev/zero >\"$folder/fill\" 2>/dev/null ;;\n"
               "*) mount -t tmpfs -o size=64k tmpfs \"$folder\" || exit 97\n"
               "  head -c $(((64 - how) * 1024)) /dev/zero >\"$folder/fill\" ;;\n"
               "esac\n"
               "\"$@\"; status=$?\n"
               "ls -A \"$folder\" >left.txt\n"
               "exit $status\n");
    const std::string launcher = unshare() + " sh mounted.sh '" + folder + "' " + how + " ";
    fs::create_directories(dir_ / folder);
    if (run_shell("cd '" + dir_.string() + "' && " + launcher + "true >/dev/null 2>&1") != 0) return "";
    return launcher;
  }

  // Starts the program in mounted(folder, how) from now on. Where the system
  // allows no such mount, launcher_ is left empty and the test is skipped
  // with the reason (a CI run fails): the caller then returns.
  void mount_for_run(const std::string& folder, const std::string& how) {
    launcher_ = mounted(folder, how);
    if (!launcher_.empty()) return;
    const std::string why = std::string("a ") + (how == "ro" ? "read-only" : "full") +
                            " folder needs a file system mounted for the run, which " + unshare() + " may not do here";
    if (eraz_test::ci_run()) FAIL() << why;
    GTEST_SKIP() << why;
  }

  fs::path exe_, dir_, tmp_;
  fs::path reach_, made_;  // a folder that the server's user reaches; one made for it (run_as_server_user)
  std::string launcher_, server_;
  Records page_;
};

TEST_F(CgiProgram, AnInteractiveProblemGivesTheReportOfTheSameProblemLine) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  const int status = run(kInteractive);
  EXPECT_EQ(status, 0);
  expect_header();
  EXPECT_EQ(page_.at(3), " <html><head><title>E-RAZ Output</title> ");
  EXPECT_EQ(page_.back(), " </body></html>");
  eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
  EXPECT_TRUE(page_has(" Problem no.    1, iFail =  0"));
  EXPECT_TRUE(read_lines((dir_ / "stderr.txt").string()).empty());

  // The batch program on the same problem line: its species lines stand in the page.
  const fs::path batch = dir_ / "batch";
  fs::create_directories(batch);
  write_file((batch / "dozi.dat").string(),
             "Enter model name (Model I, Model II, Model III, or Model IV): Model II\n#####\n" + kProblemLine +
                 "\nEND\n");
  const std::string cmd = "cd '" + batch.string() + "' && '" + (fs::path(ERAZ_BINARY_DIR) / "eraz").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int species = 0;
  for (const std::string& line : read_lines((batch / "dozi.rs1").string())) {
    if (line.find("(aq) ") == std::string::npos) continue;
    ++species;
    EXPECT_TRUE(page_has(line)) << line;
  }
  EXPECT_EQ(species, 7);

  // One usage record appended, naming the run; nothing left in the temporary folder.
  const Records rec = usage();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0], kPreviousRecord);
  EXPECT_EQ(rec[1].substr(0, 24), " E-RAZTr: inter     (te)");
  EXPECT_NE(rec[1].find("    1 normal - "), std::string::npos) << rec[1];
  EXPECT_NE(rec[1].find(" - 192.0.2.7"), std::string::npos) << rec[1];
  EXPECT_TRUE(temporary_files().empty());
}

// The usage type is optional and only feeds the usage record: a value longer
// than the 11 characters kept is cut, one left empty or blank is taken as
// absent ("unknown"), and the problem is solved.
TEST_F(CgiProgram, AnyUsageTypeOrNoneFeedsTheRecordAndTheProblemIsSolved) {
  struct Case {
    const char* field;
    const char* recorded;
  };
  const Case cases[] = {{"wwwUsageType=researching+aerosols", " E-RAZTr: inter     (re)"},
                        {"wwwUsageType=", " E-RAZTr: inter     (un)"},
                        {"wwwUsageType=+++", " E-RAZTr: inter     (un)"},
                        {"nothing=", " E-RAZTr: inter     (un)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    write_file((dir_ / "site" / "radivu.rec").string(), kPreviousRecord + "\n");
    std::string body = kInteractive;
    body.replace(body.find("wwwUsageType=teaching"), 21, c.field);
    EXPECT_EQ(run(body), 0);
    EXPECT_TRUE(page_has(" Problem no.    1, iFail =  0"));
    const Records rec = usage();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[1].substr(0, 24), c.recorded);
  }
}

// A form whose problem the input refuses is told the form's field and the
// value as typed there, in one run of a problem and in a series alike: never
// the line that a series writes for its points (0.8000000000D+02, field 6),
// nor a number that lost its exponent letter (0.1000000000-299), which the
// series once wrote into its line, so that the line itself was refused. The
// form changed as the refusal advises is solved.
TEST_F(CgiProgram, ARefusedFormNamesItsFieldAndTheValueAsTypedAndItsAdviceIsSolved) {
  std::string series = kInteractive;
  series.replace(series.find("wwwInputMode=interactive"), 24, "wwwInputMode=parametric");
  series += "&parametric_type=1&parametric_start=290&parametric_stop=310&parametric_pnts=3&parametric_var1=0"
            "&parametric_var2=0";
  // Sodium chloride in Model IV, whose series starts below the temperature
  // the model holds it to.
  std::string cold = "Model=ModelIV" + series.substr(series.find('&'));
  cold = with(with(with(cold, "ammonium", "0"), "sulphate", "0"), "sodium", "1.0E-7");
  cold = with(with(with(cold, "chloride", "1.0E-7"), "water_var", "0.7"), "parametric_start", "255");
  // The interactive problem with one organic compound, neutral and ideal in
  // the aqueous phase.
  const std::string organic = with(kInteractive, "nCompounds", "1") + kOrganicCompound;
  // A batch of the one line `line` (blanks as the form sends them) with the
  // compound of `form`.
  auto batch = [&](const std::string& form, std::string line) {
    std::replace(line.begin(), line.end(), ' ', '+');
    return with(form, "wwwInputMode", "batch") + "&tf=" + line;
  };
  // The line of kProblemLine with the seven groups of the compound, and one
  // that stops after four.
  const std::string whole = kProblemLine + " 1.0E-8 0 0 0 0 0 0";
  const std::string four_groups = kProblemLine + " 1.0E-8 0 0 0";
  struct Case {
    const char* what;
    std::string body, advised;
    std::vector<std::string> says, never;
  };
  const std::vector<std::string> percentage = {
      "problem 1: the relative humidity (80, form field water_var) is outside", "80 % is 0.8000.",
      "Give a relative humidity (form field water_var) from 0.0099 to 0.9999."};
  const std::vector<std::string> volume = {"problem 1: the system volume (1e-300 m^3) is outside",
                                           "permitted range of   0.100 to  10.000 m^3.",
                                           "Give a volume (form field volume) within that range."};
  const Case cases[] = {
      {"a humidity as a percentage", with(kInteractive, "water_var", "80"), with(kInteractive, "water_var", "0.8000"),
       percentage, {"field 6", "D+02"}},
      {"a volume beyond the exponents of two digits", with(kInteractive, "volume", "1e-300"),
       with(kInteractive, "volume", "0.100"), volume, {"-299", "field 3"}},
      {"a series of a humidity as a percentage", with(series, "water_var", "80"), with(series, "water_var", "0.8000"),
       percentage, {"field 6", "D+02"}},
      {"a series of a volume beyond the exponents of two digits", with(series, "volume", "1e-300"),
       with(series, "volume", "0.100"), volume, {"-299", "number for problem"}},
      {"a series that starts below the temperature of its composition", cold, with(cold, "parametric_start", "263.15"),
       {"The form gives Na+ (form field sodium) and Cl- (form field chloride)",
        "Give a temperature (series point 1, form fields parametric_start to parametric_stop) of at least 263.15 K."},
       {"field 1)", "field 9"}},
      // A decimal comma, or a blank, inside a number: refused as typed, never
      // read as 10 or as ten times the amount.
      {"a decimal comma", with(kInteractive, "volume", "1%2C0"), with(kInteractive, "volume", "1.0"),
       {"form field volume holds \"1,0\", a number written with a decimal comma",
        "Write the decimal point as a point (1.0)."},
       {"Problem no."}},
      {"a series of a decimal comma in an exponent", with(series, "ammonium", "2%2C0E-7"),
       with(series, "ammonium", "2.0E-7"), {"form field ammonium holds \"2,0E-7\"", "as a point (2.0E-7)."},
       {"Problem no."}},
      {"a blank inside a number", with(kInteractive, "volume", "1+0"), with(kInteractive, "volume", "10"),
       {"form field volume holds \"1 0\", with a blank inside it, which parts it in two"}, {"Problem no."}},
      // Told as one number, never as text to remove after 2.9815.
      {"a blank inside an exponent", with(kInteractive, "temperature", "2.9815+E2"),
       with(kInteractive, "temperature", "2.9815E2"),
       {"form field temperature holds \"2.9815 E2\", a number with a blank inside it", "(2.9815E2)."},
       {"Problem no.", "text after"}},
      {"a comment after a number", with(kInteractive, "temperature", "298.15+%21+comment"), kInteractive,
       {"form field temperature holds \"298.15 ! comment\", with text after the number 298.15",
        "Remove the text after the number."},
       {"IOSTAT", "%21"}},
      // Too small for binary128: judged as written, as the batch file judges it.
      {"an amount too small for binary128", with(kInteractive, "nitrate", "1e-5000"), with(kInteractive, "nitrate", "0"),
       {"The amount of NO3(aq) (form field nitrate) is 1e-5000 moles", "Give 0 or at least 0.1000E-23 moles of it."},
       {"charges"}},
      // The series' integers that do not fit their field of its line: refused
      // as the interactive form refuses them, never as "**".
      {"a series of a water option of three characters", with(series, "h2og", "100"), series,
       {"problem 1: water option (100, form field h2og) must be -1, or 1 to 4."}, {"**", "number for problem"}},
      {"a series of a gas option of three characters", with(series, "hno3g", "-10"), with(series, "hno3g", "0"),
       {"(that of HNO3(g), form field hno3g, is -10)"}, {"**", "character position"}},
      {"a series of a water dissociation switch of three characters", with(series, "water_dissoc", "100"),
       with(series, "water_dissoc", "0"), {"water dissociation switch (100, form field water_dissoc) must be -1, 0 or 1"},
       {"**"}},
      // The amounts of the series' line keep their exponent letter, as its volume does.
      {"a series of amounts beyond the exponents of two digits",
       with(with(series, "hydrogen", "1e-300"), "nitrate", "1e-300"), series,
       {"The amount of H(aq) (form field hydrogen) is 1e-300 moles and the amount of NO3(aq) (form field nitrate) is "
        "1e-300 moles"},
       {"-299", "number for problem"}},
      // The anion fields that the form has: no hydroxide.
      {"a charge imbalance", with(kInteractive, "sulphate", "0.5E-7"), kInteractive,
       {"The cations (H+, NH4+ and Na+, form fields hydrogen, ammonium and sodium)",
        "the anions (SO4-- twice, NO3-, Cl-, Br- and OH-, form fields sulphate, nitrate, chloride and bromide) "
        "1.000E-07 mol"},
       {"hydroxide"}},
      {"a charge imbalance of a series of ion substitution",
       with(with(with(with(with(with(series, "parametric_type", "3"), "parametric_start", "0"), "parametric_stop",
                          "100"),
                     "parametric_var1", "2"),
                "parametric_var2", "1"),
           "sulphate", "0.5E-7"),
       with(with(with(with(with(series, "parametric_type", "3"), "parametric_start", "0"), "parametric_stop", "100"),
                 "parametric_var1", "2"),
            "parametric_var2", "1"),
       {"The cations (H+, NH4+ and Na+, form field sodium; H+ and NH4+ of series point 1, form fields "
        "parametric_start to parametric_stop)"},
       {"fields t ", "stop, t", "hydroxide"}},
      {"more NH3 than the cations allow", with(kInteractive, "ammonia", "1e-4"), with(kInteractive, "ammonia", "0"),
       {"exceeds a limit of 99.0% of the total cation",
        "The form gives NH3 (form field ammonia) as 1e-4 moles. Give less NH3 (form field ammonia), or more H+ (form "
        "field hydrogen)"},
       {"Please alter"}},
      // The properties of an organic compound are read as the other fields
      // are: never 92,09 as 92 nor 1 0 as 10; a value outside its range is
      // shown as typed (never asterisks), with its field.
      {"an organic property with a decimal comma", with(organic, "MolarMass_01", "92%2C09"),
       with(organic, "MolarMass_01", "92.09"),
       {"form field MolarMass_01 holds \"92,09\", a number written with a decimal comma",
        "Write the decimal point as a point (92.09)."},
       {"Problem no."}},
      {"an organic property with a blank inside it", with(organic, "MolarMass_01", "1+0"),
       with(organic, "MolarMass_01", "10"), {"form field MolarMass_01 holds \"1 0\", with a blank inside it"},
       {"Problem no."}},
      {"a number of organic compounds beyond a field of three", with(organic, "nCompounds", "1000"), organic,
       {"the total number of organic compounds (1000) must lie between zero and a maximum of 20. Form field "
        "nCompounds holds \"1000\". Give a number from 0 to 20."},
       {"***"}},
      {"an activity model of three characters", with(organic, "ActModel_aqu_01", "100"), organic,
       {"the model number (100) specified for compound",
        "Form field ActModel_aqu_01 holds \"100\". Give the model 1 (single components), 2 (ZSR) or 4 (UNIFAC)."},
       {"**"}},
      // An organic option that its group does not take, or a salt field
      // other than 0 or 4 (3, which switches any other solid off, would have
      // let the salt form), is refused with its field: never taken as 0. The
      // liquid/liquid option 2 keeps a compound of both phases in the
      // hydrophobic phase, and a compound of one phase is told so.
      {"an organic dissociation option of five", with(organic, "Dissociation_Calc_01", "5"),
       with(organic, "Dissociation_Calc_01", "3"),
       {"problem 1: the dissociation option of organic compound 1, ORG (form field Dissociation_Calc_01), is 5; it "
        "must be 0, 3 or 4."},
       {"Problem no."}},
      {"a liquid/liquid option of two for a compound of the aqueous phase",
       with(organic, "PhasePresence_Calc_01", "2"),
       with(with(with(organic, "PhasePresence_01", "both"), "PhasePresence_Calc_01", "2"), "ActEqn_hydr_01", "1") +
           "&ActEqnParas_hydr_01=&ActModel_hydr_01=1",
       {"the liquid/liquid option of organic compound 1, ORG (form field PhasePresence_Calc_01), is 2; it must be 0, "
        "3 or 4.",
        "A compound whose phase is both (form field PhasePresence_01) takes 2 as well, which keeps it in the "
        "hydrophobic phase."},
       {"Problem no."}},
      {"an aminium salt option of three", with(organic, "SolidAmineSO4Option_01", "3"),
       with(organic, "SolidAmineSO4Option_01", "0"),
       {"the option of the aminium salt with SO4-- of organic compound 1, ORG (form field SolidAmineSO4Option_01), "
        "is 3; it must be 0 or 4.",
        "Give 0 where the salt may form, or 4 where it may not (form field SolidAmineSO4Option_01)."},
       {"Problem no."}},
      {"an aminium salt option of a compound that is no amine", with(organic, "SolidAmineClOption_01", "4"), organic,
       {"the option of the aminium salt with Cl- of organic compound 1, ORG (form field SolidAmineClOption_01), is "
        "4: it keeps the compound's aminium salt with Cl- from forming, but the compound is no amine and forms no "
        "aminium salt. Give 0 (form field SolidAmineClOption_01)."},
       {"should not occur"}},
      {"a series of an organic gas option of three characters",
       with(with(series, "nCompounds", "1") + organic.substr(organic.find("&ExcludeWater")), "GasOption_01", "100"),
       with(series, "nCompounds", "1") + organic.substr(organic.find("&ExcludeWater")),
       {"the gas option of organic compound 1, ORG (form field GasOption_01), is 100; it must be 0, 3 or 4."},
       {"**", "field 2"}},
      // A line of a batch gives every group of the compounds, as a line of
      // dozi.dat: one that stops short is refused as dozi.dat refuses it,
      // never filled by the form's options, each of which would stand in a
      // group after its own (the mixed-solid option as the dissociation
      // option, the liquid/liquid option as the salt option).
      {"a batch line that stops short of its organic groups", batch(organic, four_groups), batch(organic, whole),
       {"The run has 1 organic compound", "7 values, fields 22 to 28",
        "The line gives 4 of them and ends where it should give a dissociation option of compound 1: 3 values are "
        "missing.",
        "\"0 1.0E-8 0 0 0\""},
       {"field 26", "Problem no."}},
      // A Henry's law constant so small that 55.508681 / KH passes 1e4900
      // (infinite in the report below 4.7e-4931): refused with its least value.
      {"a Henry's law constant too small for its quotient", with(organic, "KHenry_01", "1e-4935"),
       with(organic, "KHenry_01", "5.551E-4899") + "&HHenry_01=0&CpHenry_01=0",
       {"form field KHenry_01 holds \"1e-4935\", so small that 55.508681 / KH, the constant of its gas, would pass "
        "1E+4900", "Write 0 where the compound has no such property, or a value of at least 5.551E-4899."},
       {"Infinity", "NaN"}},
      // An option of ice that the program does not know, at a fixed
      // humidity: refused, never replaced by 4 and solved.
      {"an ice option above four at a fixed humidity", with(kInteractive, "ice", "5"), with(kInteractive, "ice", "0"),
       {"problem 1: solid option must be 0, 3 or 4 (that of solid 1, H2O(s), form field ice, is 5).",
        "Give 0 where the solid may form, or 3 or 4 where it is switched off (form field ice)."},
       {"Problem no."}},
      // A decimal in a solid's option is told what the option takes.
      {"a decimal ice option", with(kInteractive, "ice", "1.5"), with(kInteractive, "ice", "3"),
       {"form field ice holds \"1.5\", which is no whole number.",
        "Give 0 where the solid may form, or 3 or 4 where it is switched off."},
       {"Problem no."}},
      {"a decimal option of NH4NO3", with(kInteractive, "nh4no3", "0.5"), with(kInteractive, "nh4no3", "0"),
       {"form field nh4no3 holds \"0.5\", which is no whole number.",
        "Give 0 where the solid may form, or 3 or 4 where it is switched off."},
       {"Problem no."}},
      // The humidity over ice typed as water option -1 in h2og is named and
      // undone there, not by the switch the user never ticked.
      {"a water option over ice typed at 298.15 K", with(kInteractive, "h2og", "-1"), kInteractive,
       {"the temperature (298.15 K, form field temperature) must be below 273.15 K for the relative humidity of "
        "saturation over ice (water option -1, form field h2og).",
        "or fix the relative humidity itself (water option 1 in form field h2og, and a humidity in form field "
        "water_var)."},
       {"eql_ice"}},
      {"a series of a water option over ice typed above freezing", with(series, "h2og", "-1"), series,
       {"(water option 1 in form field h2og, and a humidity in form field water_var)"}, {"eql_ice"}},
      {"a series of an ice option of three characters", with(series, "ice", "100"), series,
       {"(that of solid 1, H2O(s), form field ice, is 100)."}, {"**", "Problem no."}},
      // A whole-number field reads a whole number as typed: never rounded
      // (2.5 points run as 3, -0.5 as -1), never told to write "3.0".
      {"a series of a decimal number of points", with(series, "parametric_pnts", "2.5"),
       with(series, "parametric_pnts", "3"),
       {"form field parametric_pnts holds \"2.5\", which is no whole number. The field takes a whole number, "
        "written without a decimal point or an exponent."},
       {"Problem no.", "Stop in routine", "Called from"}},
      {"a series of points as an exponent", with(series, "parametric_pnts", "1e1"), with(series, "parametric_pnts", "10"),
       {"form field parametric_pnts holds \"1e1\", which is no whole number."}, {"Problem no."}},
      {"a series of points with a decimal comma", with(series, "parametric_pnts", "3%2C0"),
       with(series, "parametric_pnts", "3"),
       {"form field parametric_pnts holds \"3,0\", with a comma in it: the field takes one whole number, and a "
        "comma is no decimal point. Write one whole number, without a comma."},
       {"3.0", "Problem no."}},
      {"a water dissociation switch of a half", with(kInteractive, "water_dissoc", "-0.5"), kInteractive,
       {"form field water_dissoc holds \"-0.5\", which is no whole number."}, {"Problem no."}},
      {"a kind of series of 100", with(series, "parametric_type", "100"), series,
       {"form field parametric_type holds \"100\", which is none of the values it takes. Give the quantity that the "
        "series varies: 1 (temperature), 2 (relative humidity, or total water), 3 (one ion in place of another) or 4 "
        "(altitude)."},
       {"Problem no."}},
      {"an empty kind of series", with(series, "parametric_type", ""), series,
       {"form field parametric_type is empty, and the run needs its value. Give the quantity that the series varies"},
       {"Problem no."}},
      {"a kind of problem of 100", with(kInteractive, "interactive_type", "100"),
       with(kInteractive, "interactive_type", "2"),
       {"form field interactive_type holds \"100\", which is none of the values it takes. Give 1 (simple), 2 "
        "(complex) or 3 (aqueous)."},
       {"Problem no."}},
      // A comma at either edge of a field of one number is refused, as
      // dozi.org refuses "0.5,": never read as the number beside it.
      {"a temperature with a comma after it", with(kInteractive, "temperature", "298.15%2C"), kInteractive,
       {"form field temperature holds \"298.15,\", with a comma after the number: the field takes one number and no "
        "comma. Write the number alone (298.15)."},
       {"Problem no."}},
      // An escape's hex digits in lower case: the same comma, the same words.
      {"a temperature with a comma after it, escaped in lower case", with(kInteractive, "temperature", "298.15%2c"),
       kInteractive,
       {"form field temperature holds \"298.15,\", with a comma after the number: the field takes one number and no "
        "comma. Write the number alone (298.15)."},
       {"Problem no.", "decimal point"}},
      {"a series of a start with a comma before it", with(series, "parametric_start", "%2C290"), series,
       {"form field parametric_start holds \",290\", with a comma before the number", "Write the number alone (290)."},
       {"Problem no."}},
      // A field that the run needs, left empty or out, is named with what it takes.
      {"an empty inorganic case", with(organic, "iCaseInorg", ""), organic,
       {"form field iCaseInorg (inorganic ions in the hydrophobic phase) is empty, and the run needs its value. Give 1 "
        "(none), 2 (H+ only) or 3 (all)"},
       {"TRAP", "Case is", "LineIn"}},
      {"an empty number of organic compounds", with(organic, "nCompounds", ""), organic,
       {"form field nCompounds (organic compounds) is empty, and the run needs its value. Give the number of organic "
        "compounds that the form describes, 0 to 20."},
       {"TRAP", "Case is", "LineIn"}},
      {"an empty molar mass", with(organic, "MolarMass_01", ""), organic,
       {"form field MolarMass_01 (of organic compound 1: molar mass) is empty, and the run needs its value. Give the "
        "compound's molar mass in g/mol, as 92.09."},
       {"TRAP", "Case is", "LineIn"}},
      // A field of the one compound the form describes is missing from it:
      // the form does not describe fewer compounds than it says.
      {"a form without the molar mass of its one compound", without(organic, "MolarMass_01"), organic,
       {"form field MolarMass_01 (of organic compound 1: molar mass) is not in the form, and the run needs it. Give "
        "the compound's molar mass in g/mol, as 92.09."},
       {"fewer organic compounds", "TRAP", "LineIn"}},
      // The two whole numbers of the organic set-up, refused on a whole page
      // as every other value of the form is.
      {"an inorganic case of a half", with(kInteractive, "iCaseInorg", "1.5"), kInteractive,
       {"form field iCaseInorg holds \"1.5\", which is no whole number.",
        "Give 1 (none), 2 (H+ only) or 3 (all); 1 where the form describes no organic compound."},
       {"Problem no."}},
      {"an inorganic case of a plus sign", with(kInteractive, "iCaseInorg", "%2B"), kInteractive,
       {"form field iCaseInorg holds \"+\", which is no number."}, {"Problem no."}},
      {"a number of organic compounds of a half", with(kInteractive, "nCompounds", "1.5"), kInteractive,
       {"form field nCompounds holds \"1.5\", which is no whole number.",
        "Give the number of organic compounds that the form describes, 0 to 20."},
       {"Problem no."}},
      {"a number of organic compounds with a blank inside it", with(kInteractive, "nCompounds", "1+0"), kInteractive,
       {"form field nCompounds holds \"1 0\", with a blank inside it"}, {"Problem no."}},
      // The phase of a compound is a word of the form's list: a number
      // written by hand is told what the field takes.
      {"a phase of a compound given as a number", with(organic, "PhasePresence_01", "1"), organic,
       {"form field PhasePresence_01 holds \"1\", which is none of the values it takes: the field names the phase in "
        "words. Give aqueous, hydrophobic or both."},
       {"iCaseOrg", "permitted range"}},
      // The UNIFAC parameters are one of the sets whose files the site holds,
      // never the standard set in place of another.
      {"a UNIFAC parameter set of seven", with(organic, "UNIFACchoice", "7"), organic,
       {"form field UNIFACchoice holds \"7\", which is none of the values it takes. Give 1 (standard), 2 (Peng) or "
        "3 (Dortmund), or leave the field empty."},
       {"Problem no."}},
      {"a UNIFAC parameter set of nought", with(organic, "UNIFACchoice", "0"), organic,
       {"form field UNIFACchoice holds \"0\", which is none of the values it takes. Give 1 (standard), 2 (Peng) or "
        "3 (Dortmund), or leave the field empty."},
       {"Problem no."}},
      {"a UNIFAC parameter set of minus one", with(organic, "UNIFACchoice", "-1"), organic,
       {"form field UNIFACchoice holds \"-1\", which is none of the values it takes. Give 1 (standard), 2 (Peng) or "
        "3 (Dortmund), or leave the field empty."},
       {"Problem no."}},
      {"a UNIFAC parameter set given as a file name", with(organic, "UNIFACchoice", "missingA.mst"), organic,
       {"form field UNIFACchoice holds \"missingA.mst\", which is no number.",
        "Give 1 (standard), 2 (Peng) or 3 (Dortmund), or leave the field empty."},
       {"Problem no."}},
      {"more organic compounds than the form describes", with(organic, "nCompounds", "7"), organic,
       {"form field CmpndShortName_02 (of organic compound 2: short name) is not in the form: the form describes "
        "fewer organic compounds than form field nCompounds (\"7\") says. Give in form field nCompounds the number "
        "of organic compounds that the form describes"},
       {"TRAP", "LineIn"}},
      {"a molar mass of 3005 characters", with(organic, "MolarMass_01", std::string(3005, '9')), organic,
       {"form field MolarMass_01 (of organic compound 1: molar mass) holds 3005 characters (\"" + std::string(60, '9') +
        "...\"), more than the 200 it may hold. Give the compound's molar mass in g/mol"},
       {"is too short", std::string(61, '9')}},
      // A mark of a batch line is shown as typed, its position counted in
      // the line as typed.
      {"a batch line with a comment", batch(kInteractive, kProblemLine + " %21 comment"),
       batch(kInteractive, kProblemLine),
       {"\"! comment\"", "Remove the text from character position 79 on."}, {"%21", "position 81"}},
      // The checks of the series name its fields and their values as typed.
      {"a series of too many points", with(series, "parametric_pnts", "1000"), series,
       {"the number of points to be calculated (1000, form field parametric_pnts) must lie between 2 and 100"},
       {"***"}},
      {"a series beyond the temperatures of the model", with(series, "parametric_stop", "400"), series,
       {"(form fields parametric_type, 1, temperature, parametric_start, 290, and parametric_stop, 400) must lie "
        "between 180.0000 and 330.0000 K."},
       {"Problem no."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.body), 1);
    expect_head();
    expect_preformatted_sections_closed();
    const std::string page = page_as_read(page_);
    for (const std::string& s : c.says) EXPECT_NE(page.find(s), std::string::npos) << s << "\n" << page;
    for (const std::string& s : c.never) EXPECT_EQ(page.find(s), std::string::npos) << s << "\n" << page;
    EXPECT_EQ(run(c.advised), 0);
    EXPECT_TRUE(page_has(" Problem no.    1, iFail =  0"));
  }
}

// A number field that the run needs, left empty or out of the form, is told
// so with what it takes: never read as a 0 that nobody typed and refused as
// that ("the temperature (0.00 K) ... looks like degrees Celsius", "water
// option (0, form field h2og)", a series of 0 points or from 0.0000E+00 K).
// A field that the run does not read may stay empty, and the run is solved.
TEST_F(CgiProgram, AnEmptyNumberFieldThatTheRunNeedsIsToldEmptyNeverAsNought) {
  const std::string series = with(kInteractive, "wwwInputMode", "parametric") +
                             "&parametric_type=1&parametric_start=290&parametric_stop=310&parametric_pnts=3";
  const std::string exchange =
      with(with(with(series, "parametric_type", "3"), "parametric_start", "0"), "parametric_stop", "50") +
      "&parametric_var1=2&parametric_var2=1";
  const std::string humidity =
      with(with(with(series, "parametric_type", "2"), "parametric_start", "0.5"), "parametric_stop", "0.8");
  const std::string altitude = with(
      with(with(with(series, "parametric_type", "4"), "parametric_start", "1000"), "parametric_stop", "900"),
      "water_var", "0.6");
  const std::string empty = " is empty, and the run needs its value. ";
  struct Case {
    const char* what;
    std::string body, says;
  };
  const Case refused[] = {
      {"temperature", with(kInteractive, "temperature", ""),
       "form field temperature" + empty + "Give the temperature in kelvin, from 180.00 to 330.00 K."},
      {"temperature of Model III", with("Model=ModelIII" + kInteractive.substr(kInteractive.find('&')), "temperature", "+"),
       "form field temperature" + empty + "Give the temperature in kelvin: the model takes 298.15 K."},
      {"pressure", with(kInteractive, "pressure", ""),
       "form field pressure" + empty + "Give the total pressure in atm, from 0.010 to 2.000."},
      {"volume", with(kInteractive, "volume", ""),
       "form field volume" + empty + "Give the volume of air that holds the amounts, in m3, from 0.100 to 10.000."},
      {"water option", with(kInteractive, "h2og", ""), "form field h2og" + empty + "Give the water option, -1 or 1 to 4."},
      {"relative humidity", with(kInteractive, "water_var", ""),
       "form field water_var" + empty + "Give the relative humidity as a fraction, from 0.0099 to 0.9999 (0.80 for "
                                        "80 %)."},
      {"total water", with(with(kInteractive, "h2og", "2"), "water_var", ""),
       "form field water_var" + empty + "Give the total amount of water in mol, from 1.0E-24 to 2.0E+05."},
      {"temperature left out", without(kInteractive, "temperature"),
       "form field temperature is not in the form, and the run needs it. Give the temperature in kelvin, from 180.00 "
       "to 330.00 K."},
      {"points of a series", with(series, "parametric_pnts", ""),
       "form field parametric_pnts" + empty + "Give a whole number of points from 2 to 100."},
      // A graph takes one point more than a table.
      {"points of a series drawn as a graph",
       with(with(series, "wwwOutputMode", "graph") + "&parametric_page=form.html", "parametric_pnts", ""),
       "form field parametric_pnts" + empty + "Give a whole number of points from 3 to 100."},
      {"start of a series in temperature", with(series, "parametric_start", ""),
       "form field parametric_start" + empty + "Give the first temperature of the series in kelvin, from 180.00 to "
                                               "330.00 K."},
      {"stop of a series in temperature", with(series, "parametric_stop", ""),
       "form field parametric_stop" + empty + "Give the last temperature of the series in kelvin"},
      {"start of a series in humidity", with(humidity, "parametric_start", ""),
       "form field parametric_start" + empty + "Give the first relative humidity of the series as a fraction, from "
                                               "0.0099 to 0.9999"},
      {"start of an exchange of ions", with(exchange, "parametric_start", ""),
       "form field parametric_start" + empty + "Give the first share of the first ion that the second replaces, in "
                                               "mol %, from 0 to 100."},
      {"ion of an exchange", with(exchange, "parametric_var1", ""),
       "form field parametric_var1" + empty + "Give an ion code: 1 (H+), 2 (NH4+) or 3 (Na+), or -2 (SO4--) to -6 "
                                              "(OH-)."},
      {"start of an altitude series", with(altitude, "parametric_start", ""),
       "form field parametric_start" + empty + "Give the first pressure of the air parcel in mbar, from 500 to 1000."},
      {"volume of an altitude series", with(altitude, "volume", ""), "form field volume" + empty},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.body), 1);
    expect_head();
    const std::string page = page_as_read(page_);
    EXPECT_NE(page.find(c.says), std::string::npos) << c.says << "\n" << page;
    for (const char* never : {"(0.0", "(0,", "0.0000E+00", "permitted range", "Celsius", "Problem no."})
      EXPECT_EQ(page.find(never), std::string::npos) << never << "\n" << page;
  }
  // The quantity that a series works out for each point, the water value at
  // the humidity over ice, the ions of a series that exchanges none and the
  // series of a run of one problem are not read: empty, they are solved.
  const Case solved[] = {
      {"temperature of a series in temperature", with(series, "temperature", ""), ""},
      {"humidity of a series in humidity", with(humidity, "water_var", ""), ""},
      {"pressure of an altitude series", with(altitude, "pressure", ""), ""},
      {"ions of a series in temperature", series + "&parametric_var1=&parametric_var2=", ""},
      {"humidity at the humidity over ice", with(with(kInteractive, "temperature", "260") + "&eql_ice=1", "water_var", ""),
       ""},
      {"series of a run of one problem",
       kInteractive + "&parametric_type=&parametric_start=&parametric_stop=&parametric_pnts=", ""},
  };
  for (const Case& c : solved) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.body), 0);
    EXPECT_TRUE(page_has(" Problem no.    1, iFail =")) << page_as_read(page_);
    EXPECT_FALSE(page_has("Error"));
  }
}

// An empty UNIFAC groups field of the form's compound is named by its field
// and the form's number of the compound (the form's one compound is 1, not
// the second UNIFAC component that water precedes); given, it is solved.
TEST_F(CgiProgram, AnEmptyUnifacGroupsFieldIsNamedWithTheFormsCompound) {
  write_file((dir_ / "unifac.mst").string(), eraz_test::kMasterFile);
  const std::string unifac = with(with(with(with(kInteractive, "nCompounds", "1") + kOrganicCompound, "MolarMass_01",
                                             "60.1"),
                                        "ActEqn_aqu_01", "4"),
                                   "ActModel_aqu_01", "4");
  const std::string hydrophobic =
      with(with(unifac, "PhasePresence_01", "hydrophobic"), "iCaseInorg", "1") +
      "&ActEqn_hydr_01=4&ActEqnParas_hydr_01=+&ActModel_hydr_01=4";
  const std::pair<std::string, std::string> cases[] = {
      {with(unifac, "ActEqnParas_aqu_01", ""),
       "form field ActEqnParas_aqu_01 (of organic compound 1) is empty, and the run needs its value. Give the "
       "compound's UNIFAC groups, each as count*name, parted by blanks or commas, such as 2*CH2, 1*CH, 3*OH: its "
       "activity equation (form field ActEqn_aqu_01) is 4, UNIFAC."},
      {hydrophobic,
       "form field ActEqnParas_hydr_01 (of organic compound 1) is empty, and the run needs its value. Give the "
       "compound's UNIFAC groups, each as count*name, parted by blanks or commas, such as 2*CH2, 1*CH, 3*OH: its "
       "activity equation (form field ActEqn_hydr_01) is 4, UNIFAC."},
  };
  for (const auto& [body, says] : cases) {
    SCOPED_TRACE(says);
    EXPECT_EQ(run(body), 1);
    expect_head();
    const std::string page = page_as_read(page_);
    EXPECT_NE(page.find(says), std::string::npos) << page;
    for (const char* never : {"solute number", "rouine", "number 2"})
      EXPECT_EQ(page.find(never), std::string::npos) << never << "\n" << page;
  }
  EXPECT_EQ(run(with(unifac, "ActEqnParas_aqu_01", "1*CH3%2C+2*CH2%2C+1*OH")), 0);
  EXPECT_TRUE(page_has(" Problem no.    1, iFail =")) << page_as_read(page_);
}

// docs/web.md: the web program, meant for little undissociated NH3, refuses
// a problem whose NH3 is more than 99 % of its cations and one whose NH3 has
// no cation beside it, both of which the batch program solves.
TEST_F(CgiProgram, AProblemOfMostlyNh3IsRefusedOnTheWebAndSolvedByTheBatchProgram) {
  const std::pair<std::string, std::string> cases[] = {
      {"296.26 0.3878 0.3140 1 0 0.6618 0.0 2.277203e-08 0.0 1.138601e-08 0.0 0.0 0.0 0.0 2.524687e-06 0 0 0 0 0 0",
       "the amount of NH3 exceeds a limit of 99.0% of the total cation content of the system."},
      {"298.15 1.0 1.0 1 0 0.80 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 1.0e-7 0 0 0 0 0 0",
       "The current system appears to contain no inorganic ions,   0 organic compounds, and NH3."},
  };
  const fs::path batch = dir_ / "batch";
  fs::create_directories(batch);
  for (const auto& [line, says] : cases) {
    SCOPED_TRACE(line);
    std::string tf = line;
    std::replace(tf.begin(), tf.end(), ' ', '+');
    EXPECT_EQ(run(with(kInteractive, "wwwInputMode", "batch") + "&tf=" + tf), 1);
    EXPECT_NE(page_as_read(page_).find(says), std::string::npos) << page_as_read(page_);
    write_file((batch / "dozi.dat").string(),
               "Enter model name (Model I, Model II, Model III, or Model IV): Model II\n#####\n" + line + "\nEND\n");
    const std::string cmd = "cd '" + batch.string() + "' && '" + (fs::path(ERAZ_BINARY_DIR) / "eraz").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Records report = read_lines((batch / "dozi.rs1").string());
    EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& l) {
      return l == " Problem no.    1, iFail =  0" || l == " Problem no.    1, iFail =  1" ||
             l == " Problem no.    1, iFail =  6";
    }));
  }
}

// The escapes as the README and docs/web.md tell them: a field of the form
// decodes "+" and 13 escapes alone (in upper or lower case), and keeps any
// other as sent;
// a line of a batch, and a value that a message shows, take the escape of a
// mark (in upper or lower case) as the mark, but not that of a letter, a
// digit, "+", "-" or ".".
TEST_F(CgiProgram, EscapesAreDecodedWhereTheReadmeSays) {
  const std::string batch = "Model=ModelII&wwwInputMode=batch&wwwOutputMode=normal&wwwUsageType=test&iCaseInorg=1"
                            "&nCompounds=0&tf=298.15+1.0+1.0+1+0+";
  const std::string rest = "+0.0+2.0E-7+0.0+1.0E-7+0.0+0.0+0.0+0.0+0.0+0+0+0+0+0+0";
  std::string named = kInteractive + kOrganicCompound;
  named.replace(named.find("nCompounds=0"), 12, "nCompounds=1");
  named.replace(named.find("CmpndShortName_01=ORG"), 21, "CmpndShortName_01=A%26B");
  std::string marked = kInteractive;
  marked.replace(marked.find("temperature=298.15"), 18, "temperature=298.15%3C");
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {"a comma in lower case after a batch line's value", batch + "0.80%2c" + rest, 0,
       " RH     = 0.80000 [pH2O =  0.25003E-01 atm]"},
      {"a mark of a batch line", batch + "0.80%3C" + rest, 1, "\"0.80&lt;\""},
      {"a point of a batch line", batch + "0%2e80" + rest, 1, "\"0%2e80\""},
      {"a mark in a field of one number", marked, 1,
       "298.15&lt;</span>\", which is no number."},
      {"a mark in a short name", named, 0, " A%26B(aq) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.body), c.status);
    EXPECT_TRUE(page_has(c.shown)) << c.shown;
  }
}

// A line of a batch is read alone, as a line of dozi.dat: with one organic
// compound the longest holds its 21 fields, 30 pairs and the compound's 7
// values, and the form's options of the compound do not count towards them.
// A batch line holds the organic groups itself, as a line of dozi.dat: the
// form's amount and options of the compound are not read (were they put
// behind the line, they would count towards the values a line may hold, and
// a value the form's options cannot hold in two characters would reach the
// line as "**").
TEST_F(CgiProgram, ABatchLineAsLongAsALineOfDoziDatMayBeIsSolvedWhateverTheFormsOrganicOptions) {
  std::string line = kProblemLine.substr(0, kProblemLine.size() - 1) + "30";
  for (int solid = 1; solid <= 30; ++solid) line += " " + std::to_string(solid) + " 0";
  line += " 1.0E-8 0 0 0 0 0 0";
  std::replace(line.begin(), line.end(), ' ', '+');
  const std::string form = "Model=ModelII&wwwInputMode=batch&wwwOutputMode=normal&wwwUsageType=test&iCaseInorg=1"
                           "&nCompounds=1" + kOrganicCompound;
  for (const std::string options : {"", "&MixedSolidOption_01=100&Dissociation_Calc_01=5&PhasePresence_Calc_01=-10"}) {
    SCOPED_TRACE(options);
    EXPECT_EQ(run(form + options + "&tf=" + line), 0);
    EXPECT_TRUE(page_has(" Problem no.    1, iFail =  0"));
    EXPECT_FALSE(page_has("Error"));
  }
}

// Every kind of failure gives a closed page and status 1, keeps the usage
// record as it was and leaves no temporary file, also where the temporary
// results file was already open. Form text echoed in a message is escaped
// (a client may send markup characters raw: only 13 escapes are decoded).
TEST_F(CgiProgram, EveryFailureGivesAClosedPageAndStatusOne) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  struct Case {
    const char* what;
    std::string body;
    std::optional<std::optional<std::string>> length;
    const char* shown;
    const char* raw = nullptr;  // form text that must not stand in the page as it was sent
    const char* pre = nullptr;  // a line that stands as it is in a preformatted block
  };
  const std::string column = "Model=ModelII&wwwOutputMode=column&";
  // The interactive problem with an organic compound of the ZSR model, whose
  // parameter file is not in the program's folder.
  std::string zsr = kInteractive + kOrganicCompound;
  zsr.replace(zsr.find("nCompounds=0"), 12, "nCompounds=1");
  zsr.replace(zsr.find("ActModel_aqu_01=1"), 17, "ActModel_aqu_01=2");
  std::string zsr_column = zsr;
  zsr_column.replace(zsr_column.find("wwwOutputMode=normal"), 20, "wwwOutputMode=column");
  // The same with a compound of UNIFAC groups, whose parameters of Peng et
  // al. the program's folder lacks, and whose Dortmund parameters it holds
  // in a file with a line that gives no subgroup number.
  std::string unifac = zsr;
  unifac.replace(unifac.find("ActModel_aqu_01=2"), 17, "ActModel_aqu_01=4");
  unifac.replace(unifac.find("ActEqn_aqu_01=1"), 15, "ActEqn_aqu_01=4");
  unifac.replace(unifac.find("ActEqnParas_aqu_01="), 19, "ActEqnParas_aqu_01=1*CH3%2C+1*CH2");
  unifac.replace(unifac.find("UNIFACchoice="), 13, "UNIFACchoice=2");
  std::string dortmund = unifac;
  dortmund.replace(dortmund.find("UNIFACchoice=2"), 14, "UNIFACchoice=3");
  write_file((dir_ / "unifacDortmund.mst").string(),
             "C   sub                                           R       Q\n"
             "    11  CH3                                       0.9011  0.848\n"
             "    1x  CH2                                       0.6744  0.540\n- END\n- END\n");
  const Case cases[] = {
      {"no CONTENT_LENGTH", kInteractive, std::optional<std::string>(), "content length of the data string"},
      {"CONTENT_LENGTH 12abc", kInteractive, std::optional<std::string>("12abc"), " \"12abc\""},
      {"CONTENT_LENGTH -5", kInteractive, std::optional<std::string>("-5"), "less than or equal to zero"},
      {"CONTENT_LENGTH of 25 digits", kInteractive, std::optional<std::string>(std::string(25, '9')),
       "content length of the data string"},
      {"body shorter than announced", "Model=ModelII", std::optional<std::string>("40"), "read so far"},
      {"unknown model, escaped", "Model=<b>&wwwInputMode=interactive&wwwOutputMode=normal&", std::nullopt,
       "(&lt;b&gt;) is not", "<b>"},
      {"missing input mode", "Model=ModelII&wwwOutputMode=normal&", std::nullopt, "wwwInputMode"},
      {"unknown output mode, escaped", "Model=ModelII&wwwInputMode=batch&wwwOutputMode=<i>&", std::nullopt,
       "value of wwwOutputMode (&lt;i&gt;)", "<i>"},
      {"unknown input mode after the results file is open", column + "wwwInputMode=\"x'<!--&", std::nullopt,
       "(&quot;x&#39;&lt;!--)", "<!--"},
      {"graph return address that is no address",
       "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=graph&iCaseInorg=1&nCompounds=0"
       "&parametric_page=javascript%3Aalert%281%29&",
       std::nullopt, "must be a relative address"},
      {"a whole number of the organic set-up that is no number, escaped",
       "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&iCaseInorg=1&nCompounds=x<b>'<!--&", std::nullopt,
       ">x&lt;b&gt;&#39;&lt;!--</span>", "<!--"},
      {"an organic set-up value that cannot be read, escaped",
       "Model=ModelII&wwwInputMode=interactive&wwwOutputMode=normal&iCaseInorg=1&nCompounds=1&ExcludeWater=x<b>'<!--&",
       std::nullopt, "\"x&lt;b&gt;&#39;&lt;!--", "<!--"},
      // An organic activity model that ends the run (here ZSR without its
      // parameter file) shows its own message, its file being out of reach,
      // also where the temporary results file is open.
      {"the ZSR model without zsr.par", zsr, std::nullopt, "Error - failed to open file zsr.par, IOStat =   2."},
      {"the ZSR model without zsr.par, column output", zsr_column, std::nullopt,
       "the ZSR model of the organic compounds ended"},
      // A fault of a UNIFAC master file is told by the file's name, the line
      // and what it should hold, never by the program's own names.
      {"a UNIFAC master file that is missing", unifac, std::nullopt,
       "Error - the UNIFAC master coefficients file &quot;unifacPeng.mst&quot;", "IOSTAT"},
      {"a UNIFAC master file with a line that gives no subgroup number", dortmund, std::nullopt,
       "Error - line 3 of the UNIFAC master coefficients file", "LineIn",
       "     1x  CH2                                       0.6744  0.540"},
      {"a text-area line that cannot be read, escaped",
       "Model=ModelII&wwwInputMode=batch&wwwOutputMode=normal&wwwUsageType=test&iCaseInorg=1&nCompounds=0"
       "&tf=298.15+1+1+1+0+x<b>'<!--",
       std::nullopt, "\"298.15 1 1 1 0 x&lt;b&gt;&#39;&lt;!--\"", "<b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int status = run(c.body, c.length);
    EXPECT_EQ(status, 1);
    expect_header();
    EXPECT_TRUE(page_has(c.shown)) << page_.size();
    if (c.raw) {
      EXPECT_FALSE(page_has(c.raw));
    }
    if (c.pre) {
      // The browser keeps its blanks only there: open at that line.
      bool open = false, found = false;
      for (const std::string& l : page_) {
        if (l == c.pre) {
          found = true;
          EXPECT_TRUE(open) << "the line stands outside a preformatted block";
        }
        if (l.find("<pre>") != std::string::npos) open = true;
        if (l.find("</pre>") != std::string::npos) open = false;
      }
      EXPECT_TRUE(found) << c.pre;
    }
    EXPECT_EQ(page_.back(), " </body></html>");
    expect_preformatted_sections_closed();
    eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
    EXPECT_EQ(usage(), Records{kPreviousRecord});
    EXPECT_TRUE(temporary_files().empty());
  }
}

// Requests run at once in the program's folder, as a busy server runs them,
// failing and solved mixed (mixed_requests). Every page is, round after
// round, the page that its request gets alone: its own message or its own
// results, never another request's message, a mix of two, or none; no
// request loses its usage record; and neither the folder nor the system's
// temporary folder (TMPDIR, a folder of the test) keeps anything of the runs.
TEST_F(CgiProgram, RequestsAtOnceInOneFolderEachGetTheirOwnPage) {
  constexpr int kRounds = 30;
  tmp_ = dir_ / "tmp";
  fs::create_directories(tmp_);
  const std::vector<Request> requests = mixed_requests();
  const std::size_t n = requests.size();

  // Each alone: its page, different from every other request's.
  std::vector<Records> alone;
  for (const Request& r : requests) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(run(r.body), r.model ? 1 : 0);
    EXPECT_EQ(page_.back(), " </body></html>");
    if (r.model) {
      EXPECT_TRUE(page_has("the " + std::string(r.model) + " of the organic compounds ended"));
    }
    for (const Records& other : alone) EXPECT_NE(page_, other);
    alone.push_back(page_);
  }
  const std::vector<std::string> ours = {"body.txt", "page.html", "stderr.txt", "site", "tmp", "unifac.mst",
                                         "unifacDortmund.mst"};
  std::string command = "cd '" + dir_.string() + "' && {";
  for (std::size_t k = 0; k < n; ++k) {
    const std::string i = std::to_string(k);
    write_file((dir_ / ("body" + i + ".txt")).string(), requests[k].body);
    command += " ( env -i REQUEST_METHOD=POST REMOTE_ADDR=192.0.2.7 TMPDIR='" + tmp_.string() +
               "' CONTENT_LENGTH=" + std::to_string(requests[k].body.size()) + " '" + exe_.string() + "' <body" + i +
               ".txt >page" + i + ".html 2>stderr" + i + ".txt; echo $? >status" + i + " ) &";
  }
  command += " wait; }";

  std::vector<int> wrong(n, 0);
  std::vector<std::string> example(n);
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(run_shell(command), 0);
    for (std::size_t k = 0; k < n; ++k) {
      const std::string i = std::to_string(k);
      const Records page = read_lines((dir_ / ("page" + i + ".html")).string());
      const Records status = read_lines((dir_ / ("status" + i)).string());
      const Records errors = read_lines((dir_ / ("stderr" + i + ".txt")).string());
      if (page == alone[k] && status == Records{requests[k].model ? "1" : "0"} && errors.empty()) continue;
      ++wrong[k];
      if (example[k].empty()) {
        for (const std::string& line : page) example[k] += line + "\n";
        for (const std::string& line : errors) example[k] += "stderr: " + line + "\n";
      }
    }
  }
  for (std::size_t k = 0; k < n; ++k)
    EXPECT_EQ(wrong[k], 0) << requests[k].what << ", of " << kRounds << " rounds; the first:\n" << example[k];

  // One usage record for each solved request of every round and alone.
  const Records records = usage();
  EXPECT_EQ(records.size(), 1 + 3 * (kRounds + 1U));
  for (std::size_t r = 1; r < records.size(); ++r) EXPECT_EQ(records[r].rfind(" E-RAZTr: ", 0), 0U) << records[r];
  // Nothing in the folder but what the test put there.
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string name = e.path().filename().string();
    const bool round_file = name.rfind("body", 0) == 0 || name.rfind("page", 0) == 0 ||
                            name.rfind("stderr", 0) == 0 || name.rfind("status", 0) == 0;
    EXPECT_TRUE(round_file || std::find(ours.begin(), ours.end(), name) != ours.end()) << name;
  }
  EXPECT_TRUE(temporary_files().empty());
  EXPECT_EQ(entries(tmp_), "");
}

// A web run needs no temporary folder: where the system's (TMPDIR) is
// missing, cannot be written by the server's user, is on a read-only file
// system or is full, every request of mixed_requests gives the page that it
// gets with a temporary folder at hand (its own results, or the message of
// the organic model that ended it), its status, nothing on standard error,
// and nothing in that folder. The user is the server's: where the test runs
// as root, whom no folder refuses, the program runs as nobody (65534). A
// read-only or full folder is a small file system mounted for the one run,
// in a mount namespace of its own (unshare; without root, as the mapped root
// of a user namespace): where the system allows neither, those two are
// skipped with the reason, and a CI run (CI=true) fails. The missing and
// unwritable folders lie where the server's user reaches the program
// (run_as_server_user), so that only the folder itself refuses it.
TEST_F(CgiProgram, AWebRunNeedsNoTemporaryFolder) {
  const std::vector<Request> requests = mixed_requests();
  if (!run_as_server_user()) return;
  const std::string as_user = launcher_;
  tmp_ = dir_ / "tmp";
  fs::create_directories(tmp_);
  std::vector<Records> alone;
  std::vector<int> status;
  for (const Request& r : requests) {
    status.push_back(run(r.body));
    alone.push_back(page_);
    EXPECT_EQ(status.back(), r.model ? 1 : 0) << r.what;
  }

  const std::string read_only = mounted("mounted", "ro"), full = mounted("mounted", "full");
  const fs::path locked = reach_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  struct Folder {
    const char* what;
    fs::path tmp;
    std::string launcher;
    bool mounted;
  };
  const Folder folders[] = {
      {"missing", reach_ / "none", as_user, false},
      {"not writable by the server's user", locked, as_user, false},
      {"on a read-only file system", dir_ / "mounted", read_only, true},
      {"full", dir_ / "mounted", full, true},
  };
  std::vector<std::string> skipped;
  for (const Folder& f : folders) {
    SCOPED_TRACE(std::string("a temporary folder ") + f.what);
    if (f.mounted && f.launcher.empty()) {
      skipped.push_back(f.what);
      continue;
    }
    tmp_ = f.tmp;
    launcher_ = f.launcher;
    for (std::size_t k = 0; k < requests.size(); ++k) {
      SCOPED_TRACE(requests[k].what);
      EXPECT_EQ(run(requests[k].body), status[k]);
      EXPECT_EQ(page_, alone[k]);
      EXPECT_EQ(read_lines((dir_ / "stderr.txt").string()), Records{});
    }
    EXPECT_FALSE(fs::exists(reach_ / "none"));
    EXPECT_EQ(entries(locked), "");
  }
  EXPECT_EQ(entries(dir_ / "mounted"), "");  // the file system went with its run
  launcher_.clear();
  if (!skipped.empty()) {
    const std::string why = "a folder that is read-only or full needs a file system mounted for the run, which " +
                            unshare() + " may not do here; not tried: a temporary folder " + skipped[0] +
                            (skipped.size() > 1 ? " or " + skipped[1] : "");
    if (eraz_test::ci_run()) FAIL() << why;
    GTEST_SKIP() << why;
  }
}

// The interactive problem in graph output, and a series of three points of it.
const std::string kGraph = with(with(kInteractive, "wwwOutputMode", "graph"), "parametric_page", "calc.html");
// What the page of a results folder that refused a file of the run says to do.
const std::string kResultsFolderAdvice =
    "Column and graph output keep the results of a run in that folder: it must exist, the web server must be allowed "
    "to write to it, and it must have room for them. Please report this to the contact given on the input page; "
    "normal output does not use the folder.";
const std::string kGraphSeries = with(kGraph, "wwwInputMode", "parametric") +
                                 "&parametric_type=1&parametric_start=290&parametric_stop=310&parametric_pnts=3"
                                 "&parametric_var1=0&parametric_var2=0";

// A results folder (site/temp/) that is missing, that the server's user may
// not write to, or that stands on a read-only file system, cannot take the
// file in which a run of column or graph output keeps its results: the page
// is a whole one, head and heading first, that names the file, the folder,
// why it failed and what to do; nothing is made, and the run keeps no
// record. Normal output, which the message offers, needs no such folder and
// is solved. The read-only file system is mounted for the one run
// (CgiProgram::mounted): where the system allows none, that case is skipped
// with the reason, and a CI run fails.
TEST_F(CgiProgram, AResultsFolderThatCannotTakeTheRunsFileIsNamedOnAWholePage) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  if (!run_as_server_user()) return;
  const std::string as_user = launcher_;
  const fs::path temp = dir_ / "site" / "temp";
  struct Folder {
    const char* what;
    int error;
  };
  const Folder folders[] = {{"missing", ENOENT},
                            {"that the server's user may not write to", EACCES},
                            {"on a read-only file system", EROFS}};
  for (const Folder& f : folders) {
    SCOPED_TRACE(std::string("a results folder ") + f.what);
    fs::remove_all(temp);
    launcher_ = as_user;
    if (f.error == EACCES) {
      fs::create_directories(temp);
      fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    } else if (f.error == EROFS) {
      mount_for_run("site/temp", "ro");
      if (launcher_.empty()) return;
    }
    const std::string reason = std::strerror(f.error);
    for (const std::string& body : {with(kInteractive, "wwwOutputMode", "column"), kGraph}) {
      SCOPED_TRACE(body.substr(body.find("wwwOutputMode"), 20));
      const Records before = usage();
      EXPECT_EQ(run(body), 1);
      expect_header();
      expect_head();
      const std::string text = page_as_read(page_);
      for (const std::string& s :
           {std::string("Error - unable to create the file T"), " in the results folder site/temp/: " + reason,
            kResultsFolderAdvice})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
      EXPECT_EQ(page_.back(), " </body></html>");
      eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
      EXPECT_EQ(usage(), before);
      // Nothing made: no folder where there was none, no file in one.
      if (f.error == ENOENT) {
        EXPECT_FALSE(fs::exists(temp));
      } else if (f.error == EACCES) {
        EXPECT_EQ(entries(temp), "");
      } else {
        EXPECT_EQ(read_lines((dir_ / "left.txt").string()), Records{});
      }
    }
    EXPECT_EQ(run(kInteractive), 0);
    EXPECT_TRUE(page_has(" Problem no.    1, iFail =  0"));
  }
}

// Every refusal of graph output is a whole page: the head and heading that
// normal and column output give, the message, the closing block. Where
// column output refuses the same form, the two pages are the same.
TEST_F(CgiProgram, EveryRefusalOfGraphOutputIsAWholePage) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  // The problem with an organic compound of the ZSR model, whose parameter
  // file is not in the program's folder.
  const std::string zsr = with(with(kGraph, "nCompounds", "1") + kOrganicCompound, "ActModel_aqu_01", "2");
  // A batch of the lines given, blanks as the form sends them.
  auto batch = [](std::vector<std::string> lines) {
    std::string tf;
    for (std::string& l : lines) {
      std::replace(l.begin(), l.end(), ' ', '+');
      tf += (tf.empty() ? "" : "%0D%0A") + l;
    }
    return with(kGraph, "wwwInputMode", "batch") + "&tf=" + tf;
  };
  std::string hot = kProblemLine;
  hot.replace(0, 6, "400.00");
  struct Case {
    const char* what;
    std::string body;
    bool as_column;  // column output refuses the form alike
    const char* says;
  };
  const Case cases[] = {
      {"a temperature of 400 K", with(kGraph, "temperature", "400"), true,
       "problem 1: the temperature (400 K) is outside the permitted range"},
      {"a series of 101 points", with(kGraphSeries, "parametric_pnts", "101"), false,
       "(101, form field parametric_pnts) must lie between 3 and 100 for \"graph\" type output."},
      {"the ZSR model without zsr.par", zsr, true, "the ZSR model of the organic compounds ended the run"},
      {"a batch whose second line is refused", batch({kProblemLine, hot, kProblemLine}), true,
       "problem 2: the temperature (400.00 K) is outside"},
      {"a batch of two lines", batch({kProblemLine, kProblemLine}), false,
       "the number of problems to be solved (   2) must lie between  3 and  100 for \"graph\" type output."},
      {"a return address that is no address", with(kGraph, "parametric_page", "javascript%3Aalert%281%29"), false,
       "must be a relative address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.body), 1);
    expect_header();
    expect_head();
    EXPECT_NE(page_as_read(page_).find(c.says), std::string::npos) << c.says << "\n" << page_as_read(page_);
    EXPECT_EQ(page_.back(), " </body></html>");
    expect_preformatted_sections_closed();
    eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
    EXPECT_EQ(usage(), Records{kPreviousRecord});
    EXPECT_TRUE(temporary_files().empty());
    if (!c.as_column) continue;
    const Records graph = page_;
    EXPECT_EQ(run(with(c.body, "wwwOutputMode", "column")), 1);
    EXPECT_EQ(page_, graph);
  }
}

// Without its usage record a run keeps none and says so on its page. A
// graph run says it under the form of its control page (the left frame):
// no text may stand before the frameset, which a browser would then drop.
TEST_F(CgiProgram, AGraphRunWithoutItsUsageRecordSaysSoUnderItsForm) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  fs::remove(dir_ / "site" / "radivu.rec");
  EXPECT_EQ(run(kGraphSeries), 0);
  expect_header();
  EXPECT_EQ(page_.at(3), "  <!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\"");
  EXPECT_FALSE(page_has("usage records"));
  eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
  EXPECT_FALSE(fs::exists(dir_ / "site" / "radivu.rec"));
  std::vector<fs::path> control;
  for (const fs::path& f : temporary_files())
    if (f.extension() == ".htm") control.push_back(f);
  ASSERT_EQ(control.size(), 1u);
  const Records left = read_lines(control[0].string());
  ASSERT_GE(left.size(), 5u);
  const std::string note = left[left.size() - 3];
  EXPECT_EQ(Records(left.end() - 5, left.end()), (Records{" </div>", " <p>", note, " </p>", " </body> </html>"}));
  EXPECT_EQ(note.rfind(" Error opening the E-RAZ usage records file, IOSTAT =", 0), 0u) << note;
  EXPECT_TRUE(note.ends_with(" 2")) << note;
  eraz_test::expect_clean_markup(control[0]);
}

// A results folder that fills up while a run of column or graph output
// writes its files refuses the run wherever the write falls: the results of
// the run kept for its report, the list file, a table or the control page.
// The page is a whole one that names the file, the folder, the system's
// reason and what to do; the run ends with status 1 and leaves none of its
// files. With room enough the run is solved, and a graph run's files stay for
// its graphs. The folder is a small file system mounted for each run with
// 0, 4, 8 ... kB free (CgiProgram::mounted): where the system allows none,
// the test is skipped with the reason, and a CI run fails.
TEST_F(CgiProgram, AResultsFolderThatFillsUpKeepsNoFileOfTheRunItRefused) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  std::set<std::string> refused;  // the extensions of the files refused
  for (const std::string& body : {with(kInteractive, "wwwOutputMode", "column"), kGraphSeries}) {
    const bool graph = body.find("wwwOutputMode=graph") != std::string::npos;
    bool solved = false;
    for (int free = 0; free < 64 && !solved; free += 4) {
      SCOPED_TRACE((graph ? "graph output, " : "column output, ") + std::to_string(free) + " kB free");
      mount_for_run("site/temp", std::to_string(free));
      if (launcher_.empty()) return;
      fs::remove(dir_ / "left.txt");
      const int status = run(body);
      expect_header();
      eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
      const Records left = read_lines((dir_ / "left.txt").string());
      if (status == 0) {
        solved = true;
        // The list file, the six tables and the control page of a graph run.
        EXPECT_EQ(left.size(), graph ? 9u : 1u) << page_as_read(page_);
        continue;
      }
      EXPECT_EQ(status, 1);
      expect_head();
      const std::string text = page_as_read(page_);
      const std::size_t at = text.find("Error - unable to write to the file T");
      ASSERT_NE(at, std::string::npos) << text;
      const std::size_t dot = text.find('.', at + 37);
      refused.insert(text.substr(dot, 4));
      for (const std::string& s :
           {std::string(" in the results folder site/temp/: No space left on device (IOStat =     28)."),
            kResultsFolderAdvice})
        EXPECT_NE(text.find(s, at), std::string::npos) << s << "\n" << text;
      EXPECT_EQ(page_.back(), " </body></html>");
      EXPECT_EQ(left, Records{"fill"});
    }
    EXPECT_TRUE(solved) << "no run was solved with 60 kB free";
  }
  // The sizes of the files make the folder refuse each kind of them.
  for (const char* ext : {".tmp", ".T2A", ".htm"}) EXPECT_EQ(refused.count(ext), 1u) << ext;
}

// What a run of the CGI program left: its status, its page (the stems of
// the run's files made "T#######"), its standard error and the files of the
// results folder (named by extension, their stems made so too).
struct WebRun {
  int status = -1;
  std::string page;
  std::string errors;
  std::vector<std::string> files;
};

std::string without_stems(std::string text) {
  for (std::size_t at = text.find('T'); at != std::string::npos; at = text.find('T', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() && end - at <= 7 && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end - at == 8) text.replace(at + 1, 7, "#######");
  }
  return text;
}

// Runs the CGI program EXE on BODY in SITE (which holds site/temp/), the
// allocation that SITE's file "fail_allocation" names failing.
WebRun run_failing(const fs::path& exe, const fs::path& site, const std::string& body) {
  for (const auto& e : fs::directory_iterator(site / "site" / "temp")) fs::remove(e.path());
  write_file((site / "site" / "radivu.rec").string(), kPreviousRecord + "\n");
  write_file((site / "body.txt").string(), body);
  WebRun r;
  r.status = run_shell("cd '" + site.string() + "' && env -i REQUEST_METHOD=POST " +
                       "CONTENT_TYPE=application/x-www-form-urlencoded REMOTE_ADDR=192.0.2.7 CONTENT_LENGTH=" +
                       std::to_string(body.size()) + " " + eraz_test::preloading_failing_allocator() + "'" +
                       exe.string() + "' <body.txt >page.html 2>stderr.txt");
  r.page = without_stems(eraz_test::read_text((site / "page.html").string()));
  r.errors = eraz_test::read_text((site / "stderr.txt").string());
  for (const auto& e : fs::directory_iterator(site / "site" / "temp"))
    r.files.push_back(without_stems(e.path().filename().string()));
  std::sort(r.files.begin(), r.files.end());
  return r;
}

// Whether TEXT names a failed allocation: the run's report of an unexpected
// failure, or the words of an allocation that the program checks itself.
bool names_failed_allocation(const std::string& text) {
  for (const char* words : eraz_test::kFailedAllocationWords)
    if (text.find(words) != std::string::npos) return true;
  return false;
}

// What is wrong with RUN, one allocation of which failed, beside WHOLE, the
// same run without a failure ("": nothing).
std::string fault_of_failed_run(const WebRun& run, const WebRun& whole) {
  if (run.status == 0)
    return run.page == whole.page && run.files == whole.files ? "" : "status 0 with another page or other files";
  if (run.status != 1) return "status " + std::to_string(run.status) + " (a signal, or no end)";
  if (run.page == whole.page) {
    // The failure came after the page was whole.
    if (!names_failed_allocation(run.errors)) return "the page of a whole run, and no failure on standard error";
    return run.files == whole.files ? "" : "the page of a whole run, and other files";
  }
  const std::string head = "Content-type: text/html\n\n\n <html><head><title>E-RAZ Output</title> \n";
  if (run.page.compare(0, head.size(), head) != 0) return "a page that does not begin with its header and head";
  if (!names_failed_allocation(run.page)) return "a page that names no failure";
  auto count = [&](const char* tag) {
    std::size_t n = 0;
    for (std::size_t at = run.page.find(tag); at != std::string::npos; at = run.page.find(tag, at + 1)) ++n;
    return n;
  };
  if (count("<html") != 1 || count("</html>") != 1) return "not one document";
  if (!run.page.ends_with(" </body></html>\n")) return "a page that does not end with its closing block";
  if (!run.files.empty()) return "a file left in the results folder: " + run.files.front();
  return "";
}

// A run that runs out of memory at any point after it began ends soundly:
// each allocation of a small run of each output, in turn, is failed
// (tests/interposer/fail_allocation.cpp), runs side by side. It never ends by
// a signal, and status 0 comes only with the page and the files of the run
// without a failure. Otherwise the status is 1 and the page is one whole
// document: the response header first, the head, the failure named (an
// allocation that the program checks itself is told in its own words), the
// closing block; nothing of the run is left in the results folder. A failure
// after the page is whole would leave that page and the files that the run
// keeps as they are, and be told on standard error. Some of the pages, at a
// quarter, half, three quarters and the end of the run, pass the markup
// checker. The allocations of one output are shared among the parts of its
// sweep (allocation n goes to part n mod parts), so that CTest runs the parts
// side by side.
struct SweepPart {
  const char* output;
  int part;
  int parts;
};
void PrintTo(const SweepPart& p, std::ostream* os) {
  *os << p.output << " output, part " << p.part + 1 << " of " << p.parts;
}

class CgiProgramOutOfMemory : public CgiProgram, public ::testing::WithParamInterface<SweepPart> {};

TEST_P(CgiProgramOutOfMemory, AtAnyAllocationEndsWithOneWholePageAndLeavesNothing) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  ASSERT_TRUE(fs::exists(eraz_test::failing_allocator())) << eraz_test::failing_allocator();
  const std::string output = GetParam().output;
  const std::string body = output == "graph" ? kGraph : with(kInteractive, "wwwOutputMode", output);
  constexpr int kWorkers = 4;
  for (int w = 0; w < kWorkers; ++w) fs::create_directories(dir_ / ("w" + std::to_string(w)) / "site" / "temp");
  const fs::path first = dir_ / "w0";
  eraz_test::fail_allocation(first, 0);
  const WebRun whole = run_failing(exe_, first, body);
  ASSERT_EQ(whole.status, 0) << whole.page;
  ASSERT_EQ(whole.files.size(), output == "graph" ? 8u : 0u);
  const std::uint64_t made = eraz_test::allocations_made(first);
  ASSERT_GT(made, 100u);
  const std::vector<std::uint64_t> checked = {made / 4, made / 2, made * 3 / 4, made};
  std::vector<std::uint64_t> part;
  for (const std::uint64_t n : eraz_test::allocations_to_fail(made))
    if (static_cast<int>(n % static_cast<std::uint64_t>(GetParam().parts)) == GetParam().part) part.push_back(n);
  const std::vector<std::string> faults = eraz_test::sweep_allocations(
      part, kWorkers, [&](std::uint64_t n, int w) {
        const fs::path site = dir_ / ("w" + std::to_string(w));
        eraz_test::fail_allocation(site, n);
        const WebRun run = run_failing(exe_, site, body);
        std::string fault = fault_of_failed_run(run, whole);
        if (fault.empty() && std::find(checked.begin(), checked.end(), n) != checked.end()) {
          std::vector<std::string> lines;
          std::size_t at = 0;
          for (std::size_t end; (end = run.page.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(run.page.substr(at, end - at));
          eraz_test::expect_clean_markup(lines, site / "markup.html");
        }
        return fault;
      });
  EXPECT_TRUE(faults.empty()) << eraz_test::faults_told(made, faults);
}

INSTANTIATE_TEST_SUITE_P(EachOutput, CgiProgramOutOfMemory,
                         ::testing::Values(SweepPart{"normal", 0, 1}, SweepPart{"column", 0, 2},
                                           SweepPart{"column", 1, 2}, SweepPart{"graph", 0, 3},
                                           SweepPart{"graph", 1, 3}, SweepPart{"graph", 2, 3}),
                         [](const ::testing::TestParamInfo<SweepPart>& p) {
                           std::string name = p.param.output;
                           if (p.param.parts > 1)
                             name += "Part" + std::to_string(p.param.part + 1) + "Of" + std::to_string(p.param.parts);
                           return name;
                         });

// The usage record keeps one line a run whatever the request and the server
// send: a control character of the form's usage type, or of the host name
// that the server passes, stands as "?", so that a line break can neither
// split the run's line nor forge another.
TEST_F(CgiProgram, ALineBreakFromTheFormOrTheServerStaysInTheRunsOneLine) {
  struct Case {
    const char* what;
    std::string usage_type;
    std::string server;  // variables of the server, as shell words
    const char* type_recorded;
    const char* host_recorded;
  };
  const Case cases[] = {
      {"two line feeds in the usage type", "\n\nX", "", "(?\?)", " - 192.0.2.7"},
      {"a carriage return in the usage type", "\rX", "", "(?X)", " - 192.0.2.7"},
      {"a host name with a line feed and a forged record", "teaching",
       "REMOTE_HOST=\"$(printf 'host.example.org\\n E-RAZTr: forged')\" ", "(te)",
       " - host.example.org? E-RAZTr: forged"},
      {"a host name with a carriage return, a tab and a delete", "teaching",
       "REMOTE_HOST=\"$(printf 'host\\r\\t\\177.example.org')\" ", "(te)", " - host???.example.org"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file((dir_ / "site" / "radivu.rec").string(), kPreviousRecord + "\n");
    server_ = c.server;
    EXPECT_EQ(run(with(kInteractive, "wwwUsageType", c.usage_type)), 0);
    EXPECT_TRUE(page_has(" Problem no.    1, iFail =  0"));
    const Records rec = usage();
    EXPECT_EQ(rec.size(), 2u);
    if (rec.size() != 2) continue;
    EXPECT_EQ(rec[1].substr(0, 24), std::string(" E-RAZTr: inter     ") + c.type_recorded);
    EXPECT_TRUE(rec[1].ends_with(c.host_recorded)) << rec[1];
  }
}

// Random, truncated and overlong bodies made of the form's own pieces, from a
// fixed seed: the body and the CONTENT_LENGTH announced for it.
class RandomBodies {
 public:
  explicit RandomBodies(std::uint32_t seed) : random_(seed) {}
  std::pair<std::string, std::optional<std::string>> next() {
    static const char* const pieces[] = {
        "Model=ModelII", "Model=ModelIV", "&", "=", "+", "%2B", "%3D", "%0D%0A", "%", "<b>", "\"", "'",
        "wwwInputMode=interactive", "wwwInputMode=batch", "wwwInputMode=parametric", "wwwOutputMode=normal",
        "wwwOutputMode=column", "wwwOutputMode=graph", "wwwUsageType=x", "temperature=298.15", "water_var=0.8",
        "h2og=1", "ammonium=2e-7", "sulphate=1e-7", "parametric_page=a.html", "tf=", "1e999", "-1",
        "12345678901234567890123456789012345678901234567890123", "nCompounds=1", "organic_01=1", " ",
        "iCaseInorg=1", "nCompounds=0"};
    std::string body;
    const int n = static_cast<int>(random_() % 24);
    for (int i = 0; i < n; ++i) body += pieces[random_() % std::size(pieces)];
    std::optional<std::string> length = std::to_string(body.size());
    switch (random_() % 4) {
      case 0: length = std::to_string(body.size() + 1 + random_() % 9); break;  // truncated
      case 1: length = std::to_string(body.size() / 2); break;                  // overlong
      default: break;
    }
    return {body, length};
  }

 private:
  std::mt19937 random_;
};

// Each gives a page and status 0 or 1, and nothing on the error stream (where
// a sanitizer of the debug build would report); every page is well formed.
TEST_F(CgiProgram, RandomBodiesEachGiveAPage) {
  ERAZ_REQUIRE_MARKUP_CHECKER();
  RandomBodies bodies(20261212);
  for (int k = 0; k < 120; ++k) {
    const auto [body, length] = bodies.next();
    SCOPED_TRACE(body);
    const int status = run(body, length);
    EXPECT_TRUE(status == 0 || status == 1) << status;
    ASSERT_FALSE(page_.empty());
    EXPECT_EQ(page_[0], "Content-type: text/html");
    eraz_test::expect_clean_markup(page_, dir_ / "markup.html");
    EXPECT_TRUE(read_lines((dir_ / "stderr.txt").string()).empty());
  }
}

// A few thousand more, eight programs at a time, each in a site of its own:
// never a crash, always a page. The sanitizer build, where a run costs some
// ten times as much and the fuzz target of the form reader explores the same
// reader under the same sanitizers, runs the first thousand.
#ifndef ERAZ_BOUNDS_CHECK
constexpr int kRandomBodies = 3000;
#else
constexpr int kRandomBodies = 1000;
#endif

TEST_F(CgiProgram, ThousandsOfRandomBodiesNeverCrash) {
  constexpr int kBodies = kRandomBodies, kWorkers = 8;
  std::vector<std::pair<std::string, std::optional<std::string>>> all;
  RandomBodies bodies(1212);
  for (int k = 0; k < kBodies; ++k) all.push_back(bodies.next());
  std::vector<std::string> faults(kWorkers);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      const fs::path site = dir_ / ("w" + std::to_string(w));
      fs::create_directories(site / "site" / "temp");
      for (int k = w; k < kBodies && faults[w].empty(); k += kWorkers) {
        const auto& [body, length] = all[static_cast<std::size_t>(k)];
        write_file((site / "site" / "radivu.rec").string(), kPreviousRecord + "\n");
        write_file((site / "body.txt").string(), body);
        std::string cmd = "cd '" + site.string() + "' && env -i REQUEST_METHOD=POST REMOTE_ADDR=192.0.2.7 ";
        if (length) cmd += "CONTENT_LENGTH='" + *length + "' ";
        cmd += "'" + exe_.string() + "' <body.txt >page.html 2>stderr.txt";
        const int status = run_shell(cmd);
        const Records page = read_lines((site / "page.html").string());
        if ((status != 0 && status != 1) || page.empty() || page[0] != "Content-type: text/html" ||
            !read_lines((site / "stderr.txt").string()).empty())
          faults[w] = "status " + std::to_string(status) + " for the body \"" + body + "\"";
      }
    });
  }
  for (auto& t : workers) t.join();
  for (const std::string& f : faults) EXPECT_EQ(f, "");
}

}  // namespace
