#include "engine/capacity/side_common.h"

#include <algorithm>

#include "engine/model/search.h"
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

void store_sublayer_thicknesses(engine_state& s) {
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    s.sub.sublayer_thickness(i) = s.sub.sublayer_bottom(i) - s.sub.sublayer_top(i);
  }
  sum_sublayer_thicknesses(s);
}

// S_j = S_(j-1) + thickness(j), S_0 = 0. The version moves on when a sum
// differs from the one before (positions are kept with the count they
// searched as well): the second pass builds the grid of the first again,
// and keeps the positions found on it.
void sum_sublayer_thicknesses(engine_state& s) {
  capacity_work& w = s.capacity_own;
  const int last = checked_count(std::max(s.run.sublayer_count, 1), max_sublayers);
  bool changed = false;
  double cumulated = 0.0_sp;
  for (int j = 1; j <= last; ++j) {
    cumulated = cumulated + s.sub.sublayer_thickness(j);
    if (!(w.cumulated_thickness(j) == cumulated)) changed = true;
    w.cumulated_thickness(j) = cumulated;
  }
  if (changed) ++w.grid_version;
}

sublayer_at_depth find_sublayer_at_depth(const engine_state& s, double z) {
  return sublayer_walk(s).at(z);
}

const array1<sublayer_at_depth, max_nodes>& node_depth_sublayers(engine_state& s,
                                                                 node_depth_positions& kept, int n,
                                                                 double offset) {
  const unsigned long long version = s.capacity_own.grid_version;
  const int last = std::max(s.run.sublayer_count, 1);
  const double dz = s.run.depth_increment;
  if (kept.known && kept.grid_version == version && kept.sublayer_count == last &&
      kept.node_count == n && kept.depth_increment == dz && kept.offset == offset) {
    return kept.at;
  }
  sublayer_walk walk(s);
  for (int k = 1; k <= n; ++k) kept.at(k) = walk.at((k - 1) * dz + offset);
  kept.known = true;
  kept.grid_version = version;
  kept.sublayer_count = last;
  kept.node_count = n;
  kept.depth_increment = dz;
  kept.offset = offset;
  return kept.at;
}

double pair_value_at_depth(const engine_state& s, const pair_real& pair, double z) {
  sublayer_walk walk(s);
  return pair_value_at_depth(s, pair, z, walk);
}

void fill_node_max_friction(const engine_state& s, int n, node_real& node_max_friction) {
  for (int k = 1; k <= n; ++k) {
    node_max_friction(k) = s.sub.sublayer_max_friction(sublayer_beginning_at_node(s, k));
  }
}

