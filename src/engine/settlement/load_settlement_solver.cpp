// The load-settlement solver: the report and analysis t-z curves, the pile
// stiffness, the tip curve and, for each assumed tip movement, the load and
// movement of every segment from the tip up to the head.
#include "engine/settlement/load_settlement_solver.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/format/layout_writer.h"
#include "engine/model/pile_counts.h"
#include "engine/model/sp.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

constexpr record_layout tip_heading_layout{
    "(/, /, /, 8X, 'TIP   LOAD', 8X, 'TIP MOVEMENT', /, 12X, A3, 15X, A3, /)"};
constexpr record_layout tip_point_layout{"(E18.4, E19.4)"};
constexpr record_layout segment_layout{"(3X, E10.3, 3X, E10.3, 3X, E10.3)"};
constexpr record_layout no_settling_layout{
    "(/, /, 10X, 'COMPUTATION DOES NOT PROCEED BECAUSE THE MOVEMENT OF PILE SEGMENT ', I4, /, 10X, '(COUNTED FROM THE TIP) DID NOT CONVERGE WITHIN ', I5, ' ITERATIONS', /, 10X, 'AT THE TIP MOVEMENT ', E10.3, 1X, A3)"};

// The mid-point movement of a segment has settled when it changes by no more.
constexpr double movement_tolerance = 1.0E-4_sp;  // in / m
// Repetitions of one segment's iteration before the run stops.
constexpr int max_settlement_repetitions = 10000;

// Default tip movements of the load steps, inches.
constexpr std::array<double, 13> default_tip_movement_in = {
    0.0001_sp, 0.001_sp, 0.005_sp, 0.01_sp, 0.02_sp, 0.05_sp, 0.08_sp,
    0.1_sp,    0.2_sp,   0.5_sp,   0.8_sp,  1.0_sp,  2.0_sp};

// ft * 12 = in (English); m unchanged.
double analysis_length(const engine_state& s, double length) {
  return english_units(s) ? length * 12.0_sp : length;
}

// Report curve set: for every pair of soil rows (i, i+1) at least 0.11 apart,
// three curves below the surface at
//   top    d(i) + delta,            phi linear between the rows
//   middle (d(i) + d(i+1)) / 2,     phi = (phi(i) + phi(i+1)) / 2
//   bottom d(i+1) - delta,          phi linear between the rows
// with delta = 0.5 in (0.5 / 12 ft) or 0.01 m; soil code 1 when both rows
// are sand, 2 when both are clay, else 3; tz_curve_depth = (depth + s) in
// analysis units.
void lay_out_report_curves(engine_state& s, const segment_geometry& g) {
  const soil_table& soil = s.soil;
  tz_curve_set& c = s.settlement_own.curves;
  const double delta = english_units(s) ? 0.5_sp / 12.0_sp : 0.01_sp;
  int k = 0;
  for (int i = 1; i <= soil.soil_row_count - 1; ++i) {
    const double d1 = soil.soil_depth(i);
    const double d2 = soil.soil_depth(i + 1);
    if (!(d2 - d1 >= min_layer_thickness)) continue;
    const double phi1 = soil.soil_props(i, soil_friction_angle);
    const double phi2 = soil.soil_props(i + 1, soil_friction_angle);
    const double type1 = soil.soil_props(i, soil_type_code);
    const double type2 = soil.soil_props(i + 1, soil_type_code);
    int code = 3;
    if (type1 == 1.0_sp && type2 == 1.0_sp) code = 1;
    if (type1 == 2.0_sp && type2 == 2.0_sp) code = 2;
    const double top = d1 + delta;
    const double bottom = d2 - delta;
    const std::array<double, 3> depths = {top, (d1 + d2) / 2.0_sp, bottom};
    const std::array<double, 3> angles = {phi1 + (phi2 - phi1) * (top - d1) / (d2 - d1),
                                          (phi1 + phi2) / 2.0_sp,
                                          phi1 + (phi2 - phi1) * (bottom - d1) / (d2 - d1)};
    for (int m = 0; m < 3; ++m) {
      ++k;
      c.tz_curve_depth(k) = analysis_length(s, depths[m] + g.stickup_vertical);
      c.tz_soil_code(k) = code;
      c.tz_friction_angle(k) = angles[m];
    }
  }
  c.tz_curve_count = k;
}

