#include "engine/capacity/capacity.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

// Load transfer from the user's unit values ("GENERAL METHOD"), taken as
// given: no limit, no zero-friction depth, no tension rule. With D_L the
// outer diameter in ft (D / 12) or m (D / 1000) and s the sublayer that holds
// node k (a node on a boundary belongs to the sublayer above it):
//   A = tip_area (> 1.0E-4), else plug option 2: 0.7853975 (D^2 - Di^2) / 144 (/ 1.0E6),
//       any other plug option: 0.7853975 D_L^2                          ft2 / m2
//   node_tip_capacity_user(k) = sublayer_user_bearing(s) A              kips / kN
//   user_side_resistance(k) = user_side_resistance(k-1)
//       + sublayer_lrfd_friction(k) sublayer_user_friction(s) dl 3.14159 D_L   kips / kN
// The increment is the unit friction of the sublayer holding node k over one
// length increment along the pile (no trapezoid).
void compute_user_load_transfer(engine_state& s) {
  const bool english = s.run.unit_system == 1;
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  const double d_l = english ? d / 12.0_sp : d / 1000.0_sp;
  double area;
  if (s.pile.tip_area > 1.0E-4_sp) {
    area = s.pile.tip_area;
  } else if (s.run.plug_option == 2) {
    area = english ? 0.7853975_sp * (d * d - di * di) / 144.0_sp
                   : 0.7853975_sp * (d * d - di * di) / 1000000.0_sp;
  } else {
    area = 0.7853975_sp * (d_l * d_l);
  }

  const int n = side_node_count(s);
  const double dl = s.pile.length_increment;
  s.nodes.node_tip_capacity_user(1) = s.sub.sublayer_user_bearing(1) * area;
  s.nodes.user_side_resistance(1) = 0.0_sp;
  s.nodes.node_depth(1) = 0.0_sp;
  const auto& at = node_depth_sublayers(s, s.capacity_own.node_positions, n, 0.0_sp);
  for (int k = 2; k <= n; ++k) {
    const double z = (k - 1) * s.run.depth_increment;
    const int holding = at(k).j;
    s.nodes.node_tip_capacity_user(k) = s.sub.sublayer_user_bearing(holding) * area;
    s.nodes.user_side_resistance(k) =
        s.nodes.user_side_resistance(k - 1) +
        s.sub.sublayer_lrfd_friction(sublayer_beginning_at_node(s, k)) *
            s.sub.sublayer_user_friction(holding) * dl * 3.14159_sp * d_l;
    s.nodes.node_depth(k) = z;
  }
}

}  // namespace korvu
