// The user's organic compounds: reading the organic compound file and the
// ion-organic parameter file, and applying the organic amounts and options of
// a problem.
//
// How the organic compound file is read, in order:
//   - GETPROPERTYVALUESTRING finds every item by a forward search for its
//     marker (the text after the first ':' of the line is the value); in the
//     "www" setting the value comes from a field of the web form instead;
//   - READORGANICHEADER reads the header items (inorganic case, number of
//     compounds, exclusion of water, UNIFAC master file);
//   - READORGANICPROP reads the items of one compound into an OrganicRecord,
//     testing each value (TESTORGANICPROPERTY, TESTMODELANDEQUATION) and
//     storing the activity settings in the run-wide tables of REFERENCE3;
//     NUMSUBSTRINGS counts the parameters of a McGlashan equation.
//
// ORGANICPROPERTIES, run once on the first problem, reads the header and then,
// compound by compound, the record, creating the compound's solute, component,
// ions, gas, solid and aminium salts (ASSIGN*) and registering them with the
// density and surface-tension stores; after the last compound it registers the
// salts of the new ions, corrects the organic gases for the infinite-dilution
// activity coefficients (ADJUSTGASTHERMOPROP) and sets the species counts.
//
// The ion-organic parameter file is read by READIONORGPARAMETERS, and the
// organic amounts and options of each problem are applied by PROCESSORGANICDATA.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "activity/otheractcoeff_routines.h"
#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace ORGANIC_ROUTINES {

// ------------------------------------------------------------ entries of the run
// Reads the organic compounds (from the text in the "www" setting, otherwise
// from the file open on nUnit_Org), sets iCaseInorg, ICASEORG(1..nOrg) and
// nOrg and extends the run-wide species, reaction, component and
// thermodynamic tables and the species counts (nCations, nAnions, nNeutrals,
// nGases, nSolids, NAN, NNEUT; NCAT keeps the built-in cations). Compound i is
// the neutral i + 2 and the component i + 12; organic reactions are numbered
// from 50 without gaps, each compound's in the order solute transfer, anions,
// cations, gas, solid (and its solid-mixture component), salts SO4, NO3, Cl.
// With 0 compounds nothing but the two header items is read and nothing
// changes. Every failure ends the run with a message; among them a compound
// with both a first acid and a first amine constant, and a file that asks for
// more entries than a table holds.
void ORGANICPROPERTIES(std::string_view LineIn, int64& iCaseInorg, const fort::FRef<int64, 1>& ICASEORG, int64& nOrg,
                       int64 nLength);

// Reads the ion-organic parameters from the file open on nUnit_Org, at its
// start: after free lines, the line holding "Lambda(N, H+)   :" and the NH4+
// and Na+ lines (LAMBDANC), a line passed over, the six anion lines (LAMBDANA;
// the chloride line, holding "Lambda(N, Cl-)", sets nothing), a line passed
// over and the 18 cation-anion lines (ZETANCA). Each data line holds, after
// its first ':', one pair (compound number, value) per organic compound: 999
// as the number sets nothing, fewer pairs than compounds set those given.
// Every parameter is checked first; any failure ends the run with a message.
void READIONORGPARAMETERS();

// Returns only when compound k is one of the run's organic compounds and
// |value| is at most 0.2 (kind "LambdaNC" or "LambdaNA") or 0.05 ("ZetaNCA");
// c and a (cation, anion) are for the message.
void TESTIONORGANICPARAMETER(std::string_view kind, real value, int64 k, int64 c, int64 a);

// Enters the organic amounts and options of a problem into MOLES_SPECIES and
// OPTIONS_SPECIES and fills the organic cases LCASESORG: rows 1 to 7 by
// phase presence and dissociation in force, column by kind (1 neutral,
// 2 acid, 3 amine) of each compound with a positive amount; rows 8 to 11
// summarise them.
void PROCESSORGANICDATA(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<bool, 2>& LCASESORG, const fort::FRef<real, 1>& ORGAMOUNTS,
                        const fort::FRef<int64, 1>& ORGGASOPTIONS, const fort::FRef<int64, 1>& ORGSOLIDOPTIONS,
                        const fort::FRef<int64, 1>& ORGMIXEDOPTIONS, const fort::FRef<int64, 1>& ORGDISSOCOPTIONS,
                        const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS, const fort::FRef<int64, 1>& ORGSALTOPTIONS,
                        int64 iCaseInorg, const fort::FRef<int64, 1>& ICASEORG, int64 nOrg);

