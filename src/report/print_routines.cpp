/*
 * Writes the results of each solved problem in three forms: a readable report on the results unit
 * (plain text or HTML), one table line per problem for each result file or web buffer, and
 * diagnostic dumps on the diagnostics unit. PRINT_RESULTS fills a Context through SETCONTEXT,
 * writes the table titles on problem 1, then calls PRINT_RS1. PRINT_RS1 stores densities, volumes,
 * RH, pressures and warning flags in that Context, which PRINT_R2A to PRINT_RS4 then read, so the
 * report must run first. Table lines are laid out in static work lines by put_at and handed to
 * WRITELINE, which trims them and writes them or copies them into a buffer row.
 */
#include "report/print_routines.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/controlanddiagnostics.h"
#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "organics/organic_related.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "solutes/unifac_related.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/primaryamounts_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/scalefactors_data.h"
#include "thermo/species.h"
#include "thermo/workandbounds_data.h"
#include "common/wwwuse.h"
#include "input/general_routines_primary.h"
#include "input/input_routines.h"
#include "web/buffers_routines.h"
#include "report/results_routines.h"
#include "thermo/general_routines_species.h"

// Shared by the report blocks and the driver's procedures.
namespace {

using fort::FRef;
using REFERENCE1::MOLAR_MASSES_R;
using REFERENCE1::NAMES_SPECIES_R;
using SPECIES::nAnions;
using SPECIES::nCations;
using SPECIES::nGases;
using SPECIES::nNeutrals;
using SPECIES::nSolids;

// Marks a density, volume or surface tension that was not worked out. PRINT_RS1 fills these with
// it before anything else, so a table line shows 1e30 rather than a value left from an earlier
// problem.
constexpr real kNotComputed = 1.0e30Q;
constexpr real kWaterMolality = 55.508681Q;  // mol of water per kg
// The gas constant in K = exp(-dG/(R*T)) in PRINT_PRESSPROD_LIQUID.
constexpr real R = 8.3144Q;                  // J/(mol K)

// Every report line goes to the results unit through this call, with its Fortran layout and items.
template <class... A>
void rs1(std::string_view fmt, const A&... a) {
  fort::write(UNITS::nUnit_Rs1, fmt, a...);
}

// Length without trailing blanks, eight characters at a time: the work lines
// are mostly blank tail.
std::size_t used_length_of(std::string_view s) {
  // The bytes of eight blanks as one word. The loop drops blank words from the end and stops at
  // the first word holding a non-blank; the byte loop then finds the exact end. With "ab" followed
  // by 18 blanks (20 characters), n goes 20, 12, 4, then 3, 2, and the result is 2.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t w;
    // The copy reads eight bytes at any alignment. Since all eight bytes of kBlanks are equal, the
    // comparison does not depend on byte order.
    std::memcpy(&w, s.data() + n - 8, 8);
    if (w != kBlanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// The text or the HTML form of a layout.
std::string_view form(std::string_view text, std::string_view html) {
  // HtmlForm comes from the web mode of use (see reset_state). Every layout that has both a text
  // and an HTML form is chosen here.
  return PRINT_ROUTINES::HtmlForm ? html : text;
}

}  // namespace

namespace PRINT_ROUTINES {

namespace {

// The stored species name, blank-padded to its field.
std::string_view name_of(int64 t, int64 i) { return NAMES_SPECIES_R(t, i).view(); }

// Position of the first blank of a name, minus 1; a name that fills its field
// has no blank and is used whole.
int64 used_length(std::string_view name) {
  // Example: "NH4(aq)   " gives 7. A name with an inner blank counts only up to that blank.
  const auto k = name.find(' ');
  return k == std::string_view::npos ? static_cast<int64>(name.size()) : static_cast<int64>(k);
}

}  // namespace

// Restores the module's start state. The HTML form follows the web mode, species with no moles are
// not printed, statistics are off, the checks start fresh, and the solid densities and volumes are
// zeroed.
void reset_state() {
  HtmlForm = MODESOFUSE::ModeIsWww;
  iPrintZeroSpecies = 0;
  PrintStatistics = false;
  Checks = AfterSolutionChecks{};
  RHOSOLIDS.fill(0);
  VOLSOLIDS.fill(0);
}

// ============================================================ WRITELINE

void WRITELINE(std::string& lineIn, bool blank, std::optional<int64> nUnit, std::string* bufferRow) {
  // Only the text up to the last non-blank is written or copied. An all-blank line does nothing at
  // all, so a buffer row then keeps its old content.
  const int64 ILEN = static_cast<int64>(used_length_of(lineIn));
  if (ILEN == 0) return;
  const std::string_view used(lineIn.data(), static_cast<std::size_t>(ILEN));
  if (nUnit) {
    // Only a positive status (an error) is reported through WRITEFAILED. 0, or END (-1), passes
    // silently.
    if (const int st = fort::write_stat(*nUnit, "(1X,A)", used); st > 0)
      GENERAL_ROUTINES::WRITEFAILED(*nUnit, st, "WriteLine");
  }
  if (bufferRow) {
    // A buffer row shorter than the used text stops the run. The row's length never changes: the
    // text is copied in, then the rest of the row is blanked.
    if (static_cast<int64>(bufferRow->size()) < ILEN) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - Buffer is too small to store the content of lineIn.',/,1X,'Linelengths are: "
                  "Buffer = ',I6,', lineIn = ',I6,'.',/,1X,'Stop in routine WriteLine.')",
                  static_cast<int64>(bufferRow->size()), ILEN);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    std::copy(used.begin(), used.end(), bufferRow->begin());
    // The blank tail removes what a longer earlier line left in the same row.
    std::fill(bufferRow->begin() + ILEN, bufferRow->end(), ' ');
  }
  // Everything after the last non-blank is blank already.
  if (blank) std::fill(lineIn.begin(), lineIn.begin() + ILEN, ' ');
}

// ============================================================ conditions block

void PRINT_PRESSTEMPRH(bool AqueousWater, bool OtherLiquidWater, bool VapourWater, real RH, real T, real P, real V,
                       const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<real, 2>& MOLES_SPECIES,
                       const FRef<real, 2>& ACTCOEFFS_SPECIES, real& RHResult, bool& ErrRH) {
  // The moles of the liquid whose water activity gives RH: the aqueous phase first, otherwise the
  // other liquid. It stays 0 when neither holds water.
  real SUMM = 0;
  if (AqueousWater) {
    SUMM = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "l");
  } else if (OtherLiquidWater) {
    SUMM = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "o");
  }
  // p0 is the vapour pressure of liquid water at T. RH and pH2O are converted into each other
  // through it.
  const real p0 = CHEMMODEL_ROUTINES::PH2O_WATER(T);
  real PH2O = 0;
  // IPRINTRH records where RH came from, and so which note follows: 4 an RH given as input (water
  // option 1), 1 water vapour, 2 liquid water activity, 3 ice, 0 no water. The branches are tried
  // in that order, so a given RH comes before all the others.
  int64 IPRINTRH = 0;
  if (OPTIONS_SPECIES(5, 1) == 1) {
    IPRINTRH = 4;
    RHResult = RH;
    PH2O = RH * p0;
  } else if (VapourWater) {
    IPRINTRH = 1;
    PH2O = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, 1);
    RHResult = PH2O / p0;
  } else if (AqueousWater) {
    IPRINTRH = 2;
    // Water activity is mole fraction times activity coefficient. For example, 50 mol of water
    // with coefficient 0.9 in a phase of 60 mol gives RH 0.75.
    RHResult = (MOLES_SPECIES(3, 1) * ACTCOEFFS_SPECIES(3, 1)) / SUMM;
    PH2O = RHResult * p0;
  } else if (OtherLiquidWater) {
    IPRINTRH = 2;
    RHResult = (MOLES_SPECIES(8, 1) * ACTCOEFFS_SPECIES(8, 1)) / SUMM;
    PH2O = RHResult * p0;
  } else if (MOLES_SPECIES(4, 1) > 0) {
    IPRINTRH = 3;
    // With only ice present, RH is the pressure over ice divided by that over liquid water at the
    // same T.
    PH2O = CHEMMODEL_ROUTINES::PH2O_ICE(T);
    RHResult = PH2O / p0;
  } else {
    RHResult = 0;
  }

  if (IPRINTRH == 0) {
    rs1("(/,1X,'System pressure = ',F7.5,' atm',/,1X,'Volume = ',F7.3,' m**3',/,1X,'T      = ',F7.3,'  K',/,1X,"
        "'(There is no water present in the system.)')",
        P, V, T);
  } else {
    rs1("(/,1X,'System pressure = ',F7.5,' atm',/,1X,'Volume = ',F7.3,' m**3',/,1X,'T      = ',F7.3,' K',/,1X,"
        "'RH     = ',F7.5,' [pH2O = ',E12.5,' atm]')",
        P, V, T, RHResult, PH2O);
    switch (IPRINTRH) {
      case 1:
        rs1("(1X,'(The relative humidity above was calculated from the moles',/,1X,' of water present in the gas "
            "phase.)')");
        break;
      case 2:
        rs1(form("(1X,'(The relative humidity above is the equilibrium value,',/,1X,' equivalent to the liquid "
                 "phase water activity.)')",
                 "(1X,'<span class=\"info\">(The relative humidity above is the equilibrium value,',/,1X,' "
                 "equivalent to the liquid phase water activity.)</span>')"));
        break;
      case 3:
        rs1(form("(1X,'(The relative humidity above is the equilibrium value,',/,1X,' calculated from the pH2O "
                 "over ice and the vapour pressure',/,1X,' of supercooled liquid water.)')",
                 "(1X,'<span class=\"info\">(The relative humidity above is the equilibrium value,',/,1X,' "
                 "calculated from the pH2O over ice and the vapour pressure',/,1X,' of supercooled liquid "
                 "water.)</span>')"));
        break;
      // Reached only with IPRINTRH 4. HumidityOverIce chooses between an RH the program worked out
      // over ice and an RH read from the input.
      default:
        // Water option -1: a humidity the program worked out, not one given.
        if (INPUT_ROUTINES::HumidityOverIce) {
          rs1(form("(1X,'(The relative humidity above is that of saturation over',/,1X,' ice at this temperature, "
                   "calculated by the program. The',/,1X,' equivalent partial pressure is also given.)')",
                   "(1X,'<span class=\"info\">(The relative humidity above is that of saturation over',/,1X,' ice "
                   "at this temperature, calculated by the program. The',/,1X,' equivalent partial pressure is also "
                   "given.)</span>')"));
          break;
        }
        rs1(form("(1X,'(The relative humidity above is the input value. The',/,1X,' equivalent partial pressure is "
                 "also given.)')",
                 "(1X,'<span class=\"info\">(The relative humidity above is the input value. The',/,1X,' "
                 "equivalent partial pressure is also given.)</span>')"));
        break;
    }
    // ModelLimits(1) is the lowest RH the model is valid for. A lower RH only adds a warning line
    // and leaves RHResult as it is.
    const real limit = MODELDEFINITION::ModelLimits(1);
    if (RHResult < limit) rs1("(1X,'Warning: RH is < lower limit of model validity (',F4.2,').')", limit);
  }
  // The check gets the input RH rather than RHResult, and passes ErrRH on for the caller's warning
  // flags.
  Checks.ERROR_RH(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES, ACTCOEFFS_SPECIES, ErrRH, true);
}

// ============================================================ pressures over solids

void CREATE_STRING(int64 ICOEFF, std::string_view NAME, int64 LENNAME, std::string_view TYPESTRING,
                   fort::FChar<40>& STRING, int64& LENSTRING) {
  // Builds one term for the pressure lines. "pressure" gives the name as it is; "exponent" gives
  // pNAME**k with the last three characters dropped; "multiply" gives k*NAME. A coefficient of 1
  // is never written, so HNO3(g) with 2 gives pHNO3**2 or 2*HNO3(g). Any other instruction stops
  // the run.
  const std::string_view type = fort::trim(TYPESTRING);
  if (type != "multiply" && type != "exponent" && type != "pressure") {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - instruction (',A,') not ''exponent'', ''multiply'' or',/,1X,'''pressure''. Stop in "
                "Create_String.')",
                fort::fpad(TYPESTRING, 8));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // A negative LENNAME counts as 0, which gives an empty name.
  const std::string_view name = NAME.substr(0, static_cast<std::size_t>(std::max<int64>(LENNAME, 0)));
  // The gas name without its phase mark "(g)".
  const std::string_view stem = name.substr(0, name.size() >= 3 ? name.size() - 3 : 0);
  if (type == "pressure") {
    STRING = name;
    LENSTRING = static_cast<int64>(name.size());
    return;
  }
  if (ICOEFF == 1) {
    if (type == "exponent") {
      STRING = "p" + std::string(stem);
      LENSTRING = static_cast<int64>(stem.size()) + 1;
    } else {
      STRING = name;
      LENSTRING = static_cast<int64>(name.size());
    }
    return;
  }
  // The factor as left-aligned digits, from the negative written with I3.
  fort::FChar<3> STDUM;
  // Writes -ICOEFF with I3 and keeps what follows the minus sign: ICOEFF 2 writes " -2" and leaves
  // "2".
  fort::write_internal(STDUM, "(I3)", -ICOEFF);
  const auto minus = STDUM.view().find('-');
  STDUM = STDUM.view().substr(minus == std::string_view::npos ? 0 : minus + 1);
  // The digits are followed by blanks, so counting to the first blank gives the number of digits:
  // "2" gives 1.
  const int64 LENSTDUM = used_length(STDUM.view());
  std::string s;
  if (type == "exponent") {
    s = "p" + std::string(stem) + "**" + std::string(STDUM.view());
  } else {
    s = std::string(STDUM.view().substr(0, static_cast<std::size_t>(LENSTDUM))) + "*" + std::string(name);
  }
  STRING = s;
  // The length counts up to the first blank. In the exponent form this drops the blanks that
  // follow the digits.
  LENSTRING = used_length(STRING.view());
}

