#include "thermo/species.h"

namespace SPECIES {

int64 nCations = 0;
int64 nAnions = 0;
int64 nNeutrals = 0;
int64 nGases = 0;
int64 nSolids = 0;

fort::FArray<int64, 1> NCAT("NCAT", MaxCations);
fort::FArray<int64, 1> NAN("NAN", MaxAnions);
fort::FArray<int64, 1> NNEUT("NNEUT", MaxNeutrals);

void reset_state() {
  nCations = 3;
  nAnions = 6;
  nNeutrals = 2;
  nGases = 6;
  nSolids = 30;
  NCAT.fill(0);
  NAN.fill(0);
  NNEUT.fill(0);
  for (int64 i = 1; i <= nCations; ++i) NCAT(i) = i;
  for (int64 i = 1; i <= nAnions; ++i) NAN(i) = i;
  for (int64 i = 1; i <= nNeutrals; ++i) NNEUT(i) = i;
}

namespace {
// The built-in contents are there from the start of the run.
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace SPECIES
