// The input engine against the GNU Fortran run-time library: the same texts
// are read under the same formats (and list-directed) into the same targets by
// a gfortran-built program and by the engine, from internal texts and from
// files; the statuses and every target afterwards (read, or left as it was)
// must agree. The hand-written cases compare statuses exactly; the generated
// table compares them by class (0, end, error).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "common/capture.h"
#include "common/required_tools.h"
#include "fformat_gfortran.h"
#include "platform/fformat.h"
#include "platform/funits.h"

namespace {

using fformat_test::hex_bits;

// A Fortran program that reads the cases from cases.txt and writes each case's result to out.txt.
// A case is three things in order: a format line, a header line of kind, item count, text length,
// record count, record length and source, and then the records, each prefixed by its length. Every
// record goes into an internal array whose elements are rlen characters long. For source E, each
// record is also written at its own length to rec.txt, which is reopened for reading. The targets
// are reset to sentinel values before each read, so any target the read leaves alone shows its
// sentinel in the output. The loop ends when reading the next format line fails.
const char* kProgram = R"(program incases
  implicit none
  integer, parameter :: qp = 16
  character(len=600) :: fmt
  character(len=1) :: kind, src
  character(len=2000) :: line
  integer :: n, k, st, ios, tlen, nrec, rlen, j, ll
  integer(16) :: bits
  real(qp) :: xr(64)
  integer(8) :: xi(64)
  logical :: xl(64)
  character(len=300) :: xa(64)
  character(len=:), allocatable :: arr(:)
  open(10, file='cases.txt', status='old', action='read')
  open(11, file='out.txt', status='replace', action='write', recl=100000)
  do
    read(10, '(A)', iostat=ios) fmt
    if (ios /= 0) exit
    read(10, '(A1,4(1X,I4),1X,A1)') kind, n, tlen, nrec, rlen, src
    if (allocated(arr)) deallocate(arr)
    allocate(character(len=rlen) :: arr(nrec))
    if (src == 'E') open(12, file='rec.txt', status='replace', action='write')
    do j = 1, nrec
      read(10, '(I4,1X,A)') ll, line
      arr(j) = line(1:rlen)
      if (src == 'E') write(12, '(A)') line(1:ll)
    end do
    if (src == 'E') then
      close(12)
      open(12, file='rec.txt', status='old', action='read')
    end if
    xr = 7.0_qp
    xi = -777
    xl = .false.
    do k = 1, 64
      xa(k) = repeat('z', 300)
    end do
    st = 0
    select case (kind)
    case ('R')
      if (fmt == '*') then
        if (src == 'E') then
          read(12, *, iostat=st) xr(1:n)
        else
          read(arr, *, iostat=st) xr(1:n)
        end if
      else
        if (src == 'E') then
          read(12, trim(fmt), iostat=st) xr(1:n)
        else
          read(arr, trim(fmt), iostat=st) xr(1:n)
        end if
      end if
    case ('I')
      if (fmt == '*') then
        if (src == 'E') then
          read(12, *, iostat=st) xi(1:n)
        else
          read(arr, *, iostat=st) xi(1:n)
        end if
      else
        if (src == 'E') then
          read(12, trim(fmt), iostat=st) xi(1:n)
        else
          read(arr, trim(fmt), iostat=st) xi(1:n)
        end if
      end if
    case ('L')
      if (fmt == '*') then
        if (src == 'E') then
          read(12, *, iostat=st) xl(1:n)
        else
          read(arr, *, iostat=st) xl(1:n)
        end if
      else
        if (src == 'E') then
          read(12, trim(fmt), iostat=st) xl(1:n)
        else
          read(arr, trim(fmt), iostat=st) xl(1:n)
        end if
      end if
    case ('A')
      if (fmt == '*') then
        if (src == 'E') then
          read(12, *, iostat=st) (xa(k)(1:tlen), k = 1, n)
        else
          read(arr, *, iostat=st) (xa(k)(1:tlen), k = 1, n)
        end if
      else
        if (src == 'E') then
          read(12, trim(fmt), iostat=st) (xa(k)(1:tlen), k = 1, n)
        else
          read(arr, trim(fmt), iostat=st) (xa(k)(1:tlen), k = 1, n)
        end if
      end if
    case ('M')
      if (fmt == '*') then
        if (src == 'E') then
          read(12, *, iostat=st) xa(1)(1:tlen), xi(1), xr(1), xl(1)
        else
          read(arr, *, iostat=st) xa(1)(1:tlen), xi(1), xr(1), xl(1)
        end if
      else
        if (src == 'E') then
          read(12, trim(fmt), iostat=st) xa(1)(1:tlen), xi(1), xr(1), xl(1)
        else
          read(arr, trim(fmt), iostat=st) xa(1)(1:tlen), xi(1), xr(1), xl(1)
        end if
      end if
    end select
    if (src == 'E') close(12)
    write(11, '(A,I0)') 'status ', st
    select case (kind)
    case ('R')
      do k = 1, n
        write(11, '(Z32.32)') transfer(xr(k), bits)
      end do
    case ('I')
      do k = 1, n
        write(11, '(I0)') xi(k)
      end do
    case ('L')
      do k = 1, n
        write(11, '(L1)') xl(k)
      end do
    case ('A')
      do k = 1, n
        write(11, '(3A)') '[', xa(k)(1:tlen), ']'
      end do
    case ('M')
      write(11, '(3A)') '[', xa(1)(1:tlen), ']'
      write(11, '(I0)') xi(1)
      write(11, '(Z32.32)') transfer(xr(1), bits)
      write(11, '(L1)') xl(1)
    end select
  end do
end program
)";

