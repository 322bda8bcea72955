// The densities and volumes of the liquid phases and the solids of a solved
// problem, from the species amounts and the temperature.
//
// In order of use:
//   CALCDENSITY        the one entry: per phase requested, the solutes' amounts,
//                      the data screen, then the mixture rule; the solids from
//                      their own store (DENSITY_S)
//   ASSIGNPROPERTIES   the per-solute property table, one row per link-table
//                      entry, from the stores of the three kinds: DENSITY_E
//                      (built-in electrolytes), DENSITY_A (added salts),
//                      DENSITY_N (neutral solutes)
//   ASSIGNAMOUNTS      a phase as water plus one amount per solute: the ions
//                      are shared out over every cation-anion pair by charge
//                      equivalents
//   DENSSINGLESOLUTE   the binary water solution of one solute, from its store
//   DENSAQUMIXTURE     the aqueous rules: 1 and 2 mix the densities of binary
//                      solutions of the whole solute mass (harmonic, arithmetic),
//                      3 and 4 add apparent molar volumes at the phase's molal or
//                      mole-fraction ionic strength
//   DENSLIQMIXTURE     the second liquid phase: water plus the solutes' volumes
//                      in the water-free limit
//   CALCPARMOLVOL      partial molar volumes by differences of the phase volume
//
// Units: T in K, amounts in mol, masses in g, densities in g/cm3, volumes in
// cm3, molar volumes in cm3/mol.
#pragma once

#include <array>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace DENSITY_ROUTINES {

inline constexpr int64 kSoluteRows = 378;
// 1000 / 18.0152: the moles of water in one kilogram.
inline constexpr real kWaterPerKg = 55.50868155779563923797681957458146Q;

// One link-table solute as the mixture rules see it.
struct SoluteProperty {
  real IonStrXMax = 0;     // mole-fraction ionic strength of the pure solute
  real AuxLimit = 0;       // a second limit of the store (not used by the rules)
  real IonStrFactor = 0;   // ionic strength per mole
  real IonStrXFactor = 0;  // the same per ion formed
  real EquivPerMole = 0;   // charge equivalents per mole (weight of method 3)
  real EquivFactorX = 0;   // weight of method 4
  real MolarMass = 0;      // g/mol
  real NuTotal = 0;        // ions (or molecules) per formula unit
  fort::FChar<30> Name;
  char SoluteType = ' ';   // 'E', 'A', 'N' or blank (unused)
};

// The amount of one solute, or of water, in a phase.
struct SoluteAmount {
  real Moles = 0;
  real Mass = 0;  // g
};

using PropertyTable = std::array<SoluteProperty, kSoluteRows>;
using AmountTable = std::array<SoluteAmount, kSoluteRows>;

// The entry's run-wide property table, built on its first call (and again
// after a call that a failed screen ended), and the link-table count it holds.
inline PropertyTable SOLUTEPROPERTIES{};
inline int64 nSolutesTable = 0;
inline bool firstCall = true;
// The same for CALCPARMOLVOL, which keeps a table of its own.
inline PropertyTable PARMOLVOLPROPERTIES{};
inline int64 nSolutesParMolVol = 0;
inline bool firstCallParMolVol = true;

