// The input engine against the GNU Fortran run-time library: the same texts
// are read under the same formats (and list-directed) into the same targets by
// a gfortran-built program and by the engine; the statuses and every target
// afterwards (read, or left as it was) must agree.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "fformat_gfortran.h"
#include "platform/fformat.h"

namespace {

using fformat_test::hex_bits;

const char* kProgram = R"(program incases
  implicit none
  integer, parameter :: qp = 16
  character(len=600) :: fmt
  character(len=1) :: kind
  character(len=2000) :: line
  integer :: n, k, st, ios, tlen, nrec, rlen, j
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
    read(10, '(A1,4(1X,I4))') kind, n, tlen, nrec, rlen
    if (allocated(arr)) deallocate(arr)
    allocate(character(len=rlen) :: arr(nrec))
    do j = 1, nrec
      read(10, '(A)') line
      arr(j) = line(1:rlen)
    end do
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
        read(arr, *, iostat=st) xr(1:n)
      else
        read(arr, trim(fmt), iostat=st) xr(1:n)
      end if
    case ('I')
      if (fmt == '*') then
        read(arr, *, iostat=st) xi(1:n)
      else
        read(arr, trim(fmt), iostat=st) xi(1:n)
      end if
    case ('L')
      if (fmt == '*') then
        read(arr, *, iostat=st) xl(1:n)
      else
        read(arr, trim(fmt), iostat=st) xl(1:n)
      end if
    case ('A')
      if (fmt == '*') then
        read(arr, *, iostat=st) (xa(k)(1:tlen), k = 1, n)
      else
        read(arr, trim(fmt), iostat=st) (xa(k)(1:tlen), k = 1, n)
      end if
    case ('M')
      if (fmt == '*') then
        read(arr, *, iostat=st) xa(1)(1:tlen), xi(1), xr(1), xl(1)
      else
        read(arr, trim(fmt), iostat=st) xa(1)(1:tlen), xi(1), xr(1), xl(1)
      end if
    end select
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

struct Case {
  std::string fmt;
  char kind;  // R reals, I integers, L logicals, A texts, M text + integer + real + logical
  int n;      // targets (M: one of each)
  std::vector<std::string> recs;
  std::size_t tlen = 5;
};

std::string case_text(const Case& c, std::size_t rlen) {
  std::ostringstream s;
  char head[64];
  std::snprintf(head, sizeof head, "%c %4d %4zu %4zu %4zu", c.kind, c.n, c.tlen, c.recs.size(), rlen);
  s << c.fmt << "\n" << head << "\n";
  for (const auto& r : c.recs) s << r << "\n";
  return s.str();
}

std::size_t record_length(const Case& c) {
  std::size_t rlen = 1;
  for (const auto& r : c.recs) rlen = std::max(rlen, r.size());
  return rlen;
}

// What the engine reads, printed as the reference program prints it.
std::vector<std::string> engine(const Case& c) {
  std::size_t rlen = record_length(c);
  std::string text;
  for (std::size_t k = 0; k < c.recs.size(); ++k) {
    if (k) text += '\n';
    text += fort::fpad(c.recs[k], rlen);
  }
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
  int st = c.fmt == "*" ? fort::read_list_items(text, items) : fort::read_items(text, c.fmt, items);
  std::vector<std::string> out = {"status " + std::to_string(st)};
  auto put_r = [&](real x) { out.push_back(hex_bits(x)); };
  switch (c.kind) {
    case 'R':
      for (int k = 0; k < c.n; ++k) put_r(r[static_cast<std::size_t>(k)]);
      break;
    case 'I':
      for (int k = 0; k < c.n; ++k) out.push_back(std::to_string(i[static_cast<std::size_t>(k)]));
      break;
    case 'L':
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

std::vector<Case> cases() {
  std::vector<Case> out;
  auto add = [&](const char* fmt, char kind, int n, std::vector<std::string> recs, std::size_t tlen = 5) {
    out.push_back(Case{fmt, kind, n, std::move(recs), tlen});
  };
  // Integer fields.
  for (const char* t : {"   12", "12", "  -12", "+7", "-", "+", "1 2", " 1 2 ", "12a", "", "     ", "1,2", "x",
                        "-0", "00042"})
    add("(I5)", 'I', 1, {t});
  for (const char* t : {"9223372036854775807", "-9223372036854775808", "9223372036854775808",
                        "99999999999999999999", "-9223372036854775809"})
    add("(I20)", 'I', 1, {t});
  add("(BZ,I5)", 'I', 1, {"1 2  "});
  add("(BZ,I5,BN,I5)", 'I', 2, {"1 2  1 2  "});
  add("(I3,I3)", 'I', 2, {"123456"});
  add("(I3,/,I3)", 'I', 2, {"123"});
  add("(I3,/,I3)", 'I', 2, {"123", "456"});
  add("(I3)", 'I', 3, {"1", "2", "3"});
  add("(I3)", 'I', 3, {"1"});
  add("(2I3)", 'I', 4, {"  1  2", "  3  4"});
  add("(T3,I2)", 'I', 1, {"ab12cd"});
  add("(5X,I2)", 'I', 1, {"abcde42"});
  add("(I2,TL2,I3)", 'I', 2, {"12345"});
  add("(I2,1X,I2,TR1,I2)", 'I', 3, {"12 34 56"});
  add("(G5.0)", 'I', 1, {"  -17"});
  add("('a',I2)", 'I', 1, {"a12"});
  add("(I2,:,I2)", 'I', 1, {"1234"});
  add("(F5.1)", 'I', 1, {"1.5"});
  add("(I5)", 'R', 1, {"1"});
  // Real fields.
  for (const char* t : {"12345", "1.5", "-1.5e3", "1.0-10", "1.5+3", "1.0D5", "1.0d5", "1.0q5", "1.0Q-2", "  ",
                        ".", "+", "1e", "1.0E 5", "1. 5", "Inf", "-Infinity", "NaN", "abc", "1.5.3", "-.5",
                        "1.5e+", "e5", "+.5e1", " -  1.5", "1.5 e2", "infx", "1.5x"})
    add("(F8.3)", 'R', 1, {t});
  for (const char* t : {"123", "123.", "1.0E2", "-7", "1.0-1"}) add("(F10.0)", 'R', 1, {t});
  add("(BZ,F8.3)", 'R', 1, {"1 5     "});
  add("(E12.4)", 'R', 1, {"  1.5E+02"});
  add("(D15.6)", 'R', 1, {" 0.1000000D-31"});
  add("(D15.6)", 'R', 1, {"        1234567"});
  add("(2P,F8.3)", 'R', 1, {"1.5"});
  add("(2P,F8.3)", 'R', 1, {"1.5E0"});
  add("(-1P,E12.3)", 'R', 1, {"2.5"});
  add("(G12.4)", 'R', 1, {"1.5"});
  add("(ES12.4)", 'R', 1, {"1.5"});
  add("(EN12.4)", 'R', 1, {"15"});
  for (const char* t : {"1.0e5000", "1e-5000", "0.1", "0.30000000000000000000000000000000000001",
                        "1.00000000000000000000000000000000000962964972193617926528", "6.02214076e23",
                        "4.9e-4966", "3.4e-4966"})
    add("(F60.0)", 'R', 1, {t});
  add("(F5.2)", 'R', 1, {"12345"});
  add("(F3.1)", 'R', 1, {"-.5"});
  add("(F8.3,F8.3)", 'R', 2, {"   1.5      2"});
  add("(F8.3)", 'R', 2, {"1.5", "2.5"});
  add("(F4.1)", 'R', 1, {"1234567"});
  add("(F3.0,/,F3.0)", 'R', 2, {"1.5"});
  // Logical and text fields.
  for (const char* t : {"T", "F", "t", ".TRUE.", " .f", "x", "", " ", ".", "  tru", "1"}) add("(L5)", 'L', 1, {t});
  add("(L1,L1)", 'L', 2, {"TF"});
  add("(A)", 'A', 1, {"abc"});
  add("(A)", 'A', 1, {"abcdefgh"});
  add("(A3)", 'A', 1, {"abcdef"});
  add("(A8)", 'A', 1, {"abcdefgh"});
  add("(A,A)", 'A', 2, {"abcdefghij"});
  add("(A2,1X,A2)", 'A', 2, {"ab cd"});
  add("(A5)", 'A', 2, {"abcde", "fghij"});
  add("(T4,A2)", 'A', 1, {"abcdefg"});
  add("(A4,I3,F6.2,L2)", 'M', 1, {"abcd 12  1.50 T"}, 4);
  add("(A4,I3,F6.2,L2)", 'M', 1, {"abcd 1x  1.50 T"}, 4);
  // List-directed reads.
  for (const char* t : {"1.5 2.5 3.5", "1.5,2.5,,4", "1.5, 2.5 / 9", "2*1.5 3", "2* 3", "1.0d5 1.0E-3 1.0q2",
                        "1.5+3 2-1 3", "abc", "1.5 abc", "", "   ", "1.5", ",", ",,", "1,", "1.5;2.5;3",
                        "1.5\t2.5\t3", "'1.5'", ".5 5. -.5", "inf -inf nan", "0*1", "1.5 , 2.5", "1 ,, 2",
                        "3*", "1.5/", "/", "2*1.5,", "1*2*3", "1.5e", "+ 1", "1.5 2.5 3.5 4.5", " , 2 3",
                        "4.9e-4966 1e5000 -0"})
    add("*", 'R', 3, {t});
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
  add("*", 'A', 2, {"'ab", "cd' ef"});
  add("*", 'M', 1, {"name 12 1.5 T"});
  add("*", 'M', 1, {"'x y', 3, 2.5e-3, .false."});
  add("*", 'M', 1, {"x 3"});
  add("*", 'M', 1, {"x 3 abc T"});
  return out;
}

TEST(FormatAgainstGfortran, InputAgreesWithTheRuntimeLibrary) {
  std::vector<Case> cs = cases();
  std::string text;
  for (const auto& c : cs) text += case_text(c, record_length(c));
  std::string error;
  std::vector<std::string> lines = fformat_test::run_fortran(kProgram, text, error);
  ASSERT_TRUE(error.empty()) << error;

  std::size_t at = 0, mismatches = 0;
  for (std::size_t k = 0; k < cs.size(); ++k) {
    std::vector<std::string> got = engine(cs[k]);
    ASSERT_LE(at + got.size(), lines.size()) << "the reference output ends early at case " << k;
    std::vector<std::string> want(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                  lines.begin() + static_cast<std::ptrdiff_t>(at + got.size()));
    at += got.size();
    if (got != want && ++mismatches <= 25) {
      std::ostringstream s;
      s << "case " << k << ": format " << cs[k].fmt << " kind " << cs[k].kind << " records";
      for (const auto& r : cs[k].recs) s << " [" << r << "]";
      s << "\n  gfortran:";
      for (const auto& r : want) s << " " << r;
      s << "\n  engine:  ";
      for (const auto& r : got) s << " " << r;
      ADD_FAILURE() << s.str();
    }
  }
  EXPECT_EQ(mismatches, 0u) << "of " << cs.size() << " cases";
}

}  // namespace
