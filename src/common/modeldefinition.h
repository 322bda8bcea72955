// The selected model type, its identifier and its input limits.
#pragma once

#include <array>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace MODELDEFINITION {

inline fort::FChar<10> ModelName;  // "trop", "25oC" or "friese" once selected
inline fort::FChar<7> ModelId;     // "E-RAZTr", "E-RAZ25" or "E-RAZFr"
// Input limits: 1-2 relative humidity, 3-4 temperature (K), 5-6 pressure (atm),
// 7-8 volume (m3), 9-10 temperature and relative humidity of the "friese"
// composition checks, 11 largest solute amount, 12 smallest non-zero solute
// amount (13 its alternative), 14 largest total water, 15 smallest total water
// (16 its alternative), amounts in mol.
inline fort::FArray<real, 1> ModelLimits("ModelLimits", 16);

// The ends of the input check's temperature (K) and relative humidity ranges,
// a little beyond the nominal 180 to 330 K and 0.01 to 1 so that those ends
// pass; the water estimates look such values up at the ends of their grids.
inline constexpr real kLowestTemperature = 179.99999Q;
inline constexpr real kHighestTemperature = 330.00001Q;
inline constexpr real kLowestRH = 0.0099Q;
inline constexpr real kHighestRH = 0.9999Q;

// The line of the input file's header that names the model.
inline constexpr std::string_view kModelPrompt = "Enter model name (Model I, Model II, Model III, or Model IV):";

// Reads the header of dozi.dat up to and including the "#####" line and sets
// ModelName from the text after the prompt.
void READMODEL();

// The model type of a name written in any letter case ("" if none); `models`
// holds the names of Models I to IV in upper case, as the input file or the
// web form writes them.
std::string_view model_type(std::string_view name, const std::array<std::string_view, 4>& models);

// The model named by the web form is read with the form readers:
// WWWREADMODEL (web/modeldefinition_www.h).

// Sets ModelId and ModelLimits from ModelName.
void SETMODEL();

void reset_state();

}  // namespace MODELDEFINITION
