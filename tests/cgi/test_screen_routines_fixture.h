// Small result tables for the column output: a fake catalogue and the five
// result buffers, built column by column so that a test states only the
// columns it needs. Every buffer row has its real length; a column's field is
// its text padded to the column's width, row 0 the header, row k problem k.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pathswwwuse.h"
#include "common/units.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "report/results_related.h"
#include "web/buffers_routines.h"
#include "cgi/screen_routines.h"

namespace screen_test {

using Records = std::vector<std::string>;

struct Tables {
  // Rows of each table, built left to right; row 0 first.
  std::map<std::string, std::vector<std::string>> rows;
  std::vector<RESULTS_RELATED::ResultVariable> records;
  int64 n = 0;

  explicit Tables(int64 problems) : n(problems) {
    for (const char* code : {"T2A", "T2B", "T3A", "T3B", "T04"}) rows[code].assign(static_cast<std::size_t>(n + 1), "");
  }

  // Appends a field of `width` to every row of the table; returns its start column.
  int64 field(const std::string& code, const std::string& header, int64 width, const std::vector<std::string>& values) {
    EXPECT_EQ(values.size(), static_cast<std::size_t>(n)) << header;
    auto& r = rows[code];
    const int64 start = static_cast<int64>(r[0].size()) + 1;
    for (std::size_t k = 0; k < r.size(); ++k) {
      const std::string& text = k == 0 ? header : (k - 1 < values.size() ? values[k - 1] : std::string());
      r[k] += fort::fpad(text, static_cast<std::size_t>(width));
    }
    return start;
  }

  // A quantity of the catalogue: a field and its record (screen flag 'y' or 'n').
  void quantity(const std::string& code, const std::string& header, int64 width, char screen,
                const std::vector<std::string>& values) {
    RESULTS_RELATED::ResultVariable v;
    v.iStart = field(code, header, width, values);
    v.iLength = width;
    v.FileCode = code;
    v.Screen = screen;
    v.GraphX = v.GraphY = 'n';
    v.Description = "description of " + header;
    v.Header = header;
    v.LongName = "long name of " + header;
    records.push_back(v);
  }

  // The columns that open every .r2a line: the problem number and iFail to
  // nCall (not in the catalogue), then the pressure "P", which ends them.
  void fixed_part(const std::vector<std::string>& values, char pressureScreen = 'n') {
    field("T2A", "    I ", 6, std::vector<std::string>(static_cast<std::size_t>(n), ""));
    field("T2A", "iFail Err     nMin nOpt nCall  ", 31, values);
    quantity("T2A", "P", 7, pressureScreen, std::vector<std::string>(static_cast<std::size_t>(n), "1.0000"));
  }

  // `slots` solid blocks (amount 12, volume 12, id 7, name 22 characters);
  // solids[k] lists problem k+1's blocks as {amount, volume, id, name}.
  void solid_blocks(int64 slots, const std::vector<std::vector<std::vector<std::string>>>& solids) {
    using namespace RESULTS_RELATED;
    const char* titles[] = {"moles_s", "vol_s", "id_s", "name_s"};
    const int64 widths[] = {12, 12, 7, 22};
    for (int64 j = 1; j <= slots; ++j) {
      for (int f = 0; f < 4; ++f) {
        std::vector<std::string> values;
        for (const auto& p : solids) {
          values.push_back(static_cast<std::size_t>(j) <= p.size() ? p[static_cast<std::size_t>(j - 1)][f] : "");
        }
        const std::string title = std::string(titles[f]) + (j < 10 ? "0" : "") + std::to_string(j);
        const int64 start = field("T2A", title, widths[f], values);
        if (j == 1 && f == 0) iStartSolids = start;
      }
    }
    nSolidsBlocks = slots;
    iLengthSolids = 53;
    for (int f = 0; f < 4; ++f) SOLIDSFIELDWIDTHS(f + 1) = widths[f];
  }

