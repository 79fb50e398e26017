/*
 * Rewrites all six unit texts together, so labels of two systems never mix.
 */
#include "engine/model/records.h"

namespace korvu {

void set_unit_labels(unit_labels& labels, int unit_system) {
  const bool english = unit_system == 1;
  labels.unit_length.assign(english ? "FT." : "M. ");
  labels.unit_small_length.assign(english ? "IN." : "MM.");
  labels.unit_force.assign(english ? "KIP" : "KN.");
  labels.unit_stress.assign(english ? "KSF" : "KPA");
  // Seven characters fill this field; assign would silently cut an eighth.
  labels.unit_weight.assign(english ? "LB/FT^3" : "KN/M^3 ");
  labels.unit_area.assign(english ? "IN2" : "M2 ");
}

}  // namespace korvu
