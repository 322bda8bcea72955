#include "platform/funits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <vector>

#include "platform/ftext.h"

// Each unit keeps its own buffers on a file descriptor rather than a C stream:
// a flush of all C streams elsewhere in the process, or a child process that
// inherits them, can then neither swallow a write error nor write records twice.

namespace fort::units {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

enum class Op { None, Read, Write };

struct Unit {
  std::string name;            // as given, without trailing blanks ("" for a stream or a scratch file)
  int fd = -1;                 // -1 for a scratch file: its records stay in `kept`
  bool scratch = false;
  bool owned = false;          // a file this layer opened (the standard streams are not closed)
  bool can_read = false;
  bool can_write = false;
  bool immediate = false;      // records go out one by one (standard error, a terminal)
  bool held = false;           // records go out only at flush and close
  bool regular = false;        // a regular file: one that can be cut at the position of a write
  bool at_end = false;         // nothing after the position: a write needs no cut first
  bool after_end = false;      // the end of the file was reported: no further transfers
  Op last = Op::None;
  int error = 0;               // a failed write: reported again by every later write, flush and close
  int64 recl = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string wbuf;            // records not yet handed to the system
  std::string kept;            // the records of a scratch file
  std::vector<char> rbuf;      // bytes read ahead: rbuf[rpos, rlen) not yet delivered
  std::size_t rpos = 0;
  std::size_t rlen = 0;
  bool reof = false;           // the system reported the end of the file
};

// Ordered by unit number, so that close_all works through the files in a fixed order.
std::map<int64, Unit>& table() {
  static std::map<int64, Unit> t;
  return t;
}

// The unit of the last transfer: records of one unit usually come in runs.
int64 g_cached_unit = -1;
Unit* g_cached = nullptr;

void forget_cache() {
  g_cached_unit = -1;
  g_cached = nullptr;
}

bool is_standard(int64 unit) { return unit == kStdErr || unit == kStdIn || unit == kStdOut; }

int os_status() { return errno != 0 ? errno : kErrOs; }

void connect_standard(Unit& u, int64 unit) {
  u.owned = false;
  u.at_end = true;
  if (unit == kStdIn) {
    u.fd = STDIN_FILENO;
    u.can_read = true;
  } else {
    u.fd = unit == kStdErr ? STDERR_FILENO : STDOUT_FILENO;
    u.can_write = true;
    // Messages on a console or on standard error must appear when written.
    u.immediate = unit == kStdErr || ::isatty(u.fd) == 1;
  }
}

Unit* lookup(int64 unit) {
  if (unit == g_cached_unit && g_cached) return g_cached;
  auto& t = table();
  auto it = t.find(unit);
  if (it == t.end()) {
    if (!is_standard(unit)) return nullptr;
    it = t.try_emplace(unit).first;
    connect_standard(it->second, unit);
  }
  g_cached_unit = unit;
  g_cached = &it->second;
  return g_cached;
}

void (*g_write_observer)(int64) = nullptr;

// Hands TEXT to the file descriptor whole, taking no memory: the status of
// the first refusal.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    errno = 0;
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return os_status();
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOk;
}

// Hands the buffered records to the system. A failure is kept for the unit;
// the records it held are gone, and every later transfer says so.
int drain(Unit& u) {
  if (u.error) return u.error;
  if (u.scratch) {  // kept in the process: nothing goes to the system, nothing can fail
    u.kept += u.wbuf;
    u.wbuf.clear();
    return kOk;
  }
  if (g_write_observer && !u.wbuf.empty()) {
    for (const auto& [number, unit] : table())
      if (&unit == &u) g_write_observer(number);
  }
  u.error = write_all(u.fd, u.wbuf);
  u.wbuf.clear();
  return u.error;
}

// Completes the unit's file: every buffered record goes out, an owned file is
// closed (a standard stream stays open). Returns the first failure of the unit.
int finish(Unit& u) {
  if (u.scratch) {
    u.kept.clear();
    u.wbuf.clear();
    return kOk;
  }
  if (u.fd < 0) return u.error;
  int st = u.can_write ? drain(u) : u.error;
  if (u.owned) {
    errno = 0;
    if (::close(u.fd) != 0 && st == kOk && errno != EINTR) st = os_status();
    u.fd = -1;
  }
  return st;
}

void erase(int64 unit) {
  table().erase(unit);
  forget_cache();
}

// Removing a file takes no memory: a run that ran out of it must still be
// able to delete the files it made.
int unlink_status(std::string_view name) {
  char path[PATH_MAX];
  if (name.size() >= sizeof path) return ENAMETOOLONG;
  name.copy(path, name.size());
  path[name.size()] = '\0';
  errno = 0;
  return ::unlink(path) == 0 ? kOk : os_status();
}

