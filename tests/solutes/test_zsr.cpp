// The ZSR mixing model: zsr.par, the limits the model must reach (ideal
// solutes, one solute, scaling), Gibbs-Duhem with pair terms, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/farray.h"
#include "platform/real.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/zsr_related.h"
#include "solutes/zsr_routines.h"
#include "solutes_support.h"

namespace {

using namespace ZSR_RELATED;
using solutes_test::Records;
using solutes_test::SolutesTest;

// Solutes 1.. with the given equations and two parameters each; vSolutes 1.
void solutes(const std::vector<int64>& eqn, const std::vector<std::pair<real, real>>& paras) {
  SINGLESOLUTE_RELATED::nSingleComp = static_cast<int64>(eqn.size());
  for (std::size_t k = 0; k < eqn.size(); ++k) {
    const int64 i = static_cast<int64>(k) + 1;
    SINGLESOLUTE_RELATED::IACTEQNS(i) = eqn[k];
    SINGLESOLUTE_RELATED::VSOLUTES(i) = 1;
    if (k < paras.size()) {
      SINGLESOLUTE_RELATED::ACTEQNPARAS(1, i) = paras[k].first;
      SINGLESOLUTE_RELATED::ACTEQNPARAS(2, i) = paras[k].second;
    }
  }
}

// One call; returns f_w and sets f.
real zsr(real nw, const std::vector<real>& n, std::vector<real>& f) {
  const int64 N = static_cast<int64>(n.size());
  fort::FArray<real, 1> M("M", N), F("F", N);
  fort::FArray<int64, 1> I("I", N);
  for (int64 i = 1; i <= N; ++i) M(i) = n[static_cast<std::size_t>(i - 1)], F(i) = -7, I(i) = 1;
  real fw = -7;
  ZSR_ROUTINES::ZSR_ACTIVITY_COEFFS(298.15Q, nw, M, fw, F, I);
  f.assign(N, 0);
  for (int64 i = 1; i <= N; ++i) f[static_cast<std::size_t>(i - 1)] = F(i);
  return fw;
}

void par(const std::string& data) { eraz_test::write_file("zsr.par", "pair parameters\n####\n" + data + "####\n"); }

TEST_F(SolutesTest, ZsrParSetsEachPairBothWays) {
  struct Case {
    const char* data;
    int64 i, j;
    real a0ij, a0ji, a1ij, bij;
  };
  const Case cases[] = {
      {"3,5,0.25\n", 3, 5, 0.25Q, 0.25Q, 0, 0},
      {"  3 5 0.25\n", 3, 5, 0.25Q, 0.25Q, 0, 0},
      {"3 5 0.4\n\n5 3 0.1 0.2\n", 5, 3, 0.1Q, 0.1Q + 0.2Q, 0.2Q, 0},
      {"1 2 1 2 3\n", 1, 2, 1, 3, 2, 3},
  };
  for (const Case& c : cases) {
    solutes_test::clean_run();
    par(c.data);
    solutes({1}, {});
    std::vector<real> f;
    zsr(1, {0}, f);
    EXPECT_TRUE(A0CONST(c.i, c.j) == c.a0ij && A0CONST(c.j, c.i) == c.a0ji) << c.data;
    EXPECT_TRUE(A1CONST(c.i, c.j) == c.a1ij && A1CONST(c.j, c.i) == -c.a1ij) << c.data;
    EXPECT_TRUE(BCONST(c.i, c.j) == c.bij && BCONST(c.j, c.i) == c.bij) << c.data;
  }
}

// A refused line is shown as written, without the blanks that fill it to its
// 500 columns.
TEST_F(SolutesTest, ZsrParFailuresEndTheRun) {
  struct Case {
    std::string file;
    Records want;
  };
  const Case cases[] = {
      {"####\n3 5 0.1 0.2 0.3 note\n####\n",
       {"", " Error - this data string for mixture parameters apparently",
        " contains   6 numbers where three to five are expected.",
        " The string is given below. Stop in routine ReadActParFile in", " in module ZSR_routines.",
        " 3 5 0.1 0.2 0.3 note"}},
      {"####\n0 21 0.1\n####\n",
       {"", " Error - one of the solute numbers (  0, or  21)",
        " entered in the current data string is outside the allowed",
        " limits for this system which is 1 to  20. The input data",
        " string is listed below. Stop in routine ReadActParFile in", " module ZSR_routines.", " 0 21 0.1"}},
      {"####\n1 2 0.1\n",
       {"", " Error - read failure or end-of-file while attempting to read",
        " a character string that should either contain data or the ",
        " end-of-data marker (IOSTAT =  -1). The string is listed",
        " below. Stop in routine ReadActParFile in module ZSR_routines.", " 1 2 0.1"}},
      {"pairs\n####\n1 2 x 0.5\n####\n",
       {"", " Error - read failure while attempting to read two solute",
        " numbers and one to three parameter values from the data",
        " string, which is listed below. Stop in routine", " ReadActParFile in module ZSR_routines.", " 1 2 x 0.5"}},
  };
  for (const Case& c : cases) {
    solutes_test::clean_run();
    eraz_test::write_file("zsr.par", c.file);
    solutes({1}, {});
    std::vector<real> f;
    const eraz_test::Stopped s = solutes_test::stop_in_file([&] { zsr(1, {0.1Q}, f); }, "zsr.err");
    EXPECT_EQ(s.status, 1) << c.file;
    EXPECT_EQ(s.records, c.want) << c.file;
  }
  solutes_test::clean_run();
  solutes({1}, {});
  std::vector<real> f;
  const eraz_test::Stopped s = solutes_test::stop_in_file([&] { zsr(1, {0.1Q}, f); }, "zsr.err");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - failed to open file zsr.par, IOStat =   2.",
                                " The ZSR model reads it from the folder in which the program runs:",
                                " put the file there. Stop in routine ZSR_Activity_Coeffs."}));
}