// One comparison: a format (or "*" for list-directed), the kind and number of targets, and the
// records to read. The engine and the program must turn the same fields into the same targets.
struct Case {
  std::string fmt;
  char kind;  // R reals, I integers, L logicals, A texts, M text + integer + real + logical
  int n;      // targets (M: one of each)
  std::vector<std::string> recs;
  // Length of each text target. The program reads into xa(k)(1:tlen), and the engine's strings
  // start as tlen 'z' characters, so both print exactly tlen characters between brackets.
  std::size_t tlen = 5;
  // I: an internal file, every record blank-padded to the longest;
  // E: a file of records of their own lengths (at least one).
  char src = 'I';
};

std::string case_text(const Case& c, std::size_t rlen) {
  std::ostringstream s;
  char head[64];
  std::snprintf(head, sizeof head, "%c %4d %4zu %4zu %4zu %c", c.kind, c.n, c.tlen, c.recs.size(), rlen, c.src);
  s << c.fmt << "\n" << head << "\n";
  for (const auto& r : c.recs) {
    std::snprintf(head, sizeof head, "%4zu ", r.size());
    s << head << r << "\n";
  }
  return s.str();
}

// Length of the longest record, and never less than 1, because the program allocates
// character(len=rlen). For example, {"", "34"} gives 2, and {""} gives 1 rather than 0. The engine
// pads its internal records to this same length.
std::size_t record_length(const Case& c) {
  std::size_t rlen = 1;
  for (const auto& r : c.recs) rlen = std::max(rlen, r.size());
  return rlen;
}

// A file of the records of a case, read through a unit as the program reads its files.
class RecordFile {
 public:
  // Writes each record followed by a newline. Binary mode keeps the bytes the same as the
  // program's write(12, '(A)') line(1:ll), with no line-ending translation.
  explicit RecordFile(const Case& c) {
    path_ = eraz_test::scratch_path("rec.txt");
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    for (const auto& r : c.recs) f << r << "\n";
  }
  // The unit is closed before the path is removed, so the next case can open the same unit number
  // on a new file.
  ~RecordFile() {
    fort::units::close(kUnit);
    std::remove(path_.c_str());
  }
  // Opens the existing file on kUnit. Returns the unit number on success or -1 on failure, so the
  // caller checks a single value.
  int64 open() {
    fort::units::OpenOptions how;
    how.status = fort::units::Status::Old;
    return fort::units::open(kUnit, path_, how) == 0 ? kUnit : -1;
  }
  // Only one RecordFile exists at a time, because engine creates it inside the branch that reads.
  // A fixed unit number therefore cannot clash.
  static constexpr int64 kUnit = 77;

 private:
  std::string path_;
};

// What the engine reads, printed as the reference program prints it.
std::vector<std::string> engine(const Case& c) {
  // Builds the internal file the way the program's character array looks. Each record is padded to
  // rlen by fort::fpad, and the records are joined by '\n'. Only the file variant sees records at
  // their own lengths.
  std::size_t rlen = record_length(c);
  std::string text;
  for (std::size_t k = 0; k < c.recs.size(); ++k) {
    if (k) text += '\n';
    text += fort::fpad(c.recs[k], rlen);
  }
  // The same sentinels the program sets (7.0, -777, false, 'z' text), so targets the read skips
  // print the same on both sides.
  std::vector<real> r(64, 7.0Q);
  std::vector<int64> i(64, -777);
  bool l[64] = {};
  std::vector<std::string> a(64, std::string(c.tlen, 'z'));
  std::vector<fort::InItem> items;
  int64 n = c.n;
  switch (c.kind) {
    case 'R': items.push_back(fort::detail::in_item(fort::seq(r.data(), n))); break;
    case 'I': items.push_back(fort::detail::in_item(fort::seq(i.data(), n))); break;
    case 'L': items.push_back(fort::detail::in_item(fort::seq(l, n))); break;
    case 'A':
      for (int k = 0; k < c.n; ++k) items.push_back(fort::detail::in_item(a[static_cast<std::size_t>(k)]));
      break;
    default:
      items.push_back(fort::detail::in_item(a[0]));
      items.push_back(fort::detail::in_item(i[0]));
      items.push_back(fort::detail::in_item(r[0]));
      items.push_back(fort::detail::in_item(l[0]));
      break;
  }
  int st = 0;
  // The RecordFile lives only in this branch. The file is therefore closed and removed right after
  // the read, as the program closes unit 12.
  if (c.src == 'E') {
    RecordFile file(c);
    int64 u = file.open();
    // A single line that no reference output can equal, so a file that cannot be opened shows up
    // as a mismatch for this case.
    if (u < 0) return {"the record file cannot be opened"};
    // "*" picks list-directed input, as fmt == '*' does in the program. Any other text is passed
    // whole as the format.
    st = c.fmt == "*" ? fort::read_list_unit_items(u, items) : fort::read_unit_items(u, c.fmt, items);
  } else {
    st = c.fmt == "*" ? fort::read_list_items(text, items) : fort::read_items(text, c.fmt, items);
  }
  // The output follows the program's write order and text. It starts with "status N" and then one
  // line per target, so the two sides compare line by line as strings.
  std::vector<std::string> out = {"status " + std::to_string(st)};
  // hex_bits must print a real the same way the program prints transfer(x, bits) under Z32.32.
  // Otherwise every real line would differ.
  auto put_r = [&](real x) { out.push_back(hex_bits(x)); };
  switch (c.kind) {
    case 'R':
      for (int k = 0; k < c.n; ++k) put_r(r[static_cast<std::size_t>(k)]);
      break;
    case 'I':
      for (int k = 0; k < c.n; ++k) out.push_back(std::to_string(i[static_cast<std::size_t>(k)]));
      break;
    case 'L':
      // "T" or "F", the same as the program's L1 output.
      for (int k = 0; k < c.n; ++k) out.push_back(l[k] ? "T" : "F");
      break;
    case 'A':
      for (int k = 0; k < c.n; ++k) out.push_back("[" + a[static_cast<std::size_t>(k)] + "]");
      break;
    default:
      out.push_back("[" + a[0] + "]");
      out.push_back(std::to_string(i[0]));
      put_r(r[0]);
      out.push_back(l[0] ? "T" : "F");
      break;
  }
  return out;
}

