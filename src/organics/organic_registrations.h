// The registrations of the organic compounds' new species with the density
// and surface-tension stores: uncharged solutes, solids and salts. (New ions go
// to the density models' ion tables through DENSITY_RELATED::ADDION.)
//
// Until those stores exist these keep nothing: no
// density or surface tension of an organic species is computed. A test may
// set ORGANIC_REGISTRATIONS::Log to see what each call was handed, in order.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/real.h"

namespace ORGANIC_REGISTRATIONS {

// One call: the routine's name and its arguments by kind, in argument order.
struct Registration {
  std::string routine;
  std::vector<std::string> texts;
  std::vector<real> reals;
  std::vector<int64> integers;
};

// When set, every registration is appended here.
inline std::vector<Registration>* Log = nullptr;

inline void record(Registration r) {
  if (Log != nullptr) Log->push_back(std::move(r));
}

}  // namespace ORGANIC_REGISTRATIONS

namespace DENSITY_N {
// A new uncharged solute, neutral species INEUT (MOLARVOL 0: not given).
inline void ADD_N_SOLUTE(std::string_view NAME, real MOLARMASS, real MOLARVOL, int64 INEUT) {
  ORGANIC_REGISTRATIONS::record({"DENSITY_N::ADD_N_SOLUTE", {std::string(NAME)}, {MOLARMASS, MOLARVOL}, {INEUT}});
}
}  // namespace DENSITY_N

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
