#include "thermo/assignbasethermovalues.h"

#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "thermo/thermodata.h"

namespace {

struct ThermoRow {
  int64 t, s;
  real G, H, c1, c2, c3, c4;  // J/mol, J/mol, J/(mol K) with T in K
};

// The model type "trop": every built-in species of types 1 to 5.
constexpr ThermoRow kTrop[] = {
    {1, 1, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "H(aq)"
    {1, 2, -79310.0Q, -132510.0Q, 76.54Q, 0.0Q, 0.0Q, 0.0Q},  // "NH4(aq)"
    {1, 3, -261905.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "Na(aq)"
    {2, 1, -765781.759121Q, -886514.585515Q, -3607.21168949Q, 22.2791885131Q, -0.0342728109708Q, 0.0Q},  // "HSO4(aq)"
    {2, 2, -744530.0Q, -909270.0Q, -5569.8294Q, 31.76549Q, -0.04710391Q, 0.0Q},  // "SO4(aq)"
    {2, 3, -111250.0Q, -207360.0Q, -568.03908Q, 2.2990619Q, -0.00213091Q, 0.0Q},  // "NO3(aq)"
    {2, 4, -131228.0Q, -167159.0Q, -514.195Q, 1.3Q, 0.0Q, 0.0Q},  // "Cl(aq)"
    {2, 5, -103960.0Q, -121550.0Q, -141.8Q, 0.0Q, 0.0Q, 0.0Q},  // "Br(aq)"
    {2, 6, -137308.914427Q, -230015.44Q, 71.3172Q, -1.540498Q, 0.0027023Q, 0.0Q},  // "OH(aq)"
    {3, 1, -237129.0Q, -285830.0Q, 295.1612Q, -1.540498Q, 0.0027023Q, 0.0Q},  // "H2O(aq)"
    {3, 2, -16585.3582968Q, -80258.0Q, 76.54Q, 0.0Q, 0.0Q, 0.0Q},  // "NH3(aq)"
    {4, 1, -99.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "H2O(s)"
    {4, 2, -99.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "H2SO4"
    {4, 3, -980421.983781Q, -1137431.60919Q, -5274.6682Q, 32.726046664Q, -0.04440161Q, 0.0Q},  // "H2SO4.H2O"
    {4, 4, -1219382.88194Q, -1483562.28915Q, -4979.507Q, 28.684494Q, -0.04169931Q, 0.0Q},  // "H2SO4.2H2O"
    {4, 5, -1466869.1679Q, -1750563.72789Q, -4684.3458Q, 28.7727204448Q, -0.03899701Q, 0.0Q},  // "H2SO4.3H2O"
    {4, 6, -1710313.18485Q, -2033413.01455Q, -4389.1846Q, 27.9334921984Q, -0.03629471Q, 0.0Q},  // "H2SO4.4H2O"
    {4, 7, -2296339.40159Q, -2810129.52814Q, -3651.2816Q, 21.752253Q, -0.02953896Q, 0.0Q},  // "H2SO4.6.5H2O"
    {4, 8, -343598.804094Q, -493117.321922Q, -272.87788Q, 1.5199633944Q, 0.00057139Q, 0.0Q},  // "HNO3.H2O"
    {4, 9, -825501.876972Q, -1093186.67264Q, 317.44452Q, -2.3224321Q, 0.00597599Q, 0.0Q},  // "HNO3.3H2O"
    {4, 10, -932798.846467Q, -1180373.93Q, -7057.5894Q, 38.1587Q, -0.04710391Q, 0.0Q},  // "(NH4)2SO4"
    {4, 11, -1791460.86223Q, -2210754.06457Q, -10279.637609Q, 63.53098Q, -0.09420782Q, 0.0Q},  // "(NH4)3H(SO4)2"
    {4, 12, -852120.80467Q, -1026612.43185Q, -5251.008054Q, 31.76549Q, -0.04710391Q, 0.0Q},  // "NH4HSO4"
    {4, 13, -204267.264872Q, -365560.0Q, -390.26908Q, 2.2990619Q, -0.00213091Q, 0.0Q},  // "NH4NO3"
    {4, 14, -1342973.7393Q, -1912875.0Q, -6399.74756Q, 36.3636138Q, -0.05136573Q, 0.0Q},  // "2NH4NO3.(NH4)2SO4"
    {4, 15, -1547765.32443Q, -2278760.0Q, -6891.24664Q, 38.6626757Q, -0.05349664Q, 0.0Q},  // "3NH4NO3.(NH4)2SO4"
    {4, 16, -1059222.67606Q, -1390380.0Q, -5984.78848Q, 34.0645519Q, -0.04923482Q, 0.0Q},  // "NH4NO3.NH4HSO4"
    {4, 17, -223374.502786Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NH4Cl"
    {4, 18, -1299975.08844Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "Na2SO4"
    {4, 19, -3676488.04664Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "Na2SO4.10H2O"
    {4, 20, -2338654.2745Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "Na3H(SO4)2"
    {4, 21, -1274020.1886Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaHSO4.H2O"
    {4, 22, -1032833.18014Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaHSO4"
    {4, 23, -2020358.13711Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaH3(SO4)2.H2O"
    {4, 24, -3189408.83726Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "Na2SO4.(NH4)2SO4.4H2O"
    {4, 25, -386917.228951Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaNO3"
    {4, 26, -1926410.04249Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaNO3.Na2SO4.H2O"
    {4, 27, -404011.690111Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaCl"
    {4, 28, -840020.668528Q, -1020175.27579Q, 371.2886Q, -2.7572123008Q, 0.0081069Q, 0.0Q},  // "HCl.3H2O"
    {4, 29, -581899.988914Q, -806625.583415Q, 22.28332Q, -0.7819341Q, 0.00327369Q, 0.0Q},  // "HNO3.2H2O"
    {4, 30, -99.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0Q},  // "NaCl.2H2O"
    {5, 1, -228537.98Q, -241772.39Q, 137.07248Q, -0.439385Q, -0.00093701Q, 4.27758e-6Q},  // "H2O(g)"
    {5, 2, -94519.9270564Q, -135059.991229Q, 22.2999321712Q, 0.113333998843Q, -3.10499312037e-5Q, 0.0Q},  // "HNO3(g)"
    {5, 3, -115126.303776Q, -92306.95112Q, 29.1177824Q, -6.32639999987e-6Q, 0.0Q, 0.0Q},  // "HCl(g)"
    {5, 4, -16362.903254Q, -46258.0Q, 42.192Q, 0.0Q, 0.0Q, 0.0Q},  // "NH3(g)"
    {5, 5, -676421.316437Q, -728886.831Q, -3692.260003Q, 26.89703Q, -0.04710391Q, 0.0Q},  // "H2SO4(g)"
    {5, 6, -72957.9010822Q, -36400.0Q, -41.8Q, 0.0Q, 0.0Q, 0.0Q},  // "HBr(g)"
};

// The model type "25oC": Gibbs energies that differ from those of "trop".
struct GibbsRow {
  int64 t, s;
  real G;
};
constexpr GibbsRow k25oC[] = {
    {4, 3, -99.0Q},               // H2SO4.H2O
    {4, 4, -99.0Q},               // H2SO4.2H2O
    {4, 5, -99.0Q},               // H2SO4.3H2O
    {4, 6, -99.0Q},               // H2SO4.4H2O
    {4, 7, -99.0Q},               // H2SO4.6.5H2O
    {4, 8, -99.0Q},               // HNO3.H2O
    {4, 9, -99.0Q},               // HNO3.3H2O
    {4, 10, -932915.569101Q},     // (NH4)2SO4
    {4, 11, -1791544.49268Q},     // (NH4)3H(SO4)2
    {4, 12, -852178.42437Q},      // NH4HSO4
    {4, 13, -204270.398163Q},     // NH4NO3
    {4, 14, -1342953.9078Q},      // 2NH4NO3.(NH4)2SO4
    {4, 15, -1547633.94069Q},     // 3NH4NO3.(NH4)2SO4
    {4, 16, -1057745.26326Q},     // NH4NO3.NH4HSO4
    {4, 28, -99.0Q},              // HCl.3H2O
    {4, 29, -99.0Q},              // HNO3.2H2O
    {5, 6, -99.0Q},               // HBr(g)
};

// The model type "friese": the aqueous ions, dissolved NH3 and HBr(g) only;
// the rest of its species come from its own temperature functions.
constexpr int64 kFrieseFromTrop[][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 2}, {5, 6}};
constexpr ThermoRow kFrieseNa = {1, 3, -261905.0Q, -240120.0Q, 46.4Q, 0.0Q, 0.0Q, 0.0Q};  // "Na(aq)"

void store(const ThermoRow& row) {
  THERMODATA::G_SPECIES_R(row.t, row.s) = row.G;
  THERMODATA::H_SPECIES_R(row.t, row.s) = row.H;
  const real c[4] = {row.c1, row.c2, row.c3, row.c4};
  for (int64 k = 1; k <= 4; ++k) THERMODATA::CP_SPECIES_R(row.t, row.s, k) = c[k - 1];
}

const ThermoRow& trop_row(int64 t, int64 s) {
  for (const ThermoRow& row : kTrop) {
    if (row.t == t && row.s == s) return row;
  }
  return kTrop[0];  // not reached: every key asked for is in the table
}

// (to, i) takes the data of (from, i) for i = 1 to n.
void copy_type(int64 from, int64 to, int64 n) {
  for (int64 i = 1; i <= n; ++i) {
    THERMODATA::G_SPECIES_R(to, i) = THERMODATA::G_SPECIES_R(from, i);
    THERMODATA::H_SPECIES_R(to, i) = THERMODATA::H_SPECIES_R(from, i);
    for (int64 k = 1; k <= 4; ++k) THERMODATA::CP_SPECIES_R(to, i, k) = THERMODATA::CP_SPECIES_R(from, i, k);
  }
}

}  // namespace

void ASSIGNBASETHERMOVALUES() {
  const std::string_view model = fort::trim(MODELDEFINITION::ModelName);
  if (model == "trop") {
    for (const ThermoRow& row : kTrop) store(row);
  } else if (model == "25oC") {
    for (const ThermoRow& row : kTrop) THERMODATA::G_SPECIES_R(row.t, row.s) = row.G;
    for (const GibbsRow& row : k25oC) THERMODATA::G_SPECIES_R(row.t, row.s) = row.G;
  } else if (model == "friese") {
    for (const auto& key : kFrieseFromTrop) store(trop_row(key[0], key[1]));
    store(kFrieseNa);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the name of this model (',A,') has not been',/,1X,"
                "'recognised. Stop in routine AssignThermoQuantities,')",
                model);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The second liquid phase holds the same ions and neutral solutes.
  copy_type(1, 6, 3);
  copy_type(2, 7, 6);
  copy_type(3, 8, 2);
}
