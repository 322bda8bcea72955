// The mass balance of a result: what it holds of every primary species against
// what the problem supplied.
//
// The supplied totals are those the input formed from the problem's amounts
// (PRIMARYAMOUNTS_DATA::PRIMARY); the result's are summed over every species
// that holds the primary, in every phase. The report runs the check once per
// problem, beside its other after-solution tests.
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace MASSBALANCE_ROUTINES {

// Relative tolerance: a result off by more is not a solution of the problem.
inline constexpr real kTolerance = 1.0e-6Q;
// Added to every limit, times the largest supplied total of the problem: the
// rounding of binary128 sums of amounts many orders smaller than the problem.
inline constexpr real kRoundingFloor = 1.0e-30Q;

// Every primary of the problem is compared: the net acid (H+ less OH-, the
// "H" total less the "OH" total) for H+, each other primary by its own total,
// and water only when the problem gives its total (water option other than
// 1; at a fixed humidity the water is open to the gas, a result of the
// solve). What the processing of the result dropped as not present
// (WORKANDBOUNDS_DATA::MOLES_DROPPED) counts as held; the report shows the
// result's own sum. A primary fails when its difference exceeds kTolerance
// times the larger of the supplied total and the sum of the magnitudes of its
// parts (so a zero total, as the net acid often is, is judged against what
// the species carry), plus kRoundingFloor times the largest supplied total,
// or when the result's sum is not a finite number. A failure of water raises
// ErrWater, of any other primary ErrSolute; neither flag is ever cleared.
// With PRINT a failure writes a warning paragraph with one row per failed
// primary to the report unit; without, nothing is written.
void ERROR_MASSBALANCE(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 2>& MOLES_SPECIES,
                       bool& ErrWater, bool& ErrSolute, bool PRINT);

}  // namespace MASSBALANCE_ROUTINES