void PRINT_PRESSURES_SOLIDS(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                            const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 1>& PGASFROMSOLID,
                            bool& ErrTraceGas) {
  using REFERENCE2::NSOLID_TO_GAS;
  // All 26 entries are cleared first, so a gas with no line here reads 0. PRINT_R3A takes these
  // pressures for gases that are absent from a dry result.
  for (int64 i = 1; i <= 26; ++i) PGASFROMSOLID(i) = 0;
  bool PRINT_HEADER = true;
  // These static work strings keep their content between rows and calls. make refills each one
  // before a row uses it.
  static fort::FChar<40> SSTRING, G1STRING, G2STRING, GSTRING, PSTRING, P1STRING, P2STRING;
  int64 LS = 0, LG1 = 0, LG2 = 0, LG = 0, LP = 0, LP1 = 0, LP2 = 0;
  auto piece = [](const fort::FChar<40>& s, int64 n) { return s.view().substr(0, static_cast<std::size_t>(n)); };
  auto make = [&](int64 coeff, int64 t, int64 i, std::string_view how, fort::FChar<40>& s, int64& n) {
    const std::string_view nm = name_of(t, i);
    CREATE_STRING(coeff, nm, used_length(nm), how, s, n);
  };
  // Row k of NSOLID_TO_GAS holds the solid and two gas indices in (1..3,1,k) and their
  // coefficients in (1..3,2,k). A -99 solid ends the table, which has at most 54 rows; a -99 gas
  // is an empty slot.
  for (int64 k = 1; k <= 54 && NSOLID_TO_GAS(1, 1, k) != -99; ++k) {
    const int64 ISOLID = NSOLID_TO_GAS(1, 1, k), IGAS1 = NSOLID_TO_GAS(2, 1, k), IGAS2 = NSOLID_TO_GAS(3, 1, k);
    const int64 NUS = NSOLID_TO_GAS(1, 2, k), NU1 = NSOLID_TO_GAS(2, 2, k), NU2 = NSOLID_TO_GAS(3, 2, k);
    // Only solids that are present get a line; the header appears with the first such line.
    if (!(MOLES_SPECIES(4, ISOLID) > 0)) continue;
    // A reaction that would release a gas kept out of the problem (option
    // 3) fixes no pressure: it gets no line, not even for its other gas.
    const bool keptOut1 = IGAS1 != -99 && OPTIONS_SPECIES(5, IGAS1) == 3;
    const bool keptOut2 = IGAS2 != -99 && OPTIONS_SPECIES(5, IGAS2) == 3;
    if (keptOut1 || keptOut2) continue;
    if (PRINT_HEADER) {
      rs1(form("(/,1X,'- Calculated partial pressures (over solids) -',/,1X,'Pressure (atm) or Product',11X,"
               "'Reaction')",
               "(/,1X,'- Calculated partial pressures (over solids) -',/,1X,'<b>Pressure (atm) or Product</b>',11X,"
               "'<b>Reaction</b>')"));
      PRINT_HEADER = false;
    }
    const real CALC_PRESSURE = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, ISOLID, NUS, IGAS1, NU1, IGAS2, NU2);
    // True when exactly one of the two gas slots is filled.
    const bool SINGLEGAS = (IGAS1 == -99) != (IGAS2 == -99);
    make(NUS, 4, ISOLID, "multiply", SSTRING, LS);
    if (SINGLEGAS) {
      const int64 IGAS = IGAS1 == -99 ? IGAS2 : IGAS1, NU = IGAS1 == -99 ? NU2 : NU1;
      make(NU, 5, IGAS, "multiply", GSTRING, LG);
      make(NU, 5, IGAS, "pressure", PSTRING, LP);
      // The line reads: pressure, the gas name, then the reaction "k*solid = k*gas".
      rs1("(1X,ES12.4E3,1X,'atm. ',A,T38,A,' = ',A)", CALC_PRESSURE, piece(PSTRING, LP), piece(SSTRING, LS),
          piece(GSTRING, LG));
      // Kept in PGASFROMSOLID for the p_ columns of PRINT_R3A.
      PGASFROMSOLID(IGAS) = CALC_PRESSURE;
      continue;
    }
    make(NU1, 5, IGAS1, "multiply", G1STRING, LG1);
    make(NU2, 5, IGAS2, "multiply", G2STRING, LG2);
    real M1 = MOLES_SPECIES(5, IGAS1), M2 = MOLES_SPECIES(5, IGAS2);
    // A gas left at its lower bound holds the bound's amount, not an
    // equilibrium one: the pressure of the other gas worked out from it would
    // be K over a number the optimiser chose (10^14 atm for HNO3 over NH4NO3
    // with NH3 at its bound). So does a gas that only the rests of a dry
    // result hold (H2SO4(g) over (NH4)2SO4 with NH3 kept out: 8e-6 atm of
    // NH3 where the solid gives 8e-11). Such a row is read as one with
    // neither gas, and its line gives the product that the solid fixes.
    auto at_bound = [&](int64 I) {
      return ERROR_ROUTINES::GAS_NEAR_LOWER_BOUND(OPTIONS_SPECIES, MOLES_SPECIES, I) ||
             ERROR_ROUTINES::GAS_HELD_BY_RESTS(OPTIONS_SPECIES, MOLES_SPECIES, I);
    };
    // The order of these two tests matters. M1 is zeroed only when M2 is already 0, and M2 only
    // when M1 is then 0. So two gases that are both held at equilibrium amounts stay as they are,
    // while a gas whose partner is absent and which is itself at its bound leads to the product
    // line.
    if (M2 == 0 && at_bound(IGAS1)) M1 = 0;
    if (M1 == 0 && at_bound(IGAS2)) M2 = 0;
    const char* pair = "(1X,ES12.4E3,1X,'atm. ',A,T38,A,' = ',A,' + ',A)";
    // One gas present: the other's pressure follows from K = p1**NU1 * p2**NU2 as p2 = (K /
    // p1**NU1)**(1/NU2). For example, K = 1e-16 with p1 = 1e-8 atm and both coefficients 1 gives
    // p2 = 1e-8 atm.
    if (M1 > 0 && M2 == 0) {
      const real PGAS1 = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, IGAS1);
      const real value = fort::pow(CALC_PRESSURE / fort::ipow(PGAS1, NU1), 1 / static_cast<real>(NU2));
      make(NU2, 5, IGAS2, "pressure", PSTRING, LP);
      rs1(pair, value, piece(PSTRING, LP), piece(SSTRING, LS), piece(G1STRING, LG1), piece(G2STRING, LG2));
      PGASFROMSOLID(IGAS2) = value;
    } else if (M1 == 0 && M2 > 0) {
      const real PGAS2 = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, IGAS2);
      const real value = fort::pow(CALC_PRESSURE / fort::ipow(PGAS2, NU2), 1 / static_cast<real>(NU1));
      make(NU1, 5, IGAS1, "pressure", PSTRING, LP);
      rs1(pair, value, piece(PSTRING, LP), piece(SSTRING, LS), piece(G1STRING, LG1), piece(G2STRING, LG2));
      PGASFROMSOLID(IGAS1) = value;
    } else if ((M1 == 0 && M2 == 0) || (M1 > 0 && M2 > 0)) {
      make(NU1, 5, IGAS1, "exponent", P1STRING, LP1);
      make(NU2, 5, IGAS2, "exponent", P2STRING, LP2);
      rs1("(1X,A,' * ',A,' =',ES12.4E3,',',T38,A,' = ',A,' + ',A)", piece(P1STRING, LP1), piece(P2STRING, LP2),
          CALC_PRESSURE, piece(SSTRING, LS), piece(G1STRING, LG1), piece(G2STRING, LG2));
    }
  }
  // Both pressure checks run after every line has been printed, sharing the ErrTraceGas flag.
  Checks.ERROR_PRESSPRODUCT(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES, ErrTraceGas, true);
  Checks.ERROR_PRESSSINGLE(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES, ErrTraceGas, true);
}

// ============================================================ pressures over the liquid

void PRINT_PRESSURES_LIQUID(real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                            const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                            const FRef<real, 2>& ACTCOEFFS_SPECIES, bool& ErrRH, bool& ErrTraceGas) {
  bool PRINT_HEADER = true;
  // A static 12-character field, rewritten for every row before it is printed.
  static std::string equiv(12, ' ');
  for (int64 I = 1; I <= nGases; ++I) {
    const int64 opt = OPTIONS_SPECIES(5, I);
    // Only gases with option 1, 2 or 4 are considered.
    if (opt != 1 && opt != 2 && opt != 4) continue;
    const real CALC_PGAS =
        EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, 5, I);
    // The negated test also skips a NaN pressure. The header comes with the first printed gas.
    if (!(CALC_PGAS > 0)) continue;
    if (PRINT_HEADER) {
      rs1(form("(/,1X,'- Calculated partial pressures (over liquid) -',/,1X,'Pressure (atm)',3X,'Species',5X,"
               "'Equiv. Moles')",
               "(/,1X,'- Calculated partial pressures (over liquid) -',/,1X,'<b>Pressure (atm)</b>',3X,"
               "'<b>Species</b>',5X,'<b>Equiv. Moles</b>')"));
      PRINT_HEADER = false;
    }
    // For option-4 gases other than water, the equivalent moles are p/P times the moles of air.
    // For example, 1e-9 atm at P = 1 atm with 40 mol of air gives 4e-8 mol. Every other row shows
    // a dash.
    if (opt == 4 && I != 1) {
      const real DUM = GENERAL_ROUTINES::MOLES_AIR(T, P, V);
      fort::write_internal(equiv, "(1X,ES11.4)", CALC_PGAS * DUM / P);
    } else {
      fort::write_internal(equiv, "(1X,'     -')");
    }
    const std::string_view nm = name_of(5, I);
    const auto blank = nm.find(' ');
    // The name is cut after its first blank, which it keeps.
    rs1("(1X,ES11.4,6X,A,T30,A)", CALC_PGAS, blank == std::string_view::npos ? nm : nm.substr(0, blank + 1), equiv);
  }
  Checks.ERROR_GASLIQ(T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, ErrRH, ErrTraceGas,
                      true);
}

void PRINT_PRESSPROD_LIQUID(real T, const FRef<real, 2>& MOLES_SPECIES, const FRef<int64, 2>& OPTIONS_SPECIES,
                            const FRef<real, 2>& ACTCOEFFS_SPECIES) {
  // Each flag is true when its solid (index 10, 13 or 17) is absent. With all three solids present
  // no line could be printed, so the routine returns before summing the liquid.
  const bool NH3_H2SO4 = !(MOLES_SPECIES(4, 10) > 0);
  const bool NH3_HNO3 = !(MOLES_SPECIES(4, 13) > 0);
  const bool NH3_HCL = !(MOLES_SPECIES(4, 17) > 0);
  if (!NH3_H2SO4 && !NH3_HNO3 && !NH3_HCL) return;
  const real SUMM = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "l");
  auto G = [&](int64 t, int64 i) { return CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, i); };
  auto x = [&](int64 t, int64 i) { return MOLES_SPECIES(t, i) / SUMM; };
  const auto& f = ACTCOEFFS_SPECIES;
  bool PRINT_HEADER = true;
  auto line = [&](std::string_view layout, real DELTAG, real ACT_PRODUCT) {
    if (PRINT_HEADER) {
      rs1(form("(/,1X,'- Calculated partial pressure products (over liquid) -',/,1X,'Product (atm)',22X,"
               "'Reaction')",
               "(/,1X,'- Calculated partial pressure products (over liquid) -',/,1X,'<b>Product (atm)</b>',22X,"
               "'<b>Reaction</b>')"));
      PRINT_HEADER = false;
    }
    // K = exp(-dG/(R*T)), with dG the formation energies of the products minus those of the
    // reactants. The printed value is K times the activity product, so dG = 0 prints the activity
    // product itself.
    const real EQL_CONSTANT = fort::exp(-DELTAG / (R * T));
    rs1(layout, EQL_CONSTANT * ACT_PRODUCT);
  };
  const bool nh4 = MOLES_SPECIES(1, 2) > 0;
  const bool nh3Formed = OPTIONS_SPECIES(5, 4) != 3;
  // A line needs NH4 and the anion both in the liquid, the solid absent, and neither NH3 nor the
  // acid gas kept out (option 3).
  if (nh4 && MOLES_SPECIES(2, 2) > 0 && NH3_H2SO4 && nh3Formed && OPTIONS_SPECIES(5, 5) != 3) {
    // Activities are mole fraction times coefficient. The sulphate reaction takes two NH4, so
    // NH4's activity is squared.
    const real xn = x(1, 2) * f(1, 2);
    line("(1X,'pNH3**2 * pH2SO4 =',E12.4E3,',',T37,'2*NH4(aq) + SO4(aq) = 2*NH3(g) + H2SO4(g)')",
         (2 * G(5, 4) + G(5, 5)) - (2 * G(1, 2) + G(2, 2)), xn * xn * (x(2, 2) * f(2, 2)));
  }
  if (nh4 && MOLES_SPECIES(2, 3) > 0 && NH3_HNO3 && nh3Formed && OPTIONS_SPECIES(5, 2) != 3) {
    line("(1X,'pNH3 * pHNO3 =',E12.4E3,',',T37,'NH4(aq) + NO3(aq) = NH3(g) + HNO3(g)')",
         (G(5, 4) + G(5, 2)) - (G(1, 2) + G(2, 3)), x(1, 2) * f(1, 2) * (x(2, 3) * f(2, 3)));
  }
  if (nh4 && MOLES_SPECIES(2, 4) > 0 && NH3_HCL && nh3Formed && OPTIONS_SPECIES(5, 3) != 3) {
    line("(1X,'pNH3 * pHCl =',E12.4E3,',',T37,'NH4(aq) + Cl(aq) = NH3(g) + HCl(g)')",
         (G(5, 4) + G(5, 3)) - (G(1, 2) + G(2, 4)), x(1, 2) * f(1, 2) * (x(2, 4) * f(2, 4)));
  }
}

void PRINT_SATURATION_CHECKS(real T, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                             const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES,
                             bool& ErrSat) {
  bool PRINT_HEADER = true;
  for (int64 I = 1; I <= nSolids; ++I) {
    const int64 opt = OPTIONS_SPECIES(4, I);
    // Only solids with option 2 or 4 are tested.
    if (opt != 2 && opt != 4) continue;
    // Solid 1 is skipped above 273.15 K.
    if (I == 1 && T > 273.15Q) continue;
    const real RATIO = EQUILIBRIA_ROUTINES::SAT_RATIO(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, I, 1);
    // Ratios of 0.01 or less, and NaN, are not listed. The header appears with the first listed
    // solid.
    if (!(RATIO > 0.01Q)) continue;
    if (PRINT_HEADER) {
      rs1(form("(/,1X,'- Calculated saturation ratios of solids (> 0.01 only) -',/,2X,'Sat. Ratio',6X,'Species')",
               "(/,1X,'- Calculated saturation ratios of solids (> 0.01 only) -',/,2X,'<b>Sat. Ratio</b>',6X,"
               "'<b>Species</b>')"));
      PRINT_HEADER = false;
    }
    // A ratio of 10 or more is shown as "(>10)" instead of its value.
    if (RATIO >= 10) {
      rs1("(3X,'  (>10) ',7X,A)", name_of(4, I));
    } else {
      rs1("(3X,F8.5,7X,A)", RATIO, name_of(4, I));
    }
  }
  Checks.ERROR_SAT(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, ErrSat, true);
}

// ============================================================ species table

