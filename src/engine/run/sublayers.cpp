#include "engine/run/sublayers.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/capacity/side_common.h"
#include "engine/format/layout_writer.h"
#include "engine/model/input_error.h"
#include "engine/model/pile_counts.h"
#include "engine/model/search.h"
#include "engine/model/soil_rows.h"
#include "engine/model/sp.h"
#include "engine/run/message_fields.h"
#include "engine/run/spt_correlation.h"

namespace korvu {
namespace {

constexpr record_layout segment_limit_layout{
    "(/, /, 1X, 'YOUR NUMBERS OF SEGMENT ', I4, ' IS LARGER THAN', /, 1X, 'DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF ', /, 1X, 'SEGMENT OR CONSULT TAVRIK, INC. FOR CHANGING THE DEFAULT VALUE')"};

// The same with the count as a text, for a count too wide for I4.
constexpr record_layout segment_limit_wide_layout{
    "(/, /, 1X, 'YOUR NUMBERS OF SEGMENT ', A, ' IS LARGER THAN', /, 1X, 'DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF ', /, 1X, 'SEGMENT OR CONSULT TAVRIK, INC. FOR CHANGING THE DEFAULT VALUE')"};

// The SPT estimate starts every call above every cap of the chart, so that
// a region of the chart without a value gives the cap itself until the first
// estimate of the call.
constexpr double spt_angle_before_first_estimate = 90.0_sp;

bool english(const engine_state& s) { return s.run.unit_system == 1; }

// Outer diameter in ft (English, from in) or m (SI, from mm).
double outer_diameter_length(const engine_state& s) {
  return english(s) ? s.pile.outer_diameter / 12.0_sp : s.pile.outer_diameter / 1000.0_sp;
}

[[noreturn]] void reject(const engine_state& s, const std::string& what) {
  throw input_error("input data file " + std::string(s.names.input_file_name.trimmed()) + ": " +
                    what);
}

// limit_depth for sublayer i: 10, 15 or 20 outer diameters for sand or silt
// (type < 1.5 or > 2.5) by friction angle (< 33, 33 to 36, >= 36 degrees);
// clay keeps the value of the sublayer before.
void update_limit_depth(engine_state& s, int i) {
  const double type = s.sub.sublayer_soil_type(i);
  if (!(type < 1.5_sp || type > 2.5_sp)) return;
  const double phi = s.sub.sublayer_friction_angle(i);
  double factor = 20.0_sp;
  if (phi < 33.0_sp) {
    factor = 10.0_sp;
  } else if (phi < 36.0_sp) {
    factor = 15.0_sp;
  }
  s.run_own.limit_depth = factor * outer_diameter_length(s);
}

// Sublayer s_i from the rows r and r + 1 that bracket its top t:
//   D = soil_depth(r+1) - soil_depth(r), m = t + depth_increment / 2 - soil_depth(r)
//   v(c) = p(r, c) + (p(r+1, c) - p(r, c)) / D * m
// (rows at one depth below the last sublayer top give no slope: v(c) = p(r, c)).
void fill_sublayer(engine_state& s, int i, int r, double t) {
  const soil_table& soil = s.soil;
  const double d = soil.soil_depth(r + 1) - soil.soil_depth(r);
  const double m = t + s.run.depth_increment / 2.0_sp - soil.soil_depth(r);
  auto v = [&](soil_column c) {
    const double upper = soil.soil_props(r, c);
    if (!(d > 0.0_sp)) return upper;
    return upper + (soil.soil_props(r + 1, c) - upper) / d * m;
  };
  sublayer_arrays& sub = s.sub;
  sub.sublayer_soil_type(i) = soil.soil_props(r, soil_type_code);
  const double k = v(soil_earth_pressure_coeff);
  sub.sublayer_k(i) = k == 0.0_sp ? 0.8_sp : k;
  sub.sublayer_unit_weight(i) = v(soil_unit_weight);
  sub.sublayer_friction_angle(i) = v(soil_friction_angle);
  sub.sublayer_nq(i) = v(soil_nq);
  sub.sublayer_max_friction(i) = v(soil_max_friction);
  sub.sublayer_max_bearing(i) = v(soil_max_bearing);
  sub.sublayer_su(i) = v(soil_su);
  sub.sublayer_su_remolded(i) = v(soil_su_remolded);
  sub.sublayer_blow_count(i) = v(soil_blow_count);
  sub.sublayer_pi(i) = v(soil_pi);
  sub.sublayer_qc(i) = v(soil_qc);
  if (english(s)) {
    sub.sublayer_user_friction(i) = v(soil_user_friction) * s.run.tension_factor / 1000.0_sp;
    sub.sublayer_user_bearing(i) = v(soil_user_bearing) * s.run.tension_factor / 1000.0_sp;
  } else {
    sub.sublayer_user_friction(i) = v(soil_user_friction);
    sub.sublayer_user_bearing(i) = v(soil_user_bearing);
  }
  sub.sublayer_lrfd_friction(i) = v(soil_lrfd_friction);
  sub.sublayer_lrfd_bearing(i) = v(soil_lrfd_bearing);
  sub.adhesion_case_input(i) = v(soil_case_or_movement);
  sub.tip_reference_movement(i) = v(soil_case_or_movement);
}

// The stress at depth zc, reached from the top of sublayer j with its unit
// weight, j being the sublayer before the first one (from 2 on) whose bottom
// is at or below zc (sublayer `last` when none before it is):
//   effective_stress_pair(1, j) + (zc - sublayer_top(j)) * sublayer_unit_weight(j) [/ 1000]
// The bottoms deepen with the sublayer (each top is the bottom above it), so
// the search halves the sublayers instead of walking them from the second.
double stress_at_depth(const engine_state& s, double zc, int last) {
  const int k =
      first_index_reached(2, last - 1, [&](int i) { return !(s.sub.sublayer_bottom(i) < zc); });
  const int j = k - 1;
  const double added = (zc - s.sub.sublayer_top(j)) * s.sub.sublayer_unit_weight(j);
  return s.pairs.effective_stress_pair(pair_top, j) + (english(s) ? added / 1000.0_sp : added);
}

// A call must not depend on the results of the call before it: two
// ultimate-capacity arrays and the friction pairs of the methods start at 0.
void clear_earlier_results(engine_state& s) {
  for (int k = 1; k <= max_nodes; ++k) {
    s.methods.ultimate_lambda(k) = 0.0_sp;
    s.methods.ultimate_usace(k) = 0.0_sp;
  }
  s.methods.method_friction_pairs = {};
}

// Soil depths snapped to dz = length_increment, d = soil_depth(i) - soil_depth(i-1):
//   d < dz / 2        -> soil_depth(i) = soil_depth(i-1)
//   dz / 2 <= d < dz  -> soil_depth(i) = soil_depth(i-1) + dz      [ft / m]
void snap_soil_depths(engine_state& s) {
  soil_table& soil = s.soil;
  const double dz = s.pile.length_increment;
  for (int i = 2; i <= soil.soil_row_count; ++i) {
    const double d = soil.soil_depth(i) - soil.soil_depth(i - 1);
    if (d < dz / 2.0_sp) {
      soil.soil_depth(i) = soil.soil_depth(i - 1);
    } else if (d < dz) {
      soil.soil_depth(i) = soil.soil_depth(i - 1) + dz;
    }
  }
}

// Every sublayer top, the last at (ns - 1) * depth_increment, must lie above
// the last soil row, so that two rows bracket it: a sublayer that starts on
// the last row or below it lies where the soil is not given.
void require_soil_rows_below_last_top(const engine_state& s, int ns) {
  const soil_table& soil = s.soil;
  const double last_top = (ns - 1) * s.run.depth_increment;
  const double last_row_depth =
      soil.soil_row_count >= 1 ? soil.soil_depth(soil.soil_row_count) : 0.0_sp;
  if (soil.soil_row_count < 2 || !(last_row_depth - last_top > round_tolerance)) {
    reject(s,
           "the soil rows must reach the deepest soil profile depth (the last soil row lies at " +
               show_length(last_row_depth) + length_unit_text(s) +
               ", the deepest soil profile depth at " + show_length(soil.soil_profile_bottom) +
               length_unit_text(s) + ")");
  }
}

// Every node, and the tip window 1.5 outer diameters below the deepest one,
// must lie on the grid of ns sublayers:
//   needed = (nodes - 1) * depth_increment + 1.5 * outer diameter  [ft / m]
void require_grid_below_pile_tip(const engine_state& s, int ns) {
  const double dz = s.pile.length_increment;
  const int nodes = count_increments(s.pile.pile_length, dz) + 1;
  if (nodes > max_nodes) {
    reject(s, "the embedded pile length " + show_length(s.pile.pile_length) + length_unit_text(s) +
                  " needs " + std::to_string(nodes) + " nodes at the length increment " +
                  show_length(dz) + length_unit_text(s) + ", more than the 500 the analysis holds");
  }
  const double needed = (nodes - 1) * s.run.depth_increment + 1.5_sp * outer_diameter_length(s);
  if (!(needed - ns * s.run.depth_increment > round_tolerance)) return;
  const int needed_sublayers =
      static_cast<int>(std::ceil(needed / s.run.depth_increment - round_tolerance));
  if (needed_sublayers > max_sublayers) {
    reject(s, "the pile needs " + std::to_string(needed_sublayers) +
                  " sublayers of the length increment " + show_length(dz) + length_unit_text(s) +
                  " to reach 1.5 pile diameters below its tip, more than the 500 the " +
                  "analysis holds");
  }
  reject(s, "the deepest soil profile depth " + show_length(s.soil.soil_profile_bottom) +
                length_unit_text(s) +
                " does not reach 1.5 pile diameters below the pile tip: the soil rows and the " +
                "deepest soil profile depth must reach at least " +
                show_length(needed_sublayers * dz) + length_unit_text(s));
}

// Sublayer i from the ground surface, i = 1 .. ns:
//   sublayer_top(i) = (i - 1) * depth_increment, sublayer_bottom(i) = top + depth_increment
// (the top accumulated sublayer by sublayer), its values from the soil rows
// that bracket its top.
void build_sublayers(engine_state& s, int ns) {
  const double dinc = s.run.depth_increment;
  double t = 0.0_sp;
  int r = 1;
  for (int i = 1; i <= ns; ++i) {
    s.sub.sublayer_top(i) = t;
    s.sub.sublayer_bottom(i) = t + dinc;
    r = soil_row_above(s.soil, r, t);
    fill_sublayer(s, i, r, t);
    t = t + dinc;
  }
}

// Strengths the soil rows leave out, from what sublayer i does give:
//   friction angle from the blow count, at the stress in psi
//     stress(2, i) * 1000 / 144 (English, ksf) or stress(2, i) / 6.8948 (SI, kPa);
//   sublayer_su = qc / 15, qc in ksf (sublayer_qc / 1000) or kPa.
void estimate_missing_strengths(engine_state& s, int i, double bottom_stress) {
  sublayer_arrays& sub = s.sub;
  const double stress_psi =
      english(s) ? bottom_stress * 1000.0_sp / 144.0_sp : bottom_stress / 6.8948_sp;
  if (sub.sublayer_friction_angle(i) < 1.0E-10_sp && sub.sublayer_blow_count(i) > 0.0_sp) {
    friction_angle_from_spt(s.run_own.spt_working_angle, sub.sublayer_blow_count(i), stress_psi);
    sub.sublayer_friction_angle(i) = s.run_own.spt_working_angle;
  }
  if (sub.sublayer_su(i) < 1.0E-10_sp) {
    const double qc = english(s) ? sub.sublayer_qc(i) / 1000.0_sp : sub.sublayer_qc(i);
    sub.sublayer_su(i) = qc / 15.0_sp;
  }
}

// Per sublayer i (English stresses in ksf from pcf x ft / 1000; SI in kPa):
//   effective_stress_pair(2, i) = effective_stress_pair(1, i)
//                                 + (sublayer_bottom(i) - sublayer_top(i)) *
//                                 sublayer_unit_weight(i)
//   effective_stress_pair(1, i + 1) = effective_stress_pair(2, i)
// then the missing strengths, and from sublayer 2 on the critical depth
// (option 1: sublayer_bottom of the first sublayer with stress(2, i) >
// 3.5 ksf / 167.58 kPa) and the limit depth.
void build_effective_stresses(engine_state& s, int ns) {
  const sublayer_arrays& sub = s.sub;
  sublayer_pairs& pairs = s.pairs;
  const double critical_stress = english(s) ? 3.5_sp : 167.58_sp;
  if (ns >= 1) pairs.effective_stress_pair(pair_top, 1) = 0.0_sp;
  for (int i = 1; i <= ns; ++i) {
    const double added =
        (sub.sublayer_bottom(i) - sub.sublayer_top(i)) * sub.sublayer_unit_weight(i);
    pairs.effective_stress_pair(pair_bottom, i) =
        pairs.effective_stress_pair(pair_top, i) + (english(s) ? added / 1000.0_sp : added);
    const double bottom_stress = pairs.effective_stress_pair(pair_bottom, i);
    if (i < ns) pairs.effective_stress_pair(pair_top, i + 1) = bottom_stress;

    estimate_missing_strengths(s, i, bottom_stress);
    if (i >= 2) {
      if (s.run.critical_depth_option == 1 && bottom_stress > critical_stress &&
          s.run.critical_depth < 1.0E-5_sp) {
        s.run.critical_depth = sub.sublayer_bottom(i);
      }
      update_limit_depth(s, i);
    }
  }
}

// limited_stress_pair(2, i) = effective_stress_pair(2, i) above Zc, else the
// stress at Zc [ksf / kPa]; Zc = limit_depth for option <= 0, critical_depth
// otherwise; unlimited when option 1 found no critical depth.
// limited_stress_pair(1, i) = limited_stress_pair(2, i - 1), 0 at the surface.
void build_limited_stresses(engine_state& s, int ns) {
  const sublayer_arrays& sub = s.sub;
  sublayer_pairs& pairs = s.pairs;
  const bool unlimited = s.run.critical_depth_option == 1 && s.run.critical_depth < 1.0E-5_sp;
  if (ns >= 1) {
    pairs.limited_stress_pair(pair_top, 1) = 0.0_sp;
    pairs.limited_stress_pair(pair_bottom, 1) = pairs.effective_stress_pair(pair_bottom, 1);
  }
  for (int i = 2; i <= ns; ++i) {
    double zc = s.run.critical_depth;
    if (s.run.critical_depth_option <= 0) {
      update_limit_depth(s, i);
      zc = s.run_own.limit_depth;
    }
    if (unlimited || sub.sublayer_bottom(i) < zc) {
      pairs.limited_stress_pair(pair_bottom, i) = pairs.effective_stress_pair(pair_bottom, i);
    } else {
      pairs.limited_stress_pair(pair_bottom, i) = stress_at_depth(s, zc, i);
    }
    pairs.limited_stress_pair(pair_top, i) = pairs.limited_stress_pair(pair_bottom, i - 1);
  }
}

}  // namespace

int sublayer_at_node(const engine_state& s, int k) {
  return k > s.run.sublayer_count ? s.run.sublayer_count : k;
}

// ns = int(soil_profile_bottom / length_increment + 1.0E-6) sublayers;
// depth_increment = length_increment * cos(batter_angle) [ft / m].
bool prepare_sublayer_grid(engine_state& s) {
  clear_earlier_results(s);
  snap_soil_depths(s);
  const int ns = count_increments(s.soil.soil_profile_bottom, s.pile.length_increment);
  if (ns > max_sublayers) {
    const std::string count = integer_field(ns, 4);
    for (output_stream* out : {&s.files.console, &s.files.report}) {
      if (is_widened(count, 4)) {
        write_layout(*out, segment_limit_wide_layout, {count});
      } else {
        write_layout(*out, segment_limit_layout, {ns});
      }
    }
    return false;
  }

  s.run.depth_increment = s.pile.length_increment * std::cos(s.pile.batter_angle);
  s.run_own.limit_depth = 0.0_sp;
  s.run_own.spt_working_angle = spt_angle_before_first_estimate;
  s.run.analysis_pass = 1;

  require_soil_rows_below_last_top(s, ns);
  require_grid_below_pile_tip(s, ns);
  return true;
}

// ns sublayers as prepare_sublayer_grid counted them; node_count pile nodes.
// The thicknesses and their sums are stored with the sublayers, so that no
// capacity routine of this pass (or of a later call with another increment)
// works on those of an earlier grid, and none has to store them again.
void build_sublayers_and_stresses(engine_state& s) {
  const int ns = count_increments(s.soil.soil_profile_bottom, s.pile.length_increment);
  build_sublayers(s, ns);
  s.run.sublayer_count = ns;
  store_sublayer_thicknesses(s);
  s.run.node_count = count_increments(s.pile.pile_length, s.pile.length_increment) + 1;
  if (s.run.critical_depth_option == 1) s.run.critical_depth = 0.0_sp;
  build_effective_stresses(s, ns);
  build_limited_stresses(s, ns);
}

bool user_values_present(const engine_state& s) {
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    if (s.sub.sublayer_user_friction(i) != 0.0_sp || s.sub.sublayer_user_bearing(i) != 0.0_sp) {
      return true;
    }
  }
  return false;
}

