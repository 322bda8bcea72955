// The first problem of examples/dozi.dat ((NH4)2SO4 at 80% relative humidity,
// Model II) as the input builds it in a fresh run: the problem of the solver
// and estimate benchmarks.
#pragma once

#include "common/modeldefinition.h"
#include "input/input_routines.h"
#include "platform/farray.h"
#include "platform/real.h"
#include "thermo/assignbasethermovalues.h"

namespace bench {

inline const char* const kFirstProblem =
    "298.15  1.0  1.0  1  0  0.80   0.0     2.0E-7  0.0  1.0E-7  0.0     0.0  0.0  0.0  0.0   0 0 0 0 0  0";

struct FirstProblem {
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<real, 2> MOLES{"MOLES_SPECIES", 9, 60};
  fort::FArray<int64, 2> OPT{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> LIST{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> AR{"ACTIVEREACTIONS", 119};

  // Reads the problem; built once per benchmark program.
  FirstProblem() {
    MODELDEFINITION::ModelName = "trop";
    MODELDEFINITION::SETMODEL();
    ASSIGNBASETHERMOVALUES();
    AR.fill(-99);
    INPUT_ROUTINES::INPUT(RH, T, P, V, MOLES, OPT, LIST, AR, " ", kFirstProblem);
  }
};

}  // namespace bench
