#include "common/modeldefinition.h"

#include <array>
#include <string>

#include "common/general_routines.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/funits.h"

namespace MODELDEFINITION {

std::string_view model_type(std::string_view name, const std::array<std::string_view, 4>& models) {
  static constexpr std::string_view types[4] = {"trop", "trop", "25oC", "friese"};
  const std::string upper = STRING_ROUTINES::UPPERCASE(name);
  for (std::size_t k = 0; k < 4; ++k) {
    if (fort::feq(upper, models[k])) return types[k];
  }
  return "";
}

namespace {

// Reads lines of dozi.dat until one contains `text`, which it returns; at the
// end of the file or on a read error writes `message` (a layout taking the
// file name and the read status) and ends the run. The header is free text:
// a line longer than the record length of the problem lines is read whole.
std::string read_header_until(std::string_view text, std::string_view message) {
  std::string line;
  for (;;) {
    const int st = fort::units::read_record(UNITS::nUnit_Dat, line);
    if (st != 0 && st != fort::units::kErrEor) {
      fort::write(UNITS::nUnit_Err, message, "dozi.dat", st);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    if (fort::index(line, text) > 0) return line;
  }
}

}  // namespace

void READMODEL() {
  // A header without the prompt line is told what the line must hold.
  const std::string line = read_header_until(
      kModelPrompt,
      "(/,1X,'Error - there has been a read error, or end of file, while',/,1X,'reading file ',A,' to find the name "
      "of the chemical model',/,1X,'being used. IOStat = ',I4,'. The program looks for a line',/,1X,'that holds, "
      "in these letters,',/,1X,'\"" + std::string(kModelPrompt) + "\"',/,1X,'followed by the name of the model: "
      "Model I, Model II, Model III',/,1X,'or Model IV. Stop in routine ReadModel.')");

  // The name is everything after the prompt on its line: a name that stands
  // far to the right is read whole, never cut into another model's name.
  const std::size_t after = static_cast<std::size_t>(fort::index(line, kModelPrompt) - 1) + kModelPrompt.size();
  const std::string field(fort::strip(std::string_view(line).substr(after)));
  const std::string_view type = model_type(field, {"MODEL I", "MODEL II", "MODEL III", "MODEL IV"});
  if (type.empty()) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the model name that has been entered (',A,') is not',/,1X,'recognised: after the "
                "prompt of the header give one of \"Model I\",',/,1X,'\"Model II\", \"Model III\" or \"Model "
                "IV\" (in capitals or not).',/,1X,'Stop in routine ReadModel.')",
                STRING_ROUTINES::PRINTABLE(field));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  ModelName = type;

  read_header_until("#####",
                    "(/,1X,'Error - there has been a read error, or end of file, while',/,1X,'reading file ',A,' to "
                    "find the string of \"#####\" that marks',/,1X,'the start of the input data. IOStat = ',I4,'. "
                    "Stop in',/,1X,'routine ReadModel.')");
}

void SETMODEL() {
  const bool trop = ModelName == "trop";
  const bool at25 = ModelName == "25oC";
  const bool friese = ModelName == "friese";
  if (!trop && !at25 && !friese) {
    fort::write(fort::units::kStdOut,
                "(/,1X,'Error - model name (',A,') not recognised. Stop in routine',/,1X,'SetModel in module "
                "ModelDefinition.')",
                fort::trim(ModelName));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  ModelId = trop ? "E-RAZTr" : at25 ? "E-RAZ25" : "E-RAZFr";
  auto& L = ModelLimits;
  L(1) = kLowestRH;
  L(2) = kHighestRH;
  // Just outside the nominal range, so that its ends pass; "25oC" only near 298.15 K.
  L(3) = at25 ? 298.14999Q : kLowestTemperature;
  L(4) = at25 ? 298.15001Q : kHighestTemperature;
  L(5) = 0.01Q;
  L(6) = 2;
  L(7) = 0.1Q;
  L(8) = 10;
  if (friese) {
    // Its compositions' lower temperature passes within the same 0.00001 K.
    L(9) = 263.14999Q;
    L(10) = 0.6Q;
  }
  L(11) = 1.0e4Q;
  L(12) = 1.0e-24Q;
  L(13) = 1.0e-10Q;
  L(14) = 2.0e5Q;
  L(15) = 1.0e-24Q;
  L(16) = 1.0e-10Q;
}

void reset_state() {
  ModelName = "";
  ModelId = "";
  ModelLimits.fill(0);
}

}  // namespace MODELDEFINITION
