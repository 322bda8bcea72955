// The registrations of the organic compounds' new species with the density
// and surface-tension stores: uncharged solutes, solids and salts. (New ions go
// to the density models' ion tables through DENSITY_RELATED::ADDION.)
//
// The surface-tension registrations are kept (SURFTENSION_RELATED); until the
// density stores exist the density ones keep nothing. A test may set
// ORGANIC_REGISTRATIONS::Log to see what each call was handed, in order.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "density/registration_log.h"
#include "density/surftension_related.h"
#include "platform/real.h"

namespace DENSITY_N {
// A new uncharged solute, neutral species INEUT (MOLARVOL 0: not given).
inline void ADD_N_SOLUTE(std::string_view NAME, real MOLARMASS, real MOLARVOL, int64 INEUT) {
  ORGANIC_REGISTRATIONS::record({"DENSITY_N::ADD_N_SOLUTE", {std::string(NAME)}, {MOLARMASS, MOLARVOL}, {INEUT}});
}
}  // namespace DENSITY_N

namespace DENSITY_S {
// A new solid, species (4, ISOLID); MOLARVOL(0) 0: not given.
inline void ADD_SOLID(std::string_view NAME, real MOLARMASS, std::span<const real> MOLARVOL, int64 ISOLID) {
  ORGANIC_REGISTRATIONS::record({"ADD_SOLID", {std::string(NAME)}, {MOLARMASS, MOLARVOL[0]}, {ISOLID}});
}
}  // namespace DENSITY_S

namespace DENSITY_A {
// The salt of cation ICAT and anion IAN, one of them new.
inline void ADD_A_SOLUTE(int64 ICAT, int64 IAN) {
  ORGANIC_REGISTRATIONS::record({"DENSITY_A::ADD_A_SOLUTE", {}, {}, {ICAT, IAN}});
}
}  // namespace DENSITY_A
