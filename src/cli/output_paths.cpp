#include "cli/output_paths.h"

#include <memory>

#include "engine/run/run_control_file.h"

namespace korvu::cli {
namespace {

// The engine reads a path record 4096 characters wide and drops the rest of
// the line.
constexpr std::size_t record_width = 4096;
// names.dat is a file the user writes: no more than this is read of it.
constexpr std::size_t read_limit = std::size_t{1} << 20;

// The next line of `in` without its LF and one CR before it, cut to
// record_width characters. False at the end of the file, on a read error,
// or once `budget` bytes have been read.
bool next_record(std::FILE* in, std::string& record, std::size_t& budget) {
  record.clear();
  int c = std::fgetc(in);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(in)) {
    if (budget-- == 0) return false;
    if (record.size() < record_width) record.push_back(static_cast<char>(c));
  }
  if (std::ferror(in)) return false;
  if (!record.empty() && record.back() == '\r') record.pop_back();
  return true;
}

std::string without_trailing_blanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

output_paths read_output_paths(std::FILE* in) {
  output_paths result;
  if (in == nullptr) return result;
  std::size_t budget = read_limit;
  std::string record;
  for (int number = 1; number <= 4; ++number)
    if (!next_record(in, record, budget)) return result;
  std::string paths[4];  // input data file, report, plot data file, CPT data file
  for (std::string& path : paths) {
    if (!next_record(in, record, budget)) return result;
    if (is_unusable_path(record)) {
      result.from = output_paths::origin::console_prompts;
      return result;
    }
    path = without_trailing_blanks(record);
  }
  result.from = output_paths::origin::names_dat;
  result.report = paths[1];
  result.plot = paths[2];
  return result;
}

output_paths read_output_paths(const std::filesystem::path& names_dat) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(names_dat.c_str(), "rb"),
                                                            std::fclose);
  return read_output_paths(in.get());
}

}  // namespace korvu::cli
