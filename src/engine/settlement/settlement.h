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

// Rejects, with an input_error naming the input data file, the group and the
// value, a run whose settlement analysis cannot be set up: a segment count
// (the printed rows of the capacity tables) outside 2 to 490, user tip
// movements switched on with a count outside 1 to 20 or a movement not above
// 0, and an area table (area option 2 or more) with fewer than 2 or more
// than 50 rows, an area not above 0, distances that go back (or a second row
// at the distance of the first), or a last distance short of the mid-point
// of the lowest segment. Needs the embedded pile length, so it runs after
// the input echo, and before the analysis passes, so that nothing of the
// analysis is written. The print interval and the length increment that the
// segment count divides by are checked too, although the input reader
// rejects them first.
void check_load_transfer_input(engine_state& s);

}  // namespace korvu
