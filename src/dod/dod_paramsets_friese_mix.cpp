// The like-ion mixing entries of parameter set "friese": W, U and Q of two
// different anions with a cation and of two different cations with an anion,
// written at every temperature.
#include "dod/dod_paramsets.h"

namespace DOD_ROUTINES::PARAMSETS {

namespace {

using K = Kind;

// Anion pairs with a common cation: P0 + P1 (T - T0) + P2 (T - T0)^2.
const Quadratic kAnionPairs[] = {
    // NO3-, SO4-- / H+
    {{K::WAAC, 3, 2, 1}, 273.15Q, 0, 0.473332Q, 0},
    {{K::UAAC, 3, 2, 1}, 273.15Q, 6.76969Q, 0, 0},
    {{K::QAAC, 3, 2, 1}, 273.15Q, 0, -0.371651Q, 0},
    // HSO4-, NO3- / H+
    {{K::WAAC, 1, 3, 1}, 273.15Q, -6.50598Q, 0, 0},
    {{K::QAAC, 1, 3, 1}, 273.15Q, 2.60541Q, 0, 0},
    // SO4--, HSO4- / Na+
    {{K::WAAC, 2, 1, 3}, 298.15Q, -11.2799Q, 0.090098Q, 0},
    // Cl-, SO4-- / NH4+
    {{K::WAAC, 4, 2, 2}, 298.15Q, 1.3162Q, 0.026288Q, 0},
    {{K::QAAC, 4, 2, 2}, 298.15Q, -0.957827Q, 0.0081773Q, 0},
    // Cl-, NO3- / NH4+
    {{K::WAAC, 4, 3, 2}, 298.15Q, 1.06856Q, -0.0314794Q, 0},
    {{K::UAAC, 4, 3, 2}, 298.15Q, 1.52434Q, 0, 0},
    {{K::QAAC, 4, 3, 2}, 298.15Q, -1.40903Q, 0, 0},
    // Cl-, SO4-- / H+
    {{K::WAAC, 4, 2, 1}, 298.15Q, 3, 0, 0},
    // NO3-, SO4-- / NH4+
    {{K::WAAC, 3, 2, 2}, 298.15Q, 0.549035Q, 0.200294Q, 0},
    {{K::QAAC, 3, 2, 2}, 298.15Q, 2.58908Q, -0.166925Q, 0},
    // SO4--, HSO4- / NH4+
    {{K::WAAC, 2, 1, 2}, 298.15Q, -8.35898Q, 0.111909Q, 0},
    {{K::UAAC, 2, 1, 2}, 298.15Q, 12.1628Q, -0.236403Q, 0},
    // NO3-, SO4-- / Na+
    {{K::WAAC, 3, 2, 3}, 298.15Q, -7.57075Q, -0.258111Q, 0},
    {{K::UAAC, 3, 2, 3}, 298.15Q, -1.89951Q, 0.0864602Q, 0},
    {{K::QAAC, 3, 2, 3}, 298.15Q, 4.21135Q, 0.181504Q, 0},
    // Cl-, NO3- / Na+
    {{K::WAAC, 4, 3, 3}, 298.15Q, -6.63165Q, 0.144157Q, -0.00064648Q},
    {{K::QAAC, 4, 3, 3}, 298.15Q, 3.64398Q, -0.100356Q, 0.000526748Q},
};

// Cation pairs with a common anion: P0 + P1 (T - 298.15) + P2 (T - 298.15)^2.
const Quadratic kCationPairs[] = {
    // H+, Na+ / SO4--
    {{K::WCCA, 1, 3, 2}, 298.15Q, 20.3014Q, 0, 0},
    {{K::UCCA, 1, 3, 2}, 298.15Q, 18.9425Q, 0, 0},
    {{K::QCCA, 1, 3, 2}, 298.15Q, -12.0233Q, 0, 0},
    // H+, Na+ / HSO4-
    {{K::WCCA, 1, 3, 1}, 298.15Q, -7.18857Q, -0.0765717Q, 0},
    {{K::UCCA, 1, 3, 1}, 298.15Q, -3.93068Q, 0.0396802Q, 0},
    {{K::QCCA, 1, 3, 1}, 298.15Q, 2.33868Q, 0.109513Q, 0},
    // H+, NH4+ / Cl-
    {{K::WCCA, 1, 2, 4}, 298.15Q, -12.1476Q, 0.516955Q, 0},
    {{K::QCCA, 1, 2, 4}, 298.15Q, 5.87371Q, -0.282849Q, 0},
    // H+, Na+ / Cl-
    {{K::WCCA, 1, 3, 4}, 298.15Q, 3.65224Q, -0.021465Q, 0},
    {{K::QCCA, 1, 3, 4}, 298.15Q, -1.07133Q, 0, 0},
    // H+, NH4+ / NO3-
    {{K::WCCA, 1, 2, 3}, 298.15Q, -3.49315Q, 0.0999678Q, 0.000766304Q},
    {{K::UCCA, 1, 2, 3}, 298.15Q, -0.282789Q, 0.0949601Q, 0},
    {{K::QCCA, 1, 2, 3}, 298.15Q, 0.482245Q, -0.000690698Q, 0},
    // H+, Na+ / NO3-
    {{K::WCCA, 1, 3, 3}, 298.15Q, 0.676372Q, 0.0114893Q, 0},
    {{K::UCCA, 1, 3, 3}, 298.15Q, -0.147105Q, -0.0555459Q, 0.00228375Q},
    // H+, NH4+ / SO4--
    {{K::WCCA, 1, 2, 2}, 298.15Q, -3.23219Q, 0, 0},
    // H+, NH4+ / HSO4-
    {{K::WCCA, 1, 2, 1}, 298.15Q, -16.3181Q, 0.119687Q, 0},
    {{K::QCCA, 1, 2, 1}, 298.15Q, 6.36458Q, -0.0444511Q, 0},
    // Na+, NH4+ / SO4--
    {{K::WCCA, 3, 2, 2}, 298.15Q, -2.10909Q, -0.0124888Q, -0.00101421Q},
    {{K::QCCA, 3, 2, 2}, 298.15Q, 1.22901Q, 0, 0.000918004Q},
    // Na+, NH4+ / NO3-
    {{K::WCCA, 3, 2, 3}, 298.15Q, 0.0516512Q, 0.0171845Q, 0.000730282Q},
    {{K::QCCA, 3, 2, 3}, 298.15Q, -0.347441Q, -0.0277552Q, -0.00044139Q},
    // Na+, NH4+ / Cl-
    {{K::WCCA, 3, 2, 4}, 298.15Q, -3.53964Q, 0.239345Q, -0.00882252Q},
    {{K::QCCA, 3, 2, 4}, 298.15Q, 1.709Q, -0.144758Q, 0.00517359Q},
};

// Ten-term series about 298.15 K (q1 .. q10; terms outside the mask left out).
// HSO4-, SO4-- / H+: no constant term, and the pole terms unused.
const Series10 kHydrogenSulphateSulphate[] = {
    {{K::WAAC, 1, 2, 1}, 215, terms({2, 3, 4}), {0, -1.99734782Q, -0.223293849Q, 0.0737494333Q, 0, 0, 0, 0, 0, 0}},
    {{K::UAAC, 2, 1, 1}, 215, terms({2, 3, 4}), {0, -1.31249629Q, -0.485887548Q, -0.0131706692Q, 0, 0, 0, 0, 0, 0}},
    {{K::QAAC, 1, 2, 1}, 215, terms({2, 3, 4}), {0, 1.31526118Q, 0.132966185Q, -0.053060207Q, 0, 0, 0, 0, 0, 0}},
};
// SO4--, Cl- / Na+ (TR = 215): W and Q have a pole at 215 K.
const Series10 kSulphateChlorideNaW[] = {
    {{K::WAAC, 2, 4, 3}, 215, terms({1, 2, 3, 4, 5, 6, 8, 9}), {-1.64343594Q, -43230.6635Q, 2681.83402Q, -111.752607Q, 0.295635141Q, -2009567.13Q, 0, 443828.682Q, -287755.733Q, 0}},
    {{K::QAAC, 2, 4, 3}, 215, terms({1, 2, 3, 4, 5, 6, 8, 9}), {1.12834897Q, 30026.46718Q, -1861.6516Q, 76.316238Q, -0.191454528Q, 1393236.32Q, 0, -287567.86Q, 176670.177Q, 0}},
};
const Series10 kSulphateChlorideNaU = {{K::UAAC, 4, 2, 3}, 215, terms({2}), {0, -0.264024363Q, 0, 0, 0, 0, 0, 0, 0, 0}};

}  // namespace

void friese_mixing(real T) {
  for (const auto& r : kHydrogenSulphateSulphate) put(r.slot, series10(r, T));
  for (const auto& r : kAnionPairs) put(r.slot, quadratic(r, T));
  // At the pole itself the W and Q series have no value; the pair then
  // contributes nothing rather than a non-finite number.
  for (const auto& s : kSulphateChlorideNaW) put(s.slot, T == 215.0Q ? 0.0Q : series10(s, T));
  put(kSulphateChlorideNaU.slot, series10(kSulphateChlorideNaU, T));
  for (const auto& r : kCationPairs) put(r.slot, quadratic(r, T));
}

}  // namespace DOD_ROUTINES::PARAMSETS
