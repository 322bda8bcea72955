/*
 * Keeps the added-salt rows in SPECIES and their count in nStoredSalts. ADD_A_SOLUTE builds a row
 * from the two ion tables and the salt record, stores it through PUTPROPERTY, and only then raises
 * the count and adds the link-table entry; GET_A_PROPERTY, CALC and DENS_A_SOLUTE reach a row from
 * a solute ID through GETINDEX. Each row access passes through row_of. CALC turns the apparent
 * molar volume into a density, and reset_state empties the store.
 */
#include "density/density_a.h"

#include <algorithm>
#include <string>

#include "common/general_routines.h"
#include "common/units.h"
#include "density/density_related.h"
#include "density/registration_log.h"
#include "density/store_messages.h"
#include "platform/fformat.h"
#include "thermo/extraproperties_routines.h"

namespace DENSITY_A {

namespace {

// sqrt(1000 / 18.0152): the molality-based volume slope on the mole-fraction scale.
constexpr real kSqrtWaterPerKg = 7.450414858099892361857444978443374Q;

// Rows count from 1; STOP_ROW reports a row outside 1..kStoreRows before the 0-based element is
// taken.
Added& row_of(int64 row, std::string_view routine) {
  if (row < 1 || row > kStoreRows) STORE_MESSAGES::STOP_ROW(row, kStoreRows, "added salts", routine);
  return SPECIES[static_cast<std::size_t>(row - 1)];
}

// The apparent molar volume of the row at mass fraction W, with its
// Debye-Hueckel term when the row has one.
real VPHIFUNC(const Added& s, real W, real M) {
  // NS and NW are moles of salt and of water per unit mass of solution, XM and XX the ion mole
  // fractions over ions plus water, and IX the mole-fraction ionic strength. The slope is taken at
  // the row's TREF, so the term changes with W but not with T.
  real DHTERM = 0;
  if (s.LDHTERM) {
    const real NS = W / M, NW = (1 - W) / DENSITY_RELATED::kMolarMassWater;
    const real XM = s.VM * NS / (s.VMX * NS + NW), XX = s.VX * NS / (s.VMX * NS + NW);
    const real IX = 0.5Q * (XM * s.ZM * s.ZM + XX * s.ZX * s.ZX);
    const real AV = DENSITY_RELATED::AVMOLAL(s.TREF);
    DHTERM = s.VMX * s.ZM * s.ZX * AV * kSqrtWaterPerKg / (2 * s.RHOPAR) * fort::log(1 + s.RHOPAR * fort::sqrt(IX));
  }
  const real c = 100 * W;
  real vphi = s.VPHIPARAMS[0] + DHTERM;
  // Pk multiplies c^(k/4): k = 4, 8 and 12 use exact products, the rest a real power. At c = 16 (W
  // = 0.16), k = 2 gives 4, k = 6 gives 64 and k = 12 gives 4096.
  for (int64 k = 2; k <= 12; ++k) {
    real term;
    if (k == 4) term = c;
    else if (k == 8) term = c * c;
    else if (k == 12) term = fort::ipow(c, 3);
    else term = fort::pow(c, static_cast<real>(k) / 4);
    vphi += s.VPHIPARAMS[static_cast<std::size_t>(k - 1)] * term;
  }
  return vphi;
}

}  // namespace

int64 GETNUMSPECIES() { return nStoredSalts; }
void PUTNUMSPECIES(int64 count) { nStoredSalts = count; }

void GET_A_PROPERTY(int64 ID, const Fields& out) {
  const Added& s = row_of(DENSITY_RELATED::GETINDEX(ID), "get_A_Property");
  if (!out.NAME.empty()) fort::fassign(out.NAME.data(), out.NAME.size(), s.NAME.view());
  if (out.MOLARMASS) *out.MOLARMASS = s.MOLARMASS;
  if (out.LDHTERM) *out.LDHTERM = s.LDHTERM;
  if (out.VPHIPARAMS) std::copy(s.VPHIPARAMS.begin(), s.VPHIPARAMS.end(), out.VPHIPARAMS);
  // Each pair couples a caller's pointer with the row value; a null pointer skips that field, so a
  // caller asks only for the fields it needs.
  for (auto [dst, v] : {std::pair{out.RHOPAR, s.RHOPAR}, {out.ZM, s.ZM}, {out.ZX, s.ZX}, {out.VM, s.VM},
                        {out.VX, s.VX}, {out.VMX, s.VMX}, {out.TREF, s.TREF}, {out.TMIN, s.TMIN}, {out.TMAX, s.TMAX}})
    if (dst) *dst = v;
  if (out.CHARGEFACTORS) std::copy(s.CHARGEFACTORS.begin(), s.CHARGEFACTORS.end(), out.CHARGEFACTORS);
}

void PUTPROPERTY(int64 row, const Inputs& in) {
  Added& s = row_of(row, "putProperty");
  if (in.NAME) {
    // len_trim leaves trailing blanks out, so a 40-character field holding a 12-character name
    // passes; the check comes before any field is written.
    const int64 length = fort::len_trim(*in.NAME);
    if (length > 30) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the length of Name (',I2,') is greater than that',/,1X,'of the string in structure "
                  "Added to which it will be',/,1X,'assigned. Stop in routine putProperty in module Density_A.')",
                  length);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    s.NAME = fort::trim(*in.NAME);
  }
  if (in.MOLARMASS) s.MOLARMASS = *in.MOLARMASS;
  if (in.LDHTERM) s.LDHTERM = *in.LDHTERM;
  if (in.VPHIPARAMS) std::copy_n(in.VPHIPARAMS, 12, s.VPHIPARAMS.begin());
  for (auto [dst, v] : {std::pair{&s.RHOPAR, in.RHOPAR}, {&s.ZM, in.ZM}, {&s.ZX, in.ZX}, {&s.VM, in.VM},
                        {&s.VX, in.VX}, {&s.VMX, in.VMX}, {&s.TREF, in.TREF}, {&s.TMIN, in.TMIN}, {&s.TMAX, in.TMAX}})
    if (v) *dst = *v;
  if (in.CHARGEFACTORS) std::copy_n(in.CHARGEFACTORS, 6, s.CHARGEFACTORS.begin());
}

