// Pairs of solids of one hydrate series: solid HYDRATESSERIES(1, i) holds
// NH2O(i) more water molecules than solid HYDRATESSERIES(2, i) (indices of
// type 4): solid 1 = solid 2 + NH2O(i) H2O.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace HYDRATESDEFINITIONS_DATA {

inline constexpr int64 nPairs = 8;

extern fort::FArray<int64, 2> HYDRATESSERIES;  // (2, 8)
extern fort::FArray<real, 1> NH2O;             // (8)

void reset_state();

}  // namespace HYDRATESDEFINITIONS_DATA
