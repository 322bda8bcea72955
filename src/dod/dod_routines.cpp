#include "dod/dod_routines.h"

#include "common/units.h"
#include "dod/dod_related.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace DOD_ROUTINES {

using namespace DOD_RELATED;
using fort::FRef;

fort::FArray<int64, 2> UNSYMIDARRAY("UNSYMIDARRAY", 2, 2);

namespace {
// The last Ax formed and its temperature.
struct AxMemo {
  bool set = false;
  real T = 0, Ax = 0;
};
AxMemo axMemo;

// The arguments and values of J of the last call of j_values: the root of a
// trial liquid's water search is evaluated whole at the ionic strength of
// its last step, and the optimiser asks for the coefficients of one point
// more than once.
struct JMemo {
  bool set = false;
  int64 z1 = 0, z2 = 0;
  real Ax = 0, Ix = 0;
  real XIJ[3] = {}, J0[3] = {}, J1[3] = {};
};
JMemo jMemo;
}  // namespace

void reset_state() {
  UNSYMIDARRAY.fill(0);
  axMemo = AxMemo{};
  jMemo = JMemo{};
}

namespace {
const bool loaded = (reset_state(), true);

// Chebyshev coefficients of Ax / 7.4504148 over 234.15 to 373.15 K.
constexpr real AA[19] = {
    0.79725608124Q,          0.0573389669896Q,      0.000977632177788Q,   0.00489973732417Q,
    -0.00313151784342Q,      0.00179145971002Q,     -0.000920584241844Q,  0.000443862726879Q,
    -0.000203661129991Q,     0.0000900924147948Q,   -0.0000388189392385Q, 0.0000164245088592Q,
    -0.00000686031972567Q,   0.00000283455806377Q,  -0.00000115641433004Q, 4.61489672579e-7Q,
    -1.77069754948e-7Q,      6.12464488231e-8Q,     -1.75689013085e-8Q};

// Extrapolation below 273.15 K from the values and derivatives there.
constexpr real TRA = 273.15Q;
constexpr real INV_TRA = 0.00366099212886692293611568735127219476478Q;  // 1/273.15
constexpr real TRA2 = 74610.9225Q;                                      // 273.15^2
constexpr real TRA2_HALF = 37305.46125Q;                                // 273.15^2 / 2
constexpr real TRA3 = 20379973.480875Q;                                 // 273.15^3
constexpr real ALTR = 1363.340433000267Q;
constexpr real AJTR = 13.9500524652056Q;
constexpr real A_TR = 1.45824246467Q;
constexpr real DAJDT = 1.45824246438872Q;
constexpr real B_EX = 2.0Q;
constexpr real C_EX = 3.0Q;
constexpr real R4 = 33.2576Q;   // 4R
constexpr real R8 = 66.5152Q;   // 8R
constexpr real AX_SCALE = 7.4504148Q;  // Ax on the mole-fraction basis per A_phi

// Constants of the approximation of J(x) of E-theta.
constexpr real C1 = 4.581Q;
constexpr real C2 = -0.7238Q;
constexpr real C3 = 0.012Q;
constexpr real C4 = 0.528Q;

// The arguments x of J for ions of charges z1, z2: z1 z2, z1 z1, z2 z2 times 6 Ax Ix^½.
void j_arguments(int64 z1, int64 z2, real Ax, real Ix, real XIJ[3]) {
  const real DUM = (6.0Q * Ax) * fort::sqrt(Ix);
  XIJ[0] = static_cast<real>(z1 * z2) * DUM;
  XIJ[1] = static_cast<real>(z1 * z1) * DUM;
  XIJ[2] = static_cast<real>(z2 * z2) * DUM;
}

// J(x) of E-theta (J0) and the term of E-theta' (J1) at the three arguments
// XIJ of charges z1, z2: both take the same two powers and exponential of
// each x, the most costly part of an activity call, so they are formed once,
// and kept for the next call with the same charges, Ax and Ix (a pure
// function of them: the same bits as forming them afresh).
void j_values(int64 z1, int64 z2, real Ax, real Ix, real XIJ[3], real J0[3], real J1[3]) {
  JMemo& m = jMemo;
  if (!(m.set && m.z1 == z1 && m.z2 == z2 && m.Ax == Ax && m.Ix == Ix)) {
    j_arguments(z1, z2, Ax, Ix, m.XIJ);
    for (int k = 0; k < 3; ++k) {
      const real x = m.XIJ[k];
      const real xc4 = fort::pow(x, C4);
      const real E = C1 * fort::pow(x, C2) * fort::exp(-C3 * xc4);
      const real D = 4.0Q + E;
      m.J0[k] = x / D;
      m.J1[k] = (4.0Q + E * ((1.0Q - C2) + C3 * C4 * xc4)) / (D * D);
    }
    m.z1 = z1;
    m.z2 = z2;
    m.Ax = Ax;
    m.Ix = Ix;
    m.set = true;
  }
  for (int k = 0; k < 3; ++k) {
    XIJ[k] = m.XIJ[k];
    J0[k] = m.J0[k];
    J1[k] = m.J1[k];
  }
}

real theta_of(int64 z1, int64 z2, real Ix, const real J0[3]) {
  const real CHARGEPRODUCT = static_cast<real>(z1 * z2);
  return (CHARGEPRODUCT / (4.0Q * Ix)) * ((J0[0] - J0[1] / 2.0Q) - J0[2] / 2.0Q);
}

real theta_derivative_of(int64 z1, int64 z2, real Ix, const real XIJ[3], const real J1[3], real ETHETA) {
  return (static_cast<real>(z1 * z2) / (8.0Q * (Ix * Ix))) *
             ((XIJ[0] * J1[0] - XIJ[1] * J1[1] / 2.0Q) - XIJ[2] * J1[2] / 2.0Q) -
         ETHETA / Ix;
}
}  // namespace

