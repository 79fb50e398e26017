#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/capacity/capacity.h"
#include "engine/capacity/charts.h"
#include "engine/capacity/cpt_clay_rule.h"
#include "engine/capacity/cpt_lookup.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

constexpr double no_limit = 9999999.0_sp;  // maximum unit end bearing not given

constexpr double api_limit_nq[] = {8.0_sp, 12.0_sp, 20.0_sp, 40.0_sp, 50.0_sp};
constexpr double api_limit_ksf[] = {40.0_sp, 60.0_sp, 100.0_sp, 200.0_sp, 250.0_sp};
constexpr double api_limit_kpa[] = {1900.0_sp, 2900.0_sp, 4800.0_sp, 9600.0_sp, 12000.0_sp};

// Default limit of the API RP 2A and Revised Lambda end bearing by Nq, ksf / kPa.
double api_end_bearing_limit(double nq, bool english) {
  return chart_value(chart_table{api_limit_nq, english ? api_limit_ksf : api_limit_kpa}, nq);
}

// Unit end bearing (or effective stress) at the top and the bottom of a sublayer.
struct end_pair {
  double top;     // ksf / kPa
  double bottom;  // ksf / kPa
};

// Both ends limited by the soil row: q = min(q_max, q).
end_pair limited(end_pair q, double q_max) {
  return {std::min(q_max, q.top), std::min(q_max, q.bottom)};
}

// The limit of the USACE, NGI and CPT sand rules applies to a given q_max above 0.001.
bool sand_limit_applies(double q_max) { return q_max != no_limit && q_max > 0.001_sp; }

// NGI at one end: Dr = 0.4 ln(qc / (22 sqrt(pa s'v)));
//   closed (Di <= 1.0E-4): q = 0.8 qc / (1 + Dr^2); open: q = 0.7 qc / (1 + 3 Dr^2).
// An end without cone resistance bears nothing (the formula would give 0/0
// at the ground surface).
double ngi_end_bearing(double qc, double pa, double stress, bool closed) {
  if (!(qc > 0.0_sp)) return 0.0_sp;
  const double dr = 0.4_sp * std::log(qc / (22.0_sp * std::sqrt(pa * stress)));
  if (closed) return 0.8_sp * qc / (1.0_sp + dr * dr);
  return 0.7_sp * qc / (1.0_sp + 3.0_sp * (dr * dr));
}

bool english_units(const engine_state& s) { return s.run.unit_system == 1; }

// Atmospheric pressure pa, ksf / kPa.
double atmospheric_pressure(const engine_state& s) {
  return english_units(s) ? 2.1168_sp : 100.0_sp;
}

// Effective stress s'v at both ends of sublayer i, ksf / kPa.
inline end_pair effective_stresses(const engine_state& s, int i) {
  return {s.pairs.effective_stress_pair(pair_top, i),
          s.pairs.effective_stress_pair(pair_bottom, i)};
}

// The USACE limiting stress of the sand below the critical depths, carried
// from sublayer to sublayer down the pile.
struct usace_limit {
  double d10;   // ft / m: critical depth for phi <= 33
  double d15;   // ft / m: for 33 < phi <= 36
  double d20;   // ft / m: for phi > 36
  double s_c;   // ksf / kPa: limiting stress, 0 above the critical depth
  double s_15;  // ksf / kPa: stress stored at d15
  double s_20;  // ksf / kPa: stress stored at d20
};

// Critical depths, ft / m: dN = N D / 12 + 1.0 (D in in) or N D / 1000 + 1.0
// (D in mm), all three the given critical_depth when one is given. When the
// search of option 1 found no depth (critical_depth still below 1.0E-5) the
// sand is held nowhere, as the limited stresses are not limited then: a depth
// of 0 would hold every sublayer at the stress of the second one.
usace_limit usace_start(const engine_state& s) {
  const double d = s.pile.outer_diameter;
  const double scale = english_units(s) ? 12.0_sp : 1000.0_sp;
  usace_limit u{};
  u.d10 = 10.0_sp * d / scale + 1.0_sp;
  u.d15 = 15.0_sp * d / scale + 1.0_sp;
  u.d20 = 20.0_sp * d / scale + 1.0_sp;
  if (s.run.critical_depth_option > 0) {
    double depth = s.run.critical_depth;
    if (s.run.critical_depth_option == 1 && depth < 1.0E-5_sp) {
      depth = std::numeric_limits<double>::infinity();
    }
    u.d10 = depth;
    u.d15 = depth;
    u.d20 = depth;
  }
  return u;
}

