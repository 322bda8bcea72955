// Optimisation set-up of one try: variable bounds, linear constraints, start
// vector and scaling.
//
// Order within a try (the call loop in solver/ drives it):
//   SET_SCALE_FACTORS        unit scale factors, zero offsets
//   SET_BOUNDS               lower bounds of the types, upper bounds from the
//                            material available (ACIDDISSOC finds the acid
//                            dissociations whose products count as acid + H+)
//   SET_LINEAR_CONSTRAINTS   a mass-balance row per primary that other
//                            variables contain, then the aqueous
//                            electroneutrality row
//   SET_NONLINEAR_CONSTRAINTS none
//   SET_VARIABLES            start vector from the estimates, checked
//   APPLY_SCALE_FACTORS      scaled problem; liquid water unbounded at a
//                            fixed relative humidity
//
// Variables are numbered type by type (1 to 9), within a type in the order of
// LIST_VARIABLES; entry NVARIABLES + r of the bound arrays belongs to row r.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace SETUP_ROUTINES {

// The amount (mol) at and above which a row or a bound counts as unbounded,
// and the optimiser's infinite bound of an unscaled try.
inline constexpr real kInfiniteBound = 1.0E5Q;

// ---------------------------------------------------------------- constraints

// Builds the constraint matrix (all of it cleared first), the bounds of its
// rows behind the NVARIABLES variable bounds, and NLINCONSTR. Entries 1 to
// NVARIABLES of BOUNDS_LOW must hold the variables' lower bounds. A row whose
// total is 1e5 or more is a range row (lower bound: the variables' lower
// bounds summed with their factors). Stops the run when the rows would not fit
// the matrix.
void SET_LINEAR_CONSTRAINTS(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                            const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<real, 1>& BOUNDS_HIGH,
                            const fort::FRef<real, 1>& BOUNDS_LOW, int64& NLINCONSTR,
                            const fort::FRef<real, 2>& LIN_CONSTR_ARRAY);

// Number of rows SET_LINEAR_CONSTRAINTS builds for this problem.
int64 COUNT_LINEAR_CONSTRAINTS(const fort::FRef<int64, 2>& LIST_VARIABLES,
                               const fort::FRef<int64, 1>& ACTIVEREACTIONS);

// PEEK: the variable species (iType, iSpecies) contains the primary
// (iType_Primary, iSpecies_Primary), being it (FACTOR 1) or linked to it
// through an active reaction (FACTOR = primary / product stoichiometry).
// FACTOR is 0 when PEEK is false. Stops the run when the first pair is not a
// primary.
void CHECK_VARIABLE(int64 iType_Primary, int64 iSpecies_Primary, int64 iType, int64 iSpecies,
                    const fort::FRef<int64, 1>& ACTIVEREACTIONS, bool& PEEK, real& FACTOR);

// True when some variable other than the primary (iType, iSpecies) contains it.
bool MASS_BALANCE(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<int64, 1>& ACTIVEREACTIONS,
                  int64 iType, int64 iSpecies);

// The moles of the primary held by the species of phase Phase ("a", "l", "s",
// "g", "o", "m") formed from it through active reactions, and by itself.
real SUM_PRIMARY_MOLES_ACTIVE(int64 iType, int64 iSpecies, const fort::FRef<real, 2>& MOLES_SPECIES,
                              const fort::FRef<int64, 1>& ACTIVEREACTIONS, std::string_view Phase);

// ---------------------------------------------------------------- bounds

// Lower and upper bound of every variable in BOUNDS_LOW / BOUNDS_HIGH (entries
// 1 to NVARIABLES; every other entry is cleared). MOLES_SPECIES is only read.
void SET_BOUNDS(real T, real P, real V, std::string_view INPUT_TYPE, const fort::FRef<int64, 2>& LIST_VARIABLES,
                const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES,
                const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<real, 1>& BOUNDS_LOW);

// Records of the acid dissociations found (5 entries each).
inline constexpr int64 NACIDRECORDS = 5;

