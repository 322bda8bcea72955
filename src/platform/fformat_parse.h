// The parsed form of a Fortran format and the walk through it that output and
// input share (repeat counts, nested groups, format reversion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fort::fmt_detail {

// Status codes of the GNU Fortran run-time library that the engine reports.
inline constexpr int kStatEnd = -1;         // end of file
inline constexpr int kStatEor = -2;         // end of record (an internal record overflowed)
inline constexpr int kStatFormat = 5006;    // a bad format, or an item that does not match its descriptor
inline constexpr int kStatReadValue = 5010; // a field that is not a value of the item's type
inline constexpr int kStatOverflow = 5011;  // an integer that does not fit

enum class Op : std::uint8_t {
  Open, Close,                 // a parenthesised group (the outermost one included)
  Lit, X, T, TL, TR, Slash, Colon,
  P, SP, SS, S, BN, BZ,        // modes
  I, F, E, D, ES, EN, G, L, A  // data descriptors
};

inline bool is_data(Op op) { return op >= Op::I; }

struct Node {
  Op op;
  std::int32_t rep = 1;   // repeat count of a data descriptor, '/' or group; the scale of P
  std::int32_t w = -1;    // field width; -1 when absent (A, or X/T counts are kept here too)
  std::int32_t d = -1;    // digits after the point (m of Iw.m); -1 when absent
  std::int32_t e = -1;    // exponent digits of Ew.dEe; -1 when absent
  std::int32_t lit = 0;   // literal: offset in Parsed::lits; group: index of the matching parenthesis
  std::int32_t len = 0;   // literal length
};

struct Parsed {
  std::vector<Node> nodes;  // nodes.front() is the outermost '(' and nodes.back() its ')'
  std::string lits;         // texts of the literals
  int reversion = 0;        // the '(' where reversion resumes (0: the whole format)
  bool has_data = false;    // at least one data descriptor
  int error = 0;            // kStatFormat when the text is not a valid format
  std::string message;      // what is wrong with it
};

// The position (0-based) in the record after an X, T, TL or TR node at `pos`;
// reads and writes move alike, never before the first column.
inline std::size_t tab_position(const Node& n, std::size_t pos) {
  const std::size_t k = static_cast<std::size_t>(n.w);
  switch (n.op) {
    case Op::TL: return pos > k ? pos - k : 0;
    case Op::T: return k - 1;
    default: return pos + k;  // X, TR
  }
}

// The parsed form of a format text; each distinct text is parsed once.
const Parsed& parse_format(std::string_view fmt);

// Walks the nodes of a format. next() returns the index of the next node to
// act on: a data descriptor once per repetition, a control node once, and -1
// at the final parenthesis (the end of the format).
class Walker {
 public:
  explicit Walker(const Parsed& p) : p_(&p) {}
  int next();
  // Format reversion: the walk starts again at the reversion group.
  void revert();

 private:
  struct Frame {
    std::int32_t open;
    std::int32_t left;
  };
  const Parsed* p_;
  int pc_ = 1;
  int cur_ = 0;
  int rep_left_ = 0;
  Frame stack_[64];
  int depth_ = 0;
};

}  // namespace fort::fmt_detail

namespace fort {
struct OutItem;
namespace fmt_detail {
// The records of a formatted write and its status (0, or the status the
// run-time library reports for a bad format or a mismatched item) instead of
// stopping the run: the tests compare both with the run-time library.
int format_status(std::string_view fmt, std::span<const OutItem> items, std::vector<std::string>& out);
}  // namespace fmt_detail
}  // namespace fort
