// The outside programs of the web tests, and the markup check of their
// pages. A test requires every tool it uses before it runs anything, so that
// where some are missing the test is skipped at once, naming all of them; a
// CI run (CI=true) requires them (common/required_tools.h).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/capture.h"
#include "common/required_tools.h"

namespace eraz_test {

// The markup checker; the web server and the client that posts to it; the
// browser, its WebDriver and Debian's python3 module that drives it.
inline constexpr Tool kTidy{"tidy -v", "tidy"};
inline constexpr Tool kLighttpd{"command -v lighttpd || test -x /usr/sbin/lighttpd", "lighttpd"};
inline constexpr Tool kCurl{"curl --version", "curl"};
inline constexpr Tool kChromium{"command -v chromium", "chromium"};
inline constexpr Tool kChromeDriver{"command -v chromedriver", "chromium-driver"};
inline constexpr Tool kSelenium{"/usr/bin/python3 -c 'import selenium'", "python3-selenium"};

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

// The first statement of a test (or of its fixture's set-up) that checks
// markup.
#define ERAZ_REQUIRE_MARKUP_CHECKER() ERAZ_REQUIRE_TOOLS(::eraz_test::kTidy)

// The markup check of a page file. A test reaches it only where the checker is
// installed: one that gets here without it did not require the checker first.
inline void expect_clean_markup(const std::filesystem::path& page) {
  if (!tool_present(kTidy.probe)) {
    ADD_FAILURE() << "tidy is not installed, and the test did not require it before its runs";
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
