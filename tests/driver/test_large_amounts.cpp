// Valid lines with tens of moles of solutes, run through the program: each is
// solved with every primary species balanced, and none ends the run in the
// set-up. The start of such a line, built by the estimates from amounts of
// tens of moles, carries the rounding of those amounts in its charge balance
// (2e-32 to 4e-32 mol for the first lines of Models III and IV), more than
// the optimiser's feasibility tolerance of 1e-32 mol. The lines are those of
// random batches of large amounts (every model, every water option) that once
// stopped there; once the input has paired NH3 with H+ and NH4+ with OH-,
// their largest amounts lie below 50 mol, where a system is solved at its
// own size.
#include <gtest/gtest.h>

#include <vector>

#include "driver/solved_or_refused.h"

namespace {

using eraz_test::expect_solved_or_refused;

TEST(LargeAmounts, ModelI) {
  expect_solved_or_refused(
      "Model I",
      {// Ammonium sulfate with as much NH3 at 212.5 K and a low humidity.
       {"212.51 0.01057 0.4803 1 0 0.0726 0.0 46e0 0.0 23e0 0.0 0.0 0.0 0.0 46e0 0 0 0 0 0 0", {}}});
}

TEST(LargeAmounts, ModelII) {
  expect_solved_or_refused(
      "Model II",
      {// NH4+ beside OH- (ammonia and water once the input pairs them) with nitrate and sulfate.
       {"292.69 0.3082 3.777 1 0 0.5946 0.0 556e-1 0.0 15e-1 220e-1 0.0 0.0 306e-1 0.0 0 0 0 0 0 0", {}},
       // Sulfuric acid with 74 mol of NH3 at 326 K, the acid gases kept out.
       {"325.63 1 1 1 1 0.3937 4840e-2 0.0 0.0 2420e-2 0.0 0.0 0.0 0.0 7372e-2 3 3 0 3 3 0", {}},
       // Ammonium sulfate in 5.5e-15 mol of water kept from the gas, at 186 K.
       {"186.08 1 1 4 0 5.53238e-15 0.0 31784e-3 0.0 15892e-3 0.0 0.0 0.0 0.0 0.0 3 3 0 3 0 0", {}}});
}

TEST(LargeAmounts, ModelIII) {
  expect_solved_or_refused(
      "Model III",
      {// Ammonium sulfate with 17 mol of NH3 in 0.77 mol of water shared with the gas.
       {"298.15 1 0.2991 2 1 0.770328 0 484232e-4 0 242116e-4 0 0 0 0 168270e-4 0 0 0 0 0 2 20 4 28 4", {}},
       // NaOH with NH3 at a fixed humidity.
       {"298.15 0.09895 0.7364 1 1 0.7151 0.0 0.0 141e-1 0.0 0.0 0.0 0.0 141e-1 7e-1 0 0 0 0 0 0", {}},
       // Acid sodium and ammonium nitrate and sulfate in 6.7e-16 mol of water.
       {"298.15 1 1 4 -1 6.65425e-16 77e-1 70e-1 278e-1 53e-1 319e-1 0.0 0.0 0.0 0.0 0 0 3 0 0 0", {}}});
}

TEST(LargeAmounts, ModelIV) {
  expect_solved_or_refused(
      "Model IV",
      {// NaOH with a little NH4+ (NH3 once paired with OH-), Cl- and NH3 at 263.15 K.
       {"263.15 1 1.745 1 0 0.643 0.0 15028e-4 293134e-4 0.0 0.0 12e-4 0.0 308150e-4 1472e-4 0 0 0 0 0 4 9 4 3 3 10 0 "
        "29 4",
        {}},
       // NaOH with a little sulfate over ice, the acid hydrates switched off.
       {"271.70 0.09261 1 -1 0 0 0.0 0.0 213203e-4 171e-4 0.0 0.0 0.0 212861e-4 0.0 4 0 0 0 4 5 3 3 4 3 5 3 6 3 7 3",
        {}},
       // Sodium nitrate, NaOH and NH3 at a fixed humidity.
       {"306.16 1.136 1 1 0 0.8561 0.0 0.0 43930e-3 0.0 14489e-3 0.0 0.0 29441e-3 3130e-3 0 0 4 0 0 0", {}},
       // 50 mol of ammonium sulfate in 2.9e-4 mol of water kept from the gas, at 330 K.
       {"330.00 0.5027 1 4 1 0.000293312 0.0 495928e-4 0.0 247964e-4 0.0 0.0 0.0 0.0 31e-4 0 0 0 0 0 3 8 3 12 4 14 4",
        {}}});
}

}  // namespace
