// The parts of the format engine that the comparison with the run-time library
// does not reach: internal writes and their statuses, fatal errors, the item
// plumbing from C++ types, formats built at run time, and reads into C++ targets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/farray.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "test_support.h"

namespace {

TEST(FormatInternalWrite, BlankFillsAndReportsOverflowAndSecondRecord) {
  struct Case {
    const char* fmt;
    int status;
    const char* text;  // the buffer of 10 afterwards
  };
  // -2 and -1 are the statuses the run-time library gives for a record longer
  // than the text and for a second record; the fields that fitted stay.
  const Case cases[] = {
      {"(A,A)", 0, "abZ       "},     {"(A,T2,A)", 0, "aZ        "},  {"(A,T10,A)", 0, "ab       Z"},
      {"(A,/,A)", -1, "ab        "},  {"(A,T11,A)", -2, "ab        "}, {"(A8,A3)", -2, "      ab  "},
  };
  for (const auto& c : cases) {
    std::string buf = "##########";
    EXPECT_EQ(fort::write_internal(buf, c.fmt, "ab", "Z"), c.status) << c.fmt;
    EXPECT_EQ(buf, c.text) << c.fmt;
  }
  fort::FChar<8> f;
  EXPECT_EQ(fort::write_internal(f, "(I3.3)", 7), 0);
  EXPECT_EQ(f.view(), "007     ");
}

TEST(FormatFatal, BadFormatsAndMismatchedItemsStopTheRun) {
  // A format that cannot be parsed, and an item its descriptor cannot edit.
  // An empty item between commas, more digits than an I field is wide, an
  // exponent width on D and a tab of 0 are refused as a whole; text after the
  // closing parenthesis is not part of the format. (The run-time library
  // refuses these formats on their first use; on a later write to the same
  // unit it uses what it had parsed, so they stay out of the comparison.)
  for (const char* fmt : {"(I5", "I5", "(Q5)", "(F8)", "(1X,'abc)", "(0I3)", "(I3,,I3)", "(,I3)", "(I2.3)",
                          "(TL0,I3)", "(D14.5E4)"}) {
    EXPECT_THROW(fort::format(fmt, int64{1}), fort::StopRun) << fmt;
  }
  EXPECT_EQ(fort::format("(I3,)", int64{1}), "  1");
  EXPECT_EQ(fort::format("(I3)) trailing text", int64{1}), "  1");
  EXPECT_THROW(fort::format("(F8.3)", int64{1}), fort::StopRun);
  EXPECT_THROW(fort::format("(I5)", 1.5Q), fort::StopRun);
  EXPECT_THROW(fort::format("('no data')", int64{1}), fort::StopRun);
  EXPECT_THROW(fort::format("(I3,('x'))", int64{1}, int64{2}), fort::StopRun);  // reversion writes no item
  // Writes report the same faults as a status instead.
  std::string buf(10, ' ');
  EXPECT_EQ(fort::write_internal(buf, "(I5", 1), 5006);
  EXPECT_EQ(fort::write_internal(buf, "(A)", 1), 5006);
  try {
    fort::write_failed(102, 5015);
    FAIL() << "write_failed returned";
  } catch (const fort::StopRun& s) {
    EXPECT_EQ(s.status, 1);
  }
}

TEST(FormatItems, SequencesOfEveryElementTypeInStorageOrder) {
  int small[4] = {1, -2, 3, -4};
  EXPECT_EQ(fort::format("(4I3)", fort::seq(small, 4)), "  1 -2  3 -4");
  EXPECT_EQ(fort::format("(2I3)", fort::seq(small, 2, 2)), "  1  3");
  short tiny[2] = {-5, 6};
  unsigned char bytes[2] = {200, 7};
  EXPECT_EQ(fort::format("(4I4)", fort::seq(tiny, 2), fort::seq(bytes, 2)), "  -5   6 200   7");

  fort::FArray<real, 2> a("A", 2, fort::Dim(0, 1));
  a(1, 0) = 1.0Q;
  a(2, 0) = 2.0Q;
  a(1, 1) = 3.0Q;
  a(2, 1) = 4.0Q;
  EXPECT_EQ(fort::format("(4F4.1)", a), " 1.0 2.0 3.0 4.0");

  fort::FChar<3> names[2] = {"ab", "xyz"};
  EXPECT_EQ(fort::format("(2('[',A,']'))", fort::seq(names, 2)), "[ab ][xyz]");
  bool flags[3] = {true, false, true};
  EXPECT_EQ(fort::format("(3L2)", fort::seq(flags, 3)), " T F T");
  // An empty sequence is no item at all: the format stops at its first data descriptor.
  EXPECT_EQ(fort::format("('n=',I2,' x')", fort::seq(small, 0)), "n=");

  std::vector<std::string> recs = fort::format_records("(2I2)", fort::seq(small, 3));
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1], " 3");
}

