#pragma once
// Reading the engine's input files: free-format groups of numbers and
// fixed-width text records. Every failure (a file that cannot be opened, a
// malformed value, the end of the file inside a group, a record too long to
// be a line of the format) is an input_error whose message names the file,
// the line and what is wrong.
//
// Files are taken as editors write them: a line ends at LF, CR LF or a CR
// alone, and a UTF-8 byte-order mark at the start of the file is skipped.
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/model/input_error.h"

namespace korvu {

// The longest record a reader takes, in bytes without its line end: far more
// than any line of the formats, and a bound on the memory a file without
// line ends (a device such as /dev/zero) can take.
inline constexpr std::size_t max_record_length = std::size_t{1} << 20;

// "" when `text` holds no control character other than tab, else what is
// wrong with it ("the text holds the control character 0x00 in column 12;
// ..."), for the message of the line that holds it.
std::string control_character_problem(std::string_view text);

// A variable of one free-format group.
using list_target = std::variant<int*, double*>;

class input_file {
 public:
  input_file() = default;
  input_file(const input_file&) = delete;
  input_file& operator=(const input_file&) = delete;
  ~input_file();

  // Opens `path` (trailing blanks and tabs removed). `role` names the file in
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
  // filling a shorter record. A control character other than tab anywhere
  // in the record is an input error: text records are copied into the
  // report and into paths.
  std::string read_text(int width);
  // The same record without the blanks that fill a shorter one: its first
  // `width` characters, or all of a shorter record.
  std::string read_text_unfilled(int width);

  // Line number (1-based) of the record read last; 0 before the first read.
  int line() const { return line_; }
  const std::string& name() const { return name_; }

  // An input error naming this file and its current line.
  [[noreturn]] void fail(std::string_view what) const;

 private:
  bool next_record(std::string_view& record);
  // Moves to the next LF or CR of the block, or to its end.
  void to_line_end();
  // The next block of the file in the buffer; false at its end (and always
  // for a text, which is in the buffer whole).
  bool refill();
  // Takes the next byte when it is `c`.
  void skip_byte_if(char c);
  // The end of the file where `expected` (e.g. "a value") should follow.
  [[noreturn]] void fail_end(std::string_view expected) const;
  // A read error of the file system.
  [[noreturn]] void fail_read() const;

  // The file is read in blocks of this size, not a byte at a time.
  static constexpr std::size_t read_block_size = 65536;

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> block_;  // the file's block read last
  std::string text_;               // the text of open_text
  std::string_view bytes_;         // the block read last, or the whole text
  std::size_t pos_ = 0;            // the next unread byte of bytes_
  std::ptrdiff_t next_lf_ = -1;    // the next LF of bytes_ from where it was searched, or its
  std::ptrdiff_t next_cr_ = -1;    // size when none; the same for CR; -1: not searched yet
  bool from_text_ = false;
  std::string spill_;  // a record that runs over the end of a block, put together
  std::string name_;
  std::string role_;
  int line_ = 0;
};

}  // namespace korvu
