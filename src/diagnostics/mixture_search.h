// The search of the liquids that solids feed together, for the test of a
// result without a liquid phase (TRIAL_LIQUIDS::SOLIDS_FEED_A_LIQUID), which
// gathers the sources and tries each solid alone first.
//
// A liquid saturated with two solids at once (the mutual deliquescence of a
// mixed particle) lies below the deliquescence of either alone: the
// trials of one solid at a time never see it. For weights w (formula units
// of each solid, or mol of a gas, that go into the liquid; negative for one
// that grows from it) the trial liquid of the ions sum_k w_k ION_k, with its
// water at the activity imposed, changes the Gibbs energy by
//   f(w) = G_ions(w) - sum_k w_k REF_k   (over RT),
// which, at a fixed water activity, is homogeneous of degree 1 in w (the
// liquid scales with its ions). Its derivative g_k = df/dw_k is ln of the
// saturation ratio of solid k in the liquid (its ions' potentials less its
// own; the water drops out, being at the activity imposed). f is not convex
// along every line of weights (the model's liquids of NH4HSO4 beside
// NH4NO3 or letovicite in the cold bend below the tangents of their
// neighbours), so no tangent shows that a line holds no liquid lower: the
// search of a line ends on a liquid lower, on the least liquid its steps
// reach, or after its trials.
#pragma once

#include <array>

#include "diagnostics/trial_liquids.h"
#include "diagnostics/trial_liquids_internal.h"
#include "platform/farray.h"
#include "platform/real.h"

namespace mixture_search {

// What feeds a liquid together: the solids that dissolve whole into a
// trial liquid (at most kMostFedSolids; a result holds few solids, the
// phase rule bounds them), then the acid gases that dissolve into it as H+
// and their anion. Each as the species (type 4 or 5, index) and its ions
// and potential per unit (for a gas, G / RT + ln p).
// Last, the solids that the result lacks and that only grow from a liquid
// (grows): those that an acid gas forms with the cations of the solids.
struct MixedSolids {
  int64 n = 0, nSolids = 0;
  std::array<int64, TRIAL_LIQUIDS::kMostFedSources> type{}, index{};
  std::array<TRIAL_LIQUIDS::SolidUnit, TRIAL_LIQUIDS::kMostFedSources> unit{};
  std::array<bool, TRIAL_LIQUIDS::kMostFedSources> grows{};
};

// The liquids that the sources of MIXED feed together, for a result M
// without a liquid at the water activity that the gas side G imposes (HSO4:
// the problem holds HSO4-; LNTOLERANCE, ln(1 - the tolerance)): for each
// pair of a solid with another source, the proportions whose liquid lowers
// the Gibbs energy the most, one of the two growing from the liquid where
// that keeps every ion amount positive, the sulfate of a liquid of H+ and
// sulfate at its own speciation; until one lowers the energy by more than
// the tolerance per formula unit dissolved, or the search reaches its least
// liquid, or eight trials are made. With three sources or more and no pair
// liquid that would be kept, the least liquid per formula unit dissolved
// that the pairs reached, taken as one source, with each other source.
// Only a trial liquid within the range of the model counts
// (TRIAL_LIQUIDS::within_range). A liquid lower beyond the tolerance is
// Kept where, as large as the first of its sources to run out allows, it
// holds the share of a primary at which the result processing keeps a
// phase, else Trace where it holds a tenth of that share, else it counts
// for nothing. Returns the stronger of VERDICT (what the solids alone
// found) and that, recording the liquid of a stronger verdict as the liquid
// fed (TRIAL_LIQUIDS::FED_LIQUID). The start of the problem's later water
// searches is left as it was.
TRIAL_LIQUIDS::Feeding fed_together(const TRIAL_LIQUIDS::GasSide& g, const MixedSolids& mixed,
                                    const fort::FRef<real, 2>& M, bool HSO4, real LNTOLERANCE,
                                    TRIAL_LIQUIDS::Feeding verdict);

}  // namespace mixture_search
