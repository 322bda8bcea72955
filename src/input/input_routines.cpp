#include "input/input_routines.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "input/phaserule_routines_components.h"
#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/modesofuse.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "input/composition_routines.h"
#include "input/getdata_related.h"
#include "input/getdata_routines.h"
#include "input/input_routines_refusals.h"
#include "input/primaryamounts_routines.h"
#include "organics/organic_routines.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "thermo/chemmodel_related.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/hydratesdefinitions_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"
#include "thermo/species_routines.h"
#include "common/wwwuse.h"
#include "thermo/general_routines_species.h"

namespace INPUT_ROUTINES {

namespace {

using fort::FRef;
using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
using REFERENCE2::IFLAG_REACTIONS_R;
using REFERENCE2::NREACTION_R;
using REFERENCE2::NSOLID_TO_GAS;

constexpr int64 kUnused = REFERENCE2::nUnused;
constexpr int64 kReactionsMax = REFERENCE2::nReactionsMax;
// Reactions from this number on are those created for the organic compounds.
constexpr int64 kFirstOrganicReaction = REFERENCE2::nBuiltInReactions + 1;
// Gas constant, J/(mol K).
constexpr real kR = 8.3144Q;
constexpr real kFreezingPoint = 273.15Q;

[[noreturn]] void stop() { GENERAL_ROUTINES::WWWSTOPPROGRAM(); }

// Whether any of the entries of row `row`, columns c1 to c2, is true.
bool any_in_row(const FRef<bool, 2>& L, int64 row, int64 c1, int64 c2) {
  for (int64 c = c1; c <= c2; ++c)
    if (L(row, c)) return true;
  return false;
}

// Whether the problem has a solute: an inorganic ion, NH3 or an organic
// neutral of either liquid phase with an amount.
bool has_solute(const FRef<real, 2>& M) {
  for (int64 i = 1; i <= 3; ++i)
    if (M(1, i) > 0) return true;
  for (int64 i = 1; i <= 6; ++i)
    if (M(2, i) > 0) return true;
  if (M(3, 2) > 0) return true;
  for (int64 i = 3; i <= 60; ++i)
    if (M(3, i) > 0 || M(8, i) > 0) return true;
  return false;
}

// Whether any species (t, i1..i2) has the option `value`.
bool any_option(const FRef<int64, 2>& OPT, int64 t, int64 i1, int64 i2, int64 value) {
  for (int64 i = i1; i <= i2; ++i)
    if (OPT(t, i) == value) return true;
  return false;
}

// Whether every species (t, i1..i2) has the option `value`.
bool all_options(const FRef<int64, 2>& OPT, int64 t, int64 i1, int64 i2, int64 value) {
  for (int64 i = i1; i <= i2; ++i)
    if (OPT(t, i) != value) return false;
  return true;
}

void set_options(const FRef<int64, 2>& OPT, int64 t, int64 i1, int64 i2, int64 value) {
  for (int64 i = i1; i <= i2; ++i) OPT(t, i) = value;
}

// Whether an aqueous ion other than H+ and OH- is a variable.
bool aqueous_ion_besides_h_and_oh(const FRef<int64, 2>& OPT) {
  return any_option(OPT, 1, 2, SPECIES::MaxCations, 2) || any_option(OPT, 2, 1, 5, 2) ||
         any_option(OPT, 2, 7, SPECIES::MaxAnions, 2);
}

// A reaction number taken from the tables, written only when it names a reaction.
void switch_off(const FRef<int64, 1>& ACTIVEREACTIONS, int64 r) {
  if (r > 0) ACTIVEREACTIONS(r) = 0;
}

bool is_one_of(int64 v, std::initializer_list<int64> set) {
  for (int64 s : set)
    if (v == s) return true;
  return false;
}

// Whether a value lies within [lo, hi]; a value that is not a number does not.
bool within(real x, real lo, real hi) { return x >= lo && x <= hi; }

// The warmest temperature with two decimals at which the model takes the
// humidity of saturation over ice (water option -1); 0 where it takes none.
// Just below 273.15 K the vapour pressures of ice and water are so near that
// this humidity lies above the greatest the model takes.
real warmest_ice_temperature() {
  const fort::FArray<real, 1>& L = MODELDEFINITION::ModelLimits;
  for (int64 hundredths = 27314; hundredths >= 100 * static_cast<int64>(fort::floor(L(3))); --hundredths) {
    const real T = static_cast<real>(hundredths) / 100;
    if (!within(T, L(3), L(4))) continue;
    if (within(CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T), L(1), L(2))) return T;
  }
  return 0;
}

// ------------------------------------------------------------ restrictions of the "friese" model
// Refuses the problems that the Friese parameterisation does not cover: mixed
// compositions at low temperature or at a fixed low relative humidity,
// supersaturated solutions made by switching solids off, and bromide. MOLES is
// the composition that is solved (NH3 given with H+ is NH4+ there), GIVEN the
// amounts as the line gives them, for the fields the messages name.
void FRIESEMODELTRAPS(real RH, real T, const FRef<real, 2>& MOLES, const FRef<real, 2>& GIVEN,
                      const FRef<int64, 2>& OPT) {
  const fort::FArray<real, 1>& L = MODELDEFINITION::ModelLimits;
  // The ions the model takes first: advice of the rules below, followed,
  // must not meet this refusal.
  if (MOLES(2, 5) > 0) INPUT_REFUSALS::ion_not_taken(GIVEN, 2, 5);
  bool mixed_cations = false;  // a cation other than H+
  for (int64 i = 2; i <= SPECIES::nCations; ++i)
    if (MOLES(1, i) != 0) mixed_cations = true;
  const bool sodium_or_halide = MOLES(1, 3) != 0 || MOLES(2, 4) != 0 || MOLES(2, 5) != 0 || MOLES(2, 6) != 0;

  // Every rule the line breaks is found before the first is reported, so
  // that its message can name the other changes too.
  INPUT_REFUSALS::HeldFaults faults;
  faults.cold = mixed_cations && sodium_or_halide && T < L(9);
  if (OPT(5, 1) == 1) {
    // H-Na-SO4 keeps its whole humidity range.
    const bool exempt = MOLES(1, 2) == 0 && MOLES(2, 3) == 0 && MOLES(2, 4) == 0 && MOLES(2, 5) == 0 &&
                        MOLES(2, 6) == 0 && SPECIES::nCations == 3 && SPECIES::nAnions == 6;
    faults.dry = mixed_cations && sodium_or_halide && !exempt && RH < L(10);
  }
  if ((MOLES(1, 2) != 0 || MOLES(1, 3) != 0) && sodium_or_halide) {
    // The salts (NH4)2SO4 to NaCl; the acid hydrates are never examined.
    for (int64 i = 10; i <= 27 && faults.solid == 0; ++i) {
      if (!CHEMMODEL_RELATED::INFRIESEMODEL(4, i) || !is_one_of(OPT(4, i), {3, 4})) continue;
      const int64 r = IFLAG_REACTIONS_R(4, i);
      bool all_present = true;
      for (int64 j = 1; j <= 3; ++j) {
        const int64 t = NREACTION_R(j, 1, r);
        if (t != kUnused && MOLES(t, NREACTION_R(j, 2, r)) == 0) all_present = false;
      }
      if (all_present) faults.solid = i;
    }
  }
  if (faults.cold || faults.dry || faults.solid > 0)
    INPUT_REFUSALS::held_composition(faults, RH, T, MOLES, GIVEN, OPT);
}

// The organic cases, amounts and options of a problem, before it is read.
void clear_problem_organics() {
  LCASESORG.fill(false);
  ORGAMOUNTS.fill(0);
  ORGGASOPTIONS.fill(0);
  ORGSOLIDOPTIONS.fill(0);
  ORGMIXEDOPTIONS.fill(0);
  ORGDISSOCOPTIONS.fill(0);
  ORGLIQLIQOPTIONS.fill(0);
  ORGSALTOPTIONS.fill(0);
}

// ------------------------------------------------------------ the organic set-up of the first problem
void SET_UP_ORGANIC_COMPOUNDS(std::optional<std::string_view> wwwLineIn) {
  if constexpr (MODESOFUSE::ModeIsWww) {
    const std::string_view text = wwwLineIn.value_or(" ");
    ORGANIC_ROUTINES::ORGANICPROPERTIES(text, iCaseInorg, ICASEORG, nOrg, static_cast<int64>(text.size()));
  } else {
    fort::units::OpenOptions old_file;
    old_file.status = fort::units::Status::Old;
    old_file.action = fort::units::Action::Read;
    if (fort::units::open(UNITS::nUnit_Org, OrgFileName, old_file) == 0) {
      ORGANIC_ROUTINES::ORGANICPROPERTIES(" ", iCaseInorg, ICASEORG, nOrg, 1);
      fort::units::close(UNITS::nUnit_Org);
      if (fort::units::open(UNITS::nUnit_Org, ParFileName, old_file) == 0) {
        ORGANIC_ROUTINES::READIONORGPARAMETERS();
        fort::units::close(UNITS::nUnit_Org);
      }
    } else {
      // No organic compound file: a run of inorganic problems.
      nOrg = 0;
    }
  }
}

// ------------------------------------------------------------ reading the problem by its source
void READ_PROBLEM(real& T, real& P, real& V, real& WATER_VAR, const FRef<real, 2>& MOLES,
                  const FRef<int64, 2>& OPT, std::optional<std::string_view> wwwLineIn,
                  std::optional<std::string_view> otherLineIn, const GETDATA_RELATED::InputVarRecord* InputVar) {
  auto read_line = [&](std::string_view line) {
    GETDATA_ROUTINES::READFROMLINE(line, T, P, V, WATER_VAR, MOLES, OPT, ORGAMOUNTS, ORGGASOPTIONS, ORGSOLIDOPTIONS,
                                   ORGMIXEDOPTIONS, ORGDISSOCOPTIONS, ORGLIQLIQOPTIONS, ORGSALTOPTIONS, nOrg);
  };
  const std::string_view Mode = MODESOFUSE::Mode;
  if constexpr (MODESOFUSE::ModeIsWww) {
    const std::string_view form = wwwLineIn.value_or(" ");
    const std::string_view line = otherLineIn.value_or(" ");
    const fort::FChar<11>& wwwInputMode = WWWUSE::wwwInputMode;
    if (wwwInputMode == "interactive") {
      GETDATA_ROUTINES::WWWREADINORGAMOUNTSOPTIONS(form, T, P, V, WATER_VAR, MOLES, OPT);
      if (nOrg > 0)
        GETDATA_ROUTINES::WWWREADORGAMOUNTSOPTIONS(form, nOrg, &ORGAMOUNTS, &ORGGASOPTIONS, &ORGSOLIDOPTIONS,
                                                   &ORGMIXEDOPTIONS, &ORGDISSOCOPTIONS, &ORGLIQLIQOPTIONS,
                                                   &ORGSALTOPTIONS);
      GETDATA_ROUTINES::WWWENTEREDVALUES(form, nOrg);
    } else if (wwwInputMode == "parametric") {
      // The line is the series' own: a refusal names the form's fields.
      read_line(line);
      GETDATA_ROUTINES::WWWENTEREDVALUES(form, nOrg);
    } else if (wwwInputMode == "batch") {
      // A line is read alone, as a line of dozi.dat: it gives every group of
      // the organic compounds itself, and the form's amounts and options of
      // the compounds are not read. Put behind a line, the form's options
      // would be taken only where the line stops short of its groups, each
      // in a group after its own (the mixed-solid option as a dissociation
      // or a salt option), and would count towards the values that a line
      // may hold (a line of 30 pairs would be too long).
      read_line(line);
    } else {
      INPUT_REFUSALS::unknown_web_input_mode(wwwInputMode.trimmed(), fort::trim(Mode));
    }
  } else if constexpr (MODESOFUSE::ModeIsDll) {
    if (InputMode == "line") {
      read_line(otherLineIn.value_or(" "));
    } else if (InputMode == "variable" && InputVar != nullptr) {
      GETDATA_ROUTINES::READFROMVAR(*InputVar, T, P, V, WATER_VAR, MOLES, OPT, ORGAMOUNTS, ORGGASOPTIONS,
                                    ORGSOLIDOPTIONS, ORGMIXEDOPTIONS, ORGDISSOCOPTIONS, ORGLIQLIQOPTIONS,
                                    ORGSALTOPTIONS, nOrg);
    } else {
      INPUT_REFUSALS::unknown_input_mode(InputMode.trimmed(), fort::trim(Mode));
    }
  } else {
    read_line(otherLineIn.value_or(" "));
  }
}

// The species types of the two liquid phases: cations, anions and neutrals of
// the aqueous phase, then of the second liquid phase.
constexpr std::array<int64, 6> kLiquidTypes = {1, 2, 3, 6, 7, 8};

// ------------------------------------------------------------ solid-to-gas set-up helpers
// The gas-liquid reaction of the neutral species iSpecies (either liquid
// phase) among the organic reactions, or 0.
int64 INEUTRALTOGAS(int64 iSpecies) {
  for (int64 r = kFirstOrganicReaction; r <= kReactionsMax; ++r) {
    const int64 t = NREACTION_R(1, 1, r);
    if ((t == 3 || t == 8) && NREACTION_R(1, 2, r) == iSpecies && NREACTION_R(6, 1, r) == REFERENCE2::kGasLiquid)
      return r;
  }
  return 0;
}

// The built-in gas-liquid reaction of the inorganic acid of anion iAnion.
int64 IACIDTOGAS(int64 iAnion) {
  for (int64 r = 1; r < kFirstOrganicReaction; ++r) {
    if (SPECIES_ROUTINES::ISH(NREACTION_R(1, 1, r), NREACTION_R(1, 2, r)) && NREACTION_R(2, 1, r) == 2 &&
        NREACTION_R(2, 2, r) == iAnion && NREACTION_R(6, 1, r) == REFERENCE2::kGasLiquid)
      return r;
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - Henry''s law reaction for the inorganic acid',/,1X,'containing anion ',I2,' has not "
              "been found, Stop in',/,1X,'internal function iAcidToGas in routine SetSGReactions.')",
              iAnion);
  stop();
}

// The next free row of NSOLID_TO_GAS; a full table ends the run rather than
// lose a decomposition.
int64 next_solid_to_gas_row(int64& NSGREAC) {
  if (NSGREAC >= REFERENCE2::nSolidToGasMax) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the table of solid to gas reactions is full (',I2,' rows).',/,1X,'The organic solids "
                "need more rows. Stop in routine',/,1X,'SetSGReactions.')",
                REFERENCE2::nSolidToGasMax);
    stop();
  }
  return ++NSGREAC;
}

