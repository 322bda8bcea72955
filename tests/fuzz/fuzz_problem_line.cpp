// The reader of one problem line: the values split at blanks and commas, their
// number and types checked against the field table, and stored.
//
// Input: the line, then optionally a line end and the number of organic
// compounds of the run (0 to 20; 0 when missing or out of range).
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/controlanddiagnostics.h"
#include "common/units.h"
#include "fuzz_items.h"
#include "fuzz_support.h"
#include "input/getdata_related.h"
#include "input/getdata_routines.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/funits.h"

namespace {

constexpr std::int64_t kErrorUnit = 102;

int64 organic_count(std::string_view text) {
  int64 n = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || n > 20) return 0;
    n = n * 10 + (c - '0');
  }
  return n <= 20 ? n : 0;
}

struct Problem {
  real T = 0, P = 0, V = 0, WATER_VAR = 0;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<real, 1> ORGAMOUNTS{"ORGAMOUNTS", 20};
  fort::FArray<int64, 1> GAS{"ORGGASOPTIONS", 20}, SOLID{"ORGSOLIDOPTIONS", 20}, MIXED{"ORGMIXEDOPTIONS", 20},
      DISSOC{"ORGDISSOCOPTIONS", 20}, LIQLIQ{"ORGLIQLIQOPTIONS", 20}, SALT{"ORGSALTOPTIONS", 20};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = eraz_fuzz::split_line(input);
  const std::string_view line = split.first;
  const int64 nOrg = organic_count(split.second);

  fort::units::reset_state();
  GETDATA_RELATED::reset_state();
  CONTROLANDDIAGNOSTICS::reset_state();
  UNITS::reset_state();
  CONTROLANDDIAGNOSTICS::iProblem = 1;
  UNITS::nUnit_Err = kErrorUnit;
  eraz_fuzz::open_scratch_output(kErrorUnit, "errors.txt");

  Problem p;
  eraz_fuzz::stops([&] {
    GETDATA_ROUTINES::READFROMLINE(line, p.T, p.P, p.V, p.WATER_VAR, p.MOLES, p.OPT, p.ORGAMOUNTS, p.GAS, p.SOLID,
                                   p.MIXED, p.DISSOC, p.LIQLIQ, p.SALT, nOrg);
  });
  fort::units::reset_state();
  return 0;
}
