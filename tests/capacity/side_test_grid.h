#pragma once
// A small sublayer grid filled by hand for the side-resistance tests: a
// vertical pile in a profile of equal sublayers, no friction limits, LRFD
// factors 1, English units, compression.
#include <memory>

#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu::testing {

// count sublayers of thickness dz from the ground surface; the pile has
// nodes every dz down to pile_length, outer diameter 12 in (P = 3.14159 ft).
inline std::unique_ptr<engine_state> side_test_grid(int count, double dz, double pile_length) {
  std::unique_ptr<engine_state> s = make_fresh_state();
  s->run.unit_system = 1;
  s->run.sublayer_count = count;
  s->run.depth_increment = dz;
  s->run.tension_factor = 1.0;
  s->pile.length_increment = dz;
  s->pile.pile_length = pile_length;
  s->pile.outer_diameter = 12.0;
  for (int i = 1; i <= count; ++i) {
    s->sub.sublayer_top(i) = (i - 1) * dz;
    s->sub.sublayer_bottom(i) = i * dz;
    s->sub.sublayer_thickness(i) = dz;
    s->sub.sublayer_max_friction(i) = 9999999.0_sp;
    s->sub.sublayer_lrfd_friction(i) = 1.0;
  }
  sum_sublayer_thicknesses(*s);
  return s;
}

// Sets the unit friction pair of sublayer i.
inline void set_pair(engine_state& s, int i, double top, double bottom) {
  s.pairs.unit_friction_pair(pair_top, i) = top;
  s.pairs.unit_friction_pair(pair_bottom, i) = bottom;
}

}  // namespace korvu::testing
