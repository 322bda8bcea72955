/*
 * Computes the activity coefficients of the species of one liquid phase (row 1 cations, row 2
 * anions, row 3 neutrals). It combines up to three models, each on its own basis: the DOD model
 * for ions and water, a single-solute model for the neutral in slot 2, and the organic models for
 * the neutrals from slot 3 on. ACTIVITY_COEFFS checks the shapes and flags the species wanted for
 * the MODE, then runs the parts. It converts the results to the mole-fraction basis of the whole
 * phase, through ZULEXTENDED for slot 2 and, when organics are present too, through COMBINEJAS,
 * which adds the ion–organic terms of IONORGINTERACT. TLAST and MODELLAST record the temperature
 * and model of the DOD parameter set in the store, and reset_state clears them. The work lists are
 * shared by all calls, so calls must not overlap.
 */
#include "activity/actcoeffcalcs_routines.h"

#include "activity/otheractcoeff_routines.h"
#include "activity/zulextcalcs_routines.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/modesofuse.h"
#include "common/units.h"
#include "dod/dod_ion_activity.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/fformat.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/species.h"

namespace ACTCOEFFCALCS_ROUTINES {

namespace {

// Capacities of the DOD lists: cations, anions, neutrals.
constexpr int64 kCat = 13, kAn = 26, kNeut = 22;
// First neutral slot of the organic compounds.
constexpr int64 ISTARTN = 3;
// Largest magnitude of an ion-organic interaction term.
constexpr real kMixTermLimit = 6.9Q;

// Work lists of one call of ACTIVITY_COEFFS, rebuilt by every call.
fort::FixedArray<real, 1, kCat> XCAT("XCAT");
fort::FixedArray<real, 1, kAn> XAN("XAN");
fort::FixedArray<real, 1, kNeut> XNEUT("XNEUT");
fort::FixedArray<int64, 1, kCat> ICATARRAY("ICATARRAY");
fort::FixedArray<int64, 1, kAn> IANARRAY("IANARRAY");
fort::FixedArray<int64, 1, kNeut> INEUTARRAY("INEUTARRAY");
// Request flags passed to the DOD and slot-2 parts. Only slots 1 and 2 are ever set, copied from
// INEUTARRAY or forced.
fort::FixedArray<int64, 1, kNeut> INEUTARRAYA("INEUTARRAYA");
// Request flags passed to the organic models, copied from INEUTARRAY in organic_part.
fort::FixedArray<int64, 1, kNeut> INEUTARRAYB("INEUTARRAYB");
fort::FixedArray<real, 1, kCat> CATACTARRAY("CATACTARRAY");
fort::FixedArray<real, 1, kAn> ANACTARRAY("ANACTARRAY");
fort::FixedArray<real, 1, kNeut> NEUTACTARRAY("NEUTACTARRAY");
// Coefficients of the inorganic side: DOD results, rescaled in place by ZULEXTENDED when the
// slot-2 neutral is present.
fort::FixedArray<real, 1, kNeut> NEUTACTARRAYA("NEUTACTARRAYA");
// Coefficients of the organic side. Slot 1 holds water's coefficient and slots from ISTARTN hold
// the organic solutes.
fort::FixedArray<real, 1, kNeut> NEUTACTARRAYB("NEUTACTARRAYB");
// Highest nonzero index of each DOD list (cations, anions, neutrals), found with ITERINDEX after
// the mole fractions are formed.
fort::FixedArray<int64, 1, 3> NMAXNONZERO("NMAXNONZERO");
// The organic slots of the phase as the organic models take them.
fort::FixedArray<real, 1, 20> MOLESSOLUTES("MOLESSOLUTES");

// Work arrays of COMBINEJAS.
fort::FixedArray<real, 1, kCat> CATIONMIXTERM("CATIONMIXTERM");
fort::FixedArray<real, 1, kAn> ANIONMIXTERM("ANIONMIXTERM");
fort::FixedArray<real, 1, kNeut> NEUTRALMIXTERM("NEUTRALMIXTERM");

// Sum of row r of MOLES over slots lo..hi, from 0 in slot order.
real row_sum(const fort::FRef<real, 2>& MOLES, int64 r, int64 lo, int64 hi) {
  real s = 0;
  for (int64 i = lo; i <= hi; ++i) s += MOLES(r, i);
  return s;
}

// The DOD parameter set of the model type at T. Each set writes only its
// own entries: under a model type other than that of the set before, the
// store starts from what a run of its own would hold.
void parameter_set(real T) {
  // The store is cleared only on a model change. A temperature change alone reuses it, and the
  // PARASET call then overwrites its own entries.
  if (MODELDEFINITION::ModelName.view() != MODELLAST.view()) DOD_RELATED::clear_store();
  const std::string_view model = fort::trim(MODELDEFINITION::ModelName);
  if (model == "trop") {
    DOD_ROUTINES::PARASET_TROP(T);
  } else if (model == "25oC") {
    DOD_ROUTINES::PARASET_T298(T);
  } else if (model == "friese") {
    DOD_ROUTINES::PARASET_FRIESE(T);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - model type (',A,') not recognised when setting DOD',/,1X,"
                "'model parameter values. Stop in routine Activity_Coeffs.')",
                model);
    // Stops the program, so TLAST and MODELLAST are not updated for an unknown model.
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Recorded only after a set is built. NEWSET therefore stays true on every call without ions,
  // and the set is built at the next call that has ions.
  TLAST = T;
  MODELLAST = MODELDEFINITION::ModelName;
}

// Request flags of the phase's species: those with an amount for the value
// (MODE 0, 2 and 3), the phase's variables for the gradient (MODE 1 and 2).
void request_flags(int64 MODE, const fort::FRef<int64, 2>& LIST, const fort::FRef<real, 2>& MOLES) {
  // MODE 1 asks only for the gradient, so amounts are not consulted. MODE 3 asks only for the
  // value, so LIST is skipped.
  if (MODE == 0 || MODE == 2 || MODE == 3) {
    for (int64 i = 1; i <= SPECIES::nCations; ++i)
      if (MOLES(1, i) > 0) ICATARRAY(i) = 1;
    for (int64 i = 1; i <= SPECIES::nAnions; ++i)
      if (MOLES(2, i) > 0) IANARRAY(i) = 1;
    for (int64 i = 1; i <= SPECIES::nNeutrals; ++i)
      if (MOLES(3, i) > 0) INEUTARRAY(i) = 1;
  }
  // LIST(I,0) holds the count of variables of type I, and LIST(I,1..count) holds their species
  // slots.
  if (MODE == 1 || MODE == 2) {
    for (int64 I = 1; I <= 3; ++I)
      for (int64 J = 1; J <= LIST(I, 0); ++J) {
        const int64 ISPECIES = LIST(I, J);
        if (I == 1) ICATARRAY(ISPECIES) = 1;
        if (I == 2) IANARRAY(ISPECIES) = 1;
        if (I == 3) INEUTARRAY(ISPECIES) = 1;
      }
  }
}

// DOD coefficients of the ions and water on the basis of water and ions.
void dod_part(real T, const fort::FRef<real, 2>& MOLES, real SUMMOLES, int64 NCALLS, bool NEWSET) {
  // Only water's flag goes to the DOD neutral routine. The slot-2 flag is set later, by
  // ACTIVITY_COEFFS, only when that neutral is present.
  INEUTARRAYA(1) = INEUTARRAY(1);
  XCAT.fill(0);
  XAN.fill(0);
  XNEUT.fill(0);
  // The basis is water plus ions: neutrals 2..nN are taken out of the total. For example, TOTAL 60
  // with 4 mol in those neutral slots gives DUM 56, so 0.56 mol of a cation becomes XCAT 0.01.
  const real DUM = SUMMOLES - row_sum(MOLES, 3, 2, SPECIES::nNeutrals);
  for (int64 i = 1; i <= SPECIES::nCations; ++i) XCAT(i) = MOLES(1, i) / DUM;
  for (int64 i = 1; i <= SPECIES::nAnions; ++i) XAN(i) = MOLES(2, i) / DUM;
  XNEUT(1) = MOLES(3, 1) / DUM;
  DOD_ROUTINES::ACTIVITY_FUNCS(T, XCAT, XAN, XNEUT, ICATARRAY, IANARRAY, NCALLS);
  // Example: XCAT of (0.1, 0, 0.2, 0, ...) gives 3, so later DOD loops can stop at slot 3.
  NMAXNONZERO(1) = ITERINDEX(XCAT, SPECIES::nCations);
  NMAXNONZERO(2) = ITERINDEX(XAN, SPECIES::nAnions);
  // Water is the only neutral in the DOD basis.
  NMAXNONZERO(3) = 1;
  // The set is built after ACTIVITY_FUNCS and before the three coefficient routines that use it.
  if (NEWSET) parameter_set(T);
  real SELECTACT = 0, WATERACT = 0, WATERAUX = 0;
  DOD_ROUTINES::NCATION(XCAT, XAN, XNEUT, 0, SELECTACT, ICATARRAY, CATACTARRAY, NMAXNONZERO);
  DOD_ROUTINES::NANION(XCAT, XAN, XNEUT, 0, SELECTACT, IANARRAY, ANACTARRAY, NMAXNONZERO);
  // The DOD water coefficient lands in NEUTACTARRAYA(1). WATERACT and WATERAUX are discarded here.
  DOD_ROUTINES::NNEUTRAL(XCAT, XAN, XNEUT, 0, SELECTACT, INEUTARRAYA, NEUTACTARRAYA, WATERACT, WATERAUX, NMAXNONZERO);
}

// Water and organic coefficients on the basis of water and the organic
// compounds.
void organic_part(real T, const fort::FRef<real, 2>& MOLES, int64 IPHASE) {
  // All kNeut flags are copied, but only slots ISTARTN..nN reach the organic models, through the
  // offset view below.
  for (int64 i = 1; i <= kNeut; ++i) INEUTARRAYB(i) = INEUTARRAY(i);
  NEUTACTARRAYB.fill(0);
  const int64 nSol = SPECIES::nNeutrals - ISTARTN + 1;
  // MOLESSOLUTES holds 20 slots, so nN may be at most ISTARTN+19 = 22, which is kNeut.
  for (int64 k = 1; k <= nSol; ++k) MOLESSOLUTES(k) = MOLES(3, ISTARTN + k - 1);
  const fort::FRef<real, 1> moles(MOLESSOLUTES.data(), "MOLESSOLUTES", nSol);
  // These views start at slot ISTARTN, so the organic routine writes its coefficients straight
  // into NEUTACTARRAYB(3..nN) and reads its flags from INEUTARRAYB(3..nN).
  const fort::FRef<real, 1> f(NEUTACTARRAYB.ptr(ISTARTN), "FSOLUTES", nSol);
  const fort::FRef<int64, 1> wanted(INEUTARRAYB.ptr(ISTARTN), "ISOLUTES", nSol);
  // Water's coefficient on the water-plus-organics basis is returned through NEUTACTARRAYB(1).
  OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS(T, MOLES(3, 1), moles, NEUTACTARRAYB(1), f, wanted, IPHASE, true);
}

template <class A>
void copy_row(const fort::FRef<real, 2>& ACTCOEFFS, int64 r, const A& from, int64 n) {
  for (int64 i = 1; i <= n; ++i) ACTCOEFFS(r, i) = from(i);
}

}  // namespace

// Returns the last index in 1..NSPECIES with a positive value. When all values are zero or
// negative, it returns NSPECIES itself rather than 0, so loops bounded by it still cover the whole
// list.
int64 ITERINDEX(const fort::FRef<real, 1>& XSPECIES, int64 NSPECIES) {
  for (int64 I = NSPECIES; I >= 1; --I)
    if (XSPECIES(I) > 0) return I;
  return NSPECIES;
}

void ACTIVITY_COEFFS(int64 MODE, const fort::FRef<int64, 2>& LIST, real T, const fort::FRef<real, 2>& MOLES, real TOTAL,
                     const fort::FRef<real, 2>& ACTCOEFFS, int64 NCALLS, int64 IPHASE) {
  // LIST is expected as 3 by 61 (column 0 holds the counts), and MOLES and ACTCOEFFS as 3 by 60:
  // the three rows of one liquid phase.
  const bool LARGERROR = LIST.extent(1) != 3 || LIST.extent(2) != 61 || MOLES.extent(1) != 3 ||
                         MOLES.extent(2) != 60 || ACTCOEFFS.extent(1) != 3 || ACTCOEFFS.extent(2) != 60;
  if (LARGERROR) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the shape of one or more of the following arguments',/,1X,"
                "'is incorrect. Stop in routine Activity_Coeffs.',/,1X,"
                "'  Shape of List_Variables = ',I2,1X,I2,',',/,1X,"
                "'  Shape of Moles_Species  = ',I2,1X,I2,',',/,1X,"
                "'  Shape of ActCoeffs_Species = ',I2,1X,I2,'.')",
                LIST.extent(1), LIST.extent(2), MOLES.extent(1), MOLES.extent(2), ACTCOEFFS.extent(1),
                ACTCOEFFS.extent(2));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The parameters are those of this temperature, however little it moved,
  // and of the model type in force: a problem's result must not depend on
  // the temperature, or the model, of one solved before it.
  // Both names are blank-padded to the same length: compared as they stand.
  const bool NEWSET = T != TLAST || MODELDEFINITION::ModelName.view() != MODELLAST.view();
  // Every return below leaves the untouched coefficients at 1. In the organic-only case, for
  // instance, the ion rows stay 1.
  ACTCOEFFS.fill(1);
  NEUTACTARRAY.fill(0);
  NEUTACTARRAYA.fill(0);
  CATACTARRAY.fill(0);
  ANACTARRAY.fill(0);

