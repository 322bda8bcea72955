// The cost of the results output of one problem: the whole of PRINT_RESULTS
// (report and five table lines, written to scratch files), the same with the
// files flushed after each problem, the five lines alone, and the engine
// writing the same fields without the line writers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "driver/files_routines.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "report/print_routines.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/species.h"

namespace {

struct Problem {
  fort::FArray<real, 2> MOLES{"MOLES", 9, 60}, ACT{"ACT", 9, 60};
  fort::FArray<int64, 2> OPTIONS{"OPTIONS", 9, 60};
  fort::FArray<int64, 1> ACTIVE{"ACTIVE", 119};
  READCALCPRINT_ROUTINES::PhaseDensitiesRecord dens;
  READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord surf;

  Problem() {
    MODELDEFINITION::ModelName = "trop";
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
    MOLES.fill(0);
    ACT.fill(1);
    OPTIONS.fill(0);
    ACTIVE.fill(1);
    // An ammonium sulfate solution with solid ammonium sulfate and ammonia gas.
    OPTIONS(5, 1) = 1;
    MOLES(3, 1) = 1;
    MOLES(1, 2) = 0.2Q;
    MOLES(2, 2) = 0.1Q;
    MOLES(4, 10) = 0.01Q;
    MOLES(5, 4) = 1e-9Q;
    OPTIONS(5, 4) = 2;
    for (auto* code : {&dens.Aq.iUser, &dens.Li.iUser, &surf.Aq.iUser, &surf.Li.iUser}) (*code)(1) = -1;
    PRIMARYAMOUNTS_DATA::nPrimary = 4;
    const char* names[] = {"H", "OH", "NH4", "SO4"};
    for (int64 i = 1; i <= 4; ++i) PRIMARYAMOUNTS_DATA::PRIMARY(i).Name = names[i - 1];

    // Silent checks: the cost measured is the output's own.
    auto& c = PRINT_ROUTINES::Checks;
    c.CONSTRAINTEFFECTS_TEST = [](const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, bool& r) { r = false; };
    c.ERROR_RH = [](real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&,
                    const fort::FRef<real, 2>&, bool&, bool) {};
    c.ERROR_GASLIQ = [](real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&,
                        const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&, bool&, bool) {};
    c.ERROR_SAT = [](real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, bool&,
                     bool) {};
    c.ERROR_PRESSPRODUCT = [](real, real, real, real, const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&,
                              bool) {};
    c.ERROR_PRESSSINGLE = c.ERROR_PRESSPRODUCT;
    c.ERROR_LIQREAC = [](real, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&, const fort::FRef<real, 2>&,
                         bool&, std::string_view, bool, std::optional<bool>) {};
    c.ERROR_LIQACTIVITY = [](const fort::FRef<real, 2>&, const fort::FRef<real, 2>&, int64, bool&, bool) {};
    c.ERROR_PHASERULE = [](const fort::FRef<int64, 2>&, const fort::FRef<int64, 1>&, const fort::FRef<real, 2>&,
                           bool&, bool&, bool) {};
    c.ERROR_MASSBALANCE = [](const fort::FRef<int64, 2>&, const fort::FRef<real, 2>&, bool&, bool&, bool) {};

    const auto dir = std::filesystem::temp_directory_path() / "eraz_bench_report";
    std::filesystem::create_directories(dir);
    const std::pair<int64*, const char*> files[] = {{&UNITS::nUnit_Rs1, "dozi.rs1"}, {&UNITS::nUnit_R2a, "dozi.r2a"},
                                                   {&UNITS::nUnit_R2b, "dozi.r2b"}, {&UNITS::nUnit_R3a, "dozi.r3a"},
                                                   {&UNITS::nUnit_R3b, "dozi.r3b"}, {&UNITS::nUnit_Rs4, "dozi.rs4"}};
    int64 unit = 102;
    for (auto [u, name] : files) {
      *u = unit++;
      fort::units::open(*u, (dir / name).string(),
                        {fort::units::Status::Replace, fort::units::Position::Rewind, fort::units::Action::Write, 0});
    }
    UNITS::nUnit_Err = UNITS::nUnit_Rs1;
    CONTROLANDDIAGNOSTICS::iProblem = 2;  // no headers in the loop
  }
};

void BM_PrintResults(benchmark::State& st) {
  Problem p;
  for (auto _ : st) {
    PRINT_ROUTINES::PRINT_RESULTS(0.8Q, 298.15Q, 1, 1, p.OPTIONS, p.ACTIVE, p.MOLES, p.ACT, p.dens, p.surf);
  }
  fort::units::close_all();
}
BENCHMARK(BM_PrintResults)->Unit(benchmark::kMicrosecond);

// The same, each problem's lines then handed to the system as the pipeline
// does after every problem.
void BM_PrintResultsAndFlush(benchmark::State& st) {
  Problem p;
  for (auto _ : st) {
    PRINT_ROUTINES::PRINT_RESULTS(0.8Q, 298.15Q, 1, 1, p.OPTIONS, p.ACTIVE, p.MOLES, p.ACT, p.dens, p.surf);
    GENERAL_ROUTINES::FLUSHRESULTS();
  }
  fort::units::close_all();
}
BENCHMARK(BM_PrintResultsAndFlush)->Unit(benchmark::kMicrosecond);

void BM_FiveTableLines(benchmark::State& st) {
  Problem p;
  namespace P_ = PRINT_ROUTINES_PRINT_RESULTS;
  P_::Context c;
  P_::SETCONTEXT(c, p.OPTIONS, p.ACTIVE, p.MOLES);
  c.DENSAQ = c.SURFTENSAQ = c.VOLAQ = 1e30Q;
  for (auto _ : st) {
    P_::PRINT_R2A(c, 2, 0, 1, 1, 25, 0.8Q, 298.15Q, 1, 1, p.MOLES, c.VOLAQ, PRINT_ROUTINES::VOLSOLIDS, "files", true);
    P_::PRINT_R2B(c, 2, p.MOLES, 0, "files", true);
    P_::PRINT_R3A(c, 2, 298.15Q, 1, 1, p.MOLES, p.ACT, c.SUMAQUEOUS, c.DENSAQ, c.SURFTENSAQ, c.PGASFROMSOLID,
                  p.OPTIONS, p.ACTIVE, "files", true);
    P_::PRINT_R3B(c, 2, p.MOLES, p.ACT, c.SUMOTHER, 0, 0, "files", true);
    P_::PRINT_RS4(2, "files", true);
  }
  fort::units::close_all();
}
BENCHMARK(BM_FiveTableLines)->Unit(benchmark::kMicrosecond);

// The same fields as the five lines (r2a 30 and one solid block, r2b 12, r3a
// 41, r3b 35, rs4 4), written by the engine into texts and to the same files.
void BM_EngineSameFields(benchmark::State& st) {
  Problem p;
  // Mostly zeros with some values, as in the problem's lines.
  std::vector<real> v(130, 0);
  for (std::size_t k = 0; k < v.size(); k += 6) v[k] = 0.123456Q * static_cast<real>(k + 1);
  std::string line(3874, ' ');
  const int64 units[] = {UNITS::nUnit_R2a, UNITS::nUnit_R2b, UNITS::nUnit_R3a, UNITS::nUnit_R3b, UNITS::nUnit_Rs4};
  const int64 counts[] = {30, 12, 41, 35, 4};
  for (auto _ : st) {
    for (int k = 0; k < 5; ++k) {
      fort::write_internal(line, "(1X,I5,1X,5000(ES12.5,2X))", int64{2}, fort::seq(v.data(), counts[k]));
      fort::write(units[k], "(1X,A)", fort::trim(line));
    }
  }
  fort::units::close_all();
}
BENCHMARK(BM_EngineSameFields)->Unit(benchmark::kMicrosecond);

}  // namespace
