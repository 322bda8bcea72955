// Data of the ZSR mixing model of organic solutes kept for the whole run.
#pragma once

#include "platform/real.h"

namespace ZSR_RELATED {

// Capacity: the most solute slots the model handles.
inline constexpr int64 nZSRCompMax = 20;

}  // namespace ZSR_RELATED
