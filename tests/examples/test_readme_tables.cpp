// The tables of README.md that a user writes problems from agree with the
// program: the models (name, parameter set, ions, temperatures) and the solids
// (number, name, the models whose data hold it); and the columns of the table
// files that docs/tables.md gives are where a run puts them.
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

// The rows of the first markdown table after the line `heading` of `page`
// (README.md or a page of docs/) whose header row is `columns`, each as its
// trimmed cells.
std::vector<Row> doc_table(const std::string& page, const std::string& heading, const std::string& columns) {
  const Records text = eraz_test::read_lines(source(page).string());
  std::size_t k = 0;
  while (k < text.size() && text[k] != heading) ++k;
  while (k < text.size() && text[k] != columns) ++k;
  std::vector<Row> rows;
  for (k += 2; k < text.size() && text[k].rfind("|", 0) == 0; ++k) {
    Row cells;
    std::size_t at = 1;
    for (std::size_t bar; (bar = text[k].find('|', at)) != std::string::npos; at = bar + 1) {
      std::string cell = text[k].substr(at, bar - at);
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
      doc_table("README.md", "### The model", "| model | parameter set | ions | temperature | also refused |");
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
  const std::vector<Row> rows = doc_table("README.md", "### The solids", "| number | solid | models |");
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

// The columns of the table files as docs/tables.md gives them, on a run whose
// problem numbers reach two digits, with a letter, a volume of 10 m3 and two
// solids: the fixed fields of dozi.r2a where its table puts them, aligned as
// it says, each the word that overlaps its title; the numbers in exponent form
// 12 columns wide in steps of 14, the total water 17 wide, the solid blocks.
TEST(ReadmeTables, TheTableColumnsAreWhereTheirPageSays) {
  if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
  const fs::path dir = eraz_test::fresh_folder("readme_columns");
  std::string dat = std::string(MODELDEFINITION::kModelPrompt) + " Model II\n#####\n";
  for (int k = 0; k < 9; ++k) dat += "298.15 1 1 1 0 0.8 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0\n";
  dat += "298.15 1 10 1 0 0.3 0 2e-8 0 1e-8 0 0 0 0 0 0 0 3 0 0 0\n"
         "185 1 1 1 0 0.05 2e-9 0 0 1e-9 0 0 0 0 0 0 0 0 0 0 5 3 3 4 3 5 3 6 3 7 3\n"
         "263.15 1 1 1 0 0.6 0 3e-7 0 1e-7 1e-7 0 0 0 0 0 0 0 0 0 0\nEND\n";
  eraz_test::write_file((dir / "dozi.dat").string(), dat);
  ASSERT_EQ(run_in(dir, "'" + built("eraz").string() + "'"), 0) << text_of(dir / "dozi.rs1");

  // Column c (1 on) of a line, a blank beyond its end.
  auto at = [](const std::string& line, std::size_t c) { return c <= line.size() ? line[c - 1] : ' '; };
  // The columns from a to b (1 on) of a line.
  auto cut = [](const std::string& line, std::size_t a, std::size_t b) {
    return a <= line.size() ? line.substr(a - 1, b - a + 1) : std::string();
  };
  auto trimmed = [](const std::string& t) {
    const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
  };
  // A value in exponent form in the columns a to b: the sign column, then
  // the digits up to b.
  auto exponent_form = [&](const std::string& line, std::size_t a, std::size_t b) {
    const std::string v = cut(line, a, b);
    return (v[0] == ' ' || v[0] == '-') && v.find(' ', 1) == std::string::npos && v.find('E') != std::string::npos &&
           at(line, a - 1) == ' ' && at(line, b + 1) == ' ';
  };

  const Records r2a = eraz_test::read_lines((dir / "dozi.r2a").string());
  ASSERT_EQ(r2a.size(), 13u);
  const Table table(dir / "dozi.r2a");
  const std::vector<Row> rows =
      doc_table("docs/tables.md", "# The columns of the tables", "| title | columns | aligned | the value |");
  ASSERT_EQ(rows.size(), 12u);
  std::set<std::string> letters, volumes;
  for (const Row& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const std::string title = row[0].substr(1, row[0].size() - 2);  // without its backquotes
    SCOPED_TRACE(title);
    const std::vector<std::string> c = words(row[1]);
    const std::size_t a = std::stoul(c[0]), b = c.size() == 3 ? std::stoul(c[2]) : a;
    for (std::size_t k = 1; k < r2a.size(); ++k) {
      const std::string& line = r2a[k];
      const std::string field = cut(line, a, b);
      EXPECT_EQ(at(line, a - 1), ' ') << line;
      EXPECT_EQ(at(line, b + 1), ' ') << line;
      if (row[2] == "right") {
        EXPECT_NE(field.back(), ' ') << line;
      } else if (row[2] == "left") {
        EXPECT_TRUE(trimmed(field).empty() || field[0] != ' ') << line;
      } else if (row[2] == "full") {
        EXPECT_EQ(field.find(' '), std::string::npos) << line;
      }
      EXPECT_EQ(table.field(title, k), trimmed(field)) << line;
      if (title == "Err") letters.insert(trimmed(field));
      if (title == "V") volumes.insert(field);
    }
  }
  EXPECT_EQ(cut(r2a[10], 3, 7), "   10");
  EXPECT_TRUE(letters.contains("R"));
  EXPECT_TRUE(volumes.contains("10.000"));

  // The titles after Volume(aq), each over its value.
  const std::string& header = r2a[0];
  std::size_t title = 95;
  for (int k = 0; k < 17; ++k, title += 14) {
    ASSERT_NE(at(header, title), ' ') << title;
    ASSERT_EQ(at(header, title - 1), ' ') << title;
    for (std::size_t row = 1; row < r2a.size(); ++row) EXPECT_TRUE(exponent_form(r2a[row], title - 1, title + 10));
  }
  EXPECT_EQ(cut(header, title, title + 11), "n_H2O(total)");
  for (std::size_t row = 1; row < r2a.size(); ++row) EXPECT_TRUE(exponent_form(r2a[row], title - 1, title + 15));
  // The solid blocks of the last problem, (NH4)2SO4 and 2NH4NO3.(NH4)2SO4.
  const std::string& last = r2a.back();
  for (int block = 1; block <= 2; ++block) {
    auto column = [&](const std::string& name) { return header.find(fort::format("(A,I2.2)", name, block)) + 1; };
    EXPECT_EQ(column("moles_s"), title + 20 + 53 * static_cast<std::size_t>(block - 1));
    EXPECT_TRUE(exponent_form(last, column("moles_s") - 1, column("moles_s") + 9));
    EXPECT_TRUE(exponent_form(last, column("vol_s") - 1, column("vol_s") + 8));
    EXPECT_EQ(cut(last, column("id_s"), column("id_s") + 2), block == 1 ? "010" : "014");
    EXPECT_EQ(trimmed(cut(last, column("name_s"), column("name_s") + 20)),
              block == 1 ? "(NH4)2SO4" : "2NH4NO3.(NH4)2SO4");
  }

  // The other files: I, then the values in steps of 14 from column 9.
  for (const char* file : {"dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"}) {
    SCOPED_TRACE(file);
    const Records lines = eraz_test::read_lines((dir / file).string());
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(cut(lines[0], 1, 9), "      I  ");
    EXPECT_EQ(cut(lines[10], 1, 8), "     10 ");
    for (std::size_t t = 10; at(lines[0], t) != ' '; t += 14)
      for (std::size_t row = 1; row < lines.size(); ++row) EXPECT_TRUE(exponent_form(lines[row], t - 1, t + 10)) << t;
  }
  fs::remove_all(dir);
}

}  // namespace
