/*
 * Computes densities and volumes of the aqueous phase, the organic liquid phase and the solids,
 * and partial molar volumes, from species amounts. ASSIGNPROPERTIES fills a per-solute property
 * table once, guarded by a first-call flag. Per call, ASSIGNAMOUNTS combines cation and anion
 * moles into electrolyte amounts and reads the neutral solutes and water, and DENSSINGLESOLUTE
 * sends each solute to the E, N or A model for its binary density and apparent molar volume.
 * DENSAQUMIXTURE and DENSLIQMIXTURE combine those binary results into a phase volume and density.
 * CALCDENSITY and CALCPARMOLVOL share the scratch SOLUTEAMOUNTS, which each clears before use;
 * CALCPARMOLVOL differentiates the mixture volume numerically.
 */
#include "density/density_routines.h"

#include <string>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "density/density_a.h"
#include "density/density_e.h"
#include "density/density_n.h"
#include "density/density_related.h"
#include "density/density_s.h"
#include "platform/fformat.h"

namespace DENSITY_ROUTINES {

namespace {

using DENSITY_RELATED::kMolarMassWater;

// Number of ion columns copied from each row of MOLES_SPECIES; cation and anion numbers, nCations
// and nAnions used later must stay within it.
constexpr int64 kMaxIons = 60;

// The amounts of one call (rows 1..n in use), kept here so that a call
// allocates nothing.
AmountTable SOLUTEAMOUNTS{};

// Solute IDs are 1-based while the tables are 0-based arrays; these helpers do the shift, so ID 1
// is element 0.
SoluteAmount& amount(AmountTable& t, int64 id) { return t[static_cast<std::size_t>(id - 1)]; }
const SoluteAmount& amount(const AmountTable& t, int64 id) { return t[static_cast<std::size_t>(id - 1)]; }
const SoluteProperty& property(const PropertyTable& t, int64 id) { return t[static_cast<std::size_t>(id - 1)]; }

// Zeroes moles and masses of rows 1..n only; rows above n are not read, as the loops of this file
// run to n.
void clear_amounts(AmountTable& t, int64 n) {
  for (int64 i = 1; i <= n; ++i) amount(t, i).Moles = 0;
  for (int64 i = 1; i <= n; ++i) amount(t, i).Mass = 0;
}

// True when any solute row has positive moles; zero or negative amounts count as absent.
bool any_solute(const AmountTable& t, int64 n) {
  for (int64 i = 1; i <= n; ++i)
    if (amount(t, i).Moles > 0) return true;
  return false;
}

// Reports that an iUser flag asks for an output argument that was not passed, then stops; it never
// returns.
[[noreturn]] void stop_missing_argument(std::string_view argument, std::string_view element, int64 value) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - optional argument ',A,' must be present where',/,1X,A,' is equal to ',I2,'. Stop in "
              "routine CalcDensity.')",
              argument, element, value);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The liquid-phase screen: 0 when every solute present has data valid at T,
// 1 when T lies outside a solute's range, 2 when a solute lacks its molar
// volume; strUser then names the first such solute.
int64 CHECKDATA(real T, const AmountTable& amounts, int64 n, fort::FChar<200>& strUser) {
  // Cleared first so a passing screen leaves no name from an earlier call.
  strUser = "";
  for (int64 id = 1; id <= n; ++id) {
    // Only solutes present in the phase are screened; absent ones may lack data without stopping
    // anything.
    if (!(amount(amounts, id).Moles > 0)) continue;
    char name[30];
    // The name starts blank, so a model that writes no name gives an empty strUser text.
    std::fill(std::begin(name), std::end(name), ' ');
    real tmin = 0, tmax = 0;
    int64 code = 0;
    switch (DENSITY_RELATED::GETTYPE(id)) {
      case 'E':
        DENSITY_E::GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, &tmin, &tmax, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, name);
        // Built-in electrolytes are checked for range only, never for missing volume data (code
        // 2).
        if (T < tmin || T > tmax) code = 1;
        break;
      case 'A': {
        real params[12];
        DENSITY_A::GET_A_PROPERTY(id, {.NAME = name, .VPHIPARAMS = params, .TMIN = &tmin, .TMAX = &tmax});
        if (T < tmin || T > tmax) {
          code = 1;
        } else if (std::all_of(std::begin(params), std::end(params), [](real p) { return p == 0; })) {
          code = 2;
        }
        break;
      }
      case 'N': {
        real molarVolume = 0;
        DENSITY_N::GET_N_PROPERTY(id, name, nullptr, &molarVolume, &tmin, &tmax);
        if (T < tmin || T > tmax) {
          code = 1;
        } else if (molarVolume == 0) {
          code = 2;
        }
        break;
      }
      default:
        break;
    }
    if (code != 0) {
      const std::string_view named = fort::trim(std::string_view(name, 30));
      // The first failing solute ends the screen; the suffix marks that later rows were not
      // checked and is left off only when the failing solute is in row n.
      strUser = id == n ? std::string(named) : std::string(named) + " (and possibly other solutes)";
      return code;
    }
  }
  return 0;
}

