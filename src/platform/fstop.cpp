#include "platform/fstop.h"

#include "platform/funits.h"

namespace fort {

namespace {
std::int64_t g_error_unit = 0;
}

[[noreturn]] void stop_run(int status) { throw StopRun{status}; }

void set_error_unit(std::int64_t unit) { g_error_unit = unit; }
std::int64_t error_unit() { return g_error_unit; }

[[noreturn]] void fatal_message(std::initializer_list<std::string> lines) {
  for (const auto& l : lines) {
    if (units::write_record(g_error_unit, l) != 0 && g_error_unit != 0) {
      units::write_record(0, l);
    }
  }
  stop_run(1);
}

}  // namespace fort
