#pragma once
// An output stream of the run: the report file, the plot data file or the
// console. A trivial struct so that it can live in the engine state. Records
// go to `capture` when it is set (tests), else to `file`; a stream with
// neither is closed and swallows nothing: writing to it is a no-op.
#include <cstdio>
#include <string>
#include <string_view>

namespace korvu {

struct output_stream {
  std::FILE* file;
  std::string* capture;
  bool owns_file;  // close `file` on close_stream (not for stdout)
};

inline bool is_open(const output_stream& out) {
  return out.file != nullptr || out.capture != nullptr;
}

// Writes raw bytes (already formatted records) to the stream.
void put_text(output_stream& out, std::string_view text);

// Closes the file if the stream owns it and leaves the stream closed.
void close_stream(output_stream& out);

// Opens `path` (trailing blanks removed) for writing from its start, in
// binary mode (an existing file is truncated). Returns false when the file
// cannot be opened.
bool open_output_file(output_stream& out, const std::string& path);

// Opens one of the run's output files, `role` naming it in messages ("report
// file"): a blank path, or a file that cannot be opened, is an input error.
void open_run_output(output_stream& out, const std::string& path, std::string_view role);

}  // namespace korvu
