#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/capacity/capacity.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

struct window_integrals {
  double force;  // kip-ft / kN-m: integral of the full-section force
  double limit;  // kip-ft / kN-m: integral of the maximum force
};

// Integrals from the ground surface to the depth z, with s = at.j the first
// sublayer with z - (t_1 + ... + t_s) <= 1.0E-6 and p = z - (t_1 + ... + t_(s-1)):
//   F_z = top(s) + (bottom(s) - top(s)) / t_s * p
//   I_F = sum_(i<s) sublayer_tip_force_integral(i) + 0.5 * (top(s) + F_z) * p
//   I_M = sum_(i<s) sublayer_max_force_integral(i) + sublayer_max_tip_force(s) * p
// Below the last sublayer both forces hold the values of its bottom. The
// sums over i < s are those that store_sublayer_tip_forces built. Inlined
// into the node loop, which calls it twice per node of every method's tip:
// the call cost about a fifth of the look-up.
[[gnu::always_inline]] inline window_integrals integrals_to_depth(const engine_state& s, double z,
                                                                  const sublayer_at_depth& at) {
  const capacity_work& w = s.capacity_own;
  const int i = at.j;
  if (at.below_last) {
    const double p = z - at.cumulated;
    return {w.tip_force_integral_sum(i) + w.full_tip_force_pair(pair_bottom, i) * p,
            w.max_force_integral_sum(i) + w.sublayer_max_tip_force(i) * p};
  }
  const double above = i > 1 ? w.cumulated_thickness(i - 1) : 0.0_sp;
  const double force_above = i > 1 ? w.tip_force_integral_sum(i - 1) : 0.0_sp;
  const double limit_above = i > 1 ? w.max_force_integral_sum(i - 1) : 0.0_sp;
  const double thickness = s.sub.sublayer_thickness(i);
  const double p = z - above;
  const double top = w.full_tip_force_pair(pair_top, i);
  const double bottom = w.full_tip_force_pair(pair_bottom, i);
  const double f_z = top + (bottom - top) / thickness * p;
  return {force_above + 0.5_sp * (top + f_z) * p, limit_above + w.sublayer_max_tip_force(i) * p};
}

// Unit weight of the pile, kcf / kN/m3: timber (type 2), concrete (type 3), else steel.
double pile_unit_weight(int pile_type, bool english) {
  if (pile_type == 2) return english ? 0.05_sp : 7.8543506_sp;
  if (pile_type == 3) return english ? 0.15_sp : 23.563051_sp;
  return english ? 0.49_sp : 76.97263_sp;
}

// Area of the pile tip, ft2 / m2: tip_area when above 1.0E-4, else
// 0.7853975 D_t^2 with D_t = D (ft / m) - 2 (stickup + L) tan(0.01745 taper).
double tip_section_area(const engine_state& s) {
  const double d = s.pile.outer_diameter;
  double tip_diameter = s.run.unit_system == 1 ? d / 12.0_sp : d / 1000.0_sp;
  if (s.pile.taper_angle > 0.0_sp) {
    tip_diameter = tip_diameter - 2.0_sp * (s.pile.stickup_length + s.pile.pile_length) *
                                      std::tan(0.01745_sp * s.pile.taper_angle);
  }
  return s.pile.tip_area > 1.0E-4_sp ? s.pile.tip_area
                                     : 0.7853975_sp * (tip_diameter * tip_diameter);
}

