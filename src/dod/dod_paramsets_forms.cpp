/*
 * Writes parameter values into the shared DOD_RELATED arrays and evaluates the temperature forms
 * that produce them. A caller evaluates one coefficient row at temperature T with one of the form
 * functions, then hands the result and the row's slot to put. put routes one tagged slot to its
 * array element, and put_binary writes a whole cation-anion set at once.
 */
#include "dod/dod_paramsets.h"

#include "dod/dod_related.h"

namespace DOD_ROUTINES::PARAMSETS {

using namespace DOD_RELATED;

// W and Q like-ion entries are stored symmetric and U entries antisymmetric: writing (i, j) also
// sets (j, i) to v or -v, so a later row naming the pair in the other order overwrites both. For
// example UCCA slot (2, 1, 3) with 1.0055 also sets UCCA(1, 2, 3) to -1.0055. The binary kinds
// touch only the first index of WNCA, UNCA and VNCA.
void put(const Slot& s, real v) {
  switch (s.kind) {
    case Kind::A1: A1CA(s.i, s.j) = v; break;
    case Kind::B1: B1CA(s.i, s.j) = v; break;
    case Kind::A2: A2CA(s.i, s.j) = v; break;
    case Kind::B2: B2CA(s.i, s.j) = v; break;
    case Kind::W: WNCA(1, s.i, s.j) = v; break;
    case Kind::U: UNCA(1, s.i, s.j) = v; break;
    case Kind::V: VNCA(1, s.i, s.j) = v; break;
    case Kind::WAAC:
      WAAC(s.i, s.j, s.k) = v;
      WAAC(s.j, s.i, s.k) = v;
      break;
    case Kind::UAAC:
      UAAC(s.i, s.j, s.k) = v;
      UAAC(s.j, s.i, s.k) = -v;
      break;
    case Kind::QAAC:
      QNAAC(1, s.i, s.j, s.k) = v;
      QNAAC(1, s.j, s.i, s.k) = v;
      break;
    case Kind::WCCA:
      WCCA(s.i, s.j, s.k) = v;
      WCCA(s.j, s.i, s.k) = v;
      break;
    case Kind::UCCA:
      UCCA(s.i, s.j, s.k) = v;
      UCCA(s.j, s.i, s.k) = -v;
      break;
    case Kind::QCCA:
      QNCCA(1, s.i, s.j, s.k) = v;
      QNCCA(1, s.j, s.i, s.k) = v;
      break;
  }
}

// When second is false, A2CA and B2CA keep whatever the store already holds; the other five
// elements are always written.
void put_binary(const BinarySet& b) {
  A1CA(b.c, b.a) = b.A1;
  B1CA(b.c, b.a) = b.B1;
  if (b.second) {
    A2CA(b.c, b.a) = b.A2;
    B2CA(b.c, b.a) = b.B2;
  }
  WNCA(1, b.c, b.a) = b.W;
  UNCA(1, b.c, b.a) = b.U;
  VNCA(1, b.c, b.a) = b.V;
}

real quadratic(const Quadratic& q, real T) {
  const real d = T - q.T0;
  return q.P0 + q.P1 * d + q.P2 * (d * d);
}

// Taylor series about 328.15 K in Horner form: a[n] is multiplied by D1^n / n!, so at 328.15 K the
// result is a[0].
real series328(const Series328& s, real T) {
  const real D1 = T - 328.15Q;
  const real* a = s.a;
  return a[0] + D1 * (a[1] + D1 * (a[2] / 2.0Q + D1 * (a[3] / 6.0Q + D1 * a[4] / 24.0Q)));
}

namespace {
// Scale factors of the series about 330 K: FN1 = 1/10, FN_n = 1/(n (n-1) 10^n).
const real FN1 = 1.0Q / 10.0Q;
const real FN2 = 1.0Q / 200.0Q;
const real FN3 = 1.0Q / 6000.0Q;
const real FN4 = 1.0Q / 120000.0Q;
const real FN5 = 1.0Q / 2000000.0Q;
const real FN6 = 1.0Q / 30000000.0Q;
const real FN7 = 1.0Q / 420000000.0Q;
}  // namespace

// Horner form of c[0] plus c[n] FN_n D4^n for n from 1 to 6.
real series330_trop(const Series330& s, real T) {
  const real D4 = T - 330.0Q;
  const real* c = s.c;
  return c[0] +
         D4 * (c[1] * FN1 + D4 * (c[2] * FN2 + D4 * (c[3] * FN3 + D4 * (c[4] * FN4 + D4 * (c[5] * FN5 + D4 * c[6] * FN6)))));
}

// The seventh term has a zero coefficient, so the value equals series330_trop's for the same row
// and T.
real series330_friese(const Series330& s, real T) {
  const real D4 = T - 330.0Q;
  const real* c = s.c;
  const real c7 = 0;
  return c[0] +
         D4 * (c[1] * FN1 +
               D4 * (c[2] * FN2 +
                     D4 * (c[3] * FN3 + D4 * (c[4] * FN4 + D4 * (c[5] * FN5 + D4 * (c[6] * FN6 + D4 * c7 * FN7))))));
}

// The slope at 298.15 K is L and the second derivative is C everywhere, since the terms expand to
// P0 + L (T - TR) + C (T - TR)^2 / 2.
real form3(const Form3& f, real T) {
  const real TR = 298.15Q;
  return f.P0 + (T - TR) * (f.L - TR * f.C) + 0.5Q * (T * T - TR * TR) * f.C;
}

// At T0 the value is P0, the slope is L and the second derivative is J - 2 L / T0; B and C are
// chosen from L and J to give exactly these.
real heat_capacity(const HeatCapacity& h, real T) {
  const real T0 = 298.15Q;
  const real DTI = 1.0Q / T - 1.0Q / T0;
  const real DT2 = T * T - T0 * T0;
  const real B = (T0 * T0) * ((h.J / 3.0Q) * T0 - h.L);
  const real C = h.J / 6.0Q;
  return h.P0 + B * DTI + C * DT2;
}

namespace {
const real K2 = 0.05Q;
const real K3 = 0.0025Q;
const real K4 = 1.0Q / 6000.0Q;
const real K5 = 0.000125Q;
const real K6 = 100.0Q;
const real K7 = 500000.0Q;
const real K8 = 1000.0Q;
const real K9 = 50.0Q;
const real K10 = 5000.0Q / 3.0Q;
}  // namespace

// Term n enters only when bit n - 1 of terms is set. Every term except the first vanishes at
// 298.15 K, so the value there is q[0] when term 1 is in the mask. Terms 8 to 10 use e = T - TR
// and grow without bound as T approaches TR.
real series10(const Series10& s, real T) {
  const real T0 = 298.15Q;
  const real TR = s.TR;
  const real d = T - T0;
  const real e = T - TR;
  const real e0 = T0 - TR;
  const real* q = s.q;
  // The terms in order; only those of the series are summed.
  const auto has = [&s](int n) { return ((s.terms >> (n - 1)) & 1U) != 0; };
  // P starts from the first included term instead of adding to zero; an empty mask returns 0.
  bool first = true;
  real P = 0;
  const auto add = [&](real term) {
    P = first ? term : P + term;
    first = false;
  };
  if (has(1)) add(q[0]);
  if (has(2)) add(q[1] * K2 * d);
  if (has(3)) add(q[2] * K3 * fort::ipow(d, 2));
  if (has(4)) add(q[3] * K4 * fort::ipow(d, 3));
  if (has(5)) add(q[4] * K5 * fort::ipow(d, 4));
  if (has(6)) add(q[5] * K6 * (1.0Q / T - 1.0Q / T0));
  if (has(7)) add(q[6] * K7 * (1.0Q / fort::ipow(T, 2) - 1.0Q / fort::ipow(T0, 2)));
  if (has(8)) add((q[7] * K8 / (2.0Q * TR)) * (1.0Q / e - 1.0Q / e0));
  if (has(9)) add(q[8] * K9 * (1.0Q / fort::ipow(e, 2) - 1.0Q / fort::ipow(e0, 2)));
  if (has(10)) add(q[9] * K10 * (1.0Q / fort::ipow(e, 3) - 1.0Q / fort::ipow(e0, 3)));
  return P;
}

}  // namespace DOD_ROUTINES::PARAMSETS
