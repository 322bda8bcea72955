/*
 * Evaluates two closed-form fits per electrolyte: the CALCRHOREF members give a density that
 * depends on T alone, and the FNCYVAR members give a composition function Y. For every electrolyte
 * except H2SO4, Y is a nine-coefficient series in the ratio of the molality at WTFRAC to the
 * molality at WTFRACREF. Both molalities come from the same weight-fraction helper, using the
 * caller's molar mass. The H2SO4 Y depends on the molality alone. The members keep no state and
 * can be called in any order.
 */
#include "density/solutes_routines.h"

namespace SOLUTES_ROUTINES {

namespace {

// Reference density of the form A - B T^p (real power).
real rho_power(real A, real B, real p, real T) { return A - B * fort::pow(T, p); }

// Molality (mol/kg water) of a weight fraction of the undissociated electrolyte.
real molality(real W, real M) { return ((1000.0Q * W) / M) / (1.0Q - W); }

// Y = c0 + c1 v + c2 v^1.5 + c3 v^2 + c4 v^0.5 + c5 v^2.5 + c6 v^3 + c7 v^3.5 + c8 v^4
// of v = m / m_ref, summed left to right.
using YCoefficients = real[9];
// At WTFRAC = WTFRACREF the ratio is 1 and Y is the sum of the coefficients, about 1.0000 for HCl;
// at WTFRAC = 0 the ratio is 0 and Y is c0. A weight fraction of 1 divides by zero in the
// molality.
real y_series(const YCoefficients& c, real WTFRAC, real WTFRACREF, real MOLARMASS) {
  const real MOLALITYREF = molality(WTFRACREF, MOLARMASS);
  const real VAR = molality(WTFRAC, MOLARMASS) / MOLALITYREF;
  return c[0] + c[1] * VAR + c[2] * fort::pow(VAR, 1.5Q) + c[3] * (VAR * VAR) + c[4] * fort::sqrt(VAR) +
         c[5] * fort::pow(VAR, 2.5Q) + c[6] * fort::ipow(VAR, 3) + c[7] * fort::pow(VAR, 3.5Q) +
         c[8] * fort::ipow(VAR, 4);
}

constexpr YCoefficients kYNH42SO4 = {6.3754237805Q,  1.9819543824Q,  -2.9570815641Q, 10.389307912Q, -7.1296902898Q,
                                     -12.638740292Q, 7.0717108121Q,  -1.5785676818Q, 0.0Q};
constexpr YCoefficients kYNA2SO4 = {3.2237814052Q, -13.897031731Q, 31.135341554Q, -36.772491926Q, -0.18198909852Q,
                                    26.954517603Q, -11.630484718Q, 2.252818018Q,  0.0Q};
constexpr YCoefficients kYHNO3 = {1.2330063396Q,  0.46243910947Q, -1.0071522903Q,  1.6528302036Q, -0.21689765697Q,
                                  -1.7245555842Q, 0.99763104366Q, -0.24179369618Q, 0.0Q};
constexpr YCoefficients kYNH4NO3 = {1.2805936833Q,  0.66336889595Q, -1.3894085085Q,  2.1526018495Q, -0.30461508801Q,
                                    -2.1252755919Q, 1.1728764511Q,  -0.27355229036Q, 0.0Q};
constexpr YCoefficients kYNANO3 = {2.9827252222Q,  -5.7945285976Q, 2.1286979063Q,   6.7584329784Q, -0.20847236807Q,
                                   -8.6239689168Q, 4.2042531358Q,  -0.78292112199Q, 0.0Q};
constexpr YCoefficients kYHCL = {2.2123323734Q,  -1.0090490566Q, -0.9997793239Q,  1.8793557211Q, -0.24728106307Q,
                                 -1.2449156127Q, 0.52821053522Q, -0.11887782045Q, 0.0Q};
constexpr YCoefficients kYNH4CL = {1.7269229263Q,   0.34288916704Q, -0.96111526515Q, 1.0432870057Q, -0.1749414034Q,
                                   -0.86467445116Q, 0.49303572481Q, -0.12523556234Q, 0.0Q};
// Only NaCl uses the v^4 coefficient; every other table ends in 0.
constexpr YCoefficients kYNACL = {3.6838347531Q, -10.319263406Q, 24.718143808Q, -41.594162163Q, -0.19068037259Q,
                                  46.430447345Q, -32.857707413Q, 13.67149921Q,  -2.5311839081Q};

}  // namespace

// A quadratic in T about 298.15 K (88893.4225 = 298.15^2).
real CALCRHOREF_H2SO4(real T) {
  // At 298.15 K both corrections vanish and the density is 1.11460154.
  return (1.11460154Q + (T - 298.15Q) * (-0.000033948616302Q)) + ((-0.00000172889692Q) * ((T * T) - 88893.4225Q)) / 2;
}
real CALCRHOREF_NH42SO4(real T) { return rho_power(1.273761Q, 3.088542e-8Q, 2.5Q, T); }
real CALCRHOREF_NA2SO4(real T) { return (1.290643Q - 0.0001455592Q * T) - 1.399301e-9Q * fort::ipow(T, 3); }
real CALCRHOREF_HNO3(real T) { return (1.29926Q - 0.0000573408Q * T) - 0.00000118976Q * (T * T); }
real CALCRHOREF_NH4NO3(real T) { return rho_power(1.290495Q, 0.0000228917Q, 1.5Q, T); }
real CALCRHOREF_NANO3(real T) { return rho_power(1.40732Q, 0.0000273391Q, 1.5Q, T); }
// Linear in T: at 250 K it gives 1.260973 − 0.125392 = 1.135581.
real CALCRHOREF_HCL(real T) { return 1.260973Q - 0.000501568Q * T; }
real CALCRHOREF_NH4CL(real T) { return rho_power(1.1045Q, 6.082155e-9Q, 2.75Q, T); }
// At 250 K: 1.273906 − 0.0560235 = 1.2178825.
real CALCRHOREF_NACL(real T) { return 1.273906Q - 8.963765e-7Q * (T * T); }

real FNCYVAR_H2SO4(real WTFRAC, real, real MOLARMASS) {
  // VAR is the square root of the molality, so VAR^0.75 is m^0.375; at m = 1, Y = 1.947789 −
  // 0.60059438 = 1.34719462. WTFRACREF is not used.
  const real VAR = fort::sqrt(molality(WTFRAC, MOLARMASS));
  return 1.947789Q - 0.60059438Q * fort::pow(VAR, 0.75Q);
}
real FNCYVAR_NH42SO4(real W, real WREF, real M) { return y_series(kYNH42SO4, W, WREF, M); }
real FNCYVAR_NA2SO4(real W, real WREF, real M) { return y_series(kYNA2SO4, W, WREF, M); }
real FNCYVAR_HNO3(real W, real WREF, real M) { return y_series(kYHNO3, W, WREF, M); }
real FNCYVAR_NH4NO3(real W, real WREF, real M) { return y_series(kYNH4NO3, W, WREF, M); }
real FNCYVAR_NANO3(real W, real WREF, real M) { return y_series(kYNANO3, W, WREF, M); }
real FNCYVAR_HCL(real W, real WREF, real M) { return y_series(kYHCL, W, WREF, M); }
real FNCYVAR_NH4CL(real W, real WREF, real M) { return y_series(kYNH4CL, W, WREF, M); }
real FNCYVAR_NACL(real W, real WREF, real M) { return y_series(kYNACL, W, WREF, M); }

}  // namespace SOLUTES_ROUTINES
