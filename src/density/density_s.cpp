/*
 * Keeps the density data of the pure solids in SPECIES and turns a row into a molar volume and a
 * density. reset_state runs once at static initialisation and on demand: it writes ice into row 1
 * and the 29 built-in salts into rows 2 to 30, and clears the rest. ADD_SOLID then appends rows
 * one at a time, in solid-number order. Each read or write of a row goes through row_of.
 * DENS_SOLID checks the row's temperature range, then passes the row's own molar mass to CALC,
 * which evaluates the six-term polynomial.
 */
#include "density/density_s.h"

#include <algorithm>
#include <string>

#include "common/general_routines.h"
#include "common/units.h"
#include "density/registration_log.h"
#include "density/store_messages.h"
#include "platform/fformat.h"

namespace DENSITY_S {

namespace {

// a1 becomes MOLVOLPAR[0] and the other five coefficients stay 0, so V(T) = a1 at every T. For
// NaCl the density is 58.443 / 26.932 ≈ 2.170 g/cm3.
struct BuiltInSolid {
  const char* name;
  real molarMass;
  real a1;
};

// Rows 2 to 30: a constant molar volume from 150 to 373.15 K.
constexpr std::array<BuiltInSolid, 29> kSalts{{
    {"H2SO4", 98.073Q, 46.044Q},
    {"H2SO4.H2O", 116.089Q, 58.28Q},
    {"H2SO4.2H2O", 134.104Q, 76.66Q},
    {"H2SO4.3H2O", 152.119Q, 92.4Q},
    {"H2SO4.4H2O", 170.134Q, 108.1Q},
    {"H2SO4.6.5H2O", 215.172Q, 150.37Q},
    {"HNO3.H2O", 81.028Q, 44.91Q},
    {"HNO3.3H2O", 117.058Q, 70.87Q},
    {"(NH4)2SO4", 132.142Q, 74.656Q},
    {"(NH4)3H(SO4)2", 247.238Q, 139.322Q},
    {"NH4HSO4", 115.104Q, 64.665Q},
    {"NH4NO3", 80.043Q, 46.537Q},
    {"2NH4NO3.(NH4)2SO4", 292.288Q, 167.73Q},
    {"3NH4NO3.(NH4)2SO4", 372.271Q, 214.266Q},
    {"NH4NO3.NH4HSO4", 195.147Q, 111.202Q},
    {"NH4Cl", 53.491Q, 35.215Q},
    {"Na2SO4", 142.037Q, 52.606Q},
    {"Na2SO4.10H2O", 322.189Q, 220.677Q},
    {"Na3H(SO4)2", 262.092Q, 102.012Q},
    {"NaHSO4.H2O", 138.07Q, 65.748Q},
    {"NaHSO4", 120.055Q, 49.405Q},
    {"NaH3(SO4)2.H2O", 236.144Q, 111.952Q},
    {"Na2SO4.(NH4)2SO4.4H2O", 346.24Q, 155.567Q},
    {"NaNO3", 84.995Q, 37.592Q},
    {"NaNO3.Na2SO4.H2O", 245.047Q, 106.54Q},
    {"NaCl", 58.443Q, 26.932Q},
    {"HCl.3H2O", 90.5065Q, 77.852Q},
    {"HNO3.2H2O", 99.0434Q, 57.89Q},
    {"NaCl.2H2O", 94.4734Q, 58.389Q},
}};

// Rows are 1-based, so row 1 is SPECIES[0]. The row is checked against 1..kStoreRows through
// STOP_ROW before indexing, and `routine` names the caller in the message.
SolidData& row_of(int64 row, std::string_view routine) {
  if (row < 1 || row > kStoreRows) STORE_MESSAGES::STOP_ROW(row, kStoreRows, "solids", routine);
  return SPECIES[static_cast<std::size_t>(row - 1)];
}

}  // namespace

int64 GETNUMSOLIDS() { return nStoredSolids; }
void PUTNUMSOLIDS(int64 count) { nStoredSolids = count; }

void GET_S_PROPERTY(int64 row, std::span<char> name, real* molarMass, std::span<real> MOLVOLPAR, real* TMIN,
                    real* TMAX) {
  const SolidData& s = row_of(row, "get_S_Property");
  if (!name.empty()) fort::fassign(name.data(), name.size(), s.name.view());
  if (molarMass) *molarMass = s.molarMass;
  // An empty span copies nothing, which is how DENS_SOLID skips the coefficients.
  std::copy_n(s.MOLVOLPAR.begin(), std::min<std::size_t>(MOLVOLPAR.size(), 6), MOLVOLPAR.begin());
  if (TMIN) *TMIN = s.TMIN;
  if (TMAX) *TMAX = s.TMAX;
}

void PUTPROPERTY(int64 row, const std::string_view* name, const real* molarMass, std::span<const real> MOLVOLPAR,
                 const real* TMIN, const real* TMAX) {
  SolidData& s = row_of(row, "putProperty");
  if (name) s.name = fort::trim(*name);
  if (molarMass) s.molarMass = *molarMass;
  std::copy_n(MOLVOLPAR.begin(), std::min<std::size_t>(MOLVOLPAR.size(), 6), s.MOLVOLPAR.begin());
  if (TMIN) s.TMIN = *TMIN;
  if (TMAX) s.TMAX = *TMAX;
}

void ADD_SOLID(std::string_view NAME, real MOLARMASS, std::span<const real> MOLARVOL, int64 ISOLID) {
  // Logged for tests only when ORGANIC_REGISTRATIONS::Log is set. The only coefficient recorded is
  // the first one, or 0 for an empty span.
  ORGANIC_REGISTRATIONS::record(
      {"ADD_SOLID", {std::string(NAME)}, {MOLARMASS, MOLARVOL.empty() ? 0 : MOLARVOL[0]}, {ISOLID}});
  const int64 IADD = GETNUMSOLIDS() + 1;
  // Solids must arrive in order: with the 30 built-in rows and none added yet, the first ADD_SOLID
  // must carry ISOLID = 31.
  if (IADD != ISOLID) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the local index number for solids information (',I3,')',/,1X,'does not correspond "
                "to the input index number (',I3,').',/,1X,'Stop in routine add_Solid.')",
                IADD, ISOLID);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (IADD > kStoreRows) STORE_MESSAGES::STOP_ROW(IADD, kStoreRows, "solids", "add_Solid");
  const real tmin = 0, tmax = 373.15Q;
  // Only as many coefficients as MOLARVOL holds are written. On a row cleared by reset_state the
  // rest stay 0, so a single 0 leaves all six zero, and CALC stops on that row.
  PUTPROPERTY(IADD, &NAME, &MOLARMASS, MOLARVOL, &tmin, &tmax);
  PUTNUMSOLIDS(IADD);
}

