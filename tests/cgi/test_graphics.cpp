// The graph output of a web run: the offer test of the catalogue, the solids
// columns, the data files and the two pages, on a small catalogue with short
// buffer rows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/file_names.h"
#include "common/general_routines.h"
#include "common/pathswwwuse.h"
#include "common/required_tools.h"
#include "common/units.h"
#include "input/getdata_related.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "report/results_related.h"
#include "common/wwwuse.h"
#include "web/buffers_routines.h"
#include "cgi/graphics_routines.h"
#include "web/web_test_support.h"
#include "web/web_support.h"

namespace {

using Records = std::vector<std::string>;
using RESULTS_RELATED::nResultsVariables;
using RESULTS_RELATED::RESULTSVARIABLES;
namespace fs = std::filesystem;

// Unit number that SetUp stores in UNITS::nUnit_Graph before each test, after the unit state has
// been reset, so the routines under test find it already set.
constexpr int64 kGraphUnit = 120;

// One quantity of the fake catalogue: where its field stands, its names and
// its offers as the results driver set them.
struct Quantity {
  // File code of the table that holds the field: buffer() maps it to one of the BUFFERS_ROUTINES
  // buffers, and make_run copies it into FileCode.
  const char* code;
  // 1-based start column and field width in that buffer's rows; make_run copies them into iStart
  // and iLength, and set() pads every value to exactly this width.
  int64 start, width;
  const char* header;
  // Copied into Description as it stands and into LongName with "long " in front, which is the
  // form the .T01 list file shows.
  const char* description;
  // Initial GraphX and GraphY flags, 'y' or 'n'; FORGRAPH may withdraw a 'y', and the tests check
  // that an 'n' is never raised.
  char x, y;
};

// T, RH and RH(ZSR) as the RH rule needs them, and one quantity per further
// table.
const Quantity kQuantities[] = {
    {"T2A", 1, 10, "T", "temperature", 'y', 'n'},
    {"T2A", 11, 10, "RH", "relative humidity", 'y', 'y'},
    {"T2A", 21, 10, "RH(ZSR)", "relative humidity (ZSR)", 'y', 'y'},
    {"T2B", 1, 14, "n_H(li)", "moles of H+(li)", 'n', 'y'},
    {"T3A", 1, 14, "Density(aq)", "density [aq]", 'n', 'y'},
    {"T3B", 1, 14, "f_H(li)", "fH+(li)", 'n', 'y'},
    {"T04", 1, 25, "total_H", "total moles of H", 'y', 'n'},
};
// 1-based positions in kQuantities, which are also the RESULTSVARIABLES records, because make_run
// fills record i from kQuantities[i - 1].
constexpr int64 kT = 1, kRH = 2, kZSR = 3, kTotalH = 7;

// Where the solid blocks of the .r2a rows stand: two blocks of 53 columns
// (amount, volume, number, name) from column 31.
constexpr int64 kSolidsStart = 31, kSolidBlock = 53, kSolidBlocks = 2;

// Maps a file code to its row buffer; any code not listed, "T05" included, falls through to
// BUFFER_5, the table that GETSOLIDS fills.
fort::FArray<std::string, 1>& buffer(std::string_view code) {
  using namespace BUFFERS_ROUTINES;
  if (code == "T2A") return BUFFER_2A;
  if (code == "T2B") return BUFFER_2B;
  if (code == "T3A") return BUFFER_3A;
  if (code == "T3B") return BUFFER_3B;
  if (code == "T04") return BUFFER_4;
  return BUFFER_5;
}

// Overwrites text at a 1-based column and leaves the rest of the row as it was; on the
// fixed-length rows of make_run the row keeps its length as long as the text ends inside it, e.g.
// a 53-column solid block at column 84 of a 140-column row ends at column 136.
void put(std::string& row, int64 column, std::string_view text) {
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

// One 53-column solid block: amount ES11.4 plus a blank (12), a volume fixed at 2.5 as ES10.3 plus
// three blanks (13), the id zero-padded to three digits plus four blanks (7) and the name in 21
// columns; 12 + 13 + 7 + 21 = kSolidBlock.
std::string solid_block(real moles, int64 id, std::string_view name) {
  return fort::format("(ES11.4,1X,ES10.3,3X,I3.3,4X,A21)", moles, 2.5Q, id, name);
}

// One entry of set_solids; entries are written into consecutive block slots in the order given.
struct Solid {
  real moles;
  int64 id;
  const char* name;
};

// The message of a run that ended with a fatal error: the records before the
// closing block of the common stop, which must close the page.
Records message_of(const eraz_test::Stopped& s) {
  // A fatal stop is expected to give status 1, and its last captured record must hold "</html>";
  // the records from the common closing block onward are dropped, so only the error text is
  // compared.
  EXPECT_EQ(s.status, 1);
  EXPECT_FALSE(s.records.empty() || s.records.back().find("</html>") == std::string::npos) << "page not closed";
  return Records(s.records.cbegin(), web_test::closing_block(s.records));
}

// Fixture over the module-level state of the web run: every test gets fresh modules, freed buffers
// and its own temporary folder, into which the routines write their files.
class Graph : public ::testing::Test {
 public:
  // The resets come first because they would otherwise wipe the paths, modes and unit set below;
  // WWWPaths(6) is the folder the files are created in and needs its trailing slash, WWWPaths(3)
  // is the prefix the frameset puts before the control page, and PrevPageLocation is the return
  // link of the control page.
  void SetUp() override {
    fort::units::reset_state();
    UNITS::reset_state();
    GENERAL_ROUTINES::reset_state();
    RESULTS_RELATED::reset_state();
    PATHSWWWUSE::reset_state();
    WWWUSE::reset_state();
    GETDATA_RELATED::reset_state();
    // Buffers left by an earlier test or case are freed, so make_run always allocates them fresh.
    BUFFERS_ROUTINES::REMOVEBUFFERS();
    UNITS::nUnit_Graph = kGraphUnit;
    dir = eraz_test::fresh_folder("graph_tmp");
    PATHSWWWUSE::WWWPaths(1) = "http://example.org/cgi-bin/plot.cgi";
    PATHSWWWUSE::WWWPaths(2) = "http://example.org/eraz/";
    PATHSWWWUSE::WWWPaths(3) = "http://example.org/eraz/tmp/";
    PATHSWWWUSE::WWWPaths(6) = dir.string() + "/";
    // Graph output in batch mode; with batch input the control page offers "index" as an extra x
    // variable, which the Pages tests check against the parametric mode.
    WWWUSE::wwwOutputMode = "graph";
    WWWUSE::wwwInputMode = "batch";
    GETDATA_RELATED::PrevPageLocation = "../calc/batch.html";
  }
  // Frees what make_run and FORGRAPH left behind, in case a test stopped before FORGRAPH freed its
  // buffers, and then deletes the folder with every file written into it.
  void TearDown() override {
    BUFFERS_ROUTINES::REMOVEBUFFERS();
    RESULTS_RELATED::reset_state();
    GENERAL_ROUTINES::reset_state();
    fort::units::reset_state();
    fs::remove_all(dir);
  }

  // A run of n problems: the catalogue with room for `room` further records,
  // headers in row 0, and in row k the values T = 290 + k, RH = 0.1 k,
  // RH(ZSR) = 0.2 k and 1.5 for the other quantities.
  void make_run(int64 n, int64 room = 10) {
    // The catalogue gets `room` spare records past the fixed quantities, and GETSOLIDS must append
    // one record per new solid inside that room; the ResultsVariables limit test relies on room =
    // 1.
    const int64 count = static_cast<int64>(std::size(kQuantities));
    RESULTSVARIABLES.allocate(count + room);
    RESULTSVARIABLES.fill(RESULTS_RELATED::ResultVariable{});
    nResultsVariables = count;
    // Tells the results module where the solid blocks stand in the .r2a rows, so GETSOLIDS reads
    // the blocks that set_solids writes.
    RESULTS_RELATED::iStartSolids = kSolidsStart;
    RESULTS_RELATED::iLengthSolids = kSolidBlock;
    RESULTS_RELATED::nSolidsBlocks = kSolidBlocks;
    // The four field widths add up to 12 + 12 + 7 + 22 = 53, the length of one block.
    const int64 widths[] = {12, 12, 7, 22};
    for (int64 f = 1; f <= 4; ++f) RESULTS_RELATED::SOLIDSFIELDWIDTHS(f) = widths[f - 1];
    for (int64 i = 1; i <= count; ++i) {
      const Quantity& q = kQuantities[i - 1];
      auto& v = RESULTSVARIABLES(i);
      v.GraphX = q.x;
      v.GraphY = q.y;
      v.Screen = 'n';
      v.FileCode = q.code;
      v.iStart = q.start;
      v.iLength = q.width;
      v.Header = q.header;
      v.Description = q.description;
      v.LongName = std::string("long ") + q.description;
    }
    using namespace BUFFERS_ROUTINES;
    // Every row is blank-filled to a fixed length; BUFFER_2A's 140 columns hold the three T2A
    // fields (columns 1 to 30) and both solid blocks (columns 31 to 136).
    const std::pair<fort::FArray<std::string, 1>*, std::size_t> buffers[] = {
        {&BUFFER_2A, 140}, {&BUFFER_2B, 40}, {&BUFFER_3A, 40}, {&BUFFER_3B, 40}, {&BUFFER_4, 40}, {&BUFFER_5, 2470}};
    for (const auto& [b, length] : buffers) {
      // Rows 0 to n: row 0 carries the headers and row k carries problem k.
      b->allocate(fort::Dim(0, n));
      for (int64 k = 0; k <= n; ++k) (*b)(k).assign(length, ' ');
    }
    // Each header stands at the start column of its field, where FORGRAPH checks it against the
    // catalogue; an iStart off by one makes that check fail.
    for (int64 i = 1; i <= count; ++i)
      put(buffer(kQuantities[i - 1].code)(0), kQuantities[i - 1].start, kQuantities[i - 1].header);
    // The header of block b fills its 53 columns: 9 + 3 + 7 + 5 + 6 + 1 + 8 + 14, so "moles_s01"
    // starts at column 31 and "moles_s02" at column 84.
    for (int64 b = 1; b <= kSolidBlocks; ++b) {
      put(BUFFER_2A(0), kSolidsStart + (b - 1) * kSolidBlock,
          fort::format("(A7,I2.2,3X,A5,I2.2,5X,A4,I2.2,1X,A6,I2.2,14X)", "moles_s", b, "vol_s", b, "id_s", b, "name_s",
                       b));
    }
    // For k = 1 the three T2A fields become "  291.00", " 0.100" and " 0.200", each padded to 10
    // columns, which gives the row "  291.00   0.100     0.200" of the .T2A file once trailing
    // blanks are cut.
    for (int64 k = 1; k <= n; ++k) {
      set(k, kT, fort::format("(F8.2)", real(290 + k)));
      set(k, kRH, fort::format("(F6.3)", real(k) / 10));
      set(k, kZSR, fort::format("(F6.3)", real(k) / 5));
      // Every later quantity gets the same value in every problem, so FORGRAPH sees each of them
      // as constant unless a test overwrites it.
      for (int64 i = 4; i <= count; ++i) set(k, i, "1.5");
    }
  }

  // The field of quantity i in row k, written from its start column.
  void set(int64 k, int64 i, std::string_view text) {
    // The text is padded to the full field width, so a shorter value also blanks what was there
    // before; set(k, 7, "") leaves total_H as 25 blanks.
    const Quantity& q = kQuantities[i - 1];
    std::string& row = buffer(q.code)(k);
    put(row, q.start, fort::fpad(text, static_cast<std::size_t>(q.width)));
  }

  // Blocks go into slots 1, 2, ... from kSolidsStart; a problem given fewer solids than
  // kSolidBlocks keeps its remaining slots blank.
  void set_solids(int64 k, std::initializer_list<Solid> solids) {
    int64 b = 0;
    for (const Solid& s : solids)
      put(BUFFERS_ROUTINES::BUFFER_2A(k), kSolidsStart + (b++) * kSolidBlock, solid_block(s.moles, s.id, s.name));
  }

  // FORGRAPH with standard output and the error unit captured.
  eraz_test::Stopped run_forgraph(int64 n) {
    // Standard output goes to `page` through with_stdout, and the stop, if any, comes back in the
    // Stopped result.
    return with_stdout([&] { GRAPHICS_ROUTINES::FORGRAPH(n); });
  }

  template <class F>
  eraz_test::Stopped with_stdout(F&& body) {
    // The capture file lives in the folder's parent, so it never counts among the files the tests
    // expect inside the temporary folder.
    const std::string out = (dir.parent_path() / "graph_stdout.txt").string();
    fort::units::redirect_standard(fort::units::kStdOut, out);
    eraz_test::Stopped s = eraz_test::capture_stop(body);
    // Standard output is restored before the file is read, so that read_lines sees everything that
    // was written.
    fort::units::redirect_standard(fort::units::kStdOut, "");
    page = eraz_test::read_lines(out);
    fs::remove(out);
    return s;
  }

  // The stem of the one set of files in the temporary directory.
  std::string stem() const {
    // Only a 12-character name ending in ".T01" marks a set, and its first 8 characters are the
    // stem; with no such file the result is empty.
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.size() == 12 && name.substr(8) == ".T01") return name.substr(0, 8);
    }
    return {};
  }
  // Reads stem.ext from the temporary folder, one string per line.
  Records file(std::string_view stem, std::string_view ext) const {
    return eraz_test::read_lines((dir / (std::string(stem) + "." + std::string(ext))).string());
  }

