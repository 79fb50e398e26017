#pragma once
#include <cstdio>
#include <string>

#include "engine/format/free_reader.h"
#include "engine/model/state.h"

namespace korvu {

// Where each path of a run came from, for the messages that name it: the
// line of names.dat (5 to 8), `given_at_console`, or `kept_from_earlier_call`
// (the CPT path after the console fallback).
struct run_path_origins {
  static constexpr int given_at_console = 0;
  static constexpr int kept_from_earlier_call = -1;
  int input;
  int report;
  int plot;
  int cpt;
};

// names.dat: the version text and the four paths (console fallback included).
// The console answers of the fallback are read from stdin.
run_path_origins read_run_control_file(engine_state& s);

// The same, reading the console answers from `console_input`.
run_path_origins read_run_control_file(engine_state& s, std::FILE* console_input);

// The report, the plot data file, the input data file, the CPT data file and
// names.dat must be five different files; checked before any output is
// opened, so that no input is emptied by an output that names it. Files that
// exist are compared by identity (another spelling of a path, a link), two
// that do not exist yet by their absolute paths. An input error names both
// paths and where they came from.
void check_distinct_files(const engine_state& s, const run_path_origins& origins);

// names.dat as a run reads it: the version text (record 1), then records 5
// to 8, the paths of the input data file, the report, the plot data file and
// the CPT data file, without their trailing blanks and tabs, up to the first
// path the run cannot use: a blank one, or one longer than 255 characters.
// Fewer than four paths send the run to the console prompts. A record that
// cannot be read (a malformed record 4, a control character, the end of the
// file) is an input error.
struct names_dat_records {
  std::string version;  // 12 characters
  int path_count;       // 0 to 4
  std::string paths[4];
};
names_dat_records read_names_dat_records(input_file& in);

// The CPT data file: a count record, then depth and cone resistance per point.
void read_cpt_data_file(engine_state& s, input_file& in);

}  // namespace korvu
