// The UNIFAC group-contribution model of water and the organic solutes in one
// liquid phase: a combinatorial part (z/2 = 5) from the group volumes R and
// areas Q, and a residual part from the main-group interaction parameters
// a_mn, with Psi = exp(-a_mn / T).
//
// The first call opens the model's message file unifac.err (mode of use 2
// and 3; model_files.h), in mode 3 reads the group compositions from unifac.dat
// (READSTRUCTDEFFILE), and builds the list of distinct groups (MAKEGROUPLIST);
// the first evaluation reads the master coefficient file (COEFFICIENTS).
// Psi and the pure-component group terms are kept while the temperature stays
// within 1e-6 K of the one they were made at; the infinite-dilution
// coefficients likewise. Every failure writes its message to the model's
// error unit and ends the run through this module's WWWSTOPPROGRAM. Data
// stored by the callers is in unifac_related.h.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace UNIFAC_ROUTINES {

// Coefficients (mole-fraction scale) of water, FSOLVENT, and of every solute i
// with ISOLUTES(i) = 1 that belongs to the UNIFAC mixture, FSOLUTES(i), for
// MOLESSOLVENT of water and MOLESSOLUTES(i) of solute i (any common unit).
// With lInfDilRefUnifac true the solute coefficients are referred to
// infinite dilution in water at T (and with no solute present every requested
// coefficient is 1, no evaluation); false, to the pure solute. Water is
// always referred to pure water. Other entries are left as they were. IWORK
// and RWORK are not read. Ends the run when the flagged solutes and the group
// compositions do not agree, or when every amount is 0.
void UNIFAC_ACTIVITYCOEFFS(real T, real MOLESSOLVENT, const fort::FRef<real, 1>& MOLESSOLUTES, real& FSOLVENT,
                           const fort::FRef<real, 1>& FSOLUTES, const fort::FRef<int64, 1>& ISOLUTES,
                           const fort::FRef<int64, 1>& IWORK, const fort::FRef<real, 1>& RWORK);

// Builds the list of distinct groups of the mixture and the group counts of
// each component from the stored compositions.
void MAKEGROUPLIST();

// Reads the master coefficient file: R and Q of each listed group into R, Q,
// and a_mn of each pair of listed groups into A (arrays of nGroupmax, zeroed
// by the caller).
void COEFFICIENTS(const fort::FRef<real, 1>& R, const fort::FRef<real, 1>& Q, const fort::FRef<real, 2>& A);

// Reads the group compositions from the open structure file (unit 91).
void READSTRUCTDEFFILE();

// This model's stop: with the web setting, a closing block for the web page
// on the model's error unit; then the run ends with status 1.
[[noreturn]] void WWWSTOPPROGRAM();

// Back to the start of a run: group list, tables, caches and first-call flags.
void reset_state();

}  // namespace UNIFAC_ROUTINES
