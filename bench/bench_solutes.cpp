// The organic solute models as the objective calls them. UNIFAC: water and three solutes of ten
// distinct groups in all, at an unchanged temperature (the Psi cache holds)
// and with the temperature moving 1 K at every call (Psi and the pure-group
// terms are made again each time). Successive calls alternate between two
// compositions. ZSR: three solutes by equation 2 and by UNIFAC (each binary
// inversion then runs UNIFAC), with pair terms. The master file and zsr.par
// are written to the working directory.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/farray.h"
#include "platform/funits.h"
#include "platform/real.h"
#include "solutes/unifac_related.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/unifac_routines.h"
#include "solutes/zsr_related.h"
#include "solutes/zsr_routines.h"

namespace {

// R, Q and a few interaction parameters of the groups of the mixture; the
// values are of the usual size, not a published set.
const char kMaster[] =
    "    11 CH3                                        0.9011  0.848\n"
    "    12 CH2                                        0.6744  0.540\n"
    "    13 CH                                         0.4469  0.228\n"
    "    31 ACH                                        0.5313  0.400\n"
    "    32 AC                                         0.3652  0.120\n"
    "    51 OH                                         1.0000  1.200\n"
    "    70 H2O                                        0.9200  1.400\n"
    "    91 CH3CO                                      1.6724  1.488\n"
    "    141 COOH                                      1.3013  1.224\n"
    "    142 HCOOH                                     1.5280  1.532\n"
    "- END\n"
    " 1 3 61.13\n 3 1 -11.12\n 1 5 986.5\n 5 1 156.4\n 1 7 1318\n 7 1 300\n 1 9 476.4\n 9 1 26.76\n"
    " 1 14 663.5\n 14 1 315.3\n 3 5 636.1\n 5 3 89.6\n 3 7 903.8\n 7 3 362.3\n 5 7 353.5\n 7 5 -229.1\n"
    " 7 9 -195.4\n 9 7 472.5\n 7 14 -14.09\n 14 7 -66.17\n 5 14 199\n 14 5 -14.09\n- END\n";

struct Mixture {
  fort::FArray<real, 1> M{"M", 3}, F{"F", 3};
  fort::FArray<int64, 1> I{"I", 3}, IW{"IW", 10};
  fort::FArray<real, 1> RW{"RW", 10};
  real fw = 0;

  Mixture() {
    std::ofstream("unifac.mst") << kMaster;
    fort::units::reset_state();
    UNIFAC_RELATED::reset_state();
    UNIFAC_ROUTINES::reset_state();
    using namespace UNIFAC_RELATED;
    nUnifacSolutes = 4;
    const int64 groups[4][4][2] = {{{70, 1}},
                                   {{11, 1}, {12, 2}, {51, 1}},
                                   {{31, 5}, {32, 1}, {91, 1}},
                                   {{13, 1}, {141, 1}, {142, 1}, {11, 2}}};
    for (int64 i = 1; i <= 4; ++i)
      for (int64 j = 1; j <= 4; ++j) {
        IDGROUP(j, i) = groups[i - 1][j - 1][0];
        STGROUP(j, i) = groups[i - 1][j - 1][1];
      }
    for (int64 i = 1; i <= 3; ++i) LUNIFACSOLUTES(i) = true;
    I.fill(1);
    lInfDilRefUnifac = true;
  }
  void call(real T, bool alt) {
    M(1) = alt ? 0.2Q : 0.1Q;
    M(2) = 0.05Q;
    M(3) = alt ? 0.1Q : 0.15Q;
    UNIFAC_ROUTINES::UNIFAC_ACTIVITYCOEFFS(T, 1, M, fw, F, I, IW, RW);
  }
};

void BM_UnifacSameTemperature(benchmark::State& state) {
  Mixture m;
  m.call(298.15Q, false);
  bool alt = false;
  for (auto _ : state) {
    m.call(298.15Q, alt = !alt);
    benchmark::DoNotOptimize(m.fw);
  }
  fort::units::reset_state();
}
BENCHMARK(BM_UnifacSameTemperature);

void BM_UnifacTemperatureStep(benchmark::State& state) {
  Mixture m;
  real T = 260;
  bool alt = false;
  for (auto _ : state) {
    T = T + 1;
    if (T > 320) T = 260;
    m.call(T, alt = !alt);
    benchmark::DoNotOptimize(m.fw);
  }
  fort::units::reset_state();
}
BENCHMARK(BM_UnifacTemperatureStep);

// Three ZSR solutes, all by equation 2 or all by UNIFAC (the mixture above).
void BM_Zsr(benchmark::State& state) {
  const bool unifac = state.range(0) == 1;
  Mixture m;
  std::ofstream("zsr.par") << "pairs\n####\n1 2 0.05 0.02 -0.01\n2 3 -0.03 0.01 0.02\n####\n";
  SINGLESOLUTE_RELATED::reset_state();
  SINGLESOLUTE_ROUTINES::reset_state();
  ZSR_RELATED::reset_state();
  SINGLESOLUTE_RELATED::nSingleComp = 3;
  const real A[3][2] = {{0.8Q, -0.3Q}, {-0.6Q, 0.4Q}, {0.2Q, 0.1Q}};
  for (int64 i = 1; i <= 3; ++i) {
    SINGLESOLUTE_RELATED::IACTEQNS(i) = unifac ? 4 : 2;
    SINGLESOLUTE_RELATED::VSOLUTES(i) = 1;
    SINGLESOLUTE_RELATED::ACTEQNPARAS(1, i) = A[i - 1][0];
    SINGLESOLUTE_RELATED::ACTEQNPARAS(2, i) = A[i - 1][1];
  }
  SINGLESOLUTE_RELATED::lInfDilRef = true;
  bool alt = false;
  for (auto _ : state) {
    alt = !alt;
    m.M(1) = alt ? 0.2Q : 0.1Q;
    m.M(2) = 0.05Q;
    m.M(3) = alt ? 0.1Q : 0.15Q;
    ZSR_ROUTINES::ZSR_ACTIVITY_COEFFS(298.15Q, 1, m.M, m.fw, m.F, m.I);
    benchmark::DoNotOptimize(m.fw);
  }
  fort::units::reset_state();
}
BENCHMARK(BM_Zsr)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
