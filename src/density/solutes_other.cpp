// Apparent molar volumes that depend on the weight fraction alone: NaOH,
// NH4HSO4, NaHSO4, dissolved NH3 and five constants.
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "density/spline_routines.h"

namespace SOLUTES_ROUTINES {

namespace {

constexpr real kSqrt1000OverMw = 7.450414858099892361857444978443374Q;  // sqrt(1000/18.0152)

// Vphi of NH4HSO4 as a cubic spline in sqrt(W).
constexpr real kNH4HSO4Knots[14] = {0, 0, 0, 0, 0.02398372224Q, 0.06770004925Q, 0.1066771052Q, 0.3212903427Q,
                                    0.4962862077Q, 0.7483314774Q, 1, 1, 1, 1};
constexpr real kNH4HSO4Coefficients[10] = {32.22996636Q, 33.14228746Q, 39.08480586Q, 43.26934631Q, 48.21833327Q,
                                           50.91380752Q, 56.23471107Q, 61.72457233Q, 64.66251531Q, 66.15037377Q};

}  // namespace

real CALCVPHI_NAOH(real W, real M) {
  const real MOLFRAC = (W / M) / (W / M + (1.0Q - W) / DENSITY_RELATED::kMolarMassWater);
  const real XM = MOLFRAC / (2 * MOLFRAC + (1.0Q - MOLFRAC));
  const real XX = MOLFRAC / (2 * MOLFRAC + (1.0Q - MOLFRAC));
  const real IX = (XM + XX) / 2;
  const real VPHI0 = -5.18241859Q;
  // The Debye-Hueckel term with the slope at 298.15 K whatever the temperature.
  const real Av = DENSITY_RELATED::AVMOLAL(298.15Q);
  const real DH = (((2 * Av) * kSqrt1000OverMw) / 26) * fort::log(1.0Q + 13 * fort::sqrt(IX));
  return VPHI0 + DH + W * 63.2723843Q + fort::pow(W, 1.5Q) * (-96.7448964Q) + (W * W) * 111.331512Q +
         fort::pow(W, 2.5Q) * (-54.7058968Q);
}

real CALCVPHI_NH4HSO4(real W, real) {
  return SPLINE_ROUTINES::DBSPEV(kNH4HSO4Knots, kNH4HSO4Coefficients, 10, 4, fort::sqrt(W));
}

real CALCVPHI_NAHSO4(real W, real) {
  // Each term: (W^p times the stored coefficient) times its scale factor.
  return 13.0Q + (fort::pow(W, 0.25Q) * -37.46192176Q) * 1 + (fort::sqrt(W) * 65.56853215Q) * 10 +
         (fort::pow(W, 0.75Q) * -1.895192872Q) * 1000 + (W * 2.00787612Q) * 1000 +
         (fort::pow(W, 1.5Q) * -0.1072078528Q) * 10000 + ((W * W) * 0.04268979205Q) * 10000 +
         (fort::ipow(W, 3) * -0.004391639091Q) * 10000;
}

real CALCVPHI_NH3(real W, real) {
  return 24.43Q + fort::sqrt(W) * 1.86846288Q + W * 15.6137995Q + fort::pow(W, 1.5Q) * (-98.4838006Q) +
         (W * W) * 145.168966Q + fort::pow(W, 2.5Q) * (-60.4455341Q);
}

real CALCVPHI_HBR(real, real) { return 24.71Q; }
real CALCVPHI_NH4BR(real, real) { return 42.61Q; }
real CALCVPHI_NABR(real, real) { return 23.51Q; }
real CALCVPHI_HOH(real, real) { return -3.98Q; }
real CALCVPHI_NH4OH(real, real) { return 13.92Q; }

}  // namespace SOLUTES_ROUTINES
