#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// Constants of the stiffness term in the run's units.
struct lambda_units {
  double stiffness_constant;  // 3141.59 (English) / 3141590 (SI)
  double reference_movement;  // 0.1 in / 2.54 mm
  double cross_section_area;  // in2 / mm2
};

// A = tip_area * 144 in2 (* 1.0E6 mm2) when tip_area > 1.0E-4, else
// 0.7853975 (D^2 - Di^2) in2 / mm2.
lambda_units units_of(const engine_state& s) {
  const bool english = s.run.unit_system == 1;
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  double area;
  if (s.pile.tip_area > 1.0E-4_sp) {
    area = english ? s.pile.tip_area * 144.0_sp : s.pile.tip_area * 1000000.0_sp;
  } else {
    area = 0.7853975_sp * (d * d - di * di);
  }
  if (english) return {3141.59_sp, 0.1_sp, area};
  return {3141590.0_sp, 2.54_sp, area};
}

// Equivalent cohesion c_i per sublayer, ksf / kPa: sand (type at most 1)
// K 0.5 (sigma'_top + sigma'_bottom) tan(phi / 57.2958), every other soil su;
// a K of exactly 0 becomes 1.0 and is stored back. Sublayers whose bottom lies
// no deeper than the zero-friction depth (within 1.0E-6) lose their cohesion.
void fill_equivalent_cohesion(engine_state& s) {
  sublayer_real& c = s.capacity_own.lambda_equivalent_cohesion;
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    if (s.sub.sublayer_k(i) == 0.0_sp) s.sub.sublayer_k(i) = 1.0_sp;
    if (s.sub.sublayer_soil_type(i) <= 1.0_sp) {
      c(i) = s.sub.sublayer_k(i) * 0.5_sp *
             (s.pairs.effective_stress_pair(pair_top, i) +
              s.pairs.effective_stress_pair(pair_bottom, i)) *
             std::tan(s.sub.sublayer_friction_angle(i) / 57.2958_sp);
    } else {
      c(i) = s.sub.sublayer_su(i);
    }
  }
  double bottom = 0.0_sp;
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    bottom = bottom + s.sub.sublayer_thickness(i);
    const double above = s.pile.zero_friction_depth - bottom;
    if (above > 1.0E-6_sp) {
      c(i) = 0.0_sp;
    } else {
      if (std::fabs(above) <= 1.0E-6_sp) c(i) = 0.0_sp;
      break;
    }
  }
}

// Means over the depth z of node k (sublayer j holds the node, p the position in it):
//   p = z - (t_1 + ... + t_(j-1))
//   sigma'_z = sigma'_top(j) + (sigma'_bottom(j) - sigma'_top(j)) / t_j p
//   j = 1: sigma'_m = 0.5 (sigma'_top(1) + sigma'_z), c_m = c_1
//   j > 1: sigma'_m = (sm_1 + ... + sm_(j-1) + 0.5 (sigma'_top(j) + sigma'_z) p) / z
//          c_m      = (cm_1 + ... + cm_(j-1) + c_j p) / z
// with sm_i = 0.5 t_i (sigma'_top + sigma'_bottom) and cm_i = c_i t_i, the
// sums over i < j as store_sublayer_integrals built them.
// A node below the last sublayer takes the last one, its line extended.
void node_means(engine_state& s, int k, double z, const sublayer_at_depth& at) {
  const capacity_work& w = s.capacity_own;
  const int j = at.j;
  const double above = j > 1 ? w.cumulated_thickness(j - 1) : 0.0_sp;  // ft / m
  const double stress_sum = j > 1 ? w.lambda_stress_integral_sum(j - 1) : 0.0_sp;
  const double cohesion_sum = j > 1 ? w.lambda_cohesion_integral_sum(j - 1) : 0.0_sp;
  const double t = s.sub.sublayer_thickness(j);
  const double p = z - above;
  const double top = s.pairs.effective_stress_pair(pair_top, j);
  const double sigma_z = top + (s.pairs.effective_stress_pair(pair_bottom, j) - top) / t * p;
  const sublayer_real& c = s.capacity_own.lambda_equivalent_cohesion;
  if (j == 1) {
    s.capacity_own.lambda_mean_stress(k) = 0.5_sp * (top + sigma_z);
    s.capacity_own.lambda_mean_cohesion(k) = c(1);
    return;
  }
  s.capacity_own.lambda_mean_stress(k) = (stress_sum + 0.5_sp * (top + sigma_z) * p) / z;
  s.capacity_own.lambda_mean_cohesion(k) = (cohesion_sum + c(j) * p) / z;
}

// lambda from the stiffness term Pi2 = constant D z^2 c_m / (A E Delta):
//   0 when z = 0 or c_m = 0 (Pi2 = 0);
//   c_m / sigma'_m < 0.4: 0.178 - 0.016 ln Pi2, else 0.232 - 0.032 ln Pi2; at least 0.14
double lambda_coefficient(const engine_state& s, const lambda_units& u, double z, double c_m,
                          double sigma_m) {
  if (z == 0.0_sp || c_m == 0.0_sp) return 0.0_sp;
  const double pi2 = u.stiffness_constant * s.pile.outer_diameter * (z * z) * c_m /
                     (u.cross_section_area * s.pile.pile_modulus * u.reference_movement);
  if (pi2 == 0.0_sp) return 0.0_sp;
  double lambda;
  if (c_m / sigma_m < 0.4_sp) {
    lambda = 0.178_sp - 0.016_sp * std::log(pi2);
  } else {
    lambda = 0.232_sp - 0.032_sp * std::log(pi2);
  }
  return std::max(0.14_sp, lambda);
}

