// Formatted and list-directed output. The layouts follow what the GNU Fortran
// run-time library writes for REAL(16), INTEGER(8), LOGICAL and CHARACTER
// items; the decimal digits of a real are correctly rounded (ties to even on
// exact binary values), then laid out in the field.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fformat.h"
#include "platform/fformat_digits.h"
#include "platform/fformat_parse.h"
#include "platform/fstop.h"
#include "platform/funits.h"

namespace fort {

using fmt_detail::kStatEnd;
using fmt_detail::kStatEor;
using fmt_detail::kStatFormat;
using fmt_detail::Node;
using fmt_detail::Op;
using fmt_detail::Parsed;

namespace {

// ------------------------------------------------------------ the items of a list, one scalar at a time
class ItemIter {
 public:
  explicit ItemIter(std::span<const OutItem> items) : items_(items) { settle(); }
  bool done() const { return k_ >= items_.size(); }
  ItemKind kind() const { return items_[k_].kind; }
  int64 ival() const {
    const OutItem& it = items_[k_];
    if (!it.sequence) return it.i;
    const char* p = static_cast<const char*>(it.p) + j_ * it.step;
    switch (it.int_size) {
      case 1: return it.int_unsigned ? int64{*reinterpret_cast<const std::uint8_t*>(p)} : int64{*reinterpret_cast<const std::int8_t*>(p)};
      case 2: return it.int_unsigned ? int64{*reinterpret_cast<const std::uint16_t*>(p)} : int64{*reinterpret_cast<const std::int16_t*>(p)};
      case 4: return it.int_unsigned ? int64{*reinterpret_cast<const std::uint32_t*>(p)} : int64{*reinterpret_cast<const std::int32_t*>(p)};
      default: return *reinterpret_cast<const int64*>(p);
    }
  }
  real rval() const {
    const OutItem& it = items_[k_];
    if (!it.sequence) return it.r;
    real r;
    std::memcpy(&r, static_cast<const char*>(it.p) + j_ * it.step, sizeof r);
    return r;
  }
  bool lval() const {
    const OutItem& it = items_[k_];
    if (!it.sequence) return it.l;
    return *reinterpret_cast<const bool*>(static_cast<const char*>(it.p) + j_ * it.step);
  }
  std::string_view text() const {
    const OutItem& it = items_[k_];
    if (!it.sequence) return std::string_view(it.text, it.len);
    return std::string_view(static_cast<const char*>(it.p) + j_ * it.step, it.len);
  }
  void advance() {
    if (items_[k_].sequence && ++j_ < items_[k_].n) return;
    ++k_;
    j_ = 0;
    settle();
  }

