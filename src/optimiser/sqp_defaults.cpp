/*
 * Sets every option of one optimiser call to a usable value before any work starts. It first saves
 * the option store so that restore_options can put the caller's settings back later. Each option
 * that is unset or out of range then gets a default worked out from N, NCLIN, NCNLN and the
 * machine precision. The debug switches, the difference mode and the verification ranges are
 * derived from those options. At a positive major print level the chosen parameters are then
 * listed.
 */
#include "optimiser/sqp_defaults.h"

#include "optimiser/sqp_errors.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_options.h"
#include "optimiser/sqp_records.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"
#include "optimiser/sqp_verify.h"
#include "platform/ftext.h"

namespace SQP {

namespace {
// The default of the infinite bound and step sizes: 0.99999E+10.
constexpr real kBigBound = 9999900000.0Q;
}  // namespace

void SQDFLT(int64 N, int64 NCLIN, int64 NCNLN, std::string_view TITLE) {
  const real EPSMCH = MACHCONST(3);
  NOUT = fort::int_(MACHCONST(11));
  // The condition bound is 1/(100·EPSMCH·N), floored at 1e6. For example, if 100·EPSMCH·N is 1e-7
  // the bound is 1e7, while at 1e-5 it would be 1e5 and the floor 1e6 is used instead.
  const real CONDBD = fort::max(1.0Q / (100.0Q * EPSMCH * static_cast<real>(N)), 1.0E6Q);
  const int64 NPLIN = N + NCLIN;
  const int64 NCTOTL = NPLIN + NCNLN;

  // The first call of the run marks every slot "not set", even when no option
  // line was ever given.
  Token KEY;
  SQOPTD(NOUT, "*", KEY);
  NEWLIST = true;

  // Saves the integer and real option arrays of both option sets into their copies before any
  // default overwrites them; restore_options copies them back.
  LAICPY(30, IPRMLS.v, 1, IPRMLS0.v, 1);
  LACOPY(30, RPRMLS.v, 1, RPRMLS0.v, 1);
  LAICPY(30, IPRMNP.v, 1, IPRMNP0.v, 1);
  LACOPY(30, RPRMNP.v, 1, RPRMNP0.v, 1);

  // Integer options, each check reading what the earlier ones left.
  if (STARTMODE < 0 || STARTMODE > 2) STARTMODE = 0;
  if (DERLEVEL < 0 || DERLEVEL > 3) DERLEVEL = 3;
  if (HESSOPT < 0 || HESSOPT > 1) HESSOPT = 0;
  // With N=10, NCLIN=5 and NCNLN=4, NPLIN is 15 and the default is max(50, 45+40) = 85. The minor
  // limit on the next line would be max(50, 3·19) = 57.
  if (MAJITLIM < 0) MAJITLIM = fort::max(int64{50}, 3 * NPLIN + 10 * NCNLN);
  if (MINITLIM < 1) MINITLIM = fort::max(int64{50}, 3 * NCTOTL);
  if (MAJDEBUG < 0) MAJDEBUG = 0;
  if (MINDEBUG < 0) MINDEBUG = 0;
  // This is checked against MAJITLIM, so it must come after the major limit has got its default.
  if (MAJDBGIT < 0 || MAJDBGIT > MAJITLIM) MAJDBGIT = 0;
  // With no debug digits asked for, the debug start is pushed past the last allowed iteration, so
  // debugging never starts.
  if (MAJDEBUG == 0 && MINDEBUG == 0) MAJDBGIT = ITERATION_AFTER(MAJITLIM);
  if (MAJPRINT == UNSET) MAJPRINT = 10;
  if (MINPRINT == UNSET) MINPRINT = 0;
  NNLOBJ = N;
  NNLJAC = N;
  NNLVAR = N;
  // Columns are counted from 1: a first column below 1 (0 included) would
  // send the element checks outside the arrays.
  if (VFYOBJ2 < 0 || VFYOBJ2 > N) VFYOBJ2 = N;
  // The upper column is fixed first so that this lower bound is compared against a valid value.
  // For example, VFYOBJ1=5 with VFYOBJ2=3 resets VFYOBJ1 to 1.
  if (VFYOBJ1 < 1 || VFYOBJ1 > VFYOBJ2) VFYOBJ1 = 1;
  if (VFYCON2 < 0 || VFYCON2 > N) VFYCON2 = N;
  if (VFYCON1 < 1 || VFYCON1 > VFYCON2) VFYCON1 = 1;
  if (VFYLEVEL == UNSET || VFYLEVEL > 13) VFYLEVEL = 0;

  // Real options.
  if (CRSHTOL < 0.0Q || CRSHTOL >= 1.0Q) CRSHTOL = 0.01Q;
  if (LINFEAS < EPSMCH || LINFEAS >= 1.0Q) LINFEAS = EPS50;
  if (FUNPREC < EPSMCH || FUNPREC >= 1.0Q) FUNPREC = EPS90;
  // The tests run in order, so a later match overrides an earlier one. For example, DIFINT=1e-6
  // ends with DIFMODE 1, provided 1e-6 is not below EPSMCH.
  DIFMODE = 0;
  if (DIFINT < 0.0Q) DIFMODE = 2;
  if (DIFINT == static_cast<real>(UNSET)) DIFMODE = 0;
  if (DIFINT >= EPSMCH && DIFINT < 1.0Q) DIFMODE = 1;
  // The central interval is only defaulted in mode 1. Its default is derived from FUNPREC, which
  // must already have been fixed above.
  if (DIFMODE == 1 && (CDIFINT < EPSMCH || CDIFINT >= 1.0Q)) CDIFINT = fort::pow(FUNPREC, 0.33Q);
  if (INFBND <= 0.0Q) INFBND = kBigBound;
  if (INFSTEP <= 0.0Q) INFSTEP = fort::max(kBigBound, INFBND);
  if (STEPLIM <= 0.0Q) STEPLIM = 2.0Q;
  if (LSTOL < 0.0Q || LSTOL >= 1.0Q) LSTOL = 0.9Q;
  // Depends on FUNPREC as well, so the order of these checks matters.
  if (OPTMTOL < FUNPREC || OPTMTOL >= 1.0Q) OPTMTOL = fort::pow(FUNPREC, 0.8Q);
  if (CONDLIM < 1.0Q) CONDLIM = CONDBD;
  // Uses DERLEVEL after its range check: levels 0 and 1 take EPS33, and levels 2 and 3 take EPS50.
  const real DCTOL = DERLEVEL < 2 ? EPS33 : EPS50;
  if (NLFEAS < EPSMCH || NLFEAS >= 1.0Q) NLFEAS = DCTOL;

  QPFPLIM = fort::max(int64{50}, 3 * NCTOTL);
  VFYRANGE(1) = VFYOBJ1;
  VFYRANGE(2) = VFYOBJ2;
  VFYRANGE(3) = VFYCON1;
  VFYRANGE(4) = VFYCON2;
  // A debug start of 0 turns debugging on from the first iteration.
  DEBUGNP = MAJDBGIT == 0;
  DEBUGCM = DEBUGNP;
  int64 K = 1;
  for (int64 I = 1; I <= 5; ++I) {
    INPDBG(I) = (MAJDEBUG / K) % 10;
    ICMDBG(I) = INPDBG(I);
    ILSDBG(I) = (MINDEBUG / K) % 10;
    K = K * 10;
  }

  if (MAJPRINT <= 0) return;
  // STARTMODE was clamped to 0..2 above, so it always picks one of these three names.
  static constexpr std::string_view ICRSH[3] = {"COLD", "WARM", "HOT "};
  if (!TITLE.empty()) detail::put_records(NOUT, 80, "(/A)", TITLE);
  BANNER();
  detail::put_records(NOUT, 80, "(/' Parameters'/' ----------')");
  detail::put_records(NOUT, 80,
                      "(/' Linear constraints.....',I10,7X,'Linear feasibility.....',1P,D10.2/"
                      "' Variables..............',I10,7X,'Crash tolerance........',1P,D10.2)",
                      NCLIN, LINFEAS, N, CRSHTOL);
  detail::put_records(NOUT, 80,
                      "(/' Infinite bound size....',1P,D10.2,7X,A4,' start.............'/"
                      "' Infinite step size.....',1P,D10.2,7X,'EPS (machine precision)',1P,D10.2/"
                      "' Step limit.............',1P,D10.2)",
                      INFBND, ICRSH[STARTMODE], INFSTEP, EPSMCH, STEPLIM);
  detail::put_records(NOUT, 80,
                      "(/' Nonlinear constraints..',I10,7X,'Nonlinear feasibility..',1P,D10.2/"
                      "' Nonlinear objectiv vars',I10,7X,'Optimality tolerance...',1P,D10.2/"
                      "' Nonlinear Jacobian vars',I10,7X,'Linesearch tolerance...',1P,D10.2)",
                      NCNLN, NLFEAS, NNLOBJ, OPTMTOL, NNLJAC, LSTOL);
  detail::put_records(NOUT, 80,
                      "(/' Derivative level.......',I10,7X,'Function precision.....',1P,D10.2/"
                      "' Verify level...........',I10)",
                      DERLEVEL, FUNPREC, VFYLEVEL);
  detail::put_records(NOUT, 80,
                      "(/' Major iterations limit.',I10,7X,'Major print level......',I10/"
                      "' Minor iterations limit.',I10,7X,'Minor print level......',I10)",
                      MAJITLIM, MAJPRINT, MINITLIM, MINPRINT);
  if (DERLEVEL < 3) {
    if (DIFMODE == 0)
      detail::put_records(NOUT, 80, "(/' Difference intervals to be computed.')");
    else if (DIFMODE == 1)
      detail::put_records(NOUT, 80,
                          "(/' Difference interval....',1P,D10.2,7X,'Central diffce interval',1P,D10.2)", DIFINT,
                          CDIFINT);
    else
      detail::put_records(NOUT, 80, "(/' User-supplied difference intervals.')");
  }
}

void restore_options() {
  LAICPY(30, IPRMLS0.v, 1, IPRMLS.v, 1);
  LACOPY(30, RPRMLS0.v, 1, RPRMLS.v, 1);
  LAICPY(30, IPRMNP0.v, 1, IPRMNP.v, 1);
  LACOPY(30, RPRMNP0.v, 1, RPRMNP.v, 1);
}

}  // namespace SQP
