#pragma once
#include "engine/model/methods.h"
#include "engine/model/state.h"

namespace korvu {

// The first record of the plot data file, in free form: the number of
// capacity tables the run writes, printed_node_count, unit_system, tz_method.
void write_plot_header(engine_state& s);

// The capacity table of `method` in the report (heading, one row per
// printed node) and, after each row, its record in the plot data file, from
// the method's arrays as they stand right after its combination step.
void print_capacity_table(engine_state& s, flag method);

// The method's name as its table's title box shows it, for messages
// ("LAMBDA 2 METHOD"; "API RP-2A (2010) METHOD", the box leaving METHOD out).
const char* capacity_table_name(flag method);

}  // namespace korvu
