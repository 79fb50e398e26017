#include "engine/run/analysis_passes.h"

namespace korvu {

void run_analysis_passes(engine_state& s) { (void)s; }

}  // namespace korvu
