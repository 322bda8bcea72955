// The surface-tension solute registry: its built-in solutes and pair rows, the
// look-ups, the growth by the organic compounds and the names of their salts.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/capture.h"
#include "density/registration_log.h"
#include "density/surftension_related.h"
#include "thermo/extraproperties_routines.h"

namespace {

using namespace SURFTENSION_RELATED;
using eraz_test::capture_stop;
using Records = std::vector<std::string>;

// Both this module's state and EXTRAPROPERTIES_ROUTINES are reset before and after every test.
// Without that, organic solutes, a registry filled by PUTNUMSOLUTES, or a built-in record reported
// as used would carry over into the next test.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    EXTRAPROPERTIES_ROUTINES::reset_state();
  }
  void TearDown() override {
    reset_state();
    EXTRAPROPERTIES_ROUTINES::reset_state();
  }
};

// One expected registry row. 'E' rows link a cation (icat) and an anion (ian) with ineut 0. The
// single 'N' row links only a neutral (ineut).
struct Solute {
  std::string name;
  char type;
  int64 icat, ian, ineut;
  real p[6];  // A_WS, B_WS, A_SW, B_SW, C1, C2
};

// The built-in solutes as published with the model; every one holds from 150
// to 373.15 K.
const std::array<Solute, 19> kExpected = {{
    {"HHSO4(unused)", 'U', 1, 1, 0, {0, 0, 0, 0, 0, 0}},
    {"NH4HSO4", 'E', 2, 1, 0, {0, 0, 0, 0, 119.3Q, -0.0802Q}},
    {"NaHSO4", 'E', 3, 1, 0, {143.1601Q, 0, 0, 0, 113.4Q, -0.0489Q}},
    {"H2SO4", 'E', 1, 2, 0, {167.795Q, 0, -59.111Q, 0.08Q, 54.491Q, -0.021632Q}},
    {"(NH4)2SO4", 'E', 2, 2, 0, {0, 0.366Q, 0, -0.289Q, 228.5Q, -0.146Q}},
    {"Na2SO4", 'E', 3, 2, 0, {126.002Q, 0, -194.452Q, 0, 269, -0.066Q}},
    {"HNO3", 'E', 1, 3, 0, {-53.483Q, 0, 42.195Q, 0, 86.948Q, -0.155Q}},
    {"NH4NO3", 'E', 2, 3, 0, {-24.245Q, 0.14Q, 0, 0, 148.381Q, -0.105Q}},
    {"NaNO3", 'E', 3, 3, 0, {19.359Q, 0, 0, 0, 155.5Q, -0.0613Q}},
    {"HCl", 'E', 1, 4, 0, {-199.883Q, 0.74574Q, 19.424Q, 0, 58.2Q, -0.091Q}},
    {"NH4Cl", 'E', 2, 4, 0, {-176.826Q, 0.617Q, 0, 0, 193, -0.0979Q}},
    {"NaCl", 'E', 3, 4, 0, {232.539Q, -0.245Q, -142.422Q, 0, 191.16Q, -0.07188Q}},
    {"HBr", 'E', 1, 5, 0, {0, 0, 0, 0, 46.44Q, -0.0205Q}},
    {"NH4Br", 'E', 2, 5, 0, {0, 0, 0, 0, 172.5Q, -0.0607Q}},
    {"NaBr", 'E', 3, 5, 0, {0, 0, 0, 0, 154.9Q, -0.0628Q}},
    {"HOH(unused)", 'U', 1, 6, 0, {0, 0, 0, 0, 0, 0}},
    {"NH4OH(unused)", 'U', 2, 6, 0, {0, 0, 0, 0, 0, 0}},
    {"NaOH", 'E', 3, 6, 0, {69.691Q, 0, 0, 0, 177.1Q, -0.0402Q}},
    {"NH3", 'N', 0, 0, 2, {-173.24Q, 0.672Q, 0, 0, 88.708Q, -0.228Q}},
}};