// The species index of the product of the first organic reaction (50 on)
// that forms, from the neutral S of a compound (aqueous or second liquid
// phase), its pure solid or hydrate (ITYPE 4), its component of the ideal
// solid mixture (9) or its gas (5); with IANION, for ITYPE 4 or 9, its
// aminium salt with the aqueous anion IANION. 0 when there is none.
int64 IFINDORGANICPRODUCT(int64 ISPECIES, int64 ITYPE, std::optional<int64> IANION = std::nullopt);

// The first organic reaction (50 on) that protonates the amine whose neutral
// (either liquid phase) is ISPECIES, the aqueous one where the amine has
// both; 0 for a compound that is no amine.
int64 IAMINEPROTONATION(int64 ISPECIES);

// The codes of the aminium salts in an organic salt option, a sum of codes:
// with SO4-- 1, with NO3- 2, with Cl- 4.
inline constexpr std::array<int64, 3> ORGANICSALTCODES = {1, 2, 4};

// Applies the organic salt option ISALTOPTION of the compound whose neutral
// is ISPECIES: the salts it names get option 4; all those the amine has get
// option 3 when its protonation is switched off. An option above 7, an option
// for a compound that is not an amine, or a named salt that does not exist
// (while the protonation is in force) ends the run with a message.
void SETORGSALTOPTIONS(const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 ISALTOPTION, int64 ISPECIES);

// ------------------------------------------------------------ the organic compound file
// Length of a line of the file as it is searched, and of an item's value.
inline constexpr int64 kValueLength = 200;
using ValueText = fort::FChar<kValueLength>;

// Largest number of organic compounds of a run.
inline constexpr int64 nOrgCompoundsMax = 20;

// Lines that one search for an item reads at most, the item's line included.
inline constexpr int64 kMaxLinesSearched = 500;

// The value of one item.
//
// "file" and "dll": reads lines of nUnit_Org forwards from the current
// position until one holds MARKER (without its trailing blanks) within its
// first 200 characters, and returns in STRING the text after the first
// STARTMARKER of that line, padded with blanks; the unit is left after that
// line. The run ends with a message when MARKER is blank, the file ends or
// fails, 500 lines pass without it, the line holds no STARTMARKER, or (for
// every marker but the one that opens a compound, "+ 3a ") a line that opens
// a compound comes first: the item is then missing from compound iCmpnd (0
// for a header item), and no later compound's value is taken for it.
//
// LINEVALUE, when passed, receives the value as the whole line holds it (the
// text after the STARTMARKER to the end of the line, not cut at its 200th
// character), so that a reader can tell a value that the cut shortened.
//
// "www": STRING is the value of the form field KEY in LINEIN; ICONTROL says
// whether a blank (-1: error) and a missing field (-1, 0: error) stop the run.
// LINEVALUE is left empty.
void GETPROPERTYVALUESTRING(std::string_view LINEIN, std::string_view KEY, std::string_view MARKER,
                            std::string_view STARTMARKER, ValueText& STRING, int64 ICONTROL, int64 iCmpnd = 0,
                            std::string* LINEVALUE = nullptr);

// Reads the header items of the organic compound file: the inorganic case
// (1 to 3) into iCaseInorg and the number of compounds (0 to 20) into
// nOrgCompounds; with at least one compound also the exclusion of water from
// the second liquid phase (ORGANIC_RELATED::ExcludeWater) and the name of the
// UNIFAC master file (UNIFAC_RELATED::UnifacMasterFile, unchanged when
// blank). The numbers are read as READORGANICPROP reads them. A bad value
// ends the run with a message that names the item (or form field) and shows
// the value as typed.
void READORGANICHEADER(std::string_view LINEIN, int64& iCaseInorg, int64& nOrgCompounds);

