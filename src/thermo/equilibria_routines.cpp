/*
 * Builds equilibrium constants from the Gibbs energies of formation given by CHEMMODEL_ROUTINES,
 * reading each reaction from NREACTION_R: slots 1 to 4 are reactants and slot 5 is the product,
 * each with a type, a species and a stoichiometric number. EQLCONSTANT turns ΔG into K.
 * REACTION_PRODUCT multiplies the mole-fraction K by the activity product of the reactants in
 * whichever liquid phase exists, and SAT_RATIO builds on it for pure and mixed solids. The
 * gas-phase helpers, the deliquescence fit and the diagnostic listing stand on their own. A Gibbs
 * energy of -99 marks missing data, and every fatal case ends in WWWSTOPPROGRAM.
 */
#include "thermo/equilibria_routines.h"

#include "common/general_routines.h"
#include "common/modesofuse.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"

namespace EQUILIBRIA_ROUTINES {

namespace {

constexpr real R = 8.3144Q;
// -ln(1000/18.0152): one solute on the molality basis.
constexpr real MolalityTerm = -4.016539432984144207330801620164520Q;

// Types 1 to 3 form the aqueous phase and 6 to 8 the second liquid phase, as the phase checks in
// REACTION_PRODUCT use them.
bool is_liquid_type(int64 t) { return (t >= 1 && t <= 3) || (t >= 6 && t <= 8); }
// Water is species 1 of type 3 or 8; as a reactant it keeps the mole-fraction basis even when "ML"
// is asked for.
bool is_water(int64 t, int64 s) { return s == 1 && (t == 3 || t == 8); }
// -99 is the sentinel that GIBBS_ENERGY_FORMATION returns for a species without data.
bool no_gibbs_energy(real G) { return fort::abs(G + 99.0Q) < 0.0001Q; }

}  // namespace

// Sums n G over the used reactant slots and the product, giving ΔG = n_p G_p - Σ n_i G_i and K_MF
// = exp(-ΔG/RT). For "ML", each non-water liquid reactant adds n MolalityTerm and a liquid product
// subtracts it. Example: one solid formed from two aqueous ions with n = 1 gives SUM_FACTOR =
// -8.033, so K_ML = K_MF / 3081, that is K_MF / 55.51^2.
real EQLCONSTANT(real T, int64 r, std::string_view basis) {
  using CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION;
  using REFERENCE2::NREACTION_R;
  real SUM_G_REACTANTS = 0.0Q;
  real SUM_FACTOR = 0.0Q;
  for (int64 i = 1; i <= 4; ++i) {
    const int64 t = NREACTION_R(i, 1, r);
    // Unused slots may appear anywhere among the four and are skipped, not treated as the end of
    // the list.
    if (t == REFERENCE2::nUnused) continue;
    const int64 s = NREACTION_R(i, 2, r);
    const real n = static_cast<real>(NREACTION_R(i, 3, r));
    const real GIBBS_R = GIBBS_ENERGY_FORMATION(T, t, s);
    if (no_gibbs_energy(GIBBS_R)) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error in function EqlConstant: no Gibbs energy',/,1X,"
                  "'available for one of the reactants in reaction ',I2,'.',/,1X,'Stop.')",
                  r);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    SUM_G_REACTANTS += n * GIBBS_R;
    if (!is_water(t, s) && is_liquid_type(t)) SUM_FACTOR += n * MolalityTerm;
  }
  const int64 t = NREACTION_R(5, 1, r);
  const int64 s = NREACTION_R(5, 2, r);
  const real n = static_cast<real>(NREACTION_R(5, 3, r));
  // A reaction row without a product has no Gibbs energy for it either.
  const real GIBBS_P = (t == REFERENCE2::nUnused) ? -99.0Q : GIBBS_ENERGY_FORMATION(T, t, s);
  if (no_gibbs_energy(GIBBS_P)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error in function EqlConstant: no Gibbs energy',/,1X,"
                "'available for the product of reaction ',I2,'. Stop.')",
                r);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // A liquid-phase product counts on the molality basis, water included.
  if (is_liquid_type(t)) SUM_FACTOR -= n * MolalityTerm;
  const real SUM_G_PRODUCT = n * GIBBS_P;
  const real DELTAG = SUM_G_PRODUCT - SUM_G_REACTANTS;
  // Trailing blanks in basis are trimmed, so a padded "MF  " is accepted.
  const std::string_view code = fort::trim(basis);
  if (code == "MF") return fort::exp(-(DELTAG / (R * T)));
  if (code == "ML") return fort::exp(-(DELTAG / (R * T)) + SUM_FACTOR);
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error: choice of equilibrium constant type (\"',A,'\") not',/,1X,"
              "'recognised. Stop in routine EqlConstant.')",
              code);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// K = exp(-ΔG/RT) with ΔG = nu1 G1 + nu2 G2 - nuS G_solid. Both gas energies are fetched before
// the check for a missing gas, and a gas index of -99 adds nothing.
real FKSOLID_TO_GAS(real T, int64 s, int64 nuS, int64 g1, int64 nu1, int64 g2, int64 nu2) {
  using CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION;
  const real G_SOLID = GIBBS_ENERGY_FORMATION(T, 4, s);
  const real G_GAS1 = (g1 != -99) ? GIBBS_ENERGY_FORMATION(T, 5, g1) : 0.0Q;
  const real G_GAS2 = (g2 != -99) ? GIBBS_ENERGY_FORMATION(T, 5, g2) : 0.0Q;
  if (g1 == -99 && g2 == -99) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - attempting to calculate a solid -> gas reaction for',/,1X,"
                "'solid (',I2,') but no gas(es) are identified. Stop in',/,1X,'function fKSolid_to_Gas.')",
                s);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // An absent gas has G = 0, so its stoichiometric number does not count.
  const real DELTAG =
      (static_cast<real>(nu1) * G_GAS1 + static_cast<real>(nu2) * G_GAS2) - static_cast<real>(nuS) * G_SOLID;
  return fort::exp(-(DELTAG / (R * T)));
}