  const int64 nN = SPECIES::nNeutrals;
  const bool EXTNEUTRALS = MOLES(3, 2) > 0;
  const bool ADDEDNEUTRALS = nN >= ISTARTN && row_sum(MOLES, 3, ISTARTN, nN) > 0;
  const bool IONS = row_sum(MOLES, 1, 1, SPECIES::nCations) > 0 || row_sum(MOLES, 2, 1, SPECIES::nAnions) > 0;
  const bool WATER = MOLES(3, 1) > 0;
  // Also returns for a NaN total, since the negated comparison is true for NaN.
  if (!(TOTAL > 0)) return;
  // Pure water is ideal, so all coefficients remain 1.
  if (WATER && !IONS && !EXTNEUTRALS && !ADDEDNEUTRALS) return;

  // The flags are cleared only past the early returns. They are rebuilt from MOLES and LIST on
  // every call that computes anything.
  ICATARRAY.fill(0);
  IANARRAY.fill(0);
  INEUTARRAY.fill(0);
  INEUTARRAYA.fill(0);
  INEUTARRAYB.fill(0);
  const bool CALLZUL = IONS, CALLZULEXT = EXTNEUTRALS, CALLOTHER = ADDEDNEUTRALS;
  request_flags(MODE, LIST, MOLES);

