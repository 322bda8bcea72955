// The phase-rule test of a solution and the count of its components.
//
// The components are counted once per problem, from the input amounts and
// options (CALCNUMCOMPONENTS); every check of a solution of that problem
// (ERROR_PHASERULE), silent or printing, uses that count.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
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

void reset_state();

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
//     water forming OH-).
void CALCNUMCOMPONENTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                       const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// The phase rule F = C - P + 2 for the phases present in MOLES_SPECIES: C is
// the count above; a single liquid phase that no active reaction ties to
// another phase gains one degree of freedom; the temperature, the fixed gases
// (water vapour at a fixed humidity among them) and the fixed solids (option
// 1) are subtracted. Fewer than zero free variables set ERRORFLAG, exactly
// zero WARNINGFLAG; neither is ever cleared. With PRINT true a violation
// writes the counts and the component lists to the report unit.
void ERROR_PHASERULE(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                     const fort::FRef<real, 2>& MOLES_SPECIES, bool& ERRORFLAG, bool& WARNINGFLAG, bool PRINT);

// Helpers of ERROR_PHASERULE, open for their tests.
// The list text of the species marked in COMPONENT_SPECIES, type by type in
// the order of TYPES: names joined by ", " and closed by "." ("(none)." for
// none), cut at 1000 characters.
extern fort::FChar<1000> LISTTEXT;
void CREATELIST(std::initializer_list<int64> TYPES, fort::FChar<1000>& TEXT);
// Writes STRING to the report unit in lines of at most 71 characters broken
// after a comma; more than 50 broken lines is fatal.
void PRINTSTRINGTOLINES(std::string_view STRING);
// True when an active reaction, all of whose species are present, ties
// liquid phase PHASE ("aq" or "li"; another value is fatal) to another phase.
bool REACWITHSELECTEDPHASE(std::string_view PHASE, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                           const fort::FRef<real, 2>& MOLES_SPECIES);

}  // namespace PHASERULE_ROUTINES
