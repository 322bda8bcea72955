// Helpers shared by the source files of the after-solution tests: the gas
// constant of their energies, whether the problem keeps a reaction active,
// and the species names as their warnings list them.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/real.h"
#include "thermo/reference1.h"

namespace diagnostics_shared {

inline constexpr real R = 8.3144Q;

inline std::string_view species_name(int64 t, int64 s) { return REFERENCE1::NAMES_SPECIES_R(t, s).view(); }

// The name up to and including its first blank (a name without a blank whole).
inline std::string_view name_to_blank(int64 t, int64 s) {
  const std::string_view n = species_name(t, s);
  const std::size_t b = n.find(' ');
  return b == std::string_view::npos ? n : n.substr(0, b + 1);
}

// Whether r is a reaction of the model that the problem keeps active.
inline bool reaction_active(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 r) {
  return r >= 1 && r <= 119 && ACTIVEREACTIONS(r) == 1;
}

// One line "(3X,A)" per species of type t whose indices idx[0..n) holds.
inline void write_names(int64 u, int64 t, const int64* idx, int64 n) {
  for (int64 k = 0; k < n; ++k) fort::write(u, "(3X,A)", name_to_blank(t, idx[k]));
}

}  // namespace diagnostics_shared
