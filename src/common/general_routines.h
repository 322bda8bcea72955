// Helpers used throughout the program: the common stop, the timer and time stamp,
// item counting, the moles of air, the place of a variable, a logarithm series.
// The helpers of this module that read the species and reaction tables stand
// with them (thermo/general_routines_species.h), those that read the links of
// the primary species with the problem input (input/general_routines_primary.h).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace GENERAL_ROUTINES {

// ------------------------------------------------------------ stop, time stamp, timer
// The common stop routine: ends the run (never returns). Every caller has
// written its own message already and passes none; a Message given is written
// to standard output first.
[[noreturn]] void WWWSTOPPROGRAM(std::optional<std::string_view> Message = std::nullopt);

// Whether the common stop has closed the page of a web run: a stop that did
// not (one of a routine that ends the run by itself) leaves the page to be
// closed by the main program.
bool PAGECLOSED();

// The page of a web run opens (OPEN true) or ends (false) a preformatted
// section: the report of normal output, the tables of column output, the
// message of an organic activity model. The common stop ends an open one
// before it closes the page; INPREFORMATTED tells whether one is open.
void PREFORMATTED(bool OPEN);
bool INPREFORMATTED();

// The first lines of a web run's page on standard output. WRITEPAGEHEADER
// writes the response header, laid out by LAYOUT (the server's platform
// decides it; "" for none). WRITEPAGEHEAD writes the head of the page of
// normal and column output: the title, the style and the heading "E-RAZ
// Model Results". Every page that reports a refusal or a failure of such a
// run begins with it, as does that of a graph run (the common stop writes it
// there). Each writes only what of it is not yet out, record by record: a
// run that an unexpected failure ended while they were written gets them
// whole, once, before the message (see PAGEBEGUN).
void WRITEPAGEHEADER(std::string_view LAYOUT);
void WRITEPAGEHEAD();

// The page of a web run that an unexpected failure (no memory left, say) is
// ending: its header, and unless the run holds its messages its head, where
// they are not yet all out, so that the message and the closing block follow
// as on every refused page. (The page is the error unit from the run's first
// step: FILES_ROUTINES::UNITSANDFILES names it before anything can fail.)
void PAGEBEGUN(std::string_view HEADERLAYOUT);

// The page of a web run is whole: its end is out, or the frameset of graph
// output with the temporary results file gone. From then on a failure is
// told on standard error only (the platform's error unit), and the page and
// the files that the run keeps stay as they are.
void PAGEWHOLE();
bool PAGEISWHOLE();

// The messages of a graph run are held until the run knows its page: the
// frameset of its graphs, before which no text may stand, or the page of a
// refusal. HOLDMESSAGES attaches the error unit to a unit kept in memory
// (which needs no folder and no write of which can fail). HELDMESSAGES reads
// back every record held so far, in order, and goes on holding; the graph
// pages show them (the note of a usage record that cannot be kept, say).
// RELEASEMESSAGES gives the error unit back to standard output once the pages
// are written and drops what it still holds. The common stop of a run that
// holds its messages writes the page head, then the held records, then its
// closing block: a refusal of graph output is a whole page. Without holding,
// HELDMESSAGES is empty and RELEASEMESSAGES does nothing.
void HOLDMESSAGES();
const std::vector<std::string>& HELDMESSAGES();
void RELEASEMESSAGES();

// The files of a web run in the results folder: the temporary results file
// (column and graph output) and the files of graph output. CREATERUNFILE
// creates the file PATH, new, on UNIT for writing (the temporary results
// file where TEMPORARY, else a graph file), and returns the status of the
// open. Made, it is the run's from that moment: what recording it takes is
// taken before the file exists, so that a run that runs out of memory never
// leaves a file it made unrecorded. A file that was not made is never the
// run's, so that a stop cannot delete another run's file of that name.
//
// REMOVETEMPORARYRESULTS closes the temporary results file's unit, where it
// is still open, and deletes the file by its name: a write that a full folder
// refused has closed the unit already, and the file must go all the same. It
// returns the status of the deletion (0 where the run has no such file); the
// file is forgotten once the deletion is done, failed or not. The main
// program calls it at the end of the run, the common stop on a fatal error.
// Neither this nor the stop's deletion of the graph files takes memory.
//
// The common stop deletes the graph files (the list file, which holds the
// stem against other runs, last), so that a run refused half-way leaves none
// of them. KEEPGRAPHFILES, once the pages that use them are written, forgets
// them: they stay for the graphs the user draws.
int CREATERUNFILE(int64 UNIT, std::string_view PATH, bool TEMPORARY);
int REMOVETEMPORARYRESULTS();
void KEEPGRAPHFILES();

