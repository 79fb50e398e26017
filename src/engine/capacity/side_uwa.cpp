#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/cpt_clay_rule.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// UWA sand rule for sand sublayer i with qc = sand_cone_resistance(i, z_i)
// (ksf / kPa), h = distance of its top from the tip and D the outer diameter
// (in / mm), Ar = uwa_area_ratio:
//   s'rc = 0.03 qc Ar^0.3 max(max(h, 1.0E-5) / D, 2)^-0.5      both ends
//   per end, s'v the stress of that end:
//     q1N   = (qc / pa) / sqrt(max(1.0E-7, s'v / pa))
//     G     = 185 qc q1N^-0.75
//     ds'rd = G (4 dr) / D,  4 dr = 0.08 mm (3.1496063E-3 in)
//     delta = (phi - 5) / 57.2958
//     compression: tau = (s'rc + ds'rd) tan(delta)
//     tension:     tau = 0.75 (s'rc + ds'rd) tan(delta)
// A cone resistance of 0 or less gives no friction (G would be 0 / 0).
friction_ends uwa_sand_unit_friction(engine_state& s, const cpt_side_terms& terms, int i,
                                     double h) {
  const double qc = sand_cone_resistance(s, i, cpt_sublayer_position(s, i));
  if (!(qc > 0.0_sp)) return {0.0_sp, 0.0_sp};
  const double pa = terms.pa;
  const double d = s.pile.outer_diameter;
  const double four_dr = s.run.unit_system == 1 ? uwa_four_dilation_in : 0.08_sp;
  const double tip_distance = std::max(h, 1.0E-5_sp);
  const double radial =
      0.03_sp * qc * terms.uwa_area_power * std::pow(std::max(tip_distance / d, 2.0_sp), -0.5_sp);
  const double tan_delta = interface_tangent(s, i);
  const bool tension = s.run.load_type == 1;

  auto at_end = [&](pair_end e) {
    const double stress = s.pairs.effective_stress_pair(e, i);
    const double q1n = qc / pa / std::sqrt(std::max(1.0E-7_sp, stress / pa));
    const double g = 185.0_sp * qc * std::pow(q1n, -0.75_sp);
    const double dilation = g * four_dr / d;
    if (tension) return 0.75_sp * (radial + dilation) * tan_delta;
    return (radial + dilation) * tan_delta;
  };
  return {at_end(pair_top), at_end(pair_bottom)};
}

}  // namespace

// Side resistance of the UWA method (code 8, slot 9): per sublayer the CPT
// clay rule or the UWA sand rule, then the common steps with the tension
// form inside the sand rule and no node limit.
void compute_side_uwa(engine_state& s) {
  compute_cpt_side_resistance(s, code::uwa, uwa_sand_unit_friction);
}

}  // namespace korvu
