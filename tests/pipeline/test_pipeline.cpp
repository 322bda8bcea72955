/*
 * Checks two routines of the per-problem pipeline. READANDCALC clears the problem arrays and then
 * stops on each combination of optional inputs tried here. CALCVOLANDSURFTENS fills or clears the
 * density and surface-tension records of the aqueous and liquid phases from the species amounts.
 * ProblemArrays bundles one problem's arrays and records at their shapes. fill_with_results sets
 * every record field beforehand and expect_cleared checks each one afterwards, while the last test
 * resets shared module state so its direct CALCDENSITY call starts where the pipeline's did.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/capture.h"
#include "pipeline/readcalcprint_routines.h"
#include "density/density_related.h"
#include "density/density_routines.h"
#include "input/getdata_related.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace {

using namespace READCALCPRINT_ROUTINES;
using eraz_test::capture_stop;
using Records = std::vector<std::string>;

// Shapes follow the arguments READANDCALC takes: 9 by 60 species arrays, a species list whose
// second index runs from 0, and 119 reaction flags; new arrays start at zero.
struct ProblemArrays {
  fort::FArray<int64, 2> options{"OPTIONS_SPECIES", 9, 60};
  fort::FArray<int64, 2> list{"LIST_VARIABLES", 9, fort::Dim(0, 60)};
  fort::FArray<int64, 1> active{"ACTIVEREACTIONS", 119};
  fort::FArray<real, 2> moles{"MOLES_SPECIES", 9, 60};
  fort::FArray<real, 2> act{"ACTCOEFFS_SPECIES", 9, 60};
  PhaseDensitiesRecord dens;
  PhaseSurfTensionsRecord surf;
  real RH = 0, T = 0, P = 0, V = 0;
};

TEST(ReadAndCalc, TheInputComesFromLinesOrFromARecordNeverBoth) {
  GETDATA_RELATED::InputVarRecord record;
  struct Case {
    std::optional<std::string_view> www, other;
    const GETDATA_RELATED::InputVarRecord* var;
    const char* flags;
  };
  // Each case passes a different set of the three optional inputs; the message prints which were
  // present as T or F in that order, and all four stop.
  const Case cases[] = {
      {std::nullopt, std::nullopt, nullptr, "F F F"},
      {" ", std::nullopt, nullptr, "T F F"},
      {std::nullopt, "298.15", nullptr, "F T F"},
      {" ", "298.15", &record, "T T T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ProblemArrays a;
    // Filling with 7 makes the clearing visible: the checks below find 0, or -99 in active, only
    // if READANDCALC wrote them before it stopped.
    a.options.fill(7);
    a.list.fill(7);
    a.active.fill(7);
    a.moles.fill(7);
    a.act.fill(7);
    const auto s = capture_stop([&] {
      READANDCALC(a.RH, a.T, a.P, a.V, a.options, a.list, a.active, a.moles, a.act, a.dens, a.surf, c.www, c.other,
                  c.var);
    });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, Records({"", " Error - invalid combination of optional input variables: ",
                                  std::string(" PRESENT(wwwLineIn, otherLineIn, InputVar) = ") + c.flags + ".",
                                  " Stop in routine ReadAndCalc."}));
    // The problem arrays were cleared before the input was chosen.
    for (int64 v : a.options) EXPECT_EQ(v, 0);
    for (int64 v : a.list) EXPECT_EQ(v, 0);
    for (int64 v : a.active) EXPECT_EQ(v, -99);
    for (real v : a.moles) EXPECT_TRUE(v == 0);
    for (real v : a.act) EXPECT_TRUE(v == 0);
  }
}

// Every field of both records set to something a calculation could leave.
void fill_with_results(PhaseDensitiesRecord& d, PhaseSurfTensionsRecord& s) {
  // Nonzero values and nonblank names in every field, so expect_cleared fails for any field the
  // routine leaves alone.
  for (PhaseDensity* p : {&d.Aq, &d.Li}) {
    p->iMethod = 1;
    p->iUser(1) = 2;
    p->iUser(2) = 1;
    p->Density = 1.2Q;
    p->Volume = 3.4Q;
    p->strUser = "NH4NO3";
  }
  d.RhoSolids.fill(1.7Q);
  d.VolSolids.fill(0.5Q);
  for (PhaseSurfTension* p : {&s.Aq, &s.Li}) {
    p->iUser(1) = 2;
    p->iUser(2) = 1;
    p->SurfTension = 72.5Q;
    p->strUser = "H2SO4 (12.0%)";
  }
}

void expect_cleared(const PhaseDensity& d, const PhaseSurfTension& s) {
  EXPECT_EQ(d.iMethod, 0);
  EXPECT_EQ(d.iUser(1), 0);
  EXPECT_EQ(d.iUser(2), 0);
  EXPECT_TRUE(d.Density == 0 && d.Volume == 0);
  // Compared after trimming, so a name padded with blanks counts as empty.
  EXPECT_EQ(fort::trim(d.strUser), "");
  EXPECT_EQ(s.iUser(1), 0);
  EXPECT_EQ(s.iUser(2), 0);
  EXPECT_TRUE(s.SurfTension == 0);
  EXPECT_EQ(fort::trim(s.strUser), "");
}

TEST(CalcVolAndSurfTens, PhasesWithoutAmountsAreCleared) {
  ProblemArrays a;
  fill_with_results(a.dens, a.surf);
  a.moles(5, 1) = 1;  // gas only
  // Both results are asked for, yet with no amount in either liquid phase each record and both
  // solid arrays are zeroed and the amounts are left as given.
  CALCVOLANDSURFTENS(298.15Q, a.moles, a.dens, a.surf, true, true);
  expect_cleared(a.dens.Aq, a.surf.Aq);
  expect_cleared(a.dens.Li, a.surf.Li);
  for (real v : a.dens.RhoSolids) EXPECT_TRUE(v == 0);
  for (real v : a.dens.VolSolids) EXPECT_TRUE(v == 0);
  EXPECT_TRUE(a.moles(5, 1) == 1);
}

TEST(CalcVolAndSurfTens, NothingAskedForClearsEveryPhase) {
  ProblemArrays a;
  fill_with_results(a.dens, a.surf);
  a.moles(1, 1) = 2;
  a.moles(2, 1) = 1;  // HSO4- in both liquid phases, and a solid
  a.moles(6, 1) = 2;
  a.moles(7, 1) = 1;
  a.moles(4, 10) = 1;
  // Nothing asked for: every record is cleared even though both phases and a solid hold amounts,
  // and moles(2, 2) stays 0, so no folding is written back.
  CALCVOLANDSURFTENS(298.15Q, a.moles, a.dens, a.surf, false, false);
  expect_cleared(a.dens.Aq, a.surf.Aq);
  expect_cleared(a.dens.Li, a.surf.Li);
  for (real v : a.dens.RhoSolids) EXPECT_TRUE(v == 0);
  EXPECT_TRUE(a.moles(1, 1) == 2 && a.moles(2, 1) == 1 && a.moles(2, 2) == 0);
}

TEST(CalcVolAndSurfTens, DensitiesAreThoseOfTheDissociatedCompositionAndAmountsComeBack) {
  // Resetting these modules' state lets the pipeline call and the direct CALCDENSITY call below
  // start from the same state.
  SPECIES::reset_state();
  CHARGES::reset_state();
  DENSITY_RELATED::reset_state();
  DENSITY_ROUTINES::reset_state();
  ProblemArrays a;
  // A concentrated ammonium (bi)sulfate solution with a solid (NH4)2SO4.
  a.moles(1, 2) = 0.3Q;
  a.moles(2, 1) = 0.1Q;  // HSO4-
  a.moles(2, 2) = 0.1Q;
  a.moles(3, 1) = 1;
  a.moles(4, 10) = 0.5Q;
  const fort::FArray<real, 2> before = a.moles;
  CALCVOLANDSURFTENS(298.15Q, a.moles, a.dens, a.surf, true, false);
  // Exact comparison of the raw storage: the folding must be done on a copy.
  for (int64 k = 0; k < a.moles.size(); ++k) EXPECT_TRUE(a.moles.data()[k] == before.data()[k]) << k;
  EXPECT_EQ(a.dens.Aq.iMethod, 1);
  EXPECT_EQ(a.dens.Aq.iUser(1), 0);
  EXPECT_EQ(a.dens.Aq.iUser(2), 0);
  EXPECT_EQ(fort::trim(a.dens.Aq.strUser), "");

  // The same phase with HSO4- counted as H+ and SO4--, computed directly.
  fort::FArray<real, 2> folded = before;
  // The 0.1 of HSO4- becomes 0.1 H+ in (1, 1) and 0.1 more SO4-- in (2, 2), 0.1 + 0.1 = 0.2, with
  // nothing left in (2, 1).
  folded(1, 1) = 0.1Q;
  folded(2, 1) = 0;
  folded(2, 2) = 0.2Q;
  real rho = 0, vol = 0;
  const int64 method = 1;
  DENSITY_ROUTINES::CALCDENSITY(298.15Q, folded, CHARGES::CATCHRG, CHARGES::ANCHRG, &rho, nullptr, nullptr, &vol,
                                nullptr, nullptr, SPECIES::nCations, SPECIES::nAnions, SPECIES::nNeutrals,
                                SPECIES::nSolids, &method);
  // Exact equality: the pipeline's result matches CALCDENSITY on the same folded amounts with
  // method 1.
  EXPECT_TRUE(a.dens.Aq.Density == rho && a.dens.Aq.Volume == vol);
  EXPECT_GT(static_cast<double>(rho), 1.2);
  EXPECT_TRUE(a.dens.VolSolids(10) == 0.5Q * 74.656Q);
  EXPECT_TRUE(a.dens.RhoSolids(10) == 132.142Q / 74.656Q);
  expect_cleared(a.dens.Li, a.surf.Li);
}

}  // namespace
