// The density base shared by every density model of the system:
//
//   * the solute link table SOLUTE (one row per solute ID: what the solute is
//     made of, its kind, its row in the property store of that kind) and the
//     ion tables CATION and ANION, with their getters and the two growth
//     operations ADDLINK and ADDION used while the organic compounds are read;
//   * DENSWATER (pure liquid water), AVMOLAL (Debye-Hueckel volume slope on the
//     molality scale) and the two conversions between the density of a binary
//     solution and the apparent molar volume of its solute.
//
// Units: T in K, weight fraction W of the undissociated solute (0..1), molar
// mass M in g/mol, apparent molar volume in cm3/mol, density in g/cm3.
// Fatal errors write their message on the error unit and call the common stop.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_RELATED {

// ------------------------------------------------------------ link and ion tables
struct SoluteLink {
  int64 ICAT = 0;     // row in CATION (= aqueous cation species number), 0 for a neutral
  int64 IAN = 0;      // row in ANION (= aqueous anion species number), 0 for a neutral
  int64 INEUT = 0;    // aqueous neutral species number, 0 for an electrolyte or salt
  int64 INDEX = 0;    // row in the property store of its kind
  char CHTYPE = ' ';  // 'E' built-in electrolyte, 'N' neutral, 'A' added salt, blank unused
};

struct IonData {
  fort::FChar<30> name;  // all blank in an unused row
  real molarVolume = 0;  // infinite dilution, cm3/mol
  real molarMass = 0;    // g/mol
  real charge = 0;       // magnitude, a whole number
};

inline constexpr int64 kSoluteRows = 378;
inline constexpr int64 kCationRows = 13;  // capacity of the aqueous cation charges
inline constexpr int64 kAnionRows = 26;   // capacity of the aqueous anion charges
inline constexpr int64 kBuiltInSolutes = 18;

// Tables of the run: rows 1-18 and ions 1-3 / 1-6 are the built-in system, the
// rest grows once, while the first problem reads the organic compounds. They are
// never cleared between problems; reset_state() sets the start-of-run contents.
inline fort::FArray<SoluteLink, 1> SOLUTE("SOLUTE", kSoluteRows);
inline fort::FArray<IonData, 1> CATION("CATION", kCationRows);
inline fort::FArray<IonData, 1> ANION("ANION", kAnionRows);
inline int64 nSolutes = kBuiltInSolutes;  // link rows in use

// The built-in electrolytes by solute ID (also their rows in the electrolyte store).
enum SoluteId : int64 {
  kNH4HSO4 = 1, kNaHSO4, kH2SO4, kNH42SO4, kNa2SO4, kHNO3, kNH4NO3, kNaNO3, kHCl, kNH4Cl, kNaCl,
  kHBr, kNH4Br, kNaBr, kHOH, kNH4OH, kNaOH, kNH3
};

int64 GETNUMSOLUTES();
// The ID of the pair (iCat, iAn) when both are given (iNeut then ignored),
// otherwise of the neutral iNeut; first match wins. Not found, or neither
// given: fatal.
int64 GETID(const int64* iCat = nullptr, const int64* iAn = nullptr, const int64* iNeut = nullptr);
// An ID outside 1..378 is fatal; an unused row reads a blank type and zeros.
char GETTYPE(int64 id);
int64 GETINDEX(int64 id);
// iCat and iAn are written only when both are given; iNeut when given.
void GETSPECIES(int64 id, int64* iCat = nullptr, int64* iAn = nullptr, int64* iNeut = nullptr);

// Reads row `row` of CATION (Type "cation") or ANION ("anion"; trailing blanks
// ignored, letter case significant) into every output given, in this order:
// name, molar volume, molar mass, charge. Another Type, or a row outside the
// table: fatal. A row above the registered ions gives a blank name and zeros.
void GETION(fort::FChar<30>* name, real* molarVolume, real* molarMass, real* charge, std::string_view Type,
            int64 row);
// Appends a link row of kind CHTYPE pointing at store row `index`: a pair when
// iCat and iAn are both given, else the neutral iNeut. Neither, or a full
// table: fatal.
void ADDLINK(char CHTYPE, int64 index, const int64* iCat = nullptr, const int64* iAn = nullptr,
             const int64* iNeut = nullptr);
// Writes an ion into the first blank row of CATION (Type "cation") or ANION
// ("anion"); note the molar mass before the molar volume, the reverse of
// GETION. Another Type, a blank name, or no blank row left: fatal.
void ADDION(std::string_view name, real molarMass, real molarVolume, real charge, std::string_view Type);
// The stoichiometric numbers (whole numbers held as reals) of the neutral salt
// of a cation of charge zC and an anion of charge zA (both positive).
void VCALC(real& nuCation, real& nuAnion, real zC, real zA);

// ------------------------------------------------------------ water and conversions
inline constexpr real kMolarMassWater = 18.0152Q;  // g/mol

// Method of DENSWATER fixed at build time: 1 the spline (delivered), 2 and 3
// the rational polynomials in the Celsius temperature.
inline constexpr int64 kWaterDensityMethod = 1;

// Pure liquid water, 30 to 373.15 K (outside: the spline's range error).
real DENSWATER(real T);
real DENSWATER_RATIONAL(real T, int64 set);  // the alternatives of methods 2 and 3 (set 1 or 2)
// Av, cm3 kg^0.5 mol^-1.5, 263.15 to 373.15 K; outside: fatal.
real AVMOLAL(real T);
real FNCDENSFROMVPHI(real T, real W, real M, real Vphi);
// W = 0 (no solute): fatal.
real FNCVPHIFROMDENS(real T, real W, real M, real rho);

void reset_state();

}  // namespace DENSITY_RELATED
