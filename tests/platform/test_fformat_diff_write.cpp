// The output engine against the GNU Fortran run-time library: several thousand
// (format, items) cases are written by a gfortran-built program and by the
// engine, and the records must agree byte for byte (statuses included).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "common/required_tools.h"
#include "fformat_gfortran.h"
#include "platform/fformat.h"
#include "platform/fformat_parse.h"

namespace {

using fformat_test::hex_bits;

const char* kProgram = R"(program outcases
  implicit none
  integer, parameter :: qp = 16
  character(len=600) :: fmt
  character(len=1) :: kind
  integer :: n, k, st, ios, tlen
  integer(16) :: bits
  real(qp) :: xr(64)
  integer(8) :: xi(64)
  logical :: xl(64)
  character(len=300) :: xa(64)
  open(10, file='cases.txt', status='old', action='read')
  open(11, file='out.txt', status='replace', action='write', recl=1000000)
  do
    read(10, '(A)', iostat=ios) fmt
    if (ios /= 0) exit
    read(10, '(A1,1X,I4,1X,I4)') kind, n, tlen
    st = 0
    select case (kind)
    case ('R')
      do k = 1, n
        read(10, '(Z32)') bits
        xr(k) = transfer(bits, xr(k))
      end do
      if (fmt == '*') then
        write(11, *, iostat=st) xr(1:n)
      else
        write(11, trim(fmt), iostat=st) xr(1:n)
      end if
    case ('I')
      do k = 1, n
        read(10, *) xi(k)
      end do
      if (fmt == '*') then
        write(11, *, iostat=st) xi(1:n)
      else
        write(11, trim(fmt), iostat=st) xi(1:n)
      end if
    case ('L')
      do k = 1, n
        read(10, *) xl(k)
      end do
      if (fmt == '*') then
        write(11, *, iostat=st) xl(1:n)
      else
        write(11, trim(fmt), iostat=st) xl(1:n)
      end if
    case ('A')
      do k = 1, n
        read(10, '(A)') xa(k)
      end do
      if (fmt == '*') then
        write(11, *, iostat=st) (xa(k)(1:tlen), k = 1, n)
      else
        write(11, trim(fmt), iostat=st) (xa(k)(1:tlen), k = 1, n)
      end if
    case ('M')
      read(10, '(A)') xa(1)
      read(10, *) xi(1)
      do k = 1, n
        read(10, '(Z32)') bits
        xr(k) = transfer(bits, xr(k))
      end do
      if (fmt == '*') then
        write(11, *, iostat=st) xa(1)(1:tlen), xi(1), xr(1:n)
      else
        write(11, trim(fmt), iostat=st) xa(1)(1:tlen), xi(1), xr(1:n)
      end if
    case ('T')
      read(10, '(A)') xa(1)
      read(10, *) xi(1)
      do k = 1, n
        read(10, '(Z32)') bits
        xr(k) = transfer(bits, xr(k))
      end do
      if (fmt == '*') then
        write(11, *, iostat=st) xi(1), xr(1:n), xa(1)(1:tlen)
      else
        write(11, trim(fmt), iostat=st) xi(1), xr(1:n), xa(1)(1:tlen)
      end if
    case ('N')
      write(11, trim(fmt), iostat=st)
    end select
    write(11, '(A,I0)') '@@', st
  end do
end program
)";

// One case: its format, its kind, and only the item vectors that kind uses. case_text and engine
// read the same fields, so both sides get the same items.
struct Case {
  Case(std::string f, char k) : fmt(std::move(f)), kind(k) {}
  std::string fmt;
  char kind;  // R reals, I integers, L logicals, A texts, M text + integer + reals, T integer + reals + text, N no item
  std::vector<real> r;
  std::vector<int64> i;
  std::vector<bool> l;
  std::vector<std::string> a;
  // Every text is cut or blank-padded to this length on both sides, by xa(k)(1:tlen) in the
  // program and by fpad in engine; zero gives empty texts.
  std::size_t tlen = 0;
};

// Text for failure messages: texts quoted, then integers, then reals both as the engine's decimal
// text and as raw bits, then logicals as T or F.
std::string describe(const Case& c) {
  std::ostringstream s;
  s << "format " << c.fmt << " items";
  for (const auto& t : c.a) s << " '" << t << "'";
  for (int64 v : c.i) s << " " << v;
  for (real v : c.r) s << " " << fort::to_string(v) << " [" << hex_bits(v) << "]";
  for (bool v : c.l) s << " " << (v ? "T" : "F");
  return s.str();
}

