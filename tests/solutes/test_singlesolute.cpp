// The single-solute model: each solute alone in water by its equation, the
// reference states, the failures, and the optional parameter file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/real.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes_support.h"

namespace {

using namespace SINGLESOLUTE_RELATED;
using solutes_test::Records;
using solutes_test::SolutesTest;

constexpr real kT = 298.15Q;

// Solute 1 with equation e and the given parameters (rows 1, 2, ...).
void one_solute(int64 e, std::initializer_list<real> A, int64 nComp = 1) {
  nSingleComp = nComp;
  IACTEQNS(1) = e;
  int64 k = 1;
  for (real a : A) ACTEQNPARAS(k++, 1) = a;
}

struct Result {
  real aw = -1, f = -1;
};

Result at(real x, bool infDil, int64 iSol = 1) {
  lInfDilRef = infDil;
  Result r;
  SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(kT, x, r.aw, r.f, iSol);
  return r;
}

void expect_close(real got, real want, real tol, const std::string& what) {
  EXPECT_LE(fort::abs(got - want), tol * fort::max(real(1), fort::abs(want)))
      << what << ": " << static_cast<double>(got) << " against " << static_cast<double>(want);
}

// The binary form at the three compositions whose values are known in closed
// form, in both reference states: at x = 0.5 every power of (1 - 2x) vanishes,
// so G/RT = A1/4 and its derivative is -A2/2.
TEST_F(SolutesTest, EquationsGiveTheirClosedFormsAtZeroHalfAndOne) {
  const real W = 0.7Q, U = 0.3Q, A3 = 0.2Q;
  struct Case {
    int64 e;
    real x;
    bool infDil;
    real aw, f;
  };
  const real e2half = (W - U) / 4;  // ln f_w at x = 0.5 for W - U = A1 + A2
  const Case cases[] = {
      // Raoult's law ignores the reference and the parameters.
      {1, 0, true, 1, 1},
      {1, 0.5Q, false, 0.5Q, 1},
      {1, 1, true, 0, 1},
      // McGlashan with A1 = W, A2 = -U, A3.
      {2, 0, true, 1, 1},
      {2, 0, false, 1, fort::exp(W - U + A3)},
      {2, 0.5Q, false, 0.5Q * fort::exp(e2half), fort::exp((W + U) / 4)},
      {2, 0.5Q, true, 0.5Q * fort::exp(e2half), fort::exp((W + U) / 4 - (W - U + A3))},
      {2, 1, false, 0, 1},
      // The DOD binary form with W and U.
      {3, 0, true, 1, 1},
      {3, 0, false, 1, fort::exp(W - U)},
      {3, 0.5Q, false, 0.5Q * fort::exp(e2half), fort::exp((W + U) / 4)},
      {3, 0.5Q, true, 0.5Q * fort::exp(e2half), fort::exp((W + U) / 4 - (W - U))},
      {3, 1, false, 0, 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    solutes_test::clean_run();
    if (c.e == 3)
      one_solute(3, {W, U});
    else
      one_solute(c.e, {W, -U, c.e == 2 ? A3 : real(0)});
    const Result r = at(c.x, c.infDil);
    const std::string what = "case " + std::to_string(i);
    expect_close(r.aw, c.aw, 1e-32Q, what + " a_w");
    expect_close(r.f, c.f, 1e-32Q, what + " f");
    // Infinite dilution in its own reference is exact, not merely close.
    if (c.x == 0 && c.infDil) {
      EXPECT_TRUE(r.aw == 1 && r.f == 1) << what;
    }
  }
}

// Equation 3 is the two-term McGlashan series with A1 = W and A2 = -U,
// evaluated by other arithmetic.
TEST_F(SolutesTest, DodFormIsTheTwoTermSeries) {
  const real W = -1.25Q, U = 0.6Q;
  for (bool infDil : {true, false}) {
    for (int i = 0; i <= 20; ++i) {
      const real x = static_cast<real>(i) / 20;
      one_solute(3, {W, U});
      const Result dod = at(x, infDil);
      one_solute(2, {W, -U});
      const Result mcg = at(x, infDil);
      expect_close(dod.aw, mcg.aw, 1e-32Q, "a_w at " + std::to_string(i));
      expect_close(dod.f, mcg.f, 1e-32Q, "f at " + std::to_string(i));
    }
  }
}

// Gibbs-Duhem: x_w d ln f_w + x_s d ln f_s = 0 along the binary, by central
// differences in binary128 (step 1e-12: truncation near 1e-24, rounding near
// 1e-22, against terms of order 1).
TEST_F(SolutesTest, BinaryCoefficientsObeyGibbsDuhem) {
  struct Case {
    int64 e;
    std::vector<real> A;
  };
  const Case cases[] = {
      {2, {0.9Q, -0.4Q, 0.3Q, -0.2Q, 0.15Q, 0.1Q, -0.05Q, 0.02Q, 0.01Q, -0.01Q, 0.005Q, 0.004Q, -0.003Q, 0.002Q, 0.001Q}},
      {3, {-1.1Q, 0.8Q}},
  };
  const real h = 1e-12Q;
  for (const Case& c : cases) {
    for (bool infDil : {true, false}) {
      solutes_test::clean_run();
      nSingleComp = 1;
      IACTEQNS(1) = c.e;
      for (std::size_t k = 0; k < c.A.size(); ++k) ACTEQNPARAS(static_cast<int64>(k) + 1, 1) = c.A[k];
      const auto lnf = [&](real x, real& lnfw, real& lnfs) {
        const Result r = at(x, infDil);
        lnfw = fort::log(r.aw / (1 - x));
        lnfs = fort::log(r.f);
      };
      for (real x : {0.05Q, 0.3Q, 0.5Q, 0.77Q, 0.95Q}) {
        real wp, sp, wm, sm;
        lnf(x + h, wp, sp);
        lnf(x - h, wm, sm);
        const real gd = (1 - x) * (wp - wm) / (2 * h) + x * (sp - sm) / (2 * h);
        EXPECT_LT(fort::abs(gd), 1e-18Q) << "equation " << c.e << " at x = " << static_cast<double>(x);
      }
    }
  }
}

// Every failure of a call ends the run with its message in singlesol.err.
TEST_F(SolutesTest, BadSolutesAndEquationsEndTheRun) {
  struct Case {
    int64 nComp, iSol, eqn;
    Records text;
  };
  const Case cases[] = {
      {2, 3, 1,
       {"", " Error - the number of the solute for which activity", " coefficients have been requested (  3) exceeds the",
        " total present (  2). Stop in routine SingleFromConc.", " in module SingleSolutes_routine."}},
      {21, 1, 1,
       {"", " Error - the total number of solutes ( 21) exceeds the", " data array size nSingleCompmax ( 20. Stop in routine",
        " SingleFromConc in module SingleSolutes_routine."}},
      {2, 0, 1,
       {"", " Error - the number of the solute for which activity", " coefficients have been requested (  0) is less than",
        " one. Stop in routine SingleFromConc.", " in module SingleSolutes_routine."}},
      {2, 1, 0,
       {"", " Error - for iSol  1 the value of iActEqns is  0", " which is outside the allowable range. Stop in routine",
        " SingleFromConc in module SingleSolutes_routine."}},
      {2, 1, 5,
       {"", " Error - for iSol  1 the value of iActEqns is  5", " which is outside the allowable range. Stop in routine",
        " SingleFromConc in module SingleSolutes_routine."}},
  };
  for (const Case& c : cases) {
    solutes_test::clean_run();
    nSingleComp = c.nComp;
    IACTEQNS(1) = c.eqn;
    const eraz_test::Stopped s = solutes_test::stop_in_file([&] { at(0.1Q, true, c.iSol); }, "singlesol.err");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, c.text);
  }
}

// The error file is emptied at the first call; when it cannot be made the
// message goes to standard output.
TEST_F(SolutesTest, ErrorFileIsEmptiedOrItsFailureShownOnStandardOutput) {
  eraz_test::write_file("singlesol.err", "left from an earlier run\n");
  one_solute(1, {});
  at(0.2Q, true);
  fort::units::close_all();
  EXPECT_TRUE(eraz_test::read_lines("singlesol.err").empty());

  solutes_test::clean_run();
  std::filesystem::create_directory("singlesol.err");
  one_solute(1, {});
  const eraz_test::Stopped s = solutes_test::stop_on_stdout([] { at(0.2Q, true); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - failed to open file singlesol.err, IOStat =  21.",
                                " Stop in routine SingleFromConc in module SingleSolutes_routine."}));
}

