// The density data of the pure solids: ice, the 29 built-in salts and
// hydrates, and the solids the organic compounds bring (their own solid or
// hydrate, their aminium salts). Row i is the solid species (4, i).
//
// The molar volume is V(T) = a1 + a2 T + a3 T^1.5 + a4 T^2 + a5 T^2.5 + a6 T^3
// (cm3/mol, T in K), the density M / V (g/cm3) with the molar mass of this
// store (which differs from the species tables for rows 14 and 30).
//
// The store has one row for every solid number the species tables allow
// (60); a row outside 1..60, or an added solid beyond them, is fatal.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_S {

struct SolidData {
  fort::FChar<30> name;
  real molarMass = 0;              // g/mol
  real TMIN = 0, TMAX = 0;         // K, the range in which the row may be used
  std::array<real, 6> MOLVOLPAR{};  // a1..a6 of V(T)
};

inline constexpr int64 kStoreRows = 60;
inline constexpr int64 kBuiltInSolids = 30;

// The store and the number of rows in use (30 built-in at the start of a run).
inline std::array<SolidData, kStoreRows> SPECIES{};
inline int64 nStoredSolids = kBuiltInSolids;

int64 GETNUMSOLIDS();
void PUTNUMSOLIDS(int64 count);
// Every output given receives its field of `row`; the name is cut or
// blank-padded to the caller's length, the coefficients fill the first
// MOLVOLPAR.size() (at most 6) elements.
void GET_S_PROPERTY(int64 row, std::span<char> name = {}, real* molarMass = nullptr, std::span<real> MOLVOLPAR = {},
                    real* TMIN = nullptr, real* TMAX = nullptr);
// Every input given is stored into `row`; of the coefficients only the first
// MOLVOLPAR.size() (at most 6) are replaced.
void PUTPROPERTY(int64 row, const std::string_view* name = nullptr, const real* molarMass = nullptr,
                 std::span<const real> MOLVOLPAR = {}, const real* TMIN = nullptr, const real* TMAX = nullptr);
// Appends the solid species (4, ISOLID), which must be the next row, usable
// from 0 to 373.15 K; MOLARVOL holds its leading coefficients (the organic
// set-up gives one: a constant molar volume, 0 when unknown).
void ADD_SOLID(std::string_view NAME, real MOLARMASS, std::span<const real> MOLARVOL, int64 ISOLID);
// Molar volume and density of `row` at T, with the molar mass given. All six
// coefficients 0: fatal.
void CALC(int64 row, real T, real molarMass, real& molarVolume, real& density);
// The same with the row's own molar mass, after checking T against its range
// (the bounds pass): outside it, fatal.
void DENS_SOLID(real T, int64 row, real& molarVolume, real& density);

void reset_state();

}  // namespace DENSITY_S
