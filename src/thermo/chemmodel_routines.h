// Standard Gibbs energies of formation and saturation vapour pressures of
// water and ice, for the model types "trop", "25oC" and "friese".
//
// The "friese" functions call each other: the Gibbs energy of water vapour is
// built from the vapour pressure over the liquid, the vapour pressure over ice
// from the Gibbs energies of vapour and ice.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace CHEMMODEL_ROUTINES {

// Gibbs energy of formation (J/mol) of species (iType, iSpecies) at T (K) for
// the current model type; -99 where the model has no data for the species.
real GIBBS_ENERGY_FORMATION(real T, int64 iType, int64 iSpecies);
// The same from the tables of THERMODATA and the fixed data sets of ice,
// NH4NO3(s) and H2O(g), whatever the model type.
real GIBBSENERGY_RAZ(real T, int64 iType, int64 iSpecies);
// The same for the "friese" model type.
real GIBBSENERGY_FRIESE(real T, int64 iType, int64 iSpecies);

// True where GIBBSENERGY_FRIESE takes the value of GIBBSENERGY_RAZ.
extern fort::FArray<bool, 2> GEF_SAME;  // (9, 60)

// Gibbs energy of formation of liquid water (from 166.999 K) and of ice
// (from 149.999 K) under "friese", J/mol.
real GEFWATER_FRIESE(real T);
real GEFICE_FRIESE(real T);

// Saturation vapour pressure (atm) over liquid water and over ice at T (K).
real PH2O_WATER(real T);
real PH2O_ICE(real T);
real PH2O_WATER_RAZ(real T);
real PH2O_ICE_RAZ(real T);
real PH2O_WATER_FRIESE(real T);
real PH2O_ICE_FRIESE(real T);

}  // namespace CHEMMODEL_ROUTINES
