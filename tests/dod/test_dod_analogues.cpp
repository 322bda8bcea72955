// What every parameter set completes the same way: hydroxide pairs, pairs with
// organic ions (built-in record or analogy), like-ion entries of organic cations.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "dod_params_fixture.h"

namespace dod_test {
namespace {

using namespace DOD_RELATED;
using Set = std::array<real, 7>;  // A1CA, B1CA, A2CA, B2CA, WNCA, UNCA, VNCA

// Gathers the seven binary entries of pair (c, a) in the order of Set, so one EXPECT_EQ compares a
// whole record, each value exactly and with no tolerance.
Set binary(int64 c, int64 a) {
  return {A1CA(c, a), B1CA(c, a), A2CA(c, a), B2CA(c, a), WNCA(1, c, a), UNCA(1, c, a), VNCA(1, c, a)};
}
// Any model name other than trop and 25oC runs the Friese parameter set.
void run_set(std::string_view model, real T) {
  if (model == "trop") DOD_ROUTINES::PARASET_TROP(T);
  else if (model == "25oC") DOD_ROUTINES::PARASET_T298(T);
  else DOD_ROUTINES::PARASET_FRIESE(T);
}

// Expected records in the Set order: kNaOH and kNH4OH are the fixed hydroxide pairs, kF1 to kF3
// the records the analogy gives organic cations with particular anions, and kZero a pair left
// without parameters.
const Set kNaOH = {13, 52.6677Q, 13, 0, -8.2157Q, -1.2338Q, -7.346Q};
const Set kNH4OH = {13, 15, 13, 0, -11.9307Q, -8.85814Q, 0};
const Set kF1 = {15, 4.659688Q, 13, 0, -0.5682911Q, 2.072437Q, -1.25Q};
const Set kF2 = {13, 172.104Q, 13, 0, -15.8323Q, 8.56623Q, -23.2868Q};
const Set kF3 = {13, 140.975Q, 13, 0, -13.2302Q, 6.64363Q, -16};
const Set kZero = {0, 0, 0, 0, 0, 0, 0};

class DodAnalogues : public DodTest {};

// Cations 3 and 2 with anion 6 must hold the same records at all three temperatures under every
// model, so these entries do not follow T; cation 1 with anion 6 stays all zero.
TEST_F(DodAnalogues, HydroxidePairsAreFixedForEveryModelAndTemperature) {
  for (const std::string model : {"trop", "25oC", "friese"}) {
    for (const real T : {200.0Q, 298.15Q, 330.0Q}) {
      run_set(model, T);
      EXPECT_EQ(binary(3, 6), kNaOH) << model;
      EXPECT_EQ(binary(2, 6), kNH4OH) << model;
      EXPECT_EQ(binary(1, 6), kZero) << model;
    }
  }
}

// Organic ions are appended after the built-in ones. An organic anion of charge 1 takes anion 1's
// record with cations 1 to 3, and one of charge 2 takes anion 2's. An organic cation of charge 1
// takes cation 2's record, except kF1 with anion 4. One of charge 2 takes kF2, except kF3 with
// anion 2.
TEST_F(DodAnalogues, OrganicPairsFollowTheAnalogyTable) {
  const int64 oc1 = add_cation(1, "OrgCat1(aq)");
  const int64 oc2 = add_cation(2, "OrgCat2(aq)");
  const int64 oc1b = add_cation(1, "OrgCat3(aq)");
  const int64 oa1 = add_anion(1, "OrgAn1(aq)");
  const int64 oa2 = add_anion(2, "OrgAn2(aq)");
  for (const std::string model : {"trop", "25oC", "friese"}) {
    for (const real T : {250.0Q, 298.15Q}) {
      run_set(model, T);
      const std::string where = model + " " + fort::to_string(T);
      struct Case {
        int64 c, a;
        Set expected;
      };
      std::vector<Case> cases;
      for (int64 c = 1; c <= 3; ++c) {
        cases.push_back({c, oa1, binary(c, 1)});  // HSO4- set
        cases.push_back({c, oa2, binary(c, 2)});  // SO4-- set
      }
      for (const int64 a : {1, 2, 3, 5, 6}) cases.push_back({oc1, a, binary(2, a)});  // NH4+'s set
      cases.push_back({oc1, 4, kF1});
      for (const int64 a : {1, 3, 4, 5, 6}) cases.push_back({oc2, a, kF2});
      cases.push_back({oc2, 2, kF3});
      // Pairs of two organic ions combine both rules; for example, oc2 with oa2 gets kF3, just as
      // oc2 gets with anion 2.
      cases.push_back({oc1, oa1, binary(2, 1)});
      cases.push_back({oc1, oa2, binary(2, 2)});
      cases.push_back({oc2, oa1, kF2});
      cases.push_back({oc2, oa2, kF3});
      // A second cation of charge 1 must get exactly the records of the first for every anion,
      // organic ones included.
      for (int64 a = 1; a <= SPECIES::nAnions; ++a) cases.push_back({oc1b, a, binary(oc1, a)});
      for (const Case& c : cases) EXPECT_EQ(binary(c.c, c.a), c.expected) << c.c << " " << c.a << " " << where;
      // The organic cation of charge 1 with OH- has NH4+/OH-'s fixed values.
      EXPECT_EQ(binary(oc1, 6), kNH4OH) << where;
    }
  }
}

// A charge of 1.8 is taken as type 2, so the pair with anion 1 gets kF2. A charge of 3 has no
// analogy, and all of its pairs stay zero.
TEST_F(DodAnalogues, ChargeTypesRoundToTheNearestWholeNumberAndOthersGetNothing) {
  const int64 oc = add_cation(2, "OrgCat(aq)");
  CHARGES::CATCHRG(oc) = 1.8Q;  // charge type 2
  const int64 odd = add_cation(3, "Odd(aq)");
  DOD_ROUTINES::PARASET_TROP(298.15Q);
  EXPECT_EQ(binary(oc, 1), kF2);
  for (int64 a = 1; a <= SPECIES::nAnions; ++a) EXPECT_EQ(binary(odd, a), kZero) << a;
}

TEST_F(DodAnalogues, OrganicCationsTakeNH4sCurrentLikeIonEntries) {
  const int64 oc1 = add_cation(1, "OrgCat1(aq)");
  const int64 oc2 = add_cation(2, "OrgCat2(aq)");
  add_anion(1, "OrgAn(aq)");
  // An entry whose NH4+ source is 0 is overwritten too.
  UCCA(oc1, 1, 1) = 99;
  // The ±99 placed here is checked again after each parameter set, so a stale value would show at
  // every model and temperature.
  UCCA(1, oc1, 1) = -99;
  for (const std::string model : {"trop", "friese"}) {
    for (const real T : {250.0Q, 300.0Q}) {  // NH4+'s entries depend on T
      run_set(model, T);
      const std::string where = model + " " + fort::to_string(T);
      for (const int64 oc : {oc1, oc2}) {
        for (int64 a = 1; a <= 6; ++a) {
          // Cations 1 and 3 are the built-in partners other than cation 2, whose entries the
          // organic cations copy.
          for (const int64 c : {1, 3}) {
            EXPECT_TRUE(Same(WCCA(oc, c, a), WCCA(2, c, a))) << oc << c << a << " " << where;
            EXPECT_TRUE(Same(WCCA(c, oc, a), WCCA(2, c, a))) << oc << c << a << " " << where;
            EXPECT_TRUE(Same(UCCA(oc, c, a), UCCA(2, c, a))) << oc << c << a << " " << where;
            // U is antisymmetric in the pair, so the mirrored entry must be the negative of cation
            // 2's.
            EXPECT_TRUE(Same(UCCA(c, oc, a), -UCCA(2, c, a))) << oc << c << a << " " << where;
            EXPECT_TRUE(Same(QNCCA(1, oc, c, a), QNCCA(1, 2, c, a))) << oc << c << a << " " << where;
          }
          // None with NH4+ itself, none between organic cations.
          EXPECT_TRUE(WCCA(oc, 2, a) == 0 && UCCA(oc, 2, a) == 0 && QNCCA(1, oc, 2, a) == 0) << where;
          EXPECT_TRUE(WCCA(oc1, oc2, a) == 0 && UCCA(oc1, oc2, a) == 0 && QNCCA(1, oc1, oc2, a) == 0) << where;
          // Anion-anion entries with the organic cation as the third ion copy those with cation 2,
          // for every pair of the first six anions.
          for (int64 a2 = 1; a2 <= 6; ++a2) {
            EXPECT_TRUE(Same(WAAC(a, a2, oc), WAAC(a, a2, 2))) << oc << a << a2 << " " << where;
            EXPECT_TRUE(Same(UAAC(a, a2, oc), UAAC(a, a2, 2))) << oc << a << a2 << " " << where;
            EXPECT_TRUE(Same(QNAAC(1, a, a2, oc), QNAAC(1, a, a2, 2))) << oc << a << a2 << " " << where;
          }
        }
      }
      EXPECT_EQ(UCCA(oc1, 1, 1), 0) << where;
    }
  }
  // The copies follow NH4+ to the last temperature (its H+ entry with HSO4- is linear in T).
  EXPECT_TRUE(RelNear(WCCA(oc1, 1, 1), -16.3181Q + 0.119687Q * (300.0Q - 298.15Q), 1e-30Q));
}

}  // namespace
}  // namespace dod_test
