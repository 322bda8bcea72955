/*
 * Keeps the surface-tension solute registry: reset_state loads a table of 19 built-in solutes and
 * 4 pair rows into the shared arrays, and Init runs it once at static initialization. Every reader
 * and writer passes check_slot before touching a slot. ADD_N_SOLUTE and ADD_A_SOLUTE append at
 * count + 1 by storing properties, then raising the count, then linking the species, so a full
 * registry stops in PUTPROPERTY before the count moves. SURFTENSIONWATER gives the pure-water
 * surface tension that the mixture model starts from.
 */
#include "density/surftension_related.h"

#include <array>

#include "common/general_routines.h"
#include "common/units.h"
#include "density/density_a.h"
#include "density/density_related.h"
#include "density/registration_log.h"
#include "platform/fformat.h"
#include "thermo/extraproperties_routines.h"

namespace SURFTENSION_RELATED {

namespace {

// The range stored for every built-in solute and for added solutes that bring none of their own.
constexpr real kTMinDefault = 150;
constexpr real kTMaxDefault = 373.15Q;

// Cation indices: 1 H+, 2 NH4+, 3 Na+; anion indices: 1 HSO4-, 2 SO4--,
// 3 NO3-, 4 Cl-, 5 Br-, 6 OH-; neutral 2 is NH3. Every built-in solute holds
// from 150 to 373.15 K.
struct BuiltInSolute {
  const char* NAME;
  char CHTYPE;
  int64 ICAT, IAN, INEUT;
  real A_WS, B_WS, A_SW, B_SW, C1, C2;
};
// Row n becomes slot n, so this order fixes the solute numbers that the pair rows refer to; the
// 'U' rows hold slots whose parameters are all 0.
constexpr std::array<BuiltInSolute, kBuiltInSolutes> kBuiltIn = {{
    {"HHSO4(unused)", 'U', 1, 1, 0, 0, 0, 0, 0, 0, 0},
    {"NH4HSO4", 'E', 2, 1, 0, 0, 0, 0, 0, 119.3Q, -0.0802Q},
    {"NaHSO4", 'E', 3, 1, 0, 143.1601Q, 0, 0, 0, 113.4Q, -0.0489Q},
    {"H2SO4", 'E', 1, 2, 0, 167.795Q, 0, -59.111Q, 0.08Q, 54.491Q, -0.021632Q},
    {"(NH4)2SO4", 'E', 2, 2, 0, 0, 0.366Q, 0, -0.289Q, 228.5Q, -0.146Q},
    {"Na2SO4", 'E', 3, 2, 0, 126.002Q, 0, -194.452Q, 0, 269, -0.066Q},
    {"HNO3", 'E', 1, 3, 0, -53.483Q, 0, 42.195Q, 0, 86.948Q, -0.155Q},
    {"NH4NO3", 'E', 2, 3, 0, -24.245Q, 0.14Q, 0, 0, 148.381Q, -0.105Q},
    {"NaNO3", 'E', 3, 3, 0, 19.359Q, 0, 0, 0, 155.5Q, -0.0613Q},
    {"HCl", 'E', 1, 4, 0, -199.883Q, 0.74574Q, 19.424Q, 0, 58.2Q, -0.091Q},
    {"NH4Cl", 'E', 2, 4, 0, -176.826Q, 0.617Q, 0, 0, 193, -0.0979Q},
    {"NaCl", 'E', 3, 4, 0, 232.539Q, -0.245Q, -142.422Q, 0, 191.16Q, -0.07188Q},
    {"HBr", 'E', 1, 5, 0, 0, 0, 0, 0, 46.44Q, -0.0205Q},
    {"NH4Br", 'E', 2, 5, 0, 0, 0, 0, 0, 172.5Q, -0.0607Q},
    {"NaBr", 'E', 3, 5, 0, 0, 0, 0, 0, 154.9Q, -0.0628Q},
    {"HOH(unused)", 'U', 1, 6, 0, 0, 0, 0, 0, 0, 0},
    {"NH4OH(unused)", 'U', 2, 6, 0, 0, 0, 0, 0, 0, 0},
    {"NaOH", 'E', 3, 6, 0, 69.691Q, 0, 0, 0, 177.1Q, -0.0402Q},
    {"NH3", 'N', 0, 0, 2, -173.24Q, 0.672Q, 0, 0, 88.708Q, -0.228Q},
}};

// The pair rows name solute 21: the second solute that the run adds.
constexpr std::array<MixRow, kMixInUse> kBuiltInMix = {{
    {21, 15, 589, 1240, -0.000024Q, -0.0179Q},
    {15, 21, 589, 1240, -0.000027Q, -0.0198Q},
    {21, 9, 980, 1473, 1.08Q, 0.0684Q},
    {9, 21, 980, 1473, 1.54Q, -0.04Q},
}};

// Runs reset_state when this file's statics are initialized.
struct Init {
  Init() { reset_state(); }
} init;

// A slot outside the registry would be read or written past its tables.
void check_slot(int64 ID, std::string_view routine) {
  if (ID >= 1 && ID <= kSlots) return;
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - surface tension solute number (',I6,') is outside the',/,1X,'registry (1 to ',I3,"
              "'). Stop in routine ',A,'.')",
              ID, kSlots, routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void put(std::span<char> dst, std::string_view src) { fort::fassign(dst.data(), dst.size(), src); }

}  // namespace

void reset_state() {
  // Everything is cleared first, so slots 20 to 421 are empty (type ' ', all parameters 0) and
  // pair rows 5 to 20 are zero after every reset.
  SOLUTE.fill(SoluteLink{});
  AQU.fill(WaterSoluteTerms{});
  MELT.fill(PureSoluteTerms{});
  PROPERTIES.fill(SoluteRange{});
  MIX.fill(MixRow{});
  int64 i = 0;
  for (const BuiltInSolute& s : kBuiltIn) {
    ++i;
    SOLUTE(i) = SoluteLink{s.ICAT, s.IAN, s.INEUT, s.CHTYPE};
    AQU(i) = WaterSoluteTerms{s.A_WS, s.B_WS, s.A_SW, s.B_SW};
    MELT(i) = PureSoluteTerms{s.C1, s.C2};
    PROPERTIES(i) = SoluteRange{kTMinDefault, kTMaxDefault, fort::FChar<20>(s.NAME)};
  }
  i = 0;
  for (const MixRow& m : kBuiltInMix) MIX(++i) = m;
  nSolutes = kBuiltInSolutes;
}

int64 GETNUMSOLUTES() { return nSolutes; }
void PUTNUMSOLUTES(int64 N) { nSolutes = N; }

char GETTYPE(int64 ID) {
  check_slot(ID, "getType");
  return SOLUTE(ID).CHTYPE;
}

void GETSPECIES(int64 ID, int64* ICAT, int64* IAN, int64* INEUT) {
  check_slot(ID, "getSpecies");
  const SoluteLink& s = SOLUTE(ID);
  // A half-given cation-anion pair writes neither index.
  if (ICAT && IAN) {
    *ICAT = s.ICAT;
    *IAN = s.IAN;
  }
  if (INEUT) *INEUT = s.INEUT;
}

void GETPROPERTY(int64 ISOL1, const int64* ISOL2, const PropertyOut& out) {
  check_slot(ISOL1, "getProperty");
  const WaterSoluteTerms& a = AQU(ISOL1);
  const PureSoluteTerms& m = MELT(ISOL1);
  const SoluteRange& p = PROPERTIES(ISOL1);
  if (out.A_WS) *out.A_WS = a.A_WS;
  if (out.B_WS) *out.B_WS = a.B_WS;
  if (out.A_SW) *out.A_SW = a.A_SW;
  if (out.B_SW) *out.B_SW = a.B_SW;
  if (out.C1) *out.C1 = m.C1;
  if (out.C2) *out.C2 = m.C2;
  if (out.TMIN) *out.TMIN = p.TMIN;
  if (out.TMAX) *out.TMAX = p.TMAX;
  // An empty span asks for no name.
  if (!out.NAME.empty()) put(out.NAME, p.NAME.view());
  if (ISOL2 == nullptr) return;
  // Cleared before the search, so a missing row reports false while the other pair outputs keep
  // their values; only the first kMixInUse rows are searched and the first match wins.
  if (out.PAIRFOUND) *out.PAIRFOUND = false;
  for (int64 r = 1; r <= kMixInUse; ++r) {
    const MixRow& x = MIX(r);
    if (x.ISOL1 != ISOL1 || x.ISOL2 != *ISOL2) continue;
    if (out.A_12) *out.A_12 = x.A_12;
    if (out.B_12) *out.B_12 = x.B_12;
    if (out.PairTMIN) *out.PairTMIN = x.TMIN;
    if (out.PairTMAX) *out.PairTMAX = x.TMAX;
    if (out.PAIRFOUND) *out.PAIRFOUND = true;
    return;
  }
}

void PUTPROPERTY(int64 ID, const PropertyIn& in) {
  check_slot(ID, "putProperty");
  WaterSoluteTerms& a = AQU(ID);
  PureSoluteTerms& m = MELT(ID);
  SoluteRange& p = PROPERTIES(ID);
  if (in.NAME) p.NAME = *in.NAME;
  if (in.TMIN) p.TMIN = *in.TMIN;
  if (in.TMAX) p.TMAX = *in.TMAX;
  if (in.A_WS) a.A_WS = *in.A_WS;
  if (in.B_WS) a.B_WS = *in.B_WS;
  if (in.A_SW) a.A_SW = *in.A_SW;
  if (in.B_SW) a.B_SW = *in.B_SW;
  if (in.C1) m.C1 = *in.C1;
  if (in.C2) m.C2 = *in.C2;
}

void ADDLINK(int64 ID, const int64* ICAT, const int64* IAN, const int64* INEUT) {
  check_slot(ID, "addLink");
  SoluteLink& s = SOLUTE(ID);
  // The electrolyte branch leaves INEUT as it was and the neutral branch leaves ICAT and IAN; the
  // type letter tells them apart.
  if (ICAT && IAN) {
    s.ICAT = *ICAT;
    s.IAN = *IAN;
    s.CHTYPE = 'E';
  } else if (INEUT) {
    s.INEUT = *INEUT;
    s.CHTYPE = 'N';
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - invalid input. Arguments present: iCat - ',L1,';',/,1X,'iAn - ',L1,';',' iNeut - ',"
                "L1,'. Stop in routine addLink.')",
                ICAT != nullptr, IAN != nullptr, INEUT != nullptr);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

void ADD_N_SOLUTE(std::string_view NAME, real A_WS, real B_WS, real A_SW, real B_SW, real C1, real C2, int64 INEUT,
                  std::optional<real> TMIN, std::optional<real> TMAX) {
  // The call and its arguments are recorded before the registry changes.
  ORGANIC_REGISTRATIONS::record(
      {"SURFTENSION_RELATED::ADD_N_SOLUTE", {std::string(NAME)}, {A_WS, B_WS, A_SW, B_SW, C1, C2}, {INEUT}});
  const int64 ID = GETNUMSOLUTES() + 1;
  // PUTPROPERTY comes first: its slot check stops the run at slot 422 before the count is raised.
  PUTPROPERTY(ID, PropertyIn{NAME, TMIN.value_or(kTMinDefault), TMAX.value_or(kTMaxDefault), A_WS, B_WS, A_SW, B_SW,
                             C1, C2});
  PUTNUMSOLUTES(ID);
  ADDLINK(ID, nullptr, nullptr, &INEUT);
}

void ADD_A_SOLUTE(std::string_view CATNAME, std::string_view ANNAME, real ZCAT, real ZAN, int64 ICAT, int64 IAN) {
  ORGANIC_REGISTRATIONS::record({"SURFTENSION_RELATED::ADD_A_SOLUTE",
                                 {std::string(CATNAME), std::string(ANNAME)},
                                 {ZCAT, ZAN},
                                 {ICAT, IAN}});
  const int64 ID = GETNUMSOLUTES() + 1;
  fort::FChar<20> name;
  real tmin = 0, tmax = 0, aws = 0, bws = 0, asw = 0, bsw = 0, c1 = 0, c2 = 0;
  bool found = false;
  // Parameters are looked up by the two ion names; when found, the stored name is the record's
  // own.
  EXTRAPROPERTIES_ROUTINES::GET_EXTRA_SURFTENSSALT(
      CATNAME, ANNAME,
      {.Name = std::span<char>(name.data(), 20), .TMIN = &tmin, .TMAX = &tmax, .A_WS = &aws, .B_WS = &bws,
       .A_SW = &asw, .B_SW = &bsw, .C1 = &c1, .C2 = &c2, .FOUND = &found});
  if (found) {
    PUTPROPERTY(ID, PropertyIn{name.view(), tmin, tmax, aws, bws, asw, bsw, c1, c2});
  } else {
    // The salt has no parameters: only its name and the default range are stored.
    real VM = 0, VX = 0;
    // The ion counts of the neutral salt, rounded to whole numbers for the name; the six
    // parameters stay as the slot holds them, 0 after a reset.
    VCALC(VM, VX, ZCAT, ZAN);
    PUTPROPERTY(ID, PropertyIn{.NAME = COMPOSESALTNAME(CATNAME, fort::nint(VM), ANNAME, fort::nint(VX)),
                               .TMIN = kTMinDefault,
                               .TMAX = kTMaxDefault});
  }
  PUTNUMSOLUTES(ID);
  ADDLINK(ID, &ICAT, &IAN);
}

void VCALC(real& VM, real& VX, real ZC, real ZA) { DENSITY_RELATED::VCALC(VM, VX, ZC, ZA); }

std::string COMPOSESALTNAME(std::string_view CATNAME, int64 VM, std::string_view ANNAME, int64 VX) {
  // Salts are named as in the density store, so the report shows one name.
  return DENSITY_A::COMPOSE_NAME(CATNAME, VM, ANNAME, VX);
}

real SURFTENSIONWATER(real T) {
  // Both branches give about 75.65 at 273.15 K, so the curve is continuous there. Example: at
  // 298.15 K tau is about 0.539 and the result about 72.0.
  if (T >= 273.15Q) {
    // The IAPWS form for ordinary water, with the critical temperature 647.15 K.
    const real tau = (647.15Q - T) / 647.15Q;
    return 235.8Q * fort::pow(tau, 1.256Q) * (1 - 0.625Q * tau);
  }
  // Supercooled water: a quadratic in the Celsius temperature.
  const real t = T - 273.15Q;
  // At -10 C: 75.65 + 1.335 + 0.195, about 77.18.
  return 75.65085Q - 0.1335035Q * t + 0.00194621Q * t * t;
}

}  // namespace SURFTENSION_RELATED
