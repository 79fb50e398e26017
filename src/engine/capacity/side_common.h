#pragma once
// The steps that every side-resistance method shares: from a unit friction
// pair per sublayer (top and bottom value of each sublayer) to the cumulative
// side resistance at the pile nodes.
//
// A method routine computes its unit friction pairs (and its own pair in
// method_friction_pairs), then calls accumulate_side_resistance once with the
// options that name its variant of the common steps:
//
//   FHWA      slot fhwa,    tension below_node_1, limit carried,  own arrays
//             (fhwa_unit_friction_pair, fhwa_node_unit_friction,
//             fhwa_node_max_friction, fhwa_segment_resistance,
//             fhwa_segment_max_resistance, fhwa_side_resistance) and a
//             perimeter per node for a tapered pile
//   USACE     slot usace,   tension below_node_1, limit carried
//   API RP 2A slot api,     tension every_node,   limit kept_apart
//   NGI, ICP/MTD, Fugro, UWA
//             slot ngi / icp_mtd / fugro / uwa, tension none, limit none
//
// for example
//
//   accumulate_side_resistance(s, {.slot = flag::ngi,
//                                  .tension = side_tension::none,
//                                  .node_limit = side_node_limit::none});
//
// The Revised Lambda method integrates node by node on its own; it shares the
// node count, the perimeter, the node positions, the sublayer search and the
// node limits by node number through the building blocks at the end of this
// header.
//
// The steps, for nodes k = 1 ... n:
//   n  = int(pile_length / length_increment + 1.0E-6) + 1
//   P  = 3.14159 * outer_diameter / 12 ft (English), / 1000 m (SI)
//   node_depth(k) = (k - 1) * depth_increment              vertical, ft / m
//   f(k) = 0 above zero_friction_depth (z - zero_friction_depth <= -1.0E-6),
//          else the pair of the sublayer j holding node k, interpolated
//          linearly by cumulated thicknesses; a node on a boundary belongs
//          to the upper sublayer (node 1 takes the top value of sublayer 1)
//   max(k) = sublayer_max_friction(k), the sublayer that begins at node k
//   tension (load_type 1): f(k) *= tension_factor, from node 2 or node 1 on
//   raw(k)   = 0.5 * (f(k-1) + f(k)) * length_increment * P          kips / kN
//   limit(k) = 0.5 * (max(k-1) + max(k)) * length_increment * P      kips / kN
//   increment(k) = limit(k) when raw(k) - limit(k) > 1.0E-6, else raw(k)
//   R(k) = R(k-1) + increment(k);  F(k) = F(k-1) + increment(k) * lrfd(k)
//   method_side_resistance(k, slot) = R(k) (lrfd_output_option 0),
//                                     F(k) (option 1), untouched otherwise
//   R(k) := F(k) on return (the node array holds the factored value)
// with lrfd(k) = sublayer_lrfd_friction(k), the sublayer that begins at node
// k. The increments run along the pile (length_increment) while the nodes lie
// at vertical depths, so a battered pile collects 1 / cos(batter) times the
// resistance of a vertical one over the same depths.
//
// Where a node lies outside the sublayers that were built:
//   - a node numbered above sublayer_count takes the friction limit and the
//     LRFD friction factor of the last sublayer;
//   - a node below the bottom of the last sublayer (a battered pile can reach
//     there) takes the bottom value of the last sublayer's pair; the line is
//     not extended beyond the soil that was built.
#include <algorithm>
#include <cmath>

#include "engine/model/search.h"
#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu {

// How the tension reduction factor reaches the node friction.
enum class side_tension : int {
  none,          // NGI and the CPT methods: tension forms inside the unit friction
  below_node_1,  // FHWA, USACE: nodes 2 ... n scaled, node 1 keeps its value
  every_node,    // API RP 2A: nodes 1 ... n scaled
};

