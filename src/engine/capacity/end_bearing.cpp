#include <algorithm>
#include <cmath>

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

struct end_pair {
  double top;
  double bottom;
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

}  // namespace

// Unit end bearing q (ksf / kPa) at the top and bottom of every sublayer for
// method_code; D, Di = outer_diameter, end_inner_diameter (in / mm), L the
// embedded length (ft / m), s'v the effective stress, pa = 2.1168 ksf / 100 kPa.
//   sand and silt, Nq = api_bearing_factor_nq(phi - 5) where sublayer_nq is 0 (stored back)
//     FHWA:   q = min(e, alpha_t(phi, L / D) * N'q(phi) * min(s'v, 150 / 47.88 ksf | 150 kPa)),
//             e = min(q_max, 2 qL(phi)) | min(q_max, 2 qL(phi) * 47.88)
//     USACE:  q = Nq_u(phi) * s'v, or Nq_u * s_c below the critical depths
//             d10, d15, d20 = 10, 15, 20 D + 1.0 ft | m (or critical_depth)
//     Lambda, API: q = min(q_lim, Nq * s'v), q_lim = q_max or api_end_bearing_limit(Nq)
//     NGI:    see ngi_end_bearing, per end
//     ICP/MTD: q = (0.5 - 0.25 log10(D_mm / 36)) qc open, (1 - 0.5 log10(D_mm / 36)) qc closed
//     Fugro:  q = 8.5 pa sqrt(qc / pa) Ar^0.25, Ar = 1 - (Di / D)^2
//     UWA:    q = max(0.3 | 0.15 qc, qc (0.15 + 0.45 Ar)), Ar = uwa_area_ratio:
//             1 - IFR (Di / D)^2, IFR = min(1, (Di_m / 1.5)^0.2)
//   clay: q = 9 su; ICP/MTD, Fugro, UWA: 0.8 | 1.3 qc closed, 0.4 | 0.65 qc plugged,
//         1.0 | 1.6 qc open and unplugged (undrained | drained)
//   then q = min(q_max, q) where the soil row gives a limit.
void compute_unit_end_bearing(engine_state& s) {
  const bool english = s.run.unit_system == 1;
  const int method = s.run.method_code;
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  const double pile_length = s.pile.pile_length;
  const double pa = english ? 2.1168_sp : 100.0_sp;
  const int plug_option = s.run.plug_option;

  // Critical depths of the USACE method, ft / m.
  double d10;
  double d15;
  double d20;
  if (english) {
    d10 = 10.0_sp * d / 12.0_sp + 1.0_sp;
    d15 = 15.0_sp * d / 12.0_sp + 1.0_sp;
    d20 = 20.0_sp * d / 12.0_sp + 1.0_sp;
  } else {
    d10 = 10.0_sp * d / 1000.0_sp + 1.0_sp;
    d15 = 15.0_sp * d / 1000.0_sp + 1.0_sp;
    d20 = 20.0_sp * d / 1000.0_sp + 1.0_sp;
  }
  if (s.run.critical_depth_option > 0) {
    d10 = s.run.critical_depth;
    d15 = s.run.critical_depth;
    d20 = s.run.critical_depth;
  }
  // USACE limiting stress and its stores, carried from sublayer to sublayer.
  double s_c = 0.0_sp;
  double s_15 = 0.0_sp;
  double s_20 = 0.0_sp;

  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    const double z = (i - 1) * s.run.depth_increment;
    const double soil_type = s.sub.sublayer_soil_type(i);
    const double phi = s.sub.sublayer_friction_angle(i);
    const double q_max = s.sub.sublayer_max_bearing(i);
    const double sv_top = s.pairs.effective_stress_pair(pair_top, i);
    const double sv_bottom = s.pairs.effective_stress_pair(pair_bottom, i);
    const bool sand = soil_type <= 1.0_sp + 1.0E-6_sp || soil_type > 2.5_sp;
    bool computed = true;
    end_pair q{};

    if (sand) {
      double nq = s.sub.sublayer_nq(i);
      if (nq == 0.0_sp) {
        nq = api_bearing_factor_nq(phi - 5.0_sp);
        s.sub.sublayer_nq(i) = nq;
      }
      switch (method) {
        case 1: {  // FHWA
          const double ratio =
              english ? pile_length / (d / 12.0_sp) : pile_length / (d / 1000.0_sp);
          const double alpha_t = fhwa_toe_coefficient_alpha(phi, ratio);
          const double factor = alpha_t * fhwa_bearing_factor_nq(phi);
          const double q_l = fhwa_limit_unit_toe_resistance(phi);
          const double e =
              english ? std::min(q_max, 2.0_sp * q_l) : std::min(q_max, 2.0_sp * q_l * 47.88_sp);
          const double s_lim = english ? 150.0_sp / 47.88_sp : 150.0_sp;
          q.top = std::min(e, factor * std::min(sv_top, s_lim));
          q.bottom = std::min(e, factor * std::min(sv_bottom, s_lim));
          break;
        }
        case 2: {  // USACE
          const double nq_u = usace_bearing_factor_nq(phi);
          const double s_b = s.pairs.limited_stress_pair(pair_bottom, i);
          if (phi <= 33.0_sp && z > d10 && s_c < 1.0E-5_sp) s_c = s_b;
          if (phi > 33.0_sp && z > d15) {
            if (phi <= 36.0_sp && s_15 < 1.0E-5_sp) s_15 = s_b;
            s_c = s_15;
          }
          if (phi > 36.0_sp && z > d20) {
            if (s_20 < 1.0E-5_sp) s_20 = s_b;
            s_c = s_20;
          }
          q = {nq_u * sv_top, nq_u * sv_bottom};
          if (s_c < sv_bottom && s_c > 1.0E-5_sp) q = {nq_u * s_c, nq_u * s_c};
          if (sand_limit_applies(q_max)) q = limited(q, q_max);
          break;
        }
        case 3:    // Revised Lambda
        case 4: {  // API RP 2A
          const double q_lim = q_max != no_limit ? q_max : api_end_bearing_limit(nq, english);
          q = {std::min(q_lim, nq * sv_top), std::min(q_lim, nq * sv_bottom)};
          break;
        }
        case 5: {  // NGI
          const double qc = bearing_cone_resistance(s, i);
          const bool closed = di <= 1.0E-4_sp;
          q = {ngi_end_bearing(qc, pa, sv_top, closed), ngi_end_bearing(qc, pa, sv_bottom, closed)};
          if (sand_limit_applies(q_max)) q = limited(q, q_max);
          break;
        }
        case 6: {  // ICP/MTD
          const double qc = bearing_cone_resistance(s, i);
          const double d_mm = english ? d * 25.4_sp : d;
          const double r = d_mm / 36.0_sp;
          double value;
          if (di >= 1.0E-4_sp) {
            value = (0.5_sp - 0.25_sp * std::log10(r)) * qc;
            if (d_mm > 900.0_sp) value = std::max(0.15_sp * qc, value);
            if (plug_option == 2) value = qc;
          } else {
            value = (1.0_sp - 0.5_sp * std::log10(r)) * qc;
            if (d_mm > 900.0_sp) value = std::max(0.3_sp * qc, value);
          }
          q = {value, value};
          if (sand_limit_applies(q_max)) q = limited(q, q_max);
          break;
        }
        case 7: {  // Fugro
          const double qc = bearing_cone_resistance(s, i);
          const double ratio = di / d;
          const double ar = 1.0_sp - ratio * ratio;
          const double value = 8.5_sp * pa * std::sqrt(qc / pa) * std::pow(ar, 0.25_sp);
          q = {value, value};
          if (sand_limit_applies(q_max)) q = limited(q, q_max);
          break;
        }
        case 8: {  // UWA
          const double qc = bearing_cone_resistance(s, i);
          const double v = qc * (0.15_sp + 0.45_sp * uwa_area_ratio(s));
          const double value = (di < 1.0E-4_sp || plug_option == 1) ? std::max(0.3_sp * qc, v)
                                                                    : std::max(0.15_sp * qc, v);
          q = {value, value};
          if (sand_limit_applies(q_max)) q = limited(q, q_max);
          break;
        }
        default:  // the user method: its pair is not computed here
          computed = false;
          break;
      }
    } else {
      const double nine_su = 9.0_sp * s.sub.sublayer_su(i);
      double value = nine_su;
      if (method == 6 || method == 7 || method == 8) {
        const double qc = bearing_cone_resistance(s, i);
        const int drained = s.run.clay_drained;
        const bool closed = di < 1.0E-6_sp;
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
      q = {value, value};
      if (q_max != no_limit) q = limited(q, q_max);
    }

    if (computed) {
      s.pairs.unit_bearing_pair(pair_top, i) = q.top;
      s.pairs.unit_bearing_pair(pair_bottom, i) = q.bottom;
    }
  }
}

}  // namespace korvu
