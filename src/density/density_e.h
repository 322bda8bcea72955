// The 17 built-in electrolytes: their store (charges, stoichiometry, ranges,
// reference weight fraction, molar mass) and their density models.
//
// In order of use:
//   DENS_E_SOLUTE      density and apparent molar volume of the binary solution
//                      of one electrolyte; picks the model by T and weight fraction
//   CALCVPHI           the electrolyte's apparent-molar-volume equation
//   CALCDIRECTRHO      its direct density correlation (concentrated solutions)
//   CALCINTERP         a blend of the two, linear in Vphi, in a band of weight
//                      fraction 2 DELTAWTFRAC wide around REFWTFRAC
//   CALCVPHILOWT       below TBOUNDARY: the Vphi equation extrapolated in T from
//                      TEXTRAP (EXTRAPVPHI) and matched to the reference density
//                      (CALCRHOREFERENCE) along the composition function (FNCYVAR);
//                      H2SO4 adds two spline corrections (H2SO4DELTA, H2SO4DIFF)
// The per-electrolyte members live in SOLUTES_ROUTINES; the dispatchers here
// select them by solute ID (IDs 1..17 equal the store rows).
//
// Units: T in K, weight fraction of the undissociated electrolyte, molar mass
// g/mol, density g/cm3, Vphi cm3/mol. Every failure writes its message on the
// error unit and ends the run through the common stop.
#pragma once

#include <span>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_E {

struct ElectrolyteData {
  real TBOUNDARY;   // below it the low-temperature models apply; -99 none
  real TEXTRAP;     // temperature Vphi is extrapolated from; -99 none
  real ZM, ZX;      // charge magnitudes of cation and anion
  real VM, VX, VMX; // cations, anions and ions per formula unit
  real MIXFACTOR1, MIXFACTOR2, MIXFACTOR3, MIXFACTOR4, MIXFACTOR5, MIXFACTOR6;  // for the mixture rules
  real TMIN, TMAX;  // temperature range of the models
  real REFWTFRAC;   // Vphi equation below, direct density above
  real DELTAWTFRAC; // half-width of the blend band
  real MOLARMASS;
  const char* NAME;
};

// The store: rows 1..17 the built-in electrolytes, row 18 unused. Constant.
inline constexpr int64 kStoreRows = 18;
const ElectrolyteData& SPECIES(int64 row);

// Build setting: true removes the blend band (DELTAWTFRAC taken as 0).
inline constexpr bool kNoBlendBand = false;

// Reads the store row of solute ID into every output given, in this order (an
// outside caller counts them by position after ID). NAME receives the
// 30-character name cut or blank-padded to its length; an empty span is absent.
void GET_E_PROPERTY(int64 ID, real* ZM = nullptr, real* ZX = nullptr, real* VM = nullptr, real* VX = nullptr,
                    real* VMX = nullptr, real* TMIN = nullptr, real* TMAX = nullptr, real* REFWTFRAC = nullptr,
                    real* DELTAWTFRAC = nullptr, real* MIXFACTOR1 = nullptr, real* MIXFACTOR2 = nullptr,
                    real* MIXFACTOR3 = nullptr, real* MIXFACTOR4 = nullptr, real* MIXFACTOR5 = nullptr,
                    real* MIXFACTOR6 = nullptr, real* MOLARMASS = nullptr, std::span<char> NAME = {});
void GETVPHI(int64 ID, real* TEXTRAP = nullptr, real* TBOUNDARY = nullptr);

// ------------------------------------------------------------ dispatchers
void CALCVPHI(int64 ID, real T, real WTFRAC, real MOLARMASS, real& VPHI, real& RHO);
void CALCDIRECTRHO(int64 ID, real T, real WTFRAC, real MOLARMASS, real& VPHI, real& RHO);
void CALCRHOREFERENCE(int64 ID, real T, real WTFRACREF, real MOLARMASS, real& VPHIREF, real& RHOREF);
real FNCYVAR(int64 ID, real WTFRAC, real WTFRACREF, real MOLARMASS);

// ------------------------------------------------------------ low temperatures
void CALCVPHILOWT(int64 ID, real T, real WTFRAC, real REFWTFRAC, real MOLARMASS, real& VPHI, real& RHO);
using VphiModel = void (*)(int64 ID, real T, real WTFRAC, real MOLARMASS, real& VPHI, real& RHO);
// Vphi at T by a second-order Taylor series about TR, the derivatives from five
// points TR, TR +- 0.002 TR, TR +- 0.004 TR of FUNC.
real EXTRAPVPHI(VphiModel FUNC, int64 ID, real T, real TR, real WTFRAC, real MOLARMASS);
real H2SO4DELTA(real WTFRAC, real MOLARMASS);  // molality 0 to 2.1
real H2SO4DIFF(real WTFRAC, real MOLARMASS);   // molality 0 to 2.1

// ------------------------------------------------------------ the binary solution
// Density (RHO) and Vphi of MOLESSOLUTE of electrolyte ID in MOLESWATER of
// water (any common unit). T outside TMIN..TMAX, a negative amount, or no model
// for the composition (both amounts zero): fatal.
void DENS_E_SOLUTE(real T, real MOLESSOLUTE, real MOLESWATER, int64 ID, real& RHO, real& VPHI);
void CALCINTERP(int64 ID, real T, real WTFRAC, real REFWTFRAC, real DELTAWTFRAC, real MOLARMASS, real& VPHI,
                real& RHO);

}  // namespace DENSITY_E
