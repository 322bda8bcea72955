// Data of the UNIFAC model kept for the whole run.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"

namespace UNIFAC_RELATED {

// Name of the UNIFAC master coefficient file: set at most once, from the
// organic compound file; read by the UNIFAC model when it first needs its
// coefficients and by the report's UNIFAC notes.
inline fort::FChar<25> UnifacMasterFile{"unifac.mst"};

// Capacity of the callers' solute lists.
inline constexpr int64 nUnifacSolutesMax = 121;

// Solute i (numbered as in the callers' lists) belongs to the UNIFAC mixture:
// set once, at the first mixture evaluation of organic solutes, for every
// organic compound whose activity equation is UNIFAC in either liquid phase.
inline fort::FArray<bool, 1> LUNIFACSOLUTES{"LUNIFACSOLUTES", nUnifacSolutesMax};

// Reference state of the solute coefficients: true, 1 at infinite dilution in
// water (and all 1 when no solute is present); false, the pure liquid solute.
inline bool lInfDilRefUnifac = true;

// Back to the start of a run.
inline void reset_state() {
  UnifacMasterFile = "unifac.mst";
  LUNIFACSOLUTES.fill(false);
  lInfDilRefUnifac = true;
}

}  // namespace UNIFAC_RELATED
