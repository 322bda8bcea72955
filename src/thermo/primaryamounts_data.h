// The named totals of the primary species of the current problem.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace PRIMARYAMOUNTS_DATA {

struct PrimaryTotal {
  fort::FChar<7> Name;
  real Total = 0;
  int64 iType = 0;
  int64 iSpecies = 0;
};

inline constexpr int64 nPrimaryMax = 61;

extern fort::FArray<PrimaryTotal, 1> PRIMARY;  // (61)
extern int64 nPrimary;

void reset_state();

}  // namespace PRIMARYAMOUNTS_DATA
