#include "diagnostics/massbalance_routines.h"

#include <array>

#include "common/units.h"
#include "input/input_routines.h"
#include "input/primaryamounts_routines.h"
#include "platform/fformat.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference2.h"
#include "thermo/workandbounds_data.h"

namespace MASSBALANCE_ROUTINES {

namespace {

// What the species of every phase hold of primary (iType, iSpecies): their sum
// (as GENERAL_ROUTINES::SUM_PRIMARY_MOLES over all phases forms it) and the
// sum of their magnitudes, the scale of its balance.
struct Parts {
  real sum = 0, magnitude = 0;
};
Parts parts(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES) {
  const auto& L = INPUT_ROUTINES::NPRIMARY_LINKS_R;
  Parts p;
  for (int64 n = 1; n <= L(iType, iSpecies, 1, 0); ++n) {
    const int64 num = L(iType, iSpecies, 4, n), den = L(iType, iSpecies, 3, n);
    const real amount = MOLES(L(iType, iSpecies, 1, n), L(iType, iSpecies, 2, n));
    // Most links hold one of the primary per species: no division then.
    const real part = den == 1 ? amount * fort::dble(num) : amount * (fort::dble(num) / fort::dble(den));
    p.sum += part;
    p.magnitude += fort::abs(part);
  }
  return p;
}

// x is neither infinite nor NaN.
bool finite(real x) { return x - x == 0; }

struct Failure {
  const char* name;  // the acid's row, or nullptr for PRIMARY(k)'s name
  int64 k;
  real supplied, held;
};

}  // namespace

void ERROR_MASSBALANCE(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                       bool& ErrWater, bool& ErrSolute, bool PRINT) {
  using PRIMARYAMOUNTS_DATA::PRIMARY;
  std::array<Failure, PRIMARYAMOUNTS_DATA::nPrimaryMax> failed{};
  int64 nFailed = 0;
  // Rounding, not a failure: a balance whose terms are far below the
  // problem's largest total (the net acid of a dropped liquid held at its
  // lower bounds, some 1e-30 of the salt) may be off by a few units of their
  // last digit.
  real largest = 0;
  for (int64 k = 1; k <= PRIMARYAMOUNTS_DATA::nPrimary; ++k) largest = fort::max(largest, fort::abs(PRIMARY(k).Total));
  const real floor = kRoundingFloor * largest;
  auto judge = [&](const char* name, int64 k, real supplied, real held, real dropped, real scale, bool& flag) {
    const real limit = kTolerance * fort::max(fort::abs(supplied), scale) + floor;
    if (finite(held) && fort::abs(held + dropped - supplied) <= limit) return;
    flag = true;
    failed[nFailed++] = Failure{name, k, supplied, held};
  };

  // What the processing of the result dropped as not present is held too: it
  // is below the presence share of every primary by design, not lost.
  const fort::FArray<real, 2>& DROPPED = WORKANDBOUNDS_DATA::MOLES_DROPPED;

  // The net acid: H+ and OH- together make one balance, often of zero.
  real acidScale = parts(1, 1, MOLES_SPECIES).magnitude + parts(1, 1, DROPPED).magnitude;
  if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(6, 1) == 1)
    acidScale += parts(6, 1, MOLES_SPECIES).magnitude + parts(6, 1, DROPPED).magnitude;
  judge("H-OH", 0, PRIMARY(1).Total - PRIMARY(2).Total,
        PRIMARYAMOUNTS_ROUTINES::ACIDTOTAL(MOLES_SPECIES), PRIMARYAMOUNTS_ROUTINES::ACIDTOTAL(DROPPED), acidScale,
        ErrSolute);

  const bool waterGiven = OPTIONS_SPECIES(5, 1) != 1;
  for (int64 k = 3; k <= PRIMARYAMOUNTS_DATA::nPrimary; ++k) {
    const int64 t = PRIMARY(k).iType, s = PRIMARY(k).iSpecies;
    const bool water = (t == 3 || t == 8) && s == 1;
    if (water && !waterGiven) continue;
    const Parts held = parts(t, s, MOLES_SPECIES), dropped = parts(t, s, DROPPED);
    judge(nullptr, k, PRIMARY(k).Total, held.sum, dropped.sum, held.magnitude + dropped.magnitude,
          water ? ErrWater : ErrSolute);
  }

  if (!PRINT || nFailed == 0) return;
  const int64 u = UNITS::nUnit_Rs1;
  fort::write(u,
              "(/,1X,'Warning: the amounts in the result do not balance those supplied',/,1X,"
              "'of the primary species listed below (relative tolerance ',ES7.1,').',/,/,1X,"
              "'  Primary    Supplied (mol)    In the result (mol)')",
              kTolerance);
  for (int64 i = 0; i < nFailed; ++i) {
    const Failure& f = failed[i];
    fort::write(u, "(1X,2X,A7,3X,ES12.5,6X,ES12.5)", f.name ? fort::FChar<7>(f.name) : PRIMARY(f.k).Name, f.supplied,
                f.held);
  }
}

}  // namespace MASSBALANCE_ROUTINES
