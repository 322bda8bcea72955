// Problem lines run through the program, each either solved or refused by
// the input check: a solved line leaves the run going, every primary species
// of its result balances what the line gave within 1e-6, and a result that
// breaks a condition of equilibrium carries an error letter; a refused line
// stops with a message of the input check that names the problem and holds
// the texts given (the field, the value entered, what is allowed).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/general_routines_primary.h"
#include "platform/fformat.h"
#include "support/equilibrium_check.h"
#include "support/problem_runner.h"

namespace eraz_test {

// A line and, for a line the input refuses, the texts its message must hold
// (beside "problem n:"): the field, the value entered, what is allowed.
struct Line {
  std::string text;
  std::vector<std::string> refusal;
};

// The values of a problem line: T, P, V, water option, switch, water value,
// then H+, NH4+, Na+, SO4--, NO3-, Cl-, Br-, OH-, NH3.
inline std::vector<real> line_fields(const std::string& line) {
  std::vector<real> f;
  std::string token;
  auto take = [&] {
    real x = 0;
    if (!token.empty() && f.size() < 15 && fort::read_list(token, x) == 0) f.push_back(x);
    token.clear();
  };
  for (const char c : line) {
    if (c == ' ' || c == ',') take();
    else token += c;
  }
  take();
  return f;
}

// Whether the result holds every primary species that the line gave, within
// 1e-6 of the largest total of the problem: H+ and OH- as one net acid (OH-
// and NH3 each hold one H+ less than water and NH4+), NH4+ with NH3, and the
// water of a line that gives its total. The charges of a line that balance
// within 0.001 are first made to balance exactly, as the input does, by
// scaling the larger side down; what the processing of the result dropped as
// not present counts as held.
inline std::string unbalanced(const SolvedProblem& r) {
  const std::vector<real> f = line_fields(r.line);
  if (f.size() < 15) return "line not read";
  real H = f[6], NH4 = f[7], Na = f[8], SO4 = f[9], NO3 = f[10], Cl = f[11], Br = f[12], OH = f[13];
  const real NH3 = f[14];
  const real cations = H + NH4 + Na, anions = 2 * SO4 + NO3 + Cl + Br + OH;
  if (cations > anions) {
    for (real* c : {&H, &NH4, &Na}) *c = *c * (anions / cations);
  } else if (anions > cations) {
    for (real* a : {&SO4, &NO3, &Cl, &Br, &OH}) *a = *a * (cations / anions);
  }
  struct Primary {
    const char* name;
    int64 t, s;
    real given;
  };
  std::vector<Primary> primaries = {{"H", 1, 1, H - OH - NH3}, {"NH4", 1, 2, NH4 + NH3}, {"Na", 1, 3, Na},
                                    {"SO4", 2, 2, SO4},        {"NO3", 2, 3, NO3},       {"Cl", 2, 4, Cl},
                                    {"Br", 2, 5, Br}};
  const int64 option = static_cast<int64>(f[3]);
  if (option >= 2) primaries.push_back({"H2O", 3, 1, f[5] + OH});
  real largest = 0;
  for (const Primary& p : primaries) largest = fort::max(largest, fort::abs(p.given));
  fort::FArray<real, 2> held("MOLES_SPECIES + MOLES_DROPPED", 9, 60);
  for (int64 s = 1; s <= 60; ++s)
    for (int64 t = 1; t <= 9; ++t) held(t, s) = r.state.moles(t, s) + r.state.dropped(t, s);
  std::string faults;
  for (const Primary& p : primaries) {
    const real sum = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(p.t, p.s, held, "a");
    if (!(fort::abs(sum - p.given) <= 1.0E-6Q * largest))
      faults += std::string(p.name) + fort::format("(2ES14.6)", sum, p.given) + " ";
  }
  return faults;
}

inline void expect_solved_or_refused(const char* model, const std::vector<Line>& lines) {
  std::vector<std::string> texts;
  for (const Line& l : lines) texts.push_back(l.text);
  const std::vector<SolvedProblem> results = eraz_test::run_problems(model, texts);
  ASSERT_EQ(results.size(), lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const SolvedProblem& r = results[k];
    SCOPED_TRACE(std::string(model) + ": " + r.line);
    if (lines[k].refusal.empty()) {
      ASSERT_FALSE(r.stopped) << r.stopMessage;
      ASSERT_FALSE(r.r2a.empty());
      EXPECT_EQ(r.r2a.find('*'), std::string::npos) << r.r2a;
      EXPECT_EQ(unbalanced(r), "");
      const auto violations = eraz_test::equilibrium_violations(r.state);
      if (!violations.empty()) {
        EXPECT_NE(r.err, "") << eraz_test::describe(violations);
      }
    } else {
      ASSERT_TRUE(r.stopped);
      const std::string kind = eraz_test::stop_kind(r.stopMessage);
      EXPECT_TRUE(kind.rfind("Input:", 0) == 0 || kind.rfind("FrieseModelTraps:", 0) == 0) << r.stopMessage;
      EXPECT_NE(r.stopMessage.find("Error - problem " + std::to_string(k + 1) + ":"), std::string::npos)
          << r.stopMessage;
      // The message's lines joined, so that a text may run over a line end.
      std::string joined = r.stopMessage;
      for (std::size_t at; (at = joined.find("\n ")) != std::string::npos;) joined.replace(at, 2, " ");
      for (const std::string& piece : lines[k].refusal)
        EXPECT_NE(joined.find(piece), std::string::npos) << piece << " in" << r.stopMessage;
    }
  }
}

}  // namespace eraz_test
