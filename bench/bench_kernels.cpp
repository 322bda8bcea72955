// The optimiser's dense kernels on 60 x 60 binary128 matrices, each beside a
// plain loop doing the same multiply-adds: what the argument checks, strides,
// zero skips and overflow guards cost on top of the arithmetic itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_qr.h"
#include "optimiser/sqp_triangular.h"

namespace {

// This is both the order and the leading dimension of every matrix. Storage is column-major, so
// element (i, j) is at j*kN + i.
constexpr int64 kN = 60;

std::vector<real> random_values(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::vector<real> v(n);
  // Shifting right by 11 leaves 53 random bits. Subtracting 2^52 centres them, and scaling by
  // 2^-52 maps them to [-1, 1). A fixed seed gives each library kernel and its plain loop the same
  // data.
  for (real& x : v) x = static_cast<real>(static_cast<std::int64_t>(gen() >> 11) - (std::int64_t{1} << 52)) * 0x1p-52Q;
  return v;
}

// A well-conditioned upper triangle: a dominant diagonal.
std::vector<real> upper_triangle() {
  std::vector<real> a = random_values(kN * kN, 2);
  // Moves each diagonal entry 4 further from zero, keeping its sign, while the off-diagonal
  // entries stay below 1 in magnitude. This keeps the divisors of the back substitution away from
  // zero.
  for (int64 j = 0; j < kN; ++j) a[j * kN + j] = a[j * kN + j] + (a[j * kN + j] < 0 ? -4.0Q : 4.0Q);
  return a;
}

// ------------------------------------------------------------ y := op(A)*x + y
void BM_DGEMV(benchmark::State& st, const char* trans) {
  const std::vector<real> a = random_values(kN * kN, 1), x = random_values(kN, 3);
  std::vector<real> y(kN, 0.0Q);
  for (auto _ : st) {
    // With alpha = beta = 1 and y never reset, each call adds op(A)*x to the previous result.
    SQP::DGEMV(trans, kN, kN, 1.0Q, a.data(), kN, x.data(), 1, 1.0Q, y.data(), 1);
    benchmark::DoNotOptimize(y.data());
  }
  st.SetItemsProcessed(st.iterations() * kN * kN);
}
BENCHMARK_CAPTURE(BM_DGEMV, N, "N")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DGEMV, T, "T")->Unit(benchmark::kMicrosecond);

void BM_PlainGemv_N(benchmark::State& st) {
  const std::vector<real> a = random_values(kN * kN, 1), x = random_values(kN, 3);
  std::vector<real> y(kN, 0.0Q);
  for (auto _ : st) {
    for (int64 j = 0; j < kN; ++j) {
      const real t = x[j];
      // Adds column j scaled by x[j], walking the column in contiguous memory.
      for (int64 i = 0; i < kN; ++i) y[i] = y[i] + t * a[j * kN + i];
    }
    benchmark::DoNotOptimize(y.data());
  }
  st.SetItemsProcessed(st.iterations() * kN * kN);
}
BENCHMARK(BM_PlainGemv_N)->Unit(benchmark::kMicrosecond);

void BM_PlainGemv_T(benchmark::State& st) {
  const std::vector<real> a = random_values(kN * kN, 1), x = random_values(kN, 3);
  std::vector<real> y(kN, 0.0Q);
  for (auto _ : st) {
    for (int64 j = 0; j < kN; ++j) {
      real t = 0.0Q;
      // Takes the dot product of column j with x, which is row j of A transposed.
      for (int64 i = 0; i < kN; ++i) t = t + a[j * kN + i] * x[i];
      y[j] = y[j] + t;
    }
    benchmark::DoNotOptimize(y.data());
  }
  st.SetItemsProcessed(st.iterations() * kN * kN);
}
BENCHMARK(BM_PlainGemv_T)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ U*x = b
void BM_DTRSV(benchmark::State& st) {
  const std::vector<real> a = upper_triangle(), b = random_values(kN, 4);
  std::vector<real> x(kN);
  for (auto _ : st) {
    // The solve overwrites its right-hand side, so x is restored from b before every call.
    x = b;
    SQP::DTRSV("U", "N", "N", kN, a.data(), kN, x.data(), 1);
    benchmark::DoNotOptimize(x.data());
  }
  // Counts the 1830 entries of a 60 x 60 upper triangle (60*61/2).
  st.SetItemsProcessed(st.iterations() * kN * (kN + 1) / 2);
}
BENCHMARK(BM_DTRSV)->Unit(benchmark::kMicrosecond);

