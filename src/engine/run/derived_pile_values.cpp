#include "engine/run/derived_pile_values.h"

#include "engine/model/sp.h"

namespace korvu {

pile_section section_of(const engine_state& s) {
  const int type = s.pile.pile_type;
  const double perimeter = s.run_own.pile_perimeter;
  if (type == 6 || (type == 3 && perimeter > 0.0_sp)) return pile_section::noncircular;
  if (type == 1 || (type == 3 && perimeter == 0.0_sp)) return pile_section::circular_with_inner;
  return pile_section::circular_solid;
}

// Cross-section area, only for area_option 0, with OD the outer diameter as
// read and ID = shaft_inner_diameter (in / mm):
//   noncircular:          constant_area = tip area as read (in2 / m2)
//   circular_with_inner:  constant_area = 0.7854 * (OD * OD - ID * ID)
//   circular_solid:       constant_area = 0.7854 * OD * OD
// The two computed forms are in2 in English runs; otherwise mm2, divided by
// 1000 and again by 1000 to m2.
void derive_constant_area(engine_state& s) {
  if (s.transfer.area_option != 0) return;
  const double od = s.run_own.outer_diameter_as_read;
  const double id = s.pile.shaft_inner_diameter;
  const pile_section section = section_of(s);
  if (section == pile_section::noncircular) {
    s.pile.constant_area = s.run_own.tip_area_as_read;
    return;
  }
  double area = section == pile_section::circular_with_inner ? 0.7854_sp * (od * od - id * id)
                                                             : 0.7854_sp * od * od;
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