// Per sublayer i, t = sublayer_thickness (sublayer_bottom - sublayer_top):
//   full_tip_force_pair = unit_bearing_pair * A_tip (ICP/MTD: at least tip_force_pair), kips / kN
//   sublayer_tip_force_integral = 0.5 (top + bottom) t, kip-ft / kN-m
//   sublayer_max_tip_force = A_tip q_max; sublayer_max_force_integral = that * t
// and the sums of both integrals over sublayers 1 ... i, added in that order.
void store_sublayer_tip_forces(engine_state& s, double tip_area) {
  capacity_work& w = s.capacity_own;
  const bool icp = s.run.method_code == 6;
  double force_sum = 0.0_sp;
  double limit_sum = 0.0_sp;
  const int n = checked_count(s.run.sublayer_count, max_sublayers);
  for (int i = 1; i <= n; ++i) {
    const double thickness = s.sub.sublayer_thickness(i);
    double top = s.pairs.unit_bearing_pair(pair_top, i) * tip_area;
    double bottom = s.pairs.unit_bearing_pair(pair_bottom, i) * tip_area;
    if (icp) {
      top = std::max(top, s.pairs.tip_force_pair(pair_top, i));
      bottom = std::max(bottom, s.pairs.tip_force_pair(pair_bottom, i));
    }
    w.full_tip_force_pair(pair_top, i) = top;
    w.full_tip_force_pair(pair_bottom, i) = bottom;
    const double force_integral = 0.5_sp * (top + bottom) * thickness;
    const double max_force = tip_area * s.sub.sublayer_max_bearing(i);
    const double max_force_integral = max_force * thickness;
    w.sublayer_tip_force_integral(i) = force_integral;
    w.sublayer_max_tip_force(i) = max_force;
    w.sublayer_max_force_integral(i) = max_force_integral;
    force_sum = force_sum + force_integral;
    limit_sum = limit_sum + max_force_integral;
    w.tip_force_integral_sum(i) = force_sum;
    w.max_force_integral_sum(i) = limit_sum;
  }
}

// Bit for bit: a zero of the other sign may give an average of the other sign.
bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Whether `kept` holds the averages of the grid, nodes and zone given and of
// the forces store_sublayer_tip_forces has just built; when not, it takes
// them as its new arguments (known only once the averages are stored).
bool tip_zone_unchanged(const engine_state& s, tip_zone_averages& kept, int node_count,
                        double half_window, double window) {
  const capacity_work& w = s.capacity_own;
  const int n = checked_count(s.run.sublayer_count, max_sublayers);
  bool same = kept.known && kept.grid_version == w.grid_version && kept.sublayer_count == n &&
              kept.node_count == node_count &&
              same_bits(kept.depth_increment, s.run.depth_increment) &&
              same_bits(kept.half_window, half_window) && same_bits(kept.window, window);
  for (int i = 1; i <= n; ++i) {
    const tip_zone_sublayer now{w.full_tip_force_pair(pair_top, i),
                                w.full_tip_force_pair(pair_bottom, i), s.sub.sublayer_thickness(i),
                                w.sublayer_max_tip_force(i)};
    tip_zone_sublayer& before = kept.sublayers(i);
    if (!same_bits(before.top, now.top) || !same_bits(before.bottom, now.bottom) ||
        !same_bits(before.thickness, now.thickness) ||
        !same_bits(before.max_force, now.max_force)) {
      same = false;
      before = now;
    }
  }
  if (!same) {
    kept.known = false;
    kept.grid_version = w.grid_version;
    kept.sublayer_count = n;
    kept.node_count = node_count;
    kept.depth_increment = s.run.depth_increment;
    kept.half_window = half_window;
    kept.window = window;
  }
  return same;
}

// Averages over the tip zone u = z_k - 1.5 D .. b = z_k + 1.5 D (D in ft / m),
// the integrals from u taken as 0 at node 1 and where u < 1.0E-4:
//   avg = (I_F(b) - I_F(u)) / (3 D), avg_max = (I_M(b) - I_M(u)) / (3 D), kips / kN
//   node_tip_average = avg_max when avg - avg_max > 1.0E-6, else avg
// Each method's averages are kept with their arguments (tip_zone_kept) and
// copied when a later tip of the method asks for the same again.
void store_node_tip_averages(engine_state& s) {
  capacity_work& w = s.capacity_own;
  const bool english = s.run.unit_system == 1;
  const double d = s.pile.outer_diameter;
  const double half_window = english ? 1.5_sp * d / 12.0_sp : 1.5_sp * d / 1000.0_sp;
  const double window = english ? 3.0_sp * d / 12.0_sp : 3.0_sp * d / 1000.0_sp;
  const int node_count = checked_count(side_node_count(s), max_nodes);
  tip_zone_averages& kept = w.tip_zone_kept(s.run.method_code);
  if (tip_zone_unchanged(s, kept, node_count, half_window, window)) {
    for (int k = 1; k <= node_count; ++k) {
      w.node_tip_average(k) = kept.node_tip_average(k);
      w.node_tip_average_max(k) = kept.node_tip_average_max(k);
    }
    return;
  }
  const auto& upper_ends =
      node_depth_sublayers(s, w.window_top_positions, node_count, -half_window);
  const auto& lower_ends =
      node_depth_sublayers(s, w.window_bottom_positions, node_count, half_window);
  for (int k = 1; k <= node_count; ++k) {
    const double z = (k - 1) * s.run.depth_increment;
    const double upper_end = z - half_window;
    window_integrals upper{0.0_sp, 0.0_sp};
    if (k > 1 && !(upper_end < 1.0E-4_sp)) upper = integrals_to_depth(s, upper_end, upper_ends(k));
    const window_integrals lower = integrals_to_depth(s, z + half_window, lower_ends(k));
    const double average = (lower.force - upper.force) / window;
    const double average_max = (lower.limit - upper.limit) / window;
    w.node_tip_average_max(k) = average_max;
    w.node_tip_average(k) = average - average_max > 1.0E-6_sp ? average_max : average;
    kept.node_tip_average_max(k) = w.node_tip_average_max(k);
    kept.node_tip_average(k) = w.node_tip_average(k);
  }
  kept.known = true;
}