  fs::path dir;
  // Lines FORGRAPH or WRITEGRAPHFRAMESET printed; for a finished run this is the 23-line frameset.
  Records page;  // what went to standard output
};

// ------------------------------------------------------------ offer test

TEST_F(Graph, OfferTestWithdrawsFlagsThatTheValuesDoNotSupport) {
  struct Case {
    std::vector<const char*> values;  // of total_H, offered as x and y before the test
    char x, y;
  };
  // Expected flags after the test, given that total_H starts with both flags at 'y': the values 0
  // and 1.0E30 count as no value, and equality is taken between the numbers read rather than
  // between their texts.
  const Case cases[] = {
      {{"0", "1.0E30", "0"}, 'n', 'n'},  // zero or missing only
      {{"0", "5", "0", "5"}, 'n', 'y'},  // one non-zero value: constant
      {{"0", "5", "7"}, 'y', 'y'},       // zeros do not count; 5 and 7 differ
      {{"1.0E30", "2.5", "2.50000001"}, 'y', 'y'},
      {{"3", "3.0", "0.3E1"}, 'n', 'y'},               // equal values in any form
      {{"-4"}, 'n', 'y'},                              // a single problem offers no x variable
      {{"1.00000000000000000000001", "1"}, 'y', 'y'},  // only equal values compare equal
  };
  // One fresh run per case, with as many problems as the case has values.
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(c);
    const Case& k = cases[c];
    const int64 n = static_cast<int64>(k.values.size());
    make_run(n);
    // kQuantities offers total_H only as x, so its y flag is raised here to test both withdrawals.
    RESULTSVARIABLES(kTotalH).GraphY = 'y';
    for (int64 i = 1; i <= n; ++i) set(i, kTotalH, k.values[static_cast<std::size_t>(i - 1)]);
    const auto s = run_forgraph(n);
    // A run that returns normally gives status -1; otherwise the last captured record, the error
    // text, is shown.
    ASSERT_EQ(s.status, -1) << (s.records.empty() ? "" : s.records.back());
    EXPECT_EQ(RESULTSVARIABLES(kTotalH).GraphX, k.x);
    EXPECT_EQ(RESULTSVARIABLES(kTotalH).GraphY, k.y);
    // A flag that was "n" never becomes "y".
    EXPECT_EQ(RESULTSVARIABLES(4).GraphX, 'n');
    // The catalogue is cleared before the next case's make_run rebuilds it.
    RESULTS_RELATED::reset_state();
  }
}