// Opens the file descriptor with the requested status and action; ReadWrite falls back to one direction
// when the file allows no more (a read-only input file, for instance).
int open_fd(const std::string& name, const OpenOptions& how, int& fd, bool& can_read, bool& can_write) {
  int create = 0;
  switch (how.status) {
    case Status::Old: break;
    case Status::New: create = O_CREAT | O_EXCL; break;
    case Status::Replace: create = O_CREAT | O_TRUNC; break;
    case Status::Unknown: create = O_CREAT; break;
    case Status::Scratch: break;
  }
  struct Try {
    int access;
    bool r, w;
  };
  Try tries[3] = {};
  int n = 0;
  switch (how.action) {
    case Action::Read: tries[n++] = {O_RDONLY, true, false}; break;
    case Action::Write: tries[n++] = {O_WRONLY, false, true}; break;
    case Action::ReadWrite:
      tries[n++] = {O_RDWR, true, true};
      // A file that is to be written from empty gains nothing from reading only.
      if (how.status == Status::Old || how.status == Status::Unknown) {
        tries[n++] = {O_RDONLY, true, false};
        tries[n++] = {O_WRONLY, false, true};
      }
      break;
  }
  int st = kErrOs;
  for (int k = 0; k < n; ++k) {
    int flags = tries[k].access | create | O_CLOEXEC;
    if (how.position == Position::Append && tries[k].w) flags |= O_APPEND;
    errno = 0;
    fd = ::open(name.c_str(), flags, 0666);
    if (fd >= 0) {
      can_read = tries[k].r;
      can_write = tries[k].w;
      return kOk;
    }
    st = os_status();
    if (st != EACCES && st != EROFS && st != EPERM) break;
  }
  return st;
}

// The first LF or CR in [p, end), or null.
const char* find_line_end(const char* p, const char* end) {
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return nullptr;
}

// The length of the line end at EOL, in [EOL, end): CR LF is one end.
std::size_t line_end_length(const char* eol, const char* end) {
  return *eol == '\r' && eol + 1 < end && eol[1] == '\n' ? 2 : 1;
}

// Fills the read buffer further; false at the end of the file or on an error
// (then `st` is set).
bool fill(Unit& u, int& st) {
  if (u.rpos > 0) {  // keep the unread part at the front
    std::memmove(u.rbuf.data(), u.rbuf.data() + u.rpos, u.rlen - u.rpos);
    u.rlen -= u.rpos;
    u.rpos = 0;
  }
  if (u.rbuf.size() < kBufferSize) u.rbuf.resize(kBufferSize);
  if (u.rlen == u.rbuf.size()) u.rbuf.resize(2 * u.rbuf.size());  // a record longer than the buffer
  for (;;) {
    errno = 0;
    ssize_t n = ::read(u.fd, u.rbuf.data() + u.rlen, u.rbuf.size() - u.rlen);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      st = os_status();
      return false;
    }
    if (n == 0) {
      u.reof = true;
      return false;
    }
    u.rlen += static_cast<std::size_t>(n);
    return true;
  }
}

}  // namespace

