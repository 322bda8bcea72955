// Direct density correlations of concentrated solutions of nine electrolytes,
// in three forms: anchored power series in the water weight fraction (NH4Cl,
// NH4NO3, NaNO3, HNO3, (NH4)2SO4), a 25 C apparent molar volume carried in T
// (HCl, NaCl, Na2SO4), and B-splines in weight percent (H2SO4).
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "density/spline_routines.h"

namespace SOLUTES_ROUTINES {

namespace {

// Every temperature term below is built to vanish at kTr, so each 25 C form returns its 25 C value
// when T = kTr.
constexpr real kTr = 298.15Q;
constexpr real kTr2 = kTr * kTr;         // products in binary128: T*T - Tr2 is 0 at Tr
constexpr real kTr3 = (kTr * kTr) * kTr;
// The factor s that dh_term_25 receives for HCl and Na2SO4.
constexpr real kSqrt1000OverMw = 7.450414858099892361857444978443374Q;  // sqrt(1000/18.0152)
constexpr real kSqrtWaterMolality = 7.450414858247827799278407738157714Q;  // sqrt(55.51)

// ------------------------------------------------------------ anchored power series
// An optional term c x^p of a composition function.
struct Opt {
  // When `has` is false the term is left out of G and also out of the equation that fixes c3.
  bool has;
  real c, p;
};
constexpr Opt kNone{false, 0, 0};

// G(x) = G100 + lin x + c2 x^P2 + c3 x^P3 + c4 x^P4 + c5 x^P5 + c6 x^P6, with c3
// chosen on every call so that G(x0) = GREF; G(0) = G100.
struct Composition {
  // VAL100PERCENT is G at x = 0 (W = 1) and VALREFPERCENT is the value G must take at x0. P3 is
  // the exponent of the term whose coefficient is solved for.
  real VAL100PERCENT, VALREFPERCENT;
  Opt VLINEAR, VSECOND;
  real P3;
  Opt VFOURTH, VFIFTH, VSIXTH;
};

// c3 = (GREF − G100 − fixed terms at x0) / x0^P3. Example, the NH4Cl T_TERM: G100 = −0.0006, GREF
// = 0, lin 0.0015874291 and x0 = 0.76 give num = 0.0006 − 0.0012065 = −0.00060645. With x0^1.5 ≈
// 0.66255 that makes c3 ≈ −0.000915, and G(0.76) comes back to 0.
real composition(const Composition& g, real x0, real x) {
  real num = g.VALREFPERCENT - g.VAL100PERCENT;
  if (g.VLINEAR.has) num -= g.VLINEAR.c * x0;
  for (const Opt* o : {&g.VSECOND, &g.VFOURTH, &g.VFIFTH, &g.VSIXTH})
    if (o->has) num -= o->c * fort::pow(x0, o->p);
  const real VTHIRD = num / fort::pow(x0, g.P3);
  real G = g.VAL100PERCENT;
  if (g.VLINEAR.has) G += g.VLINEAR.c * x;
  if (g.VSECOND.has) G += g.VSECOND.c * fort::pow(x, g.VSECOND.p);
  G += VTHIRD * fort::pow(x, g.P3);
  for (const Opt* o : {&g.VFOURTH, &g.VFIFTH, &g.VSIXTH})
    if (o->has) G += o->c * fort::pow(x, o->p);
  return G;
}

// composition multiplies the linear coefficient by x directly, so the stored p of 1 is never read.
Opt lin(real c) { return {true, c, 1}; }
Opt term(real c, real p) { return {true, c, p}; }

// ------------------------------------------------------------ 25 C volume form
struct Ions {
  real M, ZM, ZX, VM, VX, VMX;
};

// The Debye-Hueckel term of Vphi at 298.15 K on the mole-fraction basis, with factor s.
real dh_term_25(real W, const Ions& e, real s) {
  // Solute mole fraction from the weight fraction. At W = 0 it is 0, IX is 0 and the logarithm
  // gives 0, so the term vanishes for pure water.
  const real MOLFRAC = (W / e.M) / (W / e.M + (1.0Q - W) / DENSITY_RELATED::kMolarMassWater);
  const real XM = MOLFRAC * e.VM / (MOLFRAC * e.VMX + (1.0Q - MOLFRAC));
  const real XX = MOLFRAC * e.VX / (MOLFRAC * e.VMX + (1.0Q - MOLFRAC));
  // A mole-fraction ionic strength: half the charge-squared sum of the two volume-weighted ion
  // fractions.
  const real IX = (XM * e.ZM * e.ZM + XX * e.ZX * e.ZX) / 2;
  const real Av = DENSITY_RELATED::AVMOLAL(kTr);
  // Av is taken at 298.15 K whatever T is; the callers add their temperature terms to the 25 C
  // density built from this.
  return ((((e.VMX * e.ZM) * e.ZX) * Av) * s / 26) * fort::log(1.0Q + 13 * fort::sqrt(IX));
}

// ------------------------------------------------------------ spline form of H2SO4
constexpr real kK1[20] = {6, 6, 6, 6, 18, 30, 42, 53, 65, 71, 77, 83, 86, 89, 92, 95, 100, 100, 100, 100};
constexpr real kA1[16] = {1.036627353Q, 1.063542874Q, 1.119800817Q, 1.213927572Q, 1.311685009Q, 1.421564492Q,
                          1.525685Q,    1.617046406Q, 1.688113927Q, 1.745280869Q, 1.782878966Q, 1.804221024Q,
                          1.819535446Q, 1.832118247Q, 1.832994328Q, 1.826310873Q};
constexpr real kK2[21] = {6, 6, 6, 6, 18, 30, 42, 48, 53, 59, 65, 77, 80, 83, 89, 95, 98, 100, 100, 100, 100};
constexpr real kA2[17] = {-0.3610842875Q, -0.4384779392Q, -0.5725734314Q, -0.714930105Q,  -0.7466346634Q,
                          -0.7670570108Q, -0.8009497429Q, -0.8280034685Q, -0.8915310584Q, -0.929219278Q,
                          -1.020579979Q,  -1.099030988Q,  -1.080293402Q,  -1.015509673Q,  -0.9878895193Q,
                          -1.00569432Q,   -1.006406967Q};

}  // namespace

// ------------------------------------------------------------ anchored power series
real CALCDIRECTRHO_NH4CL(real T, real W, real, real, real, real, real, real) {
  // x is the water weight fraction 1 − W, and x0 is the fraction at which each composition
  // function takes its reference value. The density is CONST + T_TERM·T + P_TERM·T^2.75; the
  // unnamed parameters are not read.
  constexpr real x0 = 0.76Q;
  const real x = 1.0Q - W;
  const real CONST = composition({1.45246Q, 1.1045Q, lin(-0.77935401Q), kNone, 1.5Q, term(0.15855832Q, 2),
                                  term(-0.11124165Q, 2.5Q), kNone},
                                 x0, x);
  const real T_TERM = composition({-0.0006Q, 0, lin(0.0015874291Q), kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  // With G100 = 0 and only the solved x^1.5 term, P_TERM is 0 for the pure salt (x = 0) and
  // −6.082155e-9 at x0.
  const real P_TERM = composition({0, -6.082155e-9Q, kNone, kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  return (CONST + T_TERM * T) + P_TERM * fort::pow(T, 2.75Q);
}

real CALCDIRECTRHO_NH4NO3(real T, real W, real, real, real, real, real, real) {
  constexpr real x0 = 0.6Q;
  const real x = 1.0Q - W;
  const real CONST = composition({1.7227Q, 1.290495Q, lin(-0.61520241Q), kNone, 1.5Q, term(0.42250748Q, 2),
                                  term(-0.16787595Q, 2.5Q), kNone},
                                 x0, x);
  const real T_TERM =
      composition({-0.000654541Q, 0, lin(-0.00030585847Q), kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  const real O_TERM = composition({0, -0.0000228917Q, kNone, kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  return (CONST + T_TERM * T) + O_TERM * fort::pow(T, 1.5Q);
}

real CALCDIRECTRHO_NANO3(real T, real W, real, real, real, real, real, real) {
  constexpr real x0 = 0.65Q;
  const real x = 1.0Q - W;
  const real CONST = composition({2.283697Q, 1.40732Q, lin(-1.3333266Q), term(0.029599933Q, 0.5Q), 1.5Q,
                                  term(0.17285649Q, 2), kNone, kNone},
                                 x0, x);
  const real T_TERM = composition({-0.00061805Q, 0, lin(-0.0022142114Q), kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  const real O_TERM = composition({0, -0.0000273391Q, kNone, kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  return (CONST + T_TERM * T) + O_TERM * fort::pow(T, 1.5Q);
}

// Here the third temperature term is T², and the solved term of P_TERM is x² (P3 = 2) rather than
// x^1.5.
real CALCDIRECTRHO_HNO3(real T, real W, real, real, real, real, real, real) {
  constexpr real x0 = 0.7Q;
  const real x = 1.0Q - W;
  const real CONST = composition({2.050273Q, 1.29926Q, lin(0.95578103Q), term(-0.27652194Q, 0.5Q), 1.5Q,
                                  term(3.9626843Q, 2.5Q), term(-6.7055422Q, 3), term(3.3935126Q, 3.5Q)},
                                 x0, x);
  const real T_TERM = composition({-0.00183518Q, -0.0000573408Q, lin(-0.002018348Q), term(0.00057614083Q, 0.5Q),
                                   1.5Q, kNone, kNone, kNone},
                                  x0, x);
  const real P_TERM = composition({0, -0.00000118976Q, kNone, kNone, 2, kNone, kNone, kNone}, x0, x);
  return (CONST + T_TERM * T) + P_TERM * (T * T);
}

real CALCDIRECTRHO_NH42SO4(real T, real W, real, real, real, real, real, real) {
  constexpr real x0 = 0.6Q;
  const real x = 1.0Q - W;
  const real CONST = composition({1.77Q, 1.273761Q, lin(-0.84400561Q), term(-0.10788308Q, 0.5Q), 1.5Q,
                                  term(4.0955329Q, 2), term(-3.8304038Q, 2.5Q), term(0.64863465Q, 3)},
                                 x0, x);
  const real T_TERM = composition({-0.000760427Q, 0, lin(0.0043220889Q), term(0.00028255836Q, 0.5Q), 1.5Q, kNone,
                                   term(0.0069147107Q, 2.5Q), kNone},
                                  x0, x);
  // O_TERM has G100 = 0 and GREF = 0, so the T^1.5 term is zero both for the pure salt and at x =
  // 0.6. It acts only at other compositions.
  const real O_TERM =
      composition({0, 0, lin(-0.00012183619Q), kNone, 1.5Q, term(-0.00036518594Q, 2.1Q), kNone, kNone}, x0, x);
  const real P_TERM = composition({0, -3.088542e-8Q, kNone, kNone, 1.5Q, kNone, kNone, kNone}, x0, x);
  return ((CONST + T_TERM * T) + O_TERM * fort::pow(T, 1.5Q)) + P_TERM * fort::pow(T, 2.5Q);
}

// ------------------------------------------------------------ 25 C volume form
real CALCDIRECTRHO_HCL(real T, real W, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  const real DHTERM = dh_term_25(W, {M, ZM, ZX, VM, VX, VMX}, kSqrt1000OverMw);
  const real VPHI25 = (17.843106Q + DHTERM) + -0.3439125Q * W + 21.821709Q * fort::pow(W, 1.5Q) +
                      -38.106531Q * (W * W) + 36.25682Q * fort::ipow(W, 3);
  const real DENS25 = DENSITY_RELATED::FNCDENSFROMVPHI(kTr, W, M, VPHI25);
  // First and second temperature derivatives; the names are reused as in the correlation.
  real BPAR = -0.2097063856Q / 100;
  real CPAR = 1.8829510589Q;
  real APAR = -0.0024687Q - BPAR;
  const real P1 = APAR + BPAR * fort::pow(W, CPAR);
  APAR = -34.570919219Q;
  BPAR = 51.656343322Q;
  // CPAR = −(APAR + BPAR) makes P2 zero at W = 1, so pure HCl gets no second-order term.
  CPAR = -(APAR + BPAR);
  const real P2 = 1e-6Q * (CPAR + APAR * W + BPAR * fort::sqrt(W));
  // −Tr(T − Tr) + ½(T² − Tr²) equals ½(T − Tr)², so the density is DENS25 + P1·ΔT + P2·ΔT²/2. At
  // 308.15 K, ΔT = 10 and the P2 factor is 50.
  return (DENS25 + P1 * (T - kTr)) + P2 * ((-(kTr * (T - kTr))) + 0.5Q * (T * T - kTr2));
}

real CALCDIRECTRHO_NACL(real T, real W, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  const real DHTERM = dh_term_25(W, {M, ZM, ZX, VM, VX, VMX}, kSqrtWaterMolality);
  const real VPHI_25C = (16.584325Q + DHTERM) + 2.1532202Q * fort::sqrt(W) + -6.6928951Q * W +
                        155.30704Q * fort::pow(W, 1.5Q) + -268.41488Q * fort::pow(W, 1.75Q) + 126.62763Q * (W * W);
  const real RHO_25C = DENSITY_RELATED::FNCDENSFROMVPHI(kTr, W, M, VPHI_25C);
  // DDT and D2DT2 are the first and second temperature derivatives; D2DT2 is zero at W = 1.
  const real DDT = -0.00052816566Q - 0.00002443434Q * W;
  const real D2DT2 = -0.000002421396Q + 0.000002421396Q * W;
  // Expands to RHO_25C + DDT·ΔT + D2DT2·ΔT²/2 with ΔT = T − kTr, the same form as HCl.
  return (RHO_25C + (T - kTr) * (DDT - kTr * D2DT2)) + (0.5Q * (T * T - kTr2)) * D2DT2;
}

real CALCDIRECTRHO_NA2SO4(real T, real W, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  const real DHTERM = dh_term_25(W, {M, ZM, ZX, VM, VX, VMX}, kSqrt1000OverMw);
  const real VPHI25 = (11.78Q + DHTERM) + -9.9167549Q * fort::sqrt(W) + 95.92997Q * fort::pow(W, 0.75Q) +
                      -116.48247Q * W + 188.00889Q * fort::pow(W, 1.5Q) + -212.07426Q * (W * W) +
                      250.16809Q * fort::ipow(W, 3) + -159.77556Q * fort::pow(W, 3.5Q);
  const real DENS_25C = DENSITY_RELATED::FNCDENSFROMVPHI(kTr, W, M, VPHI25);
  const real XVAR = (1.0Q - W) / 0.78Q;  // 1 at the reference weight fraction, 0 for the pure salt
  constexpr real TTERMMELT = -0.0005399Q, TTERMREF = -0.0001455592Q;
  real PAR1 = 0.00080541318Q;
  // PAR3 makes TTERM equal TTERMREF at XVAR = 1 (TTERMMELT + PAR1 + PAR3) and TTERMMELT at XVAR =
  // 0, the pure salt.
  real PAR3 = TTERMREF - (TTERMMELT + PAR1);
  const real TTERM = TTERMMELT + PAR1 * fort::sqrt(XVAR) + PAR3 * (XVAR * XVAR);
  constexpr real T3TERMMELT = 0, T3TERMREF = -1.399301e-9Q;
  PAR1 = -0.00027716993Q / 100000;
  // The same anchoring for the T³ coefficient: 0 for the pure salt and T3TERMREF at XVAR = 1.
  PAR3 = T3TERMREF - (T3TERMMELT + PAR1);
  const real T3TERM = T3TERMMELT + PAR1 * XVAR + PAR3 * fort::ipow(XVAR, 4);
  // A term linear in T − kTr plus one in T³ − kTr³, not the second-order expansion used for HCl
  // and NaCl.
  return (DENS_25C + (T - kTr) * TTERM) + (fort::ipow(T, 3) - kTr3) * T3TERM;
}

// ------------------------------------------------------------ spline form
real CALCDIRECTRHO_H2SO4(real T, real W, real, real, real, real, real, real) {
  // The splines take weight percent, so W = 0.4 gives 40.
  const real WTPC = 100 * W;
  // Order-4 (cubic) B-splines. Each knot array holds the coefficient count plus 4 (20 = 16 + 4, 21
  // = 17 + 4), with the end knots 6 and 100 repeated four times.
  const real CONSTVALUE = SPLINE_ROUTINES::DBSPEV(kK1, kA1, 16, 4, WTPC);
  // DTVALUE is divided by 1000 before it is used as the first temperature derivative.
  const real DTVALUE = SPLINE_ROUTINES::DBSPEV(kK2, kA2, 17, 4, WTPC);
  const real D2T2VALUE = -0.00122786599Q + 0.0115100417Q * fort::sqrt(W) + -0.045956988Q * W + 0 * (W * W) +
                         0.287510884Q * fort::ipow(W, 3) + -0.191162429Q * fort::ipow(W, 4) +
                         0.124870342Q * fort::ipow(W, 5) + -0.0516856905Q * fort::ipow(W, 6) +
                         0.00965202613Q * fort::ipow(W, 7) + 0.00000670851029Q / W +
                         -0.224206425Q * fort::pow(W, 2.5Q) + 0 * fort::ipow(W, 8) + 0.0806903986Q * fort::pow(W, 1.5Q);
  // The same second-order expansion as NaCl: CONSTVALUE + (DTVALUE/1000)·ΔT + D2T2VALUE·ΔT²/2
  // about 298.15 K.
  return (CONSTVALUE + (T - kTr) * (DTVALUE / 1000 - kTr * D2T2VALUE)) + D2T2VALUE * (T * T - kTr2) / 2;
}

}  // namespace SOLUTES_ROUTINES
