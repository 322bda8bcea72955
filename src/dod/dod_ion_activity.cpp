// The cation and anion routines share one implementation written for "the
// routine's own kind" and "the other kind"; the parameter accessors put the
// subscripts back in (cation, anion) order. Each evaluated species forms its
// sums in the order and grouping of the model, so the shared work of a call
// (the pair functions g and exp, and every pair sum that does not depend on the
// evaluated ion) gives the same bits as forming it afresh for each species.
#include "dod/dod_ion_activity.h"

#include <array>

#include "common/units.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/fformat.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace DOD_ROUTINES {

namespace {

using namespace DOD_RELATED;

constexpr int64 kCat = 13;        // cation capacity of every ion table
constexpr int64 kAn = 26;         // anion capacity of the binary and water-salt tables
constexpr int64 kAnMix = 6;       // anion capacity of the like-ion tables
constexpr int64 kNeutParams = 1;  // neutral capacity of every table: water
constexpr int64 kHigher = 1;      // capacity of the Y, X and Z tables

// Charge magnitude rounded to the subscript of the E-theta tables.
inline int64 rz(real z) { return fort::nint(z); }

// ------------------------------------------------------------ trace formats
constexpr const char* kTraceAxCat = "(1X,/,' (CATION): Ax = ',E27.20)";
constexpr const char* kTraceAxAn = "(1X,/,' (ANION): Ax = ',E27.20)";
constexpr const char* kTraceAxNeut = "(1X,/,' (NEUTRAL): Ax = ',E27.20)";
constexpr const char* kTraceFCat = "(1X,'fC  = ',E27.20)";
constexpr const char* kTraceFAn = "(1X,'fA = ',E27.20)";
constexpr const char* kTraceFNeut = "(1X,'fN = ',E27.20)";
constexpr const char* kTraceIxCat = "(1X,'Ix  = ',E27.20,/)";
constexpr const char* kTraceIxOther = "(1X,'Ix = ',E27.20,/)";
constexpr const char* kTraceTermsCat =
    "(1X,'SUMDH = ',E27.20,2X,'UNSYMc = ',E27.20,2X,'UNSYMcc = ',E27.20,2X,'UNSYMaa = ',E27.20,2X,"
    "'SUMWcca = ',E27.20,/,2X,'SUMWaac = ',E27.20,2X,'SUMUcca = ',E27.20,2X,'SUMUaac = ',E27.20,2X,"
    "'SUMWnca = ',E27.20,2X,'SUMUnca = ',E27.20,/,2X,'SUMVnca = ',E27.20,2X,'SUMQncca = ',E27.20,2X,"
    "'SUMQnaac = ',E27.20,2X,'SUMYnnca = ',E27.20,/,2X,'SUMXccca = ',E27.20,2X,'SUMXaaac = ',E27.20,2X,"
    "'SUMZccaa = ',E27.20,2X,'SUMnn = ',E27.20,2X,'SUMCnnn = ',E27.20,/,2X,'CORRact = ',E27.20)";
constexpr const char* kTraceTermsAn =
    "(1X,'SUMDH = ',E27.20,2X,'UNSYMa = ',E27.20,2X,'UNSYMaa = ',E27.20,2X,'UNSYMcc = ',E27.20,2X,"
    "'SUMWcca = ',E27.20,/,2X,'SUMWaac = ',E27.20,2X,'SUMUcca = ',E27.20,2X,'SUMUaac = ',E27.20,2X,"
    "'SUMWnca = ',E27.20,2X,'SUMUnca = ',E27.20,/,2X,'SUMVnca = ',E27.20,2X,'SUMQncca = ',E27.20,2X,"
    "'SUMQnaac = ',E27.20,2X,'SUMYnnca = ',E27.20,/,2X,'SUMXaaac = ',E27.20,2X,'SUMXccca = ',E27.20,2X,"
    "'SUMZccaa = ',E27.20,2X,'SUMnn = ',E27.20,2X,'SUMCnnn = ',E27.20,/,2X,'CORRact = ',E27.20)";
constexpr const char* kTraceTermsNeut =
    "(1X,'SUMDH = ',E27.20,2X,'UNSYMaa = ',E27.20,2X,'UNSYMcc= ',E27.20,2X,'SUMWcca = ',E27.20,2X,"
    "'SUMWaac = ',E27.20,/,2X,'SUMUcca = ',E27.20,2X,'SUMUaac = ',E27.20,2X,'SUMWnca = ',E27.20,2X,"
    "'SUMUnca = ',E27.20,2X,'SUMVnca = ',E27.20,/,2X,'SUMQncca = ',E27.20,2X,'SUMQnaac = ',E27.20,2X,"
    "'SUMYnnca = ',E27.20,2X,'SUMXccca = ',E27.20,2X,'SUMXaaac = ',E27.20,/,2X,'SUMZccaa = ',E27.20,2X,"
    "'SUMnn1 = ',E27.20,2X,'SUMnn2a = ',E27.20,2X,'SUMnn2b = ',E27.20,2X,'SUMCnnn = ',E27.20,2X,"
    "'CORRact = ',E27.20)";

// ------------------------------------------------------------ pair functions
// g(alpha Ix^½) and exp(-alpha Ix^½) of both binary terms of a cation-anion
// pair. They are pure functions of the two alphas and Ix^½, so the values are
// kept with those arguments and formed again only when one of them differs:
// the three routines of one activity call share them, and the result is the
// same to the last bit as forming them afresh. The pairs of a parameter set
// share a few alphas (most of the "friese" set take 13), so the values of
// each alpha at the current Ix^½ are kept too, and a pair whose alpha was
// met at that Ix^½ takes them.
struct PairValues {
  real g1, g2, e1, e2;
};
struct PairMemo {
  bool set = false;
  real s = 0, alpha1 = 0, alpha2 = 0;
  PairValues v{};
};
std::array<PairMemo, kCat * kAn> pairMemo;

struct AlphaValues {
  real alpha = 0, g = 0, e = 0;
};
// The alphas met at Ix^½ = s, their values: at most as many as there are
// pairs (a full table starts again from its first entry).
struct AlphaMemo {
  bool set = false;
  real s = 0;
  std::size_t n = 0;
  std::array<AlphaValues, 16> v{};
};
AlphaMemo alphaMemo;

// g(alpha s) and exp(-alpha s) at s = Ix^½.
void alpha_values(real alpha, real s, real& g, real& e) {
  if (!(alphaMemo.set && alphaMemo.s == s)) alphaMemo = AlphaMemo{true, s, 0, {}};
  for (std::size_t k = 0; k < alphaMemo.n; ++k)
    if (alphaMemo.v[k].alpha == alpha) {
      g = alphaMemo.v[k].g;
      e = alphaMemo.v[k].e;
      return;
    }
  const real y = alpha * s;
  e = fort::exp(-y);
  g = GFNC_FROM_EXP(y, e);
  if (alphaMemo.n == alphaMemo.v.size()) alphaMemo.n = 0;
  alphaMemo.v[alphaMemo.n++] = AlphaValues{alpha, g, e};
}

const PairValues& pair_functions(int64 c, int64 a) {
  PairMemo& m = pairMemo[static_cast<std::size_t>((c - 1) * kAn + (a - 1))];
  const real s = SQRTIXCALC, alpha1 = A1CA(c, a), alpha2 = A2CA(c, a);
  if (!(m.set && m.s == s && m.alpha1 == alpha1 && m.alpha2 == alpha2)) {
    alpha_values(alpha1, s, m.v.g1, m.v.e1);
    alpha_values(alpha2, s, m.v.g2, m.v.e2);
    m.s = s;
    m.alpha1 = alpha1;
    m.alpha2 = alpha2;
    m.set = true;
  }
  return m.v;
}

// A value that depends on the evaluated ion through its charge alone, kept
// for the (at most two) charges met in a call.
template <int N>
class ByCharge {
 public:
  // Pointer to the N values kept for charge z, or nullptr when not yet formed.
  real* find(real z) {
    for (int k = 0; k < used_; ++k)
      if (z_[k] == z) return v_[k].data();
    return nullptr;
  }
  real* add(real z) {
    if (used_ == 2) used_ = 0;  // a third charge does not occur; keep it correct anyway
    z_[used_] = z;
    return v_[used_++].data();
  }

