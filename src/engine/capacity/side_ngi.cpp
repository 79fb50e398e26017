#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/cpt_clay_rule.h"
#include "engine/capacity/cpt_lookup.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// Cohesionless sublayer i (ksf / kPa), bottom end first, then the top, with
// qc = sublayer_cone_resistance at z_i = (i - 1) * length_increment (the node
// position the driver leaves) with pa = 2.0885546 ksf / 100 kPa:
//   S   = 22 sqrt(pa s'v); SI only: qc := 1.01 S when S > qc (kept for the top)
//   Dr  = max(0.20001, 0.4 ln(qc / S))
//   tau = 2.1 pa (Dr - 0.1)^1.7 (s'v / pa)^0.25 (z / L) tip loading material
// with z / L = sublayer_top / pile_length, tip 1.6 closed (Di <= 1.0E-5) or
// 1.0, loading 1.0 in tension or 1.3, material 1.2 for timber and precast
// concrete or 1.0; an end at zero stress has no friction. English runs raise
// the top stress to 1.0E-8 after use.
void ngi_cohesionless(engine_state& s, int i, double pa) {
  const bool english = s.run.unit_system == 1;
  double qc = sublayer_cone_resistance(s, i, cpt_sublayer_position(s, i), pa);
  const double z_over_l = s.sub.sublayer_top(i) / s.pile.pile_length;
  const double tip = s.pile.end_inner_diameter <= 1.0E-5_sp ? 1.6_sp : 1.0_sp;
  const double loading = s.run.load_type == 1 ? 1.0_sp : 1.3_sp;
  const int type = s.pile.pile_type;
  const double material = (type == 2 || type == 3) ? 1.2_sp : 1.0_sp;

  for (const pair_end e : {pair_bottom, pair_top}) {
    const double stress = s.pairs.effective_stress_pair(e, i);
    const double strength = 22.0_sp * std::sqrt(pa * stress);
    if (!english && strength > qc) qc = 1.01_sp * strength;
    const double dr = std::max(0.20001_sp, 0.4_sp * std::log(qc / strength));
    double tau = 0.0_sp;
    if (stress != 0.0_sp) {
      tau = 2.1_sp * pa * std::pow(dr - 0.1_sp, 1.7_sp) * std::pow(stress / pa, 0.25_sp) *
            z_over_l * tip * loading * material;
    }
    s.pairs.unit_friction_pair(e, i) = tau;
    s.methods.method_friction_pairs(e, i, code::ngi) = tau;
  }
  if (english) {
    s.pairs.effective_stress_pair(pair_top, i) =
        std::max(1.0E-8_sp, s.pairs.effective_stress_pair(pair_top, i));
  }
}

// Cohesive sublayer i (clay and silt), one value for both ends, ksf / kPa:
//   s'v = max(1.0E-10, s'v bottom), written back; psi = max(1.0E-10, su / s'v)
//   tip = 0.8 + 0.2 sqrt(psi) for an open pile (Di >= 1.0E-5) in English, else 1
//   psi < 0.25:  f = 0.08 s'v (PI - 10)^0.3,  PI <= 10 taken as 10.000001
//   psi > 1:     alpha = 0.5 psi^-0.3, f = tip su alpha
//   otherwise:   PI <= 12 taken as 12.000001
//                floor = 0.06 s'v (PI - 12)^0.33, a_nc = 0.32 (PI - 10)^0.3
//                alpha = a_nc + (psi - 0.25) (0.5 psi^-0.3 - a_nc) / 0.75
//                f = max(floor, tip su alpha)
// The plug pair takes the remolded strength su_r in place of su: f itself
// for psi < 0.25 (no su in it), tip su_r alpha for psi > 1, and
// max(floor, tip su_r alpha) in between.
void ngi_cohesive(engine_state& s, int i) {
  const double stress = std::max(1.0E-10_sp, s.pairs.effective_stress_pair(pair_bottom, i));
  s.pairs.effective_stress_pair(pair_bottom, i) = stress;
  const double su = s.sub.sublayer_su(i);
  const double su_remolded = s.sub.sublayer_su_remolded(i);
  const double psi = std::max(1.0E-10_sp, su / stress);
  double tip = 1.0_sp;
  if (s.run.unit_system == 1 && s.pile.end_inner_diameter >= 1.0E-5_sp) {
    tip = 0.8_sp + 0.2_sp * std::sqrt(psi);
  }

  double f;
  double plug;
  if (psi < 0.25_sp) {
    double pi = s.sub.sublayer_pi(i);
    if (pi <= 10.0_sp) pi = 10.000001_sp;
    f = 0.08_sp * stress * std::pow(pi - 10.0_sp, 0.3_sp);
    plug = f;
  } else if (psi > 1.0_sp) {
    const double alpha = 0.5_sp * std::pow(psi, -0.3_sp);
    f = tip * su * alpha;
    plug = tip * su_remolded * alpha;
  } else {
    double pi = s.sub.sublayer_pi(i);
    if (pi <= 12.0_sp) pi = 12.000001_sp;
    const double floor = 0.06_sp * stress * std::pow(pi - 12.0_sp, 0.33_sp);
    const double a_nc = 0.32_sp * std::pow(pi - 10.0_sp, 0.3_sp);
    const double alpha =
        a_nc + (psi - 0.25_sp) * (0.5_sp * std::pow(psi, -0.3_sp) - a_nc) / 0.75_sp;
    f = std::max(floor, tip * su * alpha);
    plug = std::max(floor, tip * su_remolded * alpha);
  }
  for (const pair_end e : {pair_top, pair_bottom}) {
    s.pairs.unit_friction_pair(e, i) = f;
    s.methods.method_friction_pairs(e, i, code::ngi) = plug;
  }
}

}  // namespace

// Side resistance of the NGI method (code 5, slot 6): the unit friction
// pairs above (sand, soil type 1; clay and silt above it), then the common
// steps with the tension forms inside the formulas and no node limit.
void compute_side_ngi(engine_state& s) {
  const double pa = cpt_side_atmospheric_pressure(s);
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    if (s.sub.sublayer_soil_type(i) > 1.0_sp) {
      ngi_cohesive(s, i);
    } else {
      ngi_cohesionless(s, i, pa);
    }
  }
  accumulate_side_resistance(
      s, {.slot = flag::ngi, .tension = side_tension::none, .node_limit = side_node_limit::none});
}

}  // namespace korvu
