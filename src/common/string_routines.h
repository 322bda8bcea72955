// Small text routines shared by the readers: substring search from a start
// position in either direction, deletion of one character, upper case.
// Positions are counted from 1; trailing blanks of a fixed-length text only
// fill the field.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace STRING_ROUTINES {

// Finds SUBSTRING (its full length, trailing blanks included) in LINE.
// Forwards (the default) the search runs from ISTART (default 1) to the end of
// LINE and finds the first occurrence; backwards (LBACK true) it runs over
// LINE(1:ISTART) (default: the whole line) and finds the last occurrence that
// lies wholly in that part. IFIRST and ILAST receive the first and last
// position of the occurrence, or 0 and 0; each is set only when passed.
void GETPOSITION(std::string_view LINE, std::string_view SUBSTRING, std::optional<int64> ISTART = std::nullopt,
                 int64* IFIRST = nullptr, int64* ILAST = nullptr, std::optional<bool> LBACK = std::nullopt);

// Deletes every occurrence of CHAR from the text (up to its last non-blank
// character), closing the gaps in order and filling the end with blanks.
void CONDENSE(std::span<char> STRING, char CHAR);
inline void CONDENSE(std::string& STRING, char CHAR) { CONDENSE(std::span<char>(STRING.data(), STRING.size()), CHAR); }
template <std::size_t N>
void CONDENSE(fort::FChar<N>& STRING, char CHAR) {
  CONDENSE(std::span<char>(STRING.data(), N), CHAR);
}

// A copy of the text, of the same length, with the letters a to z raised.
std::string UPPERCASE(std::string_view STRING);

// The text as a message shows a piece of input: every byte below 32, the byte
// 127 and every byte of 128 or more written <hh> with two hexadecimal digits,
// so that a tab or a stray control character between two values can be seen.
std::string PRINTABLE(std::string_view STRING);

// The text as it may stand in a web page: & < > " and ' become character
// references, everything else is kept. A column width counts the text before
// this step.
std::string HTMLESCAPE(std::string_view TEXT);

}  // namespace STRING_ROUTINES
