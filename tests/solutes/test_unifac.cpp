// The UNIFAC model: a published worked example, the reference states, the
// temperature caches, the master file and unifac.dat, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/farray.h"
#include "platform/real.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/unifac_related.h"
#include "solutes/unifac_routines.h"
#include "solutes_support.h"

namespace {

using namespace UNIFAC_RELATED;
using solutes_test::Records;

// Group volume and area parameters and main-group interaction parameters of
// Hansen et al., Ind. Eng. Chem. Res. 30 (1991) 2352: CH3 0.9011/0.848,
// CH2 0.6744/0.540, CH3CO 1.6724/1.488, H2O 0.92/1.40; a(CH2, CH2CO) = 476.4 K,
// a(CH2CO, CH2) = 26.76 K. Subgroups are numbered 10 x main group + position:
// CH3 11, CH2 12, water 70, CH3CO 91.
const char* const kMaster =
    "C UNIFAC groups of the tests\n"
    "C   sub                                           R       Q\n"
    "    11  CH3                                       0.9011  0.848\n"
    "    12  CH2                                       0.6744  0.540\n"
    "                                                     ------\n"
    "    70  H2O                                       0.92    1.40\n"
    "    91  CH3CO                                     1.6724  1.488\n"
    "- END\n"
    "C  m   n   a_mn\n"
    "   1   9   476.4\n"
    "   9   1   26.76\n"
    "- END\n"
    "after the end: not read\n";

// A mixture of water and the given solutes, each a list of (subgroup, count).
using Groups = std::vector<std::pair<int64, int64>>;
void mixture(const std::vector<Groups>& solutes) {
  nUnifacSolutes = 1 + static_cast<int64>(solutes.size());
  IDGROUP(1, 1) = 70;
  STGROUP(1, 1) = 1;
  for (std::size_t s = 0; s < solutes.size(); ++s) {
    const int64 i = static_cast<int64>(s) + 2;
    LUNIFACSOLUTES(i - 1) = true;
    int64 j = 1;
    for (const auto& [id, n] : solutes[s]) {
      IDGROUP(j, i) = id;
      STGROUP(j, i) = n;
      ++j;
    }
  }
}

class UnifacTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    solutes_test::clean_run();
    UNIFAC_ROUTINES::reset_state();
    for (const char* f : {"unifac.err", "unifac.mst", "unifac.dat", "other.mst"}) std::filesystem::remove(f);
  }
  // One call with water nw and solute amounts n; returns f_w and sets f.
  real call(real T, real nw, const std::vector<real>& n, std::vector<real>& f, bool infDil) {
    const int64 N = static_cast<int64>(n.size());
    fort::FArray<real, 1> M("M", N), F("F", N);
    fort::FArray<int64, 1> I("I", N), IW("IW", 1);
    fort::FArray<real, 1> RW("RW", 1);
    for (int64 i = 1; i <= N; ++i) {
      M(i) = n[static_cast<std::size_t>(i - 1)];
      F(i) = -7;
      I(i) = 1;
    }
    lInfDilRefUnifac = infDil;
    real fw = -7;
    UNIFAC_ROUTINES::UNIFAC_ACTIVITYCOEFFS(T, nw, M, fw, F, I, IW, RW);
    f.assign(N, 0);
    for (int64 i = 1; i <= N; ++i) f[static_cast<std::size_t>(i - 1)] = F(i);
    return fw;
  }
};

// Smith, Van Ness and Abbott, Introduction to Chemical Engineering
// Thermodynamics, 7th ed., the UNIFAC example of Appendix H: acetone(1) and
// n-pentane(2) at 307 K and x1 = 0.047 give gamma1 = 4.992 and gamma2 = 1.005.
// Water is present with no amount.
TEST_F(UnifacTest, ReproducesThePublishedAcetonePentaneExample) {
  eraz_test::write_file("unifac.mst", kMaster);
  mixture({{{11, 1}, {91, 1}}, {{11, 2}, {12, 3}}});
  std::vector<real> f;
  call(307, 0, {0.047Q, 0.953Q}, f, false);
  EXPECT_NEAR(static_cast<double>(f[0]), 4.992, 0.0005);
  EXPECT_NEAR(static_cast<double>(f[1]), 1.005, 0.0005);
}

