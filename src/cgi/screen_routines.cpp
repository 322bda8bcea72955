/*
 * Writes the column output of a web run to standard output: one preformatted table per result
 * buffer, then paragraphs explaining the columns. FORSCREEN first checks that all five buffers
 * hold rows 0 to n, counts the solid blocks to show, and blanks the missing-value marker of chosen
 * quantities inside the buffer rows themselves, clearing a quantity's screen flag when every
 * problem held the marker. Each table line is built by ADDTOLINE and place as a fixed-length line
 * into which the flagged fields of one table code are copied in catalogue order, then trimmed,
 * escaped and labelled with its row. Table 1 always appears; the other four only when some record
 * of their code is flagged, and headings and closing paragraphs are numbered consecutively over
 * the tables shown.
 */
#include "cgi/screen_routines.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/general_routines.h"
#include "common/number_tests.h"
#include "common/pathswwwuse.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "report/results_related.h"
#include "report/results_routines.h"
#include "web/buffers_routines.h"

namespace SCREEN_ROUTINES {

namespace {

using Buffer = fort::FArray<std::string, 1>;
using RESULTS_RELATED::nResultsVariables;
using RESULTS_RELATED::RESULTSVARIABLES;

// The table line being built is as long as the longest buffer row (.r2a).
constexpr std::size_t kLineLength = 3774;

// A field without a value holds this marker; only the marker itself compares
// equal under the tolerance 2**-112 / 1000.
constexpr real kMissing = 1.0E30Q;
constexpr real kMarkerEps = 1.925929944387235853055977942584927E-37Q;

// The name of the programming language of the calculation code, named in the
// paragraph on the columns iFail to nCall.
constexpr std::string_view kLanguage = "C++";

// ---------------------------------------------------------------- page texts
constexpr std::string_view kOpenDiv =
    R"txt( </pre><div style="font-family:Arial,Helvetica,Verdana,sans-serif;">)txt";
constexpr std::string_view kSection1Lead =
    R"txt( <br /><p>The column headers in the output above have the following meanings: </p><p><span )txt"
    R"txt(class="header"><b>Section 1</b></span>. First, )txt";
// The paragraph on the fixed columns is split here so that closing can put kLanguage between its
// two halves.
constexpr std::string_view kSection1LanguageBefore =
    R"txt( <b>iFail</b>, <b>Err</b>, <b>nMin</b>, <b>nOpt</b>, and <b>nCall</b> list quantities that relate )txt"
    R"txt(mainly to the )txt";
constexpr std::string_view kSection1LanguageAfter =
    R"txt( code. If the calculation is successful, then the column <b>Err</b> will be blank. Otherwise, it )txt"
    R"txt(may contain a series of up to seven single letter error codes. Each of these indicates that a test )txt"
    R"txt(of thermodynamic equilibrium in the final result, for a particular property, has been failed. See )txt"
    R"txt(further below for a summary. )txt";
constexpr std::string_view kSection1Listing =
    R"txt( The listing also contains: <b>P</b> &ndash; system pressure (atm); <b>V</b> &ndash; system volume )txt"
    R"txt((m<small><sup>3</sup></small>) (in a lapse rate calculation this is the initial system volume); )txt"
    R"txt(<b>T</b> &ndash; temperature (K); <b>RH</b> &ndash; equilibrium relative humidity (as a fraction). )txt"
    R"txt(The column headed <b>Volume(aq)</b> lists the volume of the aqueous phase )txt"
    R"txt(in cm<small><sup>3</sup></small>. </p><p>Prefix <b>n_</b> indicates the number of moles of the )txt"
    R"txt(aqueous (aq) or gas phase (g) species. Amounts of any solids appear at the end, with columns for )txt"
    R"txt(moles, volume (in cm<small><sup>3</sup></small>), numeric id, and the name of each one. The volume )txt"
    R"txt(entry will be blank for any solids for which molar volume data are not available.</p>)txt";
constexpr std::string_view kSection2Text =
    R"txt(The listing contains the following property of the indicated species:&nbsp;&nbsp;<b>n_</b> &ndash; )txt"
    R"txt(the number of moles in the hydrophobic (li) phase.</p>)txt";
constexpr std::string_view kSection3Text =
    R"txt(The first columns are usually density (in g cm<small><sup>-3</sup></small>) and surface tension (in )txt"
    R"txt(mN per m). For some user-added organic compounds there may be no data from which to calculate their )txt"
    R"txt(contributions to these properties. For <em>density</em> the entry will be left blank, but )txt"
    R"txt(<em>surface tensions</em> will be estimated from the properties of the inorganic components of the )txt"
    R"txt(solution and pure water. (If no densities could be estimated, the column will be )txt"
    R"txt(omitted.)</p><p>The listing also contains the following properties of the indicated )txt"
    R"txt(species:&nbsp;&nbsp;<b>m_</b> &ndash; molalities in the aqueous (aq) phase; <b>x_</b> &ndash; mole )txt"
    R"txt(fractions in the aqueous (aq) phase; <b>f_</b> &ndash; mole fraction activity coefficients in the )txt"
    R"txt(aqueous (aq) phase (relative to a reference state of infinite dilution in water); and <b>p_</b> )txt"
    R"txt(&ndash; equilibrium partial pressure (atm). If the species was not equilibrated with the vapour )txt"
    R"txt(phase (i.e., allowed to partition into it) then this value will be the calculated value, based on )txt"
    R"txt(the properties of the condensed phase(s).</p>)txt";
constexpr std::string_view kSection4Text =
    R"txt(The listing contains the following properties of the indicated species:&nbsp;&nbsp;<b>x_</b> )txt"
    R"txt(&ndash; mole fractions in the hydrophobic (li) phase; <b>f_</b> &ndash; mole fraction activity )txt"
    R"txt(coefficients in the hydrophobic phase (relative to a reference state of infinite dilution in )txt"
    R"txt(water); <b>p_</b> &ndash; equilibrium partial pressures (atm).</p>)txt";
constexpr std::string_view kSection5Text =
    R"txt(Here the total amounts of primary species input by the user are shown. If the system has been )txt"
    R"txt(equilibrated to a fixed RH then the amount listed for water will include the number of moles that )txt"
    R"txt(would be present in the gas phase, in addition to any water in the liquid phases and in any solid )txt"
    R"txt(hydrates that exist.</p>)txt";
// Split around the address of the consistency page, which closing builds from the installation's
// second web path and quotes itself.
constexpr std::string_view kErrorCodesBefore =
    R"txt( <p><span class="header"><b>Error Codes</b></span>. The codes are briefly described on the <a href=)txt";
constexpr std::string_view kErrorCodesAfter =
    R"txt(> thermodynamic consistency</a> page. Their presence indicates failures of a number of tests of )txt"
    R"txt(equilibrium, as follows:&nbsp;&nbsp;<b>W</b> &ndash; water activity or relative humidity, or a )txt"
    R"txt(total of water that the result does not hold; <b>A</b> &ndash; calculated activities of water or )txt"
    R"txt(organic compounds in a liquid phase are greater than unity, relative to the pure liquid reference )txt"
    R"txt(state (runs with organic compounds only); <b>X</b> &ndash; Models I, II and IV: an aqueous phase )txt"
    R"txt(lies outside the range of the model, beyond the lowest water activity that a dilute solution of its )txt"
    R"txt(solutes reaches as it loses water, or, in Model IV, with Na<small><sup>+</sup></small>, or )txt"
    R"txt(NH<small>4</small><small><sup>+</sup></small> with Cl<small><sup>-</sup></small>, beyond the )txt"
    R"txt(saturation of their salts (runs without organic compounds only); <b>G</b> &ndash; equilibrium )txt"
    R"txt(between the gases and the )txt"
    R"txt(liquid and/or solid phases, which a gas that the report lists near its lower bound also fails (only )txt"
    R"txt(the report of the problem, the output &ldquo;the report of every problem&rdquo;, lists such gases); )txt"
    R"txt(<b>S</b> &ndash; a solid present with a liquid phase does not have a saturation ratio of 1; or, )txt"
    R"txt(with no liquid phase, the gases of an absent solid exceed its decomposition constant, or a solid )txt"
    R"txt(present would dissolve (or give up NH3 to the gas) into a liquid of lower Gibbs energy that no try )txt"
    R"txt(reached, alone or with other solids or an acid gas, one that the result would keep and lower by )txt"
    R"txt(more than the tolerance, or would turn into its hydrate or anhydrous form, lower by more than the )txt"
    R"txt(tolerance; <b>P</b> &ndash; )txt"
    R"txt(Gibbs' phase rule, or a primary )txt"
    R"txt(species that does not add up to the amount given; <b>H</b> &ndash; a liquid phase holds )txt"
    R"txt(H<small><sup>+</sup></small> without OH<small><sup>-</sup></small> (or OH<small><sup>-</sup></small> )txt"
    R"txt(without H<small><sup>+</sup></small>) so dilute that the dissociation of water, left out of the )txt"
    R"txt(calculation, would matter: the amounts of these two ions, and the pH, are approximate; <b>R</b> )txt"
    R"txt(&ndash; a reaction inside a liquid phase is not at equilibrium.</p>)txt";
constexpr std::string_view kCloseDiv =
    R"txt( </div>)txt";

// One table of the page: where its rows come from, how it is headed, which markers are blanked
// first and what the closing text says about it.
struct Section {
  std::string_view code;      // table code of the catalogue records
  // The result buffer holding the table's rows; row 0 is the header row and rows 1 to n the
  // problems, as check_buffers requires.
  Buffer* buffer;
  std::string_view title;     // heading text after "Column Output (n): "
  int64 hyphens;              // rule under the heading (a fixed count, not the title's length)
  std::string_view missing[2];  // quantities whose marker is blanked before the table
  std::string_view paragraph;   // explanation after "Section n</b></span>. "
};

// Page order: entry 0 is table 1, always written by section_one; entries 1 to 4 go through
// other_section only when flagged. The RH(ZSR) name of entry 0 is not read by the loop of
// FORSCREEN, which starts at entry 1; FORSCREEN blanks RH(ZSR) by name before table 1 instead.
const Section kSections[5] = {
    {"T2A", &BUFFERS_ROUTINES::BUFFER_2A,
     "Temperature, Relative Humidity, Moles of Species in the Aqueous Phase, and Moles of Solids and Gases", 119,
     {"RH(ZSR)", ""}, ""},
    {"T2B", &BUFFERS_ROUTINES::BUFFER_2B, "Moles of Species in the Hydrophobic Phase", 60, {"", ""}, kSection2Text},
    {"T3A", &BUFFERS_ROUTINES::BUFFER_3A,
     "Molalities, Mole Fractions, and Activity Coefficients of Aqueous Species, and Partial Pressures", 114,
     {"Density(aq)", "SurfTens(aq)"}, kSection3Text},
    {"T3B", &BUFFERS_ROUTINES::BUFFER_3B,
     "Mole Fractions, and Activity Coefficients of Species in the Hydrophobic Phase", 97,
     {"Density(li)", "SurfTens(li)"}, kSection4Text},
    {"T04", &BUFFERS_ROUTINES::BUFFER_4, "Total Moles of All Primary Species", 53, {"", ""}, kSection5Text},
};

// Linear search over the five tables; a code of none of them (the solids code "T05", say) gives
// nullptr, and BLANKMISSINGVAL then does nothing.
Buffer* buffer_of(std::string_view code) {
  for (const Section& s : kSections) {
    if (fort::feq(s.code, code)) return s.buffer;
  }
  return nullptr;
}

// One output record per call, the text written as it stands.
void page(std::string_view record) { fort::write(fort::units::kStdOut, "(A)", record); }

// Columns i to j (from 1) of a row; the part beyond the row's end is empty.
std::string_view columns(std::string_view row, int64 i, int64 j) {
  // Clamps only the upper end: for a row of 10 characters, columns 8 to 12 give columns 8 to 10; a
  // start below 1 or past the clamped end gives an empty view.
  const int64 last = std::min<int64>(j, static_cast<int64>(row.size()));
  if (i < 1 || i > last) return {};
  return row.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(last - i + 1));
}

// An empty view counts as blank.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Blanks columns i to j of a row in place.
void blank_columns(std::string& row, int64 i, int64 j) {
  const int64 last = std::min<int64>(j, static_cast<int64>(row.size()));
  // Replaces with as many blanks as it removes, so the row keeps its length and later column
  // positions stay valid; a range wholly outside the row changes nothing.
  if (i >= 1 && i <= last) row.replace(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(last - i + 1),
                                       static_cast<std::size_t>(last - i + 1), ' ');
}

// LINEOUT = LINEOUT(1:L) // field, blank-padded to the line's length.
void place(std::string& LINEOUT, int64 L, std::string_view field, int64 width) {
  // Cuts the line to L characters, appends at most width characters of the field, then pads back
  // to kLineLength. With L = 10, field "abc" and width 5 the field lands at columns 11 to 13 and
  // columns 14 and 15 stay blank, so the next field, placed at L = 15, starts at column 16 as if
  // the field had been full width.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(L), kLineLength);
  LINEOUT.resize(at);
  LINEOUT.append(field.substr(0, std::min<std::size_t>(field.size(), static_cast<std::size_t>(width))));
  LINEOUT.resize(kLineLength, ' ');
}

// Reads the first number from column `from` of the row on; when it is the
// marker, blanks the field (`width` columns) in the row and returns true. A
// first item that is no number has `unreadable` write its message, then the
// run ends.
template <class Message>
bool blank_marker(std::string& row, int64 from, int64 width, const Message& unreadable) {
  real value = 0;
  // Only a positive status (a read error) stops the run; an end-of-record status leaves value as
  // the read left it, starting from 0, which is not the marker, so the field is kept.
  if (fort::read_list(columns(row, from, static_cast<int64>(row.size())), value) > 0) {
    unreadable();
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The marker test uses the catalogue tolerance, so any real value, however large, is kept.
  if (!NUMBER_TESTS::EQUAL(value, kMissing, kMarkerEps)) return false;
  blank_columns(row, from, from + width - 1);
  return true;
}

// The label of a table row: "I" for the header row, else the row number
// left-adjusted in six characters.
std::string COUNTER(int64 k) {
  // Six characters wide like the numbered labels, so the header row lines up with the problem
  // rows.
  if (k == 0) return "I     ";
  std::string id(6, ' ');
  // k = 42 is written "   42 " into the six characters and left-adjusted to "42    ".
  fort::write_internal(id, "(I5)", k);
  return fort::adjustl(id);
}

// Appends to LINEOUT, after its first ILASTCHAR characters (0 when absent),
// the field of every flagged quantity of the table `code`, in catalogue order.
void ADDTOLINE(std::string& LINEOUT, std::string_view code, std::string_view LINEOFBUFFER, int64* ILASTCHAR = nullptr) {
  // A caller without ILASTCHAR starts at column 1 of LINEOUT and does not learn the end position.
  int64 L = ILASTCHAR ? *ILASTCHAR : 0;
  for (int64 i = 1; i <= nResultsVariables; ++i) {
    const RESULTS_RELATED::ResultVariable& v = RESULTSVARIABLES(i);
    // Only records flagged for the screen and belonging to this table contribute; their order in
    // the catalogue is their order on the line.
    if (v.Screen != 'y' || !(v.FileCode == code)) continue;
    place(LINEOUT, L, columns(LINEOFBUFFER, v.iStart, v.iStart + v.iLength - 1), v.iLength);
    // The position advances by the quantity's full width even when its field was shorter or cut by
    // the row's end, keeping the columns of all rows aligned.
    L += v.iLength;
  }
  if (ILASTCHAR) *ILASTCHAR = L;
}

// Blanks the quantity's field in every problem row that holds the marker, and
// clears its screen flag when every problem row held it.
void BLANKMISSINGVAL(std::string_view name, int64 n) {
  // The properties come from the catalogue by name; S is the field's first column, W its width,
  // IVAR its catalogue index.
  int64 S = 0, W = 0, IVAR = 0;
  std::string code(3, ' ');
  RESULTS_ROUTINES::GETVARIABLEPROPERTIES(name, {.iStart = &S, .iLength = &W, .FileCode = &code, .IVAR = &IVAR});
  Buffer* buffer = buffer_of(code);
  // A quantity whose table code is none of the five tables is left alone.
  if (buffer == nullptr) return;
  // Starts true so that a run with no problem rows (n = 0) also clears the flag; row 0, the
  // header, is never read here.
  bool ALLBLANK = true;
  for (int64 k = 1; k <= n; ++k) {
    const bool missing = blank_marker((*buffer)(k), S, W, [&] {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error: unable to read a value for ',A,' from the results',/,1X,'output for problem ',I4,"
                  "', from positions ',I4,' to ',I4,/,1X,'of the buffer with extension name \"',A,'\". Stop in "
                  "routine',/,1X,'ForScreen.')",
                  fort::trim(name), k, S, S + W - 1, fort::trim(code));
    });
    // One problem with a real value keeps the quantity's column on the page; its marked rows are
    // blanked all the same.
    if (!missing) ALLBLANK = false;
  }
  // Clearing the flag removes the column from ADDTOLINE and from flagged, so a table whose every
  // flagged quantity is cleared here before FORSCREEN calls flagged is not shown.
  if (ALLBLANK) RESULTSVARIABLES(IVAR).Screen = 'n';
}

// A run without result buffers (or with fewer rows than problems) has nothing
// to show: reading them would run past their end.
void check_buffers(int64 n) {
  for (const Section& s : kSections) {
    const Buffer& b = *s.buffer;
    // Row 0 must exist as the header row and rows up to n as the problems, since every later step
    // indexes rows 0 to n without further checks.
    if (!b.allocated() || b.lbound(1) != 0 || b.ubound(1) < n) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error: the results of the ',I4,' problems are not held in the',/,1X,'result buffers, so no "
                  "column output can be shown. Stop in',/,1X,'routine ForScreen.')",
                  n);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
  }
}

