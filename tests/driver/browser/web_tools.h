// Outside tools of the web tests (a markup checker, a web server, a browser):
// whether one is installed, and the markup check of a page. Where a tool is
// missing its test is skipped, except in a CI run (CI=true), which requires it.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/capture.h"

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
#define ERAZ_REQUIRE_TOOL(probe, name)                                          \
  do {                                                                          \
    if (!::eraz_test::tool_present(probe)) {                                    \
      if (::eraz_test::ci_run()) FAIL() << (name) << " is not installed";       \
      GTEST_SKIP() << (name) << " is not installed";                            \
    }                                                                           \
  } while (false)

// What the markup checker reports on the page when it finds an error (its
// status is 2 or more; warnings alone give 1); empty when it finds none. The
// report is written to a scratch file, so a page may stand in a folder that
// cannot be written to (a read-only checkout).
inline std::string markup_errors(const std::filesystem::path& page) {
  const std::filesystem::path report = scratch_path(page.filename().string() + ".tidy");
  const std::string command = "tidy -q -e '" + page.string() + "' >'" + report.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::string findings;
  for (const std::string& line : read_lines(report.string())) findings += line + "\n";
  std::filesystem::remove(report);
  if (WIFEXITED(status) && WEXITSTATUS(status) < 2) return "";
  return findings.empty() ? "tidy failed to run\n" : findings;
}

// The markup check of a page file. Where the checker is missing the check is
// left out, except in a CI run.
inline void expect_clean_markup(const std::filesystem::path& page) {
  if (!tool_present("tidy -v")) {
    if (ci_run()) ADD_FAILURE() << "tidy is not installed";
    return;
  }
  EXPECT_EQ(markup_errors(page), "") << page;
}

// The same of a page the CGI program wrote on its standard output, put into
// the file `scratch`: the response header (up to the first empty record) is
// not part of the page.
inline void expect_clean_markup(const std::vector<std::string>& output, const std::filesystem::path& scratch) {
  std::string page;
  bool body = false;
  for (const std::string& record : output) {
    if (body) page += record + "\n";
    body = body || record.empty();
  }
  write_file(scratch.string(), page);
  expect_clean_markup(scratch);
}

}  // namespace eraz_test