// 0 when the solid's data are usable at T, 1 outside its range, 2 without coefficients.
int64 CHECKDATASOLID(real T, int64 solid) {
  std::array<real, 6> a{};
  real tmin = 0, tmax = 0;
  // Only the six coefficients and the range are read; the name argument is passed empty.
  DENSITY_S::GET_S_PROPERTY(solid, {}, nullptr, a, &tmin, &tmax);
  if (T < tmin || T > tmax) return 1;
  if (std::all_of(a.begin(), a.end(), [](real c) { return c == 0; })) return 2;
  return 0;
}

// The mole-fraction (molal == false) or molal ionic strength of the phase.
real CALCIONICSTRENGTH(const PropertyTable& props, const AmountTable& amounts, const SoluteAmount& water, int64 n,
                       bool molal) {
  // Molal: moles times each solute's ionic-strength factor, summed and scaled by kWaterPerKg over
  // the water moles; the only caller has already stopped when water is absent, so the divisor is
  // positive.
  if (molal) {
    real sum = 0;
    for (int64 i = 1; i <= n; ++i) sum += amount(amounts, i).Moles * property(props, i).IonStrFactor;
    return kWaterPerKg * sum / water.Moles;
  }
  // Mole fraction: each solute counts as NuTotal moles of ions, e.g. 1 mol of a salt with NuTotal
  // 2 adds 2 mol to the denominator and 2 times IonStrXFactor to the numerator.
  real ions = 0, moles = 0;
  for (int64 i = 1; i <= n; ++i) {
    const real m = amount(amounts, i).Moles * property(props, i).NuTotal;
    ions += m * property(props, i).IonStrXFactor;
    moles += m;
  }
  return ions / (water.Moles + moles);
}

// Methods 1 and 2: binary solutions of each solute holding the whole solute mass.
void mix_equal_mass(real T, const PropertyTable& props, const AmountTable& amounts, const SoluteAmount& water,
                    real& density, real& volume, int64 n, int64 iMethod) {
  // Each solute is evaluated as a binary solution holding the whole solute mass in the phase's
  // water, weighted by its share XDRY of the dry solute mass.
  real TOTMASSSOLUTES = 0;
  for (int64 i = 1; i <= n; ++i) TOTMASSSOLUTES += amount(amounts, i).Mass;
  real sum = 0;
  for (int64 i = 1; i <= n; ++i) {
    const real XDRY = amount(amounts, i).Mass / TOTMASSSOLUTES;
    if (!(XDRY > 0)) continue;
    // Without water, moles is set to 1 and the binary call gets zero water, i.e. the pure solute.
    const real moles = water.Moles > 0 ? TOTMASSSOLUTES / property(props, i).MolarMass : 1;
    real rho = 0, vphi = 0;
    DENSSINGLESOLUTE(T, moles, water.Moles, i, rho, vphi);
    // Method 1 adds specific volumes (1/rho = sum of XDRY/rho), method 2 averages densities.
    // Example: masses 3 g and 1 g give XDRY 0.75 and 0.25; with binary densities 1.2 and 1.1,
    // method 1 yields 1/(0.625+0.2273) = 1.1733 and method 2 yields 0.9+0.275 = 1.175.
    sum += iMethod == 1 ? XDRY / rho : XDRY * rho;
  }
  density = iMethod == 1 ? 1 / sum : sum;
  // Volume is the total mass, water included, over the mixed density.
  volume = (TOTMASSSOLUTES + water.Moles * kMolarMassWater) / density;
}

