// A result without a liquid phase against the phases that would grow out of
// its gas: a liquid at the humidity that would take up the gases' solutes, and
// absent solids whose gases exceed their decomposition constants.
#include <string>

#include "diagnostics_support.h"
#include "dod/dod_routines.h"
#include "thermo/chemmodel_routines.h"

namespace {

using namespace diag_test;
using namespace ERROR_ROUTINES;
using namespace TRIAL_LIQUIDS;

class PhaseFormation : public DiagnosticsTest {
 public:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    // H+, NH4+, HSO4-, SO4--, NO3- and water may form a liquid; the gases and
    // the NH4NO3 solid are variables; the humidity is fixed.
    for (const auto& [t, s] : {std::pair<int64, int64>{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {5, 2}, {5, 4},
                               {5, 5}, {4, 13}})
      OPT(t, s) = 2;
    OPT(5, 1) = 1;
  }
  // Gases at pressures p (atm) beside the water vapour of the humidity.
  void gases(const std::vector<std::pair<int64, real>>& gp) {
    MOLES.fill(0);
    std::vector<std::pair<int64, real>> all = gp;
    all.emplace_back(1, RH * CHEMMODEL_ROUTINES::PH2O_WATER(T));
    set_pressures(all);
  }
  struct Flags {
    bool gas = false, solid = false;
    std::string text;
  };
  Flags check() {
    Flags f;
    bool quietGas = false, quietSolid = false;
    const Written quiet = written([&] { ERROR_FORMATION(RH, T, P, V, OPT, AR, MOLES, quietGas, quietSolid, false); });
    EXPECT_TRUE(quiet.records.empty()) << text(quiet.records);
    f.text = text(written([&] { ERROR_FORMATION(RH, T, P, V, OPT, AR, MOLES, f.gas, f.solid, true); }).records);
    EXPECT_EQ(f.gas, quietGas);
    EXPECT_EQ(f.solid, quietSolid);
    return f;
  }
};

const char* const kLiquidWouldForm =
    "\n"
    "  Warning: there is no liquid phase, but the gases listed\n"
    "  below lie above their pressures over a liquid that would\n"
    "  form from them at this humidity. This result is not an\n"
    "  equilibrium:\n";

const char* const kSolidWouldForm =
    "\n"
    "  Warning: there is no liquid phase, and the product of the\n"
    "  partial pressures of the gases of each solid listed below\n"
    "  exceeds its equilibrium value: the solid would form. This\n"
    "  result is not an equilibrium:\n";

// Sulfuric acid left in the gas: at 1e-9 atm a sulfuric acid solution at the
// humidity takes it up, whatever else the gas holds; at 1e-30 atm (below its
// pressure over any such solution) it stays.
TEST_F(PhaseFormation, SulfuricAcidInAGasWithoutALiquidWouldCondense) {
  struct Case {
    real rh, pH2SO4, pHNO3;
    bool flagged;
  };
  const Case cases[] = {{0.8Q, 1e-9Q, 0, true},    {0.2Q, 1e-9Q, 0, true},     {0.8Q, 1e-9Q, 1e-6Q, true},
                        {0.8Q, 1e-30Q, 0, false}, {0.2Q, 1e-30Q, 1e-9Q, false}};
  for (const Case& c : cases) {
    RH = c.rh;
    gases({{5, c.pH2SO4}, {2, c.pHNO3}});
    const Flags f = check();
    EXPECT_EQ(f.gas, c.flagged) << fort::to_string(c.rh) << " " << fort::to_string(c.pH2SO4);
    EXPECT_FALSE(f.solid);
    EXPECT_EQ(f.text, c.flagged ? std::string(kLiquidWouldForm) + "   H2SO4(g) \n" : std::string());
  }
}

// NH3 and HNO3 below the NH4NO3 decomposition constant: at RH 0.5, under the
// salt's deliquescence, nothing forms; at RH 0.95 a dilute NH4NO3 solution,
// whose pressure product is far below that of the solid, takes them up. Above
// the constant the absent solid would form, but only beyond the tolerance of
// 0.005 of the equilibrium tests: a product within it is the solid's own.
TEST_F(PhaseFormation, AmmoniumNitrateGasesFormALiquidOnlyAboveDeliquescence) {
  const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1);
  struct Case {
    real rh, product;
    bool gas, solid;
  };
  const Case cases[] = {{0.5Q, 0.5Q, false, false},  {0.95Q, 0.5Q, true, false},   {0.3Q, 2, false, true},
                        {0.3Q, 0.996Q, false, false}, {0.3Q, 1.004Q, false, false}, {0.3Q, 1.006Q, false, true}};
  for (const Case& c : cases) {
    RH = c.rh;
    gases({{2, fort::sqrt(c.product * K)}, {4, fort::sqrt(c.product * K)}});
    const Flags f = check();
    EXPECT_EQ(f.gas, c.gas) << fort::to_string(c.rh) << " " << fort::to_string(c.product);
    EXPECT_EQ(f.solid, c.solid) << fort::to_string(c.rh) << " " << fort::to_string(c.product);
    std::string expected;
    // The neutral salt holds no free H+: over it HNO3 has no pressure, NH3 an
    // unbounded one; only HNO3 is listed.
    if (c.gas) expected += std::string(kLiquidWouldForm) + "   HNO3(g) \n";
    if (c.solid) expected += std::string(kSolidWouldForm) + "   NH4NO3 \n";
    EXPECT_EQ(f.text, expected);
  }
}

// Beside a liquid phase the gases are held to the liquid by other tests; a
// phase fed by a gas that holds less than 1e-7 of its primary would hold less
// than the 1e-5 that makes a phase present, and the result processing would
// drop it; a solid that is not a variable cannot form.
TEST_F(PhaseFormation, WhatIsNotTested) {
  RH = 0.8Q;
  gases({{5, 1e-9Q}});
  MOLES(3, 1) = 1;
  MOLES(1, 1) = 2e-3Q;
  MOLES(2, 2) = 1e-3Q;
  Flags f = check();
  EXPECT_FALSE(f.gas || f.solid);

  gases({{5, 1e-9Q}});
  MOLES(4, 10) = MOLES(5, 5) * 1.0E8Q;  // (NH4)2SO4 holds all but 1e-8 of the sulfate
  MOLES(5, 4) = 1e-30Q;
  EXPECT_FALSE(check().gas);
  MOLES(4, 10) = MOLES(5, 5) * 1.0E6Q;
  EXPECT_TRUE(check().gas);

  RH = 0.3Q;
  const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1);
  gases({{2, fort::sqrt(2 * K)}, {4, fort::sqrt(2 * K)}});
  OPT(4, 13) = 0;
  EXPECT_FALSE(check().solid);
}

// The trial liquids go through the activity model, whose flags for the
// unsymmetrical mixing terms are set by the solver at the first evaluation of
// a try and serve the rest of it: the test leaves them as it found them.
TEST_F(PhaseFormation, TheActivityModelIsLeftAsTheSolverSetIt) {
  gases({{5, 1e-9Q}, {2, 1e-9Q}, {4, 1e-9Q}});
  DOD_ROUTINES::UNSYMIDARRAY.fill(0);
  DOD_ROUTINES::UNSYMIDARRAY(1, 2) = 1;
  check();
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 2), 1);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 1), 0);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(1, 1), 0);
  EXPECT_EQ(DOD_ROUTINES::UNSYMIDARRAY(2, 2), 0);
}

}  // namespace