TEST(FormatItems, FormatsBuiltAtRunTimeAreParsedByTheirText) {
  // The same buffer holds different formats in turn: the cache must go by
  // the text, not by where it lives.
  std::string f(6, ' ');
  for (int64 w = 1; w <= 12; ++w) {
    ASSERT_EQ(fort::write_internal(f, "('(I',I2.2,')')", w), 0);
    std::string s = fort::format(fort::trim(f), int64{7});
    EXPECT_EQ(s.size(), static_cast<std::size_t>(w)) << f;
    EXPECT_EQ(s.back(), '7');
  }
}

TEST(FormatList, FreeFormatMessages) {
  std::vector<std::string> r = fort::list_items(std::vector<fort::OutItem>{
      fort::detail::out_item("Error writing to E-RAZ usage records file, IOSTAT ="),
      fort::detail::out_item(int64{5000})});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], " Error writing to E-RAZ usage records file, IOSTAT =                 5000");
  EXPECT_EQ(fort::list_items({}), std::vector<std::string>{""});
}

TEST(FormatRead, TargetsOfEveryKind) {
  int small = 0;
  int64 big = 0;
  real x = 0;
  bool b = false;
  std::string s(4, '?');
  fort::FChar<6> name;
  EXPECT_EQ(fort::read_internal("  12 1234567890123  1.5e3 T abcdefgh", "(I4,I14,F7.0,L2,1X,A4,A2)", small, big, x,
                                b, s, name),
            0);
  EXPECT_EQ(small, 12);
  EXPECT_EQ(big, 1234567890123);
  EXPECT_TRUE(x == 1500.0Q);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "abcd");
  EXPECT_EQ(name.view(), "ef    ");
  // A 32-bit target overflows where a 64-bit one does not.
  EXPECT_EQ(fort::read_internal("3000000000", "(I10)", small), 5011);
  EXPECT_EQ(small, 12);
  EXPECT_EQ(fort::read_internal("3000000000", "(I10)", big), 0);
  EXPECT_EQ(big, 3000000000);
}

TEST(FormatRead, RecordsOfATextAndTheirEnd) {
  int64 i = 0, j = 0;
  EXPECT_EQ(fort::read_internal("  1\n  2\n", "(I3,/,I3)", i, j), 0);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(fort::read_internal("  5\n", "(I3,/,I3)", i, j), -1);
  EXPECT_EQ(i, 5);
  real v[3] = {9, 9, 9};
  EXPECT_EQ(fort::read_list("1.5,\n2.5", fort::seq(v, 3)), -1);  // out of values: the rest unchanged
  EXPECT_TRUE(v[0] == 1.5Q && v[1] == 2.5Q && v[2] == 9.0Q);
  EXPECT_EQ(fort::read_list("1 2 3", i, j), 0);  // values left over are not read
  EXPECT_EQ(j, 2);
  EXPECT_EQ(fort::read_internal("1", "(I3", i), 5006);
  EXPECT_EQ(fort::read_internal("1", "('x',I3)", i), 5006);
  real tiny = 1;
  EXPECT_EQ(fort::read_list("0." + std::string(200, '0') + "15e250", tiny), 0);  // every digit counts
  EXPECT_TRUE(tiny == 1.5e49Q);
}

// Where the engine departs on purpose from the run-time library it is
// compared with (the header of the engine lists them).
TEST(FormatDepartures, AnItemThatDoesNotMatchItsDescriptorIsRefused) {
  // The library copies the field's bytes into a number under A and stores a
  // truth value in a number under L; the engine reports a bad format and
  // leaves the target as it was.
  int64 i = -7;
  real x = 7;
  bool b = false;
  EXPECT_EQ(fort::read_internal("12345678", "(A8)", i), 5006);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(fort::read_internal("T", "(L1)", i), 5006);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(fort::read_internal("12345678", "(A8)", x), 5006);
  EXPECT_EQ(fort::read_internal("T", "(L1)", x), 5006);
  EXPECT_TRUE(x == 7.0Q);
  EXPECT_EQ(fort::read_internal("T", "(A1)", b), 5006);
  EXPECT_FALSE(b);
}

