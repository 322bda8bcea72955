// Option lines of the optimiser: the token scanner, the keyword dictionary with
// unique abbreviations and synonyms, the decoder that stores a line's value in
// the option store (sqp_settings.h) and the public entry SQPOPT, which also
// keeps the listing of the lines on the advisory unit.
//
// A line names an option by one or two keywords and gives at most one value,
// e.g. "Major Iteration Limit = 250". Keywords may be abbreviated to any unique
// prefix, case is ignored, and a '*' starts a comment. A value set by a line
// stays in force for every later call of the optimiser until another line
// changes it or the line DEFAULTS clears the whole store.
#pragma once

#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace SQP {

// One token or dictionary entry: 16 characters, blank-padded.
using Token = fort::FChar<16>;

// ------------------------------------------------------------ tokens
// Finds the first token of STRING within positions max(1, FIRST) to
// min(len, LAST) (1-based). On return FIRST and MARK are its first and last
// positions and LAST the last non-delimiter position of the range at or after
// MARK; all three are 0 when the range holds no token. The delimiters are the
// blank, ':', ',', '=', '(' and ')'.
void OPTTOK(std::string_view STRING, int64& FIRST, int64& LAST, int64& MARK);

// Upper-cases the letters a to z in place.
void OPTUPC(char* STRING, std::size_t LEN);

// Splits STRING into at most NTOKMX upper-case tokens LIST(1..COUNT), each cut
// to 16 characters; LIST(COUNT+1..NTOKMX) are blank.
void OPTSPL(std::string_view STRING, int64 NTOKMX, int64& COUNT, Token* LIST);

// Whether STRING reads as a number by counting its characters up to the first
// blank: at least one digit, at most one of D/E, two '-', two '+', one '.',
// nothing else. The order is not examined (so "--1" passes).
bool OPTNUM(std::string_view STRING);

// Looks the first token of KEY up in the NENT entries of DICTRY, which are in
// ascending order. An entry "ALIAS:KEYWORD" is a synonym. IENT is the index of
// the entry found (KEY then becomes that whole entry, synonyms resolved), 0
// when none matches (KEY unchanged), or minus the index of the second of two
// entries with different keywords that both match (ambiguous, KEY unchanged).
// An exact match ends the search, so a keyword that prefixes another one can
// still be given in full.
void OPTDIC(int64 NENT, const Token* DICTRY, bool SORTED, Token& KEY, int64& IENT);

// The two keyword tables.
inline constexpr int64 NKWTAB1 = 40;
inline constexpr int64 NKWTAB2 = 19;
extern const Token KWTAB1[NKWTAB1];
extern const Token KWTAB2[NKWTAB2];

// ------------------------------------------------------------ decoder and entry
// Decodes one option line (BUFFER, at most 72 characters are used) into the
// option store, writing its complaints to NOUT. KEY returns the first keyword
// (the whole table entry when it was found), "*" for a comment line, blank for
// a line without tokens. The first call of the run sets every slot of the
// store to "not set" (-11111).
void SQOPTD(int64 NOUT, std::string_view BUFFER, Token& KEY);

// Passes one option line to the optimiser. The first line of a listing (the
// first of the run or the first after an optimiser call) writes a heading and
// the line to the advisory unit unless it is NOLIST; later lines are echoed
// while the listing is on (LIST / NOLIST switch it).
void SQPOPT(std::string_view STRING);

// True when the next option line starts a new listing; the defaults routine
// sets it at every optimiser call.
inline bool NEWLIST = false;

// Back to the start of the run: the store is cleared again by the next line or
// call, the listing starts afresh.
void reset_options();

}  // namespace SQP
