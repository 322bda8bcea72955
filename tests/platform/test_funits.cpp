#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/funits.h"
#include "test_support.h"

namespace {

namespace u = fort::units;
namespace fs = std::filesystem;

using platform_test::options;
using Units = platform_test::FilesTest;

TEST_F(Units, OpenReportsTheStatusOfTheRuntimeLibrary) {
  struct Case {
    const char* what;
    u::int64 unit;
    const char* name;
    u::OpenOptions how;
    int status;
  };
  put("there.txt", "old\n");
  fs::create_directory(path("sub"));
  const Case cases[] = {
      {"old, missing", 10, "missing.txt", options(u::Status::Old), ENOENT},
      {"old, present", 10, "there.txt", options(u::Status::Old), 0},
      {"new, present", 10, "there.txt", options(u::Status::New), EEXIST},
      {"new, missing", 10, "fresh.txt", options(u::Status::New), 0},
      {"unknown in a missing directory", 10, "nodir/x.txt", options(u::Status::Unknown), ENOENT},
      {"a file taken for a directory", 10, "there.txt/x", options(u::Status::Unknown), ENOTDIR},
      {"a directory", 10, "sub", options(u::Status::Old, u::Action::Read), EISDIR},
      {"empty name", 10, "", options(u::Status::Old), ENOENT},
      {"scratch with a name", 10, "s.txt", options(u::Status::Scratch), u::kErrBadOption},
      {"negative unit", -3, "there.txt", options(u::Status::Old), u::kErrBadOption},
      {"negative record length", 10, "there.txt", options(u::Status::Old, u::Action::ReadWrite, u::Position::AsIs, -1),
       u::kErrBadOption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = *c.name ? path(c.name) : "";
    EXPECT_EQ(u::open(c.unit, name, c.how), c.status);
    EXPECT_EQ(u::is_open(c.unit), c.status == 0);
    u::close(c.unit);
  }
  EXPECT_EQ(get("there.txt"), "old\n");  // no failed open touched it
}

TEST_F(Units, OutputFileKeepsItsContentsUntilTheFirstRecord) {
  put("dozi.rs1", "line 1\nline 2\nline 3\n");
  ASSERT_EQ(u::open(102, path("dozi.rs1  "), options(u::Status::Unknown)), 0);  // trailing blanks ignored
  EXPECT_EQ(u::close(102), 0);
  EXPECT_EQ(get("dozi.rs1"), "line 1\nline 2\nline 3\n");

  ASSERT_EQ(u::open(102, path("dozi.rs1"), options(u::Status::Unknown)), 0);
  EXPECT_EQ(u::write_record(102, "new"), 0);
  EXPECT_EQ(u::close(102), 0);
  EXPECT_EQ(get("dozi.rs1"), "new\n");

  // A write after a read makes its record the last: what followed goes.
  put("mixed.txt", "b1\nb2\nb3\n");
  ASSERT_EQ(u::open(11, path("mixed.txt"), options(u::Status::Old)), 0);
  std::string rec;
  EXPECT_EQ(u::read_record(11, rec), 0);
  EXPECT_EQ(u::write_record(11, "W"), 0);
  EXPECT_EQ(u::read_record(11, rec), u::kEnd);
  EXPECT_EQ(u::close(11), 0);
  EXPECT_EQ(get("mixed.txt"), "b1\nW\n");

  // Replace empties at once.
  ASSERT_EQ(u::open(12, path("mixed.txt"), options(u::Status::Replace)), 0);
  EXPECT_EQ(get("mixed.txt"), "");
}

TEST_F(Units, AppendWritesAfterTheExistingRecords) {
  const u::OpenOptions app = options(u::Status::Unknown, u::Action::Write, u::Position::Append);
  for (const char* rec : {"k1", "k2"}) {
    ASSERT_EQ(u::open(101, path("radivu.rec"), app), 0);  // created by the first open
    EXPECT_EQ(u::write_record(101, rec), 0);
    EXPECT_EQ(u::close(101), 0);
  }
  EXPECT_EQ(get("radivu.rec"), "k1\nk2\n");
  EXPECT_EQ(u::open(101, path("other.rec"), options(u::Status::Old, u::Action::Write, u::Position::Append)), ENOENT);
}

TEST_F(Units, ReadsRecordsToTheEndOfTheFile) {
  put("dozi.dat", "first\r\n\n  third  \nlast without line end");
  ASSERT_EQ(u::open(101, path("dozi.dat"), options(u::Status::Old, u::Action::Read)), 0);
  std::string rec = "stale";
  for (const char* want : {"first", "", "  third  ", "last without line end"}) {
    EXPECT_EQ(u::read_record(101, rec), 0);
    EXPECT_EQ(rec, want);
  }
  EXPECT_EQ(u::read_record(101, rec), u::kEnd);
  // Past the end every transfer is an error, as with the Fortran library.
  EXPECT_EQ(u::read_record(101, rec), u::kErrOptionConflict);
  u::close(101);

  put("empty.txt", "");
  ASSERT_EQ(u::open(101, path("empty.txt"), options(u::Status::Old)), 0);
  EXPECT_EQ(u::read_record(101, rec), u::kEnd);
  EXPECT_EQ(u::write_record(101, "x"), u::kErrOptionConflict);
}

TEST_F(Units, EveryLineEndOfEverySystemEndsARecord) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"LF", "a\n\nb c\n", {"a", "", "b c"}},
      {"CR LF", "a\r\n\r\nb c\r\n", {"a", "", "b c"}},
      {"CR alone", "a\r\rb c\r", {"a", "", "b c"}},
      {"mixed, last record without an end", "a\rb\r\nc\n\r\nd", {"a", "b", "c", "", "d"}},
      // A CR then CR LF is an empty record; an LF then a CR two ends.
      {"CR before CR LF", "a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
      {"only line ends", "\r\n\r\n\n\r", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("in.txt", c.text);
    ASSERT_EQ(u::open(101, path("in.txt"), options(u::Status::Old, u::Action::Read)), 0);
    std::vector<std::string> got;
    std::string rec;
    int st = 0;
    while ((st = u::read_record(101, rec)) == 0) got.push_back(rec);
    EXPECT_EQ(st, u::kEnd);
    EXPECT_EQ(got, c.records);
    u::close(101);
  }
}

// Records of every length, together several times the read buffer, one longer
// than the buffer, and line ends of each kind falling on every side of the
// buffer's boundaries: each record comes back exactly.
TEST_F(Units, ManyRecordsBeyondTheReadBufferComeBackExactly) {
  std::vector<std::string> records;
  std::string text;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::size_t total = 0;
  for (int k = 0; total < 5 * 65536; ++k) {
    std::size_t len = k == 700 ? 150000 : next() % 400;
    std::string r(len, ' ');
    for (char& ch : r) ch = static_cast<char>(' ' + next() % 95);
    total += len;
    records.push_back(r);
    text += r;
    // (An empty record ended by LF after a CR would make a CR LF.)
    static const char* const ends[] = {"\r", "\r\n", "\n"};
    const bool after_cr = !text.empty() && text.back() == '\r';
    text += ends[next() % (len == 0 && after_cr ? 2 : 3)];
  }
  // A CR LF whose CR is the last byte of the first buffer, and an LF right after it.
  const std::string boundary(65535, 'x');
  text = boundary + "\r\n" + "\n" + text;
  records.insert(records.begin(), {boundary, ""});

  // Written through the unit layer (LF ends) and as prepared (mixed ends).
  ASSERT_EQ(u::open(102, path("written.txt"), options(u::Status::Replace, u::Action::Write)), 0);
  for (const std::string& r : records) ASSERT_EQ(u::write_record(102, r), 0);
  ASSERT_EQ(u::close(102), 0);
  put("prepared.txt", text);
  for (const char* name : {"written.txt", "prepared.txt"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(u::open(101, path(name), options(u::Status::Old, u::Action::Read)), 0);
    std::string rec;
    for (std::size_t k = 0; k < records.size(); ++k) {
      ASSERT_EQ(u::read_record(101, rec), 0) << "record " << k;
      ASSERT_EQ(rec, records[k]) << "record " << k;
    }
    EXPECT_EQ(u::read_record(101, rec), u::kEnd);
    u::close(101);
  }
}

TEST_F(Units, RecordLongerThanTheRecordLengthIsAnError) {
  ASSERT_EQ(u::open(105, path("dozi.rs4"), options(u::Status::Unknown, u::Action::ReadWrite, u::Position::AsIs, 5)),
            0);
  EXPECT_EQ(u::write_record(105, "12345"), 0);
  EXPECT_EQ(u::write_record(105, "123456"), u::kErrEor);
  EXPECT_EQ(u::write_record(105, "abc"), 0);  // the unit goes on
  EXPECT_EQ(u::close(105), 0);
  EXPECT_EQ(get("dozi.rs4"), "12345\nabc\n");  // nothing of the long record, not even a cut one

  put("dozi.dat", "1234567890\n123\n");
  ASSERT_EQ(u::open(101, path("dozi.dat"), options(u::Status::Old, u::Action::Read, u::Position::AsIs, 5)), 0);
  std::string rec;
  EXPECT_EQ(u::read_record(101, rec), u::kErrEor);
  EXPECT_EQ(rec, "1234567890");
  EXPECT_EQ(u::read_record(101, rec), 0);
  EXPECT_EQ(rec, "123");
}

TEST_F(Units, TransfersAgainstTheDirectionOrTheConnectionAreErrors) {
  put("f.txt", "a\n");
  ASSERT_EQ(u::open(14, path("f.txt"), options(u::Status::Old, u::Action::Write)), 0);
  ASSERT_EQ(u::open(15, path("g.txt"), options(u::Status::Replace)), 0);
  ASSERT_EQ(u::open(16, path("g.txt"), options(u::Status::Old, u::Action::Read)), u::kErrAlreadyOpen);
  std::string rec;
  struct Case {
    const char* what;
    int status;
    int want;
  };
  const Case cases[] = {
      {"read a write-only file", u::read_record(14, rec), u::kErrBadAction},
      {"read standard output", u::read_record(u::kStdOut, rec), u::kErrBadAction},
      {"write standard input", u::write_record(u::kStdIn, "x"), u::kErrBadAction},
      {"write an unconnected unit", u::write_record(55, "x"), u::kErrBadUnit},
      {"read an unconnected unit", u::read_record(55, rec), u::kErrBadUnit},
      {"write a negative unit", u::write_record(-5, "x"), u::kErrBadOption},
      {"a file already on another unit", u::open(16, path("f.txt"), options(u::Status::Replace)), u::kErrAlreadyOpen},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, c.want) << c.what;
  EXPECT_FALSE(u::exists(path("fort.55")));
  u::close(14);
  EXPECT_EQ(get("f.txt"), "a\n");  // the refused REPLACE did not empty it
}

TEST_F(Units, ReopeningAUnitClosesItsFileFirst) {
  put("dozi.err", "kept\n");
  ASSERT_EQ(u::open(102, path("dozi.err"), options(u::Status::Unknown)), 0);
  ASSERT_EQ(u::open(102, path("dozi.rs1"), options(u::Status::Unknown)), 0);
  EXPECT_EQ(u::name_of(102), path("dozi.rs1"));
  EXPECT_EQ(u::write_record(102, "report"), 0);

  ASSERT_EQ(u::open(103, path("a.txt"), options(u::Status::Replace)), 0);
  EXPECT_EQ(u::write_record(103, "buffered"), 0);
  ASSERT_EQ(u::open(103, path("b.txt"), options(u::Status::Replace)), 0);
  EXPECT_EQ(get("a.txt"), "buffered\n");  // completed by the reopen

  EXPECT_EQ(u::close_all(), 0);
  EXPECT_FALSE(u::is_open(102));
  EXPECT_EQ(get("dozi.err"), "kept\n");
  EXPECT_EQ(get("dozi.rs1"), "report\n");
}

TEST_F(Units, CloseWithDeleteAndTheFileQueries) {
  ASSERT_EQ(u::open(120, path("T1234567.tmp"), options(u::Status::Unknown)), 0);
  EXPECT_TRUE(u::exists(path("T1234567.tmp") + "   "));
  EXPECT_EQ(u::write_record(120, "x"), 0);
  EXPECT_EQ(u::close(120, true), 0);
  EXPECT_FALSE(u::exists(path("T1234567.tmp")));
  EXPECT_FALSE(u::is_open(120));
  EXPECT_EQ(u::name_of(120), "");
  EXPECT_EQ(u::close(120), 0);  // not connected: nothing to do
  EXPECT_EQ(u::remove_file(path("T1234567.tmp")), ENOENT);
  EXPECT_FALSE(u::exists(""));
  // A link that points nowhere is an entry all the same.
  ASSERT_EQ(::symlink(path("nowhere/T1234567.tmp").c_str(), path("T1234567.tmp").c_str()), 0);
  EXPECT_TRUE(u::exists(path("T1234567.tmp")));
  EXPECT_EQ(u::remove_file(path("T1234567.tmp")), 0);

  // A scratch file needs no folder, not even the temporary one, and leaves
  // nothing behind in the working directory or elsewhere.
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string before = tmpdir ? tmpdir : "";
  ASSERT_EQ(::setenv("TMPDIR", path("no such folder").c_str(), 1), 0);
  const int opened = u::open(17, "", options(u::Status::Scratch));
  if (tmpdir) ::setenv("TMPDIR", before.c_str(), 1);
  else ::unsetenv("TMPDIR");
  ASSERT_EQ(opened, 0);
  EXPECT_EQ(u::write_record(17, "s"), 0);
  EXPECT_EQ(u::flush(17), 0);
  EXPECT_EQ(u::close(17), 0);
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A file rewound reads back what was written to it, buffered records too,
// and may be read again after its end; a write after a rewind replaces what
// followed the position. A scratch file, which has no name to be opened by
// again, is read back this way, as a named file is.
TEST_F(Units, RewindReadsBackWhatWasWritten) {
  auto read_all = [](u::int64 unit) {
    std::vector<std::string> records;
    std::string rec;
    while (u::read_record(unit, rec) == 0) records.push_back(rec);
    return records;
  };
  using Records = std::vector<std::string>;
  for (const char* name : {"", "named.txt"}) {
    SCOPED_TRACE(*name ? name : "a scratch file");
    ASSERT_EQ(u::open(71, *name ? path(name) : "", options(*name ? u::Status::Replace : u::Status::Scratch)), 0);
    EXPECT_EQ(read_all(71), Records{});  // nothing written yet
    ASSERT_EQ(u::rewind(71), 0);
    for (const char* r : {"", " Error - first line", " second line"}) ASSERT_EQ(u::write_record(71, r), 0);
    ASSERT_EQ(u::rewind(71), 0);
    EXPECT_EQ(read_all(71), (Records{"", " Error - first line", " second line"}));
    ASSERT_EQ(u::rewind(71), 0);  // after the end was reported
    std::string rec;
    ASSERT_EQ(u::read_record(71, rec), 0);
    ASSERT_EQ(u::write_record(71, "W"), 0);
    ASSERT_EQ(u::write_record(71, "X"), 0);
    ASSERT_EQ(u::rewind(71), 0);
    EXPECT_EQ(read_all(71), (Records{"", "W", "X"}));
    ASSERT_EQ(u::rewind(71), 0);
    ASSERT_EQ(u::write_record(71, "only"), 0);
    ASSERT_EQ(u::rewind(71), 0);
    EXPECT_EQ(read_all(71), Records{"only"});
    EXPECT_EQ(u::close(71), 0);
    if (*name) {
      EXPECT_EQ(get(name), "only\n");
    }
    u::remove_file(path("named.txt"));
    EXPECT_TRUE(fs::is_empty(dir_));
  }

  // A held unit's records reach its file at the rewind.
  u::OpenOptions held = options(u::Status::Replace);
  held.held = true;
  ASSERT_EQ(u::open(72, path("held.txt"), held), 0);
  ASSERT_EQ(u::write_record(72, "h"), 0);
  EXPECT_EQ(get("held.txt"), "");
  ASSERT_EQ(u::rewind(72), 0);
  EXPECT_EQ(get("held.txt"), "h\n");
  EXPECT_EQ(read_all(72), Records{"h"});

  // What cannot be rewound.
  EXPECT_EQ(u::rewind(73), u::kErrBadUnit);
  EXPECT_EQ(u::rewind(-1), u::kErrBadOption);
  EXPECT_EQ(u::rewind(u::kStdOut), ESPIPE);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);
  ASSERT_EQ(u::open(74, "/dev/fd/" + std::to_string(fds[0]), options(u::Status::Old, u::Action::Read)), 0);
  EXPECT_EQ(u::rewind(74), ESPIPE);
  EXPECT_EQ(u::close(74), 0);
  ::close(fds[0]);
}

TEST_F(Units, StandardUnitsStayConnected) {
  for (u::int64 unit : {u::kStdErr, u::kStdIn, u::kStdOut}) EXPECT_TRUE(u::is_open(unit));
  EXPECT_EQ(u::close(u::kStdOut), 0);
  EXPECT_TRUE(u::is_open(u::kStdOut));

  ASSERT_EQ(u::redirect_standard(u::kStdOut, path("out.txt")), 0);
  EXPECT_EQ(u::write_record(u::kStdOut, "Content-type: text/html"), 0);
  ASSERT_EQ(u::redirect_standard(u::kStdOut, ""), 0);
  EXPECT_EQ(get("out.txt"), "Content-type: text/html\n");

  put("form.txt", "a=1&b=2\n");
  ASSERT_EQ(u::redirect_standard(u::kStdIn, path("form.txt")), 0);
  std::string rec;
  EXPECT_EQ(u::read_record(u::kStdIn, rec), 0);
  EXPECT_EQ(rec, "a=1&b=2");
  EXPECT_EQ(u::redirect_standard(u::kStdIn, ""), 0);
  EXPECT_EQ(u::redirect_standard(7, path("x.txt")), u::kErrBadUnit);
}

// A held unit's records, however many, reach its file only at a flush or a
// close; the observer is told of every unit's write just before it happens.
std::vector<u::int64> g_writes;
void note_write(u::int64 unit) { g_writes.push_back(unit); }

TEST_F(Units, AHeldUnitWritesOnlyAtAFlushAndTheObserverSeesEachWrite) {
  u::OpenOptions held = options(u::Status::Replace, u::Action::Write);
  held.held = true;
  ASSERT_EQ(u::open(102, path("held.txt"), held), 0);
  ASSERT_EQ(u::open(103, path("plain.txt"), options(u::Status::Replace, u::Action::Write)), 0);
  g_writes.clear();
  u::set_write_observer(note_write);
  const std::string record(1000, 'r');
  for (int k = 0; k < 200; ++k) {  // far beyond the buffer of a unit
    ASSERT_EQ(u::write_record(102, record), 0);
    ASSERT_EQ(u::write_record(103, record), 0);
  }
  EXPECT_EQ(get("held.txt"), "");
  EXPECT_GT(get("plain.txt").size(), 0u);  // the plain unit wrote when its buffer filled
  EXPECT_EQ(std::count(g_writes.begin(), g_writes.end(), 102), 0);
  EXPECT_EQ(u::flush(102), 0);
  EXPECT_EQ(get("held.txt").size(), 200u * 1001u);
  EXPECT_EQ(g_writes.back(), 102);
  // Nothing left to write is no write.
  const std::size_t seen = g_writes.size();
  EXPECT_EQ(u::flush(102), 0);
  EXPECT_EQ(g_writes.size(), seen);
  u::reset_state();  // also removes the observer
  ASSERT_EQ(u::open(104, path("after.txt"), options(u::Status::Replace, u::Action::Write)), 0);
  EXPECT_EQ(u::write_record(104, "x"), 0);
  EXPECT_EQ(u::close(104), 0);
  EXPECT_EQ(g_writes.size(), seen);
}

// A full disk is reported at the write, flush or close that meets it, and at
// every later one: records are never lost in silence.
TEST_F(Units, FullDiskIsReported) {
  if (!u::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(u::open(103, "/dev/full", options(u::Status::Old, u::Action::Write)), 0);
  EXPECT_EQ(u::write_record(103, "a short record stays in the buffer"), 0);
  EXPECT_EQ(u::flush(103), ENOSPC);
  EXPECT_EQ(u::write_record(103, "x"), ENOSPC);
  EXPECT_EQ(u::close(103), ENOSPC);

  // A record larger than the buffer meets the full disk at once.
  ASSERT_EQ(u::open(104, "/dev/full", options(u::Status::Old, u::Action::Write)), 0);
  EXPECT_EQ(u::write_record(104, std::string(200000, 'x')), ENOSPC);
  u::close(104);

  // At the end of the run the file is named on standard error.
  ASSERT_EQ(u::open(113, "/dev/full", options(u::Status::Unknown)), 0);
  EXPECT_EQ(u::write_record(113, "table line"), 0);
  ::testing::internal::CaptureStderr();
  int st = u::close_all();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(st, ENOSPC);
  EXPECT_NE(err.find("\"/dev/full\""), std::string::npos) << err;
}

// Permissions bind only a user other than root: the checks run in a child
// that gives up root where it has it.
TEST_F(Units, PermissionsAreRespected) {
  put("locked.txt", "secret\n");
  put("readonly.dat", "data\n");
  ::chmod(path("locked.txt").c_str(), 0);
  ::chmod(path("readonly.dat").c_str(), 0444);
  ::chmod(dir_.c_str(), 0755);
  std::fflush(nullptr);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(90);
    if (u::open(10, path("locked.txt"), options(u::Status::Old)) != EACCES) ::_exit(1);
    // An input file the user may only read opens for reading.
    if (u::open(11, path("readonly.dat"), options(u::Status::Old)) != 0) ::_exit(2);
    std::string rec;
    if (u::read_record(11, rec) != 0 || rec != "data") ::_exit(3);
    if (u::write_record(11, "x") != u::kErrBadAction) ::_exit(4);
    u::close(11);
    if (u::open(12, path("readonly.dat"), options(u::Status::Replace)) != EACCES) ::_exit(5);
    ::_exit(0);
  }
  int wst = 0;
  ASSERT_EQ(::waitpid(pid, &wst, 0), pid);
  ASSERT_TRUE(WIFEXITED(wst));
  EXPECT_EQ(WEXITSTATUS(wst), 0) << "first failing check";
  EXPECT_EQ(get("readonly.dat"), "data\n");
}

}  // namespace
