// Data of the ZSR mixing model of organic solutes kept for the whole run.
#pragma once

#include <string>

#include "platform/farray.h"
#include "platform/real.h"
#include "solutes/model_files.h"

namespace ZSR_RELATED {

// Capacity: the most solute slots the model handles.
inline constexpr int64 nZSRCompMax = 20;

// Pair parameters of solutes (i, j) from zsr.par: a line "i j p1 p2 p3" sets
// A0(i, j) = p1, A0(j, i) = p1 + p2, A1(i, j) = p2, A1(j, i) = -p2 and
// B(i, j) = B(j, i) = p3. Pairs that no line names stay 0.
inline fort::FArray<real, 2> A0CONST{"A0CONST", nZSRCompMax, nZSRCompMax};
inline fort::FArray<real, 2> A1CONST{"A1CONST", nZSRCompMax, nZSRCompMax};
inline fort::FArray<real, 2> BCONST{"BCONST", nZSRCompMax, nZSRCompMax};

// ------------------------------------------------------------ build settings
// Delivered: messages in zsr.err (zsr.par read), no web closing block.
inline constexpr bool kConsoleMessagesDelivered = false;
inline constexpr bool kWebStopDelivered = false;
inline bool lConsoleMessages = kConsoleMessagesDelivered;
inline bool lWebStop = kWebStopDelivered;

// ------------------------------------------------------------ files
inline std::string DirPrefix;
inline constexpr int64 nUnitPar = 80;
inline constexpr int64 nUnitErrFile = MODEL_FILES::kMessageFiles[MODEL_FILES::kZsr].unit;
inline int64 nUnitErr = nUnitErrFile;
// Cleared once zsr.par has been read.
inline bool lFirstCall = true;

// Back to the start of a run.
inline void reset_state() {
  A0CONST.fill(0);
  A1CONST.fill(0);
  BCONST.fill(0);
  lConsoleMessages = kConsoleMessagesDelivered;
  lWebStop = kWebStopDelivered;
  DirPrefix.clear();
  nUnitErr = nUnitErrFile;
  lFirstCall = true;
}

}  // namespace ZSR_RELATED
