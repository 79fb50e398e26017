#pragma once
// The load-transfer and settlement analysis: it reads the node arrays that
// the driver has handed over and writes its sections of the report and the
// plot data file. Nothing here calls the static-capacity routines.
#include "engine/model/state.h"

namespace korvu {

// t-z and q-w curves, the load-settlement solver, its notes, curves and table.
void compute_load_settlement(engine_state& s);

// The verification t-z curves at the depths the input asks for.
void print_verification_tz_curves(engine_state& s);

}  // namespace korvu