bool PRINTSPECIES(int64 ITYPE, int64 ISPECIES, const FRef<int64, 2>& OPTIONS_SPECIES, int64 IPHASE) {
  // Decides whether a species with no moles still gets a row; this happens only when
  // iPrintZeroSpecies is 1. kind maps types 6 to 8 onto 1 to 3, so ITYPE 7 gives 2, an anion.
  if (iPrintZeroSpecies != 1) return false;
  const int64 kind = (ITYPE - 1) % 5 + 1;  // 1 cation, 2 anion, 3 neutral
  // The base species are cations 1 to 3, anions 1 to 6 and neutrals 1 to 2. They always show in
  // phase 1, and in the other liquid unless kept out (option 3). Any other species shows when it
  // is flagged as primary or as taking part in a reaction.
  const bool base = (kind == 1 && ISPECIES <= 3) || (kind == 2 && ISPECIES <= 6) || (kind == 3 && ISPECIES <= 2);
  if (base) return IPHASE == 1 || OPTIONS_SPECIES(ITYPE, ISPECIES) != 3;
  return REFERENCE2::IFLAG_PRIMARY_SPECIES_R(ITYPE, ISPECIES) > 0 || REFERENCE2::IFLAG_REACTIONS_R(ITYPE, ISPECIES) > 0;
}

void WRITEMODELNAMES(char* STRING, std::size_t LEN, const FRef<real, 2>& MOLES_SPECIES,
                     const FRef<int64, 2>& OPTIONS_SPECIES, int64 ITYPE, int64 ISPECIES, int64 IPHASE) {
  // Blanks the field, then writes the equation from its first column and the model from column 12,
  // each cut to fit LEN.
  auto put = [&](std::string_view eqn, std::string_view model) {
    std::fill(STRING, STRING + LEN, ' ');
    std::copy(eqn.begin(), eqn.begin() + static_cast<std::ptrdiff_t>(std::min(eqn.size(), LEN)), STRING);
    if (LEN > 12) {
      const std::size_t n = std::min(model.size(), LEN - 12);
      std::copy(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(n), STRING + 12);
    }
  };
  // ITYPEBASE is 0 for the aqueous phase and 5 for the other liquid, so kind is 1 to 3 in both.
  const int64 ITYPEBASE = IPHASE == 1 ? 0 : 5;
  const int64 kind = ITYPE - ITYPEBASE;
  const int64 IOPTION = OPTIONS_SPECIES(ITYPE, ISPECIES);
  auto present = [&](int64 t, int64 lo, int64 hi) {
    for (int64 i = lo; i <= hi; ++i)
      if (MOLES_SPECIES(t, i) > 0) return true;
    return false;
  };
  if ((kind == 1 && ISPECIES <= 3) || (kind == 2 && ISPECIES <= 6)) return put("DOD", "DOD (base)");
  if (kind == 3 && ISPECIES == 2) return put("DOD", "DOD (ext.)");
  // Water's model depends on what else the phase holds. With no organic neutral it is DOD. If
  // every organic present is modelled by 4 (UNIFAC) and the phase has no DOD ions and no neutral
  // 2, it is UNIFAC (blank if the phase has no liquid water). If every organic present is modelled
  // by 2 under the same conditions, it is ZSR. Otherwise it is VXO.
  if (kind == 3 && ISPECIES == 1) {
    const bool LIQUIDWATER = MOLES_SPECIES(ITYPE, 1) > 0;
    const bool DOD_NEUTRALS = MOLES_SPECIES(ITYPE, 2) > 0;
    const bool DOD_IONS = present(ITYPEBASE + 1, 1, 3) || present(ITYPEBASE + 2, 1, 6);
    const bool DOD_ADDED_IONS = present(ITYPEBASE + 1, 4, nCations) || present(ITYPEBASE + 2, 7, nAnions);
    const bool OTHER_NEUTRALS = present(ITYPE, 3, nNeutrals);
    bool ALLUNIFAC = true, ALLZSR = true;
    for (int64 j = 3; j <= nNeutrals; ++j) {
      if (!(MOLES_SPECIES(ITYPE, j) > 0)) continue;
      // Model numbers are indexed by the organic's number (species index minus 2) and by the
      // phase.
      const int64 m = REFERENCE3::IMODELS_R(j - 2, IPHASE);
      ALLUNIFAC = ALLUNIFAC && m == 4;
      ALLZSR = ALLZSR && m == 2;
    }
    const bool noIons = !DOD_IONS && !DOD_ADDED_IONS && !DOD_NEUTRALS;
    if (!OTHER_NEUTRALS) return put("DOD", "DOD");
    if (ALLUNIFAC && noIons) return LIQUIDWATER ? put("UNIFAC", "UNIFAC") : put(" ", " ");
    if (ALLZSR && noIons) return put(" ", "ZSR");
    return put(" ", "VXO");
  }
  // Added ions that are kept out (option 3) get blank columns.
  if ((kind == 1 && ISPECIES >= 4) || (kind == 2 && ISPECIES >= 7)) {
    return IOPTION != 3 ? put("DOD", "DOD (added)") : put(" ", " ");
  }
  // An organic neutral: the equation, then the model of its compound.
  put(" ", " ");
  // From neutral 3 on, the species are organics numbered from 1.
  const int64 IORG = ISPECIES - 2;
  const int64 eqn = REFERENCE3::IACTEQNS_R(IORG, IPHASE);
  // Equation numbers 1 to 4 pick these names; any other number stops the run.
  static constexpr std::array<std::string_view, 4> kEquations{"Raoult", "R-K", "DOD single", "UNIFAC"};
  if (eqn < 1 || eqn > 4) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for species (',I1,',',I4,') in liquid phase ',I1,/,1X,'the activity equation number "
                "(',I1,') is not recognised.',/,1X,'Stop in routine WriteModelNames.')",
                ITYPE, ISPECIES, IPHASE, eqn);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Model numbers 1, 2 and 4 are named; any other number stops the run.
  const int64 model = REFERENCE3::IMODELS_R(IORG, IPHASE);
  std::string_view modelName;
  if (model == 1) {
    modelName = "Single comp.";
  } else if (model == 2) {
    modelName = "ZSR";
  } else if (model == 4) {
    modelName = "UNIFAC";
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for species (',I1,',',I4,') in liquid phase ',I1,/,1X,'the model number (',I1,') is "
                "not recognised. Stop in',/,1X,'routine WriteModelNames.')",
                ITYPE, ISPECIES, IPHASE, model);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // A kept-out organic (option 3) keeps the blank field written above.
  if (IOPTION != 3) put(kEquations[static_cast<std::size_t>(eqn - 1)], modelName);
}

void PRINT_LIQUIDPHASE(const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES, real SUMMOLES,
                       const FRef<int64, 2>& OPTIONS_SPECIES, bool lNoOrganics, bool lNoModelNames, bool lMolality,
                       int64 IPHASE) {
  // The shorter header, without the equation and model columns, is used when there are no organics
  // or no model names are to be shown.
  if (lNoOrganics || lNoModelNames) {
    rs1(form("(1X,'Species',6X,'Moles',9X,'Grams',8X,'Molality',5X,'Mole Frac.',3X,'Act. Coeff.')",
             "(1X,'<b>Species</b>',6X,'<b>Moles</b>',9X,'<b>Grams</b>',8X,'<b>Molality</b>',5X,'<b>Mole "
             "Frac.</b>',3X,'<b>Act. Coeff.</b>')"));
  } else {
    rs1(form("(1X,'Species',6X,'Moles',9X,'Grams',8X,'Molality',5X,'Mole Frac.',3X,'Act. Coeff.',3X,'Act. Eqn.',"
             "3X,'Model')",
             "(1X,'<b>Species</b>',6X,'<b>Moles</b>',9X,'<b>Grams</b>',8X,'<b>Molality</b>',5X,'<b>Mole "
             "Frac.</b>',3X,'<b>Act. Coeff.</b>',3X,'<b>Act. Eqn.</b>',3X,'<b>Model</b>')"));
  }
  // A static line of 200 characters. Model names go in from offset 81, and only the first 110
  // characters are printed.
  static std::string LINEA(200, ' ');
  static std::string molality(11, ' ');
  const int64 ITYPEBASE = IPHASE == 1 ? 0 : 5;
  const std::array<int64, 3> IMAX{nCations, nAnions, nNeutrals};
  for (int64 k = 1; k <= 3; ++k) {
    const int64 ITYPE = ITYPEBASE + k;
    for (int64 ISPECIES = 1; ISPECIES <= IMAX[static_cast<std::size_t>(k - 1)]; ++ISPECIES) {
      const real n = MOLES_SPECIES(ITYPE, ISPECIES);
      const real MOLE_FRACTION = n / SUMMOLES;
      if (lMolality) {
        // Molality is taken against the water of the same phase (its species 1 of kind 3).
        // lMolality is passed as that water's presence, which keeps the divisor from being zero.
        fort::write_internal(molality, "(E11.4)", (n * kWaterMolality) / MOLES_SPECIES(ITYPEBASE + 3, 1));
      } else {
        fort::write_internal(molality, "(A)", "    -");
      }
      const real grams = n * MOLAR_MASSES_R(ITYPE, ISPECIES);
      // Species that are present get their activity coefficient. Absent species appear only
      // through PRINTSPECIES, and without one.
      if (n > 0) {
        fort::write_internal(LINEA, "(1X,A10,2X,E12.5,2X,E11.4,2X,A11,2X,E11.4,2X,E11.4)", name_of(ITYPE, ISPECIES), n,
                             grams, molality, MOLE_FRACTION, ACTCOEFFS_SPECIES(ITYPE, ISPECIES));
      } else if (PRINTSPECIES(ITYPE, ISPECIES, OPTIONS_SPECIES, IPHASE)) {
        fort::write_internal(LINEA, "(1X,A10,2X,E12.5,2X,E11.4,2X,A11,2X,E11.4)", name_of(ITYPE, ISPECIES), n, grams,
                             molality, MOLE_FRACTION);
      } else {
        continue;
      }
      // The equation and model fields start at column 82 of the printed line.
      if (!lNoModelNames) WRITEMODELNAMES(LINEA.data() + 81, 119, MOLES_SPECIES, OPTIONS_SPECIES, ITYPE, ISPECIES, IPHASE);
      rs1("(A)", std::string_view(LINEA).substr(0, 110));
    }
  }
}

// ============================================================ diagnostic dumps

namespace {

// Maps a species type to the class of its count: types 1 and 6 to cations, 2 and 7 to anions, 3
// and 8 to neutrals, 4 and 9 to solids, 5 to gases (the default). Index 0 is not used.
constexpr std::array<int64, 10> kDumpTypeMax = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4};  // type -> class of its count

int64 type_count(int64 t) {
  switch (kDumpTypeMax[static_cast<std::size_t>(t)]) {
    case 1: return nCations;
    case 2: return nAnions;
    case 3: return nNeutrals;
    case 4: return nSolids;
    default: return nGases;
  }
}

template <class... A>
void dia(std::string_view fmt, const A&... a) {
  fort::write(UNITS::nUnit_Dia, fmt, a...);
}

// Routine names are padded or cut to 25 characters for the dump headers.
std::string routine25(std::string_view r) { return fort::fpad(r, 25); }

// The conditions and the species table of PRINT_0 (second = false) and PRINT_2.
void dump_conditions(bool second, real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                     const FRef<real, 2>& MOLES_SPECIES) {
  dia("(/,/,1X,' Temperature = ',F6.2)", T);
  dia("(/,/,1X,' Total pressure = ',F6.2)", P);
  dia("(/,/,1X,' Dry air volume (m^3, may be scaled) = ',E10.3)", V);
  // Water option 1 prints the given RH. Option 2 prints the total moles of water: aqueous plus
  // gas, and also the other liquid in PRINT_2.
  if (OPTIONS_SPECIES(5, 1) == 1) {
    dia(second ? "(1X,' Required relative humidity (as fraction)','  = ',F6.3)"
               : "(1X,' Relative humidity (as fraction)','  = ',F6.3)",
        RH);
  } else if (OPTIONS_SPECIES(5, 1) == 2) {
    real water = MOLES_SPECIES(3, 1) + MOLES_SPECIES(5, 1);
    if (second) water = water + MOLES_SPECIES(8, 1);
    dia("(1X,' Total moles of water in system = ',E11.4)", water);
  }
  dia(second ? "(/,/,1X,'*** Options and Moles of Each Species ***',/,' Type  Ref.  Option    Moles',17X,'Name')"
             : "(/,/,1X,'*** Options and Moles of Each Species ***',/,' Type    Ref.  Option   Moles    Name')");
  for (int64 I = 1; I <= 9; ++I) {
    for (int64 J = 1; J <= type_count(I); ++J) {
      if (second) {
        // PRINT_2 prints the moles with 17 significant digits, PRINT_0 with 4.
        dia("(1X,I2,4X,I2,4X,I2,4X,E24.17,2X,A)", I, J, OPTIONS_SPECIES(I, J), MOLES_SPECIES(I, J), name_of(I, J));
      } else {
        dia("(1X,I2,4X,I4,4X,I2,E11.4,2X,A)", I, J, OPTIONS_SPECIES(I, J), MOLES_SPECIES(I, J), name_of(I, J));
      }
    }
  }
}

// Column 0 of each type's row holds its number of variables; the total is the sum over the nine
// types.
int64 count_variables(const FRef<int64, 2>& LIST_VARIABLES) {
  int64 n = 0;
  for (int64 t = 1; t <= 9; ++t) n += LIST_VARIABLES(t, 0);
  return n;
}

void dump_variables(bool second, const FRef<int64, 2>& LIST_VARIABLES) {
  auto c = [&](int64 t) { return LIST_VARIABLES(t, 0); };
  if (second) {
    dia("(/,/,1X,'*** Numbers of Variables of Each Type ***',/,' (1) Cations:    ',I4,'  (2) Anions:      ',I4,/,"
        "' (3) Neutrals:   ',I4,'  (4) Solids:      ',I4,/,' (5) Gases:      ',I4,'  (6) Cations(l):  ',I4,/,"
        "' (7) Anions(l):  ',I4,'  (8) Neutrals(l): ',I4,/,' (9) Solid(mix): ',I4,/)",
        c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9));
  } else {
    dia("(/,/,1X,'*** Numbers of Variables of Each Type ***',/,' (1) Cations:   ',I4,'  (2) Anions:      ',I4,/,"
        "' (3) Neutrals:  ',I4,'  (4) Solids:      ',I4,/,' (5) Gases::    ',I4,'  (6) Cations(l):  ',I4,/,"
        "' (7) Anions(l): ',I4,'  (8) Neutrals(l): ',I4,/,' (9) Mixed Solids: ',I2)",
        c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9));
  }
  // The listing of variables is left out when there are none.
  if (count_variables(LIST_VARIABLES) <= 0) return;
  dia("(1X,'I      Type    Ref.     Name')");
  for (int64 t = 1; t <= 9; ++t) {
    for (int64 J = 1; J <= c(t); ++J) {
      const int64 s = LIST_VARIABLES(t, J);
      // LIST_VARIABLES(t, J) is the species index of variable J of type t.
      dia(second ? "(I4,6X,I1,4X,I4,6X,A)" : "(I4,6X,I1,6X,I4,A)", J, t, s, name_of(t, s));
    }
  }
}

}  // namespace

