// Makes the molality table of the ZSR water estimate, MOLALITIES_ZSR_R, from
// this program's own ion-interaction model, and writes it as the C++ source
// src/thermo/reference2_zsr.cpp.
//
//   make_zsr_table OUTPUT.cpp  > comparison.txt
//
// For each component alone in water (H2SO4 speciated into H+, HSO4- and
// SO4--; every other component fully dissociated) the model gives the
// molality whose water activity equals each grid humidity: model type "trop"
// at the four grid temperatures for H2SO4, HNO3, HCl, (NH4)2SO4, NH4NO3 and
// HBr; "25oC" at 298.15 K for the rows of NH4Cl, Na2SO4, NaNO3 and NaCl,
// which serve every temperature. The fixed values (the telling points, the
// NaCl and NH3 rows, zeros at RH 1) are stored exactly as given; between two
// fixed points of a row the model's value is scaled by a factor running
// linearly in RH between (fixed / model) at the two points, so every row goes
// through its fixed values. Where the model has no value (no root) the value
// is interpolated monotonically (PCHIP in ln m against RH). Every stored value
// is rounded to at most 7 significant digits and 5 decimals. Standard output
// receives the model's own values at the fixed points beside the fixed ones.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/modeldefinition.h"
#include "dod/dod_ion_activity.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/fformat.h"
#include "platform/real.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/equilibria_routines.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/thermodata.h"

