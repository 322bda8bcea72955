// Lines at the edges of what the input check accepts, among them alkaline
// solutions (NaOH, NH3 in water) with water to spare and with a trace of
// water: each is either solved (the run goes on, every primary species of the
// result balances what the line gave within 1e-6, and a result that breaks a
// condition of equilibrium carries an error letter) or refused by the input
// check with a message that names the problem, the field, the value entered
// and what is allowed; salts in a trace of water whose acid gases would
// take more H+ from it than it holds, solved with each liquid phase neutral.
// Then alkaline solutions at a fixed humidity held to the physics: the water
// activity is the humidity, and the pH is the one that the ion product of
// water (and, for NH3, the dissociation constant of NH4+) gives with the base
// and the water of the solution.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/solved_or_refused.h"
#include "platform/fformat.h"
#include "support/equilibrium_check.h"
#include "support/problem_runner.h"

namespace {

using eraz_test::expect_solved_or_refused;
using eraz_test::Line;
using eraz_test::SolvedProblem;

// NaOH at a fixed humidity, each humidity with 1e-10 to 1 mol; NaOH with
// water kept from the gas (options 3 and 4), 1e-24 to 1e-8 mol of it.
std::vector<Line> sodium_hydroxide(const std::vector<const char*>& humidities) {
  std::vector<Line> lines;
  for (const char* rh : humidities)
    for (const char* n : {"1e-10", "1e-7", "1e-4", "1"})
      lines.push_back({std::string("298.15 1.0 1.0 1 0 ") + rh + " 0 0 " + n + " 0 0 0 0 " + n + " 0 0 0 0 0 0 0", {}});
  for (const char* option : {"3", "4"})
    for (const char* water : {"1e-24", "1e-16", "1e-8"})
      for (const char* n : {"1e-7", "1"})
        lines.push_back({std::string("298.15 1.0 1.0 ") + option + " 0 " + water + " 0 0 " + n + " 0 0 0 0 " + n +
                             " 0 0 0 0 0 0 0",
                         {}});
  return lines;
}

TEST(LinesSolvedOrRefused, ModelIII) {
  expect_solved_or_refused("Model III", sodium_hydroxide({"0.3", "0.5", "0.8", "0.99"}));
}

TEST(LinesSolvedOrRefused, ModelIV) {
  std::vector<Line> lines = sodium_hydroxide({"0.6", "0.8", "0.99"});
  // Below 0.60 the model does not hold sodium: refused, showing the value.
  lines.push_back({"298.15 1.0 1.0 1 0 0.5 0 0 1e-7 0 0 0 0 1e-7 0 0 0 0 0 0 0",
                   {"relative humidities from 0.60", "humidity entered is 0.5)"}});
  lines.push_back({"298.15 1.0 1.0 1 0 0.5999999 0 0 1e-7 0 0 0 0 1e-7 0 0 0 0 0 0 0",
                   {"relative humidities from 0.6000000", "humidity entered is 0.5999999"}});
  lines.push_back({"250.0 1.0 1.0 1 0 0.7 0 0 1e-7 0 0 0 0 1e-7 0 0 0 0 0 0 0",
                   {"temperatures from 263.15 K", "temperature entered is 250.0 K"}});
  // The temperature before the humidity over ice, whose vapour pressures
  // hold only within the model's range.
  lines.push_back({"100.0 1.0 1.0 -1 0 0 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
                   {"temperature (100.0 K)", "permitted range of 180.00 to 330.00 K"}});
  expect_solved_or_refused("Model IV", lines);
}

TEST(LinesSolvedOrRefused, ModelII) {
  expect_solved_or_refused(
      "Model II",
      {
          // NH3 alone in a trace of water kept from the gas.
          {"298.15 1.0 1.0 3 0 1e-24 0 0 0 0 0 0 0 0 1e-7 0 0 0 0 0 0", {}},
          {"298.15 1.0 1.0 3 0 1e-24 0 0 0 0 0 0 0 0 0.5 0 0 0 0 0 0", {}},
          {"298.15 1.0 1.0 4 0 1e-24 0 0 0 0 0 0 0 0 1e-7 0 0 0 0 0 0", {}},
          // Resized a hundred thousand times smaller, NH4+ giving H+ to NH3(g).
          {"298.15 1.0 1.0 4 -1 1e5 9.65267e-06 4.5054e-07 0 5.051605e-06 0 0 0 0 0 0 0 0 0 0 0", {}},
          // Once flagged after their tries: now they may still carry a letter.
          {"250.0 1.0 1.0 2 0 1e4 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0", {}},
          {"298.15 1.0 1.0 3 0 1e-14 0 4e-17 0 2e-17 0 0 0 0 0 0 0 0 0 0 0", {}},
          // A water pressure not below the total pressure, and temperatures
          // that print as their limits at two decimals.
          {"298.15 0.01 0.1 1 0 0.8 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
           {"pressure (0.01 atm, field 2) is not above the partial pressure of water (0.2500E-01 atm)",
            "humidity (0.8, field 6)", "Give a pressure (field 2) above that partial pressure"}},
          {"179.99998 1.0 1.0 1 0 0.3 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
           {"temperature (179.99998 K)", "permitted range of 179.99999 to 330.00001 K"}},
          {"330.00002 1.0 1.0 1 0 0.3 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
           {"temperature (330.00002 K)", "permitted range of 179.99999 to 330.00001 K"}},
      });
}

TEST(LinesSolvedOrRefused, ModelI) {
  // Found by the fuzzer: NH3 with HNO3 and HBr in 1e-24 mol of water, which
  // is ammonium beside bromide, as NH3 dissolves as NH4+.
  expect_solved_or_refused("Model I", {{"2.2339d+02  0.678049 , 4.826748622608693, 4 1  1e-24 , 5.975D-02, 0.0 0 , "
                                        "0.0  4.882D-02, 0  0.010933087573619786  0.0E0 5.7408d-01 , 0, 0  4 4 0 0",
                                        {"Cl- and Br- not permitted in this model", "when NH4+ is also present",
                                         "Br- (field 13) with NH4+ (from NH3, field 15, and H+, field 7)"}}});
}

// Sodium salts, with NH3 or without, in a trace of water kept from the gas
// (6e-24 to 2e-14 mol, beside up to 3e-2 mol of salt): the acid gases that
// leave the solution and the NH3 that becomes NH4+ take their H+ from the
// water, in the first estimate of the speciation more of it than there is.
// Each is solved, every primary and the water adding up to what the line
// gave, each liquid phase neutral, and a result that breaks a condition of
// equilibrium carries an error letter (the H+ that such an alkaline drop
// holds may lie below the optimiser's bounds, and its gases then miss their
// pressures).
TEST(LinesSolvedOrRefused, SaltsInATraceOfWater) {
  struct Case {
    const char* model;
    const char* line;
  };
  const Case cases[] = {
      {"Model III", "298.15 0.07803 1 3 1 2.18338e-20 0.0 0.0 90341e-13 0.0 24e-13 90317e-13 0.0 0.0 7e-13 0 0 0 0 0 0"},
      {"Model III", "298.15 1 1 4 0 1.4862e-19 0.0 0.0 151e-11 0.0 151e-11 0.0 0.0 0.0 46984e-11 0 0 4 0 3 0"},
      {"Model III", "298.15 0.5832 1 4 1 1.64679e-14 0.0 0.0 298122e-7 0.0 297600e-7 522e-7 0.0 0.0 554e-7 0 0 0 0 0 0"},
      {"Model IV", "286.30 1.877 1 4 0 2.07309e-19 0.0 0.0 88509e-11 0.0 14853e-11 73656e-11 0.0 0.0 3080e-11 "
                   "0 0 0 0 0 5 3 3 4 3 5 3 6 3 7 3"},
      {"Model IV", "285.36 1 1 4 1 6.12683e-24 0.0 0.0 33e-4 7e-4 3e-4 16e-4 0.0 0.0 0.0 0 0 0 0 0 1 28 4"},
      {"Model IV", "289.89 0.1408 1 3 0 2.53813e-23 0.0 0.0 50486e-9 25243e-9 0.0 0.0 0.0 0.0 4e-9 3 3 3 3 3 1 22 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ": " + c.line);
    const std::vector<SolvedProblem> r = eraz_test::run_problems(c.model, {c.line});
    EXPECT_FALSE(r.at(0).stopped) << r[0].stopMessage;
    if (r[0].stopped) continue;
    EXPECT_EQ(eraz_test::unbalanced(r[0]), "");
    const auto violations = eraz_test::equilibrium_violations(r[0].state);
    for (const eraz_test::Violation& v : violations) {
      EXPECT_NE(v.kind, eraz_test::kChargeBalance) << v.detail;
      EXPECT_NE(v.kind, eraz_test::kMassBalance) << v.detail;
    }
    if (!violations.empty()) {
      EXPECT_NE(r[0].err, "") << eraz_test::describe(violations);
    }
  }
}

// A refused line whose message advises a value: the model, the line, the
// field (1 to 21) the advice changes and the pattern of the advised value
// in the message, its lines joined.
struct Advised {
  const char* model;
  std::string line;
  std::size_t field;
  const char* pattern;
};

// The line with field k (1 to 21) given `value`.
std::string with_field(const std::string& line, std::size_t k, const std::string& value) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  fields.at(k - 1) = value;
  std::string out;
  for (const std::string& f : fields) out += (out.empty() ? "" : " ") + f;
  return out;
}

// The value each refusal advises, given in its field, makes a line that is
// solved: the warmest temperature of the humidity over ice (from 273.14 K,
// where that humidity passes 0.9999, and from 273.15 K), the least water of
// option 2 (rounded up, not down), a humidity given as a percentage as its
// fraction, and a temperature in degrees Celsius and a pressure in hPa in
// the line's units.
TEST(RefusalAdvice, FollowedTheLineIsSolved) {
  const char* const kWarmest = "Give a temperature \\(field 1\\) of at most ([0-9.]+) K";
  const char* const kLeastWater = "Give at least ([0-9.E+-]+) moles of water";
  const std::string overIce = " 1.0 1.0 -1 0 0 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 1 1 3";
  const std::string sulfate = " 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0";
  const Advised cases[] = {
      {"Model I", "273.14" + overIce, 1, kWarmest},
      {"Model II", "273.14" + overIce, 1, kWarmest},
      {"Model IV", "273.14" + overIce, 1, kWarmest},
      {"Model II", "273.15" + overIce, 1, kWarmest},
      {"Model IV", "273.15" + overIce, 1, kWarmest},
      {"Model II", "298.15 1.0 1.0 2 0 1e-24 0 2e-07 0 1e-07 0 0 0 0 0 0 0 0 0 0 0", 6, kLeastWater},
      {"Model IV", "298.15 1.0 1.0 2 0 1e-24 0 2e-07 1e-07 1e-07 0 1e-07 0 0 0 0 0 0 0 0 0", 6, kLeastWater},
      {"Model II", "298.15 1.0 1.0 1 0 80" + sulfate, 6, "80 % is ([0-9.]+)\\."},
      {"Model II", "25 1.0 1.0 1 0 0.8" + sulfate, 1, "Celsius, which is ([0-9.]+) K"},
      {"Model III", "25 1.0 1.0 1 0 0.8" + sulfate, 1, "Celsius, which is ([0-9.]+) K"},
      {"Model II", "298.15 1013 1.0 1 0 0.8" + sulfate, 2, "hPa \\(mbar\\), which is ([0-9.]+) atm"},
  };
  for (const Advised& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ": " + c.line);
    const std::vector<SolvedProblem> refused = eraz_test::run_problems(c.model, {c.line});
    ASSERT_TRUE(refused.at(0).stopped);
    std::string message = refused[0].stopMessage;
    for (std::size_t at; (at = message.find("\n ")) != std::string::npos;) message.replace(at, 2, " ");
    std::smatch advised;
    ASSERT_TRUE(std::regex_search(message, advised, std::regex(c.pattern))) << message;
    expect_solved_or_refused(c.model, {{with_field(c.line, c.field, advised[1].str()), {}}});
  }
}

}  // namespace

