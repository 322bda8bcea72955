/*
 * Keeps tables of extra salt properties (density, surface tension, activity coefficients and the
 * molar volume of aminium cations). Callers look up a record by its cation and anion names. The
 * GET_EXTRA_* routines copy the record's fields into whichever optional outputs are non-null and
 * then set the record's Used flag. FIND_EXTRA_PRESENT lists the names of the records used since
 * the last reset_state, which clears every flag.
 */
#include "thermo/extraproperties_routines.h"

#include <cstring>

#include "common/general_routines.h"
#include "common/units.h"
#include "platform/fformat.h"

namespace EXTRAPROPERTIES_ROUTINES {

// Reference temperature, TMIN, TMAX, ZM, ZX, VM, VX, VMX, then six constants
// that travel with every record.
#define ERAZ_DENS_CONSTANTS                                                                         \
  {298.15Q, 150.0Q, 373.15Q, 1.0Q, 2.0Q, 2.0Q, 1.0Q, 3.0Q, 1.0Q, 0.5Q, 3.0Q, 1.0Q, 2.0Q, 0.3333333Q}

//   name, cation, anion, molar mass,
//   VPHIPARAMS (1..12), spare, LUSE_DHTERM, used, constants
DensSaltRecord DENSSALT[nDensSalt] = {
    {"(MA+)2SO4", "MA+", "SO4", 160.194Q,
     {86.27Q, 3.282Q, 0.0Q, -0.0866Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q}, 0.0Q, false, false,
     ERAZ_DENS_CONSTANTS},
    {"(DMA+)2SO4", "DMA+", "SO4", 188.234Q,
     {123.83Q, 0.549Q, 0.0Q, 0.1793Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q}, 0.0Q, false, false,
     ERAZ_DENS_CONSTANTS},
    {"(TMA+)2SO4", "TMA+", "SO4", 216.294Q,
     {159.47Q, 4.131Q, -1.044Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q}, 0.0Q, false, false,
     ERAZ_DENS_CONSTANTS},
    {"(DEA+)2SO4", "DEA+", "SO4", 244.354Q,
     {191.97Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.009674Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q}, 0.0Q, false, false,
     ERAZ_DENS_CONSTANTS},
    {"(TEA+)2SO4", "TEA+", "SO4", 300.454Q,
     {256.16Q, -2.94Q, 0.0Q, 0.0Q, 0.0Q, 0.02576Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q}, 0.0Q, false, false,
     ERAZ_DENS_CONSTANTS},
};
#undef ERAZ_DENS_CONSTANTS

//   name, cation, anion, used,
//   TMIN, TMAX, ZM, ZX, VM, VX, VMX, A_WS, B_WS, A_SW, B_SW, C1, C2
SurfTensSaltRecord SURFTENSSALT[nSurfTensSalt] = {
    {"(DMA+)2SO4", "DMA+", "SO4", false,
     150.0Q, 373.15Q, 1.0Q, 2.0Q, 2.0Q, 1.0Q, 3.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 43.6Q, 0.0Q},
};

// Molar volume = p1 + Σ p_j M^e_j for j = 2 to 5. Example: M = 1 gives 1.288 - 0.0505 = 1.2375.
AminiumMolVolRecord AMINIUMMOLVOL = {
    "mono- and di-valent aminium cations", false,
    {0.0Q, 1.288Q, -0.0505Q, 0.0Q, 0.0Q},   // coefficients p1 to p5
    {0.0Q, 1.0Q, 1.2Q, 0.0Q, 0.0Q},         // exponents e1 (not used) to e5
};

// A default-constructed span is empty, so the activity table holds no records until a span is
// assigned elsewhere.
std::span<ActCoeffSaltRecord> ACTCOEFFSALT;

namespace {

bool names_match(const fort::FChar<50>& field, std::string_view name) { return fort::feq(field.view(), name); }

// 1-based index of the first record with this cation and anion, or -99.
template <class Record>
int64 find_record(std::span<const Record> table, std::string_view cation, std::string_view anion) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (names_match(table[i].Cation, cation) && names_match(table[i].Anion, anion)) return static_cast<int64>(i) + 1;
  }
  return -99;
}

// An empty destination means the caller did not ask for the name.
void copy_name(std::span<char> dst, const fort::FChar<50>& src) {
  if (!dst.empty()) fort::fassign(dst.data(), dst.size(), src.view());
}

// A null pointer marks an output the caller did not request.
template <class T>
void put(T* dst, const T& value) {
  if (dst) *dst = value;
}

}  // namespace

// The data type is validated before the names, and both names are required. For "activity" it
// returns -99 without searching.
int64 GETINDEX(OptName Cation, OptName Anion, std::string_view DataType) {
  const std::string_view type = fort::trim(DataType);
  const bool density = type == "density", surftens = type == "surftens", activity = type == "activity";
  if (!density && !surftens && !activity) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the data type (\"',A,'\") has not been recognised.',/,1X,"
                "'Stop in function getIndex in module ExtraProperties_routines.')",
                type);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (!Cation || !Anion) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - names of both a cation and an anion should be',/,1X,"
                "'present in the argument list. Stop in function getIndex',/,1X,"
                "'for data type \"',A,'\" in module ExtraProperties_routines.')",
                type);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (density) return find_record<DensSaltRecord>(DENSSALT, *Cation, *Anion);
  if (surftens) return find_record<SurfTensSaltRecord>(SURFTENSSALT, *Cation, *Anion);
  return -99;
}

