// The form path of the CGI program: CONTENT_LENGTH and the request body are
// read and decoded into the form text, then the run settings, the model, the
// inorganic problem and the organic amounts and options are read from it,
// and the values as typed that a refusal of the problem shows.
//
// Input: the value of CONTENT_LENGTH (no line: the variable is not set), a line
// end, then the request body. The graph output's return address is read when
// the form asks for graph output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/modeldefinition.h"
#include "common/units.h"
#include "fuzz_support.h"
#include "input/getdata_related.h"
#include "input/getdata_routines.h"
#include "platform/farray.h"
#include "platform/fcgi.h"
#include "platform/funits.h"
#include "common/wwwuse.h"
#include "web/modeldefinition_www.h"
#include "web/wwwgetlinein_routines.h"
#include "web/wwwreaddata_routines.h"

namespace {

constexpr std::int64_t kErrorUnit = 102;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  const std::string variables =
      end == std::string_view::npos ? std::string() : "CONTENT_LENGTH=" + std::string(input.substr(0, end));
  const std::string_view body = end == std::string_view::npos ? input : input.substr(end + 1);

  fort::units::reset_state();
  fort::cgi::reset_state();
  UNITS::reset_state();
  GETDATA_RELATED::reset_state();
  WWWREADDATA_RELATED::reset_state();
  WWWGETLINEIN_RELATED::reset_state();
  WWWUSE::reset_state();
  UNITS::nUnit_Err = kErrorUnit;
  eraz_fuzz::open_scratch_output(kErrorUnit, "errors.txt");
  fort::cgi::set_request(variables, body);

  std::string LineIn(20000, ' ');
  int64 length = 0;
  real T = 0, P = 0, V = 0, WATER_VAR = 0;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<real, 1> AMOUNTS{"ORGAMOUNTS", 20};
  fort::FArray<int64, 1> GAS{"ORGGASOPTIONS", 20}, SOLID{"ORGSOLIDOPTIONS", 20}, MIXED{"ORGMIXEDOPTIONS", 20},
      DISSOC{"ORGDISSOCOPTIONS", 20}, LIQLIQ{"ORGLIQLIQOPTIONS", 20}, SALT{"ORGSALTOPTIONS", 20};
  eraz_fuzz::stops([&] {
    WWWGETLINEIN_ROUTINES::WWWGETLINEIN(LineIn, length);
    const std::string_view form = fort::trim(LineIn);
    MODELDEFINITION::WWWREADMODEL(form);
    GETDATA_ROUTINES::WWWREADPARAMETERS(form);
    GETDATA_ROUTINES::WWWREADINORGAMOUNTSOPTIONS(form, T, P, V, WATER_VAR, MOLES, OPT);
    GETDATA_ROUTINES::WWWREADORGAMOUNTSOPTIONS(form, 20, &AMOUNTS, &GAS, &SOLID, &MIXED, &DISSOC, &LIQLIQ, &SALT);
    GETDATA_ROUTINES::WWWENTEREDVALUES(form, 20);
  });
  fort::cgi::reset_state();
  fort::units::reset_state();
  return 0;
}
