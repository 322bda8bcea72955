// The single-solute activity model: one organic solute alone in water, by the
// solute's equation (SINGLESOLUTE_RELATED): 1 Raoult's law, 2 McGlashan (a
// Redlich-Kister series of 15 terms), 3 the binary DOD form, 4 UNIFAC.
//
// The first call opens the model's message file singlesol.err (model_files.h)
// and, with the parameter-file setting on, reads
// singlesol.par (READACTPARFILE). Every failure writes its message to the
// model's error unit and ends the run through this module's WWWSTOPPROGRAM.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/real.h"

namespace SINGLESOLUTE_ROUTINES {

// For solute ISOL (1 to nSingleComp) alone in water at solute mole fraction X
// (0 to 1): the water activity AW of the binary solution and the solute's
// coefficient F (mole-fraction basis), referred as
// SINGLESOLUTE_RELATED::lInfDilRef says (true: 1 at infinite dilution; false:
// 1 for the pure solute). T (K) is read by equation 4 only. An ISOL outside
// 1 to nSingleComp, nSingleComp above 20 or an unknown equation ends the run.
void SINGLEFROMCONC(real T, real X, real& AW, real& F, int64 ISOL);

// The Redlich-Kister series of the solute's parameters A(1..15) at X:
// GERT = G/RT = X(1-X) sum A(k) (1-2X)^(k-1), and DGERTDX its derivative.
void CALCGERT(real X, const real* A, real& GERT, real& DGERTDX);

// Reads the open parameter file (unit 70): free lines up to one that begins
// with "####", then one line per solute "iSol, equation, vSolutes, up to 15
// parameters" (blanks or commas between), up to the next "####" line. Sets
// IACTEQNS, ACTEQNPARAS (all 15 rows) and VSOLUTES of each solute listed.
void READACTPARFILE();

// Left-adjusts LINEIN in place and returns the number of items on it (items
// separated by blanks and commas).
int64 NUMSUBSTRINGS(std::string& LINEIN);

// Shared with the reader of zsr.par: the item of a line that starts at or
// after pos (items are separated by blanks and commas), pos moved past it (an
// empty view when there is none); and one item read as a free-format value,
// where an item the engine would read as more than one value (a tab inside
// it) is a read failure. READITEM returns the status of the read.
std::string_view NEXTITEM(std::string_view line, std::size_t& pos);
int READITEM(std::string_view item, int64& v);
int READITEM(std::string_view item, real& v);

// This model's stop: with the web setting, a closing block for the web page
// on the model's error unit; then the run ends with status 1.
[[noreturn]] void WWWSTOPPROGRAM();

// Back to the start of a run (the module's data and its work arrays).
void reset_state();

}  // namespace SINGLESOLUTE_ROUTINES
