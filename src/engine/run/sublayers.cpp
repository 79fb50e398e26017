#include "engine/run/sublayers.h"

namespace korvu {

bool prepare_sublayer_grid(engine_state& s) {
  (void)s;
  return true;
}

void build_sublayers_and_stresses(engine_state& s) { (void)s; }

}  // namespace korvu
