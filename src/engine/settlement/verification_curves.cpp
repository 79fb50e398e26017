#include "engine/settlement/settlement.h"

namespace korvu {

void print_verification_tz_curves(engine_state& s) { (void)s; }

}  // namespace korvu
