#include "platform/fstop.h"

#include <exception>
#include <string>

#include "platform/fformat.h"
#include "platform/funits.h"

namespace fort {

namespace {
std::int64_t g_error_unit = 0;
WriteFailureTeller g_teller = nullptr;

// Lines go to the error unit; when it cannot take them (not yet opened, a full
// disk) standard error is the last resort.
void to_error_unit(const std::string& line) {
  if (units::write_record(g_error_unit, line) != units::kOk && g_error_unit != units::kStdErr) {
    units::write_record(units::kStdErr, line);
  }
}

}  // namespace

void report_unexpected(std::string_view what, std::string_view shown) noexcept {
  try {
    const std::string lead = " Error - the run ended on an unexpected failure: ";
    // The error unit may be a report file: the console learns of it too.
    if (g_error_unit != units::kStdErr) {
      units::write_record(g_error_unit, "");
      units::write_record(g_error_unit, lead + std::string(shown));
    }
    units::write_record(units::kStdErr, "");
    units::write_record(units::kStdErr, lead + std::string(what));
  } catch (...) {
    // Nothing more can be said; the exit status still tells.
  }
}

namespace {

// The message of a file that refused its records, named as it was opened.
void write_failure_message(std::int64_t unit, const std::string& name, int status, std::string_view closing,
                           std::int64_t errorUnit) {
  const std::string file = !name.empty()              ? name
                           : unit == units::kStdOut   ? "(standard output)"
                           : unit == units::kStdErr   ? "(standard error)"
                                                      : "(no name)";
  const std::string reason =
      status == units::kErrEor ? "a record longer than the file allows" : units::refusal_reason(status);
  const std::string lines[] = {
      "", format("(1X,'Error - unable to write to the file ',A,' (unit number ',I3,'):')", file, unit),
      format("(1X,A,' (IOStat = ',I5,'). ',A)", reason, static_cast<std::int64_t>(status), closing)};
  // The file that failed cannot take its own message.
  bool told = errorUnit != unit && errorUnit != units::kStdErr;
  for (const std::string& l : lines)
    if (told && units::write_record(errorUnit, l) != units::kOk) told = false;
  if (!told)
    for (const std::string& l : lines) units::write_record(units::kStdErr, l);
}

}  // namespace

[[noreturn]] void stop_run(int status) { throw StopRun{status}; }

void report_write_failure(std::int64_t unit, int status, std::string_view closing, std::int64_t errorUnit) {
  if (g_teller == nullptr || !g_teller(unit, status, closing))
    write_failure_message(unit, units::name_of(unit), status, closing, errorUnit);
  if (status != units::kErrEor) units::close(unit);
}

void report_write_failure(std::int64_t unit, int status, std::string_view closing) {
  report_write_failure(unit, status, closing, g_error_unit);
}

void set_error_unit(std::int64_t unit) { g_error_unit = unit; }
void set_write_failure_teller(WriteFailureTeller teller) { g_teller = teller; }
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
    report_unexpected(e.what(), e.what());
    status = 1;
  } catch (...) {
    report_unexpected(kUnknownException, kUnknownException);
    status = 1;
  }
  // The files before the error unit, so that one that cannot be completed
  // is reported where the run's other messages stand.
  for (const std::int64_t unit : units::file_units()) {
    if (unit == g_error_unit) continue;
    const std::string name = units::name_of(unit);
    const int st = units::close(unit);
    if (st <= 0) continue;
    write_failure_message(unit, name, st, "Stop in the main program.", g_error_unit);
    // A result file that lost records must not pass for a successful run.
    if (status == 0) status = 1;
  }
  if (units::close_all() != units::kOk && status == 0) status = 1;
  return status;
}

}  // namespace fort
