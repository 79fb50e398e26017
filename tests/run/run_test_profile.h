#pragma once
// A soil profile filled by hand for the tests of the sublayers and the passes:
// layers of uniform soil given as row pairs (top row, bottom row), a vertical
// pile, LRFD factors 1, tension factor 1.
#include <memory>
#include <string>
#include <vector>

#include "engine/model/state.h"

namespace korvu::testing {

struct test_layer {
  double top;     // ft / m
  double bottom;  // ft / m
  double type;    // 1 sand, 2 clay, 3 silt
  double unit_weight;
  double friction_angle;
  double blow_count;
};

// unit_system 1 or 2; the profile reaches the bottom of the last layer.
inline std::unique_ptr<engine_state> profile_state(int unit_system, double length_increment,
                                                   double pile_length, double outer_diameter,
                                                   const std::vector<test_layer>& layers) {
  std::unique_ptr<engine_state> s = make_fresh_state();
  s->run.unit_system = unit_system;
  s->run.print_interval = 1;
  s->run.tension_factor = 1.0;
  s->run.tz_method = 1;
  set_unit_labels(s->labels, unit_system);
  s->names.input_file_name.assign("pile.dat");
  s->pile.length_increment = length_increment;
  s->pile.pile_length = pile_length;
  s->pile.outer_diameter = outer_diameter;
  soil_table& t = s->soil;
  int row = 0;
  for (const test_layer& l : layers) {
    for (double depth : {l.top, l.bottom}) {
      ++row;
      t.soil_depth(row) = depth;
      t.soil_props(row, soil_type_code) = l.type;
      t.soil_props(row, soil_unit_weight) = l.unit_weight;
      t.soil_props(row, soil_friction_angle) = l.friction_angle;
      t.soil_props(row, soil_blow_count) = l.blow_count;
      t.soil_props(row, soil_su) = l.type == 2.0 ? 1.0 : 0.0;
      t.soil_props(row, soil_max_friction) = 9999999.0;
      t.soil_props(row, soil_max_bearing) = 9999999.0;
      t.soil_props(row, soil_lrfd_friction) = 1.0;
      t.soil_props(row, soil_lrfd_bearing) = 1.0;
    }
  }
  t.soil_row_count = row;
  t.soil_profile_bottom = layers.empty() ? 0.0 : layers.back().bottom;
  return s;
}

// Sets column c of both rows of layer `layer` (1-based).
inline void set_layer(engine_state& s, int layer, soil_column c, double value) {
  s.soil.soil_props(2 * layer - 1, c) = value;
  s.soil.soil_props(2 * layer, c) = value;
}

}  // namespace korvu::testing