// Writes nothing in web mode or when SWITCH is 0. I1 and I2 choose the conditions and the
// variables sections.
void PRINT_0(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
             const FRef<real, 2>& MOLES_SPECIES, int64 I1, const FRef<int64, 2>& LIST_VARIABLES, int64 I2,
             int64 SWITCH, std::string_view CALLER) {
  if (MODESOFUSE::ModeIsWww) return;
  if (SWITCH == 0) return;
  dia("(/,/,/,1X,20('*'),' Print Routine_0 ',20('*'),/,1X,'Call ',I4,',',3X,'Routine: ',A)", SWITCH,
      routine25(CALLER));
  if (I1 == 1) dump_conditions(false, RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES);
  if (I2 == 1) dump_variables(false, LIST_VARIABLES);
}

void PRINT_2(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
             const FRef<real, 2>& MOLES_SPECIES, int64 I1, const FRef<int64, 2>& LIST_VARIABLES, int64 I2,
             const FRef<real, 1>& BOUNDS_HIGH, const FRef<real, 1>& BOUNDS_LOW, int64 I3, int64 NLINCONSTR,
             const FRef<real, 2>& LIN_CONSTR_ARRAY, int64 I4, int64 NCALL, std::string_view CALLER) {
  // NCALL 0 suppresses the dump. Unlike PRINT_0, there is no web-mode test here.
  if (NCALL == 0) return;
  const int64 NVARIABLES = count_variables(LIST_VARIABLES);
  dia("(/,/,/,1X,20('*'),' Print Routine_2 ',20('*'),/,1X,'Call ',I2,',',3X,'Routine: ',A)", NCALL,
      routine25(CALLER));
  if (I1 == 1) dump_conditions(true, RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES);
  if (I2 == 1) dump_variables(true, LIST_VARIABLES);
  if (I3 == 1) {
    dia("(/,/,1X,'*** Limits on the Variables ***')");
    // Pass 0 lists the upper bounds and pass 1 the lower bounds. In each pass the variables are
    // counted type by type from 1, and that count indexes the bounds arrays.
    for (int pass = 0; pass < 2; ++pass) {
      dia(pass == 0 ? "(1X,'No.           Upper Bound',19X,'Name')" : "(/,1X,'No.           Lower Bound',19X,'Name')");
      int64 IVARIABLE = 0;
      for (int64 t = 1; t <= 9; ++t) {
        for (int64 J = 1; J <= LIST_VARIABLES(t, 0); ++J) {
          ++IVARIABLE;
          dia("(1X,I4,2X,E38.31,2X,A)", IVARIABLE, pass == 0 ? BOUNDS_HIGH(IVARIABLE) : BOUNDS_LOW(IVARIABLE),
              name_of(t, LIST_VARIABLES(t, J)));
        }
      }
    }
  }
  if (I4 == 1 && NLINCONSTR > 0) {
    // Constraint columns are printed five at a time. For example, 12 variables give three
    // sections, the last with two columns.
    int64 NSECTIONS = NVARIABLES / 5;
    const int64 r = NVARIABLES - 5 * NSECTIONS;
    int64 LENGTHLASTSECTION = 5;
    if (r != 0) {
      ++NSECTIONS;
      LENGTHLASTSECTION = r;
    }
    dia("(/,/,1X,'*** Linear Constraints Array ***')");
    for (int64 ISECTION = 1; ISECTION <= NSECTIONS; ++ISECTION) {
      const int64 ISTART = 5 * (ISECTION - 1) + 1;
      const int64 IEND = ISECTION == NSECTIONS ? ISTART + LENGTHLASTSECTION - 1 : ISTART + 4;
      std::array<int64, 5> cols{};
      for (int64 c = ISTART; c <= IEND; ++c) cols[static_cast<std::size_t>(c - ISTART)] = c;
      dia("(/,1X,T33,5(I4,5X))", fort::seq(cols.data(), IEND - ISTART + 1));
      for (int64 i = 1; i <= NLINCONSTR; ++i) {
        // The bounds of constraint i are stored after those of the variables, at NVARIABLES + i.
        // Its row of the array is read column by column with the array's leading dimension as
        // stride.
        dia("(1X,1P,I4,2(1X,E11.4),1X,5(E9.2))", i, BOUNDS_HIGH(NVARIABLES + i), BOUNDS_LOW(NVARIABLES + i),
            fort::seq(LIN_CONSTR_ARRAY.ptr(i, ISTART), IEND - ISTART + 1, LIN_CONSTR_ARRAY.ld()));
      }
    }
  }
}

// Types 4 and 5 (solids and gases) have no activity coefficients and are skipped. "yes" marks a
// species that FIND_VARIABLE finds among the variables.
void PRINT_3(const FRef<int64, 2>& LIST_VARIABLES, const FRef<real, 2>& ACTCOEFFS_SPECIES, int64 I1, int64 NCALL,
             std::string_view CALLER) {
  if (NCALL == 0) return;
  dia("(/,/,/,1X,20('*'),' Print Routine_3 ',20('*'),/,1X,'Call ',I2,',',3X,3X,'Routine: ',A)", NCALL,
      routine25(CALLER));
  if (I1 != 1) return;
  dia("(/,/,1X,'*** Activity Coefficients ***',/,' Act. Coeff.   Variable     Name')");
  for (int64 ITYPE = 1; ITYPE <= 8; ++ITYPE) {
    if (ITYPE == 4 || ITYPE == 5) continue;
    for (int64 ISPECIES = 1; ISPECIES <= SPECIES::MaxOfLiquidType(ITYPE); ++ISPECIES) {
      bool PEEK = false;
      int64 where = 0;
      GENERAL_ROUTINES::FIND_VARIABLE(LIST_VARIABLES, ITYPE, ISPECIES, PEEK, where);
      dia("(1X,E11.4,6X,A3,9X,A)", ACTCOEFFS_SPECIES(ITYPE, ISPECIES), PEEK ? "yes" : "no ", name_of(ITYPE, ISPECIES));
    }
  }
}

void PRINT_1(const FRef<int64, 1>& LIST_COMPONENTS, const FRef<real, 1>& MOLES_COMPONENTS, int64 iPrintComponents,
             int64 iCall, std::string_view ROUTINE) {
  if (iCall == 0) return;
  dia("(/,/,/,1X,20('*'),' Print Routine_1 ',20('*'),/,1X,'Call ',I2,',',3X,'Routine: ',A)", iCall, routine25(ROUTINE));
  if (iPrintComponents != 1) return;
  // Entry 0 holds the number of components; nothing more is printed when it is 0 or less.
  const int64 n = LIST_COMPONENTS(0);
  dia("(/,/,1X,'*** Number of Components = ',I2)", n);
  if (n <= 0) return;
  dia("(1X,'Ref.       Moles    Name')");
  for (int64 I = 1; I <= n; ++I) {
    dia("(I4,3X,E11.4,2X,A)", LIST_COMPONENTS(I), MOLES_COMPONENTS(I),
        REFERENCE2::NAMES_COMPONENTS_R(LIST_COMPONENTS(I)).view());
  }
}

// Each reaction has four reactant slots (1 to 4) and a product slot (5), each holding a type, an
// index and a coefficient. 99 as the product's type ends the table, which has at most 119 entries,
// and 99 in a reactant slot ends that reaction's reactants.
void PRINT_4(const FRef<int64, 1>& ACTIVEREACTIONS, int64 iReactionList, std::string_view ROUTINE) {
  using REFERENCE2::NREACTION_R;
  if (iReactionList == 0) return;
  dia("(/,/,/,1X,20('*'),' Print Routine_4 ',20('*'),/,1X,2X,'Called from: ',A)", ROUTINE);
  dia("(/,/,1X,' ***** List of Reactions *****',/,1X,'Used  Reactant       Reactant       Reactant       ',"
      "'Reactant       Product',/)");
  // A coefficient of 1 shows as blanks and -1 as a bare minus. Any other value is written with I2.
  auto stoich = [](int64 n) {
    if (n == 1) return std::string("  ");
    if (n == -1) return std::string(" -");
    return fort::format("(I2)", n);
  };
  std::string STRING(100, ' ');
  for (int64 IREAC = 1; IREAC <= 119 && NREACTION_R(5, 1, IREAC) != 99; ++IREAC) {
    // " * " marks an active reaction.
    const char* mark = ACTIVEREACTIONS(IREAC) == 1 ? " * " : "   ";
    // List 1 shows every reaction and list 2 only the active ones. Any other nonzero value prints
    // the headers alone.
    if (!(iReactionList == 1 || (iReactionList == 2 && ACTIVEREACTIONS(IREAC) == 1))) continue;
    std::string reactants;
    int64 NREACTANTS = 0;
    for (int64 J = 1; J <= 4 && NREACTION_R(J, 1, IREAC) != 99; ++J) ++NREACTANTS;
    for (int64 J = 1; J <= NREACTANTS; ++J) {
      reactants += fort::format("(A3,A9,A3)", stoich(NREACTION_R(J, 3, IREAC)),
                                name_of(NREACTION_R(J, 1, IREAC), NREACTION_R(J, 2, IREAC)),
                                J == NREACTANTS ? " = " : " + ");
    }
    fort::write_internal(STRING, "(1X,A3,A)", mark, reactants);
    std::string tail(36, ' ');
    fort::write_internal(tail, "(A3,A)", stoich(NREACTION_R(5, 3, IREAC)),
                         name_of(NREACTION_R(5, 1, IREAC), NREACTION_R(5, 2, IREAC)));
    // The product always sits in the last 36 of the 100 characters. It overwrites any reactant
    // text that runs past column 64.
    STRING.replace(64, 36, tail);
    dia("(A)", STRING);
  }
}

void PRINT_5(const FRef<int64, 2>& LIST_VARIABLES, int64 iPrintScaleFactors, int64 iCall, std::string_view ROUTINE) {
  if (iCall == 0) return;
  dia("(/,/,/,1X,20('*'),' Print Routine_5 ',20('*'),/,1X,'Call ',I4,',',3X,'Routine: ',A)", iCall, routine25(ROUTINE));
  if (iPrintScaleFactors != 1) return;
  dia("(/,/,1X,'******* Scale Factors *******',/,'  Dscale       Vscale          Name')");
  // Variables are numbered type by type, which is the index into DSCALE and VSCALE.
  int64 IVAR = 0;
  for (int64 ITYPE = 1; ITYPE <= 9; ++ITYPE) {
    for (int64 J = 1; J <= LIST_VARIABLES(ITYPE, 0); ++J) {
      ++IVAR;
      dia("(1X,E11.4,2X,E11.4,6X,A)", SCALEFACTORS_DATA::DSCALE(IVAR), SCALEFACTORS_DATA::VSCALE(IVAR),
          name_of(ITYPE, LIST_VARIABLES(ITYPE, J)));
    }
  }
}

// ============================================================ the driver

void PRINT_RESULTS(real RH, real T, real P, real V, const FRef<int64, 2>& OPTIONS_SPECIES,
                   const FRef<int64, 1>& ACTIVEREACTIONS, const FRef<real, 2>& MOLES_SPECIES,
                   const FRef<real, 2>& ACTCOEFFS_SPECIES,
                   const READCALCPRINT_ROUTINES::PhaseDensitiesRecord& PhaseDensities,
                   const READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord& PhaseSurfTensions) {
  namespace P_ = PRINT_ROUTINES_PRINT_RESULTS;
  using namespace CONTROLANDDIAGNOSTICS;
  // The Context holds this problem's sums, flags and the results the report works out, for the
  // table lines that follow.
  P_::Context c;
  P_::SETCONTEXT(c, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES);
  // Table lines are made only for the files and buffer modes; the "none" mode gets the report
  // alone.
  const bool tables = c.OUTPUTMODE == "files" || c.OUTPUTMODE == "buffer";
  // Column titles are written only once, with the first problem.
  if (iProblem == 1 && tables) {
    P_::WRITEHEADERS(c);
    if (c.OUTPUTMODE == "buffer") RESULTS_ROUTINES::CREATERESULTSINFO();
  }
  // The report must come before the tables. It sets RHSHOWN, the densities, volumes and surface
  // tensions, PGASFROMSOLID and the warning flags that PRINT_R2A and the later writers read.
  P_::PRINT_RS1(c, iProblem, iFail, RH, T, P, V, MOLES_SPECIES, ACTCOEFFS_SPECIES, PhaseDensities, PhaseSurfTensions,
                OPTIONS_SPECIES, ACTIVEREACTIONS);
  if (!tables) return;
  // In buffer mode, the choice of screen columns is made before the lines are filled in.
  if (c.OUTPUTMODE == "buffer") P_::SETVARFORSCREENOUTPUT(c, OPTIONS_SPECIES);
  P_::PRINT_R2A(c, iProblem, iFail, nMin, nOpt, nCall, c.RHSHOWN, T, P, V, MOLES_SPECIES, c.VOLAQ, VOLSOLIDS,
                c.OUTPUTMODE, true);
  P_::PRINT_R2B(c, iProblem, MOLES_SPECIES, c.VOLLI, c.OUTPUTMODE, true);
  P_::PRINT_R3A(c, iProblem, T, P, V, MOLES_SPECIES, ACTCOEFFS_SPECIES, c.SUMAQUEOUS, c.DENSAQ, c.SURFTENSAQ,
                c.PGASFROMSOLID, OPTIONS_SPECIES, ACTIVEREACTIONS, c.OUTPUTMODE, true);
  P_::PRINT_R3B(c, iProblem, MOLES_SPECIES, ACTCOEFFS_SPECIES, c.SUMOTHER, c.DENSLI, c.SURFTENSLI, c.OUTPUTMODE, true);
  P_::PRINT_RS4(iProblem, c.OUTPUTMODE, true);
}

}  // namespace PRINT_ROUTINES

// ============================================================ procedures of the driver

