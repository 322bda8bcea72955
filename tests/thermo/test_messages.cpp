// Every fatal message of the thermodynamic routines, text exact, and the
// ln K listing. Messages go to the error unit (standard error here), the
// listing to the diagnostics unit (standard output here).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/units.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "thermo/chemmodel_related.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/equilibria_routines.h"
#include "thermo/species_routines.h"
#include "thermo_fixture.h"

namespace {

using namespace thermo_test;

// Each case starts its model and runs a call that must stop, and fatal_text returns what was
// written before the stop. The case then checks that text character for character, blank lines and
// leading blanks included. Several cases alter shared tables, which are put back after the loop.
TEST(FatalMessages, TextAsWritten) {
  using namespace CHEMMODEL_ROUTINES;
  using namespace CHEMMODEL_RELATED;
  using namespace EQUILIBRIA_ROUTINES;
  using namespace EXTRAPROPERTIES_ROUTINES;
  // Most messages open with an empty line, but the deliquescence ones open directly with " Error"
  // and the saturation-ratio one with two empty lines, so each text is given in full.
  const MessageCase cases[] = {
      {"phase of a species test", "trop", [] { SPECIES_ROUTINES::ISH(1, 1, "Aq"); },
       "\n Error - Phase (\"Aq\") must equal \"aq\", \"li\" or \"both\"\n"
       " (meaning the species can be in either liquid phase). Stop in\n function isH.\n"},
      {"empty phase, key not matching", "trop", [] { SPECIES_ROUTINES::ISNH3(5, 4, ""); },
       "\n Error - Phase (\"\") must equal \"aq\", \"li\" or \"both\"\n"
       " (meaning the species can be in either liquid phase). Stop in\n function isNH3.\n"},
      {"loader, unknown model", "trop",
       [] {
         // "Trop" differs from "trop" only in case and is still rejected: model names are compared
         // in exact case.
         MODELDEFINITION::ModelName = "Trop";
         ASSIGNBASETHERMOVALUES();
       },
       "\n Error - the name of this model (Trop) has not been\n recognised. Stop in routine AssignThermoQuantities,\n"},
      {"Gibbs energy, unknown model", "trop",
       [] {
         MODELDEFINITION::ModelName = "Trop";
         GIBBS_ENERGY_FORMATION(298.15Q, 3, 1);
       },
       "\n Error - name of model (Trop) not recognised. Stop in\n routine GibbsEnergy.\n"},
      {"water vapour pressure, unknown model", "trop",
       [] {
         // The same case rule holds here: "FRIESE" is not "friese".
         MODELDEFINITION::ModelName = "FRIESE";
         PH2O_WATER(298.15Q);
       },
       "\n Error - name of model (FRIESE) not recognised. Stop in\n routine pH2O_Water.\n"},
      {"ice vapour pressure, unknown model", "trop",
       [] {
         // An empty model name is echoed as "()" in the message.
         MODELDEFINITION::ModelName = "";
         PH2O_ICE(250.0Q);
       },
       "\n Error - name of model () not recognised. Stop in\n routine pH2O_Ice.\n"},
      {"solid outside the Friese model", "friese", [] { CALCKEQLSOLID(298.15Q, 2); },
       "\n Error - solid species number  2 is not present in the\n model of Friese. Stop in function calcKeqlSolid.\n"},
      {"gas outside the Friese model", "friese", [] { CALCKEQLGAS(298.15Q, 6); },
       "\n Error - gas species  6 is not present in the\n model of Friese. Stop in function calcKeqlGas.\n"},
      {"species without reaction", "friese", [] { GETREACTIONNUMBER(3, 1); },
       "\n Error - species ( 3, 1) is not the product of a\n reaction. Stop in function getReactionNumber.\n"},
      {"unknown species type", "friese", [] { INFRIESEMODEL(10, 1); },
       "\n Error - the type of the requested species (10, 1) is\n not recognised. Stop in routine inFrieseModel.\n"},
      {"Friese species without a Gibbs energy", "friese",
       [] {
         // With GEF_SAME(2, 1) false, species (2, 1) stays in the Friese model but has no Gibbs
         // energy assigned, which is the stop being checked; the flag is set back after the loop.
         GEF_SAME(2, 1) = false;
         GIBBS_ENERGY_FORMATION(298.15Q, 2, 1);
       },
       "\n Error - input species ( 2, 1) is in the Friese\n model but no Gibbs energy has been assigned. Stop in\n"
       " routine GibbsEnergy_Friese.\n"},
      {"water below its range", "friese", [] { GEFWATER_FRIESE(166.998Q); },
       "\n Error - minimum permitted T is 167.00 K. Stop in routine\n GefWater_Friese.\n"},
      {"ice below its range", "friese", [] { GEFICE_FRIESE(149.99Q); },
       "\n Error - temperature (149.99) is less than Tmin (150.00).\n Stop in routine GefIce_Friese.\n"},
      {"reactant without Gibbs energy", "friese", [] { EQLCONSTANT(298.15Q, 34, "MF"); },
       "\n Error in function EqlConstant: no Gibbs energy\n available for one of the reactants in reaction 34.\n Stop.\n"},
      {"product without Gibbs energy", "25oC", [] { EQLCONSTANT(298.15Q, 7, "XX"); },
       "\n Error in function EqlConstant: no Gibbs energy\n available for the product of reaction  7. Stop.\n"},
      {"reaction number too wide for its field", "25oC",
       [] {
         // Copies the definition of reaction 7 into slot 100, so reaction 100 fails just as 7 does
         // under "25oC". Its three-digit number does not fit the two-character field and prints as
         // "**".
         for (int64 i = 1; i <= 6; ++i)
           for (int64 j = 1; j <= 3; ++j) REFERENCE2::NREACTION_R(i, j, 100) = REFERENCE2::NREACTION_R(i, j, 7);
         EQLCONSTANT(298.15Q, 100, "MF");
       },
       "\n Error in function EqlConstant: no Gibbs energy\n available for the product of reaction **. Stop.\n"},
      {"unknown basis", "trop", [] { EQLCONSTANT(298.15Q, 2, "mf  "); },
       "\n Error: choice of equilibrium constant type (\"mf\") not\n recognised. Stop in routine EqlConstant.\n"},
      {"solid to no gas", "trop", [] { FKSOLID_TO_GAS(298.15Q, 13, 1, -99, 1, -99, 1); },
       "\n Error - attempting to calculate a solid -> gas reaction for\n solid (13) but no gas(es) are identified. Stop in\n"
       " function fKSolid_to_Gas.\n"},
      {"deliquescence of solid 0", "trop", [] { CALC_RH_DELIQUESCENCE(250.0Q, 0); },
       " Error - temperature or salt reference number out \n of range. T = 250.00, salt ref. =  0.\n"
       " Stop in Calc_RH_Deliquescence.\n"},
      {"deliquescence beyond the solids", "trop", [] { CALC_RH_DELIQUESCENCE(298.15Q, 31); },
       " Error - temperature or salt reference number out \n of range. T = 298.15, salt ref. = 31.\n"
       " Stop in Calc_RH_Deliquescence.\n"},
      {"extra data of an unknown type", "trop", [] { GETINDEX("DMA+", "SO4", "aminium"); },
       "\n Error - the data type (\"aminium\") has not been recognised.\n"
       " Stop in function getIndex in module ExtraProperties_routines.\n"},
      {"extra data without an anion", "trop", [] { GET_EXTRA_DENSSALT("DMA+", std::nullopt, DensSaltOut{}); },
       "\n Error - names of both a cation and an anion should be\n"
       " present in the argument list. Stop in function getIndex\n"
       " for data type \"density\" in module ExtraProperties_routines.\n"},
      {"list of an unknown type", "trop",
       [] {
         // No list is passed at all: the type "salts" is rejected and the routine stops, so
         // nothing is listed.
         int64 count = 0;
         FIND_EXTRA_PRESENT(nullptr, 20, 0, count, "salts");
       },
       "\n Error - the type of data (\"salts\") has not been recognised.\n"
       " Stop in routine find_Extra_Present in module\n ExtraProperties_routines.\n"},
  };
  for (const MessageCase& c : cases) {
    start_model(c.model);
    EXPECT_EQ(fatal_text(c.call), c.text) << c.what;
  }
  // Restores the Gibbs-energy flag and the reaction table that the cases changed, so later tests
  // see the model's own data.
  CHEMMODEL_ROUTINES::GEF_SAME(2, 1) = true;
  REFERENCE2::reset_state();
}

TEST(ThermoListing, HeaderAndOneLinePerReaction) {
  start_model("trop");
  // Points the diagnostics unit at standard output so that CaptureStdout receives the listing.
  UNITS::nUnit_Dia = fort::units::kStdOut;
  testing::internal::CaptureStdout();
  EQUILIBRIA_ROUTINES::VERIFY_THERMO(298.15Q);
  // The unit is flushed before the capture ends, so that lines still buffered are part of the
  // captured text.
  fort::units::flush(fort::units::kStdOut);
  const std::string out = testing::internal::GetCapturedStdout();
  std::vector<std::string> lines;
  // Splits the text at each newline, each line kept without its '\n'.
  for (std::size_t p = 0, q; p < out.size(); p = q + 1) {
    q = out.find('\n', p);
    lines.push_back(out.substr(p, q - p));
  }
  // The 52 lines are two empty lines, one header and one line per reaction for 49 reactions, so
  // reaction r sits at lines[3 + r - 1].
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " Reaction      ln(K)       Type    Species    Name");
  // Reaction 6: ice, listed by its dissolution constant; reaction 38:
  // NaCl.2H2O has no Gibbs energy under "trop".
  const real lnK6 = -fort::log(EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, 6, "MF"));
  // Reaction 6 is listed by -ln K, the constant of dissolving ice, in an F10.6 field.
  EXPECT_EQ(lines[3 + 5], "       6     " + fort::format("(F10.6)", lnK6) + "       4        1       H2O(s)                ");
  // A reaction without a Gibbs energy shows -99.000000 in place of ln K.
  EXPECT_EQ(lines[3 + 37], "      38     -99.000000       4       30       NaCl.2H2O             ");
  // Reaction 49 is listed by +ln K, unlike reaction 6.
  EXPECT_EQ(lines[3 + 48], "      49     " + fort::format("(F10.6)", fort::log(EQUILIBRIA_ROUTINES::EQLCONSTANT(298.15Q, 49, "MF"))) +
                               "       8        2       NH3(li)               ");
  // A value that does not fit its field.
  testing::internal::CaptureStdout();
  // A Gibbs energy of -1e7 J/mol for (4, 27) makes ln K of reaction 31 too wide for F10.6, so the
  // field is printed as ten asterisks.
  THERMODATA::G_SPECIES_R(4, 27) = -1.0e7Q;
  EQUILIBRIA_ROUTINES::VERIFY_THERMO(298.15Q);
  fort::units::flush(fort::units::kStdOut);
  const std::string again = testing::internal::GetCapturedStdout();
  EXPECT_NE(again.find("      31     **********       4       27       NaCl"), std::string::npos);
}

}  // namespace