// How the node maximum friction limits the increments.
enum class side_node_limit : int {
  // NGI, ICP/MTD, Fugro, UWA: every increment is the plain trapezoid, and
  // node_unit_friction_used(k) = f(k) at every node, node 1 included.
  none,
  // FHWA, USACE: f(k) := min(f(k), max(k)) right after its raw increment, so
  // that the next increment uses the limited value (node 1 stays unlimited);
  // node_unit_friction_used is not written.
  carried,
  // API RP 2A: f stays unlimited (the next raw increment uses it);
  // node_unit_friction_used(k) = min(f(k), max(k)) for k = 1 ... n.
  kept_apart,
};

// A method's variant of the common steps. The array pointers left null mean
// the common arrays named in the comments; FHWA points them at its own.
struct side_method_options {
  flag slot;                   // column of method_side_resistance
  side_tension tension;        // see side_tension
  side_node_limit node_limit;  // see side_node_limit

  // Unit friction pair per sublayer read (default s.pairs.unit_friction_pair), ksf / kPa.
  const pair_real* unit_friction_pairs = nullptr;
  // Node unit friction written (default s.nodes.node_unit_friction), ksf / kPa.
  node_real* node_unit_friction = nullptr;
  // Node maximum friction written (default s.capacity_own.node_max_friction), ksf / kPa.
  node_real* node_max_friction = nullptr;
  // Increment ending at node k (default s.nodes.side_resistance_increment), kips / kN.
  node_real* increments = nullptr;
  // Largest increment the node maxima allow (default s.capacity_own.increment_limit), kips / kN.
  node_real* increment_limits = nullptr;
  // Cumulative side resistance, factored on return (default s.nodes.node_side_resistance).
  node_real* side_resistance = nullptr;
  // Perimeter of the increment ending at node k, ft / m (called after node_depth is
  // set for every node); null = the constant perimeter side_perimeter(s).
  double (*perimeter_at_node)(const engine_state& s, int k) = nullptr;
};

// Runs the common steps for nodes 1 ... side_node_count(s) on the method's
// unit friction pairs and leaves the results in the shared records:
// node_depth, the node unit friction (and node_unit_friction_used where the
// variant writes it), the node maxima, the increments and their limits, the
// cumulative side resistance (factored on return),
// node_side_resistance_factored (k = 2 ... n), and the method's column of
// method_side_resistance by lrfd_output_option (k = 2 ... n, element 1 never
// written). A pile of one node leaves after node 1: side resistance 0, no
// slot entry, no hand-back.
void accumulate_side_resistance(engine_state& s, const side_method_options& options);

// --- Building blocks of the common steps -------------------------------

// n = int(pile_length / length_increment + 1.0E-6) + 1, the node count.
int side_node_count(const engine_state& s);

// P = 3.14159 * outer_diameter / 12 (ft, English) or / 1000 (m, SI).
double side_perimeter(const engine_state& s);

// node_depth(k) = (k - 1) * depth_increment for k = 1 ... n, ft / m.
void set_node_depths(engine_state& s, int n);

// The sublayer that begins at node k: k, or sublayer_count for a node
// numbered above it. Friction limits and LRFD factors of nodes are taken there.
int sublayer_beginning_at_node(const engine_state& s, int k);

// thickness(i) = sublayer_bottom(i) - sublayer_top(i) for i = 1 ... sublayer_count,
// then sum_sublayer_thicknesses.
void store_sublayer_thicknesses(engine_state& s);

// cumulated_thickness(j) = cumulated_thickness(j - 1) + thickness(j), from
// 0 + thickness(1), for j = 1 ... max(sublayer_count, 1): the sums the depth
// searches below compare with. Whoever writes sublayer_thickness builds them
// again.
void sum_sublayer_thicknesses(engine_state& s);