// The number of items on LINEIN (runs of characters other than blanks and
// commas); LINEIN comes back shifted left. More than NMAXNUMBERS items end
// the run with a message.
int64 NUMSUBSTRINGS(std::span<char> LINEIN, int64 NMAXNUMBERS);
inline int64 NUMSUBSTRINGS(ValueText& LINEIN, int64 NMAXNUMBERS) {
  return NUMSUBSTRINGS(std::span<char>(LINEIN.data(), kValueLength), NMAXNUMBERS);
}

// A value of the organic set-up as a message shows it: what holds it (the
// item of the organic compound file, as 'the item "+ 3b" of added organic
// compound number 2 in the file dozi.org', or the field of the web form, as
// "form field MolarMass_02"), the text typed there (empty: left blank), and
// the advice for a value outside its range (empty: one within that range).
struct TypedValue {
  std::string source, text, advice;
};

// Returns only when Value lies within the permitted range (bounds included)
// of the first property whose name begins with Name; otherwise, or when no
// property matches, ends the run with a message naming compound iCmpnd and,
// where TYPED is passed, the value as typed, what holds it and what to give.
// A value that is not a number is outside every range.
void TESTORGANICPROPERTY(std::string_view Name, real Value, int64 iCmpnd, const TypedValue* TYPED = nullptr);

// Returns only when the activity model and equation of compound iCmpnd in
// phase iPhase (1 aqueous, 2 other liquid), as held in REFERENCE3, are each
// 1 to 4 and may be used together in that phase; otherwise ends the run with
// a message (the combination message lists the allowed pairs). EQUATION and
// MODEL, where passed, are the two values as typed: a number outside 1 to 4
// is then shown as typed, with what holds it and what to give.
void TESTMODELANDEQUATION(int64 iCmpnd, int64 iPhase, const TypedValue* EQUATION = nullptr,
                          const TypedValue* MODEL = nullptr);

// The values of one organic compound as the file gives them. Reals and
// integers not given are 0 (texts blank); lnf_Tr, lnf_dT and lnf_dT2 are
// -32768 where they are to be computed. Units: g mol-1, cm3 mol-1, mol kg-1,
// kJ mol-1 for enthalpies, J mol-1 K-1 for heat capacities, atm.
struct OrganicRecord {
  fort::FChar<30> COMPOUNDNAME;
  real MolarMass = 0, MolarVolume = 0;
  real Kdissoc1 = 0, deltaH_Dissoc1 = 0;
  fort::FChar<30> ANIONNAME1;
  real Kdissoc2 = 0, deltaH_Dissoc2 = 0;
  fort::FChar<30> ANIONNAME2;
  real KdissocAmine1 = 0, deltaH_DissocAmine1 = 0;
  fort::FChar<30> AMINECATIONNAME1;
  real KdissocAmine2 = 0, deltaH_DissocAmine2 = 0;
  fort::FChar<30> AMINECATIONNAME2;
  real a_ws = 0, b_ws = 0, a_sw = 0, b_sw = 0, c1 = 0, c2 = 0;
  real KH = 0, deltaH_KH = 0, deltaCp_KH = 0;
  real p0 = 0, deltaH_p0 = 0, deltaCp_p0 = 0;
  real lnf_Tr = 0, lnf_dT = 0, lnf_dT2 = 0;
  real Ks = 0, MolarVolSolid = 0, deltaH_Ks = 0, deltaCp_Ks = 0;
  int64 nH2Ohydration = 0;
  real KS_AmineSO4 = 0, MolarVol_AmineSO4 = 0, deltaH_AmineSO4 = 0, deltaCp_AmineSO4 = 0;
  real KS_AmineNO3 = 0, MolarVol_AmineNO3 = 0, deltaH_AmineNO3 = 0, deltaCp_AmineNO3 = 0;
  real KS_AmineCl = 0, MolarVol_AmineCl = 0, deltaH_AmineCl = 0, deltaCp_AmineCl = 0;
};

// The value of lnf_Tr, lnf_dT and lnf_dT2 that asks for them to be computed.
inline constexpr real kLnfNotGiven = -32768.0Q;

