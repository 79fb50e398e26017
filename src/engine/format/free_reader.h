#pragma once
// Reading the engine's input files: free-format groups of numbers and
// fixed-width text records. Every failure (a file that cannot be opened, a
// malformed value, the end of the file inside a group) is an input_error
// whose message names the file, the line and what is wrong.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "engine/model/input_error.h"

namespace korvu {

// A variable of one free-format group.
using list_target = std::variant<int*, double*>;

class input_file {
 public:
  input_file() = default;
  input_file(const input_file&) = delete;
  input_file& operator=(const input_file&) = delete;
  ~input_file();

  // Opens `path` (trailing blanks removed). `role` names the file in
  // messages, e.g. "input data file". A missing file is an input error.
  void open(std::string_view path, std::string_view role);
  // Reads from in-memory text instead of a file (tests).
  void open_text(std::string text, std::string_view name, std::string_view role);
  void close();
  bool is_open() const;

  // One free-format group: starts at the next unread record, may run over
  // several records, skips the rest of the record of its last value.
  void read_list(std::initializer_list<list_target> targets);

  // One record as fixed-width text: its first `width` characters, blanks
  // filling a shorter record.
  std::string read_text(int width);

  // Line number (1-based) of the record read last; 0 before the first read.
  int line() const { return line_; }
  const std::string& name() const { return name_; }

  // An input error naming this file and its current line.
  [[noreturn]] void fail(std::string_view what) const;

 private:
  bool next_record(std::string& record);
  // The end of the file where `expected` (e.g. "a value") should follow.
  [[noreturn]] void fail_end(std::string_view expected) const;
  // A read error of the file system.
  [[noreturn]] void fail_read() const;

  std::FILE* file_ = nullptr;
  std::string text_;
  std::size_t text_pos_ = 0;
  bool from_text_ = false;
  std::string name_;
  std::string role_;
  int line_ = 0;
};

}  // namespace korvu