 private:
  void settle() {
    while (k_ < items_.size() && items_[k_].sequence && items_[k_].n <= 0) ++k_;
  }
  std::span<const OutItem> items_;
  std::size_t k_ = 0;
  std::ptrdiff_t j_ = 0;
};

// ------------------------------------------------------------ one field
struct Modes {
  int scale = 0;      // kP
  bool plus = false;  // SP
};

// A field under construction, kept in a buffer that lives across calls.
struct Field {
  std::string s;
  void clear() { s.clear(); }
  void fill(char c, std::size_t n) { s.append(n, c); }
  void add(char c) { s.push_back(c); }
  void add(const char* p, std::size_t n) { s.append(p, n); }
};

void stars(Field& f, int n) { f.fill('*', static_cast<std::size_t>(n > 0 ? n : 0)); }

// Infinity and NaN in a field of w characters.
void put_infnan(Field& f, int w, bool nan, bool neg, bool plus) {
  bool sign = neg || plus;
  int nb = w;
  if (nb == 0) nb = nan ? 3 : (sign ? 4 : 3);
  if (nb < 3 || (!nan && neg && nb == 3)) return stars(f, nb);
  std::size_t at = f.s.size();
  f.fill(' ', static_cast<std::size_t>(nb));
  char* p = f.s.data() + at;
  if (nan) {
    std::memcpy(p + nb - 3, "NaN", 3);
    return;
  }
  int mark = sign ? 8 : 7;
  if (nb > mark)
    std::memcpy(p + nb - 8, "Infinity", 8);
  else
    std::memcpy(p + nb - 3, "Inf", 3);
  if (sign) {
    char c = neg ? '-' : '+';
    if (nb < 9 && nb > 3)
      p[nb - 4] = c;
    else if (nb > 8)
      p[nb - 9] = c;
  }
}

// Every real descriptor writes Infinity and NaN alike; false for a finite x.
bool put_nonfinite(Field& f, int w, bool plus, real x) {
  if (finiteq(x)) return false;
  put_infnan(f, w, isnanq(x) != 0, signbitq(x) != 0, plus);
  return true;
}

// The decimal digits of a, the last one first, into out (room for 20); returns their count.
int reversed_digits(std::uint64_t a, char* out) {
  int n = 0;
  do {
    out[n++] = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a);
  return n;
}

// Lays out a number from its digits: [blanks][sign][0]<nbefore digits>.<nzero zeros><nafter digits>[exponent].
// dig holds ndig significant digits; missing digits are zeros. ewidth < 0: no exponent.
void layout(Field& f, int w, char sign, const char* dig, int ndig, int nbefore, int nzero, int nafter, char expchar,
            int edigits, int e, int npad) {
  int nblanks = w - (nbefore + nzero + nafter + edigits + 1) - (sign ? 1 : 0);
  bool leadzero = false;
  if (nbefore == 0 && nblanks > 0) {
    leadzero = true;
    --nblanks;
  }
  if (nblanks < 0 || edigits < 0 || w == 1 || (w == 2 && sign)) return stars(f, w + npad);
  f.fill(' ', static_cast<std::size_t>(nblanks));
  if (sign) f.add(sign);
  if (leadzero) f.add('0');
  int used = 0;
  for (int k = 0; k < nbefore; ++k, ++used) f.add(used < ndig ? dig[used] : '0');
  f.add('.');
  f.fill('0', static_cast<std::size_t>(nzero));
  for (int k = 0; k < nafter; ++k, ++used) f.add(used < ndig ? dig[used] : '0');
  if (edigits > 0) {
    int nd = edigits - 1;
    if (expchar) {
      f.add(expchar);
      --nd;
    }
    f.add(e < 0 ? '-' : '+');
    char tmp[24];
    int n = reversed_digits(static_cast<std::uint64_t>(e < 0 ? -e : e), tmp);
    for (int k = n; k < nd; ++k) f.add('0');
    while (n) f.add(tmp[--n]);
  }
  f.fill(' ', static_cast<std::size_t>(npad));
}

char sign_char(bool neg, bool plus) { return neg ? '-' : (plus ? '+' : 0); }

int count_digits(int a) {
  int n = 1;
  while (a >= 10) {
    a /= 10;
    ++n;
  }
  return n;
}

// Width of the exponent field (letter, sign and digits), -1 when e does not fit.
int exponent_width(int e, int ew, char& expchar) {
  int a = e < 0 ? -e : e;
  if (ew < 0) {
    if (a > 999) return -1;
    if (a > 99) expchar = 0;
    return 4;
  }
  if (count_digits(a) > ew) return -1;
  return ew + 2;
}

// Fw.d with scale factor p; npad blanks follow the field (G editing).
int put_f(Field& f, int w, int d, int p, bool plus, real x, int npad = 0) {
  if (put_nonfinite(f, w, plus, x)) return 0;
  bool neg = signbitq(x) != 0;
  real m = neg ? -x : x;
  // A number with more integer digits than the field is wide needs no digits.
  if (w > 0 && m != 0) {
    int e2;
    frexpq(m, &e2);
    // m >= 2**(e2-1) >= 10**floor((e2-1)*log10(2)): at least that many + 1 digits.
    int64 lo = ((static_cast<int64>(e2) - 1) * 30103) / 100000 + 1 + p;
    if (lo > w + 1) {
      stars(f, w + npad);
      return 0;
    }
  }
  std::string& db = fmt_detail::scratch_digits();
  int prec = d + p;
  bool own = prec < 0;  // the scale moves the rounding digit left of the point
  if (own) prec = prec + 36 < 0 ? 0 : prec + 36;
  // db: nint integer digits, then prec decimals (value = 0.db * 10**nint).
  int nint = fmt_detail::fixed_digits(m, prec, db);
  int ip = nint + p;  // integer digits once the scale factor has moved the point
  if (own) {
    // The run-time library rounds these itself on the digits printed with
    // guard digits: to nearest, and an exact tie (a 5 followed by zeros
    // only) to an even last digit.
    int keep = ip + d;  // digits that reach the field
    int nd = static_cast<int>(db.size());
    if (keep < nd) {
      bool up = keep >= 0 && db[static_cast<std::size_t>(keep)] >= '5';
      if (up && db[static_cast<std::size_t>(keep)] == '5' &&
          db.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) == std::string::npos)
        up = keep > 0 && (db[static_cast<std::size_t>(keep) - 1] - '0') % 2 == 1;
      if (keep <= 0) {
        if (up) {
          db.assign(1, '1');  // one unit in the last place of the field
          ip = 1 - d;
        } else {
          db.assign(1, '0');
        }
      } else {
        db.resize(static_cast<std::size_t>(keep));
        if (up) {
          int k = keep - 1;
          while (k >= 0 && db[static_cast<std::size_t>(k)] == '9') db[static_cast<std::size_t>(k--)] = '0';
          if (k >= 0) {
            ++db[static_cast<std::size_t>(k)];
          } else {
            db.insert(db.begin(), '1');
            ++ip;
          }
        }
      }
    }
  }
  const char* dig = db.data();
  int ndig = static_cast<int>(db.size());
  // Leading zeros of the integer part do not count.
  int start = 0;
  while (ip > 0 && start < ndig && dig[start] == '0') {
    ++start;
    --ip;
  }
  int nzero = 0;
  const char* q = dig + start;
  int nq = ndig - start;
  if (ip < 0) {
    nzero = -ip < d ? -ip : d;
    ip = 0;
  }
  int nafter = d - nzero;
  bool zero = true;
  for (int k = 0; k < ip + nafter && k < nq; ++k)
    if (q[k] != '0') {
      zero = false;
      break;
    }
  char sign = sign_char(neg, plus);
  if (w == 0) {
    if (zero)
      w = d + (sign ? 2 : 1) + (d == 0 ? 1 : 0);
    else {
      w = ip + d + (sign ? 2 : 1);
      if (w == 1) w = 2;
    }
  }
  layout(f, w, sign, q, nq, ip, nzero, nafter, 0, 0, 0, npad);
  return 0;
}

// The run-time library reads the exponent back from digits printed into a
// buffer of w + precision + 2 characters: in a narrow field an exponent of
// three or four digits loses its last digits there (E6.1 writes 1e-1000 as
// ".1E-99"). The exponent that reaches the layout, from the exponent x of
// d.ddd * 10**x.
int narrow_exponent(int x, int w) {
  int room = w - 2;  // characters left for the exponent's sign and digits
  char t[24];
  int n = reversed_digits(static_cast<std::uint64_t>(x < 0 ? -x : x), t);
  if (n + 1 <= room) return x;
  int keep = room - 1;  // digits that survive
  int v = 0;
  for (int k = 0; k < keep; ++k) v = v * 10 + (t[n - 1 - k] - '0');
  return x < 0 ? -v : v;
}

// Ew.dEe and Dw.d with scale factor p.
int put_e(Field& f, int w, int d, int ew, int p, bool plus, real x, char letter) {
  if (put_nonfinite(f, w, plus, x)) return 0;
  bool neg = signbitq(x) != 0;
  if (d == 0 && p == 0) return kStatFormat;  // no digit at all
  if (p <= -d || p >= d + 2) return kStatFormat;
  real m = neg ? -x : x;
  int sig = p > 0 ? d + 1 : d + p;
  std::string& db = fmt_detail::scratch_digits();
  int e = 0;
  if (m == 0)
    db.assign(static_cast<std::size_t>(sig), '0');
  else
    e = narrow_exponent(fmt_detail::sci_digits(m, sig, db), w) + 1 - p;
  const char* dig = db.data();
  int nbefore = 0, nzero = 0, nafter = d;
  if (p < 0) {
    nzero = -p;
    nafter = d + p;
  } else if (p > 0) {
    nbefore = p;
    nafter = d - p + 1;
  }
  char expchar = letter;
  int edigits = exponent_width(e, ew, expchar);
  layout(f, w, sign_char(neg, plus), dig, sig, nbefore, nzero, nafter, expchar, edigits, e, 0);
  return 0;
}

// ENw.dEe (exponent a multiple of 3). ESw.dEe, one digit before the point, is
// Ew.dEe with the scale factor 1.
int put_en(Field& f, int w, int d, int ew, bool plus, real x) {
  if (put_nonfinite(f, w, plus, x)) return 0;
  bool neg = signbitq(x) != 0;
  real m = neg ? -x : x;
  std::string& db = fmt_detail::scratch_digits();
  int nbefore = 1, e = 0, sig = d + 1;
  if (m == 0) {
    db.assign(static_cast<std::size_t>(sig), '0');
  } else {
    // The group of three is that of the value rounded in it: a rounding that
    // reaches 1000 moves to the next group.
    int x = fmt_detail::sci_digits(m, 36, db);  // floor(log10(m)): 36 digits never carry
    int grp = x - (((x % 3) + 3) % 3);
    nbefore = x - grp + 1;
    sig = d + nbefore;
    int x2 = fmt_detail::sci_digits(m, sig, db);
    if (x2 != x) {
      nbefore = x2 - grp + 1;
      if (nbefore > 3) {
        grp += 3;
        nbefore = 1;
      }
    }
    e = grp;
    int cut = narrow_exponent(x2, w);
    if (cut != x2) e = cut - (nbefore - 1);
  }
  const char* dig = db.data();
  char expchar = 'E';
  int edigits = exponent_width(e, ew, expchar);
  layout(f, w, sign_char(neg, plus), dig, sig, nbefore, 0, d, expchar, edigits, e, 0);
  return 0;
}

// Gw.dEe of a real. comp_d drops one digit of the exponent form (list-directed output).
int put_g(Field& f, int w, int d, int ew, int p, bool plus, real x, int comp_d = 0) {
  if (w == 0 || d < 0) return kStatFormat;
  if (put_nonfinite(f, w, plus, x)) return 0;
  real m = fabsq(x);
  // The choice between the fixed and the exponent form is made in binary128
  // with the run-time library's own thresholds (0.1 there is the double 0.1).
  const real r = 0.5Q;
  real exp_d = fmt_detail::power_of_ten(d);
  real r_sc = 1.0Q - r / exp_d;
  real temp = 0x1.999999999999ap-4Q * r_sc;
  if ((m > 0 && (m < temp || r >= exp_d - m)) || d == 0) {
    return put_e(f, w, d - comp_d, ew, p, plus, x, 'E');
  }
  int low = 0, high = d + 1, mid = 0, lbound = 0, ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    temp = fmt_detail::power_of_ten(mid - 1) * r_sc;
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  int npad = ew <= 0 ? 4 : ew + 2;
  if (npad >= w) npad = w - 1;
  int nd = m == 0 ? d - 1 : d + 1 - mid;
  return put_f(f, w - npad, nd, 0, plus, x, npad);
}

void put_int(Field& f, int w, int m, bool plus, int64 v) {
  if (m == 0 && v == 0) {
    f.fill(' ', static_cast<std::size_t>(w == 0 ? 1 : w));
    return;
  }
  char tmp[24];
  int n = reversed_digits(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), tmp);
  char sign = sign_char(v < 0, plus);
  int nzero = m > n ? m - n : 0;
  int need = n + nzero + (sign ? 1 : 0);
  if (w == 0) w = need;
  if (need > w) return stars(f, w);
  f.fill(' ', static_cast<std::size_t>(w - need));
  if (sign) f.add(sign);
  f.fill('0', static_cast<std::size_t>(nzero));
  while (n) f.add(tmp[--n]);
}