// FHWA: q = min(e, alpha_t(phi, L / D) * N'q(phi) * min(s'v, s_lim)),
//   e = min(q_max, 2 qL(phi)) ksf | min(q_max, 2 qL(phi) * 47.88) kPa,
//   s_lim = 150 / 47.88 ksf | 150 kPa, D in ft / m.
// The chart values are those kept with the sublayer for the same arguments.
end_pair fhwa_sand_bearing(engine_state& s, int i) {
  const bool english = english_units(s);
  const double d = s.pile.outer_diameter;
  const double pile_length = s.pile.pile_length;
  const double phi = s.sub.sublayer_friction_angle(i);
  const double q_max = s.sub.sublayer_max_bearing(i);
  const end_pair sv = effective_stresses(s, i);
  end_bearing_kept_values& k = s.capacity_own.end_bearing_values(i);
  const double ratio = english ? pile_length / (d / 12.0_sp) : pile_length / (d / 1000.0_sp);
  const double alpha_t = kept(k.fhwa_alpha, phi, ratio, fhwa_toe_coefficient_alpha);
  const double factor = alpha_t * kept(k.fhwa_nq, phi, fhwa_bearing_factor_nq);
  const double q_l = kept(k.fhwa_toe_limit, phi, fhwa_limit_unit_toe_resistance);
  const double e =
      english ? std::min(q_max, 2.0_sp * q_l) : std::min(q_max, 2.0_sp * q_l * 47.88_sp);
  const double s_lim = english ? 150.0_sp / 47.88_sp : 150.0_sp;
  return {std::min(e, factor * std::min(sv.top, s_lim)),
          std::min(e, factor * std::min(sv.bottom, s_lim))};
}

// USACE: q = Nq_u(phi) * s'v, or Nq_u * s_c once s_c (above 1.0E-5) is below
// s'v at the bottom. Below its critical depth (z the sublayer top, ft / m) a
// sublayer takes the limited stress of its bottom as s_c: phi <= 33 the first
// time below d10; 33 < phi <= 36 the one stored below d15; phi > 36 the one
// stored below d20. Nq_u is the one kept with the sublayer for the same phi.
end_pair usace_sand_bearing(engine_state& s, int i, usace_limit& u) {
  const double z = (i - 1) * s.run.depth_increment;
  const double phi = s.sub.sublayer_friction_angle(i);
  const end_pair sv = effective_stresses(s, i);
  const double nq_u =
      kept(s.capacity_own.end_bearing_values(i).usace_nq, phi, usace_bearing_factor_nq);
  const double s_b = s.pairs.limited_stress_pair(pair_bottom, i);
  if (phi <= 33.0_sp && z > u.d10 && u.s_c < 1.0E-5_sp) u.s_c = s_b;
  if (phi > 33.0_sp && z > u.d15) {
    if (phi <= 36.0_sp && u.s_15 < 1.0E-5_sp) u.s_15 = s_b;
    u.s_c = u.s_15;
  }
  if (phi > 36.0_sp && z > u.d20) {
    if (u.s_20 < 1.0E-5_sp) u.s_20 = s_b;
    u.s_c = u.s_20;
  }
  if (u.s_c < sv.bottom && u.s_c > 1.0E-5_sp) return {nq_u * u.s_c, nq_u * u.s_c};
  return {nq_u * sv.top, nq_u * sv.bottom};
}

// Revised Lambda and API RP 2A: q = min(q_lim, Nq * s'v), q_lim = q_max when
// given, else api_end_bearing_limit(Nq) (kept with the sublayer for the same
// Nq and unit system).
end_pair api_sand_bearing(engine_state& s, int i, double nq) {
  const double q_max = s.sub.sublayer_max_bearing(i);
  const end_pair sv = effective_stresses(s, i);
  const auto limit_of = [](double n, double unit_system) {
    return api_end_bearing_limit(n, unit_system == 1.0_sp);
  };
  const double q_lim = q_max != no_limit ? q_max
                                         : kept(s.capacity_own.end_bearing_values(i).api_limit, nq,
                                                s.run.unit_system, limit_of);
  return {std::min(q_lim, nq * sv.top), std::min(q_lim, nq * sv.bottom)};
}

// NGI: ngi_end_bearing at each end, closed for Di <= 1.0E-4.
end_pair ngi_sand_bearing(const engine_state& s, int i) {
  const double qc = s.capacity_own.sublayer_bearing_cone(i);
  const double pa = atmospheric_pressure(s);
  const bool closed = s.pile.end_inner_diameter <= 1.0E-4_sp;
  const end_pair sv = effective_stresses(s, i);
  return {ngi_end_bearing(qc, pa, sv.top, closed), ngi_end_bearing(qc, pa, sv.bottom, closed)};
}

