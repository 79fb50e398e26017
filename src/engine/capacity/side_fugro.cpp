#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/cpt_clay_rule.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// Fugro sand rule for sand sublayer i with qc = sand_cone_resistance(i, z_i)
// (ksf / kPa), h = distance of its top from the tip (in / mm):
//   R* = (D / 2) sqrt(1 - (Di / D)^2);  r = max(h, 1.0E-5) / R*  (no bound of 8)
//   per end, s'v the stress of that end:
//     compression, r > 4:  tau = 0.08 qc (s'v / pa)^0.05 r^-0.9
//     compression, r <= 4: tau = 0.08 qc (s'v / pa)^0.05 r^-0.9 (r / 4)
//     tension:             tau = 0.045 qc (s'v / pa)^0.15 max(r, 4)^-0.85
// The power of r (of max(r, 4) in tension) is the same at both ends and taken once.
friction_ends fugro_sand_unit_friction(engine_state& s, const cpt_side_terms& terms, int i,
                                       double h) {
  const double qc = sand_cone_resistance(s, i, cpt_sublayer_position(s, i));
  const double pa = terms.pa;
  const double d = s.pile.outer_diameter;
  const double ratio = s.pile.end_inner_diameter / d;
  const double radius = d / 2.0_sp * std::sqrt(1.0_sp - ratio * ratio);
  const double r = std::max(h, 1.0E-5_sp) / radius;
  const bool tension = s.run.load_type == 1;
  const double r_power = tension ? std::pow(std::max(r, 4.0_sp), -0.85_sp) : std::pow(r, -0.9_sp);

  auto at_end = [&](pair_end e) {
    const double stress = s.pairs.effective_stress_pair(e, i);
    if (tension) {
      return 0.045_sp * qc * std::pow(stress / pa, 0.15_sp) * r_power;
    }
    const double tau = 0.08_sp * qc * std::pow(stress / pa, 0.05_sp) * r_power;
    if (r > 4.0_sp) return tau;
    return tau * (r / 4.0_sp);
  };
  return {at_end(pair_top), at_end(pair_bottom)};
}

}  // namespace

// Side resistance of the Fugro method (code 7, slot 8): per sublayer the CPT
// clay rule or the Fugro sand rule, then the common steps with the tension
// form inside the sand rule and no node limit.
void compute_side_fugro(engine_state& s) {
  compute_cpt_side_resistance(s, code::fugro, fugro_sand_unit_friction);
}

}  // namespace korvu
