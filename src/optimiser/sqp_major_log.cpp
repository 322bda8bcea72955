/*
 * Formats the major-iteration log through the QP printer. SQMLOG picks the linear or the nonlinear
 * summary layout by NCNLN, then at higher print levels adds the state tables and the factor
 * diagonals. It always ends by blanking four of the five summary flags, printed or not, so SQMAJR
 * calls it once per iteration after setting those flags and before the next iteration sets new
 * ones.
 */
#include "optimiser/sqp_major_log.h"

#include <string_view>

#include "optimiser/sqp_norms.h"
#include "optimiser/sqp_qp_print.h"
#include "optimiser/sqp_settings.h"
#include "optimiser/sqp_vector.h"

namespace SQP {

void SQMLOG(const bool* CONVTS, bool CONVRG, char* LSUMRY, int64 MAJPRINT, int64 MINPRINT, int64 LDR, int64 NTROWS,
            int64 N, int64 NCLIN, int64 NCNLN, int64 /*NCTOTL*/, int64 NACTIV, int64 LINACT, int64 NLNACT, int64 NZ,
            int64 NFREE, int64 MAJITS, int64 MINITS, const int64* ISTATE, real ALFA, int64 NFUN, real CONDHZ,
            real CONDH, real CONDT, real OBJALF, real OBJF, real GFNORM, real GZNORM, real CVNORM, const real* AX,
            const real* C, const real* R, const real* T, const real* VIOLN, const real* X, real* WORK) {
  if (NOUT >= 0 && MAJPRINT >= 5) {
    if (MAJPRINT >= 20) detail::qp_print("(//' Major iteration',I5/' ====================')", MAJITS);

    // Between two summary lines the QP solver may print its own lines when MINPRINT > 0, so the
    // heading is repeated then; otherwise it appears only once, at iteration 0.
    const bool PHEAD = MAJITS == 0 || MINPRINT > 0;
    // Only the first three flags (M, I, C) go into the A3 field, so the L and R flags are set but
    // never shown on the summary line.
    const std::string_view summary(LSUMRY, 3);
    if (NCNLN == 0) {
      if (PHEAD)
        detail::qp_print(
            "(//'  Itn ItQP     Step Nfun   Objective Bnd Lin  Nz  Norm Gf  Norm Gz  Cond H Cond Hz  Cond T "
            "Conv')");
      // The Bnd column is N - NFREE, the number of variables that are not free.
      detail::qp_print("(1X,I4,I5,1P,D9.1,I5,D12.4,3I4,2D9.1,3D8.0,1X,L1,1X,2L1,A3)", MAJITS, MINITS, ALFA, NFUN,
                       OBJALF, N - NFREE, LINACT, NZ, GFNORM, GZNORM, CONDH, CONDHZ, CONDT, CONVRG, CONVTS[0],
                       CONVTS[1], summary);
    } else {
      if (PHEAD)
        detail::qp_print(
            "(//'  Itn ItQP     Step Nfun       Merit Bnd Lin Nln  Nz  Norm Gf  Norm Gz  Cond H Cond Hz  Cond T "
            "  Norm C  Penalty Conv')");
      // The penalty column prints SCALE * RHONRM, so after an infeasible subproblem, when SCALE is
      // 1/eps, the weighted norm is shown.
      detail::qp_print("(1X,I4,I5,1P,D9.1,I5,D12.4,4I4,2D9.1,3D8.0,2D9.1,1X,L1,1X,2L1,A3)", MAJITS, MINITS, ALFA,
                       NFUN, OBJALF, N - NFREE, LINACT, NLNACT, NZ, GFNORM, GZNORM, CONDH, CONDHZ, CONDT, CVNORM,
                       SCALE * RHONRM, CONVRG, CONVTS[0], CONVTS[1], summary);
    }

    if (MAJPRINT >= 20) {
      if (NCNLN == 0) {
        detail::qp_print("(/' Nonlinear objective value = ',1PD15.6)", OBJF);
      } else {
        const real CVIOLS = DNRM2(NCNLN, VIOLN, 1);
        detail::qp_print(
            "(/' Nonlinear objective value = ',1PD15.6,'   Norm of the nonlinear constraint violations = ',D15.6)",
            OBJF, CVIOLS);
      }
      detail::qp_print(
          "(/' Values of the constraints and their predicted status'/' ----------------------------------------------"
          "------')");
      static constexpr std::string_view kStates = "(1X,5(1PD15.6,I4))";
      detail::qp_print("(/' Variables                  ')");
      detail::qp_print_states(kStates, N, X, ISTATE);
      if (NCLIN > 0) {
        detail::qp_print("(/' General linear constraints ')");
        // ISTATE holds the variables first, then the linear rows, then the nonlinear rows, hence
        // the offsets N and N + NCLIN.
        detail::qp_print_states(kStates, NCLIN, AX, ISTATE + N);
      }
      if (NCNLN > 0) {
        detail::qp_print("(/' Nonlinear constraints      ')");
        detail::qp_print_states(kStates, NCNLN, C, ISTATE + N + NCLIN);
      }

      if (MAJPRINT >= 30) {
        if (NACTIV > 0) {
          // T is read from row NACTIV, column NZ+1, with stride NTROWS-1, moving up one row and
          // right one column per step. With NACTIV = 2 and NZ = 3 it picks T(2,4), then T(1,5).
          DCOPY(NACTIV, T + (NACTIV - 1) + NZ * NTROWS, NTROWS - 1, WORK, 1);
          detail::qp_print("(/' Diagonals of  T  =         ')");
          detail::qp_print_values("(1P5D15.6)", 5, NACTIV, WORK, 1);
        }
        detail::qp_print("(/' Diagonals of  R  =         ')");
        // A stride of LDR+1 walks the diagonal of R.
        detail::qp_print_values("(1P5D15.6)", 5, N, R, LDR + 1);
      }
      detail::qp_print("(1X,89('=')//)");
    }
  }

  // Flag 3 is kept because SQMAJR never sets DIFLEV back from 2, so central differences stay in
  // use once chosen.
  LSUMRY[0] = ' ';
  LSUMRY[1] = ' ';
  LSUMRY[3] = ' ';
  LSUMRY[4] = ' ';
}

}  // namespace SQP
