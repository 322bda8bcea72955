// Outside programs that some tests need (a markup checker, a web server, a
// browser, a Fortran compiler): whether one is installed. Where a tool is
// missing, the test, or the part of it that needs the tool, is skipped and
// says so; a CI run (CI=true) requires every tool and fails instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace eraz_test {

inline bool ci_run() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// Whether the shell command `probe` runs and succeeds.
inline bool tool_present(const std::string& probe) {
  return std::system(("( " + probe + " ) >/dev/null 2>&1").c_str()) == 0;
}

// Skips the calling test where the tool is missing; fails it in a CI run.
// Called from a helper, it leaves the helper, and the test is reported as
// skipped (or failed) whatever else it checks.
#define ERAZ_REQUIRE_TOOL(probe, name)                                          \
  do {                                                                          \
    if (!::eraz_test::tool_present(probe)) {                                    \
      if (::eraz_test::ci_run()) FAIL() << (name) << " is not installed";       \
      GTEST_SKIP() << (name) << " is not installed";                            \
    }                                                                           \
  } while (false)

}  // namespace eraz_test
