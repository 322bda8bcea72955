// The objective: total Gibbs energy of a hand-made set of variables of every
// species type, with ideal activity coefficients (all 1).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "thermo/chemmodel_routines.h"
#include "objective_support.h"
#include "solver_test_support.h"
#include "thermo/scalefactors_data.h"
#include "thermo/workandbounds_data.h"

namespace {

using solver_test::capture;
using solver_test::lines;

using objective_test::kEveryType;
using objective_test::Objective;
using objective_test::Var;

TEST_F(Objective, GradientIsTheDerivativeOfTheValueForEveryTypeAndWaterOption) {
  for (const int64 option : {1, 2}) {
    SCOPED_TRACE(option == 1 ? "fixed relative humidity" : "total water");
    prepare(kEveryType, option);
    expect_gradient_matches_differences();
  }
}

TEST_F(Objective, ScaledVariablesGiveTheGradientWithRespectToTheOptimiserValues) {
  prepare(kEveryType, 1, 2.5Q, 0.125Q);
  expect_gradient_matches_differences();
  // The amounts stored are the unscaled ones.
  gradient();
  EXPECT_LE(fort::abs(WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(3, 1) - 0.8Q), 1.0e-33Q);
  EXPECT_LE(fort::abs(WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(5, 4) - 6.0e-5Q), 1.0e-33Q);
}

TEST_F(Objective, ValueIsTheSumOfItsPartsAndTheGasPartHoldsTheAir) {
  prepare(kEveryType, 2);
  const real f = value(x);
  using namespace CONTROLANDDIAGNOSTICS;
  EXPECT_EQ(f, (ObjFuncLiquid + ObjFuncSolids) + ObjFuncGas);
  // Gases alone, by hand: n (G + RT ln p) for both gases, then the air.
  const real T = 290.0Q, P = 0.9Q, RT = 8.3144Q * T;
  const real air = GENERAL_ROUTINES::MOLES_AIR(T, P, 1.5Q);
  const real total = air + (3.0e-4Q + 6.0e-5Q);  // air + the gas-phase sum
  real gas = 0;
  for (const auto& [s, n] : std::array<std::pair<int64, real>, 2>{{{2, 3.0e-4Q}, {4, 6.0e-5Q}}})
    gas = gas + n * (CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 5, s) + RT * fort::log((n / total) * P));
  gas = gas + (air * RT) * fort::log((air / total) * P);
  EXPECT_EQ(ObjFuncGas, gas);
}

