#include "engine/capacity/cpt_clay_rule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/capacity/charts.h"
#include "engine/capacity/cpt_lookup.h"
#include "engine/capacity/side_common.h"
#include "engine/format/layout_writer.h"
#include "engine/model/input_error.h"
#include "engine/model/soil_rows.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

constexpr double pi_angle_pi[] = {0.0_sp,  5.0_sp,  10.0_sp, 15.0_sp, 20.0_sp, 25.0_sp,
                                  30.0_sp, 35.0_sp, 40.0_sp, 45.0_sp, 50.0_sp, 55.0_sp,
                                  60.0_sp, 65.0_sp, 70.0_sp, 75.0_sp, 80.0_sp};
constexpr double pi_angle_delta[] = {34.0_sp, 32.0_sp, 29.0_sp, 27.0_sp, 24.5_sp, 22.5_sp,
                                     20.0_sp, 18.5_sp, 17.0_sp, 15.2_sp, 14.7_sp, 13.0_sp,
                                     12.3_sp, 11.5_sp, 10.0_sp, 9.2_sp,  8.5_sp};
// Interface friction angle of clay (degrees) by plasticity index (%).
constexpr chart_table pi_angle_table{pi_angle_pi, pi_angle_delta};

bool english(const engine_state& s) { return s.run.unit_system == 1; }

double log10_of(double x) { return std::log10(x); }
double tan_of(double x) { return std::tan(x); }

// A strength or ratio of a message, to four significant digits.
std::string show(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// "... need <need> in <soils>, and the sublayer from a to b ft (soil rows r
// and r + 1) gives <found>"
[[noreturn]] void reject(const engine_state& s, int i, const std::string& need,
                         const std::string& found, const char* soils = "clay and silt") {
  throw input_error("input data file " + std::string(s.names.input_file_name.trimmed()) +
                    ": the CPT methods need " + need + " in " + soils + ", and " +
                    sublayer_in_soil_rows(s, i) + " gives " + found);
}

}  // namespace

double cpt_side_atmospheric_pressure(const engine_state& s) {
  return english(s) ? cpt_side_pa_ksf : 100.0_sp;
}

double cpt_sublayer_position(const engine_state& s, int i) {
  return (i - 1) * s.pile.length_increment;
}

// h = 12 (L - z) in or 1000 (L - z) mm.
double distance_from_tip(const engine_state& s, int i) {
  const double above_tip = s.pile.pile_length - cpt_sublayer_position(s, i);
  return english(s) ? 12.0_sp * above_tip : 1000.0_sp * above_tip;
}

// R* = 0.5 sqrt(D^2 - Di^2), in / mm.
double equivalent_radius(const engine_state& s) {
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  return 0.5_sp * std::sqrt(d * d - di * di);
}

// Ar = 1 - IFR (Di / D)^2, IFR = min(1, (Di_m / 1.5)^0.2), Di_m in m.
double uwa_area_ratio(const engine_state& s) {
  const double d = s.pile.outer_diameter;
  const double di = s.pile.end_inner_diameter;
  const double di_m = english(s) ? di * 0.0254_sp : di * 0.001_sp;
  const double ifr = std::min(1.0_sp, std::pow(di_m / 1.5_sp, 0.2_sp));
  const double ratio = di / d;
  return 1.0_sp - ifr * (ratio * ratio);
}

double clay_interface_angle_from_pi(double pi) { return chart_value(pi_angle_table, pi); }

// qc = sublayer_qc(i)                       when at least 1.0E-5  (psf / kPa)
//    = cpt_qc_at_depth(z)                   when the table has points (psf / kPa)
//    = 2.8 * pa * sublayer_blow_count(i)    otherwise            (ksf / kPa)
// the first two divided by 1000 in English runs. "Otherwise" includes a
// negative point count, which sublayer_cone_resistance (end bearing, NGI)
// answers with the sublayer's own value instead.
double sand_cone_resistance(const engine_state& s, int i, double z) {
  double qc = s.sub.sublayer_qc(i);
  if (qc >= 1.0E-5_sp) {
    // given with the sublayer
  } else if (s.cpt.cpt_point_count > 0) {
    qc = cpt_qc_at_depth(s.cpt, z);
  } else {
    return 2.8_sp * cpt_side_atmospheric_pressure(s) * s.sub.sublayer_blow_count(i);
  }
  return english(s) ? qc / 1000.0_sp : qc;
}