// The number of solid blocks to show: blocks 1, 2, ... as long as some problem
// fills the block.
int64 solids_present(int64 n) {
  using namespace RESULTS_RELATED;
  int64 count = 0;
  for (int64 j = 1; j <= nSolidsBlocks; ++j) {
    // Block j starts iLengthSolids columns after block j - 1, from iStartSolids.
    const int64 start = iStartSolids + (j - 1) * iLengthSolids;
    bool filled = false;
    for (int64 k = 1; k <= n && !filled; ++k) {
      filled = !blank(columns(BUFFERS_ROUTINES::BUFFER_2A(k), start, start + iLengthSolids - 1));
    }
    // Counting stops at the first block empty in every problem: with blocks 1 and 2 filled, 3
    // empty and 4 filled, two blocks are shown.
    if (!filled) break;
    ++count;
  }
  return count;
}

void heading(const Section& s, int64 number) {
  // Two blank records before table 1 and three before each later one.
  for (int e = 0; e < (number == 1 ? 2 : 3); ++e) page("");
  // The number is written in one digit (I1), enough for the five tables.
  fort::write(fort::units::kStdOut, "(1X,'<span class=\"header\">Column Output (',I1,'): ',A,/,1X,'</span>',A,/)",
              number, s.title, std::string(static_cast<std::size_t>(s.hyphens), '-'));
}

