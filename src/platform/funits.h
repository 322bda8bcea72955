// Sequential formatted files by unit number.
//
// Unit 0 is standard error, 5 standard input, 6 standard output; every other
// unit is connected to a file by open(). A record is one line of text. Every
// operation returns a status as the Fortran run-time library reports it: 0 for
// success, -1 (END) at the end of a file, a positive code for an error (the
// codes of the GNU Fortran run-time library, so that messages that print a
// status show the same numbers). A refusal of the operating system gives the
// system's error number, as that library does: 2 for a missing file, 13 for no
// permission, 17 for a NEW file that exists, 21 for a directory, 28 for a full
// disk.
//
// Records are buffered: a write the system refuses may show only at a later
// write, at flush() or at close(). Once a write of a unit has failed, every
// later write, flush and close of that unit reports the failure. Reading or
// writing a unit that is not connected gives kErrBadUnit: no file is made up
// for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fort::units {

using int64 = std::int64_t;

inline constexpr int64 kStdErr = 0;
inline constexpr int64 kStdIn = 5;
inline constexpr int64 kStdOut = 6;

// Status codes.
inline constexpr int kOk = 0;
inline constexpr int kEnd = -1;           // end of file
inline constexpr int kEor = -2;           // end of record (non-advancing input)
inline constexpr int kErrOs = 5000;       // the operating system refused and gave no error number
inline constexpr int kErrOptionConflict = 5001;  // a read or write after the end of the file was reached
inline constexpr int kErrBadOption = 5002;       // a negative unit, a bad record length, a named scratch file
inline constexpr int kErrAlreadyOpen = 5004;     // the file is connected to another unit
inline constexpr int kErrBadUnit = 5005;         // the unit is not connected
inline constexpr int kErrFormat = 5006;
inline constexpr int kErrBadAction = 5007;
inline constexpr int kErrReadValue = 5010;
inline constexpr int kErrReadOverflow = 5011;
inline constexpr int kErrEor = 5015;      // record longer than the unit's maximum record length

enum class Status { Old, New, Replace, Unknown, Scratch };
enum class Position { AsIs, Rewind, Append };
enum class Action { ReadWrite, Read, Write };

struct OpenOptions {
  Status status = Status::Unknown;
  Position position = Position::AsIs;
  Action action = Action::ReadWrite;
  int64 recl = 0;  // maximum record length in characters; 0: no limit
  // Records go to the system only at flush() and close(), however many are
  // held: the writer decides when its file may show them.
  bool held = false;
};

// Connects `unit` to the file `name` (trailing blanks ignored). A unit that is
// already connected is closed first (a failure to complete that file is the
// status, and the new file is not opened). Status Old: the file must exist;
// New: it must not; Replace: created empty; Unknown: created if missing and
// otherwise kept until the first record is written, which replaces the old
// contents when the file was opened at its start (a write always makes its
// record the last of the file); Scratch: an unnamed file that the process
// keeps in memory and drops on close, which needs no folder and no write of
// which can fail (for a few records: it is read back through its unit once
// rewound).
// Position Append writes after the existing records. Action ReadWrite falls
// back to reading only (then writing only) when the file allows no more. A file
// that is connected to another unit is refused (kErrAlreadyOpen): two buffers
// on one file would overwrite each other's records.
int open(int64 unit, std::string_view name, const OpenOptions& how);

// Writes one record. A record longer than the unit's maximum record length is
// not written and gives kErrEor (positive: an error, never a record silently
// cut); a write the system refuses gives its error number.
int write_record(int64 unit, std::string_view record);

// Reads the next record (without its line end) into `record`. A record ends
// at LF, at CR LF or at CR alone, so files written on any system read alike. At the end of the file (or right after a write) the
// status is kEnd; a further read or write of the unit is kErrOptionConflict.
// A record longer than the unit's maximum record length is delivered whole
// with the status kErrEor.
int read_record(int64 unit, std::string& record);

// Disconnects the unit; with del the file is removed (the status is then that
// of the removal). Closing a unit that is not connected does nothing; closing
// a standard unit flushes it and leaves it connected to its stream.
int close(int64 unit, bool del = false);

// Forces the unit's records out to the system.
int flush(int64 unit);

// Positions the unit at the start of its file, its records written so far
// handed to the system first, so that they can be read back; a later write
// makes its record the first and last of the file. A unit that is not
// connected gives kErrBadUnit; a standard stream, or a file that cannot be
// positioned (a pipe), gives the system's number for an illegal seek (29).
int rewind(int64 unit);

bool is_open(int64 unit);

// The records written so far to the scratch file of `unit` (none for any other
// unit), read without moving the unit: it stays as it was, so that a failure
// to read them (no memory left) loses none of them.
std::vector<std::string> scratch_records(int64 unit);

// Why a file refused an open, a read or a write that gave STATUS (> 0): the
// system's words for its error number, else "the system refused it".
std::string refusal_reason(int status);
// Whether the directory holds an entry of that name: a symbolic link counts,
// also one that points nowhere, since a new file cannot be made under it.
bool exists(std::string_view name);
// The name a unit is connected to ("" if none).
std::string name_of(int64 unit);
// Whether the unit is connected to the file of that name. Like close() and
// remove_file(), it takes no memory: a run that ran out of it can still find
// and delete the files it made.
bool connected_to(int64 unit, std::string_view name);
// The first unit after unit `after` that is connected to a file (not a
// standard stream), -1 where none is: the units in order, taking no memory.
int64 next_file_unit(int64 after);
// Removes a file by name; returns a status.
int remove_file(std::string_view name);

// Flushes and closes every unit (the end of the run, normal or not). Standard
// streams are flushed and stay open. A file that cannot be completed (its
// records could not all be written) is named on standard error, since no one
// else is left to report it; the status is that of the first such file (0 if none).
// It takes no memory, so that a run which ran out of it keeps every record
// written before.
int close_all() noexcept;

// Writes TEXT to standard error as it stands, past the unit's buffer and
// taking no memory: the last resort of a run that has none left.
void tell_standard_error(std::string_view text) noexcept;

// Closes every unit without reporting anything and reconnects the standard
// units to the standard streams: a clean start for tests.
void reset_state();

// Test hook: `observer` (none when null) is called with the unit number just
// before a unit's buffered records are handed to the system, so that a test
// sees each moment at which a run could be stopped between two such writes.
// reset_state() removes it.
void set_write_observer(void (*observer)(int64 unit));

// Test hook: redirect a standard unit (0 or 6 to a new file, 5 from an
// existing file), or back to its stream with "". Returns a status.
int redirect_standard(int64 unit, std::string_view name);

}  // namespace fort::units
