// The blocks of the report: physical checks of the numbers they print, the
// pieces of the reaction lines, the notes, and the wide values of the .r2a line.

#include "report/report_fixture.h"
#include "common/general_routines.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/workandbounds_data.h"

namespace report_test {
namespace {

// The record of the report that begins with `start`, or "".
std::string line_starting(const Records& r, std::string_view start) {
  for (const std::string& s : r)
    if (s.rfind(start, 0) == 0) return s;
  return "";
}

real read_real(const std::string& text, const char* fmt) {
  real v = 0;
  EXPECT_EQ(fort::read_internal(text, fmt, v), 0) << text;
  return v;
}

TEST_F(Report, OsmoticCoefficientIsOneForPureWaterAndIdealForAnIdealSolution) {
  // A solution whose water activity is its mole fraction: phi = ln(1 + r) / r
  // with r = solute / water (ideal-solution limit, e.g. Robinson and Stokes,
  // Electrolyte Solutions, ch. 2). The report takes the RH shown as a_w.
  struct Case {
    real solute;
    const char* phi;
  };
  for (const Case& c : {Case{0, "  1.0000"}, Case{0.01Q, "  0.9950"}}) {
    SetUp();
    OPTIONS(5, 1) = 2;
    MOLES(3, 1) = 1;
    MOLES(3, 2) = c.solute;  // NH3(aq), an uncharged solute
    ACT(3, 1) = 1;
    print(0, 298.15Q, 1, 1);
    const std::string s = line_starting(file("dozi.rs1"), " (3) The molal osmotic coefficient");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.substr(s.find(" is ") + 4, 8), c.phi);
    TearDown();
  }
}

TEST_F(Report, WaterOverPureWaterHasTheVapourPressureOfWater) {
  OPTIONS(5, 1) = 2;
  MOLES(3, 1) = 1;
  ACT(3, 1) = 1;
  print(0, 298.15Q, 1, 1);
  const Records r = file("dozi.rs1");
  // 0.031254 atm over liquid water at 298.15 K (CRC Handbook: 3.1690 kPa).
  const std::string rh = line_starting(r, " RH     = ");
  EXPECT_EQ(rh, " RH     = 1.00000 [pH2O =  0.31254E-01 atm]");
  EXPECT_EQ(rh, fort::format("(1X,'RH     = ',F7.5,' [pH2O = ',E12.5,' atm]')", real(1),
                             CHEMMODEL_ROUTINES::PH2O_WATER(298.15Q)));
  EXPECT_EQ(line_starting(r, " (The relative"), " (The relative humidity above is the equilibrium value,");
}

// The note under the heading's humidity says where the humidity comes from:
// given (water option 1), worked out by the program as that of saturation
// over ice (option -1, which INPUT solves as a fixed humidity), from the
// water vapour, from a liquid or from ice; without water, no humidity. At
// 250 K saturation over ice is 76.02 Pa, a humidity of 0.7977 against the
// 95.30 Pa of supercooled water (Murphy and Koop, Q. J. R. Meteorol. Soc. 131
// (2005) 1539).
TEST_F(Report, TheNoteUnderTheHumiditySaysWhereItComesFrom) {
  const real T = 250;
  const real iceRH = CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T);
  struct Case {
    const char* what;
    int64 option;   // OPTIONS(5, 1) as the report sees it
    bool overIce;   // INPUT_ROUTINES::HumidityOverIce
    int64 phase;    // the water held: 3 aqueous, 5 vapour, 4 ice, 0 none
    const char* note;  // the note's first two records, or the heading's last
  };
  const Case cases[] = {
      {"given", 1, false, 3,
       " (The relative humidity above is the input value. The\n  equivalent partial pressure is also given.)"},
      {"over ice", 1, true, 3,
       " (The relative humidity above is that of saturation over\n  ice at this temperature, calculated by the "
       "program. The"},
      {"vapour", 2, false, 5,
       " (The relative humidity above was calculated from the moles\n  of water present in the gas phase.)"},
      {"liquid", 4, false, 3,
       " (The relative humidity above is the equilibrium value,\n  equivalent to the liquid phase water activity.)"},
      {"ice", 4, false, 4,
       " (The relative humidity above is the equilibrium value,\n  calculated from the pH2O over ice and the vapour "
       "pressure"},
      {"no water", 4, false, 0, " (There is no water present in the system.)"},
  };
  for (const Case& c : cases) {
    for (const bool html : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (html ? ", html" : ""));
      SetUp();
      PRINT_ROUTINES::HtmlForm = html;
      OPTIONS(5, 1) = c.option;
      INPUT_ROUTINES::HumidityOverIce = c.overIce;
      if (c.phase != 0) MOLES(c.phase, 1) = 1;
      ACT(3, 1) = 1;
      print(c.option == 1 ? iceRH : 0, T, 1, 1);
      const Records r = file("dozi.rs1");
      std::size_t at = 0;
      while (at < r.size() && r[at].find("(The") == std::string::npos && r[at].find("(There") == std::string::npos) ++at;
      ASSERT_LT(at, r.size());
      std::string note = r[at] + (at + 1 < r.size() && r[at].find("(There") == std::string::npos ? "\n" + r[at + 1] : "");
      if (html) {
        const std::string span = "<span class=\"info\">";
        const auto s = note.find(span);
        if (s != std::string::npos) note.erase(s, span.size());
      }
      const std::string want = c.note;
      EXPECT_EQ(note.substr(0, want.size()), want);
      if (c.overIce) {
        const std::string rh = line_starting(r, " RH     = ");
        EXPECT_LT(fort::abs(read_real(rh.substr(10, 7), "(F7.5)") / 0.7977Q - 1), 1.0e-3Q) << rh;
        const real p = read_real(rh.substr(rh.find("pH2O = ") + 7, 12), "(E12.5)");
        EXPECT_LT(fort::abs(p * 101325 / 76.02Q - 1), 2.0e-3Q) << rh;
      }
      INPUT_ROUTINES::HumidityOverIce = false;
      TearDown();
    }
  }
}

