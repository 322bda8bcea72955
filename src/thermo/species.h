// Species counts and the species lists of the DOD activity model.
//
// The counts start at the built-in species and grow once, when the organic
// compounds of the run are set up; the DOD lists give the indices of the ions
// and neutral solutes the ion-interaction model treats.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace SPECIES {

// Capacities of the ion and neutral-solute types (the charge and DOD tables).
inline constexpr int64 MaxCations = 13;
inline constexpr int64 MaxAnions = 26;
inline constexpr int64 MaxNeutrals = 22;

// The capacity of the liquid-phase type t: cations (1, 6), anions (2, 7) or
// neutral solutes (3, 8).
inline constexpr int64 MaxOfLiquidType(int64 t) {
  if (t == 1 || t == 6) return MaxCations;
  if (t == 2 || t == 7) return MaxAnions;
  return MaxNeutrals;
}

extern int64 nCations;   // types 1 and 6
extern int64 nAnions;    // types 2 and 7
extern int64 nNeutrals;  // types 3 and 8: water, NH3, then the organic compounds
extern int64 nGases;     // type 5
extern int64 nSolids;    // type 4

extern fort::FArray<int64, 1> NCAT;   // (13) cation indices of the DOD model
extern fort::FArray<int64, 1> NAN;    // (26) anion indices
extern fort::FArray<int64, 1> NNEUT;  // (22) neutral-solute indices

// Back to the built-in counts and lists.
void reset_state();

}  // namespace SPECIES
