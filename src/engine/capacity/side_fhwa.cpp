#include <algorithm>
#include <cmath>

#include "engine/capacity/capacity.h"
#include "engine/capacity/fhwa_charts.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// The adhesion case of a cohesive stretch: the chart that applies.
constexpr int case_undetermined = 0;

// Pile diameter at the pile head in the length unit: D / 12 ft or D / 1000 m.
double diameter_in_length_unit(const engine_state& s) {
  if (s.run.unit_system == 1) return s.pile.outer_diameter / 12.0_sp;
  return s.pile.outer_diameter / 1000.0_sp;
}

// Perimeter of a tapered pile at node k, ft / m:
//   P(k) = 3.14159 * (D_L - 2 tan(omega * 0.01745) * (stickup_length + node_depth(k)))
double tapered_perimeter_at_node(const engine_state& s, int k) {
  return 3.14159_sp *
         (diameter_in_length_unit(s) - 2.0_sp * std::tan(s.pile.taper_angle * 0.01745_sp) *
                                           (s.pile.stickup_length + s.nodes.node_depth(k)));
}

// Displaced volume V of cohesionless sublayer i, ft3/ft. Each later rule
// overrides the earlier ones:
//   tip_area > 1.0E-6: V = tip_area; else the annulus 0.7853975 (D^2 - Di^2) / 144 (or / 1.0E6)
//   plug state 1: the full section 0.7853975 D^2 / 144 (SI 0.7854 D^2 / 1.0E6);
//     plug state 2 (English only): the annulus again
//   closed or solid end (enhanced_end_length > 0.001, end_inner_diameter < 1.0E-5):
//     omega > 0: 0.7853975 (D_L - 2 tan(omega * 0.01745) (stickup + sublayer_bottom))^2
//     omega <= 0: 0.7854 D^2 / 144 (or / 1.0E6)
//   H-pile with tip_area > 1.0E-6: V = tip_area
//   SI: V / 0.0929 (m2 to ft2)
double displaced_volume(const engine_state& s, int i) {
  const bool english = s.run.unit_system == 1;
  const double d = s.pile.outer_diameter;
  const double di = s.pile.shaft_inner_diameter;
  const double omega = s.pile.taper_angle;
  double v;
  if (s.pile.tip_area > 1.0E-6_sp) {
    v = s.pile.tip_area;
  } else if (english) {
    v = 0.7853975_sp * (d * d - di * di) / 144.0_sp;
  } else {
    v = 0.7853975_sp * (d * d - di * di) / 1000000.0_sp;
  }
  const int plug = s.methods.plug_state(i, code::fhwa);
  if (plug == 1) {
    v = english ? 0.7853975_sp * (d * d) / 144.0_sp : 0.7854_sp * (d * d) / 1000000.0_sp;
  } else if (english && plug == 2) {
    v = 0.7853975_sp * (d * d - di * di) / 144.0_sp;
  }
  if (s.pile.enhanced_end_length > 0.001_sp && s.pile.end_inner_diameter < 1.0E-5_sp) {
    if (omega > 0.0_sp) {
      const double section =
          diameter_in_length_unit(s) - 2.0_sp * std::tan(omega * 0.01745_sp) *
                                           (s.pile.stickup_length + s.sub.sublayer_bottom(i));
      v = 0.7853975_sp * (section * section);
    } else {
      v = english ? 0.7854_sp * (d * d) / 144.0_sp : 0.7854_sp * (d * d) / 1000000.0_sp;
    }
  }
  if (s.pile.pile_type == 6 && s.pile.tip_area > 1.0E-6_sp) v = s.pile.tip_area;
  if (!english) v = v / 0.0929_sp;
  return v;
}

// K-delta blended linearly in phi between the charts of 25, 30, 35 and 40 degrees,
// each read at (omega, V).
double k_delta(double phi, double omega, double v) {
  if (phi < 25.0_sp) return fhwa_k_delta_phi25(omega, v);
  if (phi < 30.0_sp) {
    const double k25 = fhwa_k_delta_phi25(omega, v);
    return k25 + (fhwa_k_delta_phi30(omega, v) - k25) * (phi - 25.0_sp) / 5.0_sp;
  }
  if (phi < 35.0_sp) {
    const double k30 = fhwa_k_delta_phi30(omega, v);
    return k30 + (fhwa_k_delta_phi35(omega, v) - k30) * (phi - 30.0_sp) / 5.0_sp;
  }
  if (phi < 40.0_sp) {
    const double k35 = fhwa_k_delta_phi35(omega, v);
    return k35 + (fhwa_k_delta_phi40(omega, v) - k35) * (phi - 35.0_sp) / 5.0_sp;
  }
  return fhwa_k_delta_phi40(omega, v);
}

