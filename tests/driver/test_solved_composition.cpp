// One system written two ways gets one outcome: H+ given with NH3 is the NH4+
// they form, NH4+ given with OH- is the NH3 and water they form. In every
// model, with amounts near the least the input takes (1e-24 mol), each line
// and the line that writes its pairing out are built into the same
// composition, and are either refused by the same rule or solved alike: the
// same amount of every species, the same error letters, every primary
// balanced.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/number_tests.h"
#include "driver/solved_or_refused.h"
#include "input/composition_routines.h"
#include "platform/farray.h"
#include "support/problem_runner.h"
#include "thermo/general_routines_species.h"

namespace {

using eraz_test::SolvedProblem;

// A system's amounts (H NH4 Na SO4 NO3 Cl Br OH NH3) with a pairing as a line
// gives it and with the pairing written out, and for each model type whether
// a rule of the model refuses both forms.
struct Case {
  const char* name;
  std::string given, pairedOut;
  bool trop, at25, friese;
};

const std::vector<Case> kCases = {
    {"AcidWithAmmoniaBeyondIt", "2e-24 0 0 1e-24 0 0 0 0 5e-24", "0 2e-24 0 1e-24 0 0 0 0 3e-24", false, false, false},
    {"AcidBeyondTheAmmonia", "3e-24 0 0 0 3e-24 0 0 0 1e-24", "2e-24 1e-24 0 0 3e-24 0 0 0 0", false, false, false},
    {"AmmoniumWithHydroxide", "0 3e-24 0 1e-24 0 0 0 1e-24 0", "0 2e-24 0 1e-24 0 0 0 0 1e-24", false, false, false},
    {"AcidWithAmmoniaBesideChloride", "1e-24 0 0 0 0 1e-24 0 0 2e-24", "0 1e-24 0 0 0 1e-24 0 0 1e-24", true, false,
     true},
    {"AmmoniumWithHydroxideBesideChloride", "0 2e-24 0 0 0 1e-24 0 1e-24 0", "0 1e-24 0 0 0 1e-24 0 0 1e-24", true,
     false, true},
    {"AmmoniumWithHydroxideBesideBromide", "0 2e-24 0 0 0 0 1e-24 1e-24 0", "0 1e-24 0 0 0 0 1e-24 0 1e-24", true,
     true, true},
};

const std::string kTail = " 0 0 0 0 0 0";

// The composition the building solves, from a line's amounts as given: the
// charges balanced as the input check balances them, then paired.
fort::FArray<real, 2> solved_composition(const std::string& line) {
  const std::vector<real> f = eraz_test::line_fields(line);
  fort::FArray<real, 2> M("MOLES_SPECIES", 9, 60);
  M.fill(0);
  if (f.size() < 15) return M;
  M(1, 1) = f[6];
  M(1, 2) = f[7];
  M(1, 3) = f[8];
  for (int64 i = 2; i <= 6; ++i) M(2, i) = f[static_cast<std::size_t>(7 + i)];
  M(3, 2) = f[14];
  bool balanced = false;
  GENERAL_ROUTINES::CHARGE_BALANCE(M, balanced);
  COMPOSITION_ROUTINES::SOLVED_COMPOSITION(M);
  return M;
}

// The message of a refusal without its problem number, up to its first line end.
std::string rule_of(const std::string& message) {
  std::string text = message.substr(message.find_first_not_of('\n'));
  text = text.substr(0, text.find('\n'));
  const std::size_t colon = text.find(':');
  return colon == std::string::npos ? text : text.substr(colon);
}

// Whether two amounts of one species agree: within 1e-6 of the larger, or
// both held by the optimiser's lower bounds.
bool alike(real a, real b) {
  return fort::abs(a - b) <= 1.0E-6Q * fort::max(fort::abs(a), fort::abs(b)) ||
         (fort::abs(a) <= eraz_test::kBoundAmount && fort::abs(b) <= eraz_test::kBoundAmount);
}

// Runs every case in the model, both forms at the line head "T P V
// water-option switch water-value"; `refused` picks the case's outcome for the
// model's type.
void expect_one_outcome(const char* model, const std::string& head, bool Case::*refused) {
  const std::vector<Case>& cases = kCases;
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(head + " " + c.given + kTail);
  for (const Case& c : cases) lines.push_back(head + " " + c.pairedOut + kTail);
  const std::vector<SolvedProblem> runs = eraz_test::run_problems(model, lines);
  ASSERT_EQ(runs.size(), 2 * cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const SolvedProblem& given = runs[k];
    const SolvedProblem& out = runs[k + cases.size()];
    SCOPED_TRACE(std::string(model) + " " + c.name + ": " + given.line + " | " + out.line);

    // The water that NH4+ and OH- form is part of the water open to the gas
    // at a fixed humidity, which the line does not give.
    fort::FArray<real, 2> a = solved_composition(given.line), b = solved_composition(out.line);
    a(3, 1) = b(3, 1) = 0;
    for (int64 i = 1; i <= 60; ++i)
      for (int64 t = 1; t <= 9; ++t)
        EXPECT_TRUE(NUMBER_TESTS::EQUAL(a(t, i), b(t, i), 1.0E-30Q)) << "species (" << t << "," << i << ")";
    EXPECT_FALSE(a(1, 1) > 0 && a(3, 2) > 0) << "H+ beside NH3";
    EXPECT_FALSE(a(1, 2) > 0 && a(2, 6) > 0) << "NH4+ beside OH-";

    ASSERT_EQ(given.stopped, c.*refused) << given.stopMessage;
    ASSERT_EQ(out.stopped, c.*refused) << out.stopMessage;
    if (c.*refused) {
      EXPECT_EQ(eraz_test::stop_kind(given.stopMessage), eraz_test::stop_kind(out.stopMessage));
      EXPECT_EQ(rule_of(given.stopMessage), rule_of(out.stopMessage)) << given.stopMessage << out.stopMessage;
      continue;
    }
    EXPECT_EQ(eraz_test::unbalanced(given), "");
    EXPECT_EQ(eraz_test::unbalanced(out), "");
    EXPECT_EQ(given.err, out.err);
    for (int64 i = 1; i <= 60; ++i)
      for (int64 t = 1; t <= 9; ++t)
        EXPECT_TRUE(alike(given.state.moles(t, i), out.state.moles(t, i)))
            << "species (" << t << "," << i << "): " << fort::format("(2ES14.6)", given.state.moles(t, i),
                                                                     out.state.moles(t, i));
  }
}

// Models I and II are one model, which takes neither halide beside ammonium.
TEST(SolvedComposition, OneOutcomeInModelI) { expect_one_outcome("Model I", "298.15 1.0 1.0 1 0 0.5", &Case::trop); }

TEST(SolvedComposition, OneOutcomeInModelII) {
  expect_one_outcome("Model II", "298.15 1.0 1.0 1 0 0.5", &Case::trop);
}

// Model III takes chloride beside ammonium, not bromide.
TEST(SolvedComposition, OneOutcomeInModelIII) {
  expect_one_outcome("Model III", "298.15 1.0 1.0 1 0 0.5", &Case::at25);
}

// Model IV below 263.15 K: ammonium sulfate and nitrate are held to no
// narrower conditions, whether their NH3 is given as such or as NH4+ with
// OH-; beside chloride both forms are refused for the temperature.
TEST(SolvedComposition, OneOutcomeInModelIV) {
  expect_one_outcome("Model IV", "250.0 1.0 1.0 1 0 0.7", &Case::friese);
}

// NH3 beyond the H+ it neutralises, by less than the least amount the input
// takes, is NH3 that the line holds: the result balances it (a dropped rest
// leaves 0.9e-24 mol of NH4+ unaccounted), and the table of the totals gives
// the NH4+ of the line to its last digit.
TEST(SolvedComposition, AmmoniaBeyondTheAcidKeptBelowTheLeastAmount) {
  eraz_test::expect_solved_or_refused(
      "Model II", {{"298.15 1.0 1.0 1 0 0.50 2e-24 0 0 1e-24 0 0 0 0 2.9e-24 0 0 0 0 0 0", {}},
                   {"298.15 1.0 1.0 1 0 0.50 2e-20 0 0 1e-20 0 0 0 0 2.00009e-20 0 0 0 0 0 0", {}}});
  const std::vector<std::string> rs4 = eraz_test::read_lines("dozi.rs4");
  ASSERT_EQ(rs4.size(), 3u);
  const char* const totalNH4[] = {"2.90000E-24", "2.00009E-20"};
  for (std::size_t k = 1; k <= 2; ++k) {
    std::istringstream fields(rs4[k]);
    std::string number, H, OH, NH4;
    fields >> number >> H >> OH >> NH4;
    EXPECT_EQ(NH4, totalNH4[k - 1]) << rs4[k];
  }
}

}  // namespace
