/*
 * Checks the derivatives that the caller's OBJFUN and CONFUN supply against finite differences,
 * and chooses difference intervals for the derivatives they do not supply. FDCHKG and FDCHKJ each
 * run a directional test along a fixed alternating pattern, then a per-element interval search
 * over the columns in VFYRANGE. FDINTV runs the same search for every MISSING element, then
 * re-tests at a second point the elements that look constant. The search is search_element feeding
 * two evaluations per step into FDHOPT, whose progress lives in the single global g_fdh and
 * restarts when FIRST is true. The element checks move X(j) to trial values and restore it after
 * each column, and a negative MODE from the caller's routine ends a run with INFORM = MODE.
 */
#include "optimiser/sqp_verify.h"

#include <string_view>

#include "optimiser/sqp_common.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_matrix_ops.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_records.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

namespace {

// ------------------------------------------------------------ interval search state
// The state of the search in progress (one search at a time).
struct FdhoptState {
  // CE1BIG: the first difference's cancellation error FDCERR has stayed above 0.1 at every
  // interval tried. CE2BIG: the second difference's SDCERR was above 0.1 on the first call, so the
  // interval grows. TE2BIG: SDCERR was below 0.001 on the first call, so truncation is taken as
  // too large and the interval shrinks.
  bool CE1BIG = false, CE2BIG = false, TE2BIG = false;
  // HACC, FDACC, CDACC and SDACC hold the last interval whose first difference passed (FDCERR <=
  // 0.1), together with its estimates; they are the fallback when the iterations run out. HPREV is
  // the interval before the latest change, and HSCALE is the factor of each change.
  real HACC = 0, FDACC = 0, CDACC = 0, SDACC = 0, HPREV = 0, HSCALE = 0;
};
// A call with FIRST true reinitialises the flags and HSCALE; HACC and the accepted estimates are
// written only once a first difference passes.
FdhoptState g_fdh;

// The diagnostics of the interval search, by its INFORM.
const std::string_view RESULT[5] = {"", "Constant?", "Linear or odd?", "Too nonlinear?", "Small derivative?"};

// The bounds of variable j as the verifiers see them: a bound at or beyond the
// infinite bound size is absent.
struct VarBounds {
  real bl, bu, biglow, bigupp;
  // A bound at or beyond its infinite size always passes, so v is tested only against bounds that
  // exist.
  bool inside(real v) const { return (bl <= biglow || v >= bl) && (bu >= bigupp || v <= bu); }
};

// The pattern element DXJ scaled by the room (at most 1) on the side of XJ
// with more of it.
real scaled_to_room(real DXJ, real XJ, const VarBounds& b) {
  // Each step is held to at most 1 in size and to the room left to its bound; an upper bound not
  // above the lower one leaves STEPBU at 1. Example: XJ = 0, bl = -0.2, bu = 0.5 give STEPBL =
  // -0.2, STEPBU = 0.5 and mean 0.15, so the result is DXJ*0.5. With bl = -2, bu = 0.3 they are -1
  // and 0.3, the mean is -0.35, and the result is DXJ*(-1).
  real STEPBL = -1.0Q, STEPBU = 1.0Q;
  if (b.bl > b.biglow) STEPBL = fort::max(STEPBL, b.bl - XJ);
  if (b.bu < b.bigupp && b.bu > b.bl) STEPBU = fort::min(STEPBU, b.bu - XJ);
  return 0.5Q * (STEPBL + STEPBU) < 0.0Q ? DXJ * STEPBL : DXJ * STEPBU;
}

// The element of the test direction of variable J: the fixed pattern element
// DXJ scaled to the room. A variable inside its bounds whose trial point
// X(J) + H*DX(J) would leave them steps to the other side instead, and is not
// moved when neither side has room.
real direction_element(real DXJ, real XJ, real H, const VarBounds& b) {
  real d = scaled_to_room(DXJ, XJ, b);
  // A variable already outside its bounds keeps the scaled element whatever its trial point;
  // otherwise the flip to -d is tried only when X(J) + H*d leaves the bounds.
  if (!b.inside(XJ) || b.inside(XJ + H * d)) return d;
  d = -d;
  return b.inside(XJ + H * d) ? d : 0.0Q;
}

// Shortens the interval H of an element check, keeping its sign, so that the
// trial points XJ + H and (XJ + H) + H stay within the bounds; ROOM is the
// signed distance to the bound on the side of the steps. Nothing changes for
// a variable that starts outside its bounds.
void keep_inside(real XJ, real ROOM, real& H, const VarBounds& b) {
  if (!b.inside(XJ) || b.inside((XJ + H) + H)) return;
  // Half the room puts (XJ + H) + H exactly on the bound in exact arithmetic. Rounding can still
  // land it outside, so H then shrinks by one relative EPSILON at a time until the point fits or H
  // reaches zero.
  H = 0.5Q * ROOM;
  while (H != 0.0Q && !b.inside((XJ + H) + H)) H = H * (1.0Q - fort::EPSILON);
}

// The room below and above XJ for the element checks (absent bounds give the
// infinite bound size), and the side with more of it.
struct Room {
  real below, above;
  // Room below is negative, so a negative sum means more room below. With no bounds the two are
  // -INFBND and INFBND, the sum is 0, and the side is +1.
  real sign() const { return 0.5Q * (below + above) < 0.0Q ? -1.0Q : 1.0Q; }
  real towards(real s) const { return s < 0.0Q ? below : above; }
};
Room room_of(real XJ, const VarBounds& b) {
  Room r{b.biglow, b.bigupp};
  if (b.bl > b.biglow) r.below = b.bl - XJ;
  if (b.bu < b.bigupp) r.above = b.bu - XJ;
  return r;
}

// The fixed direction (1, -0.9, 0.81, ...)/N of the directional tests.
void pattern_direction(int64 N, real* DX) {
  // Example: N = 3 gives 1/3, -0.3, 0.27.
  real DXJ = 1.0Q / static_cast<real>(N);
  for (int64 j = 1; j <= N; ++j) {
    DX[j - 1] = DXJ;
    DXJ = -(DXJ * 0.9Q);
  }
}

// The interval search of one element: EVAL(x, f) evaluates the function with
// the variable at the trial value x into f and returns false when the caller's
// routine asked to stop. With BOUNDS the trial points are kept inside them.
struct ElementSearch {
  // HOPT must be seeded by the caller: FDHOPT overwrites it only when the search ends with INFORM
  // 0, 2 or 3, and with INFORM 1 HPHI takes the seed. INFO and the estimates are meaningful only
  // after the search returns true.
  int64 INFO = 0, ITER = 0;
  real CDEST = 0, FDEST = 0, SDEST = 0, ERRBND = 0, HOPT = 0, HPHI = 0;
};
template <class Eval>
bool search_element(ElementSearch& s, real H, Eval EVAL, bool DEBUG, real EPSA, real FUNPREC, real FX, real XJ,
                    const VarBounds* BOUNDS, real ROOM) {
  // FIRST makes the first FDHOPT call restart the shared state. Each pass re-fits H to the bounds,
  // because FDHOPT may have grown or shrunk it.
  bool FIRST = true, DONE = false;
  do {
    if (BOUNDS) keep_inside(XJ, ROOM, H, *BOUNDS);
    real F1 = 0.0Q, F2 = 0.0Q;
    // F1 is taken at XJ + H and F2 at (XJ + H) + H, the same rounded point that keep_inside
    // checked. The ITMAX of 3 allows at most three passes, so six evaluations.
    if (!EVAL(XJ + H, F1) || !EVAL((XJ + H) + H, F2)) return false;
    FDHOPT(DEBUG, DONE, FIRST, EPSA, FUNPREC, FX, XJ, s.INFO, s.ITER, 3, s.CDEST, s.FDEST, s.SDEST, s.ERRBND, F1, F2,
           H, s.HOPT, s.HPHI);
  } while (!DONE);
  return true;
}

}  // namespace

