#include "diagnostics/phaserule_routines.h"

#include <string>

#include "common/general_routines.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace PHASERULE_ROUTINES {

void reset_state() {
  COMPONENT_SPECIES.fill(false);
  EXCESS_SPECIES.fill(false);
  LISTTEXT = "";
  nGasSolidComponents = nNeutralComponents = nElectrolyteComponents = nComponents = 0;
  nReleasedHydrogenComponents = 0;
}

namespace {

// "Iw", widened to the digits (and sign) that V needs: a count that does not
// fit its field is written whole instead of as asterisks.
std::string int_field(int64 V, int64 w) {
  int64 need = V < 0 ? 2 : 1;
  for (int64 a = fort::abs(V); a >= 10; a /= 10) ++need;
  return "I" + std::to_string(fort::max(w, need));
}

bool any_present(const fort::FRef<real, 2>& MOLES_SPECIES, int64 t1, int64 t2) {
  for (int64 t = t1; t <= t2; ++t)
    for (int64 s = 1; s <= 60; ++s)
      if (MOLES_SPECIES(t, s) > 0) return true;
  return false;
}

// The phases of a solution that hold a species carrying the excess of acid
// that released H+ makes (EXCESS_SPECIES): each liquid, the gas, the mixed
// solid and each pure solid counts once.
int64 phases_holding_excess(const fort::FRef<real, 2>& MOLES_SPECIES) {
  auto holds = [&](int64 t1, int64 t2) {
    for (int64 t = t1; t <= t2; ++t)
      for (int64 s = 1; s <= 60; ++s)
        if (EXCESS_SPECIES(t, s) && MOLES_SPECIES(t, s) > 0) return true;
    return false;
  };
  int64 n = (holds(1, 3) ? 1 : 0) + (holds(6, 8) ? 1 : 0) + (holds(5, 5) ? 1 : 0) + (holds(9, 9) ? 1 : 0);
  for (int64 s = 1; s <= 60; ++s)
    if (EXCESS_SPECIES(4, s) && MOLES_SPECIES(4, s) > 0) ++n;
  return n;
}

}  // namespace

fort::FChar<1000> LISTTEXT;

bool REACWITHSELECTEDPHASE(std::string_view PHASE, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                           const fort::FRef<real, 2>& MOLES_SPECIES) {
  using REFERENCE2::NREACTION_R;
  int64 first = 0;
  if (PHASE == "aq") {
    first = 1;
  } else if (PHASE == "li") {
    first = 6;
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the value of string Phase (\"',A,'\") should be either',/,1X,"
                "'\"aq\" or \"li\". Stop in internal function ReacWithSelectedPhase.')",
                fort::trim(PHASE));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r) {
    if (ACTIVEREACTIONS(r) != 1) continue;
    bool all_present = true, any_within = false, all_within = true;
    for (int64 k = 1; k <= 5; ++k) {
      const int64 t = NREACTION_R(k, 1, r);
      if (t == REFERENCE2::nUnused) continue;
      if (MOLES_SPECIES(t, NREACTION_R(k, 2, r)) == 0) all_present = false;
      const bool within = t >= first && t <= first + 2;
      any_within = any_within || within;
      all_within = all_within && within;
    }
    if (all_present && any_within && !all_within) return true;
  }
  return false;
}

void CREATELIST(std::initializer_list<int64> TYPES, fort::FChar<1000>& TEXT) {
  TEXT = "";
  for (const int64 t : TYPES)
    for (int64 s = 1; s <= 60; ++s) {
      if (!COMPONENT_SPECIES(t, s)) continue;
      const std::string_view name = REFERENCE1::NAMES_SPECIES_R(t, s).view();
      if (fort::len_trim(TEXT.view()) == 0)
        TEXT = name;
      else
        TEXT = std::string(TEXT.trimmed()) + ", " + std::string(name);
    }
  if (fort::len_trim(TEXT.view()) == 0)
    TEXT = "(none).";
  else
    TEXT = std::string(TEXT.trimmed()) + ".";
}

