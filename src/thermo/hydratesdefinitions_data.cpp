#include "thermo/hydratesdefinitions_data.h"

namespace HYDRATESDEFINITIONS_DATA {

fort::FArray<int64, 2> HYDRATESSERIES("HYDRATESSERIES", 2, nPairs);
fort::FArray<real, 1> NH2O("NH2O", nPairs);

namespace {

struct Pair {
  int64 wetter, drier;
  real nWater;
};
constexpr Pair kPairs[nPairs] = {
    {7, 6, 2.5Q},   // H2SO4.6.5H2O, H2SO4.4H2O
    {6, 5, 1.0Q},   // H2SO4.4H2O, H2SO4.3H2O
    {5, 4, 1.0Q},   // H2SO4.3H2O, H2SO4.2H2O
    {4, 3, 1.0Q},   // H2SO4.2H2O, H2SO4.H2O
    {9, 29, 1.0Q},  // HNO3.3H2O, HNO3.2H2O
    {19, 18, 10.0Q},  // Na2SO4.10H2O, Na2SO4
    {21, 22, 1.0Q},   // NaHSO4.H2O, NaHSO4
    {29, 8, 1.0Q},    // HNO3.2H2O, HNO3.H2O
};

}  // namespace

void reset_state() {
  for (int64 i = 1; i <= nPairs; ++i) {
    HYDRATESSERIES(1, i) = kPairs[i - 1].wetter;
    HYDRATESSERIES(2, i) = kPairs[i - 1].drier;
    NH2O(i) = kPairs[i - 1].nWater;
  }
}

namespace {
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace HYDRATESDEFINITIONS_DATA
