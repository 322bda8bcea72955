#include "common/general_routines.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "common/modesofuse.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "common/wwwuse.h"

namespace GENERAL_ROUTINES {

// ------------------------------------------------------------ stop, time stamp, timer

namespace {

// The page of the web run has been closed by the common stop.
bool lPageClosed = false;
// The page of the web run is inside a preformatted section.
bool lPreformatted = false;

// The records of the page's header and of its head that are out so far, and
// whether the page is whole.
std::size_t iHeaderOut = 0;
std::size_t iHeadOut = 0;
bool lPageWhole = false;

// The unit that holds the messages of a graph run, kept in memory; whether
// the run holds them, and the records read back from it so far.
constexpr int64 kHeldUnit = 108;
bool lHolding = false;
std::vector<std::string> heldRecords;

// The web run's temporary results file ("": none), and the files that its
// graph output has made so far, which a stop deletes.
std::string sTemporaryResults;
std::vector<std::string> graphFiles;

void open_held_unit() {
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Scratch;
  // Kept in memory: the open and every write succeed.
  fort::units::open(kHeldUnit, "", how);
}

// The end of the web page after a fatal error, on the error unit: the
// preformatted section that the message stands in is ended first, and a
// message outside one (a refusal before the first report) gets no end tag
// without its start.
void write_page_trailer() {
  lPageClosed = true;
  if (lPreformatted) fort::write(UNITS::nUnit_Err, "(1X,'</pre>')");
  lPreformatted = false;
  fort::write(UNITS::nUnit_Err,
              "(1X,'<p style=\"font-family:Arial,Helvetica,Verdana,sans-serif\"><strong>Comment:</strong> the error ',"
              "'message above comes from the code that carries out the calculations, and the error ',"
              "'is serious enough to require termination of the program.</p>',/,"
              "1X,'<p style=\"font-family:Arial,Helvetica,Verdana,sans-serif\">In most cases errors are the ',"
              "'result of input data that is invalid in some way, for example a charge imbalance in ',"
              "'the ionic composition of the system, or a temperature or relative humidity outside ',"
              "'the valid range. In parametric calculations the range given may take the ',"
              "'calculation into an invalid region of composition or ambient conditions.</p>',/,"
              "1X,'<p style=\"font-family:Arial,Helvetica,Verdana,sans-serif\">If you believe that the ',"
              "'termination is due to a data error, please use the back button of your browser to ',"
              "'return to the input page, re-enter the data and run the model again. Otherwise please ',"
              "'report the problem to the contact given on the input page.</p>',/,"
              "1X,'<br /><hr width=\"75%\" />',/,1X,'</body></html>')");
}

// The web run's temporary results file, if it has one: deleted, a failure
// noted on the page.
void remove_temporary_results_file() {
  const int st = REMOVETEMPORARYRESULTS();
  if (st > 0) {
    // A paragraph: after the end of a preformatted section, never an end
    // without its start.
    if (lPreformatted) fort::write(UNITS::nUnit_Err, "(1X,'</pre>')");
    lPreformatted = false;
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'<p style=\"font-family:Arial,Helvetica,Verdana,sans-serif\">(Note: in output mode "
                "\"',A,'\" the system has been unable to',/,1X,'delete the temporary file to which the normal "
                "results',/,1X,'output has been written. IOSTAT = ',I3,'.)</p>')",
                fort::trim(WWWUSE::wwwOutputMode), st);
  }
}

// Deletes a file of the run by its name, closing `unit` first where the file
// is still open on it (a refused write has closed it already); the status of
// the deletion. It takes no memory.
int remove_run_file(int64 unit, const std::string& name) {
  return fort::units::connected_to(unit, name) ? fort::units::close(unit, true) : fort::units::remove_file(name);
}

// The records that LAYOUT makes, on standard output from the OUT-th on, OUT
// counting each as it goes: written again, only what was not yet out follows.
void write_counted(std::string_view LAYOUT, std::size_t& OUT) {
  if (LAYOUT.empty()) return;
  const std::vector<std::string> records = fort::format_records(LAYOUT);
  for (; OUT < records.size(); ++OUT) {
    if (const int st = fort::units::write_record(fort::units::kStdOut, records[OUT]); st != 0)
      fort::write_failed(fort::units::kStdOut, st);
  }
}

constexpr std::string_view kPageHead =
    "(' <html><head><title>E-RAZ Output</title> ',/,1X,' <style type=\"text/css\">',/,1X,'   body "
    "{font-family: courier,monospace; color: black; ','         background: #FFFFF0;}',/,1X,'   "
    "span.header {color: #000099;}',/,1X,'   span.info {color: #666666;}',/,1X,'   h3 "
    "{font-family:arial,helvetica,verdana,sans-serif;',/,1X,'       color:#191970; "
    "text-align:center;}',/,1X,' </style> <body>',/,1X,' <h3><em>E-RAZ</em>&nbsp;&nbsp;Model&nbsp;&nbsp;"
    "Results</h3>')";

// The graph files of a run that is stopped, the last made first: the list
// file, made first, holds the stem against other runs until the others are
// gone. A file that cannot be deleted is left; the page tells of the failure
// that stopped the run.
void remove_graph_files() {
  while (!graphFiles.empty()) {
    remove_run_file(UNITS::nUnit_Graph, graphFiles.back());
    graphFiles.pop_back();
  }
}

// A refused write of one of the run's files in the results folder is told as
// a refusal of the folder, whichever routine wrote the record. A record too
// long for its file is a fault of the program, told as such.
bool tell_results_folder_failure(int64 unit, int status, std::string_view closing) {
  if (status == fort::units::kErrEor) return false;
  const std::string name = fort::units::name_of(unit);
  const bool own =
      name == sTemporaryResults || std::find(graphFiles.begin(), graphFiles.end(), name) != graphFiles.end();
  if (name.empty() || !own) return false;
  RESULTSFOLDERREFUSED("write to", name, status, closing);
  return true;
}

}  // namespace

