/*
 * Tests reading the chemical model's name from the free-text header of dozi.dat, and setting each
 * model's identifier and limits from that name. The Header fixture writes a header to a scratch
 * file and opens it on unit 91 as the data unit; READMODEL then finds the prompt, takes the name
 * after it in any case, maps it to a type, and reads on past the "#####" marker. After that the
 * next record is the first problem line. Faults stop the run with status 1, and capture_stop
 * collects the records they wrote. SETMODEL maps a type to ModelId and the 16 ModelLimits; any
 * other name stops with its message on standard output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/modeldefinition.h"
#include "common/units.h"

namespace {

using eraz_test::capture_stop;
using Records = std::vector<std::string>;
using MODELDEFINITION::kModelPrompt;

// A header file of dozi.dat open on the input unit, as the start-up leaves it.
class Header : public ::testing::Test {
 protected:
  void SetUp() override {
    MODELDEFINITION::reset_state();
    path_ = eraz_test::scratch_path("dozi.dat");
  }
  // The unit is closed before UNITS is reset, because open_with pointed nUnit_Dat at it.
  void TearDown() override {
    fort::units::close(kUnit);
    UNITS::reset_state();
    MODELDEFINITION::reset_state();
  }
  void open_with(const std::string& text) {
    eraz_test::write_file(path_, text);
    // Unit 91 is closed first because the cases in a loop reopen the same unit on the same path.
    fort::units::close(kUnit);
    // Status Old requires the file to exist, and it has just been written. The cases with lines of
    // 3000 and 5000 characters show that records longer than this 1300 are still read whole.
    ASSERT_EQ(fort::units::open(kUnit, path_,
                                fort::units::OpenOptions{fort::units::Status::Old, fort::units::Position::Rewind,
                                                         fort::units::Action::Read, 1300}),
              0);
    UNITS::nUnit_Dat = kUnit;
  }
  std::string next_record() {
    std::string r;
    // A failed read gives "<end>", so a test sees a mismatch rather than the text of an earlier
    // record.
    return fort::units::read_record(kUnit, r) == 0 ? r : "<end>";
  }
  // This differs from the unit 97 that capture_stop writes errors to by default.
  static constexpr int64 kUnit = 91;
  std::string path_;
};

std::string header(const std::string& modelLine, const std::string& marker = "#####") {
  // The header holds a blank line and free text on both sides of the model line, then the marker,
  // the first problem line "298.15 1 1" and END.
  return "free text\n\n" + modelLine + "\n  more free text\n" + marker + "\n298.15 1 1\nEND\n";
}

TEST_F(Header, ModelNamesSelectTheirType) {
  struct Case {
    std::string line;
    const char* type;
  };
  const std::string prompt(kModelPrompt);
  const Case cases[] = {
      {prompt + " Model I", "trop"},
      {prompt + "   Model II   ", "trop"},
      {prompt + " model iii", "25oC"},
      {prompt + " mOdEl Iv", "friese"},
      // A name far to the right is read whole: from column 75, and beyond 81.
      {prompt + std::string(13, ' ') + "Model IV", "friese"},
      {prompt + std::string(30, ' ') + "Model III", "25oC"},
      // The prompt after other text: the name still follows it.
      {"Header: " + prompt + " Model IV", "friese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    open_with(header(c.line));
    MODELDEFINITION::READMODEL();
    // fpad pads the type with blanks to 10 characters, so "trop" compares as "trop" followed by
    // six blanks.
    EXPECT_EQ(MODELDEFINITION::ModelName.view(), fort::fpad(c.type, 10));
    // Positioned after the marker line, at the first problem.
    EXPECT_EQ(next_record(), "298.15 1 1");
  }
}

// The header is free text: lines of any length and of any system's line ends.
TEST_F(Header, LinesOfAnyLengthAndAnyLineEndAreRead) {
  const std::string prompt(kModelPrompt);
  // At 1400 the padding exceeds the unit's record length of 1300.
  const std::string pad(1400, ' ');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* eol;
    const char* type;
  };
  const Case cases[] = {
      {"a free-text line of 5000 characters", {std::string(5000, 'x'), prompt + " Model IV", "#####"}, "\n", "friese"},
      {"model line padded", {"free", prompt + " Model III" + pad, "#####"}, "\n", "25oC"},
      {"name past column 1300", {prompt + pad + "Model II" + pad, "#####"}, "\n", "trop"},
      {"marker line padded", {prompt + " Model I", pad + "#####" + pad}, "\n", "trop"},
      {"marker line of 3000 characters", {prompt + " Model I", std::string(3000, '#')}, "\n", "trop"},
      {"CR LF", {"free text", prompt + " Model IV", "more", "#####"}, "\r\n", "friese"},
      {"CR alone", {"free text", prompt + " Model IV", "more", "#####"}, "\r", "friese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (const std::string& l : c.lines) text += l + c.eol;
    open_with(text + "298.15 1 1" + c.eol + "END" + c.eol);
    const auto s = capture_stop([] { MODELDEFINITION::READMODEL(); });
    // Status -1 means READMODEL returned, and the empty records mean it wrote nothing to the error
    // unit.
    EXPECT_EQ(s.status, -1);
    EXPECT_TRUE(s.records.empty());
    EXPECT_EQ(MODELDEFINITION::ModelName.view(), fort::fpad(c.type, 10));
    EXPECT_EQ(next_record(), "298.15 1 1");
  }
}

TEST_F(Header, TextAfterTheMarkerIsIgnored) {
  // The marker still counts when it is preceded by blanks and followed by other text.
  open_with(header(std::string(kModelPrompt) + " Model I", "   ##### problems follow"));
  MODELDEFINITION::READMODEL();
  EXPECT_EQ(next_record(), "298.15 1 1");
}

TEST_F(Header, FaultsOfTheHeaderAreFatal) {
  const std::string prompt(kModelPrompt);
  struct Case {
    std::string text;
    Records message;
  };
  // A name not recognised is shown, and the names taken are listed.
  auto notRecognised = [](const std::string& name) {
    // The name appears as read after the prompt, so a prompt with nothing after it shows "()".
    return Records{"", " Error - the model name that has been entered (" + name + ") is not",
                   " recognised: after the prompt of the header give one of \"Model I\",",
                   " \"Model II\", \"Model III\" or \"Model IV\" (in capitals or not).", " Stop in routine ReadModel."};
  };
  // A header without the prompt is told the line to write and the names.
  const Records noPrompt = {"", " Error - there has been a read error, or end of file, while",
                            " reading file dozi.dat to find the name of the chemical model",
                            " being used. IOStat =   -1. The program looks for a line",
                            " that holds, in these letters,", " \"" + prompt + "\"",
                            " followed by the name of the model: Model I, Model II, Model III",
                            " or Model IV. Stop in routine ReadModel."};
  // Text that is only close to the prompt, such as another wording or all small letters, is
  // treated as no prompt at all, with IOStat -1 at end of file.
  const Case cases[] = {
      {"no prompt here\n#####\n298.15\n", noPrompt},
      // Only the whole prompt counts, in its own letters.
      {"Enter model name: Model I\n#####\n", noPrompt},
      {"enter model name (model i, model ii, model iii, or model iv): Model I\n#####\n", noPrompt},
      {header(prompt + " Model II extra"), notRecognised("Model II extra")},
      {header(prompt + " Model V"), notRecognised("Model V")},
      {header(prompt), notRecognised("")},
      // Bytes that would not show are written as <hh>.
      {header(prompt + " Model\tI\x7f \xc3\xa9\x01"), notRecognised("Model<09>I<7F> <C3><A9><01>")},
      // A CR-only file is lines, not one record holding the whole file.
      {"free\r" + prompt + " Model X\r#####\r298.15\r", notRecognised("Model X")},
      {prompt + " Model I\nno marker\n",
       {"", " Error - there has been a read error, or end of file, while",
        " reading file dozi.dat to find the string of \"#####\" that marks",
        " the start of the input data. IOStat =   -1. Stop in", " routine ReadModel."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    open_with(c.text);
    const auto s = capture_stop([] { MODELDEFINITION::READMODEL(); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, c.message);
  }
}

TEST(SetModel, IdentifierAndLimitsOfEachType) {
  struct Case {
    const char* type;
    const char* id;
    real tlow, thigh, slot9, slot10;
  };
  // The temperature range is 180 to 330 K, or 298.15 K alone, widened by 0.00001 K at each end.
  const Case cases[] = {
      {"trop", "E-RAZTr", 179.99999Q, 330.00001Q, 0, 0},
      {"25oC", "E-RAZ25", 298.14999Q, 298.15001Q, 0, 0},
      // The bound of its composition checks passes within 0.00001 K, as the range's ends do.
      {"friese", "E-RAZFr", 179.99999Q, 330.00001Q, 263.14999Q, 0.6Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MODELDEFINITION::reset_state();
    MODELDEFINITION::ModelName = c.type;
    MODELDEFINITION::SETMODEL();
    const auto& L = MODELDEFINITION::ModelLimits;
    EXPECT_EQ(MODELDEFINITION::ModelId.view(), c.id);
    // Slots 1 and 2, 0.0099 and 0.9999, are the relative humidity bounds that the web series
    // messages quote. Only slots 3, 4, 9 and 10 differ between the types.
    const real expected[16] = {0.0099Q, 0.9999Q, c.tlow, c.thigh, 0.01Q,  2,       0.1Q,   10,
                               c.slot9, c.slot10, 1.0e4Q, 1.0e-24Q, 1.0e-10Q, 2.0e5Q, 1.0e-24Q, 1.0e-10Q};
    // ModelLimits is indexed from 1, and the values are compared exactly with ==.
    for (int64 k = 1; k <= 16; ++k) EXPECT_TRUE(L(k) == expected[k - 1]) << "slot " << k;
  }
  // Only temperatures within 1e-5 K of 298.15 K pass for "25oC".
  MODELDEFINITION::ModelName = "25oC";
  MODELDEFINITION::SETMODEL();
  const auto& L = MODELDEFINITION::ModelLimits;
  EXPECT_TRUE(298.15Q >= L(3) && 298.15Q <= L(4));
  // 298.16 lies above the upper bound of 298.15001.
  EXPECT_FALSE(298.16Q <= L(4));
  // 298.0 lies below the lower bound of 298.14999.
  EXPECT_FALSE(298.0Q >= L(3));
  MODELDEFINITION::reset_state();
}

TEST(SetModel, OtherModelNamesAreFatalOnStandardOutput) {
  // The type must match exactly, so a capital letter or a leading blank is refused, while the
  // message shows the name trimmed.
  for (const char* name : {"Trop", " trop", "", "FRIESE"}) {
    SCOPED_TRACE(name);
    MODELDEFINITION::ModelName = name;
    // Unit 6 is standard output, which capture_stop redirects to its scratch file.
    const auto s = capture_stop([] { MODELDEFINITION::SETMODEL(); }, 6);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.records, Records({"", std::string(" Error - model name (") + std::string(fort::trim(name)) +
                                          ") not recognised. Stop in routine",
                                  " SetModel in module ModelDefinition."}));
  }
  // ModelName is left set by the last case and is cleared here.
  MODELDEFINITION::reset_state();
}

}  // namespace
