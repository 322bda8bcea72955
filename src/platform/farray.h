// Arrays with Fortran bounds and column-major storage.
//
//   FArray<real, 2> NAMES("NAMES", 9, 60);             // (1:9, 1:60)
//   FArray<int64, 2> LIST("LIST_VARIABLES", 9, Dim(0, 60)); // (1:9, 0:60)
//   LIST(t, 0) = 3;  real* p = NAMES.ptr(1, s);         // address of an element
//   FRef<real, 2> W2(W.ptr(L), "W", N, 2);               // a workspace partition as N x 2
//
// Element (i1, i2, ...) lives at (i1-lo1) + e1*((i2-lo2) + e2*(...)) of the storage.
// With ERAZ_BOUNDS_CHECK (the Debug build) every index is checked and a fault
// names the array and the index before aborting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

namespace fort {

using int64 = std::int64_t;

// One dimension: bounds lo..hi inclusive. A plain count n means 1..n.
struct Dim {
  int64 lo = 1;
  int64 hi = 0;
  constexpr Dim() = default;
  constexpr Dim(int64 n) : lo(1), hi(n) {}  // NOLINT: a count is a dimension 1..n
  constexpr Dim(int64 l, int64 h) : lo(l), hi(h) {}
  constexpr int64 extent() const { return hi >= lo ? hi - lo + 1 : 0; }
};

namespace detail {
[[noreturn]] inline void bounds_fault(const char* name, int rank, const int64* idx, const int64* lo,
                                      const int64* hi) {
  std::fprintf(stderr, "Array bounds fault: %s(", name ? name : "?");
  for (int k = 0; k < rank; ++k) std::fprintf(stderr, "%s%lld", k ? ", " : "", static_cast<long long>(idx[k]));
  std::fprintf(stderr, ") outside (");
  for (int k = 0; k < rank; ++k)
    std::fprintf(stderr, "%s%lld:%lld", k ? ", " : "", static_cast<long long>(lo[k]),
                 static_cast<long long>(hi[k]));
  std::fprintf(stderr, ")\n");
  std::abort();
}
}  // namespace detail

// A view of storage someone else owns: an array argument, a workspace partition,
// or the storage of an FArray.
template <class T, int R>
class FRef {
  static_assert(R >= 1 && R <= 7, "rank 1 to 7");

 public:
  using value_type = T;

  FRef() = default;
  template <class... D, class = std::enable_if_t<sizeof...(D) == R>>
  FRef(T* data, const char* name, D... dims) : data_(data), name_(name) {
    set_shape(std::array<Dim, R>{Dim(dims)...});
  }
  FRef(T* data, const char* name, const std::array<Dim, R>& dims) : data_(data), name_(name) { set_shape(dims); }

  template <class... I>
  T& operator()(I... i) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    return data_[offset(static_cast<int64>(i)...)];
  }
  // Address of an element, for kernels that take a pointer and a leading dimension.
  template <class... I>
  T* ptr(I... i) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    return data_ + offset(static_cast<int64>(i)...);
  }

  T* data() const { return data_; }
  const char* name() const { return name_; }
  int64 lbound(int d) const { return lo_[d - 1]; }             // d is 1-based
  int64 ubound(int d) const { return lo_[d - 1] + ext_[d - 1] - 1; }
  int64 extent(int d) const { return ext_[d - 1]; }
  int64 size() const { return size_; }
  // Leading dimension of a rank-2 (or higher) array: the extent of dimension 1.
  int64 ld() const { return ext_[0]; }
  Dim dim(int d) const { return Dim(lbound(d), ubound(d)); }

  void fill(const T& v) const {
    for (int64 k = 0; k < size_; ++k) data_[k] = v;
  }
  // The storage in column-major order.
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }

 protected:
  void set_shape(const std::array<Dim, R>& dims) {
    int64 stride = 1;
    base_ = 0;
    for (int k = 0; k < R; ++k) {
      lo_[k] = dims[k].lo;
      ext_[k] = dims[k].extent();
      stride_[k] = stride;
      base_ += dims[k].lo * stride;
      stride *= ext_[k];
    }
    size_ = stride;
  }

  template <class... I>
  int64 offset(I... i) const {
    const int64 idx[R] = {i...};
#ifdef ERAZ_BOUNDS_CHECK
    for (int k = 0; k < R; ++k) {
      if (idx[k] < lo_[k] || idx[k] >= lo_[k] + ext_[k]) {
        int64 hi[R];
        for (int m = 0; m < R; ++m) hi[m] = lo_[m] + ext_[m] - 1;
        detail::bounds_fault(name_, R, idx, lo_, hi);
      }
    }
#endif
    int64 off = -base_;
    for (int k = 0; k < R; ++k) off += idx[k] * stride_[k];
    return off;
  }

  T* data_ = nullptr;
  const char* name_ = nullptr;
  int64 lo_[R] = {};
  int64 ext_[R] = {};
  int64 stride_[R] = {};
  int64 base_ = 0;
  int64 size_ = 0;
};

