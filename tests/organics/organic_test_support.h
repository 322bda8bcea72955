// Helpers of the organic compound tests: an organic compound file attached to
// its unit, and the messages of a call that ends the run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/capture.h"
#include "common/modeldefinition.h"
#include "common/units.h"
#include "density/density_related.h"
#include "organics/organic_registrations.h"
#include "organics/organic_related.h"
#include "platform/funits.h"
#include "solutes/model_files.h"
#include "solutes/unifac_related.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/charges.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/thermodata.h"

namespace organic_test {

inline constexpr std::int64_t kOrgUnit = 110;

// Writes `text` to a scratch file and attaches it to the organic compound unit.
inline void attach_org_file(std::string_view text) {
  const std::string path = eraz_test::scratch_path("dozi_org_test.txt");
  eraz_test::write_file(path, text);
  fort::units::close(kOrgUnit);
  UNITS::nUnit_Org = kOrgUnit;
  ASSERT_EQ(fort::units::open(kOrgUnit, path,
                              fort::units::OpenOptions{fort::units::Status::Old, fort::units::Position::Rewind,
                                                       fort::units::Action::Read, 0}),
            0);
}

// What a call left behind: whether it stopped, and its message, one record a line.
struct Outcome {
  bool stopped = false;
  std::string text;
};

template <class F>
Outcome run(F&& body) {
  const eraz_test::Stopped s = eraz_test::capture_stop(std::forward<F>(body));
  Outcome o;
  o.stopped = s.status != -1;
  for (const std::string& r : s.records) o.text += r + "\n";
  return o;
}

// A message with its records joined by blanks, so that a text may run over a
// line end.
inline std::string joined(std::string text) {
  for (std::size_t at; (at = text.find("\n ")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

// Every module the organic reading touches, back to the start of a run.
class OrganicTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    fort::units::close(kOrgUnit);
    reset();
  }
  static void reset() {
    ORGANIC_RELATED::reset_state();
    UNIFAC_RELATED::reset_state();
    MODEL_FILES::reset_state();
    REFERENCE3::reset_state();
  }
};

// As OrganicTest, with the species, reaction and thermodynamic tables of a
// "trop" run holding the built-in species and reactions only, into which the
// compounds are built.
class OrganicTablesTest : public OrganicTest {
 protected:
  void SetUp() override {
    OrganicTest::SetUp();
    MODELDEFINITION::reset_state();
    MODELDEFINITION::ModelName = "trop";
    reset_tables();
    ASSIGNBASETHERMOVALUES();
  }
  void TearDown() override {
    reset_tables();
    MODELDEFINITION::reset_state();
    OrganicTest::TearDown();
  }
  static void reset_tables() {
    REFERENCE1::reset_state();
    REFERENCE2::reset_state();
    CHARGES::reset_state();
    ORGANIC_REGISTRATIONS::reset_stores();
    THERMODATA::reset_state();
  }
};

}  // namespace organic_test
