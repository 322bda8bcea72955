// Makes the two apparent-molar-volume tables of the density models and writes
// each as a C++ source of binary128 literals of 12 significant digits:
//
//   make_h2so4_tables h2so4   src/density/solutes_table_h2so4.cpp
//   make_h2so4_tables mixture src/density/solutes_table_hnh4so4.cpp
//
// The mixture table is built from the program's own binary-solution densities,
// H2SO4 included, so it is made after the program has been rebuilt with the
// new H2SO4 table (`make tables` runs both steps). Standard output receives the
// checks of the table made; a failed check gives exit status 1 (the file is
// written all the same, for inspection).
//
// H2SO4, Vphi over sqrt(m) (46 keys) and t (0 to 54 deg C):
//  1. Infinite dilution: V0(T) = a + b T + c ln T + d / T + e T^2 through the
//     five fixed values of the first row.
//  2. Up to sqrt(m) = 0.84128182, the partial dissociation of HSO4- into H+ and
//     SO4-- with degree alpha:
//       Vphi = V0 + (1 - alpha) dV + (Av/1.2)(1 + 2 alpha) ln(1 + 1.2 sqrt(I)) + B m + C m^2,
//     I = m (1 + 2 alpha), Av the Debye-Hueckel volume slope (AVMOLAL); alpha
//     from K = m (1 + alpha) alpha gH gSO4 / ((1 - alpha) gHSO4) with Davies
//     activity coefficients (A from the water density and the dielectric
//     constant of water of Malmberg and Maryott, J. Res. NBS 56 (1956) 1).
//     At each of the five fixed temperatures ln K, dV, B and C meet the fixed
//     rows sqrt(m) = 0.0123718 and 0.34641016 and the value and sqrt(m)-slope
//     of the direct-density Vphi at 0.84128182; the root in ln K nearest the
//     dissociation constant of Dickson (J. Chem. Thermodyn. 22 (1990) 113,
//     ln K = 141.328 - 4276.1/T - 23.093 ln T) is taken. The four parameters
//     are carried to the other temperatures by the form of step 1.
//  3. Above: the direct-density Vphi, the difference at the join faded out
//     (cosine) by key 36.
//  4. A correction of least roughness (sum of squared second differences
//     along both axes) that meets exactly the 20 fixed values and the two
//     values at W = 0.05 (35.416 at 25 deg C, 28.996 at 0 deg C); the first
//     row is left as step 1 made it. At the higher temperatures the fixed
//     values make Vphi bend sharply within the first molality keys, where
//     the six-key interpolation along molality (used at every temperature
//     key) would report a poor fit; the objective therefore also holds small
//     the error estimates of that interpolation below the sixth key (they
//     are linear in the table). This moves no value by more than 0.11 cm3/mol.
//
// NH4(2-n)H(n)SO4 at 298.15 K, Vphi over sqrt(m) (61 keys) and the weight
// percent of H2SO4 in the solute (27 keys): per molality the quadratic in the
// acid mole fraction y through (NH4)2SO4 (y = 0), NH4HSO4 (y = 1/2) and H2SO4
// (y = 1), then a correction bilinear in y and m/6.122 that meets the four
// fixed corner values.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "density/density_e.h"
#include "density/density_related.h"
#include "density/solutes_routines.h"
#include "platform/fformat.h"
#include "platform/real.h"

