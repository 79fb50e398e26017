#include "engine/format/output_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/model/input_error.h"

namespace korvu {

namespace {

void keep_failure(output_stream& out, int error) {
  if (out.failed) return;
  out.failed = true;
  out.failure_errno = error;
}

}  // namespace

void flush_stream(output_stream& out) {
  const std::size_t count = out.used;
  out.used = 0;
  if (count == 0) return;
  if (out.capture != nullptr) {
    out.capture->append(out.buffer, count);
  } else if (out.file != nullptr && !out.failed) {
    errno = 0;
    if (std::fwrite(out.buffer, 1, count, out.file) != count) keep_failure(out, errno);
  }
}

void make_room(output_stream& out, std::size_t pending, std::size_t bytes) {
  if (pending + bytes > output_buffer_size) {
    throw std::logic_error("one write of more than " + std::to_string(output_buffer_size) +
                           " bytes");
  }
  const std::size_t start = out.used;
  flush_stream(out);
  std::memmove(out.buffer, out.buffer + start, pending);
}

void put_text(output_stream& out, std::string_view text) {
  std::size_t start = out.used;
  std::size_t written = 0;
  // Larger texts than the buffer go over in pieces.
  while (written < text.size()) {
    if (start == output_buffer_size) {
      flush_stream(out);
      start = 0;
    }
    const std::size_t n = std::min(text.size() - written, output_buffer_size - start);
    std::memcpy(out.buffer + start, text.data() + written, n);
    start += n;
    written += n;
    out.used = start;
  }
  finish_call(out, start);
}

void close_stream(output_stream& out) {
  flush_stream(out);
  if (out.file != nullptr && out.owns_file) {
    errno = 0;
    if (std::fclose(out.file) != 0) keep_failure(out, errno);
  }
  out.file = nullptr;
  out.capture = nullptr;
  out.owns_file = false;
}

std::string failure_reason(const output_stream& out) {
  if (!out.failed) return {};
  if (out.failure_errno == 0) return "the system gave no reason";
  return std::strerror(out.failure_errno);
}

bool open_output_file(output_stream& out, const std::string& path) {
  close_stream(out);
  out.failed = false;
  out.failure_errno = 0;
  // Trailing blanks of a path read as fixed-width text are padding, not part
  // of the name.
  const std::size_t end = path.find_last_not_of(' ');
  const std::string name = end == std::string::npos ? std::string() : path.substr(0, end + 1);
  // Binary mode, so that the CR LF of every record reach the file unchanged.
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) {
    // Kept for the message; the stream stays closed.
    out.failure_errno = errno;
    return false;
  }
  // The stream buffers its records itself and hands them over in blocks.
  std::setvbuf(file, nullptr, _IONBF, 0);
  out.file = file;
  out.owns_file = true;
  return true;
}

void open_run_output(output_stream& out, const std::string& path, std::string_view role) {
  const std::string what(role);
  if (path.find_first_not_of(' ') == std::string::npos) {
    throw input_error("no path is given for the " + what);
  }
  if (!open_output_file(out, path)) {
    const std::string reason = out.failure_errno != 0 ? std::strerror(out.failure_errno)
                                                      : "the system gave no reason";
    throw input_error("the " + what + " " + path + " cannot be opened for writing: " + reason);
  }
}

}  // namespace korvu
