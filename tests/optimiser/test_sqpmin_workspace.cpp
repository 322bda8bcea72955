// The layout of the optimiser's workspaces: positions of every array and the
// lengths the caller must provide, for the worked problem sizes.
#include <gtest/gtest.h>

#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_workspace.h"

namespace {

using namespace SQP;
using namespace SQP::loc;

// The factor dimensions the entry sets: N x N factors when there are general
// constraints, none otherwise.
void factor_dims(int64 N, int64 NCLIN, int64 NCNLN) {
  const bool general = NCLIN + NCNLN > 0;
  NQ = general ? N : 1;
  NTROWS = general ? N : 1;
  NTCOLS = general ? N : 1;
}

class Workspace : public ::testing::Test {
 protected:
  void SetUp() override { SQP::reset_state(); }
  void TearDown() override { SQP::reset_state(); }
};

TEST_F(Workspace, ThreeVariablesTwoLinearConstraints) {
  factor_dims(3, 2, 0);
  int64 LITOTL = 0, LWTOTL = 0;
  SQWKSP(3, 2, 0, 5, LITOTL, LWTOTL);
  EXPECT_EQ(LITOTL, 11);
  EXPECT_EQ(LOCQPW(LKACTV), 1);
  EXPECT_EQ(LOCSQPW(LKX), 4);
  EXPECT_EQ(LOCSQPW(LNEEDC), 7);
  EXPECT_EQ(LOCSQPW(LIPERM), 7);
  struct Pos {
    bool qp;
    int64 entry, at;
  } pos[] = {
      {false, LHFRWD, 1}, {false, LHCTRL, 4}, {true, LANORM, 7},  {true, LQPGQ, 9},    {true, LGQ, 12},
      {true, LRLAM, 15},  {true, LT, 18},     {true, LZY, 27},    {true, LQPADX, 36},  {true, LQPDX, 38},
      {true, LRPQ, 41},   {true, LRPQ0, 44},  {true, LQPHZ, 47},  {true, LWTINF, 50},  {true, LWRK1, 55},
      {true, LQPTOL, 60}, {false, LAQP, 65},  {false, LADX, 65},  {false, LBL, 67},    {false, LBU, 72},
      {false, LDX, 77},   {false, LGQ1, 80},  {false, LFEATL, 83}, {false, LX1, 88},   {false, LWRK2, 91},
      {false, LCS1, 96},  {false, LCS2, 96},  {false, LC1MUL, 96}, {false, LCMUL, 96}, {false, LCJDX, 96},
      {false, LDLAM, 96}, {false, LDSLK, 96}, {false, LRHO, 96},  {false, LWRK3, 96},  {false, LSLK1, 96},
      {false, LSLK, 96},  {false, LCJAC, 96}, {false, LGRAD, 96},
  };
  for (const Pos& p : pos) EXPECT_EQ(p.qp ? LOCQPW(p.entry) : LOCSQPW(p.entry), p.at) << p.entry << " " << p.qp;
  EXPECT_EQ(LWTOTL, 98);
}

TEST_F(Workspace, NeedsByProblemSize) {
  // Needs with AX (NCLIN words), which the entry appends behind the layout:
  // IWORK 3N + NCLIN + 2 NCNLN, WORK 20N + 11 NCLIN + 21 NCNLN + the factors
  // (N x N each with general constraints) + AQP + the Jacobian.
  struct Case {
    int64 N, NCLIN, NCNLN, need_iw, need_w;
  } cases[] = {
      {3, 2, 0, 11, 100},
      {3, 0, 0, 9, 60},  // no T, ZY, ANORM, QPADX, AQP or ADX
      {2, 1, 1, 9, 86},
      {1, 0, 0, 3, 20},
      {7, 4, 3, 31, 140 + 44 + 63 + 49 + 49 + 49 + 21},
  };
  for (const Case& c : cases) {
    factor_dims(c.N, c.NCLIN, c.NCNLN);
    int64 LITOTL = 0, LWTOTL = 0;
    SQWKSP(c.N, c.NCLIN, c.NCNLN, c.N + c.NCLIN + c.NCNLN, LITOTL, LWTOTL);
    EXPECT_EQ(LITOTL, c.need_iw) << c.N << " " << c.NCLIN << " " << c.NCNLN;
    EXPECT_EQ(LWTOTL + c.NCLIN, c.need_w) << c.N << " " << c.NCLIN << " " << c.NCNLN;
    if (c.N == 2) {
      EXPECT_EQ(LOCSQPW(LCJAC), 82);
      EXPECT_EQ(LOCSQPW(LGRAD), 84);
    }
  }
}

TEST_F(Workspace, LayoutStartsAfterTheWordsAlreadyUsed) {
  factor_dims(3, 2, 0);
  int64 LITOTL = 0, LWTOTL = 0;
  SQWKSP(3, 2, 0, 5, LITOTL, LWTOTL);
  const int64 grad0 = LOCSQPW(LGRAD), kx0 = LOCSQPW(LKX);
  int64 LI = 10, LW = 100;
  SQWKSP(3, 2, 0, 5, LI, LW);
  EXPECT_EQ(LI, LITOTL + 10);
  EXPECT_EQ(LW, LWTOTL + 100);
  EXPECT_EQ(LOCSQPW(LGRAD), grad0 + 100);
  EXPECT_EQ(LOCSQPW(LKX), kx0 + 10);
}

}  // namespace
