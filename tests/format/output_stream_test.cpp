#include "engine/format/output_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/format/layout_writer.h"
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

}  // namespace
}  // namespace korvu
