// After-solution tests of a result: each compares the solution with a
// condition of equilibrium and sets its flag when the condition fails. With
// the print switch true a test lists what it finds.
//
// Placeholder: the tests are built with the after-solution diagnostics. Until
// then a test asked to list its findings ends the run with a message naming
// it; with the print switch false it raises no flag, so every result passes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace ERROR_ROUTINES {

// RESULT = true when the user's constraints on dissociation or on the
// equilibrium between the two liquid phases may keep a species from
// equilibrium. Assigns RESULT outright.
void CONSTRAINTEFFECTS_TEST(const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                            bool& RESULT);

// Each test below sets its flag(s) to true when it fails and never to false.

// Relative humidity against the water activity of the liquid phases and ice.
void ERROR_RH(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
              const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG,
              bool PRINT);

// Gas partial pressures against those implied by the liquid activities:
// FLAG_WATER for water, FLAG_TRACE for the trace gases.
void ERROR_GASLIQ(real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                  const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                  const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG_WATER, bool& FLAG_TRACE, bool PRINT);

// Saturation ratios of the solids present that differ from 1.
void ERROR_SAT(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
               const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG, bool PRINT);

// Product of the partial pressures of the two gases over a solid present.
void ERROR_PRESSPRODUCT(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<real, 2>& MOLES_SPECIES, bool& FLAG, bool PRINT);

// Partial pressure of the single gas over a solid present.
void ERROR_PRESSSINGLE(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                       const fort::FRef<real, 2>& MOLES_SPECIES, bool& FLAG, bool PRINT);

// Every active reaction within liquid phase PHASE ("l" or "o").
void ERROR_LIQREAC(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                   const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& FLAG, std::string_view PHASE, bool PRINT,
                   std::optional<bool> EXTRA = std::nullopt);

// Components of liquid phase IPHASE (1 aqueous, 2 second liquid) whose
// activity exceeds that of the pure liquid.
void ERROR_LIQACTIVITY(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                       int64 IPHASE, bool& FLAG, bool PRINT);

// A pure or mixed solid that holds at most 0.001 of the total of one of its
// primaries. Writes nothing.
void WARNING_SOLIDS(const fort::FRef<real, 2>& MOLES_SPECIES, bool& FLAG);

}  // namespace ERROR_ROUTINES
