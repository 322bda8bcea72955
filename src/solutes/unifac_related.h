// Data of the UNIFAC model kept for the whole run.
#pragma once

#include <string>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"
#include "solutes/model_files.h"

namespace UNIFAC_RELATED {

// Name of the UNIFAC master coefficient file: set at most once, from the
// organic compound file; read by the UNIFAC model when it first needs its
// coefficients and by the report's UNIFAC notes.
inline fort::FChar<25> UnifacMasterFile{"unifac.mst"};

// Capacity of the callers' solute lists.
inline constexpr int64 nUnifacSolutesMax = 121;
// Capacities of the mixture: distinct groups, components (water and up to 20
// solutes), and subgroup numbers of the master file.
inline constexpr int64 nGroupmax = 50;
inline constexpr int64 nComponentsMax = 21;
inline constexpr int64 nSubgroupsMax = 560;

// Solute i (numbered as in the callers' lists) belongs to the UNIFAC mixture:
// set once, at the first mixture evaluation of organic solutes, for every
// organic compound whose activity equation is UNIFAC in either liquid phase.
inline fort::FArray<bool, 1> LUNIFACSOLUTES{"LUNIFACSOLUTES", nUnifacSolutesMax};

// Group compositions, stored while the organic compounds are read: the
// number of components NS (water first, then each UNIFAC solute in
// increasing solute number), and for slot j of component i the subgroup
// number IDGROUP(j, i) (10 x main group + position; water 70) and its count
// STGROUP(j, i). Slots fill from 1 without gaps.
inline int64 nUnifacSolutes = 0;
inline fort::FArray<int64, 2> STGROUP{"STGROUP", nGroupmax, nComponentsMax};
inline fort::FArray<int64, 2> IDGROUP{"IDGROUP", nGroupmax, nComponentsMax};

// Reference state of the solute coefficients: true, 1 at infinite dilution in
// water (and all 1 when no solute is present); false, the pure liquid solute.
inline bool lInfDilRefUnifac = true;

// ------------------------------------------------------------ build settings
// Mode of use: 1 messages on standard output; 2 messages in the model's
// message file (unifac.err, model_files.h);
// 3 as 2, with the group compositions read from unifac.dat. The stop writes
// a web closing block with the web setting on.
inline constexpr int64 kModeOfUseDelivered = 2;
inline constexpr bool kWebStopDelivered = false;
inline int64 iModeOfUse = kModeOfUseDelivered;
inline bool lWebStop = kWebStopDelivered;

// ------------------------------------------------------------ files
// Put in front of the names of the model's files: the working directory.
inline std::string DirPrefix;
inline constexpr int64 nUnitMaster = 90;
inline constexpr int64 nUnitStruct = 91;
inline constexpr int64 nUnitErrFile = MODEL_FILES::kMessageFiles[MODEL_FILES::kUnifac].unit;
// The unit messages go to, set at the first call.
inline int64 nUnitErr = nUnitErrFile;

// Back to the start of a run.
inline void reset_state() {
  UnifacMasterFile = "unifac.mst";
  LUNIFACSOLUTES.fill(false);
  nUnifacSolutes = 0;
  STGROUP.fill(0);
  IDGROUP.fill(0);
  lInfDilRefUnifac = true;
  iModeOfUse = kModeOfUseDelivered;
  lWebStop = kWebStopDelivered;
  DirPrefix.clear();
  nUnitErr = nUnitErrFile;
}

}  // namespace UNIFAC_RELATED
