/*
 * Tests the timer, the time-stamp texts and the program stop in GENERAL_ROUTINES. TIMER keeps its
 * start count in the shared iStartCount: "stop" reads it and then sets it to -99. For that reason
 * the Timer fixture resets this state before and after each test. Fatal calls run under
 * capture_stop, which reports the exit status and the records that were written. The live time
 * stamps are compared by their layout only, since their digits change from run to run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/general_routines.h"
#include "platform/fformat.h"

namespace {

using eraz_test::capture_stop;
using Records = std::vector<std::string>;

// The bounds below divide these counts by 1000000, so they take iStartCount to be counted on this
// same microsecond steady clock.
int64 steady_micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Timer : public ::testing::Test {
 protected:
  void SetUp() override { GENERAL_ROUTINES::reset_state(); }
  void TearDown() override { GENERAL_ROUTINES::reset_state(); }
};

TEST_F(Timer, StopReturnsTheSecondsSinceTheLastStart) {
  real elapsed = -1;
  GENERAL_ROUTINES::TIMER("start", &elapsed);
  EXPECT_TRUE(elapsed == -1);  // "start" leaves the output alone
  const int64 first = GENERAL_ROUTINES::iStartCount;
  GENERAL_ROUTINES::TIMER("start  ");  // a second start replaces the count
  const int64 second = GENERAL_ROUTINES::iStartCount;
  // The clock is steady, so the replacing count can never be earlier than the first one.
  EXPECT_GE(second, first);
  GENERAL_ROUTINES::TIMER("stop", &elapsed);
  const int64 after = steady_micros();
  EXPECT_GE(elapsed, 0.0Q);
  // The elapsed time cannot be longer than the gap between the second start and a clock reading
  // taken after the stop.
  EXPECT_LE(elapsed, static_cast<real>(after - second) / 1000000);
  // -99 marks the counter as not started, which makes any further stop fatal.
  EXPECT_EQ(GENERAL_ROUTINES::iStartCount, -99);
}

TEST_F(Timer, AClockBelowTheStartCountHasWrapped) {
  const int64 max = INT64_MAX;
  // A start count five below the maximum is larger than any current clock reading, so TIMER treats
  // the clock as wrapped. For example, with the clock at 1000000 the elapsed time is (5 + 1000000)
  // / 1000000, about 1.000005 s.
  GENERAL_ROUTINES::iStartCount = max - 5;
  const int64 before = steady_micros();
  real elapsed = 0;
  GENERAL_ROUTINES::TIMER("stop", &elapsed);
  const int64 after = steady_micros();
  // (maximum - start + count) / rate
  EXPECT_GE(elapsed, static_cast<real>(5 + before) / 1000000);
  EXPECT_LE(elapsed, static_cast<real>(5 + after) / 1000000);
}

TEST_F(Timer, MisuseIsFatal) {
  const Records message = {"",
                           " Error - the value of Switch (start or stop) is not",
                           " recognised, or the value is 'stop' and the elapsed time",
                           " counter has not yet been started for this count. Stop in",
                           " routine Timer."};
  // Only the lower-case words are accepted, and a stop straight after a reset has no start to
  // measure from.
  for (const char* sw : {"stop", "Start", "STOP", "halt"}) {
    SCOPED_TRACE(sw);
    GENERAL_ROUTINES::reset_state();
    const auto s = capture_stop([&] { GENERAL_ROUTINES::TIMER(sw); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, message);
  }
  // A second stop after a stop.
  GENERAL_ROUTINES::TIMER("start");
  GENERAL_ROUTINES::TIMER("stop");
  // The first stop set the count to -99, so this second one fails with the same message as a stop
  // that was never started.
  EXPECT_EQ(capture_stop([] { GENERAL_ROUTINES::TIMER("stop"); }).records, message);
}

TEST(TimeStamp, DayMonthYearAndTimeOfDay) {
  // The date comes in as YYYYMMDD and the time as HHMMSS.sss. The stamp reorders them into
  // hh:mm:ss and dd/mm/yy, drops the century and the fraction of a second, and pads the result
  // with blanks to 100 characters.
  const fort::FChar<100> stamp = GENERAL_ROUTINES::TIMESTAMP_TEXT("20261210", "140509.000");
  EXPECT_EQ(stamp.view(), fort::fpad("Time stamp: 14:05:09 on 10/12/26", 100));
  const std::string now(GENERAL_ROUTINES::STRTIMESTAMP().view());
  // The live stamp is compared through eraz_test::shape, so only its layout is checked, not its
  // values.
  EXPECT_EQ(eraz_test::shape(now), fort::fpad("Time stamp: 99:99:99 on 99/99/99", 100));
}

TEST(TimeStamp, LocalDateAndTimeHaveTheirFixedForms) {
  fort::FChar<8> date;
  fort::FChar<10> time;
  GENERAL_ROUTINES::LOCAL_DATE_AND_TIME(date, time);
  EXPECT_EQ(eraz_test::shape(date.view()), "99999999");
  EXPECT_EQ(eraz_test::shape(time.view()), "999999.999");
  // The same day as the system's own clock (unless midnight passed between).
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Characters 7 and 8 of the date are the day of the month. They are checked against localtime_r,
  // written as two digits with a leading zero.
  EXPECT_EQ(date.sub(7, 8), fort::format("(I2.2)", local.tm_mday));
}

TEST(Stop, EndsTheRunWithAFailureStatus) {
  // The message of the caller is written before the stop, which adds nothing.
  const auto silent = capture_stop([] { GENERAL_ROUTINES::WWWSTOPPROGRAM(); });
  EXPECT_EQ(silent.status, 1);
  // With no message, nothing is written and the status is still 1.
  EXPECT_TRUE(silent.records.empty());
  // A message given goes to standard output without its trailing blanks; one
  // of blanks only is an empty record.
  const auto told = capture_stop([] { GENERAL_ROUTINES::WWWSTOPPROGRAM("  Stopped here.   "); }, 6);
  EXPECT_EQ(told.status, 1);
  EXPECT_EQ(told.records, Records({"  Stopped here."}));
  EXPECT_EQ(capture_stop([] { GENERAL_ROUTINES::WWWSTOPPROGRAM("    "); }, 6).records, Records({""}));
}

}  // namespace