// RH(ZSR) varies in both cases (0.2, 0.4, 0.6), so it leaves the x list only because RH is
// constant, while its y flag stays; T is always kept as an x variable.
TEST_F(Graph, RHZSRLeavesTheXListWhenRHIsConstantInATemperatureSeries) {
  struct Case {
    bool rhVaries;
    char zsrX;
  };
  for (const Case c : {Case{false, 'n'}, Case{true, 'y'}}) {
    SCOPED_TRACE(c.rhVaries);
    make_run(3);
    // Every problem gets RH 0.800, so only T changes across the series.
    if (!c.rhVaries)
      for (int64 k = 1; k <= 3; ++k) set(k, kRH, "0.800");
    ASSERT_EQ(run_forgraph(3).status, -1);
    EXPECT_EQ(RESULTSVARIABLES(kT).GraphX, 'y');
    EXPECT_EQ(RESULTSVARIABLES(kRH).GraphX, c.rhVaries ? 'y' : 'n');
    EXPECT_EQ(RESULTSVARIABLES(kZSR).GraphX, c.zsrX);
    EXPECT_EQ(RESULTSVARIABLES(kZSR).GraphY, 'y');
    RESULTS_RELATED::reset_state();
  }
}

// ------------------------------------------------------------ solids

TEST_F(Graph, SolidsGetOneColumnEachInTheOrderOfFirstOccurrence) {
  // Three problems: problem 1 holds solid 5, problem 2 holds solid 7 and then solid 5, and problem
  // 3 holds none.
  make_run(3);
  set_solids(1, {{1.5Q, 5, "(NH4)2SO4(s)"}});
  set_solids(
      2, {{2.25Q, 7, "NH4NO3, a/b (s)"}, {0.125Q, 5, "(NH4)2SO4(s)"}});  // a blank, comma or slash stays in the name
  // GETSOLIDS turns the blocks into BUFFER_5 columns 15 characters wide, one per distinct id, in
  // the order the ids first appear, and appends one catalogue record per column.
  GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, 3);

  const auto& B5 = BUFFERS_ROUTINES::BUFFER_5;
  auto head = [](std::string_view row) { return std::string(fort::trim(row.substr(0, 40))); };
  // Row 0 holds the headers at columns 1 and 16; a problem without a given solid gets "0.0E0" in
  // its column.
  EXPECT_EQ(head(B5(0)), "moles_s01      moles_s02");
  EXPECT_EQ(head(B5(1)), "0.15000E+01    0.0E0");
  EXPECT_EQ(head(B5(2)),
            "0.12500E+00    0.22500E+01");  // solid 5 in its own column although
                                            // second here
  EXPECT_EQ(head(B5(3)), "0.0E0          0.0E0");
  // Nothing is written past the columns used: row 0 ends at 15 + 9 = 24, and each data row ends
  // where its last value does.
  for (int64 k = 0; k <= 3; ++k) EXPECT_EQ(fort::len_trim(B5(k)), k == 0 ? 24 : fort::len_trim(head(B5(k)))) << k;

  // The seven fixed records plus one per distinct solid, 5 and 7.
  ASSERT_EQ(nResultsVariables, 9);
  struct Expected {
    const char* header;
    int64 start;
    const char* description;
  };
  const Expected expected[] = {{"moles_s01", 1, "moles (NH4)2SO4(s)"}, {"moles_s02", 16, "moles NH4NO3, a/b (s)"}};
  for (int64 p = 1; p <= 2; ++p) {
    // The new records 8 and 9 point into the T05 table at the start columns 1 and 16 and are
    // offered only as y.
    const auto& v = RESULTSVARIABLES(7 + p);
    const Expected& e = expected[p - 1];
    EXPECT_EQ(v.GraphX, 'n');
    EXPECT_EQ(v.GraphY, 'y');
    EXPECT_EQ(v.FileCode.view(), "T05");
    EXPECT_EQ(v.iStart, e.start);
    EXPECT_EQ(v.Header.trimmed(), e.header);
    EXPECT_EQ(v.Description.trimmed(), e.description);
    EXPECT_EQ(v.LongName.trimmed(), e.description);
  }
}

