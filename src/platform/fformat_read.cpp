// Formatted and list-directed input with the semantics of the GNU Fortran
// run-time library: fields of a record under I, F, E, D, G, L, A, X and T
// descriptors, and free-form values separated by blanks or commas. Every read
// returns a status instead of failing: 0, -1 at the end of the input, 5006 for
// a bad format, a field of width 0 or an item that does not match its
// descriptor, 5010 for a value that is not one of its item's type, 5011 for an
// integer too large.
#include <cstring>
#include <string>

#include "platform/fformat.h"
#include "platform/fformat_parse.h"
#include "platform/funits.h"

namespace fort {

using fmt_detail::kStatEnd;
using fmt_detail::kStatFormat;
using fmt_detail::kStatOverflow;
using fmt_detail::kStatReadValue;
using fmt_detail::Node;
using fmt_detail::Op;
using fmt_detail::Parsed;

namespace {

// ------------------------------------------------------------ sources of records
struct Records {
  // The next record; 0, kStatEnd when there is none, or the unit's error status.
  virtual int next(std::string_view& rec) = 0;
  virtual ~Records() = default;
  // Records of a file, not of an internal text: there a comma ends a numeric
  // or logical field early (the run-time library's reading of files).
  bool external = false;
};

// A text whose records are separated by '\n' (a final '\n' ends the last record).
struct TextRecords final : Records {
  std::string_view text;
  std::size_t at = 0;
  bool started = false;
  explicit TextRecords(std::string_view t) : text(t) {}
  int next(std::string_view& rec) override {
    if (started && at >= text.size()) return kStatEnd;
    started = true;
    std::size_t e = text.find('\n', at);
    if (e == std::string_view::npos) e = text.size();
    rec = text.substr(at, e - at);
    at = e + 1;
    if (e == text.size()) at = text.size() + 1;
    return 0;
  }
};

struct UnitRecords final : Records {
  int64 unit;
  std::string buf;
  explicit UnitRecords(int64 u) : unit(u) { external = true; }
  int next(std::string_view& rec) override {
    int st = units::read_record(unit, buf);
    if (st != 0) return st;
    rec = buf;
    return 0;
  }
};

// ------------------------------------------------------------ the targets, one scalar at a time
class TargetIter {
 public:
  explicit TargetIter(std::span<const InItem> items) : items_(items) { settle(); }
  bool done() const { return k_ >= items_.size(); }
  const InItem& item() const { return items_[k_]; }
  void* ptr() const { return static_cast<char*>(items_[k_].p) + j_ * items_[k_].step; }
  void advance() {
    if (++j_ < items_[k_].n) return;
    ++k_;
    j_ = 0;
    settle();
  }