// Hand-written cases, all read from internal files. Their statuses are compared exactly, not by
// class.
std::vector<Case> cases() {
  std::vector<Case> out;
  // The source is left at its default 'I', so none of these cases reads from a record file.
  auto add = [&](const char* fmt, char kind, int n, std::vector<std::string> recs, std::size_t tlen = 5) {
    out.push_back(Case{fmt, kind, n, std::move(recs), tlen});
  };
  // Integer fields.
  for (const char* t : {"   12", "12", "  -12", "+7", "-", "+", "1 2", " 1 2 ", "12a", "", "     ", "1,2", "x",
                        "-0", "00042"})
    add("(I5)", 'I', 1, {t});
  // The 64-bit integer extremes, one past each of them, and a value far beyond the range.
  for (const char* t : {"9223372036854775807", "-9223372036854775808", "9223372036854775808",
                        "99999999999999999999", "-9223372036854775809"})
    add("(I20)", 'I', 1, {t});
  // BZ turns the embedded and trailing blanks into zeros. The next case switches back to BN within
  // the same record.
  add("(BZ,I5)", 'I', 1, {"1 2  "});
  add("(BZ,I5,BN,I5)", 'I', 2, {"1 2  1 2  "});
  add("(I3,I3)", 'I', 2, {"123456"});
  // The slash asks for a second record. With only one record the second item meets the end, and
  // with two records it reads "456".
  add("(I3,/,I3)", 'I', 2, {"123"});
  add("(I3,/,I3)", 'I', 2, {"123", "456"});
  add("(I3)", 'I', 3, {"1", "2", "3"});
  // Format reversion starts a new record for each item. With a single record the second item finds
  // no record.
  add("(I3)", 'I', 3, {"1"});
  add("(2I3)", 'I', 4, {"  1  2", "  3  4"});
  add("(T3,I2)", 'I', 1, {"ab12cd"});
  add("(5X,I2)", 'I', 1, {"abcde42"});
  add("(I2,TL2,I3)", 'I', 2, {"12345"});
  add("(I2,1X,I2,TR1,I2)", 'I', 3, {"12 34 56"});
  add("(G5.0)", 'I', 1, {"  -17"});
  add("('a',I2)", 'I', 1, {"a12"});
  // The colon ends the format once the list runs out, so the second I2 is never reached.
  add("(I2,:,I2)", 'I', 1, {"1234"});
  add("(F5.1)", 'I', 1, {"1.5"});
  add("(I5)", 'R', 1, {"1"});
  // Real fields.
  for (const char* t : {"12345", "1.5", "-1.5e3", "1.0-10", "1.5+3", "1.0D5", "1.0d5", "1.0q5", "1.0Q-2", "  ",
                        ".", "+", "1e", "1.0E 5", "1. 5", "Inf", "-Infinity", "NaN", "abc", "1.5.3", "-.5",
                        "1.5e+", "e5", "+.5e1", " -  1.5", "1.5 e2", "infx", "1.5x"})
    add("(F8.3)", 'R', 1, {t});
  // F with d = 0: texts without a point keep their digits as the integer part, and texts with a
  // point or exponent override d.
  for (const char* t : {"123", "123.", "1.0E2", "-7", "1.0-1"}) add("(F10.0)", 'R', 1, {t});
  add("(BZ,F8.3)", 'R', 1, {"1 5     "});
  add("(E12.4)", 'R', 1, {"  1.5E+02"});
  add("(D15.6)", 'R', 1, {" 0.1000000D-31"});
  add("(D15.6)", 'R', 1, {"        1234567"});
  // A scale factor applies to a field without an exponent and is ignored when the field has one.
  // The two cases differ only in that.
  add("(2P,F8.3)", 'R', 1, {"1.5"});
  add("(2P,F8.3)", 'R', 1, {"1.5E0"});
  add("(-1P,E12.3)", 'R', 1, {"2.5"});
  add("(G12.4)", 'R', 1, {"1.5"});
  add("(ES12.4)", 'R', 1, {"1.5"});
  add("(EN12.4)", 'R', 1, {"15"});
  // A very wide field, so the whole text is read: overflow, underflow, and mantissas longer than
  // the precision.
  for (const char* t : {"1.0e5000", "1e-5000", "0.1", "0.30000000000000000000000000000000000001",
                        "1.00000000000000000000000000000000000962964972193617926528", "6.02214076e23",
                        "4.9e-4966", "3.4e-4966"})
    add("(F60.0)", 'R', 1, {t});
  // The classes that once differed, with their exact statuses.
  for (const char* fmt : {"(F0.3)", "(G0)", "(G0.3)"}) add(fmt, 'R', 1, {"1.5"});
  add("(I0)", 'I', 1, {"12"});
  for (const char* t : {"-.", "-e5", "1e10000", "1e-9998"}) add("(F8.2)", 'R', 1, {t});
  add("(F6.2)", 'R', 1, {"1.5e+ 3"});
  add("(I2,10X,TL3,I2)", 'I', 2, {"1234567890"});
  // Malformed formats: a doubled comma and an extra closing parenthesis.
  add("(I3,,I3)", 'I', 2, {"  1  2"});
  add("(I3))", 'I', 1, {"  1  2"});
  add("(F5.2)", 'R', 1, {"12345"});
  add("(F3.1)", 'R', 1, {"-.5"});
  add("(F8.3,F8.3)", 'R', 2, {"   1.5      2"});
  add("(F8.3)", 'R', 2, {"1.5", "2.5"});
  add("(F4.1)", 'R', 1, {"1234567"});
  // The second item needs a record that is not there.
  add("(F3.0,/,F3.0)", 'R', 2, {"1.5"});
  // Logical and text fields.
  for (const char* t : {"T", "F", "t", ".TRUE.", " .f", "x", "", " ", ".", "  tru", "1"}) add("(L5)", 'L', 1, {t});
  // Two adjacent one-character logical fields in one record.
  add("(L1,L1)", 'L', 2, {"TF"});
  add("(A)", 'A', 1, {"abc"});
  add("(A)", 'A', 1, {"abcdefgh"});
  add("(A3)", 'A', 1, {"abcdef"});
  add("(A8)", 'A', 1, {"abcdefgh"});
  add("(A,A)", 'A', 2, {"abcdefghij"});
  add("(A2,1X,A2)", 'A', 2, {"ab cd"});
  // Format reversion makes the second A5 item read from the second record.
  add("(A5)", 'A', 2, {"abcde", "fghij"});
  add("(T4,A2)", 'A', 1, {"abcdefg"});
  // The text length is 4, to match the A4 field. The second case puts an invalid integer in the
  // middle of the list.
  add("(A4,I3,F6.2,L2)", 'M', 1, {"abcd 12  1.50 T"}, 4);
  add("(A4,I3,F6.2,L2)", 'M', 1, {"abcd 1x  1.50 T"}, 4);
  // List-directed reads.
  for (const char* t : {"1.5 2.5 3.5", "1.5,2.5,,4", "1.5, 2.5 / 9", "2*1.5 3", "2* 3", "1.0d5 1.0E-3 1.0q2",
                        "1.5+3 2-1 3", "abc", "1.5 abc", "", "   ", "1.5", ",", ",,", "1,", "1.5;2.5;3",
                        "1.5\t2.5\t3", "'1.5'", ".5 5. -.5", "inf -inf nan", "0*1", "1.5 , 2.5", "1 ,, 2",
                        "3*", "1.5/", "/", "2*1.5,", "1*2*3", "1.5e", "+ 1", "1.5 2.5 3.5 4.5", " , 2 3",
                        "4.9e-4966 1e5000 -0"})
    add("*", 'R', 3, {t});
  // List-directed values spread over records: separators and nulls at record ends and starts, an
  // empty record in between, and a repeat count "2*" that ends a record, with the next value on
  // the following record.
  add("*", 'R', 3, {"1.5", "2.5"});
  add("*", 'R', 3, {"1.5,", ",2.5"});
  add("*", 'R', 3, {"1.5", ",2.5"});
  add("*", 'R', 3, {"1.5,", "2.5"});
  add("*", 'R', 3, {"1.5", "", "2.5 3.5"});
  add("*", 'R', 3, {"1.5 2*", "9"});
  for (const char* t : {"1 2 3", "1.5", "12a", "+5 -7 0", "9223372036854775808", "1e3", "3*7", "1/",
                        "-9223372036854775808", "1,2,3", "'7'", "2*,5", " 4 ", "99999999999999999999"})
    add("*", 'I', 3, {t});
  for (const char* t : {"T F .true.", "t .F. x", "TRUE FALSE T", "1", ".t,.f,f", "T,,F", "'T'"})
    add("*", 'L', 3, {t});
  for (const char* t : {"abc def", "'a b' \"c''d\"", "'it''s' x", "abc,def", "a/b", "'unterminated",
                        "abcdefgh", "2*ab cd", "'a',,'c'", "x'y' z", "\"q\"\"r\" s t"})
    add("*", 'A', 3, {t});
  // A quoted text that starts in one record and closes in the next.
  add("*", 'A', 2, {"'ab", "cd' ef"});
  add("*", 'M', 1, {"name 12 1.5 T"});
  add("*", 'M', 1, {"'x y', 3, 2.5e-3, .false."});
  add("*", 'M', 1, {"x 3"});
  add("*", 'M', 1, {"x 3 abc T"});
  return out;
}

