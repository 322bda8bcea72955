// Runs random valid problems of one model (or the problem lines of a file)
// through the program's pipeline in this process, judges every result by the
// physics of equilibrium (tests/support/equilibrium_check.h), and, given
// another eraz program, runs the same dozi.dat with it and compares the two
// dozi.r2a files number by number.
//
//   eraz_consistency MODEL SEED COUNT [--lines FILE] [--before PATH/eraz]
//
// MODEL is "I", "II", "III" or "IV". It works in the current directory (it
// writes dozi.dat and the output files there; the other program runs in the
// subfolder before/). One line per problem that breaks a condition or whose
// table line changed, then a summary: problems, stops, error letters,
// violations without a letter (by kind), the median count of objective
// evaluations and, with --before, results printed differently (a number of a
// table column off by more than one unit of its last printed digit).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/problem_runner.h"
#include "support/random_problems.h"

namespace {

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t i = 0;
  while (true) {
    i = line.find_first_not_of(' ', i);
    if (i == std::string::npos) break;
    const std::size_t j = line.find(' ', i);
    f.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j;
  }
  return f;
}

// Whether two printed numbers differ by more than a unit of the last digit
// printed (ES12.5: 5 decimals of the mantissa).
bool beyond_rounding(const std::string& a, const std::string& b) {
  if (a == b) return false;
  char* ea = nullptr;
  char* eb = nullptr;
  const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
  if (*ea != '\0' || *eb != '\0') return true;
  const double scale = std::max(std::abs(x), std::abs(y));
  return std::abs(x - y) > 1.5e-5 * scale;
}

// The table columns after the solver's counters: results only.
std::vector<std::string> results_of(const std::string& r2a) {
  const std::vector<std::string> f = fields(r2a);
  const bool letters = f.size() > 2 && f[2].find_first_not_of("0123456789") != std::string::npos;
  const std::size_t first = letters ? 6 : 5;
  return f.size() > first ? std::vector<std::string>(f.begin() + first, f.end()) : std::vector<std::string>{};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: eraz_consistency MODEL SEED COUNT [--lines FILE] [--before PATH]\n");
    return 2;
  }
  const std::string model = std::string("Model ") + argv[1];
  const auto seed = std::strtoull(argv[2], nullptr, 10);
  const int count = std::atoi(argv[3]);
  std::string before, linesFile;
  for (int k = 4; k + 1 < argc; k += 2) {
    if (std::string(argv[k]) == "--before") before = argv[k + 1];
    if (std::string(argv[k]) == "--lines") linesFile = argv[k + 1];
  }
  std::vector<std::string> lines;
  if (!linesFile.empty()) {
    std::ifstream in(linesFile);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) lines.push_back(l);
  } else {
    lines = eraz_test::random_problems(model, seed, count);
  }

  const std::vector<eraz_test::SolvedProblem> solved = eraz_test::run_problems(model, lines);

  std::vector<std::string> old;
  if (!before.empty()) {
    namespace fs = std::filesystem;
    fs::create_directories("before");
    fs::copy_file("dozi.dat", "before/dozi.dat", fs::copy_options::overwrite_existing);
    const std::string cmd = "cd before && '" + before + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "the other program did not end normally\n");
    old = eraz_test::runner_detail::lines_of("before/dozi.r2a");
  }

  int stops = 0, letters = 0, silent = 0, changed = 0, errChanged = 0, flaggedViolations = 0;
  std::map<std::string, int> silentByKind;
  std::vector<long> calls;
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const eraz_test::SolvedProblem& r = solved[k];
    std::string note;
    if (r.stopped || r.r2a.empty()) {
      ++stops;
      std::printf("%5zu STOP %s\n", k + 1, r.line.c_str());
      continue;
    }
    calls.push_back(r.nCall);
    if (!r.err.empty()) ++letters;
    const auto v = eraz_test::equilibrium_violations(r.state);
    const bool asterisk = r.r2a.find('*') != std::string::npos;
    if (!v.empty() || asterisk) {
      if (r.err.empty()) {
        ++silent;
        for (const auto& x : v) ++silentByKind[x.kind];
        if (asterisk) ++silentByKind["asterisk"];
        note += " SILENT";
      } else {
        ++flaggedViolations;
        note += " flagged";
      }
      for (const auto& x : v) note += " [" + x.kind + ": " + x.detail + "]";
    }
    if (!old.empty() && k + 1 < old.size()) {
      const std::string& o = old[k + 1];
      const auto a = results_of(o), b = results_of(r.r2a);
      bool diff = a.size() != b.size();
      for (std::size_t j = 0; !diff && j < a.size(); ++j) diff = beyond_rounding(a[j], b[j]);
      const std::vector<std::string> of = fields(o);
      const bool oldLetters = of.size() > 2 && of[2].find_first_not_of("0123456789") != std::string::npos;
      const std::string oldErr = oldLetters ? of[2] : "";
      if (diff) {
        ++changed;
        note += " CHANGED";
      }
      if (oldErr != r.err) {
        ++errChanged;
        note += " err " + (oldErr.empty() ? std::string("-") : oldErr) + "->" + (r.err.empty() ? "-" : r.err);
      }
    }
    if (!note.empty())
      std::printf("%5zu %-7s %5ld%s | %s\n", k + 1, r.err.c_str(), r.nCall, note.c_str(), r.line.c_str());
  }
  std::sort(calls.begin(), calls.end());
  const long median = calls.empty() ? 0 : calls[calls.size() / 2];
  std::printf("SUMMARY %s seed %llu: problems %zu, stops %d, with letters %d, violations flagged %d, silent %d", model.c_str(),
              static_cast<unsigned long long>(seed), solved.size(), stops, letters, flaggedViolations, silent);
  for (const auto& [kind, n] : silentByKind) std::printf(" (%s %d)", kind.c_str(), n);
  std::printf(", median evaluations %ld", median);
  if (!old.empty()) std::printf(", changed %d, error field changed %d", changed, errChanged);
  std::printf("\n");
  return 0;
}
