// Typed values of the web form, read by key from the decoded form data.
//
// Placeholder of the run driver: built with the web front end; until then
// every entry ends the run with a message naming it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace WWWREADDATA_ROUTINES {

// Sets the controls of the following reads; each argument passed replaces its
// control: the key prefix PREPEND, the actions for a blank value (BLANK) and a
// missing key (NONEXIST), whether every value must be followed by "&", and the
// caller's name for the messages.
void WWWSETREADCONTROLS(std::optional<std::string_view> PREPEND = std::nullopt,
                        std::optional<std::string_view> BLANK = std::nullopt,
                        std::optional<std::string_view> NONEXIST = std::nullopt,
                        std::optional<bool> TERMINATOR = std::nullopt,
                        std::optional<std::string_view> CALLER = std::nullopt);

// The value of the key NAME in LineIn, as text, binary128 or integer.
void WWWREADVALUE_CHAR(std::string_view LineIn, std::string_view NAME, std::span<char> VALUE,
                       std::optional<std::string_view> BLANKVal = std::nullopt,
                       std::optional<std::string_view> NONEXISTVal = std::nullopt);
void WWWREADVALUE_REAL(std::string_view LineIn, std::string_view NAME, real& VALUE,
                       std::optional<real> BLANKVal = std::nullopt, std::optional<real> NONEXISTVal = std::nullopt);
void WWWREADVALUE_INTEGER(std::string_view LineIn, std::string_view NAME, int64& VALUE,
                          std::optional<int64> BLANKVal = std::nullopt,
                          std::optional<int64> NONEXISTVal = std::nullopt);

template <std::size_t N>
void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, fort::FChar<N>& VALUE,
                  std::optional<std::string_view> BLANKVal = std::nullopt,
                  std::optional<std::string_view> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_CHAR(LineIn, NAME, std::span<char>(VALUE.data(), N), BLANKVal, NONEXISTVal);
}
inline void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, real& VALUE,
                         std::optional<real> BLANKVal = std::nullopt, std::optional<real> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_REAL(LineIn, NAME, VALUE, BLANKVal, NONEXISTVal);
}
inline void WWWREADVALUE(std::string_view LineIn, std::string_view NAME, int64& VALUE,
                         std::optional<int64> BLANKVal = std::nullopt, std::optional<int64> NONEXISTVal = std::nullopt) {
  WWWREADVALUE_INTEGER(LineIn, NAME, VALUE, BLANKVal, NONEXISTVal);
}

}  // namespace WWWREADDATA_ROUTINES
