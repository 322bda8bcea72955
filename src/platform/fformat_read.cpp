// Placeholder: the input engine is being written.
#include <cstdio>
#include <cstdlib>

#include "platform/fformat.h"

namespace fort {
[[noreturn]] static void todo(const char* what) {
  std::fprintf(stderr, "format engine: %s not built yet\n", what);
  std::abort();
}
int read_items(std::string_view, std::string_view, std::span<const InItem>) { todo("read_items"); }
int read_unit_items(int64, std::string_view, std::span<const InItem>) { todo("read_unit_items"); }
int read_list_items(std::string_view, std::span<const InItem>) { todo("read_list_items"); }
int read_list_unit_items(int64, std::span<const InItem>) { todo("read_list_unit_items"); }
}  // namespace fort
