#pragma once
#include "engine/model/state.h"

namespace korvu {

// One complete analysis of the files that names.dat points to. Sets `result`
// to 1 when the run stops early with a message and leaves it 0 otherwise.
void run_analysis(engine_state& s, int& result);

}  // namespace korvu