// Methods 3 and 4: apparent molar volumes at the phase's ionic strength.
void mix_equal_ionic_strength(real T, const PropertyTable& props, const AmountTable& amounts,
                              const SoluteAmount& water, real& density, real& volume, int64 n, int64 iMethod) {
  // Both methods need water: the molal scale divides by it and the binary solutions are set up in
  // it.
  if (!(water.Moles > 0)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - there is no water present in the aqueous phase,',/,1X,'and this method of estimating "
                "mixture density (based on',/,1X,'the molal total ionic strength) cannot be used. Stop in',/,1X,"
                "'routine DensAquMixture.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Method 3 works on the molal scale, method 4 on the mole-fraction scale.
  const bool molal = iMethod == 3;
  const real I = CALCIONICSTRENGTH(props, amounts, water, n, molal);
  real TOTALEQUIVALENTS = 0;
  for (int64 i = 1; i <= n; ++i) {
    const SoluteProperty& p = property(props, i);
    const real m = amount(amounts, i).Moles;
    if (!molal && m > 0 && NUMBER_TESTS::LESS(p.IonStrXMax, I)) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the mole fraction ionic strength (',F7.5,') exceeds',/,1X,'the maximum ionic "
                  "strength attainable (',F7.5,') in a pure',/,1X,'solution of the solute ',A,'. This method of "
                  "estimating',/,1X,'mixture density cannot be used for the current problem. Stop',/,1X,'in routine "
                  "DensAquMixture.')",
                  I, p.IonStrXMax, p.Name.trimmed());
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    // Total equivalents of the present solutes on the chosen scale, used below to weight the
    // apparent molar volumes.
    TOTALEQUIVALENTS += m * (molal ? p.EquivPerMole : p.EquivFactorX);
  }
  real VPHI_EA = 0, VOL_N = 0;
  for (int64 i = 1; i <= n; ++i) {
    const SoluteProperty& p = property(props, i);
    const real m = amount(amounts, i).Moles;
    if (!(m > 0)) continue;
    real rho = 0, vphi = 0;
    if (p.SoluteType == 'N') {
      // A neutral adds no ionic strength: its binary solution holds its own
      // amount in the phase's water.
      DENSSINGLESOLUTE(T, m, water.Moles, i, rho, vphi);
      VOL_N += vphi * m;
      continue;
    }
    if (molal) {
      // Molal: the molality at which this solute alone gives ionic strength I, placed in
      // kWaterPerKg moles of water.
      DENSSINGLESOLUTE(T, I / p.IonStrFactor, kWaterPerKg, i, rho, vphi);
    } else {
      const real X = I / p.IonStrXFactor;
      const real s = X / (p.NuTotal + X * (1 - p.NuTotal));
      // When X is 1 the solution is pure solute, so water is passed as exactly zero.
      DENSSINGLESOLUTE(T, s, NUMBER_TESTS::EQUAL(X, 1) ? 0 : 1 - s, i, rho, vphi);
    }
    if (p.SoluteType == 'E' || p.SoluteType == 'A') {
      const real f = molal ? p.EquivPerMole : p.EquivFactorX;
      // m*f/TOTALEQUIVALENTS is the solute's equivalent fraction and vphi/f its volume per
      // equivalent; once multiplied by TOTALEQUIVALENTS below, each term reduces to m*vphi.
      VPHI_EA += m * f / TOTALEQUIVALENTS * vphi / f;
    }
  }
  real mass = 0;
  for (int64 i = 1; i <= n; ++i) mass += amount(amounts, i).Mass;
  // Solute volumes plus water at its pure density; the density is then total mass over that
  // volume.
  volume = (VOL_N + VPHI_EA * TOTALEQUIVALENTS) + water.Moles * kMolarMassWater / DENSITY_RELATED::DENSWATER(T);
  density = (mass + water.Moles * kMolarMassWater) / volume;
}

}  // namespace

// ------------------------------------------------------------ properties and amounts

