// The typed form readers on arbitrary form text: the read controls, locating
// a field and reading it as text, real, integer and truth value (the form's
// commas read as the decoder leaves them, blanks, and shown as typed), one
// replacement pass of the URL decoder and the decoding of the escapes of
// marks.
//
// Input: a first line of controls "prefix|blank|nonexist|terminator|key|from|to"
// (any part may be missing or odd), a line end, then the form text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/units.h"
#include "fuzz_support.h"
#include "platform/funits.h"
#include "web/wwwgetlinein_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

constexpr std::int64_t kErrorUnit = 102;

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t bar = line.find('|');
    parts.push_back(line.substr(0, bar));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  parts.resize(7);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  const std::vector<std::string_view> c = fields(input.substr(0, end));
  const std::string_view sent = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  // The form as typed, and as the decoder leaves it: each comma a blank.
  std::string decoded(sent);
  std::replace(decoded.begin(), decoded.end(), ',', ' ');
  const std::string_view form = decoded;

  fort::units::reset_state();
  UNITS::reset_state();
  WWWREADDATA_RELATED::reset_state();
  WWWGETLINEIN_RELATED::reset_state();
  UNITS::nUnit_Err = kErrorUnit;
  eraz_fuzz::open_scratch_output(kErrorUnit, "errors.txt");
  WWWGETLINEIN_RELATED::FormAsTyped = sent;

  using namespace WWWREADDATA_ROUTINES;
  eraz_fuzz::stops([&] { WWWSETREADCONTROLS(c[0], c[1], c[2], c[3] == "T", "fuzz"); });
  const std::string_view key = c[4];
  eraz_fuzz::stops([&] {
    real x = 0;
    WWWREADVALUE(form, key, x, real{1}, real{2});
  });
  eraz_fuzz::stops([&] {
    int64 n = 0;
    WWWREADVALUE(form, key, n, int64{1}, int64{2});
  });
  eraz_fuzz::stops([&] {
    bool b = false;
    WWWREADVALUE(form, key, b, true, false);
  });
  eraz_fuzz::stops([&] {
    fort::FChar<11> text;
    WWWREADVALUE(form, key, text, "blank", "unknown");
  });
  eraz_fuzz::stops([&] { WWWGETLINEIN_ROUTINES::DECODELEFTESCAPES(sent); });
  eraz_fuzz::stops([&] {
    std::string line(form);
    line.resize(line.size() + 8, ' ');
    WWWGETLINEIN_ROUTINES::URLDECODE(line, c[5], c[6]);
  });
  fort::units::reset_state();
  return 0;
}
