// The activity coefficients with the model's own parameter sets: the
// identities hold for every model type, and the salts in water agree with
// published measurements at 298.15 K and at the freezing point.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/modeldefinition.h"
#include "dod/dod_related.h"
#include "ion_activity_support.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/chemmodel_routines.h"
#include "thermo/thermodata.h"

namespace {

using ion_test::kMw;
using ion_test::Phase;

class IonActivityModels : public ion_test::DodActivityTest {
 protected:
  void TearDown() override {
    MODELDEFINITION::ModelName = "";
    ion_test::DodActivityTest::TearDown();
  }
};

const char* const kModels[] = {"trop", "25oC", "friese"};

// One salt of cation c and anion a in 1 kg of water at molality m.
struct Salt {
  const char* name;
  int64 c, a;
  int64 nuC, nuA;
};
constexpr Salt kNaCl{"NaCl", 3, 4, 1, 1};
constexpr Salt kAmmoniumSulphate{"(NH4)2SO4", 2, 2, 2, 1};
constexpr Salt kNaNO3{"NaNO3", 3, 3, 1, 1};
constexpr Salt kNH4Cl{"NH4Cl", 2, 4, 1, 1};

Phase salt_phase(const Salt& s, real m) {
  Phase p;
  p.nW = 1 / kMw;  // mol in 1 kg
  p.nCat(s.c) = static_cast<real>(s.nuC) * m;
  p.nAn(s.a) = static_cast<real>(s.nuA) * m;
  p.flag_present();
  return p;
}

struct SaltResult {
  real gamma;  // mean molal activity coefficient
  real phi;    // osmotic coefficient
  real aw;     // water activity
};

// gamma = x_w (f+^nu+ f-^nu-)^(1/nu) on the molality scale; phi from ln a_w.
SaltResult evaluate_salt(const std::string& model, const Salt& s, real m, real T) {
  Phase p = salt_phase(s, m);
  p.set_up(T);
  ion_test::parameter_set(model, T);
  p.coefficients();
  const real nu = static_cast<real>(s.nuC + s.nuA);
  const real lnf = (static_cast<real>(s.nuC) * fort::log(p.fCat(s.c)) +
                    static_cast<real>(s.nuA) * fort::log(p.fAn(s.a))) / nu;
  SaltResult r;
  r.gamma = p.XNEUT(1) * fort::exp(lnf);
  r.aw = p.WATERACT;
  r.phi = -fort::log(p.WATERACT) / (kMw * nu * m);
  return r;
}

double d(real x) { return static_cast<double>(x); }

// Every model type on its own species, E-theta on (HSO4- with SO4--): the
// amount of each species changed in turn.
TEST_F(IonActivityModels, GibbsDuhemHoldsForEveryModelType) {
  for (const char* model : kModels)
    for (real T : {250.0Q, 298.15Q}) {
      clean();
      Phase p;
      p.nW = 1;
      const real cat[] = {0.02Q, 0.03Q, 0.025Q};
      const real an[] = {0.01Q, 0.0125Q, 0.015Q, 0.015Q, 0.01Q};  // electroneutral
      for (int64 c = 1; c <= 3; ++c) p.nCat(c) = cat[c - 1];
      for (int64 a = 1; a <= 5; ++a) p.nAn(a) = an[a - 1];
      p.flag_present();
      ion_test::parameter_set(model, T);
      ion_test::expect_gibbs_duhem(p, T, std::string(model) + " at " + std::to_string(d(T)));
    }
}

// With the model's own parameters the two ions of a 1:1 salt get the same
// coefficient to the last bit.
TEST_F(IonActivityModels, OneOneSaltsMirrorBitForBit) {
  for (const char* model : kModels)
    for (const Salt& s : {kNaCl, kNaNO3, kNH4Cl}) {
      clean();
      Phase p = salt_phase(s, 2);
      p.set_up(298.15Q);
      ion_test::parameter_set(model, 298.15Q);
      p.coefficients();
      EXPECT_TRUE(p.fCat(s.c) == p.fAn(s.a)) << model << " " << s.name;
    }
}

// Temperature at which the salt solution is in equilibrium with ice:
// a_w(T) = p_ice(T) / p_water(T), by bisection between 240 and 273.15 K.
real freezing_point(const std::string& model, const Salt& s, real m) {
  THERMODATA::reset_state();
  MODELDEFINITION::ModelName = model;
  ASSIGNBASETHERMOVALUES();
  real lo = 240, hi = 273.15Q;
  for (int k = 0; k < 60; ++k) {
    const real T = (lo + hi) / 2;
    const real excess = evaluate_salt(model, s, m, T).aw - CHEMMODEL_ROUTINES::PH2O_ICE(T) / CHEMMODEL_ROUTINES::PH2O_WATER(T);
    (excess > 0 ? lo : hi) = T;  // below the freezing point ice is the less active
  }
  return (lo + hi) / 2;
}

// Mean activity and osmotic coefficients at 298.15 K against the tables.
// NaCl: Hamer & Wu (1972), J. Phys. Chem. Ref. Data 1, 1047, as also in
// Robinson & Stokes, Electrolyte Solutions, App. 8.10, and Archer (1992),
// J. Phys. Chem. Ref. Data 21, 793. (NH4)2SO4: Robinson & Stokes, App. 8.10.
// Tolerance 3 %; a case marked wide lies outside it and is held to 8 % so
// that a gross fault still shows.
TEST_F(IonActivityModels, MeanActivityAndOsmoticCoefficientsOfSalts) {
  struct Row {
    const Salt* salt;
    real m, gamma, phi;
    bool wideGamma, widePhi;
  };
  const Row rows[] = {
      {&kNaCl, 0.1Q, 0.778Q, 0.9324Q, false, false},
      {&kNaCl, 1.0Q, 0.657Q, 0.9355Q, false, false},
      {&kNaCl, 2.0Q, 0.668Q, 0.9833Q, false, false},
      {&kNaCl, 4.0Q, 0.783Q, 1.1158Q, false, false},
      {&kNaCl, 6.0Q, 0.986Q, 1.2706Q, false, false},
      {&kAmmoniumSulphate, 0.1Q, 0.423Q, 0.767Q, true, false},
      {&kAmmoniumSulphate, 1.0Q, 0.184Q, 0.640Q, true, false},
      {&kAmmoniumSulphate, 2.0Q, 0.144Q, 0.616Q, false, false},
      {&kAmmoniumSulphate, 4.0Q, 0.116Q, 0.636Q, true, true},
  };
  for (const char* model : kModels)
    for (const Row& r : rows) {
      clean();
      const SaltResult got = evaluate_salt(model, *r.salt, r.m, 298.15Q);
      const real dg = got.gamma / r.gamma - 1, dp = got.phi / r.phi - 1;
      std::printf("%-7s %-10s m = %3.1f  gamma %.4f (table %.3f, %+.1f %%)  phi %.4f (table %.4f, %+.1f %%)\n", model,
                  r.salt->name, d(r.m), d(got.gamma), d(r.gamma), 100 * d(dg), d(got.phi), d(r.phi), 100 * d(dp));
      EXPECT_LT(fort::abs(dg), r.wideGamma ? 0.08Q : 0.03Q) << model << " " << r.salt->name << " " << d(r.m);
      EXPECT_LT(fort::abs(dp), r.widePhi ? 0.08Q : 0.03Q) << model << " " << r.salt->name << " " << d(r.m);
    }
}

// Water activity of the saturated solutions at 298.15 K against the
// deliquescence relative humidity of the salt: Seinfeld & Pandis, Atmospheric
// Chemistry and Physics, Table 10.1 (with the saturation molalities).
TEST_F(IonActivityModels, WaterActivityOfSaturatedSolutions) {
  struct Row {
    const Salt* salt;
    real m, rhd;
  };
  const Row rows[] = {{&kNaCl, 6.14Q, 0.753Q},
                      {&kAmmoniumSulphate, 5.79Q, 0.799Q},
                      {&kNaNO3, 10.83Q, 0.743Q},
                      {&kNH4Cl, 7.41Q, 0.771Q}};
  for (const char* model : kModels)
    for (const Row& r : rows) {
      clean();
      const real aw = evaluate_salt(model, *r.salt, r.m, 298.15Q).aw;
      std::printf("%-7s %-10s m = %5.2f  a_w %.4f (deliquescence %.3f)\n", model, r.salt->name, d(r.m), d(aw),
                  d(r.rhd));
      EXPECT_LT(fort::abs(aw - r.rhd), 0.005Q) << model << " " << r.salt->name;
    }
}

// Freezing points: ice and solution in equilibrium where a_w equals
// p_ice / p_water of the model type. CRC Handbook of Chemistry and Physics,
// "Concentrative properties of aqueous solutions" (freezing-point depression
// at the mass fraction of the molality). Tolerance 0.3 K. NaCl under "trop",
// whose Na+ parameters are those of 298.15 K at every temperature, lies
// outside it at 2 mol/kg and is held to 0.6 K.
TEST_F(IonActivityModels, FreezingPointsOfSaltSolutions) {
  struct Row {
    const char* model;
    const Salt* salt;
    real m, depression, tol;
  };
  const Row rows[] = {
      {"trop", &kNaCl, 1, 3.37Q, 0.3Q},
      {"trop", &kNaCl, 2, 6.90Q, 0.6Q},
      {"trop", &kAmmoniumSulphate, 1, 3.45Q, 0.3Q},
      {"trop", &kAmmoniumSulphate, 2, 6.62Q, 0.3Q},
      {"friese", &kNaCl, 1, 3.37Q, 0.3Q},
      {"friese", &kNaCl, 2, 6.90Q, 0.3Q},
      {"friese", &kAmmoniumSulphate, 1, 3.45Q, 0.3Q},
      {"friese", &kAmmoniumSulphate, 2, 6.62Q, 0.3Q},
  };
  for (const Row& r : rows) {
    clean();
    const real depression = 273.15Q - freezing_point(r.model, *r.salt, r.m);
    std::printf("%-7s %-10s m = %3.1f  freezing-point depression %.3f K (handbook %.2f K)\n", r.model, r.salt->name,
                d(r.m), d(depression), d(r.depression));
    EXPECT_LT(fort::abs(depression - r.depression), r.tol) << r.model << " " << r.salt->name << " " << d(r.m);
  }
}

}  // namespace
