// Interpolation in the two-dimensional tables of apparent molar volumes
// (bracket search, six-key windows, Neville's polynomial interpolation) and
// the two tables it serves: H2SO4 over sqrt(molality) and temperature, and
// NH4(2-n)H(n)SO4 solutions at 298.15 K over sqrt(molality) and acid content.
#include <string>
#include <string_view>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "platform/fformat.h"

namespace SOLUTES_ROUTINES {

namespace {
// A window is keys K − 2 to K + 3 around the central key K: two keys below and three above.
constexpr int64 kWindowHalfWidth = 2;
constexpr int64 kWindow = 6;
// Highest temperature of H2SO4 in the electrolyte store (K); the table's last
// key is 54 deg C, and up to this limit that column serves.
constexpr real kH2SO4TMax = 328.15Q;
// Threshold on |ERRORVPHI / VPHI|; exceeding it only writes a warning, and the run goes on.
constexpr real kPoorInterpolation = 0.0005Q;  // relative error estimate

void warn_poor_interpolation(std::string_view table, std::string_view routine, real ERRORVPHI, real VPHI) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Warning - poor interpolation from table of ',A,' apparent',/,1X,"
              "'molar volumes (Vphi). The error (',E13.6,') in Vphi',/,1X,'(',E11.4,"
              "') exceeds normal limits. Continue in routine',/,1X,A,'.')",
              table, ERRORVPHI, VPHI, routine);
}
}  // namespace

// k sqrt(3)/140 for k = 0 to 8, 10 to 24 by 2, 28 to 140 by 4 (m to 3 mol/kg),
// as the decimals that are the keys.
#define ERAZ_H2SO4_SQRTM_KEYS                                                                                         \
  0, 0.0123718Q, 0.0247436Q, 0.0371154Q, 0.0494872Q, 0.0618589Q, 0.0742307Q, 0.0866025Q, 0.0989743Q, 0.123718Q,        \
      0.148461Q, 0.173205Q, 0.197949Q, 0.222692Q, 0.247436Q, 0.272179Q, 0.296923Q, 0.34641016Q, 0.39589733Q,           \
      0.44538449Q, 0.49487166Q, 0.54435883Q, 0.59384599Q, 0.64333316Q, 0.69282032Q, 0.74230749Q, 0.79179465Q,         \
      0.84128182Q, 0.89076899Q, 0.94025615Q, 0.98974332Q, 1.03923048Q, 1.08871765Q, 1.13820482Q, 1.18769198Q,         \
      1.23717915Q, 1.28666631Q, 1.33615348Q, 1.38564065Q, 1.43512781Q, 1.48461498Q, 1.53410214Q, 1.58358931Q,         \
      1.63307648Q, 1.68256364Q, 1.73205081Q
const real H2SO4_SQRTM_KEYS[kH2SO4SqrtMKeys] = {ERAZ_H2SO4_SQRTM_KEYS};
// Temperature keys are in Celsius; CALCVPHI_H2SO4 converts T before the lookup.
const real H2SO4_TC_KEYS[kH2SO4TcKeys] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26,
                                          28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54};
// The H2SO4 keys continued by k = 144 to 200 in steps of 4 (m to 6.122 mol/kg).
const real HNH4SO4_SQRTM_KEYS[kHNH4SO4SqrtMKeys] = {
    ERAZ_H2SO4_SQRTM_KEYS, 1.781538Q,  1.8310252Q, 1.8805124Q, 1.9299996Q, 1.9794868Q, 2.028974Q,  2.0784612Q,
    2.1279484Q,            2.1774356Q, 2.2269228Q, 2.27641Q,   2.3258972Q, 2.3753844Q, 2.4248716Q, 2.4743588Q};
#undef ERAZ_H2SO4_SQRTM_KEYS
// The spacing is uneven: 0, 2, then steps of 4 up to 98, then 100.
const real HNH4SO4_WTPC_KEYS[kHNH4SO4WtpcKeys] = {0,  2,  6,  10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50,
                                                  54, 58, 62, 66, 70, 74, 78, 82, 86, 90, 94, 98, 100};

real CALCVPHI_H2SO4(real T, real WTFRAC, real MOLARMASS) {
  const real MOLALITY = (1000 * (WTFRAC / MOLARMASS)) / (1 - WTFRAC);
  const real SQRTM = fort::sqrt(MOLALITY);
  real TC = T - 273.15Q;
  // Between 327.15 and 328.15 K the 54 °C column is used as it stands; for example, 327.65 K gives
  // TC = 54. Above 328.15 K, below 273.15 K or above 3 mol/kg, LOCATE finds no bracket and the run
  // ends.
  if (TC > H2SO4_TC_KEYS[kH2SO4TcKeys - 1] && T <= kH2SO4TMax) TC = H2SO4_TC_KEYS[kH2SO4TcKeys - 1];
  real VPHI = 0, ERRORVPHI = 0;
  VPHIFROMTABLE(H2SO4_VPHI_TABLE, H2SO4_SQRTM_KEYS, kH2SO4SqrtMKeys, H2SO4_TC_KEYS, kH2SO4TcKeys, SQRTM, TC, VPHI,
                ERRORVPHI);
  // When both keys are exact, ERRORVPHI is 0 and no warning is written.
  if (fort::abs(ERRORVPHI / VPHI) > kPoorInterpolation)
    warn_poor_interpolation("H2SO4", "calcVphi_H2SO4", ERRORVPHI, VPHI);
  return VPHI;
}