void PRINTSTRINGTOLINES(std::string_view STRING) {
  constexpr int64 kWidth = 70;
  constexpr int64 kMaxBroken = 50;
  const int64 u = UNITS::nUnit_Rs1;
  if (fort::len_trim(STRING) <= kWidth) {
    fort::write(u, "(1X,A)", fort::trim(STRING));
    return;
  }
  int64 start = 1;
  for (int64 line = 1; line <= kMaxBroken + 1; ++line) {
    const std::string_view rest = fort::substr(STRING, start);
    if (fort::len_trim(rest) <= kWidth) {
      fort::write(u, "(1X,A)", fort::trim(fort::adjustl(rest)));
      return;
    }
    int64 comma = 0;
    STRING_ROUTINES::GETPOSITION(STRING, ",", start + kWidth, &comma, nullptr, true);
    fort::write(u, "(1X,A)", fort::adjustl(fort::substr(STRING, start, comma)));
    start = comma + 1;
    if (line == kMaxBroken + 1) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the maximum number of lines (',I3,') has been',/,1X,"
                  "'reached when writing the chemical components present in a',/,1X,"
                  "'phase rule error or warning message. This should not occur.',/,1X,"
                  "'Stop in routine PrintStringToLines.')",
                  kMaxBroken);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
  }
}