// Unit friction of cohesionless sublayer i at both ends, ksf / kPa:
//   ratio = delta/phi(V, pile_type); delta = ratio * phi           degrees
//   f = C_F * sigma' * K_delta * sin(delta / 57.2958 + omega / 57.2958) / cos(omega / 57.2958)
// with sigma' the effective stress at the top, then at the bottom.
void cohesionless_pair(engine_state& s, int i) {
  const double phi = s.sub.sublayer_friction_angle(i);
  const double omega = s.pile.taper_angle;
  const double v = displaced_volume(s, i);
  const double ratio = fhwa_delta_phi_ratio(v, s.pile.pile_type);
  const double delta = ratio * phi;
  const double cf = fhwa_correction_factor_cf(ratio, phi);
  const double k = k_delta(phi, omega, v);
  // The same angles at both ends: their sine and cosine are taken once.
  const double sine = std::sin(delta / 57.2958_sp + omega / 57.2958_sp);
  const double cosine = std::cos(omega / 57.2958_sp);
  for (pair_end end : {pair_top, pair_bottom}) {
    const double sigma = s.pairs.effective_stress_pair(end, i);
    const double f = cf * sigma * k * sine / cosine;
    s.capacity_own.fhwa_unit_friction_pair(end, i) = f;
    s.methods.method_friction_pairs(end, i, code::fhwa) = f;
  }
}

// The embedment of the cohesive stretch that the penetration ratio counts,
// carried from one cohesive sublayer to the next.
struct cohesive_embedment {
  double completed;     // C: thickness of the completed cohesive layers, ft / m
  double layer_top;     // z1, ft / m
  double layer_bottom;  // z2, ft / m
  int counted_layer;    // the soil row j whose layer C last took in, 0 for none
  // The layer row found last and the sublayer bottom it was found for.
  int found_layer;   // 0 for none
  double found_for;  // ft / m
};

// Row where the layer search for the sublayer bottom zb starts: the layer
// found last when zb lies not above the bottom b it was found for and the
// first row lies above b; else row 1. Then every row j above that layer
// lies above b (the first row at or below b would have begun a layer
// above), so j failed only by its next row lying above b, and lies above
// zb as well: j fails again, and the search from the layer found gives the
// search from row 1, whatever the order of the rows' depths.
int layer_search_start(const engine_state& s, const cohesive_embedment& e, double zb) {
  if (e.found_layer > 1 && zb >= e.found_for && s.soil.soil_depth(1) < e.found_for) {
    return e.found_layer;
  }
  return 1;
}

// Penetration ratio of cohesive sublayer i:
//   layer j: soil_depth(j) < zb <= soil_depth(j+1) + 1.0E-6, zb = sublayer_bottom(i);
//     zb within 0.95 ft (0.28956 m) of the layer bottom: z1 = z2 = soil_depth(j+1) and
//     C += t once per layer (with sublayers thinner than the margin several of
//     them end within it)
//     else z1 = soil_depth(j), z2 = soil_depth(j+1)
//   no layer: English z1 = -0.1 ft; SI keeps z1, z2 and C
//   r = (C - z1 + min(L, z2)) / (D_L - tan(omega * 0.01745) * (z1 + z2 + 2 stickup))
double penetration_ratio(const engine_state& s, int i, cohesive_embedment& e) {
  const bool english = s.run.unit_system == 1;
  const double zb = s.sub.sublayer_bottom(i);
  int layer = 0;
  for (int j = layer_search_start(s, e, zb); j <= s.soil.soil_row_count - 1; ++j) {
    if (s.soil.soil_depth(j) < zb && zb <= s.soil.soil_depth(j + 1) + 1.0E-6_sp) {
      layer = j;
      break;
    }
  }
  if (layer > 0) {
    e.found_layer = layer;
    e.found_for = zb;
    const double top = s.soil.soil_depth(layer);
    const double bottom = s.soil.soil_depth(layer + 1);
    const double complete_within = english ? 0.95_sp : 0.28956_sp;
    if (std::fabs(bottom - zb) < complete_within) {
      if (layer != e.counted_layer) {
        e.completed = e.completed + (bottom - top);
        e.counted_layer = layer;
      }
      e.layer_top = bottom;
      e.layer_bottom = bottom;
    } else {
      e.layer_top = top;
      e.layer_bottom = bottom;
    }
  } else if (english) {
    e.layer_top = -0.1_sp;
  }
  const double mean_diameter = diameter_in_length_unit(s) -
                               std::tan(s.pile.taper_angle * 0.01745_sp) *
                                   (e.layer_top + e.layer_bottom + 2.0_sp * s.pile.stickup_length);
  return (e.completed - e.layer_top + std::min(s.pile.pile_length, e.layer_bottom)) / mean_diameter;
}

