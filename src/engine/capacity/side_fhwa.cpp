#include "engine/capacity/capacity.h"

namespace korvu {

void compute_side_fhwa(engine_state& s) { (void)s; }

}  // namespace korvu
