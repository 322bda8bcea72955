// What README.md says of reading the results, on runs of eraz: a gas's
// pressure is its share of the total pressure, beside the air the volume
// holds and the water vapour; the activity coefficients of the report are on
// the mole-fraction basis, and times the mole fraction of water give the
// molality basis of the pH; with the water options 3 and 4 the heading's
// humidity is the water activity of the solution, and only option 4 gives
// the vapour pressure as a table column (over a liquid or a solid whose line
// gives it, not over ice); the report's saturation ratios cover every solid
// but those switched off with option 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/modeldefinition.h"
#include "examples/examples_support.h"

namespace {

using namespace examples_test;

class ReadmeResults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(built("eraz"))) GTEST_SKIP() << "eraz is not built";
    dir_ = eraz_test::fresh_folder("readme_results");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  // Runs the problem lines in Model II, or in the model named.
  void run(const std::vector<std::string>& lines, const std::string& model = "Model II") {
    std::string dat = std::string(MODELDEFINITION::kModelPrompt) + " " + model + "\n#####\n";
    for (const std::string& l : lines) dat += l + "\n";
    eraz_test::write_file((dir_ / "dozi.dat").string(), dat + "END\n");
    ASSERT_EQ(run_in(dir_, "'" + built("eraz").string() + "'"), 0) << text_of(dir_ / "dozi.rs1");
  }
  // RH and pH2O of the heading line "RH     = 0.98045 [pH2O =  0.30643E-01 atm]"
  // of the report of problem `row`.
  void heading(const std::vector<Records>& reports, std::size_t row, real& rh, real& p) const {
    for (const std::string& l : reports.at(row - 1)) {
      if (l.rfind(" RH     = ", 0) != 0) continue;
      const std::vector<std::string> w = words(l);
      ASSERT_GE(w.size(), 6u) << l;
      rh = number(w[2]);
      p = number(w[5]);
      return;
    }
    ADD_FAILURE() << "no RH line in the heading of problem " << row;
  }
  fs::path dir_;
};

// The gas constant in m3 atm / (mol K).
constexpr real kR = 8.20574e-5Q;

