// The arrays of one optimisation problem: sizes from the variable list and
// the constraint count, created and released for each try.
#include <gtest/gtest.h>

#include "setup/setup_support.h"
#include "thermo/scalefactors_data.h"

namespace {

using SOLVE_ROUTINES::OPTROUTINE::CREATEOPTARRAYS;
using SOLVE_ROUTINES::OPTROUTINE::DESTROYOPTARRAYS;
using SOLVE_ROUTINES::OPTROUTINE::NLINCONSTRMAX_FOR;
using SOLVE_ROUTINES::OPTROUTINE::OptArrays;

// With ten variables, seventeen rows and one nonlinear constraint, the checks below fit LISTATE =
// N + M + 1 = 10 + 17 + 1 = 28. ISTATE, CLAMBDA, both bound arrays and both scale arrays take that
// size, and WORK takes the five summed terms, 978 in all.
TEST(OptArrays, SizesFollowTheVariablesAndTheNeutralsOfTheLiquids) {
  // (NH4)2SO4 at a fixed humidity: 10 variables, H2O and NH3 the aqueous neutrals.
  setup_test::ProblemArrays p;
  setup_test::build(p, "trop", setup_test::problem("298.15 1 1 1 0 0.8", "0 0.002 0 0.001 0 0 0 0 0"));
  const int64 N = setup_test::count_variables(p.LIST);
  ASSERT_EQ(N, 10);
  ASSERT_EQ(p.LIST(3, 0), 2);
  // Two aqueous neutrals give a capacity of 17 here, against 15 in the next case, where LIST(3, 0)
  // is 0.
  const int64 M = NLINCONSTRMAX_FOR(p.LIST, p.AR);
  EXPECT_EQ(M, 17);

  OptArrays A;
  int64 LIWORK = 0, LWORK = 0, LISTATE = 0;
  // Each pass creates and then destroys, so the second pass shows that released arrays come back
  // at the same sizes.
  for (int tryNo = 1; tryNo <= 2; ++tryNo) {  // released arrays are created afresh
    CREATEOPTARRAYS(A, N, M, 1, LIWORK, LWORK, LISTATE, tryNo);
    EXPECT_EQ(LISTATE, 28);
    EXPECT_EQ(LIWORK, 49);
    EXPECT_EQ(LWORK, 200 + 170 + 400 + 187 + 21);
    EXPECT_EQ(SCALEFACTORS_DATA::DSCALE.size(), 28);
    EXPECT_EQ(SCALEFACTORS_DATA::VSCALE.size(), 28);
    EXPECT_EQ(A.WORK.size(), 978);
    EXPECT_EQ(A.IWORK.size(), 49);
    EXPECT_EQ(A.ISTATE.size(), 28);
    // CJAC has one row per nonlinear constraint (the 1 passed in) and N columns.
    EXPECT_EQ(A.CJAC.extent(1), 1);
    EXPECT_EQ(A.CJAC.extent(2), 10);
    EXPECT_EQ(A.CLAMBDA.size(), 28);
    EXPECT_EQ(A.R.extent(1), 10);
    EXPECT_EQ(A.R.extent(2), 10);
    EXPECT_EQ(A.BOUNDS_LOW.size(), 28);
    EXPECT_EQ(A.BOUNDS_HIGH.size(), 28);
    EXPECT_EQ(A.LIN_CONSTR_ARRAY.extent(1), 17);
    EXPECT_EQ(A.LIN_CONSTR_ARRAY.extent(2), 10);
    EXPECT_EQ(A.OBJGRAD.size(), 10);
    EXPECT_EQ(A.X.size(), 10);
    DESTROYOPTARRAYS(A, tryNo);
    // The scale arrays of SCALEFACTORS_DATA are released together with the members of A, so
    // nothing is left allocated when the next try creates them.
    EXPECT_FALSE(SCALEFACTORS_DATA::DSCALE.allocated() || SCALEFACTORS_DATA::VSCALE.allocated() ||
                 A.WORK.allocated() || A.IWORK.allocated() || A.ISTATE.allocated() || A.CJAC.allocated() ||
                 A.CLAMBDA.allocated() || A.R.allocated() || A.BOUNDS_LOW.allocated() || A.BOUNDS_HIGH.allocated() ||
                 A.LIN_CONSTR_ARRAY.allocated() || A.OBJGRAD.allocated() || A.X.allocated());
  }
}

TEST(OptArrays, CapacityIsFifteenRowsWithoutNeutralsAndNeverBelowTheRowsBuilt) {
  setup_test::ProblemArrays p;
  setup_test::build(p, "trop", setup_test::problem("298.15 1 1 2 0 1", "0 0 0 0 0 0 0 0 0"));
  ASSERT_EQ(p.LIST(3, 0), 0);
  EXPECT_EQ(NLINCONSTRMAX_FOR(p.LIST, p.AR), 15);
  // The capacity must not fall below the rows the setup counts, or LIN_CONSTR_ARRAY would have too
  // few rows for them.
  EXPECT_GE(NLINCONSTRMAX_FOR(p.LIST, p.AR), SETUP_ROUTINES::COUNT_LINEAR_CONSTRAINTS(p.LIST, p.AR));

  // Negative extents count as 0.
  OptArrays A;
  int64 LIWORK = 0, LWORK = 0, LISTATE = 0;
  // With N = 0 and M = -20 the same rule gives 0 - 20 + 1 = -19 for LISTATE, and the arrays come
  // out empty.
  CREATEOPTARRAYS(A, 0, -20, 1, LIWORK, LWORK, LISTATE, 1);
  EXPECT_EQ(LISTATE, -19);
  EXPECT_EQ(A.ISTATE.size(), 0);
  EXPECT_EQ(A.LIN_CONSTR_ARRAY.size(), 0);
  DESTROYOPTARRAYS(A, 1);
}

// Sixteen primary ions, each pair forming a solid: sixteen mass-balance rows
// and the electroneutrality row, more than the fifteen of the size rule.
TEST(OptArrays, CapacityGrowsToTheRowsOfAProblemWithManyPrimaries) {
  input_test::start_run("trop");
  using REFERENCE2::IFLAG_PRIMARY_SPECIES_R;
  constexpr int64 kPairs = 8;
  setup_test::ProblemArrays p;
  for (int64 k = 1; k <= kPairs; ++k) {
    // Reaction k joins ion k of type 1 and ion k of type 2 into solid k of type 4, so both ions
    // are primary and the solid is not.
    input_test::set_reaction(k, {{1, k, 1}, {2, k, 1}}, {4, k, 1}, REFERENCE2::kSolid);
    IFLAG_PRIMARY_SPECIES_R(1, k) = IFLAG_PRIMARY_SPECIES_R(2, k) = 1;
    IFLAG_PRIMARY_SPECIES_R(4, k) = 0;
    p.AR(k) = 1;
    // LIST(t, 0) is the running count for type t; it is incremented before it indexes the slot
    // that receives species k.
    for (int64 t : {1, 2, 4}) p.LIST(t, ++p.LIST(t, 0)) = k;
    p.MOLES(1, k) = p.MOLES(2, k) = 1e-3Q;
  }
  // The marker after the last reaction built ends the scan of the table, so only the eight
  // reactions set here count.
  REFERENCE2::NREACTION_R(5, 1, kPairs + 1) = REFERENCE2::nUnused;  // the table ends here
  // Primary links are derived from the reaction table, so they are rebuilt after the table is
  // edited.
  INPUT_ROUTINES::SET_PRIMARY_LINKS();

  const int64 rows = SETUP_ROUTINES::COUNT_LINEAR_CONSTRAINTS(p.LIST, p.AR);
  // One row per primary ion gives 2 × 8 = 16, plus one row: 17, above the fixed 15.
  EXPECT_EQ(rows, 2 * kPairs + 1);
  EXPECT_EQ(NLINCONSTRMAX_FOR(p.LIST, p.AR), rows);
  // The try's bounds and rows are built in this order, and both the built row count and the
  // allocated rows must equal the counted rows.
  setup_test::Try t(p);
  t.bounds(p);
  t.rows(p);
  EXPECT_EQ(t.NLINCONSTR, rows);
  EXPECT_EQ(t.A.LIN_CONSTR_ARRAY.extent(1), rows);
}

}  // namespace