namespace PRINT_ROUTINES_PRINT_RESULTS {

using PRINT_ROUTINES::Checks;
using PRINT_ROUTINES::HtmlForm;

namespace {

// Writes `fmt` into `line` from column `col` (1-based) on. A line that would
// pass the work line ends the run as a record too long for its file.
template <class... A>
void put_at(std::string& line, std::size_t col, int64 unit, std::string_view fmt, const A&... a) {
  // One extra empty item keeps the array from having size zero when there are no arguments. The
  // span passes only the real items.
  const fort::OutItem items[sizeof...(A) + 1] = {fort::detail::out_item(a)..., fort::OutItem{}};
  // st starts at -1, so a column beyond the line counts as a failure without any write being
  // tried.
  int st = -1;
  if (col <= line.size()) {
    st = fort::write_internal_items(line.data() + (col - 1), line.size() - (col - 1), fmt,
                                    std::span<const fort::OutItem>(items, sizeof...(A)));
  }
  // Any nonzero status, including a column beyond the line, is reported as a record too long
  // (kErrEor) for this unit.
  if (st != 0) GENERAL_ROUTINES::WRITEFAILED(unit, fort::units::kErrEor, "WriteLine");
}

// The 1-based column just after the last non-blank: a used length of 10 gives column 11.
std::size_t after_last(const std::string& line) { return used_length_of(line) + 1; }

// Hands a line to its file or to row `row` of its buffer, as the mode says.
void hand_over(std::string& line, std::string_view mode, bool blank, int64 unit, fort::FArray<std::string, 1>& buffer,
               int64 row) {
  // Any other mode ("none") writes nothing and leaves the line unblanked.
  if (mode == "files") {
    PRINT_ROUTINES::WRITELINE(line, blank, unit);
  } else if (mode == "buffer") {
    PRINT_ROUTINES::WRITELINE(line, blank, std::nullopt, &buffer(row));
  }
}

using Title = fort::FChar<24>;
// Builds a 24-character title from a prefix and a name, for example "n_" and a species name.
Title titled(std::string_view prefix, std::string_view name) { return Title(std::string(prefix) + std::string(name)); }

// The 14-column titles of the liquid-phase species of types t1, t2, t3.
void add_species_titles(std::vector<Title>& titles, std::string_view prefix, int64 t1, int64 t2, int64 t3) {
  for (const int64 t : {t1, t2, t3}) {
    // (t-1)%5 sends types 1 and 6 to the cations, 2 and 7 to the anions, and 3 and 8 to the
    // neutrals.
    const int64 n = (t - 1) % 5 == 0 ? nCations : (t - 1) % 5 == 1 ? nAnions : nNeutrals;
    for (int64 j = 1; j <= n; ++j) titles.push_back(titled(prefix, NAMES_SPECIES_R(t, j).view()));
  }
}

std::string_view species_name(int64 t, int64 i) { return NAMES_SPECIES_R(t, i).view(); }

}  // namespace

// ------------------------------------------------------------ context

void SETCONTEXT(Context& c, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                const FRef<real, 2>& MOLES_SPECIES) {
  // Every flag and sum is reset here, so nothing from the previous problem carries over.
  std::fill(c.LINEA.begin(), c.LINEA.end(), ' ');
  c.LERR_LIQREAC_AQ = c.LERR_LIQREAC_LI = c.LWARN_PRESS = c.LERR_ACTAQ = c.LERR_ACTLI = false;
  c.LWARN_SAT = c.LLOWACID_AQ = c.LLOWACID_LI = c.LERR_PHASERULE = c.LNOFREEDOM = false;
  c.LERR_MASS_WATER = c.LERR_MASS_SOLUTE = c.LERR_RANGE = false;
  c.SUMAQUEOUS = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "l");
  c.SUMOTHER = GENERAL_ROUTINES::SUM_MOLES(MOLES_SPECIES, "o");
  // With only neutrals 1 and 2 (water and the other base neutral) there are no organics.
  c.LNOORGANICS = nNeutrals == 2;
  c.LNOORGSOLUTES = true;
  for (int64 j = 3; j <= nNeutrals; ++j) {
    // An organic counts as a solute if its option is 1 or 2, or if it is present in the aqueous
    // phase.
    if (OPTIONS_SPECIES(3, j) == 1 || OPTIONS_SPECIES(3, j) == 2 || MOLES_SPECIES(3, j) > 0) c.LNOORGSOLUTES = false;
  }
  c.LAQUEOUS = c.SUMAQUEOUS > 0;
  c.LOTHERLIQUID = c.SUMOTHER > 0;
  c.LWATERAQ = MOLES_SPECIES(3, 1) > 0;
  c.LWATERLIQ = MOLES_SPECIES(8, 1) > 0;
  Checks.CONSTRAINTEFFECTS_TEST(ACTIVEREACTIONS, MOLES_SPECIES, c.LCONSTRAINTS);
  c.NORGANICS = nNeutrals - 2;
  c.ISTART = 3;
  bool unifacAq = false, unifacLi = false;
  for (int64 k = 1; k <= c.NORGANICS; ++k) {
    const int64 j = k + 2;
    // Equation number 4 marks a UNIFAC organic. LUNIFAC is set only when such an organic is
    // present in a liquid that exists.
    if (REFERENCE3::IACTEQNS_R(k, 1) == 4 && MOLES_SPECIES(3, j) > 0) unifacAq = true;
    if (REFERENCE3::IACTEQNS_R(k, 2) == 4 && MOLES_SPECIES(8, j) > 0) unifacLi = true;
  }
  c.LUNIFAC = (unifacAq && c.LAQUEOUS) || (unifacLi && c.LOTHERLIQUID);
  // Water vapour is listed only for water option 2 with vapour present.
  c.LWATERGAS = OPTIONS_SPECIES(5, 1) == 2 && MOLES_SPECIES(5, 1) > 0;
  // Any water option other than 1 (a given RH) means the total water was given. PRINT_R2A then
  // adds the water dropped with phases too small to keep.
  c.LWATERGIVEN = OPTIONS_SPECIES(5, 1) != 1;
  c.LTRACEGASES = false;
  for (int64 i = 2; i <= nGases; ++i) {
    if (OPTIONS_SPECIES(5, i) == 2 && MOLES_SPECIES(5, i) > 0) c.LTRACEGASES = true;
  }
  real solids = 0, mixed = 0;
  for (int64 i = 1; i <= nSolids; ++i) {
    solids += MOLES_SPECIES(4, i);
    mixed += MOLES_SPECIES(9, i);
  }
  c.LPURESOLIDS = solids > 0;
  c.LMIXEDSOLID = mixed > 0;
  c.LSATCHECK = false;
  // Saturation ratios are printed only when a liquid exists and at least one solid has option 2 or
  // 4.
  if (c.LAQUEOUS || c.LOTHERLIQUID) {
    for (int64 i = 1; i <= nSolids; ++i) {
      if (OPTIONS_SPECIES(4, i) == 2 || OPTIONS_SPECIES(4, i) == 4) c.LSATCHECK = true;
    }
  }
  // Outside the web everything goes to files. On the web only column and graph output fill
  // buffers.
  if (!MODESOFUSE::ModeIsWww) {
    c.OUTPUTMODE = "files";
  } else {
    // Only the column and graph output keep the table lines; any other web
    // output mode is a report alone.
    const std::string_view m = WWWUSE::wwwOutputMode.trimmed();
    c.OUTPUTMODE = (m == "column" || m == "graph") ? "buffer" : "none";
  }
}

// ------------------------------------------------------------ headers

void WRITEHEADERS(Context& c) {
  using namespace UNITS;
  using namespace BUFFERS_ROUTINES;
  std::string& L = c.LINEA;
  std::vector<Title> titles;
  titles.reserve(250);
  // Title lines go to row 0 of each buffer, and the work line is blanked after each one.
  auto to = [&](int64 unit, fort::FArray<std::string, 1>& buffer) { hand_over(L, c.OUTPUTMODE, true, unit, buffer, 0); };
  auto seq = [&]() { return fort::seq(titles.data(), static_cast<int64>(titles.size())); };

  // dozi.r2a: the fixed text, the species and total-water titles, the solid blocks.
  const int64 NPURESOLIDSHEADERSMAX = nSolids - 24;
  add_species_titles(titles, "n_", 1, 2, 3);
  for (int64 j = 1; j <= nGases; ++j) titles.push_back(titled("n_", species_name(5, j)));
  titles.emplace_back("n_H2O(total)  ");
  // The repeat count is written into the layout so that each title gets its own A13,1X field: 150
  // titles give " 150(A13,1X)".
  const std::string N1 = fort::format("(I4)", static_cast<int64>(titles.size()));
  put_at(L, 1, nUnit_R2a,
         "(1X,'    I iFail Err     nMin nOpt nCall  P      V      T        RH       RH(ZSR)  Volume(aq)    ',"
             + N1 + "(A13,1X))",
         seq());
  // Solid blocks start past the fixed text and the 14-column titles, and each is 53 columns wide.
  // That is the width of one solid's data block in PRINT_R2A (11+1+10+3+3+4+21), so every value
  // sits under its title.
  std::size_t col = 94 + 14 * titles.size() + 6;
  for (int64 i = 1; i <= NPURESOLIDSHEADERSMAX; ++i, col += 53) {
    put_at(L, col, nUnit_R2a, "(A7,I2.2,3X,A5,I2.2,5X,A4,I2.2,1X,A6,I2.2,14X)", "moles_s", i, "vol_s", i, "id_s", i,
           "name_s", i);
  }
  to(nUnit_R2a, BUFFER_2A);

  // dozi.r2b: the second liquid phase, then one block per mixed-solid component.
  int64 NMIXSOLIDSHEADERSMAX = 0;
  // Mixed-solid blocks are counted from the reaction flags of type 9, over 60 entries.
  for (int64 j = 1; j <= 60; ++j) {
    if (REFERENCE2::IFLAG_REACTIONS_R(9, j) != 0) ++NMIXSOLIDSHEADERSMAX;
  }
  titles.clear();
  titles.emplace_back("Volume(li)    ");
  add_species_titles(titles, "n_", 8, 6, 7);
  put_at(L, 1, nUnit_R2b, "(1X,'    I',2X," + fort::format("(I4)", static_cast<int64>(titles.size())) + "(A13,1X))",
         seq());
  // Each mixed-solid block is 41 columns wide, which matches PRINT_R2B's data block (11+2+3+4+21).
  col = 9 + 14 * titles.size() + 3;
  for (int64 i = 1; i <= NMIXSOLIDSHEADERSMAX; ++i, col += 41) {
    put_at(L, col, nUnit_R2b, "(A7,I2.2,3X,A4,I2.2,1X,A6,I2.2,14X)", "moles_s", i, "id_s", i, "name_s", i);
  }
  to(nUnit_R2b, BUFFER_2B);

  // dozi.r3a and dozi.r3b: density, surface tension, then m_, x_, f_ (and p_).
  constexpr std::string_view kTitles = "(1X,'    I',2X,5000(A13,1X))";
  titles.clear();
  titles.emplace_back("Density(aq)    ");
  titles.emplace_back("SurfTens(aq)   ");
  // The titles run m_, x_, f_ over cations, anions and neutrals, then p_ for each gas. That is the
  // order of PRINT_R3A's values and its PGAS columns.
  for (const char* prefix : {"m_", "x_", "f_"}) add_species_titles(titles, prefix, 1, 2, 3);
  for (int64 j = 1; j <= nGases; ++j) titles.push_back(titled("p_", species_name(5, j)));
  put_at(L, 1, nUnit_R3a, kTitles, seq());
  to(nUnit_R3a, BUFFER_3A);

  titles.clear();
  titles.emplace_back("Density(li)   ");
  titles.emplace_back("SurfTens(li)   ");
  // The second liquid titles types 8, 6, 7 (neutrals, cations, anions), the order of PRINT_R3B,
  // and has no p_ columns.
  for (const char* prefix : {"m_", "x_", "f_"}) add_species_titles(titles, prefix, 8, 6, 7);
  put_at(L, 1, nUnit_R3b, kTitles, seq());
  to(nUnit_R3b, BUFFER_3B);

  // dozi.rs4: the totals of the primary species of the first problem.
  titles.clear();
  // One total_ column for each primary species, in the order PRINT_RS4 writes their totals.
  for (int64 i = 1; i <= PRIMARYAMOUNTS_DATA::nPrimary; ++i) {
    titles.push_back(titled("total_", PRIMARYAMOUNTS_DATA::PRIMARY(i).Name.view()));
  }
  put_at(L, 1, nUnit_Rs4, kTitles, seq());
  to(nUnit_Rs4, BUFFER_4);
}

// ------------------------------------------------------------ notes

std::string NUMNOTESTRING(int64 n) {
  // Note labels use I1, so only one-digit note numbers fit.
  return fort::format(HtmlForm ? "('<span style=\"color:#1C2F2F;\"><b>(',I1,')</b></span>')" : "('(',I1,')')", n);
}

