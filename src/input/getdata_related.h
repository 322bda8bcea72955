// Data of the problem readers: the field table of a problem line, the reader's
// run-wide limit on the number of values, and the problem record of the "dll"
// setting.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace GETDATA_RELATED {

// A problem line holds at most 81 + 7 x 20 values (20 organic compounds).
inline constexpr int64 nNumbersCapacity = 221;
// The leading positions whose type is checked against TYPENUMBER.
inline constexpr int64 NINTEGERREALTESTS = 21;
// Number of entries of the field table (positions 22 to 81 are the solid pairs).
inline constexpr int64 nFieldTable = 81;
// Solids that the pairs of a problem line or record may name.
inline constexpr int64 nSolidsInModel = 30;

// The field table: what each position of a problem line means, and its type
// ("real   " or "integer", always 7 characters).
std::string_view DESCRIPTION(int64 position);
std::string_view TYPENUMBER(int64 position);

// The largest number of values a line may carry, fixed by the first line read
// (81 + 7 x nOrg); 0 until then.
inline int64 nMaxNumbers = 0;

// The values of the problem being read as the user entered them, for the
// messages that refuse one: a refused value is shown as it was entered
// (1e-5000 on a line, 80 typed in the web form), not as the number it reads
// as, and named by the field that holds it. `field` is how a message names
// that field: "field 6" of a problem line, "form field water_var" of the web
// form, or for a value that a parametric series works out for each point,
// that point and the series' fields. Both are empty for a problem handed
// over in the record of the "dll" setting, and the text is empty for a value
// that nobody typed (a point of a series, an absent form field).
struct EnteredValue {
  std::string text;
  std::string field;
};
// Where the problem being read came from.
enum class EnteredFrom { Record, Line, Form };
inline EnteredFrom EnteredSource = EnteredFrom::Record;
// Positions 1 to 21 of a problem line by position (their fields of the form).
inline std::array<EnteredValue, NINTEGERREALTESTS> EnteredLineValues;
// The option of each inorganic solid: on a line the option of the last pair
// that names it (none when no pair does), on the form its field.
inline std::array<EnteredValue, nSolidsInModel> EnteredSolidOptions;
// The amounts of the organic compounds, by compound.
inline std::array<EnteredValue, 20> EnteredOrganicAmounts;
// The six option groups of the organic compounds, in the order of a problem
// line, and their options by group and compound. The web form gives the salt
// option as three fields, one per salt: there the group's entry is empty and
// the fields are those of EnteredAmineSaltOptions (SO4--, NO3-, Cl-).
enum OrganicOptionGroup : std::size_t { kOrgGas, kOrgSolid, kOrgMixedSolid, kOrgDissociation, kOrgLiqLiq, kOrgSalt };
inline constexpr std::size_t nOrganicOptionGroups = 6;
inline std::array<std::array<EnteredValue, 20>, nOrganicOptionGroups> EnteredOrganicOptions;
inline std::array<std::array<EnteredValue, 20>, 3> EnteredAmineSaltOptions;
// A word of the problem line that joins two numbers by a comma ("298,15"):
// a decimal comma, which parts them, so that the values after it stand one
// field on; empty when the line has none.
inline std::string EnteredDecimalComma;
// The sentence that tells how that comma was read, for a refusal of the line;
// empty without one.
std::string DECIMALCOMMANOTE();
// Ends a refusal of the problem being read: `text` (what it gives and what to
// change), then the routine that stops, and the run ends. A line that writes
// a decimal comma is first told how the comma was read: its values then
// stand in other fields than meant, which is the likely fault.
[[noreturn]] void REFUSEPROBLEM(std::string_view text, std::string_view routine);
// Forgets the values of the problem before: the source is the record again.
void CLEARENTEREDVALUES();
// The value of position 1 to 21 of the problem as entered.
const EnteredValue& ENTEREDFIELD(int64 position);
// The amount of species (iType, iSpecies) as entered: positions 7 to 15 for
// the inorganic ions and NH3, the organic amounts for the neutral organic
// species (either liquid phase). Empty for any other species.
const EnteredValue& ENTEREDAMOUNT(int64 iType, int64 iSpecies);
// The water value (position 6) as entered.
const EnteredValue& ENTEREDWATER();
// The option of inorganic solid i as entered; empty for an organic solid.
const EnteredValue& ENTEREDSOLIDOPTION(int64 iSolid);

// The kind of an interactive web problem, read from the form with the problem.
inline int64 InteractiveType = 0;

// The series settings of a parametric web run ("parametric_start",
// "parametric_stop", "parametric_var1", "parametric_var2"), read from the form
// with the problem; the kind and the number of points of the series are kept
// with the series itself (WWW_ROUTINES::ParametricType, ParametricPoints).
inline real ParametricStart = 0;
inline real ParametricStop = 0;
inline int64 ParametricVar1 = 0;
inline int64 ParametricVar2 = 0;

// The switches of the form's water options: "eql_ice" (a fixed relative
// humidity is taken over ice) and "no_eql_h2og" (a given total of water is not
// equilibrated with the gas phase).
inline bool EQLWITHICE = false;
inline bool NOEQLH2OG = false;

// The address of the calculation page that the graph pages link back to
// ("parametric_page"; graph output only, blank otherwise).
inline fort::FChar<100> PrevPageLocation;

// One organic compound of the problem record.
struct OrganicRecord {
  int64 GasOpt = 0;
  int64 SolidOpt = 0;
  int64 MixedSolidOpt = 0;
  int64 DissocOpt = 0;
  int64 LiqLiqOpt = 0;
  int64 SaltOpt = 0;
  real Amount = 0;
};

// The problem record handed over by a calling program in the "dll" setting; it
// mirrors the problem line field for field.
struct InputVarRecord {
  fort::FixedArray<OrganicRecord, 1, 20> ORGANIC{"ORGANIC"};
  int64 WaterOptionIn = 0;
  int64 WaterDissocIn = 0;
  fort::FixedArray<int64, 1, 5> IGASOPTIONS{"IGASOPTIONS"};
  int64 NSOLIDOPTIONS = 0;
  fort::FixedArray<int64, 1, 2, 1, 30> ISOLIDOPTIONS{"ISOLIDOPTIONS"};
  int64 nOrgInCall = 0;
  int64 DensitySwitchIn = 0;
  int64 SurfTensSwitchIn = 0;
  real TemperatureIn = 0;
  real PressureIn = 0;
  real VolumeIn = 0;
  real WaterValueIn = 0;
  fort::FixedArray<real, 1, 9> INORGMOLES{"INORGMOLES"};
};

void reset_state();

}  // namespace GETDATA_RELATED
