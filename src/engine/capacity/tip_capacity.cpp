#include "engine/capacity/capacity.h"

namespace korvu {

void compute_tip_capacity(engine_state& s) { (void)s; }

}  // namespace korvu
