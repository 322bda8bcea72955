// Option lines: tokens, keyword lookup with abbreviations and synonyms, the
// values they store, the messages for lines that cannot be used, and the
// listing of the lines on the advisory unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimiser/sqp_defaults.h"
#include "optimiser/sqp_options.h"
#include "optimiser/sqp_settings.h"
#include "test_sqpmin_support.h"

namespace {

using std::string;
using std::vector;
using namespace SQP;

// Runs OPTSPL with room for ntokmx tokens and returns the tokens it reports, trimmed; count starts
// at -1, so if it is never set, every slot is checked as blank instead of being returned.
vector<string> split(std::string_view text, int64 ntokmx) {
  vector<Token> list(static_cast<std::size_t>(ntokmx));
  int64 count = -1;
  OPTSPL(text, ntokmx, count, list.data());
  vector<string> out;
  for (int64 k = 0; k < ntokmx; ++k) {
    // Slots at or past the reported count must read as sixteen blanks, the width of one token
    // field, and are not returned.
    if (k >= count) EXPECT_EQ(list[static_cast<std::size_t>(k)].view(), string(16, ' ')) << "beyond the last token";
    else out.emplace_back(list[static_cast<std::size_t>(k)].trimmed());
  }
  return out;
}

// The cases pin down the splitter: blank, '=', '(', ')', ':' and ',' separate tokens while ';' and
// '*' do not; tokens are upper-cased and cut to sixteen characters; tokens past ntokmx are
// dropped; a line of only delimiters, or an empty one, gives no tokens.
TEST(OptionTokens, SplitAtTheSixDelimitersUpperCasedAndCut) {
  struct Case {
    const char* text;
    int64 ntokmx;
    vector<string> tokens;
  } cases[] = {
      {"Fe=1.0D-10", 10, {"FE", "1.0D-10"}},
      {"f(x)", 10, {"F", "X"}},
      {"  Major Print Level  = 0", 10, {"MAJOR", "PRINT", "LEVEL", "0"}},
      {"a:b,c;d*e", 10, {"A", "B", "C;D*E"}},
      {" = , ", 10, {}},
      {"", 10, {}},
      {"abcdefghijklmnopqrst x", 10, {"ABCDEFGHIJKLMNOP", "X"}},
      {"1 2 3 4 5 6 7 8 9 10 11", 10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"one two three", 2, {"ONE", "TWO"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.text, c.ntokmx), c.tokens) << c.text;
}

// Positions are 1-based: in "  ab = cd   " the first token starts at 3, MARK is its last character
// at 4, and LAST becomes 9, the final character of "cd".
TEST(OptionTokens, ScannerReportsTheLastUsefulPosition) {
  // The range shrinks to its last token so that a later search can stop there.
  int64 first = 1, last = 12, mark = 0;
  OPTTOK("  ab = cd   ", first, last, mark);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(mark, 4);
  EXPECT_EQ(last, 9);
  // Starting at 10, past every token, only blanks remain, so FIRST, LAST and MARK all come back as
  // 0.
  first = 10, last = 12;
  OPTTOK("  ab = cd   ", first, last, mark);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(mark, 0);
}

// The accepted forms show characters being counted rather than a grammar: two signs pass ("--1",
// "1-2") but three fail, a second point or a second E fails, a lone point, a leading blank or an
// empty string fails, and text after an embedded blank does not count against it ("7 X").
TEST(OptionTokens, NumberTestCountsCharacters) {
  for (const char* yes : {"1.0D-10", "-1", "+5", "0.1000D-09", "1E5", "12.", "--1", "1-2", "7 X"})
    EXPECT_TRUE(OPTNUM(yes)) << yes;
  for (const char* no : {".", "1.2.3", "1E5E3", "ABC", "1X", " 1", "", "---1"}) EXPECT_FALSE(OPTNUM(no)) << no;
}

// An exact word, a unique prefix or a listed synonym (ITNS, ITERS) returns the entry's positive
// index and replaces KEY with the full keyword; an ambiguous prefix returns a negative index, and
// an unknown word, an empty one or a number returns 0, with KEY left as typed in both cases.
TEST(OptionDictionary, AbbreviationsSynonymsAndAmbiguity) {
  struct Case {
    bool second;  // look up in the second-keyword table
    const char* word;
    int64 ient;
    const char* key;  // KEY after the lookup
  } cases[] = {
      {false, "ITER", 18, "ITERATIONS"},   {false, "IT", 18, "ITERATIONS"},
      {false, "ITERS", 18, "ITERATIONS"},  {false, "ITNS", 18, "ITERATIONS"},
      {false, "ITERATION", 18, "ITERATIONS"}, {false, "I", -17, "I"},
      {false, "LINE", -22, "LINE"},        {false, "LINES", 22, "LINESEARCH"},
      {false, "NOL", 27, "NOLIST"},        {false, "FE", 12, "FEASIBILITY"},
      {false, "IN", 16, "INFINITE"},       {false, "STE", 35, "STEP"},
      {false, "CON", -5, "CON"},           {false, "CONS", 5, "CONSTRAINTS"},
      {false, "ZZZ", 0, "ZZZ"},            {false, "", 0, ""},
      {false, " = ,", 0, " = ,"},          {false, "VERIFY(", 39, "VERIFY"},
      {true, "NO", 11, "NO"},              {true, "NO.", 13, "NUMBER"},
      {true, "N", -12, "N"},               {true, "B", 1, "BOUND"},
      {true, "ITNS", 6, "ITERATIONS"},     {true, "1E5", 0, "1E5"},
  };
  for (const Case& c : cases) {
    Token key = c.word;
    // Starting from 99, a lookup that never writes IENT fails every case, including those that
    // expect 0.
    int64 ient = 99;
    if (c.second)
      OPTDIC(NKWTAB2, KWTAB2, true, key, ient);
    else
      OPTDIC(NKWTAB1, KWTAB1, true, key, ient);
    EXPECT_EQ(ient, c.ient) << c.word;
    // KEY is compared as a padded Token, so a full keyword must fill the field exactly as the
    // table entry does.
    EXPECT_EQ(key.view(), Token(c.key).view()) << c.word;
  }
}

// Strict order also rules out a keyword entered twice.
TEST(OptionDictionary, TablesAreStrictlyAscending) {
  // The lookup stops at the first entry that sorts after the word.
  for (int64 i = 1; i < NKWTAB1; ++i) EXPECT_LT(KWTAB1[i - 1].view(), KWTAB1[i].view()) << i;
  for (int64 i = 1; i < NKWTAB2; ++i) EXPECT_LT(KWTAB2[i - 1].view(), KWTAB2[i].view()) << i;
}

// Lines go through SQPOPT, and the fixture collects what it writes to the advisory unit; lines()
// returns everything written, and fresh_lines() returns what is new since its last call.
class OptionLines : public sqpdrv_test::AdvisoryFixture {
 protected:
  void line(std::string_view s) { SQPOPT(s); }
};

// The lines the equilibrium solver sends, in the forms it builds them, and the
// slots they must set.
TEST_F(OptionLines, SolverLinesSetTheirSlots) {
  // Every batch starts with Nolist, so none of these lines is echoed.
  line("Nolist");
  line(" Fe =  0.1000D-31        ");
  line(" Fu =  0.1000D-30        ");
  line(" Op =  0.1000D-29        ");
  line(" Lines =  0.5000D+00     ");
  line(" Ste =  0.2000D-01       ");
  line(" In B =  0.1000D+06      ");
  line(" Cr =  0.0000D+00        ");
  line("Nolist");
  line(" Major Iteration Limit =    250     ");
  line(" Minor Iteration Limit =    100     ");
  line("Derivative Level   = 3");
  line("Verify Level       = -1");
  line("Major Print Level  = 0");
  line("Minor Print Level  = 0");
  line("Hessian = Yes");
  line("Cold Start");
  // Fe sets both feasibility tolerances, and a value written 0.1000D-31 is stored as exactly
  // 1e-32: D is read as the exponent letter.
  EXPECT_EQ(LINFEAS, 1.0E-32Q);
  EXPECT_EQ(NLFEAS, 1.0E-32Q);
  EXPECT_EQ(FUNPREC, 1.0E-31Q);
  EXPECT_EQ(OPTMTOL, 1.0E-30Q);
  EXPECT_EQ(LSTOL, 0.5Q);
  EXPECT_EQ(STEPLIM, 0.02Q);
  EXPECT_EQ(INFBND, 99999.0Q);  // the binary128 product 1e5 * 0.99999, exactly
  EXPECT_EQ(CRSHTOL, 0.0Q);
  EXPECT_EQ(MAJITLIM, 250);
  EXPECT_EQ(MINITLIM, 100);
  EXPECT_EQ(DERLEVEL, 3);
  EXPECT_EQ(VFYLEVEL, -1);
  EXPECT_EQ(MAJPRINT, 0);
  EXPECT_EQ(MINPRINT, 0);
  EXPECT_EQ(HESSOPT, 1);
  // Cold is mode 0, and Warm, below, is mode 1.
  EXPECT_EQ(STARTMODE, 0);
  line("Nolist");
  line("Warm Start");
  EXPECT_EQ(STARTMODE, 1);
  // Nothing was listed: every batch begins with Nolist.
  EXPECT_TRUE(lines().empty());
}

// Nolist comes first, so a line is listed only if it produces a message; the final check relies on
// this.
TEST_F(OptionLines, KeywordFormsAndValues) {
  line("Nolist");
  struct Case {
    const char* text;
    int64* islot;
    real* rslot;
    real value;
  } cases[] = {
      {"Iters 100", &MAJITLIM, nullptr, 100}, {"Itns 101", &MAJITLIM, nullptr, 101},
      {"It 102", &MAJITLIM, nullptr, 102},    {"Maj Ite 103", &MAJITLIM, nullptr, 103},
      {"Maj Pri 7", &MAJPRINT, nullptr, 7},   {"print 8", &MAJPRINT, nullptr, 8},
      {"Minor Debug 12", &MINDEBUG, nullptr, 12},
      {"Verify 2", &VFYLEVEL, nullptr, 3},    {"Verify Level 2", &VFYLEVEL, nullptr, 2},
      {"Verify Objective", &VFYLEVEL, nullptr, 1}, {"Verify Constraints", &VFYLEVEL, nullptr, 2},
      {"Verify No", &VFYLEVEL, nullptr, -1},  {"Verify Gradients", &VFYLEVEL, nullptr, 3},
      {"Verify", &VFYLEVEL, nullptr, 3},
      {"Hessian No", &HESSOPT, nullptr, 0},   {"Hessian", &HESSOPT, nullptr, 1},
      {"Hot", &STARTMODE, nullptr, 2},        {"Problem No. 42", &PROBNUM, nullptr, 42},
      {"Start Objective Check at Col 3", &VFYOBJ1, nullptr, 3},
      {"Stop Constraints 4", &VFYCON2, nullptr, 4},
      {"Nonlinear Variables 9", &NNLVAR, nullptr, 9},
      {"Linear Constraints 6", &NLINOPT, nullptr, 6},
      {"Derivative level 2.9", &DERLEVEL, nullptr, 2},  // an integer option takes the truncated value
      {"Derivative level -2.9", &DERLEVEL, nullptr, -2},
      {"IPRMLS 1 17", &QPDBGIT, nullptr, 17},
      {"Infinite Step 5.0-3", nullptr, &INFSTEP, 0.005Q},  // exponent without its letter
      {"Function Precision 1.0d-20", nullptr, &FUNPREC, 1.0E-20Q},
      {"Linear Feasibility 3E-9", nullptr, &LINFEAS, 3.0E-9Q},
      {"Row Tolerance 2E-9", nullptr, &NLFEAS, 2.0E-9Q},
      {"Difference interval 12", nullptr, &DIFINT, 12.0Q},
      {"Central", nullptr, &CDIFINT, 0.0Q},   // no number: 0
      {"RPRMLS 7 0.25", nullptr, &RNKTOL, 0.25Q},
      {"Cold Start * the rest is a comment 5", &STARTMODE, nullptr, 0},
  };
  // Integer slots are compared with the case value truncated, which is how -2.9 gives -2.
  for (const Case& c : cases) {
    line(c.text);
    if (c.islot)
      EXPECT_EQ(*c.islot, static_cast<int64>(c.value)) << c.text;
    else
      EXPECT_EQ(*c.rslot, c.value) << c.text;
  }
  EXPECT_TRUE(lines().empty()) << "every line above is valid";
}

// Each bad line must produce exactly the named message, with the offending word upper-cased and
// values right-aligned in a fixed column; Nol and Beg are rejected although Nolist and Begin are
// accepted, and a PARM subscript must lie in 1 to 30 with an integer value.
TEST_F(OptionLines, BadLinesAreNamedAndStoreNothing) {
  line("Nolist");
  // Discards what has been collected so far, so each case compares only its own messages.
  fresh_lines();
  struct Case {
    const char* text;
    vector<string> out;
  } cases[] = {
      {"I 100", {" XXX  Ambiguous keyword:              I"}},
      {"Infinite 1E5", {" XXX  Second keyword not recognized:  1E5"}},
      {"Major Frobnicate 3", {" XXX  Second keyword not recognized:  FROBNICATE"}},
      {"Frobnicate 3", {" XXX  Keyword not recognized:         FROBNICATE"}},
      {"Nol", {" XXX  Keyword not recognized:         NOLIST"}},
      {"Beg", {" XXX  Keyword not recognized:         BEGIN"}},
      {"IPRMLS 31 5", {" XXX  The PARM subscript is out of range:        31"}},
      {"RPRMLS 0 5", {" XXX  The PARM subscript is out of range:         0"}},
      {"IPRMLS 3 1.5", {" XXX  Keyword not recognized:         IPRMLS"}},
      // A second keyword that is known but does not belong, or is ambiguous:
      // silently nothing.
      {"Major Bound 3", {}},
      {"Problem Tolerance 3", {}},
      {"Verify N", {}},
      {"*", {}},
      {"   ", {}},
      {"Begin", {}},
      {"End", {}},
  };
  // Slots 1 to 30 of the four stores are checked after the loop against what they held before the
  // bad lines.
  const auto before_i = IPRMLS, before_n = IPRMNP;
  const auto before_r = RPRMLS, before_q = RPRMNP;
  for (const Case& c : cases) {
    line(c.text);
    EXPECT_EQ(fresh_lines(), c.out) << c.text;
  }
  for (int64 k = 1; k <= 30; ++k) {
    EXPECT_EQ(IPRMLS(k), before_i(k)) << k;
    EXPECT_EQ(IPRMNP(k), before_n(k)) << k;
    EXPECT_EQ(RPRMLS(k), before_r(k)) << k;
    EXPECT_EQ(RPRMNP(k), before_q(k)) << k;
  }
}

// SQOPTD reports the keyword it decoded even when the line is later rejected: the expansion of an
// abbreviation, "*" for a comment, blank for an empty line, and an unknown word upper-cased.
TEST_F(OptionLines, DecoderReturnsTheKeywordItFound) {
  Token key;
  SQOPTD(-1, "Nol", key);
  EXPECT_EQ(key, "NOLIST");
  SQOPTD(-1, "* comment", key);
  EXPECT_EQ(key, "*");
  SQOPTD(-1, "    ", key);
  EXPECT_EQ(key, "");
  SQOPTD(-1, "zzz 3", key);
  EXPECT_EQ(key, "ZZZ");
}

// The heading is five lines, two blanks, the title, its rule and a blank, and each echoed line is
// indented six blanks.
TEST_F(OptionLines, ListingHeadingEchoAndSwitches) {
  // First line of the run: the decoder's message comes before the heading.
  line("Frob 1");
  // A line with an error is still echoed, and Nolist is echoed before it stops the echo; List is
  // not echoed itself, and the lines in between are not echoed but still take effect, as STEPLIM
  // shows.
  line("Print Level 3");
  line("Nolist");
  line("Step 1.5");
  line("List");
  line("Crash 0.5");
  const string e = "      ";
  EXPECT_EQ(lines(), (vector<string>{
                         " XXX  Keyword not recognized:         FROB",
                         " ",
                         " ",
                         " Calls to SQPOPT",
                         " ---------------",
                         " ",
                         e + "Frob 1",
                         e + "Print Level 3",
                         e + "Nolist",
                         e + "Crash 0.5",
                     }));
  EXPECT_EQ(STEPLIM, 1.5Q);
  EXPECT_EQ(CRSHTOL, 0.5Q);
}

TEST_F(OptionLines, OptimiserCallStartsANewListingAndLinesAreCut) {
  line("Nolist");
  line("Print 0");
  // The optimiser call marks the listing as new, so the next line brings a fresh heading and is
  // echoed even though Nolist was the last switch; at Print 0 the call itself lists nothing.
  SQDFLT(3, 0, 0, " *** SQPMIN");
  restore_options();
  // 80 characters: only the first 72 are read and echoed.
  const string longline = "Step 2.5" + string(64, ' ') + "99999999";
  line(longline);
  // The echo has its trailing blanks removed.
  EXPECT_EQ(lines(), (vector<string>{" ", " ", " Calls to SQPOPT", " ---------------", " ", "      Step 2.5"}));
  EXPECT_EQ(STEPLIM, 2.5Q);
}

// The stores start at their unset markers, UNSET for the integer slots and -11111 for the real
// ones; Defaults returns all four stores to them, whatever the lines before it wrote, including
// the marker itself.
TEST_F(OptionLines, StoreStartsUnsetAndDefaultsClearsIt) {
  line("Nolist");
  for (int64 k = 1; k <= 30; ++k) {
    ASSERT_EQ(IPRMLS(k), UNSET);
    ASSERT_EQ(RPRMNP(k), -11111.0Q);
  }
  line("Major Print Level -11111");  // the marker itself means "not set"
  line("IPRMLS 30 4");
  line("Step 3");
  line("Defaults");
  for (int64 k = 1; k <= 30; ++k) {
    EXPECT_EQ(IPRMLS(k), UNSET) << k;
    EXPECT_EQ(IPRMNP(k), UNSET) << k;
    EXPECT_EQ(RPRMLS(k), -11111.0Q) << k;
    EXPECT_EQ(RPRMNP(k), -11111.0Q) << k;
  }
}

}  // namespace