// The id decides the column, not the slot: a second block with id 9 adds no record, and its amount
// 3.0 replaces the first one's.
TEST_F(Graph, AProblemThatListsASolidTwiceKeepsTheLaterAmount) {
  make_run(1);
  set_solids(1, {{1.0Q, 9, "NaCl(s)"}, {3.0Q, 9, "NaCl(s)"}});
  GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, 1);
  EXPECT_EQ(nResultsVariables, 8);
  EXPECT_EQ(fort::trim(BUFFERS_ROUTINES::BUFFER_5(1)), "0.30000E+01");
}

// Without any solid block GETSOLIDS adds no record and writes nothing into BUFFER_5.
TEST_F(Graph, ARunWithoutSolidsLeavesTheSolidsTableAndTheCatalogueAlone) {
  make_run(2);
  GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, 2);
  EXPECT_EQ(nResultsVariables, 7);
  for (int64 k = 0; k <= 2; ++k) EXPECT_EQ(fort::len_trim(BUFFERS_ROUTINES::BUFFER_5(k)), 0) << k;
}

// Each case keeps problem 1 readable and spoils only block 2 of problem 2, so the message must
// name solid 2 of problem 2.
TEST_F(Graph, SolidBlocksThatCannotBeReadStopTheRun) {
  struct Case {
    const char* name;
    std::string block;  // written into the second slot of problem 2
    Records message;
  };
  const Case cases[] = {
      {"ends at the row's end",
       fort::format("(ES11.4,1X,ES10.3)", 1.0Q, 2.0Q),
       {"", " Error: reached end of buffer when trying to read data",
        " for solid   2, for problem number     2. IOSTAT is ", " equal to     -1. Stop in routine GetSolids."}},
      {"holds no name",
       fort::format("(ES11.4,1X,ES10.3,3X,I3.3)", 1.0Q, 2.0Q, 4),
       {"", " Error: reached end of buffer when trying to read data",
        " for solid   2, for problem number     2. IOSTAT is ", " equal to     -1. Stop in routine GetSolids."}},
      {"slash among the values",
       fort::format("(ES11.4,1X,A10,3X,I3.3,4X,A21)", 1.0Q, "/", 5, "NaCl(s)"),
       {"", " Error: reached end of buffer when trying to read data",
        " for solid   2, for problem number     2. IOSTAT is ", " equal to     -1. Stop in routine GetSolids."}},
      {"amount not a number",
       "  abc   0.25E+01   004    NaCl(s)",
       {"", " Error: failure when trying to read data from the buffer",
        " for solid   2, for problem number     2.  IOSTAT is ", " equal to   5010. Stop in routine GetSolids."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_run(2);
    set_solids(1, {{1.0Q, 3, "KCl(s)"}});
    set_solids(2, {{1.0Q, 3, "KCl(s)"}});
    // The second slot starts at column 31 + 53 = 84; put writes only the block's own length, and
    // the rest of the slot was already blank.
    put(BUFFERS_ROUTINES::BUFFER_2A(2), kSolidsStart + kSolidBlock, c.block);
    const auto s =
        eraz_test::capture_stop([&] { GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, 2); });
    EXPECT_EQ(message_of(s), c.message);
    // The buffers and the catalogue are cleared by hand, since TearDown runs once for the whole
    // loop.
    BUFFERS_ROUTINES::REMOVEBUFFERS();
    RESULTS_RELATED::reset_state();
  }
}

// Ids 1 to 62 over 31 problems, with the limit of 60 different solids reached at id 61, the first
// block of problem 31.
TEST_F(Graph, TheSolidsListAndTheCatalogueNeverRunPastTheirRoom) {
  // 61 different solids over 31 problems of two blocks each.
  make_run(31, 100);
  for (int64 k = 1; k <= 31; ++k) set_solids(k, {{1.0Q, 2 * k - 1, "A(s)"}, {2.0Q, 2 * k, "B(s)"}});
  auto s = eraz_test::capture_stop([&] { GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, 31); });
  EXPECT_EQ(message_of(s), (Records{"", " Error: the results hold more than 60 different solids; solid",
                                    " number  61 (A(s)) cannot be listed. Stop in routine GetSolids."}));
  // The 60 solids listed before the stop keep their columns: 59 columns of 15 plus the last header
  // of 9 characters.
  EXPECT_EQ(fort::trim(BUFFERS_ROUTINES::BUFFER_5(0)).size(), 59u * 15 + 9);
  BUFFERS_ROUTINES::REMOVEBUFFERS();
  RESULTS_RELATED::reset_state();

  // A catalogue with room for one record more.
  make_run(1, 1);
  set_solids(1, {{1.0Q, 3, "KCl(s)"}, {2.0Q, 4, "NaCl(s)"}});
  s = eraz_test::capture_stop([&] { GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, 1); });
  EXPECT_EQ(message_of(s), (Records{"", " Error: no room left in the ResultsVariables array for solid",
                                    " number   4 (NaCl(s)). Stop in routine GetSolids."}));
  // The record added before the stop is kept.
  EXPECT_EQ(RESULTSVARIABLES(8).Header.trimmed(), "moles_s01");
}

