// The building blocks of the DOD parameter sets: where a value goes in the
// store (with the mirror write of a like-ion entry), and the temperature forms
// the tables of the sets are written in. Shared by dod_paramsets_*.cpp only.
#pragma once

#include <initializer_list>

#include "platform/real.h"

namespace DOD_ROUTINES::PARAMSETS {

// One element of the store. Binary entries (A1 .. V) are (c, a); like-ion
// entries are (first like ion, second like ion, common ion): WAAC, UAAC and
// QNAAC (a, a', c), WCCA, UCCA and QNCCA (c, c', a); water is the neutral.
enum class Kind { A1, B1, A2, B2, W, U, V, WAAC, UAAC, QAAC, WCCA, UCCA, QCCA };
struct Slot {
  Kind kind;
  int64 i, j, k = 0;
};

// Stores v at the slot; a W or Q entry of two like ions also goes to the
// swapped element, a U entry goes there negated.
void put(const Slot& s, real v);

// A binary set: every value is written, except A2 and B2 when `second` is false.
struct BinarySet {
  int64 c, a;
  real A1, B1;
  bool second;
  real A2, B2, W, U, V;
};
void put_binary(const BinarySet& b);

// A constant.
struct Fixed {
  Slot slot;
  real v;
};

// P = P0 + P1 (T - T0) + P2 (T - T0)^2, left to right (a constant has P1 = P2 = 0).
struct Quadratic {
  Slot slot;
  real T0, P0, P1, P2;
};
real quadratic(const Quadratic& q, real T);

// Series about 328.15 K: a0 + D1 (a1 + D1 (a2/2 + D1 (a3/6 + D1 a4/24))), D1 = T - 328.15.
struct Series328 {
  Slot slot;
  real a[5];
};
real series328(const Series328& s, real T);

// Series about 330 K in D4 = T - 330 with the factors 1/10, 1/200, 1/6000,
// 1/120000, 1/2000000, 1/30000000 of c1 .. c6.
struct Series330 {
  Slot slot;
  real c[7];
};

// The series about 330 K nested with c6 FN6 innermost as D4 c6 FN6 ("trop").
real series330_trop(const Series330& s, real T);
// The same nested one level deeper, with c7 = 0 innermost ("friese").
real series330_friese(const Series330& s, real T);

// Quadratic about TR = 298.15 K from the value P0, first derivative L and
// second derivative C there: P0 + (T - TR)(L - TR C) + 0.5 (T^2 - TR^2) C.
struct Form3 {
  Slot slot;
  real P0, L, C;
};
real form3(const Form3& f, real T);

// Heat-capacity form about 298.15 K from P0, L and J:
// P0 + 298.15^2 ((J/3) 298.15 - L)(1/T - 1/298.15) + (J/6)(T^2 - 298.15^2).
struct HeatCapacity {
  Slot slot;
  real P0, L, J;
};
real heat_capacity(const HeatCapacity& h, real T);

// The ten-term series about 298.15 K with the pole at TR; `terms` has bit
// n - 1 set for every term n that belongs to the series (the others are left
// out, not added as 0).
struct Series10 {
  Slot slot;
  real TR;
  unsigned terms;
  real q[10];
};
real series10(const Series10& s, real T);
inline constexpr unsigned terms(std::initializer_list<int> list) {
  unsigned m = 0;
  for (int n : list) m |= 1U << (n - 1);
  return m;
}

// H+ with NO3- and Cl- about 330 K: the same rows in "trop" and "friese".
extern const Series330 kHNitrateChloride330[8];

// Parts of "trop" that "25oC" shares: the H+ salts with HSO4- and SO4-- (series
// about 328.15 K), the first three H+ anion-mixing entries, the constant block.
void trop_h_sulphates(real T);
void trop_h_mixing(real T);
void trop_constant_block();

// The like-ion mixing entries of "friese".
void friese_mixing(real T);

}  // namespace DOD_ROUTINES::PARAMSETS
