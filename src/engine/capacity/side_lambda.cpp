#include "engine/capacity/capacity.h"

namespace korvu {

void compute_side_lambda(engine_state& s) { (void)s; }

}  // namespace korvu
