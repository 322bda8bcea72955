// The tables of README.md that a user writes problems from agree with the
// program: the models (name, parameter set, ions, temperatures) and the solids
// (number, name, the models whose data hold it).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "examples/examples_support.h"
#include "input/input_run_support.h"
#include "thermo/chemmodel_routines.h"

namespace {

using namespace examples_test;
using Row = std::vector<std::string>;

// The rows of the first markdown table after the README line `heading`
// whose header row is `columns`, each as its trimmed cells.
std::vector<Row> readme_table(const std::string& heading, const std::string& columns) {
  const Records readme = eraz_test::read_lines(source("README.md").string());
  std::size_t k = 0;
  while (k < readme.size() && readme[k] != heading) ++k;
  while (k < readme.size() && readme[k] != columns) ++k;
  std::vector<Row> rows;
  for (k += 2; k < readme.size() && readme[k].rfind("|", 0) == 0; ++k) {
    Row cells;
    std::size_t at = 1;
    for (std::size_t bar; (bar = readme[k].find('|', at)) != std::string::npos; at = bar + 1) {
      std::string cell = readme[k].substr(at, bar - at);
      const std::size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    rows.push_back(cells);
  }
  return rows;
}

// The comma-separated items of a cell.
std::set<std::string> items(const std::string& cell) {
  std::set<std::string> s;
  for (std::string w : words(cell)) {
    if (!w.empty() && w.back() == ',') w.pop_back();
    s.insert(w);
  }
  return s;
}

// The model type each README model name is read as, from a dozi.dat header.
std::string model_type(const std::string& name) {
  const std::string path = eraz_test::scratch_path("dozi.dat");
  eraz_test::write_file(path, std::string(MODELDEFINITION::kModelPrompt) + " " + name + "\n#####\nEND\n");
  constexpr int64 unit = 91;
  fort::units::close(unit);
  EXPECT_EQ(fort::units::open(unit, path, {fort::units::Status::Old, fort::units::Position::Rewind,
                                           fort::units::Action::Read, 1300}),
            0);
  UNITS::nUnit_Dat = unit;
  MODELDEFINITION::reset_state();
  const auto s = eraz_test::capture_stop([] { MODELDEFINITION::READMODEL(); });
  fort::units::close(unit);
  EXPECT_EQ(s.status, -1) << name;
  return std::string(fort::trim(MODELDEFINITION::ModelName.view()));
}

// The Roman numeral of each model by the parameter set it uses.
const std::map<std::string, std::set<std::string>> kNumerals = {
    {"trop", {"I", "II"}}, {"25oC", {"III"}}, {"friese", {"IV"}}};

TEST(ReadmeTables, TheModelTableIsWhatTheProgramReads) {
  const std::vector<Row> rows =
      readme_table("### The model", "| model | parameter set | ions | temperature | also refused |");
  ASSERT_EQ(rows.size(), 3u);
  std::set<std::string> named;
  for (const Row& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    SCOPED_TRACE(row[0]);
    const std::string type = row[1];
    ASSERT_TRUE(kNumerals.contains(type)) << type;
    // Each name in the first column selects the parameter set.
    std::size_t at = 0;
    for (std::size_t end; at < row[0].size(); at = end + 2) {
      end = row[0].find(", ", at);
      if (end == std::string::npos) end = row[0].size();
      const std::string name = row[0].substr(at, end - at);
      named.insert(name);
      EXPECT_EQ(model_type(name), type) << name;
    }

    // The temperatures the input accepts, to the 0.00001 K they pass within.
    input_test::start_run(type.c_str());
    const real low = MODELDEFINITION::ModelLimits(3), high = MODELDEFINITION::ModelLimits(4);
    const std::vector<std::string> t = words(row[3]);
    if (t.size() == 4) {
      EXPECT_EQ(t[1], "to");
      EXPECT_LT(fabsq(number(t[0]) - low), 1e-4Q);
      EXPECT_LT(fabsq(number(t[2]) - high), 1e-4Q);
    } else {
      ASSERT_EQ(t.size(), 2u) << row[3];
      EXPECT_LT(fabsq(number(t[0]) - low), 1e-4Q);
      EXPECT_LT(fabsq(number(t[0]) - high), 1e-4Q);
    }
    EXPECT_EQ(t.back(), "K");

    // Each ion listed is accepted, each other refused: a balanced problem of
    // the ion at 298.15 K (in every model's range) and RH 0.80.
    struct Ion {
      const char* name;
      int position;   // on the problem line
      int partner;    // the position of the other ion of the salt
      int ratio;      // moles of the partner per mole of the ion
    };
    const Ion ions[] = {{"H+", 7, 11, 1},   {"NH4+", 8, 11, 1}, {"Na+", 9, 11, 1},  {"SO4--", 10, 7, 2},
                        {"NO3-", 11, 7, 1}, {"Cl-", 12, 7, 1},  {"Br-", 13, 7, 1}};
    const std::set<std::string> listed = items(row[2]);
    for (const std::string& l : listed) {
      bool known = false;
      for (const Ion& i : ions) known = known || l == i.name;
      EXPECT_TRUE(known) << l;
    }
    for (const Ion& i : ions) {
      std::vector<std::string> line = {"298.15", "1", "1", "1", "0", "0.8"};
      line.resize(21, "0");
      line[static_cast<std::size_t>(i.position - 1)] = "1e-7";
      line[static_cast<std::size_t>(i.partner - 1)] = i.ratio == 2 ? "2e-7" : "1e-7";
      std::string text;
      for (const std::string& w : line) text += w + " ";
      input_test::ProblemArrays p;
      input_test::start_run(type.c_str());
      const bool accepted = input_test::built(input_test::input_line(p, text));
      EXPECT_EQ(accepted, listed.contains(i.name)) << i.name << ": " << text;
    }
  }
  EXPECT_EQ(named, (std::set<std::string>{"Model I", "Model II", "Model III", "Model IV"}));
}

TEST(ReadmeTables, TheSolidTableIsTheProgramsSolids) {
  const std::vector<Row> rows = readme_table("### The solids", "| number | solid | models |");
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(GETDATA_RELATED::nSolidsInModel));
  // The solids with data in each parameter set: a Gibbs energy of formation
  // other than the no-data marker, at a temperature of every set's range.
  std::map<std::string, std::set<int64>> withData;
  for (const auto& [type, numerals] : kNumerals) {
    input_test::start_run(type.c_str());
    for (int64 i = 1; i <= GETDATA_RELATED::nSolidsInModel; ++i)
      if (fabsq(CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(298.15Q, 4, i) + 99) >= 1e-5Q) withData[type].insert(i);
  }
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    ASSERT_EQ(row.size(), 3u);
    const int64 i = static_cast<int64>(k) + 1;
    EXPECT_EQ(row[0], std::to_string(i));
    EXPECT_EQ(row[1], fort::trim(REFERENCE1::NAMES_SPECIES_R(4, i).view())) << "solid " << i;
    std::set<std::string> expected;
    for (const auto& [type, numerals] : kNumerals)
      if (withData[type].contains(i)) expected.insert(numerals.begin(), numerals.end());
    EXPECT_EQ(row[2] == "none" ? std::set<std::string>{} : items(row[2]), expected) << "solid " << i;
  }
}

}  // namespace