// What the self weight of the pile depends on.
struct pile_weight {
  double gamma_p;       // kcf / kN/m3: pile
  double gamma_w;       // kcf / kN/m3: water
  double section_area;  // ft2 / m2: A_sec, constant_area or the annulus
  double full_area;     // ft2 / m2: A_full, the full cross-section
  double water_table;   // ft / m: wt
  double stickup;       // ft / m
  bool hollow_closed;   // a closed hollow section, buoyed by its full area
};

// A_full = 0.7853975 D^2 / 144 (or / 1.0E6); A_sec = constant_area (in2 / 144 or m2)
// when above 1.0E-6, else 0.7853975 (D^2 - Ds^2) / 144 (or / 1.0E6).
pile_weight pile_weight_of(const engine_state& s, bool closed) {
  const bool english = s.run.unit_system == 1;
  const double d = s.pile.outer_diameter;
  const double ds = s.pile.shaft_inner_diameter;
  const int pile_type = s.pile.pile_type;
  const double area_scale = english ? 144.0_sp : 1000000.0_sp;
  pile_weight p{};
  p.gamma_p = pile_unit_weight(pile_type, english);
  p.gamma_w = english ? 0.0624_sp : 9.8_sp;
  p.full_area = 0.7853975_sp * (d * d) / area_scale;
  if (s.pile.constant_area > 1.0E-6_sp) {
    p.section_area = english ? s.pile.constant_area / 144.0_sp : s.pile.constant_area;
  } else {
    p.section_area = 0.7853975_sp * (d * d - ds * ds) / area_scale;
  }
  p.hollow_closed = closed &&
                    ((pile_type == 1 && s.pile.pile_end_closed == 1) || pile_type == 4 ||
                     pile_type == 5 || pile_type == 7) &&
                    s.pile.constant_area > 1.0E-5_sp;
  p.water_table = s.run.water_table_depth;
  p.stickup = s.pile.stickup_length;
  return p;
}

// Self weight W of the pile with its tip at the depth d, kips / kN:
//   W = gp A_sec d                                   d <= wt
//   W = gp A_sec wt + (gp - gw) A_sec (d - wt)       d > wt
//   W = gp A_sec d - gw A_full (d - wt)              d > wt, closed hollow section
//   W = W + gp A_sec stickup
double self_weight(const pile_weight& p, double depth) {
  const double wt = p.water_table;
  double weight;
  if (depth <= wt) {
    weight = p.gamma_p * p.section_area * depth;
  } else if (p.hollow_closed) {
    weight = p.gamma_p * p.section_area * depth - p.gamma_w * p.full_area * (depth - wt);
  } else {
    weight =
        p.gamma_p * p.section_area * wt + (p.gamma_p - p.gamma_w) * p.section_area * (depth - wt);
  }
  return weight + p.gamma_p * p.section_area * p.stickup;
}

// What the open pile's tip takes from the run and the pile, once per call.
struct open_tip_terms {
  bool tension;         // load_type 1
  double dz;            // ft / m: depth_increment
  int plug_option;      // 0 computed, 1 plugged, 2 unplugged
  int unplugged_state;  // 1 for a closed enhanced end, else 2
};

open_tip_terms open_tip_terms_of(const engine_state& s) {
  return {
      s.run.load_type == 1, s.run.depth_increment, s.run.plug_option,
      (s.pile.end_inner_diameter < 1.0E-4_sp && s.pile.enhanced_end_length > 1.0E-4_sp) ? 1 : 2};
}

