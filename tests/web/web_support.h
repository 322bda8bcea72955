// Support of the web-area tests: a request handed over in-process, and the
// records of a run that ended with an error paragraph.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/capture.h"
#include "common/file_names.h"
#include "platform/fcgi.h"
#include "platform/fformat.h"
#include "web/wwwgetlinein_routines.h"
#include "web/wwwreaddata_routines.h"

namespace eraz_test {

// The first n records of a stopped run (the message; the common stop's
// closing block follows it).
inline std::vector<std::string> head(const Stopped& s, std::size_t n) {
  return std::vector<std::string>(s.records.begin(), s.records.begin() + static_cast<long>(std::min(n, s.records.size())));
}

// The names "T" and 7 digits of the next `count` stems of the time of day,
// each with the extension ext(k) of the k-th stem (k from 0), in dir: what a
// run that starts now tries first.
inline std::vector<std::filesystem::path> next_stems(const std::filesystem::path& dir, std::int64_t count,
                                                     const std::function<std::string(std::int64_t)>& ext) {
  fort::FChar<8> now;
  FILES_ROUTINES::GENERATENAME(now);
  std::int64_t first = 0;
  fort::read_internal(now.sub(2, 8), "(I7)", first);
  std::vector<std::filesystem::path> names;
  for (std::int64_t k = 0; k < count; ++k) names.push_back(dir / (fort::format("('T',I7.7)", first + k) + ext(k)));
  return names;
}

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fort::cgi::reset_state();
    WWWREADDATA_RELATED::reset_state();
    WWWGETLINEIN_RELATED::reset_state();
  }
  void TearDown() override {
    fort::cgi::reset_state();
    WWWREADDATA_RELATED::reset_state();
    WWWGETLINEIN_RELATED::reset_state();
  }
};

}  // namespace eraz_test
