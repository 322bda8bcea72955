#include "optimiser/sqp_major_stepsearch.h"

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_print.h"

namespace SQP {

namespace detail {
void reset_step_searches() {
  STPD_STATE = StepSearchState{};
  STPF_STATE = StepSearchState{};
}
}  // namespace detail

namespace {
// Coefficient of the sufficient-decrease test.
constexpr real kDecrease = 0.0001Q;
// Largest number of trial values of one search.
constexpr int64 kMaxTrials = 15;

// Steps up to ALFUZZ are too short for the decrease term to exceed 2*EPSAF.
real fuzz_step(real ALFMAX, real EPSAF, real OLDG) {
  if (2.0Q * EPSAF < -((OLDG * kDecrease) * ALFMAX)) return -(2.0Q * EPSAF) / (kDecrease * OLDG);
  return ALFMAX;
}

// The decrease of the sufficient-decrease test at step ALF with value F.
real decrease(real F, real ALF, real OLDF, real OLDG) { return (F - OLDF) - (ALF * kDecrease) * OLDG; }

// The offset of a geometric bisection from the distances DAUX and DTRY: a
// fraction of DTRY when DAUX is the longer, their geometric mean over 2 else.
real geometric_step(real DAUX, real DTRY) {
  if (DAUX >= DTRY) return ((5.0Q * DTRY) * (0.1Q + DTRY / DAUX)) / 11.0Q;
  return (0.5Q * fort::sqrt(DAUX)) * fort::sqrt(DTRY);
}

// Accepts the fitted offset (S/Q)*ALFAW when it lies within the artificial
// bounds; a fitted offset shorter than TOL becomes 0.
void accept_fit(bool DEBUG, real S, real Q, real ALFAW, real ARTIFA, real ARTIFB, real TOL, real& XTRY) {
  if (Q == 0) return;
  if (Q < 0) {
    S = -S;
    Q = -Q;
  }
  if (S * ALFAW >= Q * ARTIFA && S * ALFAW <= Q * ARTIFB) {
    XTRY = 0;
    if (fort::abs(S * ALFAW) >= Q * TOL) XTRY = (S / Q) * ALFAW;
    if (DEBUG) detail::qp_print("(' Polynomial fit accepted.  XTRY',1PD22.14)", XTRY);
  }
}

// The first call of a search: step 0 is the best point; unless the search
// ends at once (no descent, or no room for a step), the interval is
// [0, ALFMAX + TOLTOP] and the first trial is ALFA. Returns DONE.
bool begin_search(detail::StepSearchState& st, real ALFMAX, real EPSAF, real OLDG, real TOLABS, real TOLREL,
                  real TOLTNY, real ALFA, real& XTRY, real& TOL) {
  st.NTRIAL = 0;
  st.CRAMPD = ALFMAX <= TOLABS;
  st.BESTMV = false;
  const bool DONE = ALFMAX <= TOLTNY || OLDG >= 0;
  if (DONE) return true;
  st.BRAKTD = false;
  st.EXTRAP = false;
  st.HAVEV = false;
  st.HAVEW = false;
  st.NSAMEA = 0;
  st.NSAMEB = 0;
  st.ALFUZZ = fuzz_step(ALFMAX, EPSAF, OLDG);
  st.TOLTOP = TOLABS + TOLREL * ALFMAX;
  st.A = 0;
  st.B = ALFMAX + st.TOLTOP;
  st.XPAND = 5;
  TOL = TOLABS;
  XTRY = ALFA;
  return false;
}

// The start of a later call: count it; while unbracketed the interval
// follows ALFMAX.
void count_trial(detail::StepSearchState& st, real ALFMAX, real TOLABS, real TOLREL, real ALFBST) {
  ++st.NTRIAL;
  ++st.NSAMEA;
  ++st.NSAMEB;
  if (!st.BRAKTD) {
    st.TOLTOP = TOLABS + TOLREL * ALFMAX;
    st.B = (ALFMAX - ALFBST) + st.TOLTOP;
  }
}

// Whether the search ends after a trial: at the trial limit, or on
// convergence; convergence at an unmoved best point first looks closer to step
// 0 with a tenth of the tolerance, unless W is no better than step 0 or the
// tolerance is down to TOLTNY.
bool search_ends(const detail::StepSearchState& st, bool CONVRG, real EPSAF, real OLDF, real TOLTNY, real& TOL,
                 real& TOLABS) {
  if (st.NTRIAL >= kMaxTrials) return true;
  if (!CONVRG) return false;
  if (st.BESTMV) return true;
  TOL = TOL / 10.0Q;
  TOLABS = TOL;
  return fort::abs(st.FW - OLDF) <= EPSAF || TOL <= TOLTNY;
}

// The result code of an ended search, in the order of its tests; BELOW tells
// that the interval lies below the smallest useful step (values only).
int64 result_code(const detail::StepSearchState& st, bool CONVRG, bool BELOW, real ALFA, real ALFMAX, real OLDG,
                  real TOLTNY) {
  if (st.BESTMV) {
    if (CONVRG) return ALFA == ALFMAX ? 2 : 1;
    return BELOW ? 5 : 3;
  }
  if (OLDG >= 0 || ALFMAX < TOLTNY) return 7;
  if (st.CRAMPD) return 4;
  return BELOW ? 5 : 6;
}

// Unbracketed and within TOLTOP of ALFMAX, the trial is ALFMAX itself.
// Returns false when the trial is elsewhere (and ALFA = ALFBST + XTRY).
bool trial_at_top(detail::StepSearchState& st, real ALFMAX, real ALFBST, real& XTRY, real& ALFA) {
  ALFA = ALFBST + XTRY;
  if (st.BRAKTD || ALFA < ALFMAX - st.TOLTOP) return false;
  st.BRAKTD = true;
  XTRY = ALFMAX - ALFBST;
  ALFA = ALFMAX;
  return true;
}

// Unbracketed: a step beyond the best point, away from W, XPAND times the
// offset of W, which is the new right end of the artificial interval. The
// factor grows fivefold while the steps stay short of ALFMAX.
void extrapolate(detail::StepSearchState& st, real ALFMAX, real ALFBST, real& XTRY, real& ARTIFB) {
  XTRY = -(st.XPAND * st.ALFAW);
  ARTIFB = XTRY;
  if (ALFBST + XTRY < ALFMAX) st.XPAND = 5.0Q * st.XPAND;
}

// Damps the fit S while an end of the interval has stayed put for three trials
// or more, by a further factor of 5 each time; otherwise resets the damping.
void damp_fit(detail::StepSearchState& st, real& S) {
  if (st.NSAMEA >= 3 || st.NSAMEB >= 3) {
    st.XPAND = st.XPAND / 5.0Q;
    S = st.XPAND * S;
  } else {
    st.XPAND = 1;
  }
}

void opening_trace(real ALFMAX, real OLDF, real OLDG, real TOLABS, real ALFUZZ, real EPSAF, real TOLREL,
                   bool CRAMPD) {
  detail::qp_print(
      "(/' ALFMAX  OLDF    OLDG    TOLABS',1P2D22.14,1P2D16.8/' ALFUZZ  EPSAF           TOLREL',1P2D22.14,16X,"
      "1PD16.8/' CRAMPD                        ',L6)",
      ALFMAX, OLDF, OLDG, TOLABS, ALFUZZ, EPSAF, TOLREL, CRAMPD);
}

void separator_trace() { detail::qp_print("(' ----------------------------------------------------'/)"); }
}  // namespace

// ------------------------------------------------------------------ SQSTPD
void SQSTPD(bool DEBUG, bool& DONE, bool& FIRST, bool& IMPRVD, int64& INFORM, real ALFMAX, real EPSAF, real LSTOL,
            real& XTRY, real FTRY, real GTRY, real OLDF, real OLDG, real& TOLABS, real TOLREL, real TOLTNY,
            real& ALFA, real& ALFBST, real& FBEST, real& GBEST) {
  detail::StepSearchState& st = detail::STPD_STATE;
  IMPRVD = false;
  real TOL = 0;
  bool CONVRG = false;

  if (FIRST) {
    FIRST = false;
    st.SQRMIN = MACHCONST(6);
    ALFBST = 0;
    FBEST = OLDF;
    GBEST = OLDG;
    DONE = begin_search(st, ALFMAX, EPSAF, OLDG, TOLABS, TOLREL, TOLTNY, ALFA, XTRY, TOL);
    if (DEBUG && !DONE) opening_trace(ALFMAX, OLDF, OLDG, TOLABS, st.ALFUZZ, EPSAF, TOLREL, st.CRAMPD);
  } else {
    count_trial(st, ALFMAX, TOLABS, TOLREL, ALFBST);

    bool SIGDEC = ALFA <= st.ALFUZZ ? (FTRY - OLDF <= EPSAF) : (decrease(FTRY, ALFA, OLDF, OLDG) <= EPSAF);
    // A value within EPSAF of the best counts as better when its slope is
    // no steeper.
    const bool CLOSEF = fort::abs(FTRY - FBEST) <= EPSAF;
    IMPRVD = FTRY - FBEST <= -EPSAF;
    if (CLOSEF) IMPRVD = fort::abs(GTRY) <= fort::abs(GBEST);
    IMPRVD = IMPRVD && SIGDEC;

    if (DEBUG)
      detail::qp_print("(/' ALFA    FTRY    GTRY    CTRY  ',1P2D22.14,1P2D16.8)", ALFA, FTRY, GTRY,
                       decrease(FTRY, ALFA, OLDF, OLDG));

    if (IMPRVD) {
      // The trial becomes the best point and the old best point becomes W;
      // the best point stays an end of the interval.
      st.FW = FBEST;
      FBEST = FTRY;
      st.GW = GBEST;
      GBEST = GTRY;
      ALFBST = ALFA;
      st.BESTMV = true;
      st.A = st.A - XTRY;
      st.B = st.B - XTRY;
      st.ALFAW = -XTRY;
      st.HAVEW = true;
      st.EXTRAP = (st.ALFAW < 0 && GBEST < 0) || (st.ALFAW > 0 && GBEST > 0);
      if (GTRY <= 0) {
        st.A = 0;
        st.NSAMEA = 0;
      } else {
        st.B = 0;
        st.NSAMEB = 0;
        st.BRAKTD = true;
      }
    } else {
      // The trial replaces the end of the interval on its side.
      if (XTRY <= 0) {
        st.A = XTRY;
        st.NSAMEA = 0;
      } else {
        st.B = XTRY;
        st.NSAMEB = 0;
        st.BRAKTD = true;
      }
      bool SETXW = true;
      if (st.HAVEW) SETXW = FTRY <= st.FW + EPSAF || !st.EXTRAP;
      if (SETXW) {
        st.ALFAW = XTRY;
        st.FW = FTRY;
        st.GW = GTRY;
        st.HAVEW = true;
        st.EXTRAP = false;
      }
    }

    TOL = TOLABS + TOLREL * ALFBST;
    SIGDEC = ALFBST <= st.ALFUZZ ? (FBEST - OLDF <= EPSAF) : (decrease(FBEST, ALFBST, OLDF, OLDG) <= EPSAF);
    const bool CONV1 = st.B - st.A <= TOL + TOL;
    const bool CONV2 = st.BESTMV && SIGDEC && fort::abs(GBEST) <= LSTOL * fort::abs(OLDG);
    CONVRG = CONV1 || CONV2;
    if (DEBUG)
      detail::qp_print(
          "(/' A       B       B - A   TOL   ',1P2D22.14,1P2D16.8/' NSAMEA  NSAMEB  BRAKTD  CLOSEF',2I3,2L6/"
          "' IMPRVD  CONVRG  EXTRAP        ',L6,3X,2L1,L6/' ALFBST  FBEST   GBEST   CBEST ',1P2D22.14,1P2D16.8/"
          "' ALFAW   FW      GW            ',1P2D22.14,1PD16.8/)",
          ALFBST + st.A, ALFBST + st.B, st.B - st.A, TOL, st.NSAMEA, st.NSAMEB, st.BRAKTD, CLOSEF, IMPRVD, CONV1,
          CONV2, st.EXTRAP, ALFBST, FBEST, GBEST, decrease(FBEST, ALFBST, OLDF, OLDG), ALFBST + st.ALFAW, st.FW,
          st.GW);

    DONE = search_ends(st, CONVRG, EPSAF, OLDF, TOLTNY, TOL, TOLABS);
    if (!DONE) {
      // Fit through the best point and W: a parabola through their slopes
      // when their values are close, a cubic otherwise.
      const real XMIDPT = 0.5Q * (st.A + st.B);
      real S = 0, Q = 0;
      if (CLOSEF) {
        S = GBEST;
        Q = GBEST - st.GW;
        if (DEBUG) detail::qp_print("(' Parabola.')");
      } else {
        if (DEBUG) detail::qp_print("(' Cubic.   ')");
        bool FITOK = true;
        const real R = ((3.0Q * (FBEST - st.FW)) / st.ALFAW + GBEST) + st.GW;
        const real ABSR = fort::abs(R);
        S = fort::sqrt(fort::abs(GBEST)) * fort::sqrt(fort::abs(st.GW));
        if (S <= st.SQRMIN) {
          Q = ABSR;
        } else if ((st.GW < 0 && GBEST > 0) || (st.GW > 0 && GBEST < 0)) {
          real SUMSQ = 1, SCALE;
          if (ABSR < S) {
            if (ABSR >= S * st.SQRMIN) SUMSQ = 1.0Q + (ABSR / S) * (ABSR / S);
            SCALE = S;
          } else {
            if (S >= ABSR * st.SQRMIN) SUMSQ = 1.0Q + (S / ABSR) * (S / ABSR);
            SCALE = ABSR;
          }
          Q = LANORM(SCALE, SUMSQ);
        } else if (ABSR >= S) {
          Q = fort::sqrt(ABSR + S) * fort::sqrt(ABSR - S);
        } else {
          FITOK = false;  // the cubic has no real minimiser
        }
        if (FITOK) {
          if (st.ALFAW < 0) Q = -Q;
          S = (GBEST - R) - Q;
          Q = ((GBEST - st.GW) - Q) - Q;
        }
      }

      // Safeguard step.
      real ARTIFA = st.A, ARTIFB = st.B;
      if (!st.BRAKTD) {
        extrapolate(st, ALFMAX, ALFBST, XTRY, ARTIFB);
      } else if (st.EXTRAP) {
        const real DAUX = fort::abs(st.ALFAW);
        const real DTRY = st.B - st.A;
        XTRY = geometric_step(DAUX, DTRY);
        if (st.ALFAW > 0) XTRY = -XTRY;
        if (DEBUG) detail::qp_print("(' Geo. bisection. XTRY,DAUX,DTRY',1P3D22.14)", XTRY, DAUX, DTRY);
        if (XTRY <= 0) ARTIFA = XTRY;
        if (XTRY > 0) ARTIFB = XTRY;
      } else {
        XTRY = XMIDPT;
        if (DEBUG) detail::qp_print("(' Bisection.              XMIDPT',1PD22.14)", XTRY);
        damp_fit(st, S);
      }
      accept_fit(DEBUG, S, Q, st.ALFAW, ARTIFA, ARTIFB, TOL, XTRY);
    }
  }

  if (!DONE) {
    // Never within TOL of an end of the interval, where the function is
    // already known (the best point is one of the ends).
    if (!trial_at_top(st, ALFMAX, ALFBST, XTRY, ALFA) && (XTRY <= st.A + TOL || XTRY >= st.B - TOL)) {
      XTRY = 0.5Q * (st.A + st.B) <= 0 ? -TOL : TOL;
      ALFA = ALFBST + XTRY;
    }
  } else {
    INFORM = result_code(st, CONVRG, false, ALFA, ALFMAX, OLDG, TOLTNY);
  }
  if (DEBUG) separator_trace();
}

// ------------------------------------------------------------------ SQSTPF
void SQSTPF(bool DEBUG, bool& DONE, bool& FIRST, bool& IMPRVD, int64& INFORM, real ALFMAX, real ALFSML, real EPSAF,
            real LSTOL, real& XTRY, real FTRY, real OLDF, real OLDG, real& TOLABS, real TOLREL, real TOLTNY,
            real& ALFA, real& ALFBST, real& FBEST) {
  detail::StepSearchState& st = detail::STPF_STATE;
  IMPRVD = false;
  real TOL = 0;
  bool CONVRG = false;

  if (FIRST) {
    FIRST = false;
    ALFBST = 0;
    FBEST = OLDF;
    DONE = begin_search(st, ALFMAX, EPSAF, OLDG, TOLABS, TOLREL, TOLTNY, ALFA, XTRY, TOL);
    st.FLEFT = OLDF;
    if (DEBUG && !DONE) opening_trace(ALFMAX, OLDF, OLDG, TOLABS, st.ALFUZZ, EPSAF, TOLREL, st.CRAMPD);
  } else {
    count_trial(st, ALFMAX, TOLABS, TOLREL, ALFBST);

    // Whether the trial lies between the best point and W.
    bool XINXW = false;
    if (st.HAVEW) XINXW = (0 < XTRY && XTRY <= st.ALFAW) || (st.ALFAW <= XTRY && XTRY < 0);

    // Without slopes a short step must show a real decrease.
    bool SIGDEC = ALFA <= st.ALFUZZ ? (FTRY - OLDF <= -EPSAF) : (decrease(FTRY, ALFA, OLDF, OLDG) <= EPSAF);
    IMPRVD = SIGDEC && FTRY <= FBEST - EPSAF;

    if (DEBUG)
      detail::qp_print("(/' ALFA    FTRY    CTRY          ',1P2D22.14,1PD16.8)", ALFA, FTRY,
                       decrease(FTRY, ALFA, OLDF, OLDG));

    if (IMPRVD) {
      // The trial becomes the best point, the old best point W, the old W V.
      if (st.HAVEW) {
        st.ALFAV = st.ALFAW - XTRY;
        st.FV = st.FW;
        st.HAVEV = true;
      }
      st.ALFAW = -XTRY;
      st.FW = FBEST;
      st.HAVEW = true;
      FBEST = FTRY;
      ALFBST = ALFA;
      st.BESTMV = true;
      st.A = st.A - XTRY;
      st.B = st.B - XTRY;
      st.EXTRAP = !XINXW;
      if (XTRY >= 0) {
        st.A = st.ALFAW;
        st.FLEFT = st.FW;
        st.NSAMEA = 0;
      } else {
        st.B = st.ALFAW;
        st.NSAMEB = 0;
        st.BRAKTD = true;
      }
    } else {
      if (XTRY < 0) {
        st.A = XTRY;
        st.FLEFT = FTRY;
        st.NSAMEA = 0;
      } else {
        st.B = XTRY;
        st.NSAMEB = 0;
        st.BRAKTD = true;
      }
      if (!st.HAVEW) {
        st.ALFAW = XTRY;
        st.FW = FTRY;
        st.HAVEW = true;
      } else if (FTRY <= st.FW + EPSAF) {
        // W moves to V and the trial becomes W.
        st.ALFAV = st.ALFAW;
        st.FV = st.FW;
        st.HAVEV = true;
        st.ALFAW = XTRY;
        st.FW = FTRY;
        if (st.BESTMV) st.EXTRAP = XINXW;
      } else if (st.BESTMV) {
        bool SETXV = true;
        if (st.HAVEV) SETXV = FTRY <= st.FV + EPSAF || !st.EXTRAP;
        if (SETXV) {
          if (st.HAVEV && XINXW) {
            st.ALFAW = st.ALFAV;
            st.FW = st.FV;
          }
          st.ALFAV = XTRY;
          st.FV = FTRY;
          st.HAVEV = true;
        }
      } else {
        st.ALFAW = XTRY;
        st.FW = FTRY;
      }
    }

    TOL = TOLABS + TOLREL * ALFBST;
    SIGDEC = ALFBST <= st.ALFUZZ ? (FBEST - OLDF <= -EPSAF) : (decrease(FBEST, ALFBST, OLDF, OLDG) <= EPSAF);
    const bool CLOSEF = st.HAVEV && fort::abs(FBEST - st.FV) <= EPSAF;
    const bool CONV1 = fort::max(fort::abs(st.A), st.B) <= TOL + TOL;
    // The difference quotient between the left end and the best point
    // against LSTOL*|OLDG|.
    const bool CONV2 = st.BESTMV && SIGDEC && fort::abs(st.FLEFT - FBEST) <= (st.A * LSTOL) * OLDG;
    const bool CONV3 = CLOSEF && (SIGDEC || (!st.BESTMV && st.B <= st.ALFUZZ));
    CONVRG = CONV1 || CONV2 || CONV3;
    if (DEBUG) {
      detail::qp_print(
          "(/' A       B       B - A   TOL   ',1P2D22.14,1P2D16.8/' NSAMEA  NSAMEB  BRAKTD  CLOSEF',2I3,2L6/"
          "' IMPRVD  CONVRG  EXTRAP        ',L6,3X,3L1,L6/' ALFBST  FBEST   CBEST         ',1P2D22.14,1PD16.8/"
          "' ALFAW   FW                    ',1P2D22.14)",
          ALFBST + st.A, ALFBST + st.B, st.B - st.A, TOL, st.NSAMEA, st.NSAMEB, st.BRAKTD, CLOSEF, IMPRVD, CONV1,
          CONV2, CONV3, st.EXTRAP, ALFBST, FBEST, decrease(FBEST, ALFBST, OLDF, OLDG), ALFBST + st.ALFAW, st.FW);
      if (st.HAVEV) detail::qp_print("(' ALFAV   FV                    ',1P2D22.14/)", ALFBST + st.ALFAV, st.FV);
    }

    DONE = ALFBST + st.B <= ALFSML || search_ends(st, CONVRG, EPSAF, OLDF, TOLTNY, TOL, TOLABS);
    if (!DONE) {
      // Parabola through the best point, W and V, or through the best point
      // and W with the slope OLDG at step 0.
      const real XMIDPT = 0.5Q * (st.A + st.B);
      real S = 0, Q = 0;
      const real GW = (st.FW - FBEST) / st.ALFAW;
      if (st.HAVEV && st.BESTMV) {
        const real GV = (st.FV - FBEST) / st.ALFAV;
        S = GV - (st.ALFAV / st.ALFAW) * GW;
        Q = 2.0Q * (GV - GW);
        if (DEBUG) detail::qp_print("(' Parabolic fit,  three points. ')");
      } else {
        S = st.BESTMV ? OLDG - 2.0Q * GW : OLDG;
        Q = 2.0Q * (OLDG - GW);
        if (DEBUG) detail::qp_print("(' Parabolic fit,    two points. ')");
      }

      // Safeguard step.
      real ARTIFA = st.A, ARTIFB = st.B;
      if (!st.BRAKTD) {
        extrapolate(st, ALFMAX, ALFBST, XTRY, ARTIFB);
      } else if (st.HAVEV && st.BESTMV) {
        // Geometric bisection towards an end of the interval.
        real ENDPNT = 0;
        if (st.EXTRAP) {
          if (st.ALFAW < 0)
            ENDPNT = st.B;
          else if (st.ALFAW > 0)
            ENDPNT = st.A;
        } else {
          damp_fit(st, S);
          ENDPNT = st.A;
          if (XMIDPT > 0) ENDPNT = st.B;
          if (st.NSAMEA >= 3) ENDPNT = st.A;
          if (st.NSAMEB >= 3) ENDPNT = st.B;
        }
        const real DTRY = fort::abs(ENDPNT);
        const real DAUX = (st.B - st.A) - DTRY;
        XTRY = geometric_step(DAUX, DTRY);
        if (ENDPNT < 0) XTRY = -XTRY;
        if (DEBUG) detail::qp_print("(' Geo. bisection. XTRY,DAUX,DTRY',1P3D22.14)", XTRY, DAUX, DTRY);
        if (st.EXTRAP) {
          if (XTRY <= 0)
            ARTIFA = XTRY;
          else
            ARTIFB = XTRY;
        }
      } else {
        // Too little known for a fit: a tenth of the way to W.
        XTRY = st.EXTRAP ? -st.ALFAW : st.ALFAW / 10.0Q;
        if (DEBUG) detail::qp_print("(' Exponent reduced.  Trial point',1PD22.14)", XTRY);
      }
      accept_fit(DEBUG, S, Q, st.ALFAW, ARTIFA, ARTIFB, TOL, XTRY);
    }
  }

  if (!DONE) {
    // Never within TOL of an end of the interval, nor of the best point,
    // which may lie inside it.
    if (!trial_at_top(st, ALFMAX, ALFBST, XTRY, ALFA)) {
      const real XMIDPT = 0.5Q * (st.A + st.B);
      if (XTRY <= st.A + TOL || XTRY >= st.B - TOL) XTRY = XMIDPT <= 0 ? -TOL : TOL;
      if (fort::abs(XTRY) < TOL) XTRY = XMIDPT <= 0 ? -TOL : TOL;
      ALFA = ALFBST + XTRY;
    }
  } else {
    INFORM = result_code(st, CONVRG, ALFBST + st.B < ALFSML, ALFA, ALFMAX, OLDG, TOLTNY);
  }
  if (DEBUG) separator_trace();
}

}  // namespace SQP
