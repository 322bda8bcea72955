// Salt solutions solved in-process with the DOD coefficients (298.15 K, a
// fixed relative humidity, trace gases kept out, a start point of the test's
// own in place of the starting estimates):
// the molality against measured water activities, and the relative humidity
// at which the solid salt dissolves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_support.h"
#include "common/controlanddiagnostics.h"
#include "platform/fformat.h"
#include "solver/solve_support.h"
#include "thermo/workandbounds_data.h"

namespace {

using WORKANDBOUNDS_DATA::MOLES_SPECIES_WORK;

real rel(real a, real b) { return fort::abs(a - b) / fort::abs(b); }

constexpr real kMw = 0.0180152Q;  // kg/mol

// Amounts of the primaries on the problem line: H+, NH4+, Na+, SO4--, NO3-,
// Cl- (mol); trace gases kept out.
struct Salt {
  const char* name;
  const char* model;  // a model type that has the salt's ions
  real h, nh4, na, so4, no3, cl;
  real amount;  // mol of salt
  int64 solid = 0;  // the salt's own solid, where it dissolves incongruently
};

class SolvedSolution : public solver_test::SolverTest {
 protected:
  void start_run(const char* model) {
    solver_test::fresh_run(model);
    activity_test::reset_activity_models();
  }

  // Solves the salt at relative humidity RH from a solution of molality m0
  // with every solid at 0; false when the try failed.
  bool solve(const Salt& s, real RH, real m0) {
    start_run(s.model);
    const std::string line = fort::format("(F7.2,' 1.0 1.0 1 0 ',F12.9,6(1X,ES16.8),' 0.0 0.0 0.0  4 4 4 4 4  0')",
                                          298.15Q, RH, s.h, s.nh4, s.na, s.so4, s.no3, s.cl);
    build(p, line);
    // The salt dissolved in water at molality m0, with traces of the minor
    // species that keep every balance: water dissociated, a little NH4+ as
    // NH3 and SO4-- as HSO4-; every solid 0.
    const real oh = 1e-12Q * s.amount;
    const real nh3 = listed(3, 2) ? 1e-4Q * p.MOLES(1, 2) : 0;
    const real hso4 = listed(2, 1) ? 1e-6Q * p.MOLES(2, 2) : 0;
    solver_test::StartPoint start;
    for (const int64 t : {1, 2, 3})
      for (int64 j = 1; j <= p.LIST(t, 0); ++j) start.push_back({{t, p.LIST(t, j)}, p.MOLES(t, p.LIST(t, j))});
    for (auto& [k, n] : start) {
      if (k == std::array<int64, 2>{1, 1}) n = p.MOLES(1, 1) + (nh3 + oh) - hso4;
      if (k == std::array<int64, 2>{1, 2}) n -= nh3;
      if (k == std::array<int64, 2>{2, 1}) n = hso4;
      if (k == std::array<int64, 2>{2, 2}) n -= hso4;
      if (k == std::array<int64, 2>{2, 6}) n = oh;
      if (k == std::array<int64, 2>{3, 1}) n = s.amount / (m0 * kMw);
      if (k == std::array<int64, 2>{3, 2}) n = nh3;
    }
    for (int64 j = 1; j <= p.LIST(4, 0); ++j) start.push_back({{4, p.LIST(4, j)}, 0});
    for (int64 j = 1; j <= p.LIST(5, 0); ++j) start.push_back({{5, p.LIST(5, j)}, 1e-6Q * s.amount});
    bool err = true;
    const input_test::Outcome o = solver_test::try_from(p, start, err);
    EXPECT_FALSE(o.stopped) << o.text;
    return !o.stopped && !err;
  }

  bool listed(int64 t, int64 i) const {
    for (int64 j = 1; j <= p.LIST(t, 0); ++j)
      if (p.LIST(t, j) == i) return true;
    return false;
  }

  // Every solid together, or solid ONLY alone.
  real solid_total(int64 only = 0) const {
    real sum = 0;
    for (int64 j = 1; j <= p.LIST(4, 0); ++j)
      if (only == 0 || p.LIST(4, j) == only) sum += MOLES_SPECIES_WORK(4, p.LIST(4, j));
    return sum;
  }