namespace {

// The arrays one method's variant reads and writes: its own where the
// options name them, else the common ones.
struct side_arrays {
  const pair_real& pairs;  // ksf / kPa: unit friction pair per sublayer
  node_real& f;            // ksf / kPa: node unit friction
  node_real& node_max;     // ksf / kPa: node maximum friction
  node_real& increment;    // kips / kN: increment ending at node k
  node_real& limits;       // kips / kN: its limit
  node_real& resistance;   // kips / kN: cumulative, factored on return
  node_real& used;         // ksf / kPa: node_unit_friction_used
};

side_arrays arrays_of(engine_state& s, const side_method_options& options) {
  return {options.unit_friction_pairs != nullptr ? *options.unit_friction_pairs
                                                 : s.pairs.unit_friction_pair,
          or_default(options.node_unit_friction, s.nodes.node_unit_friction),
          or_default(options.node_max_friction, s.capacity_own.node_max_friction),
          or_default(options.increments, s.nodes.side_resistance_increment),
          or_default(options.increment_limits, s.capacity_own.increment_limit),
          or_default(options.side_resistance, s.nodes.node_side_resistance),
          s.nodes.node_unit_friction_used};
}

// f(k) = 0 when z - zero_friction_depth <= -1.0E-6, else the pair at z = node_depth(k);
// max(k) where the variant limits; then f(k) = f(k) * tension_factor in
// tension (from node 2, or from node 1).
void fill_node_friction(engine_state& s, const side_method_options& options, const side_arrays& a,
                        int n) {
  // node_depth(k) is z_k, set just before.
  const auto& at = node_depth_sublayers(s, s.capacity_own.node_positions, n, 0.0_sp);
  for (int k = 1; k <= n; ++k) {
    const double z = s.nodes.node_depth(k);
    if (z - s.pile.zero_friction_depth <= -friction_tolerance) {
      a.f(k) = 0.0_sp;
    } else {
      a.f(k) = pair_value_at(s, a.pairs, z, at(k));
    }
  }
  if (options.node_limit != side_node_limit::none) fill_node_max_friction(s, n, a.node_max);
  if (s.run.load_type == 1 && options.tension != side_tension::none) {
    const int first = options.tension == side_tension::every_node ? 1 : 2;
    for (int k = first; k <= n; ++k) a.f(k) = a.f(k) * s.run.tension_factor;
  }
}

// Node 1 starts the sums at 0; the variants that write the friction used
// write it for node 1 too.
void start_at_node_1(const side_method_options& options, const side_arrays& a) {
  a.increment(1) = 0.0_sp;
  a.resistance(1) = 0.0_sp;
  if (options.node_limit != side_node_limit::none) a.limits(1) = 0.0_sp;
  if (options.node_limit == side_node_limit::kept_apart)
    a.used(1) = std::min(a.f(1), a.node_max(1));
  if (options.node_limit == side_node_limit::none) a.used(1) = a.f(1);
}

// For k = 2 ... n, with P the perimeter of the increment (ft / m):
//   raw = 0.5 * (f(k-1) + f(k)) * length_increment * P              kips / kN
//   limit = 0.5 * (max(k-1) + max(k)) * length_increment * P         kips / kN
//   increment(k) = limit when raw - limit > 1.0E-6, else raw
void fill_increments(const engine_state& s, const side_method_options& options,
                     const side_arrays& a, int n) {
  const double constant_perimeter = side_perimeter(s);
  const double dl = s.pile.length_increment;
  for (int k = 2; k <= n; ++k) {
    const double p =
        options.perimeter_at_node != nullptr ? options.perimeter_at_node(s, k) : constant_perimeter;
    const double raw = 0.5_sp * (a.f(k - 1) + a.f(k)) * dl * p;
    switch (options.node_limit) {
      case side_node_limit::none:
        a.increment(k) = raw;
        a.used(k) = a.f(k);
        break;
      case side_node_limit::carried:
      case side_node_limit::kept_apart: {
        const double limit = 0.5_sp * (a.node_max(k - 1) + a.node_max(k)) * dl * p;
        a.limits(k) = limit;
        a.increment(k) = raw - limit > friction_tolerance ? limit : raw;
        if (options.node_limit == side_node_limit::carried) {
          a.f(k) = std::min(a.f(k), a.node_max(k));
        } else {
          a.used(k) = std::min(a.f(k), a.node_max(k));
        }
        break;
      }
    }
  }
}

// For k = 2 ... n, kips / kN:
//   R(k) = R(k-1) + increment(k)
//   F(k) = F(k-1) + increment(k) * sublayer_lrfd_friction(k)
// then the method's slot by lrfd_output_option, and R(k) := F(k).
void sum_increments(engine_state& s, flag slot, const side_arrays& a, int n) {
  double factored = 0.0_sp;
  for (int k = 2; k <= n; ++k) {
    a.resistance(k) = a.resistance(k - 1) + a.increment(k);
    factored =
        factored + a.increment(k) * s.sub.sublayer_lrfd_friction(sublayer_beginning_at_node(s, k));
    s.nodes.node_side_resistance_factored(k) = factored;
  }

  if (s.run.lrfd_output_option == 0) {
    for (int k = 2; k <= n; ++k) s.methods.method_side_resistance(k, slot) = a.resistance(k);
  } else if (s.run.lrfd_output_option == 1) {
    for (int k = 2; k <= n; ++k) {
      s.methods.method_side_resistance(k, slot) = s.nodes.node_side_resistance_factored(k);
    }
  }

  for (int k = 2; k <= n; ++k) a.resistance(k) = s.nodes.node_side_resistance_factored(k);
}

}  // namespace

// The common steps in order: node depths, node friction (with the tension
// factor), the start at node 1, the limited increments, their sums.
void accumulate_side_resistance(engine_state& s, const side_method_options& options) {
  const side_arrays a = arrays_of(s, options);
  const int n = side_node_count(s);
  set_node_depths(s, n);
  fill_node_friction(s, options, a, n);
  start_at_node_1(options, a);
  if (n < 2) return;
  fill_increments(s, options, a, n);
  sum_increments(s, options.slot, a, n);
}

}  // namespace korvu
