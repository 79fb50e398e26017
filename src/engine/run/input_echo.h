#pragma once
#include "engine/model/state.h"

namespace korvu {

// The input echo, from the "* INPUT INFORMATION *" box to the
// "* COMPUTATION RESULT *" box, with the in-place changes of the derived
// pile values at their points.
void write_input_echo(engine_state& s);

}  // namespace korvu
