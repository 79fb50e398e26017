#pragma once
#include "engine/model/state.h"

namespace korvu {

// The input echo, from the "* INPUT INFORMATION *" box to the
// "* COMPUTATION RESULT *" box, with the in-place changes of the derived
// pile values at their points.
void write_input_echo(engine_state& s);

// Its first half: title block, methods and options, loading, pile type,
// axial stiffness and pile properties. Computes constant_area (area option 0)
// and makes pile_length the embedded length.
void write_run_and_pile_echo(engine_state& s);

// Its second half: the soil tables and the closing box. Makes batter_angle
// radians right after the first table's header.
void write_soil_echo(engine_state& s);

}  // namespace korvu