// Reads the items of compound iCmpnd (1 to 20) from the current position of
// the organic compound file (or, "www", from the form data LINEIN) into REC
// and its phase presence into iCaseOrg; sets the compound's activity
// equations, models and parameters in REFERENCE3 (both phases: the phase the
// compound is absent from copies the other), its VSOLUTES_R entry, and
// registers its UNIFAC groups at most once.
//
// A number is read as a problem line reads one (STRING_ROUTINES::
// NUMBERSYNTAX; a whole number for the integer items), in the file from the
// first 50 characters after the item's colon (what follows them is not read;
// all blank reads as 0), from the form as its field holds it; each number of
// a parameter list likewise. A value is never read as another number: a
// comma or a blank inside a number, text after it, a number that runs past
// those 50 characters or past the 200th character of its line, or one beyond
// binary128 or the integers ends the run with a message naming the item (or
// form field), the value as typed and what to write. So do a blank short name
// of the compound or of an ion it forms, a molar mass of 0 or less, more than
// 10 parameters of a McGlashan equation and a value outside its range.
void READORGANICPROP(std::string_view LINEIN, OrganicRecord& REC, int64& iCaseOrg, int64 iCaseInorg, int64 iCmpnd);

// ------------------------------------------------------------ organic gases
// Corrects the standard Gibbs energy, enthalpy and first heat-capacity
// coefficient of each compound's gas (type 5, index ARRAYGASINDEX(i); 0: no
// gas) at 298.15 K for the compound's infinite-dilution activity coefficient
// in its liquid phase: G - R Tr lnf, H + R Tr^2 dlnf/dT, Cp + R Tr (2 dlnf/dT
// + Tr d2lnf/dT2). A value of -32768 or less (nearest integer) is computed
// from the compound's activity model (phase 2 when ICASEORG(i) is 2, else 1)
// at 298.15 K +- 1 and 2 steps of 2.9815 K, by five-point differences.
void ADJUSTGASTHERMOPROP(const fort::FRef<real, 1>& ARRAYLNF_TR, const fort::FRef<real, 1>& ARRAYLNF_DT,
                         const fort::FRef<real, 1>& ARRAYLNF_DT2, const fort::FRef<int64, 1>& ARRAYGASINDEX,
                         const fort::FRef<int64, 1>& ICASEORG);

// The activity-coefficient entry the gas correction evaluates at infinite
// dilution; tests install a stand-in and restore it.
inline decltype(&OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS) InfDilActivityCoeffs =
    &OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS;

// ------------------------------------------------------------ species and reactions
// Capacities of the run-wide tables the organic species extend.
inline constexpr int64 kMaxCations = 13, kMaxAnions = 26, kMaxSpecies = 60, kMaxReactions = 119;

// The compound's uncharged solute: the next neutral index N (NNCOUNT), named
// in both liquid phases, primary in the phase it exists in (8 for iCaseOrg 2,
// else 3) with G = H = -100000 J/mol; for iCaseOrg 3 and 4 also the next
// reaction (class 0) carrying it from the aqueous to the second liquid phase.
void ASSIGNLIQUIDS(std::string_view COMPOUNDNAME, real MolarMass, int64 iCaseOrg, int64& NNCOUNT, int64& NRCOUNT);

// One anion of charge ICHARGE of the acid N = NNCOUNT: the next anion index
// and reaction(s) (class 7; a second one for the second liquid phase when
// iCaseOrg is 4), G lowered by R Tr ln(Kdissoc / 55.508681^z), H raised by
// deltaH_Dissoc (kJ/mol), and the ion registered for the density models.
void ASSIGNDISSOC(std::string_view ANIONNAME, real MolarMass, real MolarVolume, real Kdissoc, real deltaH_Dissoc,
                  int64 ICHARGE, int64 iCaseOrg, int64 iCaseInorg, int64 NNCOUNT, int64& NACOUNT, int64& NRCOUNT);

// One aminium cation of charge ICHARGE of the amine N = NNCOUNT, as
// ASSIGNDISSOC (class 8; G raised by R Tr ln(K / 55.508681^z), H lowered by
// the enthalpy); its molar volume is the built-in one of its molar mass where
// there is one, else MolarVolume.
void ASSIGNDISSOCAMINE(std::string_view AMINECATIONNAME, real MolarMass, real MolarVolume, real KdissocAmine,
                       real deltaH_DissocAmine, int64 ICHARGE, int64 iCaseOrg, int64 iCaseInorg, int64 NNCOUNT,
                       int64& NCCOUNT, int64& NRCOUNT);

