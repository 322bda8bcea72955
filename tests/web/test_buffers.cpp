// The result buffers of the column and graph output: their shape, their life,
// and the rows the report's buffer mode writes into them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "web_test_support.h"
#include "platform/fformat.h"
#include "report/print_routines.h"
#include "web/buffers_routines.h"

namespace {

using namespace BUFFERS_ROUTINES;

// Pairs a result buffer with the character length that each of its rows must have.
struct Shape {
  fort::FArray<std::string, 1>* rows;
  int64 length;
};
const Shape kShapes[] = {{&BUFFER_2A, 3774}, {&BUFFER_2B, 3323}, {&BUFFER_3A, 2962},
                         {&BUFFER_3B, 2598}, {&BUFFER_4, 863},   {&BUFFER_5, 2470}};

class Buffers : public ::testing::Test {
 protected:
  // The buffers are reset before and after each test, because a buffer left allocated would make
  // the next CREATEBUFFERS stop.
  void SetUp() override { reset_state(); }
  void TearDown() override { reset_state(); }
};

TEST_F(Buffers, HoldBlankRowsZeroToNOfTheTableRecordLengths) {
  // Rows run from 0 to n, so n = 0 still gives one blank row, and n = 3 gives four.
  for (const int64 n : {int64{3}, int64{0}}) {
    CREATEBUFFERS(n);
    for (std::size_t b = 0; b < std::size(kShapes); ++b) {
      const fort::FArray<std::string, 1>& rows = *kShapes[b].rows;
      // ASSERT stops before any row of an unallocated buffer is read.
      ASSERT_TRUE(rows.allocated()) << b;
      EXPECT_EQ(rows.lbound(1), 0) << b;
      EXPECT_EQ(rows.ubound(1), n) << b;
      for (int64 k = 0; k <= n; ++k) EXPECT_EQ(rows(k), std::string(kShapes[b].length, ' ')) << b << " row " << k;
    }
    // The buffers must be removed between passes, because creating them a second time stops the
    // run.
    REMOVEBUFFERS();
  }
  // A negative count gives buffers without rows.
  CREATEBUFFERS(-1);
  // A count of -1 gives bounds 0 to -1: the buffer is allocated but has zero rows.
  EXPECT_TRUE(BUFFER_5.allocated());
  EXPECT_EQ(BUFFER_5.size(), 0);
}

TEST_F(Buffers, RemovingIsHarmlessWhenNoneOrSomeExist) {
  REMOVEBUFFERS();
  CREATEBUFFERS(2);
  REMOVEBUFFERS();
  REMOVEBUFFERS();
  for (const Shape& s : kShapes) EXPECT_FALSE(s.rows->allocated());
  // After removal the buffers can be created again.
  CREATEBUFFERS(1);
  EXPECT_EQ(BUFFER_4.ubound(1), 1);
}

// Creating the buffers while they are allocated stops at Buffer_2a, the first in line, and leaves
// every row that was already written as it was.
TEST_F(Buffers, ASecondCreationStopsAtTheFirstBuffer) {
  CREATEBUFFERS(2);
  BUFFER_2A(1).replace(0, 3, "abc");
  const eraz_test::Stopped s = web_test::paragraph([] { CREATEBUFFERS(5); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error: buffer Buffer_2a has already been allocated. Stop in",
                                                 " routine CreateBuffers."}));
  // What the run had written stays.
  EXPECT_EQ(BUFFER_2A.ubound(1), 2);
  EXPECT_EQ(BUFFER_2A(1).substr(0, 4), "abc ");
}

TEST_F(Buffers, ARefusedAllocationNamesTheBufferAndTheStatus) {
  // An allocation that is too large stops with status 1 and the error code in the message, and
  // leaves Buffer_2a unallocated.
  const eraz_test::Stopped s = web_test::paragraph([] { CREATEBUFFERS(kMaxProblems + 1); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error (iError = 5014): unable to allocate Buffer_2a. Stop in",
                                                 " routine CreateBuffers."}));
  EXPECT_FALSE(BUFFER_2A.allocated());
}

// The report's buffer mode hands each table line to its row through WRITELINE.
TEST_F(Buffers, ALineLandsInItsRowWithoutTheFileRecordsLeadingBlank) {
  CREATEBUFFERS(2);
  std::string line(PRINT_ROUTINES::kWorkLineLength, ' ');
  line.replace(0, 9, "    1    ");
  line.replace(20, 4, "0.25");
  PRINT_ROUTINES::WRITELINE(line, true, std::nullopt, &BUFFER_3B(2));
  EXPECT_EQ(BUFFER_3B(2), "    1" + std::string(15, ' ') + "0.25" + std::string(kLen3B - 24, ' '));
  EXPECT_EQ(line, std::string(PRINT_ROUTINES::kWorkLineLength, ' '));
  EXPECT_EQ(BUFFER_3B(1), std::string(kLen3B, ' '));

  // A line as long as the row fits; one character more is refused whole.
  line.assign(PRINT_ROUTINES::kWorkLineLength, ' ');
  // Trailing blanks do not count toward the length. The work line is longer than the row, yet it
  // fits while its last non-blank character is at position 863.
  line.replace(0, kLen4, std::string(kLen4, 'x'));
  PRINT_ROUTINES::WRITELINE(line, false, std::nullopt, &BUFFER_4(1));
  EXPECT_EQ(BUFFER_4(1), std::string(kLen4, 'x'));
  // A non-blank character at index kLen4 makes the content 864 characters long. The write is
  // refused, and row 2 stays entirely blank.
  line[kLen4] = 'y';
  const eraz_test::Stopped s =
      web_test::paragraph([&] { PRINT_ROUTINES::WRITELINE(line, false, std::nullopt, &BUFFER_4(2)); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.records, (std::vector<std::string>{"", " Error - Buffer is too small to store the content of lineIn.",
                                                 " Linelengths are: Buffer =    863, lineIn =    864.",
                                                 " Stop in routine WriteLine."}));
  EXPECT_EQ(BUFFER_4(2), std::string(kLen4, ' '));
}

}  // namespace
