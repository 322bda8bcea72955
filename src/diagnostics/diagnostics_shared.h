// Helpers shared by the source files of the after-solution tests: the gas
// constant of their energies, their tolerance, the share of a primary that
// makes a phase present, whether the problem keeps a reaction active, the
// species names as their warnings list them, and the guard of the activity
// model's mixing flags around a trial liquid.
#pragma once

#include <array>
#include <string_view>

#include "dod/dod_routines.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/real.h"
#include "thermo/reference1.h"

namespace diagnostics_shared {

inline constexpr real R = 8.3144Q;

// The fractional tolerance of the equilibrium tests.
inline constexpr real kTolerance = 0.005Q;

// The share of the system total of a primary (H+ apart) that a liquid phase
// or a solid must hold to be present: the result processing drops one that
// holds less of every primary.
inline constexpr real kPresentShare = 1.0E-5Q;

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

// Keeps the activity model's flags of unsymmetrical mixing, which a trial
// liquid's first call of the model sets for its own ions, and puts the
// solver's back when it goes.
struct KeptMixingFlags {
  std::array<int64, 4> flags{DOD_ROUTINES::UNSYMIDARRAY(1, 1), DOD_ROUTINES::UNSYMIDARRAY(2, 1),
                             DOD_ROUTINES::UNSYMIDARRAY(1, 2), DOD_ROUTINES::UNSYMIDARRAY(2, 2)};
  KeptMixingFlags() = default;
  KeptMixingFlags(const KeptMixingFlags&) = delete;
  KeptMixingFlags& operator=(const KeptMixingFlags&) = delete;
  ~KeptMixingFlags() {
    DOD_ROUTINES::UNSYMIDARRAY(1, 1) = flags[0];
    DOD_ROUTINES::UNSYMIDARRAY(2, 1) = flags[1];
    DOD_ROUTINES::UNSYMIDARRAY(1, 2) = flags[2];
    DOD_ROUTINES::UNSYMIDARRAY(2, 2) = flags[3];
  }
};

}  // namespace diagnostics_shared