namespace {

using fort::FArray;

constexpr int kRh = 57;
constexpr real kWaterMolPerKg = 55.508681Q;
constexpr real kTemps[4] = {180, 230, 280, 330};
constexpr int kFixedK[6] = {1, 6, 26, 46, 52, 56};  // RH 0.01, 0.1, 0.5, 0.9, 0.99, 0.998

// The telling values: component, temperature point (0: all), values at kFixedK.
struct Telling {
  int c, t;
  real m[6];
};
const Telling kTelling[] = {
    {2, 1, {22.76Q, 13.14Q, 6.01Q, 2.42Q, 0.3171Q, 0.05499Q}},
    {2, 2, {27.28Q, 15.13Q, 6.518Q, 2.161Q, 0.2745Q, 0.04919Q}},
    {2, 3, {32.92Q, 17.52Q, 7.396Q, 2.19Q, 0.2738Q, 0.05132Q}},
    {2, 4, {40.28Q, 20.2Q, 8.298Q, 2.295Q, 0.2901Q, 0.05635Q}},
    {3, 1, {60.52Q, 24.69Q, 11.14Q, 3.75Q, 0.3413Q, 0.06068Q}},
    {3, 2, {89.29Q, 30.67Q, 11.21Q, 2.777Q, 0.3064Q, 0.05913Q}},
    {3, 3, {137.1Q, 40.82Q, 12.31Q, 2.637Q, 0.2988Q, 0.05873Q}},
    {3, 4, {183.2Q, 55.36Q, 14.39Q, 2.678Q, 0.2998Q, 0.05896Q}},
    {4, 1, {24.35Q, 15.31Q, 7.346Q, 2.201Q, 0.2892Q, 0.05742Q}},
    {4, 2, {28.88Q, 16.74Q, 7.757Q, 2.246Q, 0.2883Q, 0.05811Q}},
    {4, 3, {37.29Q, 18.92Q, 8.302Q, 2.327Q, 0.2909Q, 0.05845Q}},
    {4, 4, {78.72Q, 22.99Q, 9.046Q, 2.433Q, 0.2957Q, 0.05891Q}},
    {6, 1, {5070.0Q, 385.4Q, 16.25Q, 3.231Q, 0.2777Q, 0.0434Q}},
    {6, 2, {2917.0Q, 199.4Q, 15.82Q, 3.266Q, 0.2773Q, 0.0451Q}},
    {6, 3, {4906.0Q, 331.8Q, 15.93Q, 3.077Q, 0.2604Q, 0.0449Q}},
    {6, 4, {27460.0Q, 2453.0Q, 18.69Q, 3.069Q, 0.2616Q, 0.0455Q}},
    {7, 1, {30900.0Q, 2832.0Q, 293.0Q, 18.93Q, 0.351Q, 0.05942Q}},
    {7, 2, {10750.0Q, 934.2Q, 73.85Q, 7.118Q, 0.3356Q, 0.05999Q}},
    {7, 3, {5724.0Q, 494.9Q, 46.53Q, 4.436Q, 0.32Q, 0.05965Q}},
    {7, 4, {4929.0Q, 420.9Q, 38.03Q, 3.822Q, 0.3154Q, 0.05971Q}},
    {8, 0, {14990.0Q, 1209.0Q, 21.65Q, 3.137Q, 0.3082Q, 0.05931Q}},
    {9, 0, {58.13Q, 24.1Q, 9.886Q, 2.926Q, 0.2522Q, 0.04454Q}},
    {10, 0, {5955.0Q, 394.5Q, 25.52Q, 3.639Q, 0.3146Q, 0.05965Q}},
    {11, 0, {57.16Q, 28.16Q, 11.5Q, 2.822Q, 0.303Q, 0.05908Q}},
    {12, 1, {18.457Q, 12.9768Q, 7.004Q, 2.2203Q, 0.2947Q, 0.0578Q}},
    {12, 2, {21.4688Q, 14.2769Q, 7.2771Q, 2.1888Q, 0.2876Q, 0.0581Q}},
    {12, 3, {25.2982Q, 15.812Q, 7.6446Q, 2.223Q, 0.2875Q, 0.0584Q}},
    {12, 4, {29.8017Q, 17.6131Q, 8.1446Q, 2.292Q, 0.2911Q, 0.0586Q}},
};
// H2SO4 at RH 0.02 and 0.04 at 180 and 330 K.
struct Extra {
  int c, t, k;
  real m;
};
const Extra kExtra[] = {{2, 1, 2, 19.82Q}, {2, 1, 3, 16.94Q}, {2, 4, 2, 33.51Q}, {2, 4, 3, 27.44Q}};
// NaCl, every grid point.
const real kNaCl[kRh] = {57.16Q, 47.09Q, 38.34Q, 33.68Q, 30.53Q, 28.16Q, 26.27Q, 24.69Q, 23.33Q, 22.14Q, 21.08Q, 20.11Q,
                         19.24Q, 18.43Q, 17.67Q, 16.97Q, 16.31Q, 15.68Q, 15.08Q, 14.51Q, 13.96Q, 13.44Q, 12.93Q, 12.44Q,
                         11.96Q, 11.5Q,  11.04Q, 10.6Q,  10.16Q, 9.735Q, 9.312Q, 8.893Q, 8.478Q, 8.065Q, 7.654Q, 7.243Q,
                         6.831Q, 6.416Q, 5.998Q, 5.575Q, 5.145Q, 4.707Q, 4.258Q, 3.795Q, 3.318Q, 2.822Q, 2.305Q, 1.764Q,
                         1.198Q, 0.6067Q, 0.4553Q, 0.303Q, 0.2419Q, 0.1807Q, 0.1197Q, 0.05908Q, 0};

// The ions of one mole of each component: (cation, count), (anion, count).
struct Salt {
  int cation, nu_c, anion, nu_a;
};
// Cations 1 H+, 2 NH4+, 3 Na+; anions 2 SO4--, 3 NO3-, 4 Cl-, 5 Br-.
const Salt kSalts[13] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 2, 1}, {1, 1, 3, 1}, {1, 1, 4, 1}, {0, 0, 0, 0},
                         {2, 2, 2, 1}, {2, 1, 3, 1}, {2, 1, 4, 1}, {3, 2, 2, 1}, {3, 1, 3, 1}, {3, 1, 4, 1},
                         {1, 1, 5, 1}};

struct Model {
  FArray<real, 1> XCAT{"XCAT", 13}, XAN{"XAN", 26}, XNEUT{"XNEUT", 22};
  FArray<int64, 1> ICAT{"ICAT", 13}, IAN{"IAN", 26}, INEUT{"INEUT", 22};
  FArray<real, 1> fCat{"fCat", 13}, fAn{"fAn", 26}, fNeut{"fNeut", 22};
  FArray<int64, 1> LIMITS{"NMAXNONZERO", 3};
  real T = 298.15Q, lnK = 0;

