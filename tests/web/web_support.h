// Support of the web-area tests: a request handed over in-process, and the
// records of a run that ended with an error paragraph.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/capture.h"
#include "platform/fcgi.h"
#include "web/wwwreaddata_routines.h"

namespace eraz_test {

// The first n records of a stopped run (the message; the common stop's
// closing block follows it).
inline std::vector<std::string> head(const Stopped& s, std::size_t n) {
  return std::vector<std::string>(s.records.begin(), s.records.begin() + static_cast<long>(std::min(n, s.records.size())));
}

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fort::cgi::reset_state();
    WWWREADDATA_RELATED::reset_state();
  }
  void TearDown() override {
    fort::cgi::reset_state();
    WWWREADDATA_RELATED::reset_state();
  }
};

}  // namespace eraz_test
