// Built-in property records for ions that the organic compounds bring in
// (aminium cations and their sulfates), with lookups that hand a record to
// the model that needs it and remember which records were handed out, so the
// report can name the additional data used.
//
// Names are compared as whole texts with trailing blanks ignored,
// case-sensitive. Every output of the salt lookups is optional: a null
// pointer is not filled.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "platform/real.h"

namespace EXTRAPROPERTIES_ROUTINES {

using OptName = std::optional<std::string_view>;

// Apparent-molar-volume data of a salt.
struct DensSaltRecord {
  fort::FChar<50> Name, Cation, Anion;
  real MolarMass;        // g/mol
  real VPHIPARAMS[12];   // the first is the value at infinite dilution
  real Spare;
  bool LUSE_DHTERM;      // include the Debye-Hueckel term of the apparent molar volume
  bool Used;
  // 298.15, TMIN, TMAX, ZM, ZX, VM, VX, VMX and six further constants that
  // no model reads.
  real Constants[14];
};

// Surface-tension data of a salt.
struct SurfTensSaltRecord {
  fort::FChar<50> Name, Cation, Anion;
  bool Used;
  real TMIN, TMAX, ZM, ZX, VM, VX, VMX, A_WS, B_WS, A_SW, B_SW, C1, C2;
};

// Molar volume of an aminium cation as a function of its molar mass M:
// V = P(1) + sum over j = 2..5 of P(j) M**E(j).
struct AminiumMolVolRecord {
  fort::FChar<50> Name;
  bool Used;
  real P[5], E[5];
};

// Activity-model parameters of a cation-anion pair.
struct ActCoeffSaltRecord {
  fort::FChar<50> Name, Cation, Anion;
  bool Used;
  real TDUM, TMIN, TMAX, A1CA, A2CA, B1CA, B2CA, WNCA, UNCA, VNCA;
};

inline constexpr std::size_t nDensSalt = 5;
inline constexpr std::size_t nSurfTensSalt = 1;

extern DensSaltRecord DENSSALT[nDensSalt];
extern SurfTensSaltRecord SURFTENSSALT[nSurfTensSalt];
extern AminiumMolVolRecord AMINIUMMOLVOL;
// The activity-parameter table holds no records.
extern std::span<ActCoeffSaltRecord> ACTCOEFFSALT;

// Index of the first record of the table of DataType ("density", "surftens"
// or "activity") with this cation and anion, or -99.
int64 GETINDEX(OptName Cation, OptName Anion, std::string_view DataType);

struct DensSaltOut {
  real* MolarMass = nullptr;
  bool* LUSE_DHTERM = nullptr;
  real* VPHIPARAMS = nullptr;  // 12 values
  real* Spare = nullptr;
  real* Constants = nullptr;   // 14 values
  bool* FOUND = nullptr;
};
void GET_EXTRA_DENSSALT(OptName Cation, OptName Anion, const DensSaltOut& out);

struct SurfTensSaltOut {
  std::span<char> Name = {};  // the caller's text field: cut or blank-padded to its length
  real *TMIN = nullptr, *TMAX = nullptr, *ZM = nullptr, *ZX = nullptr, *VM = nullptr, *VX = nullptr,
       *VMX = nullptr, *A_WS = nullptr, *B_WS = nullptr, *A_SW = nullptr, *B_SW = nullptr, *C1 = nullptr,
       *C2 = nullptr;
  bool* FOUND = nullptr;
};
void GET_EXTRA_SURFTENSSALT(OptName Cation, OptName Anion, const SurfTensSaltOut& out);

struct ActCoeffOut {
  std::span<char> Name = {};
  real *TDUM = nullptr, *TMIN = nullptr, *TMAX = nullptr, *A1CA = nullptr, *A2CA = nullptr, *B1CA = nullptr,
       *B2CA = nullptr, *WNCA = nullptr, *UNCA = nullptr, *VNCA = nullptr;
  bool* FOUND = nullptr;
};
void GET_EXTRA_ACTCOEFF(OptName Cation, OptName Anion, const ActCoeffOut& out);

// Molar volume (cm3/mol) of an aminium cation of molar mass M (g/mol).
real GET_EXTRA_AMINIUMMOLVOL(real M);

// Fills `list` (entries of `len` characters each) with the names of the
// records of DataType ("density", "aminium", "surftens" or "activity") that
// have been handed out, in record order, and sets `count` to their number.
void FIND_EXTRA_PRESENT(char* list, std::size_t len, std::size_t nEntries, int64& count, std::string_view DataType);
template <std::size_t N>
void FIND_EXTRA_PRESENT(std::span<fort::FChar<N>> list, int64& count, std::string_view DataType) {
  FIND_EXTRA_PRESENT(list.empty() ? nullptr : list[0].data(), N, list.size(), count, DataType);
}

// Every "used" flag back to false.
void reset_state();

}  // namespace EXTRAPROPERTIES_ROUTINES
