#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/charts.h"
#include "engine/capacity/cpt_lookup.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// Methods whose own side-friction pair also acts inside the soil plug.
bool uses_method_friction_pair(int method) {
  return method == 1 || method == 2 || (method >= 5 && method <= 8);
}

// Force on the pile section from the unit end bearing q (ksf / kPa), kips / kN:
//   q * tip_area                                  when tip_area > 1.0E-4
//   q * 0.7853975 * (D^2 - Di^2) / 144 | 1 000 000  otherwise (the annulus)
double section_force(const engine_state& s, double q) {
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  if (s.pile.tip_area > 1.0E-4_sp) return q * s.pile.tip_area;
  if (s.run.unit_system == 1) return q * 0.7853975_sp * (d * d - di * di) / 144.0_sp;
  return q * 0.7853975_sp * (d * d - di * di) / 1000000.0_sp;
}

}  // namespace

// For method_code, after the unit end bearing of every sublayer end:
//   tip_force_pair = section_force(q), q the unit end bearing, or for codes 5
//     and above on an open pile (Di > 1.0E-4) the cone resistance of the
//     sublayer beginning at that end
//   plug unit friction f (ksf / kPa):
//     sand:  f = min(max_friction, K tan((phi - 5) / 57.2958) s'v), API also
//            limited by api_limit_unit_friction(phi - 5) (* 47.8 in SI)
//     clay and silt: f = alpha su_r, alpha = min(1, 0.5 psi^-0.5 | 0.5 psi^-0.25),
//            psi = su / max(s'v_bottom, 1.0E-10), split at psi = 1
//     codes 1, 2, 5 to 8: the method's own side-friction pair instead
//   plug_friction_pair: F(bottom) = F(top) + Di 1.570795 t (f_top + f_bottom) / 12 | 1000
//   at node k (z_k = (k - 1) dz, Le the enhanced end length, kips / kN):
//     above(k) = F(z_k - Le) (0 unless z_k - Le > 1.0E-6)
//     enhanced(k) = F(z_k) - above(k);  increment(k) = enhanced(k) - enhanced(k - 1)
//     node_plug_tip_force(k) = tip_force_pair at z_k
void compute_tip_resistance(engine_state& s) {
  const bool english = s.run.unit_system == 1;
  const int method = s.run.method_code;
  const int n = s.run.sublayer_count;
  const double di = s.pile.end_inner_diameter;
  const bool open = di > 1.0E-4_sp;
  capacity_work& w = s.capacity_own;

  // The node values below are interpolated by cumulated thicknesses, the
  // difference of the sublayer ends. The tip capacity stores the same values
  // again; filling them here already keeps the first call of a run from
  // working on thicknesses that an earlier run (with another increment) left.
  for (int i = 1; i <= n; ++i) {
    s.sub.sublayer_thickness(i) = s.sub.sublayer_bottom(i) - s.sub.sublayer_top(i);
  }

  compute_unit_end_bearing(s);

  for (int i = 1; i <= n; ++i) {
    double q_top = s.pairs.unit_bearing_pair(pair_top, i);
    double q_bottom = s.pairs.unit_bearing_pair(pair_bottom, i);
    if (method >= 5 && open) {
      q_top = bearing_cone_resistance(s, i);
      // The last sublayer's bottom takes its own cone resistance: no sublayer begins there.
      q_bottom = bearing_cone_resistance(s, std::min(i + 1, n));
    }
    s.pairs.tip_force_pair(pair_top, i) = section_force(s, q_top);
    s.pairs.tip_force_pair(pair_bottom, i) = section_force(s, q_bottom);
  }

  for (int i = 1; i <= n; ++i) {
    double f_top;
    double f_bottom;
    if (s.sub.sublayer_soil_type(i) <= 1.0_sp + 1.0E-6_sp) {
      const double delta = s.sub.sublayer_friction_angle(i) - 5.0_sp;
      const double kt = s.sub.sublayer_k(i) * std::tan(delta / 57.2958_sp);
      const double max_friction = s.sub.sublayer_max_friction(i);
      f_top = std::min(max_friction, kt * s.pairs.effective_stress_pair(pair_top, i));
      f_bottom = std::min(max_friction, kt * s.pairs.effective_stress_pair(pair_bottom, i));
      if (uses_method_friction_pair(method)) {
        f_top = s.methods.method_friction_pairs(pair_top, i, static_cast<code>(method));
        f_bottom = s.methods.method_friction_pairs(pair_bottom, i, static_cast<code>(method));
      } else if (method == 4) {
        const double limit =
            english ? api_limit_unit_friction(delta) : api_limit_unit_friction(delta) * 47.8_sp;
        f_top = std::min(f_top, limit);
        f_bottom = std::min(f_bottom, limit);
      }
    } else {
      double& sv_bottom = s.pairs.effective_stress_pair(pair_bottom, i);
      sv_bottom = std::max(sv_bottom, 1.0E-10_sp);
      const double psi = std::max(s.sub.sublayer_su(i) / sv_bottom, 1.0E-10_sp);
      double alpha =
          psi <= 1.0_sp ? 0.5_sp * std::pow(psi, -0.5_sp) : 0.5_sp * std::pow(psi, -0.25_sp);
      alpha = std::min(1.0_sp, alpha);
      f_top = alpha * s.sub.sublayer_su_remolded(i);
      if (uses_method_friction_pair(method)) {
        f_top = s.methods.method_friction_pairs(pair_top, i, static_cast<code>(method));
      }
      f_bottom = f_top;
    }
    w.plug_unit_friction_pair(pair_top, i) = f_top;
    w.plug_unit_friction_pair(pair_bottom, i) = f_bottom;
  }

  w.plug_friction_pair(pair_top, 1) = 0.0_sp;
  for (int i = 1; i <= n; ++i) {
    const double f_sum =
        w.plug_unit_friction_pair(pair_top, i) + w.plug_unit_friction_pair(pair_bottom, i);
    const double thickness = s.sub.sublayer_bottom(i) - s.sub.sublayer_top(i);
    const double increment = english ? di * 1.570795_sp * thickness * f_sum / 12.0_sp
                                     : di * 1.570795_sp * thickness * f_sum / 1000.0_sp;
    w.plug_friction_pair(pair_bottom, i) = w.plug_friction_pair(pair_top, i) + increment;
    if (i < n) w.plug_friction_pair(pair_top, i + 1) = w.plug_friction_pair(pair_bottom, i);
  }
  if (s.run.plug_option == 2) {
    for (int i = 1; i <= max_sublayers; ++i) {
      w.plug_friction_pair(pair_top, i) = 0.0_sp;
      w.plug_friction_pair(pair_bottom, i) = 0.0_sp;
    }
  }

  const int node_count = side_node_count(s);
  const double le = s.pile.enhanced_end_length;
  for (int k = 1; k <= node_count; ++k) {
    const double z = (k - 1) * s.run.depth_increment;
    const double above = (k == 1 || z - le <= 1.0E-6_sp)
                             ? 0.0_sp
                             : pair_value_at_depth(s, w.plug_friction_pair, z - le);
    w.node_plug_friction_above(k) = above;
    w.node_plug_friction_enhanced(k) = pair_value_at_depth(s, w.plug_friction_pair, z) - above;
    w.node_plug_friction_increment(k) =
        k == 1 ? w.node_plug_friction_enhanced(1)
               : w.node_plug_friction_enhanced(k) - w.node_plug_friction_enhanced(k - 1);
    w.node_plug_tip_force(k) = pair_value_at_depth(s, s.pairs.tip_force_pair, z);
    w.node_plug_friction_used(k) = 0.0_sp;
    s.nodes.node_plug_slip_length(k) = 0.0_sp;
  }

  compute_tip_capacity(s);
}

}  // namespace korvu