std::string case_text(const Case& c) {
  std::ostringstream s;
  // n is the count the program loops over: the reals for R, M and T (their text and integer are
  // always single), the texts for A, and zero for N. For example, an M case with reals {2.0} gives
  // n 1, and the program then reads one text, one integer and one hex real.
  std::size_t n = c.kind == 'R' ? c.r.size() : c.kind == 'I' ? c.i.size() : c.kind == 'L' ? c.l.size()
                : c.kind == 'A' ? c.a.size() : (c.kind == 'M' || c.kind == 'T') ? c.r.size() : 0;
  char head[32];
  // The header must fit the program's '(A1,1X,I4,1X,I4)' read: kind, blank, four-column count,
  // blank, four-column length. For two texts of at most six characters this gives "A    2    6".
  std::snprintf(head, sizeof head, "%c %4zu %4zu", c.kind, n, c.tlen);
  s << c.fmt << "\n" << head << "\n";
  // For M and T the text and the integer lead the block whatever their place in the write list,
  // because the program reads them in this order before the reals.
  if (c.kind == 'M' || c.kind == 'T') s << c.a[0] << "\n" << c.i[0] << "\n";
  if (c.kind == 'A')
    for (const auto& t : c.a) s << t << "\n";
  if (c.kind == 'I')
    for (int64 v : c.i) s << v << "\n";
  if (c.kind == 'L')
    for (bool v : c.l) s << (v ? "T" : "F") << "\n";
  // Reals close every block as hex bits, matching the program's Z32 reads. For kinds without reals
  // the vector is empty and nothing is added.
  for (real v : c.r) s << hex_bits(v) << "\n";
  return s.str();
}

// The engine's records and status for a case.
int engine(const Case& c, std::vector<std::string>& recs) {
  std::vector<fort::OutItem> items;
  std::vector<std::string> texts;
  // Padding to tlen here mirrors xa(k)(1:tlen) in the program, so both sides format texts of the
  // same length.
  for (const auto& t : c.a) texts.push_back(fort::fpad(t, c.tlen));
  // std::vector<bool> has no data() to hand to seq, so the logicals are copied into a plain array.
  // Its 64 slots match the program's array size and bound the count.
  bool logicals[64];
  for (std::size_t k = 0; k < c.l.size(); ++k) logicals[k] = c.l[k];
  switch (c.kind) {
    // An array goes in as one item covering all its elements, as xr(1:n) does in the program. For
    // A, each text is a separate item, as the implied-do gives.
    case 'R': items.push_back(fort::detail::out_item(fort::seq(c.r.data(), static_cast<int64>(c.r.size())))); break;
    case 'I': items.push_back(fort::detail::out_item(fort::seq(c.i.data(), static_cast<int64>(c.i.size())))); break;
    case 'L': items.push_back(fort::detail::out_item(fort::seq(logicals, static_cast<int64>(c.l.size())))); break;
    case 'A':
      for (const auto& t : texts) items.push_back(fort::detail::out_item(t));
      break;
    // The item order follows the program's write lists: M is text, integer, reals; T puts the text
    // last.
    case 'M':
      items.push_back(fort::detail::out_item(texts[0]));
      items.push_back(fort::detail::out_item(c.i[0]));
      items.push_back(fort::detail::out_item(fort::seq(c.r.data(), static_cast<int64>(c.r.size()))));
      break;
    case 'T':
      items.push_back(fort::detail::out_item(c.i[0]));
      items.push_back(fort::detail::out_item(fort::seq(c.r.data(), static_cast<int64>(c.r.size()))));
      items.push_back(fort::detail::out_item(texts[0]));
      break;
    // N passes no items, matching the program's write with an empty list.
    default: break;
  }
  // List-directed output yields no status here, so a '*' case agrees only when gfortran also
  // reports zero.
  if (c.fmt == "*") {
    recs = fort::list_items(items);
    return 0;
  }
  // The status returned here is compared with the program's iostat, and recs with the records it
  // wrote.
  return fort::fmt_detail::format_status(c.fmt, items, recs);
}

// Reads a decimal text with the engine's own to_real; used for the values given as strings.
real q(const char* s) { return fort::to_real(s); }

