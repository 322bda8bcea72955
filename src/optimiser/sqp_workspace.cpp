/*
 * Lays out the optimiser's problem-sized arrays back to back in IWORK and WORK after the words
 * already used, storing each start in LOCQPW or LOCSQPW and returning the new totals.
 */
#include "optimiser/sqp_workspace.h"

#include "optimiser/sqp_settings.h"

namespace SQP {

void SQWKSP(int64 N, int64 NCLIN, int64 NCNLN, int64 NCTOTL, int64& LITOTL, int64& LWTOTL) {
  // MINIW and MINW are the next free positions, one past the words already in use.
  int64 MINIW = LITOTL + 1;
  int64 MINW = LWTOTL + 1;
  const int64 NCQP = NCLIN + NCNLN;
  // T and ZY take no room without general constraints, and the QP constraint matrix takes none
  // without nonlinear ones.
  const int64 LENT = NCQP > 0 ? NTROWS * NTCOLS : 0;
  const int64 LENZY = NCQP > 0 ? NQ * NQ : 0;
  const int64 LENAQP = NCNLN > 0 ? NCQP * N : 0;

  // Each array starts where the one before it ends; an empty one takes no room.
  auto qp_i = [&](int64 entry, int64 len) { LOCQPW(entry) = MINIW; MINIW += len; };
  auto sqp_i = [&](int64 entry, int64 len) { LOCSQPW(entry) = MINIW; MINIW += len; };
  auto qp_w = [&](int64 entry, int64 len) { LOCQPW(entry) = MINW; MINW += len; };
  auto sqp_w = [&](int64 entry, int64 len) { LOCSQPW(entry) = MINW; MINW += len; };

  using namespace loc;
  qp_i(LKACTV, N);
  sqp_i(LKX, N);
  sqp_i(LNEEDC, NCNLN);
  sqp_i(LIPERM, NCTOTL);

  sqp_w(LHFRWD, N);
  sqp_w(LHCTRL, N);
  qp_w(LANORM, NCQP);
  qp_w(LQPGQ, N);
  qp_w(LGQ, N);
  qp_w(LRLAM, N);
  qp_w(LT, LENT);
  qp_w(LZY, LENZY);
  qp_w(LQPADX, NCQP);
  qp_w(LQPDX, N);
  qp_w(LRPQ, N);
  qp_w(LRPQ0, N);
  qp_w(LQPHZ, N);
  qp_w(LWTINF, NCTOTL);
  qp_w(LWRK1, NCTOTL);
  qp_w(LQPTOL, NCTOTL);
  sqp_w(LAQP, LENAQP);
  sqp_w(LADX, NCQP);
  sqp_w(LBL, NCTOTL);
  sqp_w(LBU, NCTOTL);
  sqp_w(LDX, N);
  sqp_w(LGQ1, N);
  sqp_w(LFEATL, NCTOTL);
  sqp_w(LX1, N);
  sqp_w(LWRK2, NCTOTL);
  sqp_w(LCS1, NCNLN);
  sqp_w(LCS2, NCNLN);
  sqp_w(LC1MUL, NCNLN);
  sqp_w(LCMUL, NCNLN);
  sqp_w(LCJDX, NCNLN);
  sqp_w(LDLAM, NCNLN);
  sqp_w(LDSLK, NCNLN);
  sqp_w(LRHO, NCNLN);
  sqp_w(LWRK3, NCNLN);
  sqp_w(LSLK1, NCNLN);
  sqp_w(LSLK, NCNLN);
  sqp_w(LCJAC, NCNLN * N);
  sqp_w(LGRAD, N);

  // Example: LITOTL 0, N 3, NCLIN 0 and NCNLN 2 lay out 3+3+2+5 integers from position 1, so MINIW
  // ends at 14 and LITOTL becomes 13.
  LITOTL = MINIW - 1;
  LWTOTL = MINW - 1;
}

}  // namespace SQP
