#include "engine/format/output_stream.h"

#include <string_view>

#include "engine/model/input_error.h"

namespace korvu {

void put_text(output_stream& out, std::string_view text) {
  if (out.capture != nullptr) {
    out.capture->append(text);
  } else if (out.file != nullptr && !text.empty()) {
    std::fwrite(text.data(), 1, text.size(), out.file);
  }
}

void close_stream(output_stream& out) {
  if (out.file != nullptr && out.owns_file) std::fclose(out.file);
  out.file = nullptr;
  out.capture = nullptr;
  out.owns_file = false;
}

bool open_output_file(output_stream& out, const std::string& path) {
  close_stream(out);
  // Trailing blanks of a path read as fixed-width text are padding, not part
  // of the name.
  const std::size_t end = path.find_last_not_of(' ');
  const std::string name = end == std::string::npos ? std::string() : path.substr(0, end + 1);
  // Binary mode, so that the CR LF of every record reach the file unchanged.
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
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
    throw input_error("the " + what + " " + path + " cannot be opened for writing");
  }
}

}  // namespace korvu