// Density and volume of the phases whose outputs are given: the aqueous phase
// (RhoAq or VolAq; needs iMethodAq), the second liquid phase (RhoLiq or VolLiq),
// the solids 1..nSolids (RHOSOLIDS or VOLSOLIDS, indexed by solid number).
// nNeutrals and iMethodLiq are accepted and not read.
//
// iUser(1) = 1 screens each liquid phase first: iUser(1) then holds 0 (every
// solute present has data valid at TempK), 1 (TempK outside a solute's range)
// or 2 (a solute lacks its molar volume), and strUser names the first offending
// solute (" (and possibly other solutes)" added unless it is the last one of the
// link table). A failed screen ends the call: the outputs of that phase and of
// the later ones are left as they were. A liquid phase with neither water nor
// any solute is not computed: its outputs are left as they were and iUser(1),
// when given, is set to -1. iUser(2) = 1 returns in User(1..n) the solute
// amounts of the last liquid phase handled. iUser(1) = 1 without strUser, or
// iUser(2) = 1 without User: fatal.
//
// A solid present outside its temperature range or without molar-volume data
// gets density and volume 0.
void CALCDENSITY(real TempK, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                 const fort::FRef<real, 1>& ANCHRG, real* RhoAq, real* RhoLiq, const fort::FRef<real, 1>* RHOSOLIDS,
                 real* VolAq, real* VolLiq, const fort::FRef<real, 1>* VOLSOLIDS, int64 nCations, int64 nAnions,
                 int64 nNeutrals, int64 nSolids, const int64* iMethodAq = nullptr, const int64* iMethodLiq = nullptr,
                 const fort::FRef<int64, 1>* iUser = nullptr, const fort::FRef<real, 1>* User = nullptr,
                 fort::FChar<200>* strUser = nullptr);

// Rows 1..n from the stores; every other row blank and zero.
void ASSIGNPROPERTIES(PropertyTable& SOLUTEPROPERTIES, int64 n);
// The amounts and masses of the solutes 1..n and the water of phase "AQ"
// (species types 1 to 3) or "LI" (6 to 8). Another code: fatal.
void ASSIGNAMOUNTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                   const fort::FRef<real, 1>& ANCHRG, const PropertyTable& SOLUTEPROPERTIES, AmountTable& SOLUTEAMOUNTS,
                   SoluteAmount& water, int64 nCations, int64 nAnions, int64 n, std::string_view STRPHASE);
// The amount of the electrolyte of cation iCat and anion iAn: the ions shared
// over every pair in proportion to their charge equivalents.
real CALCMOLESCOMPONENT(const real* MOLES_CATIONS, const real* MOLES_ANIONS, const fort::FRef<real, 1>& CATCHRG,
                        const fort::FRef<real, 1>& ANCHRG, int64 iCat, int64 iAn, int64 nCations, int64 nAnions);
// Density and apparent molar volume of `moles` of solute ID in `molesWater` of water.
void DENSSINGLESOLUTE(real T, real moles, real molesWater, int64 ID, real& RHO, real& VPHI);
// The aqueous phase by method iMethod (1 to 4; water alone needs none).
void DENSAQUMIXTURE(real T, const PropertyTable& SOLUTEPROPERTIES, const AmountTable& SOLUTEAMOUNTS,
                    const SoluteAmount& water, real& density, real& volume, int64 n, int64 iMethod);
// The second liquid phase (iMethod not read).
void DENSLIQMIXTURE(real T, const PropertyTable& SOLUTEPROPERTIES, const AmountTable& SOLUTEAMOUNTS,
                    const SoluteAmount& water, real& density, real& volume, int64 n, int64 iMethod);

// The partial molar volume (cm3/mol) of one component of the aqueous phase
// (iMethodAq given) or the second liquid phase (iMethodLiq given): the
// electrolyte or added salt (iCat, iAn), the neutral solute iNeut, or water
// (iNeut = 1). The phase is normalised to one mole; pure water and a single
// pure solute have closed forms, everything else differences of the phase
// volume (central, forward for water or an absent solute, backward for a
// solute under aqueous method 4). With IUSER and USER given, USER(1) receives
// the component's share of the volume of that mole when IUSER(1) = 1, else 0
// (difference path only). Both phases or neither, both components or neither,
// a solute not in the link table, or a phase without any amount: fatal.
// Keeps its own property table, built on its first call.
void CALCPARMOLVOL(real T, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                   const fort::FRef<real, 1>& ANCHRG, real& result, int64 nCations, int64 nAnions,
                   const int64* iCat = nullptr, const int64* iAn = nullptr, const int64* iNeut = nullptr,
                   const int64* iMethodAq = nullptr, const int64* iMethodLiq = nullptr,
                   const fort::FRef<int64, 1>* IUSER = nullptr, const fort::FRef<real, 1>* USER = nullptr);

void reset_state();

}  // namespace DENSITY_ROUTINES