TEST_F(Report, EquivalentMolesOverTheLiquidObeyTheIdealGasLaw) {
  // HNO3 with option 4 over an acidic nitrate solution.
  OPTIONS(5, 2) = 4;
  MOLES(3, 1) = 1;
  MOLES(1, 1) = 0.1Q;
  MOLES(2, 3) = 0.1Q;
  for (int64 t : {1, 2, 3})
    for (int64 j = 1; j <= 6; ++j) ACT(t, j) = 1;
  ACTIVE.fill(1);
  const real T = 280, P = 0.9Q, V = 2;
  PRINT_ROUTINES::PRINT_PRESSURES_LIQUID(T, P, V, OPTIONS, ACTIVE, MOLES, ACT, raise.rh, raise.gasliq);
  const Records r = file("dozi.rs1");
  std::string hno3;
  for (const std::string& s : r)
    if (s.find("HNO3(g)") != std::string::npos) hno3 = s;
  ASSERT_FALSE(hno3.empty());
  const real p = read_real(hno3.substr(1, 11), "(ES11.4)");
  const real n = read_real(hno3.substr(29, 12), "(ES12.4)");
  // n = pV/RT with p in Pa: 101325 Pa per atm, R = 8.314462 J/(mol K).
  const real ideal = p * 101325 * V / (8.314462Q * T);
  EXPECT_LT(fort::abs(n - ideal) / ideal, 1.0e-4Q);
}

