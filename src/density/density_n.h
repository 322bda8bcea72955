// The density data of the neutral (uncharged) solutes of the liquid phases:
// dissolved NH3, built in as row 1, and one row per organic compound (row k+1
// for the k-th), added while the first problem reads the organic compounds.
//
// Reads and the single-solute density take the solute's link-table ID (the
// row then comes from DENSITY_RELATED::GETINDEX); writes take the store row.
// The apparent molar volume of an organic solute is its stored molar volume at
// every composition and temperature; that of NH3 is computed (its stored 1e-30
// only marks it as having data). A row outside 1..22 is fatal.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_N {

struct NeutralData {
  fort::FChar<30> name;
  real molarMass = 0;       // g/mol
  real TMIN = 0, TMAX = 0;  // K
  real molarVolume = 0;     // cm3/mol
};

inline constexpr int64 kStoreRows = 22;
inline constexpr int64 kNH3Solute = 18;  // the link-table ID of NH3

inline std::array<NeutralData, kStoreRows> SPECIES{};
inline int64 nStoredNeutrals = 1;

int64 GETNUMSPECIES();
void PUTNUMSPECIES(int64 count);
// Every output given receives its field of the store row of solute ID.
void GET_N_PROPERTY(int64 ID, std::span<char> name = {}, real* molarMass = nullptr, real* molarVolume = nullptr,
                    real* TMIN = nullptr, real* TMAX = nullptr);
// Every input given is stored into store row `row`.
void PUTPROPERTY(int64 row, const std::string_view* name = nullptr, const real* molarMass = nullptr,
                 const real* molarVolume = nullptr, const real* TMIN = nullptr, const real* TMAX = nullptr);
// Appends a row usable from 0 to 373.15 K and links it to the neutral species
// INEUT (MOLARVOL 0: unknown, the data screen then reports it).
void ADD_N_SOLUTE(std::string_view NAME, real MOLARMASS, real MOLARVOL, int64 INEUT);
// Apparent molar volume and density of the solution of solute ID at mass fraction W.
void CALC(int64 ID, real T, real W, real molarMass, real& VPHI, real& RHO);
// Density and apparent molar volume of `moles` of solute ID in `molesWater` of
// water (both 0: the mass fraction is 0). T outside the row's range or a
// negative amount: fatal.
void DENS_N_SOLUTE(real T, real moles, real molesWater, int64 ID, real& RHO, real& VPHI);

void reset_state();

}  // namespace DENSITY_N