bool LADDPARENS(std::string_view N, int64 k) {
  const std::string_view name = fort::trim(N);
  if (name.empty()) return false;
  constexpr std::string_view kBase[] = {"NH4", "SO4", "HSO4", "NO3", "HCO3", "CO3", "HSO3", "SO3", "OH"};
  // A listed ion is bracketed only for a count other than 1: NH4 with count 2 becomes (NH4)2, with
  // count 1 it stays NH4.
  if (std::find(std::begin(kBase), std::end(kBase), name) != std::end(kBase)) return k != 1;
  const char last = name.back();
  // Any other name is bracketed whenever it ends in a digit 1 to 9 or a sign, whatever its count:
  // MA+ with count 1 gives (MA+).
  return (last >= '1' && last <= '9') || last == '+' || last == '-';
}

std::string COMPOSE_NAME(std::string_view cation, int64 nCation, std::string_view anion, int64 nAnion) {
  auto part = [](std::string_view ion, int64 k) {
    const std::string_view name = fort::trim(ion);
    std::string p = LADDPARENS(name, k) ? "(" + std::string(name) + ")" : std::string(name);
    // The count is written with one digit and only from 2 up: (NH4, 2, SO4, 1) gives (NH4)2SO4.
    if (k >= 2) p += fort::format("(I1)", k);
    return p;
  };
  return part(cation, nCation) + part(anion, nAnion);
}

