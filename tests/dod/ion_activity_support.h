// Helpers of the tests of the DOD ion and water activity coefficients: a
// liquid phase of water and ions taken through the steps of the activity entry
// (mole fractions of water and ions, the per-call set-up, the parameter set,
// the three routines with the counts of the last present ions), a fixture that
// starts every test from clean module data, and random parameter stores.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/units.h"
#include "dod/dod_ion_activity.h"
#include "dod/dod_params_fixture.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/farray.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "platform/real.h"
#include "thermo/charges.h"
#include "thermo/species.h"

namespace ion_test {

using fort::FArray;

// Molar mass of water in kg/mol, for molalities.
inline constexpr real kMw = 0.0180152Q;

// One liquid phase: amounts in mol, the flags of the species wanted, and the
// results of the last evaluation.
struct Phase {
  real nW = 1;
  FArray<real, 1> nCat{"nCat", 13}, nAn{"nAn", 26};
  FArray<int64, 1> ICAT{"ICATARRAY", 13}, IAN{"IANARRAY", 26}, INEUT{"INEUTARRAY", 22};
  FArray<real, 1> XCAT{"XCAT", 13}, XAN{"XAN", 26}, XNEUT{"XNEUT", 22};
  FArray<real, 1> fCat{"CATACTARRAY", 13}, fAn{"ANACTARRAY", 26}, fNeut{"NEUTACTARRAY", 22};
  FArray<int64, 1> LIMITS{"NMAXNONZERO", 3};
  real WATERACT = -1, WATERAUX = -1, SELECTACT = -1;

  // Flags every species with a positive amount, and water.
  void flag_present() {
    for (int64 c = 1; c <= SPECIES::nCations; ++c) ICAT(c) = nCat(c) > 0 ? 1 : 0;
    for (int64 a = 1; a <= SPECIES::nAnions; ++a) IAN(a) = nAn(a) > 0 ? 1 : 0;
    INEUT.fill(0);
    INEUT(1) = 1;
  }

  // Mole fractions on the basis of water and ions, the per-call set-up at T
  // (NCALLS 1 rebuilds the unsymmetrical-mixing flags), and the last present
  // ion of each sign as the loop limits.
  void set_up(real T, int64 NCALLS = 1) {
    XCAT.fill(0);
    XAN.fill(0);
    XNEUT.fill(0);
    real DUM = nW;
    for (int64 c = 1; c <= SPECIES::nCations; ++c) DUM += nCat(c);
    for (int64 a = 1; a <= SPECIES::nAnions; ++a) DUM += nAn(a);
    for (int64 c = 1; c <= SPECIES::nCations; ++c) XCAT(c) = nCat(c) / DUM;
    for (int64 a = 1; a <= SPECIES::nAnions; ++a) XAN(a) = nAn(a) / DUM;
    XNEUT(1) = nW / DUM;
    DOD_ROUTINES::ACTIVITY_FUNCS(T, XCAT, XAN, XNEUT, ICAT, IAN, NCALLS);
    LIMITS(1) = last_present(XCAT, SPECIES::nCations);
    LIMITS(2) = last_present(XAN, SPECIES::nAnions);
    LIMITS(3) = 1;
  }

  // The three routines, every flagged species.
  void coefficients() {
    DOD_ROUTINES::NCATION(XCAT, XAN, XNEUT, 0, SELECTACT, ICAT, fCat, LIMITS);
    DOD_ROUTINES::NANION(XCAT, XAN, XNEUT, 0, SELECTACT, IAN, fAn, LIMITS);
    DOD_ROUTINES::NNEUTRAL(XCAT, XAN, XNEUT, 0, SELECTACT, INEUT, fNeut, WATERACT, WATERAUX, LIMITS);
  }

  void evaluate(real T, int64 NCALLS = 1) {
    set_up(T, NCALLS);
    coefficients();
  }

  static int64 last_present(const FArray<real, 1>& x, int64 n) {
    for (int64 i = n; i >= 1; --i)
      if (x(i) > 0) return i;
    return n;
  }
};

// Parameter set of a model type at T, as the activity entry chooses it.
inline void parameter_set(const std::string& model, real T) {
  if (model == "trop") DOD_ROUTINES::PARASET_TROP(T);
  if (model == "25oC") DOD_ROUTINES::PARASET_T298(T);
  if (model == "friese") DOD_ROUTINES::PARASET_FRIESE(T);
}

// Every test starts from the built-in species, an empty store and the
// delivered switches.
class DodActivityTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    dod_test::reset_all();
    DOD_ROUTINES::IonActivitySwitches = DOD_ROUTINES::ION_ACTIVITY_SWITCHES{};
  }
};

// Adds an organic cation or anion of charge z at the next slot of its kind,
// with the salt shares of its pairs from the two charges.
inline void set_salt(int64 c, int64 a) {
  const real zc = CHARGES::CATCHRG(c), za = CHARGES::ANCHRG(a);
  // Salt c_za a_zc, reduced to 1:1 when the charges are equal.
  const real nca = (za == zc) ? 1 : za, nac = (za == zc) ? 1 : zc;
  CHARGES::NCA(c, a) = nca;
  CHARGES::NAC(a, c) = nac;
  CHARGES::VCA(c, a) = nca / (nca + nac);
  CHARGES::VAC(a, c) = nac / (nca + nac);
}
inline int64 add_organic_cation(real z) {
  const int64 c = ++SPECIES::nCations;
  CHARGES::CATCHRG(c) = z;
  for (int64 a = 1; a <= SPECIES::nAnions; ++a) set_salt(c, a);
  return c;
}
inline int64 add_organic_anion(real z) {
  const int64 a = ++SPECIES::nAnions;
  CHARGES::ANCHRG(a) = z;
  for (int64 c = 1; c <= SPECIES::nCations; ++c) set_salt(c, a);
  return a;
}