void ASSIGNPROPERTIES(PropertyTable& props, int64 n) {
  // Rows above n stay at the default SoluteProperty, as do all fields that a solute's type does
  // not set.
  props.fill(SoluteProperty{});
  for (int64 id = 1; id <= n; ++id) {
    SoluteProperty& p = props[static_cast<std::size_t>(id - 1)];
    p.SoluteType = DENSITY_RELATED::GETTYPE(id);
    switch (p.SoluteType) {
      case 'E':
        // Electrolytes read their factors, name and molar mass from the E store; outputs not
        // needed are passed as null.
        DENSITY_E::GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, &p.NuTotal, nullptr, nullptr, nullptr,
                                  nullptr, &p.IonStrXMax, &p.AuxLimit, &p.IonStrFactor, &p.IonStrXFactor,
                                  &p.EquivPerMole, &p.EquivFactorX, &p.MolarMass,
                                  std::span<char>(p.Name.data(), 30));
        break;
      case 'A': {
        real factors[6];
        DENSITY_A::GET_A_PROPERTY(id, {.NAME = std::span<char>(p.Name.data(), 30),
                                       .MOLARMASS = &p.MolarMass,
                                       .VMX = &p.NuTotal,
                                       .CHARGEFACTORS = factors});
        // The added-salt store returns the six factors as one array in this fixed order.
        p.IonStrXMax = factors[0];
        p.AuxLimit = factors[1];
        p.IonStrFactor = factors[2];
        p.IonStrXFactor = factors[3];
        p.EquivPerMole = factors[4];
        p.EquivFactorX = factors[5];
        break;
      }
      case 'N':
        DENSITY_N::GET_N_PROPERTY(id, std::span<char>(p.Name.data(), 30), &p.MolarMass);
        // Neutrals carry no ions: NuTotal 1 counts one particle per mole, and both limits are set
        // to 100.
        p.IonStrXMax = 100;
        p.AuxLimit = 100;
        p.NuTotal = 1;
        break;
      default:
        break;
    }
  }
}

real CALCMOLESCOMPONENT(const real* MOLES_CATIONS, const real* MOLES_ANIONS, const fort::FRef<real, 1>& CATCHRG,
                        const fort::FRef<real, 1>& ANCHRG, int64 iCat, int64 iAn, int64 nCations, int64 nAnions) {
  const real mc = MOLES_CATIONS[iCat - 1], ma = MOLES_ANIONS[iAn - 1];
  // A missing ion means no salt, and returning here keeps a possibly zero S from being used as a
  // divisor.
  if (mc == 0 || ma == 0) return 0;
  real S = 0, SA = 0;
  for (int64 i = 1; i <= nCations; ++i) S += MOLES_CATIONS[i - 1] * CATCHRG(i);
  for (int64 j = 1; j <= nAnions; ++j) SA += MOLES_ANIONS[j - 1] * ANCHRG(j);
  S += SA;
  real VM = 0, VX = 0;
  DENSITY_RELATED::VCALC(VM, VX, CATCHRG(iCat), ANCHRG(iAn));
  return ((2 * mc) * ma) * fort::sqrt((CATCHRG(iCat) * ANCHRG(iAn)) / (VM * VX)) / S;
}