real AFT(real T) {
  real S;
  if (T >= 273.15Q) {
    real TX[19];
    const real X = ((2.0Q * T - 373.15Q) - 234.15Q) / 139.0Q;
    TX[0] = 1.0Q;
    TX[1] = X;
    S = AA[0] * TX[0] / 2.0Q + AA[1] * TX[1];
    for (int I = 1; I <= 17; ++I) {
      TX[I + 1] = 2.0Q * X * TX[I] - TX[I - 1];
      S = S + AA[I + 1] * TX[I + 1];
    }
  } else {
    const real X = (DAJDT - A_TR) / 546.3Q;
    const real LNT = fort::log(T / TRA);
    S = 0.376421485Q;
    S = S + (ALTR / R4) * (INV_TRA - 1.0Q / T);
    S = S + (AJTR / R4) * (LNT + TRA / T - 1.0Q);
    S = S + (A_TR / R8) * (T - TRA2 / T - 2.0Q * TRA * LNT);
    S = S + (X / R4) * (T * T / 6.0Q + TRA2_HALF - TRA2 * LNT - (B_EX / C_EX) * TRA3 / T);
  }
  return S * AX_SCALE;
}

real FUNCI(const FRef<real, 1>& XCAT, const FRef<real, 1>& XAN, const FRef<real, 1>& XNEUT) {
  real SUM = 0;
  for (int64 c = 1; c <= SPECIES::nCations; ++c) {
    const real z = CHARGES::CATCHRG(c);
    SUM = SUM + z * z * XCAT(c);
  }
  for (int64 a = 1; a <= SPECIES::nAnions; ++a) {
    const real z = CHARGES::ANCHRG(a);
    SUM = SUM + z * z * XAN(a);
  }
  real SUMNEUTSOLUTES = 0;
  for (int64 n = 2; n <= SPECIES::nNeutrals; ++n) SUMNEUTSOLUTES = SUMNEUTSOLUTES + XNEUT(n);
  return (SUM / 2.0Q) / (1.0Q - SUMNEUTSOLUTES);
}

real EFUNC(int64 z1, int64 z2, real Ax, real Ix) {
  if (z1 == z2 || Ix <= 0) return 0;
  real XIJ[3], J0[3], J1[3];
  j_values(z1, z2, Ax, Ix, XIJ, J0, J1);
  return theta_of(z1, z2, Ix, J0);
}

real EDFUNC(int64 z1, int64 z2, real Ax, real Ix, real ETHETA) {
  if (z1 == z2 || Ix <= 0) return 0;
  real XIJ[3], J0[3], J1[3];
  j_values(z1, z2, Ax, Ix, XIJ, J0, J1);
  return theta_derivative_of(z1, z2, Ix, XIJ, J1, ETHETA);
}

