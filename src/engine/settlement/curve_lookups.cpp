// The look-ups of the settlement iteration: the load transfer of the analysis
// curves, the tip load of the q-w curve and the stiffness of the pile.
#include <algorithm>

#include "engine/model/sp.h"
#include "engine/settlement/load_settlement_solver.h"

namespace korvu {

namespace {

// t of one curve at w: linear between the points around w, t(1) below the
// first point, t(10) beyond the last. The scan stops at the first point p
// with z(p) > w or z(p) = w; it starts where `scan` allows and leaves there
// the point it stopped at. Inlined in the look-ups of every load step.
[[gnu::always_inline]] inline double curve_value_at(const tz_curve_view& curve, double w,
                                                   tz_point_scan& scan) {
  if (!(w > scan.below)) scan = tz_point_scan{};
  int p = scan.point;
  for (; p <= tz_curve_points; ++p) {
    const double z2 = curve.z(p);
    if (z2 > w || w == z2) break;
    scan.below = std::max(scan.below, z2);
  }
  scan.point = p;
  if (p > tz_curve_points) return curve.t(tz_curve_points);
  const double z2 = curve.z(p);
  if (w == z2) return curve.t(p);
  if (p == 1) return curve.t(1);
  const double z1 = curve.z(p - 1);
  const double t1 = curve.t(p - 1);
  return t1 + (w - z1) * (curve.t(p) - t1) / (z2 - z1);
}

}  // namespace

// The scan by depth stops at the first curve k, from `first` on, with
// depth(k) > y or depth(k) = y, or at the last curve.
int tz_curve_scan_stop(const tz_curve_set& c, double y, int first) {
  const int n = c.tz_curve_count;
  int k = first;
  while (k < n && !(c.tz_curve_depth(k) > y || c.tz_curve_depth(k) == y)) ++k;
  return k;
}

tz_curve_view view_of_curve(const tz_curve_set& c, int k) {
  return {c.tz_movement.column(k), c.tz_load_transfer.column(k)};
}

// At the curve k where the scan stopped: above curve 1 (in the stick-up)
// no transfer; on a curve, or below the last, the curve's own t; between
// curves k-1 and k the differences of
//   t = t(k-1) + (y - depth(k-1)) * (t(k) - t(k-1)) / (depth(k) - depth(k-1)).
tz_depth_lookup tz_lookup_at_depth(const tz_curve_set& c, int k, double y) {
  const double depth = c.tz_curve_depth(k);
  tz_depth_lookup lookup{tz_depth_lookup::rule::one_curve, view_of_curve(c, k),
                         view_of_curve(c, k), 0.0_sp, 0.0_sp, {}};
  if (depth > y) {
    if (k == 1) {
      lookup.how = tz_depth_lookup::rule::no_transfer;
      return lookup;
    }
    const double depth1 = c.tz_curve_depth(k - 1);
    lookup.how = tz_depth_lookup::rule::between_curves;
    lookup.above = view_of_curve(c, k - 1);
    lookup.offset = y - depth1;
    lookup.spacing = depth - depth1;
  }
  return lookup;
}

double tz_load_transfer(tz_depth_lookup& lookup, double w) {
  switch (lookup.how) {
    case tz_depth_lookup::rule::no_transfer:
      return 0.0_sp;
    case tz_depth_lookup::rule::one_curve:
      return curve_value_at(lookup.at, w, lookup.scans.at);
    case tz_depth_lookup::rule::between_curves:
      break;
  }
  const double t1 = curve_value_at(lookup.above, w, lookup.scans.above);
  const double t2 = curve_value_at(lookup.at, w, lookup.scans.at);
  return t1 + lookup.offset * (t2 - t1) / lookup.spacing;
}

double tz_load_transfer_at(const engine_state& s, double y, double w) {
  const tz_curve_set& c = s.settlement_own.curves;
  if (c.tz_curve_count < 1) return 0.0_sp;
  tz_depth_lookup lookup = tz_lookup_at_depth(c, tz_curve_scan_stop(c, y, 1), y);
  return tz_load_transfer(lookup, w);
}

// Q = Q(p-1) + (w0 - z(p-1)) * (Q(p) - Q(p-1)) / (z(p) - z(p-1)) on the
// first point p >= 2 at or beyond w0; Q(10) beyond the last point.
double qw_load_at(const engine_state& s, double w0) {
  const qw_curve& q = s.settlement_own.tip_curve;
  const int last = q.qw_point_count;
  for (int p = 2; p <= last; ++p) {
    const double z2 = q.qw_movement(p);
    if (z2 < w0) continue;
    const double z1 = q.qw_movement(p - 1);
    // Two points at one movement (a movement factor of 0) have no slope.
    if (z2 == z1) return q.qw_load(p);
    const double q1 = q.qw_load(p - 1);
    return q1 + (w0 - z1) * (q.qw_load(p) - q1) / (z2 - z1);
  }
  return q.qw_load(last);
}

// AE = AE(j-1) + (x - d(j-1)) * (AE(j) - AE(j-1)) / (d(j) - d(j-1)) on the
// first point j >= 2 at or beyond x, lb / kN; the line through points 1 and
// 2 before point 1, the line through the last two points beyond the last.
double section_ae_at(const engine_state& s, double x) {
  const pile_sections& p = s.settlement_own.sections;
  int j = 2;
  while (j < p.section_count && p.section_depth(j) < x) ++j;
  const double d1 = p.section_depth(j - 1);
  const double ae1 = p.section_ae(j - 1);
  return ae1 + (x - d1) * (p.section_ae(j) - ae1) / (p.section_depth(j) - d1);
}

}  // namespace korvu