  if (CALLZUL) {
    dod_part(T, MOLES, TOTAL, NCALLS, NEWSET);
  } else {
    // Without ions the inorganic side has ideal water. ZULEXTENDED and COMBINEJAS then read 1 here
    // instead of a stale or zero value.
    NEUTACTARRAYA(1) = 1;
  }
  if (CALLZULEXT) {
    // Forced on because the slot-2 neutral is present, whether or not the MODE requested it.
    INEUTARRAYA(2) = 1;
    ZULEXTENDED(T, MOLES, CATACTARRAY, ANACTARRAY, NEUTACTARRAYA, ICATARRAY, IANARRAY, INEUTARRAYA);
  }
  if (CALLOTHER) organic_part(T, MOLES, IPHASE);

  const bool inorganic = CALLZUL || CALLZULEXT;
  // When rows 1 and 2 come from ZULEXTENDED alone, they are already on the whole-phase basis,
  // since the organic amounts are zero.
  if (inorganic && !CALLOTHER) {
    copy_row(ACTCOEFFS, 1, CATACTARRAY, SPECIES::nCations);
    copy_row(ACTCOEFFS, 2, ANACTARRAY, SPECIES::nAnions);
    copy_row(ACTCOEFFS, 3, NEUTACTARRAYA, nN);
  } else if (CALLOTHER && !inorganic) {
    // Only row 3 is taken from the organic side, and ions are absent in this case.
    copy_row(ACTCOEFFS, 3, NEUTACTARRAYB, nN);
  } else if (CALLOTHER && inorganic) {
    // NEUTACTARRAYA and the ion arrays already include the ZULEXTENDED rescaling when the slot-2
    // neutral is present. Side A's basis is thus water, ions and that neutral, which matches
    // SUMMOLESSOLUTESA in COMBINEJAS.
    COMBINEJAS(T, MOLES, CATACTARRAY, ANACTARRAY, NEUTACTARRAY, NEUTACTARRAYA, NEUTACTARRAYB, ICATARRAY, IANARRAY,
               INEUTARRAY);
    copy_row(ACTCOEFFS, 1, CATACTARRAY, SPECIES::nCations);
    copy_row(ACTCOEFFS, 2, ANACTARRAY, SPECIES::nAnions);
    copy_row(ACTCOEFFS, 3, NEUTACTARRAY, nN);
  }
}

