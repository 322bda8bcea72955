// Building the result catalogue and looking its records up by name.
//
// CREATERESULTSINFO reads the header lines that stand in row 0 of the five
// result buffers and records, for every quantity of the table lines, the
// table, the column where its header starts and the width up to the next
// header. GETVARIABLEPROPERTIES and PUTVARIABLEPROPERTIES find a record by any
// of its three names (exact, case-sensitive, trailing blanks ignored; the
// first record wins). Every failure writes its message to the error unit and
// ends the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/results_related.h"

namespace RESULTS_ROUTINES {

// Allocates and fills the catalogue once per run, after the headers are in
// the buffers. A second call, a header missing from its line, or a .r2a header
// with fewer than two solid blocks ends the run.
void CREATERESULTSINFO();

// The fields a caller asks for: each present pointer receives its field.
// Texts are copied like fixed-length texts: padded with blanks or cut to the
// length the string has on entry.
struct VariableOut {
  std::string* GraphX = nullptr;
  std::string* GraphY = nullptr;
  int64* iType = nullptr;
  int64* iSpecies = nullptr;
  int64* iStart = nullptr;
  int64* iLength = nullptr;
  std::string* FileCode = nullptr;
  int64* IVAR = nullptr;  // position of the record, from 1
};
void GETVARIABLEPROPERTIES(std::string_view NAME, const VariableOut& out = {});

// The fields a caller replaces; absent ones keep their values. GraphX and
// GraphY store their first character, FileCode its first three.
struct VariableIn {
  std::optional<std::string_view> GraphX = std::nullopt;
  std::optional<std::string_view> GraphY = std::nullopt;
  std::optional<int64> iType = std::nullopt;
  std::optional<int64> iSpecies = std::nullopt;
  std::optional<int64> iStart = std::nullopt;
  std::optional<int64> iLength = std::nullopt;
  std::optional<std::string_view> FileCode = std::nullopt;
};
void PUTVARIABLEPROPERTIES(std::string_view NAME, const VariableIn& in = {});

}  // namespace RESULTS_ROUTINES