real GFNC(real x) {
  if (x == 0) return 0;
  return GFNC_FROM_EXP(x, fort::exp(-x));
}

real GFNC_FROM_EXP(real x, real EXPMX) {
  if (x == 0) return 0;
  const real t = (1.0Q + x) * EXPMX;
  return (2.0Q * (1.0Q - t)) / (x * x);
}

int64 PICK(int64 iSpecies, int64 kind) {
  const fort::FArray<int64, 1>* list = &SPECIES::NNEUT;
  int64 n = SPECIES::nNeutrals;
  if (kind > 0) {
    list = &SPECIES::NCAT;
    n = SPECIES::nCations;
  } else if (kind < 0) {
    list = &SPECIES::NAN;
    n = SPECIES::nAnions;
  }
  for (int64 J = 1; J <= n; ++J)
    if ((*list)(J) == iSpecies) return J;
  return -99;
}

void DOD_STOP(int64 iSwitch) {
  if (iSwitch == 1) {
    fort::write(UNITS::nUnit_Err,
                "(1X,'</pre>',/,"
                "1X,'<p><strong>Comment:</strong> the error message above was produced by the program ',"
                "'doing the calculations, and the error is serious enough to require termination.</p>',/,"
                "1X,'<p>Errors usually come from input that is invalid in some way, for example a charge ',"
                "'imbalance in the ionic composition, or a temperature or relative humidity outside the ',"
                "'valid range. In parametric calculations the range given may take the calculation into ',"
                "'an invalid region.</p>',/,"
                "1X,'<p>If you believe that the cause is a data error, please use the back button of your ',"
                "'browser, re-enter the data and run the model again. Otherwise, with the details of the ',"
                "'calculation, please contact the maintainer of this site.</p>',/,"
                "1X,'<br /><br />',/,1X,'<hr width=\"75%\" />',/,1X,'</body></html>')");
  }
  fort::stop_run(1);
}

void WWWSTOPPROGRAM() { DOD_STOP(iWebStopSwitch); }

void SET_UNSYMIDARRAY(const FRef<real, 1>& XCAT, const FRef<real, 1>& XAN, const FRef<int64, 1>& ICATARRAY,
                      const FRef<int64, 1>& IANARRAY, const FRef<int64, 2>& FLAGS) {
  FLAGS.fill(0);
  // Ions of one sign, count n: a pair of different charges flags (min, max)
  // when both are present, or one is flagged and the other present.
  const auto scan = [&FLAGS](const FRef<real, 1>& X, const FRef<int64, 1>& IFLAG, const FRef<real, 1>& Z, int64 n) {
    for (int64 ISP1 = 1; ISP1 <= n - 1; ++ISP1) {
      for (int64 ISP2 = ISP1 + 1; ISP2 <= n; ++ISP2) {
        const int64 IZ1 = fort::nint(Z(ISP1));
        const int64 IZ2 = fort::nint(Z(ISP2));
        if (IZ1 == IZ2) continue;
        const bool together = (X(ISP1) > 0 && X(ISP2) > 0) || (IFLAG(ISP1) == 1 && X(ISP2) > 0) ||
                              (IFLAG(ISP2) == 1 && X(ISP1) > 0);
        if (together) FLAGS(fort::min(IZ1, IZ2), fort::max(IZ1, IZ2)) = 1;
      }
    }
  };
  scan(XCAT, ICATARRAY, CHARGES::CATCHRG, SPECIES::nCations);
  scan(XAN, IANARRAY, CHARGES::ANCHRG, SPECIES::nAnions);
}

namespace {
[[noreturn]] void charge_sum_fault(const char* which, real sum) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - the ',A,' is equal to ',E11.4,' yet ions of the',/,"
              "1X,'other charge type are present. This should not occur. Stop',/,"
              "1X,'in routine Activity_Funcs.')",
              which, sum);
  WWWSTOPPROGRAM();
}