// ------------------------------------------------------------ parameter file

// The parameter file read at the first call (setting on), with solute 1 a
// Raoult solute so that the call itself succeeds.
eraz_test::Stopped read_par(const std::string& text) {
  solutes_test::clean_run();
  lReadParFile = true;
  eraz_test::write_file("singlesol.par", text);
  nSingleComp = 1;
  IACTEQNS(1) = 1;
  return solutes_test::stop_in_file([] { at(0.1Q, true); }, "singlesol.err");
}

TEST_F(SolutesTest, ParameterFileSetsTheSolutesItLists) {
  struct Case {
    const char* lines;
    int64 iSol, eqn;
    std::vector<real> paras;
  };
  const Case cases[] = {
      {"3 2 1 0.5 -0.2\n", 3, 2, {0.5Q, -0.2Q}},
      {"3,2,1,0.5,-0.2\n", 3, 2, {0.5Q, -0.2Q}},
      {"   3 , 2 1,, 0.5   -0.2\n", 3, 2, {0.5Q, -0.2Q}},
      {"5 4 1\n", 5, 4, {}},
      {"\n7 1 1\n", 7, 1, {}},
      {"2 3 1 9 9\n2 3 1 -1.5 0.25\n", 2, 3, {-1.5Q, 0.25Q}},  // the last line of a solute holds
      {"4 2 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n", 4, 2,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    const eraz_test::Stopped s = read_par(std::string("free text\nmore\n####\n") + c.lines + "####\n9 9 9\n");
    EXPECT_EQ(s.status, -1) << c.lines;
    EXPECT_EQ(IACTEQNS(c.iSol), c.eqn) << c.lines;
    EXPECT_TRUE(VSOLUTES(c.iSol) == 1) << c.lines;
    for (int64 k = 1; k <= nSingleParasMax; ++k) {
      const real want = k <= static_cast<int64>(c.paras.size()) ? c.paras[static_cast<std::size_t>(k - 1)] : real(0);
      EXPECT_TRUE(ACTEQNPARAS(k, c.iSol) == want) << c.lines << " row " << k;
    }
  }
  // Two markers in a row set nothing.
  const eraz_test::Stopped s = read_par("####\n####\n3 2 1 0.5\n");
  EXPECT_EQ(s.status, -1);
  for (int64 i = 2; i <= nSingleCompMax; ++i) EXPECT_EQ(IACTEQNS(i), 0);
}

TEST_F(SolutesTest, ParameterFileFailuresEndTheRun) {
  // A line that could not be read shows the last line read, without the
  // blanks that fill it to its 200 columns.
  const auto padded = [](std::string s) { return " " + s; };
  struct Case {
    std::string text;
    Records want;
  };
  const Case cases[] = {
      {"no marker\n",
       {"", " Error - read failure or end-of-file while looking for the",
        " #### string at the beginning of a line that marks the start",
        " of the data. The content of the string is given below. Stop",
        " in routine ReadActParFile in module SingleSolutes_routines.", padded("no marker")}},
      {"####\n3 2 1 0.5\n",
       {"", " Error - read failure or end-of-file while attempting to read",
        " a character string containing data or end-of-data markers",
        " (IOSTAT =  -1). The string is listed below. Stop in",
        " routine ReadActParFile in module SingleSolutes_routines.", padded("3 2 1 0.5")}},
      {"####\n ####\n",
       {"", " Error - the input string read from the data file does not",
        " appear to contain the minimum three values required (solute",
        " reference number, equation number, and vSolutes value). The", " character string is listed below. Stop in routine",
        " ReadActParFile in module SingleSolutes_routines.", " ####"}},
      {"####\n3 2 x 0.5\n####\n",
       {"", " Error - read failure or end-of-file while attempting to read",
        " data from the character string (IOSTAT = ***). The string",
        " is listed below. Stop in routine ReadActParFile in module", " SingleSolutes_routines.", padded("3 2 x 0.5")}},
      // A tab inside an item is not a separator.
      {"####\n3 2 1 0.5\t7\n####\n",
       {"", " Error - read failure or end-of-file while attempting to read",
        " data from the character string (IOSTAT = ***). The string",
        " is listed below. Stop in routine ReadActParFile in module", " SingleSolutes_routines.",
        padded("3 2 1 0.5\t7")}},
      {"####\n4 2 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n####\n",
       {"", " Error - the input string read from the data file holds",
        " more than the eighteen values allowed (solute reference",
        " number, equation number, vSolutes value and at most fifteen",
        " parameters). The character string is listed below. Stop in",
        " routine ReadActParFile in module SingleSolutes_routines.",
        " 4 2 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"}},
      {"####\n3 5 1 0.5\n####\n",
       {"", " Error - for solute   3 the equation number is   5",
        " which is outside permitted limits (1 to 4). Stop in routine",
        " ReadActParFile in module SingleSolute_routines."}},
      {"####\n21 2 1 0.5\n####\n",
       {"", " Error - the reference number of the solute ( 21) is",
        " greater than nSingleCompMax which is currently set to",
        "  20. Stop in routine ReadActParFile in module", " SingleSolute_routines."}},
      {"####\n0 2 1 0.5\n####\n",
       {"", " Error - the reference number of the solute (  0) is",
        " greater than nSingleCompMax which is currently set to",
        "  20. Stop in routine ReadActParFile in module", " SingleSolute_routines."}},
      {"####\n3 2 0 0.5\n####\n",
       {"", " Error - the value of vSolutes ( 0) for solute   3",
        " is less than one. Stop in routine ReadActParFile in module", " SingleSolute_routines."}},
      {"####\n5 2 1\n####\n",
       {"", " Error - no activity coefficient parameters appear to have",
        " been entered for solute number   5, for which the",
        " equation number is  2. Stop in routine ReadActParFile in", " module SingleSolute_routines."}},
  };
  for (const Case& c : cases) {
    const eraz_test::Stopped s = read_par(c.text);
    EXPECT_EQ(s.status, 1) << c.text;
    EXPECT_EQ(s.records, c.want) << c.text;
  }
}

TEST_F(SolutesTest, MissingParameterFileEndsTheRun) {
  lReadParFile = true;
  one_solute(1, {});
  const eraz_test::Stopped s = solutes_test::stop_in_file([] { at(0.1Q, true); }, "singlesol.err");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - failed to open file singlesol.par, IOStat =   2.",
                                " Stop in routine SingleFromConc in module SingleSolutes_routine."}));
}

// The web setting closes the page after the message.
TEST_F(SolutesTest, WebStopClosesThePage) {
  lWebStop = true;
  one_solute(9, {});
  const eraz_test::Stopped s = solutes_test::stop_in_file([] { at(0.1Q, true); }, "singlesol.err");
  EXPECT_EQ(s.status, 1);
  ASSERT_GE(s.records.size(), 3u);
  EXPECT_EQ(s.records[s.records.size() - 1], " </body></html>");
  EXPECT_EQ(s.records[4], " </pre>");
}

}  // namespace
