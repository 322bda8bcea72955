// The phase-rule test of a solution and the count of its components.
//
// The components are counted once per problem, from the input amounts and
// options, when the problem is built (CALCNUMCOMPONENTS, with the problem input:
// input/phaserule_routines_components.h); every check of a solution of that
// problem (ERROR_PHASERULE), silent or printing, uses that count.
#pragma once

#include <initializer_list>
#include <string_view>

#include "input/phaserule_routines_components.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace PHASERULE_ROUTINES {

void reset_state();

// The phase rule F = C - P + 2 for the phases present in MOLES_SPECIES: C is
// the component count, less the H+ that reactions release where fewer than
// two phases hold a species that carries it (EXCESS_SPECIES): that acid is
// then zero in its one phase and no component of this solution, and the
// warning block counts and lists without it. A single liquid phase that no
// active reaction ties to another phase gains one degree of freedom; the
// temperature, the fixed gases (water vapour at a fixed humidity among them)
// and the fixed solids (option 1) are subtracted. Fewer than zero free
// variables set ERRORFLAG, exactly zero WARNINGFLAG; neither is ever cleared.
// With PRINT true a violation writes the counts and the component lists to
// the report unit.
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
