#include "solver/objfun.h"

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/modesofuse.h"
#include "common/number_tests.h"
#include "common/units.h"
#include "input/general_routines_primary.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/general_routines_species.h"
#include "thermo/scalefactors_data.h"
#include "thermo/species.h"
#include "thermo/workandbounds_data.h"

namespace OBJFUN {

namespace {

constexpr real kR = 8.3144Q;     // gas constant, J/(mol K)
constexpr int64 kMaxVars = 540;  // 9 types x 60 species

// Saved state of a try: taken at its first evaluation, used by every later one.
struct TryState {
  real RH = 0, T = 0, P = 0, V = 0, PivotPoint = 0;
  int64 H2OGOPTION = 0;
  int64 IACTION = 0;
  // Quantities of T, P, V and RH that do not change within a try: the
  // saturation pressure, the air, the fixed-humidity water potential.
  real RT = 0, PFREE = 0, LNPFREE = 0, NAIR = 0, LNRH = 0, OBJMOD = 0;
  int64 nVars = 0;
  bool anyGas = false;
};
TryState S;

fort::FArray<int64, 2> LIST("LIST_VARIABLES (objective copy)", 9, fort::Dim(0, 60));
fort::FArray<real, 2> GEFCALC("GEFCALC", 9, 60);
fort::FArray<real, 2> H2OFACCALC("H2OFACCALC", 9, 60);
// The list sections of the two liquid phases, as the activity entry takes them.
fort::FArray<int64, 2> LISTAQ("LIST_VARIABLES (aqueous rows)", 3, fort::Dim(0, 60));
fort::FArray<int64, 2> LISTLI("LIST_VARIABLES (second liquid rows)", 3, fort::Dim(0, 60));
// The amounts and coefficients of one liquid phase handed to the activity entry.
fort::FArray<real, 2> PHASEMOLES("phase amounts", 3, 60);
fort::FArray<real, 2> PHASECOEFFS("phase coefficients", 3, 60);

// Per variable (position k): its species, and the logarithm the value and the
// gradient share (ln x + ln f of a liquid species, ln x of a mixture
// component, ln p of a gas).
int64 VT[kMaxVars + 1];
int64 VS[kMaxVars + 1];
real LNTERM[kMaxVars + 1];

// ln f without a call when f is 1, which gives the same 0.
inline real ln_coeff(real f) { return f == 1 ? real(0) : fort::log(f); }

void first_evaluation(const int64* IUSER, const real* USER) {
  S.RH = USER[0];
  S.T = USER[1];
  S.P = USER[2];
  S.V = USER[3];
  S.PivotPoint = USER[5];
  S.H2OGOPTION = IUSER[0];
  S.IACTION = IUSER[1];
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 0; j <= 60; ++j) LIST(t, j) = IUSER[2 + 61 * (t - 1) + j];

  GEFCALC.fill(0);
  H2OFACCALC.fill(0);
  S.nVars = 0;
  for (int64 t = 1; t <= 9; ++t) {
    for (int64 j = 1; j <= LIST(t, 0); ++j) {
      const int64 s = LIST(t, j);
      GEFCALC(t, s) = CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(S.T, t, s);
      if (NUMBER_TESTS::EQUAL(GEFCALC(t, s), real(-99))) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the value of the Gibbs energy for species (',I1,',',I2,')',/,1X,"
                    "' is not assigned for current model \"',A,'\". Stop',/,1X,'in routine ObjFun.')",
                    t, s, fort::trim(MODELDEFINITION::ModelName));
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
      H2OFACCALC(t, s) = GENERAL_ROUTINES::H2O_FACTOR(t, s);
    }
  }
  // Variable order: type by type, list order within a type.
  for (int64 t = 1; t <= 9; ++t)
    for (int64 j = 1; j <= LIST(t, 0) && S.nVars < kMaxVars; ++j) {
      ++S.nVars;
      VT[S.nVars] = t;
      VS[S.nVars] = LIST(t, j);
    }
  for (int64 r = 1; r <= 3; ++r)
    for (int64 j = 0; j <= 60; ++j) {
      LISTAQ(r, j) = LIST(r, j);
      LISTLI(r, j) = LIST(r + 5, j);
    }

