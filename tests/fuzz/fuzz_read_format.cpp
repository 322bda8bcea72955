// Formatted reads under every edit descriptor (I, F, E, ES, EN, D, G, L, A,
// blanks under BN and BZ, scale factors, positioning, several records), from a
// text and from a file.
//
// Input: a line of item letters (fuzz_items.h), a line holding the format,
// then the records to read.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_items.h"
#include "fuzz_support.h"
#include "platform/fformat.h"
#include "platform/funits.h"

namespace {

constexpr std::int64_t kUnit = 62;

// Formats are constants of the program, never input: one that asks for a
// hundred million records or a field of a gigabyte is the programmer's, and
// only slows the fuzzing down. A format passes when every width, position and
// digit count is below 10^5 and the counts of nested repeats multiply to at
// most 10^5.
bool modest_format(std::string_view fmt) {
  constexpr std::int64_t kLimit = 100000;
  std::int64_t nest[64];
  int depth = 0;
  nest[0] = 1;
  std::size_t k = 0;
  while (k < fmt.size()) {
    const char c = fmt[k];
    if (c >= '0' && c <= '9') {
      const bool follows_letter =
          k > 0 && (std::isalpha(static_cast<unsigned char>(fmt[k - 1])) != 0 || fmt[k - 1] == '.');
      std::int64_t n = 0;
      while (k < fmt.size() && fmt[k] >= '0' && fmt[k] <= '9') {
        n = n * 10 + (fmt[k] - '0');
        if (n >= kLimit) return false;
        ++k;
      }
      if (follows_letter) continue;
      // A repeat count (of a group or of one descriptor), or a count of X or P.
      const std::int64_t total = nest[depth] * (n > 0 ? n : 1);
      if (total > kLimit) return false;
      if (k < fmt.size() && fmt[k] == '(') {
        if (depth == 63) return false;
        nest[++depth] = total;
        ++k;
      }
      continue;
    }
    if (c == '(') {
      if (depth == 63) return false;
      nest[depth + 1] = nest[depth];
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    }
    ++k;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto first = eraz_fuzz::split_line(input);
  const auto second = eraz_fuzz::split_line(first.second);
  const std::string_view kinds = first.first, fmt = second.first, text = second.second;
  if (!modest_format(fmt)) return -1;  // not kept in the corpus

  {
    eraz_fuzz::ItemList list(kinds);
    eraz_fuzz::stops([&] { fort::read_items(text, fmt, list.items()); });
  }

  eraz_fuzz::open_scratch_input(kUnit, "format.txt", text);
  {
    eraz_fuzz::ItemList list(kinds);
    eraz_fuzz::stops([&] {
      if (fort::read_unit_items(kUnit, fmt, list.items()) == 0) fort::read_unit_items(kUnit, fmt, list.items());
    });
  }
  fort::units::reset_state();
  return 0;
}