// Only the ASCII digits; it is used to tell a repeat count from other text in front of '*'.
bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

// Fields, positions, record structures and free-form lines generated from
// lists of parts: every real descriptor at many widths over texts that probe
// signs, blanks, exponent forms, overflow and garbage, under BN, BZ and scale
// factors; integer, logical and text fields; tabs around short records; lines
// of values, separators, repeat counts and quoted texts.
std::vector<Case> generated_cases() {
  // The generated table. Its statuses are compared only by class, so cases that end or fail for
  // different reasons still agree.
  std::vector<Case> out;
  // Unlike the hand-written add, this one takes the source, so a case can also be read from a
  // record file.
  auto add = [&](std::string fmt, char kind, int n, std::vector<std::string> recs, std::size_t tlen = 5,
                 char src = 'I') { out.push_back(Case{std::move(fmt), kind, n, std::move(recs), tlen, src}); };
  const char* real_texts[] = {
      "1.5", "-1.5", "+1.5", "12345", "-12345", "1.5e3", "1.5E+3", "1.5e-3", "1.5d3", "1.5D-3", "1.5q3",
      "1.5Q+3", "1.5+3", "1.5-3", "-.5", ".5", "5.", "-", "+", ".", "-.", "+.", "-e5", "e5", "E5", ".e5", "-.e5",
      "+d2", "-q1", "1.5e", "1.5e+", "1.5e-", "1.5e+ 3", "1.5e- 3", "1.5e +3", "1 5", " 1.5 ", "1. 5e 2",
      "1.5e 2 ", "1.5x", "x", "1.5.3", "1e5000", "1e-5000", "-1e-5000", "1e4932", "1.1897e4932", "1.2e4932",
      "6e-4966", "3e-4966", "1e-4970", "1e9999", "1e10000", "1e-9999", "1e-10000", "12e9998", "0.01e-9998",
      "Inf", "-inf", "+Infinity", "NaN", "infinit", "0", "-0", "000", "-0.000", "1,5", "1;5", "0.1",
      "0.30000000000000000000000000000000000001", "123456789012345678901234567890123456789",
      "1.18973149535723176508575932662800702e4932", "1e+", "1e+00000000003", "1.5e2.0", "- 1.5", "1.5-",
      "1.5 -3", "1.5e3e", "d5", "1d", "--1", "+-1", "1e-", "-1.5e-3", "0.000001", "999999999999999999999"};
  // Reals: every real descriptor reads alike; widths cut the texts in different places.
  const char* real_desc[] = {"F", "E", "ES", "D", "EN", "G"};
  // Every descriptor at every width, with 0 and 3 decimals. For example, ES, width 10 and d 3 give
  // "(ES10.3)", and each real text is read under each such format.
  for (const char* dsc : real_desc)
    for (int w : {1, 2, 3, 5, 7, 10, 16, 45})
      for (int d : {0, 3}) {
        // Built up from parts, e.g. "(" + "F" + "7" + "." + "0" + ")" is "(F7.0)".
        std::string fmt = "(" + std::string(dsc) + std::to_string(w) + "." + std::to_string(d) + ")";
        for (const char* t : real_texts) add(fmt, 'R', 1, {t});
      }
  // Zero widths, blanks as zeros or nothing, scale factors, right-justified fields.
  for (const char* fmt : {"(F0.3)", "(G0)", "(G0.3)", "(E0.3)", "(ES0.3)", "(D0.3)", "(EN0.3)", "(F0.0)"})
    for (const char* t : {"1.5", "", "12"}) add(fmt, 'R', 1, {t});
  // BN and BZ around four real formats, each as an internal read and as a file read.
  for (const char* mode : {"BN,", "BZ,"})
    for (const char* fmt : {"F8.2", "E10.3", "F12.0", "G9.1"})
      for (const char* t : real_texts) {
        std::string f = std::string("(") + mode + fmt + ")";
        add(f, 'R', 1, {t});
        add(f, 'R', 1, {t}, 5, 'E');  // the field runs past the end of a short record
      }
  // Negative, positive and larger scale factors on fields without an exponent, and also with one.
  for (const char* p : {"-2P,", "-1P,", "1P,", "3P,"})
    for (const char* fmt : {"F10.2", "E12.3", "F6.0"})
      for (const char* t : {"1.5", "125", "-7", "1.5e2", "1.5+2", "12345", "1e9998", "1e-9998", "1.5d0", "."})
        add(std::string("(") + p + fmt + ")", 'R', 1, {t});
  // The text is right-justified in the field. For example, "1.5" with w 8 becomes five blanks
  // followed by "1.5", and "1.5e+ " with w 8 gets two leading blanks.
  for (const char* t : {"1.5", "-12", "1e3", "1.5e+ ", "-.", "1 5"})
    for (int w : {8, 20}) add("(F" + std::to_string(w) + ".2)", 'R', 1, {std::string(static_cast<std::size_t>(w) - std::strlen(t), ' ') + t});
  // Integers, with G; widths from zero up.
  const char* int_texts[] = {"12", "-12", "+7", "-", "+", "1 2", "0", "-0", "9223372036854775807",
                             "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
                             "99999999999999999999999", "12a", "1.5", "1e3", "x", "", " ", "1,2", "+ 5",
                             "- 5", "5-", "  -3  ", "007", "1d2", "T"};
  for (const char* dsc : {"I", "G"})
    for (int w : {0, 1, 2, 3, 5, 20, 25})
      for (const char* t : int_texts) {
        std::string fmt = "(" + std::string(dsc) + std::to_string(w) + ")";
        add(fmt, 'I', 1, {t});
      }
  // Minimum digits, G with d, and blank modes. Each is read internally and from a file, where the
  // record may be shorter than the field.
  for (const char* fmt : {"(I5.3)", "(G5.0)", "(BZ,I5)", "(BZ,I3)", "(BN,I5)"})
    for (const char* t : int_texts) {
      add(fmt, 'I', 1, {t});
      add(fmt, 'I', 1, {t}, 5, 'E');
    }
  // Logicals.
  const char* log_texts[] = {"T", "F", "t", "f", ".T", ".F.", ".true.", ".false.", "true", "x", "", " ", ".",
                             "..T", " .t", "tx", "1", "0", "Fred", ".x", "-T", "  F  ", ".tx", "\tT"};
  // Logical fields of width 1 to 8, plus G and zero widths, over texts with and without a leading
  // point.
  for (const char* fmt : {"(L1)", "(L2)", "(L3)", "(L5)", "(L8)", "(G3)", "(G0)", "(L0)"})
    for (const char* t : log_texts) add(fmt, 'L', 1, {t});
  // Texts into targets shorter and longer than the field.
  for (const char* fmt : {"(A)", "(A1)", "(A3)", "(A8)", "(A20)", "(G6)", "(G0)", "(A0)"})
    for (std::size_t tlen : {1u, 5u, 10u})
      for (const char* t : {"", "ab", "abcdefgh", "  x  y  ", "'q'"}) {
        add(fmt, 'A', 1, {t}, tlen);
        add(fmt, 'A', 1, {t}, tlen, 'E');
      }
  // Positions and records: tabs past the end of a short record, then back.
  const char* pos_formats[] = {"(I2,X,I2)", "(I2,5X,I2)", "(I2,TR3,I2)", "(I2,TL1,I2)", "(I2,T1,I2)",
                               "(T5,I2)", "(T20,I2)", "(I2,10X,TL3,I2)", "(I2,TR10,TL5,I2)", "(3X,TL2,I2)",
                               "(I2,T20,TL18,I2)", "(6X,TL4,I2)", "(I3,4X,TL6,I2)", "(TR8,TL8,I2)",
                               "(I2,TL5,I2)", "(T3,TL1,I2)", "(8X,T2,I2)", "(I2,/,I2)", "(I2,2/,I2)",
                               "(I2,/,/,T3,I2)", "(2I2)", "(I2,(I2))", "(I1,(1X,I1))", "(I2,:,/,I2)",
                               "(/,I2)", "(I2,/)", "(3(I1,1X))"};
  // Record sets: one long record, records shorter than the fields, an empty record first or last,
  // and more records than the formats consume.
  const std::vector<std::vector<std::string>> pos_records = {
      {"1234567890"}, {"12"}, {"12345"}, {"", "34"}, {"12", "34", "56"}, {"1 2 3 4 5 6"}, {"12", ""},
      {"1234", "5678", "9012"}};
  // In a file, a forward move past the end of a record followed by a move
  // back is left out: the engine counts back from the record's end, where the
  // run-time library reads blanks or even the next record (see the header).
  auto moves_back_after_forward = [](std::string_view fmt) {
    std::size_t fwd = std::string_view::npos;
    for (std::size_t k = 1; k < fmt.size(); ++k)
      if ((fmt[k] == 'X' || fmt[k] == 'R' || (fmt[k] == 'T' && fmt[k + 1] != 'L' && fmt[k + 1] != 'R')) &&
          fwd == std::string_view::npos)
        fwd = k;
      else if (fwd != std::string_view::npos && fmt[k] == 'T' && fmt[k + 1] != 'R')
        return true;
    return false;
  };
  // Each position format over each record set, with 2 and 4 items. The file variants are skipped
  // where a move goes back after a forward one.
  for (const char* fmt : pos_formats)
    for (const auto& recs : pos_records) {
      add(fmt, 'I', 2, recs);
      add(fmt, 'I', 4, recs);
      if (moves_back_after_forward(fmt)) continue;
      add(fmt, 'I', 2, recs, 5, 'E');
      add(fmt, 'I', 4, recs, 5, 'E');
    }
  for (const char* fmt : {"(A2,3X,TL4,A2)", "(A,T1,A)", "(A3,/,A3)", "(2A2)", "(A2,TR5,TL3,A2)"})
    for (const auto& recs : pos_records) {
      add(fmt, 'A', 2, recs, 3);
      if (!moves_back_after_forward(fmt)) add(fmt, 'A', 2, recs, 3, 'E');
    }
  // The file variant reads two reals and the internal one reads three, over the same record sets.
  for (const char* fmt : {"(F3.1,5X,TL6,F3.1)", "(F4.0,/,F4.0)", "(2F4.1)", "(F10.3)"})
    for (const auto& recs : pos_records) {
      if (!moves_back_after_forward(fmt)) add(fmt, 'R', 2, recs, 5, 'E');
      add(fmt, 'R', 3, recs);
    }
  // Exponent widths, tabs, and records taken up again by format reversion.
  for (const char* fmt : {"(E12.4E3)", "(ES10.2E1)", "(D14.5E4)", "(EN12.3E2)", "(G12.4E3)"})
    for (const char* t : {"1.5", "1.5E+003", "1.5+003", "-2.5D-1", "\t1.5", "1.5\t", "1e10000", "-."})
      add(fmt, 'R', 1, {t});
  for (const char* t : {"\t12", "12\t", "1\t2"}) add("(I5)", 'I', 1, {t});
  // Five items against formats that hold one or two, so format reversion starts new records. Each
  // case is read both internally and from a file.
  for (const char* fmt : {"(2F5.1)", "(F5.1,/)", "(F5.1,(F5.2))", "(2(F4.0,1X))", "(BZ,2F5.1)", "(-1P,2F5.1)"})
    for (const std::vector<std::string>& recs : std::vector<std::vector<std::string>>{
             {"  1.5  2.5", "  3.5  4.5", "  5.5"}, {"1 5  2", "3", "", "4 5 6"}, {"1.5,2.5,3.5", "4"}}) {
      add(fmt, 'R', 5, recs);
      add(fmt, 'R', 5, recs, 5, 'E');
    }
  // Free-form values over several records: texts quoted across them, nulls,
  // repeat counts and slashes at their ends, one item of each type.
  const std::vector<std::vector<std::string>> list_records = {
      {"'ab", "cd' ef gh"}, {"ab,", ",cd ef"}, {"2*", "xy"}, {"ab /", "cd ef gh"}, {"", "", "ab cd ef"},
      {"'a''", "'b' c d"}, {"ab 'c", "", "d' e"}};
  // List-directed texts over several records, with target length 4. Each set is read as an
  // internal file and as a record file.
  for (const auto& recs : list_records) {
    add("*", 'A', 3, recs, 4);
    add("*", 'A', 3, recs, 4, 'E');
  }
  // One value of each type in a single list-directed record: nulls, a slash before the last items,
  // an integer where a text or real is expected, and an exponent letter D.
  for (const char* t : {"name 12 1.5 T", "'x y', 3, 2.5e-3, .false.", "x 3", "x 3 abc T", "a,,,T", "a 1 2 3",
                        "'a' 1.5 2 T", "a 1 , , F", "a/ 1 2 T", "a 12 1.5d300 .t."})
    add("*", 'M', 1, {t}, 4);
  // In a file a comma ends a numeric or logical field (not a text field);
  // tabs after such a field.
  for (const char* fmt : {"(2I5)", "(I5,I1)", "(I2,I2)", "(I2,TL1,I2)", "(I2,TL2,I2)", "(I5,T1,I2)", "(I3,I3)",
                          "(I4,X,I3)", "(I9,I2)", "(I2,I2,T3,I2)", "(I3,TL1,I3)", "(BZ,I4,I4)"})
    for (const char* t : {"1,2", "1,2345", "12345,7", "1,23", ",5,6", "-,5", "1 ,2", "1,,2,", "12,34,56"}) {
      add(fmt, 'I', 3, {t}, 5, 'E');
      add(fmt, 'I', 3, {t});
    }
  for (const char* fmt : {"(2L3)", "(L3,TL2,L2)", "(2F6.1)", "(F6.1,T1,F4.0)", "(A3,A3)"})
    for (const char* t : {"T,F", "1.5,2.5", ".t,.f", "a,b,c"}) {
      // The first capital letter after the opening parenthesis picks the target kind. For example,
      // "(2L3)" skips the '2' and gives L, "(F6.1,T1,F4.0)" gives R, and "(A3,A3)" gives A.
      char first = *std::find_if(fmt + 1, fmt + std::strlen(fmt), [](char c) { return c >= 'A' && c <= 'Z'; });
      char kind = first == 'L' ? 'L' : first == 'F' ? 'R' : 'A';
      add(fmt, kind, 2, {t}, 3, 'E');
    }
  // Formats the run-time library accepts or refuses.
  for (const char* fmt : {"(I3,,I3)", "(I3))", "(,I2,I2)", "(I2,I2,)", "(I2)(I2)", "(I2) x", "(I2.3,I2)",
                          "(I2.1,I2)", "(I2,TL0,I2)", "(I2,TR0,I2)", "(I2,T0,I2)", "(I2,0X,I2)", "(I2 I2)",
                          "(I2,(,I2))", "((I2),I2)", "(I2,:,I2)", "(I2/I2)", "(I2,-1P,I2)", "(I2,'a',I2)"})
    add(fmt, 'I', 2, {"1234"});
  // Truth values written as words, and points without digits, in free form.
  for (const char* t : {"T , T , T", "Tx , T , T", "Tx T T", "Tx,T,T", "Tx , T", ".true. , T , T", ".tx , T , T",
                        "true , T , T", "Tx  ,  T , T", "T. , T , T", "Tx,,T", "F, Tx , T , T", "Tx/", "Tx /",
                        "Tx ,/", "false , .true."})
    add("*", 'L', 3, {t});
  // Free-form reals: bare signs and points, exponents without digits, NaN and Infinity spellings,
  // hexadecimal and kind-suffixed texts, and chained or signed repeat counts.
  for (const char* t : {". , 1 , 2", "- , 1 , 2", "+ , 1", "-. , 1 , 2", "+. 1 2", ".e5 1 2", "e5 1 2", "1.5 .",
                        "infinity +inf -NaN", "nan() NaN(123) nan(x", "1+5 1.5D+3 1.5q2", "0x1p3 1 2", "1_8 1 2",
                        "1e+ 2 3", "1.5e-4970 -1e-5000 1e9999", "1 2*3*4", "2*-1.5 +0", "4*1", "1.5 2*, 3"})
    add("*", 'R', 3, {t});
  // Free-form integers: signs standing alone, hexadecimal and kind-suffixed texts, zeros, values
  // with a point or exponent, and values beyond the 64-bit range.
  for (const char* t : {"+ 1 2", "- 1 2", "0x10 1 2", "1_8 2 3", "2*+3 4", "+0 -0 007", "1.0 2 3", "1e0 2 3",
                        "9223372036854775807 -9223372036854775808 1", "12345678901234567890123 1 2"})
    add("*", 'I', 3, {t});
  // Fields and free-form lines of random characters, in texts and files.
  std::mt19937 pick(4242);
  // Length from 1 to max_len, since pick() % max_len runs from 0 to max_len - 1. Characters listed
  // twice in the alphabet, such as 0 to 5 and the blank in digits, are drawn about twice as often.
  auto random_text = [&](std::string_view alphabet, std::size_t max_len) {
    std::string t(1 + pick() % max_len, ' ');
    for (char& c : t) c = alphabet[pick() % alphabet.size()];
    return t;
  };
  const std::string_view digits = "0123456789012345.+-eEdDqQ  ,x";
  const std::string_view values = "012345.+-eEdD  ,/*'\"TFtf\t.";
  // Left out, where the engine departs on purpose (see the header): a repeat
  // count that is not all digits ("-*3"), and a slash that opens a later
  // record directly followed by something ("/5").
  auto departs = [](const std::vector<std::string>& recs) {
    for (std::size_t r = 0; r < recs.size(); ++r) {
      const std::string& t = recs[r];
      for (std::size_t k = 1; k < t.size(); ++k)
        if (t[k] == '*' && !is_digit_char(t[k - 1]) && t[k - 1] != ' ' && t[k - 1] != ',' && t[k - 1] != '\t')
          return true;
      std::size_t f = t.find_first_not_of(" \t");
      if (r > 0 && f != std::string::npos && t[f] == '/' && f + 1 < t.size() && t[f + 1] != ' ' && t[f + 1] != '\t')
        return true;
    }
    return false;
  };
  // Random list-directed cases pass through departs before they are added. The hand-built lines
  // below do not.
  auto add_list = [&](char kind, int n, std::vector<std::string> recs, char src = 'I') {
    if (!departs(recs)) add("*", kind, n, std::move(recs), 4, src);
  };
  // Each of the 800 rounds adds twelve fixed-format cases and up to six list-directed ones. The
  // same random text goes into a few formats, as internal and file reads.
  for (int k = 0; k < 800; ++k) {
    for (const char* fmt : {"(F8.2)", "(BZ,F6.0)", "(E10.3)", "(-1P,G9.2)"}) {
      std::string t = random_text(digits, 10);
      add(fmt, 'R', 1, {t});
      add(fmt, 'R', 1, {t}, 5, 'E');
    }
    std::string t = random_text(digits, 6);
    add("(I5)", 'I', 1, {t});
    // The same text is read as I5 from an internal file and as BZ,I6 from a file. The wider field
    // runs past the end of a short record.
    add("(BZ,I6)", 'I', 1, {t}, 5, 'E');
    add("(L4)", 'L', 1, {random_text(values, 6)});
    add("(2L3)", 'L', 2, {random_text(values, 6)}, 5, 'E');
    add_list('R', 2, {random_text(values, 12)});
    add_list('I', 2, {random_text(values, 8)});
    add_list('L', 2, {random_text(values, 8)});
    add_list('A', 2, {random_text(values, 10)});
    add_list('R', 3, {random_text(values, 8), random_text(values, 8)}, 'E');
    add_list('A', 3, {random_text(values, 8), random_text(values, 8)});
  }
  // List-directed lines built from values and separators.
  const char* rvals[] = {"1.5", "-2", "2*3.5", "2*", "3*0.1", "1.5d2", "+.5", "1e5000", "inf", "7.",
                         "1.0-3", "abc", "'1.5'", "T", "0*1", "1*2*3", "1.5e", ".", "-"};
  const char* ivals[] = {"12", "-7", "2*5", "3*", "+0", "1.5", "x", "'3'", "9223372036854775808", "1e2", "2*-1"};
  const char* lvals[] = {"T", ".f.", "2*t", ".true.", "false", "x", "1", "'T'", "2*", ".", "Tx"};
  const char* avals[] = {"ab", "'a b'", "\"c,d\"", "2*xy", "'it''s'", "2*'p q'", "x/y", "'", "abcdefgh", "3*"};
  const char* seps[] = {" ", ",", " , ", ",,", "  ", " /", "/ "};
  std::mt19937 gen(1212);
  // Joins 1 to 4 values. Between values only the first five separators are drawn, since size - 2
  // leaves out " /" and "/ ". A slash can therefore appear only at the end, where one draw in four
  // appends any of the seven separators. For example, two parts "2*" and "abc" with the separator
  // "," give "2*,abc".
  auto line = [&](const char* const* vals, std::size_t nv) {
    std::string l;
    std::size_t parts = 1 + gen() % 4;
    for (std::size_t k = 0; k < parts; ++k) {
      if (k) l += seps[gen() % (std::size(seps) - 2)];
      l += vals[gen() % nv];
    }
    if (gen() % 4 == 0) l += seps[gen() % std::size(seps)];
    return l;
  };
  // Single-record internal lines for each kind. Texts use target length 4.
  for (int k = 0; k < 300; ++k) {
    add("*", 'R', 3, {line(rvals, std::size(rvals))});
    add("*", 'I', 3, {line(ivals, std::size(ivals))});
    add("*", 'L', 3, {line(lvals, std::size(lvals))});
    add("*", 'A', 3, {line(avals, std::size(avals))}, 4);
  }
  // Two-line record files, so values, repeat counts and slashes cross the boundary between
  // records.
  for (int k = 0; k < 100; ++k) {
    add("*", 'R', 4, {line(rvals, std::size(rvals)), line(rvals, std::size(rvals))}, 5, 'E');
    add("*", 'A', 3, {line(avals, std::size(avals)), line(avals, std::size(avals))}, 4, 'E');
  }
  return out;
}

