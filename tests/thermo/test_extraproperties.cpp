// Lookups of the built-in extra-property records and the record of which of
// them were handed out.
#include <gtest/gtest.h>

#include <array>

#include "thermo/extraproperties_routines.h"
#include "thermo_fixture.h"

namespace {

using namespace thermo_test;
using namespace EXTRAPROPERTIES_ROUTINES;

// Each test starts and ends with reset_state(), so the record of handed-out records is cleared and
// no test sees lookups made by another.
class ExtraProperties : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
  void TearDown() override { reset_state(); }

  // Runs FIND_EXTRA_PRESENT over the five slots and returns its count; count starts at -1, so a
  // call that never sets it shows as -1 rather than 0.
  static int64 listed(std::array<fort::FChar<20>, 5>& list, std::string_view type) {
    int64 count = -1;
    FIND_EXTRA_PRESENT(std::span<fort::FChar<20>>(list), count, type);
    return count;
  }
};

// The density table matches cation and anion by their whole names, in exact case: trailing blanks
// up to 30 characters still match, but "dma+" or "DMA" do not.
TEST_F(ExtraProperties, DensityLookupMatchesWholeNamesOnly) {
  bool found = false, dh = true;
  real vphi[12] = {}, mass = 0;
  // Fields of 30 characters, as the density model passes them.
  GET_EXTRA_DENSSALT(fort::fpad("DMA+", 30), fort::fpad("SO4", 30),
                     DensSaltOut{.MolarMass = &mass, .LUSE_DHTERM = &dh, .VPHIPARAMS = vphi, .FOUND = &found});
  EXPECT_TRUE(found);
  EXPECT_FALSE(dh);
  EXPECT_TRUE(Same(vphi[0], 123.83Q));
  EXPECT_TRUE(Same(vphi[3], 0.1793Q));
  EXPECT_TRUE(Same(mass, 188.234Q));

  // No match: FOUND false, the other outputs untouched.
  for (auto [cation, anion] : {std::pair<const char*, const char*>{"DMA+", "NO3"}, {"dma+", "SO4"}, {"DMA", "SO4"}}) {
    // Seeding 7 in the first slot shows that a failed lookup writes nothing to VPHIPARAMS.
    real untouched[12] = {7.0Q};
    found = true;
    GET_EXTRA_DENSSALT(cation, anion, DensSaltOut{.VPHIPARAMS = untouched, .FOUND = &found});
    EXPECT_FALSE(found) << cation << " " << anion;
    EXPECT_TRUE(Same(untouched[0], 7.0Q));
  }
  // GETINDEX gives the record's index in the table for the type asked, and -99 where that table
  // holds no such pair.
  EXPECT_EQ(GETINDEX("TEA+", "SO4", "density"), 5);
  EXPECT_EQ(GETINDEX("TEA+", "SO4", "activity"), -99);
}

// "TEA+" is looked up first and twice, "MA+" second, and "XX+" finds nothing, yet the list holds
// two names with MA+ first: order follows the table, not the calls. Unused slots are blanked,
// which is why "stale" becomes empty.
TEST_F(ExtraProperties, HandedOutRecordsAreListedOnceInRecordOrder) {
  std::array<fort::FChar<20>, 5> list;
  list[0] = "stale";
  EXPECT_EQ(listed(list, "density"), 0);
  EXPECT_TRUE(list[0] == "");

  bool found = false;
  GET_EXTRA_DENSSALT("TEA+", "SO4", DensSaltOut{.FOUND = &found});
  GET_EXTRA_DENSSALT("MA+", "SO4", DensSaltOut{.FOUND = &found});
  GET_EXTRA_DENSSALT("TEA+", "SO4", DensSaltOut{.FOUND = &found});
  GET_EXTRA_DENSSALT("XX+", "SO4", DensSaltOut{.FOUND = &found});
  EXPECT_EQ(listed(list, "density"), 2);
  EXPECT_TRUE(list[0] == "(MA+)2SO4");
  EXPECT_TRUE(list[1] == "(TEA+)2SO4");
  EXPECT_TRUE(list[2] == "");
  EXPECT_EQ(listed(list, "surftens"), 0);
  EXPECT_EQ(listed(list, "activity"), 0);

  // The surface-tension record, with its name cut to the caller's field.
  char name[8];
  real C1 = 0, TMAX = 0;
  GET_EXTRA_SURFTENSSALT("DMA+", "SO4", SurfTensSaltOut{.Name = std::span<char>(name), .TMAX = &TMAX, .C1 = &C1, .FOUND = &found});
  EXPECT_TRUE(found);
  EXPECT_EQ(std::string_view(name, 8), "(DMA+)2S");
  EXPECT_TRUE(Same(C1, 43.6Q));
  EXPECT_TRUE(Same(TMAX, 373.15Q));
  EXPECT_EQ(listed(list, "surftens"), 1);

  // The activity table is empty: never found, nothing listed.
  GET_EXTRA_ACTCOEFF("DMA+", "SO4", ActCoeffOut{.FOUND = &found});
  EXPECT_FALSE(found);

  // The aminium molar volume is 1.288 M - 0.0505 M^1.2; for M = 32.065 that is about 38.06.
  // Calling it lists the one aminium record, whose 20-character name keeps its trailing blank.
  EXPECT_EQ(listed(list, "aminium"), 0);
  EXPECT_TRUE(RelNear(GET_EXTRA_AMINIUMMOLVOL(32.065Q), 38.0598Q, 2e-6Q));
  EXPECT_TRUE(RelNear(GET_EXTRA_AMINIUMMOLVOL(32.065Q),
                      1.288Q * 32.065Q - 0.0505Q * fort::pow(32.065Q, 1.2Q), 1e-32Q));
  EXPECT_EQ(listed(list, "aminium"), 1);
  EXPECT_TRUE(list[0] == "mono- and di-valent ");
}

}  // namespace
