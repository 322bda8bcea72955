// Shared set-up of the DOD model tests: built-in species tables, an empty
// parameter store and work block, and organic ions on demand.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "dod/dod_ion_activity.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/farray.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/reference1.h"
#include "thermo/species.h"
#include "thermo/thermo_fixture.h"

namespace dod_test {

using thermo_test::AbsNear;
using thermo_test::RelNear;
using thermo_test::Same;

inline void reset_all() {
  SPECIES::reset_state();
  CHARGES::reset_state();
  REFERENCE1::reset_state();
  EXTRAPROPERTIES_ROUTINES::reset_state();
  DOD_RELATED::reset_state();
  DOD_ROUTINES::reset_state();
  DOD_ROUTINES::forget_pair_values();
}

class DodTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override { reset_all(); }

  // Appends an organic cation or anion of charge magnitude z, as the organic
  // compounds of a run do; returns its index.
  static int64 add_cation(int64 z, std::string_view name) {
    const int64 i = ++SPECIES::nCations;
    CHARGES::CATCHRG(i) = static_cast<real>(z);
    REFERENCE1::NAMES_SPECIES_R(1, i) = name;
    return i;
  }
  static int64 add_anion(int64 z, std::string_view name) {
    const int64 i = ++SPECIES::nAnions;
    CHARGES::ANCHRG(i) = static_cast<real>(z);
    REFERENCE1::NAMES_SPECIES_R(2, i) = name;
    return i;
  }
};

// The per-call lists of one phase: mole fractions and presence flags.
struct Phase {
  fort::FArray<real, 1> XCAT{"XCAT", 13}, XAN{"XAN", 26}, XNEUT{"XNEUT", 22};
  fort::FArray<int64, 1> ICAT{"ICATARRAY", 13}, IAN{"IANARRAY", 26};
  Phase() {
    XCAT.fill(0);
    XAN.fill(0);
    XNEUT.fill(0);
    ICAT.fill(0);
    IAN.fill(0);
  }
  // Present ions are flagged 1.
  Phase& cat(int64 i, real x) {
    XCAT(i) = x;
    ICAT(i) = 1;
    return *this;
  }
  Phase& an(int64 i, real x) {
    XAN(i) = x;
    IAN(i) = 1;
    return *this;
  }
  void setup(real T, int64 NCALLS = 1) { DOD_ROUTINES::ACTIVITY_FUNCS(T, XCAT, XAN, XNEUT, ICAT, IAN, NCALLS); }
};

}  // namespace dod_test