// Checks the reaction of an aminium salt against the gas reactions of its
// acid and its amine, and appends the salt's row.
void ASSIGNAMINESALTREAC(int64 iRxnSolid, int64 iRxnAcidGas, int64 iRxnNeutralGas, int64& NSGREAC) {
  const int64 ISTOICH_A = NREACTION_R(1, 3, iRxnSolid);
  const int64 ISTOICH_B = NREACTION_R(2, 3, iRxnSolid);
  const int64 ISTOICH_C = NREACTION_R(3, 3, iRxnSolid);
  const int64 ISTOICH_D = NREACTION_R(1, 3, iRxnAcidGas);
  const int64 ISTOICH_E = NREACTION_R(2, 3, iRxnAcidGas);
  if (NREACTION_R(5, 3, iRxnSolid) != 1 || NREACTION_R(5, 3, iRxnAcidGas) != 1 ||
      NREACTION_R(5, 3, iRxnNeutralGas) != 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the stoichiometric number of a product of one or',/,1X,'more of the following "
                "reactions is not equal to unity:',/,1X,'Reaction number ',I3,' (solid), iStoich = ',I2,';',/,1X,"
                "'Reaction number ',I3,' (inorg. acid gas), iStoich = ',I2,';',/,1X,'Reaction number ',I3,' (neutral "
                "gas), iStoich = ',I2,'.',/,1X,'This should not occur. Stop in internal routine',/,1X,"
                "'assignAmineSaltReac in subroutine SetSGreactions.')",
                iRxnSolid, NREACTION_R(5, 3, iRxnSolid), iRxnAcidGas, NREACTION_R(5, 3, iRxnAcidGas), iRxnNeutralGas,
                NREACTION_R(5, 3, iRxnNeutralGas));
    stop();
  }
  if (ISTOICH_E != 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the stoichiometric number (',I2,') for the anion in',/,1X,'the inorganic acid gas "
                "formation reaction (',I3,') should',/,1X,'be unity. Stop in internal routine assignAmineSaltReac "
                "in',/,1X,'subroutine SetSGreactions.')",
                ISTOICH_E, iRxnAcidGas);
    stop();
  }
  // The salt carries exactly the H+ of the acid molecules its anions form.
  if (!NUMBER_TESTS::EQUAL(fort::dble(ISTOICH_D * ISTOICH_C) / fort::dble(ISTOICH_E), fort::dble(ISTOICH_A))) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - unexpected stoichiometries in reaction (i) (',I3,',',/,1X,'iStoich_a = ',I2,', "
                "iStoich_c = ',I2,'), or in reaction (ii)',/,1X,'(',I3,', iStoich_d = ',I2,'). Stop in internal "
                "routine',/,1X,'assignAmineSaltReac in subroutine SetSGreactions.')",
                iRxnSolid, ISTOICH_A, ISTOICH_C, iRxnAcidGas, ISTOICH_D);
    stop();
  }
  const int64 row = next_solid_to_gas_row(NSGREAC);
  NSOLID_TO_GAS(1, 1, row) = NREACTION_R(5, 2, iRxnSolid);
  NSOLID_TO_GAS(1, 2, row) = 1;
  NSOLID_TO_GAS(2, 1, row) = NREACTION_R(5, 2, iRxnAcidGas);
  NSOLID_TO_GAS(2, 2, row) = ISTOICH_C / ISTOICH_E;
  NSOLID_TO_GAS(3, 1, row) = NREACTION_R(5, 2, iRxnNeutralGas);
  NSOLID_TO_GAS(3, 2, row) = ISTOICH_B;
}