void ZULEXTENDED(real T, const fort::FRef<real, 2>& MOLES, const fort::FRef<real, 1>& CATACTARRAY,
                 const fort::FRef<real, 1>& ANACTARRAY, const fort::FRef<real, 1>& NEUTACTARRAY,
                 const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                 const fort::FRef<int64, 1>& INEUTARRAY) {
  const real IONSUM = row_sum(MOLES, 1, 1, SPECIES::nCations) + row_sum(MOLES, 2, 1, SPECIES::nAnions);
  const real SUMMOLESALL = IONSUM + (MOLES(3, 1) + MOLES(3, 2));
  const real SUMMOLESBASE = IONSUM + MOLES(3, 1);
  const real MOLESWATER = MOLES(3, 1);
  const bool water = MOLESWATER > 0;
  // Without water the mole fractions vanish; their ratios are amount ratios.
  const real XWATERALL = MOLESWATER / SUMMOLESALL;
  // A DOD coefficient γ on the water-plus-ions basis becomes γ·XWATERBASE/XWATERALL. For example,
  // 50 mol water, 2 mol ions and 1 mol NH3 give (50/52)/(50/53), so each ion coefficient is
  // multiplied by 53/52.
  const real XWATERBASE = MOLESWATER / SUMMOLESBASE;
  real AWATEREXT = 1;
  constexpr int64 INEUT = 2;  // NH3, the one extended neutral
  // Runs only when flagged. Otherwise NEUTACTARRAY(2) keeps its prior value and water is not
  // multiplied by an NH3 water activity.
  if (INEUTARRAY(INEUT) == 1) {
    const real MOLESSOLUTE = MOLES(3, INEUT);
    real FSOLUTE = 0, AWATER = 0;
    ZULEXTCALCS_ROUTINES::NH3_SINGLE(T, MOLESSOLUTE, MOLESWATER, FSOLUTE, AWATER);
    if (water) {
      // The single-solute coefficient is on the water-plus-NH3 basis. With the numbers above it is
      // scaled by (50/51)/(50/53) = 53/51.
      const real XWATERTHIS = MOLESWATER / (MOLESWATER + MOLESSOLUTE);
      NEUTACTARRAY(INEUT) = (FSOLUTE * XWATERTHIS) / XWATERALL;
    } else if (MOLESSOLUTE > 0) {
      // Without water the mole-fraction ratio reduces to the ratio of the total amount to the
      // solute's amount.
      NEUTACTARRAY(INEUT) = FSOLUTE * (SUMMOLESALL / MOLESSOLUTE);
    }
    // Water's coefficient takes the water activity from the NH3 model as a factor.
    AWATEREXT = AWATEREXT * AWATER;
  }
  // Only flagged ions are rescaled. Unflagged entries keep what the DOD part left.
  if (water) {
    for (int64 i = 1; i <= SPECIES::nCations; ++i)
      if (ICATARRAY(i) == 1) CATACTARRAY(i) = (CATACTARRAY(i) * XWATERBASE) / XWATERALL;
    for (int64 i = 1; i <= SPECIES::nAnions; ++i)
      if (IANARRAY(i) == 1) ANACTARRAY(i) = (ANACTARRAY(i) * XWATERBASE) / XWATERALL;
    NEUTACTARRAY(1) = ((NEUTACTARRAY(1) * XWATERBASE) * AWATEREXT) / XWATERALL;
    return;
  }
  // Without water or ions, the ion lists are left as they are.
  if (SUMMOLESBASE > 0) {
    const real ratio = SUMMOLESALL / SUMMOLESBASE;
    for (int64 i = 1; i <= SPECIES::nCations; ++i)
      if (ICATARRAY(i) == 1) CATACTARRAY(i) = CATACTARRAY(i) * ratio;
    for (int64 i = 1; i <= SPECIES::nAnions; ++i)
      if (IANARRAY(i) == 1) ANACTARRAY(i) = ANACTARRAY(i) * ratio;
  }
  // Without water, water's coefficient is set to 1.
  NEUTACTARRAY(1) = 1;
}

