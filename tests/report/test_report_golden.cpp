// Report of an aqueous phase with a trace gas, a pure solid, a solid that may
// form and a mixed solid: every block against its golden layout. The numbers
// that come from the thermodynamic model stand in the golden file as
// {placeholders} and are filled from the model's own functions.
#include "report/report_fixture.h"
#include "common/general_routines.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"

namespace report_test {
namespace {

class AqueousWithSolids : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    OPTIONS(5, 1) = 1;   // fixed RH
    OPTIONS(5, 4) = 2;   // NH3(g) equilibrated
    OPTIONS(4, 10) = 2;  // (NH4)2SO4 may form
    MOLES(3, 1) = 1;
    MOLES(1, 2) = 0.02Q;
    MOLES(2, 2) = 0.01Q;
    MOLES(5, 4) = 1.0e-9Q;
    MOLES(4, 13) = 0.004Q;
    ACT(3, 1) = 0.8Q;
    ACT(1, 2) = 0.5Q;
    ACT(2, 2) = 0.2Q;
    ACTIVE.fill(1);
    // A component of the mixed solid, set by hand: the built-in tables have none.
    REFERENCE1::NAMES_SPECIES_R(9, 5) = "Oxalic(sm)";
    REFERENCE1::MOLAR_MASSES_R(9, 5) = 90.03Q;
    REFERENCE2::IFLAG_REACTIONS_R(9, 5) = 49;
    MOLES(9, 5) = 0.001Q;
  }

  // The golden report with its placeholders filled.
  Records expected(const std::string& name) {
    const real T = 298.15Q, P = 1, V = 1;
    using namespace EQUILIBRIA_ROUTINES;
    auto G = [&](int64 t, int64 i) { return CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, i); };
    const real xNH4 = 0.02Q / 1.03Q * 0.5Q, xSO4 = 0.01Q / 1.03Q * 0.2Q;
    const real product =
        fort::exp(-((2 * G(5, 4) + G(5, 5)) - (2 * G(1, 2) + G(2, 2))) / (8.3144Q * T)) * xNH4 * xNH4 * xSO4;
    const real pNH3 = PARTIAL_PRESSURE(T, P, V, MOLES, 4);
    // Over the liquid: water vapour (fixed RH); NH3(g) has no NH3(aq) to come from.
    const real pLiquid = REACTION_PRODUCT(T, ACTIVE, MOLES, ACT, 5, 1);
    EXPECT_EQ(REACTION_PRODUCT(T, ACTIVE, MOLES, ACT, 5, 4), 0);
    const real sat = SAT_RATIO(T, ACTIVE, MOLES, ACT, 10, 1);
    EXPECT_GT(pLiquid, 0);
    EXPECT_GT(sat, 0.01Q);
    const std::pair<std::string, std::string> values[] = {
        {"{pH2O}", fort::format("(E12.5)", 0.8Q * CHEMMODEL_ROUTINES::PH2O_WATER(T))},
        {"{gas_p}", fort::format("(ES11.4)", pNH3)},
        {"{liq_p}", fort::format("(ES11.4)", pLiquid)},
        {"{prod}", fort::format("(E12.4E3)", product)},
        {"{hno3}", fort::format("(ES12.4E3)", FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1) / pNH3)},
        {"{sat}", sat >= 10 ? std::string("  (>10) ") : fort::format("(F8.5)", sat)}};
    Records r = golden(name);
    for (std::string& line : r) {
      for (const auto& [key, text] : values) {
        const auto at = line.find(key);
        if (at != std::string::npos) line.replace(at, key.size(), text);
      }
    }
    return r;
  }
};

TEST_F(AqueousWithSolids, ReportIsExactInTextAndHtml) {
  for (const bool html : {false, true}) {
    SCOPED_TRACE(html);
    SetUp();
    PRINT_ROUTINES::HtmlForm = html;
    print(0.8Q, 298.15Q, 1, 1);
    const Records got = file("dozi.rs1");
    const Records want = expected(html ? "case_b_html.rs1" : "case_b.rs1");
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k;
    TearDown();
  }
}

