// Activity coefficients of the DOD model: the cations (NCATION), the anions
// (NANION) and water (NNEUTRAL) of one liquid phase, on the mole-fraction
// scale of water and ions.
//
// Before a call the parameter store of DOD_RELATED must hold the values at the
// current temperature, and ACTIVITY_FUNCS must have filled the work block from
// the same mole fractions and flags (dod_routines.h). The three routines only
// read the store, the work block and the species tables; they write nothing
// but their own output arguments.
//
// For every species evaluated, ln f is the sum of about twenty term families,
// added strictly left to right in a fixed order with fixed signs (binary128
// addition is not associative, and users compare the digits):
//   Debye-Hueckel and binary terms     SUMDH
//   unsymmetrical mixing (E-theta)     UNSYMC / UNSYMA, UNSYMCC, UNSYMAA
//   ternary W and U of two like ions   SUMWCCA, SUMWAAC, SUMUCCA, SUMUAAC
//   water-salt W, U, V terms           SUMWNCA, SUMUNCA, SUMVNCA
//   water-ion-ion Q terms              SUMQNCCA, SUMQNAAC
//   Y, X and Z (switched off)          SUMYNNCA, SUMXCCCA, SUMXAAAC, SUMZCCAA
//   neutral-neutral terms              SUMNN, SUMCNNN (water: SUMNN1, 2A, 2B)
//   pure-water correction              CORRACT
// NANION is NCATION with the roles of cations and anions exchanged; the
// parameter tables keep their (cation, anion) subscript order throughout.
//
// Arguments (all 1-based views of the caller's storage):
//   XCAT (13), XAN (26), XNEUT (22)  mole fractions; XNEUT(1) is water.
//   ISELECT    0: evaluate every species flagged 1 and write the results
//              array at positions 1 .. nCations (nAnions, nNeutrals): the
//              coefficient of a flagged species, 0 of any other. > 0: the
//              species number of the one species to evaluate (found through
//              PICK, flags not consulted); only SELECTACT is written. A
//              number that PICK does not find returns without writing.
//   SELECTACT  the single result of ISELECT > 0.
//   NMAXNONZERO (3)  nc, na, nn: the last cation, anion and neutral position
//              with a non-zero mole fraction (the counts of the kind when
//              none is); every sum over species stops there.
// A flagged ion when Ix = 0 and no neutral solute other than water is present
// gets exactly 1, without any term being formed.
//
// NNEUTRAL evaluates water only: for a neutral other than water it writes
// " Error - DOD activity coefficient requested for neutral  N, the limit is 1."
// on the error unit and ends the run through the DOD stop. For water it also
// writes WATERACT = x_w f_w and WATERAUX = -99 (the marker of a value not set).
#pragma once

#include "platform/farray.h"
#include "platform/real.h"

namespace DOD_ROUTINES {

// Settings of the three routines fixed when the program is built; all off in
// the delivered build. Tests may switch them and must restore them.
struct ION_ACTIVITY_SWITCHES {
  bool lTrace = false;         // every term of ln f to the diagnostics unit
  bool lHigherOrder = false;   // evaluate the Y, X and Z terms
  bool lWaterAuxLog = false;   // WATERAUX = 1 - ln(x_w) ln f_w in place of -99
};
inline ION_ACTIVITY_SWITCHES IonActivitySwitches{};

void NCATION(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
             int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& ICATARRAY,
             const fort::FRef<real, 1>& CATACTARRAY, const fort::FRef<int64, 1>& NMAXNONZERO);

void NANION(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
            int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& IANARRAY,
            const fort::FRef<real, 1>& ANACTARRAY, const fort::FRef<int64, 1>& NMAXNONZERO);

void NNEUTRAL(const fort::FRef<real, 1>& XCAT, const fort::FRef<real, 1>& XAN, const fort::FRef<real, 1>& XNEUT,
              int64 ISELECT, real& SELECTACT, const fort::FRef<int64, 1>& INEUTARRAY,
              const fort::FRef<real, 1>& NEUTACTARRAY, real& WATERACT, real& WATERAUX,
              const fort::FRef<int64, 1>& NMAXNONZERO);

// Forgets the binary-term values kept from earlier calls (they are kept with
// their arguments, so this changes no result; tests start from it): the
// reset of the state of these three routines.
void forget_pair_values();

}  // namespace DOD_ROUTINES
