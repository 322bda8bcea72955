// The mass balance of a result against the primaries the problem supplied.
#include <limits>
#include <string>

#include "diagnostics/massbalance_routines.h"
#include "diagnostics_support.h"
#include "input/primaryamounts_routines.h"
#include "thermo/workandbounds_data.h"

namespace {

using namespace diag_test;

class MassBalance : public DiagnosticsTest {
 protected:
  // Supplied: 2e-7 mol NH4+, 1e-7 mol SO4-- and, with the total of water
  // given (option 3), 0.1 mol of water; the totals as the input forms them.
  // The result starts as that solution, every amount where it was supplied.
  void SetUp() override {
    DiagnosticsTest::SetUp();
    MOLES(1, 2) = 2e-7Q;
    MOLES(2, 2) = 1e-7Q;
    MOLES(3, 1) = 0.1Q;
    OPT(5, 1) = 3;
    PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(MOLES);
  }
  struct Outcome {
    bool water = false, solute = false;
    std::string printed;
  };
  // The check silent and printing: the flags must agree, the silent call
  // write nothing.
  Outcome check() {
    Outcome o;
    bool w = false, s = false;
    const Written quiet = written([&] { MASSBALANCE_ROUTINES::ERROR_MASSBALANCE(OPT, MOLES, w, s, false); });
    EXPECT_TRUE(quiet.records.empty()) << text(quiet.records);
    o.printed = text(written([&] {
                       MASSBALANCE_ROUTINES::ERROR_MASSBALANCE(OPT, MOLES, o.water, o.solute, true);
                     }).records);
    EXPECT_EQ(o.water, w);
    EXPECT_EQ(o.solute, s);
    return o;
  }
};

TEST_F(MassBalance, AResultThatHoldsWhatWasSuppliedPasses) {
  // Part of the salt as solid (NH4)2SO4, H+ that NH3(g) left behind as HSO4-:
  // every primary, the net acid among them, sums to what was supplied.
  MOLES(4, 10) = 4e-8Q;
  MOLES(5, 4) = 1e-9Q;
  MOLES(1, 2) = 2e-7Q - 8e-8Q - 1e-9Q;
  MOLES(2, 1) = 1e-9Q;
  MOLES(2, 2) = 1e-7Q - 4e-8Q - 1e-9Q;
  MOLES(3, 1) = 0.05Q;
  MOLES(5, 1) = 0.05Q;
  const Outcome o = check();
  EXPECT_FALSE(o.water || o.solute);
  EXPECT_EQ(o.printed, "");
}

TEST_F(MassBalance, EachPrimaryAgainstItsOwnTotal) {
  struct Case {
    const char* what;
    int64 t, s;
    real factor;  // the result's amount, as a multiple of the supplied one
    bool water, solute;
  };
  const Case cases[] = {
      {"water 5e4 times what was given", 3, 1, 5.0e4Q, true, false},
      {"water short by 2e-6", 3, 1, 1 - 2e-6Q, true, false},
      {"water short by 5e-7, within the tolerance", 3, 1, 1 - 5e-7Q, false, false},
      {"sulphate short by 2e-6", 2, 2, 1 - 2e-6Q, false, true},
      {"no ammonium at all", 1, 2, 0, false, true},
      {"ammonium over by 5e-7, within the tolerance", 1, 2, 1 + 5e-7Q, false, false},
  };
  const real saved[] = {MOLES(1, 2), MOLES(2, 2), MOLES(3, 1)};
  for (const Case& c : cases) {
    MOLES(1, 2) = saved[0];
    MOLES(2, 2) = saved[1];
    MOLES(3, 1) = saved[2];
    MOLES(c.t, c.s) = MOLES(c.t, c.s) * c.factor;
    const Outcome o = check();
    EXPECT_EQ(o.water, c.water) << c.what;
    EXPECT_EQ(o.solute, c.solute) << c.what;
  }
}

TEST_F(MassBalance, TheWaterOfAFixedHumidityIsAResultNotASupply) {
  OPT(5, 1) = 1;
  MOLES(3, 1) = 1.0e10Q;
  const Outcome o = check();
  EXPECT_FALSE(o.water || o.solute) << o.printed;
}

TEST_F(MassBalance, TheNetAcidIsJudgedAgainstWhatItsSpeciesCarry) {
  // None supplied: 1e-9 mol of H+(aq) beside 1e-9 mol of NH3(g) is no acid.
  MOLES(1, 1) = 1e-9Q;
  MOLES(5, 4) = 1e-9Q;
  MOLES(1, 2) = 2e-7Q - 1e-9Q;
  EXPECT_FALSE(check().solute);
  // 1e-15 mol more H+ is 1e-6 of what they carry: within the tolerance.
  MOLES(1, 1) = 1e-9Q + 1e-15Q;
  EXPECT_FALSE(check().solute);
  // 1e-14 mol more is not.
  MOLES(1, 1) = 1e-9Q + 1e-14Q;
  const Outcome o = check();
  EXPECT_TRUE(o.solute);
  EXPECT_FALSE(o.water);
  EXPECT_NE(o.printed.find("   H-OH       0.00000E+00       1.00000E-14\n"), std::string::npos) << o.printed;
}

TEST_F(MassBalance, WhatTheResultDroppedAsAbsentCountsAsHeld) {
  // A trace solid of 2e-13 mol (NH4)2SO4 dropped from the result: the
  // solution alone is short by 2e-6, the dropped solid makes up for it.
  fort::FArray<real, 2>& DROPPED = WORKANDBOUNDS_DATA::MOLES_DROPPED;
  MOLES(1, 2) = 2e-7Q - 4e-13Q;
  MOLES(2, 2) = 1e-7Q - 2e-13Q;
  EXPECT_TRUE(check().solute);
  DROPPED(4, 10) = 2e-13Q;
  EXPECT_FALSE(check().solute);
  // A dropped solution held at its lower bounds: H+ and OH- of some 1e-36 mol
  // whose net acid is off by a few units of its last digits, far below every
  // total of the problem, is rounding.
  DROPPED(1, 1) = 7.6e-37Q + 5e-42Q;
  DROPPED(2, 6) = 7.6e-37Q;
  EXPECT_FALSE(check().solute);
  // The same difference in a problem whose largest total is 1e-13 mol is not.
  DROPPED(4, 10) = 0;
  MOLES.fill(0);
  MOLES(1, 2) = 2e-13Q;
  MOLES(2, 2) = 1e-13Q;
  MOLES(3, 1) = 1e-13Q;
  PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(MOLES);
  EXPECT_TRUE(check().solute);
}

TEST_F(MassBalance, AnAmountThatIsNotANumberFails) {
  MOLES(2, 2) = std::numeric_limits<real>::quiet_NaN();
  EXPECT_TRUE(check().solute);
  MOLES(2, 2) = 1e-7Q;
  MOLES(3, 1) = std::numeric_limits<real>::infinity();
  EXPECT_TRUE(check().water);
}

TEST_F(MassBalance, TheWarningNamesEveryFailedPrimary) {
  MOLES(3, 1) = 1.0e10Q;
  MOLES(2, 2) = 0;
  EXPECT_EQ(check().printed,
            "\n"
            " Warning: the amounts in the result do not balance those supplied\n"
            " of the primary species listed below (relative tolerance 1.0E-06).\n"
            "\n"
            "   Primary    Supplied (mol)    In the result (mol)\n"
            "   SO4        1.00000E-07       0.00000E+00\n"
            "   H2O        1.00000E-01       1.00000E+10\n");
}

}  // namespace
