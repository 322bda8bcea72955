// The splitter of a batch form's text area: the problem lines found between
// the line breaks of the value of "tf" in the decoded form text.
//
// Input: the output mode letter ("n" normal, "c" column, "g" graph; any other
// byte is normal), then the decoded form text (graph output also reads the
// return address "parametric_page"). Every line found must lie
// within the text area, in order, begin with neither a blank nor a line break,
// and number 1 to 100 (3 to 100 for graph output); each line read as typed
// (its escapes of marks decoded) is no longer than the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/units.h"
#include "fuzz_support.h"
#include "input/getdata_related.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "common/wwwuse.h"
#include "cgi/www_routines.h"
#include "web/wwwgetlinein_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

constexpr std::int64_t kErrorUnit = 102;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char mode = static_cast<char>(data[0]);
  const std::string form(reinterpret_cast<const char*>(data) + 1, size - 1);

  fort::units::reset_state();
  UNITS::reset_state();
  WWWUSE::reset_state();
  GETDATA_RELATED::reset_state();
  WWWREADDATA_RELATED::reset_state();
  WWWUSE::wwwOutputMode = mode == 'c' ? "column" : mode == 'g' ? "graph" : "normal";
  UNITS::nUnit_Err = kErrorUnit;
  eraz_fuzz::open_scratch_output(kErrorUnit, "errors.txt");

  fort::FArray<int64, 1> ISTART("ISTARTLINE", 100), IEND("IENDLINE", 100);
  int64 n = -1;
  const bool stopped = eraz_fuzz::stops([&] { WWW_ROUTINES::WWWTEXTAREA(form, ISTART, IEND, n); });
  if (!stopped) {
    const int64 least = mode == 'g' ? 3 : 1;
    const std::size_t area = form.find("&tf=") + 4;
    const int64 close = static_cast<int64>(form.find('&', area));
    if (n < least || n > 100) std::abort();
    for (int64 k = 1; k <= n; ++k) {
      const int64 s = ISTART(k), e = IEND(k);
      if (s < static_cast<int64>(area) + 1 || e < s || e > close || (k > 1 && s <= IEND(k - 1))) std::abort();
      if (form[static_cast<std::size_t>(s - 1)] == ' ' || form.compare(static_cast<std::size_t>(s - 1), 6, "%0D%0A") == 0)
        std::abort();
      const std::string line = form.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
      if (WWWGETLINEIN_ROUTINES::DECODELEFTESCAPES(line).size() > line.size()) std::abort();
    }
  }
  fort::units::reset_state();
  return 0;
}
