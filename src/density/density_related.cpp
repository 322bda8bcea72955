/*
 * Holds the solute link table, which maps each solute ID to its kind ('E' or 'N') and a row index,
 * the cation and anion tables, and the water functions the density models build on. reset_state,
 * run by a static initialiser, loads the 18 built-in links and the built-in ions; ADDLINK and
 * ADDION then append rows. Every lookup checks its ID, row or Type and stops the run on a miss.
 * DENSWATER, AVMOLAL and the two conversions between Vphi and density depend only on their
 * arguments and the constant tables.
 */
#include "density/density_related.h"

#include <array>
#include <string>

#include "common/general_routines.h"
#include "common/units.h"
#include "density/spline_routines.h"
#include "platform/fformat.h"

namespace DENSITY_RELATED {

namespace {

// The built-in link rows: pairs anion by anion, cation by cation (no H-HSO4), then NH3.
constexpr std::array<SoluteLink, kBuiltInSolutes> kBuiltInLinks{{
    {2, 1, 0, 1, 'E'},   {3, 1, 0, 2, 'E'},   {1, 2, 0, 3, 'E'},   {2, 2, 0, 4, 'E'},   {3, 2, 0, 5, 'E'},
    {1, 3, 0, 6, 'E'},   {2, 3, 0, 7, 'E'},   {3, 3, 0, 8, 'E'},   {1, 4, 0, 9, 'E'},   {2, 4, 0, 10, 'E'},
    {3, 4, 0, 11, 'E'},  {1, 5, 0, 12, 'E'},  {2, 5, 0, 13, 'E'},  {3, 5, 0, 14, 'E'},  {1, 6, 0, 15, 'E'},
    {2, 6, 0, 16, 'E'},  {3, 6, 0, 17, 'E'},  {0, 0, 2, 1, 'N'},
}};

// One built-in ion, copied in table order by reset_state, so H is cation row 1 and HSO4 anion row
// 1.
struct IonRow {
  const char* name;
  real molarVolume, molarMass, charge;
};
constexpr std::array<IonRow, 3> kCations{{
    {"H", 0.0Q, 1.0079Q, 1.0Q}, {"NH4", 17.9Q, 18.0383Q, 1.0Q}, {"Na", -1.2Q, 22.9899Q, 1.0Q}}};
constexpr std::array<IonRow, 6> kAnions{{{"HSO4", 36.5Q, 97.0715Q, 1.0Q},
                                         {"SO4", 14.2Q, 96.0636Q, 2.0Q},
                                         {"NO3", 29.3Q, 62.0049Q, 1.0Q},
                                         {"Cl", 17.8Q, 35.453Q, 1.0Q},
                                         {"Br", 24.7Q, 79.904Q, 1.0Q},
                                         {"OH", -4.0Q, 17.0073Q, 1.0Q}}};

// Knots (K) and coefficients (g/cm3) of the cubic spline of liquid water.
constexpr real kWaterKnots[37] = {
    30.0Q,   30.0Q,   30.0Q,   30.0Q,   130.0Q,  192.5Q,  202.5Q,  212.5Q,  222.5Q,  242.5Q,
    243.15Q, 244.15Q, 246.15Q, 248.65Q, 250.65Q, 253.15Q, 255.15Q, 257.65Q, 260.15Q, 264.65Q,
    269.15Q, 272.9Q,  277.05Q, 281.15Q, 286.15Q, 290.65Q, 299.65Q, 309.15Q, 318.15Q, 327.65Q,
    336.65Q, 346.15Q, 355.15Q, 373.15Q, 373.15Q, 373.15Q, 373.15Q};
// With 33 coefficients and order 4 the spline needs 33 + 4 = 37 knots; the fourfold end knots make
// 30 and 373.15 K the ends of its range.
constexpr real kWaterCoefficients[33] = {
    0.941595449594422Q, 0.940925360340507Q, 0.944732867956297Q, 0.927352452391945Q, 0.923517905760195Q,
    0.928338259971829Q, 0.948180899222367Q, 0.973839090469158Q, 0.984026325545131Q, 0.985637198858931Q,
    0.987796560909449Q, 0.989952438179923Q, 0.99192503775782Q,  0.993477536223471Q, 0.994896244830894Q,
    0.996092137508474Q, 0.997424765712282Q, 0.99861051480451Q,  0.999436656077696Q, 0.999879255915555Q,
    1.00001727553533Q,  0.999878273868628Q, 0.999444651756592Q, 0.998492237608822Q, 0.99673557133035Q,
    0.993854929431085Q, 0.990242497088082Q, 0.986105348788354Q, 0.981355322235216Q, 0.976206321263175Q,
    0.968777009023151Q, 0.962676542249111Q, 0.958363768361602Q};

// Av = c0 + c1 T^0.5 + c2/T + c3 T + c4 T^1.5 + c5 T^2 + c6 T^2.5 + c7 ln T + c8/T^1.5 + c9 T^3
constexpr real kAvWarm[10] = {0.9364180290478Q,  10.54108590904Q,     -4.698524879773Q,
                              -13.80964640276Q,  1.528915315274Q,     -0.07287993651852Q,
                              0.001566406255306Q, 77.48451526122Q,    0.0Q,
                              -0.0000113986574741Q};  // 293.19 to 373.15 K
constexpr real kAvCold[10] = {-8.233971922401Q,  0.7554674005164Q,   0.2345783408268Q,
                              35.90556974791Q,   -8.683304492467Q,   0.7734742864523Q,
                              -0.03045530340827Q, 15.71298530907Q,   6.233162245242Q,
                              0.0004488120505737Q};  // 263.15 to 293.19 K

// The invalid-input message of GETID and ADDLINK, naming the arguments present.
[[noreturn]] void stop_invalid_input(bool cat, bool an, bool neut, std::string_view routine) {
  // Both callers reach this only with iNeut absent, which is why they pass false for it.
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - invalid input. Arguments present: iCat - ',L1,';',/,1X,'iAn - ',L1,';',' iNeut - ',L1,"
              "'. Stop in routine ',A,'.')",
              cat, an, neut, routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// A solute ID outside the link table.
void check_id(int64 id, std::string_view routine) {
  // The bound is the capacity kSoluteRows, not nSolutes, so an ID of a row not yet added passes
  // and reads the row reset_state cleared.
  if (id >= 1 && id <= kSoluteRows) return;
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - solute ID (',I6,') lies outside the links array.',/,1X,'Stop in routine ',A,'.')", id,
              routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The ion table that Type names, or the message of `routine` and the stop.
fort::FArray<IonData, 1>& ion_table(std::string_view Type, std::string_view routine, int64& builtIn) {
  // builtIn receives the count of built-in ions, 3 cations or 6 anions, where ADDION starts its
  // search.
  const std::string_view t = fort::trim(Type);
  if (t == "cation") {
    builtIn = static_cast<int64>(kCations.size());
    return CATION;
  }
  if (t == "anion") {
    builtIn = static_cast<int64>(kAnions.size());
    return ANION;
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error: the value of Type (','\"',A,'\"',') should be either ','\"cation\"',/,1X,'or ',"
              "'\"anion\"','. Stop in routine ',A,'.')",
              t, routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

real av_sum(const real* c, real T) {
  return c[0] + c[1] * fort::sqrt(T) + c[2] / T + c[3] * T + c[4] * fort::pow(T, 1.5Q) + c[5] * (T * T) +
         c[6] * fort::pow(T, 2.5Q) + c[7] * fort::log(T) + c[8] / fort::pow(T, 1.5Q) + c[9] * fort::ipow(T, 3);
}

// Weight fraction to mole fraction against water: W = 0 gives 0, W = 1 gives 1, and a solute with
// M equal to kMolarMassWater returns W unchanged.
real mole_fraction(real W, real M) { return (W / M) / (W / M + (1.0Q - W) / kMolarMassWater); }

struct Init {
  Init() { reset_state(); }
} init;

}  // namespace

void reset_state() {
  // Clearing every row first drops links added since the last reset; IDs 1..18 then hold the
  // built-in links and nSolutes is 18.
  SOLUTE.fill(SoluteLink{});
  for (int64 i = 1; i <= kBuiltInSolutes; ++i) SOLUTE(i) = kBuiltInLinks[static_cast<std::size_t>(i - 1)];
  nSolutes = kBuiltInSolutes;
  CATION.fill(IonData{});
  ANION.fill(IonData{});
  auto load = [](fort::FArray<IonData, 1>& table, const auto& rows) {
    int64 i = 0;
    for (const IonRow& r : rows) table(++i) = IonData{fort::FChar<30>(r.name), r.molarVolume, r.molarMass, r.charge};
  };
  load(CATION, kCations);
  load(ANION, kAnions);
}

int64 GETNUMSOLUTES() { return nSolutes; }

int64 GETID(const int64* iCat, const int64* iAn, const int64* iNeut) {
  // A cation-anion pair takes precedence over iNeut and the first matching row wins; one of iCat
  // and iAn alone with no iNeut ends in the invalid-input stop.
  if (iCat && iAn) {
    for (int64 i = 1; i <= nSolutes; ++i)
      if (SOLUTE(i).ICAT == *iCat && SOLUTE(i).IAN == *iAn) return i;
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - (cation, anion) pair (',I2,',',I2,') not found in',/,1X,"
                "'links array. Stop in routine getId.')",
                *iCat, *iAn);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (iNeut) {
    for (int64 i = 1; i <= nSolutes; ++i)
      if (SOLUTE(i).INEUT == *iNeut) return i;
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - neutral species (',I2,') not found in links array.',/,1X,'Stop in routine getId.')",
                *iNeut);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  stop_invalid_input(iCat != nullptr, iAn != nullptr, false, "getId");
}

char GETTYPE(int64 id) {
  check_id(id, "getType");
  return SOLUTE(id).CHTYPE;
}

int64 GETINDEX(int64 id) {
  check_id(id, "getIndex");
  return SOLUTE(id).INDEX;
}

void GETSPECIES(int64 id, int64* iCat, int64* iAn, int64* iNeut) {
  check_id(id, "getSpecies");
  // The pair is written only when both outputs are given; one alone stays untouched.
  if (iCat && iAn) {
    *iCat = SOLUTE(id).ICAT;
    *iAn = SOLUTE(id).IAN;
  }
  if (iNeut) *iNeut = SOLUTE(id).INEUT;
}

void GETION(fort::FChar<30>* name, real* molarVolume, real* molarMass, real* charge, std::string_view Type,
            int64 row) {
  int64 builtIn = 0;
  const fort::FArray<IonData, 1>& table = ion_table(Type, "getIon", builtIn);
  // The bound is the table capacity, so rows ADDION has not filled are readable and return what
  // reset_state left in them.
  const int64 rows = &table == &CATION ? kCationRows : kAnionRows;
  if (row < 1 || row > rows) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - row (',I6,') lies outside the ',A,' table.',/,1X,'Stop in routine getIon.')", row,
                fort::trim(Type));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const IonData& ion = table(row);
  if (name) *name = ion.name;
  if (molarVolume) *molarVolume = ion.molarVolume;
  if (molarMass) *molarMass = ion.molarMass;
  if (charge) *charge = ion.charge;
}

void ADDLINK(char CHTYPE, int64 index, const int64* iCat, const int64* iAn, const int64* iNeut) {
  // As in GETID the pair wins when both forms are given; the other form's fields keep the cleared
  // values of the row.
  const bool pair = iCat && iAn;
  if (!pair && !iNeut) stop_invalid_input(iCat != nullptr, iAn != nullptr, false, "addLink");
  if (nSolutes >= kSoluteRows) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the links array is full (',I4,' rows).',/,1X,'Stop in routine addLink.')",
                kSoluteRows);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The new row is ID nSolutes + 1, and GETID finds it only once the count is raised below.
  SoluteLink& row = SOLUTE(nSolutes + 1);
  if (pair) {
    row.ICAT = *iCat;
    row.IAN = *iAn;
  } else {
    row.INEUT = *iNeut;
  }
  row.CHTYPE = CHTYPE;
  row.INDEX = index;
  ++nSolutes;
}

void ADDION(std::string_view name, real molarMass, real molarVolume, real charge, std::string_view Type) {
  int64 builtIn = 0;
  fort::FArray<IonData, 1>& table = ion_table(Type, "AddIon", builtIn);
  const int64 rows = &table == &CATION ? kCationRows : kAnionRows;
  // A blank name would leave its row free for the next ion and be overwritten.
  if (fort::trim(name).empty()) {
    fort::write(UNITS::nUnit_Err, "(/,1X,'Error - the ion name is blank.',/,1X,'Stop in routine AddIon.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  // The search starts at the last built-in row, which holds a built-in name and is skipped, and
  // takes the first blank-named row up to capacity.
  for (int64 i = builtIn; i <= rows; ++i) {
    if (!fort::trim(table(i).name.view()).empty()) continue;
    table(i) = IonData{fort::FChar<30>(fort::trim(name)), molarVolume, molarMass, charge};
    return;
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - no free row in the ',A,' table (',I3,' rows) for ion ',A,'.',/,1X,"
              "'Stop in routine AddIon.')",
              fort::trim(Type), rows, fort::trim(name));
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void VCALC(real& nuCation, real& nuAnion, real zC, real zA) {
  // Equal charges after rounding give 1:1. Otherwise an integer ratio goes to the ion of smaller
  // charge: zC = 1, zA = 2 gives R = 2, nuCation = 2, nuAnion = 1.
  if (fort::anint(zC) == fort::anint(zA)) {
    nuCation = 1.0Q;
    nuAnion = 1.0Q;
    return;
  }
  const real R = fort::max(zC, zA) / fort::min(zC, zA);
  if (fort::abs(R - truncq(R)) < 0.001Q) {
    if (zC < zA) {
      nuCation = fort::anint(R);
      nuAnion = 1.0Q;
    } else {
      nuCation = 1.0Q;
      nuAnion = fort::anint(R);
    }
    return;
  }
  // A non-integer ratio crosses the charges: zC = 2, zA = 3 gives R = 1.5, nuCation = 3, nuAnion =
  // 2.
  nuCation = fort::anint(zA);
  nuAnion = fort::anint(zC);
}

real DENSWATER_RATIONAL(real T, int64 set) {
  struct Rational {
    real A0, A1, A2, A3, A4, A5, B1;
  };
  static constexpr Rational kSets[2] = {
      {0.9998396Q, 0.018224944Q, -7.92221e-6Q, -5.544846e-8Q, 1.497562e-10Q, -3.932952e-13Q, 0.018159725Q},
      {0.99983952Q, 0.016945176Q, -7.9870401e-6Q, -4.6170461e-8Q, 1.0556302e-10Q, -2.8054253e-13Q, 0.01687985Q}};
  // set 2 picks the second coefficient row; any other value picks the first.
  const Rational& c = kSets[set == 2 ? 1 : 0];
  // The rational function runs in degrees Celsius: at 273.15 K, TC = 0 and the result is A0,
  // 0.9998396 for the first set.
  const real TC = T - 273.15Q;
  return (c.A0 + c.A1 * TC + c.A2 * (TC * TC) + c.A3 * fort::ipow(TC, 3) + c.A4 * fort::ipow(TC, 4) +
          c.A5 * fort::ipow(TC, 5)) /
         (1.0Q + c.B1 * TC);
}

real DENSWATER(real T) {
  // kWaterDensityMethod is a build constant: 1 takes the spline, any other value passes itself
  // minus one, so 3 selects the second rational set and the rest the first.
  if constexpr (kWaterDensityMethod == 1) {
    return SPLINE_ROUTINES::DBSPEV(kWaterKnots, kWaterCoefficients, 33, 4, T);
  } else {
    return DENSWATER_RATIONAL(T, kWaterDensityMethod - 1);
  }
}

real AVMOLAL(real T) {
  // 293.19 K itself uses the warm set; 263.15 and 373.15 K are inclusive ends, and anything
  // outside, NaN included, falls through to the stop.
  if (T >= 293.19Q && T <= 373.15Q) return av_sum(kAvWarm, T);
  if (T < 293.19Q && T >= 263.15Q) return av_sum(kAvCold, T);
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - temperature (',F6.2,') lies outside the permitted',/,1X,'range of ',F6.2,' to ',F6.2,"
              "' K. Stop in routine AVmolal.')",
              T, 263.15Q, 373.15Q);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

real FNCDENSFROMVPHI(real T, real W, real M, real Vphi) {
  const real MOLFRAC = mole_fraction(W, M);
  const real rhoW = DENSWATER(T);
  // Per mole of solution the volume is the solute's mole fraction times Vphi plus water's share
  // times its molar volume kMolarMassWater/rhoW, and the mass mixes the molar masses alike; at W =
  // 0 the result is DENSWATER(T).
  const real VOL_1_MOLE = MOLFRAC * Vphi + (1.0Q - MOLFRAC) * kMolarMassWater / rhoW;
  const real MASS_1_MOLE = MOLFRAC * M + (1.0Q - MOLFRAC) * kMolarMassWater;
  return MASS_1_MOLE / VOL_1_MOLE;
}

real FNCVPHIFROMDENS(real T, real W, real M, real rho) {
  const real MOLFRAC = mole_fraction(W, M);
  // The negated test also stops on a NaN mole fraction; zero would divide by zero in the last
  // step.
  if (!(MOLFRAC > 0.0Q)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - mole fraction must be greater than zero to',/,1X,"
                "'calculate apparent molar volume from density. Stop in',/,1X,'routine fncVphifromDens.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const real MASS_1_MOLE = MOLFRAC * M + (1.0Q - MOLFRAC) * kMolarMassWater;
  const real VOL_1_MOLE = MASS_1_MOLE / rho;
  const real VOL_WATER = (1.0Q - MOLFRAC) * kMolarMassWater / DENSWATER(T);
  // Inverts FNCDENSFROMVPHI: the water's volume is removed from the volume per mole of solution
  // and the rest is divided by the solute's mole fraction, so feeding back its density returns the
  // same Vphi.
  return (VOL_1_MOLE - VOL_WATER) / MOLFRAC;
}

}  // namespace DENSITY_RELATED
