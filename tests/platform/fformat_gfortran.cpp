/*
 * Builds and runs a gfortran reference program through shell commands in a fresh temporary folder.
 * It also turns binary128 values into 32 hex digits and back, so they cross text files bit for
 * bit.
 */
#include "fformat_gfortran.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fformat_test {

namespace {
bool write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}
}  // namespace

std::vector<std::string> run_fortran(const std::string& source, const std::string& cases, std::string& error) {
  std::vector<std::string> lines;
  // A nonzero status from the shell check means gfortran cannot be found; no folder is made then.
  if (std::system("command -v gfortran >/dev/null 2>&1") != 0) {
    error = "gfortran is not on PATH: the comparison with the GNU Fortran run-time library needs it "
            "(install the gfortran package; .ci/run does)";
    return lines;
  }
  char tmpl[] = "/tmp/eraz_fformat_XXXXXX";
  if (!mkdtemp(tmpl)) {
    error = "cannot create a temporary folder";
    return lines;
  }
  std::string dir = tmpl;
  if (!write_file(dir + "/prog.f90", source) || !write_file(dir + "/cases.txt", cases)) {
    error = "cannot write into " + dir;
    return lines;
  }
  std::string cmd = "cd " + dir + " && gfortran -O0 -o prog prog.f90 > build.log 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    std::ifstream log(dir + "/build.log");
    std::stringstream ss;
    ss << log.rdbuf();
    error = "gfortran could not build the reference program in " + dir + ":\n" + ss.str();
    return lines;
  }
  cmd = "cd " + dir + " && ./prog > run.log 2>&1";
  // Once the folder exists it is left in place on each failure, so the build or run log named in
  // the message can still be read.
  if (std::system(cmd.c_str()) != 0) {
    error = "the reference program failed; see " + dir + "/run.log";
    return lines;
  }
  // The program must write out.txt itself; if it does not, the result is empty with no error set.
  std::ifstream out(dir + "/out.txt", std::ios::binary);
  std::string l;
  while (std::getline(out, l)) lines.push_back(l);
  std::string clean = "rm -rf " + dir;
  if (std::system(clean.c_str()) != 0) error = "";
  return lines;
}

std::string hex_bits(__float128 x) {
  std::uint64_t w[2];
  std::memcpy(w, &x, sizeof x);
  char buf[40];
  // w[1] is printed before w[0], each as 16 zero-padded uppercase digits, and from_hex_bits reads
  // the halves back in the same order, so a round trip restores the exact bits.
  std::snprintf(buf, sizeof buf, "%016llX%016llX", static_cast<unsigned long long>(w[1]),
                static_cast<unsigned long long>(w[0]));
  return buf;
}

__float128 from_hex_bits(const std::string& hex) {
  std::uint64_t w[2];
  w[1] = std::strtoull(hex.substr(0, 16).c_str(), nullptr, 16);
  w[0] = std::strtoull(hex.substr(16, 16).c_str(), nullptr, 16);
  __float128 x;
  std::memcpy(&x, w, sizeof x);
  return x;
}

}  // namespace fformat_test
