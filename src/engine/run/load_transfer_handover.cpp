#include "engine/run/load_transfer_handover.h"

#include "engine/run/sublayers.h"

namespace korvu {

// method_node_unit_friction(k, slot) := the method's unit side friction at node k:
//   user: sublayer_user_friction (of the sublayer at node k), with
//         user_side_saved := user_side_resistance, user_tip_saved := node_tip_capacity_user;
//   FHWA: fhwa_node_unit_friction; USACE: node_unit_friction;
//   Revised Lambda: lambda_node_unit_friction;
//   API RP 2A and the CPT methods: node_unit_friction_used, and when the method
//         is tz_method, node_tip_capacity_user := node_tip_capacity (factored).
void store_tz_values(engine_state& s, flag method) {
  node_arrays& n = s.nodes;
  method_results& m = s.methods;
  for (int k = 1; k <= s.run.node_count; ++k) {
    double& unit_friction = m.method_node_unit_friction(k, method);
    switch (method) {
      case flag::user:
        unit_friction = s.sub.sublayer_user_friction(sublayer_at_node(s, k));
        m.user_side_saved(k) = n.user_side_resistance(k);
        m.user_tip_saved(k) = n.node_tip_capacity_user(k);
        break;
      case flag::fhwa:
        unit_friction = n.fhwa_node_unit_friction(k);
        break;
      case flag::usace:
        unit_friction = n.node_unit_friction(k);
        break;
      case flag::lambda:
        unit_friction = n.lambda_node_unit_friction(k);
        break;
      case flag::api:
      case flag::ngi:
      case flag::icp_mtd:
      case flag::fugro:
      case flag::uwa:
        unit_friction = n.node_unit_friction_used(k);
        if (s.run.tz_method == static_cast<int>(method)) {
          n.node_tip_capacity_user(k) = n.node_tip_capacity(k);
        }
        break;
    }
  }
}

// For k = 1 .. node_count, with S and Q the stored side resistance and
// factored tip of tz_method and f_b(k) the LRFD bearing factor of node k:
//   node_side_resistance(k) = S(k)                 [kips / kN]
//   node_tip_capacity(k)    = Q(k) / f_b(k)         [kips / kN]
//   node_unit_friction_used(k) = method_node_unit_friction(k, tz_method)  [ksf / kPa]
void hand_over_tz_method(engine_state& s) {
  const int tz = s.run.tz_method;
  if (s.run.node_count < 1 || tz < 1 || tz > method_count) return;
  const flag method = static_cast<flag>(tz);
  node_arrays& n = s.nodes;
  const method_results& m = s.methods;
  for (int k = 1; k <= s.run.node_count; ++k) {
    double side = 0;
    double tip = 0;
    switch (method) {
      case flag::fhwa:
        side = m.method_side_resistance(k, flag::fhwa);
        tip = n.node_tip_capacity_fhwa(k);
        break;
      case flag::usace:
        side = m.method_side_resistance(k, flag::usace);
        tip = n.node_tip_capacity_usace(k);
        break;
      case flag::lambda:
        side = m.method_side_resistance(k, flag::lambda);
        tip = n.tip_factored_copy(k);
        break;
      case flag::user:
        side = m.user_side_saved(k);
        tip = m.user_tip_saved(k);
        break;
      case flag::api:
      case flag::ngi:
      case flag::icp_mtd:
      case flag::fugro:
      case flag::uwa:
        side = m.method_side_resistance(k, method);
        tip = n.node_tip_capacity_user(k);
        break;
    }
    n.node_side_resistance(k) = side;
    n.node_tip_capacity(k) = tip / s.sub.sublayer_lrfd_bearing(sublayer_at_node(s, k));
    n.node_unit_friction_used(k) = m.method_node_unit_friction(k, method);
  }
}

}  // namespace korvu