// Per sublayer i, t = sublayer_thickness:
//   sm_i = 0.5 t (sigma'_top + sigma'_bottom)   ksf-ft / kPa-m
//   cm_i = c_i t                               ksf-ft / kPa-m
// and their sums over sublayers 1 ... i, added in that order.
void store_sublayer_integrals(engine_state& s) {
  capacity_work& w = s.capacity_own;
  double stress_sum = 0.0_sp;
  double cohesion_sum = 0.0_sp;
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    const double t = s.sub.sublayer_thickness(i);
    w.lambda_stress_integral(i) = 0.5_sp * t *
                                  (s.pairs.effective_stress_pair(pair_top, i) +
                                   s.pairs.effective_stress_pair(pair_bottom, i));
    w.lambda_cohesion_integral(i) = w.lambda_equivalent_cohesion(i) * t;
    stress_sum = stress_sum + w.lambda_stress_integral(i);
    cohesion_sum = cohesion_sum + w.lambda_cohesion_integral(i);
    w.lambda_stress_integral_sum(i) = stress_sum;
    w.lambda_cohesion_integral_sum(i) = cohesion_sum;
  }
}

// Factored: F(k) = F(k-1) + (S(k) - S(k-1)) lrfd(k), F(1) = lrfd(1) S(1), kips / kN,
// with lrfd(k) of the sublayer beginning at node k; S(k) := F(k), and the
// method's slot takes F(k) under lrfd_output_option 1.
void hand_back_factored(engine_state& s, int n) {
  node_real& total = s.nodes.lambda_side_resistance;
  double factored = 0.0_sp;
  double previous = 0.0_sp;
  for (int k = 1; k <= n; ++k) {
    const double lrfd = s.sub.sublayer_lrfd_friction(sublayer_beginning_at_node(s, k));
    factored = factored + (total(k) - previous) * lrfd;
    previous = total(k);
    s.nodes.node_side_resistance_factored(k) = factored;
    total(k) = factored;
    if (s.run.lrfd_output_option == 1) s.methods.method_side_resistance(k, flag::lambda) = factored;
  }
}

}  // namespace

// Revised Lambda side resistance, node by node, total from the ground surface
// to node k at the vertical depth z = (k - 1) depth_increment:
//   Q = (2 c_m + sigma'_m) P z lambda                                  kips / kN
// Unit friction back-calculated from the growth of Q, limited by the node
// maximum, and summed along the pile:
//   f = (Q - S(k-1)) / (P dl) (k = 1: Q / (P dl)); below 1.0E-7: f_n(k-1)
//   compression: S(k) = S(k-1) + P dl min(max(k), f); f_n(k) = min(max(k), f)
//   tension:     S(k) = tension_factor (S(k-1) + P dl min(max(k), f));
//                f_n(k) = (S(k) - S(k-1)) / (P dl), or f_n(k-1) below 1.0E-7
// then factored by hand_back_factored.
void compute_side_lambda(engine_state& s) {
  // The input admits only a positive modulus and an outer diameter above the
  // inner one, so A E is positive and Pi2 finite.
  const lambda_units u = units_of(s);
  fill_equivalent_cohesion(s);
  store_sublayer_integrals(s);

  const int n = side_node_count(s);
  const double perimeter = side_perimeter(s);
  const double dl = s.pile.length_increment;
  const bool tension = s.run.load_type == 1;
  node_real& f_n = s.nodes.lambda_node_unit_friction;
  node_real& total = s.nodes.lambda_side_resistance;  // S(k) until the factored hand-back
  fill_node_max_friction(s, n, s.capacity_own.lambda_node_max_friction);
  set_node_depths(s, n);

  const auto& at = node_depth_sublayers(s, s.capacity_own.node_positions, n, 0.0_sp);
  for (int k = 1; k <= n; ++k) {
    const double z = s.nodes.node_depth(k);
    node_means(s, k, z, at(k));
    const double sigma_m = s.capacity_own.lambda_mean_stress(k);
    const double c_m = s.capacity_own.lambda_mean_cohesion(k);
    const double lambda = lambda_coefficient(s, u, z, c_m, sigma_m);
    const double q = (2.0_sp * c_m + sigma_m) * perimeter * z * lambda;

    const double previous = k == 1 ? 0.0_sp : total(k - 1);
    double f;
    if (k == 1) {
      f = q / (perimeter * dl);
    } else {
      f = (q - previous) / (perimeter * dl);
      if (f < 1.0E-7_sp) f = f_n(k - 1);
    }
    const double f_used = std::min(s.capacity_own.lambda_node_max_friction(k), f);
    if (!tension) {
      total(k) = previous + perimeter * dl * f_used;
      f_n(k) = f_used;
    } else {
      total(k) = s.run.tension_factor * (previous + perimeter * dl * f_used);
      const double grown = (total(k) - previous) / (perimeter * dl);
      if (k == 1) {
        f_n(k) = total(k) / (perimeter * dl);
      } else {
        f_n(k) = grown >= 1.0E-7_sp ? grown : f_n(k - 1);
      }
    }
    s.methods.method_side_resistance(k, flag::lambda) = total(k);
  }

  hand_back_factored(s, n);
}

}  // namespace korvu