// The number of H+ that organic compound IORG releases when fully dissociated.
int64 NHFROMORGDISSOC(int64 IORG) {
  int64 n = 0;
  for (int64 r = 1; r <= kReactionsMax; ++r) {
    if (NREACTION_R(6, 1, r) == REFERENCE2::kOrganicAcid && NREACTION_R(2, 1, r) == 3 &&
        NREACTION_R(2, 2, r) == IORG + 2)
      n = fort::max(n, fort::abs(NREACTION_R(1, 3, r)));
  }
  return n;
}

// The organic options of the problem, before they are applied: a value that
// its group does not take is refused, never read as another, and so is a salt
// option that keeps from forming a salt the compound does not form. An option
// for a species the compound lacks (the gas of a compound without one) is
// taken and changes nothing.
void CHECK_ORGANIC_OPTIONS() {
  using namespace GETDATA_RELATED;
  const std::array<const FRef<int64, 1>*, nOrganicOptionGroups> groups = {
      &ORGGASOPTIONS, &ORGSOLIDOPTIONS, &ORGMIXEDOPTIONS, &ORGDISSOCOPTIONS, &ORGLIQLIQOPTIONS, &ORGSALTOPTIONS};
  const bool form = EnteredSource == EnteredFrom::Form;
  // The anions of the salt codes 1, 2 and 4 (SO4--, NO3-, Cl-).
  constexpr std::array<int64, 3> kSaltAnions = {2, 3, 4};
  for (int64 i = 1; i <= nOrg; ++i) {
    for (std::size_t g = 0; g < kOrgSalt; ++g) {
      const int64 option = (*groups[g])(i);
      if (is_one_of(option, {0, 3, 4})) continue;
      // The form sets up a compound of both liquid phases whose liquid/liquid
      // option is 2 in the second liquid phase alone (phase presence 2).
      if (g == kOrgLiqLiq && option == 2 && form && ICASEORG(i) == 2) continue;
      INPUT_REFUSALS::organic_option_unknown(g, i, option);
    }
    // The form's salt option is the sum of 4 in its fields of the three salts.
    if (form) {
      for (std::size_t k = 0; k < kSaltAnions.size(); ++k) {
        const std::string& text = EnteredAmineSaltOptions[k][static_cast<std::size_t>(i - 1)].text;
        int64 option = 0;
        if (!text.empty() && (fort::read_list(text, option) != 0 || !is_one_of(option, {0, 4})))
          INPUT_REFUSALS::web_amine_salt_option_unknown(k, i);
      }
    }
    const int64 salt = ORGSALTOPTIONS(i);
    if (salt < 0 || salt > 7) INPUT_REFUSALS::organic_option_unknown(kOrgSalt, i, salt);
    if (salt == 0) continue;
    std::vector<std::size_t> formed;
    for (std::size_t k = 0; k < kSaltAnions.size(); ++k)
      if (ORGANIC_ROUTINES::IFINDORGANICPRODUCT(i + 2, 4, kSaltAnions[k]) > 0) formed.push_back(k);
    for (std::size_t k = 0; k < kSaltAnions.size(); ++k) {
      if ((salt & ORGANIC_ROUTINES::ORGANICSALTCODES[k]) == 0) continue;
      if (std::find(formed.begin(), formed.end(), k) == formed.end())
        INPUT_REFUSALS::organic_salt_not_formed(k, i, ORGANIC_ROUTINES::IAMINEPROTONATION(i + 2) > 0, formed);
    }
  }
}

}  // namespace

real WARMEST_ICE_TEMPERATURE() { return warmest_ice_temperature(); }