 private:
  int used_ = 0;
  std::array<real, 2> z_{};
  std::array<std::array<real, N>, 2> v_{};
};

// ------------------------------------------------------------ roles
// The tables seen from a routine whose own ions are cations (CAT) or anions.
// i, i' are ions of the own kind, j, j' of the other kind.
template <bool CAT>
struct Roles {
  const fort::FRef<real, 1>& xo;  // own mole fractions
  const fort::FRef<real, 1>& xt;  // other mole fractions
  const fort::FRef<real, 1>& zo;  // own charges
  const fort::FRef<real, 1>& zt;  // other charges
  const fort::FRef<real, 1>& Eo;  // own equivalent fractions
  const fort::FRef<real, 1>& Et;  // other equivalent fractions
  const fort::FRef<real, 2>& dE;  // (own M, own i): change of E_i with x_M
  const fort::FRef<real, 1>& MF;  // own MFCALC / XFCALC

  static constexpr int64 capOwnMix = CAT ? kCat : kAnMix;
  static constexpr int64 capOthMix = CAT ? kAnMix : kCat;
  static constexpr int64 capOwnSalt = CAT ? kCat : kAn;
  static constexpr int64 capOthSalt = CAT ? kAn : kCat;

  static real& B1(int64 i, int64 j) { return CAT ? B1CA(i, j) : B1CA(j, i); }
  static real& B2(int64 i, int64 j) { return CAT ? B2CA(i, j) : B2CA(j, i); }
  static int64 cat(int64 i, int64 j) { return CAT ? i : j; }
  static int64 an(int64 i, int64 j) { return CAT ? j : i; }
  static real Wn(int64 n, int64 i, int64 j) { return WNCA(n, cat(i, j), an(i, j)); }
  static real Un(int64 n, int64 i, int64 j) { return UNCA(n, cat(i, j), an(i, j)); }
  static real Vn(int64 n, int64 i, int64 j) { return VNCA(n, cat(i, j), an(i, j)); }
  static real Wown(int64 i, int64 i2, int64 j) { return CAT ? WCCA(i, i2, j) : WAAC(i, i2, j); }
  static real Woth(int64 j, int64 j2, int64 i) { return CAT ? WAAC(j, j2, i) : WCCA(j, j2, i); }
  static real Uown(int64 i, int64 i2, int64 j) { return CAT ? UCCA(i, i2, j) : UAAC(i, i2, j); }
  static real Uoth(int64 j, int64 j2, int64 i) { return CAT ? UAAC(j, j2, i) : UCCA(j, j2, i); }
  static real Qown(int64 n, int64 i, int64 i2, int64 j) { return CAT ? QNCCA(n, i, i2, j) : QNAAC(n, i, i2, j); }
  static real Qoth(int64 n, int64 j, int64 j2, int64 i) { return CAT ? QNAAC(n, j, j2, i) : QNCCA(n, j, j2, i); }
  // Share of the own ion i (other ion j) among the ions of the salt of i and j.
  static real Vo(int64 i, int64 j) { return CAT ? CHARGES::VCA(i, j) : CHARGES::VAC(i, j); }
  static real Vt(int64 j, int64 i) { return CAT ? CHARGES::VAC(j, i) : CHARGES::VCA(j, i); }
  static real Y(int64 n, int64 n2, int64 i, int64 j) { return YNNCA(n, n2, cat(i, j), an(i, j)); }
  static real Xown(int64 i, int64 i2, int64 i3, int64 j) {
    return CAT ? XCCCA(i, i2, i3, j) : XAAAC(i, i2, i3, j);
  }
  static real Xoth(int64 j, int64 j2, int64 j3, int64 i) {
    return CAT ? XAAAC(j, j2, j3, i) : XCCCA(j, j2, j3, i);
  }
  // Z(own pair, other pair) in (cation, cation, anion, anion) order.
  static real Z(int64 i, int64 i2, int64 j, int64 j2) { return CAT ? ZCCAA(i, i2, j, j2) : ZCCAA(j, j2, i, i2); }
};

// Pair sums over like ions of one kind, the same for every evaluated ion.
struct LikePairSums {
  std::array<real, kCat + 1> W{}, U{}, Q{};
  std::array<bool, kCat + 1> done{};
};

// The terms of ln f of one ion, each before the sign it takes in the
// combination. Names by role, with the model's names in each routine:
//
//   | here          | cation routine | anion routine |
//   |---------------|----------------|---------------|
//   | UNSYMOWN      | UNSYMC         | UNSYMA        |
//   | UNSYMOWNPAIR  | UNSYMCC        | UNSYMAA       |
//   | UNSYMOTHPAIR  | UNSYMAA        | UNSYMCC       |
//   | WOWN, WOTH    | SUMWCCA, SUMWAAC | SUMWAAC, SUMWCCA |
//   | UOWN, UOTH    | SUMUCCA, SUMUAAC | SUMUAAC, SUMUCCA |
//   | QOWN, QOTH    | SUMQNCCA, SUMQNAAC | SUMQNAAC, SUMQNCCA |
//   | XOWN, XOTH    | SUMXCCCA, SUMXAAAC | SUMXAAAC, SUMXCCCA |
struct IonTerms {
  real SUMDH = 0, UNSYMOWN = 0, UNSYMOWNPAIR = 0, UNSYMOTHPAIR = 0;
  real WOWN = 0, WOTH = 0, UOWN = 0, UOTH = 0;
  real SUMWNCA = 0, SUMUNCA = 0, SUMVNCA = 0, CORRACT = 0;
  real QOWN = 0, QOTH = 0;
  real SUMYNNCA = 0, XOWN = 0, XOTH = 0, SUMZCCAA = 0;
  real SUMNN = 0, SUMCNNN = 0;
};

// Neutral-neutral pair and triple sums of the ion routines. Their tables hold
// water alone, so both are empty sums unless more neutrals gain parameters.
void neutral_sums_ions(const fort::FRef<real, 1>& XNEUT, int64 nn, real& SUMNN, real& SUMCNNN) {
  int64 NNITER = fort::min(nn, kNeutParams);
  SUMNN = 0;
  for (int64 K1 = 1; K1 <= NNITER - 1; ++K1)
    for (int64 K2 = K1 + 1; K2 <= NNITER; ++K2)
      SUMNN = SUMNN + (XNEUT(K1) * XNEUT(K2)) *
                          (WNN(K1, K2) + (2.0Q * (XNEUT(K1) - XNEUT(K2))) * UNN(K1, K2));
  NNITER = fort::min(nn, kNeutParams);
  SUMCNNN = 0;
  for (int64 K1 = 1; K1 <= NNITER - 2; ++K1)
    for (int64 K2 = K1 + 1; K2 <= NNITER - 1; ++K2)
      for (int64 K3 = K2 + 1; K3 <= NNITER; ++K3)
        SUMCNNN = SUMCNNN + ((2.0Q * XNEUT(K1)) * XNEUT(K2)) * XNEUT(K3) * CNNN(K1, K2, K3);
}

// One routine call over the ions of the own kind.
template <bool CAT>
class IonCall {
 public:
  IonCall(const Roles<CAT>& r, const fort::FRef<real, 1>& XNEUT, int64 nOwn, int64 nOth, int64 nn)
      : r_(r), xn_(XNEUT), nOwn_(nOwn), nOth_(nOth), nn_(nn) {}

