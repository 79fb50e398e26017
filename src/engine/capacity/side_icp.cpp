#include "engine/capacity/capacity.h"

namespace korvu {

void compute_side_icp(engine_state& s) { (void)s; }

}  // namespace korvu