// ================================================================ INPUT
void INPUT(real& RH, real& T, real& P, real& V, const fort::FRef<real, 2>& MOLES_SPECIES,
           const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 2>& LIST_VARIABLES,
           const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::optional<std::string_view> wwwLineIn,
           std::optional<std::string_view> otherLineIn, const GETDATA_RELATED::InputVarRecord* InputVar) {
  const FRef<real, 2>& MOLES = MOLES_SPECIES;
  const FRef<int64, 2>& OPT = OPTIONS_SPECIES;
  const fort::FArray<real, 1>& L = MODELDEFINITION::ModelLimits;

  if (lFirstCall) {
    iCaseInorg = 1;
    ICASEORG.fill(0);
    ErrorPrefix = MODESOFUSE::ModeIsWww ? "<font color=\"red\"><b>Error</b></font> -" : "Error -";
    if constexpr (MODESOFUSE::ModeIsDll) InputMode = InputVar != nullptr ? "variable" : "line";
    else InputMode = " ";
  }
  clear_problem_organics();
  GETDATA_RELATED::CLEARENTEREDVALUES();

  if (lFirstCall) {
    SET_UP_ORGANIC_COMPOUNDS(wwwLineIn);
    SETSGREACTIONS();
    if (CONTROLANDDIAGNOSTICS::Diagnostics && !MODESOFUSE::ModeIsWww) EQUILIBRIA_ROUTINES::VERIFY_THERMO(298.15Q);
  } else if (nOrg > 0 && (iCaseInorg == 2 || iCaseInorg == 3)) {
    // The problem before may have moved the protons of the second liquid
    // phase onto H+ of that phase: every problem starts from the normal form.
    ADJUSTDISSOCREACTIONS(ACTIVEREACTIONS, 0);
  }

  real WATER_VAR = 0;
  READ_PROBLEM(T, P, V, WATER_VAR, MOLES, OPT, wwwLineIn, otherLineIn, InputVar);

  if (nOrg > 0) {
    CHECK_ORGANIC_OPTIONS();
    ORGANIC_ROUTINES::PROCESSORGANICDATA(MOLES, OPT, LCASESORG, ORGAMOUNTS, ORGGASOPTIONS, ORGSOLIDOPTIONS,
                                         ORGMIXEDOPTIONS, ORGDISSOCOPTIONS, ORGLIQLIQOPTIONS, ORGSALTOPTIONS,
                                         iCaseInorg, ICASEORG, nOrg);
  }

  // The temperature first: the water option -1 needs the vapour pressures,
  // whose functions hold only within the model's range.
  if (!within(T, L(3), L(4))) INPUT_REFUSALS::temperature_outside(T, L(3), L(4));

  // The water option.
  HumidityOverIce = false;
  switch (OPT(5, 1)) {
    case 1:
      RH = WATER_VAR;
      break;
    case 2:
    case 3:
    case 4:
      if (!(WATER_VAR > 0)) INPUT_REFUSALS::water_total_not_positive(WATER_VAR);
      // Water that meets the gas starts as vapour; water kept from the gas
      // phase starts as liquid, and the vapour stays out with no amount.
      if (OPT(5, 1) == 2) MOLES(5, 1) = WATER_VAR;
      else MOLES(3, 1) = WATER_VAR;
      RH = 0;
      break;
    case -1:
      if (!(T < kFreezingPoint)) INPUT_REFUSALS::ice_humidity_above_freezing(T, warmest_ice_temperature());
      RH = CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T);
      OPT(5, 1) = 1;
      HumidityOverIce = true;
      break;
    default:
      INPUT_REFUSALS::water_option_unknown(OPT(5, 1));
  }
  // Any other switch would leave the problem to the case of the problem before.
  if (!is_one_of(OPT(3, 1), {-1, 0, 1})) INPUT_REFUSALS::dissociation_switch_unknown(OPT(3, 1));

  if (!within(P, L(5), L(6))) INPUT_REFUSALS::pressure_outside(P, L(5), L(6));
  if (!within(V, L(7), L(8))) INPUT_REFUSALS::volume_outside(V, L(7), L(8));

  // The water content against the range of relative humidity.
  if (OPT(5, 1) == 1) {
    if (HumidityOverIce && !within(RH, L(1), L(2)))
      INPUT_REFUSALS::ice_humidity_outside(T, RH, L(1), L(2), warmest_ice_temperature());
    if (!within(RH, L(1), L(2))) INPUT_REFUSALS::humidity_outside(RH, L(1), L(2));
    // Water vapour at the humidity shares the total pressure with the air:
    // it must leave some pressure for the air.
    const real PH2O = RH * CHEMMODEL_ROUTINES::PH2O_WATER(T);
    if (!(P > PH2O)) INPUT_REFUSALS::pressure_not_above_water_vapour(P, RH, T, PH2O);
  } else if (OPT(5, 1) == 2) {
    real MOLES_REQUIRED = 0;
    bool LWATERCHECK = false;
    WATER_CHECK(T, P, V, L, MOLES, MOLES_REQUIRED, LWATERCHECK);
    if (!LWATERCHECK) INPUT_REFUSALS::water_below_least_humidity(T, MOLES_REQUIRED, WATER_VAR);
  }

  // Ice at a fixed relative humidity. The step sets the option of ice: one
  // that the program does not know is refused first, as that of any other
  // solid is, never replaced by 4 and solved.
  HumidityTaken = HumidityRange{};
  if (OPT(5, 1) == 1) {
    if (!is_one_of(OPT(4, 1), {0, 3, 4})) INPUT_REFUSALS::solid_option_unknown(1, OPT(4, 1));
    const real PH2O_W = CHEMMODEL_ROUTINES::PH2O_WATER(T);
    const real PH2O_I = CHEMMODEL_ROUTINES::PH2O_ICE(T);
    const real PH2O = RH * PH2O_W;
    const real RHICE = PH2O_I / PH2O_W;
    HumidityTaken = HumidityRange{RH, OPT(4, 1) == 0 ? fort::min(L(2), RHICE) : L(2)};
    // At saturation over ice the two pressures are equal but for rounding,
    // which must not decide whether the problem is refused.
    if (!HumidityOverIce && PH2O > PH2O_I) {
      if (OPT(4, 1) <= 2) INPUT_REFUSALS::humidity_above_ice(T, RHICE, RH);
      OPT(4, 1) = 4;
    } else {
      OPT(4, 1) = 4;
    }
  }

  // The solute amounts.
  real DUM_MIN = L(12);
  int64 ISOLUTECHECK = 0;
  SOLUTES_CHECK(MOLES, DUM_MIN, L(11), ISOLUTECHECK);
  if (ISOLUTECHECK == -1 || ISOLUTECHECK == 1 || ISOLUTECHECK == 2)
    INPUT_REFUSALS::solute_amounts(MOLES, ISOLUTECHECK, DUM_MIN, L(11));
  if (ISOLUTECHECK == 3 && OPT(5, 1) == 1) INPUT_REFUSALS::no_solute_at_fixed_humidity();
  if (ISOLUTECHECK == 3 && (OPT(5, 1) == 3 || OPT(5, 1) == 4)) INPUT_REFUSALS::no_solute_in_particle_water();
  if (ISOLUTECHECK == 4) INPUT_REFUSALS::acid_and_alkali();

  // The total of water.
  if (OPT(5, 1) != 1) {
    DUM_MIN = L(15);
    if (!within(WATER_VAR, DUM_MIN, L(14))) INPUT_REFUSALS::water_total_outside(WATER_VAR, DUM_MIN, L(14));
  }

  bool TEST_CHARGE_BAL = false;
  GENERAL_ROUTINES::CHARGE_BALANCE(MOLES, TEST_CHARGE_BAL);
  if (!TEST_CHARGE_BAL) INPUT_REFUSALS::charge_imbalance(MOLES);

  if constexpr (MODESOFUSE::ModeIsWww) {
    bool LFLAGWWWNH3NOIONS = false, LFLAGWWWNH3CONC = false;
    WWWNH3_CHECK(MOLES, ORGAMOUNTS, ORGDISSOCOPTIONS, ORGLIQLIQOPTIONS, ICASEORG, nOrg, LFLAGWWWNH3NOIONS,
                 LFLAGWWWNH3CONC);
    if (LFLAGWWWNH3NOIONS) INPUT_REFUSALS::web_ammonia_without_ions(nOrg, MOLES);
    if (LFLAGWWWNH3CONC) INPUT_REFUSALS::web_ammonia_excess(NH3FractionLimit, MOLES);
  }

  // Restrictions of the model type, on the composition that is solved: NH3
  // given with H+ is NH4+ there, NH4+ given with OH- is NH3 and water.
  fort::FArray<real, 2> SOLVED("MOLES_SOLVED", 9, 60);
  for (int64 i = 1; i <= 60; ++i)
    for (int64 t = 1; t <= 9; ++t) SOLVED(t, i) = MOLES(t, i);
  COMPOSITION_ROUTINES::SOLVED_COMPOSITION(SOLVED);
  const fort::FChar<10>& ModelName = MODELDEFINITION::ModelName;
  if (ModelName == "trop") {
    if (MOLES(1, 3) > 0) INPUT_REFUSALS::ion_not_taken(MOLES, 1, 3);
    // NH3 dissolves as NH4+ in any liquid, beside H+ or not.
    const bool halide = SOLVED(2, 4) > 0 || SOLVED(2, 5) > 0;
    if ((SOLVED(1, 2) > 0 || SOLVED(3, 2) > 0) && halide) INPUT_REFUSALS::halide_with_ammonium(SOLVED, MOLES);
  } else if (ModelName == "25oC") {
    if (MOLES(2, 5) > 0) INPUT_REFUSALS::ion_not_taken(MOLES, 2, 5);
  } else if (ModelName == "friese") {
    FRIESEMODELTRAPS(RH, T, SOLVED, MOLES, OPT);
  }

  for (int64 i = 2; i <= SPECIES::nGases; ++i) {
    if (!is_one_of(OPT(5, i), {0, 3, 4})) INPUT_REFUSALS::gas_option_unknown(i, OPT(5, i));
  }
  SolidsSwitchedOff.clear();
  for (int64 i = 1; i <= SPECIES::nSolids; ++i) {
    if (!is_one_of(OPT(4, i), {0, 3, 4})) INPUT_REFUSALS::solid_option_unknown(i, OPT(4, i));
    if (OPT(4, i) != 0) SolidsSwitchedOff.push_back(i);
  }

  PROCESS_INPUT(RH, T, MOLES, OPT, LIST_VARIABLES, ACTIVEREACTIONS, LCASESORG, iCaseInorg, ICASEORG);

  if constexpr (MODESOFUSE::ModeIsWww) {
    if (WWWUSE::wwwInputMode == "interactive" && GETDATA_RELATED::InteractiveType == 3) {
      // The problem's only solutes are variables of the second liquid phase.
      const bool aqueous_untouched = all_options(OPT, 1, 1, SPECIES::nCations, 0) &&
                                     all_options(OPT, 2, 1, SPECIES::nAnions, 0) &&
                                     all_options(OPT, 3, 2, SPECIES::nNeutrals, 0);
      const bool organic_phase_variables = any_option(OPT, 8, 2, SPECIES::nNeutrals, 2);
      if (aqueous_untouched && organic_phase_variables) INPUT_REFUSALS::solutes_only_in_organic_phase();
    }
  }

  PHASERULE_ROUTINES::CALCNUMCOMPONENTS(MOLES, OPT, ACTIVEREACTIONS);
  PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(MOLES);
  lFirstCall = false;
}