int open(int64 unit, std::string_view name, const OpenOptions& how) {
  if (unit < 0 || how.recl < 0) return kErrBadOption;
  const std::string fname(trim(name));
  const bool scratch = how.status == Status::Scratch;
  if (scratch && !fname.empty()) return kErrBadOption;

  // Refuse a file that another unit holds, before anything could cut it.
  struct stat sb;
  if (!scratch && ::stat(fname.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) {
    for (const auto& [n, u] : table()) {
      if (n != unit && u.fd >= 0 && u.regular && u.dev == sb.st_dev && u.ino == sb.st_ino) return kErrAlreadyOpen;
    }
  }

  // Everything the unit's record needs is taken before the file is made: a
  // file created on the system is then always connected, never left behind
  // by an allocation that failed between its creation and its record.
  Unit fresh;
  fresh.name = fname;
  fresh.owned = true;
  fresh.recl = how.recl;
  fresh.held = how.held;
  if (!scratch && how.action != Action::Read) fresh.wbuf.reserve(kBufferSize);
  auto [it, made] = table().try_emplace(unit);
  forget_cache();

  // A connected unit is closed first; its file must be complete before the unit moves on.
  if (!made) {
    const int st = finish(it->second);
    if (st != kOk) {
      erase(unit);
      return st;
    }
  }

  if (scratch) {
    fresh.scratch = true;
    fresh.can_read = fresh.can_write = true;
    fresh.at_end = true;
    fresh.reof = true;  // nothing written yet: nothing to read
    it->second = std::move(fresh);
    return kOk;
  }

  int fd = -1;
  bool can_read = true, can_write = true;
  int st = open_fd(fname, how, fd, can_read, can_write);
  if (st == kOk) {
    errno = 0;
    if (::fstat(fd, &sb) != 0) st = os_status();
    else if (S_ISDIR(sb.st_mode)) st = EISDIR;  // a directory holds no records
    if (st != kOk) ::close(fd);
  }
  if (st != kOk) {
    erase(unit);
    return st;
  }
  const bool append = how.position == Position::Append;
  if (append && !can_write) ::lseek(fd, 0, SEEK_END);

  fresh.fd = fd;
  fresh.can_read = can_read;
  fresh.can_write = can_write;
  fresh.regular = S_ISREG(sb.st_mode);
  fresh.dev = sb.st_dev;
  fresh.ino = sb.st_ino;
  // A file opened at its start keeps what follows until the first write.
  fresh.at_end = append || !fresh.regular || how.status == Status::New || how.status == Status::Replace;
  it->second = std::move(fresh);
  return kOk;
}

int write_record(int64 unit, std::string_view record) {
  Unit* u = lookup(unit);
  if (!u) return unit < 0 ? kErrBadOption : kErrBadUnit;
  if (!u->can_write) return kErrBadAction;
  if (u->after_end) return kErrOptionConflict;
  if (u->error) return u->error;
  if (u->recl > 0 && static_cast<int64>(record.size()) > u->recl) return kErrEor;
  if (!u->at_end && u->scratch) {
    u->kept.resize(u->rpos);  // what was read so far stays; the rest goes
    u->at_end = true;
  } else if (!u->at_end) {
    // A sequential write makes its record the last of the file: what stood
    // after the position (the old contents of an output file) goes.
    errno = 0;
    off_t pos = ::lseek(u->fd, 0, SEEK_CUR);
    if (pos >= 0) pos -= static_cast<off_t>(u->rlen - u->rpos);  // read ahead, not delivered
    if (pos < 0 || ::ftruncate(u->fd, pos) != 0 || ::lseek(u->fd, pos, SEEK_SET) < 0) {
      u->error = os_status();
      return u->error;
    }
    u->at_end = true;
  }
  u->rpos = u->rlen = 0;
  // Room first: a record goes into the buffer whole or not at all.
  u->wbuf.reserve(u->wbuf.size() + record.size() + 1);
  u->wbuf.append(record);
  u->wbuf.push_back('\n');
  u->last = Op::Write;
  if (u->immediate || (!u->held && u->wbuf.size() >= kBufferSize)) return drain(*u);
  return kOk;
}

int read_record(int64 unit, std::string& record) {
  Unit* u = lookup(unit);
  if (!u) return unit < 0 ? kErrBadOption : kErrBadUnit;
  if (!u->can_read) return kErrBadAction;
  if (u->after_end) return kErrOptionConflict;
  if (u->error) return u->error;
  if (u->last == Op::Write) {
    // The record just written is the last one of the file.
    u->after_end = true;
    return kEnd;
  }
  // A record ends at LF, CR LF or CR alone: files come from editors of every system.
  std::size_t scanned = u->rpos;
  const char* eol = nullptr;
  for (;;) {
    eol = find_line_end(u->rbuf.data() + scanned, u->rbuf.data() + u->rlen);
    // A CR as the last byte read so far may be the first half of CR LF.
    const bool undecided = eol && *eol == '\r' && eol + 1 == u->rbuf.data() + u->rlen && !u->reof;
    if ((eol && !undecided) || u->reof) break;
    // Offset within the unread part, which fill() moves to the front.
    scanned = (eol ? static_cast<std::size_t>(eol - u->rbuf.data()) : u->rlen) - u->rpos;
    int st = kOk;
    if (!fill(*u, st) && st != kOk) return st;
  }
  const char* begin = u->rbuf.data() + u->rpos;
  std::size_t len;
  if (eol) {
    len = static_cast<std::size_t>(eol - begin);
    u->rpos += len + line_end_length(eol, u->rbuf.data() + u->rlen);
  } else if (u->rpos < u->rlen) {
    len = u->rlen - u->rpos;  // a last record without a line end
    u->rpos = u->rlen;
  } else {
    u->after_end = true;
    return kEnd;
  }
  record.assign(begin, len);
  u->last = Op::Read;
  // Cutting a record to the length would lose its tail silently.
  if (u->recl > 0 && static_cast<int64>(len) > u->recl) return kErrEor;
  return kOk;
}

int close(int64 unit, bool del) {
  if (unit < 0) return kErrBadOption;
  auto it = table().find(unit);
  if (it == table().end()) return kOk;
  Unit& u = it->second;
  if (!u.owned) return finish(u);
  const std::string name = std::move(u.name);
  int st = finish(u);
  erase(unit);
  if (del && !name.empty()) st = unlink_status(name);
  return st;
}

int flush(int64 unit) {
  Unit* u = lookup(unit);
  if (!u || !u->can_write) return kOk;
  return drain(*u);
}

int rewind(int64 unit) {
  Unit* u = lookup(unit);
  if (!u) return unit < 0 ? kErrBadOption : kErrBadUnit;
  if (u->scratch) {
    // Its records are read from a copy taken now, which ends the file.
    drain(*u);
    u->rbuf.assign(u->kept.begin(), u->kept.end());
    u->rpos = 0;
    u->rlen = u->kept.size();
    u->reof = true;
  } else {
    if (!u->owned || !u->regular) return ESPIPE;
    if (u->can_write) {
      if (const int st = drain(*u); st != kOk) return st;
    }
    errno = 0;
    if (::lseek(u->fd, 0, SEEK_SET) < 0) return os_status();
    u->rpos = u->rlen = 0;
    u->reof = false;
  }
  u->after_end = false;
  u->last = Op::None;
  // What follows the start is kept until a write replaces it.
  u->at_end = false;
  return kOk;
}

std::vector<std::string> scratch_records(int64 unit) {
  std::vector<std::string> records;
  const auto it = table().find(unit);
  if (it == table().end() || !it->second.scratch) return records;
  const Unit& u = it->second;
  // What was drained and what is still buffered, records ended as read_record ends them.
  for (const std::string* text : {&u.kept, &u.wbuf}) {
    const char* p = text->data();
    const char* const end = p + text->size();
    while (p < end) {
      const char* eol = find_line_end(p, end);
      if (!eol) eol = end;
      records.emplace_back(p, eol);
      p = eol == end ? end : eol + line_end_length(eol, end);
    }
  }
  return records;
}

bool is_open(int64 unit) { return lookup(unit) != nullptr; }

std::string refusal_reason(int status) {
  return status > 0 && status < kErrOs ? std::strerror(status) : "the system refused it";
}

bool exists(std::string_view name) {
  const std::string fname(trim(name));
  struct stat sb;
  return !fname.empty() && ::lstat(fname.c_str(), &sb) == 0;
}

bool connected_to(int64 unit, std::string_view name) {
  const auto it = table().find(unit);
  return it != table().end() && !it->second.name.empty() && it->second.name == trim(name);
}

std::string name_of(int64 unit) {
  auto it = table().find(unit);
  return it == table().end() ? std::string() : it->second.name;
}

int64 next_file_unit(int64 after) {
  for (auto it = table().upper_bound(after); it != table().end(); ++it)
    if (it->second.owned) return it->first;
  return -1;
}

int remove_file(std::string_view name) { return unlink_status(trim(name)); }

void tell_standard_error(std::string_view text) noexcept { write_all(STDERR_FILENO, text); }

int close_all() noexcept {
  // The end of every run, that of a run which ran out of memory included:
  // nothing here takes any.
  int first = kOk;
  for (auto& [n, u] : table()) {
    const int st = finish(u);
    if (st <= 0) continue;
    if (first == kOk) first = st;
    tell_standard_error(" Error - the records written to ");
    if (!u.name.empty()) {
      tell_standard_error("\"");
      tell_standard_error(u.name);
      tell_standard_error("\"");
    } else {
      tell_standard_error(n == kStdOut ? "standard output" : n == kStdErr ? "standard error" : "a scratch file");
    }
    tell_standard_error(" could not all be completed: ");
    tell_standard_error(st < kErrOs ? std::strerror(st) : "the system refused them");
    tell_standard_error("\n");
  }
  table().clear();
  forget_cache();
  return first;
}

void reset_state() {
  g_write_observer = nullptr;
  for (auto& [n, u] : table()) finish(u);
  table().clear();
  forget_cache();
}

void set_write_observer(void (*observer)(int64 unit)) { g_write_observer = observer; }

int redirect_standard(int64 unit, std::string_view name) {
  if (!is_standard(unit)) return kErrBadUnit;
  if (trim(name).empty()) {
    auto it = table().find(unit);
    if (it == table().end()) return kOk;
    int st = finish(it->second);
    erase(unit);
    return st;
  }
  OpenOptions how;
  how.status = unit == kStdIn ? Status::Old : Status::Replace;
  how.action = unit == kStdIn ? Action::Read : Action::Write;
  return open(unit, name, how);
}

}  // namespace fort::units
