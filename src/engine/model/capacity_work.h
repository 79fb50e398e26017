#pragma once
// Arrays and values that one routine of the capacity subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "engine/model/analysis_arrays.h"
#include "engine/model/array.h"
#include "engine/model/records.h"

namespace korvu {

// The value of a function of one argument, kept with the argument it was
// computed for (none while `known` is false).
struct kept_value {
  bool known;
  double argument;
  double value;
};

// f(argument), or the value kept for the same argument before.
template <class Function>
double kept(kept_value& k, double argument, Function f) {
  if (!k.known || !(k.argument == argument)) k = {true, argument, f(argument)};
  return k.value;
}

// The value of a function of two arguments, kept with both.
struct kept_value_of_two {
  bool known;
  double first;
  double second;
  double value;
};

// f(first, second), or the value kept for the same two arguments before.
template <class Function>
double kept(kept_value_of_two& k, double first, double second, Function f) {
  if (!k.known || !(k.first == first) || !(k.second == second)) {
    k = {true, first, second, f(first, second)};
  }
  return k.value;
}

// The chart values of a sand sublayer's unit end bearing, each with its
// arguments: the FHWA, USACE and Revised Lambda tips run three times a call,
// on the same friction angles and Nq.
struct end_bearing_kept_values {
  kept_value fhwa_nq;            // Nq of the FHWA chart by phi
  kept_value fhwa_toe_limit;     // qL by phi
  kept_value_of_two fhwa_alpha;  // alpha_t by phi and L / D
  kept_value usace_nq;           // Nq of the USACE chart by phi
  kept_value_of_two api_limit;   // the default limit by Nq and the unit system
};

// The functions of a clay sublayer's CPT unit friction that do not depend
// on the method, each with its argument: the CPT methods ask for them again.
struct cpt_clay_kept_values {
  kept_value interface_angle;  // delta_f by PI
  kept_value log_sensitivity;  // log10(su / su_r)
  kept_value ysr_power;        // YSR^0.42
  kept_value distance_power;   // r^-0.2
  kept_value angle_tangent;    // tan(delta_f / 57.2958)
};

// What the averages over the tip zone read of one sublayer: the full-section
// forces at its top and bottom, its thickness and the force of its maximum
// end bearing (kips / kN, ft / m).
struct tip_zone_sublayer {
  double top;
  double bottom;
  double thickness;
  double max_force;
};

// One method's averages over the tip zone of the nodes 1 ... node_count, kept
// with all they were computed from: the grid (its version and sublayer
// count), the node count and increment, the half and the whole zone length
// and each sublayer's forces. The FHWA, USACE and Revised Lambda tips run
// three times a call, mostly on the same forces.
struct tip_zone_averages {
  bool known;
  unsigned long long grid_version;
  int sublayer_count;
  int node_count;
  double depth_increment;  // ft / m
  double half_window;      // ft / m
  double window;           // ft / m
  array1<tip_zone_sublayer, max_sublayers> sublayers;
  node_real node_tip_average;      // kips / kN
  node_real node_tip_average_max;  // kips / kN
};

// The sublayer j that holds a vertical depth (find_sublayer_at_depth):
// cumulated = thickness(1) + ... + thickness(j), the bottom of sublayer j;
// below_last is true (with j = sublayer_count) for a depth below the last one.
struct sublayer_at_depth {
  int j;             // sublayer index
  double cumulated;  // ft / m
  bool below_last;   // below the last sublayer
};

// The sublayers of the depths z_k + offset of the nodes k = 1 ... node_count
// (z_k = (k - 1) * depth_increment), kept with what they were found for: the
// thickness sums (by their version) and the sublayers searched, the node
// count, the increment and the offset.
struct node_depth_positions {
  bool known;
  unsigned long long grid_version;
  int sublayer_count;  // the last sublayer searched, at least 1
  int node_count;
  double depth_increment;  // ft / m
  double offset;           // ft / m
  array1<sublayer_at_depth, max_nodes> at;
};

struct capacity_work {
  // Sublayer bottoms by cumulated thicknesses, for the searches by depth:
  // thickness(1) + ... + thickness(i), added in that order. Built whenever
  // sublayer_thickness is (sum_sublayer_thicknesses), which counts the
  // version on when they change: positions found on older sums are found again.
  sublayer_real cumulated_thickness;  // ft / m
  unsigned long long grid_version;
  // The sublayers of the depths that every method's tip and side routines
  // look at: the nodes, the nodes less the enhanced end length, and the two
  // ends of the tip zone. They depend on the grid and the pile only.
  node_depth_positions node_positions;
  node_depth_positions plug_end_positions;
  node_depth_positions window_top_positions;
  node_depth_positions window_bottom_positions;
  // Tip resistance and soil plug, for the method_code of the latest call.
  pair_real plug_unit_friction_pair;       // ksf / kPa: plug on the pile wall
  pair_real plug_friction_pair;            // kips / kN: cumulative from the ground surface
  node_real node_plug_tip_force;           // kips / kN: annulus force, tip at node k
  node_real node_plug_friction_above;      // kips / kN: down to node depth - enhanced end
  node_real node_plug_friction_enhanced;   // kips / kN: over the enhanced end above node k
  node_real node_plug_friction_increment;  // kips / kN: growth from node k-1 to k
  node_real node_plug_friction_used;       // kips / kN: mobilised with the tip at node k
  // Per sublayer, the tangent of the sand interface friction angle phi - 5
  // (the plug friction and the API RP 2A, ICP/MTD and UWA sand rules) and
  // the adhesion factor of the clay plug friction, each with the angle or
  // psi it was computed for: the tip of every method asks for them again.
  array1<kept_value, max_sublayers> interface_tangent;
  array1<kept_value, max_sublayers> plug_adhesion_factor;
  array1<cpt_clay_kept_values, max_sublayers> cpt_clay_values;
  array1<end_bearing_kept_values, max_sublayers> end_bearing_values;
  // The cone resistance of every sublayer (bearing_cone_resistance), ksf /
  // kPa, for the tip of the latest call of a CPT method or the user method:
  // its end bearing and its tip forces ask for each one.
  sublayer_real sublayer_bearing_cone;
  // Tip capacity: full-section forces and their averages over the tip zone.
  pair_real full_tip_force_pair;              // kips / kN
  sublayer_real sublayer_tip_force_integral;  // kip-ft / kN-m
  sublayer_real sublayer_max_tip_force;       // kips / kN
  sublayer_real sublayer_max_force_integral;  // kip-ft / kN-m
  sublayer_real tip_force_integral_sum;       // kip-ft / kN-m: integrals of sublayers 1 ... i
  sublayer_real max_force_integral_sum;       // kip-ft / kN-m: integrals of sublayers 1 ... i
  node_real node_tip_average;                 // kips / kN: averaged and limited
  node_real node_tip_average_max;             // kips / kN: averaged maximum
  array1<tip_zone_averages, method_count> tip_zone_kept;  // by method code
  // Common side-resistance steps (FHWA keeps its own copies).
  array1<double, max_nodes> node_max_friction;  // ksf / kPa: limit of node k
  array1<double, max_nodes> increment_limit;    // kips / kN: limit of the increment ending at k
  // FHWA side resistance: its own pair and node arrays, and the last adhesion factor read.
  pair_real fhwa_unit_friction_pair;      // ksf / kPa
  node_real fhwa_node_max_friction;       // ksf / kPa: limit of node k
  node_real fhwa_segment_resistance;      // kips / kN: increment ending at node k
  node_real fhwa_segment_max_resistance;  // kips / kN: its limit
  double adhesion_factor;                 // -: result of the last adhesion chart
  // Revised Lambda: means over the depth of each node and per-sublayer integrals.
  node_real lambda_mean_stress;                // ksf / kPa
  node_real lambda_mean_cohesion;              // ksf / kPa
  node_real lambda_node_max_friction;          // ksf / kPa: limit of node k
  sublayer_real lambda_equivalent_cohesion;    // ksf / kPa: su, or K sigma' tan(phi) in sand
  sublayer_real lambda_stress_integral;        // ksf-ft / kPa-m
  sublayer_real lambda_cohesion_integral;      // ksf-ft / kPa-m
  sublayer_real lambda_stress_integral_sum;    // ksf-ft / kPa-m: integrals of sublayers 1 ... i
  sublayer_real lambda_cohesion_integral_sum;  // ksf-ft / kPa-m: integrals of sublayers 1 ... i
};

}  // namespace korvu
