#pragma once
// The load-settlement solver and the look-ups it iterates with, in the
// analysis units of the settlement analysis (English inches, psi, pounds;
// SI metres, kPa, kN).
#include <limits>
#include <span>

#include "engine/model/state.h"

namespace korvu {

// The pile as the solver divides it: N segments of equal length over the
// total length from the head to the tip, stick-up included.
struct segment_geometry {
  double cos_batter;        // -: cos(batter_angle)
  double stickup_vertical;  // ft / m: s = cos_batter * stickup_length
  double tip_depth;         // ft / m: lv = cos_batter * pile_length, tip below the surface
  double total_length;      // in / m: TL = stickup_length + pile_length, along the pile
  double total_height;      // in / m: H = cos_batter * TL
  int segment_count;        // N
  double segment_length;    // in / m: dl = TL / N
  double segment_height;    // in / m: dv = H / N
};

segment_geometry settlement_geometry(const engine_state& s, int segment_count);

// x = TL - (i - 0.5) * dl: mid-point of segment i (1 at the tip) from the head, in / m.
double segment_midpoint_distance(const segment_geometry& g, int i);

// The printed rows of the capacity tables, which are the segments of the
// settlement analysis, from the embedded length, the length increment and
// the print interval: with m = int(pile_length / length_increment + 1.0E-6)
// and k = print_interval, c = (m + k) div k, and c + 1 rows when
// (c - 1) * k + 1 < m + 1, else c.
int settlement_segment_count(const engine_state& s);

// y = H - (i - 0.5) * dv: mid-point of segment i below the head, vertically, in / m.
double segment_midpoint_depth(const segment_geometry& g, int i);

// t of the analysis curves at the vertical depth y below the pile head and
// the movement w, psi / kPa: the curves are scanned by depth from the first,
// and t is taken at the curve where the scan stops (tz_curve_scan_stop) and
// the one above it (tz_depth_lookup).
double tz_load_transfer_at(const engine_state& s, double y, double w);
// The curve k at which the scan by depth for y stops: the first from `first`
// on (1 <= first <= tz_curve_count) whose depth is y or more, else the last.
// A scan for a deeper y never stops before the curve of a shallower one, so
// a caller that asks for y in rising order may start each scan where the
// previous one stopped.
int tz_curve_scan_stop(const tz_curve_set& c, double y, int first);
// Where the scan of one curve's points for a movement w may start: every
// point before `point` has a movement below `below` or none at all (not a
// number), so for w > below a scan from the first point would pass over
// them. A look-up leaves the place where its scan stopped.
struct tz_point_scan {
  int point = 1;
  double below = -std::numeric_limits<double>::infinity();
};
// The scans of the two curves a look-up reads: the curve where the scan by
// depth stopped and the one above it.
struct tz_point_scans {
  tz_point_scan above;
  tz_point_scan at;
};
// The ten points of one curve, read in place: its slot is checked once, when
// the view is taken, and the look-ups of every load step then read the
// points without a check each.
struct tz_curve_view {
  std::span<const double, tz_curve_points> movement;       // in / m
  std::span<const double, tz_curve_points> load_transfer;  // psi / kPa
  double z(int p) const { return movement[p - 1]; }        // point p = 1 .. 10
  double t(int p) const { return load_transfer[p - 1]; }
};
tz_curve_view view_of_curve(const tz_curve_set& c, int k);
// The look-up of t at one depth y, from the curve k where the scan by depth
// for y stopped: what depends on y alone (the rule, the curves and the depth
// differences of the interpolation) is found once by tz_lookup_at_depth, and
// each call of tz_load_transfer gives t at a movement w. The look-ups of one
// segment carry `scans` from one to the next: its movements seldom fall, so
// the scans of its curves start where the last ones stopped, with the
// answers of scans from the first point.
struct tz_depth_lookup {
  enum class rule {
    no_transfer,     // above curve 1 (in the stick-up): t = 0
    one_curve,       // on curve k, or below the last: its own t
    between_curves,  // between curves k-1 and k: linear in depth
  };
  rule how;
  tz_curve_view above;  // curve k-1 (curve k when there is none)
  tz_curve_view at;     // curve k
  double offset;        // in / m: y - depth(k-1)
  double spacing;       // in / m: depth(k) - depth(k-1)
  tz_point_scans scans;
};
tz_depth_lookup tz_lookup_at_depth(const tz_curve_set& c, int k, double y);
double tz_load_transfer(tz_depth_lookup& lookup, double w);
// Q of the tip q-w curve at the tip movement w0, lb / kN.
double qw_load_at(const engine_state& s, double w0);
// AE of the pile sections at the distance x from the head along the pile, lb / kN.
double section_ae_at(const engine_state& s, double x);

// Report curves (printed when print_switch is 1), analysis curves, pile
// sections, tip curve and the load steps; results in settlement_results.
void solve_load_settlement(engine_state& s, int print_switch);

}  // namespace korvu
