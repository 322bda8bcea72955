// Precision values and the lower bounds of the variable types.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "platform/farray.h"
#include "setup/optandproblem_routines.h"
#include "thermo/charges.h"

namespace {

using OPTANDPROBLEM_ROUTINES::BASICZUL;
using OPTANDPROBLEM_ROUTINES::CALCLOWBOUNDS;
using OPTANDPROBLEM_ROUTINES::OPTTOLERANCEPRECISION;

// A variable list from (type, species) pairs.
struct List {
  // Row t counts its species in column 0 and lists them from column 1, so column 0 must start at
  // zero before any pair is added.
  fort::FArray<int64, 2> L{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  List(std::initializer_list<std::pair<int64, int64>> vars) {
    L.fill(0);
    // Each pair raises its type's count and writes the species in the new slot: {1,1},{1,2} give
    // L(1,0)=2, L(1,1)=1, L(1,2)=2.
    for (auto [t, s] : vars) L(t, ++L(t, 0)) = s;
  }
};

class LowBounds : public ::testing::Test {
 protected:
  // Both module states are cleared so that each bound depends only on the list given in its own
  // test, not on a test run before it.
  void SetUp() override {
    CHARGES::reset_state();
    OPTANDPROBLEM_ROUTINES::reset_state();
  }
};

// H+, NH4+, HSO4-, SO4--, H2O(aq): the base problem of the cases below.
const std::initializer_list<std::pair<int64, int64>> kBase = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}};

// Second-liquid water and organic ions or neutrals make a problem not basic, while organic gases
// and solids do not; the not-basic tolerances are ten thousand times coarser.
TEST(Precision, TheSetFollowsWhetherTheProblemIsBasicInorganic) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64, int64>> extra;
    bool basic;
  };
  const Case cases[] = {
      {"base species only", {}, true},
      {"water of the second liquid", {{8, 1}}, false},
      {"an organic cation", {{1, 4}}, false},
      {"an organic neutral", {{3, 3}}, false},
      {"an organic anion", {{2, 7}}, false},
      {"organic gas and solid", {{5, 12}, {4, 40}, {9, 30}}, true},
      {"NH3(aq) and OH-", {{3, 2}, {2, 6}}, true},
  };
  for (const Case& c : cases) {
    List l(kBase);
    // The extra species go after the base ones, so the base part of the list is the same in every
    // case.
    for (auto [t, s] : c.extra) l.L(t, ++l.L(t, 0)) = s;
    EXPECT_EQ(BASICZUL(l.L), c.basic) << c.what;
    real feas = 0, func = 0, opt = 0;
    OPTTOLERANCEPRECISION(l.L, &feas, &func, &opt);
    EXPECT_TRUE(feas == (c.basic ? 1e-32Q : 1e-28Q)) << c.what;
    EXPECT_TRUE(func == (c.basic ? 1e-31Q : 1e-27Q)) << c.what;
    EXPECT_TRUE(opt == (c.basic ? 1e-30Q : 1e-26Q)) << c.what;
  }
}

// Switch 1 gives one fixed set whatever the platform; with switch 0 the coarse platform multiplies
// the usual set by a thousand.
TEST(Precision, SwitchOneAndTheCoarsePlatformChangeTheValues) {
  struct Case {
    int64 sw;
    std::string_view platform;
    bool basic;
    real feas, func, opt;
  };
  const Case cases[] = {
      {1, OPTANDPROBLEM_ROUTINES::PlatformId, true, 1e-15Q, 1e-14Q, 1e-13Q},
      {1, OPTANDPROBLEM_ROUTINES::PlatformId, false, 1e-13Q, 1e-12Q, 1e-11Q},
      // The switch wins over the platform.
      {1, OPTANDPROBLEM_ROUTINES::CoarsePlatformId, true, 1e-15Q, 1e-14Q, 1e-13Q},
      {0, OPTANDPROBLEM_ROUTINES::CoarsePlatformId, true, 1e-32Q * 1000, 1e-31Q * 1000, 1e-30Q * 1000},
      {0, "coarse-float-host   ", false, 1e-28Q * 1000, 1e-27Q * 1000, 1e-26Q * 1000},
  };
  for (const Case& c : cases) {
    List l(kBase);
    // Adding second-liquid water alone is enough to make the list not basic.
    if (!c.basic) l.L(8, ++l.L(8, 0)) = 1;
    real feas = 0, func = 0, opt = 0;
    OPTTOLERANCEPRECISION(l.L, &feas, &func, &opt, c.sw, c.platform);
    EXPECT_TRUE(feas == c.feas && func == c.func && opt == c.opt) << c.sw << " " << c.platform;
  }
  // Only the outputs given are written.
  List l(kBase);
  real func = -1;
  // A null pointer leaves out the feasibility output; only func is written, and the base list
  // gives it the basic value.
  OPTTOLERANCEPRECISION(l.L, nullptr, &func);
  EXPECT_TRUE(func == 1e-31Q);
}