// The terms of the CPT sand rules that depend on the pile alone: computed
// once per call, for the method that uses them, instead of once per sublayer.
struct cpt_pile_terms {
  double d_mm;        // ICP/MTD: D in mm
  double log_ratio;   // ICP/MTD: log10(r), r = D_mm / 36
  double area_power;  // Fugro: Ar^0.25, Ar = 1 - (Di / D)^2
  double area_ratio;  // UWA: uwa_area_ratio
};

cpt_pile_terms cpt_pile_terms_of(const engine_state& s) {
  cpt_pile_terms terms{};
  if (s.run.method_code == 6) {
    const double d = s.pile.outer_diameter;
    terms.d_mm = english_units(s) ? d * 25.4_sp : d;
    const double r = terms.d_mm / 36.0_sp;
    terms.log_ratio = std::log10(r);
  } else if (s.run.method_code == 7) {
    const double ratio = s.pile.end_inner_diameter / s.pile.outer_diameter;
    const double ar = 1.0_sp - ratio * ratio;
    terms.area_power = std::pow(ar, 0.25_sp);
  } else if (s.run.method_code == 8) {
    terms.area_ratio = uwa_area_ratio(s);
  }
  return terms;
}

// ICP/MTD, D_mm = D in mm, r = D_mm / 36:
//   open (Di >= 1.0E-4): q = (0.5 - 0.25 log10(r)) qc, at least 0.15 qc when D_mm > 900,
//                        qc when unplugged (plug_option 2)
//   closed:              q = (1 - 0.5 log10(r)) qc, at least 0.3 qc when D_mm > 900
double icp_sand_bearing(const engine_state& s, int i, const cpt_pile_terms& terms) {
  const double qc = s.capacity_own.sublayer_bearing_cone(i);
  const double d_mm = terms.d_mm;
  double value;
  if (s.pile.end_inner_diameter >= 1.0E-4_sp) {
    value = (0.5_sp - 0.25_sp * terms.log_ratio) * qc;
    if (d_mm > 900.0_sp) value = std::max(0.15_sp * qc, value);
    if (s.run.plug_option == 2) value = qc;
  } else {
    value = (1.0_sp - 0.5_sp * terms.log_ratio) * qc;
    if (d_mm > 900.0_sp) value = std::max(0.3_sp * qc, value);
  }
  return value;
}

// Fugro: q = 8.5 pa sqrt(qc / pa) Ar^0.25, Ar = 1 - (Di / D)^2.
double fugro_sand_bearing(const engine_state& s, int i, const cpt_pile_terms& terms) {
  const double qc = s.capacity_own.sublayer_bearing_cone(i);
  const double pa = atmospheric_pressure(s);
  return 8.5_sp * pa * std::sqrt(qc / pa) * terms.area_power;
}

// UWA: v = qc (0.15 + 0.45 Ar), Ar = uwa_area_ratio;
//   q = max(0.3 qc, v) closed (Di < 1.0E-4) or plugged, else max(0.15 qc, v).
double uwa_sand_bearing(const engine_state& s, int i, const cpt_pile_terms& terms) {
  const double qc = s.capacity_own.sublayer_bearing_cone(i);
  const double v = qc * (0.15_sp + 0.45_sp * terms.area_ratio);
  if (s.pile.end_inner_diameter < 1.0E-4_sp || s.run.plug_option == 1) {
    return std::max(0.3_sp * qc, v);
  }
  return std::max(0.15_sp * qc, v);
}

// Nq of sand sublayer i: sublayer_nq, or api_bearing_factor_nq(phi - 5) where
// it is 0 (then stored back for the later methods).
double sand_bearing_factor(engine_state& s, int i) {
  double nq = s.sub.sublayer_nq(i);
  if (nq == 0.0_sp) {
    nq = api_bearing_factor_nq(s.sub.sublayer_friction_angle(i) - 5.0_sp);
    s.sub.sublayer_nq(i) = nq;
  }
  return nq;
}