// Reference states: water's coefficient in pure water is 1; a solute is 1
// at infinite dilution (flag true) and as the pure solute (flag false).
TEST_F(UnifacTest, CoefficientsTendToOneInTheirReferenceStates) {
  eraz_test::write_file("unifac.mst", kMaster);
  mixture({{{11, 1}, {91, 1}}});
  std::vector<real> f;
  const real fwPure = call(298.15Q, 1, {0}, f, false);
  EXPECT_LT(fort::abs(fwPure - 1), 1e-30Q);
  const real gammaInf = f[0];
  EXPECT_FALSE(fort::abs(gammaInf - 1) < 0.1Q);
  // The two references differ by gamma at infinite dilution in water.
  call(298.15Q, 0.9Q, {0.1Q}, f, false);
  const real pure = f[0];
  call(298.15Q, 0.9Q, {0.1Q}, f, true);
  EXPECT_LT(fort::abs(f[0] * gammaInf / pure - 1), 1e-30Q);
  call(298.15Q, 1, {1e-20Q}, f, true);
  EXPECT_LT(fort::abs(f[0] - 1), 1e-15Q);
  call(298.15Q, 1e-20Q, {1}, f, false);
  EXPECT_LT(fort::abs(f[0] - 1), 1e-15Q);
  // And with no solute at all in its own reference, nothing is evaluated.
  const real fw = call(298.15Q, 1, {0}, f, true);
  EXPECT_TRUE(fw == 1 && f[0] == 1);
}

// Gibbs-Duhem for the binary of water and a solute, with the pure-solute
// reference: x_w d ln f_w + x_s d ln f_s = 0 by central differences.
TEST_F(UnifacTest, BinaryObeysGibbsDuhem) {
  eraz_test::write_file("unifac.mst", kMaster);
  mixture({{{11, 2}, {12, 1}, {91, 1}}});
  const real h = 1e-12Q;
  std::vector<real> f;
  for (real x : {0.02Q, 0.3Q, 0.6Q, 0.97Q}) {
    const real fwp = call(300, 1 - x - h, {x + h}, f, false);
    const real fsp = f[0];
    const real fwm = call(300, 1 - x + h, {x - h}, f, false);
    const real fsm = f[0];
    const real gd = (1 - x) * (fort::log(fwp) - fort::log(fwm)) / (2 * h) +
                    x * (fort::log(fsp) - fort::log(fsm)) / (2 * h);
    EXPECT_LT(fort::abs(gd), 1e-18Q) << static_cast<double>(x);
  }
}

// A solute of the size and shape of water has no combinatorial part; without
// interaction lines it has no residual part either, and the mixture is ideal.
TEST_F(UnifacTest, WithoutInteractionLinesTheResidualPartVanishes) {
  eraz_test::write_file("unifac.mst", "    70   water                                     0.92  1.40\n"
                                      "    71   its twin                                  0.92  1.40\n"
                                      "- END\n- END\n");
  mixture({{{71, 1}}});
  std::vector<real> f;
  const real fw = call(298.15Q, 0.4Q, {0.6Q}, f, false);
  EXPECT_LT(fort::abs(fw - 1), 1e-32Q);
  EXPECT_LT(fort::abs(f[0] - 1), 1e-32Q);
}

// The temperature terms (Psi, the group terms of the pure components and the
// infinite-dilution values) are those of the temperature of the call, however
// little it moved: after calls 1e-7 K apart a call agrees bit for bit with
// the same call in a fresh run.
TEST_F(UnifacTest, TemperatureTermsAreThoseOfTheCall) {
  for (const bool infDil : {false, true}) {
    SCOPED_TRACE(infDil);
    const real T = 300;
    std::vector<real> f;
    eraz_test::write_file("unifac.mst", kMaster);
    mixture({{{11, 1}, {91, 1}}});
    call(T, 0.7Q, {0.3Q}, f, infDil);
    call(T + 1e-7Q, 0.7Q, {0.3Q}, f, infDil);
    const real fw = call(T + 2e-7Q, 0.7Q, {0.3Q}, f, infDil);
    const real fs = f[0];
    clean();
    eraz_test::write_file("unifac.mst", kMaster);
    mixture({{{11, 1}, {91, 1}}});
    EXPECT_TRUE(call(T + 2e-7Q, 0.7Q, {0.3Q}, f, infDil) == fw);
    EXPECT_TRUE(f[0] == fs);
  }
}

