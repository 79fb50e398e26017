#pragma once
#include <cstdio>
#include <string_view>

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

// A path record of names.dat that the run cannot use (it takes the console
// fallback): blank, or longer than a path once its trailing blanks and tabs
// are dropped.
bool is_unusable_path(std::string_view record);

// The CPT data file: a count record, then depth and cone resistance per point.
void read_cpt_data_file(engine_state& s, input_file& in);

}  // namespace korvu