// q of sand or silt sublayer i for method_code at both ends; nothing for the
// user method, whose pair is not computed here. The USACE, NGI and CPT rules
// are limited by a q_max the soil row gives.
std::optional<end_pair> sand_end_bearing(engine_state& s, int i, usace_limit& usace,
                                         const cpt_pile_terms& terms) {
  const double nq = sand_bearing_factor(s, i);
  const double q_max = s.sub.sublayer_max_bearing(i);
  end_pair q{};
  switch (s.run.method_code) {
    case 1:  // FHWA
      return fhwa_sand_bearing(s, i);
    case 3:  // Revised Lambda
    case 4:  // API RP 2A
      return api_sand_bearing(s, i, nq);
    case 2:  // USACE
      q = usace_sand_bearing(s, i, usace);
      break;
    case 5:  // NGI
      q = ngi_sand_bearing(s, i);
      break;
    case 6: {  // ICP/MTD
      const double value = icp_sand_bearing(s, i, terms);
      q = {value, value};
      break;
    }
    case 7: {  // Fugro
      const double value = fugro_sand_bearing(s, i, terms);
      q = {value, value};
      break;
    }
    case 8: {  // UWA
      const double value = uwa_sand_bearing(s, i, terms);
      q = {value, value};
      break;
    }
    default:  // the user method
      return std::nullopt;
  }
  if (sand_limit_applies(q_max)) q = limited(q, q_max);
  return q;
}

// q of clay sublayer i at both ends: 9 su; ICP/MTD, Fugro and UWA from qc,
//   undrained | drained: 0.8 | 1.3 qc closed (Di < 1.0E-6) and not plugged,
//   0.4 | 0.65 qc plugged, 1.0 | 1.6 qc open and unplugged, else 9 su;
// then min(q_max, q) where the soil row gives q_max.
end_pair clay_end_bearing(const engine_state& s, int i) {
  const int method = s.run.method_code;
  const int plug_option = s.run.plug_option;
  const double q_max = s.sub.sublayer_max_bearing(i);
  double value = 9.0_sp * s.sub.sublayer_su(i);
  if (method == 6 || method == 7 || method == 8) {
    const double qc = s.capacity_own.sublayer_bearing_cone(i);
    const int drained = s.run.clay_drained;
    const bool closed = s.pile.end_inner_diameter < 1.0E-6_sp;
    double undrained_factor = 0.0_sp;
    double drained_factor = 0.0_sp;
    if (closed && plug_option != 1) {
      undrained_factor = 0.8_sp;
      drained_factor = 1.3_sp;
    } else if (plug_option == 1) {
      undrained_factor = 0.4_sp;
      drained_factor = 0.65_sp;
    } else if (plug_option == 2) {
      undrained_factor = 1.0_sp;
      drained_factor = 1.6_sp;
    }
    if (undrained_factor > 0.0_sp && drained == 0) value = undrained_factor * qc;
    if (drained_factor > 0.0_sp && drained == 1) value = drained_factor * qc;
  }
  end_pair q{value, value};
  if (q_max != no_limit) q = limited(q, q_max);
  return q;
}

}  // namespace

// Unit end bearing q (ksf / kPa) at the top and bottom of every sublayer for
// method_code; D, Di = outer_diameter, end_inner_diameter (in / mm), L the
// embedded length (ft / m), s'v the effective stress, pa = 2.1168 ksf / 100 kPa.
//   sand and silt (soil type <= 1 or > 2.5): sand_end_bearing, the rule of the method
//   clay: clay_end_bearing, 9 su or, for the CPT methods, a factor times qc
// The user method's sand pairs are left as they are.
// Codes 5 and above first store the cone resistance of every sublayer
// (sublayer_bearing_cone), which the rules and the tip forces read.
void compute_unit_end_bearing(engine_state& s) {
  usace_limit usace = usace_start(s);
  const cpt_pile_terms terms = cpt_pile_terms_of(s);
  const int n = checked_count(s.run.sublayer_count, max_sublayers);
  if (s.run.method_code >= 5) {
    cpt_position from;  // the sublayer tops deepen: carried down the table
    for (int i = 1; i <= n; ++i) {
      s.capacity_own.sublayer_bearing_cone(i) = bearing_cone_resistance(s, i, from);
    }
  }
  for (int i = 1; i <= n; ++i) {
    const double soil_type = s.sub.sublayer_soil_type(i);
    const bool sand = soil_type <= 1.0_sp + 1.0E-6_sp || soil_type > 2.5_sp;
    const std::optional<end_pair> q =
        sand ? sand_end_bearing(s, i, usace, terms) : clay_end_bearing(s, i);
    if (q) {
      s.pairs.unit_bearing_pair(pair_top, i) = q->top;
      s.pairs.unit_bearing_pair(pair_bottom, i) = q->bottom;
    }
  }
}

}  // namespace korvu
