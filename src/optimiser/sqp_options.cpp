/*
 * Reads option lines one at a time. SQPOPT echoes each line under the LIST/NOLIST state and hands
 * it to SQOPTD. SQOPTD cuts the line at 72 characters and at the first '*' and splits it into
 * upper-case tokens with OPTSPL and OPTTOK. It takes the first numeric token after the keyword as
 * the value and resolves the first and second keywords, abbreviations and synonyms included,
 * against the sorted tables KWTAB1 and KWTAB2 with OPTDIC. It then stores the value in the setting
 * the keyword pair names. The file-scope flags carry state between calls, and reset_options puts
 * them back to their starting values.
 */
#include "optimiser/sqp_options.h"

#include <string>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_records.h"
#include "optimiser/sqp_settings.h"
#include "platform/fformat.h"

namespace SQP {

namespace {

// Any of these characters ends a token, so "ITERS:ITERATIONS" is two tokens, "ITERS" and
// "ITERATIONS".
bool is_delimiter(char c) { return c == ' ' || c == ':' || c == ',' || c == '=' || c == ')' || c == '('; }

// First-call flags of the decoder and of the entry, and the entry's state.
bool g_first_optd = true;
// g_first_popt makes the first SQPOPT call open a list; g_popt_nout is the output unit, taken
// afresh from MACHCONST(11) on every call; g_echoon says whether lines are echoed.
bool g_first_popt = true;
int64 g_popt_nout = 6;
bool g_echoon = true;

// The first two tokens of a dictionary entry (the second one empty when there
// is none): an entry with a second token is a synonym of that keyword.
struct EntryParts {
  std::string_view head, synonym_of;
  // The keyword the entry stands for.
  std::string_view keyword() const { return synonym_of.empty() ? head : synonym_of; }
};
// The second search starts two characters past MARK, beyond the delimiter that ended the first
// token; "NO.      :NUMBER" gives head "NO." (a point is no delimiter) and synonym_of "NUMBER".
EntryParts entry_parts(std::string_view s) {
  EntryParts p;
  int64 first = 1, last = static_cast<int64>(s.size()), mark = 0;
  OPTTOK(s, first, last, mark);
  if (last == 0) return p;
  p.head = s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(mark - first + 1));
  int64 f2 = mark + 2, l2 = static_cast<int64>(s.size()), m2 = 0;
  OPTTOK(s, f2, l2, m2);
  if (l2 != 0) p.synonym_of = s.substr(static_cast<std::size_t>(f2 - 1), static_cast<std::size_t>(m2 - f2 + 1));
  return p;
}

// Entries 1..30 of all four parameter arrays become UNSET.
void clear_store() {
  for (int64 k = 1; k <= 30; ++k) {
    RPRMLS(k) = static_cast<real>(UNSET);
    IPRMLS(k) = UNSET;
    RPRMNP(k) = static_cast<real>(UNSET);
    IPRMNP(k) = UNSET;
  }
}

// The value of a token under the reading rule of the option lines: blanks
// ignored, D or E exponents or a signed exponent straight after the digits, a
// number without a point read as a whole number. False when the token passes
// the number test but is no number after all (such as "+-1").
bool read_value(std::string_view tok, real& v) { return fort::read_internal(tok, "(BN,F16.0)", v) == 0; }

}  // namespace

const Token KWTAB1[NKWTAB1] = {
    "BEGIN",     "CENTRAL",    "COLD",       "CONDITION",        "CONSTRAINTS",      "CRASH",      "DEBUG",
    "DEFAULTS",  "DERIVATIVE", "DIFFERENCE", "END",              "FEASIBILITY",      "FUNCTION",   "HESSIAN",
    "HOT",       "INFINITE",   "IPRMLS",     "ITERATIONS",       "ITERS:ITERATIONS", "ITNS :ITERATIONS",
    "LINEAR",    "LINESEARCH", "LIST",       "LOWER",            "MAJOR",            "MINOR",      "NOLIST",
    "NONLINEAR", "OPTIMALITY", "PRINT",      "PROBLEM",          "ROW",              "RPRMLS",     "START",
    "STEP",      "STOP",       "UPPER",      "VARIABLES",        "VERIFY",           "WARM"};