void GET_EXTRA_DENSSALT(OptName Cation, OptName Anion, const DensSaltOut& out) {
  const int64 i = GETINDEX(Cation, Anion, "density");
  // i <= 0 covers the -99 of "not found". Used is set only on success.
  if (i <= 0) {
    put(out.FOUND, false);
    return;
  }
  DensSaltRecord& rec = DENSSALT[i - 1];
  put(out.MolarMass, rec.MolarMass);
  put(out.LUSE_DHTERM, rec.LUSE_DHTERM);
  // The whole arrays are copied, so a non-null destination must hold as many bytes as the record's
  // array.
  if (out.VPHIPARAMS) std::memcpy(out.VPHIPARAMS, rec.VPHIPARAMS, sizeof rec.VPHIPARAMS);
  put(out.Spare, rec.Spare);
  if (out.Constants) std::memcpy(out.Constants, rec.Constants, sizeof rec.Constants);
  put(out.FOUND, true);
  rec.Used = true;
}

void GET_EXTRA_SURFTENSSALT(OptName Cation, OptName Anion, const SurfTensSaltOut& out) {
  const int64 i = GETINDEX(Cation, Anion, "surftens");
  if (i <= 0) {
    put(out.FOUND, false);
    return;
  }
  SurfTensSaltRecord& rec = SURFTENSSALT[i - 1];
  copy_name(out.Name, rec.Name);
  put(out.TMIN, rec.TMIN);
  put(out.TMAX, rec.TMAX);
  put(out.ZM, rec.ZM);
  put(out.ZX, rec.ZX);
  put(out.VM, rec.VM);
  put(out.VX, rec.VX);
  put(out.VMX, rec.VMX);
  put(out.A_WS, rec.A_WS);
  put(out.B_WS, rec.B_WS);
  put(out.A_SW, rec.A_SW);
  put(out.B_SW, rec.B_SW);
  put(out.C1, rec.C1);
  put(out.C2, rec.C2);
  put(out.FOUND, true);
  rec.Used = true;
}

void GET_EXTRA_ACTCOEFF(OptName Cation, OptName Anion, const ActCoeffOut& out) {
  const int64 i = GETINDEX(Cation, Anion, "activity");
  // The index is also checked against the span's size before use.
  if (i <= 0 || static_cast<std::size_t>(i) > ACTCOEFFSALT.size()) {
    put(out.FOUND, false);
    return;
  }
  ActCoeffSaltRecord& rec = ACTCOEFFSALT[static_cast<std::size_t>(i) - 1];
  copy_name(out.Name, rec.Name);
  put(out.TDUM, rec.TDUM);
  put(out.TMIN, rec.TMIN);
  put(out.TMAX, rec.TMAX);
  put(out.A1CA, rec.A1CA);
  put(out.A2CA, rec.A2CA);
  put(out.B1CA, rec.B1CA);
  put(out.B2CA, rec.B2CA);
  put(out.WNCA, rec.WNCA);
  put(out.UNCA, rec.UNCA);
  put(out.VNCA, rec.VNCA);
  put(out.FOUND, true);
  rec.Used = true;
}

real GET_EXTRA_AMINIUMMOLVOL(real M) {
  AminiumMolVolRecord& rec = AMINIUMMOLVOL;
  bool any = false;
  // If no coefficient is positive (all zero, as when unset), the result is 0 and the record is not
  // marked used.
  for (const real p : rec.P) any = any || p > 0;
  if (!any) return 0.0Q;
  real sum = 0.0Q;
  // The loop starts at index 1, so e1 is never used and p1 is added as a constant.
  for (int j = 1; j < 5; ++j) sum += rec.P[j] * fort::pow(M, rec.E[j]);
  rec.Used = true;
  return rec.P[0] + sum;
}

// First fills all nEntries × len characters with blanks. Names are written in table order, each
// into its own len-character field. count may end above nEntries, telling the caller the list was
// too short.
void FIND_EXTRA_PRESENT(char* list, std::size_t len, std::size_t nEntries, int64& count, std::string_view DataType) {
  if (list && len > 0) std::memset(list, ' ', len * nEntries);
  count = 0;
  auto add = [&](bool used, const fort::FChar<50>& name) {
    if (!used) return;
    // An entry beyond the caller's list is counted but not written.
    if (static_cast<std::size_t>(count) < nEntries) fort::fassign(list + static_cast<std::size_t>(count) * len, len, name.view());
    ++count;
  };
  const std::string_view type = fort::trim(DataType);
  if (type == "density") {
    for (const DensSaltRecord& rec : DENSSALT) add(rec.Used, rec.Name);
  } else if (type == "aminium") {
    add(AMINIUMMOLVOL.Used, AMINIUMMOLVOL.Name);
  } else if (type == "surftens") {
    for (const SurfTensSaltRecord& rec : SURFTENSSALT) add(rec.Used, rec.Name);
  } else if (type == "activity") {
    for (const ActCoeffSaltRecord& rec : ACTCOEFFSALT) add(rec.Used, rec.Name);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the type of data (\"',A,'\") has not been recognised.',/,1X,"
                "'Stop in routine find_Extra_Present in module',/,1X,'ExtraProperties_routines.')",
                type);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

// Clears every Used flag, so the next FIND_EXTRA_PRESENT reports only records fetched after this
// call.
void reset_state() {
  for (DensSaltRecord& rec : DENSSALT) rec.Used = false;
  for (SurfTensSaltRecord& rec : SURFTENSSALT) rec.Used = false;
  for (ActCoeffSaltRecord& rec : ACTCOEFFSALT) rec.Used = false;
  AMINIUMMOLVOL.Used = false;
}

}  // namespace EXTRAPROPERTIES_ROUTINES
