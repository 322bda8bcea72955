// The fatal messages that the solid, neutral-solute and added-salt stores
// share: a temperature outside a row's range, a negative amount, a row outside
// a store. Each writes its lines on the error unit and ends the run.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace STORE_MESSAGES {

// "solute" or "solid" as `kind`; `routine` closes the message.
[[noreturn]] void STOP_TEMPERATURE(real T, real TMIN, real TMAX, std::string_view kind, int64 id,
                                   std::string_view name, std::string_view routine);
[[noreturn]] void STOP_NEGATIVE_AMOUNT(real moles, real molesWater, int64 id, std::string_view name);
// A row outside 1..capacity of the store `store` ("solids", "neutral solutes",
// "added salts"), met in `routine`.
[[noreturn]] void STOP_ROW(int64 row, int64 capacity, std::string_view store, std::string_view routine);
// The test of a single-solute solution: T within [TMIN, TMAX], then both
// amounts not negative; the messages name DensSingleSolute.
void CHECK_SINGLE_SOLUTE(real T, real moles, real molesWater, int64 id, std::string_view name, real TMIN, real TMAX);
// The mass fraction of the solute; 0 when both amounts are 0 (no solute).
real MASS_FRACTION(real moles, real molesWater, real molarMass);

}  // namespace STORE_MESSAGES
