// The models' message files kept in memory, as a web run keeps them, and the
// message that ended the run read back from them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/farray.h"
#include "platform/funits.h"
#include "solutes/model_files.h"
#include "solutes/singlesolute_related.h"
#include "solutes/zsr_routines.h"
#include "solutes_support.h"

namespace {

using solutes_test::Records;
using solutes_test::SolutesTest;

// The ZSR model without zsr.par ends the run; with the message files in
// memory its message is read back whole, no other model is said to have
// one, and no file is made in the working folder.
TEST_F(SolutesTest, AMessageKeptInMemoryIsReadBackAndNothingIsWritten) {
  MODEL_FILES::lInMemory = true;
  SINGLESOLUTE_RELATED::nSingleComp = 1;
  SINGLESOLUTE_RELATED::IACTEQNS(1) = 1;
  // The single-solute model's file is open as well, and empty.
  ASSERT_EQ(MODEL_FILES::OPENMESSAGEFILE(MODEL_FILES::kSingleSolute, ""), 0);
  fort::FArray<real, 1> M("M", 1), F("F", 1);
  fort::FArray<int64, 1> I("I", 1);
  M(1) = 0.1Q;
  I(1) = 1;
  real fw = 0;
  EXPECT_THROW(ZSR_ROUTINES::ZSR_ACTIVITY_COEFFS(298.15Q, 1, M, fw, F, I), fort::StopRun);
  const std::vector<MODEL_FILES::StopMessage> messages = MODEL_FILES::STOPMESSAGES();
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].model, "the ZSR model");
  EXPECT_EQ(messages[0].status, 0);
  EXPECT_EQ(messages[0].lines, (Records{" Error - failed to open file zsr.par, IOStat =   2.",
                                        " The ZSR model reads it from the folder in which the program runs:",
                                        " put the file there. Stop in routine ZSR_Activity_Coeffs."}));
  for (const auto& f : MODEL_FILES::kMessageFiles) EXPECT_FALSE(fort::units::is_open(f.unit)) << f.name;
  for (const auto& f : MODEL_FILES::kMessageFiles) EXPECT_FALSE(std::filesystem::exists(f.name)) << f.name;
}

// A message file that cannot be read back (here its records cannot reach
// the device) is listed with the reason, never taken for no message.
TEST_F(SolutesTest, AMessageThatCannotBeReadBackIsNotTakenForNone) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const int64 unit = MODEL_FILES::kMessageFiles[MODEL_FILES::kZsr].unit;
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Old;
  how.action = fort::units::Action::Write;
  ASSERT_EQ(fort::units::open(unit, "/dev/full", how), 0);
  ASSERT_EQ(fort::units::write_record(unit, " Error - a message"), 0);
  const std::vector<MODEL_FILES::StopMessage> messages = MODEL_FILES::STOPMESSAGES();
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].model, "the ZSR model");
  EXPECT_GT(messages[0].status, 0);
  EXPECT_FALSE(fort::units::is_open(unit));
}

}  // namespace
