// List-directed reads (values separated by blanks or commas, r*v, null values,
// quoted texts, a slash that ends the list), from a text and from a file.
//
// Input: a line of item letters (fuzz_items.h), then the records to read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_items.h"
#include "fuzz_support.h"
#include "platform/fformat.h"
#include "platform/funits.h"

namespace {

constexpr std::int64_t kUnit = 61;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = eraz_fuzz::split_line(input);
  const std::string_view kinds = split.first, text = split.second;

  {
    eraz_fuzz::ItemList list(kinds);
    eraz_fuzz::stops([&] { fort::read_list_items(text, list.items()); });
  }

  // The same records from a file, through the unit layer's record buffer.
  eraz_fuzz::open_scratch_input(kUnit, "list.txt", text);
  {
    eraz_fuzz::ItemList list(kinds);
    eraz_fuzz::stops([&] {
      // A second read goes on from the record after the first one's last.
      if (fort::read_list_unit_items(kUnit, list.items()) == 0) fort::read_list_unit_items(kUnit, list.items());
    });
  }
  fort::units::reset_state();
  return 0;
}
