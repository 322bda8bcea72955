// Runs a batch of problem lines inside the test process as the program eraz
// runs dozi.dat: the same start-up, pipeline and report, in the current
// directory (each test process has a scratch directory of its own), so that a
// test sees both the solved arrays and the table line with its error field.
//
// The model is chosen once per process, as in a run: call it once per test.
#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "common/capture.h"
#include "common/controlanddiagnostics.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "diagnostics/trial_liquids.h"
#include "dod/dod_related.h"
#include "driver/files_routines.h"
#include "pipeline/readcalcprint_routines.h"
#include "equilibrium_check.h"
#include "input/getdata_routines.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "report/print_routines.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/workandbounds_data.h"

namespace eraz_test {

// One problem of the batch: its line, the solved state, the fields of its
// dozi.r2a line (empty when the problem stopped the run), what it wrote to the
// error unit when it stopped, the objective evaluations of all its tries
// (nCall is the last try's) and the time it took.
struct SolvedProblem {
  std::string line;
  SolvedState state;
  bool stopped = false;
  std::string stopMessage;
  std::string r2a, err;
  int64 iFail = -1, nMin = -1, nOpt = -1, nCall = -1, nCallTotal = -1;
  double seconds = 0;
};

namespace runner_detail {

// The input amounts of the primaries from the fields of a problem line
// (T, P, V, water option, dissociation switch, water value, then H+, NH4+,
// Na+, SO4--, NO3-, Cl-, Br-, OH-, NH3).
inline void input_totals(const std::string& line, SolvedState& s) {
  std::vector<double> f;
  const char* p = line.c_str();
  for (char* end = nullptr; f.size() < 15; p = end) {
    const double x = std::strtod(p, &end);
    if (end == p) break;
    f.push_back(x);
  }
  if (f.size() < 15) return;
  auto q = [](double x) { return static_cast<real>(x); };
  s.totalNH4 = q(f[7]) + q(f[14]);
  s.totalNa = q(f[8]);
  s.totalSO4 = q(f[9]);
  s.totalNO3 = q(f[10]);
  s.totalCl = q(f[11]);
  s.totalBr = q(f[12]);
}

}  // namespace runner_detail

// The text of a dozi.dat for the model ("Model I" to "Model IV") and the lines.
inline std::string dozi_dat(std::string_view model, const std::vector<std::string>& lines) {
  std::string text = "Problems run by a test.\n" + std::string(MODELDEFINITION::kModelPrompt) + " " +
                     std::string(model) + "\n#####\n";
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The kind of a stop, from its message: the routine that its closing "Stop
// in" names, then the first words of the message, every number shown as #, so
// that the stops of one cause share their kind.
inline std::string stop_kind(std::string_view message) {
  std::string upper(message);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const std::size_t at = upper.find("ERROR");
  auto is_number = [](const std::string& w) {
    const std::size_t i = w.find_first_not_of("([=,:");
    if (i == std::string::npos) return false;
    const char c = w[i], n = i + 1 < w.size() ? w[i + 1] : ' ';
    return std::isdigit(static_cast<unsigned char>(c)) ||
           ((c == '-' || c == '+' || c == '.') && std::isdigit(static_cast<unsigned char>(n)));
  };
  std::vector<std::string> words;
  std::string w;
  for (std::size_t i = at == std::string::npos ? 0 : at; i <= message.size(); ++i) {
    if (i < message.size() && !std::isspace(static_cast<unsigned char>(message[i]))) {
      w += message[i];
    } else if (!w.empty()) {
      words.push_back(is_number(w) ? "#" : w);
      w.clear();
    }
  }
  if (words.empty()) return "(no message)";
  std::string routine, text;
  for (std::size_t k = 0; k + 2 < words.size(); ++k)
    if (words[k] == "Stop" && words[k + 1] == "in") {
      std::size_t j = k + 2;
      while (j + 1 < words.size() && (words[j] == "routine" || words[j] == "function" || words[j] == "internal")) ++j;
      routine = words[j];
      while (!routine.empty() && (routine.back() == '.' || routine.back() == ',')) routine.pop_back();
      break;
    }
  for (std::size_t k = 0; k < words.size() && k < 12; ++k) {
    if (words[k] == "Stop") break;
    text += (text.empty() ? "" : " ") + words[k];
  }
  return (routine.empty() ? std::string("?") : routine) + ": " + text;
}

// Writes dozi.dat for the model ("Model I" to "Model IV") and the lines, and
// runs them all; a problem that stops the run is marked and the next one runs.
inline std::vector<SolvedProblem> run_problems(std::string_view model, const std::vector<std::string>& lines) {
  // As a new run of the program, which reads one model and keeps nothing of
  // an earlier run (the water searches kept through a run among it, and the
  // record of the gases put at their solids' pressures).
  DOD_RELATED::reset_state();
  ACTCOEFFCALCS_ROUTINES::reset_state();
  TRIAL_LIQUIDS::reset_state();
  WORKANDBOUNDS_DATA::reset_state();
  eraz_test::write_file("dozi.dat", dozi_dat(model, lines));
  std::vector<SolvedProblem> out(lines.size());
  FILES_ROUTINES::UNITSANDFILES(1);
  MODELDEFINITION::READMODEL();
  MODELDEFINITION::SETMODEL();
  ASSIGNBASETHERMOVALUES();
  READCALCPRINT_ROUTINES::PhaseDensitiesRecord dens;
  READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord surf;
  fort::FChar<GETDATA_ROUTINES::kLineLength> LINE;
  // Where the error unit (the report) stands: a stop's message is what it
  // gained since the problem began.
  auto report_size = [] {
    fort::units::flush(UNITS::nUnit_Err);
    std::error_code e;
    const auto n = std::filesystem::file_size(fort::units::name_of(UNITS::nUnit_Err), e);
    return e ? std::uintmax_t{0} : n;
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SolvedProblem& r = out[k];
    r.line = lines[k];
    SolvedState& s = r.state;
    CONTROLANDDIAGNOSTICS::iProblem = static_cast<int64>(k) + 1;
    int64 eof = 0;
    const std::uintmax_t before = report_size();
    const auto start = std::chrono::steady_clock::now();
    try {
      GETDATA_ROUTINES::GETLINE(LINE, eof);
      if (eof != 0) break;
      READCALCPRINT_ROUTINES::READANDCALC(s.RH, s.T, s.P, s.V, s.options, s.list, s.active, s.moles, s.act, dens,
                                          surf, " ", fort::trim(LINE));
      s.dropped = WORKANDBOUNDS_DATA::MOLES_DROPPED;
      PRINT_ROUTINES::PRINT_RESULTS(s.RH, s.T, s.P, s.V, s.options, s.active, s.moles, s.act, dens, surf);
      r.nCallTotal = CONTROLANDDIAGNOSTICS::nCallTotal;
    } catch (const fort::StopRun&) {
      r.stopped = true;
      const std::uintmax_t after = report_size();
      std::ifstream in(fort::units::name_of(UNITS::nUnit_Err), std::ios::binary);
      in.seekg(static_cast<std::streamoff>(before));
      r.stopMessage.resize(after > before ? after - before : 0);
      in.read(r.stopMessage.data(), static_cast<std::streamsize>(r.stopMessage.size()));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    runner_detail::input_totals(r.line, s);
  }
  fort::units::close_all();

  // The table lines, by their problem number: number, iFail, the error field
  // (letters, or blank), nMin, nOpt, nCall.
  const std::vector<std::string> r2a = eraz_test::read_lines("dozi.r2a");
  for (std::size_t j = 1; j < r2a.size(); ++j) {
    const std::string& l = r2a[j];
    std::vector<std::string> f;
    for (std::size_t a = 0, b = 0; f.size() < 6; a = b) {
      a = l.find_first_not_of(' ', a);
      if (a == std::string::npos) break;
      b = std::min(l.find(' ', a), l.size());
      f.push_back(l.substr(a, b - a));
    }
    if (f.size() < 6) continue;
    const long i = std::strtol(f[0].c_str(), nullptr, 10);
    if (i < 1 || i > static_cast<long>(out.size())) continue;
    SolvedProblem& r = out[static_cast<std::size_t>(i - 1)];
    const bool letters = f[2].find_first_not_of("0123456789") != std::string::npos;
    r.r2a = l;
    r.iFail = std::strtol(f[1].c_str(), nullptr, 10);
    r.err = letters ? f[2] : "";
    r.nMin = std::strtol(f[letters ? 3 : 2].c_str(), nullptr, 10);
    r.nOpt = std::strtol(f[letters ? 4 : 3].c_str(), nullptr, 10);
    r.nCall = std::strtol(f[letters ? 5 : 4].c_str(), nullptr, 10);
  }
  return out;
}

}  // namespace eraz_test