// ------------------------------------------------------------ FDHOPT

void FDHOPT(bool DEBUG, bool& DONE, bool& FIRST, real EPSA, real FUNPREC, real FX, real /*XJ*/, int64& INFORM,
            int64& ITER, int64 ITMAX, real& CDEST, real& FDEST, real& SDEST, real& ERRBND, real F1, real F2, real& H,
            real& HOPT, real& HPHI) {
  FdhoptState& s = g_fdh;
  bool OVERFL = false;
  ++ITER;

  // Example: f(x) = x*x at XJ = 1 with H = 0.1. FX = 1, F1 = 1.21, F2 = 1.44 give FDEST = 2.1 and
  // FDEST2 = 2.2. CDEST = (4.84 - 3 - 1.44)/0.2 = 2 and SDEST = (1 - 2.42 + 1.44)/0.01 = 2. CDEST
  // is the one-sided second-order estimate, exact for a quadratic.
  FDEST = LADIVG(F1 - FX, H, OVERFL);
  const real FDEST2 = LADIVG(F2 - FX, 2.0Q * H, OVERFL);
  // OLDCD and OLDSD keep the previous call's estimates for the step back taken when the interval
  // was reduced too far.
  const real OLDCD = CDEST;
  CDEST = LADIVG((4.0Q * F1 - 3.0Q * FX) - F2, 2.0Q * H, OVERFL);
  const real OLDSD = SDEST;
  SDEST = LADIVG((FX - 2.0Q * F1) + F2, H * H, OVERFL);
  // FDCERR sets the absolute accuracy EPSA against the change that the smaller forward difference
  // produces over half the interval, and SDCERR sets it against the second-difference term. The
  // thresholds below read both as relative cancellation errors.
  const real AFDMIN = fort::min(fort::abs(FDEST), fort::abs(FDEST2));
  const real FDCERR = LADIVG(EPSA, (0.5Q * fort::abs(H)) * AFDMIN, OVERFL);
  const real SDCERR = LADIVG(EPSA, ((0.25Q * fort::abs(SDEST)) * H) * H, OVERFL);

  if (DEBUG)
    detail::put_records(NOUT, 80,
                        "(/' //FDHOPT//  ITN ',I3,' FX     H',11X,1P,2D16.6/"
                        "' //FDHOPT//  F1      FDEST',14X,1P,2D16.6/"
                        "' //FDHOPT//  F2      FDEST2',13X,1P,2D16.6/"
                        "' //FDHOPT//  CDEST   SDEST',14X,1P,2D16.6/"
                        "' //FDHOPT//  FDCERR  SDCERR',13X,1P,2D16.6)",
                        ITER, FX, H, F1, FDEST, F2, FDEST2, CDEST, SDEST, FDCERR, SDCERR);

  auto save_accepted = [&] {
    s.HACC = H;
    s.FDACC = FDEST;
    s.CDACC = CDEST;
    s.SDACC = SDEST;
  };

  if (FIRST) {
    FIRST = false;
    // The first interval is accepted at once when SDCERR lies in [0.001, 0.1]; otherwise exactly
    // one of TE2BIG and CE2BIG is set.
    DONE = SDCERR >= 0.001Q && SDCERR <= 0.1Q;
    s.TE2BIG = SDCERR < 0.001Q;
    s.CE2BIG = SDCERR > 0.1Q;
    s.CE1BIG = FDCERR > 0.1Q;
    if (!s.CE1BIG) save_accepted();
    // Example: FUNPREC = 1e-15 gives 10^2.4/4, about 63; a shrinking search uses ten times that,
    // about 630.
    s.HSCALE = fort::pow(FUNPREC, -0.16Q) / 4.0Q;
    if (s.TE2BIG) {
      s.HSCALE = 10.0Q * s.HSCALE;
      s.HPREV = H;
      H = H / s.HSCALE;
    } else if (s.CE2BIG) {
      s.HPREV = H;
      H = H * s.HSCALE;
    }
  } else if (s.CE2BIG) {
    // Enlarging the interval until the second difference is free of cancellation.
    if (s.CE1BIG && FDCERR <= 0.1Q) {
      s.CE1BIG = false;
      save_accepted();
    }
    // Accepted as soon as the second difference's cancellation error drops to 0.1 or below;
    // otherwise the interval grows again.
    DONE = SDCERR <= 0.1Q;
    if (!DONE) {
      s.HPREV = H;
      H = H * s.HSCALE;
    }
  } else if (s.TE2BIG) {
    // Reducing the interval until the truncation error is small enough.
    DONE = SDCERR > 0.1Q;
    if (DONE) {
      // Reduced too far: back to the previous interval and its estimates.
      H = s.HPREV;
      SDEST = OLDSD;
      CDEST = OLDCD;
    } else {
      if (FDCERR <= 0.1Q) {
        s.CE1BIG = false;
        save_accepted();
      }
      // Still below 0.001 means truncation still dominates, so the interval shrinks again.
      DONE = SDCERR >= 0.001Q;
      if (!DONE) {
        s.HPREV = H;
        H = H / s.HSCALE;
      }
    }
  }

  if (DONE) {
    HPHI = fort::abs(H);
    // HOPT minimises the forward-difference bound H*|SDEST|/2 + 2*EPSA/H, and ERR1 is that bound
    // at HOPT, 2*sqrt(EPSA*|SDEST|). ERR2 measures how far the forward and central estimates
    // disagree. Example: EPSA = 1e-12 and SDEST = 4 give HOPT = 1e-6 and ERR1 = 4e-6.
    HOPT = 2.0Q * fort::sqrt(EPSA) / fort::sqrt(fort::abs(SDEST));
    const real ERR1 = HOPT * fort::abs(SDEST);
    const real ERR2 = fort::abs(FDEST - CDEST);
    ERRBND = fort::max(ERR1, ERR2);
    INFORM = 0;
    // INFORM 4: the error bound exceeds half the derivative estimate, so the derivative is small
    // against its own error.
    if (ERRBND > 0.5Q * fort::abs(FDEST)) INFORM = 4;
  } else {
    DONE = ITER >= ITMAX;
    if (DONE) {
      if (s.CE1BIG) {
        // Cancellation at every interval tried: the function looks constant.
        INFORM = 1;
        // HOPT was not written by this search, so HPHI takes the caller's seed.
        HPHI = HOPT;
        FDEST = 0.0Q;
        CDEST = 0.0Q;
        SDEST = 0.0Q;
        ERRBND = 0.0Q;
      } else if (s.CE2BIG) {
        // The second difference never rose above its cancellation error.
        INFORM = 2;
        HPHI = fort::abs(s.HACC);
        HOPT = HPHI;
        FDEST = s.FDACC;
        CDEST = s.CDACC;
        SDEST = 0.0Q;
        // Only the cancellation term 2*EPSA/H of the bound remains, since the second difference is
        // taken as zero.
        ERRBND = 2.0Q * EPSA / HOPT;
      } else {
        INFORM = 3;
        HPHI = fort::abs(s.HACC);
        HOPT = HPHI;
        FDEST = s.FDACC;
        CDEST = s.CDACC;
        SDEST = s.SDACC;
        // The full forward-difference bound, taken at the last accepted interval.
        ERRBND = HOPT * fort::abs(SDEST) / 2.0Q + 2.0Q * EPSA / HOPT;
      }
    }
  }

  if (DEBUG) {
    detail::put_records(NOUT, 80, "(' //FDHOPT//  CE1BIG  CE2BIG  TE2BIG',5X,3L2)", s.CE1BIG, s.CE2BIG, s.TE2BIG);
    if (DONE)
      detail::put_records(NOUT, 80, "(' //FDHOPT//  INFORM  HOPT    ERRBND',I5,1P,2D16.6)", INFORM, HOPT, ERRBND);
  }
}