void put_logical(Field& f, int w, bool v) {
  f.fill(' ', static_cast<std::size_t>(w > 1 ? w - 1 : 0));
  f.add(v ? 'T' : 'F');
}

void put_text(Field& f, int w, std::string_view t) {
  if (w < 0) {
    f.add(t.data(), t.size());
  } else if (t.size() >= static_cast<std::size_t>(w)) {
    f.add(t.data(), static_cast<std::size_t>(w));
  } else {
    f.fill(' ', static_cast<std::size_t>(w) - t.size());
    f.add(t.data(), t.size());
  }
}

// One item under one data descriptor.
int edit(Field& f, const Node& n, const Modes& md, const ItemIter& it) {
  ItemKind k = it.kind();
  switch (n.op) {
    case Op::I:
      if (k != ItemKind::Int) return kStatFormat;
      put_int(f, n.w, n.d, md.plus, it.ival());
      return 0;
    case Op::L:
      if (k != ItemKind::Logical) return kStatFormat;
      put_logical(f, n.w, it.lval());
      return 0;
    case Op::A:
      if (k != ItemKind::Text) return kStatFormat;
      put_text(f, n.w, it.text());
      return 0;
    case Op::G:
      switch (k) {
        case ItemKind::Int: put_int(f, n.w, -1, md.plus, it.ival()); return 0;
        case ItemKind::Logical: put_logical(f, n.w == 0 ? 1 : n.w, it.lval()); return 0;
        case ItemKind::Text: put_text(f, n.w == 0 ? -1 : n.w, it.text()); return 0;
        case ItemKind::Real: return put_g(f, n.w, n.d, n.e, md.scale, md.plus, it.rval());
      }
      return kStatFormat;
    default:
      break;
  }
  if (k != ItemKind::Real) return kStatFormat;
  real x = it.rval();
  switch (n.op) {
    case Op::F: return put_f(f, n.w, n.d, md.scale, md.plus, x);
    case Op::E: return put_e(f, n.w, n.d, n.e, md.scale, md.plus, x, 'E');
    case Op::D: return put_e(f, n.w, n.d, n.e, md.scale, md.plus, x, 'D');
    case Op::ES: return put_e(f, n.w, n.d, n.e, 1, md.plus, x, 'E');
    case Op::EN: return put_en(f, n.w, n.d, n.e, md.plus, x);
    default: return kStatFormat;
  }
}