// The sublayer j that holds the vertical depth z by cumulated thicknesses:
// the first j with z - (thickness(1) + ... + thickness(j)) <= 1.0E-6 (so a
// depth on a boundary belongs to the upper sublayer); cumulated is that sum,
// the bottom of sublayer j. below_last is true (with j = sublayer_count)
// when z lies deeper than the last sublayer (sublayer_at_depth). The sums
// are those of sum_sublayer_thicknesses; they never fall with j, so the
// search looks at the first few sublayers and halves the others instead of
// walking them all.
sublayer_at_depth find_sublayer_at_depth(const engine_state& s, double z);

// find_sublayer_at_depth along a walk down the pile: each look-up starts at
// the sublayer the previous one found, so that depths deepening from node to
// node pass each sublayer about once (a depth above the previous one is
// searched for from the first sublayer). The answers are those of
// find_sublayer_at_depth; the sublayers, their thicknesses and the sums must
// not change while a walk is in use.
class sublayer_walk {
 public:
  explicit sublayer_walk(const engine_state& s)
      : cumulated_(s.capacity_own.cumulated_thickness), last_(std::max(s.run.sublayer_count, 1)) {}

  sublayer_at_depth at(double z) {
    // z - S_j never grows with j (thicknesses are not negative): the
    // sublayers above z come first.
    const auto reaches = [&](int j) { return !(z - cumulated_(j) > depth_margin); };
    from_ = first_index_reached_from(from_, 1, last_, reaches);
    if (from_ > last_) return {last_, cumulated_(last_), true};
    return {from_, cumulated_(from_), false};
  }

 private:
  static constexpr double depth_margin = 1.0E-6_sp;  // ft / m
  const sublayer_real& cumulated_;
  int last_;
  int from_ = 1;
};

// The sublayers of the depths z_k + offset, k = 1 ... n, z_k = (k - 1) *
// depth_increment: those kept in `kept` while the thickness sums, n,
// depth_increment and offset are those they were found for, else found
// again along a walk and kept. Each answer is find_sublayer_at_depth's.
// The tips and the side routines of every method look at the same depths
// of one grid: the walks of a pass are done once instead of once per call.
const array1<sublayer_at_depth, max_nodes>& node_depth_sublayers(engine_state& s,
                                                                 node_depth_positions& kept, int n,
                                                                 double offset);

// The value of a pair at the vertical depth z: top(j) + (bottom(j) - top(j))
// / thickness(j) * (z - (cumulated - thickness(j))), or bottom(last) below
// the last sublayer; the sublayer found by a search, along a walk, or given
// (for several pairs at one depth).
double pair_value_at_depth(const engine_state& s, const pair_real& pair, double z);
inline double pair_value_at(const engine_state& s, const pair_real& pair, double z,
                            const sublayer_at_depth& at) {
  if (at.below_last) return pair(pair_bottom, at.j);
  const double top = pair(pair_top, at.j);
  const double bottom = pair(pair_bottom, at.j);
  const double thickness = s.sub.sublayer_thickness(at.j);
  return top + (bottom - top) / thickness * (z - (at.cumulated - thickness));
}
inline double pair_value_at_depth(const engine_state& s, const pair_real& pair, double z,
                                  sublayer_walk& walk) {
  return pair_value_at(s, pair, z, walk.at(z));
}

// tan(delta / 57.2958), delta = sublayer_friction_angle(i) - 5 degrees: the
// interface friction of sand sublayer i in the plug friction and the API RP
// 2A, ICP/MTD and UWA sand rules, kept with its argument (interface_tangent)
// for the others that ask for it.
inline double interface_tangent(engine_state& s, int i) {
  const double delta = s.sub.sublayer_friction_angle(i) - 5.0_sp;
  return kept(s.capacity_own.interface_tangent(i), delta / 57.2958_sp,
              [](double radians) { return std::tan(radians); });
}

// max(k) = sublayer_max_friction(sublayer_beginning_at_node(k)) for
// k = 1 ... n, ksf / kPa.
void fill_node_max_friction(const engine_state& s, int n, node_real& node_max_friction);

}  // namespace korvu
