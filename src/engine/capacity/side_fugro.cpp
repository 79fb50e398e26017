#include "engine/capacity/capacity.h"

namespace korvu {

void compute_side_fugro(engine_state& s) { (void)s; }

}  // namespace korvu