TEST_F(Report, APressureComputedOverASolidCompletesItsEquilibriumConstant) {
  // NH4NO3(s) with NH3(g) present and HNO3(g) absent: pHNO3 * pNH3 = K.
  MOLES(4, 13) = 0.01Q;
  MOLES(5, 4) = 1.0e-6Q;
  const real T = 290, P = 1, V = 1;
  fort::FixedArray<real, 1, 26> pgas{"pgas"};
  PRINT_ROUTINES::PRINT_PRESSURES_SOLIDS(0, T, P, V, OPTIONS, MOLES, pgas, raise.pressure);
  const Records r = file("dozi.rs1");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2], " Pressure (atm) or Product           Reaction");
  EXPECT_EQ(r[3].substr(14, 13), "atm. HNO3(g) ");
  EXPECT_EQ(r[3].substr(37), "NH4NO3 = HNO3(g) + NH3(g)");
  const real pHNO3 = read_real(r[3].substr(1, 12), "(ES12.4E3)");
  const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(T, 13, 1, 2, 1, 4, 1);
  const real pNH3 = EQUILIBRIA_ROUTINES::PARTIAL_PRESSURE(T, P, V, MOLES, 4);
  EXPECT_LT(fort::abs(pHNO3 * pNH3 - K) / K, 1.0e-4Q);
  // The pressure handed to the .r3a line is the one computed, unrounded.
  EXPECT_LT(fort::abs(pgas(2) * pNH3 - K) / K, 1.0e-30Q);
}

// NH4NO3(s) with one of its gases in the gas phase: the pressure it fixes for
// the other is printed unless that gas, or the one present, is kept out of the
// problem (option 3); option 4 keeps a gas out but reports its pressures.
TEST_F(Report, ASolidFixesNoPressureThroughAGasKeptOut) {
  struct Case {
    int64 hno3, nh3;  // the gas options
    int64 present;    // the gas in the gas phase
    int64 fixed;      // the gas whose pressure is printed, 0: no line
  };
  const Case cases[] = {{0, 0, 4, 2}, {4, 0, 4, 2}, {3, 0, 4, 0}, {0, 4, 2, 4}, {0, 3, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "HNO3 " << c.hno3 << ", NH3 " << c.nh3);
    SetUp();
    OPTIONS(5, 2) = c.hno3;
    OPTIONS(5, 4) = c.nh3;
    MOLES(4, 13) = 0.01Q;
    MOLES(5, c.present) = 1.0e-6Q;
    fort::FixedArray<real, 1, 26> pgas{"pgas"};
    PRINT_ROUTINES::PRINT_PRESSURES_SOLIDS(0, 290, 1, 1, OPTIONS, MOLES, pgas, raise.pressure);
    const Records r = file("dozi.rs1");
    const std::string name = c.fixed == 2 ? "HNO3(g)" : "NH3(g)";
    if (c.fixed == 0) {
      EXPECT_EQ(line_starting(r, " - Calculated partial pressures (over solids) -"), "");
      for (int64 g = 1; g <= 26; ++g) EXPECT_EQ(pgas(g), 0) << g;
    } else {
      ASSERT_EQ(r.size(), 4u);
      EXPECT_EQ(r[3].substr(14, 5 + name.size()), "atm. " + name);
      EXPECT_GT(pgas(c.fixed), 0);
    }
    TearDown();
  }
}

TEST(CreateString, PiecesOfReactionLines) {
  struct Case {
    int64 coeff;
    const char* name;
    const char* how;
    const char* text;
  };
  const Case cases[] = {{1, "NH3(g)", "exponent", "pNH3"},          {2, "NH3(g)", "exponent", "pNH3**2"},
                        {2, "NH3(g)", "multiply", "2*NH3(g)"},      {1, "NH3(g)", "multiply", "NH3(g)"},
                        {2, "H2SO4.6.5H2O", "multiply", "2*H2SO4.6.5H2O"}, {13, "H2O(g)", "multiply", "13*H2O(g)"},
                        {13, "H2O(g)", "exponent", "pH2O**13"},    {2, "H2SO4(g)", "exponent", "pH2SO4**2"},
                        {7, "HNO3(g)", "pressure", "HNO3(g)"},
                        // A name that fills its 22 characters is used whole.
                        {1, "ABCDEFGHIJKLMNOPQRS(g)", "multiply", "ABCDEFGHIJKLMNOPQRS(g)"}};
  for (const Case& c : cases) {
    fort::FChar<40> s;
    int64 n = 0;
    const std::string name = fort::fpad(c.name, 22);
    const auto blank = name.find(' ');
    PRINT_ROUTINES::CREATE_STRING(c.coeff, name, blank == std::string::npos ? 22 : static_cast<int64>(blank), c.how,
                                  s, n);
    EXPECT_EQ(s.view().substr(0, static_cast<std::size_t>(n)), c.text) << c.name << " " << c.how;
  }
  const eraz_test::Stopped st = eraz_test::capture_stop([] {
    fort::FChar<40> s;
    int64 n = 0;
    PRINT_ROUTINES::CREATE_STRING(1, "NH3(g)", 6, "divide", s, n);
  });
  EXPECT_EQ(st.records, (Records{"", " Error - instruction (divide  ) not 'exponent', 'multiply' or",
                                 " 'pressure'. Stop in Create_String."}));
}

