/*
 * Runs one problem through reading, solving and the calculation of phase densities and surface
 * tensions, with the problem arrays held at file scope for the whole run. READCALCANDPRINT passes
 * those arrays to READANDCALC and then prints them. READANDCALC clears the arrays, fills them from
 * either the two input lines or an input record, solves, and then calls CALCVOLANDSURFTENS. That
 * routine computes each liquid phase that holds species, and the solids, and clears every block it
 * does not compute, so no values from an earlier problem survive. reset_state empties only the
 * density and surface-tension records.
 */
#include "pipeline/readcalcprint_routines.h"

#include "density/density_routines.h"
#include "density/surftension_routines.h"
#include "common/general_routines.h"
#include "common/units.h"
#include "input/getdata_related.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "report/print_routines.h"
#include "solver/solve_routines.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace READCALCPRINT_ROUTINES {

namespace {

// Clears the results of one phase ("aq", "li" or "s"): the density block
// ("dens"), the surface-tension block ("surftens") or both ("both"); the
// solids whatever What says.
void ZERO(std::string_view Phase, std::string_view What, PhaseDensitiesRecord& PhaseDensities,
          PhaseSurfTensionsRecord& PhaseSurfTensions) {
  // Both arguments are trimmed, so padded names such as "aq " still match. Any What other than
  // "dens", "surftens" or "both" (for example " ") clears neither liquid block.
  const std::string_view what = fort::trim(What);
  const bool density = what == "dens" || what == "both";
  const bool surftens = what == "surftens" || what == "both";
  auto clear_liquid = [&](PhaseDensity& d, PhaseSurfTension& s) {
    if (density) {
      d.iMethod = 0;
      d.iUser(1) = 0;
      d.iUser(2) = 0;
      d.Density = 0;
      d.Volume = 0;
      d.strUser = "";
    }
    if (surftens) {
      s.iUser(1) = 0;
      s.iUser(2) = 0;
      s.SurfTension = 0;
      s.strUser = "";
    }
  };
  const std::string_view phase = fort::trim(Phase);
  if (phase == "aq") {
    clear_liquid(PhaseDensities.Aq, PhaseSurfTensions.Aq);
  } else if (phase == "li") {
    clear_liquid(PhaseDensities.Li, PhaseSurfTensions.Li);
  } else if (phase == "s") {
    // The solids branch ignores What, so ZERO("s", " ", ...) still clears both solid arrays.
    PhaseDensities.RhoSolids.fill(0);
    PhaseDensities.VolSolids.fill(0);
  } else {
    // An unrecognised phase name ends the run.
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - value of phase (\"',A,'\") not recognised. Stop in ',/,1X,'internal routine Zero, "
                "CalcVolAndSurfTens.')",
                Phase);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

// True as soon as any of species 1 to 60 of any type from firstType to lastType has a positive
// amount. Zero or negative amounts count as absent.
bool any_positive(const fort::FRef<real, 2>& MOLES, int64 firstType, int64 lastType) {
  for (int64 t = firstType; t <= lastType; ++t)
    for (int64 i = 1; i <= 60; ++i)
      if (MOLES(t, i) > 0) return true;
  return false;
}

// The problem arrays: they live for the run and are cleared for every problem.
fort::FArray<int64, 2> OPTIONS_SPECIES("OPTIONS_SPECIES", 9, 60);
// The second dimension starts at 0, so each row has 61 columns, 0 to 60.
fort::FArray<int64, 2> LIST_VARIABLES("LIST_VARIABLES", 9, fort::Dim(0, 60));
fort::FArray<int64, 1> ACTIVEREACTIONS("ACTIVEREACTIONS", 119);
fort::FArray<real, 2> MOLES_SPECIES("MOLES_SPECIES", 9, 60);
fort::FArray<real, 2> ACTCOEFFS_SPECIES("ACTCOEFFS_SPECIES", 9, 60);
PhaseDensitiesRecord PhaseDensities;
PhaseSurfTensionsRecord PhaseSurfTensions;

}  // namespace

void READCALCANDPRINT(std::string_view wwwLineIn, std::string_view otherLineIn) {
  // RH, T, P and V start at 0 and are set by the input reading inside READANDCALC.
  real RH = 0, T = 0, P = 0, V = 0;
  READANDCALC(RH, T, P, V, OPTIONS_SPECIES, LIST_VARIABLES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES,
              PhaseDensities, PhaseSurfTensions, wwwLineIn, otherLineIn);
  PRINT_ROUTINES::PRINT_RESULTS(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES,
                                PhaseDensities, PhaseSurfTensions);
}

void READANDCALC(real& RH, real& T, real& P, real& V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                 const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                 const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                 PhaseDensitiesRecord& PhaseDensities, PhaseSurfTensionsRecord& PhaseSurfTensions,
                 std::optional<std::string_view> wwwLineIn, std::optional<std::string_view> otherLineIn,
                 const GETDATA_RELATED::InputVarRecord* InputVar) {
  // Clearing everything first means a problem that sets fewer species keeps no amounts from the
  // one before. Reactions stay marked -99 until the input sets them.
  LIST_VARIABLES.fill(0);
  MOLES_SPECIES.fill(0);
  ACTCOEFFS_SPECIES.fill(0);
  OPTIONS_SPECIES.fill(0);
  ACTIVEREACTIONS.fill(-99);

  // Exactly one source is accepted: both lines without InputVar, or InputVar without either line.
  // One line alone, or lines together with InputVar, stops the run.
  const bool lines = wwwLineIn.has_value() && otherLineIn.has_value();
  if (lines && InputVar == nullptr) {
    INPUT_ROUTINES::INPUT(RH, T, P, V, MOLES_SPECIES, OPTIONS_SPECIES, LIST_VARIABLES, ACTIVEREACTIONS, wwwLineIn,
                          otherLineIn);
  } else if (InputVar != nullptr && !lines) {
    INPUT_ROUTINES::INPUT(RH, T, P, V, MOLES_SPECIES, OPTIONS_SPECIES, LIST_VARIABLES, ACTIVEREACTIONS, std::nullopt,
                          std::nullopt, InputVar);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - invalid combination of optional input variables: ',/,1X,'PRESENT(wwwLineIn, "
                "otherLineIn, InputVar) = ',L1,1X,L1,1X,L1,'.',/,1X,'Stop in routine ReadAndCalc.')",
                wwwLineIn.has_value(), otherLineIn.has_value(), InputVar != nullptr);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  PRINT_ROUTINES::PRINT_0(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES, 1, LIST_VARIABLES, 1, 0, "ReadAndCalc");
  SOLVE_ROUTINES::SOLVE(RH, T, P, V, LIST_VARIABLES, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES,
                        ACTCOEFFS_SPECIES);

  // When called with lines, both properties are always computed; with an input record, only a
  // switch value of 1 turns each one on.
  const bool lDensity = InputVar == nullptr || InputVar->DensitySwitchIn == 1;
  const bool lSurfTension = InputVar == nullptr || InputVar->SurfTensSwitchIn == 1;
  CALCVOLANDSURFTENS(T, MOLES_SPECIES, PhaseDensities, PhaseSurfTensions, lDensity, lSurfTension);
}

void CALCVOLANDSURFTENS(real T, const fort::FRef<real, 2>& MOLES_SPECIES, PhaseDensitiesRecord& PhaseDensities,
                        PhaseSurfTensionsRecord& PhaseSurfTensions, bool lDensity, bool lSurfTension) {
  using CHARGES::ANCHRG;
  using CHARGES::CATCHRG;
  using SPECIES::nAnions;
  using SPECIES::nCations;
  using SPECIES::nNeutrals;
  using SPECIES::nSolids;

  // One liquid phase: its cations are of type tc, its anions of type ta.
  auto liquid = [&](std::string_view phase, int64 tc, int64 ta, PhaseDensity& dens, PhaseSurfTension& surf) {
    // With both properties off, the phase's blocks are cleared and the amounts are left untouched.
    if (!lDensity && !lSurfTension) {
      ZERO(phase, "both", PhaseDensities, PhaseSurfTensions);
      return;
    }
    // Any phase name other than "aq" selects the second-liquid output slots in the calls below.
    const bool aqueous = phase == "aq";
    // The properties are those of the fully dissociated composition: HSO4-
    // counted as H+ and SO4--. The amounts are restored exactly afterwards.
    const real h = MOLES_SPECIES(tc, 1), so4 = MOLES_SPECIES(ta, 2), x = MOLES_SPECIES(ta, 1);
    // Example: H+ 0.1, SO4-- 0.2 and HSO4- 0.05 are seen as H+ 0.15, SO4-- 0.25 and HSO4- 0 during
    // the calculation.
    MOLES_SPECIES(tc, 1) = h + x;
    MOLES_SPECIES(ta, 2) = so4 + x;
    MOLES_SPECIES(ta, 1) = 0;

    // Every block is cleared before its calculation, so that a data check that
    // stops the calculation never leaves the previous problem's values behind.
    ZERO(phase, "both", PhaseDensities, PhaseSurfTensions);
    if (lDensity) {
      // The method and user flags are set as the request before CALCDENSITY receives them by
      // pointer.
      dens.iMethod = 1;
      dens.iUser(1) = 1;
      dens.iUser(2) = 0;
      // Aqueous results go to the first pointer of each pair and second-liquid results to the
      // second; the solid slots stay null.
      DENSITY_ROUTINES::CALCDENSITY(T, MOLES_SPECIES, CATCHRG, ANCHRG, aqueous ? &dens.Density : nullptr,
                                    aqueous ? nullptr : &dens.Density, nullptr, aqueous ? &dens.Volume : nullptr,
                                    aqueous ? nullptr : &dens.Volume, nullptr, nCations, nAnions, nNeutrals, nSolids,
                                    aqueous ? &dens.iMethod : nullptr, aqueous ? nullptr : &dens.iMethod,
                                    &dens.iUser, nullptr, &dens.strUser);
    }
    if (lSurfTension) {
      surf.iUser(1) = 1;
      surf.iUser(2) = 0;
      SURFTENSION_ROUTINES::CALCSURFTENSION(T, MOLES_SPECIES, CATCHRG, ANCHRG, aqueous ? &surf.SurfTension : nullptr,
                                            aqueous ? nullptr : &surf.SurfTension, nCations, nAnions, nNeutrals,
                                            nullptr, &surf.iUser, nullptr, &surf.strUser);
    }

    // The saved copies are written back, so later steps and printing see the undissociated amounts
    // again.
    MOLES_SPECIES(tc, 1) = h;
    MOLES_SPECIES(ta, 2) = so4;
    MOLES_SPECIES(ta, 1) = x;
  };

  // Types 1 to 3 make up the aqueous phase, with cations as type 1 and anions as type 2.
  if (any_positive(MOLES_SPECIES, 1, 3)) {
    liquid("aq", 1, 2, PhaseDensities.Aq, PhaseSurfTensions.Aq);
  } else {
    ZERO("aq", "both", PhaseDensities, PhaseSurfTensions);
  }
  // Types 6 to 8 make up the second liquid phase, with cations as type 6 and anions as type 7.
  if (any_positive(MOLES_SPECIES, 6, 8)) {
    liquid("li", 6, 7, PhaseDensities.Li, PhaseSurfTensions.Li);
  } else {
    ZERO("li", "both", PhaseDensities, PhaseSurfTensions);
  }
  // Solid densities need both a positive type-4 amount and density switched on; otherwise the
  // solid arrays are cleared.
  if (any_positive(MOLES_SPECIES, 4, 4) && lDensity) {
    DENSITY_ROUTINES::CALCDENSITY(T, MOLES_SPECIES, CATCHRG, ANCHRG, nullptr, nullptr, &PhaseDensities.RhoSolids,
                                  nullptr, nullptr, &PhaseDensities.VolSolids, nCations, nAnions, nNeutrals,
                                  nSolids);
  } else {
    ZERO("s", " ", PhaseDensities, PhaseSurfTensions);
  }
}

void reset_state() {
  // The problem arrays are not reset here; READANDCALC clears them for each problem.
  PhaseDensities = PhaseDensitiesRecord{};
  PhaseSurfTensions = PhaseSurfTensionsRecord{};
}

}  // namespace READCALCPRINT_ROUTINES
