#include "engine/run/derived_pile_values.h"

#include "engine/model/sp.h"

namespace korvu {

// Cross-section area, only for area_option 0, with OD the outer diameter as
// read and ID = shaft_inner_diameter (in / mm):
//   H-pile, or precast with a perimeter:  constant_area = tip area as read (in2 / m2)
//   steel pipe, or circular precast:      constant_area = 0.7854 * (OD * OD - ID * ID)
//   any other pile:                       constant_area = 0.7854 * OD * OD
// The two computed forms are in2 in English runs; otherwise mm2, divided by
// 1000 and again by 1000 to m2.
void derive_constant_area(engine_state& s) {
  if (s.transfer.area_option != 0) return;
  const pile_description& p = s.pile;
  const run_work& w = s.run_own;
  const double od = w.outer_diameter_as_read;
  const double id = p.shaft_inner_diameter;
  if (p.pile_type == 6 || (p.pile_type == 3 && w.pile_perimeter > 0.0_sp)) {
    s.pile.constant_area = w.tip_area_as_read;
    return;
  }
  double area;
  if (p.pile_type == 1 || (p.pile_type == 3 && w.pile_perimeter == 0.0_sp)) {
    area = 0.7854_sp * (od * od - id * id);
  } else {
    area = 0.7854_sp * od * od;
  }
  if (s.run.unit_system != 1) area = area / 1000.0_sp / 1000.0_sp;
  s.pile.constant_area = area;
}

// pile_length = TL - stickup_length (ft / m), TL the total length as read.
void derive_embedded_length(engine_state& s) {
  s.pile.pile_length = s.run_own.total_length_as_read - s.pile.stickup_length;
}

// batter_angle = 3.1415927 * degrees / 180 (radians), degrees as read.
void derive_batter_radians(engine_state& s) {
  s.pile.batter_angle = 3.1415927_sp * s.run_own.batter_degrees_as_read / 180.0_sp;
}

}  // namespace korvu
