// Helpers used by every subsystem: the common stop, mole sums, species helpers.
#pragma once

#include <optional>
#include <string_view>

#include "platform/real.h"

namespace GENERAL_ROUTINES {

// The common stop routine: ends the run (never returns). Every caller has
// written its own message already and passes none.
[[noreturn]] void WWWSTOPPROGRAM(std::optional<std::string_view> Message = std::nullopt);

}  // namespace GENERAL_ROUTINES