namespace {

using namespace SOLUTES_ROUTINES;

constexpr int kN = kH2SO4SqrtMKeys;  // 46
constexpr int kT = kH2SO4TcKeys;     // 28
constexpr real kMH2SO4 = 98.0794Q;
constexpr real kMNH42SO4 = 132.1402Q;
constexpr real kT0 = 273.15Q;
constexpr int kJoin = 27;     // sqrt(m) = 0.84128182, last row of the dissociation model
constexpr int kFadeEnd = 35;  // sqrt(m) = 1.23717915, first row of the pure direct Vphi
// The interpolation error estimates held small: samples below key kErrorRows,
// and their weight against the roughness.
constexpr int kErrorRows = 6;
constexpr int kErrorSamples = 24;
constexpr real kErrorWeight = 1e3Q;

int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::string text(std::string_view fmt, real v) {
  std::string s = fort::format(fmt, v);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// ------------------------------------------------------------ fixed values
// The fixed rows (indices into the keys), columns and values, as decimal texts.
constexpr int kFixedRow[4] = {0, 1, 17, 45};
constexpr int kFixedCol[5] = {0, 12, 13, 19, 27};  // 0, 24, 26, 38, 54 deg C
const char* const kFixed[4][5] = {
    {"8.93024827495", "14.1190850687", "14.2983155528", "14.7814103273", "14.2296433787"},
    {"9.30301795458", "14.7775106264", "14.9981217238", "15.8090276784", "15.9583766211"},
    {"24.3219911452", "32.2338255453", "32.7667721406", "35.464642765", "37.571231141"},
    {"34.292444623", "38.3440471357", "38.5710020273", "39.6811047481", "40.7684082212"}};

real value_of(const std::string& s) {
  real v = 0;
  fort::read_list(s, v);
  return v;
}

// The decimal of at most 12 significant digits nearest v, as text.
std::string decimal12(real v) {
  const std::string es = text("(ES19.11E3)", v);  // [-]d.dddddddddddE+xxx
  const bool negative = es[0] == '-';
  const std::string body = negative ? es.substr(1) : es;
  std::string digits = body.substr(0, 1) + body.substr(2, 11);
  const int exponent = std::stoi(body.substr(body.find('E') + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (exponent < 0) {
    out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<int>(digits.size()) <= exponent + 1) {
    out = digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
          digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return negative ? "-" + out : out;
}

// ------------------------------------------------------------ small linear algebra
// Solves A x = b (n by n, row-major) by Gaussian elimination with row pivoting.
std::vector<real> solve_dense(std::vector<real> A, std::vector<real> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t r = k + 1; r < n; ++r)
      if (fort::abs(A[r * n + k]) > fort::abs(A[p * n + k])) p = r;
    if (p != k) {
      for (std::size_t c = 0; c < n; ++c) std::swap(A[k * n + c], A[p * n + c]);
      std::swap(b[k], b[p]);
    }
    for (std::size_t r = k + 1; r < n; ++r) {
      const real f = A[r * n + k] / A[k * n + k];
      for (std::size_t c = k; c < n; ++c) A[r * n + c] -= f * A[k * n + c];
      b[r] -= f * b[k];
    }
  }
  std::vector<real> x(n);
  for (std::size_t k = n; k-- > 0;) {
    real s = b[k];
    for (std::size_t c = k + 1; c < n; ++c) s -= A[k * n + c] * x[c];
    x[k] = s / A[k * n + k];
  }
  return x;
}

// The temperature form a + b T + c ln T + d / T + e T^2.
using Form = std::array<real, 5>;
std::array<real, 5> form_terms(real T) { return {1, T, fort::log(T), 1 / T, T * T}; }
real form_value(const Form& f, real T) {
  const auto t = form_terms(T);
  real s = 0;
  for (int k = 0; k < 5; ++k) s += f[k] * t[k];
  return s;
}
// Through the values y at the five fixed temperatures.
Form form_through(const std::array<real, 5>& y) {
  std::vector<real> A(25), b(y.begin(), y.end());
  for (int r = 0; r < 5; ++r) {
    const auto t = form_terms(kT0 + H2SO4_TC_KEYS[kFixedCol[r]]);
    for (int c = 0; c < 5; ++c) A[static_cast<std::size_t>(r * 5 + c)] = t[c];
  }
  const std::vector<real> x = solve_dense(A, b);
  return {x[0], x[1], x[2], x[3], x[4]};
}

// ------------------------------------------------------------ dissociation model
real dielectric_constant(real T) {
  const real t = T - kT0;
  return ((87.740Q - 0.40008Q * t) + 9.398e-4Q * (t * t)) - 1.410e-6Q * (t * t * t);
}
// Davies constant A (log10 basis, kg^1/2 mol^-1/2).
real davies_a(real T) {
  return 1.82483e6Q * fort::sqrt(DENSITY_RELATED::DENSWATER(T)) / fort::pow(dielectric_constant(T) * T, 1.5Q);
}

struct Model {
  real V0, lnK, dV, B, C;
  real Av, A;  // volume slope and Davies constant at T
};

// Degree of dissociation of HSO4- at molality m (bisection; g rises from -inf to +inf).
real alpha_of(real m, const Model& p) {
  if (m == 0) return 1;
  const real ln10 = fort::log(real(10));
  auto g = [&](real a) {
    const real I = m * (1 + 2 * a);
    const real sI = fort::sqrt(I);
    const real lnGamma = -4 * p.A * ln10 * (sI / (1 + sI) - 0.3Q * I);
    return fort::log(m) + fort::log(1 + a) + fort::log(a) - fort::log(1 - a) + lnGamma - p.lnK;
  };
  real lo = 0, hi = 1;
  for (int k = 0; k < 130; ++k) {
    const real mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    (g(mid) > 0 ? hi : lo) = mid;
  }
  return (lo + hi) / 2;
}

// The three terms of Vphi - V0 that do not carry B and C: (1 - alpha), the
// Debye-Hueckel term, and the model value.
struct Terms {
  real oneMinusAlpha, dh;
};
Terms terms(real m, const Model& p) {
  const real a = alpha_of(m, p);
  const real I = m * (1 + 2 * a);
  return {1 - a, (p.Av / 1.2Q) * (1 + 2 * a) * fort::log(1 + 1.2Q * fort::sqrt(I))};
}
real model_vphi(real s, const Model& p) {
  const real m = s * s;
  const Terms t = terms(m, p);
  return p.V0 + t.oneMinusAlpha * p.dV + t.dh + p.B * m + p.C * (m * m);
}

constexpr real kSlopeStep = 1e-7Q;

real direct_vphi(real T, real s) {
  const real m = s * s;
  const real W = m * kMH2SO4 / (1000 + m * kMH2SO4);
  real VPHI = 0, RHO = 0;
  DENSITY_E::CALCDIRECTRHO(DENSITY_RELATED::kH2SO4, T, W, kMH2SO4, VPHI, RHO);
  return VPHI;
}
real direct_slope(real T, real s) {
  return (direct_vphi(T, s + kSlopeStep) - direct_vphi(T, s - kSlopeStep)) / (2 * kSlopeStep);
}

// For a given ln K: dV, B, C through the three values; returns the slope misfit at the join.
real fit_for_lnK(Model& p, const real s[3], const real v[3], real slope) {
  std::vector<real> A(9), b(3);
  for (int r = 0; r < 3; ++r) {
    const real m = s[r] * s[r];
    const Terms t = terms(m, p);
    A[static_cast<std::size_t>(r * 3)] = t.oneMinusAlpha;
    A[static_cast<std::size_t>(r * 3 + 1)] = m;
    A[static_cast<std::size_t>(r * 3 + 2)] = m * m;
    b[static_cast<std::size_t>(r)] = v[r] - p.V0 - t.dh;
  }
  const std::vector<real> x = solve_dense(A, b);
  p.dV = x[0];
  p.B = x[1];
  p.C = x[2];
  const real join = s[2];
  const real modelSlope = (model_vphi(join + kSlopeStep, p) - model_vphi(join - kSlopeStep, p)) / (2 * kSlopeStep);
  return modelSlope - slope;
}

Model model_at(real T, real V0) {
  Model p{};
  p.V0 = V0;
  p.Av = DENSITY_RELATED::AVMOLAL(T);
  p.A = davies_a(T);
  return p;
}

// ------------------------------------------------------------ least-roughness correction
// Cholesky factor of a symmetric positive definite matrix whose rows start at first[r].
struct Skyline {
  std::size_t n;
  std::vector<std::size_t> first;
  std::vector<real> L;  // dense n by n, lower part used
  real& at(std::size_t r, std::size_t c) { return L[r * n + c]; }
  void factor() {
    for (std::size_t r = 0; r < n; ++r)
      for (std::size_t c = first[r]; c <= r; ++c) {
        real s = at(r, c);
        for (std::size_t k = std::max(first[r], first[c]); k < c; ++k) s -= at(r, k) * at(c, k);
        at(r, c) = c == r ? fort::sqrt(s) : s / at(c, c);
      }
  }
  std::vector<real> solve(std::vector<real> b) {
    for (std::size_t r = 0; r < n; ++r) {
      for (std::size_t k = first[r]; k < r; ++k) b[r] -= at(r, k) * b[k];
      b[r] /= at(r, r);
    }
    for (std::size_t r = n; r-- > 0;) {
      b[r] /= at(r, r);
      for (std::size_t k = first[r]; k < r; ++k) b[k] -= at(r, k) * b[r];
    }
    return b;
  }
};

// Interpolation weights of the table at (s, tc): VPHIFROMTABLE is linear in the table.
std::vector<real> weights(real s, real tc) {
  std::vector<real> unit(kN * kT, 0), w(kN * kT, 0);
  for (std::size_t k = 0; k < unit.size(); ++k) {
    unit[k] = 1;
    real v = 0, e = 0;
    VPHIFROMTABLE(unit.data(), H2SO4_SQRTM_KEYS, kN, H2SO4_TC_KEYS, kT, s, tc, v, e);
    w[k] = v;
    unit[k] = 0;
  }
  return w;
}

real sqrtm_of(real W) { return fort::sqrt((1000 * (W / kMH2SO4)) / (1 - W)); }

// Corrects base so that it meets the fixed values and the interpolation targets.
void correct(std::vector<real>& base, const std::vector<std::pair<std::vector<real>, real>>& targets) {
  auto cell = [](int i, int j) { return static_cast<std::size_t>(i + kN * j); };
  std::vector<real> fixedCorr(kN * kT, 0);
  std::vector<bool> isFixed(kN * kT, false);
  for (int j = 0; j < kT; ++j) isFixed[cell(0, j)] = true;
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      const std::size_t k = cell(kFixedRow[r], kFixedCol[c]);
      isFixed[k] = true;
      fixedCorr[k] = value_of(kFixed[r][c]) - base[k];
    }
  std::vector<long> index(kN * kT, -1);
  std::size_t n = 0;
  for (std::size_t k = 0; k < index.size(); ++k)
    if (!isFixed[k]) index[k] = static_cast<long>(n++);
  Skyline H{n, std::vector<std::size_t>(n), std::vector<real>(n * n, 0)};
  for (std::size_t r = 0; r < n; ++r) H.first[r] = r;
  std::vector<real> g(n, 0);
  // One term weight (sum of coef (base + c) over cells, base counted only when
  // withBase) squared in the objective.
  auto add_term = [&](const std::vector<std::size_t>& cells, const std::vector<real>& coef, bool withBase,
                      real weight) {
    real k0 = 0;
    for (std::size_t q = 0; q < cells.size(); ++q) {
      if (withBase) k0 += coef[q] * base[cells[q]];
      if (isFixed[cells[q]]) k0 += coef[q] * fixedCorr[cells[q]];
    }
    for (std::size_t q = 0; q < cells.size(); ++q) {
      if (isFixed[cells[q]]) continue;
      const auto r = static_cast<std::size_t>(index[cells[q]]);
      g[r] += weight * coef[q] * k0;
      for (std::size_t u = 0; u < cells.size(); ++u) {
        if (isFixed[cells[u]]) continue;
        const auto c2 = static_cast<std::size_t>(index[cells[u]]);
        if (c2 > r) continue;
        H.at(r, c2) += weight * coef[q] * coef[u];
        H.first[r] = std::min(H.first[r], c2);
      }
    }
  };
  const std::vector<real> second = {1, -2, 1};
  for (int j = 0; j < kT; ++j)
    for (int i = 1; i + 1 < kN; ++i) add_term({cell(i - 1, j), cell(i, j), cell(i + 1, j)}, second, false, 1);
  for (int i = 1; i < kN; ++i)
    for (int j = 1; j + 1 < kT; ++j) add_term({cell(i, j - 1), cell(i, j), cell(i, j + 1)}, second, false, 1);
  // The error estimates of the interpolation along molality at the temperature
  // keys, in the steep first intervals, held small.
  for (int j = 0; j < kT; ++j)
    for (int k = 1; k <= kErrorSamples; ++k) {
      const real s = H2SO4_SQRTM_KEYS[kErrorRows] * k / (kErrorSamples + 1);
      const int64 J = LOCATE(H2SO4_SQRTM_KEYS, kN, s);
      const int64 start = GETSTART(GETKEYINDEX(H2SO4_SQRTM_KEYS[J - 1], H2SO4_SQRTM_KEYS[J], s, J), kN) - 1;
      std::vector<std::size_t> cells;
      std::vector<real> coef;
      for (int i = 0; i < 6; ++i) {
        real y[6] = {0, 0, 0, 0, 0, 0}, v = 0, e = 0;
        y[i] = 1;
        POLINT(H2SO4_SQRTM_KEYS + start, y, 6, s, v, e);
        cells.push_back(cell(static_cast<int>(start) + i, j));
        coef.push_back(e);
      }
      add_term(cells, coef, true, kErrorWeight);
    }
  H.factor();
  // Constraints G c = r on the free cells.
  const std::size_t nc = targets.size();
  std::vector<std::vector<real>> G(nc, std::vector<real>(n, 0));
  std::vector<real> rhs(nc);
  for (std::size_t q = 0; q < nc; ++q) {
    const auto& [w, target] = targets[q];
    real r = target;
    for (std::size_t k = 0; k < w.size(); ++k) {
      r -= w[k] * base[k];
      if (isFixed[k])
        r -= w[k] * fixedCorr[k];
      else
        G[q][static_cast<std::size_t>(index[k])] = w[k];
    }
    rhs[q] = r;
  }
  // c = -H^-1 (g + G' lambda), G c = rhs.
  const std::vector<real> Hg = H.solve(g);
  std::vector<std::vector<real>> HGt(nc);
  for (std::size_t q = 0; q < nc; ++q) HGt[q] = H.solve(G[q]);
  std::vector<real> S(nc * nc), t(nc);
  for (std::size_t q = 0; q < nc; ++q) {
    real gh = 0;
    for (std::size_t k = 0; k < n; ++k) gh += G[q][k] * Hg[k];
    t[q] = -(rhs[q] + gh);
    for (std::size_t u = 0; u < nc; ++u) {
      real s = 0;
      for (std::size_t k = 0; k < n; ++k) s += G[q][k] * HGt[u][k];
      S[q * nc + u] = s;
    }
  }
  const std::vector<real> lambda = solve_dense(S, t);
  for (std::size_t k = 0; k < base.size(); ++k) {
    if (isFixed[k]) {
      base[k] += fixedCorr[k];
      continue;
    }
    const auto r = static_cast<std::size_t>(index[k]);
    real c = -Hg[r];
    for (std::size_t q = 0; q < nc; ++q) c -= HGt[q][r] * lambda[q];
    base[k] += c;
  }
}

// ------------------------------------------------------------ output
void write_source(const char* path, const std::string& comment, const char* name, const std::vector<std::string>& v,
                  int nFirst, int nSecond, const real* secondKeys, const char* unit) {
  std::ofstream o(path);
  o << comment << "// Written by tools/make_h2so4_tables; do not edit by hand, run `make tables`.\n"
    << "#include \"density/solutes_routines.h\"\n\nnamespace SOLUTES_ROUTINES {\n\n"
    << "const real " << name << "[" << nFirst * nSecond << "] = {\n";
  for (int j = 0; j < nSecond; ++j) {
    std::string key = text("(F4.0)", secondKeys[j]);
    key.pop_back();  // the point of a whole number
    o << "    // " << key << " " << unit << "\n";
    for (int i = 0; i < nFirst; ++i) {
      if (i % 5 == 0) o << "   ";
      const std::string& s = v[static_cast<std::size_t>(i + nFirst * j)];
      o << " " << s << (s.find('.') == std::string::npos ? ".0Q" : "Q") << ",";
      if (i % 5 == 4 || i + 1 == nFirst) o << "\n";
    }
  }
  o << "};\n\n}  // namespace SOLUTES_ROUTINES\n";
}

std::vector<real> values_of(const std::vector<std::string>& texts) {
  std::vector<real> v;
  for (const auto& s : texts) v.push_back(value_of(s));
  return v;
}

real interpolate(const std::vector<real>& table, real s, real tc, real* error = nullptr) {
  real v = 0, e = 0;
  VPHIFROMTABLE(table.data(), H2SO4_SQRTM_KEYS, kN, H2SO4_TC_KEYS, kT, s, tc, v, e);
  if (error) *error = e;
  return v;
}

// ------------------------------------------------------------ the H2SO4 table
int make_h2so4(const char* path) {
  std::array<real, 5> fixed0;
  for (int c = 0; c < 5; ++c) fixed0[c] = value_of(kFixed[0][c]);
  const Form V0 = form_through(fixed0);
  check(fort::abs(form_value(V0, 298.15Q) - 14.21264Q) < 1e-6Q,
        "V0(298.15 K) = " + text("(F12.8)", form_value(V0, 298.15Q)) + " (14.2126400)");

  // Step 2: the four parameters at the fixed temperatures.
  std::array<real, 5> lnK, dV, B, C;
  for (int c = 0; c < 5; ++c) {
    const real T = kT0 + H2SO4_TC_KEYS[kFixedCol[c]];
    Model p = model_at(T, fixed0[c]);
    const real s[3] = {H2SO4_SQRTM_KEYS[1], H2SO4_SQRTM_KEYS[17], H2SO4_SQRTM_KEYS[kJoin]};
    const real v[3] = {value_of(kFixed[1][c]), value_of(kFixed[2][c]), direct_vphi(T, s[2])};
    const real slope = direct_slope(T, s[2]);
    const real lnK0 = (141.328Q - 4276.1Q / T) - 23.093Q * fort::log(T);
    auto misfit = [&](real x) {
      p.lnK = x;
      return fit_for_lnK(p, s, v, slope);
    };
    // The sign change nearest Dickson's constant, then bisection.
    real lo = 0, hi = 0;
    bool found = false;
    for (int k = 1; k <= 400 && !found; ++k)
      for (int side : {1, -1}) {
        const real a = lnK0 + side * (k - 1) * 0.02Q, b = lnK0 + side * k * 0.02Q;
        if (misfit(a) * misfit(b) <= 0) {
          lo = a;
          hi = b;
          found = true;
          break;
        }
      }
    check(found, "ln K found at " + text("(F6.2)", T) + " K");
    if (!found) return 1;
    const real flo = misfit(lo);
    for (int k = 0; k < 120; ++k) {
      const real mid = (lo + hi) / 2;
      if (mid == lo || mid == hi) break;
      ((misfit(mid) > 0) == (flo > 0) ? lo : hi) = mid;
    }
    misfit((lo + hi) / 2);
    lnK[c] = p.lnK;
    dV[c] = p.dV;
    B[c] = p.B;
    C[c] = p.C;
    std::printf("      T %s  ln K %s (Dickson %s)  dV %s  B %s  C %s\n", text("(F6.2)", T).c_str(),
                text("(F9.5)", p.lnK).c_str(), text("(F9.5)", lnK0).c_str(), text("(F9.4)", p.dV).c_str(),
                text("(F9.4)", p.B).c_str(), text("(F9.4)", p.C).c_str());
  }
  const Form fLnK = form_through(lnK), fDV = form_through(dV), fB = form_through(B), fC = form_through(C);

  // Steps 2 and 3: the base table.
  const real pi = 4 * fort::atan(real(1));
  std::vector<real> table(kN * kT);
  for (int j = 0; j < kT; ++j) {
    const real T = kT0 + H2SO4_TC_KEYS[j];
    Model p = model_at(T, form_value(V0, T));
    p.lnK = form_value(fLnK, T);
    p.dV = form_value(fDV, T);
    p.B = form_value(fB, T);
    p.C = form_value(fC, T);
    for (int i = 0; i <= kJoin; ++i) table[static_cast<std::size_t>(i + kN * j)] = model_vphi(H2SO4_SQRTM_KEYS[i], p);
    const real joinDiff = table[static_cast<std::size_t>(kJoin + kN * j)] - direct_vphi(T, H2SO4_SQRTM_KEYS[kJoin]);
    for (int i = kJoin + 1; i < kN; ++i) {
      const real fade = i >= kFadeEnd ? real(0) : (1 + fort::cos(pi * (i - kJoin) / (kFadeEnd - kJoin))) / 2;
      table[static_cast<std::size_t>(i + kN * j)] = direct_vphi(T, H2SO4_SQRTM_KEYS[i]) + fade * joinDiff;
    }
  }

  // Step 4: the correction.
  const real s05 = sqrtm_of(0.05Q);
  correct(table, {{weights(s05, 25), 35.416Q}, {weights(s05, 0), 28.996Q}});

  // Round; the fixed values as given.
  std::vector<std::string> texts(table.size());
  for (std::size_t k = 0; k < table.size(); ++k) texts[k] = decimal12(table[k]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      const auto k = static_cast<std::size_t>(kFixedRow[r] + kN * kFixedCol[c]);
      check(fort::abs(value_of(texts[k]) - value_of(kFixed[r][c])) < 1e-9Q, std::string("fixed value ") + kFixed[r][c]);
      texts[k] = kFixed[r][c];
    }
  const std::vector<real> v = values_of(texts);
  auto at = [&](int i, int j) { return v[static_cast<std::size_t>(i + kN * j)]; };

  // Checks of the stored table.
  bool columns = true, rows = true;
  for (int j = 0; j < kT; ++j)
    for (int i = 0; i + 1 < kN; ++i) columns = columns && at(i + 1, j) > at(i, j);
  for (int i = 2; i < kN; ++i)
    for (int j = 0; j + 1 < kT; ++j) rows = rows && at(i, j + 1) > at(i, j);
  check(columns, "every column rises with molality");
  check(rows, "from the third key every row rises with temperature");
  for (int r = 0; r < 2; ++r) {
    int best = 0;
    for (int j = 1; j < kT; ++j)
      if (at(r, j) > at(r, best)) best = j;
    check(best == (r == 0 ? 19 : 24), "row " + std::to_string(r + 1) + " largest at " +
                                          text("(F3.0)", H2SO4_TC_KEYS[best]) + " deg C");
  }
  check(fort::abs(interpolate(v, 0, 25) - 14.21264Q) < 1e-6Q,
        "Vphi(298.15 K, 0) = " + text("(F12.8)", interpolate(v, 0, 25)));
  check(fort::abs(interpolate(v, s05, 25) - 35.416Q) < 1e-9Q,
        "Vphi(298.15 K, 0.05) = " + text("(F10.6)", interpolate(v, s05, 25)));
  check(fort::abs(interpolate(v, s05, 0) - 28.996Q) < 1e-9Q,
        "Vphi(273.15 K, 0.05) = " + text("(F10.6)", interpolate(v, s05, 0)));
  // No poor interpolation where the density model uses the table.
  const real wMax = 0.172789157471Q;
  real worst = 0, worstW = 0, worstTc = 0;
  auto scan = [&](real W, real tc) {
    real e = 0;
    const real vv = interpolate(v, sqrtm_of(W), tc, &e);
    if (fort::abs(e / vv) > worst) {
      worst = fort::abs(e / vv);
      worstW = W;
      worstTc = tc;
    }
  };
  for (int a = 0; a <= 400; ++a)
    for (int b = 0; b <= 216; ++b) scan(wMax * a / 400 * (a / real(400)), real(b) / 4);
  for (int a = 0; a <= 400; ++a)
    for (int q = -2; q <= 2; ++q) scan(0.170789157471Q * a / 400, (298.15Q + q * (0.002Q * 298.15Q)) - kT0);
  check(worst <= 0.0005Q, "largest relative error estimate " + text("(ES10.3)", worst) + " (W " +
                              text("(ES10.3)", worstW) + ", " + text("(F6.2)", worstTc) + " deg C)");
  // Table against direct Vphi at the edges of the blend band.
  real gap = 0;
  for (int b = 0; b <= 108; ++b)
    for (real W : {0.168789157471Q, 0.172789157471Q}) {
      const real tc = real(b) / 2;
      gap = fort::max(gap, fort::abs(interpolate(v, sqrtm_of(W), tc) - direct_vphi(kT0 + tc, sqrtm_of(W))));
    }
  check(gap <= 0.05Q, "table and direct Vphi at the band edges within " + text("(F7.4)", gap));

  write_source(path,
               "// Vphi (cm3/mol) of H2SO4 in water over sqrt(molality) (46 keys) and\n"
               "// temperature (0 to 54 deg C), the molality keys varying fastest.\n",
               "H2SO4_VPHI_TABLE", texts, kN, kT, H2SO4_TC_KEYS, "deg C");
  return failures ? 1 : 0;
}

// ------------------------------------------------------------ the NH4(2-n)H(n)SO4 table
real binary_vphi(int64 id, real m) {
  real RHO = 0, VPHI = 0;
  DENSITY_E::DENS_E_SOLUTE(298.15Q, m, 1000 / DENSITY_RELATED::kMolarMassWater, id, RHO, VPHI);
  return VPHI;
}

int make_mixture(const char* path) {
  constexpr int nM = kHNH4SO4SqrtMKeys, nP = kHNH4SO4WtpcKeys;
  auto acid_fraction = [](real P) {
    const real a = P / kMH2SO4, s = (100 - P) / kMNH42SO4;
    return a / (a + s);
  };
  std::vector<real> table(nM * nP);
  std::vector<std::array<real, 3>> ends(nM);
  for (int i = 0; i < nM; ++i) {
    const real m = HNH4SO4_SQRTM_KEYS[i] * HNH4SO4_SQRTM_KEYS[i];
    ends[static_cast<std::size_t>(i)] = {binary_vphi(DENSITY_RELATED::kNH42SO4, m),
                                         binary_vphi(DENSITY_RELATED::kNH4HSO4, m),
                                         binary_vphi(DENSITY_RELATED::kH2SO4, m)};
  }
  auto quadratic = [](const std::array<real, 3>& e, real y) {
    return (e[0] * (1 - y)) * (1 - 2 * y) + (e[1] * 4 * y) * (1 - y) + (e[2] * y) * (2 * y - 1);
  };
  const char* const corner[4] = {"50.25004", "14.21264", "72.0846681118", "40.8992550411"};
  const real mLast = HNH4SO4_SQRTM_KEYS[nM - 1] * HNH4SO4_SQRTM_KEYS[nM - 1];
  const real sLast = mLast / 6.122Q;
  const real c00 = value_of(corner[0]) - ends[0][0], c01 = value_of(corner[1]) - ends[0][2];
  const real c10 = ((value_of(corner[2]) - ends[nM - 1][0]) - (1 - sLast) * c00) / sLast;
  const real c11 = ((value_of(corner[3]) - ends[nM - 1][2]) - (1 - sLast) * c01) / sLast;
  std::printf("      corner corrections %s %s %s %s\n", text("(F9.4)", c00).c_str(), text("(F9.4)", c01).c_str(),
              text("(F9.4)", c10).c_str(), text("(F9.4)", c11).c_str());
  std::vector<std::string> texts(table.size());
  for (int j = 0; j < nP; ++j) {
    const real y = acid_fraction(HNH4SO4_WTPC_KEYS[j]);
    for (int i = 0; i < nM; ++i) {
      const real s = HNH4SO4_SQRTM_KEYS[i] * HNH4SO4_SQRTM_KEYS[i] / 6.122Q;
      const real corr = (1 - s) * ((1 - y) * c00 + y * c01) + s * ((1 - y) * c10 + y * c11);
      texts[static_cast<std::size_t>(i + nM * j)] =
          decimal12(quadratic(ends[static_cast<std::size_t>(i)], y) + corr);
    }
  }
  const std::size_t cornerCell[4] = {0, static_cast<std::size_t>(nM * (nP - 1)), static_cast<std::size_t>(nM - 1),
                                     static_cast<std::size_t>(nM * nP - 1)};
  for (int q = 0; q < 4; ++q) {
    check(fort::abs(value_of(texts[cornerCell[q]]) - value_of(corner[q])) < 1e-9Q,
          std::string("corner value ") + corner[q]);
    texts[cornerCell[q]] = corner[q];
  }
  const std::vector<real> v = values_of(texts);
  auto at = [&](int i, int j) { return v[static_cast<std::size_t>(i + nM * j)]; };
  bool rows = true, columns = true;
  for (int i = 0; i < nM; ++i)
    for (int j = 0; j + 1 < nP; ++j) rows = rows && at(i, j + 1) < at(i, j);
  for (int j = 0; j < nP; ++j)
    for (int i = 0; i + 1 < nM; ++i) columns = columns && at(i + 1, j) > at(i, j);
  check(rows, "every row falls with the weight percent of H2SO4");
  check(columns, "every column rises with molality");
  real worst = 0;
  for (int a = 0; a <= 600; ++a)
    for (int b = 0; b <= 200; ++b) {
      real vv = 0, e = 0;
      VPHIFROMTABLE(v.data(), HNH4SO4_SQRTM_KEYS, nM, HNH4SO4_WTPC_KEYS, nP, fort::sqrt(6.12Q * a / 600), real(b) / 2,
                    vv, e);
      worst = fort::max(worst, fort::abs(e / vv));
    }
  check(worst <= 0.0005Q, "largest relative error estimate " + text("(ES10.3)", worst));
  write_source(path,
               "// Vphi (cm3/mol) of NH4(2-n)H(n)SO4 in water at 298.15 K over sqrt(molality)\n"
               "// (61 keys) and the weight percent of H2SO4 in the solute (27 keys), the\n"
               "// molality keys varying fastest.\n",
               "HNH4SO4_VPHI_TABLE", texts, nM, nP, HNH4SO4_WTPC_KEYS, "percent H2SO4");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc == 3 ? argv[1] : "";
  if (which == "h2so4") return make_h2so4(argv[2]);
  if (which == "mixture") return make_mixture(argv[2]);
  std::fprintf(stderr, "usage: make_h2so4_tables h2so4|mixture OUTPUT.cpp\n");
  return 2;
}
