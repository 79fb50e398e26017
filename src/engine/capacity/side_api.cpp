#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/charts.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// The value of sublayer_max_friction that asks for the default limit of sand.
constexpr double default_limit_marker = 9999.0_sp;

// Default limiting unit friction of sand by the friction angle phi (degrees),
// ksf (English) or kPa (SI), linear within each band of 5 degrees.
double api_default_friction_limit(double phi, int unit_system) {
  if (unit_system == 1) {
    if (phi <= 20.0_sp) return 1.0_sp;
    if (phi <= 25.0_sp) return 1.0_sp + 0.4_sp * (phi - 20.0_sp) / 5.0_sp;
    if (phi <= 30.0_sp) return 1.4_sp + 0.3_sp * (phi - 25.0_sp) / 5.0_sp;
    if (phi <= 35.0_sp) return 1.7_sp + 0.3_sp * (phi - 30.0_sp) / 5.0_sp;
    if (phi <= 40.0_sp) return 2.0_sp + 0.4_sp * (phi - 35.0_sp) / 5.0_sp;
    return 2.4_sp;
  }
  if (phi <= 20.0_sp) return 47.8_sp;
  if (phi <= 25.0_sp) return 47.8_sp + 19.2_sp * (phi - 20.0_sp) / 5.0_sp;
  if (phi <= 30.0_sp) return 67.0_sp + 16.1_sp * (phi - 25.0_sp) / 5.0_sp;
  if (phi <= 35.0_sp) return 83.1_sp + 12.4_sp * (phi - 30.0_sp) / 5.0_sp;
  if (phi <= 40.0_sp) return 95.5_sp + 19.3_sp * (phi - 35.0_sp) / 5.0_sp;
  return 114.8_sp;
}

// Sand sublayer i, ksf / kPa, delta = phi - 5 (degrees):
//   f_e = sublayer_k * tan(delta / 57.2958) * effective_stress_pair(e, i)
//   q_lim = api_friction_limit_table(delta) (x 47.8 in SI)
//   pair(e, i) = min(f_e, q_lim), the own pair the same
void api_sand_pair(engine_state& s, int i) {
  const double delta = s.sub.sublayer_friction_angle(i) - 5.0_sp;
  double q_lim = chart_value(api_friction_limit_table, delta);
  if (s.run.unit_system != 1) q_lim = q_lim * 47.8_sp;
  for (const pair_end e : {pair_top, pair_bottom}) {
    const double f =
        s.sub.sublayer_k(i) * interface_tangent(s, i) * s.pairs.effective_stress_pair(e, i);
    const double limited = std::min(f, q_lim);
    s.pairs.unit_friction_pair(e, i) = limited;
    s.methods.method_friction_pairs(e, i, code::api) = limited;
  }
}

// Clay or silt sublayer i, ksf / kPa:
//   s'v = max(1.0E-10, effective_stress_pair(2, i)), written back
//   psi = max(1.0E-10, su / s'v), alpha = api_clay_adhesion_factor(psi)
//   pair(e, i) = alpha * su; own pair alpha * su_remolded
void api_clay_pair(engine_state& s, int i) {
  const double stress = std::max(1.0E-10_sp, s.pairs.effective_stress_pair(pair_bottom, i));
  s.pairs.effective_stress_pair(pair_bottom, i) = stress;
  const double su = s.sub.sublayer_su(i);
  const double alpha = api_clay_adhesion_factor(std::max(1.0E-10_sp, su / stress));
  for (const pair_end e : {pair_top, pair_bottom}) {
    s.pairs.unit_friction_pair(e, i) = alpha * su;
    s.methods.method_friction_pairs(e, i, code::api) = alpha * s.sub.sublayer_su_remolded(i);
  }
}

// A sand sublayer whose maximum unit friction is the marker 9999.0 takes the
// default limit of its friction angle, written back for the later readers of
// the pass (the plug friction of this method among them).
void api_replace_default_limits(engine_state& s, int n) {
  for (int k = 1; k <= n; ++k) {
    const int j = sublayer_beginning_at_node(s, k);
    if (s.sub.sublayer_max_friction(j) == default_limit_marker &&
        s.sub.sublayer_soil_type(j) == 1.0_sp) {
      s.sub.sublayer_max_friction(j) =
          api_default_friction_limit(s.sub.sublayer_friction_angle(j), s.run.unit_system);
    }
  }
}

}  // namespace

// Side resistance of the API RP 2A method (code 4, slot 4): the unit friction
// pairs of sand (soil type <= 1) and of clay and silt above, then the common steps with the tension
// factor on every node and the node limit kept apart in node_unit_friction_used.
void compute_side_api(engine_state& s) {
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    if (s.sub.sublayer_soil_type(i) - 1.0_sp <= 0.0_sp) {
      api_sand_pair(s, i);
    } else {
      api_clay_pair(s, i);
    }
  }
  api_replace_default_limits(s, side_node_count(s));
  accumulate_side_resistance(s, {.slot = flag::api,
                                 .tension = side_tension::every_node,
                                 .node_limit = side_node_limit::kept_apart});
}

}  // namespace korvu
