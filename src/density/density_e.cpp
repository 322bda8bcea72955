/*
 * Holds the built-in electrolyte table kStore and the density models of electrolyte IDs 1 to 17.
 * DENS_E_SOLUTE reads a row's limits, stops on a temperature outside them or a negative amount,
 * forms the weight fraction and picks one model: CALCVPHI (apparent molar volume, then density),
 * CALCDIRECTRHO (density, then apparent molar volume), CALCVPHILOWT below the row's TBOUNDARY, or
 * CALCINTERP, which blends the first two inside a band of DELTAWTFRAC around REFWTFRAC. The
 * direct, reference and Y models exist only for IDs 3 to 11 and are reached through kDirect, kRef
 * and kY at ID - 3. Each model's outputs come from one conversion through FNCDENSFROMVPHI or
 * FNCVPHIFROMDENS.
 */
#include "density/density_e.h"

#include <array>
#include <string_view>

#include "common/general_routines.h"
#include "common/units.h"
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "density/spline_routines.h"
#include "platform/fformat.h"

namespace DENSITY_E {

namespace {

using namespace SOLUTES_ROUTINES;

// Salt-type factors of the mixture rules: 1:1 and sulfate (1:2) electrolytes.
#define ERAZ_MIX_1_1 0.5Q, 0.5Q, 1.0Q, 0.5Q, 1.0Q, 0.5Q
// For a 1:2 salt ionStr = 0.5 (2·1² + 1·2²) = 3 and VMX = 3, so the rule DENSITY_A applies to
// added salts gives 1, 0.5, 3, 1, 2 and 1/3, the last written here to seven digits.
#define ERAZ_MIX_1_2 1.0Q, 0.5Q, 3.0Q, 1.0Q, 2.0Q, 0.3333333Q
// Each expands to ZM ZX VM VX VMX and then the six factors: a 1:1 salt has one cation and one
// anion of charge 1 (VMX 2), a 1:2 salt two cations of charge 1 and one anion of charge 2 (VMX 3).
#define ERAZ_ONE_ONE 1.0Q, 1.0Q, 1.0Q, 1.0Q, 2.0Q, ERAZ_MIX_1_1
#define ERAZ_ONE_TWO 1.0Q, 2.0Q, 2.0Q, 1.0Q, 3.0Q, ERAZ_MIX_1_2
// Every row uses the same half-width, so the blend band above TBOUNDARY spans REFWTFRAC ± 0.002.
constexpr real kD = 0.002Q;  // DELTAWTFRAC of every row
// TBOUNDARY, TEXTRAP, ZM ZX VM VX VMX, six factors, TMIN, TMAX, REFWTFRAC, DELTAWTFRAC, MOLARMASS, NAME
constexpr std::array<ElectrolyteData, kStoreRows> kStore{{
    {-99, -99, ERAZ_ONE_ONE, 298.15Q, 298.15Q, 999, kD, 115.1098Q, "NH4HSO4"},
    {-99, -99, ERAZ_ONE_ONE, 298.15Q, 298.15Q, 999, kD, 120.0614Q, "NaHSO4"},
    {273.15Q, 298.15Q, ERAZ_ONE_TWO, 150, 328.15Q, 0.170789157471Q, kD, 98.0794Q, "H2SO4"},
    {273.15Q, 310, ERAZ_ONE_TWO, 150, 333.15Q, 0.4Q, kD, 132.1402Q, "(NH4)2SO4"},
    {273.15Q, 310, ERAZ_ONE_TWO, 150, 348.15Q, 0.22Q, kD, 142.0434Q, "Na2SO4"},
    {273.15Q, 310, ERAZ_ONE_ONE, 150, 333.15Q, 0.3Q, kD, 63.0128Q, "HNO3"},
    {273.15Q, 310, ERAZ_ONE_ONE, 150, 333.15Q, 0.4Q, kD, 80.0432Q, "NH4NO3"},
    {273.15Q, 310, ERAZ_ONE_ONE, 150, 333.15Q, 0.35Q, kD, 84.9948Q, "NaNO3"},
    {273.15Q, 310, ERAZ_ONE_ONE, 150, 333.15Q, 0.233Q, kD, 36.4609Q, "HCl"},
    {273.15Q, 310, ERAZ_ONE_ONE, 150, 333.15Q, 0.24Q, kD, 53.4913Q, "NH4Cl"},
    {273.15Q, 310, ERAZ_ONE_ONE, 150, 333.15Q, 0.2596201Q, kD, 58.4429Q, "NaCl"},
    {-99, -99, ERAZ_ONE_ONE, 150, 373.15Q, 99, kD, 80.9119Q, "HBr"},
    {-99, -99, ERAZ_ONE_ONE, 150, 373.15Q, 99, kD, 97.9423Q, "NH4Br"},
    {-99, -99, ERAZ_ONE_ONE, 150, 373.15Q, 99, kD, 102.8939Q, "NaBr"},
    {-99, -99, ERAZ_ONE_ONE, 150, 373.15Q, 99, kD, 18.0152Q, "HOH"},
    {-99, -99, ERAZ_ONE_ONE, 150, 373.15Q, 99, kD, 35.0456Q, "NH4OH"},
    {-99, -99, ERAZ_ONE_ONE, 150, 373.15Q, 99, kD, 39.9972Q, "NaOH"},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
}};
#undef ERAZ_MIX_1_1
#undef ERAZ_MIX_1_2
#undef ERAZ_ONE_ONE
#undef ERAZ_ONE_TWO

// The store row of a solute ID, or a fatal message when it lies outside the store.
const ElectrolyteData& row_of(int64 ID, std::string_view routine) {
  // The check is on the row that GETINDEX gives for ID; the message names the ID and the calling
  // routine.
  const int64 index = DENSITY_RELATED::GETINDEX(ID);
  if (index < 1 || index > kStoreRows) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - electrolyte solute number ',I2,' is not',/,1X,'recognised. Stop in routine ',A)", ID,
                routine);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  return kStore[static_cast<std::size_t>(index - 1)];
}

// Message A of the dispatchers: an ID outside the built-in electrolytes.
[[noreturn]] void stop_unknown(int64 ID, std::string_view routine) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - electrolyte solute number ',I2,' is not',/,1X,'recognised. Stop in routine ',A)", ID,
              routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Messages B to D: an electrolyte without the model asked for.
[[noreturn]] void stop_no_model(int64 ID, std::string_view format) {
  // The name is fetched through GET_E_PROPERTY into 20 characters, cut there if longer, and
  // trimmed before the ID follows it in the message.
  char name[20];
  GET_E_PROPERTY(ID, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::span<char>(name, 20));
  fort::write(UNITS::nUnit_Err, format, fort::trim(std::string_view(name, 20)), ID);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// Only IDs 3 to 11 have entries in kDirect, kRef and kY.
bool has_low_temperature_models(int64 ID) { return ID >= 3 && ID <= 11; }
bool is_electrolyte(int64 ID) { return ID >= 1 && ID <= 17; }

using DirectMember = real (*)(real, real, real, real, real, real, real, real);
// The order must follow the IDs at entry ID - 3: ID 3 calls CALCDIRECTRHO_H2SO4 and ID 11
// CALCDIRECTRHO_NACL, and kRef and kY keep the same order.
constexpr DirectMember kDirect[9] = {CALCDIRECTRHO_H2SO4, CALCDIRECTRHO_NH42SO4, CALCDIRECTRHO_NA2SO4,
                                     CALCDIRECTRHO_HNO3,  CALCDIRECTRHO_NH4NO3,  CALCDIRECTRHO_NANO3,
                                     CALCDIRECTRHO_HCL,   CALCDIRECTRHO_NH4CL,   CALCDIRECTRHO_NACL};
using RefMember = real (*)(real);
constexpr RefMember kRef[9] = {CALCRHOREF_H2SO4, CALCRHOREF_NH42SO4, CALCRHOREF_NA2SO4,
                               CALCRHOREF_HNO3,  CALCRHOREF_NH4NO3,  CALCRHOREF_NANO3,
                               CALCRHOREF_HCL,   CALCRHOREF_NH4CL,   CALCRHOREF_NACL};
using YMember = real (*)(real, real, real);
constexpr YMember kY[9] = {FNCYVAR_H2SO4,  FNCYVAR_NH42SO4, FNCYVAR_NA2SO4, FNCYVAR_HNO3, FNCYVAR_NH4NO3,
                           FNCYVAR_NANO3,  FNCYVAR_HCL,     FNCYVAR_NH4CL,  FNCYVAR_NACL};

// Square root of the molality of H2SO4 at weight fraction WTFRAC.
real sqrt_molality(real WTFRAC, real MOLARMASS) {
  // WTFRAC / (1 - WTFRAC) is grams of acid per gram of water, and times 1000 over the molar mass
  // it is mol per kg of water: WTFRAC = 1/11 gives 0.1 × 1000 / 98.0794 ≈ 1.0196 and a root of
  // about 1.0097.
  return fort::sqrt(((WTFRAC / (1.0Q - WTFRAC)) * 1000) / MOLARMASS);
}

// Knots of the two H2SO4 correction splines in sqrt(molality), each the square
// root of a round molality written to 15 significant digits.
constexpr real kDeltaKnots[67] = {
    0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.000316227766016838Q, 0.0014142135623731Q, 0.00223606797749979Q, 0.00447213595499958Q,
    0.00707106781186548Q, 0.01Q, 0.014142135623731Q, 0.02Q, 0.0244948974278318Q, 0.0282842712474619Q,
    0.0291547594742265Q, 0.0316227766016838Q, 0.0346410161513775Q, 0.0374165738677394Q, 0.04Q, 0.0424264068711929Q,
    0.0447213595499958Q, 0.05Q, 0.0547722557505166Q, 0.0591607978309962Q, 0.0632455532033676Q, 0.0670820393249937Q,
    0.0707106781186548Q, 0.0741619848709566Q, 0.0774596669241483Q, 0.0894427190999916Q, 0.1Q, 0.122474487139159Q,
    0.14142135623731Q, 0.158113883008419Q, 0.173205080756888Q, 0.187082869338697Q, 0.2Q, 0.223606797749979Q,
    0.244948974278318Q, 0.282842712474619Q, 0.3Q, 0.316227766016838Q, 0.387298334620742Q, 0.447213595499958Q, 0.5Q,
    0.547722557505166Q, 0.591607978309962Q, 0.632455532033676Q, 0.670820393249937Q, 0.707106781186548Q,
    0.774596669241483Q, 0.806225774829855Q, 0.894427190999916Q, 0.974679434480896Q, 1.04880884817015Q,
    1.11803398874989Q, 1.18321595661992Q, 1.22474487139159Q, 1.24498995979887Q, 1.30384048104053Q, 1.36014705087354Q,
    1.39642400437689Q, 1.4142135623731Q, 1.44913767461894Q, 1.44913767461894Q, 1.44913767461894Q, 1.44913767461894Q};
// 67 knots serve 63 coefficients of order 4 (63 + 4), with 0 and the last knot each repeated four
// times at the ends; kDiffKnots and kDiffCoefficients keep the same count, 60 = 56 + 4.
constexpr real kDeltaCoefficients[63] = {
    0.263788395569528Q,   0.263922581099267Q,   0.264608132438714Q,   0.26635244534632Q,    0.27171993915296Q,
    0.283630914138279Q,   0.309622892596927Q,   0.353809134522457Q,   0.42771066291083Q,    0.52093484033019Q,
    0.608630663019095Q,   0.660870417442088Q,   0.699029439764995Q,   0.731405635679437Q,   0.769748595012486Q,
    0.804629570164753Q,   0.833020091294991Q,   0.856897680769098Q,   0.88604386918502Q,    0.915576316006771Q,
    0.940766204549002Q,   0.957959899192253Q,   0.969560052270306Q,   0.977237442097573Q,   0.982136819143342Q,
    0.985001275617047Q,   0.987655882797788Q,   0.984661804034663Q,   0.970993575520508Q,   0.948554288913948Q,
    0.924017578519071Q,   0.90443439745922Q,    0.888648108947275Q,   0.875627252865252Q,   0.861385478128184Q,
    0.846968324370852Q,   0.828656582635878Q,   0.813527395987798Q,   0.799635514497224Q,   0.779135174698583Q,
    0.748265298906762Q,   0.700018462503633Q,   0.649176456162734Q,   0.596190534663213Q,   0.541841345329923Q,
    0.486865512953706Q,   0.431976421113572Q,   0.361362144012828Q,   0.291226757588186Q,   0.193726371671902Q,
    0.0912580465696568Q,  -0.0189967676530017Q, -0.10038801294052Q,   -0.152894522359585Q,  -0.175254962550841Q,
    -0.177714111828848Q,  -0.172409677847499Q,  -0.155470031581618Q,  -0.119663245305106Q,  -0.0853012450150323Q,
    -0.0545138706664849Q, -0.0347838387019902Q, -0.0213332158465138Q};
constexpr real kDiffKnots[60] = {
    0.0Q, 0.0Q, 0.0Q, 0.0Q, 0.0014142135623731Q, 0.00223606797749979Q, 0.00316227766016838Q, 0.00447213595499958Q,
    0.00707106781186548Q, 0.01Q, 0.014142135623731Q, 0.02Q, 0.0244948974278318Q, 0.0282842712474619Q,
    0.0308220700148449Q, 0.0346410161513775Q, 0.04Q, 0.0424264068711929Q, 0.05Q, 0.0547722557505166Q,
    0.0591607978309962Q, 0.0632455532033676Q, 0.0670820393249937Q, 0.0707106781186548Q, 0.0741619848709566Q,
    0.0774596669241483Q, 0.0894427190999916Q, 0.1Q, 0.122474487139159Q, 0.14142135623731Q, 0.158113883008419Q,
    0.173205080756888Q, 0.187082869338697Q, 0.212132034355964Q, 0.223606797749979Q, 0.244948974278318Q,
    0.264575131106459Q, 0.282842712474619Q, 0.3Q, 0.316227766016838Q, 0.387298334620742Q, 0.447213595499958Q, 0.5Q,
    0.547722557505166Q, 0.591607978309962Q, 0.670820393249937Q, 0.707106781186548Q, 0.774596669241483Q,
    0.921954445729289Q, 1.04880884817015Q, 1.16189500386223Q, 1.22474487139159Q, 1.26491106406735Q, 1.3228756555323Q,
    1.36014705087354Q, 1.4142135623731Q, 1.44913767461894Q, 1.44913767461894Q, 1.44913767461894Q, 1.44913767461894Q};
constexpr real kDiffCoefficients[56] = {
    1.04709658304768e-13Q,    2.41604657216559e-7Q,     0.00000502048004978371Q,  0.0000226722498608823Q,
    0.0000474130392535434Q,   0.000101231530902838Q,    0.000210244590640314Q,    0.000414349459857961Q,
    0.000740161194044288Q,    0.00112165456067391Q,     0.0014464477874388Q,      0.00165236697989161Q,
    0.00181189477521702Q,     0.00195718548728987Q,     0.00204845890365043Q,     0.00211919437383536Q,
    0.002131545870053Q,       0.00209198906778417Q,     0.00203689518115089Q,     0.00197036490122586Q,
    0.00189793965378389Q,     0.00182295242482105Q,     0.00174745579172168Q,     0.00160611561488511Q,
    0.00140180509896521Q,     0.00105474368579948Q,     0.000693147010396298Q,    0.000361195323925722Q,
    0.000120110508689245Q,    -0.0000627303632268868Q,  -0.000247331251411979Q,   -0.000385395612274441Q,
    -0.000515996106016037Q,   -0.000614250725047273Q,   -0.000702972070914469Q,   -0.000769945700690352Q,
    -0.000821664939546571Q,   -0.00090844266045579Q,    -0.000977408488336668Q,   -0.00101529441975612Q,
    -0.00102703169845601Q,    -0.00102697951186323Q,    -0.00101928941923255Q,    -0.00100576799695205Q,
    -0.000987379560245375Q,   -0.000959932513694068Q,   -0.000923753985563968Q,   -0.000900644338162889Q,
    -0.000902019252681188Q,   -0.000914700471007171Q,   -0.000928763072375676Q,   -0.00094387156054205Q,
    -0.000962499775654373Q,   -0.000978617027857261Q,   -0.000988477655977209Q,   -0.000991857161974848Q};

}  // namespace

// A row outside 1..kStoreRows is not stopped on: it returns the table's last entry.
const ElectrolyteData& SPECIES(int64 row) {
  return kStore[static_cast<std::size_t>(row < 1 || row > kStoreRows ? kStoreRows - 1 : row - 1)];
}

void GET_E_PROPERTY(int64 ID, real* ZM, real* ZX, real* VM, real* VX, real* VMX, real* TMIN, real* TMAX,
                    real* REFWTFRAC, real* DELTAWTFRAC, real* MIXFACTOR1, real* MIXFACTOR2, real* MIXFACTOR3,
                    real* MIXFACTOR4, real* MIXFACTOR5, real* MIXFACTOR6, real* MOLARMASS, std::span<char> NAME) {
  // The ID is checked through row_of before any output is written; each output is written only
  // when its pointer is given.
  const ElectrolyteData& e = row_of(ID, "get_E_Property.");
  auto put = [](real* out, real v) {
    if (out) *out = v;
  };
  put(ZM, e.ZM);
  put(ZX, e.ZX);
  put(VM, e.VM);
  put(VX, e.VX);
  put(VMX, e.VMX);
  put(TMIN, e.TMIN);
  put(TMAX, e.TMAX);
  put(REFWTFRAC, e.REFWTFRAC);
  put(DELTAWTFRAC, e.DELTAWTFRAC);
  put(MIXFACTOR1, e.MIXFACTOR1);
  put(MIXFACTOR2, e.MIXFACTOR2);
  put(MIXFACTOR3, e.MIXFACTOR3);
  put(MIXFACTOR4, e.MIXFACTOR4);
  put(MIXFACTOR5, e.MIXFACTOR5);
  put(MIXFACTOR6, e.MIXFACTOR6);
  put(MOLARMASS, e.MOLARMASS);
  // The name passes through a 30-character field and is then cut or blank-padded to the caller's
  // length, 20 in stop_no_model and 30 in DENS_E_SOLUTE.
  if (!NAME.empty()) fort::fassign(NAME.data(), NAME.size(), fort::FChar<30>(e.NAME).view());
}

// Either output may be left out; CALCVPHILOWT asks only for TEXTRAP and DENS_E_SOLUTE only for
// TBOUNDARY.
void GETVPHI(int64 ID, real* TEXTRAP, real* TBOUNDARY) {
  const ElectrolyteData& e = row_of(ID, "getVphi.");
  if (TEXTRAP) *TEXTRAP = e.TEXTRAP;
  if (TBOUNDARY) *TBOUNDARY = e.TBOUNDARY;
}

void CALCVPHI(int64 ID, real T, real WTFRAC, real MOLARMASS, real& VPHI, real& RHO) {
  if (!is_electrolyte(ID)) stop_unknown(ID, "CalcVphi.");
  const ElectrolyteData& e = row_of(ID, "CalcVphi.");
  using namespace DENSITY_RELATED;
  const real w = WTFRAC, M = MOLARMASS;
  // The cases that pass only w and M leave T out of VPHI, so their density depends on T only
  // through the conversion below; the cases from (NH4)2SO4 to NaCl also take the row's charges and
  // counts.
  switch (ID) {
    case kNH4HSO4: VPHI = CALCVPHI_NH4HSO4(w, M); break;
    case kNaHSO4: VPHI = CALCVPHI_NAHSO4(w, M); break;
    case kH2SO4: VPHI = CALCVPHI_H2SO4(T, w, M); break;
    case kNH42SO4: VPHI = CALCVPHI_NH42SO4(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kNa2SO4: VPHI = CALCVPHI_NA2SO4(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kHNO3: VPHI = CALCVPHI_HNO3(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kNH4NO3: VPHI = CALCVPHI_NH4NO3(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kNaNO3: VPHI = CALCVPHI_NANO3(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kHCl: VPHI = CALCVPHI_HCL(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kNH4Cl: VPHI = CALCVPHI_NH4CL(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kNaCl: VPHI = CALCVPHI_NACL(T, w, M, e.ZM, e.ZX, e.VM, e.VX, e.VMX); break;
    case kHBr: VPHI = CALCVPHI_HBR(w, M); break;
    case kNH4Br: VPHI = CALCVPHI_NH4BR(w, M); break;
    case kNaBr: VPHI = CALCVPHI_NABR(w, M); break;
    case kHOH: VPHI = CALCVPHI_HOH(w, M); break;
    case kNH4OH: VPHI = CALCVPHI_NH4OH(w, M); break;
    default: VPHI = CALCVPHI_NAOH(w, M); break;
  }
  RHO = DENSITY_RELATED::FNCDENSFROMVPHI(T, WTFRAC, MOLARMASS, VPHI);
}

void CALCDIRECTRHO(int64 ID, real T, real WTFRAC, real MOLARMASS, real& VPHI, real& RHO) {
  if (!is_electrolyte(ID)) stop_unknown(ID, "CalcDirectRho.");
  if (!has_low_temperature_models(ID))
    stop_no_model(ID, "(/,1X,'Error - electrolyte ',A,' (solute ',I2,') does not',/,1X,"
                      "'have a direct density calculation. Stop in routine',/,1X,'CalcDirectRho.')");
  const ElectrolyteData& e = row_of(ID, "CalcDirectRho.");
  // The density comes first and VPHI is recovered from it, the reverse order of CALCVPHI.
  RHO = kDirect[ID - 3](T, WTFRAC, MOLARMASS, e.ZM, e.ZX, e.VM, e.VX, e.VMX);
  VPHI = DENSITY_RELATED::FNCVPHIFROMDENS(T, WTFRAC, MOLARMASS, RHO);
}

void CALCRHOREFERENCE(int64 ID, real T, real WTFRACREF, real MOLARMASS, real& VPHIREF, real& RHOREF) {
  if (!is_electrolyte(ID)) stop_unknown(ID, "CalcRhoReference.");
  if (!has_low_temperature_models(ID))
    stop_no_model(ID, "(/,1X,'Error - electrolyte ',A,' (solute ',I2,') does not',/,1X,"
                      "'have a reference density calculation. Stop in routine',/,1X,'CalcRhoReference.')");
  // The reference density depends on T alone; MOLARMASS and WTFRACREF enter only the conversion to
  // VPHIREF, and no table row is read.
  RHOREF = kRef[ID - 3](T);
  VPHIREF = DENSITY_RELATED::FNCVPHIFROMDENS(T, WTFRACREF, MOLARMASS, RHOREF);
}

real FNCYVAR(int64 ID, real WTFRAC, real WTFRACREF, real MOLARMASS) {
  if (!is_electrolyte(ID)) stop_unknown(ID, "fncYvar.");
  if (!has_low_temperature_models(ID))
    stop_no_model(ID, "(/,1X,'Error - electrolyte ',A,' (solute ',I2,') does not',/,1X,"
                      "'have a fncYvar calculation. Stop in routine fncYvar.')");
  return kY[ID - 3](WTFRAC, WTFRACREF, MOLARMASS);
}

real EXTRAPVPHI(VphiModel FUNC, int64 ID, real T, real TR, real WTFRAC, real MOLARMASS) {
  // The step h is 0.2 % of TR: TR = 310 K gives h = 0.62 K and the points 311.24, 310.62, 310,
  // 309.38 and 308.76 K, from the largest down.
  const real TINC = 0.002Q * TR;
  const real TINC2 = 2 * TINC;
  const real TX[5] = {TR + TINC2, TR + TINC, TR, TR - TINC, TR - TINC2};
  real DVALX[5];
  for (int J = 0; J < 5; ++J) {
    real rho = 0;
    // Only the apparent molar volume of each call is kept; the density output goes to rho and is
    // dropped.
    FUNC(ID, TX[J], WTFRAC, MOLARMASS, DVALX[J], rho);
  }
  const real VPHI_TR = DVALX[2];
  // Five-point central differences of the first and second derivative, with DVALX[0] at TR + 2h;
  // both have an error of order h^4 for a smooth FUNC.
  const real DMVSDT = (((-DVALX[0] + 8 * DVALX[1]) - 8 * DVALX[3]) + DVALX[4]) / (12 * TINC);
  const real D2MVSDT2 =
      ((((-DVALX[0] + 16 * DVALX[1]) - 30 * DVALX[2]) + 16 * DVALX[3]) - DVALX[4]) / (12 * (TINC * TINC));
  const real F1 = T - TR;
  // F2 is 0.5 (T - TR)^2 written out, so the result is the second-order Taylor series about TR: T
  // = 273.15 and TR = 310 give F1 = -36.85 and F2 ≈ 678.96.
  const real F2 = (0.5Q * (T * T) - TR * T) + 0.5Q * (TR * TR);
  return (VPHI_TR + DMVSDT * F1) + D2MVSDT2 * F2;
}

real H2SO4DELTA(real WTFRAC, real MOLARMASS) {
  // The spline is evaluated in the square root of the molality, not in the weight fraction, with
  // 63 coefficients of order 4.
  return SPLINE_ROUTINES::DBSPEV(kDeltaKnots, kDeltaCoefficients, 63, 4, sqrt_molality(WTFRAC, MOLARMASS));
}

real H2SO4DIFF(real WTFRAC, real MOLARMASS) {
  const real RESULT = SPLINE_ROUTINES::DBSPEV(kDiffKnots, kDiffCoefficients, 56, 4, sqrt_molality(WTFRAC, MOLARMASS));
  // For this clamped cubic spline the value at the last knot equals the last coefficient,
  // -0.000991857161974848, which this constant cancels.
  return RESULT + 0.000991857161974848Q;  // zero at the end of the spline
}

void CALCVPHILOWT(int64 ID, real T, real WTFRAC, real REFWTFRAC, real MOLARMASS, real& VPHI, real& RHO) {
  real TEXTRAP = 0;
  // Only TEXTRAP, where the temperature extrapolation starts, is read here.
  GETVPHI(ID, &TEXTRAP);
  const real YVAR = FNCYVAR(ID, WTFRAC, REFWTFRAC, MOLARMASS);
  real VPHIREF = 0, RHOREF = 0;
  CALCRHOREFERENCE(ID, T, REFWTFRAC, MOLARMASS, VPHIREF, RHOREF);
  real VPHI_EXTRAP = EXTRAPVPHI(CALCVPHI, ID, T, TEXTRAP, WTFRAC, MOLARMASS);
  // For H2SO4 the curvature part is corrected: H2SO4DIFF times 0.5 (T - TEXTRAP)^2 is taken off
  // and H2SO4DELTA added; the extrapolation at REFWTFRAC below gets neither.
  if (ID == DENSITY_RELATED::kH2SO4) {
    const real D2DT2_ADJ =
        H2SO4DIFF(WTFRAC, MOLARMASS) * ((0.5Q * (T * T) - TEXTRAP * T) + 0.5Q * (TEXTRAP * TEXTRAP));
    VPHI_EXTRAP = (VPHI_EXTRAP - D2DT2_ADJ) + H2SO4DELTA(WTFRAC, MOLARMASS);
  }
  const real YVARREF = FNCYVAR(ID, REFWTFRAC, REFWTFRAC, MOLARMASS);
  const real VPHI_EXTRAP_FOR_REF = EXTRAPVPHI(CALCVPHI, ID, T, TEXTRAP, REFWTFRAC, MOLARMASS);
  // FACTOR is the gap, at the reference weight fraction, between the reference model and the plain
  // extrapolation, spread to WTFRAC by the ratio of Y values. At WTFRAC = REFWTFRAC both FNCYVAR
  // calls are the same and the ratio is exactly 1, so for IDs other than H2SO4 VPHI equals VPHIREF
  // there.
  const real FACTOR = VPHIREF - VPHI_EXTRAP_FOR_REF;
  VPHI = VPHI_EXTRAP + (YVAR * FACTOR) / YVARREF;
  RHO = DENSITY_RELATED::FNCDENSFROMVPHI(T, WTFRAC, MOLARMASS, VPHI);
}

void CALCINTERP(int64 ID, real T, real WTFRAC, real REFWTFRAC, real DELTAWTFRAC, real MOLARMASS, real& VPHI,
                real& RHO) {
  real VPHI_1 = 0, VPHI_2 = 0, DUM = 0;
  CALCVPHI(ID, T, WTFRAC, MOLARMASS, VPHI_1, DUM);
  CALCDIRECTRHO(ID, T, WTFRAC, MOLARMASS, VPHI_2, DUM);
  // The weight of the direct model runs from 0 at REFWTFRAC - DELTAWTFRAC to 1 at REFWTFRAC +
  // DELTAWTFRAC: REFWTFRAC 0.3, DELTAWTFRAC 0.002 and WTFRAC 0.301 give 0.003 / 0.004 = 0.75.
  const real ACONST = (WTFRAC - REFWTFRAC) + DELTAWTFRAC;
  VPHI = VPHI_1 + (ACONST / (2 * DELTAWTFRAC)) * (VPHI_2 - VPHI_1);
  // The densities of the two calls are ignored; the density is recomputed from the blended VPHI.
  RHO = DENSITY_RELATED::FNCDENSFROMVPHI(T, WTFRAC, MOLARMASS, VPHI);
}

void DENS_E_SOLUTE(real T, real MOLESSOLUTE, real MOLESWATER, int64 ID, real& RHO, real& VPHI) {
  real TMIN = 0, TMAX = 0, REFWTFRAC = 0, DELTAWTFRAC = 0, MOLARMASS = 0, TBOUNDARY = 0;
  char NAME[30];
  GET_E_PROPERTY(ID, nullptr, nullptr, nullptr, nullptr, nullptr, &TMIN, &TMAX, &REFWTFRAC, &DELTAWTFRAC, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, &MOLARMASS, std::span<char>(NAME, 30));
  GETVPHI(ID, nullptr, &TBOUNDARY);
  const std::string_view name = fort::trim(std::string_view(NAME, 30));
  // T may lie up to 1e-6 K below TMIN but not above TMAX; rows with TMIN = TMAX = 298.15 accept
  // only that temperature within this margin.
  if (T < TMIN - 0.000001Q || T > TMAX) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error: the current temperature of ',F6.2,' K is outside the',/,1X,'permitted range of ',F6.2,"
                "' to ',F6.2,' K for solute number',/,1X,I2,' (',A,'). Stop in routine Dens_E_Solute.')",
                T, TMIN, TMAX, ID, name);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // Checked after the temperature, so an out-of-range T is reported first even when an amount is
  // also negative.
  if (MOLESSOLUTE < 0 || MOLESWATER < 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error: either the number of solute moles (',E11.4,') or the',/,1X,"
                "'number of solvent moles (',E11.4,') is less than zero. The',/,1X,'current solute is ',I2,' (',A,"
                "'). Stop in routine',/,1X,'Dens_E_Solute.')",
                MOLESSOLUTE, MOLESWATER, ID, name);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const real WTFRAC =
      MOLESSOLUTE * MOLARMASS / (MOLESSOLUTE * MOLARMASS + MOLESWATER * DENSITY_RELATED::kMolarMassWater);
  // With kNoBlendBand set the band collapses to WTFRAC = REFWTFRAC exactly, so above TBOUNDARY
  // every other weight fraction takes one model unblended.
  if constexpr (kNoBlendBand) DELTAWTFRAC = 0;
  // Rows with TBOUNDARY -99 never take this branch. Below the boundary there is no band: from
  // REFWTFRAC up the direct model is used, below it the low-temperature extrapolation.
  if (T < TBOUNDARY) {
    if (WTFRAC >= REFWTFRAC) return CALCDIRECTRHO(ID, T, WTFRAC, MOLARMASS, VPHI, RHO);
    if (WTFRAC < REFWTFRAC) return CALCVPHILOWT(ID, T, WTFRAC, REFWTFRAC, MOLARMASS, VPHI, RHO);
  } else {
    // Rows with REFWTFRAC 99 or 999 lie above any weight fraction and always take CALCVPHI. For
    // NaCl (REFWTFRAC 0.2596201, band 0.002), WTFRAC 0.25 takes CALCVPHI, 0.262 the direct model,
    // and 0.26 the blend with weight (0.26 - 0.2596201 + 0.002) / 0.004 ≈ 0.595.
    if (WTFRAC < REFWTFRAC - DELTAWTFRAC) return CALCVPHI(ID, T, WTFRAC, MOLARMASS, VPHI, RHO);
    if (WTFRAC > REFWTFRAC + DELTAWTFRAC) return CALCDIRECTRHO(ID, T, WTFRAC, MOLARMASS, VPHI, RHO);
    // The band, its two edges included (weight 0 and 1 there).
    if (WTFRAC >= REFWTFRAC - DELTAWTFRAC && WTFRAC <= REFWTFRAC + DELTAWTFRAC)
      return CALCINTERP(ID, T, WTFRAC, REFWTFRAC, DELTAWTFRAC, MOLARMASS, VPHI, RHO);
  }
  // Reached only when no comparison above held, as for a WTFRAC that is NaN, which fails every
  // test.
  fort::write(UNITS::nUnit_Err,
              "(1X,'Error - calculation type for solute ',A,' not determined.',/,1X,'Temperature = ',F6.2,"
              "', wt. frac. in pure water = ',E14.7,',',/,1X,'reference wt. frac. for this solute = ',E14.7,"
              "', delta for ',/,1X,'\"merge\"',' calculation is ',F6.4,'. Stop in routine ','Dens_E_Solute.')",
              name, T, WTFRAC, REFWTFRAC, DELTAWTFRAC);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace DENSITY_E
