#include "diagnostics/error_routines.h"

#include "common/general_routines.h"

namespace ERROR_ROUTINES {

namespace {

// A test asked to list its findings needs the diagnostics that this build
// lacks; without the listing it raises no flag.
void listing_not_built(bool print, std::string_view routine) {
  if (print) GENERAL_ROUTINES::STOP_NOT_BUILT("the after-solution check", routine);
}

}  // namespace

void CONSTRAINTEFFECTS_TEST(const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, bool& RESULT) { RESULT = false; }

void ERROR_RH(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&,
              const fort::FRef<real, 2>&, bool&, bool PRINT) {
  listing_not_built(PRINT, "Error_RH");
}

void ERROR_GASLIQ(real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                  const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&, bool&, bool PRINT) {
  listing_not_built(PRINT, "Error_GasLiq");
}

void ERROR_SAT(real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&,
               bool PRINT) {
  listing_not_built(PRINT, "Error_Sat");
}

void ERROR_PRESSPRODUCT(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                        bool PRINT) {
  listing_not_built(PRINT, "Error_PressProduct");
}

void ERROR_PRESSSINGLE(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                       bool PRINT) {
  listing_not_built(PRINT, "Error_PressSingle");
}

void ERROR_LIQREAC(real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&,
                   std::string_view, bool PRINT, std::optional<bool>) {
  listing_not_built(PRINT, "Error_LiqReac");
}

void ERROR_LIQACTIVITY(const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, int64, bool&, bool PRINT) {
  listing_not_built(PRINT, "Error_LiqActivity");
}

void WARNING_SOLIDS(const fort::FRef<real, 2>&, bool&) {}

}  // namespace ERROR_ROUTINES
