#include "platform/fstop.h"

#include <exception>

#include "platform/funits.h"

namespace fort {

namespace {
std::int64_t g_error_unit = 0;

// Lines go to the error unit; when it cannot take them (not yet opened, a full
// disk) standard error is the last resort.
void to_error_unit(const std::string& line) {
  if (units::write_record(g_error_unit, line) != units::kOk && g_error_unit != units::kStdErr) {
    units::write_record(units::kStdErr, line);
  }
}

void report_unexpected(const char* what) noexcept {
  try {
    const std::string lines[] = {"", std::string(" Error - the run ended on an unexpected failure: ") + what};
    // The error unit may be a report file: the console learns of it too.
    for (const auto& l : lines) {
      if (g_error_unit != units::kStdErr) units::write_record(g_error_unit, l);
      units::write_record(units::kStdErr, l);
    }
  } catch (...) {
    // Nothing more can be said; the exit status still tells.
  }
}
}  // namespace

[[noreturn]] void stop_run(int status) { throw StopRun{status}; }

void set_error_unit(std::int64_t unit) { g_error_unit = unit; }
std::int64_t error_unit() { return g_error_unit; }

[[noreturn]] void fatal_message(std::initializer_list<std::string> lines) {
  for (const auto& l : lines) to_error_unit(l);
  stop_run(1);
}

int run_main(void (*body)()) {
  int status = 0;
  try {
    body();
  } catch (const StopRun& s) {
    status = s.status;
  } catch (const std::exception& e) {
    report_unexpected(e.what());
    status = 1;
  } catch (...) {
    report_unexpected("an exception of unknown type");
    status = 1;
  }
  // A result file that lost records must not pass for a successful run.
  if (units::close_all() != units::kOk && status == 0) status = 1;
  return status;
}

}  // namespace fort
