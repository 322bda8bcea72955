// The data of the DOD ion-interaction model: the parameter store (the model's
// parameters at the temperature of the last parameter set) and the work block
// (the composition-dependent quantities of the phase being evaluated).
//
// Who writes what:
//   - the parameter store is written only by the parameter-set routines of
//     DOD_ROUTINES (PARASET_TROP, PARASET_T298, PARASET_FRIESE and, last of each,
//     PARASET_ANALOGUES), when the activity entry moves to a new temperature;
//   - the work block is written only by DOD_ROUTINES::ACTIVITY_FUNCS, at the
//     start of every activity calculation of a phase;
//   - NCATION, NANION and NNEUTRAL only read both.
//
// Species subscripts are the aqueous species indices: cation c 1 H+, 2 NH4+,
// 3 Na+, 4.. organic cations (up to nCations <= 13); anion a 1 HSO4-, 2 SO4--,
// 3 NO3-, 4 Cl-, 5 Br-, 6 OH-, 7.. organic anions (up to nAnions <= 26);
// neutral n 1 water. Every neutral subscript has extent 1 (water is the only
// neutral with parameters), and the like-ion mixing arrays cover only the six
// built-in anions. All arrays are 1-based and column-major.
//
// Lifetime: within one model type the store is never cleared. It starts at 0
// (RHO at 13); an entry that a set writes at every temperature holds the
// value of the current one, an entry that no routine writes reads 0 for the
// whole run, and the "friese" Na+ salts (written only from 220 K) keep the
// values of the last set that wrote them. The activity entry clears it
// (clear_store) before a set of a model type other than the last set's,
// since each set writes only its own entries. The work block is valid from
// one ACTIVITY_FUNCS call to the next, for whichever phase that call was
// made.
//
// The activity routines name a few of these quantities differently; the names
// here are the ones used in code:
//
//   | here        | also written as          | content                          |
//   |-------------|--------------------------|----------------------------------|
//   | AXCALC      | Ax                       | Debye-Hueckel parameter          |
//   | IXCALC      | Ix                       | mole-fraction ionic strength     |
//   | SQRTIXCALC  | "the stored root", Ix^½  | square root of IXCALC            |
//   | FINVCALC    | RFCALC                   | 2 / (SUMCATZ + SUMANZ) = 1/FCALC |
//   | (local)     | SUMCATZ, SUMANZ          | charge sums: locals of           |
//   |             |                          | ACTIVITY_FUNCS, not kept;        |
//   |             |                          | FCALC is their mean              |
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace DOD_RELATED {

// Capacities of the species tables, and of the like-ion anion subscripts.
inline constexpr int64 nCatMax = 13;
inline constexpr int64 nAnMax = 26;
inline constexpr int64 nNeutMax = 22;
inline constexpr int64 nAnMix = 6;  // HSO4-, SO4--, NO3-, Cl-, Br-, OH-

// ------------------------------------------------------------ parameter store
// Closest-approach parameter of the Debye-Hueckel term, (2/RHO) ln(1 + RHO Ix^½).
extern real RHO;  // 13 at start and after every parameter set

// Binary terms of the salt c-a: alpha and B of the first term, alpha and B1 of
// the second; each B multiplies g(x) and exp(-x) of x = alpha * Ix^½.
extern fort::FArray<real, 2> A1CA;  // (13, 26) (c, a)
extern fort::FArray<real, 2> B1CA;  // (13, 26) (c, a)
extern fort::FArray<real, 2> A2CA;  // (13, 26) (c, a)
extern fort::FArray<real, 2> B2CA;  // (13, 26) (c, a)

// Short-range parameters W1, U1, V1 of the salt c-a with water.
extern fort::FArray<real, 3> WNCA;  // (1, 13, 26) (n, c, a)
extern fort::FArray<real, 3> UNCA;  // (1, 13, 26) (n, c, a)
extern fort::FArray<real, 3> VNCA;  // (1, 13, 26) (n, c, a)

// Ternary parameters of two like ions with a third. W and Q are symmetric in
// the like pair, U antisymmetric; the diagonals are never written (0).
extern fort::FArray<real, 3> WCCA;   // (13, 13, 6) (c, c', a)
extern fort::FArray<real, 3> UCCA;   // (13, 13, 6) (c, c', a)
extern fort::FArray<real, 3> WAAC;   // (6, 6, 13)  (a, a', c)
extern fort::FArray<real, 3> UAAC;   // (6, 6, 13)  (a, a', c)
extern fort::FArray<real, 4> QNCCA;  // (1, 13, 13, 6) (n, c, c', a)
extern fort::FArray<real, 4> QNAAC;  // (1, 6, 6, 13)  (n, a, a', c)

// Higher-order and neutral-neutral parameters: one element each, never
// assigned, 0 for the whole run.
extern fort::FArray<real, 2> WNN;    // (1, 1) (n, n')
extern fort::FArray<real, 2> UNN;    // (1, 1) (n, n')
extern fort::FArray<real, 3> CNNN;   // (1, 1, 1) (n, n', n'')
extern fort::FArray<real, 4> YNNCA;  // (1, 1, 1, 1) (n, n', c, a)
extern fort::FArray<real, 4> XCCCA;  // (1, 1, 1, 1) (c, c', c'', a)
extern fort::FArray<real, 4> XAAAC;  // (1, 1, 1, 1) (a, a', a'', c)
extern fort::FArray<real, 4> ZCCAA;  // (1, 1, 1, 1) (c, c', a, a')

// ------------------------------------------------------------ work block
// All 0 when Ix is 0, except AXCALC. Entries beyond nCations / nAnions are
// not written.
extern real AXCALC;      // Ax at the temperature of the call
extern real IXCALC;      // Ix of the phase
extern real SQRTIXCALC;  // Ix^½
extern real FINVCALC;    // 2 / (SUMCATZ + SUMANZ)
extern real FCALC;       // (SUMCATZ + SUMANZ) / 2
extern fort::FArray<real, 1> MFCALC;   // (13) FINVCALC * (1 - (z_c/2) FINVCALC)
extern fort::FArray<real, 1> XFCALC;   // (26) the same with z_a
extern fort::FArray<real, 1> ECCALC;   // (13) x_c z_c / SUMCATZ
extern fort::FArray<real, 1> EACALC;   // (26) x_a z_a / SUMANZ
// (j, i): dECCALC(i)/dXCAT(j) for a cation j flagged 1, else the row is 0.
extern fort::FArray<real, 2> MECCALC;  // (13, 13)
// (k, a): dEACALC(a)/dXAN(k) for an anion k flagged 1, else the row is 0.
extern fort::FArray<real, 2> XEACALC;  // (26, 26)
// E-theta and E-theta' by charge magnitudes (z1, z2); only (1, 2) and (2, 1)
// can be non-zero, and they are equal.
extern fort::FArray<real, 2> THETACALC;   // (2, 2)
extern fort::FArray<real, 2> THETADCALC;  // (2, 2)

// The parameter store back to its start: everything 0, RHO 13; the work
// block is left as it is.
void clear_store();

// Store and work block back to their start: everything 0, RHO 13.
void reset_state();

}  // namespace DOD_RELATED