  S.RT = kR * S.T;
  S.PFREE = S.P - CHEMMODEL_ROUTINES::PH2O_WATER(S.T) * S.RH;
  S.LNPFREE = fort::log(S.PFREE);
  S.NAIR = GENERAL_ROUTINES::MOLES_AIR(S.T, S.P, S.V);
  S.anyGas = LIST(5, 0) > 0;
  if (S.H2OGOPTION == 1) {
    S.LNRH = fort::log(S.RH);
    S.OBJMOD = GEFCALC(3, 1) + S.RT * S.LNRH;
  } else {
    S.LNRH = 0;
    S.OBJMOD = 0;
  }
}

// Amount of the variable of type t from its unscaled optimiser value.
real amount_of(int64 t, int64 s, real DUM) {
  if (t == 4 || !(DUM < S.PivotPoint)) return DUM;
  if (MODESOFUSE::ModeIsFile)
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Warning: value of X (',E12.4,') for species ',I1,',',I2,/,1X,"
                "'is below the value of PivotPoint (',E11.4,'). Calculation ',/,1X,"
                "'continued in ObjFun with estimate from series expansion.')",
                DUM, t, s, S.PivotPoint);
  return fort::exp(GENERAL_ROUTINES::EXPAND_SERIES(DUM, S.PivotPoint));
}

// Activity coefficients of one liquid phase: rows r0+1..r0+3 of the work arrays.
void phase_coefficients(int64 MODE, const fort::FArray<int64, 2>& list, int64 r0, real total, int64 iPhase,
                        int64 NCALLS) {
  using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  for (int64 s = 1; s <= 60; ++s)
    for (int64 r = 1; r <= 3; ++r) {
      PHASEMOLES(r, s) = MOLES_SPECIES_WORK(r0 + r, s);
      PHASECOEFFS(r, s) = ACTCOEFFS_SPECIES_WORK(r0 + r, s);
    }
  ActivityCoeffs(MODE, list, S.T, PHASEMOLES, total, PHASECOEFFS, NCALLS, iPhase);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 r = 1; r <= 3; ++r) ACTCOEFFS_SPECIES_WORK(r0 + r, s) = PHASECOEFFS(r, s);
}

bool is_liquid(int64 t) { return t <= 3 || (t >= 6 && t <= 8); }
bool is_liquid_water(int64 t, int64 s) { return s == 1 && (t == 3 || t == 8); }

// Diagnostics listing of one evaluation (the diagnostics setting on): the
// incoming point, the value and its parts, the liquid amounts and
// coefficients, the gradient.
void list_evaluation(int64 MODE, int64 n, const real* X, const real* OBJF, const real* OBJGRAD) {
  using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;
  const int64 u = UNITS::nUnit_Dia;
  if (CONTROLANDDIAGNOSTICS::nCall == 1) fort::write(u, "(/,1X,'Output from routine ObjFun: first evaluation of a try')");
  fort::write(u, "(/,1X,'Evaluation ',I8,', MODE = ',I2)", CONTROLANDDIAGNOSTICS::nCall, MODE);
  for (int64 k = 1; k <= n; ++k) fort::write(u, "(1X,'X(',I3,') (',I1,',',I2,') = ',ES42.34)", k, VT[k], VS[k], X[k - 1]);
  if (OBJF != nullptr)
    fort::write(u, "(1X,'ObjF = ',ES42.34,/,1X,'liquid, solids, gas = ',3ES42.34)", *OBJF,
                CONTROLANDDIAGNOSTICS::ObjFuncLiquid, CONTROLANDDIAGNOSTICS::ObjFuncSolids,
                CONTROLANDDIAGNOSTICS::ObjFuncGas);
  for (const int64 t : {1, 2, 3, 6, 7, 8})
    for (int64 s = 1; s <= SPECIES::MaxOfLiquidType(t); ++s) {
      if (MOLES_SPECIES_WORK(t, s) == 0) continue;
      bool variable = false;
      for (int64 j = 1; j <= LIST(t, 0); ++j) variable = variable || LIST(t, j) == s;
      fort::write(u, "(1X,'(',I1,',',I2,') ',L1,2ES42.34)", t, s, variable, MOLES_SPECIES_WORK(t, s),
                  ACTCOEFFS_SPECIES_WORK(t, s));
    }
  if (OBJGRAD != nullptr)
    for (int64 k = 1; k <= n; ++k) fort::write(u, "(1X,'ObjGrad(',I3,') = ',ES42.34)", k, OBJGRAD[k - 1]);
}

