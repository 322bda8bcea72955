// Loads the standard Gibbs energies, enthalpies and heat capacities of the
// built-in species for the model type in MODELDEFINITION::ModelName ("trop",
// "25oC" or "friese") into THERMODATA, and copies the aqueous data to the
// second liquid phase. Called once per run, after the model is selected.
#pragma once

void ASSIGNBASETHERMOVALUES();
