// A test that lacks outside programs names every one it lacks at once, in
// the order it requires them, so that a single install mends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/required_tools.h"

namespace {

using eraz_test::Tool;

TEST(RequiredTools, ASkipNamesEveryMissingToolAtOnce) {
  const Tool tidy{"false", "tidy"}, lighttpd{"false", "lighttpd"}, curl{"exit 3", "curl"};
  const Tool present{"true", "present"};
  struct Case {
    std::vector<Tool> tools;
    const char* message;
  };
  const Case cases[] = {
      {{present}, ""},
      {{}, ""},
      {{tidy}, "tidy is not installed"},
      {{present, curl}, "curl is not installed"},
      {{tidy, present, curl}, "tidy and curl are not installed"},
      {{tidy, lighttpd, present, curl}, "tidy, lighttpd and curl are not installed"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(eraz_test::missing_tools_message(eraz_test::missing_tools(cases[k].tools)), cases[k].message)
        << "case " << k;
}

}  // namespace