// ------------------------------------------------------------ records
// Receives each finished record; a status other than 0 ends the write.
struct Sink {
  virtual int record(std::string_view rec) = 0;
  virtual ~Sink() = default;
};

struct VectorSink final : Sink {
  std::vector<std::string>& out;
  explicit VectorSink(std::vector<std::string>& o) : out(o) {}
  int record(std::string_view rec) override {
    out.emplace_back(rec);
    return 0;
  }
};

struct UnitSink final : Sink {
  int64 unit;
  explicit UnitSink(int64 u) : unit(u) {}
  int record(std::string_view rec) override { return units::write_record(unit, rec); }
};

// An internal file of one record of len characters.
struct InternalSink final : Sink {
  char* buf;
  std::size_t len;
  int count = 0;
  InternalSink(char* b, std::size_t n) : buf(b), len(n) {}
  int record(std::string_view rec) override {
    if (count++ > 0) return kStatEnd;
    std::memcpy(buf, rec.data(), rec.size() < len ? rec.size() : len);
    return 0;
  }
};

class Writer {
 public:
  Writer(Sink& sink, std::size_t limit) : sink_(sink), limit_(limit) {
    rec_.clear();
    pos_ = 0;
  }

  // Places a field at the current position; a backward tab lets it overwrite.
  int put(const char* p, std::size_t n) {
    if (pos_ + n > limit_) return kStatEor;
    if (pos_ > rec_.size()) rec_.append(pos_ - rec_.size(), ' ');
    if (pos_ == rec_.size()) {
      rec_.append(p, n);
    } else {
      std::size_t over = rec_.size() - pos_ < n ? rec_.size() - pos_ : n;
      rec_.replace(pos_, over, p, over);
      rec_.append(p + over, n - over);
    }
    pos_ += n;
    return 0;
  }
  void move_to(std::size_t pos) { pos_ = pos; }
  std::size_t pos() const { return pos_; }
  int end_record() {
    int st = sink_.record(rec_);
    rec_.clear();
    pos_ = 0;
    return st;
  }
  void discard() {
    rec_.clear();
    pos_ = 0;
  }
  // Ends the write on a failed field: an internal file keeps what fitted.
  int fail(int st) {
    if (st == kStatEor) end_record();
    discard();
    return st;
  }

