#pragma once
// The three pile values that change their content once per run, while the
// input echo is written; every later reader relies on the changed form.
#include "engine/model/state.h"

namespace korvu {

// For area option 0, the cross-section area from the pile type and the
// diameters as read; any other option keeps the area of the input.
void derive_constant_area(engine_state& s);

// pile_length becomes the embedded length: the total length as read less
// the stick-up.
void derive_embedded_length(engine_state& s);

// batter_angle becomes radians, from the angle in degrees as read.
void derive_batter_radians(engine_state& s);

}  // namespace korvu
