#pragma once
// Arrays and values that one routine of the capacity subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "engine/model/analysis_arrays.h"
#include "engine/model/array.h"
#include "engine/model/records.h"

namespace korvu {

struct capacity_work {
  // Sublayer bottoms by cumulated thicknesses, for the searches by depth:
  // thickness(1) + ... + thickness(i), added in that order. Built whenever
  // sublayer_thickness is (sum_sublayer_thicknesses).
  sublayer_real cumulated_thickness;  // ft / m
  // Tip resistance and soil plug, for the method_code of the latest call.
  pair_real plug_unit_friction_pair;       // ksf / kPa: plug on the pile wall
  pair_real plug_friction_pair;            // kips / kN: cumulative from the ground surface
  node_real node_plug_tip_force;           // kips / kN: annulus force, tip at node k
  node_real node_plug_friction_above;      // kips / kN: down to node depth - enhanced end
  node_real node_plug_friction_enhanced;   // kips / kN: over the enhanced end above node k
  node_real node_plug_friction_increment;  // kips / kN: growth from node k-1 to k
  node_real node_plug_friction_used;       // kips / kN: mobilised with the tip at node k
  // Tip capacity: full-section forces and their averages over the tip zone.
  pair_real full_tip_force_pair;              // kips / kN
  sublayer_real sublayer_tip_force_integral;  // kip-ft / kN-m
  sublayer_real sublayer_max_tip_force;       // kips / kN
  sublayer_real sublayer_max_force_integral;  // kip-ft / kN-m
  sublayer_real tip_force_integral_sum;       // kip-ft / kN-m: integrals of sublayers 1 ... i
  sublayer_real max_force_integral_sum;       // kip-ft / kN-m: integrals of sublayers 1 ... i
  node_real node_tip_average;                 // kips / kN: averaged and limited
  node_real node_tip_average_max;             // kips / kN: averaged maximum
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
