// Data of the single-solute activity model kept for the whole run: each
// organic solute alone in water, by its own equation and parameters.
#pragma once

#include <string>

#include "platform/farray.h"
#include "platform/real.h"
#include "solutes/model_files.h"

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

// ------------------------------------------------------------ build settings
// Delivered values: messages go to the model's error file, and the parameter
// file singlesol.par is not read; the stop writes no web closing block.
inline constexpr bool kConsoleMessagesDelivered = false;
inline constexpr bool kReadParFileDelivered = false;
inline constexpr bool kWebStopDelivered = false;

// The settings in force (the delivered values after reset_state(); tests set
// the other values).
inline bool lConsoleMessages = kConsoleMessagesDelivered;
inline bool lReadParFile = kReadParFileDelivered;
inline bool lWebStop = kWebStopDelivered;

// ------------------------------------------------------------ files
// Put in front of the names of the model's files: the working directory.
inline std::string DirPrefix;
// Units of the parameter file and of the error file.
inline constexpr int64 nUnitPar = 70;
inline constexpr int64 nUnitErrFile = MODEL_FILES::kMessageFiles[MODEL_FILES::kSingleSolute].unit;
// The unit messages go to: the error file, or standard output with console
// messages; set at the first call.
inline int64 nUnitErr = nUnitErrFile;
// Cleared at the end of the first call (error file opened, parameter file read).
inline bool lFirstCall = true;

// Back to the start of a run.
inline void reset_state() {
  nSingleComp = 0;
  IACTEQNS.fill(0);
  ACTEQNPARAS.fill(0);
  VSOLUTES.fill(0);
  lInfDilRef = true;
  lConsoleMessages = kConsoleMessagesDelivered;
  lReadParFile = kReadParFileDelivered;
  lWebStop = kWebStopDelivered;
  DirPrefix.clear();
  nUnitErr = nUnitErrFile;
  lFirstCall = true;
}

}  // namespace SINGLESOLUTE_RELATED