// delta_f = chart(PI) degrees; r = max(8, h / R*)
// Kc = (2 - 0.625 log10(su / su_r)) * YSR^0.42 * r^-0.2
// tau_e = 0.8 * s'v(e) * tan(delta_f / 57.2958) * Kc, ksf / kPa
// The chart angle, the logarithm, the powers and the tangent are kept with
// their arguments per sublayer: every CPT method asks for the same ones.
friction_ends cpt_clay_unit_friction(engine_state& s, int i, double h) {
  cpt_clay_kept_values& k = s.capacity_own.cpt_clay_values(i);
  const double pi = s.sub.sublayer_pi(i);
  if (pi < 0.0_sp) write_layout(s.files.report, no_pi_message_layout);
  const double delta_f = kept(k.interface_angle, pi, clay_interface_angle_from_pi);
  const double r = std::max(8.0_sp, h / equivalent_radius(s));
  const double sensitivity = s.sub.sublayer_su(i) / s.sub.sublayer_su_remolded(i);
  const double ysr = s.sub.sublayer_blow_count(i);
  const double kc = (2.0_sp - 0.625_sp * kept(k.log_sensitivity, sensitivity, log10_of)) *
                    kept(k.ysr_power, ysr, [](double x) { return std::pow(x, 0.42_sp); }) *
                    kept(k.distance_power, r, [](double x) { return std::pow(x, -0.2_sp); });
  const double tan_delta = kept(k.angle_tangent, delta_f / 57.2958_sp, tan_of);
  return {0.8_sp * s.pairs.effective_stress_pair(pair_top, i) * tan_delta * kc,
          0.8_sp * s.pairs.effective_stress_pair(pair_bottom, i) * tan_delta * kc};
}

void compute_cpt_side_resistance(engine_state& s, code method, cpt_sand_rule sand_rule) {
  const cpt_side_terms terms{cpt_side_atmospheric_pressure(s), equivalent_radius(s),
                             method == code::uwa ? std::pow(uwa_area_ratio(s), 0.3_sp) : 0.0_sp};
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    const double h = distance_from_tip(s, i);
    const friction_ends tau = s.sub.sublayer_soil_type(i) > 1.0_sp ? cpt_clay_unit_friction(s, i, h)
                                                                   : sand_rule(s, terms, i, h);
    s.pairs.unit_friction_pair(pair_top, i) = tau.top;
    s.pairs.unit_friction_pair(pair_bottom, i) = tau.bottom;
    s.methods.method_friction_pairs(pair_top, i, method) = tau.top;
    s.methods.method_friction_pairs(pair_bottom, i, method) = tau.bottom;
  }
  accumulate_side_resistance(s, {.slot = flag_of(method),
                                 .tension = side_tension::none,
                                 .node_limit = side_node_limit::none});
}

// The sensitivity su / su_r and its logarithm must be finite and the yield
// stress ratio must have a real power. A sand whose cone resistance comes
// from its blow count (no value in soil column 12 and no points in the CPT
// data file) must have a blow count: 0 or less means none, and 2.8 pa N
// would give the sand rules no or a negative cone resistance.
void check_cpt_sublayers(const engine_state& s) {
  if (s.run.cpt_methods_enabled != 1) return;
  const char* unit = english(s) ? " ksf" : " kPa";
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    if (!(s.sub.sublayer_soil_type(i) > 1.0_sp)) {
      const double n = s.sub.sublayer_blow_count(i);
      const bool qc_from_blow_count =
          !(s.sub.sublayer_qc(i) >= 1.0E-5_sp) && s.cpt.cpt_point_count < 1;
      if (qc_from_blow_count && !(n > 0.0_sp)) {
        reject(s, i,
               "a cone resistance (soil column 12, the CPT data file, or a blow count above 0)",
               "no cone resistance and a blow count of " + show(n), "sand");
      }
      continue;
    }
    const double su = s.sub.sublayer_su(i);
    const double su_remolded = s.sub.sublayer_su_remolded(i);
    const double ysr = s.sub.sublayer_blow_count(i);
    if (!(su > 0.0_sp)) {
      reject(s, i, "an undrained shear strength above 0", show(su) + unit);
    }
    if (!(su_remolded > 0.0_sp)) {
      reject(s, i, "a remolded shear strength above 0", show(su_remolded) + unit);
    }
    if (!(ysr >= 0.0_sp)) {
      reject(s, i, "a yield stress ratio (soil column 10) of 0 or more", "a ratio of " + show(ysr));
    }
  }
}

}  // namespace korvu
