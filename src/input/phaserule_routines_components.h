// The components of a problem for the phase rule, counted from its input
// amounts and options when the problem is built; the phase-rule test of every
// solution of the problem (diagnostics/phaserule_routines.h) reads the count.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace PHASERULE_ROUTINES {

// The components of the current problem, rewritten by every CALCNUMCOMPONENTS
// call (the input of each problem) and never by a solution.
// COMPONENT_SPECIES (9, 60): true for a species that stands for a component
// (types 1, 2, 3, 4, 5 and 8 only).
extern fort::FArray<bool, 2> COMPONENT_SPECIES;
inline int64 nGasSolidComponents = 0;     // fixed gases and solids that cannot form
inline int64 nNeutralComponents = 0;      // supplied neutral solutes, water included
inline int64 nElectrolyteComponents = 0;  // from the supplied aqueous cations and anions
inline int64 nComponents = 0;             // the sum of the three
// The acid (or base) that reactions make out of a neutral supply: 1 when
// nElectrolyteComponents counts H+ that no input supplies, 0 otherwise. Such
// an excess sums to zero over the phases, so it is a component of a result
// only where two of its phases hold it; in one phase alone it is zero there.
inline int64 nReleasedHydrogenComponents = 0;
// EXCESS_SPECIES (9, 60): the species that hold that excess, those whose
// make-up from the primaries carries H+ beyond what the supplied species make
// neutral (H+, OH-, HSO4-, NH3, the acid and ammonia gases, the acid salts);
// all false when nReleasedHydrogenComponents is 0.
extern fort::FArray<bool, 2> EXCESS_SPECIES;

// Marks the species of the built problem that count as components for the
// phase-rule test and stores their number. Changes no argument.
//   - a gas, then a pure solid, with option 1 one of whose forming reactants
//     has no amount (NH3(g) not while NH3(aq) has one);
//   - water vapour with an amount (a total of water that meets the gas);
//   - every neutral solute of either liquid phase with an amount;
//   - c * a electrolyte components for c supplied aqueous cations and a
//     anions, one fewer when the product exceeds 2 and neither count is 1;
//     but, with a primary anion supplied, never fewer than the primary ions
//     the problem can hold less one, H+ among them (and marked) when an
//     active reaction gives it up from what is supplied (NH4+ forming NH3,
//     water forming OH-) and the supply does not already hold it (NH3 beside
//     NH4+). Where that H+ raises the count, nReleasedHydrogenComponents and
//     EXCESS_SPECIES say so for the phase-rule test.
void CALCNUMCOMPONENTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                       const fort::FRef<int64, 1>& ACTIVEREACTIONS);

}  // namespace PHASERULE_ROUTINES
