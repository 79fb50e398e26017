#pragma once
#include <cstdio>
#include <string_view>

#include "engine/format/free_reader.h"
#include "engine/model/state.h"

namespace korvu {

// names.dat: the version text and the four paths (console fallback included).
// The console answers of the fallback are read from stdin.
void read_run_control_file(engine_state& s);

// The same, reading the console answers from `console_input`.
void read_run_control_file(engine_state& s, std::FILE* console_input);

// A path record of names.dat that the run cannot use (it takes the console
// fallback): blank, holding a control character, or longer than a path.
bool is_unusable_path(std::string_view record);

// The CPT data file: a count record, then depth and cone resistance per point.
void read_cpt_data_file(engine_state& s, input_file& in);

}  // namespace korvu
