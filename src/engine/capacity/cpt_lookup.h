#pragma once
// The look-up of the cone resistance in the CPT table.
#include "engine/model/records.h"

namespace korvu {

// Cone resistance at the depth z (ft / m) in the unit of the table (psf / kPa):
// 0 for an empty table, the first point's value at or above the first depth,
// the last point's value below every depth, linear in between. The interval is
// the one ending at the first point at or below z, so its depth step is
// positive even when the table's depths are not sorted.
double cpt_qc_at_depth(const cpt_table& cpt, double z);

}  // namespace korvu
