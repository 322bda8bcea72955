// The input list of the reader targets, spelt by a line of letters so that the
// seeds stay readable:
//   i  int64        j  int          r  real       l  logical
//   a  text of 12   c  text of 1    I  3 x int64  R  3 x real (a sequence)
//   L  3 x logical  C  2 x text of 4 (a sequence of fixed-length texts)
// Other characters are ignored; at most kMaxItems items are used. Every
// target starts from a known value, so a read that stores garbage shows
// under the sanitizers only through what it touches, never by chance.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fformat.h"

namespace eraz_fuzz {

inline constexpr std::size_t kMaxItems = 8;

class ItemList {
 public:
  explicit ItemList(std::string_view kinds) {
    for (char k : kinds) {
      if (items_.size() == kMaxItems) break;
      const std::size_t n = items_.size();
      switch (k) {
        case 'i': items_.push_back(fort::detail::in_item(i_[n])); break;
        case 'j': items_.push_back(fort::detail::in_item(j_[n])); break;
        case 'r': items_.push_back(fort::detail::in_item(r_[n][0])); break;
        case 'l': items_.push_back(fort::detail::in_item(l_[n][0])); break;
        case 'a':
          a_[n].assign(12, '?');
          items_.push_back(fort::detail::in_item(a_[n]));
          break;
        case 'c':
          a_[n].assign(1, '?');
          items_.push_back(fort::detail::in_item(a_[n]));
          break;
        case 'I': items_.push_back(fort::detail::in_item(fort::seq(&iseq_[n][0], 3))); break;
        case 'R': items_.push_back(fort::detail::in_item(fort::seq(&r_[n][0], 3))); break;
        case 'L': items_.push_back(fort::detail::in_item(fort::seq(&l_[n][0], 3))); break;
        case 'C': items_.push_back(fort::detail::in_item(fort::seq(&c_[n][0], 2))); break;
        default: break;
      }
    }
  }
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  std::span<const fort::InItem> items() const { return items_; }

 private:
  std::array<int64, kMaxItems> i_{};
  std::array<int, kMaxItems> j_{};
  std::array<std::array<real, 3>, kMaxItems> r_{};
  std::array<std::array<bool, 3>, kMaxItems> l_{};
  std::array<std::array<int64, 3>, kMaxItems> iseq_{};
  std::array<std::array<fort::FChar<4>, 2>, kMaxItems> c_{};
  std::array<std::string, kMaxItems> a_{};
  std::vector<fort::InItem> items_;
};

// Splits `data` at its first line end: the line before it and the rest after it
// (the rest empty when there is no line end).
inline std::pair<std::string_view, std::string_view> split_line(std::string_view data) {
  const std::size_t nl = data.find('\n');
  if (nl == std::string_view::npos) return {data, {}};
  return {data.substr(0, nl), data.substr(nl + 1)};
}

}  // namespace eraz_fuzz