// The acid dissociations are the active reactions of water, of NH4+ to NH3
// in a liquid or in the gas, and of the organic acids.
// LOOKFOR "P": the active acid dissociation forming the product (ITYPEP(1),
// ISPECIESP(1)), found when NREACTIONSFOUND = 1. LOOKFOR "R": every active
// acid dissociation of the acid (ITYPER(1), ISPECIESR(1)) with H+
// (ITYPEH(1), ISPECIESH(1)), in table order. Stops the run at a dissociation
// without exactly two reactants, and at a sixth match.
void ACIDDISSOC(const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<int64, 1>& ITYPEH,
                const fort::FRef<int64, 1>& ISPECIESH, const fort::FRef<int64, 1>& ISTOICHH,
                const fort::FRef<int64, 1>& ITYPER, const fort::FRef<int64, 1>& ISPECIESR,
                const fort::FRef<int64, 1>& ISTOICHR, const fort::FRef<int64, 1>& ITYPEP,
                const fort::FRef<int64, 1>& ISPECIESP, const fort::FRef<int64, 1>& ISTOICHP, int64& NREACTIONSFOUND,
                char LOOKFOR);

// ---------------------------------------------------------------- start and scaling

// Every allocated entry of DSCALE 1 and of VSCALE 0 (SCALEFACTORS_DATA).
void SET_SCALE_FACTORS(real RH, real T, real P, real V, const fort::FRef<int64, 2>& LIST_VARIABLES,
                       const fort::FRef<real, 2>& MOLES_SPECIES);

// The scale of a try that follows a failed one, variable by variable (the
// DSCALE entries of the variables of LIST_VARIABLES): 1 / L, L the largest
// total (mol, MOLES_SPECIES over all phases) of a primary species other than
// H+ and water, so that the solutes the optimiser works with are of order
// one. The variables made of water alone (liquid water, vapour, ice) take it
// too at a fixed relative humidity (H2OGOPTION 1) and where the total of
// water is below kWaterApart times L; otherwise 1 / the total of water.
// Unchanged when no solute is present.
inline constexpr real kWaterApart = 1000;
void SET_SCALE_FACTORS_FROM_TOTALS(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 H2OGOPTION,
                                   const fort::FRef<real, 2>& MOLES_SPECIES);

// The factor of the feasibility tolerance and of the rows for the scaled
// variables: min(1, the smallest DSCALE entry of the NVARIABLES variables),
// so that no bound or row is held more loosely in moles than unscaled.
real SCALED_TOLERANCE_FACTOR(int64 NVARIABLES);

// The optimiser's infinite bound for the scaled variables: INFINITE_BOUND
// when no DSCALE entry of the NVARIABLES variables exceeds 1, else the
// smallest power of ten times INFINITE_BOUND at or above 10 * INFINITE_BOUND
// times the largest entry.
real SCALED_INFINITE_BOUND(int64 NVARIABLES, real INFINITE_BOUND);

// NNONLINCONSTR = 0.
void SET_NONLINEAR_CONSTRAINTS(int64& NNONLINCONSTR);

// The charge of the variables of one liquid phase of a start (cation type 1,
// the aqueous phase, or 6, the second liquid phase): their cation charge
// less their anion charge, in mol.
real START_CHARGE(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& MOLES, int64 cation);

// Whether SET_VARIABLES refuses the charge of that phase: the phase has a
// cation variable and its START_CHARGE (returned in SUMM) reaches, in size,
// twice the feasibility tolerance in the aqueous phase and the tolerance in
// the second liquid, or the rounding of a start of many moles where that is
// larger. TOL_FEAS returns the feasibility tolerance, which the message shows.
bool START_CHARGE_REFUSED(const fort::FRef<int64, 2>& LIST_VARIABLES, const fort::FRef<real, 2>& MOLES, int64 cation,
                          real& SUMM, real& TOL_FEAS);

