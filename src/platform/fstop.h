// The one way a run ends early: a fatal error writes its message to the error
// unit and calls the stop, which unwinds to the main program. The main program
// flushes and closes every file and exits with the stop's status.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fort {

// Thrown by stop_run; caught only by the main program (and by tests that
// trigger a fatal error in-process).
struct StopRun {
  int status;
};

// Ends the run: never returns. A fatal error stops with status 1.
[[noreturn]] void stop_run(int status = 1);

// The unit that fatal messages of the platform layer itself go to (0, standard
// error, until the driver names the run's error unit).
void set_error_unit(std::int64_t unit);
std::int64_t error_unit();

// A file that refused its records (a full disk, a record longer than the
// file allows): a message whose first line names the file and its unit, then
// the reason and the status, closed by `closing` ("Stop in routine X."). It
// goes to `errorUnit` (the platform's error unit when not given), or to
// standard error when that is the file or cannot take it. A file that the
// system refused is then disconnected, so that its failure is told once; one
// that refused a record too long for it stays connected, sound.
void report_write_failure(std::int64_t unit, int status, std::string_view closing, std::int64_t errorUnit);
void report_write_failure(std::int64_t unit, int status, std::string_view closing);

// A routine of the run that tells the refused write of a file it knows in
// words of its own (what the file is for, what to do about it): it writes its
// message with `closing` and returns true, or returns false for a file that
// is not its own, which then gets the message above. Every refused write goes
// through report_write_failure, so the routine hears of each, wherever the
// record was written. None (nullptr) at the start.
using WriteFailureTeller = bool (*)(std::int64_t unit, int status, std::string_view closing);
void set_write_failure_teller(WriteFailureTeller teller);

// An exception that no routine expected, named `what`: told on the error unit
// as `shown` (the same words, in the form that unit's reader takes, escaped
// for a page, say) and on standard error as they are. The main program's
// frame tells each that reaches it so; a program that closes a page of its
// own after such a failure tells it first. It throws nothing.
void report_unexpected(std::string_view what, std::string_view shown) noexcept;
// How an exception that is no std::exception is named.
inline constexpr std::string_view kUnknownException = "an exception of unknown type";

// Writes each line as one record to the error unit, then stops with status 1.
[[noreturn]] void fatal_message(std::initializer_list<std::string> lines);

// The main program's frame: runs `body`, and however it ends (returning, a stop,
// any other exception) flushes and closes every unit, the error unit last, so
// that a file that cannot be completed is reported in it. Returns the exit status:
// 0 after a normal end, the stop's status after a stop (1 after a fatal error),
// 1 after an unexpected exception (named on the error unit and on standard
// error) or when a file could not be completed.
int run_main(void (*body)());

}  // namespace fort
