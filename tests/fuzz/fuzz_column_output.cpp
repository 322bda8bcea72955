// The column output of a web run: the table lines of the problems, which
// carry names the user gave (organic species, their solids), cut into columns,
// their fields read as numbers, missing values blanked and the rows escaped
// for the page.
//
// Input: a line of screen flags ('y' or anything else), one per record of a
// small catalogue, then one table line per problem (at most 40). Each line is
// put into all five buffers, cut to each buffer's row length; the header rows
// are fixed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/pathswwwuse.h"
#include "common/units.h"
#include "fuzz_items.h"
#include "fuzz_support.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "report/results_related.h"
#include "web/buffers_routines.h"
#include "cgi/screen_routines.h"

namespace {

using int64 = std::int64_t;

// Header row of every table: the fixed columns of a .r2a line, then the
// records below, then three solid blocks.
struct Column {
  const char* header;
  int64 start, width;
};
constexpr Column kColumns[] = {{"P", 38, 7},       {"RH(ZSR)", 45, 9},       {"n_H2O(aq)", 54, 14},
                               {"Density(aq)", 68, 14}, {"SurfTens(aq)", 82, 14}, {"Density(li)", 96, 14},
                               {"SurfTens(li)", 110, 14}};
constexpr const char* kCodes[] = {"T2A", "T2B", "T3A", "T3B", "T04"};
constexpr std::size_t kLengths[] = {3774, 3323, 2962, 2598, 863};
constexpr int64 kSolids = 124, kSolidSlots = 3;

std::string header_row() {
  std::string row = fort::fpad("     I iFail Err     nMin nOpt nCall  ", 37);
  for (const Column& c : kColumns) row += fort::fpad(c.header, static_cast<std::size_t>(c.width));
  for (int64 j = 1; j <= kSolidSlots; ++j) {
    const std::string k = "0" + std::to_string(j);
    row += fort::fpad("moles_s" + k, 12) + fort::fpad("vol_s" + k, 12) + fort::fpad("id_s" + k, 7) +
           fort::fpad("name_s" + k, 22);
  }
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = eraz_fuzz::split_line(input);
  const std::string_view flags = split.first;
  std::vector<std::string_view> lines;
  for (std::string_view rest = split.second; !rest.empty() && lines.size() < 40;) {
    const auto s = eraz_fuzz::split_line(rest);
    lines.push_back(s.first);
    rest = s.second;
  }
  const int64 n = static_cast<int64>(lines.size());

  fort::units::reset_state();
  fort::units::redirect_standard(fort::units::kStdOut, eraz_fuzz::scratch_path("page.html"));
  UNITS::nUnit_Err = fort::units::kStdOut;
  PATHSWWWUSE::reset_state();
  PATHSWWWUSE::WWWPaths(2) = "http://localhost/";

  using namespace BUFFERS_ROUTINES;
  fort::FArray<std::string, 1>* const buffers[] = {&BUFFER_2A, &BUFFER_2B, &BUFFER_3A, &BUFFER_3B, &BUFFER_4};
  const std::string header = header_row();
  for (int b = 0; b < 5; ++b) {
    fort::FArray<std::string, 1>& buffer = *buffers[b];
    buffer.deallocate();
    buffer.allocate(fort::Dim(0, n));
    buffer(0) = fort::fpad(header, kLengths[b]);
    for (int64 k = 1; k <= n; ++k) buffer(k) = fort::fpad(lines[static_cast<std::size_t>(k - 1)], kLengths[b]);
  }

  using namespace RESULTS_RELATED;
  RESULTS_RELATED::reset_state();
  const int64 nRecords = static_cast<int64>(std::size(kColumns)) * 5;
  RESULTSVARIABLES.allocate(nRecords);
  nResultsVariables = nRecords;
  int64 i = 0;
  for (int b = 0; b < 5; ++b) {
    for (int64 col = 1; col <= static_cast<int64>(std::size(kColumns)); ++col) {
      const Column& c = kColumns[col - 1];
      ResultVariable& v = RESULTSVARIABLES(++i);
      v.FileCode = kCodes[b];
      // A quantity that the missing-value checks look up stands in its own
      // table under its own name; every other column has a name of its table.
      const bool named = (b == 0 && col <= 3) || (b == 2 && (col == 4 || col == 5)) || (b == 3 && col >= 6);
      v.Header = named ? std::string(c.header) : std::string(kCodes[b]) + "_" + c.header;
      v.iStart = c.start;
      v.iLength = c.width;
      v.Screen = static_cast<std::size_t>(i - 1) < flags.size() && flags[static_cast<std::size_t>(i - 1)] == 'y' ? 'y' : 'n';
    }
  }
  iStartSolids = kSolids;
  nSolidsBlocks = kSolidSlots;
  iLengthSolids = 53;
  SOLIDSFIELDWIDTHS(1) = 12;
  SOLIDSFIELDWIDTHS(2) = 12;
  SOLIDSFIELDWIDTHS(3) = 7;
  SOLIDSFIELDWIDTHS(4) = 22;

  eraz_fuzz::stops([&] { SCREEN_ROUTINES::FORSCREEN(n); });

  fort::units::redirect_standard(fort::units::kStdOut, "");
  for (auto* b : buffers) b->deallocate();
  RESULTS_RELATED::reset_state();
  fort::units::reset_state();
  return 0;
}