// ------------------------------------------------------------ data files

TEST_F(Graph, DataFilesListTheOfferedQuantitiesAndCopyTheTables) {
  make_run(3);
  // n_H(li) is 0 in every problem, so it has no value and drops out of both lists and out of the
  // .T01 file.
  for (int64 k = 1; k <= 3; ++k) set(k, 4, "0");  // n_H(li): no value, in neither list
  // Markup characters in a solid name: the data files keep them as they are, and the control page
  // must escape them.
  set_solids(2, {{2.25Q, 12, "K<2>&'SO4\"(s)"}});
  // A character at column 30 makes a T04 row 30 characters long once trailing blanks are cut,
  // which shows that rows are copied up to their last non-blank.
  put(BUFFERS_ROUTINES::BUFFER_4(2), 30, "x");  // a row of 30 significant characters
  const auto s = run_forgraph(3);
  ASSERT_EQ(s.status, -1) << (s.records.empty() ? "" : s.records.back());

  const std::string t = stem();
  ASSERT_EQ(eraz_test::shape(t), "T9999999");
  // Exactly the eight files of one set, and nothing else, because the captured standard output was
  // written outside the folder.
  for (const char* ext : GRAPHICS_ROUTINES::kExtensions) EXPECT_TRUE(fs::exists(dir / (t + "." + ext))) << ext;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 8);

  // Names stand in the data files as they are.
  EXPECT_EQ(file(t, "T01"), (Records{"    6      3", " 'T2A'       1    'T'    'long temperature'",
                                     " 'T2A'      11    'RH'    'long relative humidity'",
                                     " 'T2A'      21    'RH(ZSR)'    'long relative humidity (ZSR)'",
                                     " 'T3A'       1    'Density(aq)'    'long density [aq]'",
                                     " 'T3B'       1    'f_H(li)'    'long fH+(li)'",

                                     " 'T05'       1    'moles_s01'    'moles K<2>&'SO4\"(s)'"}));
  // total_H keeps its column in the T04 copy although it is constant and was taken out of the
  // list.
  EXPECT_EQ(file(t, "T04"), (Records{"total_H", "1.5", "1.5                          x", "1.5"}));
  EXPECT_EQ(file(t, "T05"), (Records{"moles_s01", "0.0E0", "0.22500E+01", "0.0E0"}));
  // The .T2A copy gets the solids header beside the T2A fields, and each row is cut after its last
  // non-blank.
  const Records r2a = file(t, "T2A");
  ASSERT_EQ(r2a.size(), 4u);
  EXPECT_EQ(r2a[0].substr(0, 40), "T         RH        RH(ZSR)   moles_s01 ");
  EXPECT_EQ(r2a[1], "  291.00   0.100     0.200");
  EXPECT_EQ(r2a[2].back(), ')');  // the solid block, no trailing blanks

  // The buffers are freed, and the frameset page names the control page.
  EXPECT_FALSE(BUFFERS_ROUTINES::BUFFER_2A.allocated());
  EXPECT_FALSE(BUFFERS_ROUTINES::BUFFER_5.allocated());
  ASSERT_EQ(page.size(), 23u);
  EXPECT_EQ(page[9],
            "     <frame name=\"grleft\"  src=\"http://example.org/eraz/tmp/" + t + ".htm\" scrolling=\"auto\" />");
  const Records control = file(t, "htm");
  EXPECT_NE(std::find(control.begin(), control.end(),
                      "           <option value=\"moles_s01\"> moles K&lt;2&gt;&amp;&#39;SO4&quot;(s) </option>"),
            control.end());
}

// With no solids the T05 file still has one line per buffer row, header row included (four for
// three problems), and every line is empty; no T05 record is listed.
TEST_F(Graph, ASolidFreeRunWritesEmptyLinesForTheSolidsTable) {
  make_run(3);
  ASSERT_EQ(run_forgraph(3).status, -1);
  const std::string t = stem();
  EXPECT_EQ(file(t, "T05"), (Records{"", "", "", ""}));
  for (const std::string& line : file(t, "T01")) EXPECT_EQ(line.find("'T05'"), std::string::npos) << line;
}

