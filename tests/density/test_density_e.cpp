// The electrolyte store, its dispatchers, the low-temperature extrapolation,
// the reference densities and composition functions, and the Vphi family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "density/density_e.h"
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "density/spline_routines.h"

namespace {

using namespace DENSITY_E;
using eraz_test::capture_stop;

// EXPECT_NEAR works in double, so a tolerance far below double resolution (1e-25, 0) demands the
// two values be equal once rounded to double.
double d(real x) { return static_cast<double>(x); }

class Electrolytes : public ::testing::Test {
 protected:
  // Both modules are reset before each test so results do not depend on what earlier tests left in
  // their state.
  void SetUp() override {
    DENSITY_RELATED::reset_state();
    SPLINE_ROUTINES::reset_state();
  }
};

TEST_F(Electrolytes, StoreRowsCarryTheirSaltTypeFactors) {
  real zm, zx, vm, vx, vmx, tmin, tmax, ref, delta, f[6], mm;
  char name[20];
  // Outputs come in store order: charges, ion counts, total ions per formula unit, temperature
  // limits, reference weight fraction, blend half-width, six factors, molar mass, name; a nullptr
  // or omitted argument is not written.
  GET_E_PROPERTY(9, &zm, &zx, &vm, &vx, &vmx, &tmin, &tmax, &ref, &delta, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                 &mm, std::span<char>(name, 20));
  EXPECT_TRUE(zm == 1 && zx == 1 && vm == 1 && vx == 1 && vmx == 2);
  EXPECT_TRUE(mm == 36.4609Q && tmin == 150 && tmax == 333.15Q && ref == 0.233Q && delta == 0.002Q);
  // The name is blank-padded to the full width of the span passed, here "HCl" plus 17 blanks.
  EXPECT_EQ(std::string(name, 20), "HCl                 ");
  GET_E_PROPERTY(3, &zm, &zx, &vm, &vx, &vmx, nullptr, nullptr, nullptr, nullptr, &f[0], &f[1], &f[2], &f[3], &f[4],
                 &f[5]);
  // The last factor is stored rounded to seven digits, so it is compared with 0.3333333 rather
  // than with one third.
  EXPECT_TRUE(zx == 2 && vm == 2 && vmx == 3 && f[5] == 0.3333333Q);
  // The factors follow from the charges: ionic strength per ion and per formula
  // unit, and equivalents per formula unit.
  for (int64 id = 1; id <= 17; ++id) {
    GET_E_PROPERTY(id, &zm, &zx, &vm, &vx, &vmx, nullptr, nullptr, nullptr, nullptr, &f[0], &f[1], &f[2], &f[3],
                   &f[4], &f[5]);
    // Worked example for id 3 (zm 1, zx 2, vm 2, vx 1): half = 0.5*(2*1 + 1*4) = 3, so f[0] = 3/3
    // = 1, f[2] = 3 and f[4] = 2.
    const real half = 0.5Q * (vm * zm * zm + vx * zx * zx);
    EXPECT_TRUE(f[0] == half / vmx && f[2] == half && f[4] == vm * zm && vmx == vm + vx) << id;
  }
  char longName[30];
  GET_E_PROPERTY(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, std::span<char>(longName, 30));
  // A 30-character buffer receives the 9-character name followed by 21 blanks.
  EXPECT_EQ(std::string(longName, 30), "(NH4)2SO4" + std::string(21, ' '));
}

TEST_F(Electrolytes, DispatchersRefuseElectrolytesWithoutTheModel) {
  real v = 0, r = 0;
  using Lines = std::vector<std::string>;
  // capture_stop collects the stop message as records instead of ending the run; these messages
  // open with an empty record, and the solute number is printed two wide.
  EXPECT_EQ(capture_stop([&] { CALCDIRECTRHO(12, 298.15Q, 0.1Q, 80.9119Q, v, r); }).records,
            (Lines{"", " Error - electrolyte HBr (solute 12) does not",
                   " have a direct density calculation. Stop in routine", " CalcDirectRho."}));
  EXPECT_EQ(capture_stop([&] { CALCRHOREFERENCE(1, 250, 0.1Q, 115.1098Q, v, r); }).records,
            (Lines{"", " Error - electrolyte NH4HSO4 (solute  1) does not",
                   " have a reference density calculation. Stop in routine", " CalcRhoReference."}));
  EXPECT_EQ(capture_stop([&] { FNCYVAR(17, 0.1Q, 0.2Q, 39.9972Q); }).records,
            (Lines{"", " Error - electrolyte NaOH (solute 17) does not",
                   " have a fncYvar calculation. Stop in routine fncYvar."}));
  const char* routines[] = {"CalcVphi.", "CalcDirectRho.", "CalcRhoReference.", "fncYvar."};
  // Id 18 has no row in the store, so each of the four dispatchers reports it by number and names
  // itself at the end of the message.
  for (int k = 0; k < 4; ++k) {
    const auto s = capture_stop([&] {
      if (k == 0) CALCVPHI(18, 298.15Q, 0.1Q, 17.0Q, v, r);
      if (k == 1) CALCDIRECTRHO(18, 298.15Q, 0.1Q, 17.0Q, v, r);
      if (k == 2) CALCRHOREFERENCE(18, 250, 0.1Q, 17.0Q, v, r);
      if (k == 3) FNCYVAR(18, 0.1Q, 0.2Q, 17.0Q);
    });
    EXPECT_EQ(s.records, (Lines{"", " Error - electrolyte solute number 18 is not",
                                std::string(" recognised. Stop in routine ") + routines[k]}))
        << k;
  }
}

// ------------------------------------------------------------------ reference densities and Y

TEST_F(Electrolytes, CompositionFunctionsAtZeroAndAtTheReference) {
  using namespace SOLUTES_ROUTINES;
  struct Case {
    int64 id;
    real atZero, atRef, tol;
  };
  const Case cases[] = {{9, 2.2123323734Q, 1 - 4.247e-6Q, 1e-9Q},
                        {11, 3.6838347531Q, 1.011Q, 1e-3Q},
                        {4, 6.3754237805Q, 1.514Q, 1e-3Q}};
  for (const Case& c : cases) {
    real ref = 0, m = 0;
    GET_E_PROPERTY(c.id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ref, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, &m);
    // The composition function is compared exactly at zero weight fraction and to a per-row
    // tolerance at the reference fraction.
    EXPECT_TRUE(FNCYVAR(c.id, 0, ref, m) == c.atZero) << c.id;
    EXPECT_NEAR(d(FNCYVAR(c.id, ref, ref, m)), d(c.atRef), d(c.tol)) << c.id;
  }
  EXPECT_TRUE(FNCYVAR(3, 0, 0.17Q, 98.0794Q) == 1.947789Q);
  // For id 3 the third argument does not change the result, so 0.17 and 0.05 give the same value.
  EXPECT_TRUE(FNCYVAR(3, 0.1Q, 0.17Q, 98.0794Q) == FNCYVAR(3, 0.1Q, 0.05Q, 98.0794Q));
}

TEST_F(Electrolytes, ReferenceDensitiesBelowFreezing) {
  real v = 0, r = 0;
  // Rows are {id, temperature, expected density}; every row uses weight fraction 0.2 and molar
  // mass 100.
  const real cases[][3] = {{9, 250, 1.136Q}, {11, 250, 1.218Q}, {6, 250, 1.211Q}, {5, 250, 1.232Q}, {3, 200, 1.160Q}};
  for (const auto& c : cases) {
    CALCRHOREFERENCE(static_cast<int64>(c[0]), c[1], 0.2Q, 100, v, r);
    EXPECT_NEAR(d(r), d(c[2]), 1e-3) << d(c[0]);
    // The returned Vphi must turn back into the returned density through the same weight fraction
    // and molar mass.
    EXPECT_NEAR(d(DENSITY_RELATED::FNCDENSFROMVPHI(c[1], 0.2Q, 100, v)), d(r), 1e-28) << d(c[0]);
  }
}

// ------------------------------------------------------------------ Vphi family

TEST_F(Electrolytes, VphiFamilyAtThreeStates) {
  struct Case {
    int64 id;
    real at298, at310, at273;  // w = 0.1, 0.2 and 0.05; 0 where no checked value is known
  };
  const Case cases[] = {{9, 19.579Q, 20.497Q, 17.477Q},  {10, 38.066Q, 39.213Q, 35.681Q}, {6, 30.120Q, 0, 0},
                        {4, 59.642Q, 64.226Q, 52.288Q},  {7, 48.678Q, 50.014Q, 44.753Q}, {8, 30.445Q, 32.771Q, 24.861Q}};
  for (const Case& c : cases) {
    real m = 0, v = 0, r = 0;
    GET_E_PROPERTY(c.id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, &m);
    CALCVPHI(c.id, 298.15Q, 0.1Q, m, v, r);
    EXPECT_NEAR(d(v), d(c.at298), 6e-4) << c.id;
    // With tolerance 0 the density must equal, in double, the one rebuilt from the returned Vphi.
    EXPECT_NEAR(d(r), d(DENSITY_RELATED::FNCDENSFROMVPHI(298.15Q, 0.1Q, m, v)), 0) << c.id;
    // Rows with no checked value at 310 K test only the 298.15 K state.
    if (c.at310 == 0) continue;
    CALCVPHI(c.id, 310, 0.2Q, m, v, r);
    EXPECT_NEAR(d(v), d(c.at310), 6e-4) << c.id;
    CALCVPHI(c.id, 273.15Q, 0.05Q, m, v, r);
    EXPECT_NEAR(d(v), d(c.at273), 6e-4) << c.id;
  }
  // Infinite dilution: HCl's polynomial in the Celsius temperature, the others their value at 298.15 K.
  real v = 0, r = 0;
  CALCVPHI(9, 273.15Q, 0, 36.4609Q, v, r);
  // At 273.15 K the Celsius temperature is zero, so HCl's polynomial reduces to its constant term.
  EXPECT_TRUE(v == 16.3404Q);
  CALCVPHI(9, 298.15Q, 0, 36.4609Q, v, r);
  EXPECT_NEAR(d(v), 17.842, 1e-3);
  const real v25[][2] = {{10, 35.85Q}, {6, 29.35Q}, {4, 50.25Q}, {7, 47.2397Q}, {8, 28.137Q}};
  for (const auto& c : v25) {
    // The molar mass passed does not enter the infinite-dilution value, so any value (here 60)
    // will do.
    CALCVPHI(static_cast<int64>(c[0]), 298.15Q, 0, 60, v, r);
    EXPECT_NEAR(d(v), d(c[1]), 1e-25) << d(c[0]);
  }
}

// ------------------------------------------------------------------ low temperatures

// A Vphi model quadratic in T, for the extrapolation.
void quadratic_model(int64, real T, real w, real, real& VPHI, real& RHO) {
  // Same signature as the models EXTRAPVPHI calls back; at T = 300 the value is 20 + w, e.g. at T
  // = 250 and w = 0.1 it is 20.1 - 1.5 - 1 = 17.6.
  VPHI = 20 + w + 0.03Q * (T - 300) - 0.0004Q * (T - 300) * (T - 300);
  RHO = 0;
}

TEST_F(Electrolytes, ExtrapolationIsExactForAQuadraticModel) {
  for (real T : {150.0Q, 250.0Q, 273.0Q}) {
    real expected = 0, dum = 0;
    quadratic_model(0, T, 0.1Q, 0, expected, dum);
    // Extrapolating down from 310 K must reproduce the quadratic model at every temperature tried.
    EXPECT_NEAR(d(EXTRAPVPHI(quadratic_model, 9, T, 310, 0.1Q, 36.0Q)), d(expected), 1e-20) << d(T);
  }
  real atTr = 0, dum = 0;
  quadratic_model(0, 310, 0.1Q, 0, atTr, dum);
  // When the temperature equals the starting temperature the model value comes back unchanged.
  EXPECT_TRUE(EXTRAPVPHI(quadratic_model, 9, 310, 310, 0.1Q, 36.0Q) == atTr);
}

TEST_F(Electrolytes, H2SO4CorrectionSplinesAtTheirEnds) {
  // Weight fraction at the last knot (sqrt of 2.1 mol/kg as stored), a hair inside.
  const real m = 1.44913767461894Q * 1.44913767461894Q;
  // m is about 2.1 mol/kg, so w = 98.0794*m/(1000 + 98.0794*m) is about 0.1708; the factor 1 -
  // 1e-30 keeps it just inside the spline range.
  const real m21 = (98.0794Q * m / (1000 + 98.0794Q * m)) * (1 - 1e-30Q);
  EXPECT_TRUE(H2SO4DELTA(0, 98.0794Q) == 0.263788395569528Q);
  EXPECT_NEAR(d(H2SO4DELTA(m21, 98.0794Q)), -0.0213332158465138, 1e-12);
  EXPECT_TRUE(H2SO4DIFF(0, 98.0794Q) == 1.04709658304768e-13Q + 0.000991857161974848Q);
  // The difference spline ends at zero at its last knot.
  EXPECT_NEAR(d(H2SO4DIFF(m21, 98.0794Q)), 0, 1e-12);
}

TEST_F(Electrolytes, LowTemperatureVphiMeetsTheReferenceDensity) {
  // At the reference composition the correction makes the density that of the
  // reference correlation; with no electrolyte it is pure water.
  for (int64 id : {4, 6, 7, 8, 9, 10}) {
    real ref = 0, m = 0, v = 0, r = 0;
    GET_E_PROPERTY(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ref, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, &m);
    for (real T : {200.0Q, 250.0Q, 272.0Q}) {
      // Arguments are id, temperature, weight fraction, reference weight fraction, molar mass,
      // then Vphi and density outputs.
      CALCVPHILOWT(id, T, ref, ref, m, v, r);
      real vref = 0, rref = 0;
      CALCRHOREFERENCE(id, T, ref, m, vref, rref);
      EXPECT_NEAR(d(r), d(rref), 1e-25) << id << " " << d(T);
      // With no electrolyte the corrected low-temperature model returns the density of pure water.
      CALCVPHILOWT(id, T, 0, ref, m, v, r);
      EXPECT_NEAR(d(r), d(DENSITY_RELATED::DENSWATER(T)), 1e-28) << id << " " << d(T);
    }
  }
}

// ------------------------------------------------------------------ the binary solution

TEST_F(Electrolytes, BinarySolutionRefusesTemperaturesAmountsAndUndefinedCompositions) {
  real r = 0, v = 0;
  using Lines = std::vector<std::string>;
  // Any excess above the 333.15 K limit, however small, stops the run.
  EXPECT_EQ(capture_stop([&] { DENS_E_SOLUTE(333.1500001Q, 1, 10, 9, r, v); }).records,
            (Lines{"", " Error: the current temperature of 333.15 K is outside the",
                   " permitted range of 150.00 to 333.15 K for solute number", "  9 (HCl). Stop in routine Dens_E_Solute."}));
  EXPECT_EQ(capture_stop([&] { DENS_E_SOLUTE(298.15Q, -1, 10, 6, r, v); }).records,
            (Lines{"", " Error: either the number of solute moles (-0.1000E+01) or the",
                   " number of solvent moles ( 0.1000E+02) is less than zero. The",
                   " current solute is  6 (HNO3). Stop in routine", " Dens_E_Solute."}));
  // With no solute and no water the weight fraction is 0/0, printed as NaN, so no model can be
  // chosen; this message has no leading empty record.
  EXPECT_EQ(capture_stop([&] { DENS_E_SOLUTE(298.15Q, 0, 0, 9, r, v); }).records,
            (Lines{" Error - calculation type for solute HCl not determined.",
                   " Temperature = 298.15, wt. frac. in pure water =            NaN,",
                   " reference wt. frac. for this solute =  0.2330000E+00, delta for ",
                   " \"merge\" calculation is 0.0020. Stop in routine Dens_E_Solute."}));
  // The lower limit has a small tolerance, the upper none; a failing temperature is reported first.
  EXPECT_EQ(capture_stop([&] { DENS_E_SOLUTE(150 - 0.0000005Q, 0, 10, 9, r, v); }).status, -1);
  // Both the temperature and the solute amount are out of range here; the message checked is about
  // temperature.
  EXPECT_NE(capture_stop([&] { DENS_E_SOLUTE(149.99Q, -1, 10, 9, r, v); }).records.at(1).find("temperature"),
            std::string::npos);
}

TEST_F(Electrolytes, NoElectrolyteGivesPureWater) {
  real r = 0, v = 0;
  for (int64 id : {4, 6, 9}) {
    for (real T : {250.0Q, 273.15Q, 298.15Q}) {
      // Zero solute moles give the density of water for every electrolyte and temperature tried,
      // including below freezing.
      DENS_E_SOLUTE(T, 0, 55.5Q, id, r, v);
      EXPECT_NEAR(d(r), d(DENSITY_RELATED::DENSWATER(T)), 1e-28) << id << " " << d(T);
    }
  }
}

}  // namespace
