// Reading and decoding the largest form body the CGI program takes: 19998
// characters, all of them escapes of the table (6666 of them), so that every
// decoding pass has the most to move. One iteration is one whole WWWGETLINEIN.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/fcgi.h"
#include "web/wwwgetlinein_routines.h"

namespace {

void BM_DecodeBodyOfEscapes(benchmark::State& state) {
  std::string body;
  const char* escapes[] = {"%2F", "%3D", "%2B", "%20", "%2C", "%7B"};
  for (int k = 0; body.size() < 19998; ++k) body += escapes[k % 6];
  std::string line(20000, ' ');
  int64 length = 0;
  for (auto _ : state) {
    fort::cgi::set_request("CONTENT_LENGTH=19998", body);
    WWWGETLINEIN_ROUTINES::WWWGETLINEIN(line, length);
    benchmark::DoNotOptimize(line.data());
  }
  fort::cgi::reset_state();
  state.counters["decoded"] = static_cast<double>(length);
}
BENCHMARK(BM_DecodeBodyOfEscapes)->Unit(benchmark::kMicrosecond);

}  // namespace