// The mole total is the moles of air in V at T and P plus the moles of every gas of type 5, so p_g
// = x_g P. Example: 0.01 mol of g in a total of 1 mol at P = 1 atm gives 0.01 atm.
real PARTIAL_PRESSURE(real T, real P, real V, const fort::FRef<real, 2>& MOLES, int64 g) {
  real TOTAL_MOLES_GAS = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
  for (int64 i = 1; i <= SPECIES::nGases; ++i) TOTAL_MOLES_GAS += MOLES(5, i);
  return (MOLES(5, g) / TOTAL_MOLES_GAS) * P;
}

real REACTION_PRODUCT(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES,
                      const fort::FRef<real, 2>& ACTCOEFFS, int64 tp, int64 sp) {
  using REFERENCE2::IFLAG_REACTIONS_R;
  using REFERENCE2::NREACTION_R;
  const real SUMAQ = GENERAL_ROUTINES::SUM_MOLES(MOLES, "l");
  const real SUMOTHER = GENERAL_ROUTINES::SUM_MOLES(MOLES, "o");
  // Both liquid phase totals zero means no phase can hold the reactants; this is fatal rather than
  // a zero result.
  if (SUMAQ == 0 && SUMOTHER == 0) {
    fort::write(UNITS::nUnit_Err, "(/,1X,'Error in function Reaction_Product: neither liquid',/,1X,'phase exists. Stop.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (tp <= 3 && SUMAQ == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the product (',I1,',',I2,') is an aqueous species',/,1X,"
                "'but the aqueous phase does not exist. Stop in function',/,1X,'Reaction_Product.')",
                tp, sp);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (tp >= 6 && tp <= 8 && SUMOTHER == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the product (',I1,',',I2,') is a species belonging',/,1X,"
                "'to the second (other) liquid phase, but that phase does not',/,1X,"
                "'exist. Stop in function Reaction_Product.')",
                tp, sp);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // IFLAG_REACTIONS_R maps a species to the reaction that forms it.
  const int64 IRXN = IFLAG_REACTIONS_R(tp, sp);
  // No reaction forms the species: nothing can be in equilibrium with it.
  if (IRXN <= 0) return 0.0Q;
  real ACT_PROD = 1.0Q;
  for (int64 i = 1; i <= 4; ++i) {
    const int64 ITYPE_R = NREACTION_R(i, 1, IRXN);
    if (ITYPE_R == REFERENCE2::nUnused) continue;
    const int64 ISPECIES_R = NREACTION_R(i, 2, IRXN);
    const int64 ISTOICH_R = NREACTION_R(i, 3, IRXN);
    // Only liquid-phase reactants are allowed, because each factor is a mole fraction within a
    // liquid phase.
    if (!is_liquid_type(ITYPE_R)) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - reactant number ',I1,' for reaction ',I3,' (type ',/,1X,I1,', species ',I2,"
                  "') is not a liquid phase species. Stop',/,1X,'in function Reaction_Product.')",
                  i, IRXN, ITYPE_R, ISPECIES_R);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    // The species itself when its phase exists, otherwise its counterpart in
    // the other liquid phase, provided that one can be formed there.
    const bool aqueous = ITYPE_R <= 3;
    const real own = aqueous ? SUMAQ : SUMOTHER;
    int64 ITYPE_RTMP = ITYPE_R;
    real SUMM = own;
    // The test !(own > 0) also sends a non-positive or NaN phase total to the other phase.
    if (!(own > 0)) {
      // The counterpart type is offset by 5, so aqueous type 1 pairs with type 6 and type 8 with
      // type 3.
      ITYPE_RTMP = aqueous ? ITYPE_R + 5 : ITYPE_R - 5;
      SUMM = aqueous ? SUMOTHER : SUMAQ;
      const int64 formedBy = IFLAG_REACTIONS_R(ITYPE_RTMP, ISPECIES_R);
      // The counterpart counts only if a reaction forms it and that reaction is active.
      if (formedBy == 0 || ACTIVEREACTIONS(formedBy) == 0) return 0.0Q;
    }
    const real n = MOLES(ITYPE_RTMP, ISPECIES_R);
    // A missing reactant makes the whole product zero, so the function returns at once.
    if (!(n > 0)) return 0.0Q;
    // Each activity is the mole fraction in the phase used times its activity coefficient, raised
    // to the stoichiometric number.
    ACT_PROD = ACT_PROD * fort::ipow((n / SUMM) * ACTCOEFFS(ITYPE_RTMP, ISPECIES_R), ISTOICH_R);
  }
  return ACT_PROD * EQLCONSTANT(T, IRXN, "MF");
}

// Both liquid phases empty is fatal, as in REACTION_PRODUCT.
real SAT_RATIO(real T, const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES,
               const fort::FRef<real, 2>& ACTCOEFFS, int64 s, int64 kind) {
  if (GENERAL_ROUTINES::SUM_MOLES(MOLES, "l") == 0 && GENERAL_ROUTINES::SUM_MOLES(MOLES, "o") == 0) {
    fort::write(UNITS::nUnit_Err, "(/,/,1X,'Error in function Sat_Ratio: there are no liquid',/,1X,'phases. Stop')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Kind 1 is the pure solid. Any other kind is treated as a component of the solid mixture of
  // type 9.
  if (kind == 1) return REACTION_PRODUCT(T, ACTIVEREACTIONS, MOLES, ACTCOEFFS, 4, s);
  const real MOLES_OF_MIXED_SOLID = GENERAL_ROUTINES::SUM_MOLES(MOLES, "m");
  if (MOLES_OF_MIXED_SOLID == 0) return 0.0Q;
  // In an ideal mixture the activity of a component equals its mole fraction, so the reaction
  // product is divided by it. Example: x = 0.5 and a reaction product of 0.5 give a ratio of 1.
  const real XSOLID_IN_MIX = MOLES(9, s) / MOLES_OF_MIXED_SOLID;
  // A component absent from the mixture has no saturation ratio of its own.
  if (!(XSOLID_IN_MIX > 0)) return 0.0Q;
  return REACTION_PRODUCT(T, ACTIVEREACTIONS, MOLES, ACTCOEFFS, 9, s) / XSOLID_IN_MIX;
}

real CALC_RH_DELIQUESCENCE(real T, int64 s) {
  // Indices above 30 pass this check when nSolids allows them.
  if (s < 1 || s > SPECIES::nSolids) {
    fort::write(UNITS::nUnit_Err,
                "(1X,'Error - temperature or salt reference number out ',/,' of range. T = ',F6.2,"
                "', salt ref. = ',I2,'.',/,' Stop in Calc_RH_Deliquescence.')",
                T, s);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The solids of organic compounds are never switched off.
  if (s > 30) return 1.0Q;
  using REFERENCE2::COEFFS_RHD_R;
  // COEFFS_RHD_R columns: 1 and 2 bound the valid T range, 3 is the humidity used outside it, and
  // 4 to 7 are the fit coefficients.
  const real LOW_LIMIT_T = COEFFS_RHD_R(s, 1), HIGH_LIMIT_T = COEFFS_RHD_R(s, 2), SPECIAL_CASE_RH = COEFFS_RHD_R(s, 3);
  // A tolerance of 1e-6 K keeps T equal to a limit inside the range.
  if (NUMBER_TESTS::LESS(T, LOW_LIMIT_T, 1.0e-6Q) || NUMBER_TESTS::GREATER(T, HIGH_LIMIT_T, 1.0e-6Q)) {
    // Outside the fit: the humidity given for that case, else 0 so that the
    // solid is switched off at any fixed relative humidity.
    return SPECIAL_CASE_RH > 0 ? SPECIAL_CASE_RH : 0.0Q;
  }
  const real a = COEFFS_RHD_R(s, 4), b = COEFFS_RHD_R(s, 5), c = COEFFS_RHD_R(s, 6), d = COEFFS_RHD_R(s, 7);
  // The fit a + b T + c ln T + d / T is raised by a fixed 0.01 in humidity fraction.
  return a + b * T + c * fort::log(T) + d / T + 0.01Q;
}

void VERIFY_THERMO(real T) {
  using CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION;
  using REFERENCE2::NREACTION_R;
  // Nothing is written in www mode.
  if (MODESOFUSE::ModeIsWww) return;
  fort::write(UNITS::nUnit_Dia, "(/,/,1X,'Reaction      ln(K)       Type    Species    Name')");
  for (int64 r = 1; r <= REFERENCE2::nReactionsMax; ++r) {
    const int64 tp = NREACTION_R(5, 1, r);
    // The table ends at the first row whose product slot is unused, so later rows are never
    // listed.
    if (tp == REFERENCE2::nUnused) break;
    const int64 sp = NREACTION_R(5, 2, r);
    // Unlike EQLCONSTANT, missing data is not fatal here; the row is printed with ln K = -99.
    bool FULL_DATA = true;
    real SUM_G_REACTANTS = 0.0Q;
    real SUM_G_PRODUCT = 0.0Q;
    for (int64 i = 1; i <= 4; ++i) {
      const int64 t = NREACTION_R(i, 1, r);
      if (t == REFERENCE2::nUnused) continue;
      const real GIBBS_R = GIBBS_ENERGY_FORMATION(T, t, NREACTION_R(i, 2, r));
      if (no_gibbs_energy(GIBBS_R)) {
        FULL_DATA = false;
      } else {
        SUM_G_REACTANTS += static_cast<real>(NREACTION_R(i, 3, r)) * GIBBS_R;
      }
    }
    const real GIBBS_P = GIBBS_ENERGY_FORMATION(T, tp, sp);
    if (no_gibbs_energy(GIBBS_P)) {
      FULL_DATA = false;
    } else {
      SUM_G_PRODUCT = static_cast<real>(NREACTION_R(5, 3, r)) * GIBBS_P;
    }
    real value = -99.0Q;
    if (FULL_DATA) {
      // Mole-fraction basis, the same as EQLCONSTANT with "MF".
      real EQL_CONSTANT = fort::exp(-((SUM_G_PRODUCT - SUM_G_REACTANTS) / (R * T)));
      // A solid is listed by its dissolution constant.
      if (tp == 4 || tp == 9) EQL_CONSTANT = 1.0Q / EQL_CONSTANT;
      value = fort::log(EQL_CONSTANT);
    }
    fort::write(UNITS::nUnit_Dia, "(1X,2X,I5,5X,F10.6,6X,I2,5X,I4,7X,A)", r, value, tp, sp,
                REFERENCE1::NAMES_SPECIES_R(tp, sp));
  }
}

}  // namespace EQUILIBRIA_ROUTINES