void ERROR_PHASERULE(const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                     const fort::FRef<real, 2>& MOLES_SPECIES, bool& ERRORFLAG, bool& WARNINGFLAG, bool PRINT) {
  // Phases present. A fixed gas or solid is a present phase at any amount.
  bool GAS_PHASE = false;
  for (int64 s = 1; s <= 26; ++s)
    if (OPTIONS_SPECIES(5, s) == 1 || MOLES_SPECIES(5, s) > 0) GAS_PHASE = true;
  int64 NUMBER_SOLIDS = 0;
  for (int64 s = 1; s <= 60; ++s)
    if (MOLES_SPECIES(4, s) > 0 || OPTIONS_SPECIES(4, s) == 1) ++NUMBER_SOLIDS;
  const bool SOLID_PHASE = NUMBER_SOLIDS > 0;
  const bool MIXED_SOLID_PHASE = any_present(MOLES_SPECIES, 9, 9);
  const bool LIQUID_PHASE_1 = any_present(MOLES_SPECIES, 1, 3);
  const bool LIQUID_PHASE_2 = any_present(MOLES_SPECIES, 6, 8);

  int64 NUMBER_PHASES = NUMBER_SOLIDS + (GAS_PHASE ? 1 : 0) + (MIXED_SOLID_PHASE ? 1 : 0);
  if (LIQUID_PHASE_1 && LIQUID_PHASE_2)
    NUMBER_PHASES += 2;
  else if (LIQUID_PHASE_1 || LIQUID_PHASE_2)
    NUMBER_PHASES += 1;

  // The excess of acid that H+ released from a neutral supply makes sums to
  // zero over the phases: held by one phase alone, it is zero there, and it
  // is no component of this solution. A salt and its solution beside a gas
  // that takes up no acid or base then meet only at the salt's deliquescence.
  const int64 dropped = phases_holding_excess(MOLES_SPECIES) >= 2 ? 0 : nReleasedHydrogenComponents;
  const int64 COMPONENTS = nComponents - dropped;
  int64 DEGREES_OF_FREEDOM = COMPONENTS - NUMBER_PHASES + 2;
  // A single liquid phase that no reaction ties to another phase.
  if (LIQUID_PHASE_1 && !LIQUID_PHASE_2) {
    if (!REACWITHSELECTEDPHASE("aq", ACTIVEREACTIONS, MOLES_SPECIES)) ++DEGREES_OF_FREEDOM;
  } else if (LIQUID_PHASE_2 && !LIQUID_PHASE_1) {
    if (!REACWITHSELECTEDPHASE("li", ACTIVEREACTIONS, MOLES_SPECIES)) ++DEGREES_OF_FREEDOM;
  }

  // Water vapour carries the water option: a fixed humidity is a fixed gas.
  int64 NUMBER_FIXED_GASES = 0;
  for (int64 s = 1; s <= SPECIES::nGases; ++s)
    if (OPTIONS_SPECIES(5, s) == 1) ++NUMBER_FIXED_GASES;
  int64 NUMBER_FIXED_SOLIDS = 0;
  for (int64 s = 1; s <= SPECIES::nSolids; ++s)
    if (OPTIONS_SPECIES(4, s) == 1) ++NUMBER_FIXED_SOLIDS;

  // Only the temperature is fixed among the conditions (the pressure is not
  // subtracted).
  const bool TEMPERATURE_FIXED = true;
  const int64 NUMBER_FREE_VARIABLES = DEGREES_OF_FREEDOM - 1 - NUMBER_FIXED_GASES - NUMBER_FIXED_SOLIDS;
  const bool violation = NUMBER_FREE_VARIABLES < 0;
  if (violation) ERRORFLAG = true;
  if (NUMBER_FREE_VARIABLES == 0) WARNINGFLAG = true;
  if (!PRINT || !violation) return;

  const int64 u = UNITS::nUnit_Rs1;
  fort::write(u,
              "(/,1X,' Warning: result for the current problem appears to violate',/,1X,"
              "' Gibbs phase rule, indicating a possible invalid result.',/,/,1X,"
              "'       Degrees of Freedom = Components - Phases + 2',/,1X,"
              "'       --------------------------------------------')");
  const std::string counts =
      "(/,1X,' Gas phase present?      ',L1,',',/,1X,' Aqueous phase present?  ',L1,',',"
      "'   Other liquid phase present? ',L1,',',/,1X,' Solid phase(s) present? ',L1,',',"
      "'   Number of pure solids     =',"
      + int_field(NUMBER_SOLIDS, 2) + ",',',/,1X,' Mixed solid present?    ',L1,',',/,1X,' Number of components = '," +
      int_field(COMPONENTS, 2) + ",',','   Number of phases          = '," + int_field(NUMBER_PHASES, 1) +
      ",',',/,1X,' Temperature fixed?      ',L1,',',/,1X,' Degrees of freedom   =',"
      + int_field(DEGREES_OF_FREEDOM, 3) + ",'.',/,/,2X,'Attempting to fix '," + int_field(NUMBER_FIXED_GASES, 2) +
      ",' gas partial pressures, and/or',/,2X,'saturation with respect to '," + int_field(NUMBER_FIXED_SOLIDS, 2) +
      ",' solid phases. The number',/,2X,'of free variables is therefore '," + int_field(NUMBER_FREE_VARIABLES, 2) +
      ",'.',/,2X,56('-'))";
  fort::write(u, counts, GAS_PHASE, LIQUID_PHASE_1, LIQUID_PHASE_2, SOLID_PHASE, NUMBER_SOLIDS, MIXED_SOLID_PHASE,
              COMPONENTS, NUMBER_PHASES, TEMPERATURE_FIXED, DEGREES_OF_FREEDOM, NUMBER_FIXED_GASES,
              NUMBER_FIXED_SOLIDS, NUMBER_FREE_VARIABLES);
  fort::write(u, "(1X,'The following individual species are treated as components: ')");
  CREATELIST({5, 4, 3, 8}, LISTTEXT);
  PRINTSTRINGTOLINES(LISTTEXT.view());
  fort::write(u,
              "(1X,'In addition there are a total of '," + int_field(nElectrolyteComponents - dropped, 3) +
                  ",' electrolyte components',/,1X,'from combinations of the following cations and anions: ')",
              nElectrolyteComponents - dropped);
  // H+ that is no component of this solution is not listed.
  const bool listedHydrogen = COMPONENT_SPECIES(1, 1);
  if (dropped > 0) COMPONENT_SPECIES(1, 1) = false;
  CREATELIST({1, 2}, LISTTEXT);
  COMPONENT_SPECIES(1, 1) = listedHydrogen;
  PRINTSTRINGTOLINES(LISTTEXT.view());
}

}  // namespace PHASERULE_ROUTINES