// A pair term so negative that the ZSR water is below zero at every water
// activity leaves nothing to bracket.
TEST_F(SolutesTest, ZsrBracketingFailureEndsTheRun) {
  par("1 2 -50\n");
  solutes({1, 1}, {});
  std::vector<real> f;
  const eraz_test::Stopped s = solutes_test::stop_in_file([&] { zsr(1, {0.3Q, 0.3Q}, f); }, "zsr.err");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - bracketting failed for moles of solvent =  0.10000E+01.",
                                " aW1 =  0.19259E-38, moles solvent1 = -0.75000E+01, aW2 =  0.41667E-01",
                                " moles solvent2 = -0.74739E+01. Stop in routine ZSRCalcfConc."}));
}

// The water of a mixture of Raoult solutes (x°(a) = 1 - a) is the sum of
// the binary solutions' water, n a / (1 - a), plus for the pair the term
// N x_i x_j (p1 + p2 y_j + p3 a), y_j the share of the solute named second,
// whichever order the line names them in.
TEST_F(SolutesTest, ZsrPairAddsItsTermToTheWaterOfTheMixture) {
  struct Case {
    const char* line;
    real p1, p2, p3, nj;  // nj: the amount of the solute named second
  };
  const Case cases[] = {
      {"1 2 0.5 0.2 -0.1\n", 0.5Q, 0.2Q, -0.1Q, 0.3Q},
      {"2 1 0.5 0.2 -0.1\n", 0.5Q, 0.2Q, -0.1Q, 0.1Q},
      {"1 2 -0.5 0.5 0.3\n", -0.5Q, 0.5Q, 0.3Q, 0.3Q},
  };
  for (const Case& c : cases) {
    solutes_test::clean_run();
    par(c.line);
    solutes({1, 1}, {});
    std::vector<real> f;
    const real nw = 1, n1 = 0.1Q, n2 = 0.3Q, N = n1 + n2;
    const real a = zsr(nw, {n1, n2}, f) * nw / (nw + N);
    const real water = N * a / (1 - a) + N * (n1 / N) * (n2 / N) * (c.p1 + c.p2 * c.nj / N + c.p3 * a);
    EXPECT_LT(fort::abs(water / nw - 1), 1e-28Q) << c.line;
  }
}

// Pair terms that add water keep some in the mixture as its water activity
// goes to 0 (here N x_1 x_2 (p1 + p2 / 2) = 0.03 mol): a phase with less
// water is drier than the driest the relation describes, and its
// coefficients are those at the lowest water activity of the search, so its
// water activity lies below that one and falls with the water's mole
// fraction.
TEST_F(SolutesTest, ZsrPhaseDrierThanThePairTermsHoldIsSolvedAtTheLowestWaterActivity) {
  par("1 2 0.5 0.2 -0.1\n");
  solutes({1, 1}, {});
  const real lowest = 10 * 0x1p-112Q / 1e6Q;
  std::vector<real> held;
  real heldW = 0;
  for (const real nw : {1e-3Q, 1e-10Q, 5e-28Q}) {
    std::vector<real> f;
    const real fw = zsr(nw, {0.1Q, 0.1Q}, f);
    const real aw = fw * nw / (nw + 0.2Q);
    EXPECT_TRUE(aw > 0 && aw < lowest) << static_cast<double>(nw);
    for (const real v : f) EXPECT_TRUE(v > 0 && fort::isfinite(v)) << static_cast<double>(nw);
    if (held.empty()) {
      held = f, heldW = fw;
      continue;
    }
    EXPECT_TRUE(fw == heldW && f == held) << static_cast<double>(nw);
  }
}

