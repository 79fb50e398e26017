#pragma once
// An output stream of the run: the report file, the plot data file or the
// console. A trivial struct so that it can live in the engine state.
//
// The layout writer builds each call's records in `buffer`, after the bytes
// already waiting there, and hands them over when the call is complete:
// records go to `capture` when it is set (tests), else to `file`. A file the
// stream owns (the report and plot data files) takes its records in large
// blocks, when the buffer is full and when the stream closes; the console
// gets each call's records at once. A stream with neither file nor capture
// is closed: writing to it is a no-op.
//
// The first write, flush or close of the file that fails is kept with the
// system's reason (errno); later records of that stream are dropped.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace korvu {

// The report and plot data files of a large run go to the system in a few
// large writes.
inline constexpr std::size_t output_buffer_size = 262144;

struct output_stream {
  std::FILE* file;
  std::string* capture;
  bool owns_file;     // close `file` on close_stream (not for stdout)
  bool failed;        // a write, flush or close of `file` has failed
  int failure_errno;  // errno of the first failure; 0 when the system gave none
  std::size_t used;   // bytes of `buffer` not yet handed over
  char buffer[output_buffer_size];
};

inline bool is_open(const output_stream& out) {
  return out.file != nullptr || out.capture != nullptr;
}

// Writes raw bytes (already formatted records) to the stream, as one call.
void put_text(output_stream& out, std::string_view text);

// Hands the waiting bytes of the buffer over to the capture or the file now.
void flush_stream(output_stream& out);

// Ends a call whose bytes fill the buffer up to `end`: the console and a
// capture take them at once, an owned file when the buffer is full.
inline void finish_call(output_stream& out, std::size_t end) {
  out.used = end;
  if (out.capture != nullptr || !out.owns_file) flush_stream(out);
}

// Makes room for `bytes` more bytes after a call under construction, which
// holds the `pending` bytes from position `used`: hands over the complete
// records before it and moves it to the front. Throws std::logic_error when
// one call needs more than the whole buffer.
void make_room(output_stream& out, std::size_t pending, std::size_t bytes);

// Hands the waiting bytes over, closes the file if the stream owns it (a
// failed flush or close is kept like a failed write) and leaves the stream
// closed. The failure stays readable until the stream is opened again.
void close_stream(output_stream& out);

// The system's reason for the stream's first failure ("No space left on
// device"); empty when it has not failed.
std::string failure_reason(const output_stream& out);

// Opens `path` (trailing blanks removed) for writing from its start, in
// binary mode (an existing file is truncated). Returns false when the file
// cannot be opened, the system's reason kept in `failure_errno`.
bool open_output_file(output_stream& out, const std::string& path);

// Opens one of the run's output files, `role` naming it in messages ("report
// file"): a blank path, or a file that cannot be opened, is an input error.
void open_run_output(output_stream& out, const std::string& path, std::string_view role);

}  // namespace korvu