// The tries after a failed one work down to gases some thirty orders below
// the air. There the air's term must move with the gases' own amounts, or
// differences of the gas part stop following its gradient: 1e-28 mol of a
// gas moves n_air + n_gases by nothing at all. Both forms are one value: the
// gases and the air at the pressure left to them, which a fixed humidity
// lowers by its water vapour (without it the total pressure is that pressure,
// so the humidity is what tells the two apart).
TEST_F(Objective, LaterTriesTakeTheAirTermDownToTracesOfGas) {
  const std::vector<Var> traces = {{3, 1, 0.8Q}, {5, 2, 1.0e-24Q}, {5, 4, 3.0e-25Q}};
  const real T = 290.0Q, P = 1.0Q, V = 1.5Q, RT = 8.3144Q * T;
  auto start = [&](int64 option, real RH, bool toTheLastGas) {
    prepare(traces, option);
    SOLVE_ROUTINES::OPTROUTINE::FILL_USER_ARRAYS(RH, T, P, V, 1.0e-30Q, option, LIST, USER, IUSER);
    OBJFUN::AirTermToTheLastGas = toTheLastGas;
  };
  struct Case {
    int64 option;
    real RH;
  };
  for (const Case& c : {Case{2, 0}, Case{1, 0.85Q}}) {
    SCOPED_TRACE(fort::format("('water option ',I1,', RH ',F4.2)", c.option, c.RH));
    // The gas part by hand: n (G + RT ln p) for each gas, then the air.
    const real pFree = P - CHEMMODEL_ROUTINES::PH2O_WATER(T) * c.RH;
    const real air = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
    const real total = air + (1.0e-24Q + 3.0e-25Q);
    real byHand = 0;
    for (const Var& v : traces)
      if (v.t == 5)
        byHand = byHand + v.n * (CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, 5, v.s) +
                                 RT * fort::log((v.n / total) * pFree));
    byHand = byHand + (air * RT) * fort::log((air / total) * pFree);
    for (const bool toTheLastGas : {false, true}) {
      start(c.option, c.RH, toTheLastGas);
      value(x);
      EXPECT_LT(fort::abs(CONTROLANDDIAGNOSTICS::ObjFuncGas - byHand), 1.0e-26Q)
          << (toTheLastGas ? "later tries' form " : "first try's form ")
          << fort::format("(ES42.34)", CONTROLANDDIAGNOSTICS::ObjFuncGas) << " by hand "
          << fort::format("(ES42.34)", byHand);
    }
  }

  // At 1 atm with no water pressure nothing else in the gas part is large,
  // so its differences resolve steps of 1e-28 mol.
  start(2, 0, true);
  const std::vector<real> g = gradient();
  for (std::size_t k = 1; k < traces.size(); ++k) {
    const real h = 1.0e-4Q * ordered[k].n;
    auto gas = [&](real d) {
      std::vector<real> y = x;
      y[k] += d;
      value(y);
      return CONTROLANDDIAGNOSTICS::ObjFuncGas;
    };
    const real diff = (gas(h) - gas(-h)) / (2 * h);
    EXPECT_LT(fort::abs(diff - g[k]), 1.0e-9Q * fort::abs(g[k])) << "gas " << ordered[k].s;
  }
}

// Two results of one problem, put into the work arrays one after the other,
// are compared by the value the later tries minimise, over RT, whatever form
// of the air's term the last try took; the count of evaluations and the
// parts of the last one stay as they were.
TEST_F(Objective, AResultIsValuedAsTheLaterTriesValueIt) {
  prepare(kEveryType, 2);
  OBJFUN::AirTermToTheLastGas = true;
  const real later = value(x);
  OBJFUN::AirTermToTheLastGas = false;
  value(x);
  using namespace CONTROLANDDIAGNOSTICS;
  const int64 calls = nCall;
  const real gas = ObjFuncGas;
  EXPECT_EQ(OBJFUN::VALUE_AT_WORK_STATE(), later / (8.3144Q * 290.0Q));
  EXPECT_EQ(nCall, calls);
  EXPECT_EQ(ObjFuncGas, gas);
  EXPECT_FALSE(OBJFUN::AirTermToTheLastGas);
}

TEST_F(Objective, ModesSetOnlyWhatTheyAskFor) {
  prepare(kEveryType, 1);
  const real kMark = 12345;
  for (const int64 mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    CONTROLANDDIAGNOSTICS::ObjFuncLiquid = kMark;
    WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(3, 1) = 0;
    const int64 callsBefore = CONTROLANDDIAGNOSTICS::nCall;
    int64 m = mode;
    real f = kMark;
    std::vector<real> g(static_cast<std::size_t>(N), kMark);
    OBJFUN::OBJFUN(m, N, x.data(), f, g.data(), 0, IUSER, USER);
    EXPECT_EQ(m, mode);
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::nCall, callsBefore + 1);
    EXPECT_EQ(WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(3, 1), 0.8Q);
    EXPECT_EQ(WORKANDBOUNDS_DATA::ACTCOEFFS_SPECIES_WORK(3, 1), 1);
    EXPECT_EQ(f != kMark, mode == 0 || mode == 2);
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::ObjFuncLiquid != kMark, mode == 0 || mode == 2);
    for (const real e : g) EXPECT_EQ(e != kMark, mode == 1 || mode == 2);
  }
}