  IonTerms terms(int64 M) {
    IonTerms t;
    const real zM = r_.zo(M);
    debye_hueckel_binary(M, zM, t);
    unsymmetrical(M, zM, t);
    water_ion(M, zM, t);
    ternary_and_q(M, t);
    higher_order(M, zM, t);
    neutral_sums_ions(xn_, nn_, t.SUMNN, t.SUMCNNN);
    return t;
  }

 private:
  using R = Roles<CAT>;

  // Debye-Hueckel term of the ion and the binary terms with its counter-ions
  // and of all pairs. The pair sums run with the other kind in the outer loop.
  void debye_hueckel_binary(int64 M, real z, IonTerms& t) {
    real SUMB1 = 0, SUMB2 = 0;
    for (int64 j = 1; j <= nOth_; ++j) {
      const auto& p = pair_functions(R::cat(M, j), R::an(M, j));
      SUMB1 = SUMB1 + (r_.xt(j) * R::B1(M, j)) * p.g1;
      SUMB2 = SUMB2 + (r_.xt(j) * R::B2(M, j)) * p.g2;
    }
    real* v = dh_.find(z);
    if (!v) {
      v = dh_.add(z);
      const real Ix = IXCALC, s = SQRTIXCALC;
      real SUMCA1 = 0, SUMCA2 = 0;
      for (int64 j = 1; j <= nOth_; ++j) {
        for (int64 i = 1; i <= nOwn_; ++i) {
          const int64 c = R::cat(i, j), a = R::an(i, j);
          const auto& p = pair_functions(c, a);
          const real xx = r_.xo(i) * r_.xt(j);  // x_c x_a
          SUMCA1 = SUMCA1 + (xx * B1CA(c, a)) *
                                (((z * z) * p.g1) / (2.0Q * Ix) + (1.0Q - (z * z) / (2.0Q * Ix)) * p.e1);
          SUMCA2 = SUMCA2 + (xx * B2CA(c, a)) *
                                (((z * z) * p.g2) / (2.0Q * Ix) + (1.0Q - (z * z) / (2.0Q * Ix)) * p.e2);
        }
      }
      const real DH = -((z * z) * AXCALC) * ((2.0Q / RHO) * fort::log(1.0Q + RHO * s) +
                                             (s * (1.0Q - (2.0Q * Ix) / (z * z))) / (1.0Q + RHO * s));
      v[0] = DH;
      v[1] = SUMCA1;
      v[2] = SUMCA2;
      v[3] = unsym_other_pairs(z);
    }
    t.SUMDH = (((v[0] + SUMB1) + SUMB2) - v[1]) - v[2];
  }

  // E-theta terms: the own ion with each other ion of its sign, the pairs of
  // its sign without it, and every pair of the other sign.
  void unsymmetrical(int64 M, real zM, IonTerms& t) {
    const real Ix = IXCALC;
    const real h = (zM * zM) / 2.0Q;
    const int64 IZM = rz(zM);
    const real xM = r_.xo(M);
    real own = 0, pair = 0;
    for (int64 i = 1; i <= nOwn_; ++i) {
      if (i == M) continue;
      const int64 IZ1 = rz(r_.zo(i));
      const real TH = THETACALC(IZM, IZ1), THD = THETADCALC(IZM, IZ1);
      own = own + (2.0Q * r_.xo(i)) * (TH - xM * (TH + THD * (Ix - h)));
      for (int64 i2 = i + 1; i2 <= nOwn_; ++i2) {
        if (i2 == M) continue;
        const int64 IZ2 = rz(r_.zo(i2));
        pair = pair + ((2.0Q * r_.xo(i)) * r_.xo(i2)) * (THETACALC(IZ1, IZ2) + THETADCALC(IZ1, IZ2) * (Ix - h));
      }
    }
    t.UNSYMOWN = own;
    t.UNSYMOWNPAIR = pair;
    t.UNSYMOTHPAIR = dh_.find(zM)[3];
  }
  real unsym_other_pairs(real zM) const {
    const real Ix = IXCALC;
    const real h = (zM * zM) / 2.0Q;
    real sum = 0;
    for (int64 j = 1; j <= nOth_ - 1; ++j) {
      const int64 JZ1 = rz(r_.zt(j));
      for (int64 j2 = j + 1; j2 <= nOth_; ++j2) {
        const int64 JZ2 = rz(r_.zt(j2));
        sum = sum + ((2.0Q * r_.xt(j)) * r_.xt(j2)) * (THETACALC(JZ1, JZ2) + THETADCALC(JZ1, JZ2) * (Ix - h));
      }
    }
    return sum;
  }

