// Helpers of the mixture activity tests: a fixture that starts every test from
// a clean run of model type "trop" with the built-in species, one liquid phase
// as the activity entry takes it, stand-ins for the organic solute models, and
// the capture of a run-ending message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/actcoeffcalcs_routines.h"
#include "activity/otheractcoeff_routines.h"
#include "common/capture.h"
#include "common/modeldefinition.h"
#include "dod/dod_params_fixture.h"
#include "dod/dod_ion_activity.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/farray.h"
#include "platform/fformat.h"
#include "solutes/singlesolute_related.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/reference3.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/species.h"

namespace activity_test {

using fort::FArray;

inline std::string e(real x) { return fort::format("(ES42.34)", x); }
inline real rel(real a, real b) { return fort::abs(a - b) / fort::abs(b); }

// The DOD store and work block, the built-in activity records and the
// entry's saved temperature back to the start of a run (the species tables
// are left as they are).
inline void reset_activity_models() {
  DOD_RELATED::reset_state();
  DOD_ROUTINES::reset_state();
  DOD_ROUTINES::forget_pair_values();
  EXTRAPROPERTIES_ROUTINES::reset_state();
  ACTCOEFFCALCS_ROUTINES::reset_state();
}

// Every module state the mixture entry reads or keeps, back to the start of a
// run of `model` with the built-in species.
inline void clean_run(const char* model = "trop") {
  dod_test::reset_all();
  reset_activity_models();
  OTHERACTCOEFF_ROUTINES::reset_state();
  OTHERACTCOEFF_ROUTINES::SoluteModels = {};
  SINGLESOLUTE_RELATED::reset_state();
  UNIFAC_RELATED::reset_state();
  MODEL_FILES::reset_state();
  REFERENCE3::reset_state();
  PITZIONORGPARAS_DATA::reset_state();
  MODELDEFINITION::ModelName = model;
}

class ActivityTest : public ::testing::Test {
 protected:
  void SetUp() override { clean_run(); }
  void TearDown() override { clean_run(); }
};

// What a run-ending call wrote to the error unit, and its status (-1 when it
// returned).
struct Stop {
  int status = -1;
  std::vector<std::string> lines;
};
template <class F>
Stop stop_of(F&& body) {
  const eraz_test::Stopped s = eraz_test::capture_stop(std::forward<F>(body), 104);
  return Stop{s.status, s.records};
}

// One liquid phase as the activity entry takes it: its rows of the variable
// list, its amounts, and the coefficients of the last call.
struct Phase {
  FArray<int64, 2> LIST{"LIST_VARIABLES", 3, fort::Dim(0, 60)};
  FArray<real, 2> MOLES{"MOLES_SPECIES", 3, 60};
  FArray<real, 2> GAMMA{"ACTCOEFFS_SPECIES", 3, 60};
  Phase() {
    LIST.fill(0);
    MOLES.fill(0);
    GAMMA.fill(-7);
  }
  real total() const {
    real s = 0;
    for (int64 r = 1; r <= 3; ++r)
      for (int64 i = 1; i <= 60; ++i) s += MOLES(r, i);
    return s;
  }
  Phase& variable(int64 r, int64 s) {
    LIST(r, ++LIST(r, 0)) = s;
    return *this;
  }
  void call(int64 MODE, real T = 298.15Q, int64 NCALLS = 1, int64 IPHASE = 1) { call(MODE, T, NCALLS, IPHASE, total()); }
  void call(int64 MODE, real T, int64 NCALLS, int64 IPHASE, real TOTAL) {
    ACTCOEFFCALCS_ROUTINES::ACTIVITY_COEFFS(MODE, LIST, T, MOLES, TOTAL, GAMMA, NCALLS, IPHASE);
  }
};

// Organic compounds of the run: nOrg of them, each with the model and
// equation given for both liquid phases.
inline void organic_compounds(const std::vector<int64>& models, const std::vector<int64>& equations) {
  const auto n = static_cast<int64>(models.size());
  SPECIES::nNeutrals = 2 + n;
  for (int64 i = 1; i <= n; ++i)
    for (int64 ph = 1; ph <= 2; ++ph) {
      REFERENCE3::IMODELS_R(i, ph) = models[static_cast<std::size_t>(i - 1)];
      REFERENCE3::IACTEQNS_R(i, ph) = equations[static_cast<std::size_t>(i - 1)];
      REFERENCE3::VSOLUTES_R(i) = 1;
    }
}

// Stand-ins for the organic solute models with simple closed forms, and a
// record of what they were asked.
struct ModelCall {
  char model;  // 's' single solute, 'z' ZSR, 'u' UNIFAC
  real x;      // single solute: the solute mole fraction
  int64 iSol;  // single solute: the solute
  real nSolvent;
  std::vector<real> moles;
  std::vector<int64> wanted;
  bool infDil;  // the models' reference flag at the call
};
inline std::vector<ModelCall> calls;

// Single solute i at mole fraction x: f = 2 + i/10 - x, a_w = (1 - x)^2.
inline real fake_single_f(int64 i, real x) { return 2 + static_cast<real>(i) / 10 - x; }
inline void fake_single(real, real x, real& aw, real& f, int64 i) {
  calls.push_back({'s', x, i, 0, {}, {}, SINGLESOLUTE_RELATED::lInfDilRef});
  aw = (1 - x) * (1 - x);
  f = fake_single_f(i, x);
}
// ZSR: water 0.9, solute i 1 + i/100.
inline void fake_zsr(real, real nSolvent, const fort::FRef<real, 1>& m, real& fw, const fort::FRef<real, 1>& f,
                     const fort::FRef<int64, 1>& want) {
  ModelCall c{'z', 0, 0, nSolvent, {}, {}, SINGLESOLUTE_RELATED::lInfDilRef};
  for (int64 i = 1; i <= m.extent(1); ++i) {
    c.moles.push_back(m(i));
    c.wanted.push_back(want(i));
    if (want(i) == 1) f(i) = 1 + static_cast<real>(i) / 100;
  }
  calls.push_back(c);
  fw = 0.9Q;
}
// UNIFAC: water 0.8, solute i 3 + i.
inline void fake_unifac(real, real nSolvent, const fort::FRef<real, 1>& m, real& fw, const fort::FRef<real, 1>& f,
                        const fort::FRef<int64, 1>& want, const fort::FRef<int64, 1>&, const fort::FRef<real, 1>&) {
  ModelCall c{'u', 0, 0, nSolvent, {}, {}, UNIFAC_RELATED::lInfDilRefUnifac};
  for (int64 i = 1; i <= m.extent(1); ++i) {
    c.moles.push_back(m(i));
    c.wanted.push_back(want(i));
    if (want(i) == 1) f(i) = 3 + static_cast<real>(i);
  }
  calls.push_back(c);
  fw = 0.8Q;
}
inline void install_fakes() {
  calls.clear();
  OTHERACTCOEFF_ROUTINES::SoluteModels.single = &fake_single;
  OTHERACTCOEFF_ROUTINES::SoluteModels.zsr = &fake_zsr;
  OTHERACTCOEFF_ROUTINES::SoluteModels.unifac = &fake_unifac;
}

}  // namespace activity_test
