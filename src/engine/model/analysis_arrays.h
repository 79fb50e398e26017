#pragma once
// The arrays of the analysis on its three grids: sublayers (slices of equal
// thickness depth_increment from the ground surface; sublayer i lies between
// node i and node i+1), pile nodes (equal spacing from the pile top) and the
// nine capacity methods. Each pass recomputes the elements up to the run's
// counts; elements beyond them keep older values.
#include "engine/model/array.h"
#include "engine/model/methods.h"
#include "engine/model/records.h"

namespace korvu {

// Ends of a sublayer in the pair arrays.
enum pair_end : int { pair_top = 1, pair_bottom = 2 };

using sublayer_real = array1<double, max_sublayers>;
using node_real = array1<double, max_nodes>;
using pair_real = array2<double, 2, max_sublayers, pair_end, int>;

struct sublayer_arrays {
  sublayer_real sublayer_top;             // ft / m
  sublayer_real sublayer_bottom;          // ft / m
  sublayer_real sublayer_thickness;       // ft / m (filled with the sublayers)
  sublayer_real sublayer_soil_type;       // code: 1 sand, 2 clay, 3 silt
  sublayer_real sublayer_k;               // -; 0.8 where the interpolated value is 0
  sublayer_real sublayer_unit_weight;     // pcf / kN/m3
  sublayer_real sublayer_friction_angle;  // degrees
  sublayer_real sublayer_nq;              // -
  sublayer_real sublayer_max_friction;    // ksf / kPa; 9999999.0 = no limit
  sublayer_real sublayer_max_bearing;     // ksf / kPa; 9999999.0 = no limit
  sublayer_real sublayer_su;              // ksf / kPa
  sublayer_real sublayer_su_remolded;     // ksf / kPa
  sublayer_real sublayer_blow_count;      // - (or yield stress ratio)
  sublayer_real sublayer_pi;              // %
  sublayer_real sublayer_qc;              // psf / kPa; below 1.0E-5 = not given
  sublayer_real sublayer_user_friction;   // ksf / kPa
  sublayer_real sublayer_user_bearing;    // ksf / kPa
  sublayer_real sublayer_lrfd_friction;   // -
  sublayer_real sublayer_lrfd_bearing;    // -
  sublayer_real adhesion_case_input;      // - (column 17 as FHWA adhesion case)
  sublayer_real tip_reference_movement;   // in / m (column 17 as USACE tip movement)
};

struct sublayer_pairs {
  pair_real effective_stress_pair;  // ksf / kPa
  pair_real limited_stress_pair;    // ksf / kPa: held constant below the critical depth
  pair_real unit_friction_pair;     // ksf / kPa: side method that ran last
  pair_real unit_bearing_pair;      // ksf / kPa: method_code
  pair_real tip_force_pair;         // kips / kN
};

struct node_arrays {
  node_real node_depth;                     // ft / m
  node_real node_unit_friction;             // ksf / kPa
  node_real node_unit_friction_used;        // ksf / kPa: after the node limit
  node_real side_resistance_increment;      // kips / kN: between nodes k-1 and k
  node_real node_side_resistance;           // kips / kN: cumulative
  node_real node_side_resistance_factored;  // kips / kN: with the LRFD friction factor
  node_real node_tip_capacity;              // kips / kN
  node_real node_tip_capacity_fhwa;         // kips / kN
  node_real node_tip_capacity_usace;        // kips / kN
  node_real node_tip_capacity_user;         // kips / kN
  node_real user_side_resistance;           // kips / kN
  node_real tip_factored_copy;              // kips / kN: Revised Lambda factored tip
  node_real fhwa_node_unit_friction;        // ksf / kPa
  node_real fhwa_side_resistance;           // kips / kN
  node_real lambda_node_unit_friction;      // ksf / kPa
  node_real lambda_side_resistance;         // kips / kN
  node_real node_plug_slip_length;          // ft / m
  node_real plug_slip_length_fhwa;          // ft / m
  node_real plug_slip_length_usace;         // ft / m
};

inline constexpr int max_friction_codes = 8;

struct method_results {
  // Unit side friction at the ends of each sublayer, ksf / kPa
  // (pair end, sublayer, method_code 1..8; code 3 is never written).
  array3<double, 2, max_sublayers, max_friction_codes, pair_end, int, code> method_friction_pairs;
  // 1 end bearing, 2 plug friction governs (node, method_code).
  array2<int, max_nodes, method_count, int, code> plug_state;
  // Side resistance and unit side friction of each method (node, method flag).
  array2<double, max_nodes, method_count, int, flag> method_side_resistance;     // kips / kN
  array2<double, max_nodes, method_count, int, flag> method_node_unit_friction;  // ksf / kPa

  node_real user_tip_saved;    // kips / kN
  node_real user_side_saved;   // kips / kN
  node_real ultimate_fhwa;     // kips / kN
  node_real ultimate_usace;    // kips / kN
  node_real ultimate_lambda;   // kips / kN
  node_real ultimate_user;     // kips / kN
  node_real ultimate_current;  // kips / kN: the pass-2 method being printed
};

}  // namespace korvu