// ================================================================ PROCESS_INPUT
void PROCESS_INPUT(real RH, real T, const fort::FRef<real, 2>& MOLES_SPECIES,
                   const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 2>& LIST_VARIABLES,
                   const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<bool, 2>& LCASESORG,
                   int64 iCaseInorg, const fort::FRef<int64, 1>& /*ICASEORG*/) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  const FRef<int64, 2>& OPT = OPTIONS_SPECIES;
  const FRef<bool, 2>& LC = LCASESORG;
  const bool case23 = iCaseInorg == 2 || iCaseInorg == 3;
  auto write_message = [](std::string_view layout) {
    fort::write(UNITS::nUnit_Err, layout);
    stop();
  };

  // 1. Without organic compounds that decide otherwise, H+ of the second
  //    liquid phase has a mass balance of its own.
  if (iCaseInorg == 1) ADJUSTH2OREACTION(ACTIVEREACTIONS, 1);

  // 2. Neutralisation: H+ with NH3, or else OH- with NH4+.
  COMPOSITION_ROUTINES::SOLVED_COMPOSITION(M);
  const real nH = M(1, 1), nOH = M(2, 6), nNH4 = M(1, 2), nNH3 = M(3, 2);

  // 3. The water dissociation switch of the problem.
  switch (OPT(3, 1)) {
    case 0: WaterDissocCase = 'd'; break;
    case 1: WaterDissocCase = 'y'; break;
    case -1: WaterDissocCase = 'n'; break;
    default: break;
  }
  OPT(3, 1) = 0;

  // 4. Liquid-phase species present in the input are variables.
  for (int64 t : kLiquidTypes)
    for (int64 i = 1; i <= 60; ++i)
      if (M(t, i) > 0 && OPT(t, i) == 0) OPT(t, i) = 2;

  // 5. H+ for dissociating organic compounds; liquid water wherever there is
  // a solute to dissolve (water alone stays as the gas holds it).
  if (any_in_row(LC, 8, 2, 3)) OPT(1, 1) = 2;
  if (any_in_row(LC, 9, 2, 3)) OPT(6, 1) = 2;
  if (OPT(5, 1) >= 1 && OPT(5, 1) <= 4 && has_solute(M)) OPT(3, 1) = 2;

  // 6. Which liquid phases the problem has.
  real SUMINORGIONS = 0;
  for (int64 i = 1; i <= 3; ++i) SUMINORGIONS += M(1, i);
  for (int64 i = 1; i <= 6; ++i) SUMINORGIONS += M(2, i);
  const real SUMINORGALL = SUMINORGIONS + M(3, 2);
  real SUMORG = 0;
  for (int64 i = 3; i <= 60; ++i) SUMORG += M(3, i);
  for (int64 i = 3; i <= 60; ++i) SUMORG += M(8, i);
  bool WATERONLY = false, AQUEOUSPHASE = false, OTHERPHASE = false;
  if (SUMINORGALL + SUMORG == 0) {
    WATERONLY = true;
    OPT(8, 1) = 3;
  } else if (SUMINORGALL > 0 && SUMORG == 0) {
    AQUEOUSPHASE = true;
  } else if (SUMORG > 0 && SUMINORGALL == 0) {
    AQUEOUSPHASE = any_in_row(LC, 10, 1, 3);
    OTHERPHASE = any_in_row(LC, 11, 1, 3);
  } else if (SUMORG > 0 && SUMINORGALL > 0) {
    AQUEOUSPHASE = true;
    OTHERPHASE = any_in_row(LC, 11, 1, 3);
  }

  // 7. The default case follows from what the problem holds.
  if (WaterDissocCase == 'd') {
    const int64 oH = OPT(1, 1), oHli = OPT(6, 1), oOH = OPT(2, 6);
    if (oH == 0 && oHli == 0 && oOH == 0) {
      if (nNH3 > 0 || nNH4 > 0 || LC(1, 3) || LC(5, 3) || LC(6, 3)) WaterDissocCase = 'y';
      else WaterDissocCase = 'n';
    } else if (oH == 2 || oHli == 2 || oOH == 2) {
      WaterDissocCase = 'y';
    } else {
      write_message(
          "(/,1X,'Error - default water dissociation case not recognised. Stop',/,1X,'in routine "
          "Process_Input.')");
    }
  }

  // 8. Water dissociates: H+ and OH- are variables where the phase needs them.
  if (WaterDissocCase == 'y') {
    if (WATERONLY) {
      OPT(1, 1) = 2;
      OPT(2, 6) = 2;
      if (case23) {
        OPT(6, 1) = 3;
        OPT(7, 6) = 3;
      }
    }
    if (AQUEOUSPHASE) {
      if (SUMINORGIONS > 0 || nNH3 > 0 || any_in_row(LC, 1, 2, 3) || any_in_row(LC, 5, 2, 3) ||
          any_in_row(LC, 6, 2, 3)) {
        OPT(1, 1) = 2;
        OPT(2, 6) = 2;
      }
    }
    if (OTHERPHASE) {
      if (any_in_row(LC, 3, 2, 3) || any_in_row(LC, 5, 2, 3) || (SUMINORGIONS > 0 && iCaseInorg == 3)) {
        OPT(6, 1) = 2;
        OPT(7, 6) = 2;
      } else {
        OPT(6, 1) = 3;
        OPT(7, 6) = 3;
      }
    }
  }

  // 9. Water does not dissociate: at most one of H+ and OH-.
  if (WaterDissocCase == 'n') {
    const bool noH = nH == 0;
    const char* const amines_aqueous =
        "(/,1X,A,' there are one or more dissociating amines present',/,1X,'in the aqueous phase. No H+(aq) has "
        "been input and there ',/,1X,'are no dissociating acids (that would provide H+ to react',/,1X,'with the "
        "amine(s)).')";
    const char* const oh_and_h =
        "(/,1X,A,' both OH-(aq) and H+(aq) are variables in this',/,1X,'calculation, but H2O dissociation is "
        "off.')";
    auto aqueous_rules = [&]() {
      const bool HVAR = OPT(1, 1) == 2, OHVAR = OPT(2, 6) == 2;
      if (HVAR) {
        if (noH && LC(8, 3) && !LC(8, 2)) INPUT_REFUSALS::water_dissociation_needed(amines_aqueous);
        if (OHVAR) INPUT_REFUSALS::water_dissociation_needed(oh_and_h);
        OPT(2, 6) = 3;
      } else if (OHVAR) {
        OPT(1, 1) = 3;
      }
    };
    if (iCaseInorg == 1) {
      aqueous_rules();
      OPT(7, 6) = 3;
    } else if (case23 && OTHERPHASE && !AQUEOUSPHASE) {
      if (noH && LC(9, 3) && !LC(9, 2))
        INPUT_REFUSALS::water_dissociation_needed(
            "(/,1X,A,' there are one or more dissociating amines present',/,1X,'in the liquid phase. No H+ has "
            "been input and there ',/,1X,'are no dissociating acids (that would provide H+ to react',/,1X,'with the "
            "amine(s)).')");
      OPT(7, 6) = 3;
    } else if (case23 && AQUEOUSPHASE && !OTHERPHASE) {
      aqueous_rules();
    } else if (case23 && AQUEOUSPHASE && OTHERPHASE) {
      const bool HVAR = OPT(1, 1) == 2 || OPT(6, 1) == 2, OHVAR = OPT(2, 6) == 2;
      if (HVAR) {
        if (noH && ((LC(8, 3) && !LC(8, 2)) || (LC(9, 3) && !LC(9, 2))))
          INPUT_REFUSALS::water_dissociation_needed(
              "(/,1X,A,' there are one or more dissociating amines present',/,1X,'in the aqueous and/or other "
              "liquid phase. No H+ has been ',/,1X,'input and there are no dissociating acids (that would',/,1X,' "
              "provide H+ to react with the amine(s)).')");
        if (OHVAR)
          INPUT_REFUSALS::water_dissociation_needed(
              "(/,1X,A,' both OH-(aq) and either H+(aq) or H+(li) are',/,1X,'variables in this calculation, but "
              "H2O dissociation is off.')");
        OPT(2, 6) = 3;
        OPT(7, 6) = 3;
      } else if (OHVAR) {
        OPT(1, 1) = 3;
      }
    }
  }

  // 10. Ammonia and ammonium: NH3 needs H+ to form NH4+ when H+ is a variable.
  if (WaterDissocCase == 'y' || WaterDissocCase == 'n') {
    const bool yes = WaterDissocCase == 'y';
    const bool Hvar = OPT(1, 1) == 2;
    auto keep_nh3_out = [&]() {
      OPT(3, 2) = 3;
      OPT(8, 2) = 3;
    };
    if (nH > 0 && nNH4 > 0) {
      if (!yes) keep_nh3_out();
    } else if (nH == 0 && Hvar && nOH == 0) {
      if (nNH3 > 0 && nNH4 == 0) {
        if (yes) OPT(1, 2) = 2;
        else
          INPUT_REFUSALS::water_dissociation_needed(
              "(/,1X,A,' NH3(aq) is a variable in this calculation, and also',/,1X,'H+(aq) (probably because "
              "one or more dissociating organic',/,1X,'species are present). The H2O and ammonium dissociation',/,"
              "1X,'reactions must be switched on for such cases.')");
      } else if (nNH3 > 0 && nNH4 > 0) {
        if (!yes)
          INPUT_REFUSALS::water_dissociation_needed(
              "(/,1X,A,' NH4+(aq) and NH3(aq) are variables in this',/,1X,'calculation, and also H+(aq) "
              "(probably because one or more',/,1X,'dissociating organic species are present). The H2O',/,1X,'and "
              "ammonium dissociation reactions must be switched on for',/,1X,'such cases.')");
      } else if (nNH3 == 0 && nNH4 > 0) {
        if (!yes) keep_nh3_out();
      }
    } else if (Hvar && nOH > 0 && nNH3 > 0) {
      if (yes) OPT(1, 2) = 2;
      else
        INPUT_REFUSALS::water_dissociation_needed(
            "(/,1X,A,' H+(aq), NH3(aq) and OH-(aq) are variables for this',/,1X,'system. The H2O dissociation "
            "reaction must be switched on',/,1X,'for such cases.')");
    }
  }

  // 11. The species of the second liquid phase that stay out of the problem.
  if (AQUEOUSPHASE && !OTHERPHASE) {
    for (int64 t : {6, 7, 8}) set_options(OPT, t, 1, SPECIES::MaxOfLiquidType(t), 3);
  } else if (AQUEOUSPHASE && OTHERPHASE) {
    if (iCaseInorg == 1) {
      if (OPT(6, 1) != 2) OPT(6, 1) = 3;
      if (OPT(7, 6) != 2) OPT(7, 6) = 3;
    }
    if (iCaseInorg == 1 || iCaseInorg == 2) {
      set_options(OPT, 6, 2, 3, 3);
      set_options(OPT, 7, 1, 5, 3);
      OPT(8, 2) = 3;
    }
    if (iCaseInorg == 2 && !any_in_row(LC, 9, 1, 3)) {
      OPT(6, 1) = 3;
      OPT(7, 6) = 3;
    }
    if (iCaseInorg == 3) {
      const bool needed = aqueous_ion_besides_h_and_oh(OPT) || any_in_row(LC, 5, 2, 3) || any_in_row(LC, 9, 1, 3);
      if (!needed) {
        OPT(6, 1) = 3;
        OPT(7, 6) = 3;
      }
    }
  }

  // 12. A compound that dissociates only in the second liquid phase takes its
  //     protons from the aqueous phase.
  if (any_in_row(LC, 3, 2, 3) && case23) OPT(1, 1) = 2;

  // 13. Components of the ideal solid mixture are never variables.
  for (int64 i = 31; i <= SPECIES::nSolids; ++i)
    if (IFLAG_REACTIONS_R(9, i) > 0) OPT(9, i) = 3;

  // 14. The active reactions follow from the options of their products and reactants.
  for (int64 r = 1; r <= kReactionsMax; ++r) {
    const int64 pt = NREACTION_R(5, 1, r);
    if (pt == kUnused) break;
    const int64 pi = NREACTION_R(5, 2, r);
    const int64 IOPTPROD = OPT(pt, pi);
    bool REACT = true;
    for (int64 u = 1; u <= 4; ++u) {
      const int64 t = NREACTION_R(u, 1, r);
      if (t != kUnused && OPT(t, NREACTION_R(u, 2, r)) != 2) REACT = false;
    }
    const int64 state = ACTIVEREACTIONS(r);
    if (state == 1) {
      if (IOPTPROD != 0 && IOPTPROD != 2) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the product (',I1,',',I2,') of active reaction',/,1X,'no.',I3,' has an option "
                    "value of ',I1,'. This should not',/,1X,'occur. Stop in routine Process_Input.')",
                    pt, pi, r, IOPTPROD);
        stop();
      }
      if (!REACT) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - one or more reactants in active reaction no. ',I3,/,1X,'are not variables. This "
                    "should not occur. Stop in routine',/,1X,'Process_Input.')",
                    r);
        stop();
      }
      OPT(pt, pi) = 2;
    } else if (state == 0) {
      if (IOPTPROD == 0) OPT(pt, pi) = 3;
    } else if (state == -99) {
      if (is_one_of(IOPTPROD, {1, 3, 4})) {
        ACTIVEREACTIONS(r) = 0;
      } else if (REACT) {
        OPT(pt, pi) = 2;
        ACTIVEREACTIONS(r) = 1;
      } else {
        ACTIVEREACTIONS(r) = 0;
      }
    }
  }

  // 15. H+ alone among the aqueous ions: only a compound dissociating in the
  //     second liquid phase explains it, and then that phase's H+ carries it.
  if (!WATERONLY && case23 && OPT(1, 1) == 2 && !aqueous_ion_besides_h_and_oh(OPT)) {
    if (any_in_row(LC, 3, 2, 3) && OPT(6, 1) == 2) {
      OPT(1, 1) = 0;
      ADJUSTDISSOCREACTIONS(ACTIVEREACTIONS, 1);
      OPT(2, 6) = 0;
      switch_off(ACTIVEREACTIONS, IFLAG_REACTIONS_R(2, 6));
    } else {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - H+ is the only ionic variable in the aqueous phase',/,1X,'but is not a variable in "
                  "the second liquid phase.',/,1X,'(lCasesOrg(9,2:3) = ',L1,',',L1,', and the option value of ',/,"
                  "1X,'H+(li) is ',I1,'. Stop in routine Process_Input.')",
                  LC(9, 2), LC(9, 3), OPT(6, 1));
      stop();
    }
  }

  // A compound dissociating only in the second liquid phase exchanges its H+
  // there through the aqueous phase (inorganic case 2). Without water
  // dissociation, and with no acid, no NH4+ and no compound dissociating in
  // the aqueous phase, every aqueous anion goes with a cation given with it:
  // the aqueous phase cannot hold the H+ that the building makes a variable
  // there, at least at its lower bound.
  if (WaterDissocCase == 'n' && iCaseInorg == 2 && OPT(1, 1) == 2 && any_in_row(LC, 3, 2, 3) && nH == 0 &&
      nNH4 == 0 && !LC(8, 2))
    INPUT_REFUSALS::second_phase_protons_without_aqueous_anion(iCaseInorg, MODESOFUSE::ModeIsWww);

  // 16. Links to the primaries, solids that cannot form, the listing.
  SET_PRIMARY_LINKS();
  ELIMINATE_SOLIDS(T, RH, OPT, ACTIVEREACTIONS);
  PRINTREACTIONLIST(ACTIVEREACTIONS, 0, "Process_Input");

  // 17. Ions of the second liquid phase come in both signs or not at all.
  const bool LDUMCATLI = any_option(OPT, 6, 1, SPECIES::MaxCations, 2);
  const bool LDUMANLI = any_option(OPT, 7, 1, SPECIES::MaxAnions, 2);
  if (LDUMANLI != LDUMCATLI)
    INPUT_REFUSALS::second_phase_ions_of_one_sign(LDUMCATLI, OPT, iCaseInorg, MODESOFUSE::ModeIsWww);

  // 18. The variables, type by type in increasing index.
  for (int64 t = 1; t <= 9; ++t) {
    int64 n = 0;
    for (int64 i = 1; i <= 60; ++i) {
      if (OPT(t, i) == 2) {
        ++n;
        LIST_VARIABLES(t, n) = i;
      }
    }
    LIST_VARIABLES(t, 0) = n;
  }
}

