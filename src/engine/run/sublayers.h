#pragma once
#include "engine/model/state.h"

namespace korvu {

// Before the passes: clears two ultimate-capacity arrays and the friction
// pairs of the methods, snaps the soil depths, counts the sublayers. Returns
// false after writing the segment-limit message when more than 500 are
// needed; otherwise sets depth_increment and checks that the soil rows and
// the sublayer grid reach as deep as the pile needs (input_error if not).
bool prepare_sublayer_grid(engine_state& s);

// At the top of every pass: sublayers, effective and limited stresses.
void build_sublayers_and_stresses(engine_state& s);

// The input checks that need the sublayers: run at the top of pass 1, right
// after the sublayers are built, before anything of the analysis is written.
// Throws input_error for a sand sublayer without friction angle or blow
// count, an LRFD end-bearing factor of 0 at a node, and a t-z method that
// does not run in this call.
void check_sublayers(engine_state& s);

// Whether some sublayer carries a non-zero user unit side friction or unit
// end bearing: the user-specified method runs only then.
bool user_values_present(const engine_state& s);

// node_count and printed_node_count: the nodes along the embedded pile and
// the rows of every capacity table (nodes 1, 1 + k, 1 + 2k, ... and the last).
void count_pile_nodes(engine_state& s);

// The sublayer read for pile node k: sublayer k, the one that begins at the
// node, or the last sublayer for a node at the bottom of the grid.
int sublayer_at_node(const engine_state& s, int k);

}  // namespace korvu
