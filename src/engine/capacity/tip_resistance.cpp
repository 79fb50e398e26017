#include "engine/capacity/capacity.h"

namespace korvu {

void compute_tip_resistance(engine_state& s) { (void)s; }

}  // namespace korvu
