#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/charts.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// Methods whose own side-friction pair also acts inside the soil plug.
bool uses_method_friction_pair(int method) {
  return method == 1 || method == 2 || (method >= 5 && method <= 8);
}

// What the force on the pile section takes from the pile, taken once per call.
struct tip_section {
  bool area_given;    // tip_area > 1.0E-4
  double area;        // ft2 / m2: tip_area
  double annulus;     // in2 / mm2: D^2 - Di^2
  double area_scale;  // 144 (in2 to ft2) | 1 000 000 (mm2 to m2)
};

tip_section tip_section_of(const engine_state& s) {
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  return {s.pile.tip_area > 1.0E-4_sp, s.pile.tip_area, d * d - di * di,
          s.run.unit_system == 1 ? 144.0_sp : 1000000.0_sp};
}

// Force on the pile section from the unit end bearing q (ksf / kPa), kips / kN:
//   q * tip_area                                  when tip_area > 1.0E-4
//   q * 0.7853975 * (D^2 - Di^2) / 144 | 1 000 000  otherwise (the annulus)
double section_force(const tip_section& section, double q) {
  if (section.area_given) return q * section.area;
  return q * 0.7853975_sp * section.annulus / section.area_scale;
}

// Plug unit friction at the top and the bottom of a sublayer.
struct plug_friction_ends {
  double top;     // ksf / kPa
  double bottom;  // ksf / kPa
};

// Plug unit friction of sand sublayer i, ksf / kPa, delta = phi - 5:
//   f = min(max_friction, K tan(delta / 57.2958) s'v) at each end; API RP 2A
//   also limited by api_limit_unit_friction(delta) (* 47.8 in SI).
plug_friction_ends sand_plug_friction(engine_state& s, int i) {
  const double delta = s.sub.sublayer_friction_angle(i) - 5.0_sp;
  const double kt = s.sub.sublayer_k(i) * interface_tangent(s, i);
  const double max_friction = s.sub.sublayer_max_friction(i);
  plug_friction_ends f{std::min(max_friction, kt * s.pairs.effective_stress_pair(pair_top, i)),
                       std::min(max_friction, kt * s.pairs.effective_stress_pair(pair_bottom, i))};
  if (s.run.method_code == 4) {
    const double limit = s.run.unit_system == 1 ? api_limit_unit_friction(delta)
                                                : api_limit_unit_friction(delta) * 47.8_sp;
    f.top = std::min(f.top, limit);
    f.bottom = std::min(f.bottom, limit);
  }
  return f;
}

// Plug unit friction of clay or silt sublayer i at both ends, ksf / kPa:
//   f = alpha su_r, alpha = api_clay_adhesion_factor(psi),
//   psi = max(su / s'v_bottom, 1.0E-10), with s'v_bottom raised to at least
//   1.0E-10 and stored back.
double clay_plug_friction(engine_state& s, int i) {
  double& sv_bottom = s.pairs.effective_stress_pair(pair_bottom, i);
  sv_bottom = std::max(sv_bottom, 1.0E-10_sp);
  const double psi = std::max(s.sub.sublayer_su(i) / sv_bottom, 1.0E-10_sp);
  return kept(s.capacity_own.plug_adhesion_factor(i), psi, api_clay_adhesion_factor) *
         s.sub.sublayer_su_remolded(i);
}

// tip_force_pair at both ends of every sublayer: section_force of the unit end
// bearing, or for codes 5 and above on an open pile (Di > 1.0E-4) of the cone
// resistance of the sublayer beginning at that end (sublayer_bearing_cone, as
// compute_unit_end_bearing stored it just before).
void store_tip_force_pairs(engine_state& s) {
  const int n = checked_count(s.run.sublayer_count, max_sublayers);
  const bool cone = s.run.method_code >= 5 && s.pile.end_inner_diameter > 1.0E-4_sp;
  const tip_section section = tip_section_of(s);
  const sublayer_real& cone_of = s.capacity_own.sublayer_bearing_cone;
  for (int i = 1; i <= n; ++i) {
    double q_top = s.pairs.unit_bearing_pair(pair_top, i);
    double q_bottom = s.pairs.unit_bearing_pair(pair_bottom, i);
    if (cone) {
      q_top = cone_of(i);
      // The last sublayer's bottom takes its own cone resistance: no sublayer begins there.
      q_bottom = i < n ? cone_of(i + 1) : cone_of(i);
    }
    s.pairs.tip_force_pair(pair_top, i) = section_force(section, q_top);
    s.pairs.tip_force_pair(pair_bottom, i) = section_force(section, q_bottom);
  }
}

