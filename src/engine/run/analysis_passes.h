#pragma once
#include "engine/model/state.h"

namespace korvu {

// The routines of the capacity and settlement subsystems that the passes
// call, in one table so that the order of the calls can be followed in tests.
struct analysis_routines {
  void (*compute_tip_resistance)(engine_state&);
  void (*compute_user_load_transfer)(engine_state&);
  void (*compute_side_fhwa)(engine_state&);
  void (*compute_side_usace)(engine_state&);
  void (*compute_side_lambda)(engine_state&);
  void (*compute_side_api)(engine_state&);
  void (*compute_side_ngi)(engine_state&);
  void (*compute_side_icp)(engine_state&);
  void (*compute_side_fugro)(engine_state&);
  void (*compute_side_uwa)(engine_state&);
  void (*compute_load_settlement)(engine_state&);
  void (*print_verification_tz_curves)(engine_state&);
};

// The engine's own routines.
const analysis_routines& engine_routines();

// Pass 1 and pass 2 of the analysis, ending with the hand-over to the
// load-transfer analysis and the settlement analysis.
void run_analysis_passes(engine_state& s);
void run_analysis_passes(engine_state& s, const analysis_routines& routines);

}  // namespace korvu