 private:
  void settle() {
    while (k_ < items_.size() && items_[k_].n <= 0) ++k_;
  }
  std::span<const InItem> items_;
  std::size_t k_ = 0;
  std::ptrdiff_t j_ = 0;
};

int set_int(const TargetIter& t, bool neg, std::uint64_t mag) {
  std::uint64_t lim = t.item().int32 ? 0x7fffffffULL : 0x7fffffffffffffffULL;
  if (mag > lim + (neg ? 1 : 0)) return kStatOverflow;
  int64 v = neg ? static_cast<int64>(0 - mag) : static_cast<int64>(mag);
  if (t.item().int32)
    *static_cast<int*>(t.ptr()) = static_cast<int>(v);
  else
    *static_cast<int64*>(t.ptr()) = v;
  return 0;
}

void set_real(const TargetIter& t, real v) { std::memcpy(t.ptr(), &v, sizeof v); }

void set_text(const TargetIter& t, std::string_view s) {
  fassign(static_cast<char*>(t.ptr()), t.item().len, s);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "inf", "infinity" or "nan" (any case) with an optional sign, as the whole of s.
bool parse_infnan(std::string_view s, real& out) {
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  std::string l;
  for (char c : s) l.push_back(lower(c));
  if (l == "inf" || l == "infinity") {
    out = neg ? -__builtin_infq() : __builtin_infq();
    return true;
  }
  if (l == "nan" || (l.size() > 4 && l.compare(0, 4, "nan(") == 0 && l.back() == ')')) {
    out = __builtin_nanq("");
    return true;
  }
  return false;
}

// A real from the characters of a field or a free-form value. Blanks are
// ignored, or read as zeros with bz. Without a decimal point the last d digits
// are decimals; without an exponent the value is divided by 10**scale. The
// exponent may follow the digits with its sign alone ("1.0-10"); blanks may
// follow its letter, and an exponent sign followed by blanks alone is an
// exponent of 0. A field of a point or an exponent without digits reads as a
// zero of its sign ("-.", "-e5" give -0), a sign alone as +0; an exponent that
// reaches 10000 in magnitude once the implied decimals and the scale factor
// are counted is an error, not an infinity or a zero.
int convert_real(std::string_view s, int d, int scale, bool bz, real& out, bool list = false) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i == n) {
    out = 0;
    return 0;
  }
  {
    std::size_t e = n;
    while (e > i && s[e - 1] == ' ') --e;
    char c0 = lower(s[i]);
    char c1 = (c0 == '+' || c0 == '-') && i + 1 < e ? lower(s[i + 1]) : c0;
    if (c1 == 'i' || c1 == 'n') return parse_infnan(s.substr(i, e - i), out) ? 0 : kStatReadValue;
  }
  static thread_local std::string buf;
  buf.clear();
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') {
    neg = s[i] == '-';
    if (neg) buf.push_back('-');
    ++i;
    // A sign and blanks alone read as (unsigned) zero.
    std::size_t b = i;
    while (b < n && s[b] == ' ') ++b;
    if (b == n && !list) {
      out = 0;
      return 0;
    }
  }
  bool point = false;
  int digits = 0;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == ' ') {
      if (!bz) continue;
      c = '0';
    }
    if (is_digit(c)) {
      buf.push_back(c);
      ++digits;
    } else if (c == '.') {
      if (point) return kStatReadValue;
      point = true;
      buf.push_back('.');
    } else {
      break;
    }
  }
  int64 exponent = 0;
  bool has_exp = false;
  if (i < n) {
    char c = lower(s[i]);
    bool sign_only = c == '+' || c == '-';
    if (!sign_only && c != 'e' && c != 'd' && c != 'q') return kStatReadValue;
    if (!sign_only) {
      ++i;
      while (i < n && s[i] == ' ') ++i;
    }
    has_exp = true;
    bool eneg = false, esign = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      eneg = s[i] == '-';
      esign = true;
      ++i;
    }
    int edigits = 0;
    bool blanks = false;
    for (; i < n; ++i) {
      char c2 = s[i];
      if (c2 == ' ') {
        blanks = true;
        if (!bz) continue;
        c2 = '0';
      }
      if (!is_digit(c2)) return kStatReadValue;
      if (exponent < 100000000) exponent = exponent * 10 + (c2 - '0');
      ++edigits;
    }
    if (edigits == 0 && !(esign && blanks && !list)) return kStatReadValue;
    if (eneg) exponent = -exponent;
  }
  if (digits == 0 && list) {
    // A free-form value of a point without digits (with a sign or an
    // exponent or not) is read as zero, which the run-time library stores
    // before it reports the error.
    if (point) out = 0;
    return kStatReadValue;
  }
  if (!point) exponent -= d;
  if (!has_exp) exponent -= scale;
  // A field's exponent is limited; a free-form value's is not (it overflows
  // to infinity or zero like any other).
  if (!list && (exponent >= 10000 || exponent <= -10000)) return kStatReadValue;
  if (digits == 0) {
    out = neg ? -0.0Q : 0.0Q;
    return 0;
  }
  char ex[32];
  std::snprintf(ex, sizeof ex, "e%lld", static_cast<long long>(exponent));
  buf += ex;
  out = strtoflt128(buf.c_str(), nullptr);
  return 0;
}

