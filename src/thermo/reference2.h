// The reaction, component and primary-species tables, the solid-to-gas
// decompositions, the deliquescence fits and the grid of the water estimate.
//
// Reading conventions:
// - NREACTION_R(i, j, r): slots i = 1 to 4 are the reactants (filled from slot
//   1, an unused slot reads (99, 99, 0)), slot 5 the product, j = 1 type,
//   2 index, 3 stoichiometric number; NREACTION_R(6, 1, r) is the class code.
//   Every value of an unused reaction row is 99.
// - IFLAG_REACTIONS_R(t, s): the reaction that forms the species, 0 for none.
// - IFLAG_PRIMARY_SPECIES_R(t, s) = 1 marks a primary species.
// - NSOLID_TO_GAS(1..3, 1, k): indices of the solid, gas 1 and gas 2;
//   (1..3, 2, k) their stoichiometric numbers; an unused row reads -99.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace REFERENCE2 {

inline constexpr int64 nReactionsMax = 119;
inline constexpr int64 nBuiltInReactions = 49;
inline constexpr int64 nComponentsMax = 32;
inline constexpr int64 nBuiltInComponents = 12;
inline constexpr int64 nSolidToGasMax = 54;
inline constexpr int64 nBuiltInSolidToGas = 14;
inline constexpr int64 nRhZsr = 57;
inline constexpr int64 nUnused = 99;     // an unused slot or row of the reaction and component tables

// Class codes of the reactions, NREACTION_R(6, 1, r).
inline constexpr int64 kTransfer = 0;        // aqueous phase to the second liquid phase
inline constexpr int64 kGasLiquid = 1;       // gas formed from aqueous species
inline constexpr int64 kSolid = 2;           // pure solid formed from aqueous species
inline constexpr int64 kSolidMixture = 3;    // component of the ideal solid mixture
inline constexpr int64 kHSO4 = 4;            // association of H+ and SO4-- to HSO4-
inline constexpr int64 kWaterDissoc = 5;     // dissociation of water to OH-
inline constexpr int64 kNH3Liquid = 6;       // NH3 dissolved in a liquid phase
inline constexpr int64 kOrganicAcid = 7;     // dissociation of an organic acid
inline constexpr int64 kAmine = 8;           // protonation of an amine
inline constexpr int64 kNH3Gas = 9;          // NH3 gas

extern fort::FArray<int64, 3> NREACTION_R;              // (6, 3, 119)
extern fort::FArray<int64, 2> IFLAG_REACTIONS_R;        // (9, 60)
extern fort::FArray<int64, 2> IFLAG_PRIMARY_SPECIES_R;  // (9, 60)
extern fort::FArray<fort::FChar<22>, 1> NAMES_COMPONENTS_R;  // (32)
extern fort::FArray<int64, 3> NCOMPONENT_R;             // (3, 3, 32)
extern fort::FArray<int64, 3> NSOLID_TO_GAS;            // (3, 2, 54)
extern fort::FArray<real, 2> COEFFS_RHD_R;              // (30, 7)
extern fort::FArray<real, 1> RH_ZSR_R;                  // (57) water activities of the grid
extern fort::FArray<real, 3> MOLALITIES_ZSR_R;          // (12, 4, 57) binary-solution molalities

// Writes MOLALITIES_ZSR_R (the generated table of reference2_zsr.cpp).
void fill_zsr_molalities();

// Back to the built-in rows.
void reset_state();

}  // namespace REFERENCE2