const Token KWTAB2[NKWTAB2] = {"BOUND",     "CONSTRAINTS", "DEBUG",     "FEASIBILITY",      "GRADIENTS",
                               "ITERATIONS", "ITERS:ITERATIONS", "ITNS :ITERATIONS", "JACOBIAN", "LEVEL",
                               "NO",         "NO.      :NUMBER", "NUMBER",    "OBJECTIVE",        "PRINT",
                               "STEP",       "TOLERANCE",   "VARIABLES", "YES"};

// ------------------------------------------------------------ tokens

void OPTTOK(std::string_view STRING, int64& FIRST, int64& LAST, int64& MARK) {
  // On return FIRST is the first character of the first token in STRING(FIRST..LAST), clamped to
  // the string, MARK is its last character, and LAST is the last non-delimiter of the range. All
  // three are 0 when the range is empty or holds only delimiters. For example, "  MAJOR PRINT 1"
  // with FIRST = 1 and LAST = 15 gives FIRST = 3, MARK = 7, LAST = 15.
  MARK = 0;
  const int64 lo = fort::max(int64{1}, FIRST);
  const int64 hi = fort::min(static_cast<int64>(STRING.size()), LAST);
  auto at = [&](int64 i) { return STRING[static_cast<std::size_t>(i - 1)]; };
  if (hi < lo) {
    FIRST = MARK = LAST = 0;
    return;
  }
  FIRST = lo;
  while (FIRST <= hi && is_delimiter(at(FIRST))) ++FIRST;
  if (FIRST > hi) {
    FIRST = MARK = LAST = 0;
    return;
  }
  MARK = FIRST;
  while (MARK < hi && !is_delimiter(at(MARK + 1))) ++MARK;
  // A token that runs to the end of the range is its own last token; otherwise trailing delimiters
  // are trimmed back from hi.
  if (MARK == hi) {
    LAST = MARK;
  } else {
    LAST = hi;
    while (LAST > MARK && is_delimiter(at(LAST))) --LAST;
  }
}

void OPTUPC(char* STRING, std::size_t LEN) {
  for (std::size_t i = 0; i < LEN; ++i)
    if (STRING[i] >= 'a' && STRING[i] <= 'z') STRING[i] = static_cast<char>(STRING[i] - 'a' + 'A');
}

// At most NTOKMX tokens are taken, and the list entries beyond COUNT are set to empty.
void OPTSPL(std::string_view STRING, int64 NTOKMX, int64& COUNT, Token* LIST) {
  int64 FIRST = 1, LAST = static_cast<int64>(STRING.size()), MARK = 0;
  COUNT = 0;
  while (COUNT < NTOKMX) {
    OPTTOK(STRING, FIRST, LAST, MARK);
    if (LAST == 0) break;
    ++COUNT;
    Token& t = LIST[COUNT - 1];
    t = STRING.substr(static_cast<std::size_t>(FIRST - 1), static_cast<std::size_t>(MARK - FIRST + 1));
    // The whole fixed length of the Token is upper-cased, not only the copied characters.
    OPTUPC(t.data(), Token::len());
    // MARK+1 is a delimiter or lies past the end, so the next search starts just after it.
    FIRST = MARK + 2;
  }
  for (int64 k = COUNT + 1; k <= NTOKMX; ++k) LIST[k - 1] = "";
}

bool OPTNUM(std::string_view STRING) {
  // A character test only: scanning stops at the first blank, and any character other than digits,
  // D, E, signs and the point fails at once. The counts then need at least one digit, at most one
  // exponent letter and one point, and at most two of each sign. "E" alone fails for want of a
  // digit.
  int64 NDIGIT = 0, NEXP = 0, NMINUS = 0, NPLUS = 0, NPOINT = 0;
  bool NUMBER = true;
  for (char c : STRING) {
    if (c >= '0' && c <= '9') {
      ++NDIGIT;
    } else if (c == 'D' || c == 'E') {
      ++NEXP;
    } else if (c == '-') {
      ++NMINUS;
    } else if (c == '+') {
      ++NPLUS;
    } else if (c == '.') {
      ++NPOINT;
    } else if (c == ' ') {
      break;
    } else {
      NUMBER = false;
      break;
    }
  }
  return NUMBER && NDIGIT >= 1 && NEXP <= 1 && NMINUS <= 2 && NPLUS <= 2 && NPOINT <= 1;
}

