#include "engine/capacity/side_common.h"

#include <algorithm>

#include "engine/model/sp.h"

namespace korvu {

namespace {

// Margin of the depth and increment comparisons, ft / m or kips / kN.
constexpr double friction_tolerance = 1.0E-6_sp;

template <class T>
T& or_default(T* chosen, T& common) {
  return chosen != nullptr ? *chosen : common;
}

}  // namespace

int side_node_count(const engine_state& s) {
  return static_cast<int>(s.pile.pile_length / s.pile.length_increment + 1.0E-6_sp) + 1;
}

// P = 3.14159 * outer_diameter / 12 (in to ft) or / 1000 (mm to m).
double side_perimeter(const engine_state& s) {
  if (s.run.unit_system == 1) return 3.14159_sp * s.pile.outer_diameter / 12.0_sp;
  return 3.14159_sp * s.pile.outer_diameter / 1000.0_sp;
}

// node_depth(k) = (k - 1) * depth_increment, ft / m.
void set_node_depths(engine_state& s, int n) {
  for (int k = 1; k <= n; ++k) s.nodes.node_depth(k) = (k - 1) * s.run.depth_increment;
}

int sublayer_beginning_at_node(const engine_state& s, int k) {
  return std::min(k, std::max(s.run.sublayer_count, 1));
}

// S_j = thickness(1) + ... + thickness(j), the first j with z - S_j <= 1.0E-6.
sublayer_at_depth find_sublayer_at_depth(const engine_state& s, double z) {
  const int last = std::max(s.run.sublayer_count, 1);
  double cumulated = s.sub.sublayer_thickness(1);
  int j = 1;
  while (z - cumulated > friction_tolerance) {
    if (j == last) return {last, cumulated, true};
    ++j;
    cumulated = cumulated + s.sub.sublayer_thickness(j);
  }
  return {j, cumulated, false};
}

// value = top(j) + (bottom(j) - top(j)) / t(j) * (z - (S_j - t(j)))
double pair_value_at_depth(const engine_state& s, const pair_real& pair, double z) {
  const sublayer_at_depth at = find_sublayer_at_depth(s, z);
  if (at.below_last) return pair(pair_bottom, at.j);
  const double top = pair(pair_top, at.j);
  const double bottom = pair(pair_bottom, at.j);
  const double thickness = s.sub.sublayer_thickness(at.j);
  return top + (bottom - top) / thickness * (z - (at.cumulated - thickness));
}

void fill_node_max_friction(const engine_state& s, int n, node_real& node_max_friction) {
  for (int k = 1; k <= n; ++k) {
    node_max_friction(k) = s.sub.sublayer_max_friction(sublayer_beginning_at_node(s, k));
  }
}

// For nodes k = 1 ... n (z = node_depth(k), vertical, ft / m):
//   f(k) = 0 when z - zero_friction_depth <= -1.0E-6, else the pair at z
//   f(k) = f(k) * tension_factor in tension (from node 2, or from node 1)
//   raw = 0.5 * (f(k-1) + f(k)) * length_increment * P              kips / kN
//   limit = 0.5 * (max(k-1) + max(k)) * length_increment * P         kips / kN
//   increment(k) = limit when raw - limit > 1.0E-6, else raw
//   R(k) = R(k-1) + increment(k)
//   F(k) = F(k-1) + increment(k) * sublayer_lrfd_friction(k)
void accumulate_side_resistance(engine_state& s, const side_method_options& options) {
  const pair_real& pairs = options.unit_friction_pairs != nullptr ? *options.unit_friction_pairs
                                                                  : s.pairs.unit_friction_pair;
  node_real& f = or_default(options.node_unit_friction, s.nodes.node_unit_friction);
  node_real& node_max = or_default(options.node_max_friction, s.capacity_own.node_max_friction);
  node_real& increment = or_default(options.increments, s.nodes.side_resistance_increment);
  node_real& limits = or_default(options.increment_limits, s.capacity_own.increment_limit);
  node_real& resistance = or_default(options.side_resistance, s.nodes.node_side_resistance);
  node_real& used = s.nodes.node_unit_friction_used;
  const bool limited = options.node_limit != side_node_limit::none;

  const int n = side_node_count(s);
  const double constant_perimeter = side_perimeter(s);
  const double dl = s.pile.length_increment;

  set_node_depths(s, n);

  for (int k = 1; k <= n; ++k) {
    const double z = s.nodes.node_depth(k);
    if (z - s.pile.zero_friction_depth <= -friction_tolerance) {
      f(k) = 0.0_sp;
    } else {
      f(k) = pair_value_at_depth(s, pairs, z);
    }
  }

  if (limited) fill_node_max_friction(s, n, node_max);

  if (s.run.load_type == 1 && options.tension != side_tension::none) {
    const int first = options.tension == side_tension::every_node ? 1 : 2;
    for (int k = first; k <= n; ++k) f(k) = f(k) * s.run.tension_factor;
  }

  increment(1) = 0.0_sp;
  resistance(1) = 0.0_sp;
  if (limited) limits(1) = 0.0_sp;
  if (options.node_limit == side_node_limit::kept_apart) used(1) = std::min(f(1), node_max(1));
  if (options.node_limit == side_node_limit::none) used(1) = f(1);
  if (n < 2) return;

  for (int k = 2; k <= n; ++k) {
    const double p =
        options.perimeter_at_node != nullptr ? options.perimeter_at_node(s, k) : constant_perimeter;
    const double raw = 0.5_sp * (f(k - 1) + f(k)) * dl * p;
    switch (options.node_limit) {
      case side_node_limit::none:
        increment(k) = raw;
        used(k) = f(k);
        break;
      case side_node_limit::carried:
      case side_node_limit::kept_apart: {
        const double limit = 0.5_sp * (node_max(k - 1) + node_max(k)) * dl * p;
        limits(k) = limit;
        increment(k) = raw - limit > friction_tolerance ? limit : raw;
        if (options.node_limit == side_node_limit::carried) {
          f(k) = std::min(f(k), node_max(k));
        } else {
          used(k) = std::min(f(k), node_max(k));
        }
        break;
      }
    }
  }

  double factored = 0.0_sp;
  for (int k = 2; k <= n; ++k) {
    resistance(k) = resistance(k - 1) + increment(k);
    factored =
        factored + increment(k) * s.sub.sublayer_lrfd_friction(sublayer_beginning_at_node(s, k));
    s.nodes.node_side_resistance_factored(k) = factored;
  }

  if (s.run.lrfd_output_option == 0) {
    for (int k = 2; k <= n; ++k) s.methods.method_side_resistance(k, options.slot) = resistance(k);
  } else if (s.run.lrfd_output_option == 1) {
    for (int k = 2; k <= n; ++k) {
      s.methods.method_side_resistance(k, options.slot) = s.nodes.node_side_resistance_factored(k);
    }
  }

  for (int k = 2; k <= n; ++k) resistance(k) = s.nodes.node_side_resistance_factored(k);
}

}  // namespace korvu