void SPLITANDWRITESTRING(int64 unit, std::string_view layout, std::string_view STRING, int64 WIDTH,
                         int64 NEXTRACHARS) {
  // Writes the text in records of about L = WIDTH + NEXTRACHARS characters each, never breaking a
  // word.
  const std::string_view text = fort::trim(STRING);
  const int64 LENGTH = static_cast<int64>(text.size());
  const int64 L = WIDTH + NEXTRACHARS;
  auto record = [&](std::string_view s) { fort::write(unit, layout, fort::trim(s)); };
  if (LENGTH <= L) return record(text);
  // If nothing after position L is separated by a blank, the text goes out as one record.
  if (fort::trim(text.substr(static_cast<std::size_t>(L - 1))).find(' ') == std::string_view::npos) {
    return record(text);
  }
  // The loop runs at most NFULLLINES + 1 times. Leaving it without having written the last piece
  // stops the run.
  const int64 NFULLLINES = (LENGTH - NEXTRACHARS) / WIDTH;
  std::size_t ISTART = 0;  // 0-based
  for (int64 ILINE = 1; ILINE <= NFULLLINES + 1; ++ILINE) {
    const std::string_view rest = fort::trim(text.substr(ISTART));
    if (static_cast<int64>(rest.size()) <= L) return record(rest);
    // Each break is at the first blank at or after index L, so a record can be longer than L. With
    // L = 75 and a blank at index 78, the first record is 79 characters before trimming.
    const auto blank = rest.find(' ', static_cast<std::size_t>(L));
    if (blank == std::string_view::npos) return record(rest);
    record(rest.substr(0, blank + 1));
    // The next piece starts after the blank, and its leading blanks are trimmed off.
    ISTART += blank + 1;
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error: reached end of routine while writing the string ',/,1X,'below. Stop in routine "
              "splitAndWriteString.',/,1X,'\"',A,'\"')",
              text);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void PRINTEXTRAPROPERTIES_NOTES(std::string_view DATATYPE, int64* INOTE) {
  // Static room for 360 names of 50 characters, filled by FIND_EXTRA_PRESENT.
  static std::vector<fort::FChar<50>> NAMESEXTRA(360);
  int64 NUMOFNAMES = 0;
  EXTRAPROPERTIES_ROUTINES::FIND_EXTRA_PRESENT(std::span<fort::FChar<50>>(NAMESEXTRA), NUMOFNAMES, DATATYPE);
  if (NUMOFNAMES <= 0) return;
  std::string note;
  // With INOTE, the note opens with the next number, "(n) ". IDUM is that label's length and
  // widens the record length passed to SPLITANDWRITESTRING.
  if (INOTE) {
    ++*INOTE;
    note = NUMNOTESTRING(*INOTE) + " ";
  }
  const int64 IDUM = static_cast<int64>(note.size());
  const std::string_view type = fort::trim(DATATYPE);
  if (type == "activity") {
    note += fort::format("('Activity coefficient parameters, determined from',1X,'measurements for the following "
                         "additional solute(s), were',1X,'used in the calculations:')");
  } else if (type == "density") {
    note += fort::format("('Apparent molar volumes of the following additional',1X,'solute(s) (determined from "
                         "measured densities of aqueous',1X,'solutions) were used in these calculations:')");
  } else if (type == "aminium") {
    note += fort::format("('The apparent molar volumes of one or more solutes',1X,'containing ',A,' are assumed to "
                         "be fixed, with the values',1X,'for the cations taken from a simple correlation based upon',"
                         "1X,'available data.')",
                         NAMESEXTRA[0].trimmed());
  } else if (type == "surftens") {
    note += fort::format("('Surface tension model parameters of the following ',1X,'additional solute(s) "
                         "(determined from measured densities of',1X,'aqueous solutions) were used in these "
                         "calculations:')");
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the input data type (\"',A,'\") has not been',/,1X,'recognised. Stop in routine "
                "PrintExtraProperties_Notes.')",
                type);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (type != "aminium") {
    // The note grows as long as its names need; no name is cut off.
    for (int64 k = 1; k <= NUMOFNAMES; ++k) {
      // Separators make an English list: three names give "a, b, and c.", two give "a, and b.",
      // and one gives "a.".
      const char* sep = (NUMOFNAMES == 1 || k == NUMOFNAMES) ? "." : (k == NUMOFNAMES - 1 ? ", and" : ",");
      // The note is trimmed before each name is appended, so the blank padding of a formatted
      // sentence does not pile up.
      note = std::string(fort::trim(note)) + " " + std::string(NAMESEXTRA[static_cast<std::size_t>(k - 1)].trimmed()) +
             sep;
    }
  }
  // A blank record separates the note from what comes before it.
  rs1("()");
  SPLITANDWRITESTRING(UNITS::nUnit_Rs1, "(1X,A)", note, 75, IDUM);
}

// ------------------------------------------------------------ the report

namespace {

// The density sentence of a liquid phase (`which`: "the aqueous" or "this liquid").
void density_sentence(const READCALCPRINT_ROUTINES::PhaseDensity& d, std::string_view which, int64& INOTE,
                      real& DENS, real& VOL, bool aqueous) {
  // The note number is used up before the switch, so a code outside 0 to 2 takes a number and
  // prints no sentence.
  ++INOTE;
  const std::string NOTESTR = NUMNOTESTRING(INOTE);
  switch (d.iUser(1)) {
    case 0:
      // Only code 0 sets DENS and VOL; in every other case they keep kNotComputed.
      DENS = d.Density;
      VOL = d.Volume;
      rs1("(/,1X,A,1X,'The density of ',A,' phase is ',F7.5,' g per cm^3, ','and its total volume',/,1X,'is ',"
          "ES12.5,' cm^3.')",
          NOTESTR, which, DENS, VOL);
      if (aqueous) {
        // The aqueous phase adds the density and aminium notes, which have no number.
        PRINTEXTRAPROPERTIES_NOTES("density");
        PRINTEXTRAPROPERTIES_NOTES("aminium");
      }
      break;
    case 1:
      rs1("(/,1X,A,1X,'The model cannot calculate the density of solutions ','containing ',A,',',/,1X,'because the "
          "temperature is outside the allowable range.')",
          NOTESTR, d.strUser.trimmed());
      break;
    case 2:
      rs1("(/,1X,A,1X,'The model cannot calculate the density of solutions ','containing ',A,',',/,1X,'because no "
          "molar volume(s) are available.')",
          NOTESTR, d.strUser.trimmed());
      break;
    default:
      break;
  }
}

void surftens_sentence(const READCALCPRINT_ROUTINES::PhaseSurfTension& s, bool aqueous, int64& INOTE, real& SURF) {
  ++INOTE;
  const std::string NOTESTR = NUMNOTESTRING(INOTE);
  const std::string_view which = aqueous ? "aqueous" : "other liquid";
  // Code 0 is a computed value, 1 a temperature outside the range, 2 missing parameters for some
  // components (listed after the sentence), 3 no parameters at all. SURF is set only for code 0,
  // and for code 2 in the aqueous phase.
  switch (s.iUser(1)) {
    case 0:
      SURF = s.SurfTension;
      rs1("(/,1X,A,1X,'The surface tension of the ',A,' phase is ',F6.2,' mN per m.')", NOTESTR, which, SURF);
      if (aqueous) PRINTEXTRAPROPERTIES_NOTES("surftens");
      break;
    case 1:
      rs1("(/,1X,A,1X,'The model is not able to calculate the surface tension of ','systems containing the following "
          "solute',/,1X,'because the temperature is outside the allowable range: ',A)",
          NOTESTR, s.strUser.trimmed());
      break;
    case 2:
      if (aqueous) {
        SURF = s.SurfTension;
        rs1("(/,1X,A,1X,'The surface tension of the ',A,' phase is estimated to be',F6.2,' mN per m.',/,/,1X,'No "
            "surface tension model parameters are available for the ','component(s) listed',/,1X,'below, (followed by "
            "their mole percentage(s) in the mixture):')",
            NOTESTR, which, SURF);
      } else {
        rs1("(/,1X,A,1X,'The surface tension of the ',A,' phase was not calculated',/,1X,'because no surface tension "
            "model parameters are available',/,1X,'for the component(s) listed below, (followed by their',/,1X,'mole "
            "percentage(s) in the mixture):')",
            NOTESTR, which);
      }
      // strUser holds the components and their mole percentages, wrapped at 75 characters.
      SPLITANDWRITESTRING(UNITS::nUnit_Rs1, "(1X,A)", s.strUser.trimmed(), 75);
      if (aqueous) PRINTEXTRAPROPERTIES_NOTES("surftens");
      break;
    case 3:
      rs1("(/,1X,A,1X,'No surface tension model parameters ','are available for any of the solution or mixture "
          "components.',/,1X,'No surface tension was calculated.')",
          NOTESTR);
      break;
    default:
      break;
  }
}

void unifac_notes() {
  // Each parameter set whose word appears in the name of the UNIFAC master file adds its own
  // sentence; more than one can match.
  const std::string_view f = UNIFAC_RELATED::UnifacMasterFile.view();
  if (f.find("Standard") != std::string_view::npos) {
    rs1("(/,1X,'UNIFAC calculations were carried out using the standard ','parameter set.')");
  }
  if (f.find("Peng") != std::string_view::npos) {
    rs1("(/,1X,'UNIFAC calculations were carried out using the standard ','parameter set, modified to include the ',"
        "/,1X,'the parameters determined by Peng et al. (Environ. Sci. ','Technol. 2001, 35, 4495-4501).')");
  }
  if (f.find("Dortmund") != std::string_view::npos) {
    rs1("(/,1X,'UNIFAC calculations were carried out using the Dortmund ','parameter set, which is optimised to',/,"
        "1X,'represent liquid-liquid equilibrium and infinite dilution ','activity coefficients.')");
  }
}

// The four tests of a liquid phase, in their fixed order.
void phase_tests(Context& c, real T, const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS,
                 const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES, bool aqueous) {
  // The phase character selects the liquid for each check. Checks that are function objects run
  // only when they are set.
  const std::string_view PHASECHAR = aqueous ? "l" : "o";
  if (Checks.LIQEQL_BOUNDS_TEST) Checks.LIQEQL_BOUNDS_TEST(ACTIVEREACTIONS, MOLES_SPECIES, PHASECHAR);
  // Each check sets the flag of its phase in the Context. PRINT_R2A reads these flags as the
  // letter code of its Err column.
  Checks.ERROR_LIQACTIVITY(MOLES_SPECIES, ACTCOEFFS_SPECIES, aqueous ? 1 : 2, aqueous ? c.LERR_ACTAQ : c.LERR_ACTLI,
                           true);
  if (aqueous && Checks.ERROR_LIQRANGE) Checks.ERROR_LIQRANGE(OPTIONS_SPECIES, MOLES_SPECIES, c.LERR_RANGE, true);
  Checks.ERROR_LIQREAC(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES,
                       aqueous ? c.LERR_LIQREAC_AQ : c.LERR_LIQREAC_LI, PHASECHAR, true, c.LCONSTRAINTS);
  if (Checks.LOW_ACIDITY_TEST) {
    Checks.LOW_ACIDITY_TEST(T, OPTIONS_SPECIES, MOLES_SPECIES, aqueous ? c.LLOWACID_AQ : c.LLOWACID_LI, PHASECHAR,
                            true);
  }
}

void solids_titles() {
  rs1(form("(1X,'No.',2X,'Moles',8X,'Grams',8X,'Density',5X,'Volume',6X,'Species')",
           "(1X,'<b>No.</b>',2X,'<b>Moles</b>',8X,'<b>Grams</b>',8X,'<b>Density</b>',5X,'<b>Volume</b>',6X,"
           "'<b>Species</b>')"));
}

// Density and volume come as preformatted 10-character text, blank where unknown. Mixed solids
// pass empty text.
constexpr std::string_view kSolidRow = "(1X,I2,2X,ES11.4,2X,ES11.4,2X,A10,2X,A10,3X,A)";

}  // namespace

void PRINT_RS1(Context& c, int64 iProblem, int64 iFail, real RH, real T, real P, real V,
               const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES,
               const READCALCPRINT_ROUTINES::PhaseDensitiesRecord& PhaseDensities,
               const READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord& PhaseSurfTensions,
               const FRef<int64, 2>& OPTIONS_SPECIES, const FRef<int64, 1>& ACTIVEREACTIONS) {
  using PRINT_ROUTINES::RHOSOLIDS;
  using PRINT_ROUTINES::VOLSOLIDS;
  // 1. Nothing of an earlier problem shows through.
  c.DENSAQ = c.VOLAQ = c.SURFTENSAQ = c.DENSLI = c.VOLLI = c.SURFTENSLI = kNotComputed;
  // Solids not shown keep 1e30, so a table line never shows a value from an earlier problem.
  RHOSOLIDS.fill(kNotComputed);
  VOLSOLIDS.fill(kNotComputed);
  c.LWARN_RH = false;

  // In the normal web mode the report goes into a preformatted block, opened with the first
  // problem.
  if (MODESOFUSE::ModeIsWww && WWWUSE::wwwOutputMode.trimmed() == "normal" && iProblem == 1) {
    rs1("(' <pre>')");
    GENERAL_ROUTINES::PREFORMATTED(true);
  }
  rs1("(/,1X,'Problem no. ',I4,', iFail = ',I2)", iProblem, iFail);
  // RHSHOWN, as worked out here, is used again for the osmotic coefficient and the RH column of
  // PRINT_R2A.
  PRINT_ROUTINES::PRINT_PRESSTEMPRH(c.LWATERAQ, c.LWATERLIQ, c.LWATERGAS, RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES,
                                    ACTCOEFFS_SPECIES, c.RHSHOWN, c.LWARN_RH);

  // The aqueous phase.
  rs1(form("(/,/,1X,'********************',/,1X,'**  AQUEOUS PHASE **',/,1X,'********************')",
           "(/,/,1X,'<span class=\"header\">********************',/,1X,'**  AQUEOUS PHASE **',/,1X,"
           "'********************</span>')"));
  if (c.LAQUEOUS) {
    // The aqueous phase leaves out model names when there are no organic solutes; the other liquid
    // always shows them.
    PRINT_ROUTINES::PRINT_LIQUIDPHASE(MOLES_SPECIES, ACTCOEFFS_SPECIES, c.SUMAQUEOUS, OPTIONS_SPECIES, c.LNOORGANICS,
                                      c.LNOORGSOLUTES, c.LWATERAQ, 1);
    // Note numbers restart at 1 for each liquid phase.
    int64 INOTE = 0;
    PRINTEXTRAPROPERTIES_NOTES("activity", &INOTE);
    density_sentence(PhaseDensities.Aq, "the aqueous", INOTE, c.DENSAQ, c.VOLAQ, true);
    surftens_sentence(PhaseSurfTensions.Aq, true, INOTE, c.SURFTENSAQ);
    if (c.LWATERAQ) {
      real SUMSOLUTES = 0;
      for (int64 i = 1; i <= nCations; ++i) SUMSOLUTES += MOLES_SPECIES(1, i);
      for (int64 i = 1; i <= nAnions; ++i) SUMSOLUTES += MOLES_SPECIES(2, i);
      for (int64 i = 2; i <= nNeutrals; ++i) SUMSOLUTES += MOLES_SPECIES(3, i);
      ++INOTE;
      // The sentence needs a water activity: with none shown there is no
      // coefficient to give, and the note number stays used.
      if (SUMSOLUTES == 0 || c.RHSHOWN > 0) {
        // The osmotic coefficient is -ln(aw) over the ratio of solute moles to water moles. For
        // example, aw 0.99 with 1 mol of solutes in 55.508681 mol of water gives 0.01005 /
        // 0.018015 = 0.5579. A phase with no solutes gives 1.
        const real OSMSTOICH = SUMSOLUTES == 0 ? 1 : -fort::log(c.RHSHOWN) / (SUMSOLUTES / MOLES_SPECIES(3, 1));
        rs1(form("(/,1X,A,1X,'The molal osmotic coefficient of the aqueous phase is ',F8.4,'. (It is equal',/,1X,'to "
                 "-ln(aH2O) / ((MW/1000) * SUM), where ','aH2O is the water activity, SUM is',/,1X,'the total "
                 "molality of all solute species, and MW is the ','molar mass of water',/,1X,'in grams.)')",
                 "(/,1X,A,1X,'The molal osmotic coefficient of the aqueous phase is ',F8.4,'. (It is equal',/,1X,'to "
                 "-ln(<em>a</em>H2O) / ((MW/1000) * SUM), where ','<em>a</em>H2O is the water activity, SUM is',/,"
                 "1X,'the total molality of all solute species, and MW is the ','molar mass of water',/,1X,'in "
                 "grams.)')"),
            NUMNOTESTRING(INOTE), OSMSTOICH);
      }
    }
    // UNIFAC notes come under the aqueous phase only when there is no other liquid; otherwise they
    // are printed once, under the other liquid.
    if (c.LUNIFAC && !c.LOTHERLIQUID) unifac_notes();
    phase_tests(c, T, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, true);
  } else {
    // A missing phase has volume 0 in the table, not the not-computed mark.
    c.VOLAQ = 0;
    rs1("(1X,'There is no aqueous phase.')");
  }

  // The other liquid phase.
  if (c.LOTHERLIQUID) {
    rs1(form("(/,/,1X,'*************************',/,1X,'**  OTHER LIQUID PHASE **',/,1X,'*************************')",
             "(/,/,1X,'<span class=\"header\">*************************',/,1X,'**  OTHER LIQUID PHASE **',/,1X,"
             "'*************************</span>')"));
    PRINT_ROUTINES::PRINT_LIQUIDPHASE(MOLES_SPECIES, ACTCOEFFS_SPECIES, c.SUMOTHER, OPTIONS_SPECIES, c.LNOORGANICS,
                                      false, c.LWATERLIQ, 2);
    int64 INOTE = 0;
    density_sentence(PhaseDensities.Li, "this liquid", INOTE, c.DENSLI, c.VOLLI, false);
    surftens_sentence(PhaseSurfTensions.Li, false, INOTE, c.SURFTENSLI);
    if (c.LUNIFAC) unifac_notes();
    phase_tests(c, T, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, false);
  } else {
    c.VOLLI = 0;
    rs1(form("(/,1X,'There is no second liquid phase.')", "(/,1X,'<b>There is no second liquid phase.</b>')"));
  }

  // The key to the species columns of the web page.
  if (HtmlForm && !c.LNOORGANICS) {
    if (c.LAQUEOUS) {
      rs1("(/,1X,'<span class=\"info\"><b><em>Key</em>:</b>  <b>Act. ','Coeff.</b> - mole fraction based activity "
          "coefficient, ','relative to a reference state of infinite',/,1X,'dilution in water (except for water, for "
          "which the reference ','state is the pure liquid); <b>Act. Eqn.</b> - ',/,1X,'possible entries are "
          "Raoult''s law (Raoult), Redlich-Kister ','equation (R-K), Pitzer-Simonson-Vatch ',/,1X,'equation (DOD), "
          "or UNIFAC; <b>Model</b> - Pitzer-Simonson-','Vatch equation for inorganic species (DOD-base) and ',/,1X,"
          "'for organic anions (DOD-added), Zdanovskii-Stokes-Robinson ','(ZSR) for a sub-group of solutes, single "
          "',/,1X,'component (single comp.) for a compound whose activity ','coefficient is calculated individually, "
          "and',/,1X,'Vatch, Seinfeld and Orrindale (VXO) for estimating the ','water activity of a solution "
          "containing both ',/,1X,'inorganic ions and uncharged organic solutes. See also the ','<a href=\"',A,"
          "'info/edit_help.html\">help information</a> for ','organic compounds.</span>')",
          fort::trim(PRINT_ROUTINES::BaseURL));
    } else if (c.LOTHERLIQUID) {
      rs1("(/,1X,'<span class=\"info\"><b><em>Key</em>:</b>  <b>Act. ','Coeff.</b> - mole fraction based activity "
          "coefficient, ','relative to a reference state of infinite',/,1X,'dilution in water; <b>Act. Eqn.</b> - "
          "possible entries ','are Raoult''s law (Raoult) and UNIFAC; <b>Model</b> - single',/,1X,'component (single "
          "comp.) for a compound whose activity ',/,1X,'coefficient is calculated individually, and',/,1X,'UNIFAC. "
          "See also the <a href=\"',A,'info/edit_help.html\">help ','information</a> for organic compounds.</span>')",
          fort::trim(PRINT_ROUTINES::BaseURL));
    }
  }

  // Gases.
  rs1(form("(/,/,1X,'*************',/,1X,'**  GASES  **',/,1X,'*************')",
           "(/,/,1X,'<span class=\"header\">*************',/,1X,'**  GASES  **',/,1X,'*************</span>')"));
  if (c.LWATERGAS || c.LTRACEGASES) {
    rs1(form("(2X,'Moles',9X,'Pressure (atm)',2X,'Species')",
             "(2X,'<b>Moles</b>',9X,'<b>Pressure (atm)</b>',2X,'<b>Species</b>')"));
    auto row = [&](int64 i) {
      rs1("(1X,ES11.4,4X,ES11.4,5X,A)", MOLES_SPECIES(5, i),
          EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, i), species_name(5, i));
    };
    // Water vapour comes first, then every other gas that is present.
    if (c.LWATERGAS) row(1);
    if (c.LTRACEGASES) {
      for (int64 i = 2; i <= nGases; ++i) {
        if (MOLES_SPECIES(5, i) > 0) row(i);
      }
    }
    if (Checks.GASEQL_BOUNDS_TEST) Checks.GASEQL_BOUNDS_TEST(OPTIONS_SPECIES, MOLES_SPECIES);
  } else {
    rs1("(1X,'No gases were equilibrated.')");
  }
  // With a liquid, gas pressures over that liquid are printed. Without one, the formation check
  // and the solver's dry-result warning take their place.
  if (c.LAQUEOUS || c.LOTHERLIQUID) {
    PRINT_ROUTINES::PRINT_PRESSURES_LIQUID(T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES,
                                           ACTCOEFFS_SPECIES, c.LWARN_RH, c.LWARN_PRESS);
  } else {
    if (Checks.ERROR_FORMATION)
      Checks.ERROR_FORMATION(RH, T, P, V, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, c.LWARN_PRESS, c.LWARN_SAT,
                             true);
    // The solver's test of the same result against the liquids that its
    // solids could feed, which every try left standing.
    if (CONTROLANDDIAGNOSTICS::DryResultUndercut) {
      c.LWARN_SAT = true;
      rs1("(/,1X,' Warning: there is no liquid phase, but a solid present would',/,1X,"
          "' dissolve, or give up NH3 to the gas, into a liquid of lower',/,1X,"
          "' Gibbs energy at this water activity, or turn into its hydrate',/,1X,"
          "' or anhydrous form of lower Gibbs energy, which no try of the',/,1X,"
          "' solver reached. This result is not an equilibrium.')");
    }
  }
  // The pressure products are printed only for an aqueous phase without H+ (cation 1 zero).
  if (c.LAQUEOUS && MOLES_SPECIES(1, 1) == 0) {
    PRINT_ROUTINES::PRINT_PRESSPROD_LIQUID(T, MOLES_SPECIES, OPTIONS_SPECIES, ACTCOEFFS_SPECIES);
  }

  // Solids.
  rs1(form("(/,/,1X,'**************',/,1X,'**  SOLIDS  **',/,1X,'**************')",
           "(/,/,1X,'<span class=\"header\">**************',/,1X,'**  SOLIDS  **',/,1X,'**************</span>')"));
  if (c.LPURESOLIDS) {
    c.LVOLMISSING = false;
    for (int64 i = 1; i <= nSolids; ++i) {
      // The densities and volumes passed in are copied into the module arrays that PRINT_R2A
      // receives.
      RHOSOLIDS(i) = PhaseDensities.RhoSolids(i);
      VOLSOLIDS(i) = PhaseDensities.VolSolids(i);
    }
    solids_titles();
    std::string DENSTEXT(20, ' '), VOLTEXT(20, ' ');
    int64 IVAR = 0;
    for (int64 i = 1; i <= nSolids; ++i) {
      if (!(MOLES_SPECIES(4, i) > 0)) continue;
      ++IVAR;
      // A density or volume that is not positive is left blank in the report and stored as 1e30
      // for the table line. A missing volume also adds the note after the table.
      if (RHOSOLIDS(i) > 0) {
        fort::write_internal(DENSTEXT, "(ES10.3)", RHOSOLIDS(i));
      } else {
        std::fill(DENSTEXT.begin(), DENSTEXT.end(), ' ');
        RHOSOLIDS(i) = kNotComputed;
      }
      if (VOLSOLIDS(i) > 0) {
        fort::write_internal(VOLTEXT, "(ES10.3)", VOLSOLIDS(i));
      } else {
        std::fill(VOLTEXT.begin(), VOLTEXT.end(), ' ');
        VOLSOLIDS(i) = kNotComputed;
        c.LVOLMISSING = true;
      }
      // IVAR numbers only the solids that are listed. Grams are the moles times the molar mass.
      rs1(kSolidRow, IVAR, MOLES_SPECIES(4, i), MOLES_SPECIES(4, i) * MOLAR_MASSES_R(4, i),
          std::string_view(DENSTEXT).substr(0, 10), std::string_view(VOLTEXT).substr(0, 10), species_name(4, i));
    }
    if (c.LVOLMISSING) {
      rs1(form("(/,1X,'(Volumes of solids for which densities are not available are ','left blank.)')",
               "(/,1X,'<span class=\"info\">','(Volumes of solids for which densities are not available are ','left "
               "blank.)</span>')"));
    }
  } else {
    rs1("(1X,'There are no pure solid phases.')");
  }
  if (c.LPURESOLIDS) {
    // Pressures over solids need the solids table's data; they also fill c.PGASFROMSOLID for
    // PRINT_R3A.
    PRINT_ROUTINES::PRINT_PRESSURES_SOLIDS(RH, T, P, V, OPTIONS_SPECIES, MOLES_SPECIES, c.PGASFROMSOLID, c.LWARN_PRESS);
  }
  if (c.LSATCHECK) {
    PRINT_ROUTINES::PRINT_SATURATION_CHECKS(T, OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES,
                                            c.LWARN_SAT);
  }
  if (c.LMIXEDSOLID) {
    rs1(form("(/,/,1X,'*************************',/,1X,'**  MIXED SOLID PHASE  **',/,1X,'*************************')",
             "(/,/,1X,'<span class=\"header\">*************************',/,1X,'**  MIXED SOLID PHASE  **',/,1X,"
             "'*************************</span>')"));
    solids_titles();
    int64 IVAR = 0;
    for (int64 i = 1; i <= nSolids; ++i) {
      if (!(MOLES_SPECIES(9, i) > 0)) continue;
      ++IVAR;
      // Components of the mixed solid are listed with blank density and volume columns.
      rs1(kSolidRow, IVAR, MOLES_SPECIES(9, i), MOLES_SPECIES(9, i) * MOLAR_MASSES_R(9, i), "", "",
          species_name(9, i));
    }
  } else {
    rs1("(/,1X,'There is no mixed solid phase.')");
  }

  Checks.ERROR_PHASERULE(OPTIONS_SPECIES, ACTIVEREACTIONS, MOLES_SPECIES, c.LERR_PHASERULE, c.LNOFREEDOM, true);
  // The note's wording depends on whether RH was given (water option 1).
  if (c.LNOFREEDOM) {
    if (OPTIONS_SPECIES(5, 1) == 1) {
      rs1("(/,1X,'(Note: the system, for fixed RH, appears to have no ','degrees of freedom.)')");
    } else {
      rs1("(/,1X,'(Note: the system appears to have no degrees of ','freedom.)')");
    }
  }
  if (Checks.ERROR_MASSBALANCE)
    Checks.ERROR_MASSBALANCE(OPTIONS_SPECIES, MOLES_SPECIES, c.LERR_MASS_WATER, c.LERR_MASS_SOLUTE, true);
  // Statistics are printed only when asked for, and never in web mode.
  if (PRINT_ROUTINES::PrintStatistics && !MODESOFUSE::ModeIsWww) {
    using namespace CONTROLANDDIAGNOSTICS;
    rs1("(/,/,1X,'No. Minimiser calls     =  ',I2)", nMin);
    const real OBJFUNC = ObjFuncLiquid + ObjFuncSolids + ObjFuncGas;
    rs1("(1X,'Number of SQPMIN calls  =  ',I2,/,1X,'Number of ObjFunc calls =',I4,/,1X,'Value of ObjFunc:             "
        "',ES27.18E3,/,1X,'Liquid phase contribution:    ',ES27.18E3,/,1X,'Solids contribution:          ',"
        "ES27.18E3,/,1X,'Gas contribution:             ',ES27.18E3)",
        nOpt, nCall, OBJFUNC, ObjFuncLiquid, ObjFuncSolids, ObjFuncGas);
  }
  rs1("(/,/,1X,75('*'))");
}

// ------------------------------------------------------------ table lines

void PRINT_R2A(Context& c, int64 iProblem, int64 iFail, int64 nMin, int64 nOpt, int64 nCall, real RHSHOWN, real T,
               real P, real V, const FRef<real, 2>& MOLES_SPECIES, real VOLAQ, const FRef<real, 1>& VOLSOLIDS,
               std::string_view OUTPUTMODE, bool blank) {
  // A static work line of kWorkLineLength characters. hand_over blanks it after use, so each
  // problem starts from blanks.
  static std::string LINEA(PRINT_ROUTINES::kWorkLineLength, ' ');
  const int64 unit = UNITS::nUnit_R2a;
  // A given total of water is what the result holds with what its processing
  // dropped as phases too small to be present: a trace liquid beside a
  // hydrate holds a millionth of 1e-24 mol of water, which belongs to the
  // total given all the same.
  real TOTALH2O = GENERAL_ROUTINES::SUM_PRIMARY_MOLES(3, 1, MOLES_SPECIES, "a");
  // With water given as input, the water dropped with phases too small to keep is added back to
  // the total.
  if (c.LWATERGIVEN) TOTALH2O += GENERAL_ROUTINES::SUM_PRIMARY_MOLES(3, 1, WORKANDBOUNDS_DATA::MOLES_DROPPED, "a");
  std::string CHDUM(7, ' ');
  // Letters are written in the fixed order of the table below, at most seven of them.
  std::size_t ICOUNT = 0;
  // X is raised only in runs without organic compounds, A only in runs with
  // them: the seven columns of the field hold every set of letters.
  const std::array<std::pair<char, bool>, 8> letters{{{'W', c.LWARN_RH || c.LERR_MASS_WATER},
                                                      {'A', c.LERR_ACTAQ || c.LERR_ACTLI},
                                                      {'X', c.LERR_RANGE},
                                                      {'G', c.LWARN_PRESS},
                                                      {'S', c.LWARN_SAT},
                                                      {'P', c.LERR_PHASERULE || c.LERR_MASS_SOLUTE},
                                                      {'H', c.LLOWACID_AQ || c.LLOWACID_LI},
                                                      {'R', c.LERR_LIQREAC_AQ || c.LERR_LIQREAC_LI}}};
  for (const auto& [letter, raised] : letters) {
    if (raised && ICOUNT < CHDUM.size()) CHDUM[ICOUNT++] = letter;
  }
  // The RH(ZSR) column always holds 1e30.
  static const std::string RHZSR = fort::format("(ES7.1)", 1.0e30Q);
  // A count of objective evaluations above 9999 takes the blank before its
  // field; a volume too wide for F6.4 loses a decimal: no other column moves.
  static constexpr std::string_view kLayouts[2][2] = {
      {"(1X,I5,3X,I1,3X,A7,1X,I2,3X,I2,4X,I4,2X,2(F6.4,1X),F7.3,2X,F7.5,2X,A7,1X,5000(ES12.5,2X))",
       "(1X,I5,3X,I1,3X,A7,1X,I2,3X,I2,4X,I4,2X,F6.4,1X,F6.3,1X,F7.3,2X,F7.5,2X,A7,1X,5000(ES12.5,2X))"},
      {"(1X,I5,3X,I1,3X,A7,1X,I2,3X,I2,3X,I5,2X,2(F6.4,1X),F7.3,2X,F7.5,2X,A7,1X,5000(ES12.5,2X))",
       "(1X,I5,3X,I1,3X,A7,1X,I2,3X,I2,3X,I5,2X,F6.4,1X,F6.3,1X,F7.3,2X,F7.5,2X,A7,1X,5000(ES12.5,2X))"}};
  // More than 9999 evaluations take the wide I5 field, and a V that overflows F6.4 gets F6.3. Both
  // layouts keep every later column where it was.
  const bool wideCalls = nCall > 9999;
  // Only V of 9.9999 and above is tried: 9.99995 rounds to 10.0000, seven characters, and F6.4
  // overflows.
  const bool wideVolume = V >= 9.9999Q && fort::format("(F6.4)", V).find('*') != std::string::npos;
  // Moles are read with a stride of 9 down each type's species: cations, anions, neutrals, then
  // gases, matching the n_ titles.
  put_at(LINEA, 1, unit, kLayouts[wideCalls][wideVolume], iProblem, iFail, CHDUM, nMin, nOpt, nCall, P, V, T, RHSHOWN, RHZSR, VOLAQ,
         fort::seq(MOLES_SPECIES.ptr(1, 1), nCations, 9), fort::seq(MOLES_SPECIES.ptr(2, 1), nAnions, 9),
         fort::seq(MOLES_SPECIES.ptr(3, 1), nNeutrals, 9), fort::seq(MOLES_SPECIES.ptr(5, 1), nGases, 9));
  // The total water follows the last non-blank with two blanks before it.
  put_at(LINEA, after_last(LINEA), unit, "(2X,ES17.10)", TOTALH2O);
  if (c.LPURESOLIDS) {
    // Every solid present gets its block, in increasing index order.
    std::size_t col = after_last(LINEA) + 3;
    for (int64 i = 1; i <= nSolids; ++i) {
      if (!(MOLES_SPECIES(4, i) > 0)) continue;
      put_at(LINEA, col, unit, "(ES11.4,1X,ES10.3,3X,I3.3,4X,A21)", MOLES_SPECIES(4, i), VOLSOLIDS(i), i,
             species_name(4, i));
      col += 53;
    }
  }
  // The line goes to the file, or to row iProblem of the buffer.
  hand_over(LINEA, OUTPUTMODE, blank, unit, BUFFERS_ROUTINES::BUFFER_2A, iProblem);
}

void PRINT_R2B(Context& c, int64 iProblem, const FRef<real, 2>& MOLES_SPECIES, real VOLLI, std::string_view OUTPUTMODE,
               bool blank) {
  static std::string LINEA(PRINT_ROUTINES::kWorkLineLength, ' ');
  const int64 unit = UNITS::nUnit_R2b;
  put_at(LINEA, 1, unit, "(1X,I5,1X,5000(ES12.5,2X))", iProblem, VOLLI,
         fort::seq(MOLES_SPECIES.ptr(8, 1), nNeutrals, 9), fort::seq(MOLES_SPECIES.ptr(6, 1), nCations, 9),
         fort::seq(MOLES_SPECIES.ptr(7, 1), nAnions, 9));
  if (c.LMIXEDSOLID) {
    // Each component of the mixed solid present, every field under its title.
    std::size_t col = after_last(LINEA) + 5;
    for (int64 j = 1; j <= nSolids; ++j) {
      if (!(MOLES_SPECIES(9, j) > 0)) continue;
      put_at(LINEA, col, unit, "(ES11.4,2X,I3.3,4X,A21)", MOLES_SPECIES(9, j), j, species_name(9, j));
      col += 41;
    }
  }
  hand_over(LINEA, OUTPUTMODE, blank, unit, BUFFERS_ROUTINES::BUFFER_2B, iProblem);
}

void PRINT_R3A(Context& c, int64 iProblem, real T, real P, real V, const FRef<real, 2>& MOLES_SPECIES,
               const FRef<real, 2>& ACTCOEFFS_SPECIES, real SUMAQUEOUS, real DENSAQ, real SURFTENSAQ,
               const FRef<real, 1>& PGASFROMSOLID, const FRef<int64, 2>& OPTIONS_SPECIES,
               const FRef<int64, 1>& ACTIVEREACTIONS, std::string_view OUTPUTMODE, bool blank) {
  static std::string LINEA(PRINT_ROUTINES::kWorkLineLength, ' ');
  static std::vector<real> values;
  static fort::FixedArray<real, 1, 26> PGAS{"PGAS"};
  const int64 unit = UNITS::nUnit_R3a;
  const int64 n = nCations + nAnions + nNeutrals;
  // The values are density, surface tension, then molality, mole fraction and coefficient for
  // every aqueous species, starting from zeros.
  values.assign(static_cast<std::size_t>(2 + 3 * n), 0);
  if (c.LAQUEOUS) {
    // Without aqueous water there is no molality: the factor is 0.
    const real FACTOR = MOLES_SPECIES(3, 1) == 0 ? 0 : kWaterMolality / MOLES_SPECIES(3, 1);
    values[0] = DENSAQ;
    values[1] = SURFTENSAQ;
    std::size_t k = 2;
    for (int group = 0; group < 3; ++group) {
      for (const int64 t : {1, 2, 3}) {
        const int64 m = t == 1 ? nCations : t == 2 ? nAnions : nNeutrals;
        for (int64 j = 1; j <= m; ++j) {
          values[k++] = group == 0   ? MOLES_SPECIES(t, j) * FACTOR
                        : group == 1 ? MOLES_SPECIES(t, j) / SUMAQUEOUS
                                     : ACTCOEFFS_SPECIES(t, j);
        }
      }
    }
  } else {
    // With no aqueous phase the density and surface tension are 1e30 and every species value is 0.
    values[0] = values[1] = kNotComputed;
  }
  put_at(LINEA, 1, unit, "(1X,I5,1X,5000(ES12.5,2X))", iProblem, fort::seq(values.data(), static_cast<int64>(values.size())));
  for (int64 I = 1; I <= nGases; ++I) {
    // A gas that is present gets its partial pressure. An absent gas that is not kept out gets the
    // pressure its reaction gives over a liquid, or, with no liquid, the pressure that
    // PRINT_PRESSURES_SOLIDS stored. Otherwise it stays 0.
    PGAS(I) = 0;
    if (MOLES_SPECIES(5, I) > 0) {
      PGAS(I) = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES_SPECIES, I);
    } else if (MOLES_SPECIES(5, I) == 0 && OPTIONS_SPECIES(5, I) != 3) {
      if (c.LAQUEOUS || c.LOTHERLIQUID) {
        PGAS(I) = EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVEREACTIONS, MOLES_SPECIES, ACTCOEFFS_SPECIES, 5, I);
      } else if (c.LPURESOLIDS) {
        PGAS(I) = PGASFROMSOLID(I);
      }
    }
  }
  // The gas pressures follow the last value, two blanks apart.
  put_at(LINEA, after_last(LINEA), unit, "(5000(2X,ES12.5))", fort::seq(PGAS.ptr(1), nGases));
  hand_over(LINEA, OUTPUTMODE, blank, unit, BUFFERS_ROUTINES::BUFFER_3A, iProblem);
}

