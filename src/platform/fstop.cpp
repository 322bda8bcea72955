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
  constexpr std::string_view lead = " Error - the run ended on an unexpected failure: ";
  // The error unit may be a report file: the console learns of it too.
  if (g_error_unit != units::kStdErr) {
    try {
      units::write_record(g_error_unit, "");
      units::write_record(g_error_unit, std::string(lead) + std::string(shown));
    } catch (...) {
      // Standard error still hears of it.
    }
  }
  try {
    units::write_record(units::kStdErr, "");
    units::write_record(units::kStdErr, std::string(lead) + std::string(what));
  } catch (...) {
    // No memory left for the record: the words go out as they stand.
    for (const std::string_view part : {std::string_view("\n"), lead, what, std::string_view("\n")})
      units::tell_standard_error(part);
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

namespace {

// Runs `step`: its end by a stop gives the stop's status, one by any other
// exception is told and gives 1.
template <class Step>
int guarded(Step&& step) noexcept {
  try {
    step();
    return 0;
  } catch (const StopRun& s) {
    return s.status;
  } catch (const std::exception& e) {
    report_unexpected(e.what(), e.what());
  } catch (...) {
    report_unexpected(kUnknownException, kUnknownException);
  }
  return 1;
}

}  // namespace

int run_main(void (*body)()) {
  int status = guarded(body);
  // The files before the error unit, so that one that cannot be completed
  // is reported where the run's other messages stand. Closing them may run
  // out of memory as well: that is told like any failure of the run, and
  // close_all, which takes none, completes every file still open.
  const int closing = guarded([&status] {
    for (int64_t unit = units::next_file_unit(-1); unit >= 0; unit = units::next_file_unit(unit)) {
      if (unit == g_error_unit) continue;
      const std::string name = units::name_of(unit);
      const int st = units::close(unit);
      if (st <= 0) continue;
      write_failure_message(unit, name, st, "Stop in the main program.", g_error_unit);
      // A result file that lost records must not pass for a successful run.
      if (status == 0) status = 1;
    }
  });
  if (closing != 0 && status == 0) status = closing;
  if (units::close_all() != units::kOk && status == 0) status = 1;
  return status;
}

}  // namespace fort