TEST_F(AqueousWithSolids, MixedSolidBlocksStandUnderTheirTitles) {
  print(0.8Q, 298.15Q, 1, 1);
  const Records r2b = file("dozi.r2b");
  ASSERT_EQ(r2b.size(), 2u);
  const std::string& header = r2b[0];
  const std::string& line = r2b[1];
  EXPECT_EQ(header.substr(header.size() - 8), "name_s01");
  // Moles (ES11.4: the title over the first visible character), index, name.
  EXPECT_EQ(line.substr(header.find("moles_s01"), 10), "1.0000E-03");
  EXPECT_EQ(line.substr(header.find("id_s01"), 3), "005");
  EXPECT_EQ(line.substr(header.find("name_s01")), "Oxalic(sm)");
  // The r2a line carries the pure solid's block, its index 013.
  const Records r2a = file("dozi.r2a");
  EXPECT_EQ(r2a[1].substr(r2a[0].find("id_s01"), 3), "013");
  EXPECT_EQ(r2a[1].substr(r2a[0].find("vol_s01"), 9), "1.000E+30");
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

// Two liquid phases with an organic compound set by hand: Redlich-Kister with
// its own model in the aqueous phase, UNIFAC in the second phase, and a UNIFAC
// parameter file named for both the standard and the Peng sets.
class TwoLiquidsWithAnOrganic : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    SPECIES::nNeutrals = 3;
    REFERENCE1::NAMES_SPECIES_R(3, 3) = "Org(aq)";
    REFERENCE1::NAMES_SPECIES_R(8, 3) = "Org(li)";
    REFERENCE1::MOLAR_MASSES_R(3, 3) = 100;
    REFERENCE1::MOLAR_MASSES_R(8, 3) = 100;
    REFERENCE3::IACTEQNS_R(1, 1) = 2;
    REFERENCE3::IMODELS_R(1, 1) = 1;
    REFERENCE3::IACTEQNS_R(1, 2) = 4;
    REFERENCE3::IMODELS_R(1, 2) = 4;
    UNIFAC_RELATED::UnifacMasterFile = "unifacStandardPeng.mst";
    OPTIONS(5, 1) = 2;
    MOLES(3, 1) = 1;
    MOLES(1, 2) = 0.01Q;
    MOLES(2, 2) = 0.005Q;
    MOLES(3, 3) = 0.01Q;
    MOLES(8, 1) = 0.1Q;
    MOLES(8, 3) = 0.5Q;
    ACT(3, 1) = 0.9Q;
    ACT(1, 2) = 0.5Q;
    ACT(2, 2) = 0.2Q;
    ACT(3, 3) = 2;
    ACT(8, 1) = 1.5Q;
    ACT(8, 3) = 1.1Q;
    ACTIVE.fill(1);
  }
  Records expected(const std::string& name) {
    const real T = 298.15Q;
    auto G = [&](int64 t, int64 i) { return CHEMMODEL_ROUTINES::GIBBS_ENERGY_FORMATION(T, t, i); };
    const real xNH4 = 0.01Q / 1.025Q * 0.5Q, xSO4 = 0.005Q / 1.025Q * 0.2Q;
    const real product =
        fort::exp(-((2 * G(5, 4) + G(5, 5)) - (2 * G(1, 2) + G(2, 2))) / (8.3144Q * T)) * xNH4 * xNH4 * xSO4;
    const std::pair<std::string, std::string> values[] = {
        {"{pH2O}", fort::format("(E12.5)", 0.9Q / 1.025Q * CHEMMODEL_ROUTINES::PH2O_WATER(T))},
        {"{liq_p}", fort::format("(ES11.4)", EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVE, MOLES, ACT, 5, 1))},
        {"{prod}", fort::format("(E12.4E3)", product)},
        // The help link starts at the site's base address, an installation setting.
        {"{base}", std::string(PRINT_ROUTINES::BaseURL)}};
    Records r = golden(name);
    for (std::string& line : r) {
      for (const auto& [key, text] : values) {
        const auto at = line.find(key);
        if (at != std::string::npos) line.replace(at, key.size(), text);
      }
    }
    return r;
  }
};