// Compares the engine with the reference program over `cs`: the status
// exactly, or by its class (0, end, error) alone; every target after the read.
void compare_with_reference(const std::vector<Case>& cs, bool exact_status) {
  // All cases go into one text, and the program runs once. Its output is then split back into
  // cases by counting lines.
  std::string text;
  for (const auto& c : cs) text += case_text(c, record_length(c));
  // The reference needs gfortran, found by this shell command, before any Fortran is built.
  ERAZ_REQUIRE_TOOL("command -v gfortran", "gfortran");
  std::string error;
  std::vector<std::string> lines = fformat_test::run_fortran(kProgram, text, error);
  ASSERT_TRUE(error.empty()) << error;
  // The number starts after the seven characters of "status ". Zero stays "0", a negative status
  // becomes "end" and a positive one becomes "error". For example, "status -1" becomes "status
  // end".
  auto status_class = [](const std::string& l) {
    int st = std::atoi(l.c_str() + 7);
    return "status " + std::string(st == 0 ? "0" : st < 0 ? "end" : "error");
  };

  // at is the index of the next unread reference line. mismatches counts every case that differs.
  std::size_t at = 0, mismatches = 0;
  // Each case takes from the reference as many lines as the engine printed for it. That is one
  // status line plus n lines (or four for M). Both sides print this same number per kind.
  for (std::size_t k = 0; k < cs.size(); ++k) {
    std::vector<std::string> got = engine(cs[k]);
    // If the reference output is too short, the remaining cases cannot be paired with it, so the
    // comparison stops here.
    ASSERT_LE(at + got.size(), lines.size()) << "the reference output ends early at case " << k;
    std::vector<std::string> want(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                  lines.begin() + static_cast<std::ptrdiff_t>(at + got.size()));
    at += got.size();
    // In class mode both status lines are reduced before the whole case is compared. The targets
    // are still compared exactly.
    if (!exact_status) {
      got[0] = status_class(got[0]);
      want[0] = status_class(want[0]);
    }
    // Only the first 40 differing cases are printed in full. Every later one is still counted,
    // because the increment runs whenever the lines differ.
    if (got != want && ++mismatches <= 40) {
      std::ostringstream s;
      s << "case " << k << ": format " << cs[k].fmt << " kind " << cs[k].kind << cs[k].n << " "
        << (cs[k].src == 'E' ? "file" : "internal") << " records";
      for (const auto& r : cs[k].recs) s << " [" << r << "]";
      s << "\n  gfortran:";
      for (const auto& r : want) s << " " << r;
      s << "\n  engine:  ";
      for (const auto& r : got) s << " " << r;
      ADD_FAILURE() << s.str();
    }
  }
  // The total over all cases, including those not printed.
  EXPECT_EQ(mismatches, 0u) << "of " << cs.size() << " cases";
}

// The hand-written cases, compared with exact statuses.
TEST(FormatAgainstGfortran, InputAgreesWithTheRuntimeLibrary) { compare_with_reference(cases(), true); }

// The generated table, compared by status class. Every target is still compared exactly.
TEST(FormatAgainstGfortran, GeneratedInputTableAgreesWithTheRuntimeLibrary) {
  compare_with_reference(generated_cases(), false);
}

}  // namespace
