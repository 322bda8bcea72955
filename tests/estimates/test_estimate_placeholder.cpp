// Starting estimates: water alone as a total needs none; any other problem
// ends the run until the estimates are built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "estimates/estimate_routines.h"
#include "platform/farray.h"

namespace {

TEST(StartingEstimates, OnlyWaterAloneGoesWithoutAnEstimate) {
  fort::FArray<int64, 2> list("LIST_VARIABLES", 9, fort::Dim(0, 60)), opt("OPTIONS_SPECIES", 9, 60);
  fort::FArray<int64, 1> ar("ACTIVEREACTIONS", 119), comps("LIST_COMPONENTS", fort::Dim(0, 32));
  fort::FArray<real, 1> amounts("MOLES_COMPONENTS", 32);
  // Each run calls STARTING_ESTIMATES with the same arrays and arguments, so only the model type
  // string differs between calls; capture_stop catches a call that ends the run, with the records
  // it wrote.
  auto run = [&](const char* type) {
    return eraz_test::capture_stop([&] {
      ESTIMATE_ROUTINES::STARTING_ESTIMATES(0, 298.15Q, 1, 1, type, list, opt, ar, comps, amounts);
    });
  };
  // A status of -1 means the call returned without ending the run; "2001" is the only type
  // expected to do so.
  EXPECT_EQ(run("2001").status, -1);
  for (const char* type : {"1111", "2111", "3313", "0200"}) {
    const auto s = run(type);
    EXPECT_NE(s.status, -1) << type;
    // Every other type must end the run with the same three records, the first of them empty.
    EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - the starting estimation is not part of this build.",
                                                    " Stop in routine Starting_Estimates."}))
        << type;
  }
}

}  // namespace