// Each report curve at dg = tz_curve_depth - s (below the surface) with
// tmax = unit_friction_at_depth(dg) and the code and angle of its layer.
// The curves lie layer by layer from the top down: one walk of the depth
// look-ups serves them all.
void build_report_curves(engine_state& s, const segment_geometry& g) {
  tz_curve_set& c = s.settlement_own.curves;
  const double stickup = analysis_length(s, g.stickup_vertical);
  depth_walk walk;
  for (int k = 1; k <= c.tz_curve_count; ++k) {
    const double d = record_depth(s, c.tz_curve_depth(k) - stickup);
    build_tz_curve(s, k, d, unit_friction_at_record_depth(s, d, walk), c.tz_soil_code(k),
                   c.tz_friction_angle(k), walk);
  }
}

// The report curves to the report and the plot file; depths printed below
// the surface: tz_curve_depth / 12 - s (ft) or tz_curve_depth - s (m).
void print_report_curves(engine_state& s, const segment_geometry& g) {
  const tz_curve_set& c = s.settlement_own.curves;
  const bool english = english_units(s);
  s.files.place = start_of(report_section::tz_curves);
  write_tz_curve_heading(s);
  write_list(s.files.plot, {c.tz_curve_count});
  for (int n = 1; n <= c.tz_curve_count; ++n) {
    const double depth = english ? c.tz_curve_depth(n) / 12.0_sp - g.stickup_vertical
                                 : c.tz_curve_depth(n) - g.stickup_vertical;
    s.files.place.number = n;
    s.files.place.depth = depth;
    write_tz_curve_header_to_both(s, n, depth);
    write_tz_curve_points(s, n);
  }
}

// Analysis curves k = 1 .. N at v(k) = (k - 1) * lv / (N - 1) below the
// surface (ground surface to tip), tz_curve_depth = v + s; tmax = 0 for the
// ground-surface curve of a pile with stick-up. Returns v(N), in / m. The
// curves deepen with k: one walk of the depth look-ups serves them all.
double build_analysis_curves(engine_state& s, const segment_geometry& g) {
  tz_curve_set& c = s.settlement_own.curves;
  const int n = g.segment_count;
  const bool stickup_present = s.pile.stickup_length > 1.0E-6_sp;
  const double stickup = analysis_length(s, g.stickup_vertical);
  c.tz_curve_count = n;
  depth_walk walk;
  double v = 0.0_sp;
  for (int k = 1; k <= n; ++k) {
    v = analysis_length(s, (k - 1) * g.tip_depth / (n - 1));
    c.tz_curve_depth(k) = v + stickup;
    const double d = record_depth(s, v);
    const double tmax =
        (k == 1 && stickup_present) ? 0.0_sp : unit_friction_at_record_depth(s, d, walk);
    build_tz_curve(s, k, d, tmax, soil_code_at_record_depth(s, d, walk),
                   friction_angle_at_record_depth(s, d, walk), walk);
  }
  return v;
}

