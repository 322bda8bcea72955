/*
 * Computes equilibrium constants of Friese-model solids and gases from the SOLIDS and GASES
 * records, tells whether a species belongs to that model, and reads reaction numbers and reactants
 * from REFERENCE2. Each constant is first evaluated as a natural logarithm from a temperature
 * function. NU times ln 55.508681 is then subtracted, and the exponential of minus the result is
 * returned. A missing record, an unknown equation type or an unknown species type writes a message
 * to the error unit and calls WWWSTOPPROGRAM.
 */
#include "thermo/chemmodel_related.h"

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "thermo/reference2.h"

namespace CHEMMODEL_RELATED {

namespace {
// Gas constant in J/(mol K); R2 and R6 are the multiples used in the heat-capacity terms.
constexpr real R = 8.3144Q;
constexpr real R2 = 16.6288Q;  // 2R
constexpr real R6 = 49.8864Q;  // 6R
// ln(55.508681): molality to mole fraction for the constants of this model.
constexpr real LnMolesWaterPerKg = 4.016539422935344Q;
}  // namespace

//                 IEQN NU  TR       KEQLTR or a  DELTAH or b  A or c  B or d
const SolidRecord SOLIDS[nSolidRecords] = {
    {99, 0, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // 1 H2O(s)
    {0, 0, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // 2 H2SO4
    {1, 3, 0.0Q, 996.167Q, -45592.2Q, 1.64244Q, -76.4537Q},  // 3 H2SO4.H2O
    {1, 3, 0.0Q, 15.0848Q, -870.435Q, 0.0Q, 0.0Q},  // 4 H2SO4.2H2O
    {1, 3, 0.0Q, 109.202Q, -12805.6Q, -0.200569Q, 0.0Q},  // 5 H2SO4.3H2O
    {1, 3, 0.0Q, 93.8083Q, -11956.8Q, -0.163049Q, 0.0Q},  // 6 H2SO4.4H2O
    {1, 6, 0.0Q, 54.6948Q, -11438.9Q, 0.0Q, 0.0Q},  // 7 H2SO4.6.5H2O
    {1, 2, 0.0Q, 37.2355Q, -4061.51Q, -0.045788Q, 0.0Q},  // 8 HNO3.H2O
    {1, 2, 0.0Q, 18.3084Q, -3408.14Q, 0.0Q, 0.0Q},  // 9 HNO3.3H2O
    {2, 3, 298.15Q, 1.093739Q, 6084.0Q, 1640.773Q, -6.393Q},  // 10 (NH4)2SO4
    {2, 6, 298.15Q, 0.15815Q, -3119.48Q, -508.688Q, 0.0Q},  // 11 (NH4)3H(SO4)2
    {2, 3, 298.15Q, 1.96777Q, -14961.6Q, -222.996Q, 0.0Q},  // 12 NH4HSO4
    {2, 2, 298.15Q, 12.226Q, 25690.0Q, -101.2Q, 0.0Q},  // 13 NH4NO3
    {2, 7, 298.15Q, 84.33Q, 58850.0Q, 0.0Q, 0.0Q},  // 14 2NH4NO3.(NH4)2SO4
    {2, 9, 298.15Q, 825.348Q, 84860.0Q, 0.0Q, 0.0Q},  // 15 3NH4NO3.(NH4)2SO4
    {0, 0, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // 16 NH4NO3.NH4HSO4
    {2, 2, 298.15Q, 17.497Q, 16821.6Q, 319.213Q, -1.18749Q},  // 17 NH4Cl
    {2, 3, 298.15Q, 0.538394Q, -2430.0Q, -1301.11Q, 3.19915Q},  // 18 Na2SO4
    {2, 3, 298.15Q, 0.0595821Q, 79450.0Q, -14.8929Q, 0.0Q},  // 19 Na2SO4.10H2O
    {2, 6, 298.15Q, 0.185993Q, -21385.8Q, -351.37Q, 0.0Q},  // 20 Na3H(SO4)2
    {2, 3, 298.15Q, 0.753343Q, -5757.47Q, 7.99323Q, 0.0Q},  // 21 NaHSO4.H2O
    {2, 3, 298.15Q, 4.1089Q, -19137.3Q, 0.0Q, 0.0Q},  // 22 NaHSO4
    {0, 0, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // 23 NaH3(SO4)2.H2O
    {2, 6, 298.15Q, 0.0215476Q, 47500.6Q, 4943.22Q, -19.0232Q},  // 24 Na2SO4.(NH4)2SO4.4H2O
    {2, 2, 298.15Q, 12.1261Q, 20350.4Q, -973.103Q, 2.72068Q},  // 25 NaNO3
    {2, 5, 298.15Q, 2.57114Q, 30036.8Q, -780.026Q, 0.0Q},  // 26 NaNO3.Na2SO4.H2O
    {2, 2, 298.15Q, 38.4372Q, 4016.94Q, -342.831Q, 0.704029Q},  // 27 NaCl
    {1, 2, 0.0Q, 27.5098Q, -2478.44Q, -0.033934Q, 0.0Q},  // 28 HCl.3H2O
    {1, 2, 0.0Q, 20.623Q, -3320.2Q, 0.0Q, 0.0Q},  // 29 HNO3.2H2O
    {2, 2, 298.15Q, 37.1127Q, 18301.0Q, -2021.39Q, 6.69664Q},  // 30 NaCl.2H2O
};

//              NU  TR       KEQLTR  DELTAH  A  B  C
const GasRecord GASES[nGasRecords] = {
    {0, 298.15Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // 1 H2O(g)
    {2, 298.15Q, 2628563.0Q, -72300.0Q, -577.8992Q, 1.508666Q, 3.10414e-5Q},  // 2 HNO3(g)
    {2, 298.15Q, 2040000.0Q, -74852.0Q, -543.315Q, 1.3Q, 0.0Q},  // 3 HCl(g)
    {0, 298.15Q, 1.066696e11Q, -86251.4Q, 34.347Q, 0.0Q, 0.0Q},  // 4 NH3(g)
    {3, 298.15Q, 1.463243e17Q, -180383.0Q, -1877.57Q, 4.8685Q, 0.0Q},  // 5 H2SO4(g)
    {0, 298.15Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // 6 HBr(g)
};

// IEQN 1 is a fit a + b/T + c·T + d·sqrt(T) on the last four fields. IEQN 2 is the van 't Hoff
// equation integrated from TR, with K(TR) = KEQLTR, enthalpy DELTAH and a heat-capacity change A +
// B·T. Any other IEQN, including 0 and 99, or an index outside 1..30, stops the program.
real CALCKEQLSOLID(real T, int64 iSpecies) {
  const SolidRecord* rec = (iSpecies >= 1 && iSpecies <= nSolidRecords) ? &SOLIDS[iSpecies - 1] : nullptr;
  real lnKsp;
  if (rec && rec->IEQN == 1) {
    lnKsp = rec->KEQLTR + rec->DELTAH / T + rec->A * T + rec->B * fort::sqrt(T);
  } else if (rec && rec->IEQN == 2) {
    real Tr = rec->TR, K0 = rec->KEQLTR, dH = rec->DELTAH, A = rec->A, B = rec->B;
    // NH4NO3 changes crystal form below 256.2 K and above 305.38 K.
    if (iSpecies == 13 && T < 256.2Q) {
      // Below 256.2 K, and likewise above 305.38 K, the integration starts from that crystal
      // form's own reference temperature and data.
      Tr = 256.2Q;
      K0 = 1.93357Q;
      dH = 30410.0Q;
      A = -101.2Q;
      B = 0.0Q;
    } else if (iSpecies == 13 && T > 305.38Q) {
      Tr = 305.38Q;
      K0 = 15.5719Q;
      dH = 23260.0Q;
      A = -101.2Q;
      B = 0.0Q;
    }
    // The B term Tr·(Tr/T − 1) + T − Tr equals (T − Tr)²/T; at T = TR every term but ln K0
    // vanishes.
    const real TrT1 = Tr / T - 1.0Q;
    lnKsp = fort::log(K0) - (dH / R) * (1.0Q / T - 1.0Q / Tr) + (A / R) * (TrT1 + fort::log(T / Tr)) +
            (B / R2) * (Tr * TrT1 + T - Tr);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - solid species number ',I2,' is not present in the',/,1X,"
                "'model of Friese. Stop in function calcKeqlSolid.')",
                iSpecies);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Example: NH4NO3 at 298.15 K gives lnKsp = ln 12.226 and a result of 55.508681² / 12.226, about
  // 252.
  return fort::exp(-(lnKsp - static_cast<real>(rec->NU) * LnMolesWaterPerKg));
}

// Uses the same integration as IEQN 2 of the solids, with a C·T² term added to the heat-capacity
// change; that term equals (C/6R)(T² − 3Tr² + 2Tr³/T). H2O(g) and HBr(g) have KEQLTR zero and stop
// the program.
real CALCKEQLGAS(real T, int64 iSpecies) {
  const GasRecord* rec = (iSpecies >= 1 && iSpecies <= nGasRecords) ? &GASES[iSpecies - 1] : nullptr;
  if (!rec || !(rec->KEQLTR > 0)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - gas species ',I2,' is not present in the',/,1X,"
                "'model of Friese. Stop in function calcKeqlGas.')",
                iSpecies);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const real Tr = rec->TR;
  const real TrT1 = Tr / T - 1.0Q;
  const real lnKm = fort::log(rec->KEQLTR) - (rec->DELTAH / R) * (1.0Q / T - 1.0Q / Tr) +
                    (rec->A / R) * (TrT1 + fort::log(T / Tr)) + (rec->B / R2) * (Tr * TrT1 + T - Tr) +
                    (rec->C / R6) * (2.0Q * (Tr * Tr) * TrT1 + T * T - Tr * Tr);
  // NH3(g) has NU = 0, so at 298.15 K the result is 1/1.066696e11, about 9.4e-12.
  return fort::exp(-(lnKm - static_cast<real>(rec->NU) * LnMolesWaterPerKg));
}

bool INFRIESEMODEL(int64 iType, int64 iSpecies) {
  switch (iType) {
    case 1:
    case 6:
      return true;
    case 2:
    case 7:
      return iSpecies != 5;  // Br- is not part of the model
    case 3:
    case 8:
      return true;
    case 4:
      // Species numbers beyond the table count as present and numbers below 1 do not; H2O(s), with
      // IEQN 99, counts as present.
      if (iSpecies > nSolidRecords) return true;
      return iSpecies >= 1 && SOLIDS[iSpecies - 1].IEQN != 0;
    case 5:
      // H2O(g) counts although its record has no constant; among the other records only HBr(g) is
      // excluded.
      if (iSpecies > nGasRecords || iSpecies == 1) return true;
      return iSpecies >= 2 && GASES[iSpecies - 1].KEQLTR > 0;
    case 9:
      return false;
    default:
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the type of the requested species (',I2,',',I2,') is',/,1X,"
                  "'not recognised. Stop in routine inFrieseModel.')",
                  iType, iSpecies);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

int64 GETREACTIONNUMBER(int64 iType, int64 iSpecies) {
  const int64 r = REFERENCE2::IFLAG_REACTIONS_R(iType, iSpecies);
  // A zero or negative flag marks a species that is the product of no reaction.
  if (r <= 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - species (',I2,',',I2,') is not the product of a',/,1X,"
                "'reaction. Stop in function getReactionNumber.')",
                iType, iSpecies);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  return r;
}

void GETREACTANT(int64& iType_R, int64& iSpecies_R, int64& iStoich_R, int64 iReactant, int64 iReac) {
  // Columns 1, 2 and 3 of the reactant's row give its type, species and stoichiometric number.
  iType_R = REFERENCE2::NREACTION_R(iReactant, 1, iReac);
  iSpecies_R = REFERENCE2::NREACTION_R(iReactant, 2, iReac);
  iStoich_R = REFERENCE2::NREACTION_R(iReactant, 3, iReac);
}

// Reads column 3 of row 5 of the reaction, the slot this function treats as the product, and
// returns it as real.
real GETSTOICHPRODUCT(int64 iReac) { return static_cast<real>(REFERENCE2::NREACTION_R(5, 3, iReac)); }

}  // namespace CHEMMODEL_RELATED
