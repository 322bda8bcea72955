// What the tests of the bundled examples share: running a program in a folder
// of its own, reading the problems of a dozi.dat, the columns of the table
// files and the blocks of the report.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "platform/fformat.h"
#include "platform/real.h"

namespace examples_test {

namespace fs = std::filesystem;
using Records = std::vector<std::string>;
using eraz_test::run_in;

inline fs::path source(const std::string& relative) { return fs::path(ERAZ_SOURCE_DIR) / relative; }
inline fs::path built(const std::string& name) { return fs::path(ERAZ_BINARY_DIR) / name; }

inline std::string text_of(const fs::path& file) {
  std::string text;
  for (const std::string& line : eraz_test::read_lines(file.string())) text += line + "\n";
  return text;
}

inline real number(const std::string& field) {
  real x = 0;
  EXPECT_EQ(fort::read_list(field, x), 0) << "\"" << field << "\"";
  return x;
}

// The code block of a page of the documentation (README.md or a page of
// docs/, relative to the source root; lines indented by four blanks) whose
// first line begins with `first`: its lines without the indent, each with its
// newline. The tests run what a user reads.
inline std::string doc_block(const std::string& page, const std::string& first) {
  const std::vector<std::string> text = eraz_test::read_lines(source(page).string());
  const std::string indent = "    ";
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k].rfind(indent + first, 0) != 0 || (k > 0 && text[k - 1].rfind(indent, 0) == 0)) continue;
    std::string block;
    for (; k < text.size() && text[k].rfind(indent, 0) == 0; ++k) block += text[k].substr(indent.size()) + "\n";
    return block;
  }
  ADD_FAILURE() << page << " has no code block that begins with " << first;
  return "";
}

// The blank-separated words of a text.
inline std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> w;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = text.find(' ', at);
    w.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return w;
}

// The problem lines of a dozi.dat: the lines after "#####" up to "END".
inline Records problem_lines(const fs::path& dat) {
  Records lines;
  bool data = false;
  for (const std::string& l : eraz_test::read_lines(dat.string())) {
    if (data && l.rfind("END", 0) == 0) break;
    if (data && l.find_first_not_of(' ') != std::string::npos) lines.push_back(l);
    data = data || l.find("#####") != std::string::npos;
  }
  return lines;
}

// A table file: its header and its lines. A value shares at least one column
// with its title (docs/tables.md, "The columns of the tables"): the field of a
// title is the blank-free word of the line that overlaps the title, or empty.
class Table {
 public:
  explicit Table(const fs::path& file) : lines_(eraz_test::read_lines(file.string())) {}
  std::size_t rows() const { return lines_.empty() ? 0 : lines_.size() - 1; }
  bool has(const std::string& title) const { return start(title) != std::string::npos; }
  // The text of the field titled `title` in line `row` (1 on).
  std::string field(const std::string& title, std::size_t row) const {
    const std::size_t at = start(title);
    if (at == std::string::npos || row >= lines_.size()) {
      ADD_FAILURE() << "no field " << title << " in line " << row;
      return "";
    }
    const std::string& line = lines_[row];
    if (at >= line.size()) return "";
    const std::size_t k = line.substr(0, at + title.size()).find_first_not_of(' ', at);
    if (k == std::string::npos) return "";
    const std::size_t before = line.find_last_of(' ', k), end = line.find(' ', k);
    const std::size_t a = before == std::string::npos ? 0 : before + 1;
    return line.substr(a, end == std::string::npos ? std::string::npos : end - a);
  }
  real value(const std::string& title, std::size_t row) const { return number(field(title, row)); }

 private:
  std::size_t start(const std::string& title) const {
    if (lines_.empty()) return std::string::npos;
    const std::size_t at = (lines_[0] + " ").find(" " + title + " ");
    return at == std::string::npos ? at : at + 1;
  }
  Records lines_;
};

// The solids of line `row` of a dozi.r2a table, each by its name with its
// amount (mol).
inline std::map<std::string, real> solids_of(const Table& r2a, std::size_t row) {
  std::map<std::string, real> found;
  for (int j = 1; r2a.has(fort::format("('name_s',I2.2)", j)); ++j) {
    const std::string name = r2a.field(fort::format("('name_s',I2.2)", j), row);
    if (!name.empty()) found[name] = r2a.value(fort::format("('moles_s',I2.2)", j), row);
  }
  return found;
}

// Their names alone.
inline std::set<std::string> solid_names(const Table& r2a, std::size_t row) {
  std::set<std::string> names;
  for (const auto& [name, amount] : solids_of(r2a, row)) names.insert(name);
  return names;
}

// The report of one problem in dozi.rs1, from its heading to the line before
// the next heading.
inline std::vector<Records> problem_reports(const fs::path& rs1) {
  std::vector<Records> reports;
  for (const std::string& l : eraz_test::read_lines(rs1.string())) {
    if (l.rfind(" Problem no.", 0) == 0) reports.emplace_back();
    if (!reports.empty()) reports.back().push_back(l);
  }
  return reports;
}

// The gas rows of the block under the column header `header` in a report, up
// to the first empty line: the gas (the word that ends in "(g)") to the number
// in word `column` (0 the first). Empty when the report has no such block.
inline std::map<std::string, real> gas_block(const Records& report, const std::string& header, std::size_t column) {
  std::map<std::string, real> rows;
  std::size_t k = 0;
  while (k < report.size() && report[k].find(header) == std::string::npos) ++k;
  for (++k; k < report.size() && !report[k].empty(); ++k) {
    const std::vector<std::string> w = words(report[k]);
    for (const std::string& name : w) {
      if (name.size() > 3 && name.ends_with("(g)") && w.size() > column) rows[name] = number(w[column]);
    }
  }
  return rows;
}

}  // namespace examples_test
