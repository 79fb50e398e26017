#pragma once
// The look-up of the cone resistance in the CPT table, and the cone
// resistance of a sublayer that the end-bearing rules use.
#include "engine/model/records.h"
#include "engine/model/state.h"

namespace korvu {

// Cone resistance at the depth z (ft / m) in the unit of the table (psf / kPa):
// 0 for an empty table, the first point's value at or above the first depth,
// the last point's value below every depth, linear in between. The interval is
// the one ending at the first point at or below z, so its depth step is
// positive even when the table's depths are not sorted.
double cpt_qc_at_depth(const cpt_table& cpt, double z);

// Cone resistance of sublayer i for the end bearing and the tip force, ksf / kPa:
// its own qc when given, else the CPT table at the top of the sublayer, else
// (empty table) 2.8 * pa * blow count with pa = 2.1168 ksf / 100 kPa.
double bearing_cone_resistance(const engine_state& s, int i);

}  // namespace korvu
