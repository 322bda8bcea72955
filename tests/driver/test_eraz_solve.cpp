// The program eraz through the equilibrium solver: what a run leaves behind
// when the solver refuses a problem, a line's result after another line as
// alone, and what a problem's solve cost.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "driver/eraz_program_fixture.h"
#include "common/modeldefinition.h"
#include "support/problem_runner.h"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::string>;

class ProgramSolve : public eraz_test::ProgramRun {
 protected:
  // Runs eraz on a dozi.dat of the model and problem lines; the exit status.
  int run(const std::string& model, const std::vector<std::string>& problems) {
    std::string input = "Problems of the solver tests.\n" + std::string(MODELDEFINITION::kModelPrompt) + " " + model +
                        "\n#####\n";
    for (const std::string& p : problems) input += p + "\n";
    return run_input(input);
  }
  // What the run printed for its last problem, number n: its line of each
  // table less the problem number (columns 1 to 7), and its report or the
  // refusal that stopped the run, every problem number in it shown as #.
  std::string last_problem(std::size_t n) {
    std::string out;
    for (const char* table : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"}) {
      const Records lines = file(table);
      const bool printed = lines.size() > n && std::strtoul(lines[n].substr(0, 7).c_str(), nullptr, 10) == n;
      out += (printed ? lines[n].substr(7) : std::string("(no line)")) + "\n";
    }
    // The parts of the report between the rules of stars that close each
    // problem's report; the last with text is the last problem's.
    const std::string rule = " " + std::string(75, '*');
    std::vector<std::string> parts(1);
    for (const std::string& l : file("dozi.rs1")) {
      if (l == rule) {
        parts.emplace_back();
      } else {
        parts.back() += l + "\n";
      }
    }
    while (parts.size() > 1 && parts.back().find_first_not_of(" \n") == std::string::npos) parts.pop_back();
    return out + without_problem_numbers(parts.back());
  }
  // "Problem no.    2" and "problem 2" as "Problem no. #" and "problem #".
  static std::string without_problem_numbers(std::string text) {
    for (std::size_t at = 0; (at = text.find("roblem", at)) != std::string::npos;) {
      std::size_t i = at + 6;
      if (text.compare(i, 4, " no.") == 0) i += 4;
      std::size_t j = text.find_first_not_of(' ', i);
      std::size_t k = j;
      while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
      if (j != std::string::npos && k > j) text.replace(i, k - i, " #");
      at = i;
    }
    return text;
  }
};

TEST_F(ProgramSolve, AProblemOfWaterAloneIsSolvedAndReported) {
  // 5 mol of water in 1 m3 at 298.15 K: part of it condenses.
  run("Model II", {"298.15 1.0 1.0 2 0 5.0  0 0 0 0 0 0 0 0 0  0 0 0 0 0  0"});
  EXPECT_EQ(file("dozi.rs5"), Records{" iProblem iFail  nObjfun    Objfunc         aWCalc"});
  const Records report = file("dozi.rs1");
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report[1], " Problem no.    1, iFail =  0");
  // The table headers are written before the first report.
  const Records r2a = file("dozi.r2a");
  ASSERT_GE(r2a.size(), 1u);
  EXPECT_EQ(r2a[0].substr(0, 20), "      I iFail Err   ");
}

TEST_F(ProgramSolve, AWaterPressureNotBelowTheTotalPressureIsRefusedAtInput) {
  // At 320 K, 0.9 of the saturation pressure of water exceeds 0.05 atm.
  ASSERT_EQ(run("Model II", {"320.0 0.05 1.0 1 0 0.90  0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0"}), 1);
  EXPECT_EQ(file("dozi.rs1"),
            (Records{"", " Error - problem 1: the pressure (0.05 atm, field 2) is not above the",
                     " partial pressure of water (0.9357E-01 atm) at the relative",
                     " humidity (0.90, field 6) and temperature (320.0 K, field 1)", " entered.",
                     " With a fixed relative humidity the water vapour shares the total",
                     " pressure with the air, and must leave some of it to the air.",
                     " Give a pressure (field 2) above that partial pressure, or a",
                     " lower relative humidity (field 6) or temperature (field 1). Stop",
                     " in routine Input."}));
}