// Area option below 2: AE = A * pile_modulus at 0 and TL, with A the constant
// area (in2 / m2) when above 1.0E-5, else the tip area (ft2 * 144 = in2; m2)
// when above 1.0E-5, else 0.7854 * (D * D - Di * Di).
// Area option 2 or more: AE(j) = area_value(j) * pile_modulus at the
// distance area_distance(j) (ft * 12 = in; m) from the head.
void build_pile_sections(engine_state& s, const segment_geometry& g) {
  pile_sections& p = s.settlement_own.sections;
  const pile_description& pile = s.pile;
  const load_transfer_input& in = s.transfer;
  if (in.area_option < 2) {
    double area = 0.0_sp;
    if (pile.constant_area > 1.0E-5_sp) {
      area = pile.constant_area;
    } else if (pile.tip_area > 1.0E-5_sp) {
      area = english_units(s) ? pile.tip_area * 144.0_sp : pile.tip_area;
    } else {
      const double d = pile.outer_diameter;
      const double di = pile.shaft_inner_diameter;
      area = 0.7854_sp * (d * d - di * di);
    }
    const double ae = area * pile.pile_modulus;
    p.section_count = 2;
    p.section_depth(1) = 0.0_sp;
    p.section_ae(1) = ae;
    p.section_depth(2) = g.total_length;
    p.section_ae(2) = ae;
    return;
  }
  p.section_count = in.area_row_count;
  for (int j = 1; j <= in.area_row_count; ++j) {
    p.section_depth(j) = analysis_length(s, in.area_distance(j));
    p.section_ae(j) = in.area_value(j) * pile.pile_modulus;
  }
}

// The tip curve to the report (with its heading) and the plot file; loads
// in kips (lb / 1000) or kN.
void print_qw_curve(engine_state& s) {
  const qw_curve& q = s.settlement_own.tip_curve;
  const unit_labels& u = s.labels;
  const bool english = english_units(s);
  s.files.place = start_of(report_section::tip_curve);
  write_layout(s.files.report, tip_heading_layout,
               {u.unit_force.view(), english ? u.unit_small_length.view() : u.unit_length.view()});
  for (int p = 1; p <= q.qw_point_count; ++p) {
    s.files.place.number = p;
    const double load = english ? q.qw_load(p) / 1000.0_sp : q.qw_load(p);
    write_record_to_both<tip_point_layout>(s.files.report, s.files.plot, load, q.qw_movement(p));
  }
}

// The 13 default tip movements (in; / 39.37 in SI) or the user's, as given.
void set_assumed_tip_movements(engine_state& s) {
  settlement_results& r = s.settlement_own.results;
  const load_transfer_input& in = s.transfer;
  if (in.user_tip_movement_flag > 0) {
    r.tip_movement_count = in.user_tip_movement_count;
    for (int j = 1; j <= r.tip_movement_count; ++j) {
      r.assumed_tip_movement(j) = in.user_tip_movement(j);
    }
  } else {
    r.tip_movement_count = static_cast<int>(default_tip_movement_in.size());
    for (int j = 1; j <= r.tip_movement_count; ++j) {
      const double w = default_tip_movement_in[j - 1];
      r.assumed_tip_movement(j) = english_units(s) ? w : w / 39.37_sp;
    }
  }
  write_list(s.files.plot, {r.tip_movement_count});
}

[[noreturn]] void stop_unsettled(engine_state& s, int segment, double tip_movement) {
  const bool english = english_units(s);
  const std::string_view unit =
      english ? s.labels.unit_small_length.view() : s.labels.unit_length.view();
  write_layout(s.files.report, no_settling_layout,
               {segment, max_settlement_repetitions, tip_movement, unit});
  throw run_stopped("the movement of pile segment " + std::to_string(segment) +
                    " did not converge within " + std::to_string(max_settlement_repetitions) +
                    " iterations at the tip movement " + std::to_string(tip_movement) + " " +
                    std::string(unit));
}

// Segment i of a load step, from the load P and movement W at its lower end.
struct segment_state {
  double transferred;   // lb / kN: F, load transferred along the segment
  double mid_load;      // lb / kN: Pm, load at the mid-point
  double mid_movement;  // in / m: wm, movement at the mid-point
};

// What every load step takes for segment i, found once for all of them: the
// stiffness AE at its mid-point, the mid-point's distance as the plot file
// prints it (x / 12 ft in English), formatted once, whether it lies below
// the zero-friction depth, and the t-z look-up at its depth, whose scans are
// carried from each look-up to the next.
struct segment_record {
  double ae;  // lb / kN
  formatted_field_of<segment_layout, 0> distance;
  bool transfers;  // x >= zero_friction_depth
  tz_depth_lookup transfer;
  // The load (kips / kN) and movement at the mid-point in the load step
  // being solved, as the plot file prints them.
  double plotted_load;
  double plotted_movement;
};

