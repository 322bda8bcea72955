// The problem input driver and the routines around it: reading, checking and
// building one problem (options, active reactions, links to the primary
// species, variables), and the run-wide reaction adjustments it makes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace GETDATA_RELATED {
struct InputVarRecord;
}

namespace INPUT_ROUTINES {

// ------------------------------------------------------------ run-wide data
// For each primary species (iType, iSpecies): (iType, iSpecies, 1, 0) is the
// number of links, at most 45; link n holds in (iType, iSpecies, 1..4, n) the
// type and index of a species that contains the primary, the stoichiometric
// number of that species in its forming reaction and the stoichiometric
// number of the primary in it. Link 1 is the primary itself. Rebuilt for
// every problem from the whole reaction table, active reactions or not.
inline constexpr int64 nPrimaryIndexMax = 25;
inline constexpr int64 nLinksMax = 45;
inline fort::FArray<int64, 4> NPRIMARY_LINKS_R("NPRIMARY_LINKS_R", 9, nPrimaryIndexMax, 4, fort::Dim(0, nLinksMax));

// True until the first problem of the run has been read and built.
inline bool lFirstCall = true;
// First text of every message of the input checks.
inline fort::FChar<40> ErrorPrefix;
// Reader of the "dll" setting for the whole run: "line" or "variable".
inline fort::FChar<8> InputMode;
// How the inorganic ions may enter the second liquid phase (1, 2 or 3).
inline int64 iCaseInorg = 0;
// Organic compounds of the run (0 to 20), fixed by the first problem.
inline int64 nOrg = 0;
inline constexpr int64 nOrgMax = 20;
// Phase presence of each organic compound.
inline fort::FArray<int64, 1> ICASEORG("ICASEORG", 22);
// The organic cases of the problem: 25 rows by 3 columns (neither acid nor
// amine, acid, amine).
inline fort::FArray<bool, 2> LCASESORG("LCASESORG", 25, 3);
// Amounts and options of the organic compounds of the problem.
inline fort::FArray<real, 1> ORGAMOUNTS("ORGAMOUNTS", nOrgMax);
inline fort::FArray<int64, 1> ORGGASOPTIONS("ORGGASOPTIONS", nOrgMax);
inline fort::FArray<int64, 1> ORGSOLIDOPTIONS("ORGSOLIDOPTIONS", nOrgMax);
inline fort::FArray<int64, 1> ORGMIXEDOPTIONS("ORGMIXEDOPTIONS", nOrgMax);
inline fort::FArray<int64, 1> ORGDISSOCOPTIONS("ORGDISSOCOPTIONS", nOrgMax);
inline fort::FArray<int64, 1> ORGLIQLIQOPTIONS("ORGLIQLIQOPTIONS", nOrgMax);
inline fort::FArray<int64, 1> ORGSALTOPTIONS("ORGSALTOPTIONS", nOrgMax);
// The organic compound file and the ion-organic parameter file.
inline constexpr std::string_view OrgFileName = "dozi.org";
inline constexpr std::string_view ParFileName = "dozi.par";
// Largest fraction of undissociated NH3 in the cation content (web setting).
inline constexpr real NH3FractionLimit = 0.99Q;

// The water dissociation case, carried from one problem to the next: 'd'
// (decided by the problem), 'y' (water dissociates), 'n' (it does not); NUL
// before the first problem.
inline char WaterDissocCase = '\0';

// Whether the relative humidity of the problem is that of saturation over ice
// (water option -1), worked out by INPUT, which then solves it as a fixed
// humidity (option 1): the report tells the two apart by it.
inline bool HumidityOverIce = false;

// The relative humidity of the problem just read, where its water is one
// (water options 1 and -1), and the greatest that the input takes at its
// temperature and options: the model's range, and where ice may form,
// saturation over ice. Both 0 where the water is a total. The advice of a
// result beyond the model's range offers a higher humidity only where the
// input would take one.
struct HumidityRange {
  real given = 0;
  real highest = 0;
};
inline HumidityRange HumidityTaken{};
// The solids that the options of the problem just read switch off (3 or 4),
// as the line gives them: the input switches off others itself (those that
// cannot form at the humidity), which the same advice does not offer.
inline std::vector<int64> SolidsSwitchedOff{};

// The reaction that moves H+ into the second liquid phase (0: not looked for yet).
inline int64 iTransferReaction = 0;
// The dissociation reactions of organic compounds in the second liquid phase,
// collected once: entry 0 is their number.
inline constexpr int64 nAcidDissocMax = 62;
inline fort::FArray<int64, 1> IACIDDISSOCSTORE("IACIDDISSOCSTORE", fort::Dim(0, nAcidDissocMax));
inline bool lAcidDissocCollected = false;

// ------------------------------------------------------------ the driver
// Reads, checks and builds one problem. The caller has cleared LIST_VARIABLES,
// MOLES_SPECIES and OPTIONS_SPECIES to 0 and ACTIVEREACTIONS to -99, and passes
// either both line texts or the record of the "dll" setting.
void INPUT(real& RH, real& T, real& P, real& V, const fort::FRef<real, 2>& MOLES_SPECIES,
           const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 2>& LIST_VARIABLES,
           const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::optional<std::string_view> wwwLineIn = std::nullopt,
           std::optional<std::string_view> otherLineIn = std::nullopt,
           const GETDATA_RELATED::InputVarRecord* InputVar = nullptr);

// ------------------------------------------------------------ building a problem
// Turns the checked amounts and options into the problem the optimiser solves:
// neutralisation, the water dissociation case, the option of every species,
// the active reactions, the links to the primaries, the solids that cannot
// form, and the list of variables.
void PROCESS_INPUT(real RH, real T, const fort::FRef<real, 2>& MOLES_SPECIES,
                   const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 2>& LIST_VARIABLES,
                   const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<bool, 2>& LCASESORG,
                   int64 iCaseInorg, const fort::FRef<int64, 1>& ICASEORG);

// Rebuilds NPRIMARY_LINKS_R from the primary marks and the reaction table.
void SET_PRIMARY_LINKS();

// Switches off the solids that cannot form: deliquesced and dehydrated solids
// at a fixed relative humidity, solids without data, a lone component of the
// solid mixture, and ice above the freezing point.
void ELIMINATE_SOLIDS(real T, real RH, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                      const fort::FRef<int64, 1>& ACTIVEREACTIONS);
// At a fixed relative humidity, switches off the higher hydrate of each pair
// that would lose water to the gas.
void ELIMINATE_HYDRATES(real RH, real T, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// Diagnostic listing of the reactions to the diagnostics unit: SWITCH 0
// writes nothing, 1 every reaction, 2 the active ones.
void PRINTREACTIONLIST(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 SWITCH, std::string_view CALLER);

// Makes H+ of the second liquid phase a primary species (FLAG 1) or a species
// formed from H+(aq) (FLAG 0); any other FLAG changes nothing.
void ADJUSTH2OREACTION(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 FLAG);
// The same, and the dissociation reactions of organic compounds in the second
// liquid phase written with H+ of that phase (FLAG 1) or of the aqueous phase.
void ADJUSTDISSOCREACTIONS(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 FLAG);

// Appends the solid-to-gas decompositions of the organic solids to NSOLID_TO_GAS.
void SETSGREACTIONS();

// ------------------------------------------------------------ plausibility checks
// LWATERCHECK: whether the system's water, all as vapour with the air, reaches
// the lowest relative humidity RHLIMITS(1); otherwise MOLES_REQUIRED is the
// least amount of water that would.
void WATER_CHECK(real T, real P, real V, const fort::FRef<real, 1>& RHLIMITS, const fort::FRef<real, 2>& MOLES_SPECIES,
                 real& MOLES_REQUIRED, bool& LWATERCHECK);
// The code of the solute amounts: 0 plausible, -1 negative, 1 below the
// minimum, 2 above the maximum (the last offender counts), 3 no solute,
// 4 H+ and OH- together in one liquid phase.
void SOLUTES_CHECK(const fort::FRef<real, 2>& MOLES_SPECIES, real DUM_MIN, real DUM_MAX, int64& ISOLUTECHECK);
// The NH3 content of a web problem: no ions besides NH3, or too much NH3
// left after combining it with the H+ available.
void WWWNH3_CHECK(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& ORGAMOUNTS,
                  const fort::FRef<int64, 1>& ORGDISSOCOPTIONS, const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS,
                  const fort::FRef<int64, 1>& ICASEORG, int64 nOrg, bool& LFLAGWWWNH3NOIONS, bool& LFLAGWWWNH3CONC);

// The warmest temperature with two decimals at which the model takes the
// humidity of saturation over ice (water option -1; 273.13 K in the models
// whose highest relative humidity is 0.9999), 0 where it takes none.
real WARMEST_ICE_TEMPERATURE();

// Back to the start of a run.
void reset_state();

}  // namespace INPUT_ROUTINES