namespace {

// The aqueous phase of a result: its water in kg, the mole fraction of its
// water, and the molality-scale activity coefficient of a solute (the
// program's are on the mole-fraction scale: gamma = f x_w).
struct Aqueous {
  const eraz_test::SolvedState& s;
  real total() const {
    real n = 0;
    for (int64 t = 1; t <= 3; ++t)
      for (int64 i = 1; i <= 60; ++i) n = n + s.moles(t, i);
    return n;
  }
  real kg() const { return s.moles(3, 1) * 0.0180152Q; }
  real xw() const { return s.moles(3, 1) / total(); }
  real aw() const { return s.act(3, 1) * xw(); }
  real molality(int64 t, int64 i) const { return s.moles(t, i) / kg(); }
  real gamma(int64 t, int64 i) const { return s.act(t, i) * xw(); }
  real pH() const { return -fort::log10(gamma(1, 1) * molality(1, 1)); }
};

// Published constants at 25 °C, molality scale: the ion product of water,
// pKw = 13.995 (Bandura and Lvov, J. Phys. Chem. Ref. Data 35 (2006) 15, at
// 0.1 MPa), and the dissociation constant of NH4+, pKa = 9.245 (Bates and
// Pinching, J. Res. Natl. Bur. Stand. 42 (1949) 419).
constexpr real kPKw = 13.995Q;
constexpr real kPKaAmmonium = 9.245Q;
// The models' own constants lie within a few thousandths of a pH unit of
// these (the ion product of Model III is 1.002e-14, pKw 13.999): the pH of
// a result may differ from the expected one by at most 0.01.
constexpr real kPHTolerance = 0.01Q;
// The water activity of a fixed-humidity solution equals the humidity to the
// optimiser's accuracy, far within this.
constexpr real kWaterActivityTolerance = 1.0E-6Q;

// The solution of the problem: solved, without a letter, with a liquid phase
// whose water activity is the humidity.
const eraz_test::SolvedState& solution(const SolvedProblem& r) {
  EXPECT_FALSE(r.stopped) << r.stopMessage;
  EXPECT_EQ(r.err, "");
  const Aqueous a{r.state};
  EXPECT_GT(r.state.moles(3, 1), 0);
  EXPECT_LE(fort::abs(a.aw() - r.state.RH), kWaterActivityTolerance * r.state.RH)
      << fort::format("(2F12.8)", a.aw(), r.state.RH);
  return r.state;
}

// NaOH at fixed humidities: all its OH- is free, so the OH- molality is the
// NaOH over the water of the solution, and the ion product of water,
// aH aOH = Kw aw, gives the pH with the solution's activity coefficient of
// OH-: pH = pKw - log10(aw) + log10(gamma_OH mOH).
void expect_sodium_hydroxide(const char* model, const std::vector<const char*>& humidities) {
  std::vector<std::string> lines;
  for (const char* rh : humidities)
    lines.push_back(std::string("298.15 1.0 1.0 1 0 ") + rh + " 0 0 1e-7 0 0 0 0 1e-7 0 0 0 0 0 0 0");
  const std::vector<SolvedProblem> results = eraz_test::run_problems(model, lines);
  for (const SolvedProblem& r : results) {
    SCOPED_TRACE(std::string(model) + ": " + r.line);
    const Aqueous a{solution(r)};
    const real mOH = 1.0E-7Q / a.kg();
    const real expected = kPKw - fort::log10(a.aw()) + fort::log10(a.gamma(2, 6) * mOH);
    EXPECT_LE(fort::abs(a.pH() - expected), kPHTolerance) << fort::format("(2F10.5)", a.pH(), expected);
    EXPECT_GT(a.pH(), 14);  // a strong base of several mol/kg
  }
}

TEST(AlkalineSolutions, SodiumHydroxideInModelIII) { expect_sodium_hydroxide("Model III", {"0.5", "0.8", "0.95"}); }

TEST(AlkalineSolutions, SodiumHydroxideInModelIV) { expect_sodium_hydroxide("Model IV", {"0.7", "0.9"}); }

// NH3 at a fixed humidity, kept from the gas: all of it stays in the
// solution, as NH3 or NH4+. With the charge balance mNH4 + mH = mOH, the ion
// product of water and the dissociation of NH4+,
//   aH aOH = Kw aw,   aNH3 aH = Ka aNH4,   mNH3 + mNH4 = NH3 given / water,
// fix the free H+; it is found by bisection on log mH with the solution's
// activity coefficients.
TEST(AlkalineSolutions, AmmoniaInModelII) {
  const std::vector<SolvedProblem> results = eraz_test::run_problems(
      "Model II", {"298.15 1.0 1.0 1 0 0.8 0 0 0 0 0 0 0 0 1e-7 0 0 4 0 0 0",
                   "298.15 1.0 1.0 1 0 0.95 0 0 0 0 0 0 0 0 1e-7 0 0 4 0 0 0"});
  const real Kw = fort::pow(real(10), -kPKw), Ka = fort::pow(real(10), -kPKaAmmonium);
  for (const SolvedProblem& r : results) {
    SCOPED_TRACE(r.line);
    const Aqueous a{solution(r)};
    const real c = 1.0E-7Q / a.kg();
    const real gH = a.gamma(1, 1), gOH = a.gamma(2, 6), gNH4 = a.gamma(1, 2), gNH3 = a.gamma(3, 2);
    // Too much NH4+ for the NH3 left is positive, too little negative; it
    // falls as mH rises.
    auto excess = [&](real mH) {
      const real mOH = Kw * a.aw() / (gH * gOH * mH);
      const real mNH4 = mOH - mH;
      return Ka * gNH4 * mNH4 - gNH3 * (c - mNH4) * gH * mH;
    };
    real lo = fort::log(1.0E-20Q), hi = fort::log(1.0E-7Q);
    ASSERT_GT(excess(fort::exp(lo)), 0);
    ASSERT_LT(excess(fort::exp(hi)), 0);
    for (int k = 0; k < 200; ++k) {
      const real mid = (lo + hi) / 2;
      (excess(fort::exp(mid)) > 0 ? lo : hi) = mid;
    }
    const real expected = -fort::log10(gH * fort::exp(lo));
    EXPECT_LE(fort::abs(a.pH() - expected), kPHTolerance) << fort::format("(2F10.5)", a.pH(), expected);
    EXPECT_GT(a.pH(), 11);
    EXPECT_LT(a.pH(), 14);
  }
}

}  // namespace
