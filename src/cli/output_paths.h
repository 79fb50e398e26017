#pragma once
// Where a run writes its report and plot data file, as the runner learns it
// from names.dat to tell the user after the run.
#include <cstdio>
#include <filesystem>
#include <string>

namespace korvu::cli {

struct output_paths {
  enum class origin {
    names_dat,        // records 6 and 7 name the two files
    console_prompts,  // a path record the engine cannot use: it asks on the console
    not_named,        // names.dat is missing, unreadable, malformed or ends before record 8
  };
  origin from = origin::not_named;
  std::string report;  // record 6, trailing blanks dropped
  std::string plot;    // record 7, trailing blanks dropped
};

// Reads names.dat from `in` with the engine's own reading of it
// (read_names_dat_records): four records that give no path, then the paths
// of the input data file, the report, the plot data file and the CPT data
// file, one a line. A path record that is blank or longer than 255
// characters sends the engine to its console prompts, which then name the
// report and the plot data file; a names.dat the engine refuses (a control
// character, too few records) names nothing. Reads at most a bounded number
// of bytes, whatever the file holds.
output_paths read_output_paths(std::FILE* in);
output_paths read_output_paths(const std::filesystem::path& names_dat);

}  // namespace korvu::cli