// Every spoiled field stops the run before any file is made and before any page line is printed.
TEST_F(Graph, FieldsThatDoNotHoldTheirQuantityStopTheRunBeforeAnyFile) {
  struct Case {
    const char* name;
    std::function<void(Graph&)> spoil;
    Records message;
  };
  // The quoted line content is the field at its full width, 25 columns for total_H; a value of
  // asterisks or a slash before any value cannot be read as a number.
  const Case cases[] = {
      {"header not at the start column",
       [](Graph&) { RESULTSVARIABLES(5).iStart = 2; },
       {"", " Error: the name of variable   5 stored in",
        " ResultsVariables is Density(aq), but the name read from the buffer",
        " (with extension T3A) between characters     2 and    15",
        "  is ensity(aq). Stop in routine GetData within ForGraph."}},
      {"unknown table",
       [](Graph&) { RESULTSVARIABLES(6).FileCode = "T9"; },
       {"", " Error: failure to recognise the file extension T9,",
        " when looking for the corresponding character buffer. Stop", " in routine ReadData in routine ForGraph."}},
      {"blank field",
       [](Graph& g) { g.set(2, 7, ""); },
       {"", " Error: failure when reading line    2 of a column of data",
        " from the buffer corresponding to the extension T04. The",
        " content of this line is \"                         \". Stop in GetData in routine", " ForGraph."}},
      {"number that did not fit",
       [](Graph& g) { g.set(3, 7, "**************"); },
       {"", " Error: failure when reading line    3 of a column of data",
        " from the buffer corresponding to the extension T04. The",
        " content of this line is \"**************           \". Stop in GetData in routine", " ForGraph."}},
      {"slash before any value",
       [](Graph& g) { g.set(1, 7, "/ 5"); },
       {"", " Error: failure when reading line    1 of a column of data",
        " from the buffer corresponding to the extension T04. The",
        " content of this line is \"/ 5                      \". Stop in GetData in routine", " ForGraph."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_run(3);
    c.spoil(*this);
    const auto s = run_forgraph(3);
    EXPECT_EQ(message_of(s), c.message);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(page.empty());
    BUFFERS_ROUTINES::REMOVEBUFFERS();
    RESULTS_RELATED::reset_state();
  }
}

// The list file of one stem, the control page of the next.
std::string alternate_names(int64 k) { return k % 2 ? ".htm" : ".T01"; }

// Every stem that a run may pick in the next few seconds already has an empty .htm or .T01 file,
// so the run must pass over each of them to a stem with no files at all.
TEST_F(Graph, AStemWithAnyFileInTheDirectoryIsPassedOver) {
  // Every stem of the next few seconds has one of its files already.
  const int64 taken = 400;
  for (const fs::path& name : eraz_test::next_stems(dir, taken, alternate_names)) eraz_test::write_file(name.string(), "");
  make_run(3);
  ASSERT_EQ(run_forgraph(3).status, -1);
  int64 sets = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // Sets are counted by non-empty .T01 files only, so the 400 empty placeholders do not count.
    if (fs::file_size(e.path()) > 0 && name.substr(8) == ".T01") {
      ++sets;
      for (const char* ext : GRAPHICS_ROUTINES::kExtensions)
        EXPECT_GT(fs::file_size(dir / (name.substr(0, 8) + "." + ext)), 0u) << ext;
    }
  }
  EXPECT_EQ(sets, 1);
  // The files found there are left as they were.
  int64 empty = 0;
  // All 400 placeholders are still empty, so none of them was written into.
  for (const auto& e : fs::directory_iterator(dir)) empty += fs::file_size(e.path()) == 0 ? 1 : 0;
  EXPECT_EQ(empty, taken);
}

// Same as the test above, with dangling symbolic links in place of empty files.
TEST_F(Graph, AStemWithALinkThatPointsNowhereIsPassedOver) {
  // Each of the next stems has a symbolic link to a missing file under one of
  // its names: a new file cannot be made there, so the stem is taken.
  const int64 taken = 400;
  for (const fs::path& name : eraz_test::next_stems(dir, taken, alternate_names))
    fs::create_symlink(dir / "missing" / name.filename(), name);
  make_run(3);
  ASSERT_EQ(run_forgraph(3).status, -1);
  int64 sets = 0, links = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    // Links are counted on their own and skipped before the name is looked at.
    if (e.is_symlink()) {
      ++links;
      continue;
    }
    const std::string name = e.path().filename().string();
    if (name.substr(8) == ".T01") ++sets;
  }
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(links, taken);
  // No "missing" folder exists afterwards, so no file was made through any of the links.
  EXPECT_FALSE(fs::exists(dir / "missing"));  // nothing was written through a link
}

// The results folder points to a directory that does not exist, so the first file cannot be
// created and the run stops.
TEST_F(Graph, ADirectoryThatCannotTakeTheFilesStopsTheRun) {
  make_run(3);
  PATHSWWWUSE::WWWPaths(6) = (dir / "missing").string() + "/";
  const auto s = run_forgraph(3);
  const Records m = message_of(s);
  ASSERT_EQ(m.size(), 7u);
  // The file name in the message is compared by its shape, since the stem changes from run to run.
  EXPECT_EQ(eraz_test::shape(m[1]), " Error - unable to create the file T9999999.T99 in the results folder");
  EXPECT_EQ(m[2], " " + dir.string() + "/missing/: No such file or directory (IOStat =      2).");
  EXPECT_EQ(m[6], " normal output does not use the folder. Stop in routine ForGraph.");
}