void WWWSTOPPROGRAM(std::optional<std::string_view> Message) {
  if constexpr (MODESOFUSE::ModeIsWww) {
    remove_temporary_results_file();
    remove_graph_files();
    if (lHolding) {
      // A refusal of graph output: a whole page, as normal and column output give.
      const std::vector<std::string> held = HELDMESSAGES();
      RELEASEMESSAGES();
      WRITEPAGEHEAD();
      for (const std::string& record : held) fort::write(fort::units::kStdOut, "(A)", record);
    }
    write_page_trailer();
  } else {
    if (Message) fort::write(fort::units::kStdOut, "(A)", fort::trim(*Message));
    if constexpr (MODESOFUSE::ModeIsDll) {
      fort::write(UNITS::nUnit_Err, "(/,1X,A,/,1X,72('-'))", fort::trim(STRTIMESTAMP().view()));
    }
  }
  // A fatal error must not look like a normal end to whoever started the run.
  fort::stop_run(1);
}

void WRITEFAILED(int64 unit, int status, std::string_view routine) {
  fort::report_write_failure(unit, status, "Stop in routine " + std::string(routine) + ".", UNITS::nUnit_Err);
  WWWSTOPPROGRAM();
}

void FLUSHRESULTS() {
  using namespace UNITS;
  // The tables first: a run stopped between two of these writes may leave a
  // table a problem ahead of the report, never the report ahead of a table.
  for (const int64 unit : {nUnit_R2a, nUnit_R2b, nUnit_R3a, nUnit_R3b, nUnit_Rs4, nUnit_Rs1}) {
    if (unit <= 0) continue;
    if (const int st = fort::units::flush(unit); st > 0) WRITEFAILED(unit, st, "FlushResults");
  }
}

void WRITEWRAPPED(int64 UNIT, std::string_view TEXT, std::size_t WIDTH) {
  std::string line;
  std::size_t at = 0;
  while (at < TEXT.size()) {
    const std::size_t end = std::min(TEXT.find(' ', at), TEXT.size());
    const std::string_view word = TEXT.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > WIDTH) {
      fort::write(UNIT, "(1X,A)", line);
      line.clear();
    }
    if (!word.empty()) line += (line.empty() ? "" : " ") + std::string(word);
    at = end + 1;
  }
  if (!line.empty()) fort::write(UNIT, "(1X,A)", line);
}

namespace {

// The elapsed-time clock: microseconds of a steady clock, never negative.
constexpr int64 kClockRate = 1000000;
constexpr int64 kClockMax = INT64_MAX;

int64 clock_count() {
  const auto t = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<int64>(std::chrono::duration_cast<std::chrono::microseconds>(t).count());
}

}  // namespace

