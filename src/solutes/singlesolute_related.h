// Data of the single-solute activity model kept for the whole run: each
// organic solute alone in water, by its own equation and parameters.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace SINGLESOLUTE_RELATED {

// Capacity: solutes, and parameters per solute.
inline constexpr int64 nSingleCompMax = 20;
inline constexpr int64 nSingleParasMax = 15;

// Number of solutes in use (the organic compounds of the run).
inline int64 nSingleComp = 0;

// Equation of each solute: 1 Raoult's law, 2 McGlashan (Redlich-Kister),
// 3 DOD, 4 UNIFAC; and its parameters, one column per solute.
inline fort::FArray<int64, 1> IACTEQNS{"IACTEQNS", nSingleCompMax};
inline fort::FArray<real, 2> ACTEQNPARAS{"ACTEQNPARAS", nSingleParasMax, nSingleCompMax};

// The vSolutes value of each solute as a real number (read by the ZSR model).
inline fort::FArray<real, 1> VSOLUTES{"VSOLUTES", nSingleCompMax};

// Reference state of the returned solute coefficient: true, 1 at infinite
// dilution in water; false, the pure liquid solute.
inline bool lInfDilRef = true;

// Back to the start of a run.
inline void reset_state() {
  nSingleComp = 0;
  IACTEQNS.fill(0);
  ACTEQNPARAS.fill(0);
  VSOLUTES.fill(0);
  lInfDilRef = true;
}

}  // namespace SINGLESOLUTE_RELATED