// ================================================================ primary links
namespace {

void list_primary_links() {
  fort::write(UNITS::nUnit_Dia, "(/,1X,'*** nPrimary_Links_R array ***')");
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= nPrimaryIndexMax; ++s) {
      const int64 n = NPRIMARY_LINKS_R(t, s, 1, 0);
      if (n == 0) continue;
      fort::write(UNITS::nUnit_Dia, "(/,1X,'Primary (',I1,',',I3,') ',A,/,1X,'Type   Ref.  Prod. Stoich.   Prim. Stoich   Name')",
                  t, s, fort::trim(REFERENCE1::NAMES_SPECIES_R(t, s)));
      for (int64 i = 1; i <= n; ++i)
        fort::write(UNITS::nUnit_Dia, "(1X,I3,2X,I4,5X,I5,11X,I5,5X,A)", NPRIMARY_LINKS_R(t, s, 1, i),
                    NPRIMARY_LINKS_R(t, s, 2, i), NPRIMARY_LINKS_R(t, s, 3, i), NPRIMARY_LINKS_R(t, s, 4, i),
                    fort::trim(REFERENCE1::NAMES_SPECIES_R(NPRIMARY_LINKS_R(t, s, 1, i), NPRIMARY_LINKS_R(t, s, 2, i))));
    }
}

void list_solid_to_gas_rows() {
  fort::write(UNITS::nUnit_Dia,
              "(/,4X,'Added Solid to Gas Reactions',/,4X,28('-'),/,4X,'Sld iGas1 iGas2   stSld stGas1 stGas2 iSGreac')");
  for (int64 row = REFERENCE2::nBuiltInSolidToGas + 1; row <= REFERENCE2::nSolidToGasMax; ++row) {
    if (NSOLID_TO_GAS(1, 1, row) == -99) continue;
    fort::write(UNITS::nUnit_Dia, "(4X,I3,2X,I3,3X,I3,6X,I2,4X,I2,5X,I2,6X,I3)", NSOLID_TO_GAS(1, 1, row),
                NSOLID_TO_GAS(2, 1, row), NSOLID_TO_GAS(3, 1, row), NSOLID_TO_GAS(1, 2, row), NSOLID_TO_GAS(2, 2, row),
                NSOLID_TO_GAS(3, 2, row), row);
  }
}

}  // namespace

void SET_PRIMARY_LINKS() {
  NPRIMARY_LINKS_R.fill(0);
  for (int64 t = 1; t <= 9; ++t) {
    for (int64 s = 1; s <= 60; ++s) {
      if (IFLAG_PRIMARY_SPECIES_R(t, s) != 1) continue;
      // The table has room for primaries up to this index only.
      if (s > nPrimaryIndexMax) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the primary species (',I1,',',I4,') has an index above',/,1X,'the largest (',I2,"
                    "') that the table of links can hold. Stop in',/,1X,'routine Set_Primary_Links.')",
                    t, s, nPrimaryIndexMax);
        stop();
      }
      NPRIMARY_LINKS_R(t, s, 1, 0) = 1;
      NPRIMARY_LINKS_R(t, s, 1, 1) = t;
      NPRIMARY_LINKS_R(t, s, 2, 1) = s;
      NPRIMARY_LINKS_R(t, s, 3, 1) = 1;
      NPRIMARY_LINKS_R(t, s, 4, 1) = 1;
    }
  }
  for (int64 r = 1; r <= kReactionsMax; ++r) {
    if (NREACTION_R(5, 1, r) == kUnused) break;
    for (int64 u = 1; u <= 4; ++u) {
      const int64 t = NREACTION_R(u, 1, r);
      if (t == kUnused) continue;
      const int64 s = NREACTION_R(u, 2, r);
      if (IFLAG_PRIMARY_SPECIES_R(t, s) != 1) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - reaction (',I3,') is not written in terms of master',/,1X,'species. The type, "
                    "species number, and primary flag value of',/,1X,'the non-master species are given below. Stop in "
                    "routine',/,1X,'Set_Primary_Links.')",
                    r);
        fort::write(UNITS::nUnit_Err, "(1X,3(I2,2X))", t, s, IFLAG_PRIMARY_SPECIES_R(t, s));
        stop();
      }
      const int64 n = NPRIMARY_LINKS_R(t, s, 1, 0);
      if (n + 1 > nLinksMax) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the maximum number of products (',I4,') has been',/,1X,'exceeded, for species (',"
                    "I1,',',I4,') at reaction (',I4,')',/,1X,'Stop in routine Set_Primary_Links.')",
                    n, t, s, r);
        stop();
      }
      NPRIMARY_LINKS_R(t, s, 1, n + 1) = NREACTION_R(5, 1, r);
      NPRIMARY_LINKS_R(t, s, 2, n + 1) = NREACTION_R(5, 2, r);
      NPRIMARY_LINKS_R(t, s, 3, n + 1) = NREACTION_R(5, 3, r);
      NPRIMARY_LINKS_R(t, s, 4, n + 1) = NREACTION_R(u, 3, r);
      NPRIMARY_LINKS_R(t, s, 1, 0) = n + 1;
    }
  }
  if (CONTROLANDDIAGNOSTICS::Diagnostics) list_primary_links();
}

