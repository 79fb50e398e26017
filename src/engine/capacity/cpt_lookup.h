#pragma once
// The look-up of the cone resistance in the CPT table, and the cone
// resistance of a sublayer that the end-bearing rules and the NGI side rule
// use.
#include "engine/model/records.h"
#include "engine/model/state.h"

namespace korvu {

// Where a look-up of the table starts: the point the one before found. A
// walk down the sublayers that carries it passes each point about once
// instead of halving the table at every depth; the answers stay those of a
// look-up without it.
struct cpt_position {
  int point = 2;
};

// Cone resistance at the depth z (ft / m) in the unit of the table (psf / kPa):
// 0 for an empty table, the first point's value at or above the first depth,
// the last point's value below every depth, linear in between. The interval is
// the one ending at the first point at or below z, so its depth step is
// positive even when the table's depths are not sorted.
double cpt_qc_at_depth(const cpt_table& cpt, double z);
double cpt_qc_at_depth(const cpt_table& cpt, double z, cpt_position& from);

// Notes in cpt_depths_in_order whether the depths of the table's points
// never decrease; to be called whenever the points change.
void note_cpt_depth_order(cpt_table& cpt);

// Cone resistance of sublayer i, ksf / kPa, of the end-bearing rules and of
// the NGI side rule: its own qc when given (at least 1.0E-5), else the CPT
// table at the depth z (ft / m) when it has points, else (empty table)
// 2.8 * pa * blow count with the rule's atmospheric pressure pa (ksf / kPa);
// a negative point count keeps the sublayer's own value. The cone
// resistance of the ICP/MTD, Fugro and UWA sand rules (sand_cone_resistance)
// is another rule: there a negative point count takes the blow count.
double sublayer_cone_resistance(const engine_state& s, int i, double z, double pa);
double sublayer_cone_resistance(const engine_state& s, int i, double z, double pa,
                                cpt_position& from);

// Cone resistance of sublayer i for the end bearing and the tip force, ksf / kPa:
// sublayer_cone_resistance at the top of the sublayer, (i - 1) * depth_increment,
// with pa = 2.1168 ksf / 100 kPa.
double bearing_cone_resistance(const engine_state& s, int i);
double bearing_cone_resistance(const engine_state& s, int i, cpt_position& from);

}  // namespace korvu