// Hand-picked reals, then powers of ten with their neighbours, then random bit patterns.
// 0x1p-16494Q is the smallest binary128 subnormal, and HUGE and the infinities and NaN cover the
// extremes.
std::vector<real> real_values() {
  std::vector<real> v = {0.0Q, -0.0Q, 1.0Q, -1.0Q, 0.5Q, -0.5Q, 0.125Q, 2.5Q, 3.5Q, 0.25Q, 0.375Q, 1.5Q, 9.5Q,
                         q("9.9995"), q("0.99995"), q("0.1"), q("0.09995"), q("0.099949"), 99.5Q, 999.5Q,
                         q("0.15"), q("0.35"), q("0.05"), q("0.95"), q("123.456"), q("-123.456"), q("1e-5"),
                         q("12345.678"), q("999.9999"), q("999.7006"), q("99.9996"), 99999.5Q, q("1e10"),
                         q("9.99995e98"), q("1e99"), q("9.99995e99"), q("1e100"), q("1e-99"), q("1e-100"),
                         q("9.99995e-100"), q("1e998"), q("9.9996e998"), q("1e999"), q("-1e999"), q("1e-999"),
                         q("1e-1000"), q("1e-1001"), fort::TINY, 0x1p-16494Q, fort::HUGE, -fort::HUGE,
                         q("1e4930"), q("-1e-4930"), q("1e-4931"), q("0.001"), q("-0.001"), q("0.0049"),
                         q("-0.04"), q("6.02214076e23"), q("8.3144"), q("298.15"), q("-273.15"), q("1e-24"),
                         q("2e5"), q("0.9999"), q("0.0099"), q("330.00001"), 1e15Q, 1e16Q, q("0.3333333333333333333333333333333333"),
                         __builtin_infq(), -__builtin_infq(), __builtin_nanq("")};
  // Neighbours of powers of ten, where the choice of exponent and form turns.
  for (int k = -6; k <= 40; k += 3) {
    // k runs -6, -3, …, 39, giving sixteen powers. Each adds three values: the power, its
    // neighbour toward zero and its neighbour away from it.
    real p = fort::ipow(10.0Q, k);
    v.push_back(p);
    v.push_back(nextafterq(p, 0.0Q));
    v.push_back(nextafterq(p, fort::HUGE));
  }
  // Random numbers over the whole range and, more densely, near 1.
  std::mt19937_64 gen(20261212);
  // The first 35 draws take any biased exponent from 1 to 32766, so never a zero, subnormal,
  // infinity or NaN pattern. The other 35 stay within about 60 of the bias 16383, magnitudes
  // roughly between 2^-60 and 2^60.
  for (int k = 0; k < 70; ++k) {
    std::uint64_t w[2] = {gen(), gen()};
    // The sign bit and the low 48 bits of w[1] stay random, while bits 48 to 62 become ex. All of
    // w[0] stays random fraction.
    std::uint64_t sign = w[1] & 0x8000000000000000ULL;
    std::uint64_t ex = k < 35 ? (gen() % 32766) + 1 : 16383 - 60 + gen() % 120;
    w[1] = sign | (ex << 48) | (w[1] & 0x0000FFFFFFFFFFFFULL);
    real x;
    std::memcpy(&x, w, sizeof x);
    v.push_back(x);
  }
  return v;
}