// The compound's gas (the next gas index, class-1 reaction from its solute):
// from KH when it is above 0 (K = 55.508681 / KH, its enthalpy and heat
// capacity with the opposite sign), else from p0 (K = p0).
void ASSIGNGASPHASE(std::string_view COMPOUNDNAME, real MolarMass, real KH, real deltaH_KH, real deltaCp_KH, real p0,
                    real deltaH_p0, real deltaCp_p0, int64 iCaseOrg, int64 NNCOUNT, int64& NGCOUNT, int64& NRCOUNT);

// The compound's solid with nH2Ohydration waters (the next solid index,
// class-2 reaction into the solute and the waters, K = Ks / 55.508681); an
// anhydrous solid also gets its component of the ideal solid mixture (9, s)
// with a class-3 reaction of its own.
void ASSIGNSOLID(std::string_view COMPOUNDNAME, real MolarMass, real Ks, real deltaH_Ks, real deltaCp_Ks,
                 int64 nH2Ohydration, int64 iCaseOrg, int64 NNCOUNT, int64& NSCOUNT, int64& NRCOUNT);

// One salt of the amine N with the aqueous anion IANION (the next solid
// index, class-2 reaction into VH H+, VX amine and VA anions, K =
// KS_AmineSalt / 55.508681^(VH + VX + VA)).
void ASSIGNAMINESALT(std::string_view NAMESALT, real MOLARMASSSALT, real KS_AmineSalt, real deltaH_AmineSalt,
                     real deltaCp_AmineSalt, real VH, real VX, real VA, int64 IANION, int64 iCaseOrg, int64 NNCOUNT,
                     int64& NSCOUNT, int64& NRCOUNT);

// Whether the ion NAME is set in parentheses in a salt's name when the salt
// holds NUM of it: for the nine base ion names (NH4, SO4, HSO4, NO3, HCO3,
// CO3, HSO3, SO3, OH) when NUM is not 1; for any other name when its last
// character is a digit 1 to 9, '+' or '-' (a blank name: never).
bool LADDPARENS(std::string_view NAME, int64 NUM);

// Converts an aminium salt's dissolution constant and enthalpy from the
// salt's own reaction to one into H+, amine and anion: KSALT times KD^V,
// DELTAH_SALT plus V DELTAH; DELTACP_SALT is kept.
void CONVERTAMINESALT(real KD, real DELTAH, real V, real& KSALT, real& DELTAH_SALT, real& DELTACP_SALT);

// One aminium salt: its name, the particles of its dissolution (VH H+, VX
// amine molecules, VA anions) and the anion's index (2 SO4--, 3 NO3-, 4 Cl-).
struct AmineSalt {
  std::string NAMESALT;
  real VH, VX, VA;
  int64 IANION;
};

// The salt of the cation CATIONNAME with the anion iSalt (1 sulfate,
// 2 nitrate, 3 chloride); secondCation: the doubly charged aminium cation.
AmineSalt AMINESALT(std::string_view CATIONNAME, int64 iSalt, bool secondCation);

// The numbers of cations and anions in the neutral salt of cation ICAT and
// anion IAN (NCA, NAC) and their fractions (VCA, VAC).
void VCALC(int64 ICAT, int64 IAN);

// The suffix of the form keys of compound iCmpnd: "_" and two digits.
std::string KEYSUFFIX(int64 iCmpnd);

// Registers the UNIFAC group composition written in STRING ("2*CH3, 1*OH":
// entries COUNT*NAME separated by blanks or commas, blanks around '*'
// allowed, names in any letter case) as the next UNIFAC component, water
// being component 1 from the first call on; each entry takes the next group
// slot. STRING comes back shifted left. A blank or unreadable string, an
// unknown name, more than 50 entries or more than 21 components end the run
// with a message.
void SETUNIFACGROUPS(ValueText& STRING);

}  // namespace ORGANIC_ROUTINES