void OPTDIC(int64 NENT, const Token* DICTRY, bool /*SORTED*/, Token& KEY, int64& IENT) {
  // Only sorted dictionaries are ever searched; the early stop relies on it.
  IENT = 0;
  // The target is the key's first token, and an entry matches when its first L characters equal
  // it, so an abbreviation matches every entry that starts with it. "ITER" first matches
  // ITERATIONS and then ITERS:ITERATIONS, a synonym of the same keyword and so no ambiguity. ITNS
  // sorts after it and ends the search, and KEY becomes "ITERATIONS". "CO" matches COLD and then
  // CONDITION, and IENT is minus CONDITION's index.
  int64 first = 1, last = static_cast<int64>(Token::len()), mark = 0;
  OPTTOK(KEY.view(), first, last, mark);
  if (last == 0) return;
  Token TARGET = KEY.view().substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(mark - first + 1));
  int64 L = mark - first + 1;
  // A synonym sends the search round once more for its keyword; the tables
  // hold no chains, the bound only guards against a malformed one.
  for (int64 round = 0; round <= NENT; ++round) {
    const std::string_view tgt = TARGET.view().substr(0, static_cast<std::size_t>(L));
    for (int64 I = 1; I <= NENT; ++I) {
      const std::string_view entry = DICTRY[I - 1].view();
      const std::string_view head = entry.substr(0, static_cast<std::size_t>(L));
      if (head == tgt) {
        if (IENT == 0) {
          IENT = I;
          // When the entry's head is exactly the target, it wins over longer entries sharing that
          // prefix; "ITERS" stops at ITERS:ITERATIONS and goes round again for "ITERATIONS".
          if (static_cast<int64>(entry_parts(entry).head.size()) == L) break;  // exact: the search ends
        } else if (entry_parts(entry).keyword() != entry_parts(DICTRY[IENT - 1].view()).keyword()) {
          IENT = -I;
          return;
        }
      }
      // The tables are sorted, so once a leading part sorts after the target no later entry can
      // match.
      if (head > tgt) break;
    }
    if (IENT <= 0) return;
    const EntryParts found = entry_parts(DICTRY[IENT - 1].view());
    if (found.synonym_of.empty()) {
      // On success KEY holds the full entry; on ambiguity or no match it keeps the text it came
      // with.
      KEY = DICTRY[IENT - 1];
      return;
    }
    TARGET = found.synonym_of;
    L = static_cast<int64>(found.synonym_of.size());
    IENT = 0;
  }
}

// ------------------------------------------------------------ decoder