// A reproducible stream of binary128 numbers in [lo, hi).
class Random {
 public:
  explicit Random(std::uint64_t seed) : s_(seed) {}
  real next(real lo, real hi) {
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t top = s_ >> 11;  // 53 bits
    const real u = static_cast<real>(top) / 0x1p53Q;
    return lo + (hi - lo) * u;
  }

 private:
  std::uint64_t s_;
};

// Random parameters for every pair and triple of the species in use: alphas
// away from 0, W and Q symmetric in the like pair, U antisymmetric.
inline void random_store(std::uint64_t seed) {
  using namespace DOD_RELATED;
  Random r(seed);
  const int64 nc = SPECIES::nCations, na = SPECIES::nAnions;
  for (int64 c = 1; c <= nc; ++c)
    for (int64 a = 1; a <= na; ++a) {
      A1CA(c, a) = r.next(1, 20);
      A2CA(c, a) = r.next(1, 20);
      B1CA(c, a) = r.next(-20, 20);
      B2CA(c, a) = r.next(-20, 20);
      WNCA(1, c, a) = r.next(-5, 5);
      UNCA(1, c, a) = r.next(-5, 5);
      VNCA(1, c, a) = r.next(-5, 5);
    }
  // Like pairs i < i2 of n ions under each of nThird ions of the other sign.
  auto like = [&r](auto& W, auto& U, auto& Q, int64 n, int64 nThird) {
    for (int64 i = 1; i <= n; ++i)
      for (int64 i2 = i + 1; i2 <= n; ++i2)
        for (int64 k = 1; k <= nThird; ++k) {
          W(i, i2, k) = W(i2, i, k) = r.next(-3, 3);
          const real u = r.next(-3, 3);
          U(i, i2, k) = u;
          U(i2, i, k) = -u;
          Q(1, i, i2, k) = Q(1, i2, i, k) = r.next(-3, 3);
        }
  };
  const int64 nam = na < 6 ? na : 6;
  like(WCCA, UCCA, QNCCA, nc, nam);
  like(WAAC, UAAC, QNAAC, nam, nc);
}

// ln f of every species of the phase: cations 1..nCations, anions
// 1..nAnions, then water.
inline std::vector<real> log_coefficients(Phase& p, real T, int64 NCALLS) {
  p.evaluate(T, NCALLS);
  std::vector<real> v;
  for (int64 c = 1; c <= SPECIES::nCations; ++c) v.push_back(p.ICAT(c) == 1 ? fort::log(p.fCat(c)) : 0);
  for (int64 a = 1; a <= SPECIES::nAnions; ++a) v.push_back(p.IAN(a) == 1 ? fort::log(p.fAn(a)) : 0);
  v.push_back(fort::log(p.fNeut(1)));
  return v;
}

inline real& amount(Phase& p, std::size_t k) {
  const auto nc = static_cast<std::size_t>(SPECIES::nCations), na = static_cast<std::size_t>(SPECIES::nAnions);
  if (k < nc) return p.nCat(static_cast<int64>(k + 1));
  if (k < nc + na) return p.nAn(static_cast<int64>(k - nc + 1));
  return p.nW;
}

// For a change of the amount of each species in turn: sum over i of
// x_i d ln f_i (central differences) against the sum of the magnitudes. The
// first evaluation (NCALLS 1) fixes the unsymmetrical-mixing flags. The base
// composition must be electroneutral: the model's excess Gibbs energy (its
// water-salt terms through F and the equivalent fractions) is that of a
// neutral solution, so the identity holds for changes away from one.
inline void expect_gibbs_duhem(Phase base, real T, const std::string& what) {
  Phase p = base;
  const std::vector<real> ln0 = log_coefficients(p, T, 1);
  const std::size_t n = ln0.size();
  std::vector<real> x(n);
  {
    real total = 0;
    for (std::size_t k = 0; k < n; ++k) total += amount(p, k);
    for (std::size_t k = 0; k < n; ++k) x[k] = amount(p, k) / total;
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (amount(base, j) <= 0) continue;
    const real h = amount(base, j) * 1e-11Q;
    Phase up = base, down = base;
    amount(up, j) += h;
    amount(down, j) -= h;
    const std::vector<real> lu = log_coefficients(up, T, 2);
    const std::vector<real> ld = log_coefficients(down, T, 2);
    real sum = 0, mag = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const real term = x[i] * (lu[i] - ld[i]) / (2 * h);
      sum += term;
      mag += fort::abs(term);
    }
    EXPECT_GT(mag, 0) << what << ", species " << j;
    EXPECT_LT(fort::abs(sum), 1e-18Q * mag)
        << what << ", change of species " << j << ": " << fort::to_string(sum) << " of " << fort::to_string(mag);
  }
}

// What a run-ending call wrote to the error unit, and whether it stopped.
struct Outcome {
  bool stopped = false;
  std::string text;
};

// Runs body with the unit in `slot` (the error or the diagnostics unit)
// attached to a scratch file; the records written, each closed by '\n'.
template <class F>
Outcome capture(int64& slot, F&& body) {
  constexpr int64 kUnit = 117;
  const std::string file = eraz_test::scratch_path("dod_ion_activity_capture.txt");
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Replace;
  EXPECT_EQ(fort::units::open(kUnit, file, how), 0);
  const int64 saved = slot;
  slot = kUnit;
  Outcome out;
  try {
    body();
  } catch (const fort::StopRun&) {
    out.stopped = true;
  }
  slot = saved;
  fort::units::close(kUnit);
  for (const std::string& line : eraz_test::read_lines(file)) out.text += line + "\n";
  return out;
}

}  // namespace ion_test