void VPHIDENS_HNH4SO4(real MOLALITY, real ACIDWTPC, real& VPHI, real& DENSITY) {
  // A percent within tolerance of 100 is set to exactly 100, so it passes the check below and
  // matches the last key.
  const real ACIDWTPC_LOCAL = NUMBER_TESTS::EQUAL(ACIDWTPC, 100) ? real(100) : ACIDWTPC;
  // The bound keeps sqrt(m) under the last key 2.4743588 (m ≈ 6.122).
  if (MOLALITY < 0 || MOLALITY > 6.12Q) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the input molality (',E11.4,') must be between 0.0',/,1X,"
                "'and 6.0. Stop in routine VphiDens_HNH4SO4.')",
                MOLALITY);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (ACIDWTPC < 0 || NUMBER_TESTS::GREATER(ACIDWTPC_LOCAL, 100)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the weight percent of H2SO4 (',E30.16,') in the',/,1X,"
                "'solute NH4(2-n)H(n)SO4 must be between 0.0 and 100.',/,1X,'Stop in routine VphiDens_HNH4SO4.')",
                ACIDWTPC_LOCAL);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The solute's molar mass is 100 g divided by the moles in 100 g. At 50 % acid, 0.50979 +
  // 0.37839 moles give 112.59 g/mol; at 0 % and 100 % it is 132.1402 and 98.0794.
  const real MOLESACID = ACIDWTPC_LOCAL / 98.0794Q;
  const real MOLESSALT = (100 - ACIDWTPC_LOCAL) / 132.1402Q;
  const real MOLARMASS = 100 / (MOLESACID + MOLESSALT);
  real ERRORVPHI = 0;
  VPHIFROMTABLE(HNH4SO4_VPHI_TABLE, HNH4SO4_SQRTM_KEYS, kHNH4SO4SqrtMKeys, HNH4SO4_WTPC_KEYS, kHNH4SO4WtpcKeys,
                fort::sqrt(MOLALITY), ACIDWTPC_LOCAL, VPHI, ERRORVPHI);
  if (fort::abs(ERRORVPHI / VPHI) > kPoorInterpolation)
    warn_poor_interpolation("HNH4SO4", "calcVphi_HNH4SO4", ERRORVPHI, VPHI);
  // Weight fraction from molality: m = 1 with M = 132.1402 gives 132.14 / 1132.14 ≈ 0.1167.
  const real WTFRAC = MOLALITY * MOLARMASS / (MOLALITY * MOLARMASS + 1000);
  DENSITY = DENSITY_RELATED::FNCDENSFROMVPHI(298.15Q, WTFRAC, MOLARMASS, VPHI);
}

int64 LOCATE(const real* XARRAY, int64 N, real value) {
  // Indices are 1-based inside LOCATE and POLINT, matching the header's XARRAY(J).
  auto xa = [XARRAY](int64 i) { return XARRAY[i - 1]; };
  if (value > xa(N) || value < xa(1)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the value of x (',E16.9,') cannot be located in',/,1X,'the range ',E13.6,' to ',"
                "E16.9,'. Stop in routine locate.')",
                value, xa(1), xa(N));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Bisection keeps xa(lower) <= value, with value < xa(upper) or upper = N. A value equal to the
  // last key ends with lower = N − 1. For N = 1 the loop runs once and returns 1.
  int64 lower = 1, upper = N;
  do {
    const int64 middle = (lower + upper) / 2;
    if (value < xa(middle))
      upper = middle;
    else
      lower = middle;
  } while (upper - lower > 1);
  return lower;
}