  // Water-salt W, U and V terms and the pure-water correction.
  void water_ion(int64 M, real zM, IonTerms& t) {
    const int64 NCI = fort::min(nOwn_, R::capOwnSalt);
    const int64 NAI = fort::min(nOth_, R::capOthSalt);
    const int64 NNI = fort::min(nn_, kNeutParams);
    if (!salt_ready_) {
      // Per pair: the W term of water's sum over the own kind; summed over
      // all own ions for the W term, over all but the evaluated one for the
      // correction.
      for (int64 j = 1; j <= NAI; ++j) {
        const real zj = r_.zt(j);
        real sw = 0, su = 0, sv = 0;
        for (int64 i = 1; i <= NCI; ++i) {
          const real zi = r_.zo(i), zz = zi + zj;
          const real w = ((r_.Eo(i) * zz) / (zi * zj)) * R::Wn(1, i, j);
          wTerm_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = w;
          sw = sw + w;
          su = su + (((2.0Q * r_.xo(i)) * (zz * zz)) / (zi * zj)) * R::Un(1, i, j);
          sv = sv + (3.0Q * r_.xo(i)) * R::Vn(1, i, j);
        }
        sumW_[static_cast<std::size_t>(j)] = sw;
        sumU_[static_cast<std::size_t>(j)] = su;
        sumV_[static_cast<std::size_t>(j)] = sv;
      }
      salt_ready_ = true;
    }
    const real F = FCALC;
    const real h = zM / 2.0Q + F;
    t.SUMWNCA = t.SUMUNCA = t.SUMVNCA = 0;
    for (int64 n = 1; n <= NNI; ++n) {
      const real xn = xn_(n);
      real sw = 0, su = 0, sv = 0;
      for (int64 j = 1; j <= NAI; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const real zj = r_.zt(j), zz = zM + zj;
        sw = sw + r_.Et(j) * ((zz / zj) * R::Wn(n, M, j) - sumW_[k] * h);
        const real DUM = ((zz * zz) / (zM * zj)) * R::Un(n, M, j);
        su = su + r_.xt(j) * (DUM - sumU_[k]);
        sv = sv + r_.xt(j) * (R::Vn(n, M, j) - sumV_[k]);
      }
      t.SUMWNCA = t.SUMWNCA + xn * sw;
      t.SUMUNCA = t.SUMUNCA + xn * su;
      t.SUMVNCA = t.SUMVNCA + (4.0Q * (xn * xn)) * sv;
    }
    const real EM = r_.Eo(M);
    real corr = 0;
    for (int64 j = 1; j <= NAI; ++j) {
      const real zj = r_.zt(j);
      real s = 0;
      for (int64 i = 1; i <= NCI; ++i)
        if (i != M) s = s + wTerm_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      s = (s * zM) / 2.0Q;
      corr = corr + r_.Et(j) * ((((1.0Q - EM / 2.0Q) * (zM + zj)) / zj) * R::Wn(1, M, j) - s);
    }
    t.CORRACT = corr;
  }

  // Ternary W and U terms and the water-ion-ion Q terms: the own ion with each
  // like ion under a common counter-ion, and the pairs of the other kind
  // weighted by the own-kind fractions and their change with x_M.
  void ternary_and_q(int64 M, IonTerms& t) {
    const int64 NCI = fort::min(nOwn_, R::capOwnMix);
    const int64 NAI = fort::min(nOth_, R::capOthMix);
    const int64 NNI = fort::min(nn_, kNeutParams);
    if (!mix_ready_) {
      for (int64 j = 1; j <= NAI; ++j)
        for (int64 i = 1; i <= NCI; ++i) xOverV(i, j) = r_.xo(i) / R::Vo(i, j);
      for (int64 j = 1; j <= NAI; ++j) {
        real w = 0, u = 0, q = 0;
        for (int64 i = 1; i <= NCI - 1; ++i)
          for (int64 i2 = i + 1; i2 <= NCI; ++i2) {
            const real xx = r_.xo(i) * r_.xo(i2);
            w = w + xx * R::Wown(i, i2, j);
            u = u + (xx * (xOverV(i, j) - xOverV(i2, j))) * R::Uown(i, i2, j);
            if (NNI >= 1) q = q + xx * R::Qown(1, i, i2, j);
          }
        ownPairW_[j] = w;
        ownPairU_[j] = u;
        ownPairQ_[j] = q;
      }
      mix_ready_ = true;
    }
    const bool inOwn = M <= R::capOwnMix;
    // A flagged ion at x = 0 above every present ion of its kind keeps its
    // own derivative term: the weighted sums reach it.
    const int64 NCIW = inOwn ? fort::max(NCI, M) : NCI;
    const real xM = r_.xo(M);

    real wown = 0, uown = 0;
    for (int64 j = 1; j <= NAI; ++j) {
      real sw = 0, su = 0;
      if (inOwn) {
        const real twoXMOverV = (2.0Q * xM) / R::Vo(M, j);
        for (int64 i = 1; i <= NCI; ++i) {
          if (i == M) continue;
          sw = sw + r_.xo(i) * R::Wown(M, i, j);
          su = su + (r_.xo(i) * (twoXMOverV - xOverV(i, j))) * R::Uown(M, i, j);
        }
      }
      wown = wown + (2.0Q * r_.Et(j)) * (sw - ownPairW_[j]);
      uown = uown + (2.0Q * r_.Et(j)) * (su - 2.0Q * ownPairU_[j]);
    }
    real woth = 0, uoth = 0;
    for (int64 i = 1; i <= NCIW; ++i) {
      const LikePairSums& p = other_pairs(i, NAI, NNI);
      woth = woth + (2.0Q * (r_.Eo(i) - r_.dE(M, i))) * p.W[static_cast<std::size_t>(i)];
      uoth = uoth + (2.0Q * (2.0Q * r_.Eo(i) - r_.dE(M, i))) * p.U[static_cast<std::size_t>(i)];
    }
    t.WOWN = wown;
    t.WOTH = woth;
    t.UOWN = uown;
    t.UOTH = uoth;

    t.QOWN = 0;
    for (int64 n = 1; n <= NNI; ++n) {
      real s = 0;
      for (int64 j = 1; j <= NAI; ++j) {
        real sc = 0;
        if (inOwn)
          for (int64 i = 1; i <= NCI; ++i) {
            if (i == M) continue;
            sc = sc + r_.xo(i) * R::Qown(n, M, i, j);
          }
        s = s + r_.Et(j) * (sc - 2.0Q * ownPairQ_[j]);
      }
      t.QOWN = t.QOWN + (4.0Q * xn_(n)) * s;
    }
    t.QOTH = 0;
    for (int64 n = 1; n <= NNI; ++n) {
      real s = 0;
      for (int64 i = 1; i <= NCIW; ++i) {
        const LikePairSums& p = other_pairs(i, NAI, NNI);
        s = s + (2.0Q * r_.Eo(i) - r_.dE(M, i)) * p.Q[static_cast<std::size_t>(i)];
      }
      t.QOTH = t.QOTH + (4.0Q * xn_(n)) * s;
    }
  }
  // Pair sums of the other kind under the own ion i (W, U and, for water, Q).
  const LikePairSums& other_pairs(int64 i, int64 NAI, int64 NNI) {
    const auto k = static_cast<std::size_t>(i);
    if (!othPair_.done[k]) {
      real w = 0, u = 0, q = 0;
      for (int64 j = 1; j <= NAI - 1; ++j)
        for (int64 j2 = j + 1; j2 <= NAI; ++j2) {
          const real xx = r_.xt(j) * r_.xt(j2);
          w = w + xx * R::Woth(j, j2, i);
          u = u + (xx * (r_.xt(j) / R::Vt(j, i) - r_.xt(j2) / R::Vt(j2, i))) * R::Uoth(j, j2, i);
          if (NNI >= 1) q = q + xx * R::Qoth(1, j, j2, i);
        }
      othPair_.W[k] = w;
      othPair_.U[k] = u;
      othPair_.Q[k] = q;
      othPair_.done[k] = true;
    }
    return othPair_;
  }