TEST_F(Report, LongTextsBreakAtTheFirstBlankAfterTheWidth) {
  using PRINT_ROUTINES_PRINT_RESULTS::SPLITANDWRITESTRING;
  const std::string w75(75, 'a');
  std::string w76 = std::string(70, 'a') + " " + std::string(5, 'b');  // its only blank before 75
  SPLITANDWRITESTRING(UNITS::nUnit_Rs1, "(1X,A)", w75, 75);
  SPLITANDWRITESTRING(UNITS::nUnit_Rs1, "(1X,A)", w76 + "c", 75);
  // Words of 9 characters: the break falls at the first blank at or after 76.
  std::string words;
  for (int k = 0; k < 20; ++k) words += "abcdefghi ";
  SPLITANDWRITESTRING(UNITS::nUnit_Rs1, "(1X,A)", words, 75);
  const Records r = file("dozi.rs1");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], " " + w75);
  EXPECT_EQ(r[1], " " + w76 + "c");
  EXPECT_EQ(r[2], " " + words.substr(0, 79));  // 8 words: blank at 80
  EXPECT_EQ(r[3], " " + words.substr(80, 79));
  EXPECT_EQ(r[4], " " + words.substr(160, 39));
}

TEST_F(Report, NoteMarkersInTextAndHtml) {
  using PRINT_ROUTINES_PRINT_RESULTS::NUMNOTESTRING;
  EXPECT_EQ(NUMNOTESTRING(2), "(2)");
  PRINT_ROUTINES::HtmlForm = true;
  EXPECT_EQ(NUMNOTESTRING(2), "<span style=\"color:#1C2F2F;\"><b>(2)</b></span>");
  EXPECT_EQ(NUMNOTESTRING(2).size(), 46u);
}

TEST_F(Report, TooWideCountsAndVolumesKeepTheirColumns) {
  OPTIONS(5, 1) = 2;
  CONTROLANDDIAGNOSTICS::nCall = 12345;
  print(0, 298.15Q, 1, 10);
  const Records r2a = file("dozi.r2a");
  ASSERT_EQ(r2a.size(), 2u);
  // Work columns 32-36 (nCall) and 46-51 (volume): record columns one further on.
  EXPECT_EQ(r2a[1].substr(32, 5), "12345");
  EXPECT_EQ(r2a[1].substr(46, 6), "10.000");
  EXPECT_EQ(r2a[1].substr(53, 7), "298.150");
  EXPECT_EQ(r2a[1].substr(39, 6), "1.0000");
}

