// The solids columns of the graph output: the solid blocks of the .r2a table
// rows, whose names come from the organic compounds of a web form, read into
// one column per solid.
//
// Input: up to 8 lines, the rows of problems 1 to 8; each is laid into a row
// of three solid blocks of 53 columns (cut or blank-padded to 159).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/units.h"
#include "fuzz_support.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "report/results_related.h"
#include "web/buffers_routines.h"
#include "cgi/graphics_routines.h"

namespace {

constexpr std::int64_t kErrorUnit = 102;
constexpr std::size_t kRowLength = 159;
constexpr int64 kMaxRows = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  fort::units::reset_state();
  UNITS::reset_state();
  RESULTS_RELATED::reset_state();
  BUFFERS_ROUTINES::reset_state();
  UNITS::nUnit_Err = kErrorUnit;
  eraz_fuzz::open_scratch_output(kErrorUnit, "errors.txt");

  using namespace RESULTS_RELATED;
  iStartSolids = 1;
  iLengthSolids = 53;
  nSolidsBlocks = 3;
  const int64 widths[] = {12, 12, 7, 22};
  for (int64 f = 1; f <= 4; ++f) SOLIDSFIELDWIDTHS(f) = widths[f - 1];
  // A catalogue with room for fewer solids than the rows may name.
  RESULTSVARIABLES.allocate(12);
  RESULTSVARIABLES.fill(ResultVariable{});
  nResultsVariables = 2;

  int64 n = 0;
  std::string rows[kMaxRows];
  while (!input.empty() && n < kMaxRows) {
    const std::size_t end = input.find('\n');
    rows[n++] = std::string(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  BUFFERS_ROUTINES::CREATEBUFFERS(n);
  for (int64 k = 1; k <= n; ++k) {
    std::string& row = BUFFERS_ROUTINES::BUFFER_2A(k);
    const std::string& text = rows[k - 1];
    row.replace(0, std::min(text.size(), kRowLength), text.substr(0, kRowLength));
  }
  eraz_fuzz::stops([&] { GRAPHICS_ROUTINES::GETSOLIDS(RESULTSVARIABLES, nResultsVariables, n); });

  BUFFERS_ROUTINES::reset_state();
  RESULTS_RELATED::reset_state();
  fort::units::reset_state();
  return 0;
}
