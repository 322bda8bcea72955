// Parameter set "trop" (Models I and II, 180 to 330 K). The rows below are the
// coefficient tables of the set, one row per store element, in the order the
// set writes them; like-ion entries are mirrored as they are stored.
#include "dod/dod_paramsets.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"

namespace DOD_ROUTINES {

namespace PARAMSETS {

using namespace DOD_RELATED;
using K = Kind;

namespace {

// H+ with HSO4- and SO4--: series about 328.15 K, a0 .. a4 (a_n the n-th
// derivative at 328.15 K).
const Series328 kHSulphates[] = {
    {{K::B1, 1, 1}, {17.8334467Q, -0.625268629Q, 0.00591429323Q, 0.000223751841Q, 0}},
    {{K::W, 1, 1}, {-9.9841639Q, 0.0348821776Q, -0.000119526172Q, 9.09425662e-6Q, 2.98333888e-7Q}},
    {{K::U, 1, 1}, {-1.43238371Q, -0.0201636224Q, -0.000443804232Q, 6.41847819e-6Q, 5.92655602e-7Q}},
    {{K::V, 1, 1}, {-2.07474566Q, 0.0594737744Q, 0.000674052221Q, 0, -7.89690032e-7Q}},
    {{K::B1, 1, 2}, {-98.2408701Q, -2.05401806Q, -0.0207137292Q, -0.0000376521937Q, -0.0000279379516Q}},
    {{K::W, 1, 2}, {-10.7752155Q, -0.0879298257Q, -0.00440528485Q, -0.0000544913927Q, -3.47082728e-7Q}},
    {{K::U, 1, 2}, {-13.3603464Q, -0.459479578Q, -0.0146220346Q, -0.000157872023Q, -3.2446189e-7Q}},
    {{K::V, 1, 2}, {3.10121997Q, 0.446189009Q, 0.00975254718Q, 5.88748231e-6Q, -1.803966744e-6Q}},
};

}  // namespace

// H+ with NO3- and Cl-: series about 330 K, c0 .. c6 (also the "friese" rows).
const Series330 kHNitrateChloride330[8] = {
    {{K::B1, 1, 3}, {24.70883216Q, 8.537056072Q, 0, -5.686459898Q, -2.282434425Q, -0.2606309141Q, -0.009318482814Q}},
    {{K::W, 1, 3}, {-3.301004522Q, 0.1812617746Q, 0.01138792155Q, 0.003112011367Q, 0, 0, 0.000005981401888Q}},
    {{K::U, 1, 3}, {-1.009606757Q, -0.09191466033Q, 0.03513876226Q, 0, 0, 0.00044195447Q, 0.0000446996519Q}},
    {{K::V, 1, 3}, {1.807488767Q, 0, -0.2615013798Q, -0.05744350823Q, 0, 0.0005151608617Q, 0}},
    {{K::B1, 1, 4}, {63.7130453Q, -1.27961571Q, -0.855184587Q, -0.483462259Q, -0.0769606918Q, 0.00022742869Q, 0}},
    {{K::W, 1, 4}, {0, 0.712414208Q, 0, -0.0253763077Q, -0.00725301184Q, 0, 0}},
    {{K::U, 1, 4}, {7.57587583Q, 1.21792108Q, 0.230535499Q, 0.0576304748Q, 0, 0, 0}},
    {{K::V, 1, 4}, {-15.3591245Q, -0.389164072Q, -0.0891045013Q, 0, 0.00654055055Q, 0, 0}},
};

namespace {

// H+ with Br-: series about 330 K.
const Series330 kHBromide330[] = {
    {{K::B1, 1, 5}, {32.784788Q, 0.919647588Q, 0.742200662Q, 0.263972123Q, 0, 0.000616206313Q, 0}},
    {{K::W, 1, 5}, {-13.1504151Q, 1.16060928Q, 0.312135679Q, 0.14603303Q, 0.00708445887Q, 0, 0}},
    {{K::U, 1, 5}, {-6.99721143Q, 2.15281904Q, 0.902856022Q, 0.410269215Q, 0.0214487024Q, 0, 0}},
    {{K::V, 1, 5}, {-4.14565596Q, -1.24431743Q, -0.748579644Q, -0.319716995Q, -0.0161436912Q, 0, 0}},
};

// Mixing with H+: P0 + P1 (T - T0). The first three rows are shared with "25oC".
const Quadratic kHMixing[] = {
    {{K::WAAC, 1, 3, 1}, 273.15Q, -4.28Q, 0, 0},
    {{K::UAAC, 1, 3, 1}, 273.15Q, 0.201362Q, 0.08483Q, 0},
    {{K::WAAC, 2, 3, 1}, 273.15Q, 0, -0.033291Q, 0},
};
const Quadratic kHMixingBr[] = {
    {{K::WAAC, 1, 5, 1}, 298.15Q, -17.1133Q, 0, 0},
    {{K::QAAC, 1, 5, 1}, 298.15Q, 15.4803Q, -0.00558433Q, 0},
};

// NH4+ with SO4--: quadratic about 298.15 K from P0, L and C.
const Form3 kNH4SO4[] = {
    {{K::B1, 2, 2}, 13.99385Q, 0, -0.02103172Q},
    {{K::B2, 2, 2}, -17.13243Q, 0.8461758Q, -0.0009880561Q},
    {{K::W, 2, 2}, -1.904921Q, 0.07911813Q, 0.0001173141Q},
    {{K::U, 2, 2}, 2.125957Q, -0.007160173Q, 0.0003064704Q},
    {{K::V, 2, 2}, -2.291087Q, -0.03772486Q, -0.0001865885Q},
};

// NH4+ with HSO4-: linear in T - 298.15.
const Quadratic kNH4HSO4[] = {
    {{K::B1, 2, 1}, 298.15Q, 4.95871301Q, 0.04Q, 0},
    {{K::W, 2, 1}, 298.15Q, -1.63376858Q, -0.00539327161Q, 0},
    {{K::U, 2, 1}, 298.15Q, 0.36270171Q, 0, 0},
    {{K::V, 2, 1}, 298.15Q, 0.367166597Q, -0.0074241954Q, 0},
};

// NH4+ with NO3-: P0, L and J at 298.15 K; the second derivative is J - (2/TR) L.
struct FormJ {
  Slot slot;
  real P0, L, J;
};
const FormJ kNH4NO3[] = {
    {{K::B1, 2, 3}, 13.0466Q, 0.283192Q, -0.00352077Q},
    {{K::B2, 2, 3}, -16.2254Q, -0.0716627Q, 0},
    {{K::W, 2, 3}, 0.616136Q, -0.00696723Q, 0.00000489933Q},
    {{K::U, 2, 3}, -0.0403564Q, 0.00171736Q, 0},
    {{K::V, 2, 3}, -0.680507Q, 0.00221706Q, -0.0000359406Q},
};

// Mixing with NH4+: P0 + P1 (T - 298.15) + P2 (T - 298.15)^2.
const Quadratic kNH4Mixing[] = {
    {{K::WAAC, 1, 2, 2}, 298.15Q, -8.17099584Q, 0, 0},
    {{K::UAAC, 1, 2, 2}, 298.15Q, -11.3871516Q, 0.0633515474Q, 0},
    {{K::WCCA, 1, 2, 1}, 298.15Q, -16.4807039Q, 0.0494791553Q, 0},
    {{K::QCCA, 1, 2, 1}, 298.15Q, 7.084464Q, 0, 0},
    {{K::WCCA, 1, 2, 2}, 298.15Q, -8.33078088Q, 0, 0},
    {{K::QCCA, 1, 2, 2}, 298.15Q, 2.60624775Q, 0, 0},
    {{K::WCCA, 1, 2, 3}, 298.15Q, -4.0728Q, 0.042031Q, -0.00032245Q},
    {{K::QCCA, 1, 2, 3}, 298.15Q, 0.75481Q, 0, 0},
    {{K::UCCA, 2, 1, 3}, 298.15Q, 1.0055Q, 0, 0},
    {{K::WAAC, 2, 3, 2}, 298.15Q, 0.32359Q, 0.16567Q, 0},
    {{K::QAAC, 2, 3, 2}, 298.15Q, 2.68Q, -0.13322Q, 0},
    {{K::UAAC, 2, 3, 2}, 298.15Q, -0.31582Q, 0, 0},
    {{K::WAAC, 1, 3, 2}, 298.15Q, -3.07081Q, 0, 0},
};

// The constant block: salts of Na+, NH4+ with Cl-, and the mixing entries
// with Na+ or Cl-. Shared with "25oC".
const BinarySet kConstantSalts[] = {
    // c, a, A1CA, B1CA, second term?, A2CA, B2CA, WNCA, UNCA, VNCA
    {3, 4, 5, 19.93376Q, false, 0, 0, -5.646077Q, -3.609246Q, -2.459821Q},
    {3, 2, 8, 34.46602Q, false, 0, 0, -3.725962Q, -1.95916Q, -4.86057Q},
    {3, 3, 5, 26.99939Q, true, 13, -21.605Q, 0.5269081Q, 0.2666436Q, -2.302876Q},
    {3, 1, 19, 62.27961Q, false, 0, 0, -2.932425Q, -4.857197Q, 4.888311Q},
    {2, 4, 15, 4.659688Q, false, 0, 0, -0.5682911Q, 2.072437Q, -1.25Q},
};
const Fixed kConstantMixing[] = {
    {{K::WAAC, 2, 4, 3}, 4.827Q},     {{K::QAAC, 2, 4, 3}, 0.05163Q},  {{K::WAAC, 3, 4, 3}, -6.923Q},
    {{K::QAAC, 3, 4, 3}, 4.181Q},     {{K::WAAC, 2, 3, 3}, -9.498Q},   {{K::QAAC, 2, 3, 3}, 8.528Q},
    {{K::WCCA, 1, 3, 1}, -8.96894Q},  {{K::QCCA, 1, 3, 1}, 4.16202Q},  {{K::UCCA, 1, 3, 1}, -2.92819Q},
    {{K::WCCA, 1, 3, 2}, 15.9075Q},   {{K::QCCA, 1, 3, 2}, -8.82425Q}, {{K::QAAC, 1, 2, 3}, -4.68641Q},
    {{K::WCCA, 1, 3, 4}, 2.249Q},     {{K::QCCA, 1, 3, 4}, -0.2508Q},  {{K::WCCA, 1, 3, 3}, 0.46039Q},
    {{K::UCCA, 1, 3, 3}, 1.1749Q},    {{K::WCCA, 1, 2, 4}, -19.977Q},  {{K::QCCA, 1, 2, 4}, 10.233Q},
    {{K::WAAC, 4, 3, 2}, -0.2207Q},   {{K::QAAC, 4, 3, 2}, -0.1173Q},  {{K::WCCA, 2, 3, 3}, -0.35411Q},
    {{K::QCCA, 2, 3, 3}, 0.046254Q},  {{K::UCCA, 2, 3, 3}, 0.213Q},    {{K::WCCA, 2, 3, 4}, -5.6414Q},
    {{K::QCCA, 2, 3, 4}, 3.2919Q},    {{K::WCCA, 2, 3, 2}, -1.4832Q},  {{K::QCCA, 2, 3, 2}, 0.76211Q},
    {{K::UAAC, 2, 4, 2}, -1.0709Q},   {{K::QAAC, 4, 2, 2}, 1.0869Q},
};

}  // namespace

void trop_h_sulphates(real T) {
  A1CA(1, 1) = 17;
  A1CA(1, 2) = 9.5Q;
  for (const auto& r : kHSulphates) put(r.slot, series328(r, T));
}

void trop_h_mixing(real T) {
  for (const auto& r : kHMixing) put(r.slot, quadratic(r, T));
}

void trop_constant_block() {
  for (const auto& b : kConstantSalts) put_binary(b);
  for (const auto& r : kConstantMixing) put(r.slot, r.v);
}

}  // namespace PARAMSETS

void PARASET_TROP(real T) {
  using namespace PARAMSETS;
  RHO = 13;
  trop_h_sulphates(T);

  A1CA(1, 3) = 29.03169775Q;
  A1CA(1, 4) = 2.43288Q;
  A1CA(1, 5) = 6.19176Q;
  for (const auto& r : kHNitrateChloride330) put(r.slot, series330_trop(r, T));
  for (const auto& r : kHBromide330) put(r.slot, series330_trop(r, T));

  trop_h_mixing(T);
  for (const auto& r : kHMixingBr) put(r.slot, quadratic(r, T));
  // SO4-- and Br- with H+: the slope halves above 298.15 K.
  real w = -5.31288Q;
  if (T <= 298.15Q) {
    w = w - 0.48875Q * (T - 298.15Q);
  } else {
    w = w - 0.48875Q * (T - 298.15Q) / 2.0Q;
  }
  put({K::WAAC, 2, 5, 1}, w);

  const real TR = 298.15Q;
  A1CA(2, 2) = 13;
  A2CA(2, 2) = 1.5Q;
  for (const auto& r : kNH4SO4) put(r.slot, form3(r, T));
  A1CA(2, 1) = 13;
  for (const auto& r : kNH4HSO4) put(r.slot, quadratic(r, T));
  A1CA(2, 3) = 7;
  A2CA(2, 3) = 13;
  for (const auto& r : kNH4NO3) put(r.slot, form3({r.slot, r.P0, r.L, r.J - (2.0Q / TR) * r.L}, T));

  for (const auto& r : kNH4Mixing) put(r.slot, quadratic(r, T));
  trop_constant_block();
  PARASET_ANALOGUES(T);
}

}  // namespace DOD_ROUTINES
