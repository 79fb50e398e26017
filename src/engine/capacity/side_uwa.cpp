#include "engine/capacity/capacity.h"

namespace korvu {

void compute_side_uwa(engine_state& s) { (void)s; }

}  // namespace korvu
