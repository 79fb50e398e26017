#include "engine/capacity/capacity.h"

namespace korvu {

void compute_user_load_transfer(engine_state& s) { (void)s; }

}  // namespace korvu