// Once the frameset is out the eight files belong to the graphs the user
// draws: a stop that comes later (the end of the run has more to do) leaves
// them as they were, and still deletes the run's temporary results file.
TEST_F(Graph, AStopAfterTheFramesetLeavesTheGraphFilesAndDeletesTheTemporaryResults) {
  // Two ways a run can stop after FORGRAPH has put out the frameset.
  struct Case {
    const char* name;
    void (*stop)();
  };
  const Case cases[] = {
      {"common stop", [] { GENERAL_ROUTINES::WWWSTOPPROGRAM(); }},
      {"fatal error", [] { GENERAL_ROUTINES::TIMER("halt"); }},
  };
  const fs::path results = dir / "T7654321.tmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A temporary results file is opened on unit 102 and given one line; each stop must delete it.
    UNITS::nUnit_Rs1 = 102;
    ASSERT_EQ(GENERAL_ROUTINES::CREATERUNFILE(UNITS::nUnit_Rs1, results.string(), true), 0);
    fort::write(UNITS::nUnit_Rs1, "(A)", " Problem 1");
    make_run(3);
    ASSERT_EQ(run_forgraph(3).status, -1);
    // FORGRAPH must have printed the whole frameset before the stop is tried.
    ASSERT_EQ(page.size(), 23u);  // the frameset is out
    const std::string t = stem();
    ASSERT_FALSE(t.empty());
    std::vector<Records> written;
    for (const char* ext : GRAPHICS_ROUTINES::kExtensions) {
      written.push_back(file(t, ext));
      ASSERT_FALSE(written.back().empty()) << ext;
    }

    // The stop's message is checked only for status 1 and a closed page.
    message_of(eraz_test::capture_stop(c.stop));
    EXPECT_FALSE(fs::exists(results));
    // The eight graph files are unchanged line by line, and they are still the only files in the
    // folder.
    for (std::size_t i = 0; i < std::size(GRAPHICS_ROUTINES::kExtensions); ++i)
      EXPECT_EQ(file(t, GRAPHICS_ROUTINES::kExtensions[i]), written[i]) << GRAPHICS_ROUTINES::kExtensions[i];
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 8);

    // The next case gets a fresh folder of its own.
    dir = eraz_test::fresh_folder("graph_tmp");
    RESULTS_RELATED::reset_state();
    GENERAL_ROUTINES::reset_state();
  }
}

// ------------------------------------------------------------ pages

class Pages : public Graph {
 public:
  // One problem, with total_H in neither list; record 8 is a solid record copied from n_H(li), and
  // record 9 is a second copy of Density(aq).
  void SetUp() override {
    Graph::SetUp();
    make_run(1);
    auto& R = RESULTSVARIABLES;
    // total_H offered in neither list; a solid record between the others.
    R(kTotalH).GraphX = 'n';
    R(8) = R(4);
    R(8).Header = "moles_s01";
    R(8).Description = "moles NaCl(s)";
    R(8).GraphX = 'n';
    R(8).GraphY = 'y';
    R(9) = R(5);
    nResultsVariables = 9;
    // The frameset names grtop.htm and grright.htm under WWWPaths(2) and the control page
    // T1234567.htm under WWWPaths(3); the control page's hidden GRAPHtempName is its stem.
    names(1) = "T1234567.T01";
    names(8) = "T1234567.htm";
    names(9) = "grtop.htm";
    names(10) = "grright.htm";
  }
  eraz_test::Stopped write_pages() {
    return with_stdout([&] { GRAPHICS_ROUTINES::WRITEGRAPHFRAMESET(RESULTSVARIABLES, names, nResultsVariables); });
  }
  GRAPHICS_ROUTINES::FileNames names{"FILENAMES"};
};

// Expected output of WRITEGRAPHFRAMESET on standard output for the names that Pages::SetUp gives.
const Records kFrameset = {
    "  <!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\"",
    " \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">",
    " <html xmlns=\"http://www.w3.org/1999/xhtml\"",
    "  xml:lang=\"en\" lang=\"en\">",
    " <head><title>E-RAZ Graphics</title></head>",
    " <frameset border=\"0\" rows=\"14%,*\">",
    "     <frame name=\"grtop\" src=\"http://example.org/eraz/grtop.htm\" scrolling=\"auto\" />",
    "     <!-- the html file above is constant -->",
    "   <frameset border=0 cols=\"33%,*\">",
    "     <frame name=\"grleft\"  src=\"http://example.org/eraz/tmp/T1234567.htm\" scrolling=\"auto\" />",
    "     <!-- the html file above, which contains the boxes and",
    "        buttons, will take a temporary name -->",
    "     <frame name=\"grright\" src=\"http://example.org/eraz/grright.htm\" scrolling=\"auto\" />",
    "     <!-- the html file above is where the graph is drawn -->",
    "   </frameset>",
    " </frameset>",
    " <noframes>",
    " <p>You need a browser with frames to view this page, and to",
    "    produce graphical output. Sorry. If you do not have",
    "    access to such a browser, then run your problem with",
    "    \"column\" output selected and transfer the results to",
    "    another application for plotting.</p>",
    " </noframes> </html>",
};

// The closing rows of one axis table: optional Min and Max inputs and a linear or log10 scale,
// with the field names of that axis.
Records range_block(const char* min, const char* max, const char* scale) {
  return {" </select></td></tr>",
          " </table>",
          " <table>",
          " <tr><td colspan=\"2\">Range (optional)</td></tr>",
          std::string(" <tr><td>&nbsp;&nbsp;&nbsp;Min:</td><td> <input name=\"") + min + "\" size=\"8\"/></td></tr>",
          std::string(" <tr><td>&nbsp;&nbsp;&nbsp;Max:</td><td> <input name=\"") + max + "\" size=\"8\"/></td></tr>",
          " <tr><td>Scale:</td>",
          std::string(" <td><select name=\"") + scale + "\">",
          "    <option value=\"normal\"> linear </option>",
          "    <option value=\"log10\">  log10  </option>",
          "    </select>",
          " </td></tr>",
          " </table></p><br />"};
}

