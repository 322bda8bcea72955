#include "setup/setup_routines.h"

#include "common/general_routines.h"

namespace SETUP_ROUTINES {

void reset_state() {}

void SET_LINEAR_CONSTRAINTS(const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&,
                            const fort::FRef<real, 1>&, const fort::FRef<real, 1>&, int64&,
                            const fort::FRef<real, 2>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Set_Linear_Constraints");
}
int64 COUNT_LINEAR_CONSTRAINTS(const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&) { return 0; }
void CHECK_VARIABLE(int64, int64, int64, int64, const fort::FRef<int64, 1>&, bool& PEEK, real& FACTOR) {
  PEEK = false;
  FACTOR = 0;
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Check_Variable");
}
bool MASS_BALANCE(const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, int64, int64) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Mass_Balance");
}
real SUM_PRIMARY_MOLES_ACTIVE(int64, int64, const fort::FRef<real, 2>&, const fort::FRef<int64, 1>&,
                              std::string_view) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Sum_Primary_Moles_Active");
}
void SET_BOUNDS(real, real, real, std::string_view, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                const fort::FRef<real, 2>&, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Set_Bounds");
}
void ACIDDISSOC(const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&,
                const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&,
                const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&, const fort::FRef<int64, 1>&,
                const fort::FRef<int64, 1>&, int64&, char) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "AcidDissoc");
}
void SET_SCALE_FACTORS(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Set_Scale_Factors");
}
void SET_NONLINEAR_CONSTRAINTS(int64& NNONLINCONSTR) { NNONLINCONSTR = 0; }
void SET_VARIABLES(std::string_view, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                   const fort::FRef<real, 2>&, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&,
                   const fort::FRef<real, 1>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Set_Variables");
}
void APPLY_SCALE_FACTORS(int64, const fort::FRef<int64, 2>&, const fort::FRef<int64, 2>&, const fort::FRef<real, 1>&,
                         const fort::FRef<real, 1>&, real, int64, const fort::FRef<real, 2>&,
                         const fort::FRef<real, 1>&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the optimisation set-up", "Apply_Scale_Factors");
}

}  // namespace SETUP_ROUTINES
