#include <gtest/gtest.h>

#include <utility>

#include "platform/farray.h"
#include "platform/real.h"

namespace {

using fort::Dim;
using fort::FArray;
using fort::FixedArray;
using fort::FRef;

// Storage order is Fortran's: the first index runs fastest, from each lower bound.
TEST(FArray, ColumnMajorLayoutFromTheLowerBounds) {
  FArray<real, 2> names("NAMES_SPECIES_R", 9, 60);
  EXPECT_EQ(names.size(), 540);
  for (int64 t = 1; t <= 9; ++t)
    for (int64 s = 1; s <= 60; ++s) EXPECT_EQ(names.ptr(t, s) - names.data(), (s - 1) * 9 + (t - 1));
  names(3, 2) = 7.5Q;
  EXPECT_TRUE(names.data()[(2 - 1) * 9 + 3 - 1] == 7.5Q);

  FArray<int64, 2> list("LIST_VARIABLES", 9, Dim(0, 60));
  EXPECT_EQ(list.lbound(2), 0);
  EXPECT_EQ(list.ubound(2), 60);
  EXPECT_EQ(list.size(), 9 * 61);
  EXPECT_EQ(list.ptr(1, 0), list.data());
  EXPECT_EQ(list.ptr(9, 60) - list.data(), 9 * 61 - 1);
  EXPECT_EQ(list.ptr(4, 1) - list.data(), 9 + 3);

  FArray<int64, 4> links("NPRIMARY_LINKS_R", 9, 25, 4, Dim(0, 45));
  EXPECT_EQ(links.size(), 9 * 25 * 4 * 46);
  EXPECT_EQ(links.ptr(2, 3, 4, 5) - links.data(), 1 + 9 * (2 + 25 * (3 + 4 * 5)));
  EXPECT_EQ(links.extent(4), 46);

  // Fresh storage is zero.
  for (int64 v : links) EXPECT_EQ(v, 0);
}

TEST(FArray, ViewOfAWorkspacePartition) {
  // W(L) onwards seen as an N x 2 matrix: writes land in the workspace.
  FArray<real, 1> w("W", 20);
  const int64 l = 5, n = 4;
  FRef<real, 2> w2(w.ptr(l), "W", n, 2);
  EXPECT_EQ(w2.ld(), n);
  w2(1, 2) = 1.0Q;
  w2(4, 1) = 2.0Q;
  EXPECT_TRUE(w(l + n) == 1.0Q);
  EXPECT_TRUE(w(l + 3) == 2.0Q);
  // A column handed to a kernel as a pointer.
  EXPECT_EQ(w2.ptr(1, 2), w.ptr(l + n));
}

TEST(FArray, CopiesAreDeepAndMovesLeaveNothingBehind) {
  FArray<real, 2> a("A", 2, Dim(0, 1));
  a(2, 1) = 3.0Q;

  FArray<real, 2> copy(a);
  copy(2, 1) = 4.0Q;
  EXPECT_TRUE(a(2, 1) == 3.0Q);
  EXPECT_EQ(copy.lbound(2), 0);

  // Assignment takes shape and contents but keeps the target's name.
  FArray<real, 2> b("B", 5, 5);
  b = a;
  EXPECT_EQ(b.size(), 4);
  EXPECT_EQ(b.lbound(2), 0);
  EXPECT_TRUE(b(2, 1) == 3.0Q);
  EXPECT_STREQ(b.name(), "B");
  EXPECT_NE(b.data(), a.data());

  FArray<real, 2> moved(std::move(a));
  EXPECT_TRUE(moved(2, 1) == 3.0Q);
  EXPECT_FALSE(a.allocated());  // NOLINT: the moved-from state is defined
  EXPECT_EQ(a.size(), 0);       // NOLINT
  a.fill(1.0Q);                 // NOLINT: an empty array, no stray storage

  b = std::move(moved);
  EXPECT_STREQ(b.name(), "B");
  EXPECT_EQ(moved.size(), 0);  // NOLINT

  b.allocate(3, 3);
  EXPECT_EQ(b.size(), 9);
  for (real v : b) EXPECT_TRUE(v == 0.0Q);
  b.deallocate();
  EXPECT_FALSE(b.allocated());
}

TEST(FixedArray, BoundsLayoutAndIndependentCopies) {
  FixedArray<int64, 0, 2, 1, 3> f("F");  // (0:2, 1:3)
  EXPECT_EQ(f.size(), 9);
  EXPECT_EQ(f.lbound(1), 0);
  EXPECT_EQ(f.ubound(2), 3);
  EXPECT_EQ(f.ptr(2, 3) - f.data(), 8);
  f(1, 2) = 5;
  FixedArray<int64, 0, 2, 1, 3> g(f);
  g(1, 2) = 6;
  EXPECT_EQ(f(1, 2), 5);
  EXPECT_NE(g.data(), f.data());
  f = g;
  EXPECT_EQ(f(1, 2), 6);
  EXPECT_NE(g.data(), f.data());
}

#ifdef ERAZ_BOUNDS_CHECK
TEST(FArrayDeathTest, BoundsFaultNamesTheArrayAndTheIndex) {
  FArray<real, 2> names("NAMES_SPECIES_R", 9, 60);
  EXPECT_DEATH(names(10, 1), R"(Array bounds fault: NAMES_SPECIES_R\(10, 1\) outside \(1:9, 1:60\))");
  FArray<int64, 2> list("LIST_VARIABLES", 9, Dim(0, 60));
  EXPECT_DEATH(list(1, -1), R"(LIST_VARIABLES\(1, -1\) outside \(1:9, 0:60\))");
  FixedArray<int64, 1, 3> w("IW");
  EXPECT_DEATH(w.ptr(4), R"(IW\(4\) outside \(1:3\))");
}
#endif

}  // namespace
