#pragma once
// Small SI profiles for the tests of the CPT side-resistance methods, built
// on the side-resistance test grid (1 m sublayers, vertical pile, no
// friction limits, LRFD factors 1).
#include <memory>

#include "engine/model/state.h"
#include "side_test_grid.h"

namespace korvu::testing {

// Sets the effective stress at the top and bottom of sublayer i.
inline void set_stress(engine_state& s, int i, double top, double bottom) {
  s.pairs.effective_stress_pair(pair_top, i) = top;
  s.pairs.effective_stress_pair(pair_bottom, i) = bottom;
}

// An SI pile of outer and inner diameter d, di (mm), embedded `length` m,
// in `count` sublayers of 1 m, compression (load_type 0) or tension (1).
inline std::unique_ptr<engine_state> cpt_pile(int count, double length, double d, double di,
                                              int load_type = 0) {
  auto s = side_test_grid(count, 1.0, length);
  s->run.unit_system = 2;
  s->run.load_type = load_type;
  s->pile.outer_diameter = d;
  s->pile.end_inner_diameter = di;
  return s;
}

// The same with every sublayer sand of qc 10000 kPa and phi 30 degrees under
// s'v 100 kPa at both ends: sublayer i has its top 1000 (length - i + 1) mm
// above the tip.
inline std::unique_ptr<engine_state> cpt_sand_pile(int count, double length, double d, double di,
                                                   int load_type = 0) {
  auto s = cpt_pile(count, length, d, di, load_type);
  for (int i = 1; i <= count; ++i) {
    s->sub.sublayer_soil_type(i) = 1.0;
    s->sub.sublayer_qc(i) = 10000.0;
    s->sub.sublayer_friction_angle(i) = 30.0;
    set_stress(*s, i, 100.0, 100.0);
  }
  return s;
}

}  // namespace korvu::testing