// HNO3 entered as its ions, all of it in the gas: its pressure is
// n R T / V times (1 - pH2O / P), the water vapour taking its share of the
// total pressure P, at a fixed humidity and with a total of water alike.
TEST_F(ReadmeResults, AGasPressureIsItsShareOfTheTotalPressure) {
  struct Case {
    real T, P, V;
    const char* water;  // water option, dissociation and value
  };
  const Case cases[] = {{298.15Q, 1, 1, "1 0 0.50"}, {260, 0.5Q, 2, "1 0 0.80"}, {310, 2, 0.5Q, "2 0 0.2"}};
  std::vector<std::string> lines;
  for (const Case& c : cases)
    lines.push_back(fort::format("(F6.2,1X,F4.2,1X,F4.2)", c.T, c.P, c.V) + " " + c.water +
                    " 1e-8 0 0 0 1e-8 0 0 0 0 0 0 0 0 0 0");
  run(lines);
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  ASSERT_EQ(r3a.rows(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(lines[k]);
    const std::size_t row = k + 1;
    const real n = r2a.value("n_HNO3(g)", row), pH2O = r3a.value("p_H2O(g)", row);
    EXPECT_GT(n, 0.99e-8Q);
    EXPECT_GT(pH2O, 0);
    const real expected = n * kR * c.T / c.V * (1 - pH2O / c.P);
    EXPECT_LT(fabsq(r3a.value("p_HNO3(g)", row) / expected - 1), 1e-4Q)
        << fort::format("(2ES14.6)", r3a.value("p_HNO3(g)", row), expected);
  }
  // The numbers the README gives for the first line.
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_FALSE(reports.empty());
  bool found = false;
  for (const std::string& l : reports[0]) found = found || (l.find("2.4083E-10") != std::string::npos && l.find("HNO3(g)") != std::string::npos);
  EXPECT_TRUE(found);
}

// Sulfuric acid and ammonium bisulfate solutions at 298.15 K: with the
// activity coefficients f of dozi.r3a times the mole fraction of water, the
// molalities give the dissociation constant of HSO4-, 0.0105 mol/kg (Clegg,
// Rard and Pitzer, J. Chem. Soc. Faraday Trans. 90 (1994) 1875); f alone
// would be off by that mole fraction. The README's pH, -log10(m_H f_H x_H2O),
// is taken on the same basis; for its example, -0.44.
TEST_F(ReadmeResults, TheActivityCoefficientsTimesTheWaterFractionAreOnTheMolalityBasis) {
  const std::vector<std::string> lines = {"298.15 1 1 1 0 0.90 2e-7 0 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
                                          "298.15 1 1 1 0 0.70 2e-7 0 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
                                          "298.15 1 1 1 0 0.90 1e-7 1e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0"};
  run(lines);
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  ASSERT_EQ(r3a.rows(), lines.size());
  for (std::size_t row = 1; row <= lines.size(); ++row) {
    SCOPED_TRACE(lines[row - 1]);
    EXPECT_EQ(r2a.field("Err", row), "");
    const real xw = r3a.value("x_H2O(aq)", row);
    auto activity = [&](const std::string& ion) {
      return r3a.value("m_" + ion + "(aq)", row) * r3a.value("f_" + ion + "(aq)", row) * xw;
    };
    const real K = activity("H") * activity("SO4") / activity("HSO4");
    EXPECT_LT(fabsq(K / 0.0105Q - 1), 0.01Q) << "K = " << fort::format("(ES12.4)", K);
    EXPECT_LT(xw, 0.95Q);  // far enough from 1 that the basis shows
  }
  EXPECT_LT(fabsq(-log10q(r3a.value("m_H(aq)", 1) * r3a.value("f_H(aq)", 1) * r3a.value("x_H2O(aq)", 1)) + 0.44Q),
            0.005Q);
}

// (NH4)2SO4 with a total of water, 1e-5 mol, at 298.15 K: with option 3 or 4
// the heading's humidity is the water activity of the solution and its pH2O
// that humidity times the vapour pressure of water (found from a line at a
// fixed humidity); no vapour forms, and only option 4 fills p_H2O(g).
TEST_F(ReadmeResults, WithoutVapourTheHeadingGivesTheWaterActivityOfTheSolution) {
  run({"298.15 1 1 3 0 1e-5 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
       "298.15 1 1 4 0 1e-5 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0",
       "298.15 1 1 1 0 0.50 0 2e-7 0 1e-7 0 0 0 0 0 0 0 0 0 0 0"});
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), 3u);
  real rh = 0, p = 0;
  heading(reports, 3, rh, p);
  const real p0 = p / rh;
  for (std::size_t row = 1; row <= 2; ++row) {
    SCOPED_TRACE(row == 1 ? "option 3" : "option 4");
    heading(reports, row, rh, p);
    const real aw = r3a.value("x_H2O(aq)", row) * r3a.value("f_H2O(aq)", row);
    EXPECT_GT(aw, 0.9Q);
    EXPECT_LT(aw, 1);
    EXPECT_LT(fabsq(rh / aw - 1), 1e-4Q);
    EXPECT_LT(fabsq(p / (aw * p0) - 1), 1e-4Q);
    EXPECT_LT(fabsq(r2a.value("RH", row) / aw - 1), 1e-4Q);
    EXPECT_EQ(r2a.value("n_H2O(g)", row), 0);
  }
  EXPECT_EQ(r3a.value("p_H2O(g)", 1), 0);
  EXPECT_LT(fabsq(r3a.value("p_H2O(g)", 2) / p - 1), 1e-4Q);
}

// The gases that a warning of the report lists: the words ending in "(g)" of
// the records after the first record holding `marker` and up to the next
// empty record after the one that ends "below:".
std::vector<std::string> listed_gases(const Records& report, const std::string& marker) {
  std::vector<std::string> gases;
  auto at = std::find_if(report.begin(), report.end(), [&](const std::string& l) { return l.find(marker) != std::string::npos; });
  while (at != report.end() && !at->ends_with("below:")) ++at;
  for (at = at == report.end() ? at : at + 1; at != report.end() && !at->empty(); ++at)
    for (const std::string& w : words(*at))
      if (w.ends_with("(g)")) gases.push_back(w);
  return gases;
}

// The note of the gases near their lower bounds, and the one of the traces
// that the solver put below their bounds.
const char* const kNearBound = "Warning: the numbers of gas phase moles of";
const char* const kPutBelow = "Note: the numbers of gas phase moles of";