  // Activities of one kg of water with the ion amounts given (mol).
  void evaluate(const real (&cat)[4], const real (&an)[7]) {
    real total = kWaterMolPerKg;
    for (int i = 1; i <= 3; ++i) total += cat[i];
    for (int i = 1; i <= 6; ++i) total += an[i];
    XCAT.fill(0);
    XAN.fill(0);
    XNEUT.fill(0);
    ICAT.fill(0);
    IAN.fill(0);
    INEUT.fill(0);
    for (int i = 1; i <= 3; ++i) {
      XCAT(i) = cat[i] / total;
      ICAT(i) = cat[i] > 0 ? 1 : 0;
    }
    for (int i = 1; i <= 6; ++i) {
      XAN(i) = an[i] / total;
      IAN(i) = an[i] > 0 ? 1 : 0;
    }
    XNEUT(1) = kWaterMolPerKg / total;
    INEUT(1) = 1;
    DOD_ROUTINES::ACTIVITY_FUNCS(T, XCAT, XAN, XNEUT, ICAT, IAN, 1);
    LIMITS(1) = 3;
    LIMITS(2) = 6;
    LIMITS(3) = 1;
    real sel = 0, wa = 0, aux = 0;
    DOD_ROUTINES::NCATION(XCAT, XAN, XNEUT, 0, sel, ICAT, fCat, LIMITS);
    DOD_ROUTINES::NANION(XCAT, XAN, XNEUT, 0, sel, IAN, fAn, LIMITS);
    DOD_ROUTINES::NNEUTRAL(XCAT, XAN, XNEUT, 0, sel, INEUT, fNeut, wa, aux, LIMITS);
  }

  // Water activity of the solution of component c at molality m.
  real water_activity(int c, real m) {
    const Salt& s = kSalts[c];
    real cat[4] = {}, an[7] = {};
    if (c == 2) {
      // H2SO4: the share u of the sulphate bound as HSO4- at which
      // ln(a HSO4 / (a H a SO4)) = ln K, by bisection.
      real lo = 0, hi = 1;
      for (int i = 0; i < 48; ++i) {
        const real u = (lo + hi) / 2;
        cat[1] = 2 * m - u * m;
        an[1] = u * m;
        an[2] = m - u * m;
        evaluate(cat, an);
        const real g = fort::log(XAN(1) * fAn(1)) - fort::log(XCAT(1) * fCat(1)) - fort::log(XAN(2) * fAn(2)) - lnK;
        if (g > 0) hi = u; else lo = u;
      }
    } else {
      cat[s.cation] = s.nu_c * m;
      an[s.anion] = s.nu_a * m;
      evaluate(cat, an);
    }
    return XNEUT(1) * fNeut(1);
  }
};

void start_model(const char* name, real T) {
  REFERENCE1::reset_state();
  REFERENCE2::reset_state();
  REFERENCE3::reset_state();
  SPECIES::reset_state();
  CHARGES::reset_state();
  THERMODATA::reset_state();
  EXTRAPROPERTIES_ROUTINES::reset_state();
  DOD_RELATED::reset_state();
  DOD_ROUTINES::reset_state();
  MODELDEFINITION::reset_state();
  MODELDEFINITION::ModelName = name;
  MODELDEFINITION::SETMODEL();
  ASSIGNBASETHERMOVALUES();
  if (std::string(name) == "trop") DOD_ROUTINES::PARASET_TROP(T);
  else DOD_ROUTINES::PARASET_T298(T);
}

// The model's water activity on a scan of ln m from 1e-4 to 1e5.
constexpr int kScan = 180;
const real kLnLow = fort::log(1.0E-4Q), kLnHigh = fort::log(1.0E5Q);
real scan_x(int i) { return kLnLow + (kLnHigh - kLnLow) * i / kScan; }

// The model's molality at water activity a: the first crossing of a on the
// scan, then bisection; -1 when there is none.
real model_molality(Model& model, int c, real a, const std::vector<real>& scan) {
  if (!(scan[0] > a)) return -1;
  for (int i = 1; i <= kScan; ++i) {
    if (!fort::isfinite(scan[static_cast<std::size_t>(i)])) return -1;
    if (scan[static_cast<std::size_t>(i)] <= a) {
      real xl = scan_x(i - 1), xh = scan_x(i);
      for (int j = 0; j < 34; ++j) {
        const real xm = (xl + xh) / 2;
        if (model.water_activity(c, fort::exp(xm)) > a) xl = xm; else xh = xm;
      }
      return fort::exp((xl + xh) / 2);
    }
  }
  return -1;
}

