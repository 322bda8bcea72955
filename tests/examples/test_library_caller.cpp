// The calling program of examples/library: built against the headers
// docs/library.md names, it solves its problem through the library and finds what eraz
// finds for the same problem line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/modeldefinition.h"
#include "examples/examples_support.h"

namespace {

using namespace examples_test;

// The quoted includes of a source file.
std::set<std::string> includes(const fs::path& file) {
  std::set<std::string> found;
  for (const std::string& l : eraz_test::read_lines(file.string())) {
    if (l.rfind("#include \"", 0) != 0) continue;
    found.insert(l.substr(10, l.find('"', 10) - 10));
  }
  return found;
}

// The headers docs/library.md names for a calling program: the backquoted
// names in the first column of its table of headers.
std::set<std::string> documented_headers() {
  const Records page = eraz_test::read_lines(source("docs/library.md").string());
  std::size_t k = 0;
  while (k < page.size() && page[k] != "| header | what it gives |") ++k;
  std::set<std::string> names;
  for (k += 2; k < page.size() && page[k].rfind("|", 0) == 0; ++k) {
    const std::string first = page[k].substr(1, page[k].find('|', 1) - 1);
    for (std::size_t a = first.find('`'); a != std::string::npos; a = first.find('`', first.find('`', a + 1) + 1)) {
      const std::size_t b = first.find('`', a + 1);
      names.insert(first.substr(a + 1, b - a - 1));
    }
  }
  return names;
}

TEST(LibraryCaller, IncludesTheHeadersTheReadmeNames) {
  const std::set<std::string> named = documented_headers();
  EXPECT_FALSE(named.empty());
  EXPECT_EQ(includes(source("examples/library/caller.cpp")), named);
  for (const std::string& h : named) EXPECT_TRUE(fs::exists(source("src/" + h))) << h;
}

// The caller's output: the problem line, then a row per species (name,
// amount, and for the liquid species the activity coefficient).
struct CallerOutput {
  std::string line;
  std::map<std::string, std::vector<std::string>> species;
  std::string volume;
};

CallerOutput read_caller(const fs::path& stdoutFile) {
  CallerOutput c;
  const Records out = eraz_test::read_lines(stdoutFile.string());
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (out[k].find("The problem as a line of dozi.dat") != std::string::npos && k + 1 < out.size()) c.line = out[k + 1];
    if (out[k].find("Species") != std::string::npos) {
      for (++k; k < out.size() && !out[k].empty(); ++k) {
        std::vector<std::string> w = words(out[k]);
        const std::string name = w.front();
        w.erase(w.begin());
        c.species[name] = w;
      }
    }
    if (k >= out.size()) break;
    const std::size_t v = out[k].find("volume ");
    if (v != std::string::npos) c.volume = words(out[k].substr(v + 7))[0];
  }
  return c;
}

TEST(LibraryCaller, GetsTheResultsOfEraz) {
  if (!fs::exists(built("example_caller")) || !fs::exists(built("eraz"))) GTEST_SKIP() << "not built";
  const fs::path dir = eraz_test::fresh_folder("library_caller");
  ASSERT_EQ(run_in(dir, "'" + built("example_caller").string() + "'"), 0) << text_of(dir / "dozi.err");
  const CallerOutput caller = read_caller(dir / "stdout.txt");
  ASSERT_FALSE(caller.line.empty()) << text_of(dir / "stdout.txt");
  ASSERT_FALSE(caller.species.empty()) << text_of(dir / "stdout.txt");
  EXPECT_TRUE(text_of(dir / "dozi.err").empty());

  const fs::path run = dir / "eraz";
  fs::create_directories(run);
  eraz_test::write_file((run / "dozi.dat").string(),
                        std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n" + caller.line + "\nEND\n");
  ASSERT_EQ(run_in(run, "'" + built("eraz").string() + "'"), 0) << text_of(run / "dozi.rs1");
  const Table r2a(run / "dozi.r2a"), r3a(run / "dozi.r3a");
  ASSERT_EQ(r2a.rows(), 1u);

  // Every amount and coefficient to the digits the tables show (the caller
  // writes them with the tables' layout).
  for (const auto& [name, values] : caller.species) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(r2a.has("n_" + name));
    EXPECT_EQ(r2a.field("n_" + name, 1), values[0]);
    if (name.ends_with("(aq)")) {
      ASSERT_EQ(values.size(), 2u);
      EXPECT_EQ(r3a.field("f_" + name, 1), values[1]);
    }
  }
  for (const char* name : {"H(aq)", "NH4(aq)", "HSO4(aq)", "SO4(aq)", "NO3(aq)", "H2O(aq)", "HNO3(g)", "NH3(g)"})
    EXPECT_TRUE(caller.species.contains(name)) << name;
  EXPECT_EQ(r2a.field("Volume(aq)", 1), caller.volume);
  fs::remove_all(dir);
}

// The library forms its products, sums, differences and comparisons with
// routines of its own, which it neither exports nor imports: its dynamic
// symbols name none of them, and an object preloaded into the caller that
// defines the name of its routine of products (with one that gives 0)
// changes nothing that the caller prints.
TEST(LibraryCaller, KeepsItsArithmeticToItself) {
  const fs::path library = built("liberaz_dll.so"), interposer = built("libwrap_multf3_interposer.so");
  if (!fs::exists(built("example_caller")) || !fs::exists(library) || !fs::exists(interposer))
    GTEST_SKIP() << "not built";
  const fs::path dir = eraz_test::fresh_folder("library_arithmetic");
  ASSERT_EQ(run_in(dir, "nm -D '" + library.string() + "'"), 0) << text_of(dir / "stderr.txt");
  const Records symbols = eraz_test::read_lines((dir / "stdout.txt").string());
  EXPECT_TRUE(std::any_of(symbols.begin(), symbols.end(),
                          [](const std::string& s) { return s.find("READANDCALC") != std::string::npos; }))
      << "nm -D lists no entry of the library";
  for (const std::string& s : symbols) EXPECT_EQ(s.find("__wrap_"), std::string::npos) << s;

  const fs::path alone = dir / "alone", preloaded = dir / "preloaded";
  fs::create_directories(alone);
  fs::create_directories(preloaded);
  const std::string caller = "'" + built("example_caller").string() + "'";
  ASSERT_EQ(run_in(alone, caller), 0) << text_of(alone / "dozi.err");
  // A sanitizer's run-time library wants to come first; the preloaded object
  // comes before it here, which is allowed.
  ASSERT_EQ(run_in(preloaded, "env ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + interposer.string() + "' " +
                                  caller),
            0)
      << text_of(preloaded / "dozi.err");
  EXPECT_TRUE(fs::exists(preloaded / "preloaded")) << "the object was not loaded";
  EXPECT_FALSE(text_of(alone / "stdout.txt").empty());
  EXPECT_EQ(text_of(preloaded / "stdout.txt"), text_of(alone / "stdout.txt"));
  fs::remove_all(dir);
}

}  // namespace