void PRINT_R3B(Context& c, int64 iProblem, const FRef<real, 2>& MOLES_SPECIES, const FRef<real, 2>& ACTCOEFFS_SPECIES,
               real SUMOTHER, real DENSLI, real SURFTENSLI, std::string_view OUTPUTMODE, bool blank) {
  static std::string LINEA(PRINT_ROUTINES::kWorkLineLength, ' ');
  static std::vector<real> values;
  const int64 unit = UNITS::nUnit_R3b;
  const int64 n = nCations + nAnions + nNeutrals;
  if (c.LOTHERLIQUID) {
    const real FACTOR = MOLES_SPECIES(8, 1) == 0 ? 0 : kWaterMolality / MOLES_SPECIES(8, 1);
    // With a second liquid there are two groups here (molality and mole fraction), and the
    // coefficients are appended after them, making the same 2 + 3n columns as the titles.
    values.assign(static_cast<std::size_t>(2 + 2 * n), 0);
    values[0] = DENSLI;
    values[1] = SURFTENSLI;
    std::size_t k = 2;
    for (int group = 0; group < 2; ++group) {
      for (const int64 t : {8, 6, 7}) {
        const int64 m = t == 6 ? nCations : t == 7 ? nAnions : nNeutrals;
        for (int64 j = 1; j <= m; ++j) {
          values[k++] = group == 0 ? MOLES_SPECIES(t, j) * FACTOR : MOLES_SPECIES(t, j) / SUMOTHER;
        }
      }
    }
    put_at(LINEA, 1, unit, "(1X,I5,1X,5000(ES12.5,2X))", iProblem,
           fort::seq(values.data(), static_cast<int64>(values.size())));
    put_at(LINEA, after_last(LINEA), unit, "(5000(2X,ES12.5))", fort::seq(ACTCOEFFS_SPECIES.ptr(8, 1), nNeutrals, 9),
           fort::seq(ACTCOEFFS_SPECIES.ptr(6, 1), nCations, 9), fort::seq(ACTCOEFFS_SPECIES.ptr(7, 1), nAnions, 9));
  } else {
    // With no second liquid the line is 2 + 3n zeros, as many columns as its titles.
    values.assign(static_cast<std::size_t>(2 + 3 * n), 0);
    put_at(LINEA, 1, unit, "(1X,I5,1X,5000(ES12.5,2X))", iProblem,
           fort::seq(values.data(), static_cast<int64>(values.size())));
  }
  hand_over(LINEA, OUTPUTMODE, blank, unit, BUFFERS_ROUTINES::BUFFER_3B, iProblem);
}

