// The results of a solved problem: the readable report in dozi.rs1 and one
// fixed-format line in each of the five table files (or, in the column and
// graph output of a web run, in the rows of the result buffers).
//
// What happens, in order, for one problem (PRINT_RESULTS):
//   1. the per-problem context: which phases and kinds of species are present,
//      the warning flags cleared, the output mode chosen;
//   2. with the first problem, the five table headers (WRITEHEADERS) and, in
//      the buffer mode, the result catalogue (RESULTS_ROUTINES);
//   3. the readable report (PRINT_RS1): problem line, conditions block
//      (PRINT_PRESSTEMPRH), each liquid phase with its species table
//      (PRINT_LIQUIDPHASE, WRITEMODELNAMES) and numbered notes, gases,
//      pressures over the liquid (PRINT_PRESSURES_LIQUID,
//      PRINT_PRESSPROD_LIQUID), solids with their pressures
//      (PRINT_PRESSURES_SOLIDS) and saturation ratios
//      (PRINT_SATURATION_CHECKS), the mixed solid, the phase-rule note. The
//      after-solution checks it calls raise the warning flags;
//   4. in the buffer mode, the screen flags of the catalogue
//      (SETVARFORSCREENOUTPUT);
//   5. the lines of dozi.r2a, .r2b, .r3a, .r3b and .rs4, each composed in a
//      work line of 3874 characters and handed to WRITELINE.
//
// The dumps PRINT_0 to PRINT_5 write intermediate data to the diagnostics
// unit; every delivered caller passes call number 0, so they write nothing.
//
// Names with two spellings: the "W", "G" and "S" flags are LWARN_RH,
// LWARN_PRESS and LWARN_SAT of the context (ErrRH, ErrTraceGas and ErrSat of
// the blocks); RHSHOWN is the RHResult of the conditions block.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/modesofuse.h"
#include "common/phaseproperties.h"
#include "diagnostics/error_routines.h"
#include "diagnostics/massbalance_routines.h"
#include "diagnostics/phaserule_routines.h"
#include "diagnostics/trial_liquids.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

#ifndef ERAZ_WWW_BASE_URL
#define ERAZ_WWW_BASE_URL "/"
#endif