void COMBINEJAS(real T, const fort::FRef<real, 2>& MOLES, const fort::FRef<real, 1>& CATACTARRAY,
                const fort::FRef<real, 1>& ANACTARRAY, const fort::FRef<real, 1>& NEUTACTARRAY,
                const fort::FRef<real, 1>& NEUTACTARRAYA, const fort::FRef<real, 1>& NEUTACTARRAYB,
                const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                const fort::FRef<int64, 1>& INEUTARRAY) {
  if (MOLES.extent(1) != 3 || MOLES.extent(2) != 60) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the shape of the argument Moles_Species is',/,1X,"
                "'is incorrect. Stop in routine CombineJAS.',/,1X,'  Shape of Moles_Species = ',I2,1X,I2,'.')",
                MOLES.extent(1), MOLES.extent(2));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  real WATERMIXTERM = 1;
  // In web mode no interaction terms are formed: all terms are 0 and WATERMIXTERM stays 1.
  if constexpr (MODESOFUSE::ModeIsWww) {
    CATIONMIXTERM.fill(0);
    ANIONMIXTERM.fill(0);
    NEUTRALMIXTERM.fill(0);
  } else {
    IONORGINTERACT(T, MOLES, CATIONMIXTERM, ANIONMIXTERM, NEUTRALMIXTERM, WATERMIXTERM, ICATARRAY, IANARRAY,
                   INEUTARRAY);
  }
  const int64 nC = SPECIES::nCations, nA = SPECIES::nAnions, nN = SPECIES::nNeutrals;
  // Side A counts ions plus the slot-2 neutral, and side B counts organic neutrals 3..nN. Water
  // belongs to both bases.
  const real SUMMOLESSOLUTESA = (row_sum(MOLES, 1, 1, nC) + row_sum(MOLES, 2, 1, nA)) + MOLES(3, 2);
  const real SUMMOLESNEUTRALS = row_sum(MOLES, 3, ISTARTN, nN);
  const real nW = MOLES(3, 1);

  if (!(nW > 0)) {
    // No water: each side's species keep their activities through the amount
    // ratios, without interaction terms; water itself is ideal.
    const real all = SUMMOLESSOLUTESA + SUMMOLESNEUTRALS;
    // An empty side keeps a factor of 1, so neither ratio divides by zero.
    const real toA = SUMMOLESSOLUTESA > 0 ? all / SUMMOLESSOLUTESA : real(1);
    const real toB = SUMMOLESNEUTRALS > 0 ? all / SUMMOLESNEUTRALS : real(1);
    NEUTACTARRAY(1) = 1;
    for (int64 i = 1; i <= nC; ++i)
      if (ICATARRAY(i) == 1) CATACTARRAY(i) = CATACTARRAY(i) * toA;
    for (int64 i = 1; i <= nA; ++i)
      if (IANARRAY(i) == 1) ANACTARRAY(i) = ANACTARRAY(i) * toA;
    if (INEUTARRAY(2) == 1) NEUTACTARRAY(2) = NEUTACTARRAYA(2) * toA;
    for (int64 n = ISTARTN; n <= nN; ++n)
      if (INEUTARRAY(n) == 1) NEUTACTARRAY(n) = NEUTACTARRAYB(n) * toB;
    return;
  }

  // Example: 50 mol water, 3 mol on side A and 2 mol on side B give XWATERA 50/53, XWATERB 50/52
  // and XWATER 50/55.
  const real XWATERA = nW / (nW + SUMMOLESSOLUTESA);
  const real XWATERB = nW / (nW + SUMMOLESNEUTRALS);
  const real XWATER = nW / ((nW + SUMMOLESSOLUTESA) + SUMMOLESNEUTRALS);
  const real AWATERA = XWATERA * NEUTACTARRAYA(1);
  const real AWATERB = XWATERB * NEUTACTARRAYB(1);
  // Water's activity is the product of its activities on the two sides, times the interaction
  // factor from IONORGINTERACT.
  const real AWATER = (AWATERA * AWATERB) * WATERMIXTERM;
  NEUTACTARRAY(1) = AWATER / XWATER;
  const real LNXA = fort::log(XWATERA), LNXB = fort::log(XWATERB);
  for (int64 i = 1; i <= nC; ++i)
    if (ICATARRAY(i) == 1) {
      // This is γ·XWATERA/XWATER·exp(term), formed in logs. With the numbers above an ion
      // coefficient is scaled by 55/53 before the interaction term is applied.
      const real LNGAMMA = (fort::log(CATACTARRAY(i)) + LNXA) + CATIONMIXTERM(i);
      CATACTARRAY(i) = fort::exp(LNGAMMA) / XWATER;
    }
  for (int64 i = 1; i <= nA; ++i)
    if (IANARRAY(i) == 1) {
      const real LNGAMMA = (fort::log(ANACTARRAY(i)) + LNXA) + ANIONMIXTERM(i);
      ANACTARRAY(i) = fort::exp(LNGAMMA) / XWATER;
    }
  // The slot-2 neutral takes only the basis change, with no interaction term, even though
  // IONORGINTERACT forms one for it.
  if (INEUTARRAY(2) == 1) NEUTACTARRAY(2) = (NEUTACTARRAYA(2) * XWATERA) / XWATER;
  // Organic coefficients use side B's basis, with the neutral interaction term added in the log.
  for (int64 n = ISTARTN; n <= nN; ++n)
    if (INEUTARRAY(n) == 1) {
      const real LNGAMMA = (fort::log(NEUTACTARRAYB(n)) + LNXB) + NEUTRALMIXTERM(n);
      NEUTACTARRAY(n) = fort::exp(LNGAMMA) / XWATER;
    }
}