// At most 7 significant digits and `decimals` decimals, as decimal text.
std::string rounded_text(real v, int decimals = 5) {
  if (v == 0) return "0";
  int e = 0;  // digits before the point
  for (real x = fort::abs(v); x >= 1; x /= 10) ++e;
  int d = 7 - e;
  if (d > decimals) d = decimals;
  if (d < 0) d = 0;
  std::string fmt = "(F40." + std::to_string(d) + ")";
  std::string s = fort::format(fmt, v);
  s.erase(0, s.find_first_not_of(' '));
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

real value_of(const std::string& text) {
  real v = 0;
  fort::read_list(text, v);
  return v;
}

// PCHIP (Fritsch-Carlson) through the points (x, y); value at xq.
real pchip(const std::vector<real>& x, const std::vector<real>& y, real xq) {
  const std::size_t n = x.size();
  std::size_t i = 0;
  while (i + 2 < n && xq > x[i + 1]) ++i;
  std::vector<real> h(n - 1), del(n - 1), d(n);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    h[k] = x[k + 1] - x[k];
    del[k] = (y[k + 1] - y[k]) / h[k];
  }
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (del[k - 1] * del[k] <= 0) {
      d[k] = 0;
    } else {
      const real w1 = 2 * h[k] + h[k - 1], w2 = h[k] + 2 * h[k - 1];
      d[k] = (w1 + w2) / (w1 / del[k - 1] + w2 / del[k]);
    }
  }
  d[0] = del[0];
  d[n - 1] = del[n - 2];
  const real t = (xq - x[i]) / h[i];
  const real h00 = (1 + 2 * t) * (1 - t) * (1 - t), h10 = t * (1 - t) * (1 - t);
  const real h01 = t * t * (3 - 2 * t), h11 = t * t * (t - 1);
  return h00 * y[i] + h10 * h[i] * d[i] + h01 * y[i + 1] + h11 * h[i] * d[i + 1];
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string out = argc > 1 ? argv[1] : "src/thermo/reference2_zsr.cpp";
  REFERENCE2::reset_state();
  real RH[kRh];
  for (int k = 1; k <= kRh; ++k) RH[k - 1] = REFERENCE2::RH_ZSR_R(k);

  std::string table[13][4][kRh];  // texts of the stored values
  std::printf("component  T(K)     RH     model         given    rel.diff\n");
  for (int c = 1; c <= 12; ++c) {
    for (int t = 1; t <= 4; ++t) {
      for (int k = 1; k <= kRh; ++k) {
        if (c == 1) table[c][t - 1][k - 1] = "-99";
        else if (k == kRh) table[c][t - 1][k - 1] = "0";
        else if (c == 5) table[c][t - 1][k - 1] = rounded_text(kWaterMolPerKg * (1 / RH[k - 1] - 1), 3);
        else if (c == 11) table[c][t - 1][k - 1] = rounded_text(kNaCl[k - 1]);
      }
    }
  }

  for (int c : {3, 4, 6, 7, 12, 8, 9, 10, 11, 2}) {
    const bool shared = c >= 8 && c <= 11;
    for (int t = 1; t <= (shared ? 1 : 4); ++t) {
      const real T = shared ? 298.15Q : kTemps[t - 1];
      start_model(shared ? "25oC" : "trop", T);
      Model model;
      model.T = T;
      model.lnK = fort::log(EQUILIBRIA_ROUTINES::EQLCONSTANT(T, 5, "MF"));
      // Fixed points of this row.
      real fixed[kRh];
      bool isFixed[kRh] = {};
      for (const Telling& tv : kTelling) {
        if (tv.c != c || (tv.t != 0 && tv.t != t)) continue;
        for (int i = 0; i < 6; ++i) {
          fixed[kFixedK[i] - 1] = tv.m[i];
          isFixed[kFixedK[i] - 1] = true;
        }
      }
      for (const Extra& x : kExtra) {
        if (x.c == c && x.t == t) {
          fixed[x.k - 1] = x.m;
          isFixed[x.k - 1] = true;
        }
      }
      std::vector<real> scan;
      for (int i = 0; i <= kScan; ++i) scan.push_back(model.water_activity(c, fort::exp(scan_x(i))));
      real m[kRh];
      for (int k = 1; k < kRh; ++k) m[k - 1] = model_molality(model, c, RH[k - 1], scan);
      std::fprintf(stderr, "component %d at %g K done\n", c, static_cast<double>(T));
      for (int k = 1; k < kRh; ++k) {
        if (!isFixed[k - 1]) continue;
        const real rel = m[k - 1] > 0 ? (m[k - 1] - fixed[k - 1]) / fixed[k - 1] : 0;
        std::printf("%9d %6.2f %6.3f  %s  %s  %s\n", c, static_cast<double>(T), static_cast<double>(RH[k - 1]),
                    m[k - 1] > 0 ? fort::format("(ES12.5)", m[k - 1]).c_str() : "    no value",
                    fort::format("(ES12.5)", fixed[k - 1]).c_str(),
                    m[k - 1] > 0 ? fort::format("(F8.4)", rel).c_str() : "      --");
      }
      // Scaled model values between fixed points; PCHIP in ln m elsewhere.
      real v[kRh];
      bool have[kRh] = {};
      for (int k = 1; k < kRh; ++k) {
        if (isFixed[k - 1]) {
          v[k - 1] = fixed[k - 1];
          have[k - 1] = true;
          continue;
        }
        int a = k - 1, b = k + 1;
        while (a >= 1 && !isFixed[a - 1]) --a;
        while (b < kRh && !isFixed[b - 1]) ++b;
        if (a < 1 || b >= kRh || !(m[k - 1] > 0) || !(m[a - 1] > 0) || !(m[b - 1] > 0)) continue;
        const real ra = fixed[a - 1] / m[a - 1], rb = fixed[b - 1] / m[b - 1];
        const real f = ra + (rb - ra) * (RH[k - 1] - RH[a - 1]) / (RH[b - 1] - RH[a - 1]);
        v[k - 1] = m[k - 1] * f;
        have[k - 1] = true;
      }
      // A value that would break the strict fall between its neighbours is
      // replaced by the interpolation too.
      for (int pass = 0; pass < 2; ++pass) {
        std::vector<real> xs, ys;
        for (int k = 1; k < kRh; ++k)
          if (have[k - 1]) {
            xs.push_back(RH[k - 1]);
            ys.push_back(fort::log(v[k - 1]));
          }
        for (int k = 1; k < kRh; ++k)
          if (!have[k - 1]) v[k - 1] = fort::exp(pchip(xs, ys, RH[k - 1]));
        for (int k = 1; k < kRh; ++k) have[k - 1] = true;
        bool ok = true;
        for (int k = 2; k < kRh; ++k) {
          if (value_of(rounded_text(v[k - 1])) >= value_of(rounded_text(v[k - 2]))) {
            ok = false;
            if (!isFixed[k - 1]) have[k - 1] = false;
            else if (!isFixed[k - 2]) have[k - 2] = false;
          }
        }
        if (ok) break;
        std::fprintf(stderr, "component %d T %g: interpolated where the scaled model does not fall\n", c,
                     static_cast<double>(T));
      }
      for (int tt = 1; tt <= 4; ++tt) {
        if (c == 11 || (!shared && tt != t)) continue;
        for (int k = 1; k < kRh; ++k) table[c][tt - 1][k - 1] = rounded_text(v[k - 1]);
      }
    }
  }

  std::ofstream o(out);
  o << "// Molalities (mol/kg) of each component alone in water at the water\n"
       "// activities RH_ZSR_R and the temperatures 180, 230, 280 and 330 K.\n"
       "// Written by tools/make_zsr_table from the ion-interaction model; do not\n"
       "// edit by hand, run the tool again.\n"
       "#include \"thermo/reference2.h\"\n\n"
       "namespace REFERENCE2 {\n\nnamespace {\n\n"
       "// (component, temperature point, grid point)\n"
       "constexpr real kMolalities[12][4][57] = {\n";
  for (int c = 1; c <= 12; ++c) {
    o << "    {  // " << c << "\n";
    for (int t = 1; t <= 4; ++t) {
      o << "        {";
      for (int k = 1; k <= kRh; ++k) {
        if ((k - 1) % 8 == 0) o << "\n            ";
        const std::string& s = table[c][t - 1][k - 1];
        o << s << (s.find('.') == std::string::npos ? ".0Q" : "Q");
        if (k < kRh) o << (k % 8 == 0 ? "," : ", ");
      }
      o << "},\n";
    }
    o << "    },\n";
  }
  o << "};\n\n}  // namespace\n\n"
       "void fill_zsr_molalities() {\n"
       "  for (int64 c = 1; c <= 12; ++c)\n"
       "    for (int64 t = 1; t <= 4; ++t)\n"
       "      for (int64 k = 1; k <= 57; ++k) MOLALITIES_ZSR_R(c, t, k) = kMolalities[c - 1][t - 1][k - 1];\n"
       "}\n\n}  // namespace REFERENCE2\n";
  return 0;
}
