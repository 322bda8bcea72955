// The organic set-up and the organic options of a problem. The set-up reads a
// file of 20 compounds that need no activity model (Raoult's law, or the
// infinite-dilution values given): ten acids with one anion and a vapour
// pressure, five amines with an aminium cation, a Henry's law constant and a
// sulfate salt, five neutrals with a vapour pressure and a solid; every second
// compound is present in both liquid phases: 60 reactions in all. Each
// iteration starts from the built-in tables (not timed). The options of one
// problem are applied with every compound present.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "common/modeldefinition.h"
#include "common/units.h"
#include "density/density_related.h"
#include "organics/organic_registrations.h"
#include "organics/organic_related.h"
#include "organics/organic_routines.h"
#include "platform/farray.h"
#include "platform/funits.h"
#include "platform/real.h"
#include "solutes/unifac_related.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

namespace {

constexpr int64 kOrgUnit = 110;
constexpr int kCompounds = 20;

// One compound: its name, phase presence, and the items that differ from a
// neutral without ions, gas or solid.
std::string compound(int i) {
  const std::string n = std::to_string(i);
  const bool acid = i <= 10, amine = i > 10 && i <= 15, neutral = i > 15;
  std::string t = "+ 3a name : C" + n + "\n+ 3b mass : " + std::to_string(60 + i) + "\n+ 4 volume : 50\n";
  t += "+ 5 phases : " + std::string(i % 2 == 0 ? "3" : "1") + "\n";
  t += acid ? "+ 6a : 1e-4\n+ 6b : 1\n+ 6c : A" + n + "\n" : "+ 6a : 0\n";
  t += "+ 7a : 0\n";
  t += amine ? "+ 8a : 1e-10\n+ 8b : 50\n+ 8c : H" + n + "\n" : "+ 8a : 0\n";
  t += "+ 9a : 0\n";
  t += "+ 10a : 1\n+ 10b :\n+ 10c : 1\n+ 10d : 1\n+ 10e :\n+ 10f : 1\n";
  t += "+ 11a : 70\n+ 11b : 0\n+ 11c : 0\n+ 11d : 0\n+ 11e : 0\n+ 11f : 0\n";
  if (amine) {
    t += "+ 12a : 50\n+ 12b : -40\n+ 12c : 0\n";
  } else {
    t += "+ 12a : 0\n+ 12d : 1e-3\n+ 12e : 80\n+ 12f : 0\n";
    t += neutral ? "+ 12g :\n+ 12h :\n+ 12i :\n" : "+ 12g : 0.5\n+ 12h : 0.001\n+ 12i : 0\n";
  }
  t += neutral ? "+ 13a : 2\n+ 13b : 0\n+ 13c : 20\n+ 13d : 0\n+ 13e : 90\n" : "+ 13a : 0\n";
  if (amine) t += "+ 14a : 1\n+ 14b : 10\n+ 14c : 0\n+ 14d : 100\n+ 15a : 0\n+ 16a : 0\n";
  return t;
}

std::string file_text() {
  std::string t = "+ 1a case : 1\n+ 1b compounds : " + std::to_string(kCompounds) + "\n+ 2a : no\n+ 2b :\n";
  for (int i = 1; i <= kCompounds; ++i) t += compound(i);
  return t;
}

// The tables of a "trop" run before its organic compounds, and the file
// open at its start.
void fresh_run(const std::string& path) {
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  REFERENCE3::reset_state();
  CHARGES::reset_state();
  SPECIES::reset_state();
  ORGANIC_REGISTRATIONS::reset_stores();
  THERMODATA::reset_state();
  ORGANIC_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  MODELDEFINITION::ModelName = "trop";
  ASSIGNBASETHERMOVALUES();
  fort::units::close(kOrgUnit);
  UNITS::nUnit_Org = kOrgUnit;
  fort::units::open(kOrgUnit, path,
                    fort::units::OpenOptions{fort::units::Status::Old, fort::units::Position::Rewind,
                                             fort::units::Action::Read, 0});
}

struct SetUp {
  std::string path = "bench_organics_dozi.org";
  fort::FArray<int64, 1> ICASEORG{"ICASEORG", 22};
  int64 iCaseInorg = 0, nOrg = 0;
  SetUp() { std::ofstream(path) << file_text(); }
  void run() {
    fresh_run(path);
    ORGANIC_ROUTINES::ORGANICPROPERTIES(" ", iCaseInorg, ICASEORG, nOrg, 1);
    fort::units::close(kOrgUnit);
  }
};

void BM_OrganicProperties20(benchmark::State& state) {
  SetUp s;
  for (auto _ : state) {
    state.PauseTiming();
    fresh_run(s.path);
    state.ResumeTiming();
    ORGANIC_ROUTINES::ORGANICPROPERTIES(" ", s.iCaseInorg, s.ICASEORG, s.nOrg, 1);
    benchmark::DoNotOptimize(SPECIES::nSolids);
  }
  fort::units::close(kOrgUnit);
  // 60 organic reactions: numbers 50 to 109.
  if (s.nOrg != kCompounds || REFERENCE2::NREACTION_R(5, 1, 109) == 99 || REFERENCE2::NREACTION_R(5, 1, 110) != 99)
    state.SkipWithError("the set-up did not build the 20 compounds");
}
BENCHMARK(BM_OrganicProperties20)->Unit(benchmark::kMicrosecond);

void BM_ProcessOrganicData(benchmark::State& state) {
  SetUp s;
  s.run();
  fort::FArray<real, 2> MOLES{"MOLES", 9, 60};
  fort::FArray<int64, 2> OPTIONS{"OPTIONS", 9, 60};
  fort::FArray<bool, 2> LCASESORG{"LCASESORG", 25, 3};
  fort::FArray<real, 1> AMOUNTS{"AMOUNTS", 20};
  fort::FArray<int64, 1> GAS{"GAS", 20}, SOLID{"SOLID", 20}, MIXED{"MIXED", 20}, DISSOC{"DISSOC", 20},
      LIQLIQ{"LIQLIQ", 20}, SALT{"SALT", 20};
  AMOUNTS.fill(1e-7Q);
  for (auto _ : state) {
    ORGANIC_ROUTINES::PROCESSORGANICDATA(MOLES, OPTIONS, LCASESORG, AMOUNTS, GAS, SOLID, MIXED, DISSOC, LIQLIQ, SALT,
                                         s.iCaseInorg, s.ICASEORG, s.nOrg);
    benchmark::DoNotOptimize(LCASESORG.data());
  }
}
BENCHMARK(BM_ProcessOrganicData)->Unit(benchmark::kMicrosecond);

}  // namespace
