// What the tests of the web front end share: a fatal paragraph as the user
// reads it, whatever the build setting, and the form of a parametric series.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"

namespace web_test {

// The first record of the block with which the common stop closes a web
// page: the end of an open preformatted section, else its comment.
inline std::vector<std::string>::const_iterator closing_block(const std::vector<std::string>& records) {
  return std::find_if(records.begin(), records.end(), [](const std::string& r) {
    return r == " </pre>" || r.starts_with(" <p style=\"font-family:Arial,Helvetica,Verdana,sans-serif\"><strong>Comment:");
  });
}

// Runs body as capture_stop does; in the web setting the common stop closes
// the page after the paragraph on the same unit, and that closing block is
// left out of the records.
inline eraz_test::Stopped paragraph(const std::function<void()>& body) {
  eraz_test::Stopped s = eraz_test::capture_stop(body);
  s.records.erase(closing_block(s.records), s.records.end());
  return s;
}

using Fields = std::map<std::string, std::string>;

// The decoded form of one problem (ammonium sulphate at a fixed relative
// humidity, no organic compounds) and a temperature series of 5 points from
// 280 to 300 K, with the fields given replacing or adding to it.
inline std::string form(const Fields& changes) {
  Fields f = {{"iCaseInorg", "1"},      {"nCompounds", "0"},         {"temperature", "298.15"},   {"pressure", "1"},
              {"volume", "1"},          {"h2og", "1"},               {"water_dissoc", "0"},
              {"water_var", "0.8"},     {"ammonium", "2.0E-7"},      {"sulphate", "1.0E-7"},
              {"parametric_type", "1"}, {"parametric_start", "280"}, {"parametric_stop", "300"},
              {"parametric_pnts", "5"}, {"parametric_var1", "0"},    {"parametric_var2", "0"}};
  for (const auto& [k, v] : changes) f[k] = v;
  std::string text = "&";
  for (const auto& [k, v] : f) text += k + "=" + v + "&";
  return text;
}

}  // namespace web_test
