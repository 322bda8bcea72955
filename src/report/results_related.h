// The result catalogue: one record per quantity that the table lines carry,
// with the table, column and width where its value stands, so that the column
// and graph output of a web run can find a quantity by any of its names.
// Built once per run, in the buffer output mode only (RESULTS_ROUTINES).
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace RESULTS_RELATED {

struct ResultVariable {
  char GraphX = '\0';  // 'y': may be the abscissa of a graph
  char GraphY = '\0';  // 'y': may be plotted
  char Screen = 'n';   // 'y': shown in the column output
  fort::FChar<3> FileCode{std::string_view("\0\0\0", 3)};  // "T2A", "T2B", "T3A", "T3B", "T04" (or "T05")
  int64 iStart = 0;    // column of the header in the table's header line
  int64 iLength = 0;   // width of the field, at most 65
  int64 iType = 0;     // species (0, 0 for a quantity of no species)
  int64 iSpecies = 0;
  fort::FChar<45> Description{std::string_view(std::string(45, '\0'))};
  fort::FChar<45> Header{std::string_view(std::string(45, '\0'))};
  fort::FChar<45> LongName{std::string_view(std::string(45, '\0'))};
};

// Records 1 .. nResultsVariables are in use; the rest of the capacity is kept
// for the records the graph output appends. Not allocated until built.
inline fort::FArray<ResultVariable, 1> RESULTSVARIABLES("RESULTSVARIABLES");
inline int64 nResultsVariables = 0;

// Name triples: description, column header, long name (25 characters each).
inline constexpr std::string_view NamesPressure = "pressure                 P                        total pressure           ";
inline constexpr std::string_view NamesVolume = "volume                   V                        total volume             ";
inline constexpr std::string_view NamesTemperature = "temperature              T                        T / K                    ";
inline constexpr std::string_view NamesRH = "relative humidity        RH                       relative humidity        ";
inline constexpr std::string_view NamesRHZSR = "relative humidity (ZSR)  RH(ZSR)                  relative humidity (ZSR)  ";
inline constexpr std::string_view NamesVolumeAq = "volume [aq]              Volume(aq)               Volume [aq]              ";
inline constexpr std::string_view NamesDensityAq = "density [aq]             Density(aq)              Density [aq]             ";
inline constexpr std::string_view NamesVolumeLi = "volume [li]              Volume(li)               Volume [li]              ";
inline constexpr std::string_view NamesDensityLi = "density [li]             Density(li)              Density [li]             ";
inline constexpr std::string_view NamesSurfTensAq = "surf. tension [aq]       SurfTens(aq)             Surface Tension [aq]     ";
inline constexpr std::string_view NamesSurfTensLi = "surf. tension [li]       SurfTens(li)             Surface Tension [li]     ";
inline constexpr std::string_view NamesTotal = "total moles of           total_                   total moles of           ";
inline constexpr std::string_view NamesMoles = "moles of                 n_                       moles                    ";
inline constexpr std::string_view NamesMolality = "m                        m_                       m                        ";
inline constexpr std::string_view NamesMoleFraction = "x                        x_                       x                        ";
inline constexpr std::string_view NamesActCoeff = "f                        f_                       f                        ";
inline constexpr std::string_view NamesPartialPressure = "p                        p_                       p                        ";
inline constexpr std::string_view NamesSolidMoles = "moles                    moles_s                  moles                    ";

// Field k (1 description, 2 column header, 3 long name) of a name triple.
inline std::string_view field(std::string_view triple, int k) {
  return triple.substr(static_cast<std::size_t>(25 * (k - 1)), 25);
}

// The solid blocks of the .r2a line: the stems of the four headers of a
// block, the column of the first block, the number of blocks, the width of a
// block and of each of its four fields.
inline constexpr std::string_view SolidsHeaders = "moles_s   vol_s     id_s      name_s    ";
inline int64 iStartSolids = 0;
inline int64 nSolidsBlocks = 0;
inline int64 iLengthSolids = 0;
inline fort::FixedArray<int64, 1, 4> SOLIDSFIELDWIDTHS{"SOLIDSFIELDWIDTHS"};

// The catalogue freed and the layout back to 0.
void reset_state();

}  // namespace RESULTS_RELATED