// Segment i has its mid-point at the depth y = H - (i - 0.5) * dv below the
// head and at the distance x = TL - (i - 0.5) * dl along the pile, where the
// stiffness is AE; starting from w = W:
//   t  = t-z look-up at (y, w), 0 where x < zero_friction_depth,
//   F  = 3.1416 * D * dl * t                 (load transferred, lb / kN)
//   Pm = P + F / 2                           (load at the mid-point)
//   wm = W + ((P + Pm) / 2) * (dl / 2) / AE  (movement at the mid-point)
// repeated with w = wm until |wm - w| <= 1.0E-4; the run stops when that
// takes more than max_settlement_repetitions (w0 the step's tip movement).
// shaft_area = 3.1416 * D * dl, the product F starts with, is the same for
// every segment and step.
segment_state settle_segment(engine_state& s, segment_record& segment, double shaft_area, double dl,
                             int i, double load, double movement, double w0) {
  double w = movement;
  segment_state r{0.0_sp, 0.0_sp, 0.0_sp};
  for (int repetition = 0;; ++repetition) {
    const double t = segment.transfers ? tz_load_transfer(segment.transfer, w) : 0.0_sp;
    r.transferred = shaft_area * t;
    r.mid_load = load + r.transferred / 2.0_sp;
    r.mid_movement = movement + ((load + r.mid_load) / 2.0_sp) * (dl / 2.0_sp) / segment.ae;
    if (!(std::fabs(r.mid_movement - w) > movement_tolerance)) return r;
    if (repetition == max_settlement_repetitions) stop_unsettled(s, i, w0);
    w = r.mid_movement;
  }
}

// The curve where the scan by depth stops for each segment's mid-point. The
// mid-points deepen from the head segment (N) down to the tip segment (1),
// so each scan starts where the one above it stopped; the same curves as a
// scan from the first curve for every segment.
void locate_segment_curves(engine_state& s, const segment_geometry& g) {
  const tz_curve_set& c = s.settlement_own.curves;
  int k = 1;
  double previous = 0.0_sp;
  for (int i = g.segment_count; i >= 1; --i) {
    const double y = segment_midpoint_depth(g, i);
    if (i == g.segment_count || !(y >= previous)) k = 1;
    k = tz_curve_scan_stop(c, y, k);
    s.settlement_own.segment_curve(i) = k;
    previous = y;
  }
}

std::vector<segment_record> prepare_segments(const engine_state& s, const segment_geometry& g) {
  const bool english = english_units(s);
  const double zero_friction = analysis_length(s, s.pile.zero_friction_depth);
  const tz_curve_set& curves = s.settlement_own.curves;
  std::vector<segment_record> segments;  // segments[i - 1] is segment i
  segments.reserve(static_cast<std::size_t>(g.segment_count));
  for (int i = 1; i <= g.segment_count; ++i) {
    const double x = segment_midpoint_distance(g, i);
    const double x_out = english ? x / 12.0_sp : x;
    const double y = segment_midpoint_depth(g, i);
    segments.push_back({section_ae_at(s, x), format_field<segment_layout, 0>(x_out),
                        !(x < zero_friction),
                        tz_lookup_at_depth(curves, s.settlement_own.segment_curve(i), y), 0.0_sp,
                        0.0_sp});
  }
  return segments;
}

