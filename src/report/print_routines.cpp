#include "report/print_routines.h"

#include "common/general_routines.h"

namespace PRINT_ROUTINES {

void PRINT_RESULTS(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                   const fort::FRef<real, 2>&, const fort::FRef<real, 2>&,
                   const READCALCPRINT_ROUTINES::PhaseDensitiesRecord&,
                   const READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord&) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the results output", "Print_Results");
}

void PRINT_0(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, int64,
             const fort::FRef<int64, 2>&, int64, int64 SWITCH, std::string_view) {
  // The dump is switched off wherever the pipeline calls it.
  if (SWITCH == 0) return;
  GENERAL_ROUTINES::STOP_NOT_BUILT("the results output", "Print_0");
}

// The solver calls both dumps with call number 0.
void PRINT_2(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, int64,
             const fort::FRef<int64, 2>&, int64, const fort::FRef<real, 1>&, const fort::FRef<real, 1>&, int64, int64,
             const fort::FRef<real, 2>&, int64, int64 NCALL, std::string_view) {
  if (NCALL == 0) return;
  GENERAL_ROUTINES::STOP_NOT_BUILT("the results output", "Print_2");
}

void PRINT_3(const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, int64, int64 NCALL, std::string_view) {
  if (NCALL == 0) return;
  GENERAL_ROUTINES::STOP_NOT_BUILT("the results output", "Print_3");
}

}  // namespace PRINT_ROUTINES
