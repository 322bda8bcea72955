// Machine constants bit for bit, the shared constant array and the message units.
#include <gtest/gtest.h>

#include "optimiser/sqp_machine.h"
#include "sqp_test_util.h"

namespace {

using namespace sqp_test;

class MachineConstants : public ::testing::Test {
 protected:
  void SetUp() override { SQP::reset_state(); }
  void TearDown() override { SQP::reset_state(); }
};

TEST_F(MachineConstants, BitPatterns) {
  EXPECT_EQ(bits(SQP::MCHEPS()), (Bits{0x3F8F000000000000ULL, 0x0000000000000007ULL}));
  EXPECT_EQ(bits(SQP::MCHTNY()), (Bits{0x3C01000000000001ULL, 0x170D98C8BD939653ULL}));
  // The precision is neither 2**-112 nor 2**-113, and still visible against 1.
  EXPECT_TRUE(SQP::MCHEPS() > fort::EPSILON);
  EXPECT_TRUE(1.0Q + SQP::MCHEPS() > 1.0Q);
  // The safe range is the double-precision one, as its decimal says.
  EXPECT_TRUE(SQP::MCHTNY() == fort::to_real("2.22507385850721E-308"));
  EXPECT_EQ(SQP::MCHBAS(), 2);
  EXPECT_EQ(SQP::MCHDIG(), 113);
  EXPECT_FALSE(SQP::MCHUFL(0.0Q));
}

TEST_F(MachineConstants, SharedArrayFilledOnceAndUnitFollowed) {
  for (int64 k = 1; k <= 11; ++k) EXPECT_TRUE(is_pos_zero(SQP::MACHCONST(k))) << k;
  SQP::MCHSET();
  const real eps = SQP::MCHEPS();
  const real rmin = SQP::MCHTNY();
  const real expected[11] = {2, 113, eps, fort::sqrt(eps), rmin, fort::sqrt(rmin), 1.0Q / rmin,
                             fort::sqrt(1.0Q / rmin), 0, 5, 6};
  for (int64 k = 1; k <= 11; ++k) EXPECT_TRUE(same_bits(SQP::MACHCONST(k), expected[k - 1])) << k;
  // The decimals the optimiser's guards are tuned to.
  const struct {
    int64 k;
    const char* decimal;
  } approx[] = {{4, "1.38777878078144568E-17"},
                {6, "1.49166814624004424E-154"},
                {7, "4.49423283715577236E+307"},
                {8, "6.70390396497128557E+153"}};
  for (const auto& a : approx) {
    const real d = fort::to_real(a.decimal);
    EXPECT_TRUE(fort::abs(SQP::MACHCONST(a.k) - d) <= 1e-17Q * d) << a.k;
  }

  // A later call takes the advisory unit of the moment and nothing else.
  int64 adv = 109;
  SQP::MSGADU(1, adv);
  SQP::MACHCONST(3) = 0.5Q;   // would be refilled if the first-call part ran again
  SQP::MCHSET();
  EXPECT_TRUE(SQP::MACHCONST(11) == 109.0Q);
  EXPECT_TRUE(SQP::MACHCONST(3) == 0.5Q);
  EXPECT_TRUE(SQP::MACHCONST(10) == 5.0Q);

  SQP::reset_state();
  SQP::MCHSET();
  EXPECT_TRUE(same_bits(SQP::MACHCONST(3), eps));
  EXPECT_TRUE(SQP::MACHCONST(11) == 6.0Q);
}

TEST_F(MachineConstants, MessageUnits) {
  int64 u = 0;
  SQP::MSGERU(0, u);
  EXPECT_EQ(u, 6);
  u = 102;
  SQP::MSGERU(1, u);
  u = 0;
  SQP::MSGERU(0, u);
  EXPECT_EQ(u, 102);
  u = 55;
  SQP::MSGERU(2, u);   // any other flag does nothing
  EXPECT_EQ(u, 55);
  SQP::MSGERU(0, u);
  EXPECT_EQ(u, 102);

  int64 a = 0;
  SQP::MSGADU(0, a);
  EXPECT_EQ(a, 6);   // the units are separate
  a = -1;
  SQP::MSGADU(1, a);
  a = 0;
  SQP::MSGADU(0, a);
  EXPECT_EQ(a, -1);
}

}  // namespace
