// Parsing of format texts. Blanks outside literals are ignored and letters may
// be of either case, as the Fortran run-time library reads a format.
#include "platform/fformat_parse.h"

#include <memory>
#include <unordered_map>

namespace fort::fmt_detail {

namespace {

// With the outermost list at depth 1, at most 59 groups can nest inside it. This keeps Walker's
// 64-frame stack from overflowing.
constexpr int kMaxDepth = 60;

// Recursive descent over the text, appending nodes to out_ in text order. Each group becomes an
// Open node, its items and a Close node, and the two nodes point at each other through lit.
class Parser {
 public:
  Parser(std::string_view s, Parsed& out) : s_(s), out_(out) {}

  void run() {
    skip();
    if (!eat('(')) return fail("the format does not begin with '('");
    out_.nodes.push_back(Node{Op::Open});
    if (!list(1)) return;
    // The outer '(' records the index its ')' is about to take, matching what item() does for
    // inner groups.
    out_.nodes.front().lit = static_cast<std::int32_t>(out_.nodes.size());
    // lit 0 points this Close back at the outer Open at index 0.
    out_.nodes.push_back(Node{Op::Close, 1, -1, -1, -1, 0, 0});
    // The format ends at its closing parenthesis; the run-time library
    // ignores whatever follows it.
  }

 private:
  std::string_view s_;
  Parsed& out_;
  std::size_t i_ = 0;

