#pragma once
#include "engine/model/state.h"

namespace korvu {

// Before the passes: clears two ultimate-capacity arrays, snaps the soil
// depths, counts the sublayers. Returns false after writing the segment-limit
// message when more than 500 are needed.
bool prepare_sublayer_grid(engine_state& s);

// At the top of every pass: sublayers, effective and limited stresses.
void build_sublayers_and_stresses(engine_state& s);

}  // namespace korvu
