// The depth look-ups of the t-z curves: peak unit friction from the nodes,
// peak movement, residual ratio, soil code and friction angle from the soil
// table.
#include "engine/model/search.h"
#include "engine/model/sp.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

// The walk's places hold for d when d lies as deep as the depth they were
// found at or deeper; for a shallower d (or one that is not a number) the
// walks start from the first again.
void walk_to(depth_walk& walk, double d) {
  if (!(d >= walk.depth)) walk = depth_walk{};
  walk.depth = d;
}

// The layer rule of the peak movement and the residual ratio, column c at
// the depth d (ft / m): row 1 at or above the surface, the last row at or
// below it, else linear in the first layer L whose bottom row 2L lies deeper:
//   v = v(2L-1) + (d - d(2L-1)) * (v(2L) - v(2L-1)) / (d(2L) - d(2L-1)),
// extended above the layer's top row; 0 when no layer qualifies.
double layer_value_at_depth(const engine_state& s, soil_column c, double d, depth_walk& walk) {
  const soil_table& soil = s.soil;
  const int last = soil.soil_row_count;
  if (d <= 0.0_sp) return soil.soil_props(1, c);
  if (d >= soil.soil_depth(last)) return soil.soil_props(last, c);
  walk_to(walk, d);
  int& layer = walk.layer_below;
  for (; layer <= last / 2; ++layer) {
    const int top = 2 * layer - 1;
    const int bottom = 2 * layer;
    if (!(soil.soil_depth(bottom) > d)) continue;
    const double d1 = soil.soil_depth(top);
    const double d2 = soil.soil_depth(bottom);
    // A layer snapped to no thickness has no slope: its top row holds.
    if (d == d1 || d2 == d1) return soil.soil_props(top, c);
    const double v1 = soil.soil_props(top, c);
    const double v2 = soil.soil_props(bottom, c);
    return v1 + (d - d1) * (v2 - v1) / (d2 - d1);
  }
  return 0.0_sp;
}

}  // namespace

double record_depth(const engine_state& s, double depth) {
  return english_units(s) ? depth / 12.0_sp : depth;
}

// tmax = node_unit_friction_used interpolated over node_depth (ft / m),
// clamped to nodes 1 and node_count; English ksf * 1000 / 12 / 12 = psi.
// The node depths deepen with the node, so the two nodes around d are found
// by halving, from the node the walk found last.
double unit_friction_at_record_depth(const engine_state& s, double d, depth_walk& walk) {
  const node_arrays& nodes = s.nodes;
  const int n = s.run.node_count;
  double friction = nodes.node_unit_friction_used(n);
  if (d <= nodes.node_depth(1)) {
    friction = nodes.node_unit_friction_used(1);
  } else if (d < nodes.node_depth(n)) {
    const int k = first_index_reached_from(walk.node, 2, n,
                                           [&](int i) { return !(nodes.node_depth(i) < d); });
    walk.node = k;
    if (k <= n) {
      const double x2 = nodes.node_depth(k);
      const double f2 = nodes.node_unit_friction_used(k);
      if (x2 == d) {
        friction = f2;
      } else {
        const double x1 = nodes.node_depth(k - 1);
        const double f1 = nodes.node_unit_friction_used(k - 1);
        friction = f1 + (d - x1) * (f2 - f1) / (x2 - x1);
      }
    }
  }
  if (english_units(s)) return friction * 1000.0_sp / 12.0_sp / 12.0_sp;
  return friction;
}

double peak_movement_at_record_depth(const engine_state& s, double d, depth_walk& walk) {
  return layer_value_at_depth(s, soil_tz_peak_movement, d, walk);
}

double residual_ratio_at_record_depth(const engine_state& s, double d, depth_walk& walk) {
  return layer_value_at_depth(s, soil_tz_residual_ratio, d, walk);
}

// The integer part of column 1: row 1 at or above the surface, the last row
// at or below it, else the bottom row of the first layer reaching the depth
// (a boundary takes the upper layer); 0 when no layer does.
int soil_code_at_record_depth(const engine_state& s, double d, depth_walk& walk) {
  const soil_table& soil = s.soil;
  const int last = soil.soil_row_count;
  if (d <= 0.0_sp) return static_cast<int>(soil.soil_props(1, soil_type_code));
  if (d >= soil.soil_depth(last)) return static_cast<int>(soil.soil_props(last, soil_type_code));
  walk_to(walk, d);
  int& layer = walk.layer_reached;
  for (; layer <= last / 2; ++layer) {
    if (soil.soil_depth(2 * layer) >= d) {
      return static_cast<int>(soil.soil_props(2 * layer, soil_type_code));
    }
  }
  return 0;
}

// phi = phi(j) + (phi(j+1) - phi(j)) * (d - d(j)) / (d(j+1) - d(j)), degrees,
// in the first pair of rows at least 0.11 apart whose lower row reaches d
// (ft / m); below every such pair the angle of the last row.
double friction_angle_at_record_depth(const engine_state& s, double d, depth_walk& walk) {
  const soil_table& soil = s.soil;
  const int last = soil.soil_row_count;
  walk_to(walk, d);
  int& j = walk.angle_pair;
  for (; j <= last - 1; ++j) {
    const double d1 = soil.soil_depth(j);
    const double d2 = soil.soil_depth(j + 1);
    if (!(d2 - d1 >= min_layer_thickness) || d2 < d) continue;
    const double phi1 = soil.soil_props(j, soil_friction_angle);
    const double phi2 = soil.soil_props(j + 1, soil_friction_angle);
    return phi1 + (phi2 - phi1) * (d - d1) / (d2 - d1);
  }
  return soil.soil_props(last, soil_friction_angle);
}

// Each look-up on its own walks from the first row, layer and node.
double unit_friction_at_depth(const engine_state& s, double depth) {
  depth_walk walk;
  return unit_friction_at_record_depth(s, record_depth(s, depth), walk);
}

double peak_movement_at_depth(const engine_state& s, double depth) {
  depth_walk walk;
  return peak_movement_at_record_depth(s, record_depth(s, depth), walk);
}

double residual_ratio_at_depth(const engine_state& s, double depth) {
  depth_walk walk;
  return residual_ratio_at_record_depth(s, record_depth(s, depth), walk);
}

int soil_code_at_depth(const engine_state& s, double depth) {
  depth_walk walk;
  return soil_code_at_record_depth(s, record_depth(s, depth), walk);
}

double friction_angle_at_depth(const engine_state& s, double depth) {
  depth_walk walk;
  return friction_angle_at_record_depth(s, record_depth(s, depth), walk);
}

}  // namespace korvu
