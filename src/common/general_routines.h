// Helpers used throughout the program: the common stop, the timer and time stamp,
// item counting, mole sums and species helpers.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace GENERAL_ROUTINES {

// ------------------------------------------------------------ stop, time stamp, timer
// The common stop routine: ends the run (never returns). Every caller has
// written its own message already and passes none; a Message given is written
// to standard output first.
[[noreturn]] void WWWSTOPPROGRAM(std::optional<std::string_view> Message = std::nullopt);

// A record that the file of `unit` refused (a full disk, a record longer than
// the file allows): writes a message that names the file, its unit and the
// reason, in the routine `routine`, then ends the run. The message goes to the
// error unit, or to standard error when the error unit is the file that failed.
[[noreturn]] void WRITEFAILED(int64 unit, int status, std::string_view routine);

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

// ------------------------------------------------------------ amounts of species
// Total amount of a phase, by the first character of its code: "l" (types 1
// to 3), "o" (6 to 8), "s" (4), "g" (5), "m" (9). Another code is a fatal error.
real SUM_MOLES(const fort::FRef<real, 2>& MOLES, std::string_view Phase);

// The amount of the primary (iType, iSpecies) held in the species of a phase:
// "l" or "aq" (types 1 to 3), "o" or "li" (6 to 8), "s" (4), "g" (5), "m" (9),
// "a" (all) or "both" (both liquid phases); trailing blanks ignored, letter
// case significant. Another code is a fatal error.
real SUM_PRIMARY_MOLES(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES, std::string_view Phase);

// Moles of air in V m3 at T K and P atm.
real MOLES_AIR(real T, real P, real V);

// The largest amount of the species that its reactants could form (0 for a
// species that no reaction forms, never above 1e6).
real MAX_PRODUCT(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES);

// Adds AMOUNT of the species: to the species itself when no reaction forms it,
// otherwise carried to its reactants (one level, a negative stoichiometric
// number subtracting).
void ADD_MOLES(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES, real AMOUNT);

// The largest share of a primary total that the species holds.
real FRACTION_PRIMARY(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES);

// found: whether iSpecies is among the variables of type iType; position: its
// place among them (the first, if listed twice), or -99.
void FIND_VARIABLE(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 iType, int64 iSpecies, bool& found,
                   int64& position);

// Electroneutrality of the aqueous ions: balanced when the relative imbalance
// of the charge sums is below 0.001, and then the ions of the larger sum are
// scaled to exact neutrality.
void CHARGE_BALANCE(const fort::FRef<real, 2>& MOLES, bool& balanced);

// ln(X) from its series about B, for 0 < X <= B (X below -B is taken as -B).
// X above B is a fatal error.
real EXPAND_SERIES(real X, real B);

// Moles of water per mole of the species: its link to H2O(aq), or 0.
real H2O_FACTOR(int64 iType, int64 iSpecies);

// Back to the start of a run (the timer not started).
void reset_state();

}  // namespace GENERAL_ROUTINES
