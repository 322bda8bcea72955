// The density data of the added salts: the neutral salt of every cation-anion
// pair with an organic ion, created while the first problem reads the organic
// compounds, one row per pair in the order of creation.
//
// A row holds the composed salt name ("(MA+)2SO4": an ion name is set in
// parentheses when it ends in a digit or a sign, or, for NH4, SO4, HSO4, NO3,
// HCO3, CO3, HSO3, SO3 and OH, only when its count is not 1), the molar mass
// and charges from the ion tables, and the apparent-molar-volume equation
//     Vphi = P1 + DH + sum(k=2..12) Pk c^(k/4),   c the mass percentage,
// whose parameters come from the built-in record of the salt or, without one,
// P1 = the sum of the ions' molar volumes and the rest 0. T enters the density
// only through that of pure water.
//
// Reads and the single-solute density take the solute's link-table ID; writes
// take the store row. A row outside 1..338 is fatal.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_A {

struct Added {
  fort::FChar<30> NAME;
  real MOLARMASS = 0;                 // g/mol
  std::array<real, 12> VPHIPARAMS{};  // cm3/mol
  bool LDHTERM = false;               // the equation has its Debye-Hueckel term
  real TREF = 0;                      // K, where that term takes its slope
  real TMIN = 0, TMAX = 0;            // K
  real ZM = 0, ZX = 0;                // charge magnitudes
  real VM = 0, VX = 0, VMX = 0;       // cations, anions, ions per formula unit
  real RHOPAR = 0;                    // rho of the Debye-Hueckel term
  // IonStrXMax, AuxLimit, IonStrFactor, IonStrXFactor, EquivPerMole,
  // EquivFactorX: the charge-type factors of the mixture rules.
  std::array<real, 6> CHARGEFACTORS{};
};

inline constexpr int64 kStoreRows = 338;

inline std::array<Added, kStoreRows> SPECIES{};
inline int64 nStoredSalts = 0;

// The fields of a row, each present (non-null) one read or written.
// VPHIPARAMS points at 12 values, CHARGEFACTORS at 6.
struct Fields {
  std::span<char> NAME = {};
  real* MOLARMASS = nullptr;
  bool* LDHTERM = nullptr;
  real* VPHIPARAMS = nullptr;
  real *RHOPAR = nullptr, *ZM = nullptr, *ZX = nullptr, *VM = nullptr, *VX = nullptr, *VMX = nullptr,
       *TREF = nullptr, *TMIN = nullptr, *TMAX = nullptr;
  real* CHARGEFACTORS = nullptr;
};
struct Inputs {
  std::optional<std::string_view> NAME{};
  std::optional<real> MOLARMASS{};
  std::optional<bool> LDHTERM{};
  const real* VPHIPARAMS = nullptr;
  std::optional<real> RHOPAR{}, ZM{}, ZX{}, VM{}, VX{}, VMX{}, TREF{}, TMIN{}, TMAX{};
  const real* CHARGEFACTORS = nullptr;
};

int64 GETNUMSPECIES();
void PUTNUMSPECIES(int64 count);
// The store row of solute ID into every output given (the name cut or
// blank-padded to the caller's length).
void GET_A_PROPERTY(int64 ID, const Fields& out);
// Every input given into store row `row`. A name longer than 30 characters
// (trailing blanks not counted): fatal, before anything is stored.
void PUTPROPERTY(int64 row, const Inputs& in);
// Creates the row of the salt of cation ICAT and anion IAN (rows of the ion
// tables) and its link-table entry.
void ADD_A_SOLUTE(int64 ICAT, int64 IAN);
// Whether ion name N with count k is set in parentheses in a salt name (a
// blank name: never).
bool LADDPARENS(std::string_view N, int64 k);
// The salt name of a cation and an anion with their counts.
std::string COMPOSE_NAME(std::string_view cation, int64 nCation, std::string_view anion, int64 nAnion);
// Apparent molar volume and density of the solution of salt ID at mass fraction W.
void CALC(int64 ID, real T, real W, real molarMass, real& VPHI, real& RHO);
// Density and apparent molar volume of `moles` of salt ID in `molesWater` of
// water (both 0: the mass fraction is 0). T outside the row's range or a
// negative amount: fatal.
void DENS_A_SOLUTE(real T, real moles, real molesWater, int64 ID, real& RHO, real& VPHI);

void reset_state();

}  // namespace DENSITY_A