// Option 4 without a liquid: the p_H2O(g) column holds the pressure of H2O(g)
// that a line of the report's pressures over solids gives, else 0. A nitric
// acid hydrate or HCl.3H2O gives one, and so does a sulfuric acid hydrate
// beside another, two solids that fix one pressure of the water between them.
// Over a sulfuric acid hydrate alone whose H2SO4(g) is no more than the
// sulfate of a trace of the next hydrate, which takes the water the acid
// leaves, the line gives the product and the column is 0, with no note of
// H2SO4(g) near its bound: H2SO4.H2O holds the H2SO4(g) that it holds beside
// H2SO4.2H2O. Ice has no line: with ice and ammonium sulfates the column is
// 0, while the heading gives the pressure of saturation over ice (that of a
// line at the humidity of saturation over ice, option -1); beside ice,
// HNO3.3H2O fixes that same pressure, as a solid that coexists with ice must.
TEST_F(ReadmeResults, WithoutALiquidTheVapourColumnOfOptionFourIsThePressureASolidLineGives) {
  enum Column { kIce, kProduct, kPressure, kPressureOfIce };
  struct Case {
    const char* line;
    std::set<std::string> solids;
    Column column;
  };
  const Case cases[] = {
      {"230 1 1 4 0 1e-3 0 2e-9 0 1e-9 0 0 0 0 0 0 0 0 0 0 0", {"H2O(s)", "(NH4)2SO4", "(NH4)3H(SO4)2"}, kIce},
      {"200 1 1 4 0 1e-9 2e-9 0 0 1e-9 0 0 0 0 0 0 0 0 0 0 0", {"H2SO4.H2O"}, kProduct},
      {"200 1 1 4 0 1.5e-9 2e-9 0 0 1e-9 0 0 0 0 0 0 0 0 0 0 0", {"H2SO4.H2O", "H2SO4.2H2O"}, kPressure},
      {"200 1 1 4 0 4e-9 2e-9 0 0 1e-9 0 0 0 0 0 0 0 0 0 0 0", {"H2SO4.4H2O"}, kProduct},
      {"200 1 1 4 0 6.5e-9 2e-9 0 0 1e-9 0 0 0 0 0 0 0 0 0 0 0", {"H2SO4.6.5H2O"}, kPressure},
      {"190 1 1 4 0 1e-6 1e-6 0 0 0 1e-6 0 0 0 0 0 0 0 0 0 0", {"HNO3.2H2O"}, kPressure},
      {"190 1 1 4 0 3e-6 1e-6 0 0 0 1e-6 0 0 0 0 0 0 0 0 0 0", {"H2O(s)", "HNO3.3H2O"}, kPressureOfIce},
      {"180 1 1 4 0 2.5e-6 1e-6 0 0 0 0 1e-6 0 0 0 0 0 0 0 0 0", {"HCl.3H2O"}, kPressure},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  lines.push_back("230 1 1 -1 0 0 0 2e-9 0 1e-9 0 0 0 0 0 0 0 0 0 0 0");
  run(lines);
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), lines.size());
  real rhIce = 0, pIce230 = 0;
  heading(reports, lines.size(), rhIce, pIce230);
  EXPECT_GT(pIce230, 0);
  const std::string block = "Pressure (atm) or Product           Reaction";
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.line);
    const std::size_t row = k + 1;
    EXPECT_EQ(r2a.value("Volume(aq)", row), 0);
    EXPECT_EQ(solid_names(r2a, row), c.solids);
    // The pressures of H2O(g) that the lines over the solids give, and
    // whether a line gives the product of the pressures of H2O(g) and another
    // gas.
    std::vector<real> fixed;
    bool product = false;
    const Records& report = reports[k];
    auto at = std::find_if(report.begin(), report.end(), [&](const std::string& l) { return l.find(block) != std::string::npos; });
    for (; at != report.end() && !at->empty(); ++at) {
      const std::vector<std::string> w = words(*at);
      if (w.size() >= 3 && w[1] == "atm." && w[2] == "H2O(g)") fixed.push_back(number(w[0]));
      product = product || at->rfind(" pH2O", 0) == 0;
    }
    // The heading's pressure, with ice (the hydrates alone hold all the water
    // otherwise, and the heading gives none).
    real rh = 0, p = 0;
    if (c.solids.contains("H2O(s)")) heading(reports, row, rh, p);
    const real column = r3a.value("p_H2O(g)", row);
    switch (c.column) {
      case kIce:
        EXPECT_LT(fabsq(p / pIce230 - 1), 1e-4Q);
        EXPECT_TRUE(fixed.empty());
        EXPECT_EQ(column, 0);
        break;
      case kProduct:
        EXPECT_TRUE(product);
        EXPECT_TRUE(fixed.empty());
        EXPECT_EQ(column, 0);
        EXPECT_TRUE(listed_gases(report, kNearBound).empty());
        EXPECT_TRUE(listed_gases(report, kPutBelow).empty());
        break;
      case kPressureOfIce:
        EXPECT_LT(fabsq(column / p - 1), 1e-3Q);
        [[fallthrough]];
      case kPressure:
        EXPECT_FALSE(fixed.empty());
        for (const real f : fixed) EXPECT_LT(fabsq(column / f - 1), 1e-4Q);
        break;
    }
  }
  // H2SO4.H2O alone holds the H2SO4(g) of H2SO4.H2O beside H2SO4.2H2O.
  EXPECT_LT(fabsq(r2a.value("n_H2SO4(g)", 2) / r2a.value("n_H2SO4(g)", 3) - 1), 1e-4Q);
}