// The expected control page; the y list puts the record-9 copy of Density(aq) before moles_s01,
// although the solid stands at record 8, and T, offered only as x, is not in it.
Records control_page(bool batch, const std::string& link) {
  Records r = {"  <html>",
               " <head><title>E-RAZ Graphics</title>",
               " <style type=\"text/css\">",
               "    body {font-family: arial,helvetica,verdana;",
               "          color: black; background: #FDF5E6;}",
               " </style></head>",
               " <body> <div align=\"center\">",
               " <form method=\"post\"",
               "       action=\"http://example.org/cgi-bin/plot.cgi\"",
               "       target=\"grright\">",
               "",
               " <input type=\"hidden\" name=\"GRAPHtempName\" value=\"T1234567\"/>",
               "  <p><table>",
               " <tr><td><b>X:</b>&nbsp; <select name=\"xVariable\">"};
  auto add = [&r](const Records& more) { r.insert(r.end(), more.begin(), more.end()); };
  // Only batch input adds "index" at the head of the x list.
  if (batch) r.push_back("           <option value=\"index\"> index </option>");
  add({"           <option value=\"T\"> temperature </option>",
       "           <option value=\"RH\"> relative humidity </option>",
       "           <option value=\"RH(ZSR)\"> relative humidity (ZSR) </option>"});
  add(range_block("xMinimum", "xMaximum", "xScale"));
  add({"  <p><table>", " <tr><td><b>Y:</b>&nbsp; <select name=\"yVariable\">",
       "           <option value=\"RH\"> relative humidity </option>",
       "           <option value=\"RH(ZSR)\"> relative humidity (ZSR) </option>",
       "           <option value=\"n_H(li)\"> moles of H+(li) </option>",
       "           <option value=\"Density(aq)\"> density [aq] </option>",
       "           <option value=\"f_H(li)\"> fH+(li) </option>",
       "           <option value=\"Density(aq)\"> density [aq] </option>",
       "           <option value=\"moles_s01\"> moles NaCl(s) </option>"});
  add(range_block("yMinimum", "yMaximum", "yScale"));
  const Records sizes = {
      "             <option value=\"100\">100% </option>", "             <option value=\"120\">120% </option>",
      "             <option value=\"140\">140% </option>", "             <option value=\"160\">160% </option>",
      "             <option value=\"180\">180% </option>", "             <option value=\"90\">90%   </option>"};
  add({"  <p><table>", " <tr><td>Image Size</td>", "     <td></td></tr>", " <tr><td>x: <select name=\"ImageXFac\">"});
  add(sizes);
  add({"            </select></td>", "      <td>&nbsp;&nbsp;y: <Select Name=\"ImageYFac\">"});
  add(sizes);
  add({"            </select></td></tr></table></p>", "  <br />",
       "   <input type=\"submit\" value=\"Draw the Graph\" />", " </form> <br />",
       " <p>Return to the <a href=\"" + link + "\" target=\"_top\">calculation", "    page</a>. </p>", " </div>",
       " </body> </html>"});
  return r;
}

// The control page is deleted before each pass, since a page that already exists stops the run.
TEST_F(Pages, FramesetAndControlPageOfABatchAndOfASeries) {
  for (const bool batch : {true, false}) {
    SCOPED_TRACE(batch);
    WWWUSE::wwwInputMode = batch ? "batch" : "parametric";
    fs::remove(dir / "T1234567.htm");
    ASSERT_EQ(write_pages().status, -1);
    EXPECT_EQ(page, kFrameset);
    EXPECT_EQ(file("T1234567", "htm"), control_page(batch, "../calc/batch.html"));
  }
}

TEST_F(Pages, FormTextInThePagesIsShownAsText) {
  // A return link and a description holding markup must come out as escaped text, quotes and
  // apostrophes included.
  GETDATA_RELATED::PrevPageLocation = "x\"><script>alert('1')</script><!--";
  RESULTSVARIABLES(8).Description = "moles <b>A&B</b>(s)";
  ASSERT_EQ(write_pages().status, -1);
  const Records control = file("T1234567", "htm");
  EXPECT_NE(std::find(control.begin(), control.end(),
                      " <p>Return to the <a href=\"x&quot;&gt;&lt;script&gt;alert(&#39;1&#39;)&lt;/script&gt;&lt;!--\" "
                      "target=\"_top\">calculation"),
            control.end());
  EXPECT_NE(std::find(control.begin(), control.end(),
                      "           <option value=\"moles_s01\"> moles &lt;b&gt;A&amp;B&lt;/b&gt;(s) </option>"),
            control.end());
}

// The frameset comes last: a run stopped before it gets a page of its own.
TEST_F(Pages, AControlPageThatExistsAlreadyStopsTheRunBeforeTheFrameset) {
  // A file already at the control page's name makes the create fail, with "File exists" in the
  // message.
  eraz_test::write_file((dir / "T1234567.htm").string(), "kept\n");
  const auto s = write_pages();
  // The frameset is never printed, because the control page is written first.
  EXPECT_EQ(page, Records{});
  const Records m = message_of(s);
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(Records(m.begin(), m.begin() + 3),
            (Records{"", " Error - unable to create the file T1234567.htm in the results folder",
                     " " + dir.string() + "/: File exists (IOStat =     17)."}));
  // The file is not the run's: the stop leaves it.
  EXPECT_EQ(file("T1234567", "htm"), Records{"kept"});
}

// Both pages pass a markup checker without errors (warnings allowed): tidy,
// where it is installed; a CI run requires it.
TEST_F(Pages, TidyFindsNoErrorInEitherPage) {
  // The test is skipped where tidy is missing.
  ERAZ_REQUIRE_TOOL("tidy -v", "tidy");
  // The link carries "&" and "<", so the escaped attribute is part of what tidy checks.
  GETDATA_RELATED::PrevPageLocation = "../calc/batch.html?a=1&b=<2>";
  ASSERT_EQ(write_pages().status, -1);
  const fs::path frameset = dir / "frameset.html";
  std::string text;
  for (const std::string& line : page) text += line + "\n";
  eraz_test::write_file(frameset.string(), text);
  for (const fs::path& p : {frameset, dir / "T1234567.htm"}) {
    // "-q -e" reports errors and warnings only; everything goes to tidy.txt, which is shown when
    // the check fails.
    const std::string command = "tidy -q -e '" + p.string() + "' >'" + (dir / "tidy.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string findings;
    for (const std::string& line : eraz_test::read_lines((dir / "tidy.txt").string())) findings += line + "\n";
    // tidy exits with 0 when it finds nothing, 1 for warnings and 2 for errors, so anything below
    // 2 passes.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << p << "\n" << findings;
  }
}

}  // namespace
