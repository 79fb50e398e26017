#include "engine/format/output_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/format/layout_writer.h"
#include "engine/model/input_error.h"
#include "format/scratch_folder.h"

namespace korvu {
namespace {

using OutputStream = testing_support::scratch_folder;

TEST_F(OutputStream, AFileGetsTheRecordsByteForByteAndIsTruncatedOnOpening) {
  const std::filesystem::path path = dir_ / "report.out";
  std::ofstream(path, std::ios::binary) << "an old report that is longer than the new one\n";

  output_stream out{};
  ASSERT_TRUE(open_output_file(out, path.string() + "   "));  // trailing blanks are padding
  EXPECT_TRUE(is_open(out));
  write_layout(out, "(/, 1X, 'A', /)");
  write_list(out, {1});
  close_stream(out);
  EXPECT_FALSE(is_open(out));
  // The layout's first slash ends an empty record, 1X and 'A' give " A", and the second slash ends
  // that one, so the end of the layout closes a third, empty record. The list item 1 fills a field
  // of 12 columns.
  EXPECT_EQ(file_bytes(path), "\r\n A\r\n\r\n           1\r\n");
}

TEST_F(OutputStream, OpeningFailsWhereNoFileCanBeMade) {
  output_stream out{};
  EXPECT_FALSE(open_output_file(out, (dir_ / "no such folder" / "report.out").string()));
  EXPECT_FALSE(is_open(out));
}

TEST_F(OutputStream, CaptureAndClosedStreams) {
  std::string captured;
  output_stream out{};
  out.file = nullptr;
  out.capture = &captured;
  put_text(out, "ab");
  put_text(out, "");
  put_text(out, "c\r\n");
  EXPECT_EQ(captured, "abc\r\n");
  close_stream(out);
  EXPECT_FALSE(is_open(out));
  put_text(out, "lost");  // a closed stream takes nothing and does not fail
  EXPECT_EQ(captured, "abc\r\n");

  // A stream that does not own its file (the console) leaves it open.
  std::FILE* shared = std::tmpfile();
  ASSERT_NE(shared, nullptr);
  output_stream console{};
  console.file = shared;
  console.capture = nullptr;
  put_text(console, "x");
  close_stream(console);
  EXPECT_EQ(std::fputc('y', shared), 'y');
  std::rewind(shared);
  char bytes[3] = {};
  EXPECT_EQ(std::fread(bytes, 1, 2, shared), 2u);
  EXPECT_STREQ(bytes, "xy");
  std::fclose(shared);
}

constexpr record_layout row_layout{"(2X, F7.2, 2X, F8.1, 2X, E10.3, 1X, A, I4)"};

// Record n of a test file: a number field of every kind and a text.
void write_row(output_stream& out, int n) {
  write_layout(
      out, row_layout,
      {n * 0.25, n * -12.5, n * 1.0E-3, std::string_view(n % 3 == 0 ? "sand" : "clay"), n});
}

// Thousands of records cross the 32 KiB buffer many times: the file gets
// exactly the bytes that the same calls give one by one.
TEST_F(OutputStream, RecordsAcrossManyBufferBoundaryReachTheFileWhole) {
  const std::filesystem::path path = dir_ / "plot.dat";
  output_stream out{};
  ASSERT_TRUE(open_output_file(out, path.string()));
  std::string expected;
  for (int n = 0; n < 3000; ++n) {
    write_row(out, n);
    expected += format_layout(row_layout, {n * 0.25, n * -12.5, n * 1.0E-3,
                                           std::string_view(n % 3 == 0 ? "sand" : "clay"), n});
  }
  put_text(out, std::string(100000, 'x'));  // raw text longer than the buffer
  expected += std::string(100000, 'x');
  close_stream(out);
  EXPECT_FALSE(out.failed);
  EXPECT_GT(expected.size(), 4 * output_buffer_size);
  EXPECT_EQ(file_bytes(path), expected);
}

// A call that throws after the buffer had to make room for it leaves none
// of its bytes, and the records before it are all there.
TEST_F(OutputStream, ACallThatThrowsLeavesNothingEvenAfterTheBufferMadeRoom) {
  const std::filesystem::path path = dir_ / "report.out";
  output_stream out{};
  ASSERT_TRUE(open_output_file(out, path.string()));
  std::string expected;
  constexpr record_layout text_then_number{"(A, A, F10.2)"};
  const std::string filler(1000, 'f');
  while (out.used + 1002 < output_buffer_size) {
    write_layout(out, text_then_number, {std::string_view(filler)});
    expected += filler + "\r\n";
  }
  // "head" is in the buffer when the long text no longer fits behind the
  // waiting records.
  const std::string text(2000, 't');
  EXPECT_THROW(write_layout(out, text_then_number,
                            {std::string_view("head"), std::string_view(text),
                             std::numeric_limits<double>::infinity()}),
               non_finite_result);
  EXPECT_THROW(write_layout(out, "(A)", {std::string_view(std::string(output_buffer_size, 'x'))}),
               std::logic_error);  // one call larger than the whole buffer
  write_row(out, 1);
  expected += format_layout(row_layout, {0.25, -12.5, 1.0E-3, std::string_view("clay"), 1});
  close_stream(out);
  EXPECT_EQ(file_bytes(path), expected);
}

// A full device: the failure is kept with the system's reason, whether the
// records were handed over during the run (more than a buffer) or only at
// the close; later records are dropped without another attempt.
TEST_F(OutputStream, AFailedWriteOrCloseIsKeptWithItsReason) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  for (const int rows : {3, 3000}) {
    SCOPED_TRACE(rows);
    output_stream out{};
    ASSERT_TRUE(open_output_file(out, "/dev/full"));
    for (int n = 0; n < rows; ++n) write_row(out, n);
    EXPECT_EQ(out.failed, rows == 3000);  // 3000 rows are more than one buffer
    close_stream(out);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.failure_errno, ENOSPC);
    EXPECT_EQ(failure_reason(out), std::strerror(ENOSPC));
    EXPECT_FALSE(is_open(out));
    // Opening again starts without the failure.
    ASSERT_TRUE(open_output_file(out, (dir_ / "again.out").string()));
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(failure_reason(out), "");
    close_stream(out);
  }
}

}  // namespace
}  // namespace korvu
