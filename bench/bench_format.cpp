// The cost of formatting: one table line of 250 ES12.5 fields (a line of the
// table files), a short message line, and a free-format read of a problem line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/fformat.h"

namespace {

std::vector<real> table_values() {
  std::vector<real> v(250);
  real x = 1.234567890123456789Q;
  for (std::size_t k = 0; k < v.size(); ++k) {
    v[k] = x;
    x = -x * 7.123456789Q;
    if (fort::abs(x) > 1e30Q) x = x * 1e-55Q;
  }
  return v;
}

// Builds 250 values that alternate in sign and grow by a factor of about 7.12 each step. Once a
// magnitude passes 1e30 it is scaled down by 1e-55, so the ES12.5 fields cover a wide, repeating
// range of exponents.
void BM_TableLine250ES12_5(benchmark::State& st) {
  std::vector<real> v = table_values();
  std::vector<std::string> out;
  for (auto _ : st) {
    out.clear();
    const fort::OutItem items[] = {fort::detail::out_item(int64{17}),
                                   fort::detail::out_item(fort::seq(v.data(), static_cast<int64>(v.size())))};
    // The repeat count 5000 is only an upper bound. With 250 array items after the I5 item, the
    // output stops once the items run out, and the format never reverts.
    fort::format_items_into(out, "(1X,I5,1X,5000(ES12.5,2X))", items);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts one item per ES12.5 field written.
  st.SetItemsProcessed(st.iterations() * 250);
}
BENCHMARK(BM_TableLine250ES12_5)->Unit(benchmark::kMicrosecond);

void BM_MessageLine(benchmark::State& st) {
  real t = 298.15Q;
  for (auto _ : st) {
    std::string s = fort::format("(/,1X,A,' the temperature (',F7.2,' K) is outside the',/,1X,'permitted range')",
                                 " Error -", t);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_MessageLine)->Unit(benchmark::kMicrosecond);

void BM_ProblemLineListRead(benchmark::State& st) {
  const std::string line =
      "298.15 1.0 1.0 1 0 0.8 1.0e-8 2.0e-8 0.0 1.5e-8 2.0e-9 0.0 0.0 0.0 0.0 0 0 0 0 0 0";
  // The line holds exactly 21 values, one for each slot of v.
  std::vector<real> v(21);
  for (auto _ : st) {
    int s = fort::read_list(line, fort::seq(v.data(), 21));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ProblemLineListRead)->Unit(benchmark::kMicrosecond);

}  // namespace
