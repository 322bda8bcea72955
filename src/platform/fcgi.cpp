/*
 * Serves a CGI program's environment lookups and request-body reads from the real process
 * environment and standard input, or, once set_request has run, from an in-process copy that stays
 * in force until reset_state.
 */
#include "platform/fcgi.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fort::cgi {

namespace {

// The injected request; next is the index of the next body character to hand out.
struct Injected {
  bool active = false;
  std::string variables;
  std::string body;
  std::size_t next = 0;
};

Injected injected;

}  // namespace

std::optional<std::string> environment(const char* name) {
  if (!injected.active) {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  }
  // The first "name=" line wins: with "A=1\nB=2", looking up B returns "2".
  const std::string key = std::string(name) + "=";
  std::string_view rest = injected.variables;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.substr(0, key.size()) == key) return std::string(line.substr(key.size()));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::nullopt;
}

int read_char(char& c) {
  if (injected.active) {
    if (injected.next >= injected.body.size()) return -1;
    c = injected.body[injected.next++];
    return 0;
  }
  const int got = std::fgetc(stdin);
  if (got != EOF) {
    c = static_cast<char>(got);
    return 0;
  }
  // End of input without a stream error reads as -1 (END).
  return std::ferror(stdin) ? 5000 : -1;
}

void set_request(std::string_view variables, std::string_view body) {
  injected.active = true;
  injected.variables = variables;
  injected.body = body;
  injected.next = 0;
}

// Makes injected inactive, so the real environment and standard input are used again.
void reset_state() { injected = Injected{}; }

}  // namespace fort::cgi
