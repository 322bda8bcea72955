// Placeholder: the output engine is being written.
#include <cstdio>
#include <cstdlib>

#include "platform/fformat.h"

namespace fort {
[[noreturn]] static void todo(const char* what) {
  std::fprintf(stderr, "format engine: %s not built yet\n", what);
  std::abort();
}
std::vector<std::string> format_items(std::string_view, std::span<const OutItem>) { todo("format_items"); }
void format_items_into(std::vector<std::string>&, std::string_view, std::span<const OutItem>) { todo("format_items_into"); }
int write_items(int64, std::string_view, std::span<const OutItem>) { todo("write_items"); }
std::vector<std::string> list_items(std::span<const OutItem>) { todo("list_items"); }
int write_list_items(int64, std::span<const OutItem>) { todo("write_list_items"); }
int write_internal_items(char*, std::size_t, std::string_view, std::span<const OutItem>) { todo("write_internal_items"); }
void write_failed(int64, int) { todo("write_failed"); }
}  // namespace fort
