// Parameter set "25oC" (Model III, 298.15 K): the H+ sulphates, the first
// three H+ mixing entries and the constant block as in "trop", constants
// valid at 298.15 K for the rest, and no Br-.
#include "dod/dod_paramsets.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"

namespace DOD_ROUTINES {

namespace {

using namespace PARAMSETS;
using K = Kind;

// H+ with NO3- and Cl-.
const BinarySet kHSalts[] = {
    // c, a, A1CA, B1CA, second term?, A2CA, B2CA, WNCA, UNCA, VNCA
    {1, 3, 17, 13.53417796Q, false, 0, 0, -3.071864721Q, 1.965818001Q, -1.411912043Q},
    {1, 4, 13, 17.5347093Q, false, 0, 0, -14.9654933Q, -13.7294155Q, 3.20778857Q},
};

// NH4+ with HSO4-, SO4-- and NO3-.
const BinarySet kNH4Salts[] = {
    {2, 1, 19, 14.2261681Q, false, 0, 0, -2.56359462Q, -0.796273529Q, 0.663584552Q},
    {2, 2, 13, -2.858988Q, true, 1.5Q, 0, -0.740149Q, 0.94086Q, -2.58743Q},
    {2, 3, 7, 24.7529Q, true, 13, -29.9961Q, 0.900729Q, 0.379736Q, -1.42646Q},
};

// Mixing with NH4+.
const Fixed kNH4Mixing[] = {
    {{K::WAAC, 1, 2, 2}, -14.753Q}, {{K::QAAC, 1, 2, 2}, 4.7204Q},   {{K::UAAC, 1, 2, 2}, -16.317Q},
    {{K::WCCA, 1, 2, 1}, -19.494Q}, {{K::QCCA, 1, 2, 1}, 8.7607Q},   {{K::WCCA, 1, 2, 2}, -4.3507Q},
    {{K::UCCA, 1, 2, 2}, 6.5216Q},  {{K::WCCA, 1, 2, 3}, -3.0708Q},  {{K::QCCA, 1, 2, 3}, 0.28491Q},
    {{K::UCCA, 1, 2, 3}, -0.46338Q}, {{K::QAAC, 2, 3, 2}, 2.9795Q},  {{K::UAAC, 2, 3, 2}, -1.2163Q},
    {{K::WAAC, 1, 3, 2}, -2.9369Q},
};

}  // namespace

void PARASET_T298(real T) {
  DOD_RELATED::RHO = 13;
  trop_h_sulphates(T);
  for (const auto& b : kHSalts) put_binary(b);
  trop_h_mixing(T);
  for (const auto& b : kNH4Salts) put_binary(b);
  for (const auto& r : kNH4Mixing) put(r.slot, r.v);
  trop_constant_block();
  PARASET_ANALOGUES(T);
}

}  // namespace DOD_ROUTINES