TEST_F(Objective, AmountsBelowThePivotComeFromTheSeriesWithOneWarningEach) {
  // OH-(aq) at the pivot, at 0 and far below; a solid at 0 is used as it is.
  const real B = 1.1Q * 1.0e-28Q;
  struct Case {
    real x;
    real amount;
    bool warned;
  };
  const Case cases[] = {
      {B, B, false},
      {0, B * fort::exp(-7129.0Q / 2520.0Q), true},
      {-2 * B, B * fort::exp(-42496.0Q / 315.0Q), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fort::format("(ES12.4)", c.x));
    std::vector<Var> vars = kEveryType;
    for (Var& v : vars) {
      if (v.t == 2 && v.s == 6) v.n = c.x;
      if (v.t == 4 && v.s == 10) v.n = 0;
    }
    prepare(vars, 1);
    const input_test::Outcome o = capture([&] { gradient(); });
    const real got = WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(2, 6);
    EXPECT_LE(fort::abs(got - c.amount), 1.0e-32Q * c.amount);
    EXPECT_EQ(WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK(4, 10), 0);
    if (c.warned) {
      EXPECT_EQ(o.text, lines({"",
                               " Warning: value of X (" + fort::format("(E12.4)", c.x) + ") for species 2, 6",
                               " is below the value of PivotPoint ( 0.1100E-27). Calculation ",
                               " continued in ObjFun with estimate from series expansion."}));
    } else {
      EXPECT_EQ(o.text, "");
    }
  }
}

TEST_F(Objective, UserArraysCarryTheConditionsTheWaterOptionAndTheVariableList) {
  prepare(kEveryType, 1);
  LIST(9, 60) = 77;  // a slot beyond the count, to see the last element
  SOLVE_ROUTINES::OPTROUTINE::FILL_USER_ARRAYS(0.85Q, 290.0Q, 0.9Q, 1.5Q, 1.0e-32Q, 1, LIST, USER, IUSER);
  EXPECT_EQ(USER[0], 0.85Q);
  EXPECT_EQ(USER[1], 290.0Q);
  EXPECT_EQ(USER[2], 0.9Q);
  EXPECT_EQ(USER[3], 1.5Q);
  EXPECT_EQ(USER[4], 0);
  EXPECT_EQ(USER[5], 1.1Q * 1.0e-32Q);
  EXPECT_EQ(IUSER[0], 1);
  EXPECT_EQ(IUSER[1], 0);
  EXPECT_EQ(IUSER[3 - 1], LIST(1, 0));
  EXPECT_EQ(IUSER[64 - 1], LIST(2, 0));
  EXPECT_EQ(IUSER[491 - 1], LIST(9, 0));
  EXPECT_EQ(IUSER[551 - 1], 77);
  EXPECT_EQ(IUSER[3 + 61 * 3 + 2 - 1], LIST(4, 2));
}

TEST_F(Objective, SavedStateIsTakenAtTheFirstEvaluationOfATry) {
  prepare(kEveryType, 1);
  const real first = value(x);
  // Later evaluations of the try ignore new user arrays...
  USER[1] = 250.0Q;
  EXPECT_EQ(value(x), first);
  // ...a new try (nCall back to 0) takes them.
  CONTROLANDDIAGNOSTICS::nCall = 0;
  EXPECT_NE(value(x), first);
}

TEST_F(Objective, AVariableWithoutAGibbsEnergyStopsTheFirstEvaluation) {
  std::vector<Var> vars = kEveryType;
  vars.push_back({4, 2, 1.0e-4Q});  // no data for this solid in the model
  prepare(vars, 1);
  const input_test::Outcome o = capture([&] { gradient(); });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.text, lines({"", " Error - the value of the Gibbs energy for species (4, 2)",
                           "  is not assigned for current model \"trop\". Stop", " in routine ObjFun."}));
}

}  // namespace
