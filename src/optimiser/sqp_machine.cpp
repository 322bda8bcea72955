/*
 * Holds the optimiser's run-long shared state: the constant array, filled from the
 * machine-constant functions, and two stored message units that MSGERU and MSGADU read or set.
 * MSGOUT writes each message record. reset_state returns all of it, and the later layers' state,
 * to program start. Any read of MACHCONST(3) must follow an MCHSET; MCHSET_POWERS makes that call
 * itself.
 */
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_settings.h"

#include "optimiser/sqp_major_loop.h"
#include "optimiser/sqp_options.h"
#include "optimiser/sqp_verify.h"
#include "optimiser/sqpmin.h"
#include "platform/fformat.h"
#include "platform/funits.h"

namespace SQP {

namespace {
// The first MCHSET clears this, so elements 1 to 9 are filled once per run. reset_state sets it
// again.
bool g_first_mchset = true;
int64 g_error_unit = 6;
int64 g_advisory_unit = 6;
}  // namespace

void MCHSET() {
  if (g_first_mchset) {
    g_first_mchset = false;
    // MCHUFL always returns false, so element 9 is always 0.
    const bool UNDFLW = MCHUFL(0.0Q);
    MACHCONST(9) = UNDFLW ? 1.0Q : 0.0Q;
    const int64 NBASE = MCHBAS();
    const int64 NDIGIT = MCHDIG();
    const real EPS = MCHEPS();
    const real RMIN = MCHTNY();
    const real RMAX = 1.0Q / RMIN;
    MACHCONST(1) = fort::dble(NBASE);
    MACHCONST(2) = fort::dble(NDIGIT);
    MACHCONST(3) = EPS;
    MACHCONST(4) = fort::sqrt(EPS);
    MACHCONST(5) = RMIN;
    MACHCONST(6) = fort::sqrt(RMIN);
    MACHCONST(7) = RMAX;
    MACHCONST(8) = fort::sqrt(RMAX);
  }
  // Elements 10 and 11 are refreshed on every call, so a unit set later by MSGADU(1, ...) reaches
  // element 11 at the next MCHSET.
  int64 NOUT = 0;
  MSGADU(0, NOUT);
  MACHCONST(10) = 5.0Q;
  MACHCONST(11) = fort::dble(NOUT);
}

void MCHSET_POWERS() {
  MCHSET();
  const real EPSMCH = MACHCONST(3);
  EPS33 = fort::pow(EPSMCH, 0.33Q);
  // EPS50 reuses sqrt(EPS) from element 4 instead of a power.
  EPS50 = MACHCONST(4);
  EPS80 = fort::pow(EPSMCH, 0.8Q);
  EPS90 = fort::pow(EPSMCH, 0.9Q);
  RECIPEPS = 1.0Q / EPSMCH;
}

void MSGERU(int64 IFLAG, int64& NERR) {
  if (IFLAG == 0) {
    NERR = g_error_unit;
  } else if (IFLAG == 1) {
    g_error_unit = NERR;
  }
}

void MSGADU(int64 IFLAG, int64& NADV) {
  if (IFLAG == 0) {
    NADV = g_advisory_unit;
  } else if (IFLAG == 1) {
    g_advisory_unit = NADV;
  }
}

void MSGOUT(int64 NOUT, std::string_view REC) {
  if (NOUT < 0) return;
  // The last non-blank character, searched down to position 2 only: a blank
  // record keeps one blank, an empty one stays empty.
  std::size_t last = REC.size();
  while (last > 1 && REC[last - 1] == ' ') --last;
  const int st = fort::units::write_record(NOUT, REC.substr(0, last));
  // A message that cannot be written is not silently lost: the run ends, as
  // after any other failed write.
  if (st != fort::units::kOk) fort::write_failed(NOUT, st);
}

void reset_state() {
  g_first_mchset = true;
  // Zeroing all eleven elements together with the flag above makes the next MCHSET refill them
  // from scratch.
  for (int64 I = 1; I <= 11; ++I) MACHCONST(I) = 0.0Q;
  g_error_unit = 6;
  g_advisory_unit = 6;
  reset_settings();
  detail::reset_major_iterations();
  reset_options();
  reset_verify();
  reset_sqpmin();
}

}  // namespace SQP