  solver_test::ProblemArrays p;
};

// Model types: "trop" for the ammonium salts without Cl-; it admits neither
// Na+ nor Cl- with NH4+, so those salts take "25oC" (298.15 K as well).
const Salt kAmmoniumSulphate{"(NH4)2SO4", "trop", 0, 2e-3Q, 0, 1e-3Q, 0, 0, 1e-3Q};
const Salt kSodiumChloride{"NaCl", "25oC", 0, 0, 1e-3Q, 0, 0, 1e-3Q, 1e-3Q};
const Salt kAmmoniumNitrate{"NH4NO3", "trop", 0, 1e-3Q, 0, 0, 1e-3Q, 0, 1e-3Q};
const Salt kAmmoniumChloride{"NH4Cl", "25oC", 0, 1e-3Q, 0, 0, 0, 1e-3Q, 1e-3Q};
// Letovicite: its saturated solution is strong in H+ and HSO4-, so where it
// dissolves depends on the interactions of those two ions. It dissolves
// incongruently, leaving some (NH4)2SO4 up to a higher humidity: its
// deliquescence is where solid 11 itself is gone.
const Salt kLetovicite{"(NH4)3H(SO4)2", "trop", 1e-3Q, 3e-3Q, 0, 2e-3Q, 0, 0, 1e-3Q, 11};
const Salt kSodiumNitrate{"NaNO3", "25oC", 0, 0, 1e-3Q, 0, 1e-3Q, 0, 1e-3Q};
// Sulfuric acid, whose water is set by the interactions of H+ with HSO4- and
// SO4--: HSO4- is most of its sulfate above 1 mol/kg.
const Salt kSulphuricAcid{"H2SO4", "trop", 2e-3Q, 0, 0, 1e-3Q, 0, 0, 1e-3Q};

// Molality (mol/kg) of a solution whose water activity is aw, by linear
// interpolation in a table of (m, a_w).
real interpolate(const std::vector<std::pair<real, real>>& table, real aw) {
  for (std::size_t k = 1; k < table.size(); ++k) {
    const auto [m0, a0] = table[k - 1];
    const auto [m1, a1] = table[k];
    if (aw <= a0 && aw >= a1) return m0 + (m1 - m0) * (a0 - aw) / (a0 - a1);
  }
  ADD_FAILURE() << "water activity outside the table";
  return 0;
}

// NaCl, 25 oC: osmotic coefficients of Robinson and Stokes, Electrolyte
// Solutions (2nd ed., 1959), Appendix 8.10, phi = 0.983, 1.045, 1.189, 1.271 at
// 2, 3, 5, 6 mol/kg; a_w = exp(-2 m phi Mw).
real nacl_molality(real aw) {
  std::vector<std::pair<real, real>> table;
  for (const auto& [m, phi] : {std::pair{2.0Q, 0.983Q}, {3.0Q, 1.045Q}, {5.0Q, 1.189Q}, {6.0Q, 1.271Q}})
    table.push_back({m, fort::exp(-2 * m * phi * kMw)});
  return interpolate(table, aw);
}

// (NH4)2SO4, 25 oC: the water activity polynomial in the weight percent x of
// Tang and Munkelwitz, J. Geophys. Res. 99 (1994) 18801,
// a_w = 1 - 2.715e-3 x + 3.113e-5 x^2 - 2.336e-6 x^3 + 1.412e-8 x^4, solved
// for x by bisection; 132.14 g/mol.
real ammonium_sulphate_molality(real aw) {
  auto poly = [](real x) { return 1 + x * (-2.715e-3Q + x * (3.113e-5Q + x * (-2.336e-6Q + x * 1.412e-8Q))); };
  real lo = 0, hi = 60;
  for (int k = 0; k < 120; ++k) {
    const real mid = (lo + hi) / 2;
    (poly(mid) > aw ? lo : hi) = mid;
  }
  const real w = lo / 100;
  return w / (0.13214Q * (1 - w));
}

TEST_F(SolvedSolution, MolalitiesMatchMeasuredWaterActivities) {
  struct Case {
    const Salt* salt;
    real RH;
    real measured;
  };
  for (const Case& c : {Case{&kSodiumChloride, 0.80Q, nacl_molality(0.80Q)},
                        Case{&kSodiumChloride, 0.90Q, nacl_molality(0.90Q)},
                        Case{&kAmmoniumSulphate, 0.85Q, ammonium_sulphate_molality(0.85Q)}}) {
    SCOPED_TRACE(std::string(c.salt->name) + " at RH " + fort::format("(F5.2)", c.RH));
    ASSERT_TRUE(solve(*c.salt, c.RH, 4));
    EXPECT_EQ(CONTROLANDDIAGNOSTICS::iFail, 0);
    EXPECT_LT(solid_total(), 1e-20Q);
    const real m = c.salt->amount / (MOLES_SPECIES_WORK(3, 1) * kMw);
    EXPECT_LT(rel(m, c.measured), 0.02Q)
        << "computed " << fort::format("(F8.4)", m) << " measured " << fort::format("(F8.4)", c.measured);
  }
}

// The deliquescence relative humidity, bracketed to 0.001 between a
// humidity at which solid salt remains and one at which none does, against
// Seinfeld and Pandis, Atmospheric Chemistry and Physics (2nd ed., 2006),
// deliquescence relative humidities at 298 K.
TEST_F(SolvedSolution, SaltsDeliquesceAtTheirMeasuredHumidity) {
  struct Case {
    const Salt* salt;
    real measured;
  };
  for (const Case& c : {Case{&kAmmoniumSulphate, 0.799Q}, Case{&kSodiumChloride, 0.753Q},
                        Case{&kAmmoniumNitrate, 0.618Q}, Case{&kAmmoniumChloride, 0.771Q},
                        Case{&kSodiumNitrate, 0.743Q}, Case{&kLetovicite, 0.690Q}}) {
    SCOPED_TRACE(c.salt->name);
    auto solid_remains = [&](real RH) {
      solve(*c.salt, RH, 4);
      return solid_total(c.salt->solid) > 1e-3Q * c.salt->amount;
    };
    real wet = c.measured + 0.03Q, dry = c.measured - 0.03Q;
    ASSERT_TRUE(solid_remains(dry));
    ASSERT_FALSE(solid_remains(wet));
    while (wet - dry > 0.001Q) {
      const real mid = (wet + dry) / 2;
      (solid_remains(mid) ? dry : wet) = mid;
    }
    const real drh = (wet + dry) / 2;
    EXPECT_LT(fort::abs(drh - c.measured), 0.005Q) << "computed " << fort::format("(F6.4)", drh);
  }
}

// Sulfuric acid at 298.15 K: the molality at a fixed relative humidity
// against the strengths that give that humidity, R. E. Wilson, Ind. Eng.
// Chem. 13 (1921) 326 (a critical compilation of the vapour pressures of
// water over the acid; as the constant-humidity solutions of the CRC
// Handbook): 17.91, 26.79, 33.09, 38.35 and 43.10 % H2SO4 by weight at RH
// 0.90, 0.80, 0.70, 0.60 and 0.50; 98.079 g/mol. From 2 to 8 mol/kg, most of
// the sulfate HSO4-, the water is set by the interactions of H+ with HSO4-
// and SO4--, each parameter set its own ("trop" for Models I to III, "friese"
// for Model IV). The compiled humidities agree to about 0.1 %, which at
// these strengths is 0.2 % (RH 0.50) to 0.8 % (RH 0.90) of the molality;
// the tolerance of 1 % holds that, where a change of a few per cent in one
// of the coefficients moves the molality by more.
TEST_F(SolvedSolution, SulphuricAcidTakesUpTheMeasuredWater) {
  struct Case {
    real RH, weightPercent;
  };
  const Case cases[] = {{0.95Q, 11.02Q}, {0.90Q, 17.91Q}, {0.85Q, 22.88Q}, {0.80Q, 26.79Q},
                        {0.70Q, 33.09Q}, {0.60Q, 38.35Q}, {0.50Q, 43.10Q}};
  for (const char* model : {"trop", "friese"}) {
    Salt acid = kSulphuricAcid;
    acid.model = model;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(model) + " at RH " + fort::format("(F4.2)", c.RH));
      ASSERT_TRUE(solve(acid, c.RH, 4));
      const real w = c.weightPercent / 100;
      const real measured = w / (0.098079Q * (1 - w));
      const real m = acid.amount / (MOLES_SPECIES_WORK(3, 1) * kMw);
      EXPECT_LT(rel(m, measured), 0.01Q)
          << "computed " << fort::format("(F8.4)", m) << " measured " << fort::format("(F8.4)", measured);
    }
  }
}

}  // namespace