TEST_F(Report, AnAqueousPhaseWithoutWaterHasNoMolalities) {
  MOLES(1, 2) = 0.2Q;
  MOLES(2, 2) = 0.1Q;
  print(0, 298.15Q, 1, 1);
  const Records r3a = file("dozi.r3a");
  ASSERT_EQ(r3a.size(), 2u);
  const std::size_t at = r3a[0].find("m_NH4(aq)");
  EXPECT_EQ(r3a[1].substr(at - 1, 12), " 0.00000E+00");
  EXPECT_EQ(r3a[1].substr(r3a[0].find("x_NH4(aq)") - 1, 12), fort::format("(ES12.5)", 0.2Q / 0.3Q));
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

TEST_F(Report, UnknownEquationOrModelNumbersOfACompoundStopTheRun) {
  SPECIES::nNeutrals = 3;
  struct Case {
    int64 equation, model;
    Records message;
  };
  const Case cases[] = {
      {5, 1, {"", " Error - for species (3,   3) in liquid phase 1", " the activity equation number (5) is not recognised.",
              " Stop in routine WriteModelNames."}},
      // Checked even for a compound that may not form.
      {2, 3, {"", " Error - for species (3,   3) in liquid phase 1", " the model number (3) is not recognised. Stop in",
              " routine WriteModelNames."}}};
  OPTIONS(3, 3) = 3;
  for (const Case& c : cases) {
    REFERENCE3::IACTEQNS_R(1, 1) = c.equation;
    REFERENCE3::IMODELS_R(1, 1) = c.model;
    std::string field(119, ' ');
    const eraz_test::Stopped s = eraz_test::capture_stop(
        [&] { PRINT_ROUTINES::WRITEMODELNAMES(field.data(), field.size(), MOLES, OPTIONS, 3, 3, 1); });
    EXPECT_EQ(s.records, c.message);
  }
}

}  // namespace
// NH4NO3(s) with one gas absent and the other an optimiser variable: the
// other's amount fixes the absent gas's pressure only when it is an
// equilibrium amount. Left within 5 times its lower bound it is the bound's,
// and the line gives the product of the two pressures instead (in a run, HNO3
// kept out and NH3 at its bound gave 1e14 atm of HNO3).
TEST_F(Report, AGasAtItsLowerBoundFixesNoPressureOfTheOther) {
  struct Case {
    int64 present, absent;  // the gas variable (option 2) and the gas kept out (option 4)
    real timesBound;        // the present gas's amount over its lower bound
    bool derived;           // the absent gas's pressure is printed
  };
  const Case cases[] = {{4, 2, 1, false}, {4, 2, 5, false}, {4, 2, 6, true}, {4, 2, 1e20Q, true}, {2, 4, 1, false},
                        {2, 4, 1e20Q, true}};
  const real L = 2.0e-32Q;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "gas " << c.present << " at " << static_cast<double>(c.timesBound)
                                      << " times its bound");
    SetUp();
    WORKANDBOUNDS_DATA::reset_state();
    OPTIONS(5, c.present) = 2;
    OPTIONS(5, c.absent) = 4;
    WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, c.present) = L;
    MOLES(4, 13) = 1.0e-6Q;
    MOLES(5, c.present) = c.timesBound * L;
    fort::FixedArray<real, 1, 26> pgas{"pgas"};
    PRINT_ROUTINES::PRINT_PRESSURES_SOLIDS(0, 273.15Q, 1, 1, OPTIONS, MOLES, pgas, raise.pressure);
    const Records r = file("dozi.rs1");
    ASSERT_EQ(r.size(), 4u);
    if (c.derived) {
      EXPECT_EQ(r[3].substr(14, 5), "atm. ");
      EXPECT_GT(pgas(c.absent), 0);
    } else {
      EXPECT_EQ(r[3].substr(0, 15), " pHNO3 * pNH3 =");
      for (int64 g = 1; g <= 26; ++g) EXPECT_EQ(pgas(g), 0) << g;
    }
    WORKANDBOUNDS_DATA::reset_state();
    TearDown();
  }
}

