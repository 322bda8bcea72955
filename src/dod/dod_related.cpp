/*
 * Holds the definitions of the DOD parameter store and work block, and two routines that return
 * them to their start, with every value 0 and RHO 13: clear_store resets only the store, and
 * reset_state resets the store and then the work block. An initialiser defined after all the
 * arrays in this file runs reset_state during static initialisation, so every value reads its
 * start before the first parameter set or activity call.
 */
#include "dod/dod_related.h"

namespace DOD_RELATED {

real RHO = 13.0Q;

fort::FArray<real, 2> A1CA("A1CA", nCatMax, nAnMax);
fort::FArray<real, 2> B1CA("B1CA", nCatMax, nAnMax);
fort::FArray<real, 2> A2CA("A2CA", nCatMax, nAnMax);
fort::FArray<real, 2> B2CA("B2CA", nCatMax, nAnMax);

fort::FArray<real, 3> WNCA("WNCA", 1, nCatMax, nAnMax);
fort::FArray<real, 3> UNCA("UNCA", 1, nCatMax, nAnMax);
fort::FArray<real, 3> VNCA("VNCA", 1, nCatMax, nAnMax);

fort::FArray<real, 3> WCCA("WCCA", nCatMax, nCatMax, nAnMix);
fort::FArray<real, 3> UCCA("UCCA", nCatMax, nCatMax, nAnMix);
fort::FArray<real, 3> WAAC("WAAC", nAnMix, nAnMix, nCatMax);
fort::FArray<real, 3> UAAC("UAAC", nAnMix, nAnMix, nCatMax);
fort::FArray<real, 4> QNCCA("QNCCA", 1, nCatMax, nCatMax, nAnMix);
fort::FArray<real, 4> QNAAC("QNAAC", 1, nAnMix, nAnMix, nCatMax);

fort::FArray<real, 2> WNN("WNN", 1, 1);
fort::FArray<real, 2> UNN("UNN", 1, 1);
fort::FArray<real, 3> CNNN("CNNN", 1, 1, 1);
fort::FArray<real, 4> YNNCA("YNNCA", 1, 1, 1, 1);
fort::FArray<real, 4> XCCCA("XCCCA", 1, 1, 1, 1);
fort::FArray<real, 4> XAAAC("XAAAC", 1, 1, 1, 1);
fort::FArray<real, 4> ZCCAA("ZCCAA", 1, 1, 1, 1);

real AXCALC = 0;
real IXCALC = 0;
real SQRTIXCALC = 0;
real FINVCALC = 0;
real FCALC = 0;
fort::FArray<real, 1> MFCALC("MFCALC", nCatMax);
fort::FArray<real, 1> XFCALC("XFCALC", nAnMax);
fort::FArray<real, 1> ECCALC("ECCALC", nCatMax);
fort::FArray<real, 1> EACALC("EACALC", nAnMax);
fort::FArray<real, 2> MECCALC("MECCALC", nCatMax, nCatMax);
fort::FArray<real, 2> XEACALC("XEACALC", nAnMax, nAnMax);
fort::FArray<real, 2> THETACALC("THETACALC", 2, 2);
fort::FArray<real, 2> THETADCALC("THETADCALC", 2, 2);

void clear_store() {
  // Same value as RHO's initialiser, so a cleared store matches a fresh one.
  RHO = 13.0Q;
  // Each braced list must hold pointers of one array type, so the arrays are grouped by rank: two
  // here, three and four below.
  for (auto* a : {&A1CA, &B1CA, &A2CA, &B2CA, &WNN, &UNN}) a->fill(0);
  for (auto* a : {&WNCA, &UNCA, &VNCA, &WCCA, &UCCA, &WAAC, &UAAC, &CNNN}) a->fill(0);
  for (auto* a : {&QNCCA, &QNAAC, &YNNCA, &XCCCA, &XAAAC, &ZCCAA}) a->fill(0);
}

void reset_state() {
  clear_store();
  // The work block's arrays; clear_store above has already reset the store.
  for (auto* a : {&MECCALC, &XEACALC, &THETACALC, &THETADCALC}) a->fill(0);
  for (auto* a : {&MFCALC, &XFCALC, &ECCALC, &EACALC}) a->fill(0);
  AXCALC = IXCALC = SQRTIXCALC = FINVCALC = FCALC = 0;
}

namespace {
// Everything reads 0 (RHO 13) from the start of the run.
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace DOD_RELATED
