#pragma once
// Comparing what a routine writes with an expected file kept beside the
// tests. KORVU_UPDATE_EXPECTED=1 rewrites the expected file instead, for
// review before it is committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace korvu::testing {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The written text with LF line ends; fails the test on a record that does
// not end with CR LF.
inline std::string with_lf(const std::string& written) {
  std::string text;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\n') ADD_FAILURE() << "a record ends without CR LF";
    if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') {
      text += '\n';
      ++i;
      continue;
    }
    text += written[i];
  }
  return text;
}

// Compares the written text line by line with the file `name` of `dir`
// (LF line ends), naming the first line that differs.
inline void expect_file(const std::string& written, const std::string& dir,
                        const std::string& name) {
  const std::string text = with_lf(written);
  const std::string path = dir + name;
  if (const char* update = std::getenv("KORVU_UPDATE_EXPECTED");
      update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  const std::string expected = read_file(path);
  ASSERT_FALSE(expected.empty()) << "missing " << path;
  std::istringstream got_lines(text);
  std::istringstream expected_lines(expected);
  std::string got_line;
  std::string expected_line;
  for (int line = 1;; ++line) {
    const bool more_got = static_cast<bool>(std::getline(got_lines, got_line));
    const bool more_expected = static_cast<bool>(std::getline(expected_lines, expected_line));
    if (!more_got && !more_expected) break;
    ASSERT_EQ(more_got, more_expected) << name << " differs in length at line " << line;
    ASSERT_EQ(got_line, expected_line) << name << ", line " << line;
  }
  EXPECT_EQ(text, expected);
}

}  // namespace korvu::testing
