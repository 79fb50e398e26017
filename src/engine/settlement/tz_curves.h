#pragma once
// The load-transfer curves of the settlement analysis and the depth look-ups
// that feed them. Everything here works in the analysis units of the
// settlement analysis: English lengths, depths and movements in inches, unit
// load transfer in psi, forces in pounds; SI metres, kPa and kN. Depths are
// below the ground surface; the look-ups convert English inches to feet
// before comparing them with the depths of the soil table and the nodes.
#include <limits>

#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu {

// Consecutive soil rows closer than this (ft or m alike: the same number)
// are a layer boundary, never a layer.
inline constexpr double min_layer_thickness = 0.11_sp;

// Depth look-ups (depth below the ground surface, in / m).
double unit_friction_at_depth(const engine_state& s, double depth);   // psi / kPa
double peak_movement_at_depth(const engine_state& s, double depth);   // in / m
double residual_ratio_at_depth(const engine_state& s, double depth);  // -
int soil_code_at_depth(const engine_state& s, double depth);          // 1 sand, 2 clay, 3 silt
double friction_angle_at_depth(const engine_state& s, double depth);  // degrees

// The depth as the look-ups compare it with the depths of the soil table and
// the nodes: depth / 12 (in to ft) in English, unchanged (m) in SI.
double record_depth(const engine_state& s, double depth);

// Where the walks of the look-ups below stopped at the last depth asked for
// (ft / m). Every layer or pair of rows a walk passed over fails again at a
// depth as deep or deeper, so a look-up at such a depth starts where its
// walk stopped, and one at a shallower depth from the first again; the
// answers are those of walks from the first. A caller that builds curves
// from the surface down carries one walk through them; the node search
// starts from its last node wherever the depth lies.
struct depth_walk {
  double depth = -std::numeric_limits<double>::infinity();  // ft / m
  int layer_below = 1;    // the first layer whose bottom lies deeper (layer rule)
  int layer_reached = 1;  // the first layer whose bottom reaches the depth (soil code)
  int angle_pair = 1;     // the first row of the pair the friction angle is taken in
  int node = 2;           // the first node at or below the depth
};

// The same look-ups at a depth d below the ground surface already in ft / m,
// for a caller that holds the depth as the input gave it, with the walk it
// carries.
double unit_friction_at_record_depth(const engine_state& s, double d, depth_walk& walk);  // psi / kPa
double peak_movement_at_record_depth(const engine_state& s, double d, depth_walk& walk);  // in / m
double residual_ratio_at_record_depth(const engine_state& s, double d, depth_walk& walk);  // -
int soil_code_at_record_depth(const engine_state& s, double d, depth_walk& walk);
double friction_angle_at_record_depth(const engine_state& s, double d, depth_walk& walk);  // degrees

// The ten points of slot k of the t-z curve set, from tz_max_friction(k).
void generate_tz_curve_clay(engine_state& s, int k, double peak_movement, double residual_ratio);
void generate_tz_curve_sand(engine_state& s, int k, double peak_movement);
// Scales t and z of slot k by the user's factors at the depth.
void apply_tz_multipliers(engine_state& s, int k, double depth);

// One curve in slot k at the depth d below the ground surface (ft / m, as
// record_depth gives it): its peak load transfer, soil code and friction
// angle as the caller gives them, the form of its soil code, the user's
// multipliers; id k and ten points. The look-ups of its peak movement and
// residual ratio carry the caller's walk.
void build_tz_curve(engine_state& s, int k, double d, double max_friction, int soil_code,
                    double friction_angle, depth_walk& walk);

// The ten points of the tip q-w curve; tip_depth is the depth of the pile tip
// below the ground surface (in / m).
void generate_qw_curve(engine_state& s, double tip_depth);

// The t-z curve records: the heading and units to the report; the record of
// one curve's number, point count and depth below the surface (ft / m) to
// one stream; the ten points of slot k (t, z) to the report and the plot file.
void write_tz_curve_heading(engine_state& s);
void write_tz_curve_header(output_stream& out, int number, double depth);
// The same record to the report and the plot data file, formatted once.
void write_tz_curve_header_to_both(engine_state& s, int number, double depth);
void write_tz_curve_points(engine_state& s, int k);

// English runs (unit_system 1) work in inches and pounds, any other in metres and kN.
inline bool english_units(const engine_state& s) { return s.run.unit_system == 1; }

}  // namespace korvu
