#include "engine/settlement/settlement.h"

namespace korvu {

void compute_load_settlement(engine_state& s) { (void)s; }

}  // namespace korvu