// ================================================================ solids that cannot form
void ELIMINATE_SOLIDS(real T, real RH, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                      const fort::FRef<int64, 1>& ACTIVEREACTIONS) {
  const FRef<int64, 2>& OPT = OPTIONS_SPECIES;
  const int64 nSolids = SPECIES::nSolids;
  if (OPT(5, 1) == 1) {
    for (int64 i = 1; i <= nSolids; ++i) {
      if (OPT(4, i) != 2) continue;
      if (RH > EQUILIBRIA_ROUTINES::CALC_RH_DELIQUESCENCE(T, i)) {
        OPT(4, i) = 4;
        switch_off(ACTIVEREACTIONS, IFLAG_REACTIONS_R(4, i));
      }
    }
    ELIMINATE_HYDRATES(RH, T, OPT, ACTIVEREACTIONS);
  }
  int64 nMixtureVariables = 0;
  for (int64 i = 1; i <= nSolids; ++i) {
    if (OPT(9, i) == 2) ++nMixtureVariables;
    if (OPT(4, i) > 0) {
      const real G = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, i);
      if (fort::abs(G + 99.0Q) < 1e-5Q) {
        OPT(4, i) = 0;
        switch_off(ACTIVEREACTIONS, IFLAG_REACTIONS_R(4, i));
      }
    }
  }
  // A mixture of one component is the pure solid.
  if (nMixtureVariables == 1) {
    for (int64 i = 1; i <= nSolids; ++i) {
      if (OPT(9, i) == 2 && OPT(4, i) == 2) {
        switch_off(ACTIVEREACTIONS, IFLAG_REACTIONS_R(9, i));
        OPT(9, i) = 0;
      }
    }
  }
  if (T > kFreezingPoint) {
    OPT(4, 1) = 0;
    switch_off(ACTIVEREACTIONS, IFLAG_REACTIONS_R(4, 1));
  }
}

void ELIMINATE_HYDRATES(real RH, real T, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<int64, 1>& ACTIVEREACTIONS) {
  const FRef<int64, 2>& OPT = OPTIONS_SPECIES;
  if (OPT(5, 1) != 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - elimination of hydrates only allowed for',/,1X,'fixed RH case. Stop in "
                "Eliminate_Hydrates.')");
    stop();
  }
  using HYDRATESDEFINITIONS_DATA::HYDRATESSERIES;
  using HYDRATESDEFINITIONS_DATA::NH2O;
  for (int64 i = 1; i <= HYDRATESDEFINITIONS_DATA::nPairs; ++i) {
    const int64 s1 = HYDRATESSERIES(1, i), s2 = HYDRATESSERIES(2, i);
    if (OPT(4, s1) != 2 || OPT(4, s2) != 2) continue;
    const real G1 = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, s1);
    const real G2 = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 4, s2);
    const real Gw = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 5, 1);
    const real n = NH2O(i);
    // first solid -> second solid + n H2O(g): the vapour pressure at which both coexist
    const real DELTAG = G2 + n * Gw - G1;
    const real p = fort::exp(-(DELTAG / (kR * T)) / n);
    const real RH_TRANSITION = p / CHEMMODEL_ROUTINES::PH2O_WATER(T);
    if (RH < RH_TRANSITION) {
      OPT(4, s1) = 4;
      switch_off(ACTIVEREACTIONS, IFLAG_REACTIONS_R(4, s1));
    }
  }
}

// ================================================================ reaction listing
void PRINTREACTIONLIST(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 SWITCH, std::string_view CALLER) {
  if (MODESOFUSE::ModeIsWww || SWITCH == 0) return;
  const int64 unit = UNITS::nUnit_Dia;
  fort::write(unit, "(/,/,/,1X,20('*'),' Print Routine_4 ',20('*'),/,1X,2X,'Called from: ',A)", CALLER);
  fort::write(unit,
              "(/,/,1X,' ***** List of Reactions *****',/,1X,'  I Used  Reactant       Reactant       Reactant       "
              "','Reactant       Product',/)");
  // Two characters: blank for 1, " -" for -1, else the number.
  auto stoich_text = [](int64 n) {
    fort::FChar<2> s;
    if (n == 1) s = "  ";
    else if (n == -1) s = " -";
    else fort::write_internal(s, "(I2)", n);
    return s;
  };
  for (int64 r = 1; r <= kReactionsMax; ++r) {
    if (NREACTION_R(5, 1, r) == kUnused) break;
    std::array<fort::FChar<2>, 4> st;
    std::array<fort::FChar<22>, 4> name;
    int64 NREACTANTS = 0;
    for (int64 u = 1; u <= 4; ++u) {
      const int64 t = NREACTION_R(u, 1, r);
      if (t == kUnused) continue;
      st[static_cast<std::size_t>(NREACTANTS)] = stoich_text(NREACTION_R(u, 3, r));
      name[static_cast<std::size_t>(NREACTANTS)] = REFERENCE1::NAMES_SPECIES_R(t, NREACTION_R(u, 2, r));
      ++NREACTANTS;
    }
    const std::string_view mark = ACTIVEREACTIONS(r) == 1 ? " * " : "   ";
    if (!(SWITCH == 1 || (SWITCH == 2 && mark == " * "))) continue;
    // The slots after the last reactant stay blank, as the rest of the record does.
    std::array<std::string_view, 4> sep;
    for (int64 k = 0; k < 4; ++k)
      sep[static_cast<std::size_t>(k)] = k + 1 < NREACTANTS ? " + " : (k + 1 == NREACTANTS ? " = " : "   ");
    fort::FChar<100> STRING;
    fort::write_internal(STRING, "(1X,A3,4(A3,A10,A3))", mark, st[0], name[0], sep[0], st[1], name[1], sep[1], st[2],
                         name[2], sep[2], st[3], name[3], sep[3]);
    fort::FChar<36> product;
    fort::write_internal(product, "(A3,A)", stoich_text(NREACTION_R(5, 3, r)),
                         REFERENCE1::NAMES_SPECIES_R(NREACTION_R(5, 1, r), NREACTION_R(5, 2, r)));
    STRING.put(65, 100, product.view());
    fort::write(unit, "(1X,I3,A)", r, STRING);
  }
}

// ================================================================ H+ of the second liquid phase
void ADJUSTH2OREACTION(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 FLAG) {
  if (iTransferReaction == 0) {
    for (int64 r = 1; r <= kReactionsMax; ++r) {
      if (NREACTION_R(5, 1, r) == 6 && NREACTION_R(5, 2, r) == 1) {
        iTransferReaction = r;
        break;
      }
    }
    if (iTransferReaction == 0 || IFLAG_REACTIONS_R(7, 6) <= 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the reaction table holds no transfer of H+ into',/,1X,'the second liquid phase, or "
                  "no formation of OH- in it.',/,1X,'This should not occur. Stop in routine AdjustH2OReaction.')");
      stop();
    }
  }
  const int64 rOH = IFLAG_REACTIONS_R(7, 6);
  if (FLAG == 1) {
    ACTIVEREACTIONS(iTransferReaction) = 0;
    IFLAG_PRIMARY_SPECIES_R(6, 1) = 1;
    NREACTION_R(1, 1, rOH) = 6;
  } else if (FLAG == 0) {
    ACTIVEREACTIONS(iTransferReaction) = -99;
    IFLAG_PRIMARY_SPECIES_R(6, 1) = 0;
    NREACTION_R(1, 1, rOH) = 1;
  }
}

void ADJUSTDISSOCREACTIONS(const fort::FRef<int64, 1>& ACTIVEREACTIONS, int64 FLAG) {
  if (!lAcidDissocCollected) {
    int64 n = 0;
    for (int64 r = kFirstOrganicReaction; r <= kReactionsMax; ++r) {
      const int64 cls = NREACTION_R(6, 1, r);
      const int64 pt = NREACTION_R(5, 1, r);
      if ((cls == REFERENCE2::kOrganicAcid || cls == REFERENCE2::kAmine) && NREACTION_R(1, 1, r) == 1 &&
          NREACTION_R(1, 2, r) == 1 && NREACTION_R(2, 1, r) == 8 && (pt == 6 || pt == 7)) {
        if (n >= nAcidDissocMax) {
          fort::write(UNITS::nUnit_Err,
                      "(/,1X,'Error - more than ',I2,' dissociation reactions of the second',/,1X,'liquid phase have "
                      "been found. Stop in routine',/,1X,'AdjustDissocReactions.')",
                      nAcidDissocMax);
          stop();
        }
        IACIDDISSOCSTORE(++n) = r;
      }
    }
    IACIDDISSOCSTORE(0) = n;
    lAcidDissocCollected = true;
  }
  const int64 n = IACIDDISSOCSTORE(0);
  if (FLAG == 1) {
    ADJUSTH2OREACTION(ACTIVEREACTIONS, 1);
    bool any_active = false;
    for (int64 k = 1; k <= n; ++k) {
      const int64 r = IACIDDISSOCSTORE(k);
      NREACTION_R(1, 1, r) = 6;
      if (ACTIVEREACTIONS(r) == 1) any_active = true;
    }
    if (!any_active) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - no active dissociation reaction found. This should',/,1X,'not occur. Stop in "
                  "routine AdjustDissocReactions.')");
      stop();
    }
  } else if (FLAG == 0) {
    ADJUSTH2OREACTION(ACTIVEREACTIONS, 0);
    for (int64 k = 1; k <= n; ++k) NREACTION_R(1, 1, IACIDDISSOCSTORE(k)) = 1;
  }
}