// Charge-weighted fractions of the ions of one sign and their derivatives:
// MF (per ion), E (equivalent fraction), ME(j, i) = dE(i)/dX(j) for flagged j.
void charge_fractions(const FRef<real, 1>& X, const FRef<int64, 1>& IFLAG, const FRef<real, 1>& Z, int64 n,
                      real SUMZ, const FRef<real, 1>& MF, const FRef<real, 1>& E, const FRef<real, 2>& ME) {
  for (int64 I1 = 1; I1 <= n; ++I1) {
    const real t = 1.0Q - (Z(I1) / 2.0Q) * FINVCALC;
    MF(I1) = FINVCALC * t;
    E(I1) = (X(I1) * Z(I1)) / SUMZ;
    for (int64 ISELECT = 1; ISELECT <= n; ++ISELECT) {
      if (IFLAG(ISELECT) != 1) {
        ME(ISELECT, I1) = 0;
      } else if (ISELECT != I1) {
        ME(ISELECT, I1) = -((Z(ISELECT) * E(I1)) / SUMZ);
      } else {
        ME(I1, I1) = (Z(I1) / SUMZ) * (1.0Q - E(I1));
      }
    }
  }
}
}  // namespace

void ACTIVITY_FUNCS(real T, const FRef<real, 1>& XCAT, const FRef<real, 1>& XAN, const FRef<real, 1>& XNEUT,
                    const FRef<int64, 1>& ICATARRAY, const FRef<int64, 1>& IANARRAY, int64 NCALLS) {
  const int64 nc = SPECIES::nCations;
  const int64 na = SPECIES::nAnions;
  if (NCALLS == 1) SET_UNSYMIDARRAY(XCAT, XAN, ICATARRAY, IANARRAY, UNSYMIDARRAY);

  // Ax depends on the temperature alone, which stays the same through the
  // many activity calls of a problem: formed again only when T differs.
  if (!(axMemo.set && axMemo.T == T)) axMemo = AxMemo{true, T, AFT(T)};
  AXCALC = axMemo.Ax;
  IXCALC = FUNCI(XCAT, XAN, XNEUT);
  SQRTIXCALC = fort::sqrt(IXCALC);

  THETACALC.fill(0);
  THETADCALC.fill(0);
  if (IXCALC == 0) {
    FINVCALC = 0;
    FCALC = 0;
    for (int64 c = 1; c <= nc; ++c) {
      MFCALC(c) = 0;
      ECCALC(c) = 0;
      for (int64 j = 1; j <= nc; ++j) MECCALC(j, c) = 0;
    }
    for (int64 a = 1; a <= na; ++a) {
      XFCALC(a) = 0;
      EACALC(a) = 0;
      for (int64 k = 1; k <= na; ++k) XEACALC(k, a) = 0;
    }
    return;
  }

  real SUMCATZ = 0;
  for (int64 c = 1; c <= nc; ++c) SUMCATZ = SUMCATZ + XCAT(c) * CHARGES::CATCHRG(c);
  if (SUMCATZ <= 0) charge_sum_fault("sum of (cations * charge)", SUMCATZ);
  real SUMANZ = 0;
  for (int64 a = 1; a <= na; ++a) SUMANZ = SUMANZ + XAN(a) * CHARGES::ANCHRG(a);
  if (SUMANZ <= 0) charge_sum_fault("sum of (anions * charge)", SUMANZ);

  const real S = SUMCATZ + SUMANZ;
  FINVCALC = 2.0Q / S;
  FCALC = S / 2.0Q;

  charge_fractions(XCAT, ICATARRAY, CHARGES::CATCHRG, nc, SUMCATZ, MFCALC, ECCALC, MECCALC);
  charge_fractions(XAN, IANARRAY, CHARGES::ANCHRG, na, SUMANZ, XFCALC, EACALC, XEACALC);

  // The one pair of different charge magnitudes, 1 and 2, serves cations and anions alike.
  if (UNSYMIDARRAY(1, 2) == 1) {
    // E-theta and E-theta' as EFUNC and EDFUNC give them, from one
    // evaluation of J.
    if (IXCALC > 0) {
      real XIJ[3], J0[3], J1[3];
      j_values(1, 2, AXCALC, IXCALC, XIJ, J0, J1);
      THETACALC(1, 2) = theta_of(1, 2, IXCALC, J0);
      THETADCALC(1, 2) = theta_derivative_of(1, 2, IXCALC, XIJ, J1, THETACALC(1, 2));
    }
    THETACALC(2, 1) = THETACALC(1, 2);
    THETADCALC(2, 1) = THETADCALC(1, 2);
  }
}

}  // namespace DOD_ROUTINES
