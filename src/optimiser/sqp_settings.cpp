/*
 * Reports an out-of-range option slot and restores every shared setting to its starting state. The
 * values that reset_settings assigns match the initialisers given in the header.
 */
#include "optimiser/sqp_settings.h"

#include <cstdio>
#include <cstdlib>

namespace SQP {

void slot_fault(int64 k, int64 n) {
  std::fprintf(stderr, "Option slot fault: slot %lld outside 1:%lld\n", static_cast<long long>(k),
               static_cast<long long>(n));
  // Aborting is required because the slot accessor has no valid element to return a reference to.
  std::abort();
}

void reset_settings() {
  IPRMLS = {};
  RPRMLS = {};
  IPRMNP = {};
  RPRMNP = {};
  IPRMLS0 = {};
  RPRMLS0 = {};
  IPRMNP0 = {};
  RPRMNP0 = {};
  EPS33 = 0;
  EPS50 = 0;
  EPS80 = 0;
  EPS90 = 0;
  RECIPEPS = 0;
  NOUT = 6;
  NQ = 1;
  NTROWS = 1;
  NTCOLS = 1;
  NNAMES = 1;
  DEBUGLS = false;
  DEBUGCM = false;
  DEBUGNP = false;
  ILSDBG = {};
  ICMDBG = {};
  INPDBG = {};
  DTMAX = 0;
  DTMIN = 0;
  ASIZE = 0;
  RCNDBD = 0;
  RFROBN = 0;
  DRMAX = 0;
  DRMIN = 0;
  DIFMODE = 0;
  NJMISS = 0;
  LOCQPW = {};
  LOCSQPW = {};
  DIFLEV = 0;
  SCALE = 1;
  RHONRM = 0;
  RHOFAC = 1;
  RHOUP = true;
}

}  // namespace SQP
