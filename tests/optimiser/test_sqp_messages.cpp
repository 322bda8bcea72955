// Every text the optimiser's failure handling writes, exactly, and the IFAIL
// convention that decides whether it is written and whether the run ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "optimiser/sqp_errors.h"
#include "optimiser/sqp_machine.h"
#include "optimiser/sqp_matvec.h"
#include "optimiser/sqp_qr.h"
#include "optimiser/sqp_triangular.h"
#include "platform/fstop.h"
#include "platform/ftext.h"
#include "platform/funits.h"
#include "sqp_test_util.h"
#include "test_sqpmin_support.h"

namespace {

using namespace sqp_test;
using std::string;
using std::vector;
namespace u = fort::units;

// Reports from the error unit land in a file named "err" in the fixture's folder; any other unit
// passed to records() is read through the fixture's own lines().
const int64 kErrUnit = 71;
const int64 kAdvUnit = sqpdrv_test::kAdvUnit;

// The error and advisory units go to files of a fresh folder; records() reads
// back what a unit received.
class Messages : public sqpdrv_test::AdvisoryFixture {
 protected:
  // The base fixture must be set up first. The file is opened with Replace, so every SetUp,
  // including each restart, starts from an empty file; the tables rely on this because they
  // compare the whole record list. MSGERU(1, e) then routes error reports to this unit.
  void SetUp() override {
    AdvisoryFixture::SetUp();
    u::OpenOptions how;
    how.status = u::Status::Replace;
    ASSERT_EQ(u::open(kErrUnit, dir_ + "/err", how), 0);
    int64 e = kErrUnit;
    SQP::MSGERU(1, e);
  }
  // With no argument, records() reads the error unit. Any other unit number returns the advisory
  // lines captured by the base fixture.
  vector<string> records(int64 unit = kErrUnit) { return unit == kErrUnit ? file_lines(kErrUnit, "/err") : lines(); }
  // A clean start within one test, for each case of a table.
  void restart() {
    // TearDown has to run before SetUp so the base fixture is reset. Reopening the unit with
    // Replace then discards the previous case's records.
    TearDown();
    SetUp();
  }
  // Runs f, which must end the run; returns the stop's status.
  int stop_status(const std::function<void()>& f) {
    // Only fort::StopRun is caught; any other exception passes through to the test.
    try {
      f();
    } catch (const fort::StopRun& s) {
      return s.status;
    }
    // A call that returns normally is itself a failure. The 0 returned here also fails the
    // callers' EXPECT_NE(..., 0).
    ADD_FAILURE() << "the run did not end";
    return 0;
  }
};

// Each record loses its trailing blanks, but leading blanks stay. An all-blank record comes back
// as a single blank, while an empty one stays empty. A negative unit writes nothing. MSGOTN writes
// its first n fixed-length records, so n = 0 writes none.
TEST_F(Messages, RecordWriterTrimsTrailingBlanks) {
  SQP::MSGOUT(kErrUnit, "abc     ");
  SQP::MSGOUT(kErrUnit, "          ");
  SQP::MSGOUT(kErrUnit, "");
  SQP::MSGOUT(kErrUnit, " x y ");
  SQP::MSGOUT(-1, "never written");
  const fort::FChar<6> recs[2] = {"one", "two"};
  SQP::MSGOTN(kErrUnit, 2, recs);
  SQP::MSGOTN(kErrUnit, 0, recs);
  EXPECT_EQ(records(), (vector<string>{"abc", " ", "", " x y", "one", "two"}));
}

// The IFAIL decoding for an error number 3 with one caller's record.
TEST_F(Messages, ErrorExitFollowsIfail) {
  // The IFAIL value is written right-aligned in a five-character field.
  const string exit_line = " ** ABNORMAL EXIT from optimiser routine SQPMIN: IFAIL =     3";
  const string hard = " ** Hard failure - execution terminated";
  const string soft = " ** Soft failure - control returned";
  struct Case {
    int64 ifail;
    vector<string> expected;
    bool stops;
  };
  // Each row gives an IFAIL, the records that must be written, and whether the run ends. Runs that
  // continue return the error number 3. Row -13 shows that the caller's own record can be written
  // without the exit and failure lines.
  const Case cases[] = {
      {0, {"rec", exit_line, hard}, true},
      {-1, {"rec", exit_line, soft}, false},
      {-13, {"rec"}, false},
      {10, {"rec", exit_line, hard}, true},
      {11, {"rec", exit_line, soft}, false},
      {21, {"rec", exit_line, soft}, false},
      {120, {"rec", exit_line, hard}, true},
      {1, {}, false},
      {2, {}, false},
      {101, {}, false},
      {-2, {}, false},
      {-11, {}, false},
  };
  for (const Case& c : cases) {
    restart();
    // The trailing blanks show that the caller's records are trimmed like any other ("rec").
    const string rec[1] = {"rec   "};
    if (c.stops) {
      EXPECT_NE(stop_status([&] { SQP::ERREXT(c.ifail, 3, "SQPMIN", 1, rec); }), 0) << c.ifail;
    } else {
      EXPECT_EQ(SQP::ERREXT(c.ifail, 3, "SQPMIN", 1, rec), 3) << c.ifail;
    }
    EXPECT_EQ(records(), c.expected) << "IFAIL " << c.ifail;
  }
  restart();
  // No error: nothing written and 0 back, whatever IFAIL.
  for (int64 ifail : {0, -1, -13, 11}) EXPECT_EQ(SQP::ERREXT(ifail, 0, "SQPMIN", 0), 0);
  EXPECT_TRUE(records().empty());
}

TEST_F(Messages, ErrorExitNamingAVariable) {
  // ERREXV returns the value it is given. A blank variable name drops the ": name = value" part
  // entirely. A named variable is trimmed, and its value is written in the same five-wide field as
  // IFAIL.
  EXPECT_EQ(SQP::ERREXV(-1, -6, "LAQRPV", "INFO  ", 0), -6);
  EXPECT_EQ(SQP::ERREXV(-1, 4, "QPOPT", "    ", 0), 4);
  EXPECT_EQ(records(), (vector<string>{" ** ABNORMAL EXIT from optimiser routine LAQRPV: INFO =    -6",
                                       " ** Soft failure - control returned",
                                       " ** ABNORMAL EXIT from optimiser routine QPOPT",
                                       " ** Soft failure - control returned"}));
}

TEST_F(Messages, InvalidArgumentReports) {
  int64 ierr = 0;
  // IERR is incremented on every call. With a third argument of 1 or 101, the report is not
  // written: after these two calls ierr is 2 and the file is still empty.
  SQP::ERRBDI(3, "M", 1, ierr, "LAQRNP");     // silenced, still counted
  SQP::ERRBDI(3, "M", 101, ierr, "LAQRNP");
  EXPECT_EQ(ierr, 2);
  EXPECT_TRUE(records().empty());
  // Each report begins with a one-blank record. Integer values are right-aligned in six characters
  // ("     7"), and a wider value such as -12345 fills the field. A character value from ERRBDC
  // goes on a record of its own.
  SQP::ERRBDI(-12345, "LDA", 0, ierr, "LAQRNP");
  SQP::ERRBDI(7, "N", 11, ierr, "LAQRNP");
  SQP::ERRBDC("x", "PIVOT", -1, ierr, "LAQRPV");
  EXPECT_EQ(ierr, 5);
  EXPECT_EQ(records(), (vector<string>{" ",
                                       " *****  Parameter  LDA  is invalid in routine  LAQRNP  *****",
                                       "        Value supplied is -12345",
                                       " ",
                                       " *****  Parameter  N  is invalid in routine  LAQRNP  *****",
                                       "        Value supplied is      7",
                                       " ",
                                       " *****  Parameter  PIVOT  is invalid in routine  LAQRPV  *****",
                                       "        Value supplied is",
                                       "        x"}));
}

// The matrix kernels test their arguments in order before anything else and
// end the run on the first bad one; both names report the combined name.
TEST_F(Messages, MatrixKernelArgumentErrors) {
  // name13 is the combined name padded to 13 characters, because the expected line formats it with
  // A13. code is the position of the offending argument. The LA... and D... entry points report
  // under the same combined name.
  struct Case {
    const char* name13;
    int64 code;
    std::function<void(real*, real*)> call;   // (matrix, vector)
  };
  // Rows with several bad arguments expect only the first one, e.g. trans "X" together with M = -1
  // reports position 1. A leading blank (" N", " U") makes an option invalid.
  const Case cases[] = {
      {"LAGEMV/DGEMV ", 1, [](real* a, real* y) { SQP::DGEMV("X", -1, 1, 1, a, 1, y, 1, 0, y, 1); }},
      {"LAGEMV/DGEMV ", 1, [](real* a, real* y) { SQP::LAGEMV(" N", 1, 1, 1, a, 1, y, 1, 0, y, 1); }},
      {"LAGEMV/DGEMV ", 2, [](real* a, real* y) { SQP::DGEMV("n", -1, 1, 1, a, 1, y, 1, 0, y, 1); }},
      {"LAGEMV/DGEMV ", 3, [](real* a, real* y) { SQP::DGEMV("T", 1, -1, 1, a, 1, y, 1, 0, y, 1); }},
      {"LAGEMV/DGEMV ", 6, [](real* a, real* y) { SQP::DGEMV("C", 0, 1, 1, a, 0, y, 1, 0, y, 1); }},
      {"LAGEMV/DGEMV ", 8, [](real* a, real* y) { SQP::DGEMV("N", 2, 1, 1, a, 2, y, 0, 0, y, 0); }},
      {"LAGEMV/DGEMV ", 11, [](real* a, real* y) { SQP::DGEMV("N", 0, 0, 1, a, 1, y, 1, 0, y, 0); }},
      {"LAGERU/DGER  ", 1, [](real* a, real* y) { SQP::DGER(-1, -1, 1, y, 0, y, 1, a, 0); }},
      {"LAGERU/DGER  ", 2, [](real* a, real* y) { SQP::LAGERU(1, -1, 1, y, 1, y, 1, a, 1); }},
      {"LAGERU/DGER  ", 5, [](real* a, real* y) { SQP::DGER(1, 1, 1, y, 0, y, 1, a, 0); }},
      {"LAGERU/DGER  ", 7, [](real* a, real* y) { SQP::DGER(1, 1, 1, y, 1, y, 0, a, 1); }},
      {"LAGERU/DGER  ", 9, [](real* a, real* y) { SQP::DGER(0, 1, 1, y, 1, y, 1, a, 0); }},
      {"LATRMV/DTRMV ", 1, [](real* a, real* y) { SQP::DTRMV("X", "N", "N", -1, a, 1, y, 1); }},
      {"LATRMV/DTRMV ", 1, [](real* a, real* y) { SQP::LATRMV("B", "N", "N", 1, a, 1, y, 1); }},
      {"LATRMV/DTRMV ", 2, [](real* a, real* y) { SQP::DTRMV("upper", "x", "N", 1, a, 1, y, 1); }},
      {"LATRMV/DTRMV ", 3, [](real* a, real* y) { SQP::DTRMV("Lower", "T", "L", 1, a, 1, y, 1); }},
      {"LATRMV/DTRMV ", 4, [](real* a, real* y) { SQP::DTRMV("U", "T", "U", -1, a, 1, y, 1); }},
      {"LATRMV/DTRMV ", 6, [](real* a, real* y) { SQP::DTRMV("U", "N", "N", 0, a, 0, y, 1); }},
      {"LATRMV/DTRMV ", 8, [](real* a, real* y) { SQP::DTRMV("U", "N", "N", 0, a, 1, y, 0); }},
      {"LATRSV/DTRSV ", 1, [](real* a, real* y) { SQP::DTRSV(" U", "N", "N", 1, a, 1, y, 1); }},
      {"LATRSV/DTRSV ", 6, [](real* a, real* y) { SQP::LATRSV("U", "N", "N", 2, a, 1, y, 1); }},
      {"LATRSV/DTRSV ", 8, [](real* a, real* y) { SQP::DTRSV("l", "c", "u", 1, a, 1, y, -0); }},
  };
  for (const Case& c : cases) {
    restart();
    // The sentinel values let the check below see any write made to the vector or matrix before
    // the report.
    real a[4] = {1, 2, 3, 4};
    real y[2] = {kNaN, 5};
    EXPECT_NE(stop_status([&] { c.call(a, y); }), 0) << c.name13 << c.code;
    // Nothing was read or written before the report.
    EXPECT_TRUE(fort::isnan(y[0]) && y[1] == 5.0Q && a[0] == 1.0Q);
    string first(80, ' ');
    // The expected first line is built with the same edit descriptors (A13, I2) and then trimmed.
    // Position 6 therefore appears as " 6", and the exit line names only the first six characters
    // of name13.
    fort::write_internal(first, "(' ** On entry to ',A13,' parameter number ',I2,' had an illegal value')", c.name13,
                         c.code);
    EXPECT_EQ(records(), (vector<string>{string(fort::trim(first)),
                                         " ** ABNORMAL EXIT from optimiser routine " + string(c.name13).substr(0, 6),
                                         " ** Hard failure - execution terminated"}))
        << c.name13 << " code " << c.code;
  }
}

// For the library's own kernels, the exit line has no INFO part. A caller's name passed to LAARGE
// instead gets ": INFO = -position", written after the six-character name with its blanks kept
// ("XYZ   ").
TEST_F(Messages, ArgumentReportTextsAsWritten) {
  real a = 0, x = 0;
  EXPECT_NE(stop_status([&] { SQP::DTRSV("U", "N", "N", 2, &a, 1, &x, 1); }), 0);
  EXPECT_NE(stop_status([&] { SQP::DGER(1, 1, 1, &x, 0, &x, 1, &a, 1); }), 0);
  // A caller outside the library's kernels gets the position as its error.
  EXPECT_NE(stop_status([&] { SQP::LAARGE("XYZ          ", 4); }), 0);
  EXPECT_EQ(records(), (vector<string>{
                           " ** On entry to LATRSV/DTRSV  parameter number  6 had an illegal value",
                           " ** ABNORMAL EXIT from optimiser routine LATRSV",
                           " ** Hard failure - execution terminated",
                           " ** On entry to LAGERU/DGER   parameter number  5 had an illegal value",
                           " ** ABNORMAL EXIT from optimiser routine LAGERU",
                           " ** Hard failure - execution terminated",
                           " ** On entry to XYZ           parameter number  4 had an illegal value",
                           " ** ABNORMAL EXIT from optimiser routine XYZ   : INFO =    -4",
                           " ** Hard failure - execution terminated",
                       }));
}

// With the error unit set to -1, the run still ends but no record reaches any file.
TEST_F(Messages, ReportsGoNowhereOnANegativeUnit) {
  int64 none = -1;
  SQP::MSGERU(1, none);
  real a = 0, x = 0;
  EXPECT_NE(stop_status([&] { SQP::DTRMV("U", "N", "N", -1, &a, 1, &x, 1); }), 0);
  EXPECT_TRUE(records().empty());
}

// Each row calls PRMCHK with IFAIL -1 on entry, so failures are reported softly. The result is 0
// for a permutation, 3 for a duplicate, 2 for an out-of-range value, and 1 for bad M1/M2. Only
// IPERM(M1:M2) is examined: the 9 in position 1 of the second row is ignored.
TEST_F(Messages, PermutationCheck) {
  struct Case {
    vector<int64> iperm;
    int64 m1, m2;
    int64 ifail_out;
    vector<string> expected;
  };
  const string exit2 = " ** ABNORMAL EXIT from optimiser routine PRMCHK: IFAIL =     2";
  const string exit3 = " ** ABNORMAL EXIT from optimiser routine PRMCHK: IFAIL =     3";
  const string notperm = " ** IPERM(M1:M2) does not contain a permutation of the integers M1 to M2";
  const string soft = " ** Soft failure - control returned";
  const Case cases[] = {
      {{3, 1, 2}, 1, 3, 0, {}},
      {{9, 3, 2, 4}, 2, 4, 0, {}},
      {{1, 1, 3}, 1, 3, 3, {notperm, "    IPERM contains a duplicate value =               1", exit3, soft}},
      {{1, 4, 2}, 1, 3, 2, {notperm, "    IPERM(     2) contains an out-of-range value =               4", exit2, soft}},
      // A negative value beyond the out-of-range one is the caller's and keeps its sign.
      {{2, 1, 9, -3}, 1, 4, 2, {notperm, "    IPERM(     3) contains an out-of-range value =               9", exit2, soft}},
      {{1, 2, 3},
       0,
       3,
       1,
       {" ** On entry, one or more of the following parameter values is illegal",
        "    M1 =               0  M2 =               3",
        " ** ABNORMAL EXIT from optimiser routine PRMCHK: IFAIL =     1", soft}},
  };
  for (const Case& c : cases) {
    restart();
    vector<int64> iperm = c.iperm;
    int64 ifail = -1;
    SQP::PRMCHK(iperm.data(), c.m1, c.m2, ifail);
    EXPECT_EQ(ifail, c.ifail_out);
    // The check never reorders or marks IPERM, even when it rejects it.
    EXPECT_EQ(iperm, c.iperm);
    EXPECT_EQ(records(), c.expected);
  }
  // An entry IFAIL of 1 still returns the code 3 for a duplicate, and leaves the array as it was.
  vector<int64> dup = {2, 2};
  int64 quiet = 1;
  SQP::PRMCHK(dup.data(), 1, 2, quiet);
  EXPECT_EQ(quiet, 3);
  EXPECT_EQ(dup, (vector<int64>{2, 2}));
}

TEST_F(Messages, FactorisationArgumentReports) {
  const string soft = " ** Soft failure - control returned";
  {
    // With IFAIL -1, LAQRNP rejects M = 3 against N = 4 and reports it. It then returns -1 without
    // writing to A or ZETA.
    vector<real> a(12, 7.0Q), zeta(4, 9.0Q);
    int64 ifail = -1;
    SQP::LAQRNP(3, 4, a.data(), 3, zeta.data(), ifail);
    EXPECT_EQ(ifail, -1);
    for (real v : a) EXPECT_TRUE(v == 7.0Q);
    for (real v : zeta) EXPECT_TRUE(v == 9.0Q);
    EXPECT_EQ(records(), (vector<string>{" ", " *****  Parameter  M  is invalid in routine  LAQRNP  *****",
                                         "        Value supplied is      3",
                                         "    The input parameters contained  1 error(s)",
                                         " ** ABNORMAL EXIT from optimiser routine LAQRNP: IFAIL =    -1", soft}));
  }
  restart();
  {
    vector<real> a(12, 7.0Q), zeta(4, 9.0Q);
    // An entry IFAIL of 1 writes nothing: the expected records begin with the next call's N
    // report. The error count line covers only the errors of its own call.
    int64 ifail = 1;
    SQP::LAQRNP(3, 4, a.data(), 3, zeta.data(), ifail);
    EXPECT_EQ(ifail, -1);
    ifail = -1;
    SQP::LAQRNP(2, -1, a.data(), 1, zeta.data(), ifail);
    real w = 0;
    int64 perm = 0;
    SQP::LAQRPV("x", -1, 2, a.data(), -5, zeta.data(), &perm, &w, ifail);
    EXPECT_EQ(ifail, -1);
    EXPECT_EQ(records(), (vector<string>{" ",
                                         " *****  Parameter  N  is invalid in routine  LAQRNP  *****",
                                         "        Value supplied is     -1",
                                         " ",
                                         " *****  Parameter  LDA  is invalid in routine  LAQRNP  *****",
                                         "        Value supplied is      1",
                                         "    The input parameters contained  2 error(s)",
                                         " ** ABNORMAL EXIT from optimiser routine LAQRNP: IFAIL =    -1",
                                         soft,
                                         " ",
                                         " *****  Parameter  PIVOT  is invalid in routine  LAQRPV  *****",
                                         "        Value supplied is",
                                         "        x",
                                         " ",
                                         " *****  Parameter  M  is invalid in routine  LAQRPV  *****",
                                         "        Value supplied is     -1",
                                         " ",
                                         " *****  Parameter  LDA  is invalid in routine  LAQRPV  *****",
                                         "        Value supplied is     -5",
                                         "    The input parameters contained  3 error(s)",
                                         " ** ABNORMAL EXIT from optimiser routine LAQRPV: IFAIL =    -1",
                                         soft}));
  }
  // IFAIL 0: the messages, then the end of the run.
  vector<real> a(4);
  // With IFAIL 0, the same argument reports end the run, and the last record is the hard-failure
  // line.
  int64 ifail = 0;
  EXPECT_NE(stop_status([&] { SQP::LAQRNP(1, 2, a.data(), 1, a.data(), ifail); }), 0);
  EXPECT_EQ(records().back(), " ** Hard failure - execution terminated");
}

TEST_F(Messages, BannerGoesToTheAdvisoryUnit) {
  SQP::BANNER();
  fort::FChar<80> msg[20];
  SQP::BANNRL(msg);
  // Lines 1 to 7 and 20, each without trailing blanks (a blank one as one blank).
  auto as_written = [](const fort::FChar<80>& m) {
    const string t(fort::trim(m.view()));
    return t.empty() ? string(" ") : t;
  };
  vector<string> expected;
  for (int k = 0; k < 7; ++k) expected.push_back(as_written(msg[k]));
  expected.push_back(as_written(msg[19]));
  EXPECT_EQ(records(kAdvUnit), expected);
  EXPECT_TRUE(records().empty());
}

TEST_F(Messages, HardFailureEndsTheRunWithAFailureStatus) {
  // ERRHLT always ends the run, and its stop status is not zero.
  EXPECT_NE(stop_status([] { SQP::ERRHLT(); }), 0);
}

}  // namespace