void IONORGINTERACT(real, const fort::FRef<real, 2>& MOLES, const fort::FRef<real, 1>& CATIONMIXTERM,
                    const fort::FRef<real, 1>& ANIONMIXTERM, const fort::FRef<real, 1>& NEUTRALMIXTERM,
                    real& WATERMIXTERM, const fort::FRef<int64, 1>& ICATARRAY, const fort::FRef<int64, 1>& IANARRAY,
                    const fort::FRef<int64, 1>& INEUTARRAY) {
  using PITZIONORGPARAS_DATA::LAMBDANA;
  using PITZIONORGPARAS_DATA::LAMBDANC;
  using PITZIONORGPARAS_DATA::ZETANCA;
  CATIONMIXTERM.fill(0);
  ANIONMIXTERM.fill(0);
  NEUTRALMIXTERM.fill(0);
  WATERMIXTERM = 1;
  const real W = MOLES(3, 1);
  if (!(W > 0)) return;  // no molalities without water
  // Scales amounts to molalities for W mol water. F2 serves the ternary terms, which need two
  // molalities.
  const real FACTOR = 55.50868155779563923797681957458146Q / W;
  const real F2 = FACTOR * FACTOR;
  auto C = [&](int64 c) { return MOLES(1, c); };
  auto A = [&](int64 a) { return MOLES(2, a); };
  auto N = [&](int64 n) { return MOLES(3, n); };

  // These loops run over the full list capacities, not the species counts. Entries past the counts
  // are read from MOLES and the parameter tables as they stand.
  for (int64 c = 1; c <= kCat; ++c) {
    if (ICATARRAY(c) != 1) continue;
    real SUMNC = 0;
    for (int64 n = 3; n <= kNeut; ++n) SUMNC += (2 * LAMBDANC(n, c)) * N(n);
    SUMNC = SUMNC * FACTOR;
    real SUMNCA = 0;
    for (int64 n = 3; n <= kNeut; ++n) {
      real s = 0;
      for (int64 a = 1; a <= kAn; ++a) s += (ZETANCA(n, c, a) * N(n)) * A(a);
      SUMNCA += s * F2;
    }
    CATIONMIXTERM(c) = SUMNC + SUMNCA;
  }
  for (int64 a = 1; a <= kAn; ++a) {
    if (IANARRAY(a) != 1) continue;
    real SUMNA = 0;
    for (int64 n = 3; n <= kNeut; ++n) SUMNA += (2 * LAMBDANA(n, a)) * N(n);
    SUMNA = SUMNA * FACTOR;
    real SUMNCA = 0;
    for (int64 n = 3; n <= kNeut; ++n) {
      real s = 0;
      for (int64 c = 1; c <= kCat; ++c) s += (ZETANCA(n, c, a) * N(n)) * C(c);
      SUMNCA += s * F2;
    }
    ANIONMIXTERM(a) = SUMNA + SUMNCA;
  }
  // Starts at slot 2, so the slot-2 neutral gets a term here as well as the organics.
  for (int64 n = 2; n <= kNeut; ++n) {
    if (INEUTARRAY(n) != 1) continue;
    real SUMNC = 0;
    for (int64 c = 1; c <= kCat; ++c) SUMNC += (2 * LAMBDANC(n, c)) * C(c);
    SUMNC = SUMNC * FACTOR;
    real SUMNA = 0;
    for (int64 a = 1; a <= kAn; ++a) SUMNA += (2 * LAMBDANA(n, a)) * A(a);
    SUMNA = SUMNA * FACTOR;
    real SUMNCA = 0;
    for (int64 c = 1; c <= kCat; ++c) {
      real s = 0;
      for (int64 a = 1; a <= kAn; ++a) s += (ZETANCA(n, c, a) * C(c)) * A(a);
      SUMNCA += s * F2;
    }
    NEUTRALMIXTERM(n) = (SUMNC + SUMNA) + SUMNCA;
  }
  // The water factor's sums start at neutral slot 2 and use the same λ and ζ parameters as the
  // solute terms. The ternary sum takes a third molality factor, F3.
  if (INEUTARRAY(1) == 1) {
    real S1 = 0, S2 = 0, S3 = 0;
    for (int64 c = 1; c <= kCat; ++c) {
      real s = 0;
      for (int64 n = 2; n <= kNeut; ++n) s += (LAMBDANC(n, c) * N(n)) * C(c);
      S1 += s * F2;
    }
    for (int64 a = 1; a <= kAn; ++a) {
      real s = 0;
      for (int64 n = 2; n <= kNeut; ++n) s += (LAMBDANA(n, a) * N(n)) * A(a);
      S2 += s * F2;
    }
    const real F3 = F2 * FACTOR;
    for (int64 c = 1; c <= kCat; ++c)
      for (int64 a = 1; a <= kAn; ++a) {
        real s = 0;
        for (int64 n = 2; n <= kNeut; ++n) s += ((ZETANCA(n, c, a) * N(n)) * C(c)) * A(a);
        S3 += s * F3;
      }
    WATERMIXTERM = fort::exp(-(0.0360304Q * ((S1 + S2) + S3)));
  }

  // Only terms within the species counts are checked against kMixTermLimit. Any single term beyond
  // it stops the program after the listing.
  const int64 nC = SPECIES::nCations, nA = SPECIES::nAnions, nN = SPECIES::nNeutrals;
  int64 IDUM = 0;
  for (int64 c = 1; c <= nC; ++c)
    if (fort::abs(CATIONMIXTERM(c)) > kMixTermLimit) ++IDUM;
  for (int64 a = 1; a <= nA; ++a)
    if (fort::abs(ANIONMIXTERM(a)) > kMixTermLimit) ++IDUM;
  for (int64 n = 1; n <= nN; ++n)
    if (fort::abs(NEUTRALMIXTERM(n)) > kMixTermLimit) ++IDUM;
  if (IDUM == 0) return;

  const int64 u = UNITS::nUnit_Err;
  // This factor uses a shorter form of the molality constant. It only scales the printed
  // molalities.
  const real DUM = 55.508681Q / W;
  fort::write(u,
              "(/,1X,'Error - an ion/neutral interaction contribution to one or',/,1X,"
              "'more activity coefficients exceeds set limits. This is',/,1X,"
              "'probably caused by aqueous phase concentrations for the',/,1X,"
              "'current iteration that are too high. Stop in routine',/,1X,"
              "'IonOrgInteract. Molalities and interaction terms are listed',/,1X,'below:',/,/,1X,"
              "' I  mCation      Mix Term    mAnion       Mix Term    mNeutral     Mix Term')");
  constexpr std::string_view row = "(1X,I2,1X,3(E10.3,2X,E12.3E5,1X))";
  // Row 1 prints water in the neutral column, with the water factor in place of a neutral term.
  fort::write(u, row, int64{1}, C(1) * DUM, CATIONMIXTERM(1), A(1) * DUM, ANIONMIXTERM(1), W * DUM, WATERMIXTERM);
  int64 nRows = nC > nA ? nC : nA;
  if (nN > nRows) nRows = nN;
  // A row beyond the extent of a term array shows 0 in its column.
  for (int64 I = 2; I <= nRows; ++I)
    fort::write(u, row, I, C(I) * DUM, I <= kCat ? CATIONMIXTERM(I) : real(0), A(I) * DUM,
                I <= kAn ? ANIONMIXTERM(I) : real(0), N(I) * DUM, I <= kNeut ? NEUTRALMIXTERM(I) : real(0));
  // Stops the program, so no coefficients are returned after the listing.
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void reset_state() {
  // With -99 and a blank name, the next call with ions sees a new temperature and, unless the
  // model name is blank, a new model. It therefore clears the store and builds the set again.
  TLAST = -99;
  MODELLAST = "";
}

}  // namespace ACTCOEFFCALCS_ROUTINES