TEST(FormatDepartures, ARepeatedValueIsReadAgainForEachItemsType) {
  // The library stops with an error when r*c reaches an item of another
  // type; the engine reads c again for each item.
  int64 i = -7;
  real x = 7;
  std::string t(2, 'z');
  EXPECT_EQ(fort::read_list("2*5", i, x), 0);
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(x == 5.0Q);
  EXPECT_EQ(fort::read_list("3*7", i, x, t), 0);
  EXPECT_TRUE(i == 7 && x == 7.0Q && t == "7 ");
  bool b = false;
  EXPECT_EQ(fort::read_list("2*T", b, t), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(t, "T ");
}

TEST(FormatDepartures, FreeFormSlashesAndRepeatCountsFollowTheirPlainRules) {
  // A slash that opens a later record ends the list, with a value or garbage
  // right after it; a repeat count is digits only.
  real v[3] = {7, 7, 7};
  EXPECT_EQ(fort::read_list("1\n/5", fort::seq(v, 3)), 0);
  EXPECT_TRUE(v[0] == 1.0Q && v[1] == 7.0Q && v[2] == 7.0Q);
  EXPECT_EQ(fort::read_list("1\n/x", fort::seq(v, 3)), 0);
  for (const char* t : {".*3 1", "-*3 1", "e*3 1"}) {
    v[0] = 7;
    EXPECT_EQ(fort::read_list(t, fort::seq(v, 2)), 5010) << t;
    EXPECT_TRUE(v[0] == 7.0Q) << t;
  }
}

TEST(FormatDepartures, EngineeringFormWithManyDigitsIsCorrectlyRounded) {
  // With 32 or more digits the library's EN digits are not always the
  // correctly rounded ones; the engine's are. Each value has `before` digits
  // before the point, so the field holds before + d significant digits.
  struct Case {
    real x;
    int before;
  };
  const Case cases[] = {{1000.0Q / 7.0Q, 3}, {20.0Q / 3.0Q, 1}, {0.1Q, 3}, {98765.4321Q / 7.0Q, 2},
                        {1.0Q / 3.0Q, 3}, {nextafterq(1000.0Q, 0.0Q), 3}};
  for (int d : {31, 32, 35, 40}) {
    std::string fmt = "(EN" + std::to_string(d + 12) + "." + std::to_string(d) + ")";
    for (const auto& c : cases) {
      char want[128];
      quadmath_snprintf(want, sizeof want, "%.*Qe", c.before + d - 1, c.x);
      std::string digits(want, std::strchr(want, 'e') - want);
      digits.erase(1, 1);  // the point after the first digit
      std::string field = fort::format(fmt, c.x);
      std::string got = field.substr(field.find_first_not_of(' '));
      std::string got_digits = got.substr(0, got.find('E'));
      got_digits.erase(static_cast<std::size_t>(c.before), 1);
      EXPECT_EQ(got_digits, digits) << fmt << " " << got;
    }
  }
}

namespace u = fort::units;

// Writes and reads through units, in a fresh directory of files.
using FormatUnits = platform_test::FilesTest;

TEST_F(FormatUnits, AMoveBackAfterAMovePastTheEndOfARecordCountsFromItsEnd) {
  // In a file the run-time library reads blanks (or even the next record)
  // here; the engine stops a move at the end of the record, as the library
  // does in an internal file, and a move back then finds the characters.
  put("r.txt", "12\n34\n");
  u::OpenOptions how;
  how.status = u::Status::Old;
  ASSERT_EQ(u::open(22, path("r.txt"), how), 0);
  std::string a(1, ' '), b(2, ' ');
  EXPECT_EQ(fort::read_unit(22, "(A1,2X,TL1,A2)", a, b), 0);
  EXPECT_EQ(a + "|" + b, "1|2 ");
  EXPECT_EQ(fort::read_unit(22, "(A1,5X,TL6,A2)", a, b), 0);  // the next record
  EXPECT_EQ(a + "|" + b, "3|34");
  u::close(22);
}

TEST_F(FormatUnits, RecordsGoToTheUnitAndComeBack) {
  u::OpenOptions how;
  how.status = u::Status::Replace;
  how.recl = 12;
  ASSERT_EQ(u::open(20, path("t.txt"), how), 0);
  real v[3] = {1.5Q, -2.25Q, 1e-10Q};
  fort::write(20, "(2F6.2)", fort::seq(v, 2));
  fort::write(20, "(A,I3,/,'x')", "n=", 7);
  fort::write_list(20, true);
  // A record longer than the unit allows is not written: a status, or the stop.
  EXPECT_EQ(fort::write_stat(20, "(ES12.4,1X)", v[2]), 0);
  EXPECT_EQ(fort::write_stat(20, "(A13)", "x"), u::kErrEor);
  EXPECT_THROW(fort::write(20, "(F13.1)", v[0]), fort::StopRun);
  ASSERT_EQ(u::close(20), 0);

  how.status = u::Status::Old;
  how.recl = 0;
  ASSERT_EQ(u::open(21, path("t.txt"), how), 0);
  real r[2] = {0, 0};
  EXPECT_EQ(fort::read_unit(21, "(2F6.0)", fort::seq(r, 2)), 0);
  EXPECT_TRUE(r[0] == 1.5Q && r[1] == -2.25Q);
  std::string n(2, ' ');
  int64 k = 0;
  std::string x(1, ' ');
  EXPECT_EQ(fort::read_unit(21, "(A2,I3,/,A1)", n, k, x), 0);  // two records
  EXPECT_EQ(n + x, "n=x");
  EXPECT_EQ(k, 7);
  bool b = false;
  real e = 0;
  EXPECT_EQ(fort::read_list_unit(21, b, e), 0);  // a free-format read goes on to the next record
  EXPECT_TRUE(b);
  EXPECT_TRUE(e == 1e-10Q);
  EXPECT_EQ(fort::read_list_unit(21, e), -1);
  u::close(21);
}

}  // namespace
