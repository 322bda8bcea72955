/*
 * Writes the fatal messages that the density stores share, each a formatted report on the error
 * unit followed by the common stop, and adds the single-solute argument check and a solute mass
 * fraction.
 */
#include "density/store_messages.h"

#include "common/general_routines.h"
#include "common/units.h"
#include "density/density_related.h"
#include "platform/fformat.h"

namespace STORE_MESSAGES {

void STOP_TEMPERATURE(real T, real TMIN, real TMAX, std::string_view kind, int64 id, std::string_view name,
                      std::string_view routine) {
  // The name is trimmed so the message closes on it rather than on its padding.
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error: the current temperature of ',F6.2,' K is outside the',/,1X,'permitted range of ',F6.2,"
              "' to ',F6.2,' K for ',A,' number',/,1X,I2,' (',A,'). Stop in routine ',A,'.')",
              T, TMIN, TMAX, kind, id, fort::trim(name), routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void STOP_NEGATIVE_AMOUNT(real moles, real molesWater, int64 id, std::string_view name) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error: either the number of solute moles (',E11.4,') or the',/,1X,'number of solvent moles (',"
              "E11.4,') is less than zero. The',/,1X,'current solute is ',I2,' (',A,'). Stop in routine',/,1X,"
              "'DensSingleSolute.')",
              moles, molesWater, id, fort::trim(name));
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void STOP_ROW(int64 row, int64 capacity, std::string_view store, std::string_view routine) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - row ',I4,' lies outside the store of ',A,/,1X,'(rows 1 to ',I3,'). Stop in routine ',A,"
              "'.')",
              row, store, capacity, routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void CHECK_SINGLE_SOLUTE(real T, real moles, real molesWater, int64 id, std::string_view name, real TMIN, real TMAX) {
  // Temperature is tested first, so a solution with both faults reports its temperature.
  if (T < TMIN || T > TMAX) STOP_TEMPERATURE(T, TMIN, TMAX, "solute", id, name, "DensSingleSolute");
  if (moles < 0 || molesWater < 0) STOP_NEGATIVE_AMOUNT(moles, molesWater, id, name);
}

real MASS_FRACTION(real moles, real molesWater, real molarMass) {
  const real solute = moles * molarMass;
  // Solute mass over solute plus water mass; a total of 0 or less returns 0 instead of dividing.
  // Example: equal solute and water masses give 0.5.
  const real total = solute + DENSITY_RELATED::kMolarMassWater * molesWater;
  return total > 0 ? solute / total : 0;
}

}  // namespace STORE_MESSAGES