void SQOPTD(int64 NOUT, std::string_view BUFFER, Token& KEY) {
  if (g_first_optd) {
    g_first_optd = false;
    clear_store();
  }

  // A line that is empty or starts with '*' yields KEY "*" and stores nothing.
  if (BUFFER.size() > 72) BUFFER = BUFFER.substr(0, 72);
  const int64 star = fort::index(BUFFER, "*");
  const int64 LENBUF = star > 0 ? star - 1 : static_cast<int64>(BUFFER.size());
  if (LENBUF == 0) {
    KEY = "*";
    return;
  }

  Token TOKEN[10];
  int64 NTOKEN = 0;
  OPTSPL(BUFFER.substr(0, static_cast<std::size_t>(LENBUF)), 10, NTOKEN, TOKEN);
  // WORD3 is taken before OPTDIC rewrites KEY and SKEY; it carries the value for IPRMLS and
  // RPRMLS.
  KEY = TOKEN[0];
  Token SKEY = TOKEN[1];
  const Token WORD3 = TOKEN[2];

  // Blank lines and list-control lines return before any lookup, so SQPOPT sees their raw token.
  if (KEY == "" || KEY == "BEGIN" || KEY == "LIST" || KEY == "NOLIST" || KEY == "END") return;

  // The value: the first of tokens 2.. that reads as a number.
  real RVALUE = 0.0Q;
  // For "MAJOR PRINT 10", "PRINT" fails OPTNUM and 10 is the value. For "RPRMLS 3 0.5" the value
  // is the subscript 3, and 0.5 comes from WORD3.
  for (int64 k = 2; k <= NTOKEN; ++k) {
    real v = 0.0Q;
    if (OPTNUM(TOKEN[k - 1].view()) && read_value(TOKEN[k - 1].view(), v)) {
      RVALUE = v;
      break;
    }
  }
  // Truncation toward zero: a value of 2.9 gives IVALUE 2.
  const int64 IVALUE = fort::int_(RVALUE);

  int64 LOC1 = 0, LOC2 = 0;
  OPTDIC(NKWTAB1, KWTAB1, true, KEY, LOC1);
  // An ambiguous first keyword is reported and nothing is stored. An unknown one (LOC1 = 0) goes
  // on and is reported as not recognized at the end.
  if (LOC1 < 0) {
    detail::put_records(NOUT, 80, "(' XXX  Ambiguous keyword:              ',A16)", KEY);
    return;
  }
  OPTDIC(NKWTAB2, KWTAB2, true, SKEY, LOC2);

  const std::string_view K = KEY.trimmed();
  // S stays empty unless the second keyword resolved, so an unknown or ambiguous second keyword
  // matches no branch below.
  const std::string_view S = LOC2 > 0 ? SKEY.trimmed() : std::string_view();
  bool known = true;       // the first keyword has a row in the action table
  bool needs_second = false;  // its row takes a second keyword and complains of a missing one
  bool bad_value = false;

  if (K == "CENTRAL") {
    CDIFINT = RVALUE;
  } else if (K == "COLD") {
    STARTMODE = 0;
  } else if (K == "CONDITION") {
    CONDLIM = RVALUE;
  } else if (K == "CONSTRAINTS") {
    NLINOPT = IVALUE;
  } else if (K == "CRASH") {
    CRSHTOL = RVALUE;
  } else if (K == "DEBUG") {
    MAJDBGIT = IVALUE;
  } else if (K == "DEFAULTS") {
    clear_store();
  } else if (K == "DERIVATIVE") {
    DERLEVEL = IVALUE;
  } else if (K == "DIFFERENCE") {
    DIFINT = RVALUE;
  } else if (K == "FEASIBILITY") {
    LINFEAS = RVALUE;
    NLFEAS = RVALUE;
  } else if (K == "FUNCTION") {
    FUNPREC = RVALUE;
  } else if (K == "HESSIAN") {
    // Only a second keyword of "NO" gives 0; any other, or none, gives 1.
    HESSOPT = SKEY == "NO" ? 0 : 1;
  } else if (K == "HOT") {
    STARTMODE = 2;
  } else if (K == "INFINITE") {
    needs_second = true;
    // The bound is stored slightly below the number given: 1E20 becomes 9.9999E19.
    if (S == "BOUND") INFBND = RVALUE * 0.99999Q;
    if (S == "STEP") INFSTEP = RVALUE;
  } else if (K == "IPRMLS" || K == "RPRMLS") {
    // The same subscript range that clear_store sets to UNSET; out of range, nothing is stored.
    if (IVALUE < 1 || IVALUE > 30) {
      detail::put_records(NOUT, 80, "(' XXX  The PARM subscript is out of range:',I10)", IVALUE);
      return;
    }
    if (K == "IPRMLS") {
      int64 iv = 0;
      if (fort::read_internal(WORD3.view(), "(BN,I16)", iv) == 0)
        IPRMLS(IVALUE) = iv;
      else
        bad_value = true;
    } else {
      real rv = 0.0Q;
      if (read_value(WORD3.view(), rv))
        RPRMLS(IVALUE) = rv;
      else
        bad_value = true;
    }
  } else if (K == "ITERATIONS") {
    MAJITLIM = IVALUE;
  } else if (K == "LINEAR") {
    needs_second = true;
    if (S == "CONSTRAINTS") NLINOPT = IVALUE;
    if (S == "FEASIBILITY") LINFEAS = RVALUE;
  } else if (K == "LINESEARCH") {
    LSTOL = RVALUE;
  } else if (K == "LOWER") {
    LOWBND = RVALUE;
  } else if (K == "MAJOR") {
    needs_second = true;
    if (S == "DEBUG") MAJDEBUG = IVALUE;
    if (S == "ITERATIONS") MAJITLIM = IVALUE;
    if (S == "PRINT") MAJPRINT = IVALUE;
  } else if (K == "MINOR") {
    needs_second = true;
    if (S == "DEBUG") MINDEBUG = IVALUE;
    if (S == "ITERATIONS") MINITLIM = IVALUE;
    if (S == "PRINT") MINPRINT = IVALUE;
  } else if (K == "NONLINEAR") {
    needs_second = true;
    if (S == "CONSTRAINTS") NNLCON = IVALUE;
    if (S == "FEASIBILITY") NLFEAS = RVALUE;
    if (S == "JACOBIAN") NNLJAC = IVALUE;
    if (S == "OBJECTIVE") NNLOBJ = IVALUE;
    if (S == "VARIABLES") NNLVAR = IVALUE;
  } else if (K == "OPTIMALITY") {
    OPTMTOL = RVALUE;
  } else if (K == "PRINT") {
    MAJPRINT = IVALUE;
  } else if (K == "PROBLEM") {
    // PROBLEM does not set needs_second, so a missing second keyword here passes without a
    // message.
    if (S == "NUMBER") PROBNUM = IVALUE;
  } else if (K == "ROW") {
    needs_second = true;
    if (S == "TOLERANCE") NLFEAS = RVALUE;
  } else if (K == "START") {
    needs_second = true;
    if (S == "CONSTRAINTS") VFYCON1 = IVALUE;
    if (S == "OBJECTIVE") VFYOBJ1 = IVALUE;
  } else if (K == "STEP") {
    STEPLIM = RVALUE;
  } else if (K == "STOP") {
    needs_second = true;
    if (S == "CONSTRAINTS") VFYCON2 = IVALUE;
    if (S == "OBJECTIVE") VFYOBJ2 = IVALUE;
  } else if (K == "UPPER") {
    UPPBND = RVALUE;
  } else if (K == "VARIABLES") {
    NVAROPT = IVALUE;
  } else if (K == "VERIFY") {
    // VERIFY with no recognized second keyword means level 3; an ambiguous second keyword (LOC2 <
    // 0) leaves VFYLEVEL unchanged.
    if (LOC2 == 0) VFYLEVEL = 3;
    if (S == "OBJECTIVE") VFYLEVEL = 1;
    if (S == "CONSTRAINTS") VFYLEVEL = 2;
    if (S == "NO") VFYLEVEL = -1;
    if (S == "YES" || S == "GRADIENTS") VFYLEVEL = 3;
    if (S == "LEVEL") VFYLEVEL = IVALUE;
  } else if (K == "WARM") {
    STARTMODE = 1;
  } else {
    known = false;
  }

  // Only a missing or unknown second keyword is reported; an ambiguous one, or a recognized one
  // that the row does not use, stores nothing without a word.
  if (needs_second && LOC2 == 0)
    detail::put_records(NOUT, 80, "(' XXX  Second keyword not recognized:  ',A16)", SKEY);
  // A value the reading rule cannot take stores nothing and is named like an
  // unknown keyword, so the line is not dropped without a word.
  if (!known || bad_value) detail::put_records(NOUT, 80, "(' XXX  Keyword not recognized:         ',A16)", KEY);
}