namespace PRINT_ROUTINES {

// ------------------------------------------------------------ settings
// The report's HTML forms (headers in spans, bold titles, HTML note markers):
// on in the web setting. Tests switch it to write both forms from one build.
inline bool HtmlForm = MODESOFUSE::ModeIsWww;
// 1 gives a line to a species of a liquid phase without any amount (when its
// kind allows); the delivered value 0 never does.
inline int64 iPrintZeroSpecies = 0;
// The solver statistics at the end of a report (off in the delivered program).
inline bool PrintStatistics = false;
// The site's base URL that the HTML key of the species columns links from.
inline constexpr std::string_view BaseURL = ERAZ_WWW_BASE_URL;

// Work line of the table files: longer than any line the capacities allow.
inline constexpr std::size_t kWorkLineLength = 3874;

// Densities and volumes of the pure solids as the last report left them
// (1.0E+30 where none is known). Reset at the start of every report.
inline fort::FixedArray<real, 1, 60> RHOSOLIDS{"RHOSOLIDS"};
inline fort::FixedArray<real, 1, 60> VOLSOLIDS{"VOLSOLIDS"};

// The after-solution checks that the report calls, with their print switch
// on. They are reached through this table so that a test can put silent
// checks of its own in their place; a check left empty is not called.
struct AfterSolutionChecks {
  void (*CONSTRAINTEFFECTS_TEST)(const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&,
                                 bool&) = &ERROR_ROUTINES::CONSTRAINTEFFECTS_TEST;
  void (*ERROR_RH)(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&,
                   const fort::FRef<real, 2>&, bool&, bool) = &ERROR_ROUTINES::ERROR_RH;
  void (*ERROR_GASLIQ)(real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                       const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&, bool&,
                       bool) = &ERROR_ROUTINES::ERROR_GASLIQ;
  void (*ERROR_SAT)(real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&,
                    bool) = &ERROR_ROUTINES::ERROR_SAT;
  void (*ERROR_PRESSPRODUCT)(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                             bool) = &ERROR_ROUTINES::ERROR_PRESSPRODUCT;
  void (*ERROR_PRESSSINGLE)(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                            bool) = &ERROR_ROUTINES::ERROR_PRESSSINGLE;
  void (*ERROR_LIQREAC)(real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&,
                        bool&, std::string_view, bool, std::optional<bool>) = &ERROR_ROUTINES::ERROR_LIQREAC;
  void (*ERROR_LIQACTIVITY)(const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, int64, bool&,
                            bool) = &ERROR_ROUTINES::ERROR_LIQACTIVITY;
  // The aqueous phase against the range of compositions the model covers, as
  // the solver judged the result it kept.
  void (*ERROR_LIQRANGE)(const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                         bool) = &ERROR_ROUTINES::RESULT_RANGE_TEST;
  void (*ERROR_PHASERULE)(const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, bool&,
                          bool&, bool) = &PHASERULE_ROUTINES::ERROR_PHASERULE;
  // The bound-proximity and low-acidity tests of a phase ("l" or "o").
  void (*LIQEQL_BOUNDS_TEST)(const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, std::string_view) = &ERROR_ROUTINES::LIQEQL_BOUNDS_TEST;
  void (*GASEQL_BOUNDS_TEST)(const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&) = &ERROR_ROUTINES::GASEQL_BOUNDS_TEST;
  void (*LOW_ACIDITY_TEST)(real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&, std::string_view,
                           bool) = &ERROR_ROUTINES::LOW_ACIDITY_TEST;
  // A result without a liquid phase against the phases that would form.
  void (*ERROR_FORMATION)(real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                          const fort::FRef<real, 2>&, bool&, bool&, bool) = &TRIAL_LIQUIDS::ERROR_FORMATION;
  // The result's totals of the primaries against those supplied.
  void (*ERROR_MASSBALANCE)(const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&, bool&,
                            bool) = &MASSBALANCE_ROUTINES::ERROR_MASSBALANCE;
};
inline AfterSolutionChecks Checks;

// Settings, checks and solid arrays back to their delivered state.
void reset_state();

// ------------------------------------------------------------ the driver
// Writes the report of the current problem (CONTROLANDDIAGNOSTICS::iProblem)
// and, in the "files" and "buffer" output modes, its five table lines (with
// the headers when iProblem is 1). The arguments are only read. A failed
// write of a table record ends the run (WRITELINE).
void PRINT_RESULTS(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                   const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                   const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                   const READCALCPRINT_ROUTINES::PhaseDensitiesRecord& PhaseDensities,
                   const READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord& PhaseSurfTensions);

// Hands a finished work line over: to the file on nUnit as one record (a
// blank, then the line up to its last non-blank), and/or into bufferRow (the
// line up to its last non-blank, blank-padded to the row's length). An
// all-blank line is not handed over and is left as it is. With blank true the
// line is blanked afterwards. A record the file refuses, or a row shorter than
// the line, ends the run with a message naming the unit or both lengths.
void WRITELINE(std::string& lineIn, bool blank, std::optional<int64> nUnit = std::nullopt,
               std::string* bufferRow = nullptr);

// ------------------------------------------------------------ report blocks
// Conditions block: pressure, volume, temperature, the RH with the water
// partial pressure and where the RH comes from. Sets RHResult; the water check
// may raise ErrRH (never cleared).
void PRINT_PRESSTEMPRH(bool AqueousWater, bool OtherLiquidWater, bool VapourWater, real RH, real T, real P, real V,
                       const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                       const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, real& RHResult, bool& ErrRH);

// Partial pressures fixed by the pure solids present. PGASFROMSOLID (26) is
// cleared, then holds each gas pressure printed from a solid equilibrium. A
// reaction that would release a gas kept out with option 3 gets no line. Of
// two gases, one absent and the other at its lower bound, or held only by the
// rests of a result without a liquid (ERROR_ROUTINES::GAS_HELD_BY_RESTS),
// count as neither: the line gives the product, and no pressure is handed on.
void PRINT_PRESSURES_SOLIDS(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                            const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& PGASFROMSOLID,
                            bool& ErrTraceGas);

// A piece of a reaction line: "multiply" 2*NH3(g), "exponent" pNH3**2,
// "pressure" NH3(g). NAME(1:LENNAME) is the name used. Any other instruction
// ends the run.
void CREATE_STRING(int64 ICOEFF, std::string_view NAME, int64 LENNAME, std::string_view TYPESTRING,
                   fort::FChar<40>& STRING, int64& LENSTRING);

void PRINT_PRESSURES_LIQUID(real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                            const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                            const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrRH, bool& ErrTraceGas);
void PRINT_PRESSPROD_LIQUID(real T, const fort::FRef<real, 2>& MOLES_SPECIES,
                            const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES);
void PRINT_SATURATION_CHECKS(real T, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                             const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                             const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrSat);

// Species table of liquid phase IPHASE (1 aqueous, 2 other liquid): records
// of 110 characters. lMolality false shows a dash for every molality.
void PRINT_LIQUIDPHASE(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
                       real SUMMOLES, const fort::FRef<int64, 2>& OPTIONS_SPECIES, bool lNoOrganics,
                       bool lNoModelNames, bool lMolality, int64 IPHASE);
// Whether a species without amount still gets a line of the table.
bool PRINTSPECIES(int64 ITYPE, int64 ISPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 IPHASE);
// The activity-equation name (STRING positions 1-12) and model name (from
// position 13) of a species of phase IPHASE. An unknown equation or model
// number of an organic compound ends the run.
void WRITEMODELNAMES(char* STRING, std::size_t LEN, const fort::FRef<real, 2>& MOLES_SPECIES,
                     const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 ITYPE, int64 ISPECIES, int64 IPHASE);

// ------------------------------------------------------------ dumps
// Call number 0 writes nothing; a block is written when its switch is 1.
void PRINT_0(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
             const fort::FRef<real, 2>& MOLES_SPECIES, int64 I1, const fort::FRef<int64, 2>& LIST_VARIABLES, int64 I2,
             int64 SWITCH, std::string_view CALLER);
void PRINT_2(real RH, real T, real P, real V, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
             const fort::FRef<real, 2>& MOLES_SPECIES, int64 I1, const fort::FRef<int64, 2>& LIST_VARIABLES, int64 I2,
             const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<real, 1>& BOUNDS_LOW, int64 I3,
             int64 NLINCONSTR, const fort::FRef<real, 2>& LIN_CONSTR_ARRAY, int64 I4, int64 NCALL,
             std::string_view CALLER);
void PRINT_3(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, int64 I1,
             int64 NCALL, std::string_view CALLER);
// The electrolyte components of a try (LIST_COMPONENTS (0:32), the count in 0).
void PRINT_1(const fort::FRef<int64, 1>& LIST_COMPONENTS, const fort::FRef<real, 1>& MOLES_COMPONENTS,
             int64 iPrintComponents, int64 iCall, std::string_view ROUTINE);
// The reaction table: iReactionList 1 every reaction, 2 the active ones, 0
// nothing; any other value the headings alone.
void PRINT_4(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 iReactionList, std::string_view ROUTINE);
// The scale factors of the variables (DSCALE, VSCALE must exist).
void PRINT_5(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 iPrintScaleFactors, int64 iCall,
             std::string_view ROUTINE);

}  // namespace PRINT_ROUTINES