// An array that owns its storage: allocated at construction (module data with
// fixed capacity) or later with allocate() (arrays sized at run time).
template <class T, int R>
class FArray : public FRef<T, R> {
  using Base = FRef<T, R>;

 public:
  explicit FArray(const char* name = nullptr) { this->name_ = name; }
  template <class... D, class = std::enable_if_t<sizeof...(D) == R>>
  FArray(const char* name, D... dims) {
    this->name_ = name;
    allocate(dims...);
  }
  FArray(const FArray& o) : Base(o) {
    store_.reset();
    if (o.store_) {
      store_ = std::make_unique<T[]>(static_cast<std::size_t>(o.size_));
      for (int64 k = 0; k < o.size_; ++k) store_[k] = o.store_[k];
    }
    this->data_ = store_.get();
  }
  // Assignment takes the shape and contents of the source; the array keeps its
  // own name, which its bounds faults report.
  FArray& operator=(const FArray& o) {
    if (this != &o) {
      FArray tmp(o);
      take(tmp);
    }
    return *this;
  }
  // The source is left unallocated (size 0), not with a shape and no storage.
  FArray(FArray&& o) noexcept : Base(o), store_(std::move(o.store_)) {
    this->data_ = store_.get();
    o.deallocate();
  }
  FArray& operator=(FArray&& o) noexcept {
    if (this != &o) {
      take(o);
      o.deallocate();
    }
    return *this;
  }

  // Allocates with the given dimensions; elements are value-initialised (0).
  template <class... D, class = std::enable_if_t<sizeof...(D) == R>>
  void allocate(D... dims) {
    this->set_shape(std::array<Dim, R>{Dim(dims)...});
    store_ = std::make_unique<T[]>(static_cast<std::size_t>(this->size_));
    this->data_ = store_.get();
  }
  void deallocate() noexcept {
    store_.reset();
    this->data_ = nullptr;
    this->size_ = 0;
    for (int k = 0; k < R; ++k) this->ext_[k] = 0;
  }
  bool allocated() const { return static_cast<bool>(store_); }

  // Same shape and contents as `src` (which must have this array's size).
  void assign(const FRef<T, R>& src) {
    for (int64 k = 0; k < this->size_; ++k) this->data_[k] = src.data()[k];
  }

  void swap(FArray& o) noexcept {
    Base tmp = o;
    static_cast<Base&>(o) = static_cast<Base&>(*this);
    static_cast<Base&>(*this) = tmp;
    store_.swap(o.store_);
  }

 private:
  void take(FArray& o) noexcept {
    const char* own = this->name_;
    swap(o);
    if (own) this->name_ = own;
  }

  std::unique_ptr<T[]> store_;
};

// An array with fixed bounds held inline (no heap): for work arrays of routines
// that run in inner loops. Bounds are given as lo1, hi1, lo2, hi2, ...
template <class T, int64... B>
class FixedArray : public FRef<T, static_cast<int>(sizeof...(B) / 2)> {
  static constexpr int R = static_cast<int>(sizeof...(B) / 2);
  static_assert(sizeof...(B) % 2 == 0 && R >= 1, "bounds come in lo, hi pairs");
  using Base = FRef<T, R>;
  static constexpr std::size_t count() {
    constexpr int64 b[] = {B...};
    std::size_t n = 1;
    for (int k = 0; k < R; ++k) n *= static_cast<std::size_t>(b[2 * k + 1] - b[2 * k] + 1);
    return n;
  }

 public:
  explicit FixedArray(const char* name = nullptr) : store_{} { init(name); }
  FixedArray(const FixedArray& o) : Base(o), store_(o.store_) { this->data_ = store_.data(); }
  FixedArray& operator=(const FixedArray& o) {
    store_ = o.store_;
    return *this;
  }

 private:
  void init(const char* name) {
    constexpr int64 b[] = {B...};
    std::array<Dim, R> dims;
    for (int k = 0; k < R; ++k) dims[k] = Dim(b[2 * k], b[2 * k + 1]);
    this->name_ = name;
    this->set_shape(dims);
    this->data_ = store_.data();
  }
  std::array<T, count()> store_;
};

}  // namespace fort