void PRINT_RS4(int64 iProblem, std::string_view OUTPUTMODE, bool blank) {
  static std::string LINEA(PRINT_ROUTINES::kWorkLineLength, ' ');
  using PRIMARYAMOUNTS_DATA::PRIMARY;
  const int64 unit = UNITS::nUnit_Rs4;
  // The stride is the size of one PrimaryTotal record in reals, so the walk reads the Total of
  // each primary species in turn.
  put_at(LINEA, 1, unit, "(1X,I5,1X,5000(ES12.5,2X))", iProblem,
         fort::seq(&PRIMARY(1).Total, PRIMARYAMOUNTS_DATA::nPrimary,
                   static_cast<int64>(sizeof(PRIMARYAMOUNTS_DATA::PrimaryTotal) / sizeof(real))));
  hand_over(LINEA, OUTPUTMODE, blank, unit, BUFFERS_ROUTINES::BUFFER_4, iProblem);
}

// ------------------------------------------------------------ screen selection

void SETVARFORSCREENOUTPUT(Context& c, const FRef<int64, 2>& OPTIONS_SPECIES) {
  using RESULTS_RELATED::RESULTSVARIABLES;
  using PRIMARYAMOUNTS_DATA::PRIMARY;
  // A species counts as used unless its option is 0 or 3.
  auto used = [&](int64 t, int64 s) { return OPTIONS_SPECIES(t, s) != 0 && OPTIONS_SPECIES(t, s) != 3; };
  for (int64 IVAR = 1; IVAR <= RESULTS_RELATED::nResultsVariables; ++IVAR) {
    auto& v = RESULTSVARIABLES(IVAR);
    // Only variables not yet shown that name a species are looked at.
    if (v.Screen != 'n' || v.iType == 0 || v.iSpecies == 0) continue;
    const int64 ITYPE = v.iType, ISPECIES = v.iSpecies;
    const std::string_view header = v.Header.view();
    // A total_ variable covers an aqueous species of type 1 to 3 and its counterpart of type + 5
    // in the other liquid; any other type stops the run.
    if (header.find("total_") != std::string_view::npos) {
      const int64 ITYPE1 = ITYPE, ITYPE2 = ITYPE + 5;
      if (ITYPE1 < 1 || ITYPE1 > 3) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error: species (',I2,',',I2,') and (',I2,',',I2,') should',/,1X,'be aqueous and other "
                    "liquid phase species, respectively, ',/,1X,'with types in the ranges 1-3 and 6-8. Stop in ',/,1X,"
                    "'setVarForScreenOutput in routine Print_results.')",
                    ITYPE1, ISPECIES, ITYPE2, ISPECIES);
        GENERAL_ROUTINES::WWWSTOPPROGRAM();
      }
      if (used(ITYPE1, ISPECIES) || used(ITYPE2, ISPECIES)) {
        auto checkPrimary = [&](int64 k, std::string_view expected, std::string_view ion) {
          if (PRIMARY(k).Total > 0) v.Screen = 'y';
          if (PRIMARY(k).Name.trimmed() != expected) {
            fort::write(UNITS::nUnit_Err,
                        "(/,1X,'Error: the primary species ',A,' in array Primary',/,1X,'is expected to be ',A,' but "
                        "the name is ',A,'. Stop ',/,1X,'in setVarForScreenOutput in routine Print_Results.')",
                        k == 1 ? "(1)" : "(2)", ion, PRIMARY(k).Name.view());
            GENERAL_ROUTINES::WWWSTOPPROGRAM();
          }
        };
        // H+ and OH- are shown only when their primary totals are positive. Those totals must sit
        // first and second in PRIMARY, or the run stops.
        if (ITYPE == 1 && ISPECIES == 1) {
          checkPrimary(1, "H", "H+");
        } else if (ITYPE == 2 && ISPECIES == 6) {
          checkPrimary(2, "OH", "OH-");
        } else {
          v.Screen = 'y';
        }
      }
    } else if (used(ITYPE, ISPECIES)) {
      v.Screen = 'y';
    }
    // These two tests come last and override: the second liquid's water (when ExcludeWater is 1)
    // and its molality columns are never shown.
    if (ORGANIC_RELATED::ExcludeWater == 1 && ITYPE == 8 && ISPECIES == 1) v.Screen = 'n';
    if (ITYPE >= 6 && ITYPE <= 8 && header.find("m_") != std::string_view::npos) v.Screen = 'n';
  }
  auto show = [](std::string_view name) {
    int64 IVAR = 0;
    RESULTS_ROUTINES::GETVARIABLEPROPERTIES(name, {.IVAR = &IVAR});
    RESULTSVARIABLES(IVAR).Screen = 'y';
  };
  // Volume, density and surface tension are shown for each liquid phase that exists.
  if (c.LAQUEOUS) {
    for (const char* name : {"volume [aq]", "density [aq]", "surf. tension [aq]"}) show(name);
  }
  if (c.LOTHERLIQUID) {
    for (const char* name : {"volume [li]", "density [li]", "surf. tension [li]"}) show(name);
  }
}

}  // namespace PRINT_ROUTINES_PRINT_RESULTS