  void fail(const std::string& what) {
    // Only the first error is kept, so the message reports the earliest position at which parsing
    // stopped.
    if (out_.error) return;
    out_.error = kStatFormat;
    out_.message = what + " at position " + std::to_string(i_ + 1);
  }
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // Skips blanks and folds lower case to upper. It returns -1 at the end of the text so that
  // callers can tell it from any character.
  int peek() {
    skip();
    if (i_ >= s_.size()) return -1;
    char c = s_[i_];
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  }
  bool eat(char c) {
    if (peek() == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // An unsigned number, blanks allowed between its digits; -1 when absent.
  std::int32_t number() {
    int c = peek();
    if (c < '0' || c > '9') return -1;
    std::int64_t v = 0;
    // Because peek() skips blanks, "1 0X" reads as 10X.
    while ((c = peek()) >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      // The bound keeps the value within int32 for the Node fields. After this failure, callers
      // see out_.error set.
      if (v > 100000000) {
        fail("a number too large");
        return -1;
      }
      ++i_;
    }
    return static_cast<std::int32_t>(v);
  }

  void push(Node n) { out_.nodes.push_back(n); }

  // A descriptor of one or two letters: `with_a` or `with_b` when the letter a
  // or b follows, `plain` otherwise.
  Op suffixed(Op plain, char a, Op with_a, char b, Op with_b) {
    if (eat(a)) return with_a;
    if (eat(b)) return with_b;
    return plain;
  }

  // Items up to the ')' that closes the current group (consumed). A comma
  // separates two items: one before the first item or after another comma
  // is refused, one before the ')' is allowed.
  bool list(int depth) {
    // comma_ok is true only right after an item. For example, "(,I3)" and "(I3,,I4)" are refused,
    // but "(I3,)" is accepted.
    bool comma_ok = false;
    for (;;) {
      int c = peek();
      if (c == -1) {
        fail("a missing ')'");
        return false;
      }
      if (c == ')') {
        ++i_;
        return true;
      }
      if (c == ',') {
        if (!comma_ok) {
          fail("a comma without an item before it");
          return false;
        }
        ++i_;
        comma_ok = false;
        continue;
      }
      if (!item(depth)) return false;
      comma_ok = true;
    }
  }

  bool item(int depth) {
    int c = peek();
    // A sign belongs to a scale factor.
    int sign = 0;
    if (c == '+' || c == '-') {
      sign = c == '-' ? -1 : 1;
      ++i_;
    }
    std::int32_t n = number();
    if (out_.error) return false;
    c = peek();
    // A sign is accepted only before a number followed by P, as in "-2P". "+I3" and "-P" are
    // refused.
    if (sign != 0 && (n < 0 || c != 'P')) {
      fail("a sign that is not part of a scale factor");
      return false;
    }
    switch (c) {
      case '(': {
        ++i_;
        if (n == 0) {
          fail("a zero repeat count");
          return false;
        }
        if (depth >= kMaxDepth) {
          fail("groups nested too deeply");
          return false;
        }
        std::size_t open = out_.nodes.size();
        // An absent count (-1) becomes 1.
        push(Node{Op::Open, n < 0 ? 1 : n});
        // Each group directly inside the outermost one overwrites this, so reversion resumes at
        // the last such group.
        if (depth == 1) out_.reversion = static_cast<int>(open);
        if (!list(depth + 1)) return false;
        out_.nodes[open].lit = static_cast<std::int32_t>(out_.nodes.size());
        // The Close node's lit holds the index of its Open, which Walker uses to jump back for
        // repeats.
        push(Node{Op::Close, 1, -1, -1, -1, static_cast<std::int32_t>(open), 0});
        return true;
      }
      case '\'':
      case '"':
        if (n >= 0) {
          fail("a repeat count before a literal");
          return false;
        }
        return literal(static_cast<char>(c));
      case 'H': {
        // nH followed by n characters taken as they stand.
        ++i_;
        // The n characters start right after H, and blanks among them count. A count of 0 or one
        // that runs past the text is refused.
        if (n <= 0 || i_ + static_cast<std::size_t>(n) > s_.size()) {
          fail("a bad H literal");
          return false;
        }
        Node l{Op::Lit};
        l.lit = static_cast<std::int32_t>(out_.lits.size());
        l.len = n;
        out_.lits.append(s_.substr(i_, static_cast<std::size_t>(n)));
        i_ += static_cast<std::size_t>(n);
        push(l);
        return true;
      }
      case 'P':
        ++i_;
        if (n < 0) {
          fail("a scale factor without its value");
          return false;
        }
        push(Node{Op::P, sign < 0 ? -n : n});
        return true;
      case 'X':
        ++i_;
        if (n == 0) {
          fail("a zero count before X");
          return false;
        }
        // An X count lives in w, as T positions do, so tab_position reads both the same way.
        push(Node{Op::X, 1, n < 0 ? 1 : n});
        return true;
      case '/':
        ++i_;
        if (n == 0) {
          fail("a zero count before '/'");
          return false;
        }
        push(Node{Op::Slash, n < 0 ? 1 : n});
        return true;
      case ':':
        ++i_;
        // A count before ':' falls through to the unknown-descriptor error, as it also does for T,
        // S and B.
        if (n >= 0) break;
        push(Node{Op::Colon});
        return true;
      case 'T': {
        if (n >= 0) break;
        ++i_;
        const Op op = suffixed(Op::T, 'L', Op::TL, 'R', Op::TR);
        std::int32_t k = number();
        if (k <= 0) {
          fail("a tab without its position");
          return false;
        }
        push(Node{op, 1, k});
        return true;
      }
      case 'S': {
        if (n >= 0) break;
        ++i_;
        push(Node{suffixed(Op::S, 'P', Op::SP, 'S', Op::SS)});
        return true;
      }
      case 'B': {
        if (n >= 0) break;
        ++i_;
        // Only BN and BZ exist, so a B followed by anything else is refused.
        if (peek() == 'N') {
          ++i_;
          push(Node{Op::BN});
          return true;
        }
        if (peek() == 'Z') {
          ++i_;
          push(Node{Op::BZ});
          return true;
        }
        fail("an unknown descriptor");
        return false;
      }
      case 'I': case 'F': case 'E': case 'D': case 'G': case 'L': case 'A':
        if (n == 0) {
          fail("a zero repeat count");
          return false;
        }
        return data(c, n < 0 ? 1 : n);
      default:
        break;
    }
    fail(c == -1 ? "a missing ')'" : "an unknown descriptor");
    return false;
  }

  bool literal(char q) {
    ++i_;
    Node l{Op::Lit};
    l.lit = static_cast<std::int32_t>(out_.lits.size());
    for (;;) {
      if (i_ >= s_.size()) {
        fail("an unterminated literal");
        return false;
      }
      char c = s_[i_++];
      if (c == q) {
        // A doubled quote inside a literal stores one quote; for example, 'it''s' stores it's.
        if (i_ < s_.size() && s_[i_] == q) {
          out_.lits.push_back(q);
          ++i_;
          continue;
        }
        break;
      }
      out_.lits.push_back(c);
    }
    l.len = static_cast<std::int32_t>(out_.lits.size()) - l.lit;
    push(l);
    return true;
  }

  bool data(int c, std::int32_t rep) {
    ++i_;
    Op op;
    switch (c) {
      case 'I': op = Op::I; break;
      case 'F': op = Op::F; break;
      case 'D': op = Op::D; break;
      case 'G': op = Op::G; break;
      case 'L': op = Op::L; break;
      case 'A': op = Op::A; break;
      default:
        // Only E reaches the default case; it becomes ES or EN when S or N follows.
        op = suffixed(Op::E, 'S', Op::ES, 'N', Op::EN);
        break;
    }
    Node n{op, rep};
    n.w = number();
    if (peek() == '.') {
      ++i_;
      n.d = number();
      if (n.d < 0) {
        fail("a missing number after '.'");
        return false;
      }
    }
    // An exponent width belongs to E, ES, EN and G (not to D).
    bool real_kind = op == Op::E || op == Op::ES || op == Op::EN || op == Op::G;
    // An exponent width needs d first. For example, "E10.3E2" gives w 10, d 3, e 2.
    if (real_kind && n.d >= 0 && peek() == 'E') {
      ++i_;
      n.e = number();
      if (n.e <= 0) {
        fail("a bad exponent width");
        return false;
      }
    }
    // number() may have failed on an oversized value while returning -1, so this check catches
    // that before validation.
    if (out_.error) return false;
    switch (op) {
      case Op::A:
        if (n.w == 0 || n.d >= 0) return fail("a bad A descriptor"), false;
        break;
      case Op::L:
        if (n.w < 0 || n.d >= 0) return fail("a bad L descriptor"), false;
        break;
      case Op::I:
        if (n.w < 0) return fail("an I descriptor without its width"), false;
        if (n.w > 0 && n.d > n.w) return fail("more digits than the width of an I descriptor"), false;
        break;
      case Op::F:
        if (n.w < 0 || n.d < 0) return fail("an F descriptor without w.d"), false;
        break;
      case Op::G:
        if (n.w < 0 || (n.w > 0 && n.d < 0)) return fail("a G descriptor without w.d"), false;
        break;
      default:  // E, D, ES, EN
        if (n.w <= 0 || n.d < 0) return fail("an exponent descriptor without w.d"), false;
        break;
    }
    out_.has_data = true;
    push(n);
    return true;
  }
};

struct Hash {
  using is_transparent = void;
  // With is_transparent and std::equal_to<>, cache.find accepts the string_view directly without
  // building a std::string.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Cache = std::unordered_map<std::string, std::unique_ptr<Parsed>, Hash, std::equal_to<>>;

}  // namespace

const Parsed& parse_format(std::string_view fmt) {
  static Cache cache;
  auto it = cache.find(fmt);
  if (it != cache.end()) return *it->second;
  // Formats built at run time could grow the cache without end; a parsed
  // format is only used within one call, so a full cache may start again.
  if (cache.size() >= 4096) cache.clear();
  auto p = std::make_unique<Parsed>();
  Parser(fmt, *p).run();
  // Bad formats are cached too, with their nodes emptied. Later lookups of the same text then
  // return the error without parsing again.
  if (p->error) {
    p->nodes.clear();
    p->message = "Error - bad format \"" + std::string(fmt) + "\": " + p->message;
  }
  return *cache.emplace(std::string(fmt), std::move(p)).first->second;
}

int Walker::next() {
  for (;;) {
    if (rep_left_ > 0) {
      --rep_left_;
      return cur_;
    }
    // pc_ starts at 1, past the outermost Open, so the outer group never gets a frame. Its Close
    // is therefore met at depth 0, where -1 is returned without advancing pc_.
    const Node& n = p_->nodes[static_cast<std::size_t>(pc_)];
    switch (n.op) {
      case Op::Open:
        stack_[depth_++] = Frame{pc_, n.rep};
        ++pc_;
        continue;
      case Op::Close:
        if (depth_ == 0) return -1;
        // For example, in "(2(I3))" the first pass through this Close leaves left at 1 and jumps
        // back to I3. The second pass pops the frame and moves on to the outer Close.
        if (--stack_[depth_ - 1].left > 0) {
          pc_ = stack_[depth_ - 1].open + 1;
        } else {
          --depth_;
          ++pc_;
        }
        continue;
      default:
        if (is_data(n.op)) {
          cur_ = pc_;
          // The data descriptor is returned now, and rep - 1 more times through the branch at the
          // top of the loop.
          rep_left_ = n.rep - 1;
          ++pc_;
          return cur_;
        }
        // A control node is returned once, and the walk moves past it.
        return pc_++;
    }
  }
}

void Walker::revert() {
  depth_ = 0;
  rep_left_ = 0;
  int r = p_->reversion;
  // A reversion of 0 means the format has no inner group, so the walk restarts just after the
  // outer '('.
  if (r == 0) {
    pc_ = 1;
  } else {
    // A frame is pushed for the reversion group with its own repeat count, so its repetitions run
    // in full again.
    stack_[0] = Frame{r, p_->nodes[static_cast<std::size_t>(r)].rep};
    depth_ = 1;
    pc_ = r + 1;
  }
}

}  // namespace fort::fmt_detail