// Everything one slot gives back through GETPROPERTY, GETTYPE and GETSPECIES, gathered so a row
// can be compared in one place.
struct Read {
  real p[6], tmin, tmax;
  fort::FChar<20> name;
  char type;
  SoluteLink link;
};
// The null second argument asks for the solute's own values only; a pair is asked for by passing a
// second id, as in the pair-row test. The name arrives in a 20-character buffer, which is why
// longer names come back cut.
Read read(int64 id) {
  Read r{};
  GETPROPERTY(id, nullptr,
              {.A_WS = &r.p[0], .B_WS = &r.p[1], .A_SW = &r.p[2], .B_SW = &r.p[3], .C1 = &r.p[4], .C2 = &r.p[5],
               .TMIN = &r.tmin, .TMAX = &r.tmax, .NAME = std::span<char>(r.name.data(), 20)});
  r.type = GETTYPE(id);
  GETSPECIES(id, &r.link.ICAT, &r.link.IAN, &r.link.INEUT);
  return r;
}

TEST_F(Registry, BuiltInSolutesAreTheTableAndNothingElse) {
  // Exactly the 19 rows of kExpected count as solutes, before anything is added.
  EXPECT_EQ(GETNUMSOLUTES(), 19);
  // Every listed solute reads back its row ...
  for (int64 id = 1; id <= 19; ++id) {
    // Solute ids start at 1 and the array at 0, hence id - 1.
    const Solute& e = kExpected[static_cast<std::size_t>(id - 1)];
    const Read r = read(id);
    EXPECT_EQ(r.name.trimmed(), e.name) << id;
    EXPECT_EQ(r.type, e.type) << id;
    EXPECT_TRUE(r.link.ICAT == e.icat && r.link.IAN == e.ian && r.link.INEUT == e.ineut) << id;
    // The comparison is exact, not within a tolerance, so each stored value must equal the
    // Q-suffixed literal bit for bit.
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(r.p[k] == e.p[k]) << id << " parameter " << k + 1;
    EXPECT_TRUE(r.tmin == 150 && r.tmax == 373.15Q) << id;
  }
  // ... and every other slot is empty.
  for (int64 id = 20; id <= kSlots; ++id) {
    // Slots from 20 up to kSlots must read back a blank name, type ' ', zero links, zero
    // parameters and zero temperature limits.
    const Read r = read(id);
    EXPECT_TRUE(r.name.trimmed().empty() && r.type == ' ' && r.link.ICAT == 0 && r.link.IAN == 0 &&
                r.link.INEUT == 0 && r.tmin == 0 && r.tmax == 0)
        << id;
    for (real v : r.p) EXPECT_TRUE(v == 0) << id;
  }
}