// A line's result is its own: what the problem before it leaves behind in a
// run must not change it. Each row runs a line after another and then alone,
// and the line's table lines and report, or its refusal, must be the same.
// Temperatures 1e-7 K apart once shared the temperature terms of the activity
// model, which were made afresh only beyond 1e-6 K: the line ran with those
// of the line before (other iFail, nMin, nOpt and amounts in the fifth
// digit). The humidity of saturation over ice that a line of water option -1
// works out is its own: the line after it, at a humidity just above that of
// saturation over ice at the same temperature, is refused as it is alone.
TEST_F(ProgramSolve, ALineGivesTheSameResultAfterAnotherAsAlone) {
  struct Case {
    const char* model;
    const char* before;
    const char* line;
  };
  const Case cases[] = {
      // Alone iFail 6 after 219 evaluations; after the other, iFail 0 after 273.
      {"Model III", "298.15001 0.01 0.1 1 0 0.0099 0 9999.8 2e-20 4999.9 0 0 0 0 0 0 3 3 0 0 0",
       "298.1500099 2 0.1000001 1 0 0.6 0 2e-20 0 1e-20 0 0 0 0 0 0 0 4 0 0 1 28 4"},
      // Alone two optimiser calls; after the other, one.
      {"Model II",
       "221.76 1 0.1219 1 0 0.6874 44589e-14 323015e-14 0.0 25282e-14 317040e-14 0.0 0.0 0.0 0.0 3 4 0 3 0 1 1 4",
       "221.7600001 1 0.6331 1 0 0.9925 0.0 1122e-10 0.0 561e-10 0.0 0.0 0.0 0.0 920e-10 3 3 3 3 3 3 11 3 20 4 1 3"},
      // Amounts that differed in the fifth digit.
      {"Model IV", "298.59 1.018 1 4 0 8.9243e-12 51e-16 21e-16 409e-16 3e-16 151e-16 324e-16 0.0 0.0 0.0 0 4 0 0 4 0",
       "298.5900001 0.13 1 1 0 0.8402 3e-16 5e-16 78e-16 23e-16 20e-16 20e-16 0.0 0.0 0.0 0 0 0 0 0 3 3 4 26 0 1 4"},
      // Alone iFail 0 after two tries; after the other, iFail 6 after one.
      {"Model IV", "228.56 1 1 4 1 2.69041 605699e-15 217319e-15 0.0 411509e-15 0.0 0.0 0.0 0.0 0.0 0 0 3 0 0 0",
       "228.5600001 1 1.854 4 0 1.04556e-08 20e-12 11e-12 0.0 15e-12 1e-12 0.0 0.0 0.0 0.0 0 0 0 0 0 0"},
      // Saturation over ice at 268.15 K is RH 0.952588: 0.95259 is refused.
      {"Model II", "268.15 1.0 1.0 -1 0 0 0 2.0E-8 0 1.0E-8 0 0 0 0 0 0 0 0 0 0 0",
       "268.15 1.0 1.0 1 0 0.95259 0 2.0E-8 0 1.0E-8 0 0 0 0 0 0 0 0 0 0 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ": " + c.before + " | " + c.line);
    run(c.model, {c.before, c.line});
    const std::string after = last_problem(2);
    run(c.model, {c.line});
    EXPECT_EQ(after, last_problem(1));
  }
}

// A problem costs the objective evaluations of all its tries, not of the
// last alone (the nCall of dozi.r2a): the count of each problem against the
// evaluations that each of its tries lists in the diagnostics file. Problems
// that take more than one try (now) stand between problems of one, so that a
// count of the last try alone, or one carried over from the problem before,
// shows; whichever way the tries go, each count must be their sum.
TEST(SolveCost, EveryTryOfAProblemCountsItsEvaluations) {
  const std::string hydrate = "210.00 0.1 1.0 1 0 0.50 2.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0";
  // The same acid with its hydrates switched off: a supercooled solution.
  const std::string supercooled = hydrate.substr(0, hydrate.size() - 1) + "5 3 3 4 3 5 3 6 3 7 3";
  const std::string cold = "195.29 1.0 1.0 1 0 0.219367 8951e-16 81226e-16 0.0 1065e-16 88047e-16 0.0 0.0 0.0 0.0 "
                           "0 0 0 0 0 0";
  CONTROLANDDIAGNOSTICS::Diagnostics = true;
  const std::vector<eraz_test::SolvedProblem> solved =
      eraz_test::run_problems("Model II", {supercooled, hydrate, cold, hydrate});
  CONTROLANDDIAGNOSTICS::Diagnostics = false;

  std::map<long, long> listed, tries;
  for (const std::string& line : eraz_test::read_lines("dozi.dia")) {
    long problem = 0, attempt = 0, calls = 0, evaluations = 0;
    if (std::sscanf(line.c_str(), " OPTroutine: problem %ld, try %ld, optimiser calls %ld, objective evaluations %ld",
                    &problem, &attempt, &calls, &evaluations) == 4) {
      listed[problem] += evaluations;
      ++tries[problem];
    }
  }
  bool severalTries = false;
  for (std::size_t k = 0; k < solved.size(); ++k) {
    SCOPED_TRACE("problem " + std::to_string(k + 1));
    const long problem = static_cast<long>(k) + 1;
    ASSERT_FALSE(solved[k].stopped) << solved[k].stopMessage;
    EXPECT_EQ(tries[problem], solved[k].nMin);
    EXPECT_EQ(solved[k].nCallTotal, listed[problem]);
    severalTries = severalTries || tries[problem] > 1;
  }
  if (!severalTries) GTEST_SKIP() << "no problem took more than one try: these lines cannot show a count of the last "
                                     "try alone";
}

}  // namespace