// ------------------------------------------------------------ entry

void SQPOPT(std::string_view STRING) {
  // The first call opens a list, so its line gets the heading.
  if (g_first_popt) {
    g_first_popt = false;
    NEWLIST = true;
  }
  MCHSET();
  g_popt_nout = fort::int_(MACHCONST(11));
  const fort::FChar<72> BUFFER(STRING);
  Token KEY;
  // The first line of a list is decoded before it is echoed: a NOLIST there prints nothing and
  // turns echo off; any other line prints the heading and then the line.
  if (NEWLIST) {
    NEWLIST = false;
    g_echoon = true;
    SQOPTD(g_popt_nout, BUFFER.view(), KEY);
    if (KEY == "NOLIST") {
      g_echoon = false;
    } else {
      detail::put_records(g_popt_nout, 80, "(/ / ' Calls to SQPOPT' / ' ---------------' /)");
      detail::put_records(g_popt_nout, 80, "(6X,A72)", BUFFER);
    }
  } else {
    // Later lines are echoed before decoding, so a NOLIST line is itself printed, while a LIST
    // line met with echo off is not.
    if (g_echoon) detail::put_records(g_popt_nout, 80, "(6X,A72)", BUFFER);
    SQOPTD(g_popt_nout, BUFFER.view(), KEY);
    if (KEY == "LIST") g_echoon = true;
    if (KEY == "NOLIST") g_echoon = false;
  }
}

// With g_first_popt set, the next SQPOPT call opens a new list, and with g_first_optd set the next
// decode clears the parameter store again.
void reset_options() {
  g_first_optd = true;
  g_first_popt = true;
  g_popt_nout = 6;
  g_echoon = true;
  NEWLIST = false;
}

}  // namespace SQP