std::vector<Case> cases() {
  std::vector<Case> out;
  // Every real format below is paired with every value, one item per case.
  const std::vector<real> vals = real_values();
  const char* real_formats[] = {
      "(F5.2)", "(F3.0)", "(F5.3)", "(F8.3)", "(F10.4)", "(F6.2)", "(F7.5)", "(F20.10)", "(F40.30)", "(F1.0)",
      "(F2.0)", "(F2.1)", "(F3.1)", "(F4.1)", "(F0.2)", "(F0.0)", "(F0.5)", "(F45.40)", "(F12.0)", "(SP,F8.2)",
      "(2P,F8.3)", "(-1P,F8.3)", "(-3P,F9.1)", "(1P,F10.3)", "(F60.3)", "(-8P,F12.2)",
      "(E10.4)", "(E12.4)", "(E11.4)", "(E9.2)", "(E12.4E3)", "(E10.3)", "(E27.20)", "(E40.32)", "(E43.35)",
      "(E45.35)", "(E16.9)", "(E13.6)", "(E24.17)", "(E38.31)", "(E8.1)", "(E7.1)", "(E6.1)", "(E12.4E1)",
      "(E12.4E2)", "(E14.4E4)", "(1P,E12.4)", "(-2P,E12.4)", "(3P,E12.4)", "(2P,E12.4)", "(SP,E12.4)",
      "(1PE9.2)", "(E12.0)", "(3P,E12.1)", "(-4P,E12.4)",
      "(D15.6)", "(D18.10)", "(D9.1)", "(D14.2)", "(D12.4)", "(D8.0)", "(1P,D15.6)", "(1P,D12.4)", "(1P,D8.0)",
      "(D18.8)", "(D10.2)",
      "(ES12.5)", "(ES11.4)", "(ES10.3)", "(ES7.1)", "(ES27.18E3)", "(ES12.4E3)", "(ES17.10)", "(ES11.3)",
      "(ES8.2)", "(ES45.35)", "(SP,ES12.4)", "(ES12.0)", "(2P,ES12.4)",
      "(EN12.3)", "(EN10.2)", "(EN15.5E3)", "(EN9.0)", "(EN20.8)",
      "(G12.3)", "(G12.5)", "(G10.3E3)", "(G5.1)", "(G3.1)", "(G15.6)", "(G20.10)", "(G14.7)", "(1P,G12.3)",
      "(2P,G12.4)", "(-1P,G12.4)", "(SP,G12.3)", "(G12.0)", "(G40.33)", "(G45.36E4)", "(G9.2)", "(G11.1)",
      "*"};
  for (const char* f : real_formats)
    for (real x : vals) {
      Case c{f, 'R'};
      c.r = {x};
      out.push_back(c);
    }
  // Exact decimal ties (values whose dropped digits are exactly one half)
  // under every real descriptor, with scale factors from -4 to 4.
  const real ties[] = {0.5Q,   1.5Q,   2.5Q,    -2.5Q,  0.25Q,   0.75Q,   0.125Q, -0.375Q, 0.625Q,
                       0.0625Q, 0.3125Q, 25.0Q, 35.0Q,   125.0Q, 650.0Q,  1250.0Q, -1250.0Q, 2250.0Q,
                       15.0Q,  105.0Q, 1.25Q,  12.5Q,   9.5Q,   99.5Q,   0.95Q,   1e6Q + 0.5Q, 50.0Q, 500.0Q, -5.0Q, 0.05Q};
  // 6 descriptors × 4 digit counts × 9 scale factors give 216 formats, each applied to all 30
  // ties. For example, dsc "ES", d 1 and p -2 build "(-2P,ES14.1)".
  for (const char* dsc : {"F", "E", "D", "ES", "EN", "G"})
    for (int d : {0, 1, 2, 4})
      for (int p = -4; p <= 4; ++p) {
        std::string f = "(" + std::to_string(p) + "P," + dsc + "14." + std::to_string(d) + ")";
        for (real x : ties) {
          Case c{f, 'R'};
          c.r = {x};
          out.push_back(c);
        }
      }
  // Integers.
  const int64 ints[] = {0, 1, -1, 7, -7, 12, 123, 999, 1000, -99, -100, 99999, 1234567890123LL,
                        INT64_MAX, INT64_MIN};
  // Formats such as "(I3))", "(,I3)" and "(I3) x" check that the engine's status equals
  // gfortran's, whatever it is. Records are compared only when that status is zero.
  for (const char* f : {"(I1)", "(I5)", "(I5.0)", "(I5.3)", "(I0)", "(I20)", "(I3.3)", "(I2.2)", "(SP,I4)",
                        "(I4.4)", "(G8.3)", "(I1.0)", "(I0.3)", "(G0)", "(I25.22)", "(I3))", "(,I3)", "(I3,)",
                        "(I3) x", "(TL0,I3)", "(TR0,I3)", "*"})
    for (int64 i : ints) {
      Case c{f, 'I'};
      c.i = {i};
      out.push_back(c);
    }
  // Each logical format runs once, on the pair T, F.
  for (const char* f : {"(L1)", "(L3)", "(G5.2)", "(2L2)", "(L0)", "*"}) {
    Case c{f, 'L'};
    c.l = {true, false};
    out.push_back(c);
  }
  // Texts, positions, literals.
  struct TextCase {
    const char* fmt;
    std::vector<std::string> texts;
  };
  const TextCase text_cases[] = {
      {"(A)", {"abc"}}, {"(A3)", {"abcdef"}}, {"(A8)", {"xy"}}, {"(A1)", {""}}, {"(G10.3)", {"abc"}},
      {"(A,A)", {"abc", "def"}}, {"(A,T10,A)", {"ab", "c"}}, {"(A,T2,A)", {"abcdef", "X"}},
      {"(A,TL3,A)", {"abcdef", "X"}}, {"(A,5X)", {"ab"}}, {"(A,T10)", {"ab"}}, {"(A,TR2,A)", {"ab", "cd"}},
      {"(T5,A,T1,A)", {"abcdef", "X"}}, {"(A,TL10,A)", {"abc", "Z"}}, {"(1X,'it''s ',A)", {"x"}},
      {"(\"a\"\"b\",A)", {"x"}}, {"(5HHello,A)", {"!"}}, {"(A,/,A)", {"a", "b"}}, {"(A,2/,A)", {"a", "b"}},
      {"(/,A)", {"a"}}, {"(A,/)", {"a"}}, {"(1X,A3,4(A3,A10,A3))", {"a", "b", "c", "d", "e", "f"}},
      {"(2A)", {"x", "y", "z"}}, {"(A,:,'-')", {"a"}}, {"(A,'-')", {"a"}}, {"(A,I3)", {"a"}},
      {"(A,3X,A)", {"a  ", "b"}}, {"(10X,A,TL5,A)", {"abc", "Z"}}, {"(A10,T3,A2)", {"abc", "XY"}},
      {"*", {"abc", "def"}}, {"*", {" a ", "b"}}};
  for (const auto& tc : text_cases) {
    Case c{tc.fmt, 'A'};
    c.a = tc.texts;
    // tlen is the longest text, so shorter ones are blank-padded on both sides: {"ab", "c"} gives
    // tlen 2, and "c" goes out as "c ".
    for (const auto& t : tc.texts) c.tlen = std::max(c.tlen, t.size());
    out.push_back(c);
  }
  // Groups, repeats and reversion with integers.
  struct IntCase {
    const char* fmt;
    std::vector<int64> v;
  };
  const IntCase int_cases[] = {
      {"(3(I2,:,\",\"))", {1, 2}}, {"(\"a\",3(I2,\",\"))", {1, 2}}, {"(\"a\",2(I2),\"b\")", {1, 2, 3}},
      {"(I3,2(I2,\"x\"))", {1, 2, 3, 4, 5, 6}}, {"(2(I2,/),I3)", {1, 2, 3}}, {"(I2,2/,I2)", {1, 2}},
      {"(I2,:,\"x\")", {1}}, {"(I2,\"x\")", {1}}, {"(BZ,I5,BN,I5)", {12, 3}}, {"( 1 X , I 5 )", {12}},
      {"(i5)", {42}}, {"(3I4)", {1, 2, 3, 4, 5, 6, 7}}, {"(I2,(I3,I4))", {1, 2, 3, 4, 5}},
      {"(2(I2,2(I3)))", {1, 2, 3, 4, 5, 6, 7}}, {"(\"x\",(I2))", {1, 2, 3}}, {"(1X,I3,/,(2X,2I3))", {1, 2, 3, 4, 5, 6}},
      {"(2X,1000(I2,1X))", {4, 5, 6}}, {"(I3.3,I2.2)", {7, 8}}, {"(F8.3)", {5}},
      {"(I5,\"x\")", {}}, {"('a',I2,'b')", {}}, {"(/)", {}}, {"(4X,I3,2X,I3,3X,I3,6X,I2,4X,I2,5X,I2,6X,I3)", {1, 2, 3, 4, 5, 6, 7}},
      {"(2X,I6)", {123456}}, {"(1X,2X,I5,5X)", {3}}, {"(\"abc\")", {4}}};
  for (const auto& ic : int_cases) {
    // An empty list makes an N case, written with no items; the program then reads no item lines.
    Case c{ic.fmt, ic.v.empty() ? 'N' : 'I'};
    c.i = ic.v;
    out.push_back(c);
  }
  // Reals in tables: reversion over long groups, scale factors that stay.
  struct RealCase {
    const char* fmt;
    std::vector<real> v;
  };
  const RealCase real_cases[] = {
      {"(5(ES12.5,2X))", {1.5Q, -2.25Q, 3e-10Q, 4e200Q, 0.0Q, 6.0Q, 7.0Q}},
      {"(1P,E12.4,E12.4)", {1.5Q, 2.5Q}}, {"(1P,E12.4,0P,E12.4)", {1.5Q, 2.5Q}},
      {"(1P,2E12.4)", {1.5Q, 2.5Q, 3.5Q, 4.5Q}}, {"(F6.2,SP,F6.2,(F6.2))", {1.5Q, 2.5Q, 3.5Q, 4.5Q}},
      {"(SP,F6.2,SS,F6.2,SP,E11.3,S,F6.2,SP,G10.2)", {1.5Q, 2.5Q, 3.5Q, 4.5Q, 0.0Q}},
      {"(1X,'T = ',F8.3,' K')", {298.15Q}}, {"(3F6.1)", {1.0Q, 2.0Q}}, {"(E12.4,I3)", {1.0Q}},
      {"(2P,G12.4,F8.3)", {12.5Q, 1.25Q}}, {"(G12.4E2)", {1e5Q}}, {"*", {1.5Q, -2.5Q, 1e-300Q, 0.0Q}}};
  for (const auto& rc : real_cases) {
    Case c{rc.fmt, 'R'};
    c.r = rc.v;
    out.push_back(c);
  }
  // A text, an integer and reals: the layout of table lines and free-format messages.
  struct MixedCase {
    const char* fmt;
    const char* text;
    int64 i;
    std::vector<real> v;
  };
  // The empty real list gives n 0, so xr(1:0) in the program and the empty seq in engine add
  // nothing.
  const MixedCase mixed[] = {
      {"(1X,A,I5,1X,5000(ES12.5,2X))", "x", 3, {1.5Q, -2.5Q, 3.0Q}},
      {"(A,I4,F8.3)", "t", 5, {2.0Q}}, {"(A,T3,I4,TL2,F8.3)", "abcdef", 5, {2.0Q}},
      {"*", "Error opening the E-RAZ usage records file, IOSTAT =", 5000, {}},
      {"*", "value", -12, {0.1Q, 1e-5Q, 100.0Q, q("1e36"), q("0.99999999999999999999999999999999999999")}}};
  // List-directed output with a text after a number: the reals, then the text.
  for (const char* t : {"x", "IOSTAT =", " lead", ""}) {
    Case c{"*", 'T'};
    c.a = {t};
    c.tlen = std::strlen(t);
    c.i = {7};
    c.r = {2.5Q};
    out.push_back(c);
  }
  for (const auto& mc : mixed) {
    Case c{mc.fmt, 'M'};
    c.a = {mc.text};
    c.tlen = std::strlen(mc.text);
    c.i = {mc.i};
    c.r = mc.v;
    out.push_back(c);
  }
  return out;
}