 private:
  Sink& sink_;
  std::size_t limit_;
  static thread_local std::string rec_;
  std::size_t pos_ = 0;
};
thread_local std::string Writer::rec_;

thread_local Field g_field;

int run_format(const Parsed& p, std::span<const OutItem> items, Sink& sink, std::size_t limit) {
  if (p.error) return p.error;
  Writer wr(sink, limit);
  ItemIter it(items);
  fmt_detail::Walker wk(p);
  Modes md;
  Field& f = g_field;
  bool reverted = false, written_since = false;
  for (;;) {
    int k = wk.next();
    if (k < 0) {
      if (it.done()) break;
      // A format whose reversion part writes no item would never end.
      if (!p.has_data || (reverted && !written_since)) {
        wr.discard();
        return kStatFormat;
      }
      if (int st = wr.end_record()) return st;
      wk.revert();
      reverted = true;
      written_since = false;
      continue;
    }
    const Node& n = p.nodes[static_cast<std::size_t>(k)];
    if (fmt_detail::is_data(n.op)) {
      if (it.done()) break;
      f.clear();
      int st = edit(f, n, md, it);
      if (st == 0) st = wr.put(f.s.data(), f.s.size());
      if (st != 0) return wr.fail(st);
      it.advance();
      written_since = true;
      continue;
    }
    switch (n.op) {
      case Op::Lit:
        if (int st = wr.put(p.lits.data() + n.lit, static_cast<std::size_t>(n.len))) return wr.fail(st);
        break;
      case Op::X:
      case Op::TR:
      case Op::TL:
      case Op::T:
        wr.move_to(fmt_detail::tab_position(n, wr.pos()));
        break;
      case Op::Slash:
        for (int r = 0; r < n.rep; ++r)
          if (int st = wr.end_record()) return st;
        break;
      case Op::Colon:
        if (it.done()) return wr.end_record();
        break;
      case Op::P:
        md.scale = n.rep;
        break;
      case Op::SP:
        md.plus = true;
        break;
      case Op::SS:
      case Op::S:
        md.plus = false;
        break;
      default:  // BN, BZ: input only
        break;
    }
  }
  return wr.end_record();
}

