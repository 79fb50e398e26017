#pragma once
// A small sublayer grid filled by hand for the end-bearing and tip tests: a
// vertical pile in sand sublayers of equal thickness from the ground surface,
// no limits from the soil rows, no water table, no enhanced end section.
#include <memory>

#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu::tip_testing {

inline constexpr double no_limit = 9999999.0_sp;

// count sublayers of thickness dz, their thicknesses stored; nodes every dz
// down to pile_length; a closed pile of outer diameter 12 in (English) or
// 300 mm (SI).
inline std::unique_ptr<engine_state> tip_test_grid(int count, double dz, double pile_length,
                                                   int unit_system = 1) {
  std::unique_ptr<engine_state> s = make_fresh_state();
  s->run.unit_system = unit_system;
  s->run.sublayer_count = count;
  s->run.depth_increment = dz;
  s->run.water_table_depth = 99999.0_sp;
  s->pile.pile_type = 1;
  s->pile.length_increment = dz;
  s->pile.pile_length = pile_length;
  s->pile.outer_diameter = unit_system == 1 ? 12.0 : 300.0;
  s->pile.enhanced_end_length = pile_length - 1.0E-7_sp;
  for (int i = 1; i <= count; ++i) {
    s->sub.sublayer_top(i) = (i - 1) * dz;
    s->sub.sublayer_bottom(i) = i * dz;
    s->sub.sublayer_soil_type(i) = 1.0;
    s->sub.sublayer_k(i) = 0.8_sp;
    s->sub.sublayer_max_friction(i) = no_limit;
    s->sub.sublayer_max_bearing(i) = no_limit;
  }
  store_sublayer_thicknesses(*s);  // as the sublayer builder does
  return s;
}

// An open pipe of inner diameter di (shaft and end section alike).
inline void make_open(engine_state& s, double di) {
  s.pile.shaft_inner_diameter = di;
  s.pile.end_inner_diameter = di;
  s.pile.pile_end_closed = 0;
}

// Effective and limited stresses growing by gradient per unit depth (ksf / ft, kPa / m).
inline void set_stress_gradient(engine_state& s, double gradient) {
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    for (const pair_end e : {pair_top, pair_bottom}) {
      const double z = e == pair_top ? s.sub.sublayer_top(i) : s.sub.sublayer_bottom(i);
      s.pairs.effective_stress_pair(e, i) = gradient * z;
      s.pairs.limited_stress_pair(e, i) = gradient * z;
    }
  }
}

// The same stresses at both ends of sublayer i.
inline void set_stresses(engine_state& s, int i, double top, double bottom) {
  s.pairs.effective_stress_pair(pair_top, i) = top;
  s.pairs.effective_stress_pair(pair_bottom, i) = bottom;
  s.pairs.limited_stress_pair(pair_top, i) = top;
  s.pairs.limited_stress_pair(pair_bottom, i) = bottom;
}

}  // namespace korvu::tip_testing