void BM_PlainTrsv(benchmark::State& st) {
  const std::vector<real> a = upper_triangle(), b = random_values(kN, 4);
  std::vector<real> x(kN);
  for (auto _ : st) {
    x = b;
    for (int64 j = kN - 1; j >= 0; --j) {
      // Column-oriented back substitution: it fixes x[j], then removes its share from every row
      // above.
      x[j] = x[j] / a[j * kN + j];
      const real t = x[j];
      for (int64 i = j - 1; i >= 0; --i) x[i] = x[i] - t * a[j * kN + i];
    }
    benchmark::DoNotOptimize(x.data());
  }
  st.SetItemsProcessed(st.iterations() * kN * (kN + 1) / 2);
}
BENCHMARK(BM_PlainTrsv)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ A*P = Q*R
void BM_LAQRPV(benchmark::State& st) {
  const std::vector<real> a0 = random_values(kN * kN, 5);
  std::vector<real> a(a0.size()), zeta(kN), work(2 * kN);
  std::vector<int64> perm(kN);
  for (auto _ : st) {
    // The factorisation overwrites a, so each call starts again from the same matrix.
    a = a0;
    int64 ifail = 1;
    SQP::LAQRPV("C", kN, kN, a.data(), kN, zeta.data(), perm.data(), work.data(), ifail);
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_LAQRPV)->Unit(benchmark::kMicrosecond);

// The same factorisation written out plainly: unscaled sums of squares, the
// reflection applied column by column, the same norm downdate.
void BM_PlainPivotedQR(benchmark::State& st) {
  const std::vector<real> a0 = random_values(kN * kN, 5);
  std::vector<real> a(a0.size()), zeta(kN), norm0(kN), norm(kN);
  std::vector<int64> perm(kN);
  auto at = [&](int64 i, int64 j) -> real& { return a[j * kN + i]; };
  for (auto _ : st) {
    a = a0;
    for (int64 j = 0; j < kN; ++j) {
      real s = 0.0Q;
      for (int64 i = 0; i < kN; ++i) s = s + at(i, j) * at(i, j);
      // norm0 keeps the starting norms; the downdate test below compares against them.
      norm0[j] = norm[j] = fort::sqrt(s);
    }
    for (int64 k = 0; k < kN; ++k) {
      int64 jmax = k;
      for (int64 j = k; j < kN; ++j)
        if (norm[j] > norm[jmax]) jmax = j;
      perm[k] = jmax;
      if (jmax != k) {
        for (int64 i = 0; i < kN; ++i) std::swap(at(i, k), at(i, jmax));
        std::swap(norm0[k], norm0[jmax]);
        // Column k is finished after this step. Only slot jmax must take over the norm of the
        // column moved there.
        norm[jmax] = norm[k];
      }
      // The last column has nothing below the diagonal to reduce.
      if (k == kN - 1) break;
      real s = 0.0Q;
      for (int64 i = k + 1; i < kN; ++i) s = s + at(i, k) * at(i, k);
      const real alpha = at(k, k);
      const real beta = -fort::sign(fort::sqrt(alpha * alpha + s), alpha);
      const real z = fort::sqrt((beta - alpha) / beta);
      // beta takes the sign opposite to alpha, so beta - alpha cannot cancel. The vector v = (z,
      // a(i,k)*scale) then has v^T v = 2. Example: alpha = 3 and s = 16 give beta = -5 and z =
      // sqrt(1.6).
      const real scale = -1.0Q / (z * beta);
      for (int64 i = k + 1; i < kN; ++i) at(i, k) = at(i, k) * scale;
      at(k, k) = z;
      for (int64 j = k + 1; j < kN; ++j) {
        real w = 0.0Q;
        for (int64 i = k; i < kN; ++i) w = w + at(i, j) * at(i, k);
        // This applies I - v v^T to column j.
        for (int64 i = k; i < kN; ++i) at(i, j) = at(i, j) + at(i, k) * (-w);
      }
      zeta[k] = z;
      // R's diagonal entry goes back into a, while z is kept in zeta.
      at(k, k) = beta;
      for (int64 j = k + 1; j < kN; ++j) {
        const real t = fort::abs(at(k, j)) / norm[j];
        const real f = fort::max((1.0Q + t) * (1.0Q - t), 0.0Q);
        const real r = norm[j] / norm0[j];
        // The partial norm is scaled by sqrt(1 - t^2) only while 0.01*f*(norm/norm0)^2 still
        // changes 1. Otherwise the norm is left as it was.
        if (1.0Q + (0.01Q * f) * (r * r) > 1.0Q) norm[j] = norm[j] * fort::sqrt(f);
      }
    }
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_PlainPivotedQR)->Unit(benchmark::kMicrosecond);

}  // namespace
