// The q-w curve of the pile tip.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/model/sp.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

constexpr int qw_points = 10;
using qw_table = std::array<double, qw_points>;

// Tip curve of the other methods: z / D and Q / Qp.
constexpr qw_table scaled_movement_ratio = {0.0_sp,   0.0005_sp, 0.001_sp, 0.002_sp, 0.013_sp,
                                            0.042_sp, 0.073_sp,  0.100_sp, 0.150_sp, 0.200_sp};
constexpr qw_table scaled_load_ratio = {0.0_sp,  0.0625_sp, 0.125_sp, 0.25_sp, 0.50_sp,
                                        0.75_sp, 0.90_sp,   1.0_sp,   1.0_sp,  1.0_sp};
// USACE tip movements, inches.
constexpr qw_table usace_movement_in = {0.0_sp, 0.0001_sp, 0.005_sp, 0.01_sp, 0.05_sp,
                                        0.1_sp, 0.2_sp,    0.5_sp,   1.0_sp,  2.0_sp};

constexpr int usace_method = 2;  // tz_method of the USACE tip curve

// Integer part of column 1 of the first soil row at or below the embedded
// length (ft / m), the last row when none is.
int tip_soil_code(const engine_state& s) {
  const soil_table& soil = s.soil;
  int row = soil.soil_row_count;
  for (int i = 1; i <= soil.soil_row_count; ++i) {
    if (soil.soil_depth(i) >= s.pile.pile_length) {
      row = i;
      break;
    }
  }
  return static_cast<int>(soil.soil_props(row, soil_type_code));
}

// Exponent of the USACE sand tip curve from the friction angle at the tip.
double usace_sand_exponent(double phi) {
  if (phi <= 31.0_sp) return 0.5_sp;
  if (phi <= 38.0_sp) return 0.333_sp;
  return 0.25_sp;
}

// Other methods: z = ratio * D, Q = ratio * Qp.
void scaled_tip_curve(engine_state& s, double qp) {
  qw_curve& q = s.settlement_own.tip_curve;
  const double diameter = s.pile.outer_diameter;
  for (int p = 1; p <= qw_points; ++p) {
    q.qw_movement(p) = scaled_movement_ratio[p - 1] * diameter;
    q.qw_load(p) = scaled_load_ratio[p - 1] * qp;
  }
}

// USACE: z from the USACE table (in; / 39.37 in SI), Q(1) = 0 and
//   sand or silt: Q = Qp * (z / zc)^e, zc = tip_reference_movement(node_count)
//                 when above 0, else 0.05 * D; e = 0.5, 0.333 or 0.25 by phi
//                 at the tip depth (in / m);
//   other soil:   Q = min(Qp, 0.5 * Qp * sqrt(z) / sqrt(0.01 * D)), or max(...) when
//                 Qp < 0, so that |Q| rises to |Qp| at z = 0.04 * D and stays there.
void usace_tip_curve(engine_state& s, double qp, double tip_depth) {
  qw_curve& q = s.settlement_own.tip_curve;
  const bool english = english_units(s);
  const double diameter = s.pile.outer_diameter;
  const int code = tip_soil_code(s);
  const bool granular = code == 1 || code == 3;
  const double reference = s.sub.tip_reference_movement(s.run.node_count);
  const double zc = reference > 0.0_sp ? reference : 0.05_sp * diameter;
  const double exponent = usace_sand_exponent(friction_angle_at_depth(s, tip_depth));
  q.qw_movement(1) = 0.0_sp;
  q.qw_load(1) = 0.0_sp;
  for (int p = 2; p <= qw_points; ++p) {
    const double z = english ? usace_movement_in[p - 1] : usace_movement_in[p - 1] / 39.37_sp;
    q.qw_movement(p) = z;
    if (granular) {
      q.qw_load(p) = qp * std::pow(z / zc, exponent);
    } else {
      // Qp caps the size of the load: a tension run's buoyant self weight
      // (Qp below 0) is reached from above, as a positive Qp from below.
      const double rising = 0.5_sp * qp * std::sqrt(z) / std::sqrt(0.01_sp * diameter);
      q.qw_load(p) = qp < 0.0_sp ? std::max(qp, rising) : std::min(qp, rising);
    }
  }
}

}  // namespace

// Qp = node_tip_capacity(node_count) * 1000 (kips to lb) or kN; D = outer_diameter (in / m);
// the USACE curve or the scaled curve of the other methods, then, with the
// q-w factors set, Q * qw_load_factor and z * qw_movement_factor.
void generate_qw_curve(engine_state& s, double tip_depth) {
  qw_curve& q = s.settlement_own.tip_curve;
  const double tip_capacity = s.nodes.node_tip_capacity(s.run.node_count);
  const double qp = english_units(s) ? tip_capacity * 1000.0_sp : tip_capacity;
  q.qw_point_count = qw_points;
  if (s.run.tz_method != usace_method) {
    scaled_tip_curve(s, qp);
  } else {
    usace_tip_curve(s, qp, tip_depth);
  }
  const load_transfer_input& in = s.transfer;
  if (in.qw_mod_flag > 0) {
    for (int p = 1; p <= qw_points; ++p) {
      q.qw_load(p) = q.qw_load(p) * in.qw_load_factor;
      q.qw_movement(p) = q.qw_movement(p) * in.qw_movement_factor;
    }
  }
}

}  // namespace korvu
