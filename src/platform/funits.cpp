// Placeholder: the unit layer is being written.
#include "platform/funits.h"

#include <cstdio>
#include <cstdlib>

namespace fort::units {
[[noreturn]] static void todo(const char* what) {
  std::fprintf(stderr, "unit layer: %s not built yet\n", what);
  std::abort();
}
int open(int64, std::string_view, const OpenSpec&) { todo("open"); }
int write_record(int64 unit, std::string_view record) {
  if (unit == kStdErr || unit == kStdOut) {
    std::FILE* f = unit == kStdErr ? stderr : stdout;
    std::fwrite(record.data(), 1, record.size(), f);
    std::fputc('\n', f);
    return 0;
  }
  todo("write_record");
}
int read_record(int64, std::string&) { todo("read_record"); }
int close(int64, bool) { return 0; }
int flush(int64) { return 0; }
bool is_open(int64) { return false; }
bool exists(std::string_view) { todo("exists"); }
std::string name_of(int64) { return ""; }
int remove_file(std::string_view) { todo("remove_file"); }
void close_all() { std::fflush(stdout); std::fflush(stderr); }
void redirect_standard(int64, std::string_view) { todo("redirect_standard"); }
}  // namespace fort::units
