#include "driver/gibbsmain.h"

#include <exception>
#include <string>
#include <string_view>

#include "common/controlanddiagnostics.h"
#include "driver/files_routines.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/modesofuse.h"
#include "common/string_routines.h"
#include "pipeline/readcalcprint_routines.h"
#include "solutes/model_files.h"
#include "common/units.h"
#include "input/getdata_routines.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/species.h"
#include "common/wwwuse.h"
#include "web/buffers_routines.h"
#include "cgi/graphics_routines.h"
#include "cgi/screen_routines.h"
#include "cgi/www_routines.h"
#include "web/modeldefinition_www.h"
#include "web/wwwgetlinein_routines.h"

namespace {

using CONTROLANDDIAGNOSTICS::iProblem;

// The form data of a web run.
std::string WWWLINEIN(20000, ' ');

bool in_group(std::string_view id, std::initializer_list<std::string_view> group) {
  for (std::string_view g : group)
    if (id == g) return true;
  return false;
}

// The content-type line of the page, as the server's platform takes it ("":
// a platform that is sent none).
std::string_view page_header_layout() {
  const std::string_view platform = fort::trim(PlatformId);
  if (in_group(platform, {"win32", "win64", "cygwin"})) return "(' Content-type: text/html',/,/)";
  if (in_group(platform, {"linux", "macos", "unix"})) return "('Content-type: text/html',/,/)";
  return "";
}

// Start-up of a web run, before any other output: the units, paths, the
// content-type line, the form, the model and the results unit.
void start_web_run() {
  FILES_ROUTINES::UNITSANDFILES(1);
  FILES_ROUTINES::WWWSETPATHS(WWWServer);
  GENERAL_ROUTINES::WRITEPAGEHEADER(page_header_layout());
  int64 length = 0;
  WWWGETLINEIN_ROUTINES::WWWGETLINEIN(WWWLINEIN, length);
  MODELDEFINITION::WWWREADMODEL(fort::trim(WWWLINEIN));
  GETDATA_ROUTINES::WWWREADPARAMETERS(fort::trim(WWWLINEIN));
  // The page begins before the results file is made, so that a results
  // folder that cannot take it is told on a whole page. The frameset of
  // graph output allows no text before it: a graph run holds its messages
  // until it knows whether its page is the frameset or a refusal.
  const std::string_view output = fort::trim(WWWUSE::wwwOutputMode);
  if (output == "normal" || output == "column") {
    GENERAL_ROUTINES::WRITEPAGEHEAD();
  } else if (output == "graph") {
    GENERAL_ROUTINES::HOLDMESSAGES();
  }
  FILES_ROUTINES::UNITSANDFILES(2);
}

// The problems of dozi.dat, one per line, until "END" or the end of the file.
void run_batch() {
  fort::FChar<GETDATA_ROUTINES::kLineLength> LINE;
  int64 ENDOFFILE = 0;
  iProblem = 0;
  for (;;) {
    ++iProblem;
    GETDATA_ROUTINES::GETLINE(LINE, ENDOFFILE);
    if (ENDOFFILE != 0) return;
    READCALCPRINT_ROUTINES::READCALCANDPRINT(" ", fort::trim(LINE));
  }
}

// Closes and deletes the web run's temporary results file; a failure is noted
// on the page and ends the run.
void delete_temporary_results(std::string_view output) {
  const int IERR = GENERAL_ROUTINES::REMOVETEMPORARYRESULTS();
  if (IERR > 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'(Note: in output mode \"',A,'\" the system has been unable to',/,1X,'delete the temporary "
                "file to which the normal results',/,1X,'output has been written. IOSTAT = ',I3,'. Stop in main',/,"
                "1X,'program.)')",
                output, IERR);
    fort::stop_run(1);
  }
}

// The problems of one web form: a single problem, a batch of lines or a
// parametric series, then the usage record and the output of the results.
void run_web() {
  real ElapsedTime = 0;
  int64 NWWWPROBLEMS = 0;
  fort::FArray<int64, 1> ISTARTLINE("ISTARTLINE", 100);
  fort::FArray<int64, 1> IENDLINE("IENDLINE", 100);
  const std::string_view input = fort::trim(WWWUSE::wwwInputMode);
  const std::string_view output = fort::trim(WWWUSE::wwwOutputMode);
  const std::string_view form = fort::trim(WWWLINEIN);

  GENERAL_ROUTINES::TIMER("start");
  if (input == "parametric") {
    WWW_ROUTINES::WWWPARAMETRICCALCS(form);
    // The points of the series, lowered by the series when it ended early.
    NWWWPROBLEMS = WWW_ROUTINES::ParametricPoints;
  } else if (input == "interactive") {
    NWWWPROBLEMS = 1;
    iProblem = 1;
    // The column and graph output read the result buffers: a single problem
    // needs them as much as a batch does.
    if (output == "column" || output == "graph") BUFFERS_ROUTINES::CREATEBUFFERS(NWWWPROBLEMS);
    READCALCPRINT_ROUTINES::READCALCANDPRINT(form, " ");
  } else if (input == "batch") {
    WWW_ROUTINES::WWWTEXTAREA(form, ISTARTLINE, IENDLINE, NWWWPROBLEMS);
    if (output == "column" || output == "graph") BUFFERS_ROUTINES::CREATEBUFFERS(NWWWPROBLEMS);
    const int64 p = fort::index(WWWLINEIN, "&tf=");
    const std::string_view before = std::string_view(WWWLINEIN).substr(0, static_cast<std::size_t>(p));
    // Each line as typed, its commas kept: they part its values as blanks
    // do, and a decimal comma among them is told as in the input file; a
    // mark sent as an escape ("%21") is the mark typed, so a message shows
    // it and counts the positions of the line as the user wrote it.
    const std::string_view typed = WWWGETLINEIN_RELATED::FormAsTyped;
    for (iProblem = 1; iProblem <= NWWWPROBLEMS; ++iProblem) {
      READCALCPRINT_ROUTINES::READCALCANDPRINT(
          before, WWWGETLINEIN_ROUTINES::DECODELEFTESCAPES(
                      fort::substr(typed, ISTARTLINE(iProblem), IENDLINE(iProblem))));
    }
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - failed to recognise the value of wwwInputMode',/,1X,'(',A,'). Stop in the main "
                "program.')",
                STRING_ROUTINES::HTMLESCAPE(input));
    // The common stop removes the temporary results file and closes the page.
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  GENERAL_ROUTINES::TIMER("stop", &ElapsedTime);
  FILES_ROUTINES::USAGE(NWWWPROBLEMS, ElapsedTime, SPECIES::nNeutrals - 2);

  if (output == "column") {
    SCREEN_ROUTINES::FORSCREEN(NWWWPROBLEMS);
    BUFFERS_ROUTINES::REMOVEBUFFERS();
    delete_temporary_results(output);
  } else if (output == "graph") {
    GRAPHICS_ROUTINES::FORGRAPH(NWWWPROBLEMS);
    // The frameset stands on the page: a later note follows it there. Up to
    // the end of the run nothing more takes memory.
    GENERAL_ROUTINES::RELEASEMESSAGES();
    delete_temporary_results(output);
    GENERAL_ROUTINES::PAGEWHOLE();
    return;
  }
  if (output == "normal" || output == "column") {
    fort::write(fort::units::kStdOut, "(' </body></html>')");
    GENERAL_ROUTINES::PAGEWHOLE();
  }
}

