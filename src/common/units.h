// Unit numbers of the run's files and streams, all 0 until the start-up sets them.
#pragma once

#include "platform/real.h"

namespace UNITS {

inline int64 nUnit_Dat = 0;    // input file dozi.dat
inline int64 nUnit_Err = 0;    // error messages
inline int64 nUnit_Rs1 = 0;    // report dozi.rs1 (the results output)
inline int64 nUnit_R2a = 0;    // table dozi.r2a
inline int64 nUnit_R2b = 0;    // table dozi.r2b
inline int64 nUnit_R3a = 0;    // table dozi.r3a
inline int64 nUnit_R3b = 0;    // table dozi.r3b
inline int64 nUnit_Rs4 = 0;    // table dozi.rs4
inline int64 nUnit_Rs5 = 0;    // water-content results dozi.rs5
inline int64 nUnit_Dia = 0;    // diagnostics dozi.dia
inline int64 nUnit_Adv = 0;    // optimiser advisory file dozi.adv
inline int64 nUnit_Org = 0;    // organic compound file dozi.org, then dozi.par
inline int64 nUnit_Usage = 0;  // usage record radivu.rec
inline int64 nUnit_Graph = 0;  // graph data and pages

void reset_state();

}  // namespace UNITS
