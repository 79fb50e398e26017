#pragma once
#include "engine/model/state.h"

namespace korvu {

// Pass 1 and pass 2 of the analysis, ending with the hand-over to the
// load-transfer analysis and the settlement analysis.
void run_analysis_passes(engine_state& s);

}  // namespace korvu