// Tip value of an open pile at node k, with weight the self weight in tension:
//   unplugged P = a_k + used(k-1) + inc_k (a_k at node 1), plugged Q = node_tip_average;
//   P governs when P - Q <= 1.0E-6 or the pile is unplugged (plug_option 2):
//     used(k) = used(k-1) + inc_k, slip(k) = slip(k-1) + dz;
//     plug state 1 for a closed enhanced end, else 2 (plug_option 1 takes Q, state 1)
//   else Q governs: need = Q - used(k-1) - a_k; when need > 1.0E-6
//     used(k) = used(k-1) + need, slip(k) = slip(k-1) + dz * need / inc_k,
//   else both carried from node k-1.
// Returns the plug state.
int open_pile_tip(engine_state& s, const open_tip_terms& terms, int k, double weight) {
  capacity_work& w = s.capacity_own;
  const bool tension = terms.tension;
  const double dz = terms.dz;
  const int plug_option = terms.plug_option;
  const double a = w.node_plug_tip_force(k);
  const double used_above = k > 1 ? w.node_plug_friction_used(k - 1) : 0.0_sp;
  const double increment = w.node_plug_friction_increment(k);
  double unplugged = k > 1 ? a + used_above + increment : a;
  double plugged = w.node_tip_average(k);
  int state = 1;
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
    state = terms.unplugged_state;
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
  return state;
}

// The FHWA, USACE and user methods keep their own copies of the tip capacity
// (and the first two, on an open pile, of the plug slip length from node 2
// on): the shared node arrays are overwritten by the next method, but the
// capacity tables and the load-transfer hand-over read these after all
// methods have run. Copied once all nodes are done, method by method.
void keep_method_tips(engine_state& s, int node_count, bool open) {
  node_arrays& n = s.nodes;
  node_real* tip = nullptr;
  node_real* slip = nullptr;
  switch (s.run.method_code) {
    case 1:
      tip = &n.node_tip_capacity_fhwa;
      slip = &n.plug_slip_length_fhwa;
      break;
    case 2:
      tip = &n.node_tip_capacity_usace;
      slip = &n.plug_slip_length_usace;
      break;
    case 9:
      tip = &n.node_tip_capacity_user;
      break;
    default:
      return;
  }
  for (int k = 1; k <= node_count; ++k) (*tip)(k) = n.node_tip_capacity(k);
  if (open && slip != nullptr) {
    for (int k = 2; k <= node_count; ++k) (*slip)(k) = n.node_plug_slip_length(k);
  }
}

}  // namespace

// Tip value of method_code at every node k (z_k = (k - 1) dz), kips / kN:
//   the full-section forces of the sublayers (store_sublayer_tip_forces),
//   their averages over the tip zone (store_node_tip_averages), then per node
//   closed pile: node_tip_average; open pile: the smaller of the unplugged and
//   the plugged tip (open_pile_tip); in tension the tip value is the self
//   weight W (self_weight), with a water table shallower than 1.0 set to 0.1.
void compute_tip_capacity(engine_state& s) {
  const bool tension = s.run.load_type == 1;
  const code c = static_cast<code>(s.run.method_code);
  const double dz = s.run.depth_increment;

  store_sublayer_tip_forces(s, tip_section_area(s));
  store_node_tip_averages(s);

  if (s.run.water_table_depth < 1.0_sp) s.run.water_table_depth = 0.1_sp;
  const bool closed = s.pile.shaft_inner_diameter < 1.0E-10_sp || s.pile.pile_end_closed == 1;
  const pile_weight weight_of = pile_weight_of(s, closed);
  const open_tip_terms terms = open_tip_terms_of(s);

  const int node_count = checked_count(side_node_count(s), max_nodes);
  for (int k = 1; k <= node_count; ++k) {
    const double weight = tension ? self_weight(weight_of, (k - 1) * dz) : 0.0_sp;
    int state = 1;
    if (closed) {
      if (tension) s.capacity_own.node_tip_average(k) = weight;
      s.nodes.node_tip_capacity(k) = s.capacity_own.node_tip_average(k);
    } else {
      state = open_pile_tip(s, terms, k, weight);
    }
    s.methods.plug_state(k, c) = state;
  }
  keep_method_tips(s, node_count, !closed);
}

}  // namespace korvu