// (NH4)2SO4(s) with NH3 kept out (option 4) and H2SO4(g) a variable, in a
// result without a liquid: nothing fixes the H2SO4(g) but the liquid of
// 1e-20 mol that the processing dropped as too small to be present, and an
// amount below what that rest held of the sulfate is no better resolved than
// the rest itself (in a run, 4.3e-28 mol gave 7.9e-6 atm of NH3, where the
// solid allows 7.6e-11). So is a gas whose hydrogen is what the rests lack:
// a dropped liquid of NH3(aq) gives its H+ up to the acid gas (in a run,
// HCl(g) over NH4Cl that the rests' NH3 and OH- alone balanced gave 1.4e10
// atm of NH3); the balance that ties the two holds to the solve's
// tolerance, so a gas within its own bound of the rests' hydrogen is theirs.
// The line gives the product of the pressures. Above the rest, or beside a
// liquid that is present, the amount fixes the NH3.
TEST_F(Report, AGasHeldOnlyByTheRestsOfADryResultFixesNoPressureOfTheOther) {
  struct Case {
    const char* name;
    real gas, droppedSulfate, liquidSulfate;
    bool derived;        // the NH3 pressure is printed
    real droppedBase{};  // NH3(aq) of the dropped liquid, each lacking one H+
  };
  const Case cases[] = {
      {"BelowTheRest", 4.3e-28Q, 1.6e-20Q, 0, false},
      {"AtTheRest", 1.6e-20Q, 1.6e-20Q, 0, false},
      {"AboveTheRest", 1.0e-19Q, 1.6e-20Q, 0, true},
      {"NothingDropped", 4.3e-28Q, 0, 0, true},
      {"BesideALiquid", 4.3e-28Q, 1.6e-20Q, 1.0e-9Q, true},
      // H2SO4(g) holds two H+ a unit.
      {"ItsHydrogenIsWhatTheRestsLack", 4.3e-28Q, 0, 0, false, 8.6e-28Q},
      {"ItsHydrogenIsWhatTheRestsLackWithinItsBound", 4.3e-28Q, 0, 0, false, 8.6e-28Q - 1.0e-32Q},
      {"ItsHydrogenIsMoreThanTheRestsLack", 4.3e-28Q, 0, 0, true, 4.3e-28Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WORKANDBOUNDS_DATA::reset_state();
    INPUT_ROUTINES::SET_PRIMARY_LINKS();
    OPTIONS(5, 4) = 4;
    OPTIONS(5, 5) = 2;
    WORKANDBOUNDS_DATA::LOWBOUNDS_SPECIES(5, 5) = 2.0e-32Q;
    WORKANDBOUNDS_DATA::MOLES_DROPPED(2, 2) = c.droppedSulfate;
    WORKANDBOUNDS_DATA::MOLES_DROPPED(3, 1) = 100 * c.droppedSulfate;
    WORKANDBOUNDS_DATA::MOLES_DROPPED(3, 2) = c.droppedBase;
    MOLES(4, 10) = 1.0e-6Q;
    MOLES(5, 5) = c.gas;
    MOLES(2, 2) = c.liquidSulfate;
    MOLES(3, 1) = 1000 * c.liquidSulfate;
    fort::FixedArray<real, 1, 26> pgas{"pgas"};
    PRINT_ROUTINES::PRINT_PRESSURES_SOLIDS(0, 298.15Q, 1, 1, OPTIONS, MOLES, pgas, raise.pressure);
    const Records r = file("dozi.rs1");
    ASSERT_EQ(r.size(), 4u);
    if (c.derived) {
      EXPECT_EQ(r[3].substr(14, 12), "atm. NH3(g) ") << r[3];
      EXPECT_GT(pgas(4), 0);
    } else {
      EXPECT_EQ(r[3].substr(0, 19), " pNH3**2 * pH2SO4 =") << r[3];
      for (int64 g = 1; g <= 26; ++g) EXPECT_EQ(pgas(g), 0) << g;
    }
    WORKANDBOUNDS_DATA::reset_state();
    TearDown();
  }
}

}  // namespace report_test

namespace report_test {
namespace {

TEST_F(Report, BothGasesOfASolidPresentGiveTheProductLine) {
  MOLES(4, 13) = 0.01Q;
  MOLES(5, 2) = 1.0e-9Q;
  MOLES(5, 4) = 1.0e-9Q;
  fort::FixedArray<real, 1, 26> pgas{"pgas"};
  PRINT_ROUTINES::PRINT_PRESSURES_SOLIDS(0, 290, 1, 1, OPTIONS, MOLES, pgas, raise.pressure);
  const Records r = file("dozi.rs1");
  ASSERT_EQ(r.size(), 4u);
  const real K = EQUILIBRIA_ROUTINES::FKSOLID_TO_GAS(290, 13, 1, 2, 1, 4, 1);
  EXPECT_EQ(r[3], " pHNO3 * pNH3 =" + fort::format("(ES12.4E3)", K) + "," + std::string(9, ' ') +
                      "NH4NO3 = HNO3(g) + NH3(g)");
  // No pressure is handed on from a product.
  for (int64 g = 1; g <= 26; ++g) EXPECT_EQ(pgas(g), 0) << g;
}

}  // namespace
}  // namespace report_test
