// The request of a CGI program: the environment the web server sets and the
// request body on standard input.
//
// The program reads both only through these two calls, so that a test can hand
// a request over in-process (`set_request`) instead of through the real
// environment and standard input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fort::cgi {

// The value of the environment variable `name`; no value when it is not set.
std::optional<std::string> environment(const char* name);

// Reads one character of the request body into `c`. Status 0 on success, -1
// (END) when the body has no more characters, 5000 when the system refuses the
// read.
int read_char(char& c);

// Replaces the request for the calls above: `variables` as name=value lines
// (a name without a line is not set), `body` as standard input.
void set_request(std::string_view variables, std::string_view body);

// Returns to the real environment and standard input.
void reset_state();

}  // namespace fort::cgi
