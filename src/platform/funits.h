// Sequential formatted files by unit number.
//
// Unit 0 is standard error, 5 standard input, 6 standard output; every other
// unit is connected to a file by open(). A record is one line of text. Every
// operation returns a status as the Fortran run-time library reports it: 0 for
// success, -1 (END) at the end of a file, a positive code for an error (the
// codes of the GNU Fortran run-time library, so that messages that print a
// status show the same numbers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fort::units {

using int64 = std::int64_t;

inline constexpr int64 kStdErr = 0;
inline constexpr int64 kStdIn = 5;
inline constexpr int64 kStdOut = 6;

// Status codes.
inline constexpr int kOk = 0;
inline constexpr int kEnd = -1;           // end of file
inline constexpr int kEor = -2;           // end of record (non-advancing input)
inline constexpr int kErrOs = 5000;       // the operating system refused (missing file, no permission, disk full)
inline constexpr int kErrBadOption = 5002;
inline constexpr int kErrBadUnit = 5005;
inline constexpr int kErrFormat = 5006;
inline constexpr int kErrBadAction = 5007;
inline constexpr int kErrReadValue = 5010;
inline constexpr int kErrReadOverflow = 5011;
inline constexpr int kErrEor = 5015;      // record longer than the unit's maximum record length

enum class Status { Old, New, Replace, Unknown, Scratch };
enum class Position { AsIs, Rewind, Append };
enum class Action { ReadWrite, Read, Write };

struct OpenSpec {
  Status status = Status::Unknown;
  Position position = Position::AsIs;
  Action action = Action::ReadWrite;
  int64 recl = 0;  // maximum record length in characters; 0: no limit
};

// Connects `unit` to the file `name` (trailing blanks ignored). A unit that is
// already connected to another file is closed first. Status Old: the file must
// exist; New: it must not; Replace: created empty; Unknown: created if missing
// and otherwise kept until the first record is written, which replaces the old
// contents when the file was opened at its start; Scratch: a file deleted on close.
// Position Append writes after the existing records.
int open(int64 unit, std::string_view name, const OpenSpec& spec);

// Writes one record. A record longer than the unit's maximum record length is
// not written and gives kErrEor; a write the system refuses gives kErrOs.
int write_record(int64 unit, std::string_view record);

// Reads the next record (without its line end) into `record`.
int read_record(int64 unit, std::string& record);

// Disconnects the unit; with del the file is removed. Closing a unit that is
// not connected does nothing.
int close(int64 unit, bool del = false);

// Forces the unit's records out to the system.
int flush(int64 unit);

bool is_open(int64 unit);
bool exists(std::string_view name);
// The name a unit is connected to ("" if none).
std::string name_of(int64 unit);
// Removes a file by name; returns a status.
int remove_file(std::string_view name);

// Flushes and closes every unit (the end of the run, normal or not). Standard
// streams are flushed and stay open.
void close_all();

// Test hook: redirect a standard unit (0 or 6) to a file, or back with "".
void redirect_standard(int64 unit, std::string_view name);

}  // namespace fort::units