// Start vector X from the amounts MOLES_SPECIES_LOCAL, after checking each
// against its bounds and the charge balance of each liquid phase (within
// twice the feasibility tolerance in the aqueous phase and the tolerance in
// the second liquid, or within the rounding of a start of many moles where
// that is larger); stops the run at the first failure. With input type
// ending "2" the liquid water first moves to the second liquid phase (written
// back into MOLES_SPECIES_LOCAL).
void SET_VARIABLES(std::string_view INPUT_TYPE, const fort::FRef<int64, 2>& LIST_VARIABLES,
                   const fort::FRef<int64, 1>& ACTIVEREACTIONS, const fort::FRef<real, 2>& MOLES_SPECIES_LOCAL,
                   const fort::FRef<real, 1>& BOUNDS_LOW, const fort::FRef<real, 1>& BOUNDS_HIGH,
                   const fort::FRef<real, 1>& X);

// Maps X, the bounds and rows 1 to NLINCONSTR of the constraint matrix onto
// the scaled variables. A bound of INFINITE_BOUND or more (absent) is
// multiplied by SCALED_INFINITE_BOUND / INFINITE_BOUND instead, so that it
// stays at or above the optimiser's threshold and every finite bound below;
// the rows stay in moles times SCALED_TOLERANCE_FACTOR. At a fixed relative
// humidity (water option 1) raises the upper bounds of the liquid-water
// variables and of the rows holding them to 10 times the scaled infinite
// bound, pinned variables apart. With unit scale factors only those raised
// bounds change.
void APPLY_SCALE_FACTORS(int64 NVARIABLES, const fort::FRef<int64, 2>& LIST_VARIABLES,
                         const fort::FRef<int64, 2>& OPTIONS_SPECIES, const fort::FRef<real, 1>& BOUNDS_HIGH,
                         const fort::FRef<real, 1>& BOUNDS_LOW, real INFINITE_BOUND, int64 NLINCONSTR,
                         const fort::FRef<real, 2>& LIN_CONSTR_ARRAY, const fort::FRef<real, 1>& X);

// Appends to the scaled problem of APPLY_SCALE_FACTORS (same arguments) a row
// that holds the aqueous solutes (the ion and neutral variables of the phase,
// water apart) at or below MOLALITY mol/kg of H2O(aq): their sum less MOLALITY
// / 55.508681 times H2O(aq), at most 0. Nothing when H2O(aq) or every aqueous
// solute is no variable. The matrix must hold row NLINCONSTR + 1.
void ADD_MOLALITY_LIMIT(int64 NVARIABLES, const fort::FRef<int64, 2>& LIST_VARIABLES, real MOLALITY,
                        real INFINITE_BOUND, int64& NLINCONSTR, const fort::FRef<real, 2>& LIN_CONSTR_ARRAY,
                        const fort::FRef<real, 1>& BOUNDS_HIGH, const fort::FRef<real, 1>& BOUNDS_LOW);

// ---------------------------------------------------------------- work storage
// Kept for the run, rebuilt by every SET_BOUNDS call: the bounds by species
// (upper -99 until set), the moles of each primary free to form other species,
// and the amounts with the products of acid dissociations counted as acid + H+
// (and, when both are variables, the water vapour as liquid water); all (9, 60).
extern fort::FArray<real, 2> BOUNDS_HIGH_LOCAL;
extern fort::FArray<real, 2> BOUNDS_LOW_LOCAL;
extern fort::FArray<real, 2> MOLES_AVAILABLE;
extern fort::FArray<real, 2> MOLES_SPECIES_LOCAL;
extern fort::FArray<real, 1> LOWBOUNDS;  // (9) the lower bounds of the types
// The acid-dissociation records of ACIDDISSOC: H+ reactant, acid reactant and
// product (type, index, stoichiometric number), NACIDRECORDS entries each.
extern fort::FArray<int64, 1> ITYPEH, ISPECIESH, ISTOICHH;
extern fort::FArray<int64, 1> ITYPER, ISPECIESR, ISTOICHR;
extern fort::FArray<int64, 1> ITYPEP, ISPECIESP, ISTOICHP;

void reset_state();

}  // namespace SETUP_ROUTINES
