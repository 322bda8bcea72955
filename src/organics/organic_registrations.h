// The registrations of the organic compounds' new species with the density
// and surface-tension stores: uncharged solutes, solids and salts. (New ions go
// to the density models' ion tables through DENSITY_RELATED::ADDION.) A test
// may set ORGANIC_REGISTRATIONS::Log to see what each call was handed, in order.
#pragma once

#include <string>
#include <string_view>

#include "density/density_a.h"
#include "density/density_n.h"
#include "density/density_s.h"
#include "density/registration_log.h"
#include "platform/real.h"

namespace SURFTENSION_RELATED {
// The surface-tension parameters of the uncharged solute INEUT.
inline void ADD_N_SOLUTE(std::string_view NAME, real A_WS, real B_WS, real A_SW, real B_SW, real C1, real C2,
                         int64 INEUT) {
  ORGANIC_REGISTRATIONS::record(
      {"SURFTENSION_RELATED::ADD_N_SOLUTE", {std::string(NAME)}, {A_WS, B_WS, A_SW, B_SW, C1, C2}, {INEUT}});
}
// The salt of cation ICAT and anion IAN (names without phase suffix).
inline void ADD_A_SOLUTE(std::string_view STRCAT, std::string_view STRAN, real ZCAT, real ZAN, int64 ICAT, int64 IAN) {
  ORGANIC_REGISTRATIONS::record(
      {"SURFTENSION_RELATED::ADD_A_SOLUTE", {std::string(STRCAT), std::string(STRAN)}, {ZCAT, ZAN}, {ICAT, IAN}});
}
}  // namespace SURFTENSION_RELATED
