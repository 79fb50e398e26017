#pragma once
// The three pile values that change their content once per run, while the
// input echo is written; every later reader relies on the changed form.
// Also the form of the cross-section, which the area and the echo share.
#include "engine/model/state.h"

namespace korvu {

// The cross-section of the pile as the area and the echo take it, from the
// pile type and the perimeter as read: non-circular (H-pile, or precast with
// a perimeter), a circle with an inner diameter (steel pipe, or precast
// without a perimeter), or a solid circle (every other pile).
enum class pile_section { noncircular, circular_with_inner, circular_solid };
pile_section section_of(const engine_state& s);

// For area option 0, the cross-section area from the pile type and the
// diameters as read; any other option keeps the area of the input.
void derive_constant_area(engine_state& s);

// pile_length becomes the embedded length: the total length as read less
// the stick-up.
void derive_embedded_length(engine_state& s);

// batter_angle becomes radians, from the angle in degrees as read.
void derive_batter_radians(engine_state& s);

}  // namespace korvu