const Parsed& parsed_or_stop(std::string_view fmt) {
  const Parsed& p = fmt_detail::parse_format(fmt);
  if (p.error) fatal_message({"", " " + p.message});
  return p;
}

[[noreturn]] void format_failed(std::string_view fmt, int st) {
  fatal_message({"", " Error - the items do not match the format \"" + std::string(fmt) +
                         "\" (IOSTAT = " + std::to_string(st) + ")."});
}

}  // namespace

void format_items_into(std::vector<std::string>& out, std::string_view fmt, std::span<const OutItem> items) {
  const Parsed& p = parsed_or_stop(fmt);
  VectorSink sink(out);
  if (int st = run_format(p, items, sink, static_cast<std::size_t>(-1))) format_failed(fmt, st);
}

int fmt_detail::format_status(std::string_view fmt, std::span<const OutItem> items, std::vector<std::string>& out) {
  VectorSink sink(out);
  return run_format(fmt_detail::parse_format(fmt), items, sink, static_cast<std::size_t>(-1));
}

std::vector<std::string> format_items(std::string_view fmt, std::span<const OutItem> items) {
  std::vector<std::string> out;
  format_items_into(out, fmt, items);
  return out;
}

int write_items(int64 unit, std::string_view fmt, std::span<const OutItem> items) {
  UnitSink sink(unit);
  return run_format(fmt_detail::parse_format(fmt), items, sink, static_cast<std::size_t>(-1));
}

int write_internal_items(char* buf, std::size_t len, std::string_view fmt, std::span<const OutItem> items) {
  std::memset(buf, ' ', len);
  InternalSink sink(buf, len);
  return run_format(fmt_detail::parse_format(fmt), items, sink, len);
}

// ------------------------------------------------------------ list-directed output
namespace {

int run_list(std::span<const OutItem> items, Sink& sink) {
  static thread_local std::string rec;
  rec.clear();
  Field& f = g_field;
  ItemIter it(items);
  bool first = true, prev_text = false;
  while (!it.done()) {
    ItemKind k = it.kind();
    if (first)
      rec.push_back(' ');
    else if (!(k == ItemKind::Text && prev_text))
      rec.push_back(' ');
    first = false;
    f.clear();
    switch (k) {
      case ItemKind::Int: put_int(f, 20, -1, false, it.ival()); break;
      case ItemKind::Logical: f.add(it.lval() ? 'T' : 'F'); break;
      case ItemKind::Text: f.add(it.text().data(), it.text().size()); break;
      case ItemKind::Real: put_g(f, 45, 36, 4, 1, false, it.rval(), 1); break;
    }
    rec.append(f.s);
    prev_text = k == ItemKind::Text;
    it.advance();
  }
  return sink.record(rec);
}

}  // namespace

std::vector<std::string> list_items(std::span<const OutItem> items) {
  std::vector<std::string> out;
  VectorSink sink(out);
  run_list(items, sink);
  return out;
}

int write_list_items(int64 unit, std::span<const OutItem> items) {
  UnitSink sink(unit);
  return run_list(items, sink);
}

void write_failed(int64 unit, int status) {
  report_write_failure(unit, status, "Stop.");
  stop_run(1);
}

}  // namespace fort