// A file of the run in the results folder that the system refused: `action`
// ("create", "write to") the file PATH, whose folder and file name the
// message names apart, the system's reason for STATUS, and what to do, which
// is the same whatever the file: the folder is the site's to mend. `closing`
// ends the message ("Stop in routine X."). Written to the error unit; the
// caller stops. A refused write of the temporary results file or of a graph
// file is told so wherever its record was written (fort::report_write_failure).
void RESULTSFOLDERREFUSED(std::string_view action, std::string_view PATH, int status, std::string_view closing);

// A record that the file of `unit` refused (a full disk, a record longer than
// the file allows): writes a message that names the file, its unit and the
// reason, in the routine `routine`, then ends the run. The message goes to the
// error unit, or to standard error when the error unit is the file that failed.
[[noreturn]] void WRITEFAILED(int64 unit, int status, std::string_view routine);

// Hands what the five table files and then the report hold so far to the
// system, so that a run stopped or killed later keeps every finished problem
// whole, and one stopped in between never has the report ahead of a table.
// Units that are not set (the tables of the web setting) are left alone; a
// file that refuses its records ends the run with a message naming it.
void FLUSHRESULTS();

// Writes TEXT to UNIT as the lines of a message: records of at most WIDTH
// characters after one blank, broken between words.
void WRITEWRAPPED(int64 UNIT, std::string_view TEXT, std::size_t WIDTH = 64);

// Input text as a message shows it: control bytes, byte 127 and non-ASCII
// bytes made visible; in the web setting the text is the sender's form, so its
// markup characters are escaped as well, to be shown and not obeyed.
std::string SHOWNINPUT(std::string_view TEXT);

// The clock count of the last "start" of the timer, or -99 when it is not started.
inline int64 iStartCount = -99;

// "start" takes the clock's count; "stop" returns the seconds since then in
// ElapsedTime and stops the timer. Anything else (another letter case
// included), or "stop" while not started, is a fatal error.
void TIMER(std::string_view Switch, real* ElapsedTime = nullptr);

// The local date "ccyymmdd" and time of day "hhmmss.sss".
void LOCAL_DATE_AND_TIME(fort::FChar<8>& date, fort::FChar<10>& time);
// "Time stamp: hh:mm:ss on dd/mm/yy" for the given date and time texts,
// padded with blanks to 100 characters.
fort::FChar<100> TIMESTAMP_TEXT(std::string_view date, std::string_view time);
// The time stamp of the current local time.
fort::FChar<100> STRTIMESTAMP();

// ------------------------------------------------------------ items of a line
// Left-adjusts LINEIN in place and returns the number of items on it; items are
// separated by blanks and commas (nothing else), runs of separators count as one.
int64 NUMSUBSTRINGS(std::span<char> LINEIN);
inline int64 NUMSUBSTRINGS(std::string& LINEIN) { return NUMSUBSTRINGS(std::span<char>(LINEIN.data(), LINEIN.size())); }
template <std::size_t N>
int64 NUMSUBSTRINGS(fort::FChar<N>& LINEIN) {
  return NUMSUBSTRINGS(std::span<char>(LINEIN.data(), N));
}

// ------------------------------------------------------------ amounts and variables
// Moles of air in V m3 at T K and P atm.
real MOLES_AIR(real T, real P, real V);

// found: whether iSpecies is among the variables of type iType; position: its
// place among them (the first, if listed twice), or -99.
void FIND_VARIABLE(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 iType, int64 iSpecies, bool& found,
                   int64& position);

// ln(X) from its series about B, for 0 < X <= B (X below -B is taken as -B).
// X above B is a fatal error.
real EXPAND_SERIES(real X, real B);

// Back to the start of a run (the timer not started).
void reset_state();

}  // namespace GENERAL_ROUTINES