// Single-solute equation 4 is the binary of the solute in 1 - x of water,
// in the reference state of the single-solute model.
TEST_F(UnifacTest, SingleSoluteEquationFourIsTheBinaryMixture) {
  eraz_test::write_file("unifac.mst", kMaster);
  mixture({{{11, 1}, {91, 1}}});
  SINGLESOLUTE_RELATED::nSingleComp = 1;
  SINGLESOLUTE_RELATED::IACTEQNS(1) = 4;
  for (bool infDil : {true, false}) {
    std::vector<real> f;
    const real fw = call(301, 0.75Q, {0.25Q}, f, infDil);
    SINGLESOLUTE_RELATED::lInfDilRef = infDil;
    lInfDilRefUnifac = !infDil;
    real aw = 0, fs = 0;
    SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(301, 0.25Q, aw, fs, 1);
    EXPECT_TRUE(aw == 0.75Q * fw) << infDil;
    EXPECT_TRUE(fs == f[0]) << infDil;
    EXPECT_EQ(lInfDilRefUnifac, infDil);
  }
}

struct Failure {
  const char* name;
  const char* master;
  std::vector<Groups> solutes;
  Records want;
};

TEST_F(UnifacTest, FailuresEndTheRunWithTheirMessage) {
  const std::string masterNoEnd = "    11 x                                           0.9011 0.848\n"
                                  "    70 w                                           0.92 1.40\n- END\n 1 7 5\n";
  Groups many;
  for (int64 g = 1; g <= 50; ++g) many.push_back({100 + g, 1});
  const Failure cases[] = {
      // A fault of the master file names the file, the line and what the
      // line should hold.
      {"missing master", nullptr, {{{11, 1}}},
       {"", " Error - the UNIFAC master coefficients file \"unifac.mst\" cannot",
        " be opened: No such file or directory. The UNIFAC model reads it",
        " from the folder in which the program runs: put the file there.",
        " Stop in routine Coefficients in module UNIFAC_Routines."}},
      {"master without its first end",
       "    11 x                                           0.9011 0.848\n",
       {{{11, 1}}},
       {"", " Error - the UNIFAC master coefficients file \"unifac.mst\" ends",
        " after its line 1, within its first section (the R and Q of the",
        " subgroups), which a line beginning \"- END\" must close. Stop in",
        " routine Coefficients in module UNIFAC_Routines."}},
      {"master without its second end", masterNoEnd.c_str(), {{{11, 1}}},
       {"", " Error - the UNIFAC master coefficients file \"unifac.mst\" ends",
        " after its line 4, within its second section (the interaction",
        " energies of the main groups), which a line beginning \"- END\"",
        " must close. Stop in routine Coefficients in module", " UNIFAC_Routines."}},
      {"subgroup number that cannot be read",
       "C sub\n    1x x                                           0.9011 0.848\n- END\n- END\n",
       {{{11, 1}}},
       {"", " Error - line 2 of the UNIFAC master coefficients file",
        " \"unifac.mst\", in its first section (the R and Q of the",
        " subgroups), holds no subgroup number that can be read: such a",
        " line holds from its 5th character the subgroup number, a whole",
        " number, and from its 50th its R and Q (a comment line begins",
        " with C). The line is shown below. Stop in routine Coefficients", " in module UNIFAC_Routines.",
        "     1x x                                           0.9011 0.848"}},
      {"subgroup number beyond the subgroups",
       "C sub\n    561 x                                          0.9011 0.848\n- END\n- END\n",
       {{{11, 1}}},
       {"", " Error - line 2 of the UNIFAC master coefficients file",
        " \"unifac.mst\" gives the subgroup number 561, outside the range 1",
        " to 560. The line is shown below. Stop in routine Coefficients in", " module UNIFAC_Routines.",
        "     561 x                                          0.9011 0.848"}},
      {"R and Q that cannot be read",
       "    11 x                                           0.9011 O.848\n- END\n- END\n",
       {{{11, 1}}},
       {"", " Error - line 1 of the UNIFAC master coefficients file",
        " \"unifac.mst\" gives subgroup 11 but no R and Q that can be read:",
        " from its 50th character the line holds two numbers, R and Q. The",
        " line is shown below. Stop in routine Coefficients in module", " UNIFAC_Routines.",
        "     11 x                                           0.9011 O.848"}},
      {"short interaction line",
       "    70 w                                           0.92 1.40\n"
       "    11 x                                           0.9011 0.848\n- END\n 1 7\n- END\n",
       {{{11, 1}}},
       {"", " Error - line 4 of the UNIFAC master coefficients file",
        " \"unifac.mst\", in its second section (the interaction energies of",
        " the main groups), does not hold two main group numbers and an",
        " interaction energy: such a line holds m and n, whole numbers,",
        " then a_mn in K (a comment line begins with C). The line is shown",
        " below. Stop in routine Coefficients in module UNIFAC_Routines.", "  1 7"}},
      {"group without R and Q", kMaster, {{{12, 1}, {31, 2}}},
       {"", " Error - the UNIFAC master coefficients file \"unifac.mst\" gives",
        " no R and Q for subgroup 31, which the UNIFAC groups of the",
        " compounds hold: add its line to the first section of the file",
        " (the R and Q of the subgroups). Stop in routine Coefficients in", " module UNIFAC_Routines."}},
      {"51 groups", kMaster, {many},
       {"", " Error - there are more UNIFAC groups present in this",
        " mixture than the array size nGroupmax ( 50) allows.", " Stop in routine MakeGroupList."}},
      {"subgroup out of range", kMaster, {{{561, 1}}},
       {"", " Error - the subgroup number (   561) of UNIFAC component   2",
        " is outside the range 1 to 560. Stop in routine MakeGroupList."}},
      {"subgroup twice", kMaster, {{{11, 1}, {11, 2}}},
       {"", " Error - subgroup  11 is named twice in UNIFAC component   2.", " Stop in routine MakeGroupList."}},
      {"component without groups", kMaster, {{}},
       {"", " Error - UNIFAC component   2 has no groups. Stop in", " routine MakeGroupList."}},
  };
  for (const Failure& c : cases) {
    clean();
    if (c.master) eraz_test::write_file("unifac.mst", c.master);
    mixture(c.solutes);
    std::vector<real> f;
    const std::vector<real> n(std::max<std::size_t>(1, c.solutes.size()), 0.1Q);
    const eraz_test::Stopped s = solutes_test::stop_in_file([&] { call(298.15Q, 1, n, f, true); }, "unifac.err");
    EXPECT_EQ(s.status, 1) << c.name;
    EXPECT_EQ(s.records, c.want) << c.name;
  }
}