  // Y, X and Z terms: formed only with the higher-order switch on. Their
  // tables hold one element, so every pair of distinct like ions or neutrals
  // lies outside the loops and the sums are 0 either way.
  void higher_order(int64 M, real zM, IonTerms& t) {
    const int64 NCI = fort::min(nOwn_, kHigher);
    const int64 NAI = fort::min(nOth_, kHigher);
    const int64 NNI = fort::min(nn_, kHigher);
    t.SUMYNNCA = t.XOWN = t.XOTH = t.SUMZCCAA = 0;
    if (!IonActivitySwitches.lHigherOrder) return;
    const real F = FCALC;
    for (int64 n = 1; n <= NNI - 1; ++n)
      for (int64 n2 = n + 1; n2 <= NNI; ++n2) {
        real sa = 0;
        for (int64 j = 1; j <= NAI; ++j) {
          const real zj = r_.zt(j);
          real sc = 0;
          for (int64 i = 1; i <= NCI; ++i) {
            const real zi = r_.zo(i);
            sc = sc + ((r_.Eo(i) * (zi + zj)) / (zi * zj)) * R::Y(n, n2, i, j);
          }
          if (M <= kHigher)
            sa = sa + r_.Et(j) * (((zM + zj) / zj) * R::Y(n, n2, M, j) - (zM / 2.0Q + 2.0Q * F) * sc);
        }
        t.SUMYNNCA = t.SUMYNNCA + (xn_(n) * xn_(n2)) * sa;
      }
    for (int64 j = 1; j <= NAI; ++j) {
      real s2 = 0, s3 = 0;
      for (int64 i = 1; i <= NCI - 1; ++i)
        for (int64 i2 = i + 1; i2 <= NCI; ++i2)
          if (i != M && i2 != M && M <= kHigher) s2 = s2 + (r_.xo(i) * r_.xo(i2)) * R::Xown(M, i, i2, j);
      for (int64 i = 1; i <= NCI - 2; ++i)
        for (int64 i2 = i + 1; i2 <= NCI - 1; ++i2)
          for (int64 i3 = i2 + 1; i3 <= NCI; ++i3)
            s3 = s3 + ((r_.xo(i) * r_.xo(i2)) * r_.xo(i3)) * R::Xown(i, i2, i3, j);
      t.XOWN = t.XOWN + r_.Et(j) * (s2 - 2.0Q * s3);
    }
    for (int64 i = 1; i <= NCI; ++i) {
      real s3 = 0;
      for (int64 j = 1; j <= NAI - 2; ++j)
        for (int64 j2 = j + 1; j2 <= NAI - 1; ++j2)
          for (int64 j3 = j2 + 1; j3 <= NAI; ++j3)
            s3 = s3 + ((r_.xt(j) * r_.xt(j2)) * r_.xt(j3)) * R::Xoth(j, j2, j3, i);
      t.XOTH = t.XOTH + (2.0Q * r_.Eo(i) - r_.dE(M, i)) * s3;
    }
    const real RF = FINVCALC;
    for (int64 j = 1; j <= NAI - 1; ++j)
      for (int64 j2 = j + 1; j2 <= NAI; ++j2) {
        real s1 = 0, s2 = 0;
        for (int64 i = 1; i <= NCI; ++i)
          if (i != M && M <= kHigher) s1 = s1 + r_.xo(i) * R::Z(M, i, j, j2);
        for (int64 i = 1; i <= NCI - 1; ++i)
          for (int64 i2 = i + 1; i2 <= NCI; ++i2) s2 = s2 + (r_.xo(i) * r_.xo(i2)) * R::Z(i, i2, j, j2);
        t.SUMZCCAA = t.SUMZCCAA + (r_.xt(j) * r_.xt(j2)) * (RF * s1 - (3.0Q * RF - r_.MF(M)) * s2);
      }
  }