void ASSIGNAMOUNTS(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                   const fort::FRef<real, 1>& ANCHRG, const PropertyTable& props, AmountTable& amounts,
                   SoluteAmount& water, int64 nCations, int64 nAnions, int64 n, std::string_view STRPHASE) {
  int64 rowC = 0;
  const std::string_view phase = fort::trim(STRPHASE);
  // The phase code picks the block of MOLES_SPECIES rows: AQ uses cations row 1, anions row 2,
  // neutrals row 3; LI uses rows 6, 7 and 8. Trailing blanks in the code are ignored.
  if (phase == "AQ") {
    rowC = 1;
  } else if (phase == "LI") {
    rowC = 6;
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the phase code (\"',A,'\") is neither AQ nor LI.',/,1X,'Stop in routine "
                "AssignAmounts.')",
                STRPHASE);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const int64 rowA = rowC + 1, rowN = rowC + 2;
  // The first kMaxIons columns are copied into flat arrays for CALCMOLESCOMPONENT.
  real cations[kMaxIons], anions[kMaxIons];
  for (int64 i = 1; i <= kMaxIons; ++i) {
    cations[i - 1] = MOLES_SPECIES(rowC, i);
    anions[i - 1] = MOLES_SPECIES(rowA, i);
  }
  for (int64 id = 1; id <= n; ++id) {
    SoluteAmount& a = amount(amounts, id);
    switch (DENSITY_RELATED::GETTYPE(id)) {
      case 'E':
      case 'A': {
        int64 c = 0, an = 0;
        // E and A solutes are ion pairs, so both ion numbers are requested together.
        DENSITY_RELATED::GETSPECIES(id, &c, &an);
        a.Moles = CALCMOLESCOMPONENT(cations, anions, CATCHRG, ANCHRG, c, an, nCations, nAnions);
        break;
      }
      case 'N': {
        int64 k = 0;
        DENSITY_RELATED::GETSPECIES(id, nullptr, nullptr, &k);
        // A neutral solute reads its own species column; column 1 of the neutral row is water,
        // read after the loop.
        a.Moles = MOLES_SPECIES(rowN, k);
        break;
      }
      default:
        break;
    }
    // Mass in grams from the molar mass; an unused row keeps zero moles and zero mass.
    a.Mass = a.Moles * property(props, id).MolarMass;
  }
  water.Moles = MOLES_SPECIES(rowN, 1);
}

// Each model returns the binary density RHO and apparent molar volume VPHI for the given moles of
// solute in molesWater of water; an unknown type, a blank unused row included, is fatal.
void DENSSINGLESOLUTE(real T, real moles, real molesWater, int64 ID, real& RHO, real& VPHI) {
  const char type = DENSITY_RELATED::GETTYPE(ID);
  switch (type) {
    case 'E':
      DENSITY_E::DENS_E_SOLUTE(T, moles, molesWater, ID, RHO, VPHI);
      return;
    case 'N':
      DENSITY_N::DENS_N_SOLUTE(T, moles, molesWater, ID, RHO, VPHI);
      return;
    case 'A':
      DENSITY_A::DENS_A_SOLUTE(T, moles, molesWater, ID, RHO, VPHI);
      return;
    default:
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - solute type \"',A,'\" not recognised (should be E, A,',/,1X,'or N). Solute id = ',"
                  "I3,'. Stop in routine DensSingleSolute.')",
                  std::string_view(&type, 1), ID);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

// ------------------------------------------------------------ mixture rules

void DENSAQUMIXTURE(real T, const PropertyTable& props, const AmountTable& amounts, const SoluteAmount& water,
                    real& density, real& volume, int64 n, int64 iMethod) {
  const bool solutes = any_solute(amounts, n);
  // Water alone gives the pure-water density, before the method is checked.
  if (water.Moles > 0 && !solutes) {
    density = DENSITY_RELATED::DENSWATER(T);
    volume = water.Moles * kMolarMassWater / density;
    return;
  }
  if (iMethod < 1 || iMethod > 4) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the value of iMethod (',I2,') is either unassigned',/,1X,'or outside the valid range "
                "of 1-4. Stop in routine ','DensAquMixture.')",
                iMethod);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Only a phase with neither water nor solutes reaches this; methods 3 and 4 go on and stop for
  // lack of water.
  if (!solutes && iMethod <= 2) {  // nothing in the phase: nothing to weigh
    density = 0;
    volume = 0;
    return;
  }
  if (iMethod <= 2) {
    mix_equal_mass(T, props, amounts, water, density, volume, n, iMethod);
  } else {
    mix_equal_ionic_strength(T, props, amounts, water, density, volume, n, iMethod);
  }
}

// The organic liquid is treated as an ideal mixture: water at its pure density plus each present
// solute at the apparent molar volume of its pure form (zero water).
void DENSLIQMIXTURE(real T, const PropertyTable&, const AmountTable& amounts, const SoluteAmount& water,
                    real& density, real& volume, int64 n, int64) {
  const real rhoWater = DENSITY_RELATED::DENSWATER(T);
  volume = water.Moles * kMolarMassWater / rhoWater;
  real mass = water.Moles * kMolarMassWater;
  for (int64 i = 1; i <= n; ++i) {
    const SoluteAmount& a = amount(amounts, i);
    if (!(a.Moles > 0)) continue;
    real rho = 0, vphi = 0;
    DENSSINGLESOLUTE(T, a.Moles, 0, i, rho, vphi);
    volume += a.Moles * vphi;
    mass += a.Mass;
  }
  // Zero volume, with nothing present, gives density 0 instead of a division by zero.
  density = volume > 0 ? mass / volume : 0;
}

// ------------------------------------------------------------ the entry

void CALCDENSITY(real TempK, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                 const fort::FRef<real, 1>& ANCHRG, real* RhoAq, real* RhoLiq, const fort::FRef<real, 1>* RHOSOLIDS,
                 real* VolAq, real* VolLiq, const fort::FRef<real, 1>* VOLSOLIDS, int64 nCations, int64 nAnions,
                 int64, int64 nSolids, const int64* iMethodAq, const int64* iMethodLiq,
                 const fort::FRef<int64, 1>* iUser, const fort::FRef<real, 1>* User, fort::FChar<200>* strUser) {
  // An iUser flag equal to 1 requests an output that must then be passed: iUser(1) the data screen
  // with its name in strUser, iUser(2) the solute amounts in User.
  if (iUser != nullptr) {
    if ((*iUser)(1) == 1 && strUser == nullptr) stop_missing_argument("strUser", "iUser(1)", (*iUser)(1));
    if ((*iUser)(2) == 1 && User == nullptr) stop_missing_argument("User", "iUser(2)", (*iUser)(2));
  }
  // The property table is built on the first call; firstCall is cleared only at the end of a
  // completed call, so an early return rebuilds it next time.
  if (firstCall) {
    nSolutesTable = DENSITY_RELATED::GETNUMSOLUTES();
    ASSIGNPROPERTIES(SOLUTEPROPERTIES, nSolutesTable);
  }
  const int64 n = nSolutesTable;
  clear_amounts(SOLUTEAMOUNTS, n);
  SoluteAmount water;

  // One liquid phase; false when a failed screen ends the call.
  auto liquid = [&](std::string_view code, real* rho, real* vol, bool aqueous) {
    // The water amount is shared by both phases; ASSIGNAMOUNTS overwrites it each time.
    ASSIGNAMOUNTS(MOLES_SPECIES, CATCHRG, ANCHRG, SOLUTEPROPERTIES, SOLUTEAMOUNTS, water, nCations, nAnions, n,
                  code);
    if (iUser != nullptr && (*iUser)(1) == 1) {
      (*iUser)(1) = CHECKDATA(TempK, SOLUTEAMOUNTS, n, *strUser);
      if ((*iUser)(1) != 0) return false;
    }
    // An empty phase leaves its outputs untouched and sets iUser(1) to -1.
    if (!(water.Moles > 0) && !any_solute(SOLUTEAMOUNTS, n)) {
      // Neither water nor a solute: nothing to compute.
      if (iUser != nullptr) (*iUser)(1) = -1;
      return true;
    }
    real density = 0, volume = 0;
    if (aqueous) {
      // A missing iMethodAq passes 0, which DENSAQUMIXTURE rejects once a solute is present.
      DENSAQUMIXTURE(TempK, SOLUTEPROPERTIES, SOLUTEAMOUNTS, water, density, volume, n,
                     iMethodAq != nullptr ? *iMethodAq : 0);
    } else {
      DENSLIQMIXTURE(TempK, SOLUTEPROPERTIES, SOLUTEAMOUNTS, water, density, volume, n,
                     iMethodLiq != nullptr ? *iMethodLiq : 0);
    }
    if (rho != nullptr) *rho = density;
    if (vol != nullptr) *vol = volume;
    return true;
  };

  // A phase is computed only if one of its outputs is requested, AQ before LI; SOLUTEAMOUNTS ends
  // holding the last phase assigned.
  if ((RhoAq != nullptr || VolAq != nullptr) && !liquid("AQ", RhoAq, VolAq, true)) return;
  if ((RhoLiq != nullptr || VolLiq != nullptr) && !liquid("LI", RhoLiq, VolLiq, false)) return;

  if (RHOSOLIDS != nullptr || VOLSOLIDS != nullptr) {
    for (int64 id = 1; id <= nSolids; ++id) {
      // Solids are read from row 4, one column per solid.
      const real moles = MOLES_SPECIES(4, id);
      real molarVolume = 0, density = 0;
      // A solid that is absent or fails its data screen gets zero molar volume and density instead
      // of a stop.
      if (moles > 0 && CHECKDATASOLID(TempK, id) == 0) DENSITY_S::DENS_SOLID(TempK, id, molarVolume, density);
      if (VOLSOLIDS != nullptr) (*VOLSOLIDS)(id) = moles * molarVolume;
      if (RHOSOLIDS != nullptr) (*RHOSOLIDS)(id) = density;
    }
  }
  firstCall = false;
  // User receives the solute moles of the last liquid phase assigned, not both phases.
  if (iUser != nullptr && (*iUser)(2) == 1)
    for (int64 i = 1; i <= n; ++i) (*User)(i) = amount(SOLUTEAMOUNTS, i).Moles;
}

// ------------------------------------------------------------ partial molar volumes

void CALCPARMOLVOL(real T, const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& CATCHRG,
                   const fort::FRef<real, 1>& ANCHRG, real& result, int64 nCations, int64 nAnions, const int64* iCat,
                   const int64* iAn, const int64* iNeut, const int64* iMethodAq, const int64* iMethodLiq,
                   const fort::FRef<int64, 1>* IUSER, const fort::FRef<real, 1>* USER) {
  // Exactly one phase must be chosen, by passing its method.
  const bool AQPHASE = iMethodAq != nullptr, LIPHASE = iMethodLiq != nullptr;
  if (AQPHASE == LIPHASE) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - a partial molar volume calculation can be carried',/,1X,'out either for an aqueous "
                "phase or a (organic) liquid phase',/,1X,'but not both at the same time. Either both have been',/,1X,"
                "'specified, or neither can be carried out (perhaps because',/,1X,'one of the required optional "
                "arguments is missing). Stop in',/,1X,'routine CalcParMolVol.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // An electrolyte needs both iCat and iAn; passing only one of them counts as neither and is
  // fatal.
  const bool electrolyte = iCat != nullptr && iAn != nullptr, neutral = iNeut != nullptr;
  if (electrolyte == neutral) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - a solution component must be specified as either an',/,1X,'electrolyte (arguments "
                "iCat, iAn), or a neutral solute or',/,1X,'water (argument iNeut), and not both at the same time.',/,"
                "1X,'Either both have been specified, or an argument is missing.',/,1X,'Stop in routine "
                "CalcParMolVol.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Neutral species 1 is water, which has no solute ID, so ISOL stays 0 for it.
  const bool WATERCALC = neutral && *iNeut == 1;
  int64 ISOL = 0;
  if (electrolyte) {
    ISOL = DENSITY_RELATED::GETID(iCat, iAn);
  } else if (!WATERCALC) {
    ISOL = DENSITY_RELATED::GETID(nullptr, nullptr, iNeut);
  }
  // Uses its own property table and first-call flag, separate from those of CALCDENSITY.
  if (firstCallParMolVol) {
    nSolutesParMolVol = DENSITY_RELATED::GETNUMSOLUTES();
    ASSIGNPROPERTIES(PARMOLVOLPROPERTIES, nSolutesParMolVol);
    firstCallParMolVol = false;
  }
  const PropertyTable& props = PARMOLVOLPROPERTIES;
  const int64 n = nSolutesParMolVol;
  clear_amounts(SOLUTEAMOUNTS, n);
  SoluteAmount water;
  ASSIGNAMOUNTS(MOLES_SPECIES, CATCHRG, ANCHRG, props, SOLUTEAMOUNTS, water, nCations, nAnions, n,
                AQPHASE ? "AQ" : "LI");

  bool allZero = water.Moles == 0;
  real TOTALMOLES = water.Moles;
  for (int64 i = 1; i <= n; ++i) {
    allZero = allZero && amount(SOLUTEAMOUNTS, i).Moles == 0;
    TOTALMOLES += amount(SOLUTEAMOUNTS, i).Moles;
  }
  if (allZero) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the input amounts of water and all solutes are all',/,1X,'zero. Stop in routine "
                "CalcParMolVol.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  for (int64 i = 1; i <= n; ++i) {
    SoluteAmount& a = amount(SOLUTEAMOUNTS, i);
    // Amounts become mole fractions summing to 1, so the step sizes below are relative to a
    // one-mole mixture.
    a.Moles /= TOTALMOLES;
    a.Mass = a.Moles * property(props, i).MolarMass;
  }
  water.Moles /= TOTALMOLES;
  // BASEAMOUNT is the mole fraction of the component being differentiated.
  const real BASEAMOUNT = WATERCALC ? water.Moles : amount(SOLUTEAMOUNTS, ISOL).Moles;

  // DESCRIPTION: pure water, or a single solute without water.
  int64 NGTZERO = 0;
  for (int64 i = 1; i <= n; ++i)
    if (amount(SOLUTEAMOUNTS, i).Moles > 0) ++NGTZERO;
  const bool PUREWATER = NGTZERO == 0;
  const bool PURESOLUTE = !(water.Moles > 0) && NGTZERO == 1;

  real rho = 0, vphi = 0;
  if (PUREWATER && WATERCALC) {
    // In pure water the water partial molar volume is its molar volume, molar mass over pure
    // density.
    result = kMolarMassWater / DENSITY_RELATED::DENSWATER(T);
    return;
  }
  if (PUREWATER) {
    // A solute in pure water gets the apparent molar volume its binary model gives at its amount,
    // here zero.
    DENSSINGLESOLUTE(T, BASEAMOUNT, water.Moles, ISOL, rho, vphi);
    result = vphi;
    return;
  }
  // A single solute without water gets its molar mass over its pure density.
  if (PURESOLUTE && !WATERCALC && BASEAMOUNT > 0) {
    DENSSINGLESOLUTE(T, BASEAMOUNT, water.Moles, ISOL, rho, vphi);
    result = property(props, ISOL).MolarMass / rho;
    return;
  }

  const bool method4 = AQPHASE && *iMethodAq == 4;
  enum class Scheme { central, forward, backward } scheme = Scheme::central;
  // Forward steps for water and for an absent component, whose amount cannot go below zero; method
  // 4 with a present component steps downwards only.
  if (WATERCALC) {
    scheme = Scheme::forward;
  } else if (BASEAMOUNT == 0) {
    scheme = Scheme::forward;
    if (method4)
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Warning - calculations of partial molar volumes of',/,1X,'components that are present at "
                  "zero concentration (and which',/,1X,'therefore require forward differencing) may take the total',/,"
                  "1X,'concentration of the solution outside allowable limits for',/,1X,'some density estimation "
                  "methods. Continue...')");
  } else if (method4) {
    scheme = Scheme::backward;
  }
  real total = water.Moles;
  for (int64 i = 1; i <= n; ++i) total += amount(SOLUTEAMOUNTS, i).Moles;
  // The step is 0.1% of the base amount, or 1e-7 of the total when the base is zero. Example: base
  // 0.2 gives AINC 0.0002 and amounts 0.2004, 0.2002, 0.2, 0.1998, 0.1996.
  const real AINC = BASEAMOUNT != 0 ? 0.001Q * BASEAMOUNT : 1e-7Q * total;
  const real AMOUNT[5] = {BASEAMOUNT + 2 * AINC, BASEAMOUNT + AINC, BASEAMOUNT, BASEAMOUNT - AINC,
                          BASEAMOUNT - 2 * AINC};
  // Central uses all five points, forward the first three (base and above), backward the last
  // three (base and below).
  const int64 JMIN = scheme == Scheme::backward ? 3 : 1;
  const int64 JMAX = scheme == Scheme::central ? 5 : (scheme == Scheme::forward ? 3 : 5);
  real DVALX[5] = {0, 0, 0, 0, 0};
  for (int64 j = JMIN; j <= JMAX; ++j) {
    const real a = AMOUNT[j - 1];
    // Only the component's own amount changes; the other mole amounts stay, so the total moves by
    // the step.
    if (WATERCALC) {
      water.Moles = a;
    } else {
      amount(SOLUTEAMOUNTS, ISOL).Moles = a;
      amount(SOLUTEAMOUNTS, ISOL).Mass = a * property(props, ISOL).MolarMass;
    }
    real density = 0, volume = 0;
    if (AQPHASE) {
      DENSAQUMIXTURE(T, props, SOLUTEAMOUNTS, water, density, volume, n, *iMethodAq);
    } else {
      DENSLIQMIXTURE(T, props, SOLUTEAMOUNTS, water, density, volume, n, *iMethodLiq);
    }
    DVALX[j - 1] = volume;
  }
  switch (scheme) {
    case Scheme::central:
      // Five-point central difference of the volume with respect to the amount.
      result = (-DVALX[0] + 8 * DVALX[1] - 8 * DVALX[3] + DVALX[4]) / (12 * AINC);
      break;
    case Scheme::forward:
      // Three-point one-sided differences, second order in AINC.
      result = (-DVALX[0] + 4 * DVALX[1] - 3 * DVALX[2]) / (2 * AINC);
      break;
    case Scheme::backward:
      result = (3 * DVALX[2] - 4 * DVALX[3] + DVALX[4]) / (2 * AINC);
      break;
  }
  // When IUSER(1) is 1, USER(1) gets the component's volume contribution, base amount times
  // partial molar volume, otherwise 0.
  if (IUSER != nullptr && USER != nullptr) (*USER)(1) = (*IUSER)(1) == 1 ? BASEAMOUNT * result : 0;
}

// Puts both property tables back to their first-call state, so the next CALCDENSITY or
// CALCPARMOLVOL rebuilds its table from the link table.
void reset_state() {
  SOLUTEPROPERTIES.fill(SoluteProperty{});
  nSolutesTable = 0;
  firstCall = true;
  PARMOLVOLPROPERTIES.fill(SoluteProperty{});
  nSolutesParMolVol = 0;
  firstCallParMolVol = true;
}

}  // namespace DENSITY_ROUTINES
