// The form data of a web request: read from standard input and URL-decoded.
//
// The web server announces the length of the form data in CONTENT_LENGTH and
// hands the data over on standard input. WWWGETLINEIN reads exactly that many
// characters into LineIn, frames them with "&" at both ends and decodes "+"
// and the thirteen escapes of the table below, in place. Every form value is
// afterwards taken from LineIn by its key ("&", key, "=", value up to the next
// "&"): an escaped "&" stays escaped, so a separator never comes from inside a
// value. Every failure writes an HTML error paragraph to the error unit (the
// page in the "www" setting) and ends the run through the common stop.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/real.h"

namespace WWWGETLINEIN_RELATED {

// The escapes that are decoded (their hex digits in either case), in the
// order they are applied, and the characters they stand for. The comma, the
// tab and the blank all become a blank; every other escape stays as sent.
inline constexpr std::array<std::string_view, 13> URLCHARS = {"%2F", "%5C", "%3A", "%28", "%29", "%5F", "%3D",
                                                              "%2B", "%2C", "%09", "%20", "%7B", "%7D"};
inline constexpr std::array<std::string_view, 13> NORMALCHARS = {"/", "\\", ":", "(", ")", "_", "=",
                                                                 "+", " ", " ", " ", "{", "}"};

// The form data of the run as the user typed it: LineIn as WWWGETLINEIN
// decodes it, but for the commas, which stay commas. A value that the form's
// readers refuse is shown from it ("298,15", not "298 15"); each character
// stands where it stands in LineIn. Empty until the form is read;
// reset_state() empties it.
inline std::string FormAsTyped;

void reset_state();

}  // namespace WWWGETLINEIN_RELATED

namespace WWWGETLINEIN_ROUTINES {

// Reads CONTENT_LENGTH characters of form data (1 to the length of LineIn less
// 2), frames them with "&" at both ends, decodes them into LineIn (its length
// is its capacity; the rest is blank) and returns their length without
// trailing blanks, the position of the closing "&", in LENDATA.
// Errors: CONTENT_LENGTH not a whole number, not positive, or too large; a
// character that cannot be read; data that ends in a blank.
void WWWGETLINEIN(std::string& LineIn, int64& LENDATA);

// Replaces every occurrence of StrURL within the text of LineIn (up to its
// last non-blank character) by StrNormal, from left to right; the text after
// an occurrence moves accordingly and text put in is not searched again. A
// replacement that would run past the length of LineIn is an error.
void URLDECODE(std::string& LineIn, std::string_view StrURL, std::string_view StrNormal);

// TEXT (from the decoded form) with the escapes that WWWGETLINEIN leaves as
// sent decoded where they stand for a mark ("%21" is "!", "%25" is "%"):
// the printable characters but the letters, the digits and the signs and
// point of a number, which a browser sends as they are. A line of a batch
// is read, and a value shown, as the user typed it; no escape becomes a
// character that a number is written with, so no value reads as a number
// that it did not read as before.
std::string DECODELEFTESCAPES(std::string_view TEXT);

}  // namespace WWWGETLINEIN_ROUTINES