// Without its error file the model tells standard output and ends the run.
TEST_F(SolutesTest, ZsrErrorFileFailureIsShownOnStandardOutput) {
  std::filesystem::create_directory("zsr.err");
  solutes({1}, {});
  std::vector<real> f;
  const eraz_test::Stopped s = solutes_test::stop_on_stdout([&] { zsr(1, {0.1Q}, f); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - failed to open file zsr.err, IOStat =  21.",
                                " Stop in routine ZSR_Activity_Coeffs."}));
}

// Raoult solutes without pair lines make an ideal mixture.
TEST_F(SolutesTest, ZsrOfRaoultSolutesIsIdeal) {
  par("");
  solutes({1, 1, 1}, {});
  std::vector<real> f;
  for (const std::vector<real>& n : {std::vector<real>{0.3Q, 0.1Q, 0.05Q}, {0, 2, 0.5Q}, {0, 0, 0}}) {
    const real fw = zsr(1, n, f);
    EXPECT_LT(fort::abs(fw - 1), 1e-30Q);
    for (real v : f) EXPECT_LT(fort::abs(v - 1), 1e-30Q);
  }
}

// One solute alone is its own binary solution.
TEST_F(SolutesTest, ZsrOfOneSoluteGivesItsBinaryValues) {
  par("");
  solutes({2, 3}, {{0.8Q, -0.3Q}, {-0.6Q, 0.4Q}});
  for (int64 k = 1; k <= 2; ++k) {
    std::vector<real> n(2, 0);
    n[static_cast<std::size_t>(k - 1)] = 0.25Q;
    std::vector<real> f;
    const real fw = zsr(0.75Q, n, f);
    real aw = 0, fb = 0;
    SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(298.15Q, 0.25Q, aw, fb, k);
    EXPECT_LT(fort::abs(fw - aw / 0.75Q), 1e-28Q) << k;
    EXPECT_LT(fort::abs(f[static_cast<std::size_t>(k - 1)] - fb), 1e-28Q) << k;
  }
}

// With pair terms: scaling every amount changes nothing, and the
// coefficients obey Gibbs-Duhem, sum_i x_i d ln f_i = 0, along a change of
// composition (central differences in binary128, step 1e-12: truncation near
// 1e-24, rounding near 1e-22).
TEST_F(SolutesTest, ZsrMixtureWithPairTermsIsConsistent) {
  par("1 2 0.05 0.02 -0.01\n2 3 -0.03 0.01 0.02\n1 3 0.02\n");
  solutes({2, 3, 2}, {{0.8Q, -0.3Q}, {-0.6Q, 0.4Q}, {0.2Q, 0.1Q}});
  std::vector<real> f, g;
  const std::vector<real> n = {0.05Q, 0.08Q, 0.03Q};
  const real fw = zsr(1, n, f);
  const real gw = zsr(3, {0.15Q, 0.24Q, 0.09Q}, g);
  EXPECT_LT(fort::abs(fw - gw), 1e-28Q);
  for (int k = 0; k < 3; ++k) EXPECT_LT(fort::abs(f[k] - g[k]), 1e-28Q) << k;

  const real h = 1e-12Q;
  const std::vector<real> dn = {1, -0.5Q, 0.25Q};  // a change of the solutes at fixed water
  std::vector<real> np(3), nm(3), fp, fm;
  for (int k = 0; k < 3; ++k) np[k] = n[k] + h * dn[k], nm[k] = n[k] - h * dn[k];
  const real fwp = zsr(1, np, fp);
  const real fwm = zsr(1, nm, fm);
  const real total = 1 + n[0] + n[1] + n[2];
  real gd = (1 / total) * (fort::log(fwp) - fort::log(fwm)) / (2 * h);
  for (int k = 0; k < 3; ++k) gd += (n[k] / total) * (fort::log(fp[k]) - fort::log(fm[k])) / (2 * h);
  EXPECT_LT(fort::abs(gd), 1e-18Q) << static_cast<double>(gd);
}

// The inversion of a Raoult solute: x = 1 - a.
TEST_F(SolutesTest, BinaryInversionInvertsTheSingleSoluteModel) {
  solutes({1, 2}, {{0, 0}, {0.8Q, -0.3Q}});
  for (real a : {0.05Q, 0.5Q, 0.999Q}) {
    for (int64 k = 1; k <= 2; ++k) {
      real x = 0, f = 0, r = 0;
      ZSR_ROUTINES::SINGLEFROMASOLV(298.15Q, 0, 1, x, a, f, r, 10 * 0x1p-112Q, k);
      real aw = 0, fb = 0;
      SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(298.15Q, x, aw, fb, k);
      EXPECT_LT(fort::abs(aw - a), 1e-30Q) << k;
      EXPECT_TRUE(f == fb) << k;
      if (k == 1) {
        EXPECT_LT(fort::abs(x - (1 - a)), 1e-30Q);
      }
    }
  }
}

}  // namespace