void table_row(int64 k, std::string_view LINEOUT) {
  // The leading blank and the label come before the escaped, right-trimmed line.
  page(" " + COUNTER(k) + STRING_ROUTINES::HTMLESCAPE(fort::trim(LINEOUT)));
}

// Table 1: the fixed columns iFail to nCall, the flagged .r2a quantities and
// the solid blocks. A solid volume that holds the marker is blanked first.
void section_one(int64 n, int64 nSolidsShown) {
  using namespace RESULTS_RELATED;
  Buffer& b = BUFFERS_ROUTINES::BUFFER_2A;
  // fort::index gives a 1-based position, 0 when absent; the fixed columns run from "iFail" up to
  // the column before the pressure header.
  const int64 first = fort::index(b(0), "iFail"), pressure = fort::index(b(0), "P ");
  // With "iFail" at 3 and "P " at 40 the fixed part is columns 3 to 39; without a pressure header
  // after it, fixedEnd falls before first and the fixed part is empty.
  const int64 fixedEnd = first > 0 && pressure > first ? pressure - 1 : first - 1;
  std::string LINEOUT;
  for (int64 k = 0; k <= n; ++k) {
    std::string& row = b(k);
    LINEOUT.assign(columns(row, first, fixedEnd));
    LINEOUT.resize(kLineLength, ' ');
    // Length 37 in that example; 0 when either header is missing, matching the empty fixed part.
    int64 ICURRENTLENGTH = first > 0 ? fixedEnd - first + 1 : 0;
    ADDTOLINE(LINEOUT, "T2A", row, &ICURRENTLENGTH);
    if (nSolidsShown > 0) {
      // The header row (k = 0) has no values to test, so only problem rows have their solid
      // volumes checked.
      for (int64 j = 1; k >= 1 && j <= nSolidsShown; ++j) {
        const int64 block = iStartSolids + (j - 1) * iLengthSolids;
        if (blank(columns(row, block, block + iLengthSolids - 1))) continue;
        // The volume follows the amount field inside each block.
        const int64 volume = block + SOLIDSFIELDWIDTHS(1);
        // Blanks the marker in the buffer row itself, so the volume column shows blank for a solid
        // without molar volume data.
        blank_marker(row, volume, SOLIDSFIELDWIDTHS(2), [&] {
          fort::write(UNITS::nUnit_Err,
                      "(/,1X,'Error: unable to read a volume of a solid number ',I2,/,1X,'from the results output "
                      "for problem ',I4,', starting at ',/,1X,'position ',I5,' in Buffer_2a. Stop in routine "
                      "ForScreen.')",
                      j, k, volume);
        });
      }
      // All shown blocks, filled or not, are copied as one run of columns, the header row's
      // included, so every row keeps the same layout.
      const int64 width = iLengthSolids * nSolidsShown;
      place(LINEOUT, ICURRENTLENGTH, columns(row, iStartSolids, iStartSolids + width - 1), width);
    }
    table_row(k, LINEOUT);
  }
}

