// Runs random valid problems of one model (or the problem lines of a file)
// through the program's pipeline in this process, judges every result by the
// physics of equilibrium (tests/support/equilibrium_check.h), and, given
// another eraz program, runs the same dozi.dat with it and compares the two.
//
//   eraz_consistency MODEL SEED COUNT [--lines FILE] [--before PATH/eraz] [--table FILE] [--sweeps WINDOW]
//
// MODEL is "I", "II", "III" or "IV". It works in the current directory (it
// writes dozi.dat and the output files there; the other program runs in the
// subfolder before/). A problem that stops the run (a fatal error) is counted
// with the kind of its message and the batch goes on; the other program, which
// ends at a stop, is started again on the lines after it. One line per problem
// that stops, breaks a condition or whose table line changed, then a summary:
// problems, stops by kind, error letters by their combination, violations
// without a letter (by kind), the objective evaluations of all the tries of a
// problem (a problem's cost) with their median and total, and beside them
// those of the last try alone (the nCall of dozi.r2a), the slowest problem, the
// time taken and, with --before, the other
// program's stops, letters and silent violations (its printed amounts judged
// by the same physics), its time, and the results printed differently (a
// number of a table column off by more than one unit of its last printed
// digit). Of two different results the equilibrium is the one of lower total
// Gibbs energy (tests/support/gibbs_energy.h), both counted from their printed
// amounts: the line shows dG/RT (this build's less the other's), or dG~0 when
// the difference is within what the printed digits allow.
//
// --table FILE writes one tab-separated record per problem (number, kind of
// line, error letters, iFail, objective evaluations of the last try and of all
// tries, seconds, the kind of its stop, its silent violations, the other
// program's letters or stop, the line), for counts by kind of line.
//
// --sweeps WINDOW judges the humidity sweeps among the lines (lines of water
// option 1 alike but for the humidity): every result without a liquid phase
// against the liquids printed for the same sweep, by either build, within
// WINDOW of its humidity (sweep_judge.h); one line per dry result that such a
// liquid undercuts by more than the tolerance of the test of a dry result.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/gibbs_energy.h"
#include "support/problem_runner.h"
#include "support/random_problems.h"
#include "sweep_judge.h"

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

// The state of a problem as another build printed it in its dozi.r2a line:
// the amounts of the aqueous species, the gases and the solids (six digits),
// with the conditions, options and variables of this build's state, and
// activity coefficients computed at those amounts. False when the line does
// not match the header.
bool state_from_r2a(const std::string& header, const std::string& line, const eraz_test::SolvedState& like,
                    eraz_test::SolvedState& s) {
  static const std::pair<const char*, std::pair<int64, int64>> kColumns[] = {
      {"n_H(aq)", {1, 1}},    {"n_NH4(aq)", {1, 2}},  {"n_Na(aq)", {1, 3}},   {"n_HSO4(aq)", {2, 1}},
      {"n_SO4(aq)", {2, 2}},  {"n_NO3(aq)", {2, 3}},  {"n_Cl(aq)", {2, 4}},   {"n_Br(aq)", {2, 5}},
      {"n_OH(aq)", {2, 6}},   {"n_H2O(aq)", {3, 1}},  {"n_NH3(aq)", {3, 2}},  {"n_H2O(g)", {5, 1}},
      {"n_HNO3(g)", {5, 2}},  {"n_HCl(g)", {5, 3}},   {"n_NH3(g)", {5, 4}},   {"n_H2SO4(g)", {5, 5}},
      {"n_HBr(g)", {5, 6}}};
  const std::vector<std::string> h = fields(header), f = fields(line);
  const bool letters = f.size() > 2 && f[2].find_first_not_of("0123456789") != std::string::npos;
  const std::size_t shift = letters ? 0 : 1;
  auto value = [&](std::size_t hi, real& x) {
    if (hi < shift || hi - shift >= f.size()) return false;
    char* end = nullptr;
    x = static_cast<real>(std::strtod(f[hi - shift].c_str(), &end));
    return *end == '\0';
  };
  s = like;
  s.moles.fill(0);
  for (std::size_t k = 0; k < h.size(); ++k) {
    for (const auto& [name, key] : kColumns)
      if (h[k] == name && !value(k, s.moles(key.first, key.second))) return false;
    if (h[k].rfind("moles_s", 0) == 0 && k + 2 < h.size() && k + 2 >= shift && k + 2 - shift < f.size()) {
      real amount = 0, id = 0;
      if (!value(k, amount) || !value(k + 2, id)) return false;
      s.moles(4, static_cast<int64>(id)) = amount;
    }
  }
  eraz_test::gibbs_detail::activity_coefficients(s, s.act);
  return true;
}


