#include "thermo/charges.h"

#include "thermo/species.h"

namespace CHARGES {

fort::FArray<real, 1> CATCHRG("CATCHRG", SPECIES::MaxCations);
fort::FArray<real, 1> ANCHRG("ANCHRG", SPECIES::MaxAnions);
fort::FArray<real, 2> NCA("NCA", SPECIES::MaxCations, SPECIES::MaxAnions);
fort::FArray<real, 2> NAC("NAC", SPECIES::MaxAnions, SPECIES::MaxCations);
fort::FArray<real, 2> VCA("VCA", SPECIES::MaxCations, SPECIES::MaxAnions);
fort::FArray<real, 2> VAC("VAC", SPECIES::MaxAnions, SPECIES::MaxCations);

namespace {

// H+, NH4+, Na+
constexpr real kCationCharge[3] = {1.0Q, 1.0Q, 1.0Q};
// HSO4-, SO4--, NO3-, Cl-, Br-, OH-
constexpr real kAnionCharge[6] = {1.0Q, 2.0Q, 1.0Q, 1.0Q, 1.0Q, 1.0Q};

}  // namespace

void reset_state() {
  CATCHRG.fill(0);
  ANCHRG.fill(0);
  NCA.fill(0);
  NAC.fill(0);
  VCA.fill(0);
  VAC.fill(0);
  for (int64 c = 1; c <= 3; ++c) CATCHRG(c) = kCationCharge[c - 1];
  for (int64 a = 1; a <= 6; ++a) ANCHRG(a) = kAnionCharge[a - 1];
  // Every built-in cation is singly charged: the salt holds one anion and as
  // many cations as the anion has charges (two for the sulfates).
  for (int64 c = 1; c <= 3; ++c) {
    for (int64 a = 1; a <= 6; ++a) {
      NCA(c, a) = (a == 2) ? 2.0Q : 1.0Q;
      NAC(a, c) = 1.0Q;
      VCA(c, a) = (a == 2) ? 2.0Q / 3.0Q : 0.5Q;
      VAC(a, c) = (a == 2) ? 1.0Q / 3.0Q : 0.5Q;
    }
  }
}

namespace {
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace CHARGES
