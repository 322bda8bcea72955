// The messages that refuse a problem at input, one builder per rule. The input
// driver (input_routines.cpp) decides whether a rule is broken; the builder
// it then calls writes the message to the error unit and ends the run through
// the common stop routine. Every message begins with the error prefix and the
// number of the problem; where the problem came as a line, a value it refuses
// is shown as the line wrote it, and the field that holds it is named.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/farray.h"
#include "platform/real.h"

namespace INPUT_REFUSALS {

// ------------------------------------------------------------ how the problem is read
// The web form's calculation kind, or the reader of the "dll" setting, is
// none the program knows; `Mode` is the setting of the run.
[[noreturn]] void unknown_web_input_mode(std::string_view wwwInputMode, std::string_view Mode);
[[noreturn]] void unknown_input_mode(std::string_view InputMode, std::string_view Mode);

// ------------------------------------------------------------ the conditions
// T, P and V outside [lo, hi].
[[noreturn]] void temperature_outside(real T, real lo, real hi);
[[noreturn]] void pressure_outside(real P, real lo, real hi);
[[noreturn]] void volume_outside(real V, real lo, real hi);
// Water option or water dissociation switch of no known meaning.
[[noreturn]] void water_option_unknown(int64 option);
[[noreturn]] void dissociation_switch_unknown(int64 option);
// The humidity of saturation over ice asked for at or above the freezing
// point, and one (RH) that lies outside [lo, hi] just below it. `warmest` is
// the warmest temperature, with two decimals, at which the model takes the
// humidity over ice (0 where none is).
[[noreturn]] void ice_humidity_above_freezing(real T, real warmest);
[[noreturn]] void ice_humidity_outside(real T, real RH, real lo, real hi, real warmest);
// A fixed relative humidity outside [lo, hi].
[[noreturn]] void humidity_outside(real RH, real lo, real hi);
// A fixed relative humidity whose water vapour PH2O leaves no pressure for the air.
[[noreturn]] void pressure_not_above_water_vapour(real P, real RH, real T, real PH2O);
// A fixed relative humidity above saturation over ice (RHICE) with ice allowed to form.
[[noreturn]] void humidity_above_ice(real T, real RHICE, real RH);

// ------------------------------------------------------------ the water
// A total of water (options 2 to 4) of zero or less, or outside [lo, hi].
[[noreturn]] void water_total_not_positive(real WATER_VAR);
[[noreturn]] void water_total_outside(real WATER_VAR, real lo, real hi);
// Option 2: the water, all of it vapour, gives less than the least relative
// humidity; `required` is the least amount that would.
[[noreturn]] void water_below_least_humidity(real T, real required, real WATER_VAR);

// ------------------------------------------------------------ the solutes
// Amounts of the liquid-phase solutes MOLES that are negative (code -1),
// below `lo` (code 1) or above `hi` (code 2), as SOLUTES_CHECK codes them.
[[noreturn]] void solute_amounts(const fort::FRef<real, 2>& MOLES, int64 code, real lo, real hi);
// No solute where the water option needs one: a fixed humidity, or water
// kept in the particle (options 3 and 4).
[[noreturn]] void no_solute_at_fixed_humidity();
[[noreturn]] void no_solute_in_particle_water();
// H+ and OH- given together.
[[noreturn]] void acid_and_alkali();
// The charges of the ions of MOLES do not balance.
[[noreturn]] void charge_imbalance(const fort::FRef<real, 2>& MOLES);
// A web problem of NH3 and organic compounds without inorganic ions, and
// one whose NH3 left beyond its acids exceeds `limit` of the cations; MOLES
// holds the NH3 given.
[[noreturn]] void web_ammonia_without_ions(int64 nOrg, const fort::FRef<real, 2>& MOLES);
[[noreturn]] void web_ammonia_excess(real limit, const fort::FRef<real, 2>& MOLES);
// A web problem whose only solutes are confined to the second liquid phase.
[[noreturn]] void solutes_only_in_organic_phase();

// ------------------------------------------------------------ the rules of the model
// An ion of MOLES (type t, index i: Na+ or Br-) that the model of the run
// does not take.
[[noreturn]] void ion_not_taken(const fort::FRef<real, 2>& MOLES, int64 t, int64 i);
// Models I and II: Cl- or Br- beside ammonium. SOLVED is the composition
// that is solved, GIVEN the amounts as the line gives them.
[[noreturn]] void halide_with_ammonium(const fort::FRef<real, 2>& SOLVED, const fort::FRef<real, 2>& GIVEN);
// Model IV: a composition held to narrower conditions (Na+, or NH4+ beside
// Cl-) given below the least temperature, below the least fixed
// relative humidity, or with a solid its ions form switched off. The
// message reports the first of these and advises every change the line needs.
struct HeldFaults {
  bool cold = false, dry = false;
  int64 solid = 0;  // the first solid switched off, or 0
};
[[noreturn]] void held_composition(const HeldFaults& faults, real RH, real T, const fort::FRef<real, 2>& SOLVED,
                                   const fort::FRef<real, 2>& GIVEN, const fort::FRef<int64, 2>& OPT);

// ------------------------------------------------------------ the options
// A gas option (gas i) or a solid option (solid i) other than 0, 3 or 4.
[[noreturn]] void gas_option_unknown(int64 i, int64 option);
[[noreturn]] void solid_option_unknown(int64 i, int64 option);
// An option of organic compound i in `group` (GETDATA_RELATED::
// OrganicOptionGroup) that the group does not take.
[[noreturn]] void organic_option_unknown(std::size_t group, int64 i, int64 option);
// A field of the web form for the aminium salt `salt` (0 SO4--, 1 NO3-,
// 2 Cl-) of compound i that holds neither 0 nor 4.
[[noreturn]] void web_amine_salt_option_unknown(std::size_t salt, int64 i);
// A salt option of compound i that keeps its aminium salt `salt` from
// forming, which the compound does not form; `amine`: the compound is one,
// `formed`: the salts it forms.
[[noreturn]] void organic_salt_not_formed(std::size_t salt, int64 i, bool amine,
                                          const std::vector<std::size_t>& formed);

// ------------------------------------------------------------ the building
// The problem, with its water dissociation switched off, needs water to
// dissociate: `layout` writes, after the error prefix, what the building
// found (its last text ends the sentence).
[[noreturn]] void water_dissociation_needed(std::string_view layout);
// The second liquid phase would hold ions of one sign only: cations without
// anions (`cations`), or anions without cations. OPT holds the options as
// the building left them; the organic amounts, options and phase presences
// are those of INPUT_ROUTINES, the water dissociation case its
// WaterDissocCase. `webForm`: the inorganic case and the phase presences came
// from the web form, not from dozi.org.
[[noreturn]] void second_phase_ions_of_one_sign(bool cations, const fort::FRef<int64, 2>& OPT, int64 iCaseInorg,
                                                bool webForm);
// Inorganic case 2 (iCaseInorg), water not dissociating: a compound present
// and dissociating only in the second liquid phase exchanges its H+ through
// the aqueous phase, whose ions leave no room for H+ (no acid, no NH4+ once
// neutralised, no compound dissociating there). The compounds are those of
// INPUT_ROUTINES; `webForm`: the inorganic case and the phase presences came
// from the web form, not from dozi.org.
[[noreturn]] void second_phase_protons_without_aqueous_anion(int64 iCaseInorg, bool webForm);

}  // namespace INPUT_REFUSALS