void CALC(int64 row, real T, real molarMass, real& molarVolume, real& density) {
  char name[30];
  std::array<real, 6> a{};
  GET_S_PROPERTY(row, name, nullptr, a);
  // A row with no molar-volume data would give V = 0 and a division by zero in M / V, so it is
  // stopped here.
  if (std::all_of(a.begin(), a.end(), [](real c) { return c == 0; })) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error: the molar volume coefficients for solid number ',I2,/,1X,'(',A,') are all zero. Stop "
                "in routine calc.')",
                row, fort::trim(std::string_view(name, 30)));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Example for ice at 273.15 K: 19.26594 + 3.123973e-7 × 273.15^2.5 ≈ 19.266 + 0.385 = 19.651
  // cm3/mol, giving a density of 18.0152 / 19.651 ≈ 0.917 g/cm3.
  molarVolume = a[0] + a[1] * T + a[2] * fort::pow(T, 1.5Q) + a[3] * (T * T) + a[4] * fort::pow(T, 2.5Q) +
                a[5] * fort::ipow(T, 3);
  density = molarMass / molarVolume;
}

void DENS_SOLID(real T, int64 row, real& molarVolume, real& density) {
  char name[30];
  real molarMass = 0, tmin = 0, tmax = 0;
  GET_S_PROPERTY(row, name, &molarMass, {}, &tmin, &tmax);
  // The bounds are inclusive, so T equal to TMIN or TMAX passes. The name is read only for the
  // message.
  if (T < tmin || T > tmax)
    STORE_MESSAGES::STOP_TEMPERATURE(T, tmin, tmax, "solid", row, std::string_view(name, 30), "Dens_S_Solute");
  CALC(row, T, molarMass, molarVolume, density);
}

void reset_state() {
  // Clearing the whole store first drops any solids added since the last reset, leaving rows 31 to
  // 60 zero and the count at 30.
  SPECIES.fill(SolidData{});
  SPECIES[0] = SolidData{"H2O", 18.0152Q, 50, 273.15Q, {19.26594Q, 0, 0, 0, 3.123973e-7Q, 0}};
  for (std::size_t i = 0; i < kSalts.size(); ++i)
    SPECIES[i + 1] = SolidData{kSalts[i].name, kSalts[i].molarMass, 150, 373.15Q, {kSalts[i].a1, 0, 0, 0, 0, 0}};
  nStoredSolids = kBuiltInSolids;
}

namespace {
// The built-in rows are in place before the first call of the run.
const bool kFilled = (reset_state(), true);
}  // namespace

}  // namespace DENSITY_S