// The letter G from a gas that the report lists near its lower bound: the
// gas holds the optimiser's bound, above its equilibrium amount, and the rest
// of the result stands. Over the liquid (Model IV, NaCl and (NH4)2SO4 at RH
// 0.87): H2SO4(g) at its bound has a pressure above the one over the liquid,
// while the water activity is the humidity and HCl(g) has the pressure over
// the liquid.
TEST_F(ReadmeResults, AGasAtItsLowerBoundGivesTheLetterGAndTheRestStands) {
  const char* const line = "268.15 1.0 1.0 1 0 0.87 0 2.0E-8 1.0E-8 1.0E-8 0 1.0E-8 0 0 0 0 0 3 0 0 0";
  run({line}, "Model IV");
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), 1u);
  const Records& report = reports[0];
  EXPECT_EQ(r2a.field("Err", 1), "G");
  const std::vector<std::string> atBound = listed_gases(report, kNearBound);
  EXPECT_EQ(atBound, std::vector<std::string>{"H2SO4(g)"});
  const std::map<std::string, real> gas = gas_block(report, "Moles         Pressure (atm)  Species", 1);
  EXPECT_GT(r2a.value("Volume(aq)", 1), 0);
  const std::vector<std::string> failed = listed_gases(report, "calculated from liquid phase activities");
  EXPECT_EQ(failed, atBound);
  const std::map<std::string, real> over = gas_block(report, "Pressure (atm)   Species     Equiv. Moles", 0);
  for (const std::string& g : failed) EXPECT_GT(gas.at(g), over.at(g)) << g;
  // The rest: the water and the other gases in equilibrium with the liquid.
  EXPECT_LT(fabsq(r3a.value("x_H2O(aq)", 1) * r3a.value("f_H2O(aq)", 1) / 0.87Q - 1), 0.005Q);
  EXPECT_GT(gas.size(), failed.size());
  for (const auto& [g, p] : gas)
    if (std::find(failed.begin(), failed.end(), g) == failed.end()) {
      EXPECT_LT(fabsq(p / over.at(g) - 1), 0.005Q) << g;
    }
}