// ------------------------------------------------------------ FDCHKG

void FDCHKG(int64& INFORM, int64 MAJPRINT, int64 N, real INFBND, real FUNPREC, real EPS33_, real FDCHK, real OBJF,
            real XNORM, OBJFUN_T OBJFUN, const real* BL, const real* BU, const real* GRAD, real* GRADU, real* DX,
            real* X, real* WRK1, int64* IUSER, real* USER) {
  INFORM = 0;
  // VFYCUR 0, 1 and 3 check the objective. Other values, including the -1 set by reset_verify,
  // return with INFORM 0.
  if (VFYCUR != 0 && VFYCUR != 1 && VFYCUR != 3) return;
  if (MAJPRINT > 0)
    detail::put_records(NOUT, 120,
                        "(//' Verification of the objective gradients.'/' ----------------------------------------')");

  const bool DEBUG = INPDBG(5) > 0 && DEBUGNP;
  const int64 NSTATE = 0;
  const real BIGLOW = -INFBND, BIGUPP = INFBND;

  // Directional test along a fixed pattern, fitted to the bounds.
  const real H = (1.0Q + XNORM) * FDCHK;
  pattern_direction(N, DX);
  int64 NCHECK = 0;
  for (int64 j = 1; j <= N; ++j) {
    // Elements the caller left at MISSING get no component, so the test measures only the supplied
    // ones.
    if (GRAD[j - 1] == MISSING) {
      DX[j - 1] = 0.0Q;
    } else {
      ++NCHECK;
      DX[j - 1] = direction_element(DX[j - 1], X[j - 1], H, VarBounds{BL[j - 1], BU[j - 1], BIGLOW, BIGUPP});
    }
  }
  if (NCHECK == 0) {
    if (MAJPRINT > 0) detail::put_records(NOUT, 120, "(/' No gradient elements assigned.')");
    return;
  }

  // GDX is formed before the call below, which writes GRADU; GRADU is refilled from GRAD at the
  // end.
  const real GDX = LADOTP(N, GRADU, 1, DX, 1);
  LACOPY(N, X, 1, WRK1, 1);
  LAAXPY(N, H, DX, 1, WRK1, 1);
  int64 MODE = 0;
  real OBJF1 = 0.0Q;
  OBJFUN(MODE, N, WRK1, OBJF1, GRADU, NSTATE, IUSER, USER);
  // A negative MODE after the call stops the check and becomes INFORM.
  if (MODE < 0) {
    INFORM = MODE;
    return;
  }
  real GDIFF = (OBJF1 - OBJF) / H;
  // The relative error adds 1 to the scale, so tiny derivatives are judged absolutely. Example:
  // GDX = 2 and GDIFF = 2.001 give 0.001/3, about 3.3e-4.
  real ERROR = fort::abs(GDIFF - GDX) / (fort::abs(GDX) + 1.0Q);
  bool OK = ERROR <= EPS33_;
  if (MAJPRINT > 0) {
    if (OK)
      detail::put_records(NOUT, 120, "(/' The objective gradients seem to be ok.')");
    else
      detail::put_records(NOUT, 120, "(/' XXX  The objective gradients seem to be incorrect.')");
  }
  // Only an error of 0.9 or more sets INFORM = 1; a smaller failure shows only in print.
  if (!OK && ERROR >= 0.9Q) INFORM = 1;
  if (MAJPRINT > 0)
    detail::put_records(NOUT, 120,
                        "(/' Directional derivative of the objective',1P,D18.8/"
                        "' Difference approximation',15X,1P,D18.8)",
                        GDX, GDIFF);

  // Element check over the chosen range of variables.
  if (VFYCUR == 1 || VFYCUR == 3) {
    bool HEADNG = true;
    int64 NWRONG = 0, NGOOD = 0, JMAX = 0;
    NCHECK = 0;
    real EMAX = 0.0Q;
    const int64 J1 = VFYRANGE(1), J2 = VFYRANGE(2);
    for (int64 j = J1; j <= J2; ++j) {
      if (GRAD[j - 1] == MISSING) continue;
      const VarBounds b{BL[j - 1], BU[j - 1], BIGLOW, BIGUPP};
      const real XJ = X[j - 1];
      const Room room = room_of(XJ, b);
      const real SIGNH = room.sign();
      // A fixed variable cannot be differenced without leaving its bounds.
      if (b.inside(XJ) && room.towards(SIGNH) == 0.0Q) continue;

      ++NCHECK;
      const real GJ = GRAD[j - 1];
      const real GSIZE = fort::abs(GJ);
      // EPSA is the absolute accuracy of the objective value: FUNPREC relative to 1 + |OBJF|.
      const real EPSA = FUNPREC * (1.0Q + fort::abs(OBJF));
      ElementSearch es;
      // The seed is twice the square root of the precision, scaled by 1 + |X(j)|. The first trial
      // interval is ten times the seed, on the side with more room.
      es.HOPT = 2.0Q * (1.0Q + fort::abs(XJ)) * fort::sqrt(FUNPREC);
      const real HJ = SIGNH < 0.0Q ? -(10.0Q * es.HOPT) : 10.0Q * es.HOPT;
      // MODE still holds the value left by the directional test's call; a negative return stops
      // the search.
      auto eval = [&](real xt, real& f) {
        X[j - 1] = xt;
        OBJFUN(MODE, N, X, f, GRADU, NSTATE, IUSER, USER);
        return MODE >= 0;
      };
      if (!search_element(es, HJ, eval, DEBUG, EPSA, FUNPREC, OBJF, XJ, &b, room.towards(SIGNH))) {
        INFORM = MODE;
        return;
      }
      const int64 ITER = es.ITER, INFO = es.INFO;
      const real HOPT = es.HOPT;

      // The one-sided second-order estimate CDEST is compared, not the forward difference.
      GDIFF = es.CDEST;
      X[j - 1] = XJ;
      ERROR = fort::abs(GDIFF - GJ) / (GSIZE + 1.0Q);
      // Using >= lets a later element take JMAX on a tie.
      if (ERROR >= EMAX) {
        EMAX = ERROR;
        JMAX = j;
      }
      OK = ERROR <= EPS33_;
      std::string_view VERDCT = "  OK";
      if (OK) {
        ++NGOOD;
      } else {
        VERDCT = "BAD?";
        ++NWRONG;
      }
      // Elements that looked constant, passed, and have a gradient below EPS80 are counted but not
      // printed.
      const bool CONST = INFO == 1 && OK && fort::abs(GJ) < EPS80;
      if (!CONST && MAJPRINT >= 5) {
        if (HEADNG)
          detail::put_records(NOUT, 120,
                              "(//4X,'J',4X,'X(J)',5X,'DX(J)',11X,'G(J)',11X,'Difference',' approxn  Itns'/)");
        if (OK)
          detail::put_records(NOUT, 120, "(I5,1P,2D10.2,1P,2D18.8,2X,A4,I6)", j, XJ, HOPT, GJ, GDIFF, VERDCT, ITER);
        else
          detail::put_records(NOUT, 120, "(I5,1P,2D10.2,1P,2D18.8,2X,A4,I6,2X,A18)", j, XJ, HOPT, GJ, GDIFF, VERDCT,
                              ITER, RESULT[INFO]);
        HEADNG = false;
      }
    }

    // The verdict rests on the worst element, whatever is printed.
    if (NWRONG > 0 && EMAX >= 0.9Q) INFORM = 1;
    if (MAJPRINT > 0) {
      if (NWRONG == 0)
        detail::put_records(NOUT, 120,
                            "(/I7,'  Objective gradients out of the',I6/"
                            "9X,'set in cols',I6,'  through',I6,'  seem to be ok.')",
                            NGOOD, NCHECK, J1, J2);
      else
        detail::put_records(NOUT, 120,
                            "(/' XXX  There seem to be',I6,'  incorrect objective gradients out of the',I6/"
                            "8X,'set in cols',I6,'  through',I6)",
                            NWRONG, NCHECK, J1, J2);
      detail::put_records(NOUT, 120, "(/' The largest relative error was',1P,D12.2,'   in element',I6/)", EMAX, JMAX);
    }
  }

  LACOPY(N, GRAD, 1, GRADU, 1);
}

