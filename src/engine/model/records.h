#pragma once
// The shared records of a run: settings and counts, the pile, the soil
// profile, the CPT data, the inputs of the load-transfer analysis, the unit
// texts of the report and the file names. All are plain trivial structs,
// zero when the library is loaded and never cleared as a whole: a call
// refills only what it reads or recomputes.
//
// Units are given as English / SI.
#include "engine/model/array.h"
#include "engine/model/methods.h"

namespace korvu {

inline constexpr int max_soil_rows = 80;
inline constexpr int soil_column_count = 19;
inline constexpr int max_cpt_points = 1000;
inline constexpr int max_tz_print_depths = 100;
inline constexpr int max_area_rows = 100;
inline constexpr int max_tz_mod_rows = 100;
inline constexpr int max_user_tip_movements = 23;
inline constexpr int max_sublayers = 500;
inline constexpr int max_nodes = 500;
inline constexpr int max_load_steps = 20;

struct run_settings {
  int unit_system;                               // 1 English, 2 SI
  int print_interval;                            // k: table rows at nodes 1, 1+k, ... and the last
  array1<int, method_count, flag> method_flags;  // 1 = selected
  int cpt_methods_enabled;                       // 1 = run NGI, ICP/MTD, Fugro, UWA in pass 2
  int tz_method;                                 // flag order: method feeding the load transfer
  int lrfd_output_option;                        // 0 unfactored per-method slot, 1 factored
  int load_type;                                 // 1 tension, 0 compression
  double tension_factor;                         // -: reduction factor for tension loading
  int clay_drained;                              // 1 drained clay (CPT clay end bearing)
  int plug_option;                               // 0 computed, 1 plugged, 2 unplugged
  int long_pile_option;                          // 1 = USACE long-pile option
  int critical_depth_option;                     // 0 by diameters, 1 by stress, 2 user's depth
  double critical_depth;                         // ft / m
  double water_table_depth;                      // ft / m; 99999.0 = none found
  int method_code;                               // code order of the tip computation running
  int analysis_pass;                             // 1 or 2
  int sublayer_count;                            // at most 500
  int node_count;                                // pile nodes
  int printed_node_count;                        // rows of every capacity table, segments
  double depth_increment;                        // ft / m: length_increment x cos(batter_angle)
};

struct pile_description {
  int pile_type;                // 1..7
  int pile_end_closed;          // 0 open-ended, 1 closed-ended
  double outer_diameter;        // in / mm (m in SI once the load transfer starts)
  double shaft_inner_diameter;  // in / mm (m in SI once the load transfer starts)
  double end_inner_diameter;    // in / mm: inside diameter of the enhanced end
  double enhanced_end_length;   // ft / m
  double pile_modulus;          // psi / kPa
  double pile_length;           // ft / m: total as read, embedded after the input echo
  double stickup_length;        // ft / m
  double batter_angle;          // degrees as read, radians after the input echo
  double taper_angle;           // degrees
  double tip_area;              // ft2 / m2 (read in in2 / m2)
  double constant_area;         // in2 / m2
  double zero_friction_depth;   // ft / m
  double length_increment;      // ft / m
};

// Columns of soil_props.
enum soil_column : int {
  soil_type_code = 1,             // 1.0 sand, 2.0 clay, 3.0 silt
  soil_earth_pressure_coeff = 2,  // K; 0 = assumed
  soil_unit_weight = 3,           // pcf / kN/m3
  soil_friction_angle = 4,        // degrees; 0 = from the blow count
  soil_nq = 5,                    // 0 = assumed
  soil_max_friction = 6,          // ksf / kPa; 9999999.0 = no limit
  soil_max_bearing = 7,           // ksf / kPa; 9999999.0 = no limit
  soil_su = 8,                    // ksf / kPa
  soil_su_remolded = 9,           // ksf / kPa
  soil_blow_count = 10,           // SPT N; yield stress ratio of clay with CPT data
  soil_pi = 11,                   // %; negative = no data
  soil_qc = 12,                   // psf / kPa; below 1.0E-5 = not given
  soil_user_friction = 13,        // psf / kPa
  soil_user_bearing = 14,         // psf / kPa
  soil_lrfd_friction = 15,        // -
  soil_lrfd_bearing = 16,         // -
  soil_case_or_movement = 17,     // FHWA adhesion case / USACE tip movement (in / m)
  soil_tz_peak_movement = 18,     // in / m; 0 = 1 % of the outer diameter
  soil_tz_residual_ratio = 19,    // -; 0 = 0.9
};

struct soil_table {
  int soil_row_count;                        // at most 80
  double soil_profile_bottom;                // ft / m
  array1<double, max_soil_rows> soil_depth;  // ft / m
  array2<double, max_soil_rows, soil_column_count, int, soil_column> soil_props;
  array1<int, max_soil_rows> no_friction_limit_flag;  // 1 = column 6 replaced
  array1<int, max_soil_rows> no_bearing_limit_flag;   // 1 = column 7 replaced
};

struct cpt_table {
  int cpt_point_count;                       // at most 1000
  array1<double, max_cpt_points> cpt_depth;  // ft / m
  array1<double, max_cpt_points> cpt_qc;     // psf / kPa
  // Whether cpt_depth(1 .. cpt_point_count) never decrease, noted whenever
  // the points are read (note_cpt_depth_order): the look-up then finds a
  // depth by halving the table instead of scanning it from the first point.
  bool cpt_depths_in_order;
};

struct load_transfer_input {
  int tz_print_count;                                      // at most 100
  array1<double, max_tz_print_depths> tz_print_depth;      // ft / m
  int area_option;                                         // 0 from the pile, 1 constant, 2+ table
  int area_row_count;                                      // at most 100
  array1<double, max_area_rows> area_distance;             // ft / m from the pile head
  array1<double, max_area_rows> area_value;                // in2 / m2
  int tz_mod_flag;                                         // 1 = multipliers given
  int tz_mod_count;                                        // at most 100
  array1<double, max_tz_mod_rows> tz_mod_depth;            // ft / m
  array1<double, max_tz_mod_rows> tz_mod_load_factor;      // -
  array1<double, max_tz_mod_rows> tz_mod_movement_factor;  // -
  int user_tip_movement_flag;                              // 1 = tip movements given
  int user_tip_movement_count;                             // at most 20 are used
  array1<double, max_user_tip_movements> user_tip_movement;  // in / m
  int qw_mod_flag;                                           // 1 = q-w factors given
  double qw_load_factor;                                     // -
  double qw_movement_factor;                                 // -
};

struct unit_labels {
  fixed_text<3> unit_length;        // "FT." / "M. "
  fixed_text<3> unit_small_length;  // "IN." / "MM."
  fixed_text<3> unit_force;         // "KIP" / "KN."
  fixed_text<3> unit_stress;        // "KSF" / "KPA"
  fixed_text<7> unit_weight;        // "LB/FT^3" / "KN/M^3 "
  fixed_text<3> unit_area;          // "IN2" / "M2 "
};

// The English texts for unit_system 1, the SI texts for any other value.
void set_unit_labels(unit_labels& labels, int unit_system);

struct run_names {
  fixed_text<12> version_string;    // record 1 of names.dat
  fixed_text<255> input_file_name;  // "ucheck" until names.dat replaces it
  fixed_text<255> output_file_name;
  fixed_text<255> plot_file_name;
  fixed_text<255> cpt_file_name;
  array1<fixed_text<255>, 3> title_lines;  // title, designer, job number
};

}  // namespace korvu
