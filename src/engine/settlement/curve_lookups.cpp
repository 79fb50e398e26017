// The look-ups of the settlement iteration: the load transfer of the analysis
// curves, the tip load of the q-w curve and the stiffness of the pile.
#include <algorithm>

#include "engine/model/sp.h"
#include "engine/settlement/load_settlement_solver.h"

namespace korvu {

namespace {

// t of curve k at w: linear between the points around w, t(1) below the
// first point, t(10) beyond the last. The scan stops at the first point p
// with z(p) > w or z(p) = w; it starts where `scan` allows and leaves there
// the point it stopped at.
double curve_value_at(const tz_curve_set& c, int k, double w, tz_point_scan& scan) {
  if (!(w > scan.below)) scan = tz_point_scan{};
  int p = scan.point;
  for (; p <= tz_curve_points; ++p) {
    const double z2 = c.tz_movement(p, k);
    if (z2 > w || w == z2) break;
    scan.below = std::max(scan.below, z2);
  }
  scan.point = p;
  if (p > tz_curve_points) return c.tz_load_transfer(tz_curve_points, k);
  const double z2 = c.tz_movement(p, k);
  if (w == z2) return c.tz_load_transfer(p, k);
  if (p == 1) return c.tz_load_transfer(1, k);
  const double z1 = c.tz_movement(p - 1, k);
  const double t1 = c.tz_load_transfer(p - 1, k);
  return t1 + (w - z1) * (c.tz_load_transfer(p, k) - t1) / (z2 - z1);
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

// At the curve k where the scan stopped: above curve 1 (in the stick-up)
// t = 0; on a curve, or below the last, the curve's own t; between curves
// k-1 and k
//   t = t(k-1) + (y - depth(k-1)) * (t(k) - t(k-1)) / (depth(k) - depth(k-1)).
double tz_load_transfer_from(const tz_curve_set& c, int k, double y, double w,
                             tz_point_scans& scans) {
  const double depth = c.tz_curve_depth(k);
  if (depth > y) {
    if (k == 1) return 0.0_sp;
    const double depth1 = c.tz_curve_depth(k - 1);
    const double t1 = curve_value_at(c, k - 1, w, scans.above);
    const double t2 = curve_value_at(c, k, w, scans.at);
    return t1 + (y - depth1) * (t2 - t1) / (depth - depth1);
  }
  return curve_value_at(c, k, w, scans.at);
}

double tz_load_transfer_at(const engine_state& s, double y, double w) {
  const tz_curve_set& c = s.settlement_own.curves;
  if (c.tz_curve_count < 1) return 0.0_sp;
  tz_point_scans from_the_first_points;
  return tz_load_transfer_from(c, tz_curve_scan_stop(c, y, 1), y, w, from_the_first_points);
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
