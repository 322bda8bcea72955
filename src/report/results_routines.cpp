/*
 * Builds the result catalogue from the header lines in row 0 of the five table buffers, then
 * answers name lookups on it. CREATERESULTSINFO appends records in a fixed order: the eleven fixed
 * quantities, the totals of the primaries, the moles, molalities, mole fractions and activity
 * coefficients of the species of both liquid phases, and the moles and partial pressures of the
 * gases. Each record goes through fill, whose ASSIGNPOSITION finds the header in its table's line
 * and measures its width. The solid blocks of the .r2a line are then measured into the layout
 * values. GETVARIABLEPROPERTIES and PUTVARIABLEPROPERTIES both go through find_record, which
 * searches only records 1 .. nResultsVariables, so before the catalogue is built every lookup ends
 * the run.
 */
#include "report/results_routines.h"

#include <new>

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/species.h"
#include "web/buffers_routines.h"

namespace RESULTS_ROUTINES {

using namespace RESULTS_RELATED;
using REFERENCE1::NAMES_SPECIES_R;

namespace {

// Writes the formatted message to the error unit and ends the run; being noreturn, it lets callers
// such as FINDLENGTH and find_record end without a return after it.
template <class... A>
[[noreturn]] void fail(std::string_view fmt, const A&... a) {
  fort::write(UNITS::nUnit_Err, fmt, a...);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Types 1, 2 and 3 are the cations, anions and neutrals of the aqueous phase, and 6, 7 and 8 those
// of the second liquid phase; water is neutral species 1 of either.
bool ISCATION(int64 iType) { return iType == 1 || iType == 6; }
bool ISANION(int64 iType) { return iType == 2 || iType == 7; }
bool ISNEUTRAL(int64 iType) { return iType == 3 || iType == 8; }
bool ISWATER(int64 iType, int64 iSpecies) { return ISNEUTRAL(iType) && iSpecies == 1; }

// Any type that is neither cation nor anion gets the neutral count.
int64 count_of(int64 iType) {
  if (ISCATION(iType)) return SPECIES::nCations;
  if (ISANION(iType)) return SPECIES::nAnions;
  return SPECIES::nNeutrals;
}

// First column of `text` in `line`, 0 when absent.
int64 column_of(std::string_view line, std::string_view text) {
  // The column is 1-based, so 0 can mean absent; callers test for start <= 0.
  const auto k = line.find(text);
  return k == std::string_view::npos ? 0 : static_cast<int64>(k) + 1;
}

// The width of the field whose header starts at column s: up to the next
// header, at most 65.
int64 FINDLENGTH(std::string_view line, int64 s) {
  // A start of 0 comes from an absent header; returning 0 leaves the report to the caller.
  if (s == 0) return 0;
  const int64 L = static_cast<int64>(line.size());
  const int64 t = fort::len_trim(line);
  // The tail runs from the header to the last non-blank column.
  const std::string_view tail = line.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(t - s + 1));
  // With no blank left, the header is the last field and its width runs to the end of the line: a
  // line of 100 with s = 90 gives 10, capped at 65.
  if (tail.find(' ') == std::string_view::npos) return std::min<int64>(65, L - s);
  const int64 e = std::min<int64>(s + 65, t);
  // The next header starts after the first blank that is followed by a non-blank: with s = 10 and
  // a blank at column 17 before a letter at 18, the width is 18 - 10 = 8.
  for (int64 j = s; j <= e - 1; ++j) {
    if (line[static_cast<std::size_t>(j - 1)] == ' ' && line[static_cast<std::size_t>(j)] != ' ') return j + 1 - s;
  }
  // Reached when the next header starts beyond column s + 65.
  fail("(/,1X,'Error: unable to find a blank followed by any character in',/,1X,'the header line between positions ',"
       "I6,' and ',I6,'. Stop',/,1X,'in function Findlength in CreateResultsInfo.')",
       s, e);
}

void ASSIGNPOSITION(ResultVariable& v) {
  using namespace BUFFERS_ROUTINES;
  // The code selects the table whose header line is searched; any code other than these five ends
  // the run.
  const std::string_view code = v.FileCode.trimmed();
  const std::string* line = nullptr;
  if (code == "T2A") {
    line = &BUFFER_2A(0);
  } else if (code == "T2B") {
    line = &BUFFER_2B(0);
  } else if (code == "T3A") {
    line = &BUFFER_3A(0);
  } else if (code == "T3B") {
    line = &BUFFER_3B(0);
  } else if (code == "T04") {
    line = &BUFFER_4(0);
  } else {
    fail("(/,1X,'Error: unrecognised file extension (',A,'). Stop in routine',/,1X,'AssignPosition in "
         "CreateResultsInfo.')",
         code);
  }
  const std::string_view header = v.Header.trimmed();
  // The first occurrence wins, so the header text must not appear earlier inside another header.
  const int64 start = column_of(*line, header);
  const int64 width = FINDLENGTH(*line, start);
  if (start <= 0) {
    fail("(/,1X,'Error: unable to find the header \"',A,'\" in the buffer',/,1X,'associated with file extension \"',"
         "A,'\". Stop in routine',/,1X,'AssignPosition in CreateResultsInfo.')",
         header, code);
  }
  v.iStart = start;
  v.iLength = width;
}

// Sets every field but Screen, which keeps its default 'n' unless set before the call.
void fill(int64 i, char x, char y, std::string_view code, int64 t, int64 s, std::string_view d, std::string_view h,
          std::string_view l) {
  ResultVariable& v = RESULTSVARIABLES(i);
  v.GraphX = x;
  v.GraphY = y;
  v.FileCode = code;
  v.iType = t;
  v.iSpecies = s;
  v.Description = d;
  v.Header = h;
  v.LongName = l;
  ASSIGNPOSITION(v);
}

// The name up to, not including, the first occurrence of `mark`.
std::string stem_of(std::string_view name, std::string_view mark) {
  const auto k = name.find(mark);
  return k == std::string_view::npos ? std::string() : std::string(name.substr(0, k));
}

// Appends one record per species of the phase's three types (1 to 3 for "aq", 6 to 8 otherwise),
// advancing index by one per record.
void LIQUIDPHASESPECIES(std::string_view phase, std::string_view quantity, std::string_view code, std::string_view d,
                        std::string_view h, std::string_view l, int64& index) {
  const int64 base = phase == "aq" ? 0 : 5;
  const std::string_view mark = phase == "aq" ? "(aq)" : "(li)";
  for (int64 iType = base + 1; iType <= base + 3; ++iType) {
    for (int64 iSpecies = 1; iSpecies <= count_of(iType); ++iSpecies) {
      std::string charge;
      // Only the first three cations and six anions carry charge signs, one per unit of rounded
      // charge: a charge of 2 gives "++".
      if (ISCATION(iType) && iSpecies <= 3) {
        charge.assign(static_cast<std::size_t>(fort::nint(CHARGES::CATCHRG(iSpecies))), '+');
      } else if (ISANION(iType) && iSpecies <= 6) {
        charge.assign(static_cast<std::size_t>(fort::nint(CHARGES::ANCHRG(iSpecies))), '-');
      }
      const std::string_view name = NAMES_SPECIES_R(iType, iSpecies).view();
      const std::string stem = stem_of(name, mark);
      // GraphX: for moles only water may be the abscissa; molality skips water and makes no record
      // for it; activity coefficients never; mole fractions always.
      char x = 'y';
      if (quantity == "moles") {
        x = ISWATER(iType, iSpecies) ? 'y' : 'n';
      } else if (quantity == "molality") {
        if (ISWATER(iType, iSpecies)) continue;
      } else if (quantity == "actcoeff") {
        x = 'n';
      }
      // The description and long name use stem, signs and phase mark, e.g. "X" with charge 2 in
      // "aq" gives "X++(aq)"; the header uses the full trimmed species name.
      const std::string tail = stem + charge + std::string(mark);
      ++index;
      fill(index, x, 'y', code, iType, iSpecies, std::string(d) + tail, std::string(h) + std::string(fort::trim(name)),
           std::string(l) + tail);
    }
  }
}

// Gases are type 5, plotted but never the abscissa.
void GASES(std::string_view code, std::string_view d, std::string_view h, std::string_view l, int64& index) {
  for (int64 iSpecies = 1; iSpecies <= SPECIES::nGases; ++iSpecies) {
    const std::string name(NAMES_SPECIES_R(5, iSpecies).trimmed());
    ++index;
    fill(index, 'n', 'y', code, 5, iSpecies, std::string(d) + name, std::string(h) + name, std::string(l) + name);
  }
}

std::string_view trimmed(std::string_view triple, int k) { return fort::trim(field(triple, k)); }

// Finds the record that carries NAME, or ends the run naming the routine.
int64 find_record(std::string_view NAME, std::string_view routine) {
  // The search runs in record order over all three names, so the first record carrying the name
  // wins.
  const std::string_view name = fort::trim(NAME);
  for (int64 i = 1; i <= nResultsVariables; ++i) {
    const ResultVariable& v = RESULTSVARIABLES(i);
    if (v.Description.trimmed() == name || v.Header.trimmed() == name || v.LongName.trimmed() == name) return i;
  }
  fail("(/,1X,'Error: the name \"',A,'\" has not been found in any of the',/,1X,'name types in the ResultsVariable "
       "array. Stop in routine',/,1X,A)",
       name, routine);
}

}  // namespace

void CREATERESULTSINFO() {
  using SPECIES::nAnions;
  using SPECIES::nCations;
  using SPECIES::nGases;
  using SPECIES::nNeutrals;
  using SPECIES::nSolids;
  // reset_state frees the catalogue; without it a second call ends the run.
  if (RESULTSVARIABLES.allocated()) {
    fail("(/,1X,'Error - the ResultsVariables character array is already',/,1X,'allocated. This should not occur. "
         "Stop in routine',/,1X,'CreateResultsInfo.')");
  }
  try {
    // The liquid species take at most nine records each (four quantities in two phases, plus a
    // total) and the gases two; the rest is capacity.
    RESULTSVARIABLES.allocate(9 * (nCations + nAnions + nNeutrals) + 2 * nGases + nSolids + 15);
  } catch (const std::bad_alloc&) {
    fail("(/,1X,'Error: failed to allocate the character array ',A,'. Stop',/,1X,'in routine CreateVariables.')",
         "CreateVariables");
  }
  // Unused records stay at the defaults.
  RESULTSVARIABLES.fill(ResultVariable{});

  struct Fixed {
    std::string_view names;
    const char* code;
    char x, y, screen;
  };
  static constexpr Fixed kFixed[] = {
      {NamesPressure, "T2A", 'n', 'n', 'y'},    {NamesVolume, "T2A", 'n', 'n', 'y'},
      {NamesTemperature, "T2A", 'y', 'n', 'y'}, {NamesRH, "T2A", 'y', 'y', 'y'},
      {NamesRHZSR, "T2A", 'y', 'y', 'y'},       {NamesVolumeAq, "T2A", 'n', 'y', 'n'},
      {NamesDensityAq, "T3A", 'n', 'y', 'n'},   {NamesVolumeLi, "T2B", 'n', 'y', 'n'},
      {NamesDensityLi, "T3B", 'n', 'y', 'n'},   {NamesSurfTensAq, "T3A", 'n', 'y', 'n'},
      {NamesSurfTensLi, "T3B", 'n', 'y', 'n'}};
  int64 index = 0;
  for (const Fixed& f : kFixed) {
    ++index;
    // Screen is set here because fill leaves it alone.
    RESULTSVARIABLES(index).Screen = f.screen;
    fill(index, f.x, f.y, f.code, 0, 0, field(f.names, 1), field(f.names, 2), field(f.names, 3));
  }

  // Totals of the primary species: H and OH first, then every primary.
  const std::string d(trimmed(NamesTotal, 1)), h(trimmed(NamesTotal, 2));
  // Totals are abscissas only, in the T04 table; the header is "total_" followed by the stem, the
  // names "total moles of " followed by it.
  auto total = [&](int64 t, int64 s, const std::string& stem) {
    ++index;
    fill(index, 'y', 'n', "T04", t, s, d + " " + stem, h + stem, d + " " + stem);
  };
  total(1, 1, "H");
  total(2, 6, "OH");
  for (int64 iType = 1; iType <= 3; ++iType) {
    // Cations start at species 2, so H is not listed again after the line above.
    for (int64 iSpecies = iType == 1 ? 2 : 1; iSpecies <= count_of(iType); ++iSpecies) {
      // A species counts as primary if it is primary in either liquid phase (type iType or iType +
      // 5).
      if (REFERENCE2::IFLAG_PRIMARY_SPECIES_R(iType, iSpecies) == 1 ||
          REFERENCE2::IFLAG_PRIMARY_SPECIES_R(iType + 5, iSpecies) == 1) {
        total(iType, iSpecies, stem_of(NAMES_SPECIES_R(iType, iSpecies).view(), "(aq)"));
      }
    }
  }

  // The description and long name get a trailing blank before the species text; the header "n_"
  // joins it directly.
  const std::string moles = std::string(trimmed(NamesMoles, 1)) + " ", molesLong = std::string(trimmed(NamesMoles, 3)) + " ";
  const std::string_view n_ = trimmed(NamesMoles, 2);
  LIQUIDPHASESPECIES("aq", "moles", "T2A", moles, n_, molesLong, index);
  LIQUIDPHASESPECIES("li", "moles", "T2B", moles, n_, molesLong, index);
  for (const auto& [quantity, names] : {std::pair{"molality", NamesMolality}, std::pair{"molefraction", NamesMoleFraction},
                                        std::pair{"actcoeff", NamesActCoeff}}) {
    LIQUIDPHASESPECIES("aq", quantity, "T3A", trimmed(names, 1), trimmed(names, 2), trimmed(names, 3), index);
    LIQUIDPHASESPECIES("li", quantity, "T3B", trimmed(names, 1), trimmed(names, 2), trimmed(names, 3), index);
  }
  GASES("T2A", moles, n_, molesLong, index);
  GASES("T3A", trimmed(NamesPartialPressure, 1), trimmed(NamesPartialPressure, 2), trimmed(NamesPartialPressure, 3),
        index);
  // Set only after every record is in place.
  nResultsVariables = index;

  // The solid blocks of the .r2a header.
  const std::string_view line = BUFFERS_ROUTINES::BUFFER_2A(0);
  const std::string stem(trimmed(NamesSolidMoles, 2));
  auto block = [&](std::string_view s, int64 n) {
    // The header of block n is the trimmed stem and n in two digits: "moles_s" with 1 gives
    // "moles_s01".
    return column_of(line, std::string(fort::trim(s)) + fort::format("(I2.2)", n));
  };
  // The block width is the distance between the first two blocks.
  const int64 first = block(stem, 1), second = block(stem, 2), length = second - first;
  if (first == 0 || second == 0 || length <= 0) {
    fail("(/,1X,'Error: either the starting columns of the first or second',/,1X,'solids headers haven''t been found, "
         "and/or the apparent',/,1X,'length of the solids field is zero. Values are given below.',/,1X,'Stop in "
         "routine CreateResultsInfo.',/,1X,'iStartFirst = ',I5,',  iStartSecond = ',I5,/,1X,'ilength = ',I3,'.')",
         first, second, length);
  }
  // Blocks 03 to 99 are probed in turn; the count stops at the first absent one.
  int64 count = 2;
  while (count < 99 && block(stem, count + 1) > 0) ++count;
  iStartSolids = first;
  iLengthSolids = length;
  nSolidsBlocks = count;
  // SolidsHeaders holds its four stems in 10-character slots.
  auto stemK = [](int k) { return SolidsHeaders.substr(static_cast<std::size_t>(10 * (k - 1)), 10); };
  const int64 vol = block(stemK(2), 1), id = block(stemK(3), 1), name = block(stemK(4), 1);
  // The four field widths follow from consecutive header columns, the last reaching the second
  // block: with columns 200, 212, 224, 230 and 250 they are 12, 12, 6 and 20.
  SOLIDSFIELDWIDTHS(1) = vol - first;
  SOLIDSFIELDWIDTHS(2) = id - vol;
  SOLIDSFIELDWIDTHS(3) = name - id;
  SOLIDSFIELDWIDTHS(4) = second - name;
}

// Null pointers are skipped; a text target keeps the length it has on entry, so an empty string
// receives nothing.
void GETVARIABLEPROPERTIES(std::string_view NAME, const VariableOut& out) {
  const int64 i = find_record(NAME, "getVariableProperties.");
  const ResultVariable& v = RESULTSVARIABLES(i);
  auto text = [](std::string* dst, std::string_view src) {
    if (dst) fort::fassign(dst->data(), dst->size(), src);
  };
  text(out.GraphX, std::string_view(&v.GraphX, 1));
  text(out.GraphY, std::string_view(&v.GraphY, 1));
  if (out.iType) *out.iType = v.iType;
  if (out.iSpecies) *out.iSpecies = v.iSpecies;
  if (out.iStart) *out.iStart = v.iStart;
  if (out.iLength) *out.iLength = v.iLength;
  text(out.FileCode, v.FileCode.view());
  // The record's position from 1, as find_record found it.
  if (out.IVAR) *out.IVAR = i;
}

void PUTVARIABLEPROPERTIES(std::string_view NAME, const VariableIn& in) {
  const int64 i = find_record(NAME, "putVariableProperties.");
  ResultVariable& v = RESULTSVARIABLES(i);
  // An empty text stores a blank.
  auto first = [](std::string_view s) { return s.empty() ? ' ' : s[0]; };
  if (in.GraphX) v.GraphX = first(*in.GraphX);
  if (in.GraphY) v.GraphY = first(*in.GraphY);
  if (in.iType) v.iType = *in.iType;
  if (in.iSpecies) v.iSpecies = *in.iSpecies;
  // Positions stored here are not checked against the header lines.
  if (in.iStart) v.iStart = *in.iStart;
  if (in.iLength) v.iLength = *in.iLength;
  if (in.FileCode) v.FileCode = *in.FileCode;
}

}  // namespace RESULTS_ROUTINES
