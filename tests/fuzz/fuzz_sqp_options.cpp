// The option lines of the optimiser: tokens, keywords abbreviated or in full,
// synonyms, numbers read as values, comments, LIST and NOLIST, DEFAULTS.
//
// Input: the option lines, one per line end, passed one after another as the
// solver and a user's options would be; then the defaults of one call are
// worked out from what the lines set, as the optimiser does at its start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "optimiser/sqp_defaults.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_options.h"
#include "optimiser/sqp_settings.h"
#include "platform/funits.h"

namespace {

constexpr std::int64_t kAdvisoryUnit = 109;
constexpr std::int64_t kErrorUnit = 102;
// Lines of one input that are passed at most.
constexpr int kMaxLines = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  fort::units::reset_state();
  SQP::reset_state();
  eraz_fuzz::open_scratch_output(kAdvisoryUnit, "dozi.adv");
  eraz_fuzz::open_scratch_output(kErrorUnit, "dozi.err");
  std::int64_t adv = kAdvisoryUnit, err = kErrorUnit;
  SQP::MSGADU(1, adv);
  SQP::MSGERU(1, err);

  eraz_fuzz::stops([&] {
    for (int n = 0; n < kMaxLines && !rest.empty(); ++n) {
      const std::size_t nl = rest.find('\n');
      const std::string_view line = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      SQP::SQPOPT(line);
    }
    // The machine precision and its powers, as the optimiser sets them first.
    SQP::MCHSET_POWERS();
    SQP::SQDFLT(10, 5, 2, "");
    SQP::restore_options();
  });
  fort::units::reset_state();
  return 0;
}
