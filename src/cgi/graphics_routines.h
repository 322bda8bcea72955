// The graph output of a web run: data files and pages for the separate
// plotting program, built from the result buffers once the last problem of the
// run is solved.
//
// What happens, in order (all in graphics_routines.cpp):
// 1. FORGRAPH reads every quantity of the catalogue over the problems (its
//    internal GETDATA) and withdraws the offer of quantities that cannot make
//    a graph: as x variable when none of its non-zero values differ, as y
//    variable when none is non-zero; then a temperature series keeps RH(ZSR)
//    off the x list when RH is not offered there.
// 2. GETSOLIDS turns the solid blocks of the .r2a rows into one fixed column
//    per solid in BUFFER_5 and appends a catalogue record (code "T05") for
//    each, so that solid amounts can be plotted.
// 3. FORGRAPH writes the list of selectable quantities (stem.T01) and the six
//    tables (stem.T2A .. stem.T05) into the temporary directory, under a stem
//    whose files do not exist yet, and frees the buffers.
// 4. WRITEGRAPHFRAMESET writes the control page (stem.htm) of the left frame,
//    whose form posts the choices and the stem to the plotting program, and
//    then the frameset page on standard output.
//
// Names shown in the pages are escaped as markup text; the data files carry
// them unchanged. Files are created new and never overwritten. Each is the
// run's from its creation (GENERAL_ROUTINES::CREATERUNFILE), so that a run
// stopped before its pages are written leaves none of them; once they are
// written the files stay for the graphs. Every failure writes its message to
// the error unit and ends the run through the common stop; a file that the
// results folder refuses is told as every refusal of that folder is.
#pragma once

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"
#include "report/results_related.h"

namespace GRAPHICS_ROUTINES {

using Catalogue = fort::FArray<RESULTS_RELATED::ResultVariable, 1>;
// The names of one graph run: entries 1 to 8 the stem with the extensions of
// kExtensions (the list file, the six tables, the control page), entries 9 and
// 10 the site's own top and right pages.
using FileNames = fort::FixedArray<fort::FChar<12>, 1, 10>;

inline constexpr const char* kExtensions[8] = {"T01", "T2A", "T2B", "T3A", "T3B", "T04", "T05", "htm"};

// The number of different solids the graph output lists: the slots of one
// species type.
inline constexpr int64 kMaxSolids = 60;

// Writes the graph files and pages of a run of nProblems problems (rows 1 to
// nProblems of the buffers, row 0 their headers) and frees the buffers. The
// catalogue keeps the changed flags and the appended solid records. Ends the
// run on a field that does not hold its quantity's header or a number, on a
// file that cannot be created or written, and on the failures of GETSOLIDS
// and WRITEGRAPHFRAMESET.
void FORGRAPH(int64 nProblems);

// Lists the solids of the solid blocks of BUFFER_2A rows 1 to nProblems in the
// order of first occurrence (at most kMaxSolids), writes the amount of solid p
// of problem k (E11.5, "0.0E0" when absent) at column (p - 1) * 15 + 1 of row
// k of BUFFER_5 with the header "moles_s" and p in two digits in row 0, and
// appends one record per solid (x flag "n", y flag "y", code "T05"), raising
// nResultsVariables. A block that cannot be read, a list or catalogue without
// room for one more solid, ends the run; the records appended before stay.
void GETSOLIDS(Catalogue& RESULTSVARIABLES, int64& nResultsVariables, int64 nProblems);

// Creates the control page, the sixth web path followed by FILENAMES(8), then
// writes the frameset page to standard output; a control page that cannot be
// created (or written) ends the run before the frameset page, so that the
// common stop gives the refusal a page of its own. The X list holds "index"
// first in a batch run, then every record with x flag "y"; the Y list the
// records with y flag "y", those of solids ("(s)" in the description) last.
// The return link is the address of the calculation page of the form. The
// messages that the run holds (GENERAL_ROUTINES::HELDMESSAGES), which the
// frameset cannot show, stand in a paragraph under the form.
void WRITEGRAPHFRAMESET(const Catalogue& RESULTSVARIABLES, const FileNames& FILENAMES, int64 nResultsVariables);

}  // namespace GRAPHICS_ROUTINES