  const Roles<CAT>& r_;
  const fort::FRef<real, 1>& xn_;
  int64 nOwn_, nOth_, nn_;
  ByCharge<4> dh_;
  bool salt_ready_ = false, mix_ready_ = false;
  std::array<real, kAn + 1> sumW_{}, sumU_{}, sumV_{};
  std::array<std::array<real, kAn + 1>, kCat + 1> wTerm_{};  // (own i, other j), water-salt W
  std::array<std::array<real, kAn + 1>, kCat + 1> xOverV_{};  // x_i / share of i in its salt with j
  real& xOverV(int64 i, int64 j) { return xOverV_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
  std::array<real, kCat + 1> ownPairW_{}, ownPairU_{}, ownPairQ_{};
  LikePairSums othPair_;
};

// The frame of the cation and anion routines: choice of the species, early
// exit, combination in the order of the model, trace and results.
template <bool CAT>
void ion_routine(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
                 int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& IFLAGS,
                 const fort::FRef<real, 1>& RESULTS, const fort::FRef<int64, 1>& NMAXNONZERO) {
  const int64 NMAXNONZEROCATIONS = NMAXNONZERO(1);
  const int64 NMAXNONZEROANIONS = NMAXNONZERO(2);
  const int64 NMAXNONZERONEUTRALS = NMAXNONZERO(3);
  const Roles<CAT> roles{CAT ? XCAT : XAN,
                         CAT ? XAN : XCAT,
                         CAT ? CHARGES::CATCHRG : CHARGES::ANCHRG,
                         CAT ? CHARGES::ANCHRG : CHARGES::CATCHRG,
                         CAT ? ECCALC : EACALC,
                         CAT ? EACALC : ECCALC,
                         CAT ? MECCALC : XEACALC,
                         CAT ? MFCALC : XFCALC};
  IonCall<CAT> call(roles, XNEUT, CAT ? NMAXNONZEROCATIONS : NMAXNONZEROANIONS,
                    CAT ? NMAXNONZEROANIONS : NMAXNONZEROCATIONS, NMAXNONZERONEUTRALS);
  const int64 nKind = CAT ? SPECIES::nCations : SPECIES::nAnions;
  for (int64 ICOUNT = 1; ICOUNT <= nKind; ++ICOUNT) {
    int64 NSELECT;
    if (ISELECT > 0) {
      NSELECT = PICK(ISELECT, CAT ? 1 : -1);
      if (NSELECT < 1) return;
    } else if (IFLAGS(ICOUNT) == 1) {
      NSELECT = ICOUNT;
    } else {
      RESULTS(ICOUNT) = 0;
      continue;
    }
    real SUMM = 0;
    for (int64 n = 2; n <= NMAXNONZERONEUTRALS; ++n) SUMM = SUMM + XNEUT(n);
    if (IXCALC == 0 && SUMM == 0) {
      if (ISELECT > 0) {
        SELECTACT = 1;
        return;
      }
      RESULTS(NSELECT) = 1;
      continue;
    }
    const IonTerms t = call.terms(NSELECT);
    real lnf;
    if constexpr (CAT)
      lnf = t.SUMDH + t.UNSYMOWN - t.UNSYMOWNPAIR - t.UNSYMOTHPAIR + t.WOWN - t.WOTH + t.UOWN - t.UOTH + t.SUMWNCA +
            t.SUMUNCA + t.SUMVNCA + t.QOWN - t.QOTH + t.SUMYNNCA + t.XOWN - t.XOTH + t.SUMZCCAA - t.SUMNN -
            t.SUMCNNN - t.CORRACT;
    else
      lnf = t.SUMDH + t.UNSYMOWN - t.UNSYMOWNPAIR - t.UNSYMOTHPAIR - t.WOTH + t.WOWN - t.UOTH + t.UOWN + t.SUMWNCA +
            t.SUMUNCA + t.SUMVNCA - t.QOTH + t.QOWN + t.SUMYNNCA + t.XOWN - t.XOTH + t.SUMZCCAA - t.SUMNN -
            t.SUMCNNN - t.CORRACT;
    const real DUMACT = fort::exp(lnf);
    if (IonActivitySwitches.lTrace) {
      const int64 u = UNITS::nUnit_Dia;
      fort::write(u, CAT ? kTraceAxCat : kTraceAxAn, AXCALC);
      fort::write(u, CAT ? kTraceFCat : kTraceFAn, DUMACT);
      fort::write(u, CAT ? kTraceIxCat : kTraceIxOther, IXCALC);
      if constexpr (CAT)
        fort::write(u, kTraceTermsCat, t.SUMDH, t.UNSYMOWN, -t.UNSYMOWNPAIR, -t.UNSYMOTHPAIR, t.WOWN, -t.WOTH, t.UOWN,
                    -t.UOTH, t.SUMWNCA, t.SUMUNCA, t.SUMVNCA, t.QOWN, -t.QOTH, t.SUMYNNCA, t.XOWN, -t.XOTH,
                    t.SUMZCCAA, -t.SUMNN, -t.SUMCNNN, -t.CORRACT);
      else
        fort::write(u, kTraceTermsAn, t.SUMDH, t.UNSYMOWN, -t.UNSYMOWNPAIR, -t.UNSYMOTHPAIR, -t.WOTH, t.WOWN, -t.UOTH,
                    t.UOWN, t.SUMWNCA, t.SUMUNCA, t.SUMVNCA, -t.QOTH, t.QOWN, t.SUMYNNCA, t.XOWN, -t.XOTH,
                    t.SUMZCCAA, -t.SUMNN, -t.SUMCNNN, -t.CORRACT);
    }
    if (ISELECT == 0) {
      RESULTS(NSELECT) = DUMACT;
    } else {
      SELECTACT = DUMACT;
      return;
    }
  }
}

// The terms of ln f of water (and the guard against any other neutral).
struct WaterTerms {
  real SUMDH = 0, UNSYMAA = 0, UNSYMCC = 0, SUMWCCA = 0, SUMWAAC = 0, SUMUCCA = 0, SUMUAAC = 0;
  real SUMWNCA = 0, SUMUNCA = 0, SUMVNCA = 0, SUMQNCCA = 0, SUMQNAAC = 0;
  real SUMYNNCA = 0, SUMXCCCA = 0, SUMXAAAC = 0, SUMZCCAA = 0;
  real SUMNN1 = 0, SUMNN2A = 0, SUMNN2B = 0, SUMCNNN = 0, CORRACT = 0;
};

// Sums of water's ternary W, U and Q terms over the pairs of like ions under
// the third ion k: anion pairs under a cation (CAT), cation pairs under an
// anion. The Q pair term carries Q(N) - 2 sum of x_n Q(n), so it is 0 for
// water at x_w = 1/2 and dropped for any other neutral.
template <bool CAT>
void water_like_pairs(int64 N, int64 k, const fort::FRef<real, 1>& x, int64 nLike, const fort::FRef<real, 1>& XNEUT,
                      int64 NNITER, real& w, real& u, real& q) {
  using R = Roles<CAT>;
  w = u = q = 0;
  for (int64 j = 1; j <= nLike - 1; ++j)
    for (int64 j2 = j + 1; j2 <= nLike; ++j2) {
      const real xx = x(j) * x(j2);
      w = w + xx * R::Woth(j, j2, k);
      u = u + (xx * (x(j) / R::Vt(j, k) - x(j2) / R::Vt(j2, k))) * R::Uoth(j, j2, k);
      real sn = 0;
      for (int64 n = 1; n <= NNITER; ++n) sn = sn + XNEUT(n) * R::Qoth(n, j, j2, k);
      if (N <= kNeutParams) q = q + xx * (R::Qoth(N, j, j2, k) - 2.0Q * sn);
    }
}

WaterTerms neutral_terms(int64 N, const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN,
                         const fort::FRef<real, 1>& XNEUT, int64 nc, int64 na, int64 nn) {
  using CHARGES::ANCHRG;
  using CHARGES::CATCHRG;
  WaterTerms t;
  const real Ix = IXCALC, s = SQRTIXCALC, F = FCALC;
  if (N == 1) {
    // Debye-Hueckel term of the solvent and the binary pair sums.
    real SUMCA1 = 0, SUMCA2 = 0;
    for (int64 c = 1; c <= nc; ++c)
      for (int64 a = 1; a <= na; ++a) {
        const real xx = XCAT(c) * XAN(a);
        const PairValues& p = pair_functions(c, a);
        SUMCA1 = SUMCA1 + (xx * B1CA(c, a)) * p.e1;
        SUMCA2 = SUMCA2 + (xx * B2CA(c, a)) * p.e2;
      }
    t.SUMDH = (((2.0Q * AXCALC) * fort::pow(Ix, 1.5Q)) / (1.0Q + RHO * s) - SUMCA1) - SUMCA2;
    // Unsymmetrical mixing: every pair of like ions.
    for (int64 a = 1; a <= na - 1; ++a) {
      const int64 JZ1 = rz(ANCHRG(a));
      for (int64 a2 = a + 1; a2 <= na; ++a2) {
        const int64 JZ2 = rz(ANCHRG(a2));
        t.UNSYMAA = t.UNSYMAA + ((2.0Q * XAN(a)) * XAN(a2)) * (THETACALC(JZ1, JZ2) + THETADCALC(JZ1, JZ2) * Ix);
      }
    }
    for (int64 c = 1; c <= nc - 1; ++c) {
      const int64 IZ1 = rz(CATCHRG(c));
      for (int64 c2 = c + 1; c2 <= nc; ++c2) {
        const int64 IZ2 = rz(CATCHRG(c2));
        t.UNSYMCC = t.UNSYMCC + ((2.0Q * XCAT(c)) * XCAT(c2)) * (THETACALC(IZ1, IZ2) + THETADCALC(IZ1, IZ2) * Ix);
      }
    }
  }

  // Water-salt W, U and V terms.
  int64 NCITER = fort::min(nc, kCat), NAITER = fort::min(na, kAn), NNITER = fort::min(nn, kNeutParams);
  for (int64 c = 1; c <= NCITER; ++c)
    for (int64 a = 1; a <= NAITER; ++a) {
      const real zc = CATCHRG(c), za = ANCHRG(a), zz = zc + za;
      real sw = 0, su = 0, sv = 0;
      for (int64 n = 1; n <= NNITER; ++n) sw = sw + XNEUT(n) * WNCA(n, c, a);
      for (int64 n = 1; n <= NNITER; ++n) su = su + XNEUT(n) * UNCA(n, c, a);
      for (int64 n = 1; n <= NNITER; ++n) sv = sv + (XNEUT(n) * XNEUT(n)) * VNCA(n, c, a);
      real DUM = 0;
      if (N == 1) DUM = (zz / (zc * za)) * (WNCA(N, c, a) - sw);
      t.SUMWNCA = t.SUMWNCA + ((F * ECCALC(c)) * EACALC(a)) * DUM;
      DUM = 0;
      if (N == 1) DUM = ((zz * zz) / (zc * za)) * (UNCA(N, c, a) - 2.0Q * su);
      t.SUMUNCA = t.SUMUNCA + (XCAT(c) * XAN(a)) * DUM;
      if (N == 1)
        t.SUMVNCA = t.SUMVNCA + ((4.0Q * XCAT(c)) * XAN(a)) * ((2.0Q * XNEUT(N)) * VNCA(N, c, a) - 3.0Q * sv);
    }

  // Ternary W and U terms and the Q terms.
  NCITER = fort::min(nc, kCat);
  NAITER = fort::min(na, kAnMix);
  NNITER = fort::min(nn, kNeutParams);
  for (int64 c = 1; c <= NCITER; ++c) {
    real w, u, q;
    water_like_pairs<true>(N, c, XAN, NAITER, XNEUT, NNITER, w, u, q);
    t.SUMWAAC = t.SUMWAAC + (2.0Q * ECCALC(c)) * w;
    t.SUMUAAC = t.SUMUAAC + (4.0Q * ECCALC(c)) * u;
    t.SUMQNAAC = t.SUMQNAAC + (4.0Q * ECCALC(c)) * q;
  }
  for (int64 a = 1; a <= NAITER; ++a) {
    real w, u, q;
    water_like_pairs<false>(N, a, XCAT, NCITER, XNEUT, NNITER, w, u, q);
    t.SUMWCCA = t.SUMWCCA + (2.0Q * EACALC(a)) * w;
    t.SUMUCCA = t.SUMUCCA + (4.0Q * EACALC(a)) * u;
    t.SUMQNCCA = t.SUMQNCCA + (4.0Q * EACALC(a)) * q;
  }

  // Y, X and Z terms (switched off in the delivered build).
  NCITER = fort::min(nc, kHigher);
  NAITER = fort::min(na, kHigher);
  NNITER = fort::min(nn, kHigher);
  if (IonActivitySwitches.lHigherOrder) {
    for (int64 c = 1; c <= NCITER; ++c)
      for (int64 a = 1; a <= NAITER; ++a) {
        real sn = 0, snn = 0;
        if (N <= kHigher)
          for (int64 n = 1; n <= NNITER; ++n)
            if (n != N) sn = sn + XNEUT(n) * YNNCA(N, n, c, a);
        for (int64 n = 1; n <= NNITER - 1; ++n)
          for (int64 n2 = n + 1; n2 <= NNITER; ++n2) snn = snn + (XNEUT(n) * XNEUT(n2)) * YNNCA(n, n2, c, a);
        const real zc = CATCHRG(c), za = ANCHRG(a);
        t.SUMYNNCA = t.SUMYNNCA + ((((F * ECCALC(c)) * EACALC(a)) * (zc + za)) / (zc * za)) * (sn - 2.0Q * snn);
      }
    for (int64 a = 1; a <= NAITER; ++a) {
      real s3 = 0;
      for (int64 c = 1; c <= NCITER - 2; ++c)
        for (int64 c2 = c + 1; c2 <= NCITER - 1; ++c2)
          for (int64 c3 = c2 + 1; c3 <= NCITER; ++c3)
            s3 = s3 + ((XCAT(c) * XCAT(c2)) * XCAT(c3)) * XCCCA(c, c2, c3, a);
      t.SUMXCCCA = t.SUMXCCCA + (2.0Q * EACALC(a)) * s3;
    }
    for (int64 c = 1; c <= NCITER; ++c) {
      real s3 = 0;
      for (int64 a = 1; a <= NAITER - 2; ++a)
        for (int64 a2 = a + 1; a2 <= NAITER - 1; ++a2)
          for (int64 a3 = a2 + 1; a3 <= NAITER; ++a3)
            s3 = s3 + ((XAN(a) * XAN(a2)) * XAN(a3)) * XAAAC(a, a2, a3, c);
      t.SUMXAAAC = t.SUMXAAAC + (2.0Q * ECCALC(c)) * s3;
    }
    for (int64 c = 1; c <= NCITER - 1; ++c)
      for (int64 c2 = c + 1; c2 <= NCITER; ++c2)
        for (int64 a = 1; a <= NAITER - 1; ++a)
          for (int64 a2 = a + 1; a2 <= NAITER; ++a2)
            t.SUMZCCAA = t.SUMZCCAA +
                         ((((2.0Q * FINVCALC) * XCAT(c)) * XCAT(c2)) * XAN(a)) * XAN(a2) * ZCCAA(c, c2, a, a2);
  }

  // Neutral-neutral terms, the correction, then the triple terms.
  NNITER = fort::min(nn, kNeutParams);
  for (int64 K1 = 1; K1 <= NNITER; ++K1)
    if (K1 != N && N <= kNeutParams) {
      const real DUM = 1.0Q - XNEUT(N);
      t.SUMNN1 = t.SUMNN1 + XNEUT(K1) * (DUM * WNN(N, K1) +
                                          ((2.0Q * (XNEUT(N) - XNEUT(K1))) * DUM + XNEUT(K1)) * UNN(N, K1));
    }
  for (int64 K1 = 1; K1 <= NNITER - 1; ++K1)
    for (int64 K2 = K1 + 1; K2 <= NNITER; ++K2)
      if (K1 != N && K2 != N && N <= kNeutParams)
        t.SUMNN2A = t.SUMNN2A + (XNEUT(K1) * XNEUT(K2)) *
                                    (WNN(K1, K2) + (2.0Q * (XNEUT(K1) - XNEUT(K2))) * UNN(K1, K2));
  if (N != 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - DOD activity coefficient requested for neutral',I3,', the limit is 1.',/,1X,"
                "'Stop in routine NNeutral.')",
                N);
    WWWSTOPPROGRAM();
  }
  t.CORRACT = 0;
  NNITER = fort::min(nn, kNeutParams);
  for (int64 K1 = 1; K1 <= NNITER - 2; ++K1)
    for (int64 K2 = K1 + 1; K2 <= NNITER - 1; ++K2)
      for (int64 K3 = K2 + 1; K3 <= NNITER; ++K3)
        if (K1 != N && K2 != N && K3 != N)
          t.SUMCNNN = t.SUMCNNN + ((2.0Q * XNEUT(K1)) * XNEUT(K2)) * XNEUT(K3) * CNNN(K1, K2, K3);
  for (int64 K1 = 1; K1 <= NNITER - 1; ++K1)
    for (int64 K2 = K1 + 1; K2 <= NNITER; ++K2)
      if (K1 != N && K2 != N && N <= kNeutParams)
        t.SUMNN2B = t.SUMNN2B + (XNEUT(K1) * XNEUT(K2)) * (-((1.0Q - 2.0Q * XNEUT(N)) * CNNN(N, K1, K2)));
  return t;
}

}  // namespace