// An organic activity model keeps its message in a file of its own, and its
// stop leaves the page open. A web run keeps those files in memory
// (MODEL_FILES::lInMemory): out of the web user's reach, seen by no other
// run, and needing no folder; the message that ended the run is read back
// onto the page. It stands in a preformatted block, as it was written: its
// lines, their leading blanks and the columns of a listing are as the model
// made them, and a line of an input file that it shows is shown as it is.
void show_model_message() {
  for (const MODEL_FILES::StopMessage& m : MODEL_FILES::STOPMESSAGES()) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'<font color=\"red\"><b>Error</b></font> - ',A,' of the organic compounds ended',/,1X,"
                "'the run with this message:',/)",
                m.model);
    if (!GENERAL_ROUTINES::INPREFORMATTED()) {
      fort::write(UNITS::nUnit_Err, "(1X,'<pre>')");
      GENERAL_ROUTINES::PREFORMATTED(true);
    }
    for (const std::string& l : m.lines) fort::write(UNITS::nUnit_Err, "(A)", GENERAL_ROUTINES::SHOWNINPUT(l));
    // Kept in memory, a message is always read back whole; were it not, the
    // page would say so rather than show part of it as all.
    if (m.status > 0)
      fort::write(UNITS::nUnit_Err, "(/,1X,'Error - the rest of the message cannot be read back: ',A,'.')",
                  fort::units::refusal_reason(m.status));
  }
}

// The calculation of a web run. A stop that left the page open (that of an
// organic activity model) shows the model's message and closes the page as
// the common stop does.
void calculate_web() {
  try {
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
    run_web();
  } catch (const fort::StopRun&) {
    if (GENERAL_ROUTINES::PAGECLOSED()) throw;
    show_model_message();
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

// A web run that an unexpected failure ends (no memory left, say) gets the
// page that every stop gives, its message on it: the header and the head of
// the page where they are not yet all out, the message, the closing block.
// The main program's own report of such a failure would miss the head and
// the end of the page, and in a graph run, which holds its messages, would
// not show at all. Standard error, the server's log, hears of it too. Once
// the page is whole (its end or the frameset is out, the temporary results
// file gone), nothing more goes on it: the main program tells the failure on
// standard error alone, and the files that the run keeps stay.
void web_run() {
  auto unexpected = [](std::string_view what) {
    GENERAL_ROUTINES::PAGEBEGUN(page_header_layout());
    fort::report_unexpected(what, STRING_ROUTINES::HTMLESCAPE(what));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  };
  try {
    start_web_run();
    calculate_web();
  } catch (const fort::StopRun&) {
    throw;
  } catch (const std::exception& e) {
    if (GENERAL_ROUTINES::PAGECLOSED() || GENERAL_ROUTINES::PAGEISWHOLE()) throw;
    unexpected(e.what());
  } catch (...) {
    if (GENERAL_ROUTINES::PAGECLOSED() || GENERAL_ROUTINES::PAGEISWHOLE()) throw;
    unexpected(fort::kUnknownException);
  }
}

}  // namespace

void GIBBSMAIN() {
  if constexpr (MODESOFUSE::ModeIsWww) {
    web_run();
    return;
  }
  FILES_ROUTINES::UNITSANDFILES(1);
  if constexpr (MODESOFUSE::ModeIsFile) {
    MODELDEFINITION::READMODEL();
  } else {
    // A calling program of the "dll" setting hands its problems to the
    // pipeline directly; the program itself has nothing to run.
    fort::write(fort::units::kStdOut,
                "(/,1X,'Error - failed to find a valid value of Mode (',A,'). Stop',/,1X,'in the E-RAZ main "
                "program.')",
                fort::trim(MODESOFUSE::Mode));
    fort::stop_run(1);
  }
  MODELDEFINITION::SETMODEL();
  ASSIGNBASETHERMOVALUES();
  run_batch();
}
