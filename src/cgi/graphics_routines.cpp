#include "cgi/graphics_routines.h"

#include <cerrno>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "common/general_routines.h"
#include "common/number_tests.h"
#include "common/pathswwwuse.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "input/getdata_related.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "report/results_routines.h"
#include "common/wwwuse.h"
#include "web/buffers_routines.h"

namespace GRAPHICS_ROUTINES {

using RESULTS_RELATED::ResultVariable;

namespace {

// The value a table field holds for a quantity with no value in that problem.
constexpr real kMissing = 1.0E30Q;
// With this tolerance EQUAL holds only for equal values.
constexpr real kEps = 0x1p-112Q / 1000;

// Width of a field cut from a buffer row, and of one solid's field in BUFFER_5.
constexpr int64 kColumnWidth = 25;
constexpr int64 kSolidField = 15;

template <class... A>
[[noreturn]] void fail(std::string_view fmt, const A&... a) {
  fort::write(UNITS::nUnit_Err, fmt, a...);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Columns first to last (from 1) of a row; the part outside the row is absent.
std::string_view columns(std::string_view row, int64 first, int64 last) {
  const int64 size = static_cast<int64>(row.size());
  if (first < 1) first = 1;
  if (last > size) last = size;
  if (first > last) return {};
  return row.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

bool blank(std::string_view s) { return fort::len_trim(s) == 0; }

// Overwrites columns first to first + text length - 1 of a row.
void put(std::string& row, int64 first, std::string_view text) {
  row.replace(static_cast<std::size_t>(first - 1), text.size(), text);
}

// The table of a catalogue code; nullptr for a code without one.
const fort::FArray<std::string, 1>* buffer_of(std::string_view code) {
  using namespace BUFFERS_ROUTINES;
  if (code == "T2A") return &BUFFER_2A;
  if (code == "T2B") return &BUFFER_2B;
  if (code == "T3A") return &BUFFER_3A;
  if (code == "T3B") return &BUFFER_3B;
  if (code == "T04") return &BUFFER_4;
  if (code == "T05") return &BUFFER_5;
  return nullptr;
}

// The values of quantity IVAR in problems 1 to n, checking that its column
// carries its header in row 0.
void GETDATA(int64 n, int64 IVAR, fort::FArray<real, 1>& DATA, fort::FArray<std::string, 1>& COLUMN) {
  const ResultVariable& v = RESULTS_RELATED::RESULTSVARIABLES(IVAR);
  const int64 ISTART = v.iStart;
  const int64 IEND = ISTART + v.iLength - 1;
  const std::string_view code = v.FileCode.trimmed();
  // Solid amounts are appended only after the offer test; they are not read
  // here.
  const fort::FArray<std::string, 1>* buffer = code == "T05" ? nullptr : buffer_of(code);
  if (buffer == nullptr) {
    fail(
        "(/,1X,'Error: failure to recognise the file extension ',A,',',/,1X,'when looking for the corresponding "
        "character buffer. Stop',/,1X,'in routine ReadData in routine ForGraph.')",
        code);
  }
  for (int64 I = 0; I <= n; ++I) {
    COLUMN(I) = fort::fpad(columns((*buffer)(I), ISTART, IEND), kColumnWidth);
  }
  if (!fort::feq(v.Header.view(), COLUMN(0))) {
    fail(
        "(/,1X,'Error: the name of variable ',I3,' stored in',/,1X,'ResultsVariables is ',A,', but the name read from "
        "the buffer',/,1X,'(with extension ',A,') between characters ',I5,' and ',I5,/,1X,' is ',A,'. Stop in routine "
        "GetData within ForGraph.')",
        IVAR, v.Header.trimmed(), v.FileCode.view(), ISTART, IEND, fort::trim(COLUMN(0)));
  }
  for (int64 I = 1; I <= n; ++I) {
    // A field whose read assigns nothing (a lone slash or comma) holds no
    // value: the NaN put in first shows it.
    real value = nanq("");
    const int st = fort::read_list(COLUMN(I), value);
    if (st != 0 || fort::isnan(value)) {
      fail(
          "(/,1X,'Error: failure when reading line ',I4,' of a column of data',/,1X,'from the buffer corresponding to "
          "the extension ',A,'. The',/,1X,'content of this line is \"',A,'\". Stop in GetData in "
          "routine',/,1X,'ForGraph.')",
          I, code, COLUMN(I));
    }
    DATA(I) = value;
  }
}

// Withdraws the offers that the values of the run do not support: a quantity
// whose non-missing, non-zero values are all equal is no x variable, one with
// no such value neither x nor y variable.
void OFFERTEST(int64 n) {
  fort::FArray<real, 1> DATA("DATA", fort::Dim(1, n));
  fort::FArray<std::string, 1> COLUMN("COLUMN", fort::Dim(0, n));
  for (int64 IVAR = 1; IVAR <= RESULTS_RELATED::nResultsVariables; ++IVAR) {
    GETDATA(n, IVAR, DATA, COLUMN);
    bool LZERO = true, LCONSTANT = true, LFIRST = true;
    real first = 0;
    for (int64 I = 1; I <= n; ++I) {
      const real x = DATA(I);
      if (NUMBER_TESTS::EQUAL(x, kMissing, kEps) || x == 0) continue;
      LZERO = false;
      if (LFIRST) {
        first = x;
        LFIRST = false;
      } else if (!NUMBER_TESTS::EQUAL(x, first, kEps)) {
        LCONSTANT = false;
      }
    }
    ResultVariable& v = RESULTS_RELATED::RESULTSVARIABLES(IVAR);
    if (LCONSTANT || LZERO) v.GraphX = 'n';
    if (LZERO) v.GraphY = 'n';
  }
}

// A series in temperature at fixed RH(ZSR) would offer RH(ZSR) as x variable
// although RH, its counterpart, is not: RH(ZSR) is then withdrawn too.
void RHRULE() {
  using RESULTS_ROUTINES::GETVARIABLEPROPERTIES;
  std::string TX(1, ' '), RHX(1, ' '), RHY(1, ' '), ZSRX(1, ' '), ZSRY(1, ' ');
  GETVARIABLEPROPERTIES("T", {.GraphX = &TX});
  GETVARIABLEPROPERTIES("RH", {.GraphX = &RHX, .GraphY = &RHY});
  GETVARIABLEPROPERTIES("RH(ZSR)", {.GraphX = &ZSRX, .GraphY = &ZSRY});
  if (TX == "y" && RHX == "n" && ZSRX == "y" && RHY == "y" && ZSRY == "y") {
    RESULTS_ROUTINES::PUTVARIABLEPROPERTIES("RH(ZSR)", {.GraphX = "n"});
  }
}

// The path of a file of the temporary directory.
std::string temporary_path(std::string_view name) {
  return std::string(fort::trim(PATHSWWWUSE::WWWPaths(6))) + std::string(fort::trim(name));
}

void set_names(FileNames& FILENAMES, const fort::FChar<8>& stem) {
  for (int64 i = 1; i <= 8; ++i) FILENAMES(i) = std::string(stem.trimmed()) + "." + kExtensions[i - 1];
  FILENAMES(9) = "grtop.htm";
  FILENAMES(10) = "grright.htm";
}

// A file of the graph output that the results folder refused, to create or
// to write: told as every refusal of that folder is, and the run ends.
[[noreturn]] void refused(std::string_view action, const std::string& path, int status) {
  GENERAL_ROUTINES::RESULTSFOLDERREFUSED(action, path, status, "Stop in routine ForGraph.");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Creates file IFILE of the stem, new, on the graph unit: from now on it is
// the run's, and a stop deletes it.
void create(int64 IFILE, const FileNames& FILENAMES) {
  const std::string path = temporary_path(FILENAMES(IFILE));
  if (const int st = GENERAL_ROUTINES::CREATERUNFILE(UNITS::nUnit_Graph, path, false); st != 0)
    refused("create", path, st);
}

// Takes the stem of the time of day, or the next free one: a stem is free when
// none of its eight files exists. The list file is created here, new, so that
// two runs of the same moment cannot share a stem.
void CREATEFIRSTFILE(FileNames& FILENAMES) {
  fort::FChar<8> stem;
  FILES_ROUTINES::GENERATENAME(stem);
  int64 number = 0;
  fort::read_internal(stem.sub(2, 8), "(I7)", number);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    set_names(FILENAMES, stem);
    bool taken = false;
    for (int64 i = 1; i <= 8 && !taken; ++i) taken = fort::units::exists(temporary_path(FILENAMES(i)));
    if (!taken) {
      const std::string path = temporary_path(FILENAMES(1));
      if (const int st = GENERAL_ROUTINES::CREATERUNFILE(UNITS::nUnit_Graph, path, false); st == 0) {
        return;
      } else if (!fort::units::exists(path)) {
        refused("create", path, st);
      }
    }
    number = (number + 1) % 10000000;
    fort::write_internal(stem, "('T',I7.7)", number);
  }
  // A thousand stems in a row, each with a file of another run.
  refused("create", temporary_path(FILENAMES(1)), EEXIST);
}

// One file of the graph output, open on the graph unit: a refused write ends
// the run naming the file (IFILE 1 to 7 the data files, 8 the control page).
class GraphFile {
 public:
  GraphFile(int64 IFILE, const FileNames& FILENAMES) : IFILE_(IFILE), FILENAMES_(FILENAMES) {}
  template <class... A>
  void write(std::string_view fmt, const A&... a) {
    if (const int st = fort::write_stat(UNITS::nUnit_Graph, fmt, a...); st != 0) failed(st);
  }
  void close() {
    if (const int st = fort::units::close(UNITS::nUnit_Graph); st != 0) failed(st);
  }

 private:
  [[noreturn]] void failed(int status) {
    fort::units::close(UNITS::nUnit_Graph);
    refused("write to", temporary_path(FILENAMES_(IFILE_)), status);
  }
  int64 IFILE_;
  const FileNames& FILENAMES_;
};

bool offered(const ResultVariable& v) { return v.GraphX == 'y' || v.GraphY == 'y'; }

// The list of selectable quantities: their count and n, then per quantity its
// table, start column, column header and long name.
void WRITELISTFILE(const FileNames& FILENAMES, int64 n) {
  using RESULTS_RELATED::nResultsVariables;
  using RESULTS_RELATED::RESULTSVARIABLES;
  int64 count = 0;
  for (int64 i = 1; i <= nResultsVariables; ++i) count += offered(RESULTSVARIABLES(i)) ? 1 : 0;
  GraphFile file(1, FILENAMES);
  file.write("(1X,I4,2X,I5)", count, n);
  for (int64 i = 1; i <= nResultsVariables; ++i) {
    const ResultVariable& v = RESULTSVARIABLES(i);
    if (!offered(v)) continue;
    file.write("(1X,'''',A,'''',2X,I6,4X,'''',A,'''',4X,'''',A,'''')", v.FileCode.trimmed(), v.iStart,
               v.Header.trimmed(), v.LongName.trimmed());
  }
  file.close();
}

void WRITETABLEFILE(int64 IFILE, const FileNames& FILENAMES, int64 n) {
  create(IFILE, FILENAMES);
  const fort::FArray<std::string, 1>& rows = *buffer_of(kExtensions[IFILE - 1]);
  GraphFile file(IFILE, FILENAMES);
  for (int64 k = 0; k <= n; ++k) file.write("(A)", fort::trim(rows(k)));
  file.close();
}

// ------------------------------------------------------------ solids

// The amount, volume, number and name of the solid block that starts at
// column ISTART of a .r2a row; the status of the read (0, -1 at the row's end).
struct SolidBlock {
  real MOLES = 0;
  real VOLUME = 0;
  int64 ID = 0;
  std::string NAME;
};

int READSOLIDBLOCK(std::string_view row, int64 ISTART, SolidBlock& b) {
  // A slash or an empty value leaves its items unread: the values put in
  // first show it, and the block then ends before its values are complete.
  constexpr int64 kUnread = std::numeric_limits<int64>::min();
  b.MOLES = nanq("");
  b.VOLUME = nanq("");
  b.ID = kUnread;
  const int st = fort::read_list(columns(row, ISTART, static_cast<int64>(row.size())), b.MOLES, b.VOLUME, b.ID);
  if (st != 0) return st;
  if (fort::isnan(b.MOLES) || fort::isnan(b.VOLUME) || b.ID == kUnread) return fort::units::kEnd;
  // The name is taken whole from its own columns, so that a blank, comma or
  // slash in it does not cut it.
  using RESULTS_RELATED::SOLIDSFIELDWIDTHS;
  const int64 first = ISTART + SOLIDSFIELDWIDTHS(1) + SOLIDSFIELDWIDTHS(2) + SOLIDSFIELDWIDTHS(3);
  b.NAME = std::string(fort::strip(columns(row, first, first + SOLIDSFIELDWIDTHS(4) - 1)));
  if (b.NAME.size() > 45) b.NAME.resize(45);
  return b.NAME.empty() ? fort::units::kEnd : 0;
}

}  // namespace

void GETSOLIDS(Catalogue& RESULTSVARIABLES, int64& nResultsVariables, int64 nProblems) {
  using BUFFERS_ROUTINES::BUFFER_2A;
  using BUFFERS_ROUTINES::BUFFER_5;
  using RESULTS_RELATED::NamesSolidMoles;
  fort::FixedArray<int64, 1, kMaxSolids> ISOLIDS("ISOLIDS");
  int64 ISOL = 0;
  const int64 count = nResultsVariables;
  int64 IRESVAR = count;

  auto FINDSOLIDINLIST = [&](int64 ISLD) -> int64 {
    for (int64 i = 1; i <= ISOL; ++i)
      if (ISOLIDS(i) == ISLD) return i;
    fail(
        "(/,1X,'Error: unable to find solid number ',I3,' in the list.',/,1X,'Stop in FindSolidinList in routine "
        "GetSolids.')",
        ISLD);
  };

  for (int64 IPROB = 1; IPROB <= nProblems; ++IPROB) {
    const std::string& row = BUFFER_2A(IPROB);
    for (int64 ISOLID = 1; ISOLID <= RESULTS_RELATED::nSolidsBlocks; ++ISOLID) {
      const int64 ISTART = (ISOLID - 1) * RESULTS_RELATED::iLengthSolids + RESULTS_RELATED::iStartSolids;
      const int64 ISTOP = ISTART + RESULTS_RELATED::iLengthSolids - 1;
      if (blank(columns(row, ISTART, ISTOP))) continue;
      SolidBlock b;
      const int st = READSOLIDBLOCK(row, ISTART, b);
      if (st < 0) {
        fail(
            "(/,1X,'Error: reached end of buffer when trying to read data',/,1X,'for solid ',I3,', for problem number "
            "',I5,'. IOSTAT is ',/,1X,'equal to ',I6,'. Stop in routine GetSolids.')",
            ISOLID, IPROB, st);
      } else if (st > 0) {
        fail(
            "(/,1X,'Error: failure when trying to read data from the buffer',/,1X,'for solid ',I3,', for problem "
            "number ',I5,'.  IOSTAT is ',/,1X,'equal to ',I6,'. Stop in routine GetSolids.')",
            ISOLID, IPROB, st);
      }

      bool listed = false;
      for (int64 i = 1; i <= ISOL && !listed; ++i) listed = ISOLIDS(i) == b.ID;
      int64 p = 0;
      if (listed) {
        p = FINDSOLIDINLIST(b.ID);
      } else {
        // Neither the list nor the catalogue may run past its room.
        if (ISOL == kMaxSolids) {
          fail(
              "(/,1X,'Error: the results hold more than ',I2,' different solids; solid',/,1X,'number ',I3,' (',A,') "
              "cannot be listed. Stop in routine GetSolids.')",
              kMaxSolids, b.ID, b.NAME);
        }
        if (IRESVAR + 1 > RESULTSVARIABLES.ubound(1)) {
          fail(
              "(/,1X,'Error: no room left in the ResultsVariables array for solid',/,1X,'number ',I3,' (',A,'). Stop "
              "in routine GetSolids.')",
              b.ID, b.NAME);
        }
        ++ISOL;
        ISOLIDS(ISOL) = b.ID;
        p = ISOL;
      }
      const int64 IDUMSTART = (p - 1) * kSolidField + 1;
      put(BUFFER_5(IPROB), IDUMSTART, fort::format("(E11.5)", b.MOLES));
      if (listed) continue;

      // A new solid: its header in row 0 (the headers to its right come
      // later) and its record in the catalogue.
      ++IRESVAR;
      const std::string header =
          std::string(fort::trim(RESULTS_RELATED::field(NamesSolidMoles, 2))) + fort::format("(I2.2)", IRESVAR - count);
      std::string& head = BUFFER_5(0);
      head.replace(static_cast<std::size_t>(IDUMSTART - 1), std::string::npos,
                   fort::fpad(header, head.size() - static_cast<std::size_t>(IDUMSTART - 1)));
      ResultVariable& v = RESULTSVARIABLES(IRESVAR);
      v.GraphX = 'n';
      v.GraphY = 'y';
      v.FileCode = "T05";
      v.Description = std::string(fort::trim(RESULTS_RELATED::field(NamesSolidMoles, 1))) + " " + b.NAME;
      v.Header = header;
      v.LongName = std::string(fort::trim(RESULTS_RELATED::field(NamesSolidMoles, 3))) + " " + b.NAME;
      v.iStart = fort::index(head, header);
      if (v.iStart == 0) {
        fail(
            "(/,1X,'Error: unable to fine the header \"',A,'\" in the buffer',/,1X,'associated with the solids (for "
            "the solid \"',A,'\"). ',/,1X,'Stop in routine GetSolids.')",
            header, b.NAME);
      }
    }
  }
  nResultsVariables = IRESVAR;

  for (int64 IPROB = 1; IPROB <= nProblems && ISOL > 0; ++IPROB) {
    for (int64 k = 1; k <= ISOL; ++k) {
      const int64 first = (k - 1) * kSolidField + 1;
      if (blank(columns(BUFFER_5(IPROB), first, first + kSolidField - 1))) put(BUFFER_5(IPROB), first, "0.0E0");
    }
  }
}

// ------------------------------------------------------------ pages

namespace {

std::string escaped(std::string_view text) { return STRING_ROUTINES::HTMLESCAPE(fort::trim(text)); }

bool has_solid_mark(const ResultVariable& v) { return fort::index(v.Description.view(), "(s)") > 0; }

void write_option(GraphFile& page, std::string_view value, std::string_view text) {
  page.write("(11X,'<option value=\"',A,'\">',1X,A,1X,'</option>')", escaped(value), escaped(text));
}

void write_range_block(GraphFile& page, std::string_view minName, std::string_view maxName,
                       std::string_view scaleName) {
  page.write(
      "(1X,'</select></td></tr>',/,1X,'</table>',/,1X,'<table>',/,1X,'<tr><td colspan=\"2\">Range "
      "(optional)</td></tr>',/,1X,'<tr><td>&nbsp;&nbsp;&nbsp;Min:</td><td> <input name=\"',A,'\" "
      "size=\"8\"/></td></tr>',/,1X,'<tr><td>&nbsp;&nbsp;&nbsp;Max:</td><td> <input name=\"',A,'\" "
      "size=\"8\"/></td></tr>',/,1X,'<tr><td>Scale:</td>',/,1X,'<td><select name=\"',A,'\">',/,1X,'   <option "
      "value=\"normal\"> linear </option>',/,1X,'   <option value=\"log10\">  log10  </option>',/,1X,'   "
      "</select>',/,1X,'</td></tr>',/,1X,'</table></p><br />')",
      minName, maxName, scaleName);
}

void write_size_options(GraphFile& page) {
  page.write(
      "(13X,'<option value=\"100\">100% </option>',/,13X,'<option value=\"120\">120% </option>',/,13X,'<option "
      "value=\"140\">140% </option>',/,13X,'<option value=\"160\">160% </option>',/,13X,'<option value=\"180\">180% "
      "</option>',/,13X,'<option value=\"90\">90%   </option>')");
}

void write_frameset(const FileNames& FILENAMES) {
  using PATHSWWWUSE::WWWPaths;
  // Laid out whole before any of it goes: a failure while it is made (no
  // memory left) gives the refusal's page alone, never half a frameset
  // followed by it. One record of its lines, it then goes out whole.
  const std::string frameset = fort::format(
              "(2X,'<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
              "Frameset//EN\"',/,1X,'\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">',/,1X,'<html "
              "xmlns=\"http://www.w3.org/1999/xhtml\"',/,2X,'xml:lang=\"en\" lang=\"en\">',/,1X,'<head><title>E-RAZ "
              "Graphics</title></head>',/,1X,'<frameset border=\"0\" rows=\"14%,*\">',/,5X,'<frame name=\"grtop\" "
              "src=\"',A,'\" scrolling=\"auto\" />',/,5X,'<!-- the html file above is constant -->',/,3X,'<frameset "
              "border=0 cols=\"33%,*\">',/,5X,'<frame name=\"grleft\"  src=\"',A,'\" scrolling=\"auto\" />',/,5X,'<!-- "
              "the html file above, which contains the boxes and',/,8X,'buttons, will take a temporary name "
              "-->',/,5X,'<frame name=\"grright\" src=\"',A,'\" scrolling=\"auto\" />',/,5X,'<!-- the html file above "
              "is where the graph is drawn -->',/,3X,'</frameset>',/,1X,'</frameset>',/,1X,'<noframes>',/,1X,'<p>You "
              "need a browser with frames to view this page, and to',/,4X,'produce graphical output. Sorry. If you do "
              "not have',/,4X,'access to such a browser, then run your problem with',/,4X,'\"column\" output selected "
              "and transfer the results to',/,4X,'another application for plotting.</p>',/,1X,'</noframes> </html>')",
              escaped(std::string(fort::trim(WWWPaths(2))) + std::string(FILENAMES(9).trimmed())),
              escaped(std::string(fort::trim(WWWPaths(3))) + std::string(FILENAMES(8).trimmed())),
              escaped(std::string(fort::trim(WWWPaths(2))) + std::string(FILENAMES(10).trimmed())));
  if (const int st = fort::units::write_record(fort::units::kStdOut, frameset); st != 0)
    fort::write_failed(fort::units::kStdOut, st);
}

}  // namespace

void WRITEGRAPHFRAMESET(const Catalogue& RESULTSVARIABLES, const FileNames& FILENAMES, int64 nResultsVariables) {
  using PATHSWWWUSE::WWWPaths;
  create(8, FILENAMES);
  GraphFile page(8, FILENAMES);
  const std::string_view entry = FILENAMES(8).view();
  const std::string_view stem = entry.substr(0, entry.find('.'));
  page.write(
      "(2X,'<html>',/,1X,'<head><title>E-RAZ Graphics</title>',/,1X,'<style type=\"text/css\">',/,4X,'body "
      "{font-family: arial,helvetica,verdana;',/,10X,'color: black; background: "
      "#FDF5E6;}',/,1X,'</style></head>',/,1X,'<body> <div align=\"center\">',/,1X,'<form "
      "method=\"post\"',/,7X,'action=\"',A,'\"',/,7X,'target=\"grright\">',/,/,1X,'<input type=\"hidden\" "
      "name=\"GRAPHtempName\" value=\"',A,'\"/>')",
      escaped(WWWPaths(1).view()), escaped(stem));

  page.write("(2X,'<p><table>',/,1X,'<tr><td><b>X:</b>&nbsp; <select name=\"xVariable\">')");
  if (WWWUSE::wwwInputMode.trimmed() == "batch") write_option(page, "index", "index");
  for (int64 i = 1; i <= nResultsVariables; ++i) {
    const ResultVariable& v = RESULTSVARIABLES(i);
    if (v.GraphX == 'y') write_option(page, v.Header.view(), v.Description.view());
  }
  write_range_block(page, "xMinimum", "xMaximum", "xScale");

  page.write("(2X,'<p><table>',/,1X,'<tr><td><b>Y:</b>&nbsp; <select name=\"yVariable\">')");
  for (const bool solids : {false, true}) {
    for (int64 i = 1; i <= nResultsVariables; ++i) {
      const ResultVariable& v = RESULTSVARIABLES(i);
      if (v.GraphY == 'y' && has_solid_mark(v) == solids) write_option(page, v.Header.view(), v.Description.view());
    }
  }
  write_range_block(page, "yMinimum", "yMaximum", "yScale");

  page.write(
      "(2X,'<p><table>',/,1X,'<tr><td>Image Size</td>',/,5X,'<td></td></tr>',/,1X,'<tr><td>x: <select "
      "name=\"ImageXFac\">')");
  write_size_options(page);
  page.write("(12X,'</select></td>',/,6X,'<td>&nbsp;&nbsp;y: <Select Name=\"ImageYFac\">')");
  write_size_options(page);
  page.write("(12X,'</select></td></tr></table></p>')");
  page.write(
      "(2X,'<br />',/,3X,'<input type=\"submit\" value=\"Draw the Graph\" />',/,1X,'</form> <br />',/,1X,'<p>Return to "
      "the <a href=\"',A,'\" target=\"_top\">calculation',/,4X,'page</a>. </p>',/,1X,'</div>')",
      escaped(GETDATA_RELATED::PrevPageLocation.view()));
  // The notes of the run (a usage record that cannot be kept, say), which
  // the frameset cannot show, stand under the form.
  const std::vector<std::string>& notes = GENERAL_ROUTINES::HELDMESSAGES();
  if (!notes.empty()) {
    page.write("(1X,'<p>')");
    for (const std::string& note : notes) page.write("(A)", note);
    page.write("(1X,'</p>')");
  }
  page.write("(1X,'</body> </html>')");
  page.close();
  // The frameset last: a run that fails before it gets a page of its own.
  write_frameset(FILENAMES);
  // The files stay for the graphs that the frameset draws from them.
  GENERAL_ROUTINES::KEEPGRAPHFILES();
}

void FORGRAPH(int64 nProblems) {
  using RESULTS_RELATED::nResultsVariables;
  using RESULTS_RELATED::RESULTSVARIABLES;
  OFFERTEST(nProblems);
  RHRULE();
  GETSOLIDS(RESULTSVARIABLES, nResultsVariables, nProblems);

  FileNames FILENAMES("FILENAMES");
  CREATEFIRSTFILE(FILENAMES);
  WRITELISTFILE(FILENAMES, nProblems);
  for (int64 IFILE = 2; IFILE <= 7; ++IFILE) WRITETABLEFILE(IFILE, FILENAMES, nProblems);

  BUFFERS_ROUTINES::REMOVEBUFFERS();
  WRITEGRAPHFRAMESET(RESULTSVARIABLES, FILENAMES, nResultsVariables);
}

}  // namespace GRAPHICS_ROUTINES
