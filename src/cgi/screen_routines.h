// The column output of a web run: the results of every problem of a batch or
// of a parametric series shown as plain-text column tables inside a <pre>
// element, followed by paragraphs that explain the column headers.
//
// The tables are cut out of the result buffers (BUFFERS_ROUTINES, row 0 the
// header line of a table, row k the line of problem k). Which quantities
// become columns is decided by the result catalogue (RESULTS_RELATED): every
// record whose screen flag is 'y' gives one column, in catalogue order, with
// the field's width and text as it stands in the table line. Up to five
// tables, always in this order:
//   1  .r2a   amounts in the aqueous phase, solids and gases   always shown
//   2  .r2b   amounts in the hydrophobic phase                  when flagged
//   3  .r3a   molalities, mole fractions, activity coefficients when flagged
//   4  .r3b   the same for the hydrophobic phase                when flagged
//   5  .rs4   totals of the primary species                     when flagged
// A table is shown when at least one record of its code is flagged; tables
// that are not shown take no number, so the numbers in the headings and in
// the paragraphs run on without gaps. Table 1 also carries the fixed columns
// iFail to nCall and the solid blocks that any problem fills.
#pragma once

#include "platform/real.h"

namespace SCREEN_ROUTINES {

// Writes the tables of problems 1 to nProblems and the explanatory paragraphs
// to standard output (the page). Before its table is written, a quantity that
// may have no value (RH(ZSR), and the densities and surface tensions of the
// two liquid phases) has the marker 1.0E30 blanked in the buffers; when every
// problem held the marker, its screen flag is set to 'n' and the column goes,
// header included. A solid volume that holds the marker is blanked in
// BUFFER_2A. Every table row and header is HTML-escaped when written (names of
// organic species come from the user); widths count the text before escaping.
//
// Ends the run (message to the error unit, then the common stop; nothing more
// of the page is written by this routine) when a field that must be read
// holds something other than a number, and, before anything is written, when
// the buffers do not hold rows 0 to nProblems (a run without buffers).
void FORSCREEN(int64 nProblems);

}  // namespace SCREEN_ROUTINES