TEST(FormatAgainstGfortran, OutputAgreesByteForByte) {
  ERAZ_REQUIRE_TOOL("command -v gfortran", "gfortran");
  std::vector<Case> cs = cases();
  std::string text;
  // All cases form one input text, so a single run of the program serves every case.
  for (const auto& c : cs) text += case_text(c);
  std::string error;
  std::vector<std::string> lines = fformat_test::run_fortran(kProgram, text, error);
  ASSERT_TRUE(error.empty()) << error;

  // at walks the reference records across all cases. mismatches counts every disagreeing case, but
  // only the first 25 are described.
  std::size_t at = 0, mismatches = 0;
  for (std::size_t k = 0; k < cs.size(); ++k) {
    std::vector<std::string> want;
    int want_st = 0;
    for (;;) {
      ASSERT_LT(at, lines.size()) << "the reference output ends early at case " << k;
      const std::string& l = lines[at++];
      // The lines up to the one holding '@@' belong to case k. rfind takes the last marker on the
      // line, and any text before it is kept as one more record, so "ab@@0" gives record "ab" and
      // status 0.
      std::size_t m = l.rfind("@@");
      if (m != std::string::npos) {
        if (m > 0) want.push_back(l.substr(0, m));
        want_st = std::atoi(l.c_str() + m + 2);
        break;
      }
      want.push_back(l);
    }
    std::vector<std::string> got;
    int got_st = engine(cs[k], got);
    // With equal nonzero statuses the records are not compared; only the status has to agree.
    bool same = got_st == want_st && (want_st != 0 || got == want);
    // ++mismatches runs only when the case differs, so it counts exactly the failing cases.
    if (!same && ++mismatches <= 25) {
      std::ostringstream s;
      s << "case " << k << ": " << describe(cs[k]) << "\n  gfortran (status " << want_st << "):";
      for (const auto& r : want) s << "\n    [" << r << "]";
      s << "\n  engine   (status " << got_st << "):";
      for (const auto& r : got) s << "\n    [" << r << "]";
      ADD_FAILURE() << s.str();
    }
  }
  EXPECT_EQ(mismatches, 0u) << "of " << cs.size() << " cases";
}

}  // namespace