// The adhesion case of cohesive sublayer i, carried down a cohesive stretch.
// Undetermined on a stretch of more than two sublayers below sublayer 1: from
// sublayer i - 1, 1 when it is cohesionless, 2 when its su is below 0.8 ksf,
// else 3. A case given in soil column 17 (integer part 1, 2 or 3) then takes
// over; other values there are the USACE tip movement and leave the case alone.
void update_adhesion_case(const engine_state& s, int i, int& adhesion_case) {
  if (adhesion_case == case_undetermined && s.run.sublayer_count > 2 && i > 1) {
    const double su_above =
        s.run.unit_system == 1 ? s.sub.sublayer_su(i - 1) : s.sub.sublayer_su(i - 1) / 47.88_sp;
    if (s.sub.sublayer_soil_type(i - 1) - 1.0_sp < 1.0E-10_sp) {
      adhesion_case = 1;
    } else if (su_above < 0.8_sp) {
      adhesion_case = 2;
    } else {
      adhesion_case = 3;
    }
  }
  // Only values below 4 can name a case (their integer part is then at most
  // 3); larger ones, however large, are movements.
  const double given = s.sub.adhesion_case_input(i);
  if (given > 1.0E-6_sp && given < 4.0_sp) {
    const int given_case = static_cast<int>(given);
    if (given_case >= 1) adhesion_case = given_case;
  }
}

// Unit friction of cohesive sublayer i, ksf / kPa:
//   alpha = adhesion chart of the case at (su, r); f = alpha * su at both ends;
//   the pair for the soil plug alpha * su_remolded.
// Where no case is determined the chart of case 3 is read.
void cohesive_pair(engine_state& s, int i, int adhesion_case, double ratio) {
  const double su = s.sub.sublayer_su(i);
  const int unit_system = s.run.unit_system;
  switch (adhesion_case) {
    case 1:
      s.capacity_own.adhesion_factor = fhwa_adhesion_factor_case1(su, ratio, unit_system);
      break;
    case 2:
      s.capacity_own.adhesion_factor = fhwa_adhesion_factor_case2(su, ratio, unit_system);
      break;
    default:
      s.capacity_own.adhesion_factor = fhwa_adhesion_factor_case3(su, ratio, unit_system);
      break;
  }
  const double alpha = s.capacity_own.adhesion_factor;
  for (pair_end end : {pair_top, pair_bottom}) {
    s.capacity_own.fhwa_unit_friction_pair(end, i) = alpha * su;
    s.methods.method_friction_pairs(end, i, code::fhwa) = alpha * s.sub.sublayer_su_remolded(i);
  }
}

}  // namespace

// FHWA side resistance. Per sublayer i (cohesionless when the soil type is at
// most 1, cohesive otherwise, silt included) the unit friction pair
// fhwa_unit_friction_pair, ksf / kPa:
//   cohesionless: f = C_F * sigma' * K_delta * sin(delta + omega) / cos(omega)
//   cohesive:     f = alpha(su, r) * su
// then the common steps along the pile into the FHWA node arrays, with the
// tension factor from node 2 on, the node limit carried to the next increment
// and, for a tapered pile, the perimeter at each node. Stores method code 1.
void compute_side_fhwa(engine_state& s) {
  s.run.method_code = 1;
  int adhesion_case = case_undetermined;
  cohesive_embedment embedment{0.0_sp, 0.0_sp, 0.0_sp, 0, 0, 0.0_sp};

  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    if (s.sub.sublayer_soil_type(i) <= 1.0_sp) {
      cohesionless_pair(s, i);
      adhesion_case = case_undetermined;
    } else {
      const double ratio = penetration_ratio(s, i, embedment);
      update_adhesion_case(s, i, adhesion_case);
      cohesive_pair(s, i, adhesion_case, ratio);
    }
  }

  side_method_options options{.slot = flag::fhwa,
                              .tension = side_tension::below_node_1,
                              .node_limit = side_node_limit::carried};
  options.unit_friction_pairs = &s.capacity_own.fhwa_unit_friction_pair;
  options.node_unit_friction = &s.nodes.fhwa_node_unit_friction;
  options.node_max_friction = &s.capacity_own.fhwa_node_max_friction;
  options.increments = &s.capacity_own.fhwa_segment_resistance;
  options.increment_limits = &s.capacity_own.fhwa_segment_max_resistance;
  options.side_resistance = &s.nodes.fhwa_side_resistance;
  if (s.pile.taper_angle > 0.0_sp) options.perimeter_at_node = tapered_perimeter_at_node;
  accumulate_side_resistance(s, options);
}

}  // namespace korvu
