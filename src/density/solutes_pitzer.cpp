// Pitzer ion-interaction equations for the apparent molar volumes of Na2SO4
// and NaCl (the latter relative to a 6 mol/kg reference solution).
#include "density/density_related.h"
#include "density/solutes_routines.h"

namespace SOLUTES_ROUTINES {

namespace {

// X(T) = (((c0 + c1/T) + c2 ln T) + c3 T) + c4 T T
real t_function(const real (&c)[5], real T) {
  return (((c[0] + c[1] / T) + c[2] * fort::log(T)) + c[3] * T) + c[4] * T * T;
}

// The Na2SO4 equation at molality m.
real PITZFIT(real T, real m, real ZM, real ZX, real VM, real VX, real VMX) {
  // At m = 0 the ionic strength, DHTERM, GFUNC and the trailing factor m all vanish, so the result
  // reduces to this value, which depends on temperature alone.
  const real VPHI0 = ((28746.853041Q + 6.802415Q * T) - 4886.246974Q * fort::log(T)) - 871596.9Q / T;
  // Ionic strength on the molality basis; for example VM = 2, ZM = 1, VX = 1 and ZX = ±2 give IM =
  // m (2 + 4) / 2 = 3m.
  const real IM = (m * (VM * ZM * ZM + VX * ZX * ZX)) / 2;
  constexpr real kB[5] = {0.0024497654Q, 0, -0.0004822461Q, 0.0000011372104Q, 0};
  constexpr real kC[5] = {-1.0086131Q, 28.944503Q, 0.17371696Q, -0.00026199156Q, 0};
  // Only the first two entries are nonzero, so C0V = 5.9267496e-6 − 2.2005223e-3 / T, about
  // −1.454e-6 at 298.15 K.
  const real kE[5] = {0.00059267496Q / 100, -0.22005223Q / 100, 0, 0, 0};
  const real B0V = t_function(kB, T);
  const real B1V = t_function(kC, T);
  const real C0V = t_function(kE, T);
  const real Av = DENSITY_RELATED::AVMOLAL(T);
  // The product VMX ZM ZX enters with its sign, so the sign convention of the charges passed in
  // decides the sign of this term.
  const real DHTERM = (((VMX * ZM) * ZX) * Av / 2.4Q) * fort::log(1.0Q + 1.2Q * fort::sqrt(IM));
  const real x = 1.4Q * fort::sqrt(IM);
  // The guard avoids the 0/0 at x = 0 when IM = 0; the term GFUNC feeds is multiplied by m, which
  // is then zero.
  const real GFUNC = IM > 0 ? 2 * (1.0Q - (1.0Q + x) * fort::exp(-x)) / (x * x) : 0.0Q;
  return (VPHI0 + DHTERM) + ((((164.11492Q * T) * VM) * VX) * m) * ((B0V + B1V * GFUNC) + ((m * VM) * ZM) * C0V);
}

// NaCl parameter table: rows B0V, B1V, C0V, C1V; columns the terms 10..23.
constexpr real kBX[4][14] = {
    {-21.2229227815693Q, 81.8424235648693Q, -1.59406444547912Q, 0, 0, 28.6950512789644Q, -44.337025037327Q,
     1.92540008303069Q, -32.7614200872551Q, 0, 0, 30.9810098813807Q, 2.46955572958185Q, -0.725462987197141Q},
    {0, 242.206192927009Q, 0, -99.0388993875343Q, 0, 0, -59.5815563506284Q, 0, 0, 0, 0, 0, 0, 0},
    {1.39697497853107Q, -3.80140519885645Q, 0.06622025084Q, 0, -16.8888941636379Q, -2.49300473562086Q,
     3.14339757137651Q, 0, 2.79586652877114Q, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

// The term k (10..23) of a NaCl parameter with coefficient q.
real naclTerm(int k, real q, real T, real PR) {
  const real inv650_3 = fort::ipow(1.0Q / (650 - T), 3);
  const real inv225 = 1.0Q / (T - 225);
  const real t500 = T / 500;
  // Terms 10 to 14, 20 and 21 depend on T alone, 15 to 19 carry PR, and 22 and 23 carry PR
  // squared; PR-linear terms take a factor 2 and PR-squared terms a factor 3. Any k above 22 falls
  // to the last form.
  switch (k) {
    case 10: return q * 0.00001Q;
    case 11: return (q * 0.0002Q) * inv225;
    case 12: return (q * 100) * inv650_3;
    case 13: return (q * 0.00001Q) * t500;
    case 14: return (q * 0.0002Q) * (1.0Q / (650 - T));
    case 15: return ((q * 0.0000001Q) * 2) * PR;
    case 16: return (((q * 0.000002Q) * 2) * PR) * inv225;
    case 17: return ((q * 2) * PR) * inv650_3;
    case 18: return (((q * 0.0000001Q) * 2) * PR) * t500;
    case 19: return (((q * 0.0000001Q) * 2) * PR) * (t500 * t500);
    case 20: return (q * 0.04Q) * (inv225 * inv225);
    case 21: return (q * 0.00001Q) * (t500 * t500);
    case 22: return (((q * 0.00000002Q) * 3) * (PR * PR)) * inv225;
    default: return (((q * 0.01Q) * 3) * (PR * PR)) * inv650_3;
  }
}

}  // namespace

real CALCVPHI_NA2SO4(real T, real W, real M, real ZM, real ZX, real VM, real VX, real VMX) {
  const real m = ((W / (1.0Q - W)) * 1000) / M;
  return PITZFIT(T, m, ZM, ZX, VM, VX, VMX);
}

void NACLPITZPARAS(real T, real P, real& B0V, real& B1V, real& C0V, real& C1V, real& VMRNR) {
  const real PR = P / 10;
  real params[4];
  for (int i = 0; i < 4; ++i) {
    real DUMV1 = 0, DUMV2 = 0;
    // Column k − 10 holds the coefficient of term k. In the B1V row only columns 1, 3 and 6 are
    // nonzero, so B1V is the sum of terms 11, 13 and 16; at 298.15 K and PR = 0.1 that is about
    // 6.622e-4 − 5.906e-4 − 3.3e-7 ≈ 7.13e-5.
    for (int k = 10; k <= 14; ++k) DUMV1 += naclTerm(k, kBX[i][k - 10], T, PR);
    for (int k = 15; k <= 23; ++k) DUMV2 += naclTerm(k, kBX[i][k - 10], T, PR);
    params[i] = DUMV1 + DUMV2;
  }
  B0V = params[0];
  B1V = params[1];
  C0V = params[2];
  // The fourth row of kBX is all zero, so C1V is always 0 and the C1V parts of CALCVPHI_NACL
  // vanish.
  C1V = params[3];
  constexpr real B51 = 1.73695617448715Q, B52 = 0.966200843424027Q, B53 = 5.65834170020827Q,
                 B54 = 5.29304128387387Q, B55 = -11.4549171718081Q, B56 = 0.139613287266584Q,
                 B57 = -8.04750349624935Q, B58 = 0.189614646216723Q;
  const real t300 = T / 300;
  const real pr100 = PR / 100;
  const real DUM = 0.1Q * B51 + (B52 * T) / 30000 + ((B53 * 0.0000001Q) * t300) * fort::pow(PR + 10, 1.5Q) +
                   (B54 * 0.001Q) * fort::ipow(t300, 3) + (B55 * 0.001Q) * pr100 + (B56 * pr100) * (T / 3000) +
                   ((B57 * 0.001Q) * pr100) * (t300 * t300) + ((B58 * 0.001Q) * (pr100 * pr100)) * t300;
  VMRNR = 1000 * DUM;
}

real CALCVPHI_NACL(real T, real W, real M, real, real, real, real, real) {
  const real MNACL = ((W / M) / (1.0Q - W)) * 1000;
  const real AV = DENSITY_RELATED::AVMOLAL(T);
  real B0V = 0, B1V = 0, C0V = 0, C1V = 0, VMRNR = 0;
  // Pressure is fixed at 1 bar (PR = 0.1), and the charge and stoichiometry arguments are not
  // used.
  NACLPITZPARAS(T, 1, B0V, B1V, C0V, C1V, VMRNR);
  const real IX = MNACL;
  real BV = 0, CV = 0;
  // Both BV and CV divide by IX; at zero molality they stay 0, and the MNACL·BV and MNACL²·CV
  // products vanish anyway.
  if (MNACL != 0) {
    const real s = fort::sqrt(IX);
    BV = B0V + ((2 * B1V) * (1.0Q - (1.0Q + 2 * s) * fort::exp(-2 * s))) / (4 * IX);
    const real DUM = (((6 + 15 * s) + 18.75Q * IX) + 15.625Q * fort::pow(IX, 1.5Q)) * fort::exp(-2.5Q * s);
    CV = C0V + ((4 * C1V) * (6 - DUM)) / (39.0625Q * (IX * IX));
  }
  // The same at the reference molality 6 mol/kg.
  const real BVR = B0V + ((2 * B1V) * 0.9560279079620235202357868193276889Q) / 24;
  const real DUMR = 0.8430006597149251996555956931308644Q;
  const real CVR = C0V + ((4 * C1V) * (6 - DUMR)) / 1406.25Q;
  // Volume in cm3 of 1000 g of water; VW / 6 is its share per mole of NaCl at 6 mol/kg.
  const real VW = 1000 / DENSITY_RELATED::DENSWATER(T);
  // 3.93938769… is 1 + 1.2√6, so at MNACL = 6 the log, the BV difference and the CV difference all
  // vanish, and the result is VMRNR − VW/6.
  const real VPHIDUM =
      (AV / 1.2Q) * fort::log((1.0Q + 1.2Q * fort::sqrt(IX)) / 3.939387691339813717836740889647069Q) +
      (16.629Q * T) * (((MNACL * BV) - 6 * BVR) + ((MNACL * MNACL) * CV - 36 * CVR));
  return (VMRNR - VW / 6) + VPHIDUM;
}

}  // namespace SOLUTES_ROUTINES
