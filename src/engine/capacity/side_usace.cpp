#include "engine/capacity/capacity.h"

namespace korvu {

void compute_side_usace(engine_state& s) { (void)s; }

}  // namespace korvu
