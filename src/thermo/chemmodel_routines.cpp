#include "thermo/chemmodel_routines.h"

#include <string_view>

#include "common/general_routines.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "platform/fformat.h"
#include "platform/ftext.h"
#include "thermo/chemmodel_related.h"
#include "thermo/thermodata.h"

namespace CHEMMODEL_ROUTINES {

namespace {

constexpr real R = 8.3144Q;
constexpr real R2 = 16.6288Q;   // 2R
constexpr real R6 = 49.8864Q;   // 6R
constexpr real R12 = 99.7728Q;  // 12R
constexpr real R20 = 166.288Q;  // 20R
constexpr real Tref = 298.15Q;

// A data set of the Gibbs-Helmholtz integral: reference temperature, G and H
// at it, and the coefficients of Cp = c1 + c2 T + c3 T^2 + c4 T^3.
struct ThermoSet {
  real Tr, G0, H0, c1, c2, c3, c4;
};

// NH4NO3(s) below 256.2 K and above 305.38 K, H2O(g) below 275.15 K, and ice.
constexpr ThermoSet kNH4NO3Low = {298.15Q, -204189.769172Q, -366033.4015Q, -390.26908Q, 2.2990619Q, -0.00213091Q, 0.0Q};
constexpr ThermoSet kNH4NO3High = {298.15Q, -204227.057891Q, -363861.8929Q, -390.26908Q, 2.2990619Q, -0.00213091Q, 0.0Q};
constexpr ThermoSet kH2OgLow = {273.15Q, -229685.737145Q, -242646.44281Q, 33.269811Q, 0.00113261Q, -1.099821e-5Q, 3.573575e-8Q};
constexpr ThermoSet kIce = {273.15Q, -241294.330406Q, -293736.15Q, 59.856189Q, -0.57943577Q, 0.002879618Q, -3.8444421e-6Q};

// G(T) from G and H at Tr with the cubic heat capacity: the exact integral of
// the Gibbs-Helmholtz equation, which gives G0 at T = Tr.
real gibbs_integral(real T, const ThermoSet& d) {
  const real Tr = d.Tr;
  const real TrT1 = Tr / T - 1.0Q;
  const real Tr3 = fort::ipow(Tr, 3);
  const real sum = (d.H0 / R) * (1.0Q / Tr - 1.0Q / T) + (d.c1 / R) * (TrT1 + fort::log(T / Tr)) +
                   (d.c2 / R2) * (Tr * TrT1 + T - Tr) + (d.c3 / R6) * (2.0Q * (Tr * Tr) * TrT1 + T * T - Tr * Tr) +
                   (d.c4 / R12) * (3.0Q * Tr3 * TrT1 + fort::ipow(T, 3) - Tr3);
  return d.G0 * T / Tr - R * T * sum;
}

enum class Model { Raz, Friese, Unknown };

Model model_kind() {
  const std::string_view m = fort::trim(MODELDEFINITION::ModelName);
  if (m == "trop" || m == "25oC") return Model::Raz;
  if (m == "friese") return Model::Friese;
  return Model::Unknown;
}

[[noreturn]] void unknown_model(std::string_view routine) {
  fort::write(UNITS::nUnit_Err, "(/,1X,'Error - name of model (',A,') not recognised. Stop in',/,1X,'routine ',A,'.')",
              fort::trim(MODELDEFINITION::ModelName), routine);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// ------------------------------------------------------------ liquid water, "friese"
// Each range returns G and H at T; the lower ranges start from the values of
// the range above at the joining temperature, so both are continuous there.

constexpr real kWaterTr = 298.15Q;
constexpr real kWaterG = -237129.0Q;
constexpr real kWaterH = -285830.0Q;
constexpr real kCPA = 295.1612Q, kCPB = -1.540498Q, kCPC = 0.0027023Q;

struct ThermoJoin {
  real G = 0, H = 0;
};

void GEFGT273(real& G, real& H, real T) {
  const real Tr = kWaterTr;
  G = gibbs_integral(T, ThermoSet{Tr, kWaterG, kWaterH, kCPA, kCPB, kCPC, 0.0Q});
  H = kWaterH + kCPA * (T - Tr) + kCPB * (T * T - Tr * Tr) / 2.0Q + kCPC * (fort::ipow(T, 3) - fort::ipow(Tr, 3)) / 3.0Q;
}

// Supercooled water from 231 K up to 273.15 K:
// Cp = A + B T + C / sqrt(T) + D / T + E / T^1.5.
void GEFGT231(real& G, real& H, real T) {
  constexpr real Tr = 273.15Q;
  constexpr real APAR = -2026733.8Q, BPAR = 754.57483Q, CPAR = 66430774.0Q, DPAR = -816477360.0Q,
                 EPAR = 3567950900.0Q;
  // G and H of the range above at the join; the same numbers every call.
  static const ThermoJoin join = [] {
    ThermoJoin j;
    GEFGT273(j.G, j.H, Tr);
    return j;
  }();
  const real GEFTR = join.G, HFTR = join.H;
  const real sT = fort::sqrt(T), sTr = fort::sqrt(Tr), lnr = fort::log(T / Tr);
  const real dH = APAR * (T - Tr) + BPAR * (T * T - Tr * Tr) / 2.0Q + 2.0Q * CPAR * (sT - sTr) + DPAR * lnr -
                  2.0Q * EPAR * (1.0Q / sT - 1.0Q / sTr);
  const real TJ = APAR * (T * lnr + Tr - T) + BPAR * (T * T - 2.0Q * Tr * T + Tr * Tr) / 2.0Q +
                  2.0Q * CPAR * (T / sTr - 2.0Q * sT + sTr) + DPAR * (T / Tr - 1.0Q - lnr) -
                  2.0Q * EPAR * (1.0Q / sTr - (2.0Q / 3.0Q) / sT - (1.0Q / 3.0Q) * T / (Tr * sTr));
  G = GEFTR * T / Tr - HFTR * (T / Tr - 1.0Q) - TJ;
  H = HFTR + dH;
}

// Supercooled water from 166.999 K up to 231 K: Cp a polynomial of degree 7.
void GEFGT167(real& G, real& H, real T) {
  constexpr real Tr = 231.0Q;
  constexpr real P[8] = {38565.2Q,      -635.6299Q,   0.964911Q,     0.03646245Q,
                         -0.0002189861Q, 4.197441e-8Q, 2.456321e-9Q, -4.839049e-12Q};
  static const ThermoJoin join = [] {
    ThermoJoin j;
    GEFGT231(j.G, j.H, Tr);
    return j;
  }();
  const real GEFTR = join.G, HFTR = join.H;
  const real lnr = fort::log(T / Tr);
  real dH = 0.0Q;
  for (int64 n = 1; n <= 8; ++n) {
    dH += (840.0Q / static_cast<real>(n)) * P[n - 1] * (fort::ipow(T, n) - fort::ipow(Tr, n));
  }
  dH = dH / 840.0Q;
  real TJ = P[0] * (T * lnr + Tr - T);
  for (int64 n = 1; n <= 7; ++n) {
    const real rn = static_cast<real>(n);
    TJ += P[n] *
          (fort::ipow(T, n + 1) - (rn + 1.0Q) * fort::ipow(Tr, n) * T + rn * fort::ipow(Tr, n + 1)) /
          (rn * (rn + 1.0Q));
  }
  G = GEFTR * T / Tr - HFTR * (T / Tr - 1.0Q) - TJ;
  H = HFTR + dH;
}

// Murphy-Koop correlation of the vapour pressure over liquid water, ln(p / Pa).
real ln_p_water_mk(real T) {
  const real lnT = fort::log(T);
  return 54.842763Q - 6763.22Q / T - 4.21Q * lnT + 0.000367Q * T +
         fort::tanh(0.0415Q * (T - 218.8Q)) * (53.878Q - 1331.22Q / T - 9.44523Q * lnT + 0.014025Q * T);
}

fort::FArray<bool, 2> make_gef_same() {
  fort::FArray<bool, 2> same("GEF_SAME", 9, 60);
  same.fill(true);
  same(2, 6) = same(7, 6) = false;  // OH-
  same(3, 1) = same(8, 1) = false;  // water
  for (int64 s = 1; s <= 30; ++s) same(4, s) = false;
  for (int64 s = 1; s <= 6; ++s) same(5, s) = false;
  return same;
}

}  // namespace

fort::FArray<bool, 2> GEF_SAME = make_gef_same();

// ------------------------------------------------------------ Gibbs energies

real GIBBS_ENERGY_FORMATION(real T, int64 iType, int64 iSpecies) {
  switch (model_kind()) {
    case Model::Raz:
      return GIBBSENERGY_RAZ(T, iType, iSpecies);
    case Model::Friese:
      return GIBBSENERGY_FRIESE(T, iType, iSpecies);
    case Model::Unknown:
      break;
  }
  unknown_model("GibbsEnergy");
}

real GIBBSENERGY_RAZ(real T, int64 iType, int64 iSpecies) {
  if (iType == 4 && iSpecies == 13 && T < 256.2Q) return gibbs_integral(T, kNH4NO3Low);
  if (iType == 4 && iSpecies == 13 && T > 305.38Q) return gibbs_integral(T, kNH4NO3High);
  if (iType == 5 && iSpecies == 1 && T < 275.15Q) return gibbs_integral(T, kH2OgLow);
  if (iType == 4 && iSpecies == 1) return gibbs_integral(T, kIce);
  const real G0 = THERMODATA::G_SPECIES_R(iType, iSpecies);
  if (fort::abs(G0 + 99.0Q) < 1.0e-5Q) return -99.0Q;
  const ThermoSet d{Tref,
                    G0,
                    THERMODATA::H_SPECIES_R(iType, iSpecies),
                    THERMODATA::CP_SPECIES_R(iType, iSpecies, 1),
                    THERMODATA::CP_SPECIES_R(iType, iSpecies, 2),
                    THERMODATA::CP_SPECIES_R(iType, iSpecies, 3),
                    THERMODATA::CP_SPECIES_R(iType, iSpecies, 4)};
  return gibbs_integral(T, d);
}

real GIBBSENERGY_FRIESE(real T, int64 iType, int64 iSpecies) {
  using namespace CHEMMODEL_RELATED;
  if (!INFRIESEMODEL(iType, iSpecies)) return -99.0Q;
  if (GEF_SAME(iType, iSpecies)) return GIBBSENERGY_RAZ(T, iType, iSpecies);
  if ((iType == 2 || iType == 7) && iSpecies == 6) {
    // OH- from the mole-fraction constant of water dissociation: ln(1.002e-14)
    // - 2 ln(55.508681), dH/R with dH = 55814.56 J/mol, dCp/R with dCp = -223.844 J/(mol K).
    const real Tr = 298.15Q;
    const real lnKw = (-40.26727214512465Q + 6712.999134032522Q * (1.0Q / Tr - 1.0Q / T)) +
                      (-26.92244780140479Q) * ((Tr / T - 1.0Q) + fort::log(T / Tr));
    return -(R * T) * lnKw + GEFWATER_FRIESE(T);
  }
  if ((iType == 3 || iType == 8) && iSpecies == 1) return GEFWATER_FRIESE(T);
  if (iType == 5 && iSpecies == 1) {
    // Vapour in equilibrium with the liquid at its saturation pressure (atm).
    return -(R * T) * fort::log(PH2O_WATER_FRIESE(T)) + GEFWATER_FRIESE(T);
  }
  if (iType == 4 && iSpecies == 1) return GEFICE_FRIESE(T);
  if (iType == 4 || iType == 5) {
    const real K = (iType == 4) ? CALCKEQLSOLID(T, iSpecies) : CALCKEQLGAS(T, iSpecies);
    const int64 n = GETREACTIONNUMBER(iType, iSpecies);
    real sum = 0.0Q;
    for (int64 i = 1; i <= 4; ++i) {
      int64 t, s, nu;
      GETREACTANT(t, s, nu, i, n);
      if (t == 99) continue;
      const real G = GIBBSENERGY_FRIESE(T, t, s);
      // A reactant without data leaves the product without data too (never
      // the case for the built-in reactions).
      if (fort::abs(G + 99.0Q) < 1.0e-5Q) return -99.0Q;
      sum += static_cast<real>(nu) * G;
    }
    return (-(R * T) * fort::log(K) + sum) / GETSTOICHPRODUCT(n);
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - input species (',I2,',',I2,') is in the Friese',/,1X,"
              "'model but no Gibbs energy has been assigned. Stop in',/,1X,'routine GibbsEnergy_Friese.')",
              iType, iSpecies);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

real GEFWATER_FRIESE(real T) {
  real G, H;
  if (T >= 273.15Q) {
    GEFGT273(G, H, T);
  } else if (T >= 231.0Q) {
    GEFGT231(G, H, T);
  } else if (T >= 166.999Q) {
    GEFGT167(G, H, T);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - minimum permitted T is ',F6.2,' K. Stop in routine',/,1X,'GefWater_Friese.')",
                166.999Q);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  return G;
}

real GEFICE_FRIESE(real T) {
  constexpr real Tmin = 149.999Q;
  if (T < Tmin) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - temperature (',F6.2,') is less than Tmin (',F6.2,').',/,1X,"
                "'Stop in routine GefIce_Friese.')",
                T, Tmin);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  constexpr real Tr = 273.15Q, GEFTR = -241294.330406Q, HFTR = -293736.15Q;
  // Cp = c1 + c2 T + c3 T^2 + c4 T^3 + c5 T^4
  constexpr real c[5] = {-1.337802Q, 0.250984Q, -0.00111185Q, 3.889942e-6Q, -4.572352e-9Q};
  constexpr real divisor[4] = {R2, R6, R12, R20};  // n (n + 1) R
  const real TrT1 = Tr / T - 1.0Q;
  real sum = (HFTR / R) * (1.0Q / Tr - 1.0Q / T) + (c[0] / R) * (TrT1 + fort::log(T / Tr));
  for (int64 n = 1; n <= 4; ++n) {
    const real Trn = fort::ipow(Tr, n);
    sum += (c[n] / divisor[n - 1]) * (static_cast<real>(n) * Trn * TrT1 + fort::ipow(T, n) - Trn);
  }
  return GEFTR * T / Tr - R * T * sum;
}

// ------------------------------------------------------------ vapour pressures

namespace {
// The formula of the current model type.
real by_model(real T, real (*raz)(real), real (*friese)(real), std::string_view routine) {
  switch (model_kind()) {
    case Model::Raz:
      return raz(T);
    case Model::Friese:
      return friese(T);
    case Model::Unknown:
      break;
  }
  unknown_model(routine);
}
}  // namespace

real PH2O_WATER(real T) { return by_model(T, PH2O_WATER_RAZ, PH2O_WATER_FRIESE, "pH2O_Water"); }

real PH2O_ICE(real T) { return by_model(T, PH2O_ICE_RAZ, PH2O_ICE_FRIESE, "pH2O_Ice"); }

real PH2O_WATER_RAZ(real T) {
  const real Gliquid = GIBBSENERGY_RAZ(T, 3, 1);
  const real Gvapour = GIBBSENERGY_RAZ(T, 5, 1);
  return fort::exp(-(Gvapour - Gliquid) / (R * T));
}

real PH2O_ICE_RAZ(real T) {
  const real Gice = GIBBSENERGY_RAZ(T, 4, 1);
  const real Gvapour = GIBBSENERGY_RAZ(T, 5, 1);
  return fort::exp(-(Gvapour - Gice) / (R * T));
}

real PH2O_WATER_FRIESE(real T) { return fort::exp(ln_p_water_mk(T)) / 101325.0Q; }

real PH2O_ICE_FRIESE(real T) {
  const real Gvapour = GIBBSENERGY_FRIESE(T, 5, 1);
  const real Gice = GEFICE_FRIESE(T);
  return fort::exp(-(Gvapour - Gice) / (R * T));
}

}  // namespace CHEMMODEL_ROUTINES
