// Message records of the optimiser's driver: a message is laid out by a Fortran
// format into records of a fixed width (80 or 120 characters, blank-filled like
// the lines of an internal file) and each record goes to the print unit without
// its trailing blanks, so an empty record comes out as a line of one blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "optimiser/sqp_machine.h"
#include "platform/fformat.h"
#include "platform/real.h"

namespace SQP::detail {

// Writes records already formatted, each blank-filled to WIDTH first.
inline void put_record_list(int64 UNIT, std::size_t WIDTH, std::vector<std::string>& rec) {
  for (std::string& r : rec)
    if (r.size() < WIDTH) r.resize(WIDTH, ' ');
  MSGOTN(UNIT, static_cast<int64>(rec.size()), rec.data());
}

// Formats the items by `fmt` into records of WIDTH characters and writes every
// record to UNIT. Nothing is formatted for a negative unit, which gets no
// output anyway.
template <class... A>
void put_records(int64 UNIT, std::size_t WIDTH, std::string_view fmt, const A&... a) {
  if (UNIT < 0) return;
  std::vector<std::string> rec = fort::format_records(fmt, a...);
  put_record_list(UNIT, WIDTH, rec);
}

}  // namespace SQP::detail
