// This build's activity coefficients: the ideal solution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "activity/otheractcoeff_routines.h"
#include "common/capture.h"
#include "platform/farray.h"

namespace {

TEST(IdealSolution, EveryCoefficientOfThePhaseIsOne) {
  fort::FArray<int64, 2> list("LIST", 3, fort::Dim(0, 60));
  fort::FArray<real, 2> moles("MOLES", 3, 60), gamma("ACTCOEFFS", 3, 60);
  list(1, 0) = 1, list(1, 1) = 1, moles(1, 1) = 1e-3Q, moles(3, 1) = 1;
  for (const int64 mode : {0, 1, 2, 3}) {
    // Refilling with -7 before each mode means a 1 can come only from that mode's call, not from
    // the previous one.
    gamma.fill(-7);
    ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(mode, list, 298.15Q, moles, 1.001Q, gamma, 1, 1);
    // Every entry is checked, not only the single listed species, so rows and slots outside the
    // list must also come out as exactly 1.
    for (int64 k = 0; k < gamma.size(); ++k) EXPECT_TRUE(gamma.data()[k] == 1) << mode << " " << k;
  }
}

TEST(IdealSolution, OrganicSolutesAreNotPartOfThisBuild) {
  fort::FArray<real, 1> m("MOLESSOLUTES", 2), f("FSOLUTES", 2);
  fort::FArray<int64, 1> i("ISOLUTES", 2);
  real fw = 0;
  // The call is run through capture_stop, so its status and printed records can be inspected
  // afterwards.
  const auto s = eraz_test::capture_stop(
      [&] { OTHERACTCOEFF_ROUTINES::OTHER_ACTIVITY_COEFFS(298.15Q, 1, m, fw, f, i, 1, false); });
  // Any status other than -1 counts as the routine having stopped.
  EXPECT_NE(s.status, -1);
  EXPECT_EQ(s.records, (std::vector<std::string>{"",
                                                  " Error - the activity of organic solutes is not part of this build.",
                                                  " Stop in routine Other_Activity_Coeffs."}));
}

}  // namespace
