#include "input/input_routines.h"

#include "driver/general_routines.h"

namespace INPUT_ROUTINES {

void INPUT(real&, real&, real&, real&, const fort::FRef<real, 2>&, const fort::FRef<int64, 2>&,
           const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, std::optional<std::string_view>,
           std::optional<std::string_view>, const GETDATA_RELATED::InputVarRecord*) {
  GENERAL_ROUTINES::STOP_NOT_BUILT("the problem input", "Input");
}

void reset_state() { NPRIMARY_LINKS_R.fill(0); }

}  // namespace INPUT_ROUTINES
