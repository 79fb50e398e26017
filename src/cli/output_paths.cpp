#include "cli/output_paths.h"

#include <cstddef>
#include <string>

#include "engine/format/free_reader.h"
#include "engine/model/input_error.h"
#include "engine/run/run_control_file.h"

namespace korvu::cli {
namespace {

// The paths as the engine's own reading of names.dat gives them; nothing
// when the engine would refuse the file.
output_paths from_records(input_file& in) {
  output_paths result;
  try {
    const names_dat_records records = read_names_dat_records(in);
    if (records.path_count < 4) {
      result.from = output_paths::origin::console_prompts;
      return result;
    }
    result.from = output_paths::origin::names_dat;
    result.report = records.paths[1];
    result.plot = records.paths[2];
  } catch (const input_error&) {
    result = output_paths{};
  }
  return result;
}

}  // namespace

output_paths read_output_paths(std::FILE* in) {
  if (in == nullptr) return {};
  // Eight records of at most max_record_length bytes and their line ends:
  // no more is read of whatever the file holds.
  const std::size_t limit = 8 * (max_record_length + 2);
  std::string text;
  for (int c = std::fgetc(in); c != EOF && text.size() < limit; c = std::fgetc(in))
    text.push_back(static_cast<char>(c));
  if (std::ferror(in)) return {};
  input_file file;
  file.open_text(std::move(text), "names.dat", "run-control file");
  return from_records(file);
}

output_paths read_output_paths(const std::filesystem::path& names_dat) {
  input_file file;
  try {
    file.open(names_dat.string(), "run-control file");
  } catch (const input_error&) {
    return {};
  }
  return from_records(file);
}

}  // namespace korvu::cli