void TIMER(std::string_view Switch, real* ElapsedTime) {
  const std::string_view s = fort::trim(Switch);
  if (s == "start") {
    iStartCount = clock_count();
    return;
  }
  if (s == "stop" && iStartCount >= 0) {
    const int64 count = clock_count();
    const int64 diff = count - iStartCount;
    // A count below the start count means the clock wrapped past its maximum.
    const int64 ticks = diff >= 0 ? diff : kClockMax - iStartCount + count;
    if (ElapsedTime) *ElapsedTime = static_cast<real>(ticks) / static_cast<real>(kClockRate);
    iStartCount = -99;
    return;
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - the value of Switch (start or stop) is not',/,1X,'recognised, or the value is "
              "''stop'' and the elapsed time',/,1X,'counter has not yet been started for this count. Stop in',/,1X,"
              "'routine Timer.')");
  WWWSTOPPROGRAM();
}

void LOCAL_DATE_AND_TIME(fort::FChar<8>& date, fort::FChar<10>& time) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const int64 millis =
      static_cast<int64>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  fort::write_internal(date, "(I4.4,I2.2,I2.2)", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  fort::write_internal(time, "(3I2.2,'.',I3.3)", local.tm_hour, local.tm_min, local.tm_sec, millis);
}

fort::FChar<100> TIMESTAMP_TEXT(std::string_view date, std::string_view time) {
  std::string s = "Time stamp: ";
  s.append(fort::substr(time, 1, 2)).append(":").append(fort::substr(time, 3, 4)).append(":");
  s.append(fort::substr(time, 5, 6)).append(" on ").append(fort::substr(date, 7, 8)).append("/");
  s.append(fort::substr(date, 5, 6)).append("/").append(fort::substr(date, 3, 4));
  return fort::FChar<100>(s);
}

fort::FChar<100> STRTIMESTAMP() {
  fort::FChar<8> date;
  fort::FChar<10> time;
  LOCAL_DATE_AND_TIME(date, time);
  return TIMESTAMP_TEXT(date.view(), time.view());
}

// ------------------------------------------------------------ items of a line

int64 NUMSUBSTRINGS(std::span<char> LINEIN) {
  const std::string adjusted = fort::adjustl(std::string_view(LINEIN.data(), LINEIN.size()));
  std::copy(adjusted.begin(), adjusted.end(), LINEIN.begin());
  // Only the count is returned, so a line may hold any number of items.
  auto separator = [](char c) { return c == ' ' || c == ','; };
  int64 count = 0;
  for (std::size_t i = 0; i < LINEIN.size(); ++i) {
    if (!separator(LINEIN[i]) && (i == 0 || separator(LINEIN[i - 1]))) ++count;
  }
  return count;
}

// ------------------------------------------------------------ amounts and variables

real MOLES_AIR(real T, real P, real V) {
  // 44.615768 mol of air per m3 at 273.15 K and 1 atm.
  return ((V * 44.615768Q) * 273.15Q / T) * P;
}

void FIND_VARIABLE(const fort::FRef<int64, 2>& LIST_VARIABLES, int64 iType, int64 iSpecies, bool& found,
                   int64& position) {
  found = false;
  position = -99;
  const int64 n = LIST_VARIABLES(iType, 0);
  for (int64 i = 1; i <= n; ++i) {
    if (LIST_VARIABLES(iType, i) == iSpecies) {
      found = true;
      position = i;
      return;
    }
  }
}

real EXPAND_SERIES(real X, real B) {
  if (X > B) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - value of X (',E12.4,') above allowed',/,1X,'bound (',E11.4,'). Stop in "
                "Expand_Series.')",
                X, B);
    WWWSTOPPROGRAM();
  }
  // ln(1 + z) to the ninth power of z, with z = x/B - 1.
  constexpr real c2 = -1.0Q / 2, c3 = 1.0Q / 3, c4 = -1.0Q / 4, c5 = 1.0Q / 5;
  constexpr real c6 = -1.0Q / 6, c7 = 1.0Q / 7, c8 = -1.0Q / 8, c9 = 1.0Q / 9;
  const real x = fort::max(X, -B);
  const real z = x / B - 1.0Q;
  const real s = z * (1.0Q + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * (c6 + z * (c7 + z * (c8 + z * c9))))))));
  return fort::log(B) + s;
}