void other_section(const Section& s, int64 n) {
  std::string LINEOUT;
  for (int64 k = 0; k <= n; ++k) {
    // Later tables have no fixed part: the line starts blank and fields are placed from column 1.
    LINEOUT.assign(kLineLength, ' ');
    ADDTOLINE(LINEOUT, s.code, (*s.buffer)(k));
    table_row(k, LINEOUT);
  }
}

bool flagged(std::string_view code) {
  for (int64 i = 1; i <= nResultsVariables; ++i) {
    const RESULTS_RELATED::ResultVariable& v = RESULTSVARIABLES(i);
    if (v.Screen == 'y' && v.FileCode == code) return true;
  }
  return false;
}

// Paragraph numbers follow the same skip of unshown tables as the headings of FORSCREEN, so
// "Section n" always names the table headed "Column Output (n)".
void closing(const bool (&shown)[5]) {
  page(kOpenDiv);
  // Called after the closing pre tag has been written; the page text from here on is ordinary
  // markup.
  GENERAL_ROUTINES::PREFORMATTED(false);
  page("");
  page(kSection1Lead);
  page(std::string(kSection1LanguageBefore) + std::string(kLanguage) + std::string(kSection1LanguageAfter));
  page(kSection1Listing);
  int64 ISECTIONCOUNTER = 2;
  for (int s = 1; s < 5; ++s) {
    if (!shown[s]) continue;
    page("");
    fort::write(fort::units::kStdOut, "(1X,'<p><span class=\"header\"><b>Section ',I1,'</b></span>. ',A)",
                ISECTIONCOUNTER, kSections[s].paragraph);
    ++ISECTIONCOUNTER;
  }
  page("");
  // An address from the installation, escaped all the same: a '&' in it must
  // stand as a character reference inside the attribute.
  const std::string link = std::string(PATHSWWWUSE::WWWPaths(2).trimmed()) + "info/tests.html";
  // The address stands between the double quotes of the href attribute, escaped.
  page(std::string(kErrorCodesBefore) + '"' + STRING_ROUTINES::HTMLESCAPE(link) + '"' + std::string(kErrorCodesAfter));
  page(kCloseDiv);
}

}  // namespace