// Pair rows are keyed by the ordered pair. (21, 15) and (15, 21) are both found but carry
// different A_12 and B_12, so swapping the ids would change the result.
TEST_F(Registry, PairRowsAreFoundByTheOrderedPairOnly) {
  struct Case {
    int64 i, j;
    bool found;
    real a12, b12, tmin, tmax;
  };
  const Case cases[] = {
      {21, 15, true, -0.000024Q, -0.0179Q, 589, 1240}, {15, 21, true, -0.000027Q, -0.0198Q, 589, 1240},
      {21, 9, true, 1.08Q, 0.0684Q, 980, 1473},        {9, 21, true, 1.54Q, -0.04Q, 980, 1473},
      {12, 4, false, 7, 7, 7, 7},                     {15, 9, false, 7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    // The 7s are sentinels. A pair that is not found must leave every pair output as it was, and
    // the not-found cases expect 7 back.
    real a12 = 7, b12 = 7, tmin = 7, tmax = 7, c1 = 0;
    // found starts as the opposite of the expected answer, so the test passes only if the call
    // writes PAIRFOUND itself.
    bool found = !c.found;
    GETPROPERTY(c.i, &c.j,
                {.C1 = &c1, .A_12 = &a12, .B_12 = &b12, .PairTMIN = &tmin, .PairTMAX = &tmax, .PAIRFOUND = &found});
    EXPECT_EQ(found, c.found) << c.i << "," << c.j;
    EXPECT_TRUE(a12 == c.a12 && b12 == c.b12 && tmin == c.tmin && tmax == c.tmax) << c.i << "," << c.j;
  }
  // The solute's own values come with the pair's.
  real c1 = 0;
  const int64 j = 4;
  // C1 of solute 12 (NaCl, 191.16) comes back even though a pair id is also passed.
  GETPROPERTY(12, &j, {.C1 = &c1});
  EXPECT_TRUE(c1 == 191.16Q);
}

TEST_F(Registry, SpeciesOfASlotAreWrittenOnlyAsAPairOrANeutral) {
  // The -1 sentinels show which outputs a call wrote.
  int64 icat = -1, ian = -1, ineut = -1;
  // With only the cation pointer present, nothing is written. Links are returned as a cation/anion
  // pair or as a neutral alone.
  GETSPECIES(5, &icat, nullptr, nullptr);
  EXPECT_EQ(icat, -1);
  GETSPECIES(5, &icat, &ian, nullptr);
  EXPECT_TRUE(icat == 2 && ian == 2);
  // Slot 19 is NH3, whose only link is neutral 2.
  GETSPECIES(19, nullptr, nullptr, &ineut);
  EXPECT_EQ(ineut, 2);
}

// VCALC gives the counts of cation (vm) and anion (vx) in the neutral salt. In every case here vm
// equals za and vx equals zc. For example, zc = 1 and za = 2 give 2 cations and 1 anion, and 2 × 1
// = 1 × 2 keeps the charges balanced.
TEST_F(Registry, StoichiometryOfTheNeutralSalt) {
  struct Case {
    real zc, za, vm, vx;
  };
  const Case cases[] = {{1, 1, 1, 1}, {1, 2, 2, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {3, 2, 2, 3}, {2, 3, 3, 2}};
  for (const Case& c : cases) {
    real vm = 0, vx = 0;
    VCALC(vm, vx, c.zc, c.za);
    EXPECT_TRUE(vm == c.vm && vx == c.vx) << static_cast<double>(c.zc) << ":" << static_cast<double>(c.za);
  }
}

// The cases fix the naming. "Cl" and "Ox" take a plain count. "NH4", "NO3" and "OH" take
// parentheses only when the count is above 1. "MA+", "X-" and "C7" take parentheses even alone,
// while "C10" does not. A count of 12 is written as "*". A blank ion leaves only the count.
TEST_F(Registry, SaltNamesSetIonsInParenthesesWhereTheNameOrCountAsks) {
  struct Case {
    const char* ion;
    int64 count;
    const char* part;
  };
  const Case cases[] = {
      {"NH4", 2, "(NH4)2"}, {"NH4", 1, "NH4"},  {"SO4", 1, "SO4"},     {"Cl", 2, "Cl2"},     {"NO3", 2, "(NO3)2"},
      {"OH", 2, "(OH)2"},   {"HSO4", 1, "HSO4"}, {"MA+", 1, "(MA+)"}, {"X-", 2, "(X-)2"},  {"C7", 1, "(C7)"},
      {"C10", 1, "C10"},    {"Ox", 3, "Ox3"},    {"Ox", 12, "Ox*"},    {"   ", 2, "2"},
  };
  // Each ion is composed once as the cation and once as the anion, so the same parenthesis rule
  // must hold on both sides of the name.
  for (const Case& c : cases) {
    // The ion as cation of a salt with one Na, and as anion of a salt with one Cl.
    EXPECT_EQ(COMPOSESALTNAME(c.ion, c.count, "Cl", 1), std::string(c.part) + "Cl") << c.ion;
    EXPECT_EQ(COMPOSESALTNAME("Na", 1, c.ion, c.count), "Na" + std::string(c.part)) << c.ion;
  }
}

TEST_F(Registry, OrganicSolutesAndSaltsFollowTheBuiltInOnes) {
  std::vector<ORGANIC_REGISTRATIONS::Registration> log;
  // Every add call is recorded into the local vector. The pointer is cleared before the test ends
  // so it does not outlive log.
  ORGANIC_REGISTRATIONS::Log = &log;
  // The padded name is read back trimmed. This call gives no temperature limits and gets 150 to
  // 373.15 K. The next call passes 200 and 300 and gets those.
  ADD_N_SOLUTE("Malonic acid                  ", 1, 2, 3, 4, 5, 6, 3);
  ADD_N_SOLUTE("Amine", 0, 0, 0, 0, 0, 0, 4, 200, 300);
  // A salt with a built-in record takes its name and parameters; one without
  // gets the composed name and no parameters.
  ADD_A_SOLUTE("DMA+", "SO4", 1, 2, 4, 2);
  // DMA+ with NO3 has no built-in record, so the slot gets the composed name "(DMA+)NO3" and zero
  // parameters.
  ADD_A_SOLUTE("DMA+", "NO3", 1, 1, 4, 3);
  // The composed name "(AVeryLongCationName+)Cl" is cut to its first 20 characters,
  // "(AVeryLongCationName".
  ADD_A_SOLUTE("AVeryLongCationName+", "Cl", 2, 1, 5, 4);
  ORGANIC_REGISTRATIONS::Log = nullptr;

  // 19 built-in solutes plus the 5 added ones.
  EXPECT_EQ(GETNUMSOLUTES(), 24);
  struct Case {
    int64 id;
    const char* name;
    char type;
    SoluteLink link;
    real p[6], tmin, tmax;
  };
  const Case cases[] = {
      {20, "Malonic acid", 'N', {0, 0, 3, 'N'}, {1, 2, 3, 4, 5, 6}, 150, 373.15Q},
      {21, "Amine", 'N', {0, 0, 4, 'N'}, {0, 0, 0, 0, 0, 0}, 200, 300},
      {22, "(DMA+)2SO4", 'E', {4, 2, 0, 'E'}, {0, 0, 0, 0, 43.6Q, 0}, 150, 373.15Q},
      {23, "(DMA+)NO3", 'E', {4, 3, 0, 'E'}, {0, 0, 0, 0, 0, 0}, 150, 373.15Q},
      // A name longer than 20 characters is cut.
      {24, "(AVeryLongCationName", 'E', {5, 4, 0, 'E'}, {0, 0, 0, 0, 0, 0}, 150, 373.15Q},
  };
  for (const Case& c : cases) {
    const Read r = read(c.id);
    EXPECT_EQ(r.name.trimmed(), c.name) << c.id;
    EXPECT_EQ(r.type, c.type) << c.id;
    EXPECT_TRUE(r.link.ICAT == c.link.ICAT && r.link.IAN == c.link.IAN && r.link.INEUT == c.link.INEUT) << c.id;
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(r.p[k] == c.p[k]) << c.id << " parameter " << k + 1;
    EXPECT_TRUE(r.tmin == c.tmin && r.tmax == c.tmax) << c.id;
  }
  // The built-in record that was used is named in the report.
  std::array<fort::FChar<50>, 1> used;
  int64 nUsed = 0;
  // The "surftens" records reported as used are listed. Only the DMA+ sulphate record was taken
  // from the built-in data, so one name is reported.
  EXTRAPROPERTIES_ROUTINES::FIND_EXTRA_PRESENT(std::span<fort::FChar<50>>(used), nUsed, "surftens");
  EXPECT_EQ(nUsed, 1);
  EXPECT_EQ(used[0].trimmed(), "(DMA+)2SO4");

  // Every call was handed on to the log, in order.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].routine, "SURFTENSION_RELATED::ADD_N_SOLUTE");
  // The neutral call logs its neutral index as the only integer and its six parameters as reals.
  EXPECT_EQ(log[0].integers, std::vector<int64>{3});
  EXPECT_EQ(log[0].reals.size(), 6u);
  EXPECT_EQ(log[3].routine, "SURFTENSION_RELATED::ADD_A_SOLUTE");
  EXPECT_EQ(log[3].texts, (std::vector<std::string>{"DMA+", "NO3"}));
  // log[3] is the NO3 call. It logs both ion names and its last two integer arguments.
  EXPECT_EQ(log[3].integers, (std::vector<int64>{4, 3}));
}

TEST_F(Registry, WritesOutsideTheRegistryAndIncompleteLinksEndTheRun) {
  const int64 one = 1;
  // ADDLINK with only iCat present stops the run with status 1. Slot 20 is left untyped
  // afterwards.
  auto s = capture_stop([&] { ADDLINK(20, &one, nullptr, nullptr); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - invalid input. Arguments present: iCat - T;",
                                " iAn - F; iNeut - F. Stop in routine addLink."}));
  EXPECT_EQ(GETTYPE(20), ' ');

  // Id 422 lies one past the top of the range that the message gives (1 to 421), so the run stops
  // in putProperty.
  s = capture_stop([&] { PUTPROPERTY(422, {.C1 = 1}); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - surface tension solute number (   422) is outside the",
                                " registry (1 to 421). Stop in routine putProperty."}));

  // A full registry takes no further solute.
  PUTNUMSOLUTES(kSlots);
  s = capture_stop([&] { ADD_N_SOLUTE("One too many", 0, 0, 0, 0, 1, 0, 3); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(GETNUMSOLUTES(), kSlots);
  // Id 0, below the range, stops the run too, in getType.
  s = capture_stop([&] { GETTYPE(0); });
  EXPECT_EQ(s.records.back(), " registry (1 to 421). Stop in routine getType.");
}

}  // namespace
