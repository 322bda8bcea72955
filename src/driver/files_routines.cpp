#include "driver/files_routines.h"

#include "common/file_names.h"

#include <cstdlib>
#include <string>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/modesofuse.h"
#include "common/pathswwwuse.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "optimiser/sqp_machine.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "input/getdata_related.h"
#include "solutes/model_files.h"
#include "common/wwwuse.h"
#include "web/www_routines_data.h"

namespace FILES_ROUTINES {

namespace {

using fort::units::Action;
using fort::units::OpenOptions;
using fort::units::Position;
using fort::units::Status;

// Opens a file of the run or ends it with a message on `messageUnit`.
void open_checked(int64 unit, std::string_view name, const OpenOptions& how, int64 messageUnit) {
  const int st = fort::units::open(unit, name, how);
  if (st == 0) return;
  fort::write(messageUnit,
              "(/,1X,'Error - unable to open the file ',A,'. IOStat = ',I6,'. Stop in',/,1X,'routine "
              "UnitsAndFiles.')",
              name, st);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The files of a batch run. The input is opened first, so that a run without
// its input stops before it touches the results of an earlier run; every
// output file is emptied, so that a table can never show an earlier run's
// lines as this run's results.
void open_batch_files() {
  using namespace UNITS;
  const OpenOptions output{Status::Replace, Position::Rewind, Action::Write, 0};
  open_checked(nUnit_Dat, "dozi.dat", OpenOptions{Status::Old, Position::Rewind, Action::Read, 1300},
               fort::units::kStdErr);
  // The error file of the "dll" setting is only created here, never written:
  // the report takes the error unit over.
  open_checked(nUnit_Err, "dozi.err", OpenOptions{Status::Unknown, Position::AsIs, Action::Write, 0},
               fort::units::kStdErr);
  // The report of a problem reaches its file only after the problem's table
  // lines (FLUSHRESULTS), however long it is.
  OpenOptions report = output;
  report.held = true;
  open_checked(nUnit_Rs1, "dozi.rs1", report, fort::units::kStdErr);
  fort::set_error_unit(nUnit_Err);

  struct TableFile {
    int64 unit;
    std::string_view name;
    int64 recl;
  };
  const TableFile tables[] = {{nUnit_R2a, "dozi.r2a", 3774}, {nUnit_R2b, "dozi.r2b", 3323},
                              {nUnit_R3a, "dozi.r3a", 2962}, {nUnit_R3b, "dozi.r3b", 2598},
                              {nUnit_Rs4, "dozi.rs4", 863},  {nUnit_Rs5, "dozi.rs5", 2470},
                              {nUnit_Adv, "dozi.adv", 0}};
  for (const TableFile& f : tables) {
    open_checked(f.unit, f.name, OpenOptions{Status::Replace, Position::Rewind, Action::Write, f.recl}, nUnit_Err);
  }
  // The diagnostic listings, only when the diagnostics setting is on.
  if (CONTROLANDDIAGNOSTICS::Diagnostics) open_checked(nUnit_Dia, "dozi.dia", output, nUnit_Err);
}

// The temporary results file of the column and graph output. A name already
// taken (a concurrent run, or the same time of day) is never reused: the
// number of the stem is advanced until a free name is found. The file is
// the run's own from its creation, so the common stop removes it by name.
void open_temporary_results_file() {
  fort::FChar<8> stem;
  GENERATENAME(stem);
  int64 number = 0;
  fort::read_internal(stem.sub(2, 8), "(I7)", number);
  const std::string dir(fort::trim(PATHSWWWUSE::WWWPaths(6)));
  int st = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = dir + std::string(fort::trim(stem)) + ".tmp";
    st = GENERAL_ROUTINES::CREATERUNFILE(UNITS::nUnit_Rs1, name, true);
    if (st == 0) return;
    if (!fort::units::exists(name)) break;
    number = (number + 1) % 10000000;
    fort::write_internal(stem, "('T',I7.7)", number);
  }
  // A folder that is missing, that the server may not write to or that is
  // full is the site's to mend: the message names it, and whom to tell.
  GENERAL_ROUTINES::RESULTSFOLDERREFUSED("create", dir + std::string(fort::trim(stem)) + ".tmp", st,
                                         "Stop in routine UnitsAndFiles.");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The units of the optimiser's error and advisory messages (-1: none).
void set_optimiser_units(int64 errorUnit, int64 advisoryUnit) {
  SQP::MSGERU(1, errorUnit);
  SQP::MSGADU(1, advisoryUnit);
}

}  // namespace

void UNITSANDFILES(int64 iAction) {
  using namespace UNITS;
  if (iAction == 1) {
    nUnit_Org = 110;
    nUnit_Graph = 120;
    if constexpr (MODESOFUSE::ModeIsWww) {
      // The page is the error unit from the start: a run that fails at once
      // tells it there too.
      nUnit_Err = 6;
      fort::set_error_unit(nUnit_Err);
      nUnit_Dia = 6;
      set_optimiser_units(-1, -1);
      nUnit_Usage = 101;
      // The page shows an organic model's message: each run keeps its own.
      MODEL_FILES::lInMemory = true;
    } else if constexpr (MODESOFUSE::ModeIsFile) {
      nUnit_Dat = 101;
      nUnit_Err = 102;
      nUnit_Rs1 = 102;
      nUnit_R2a = 103;
      nUnit_R2b = 113;
      nUnit_R3a = 104;
      nUnit_R3b = 114;
      nUnit_Rs4 = 105;
      nUnit_Dia = 107;
      nUnit_Adv = 109;
      nUnit_Rs5 = 111;
      set_optimiser_units(nUnit_Err, nUnit_Adv);
      open_batch_files();
      MODEL_FILES::nUnitRunErr = nUnit_Err;
    } else {
      nUnit_Err = 102;
      nUnit_Dia = 102;
      const int st = fort::units::open(nUnit_Err, "dozi.err",
                                       OpenOptions{Status::Unknown, Position::Append, Action::Write, 0});
      if (st != 0) {
        fort::write(fort::units::kStdOut,
                    "(/,1X,'Error - unable to open a file for error and diagnostics',/,1X,'output. IOStat = ',I6,'. "
                    "stop in routine UnitsandFiles.')",
                    st);
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
      fort::set_error_unit(nUnit_Err);
      set_optimiser_units(-1, -1);
      MODEL_FILES::nUnitRunErr = nUnit_Err;
    }
    return;
  }
  if (iAction == 2) {
    if constexpr (MODESOFUSE::ModeIsWww) {
      const std::string_view mode = fort::trim(WWWUSE::wwwOutputMode);
      if (mode == "normal") {
        nUnit_Rs1 = 6;
      } else if (mode == "column" || mode == "graph") {
        nUnit_Rs1 = 102;
        open_temporary_results_file();
      } else {
        fort::write(nUnit_Err,
                    "(/,1X,'Error - the value of wwwOutputMode (',A,') is not ',/,1X,'recognised. Stop in routine "
                    "UnitsandFiles.')",
                    STRING_ROUTINES::HTMLESCAPE(mode));
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
    }
    return;
  }
  fort::write(nUnit_Err, "(/,1X,'Error - value of iAction (',I3,') not valid. Stop in',/,1X,'routine UnitsAndFiles.')",
              iAction);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void WWWSETPATHS(std::string_view WWWServer) {
  const std::string label(fort::strip(WWWServer));
  auto& P = PATHSWWWUSE::WWWPaths;
  if (label == "yskserver" || label == "wbqserver") {
    P(1) = "/cgi-bin/plotgraph";
    P(2) = "/~eraz/";
    P(3) = "/~eraz/temp/";
    P(4) = "/home/eraz/public_html/";
    P(5) = "/home/eraz/public_html/temp/";
    P(6) = "/home/eraz/public_html/temp/";
  } else if (label == "localpc") {
    for (int64 i = 1; i <= 6; ++i) P(i) = SITEPATH(i);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the server name entered in WWWServer (',A,') has',/,1X,'not been recognised. Stop in "
                "routine SetPaths.')",
                label);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

fort::FChar<5> CALCULATION_CODE(std::string_view inputMode, int64 ParametricType, int64 InteractiveType) {
  static constexpr std::string_view parametric[4] = {"(T  )", "(rhw)", "(ion)", "(lap)"};
  static constexpr std::string_view interactive[3] = {"(sim)", "(com)", "(aqu)"};
  const std::string mode = fort::fpad(inputMode, 5);  // the first five characters
  if (mode == "param" && ParametricType >= 1 && ParametricType <= 4) return parametric[ParametricType - 1];
  if (mode == "inter" && InteractiveType >= 1 && InteractiveType <= 3) return interactive[InteractiveType - 1];
  // Another input mode, or a type outside the table: no code.
  return fort::FChar<5>();
}

int USAGE_RECORD(std::string& record, std::string_view what, int64 nProblems, std::string_view output,
                 std::string_view date, std::string_view time, real ElapsedTime, int64 nOrganics,
                 std::string_view remote) {
  std::string when;
  when.append(fort::substr(date, 7, 8)).append("-").append(fort::substr(date, 5, 6)).append("-");
  when.append(fort::substr(date, 3, 4)).append(" ").append(fort::substr(time, 1, 2)).append(":");
  when.append(fort::substr(time, 3, 4)).append(":").append(fort::substr(time, 5, 6));
  const std::string host = " - " + std::string(fort::trim(remote));
  const int st = fort::write_internal(record, "(1X,A,T26,I4,1X,2A,' - Elapsed: ',F8.4,' - Organics: ',I2,A)", what,
                                      nProblems, output, when, ElapsedTime, nOrganics, host);
  // The usage type comes from the request and the remote party from the
  // server, as sent: a control character among them (a line break above all)
  // would split the record or forge another. Each stands as "?", so a run
  // keeps one line, its columns in place.
  for (char& c : record) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return st;
}

void USAGE(int64 nProblems, real ElapsedTime, int64 nOrganics, std::optional<std::string_view> CALCCODES,
           std::optional<std::string_view> OUTPUTMODE, std::string* UsageString) {
  if constexpr (MODESOFUSE::ModeIsFile) return;

  auto environment = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  std::string remote = environment("REMOTE_HOST");
  if (fort::len_trim(remote) < 5) remote = environment("REMOTE_ADDR");
  remote = fort::fpad(remote, 200);  // the text kept of the remote party
  fort::FChar<8> date;
  fort::FChar<10> time;
  GENERAL_ROUTINES::LOCAL_DATE_AND_TIME(date, time);
  const std::string ident(MODELDEFINITION::ModelId.view());

  if constexpr (MODESOFUSE::ModeIsWww) {
    const std::string input = fort::fpad(WWWUSE::wwwInputMode.view(), 5);
    const fort::FChar<5> code =
        CALCULATION_CODE(input, WWW_ROUTINES::ParametricType, GETDATA_RELATED::InteractiveType);
    const std::string what =
        ident + ": " + input + std::string(code.view()) + "(" + std::string(WWWUSE::wwwUsageType.sub(1, 2)) + ")";
    const std::string output = fort::fpad(WWWUSE::wwwOutputMode.view(), 6) + " - ";
    const std::string name = std::string(fort::trim(PATHSWWWUSE::WWWPaths(4))) + "radivu.rec";
    int st = fort::units::open(UNITS::nUnit_Usage, name, OpenOptions{Status::Old, Position::Append, Action::Write, 0});
    // A note on the error unit: the page itself, or for a graph run held
    // for its pages, since no text may stand before their frameset.
    if (st >= 1) {
      fort::write_list(UNITS::nUnit_Err, "Error opening the E-RAZ usage records file, IOSTAT =", st);
      return;
    }
    std::string record(200 + 120, ' ');
    st = USAGE_RECORD(record, what, nProblems, output, date.view(), time.view(), ElapsedTime, nOrganics, remote);
    if (st == 0) st = fort::units::write_record(UNITS::nUnit_Usage, fort::trim(record));
    if (st >= 1) {
      fort::write_list(UNITS::nUnit_Err, "Error writing to E-RAZ usage records file, IOSTAT =", st);
    } else {
      fort::units::close(UNITS::nUnit_Usage);
    }
  } else {
    if (UsageString == nullptr) {
      fort::write(UNITS::nUnit_Err,
                  "(1X,'The optional argument UsageString is not present, and it is',/,1X,'not possible to write a "
                  "usage record (dll case) in routine',/,1X,'Usage. Continue execution...')");
      return;
    }
    std::string codes = "(   )(   )";
    if (CALCCODES) {
      const std::string c = fort::fpad(*CALCCODES, 6);
      codes = "(" + c.substr(0, 3) + ")(" + c.substr(3, 3) + ")";
    }
    const std::string what = ident + ": dll" + codes;
    const std::string output = fort::fpad(OUTPUTMODE.value_or(""), 6) + " - ";
    const int st =
        USAGE_RECORD(*UsageString, what, nProblems, output, date.view(), time.view(), ElapsedTime, nOrganics, remote);
    if (st != 0) fort::write_list(fort::units::kStdOut, "Error writing to E-RAZ usage record string, IOSTAT =", st);
  }
}

}  // namespace FILES_ROUTINES