void reset_state() {
  iStartCount = -99;
  lPageClosed = false;
  lPreformatted = false;
  lHolding = false;
  heldRecords.clear();
  sTemporaryResults.clear();
  graphFiles.clear();
  iHeaderOut = 0;
  iHeadOut = 0;
  lPageWhole = false;
  fort::set_write_failure_teller(nullptr);
}

bool PAGECLOSED() { return lPageClosed; }

void PREFORMATTED(bool OPEN) { lPreformatted = OPEN; }

bool INPREFORMATTED() { return lPreformatted; }

void WRITEPAGEHEADER(std::string_view LAYOUT) { write_counted(LAYOUT, iHeaderOut); }

void WRITEPAGEHEAD() { write_counted(kPageHead, iHeadOut); }

void PAGEBEGUN(std::string_view HEADERLAYOUT) {
  WRITEPAGEHEADER(HEADERLAYOUT);
  if (!lHolding) WRITEPAGEHEAD();
}

void PAGEWHOLE() {
  lPageWhole = true;
  fort::set_error_unit(fort::units::kStdErr);
}

bool PAGEISWHOLE() { return lPageWhole; }

void HOLDMESSAGES() {
  open_held_unit();
  heldRecords.clear();
  lHolding = true;
  UNITS::nUnit_Err = kHeldUnit;
  fort::set_error_unit(kHeldUnit);
}

const std::vector<std::string>& HELDMESSAGES() {
  if (!lHolding) return heldRecords;
  // Read back, then held afresh. The unit is not moved while they are read,
  // nor is anything dropped before they are all taken: a read that runs out
  // of memory leaves every record held, the message of that failure to
  // follow them.
  std::vector<std::string> records = fort::units::scratch_records(kHeldUnit);
  heldRecords.reserve(heldRecords.size() + records.size());
  for (std::string& record : records) heldRecords.push_back(std::move(record));
  open_held_unit();
  return heldRecords;
}

void RELEASEMESSAGES() {
  if (!lHolding) return;
  fort::units::close(kHeldUnit);
  heldRecords.clear();
  lHolding = false;
  UNITS::nUnit_Err = fort::units::kStdOut;
  fort::set_error_unit(fort::units::kStdOut);
}

int CREATERUNFILE(int64 UNIT, std::string_view PATH, bool TEMPORARY) {
  // The record's memory first: between the file's creation and its record
  // nothing may fail.
  std::string name(PATH);
  if (!TEMPORARY) graphFiles.reserve(graphFiles.size() + 1);
  const int st = fort::units::open(
      UNIT, name,
      fort::units::OpenOptions{fort::units::Status::New, fort::units::Position::Rewind, fort::units::Action::Write, 0});
  if (st != 0) return st;
  if (TEMPORARY) {
    sTemporaryResults.swap(name);
  } else {
    graphFiles.push_back(std::move(name));
  }
  fort::set_write_failure_teller(tell_results_folder_failure);
  return 0;
}

void KEEPGRAPHFILES() { graphFiles.clear(); }

void RESULTSFOLDERREFUSED(std::string_view action, std::string_view PATH, int status, std::string_view closing) {
  const std::size_t cut = PATH.rfind('/') + 1;  // 0 for a name without a folder
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - unable to ',A,' the file ',A,' in the results folder',/,1X,A,': ',A,"
              "' (IOStat = ',I6,').',/,1X,'Column and graph output keep the results of a run in that folder: it must "
              "exist,',/,1X,'the web server must be allowed to write to it, and it must have room',/,1X,'for them. "
              "Please report this to the contact given on the input page;',/,1X,'normal output does not use the "
              "folder. ',A)",
              action, STRING_ROUTINES::HTMLESCAPE(PATH.substr(cut)), STRING_ROUTINES::HTMLESCAPE(PATH.substr(0, cut)),
              fort::units::refusal_reason(status), static_cast<int64>(status), closing);
}

int REMOVETEMPORARYRESULTS() {
  if (sTemporaryResults.empty()) return 0;
  const int st = remove_run_file(UNITS::nUnit_Rs1, sTemporaryResults);
  sTemporaryResults.clear();
  return st;
}

std::string SHOWNINPUT(std::string_view TEXT) {
  std::string shown = STRING_ROUTINES::PRINTABLE(TEXT);
  if constexpr (MODESOFUSE::ModeIsWww) shown = STRING_ROUTINES::HTMLESCAPE(shown);
  return shown;
}

}  // namespace GENERAL_ROUTINES
