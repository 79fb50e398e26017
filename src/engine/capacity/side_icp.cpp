#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/cpt_clay_rule.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// ICP sand rule for sand sublayer i with qc = sand_cone_resistance(i, z_i)
// (ksf / kPa), h = distance of its top from the tip (in / mm), R = D / 2:
//   r = max(8, max(h, 1.0E-5) / R*)
//   per end, s'v the stress of that end:
//     s'rc  = 0.029 qc (s'v / pa)^0.13 r^-0.38
//     eta   = qc / sqrt(pa s'v)
//     G     = qc / (0.0203 + 0.00125 eta - 1.216E-6 eta^2); 0 at zero stress
//     ds'rd = 2 G dr / R,  dr = 0.02 mm (7.874016E-4 in)
//     delta = (phi - 5) / 57.2958
//     compression: tau = (s'rc + ds'rd) tan(delta)
//     tension:     tau = (0.8 s'rc + ds'rd) tan(delta), the bracket x 0.9
//                  for an open pile (Di > 1.0E-5)
// A cone resistance of 0 or less gives no friction (the formulas would give
// 0 times infinity).
// r^-0.38 is the same at both ends and taken once.
friction_ends icp_sand_unit_friction(engine_state& s, const cpt_side_terms& terms, int i,
                                     double h) {
  const double qc = sand_cone_resistance(s, i, cpt_sublayer_position(s, i));
  if (!(qc > 0.0_sp)) return {0.0_sp, 0.0_sp};
  const bool english = s.run.unit_system == 1;
  const double pa = terms.pa;
  const double dr = english ? icp_dilation_in : 0.02_sp;
  const double radius = s.pile.outer_diameter / 2.0_sp;
  const double r = std::max(8.0_sp, std::max(h, 1.0E-5_sp) / terms.radius);
  const double r_power = std::pow(r, -0.38_sp);
  const double tan_delta = interface_tangent(s, i);
  const bool tension = s.run.load_type == 1;
  const bool open = s.pile.end_inner_diameter > 1.0E-5_sp;

  auto at_end = [&](pair_end e) {
    const double stress = s.pairs.effective_stress_pair(e, i);
    const double radial = 0.029_sp * qc * std::pow(stress / pa, 0.13_sp) * r_power;
    double g = 0.0_sp;
    if (stress > 0.0_sp) {
      const double eta = qc / std::sqrt(pa * stress);
      g = qc / (0.0203_sp + 0.00125_sp * eta - 1.216E-6_sp * (eta * eta));
    }
    const double dilation = 2.0_sp * g * dr / radius;
    if (!tension) return (radial + dilation) * tan_delta;
    double bracket = 0.8_sp * radial + dilation;
    if (open) bracket = 0.9_sp * bracket;
    return bracket * tan_delta;
  };
  return {at_end(pair_top), at_end(pair_bottom)};
}

}  // namespace

// Side resistance of the ICP/MTD method (code 6, slot 7): per sublayer the
// CPT clay rule or the ICP sand rule, at the distance of the sublayer top
// from the tip of the pile as installed; then the common steps with the
// tension forms inside the rules and no node limit.
void compute_side_icp(engine_state& s) {
  compute_cpt_side_resistance(s, code::icp_mtd, icp_sand_unit_friction);
}

}  // namespace korvu