void ADD_A_SOLUTE(int64 ICAT, int64 IAN) {
  ORGANIC_REGISTRATIONS::record({"DENSITY_A::ADD_A_SOLUTE", {}, {}, {ICAT, IAN}});
  const int64 INDEX = GETNUMSPECIES() + 1;
  // The new row is checked before either ion is read, so a full store stops without a partial row.
  if (INDEX > kStoreRows) STORE_MESSAGES::STOP_ROW(INDEX, kStoreRows, "added salts", "add_A_Solute");
  std::array<real, 12> params{};
  fort::FChar<30> cation, anion;
  real molVolCation = 0, molMassCation = 0, ZM = 0, molVolAnion = 0, molMassAnion = 0, ZX = 0;
  DENSITY_RELATED::GETION(&cation, &molVolCation, &molMassCation, &ZM, "cation", ICAT);
  DENSITY_RELATED::GETION(&anion, &molVolAnion, &molMassAnion, &ZX, "anion", IAN);
  real VM = 0, VX = 0;
  DENSITY_RELATED::VCALC(VM, VX, ZM, ZX);
  const real VMX = VM + VX;

  bool LDHTERM = false, FOUNDSALT = false;
  EXTRAPROPERTIES_ROUTINES::GET_EXTRA_DENSSALT(
      cation.trimmed(), anion.trimmed(),
      EXTRAPROPERTIES_ROUTINES::DensSaltOut{.LUSE_DHTERM = &LDHTERM, .VPHIPARAMS = params.data(), .FOUND = &FOUNDSALT});
  // Without a record whatever the lookup left in params is cleared: P1 becomes the stoichiometric
  // sum of the ion molar volumes (for VM = 2, VX = 1, twice the cation's plus the anion's) and the
  // Debye-Hueckel term is switched off.
  if (!FOUNDSALT) {
    params.fill(0);
    params[0] = VM * molVolCation + VX * molVolAnion;
    LDHTERM = false;
  }
  // The charge-type factors by the rule of the built-in electrolytes, so that
  // every mixture rule has them.
  const real ionStr = 0.5Q * (VM * ZM * ZM + VX * ZX * ZX);
  // For a 1:1 salt (VM = VX = ZM = ZX = 1) ionStr is 1 and VMX 2, giving 0.5, 0.5, 1, 0.5, 1, 0.5,
  // the factors of the built-in 1:1 electrolytes of DENSITY_E.
  const std::array<real, 6> factors{ionStr / VMX, 0.5Q, ionStr, ionStr / VMX, VM * ZM, 1 / VMX};
  const std::string name =
      COMPOSE_NAME(cation.trimmed(), fort::nint(VM), anion.trimmed(), fort::nint(VX));
  // TREF and RHOPAR are not passed, so the row keeps whatever it held for them; every added salt
  // gets the range 0 to 373.15 K.
  PUTPROPERTY(INDEX, Inputs{.NAME = name,
                            .MOLARMASS = VM * molMassCation + VX * molMassAnion,
                            .LDHTERM = LDHTERM,
                            .VPHIPARAMS = params.data(),
                            .ZM = ZM,
                            .ZX = ZX,
                            .VM = VM,
                            .VX = VX,
                            .VMX = VMX,
                            .TMIN = 0,
                            .TMAX = 373.15Q,
                            .CHARGEFACTORS = factors.data()});
  PUTNUMSPECIES(INDEX);
  DENSITY_RELATED::ADDLINK('A', INDEX, &ICAT, &IAN);
}

void CALC(int64 ID, real T, real W, real molarMass, real& VPHI, real& RHO) {
  const Added& s = row_of(DENSITY_RELATED::GETINDEX(ID), "calc");
  // When P2 to P12 are all zero VPHI is P1 alone, and VPHIFUNC, with its Debye-Hueckel term, is
  // not called.
  const bool constant = std::all_of(s.VPHIPARAMS.begin() + 1, s.VPHIPARAMS.end(), [](real p) { return p == 0; });
  VPHI = constant ? s.VPHIPARAMS[0] : VPHIFUNC(s, W, molarMass);
  RHO = DENSITY_RELATED::FNCDENSFROMVPHI(T, W, molarMass, VPHI);
}

void DENS_A_SOLUTE(real T, real moles, real molesWater, int64 ID, real& RHO, real& VPHI) {
  // GET_A_PROPERTY blank-pads the name into these 30 characters, the width CHECK_SINGLE_SOLUTE is
  // given.
  char name[30];
  real M = 0, tmin = 0, tmax = 0;
  GET_A_PROPERTY(ID, Fields{.NAME = name, .MOLARMASS = &M, .TMIN = &tmin, .TMAX = &tmax});
  STORE_MESSAGES::CHECK_SINGLE_SOLUTE(T, moles, molesWater, ID, std::string_view(name, 30), tmin, tmax);
  CALC(ID, T, STORE_MESSAGES::MASS_FRACTION(moles, molesWater, M), M, VPHI, RHO);
}

void reset_state() {
  SPECIES.fill(Added{});
  nStoredSalts = 0;
}

}  // namespace DENSITY_A
