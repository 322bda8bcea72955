// Every problem file of examples/ runs to its end, and each result is checked
// by its physics: the phases the example's comments promise, the water
// activity of the solution equal to the fixed relative humidity, each gas at
// the pressure the solution holds it at, every ion's total the amount given,
// and no warning letter.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "examples/examples_support.h"
#include "organics/dozi_org_text.h"

namespace {

using namespace examples_test;

// What the comments of an example's dozi.dat say of one problem: whether an
// aqueous solution forms, and which solids.
struct Expected {
  bool solution;
  std::set<std::string> solids;
};

struct Example {
  const char* folder;  // below examples/; "" for the example of make run
  std::vector<Expected> problems;
};
void PrintTo(const Example& e, std::ostream* os) { *os << "examples/" << e.folder; }

const std::vector<Example> kExamples = {
    {"",
     {{true, {}}, {false, {}}, {true, {}}, {true, {}}}},
    {"ammonium",
     {{true, {}},
      {true, {}},
      {true, {}},
      {false, {"(NH4)2SO4"}},
      {false, {"(NH4)2SO4", "2NH4NO3.(NH4)2SO4"}},
      {true, {}}}},
    {"sea_salt",
     {{true, {}}, {false, {"NaCl"}}, {true, {}}, {true, {}}, {true, {}}, {true, {"Na2SO4.10H2O"}}}},
    {"cold_acid",
     {{false, {"H2SO4.6.5H2O"}}, {true, {}}, {true, {}}, {true, {}}, {true, {}}}},
    {"organics",
     {{true, {}}, {true, {}}, {true, {}}, {true, {}}}},
};

// The ions whose totals the examples balance: the table columns of the
// species that hold each, and its position on the problem line (NH3 adds to
// NH4+).
struct Balance {
  const char* ion;
  std::vector<int> positions;
  std::vector<const char*> species;
};
const std::vector<Balance> kBalances = {
    {"NH4", {8, 15}, {"NH4(aq)", "NH3(aq)", "NH3(g)"}},
    {"SO4", {10}, {"HSO4(aq)", "SO4(aq)", "H2SO4(g)"}},
    {"NO3", {11}, {"NO3(aq)", "HNO3(g)"}},
    {"Cl", {12}, {"Cl(aq)", "HCl(g)"}},
    {"Na", {9}, {"Na(aq)"}},
};
// The ions of the solids the examples form, by formula.
const std::map<std::string, std::map<std::string, int>> kSolidIons = {
    {"(NH4)2SO4", {{"NH4", 2}, {"SO4", 1}}},
    {"2NH4NO3.(NH4)2SO4", {{"NH4", 4}, {"SO4", 1}, {"NO3", 2}}},
    {"NaCl", {{"Na", 1}, {"Cl", 1}}},
    {"Na2SO4.10H2O", {{"Na", 2}, {"SO4", 1}}},
    {"H2SO4.6.5H2O", {{"SO4", 1}}},
};

class ExampleRuns : public ::testing::TestWithParam<Example> {
 protected:
  void SetUp() override {
    if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
    const std::string folder = GetParam().folder;
    dir_ = eraz_test::fresh_folder("example_" + (folder.empty() ? std::string("run") : folder));
    const fs::path from = folder.empty() ? source("examples") : source("examples/" + folder);
    for (const auto& e : fs::directory_iterator(from))
      if (e.is_regular_file() && (!folder.empty() || e.path().filename() == "dozi.dat"))
        fs::copy_file(e.path(), dir_ / e.path().filename());
    lines_ = problem_lines(dir_ / "dozi.dat");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  fs::path dir_;
  Records lines_;
};

TEST_P(ExampleRuns, EachProblemIsSolvedAndPhysicallySound) {
  ASSERT_EQ(run_in(dir_, "'" + built("eraz").string() + "'"), 0) << text_of(dir_ / "dozi.rs1");
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  const std::vector<Expected>& expected = GetParam().problems;
  ASSERT_EQ(lines_.size(), expected.size());
  ASSERT_EQ(r2a.rows(), expected.size());
  ASSERT_EQ(reports.size(), expected.size());

  int gasesCompared = 0;
  for (std::size_t row = 1; row <= expected.size(); ++row) {
    SCOPED_TRACE("problem " + std::to_string(row));
    const Expected& e = expected[row - 1];
    const std::vector<std::string> line = words(lines_[row - 1]);
    EXPECT_EQ(r2a.field("Err", row), "") << "a check of the result failed";

    // The phases.
    const real xw = r3a.value("x_H2O(aq)", row);
    EXPECT_EQ(xw > 0, e.solution);
    const std::map<std::string, real> found = solids_of(r2a, row);
    std::set<std::string> names;
    for (const auto& [name, amount] : found) names.insert(name);
    EXPECT_EQ(names, e.solids);

    // Water activity against the fixed relative humidity. The table values
    // have 6 digits, so their product holds to about 1e-5.
    if (e.solution && line[3] == "1") {
      const real aw = xw * r3a.value("f_H2O(aq)", row);
      EXPECT_LT(fabsq(aw - number(line[5])), 2e-5Q) << "a_w " << fort::format("(F10.7)", aw);
    }

    // Each gas that leaves a solution stands at the pressure over it (5
    // digits in the report).
    if (e.solution) {
      const auto gases = gas_block(reports[row - 1], "Moles         Pressure (atm)  Species", 1);
      const auto over = gas_block(reports[row - 1], "Pressure (atm)   Species     Equiv. Moles", 0);
      for (const auto& [gas, p] : gases) {
        if (!over.contains(gas)) continue;
        EXPECT_LT(fabsq(p / over.at(gas) - 1), 2e-4Q) << gas;
        ++gasesCompared;
      }
    }

    // Every ion given is found whole, in the solution, the gas and the solids.
    for (const Balance& b : kBalances) {
      real given = 0;
      for (int position : b.positions) given += number(line[static_cast<std::size_t>(position - 1)]);
      real sum = 0;
      for (const char* s : b.species)
        if (r2a.has(std::string("n_") + s)) sum += r2a.value(std::string("n_") + s, row);
      for (const auto& [name, amount] : found) {
        ASSERT_TRUE(kSolidIons.contains(name)) << name;
        const auto& ions = kSolidIons.at(name);
        if (ions.contains(b.ion)) sum += ions.at(b.ion) * amount;
      }
      if (given == 0) {
        EXPECT_LT(sum, 1e-20Q) << b.ion;
      } else {
        EXPECT_LT(fabsq(sum / given - 1), 5e-5Q) << b.ion << ": " << fort::format("(ES14.6)", sum);
      }
    }
  }
  EXPECT_GT(gasesCompared, 0) << "no gas over a solution found in the report";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRuns, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           const std::string f = info.param.folder;
                           return f.empty() ? std::string("make_run") : f;
                         });

// Problems 2 to 5 of examples/cold_acid: with its hydrates switched off the
// acid ends as a supercooled solution that holds all of it, at the water
// activity of the humidity, with an optimiser code the README calls sound (0,
// 1 or 6) and no letter; however many tries it takes. The table values have 6
// digits.
TEST(ColdAcidExample, EachSupercooledSolutionHoldsTheAcidWithASoundCode) {
  if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
  const fs::path dir = eraz_test::fresh_folder("example_cold_acid_solutions");
  fs::copy_file(source("examples/cold_acid/dozi.dat"), dir / "dozi.dat");
  ASSERT_EQ(run_in(dir, "'" + built("eraz").string() + "'"), 0) << text_of(dir / "dozi.rs1");
  const Table r2a(dir / "dozi.r2a"), r3a(dir / "dozi.r3a");
  const Records lines = problem_lines(dir / "dozi.dat");
  ASSERT_EQ(r2a.rows(), 5u);
  for (std::size_t row = 2; row <= 5; ++row) {
    SCOPED_TRACE("problem " + std::to_string(row));
    const std::vector<std::string> line = words(lines[row - 1]);
    EXPECT_EQ(r2a.field("Err", row), "");
    const std::string code = r2a.field("iFail", row);
    EXPECT_TRUE(code == "0" || code == "1" || code == "6") << "iFail " << code;
    EXPECT_EQ(r2a.field("name_s01", row), "") << "a solid formed";
    const real h = number(line[6]), so4 = number(line[9]);
    const real hso4 = r2a.value("n_HSO4(aq)", row);
    EXPECT_LT(fabsq((r2a.value("n_H(aq)", row) + hso4) / h - 1), 5e-5Q) << "H+";
    EXPECT_LT(fabsq((r2a.value("n_SO4(aq)", row) + hso4) / so4 - 1), 5e-5Q) << "SO4--";
    const real aw = r3a.value("x_H2O(aq)", row) * r3a.value("f_H2O(aq)", row);
    EXPECT_LT(fabsq(aw - number(line[5])), 2e-5Q) << "a_w " << fort::format("(F10.7)", aw);
  }
  fs::remove_all(dir);
}

// The organic compound of examples/organics stays whole in the solution (it
// is given no vapour pressure).
TEST(OrganicsExample, TheCompoundStaysWholeInTheSolution) {
  if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
  const fs::path dir = eraz_test::fresh_folder("example_organics_compound");
  for (const auto& e : fs::directory_iterator(source("examples/organics")))
    fs::copy_file(e.path(), dir / e.path().filename());
  ASSERT_EQ(run_in(dir, "'" + built("eraz").string() + "'"), 0) << text_of(dir / "dozi.rs1");
  const Table r2a(dir / "dozi.r2a"), rs4(dir / "dozi.rs4");
  const Records lines = problem_lines(dir / "dozi.dat");
  ASSERT_EQ(r2a.rows(), lines.size());
  EXPECT_FALSE(r2a.has("n_GLYC(g)"));
  for (std::size_t row = 1; row <= lines.size(); ++row) {
    const real given = number(words(lines[row - 1])[21]);
    EXPECT_EQ(rs4.value("total_GLYC", row), given);
    EXPECT_LT(fabsq(r2a.value("n_GLYC(aq)", row) / given - 1), 1e-5Q) << "problem " << row;
  }
  fs::remove_all(dir);
}

// The file zsr.par as docs/organics.md writes it.
std::string page_zsr_file() { return doc_block("docs/organics.md", "ZSR pair parameters"); }

// The organics example with the ZSR model (activity model 2, item + 10c of
// its dozi.org) and the page's zsr.par: every problem is solved, with the
// water activity of the solution at the humidity and the compound whole in
// it, and the model leaves no message.
TEST(OrganicsPage, ItsZsrFileServesTheOrganicsExampleWithTheZsrModel) {
  if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
  const fs::path dir = eraz_test::fresh_folder("organics_page_zsr_example");
  for (const auto& e : fs::directory_iterator(source("examples/organics")))
    fs::copy_file(e.path(), dir / e.path().filename());
  const std::string org = text_of(dir / "dozi.org");
  const std::regex model(R"((\n\+ 10c [^:\n]*:) *4\n)");
  ASSERT_TRUE(std::regex_search(org, model)) << "the example's compound has no activity model 4";
  eraz_test::write_file((dir / "dozi.org").string(), std::regex_replace(org, model, "$1 2\n"));
  eraz_test::write_file((dir / "zsr.par").string(), page_zsr_file());
  ASSERT_EQ(run_in(dir, "'" + built("eraz").string() + "'"), 0) << text_of(dir / "zsr.err");
  EXPECT_EQ(text_of(dir / "zsr.err"), "") << "the model was not used, or stopped";
  const Table r2a(dir / "dozi.r2a"), r3a(dir / "dozi.r3a");
  const Records lines = problem_lines(dir / "dozi.dat");
  ASSERT_EQ(r2a.rows(), lines.size());
  for (std::size_t row = 1; row <= lines.size(); ++row) {
    SCOPED_TRACE("problem " + std::to_string(row));
    const std::vector<std::string> line = words(lines[row - 1]);
    EXPECT_EQ(r2a.field("Err", row), "");
    // 6 digits in the tables: the product holds to about 1e-5.
    const real aw = r3a.value("x_H2O(aq)", row) * r3a.value("f_H2O(aq)", row);
    EXPECT_LT(fabsq(aw - number(line[5])), 2e-5Q) << "a_w " << fort::format("(F10.7)", aw);
    EXPECT_LT(fabsq(r2a.value("n_GLYC(aq)", row) / number(line[21]) - 1), 1e-5Q);
  }
  fs::remove_all(dir);
}

// The pair of the page's zsr.par adds its term to the water of a mixture of
// two compounds of the ZSR model. Both follow Raoult's law, so that each
// alone holds a_w / (1 - a_w) mol of water per mol at the water activity a_w;
// the ZSR relation (R. H. Stokes and R. A. Robinson, J. Phys. Chem. 70 (1966)
// 2126) sums these, and the page's term is N x_i x_j (p1 + p2 y_j + p3 a_w).
// At a fixed humidity the solution's water is that sum at a_w = RH.
TEST(OrganicsPage, ItsZsrPairAddsItsTermToTheWaterOfTheMixture) {
  if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
  // The page's one pair: the data lines between the two "####" lines.
  std::istringstream file(page_zsr_file());
  std::vector<std::string> data;
  int markers = 0;
  for (std::string l; std::getline(file, l);) {
    if (l.rfind("####", 0) == 0) ++markers;
    else if (markers == 1 && l.find_first_not_of(' ') != std::string::npos) data.push_back(l);
  }
  ASSERT_EQ(markers, 2);
  ASSERT_EQ(data.size(), 1u);
  std::string items = data[0];
  for (char& c : items)
    if (c == ',') c = ' ';
  const std::vector<std::string> w = words(items);
  ASSERT_GE(w.size(), 3u);
  const int i = std::stoi(w[0]), j = std::stoi(w[1]);
  ASSERT_TRUE((i == 1 && j == 2) || (i == 2 && j == 1)) << data[0];
  real p[3] = {0, 0, 0};
  for (std::size_t k = 2; k < w.size(); ++k) p[k - 2] = number(w[k]);

  const fs::path dir = eraz_test::fresh_folder("organics_page_zsr_pair");
  const organic_test::Items first = {{"+ 3a ", "RA"}, {"+ 10c ", "2"}}, second = {{"+ 3a ", "RB"}, {"+ 10c ", "2"}};
  eraz_test::write_file((dir / "dozi.org").string(), organic_test::dozi_org(1, {first, second}));
  eraz_test::write_file((dir / "zsr.par").string(), page_zsr_file());
  const real n[3] = {0, 1e-7Q, 3e-7Q}, rh = 0.8Q;
  eraz_test::write_file((dir / "dozi.dat").string(),
                        "ZSR pair\nEnter model name (Model I, Model II, Model III, or Model IV): Model II\n#####\n"
                        "298.15 1.0 1.0 1 0 0.80  0 0 0 0 0 0 0 0 0  0 0 0 0 0  0  1e-7 3e-7  0 0 0 0 0 0 0 0 0 0 0 0\n"
                        "END\n");
  ASSERT_EQ(run_in(dir, "'" + built("eraz").string() + "'"), 0) << text_of(dir / "zsr.err");
  const Table r2a(dir / "dozi.r2a"), r3a(dir / "dozi.r3a");
  ASSERT_EQ(r2a.rows(), 1u);
  EXPECT_EQ(r2a.field("Err", 1), "");
  const real aw = r3a.value("x_H2O(aq)", 1) * r3a.value("f_H2O(aq)", 1);
  EXPECT_LT(fabsq(aw - rh), 2e-5Q) << "a_w " << fort::format("(F10.7)", aw);
  const real N = n[1] + n[2];
  const real pair = N * (n[i] / N) * (n[j] / N) * (p[0] + p[1] * n[j] / (n[i] + n[j]) + p[2] * rh);
  const real water = N * rh / (1 - rh) + pair;
  // The page's pair must show: far above the 6 digits of the table.
  EXPECT_GT(fabsq(pair) / water, 1e-3Q);
  EXPECT_LT(fabsq(r2a.value("n_H2O(aq)", 1) / water - 1), 1e-5Q)
      << fort::format("(ES14.6)", r2a.value("n_H2O(aq)", 1)) << " against " << fort::format("(ES14.6)", water);
  fs::remove_all(dir);
}

}  // namespace