void POLINT(const real* XARRAY, const real* YARRAY, int64 n, real x, real& y, real& dy) {
  constexpr int64 kMaxPoints = 16;
  real C[kMaxPoints + 1], D[kMaxPoints + 1];
  if (n < 1 || n > kMaxPoints) {
    fort::write(UNITS::nUnit_Err, "(/,1X,'Error - ',I6,' points are outside 1 to 16.',/,1X,'Stop in routine Polint.')",
                n);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  auto xa = [XARRAY](int64 i) { return XARRAY[i - 1]; };
  // NS starts at the key nearest x (the first such key on a tie), and y starts at that key's
  // tabulated value.
  int64 NS = 1;
  real DIF = fort::abs(x - xa(1));
  for (int64 I = 1; I <= n; ++I) {
    const real DIFT = fort::abs(x - xa(I));
    if (DIFT < DIF) {
      NS = I;
      DIF = DIFT;
    }
    // C and D, 1-based, hold the upward and downward corrections of the current column of
    // Neville's tableau; both start as the tabulated values.
    C[I] = YARRAY[I - 1];
    D[I] = YARRAY[I - 1];
  }
  y = YARRAY[NS - 1];
  NS = NS - 1;
  dy = 0;
  for (int64 M = 1; M <= n - 1; ++M) {
    for (int64 I = 1; I <= n - M; ++I) {
      const real HO = xa(I) - x;
      const real HP = xa(I + M) - x;
      const real W = C[I + 1] - D[I];
      real DEN = HO - HP;
      if (DEN == 0) {
        // Two equal keys in a window: the table is malformed.
        fort::write(UNITS::nUnit_Err, "(/,1X,'Error, den = 0 (i = ',I3,', m = ',I3,').',/,1X,'Stop in routine Polint.')",
                    I, M);
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
      DEN = W / DEN;
      D[I] = HP * DEN;
      C[I] = HO * DEN;
    }
    // Takes the correction that keeps the path centred on the nearest key: C moves up through the
    // tableau, while D moves down and shifts NS back by one.
    if (2 * NS < n - M) {
      dy = C[NS + 1];
    } else {
      dy = D[NS];
      NS = NS - 1;
    }
    // The last correction added is what comes back in dy as the error estimate.
    y = y + dy;
  }
}

int64 GETKEYINDEX(real XJ, real XJ1, real x, int64 J, std::string_view Interp) {
  const std::string_view mode = fort::trim(Interp);
  if (mode == "EVEN") return J;
  // On a tie in ODD mode the lower key J is kept.
  if (mode == "ODD") return fort::abs(XJ1 - x) < fort::abs(XJ - x) ? J + 1 : J;
  // The message shows the first four characters of Interp, padded with blanks.
  std::string four(Interp.substr(0, 4));
  four.resize(4, ' ');
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - value of Interp (','\"',A,'\"',') must be either ','\"ODD\"',' or',/,1X,'\"EVEN\"',"
              "'. Stop in routine getKeyIndex.')",
              four);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

int64 GETSTART(int64 K, int64 N) {
  // With N = 46: K = 1 to 3 give 1, K = 43 and 44 give 41 (keys 41 to 46), and K = 10 gives 8. The
  // window stays inside 1..N only when N >= 6.
  if (K - kWindowHalfWidth < 1) return 1;
  if (K + kWindowHalfWidth + 1 > N) return N - (kWindow - 1);
  return K - kWindowHalfWidth;
}

void VPHIFROMTABLE(const real* VPHITABLE, const real* X, int64 nX, const real* Y, int64 nY, real x, real y,
                   real& VPHI, real& ERRORVPHI) {
  // The table is stored first index fastest; element (i, j) is at (i − 1) + nX (j − 1).
  auto table = [VPHITABLE, nX](int64 i, int64 j) { return VPHITABLE[(i - 1) + nX * (j - 1)]; };
  // One axis: its central key, whether the value is that key, and the window start.
  struct Axis {
    int64 key, start;
    bool exact;
  };
  auto axis = [](const real* keys, int64 n, real v) {
    // J is the 1-based lower bracket, so keys[J − 1] and keys[J] are the bracketing keys. A value
    // equal to the last key gets J = N − 1 and, in EVEN mode, is not taken as exact but
    // interpolated.
    const int64 J = LOCATE(keys, n, v);
    Axis a{GETKEYINDEX(keys[J - 1], keys[J], v, J), 0, false};
    a.exact = NUMBER_TESTS::EQUAL(v, keys[a.key - 1]);
    // start is set, and read, only for an inexact axis.
    if (!a.exact) a.start = GETSTART(a.key, n);
    return a;
  };
  const Axis ax = axis(X, nX, x);
  const Axis ay = axis(Y, nY, y);
  real values[kWindow];
  if (ax.exact && ay.exact) {
    VPHI = table(ax.key, ay.key);
    ERRORVPHI = 0;
  } else if (ax.exact) {
    // X exact: one pass along Y through the six values in row ax.key.
    for (int64 i = 0; i < kWindow; ++i) values[i] = table(ax.key, ay.start + i);
    POLINT(Y + ay.start - 1, values, kWindow, y, VPHI, ERRORVPHI);
  } else if (ay.exact) {
    for (int64 i = 0; i < kWindow; ++i) values[i] = table(ax.start + i, ay.key);
    POLINT(X + ax.start - 1, values, kWindow, x, VPHI, ERRORVPHI);
  } else {
    real VPHISECTION_2[kWindow];
    // Neither key exact: interpolate along X in each of the six Y columns, then once along Y; only
    // the error estimate of that last pass is kept.
    for (int64 iy = 0; iy < kWindow; ++iy) {
      for (int64 i = 0; i < kWindow; ++i) values[i] = table(ax.start + i, ay.start + iy);
      real discarded = 0;
      POLINT(X + ax.start - 1, values, kWindow, x, VPHISECTION_2[iy], discarded);
    }
    POLINT(Y + ay.start - 1, VPHISECTION_2, kWindow, y, VPHI, ERRORVPHI);
  }
}

}  // namespace SOLUTES_ROUTINES