// The procedures of the results driver and the per-problem context they share.
namespace PRINT_ROUTINES_PRINT_RESULTS {

struct Context {
  std::string LINEA = std::string(PRINT_ROUTINES::kWorkLineLength, ' ');  // the headers' work line
  real SUMAQUEOUS = 0, SUMOTHER = 0;
  bool LAQUEOUS = false, LOTHERLIQUID = false, LWATERAQ = false, LWATERLIQ = false, LWATERGAS = false;
  bool LTRACEGASES = false, LPURESOLIDS = false, LMIXEDSOLID = false, LSATCHECK = false;
  int64 NORGANICS = 0, ISTART = 3;
  bool LNOORGANICS = true, LNOORGSOLUTES = true, LUNIFAC = false, LCONSTRAINTS = false;
  bool LNOFREEDOM = false, LVOLMISSING = false;
  // Warning flags, one letter each (two flags for A, H and R) in the .r2a line.
  bool LWARN_RH = false, LERR_ACTAQ = false, LERR_ACTLI = false, LWARN_PRESS = false, LWARN_SAT = false;
  // The aqueous phase lies beyond the range of the model: an "X".
  bool LERR_RANGE = false;
  bool LERR_PHASERULE = false, LLOWACID_AQ = false, LLOWACID_LI = false;
  bool LERR_LIQREAC_AQ = false, LERR_LIQREAC_LI = false;
  // A result that does not hold what was supplied: of water, a "W"; of any
  // other primary, a "P" (like a phase-rule violation, a result that cannot
  // be the equilibrium of the system as given).
  bool LERR_MASS_WATER = false, LERR_MASS_SOLUTE = false;
  // The problem gives its total of water (water options 2 to 4).
  bool LWATERGIVEN = false;
  std::string OUTPUTMODE = "none";  // "files", "buffer" or "none"
  fort::FixedArray<real, 1, 26> PGASFROMSOLID{"PGASFROMSOLID"};
  real RHSHOWN = 0;
  real DENSAQ = 0, VOLAQ = 0, SURFTENSAQ = 0, DENSLI = 0, VOLLI = 0, SURFTENSLI = 0;
};

// Presence flags, flags cleared, output mode (steps 1 to 9 of the driver).
void SETCONTEXT(Context& c, const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                const fort::FRef<real, 2>& MOLES_SPECIES);

void WRITEHEADERS(Context& c);

void PRINT_RS1(Context& c, int64 iProblem, int64 iFail, real RH, real T, real P, real V,
               const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 2>& ACTCOEFFS_SPECIES,
               const READCALCPRINT_ROUTINES::PhaseDensitiesRecord& PhaseDensities,
               const READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord& PhaseSurfTensions,
               const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// The note marker "(n)" (or its HTML form).
std::string NUMNOTESTRING(int64 n);
// The note on the built-in data of added solutes of DATATYPE ("activity",
// "density", "aminium", "surftens"); numbered INOTE + 1 when INOTE is given.
void PRINTEXTRAPROPERTIES_NOTES(std::string_view DATATYPE, int64* INOTE = nullptr);
// STRING as lines broken at the first blank at or after WIDTH + NEXTRACHARS + 1.
void SPLITANDWRITESTRING(int64 unit, std::string_view layout, std::string_view STRING, int64 WIDTH,
                         int64 NEXTRACHARS = 0);

void SETVARFORSCREENOUTPUT(Context& c, const fort::FRef<int64, 2>& OPTIONS_SPECIES);

void PRINT_R2A(Context& c, int64 iProblem, int64 iFail, int64 nMin, int64 nOpt, int64 nCall, real RHSHOWN, real T,
               real P, real V, const fort::FRef<real, 2>& MOLES_SPECIES, real VOLAQ,
               const fort::FRef<real, 1>& VOLSOLIDS, std::string_view OUTPUTMODE, bool blank);
void PRINT_R2B(Context& c, int64 iProblem, const fort::FRef<real, 2>& MOLES_SPECIES, real VOLLI,
               std::string_view OUTPUTMODE, bool blank);
void PRINT_R3A(Context& c, int64 iProblem, real T, real P, real V, const fort::FRef<real, 2>& MOLES_SPECIES,
               const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, real SUMAQUEOUS, real DENSAQ, real SURFTENSAQ,
               const fort::FRef<real, 1>& PGASFROMSOLID, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
               const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::string_view OUTPUTMODE, bool blank);
void PRINT_R3B(Context& c, int64 iProblem, const fort::FRef<real, 2>& MOLES_SPECIES,
               const fort::FRef<real, 2>& ACTCOEFFS_SPECIES, real SUMOTHER, real DENSLI, real SURFTENSLI,
               std::string_view OUTPUTMODE, bool blank);
void PRINT_RS4(int64 iProblem, std::string_view OUTPUTMODE, bool blank);

}  // namespace PRINT_ROUTINES_PRINT_RESULTS
