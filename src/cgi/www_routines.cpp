#include "cgi/www_routines.h"

#include <algorithm>
#include <span>
#include <string>
#include <tuple>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/number_tests.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "pipeline/readcalcprint_routines.h"
#include "input/getdata_related.h"
#include "input/getdata_routines.h"
#include "input/input_routines.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "thermo/charges.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/reference1.h"
#include "thermo/species.h"
#include "common/wwwuse.h"
#include "web/buffers_routines.h"
#include "web/wwwform_refusals.h"
#include "web/wwwreaddata_routines.h"

namespace WWW_ROUTINES {

namespace {

using GETDATA_RELATED::ParametricStart;
using GETDATA_RELATED::ParametricStop;
using GETDATA_RELATED::ParametricVar1;
using GETDATA_RELATED::ParametricVar2;

// The mark that opens the first line of every error paragraph of the page.
#define ERROR_MARK "'<font color=\"red\"><b>Error</b></font> -"

// The line break of a text area as the decoder leaves it.
constexpr std::string_view kLineBreak = "%0D%0A";

std::string_view output_mode() { return WWWUSE::wwwOutputMode.trimmed(); }

// Writes a paragraph to the error unit and ends the run.
template <class... A>
[[noreturn]] void refuse(std::string_view fmt, const A&... a) {
  fort::write(UNITS::nUnit_Err, fmt, a...);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace

// ============================================================ batch text area

void WWWFINDSTART(std::string_view TEXT, int64 POSITION, int64& ISTART, bool& ENDOFDATA) {
  const int64 n = static_cast<int64>(TEXT.size());
  int64 p = std::max<int64>(POSITION, 1);
  while (p <= n) {
    if (TEXT[static_cast<std::size_t>(p - 1)] == ' ') {
      ++p;
    } else if (TEXT.substr(static_cast<std::size_t>(p - 1)).starts_with(kLineBreak)) {
      p += static_cast<int64>(kLineBreak.size());
    } else {
      ISTART = p;
      ENDOFDATA = false;
      return;
    }
  }
  ISTART = 0;
  ENDOFDATA = true;
}

void WWWTEXTAREA(std::string_view LineIn, const fort::FRef<int64, 1>& ISTARTLINE, const fort::FRef<int64, 1>& IENDLINE,
                 int64& NWWWPROBLEMS) {
  GETDATA_ROUTINES::WWWREADPREVPAGELOCATION(LineIn);

  // The text area is the value of the key "tf": searched with its "&", as the
  // main program cuts the form, so a key or value ending in "tf" is no start.
  const int64 marker = fort::index(LineIn, "&tf=");
  if (marker == 0) {
    refuse("(/,1X," ERROR_MARK " unable to find the marker indicating the start of',/,1X,'the text area box in "
           "LineIn. Stop in routine',/,1X,'wwwTextArea.')");
  }
  const int64 begin = marker + 4;
  const int64 close = fort::index(fort::substr(LineIn, begin), "&");
  if (close == 0) {
    refuse("(/,1X," ERROR_MARK " unable to find the marker indicating the end of',/,1X,'the text area box in "
           "LineIn. Stop in routine',/,1X,'wwwTextArea.')");
  }
  const int64 end = begin + close - 2;
  const std::string_view area = LineIn.substr(0, static_cast<std::size_t>(end));

  bool ENDOFDATA = false;
  WWWFINDSTART(area, begin, ISTARTLINE(1), ENDOFDATA);
  if (ENDOFDATA) {
    refuse("(/,1X," ERROR_MARK " unable to find the start the data for the first',/,1X,'problem in the text area "
           "box. Stop in routine',/,1X,'wwwTextArea.')");
  }
  NWWWPROBLEMS = 0;
  for (int64 k = 1; k <= kMaxWebProblems && NWWWPROBLEMS == 0; ++k) {
    const int64 d = fort::index(fort::substr(area, ISTARTLINE(k)), kLineBreak);
    if (d == 0) {
      IENDLINE(k) = end;
      NWWWPROBLEMS = k;
      break;
    }
    IENDLINE(k) = ISTARTLINE(k) + d - 2;
    int64 next = 0;
    WWWFINDSTART(area, IENDLINE(k) + 1, next, ENDOFDATA);
    if (ENDOFDATA) {
      NWWWPROBLEMS = k;
    } else if (k == kMaxWebProblems) {
      refuse("(/,1X," ERROR_MARK " the number of problems to be solved must not',/,1X,'exceed ',I4,'. Stop in "
             "routine wwwTextArea.')",
             kMaxWebProblems);
    } else {
      ISTARTLINE(k + 1) = next;
    }
  }

  const std::string_view mode = output_mode();
  const int64 least = mode == "graph" ? kFewestGraphPoints : 1;
  if (NWWWPROBLEMS < least) {
    refuse("(/,1X," ERROR_MARK " the number of problems to be solved (',I4,')',/,1X,'must lie between ',I2,' and ',"
           "I4,' for \"',A,'\" type output.',/,1X,'Stop in routine wwwTextArea.')",
           NWWWPROBLEMS, least, kMaxWebProblems, mode);
  }
}

// ============================================================ lifted air parcel

namespace {

constexpr real kMolarMassAir = 28.97Q;      // dry air, g/mol
constexpr real kMolarMassWater = 18.0152Q;  // g/mol
constexpr real kCpAir = 29.17279Q;          // dry air, J/(mol K)
constexpr real kCpWater = 33.5Q;            // water vapour, J/(mol K)
constexpr real kGasConstant = 8.3144Q;      // J/(mol K)
constexpr real kGramsPerKg = 1000;

}  // namespace

void HEATCAPACITYAIR(real T, real P, real RH, real& CPAIR, real& CVAIR) {
  const real PH2O = RH * CHEMMODEL_ROUTINES::PH2O_WATER(T);
  const real PAIR = P - PH2O;
  const real MAIR = ((PAIR / P) * kMolarMassAir + (PH2O / P) * kMolarMassWater) / kGramsPerKg;  // kg/mol
  CPAIR = ((PAIR / P) * kCpAir + (PH2O / P) * kCpWater) / MAIR;
  CVAIR = CPAIR - kGasConstant / MAIR;
}

void LAPSERATE(real T1, real V1, real RH1, real P1, real P, real& T, real& V, real& RH) {
  real CPAIR = 0, CVAIR = 0;
  HEATCAPACITYAIR(T1, P1, RH1, CPAIR, CVAIR);
  const real H2OFRACTION = RH1 * CHEMMODEL_ROUTINES::PH2O_WATER(T1) / P1;
  const real GAMMA = CPAIR / CVAIR;
  const real k = (GAMMA - 1) / GAMMA;
  T = T1 * powq(P / P1, k);
  RH = P * H2OFRACTION / CHEMMODEL_ROUTINES::PH2O_WATER(T);
  V = ((P1 / P) * T / T1) * V1;
}

// ============================================================ parametric series

namespace {

constexpr std::string_view kCaller = "wwwParametricCalcs";
// Atmospheres per millibar: the binary128 nearest to 1/1013.25.
constexpr real kAtmPerMbar = 1 / 1013.25Q;
// The solid list holds every solid species a problem may have.
constexpr int64 kMaxSolids = 60;
// Organic compounds a form may describe.
constexpr int64 kMaxCompounds = 20;

// The problem of the form as the series varies it.
struct Problem {
  real T = 0, P = 0, V = 0, WATER = 0;
  fort::FArray<real, 2> MOLES{"MOLES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS", 9, 60};
  int64 nCompounds = 0;
  fort::FArray<real, 1> ORGAMOUNTS{"ORGAMOUNTS", kMaxCompounds};
  fort::FArray<int64, 1> ORGGASOPTIONS{"ORGGASOPTIONS", kMaxCompounds};
  fort::FArray<int64, 1> ORGSOLIDOPTIONS{"ORGSOLIDOPTIONS", kMaxCompounds};
  fort::FArray<int64, 1> ORGMIXEDOPTIONS{"ORGMIXEDOPTIONS", kMaxCompounds};
  fort::FArray<int64, 1> ORGDISSOCOPTIONS{"ORGDISSOCOPTIONS", kMaxCompounds};
  fort::FArray<int64, 1> ORGLIQLIQOPTIONS{"ORGLIQLIQOPTIONS", kMaxCompounds};
  fort::FArray<int64, 1> ORGSALTOPTIONS{"ORGSALTOPTIONS", kMaxCompounds};
  int64 NSOLIDS = 0;
  fort::FArray<int64, 1> ISOLIDS{"ISOLIDS", kMaxSolids};
};

// A refusal of the series: `text` names the form's fields, their values as
// typed, and what to write in their place; `after` follows it (a note).
[[noreturn]] void refuse_series(const std::string& text, std::string_view after = {}) {
  WWWFORM_REFUSALS::REFUSE(text, after);
}

// The value of form field `key` as the user typed it; where the form leaves
// it out or blank, the number it reads as (`number`).
std::string typed(std::string_view LineIn, std::string_view key, const std::string& number) {
  return WWWFORM_REFUSALS::SHOWN(WWWFORM_REFUSALS::TYPEDVALUE(LineIn, key), number);
}
std::string typed(std::string_view LineIn, std::string_view key, real x) {
  return typed(LineIn, key, std::string(fort::strip(fort::format("(ES11.4)", x))));
}
std::string typed(std::string_view LineIn, std::string_view key, int64 n) {
  return typed(LineIn, key, fort::format("(I0)", n));
}

// The range of the series as the form gives it; with its kind where the
// limits are those of the kind.
std::string series_range(std::string_view LineIn, bool kind = true) {
  static constexpr std::string_view kKinds[4] = {"temperature", "relative humidity or water", "ion substitution",
                                                 "altitude"};
  std::string s = "(form fields ";
  if (kind && ParametricType >= 1 && ParametricType <= 4)
    s += "parametric_type, " + typed(LineIn, "parametric_type", ParametricType) + ", " +
         std::string(kKinds[static_cast<std::size_t>(ParametricType - 1)]) + ", ";
  return s + "parametric_start, " + typed(LineIn, "parametric_start", ParametricStart) + ", and parametric_stop, " +
         typed(LineIn, "parametric_stop", ParametricStop) + ")";
}

// The refusal of a range outside [low, high] in `unit`, with the advice.
[[noreturn]] void range_refused(std::string_view LineIn, real low, real high, std::string_view unit,
                                std::string_view advice, std::string_view after = {}) {
  refuse_series("the initial and final values of the series " + series_range(LineIn) + " must lie between " +
                    std::string(fort::strip(fort::format("(F10.4)", low))) + " and " +
                    std::string(fort::strip(fort::format("(F10.4)", high))) + " " + std::string(unit) + ". " +
                    std::string(advice),
                after);
}

bool outside(real low, real high) {
  using NUMBER_TESTS::GREATER;
  using NUMBER_TESTS::LESS;
  return LESS(ParametricStart, low) || LESS(ParametricStop, low) || GREATER(ParametricStart, high) ||
         GREATER(ParametricStop, high);
}

// The species (type, index) an ion code of the substitution series names:
// cations by their index, anions by minus theirs. Only the ions a problem
// line carries can be substituted.
bool ion_of_code(int64 code, int64& type, int64& index) {
  if (code > 0 && code <= std::min<int64>(3, SPECIES::nCations)) {
    type = 1;
    index = code;
    return true;
  }
  if (code < 0 && -code >= 2 && -code <= std::min<int64>(6, SPECIES::nAnions)) {
    type = 2;
    index = -code;
    return true;
  }
  return false;
}

// The ion codes a substitution takes, for the advice.
constexpr std::string_view kIonCodes =
    "two cations, 1 (H+), 2 (NH4+) or 3 (Na+), or two anions, -2 (SO4--), -3 (NO3-), -4 (Cl-), -5 (Br-) or -6 "
    "(OH-)";

std::string ion_name(int64 type, int64 index) {
  return STRING_ROUTINES::HTMLESCAPE(REFERENCE1::NAMES_SPECIES_R(type, index).trimmed());
}

// The note that follows the refusal of a series of relative humidities that
// reaches the highest the model takes.
constexpr std::string_view kSaturationNote =
    "(1X,'<p>Note that the relative humidity cannot be set to a value',/,1X,'of 1.0, which is "
    "the equilibrium value above pure water.',/,1X,'This is because systems at fixed relative "
    "humidity modelled',/,1X,'by this program must contain electrolytes. Such systems',/,1X,"
    "'would only approach equilibrium with a relative humidity of',/,1X,'1.0 if an infinite "
    "amount of liquid water were present.',/,1X,'For this reason the maximum permitted "
    "relative humidity is',/,1X,'set less than 1.0 by a small amount.</p>')";

// The checks of the series; the first that fails ends the run. Each names
// the form's fields and their values as typed, and what to write instead.
void check_series(std::string_view LineIn, Problem& p, int64& t1, int64& i1, int64& t2, int64& i2) {
  using MODELDEFINITION::ModelLimits;
  const std::string_view mode = output_mode();

  // The kind first: the other checks tell the limits of the kind.
  WWWFORM_REFUSALS::CHECKRANGE("parametric_type", WWWFORM_REFUSALS::TYPEDVALUE(LineIn, "parametric_type"),
                               ParametricType, 1, 4,
                               "the quantity that the series varies: 1 (temperature), 2 (relative humidity, or "
                               "total water), 3 (one ion in place of another) or 4 (altitude)");
  if (NUMBER_TESTS::EQUAL(ParametricStart, ParametricStop, 1.0e-6Q)) {
    refuse_series("the range of the x variable in the calculations " + series_range(LineIn, false) +
                  " must exceed a relative value of " + std::string(fort::strip(fort::format("(E11.4)", 1.0e-6Q))) +
                  ". Give a final value (parametric_stop) that differs from the initial one: the points run from the "
                  "one to the other.");
  }
  const int64 least = FEWESTPOINTS(mode);
  if (ParametricPoints < least || ParametricPoints > kMaxWebProblems) {
    refuse_series("the number of points to be calculated (" + typed(LineIn, "parametric_pnts", ParametricPoints) +
                  ", form field parametric_pnts) must lie between " + std::to_string(least) + " and " +
                  std::to_string(kMaxWebProblems) + " for \"" + std::string(mode) + "\" type output. Give a whole " +
                  "number of points from " + std::to_string(least) + " to " + std::to_string(kMaxWebProblems) + ".");
  }

  switch (ParametricType) {
    case 1:
      if (outside(ModelLimits(3), ModelLimits(4)))
        range_refused(LineIn, ModelLimits(3), ModelLimits(4), "K", "Give temperatures in kelvin within that range.");
      break;
    case 2:
      if (p.OPT(5, 1) == 1) {
        if (outside(ModelLimits(1), ModelLimits(2))) {
          const bool above = NUMBER_TESTS::GREATER(ParametricStart, ModelLimits(2)) ||
                             NUMBER_TESTS::GREATER(ParametricStop, ModelLimits(2));
          range_refused(LineIn, ModelLimits(1), ModelLimits(2), "relative humidity",
                        "Give relative humidities within that range, as fractions (0.8 for 80 %).",
                        above ? kSaturationNote : std::string_view());
        }
      } else if (!NUMBER_TESTS::GREATER(ParametricStart, 0) || !NUMBER_TESTS::GREATER(ParametricStop, 0)) {
        refuse_series("the initial and final values of the total moles of water in the system " +
                      series_range(LineIn) + " must both exceed zero. Give amounts of water, in mol, above zero.");
      }
      break;
    case 3: {
      const std::string var1 = typed(LineIn, "parametric_var1", ParametricVar1);
      const std::string var2 = typed(LineIn, "parametric_var2", ParametricVar2);
      if (outside(0, 100)) {
        refuse_series("the initial and final values of the series " + series_range(LineIn) +
                      " must lie between 0 and 100 mol%: the share of the first ion that the second replaces. Give "
                      "shares from 0 to 100.");
      }
      if ((ParametricVar1 < 0 && ParametricVar2 > 0) || (ParametricVar1 > 0 && ParametricVar2 < 0)) {
        refuse_series("the ions being substituted for one another (form fields parametric_var1, " + var1 +
                      ", and parametric_var2, " + var2 +
                      ") must be of the same charge type (both cations or both anions). Give " +
                      std::string(kIonCodes) + ".");
      }
      for (const auto& [code, key, shown] : {std::tuple{ParametricVar1, "parametric_var1", var1},
                                             std::tuple{ParametricVar2, "parametric_var2", var2}}) {
        int64 t = 0, i = 0;
        if (!ion_of_code(code, t, i)) {
          refuse_series("the ion code (" + shown + ", form field " + key +
                        ") names no ion of the input that can be substituted. Give " + std::string(kIonCodes) + ".");
        }
      }
      ion_of_code(ParametricVar1, t1, i1);
      ion_of_code(ParametricVar2, t2, i2);
      if (p.MOLES(t1, i1) <= 0) {
        const std::string_view key = GETDATA_ROUTINES::WWWAMOUNTKEY(t1, i1);
        const std::string amount =
            key.empty() ? "the form has no field for its amount"
                        : "its amount, form field " + std::string(key) + ", is " + typed(LineIn, key, p.MOLES(t1, i1));
        refuse_series("the ion that is being substituted for (" + ion_name(t1, i1) +
                      ", form field parametric_var1, " + var1 +
                      ") must be present in a non-zero amount in the initial mixture: " + amount + ". " +
                      (key.empty() ? std::string("Substitute for an ion whose amount the form gives.")
                                   : "Give an amount of it (form field " + std::string(key) +
                                         "), or substitute for an ion whose amount the form gives."));
      }
      if (t1 == t2 && i1 == i2) {
        refuse_series("the two ions being substituted (" + ion_name(t1, i1) + ", form fields parametric_var1, " +
                      var1 + ", and parametric_var2, " + var2 +
                      ") are identical. Give two different ions of the same charge type; the first must be present "
                      "in the initial mixture.");
      }
      break;
    }
    case 4:
      if (outside(kLowestParcelMbar, kHighestParcelMbar))
        range_refused(LineIn, kLowestParcelMbar, kHighestParcelMbar, "mbar", "Give pressures in mbar within that range.");
      // The parcel carries its water as a relative humidity.
      if (p.OPT(5, 1) != 1) {
        const std::string over_ice = p.OPT(5, 1) == -1 && GETDATA_RELATED::EQLWITHICE
                                         ? "; form field eql_ice, the humidity over ice, is ticked"
                                         : std::string();
        refuse_series("the altitude series takes the water value as the relative humidity of the air parcel: the "
                      "water option must be 1, a fixed relative humidity (form field h2og is " +
                      typed(LineIn, "h2og", p.OPT(5, 1)) + over_ice +
                      "). Give 1 in form field h2og and the relative humidity in form field water_var, with eql_ice "
                      "not ticked.");
      }
      ParametricStart = ParametricStart * kAtmPerMbar;
      ParametricStop = ParametricStop * kAtmPerMbar;
      break;
    default:
      break;
  }
}

// Freezing point of water, K: no ice above it.
constexpr real kIceBoundary = 273.15Q;

}  // namespace

void ERROR_PARAMETRICS(real RH, real T, real P, const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 iProblem,
                       fort::FChar<8>& ACTION, std::string_view StartTyped, std::string_view StopTyped) {
  using MODELDEFINITION::ModelLimits;
  constexpr real FAC = 0.00098692326671601278Q;  // 1 / 1013.25: atm to mbar by division
  const int64 u = UNITS::nUnit_Err;
  const int64 type = ParametricType;
  const int64 points = ParametricPoints;
  const real PMBAR = P / FAC;
  ACTION = "continue";

  // The closing line of the output mode and the action that goes with it.
  auto close_series = [&] {
    const std::string_view mode = WWWUSE::wwwOutputMode.trimmed();
    if (mode == "normal" || mode == "column") {
      fort::write(u,
                  "(1X,'No further calculations can be carried out, and the results',/,1X,"
                  "'for the first',I4,' problems are displayed on this page.')",
                  iProblem - 1);
      ACTION = "exit";
    } else if (mode == "graph") {
      fort::write(u,
                  "(1X,'The calculations for this graph cannot be completed, and no',/,1X,"
                  "'results have been retained.')");
      ACTION = "stop";
    }
  };

  // The series as the form gives it, for the suggestions: start and stop as
  // typed (in mbar for an altitude series, whose start and stop are in atm
  // once it runs).
  auto typed = [&](std::string_view text, real x) {
    return WWWFORM_REFUSALS::SHOWN(text, fort::strip(fort::format("(ES11.4)", type == 4 ? x / FAC : x)));
  };
  const std::string series = "form fields parametric_start, " + typed(StartTyped, ParametricStart) +
                             ", and parametric_stop, " + typed(StopTyped, ParametricStop);
  auto suggest = [&](const std::string& text) { GENERAL_ROUTINES::WRITEWRAPPED(u, "Suggestion: " + text); };

  // Lapse-rate points within the model's limits (a limit itself is within).
  if (type == 4) {
    const bool LTEST_T = T < ModelLimits(3) || T > ModelLimits(4);
    const bool LTEST_RH = RH < ModelLimits(1) || RH > ModelLimits(2);
    if (LTEST_T || LTEST_RH) {
      const std::string_view subject = LTEST_T && LTEST_RH ? "temperature and relative humidity"
                                       : LTEST_T           ? "temperature"
                                                           : "relative humidity";
      const std::string_view verb = LTEST_T && LTEST_RH ? "are" : "is";
      fort::write(u,
                  "(/,1X,'Error - on problem ',I4,' of a total of ',I4,' lapse rate',/,1X,"
                  "'calculations. Current conditions are:',/,1X,'    T = ',F6.2,' K,',/,1X,"
                  "'    P = ',F6.4,' atm [',F6.1,' mbar],',/,1X,'   RH = ',F6.4,'.',/,1X,"
                  "'The ',A,' above, determined by the lapse rate for the',/,1X,"
                  "'current pressure, ',A,' outside the range of model',/,1X,"
                  "'validity. The permitted ranges are: ',F6.2,'< T <',F6.2,' K,',/,1X,"
                  "'and ',F6.4,'< RH <',F6.4,'.')",
                  iProblem, points, T, P, PMBAR, RH, subject, verb, ModelLimits(3), ModelLimits(4), ModelLimits(1),
                  ModelLimits(2));
      close_series();
      suggest("change the pressures of the series (" + series +
              ", in mbar) or the initial state of the parcel (form fields temperature and water_var) to remain "
              "within model limits.");
      return;
    }
  }

  // A fixed humidity at or above that over ice where ice can form.
  const int64 water = OPTIONS_SPECIES(5, 1);
  const real RHICE = CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T);
  if (water == 1 && T < kIceBoundary && OPTIONS_SPECIES(4, 1) < 3) {
    if (RH >= RHICE) {
      // Which conditions the series varies (a composition series holds all three).
      std::string_view labelT = "(fixed)", labelP = "(fixed)", labelRH = "(fixed)";
      if (type == 1) {
        labelT = "(variable)";
      } else if (type == 2) {
        labelRH = "(variable)";
      } else if (type == 4) {
        labelT = labelRH = "(determined from lapse rate)";
        labelP = "(variable)";
      }
      fort::write(u,
                  "(/,1X,'Error - on problem ',I4,' of a total of ',I4,' parametric',/,1X,"
                  "'calculations. Current conditions are:',/,1X,'    T = ',F6.2,' K ',A,',',/,1X,"
                  "'    P = ',F6.4,' atm [',F6.1,' mbar] ',A,',',/,1X,'   RH = ',F6.4,' ',A,'.',/,1X,"
                  "'The system is being equilibrated to the RH above, which is',/,1X,"
                  "'greater than that above ice (',F6.4,') at this temperature.',/,1X,"
                  "'This is not possible in an equilibrium system in which ice',/,1X,'is able to form.')",
                  iProblem, points, T, labelT, P, PMBAR, labelP, RH, labelRH, RHICE);
      close_series();
      suggest("either change the specification of the problem to avoid ice formation (the series, " + series +
              ", or the relative humidity, form field water_var), or disable ice formation (form field ice, the "
              "option 3 or 4) to obtain results for systems supersaturated with respect to it.");
      return;
    }
  }

  // The humidity over ice where the model takes none: at and above the
  // freezing point, and just below it, where that humidity lies above the
  // greatest the model takes (the input would refuse the point).
  if (water == -1 && (T >= kIceBoundary || (type == 1 && (RHICE < ModelLimits(1) || RHICE > ModelLimits(2))))) {
    if (type != 1) {
      const std::string_view name = type == 2   ? "variable RH or water"
                                    : type == 3 ? "chemical composition"
                                    : type == 4 ? "lapse rate$"
                                                : "unknown$";
      fort::write(u,
                  "(/,1X,'Error - the temperature is greater than or equal to 273.15 K',/,1X,"
                  "'but the relative humidity is fixed to that over ice. The',/,1X,"
                  "'type of parametric calculation (',I3,') being carried out',/,1X,"
                  "'is: \"',A,'\". This error should only occur for \"variable',/,1X,"
                  "'temperature\" type calculations.',/,1X,'Stop in routine Error_Parametrics.')",
                  type, name);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    const real warmest = INPUT_ROUTINES::WARMEST_ICE_TEMPERATURE();
    fort::write(u,
                "(/,1X,'Error - on problem ',I4,' of a total of ',I4,' parametric',/,1X,"
                "'calculations for variable T. Current conditions are:',/,1X,'    T = ',F6.2,' K ',A,',',/,1X,"
                "'    P = ',F6.4,' atm [',F6.1,' mbar] ',A,'. ',/,1X,"
                "'The system is being equilibrated to the RH above ice,',/,1X,"
                "'but the temperature for this calculation is above ',F6.2,' K,',/,1X,"
                "'the warmest at which the model takes that humidity.')",
                iProblem, points, T, "(variable)", P, PMBAR, "(fixed)", warmest);
    close_series();
    // Water option -1 typed in h2og is undone there, not by the switch.
    const std::string fixed = GETDATA_RELATED::EQLWITHICE ? "form field eql_ice not ticked"
                                                          : "water option 1 in form field h2og";
    suggest("give temperatures of at most " + std::string(fort::strip(fort::format("(F6.2)", warmest))) +
            " K (" + series + "), or fix the relative humidity itself (" + fixed +
            ", and a humidity in form field water_var).");
  }
}

namespace {

// An integer of the problem line in a field of `width` characters; one that
// the field cannot hold is written whole, so that the line reader reads the
// value the form gives and the input refuses it as it refuses the same value
// of the interactive form, naming the form field and the value as typed
// (never a field of asterisks, which reads as no number at all).
std::string integer_field(int64 n, int64 width) {
  const std::string field = fort::format("(I" + std::to_string(width) + ")", n);
  return field.find('*') == std::string::npos ? field : fort::format("(I0)", n);
}

// A group of integers, each in two characters and followed by a blank.
std::string integer_group(std::span<const int64> values) {
  std::string text;
  for (const int64 n : values) text += integer_field(n, 2) + " ";
  return text;
}

// Writes one group of the problem line after its last non-blank character
// (from column 1 for the first group, which blanks the rest).
template <class... A>
void put_group(std::string& LINE, bool first, std::string_view group, std::string_view fmt, const A&... a) {
  const std::size_t from = first ? 0 : static_cast<std::size_t>(fort::len_trim(LINE));
  const fort::OutItem items[sizeof...(A) + 1] = {fort::detail::out_item(a)..., fort::OutItem{}};
  if (fort::write_internal_items(LINE.data() + from, LINE.size() - from, fmt,
                                 std::span<const fort::OutItem>(items, sizeof...(A))) != 0) {
    refuse("(/,1X," ERROR_MARK " failure when attempting to write ',A,/,1X,'to create a line of input data for "
           "parametric type',/,1X,'calculations. Stop in routine wwwParametricCalcs. The',/,1X,'content of the line "
           "assembled so far is printed below:',/,1X,'\"',A,'\"')",
           group, fort::trim(LINE));
  }
}

// The problem line of a point, in the layout of a line of the input file.
// Its reals keep their exponent letter whatever the exponent: a field with
// two exponent digits writes 1e-300 as 0.1000000000-299, which the line
// reader cannot take. Its integers fit their two or three characters where
// the value is one that the input takes.
void write_line(const Problem& p, std::string& LINE) {
  const auto& M = p.MOLES;
  const auto& O = p.OPT;
  put_group(LINE, true, "T, P, V, and water options", "(1X,3(E19.10E4,1X),A,1X,A,1X,E19.10E4)", p.T, p.P, p.V,
            integer_field(O(5, 1), 2), integer_field(O(3, 1), 2), p.WATER);
  const real inorganic[9] = {M(1, 1), M(1, 2), M(1, 3), M(2, 2), M(2, 3), M(2, 4), M(2, 5), M(2, 6), M(3, 2)};
  put_group(LINE, false, "moles of inorganic species", "(1X,200(E19.10E4,1X))", fort::seq(inorganic, 9));
  const int64 gases[5] = {O(5, 2), O(5, 3), O(5, 4), O(5, 5), O(5, 6)};
  put_group(LINE, false, "options values of the inorganic gases", "(1X,A)", integer_group(gases));
  int64 pairs[2 * kMaxSolids];
  for (int64 k = 1; k <= p.NSOLIDS; ++k) {
    pairs[2 * k - 2] = p.ISOLIDS(k);
    pairs[2 * k - 1] = O(4, p.ISOLIDS(k));
  }
  put_group(LINE, false, "options values of the inorganic solids", "(1X,A,2X,A)", integer_field(p.NSOLIDS, 3),
            integer_group(std::span<const int64>(pairs, static_cast<std::size_t>(2 * p.NSOLIDS))));
  const int64 n = p.nCompounds;
  put_group(LINE, false, "moles of organic species", "(1X,200(E19.10E4,1X))", fort::seq(&p.ORGAMOUNTS(1), n));
  std::string options;
  for (const auto* group : {&p.ORGGASOPTIONS, &p.ORGSOLIDOPTIONS, &p.ORGMIXEDOPTIONS, &p.ORGDISSOCOPTIONS,
                            &p.ORGLIQLIQOPTIONS, &p.ORGSALTOPTIONS})
    options += integer_group(std::span<const int64>(&(*group)(1), static_cast<std::size_t>(n)));
  put_group(LINE, false, "options values (all) of the organic species", "(1X,A)", options);
}

}  // namespace

void WWWPARAMETRICCALCS(std::string_view LineIn) {
  Problem p;
  WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", "TRAP", "TRAP", true, kCaller);
  WWWREADDATA_ROUTINES::WWWREADVALUE(LineIn, "nCompounds", p.nCompounds);
  if (p.nCompounds < 0 || p.nCompounds > kMaxCompounds) {
    refuse_series("the number of organic compounds (" + typed(LineIn, "nCompounds", p.nCompounds) +
                  ", form field nCompounds) must lie between 0 and " + std::to_string(kMaxCompounds) +
                  ". Give the number of organic compounds that the form describes.");
  }
  GETDATA_ROUTINES::WWWREADINORGAMOUNTSOPTIONS(LineIn, p.T, p.P, p.V, p.WATER, p.MOLES, p.OPT);
  if (p.nCompounds > 0) {
    GETDATA_ROUTINES::WWWREADORGAMOUNTSOPTIONS(LineIn, p.nCompounds, &p.ORGAMOUNTS, &p.ORGGASOPTIONS,
                                               &p.ORGSOLIDOPTIONS, &p.ORGMIXEDOPTIONS, &p.ORGDISSOCOPTIONS,
                                               &p.ORGLIQLIQOPTIONS, &p.ORGSALTOPTIONS);
  }

  int64 t1 = 0, i1 = 0, t2 = 0, i2 = 0;
  check_series(LineIn, p, t1, i1, t2, i2);

  const int64 n = ParametricPoints;
  const std::string_view mode = output_mode();
  if (mode == "column" || mode == "graph") BUFFERS_ROUTINES::CREATEBUFFERS(n);

  for (int64 i = 1; i <= std::min(SPECIES::nSolids, kMaxSolids); ++i) {
    if (p.OPT(4, i) != 0) p.ISOLIDS(++p.NSOLIDS) = i;
  }

  const real INITIALT = p.T, INITIALV = p.V, INITIALRH = p.WATER;
  real INITIALMOLES1 = 0, INITIALMOLES2 = 0;
  // Room for the longest line of a point: its reals of 20 characters, and
  // its integers of up to 21 (a sign, 19 digits and a blank) where a value
  // does not fit its field, beside the blanks that open the groups.
  constexpr int64 kReals = 4 + 9 + kMaxCompounds, kIntegers = 2 + 5 + 1 + 2 * kMaxSolids + 6 * kMaxCompounds;
  std::string LINE(static_cast<std::size_t>(std::max(GETDATA_ROUTINES::kLineLength, 20 * kReals + 21 * kIntegers + 16)),
                   ' ');
  fort::FChar<8> ACTION;
  const std::string startTyped = WWWFORM_REFUSALS::TYPEDVALUE(LineIn, "parametric_start");
  const std::string stopTyped = WWWFORM_REFUSALS::TYPEDVALUE(LineIn, "parametric_stop");
  for (int64 j = 1; j <= n; ++j) {
    CONTROLANDDIAGNOSTICS::iProblem = j;
    const real XVALUE =
        ParametricStart + (static_cast<real>(j - 1) / static_cast<real>(std::max<int64>(n - 1, 1))) *
                              (ParametricStop - ParametricStart);
    switch (ParametricType) {
      case 1:
        p.T = XVALUE;
        break;
      case 2:
        p.WATER = XVALUE;
        break;
      case 3: {
        if (j == 1) {
          INITIALMOLES1 = p.MOLES(t1, i1);
          INITIALMOLES2 = p.MOLES(t2, i2);
        }
        auto charge = [](int64 t, int64 i) { return t == 1 ? CHARGES::CATCHRG(i) : CHARGES::ANCHRG(i); };
        const real VAR = charge(t1, i1) / charge(t2, i2);
        const real f = XVALUE / 100;
        p.MOLES(t1, i1) = INITIALMOLES1 * (1 - f);
        p.MOLES(t2, i2) = INITIALMOLES2 + (INITIALMOLES1 * f) * VAR;
        break;
      }
      case 4:
        p.P = XVALUE;
        LAPSERATE(INITIALT, INITIALV, INITIALRH, ParametricStart, p.P, p.T, p.V, p.WATER);
        break;
      default:
        break;
    }
    if (j >= 2) {
      ERROR_PARAMETRICS(p.WATER, p.T, p.P, p.OPT, j, ACTION, startTyped, stopTyped);
      if (ACTION == "exit") {
        ParametricPoints = j - 1;
        return;
      }
      if (ACTION == "stop") GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    write_line(p, LINE);
    READCALCPRINT_ROUTINES::READCALCANDPRINT(LineIn, LINE);
  }
}

void WWWSPECIALSTOP() {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'<p><b>To the User:</b> graphical output is not yet enabled for',/,1X,'this type of "
              "calculation. Please select the column output',/,1X,'instead, and submit the form again.</p>')");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace WWW_ROUTINES