// ------------------------------------------------------------ FDCHKJ

void FDCHKJ(int64& INFORM, int64 DERLEVEL, int64 MAJPRINT, int64 NCSET, int64 N, int64 NCNLN, int64 LDCJ,
            int64 LDJACU, real INFBND, real FUNPREC, real OKTOL, real FDCHK, real XNORM, CONFUN_T CONFUN,
            int64* NEEDC, const real* BL, const real* BU, const real* C, real* C1, const real* CJAC, real* CJACU,
            real* CJDX, real* DX, real* ERR, real* X, real* WRK2, int64* IUSER, real* USER) {
  INFORM = 0;
  // Runs for VFYCUR 2 and 3, and for VFYCUR 0 when there are nonlinear constraints.
  const bool NEEDED = (NCNLN > 0 && VFYCUR == 0) || VFYCUR == 2 || VFYCUR == 3;
  if (!NEEDED) return;
  const detail::Mat<const real> cj{CJAC, LDCJ};
  const detail::Mat<real> cju{CJACU, LDJACU};

  if (MAJPRINT > 0)
    detail::put_records(NOUT, 120,
                        "(//' Verification of the constraint gradients.'/"
                        "' -----------------------------------------')");
  const bool DEBUG = INPDBG(5) > 0 && DEBUGNP;
  int64 NSTATE = 0;
  const real BIGLOW = -INFBND, BIGUPP = INFBND;
  int64 MODE = 0;

  // Simple check: the Jacobian times a fixed direction against a difference.
  const real H = (1.0Q + XNORM) * FDCHK;
  pattern_direction(N, DX);
  int64 NCHECK = 0;
  for (int64 j = 1; j <= N; ++j) {
    // A column with any MISSING element in CJAC drops out of the direction.
    bool missing = false;
    for (int64 i = 1; i <= NCNLN; ++i)
      if (cj(i, j) == MISSING) missing = true;
    if (missing) {
      DX[j - 1] = 0.0Q;
    } else {
      ++NCHECK;
      DX[j - 1] = direction_element(DX[j - 1], X[j - 1], H, VarBounds{BL[j - 1], BU[j - 1], BIGLOW, BIGUPP});
    }
  }
  if (NCHECK == 0) {
    if (MAJPRINT > 0) detail::put_records(NOUT, 120, "(/' Every column contains a constant or missing element.')");
  } else {
    // CJDX = CJACU*DX, the Jacobian's directional derivative. CONFUN then writes CJACU, which is
    // refilled from CJAC at the end.
    LAGEMV("No transpose", NCNLN, N, 1.0Q, CJACU, LDJACU, DX, 1, 0.0Q, CJDX, 1);
    LACOPY(N, X, 1, WRK2, 1);
    LAAXPY(N, H, DX, 1, WRK2, 1);
    // Every constraint is requested at the trial point X + H*DX held in WRK2.
    LAIFIL(NCNLN, 1, NEEDC, 1);
    MODE = 0;
    CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, WRK2, C1, CJACU, NSTATE, IUSER, USER);
    if (MODE < 0) {
      INFORM = MODE;
      return;
    }
    for (int64 i = 1; i <= NCNLN; ++i) ERR[i - 1] = (C1[i - 1] - C[i - 1]) / H - CJDX[i - 1];
    // Picks the row with the largest absolute error, which is then measured relative to 1 +
    // |CJDX(i)| of that row.
    const int64 IMAX = LAIMAX(NCNLN, ERR, 1);
    const real EMAX = fort::abs(ERR[IMAX - 1]) / (fort::abs(CJDX[IMAX - 1]) + 1.0Q);
    if (EMAX <= OKTOL) {
      if (MAJPRINT > 0) detail::put_records(NOUT, 120, "(/' The Jacobian seems to be ok.')");
    } else {
      if (MAJPRINT > 0) detail::put_records(NOUT, 120, "(/' XXX  The Jacobian seems to be incorrect.')");
      if (EMAX >= 0.9Q) INFORM = 1;
    }
    if (MAJPRINT > 0)
      detail::put_records(NOUT, 120, "(/' The largest relative error was',1P,D12.2,'  in constraint',I5/)", EMAX,
                          IMAX);
  }

  // Element check over the chosen range of columns.
  if (VFYCUR >= 2) {
    // With DERLEVEL 3, CJACU is filled with MISSING and one MODE 2 call overwrites the elements
    // the routine sets. Elements still MISSING are skipped below.
    if (DERLEVEL == 3) {
      // Refresh the pattern of the elements the routine sets on an ordinary call.
      LAMSET("General", NCNLN, N, MISSING, MISSING, CJACU, LDJACU);
      LAIFIL(NCNLN, 1, NEEDC, 1);
      NSTATE = 0;
      MODE = 2;
      CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, C1, CJACU, NSTATE, IUSER, USER);
      if (MODE < 0) {
        INFORM = MODE;
        return;
      }
    }
    // NEEDC starts all zero. Each row is switched on only for its own search and off after it, so
    // each CONFUN call asks for one constraint.
    LAIFIL(NCNLN, 0, NEEDC, 1);
    NCHECK = 0;
    int64 NWRONG = 0, NGOOD = 0, JCOL = 0, IROW = 0;
    // Starting at -1 lets the first counted column set IROW and JCOL even at zero error.
    real COLMAX = -1.0Q;
    MODE = 0;
    const int64 J3 = VFYRANGE(3), J4 = VFYRANGE(4);
    for (int64 j = J3; j <= J4; ++j) {
      // ERR is cleared for each column, so the search at the column's end finds that column's
      // worst row; skipped rows keep 0.
      LAFILL(NCNLN, 0.0Q, ERR, 1);
      bool HEADNG = true;
      const VarBounds b{BL[j - 1], BU[j - 1], BIGLOW, BIGUPP};
      const real XJ = X[j - 1];
      const Room room = room_of(XJ, b);
      const real SIGNH = room.sign();
      // A fixed variable cannot be differenced without leaving its bounds.
      const bool fixed = b.inside(XJ) && room.towards(SIGNH) == 0.0Q;
      for (int64 i = 1; i <= NCNLN && !fixed; ++i) {
        // EPSACI is the absolute accuracy of constraint i: FUNPREC relative to 1 + |C(i)|.
        const real EPSACI = FUNPREC * (1.0Q + fort::abs(C[i - 1]));
        if (cju(i, j) == MISSING) continue;
        ++NCHECK;
        NEEDC[i - 1] = 1;
        const real CIJ = cj(i, j);
        const real CJSIZE = fort::abs(CIJ);
        ElementSearch es;
        es.HOPT = 2.0Q * (1.0Q + fort::abs(XJ)) * fort::sqrt(FUNPREC);
        auto eval = [&](real xt, real& f) {
          X[j - 1] = xt;
          CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, C1, CJACU, NSTATE, IUSER, USER);
          // Only row i of C1 is read.
          f = C1[i - 1];
          return MODE >= 0;
        };
        if (!search_element(es, (10.0Q * es.HOPT) * SIGNH, eval, DEBUG, EPSACI, FUNPREC, C[i - 1], XJ, &b,
                            room.towards(SIGNH))) {
          INFORM = MODE;
          return;
        }
        const int64 ITER = es.ITER, INFO = es.INFO;
        const real HOPT = es.HOPT;

        // The estimate is compared with CJAC, not CJACU, because every CONFUN call writes CJACU.
        const real CJDIFF = es.CDEST;
        ERR[i - 1] = fort::abs(CJDIFF - CIJ) / (CJSIZE + 1.0Q);
        const bool OK = ERR[i - 1] <= OKTOL;
        std::string_view VERDCT = "  OK";
        if (OK) {
          ++NGOOD;
        } else {
          VERDCT = "BAD?";
          ++NWRONG;
        }
        const bool CONST = INFO == 1 && OK && fort::abs(CIJ) < EPS80;
        if (!CONST) {
          if (HEADNG) {
            if (MAJPRINT >= 5) {
              detail::put_records(NOUT, 120,
                                  "(//' Column    X(J)     DX(J)    Row    Jacobian Value      Difference Approxn"
                                  "  Itns'/)");
              if (OK)
                detail::put_records(NOUT, 120, "(I7,1P,2D10.2,I5,1P,2D18.8,2X,A4,I6)", j, XJ, HOPT, i, CIJ, CJDIFF,
                                    VERDCT, ITER);
              else
                detail::put_records(NOUT, 120, "(I7,1P,2D10.2,I5,1P,2D18.8,2X,A4,I6,2X,A18)", j, XJ, HOPT, i, CIJ,
                                    CJDIFF, VERDCT, ITER, RESULT[INFO]);
            }
            // HEADNG clears for any non-constant element even when nothing prints, and that marks
            // the column as counting toward COLMAX below.
            HEADNG = false;
          } else if (MAJPRINT >= 5) {
            if (OK)
              detail::put_records(NOUT, 120, "(17X,1P,D10.2,I5,1P,2D18.8,2X,A4,I6)", HOPT, i, CIJ, CJDIFF, VERDCT,
                                  ITER);
            else
              detail::put_records(NOUT, 120, "(17X,1P,D10.2,I5,1P,2D18.8,2X,A4,I6,2X,A18)", HOPT, i, CIJ, CJDIFF,
                                  VERDCT, ITER, RESULT[INFO]);
          }
        }
        NEEDC[i - 1] = 0;
      }
      if (!HEADNG) {
        const int64 IMAX = LAIMAX(NCNLN, ERR, 1);
        const real EMAX = fort::abs(ERR[IMAX - 1]);
        // Using >= lets a later column win a tie.
        if (EMAX >= COLMAX) {
          IROW = IMAX;
          JCOL = j;
          COLMAX = EMAX;
        }
      }
      X[j - 1] = XJ;
    }

    // The verdict of the simple check stands; the element check adds its own,
    // judged by the worst column whatever is printed.
    if (NWRONG > 0 && COLMAX >= 0.9Q) INFORM = 1;
    if (MAJPRINT > 0) {
      if (NCHECK == 0) {
        detail::put_records(NOUT, 120, "(' All',I6,'   assigned Jacobian elements are constant.')", NCSET);
      } else {
        if (NWRONG == 0)
          detail::put_records(NOUT, 120,
                              "(/I7,'  Jacobian elements out of the',I6/"
                              "9X,'set in cols',I6,'  through',I6,'  seem to be ok.')",
                              NGOOD, NCHECK, J3, J4);
        else
          detail::put_records(NOUT, 120,
                              "(/' XXX  There seem to be',I6,'  incorrect Jacobian elements out of the',I6/"
                              "8X,'set in cols',I6,'  through',I6)",
                              NWRONG, NCHECK, J3, J4);
        detail::put_records(NOUT, 120, "(/' The largest relative error was',1P,D12.2,'  in row',I5,',  column',I5/)",
                            COLMAX, IROW, JCOL);
      }
    }
  }

  // Refilling CJACU from CJAC undoes every write CONFUN made above.
  LAMCPY("General", NCNLN, N, CJAC, LDCJ, CJACU, LDJACU);
}