// ================================================================ solid-to-gas decompositions
void SETSGREACTIONS() {
  int64 NSGREAC = REFERENCE2::nBuiltInSolidToGas;
  for (int64 IRXN = kFirstOrganicReaction; IRXN <= kReactionsMax; ++IRXN) {
    if (NREACTION_R(5, 1, IRXN) != 4) continue;
    int64 ITYPER[5] = {}, ISPECR[5] = {}, ISTOICHR[5] = {};
    int64 NREACTANTS = 0;
    for (int64 j = 1; j <= 4; ++j) {
      ITYPER[j] = NREACTION_R(j, 1, IRXN);
      ISPECR[j] = NREACTION_R(j, 2, IRXN);
      ISTOICHR[j] = NREACTION_R(j, 3, IRXN);
    }
    for (int64 j = 4; j >= 1; --j) {
      if (ITYPER[j] != kUnused) {
        NREACTANTS = j;
        break;
      }
    }
    if (NREACTANTS == 3) {
      // An aminium salt: H+, the amine, an inorganic anion.
      if (SPECIES_ROUTINES::ISH(ITYPER[1], ISPECR[1]) && (ITYPER[2] == 3 || ITYPER[2] == 8) && ITYPER[3] == 2) {
        const int64 iRxnAcidGas = IACIDTOGAS(ISPECR[3]);
        const int64 IRXNORGTOGAS = INEUTRALTOGAS(ISPECR[2]);
        if (IRXNORGTOGAS > 0) ASSIGNAMINESALTREAC(IRXN, iRxnAcidGas, IRXNORGTOGAS, NSGREAC);
      } else if (SPECIES_ROUTINES::ISH(ITYPER[1], ISPECR[1]) && ISTOICHR[1] < 0 &&
                 SPECIES_ROUTINES::ISNH4(ITYPER[2], ISPECR[2]) && (ITYPER[3] == 3 || ITYPER[3] == 8)) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - reaction number ',I3,' appears to be for an ammonium',/,1X,'salt of a carboxylic "
                    "acid. Solid to gas reactions for this',/,1X,'type have not yet been implemented. Stop in "
                    "routine',/,1X,'SetSGReactions.')",
                    IRXN);
        stop();
      }
    } else if (NREACTANTS == 1 || NREACTANTS == 2) {
      // A neutral organic solid, or a hydrate of one.
      if (ITYPER[1] != 3 && ITYPER[1] != 8) continue;
      const int64 IRXNORGTOGAS = INEUTRALTOGAS(ISPECR[1]);
      if (IRXNORGTOGAS == 0) continue;
      const int64 row = next_solid_to_gas_row(NSGREAC);
      NSOLID_TO_GAS(1, 1, row) = NREACTION_R(5, 2, IRXN);
      NSOLID_TO_GAS(1, 2, row) = 1;
      NSOLID_TO_GAS(2, 1, row) = NREACTION_R(5, 2, IRXNORGTOGAS);
      NSOLID_TO_GAS(2, 2, row) = 1;
      if (NREACTANTS == 2) {
        if (!SPECIES_ROUTINES::ISH2O(ITYPER[2], ISPECR[2])) {
          fort::write(UNITS::nUnit_Err,
                      "(/,1X,'Error - the first reactant is expected to be a neutral',/,1X,'(organic) species, and the "
                      "second one water which has',/,1X,'not been found. The types and species are as follows:',/,1X,"
                      "'(',I1,',',I2,'), and (',I1,',',I2,'). Stop in routine',/,1X,'SetSGreactions.')",
                      ITYPER[1], ISPECR[1], ITYPER[2], ISPECR[2]);
          stop();
        }
        NSOLID_TO_GAS(3, 1, row) = 1;
        NSOLID_TO_GAS(3, 2, row) = ISTOICHR[2];
      }
    }
  }
  if (CONTROLANDDIAGNOSTICS::Diagnostics) list_solid_to_gas_rows();
}

// ================================================================ plausibility checks
void WATER_CHECK(real T, real P, real V, const fort::FRef<real, 1>& RHLIMITS, const fort::FRef<real, 2>& MOLES_SPECIES,
                 real& MOLES_REQUIRED, bool& LWATERCHECK) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  const real MOLES_H2O = M(3, 1) + M(5, 1) + M(8, 1);
  const real AIR = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
  const real PH2O_SAT = CHEMMODEL_ROUTINES::PH2O_WATER(T);
  const real TOTAL_MOLES_GAS = AIR + MOLES_H2O;
  const real PH2O = MOLES_H2O / TOTAL_MOLES_GAS * P;
  const real RH = PH2O / PH2O_SAT;
  if (RH < RHLIMITS(1)) {
    LWATERCHECK = false;
    const real p = RHLIMITS(1) * PH2O_SAT;
    MOLES_REQUIRED = p / (P - p) * AIR;
  } else {
    LWATERCHECK = true;
  }
}

void SOLUTES_CHECK(const fort::FRef<real, 2>& MOLES_SPECIES, real DUM_MIN, real DUM_MAX, int64& ISOLUTECHECK) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  int64 code = 0;
  real total = 0;
  for (int64 t : kLiquidTypes) {
    const int64 first = (t == 3 || t == 8) ? 2 : 1;  // water is not a solute
    for (int64 i = first; i <= SPECIES::MaxOfLiquidType(t); ++i) {
      const real n = M(t, i);
      if (n < 0) code = -1;
      else if (n > 0 && n < DUM_MIN) code = 1;
      else if (n > 0 && n > DUM_MAX) code = 2;
      total += fort::abs(n);
    }
  }
  if (total == 0) code = 3;
  if ((M(1, 1) > 0 && M(2, 6) > 0) || (M(6, 1) > 0 && M(7, 6) > 0)) code = 4;
  ISOLUTECHECK = code;
}

void WWWNH3_CHECK(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& ORGAMOUNTS,
                  const fort::FRef<int64, 1>& ORGDISSOCOPTIONS, const fort::FRef<int64, 1>& ORGLIQLIQOPTIONS,
                  const fort::FRef<int64, 1>& ICASEORG, int64 nOrg, bool& LFLAGWWWNH3NOIONS, bool& LFLAGWWWNH3CONC) {
  const FRef<real, 2>& M = MOLES_SPECIES;
  LFLAGWWWNH3NOIONS = false;
  LFLAGWWWNH3CONC = false;
  if (!(M(3, 2) > 0)) return;
  // H+ available to neutralise NH3: the acids that dissociate in the aqueous phase, and H+ itself.
  real NH = 0;
  for (int64 IORG = 1; IORG <= nOrg; ++IORG) {
    if (ORGAMOUNTS(IORG) > 0 && ICASEORG(IORG) != 2 && !is_one_of(ORGLIQLIQOPTIONS(IORG), {3, 4}) &&
        !is_one_of(ORGDISSOCOPTIONS(IORG), {3, 4}))
      NH += fort::dble(NHFROMORGDISSOC(IORG)) * ORGAMOUNTS(IORG);
  }
  NH += M(1, 1);
  real NNH3 = M(3, 2);
  const real c = fort::min(NH, NNH3);
  const real NNH4 = M(1, 2) + c;
  NNH3 -= c;
  NH -= c;
  real S = 0;
  for (int64 i = 3; i <= SPECIES::nCations; ++i) S += M(1, i);
  if (NH + NNH4 + S == 0) {
    LFLAGWWWNH3NOIONS = true;
    return;
  }
  const real SUMOTHER = NH + NNH4 + S;
  const real DUM = NNH3 / (NNH3 + SUMOTHER);
  if (DUM > NH3FractionLimit) LFLAGWWWNH3CONC = true;
}

// ================================================================ state
void reset_state() {
  NPRIMARY_LINKS_R.fill(0);
  lFirstCall = true;
  ErrorPrefix = "";
  InputMode = "";
  iCaseInorg = 0;
  nOrg = 0;
  ICASEORG.fill(0);
  clear_problem_organics();
  WaterDissocCase = '\0';
  HumidityOverIce = false;
  HumidityTaken = HumidityRange{};
  SolidsSwitchedOff.clear();
  iTransferReaction = 0;
  IACIDDISSOCSTORE.fill(0);
  lAcidDissocCollected = false;
}

}  // namespace INPUT_ROUTINES