void FORSCREEN(int64 nProblems) {
  const int64 n = nProblems;
  // Must come before any buffer row is read.
  check_buffers(n);
  const int64 nSolidsShown = solids_present(n);
  // Before table 1 is written: clearing RH(ZSR)'s flag here drops its column from every row of
  // table 1.
  BLANKMISSINGVAL("RH(ZSR)", n);
  page(" <pre>");
  // Set after the opening pre tag and cleared again in closing, around all tables.
  GENERAL_ROUTINES::PREFORMATTED(true);
  int64 ISECTIONCOUNTER = 1;
  // Table 1 is always shown; the others are set in the loop and passed to closing so that its
  // paragraphs match the headings.
  bool shown[5] = {true, false, false, false, false};
  heading(kSections[0], ISECTIONCOUNTER);
  section_one(n, nSolidsShown);
  for (int s = 1; s < 5; ++s) {
    // The flag is taken before the blanking: a table whose only columns go
    // keeps its heading and header row.
    shown[s] = flagged(kSections[s].code);
    if (!shown[s]) continue;
    for (std::string_view name : kSections[s].missing) {
      if (!name.empty()) BLANKMISSINGVAL(name, n);
    }
    // Incremented only for shown tables: with tables 1, 3 and 5 shown they are headed 1, 2 and 3.
    ++ISECTIONCOUNTER;
    heading(kSections[s], ISECTIONCOUNTER);
    other_section(kSections[s], n);
  }
  closing(shown);
}

}  // namespace SCREEN_ROUTINES
