#pragma once
// The static-capacity routines that the two-pass driver calls. They take no
// arguments of their own: they read and write the shared records of `s`.
#include "engine/model/state.h"

namespace korvu {

// Tip values of the method whose code is stored in s.run.method_code: unit
// end bearing, end-bearing force, soil plug, then compute_tip_capacity.
void compute_tip_resistance(engine_state& s);
void compute_unit_end_bearing(engine_state& s);
void compute_tip_capacity(engine_state& s);

// Side resistance along the pile, one routine per method.
void compute_user_load_transfer(engine_state& s);  // "GENERAL METHOD"
void compute_side_fhwa(engine_state& s);
void compute_side_usace(engine_state& s);
void compute_side_lambda(engine_state& s);
void compute_side_api(engine_state& s);
void compute_side_ngi(engine_state& s);
void compute_side_icp(engine_state& s);
void compute_side_fugro(engine_state& s);
void compute_side_uwa(engine_state& s);

}  // namespace korvu