// An integer field or value: sign and digits, blanks ignored (zeros with bz).
int convert_int(std::string_view s, bool bz, const TargetIter& t) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i == n) return set_int(t, false, 0);
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') {
    neg = s[i] == '-';
    if (++i == n) return kStatReadValue;
  }
  std::uint64_t v = 0;
  bool overflow = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == ' ') {
      if (!bz) continue;
      c = '0';
    }
    if (!is_digit(c)) return kStatReadValue;
    if (v > (UINT64_MAX - 9) / 10)
      overflow = true;
    else
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (overflow) return kStatOverflow;
  return set_int(t, neg, v);
}

int convert_logical(std::string_view s, const TargetIter& t) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i < n && s[i] == '.') ++i;
  if (i >= n) return kStatReadValue;
  char c = lower(s[i]);
  if (c != 't' && c != 'f') return kStatReadValue;
  *static_cast<bool*>(t.ptr()) = c == 't';
  return 0;
}

// ------------------------------------------------------------ formatted input
struct ReadModes {
  int scale = 0;
  bool bz = false;
};

// Where a read stands in its record: the position never passes the end of
// the record, so a backward tab after a field that ran past the end counts
// from the end. In a file a comma that ends a field is passed over but not
// counted as a column, so a later T or TL lands one character further on for
// each such comma (as the run-time library does).
struct Place {
  std::size_t pos = 0;
  std::size_t commas = 0;
};

// One field of the record for a data descriptor.
int read_field(const Node& n, const ReadModes& md, std::string_view rec, Place& at, const TargetIter& t,
               bool external) {
  ItemKind k = t.item().kind;
  int w = n.w;
  Op op = n.op;
  if (op == Op::G) {
    // G reads as the descriptor of the item's type.
    op = k == ItemKind::Int ? Op::I : k == ItemKind::Logical ? Op::L : k == ItemKind::Text ? Op::A : Op::F;
  }
  if (op == Op::A && w < 0) w = static_cast<int>(t.item().len);
  if (n.op == Op::L && w == 0) w = 1;  // L0 reads one character
  // A field of no characters would store a value that was never written.
  if (w == 0) return kStatFormat;
  std::size_t start = at.pos < rec.size() ? at.pos : rec.size();
  std::size_t avail = rec.size() - start;
  std::size_t len = avail < static_cast<std::size_t>(w) ? avail : static_cast<std::size_t>(w);
  std::string_view fld = rec.substr(start, len);
  at.pos = start + len;
  if (external && op != Op::A) {
    std::size_t comma = fld.find(',');
    if (comma != std::string_view::npos) {
      fld = fld.substr(0, comma);
      at.pos = start + comma + 1;
      ++at.commas;
    }
  }
  switch (op) {
    case Op::I:
      if (k != ItemKind::Int) return kStatFormat;
      return convert_int(fld, md.bz, t);
    case Op::L:
      if (k != ItemKind::Logical) return kStatFormat;
      return convert_logical(fld, t);
    case Op::A:
      if (k != ItemKind::Text) return kStatFormat;
      if (fld.size() > t.item().len) fld = fld.substr(fld.size() - t.item().len);
      set_text(t, fld);
      return 0;
    default: {
      if (k != ItemKind::Real) return kStatFormat;
      real v = 0;
      int st = convert_real(fld, n.d < 0 ? 0 : n.d, md.scale, md.bz, v);
      if (st == 0) set_real(t, v);
      return st;
    }
  }
}

