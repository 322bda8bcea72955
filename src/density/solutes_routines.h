// The per-electrolyte density equations of the built-in electrolytes, one
// member per electrolyte and kind, reached only through the dispatchers of
// DENSITY_E by solute ID:
//
//   CALCRHOREF_<s>  density at the reference weight fraction, as a function of T
//   FNCYVAR_<s>     composition function scaling the low-temperature correction
//
//   CALCVPHI_<s>    apparent molar volume (dilute and moderate solutions)
//
// Units: T in K, weight fractions of the undissociated electrolyte, molar mass
// in g/mol, density in g/cm3. Members are pure and check nothing.
#pragma once

#include <string_view>

#include "platform/real.h"

namespace SOLUTES_ROUTINES {

// ------------------------------------------------------------ Vphi equations of one family
// Infinite-dilution value, a Debye-Hueckel term on the mole-fraction basis and
// powers of w times parameters cubic in T about 298.15 K. Arguments: T, weight
// fraction w, molar mass M, charges ZM, ZX, stoichiometry VM, VX, VMX.
real CALCVPHI_HCL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCVPHI_NH4CL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCVPHI_HNO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCVPHI_NH42SO4(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCVPHI_NH4NO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCVPHI_NANO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);

// ------------------------------------------------------------ other Vphi equations
// Of the weight fraction alone (298.15 K, or constant):
real CALCVPHI_NH4HSO4(real WTFRAC, real MOLARMASS);
real CALCVPHI_NAHSO4(real WTFRAC, real MOLARMASS);
real CALCVPHI_HBR(real WTFRAC, real MOLARMASS);
real CALCVPHI_NH4BR(real WTFRAC, real MOLARMASS);
real CALCVPHI_NABR(real WTFRAC, real MOLARMASS);
real CALCVPHI_HOH(real WTFRAC, real MOLARMASS);
real CALCVPHI_NH4OH(real WTFRAC, real MOLARMASS);
real CALCVPHI_NAOH(real WTFRAC, real MOLARMASS);
// Dissolved NH3 (a neutral solute; called by the neutral-solute store).
real CALCVPHI_NH3(real WTFRAC, real MOLARMASS);
// H2SO4 from its table in sqrt(molality) and T (273.15 to 328.15 K; above the
// last temperature key, 327.15 K, the 54 deg C column serves).
real CALCVPHI_H2SO4(real T, real WTFRAC, real MOLARMASS);
// Pitzer volumetric models.
real CALCVPHI_NA2SO4(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCVPHI_NACL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);

// Volumetric Pitzer parameters of NaCl at T (K) and P (bar): B0V, B1V, C0V, C1V and
// VMRNR, the volume of the 6 mol/kg solution per mole of NaCl (cm3/mol).
void NACLPITZPARAS(real T, real P, real& B0V, real& B1V, real& C0V, real& C1V, real& VMRNR);

// ------------------------------------------------------------ direct densities (concentrated solutions)
real CALCDIRECTRHO_H2SO4(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_NH42SO4(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_NA2SO4(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_HNO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_NH4NO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_NANO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_HCL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_NH4CL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);
real CALCDIRECTRHO_NACL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX);

// ------------------------------------------------------------ reference densities (below 273.15 K)
real CALCRHOREF_H2SO4(real T);
real CALCRHOREF_NH42SO4(real T);
real CALCRHOREF_NA2SO4(real T);
real CALCRHOREF_HNO3(real T);
real CALCRHOREF_NH4NO3(real T);
real CALCRHOREF_NANO3(real T);
real CALCRHOREF_HCL(real T);
real CALCRHOREF_NH4CL(real T);
real CALCRHOREF_NACL(real T);

// ------------------------------------------------------------ composition functions
// Y of the molality ratio m(WTFRAC)/m(WTFRACREF); the H2SO4 member depends on
// the molality alone and ignores WTFRACREF.
real FNCYVAR_H2SO4(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_NH42SO4(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_NA2SO4(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_HNO3(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_NH4NO3(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_NANO3(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_HCL(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_NH4CL(real WTFRAC, real WTFRACREF, real MOLARMASS);
real FNCYVAR_NACL(real WTFRAC, real WTFRACREF, real MOLARMASS);

// ------------------------------------------------------------ the two Vphi tables
// Vphi in cm3/mol, first index fastest. H2SO4: sqrt(molality) keys by
// temperature keys 0, 2, ... 54 deg C. NH4(2-n)H(n)SO4 at 298.15 K: sqrt(molality
// of the solute) keys (the H2SO4 keys, then on to m = 6.122) by the weight
// percent of H2SO4 in the solute, the rest (NH4)2SO4. The keys are exact
// decimals; the values are written by tools/make_h2so4_tables.
inline constexpr int64 kH2SO4SqrtMKeys = 46, kH2SO4TcKeys = 28;
inline constexpr int64 kHNH4SO4SqrtMKeys = 61, kHNH4SO4WtpcKeys = 27;
extern const real H2SO4_SQRTM_KEYS[kH2SO4SqrtMKeys];
extern const real H2SO4_TC_KEYS[kH2SO4TcKeys];
extern const real H2SO4_VPHI_TABLE[kH2SO4SqrtMKeys * kH2SO4TcKeys];
extern const real HNH4SO4_SQRTM_KEYS[kHNH4SO4SqrtMKeys];
extern const real HNH4SO4_WTPC_KEYS[kHNH4SO4WtpcKeys];
extern const real HNH4SO4_VPHI_TABLE[kHNH4SO4SqrtMKeys * kHNH4SO4WtpcKeys];

// Vphi (cm3/mol) and density (g/cm3) at 298.15 K of a solution of MOLALITY
// mol/kg of NH4(2-n)H(n)SO4 whose solute is ACIDWTPC weight percent H2SO4, the
// rest (NH4)2SO4. Molality outside 0 to 6.12 or percent outside 0 to 100: fatal.
void VPHIDENS_HNH4SO4(real MOLALITY, real ACIDWTPC, real& VPHI, real& DENSITY);

// ------------------------------------------------------------ interpolation in a Vphi table
// Build setting choosing the central key of an axis: "EVEN" the lower key of the
// bracketing interval, "ODD" the nearer key.
inline constexpr std::string_view kInterp = "EVEN";

// J with XARRAY(J) <= value < XARRAY(J+1) in the N increasing keys (N - 1 for
// the last key). A value outside the keys: message and the run ends.
int64 LOCATE(const real* XARRAY, int64 N, real value);
// Neville's polynomial through the n points (XARRAY, YARRAY) at x: result y and
// error estimate dy. Two equal abscissae: message and the run ends.
void POLINT(const real* XARRAY, const real* YARRAY, int64 n, real x, real& y, real& dy);
// Central key of the window for a value bracketed by keys J (XJ) and J+1 (XJ1).
int64 GETKEYINDEX(real XJ, real XJ1, real x, int64 J, std::string_view Interp = kInterp);
// First key of the six-key window around key K of N keys.
int64 GETSTART(int64 K, int64 N);
// Interpolates VPHITABLE (nX by nY, first index fastest) over the keys X and Y
// at (x, y), six keys per interpolated axis; an exact key is taken as it stands.
// ERRORVPHI is the estimate of the last interpolation (0 when both keys are exact).
void VPHIFROMTABLE(const real* VPHITABLE, const real* X, int64 nX, const real* Y, int64 nY, real x, real y,
                   real& VPHI, real& ERRORVPHI);

}  // namespace SOLUTES_ROUTINES