// The other program's results: its dozi.r2a header (first) and one table line
// per problem, empty where it stopped; a stop's kind by problem. It ends its
// run at a stop, so it is started again on the lines after each stop.
struct Before {
  std::vector<std::string> r2a;
  std::map<std::size_t, std::string> stops;
};

Before run_before(const std::string& program, const std::string& model, const std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  Before b;
  b.r2a.assign(lines.size() + 1, "");
  fs::create_directories("before");
  for (std::size_t next = 0; next < lines.size();) {
    eraz_test::write_file("before/dozi.dat",
                          eraz_test::dozi_dat(model, std::vector<std::string>(lines.begin() + static_cast<long>(next),
                                                                              lines.end())));
    const std::string cmd = "cd before && '" + program + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    const std::vector<std::string> r2a = eraz_test::read_lines("before/dozi.r2a");
    if (!r2a.empty() && b.r2a[0].empty()) b.r2a[0] = r2a[0];
    std::size_t done = 0;
    for (std::size_t j = 1; j < r2a.size(); ++j) {
      const long i = std::strtol(r2a[j].c_str(), nullptr, 10);
      if (i < 1 || next + static_cast<std::size_t>(i) > lines.size()) continue;
      b.r2a[next + static_cast<std::size_t>(i)] = r2a[j];
      done = std::max(done, static_cast<std::size_t>(i));
    }
    if (status == 0 && next + done == lines.size()) break;
    // The problem after the last one written stopped the run: its message
    // stands at the end of the report.
    std::ifstream in("before/dozi.rs1", std::ios::binary);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string upper = report;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::size_t at = upper.rfind("ERROR");
    const std::string_view message = std::string_view(report).substr(at == std::string::npos ? report.size() : at);
    b.stops[next + done] = eraz_test::stop_kind(message);
    next += done + 1;
  }
  return b;
}