int run_read(const Parsed& p, std::span<const InItem> items, Records& src) {
  if (p.error) return p.error;
  std::string_view rec;
  if (int st = src.next(rec)) return st;
  Place at;
  TargetIter t(items);
  fmt_detail::Walker wk(p);
  ReadModes md;
  for (;;) {
    int k = wk.next();
    if (k < 0) {
      if (t.done()) return 0;
      if (!p.has_data) return kStatFormat;
      if (int st = src.next(rec)) return st;
      at = Place{};
      wk.revert();
      continue;
    }
    const Node& n = p.nodes[static_cast<std::size_t>(k)];
    if (fmt_detail::is_data(n.op)) {
      if (t.done()) return 0;
      if (int st = read_field(n, md, rec, at, t, src.external)) return st;
      t.advance();
      continue;
    }
    switch (n.op) {
      case Op::Lit:
        return kStatFormat;  // a literal has no meaning in an input format
      case Op::X:
      case Op::TR:
        at.pos = fmt_detail::tab_position(n, at.pos);
        if (at.pos > rec.size()) at.pos = rec.size();  // a move past the end stops there
        break;
      case Op::TL:
      case Op::T:
        at.pos = fmt_detail::tab_position(n, at.pos - at.commas) + at.commas;
        if (at.pos > rec.size()) at.pos = rec.size();
        break;
      case Op::Slash:
        for (int r = 0; r < n.rep; ++r)
          if (int st = src.next(rec)) return st;
        at = Place{};
        break;
      case Op::Colon:
        if (t.done()) return 0;
        break;
      case Op::P:
        md.scale = n.rep;
        break;
      case Op::BN:
        md.bz = false;
        break;
      case Op::BZ:
        md.bz = true;
        break;
      default:  // SP, SS, S: output only
        break;
    }
  }
}

// ------------------------------------------------------------ list-directed input
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_sep(char c) { return is_blank(c) || c == ',' || c == '/' || c == ';'; }

class ListReader {
 public:
  explicit ListReader(Records& src) : src_(src) {}

  // The next value for a target: 0 with the value in text_ (or null_), 1 at a
  // slash, or a status.
  int next(ItemKind kind) {
    if (repeat_left_ > 0) {
      --repeat_left_;
      return 0;
    }
    if (done_) return 1;
    if (ended_) return kStatEnd;  // a quoted text ran to the end of the input
    null_ = false;
    quoted_ = false;
    // Blanks and ends of records before the value.
    for (;;) {
      if (!have_) {
        if (int st = load()) return st;
      }
      skip_blanks();
      if (pos_ < rec_.size()) {
        // The end of the record ended the value before; a comma that opens
        // the next record belongs to that separator.
        if (eor_sep_ && (rec_[pos_] == ',' || rec_[pos_] == ';')) {
          eor_sep_ = false;
          after_comma_ = true;
          ++pos_;
          continue;
        }
        break;
      }
      // The end of a record separates like a blank, unless a comma has
      // already separated (a blank record at the start counts too).
      have_ = false;
      if (!after_comma_) eor_sep_ = true;
    }
    eor_sep_ = false;
    char c = rec_[pos_];
    if (c == ',' || c == ';') {
      ++pos_;
      null_ = true;
      after_comma_ = true;
      skip_blanks();
      return 0;
    }
    if (c == '/') {
      done_ = true;
      return 1;
    }
    // A repeat count: digits followed by '*'.
    std::size_t q = pos_;
    while (q < rec_.size() && is_digit(rec_[q])) ++q;
    if (q > pos_ && q < rec_.size() && rec_[q] == '*') {
      std::int64_t r = 0;
      for (std::size_t k = pos_; k < q; ++k) {
        r = r * 10 + (rec_[k] - '0');
        if (r > 100000000) return kStatReadValue;
      }
      if (r == 0) return kStatReadValue;
      pos_ = q + 1;
      repeat_left_ = r - 1;
      if (pos_ >= rec_.size() || is_sep(rec_[pos_])) {
        null_ = true;
        separator();
        return 0;
      }
    }
    int st = value();
    if (st) return st;
    after_comma_ = false;
    if (kind == ItemKind::Logical && !quoted_ && text_.size() > 1 && (lower(text_[0]) == 't' || lower(text_[0]) == 'f')) {
      // A truth value written as a word ("true", "Tx") takes the one
      // character after it as its separator, whatever it is: a comma after
      // a blank is then a null value, and a slash does not end the list.
      if (pos_ < rec_.size()) {
        after_comma_ = rec_[pos_] == ',' || rec_[pos_] == ';';
        ++pos_;
      } else {
        have_ = false;
        eor_sep_ = true;
      }
      return 0;
    }
    separator();
    return 0;
  }

  bool null() const { return null_; }
  bool quoted() const { return quoted_; }
  const std::string& text() const { return text_; }

