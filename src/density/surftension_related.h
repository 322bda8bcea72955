// The surface-tension solute registry and the surface tension of pure water.
//
// A solute of the surface-tension model is a cation-anion electrolyte (counted
// as one formula unit of its neutral salt) or a neutral species. Each has a
// solute number (its slot), the species it stands for (the link table SOLUTE),
// six model parameters (AQU: the water-solute terms A_WS + B_WS*T and
// A_SW + B_SW*T; MELT: the pure-solute surface tension C1 + C2*T), the range
// TMIN..TMAX in which they hold and a 20-character name. A solute whose six
// parameters are all exactly 0 has no parameters. Beside the solutes, MIX holds
// the terms A_12 + B_12*T of ordered pairs of solutes.
//
// This link table is the registry's own: it is numbered and typed differently
// from the density models' one (DENSITY_RELATED::SOLUTE). Its type letters:
//   'E' a cation-anion electrolyte (built-in, or a salt of an organic ion),
//   'N' a neutral solute,
//   'U' a pair that is registered but never given an amount,
//   ' ' an empty slot.
// ICAT and IAN are the species indices of the ions among the cations and
// anions of a phase (types 1 and 2, or 6 and 7); INEUT that of the neutral
// (type 3, or 8).
//
// Lifetime: the registry starts with 19 built-in solutes and 4 pair rows. While
// the first problem's organic compounds are set up it grows once (all neutral
// solutes first, then the salts of the organic ions); afterwards it is only
// read. reset_state() restores the start-of-run contents.
//
// Temperatures in K, surface tensions in mN/m. Fatal errors write their message
// to the error unit and call the common stop.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace SURFTENSION_RELATED {

inline constexpr int64 kSlots = 421;           // solute slots 1..421
inline constexpr int64 kBuiltInSolutes = 19;
inline constexpr int64 kMixRows = 20;
inline constexpr int64 kMixInUse = 4;          // no operation adds pair rows

struct SoluteLink {
  int64 ICAT = 0;
  int64 IAN = 0;
  int64 INEUT = 0;
  char CHTYPE = ' ';
};

struct WaterSoluteTerms {
  real A_WS = 0, B_WS = 0, A_SW = 0, B_SW = 0;
};

struct PureSoluteTerms {
  real C1 = 0, C2 = 0;
};

struct SoluteRange {
  real TMIN = 0, TMAX = 0;
  fort::FChar<20> NAME;
};

// The term A_12 + B_12*T that solute ISOL1 receives in the presence of ISOL2,
// valid from TMIN to TMAX. The pair (i, j) and the pair (j, i) are different rows.
struct MixRow {
  int64 ISOL1 = 0, ISOL2 = 0;
  real TMIN = 0, TMAX = 0, A_12 = 0, B_12 = 0;
};

inline fort::FArray<SoluteLink, 1> SOLUTE("SOLUTE", kSlots);
inline fort::FArray<WaterSoluteTerms, 1> AQU("AQU", kSlots);
inline fort::FArray<PureSoluteTerms, 1> MELT("MELT", kSlots);
inline fort::FArray<SoluteRange, 1> PROPERTIES("PROPERTIES", kSlots);
inline fort::FArray<MixRow, 1> MIX("MIX", kMixRows);
inline int64 nSolutes = kBuiltInSolutes;

int64 GETNUMSOLUTES();
void PUTNUMSOLUTES(int64 N);

// The type letter of slot ID. A slot outside 1..421 is fatal.
char GETTYPE(int64 ID);
// ICAT and IAN are written only when both are given; INEUT when given. A slot
// outside 1..421 is fatal.
void GETSPECIES(int64 ID, int64* ICAT = nullptr, int64* IAN = nullptr, int64* INEUT = nullptr);

// The outputs of GETPROPERTY; a null member is not written. The solute's own
// values are those of ISOL1. The pair outputs are written only when ISOL2 is
// given and the ordered pair (ISOL1, ISOL2) has a row; otherwise they keep
// what they held.
struct PropertyOut {
  real *A_WS = nullptr, *B_WS = nullptr, *A_SW = nullptr, *B_SW = nullptr, *C1 = nullptr, *C2 = nullptr;
  real *A_12 = nullptr, *B_12 = nullptr;
  real *TMIN = nullptr, *TMAX = nullptr;
  real *PairTMIN = nullptr, *PairTMAX = nullptr;
  std::span<char> NAME = {};   // blank-padded or cut to its length
  bool* PAIRFOUND = nullptr;   // whether the pair has a row (written when ISOL2 is given)
};
// A solute outside 1..421 is fatal.
void GETPROPERTY(int64 ISOL1, const int64* ISOL2, const PropertyOut& out);

// The inputs of PUTPROPERTY; an absent member leaves the slot's value.
struct PropertyIn {
  std::optional<std::string_view> NAME = {};  // blank-padded or cut to 20 characters
  std::optional<real> TMIN = {}, TMAX = {}, A_WS = {}, B_WS = {}, A_SW = {}, B_SW = {}, C1 = {}, C2 = {};
};
// Stores into slot ID whatever is given, whatever the solute count. A slot
// outside 1..421 is fatal: nothing is written.
void PUTPROPERTY(int64 ID, const PropertyIn& in);

// Link row ID: a cation-anion electrolyte ('E') when ICAT and IAN are both
// given (INEUT then ignored), else a neutral solute ('N') when INEUT is given;
// neither is fatal. Fields not set keep their values.
void ADDLINK(int64 ID, const int64* ICAT = nullptr, const int64* IAN = nullptr, const int64* INEUT = nullptr);

// Registers a neutral solute (the next slot) for the neutral species INEUT with
// its six parameters; TMIN and TMAX default to 150 and 373.15 K. No free slot
// left is fatal.
void ADD_N_SOLUTE(std::string_view NAME, real A_WS, real B_WS, real A_SW, real B_SW, real C1, real C2, int64 INEUT,
                  std::optional<real> TMIN = std::nullopt, std::optional<real> TMAX = std::nullopt);
// Registers the salt of cation ICAT and anion IAN (names without their phase
// suffix, charge magnitudes ZCAT and ZAN) in the next slot: with the built-in
// record of the salt when there is one (its name, range and parameters; the
// record is marked as used), otherwise under the composed salt name, valid
// from 150 to 373.15 K and without parameters. No free slot left is fatal.
void ADD_A_SOLUTE(std::string_view CATNAME, std::string_view ANNAME, real ZCAT, real ZAN, int64 ICAT, int64 IAN);

// The numbers VM of cations and VX of anions (whole numbers) in the neutral
// salt of ions of charge magnitudes ZC and ZA.
void VCALC(real& VM, real& VX, real ZC, real ZA);

// The salt name of cation CATNAME (VM of them) and anion ANNAME (VX): each
// ion's name set in parentheses where the name or its count asks for it, the
// count appended as one digit when above 1, cation part then anion part.
std::string COMPOSESALTNAME(std::string_view CATNAME, int64 VM, std::string_view ANNAME, int64 VX);

// Surface tension of pure liquid water (mN/m) at T (K), supercooled water included.
real SURFTENSIONWATER(real T);

void reset_state();

}  // namespace SURFTENSION_RELATED
