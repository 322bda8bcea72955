// Readers of one problem: the next line of the input file, the values of a
// problem line, the problem record of the "dll" setting.
#pragma once

#include <string>
#include <string_view>

#include "input/getdata_related.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace GETDATA_ROUTINES {

// The caller's line buffer: a problem line holds at most this many characters.
inline constexpr int64 kLineLength = 1300;

// Reads the next non-blank line of the input file (unit nUnit_Dat) into LINE.
// ENDOFFILE is 0 when a problem line was read and -1 at the end of the input
// (end of the file, or a line that begins with "END").
void GETLINE(fort::FChar<kLineLength>& LINE, int64& ENDOFFILE);

// Splits a problem line into its values, checks their number and types and
// stores them. Only the entries that the line names are written; every fault
// of the line ends the run with a message naming the problem.
void READFROMLINE(std::string_view LINE, real& T, real& P, real& V, real& WATER_VAR,
                  const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                  const fort::FRef<real, 1>& ORGAMOUNTS, const fort::FRef<int64, 1>& ORGGASOPTIONS,
                  const fort::FRef<int64, 1>& ORGSOLIDOPTIONS, const fort::FRef<int64, 1>& ORGMIXEDOPTIONS,
                  const fort::FRef<int64, 1>& ORGDISSOCOPTIONS, const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS,
                  const fort::FRef<int64, 1>& ORGSALTOPTIONS, int64 nOrg);

// Copies a problem handed over as a record into the same scalars and arrays.
void READFROMVAR(const GETDATA_RELATED::InputVarRecord& InputVar, real& T, real& P, real& V, real& WATER_VAR,
                 const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                 const fort::FRef<real, 1>& ORGAMOUNTS, const fort::FRef<int64, 1>& ORGGASOPTIONS,
                 const fort::FRef<int64, 1>& ORGSOLIDOPTIONS, const fort::FRef<int64, 1>& ORGMIXEDOPTIONS,
                 const fort::FRef<int64, 1>& ORGDISSOCOPTIONS, const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS,
                 const fort::FRef<int64, 1>& ORGSALTOPTIONS, int64 nOrg);

// Classifies a text as "integer", "real" or "invalid" (GETTYPE, 7 characters).
// The text is left-adjusted in place. STATUS is 0 for a number, 1 or -1 for an
// invalid text (the sign of the status of the failed read).
void TESTNUMBER(std::string& TEXT, fort::FChar<7>& GETTYPE, int64& STATUS);

// Readers of the web form ("www" setting). LineIn is the decoded form data;
// every key is read through the web front end's typed readers, whose errors
// (a field missing or blank where it must be given, a value that cannot be
// read) write an HTML error paragraph and end the run. The values are not
// checked here: the input driver checks them as it checks a problem line.

// The run settings "wwwInputMode" and "wwwOutputMode" (under the controls in
// force) and "wwwUsageType" ("unknown" when the form lacks it or leaves it
// blank); it leaves the controls as it found them. They are read before the
// page has its head, which they decide; the other values of the form are
// read after it ("iCaseInorg" and "nCompounds" by the organic set-up), so
// that a refusal of one comes on a whole page.
void WWWREADPARAMETERS(std::string_view LineIn);

// The address of the calculation page ("parametric_page", which must be given)
// into PrevPageLocation for graph output; blanks for any other output. Only a
// relative address or an http(s) address is taken: any other text (a script
// address, for one) is refused with an error paragraph.
void WWWREADPREVPAGELOCATION(std::string_view LineIn);

// The inorganic part of a problem: temperature, pressure, volume, water value,
// the amounts of the primary ions and NH3, the options of the solids and
// gases, the water switches and the control values of interactive and
// parametric runs. A missing or blank key reads as 0, but for a field that
// the run of one problem or of a series (wwwInputMode) needs: the
// temperature, pressure, volume, water option and water value, and the
// start, stop and points of a series (and its ions, for a series that
// exchanges them), each where the water option and the kind of series use
// it. Such a field, missing or empty, is refused with what it takes.
void WWWREADINORGAMOUNTSOPTIONS(std::string_view LineIn, real& T, real& P, real& V, real& WATER_VAR,
                                const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES);

// The amounts and options of the organic compounds 1 to nOrg (keys such as
// organic_03 or SolidAmineClOption_12); only the arrays passed are filled. A
// missing or blank key reads as 0; the salt keys add their codes (1 sulphate,
// 2 nitrate, 4 chloride) to ORGSALTOPTIONS when they are 4.
void WWWREADORGAMOUNTSOPTIONS(std::string_view LineIn, int64 nOrg, const fort::FRef<real, 1>* ORGAMOUNTS,
                              const fort::FRef<int64, 1>* ORGGASOPTIONS, const fort::FRef<int64, 1>* ORGSOLIDOPTIONS,
                              const fort::FRef<int64, 1>* ORGMIXEDOPTIONS, const fort::FRef<int64, 1>* ORGDISSOCOPTIONS,
                              const fort::FRef<int64, 1>* ORGLIQLIQOPTIONS, const fort::FRef<int64, 1>* ORGSALTOPTIONS);

// The form field of the amount of an aqueous ion (iType 1 or 2), as the form
// readers read it ("ammonium"); empty for an ion whose amount the form does
// not give (HSO4-, OH-).
std::string_view WWWAMOUNTKEY(int64 iType, int64 iSpecies);

// The problem of the web form as the user entered it, for the messages that
// refuse it (GETDATA_RELATED::EnteredLineValues and the others): each value
// from the temperature to the NH3, the water and gas options, the solid
// options and the amounts of the nOrg organic compounds, named by its form
// field and shown as typed there, in place of the problem line that a
// parametric series writes for each point. A value that the series works out
// (the quantity it varies, the ions it exchanges, the parcel of an altitude
// series) keeps no text and is named by the point and the series' fields.
void WWWENTEREDVALUES(std::string_view LineIn, int64 nOrg);

}  // namespace GETDATA_ROUTINES