// The value and gradient of the amounts that MOLES_SPECIES_WORK holds for the
// n variables of the try (their coefficients refreshed first, the activity
// entry told evaluation NCALLS): the value and its three parts when VALUE,
// the air's term in the form of AIRFORM (AirTermToTheLastGas), the gradient
// when OBJGRAD is given.
void evaluate(int64 MODE, int64 n, int64 NCALLS, bool VALUE, bool AIRFORM, real* OBJGRAD, real& OBJF, real& LIQUID,
              real& SOLIDS, real& GAS) {
  using SCALEFACTORS_DATA::DSCALE;
  using WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

  const real SUMAQ = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES_WORK, "l");
  const real SUMLIQ = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES_WORK, "o");
  const real SUMSOLM = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES_WORK, "m");

  if (SUMAQ > 0) phase_coefficients(MODE, LISTAQ, 0, SUMAQ, 1, NCALLS);
  if (SUMLIQ > 0) phase_coefficients(MODE, LISTLI, 5, SUMLIQ, 2, NCALLS);

  const real SUM_GASES = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES_WORK, "g");
  const real TOTAL_MOLES_GAS = S.NAIR + SUM_GASES;
  const real P_FREE = S.PFREE;
  const real RT = S.RT;
  if (!VALUE && OBJGRAD == nullptr) return;

  // The logarithms, once for the value and the gradient.
  for (int64 k = 1; k <= n; ++k) {
    const int64 t = VT[k], s = VS[k];
    const real amt = MOLES_SPECIES_WORK(t, s);
    if (t <= 3) {
      LNTERM[k] = fort::log(amt / SUMAQ) + ln_coeff(ACTCOEFFS_SPECIES_WORK(t, s));
    } else if (t >= 6 && t <= 8) {
      LNTERM[k] = fort::log(amt / SUMLIQ) + ln_coeff(ACTCOEFFS_SPECIES_WORK(t, s));
    } else if (t == 9) {
      LNTERM[k] = fort::log(amt / SUMSOLM);
    } else if (t == 5) {
      LNTERM[k] = fort::log((amt / TOTAL_MOLES_GAS) * P_FREE);
    } else {
      LNTERM[k] = 0;
    }
  }
  const bool fixedRH = S.H2OGOPTION == 1;
  const real OBJMOD = S.OBJMOD;

  if (VALUE) {
    real liquid = 0, solids = 0, gas = 0;
    // Liquid phases: aqueous (positions of types 1 to 3) then second liquid (6 to 8).
    for (int pass = 0; pass < 2; ++pass) {
      for (int64 k = 1; k <= n; ++k) {
        const int64 t = VT[k], s = VS[k];
        if (!is_liquid(t) || (pass == 0) != (t <= 3)) continue;
        const real amt = MOLES_SPECIES_WORK(t, s);
        if (fixedRH && is_liquid_water(t, s)) {
          liquid = liquid + (amt * RT) * (LNTERM[k] - S.LNRH);
        } else {
          liquid = (liquid + amt * (GEFCALC(t, s) + RT * LNTERM[k])) - (amt * H2OFACCALC(t, s)) * OBJMOD;
        }
      }
    }
    for (int64 k = 1; k <= n; ++k) {
      if (VT[k] != 4) continue;
      const real amt = MOLES_SPECIES_WORK(4, VS[k]);
      solids = (solids + amt * GEFCALC(4, VS[k])) - (amt * H2OFACCALC(4, VS[k])) * OBJMOD;
    }
    for (int64 k = 1; k <= n; ++k) {
      if (VT[k] != 9) continue;
      const real amt = MOLES_SPECIES_WORK(9, VS[k]);
      solids = (solids + amt * (GEFCALC(9, VS[k]) + RT * LNTERM[k])) - (amt * H2OFACCALC(9, VS[k])) * OBJMOD;
    }
    for (int64 k = 1; k <= n; ++k) {
      if (VT[k] != 5) continue;
      const real amt = MOLES_SPECIES_WORK(5, VS[k]);
      gas = gas + amt * (GEFCALC(5, VS[k]) + RT * LNTERM[k]);
    }
    if (S.anyGas) {
      if (AIRFORM) {
        gas = gas + (S.NAIR * RT) * (S.LNPFREE - fort::log1p(SUM_GASES / S.NAIR));
      } else {
        const real PAIR = (S.NAIR / TOTAL_MOLES_GAS) * P_FREE;
        gas = gas + (S.NAIR * RT) * fort::log(PAIR);
      }
    }
    LIQUID = liquid;
    SOLIDS = solids;
    GAS = gas;
    OBJF = (liquid + solids) + gas;
  }

  if (OBJGRAD != nullptr) {
    for (int64 k = 1; k <= n; ++k) {
      const int64 t = VT[k], s = VS[k];
      const real G = GEFCALC(t, s), h = H2OFACCALC(t, s);
      real g;
      if (is_liquid(t)) {
        g = (fixedRH && is_liquid_water(t, s)) ? RT * (LNTERM[k] - S.LNRH) : (G + RT * LNTERM[k]) - h * OBJMOD;
      } else if (t == 4) {
        g = G - h * OBJMOD;
      } else if (t == 9) {
        g = (G + RT * LNTERM[k]) - h * OBJMOD;
      } else {
        g = G + RT * LNTERM[k];
      }
      OBJGRAD[k - 1] = g / DSCALE(k);
    }
  }
}

}  // namespace

