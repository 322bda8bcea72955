// Outside programs that some tests need (a markup checker, a web server, a
// browser, a Fortran compiler): whether one is installed. Where a tool is
// missing, the test, or the part of it that needs the tool, is skipped and
// names every tool it lacks, so that one install mends it; a CI run
// (CI=true) requires every tool and fails instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace eraz_test {

inline bool ci_run() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// Whether the shell command `probe` runs and succeeds.
inline bool tool_present(const std::string& probe) {
  return std::system(("( " + probe + " ) >/dev/null 2>&1").c_str()) == 0;
}

// An outside program: the shell command that succeeds where it is installed,
// and the name a user installs it by.
struct Tool {
  const char* probe;
  const char* name;
};

// The names of the tools that are not installed, in the order given.
inline std::vector<std::string> missing_tools(const std::vector<Tool>& tools) {
  std::vector<std::string> names;
  for (const Tool& t : tools)
    if (!tool_present(t.probe)) names.emplace_back(t.name);
  return names;
}

// What a test says of the missing tools: "tidy is not installed", "tidy and
// curl are not installed", "tidy, lighttpd and curl are not installed";
// empty when none is missing.
inline std::string missing_tools_message(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string list = names[0];
  for (std::size_t k = 1; k < names.size(); ++k) list += (k + 1 == names.size() ? " and " : ", ") + names[k];
  return list + (names.size() == 1 ? " is" : " are") + " not installed";
}

// Skips the calling test where any of the tools is missing, naming every one
// that is; fails it in a CI run. Called from a helper, it leaves the helper,
// and the test is reported as skipped (or failed) whatever else it checks.
#define ERAZ_REQUIRE_TOOLS(...)                                                                              \
  do {                                                                                                       \
    const std::string eraz_missing_tools_ =                                                                  \
        ::eraz_test::missing_tools_message(::eraz_test::missing_tools({__VA_ARGS__}));                       \
    if (!eraz_missing_tools_.empty()) {                                                                      \
      if (::eraz_test::ci_run()) FAIL() << eraz_missing_tools_;                                              \
      GTEST_SKIP() << eraz_missing_tools_;                                                                   \
    }                                                                                                        \
  } while (false)

// The same for one tool.
#define ERAZ_REQUIRE_TOOL(probe, name) ERAZ_REQUIRE_TOOLS(::eraz_test::Tool{probe, name})

}  // namespace eraz_test