TEST_F(TwoLiquidsWithAnOrganic, ReportIsExactInTextAndHtml) {
  for (const bool html : {false, true}) {
    SCOPED_TRACE(html);
    SetUp();
    PRINT_ROUTINES::HtmlForm = html;
    print(0, 298.15Q, 1, 1);
    const Records got = file("dozi.rs1");
    const Records want = expected(html ? "case_c_html.rs1" : "case_c.rs1");
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k;
    TearDown();
  }
}

TEST_F(TwoLiquidsWithAnOrganic, OrganicColumnsOfEveryTableFollowTheSpeciesCounts) {
  print(0, 298.15Q, 1, 1);
  // The compound takes its columns after the built-in species of its type.
  const Records r2a = file("dozi.r2a"), r3b = file("dozi.r3b");
  EXPECT_NE(r2a[0].find("n_Org(aq)     n_H2O(g)"), std::string::npos);
  // In the second phase the neutrals come first.
  EXPECT_NE(r3b[0].find("m_H2O(li)     m_NH3(li)     m_Org(li)     m_H(li)"), std::string::npos);
  EXPECT_EQ(r3b[1].substr(r3b[0].find("m_H2O(li)"), 11), "5.55087E+01");
  EXPECT_EQ(r3b[1].substr(r3b[0].find("f_Org(li)"), 11), "1.10000E+00");
  EXPECT_EQ(r3b[1].substr(r3b[0].find("x_Org(li)"), 11), fort::format("(ES11.5)", 0.5Q / 0.6Q).substr(0, 11));
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(AqueousWithSolids, TableLinesAreExact) {
  print(0.8Q, 298.15Q, 1, 1);
  // The partial pressures of the .r3a line come from the model: from the
  // amount when the gas is present, otherwise in equilibrium with the liquid.
  // The golden line holds placeholders there; the rest is compared as it stands.
  const real T = 298.15Q;
  const Records r3a = golden("case_b.r3a");
  const Records got = file("dozi.r3a");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], r3a[0]);
  const std::size_t tail = 8 + 14 * 35;  // the first p_ field: work column 8 + 14 * 35, record one further
  EXPECT_EQ(got[1].substr(0, tail), r3a[1].substr(0, tail));
  EXPECT_EQ(r3a[1].substr(tail, 4), "{p1}");
  std::string pressures;
  for (int64 g = 1; g <= 6; ++g) {
    const real p = MOLES(5, g) > 0 ? EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, 1, 1, MOLES, g)
                                   : EQUILIBRIA_ROUTINES::REACTION_PRODUCT(T, ACTIVE, MOLES, ACT, 5, g);
    pressures += fort::format("(ES12.5)", p) + (g == 6 ? "" : "  ");
  }
  EXPECT_EQ(got[1].substr(tail), pressures);
  for (const char* ext : {"r2a", "r2b", "r3b", "rs4"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(file(std::string("dozi.") + ext), golden(std::string("case_b.") + ext));
  }
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(TwoLiquidsWithAnOrganic, HeadersAndTableLinesAreExact) {
  print(0, 298.15Q, 1, 1);
  for (const char* ext : {"r2a", "r2b", "r3b", "rs4"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(file(std::string("dozi.") + ext), golden(std::string("case_c.") + ext));
  }
  // The .r3a line up to its partial pressures, which come from the model.
  const Records want = golden("case_c.r3a"), got = file("dozi.r3a");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], want[0]);
  const std::size_t tail = 8 + 14 * 38;
  EXPECT_EQ(got[1].substr(0, tail), want[1].substr(0, tail));
  EXPECT_EQ(want[1].substr(tail, 4), "{p1}");
}

}  // namespace
}  // namespace report_test