void OBJFUN(int64& MODE, int64 N, const real* X, real& OBJF, real* OBJGRAD, int64 /*NSTATE*/, int64* IUSER,
            real* USER) {
  using CONTROLANDDIAGNOSTICS::nCall;
  using SCALEFACTORS_DATA::DSCALE;
  using SCALEFACTORS_DATA::VSCALE;
  using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

  ++nCall;
  if (nCall == 1) first_evaluation(IUSER, USER);
  const int64 n = N < S.nVars ? N : S.nVars;

  // The amounts of the variables at this point.
  for (int64 k = 1; k <= n; ++k) {
    const real DUM = (X[k - 1] - VSCALE(k)) / DSCALE(k);
    MOLES_SPECIES_WORK(VT[k], VS[k]) = amount_of(VT[k], VS[k], DUM);
  }
  const bool value = MODE == 0 || MODE == 2;
  const bool gradient = MODE == 1 || MODE == 2;
  evaluate(MODE, n, nCall, value, AirTermToTheLastGas, gradient ? OBJGRAD : nullptr, OBJF,
           CONTROLANDDIAGNOSTICS::ObjFuncLiquid, CONTROLANDDIAGNOSTICS::ObjFuncSolids, CONTROLANDDIAGNOSTICS::ObjFuncGas);
  if (CONTROLANDDIAGNOSTICS::Diagnostics)
    list_evaluation(MODE, n, X, value ? &OBJF : nullptr, gradient ? OBJGRAD : nullptr);
}

real VALUE_AT_WORK_STATE() {
  real OBJF = 0, liquid = 0, solids = 0, gas = 0;
  // Not the first evaluation of a try: the activity model keeps its flags.
  evaluate(0, S.nVars, 2, true, true, nullptr, OBJF, liquid, solids, gas);
  return OBJF / S.RT;
}

void reset_state() {
  S = TryState{};
  AirTermToTheLastGas = false;
  LIST.fill(0);
  GEFCALC.fill(0);
  H2OFACCALC.fill(0);
  LISTAQ.fill(0);
  LISTLI.fill(0);
}

}  // namespace OBJFUN

namespace CONFUN {

void CONFUN(int64& /*MODE*/, int64 /*NCNLN*/, int64 /*N*/, int64 /*LDCJ*/, const int64* /*NEEDC*/,
            const real* /*X*/, real* /*C*/, real* /*CJAC*/, int64 /*NSTATE*/, int64* /*IUSER*/, real* /*USER*/) {}

void CONFUN_SPARSE(int64& /*MODE*/, int64 /*NCNLN*/, int64 /*N*/, int64 /*NNZJAC*/, const int64* /*NEEDC*/,
                   const real* /*X*/, real* /*C*/, real* /*CJAC*/, int64 /*NSTATE*/, int64* /*IUSER*/,
                   real* /*USER*/) {}

}  // namespace CONFUN