 private:
  int load() {
    std::string_view r;
    int st = src_.next(r);
    if (st) return st;
    rec_.assign(r.data(), r.size());
    pos_ = 0;
    have_ = true;
    return 0;
  }
  void skip_blanks() {
    while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
  }
  // The text of one value: quoted (records may end inside) or up to a separator.
  int value() {
    text_.clear();
    char c = rec_[pos_];
    if (c == '\'' || c == '"') {
      quoted_ = true;
      ++pos_;
      for (;;) {
        if (pos_ >= rec_.size()) {
          int st = load();
          if (st == kStatEnd) {
            ended_ = true;  // the text so far is the value; the read then ends
            return 0;
          }
          if (st) return st;
          continue;
        }
        char x = rec_[pos_++];
        if (x == c) {
          if (pos_ < rec_.size() && rec_[pos_] == c) {
            text_.push_back(c);
            ++pos_;
            continue;
          }
          break;
        }
        text_.push_back(x);
      }
      if (pos_ < rec_.size() && !is_sep(rec_[pos_])) return kStatReadValue;
      return 0;
    }
    while (pos_ < rec_.size() && !is_sep(rec_[pos_])) text_.push_back(rec_[pos_++]);
    return 0;
  }
  // The separator after a value: blanks, and one comma or a slash.
  void separator() {
    skip_blanks();
    if (pos_ >= rec_.size()) {
      have_ = false;
      eor_sep_ = true;
      return;
    }
    if (rec_[pos_] == ',' || rec_[pos_] == ';') {
      ++pos_;
      after_comma_ = true;
      skip_blanks();
    } else if (rec_[pos_] == '/') {
      done_ = true;
    }
  }

  Records& src_;
  std::string rec_;
  std::size_t pos_ = 0;
  bool have_ = false;
  bool done_ = false;
  bool eor_sep_ = false;
  bool after_comma_ = false;  // a comma has separated since the last value
  bool ended_ = false;
  bool null_ = false;
  bool quoted_ = false;
  std::int64_t repeat_left_ = 0;
  std::string text_;
};

int run_list_read(std::span<const InItem> items, Records& src) {
  ListReader rd(src);
  TargetIter t(items);
  while (!t.done()) {
    int st = rd.next(t.item().kind);
    if (st == 1) return 0;  // a slash: the rest keep their values
    if (st != 0) return st;
    if (!rd.null()) {
      const std::string& v = rd.text();
      switch (t.item().kind) {
        case ItemKind::Text:
          set_text(t, v);
          break;
        case ItemKind::Int:
          if (rd.quoted() || v.empty()) return kStatReadValue;
          // The library reports an integer too large here as a bad value.
          if (int s = convert_int(v, false, t)) return s == kStatOverflow ? kStatReadValue : s;
          break;
        case ItemKind::Real: {
          if (rd.quoted() || v.empty()) return kStatReadValue;
          real x = 7;
          int s = convert_real(v, 0, 0, false, x, true);
          // A failed value may still have produced a zero (a point alone).
          if (s == 0 || x == 0) set_real(t, x);
          if (s) return s;
          break;
        }
        case ItemKind::Logical:
          if (rd.quoted()) return kStatReadValue;
          if (int s = convert_logical(v, t)) return s;
          break;
      }
    }
    t.advance();
  }
  return 0;
}

}  // namespace

int read_items(std::string_view text, std::string_view fmt, std::span<const InItem> items) {
  TextRecords src(text);
  return run_read(fmt_detail::parse_format(fmt), items, src);
}

int read_unit_items(int64 unit, std::string_view fmt, std::span<const InItem> items) {
  UnitRecords src(unit);
  return run_read(fmt_detail::parse_format(fmt), items, src);
}

int read_list_items(std::string_view text, std::span<const InItem> items) {
  TextRecords src(text);
  return run_list_read(items, src);
}

int read_list_unit_items(int64 unit, std::span<const InItem> items) {
  UnitRecords src(unit);
  return run_list_read(items, src);
}

}  // namespace fort
