#pragma once
#include "engine/format/free_reader.h"
#include "engine/model/state.h"

namespace korvu {

// Reads the whole input data file into the records, converting units and
// locating the water table as the soil rows arrive.
void read_input_data_file(engine_state& s, input_file& in);

}  // namespace korvu
