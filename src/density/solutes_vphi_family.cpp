// The apparent-molar-volume equations of HCl, NH4Cl, HNO3, (NH4)2SO4, NH4NO3
// and NaNO3: one evaluator driven by one coefficient table per electrolyte.
#include "density/density_related.h"
#include "density/solutes_routines.h"

namespace SOLUTES_ROUTINES {

namespace {

constexpr real kTr = 298.15Q;
constexpr real kTr2 = 88893.4225Q;         // 298.15^2
constexpr real kTr3 = 26503573.918375Q;    // 298.15^3
constexpr real kInvTr = 0.003354016434680529934596679523729667Q;  // 1/298.15
constexpr real kTr15 = 5148.162188429478762938261570575932Q;     // 298.15^1.5
constexpr real kSqrt1000OverMw = 7.450414858099892361857444978443374Q;  // sqrt(1000/18.0152)

// w raised to one of the powers the family uses.
enum class Power { Half, One, OneHalf, Two, TwoHalf, Three };

real power_of(real w, Power p) {
  switch (p) {
    case Power::Half: return fort::sqrt(w);
    case Power::One: return w;
    case Power::OneHalf: return fort::pow(w, 1.5Q);
    case Power::Two: return w * w;
    case Power::TwoHalf: return fort::pow(w, 2.5Q);
    case Power::Three: return fort::ipow(w, 3);
  }
  // Reached only for a value outside the six enumerators.
  return 0;
}

// A composition term: w^power times a parameter with value p and first, second
// and third temperature derivatives a, b, c at 298.15 K.
struct Term {
  Power power;
  real p, a, b, c;
};

// The parameter at T, the cubic expansion about 298.15 K in expanded form.
real parameter(const Term& t, real T) {
  // At 298.15 K all three differences vanish and the result is p; differentiating shows that a, b
  // and c are the first three derivatives there. A term whose a, b and c are all 0 is a constant,
  // such as 130.93147 for the w term of (NH4)2SO4.
  return t.p + (T - kTr) * ((t.a - kTr * t.b) + 0.5Q * t.c * kTr2) + 0.5Q * (T * T - kTr2) * (t.b - t.c * kTr) +
         0.5Q * (fort::ipow(T, 3) - kTr3) * t.c / 3;
}

// Infinite-dilution Vphi, form B: V25 + A (1/T - 1/Tr) + B ln(T/Tr) + C (T - Tr) + D (T^1.5 - Tr^1.5).
struct FormB {
  real V25, A, B, C, D;
};

// Zero coefficients are skipped, and at 298.15 K every difference is 0, so the result is V25. For
// HNO3 at 273.15 K: 29.35 − 12.571 + 8.872 ≈ 25.65.
real vphi0_b(const FormB& f, real T) {
  real v = f.V25;
  if (f.A != 0) v += f.A * (1.0Q / T - kInvTr);
  if (f.B != 0) v += f.B * fort::log(T / kTr);
  if (f.C != 0) v += f.C * (T - kTr);
  if (f.D != 0) v += f.D * (fort::pow(T, 1.5Q) - kTr15);
  return v;
}

// Infinite-dilution Vphi of HCl, form A: a polynomial in the Celsius temperature.
real vphi0_hcl(real T) {
  const real TC = T - 273.15Q;
  // At 273.15 K only 16.3404 remains.
  return 16.3404Q + 0.091713896778Q * TC + 0.010188103341Q * fort::pow(TC, 1.5Q) + -0.0055003380725Q * (TC * TC) +
         0.00053125178034Q * fort::pow(TC, 2.5Q) + -0.000018364033042Q * fort::ipow(TC, 3);
}

template <std::size_t N>
real family(real vphi0, const Term (&terms)[N], real T, real w, real M, real ZM, real ZX, real VM, real VX,
            real VMX) {
  constexpr real Mw = DENSITY_RELATED::kMolarMassWater;
  // Mole fraction of the undissociated solute, from w and M with the molar mass of water.
  const real MOLFRAC = (w / M) / (w / M + (1.0Q - w) / Mw);
  // Ion amounts are divided by MOLFRAC·VMX + (1 − MOLFRAC). For VM = VX = 1, VMX = 2 and MOLFRAC =
  // 0.1, XM = XX = 0.1/1.1 ≈ 0.0909, and with unit charges IX ≈ 0.0909.
  const real XM = MOLFRAC * VM / (MOLFRAC * VMX + (1.0Q - MOLFRAC));
  const real XX = MOLFRAC * VX / (MOLFRAC * VMX + (1.0Q - MOLFRAC));
  const real IX = (XM * (ZM * ZM) + XX * (ZX * ZX)) / 2;
  const real Av = DENSITY_RELATED::AVMOLAL(T);
  // The sign of ZM·ZX carries into this term. At w = 0, IX = 0 and the log is 0, and every power
  // of w below is also 0, so the result is vphi0.
  real vphi = vphi0 + ((((VMX * ZM) * ZX) * Av) * kSqrt1000OverMw) / 26 * fort::log(1.0Q + 13 * fort::sqrt(IX));
  for (const Term& t : terms) vphi += power_of(w, t.power) * parameter(t, T);
  return vphi;
}

using P = Power;
// HCl has no square-root term; its w and w³ parameters are the only ones in its table with third
// derivatives.
constexpr Term kHCl[] = {{P::One, -0.3439125Q, 0.13183198Q, -0.017297322Q, -0.00011909103Q},
                         {P::OneHalf, 21.821709Q, -1.0348344Q, 0.10622978Q, 0},
                         {P::Two, -38.106531Q, 1.525608Q, -0.14097343Q, 0},
                         {P::Three, 36.25682Q, -0.5631767Q, 0.054551553Q, 0.000077266724Q}};
constexpr Term kNH4Cl[] = {{P::Half, 0.78502433Q, -0.048171025Q, 0.0014170065Q, 0},
                           {P::One, 8.5266012Q, 0, 0.00086003605Q, 0},
                           {P::OneHalf, -5.597437Q, -0.10895832Q, 0, -0.000044824246Q},
                           {P::Two, 0, 0.11377535Q, 0, 0}};
// No third derivatives; the last parameter is linear in T.
constexpr Term kHNO3[] = {{P::One, -12.762767Q, -0.4636645Q, 0.02076067Q, 0},
                          {P::OneHalf, 44.417828Q, 1.031186Q, -0.030172687Q, 0},
                          {P::Two, -101.68401Q, -0.99495136Q, 0.012699214Q, 0},
                          {P::TwoHalf, 158.40632Q, 0.34806731Q, 0, 0},
                          {P::Three, -78.1721Q, 0, 0, 0}};
constexpr Term kNH42SO4[] = {{P::One, 130.93147Q, 0, 0, 0},
                             {P::OneHalf, -436.53597Q, 0, 0, 0},
                             {P::Two, 784.29048Q, 0.055803914Q, -0.0032488057Q, 0.000071774724Q},
                             {P::TwoHalf, -654.1932Q, 0, 0, 0},
                             {P::Three, 202.57426Q, 0.030185469Q, 0, 0},
                             {P::Half, 0, -0.23957301Q, 0.010573294Q, -0.00026814026Q}};
constexpr Term kNH4NO3[] = {{P::One, 2.7504808Q, -0.79146714Q, 0.0171331Q, -0.000026775875Q},
                            {P::OneHalf, 0, 1.8125404Q, -0.017700107Q, 0},
                            {P::Two, 1.3138915Q, -1.8040986Q, 0, 0},
                            {P::TwoHalf, -1.3399801Q, 0.66633197Q, 0.0040037756Q, 0}};
constexpr Term kNaNO3[] = {{P::One, 12.587008Q, -1.1095386Q, 0.072570223Q, -0.00030084991Q},
                           {P::OneHalf, 0, 2.3058271Q, -0.2320568Q, 0.0002289934Q},
                           {P::Two, -11.239388Q, -2.126524Q, 0.28369645Q, 0},
                           {P::TwoHalf, 8.5646037Q, 0.75Q, -0.11946378Q, 0}};

// Fields are V25, A, B, C, D; NH4NO3 has no 1/T part, and HNO3 uses only the 1/T and T^1.5 parts.
constexpr FormB kV0NH4Cl{35.85Q, -135211.57Q, -671.00884Q, 0.7692039Q, 0};
constexpr FormB kV0HNO3{29.35Q, -40949.695Q, 0, 0, -0.014Q};
constexpr FormB kV0NH42SO4{50.25Q, -646470.47Q, -3574.2394Q, 4.8315121Q, 0};
constexpr FormB kV0NH4NO3{47.2397Q, 0, 339.813074Q, -1.023258Q, 0};
constexpr FormB kV0NaNO3{28.137Q, -179050.6Q, -746.718587Q, 0.658975Q, 0};

}  // namespace

// HCl takes its infinite-dilution value from the Celsius polynomial; the other five use form B
// with their own table.
real CALCVPHI_HCL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  return family(vphi0_hcl(T), kHCl, T, w, M, ZM, ZX, VM, VX, VMX);
}
real CALCVPHI_NH4CL(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  return family(vphi0_b(kV0NH4Cl, T), kNH4Cl, T, w, M, ZM, ZX, VM, VX, VMX);
}
real CALCVPHI_HNO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  return family(vphi0_b(kV0HNO3, T), kHNO3, T, w, M, ZM, ZX, VM, VX, VMX);
}
real CALCVPHI_NH42SO4(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  return family(vphi0_b(kV0NH42SO4, T), kNH42SO4, T, w, M, ZM, ZX, VM, VX, VMX);
}
real CALCVPHI_NH4NO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  return family(vphi0_b(kV0NH4NO3, T), kNH4NO3, T, w, M, ZM, ZX, VM, VX, VMX);
}
real CALCVPHI_NANO3(real T, real w, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  return family(vphi0_b(kV0NaNO3, T), kNaNO3, T, w, M, ZM, ZX, VM, VX, VMX);
}

}  // namespace SOLUTES_ROUTINES
