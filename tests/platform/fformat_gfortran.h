// Runs a Fortran program built with gfortran on a file of cases, for the
// tests that compare the format engine with the GNU Fortran run-time library.
#pragma once

#include <string>
#include <vector>

namespace fformat_test {

// Compiles `source` with gfortran in a fresh temporary folder, runs it there
// with `cases` in the file cases.txt, and returns the lines of out.txt. On any
// failure (no gfortran on PATH included) `error` says what went wrong.
std::vector<std::string> run_fortran(const std::string& source, const std::string& cases, std::string& error);

// The 32 hexadecimal digits of a binary128 bit pattern, most significant first.
std::string hex_bits(__float128 x);
__float128 from_hex_bits(const std::string& hex);

}  // namespace fformat_test
