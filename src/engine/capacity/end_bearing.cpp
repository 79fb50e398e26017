#include "engine/capacity/capacity.h"

namespace korvu {

void compute_unit_end_bearing(engine_state& s) { (void)s; }

}  // namespace korvu
