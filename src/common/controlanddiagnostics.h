// Counters and last-solution values shared by the run driver, the solver and the report.
#pragma once

#include "platform/real.h"

namespace CONTROLANDDIAGNOSTICS {

inline int64 iProblem = 0;  // running problem number
inline int64 nOpt = 0;      // optimiser calls of the last try
inline int64 nCall = 0;     // objective evaluations of the current try
inline int64 nCallTotal = 0;  // objective evaluations of all tries of the current problem
inline int64 nMin = 0;      // tries used
inline int64 iFail = 0;     // result code of the last optimiser call
inline real ObjFuncLiquid = 0;
inline real ObjFuncSolids = 0;
inline real ObjFuncGas = 0;
// The last solve ended without a liquid although a solid of its result could
// still feed one of lower Gibbs energy, every try made: the report flags it.
inline bool DryResultUndercut = false;

// The diagnostics setting: on, the run opens dozi.dia (unit nUnit_Dia) and the
// diagnostic listings of the input, the thermodynamic data and the
// optimisation set-up go there. The delivered program never turns it on; tests
// do, and reset_state turns it off.
inline bool Diagnostics = false;

void reset_state();

}  // namespace CONTROLANDDIAGNOSTICS