// The dry results of the sweeps among the lines (lines alike but for the
// relative humidity) judged against the liquids that either build printed for
// the same sweep within WINDOW of their humidity (sweep_judge.h): one line per
// dry result undercut beyond the tolerance, then the counts.
void judge_sweeps(const std::vector<eraz_test::SolvedProblem>& solved, const std::vector<std::string>& old,
                  real window) {
  const bool hadRun = !old.empty() && !old[0].empty();
  std::vector<eraz_test::SolvedState> was(solved.size());
  std::vector<bool> parsed(solved.size(), false);
  std::map<std::string, std::vector<std::size_t>> sweeps;
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const eraz_test::SolvedProblem& r = solved[k];
    const std::string key = sweep_judge::sweep_key(fields(r.line));
    if (key.empty() || r.stopped || r.r2a.empty()) continue;
    sweeps[key].push_back(k);
    if (hadRun && !old[k + 1].empty()) parsed[k] = state_from_r2a(old[0], old[k + 1], r.state, was[k]);
  }
  int dry[2] = {0, 0}, undercut[2] = {0, 0}, sweepCount = 0;
  const char* name[2] = {"this", "before"};
  for (const auto& [key, members] : sweeps) {
    ++sweepCount;
    std::vector<std::pair<std::string, sweep_judge::Result>> liquids;
    std::vector<std::pair<int, sweep_judge::Result>> drys;
    for (const std::size_t k : members) {
      for (int b = 0; b < 2; ++b) {
        const eraz_test::SolvedState* s = b == 0 ? &solved[k].state : (parsed[k] ? &was[k] : nullptr);
        if (s == nullptr) continue;
        const sweep_judge::Result res{k, s->RH, s, sweep_judge::holds_liquid(*s)};
        const bool flaggedX = b == 0 && solved[k].err.find('X') != std::string::npos;
        if (res.liquid && !flaggedX && sweep_judge::within_model_range(*s)) liquids.emplace_back(name[b], res);
        if (!res.liquid) drys.emplace_back(b, res);
      }
    }
    for (const auto& [b, d] : drys) {
      ++dry[b];
      const sweep_judge::Verdict v = sweep_judge::judge(d, liquids, window);
      if (!v.undercut()) continue;
      ++undercut[b];
      const std::string err = b == 0 ? solved[d.problem].err : std::string("?");
      std::printf("%5zu UNDERCUT %-6s %-7s dG/RT=%s units=%s per unit=%s by %s | %s\n", d.problem + 1, name[b],
                  err.c_str(), std::string(fort::trim(fort::format("(ES10.3)", v.dG))).c_str(),
                  std::string(fort::trim(fort::format("(ES10.3)", v.units))).c_str(),
                  std::string(fort::trim(fort::format("(ES10.3)", v.units > 0 ? v.dG / v.units : v.dG))).c_str(),
                  v.from.c_str(), solved[d.problem].line.c_str());
    }
  }
  std::printf("SWEEPS %d: dry results %d, undercut beyond the tolerance %d", sweepCount, dry[0], undercut[0]);
  if (hadRun) std::printf("; before: dry results %d, undercut %d", dry[1], undercut[1]);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: eraz_consistency MODEL SEED COUNT [--lines FILE] [--before PATH] [--table FILE] "
                 "[--sweeps WINDOW]\n");
    return 2;
  }
  const std::string model = std::string("Model ") + argv[1];
  const auto seed = std::strtoull(argv[2], nullptr, 10);
  const int count = std::atoi(argv[3]);
  std::string before, linesFile, tableFile;
  double sweepWindow = 0;
  for (int k = 4; k + 1 < argc; k += 2) {
    if (std::string(argv[k]) == "--before") before = argv[k + 1];
    if (std::string(argv[k]) == "--lines") linesFile = argv[k + 1];
    if (std::string(argv[k]) == "--table") tableFile = argv[k + 1];
    if (std::string(argv[k]) == "--sweeps") sweepWindow = std::strtod(argv[k + 1], nullptr);
  }
  std::vector<std::string> lines, kinds;
  if (!linesFile.empty()) {
    std::ifstream in(linesFile);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) lines.push_back(l);
    kinds.assign(lines.size(), "file");
  } else {
    for (const eraz_test::RandomLine& r : eraz_test::random_lines(model, seed, count)) {
      lines.push_back(r.line);
      kinds.push_back(r.kind);
    }
  }

  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  const std::vector<eraz_test::SolvedProblem> solved = eraz_test::run_problems(model, lines);
  const auto t1 = Clock::now();

  Before prior;
  if (!before.empty()) prior = run_before(before, model, lines);
  const std::vector<std::string>& old = prior.r2a;
  const auto t2 = Clock::now();

  std::FILE* table = tableFile.empty() ? nullptr : std::fopen(tableFile.c_str(), "w");
  if (table)
    std::fprintf(table, "problem\tkind\terr\tiFail\tnCall\tnCallTotal\tseconds\tstop\tsilent\tbefore\tline\n");
  int stops = 0, letters = 0, silent = 0, changed = 0, errChanged = 0, flaggedViolations = 0;
  int newLower = 0, oldLower = 0, same = 0, oldLetters = 0, oldSilent = 0;
  std::map<std::string, int> silentByKind, stopsByKind, lettersByClass, oldStopsByKind;
  std::vector<long> calls, lastCalls;
  std::size_t slowest = solved.size();
  for (std::size_t k = 0; k < solved.size(); ++k) {
    const eraz_test::SolvedProblem& r = solved[k];
    std::string note, stopKind, silentKinds;
    const bool hadRun = !old.empty() && !old[0].empty();
    const auto oldStop = prior.stops.find(k);
    const std::string oldStopKind = oldStop == prior.stops.end() ? "" : oldStop->second;
    if (!oldStopKind.empty()) ++oldStopsByKind[oldStopKind];
    if (r.stopped || r.r2a.empty()) {
      ++stops;
      stopKind = r.stopped ? eraz_test::stop_kind(r.stopMessage) : "(no table line)";
      ++stopsByKind[stopKind];
      std::printf("%5zu STOP [%s]%s | %s\n", k + 1, stopKind.c_str(),
                  oldStopKind.empty() ? "" : (" before: STOP [" + oldStopKind + "]").c_str(), r.line.c_str());
    } else {
      calls.push_back(r.nCallTotal);
      lastCalls.push_back(r.nCall);
      if (slowest == solved.size() || r.seconds > solved[slowest].seconds) slowest = k;
      if (!r.err.empty()) {
        ++letters;
        ++lettersByClass[r.err];
      }
      const auto v = eraz_test::equilibrium_violations(r.state);
      const bool asterisk = r.r2a.find('*') != std::string::npos;
      if (!v.empty() || asterisk) {
        if (r.err.empty()) {
          ++silent;
          std::set<std::string> mine;
          for (const auto& x : v) mine.insert(x.kind);
          if (asterisk) mine.insert("asterisk");
          for (const auto& x : mine) {
            ++silentByKind[x];
            silentKinds += (silentKinds.empty() ? "" : ",") + x;
          }
          note += " SILENT";
        } else {
          ++flaggedViolations;
          note += " flagged";
        }
        for (const auto& x : v) note += " [" + x.kind + ": " + x.detail + "]";
      }
      if (hadRun && !oldStopKind.empty()) note += " before: STOP [" + oldStopKind + "]";
      if (hadRun && !old[k + 1].empty()) {
        const std::string& o = old[k + 1];
        const auto a = results_of(o), b = results_of(r.r2a);
        bool diff = a.size() != b.size();
        for (std::size_t j = 0; !diff && j < a.size(); ++j) diff = beyond_rounding(a[j], b[j]);
        const std::vector<std::string> of = fields(o);
        const bool hadLetters = of.size() > 2 && of[2].find_first_not_of("0123456789") != std::string::npos;
        const std::string oldErr = hadLetters ? of[2] : "";
        if (hadLetters) ++oldLetters;
        // The other build's result judged by the same physics, from its printed
        // amounts (whose six digits do not meet the charge balance's 1e-6).
        eraz_test::SolvedState printed, was;
        const bool parsed = state_from_r2a(old[0], r.r2a, r.state, printed) && state_from_r2a(old[0], o, r.state, was);
        std::vector<eraz_test::Violation> pv;
        if (parsed)
          for (const auto& x : eraz_test::equilibrium_violations(was))
            if (x.kind != std::string(eraz_test::kChargeBalance)) pv.push_back(x);
        if (!pv.empty() && !hadLetters) ++oldSilent;
        if (diff) {
          ++changed;
          note += " CHANGED";
          // Which of the two is the equilibrium: the lower total Gibbs energy,
          // both counted from their printed amounts.
          if (parsed) {
            const std::vector<real> lambda = eraz_test::element_potentials(printed);
            real rounding = 0;
            const real dG = eraz_test::reduced_gibbs_energy(printed, lambda, &rounding) -
                            eraz_test::reduced_gibbs_energy(was, lambda, &rounding);
            const std::string shown(fort::trim(fort::format("(ES10.3)", dG)));
            if (fort::abs(dG) <= rounding) {
              ++same;
              note += " dG~0 (" + shown + ")";
            } else {
              (dG < 0 ? newLower : oldLower) += 1;
              note += std::string(dG < 0 ? " NEW-LOWER" : " OLD-LOWER") + " dG/RT=" + shown;
            }
            if (!pv.empty()) note += " | before:";
            for (const auto& x : pv) note += " [" + x.kind + ": " + x.detail + "]";
          }
        }
        if (oldErr != r.err) {
          ++errChanged;
          note += " err " + (oldErr.empty() ? std::string("-") : oldErr) + "->" + (r.err.empty() ? "-" : r.err);
        }
      }
      if (!note.empty())
        std::printf("%5zu %-7s %5ld%s | %s\n", k + 1, r.err.c_str(), r.nCallTotal, note.c_str(), r.line.c_str());
    }
    if (table) {
      std::string was = "-";
      if (!oldStopKind.empty()) was = "STOP " + oldStopKind;
      else if (hadRun && !old[k + 1].empty()) {
        const std::vector<std::string> of = fields(old[k + 1]);
        was = of.size() > 2 && of[2].find_first_not_of("0123456789") != std::string::npos ? of[2] : "";
      }
      std::fprintf(table, "%zu\t%s\t%s\t%lld\t%lld\t%lld\t%.3f\t%s\t%s\t%s\t%s\n", k + 1, kinds[k].c_str(),
                   r.err.c_str(), static_cast<long long>(r.iFail), static_cast<long long>(r.nCall),
                   static_cast<long long>(r.nCallTotal), r.seconds, stopKind.c_str(), silentKinds.c_str(), was.c_str(),
                   r.line.c_str());
    }
  }
  if (table) std::fclose(table);
  // Median and total of the evaluations of each problem's tries.
  auto median_and_total = [](std::vector<long> v) {
    std::sort(v.begin(), v.end());
    long long total = 0;
    for (const long n : v) total += n;
    return std::pair<long, long long>(v.empty() ? 0 : v[v.size() / 2], total);
  };
  const auto [median, total] = median_and_total(calls);
  const auto [lastMedian, lastTotal] = median_and_total(lastCalls);
  const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
  std::printf("SUMMARY %s seed %llu: problems %zu, stops %d, with letters %d, violations flagged %d, silent %d",
              model.c_str(), static_cast<unsigned long long>(seed), solved.size(), stops, letters, flaggedViolations,
              silent);
  for (const auto& [kind, n] : silentByKind) std::printf(" (%s %d)", kind.c_str(), n);
  std::printf(", evaluations of all tries: median %ld, total %lld (of the last tries: median %ld, total %lld)", median,
              total, lastMedian, lastTotal);
  if (slowest < solved.size())
    std::printf(", slowest %ld evaluations in %.2f s (problem %zu)", static_cast<long>(solved[slowest].nCallTotal),
                solved[slowest].seconds, slowest + 1);
  std::printf(", %.1f s", seconds(t1 - t0));
  if (!old.empty())
    std::printf("; before: stops %zu, letters %d, silent %d, %.1f s; changed %d (lower Gibbs energy: new %d, "
                "before %d, equal %d), error field changed %d",
                prior.stops.size(), oldLetters, oldSilent, seconds(t2 - t1), changed, newLower, oldLower, same,
                errChanged);
  std::printf("\n");
  for (const auto& [err, n] : lettersByClass) std::printf("LETTERS %-7s %d\n", err.c_str(), n);
  for (const auto& [kind, n] : stopsByKind) std::printf("STOPS %d [%s]\n", n, kind.c_str());
  for (const auto& [kind, n] : oldStopsByKind) std::printf("BEFORE-STOPS %d [%s]\n", n, kind.c_str());
  if (sweepWindow > 0) judge_sweeps(solved, old, static_cast<real>(sweepWindow));
  return 0;
}