void check_sublayers(engine_state& s) {
  // A sand without a friction angle would enter the capacity rules with an
  // interface angle of -5 degrees and give negative friction. The values are
  // those interpolated at the sublayer's mid-depth, which rows of a falling
  // blow count can carry below 0.
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    const double phi = s.sub.sublayer_friction_angle(i);
    const double blow_count = s.sub.sublayer_blow_count(i);
    if (s.sub.sublayer_soil_type(i) < 1.5_sp && phi < 1.0E-10_sp && !(blow_count > 0.0_sp)) {
      reject(s, "a sand layer needs a friction angle or a blow count above 0, and " +
                    sublayer_in_soil_rows(s, i) + " has the friction angle " + show_value(phi) +
                    " degrees and the blow count " + show_value(blow_count));
    }
  }
  // The load-transfer analysis divides the factored tip by this factor again.
  for (int k = 1; k <= s.run.node_count; ++k) {
    const int i = sublayer_at_node(s, k);
    if (i >= 1 && s.sub.sublayer_lrfd_bearing(i) == 0.0_sp) {
      reject(s, "the LRFD factor on unit end bearing must not be 0, and " +
                    sublayer_in_soil_rows(s, i) + " has 0 (give 1.0 where no reduction applies)");
    }
  }
  // The load-transfer analysis would otherwise work on another call's
  // results (a CPT method without the CPT switch is refused by the reader).
  if (s.run.tz_method == static_cast<int>(flag::user) && !user_values_present(s)) {
    reject(s, "the load-transfer method " + std::to_string(s.run.tz_method) +
                  " names a method that does not run, because no soil row gives a user unit "
                  "side friction or unit end bearing");
  }
}

// m = int(pile_length / length_increment + 1.0E-6), node_count = m + 1;
// c = (m + k) div k; printed_node_count = c + 1 when (c - 1) * k + 1 < m + 1, else c.
// Worked in 64 bits, so that a print interval near the int limit gives its two
// rows instead of overflowing.
void count_pile_nodes(engine_state& s) {
  const int m = count_increments(s.pile.pile_length, s.pile.length_increment);
  s.run.node_count = m + 1;
  s.run.printed_node_count = printed_row_count(m, s.run.print_interval);
}

}  // namespace korvu
