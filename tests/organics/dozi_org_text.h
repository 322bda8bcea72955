// The text of an organic compound file, built from a few values per compound:
// shared by the set-up tests and the program runs with organic compounds.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace organic_test {

// Values of a compound's items by marker; a marker not given takes the value
// of kCompoundDefaults.
using Items = std::map<std::string, std::string>;

// Every item of a compound in file order, with the values of a neutral
// compound present in the aqueous phase only, ideal (Raoult's law, single
// component model) in both phases, without gas, solid, ions or salts. Items
// that these values leave unread hold values that are valid all the same.
inline const std::vector<std::pair<std::string, std::string>> kCompoundDefaults = {
    {"+ 3a ", "ORG"},  {"+ 3b ", "100.0"}, {"+ 4 ", "80.0"},   {"+ 5 ", "1"},    {"+ 6a ", "0"},    {"+ 6b ", "0"},
    {"+ 6c ", "A1"},   {"+ 7a ", "0"},     {"+ 7b ", "0"},     {"+ 7c ", "A2"},  {"+ 8a ", "0"},    {"+ 8b ", "0"},
    {"+ 8c ", "C1"},   {"+ 9a ", "0"},     {"+ 9b ", "0"},     {"+ 9c ", "C2"},  {"+ 10a ", "1"},   {"+ 10b ", ""},
    {"+ 10c ", "1"},   {"+ 10d ", "1"},    {"+ 10e ", ""},     {"+ 10f ", "1"},  {"+ 11a ", "70"},  {"+ 11b ", "-0.1"},
    {"+ 11c ", "1"},   {"+ 11d ", "0.01"}, {"+ 11e ", "50"},   {"+ 11f ", "-0.2"}, {"+ 12a ", "0"}, {"+ 12b ", "0"},
    {"+ 12c ", "0"},   {"+ 12d ", "0"},    {"+ 12e ", "0"},    {"+ 12f ", "0"},  {"+ 12g ", ""},    {"+ 12h ", ""},
    {"+ 12i ", ""},    {"+ 13a ", "0"},    {"+ 13b ", "0"},    {"+ 13c ", "0"},  {"+ 13d ", "0"},   {"+ 13e ", ""},
    {"+ 14a ", "0"},   {"+ 14b ", "0"},    {"+ 14c ", "0"},    {"+ 14d ", "0"},  {"+ 15a ", "0"},   {"+ 15b ", "0"},
    {"+ 15c ", "0"},   {"+ 15d ", "0"},    {"+ 16a ", "0"},    {"+ 16b ", "0"},  {"+ 16c ", "0"},   {"+ 16d ", "0"},
};

// One compound's lines, each "marker, an explanation, ':' value".
inline std::string compound_lines(const Items& with) {
  std::string text = "------------------------------------------ compound\n";
  for (const auto& [marker, value] : kCompoundDefaults) {
    const auto it = with.find(marker);
    text += marker + "item of the compound    : " + (it == with.end() ? value : it->second) + "\n";
  }
  return text;
}

// A whole organic compound file: the header items, then the compounds.
inline std::string dozi_org(int iCaseInorg, const std::vector<Items>& compounds, const std::string& excludeWater = "no",
                            const std::string& masterFile = "") {
  std::string text = "Organic compounds of the run\n";
  text += "+ 1a inorganic case (1, 2 or 3)           : " + std::to_string(iCaseInorg) + "\n";
  text += "+ 1b number of organic compounds          : " + std::to_string(compounds.size()) + "\n";
  text += "+ 2a keep water out of the second phase   : " + excludeWater + "\n";
  text += "+ 2b UNIFAC master file                   : " + masterFile + "\n";
  for (const Items& c : compounds) text += compound_lines(c);
  return text;
}

}  // namespace organic_test
