#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

struct window_integrals {
  double force;  // kip-ft / kN-m: integral of the full-section force
  double limit;  // kip-ft / kN-m: integral of the maximum force
};

// Integrals from the ground surface to the depth z, with s the first sublayer
// with z - (t_1 + ... + t_s) <= 1.0E-6 and p = z - (t_1 + ... + t_(s-1)):
//   F_z = top(s) + (bottom(s) - top(s)) / t_s * p
//   I_F = sum_(i<s) sublayer_tip_force_integral(i) + 0.5 * (top(s) + F_z) * p
//   I_M = sum_(i<s) sublayer_max_force_integral(i) + sublayer_max_tip_force(s) * p
// Below the last sublayer both forces hold the values of its bottom.
window_integrals integrals_to_depth(const engine_state& s, double z) {
  const capacity_work& w = s.capacity_own;
  const int n = std::max(s.run.sublayer_count, 1);
  double above = 0.0_sp;  // t_1 + ... + t_(s-1)
  double force = 0.0_sp;
  double limit = 0.0_sp;
  for (int i = 1;; ++i) {
    const double thickness = s.sub.sublayer_thickness(i);
    if (z - (above + thickness) <= 1.0E-6_sp) {
      const double p = z - above;
      const double top = w.full_tip_force_pair(pair_top, i);
      const double bottom = w.full_tip_force_pair(pair_bottom, i);
      const double f_z = top + (bottom - top) / thickness * p;
      return {force + 0.5_sp * (top + f_z) * p, limit + w.sublayer_max_tip_force(i) * p};
    }
    force = force + w.sublayer_tip_force_integral(i);
    limit = limit + w.sublayer_max_force_integral(i);
    above = above + thickness;
    if (i == n) {
      const double p = z - above;
      return {force + w.full_tip_force_pair(pair_bottom, n) * p,
              limit + w.sublayer_max_tip_force(n) * p};
    }
  }
}

// Unit weights of the pile and of water, kcf / kN/m3.
double pile_unit_weight(int pile_type, bool english) {
  if (pile_type == 2) return english ? 0.05_sp : 7.8543506_sp;
  if (pile_type == 3) return english ? 0.15_sp : 23.563051_sp;
  return english ? 0.49_sp : 76.97263_sp;
}

}  // namespace

