// The temperature functions of the equilibrium constants of the solids and
// gases of the "friese" model type, the test whether a species belongs to
// that model, and lookups in the reaction table.
#pragma once

#include "platform/real.h"

namespace CHEMMODEL_RELATED {

// Dissolution data of a pure solid (species type 4).
struct SolidRecord {
  int64 IEQN;  // 1 or 2: form of ln K(T); 0: not in the model; 99: ice (own function)
  int64 NU;    // number of ions in the formation reaction
  // IEQN = 2: reference T (K), K at TR (molality basis), enthalpy of
  // dissolution (J/mol) and dCp = A + B T (J/(mol K)).
  // IEQN = 1: TR = 0 and the other four are a, b, c, d of
  // ln K = a + b/T + c T + d sqrt(T).
  real TR, KEQLTR, DELTAH, A, B;
};

// Dissolution data of a gas (species type 5); KEQLTR = 0: not in the model.
struct GasRecord {
  int64 NU;  // number of ions in the formation reaction (0 for NH3(g))
  real TR, KEQLTR, DELTAH, A, B, C;  // dCp = A + B T + C T^2
};

inline constexpr int64 nSolidRecords = 30;
inline constexpr int64 nGasRecords = 6;

extern const SolidRecord SOLIDS[nSolidRecords];  // SOLIDS[i - 1] is solid i
extern const GasRecord GASES[nGasRecords];       // GASES[i - 1] is gas i

// K of the formation reaction of solid iSpecies (ions, and water for a
// hydrate, forming the solid), mole-fraction basis.
real CALCKEQLSOLID(real T, int64 iSpecies);
// K of the formation reaction of gas iSpecies, mole-fraction basis.
real CALCKEQLGAS(real T, int64 iSpecies);
// Whether the species belongs to the "friese" model.
bool INFRIESEMODEL(int64 iType, int64 iSpecies);
// The reaction that forms the species (fatal if none).
int64 GETREACTIONNUMBER(int64 iType, int64 iSpecies);
// Type, index and stoichiometric number of slot iReactant (1 to 6) of reaction iReac.
void GETREACTANT(int64& iType_R, int64& iSpecies_R, int64& iStoich_R, int64 iReactant, int64 iReac);
// The product's stoichiometric number of reaction iReac.
real GETSTOICHPRODUCT(int64 iReac);

}  // namespace CHEMMODEL_RELATED
