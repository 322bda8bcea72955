/*
 * Returns the state shared by the run driver, the unit table and the web paths to its starting
 * values, one reset_state per namespace, so each run or test begins from zeros and empty paths.
 */
#include "common/controlanddiagnostics.h"
#include "common/pathswwwuse.h"
#include "common/units.h"

namespace CONTROLANDDIAGNOSTICS {
void reset_state() {
  iProblem = nOpt = nCall = nCallTotal = nMin = iFail = 0;
  ObjFuncLiquid = ObjFuncSolids = ObjFuncGas = 0;
  DryResultUndercut = false;
  Diagnostics = false;
}
}  // namespace CONTROLANDDIAGNOSTICS

namespace UNITS {
void reset_state() {
  // Zero stands for no unit: FLUSHRESULTS passes over unit numbers at or below 0.
  nUnit_Dat = nUnit_Err = nUnit_Rs1 = nUnit_R2a = nUnit_R2b = nUnit_R3a = nUnit_R3b = 0;
  nUnit_Rs4 = nUnit_Rs5 = nUnit_Dia = nUnit_Adv = nUnit_Org = nUnit_Usage = nUnit_Graph = 0;
}
}  // namespace UNITS

namespace PATHSWWWUSE {
void reset_state() {
  for (auto& p : WWWPaths) p = "";
}
}  // namespace PATHSWWWUSE