// plug_unit_friction_pair of every sublayer: sand_plug_friction in sand (soil
// type <= 1), clay_plug_friction elsewhere; codes 1, 2 and 5 to 8 take the
// method's own side-friction pair instead (in clay its top at both ends).
void store_plug_unit_friction(engine_state& s) {
  const int method = s.run.method_code;
  capacity_work& w = s.capacity_own;
  const int n = checked_count(s.run.sublayer_count, max_sublayers);
  for (int i = 1; i <= n; ++i) {
    plug_friction_ends f{};
    if (s.sub.sublayer_soil_type(i) <= 1.0_sp + 1.0E-6_sp) {
      f = sand_plug_friction(s, i);
      if (uses_method_friction_pair(method)) {
        f.top = s.methods.method_friction_pairs(pair_top, i, static_cast<code>(method));
        f.bottom = s.methods.method_friction_pairs(pair_bottom, i, static_cast<code>(method));
      }
    } else {
      f.top = clay_plug_friction(s, i);
      if (uses_method_friction_pair(method)) {
        f.top = s.methods.method_friction_pairs(pair_top, i, static_cast<code>(method));
      }
      f.bottom = f.top;
    }
    w.plug_unit_friction_pair(pair_top, i) = f.top;
    w.plug_unit_friction_pair(pair_bottom, i) = f.bottom;
  }
}

// plug_friction_pair, cumulative from the ground surface, kips / kN:
//   F(top, 1) = 0; F(bottom) = F(top) + Di 1.570795 t (f_top + f_bottom) / 12 | 1000;
//   F(top, i + 1) = F(bottom, i); all 0 for an unplugged pile (plug_option 2).
void store_plug_friction_pairs(engine_state& s) {
  const int n = checked_count(s.run.sublayer_count, max_sublayers);
  const double di = s.pile.end_inner_diameter;
  const bool english = s.run.unit_system == 1;
  capacity_work& w = s.capacity_own;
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
}

// The plug values at node k (z_k = (k - 1) dz, Le the enhanced end length), kips / kN:
//   above(k) = F(z_k - Le) (0 at node 1 and unless z_k - Le > 1.0E-6)
//   enhanced(k) = F(z_k) - above(k);  increment(k) = enhanced(k) - enhanced(k - 1)
//   node_plug_tip_force(k) = tip_force_pair at z_k; friction used and slip length 0
void store_node_plug_values(engine_state& s) {
  capacity_work& w = s.capacity_own;
  const int node_count = checked_count(side_node_count(s), max_nodes);
  const double le = s.pile.enhanced_end_length;
  const auto& at_node = node_depth_sublayers(s, w.node_positions, node_count, 0.0_sp);
  const auto& above_end = node_depth_sublayers(s, w.plug_end_positions, node_count, -le);
  for (int k = 1; k <= node_count; ++k) {
    const double z = (k - 1) * s.run.depth_increment;
    const double above = (k == 1 || z - le <= 1.0E-6_sp)
                             ? 0.0_sp
                             : pair_value_at(s, w.plug_friction_pair, z - le, above_end(k));
    w.node_plug_friction_above(k) = above;
    const sublayer_at_depth& at = at_node(k);
    w.node_plug_friction_enhanced(k) = pair_value_at(s, w.plug_friction_pair, z, at) - above;
    w.node_plug_friction_increment(k) =
        k == 1 ? w.node_plug_friction_enhanced(1)
               : w.node_plug_friction_enhanced(k) - w.node_plug_friction_enhanced(k - 1);
    w.node_plug_tip_force(k) = pair_value_at(s, s.pairs.tip_force_pair, z, at);
    w.node_plug_friction_used(k) = 0.0_sp;
    s.nodes.node_plug_slip_length(k) = 0.0_sp;
  }
}

}  // namespace

// For method_code: the unit end bearing of every sublayer end, the tip force
// pairs, the soil plug's unit friction and its cumulative friction, the plug
// values at the nodes (store_node_plug_values), then the tip capacity. The
// node values are interpolated by the cumulated thicknesses that the
// sublayer builder stored with the sublayers (store_sublayer_thicknesses).
void compute_tip_resistance(engine_state& s) {
  compute_unit_end_bearing(s);
  store_tip_force_pairs(s);
  store_plug_unit_friction(s);
  store_plug_friction_pairs(s);
  store_node_plug_values(s);
  compute_tip_capacity(s);
}

}  // namespace korvu
