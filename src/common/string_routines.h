// Small text routines shared by the readers: substring search from a start
// position in either direction, deletion of one character, upper case, the
// forms a number may be written in and the reading of a real as written.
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

// ------------------------------------------------------------ numbers as the user writes them
// The forms of a number that a problem line and the web form take: an
// optional sign, digits with at most one decimal point, and an optional
// exponent made of one of the letters E, e, D or d, an optional sign and
// digits. A sign or a point alone, an exponent without its letter, the letter
// Q and the words for infinity and not-a-number are refused, so that no such
// text can stand for a temperature or an amount.
bool NUMBERSYNTAX(std::string_view TEXT);
// A whole number: an optional sign and digits.
bool INTEGERSYNTAX(std::string_view TEXT);

// Reads TEXT, a number of that syntax, into X; the status of the read (0 when
// it is read). A value written non-zero but too small for binary128
// (1e-5000) does not read as zero, which would let it pass as an absent
// solute or a missing water total: it reads as the smallest binary128 number
// of its written sign, so that the checks judge it by what was written (an
// amount below the minimum, a negative amount). One too large (1e5000) reads
// as an infinity of its sign.
int READASWRITTEN(std::string_view TEXT, real& X);
// Reads TEXT, a whole number of that syntax, into N as an integer field of
// its own width; the status of the read (not 0 for one beyond the integers).
int READWHOLE(std::string_view TEXT, int64& N);

// Why TEXT, a value as the user typed it where one number is to be read (a
// whole number where WHOLE), is no such number, and what to write in its
// place: a decimal comma ("1,0"; told as a point where that reads as one
// number), a blank that parts it in two ("1 0"), a blank inside one number
// ("1.0 E-7", told without the blank), text after the number
// ("298.15 ! comment"), another form, a number beyond binary128 (1e5000) or
// a whole number beyond the integers. NOUN names what holds the value in the
// text ("field", "item"). Empty when TEXT is such a number.
std::string NUMBERFAULT(std::string_view TEXT, bool WHOLE, std::string_view NOUN);

// The advice of a value that is no number where a real is to be read.
inline constexpr std::string_view kNumberAdvice =
    "Write a number: digits with at most one decimal point, and an exponent if any (E, e, D or d, a sign and "
    "digits), as 298.15 or 2.0E-8.";
// The range of the integers, for the advice of a whole number beyond it.
inline constexpr std::string_view kIntegerRange = "Integers lie from -9223372036854775808 to 9223372036854775807";

}  // namespace STRING_ROUTINES