// Tip value of method_code at every node k (z_k = (k - 1) dz), kips / kN.
//   D_t = D (ft / m) - 2 (stickup + L) tan(0.01745 taper); A_tip = tip_area or 0.7853975 D_t^2
//   full_tip_force_pair = unit_bearing_pair * A_tip (ICP/MTD: at least tip_force_pair)
//   average over the tip zone u = z_k - 1.5 D .. b = z_k + 1.5 D:
//     avg = (I_F(b) - I_F(u)) / (3 D), avg_max = (I_M(b) - I_M(u)) / (3 D),
//     node_tip_average = avg_max when avg - avg_max > 1.0E-6, else avg
//   self weight, d = z_k, wt = water_table_depth (raised to 0.1 when below 1.0):
//     W = gp A_sec d                                   d <= wt
//     W = gp A_sec wt + (gp - gw) A_sec (d - wt)       d > wt
//     W = gp A_sec d - gw A_full (d - wt)              d > wt, closed hollow section
//     W = W + gp A_sec stickup
//   open pile: unplugged P = a_k + used(k-1) + inc_k, plugged Q = node_tip_average;
//     the smaller governs; the plug friction used and the slip length accumulate
//   tension: the tip value is W
void compute_tip_capacity(engine_state& s) {
  const bool english = s.run.unit_system == 1;
  const bool tension = s.run.load_type == 1;
  const int method = s.run.method_code;
  const code c = static_cast<code>(method);
  const int n = s.run.sublayer_count;
  const int node_count = side_node_count(s);
  const double dz = s.run.depth_increment;
  const double d = s.pile.outer_diameter;
  const double ds = s.pile.shaft_inner_diameter;
  const double di = s.pile.end_inner_diameter;
  const double le = s.pile.enhanced_end_length;
  const int plug_option = s.run.plug_option;
  capacity_work& w = s.capacity_own;

  const double d_length = english ? d / 12.0_sp : d / 1000.0_sp;
  double tip_diameter = d_length;
  if (s.pile.taper_angle > 0.0_sp) {
    tip_diameter = tip_diameter - 2.0_sp * (s.pile.stickup_length + s.pile.pile_length) *
                                      std::tan(0.01745_sp * s.pile.taper_angle);
  }
  const double tip_area =
      s.pile.tip_area > 1.0E-4_sp ? s.pile.tip_area : 0.7853975_sp * (tip_diameter * tip_diameter);

  for (int i = 1; i <= n; ++i) {
    const double thickness = s.sub.sublayer_bottom(i) - s.sub.sublayer_top(i);
    s.sub.sublayer_thickness(i) = thickness;
    for (const pair_end e : {pair_top, pair_bottom}) {
      double force = s.pairs.unit_bearing_pair(e, i) * tip_area;
      if (method == 6) force = std::max(force, s.pairs.tip_force_pair(e, i));
      w.full_tip_force_pair(e, i) = force;
    }
    w.sublayer_tip_force_integral(i) =
        0.5_sp * (w.full_tip_force_pair(pair_top, i) + w.full_tip_force_pair(pair_bottom, i)) *
        thickness;
    w.sublayer_max_tip_force(i) = tip_area * s.sub.sublayer_max_bearing(i);
    w.sublayer_max_force_integral(i) = w.sublayer_max_tip_force(i) * thickness;
  }

  const double half_window = english ? 1.5_sp * d / 12.0_sp : 1.5_sp * d / 1000.0_sp;
  const double window = english ? 3.0_sp * d / 12.0_sp : 3.0_sp * d / 1000.0_sp;
  for (int k = 1; k <= node_count; ++k) {
    const double z = (k - 1) * dz;
    const double upper_end = z - half_window;
    window_integrals upper{0.0_sp, 0.0_sp};
    if (k > 1 && !(upper_end < 1.0E-4_sp)) upper = integrals_to_depth(s, upper_end);
    const window_integrals lower = integrals_to_depth(s, z + half_window);
    const double average = (lower.force - upper.force) / window;
    const double average_max = (lower.limit - upper.limit) / window;
    w.node_tip_average_max(k) = average_max;
    w.node_tip_average(k) = average - average_max > 1.0E-6_sp ? average_max : average;
  }

  if (s.run.water_table_depth < 1.0_sp) s.run.water_table_depth = 0.1_sp;

  const bool closed = ds < 1.0E-10_sp || s.pile.pile_end_closed == 1;
  const int pile_type = s.pile.pile_type;
  const double gamma_p = pile_unit_weight(pile_type, english);
  const double gamma_w = english ? 0.0624_sp : 9.8_sp;
  const double area_scale = english ? 144.0_sp : 1000000.0_sp;
  const double full_area = 0.7853975_sp * (d * d) / area_scale;
  double section_area;
  if (s.pile.constant_area > 1.0E-6_sp) {
    section_area = english ? s.pile.constant_area / 144.0_sp : s.pile.constant_area;
  } else {
    section_area = 0.7853975_sp * (d * d - ds * ds) / area_scale;
  }
  const bool hollow_closed = closed &&
                             ((pile_type == 1 && s.pile.pile_end_closed == 1) || pile_type == 4 ||
                              pile_type == 5 || pile_type == 7) &&
                             s.pile.constant_area > 1.0E-5_sp;
  const double wt = s.run.water_table_depth;
  auto self_weight = [&](double depth) {
    double weight;
    if (depth <= wt) {
      weight = gamma_p * section_area * depth;
    } else if (hollow_closed) {
      weight = gamma_p * section_area * depth - gamma_w * full_area * (depth - wt);
    } else {
      weight = gamma_p * section_area * wt + (gamma_p - gamma_w) * section_area * (depth - wt);
    }
    return weight + gamma_p * section_area * s.pile.stickup_length;
  };

  for (int k = 1; k <= node_count; ++k) {
    const double weight = tension ? self_weight((k - 1) * dz) : 0.0_sp;
    int state = 1;
    if (closed) {
      if (tension) w.node_tip_average(k) = weight;
      s.nodes.node_tip_capacity(k) = w.node_tip_average(k);
    } else {
      const double a = w.node_plug_tip_force(k);
      const double used_above = k > 1 ? w.node_plug_friction_used(k - 1) : 0.0_sp;
      const double increment = w.node_plug_friction_increment(k);
      double unplugged = k > 1 ? a + used_above + increment : a;
      double plugged = w.node_tip_average(k);
      if (unplugged - plugged <= 1.0E-6_sp || plug_option == 2) {
        if (tension) {
          unplugged = weight;
          w.node_tip_average(k) = weight;
        }
        s.nodes.node_tip_capacity(k) = unplugged;
        if (k > 1) {
          w.node_plug_friction_used(k) = used_above + increment;
          s.nodes.node_plug_slip_length(k) = s.nodes.node_plug_slip_length(k - 1) + dz;
        }
        state = (di < 1.0E-4_sp && le > 1.0E-4_sp) ? 1 : 2;
        if (plug_option == 1) {
          s.nodes.node_tip_capacity(k) = w.node_tip_average(k);
          state = 1;
        } else if (plug_option == 2) {
          state = 2;
        }
      } else {
        if (tension) {
          plugged = weight;
          w.node_tip_average(k) = weight;
        }
        s.nodes.node_tip_capacity(k) = plugged;
        if (k > 1) {
          const double need = plugged - used_above - a;
          const double slip_above = s.nodes.node_plug_slip_length(k - 1);
          if (need > 1.0E-6_sp) {
            w.node_plug_friction_used(k) = used_above + need;
            // In tension the self weight can need friction of a step that adds none.
            s.nodes.node_plug_slip_length(k) =
                increment > 1.0E-6_sp ? slip_above + dz * need / increment : slip_above;
          } else {
            w.node_plug_friction_used(k) = used_above;
            s.nodes.node_plug_slip_length(k) = slip_above;
          }
        }
      }
      if (k > 1 && method == 1) s.nodes.plug_slip_length_fhwa(k) = s.nodes.node_plug_slip_length(k);
      if (k > 1 && method == 2)
        s.nodes.plug_slip_length_usace(k) = s.nodes.node_plug_slip_length(k);
    }
    if (method == 1) s.nodes.node_tip_capacity_fhwa(k) = s.nodes.node_tip_capacity(k);
    if (method == 2) s.nodes.node_tip_capacity_usace(k) = s.nodes.node_tip_capacity(k);
    if (method == 9) s.nodes.node_tip_capacity_user(k) = s.nodes.node_tip_capacity(k);
    s.methods.plug_state(k, c) = state;
  }
}

}  // namespace korvu
