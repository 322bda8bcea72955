// Interpolation in a two-dimensional table of apparent molar volumes: bracket
// search, six-key windows and Neville's polynomial interpolation.
#include <string>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "density/solutes_routines.h"
#include "platform/fformat.h"

namespace SOLUTES_ROUTINES {

namespace {
constexpr int64 kWindowHalfWidth = 2;
constexpr int64 kWindow = 6;
}  // namespace

int64 LOCATE(const real* XARRAY, int64 N, real value) {
  auto xa = [XARRAY](int64 i) { return XARRAY[i - 1]; };
  if (value > xa(N) || value < xa(1)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the value of x (',E16.9,') cannot be located in',/,1X,'the range ',E13.6,' to ',"
                "E16.9,'. Stop in routine locate.')",
                value, xa(1), xa(N));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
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
  int64 NS = 1;
  real DIF = fort::abs(x - xa(1));
  for (int64 I = 1; I <= n; ++I) {
    const real DIFT = fort::abs(x - xa(I));
    if (DIFT < DIF) {
      NS = I;
      DIF = DIFT;
    }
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
    if (2 * NS < n - M) {
      dy = C[NS + 1];
    } else {
      dy = D[NS];
      NS = NS - 1;
    }
    y = y + dy;
  }
}

int64 GETKEYINDEX(real XJ, real XJ1, real x, int64 J, std::string_view Interp) {
  const std::string_view mode = fort::trim(Interp);
  if (mode == "EVEN") return J;
  if (mode == "ODD") return fort::abs(XJ1 - x) < fort::abs(XJ - x) ? J + 1 : J;
  std::string four(Interp.substr(0, 4));
  four.resize(4, ' ');
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - value of Interp (','\"',A,'\"',') must be either ','\"ODD\"',' or',/,1X,'\"EVEN\"',"
              "'. Stop in routine getKeyIndex.')",
              four);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

int64 GETSTART(int64 K, int64 N) {
  if (K - kWindowHalfWidth < 1) return 1;
  if (K + kWindowHalfWidth + 1 > N) return N - (kWindow - 1);
  return K - kWindowHalfWidth;
}

void VPHIFROMTABLE(const real* VPHITABLE, const real* X, int64 nX, const real* Y, int64 nY, real x, real y,
                   real& VPHI, real& ERRORVPHI) {
  auto table = [VPHITABLE, nX](int64 i, int64 j) { return VPHITABLE[(i - 1) + nX * (j - 1)]; };
  // One axis: its central key, whether the value is that key, and the window start.
  struct Axis {
    int64 key, start;
    bool exact;
  };
  auto axis = [](const real* keys, int64 n, real v) {
    const int64 J = LOCATE(keys, n, v);
    Axis a{GETKEYINDEX(keys[J - 1], keys[J], v, J), 0, false};
    a.exact = NUMBER_TESTS::EQUAL(v, keys[a.key - 1]);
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
    for (int64 i = 0; i < kWindow; ++i) values[i] = table(ax.key, ay.start + i);
    POLINT(Y + ay.start - 1, values, kWindow, y, VPHI, ERRORVPHI);
  } else if (ay.exact) {
    for (int64 i = 0; i < kWindow; ++i) values[i] = table(ax.start + i, ay.key);
    POLINT(X + ax.start - 1, values, kWindow, x, VPHI, ERRORVPHI);
  } else {
    real VPHISECTION_2[kWindow];
    for (int64 iy = 0; iy < kWindow; ++iy) {
      for (int64 i = 0; i < kWindow; ++i) values[i] = table(ax.start + i, ay.start + iy);
      real discarded = 0;
      POLINT(X + ax.start - 1, values, kWindow, x, VPHISECTION_2[iy], discarded);
    }
    POLINT(Y + ay.start - 1, VPHISECTION_2, kWindow, y, VPHI, ERRORVPHI);
  }
}

}  // namespace SOLUTES_ROUTINES