  // Buffers with their real row lengths and the catalogue, as the results
  // driver leaves them after the last problem.
  void install() const {
    using namespace BUFFERS_ROUTINES;
    const std::pair<fort::FArray<std::string, 1>*, std::pair<const char*, std::size_t>> bufs[] = {
        {&BUFFER_2A, {"T2A", 3774}}, {&BUFFER_2B, {"T2B", 3323}}, {&BUFFER_3A, {"T3A", 2962}},
        {&BUFFER_3B, {"T3B", 2598}}, {&BUFFER_4, {"T04", 863}}};
    for (const auto& [b, what] : bufs) {
      b->deallocate();
      b->allocate(fort::Dim(0, n));
      for (int64 k = 0; k <= n; ++k) (*b)(k) = fort::fpad(rows.at(what.first)[static_cast<std::size_t>(k)], what.second);
    }
    using namespace RESULTS_RELATED;
    RESULTSVARIABLES.deallocate();
    RESULTSVARIABLES.allocate(static_cast<int64>(records.size()) + 5);
    nResultsVariables = static_cast<int64>(records.size());
    for (int64 i = 1; i <= nResultsVariables; ++i) RESULTSVARIABLES(i) = records[static_cast<std::size_t>(i - 1)];
  }
};

// The problem values of a column, one per problem.
using Values = std::vector<std::string>;

inline void free_buffers() {
  using namespace BUFFERS_ROUTINES;
  for (auto* b : {&BUFFER_2A, &BUFFER_2B, &BUFFER_3A, &BUFFER_3B, &BUFFER_4}) b->deallocate();
}

class ColumnOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    fort::units::reset_state();
    RESULTS_RELATED::reset_state();
    PATHSWWWUSE::reset_state();
    free_buffers();
    // In a web run the error unit is the page itself.
    UNITS::nUnit_Err = fort::units::kStdOut;
    PATHSWWWUSE::WWWPaths(2) = "http://localhost/eraz/";
  }
  void TearDown() override {
    free_buffers();
    RESULTS_RELATED::reset_state();
    PATHSWWWUSE::reset_state();
    UNITS::reset_state();
  }
  // The page part FORSCREEN writes (and its stop status, -1 when it returned).
  static eraz_test::Stopped run(int64 n) {
    return eraz_test::capture_stop([n] { SCREEN_ROUTINES::FORSCREEN(n); }, fort::units::kStdOut);
  }

  static char screen_flag(const std::string& header) {
    using namespace RESULTS_RELATED;
    for (int64 i = 1; i <= nResultsVariables; ++i) {
      if (RESULTSVARIABLES(i).Header == header) return RESULTSVARIABLES(i).Screen;
    }
    ADD_FAILURE() << header;
    return '?';
  }
};

// Fixed columns iFail to nCall of a problem without warnings.
inline const std::string kCleanRun = "  0            1    1      25  ";

// The records from the first one equal to `from` up to, not including, the
// first later one equal to `to` (to the end when `to` is empty).
inline Records between(const Records& r, const std::string& from, const std::string& to) {
  Records out;
  bool in = false;
  for (const std::string& line : r) {
    if (!in && line == from) {
      in = true;
      continue;
    }
    if (in && !to.empty() && line == to) break;
    if (in) out.push_back(line);
  }
  return out;
}

// The table of section 1: the empty record after its heading, its rows, and
// everything written after them.
inline Records section_one(const eraz_test::Stopped& out) {
  return between(out.records, " </span>" + std::string(119, '-'), "");
}

// The fatal message among the records: the empty record before the first
// record that begins " Error", and as many records as `lines` after it. What
// the common stop writes after a message depends on the build setting.
inline Records message(const Records& r, std::size_t lines) {
  for (std::size_t k = 1; k < r.size(); ++k) {
    if (r[k].rfind(" Error", 0) == 0 && r[k - 1].empty()) {
      return Records(r.begin() + static_cast<std::ptrdiff_t>(k - 1),
                     r.begin() + static_cast<std::ptrdiff_t>(std::min(r.size(), k + lines)));
    }
  }
  return {};
}

inline Records read_fixture(const std::string& name) {
  return eraz_test::read_lines(std::string(ERAZ_SOURCE_DIR) + "/tests/cgi/fixtures/" + name);
}

}  // namespace screen_test
