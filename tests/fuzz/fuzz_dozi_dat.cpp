// The whole input file of a batch run, in-process: the header up to the model
// line and the "#####" line, the model's set-up, then the problem lines one
// after another through the input driver, which reads, checks and builds each
// problem. The solution is not part of this target: a problem ends once it is
// built.
//
// Input: the bytes of the input file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "driver/files_routines.h"
#include "fuzz_support.h"
#include "input/getdata_related.h"
#include "input/getdata_routines.h"
#include "input/input_routines.h"
#include "input/primaryamounts_routines.h"
#include "optimiser/sqp_machine.h"
#include "platform/farray.h"
#include "platform/fstop.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/hydratesdefinitions_data.h"
#include "thermo/infdilactcoeffs_data.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/scalefactors_data.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"
#include "thermo/workandbounds_data.h"

namespace {

// The problems of one input that are run at most: enough for every state
// carried from one problem to the next, few enough to keep an input fast.
constexpr int64 kMaxProblems = 40;

// Every module the input touches, back to the start of a run.
void reset_run() {
  fort::units::reset_state();
  UNITS::reset_state();
  CONTROLANDDIAGNOSTICS::reset_state();
  GENERAL_ROUTINES::reset_state();
  MODELDEFINITION::reset_state();
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  REFERENCE3::reset_state();
  SPECIES::reset_state();
  CHARGES::reset_state();
  THERMODATA::reset_state();
  HYDRATESDEFINITIONS_DATA::reset_state();
  INFDILACTCOEFFS_DATA::reset_state();
  PITZIONORGPARAS_DATA::reset_state();
  SCALEFACTORS_DATA::reset_state();
  WORKANDBOUNDS_DATA::reset_state();
  EXTRAPROPERTIES_ROUTINES::reset_state();
  PRIMARYAMOUNTS_DATA::reset_state();
  PRIMARYAMOUNTS_ROUTINES::reset_state();
  GETDATA_RELATED::reset_state();
  INPUT_ROUTINES::reset_state();
  SQP::reset_state();  // the start-up names the optimiser's message units
}

// The run's working folder while one input runs: the scratch folder, where
// the start-up makes the files of a batch run and where no organic compound
// file is ever found. (Findings are written by libFuzzer from within an input
// too: give it an absolute -artifact_prefix, as run_targets.sh does.)
class InScratchFolder {
 public:
  InScratchFolder() : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(eraz_fuzz::scratch_dir());
  }
  ~InScratchFolder() { std::filesystem::current_path(saved_); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

// Whether the last stop was the one of the component count, which follows the
// building of a problem and is not part of every build: the problem was read
// and built, and the run goes on as it would once the count is there.
bool stopped_after_building() {
  fort::units::flush(UNITS::nUnit_Err);
  const std::string text = eraz_fuzz::file_text(fort::units::name_of(UNITS::nUnit_Err));
  constexpr std::string_view tail = "Stop in routine CalcNumComponents.\n";
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct ProblemArrays {
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};
  void clear() {
    LIST.fill(0);
    MOLES.fill(0);
    OPT.fill(0);
    AR.fill(-99);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InScratchFolder folder;
  reset_run();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  eraz_fuzz::write_file(eraz_fuzz::scratch_path("dozi.dat"), bytes);
  if (eraz_fuzz::stops([] {
        FILES_ROUTINES::UNITSANDFILES(1);
        MODELDEFINITION::READMODEL();
        MODELDEFINITION::SETMODEL();
        ASSIGNBASETHERMOVALUES();
      })) {
    fort::units::reset_state();
    return 0;
  }

  ProblemArrays p;
  fort::FChar<GETDATA_ROUTINES::kLineLength> LINE;
  int64& iProblem = CONTROLANDDIAGNOSTICS::iProblem;
  for (iProblem = 1; iProblem <= kMaxProblems; ++iProblem) {
    int64 ENDOFFILE = 0;
    if (eraz_fuzz::stops([&] { GETDATA_ROUTINES::GETLINE(LINE, ENDOFFILE); }) || ENDOFFILE != 0) break;
    p.clear();
    const bool stopped = eraz_fuzz::stops([&] {
      INPUT_ROUTINES::INPUT(p.RH, p.T, p.P, p.V, p.MOLES, p.OPT, p.LIST, p.AR, " ", fort::trim(LINE));
    });
    if (!stopped) continue;
    if (!stopped_after_building()) break;
    // What the driver does after the component count.
    if (eraz_fuzz::stops([&] { PRIMARYAMOUNTS_ROUTINES::ASSIGNPRIMARIESTOTALS(p.MOLES); })) break;
    INPUT_ROUTINES::lFirstCall = false;
  }
  fort::units::reset_state();
  return 0;
}