void NCATION(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
             int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& ICATARRAY,
             const fort::FRef<real, 1>& CATACTARRAY, const fort::FRef<int64, 1>& NMAXNONZERO) {
  ion_routine<true>(XCAT, XAN, XNEUT, ISELECT, SELECTACT, ICATARRAY, CATACTARRAY, NMAXNONZERO);
}

void NANION(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
            int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& IANARRAY,
            const fort::FRef<real, 1>& ANACTARRAY, const fort::FRef<int64, 1>& NMAXNONZERO) {
  ion_routine<false>(XCAT, XAN, XNEUT, ISELECT, SELECTACT, IANARRAY, ANACTARRAY, NMAXNONZERO);
}

void NNEUTRAL(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
              int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& INEUTARRAY,
              const fort::FRef<real, 1>& NEUTACTARRAY, real& WATERACT, real& WATERAUX,
              const fort::FRef<int64, 1>& NMAXNONZERO) {
  const int64 nc = NMAXNONZERO(1), na = NMAXNONZERO(2), nn = NMAXNONZERO(3);
  for (int64 ICOUNT = 1; ICOUNT <= SPECIES::nNeutrals; ++ICOUNT) {
    int64 NSELECT;
    if (ISELECT > 0) {
      NSELECT = PICK(ISELECT, 0);
      if (NSELECT < 1) return;
    } else if (INEUTARRAY(ICOUNT) == 1) {
      NSELECT = ICOUNT;
    } else {
      NEUTACTARRAY(ICOUNT) = 0;
      continue;
    }
    const WaterTerms t = neutral_terms(NSELECT, XCAT, XAN, XNEUT, nc, na, nn);
    const real DUMLNACT = t.SUMDH - t.UNSYMAA - t.UNSYMCC - t.SUMWCCA - t.SUMWAAC - t.SUMUCCA - t.SUMUAAC +
                          t.SUMWNCA + t.SUMUNCA + t.SUMVNCA + t.SUMQNCCA + t.SUMQNAAC + t.SUMYNNCA - t.SUMXCCCA -
                          t.SUMXAAAC - t.SUMZCCAA + t.SUMNN1 - t.SUMNN2A - t.SUMNN2B - t.SUMCNNN - t.CORRACT;
    if (IonActivitySwitches.lTrace) {
      const int64 u = UNITS::nUnit_Dia;
      fort::write(u, kTraceAxNeut, AXCALC);
      fort::write(u, kTraceFNeut, DUMLNACT);
      fort::write(u, kTraceIxOther, IXCALC);
      fort::write(u, kTraceTermsNeut, t.SUMDH, -t.UNSYMAA, -t.UNSYMCC, -t.SUMWCCA, -t.SUMWAAC, -t.SUMUCCA,
                  -t.SUMUAAC, t.SUMWNCA, t.SUMUNCA, t.SUMVNCA, t.SUMQNCCA, t.SUMQNAAC, t.SUMYNNCA, -t.SUMXCCCA,
                  -t.SUMXAAAC, -t.SUMZCCAA, t.SUMNN1, -t.SUMNN2A, -t.SUMNN2B, -t.SUMCNNN, -t.CORRACT);
    }
    const real f = fort::exp(DUMLNACT);
    if (NSELECT == 1) {
      WATERACT = XNEUT(1) * f;
      WATERAUX = IonActivitySwitches.lWaterAuxLog ? 1.0Q - fort::log(XNEUT(1)) * DUMLNACT : -99.0Q;
    }
    if (ISELECT == 0) {
      NEUTACTARRAY(NSELECT) = f;
    } else {
      SELECTACT = f;
      return;
    }
  }
}

void forget_pair_values() {
  pairMemo.fill(PairMemo{});
  alphaMemo = AlphaMemo{};
}

}  // namespace DOD_ROUTINES
