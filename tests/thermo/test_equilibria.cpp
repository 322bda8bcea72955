// Equilibrium constants and the quantities built on them. Under "friese" the
// Gibbs energies of the solids and gases are built from their K(T), so K
// computed back from the Gibbs energies must return the model's own K(T).
#include <gtest/gtest.h>

#include "common/general_routines.h"
#include "thermo/chemmodel_related.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo_fixture.h"

namespace {

using namespace thermo_test;
using namespace EQUILIBRIA_ROUTINES;

const real kTemperatures[] = {230.0Q, 256.19Q, 298.15Q, 305.39Q, 325.0Q};

TEST(EqlConstant, FrieseSolidsAndGasesReturnTheirOwnConstants) {
  start_model("friese");
  using namespace CHEMMODEL_RELATED;
  for (real T : kTemperatures) {
    for (int64 s = 2; s <= 30; ++s) {
      if (SOLIDS[s - 1].IEQN != 1 && SOLIDS[s - 1].IEQN != 2) continue;
      const int64 r = REFERENCE2::IFLAG_REACTIONS_R(4, s);
      EXPECT_TRUE(RelNear(EQLCONSTANT(T, r, "MF"), CALCKEQLSOLID(T, s), 1e-26Q)) << "solid " << s << " at " << fort::to_string(T);
    }
    for (int64 g = 2; g <= 5; ++g) {
      const int64 r = REFERENCE2::IFLAG_REACTIONS_R(5, g);
      EXPECT_TRUE(RelNear(EQLCONSTANT(T, r, "MF"), CALCKEQLGAS(T, g), 1e-26Q)) << "gas " << g << " at " << fort::to_string(T);
    }
    // Evaporation of water: its constant is the vapour pressure.
    EXPECT_TRUE(RelNear(EQLCONSTANT(T, 1, "MF"), CHEMMODEL_ROUTINES::PH2O_WATER(T), 1e-26Q));
    // Dissociation of water: the constant that OH- is built from.
    const real Tr = 298.15Q;
    const real lnKw = (-40.26727214512465Q + 6712.999134032522Q * (1 / Tr - 1 / T)) +
                      (-26.92244780140479Q) * ((Tr / T - 1) + fort::log(T / Tr));
    EXPECT_TRUE(RelNear(EQLCONSTANT(T, 37, "MF"), fort::exp(lnKw), 1e-26Q));
  }
}

TEST(EqlConstant, MolalityBasisIsAPowerOf1000Over18) {
  start_model("trop");
  // (reaction, product solute stoichiometry - reactant solute stoichiometries);
  // water counts among the products only.
  const std::pair<int64, int64> cases[] = {
      {1, 0},  {2, -2}, {4, 0}, {5, -1}, {11, -6}, {17, -2}, {36, 1}, {37, 2}, {39, 0}, {48, 1},
  };
  for (auto [r, power] : cases) {
    for (real T : {250.0Q, 298.15Q}) {
      const real expected = EQLCONSTANT(T, r, "MF") * fort::ipow(1000.0Q / 18.0152Q, power);
      EXPECT_TRUE(RelNear(EQLCONSTANT(T, r, "ML  "), expected, 1e-30Q)) << "reaction " << r;
    }
  }
  // Under "trop" the vapour pressure is itself the constant of reaction 1.
  EXPECT_TRUE(RelNear(EQLCONSTANT(260.0Q, 1, "MF"), CHEMMODEL_ROUTINES::PH2O_WATER(260.0Q), 1e-30Q));
}

TEST(SolidToGas, ProductOfTheGasAndSolidConstants) {
  start_model("trop");
  // NH4NO3(s) -> HNO3(g) + NH3(g): p(HNO3) p(NH3) = K2 K4 / K17, and with a
  // single gas the other gas's stoichiometric number does not count.
  for (real T : {250.0Q, 298.15Q, 310.0Q}) {
    const real K = EQLCONSTANT(T, 2, "MF") * EQLCONSTANT(T, 4, "MF") / EQLCONSTANT(T, 17, "MF");
    EXPECT_TRUE(RelNear(FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1), K, 1e-25Q));
    EXPECT_TRUE(Same(FKSOLID_TO_GAS(T, 13, 1, 2, 1, -99, 7), FKSOLID_TO_GAS(T, 13, 1, 2, 1, -99, 1)));
  }
}

TEST(PartialPressure, GasesDilutedByTheAir) {
  start_model("trop");
  fort::FArray<real, 2> moles("MOLES", 9, 60);
  EXPECT_TRUE(Same(PARTIAL_PRESSURE(273.15Q, 1.0Q, 1.0Q, moles, 2), 0.0Q));
  moles(5, 1) = 0.5Q;
  moles(5, 2) = 0.5Q;
  moles(3, 1) = 7.0Q;  // liquid water does not count
  const real air = GENERAL_ROUTINES::MOLES_AIR(273.15Q, 2.0Q, 1.0Q);
  EXPECT_TRUE(RelNear(PARTIAL_PRESSURE(273.15Q, 2.0Q, 1.0Q, moles, 2), 2.0Q * 0.5Q / (air + 1.0Q), 1e-32Q));
}

TEST(Deliquescence, HumidityOfEachKindOfRow) {
  start_model("trop");
  struct Case {
    real T;
    int64 s;
    real rh, tol;
  };
  const Case cases[] = {
      {263.15Q, 1, 0.917579Q, 1e-6Q},   // ice, inside its fit
      {298.15Q, 10, 0.809886Q, 1e-6Q},  // (NH4)2SO4
      {280.0Q, 1, 0.0Q, 0.0Q},          // ice above its fit: always off
      {200.0Q, 12, 0.44Q, 0.0Q},        // NH4HSO4 below its fit: its own humidity
      {298.15Q, 27, 0.76297Q, 1e-20Q},  // NaCl, fitted at 298.15 K only
      {298.1502Q, 27, 0.76297Q, 1e-20Q},  // within the tolerance of the range test
      {250.0Q, 27, 1.0Q, 0.0Q},
      {250.0Q, 2, 0.0Q, 0.0Q},           // H2SO4: no fit
      {250.0Q, 28, 1.0Q, 0.0Q},          // HCl.3H2O: no fit, never off
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(AbsNear(CALC_RH_DELIQUESCENCE(c.T, c.s), c.rh, c.tol)) << c.s << " at " << fort::to_string(c.T);
  }
  // The ice fit follows the ratio of the vapour pressures of ice and water.
  const real ratio = CHEMMODEL_ROUTINES::PH2O_ICE(263.15Q) / CHEMMODEL_ROUTINES::PH2O_WATER(263.15Q);
  EXPECT_TRUE(AbsNear(CALC_RH_DELIQUESCENCE(263.15Q, 1), ratio + 0.01Q, 1e-3Q));
  // Solids of organic compounds.
  SPECIES::nSolids = 32;
  EXPECT_TRUE(Same(CALC_RH_DELIQUESCENCE(250.0Q, 32), 1.0Q));
  SPECIES::reset_state();
}

}  // namespace
