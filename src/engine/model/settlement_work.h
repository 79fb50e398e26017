#pragma once
// Arrays and values that one routine of the settlement subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "engine/model/array.h"
#include "engine/model/records.h"

namespace korvu {

inline constexpr int max_tz_curves = 490;              // curve slots of the t-z curve set
inline constexpr int tz_curve_points = 10;             // points of every t-z curve
inline constexpr int max_qw_points = 50;               // slots of the tip q-w curve (10 used)
inline constexpr int max_pile_sections = 50;           // section points of the pile stiffness
inline constexpr int max_assumed_tip_movements = 100;  // load-step slots

// The t-z curves of the load-transfer analysis, in its own units: English
// inches and psi, SI metres and kPa. Point 1 of every curve is (0, 0).
struct tz_curve_set {
  array1<int, max_tz_curves> tz_curve_id;                           // the slot number
  array1<int, max_tz_curves> tz_point_count;                        // always 10
  array2<double, tz_curve_points, max_tz_curves> tz_load_transfer;  // psi / kPa (point, slot)
  array2<double, tz_curve_points, max_tz_curves> tz_movement;       // in / m (point, slot)
  array1<double, max_tz_curves> tz_curve_depth;                     // in / m below the pile head
  array1<int, max_tz_curves> tz_soil_code;                          // 2 clay form, else sand form
  array1<double, max_tz_curves> tz_max_friction;                    // psi / kPa: peak load transfer
  array1<double, max_tz_curves> tz_friction_angle;                  // degrees
  int tz_curve_count;                                               // slots in use
};

// The q-w curve of the pile tip.
struct qw_curve {
  array1<double, max_qw_points> qw_load;      // lb / kN
  array1<double, max_qw_points> qw_movement;  // in / m
  int qw_point_count;                         // always 10
};

// The axial stiffness along the pile, linear between its section points.
struct pile_sections {
  array1<double, max_pile_sections> section_depth;  // in / m from the pile head along the pile
  array1<double, max_pile_sections> section_ae;     // lb / kN
  int section_count;                                // section points in use
};

// One point of the load-settlement curve per load step.
struct settlement_results {
  array1<double, max_assumed_tip_movements> assumed_tip_movement;  // in / m
  array1<double, max_assumed_tip_movements> tip_load;              // lb / kN
  array1<double, max_load_steps> top_load;                         // lb / kN
  array1<double, max_load_steps> top_movement;                     // in / m
  int tip_movement_count;                                          // load steps
  int segment_count;                                               // pile segments
};

struct settlement_work {
  tz_curve_set curves;
  // The analysis curve where the scan by depth for the mid-point of segment
  // i stops (tz_curve_scan_stop), found once before the load steps.
  array1<int, max_tz_curves> segment_curve;
  qw_curve tip_curve;
  pile_sections sections;
  settlement_results results;
};

}  // namespace korvu