// The callers' counts must agree with the compositions; and every amount 0
// is refused whatever the reference.
TEST_F(UnifacTest, CountsAndAmountsAreChecked) {
  eraz_test::write_file("unifac.mst", kMaster);
  mixture({{{11, 1}}, {{12, 1}}, {{91, 1}}});
  LUNIFACSOLUTES(4) = true;
  std::vector<real> f;
  eraz_test::Stopped s = solutes_test::stop_in_file([&] { call(298.15Q, 1, {0.1Q, 0.1Q, 0.1Q, 0.1Q}, f, true); },
                                                     "unifac.err");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - the number of solute components ( 4) marked for",
                                " treatment by UNIFAC in the overall model is not equal to the",
                                " total for which for which group compositions have been read",
                                " ( 3). Stop in routine UNIFAC_ActivityCoeffs in module", " UNIFAC_Routines."}));
  clean();
  eraz_test::write_file("unifac.mst", kMaster);
  mixture({{{11, 1}}});
  s = solutes_test::stop_in_file([&] { call(298.15Q, 0, {0}, f, false); }, "unifac.err");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (Records{"", " Error - zero moles have been assigned to all species to be",
                                " treated by UNIFAC. Stop in routine UNIFAC_ActivityCoeffs",
                                " in module UNIFAC_Routines."}));
}

// Mode of use 3 reads the compositions from unifac.dat, after a marker of ten
// '#'; a statement may run over several lines.
TEST_F(UnifacTest, StructureFileGivesTheCompositions) {
  struct Case {
    const char* marker;
    bool found;
  };
  for (const Case& c : {Case{"####", false}, Case{"#########", false}, Case{"##########", true}}) {
    clean();
    iModeOfUse = 3;
    eraz_test::write_file("unifac.mst", kMaster);
    eraz_test::write_file("unifac.dat", std::string("compositions\n") + c.marker + "\n 3\n 1 70 1\n 2 11 1\n 91 1\n2,11,2,12,3\n");
    LUNIFACSOLUTES(1) = LUNIFACSOLUTES(2) = true;
    std::vector<real> f;
    const eraz_test::Stopped s =
        solutes_test::stop_in_file([&] { call(307, 0, {0.047Q, 0.953Q}, f, false); }, "unifac.err");
    if (c.found) {
      EXPECT_EQ(s.status, -1);
      EXPECT_EQ(IDGROUP(2, 2), 91);
      EXPECT_EQ(STGROUP(2, 3), 3);
      EXPECT_NEAR(static_cast<double>(f[0]), 4.992, 0.0005);
    } else {
      EXPECT_EQ(s.status, 1) << c.marker;
      EXPECT_EQ(s.records, (Records{"", " Error - failed to find the string '####' that marks the",
                                    " start of input data for molecular group compositions. The",
                                    " value of IOSTAT is   -1. Stop in routine ReadStructDefFile",
                                    " in module UNIFAC_routines."}))
          << c.marker;
    }
  }
}

}  // namespace
