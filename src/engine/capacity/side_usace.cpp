#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// Interface friction angle delta, degrees, by pile type:
//   1, 4, 5, 7 and above 7: 0.75 phi; 2: 0.9 phi; 3: 0.95 phi;
//   6: 0.5 (phi + 0.75 phi); below 1: phi - 5
double interface_friction_angle(int pile_type, double phi) {
  switch (pile_type) {
    case 2:
      return 0.9_sp * phi;
    case 3:
      return 0.95_sp * phi;
    case 6:
      return 0.5_sp * (phi + 0.75_sp * phi);
    default:
      break;
  }
  if (pile_type < 1) return phi - 5.0_sp;
  return 0.75_sp * phi;
}

// Long-pile factor F on alpha by the slenderness L/D: 1.0 up to 50, 0.7 from
// 120 on, linear between: F = 1 - 0.3 (L/D - 50) / 70.
double long_pile_factor(double slenderness) {
  if (slenderness <= 50.0_sp) return 1.0_sp;
  if (slenderness >= 120.0_sp) return 0.7_sp;
  return 1.0_sp - 0.3_sp * (slenderness - 50.0_sp) / 70.0_sp;
}

// Adhesion factor alpha of cohesive sublayer i:
//   English: su <= 0.5 ksf: 1.0; 0.5 < su <= 1.5: 1 - 0.5 (su - 0.5); above: 0.5
//   SI:      su <= 24 kPa:  1.0; 24 < su <= 72:   1 - 0.5 (su - 24) / 48; above: 0.5
// Long-pile option, middle range only: psi = su / limited_stress_pair(2, i);
//   a = 1.0 (psi <= 0.35), 1 - 0.4 (psi - 0.35) / 0.45 (psi <= 0.8), 0.6 above;
//   alpha = a * F(L/D)
double cohesive_alpha(const engine_state& s, int i, double slenderness) {
  const double su = s.sub.sublayer_su(i);
  bool middle;
  double alpha;
  if (s.run.unit_system == 1) {
    middle = su > 0.5_sp && su <= 1.5_sp;
    if (su <= 0.5_sp) {
      alpha = 1.0_sp;
    } else if (middle) {
      alpha = 1.0_sp - 0.5_sp * (su - 0.5_sp);
    } else {
      alpha = 0.5_sp;
    }
  } else {
    middle = su > 24.0_sp && su <= 72.0_sp;
    if (su <= 24.0_sp) {
      alpha = 1.0_sp;
    } else if (middle) {
      alpha = 1.0_sp - 0.5_sp * (su - 24.0_sp) / 48.0_sp;
    } else {
      alpha = 0.5_sp;
    }
  }
  if (s.run.long_pile_option == 1 && middle) {
    const double psi = su / s.pairs.limited_stress_pair(pair_bottom, i);
    double a;
    if (psi <= 0.35_sp) {
      a = 1.0_sp;
    } else if (psi <= 0.8_sp) {
      a = 1.0_sp - 0.4_sp * (psi - 0.35_sp) / 0.45_sp;
    } else {
      a = 0.6_sp;
    }
    alpha = a * long_pile_factor(slenderness);
  }
  return alpha;
}

// Cohesionless unit friction of sublayer i at one end, ksf / kPa, on the
// stress limited at the critical depth:
//   f = K sigma tan(delta / 57.2958)
//   battered (b > 0): f = K sigma tan(delta / 57.2958) cos b + sigma tan(delta / 57.2958) sin b
// K = sublayer_k, or K0 (1.25; 0.6 in tension) when API RP 2A is selected or K is 0.
double cohesionless_friction(const engine_state& s, int i, pair_end end) {
  const double k0 = s.run.load_type == 1 ? 0.6_sp : 1.25_sp;
  double k = s.sub.sublayer_k(i);
  if (s.run.method_flags(flag::api) == 1 || k == 0.0_sp) k = k0;
  const double delta = interface_friction_angle(s.pile.pile_type, s.sub.sublayer_friction_angle(i));
  const double sigma = s.pairs.limited_stress_pair(end, i);
  const double b = s.pile.batter_angle;
  if (b > 0.0_sp) {
    return k * sigma * std::tan(delta / 57.2958_sp) * std::cos(b) +
           sigma * std::tan(delta / 57.2958_sp) * std::sin(b);
  }
  return k * sigma * std::tan(delta / 57.2958_sp);
}

}  // namespace

// USACE side resistance. Per sublayer i the unit friction pair, ksf / kPa:
//   sand (type at most 1): f = K sigma_lim tan(delta) (batter form for b > 0)
//   clay (other types):    f = alpha su at both ends
//   silt (type 3):         f = alpha su + the sand friction of the same end
// The pair for the soil plug holds alpha su_remolded in clay and silt, the
// sand friction in sand. Under critical-depth option 1 the critical depth
// becomes the bottom of the first sand or silt sublayer whose effective
// stress at its bottom exceeds 3.5 ksf (168 kPa). Then the common steps, with
// the tension factor from node 2 on and the node limit carried to the next
// increment.
void compute_side_usace(engine_state& s) {
  if (s.run.critical_depth_option == 1) s.run.critical_depth = 0.0_sp;
  const bool english = s.run.unit_system == 1;
  const double slenderness = english ? s.pile.pile_length / (s.pile.outer_diameter / 12.0_sp)
                                     : s.pile.pile_length / (s.pile.outer_diameter / 1000.0_sp);
  const double stress_threshold = english ? 3.5_sp : 168.0_sp;

  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    const double type = s.sub.sublayer_soil_type(i);
    const bool silt = type == 3.0_sp;
    const bool sand = type <= 1.0_sp;
    double f_top = 0.0_sp;
    double f_bottom = 0.0_sp;
    if (sand || silt) {
      f_top = cohesionless_friction(s, i, pair_top);
      f_bottom = cohesionless_friction(s, i, pair_bottom);
      if (sand) {
        s.pairs.unit_friction_pair(pair_top, i) = f_top;
        s.pairs.unit_friction_pair(pair_bottom, i) = f_bottom;
        s.methods.method_friction_pairs(pair_top, i, code::usace) = f_top;
        s.methods.method_friction_pairs(pair_bottom, i, code::usace) = f_bottom;
      }
      if (s.run.critical_depth_option == 1 &&
          s.pairs.effective_stress_pair(pair_bottom, i) > stress_threshold &&
          s.run.critical_depth < 1.0E-5_sp) {
        s.run.critical_depth = s.sub.sublayer_bottom(i);
      }
    }
    if (!sand) {
      const double alpha = cohesive_alpha(s, i, slenderness);
      const double adhesion = alpha * s.sub.sublayer_su(i);
      s.pairs.unit_friction_pair(pair_top, i) = silt ? adhesion + f_top : adhesion;
      s.pairs.unit_friction_pair(pair_bottom, i) = silt ? adhesion + f_bottom : adhesion;
      const double remolded = alpha * s.sub.sublayer_su_remolded(i);
      s.methods.method_friction_pairs(pair_top, i, code::usace) = remolded;
      s.methods.method_friction_pairs(pair_bottom, i, code::usace) = remolded;
    }
  }

  accumulate_side_resistance(s, {.slot = flag::usace,
                                 .tension = side_tension::below_node_1,
                                 .node_limit = side_node_limit::carried});
}

}  // namespace korvu
