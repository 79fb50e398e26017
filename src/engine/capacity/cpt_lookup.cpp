#include "engine/capacity/cpt_lookup.h"

#include "engine/model/search.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// The first point j >= 2 with z <= cpt_depth(j), n + 1 when there is none,
// for z deeper than the first point (or not a number). Over depths that never
// decrease, z <= cpt_depth(j) is false up to some point and true from there
// on, so a search from the point found last (halving beyond the next few)
// finds the point the scan from the first would stop at; in a table out of
// order it is scanned.
int first_point_at_or_below(const cpt_table& cpt, double z, cpt_position& from) {
  const int n = cpt.cpt_point_count;
  if (!cpt.cpt_depths_in_order) {
    int j = 2;
    while (j <= n && !(z <= cpt.cpt_depth(j))) ++j;
    return j;
  }
  from.point =
      first_index_reached_from(from.point, 2, n, [&](int j) { return z <= cpt.cpt_depth(j); });
  return from.point;
}

}  // namespace

// qc(z), psf / kPa, with j the first point (j >= 2) with z <= cpt_depth(j):
//   cpt_qc(j) - (cpt_depth(j) - z) * (cpt_qc(j) - cpt_qc(j-1)) / (cpt_depth(j) - cpt_depth(j-1))
double cpt_qc_at_depth(const cpt_table& cpt, double z, cpt_position& from) {
  const int n = cpt.cpt_point_count;
  if (n < 1) return 0.0_sp;
  if (z <= cpt.cpt_depth(1)) return cpt.cpt_qc(1);
  const int j = first_point_at_or_below(cpt, z, from);
  if (j > n) return cpt.cpt_qc(n);
  return cpt.cpt_qc(j) - (cpt.cpt_depth(j) - z) * (cpt.cpt_qc(j) - cpt.cpt_qc(j - 1)) /
                             (cpt.cpt_depth(j) - cpt.cpt_depth(j - 1));
}

double cpt_qc_at_depth(const cpt_table& cpt, double z) {
  cpt_position from;
  return cpt_qc_at_depth(cpt, z, from);
}

void note_cpt_depth_order(cpt_table& cpt) {
  cpt.cpt_depths_in_order = true;
  for (int j = 2; j <= cpt.cpt_point_count; ++j) {
    if (!(cpt.cpt_depth(j - 1) <= cpt.cpt_depth(j))) cpt.cpt_depths_in_order = false;
  }
}

// qc = sublayer_qc(i)                        when sublayer_qc(i) >= 1.0E-5
//    = cpt_qc_at_depth(z)                     when the table has points
//    = 2.8 * pa * sublayer_blow_count(i)      when the table is empty
//    = sublayer_qc(i)                        for a negative point count
// English values of the sublayer and the table are psf, divided by 1000 (ksf).
double sublayer_cone_resistance(const engine_state& s, int i, double z, double pa,
                                cpt_position& from) {
  double qc = s.sub.sublayer_qc(i);
  if (qc >= 1.0E-5_sp) {
    // given with the sublayer
  } else if (s.cpt.cpt_point_count >= 1) {
    qc = cpt_qc_at_depth(s.cpt, z, from);
  } else if (s.cpt.cpt_point_count == 0) {
    return 2.8_sp * pa * s.sub.sublayer_blow_count(i);
  }
  return s.run.unit_system == 1 ? qc / 1000.0_sp : qc;
}

double sublayer_cone_resistance(const engine_state& s, int i, double z, double pa) {
  cpt_position from;
  return sublayer_cone_resistance(s, i, z, pa, from);
}

// z = (i - 1) * depth_increment, pa = 2.1168 ksf / 100 kPa.
double bearing_cone_resistance(const engine_state& s, int i, cpt_position& from) {
  const double pa = s.run.unit_system == 1 ? 2.1168_sp : 100.0_sp;
  return sublayer_cone_resistance(s, i, (i - 1) * s.run.depth_increment, pa, from);
}

double bearing_cone_resistance(const engine_state& s, int i) {
  cpt_position from;
  return bearing_cone_resistance(s, i, from);
}

}  // namespace korvu