// Without a liquid, a trace over a solid whose pressure the solid fixes
// below the bound: Model II, (NH4)2SO4 with 1e-8 mol of NH3 more at 230 K.
// Every try ends with H2SO4(g) at its bound of 2e-32 mol, the product of the
// pressures of NH3(g) and H2SO4(g) some 1.8e4 times the salt's constant; the
// solver puts the trace at the pressure that the salt fixes from the NH3
// (1.1e-36 mol), and the result passes: no letter. The report lists
// H2SO4(g) as put below its lower bound, not as near it, and its line over
// the solid gives the product, at the constant; NH3(g) holds the NH3 given
// beyond the salt, the salt all the sulfate.
TEST_F(ReadmeResults, ATraceThatASolidFixesBelowTheBoundIsPutThereWithoutALetter) {
  run({"230 1 1 1 0 0.30 0 2e-8 0 1e-8 0 0 0 0 1e-8 0 0 0 0 0 0"}, "Model II");
  const Table r2a(dir_ / "dozi.r2a"), r3a(dir_ / "dozi.r3a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), 1u);
  const Records& report = reports[0];
  EXPECT_EQ(r2a.field("Err", 1), "");
  EXPECT_EQ(r2a.value("Volume(aq)", 1), 0);
  EXPECT_EQ(listed_gases(report, kPutBelow), std::vector<std::string>{"H2SO4(g)"});
  EXPECT_TRUE(listed_gases(report, kNearBound).empty());
  EXPECT_TRUE(listed_gases(report, "over the solid(s) present by more than").empty());
  EXPECT_GT(r2a.value("n_H2SO4(g)", 1), 0);
  EXPECT_LT(r2a.value("n_H2SO4(g)", 1), 1e-34Q);
  // The product the solid fixes, from its line over the solids.
  const auto at = std::find_if(report.begin(), report.end(),
                               [](const std::string& l) { return l.rfind(" pNH3**2 * pH2SO4 =", 0) == 0; });
  ASSERT_NE(at, report.end());
  const real K = number(at->substr(19, at->find(',') - 19));
  const real pNH3 = r3a.value("p_NH3(g)", 1), pH2SO4 = r3a.value("p_H2SO4(g)", 1);
  EXPECT_LT(fabsq(pNH3 * pNH3 * pH2SO4 / K - 1), 1e-4Q);
  // The rest: NH3(g) is the NH3 beyond the salt, the salt holds the sulfate.
  EXPECT_LT(fabsq(r2a.value("n_NH3(g)", 1) / 1e-8Q - 1), 1e-4Q);
  const std::map<std::string, real> solids = solids_of(r2a, 1);
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_LT(fabsq(solids.at("(NH4)2SO4") / 1e-8Q - 1), 1e-4Q);
}

// The report's block of saturation ratios, which only a result with a liquid
// phase has: each solid whose ratio over the liquid exceeds 0.01, present (at
// 1, a solid in equilibrium with its solution) or absent (below 1), switched
// off with option 4 or free to form; never one switched off with option 3,
// nor ice above 273.15 K. Model II, (NH4)2SO4 with NH3 kept out at 298.15 K:
// at RH 0.75 beside its solution, with (NH4)3H(SO4)2 (solid 11) free,
// switched off with 3 and with 4; at RH 0.30, dry. At 270 K and RH 0.90 a
// solution with ice absent.
TEST_F(ReadmeResults, TheSaturationRatiosAreThoseOfEverySolidButOnesSwitchedOffWithOption3) {
  struct Case {
    const char* line;
    std::set<std::string> listed, unlisted;
  };
  const std::string salt = "(NH4)2SO4", letovicite = "(NH4)3H(SO4)2", ice = "H2O(s)";
  const Case cases[] = {
      {"298.15 1 1 1 0 0.75 0 2e-7 0 1e-7 0 0 0 0 0 3 0 0 0 0 0", {salt, letovicite}, {ice}},
      {"298.15 1 1 1 0 0.75 0 2e-7 0 1e-7 0 0 0 0 0 3 0 0 0 0 1 11 3", {salt}, {letovicite, ice}},
      {"298.15 1 1 1 0 0.75 0 2e-7 0 1e-7 0 0 0 0 0 3 0 0 0 0 1 11 4", {salt, letovicite}, {ice}},
      {"298.15 1 1 1 0 0.30 0 2e-7 0 1e-7 0 0 0 0 0 3 0 0 0 0 0", {}, {salt, letovicite, ice}},
      {"270 1 1 1 0 0.90 0 2e-7 0 1e-7 0 0 0 0 0 3 0 0 0 0 0", {ice, salt}, {}},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  run(lines);
  const Table r2a(dir_ / "dozi.r2a");
  const std::vector<Records> reports = problem_reports(dir_ / "dozi.rs1");
  ASSERT_EQ(reports.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.line);
    const Records& report = reports[k];
    EXPECT_EQ(r2a.value("Volume(aq)", k + 1) > 0, !c.listed.empty());
    std::map<std::string, real> ratio;
    auto at = std::find_if(report.begin(), report.end(),
                           [](const std::string& l) { return l.rfind("  Sat. Ratio      Species", 0) == 0; });
    for (at = at == report.end() ? at : at + 1; at != report.end() && !at->empty(); ++at) {
      const std::vector<std::string> w = words(*at);
      ASSERT_EQ(w.size(), 2u) << *at;
      ratio[w[1]] = w[0] == "(>10)" ? real(10) : number(w[0]);
    }
    const std::map<std::string, real> present = solids_of(r2a, k + 1);
    for (const std::string& s : c.listed) {
      ASSERT_TRUE(ratio.contains(s)) << s;
      if (present.contains(s)) EXPECT_LT(fabsq(ratio.at(s) - 1), 0.005Q) << s;
      else EXPECT_LT(ratio.at(s), 1) << s;
    }
    for (const std::string& s : c.unlisted) EXPECT_FALSE(ratio.contains(s)) << s;
    for (const auto& [s, r] : ratio) EXPECT_GT(r, 0.01Q) << s;
  }
  EXPECT_TRUE(solids_of(r2a, 1).contains(salt));
}

// n_H2O(total) is the water given plus the OH- given, also where the water
// is 1e-24 mol, most of it in a hydrate beside a trace liquid that the
// result drops as too small to be present (once 9.9999884858E-25, the water
// of that liquid left out of the total given). At a fixed humidity no water
// is given: the total is the water of what the result holds, and a trace
// liquid that it drops takes its water with it. (NH4)2SO4 at RH 0.79 and
// 278.15 K stays solid beside a trace of liquid, fed by the NH3 that the salt
// gives up to the gas, which the result drops: its total is the vapour alone,
// that of the same line with the NH3 kept out, which leaves no liquid at all
// (counted with the water of the trace, 3.5e-8 mol more).
TEST_F(ReadmeResults, TheTotalWaterIsTheWaterGivenPlusTheHydroxide) {
  struct Case {
    const char* model;
    const char* line;
    real water, hydroxide;             // given, with the water options 2 to 4
    const char* vapourOnly = nullptr;  // at a fixed humidity: the line whose result is the vapour alone
  };
  const Case cases[] = {
      {"Model III", "298.15 1.0 1.0 3 0 1e-24 0 2e-07 1e-07 1e-07 0 1e-07 0 0 0 0 0 0 0 0 0", 1e-24Q, 0},
      {"Model III", "298.15 1.0 1.0 4 0 1e-24 0 2e-07 1e-07 1e-07 0 1e-07 0 0 0 0 0 0 0 0 0", 1e-24Q, 0},
      {"Model III", "298.15 1.0 1.0 3 0 3e-23 0 2e-07 1e-07 1e-07 0 1e-07 0 0 0 0 0 0 0 0 0", 3e-23Q, 0},
      {"Model III", "298.15 1.0 1.0 4 0 1e-24 0 0 3e-07 1e-07 0 0 0 1e-07 0 0 0 0 0 0 0", 1e-24Q, 1e-7Q},
      {"Model III", "298.15 1.0 1.0 3 0 1e-3 0 2e-07 1e-07 1e-07 0 1e-07 0 0 0 0 0 0 0 0 0", 1e-3Q, 0},
      {"Model II", "278.15 1.0 1.0 1 0 0.79 0 1e-3 0 5e-4 0 0 0 0 0 0 0 0 0 0 0", 0, 0,
       "278.15 1.0 1.0 1 0 0.79 0 1e-3 0 5e-4 0 0 0 0 0 0 0 4 0 0 0"}};
  for (const std::string model : {"Model III", "Model II"}) {
    std::vector<std::string> lines;
    for (const Case& c : cases) {
      if (c.model != model) continue;
      lines.push_back(c.line);
      if (c.vapourOnly != nullptr) lines.push_back(c.vapourOnly);
    }
    run(lines, model);
    const Table r2a(dir_ / "dozi.r2a");
    ASSERT_EQ(r2a.rows(), lines.size());
    std::size_t row = 0;
    for (const Case& c : cases) {
      if (c.model != model) continue;
      SCOPED_TRACE(c.line);
      const real total = r2a.value("n_H2O(total)", ++row);
      if (c.vapourOnly == nullptr) {
        const real given = c.water + c.hydroxide;
        EXPECT_LT(fabsq(total / given - 1), 1e-10Q) << r2a.field("n_H2O(total)", row);
        continue;
      }
      EXPECT_EQ(r2a.value("n_H2O(aq)", row), 0);
      const real vapour = r2a.value("n_H2O(total)", ++row);
      EXPECT_EQ(r2a.value("n_H2O(aq)", row), 0);
      // The NH3 in the gas of the first line (1e-9 mol beside 44 mol of air)
      // takes 3e-11 of the vapour's share of the pressure.
      EXPECT_LT(fabsq(total / vapour - 1), 1e-10Q)
          << r2a.field("n_H2O(total)", row - 1) << " " << r2a.field("n_H2O(total)", row);
    }
  }
}

}  // namespace