// One load step from the tip (P = Q0, W = w0) up to the head, segment by
// segment (settle_segment), each written to the plot file at its mid-point
// (x / 12 ft, Pm / 1000 kips in English); after each
//   W := W + dl * Pm / AE,  P := P + F.
// The records are written once the step is solved: each segment waits on
// the divisions of the one below it, while the records depend on each
// other not at all, so that the processor formats several at a time
// rather than one in each segment's wait.
void run_load_step(engine_state& s, const segment_geometry& g,
                   std::vector<segment_record>& segments, int j) {
  settlement_results& r = s.settlement_own.results;
  const bool english = english_units(s);
  const double dl = g.segment_length;
  const double shaft_area = 3.1416_sp * s.pile.outer_diameter * dl;
  const double w0 = r.assumed_tip_movement(j);
  const double q0 = qw_load_at(s, w0);
  r.tip_load(j) = q0;
  double load = q0;
  double movement = w0;
  s.files.place = start_of(report_section::load_distribution);
  s.files.place.number = j;
  for (int i = 1; i <= g.segment_count; ++i) {
    s.files.place.segment = i;
    segment_record& segment = segments[i - 1];
    const double ae = segment.ae;
    const segment_state seg = settle_segment(s, segment, shaft_area, dl, i, load, movement, w0);
    segment.plotted_load = english ? seg.mid_load / 1000.0_sp : seg.mid_load;
    segment.plotted_movement = seg.mid_movement;
    movement = movement + dl * seg.mid_load / ae;
    load = load + seg.transferred;
  }
  for (int i = 1; i <= g.segment_count; ++i) {
    s.files.place.segment = i;
    const segment_record& segment = segments[i - 1];
    write_record<segment_layout>(s.files.plot, segment.distance, segment.plotted_load,
                                 segment.plotted_movement);
  }
  r.top_load(j) = load;
  r.top_movement(j) = movement;
}

}  // namespace

// c = cos(batter_angle), s = c * stickup_length, lv = c * pile_length,
// TL = (stickup_length + pile_length) * 12 (in) or m, H = c * TL,
// dl = TL / N, dv = H / N.
segment_geometry settlement_geometry(const engine_state& s, int segment_count) {
  const pile_description& pile = s.pile;
  segment_geometry g{};
  g.cos_batter = std::cos(pile.batter_angle);
  g.stickup_vertical = g.cos_batter * pile.stickup_length;
  g.tip_depth = g.cos_batter * pile.pile_length;
  g.total_length = analysis_length(s, pile.stickup_length + pile.pile_length);
  g.total_height = g.cos_batter * g.total_length;
  g.segment_count = segment_count;
  g.segment_length = g.total_length / segment_count;
  g.segment_height = g.total_height / segment_count;
  return g;
}

double segment_midpoint_depth(const segment_geometry& g, int i) {
  return g.total_height - (i - 0.5_sp) * g.segment_height;
}

double segment_midpoint_distance(const segment_geometry& g, int i) {
  return g.total_length - (i - 0.5_sp) * g.segment_length;
}

int settlement_segment_count(const engine_state& s) {
  return printed_row_count(count_increments(s.pile.pile_length, s.pile.length_increment),
                           s.run.print_interval);
}

void solve_load_settlement(engine_state& s, int print_switch) {
  set_unit_labels(s.labels, s.run.unit_system);
  settlement_results& r = s.settlement_own.results;
  r.segment_count = s.run.printed_node_count;
  const segment_geometry g = settlement_geometry(s, r.segment_count);
  lay_out_report_curves(s, g);
  if (!english_units(s)) {
    // Millimetres to metres, once per run: the verification curves that
    // follow see the diameters in metres too.
    s.pile.outer_diameter = s.pile.outer_diameter / 1000.0_sp;
    s.pile.shaft_inner_diameter = s.pile.shaft_inner_diameter / 1000.0_sp;
  }
  build_report_curves(s, g);
  if (print_switch == 1) print_report_curves(s, g);
  const double tip_depth = build_analysis_curves(s, g);
  build_pile_sections(s, g);
  generate_qw_curve(s, tip_depth);
  print_qw_curve(s);
  set_assumed_tip_movements(s);
  locate_segment_curves(s, g);
  std::vector<segment_record> segments = prepare_segments(s, g);
  for (int j = 1; j <= r.tip_movement_count; ++j) run_load_step(s, g, segments, j);
}

}  // namespace korvu