TEST_F(LowBounds, IonBoundsCarryEqualChargeInEachPhase) {
  // Here the cations' bounds are scaled so that both signs carry the same charge: aqueous cations
  // 1+1=2 against anions 1+2=3, and 2 × 1.5 = 3 × 1.
  const real eps = 1e-28Q;  // the second liquid makes the problem not basic
  List l({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {6, 1}, {7, 2}, {7, 3}, {8, 1}, {5, 1}, {4, 3}, {9, 3}});
  fort::FArray<real, 1> lb("LOWBOUNDS", 9);
  CALCLOWBOUNDS(l.L, &lb);
  // Aqueous: charges 1 + 1 against 1 + 2, so the cations take 1.5.
  EXPECT_TRUE(lb(1) == (1.5Q * 5) * eps);
  EXPECT_TRUE(lb(2) == 5 * eps);
  EXPECT_TRUE(2 * lb(1) == 1 * lb(2) + 2 * lb(2));
  // Second liquid: H+ (1) against SO4-- and NO3- (3): the cation takes 3.
  EXPECT_TRUE(lb(6) == (3 * 5) * eps);
  EXPECT_TRUE(lb(7) == 5 * eps);
  EXPECT_TRUE(1 * lb(6) == 2 * lb(7) + 1 * lb(7));
  EXPECT_TRUE(lb(3) == 5 * eps && lb(8) == 5 * eps);
  // Solids get no lower bound, gases and type 9 get 2 eps, and neutrals and waters get 5 eps.
  EXPECT_TRUE(lb(4) == 0 && lb(5) == 2 * eps && lb(9) == 2 * eps);
}

TEST_F(LowBounds, TypesWithoutVariablesGetZeroExceptGasesAndMixtures) {
  List l({{5, 1}, {4, 7}});
  fort::FArray<real, 1> lb("LOWBOUNDS", 9);
  // The -1 fill shows which bounds the call writes: every type is overwritten, and type 9 gets
  // 2e-32 even though it has no variable.
  lb.fill(-1);
  CALCLOWBOUNDS(l.L, &lb);
  for (int64 t : {1, 2, 3, 4, 6, 7, 8}) EXPECT_TRUE(lb(t) == 0) << t;
  EXPECT_TRUE(lb(5) == 2e-32Q && lb(9) == 2e-32Q);
}

// With both LowBound and iType given, the bound of that type comes back in one and the array is
// still filled for all types.
TEST_F(LowBounds, OneTypeAndAllTypesTogether) {
  List l(kBase);
  fort::FArray<real, 1> lb("LOWBOUNDS", 9);
  real one = 0;
  const int64 type = 2;
  CALCLOWBOUNDS(l.L, &lb, &one, &type);
  EXPECT_TRUE(one == 5e-32Q);
  EXPECT_TRUE(lb(1) == (1.5Q * 5) * 1e-32Q);
}

// Ions of only one sign stop the run in CalcIonFractions, and LowBound or iType given without the
// other stops it in CalcLowBounds.
TEST_F(LowBounds, FatalMessages) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64, int64>> vars;
    bool low, type;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"cations without anions",
       {{1, 1}, {3, 1}},
       false,
       false,
       {"", " Error - this routine should only be called if ions in the",
        " specified phase (\"aq\") are variables. (Sum_Cation =  0.1000E+01,",
        "  and Sum_Anion =  0.0000E+00.) Stop in routine ", " CalcIonFractions."}},
      {"second-liquid anions without cations",
       {{7, 2}},
       false,
       false,
       {"", " Error - this routine should only be called if ions in the",
        " specified phase (\"li\") are variables. (Sum_Cation =  0.0000E+00,",
        "  and Sum_Anion =  0.2000E+01.) Stop in routine ", " CalcIonFractions."}},
      {"LowBound alone",
       {{3, 1}},
       true,
       false,
       {"", " Error - both or neither of arguments LowBound (T) and",
        " iType (F) should be present. Stop in routine", " CalcLowBounds."}},
      {"iType alone",
       {{3, 1}},
       false,
       true,
       {"", " Error - both or neither of arguments LowBound (F) and",
        " iType (T) should be present. Stop in routine", " CalcLowBounds."}},
  };
  for (const Case& c : cases) {
    List l({});
    for (auto [t, s] : c.vars) l.L(t, ++l.L(t, 0)) = s;
    real one = 0;
    const int64 type = 3;
    // A status other than -1 marks a stop, and records holds the lines of its message.
    const auto s = eraz_test::capture_stop(
        [&] { CALCLOWBOUNDS(l.L, nullptr, c.low ? &one : nullptr, c.type ? &type : nullptr); });
    EXPECT_NE(s.status, -1) << c.what;
    EXPECT_EQ(s.records, c.records) << c.what;
  }
}

}  // namespace