// ------------------------------------------------------------ FDINTV

void FDINTV(int64& INFORM, int64 MAJPRINT, int64& DERLEVEL, int64 N, int64 NCNLN, int64 LDCJ, int64 LDJACU,
            real INFBND, real FUNPREC, real& FDNORM, real OBJF, CONFUN_T CONFUN, OBJFUN_T OBJFUN, int64* NEEDC,
            const real* BL, const real* BU, const real* C, real* C1, real* C2, real* CJAC, real* CJACU, real* GRAD,
            real* GRADU, real* HFORWD, real* HCNTRL, real* X, real* Y, int64* IUSER, real* USER) {
  INFORM = 0;
  // DERLEVEL 3, and DERLEVEL 1 without nonlinear constraints, return at once.
  const bool NEEDED = DERLEVEL == 0 || DERLEVEL == 2 || (DERLEVEL == 1 && NCNLN > 0);
  if (!NEEDED) return;
  const bool DEBUG = DEBUGNP && INPDBG(5) > 0;
  const detail::Mat<real> cj{CJAC, LDCJ};
  const detail::Mat<real> cju{CJACU, LDJACU};

  if (DIFMODE == 2) {
    // Intervals given by the caller: only non-positive ones are replaced.
    for (int64 J = 1; J <= N; ++J) {
      // Non-positive forward intervals become EPS50 and central ones EPS33, each with a printed
      // note; positive intervals are kept.
      if (HFORWD[J - 1] <= 0.0Q) {
        detail::put_records(NOUT, 80, "(' XXX  ',I4,'-th difference interval ',1P,D10.2,' replaced by ',1P,D10.2)",
                            J, HFORWD[J - 1], EPS50);
        HFORWD[J - 1] = EPS50;
      }
    }
    for (int64 J = 1; J <= N; ++J) {
      if (HCNTRL[J - 1] <= 0.0Q) {
        detail::put_records(NOUT, 80,
                            "(' XXX  ',I4,'-th central-difference interval ',1P,D10.2,' replaced by ',1P,D10.2)", J,
                            HCNTRL[J - 1], EPS33);
        HCNTRL[J - 1] = EPS33;
      }
    }
    return;
  }
  // Any DIFMODE other than 0 and 2 leaves the intervals as they are.
  if (DIFMODE != 0) return;

  // First pass: an interval and a central-difference estimate per missing element.
  if (MAJPRINT > 0)
    detail::put_records(NOUT, 80,
                        "(//' Computation of the finite-difference intervals'/"
                        "' ----------------------------------------------')");
  const int64 NSTATE = 0;
  int64 MODE = 0, NCCNST = 0, NFCNST = 0;
  bool HEADNG = true;
  FDNORM = 0.0Q;
  // Rows 1..NCNLN are the constraints and row NCNLN+1 is the objective. DERLEVEL 1 searches only
  // the constraint rows, 2 only the objective, and 0 both.
  int64 IROW1 = 1, IROW2 = NCNLN + 1;
  if (DERLEVEL == 1) IROW2 = NCNLN;
  if (DERLEVEL == 2) IROW1 = NCNLN + 1;
  const real BIGLOW = -INFBND, BIGUPP = INFBND;
  // NEEDC starts all zero. Each missing constraint row found is switched on and stays on for the
  // rest of this pass.
  if (NCNLN > 0) LAIFIL(NCNLN, 0, NEEDC, 1);

  for (int64 J = 1; J <= N; ++J) {
    const real XJ = X[J - 1];
    int64 NFOUND = 0;
    real SUMSD = 0.0Q, SUMEPS = 0.0Q, HFD = 0.0Q, HCD = 0.0Q, HMAX = 0.0Q, ERRMAX = 0.0Q, ERRMIN = 0.0Q;
    // HMIN starts large and HMAX at 0, so the first row's HOPT sets both.
    real HMIN = 1.0Q / EPS33;
    const real SIGNH = room_of(XJ, VarBounds{BL[J - 1], BU[J - 1], BIGLOW, BIGUPP}).sign();

    for (int64 I = IROW1; I <= IROW2; ++I) {
      // Only elements still MISSING in CJACU or GRADU are searched; supplied ones are skipped.
      const real TEST = I <= NCNLN ? cju(I, J) : GRADU[J - 1];
      if (TEST != MISSING) continue;
      ++NFOUND;
      real FX = 0.0Q, EPSA = 0.0Q;
      if (I <= NCNLN) {
        NEEDC[I - 1] = 1;
        FX = C[I - 1];
        EPSA = FUNPREC * (1.0Q + fort::abs(C[I - 1]));
      } else {
        FX = OBJF;
        EPSA = FUNPREC * (1.0Q + fort::abs(OBJF));
      }
      ElementSearch es;
      es.HOPT = 2.0Q * (1.0Q + fort::abs(XJ)) * fort::sqrt(FUNPREC);
      auto eval = [&](real xt, real& f) {
        X[J - 1] = xt;
        if (I <= NCNLN) {
          CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, X, C1, CJACU, NSTATE, IUSER, USER);
          f = C1[I - 1];
        } else {
          OBJFUN(MODE, N, X, f, GRADU, NSTATE, IUSER, USER);
        }
        return MODE >= 0;
      };
      // No bounds are passed, so the trial points may leave BL and BU. The side is still the one
      // with more room.
      if (!search_element(es, (SIGNH * 10.0Q) * es.HOPT, eval, DEBUG, EPSA, FUNPREC, FX, XJ, nullptr, 0.0Q)) {
        INFORM = MODE;
        return;
      }
      const int64 INFO = es.INFO;
      const real CDEST = es.CDEST, SDEST = es.SDEST, HOPT = es.HOPT, ERRBND = es.ERRBND, HPHI = es.HPHI;

      if (I <= NCNLN) {
        // CDEST becomes the value in CJAC or GRAD. INFO 1 or 2 marks the element as a constant
        // candidate, taken off the global missing counts until the second pass confirms it.
        cj(I, J) = CDEST;
        if (INFO == 1 || INFO == 2) {
          ++NCCNST;
          --NJMISS;
          cju(I, J) = CONSTANT_CANDIDATE;
        }
      } else {
        GRAD[J - 1] = CDEST;
        if (INFO == 1 || INFO == 2) {
          ++NFCNST;
          --NGMISS;
          GRADU[J - 1] = CONSTANT_CANDIDATE;
        }
      }
      // SUMSD and SUMEPS gather the column's curvature and accuracy, so one interval can serve all
      // its rows.
      SUMSD = SUMSD + fort::abs(SDEST);
      SUMEPS = SUMEPS + EPSA;
      if (HOPT > HMAX) {
        HMAX = HOPT;
        ERRMAX = ERRBND;
      }
      if (HOPT < HMIN) {
        HMIN = HOPT;
        ERRMIN = ERRBND;
      }
      // The central interval is the largest HPHI among rows whose search ended with INFORM 0.
      if (INFO == 0) HCD = fort::max(HCD, HPHI);
    }

    if (NFOUND > 0) {
      // One forward interval for the column, balancing the rows' errors.
      if (HMIN > HMAX) {
        HMIN = HMAX;
        ERRMIN = ERRMAX;
      }
      // The column interval 2*sqrt(SUMEPS/SUMSD) minimises the summed bound H*SUMSD/2 + 2*SUMEPS/H
      // and is clamped to [HMIN, HMAX]; the test here means it falls below HMIN. Example: SUMEPS =
      // 1e-12 and SUMSD = 4 give HFD = 1e-6 and ERRMAX = 4e-6, the two terms being 2e-6 each.
      if (4.0Q * SUMEPS < (HMIN * HMIN) * SUMSD) {
        HFD = HMIN;
        ERRMAX = ERRMIN;
      } else if (4.0Q * SUMEPS > (HMAX * HMAX) * SUMSD) {
        HFD = HMAX;
      } else {
        HFD = 2.0Q * fort::sqrt(SUMEPS / SUMSD);
        ERRMAX = 2.0Q * fort::sqrt(SUMEPS * SUMSD);
      }
      // Without an INFORM 0 row, the central interval is ten times the forward one.
      if (HCD == 0.0Q) HCD = 10.0Q * HFD;
      if (MAJPRINT >= 5) {
        if (HEADNG)
          detail::put_records(NOUT, 80,
                              "(//'    J      X(J)   Forward DX(J)   Central DX(J)      Error est.'/)");
        detail::put_records(NOUT, 80, "(I5,1P,D10.2,1P,3D16.6)", J, XJ, HFD, HCD, ERRMAX);
        HEADNG = false;
      }
    }
    FDNORM = fort::max(FDNORM, HFD);
    // Intervals are stored relative to 1 + |X(J)|; a column with no missing element gets 0 for
    // both.
    HFORWD[J - 1] = HFD / (1.0Q + fort::abs(XJ));
    HCNTRL[J - 1] = HCD / (1.0Q + fort::abs(XJ));
    X[J - 1] = XJ;
  }

  // Second pass: each constant candidate must give the same difference,
  // bit for bit, at a second point Y.
  if (NCCNST + NFCNST <= 0) return;
  // Y moves every variable at once along a pattern D = 1/N that shrinks by 0.97 per variable,
  // scaled to the room within the bounds.
  real D = 1.0Q / static_cast<real>(N);
  for (int64 J = 1; J <= N; ++J) {
    const real XJ = X[J - 1];
    Y[J - 1] = XJ + scaled_to_room(D, XJ, VarBounds{BL[J - 1], BU[J - 1], BIGLOW, BIGUPP});
    D = 0.97Q * D;
  }
  real OBJF2 = 0.0Q;
  if (NCNLN > 0) {
    LAIFIL(NCNLN, 1, NEEDC, 1);
    // C2 and OBJF2 are the values at Y, the base of the second-pass differences.
    CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, Y, C2, CJACU, NSTATE, IUSER, USER);
    if (MODE < 0) {
      INFORM = MODE;
      return;
    }
  }
  OBJFUN(MODE, N, Y, OBJF2, GRADU, NSTATE, IUSER, USER);
  if (MODE < 0) {
    INFORM = MODE;
    return;
  }

  for (int64 J = 1; J <= N; ++J) {
    const real YJ = Y[J - 1];
    // DX is half the way from Y back to X, so Y(J) + DX is the midpoint in variable J only.
    const real DX = 0.5Q * (X[J - 1] - YJ);
    Y[J - 1] = YJ + DX;
    if (NCNLN > 0) {
      int64 NFOUND = 0;
      for (int64 I = 1; I <= NCNLN; ++I) {
        // Only the constant candidates of column J are requested.
        if (cju(I, J) == CONSTANT_CANDIDATE) {
          NEEDC[I - 1] = 1;
          ++NFOUND;
        } else {
          NEEDC[I - 1] = 0;
        }
      }
      if (NFOUND > 0) {
        CONFUN(MODE, NCNLN, N, LDJACU, NEEDC, Y, C1, CJACU, NSTATE, IUSER, USER);
        if (MODE < 0) {
          INFORM = MODE;
          return;
        }
      }
      for (int64 I = 1; I <= NCNLN; ++I) {
        if (NEEDC[I - 1] != 1) continue;
        // A candidate survives only if this difference equals its first-pass estimate exactly;
        // otherwise it goes back to MISSING and both counts are restored.
        const real CJDIFF = (C1[I - 1] - C2[I - 1]) / DX;
        if (CJDIFF == cj(I, J)) {
          cju(I, J) = CJDIFF;
        } else {
          cju(I, J) = MISSING;
          --NCCNST;
          ++NJMISS;
        }
      }
    }
    if (GRADU[J - 1] == CONSTANT_CANDIDATE) {
      real F1 = 0.0Q;
      OBJFUN(MODE, N, Y, F1, GRADU, NSTATE, IUSER, USER);
      if (MODE < 0) {
        INFORM = MODE;
        return;
      }
      // Same exact-equality test for the objective, using the value at the midpoint against OBJF2
      // at Y.
      const real GDIFF = (F1 - OBJF2) / DX;
      if (GDIFF == GRAD[J - 1]) {
        GRADU[J - 1] = GDIFF;
      } else {
        GRADU[J - 1] = MISSING;
        ++NGMISS;
        --NFCNST;
      }
    }
    // Y(J) is put back, so the next column differs from Y in its own variable only.
    Y[J - 1] = YJ;
  }

  // Summary; the derivative level rises when nothing is missing any more.
  if (MAJPRINT > 0) {
    if (DERLEVEL < 2 && NCCNST > 0)
      detail::put_records(NOUT, 80, "(/I5,'  constant constraint gradient elements assigned.')", NCCNST);
    if (DERLEVEL != 1 && NFCNST > 0)
      detail::put_records(NOUT, 80, "(/I5,'  constant  objective gradient elements assigned.')", NFCNST);
  }
  // NJMISS and NGMISS are global. If both reach zero from DERLEVEL 0, the level rises to 2 here
  // and then to 3 below; from 1 or 2, the matching test goes straight to 3.
  if (NJMISS == 0 && DERLEVEL < 2) {
    DERLEVEL = DERLEVEL == 0 ? 2 : 3;
    if (MAJPRINT > 0)
      detail::put_records(NOUT, 80,
                          "(//' All missing Jacobian elements are constants.'/' Derivative level increased to ',I4)",
                          DERLEVEL);
  }
  if (NGMISS == 0 && DERLEVEL != 1) {
    DERLEVEL = DERLEVEL == 0 ? 1 : 3;
    if (MAJPRINT > 0)
      detail::put_records(NOUT, 80,
                          "(//' All missing objective gradients are constants.'/' Derivative level increased to ',I4)",
                          DERLEVEL);
  }
}

// Puts the shared state back to its start: VFYCUR -1 makes FDCHKG and FDCHKJ return at once, and
// g_fdh is cleared.
void reset_verify() {
  g_fdh = FdhoptState{};
  NGMISS = 0;
  VFYCUR = -1;
  VFYRANGE = {};
}

}  // namespace SQP
