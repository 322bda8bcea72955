/*
 * Writes the QP solver's listings through qp_print. qp_print_values and the pair writers split
 * long vectors into records of a fixed number of items. QPILOG writes one line per core-loop
 * iteration and, at higher print levels, blocks of constraint states and factor diagonals. QPENDS
 * scatters the working-set multipliers into CLAMDA and then writes the solution table. State and
 * change codes become text by indexing fixed character tables two characters per code, and row
 * kinds by five-character slices. QPILOG clears PRNT1 on every return, so the column header comes
 * out again only when the caller sets it.
 */
#include "optimiser/sqp_qp_print.h"

#include <string>

#include "optimiser/sqp_vector.h"
#include "platform/farray.h"

namespace SQP {

namespace detail {
void qp_print_values(std::string_view fmt, int64 PERLINE, int64 N, const real* X, int64 INCX) {
  // Each pass writes one record: for N = 12 and PERLINE = 5 the records hold items 1-5, 6-10 and
  // 11-12, the last shorter because n = min(5, 2).
  for (int64 k = 1; k <= N; k += PERLINE) {
    const int64 n = fort::min(PERLINE, N - k + 1);
    // The record starting at item k begins (k-1)*INCX elements past X, so a stride of LDR+1 walks
    // a diagonal.
    qp_print(fmt, fort::seq(X + (k - 1) * INCX, n, INCX));
  }
}

namespace {
// Writes PERLINE pairs to a record with `fmt`, each pair an item of `first`
// and one of `second` (in that order).
template <class F, class S>
void print_pair_records(std::string_view fmt, int64 PERLINE, int64 N, const F* first, const S* second) {
  // With a negative print unit nothing is formatted at all.
  if (NOUT < 0) return;
  // Ten slots hold five pairs, the most either caller asks for (four in qp_print_pairs, five in
  // qp_print_states).
  fort::OutItem items[10];
  for (int64 j = 1; j <= N; j += PERLINE) {
    const int64 n = fort::min(PERLINE, N - j + 1);
    for (int64 k = 0; k < n; ++k) {
      // Items are interleaved, first then second, so each repeat of the format's group takes one
      // pair.
      items[2 * k] = fort::detail::out_item(first[j - 1 + k]);
      items[2 * k + 1] = fort::detail::out_item(second[j - 1 + k]);
    }
    std::vector<std::string> rec =
        fort::format_items(fmt, std::span<const fort::OutItem>(items, static_cast<std::size_t>(2 * n)));
    put_record_list(NOUT, 120, rec);
  }
}
}  // namespace

void qp_print_pairs(int64 N, const int64* I, const real* V) { print_pair_records("(4(I5,1PD11.2))", 4, N, I, V); }

void qp_print_states(std::string_view fmt, int64 N, const real* V, const int64* IS) {
  print_pair_records(fmt, 5, N, V, IS);
}
}  // namespace detail

namespace {
// Letters of the working-set changes (code 0 blank, L, U, E, T, Z) and of the
// constraint states (ISTATE + 3), and the words naming the kinds of row.
constexpr std::string_view kChangeLetters = "  L U E T Z ";
// Two characters per state, taken at offset 2*(IS+2), so states -2 to 4 use all fourteen
// characters.
constexpr std::string_view kStateCodes = "--++FRLLULEQTB";
// Three five-character words, sliced at offsets 0, 5 and 10, label the variables, the linear rows
// and the nonlinear rows.
constexpr std::string_view kRowKinds = "VARBLLNCONNLCON";

// Code k picks character 2k, so codes 0 to 5 read the even positions of the table.
char change_letter(int64 code) { return kChangeLetters[static_cast<std::size_t>(2 * code)]; }
}  // namespace

// ------------------------------------------------------------------ QPILOG
void QPILOG(std::string_view PRBTYP, bool& PRNT1, int64 ISDEL, int64 ITER, int64 JADD, int64& JDEL, int64 MSGLVL,
            int64 NACTIV, int64 NFREE, int64 N, int64 NCLIN, int64 NRANK, int64 LDR, int64 LDT, int64 NZ, int64 NRZ,
            const int64* ISTATE, real ALFA, real CONDRZ, real CONDT, real GFNORM, real GRZNRM, int64 NUMINF,
            real SUMINF, real CTX, real SSQ, const real* AX, const real* R, const real* T, const real* X,
            real* WORK) {
  static constexpr std::string_view kStates = "(1X,5(1PD15.6,I5))";
  // Only the first two characters of the problem type appear in the listing.
  const std::string_view PRB = PRBTYP.substr(0, 2);
  if (MSGLVL >= 15) detail::qp_print("(//' ',A2,' iteration',I5/' =================')", PRB, ITER);

  if (MSGLVL >= 5) {
    int64 KDEL = 0;
    // A positive JDEL is shown with the state it left (ISDEL); a negative one is made positive,
    // also for the caller, and shown with code 5.
    if (JDEL > 0) {
      KDEL = ISDEL;
    } else if (JDEL < 0) {
      JDEL = -JDEL;
      KDEL = 5;
    }
    // The added constraint's letter comes from the state it has just taken.
    const int64 KADD = JADD > 0 ? ISTATE[JADD - 1] : 0;
    // While points are infeasible the column shows the sum of infeasibilities, otherwise the
    // objective SSQ + CTX.
    const real OBJ = NUMINF > 0 ? SUMINF : SSQ + CTX;

    if (PRNT1 || MSGLVL >= 15) {
      if (NRANK != 0)
        detail::qp_print(
            "(//'  Itn Jdel  Jadd      Step Ninf  Sinf/Objective  Bnd ',"
            "' Lin    Nz   Nz1   Norm Gf  Norm Gz1   Cond T Cond Rz1')");
      else
        detail::qp_print(
            "(//'  Itn Jdel  Jadd      Step Ninf  Sinf/Objective  Bnd ',"
            "' Lin    Nz   Nz1   Norm Gf  Norm Gz1   Cond T')");
    }
    const char LDEL = change_letter(KDEL);
    const char LADD = change_letter(KADD);
    // Without R (NRANK 0) the condition estimate of Rz1 is left off, matching the shorter header.
    if (NRANK != 0)
      detail::qp_print("(I5,I5,A1,I5,A1,1PD9.1,I5,1X,1PD15.6,2I5,2I6,1P2D10.2,1P2D9.1)", ITER, JDEL, LDEL, JADD,
                       LADD, ALFA, NUMINF, OBJ, N - NFREE, NACTIV, NZ, NRZ, GFNORM, GRZNRM, CONDT, CONDRZ);
    else
      detail::qp_print("(I5,I5,A1,I5,A1,1PD9.1,I5,1X,1PD15.6,2I5,2I6,1P2D10.2,1PD9.1)", ITER, JDEL, LDEL, JADD,
                       LADD, ALFA, NUMINF, OBJ, N - NFREE, NACTIV, NZ, NRZ, GFNORM, GRZNRM, CONDT);

    if (MSGLVL >= 20) {
      detail::qp_print("(/' Values and status of the ',A2,' constraints'/' ---------------------------------------')",
                       PRB);
      detail::qp_print("(/' Variables...')");
      detail::qp_print_states(kStates, N, X, ISTATE);
      if (NCLIN > 0) {
        detail::qp_print("(/' General linear constraints...')");
        detail::qp_print_states(kStates, NCLIN, AX, ISTATE + N);
      }
      if (MSGLVL >= 30) {
        if (NACTIV > 0) {
          const fort::FRef<real, 2> t(const_cast<real*>(T), "T", LDT, N);
          // Stride LDT-1 from T(NACTIV, NZ+1) moves up one row and right one column, reading
          // T(NACTIV,NZ+1), T(NACTIV-1,NZ+2), ..., T(1,NZ+NACTIV): the diagonal of the triangle
          // held in the last NACTIV columns.
          DCOPY(NACTIV, t.ptr(NACTIV, NZ + 1), LDT - 1, WORK, 1);
          detail::qp_print("(/' Diagonals of ',A2,' working set factor T')", PRB);
          detail::qp_print_values("(1P5D15.6)", 5, NACTIV, WORK, 1);
        }
        if (NRANK > 0) {
          detail::qp_print("(/' Diagonals of ',A2,' triangle R          ')", PRB);
          // Stride LDR+1 reads R(1,1), R(2,2), up to R(NRANK,NRANK).
          detail::qp_print_values("(1P5D15.6)", 5, NRANK, R, LDR + 1);
        }
      }
      detail::qp_print(
          "(//' ----------------------------------------------------',"
          "'-------------------------------------------')");
    }
  }
  PRNT1 = false;
}

// ------------------------------------------------------------------ QPENDS
void QPENDS(int64 MSGLVL, int64 NFREE, int64 LDA, int64 N, int64 NCLIN, int64 /*NCNLN*/, int64 NCTOTL, real BNDINF,
            bool /*NAMED*/, const fort::FChar<8>* /*NAMES*/, int64 /*NAMLEN*/, int64 NACTIV, const int64* ISTATE,
            const int64* KACTIV, const int64* KX, const real* A, const real* BL, const real* BU, const real* C,
            real* CLAMDA, const real* RLAMDA, const real* X) {
  const int64 NPLIN = N + NCLIN;
  const int64 NZ = NFREE - NACTIV;
  const int64 NFIXED = N - NFREE;

  // Every constraint outside the working set keeps a zero multiplier.
  LAFILL(NCTOTL, 0.0Q, CLAMDA, 1);
  for (int64 k = 1; k <= NACTIV + NFIXED; ++k) {
    // RLAMDA holds the NACTIV general rows first, then the fixed variables, which are
    // KX(NFREE+1..N) because NZ + k runs from NFREE+1 to N for k = NACTIV+1..NACTIV+NFIXED.
    const int64 j = (k <= NACTIV) ? N + KACTIV[k - 1] : KX[NZ + k - 1];
    CLAMDA[j - 1] = RLAMDA[k - 1];
  }

  // Below print level 10, except at level 1, only the multipliers are wanted.
  if (MSGLVL < 10 && MSGLVL != 1) return;

  static constexpr std::string_view kHeader =
      "(//1X,A5,' State     Value     Lower Bound   Upper Bound    Lagr Mult   Residual'/)";
  detail::qp_print(kHeader, "Varbl");
  std::string_view kind = kRowKinds.substr(0, 5);
  for (int64 j = 1; j <= NCTOTL; ++j) {
    const real B1 = BL[j - 1];
    const real B2 = BU[j - 1];
    const real WLAM = CLAMDA[j - 1];
    const int64 IS = ISTATE[j - 1];
    const std::string_view state = kStateCodes.substr(static_cast<std::size_t>(2 * (IS + 2)), 2);
    real V;
    int64 IP;
    if (j <= N) {
      IP = j;
      V = X[j - 1];
    } else if (j <= NPLIN) {
      // A new heading starts at the first linear row and again at the first nonlinear row, and the
      // kind word changes with it.
      if (j == N + 1) {
        detail::qp_print(kHeader, "L Con");
        kind = kRowKinds.substr(5, 5);
      }
      IP = j - N;
      // Row IP of A is read with stride LDA, giving the row value a_IP'x.
      V = DDOT(N, A + (IP - 1), LDA, X, 1);
    } else {
      if (j == NPLIN + 1) {
        detail::qp_print(kHeader, "N Con");
        kind = kRowKinds.substr(10, 5);
      }
      IP = j - NPLIN;
      V = C[IP - 1];
    }
    // Signed distance to the nearer bound, positive inside; a tie keeps the lower.
    real RES = V - B1;
    const real RES2 = B2 - V;
    // Example: V = 3, B1 = 1, B2 = 4 gives RES = 2 and RES2 = 1, so 1 is shown.
    if (fort::abs(RES) > fort::abs(RES2)) RES = RES2;
    int64 KIND = 1;
    // KIND is 1 with both bounds finite, 2 with no lower bound, 3 with no upper bound and 4 with
    // neither; each missing bound prints as None.
    if (B1 <= -BNDINF) KIND = 2;
    if (B2 >= BNDINF) KIND = KIND + 2;
    const std::string_view letter = kind.substr(0, 1);
    switch (KIND) {
      case 1:
        detail::qp_print("(1X,A1,I3,4X,A2,1X,1P3G14.6,1P2G12.4)", letter, IP, state, V, B1, B2, WLAM, RES);
        break;
      case 2:
        detail::qp_print("(1X,A1,I3,4X,A2,1X,1PG14.6,5X,'None',5X,1PG14.6,1P2G12.4)", letter, IP, state, V, B2,
                         WLAM, RES);
        break;
      case 3:
        detail::qp_print("(1X,A1,I3,4X,A2,1X,1P2G14.6,5X,'None',5X,1P2G12.4)", letter, IP, state, V, B1, WLAM,
                         RES);
        break;
      default:
        detail::qp_print("(1X,A1,I3,4X,A2,1X,1PG14.6,5X,'None',10X,'None',5X,1P2G12.4)", letter, IP, state, V,
                         WLAM, RES);
    }
  }
}

}  // namespace SQP
