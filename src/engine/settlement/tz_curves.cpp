// The t-z curve forms of the shaft (clay and sand, the fixed USACE forms and
// the scaled forms of the other methods), the user's multipliers by depth and
// the building of one curve in a slot.
#include "engine/settlement/tz_curves.h"

#include <array>

#include "engine/model/search.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

using curve_table = std::array<double, tz_curve_points>;

// USACE movements of the clay and sand forms, inches.
constexpr curve_table usace_movement_in = {0.0_sp,  0.01_sp, 0.02_sp, 0.04_sp, 0.06_sp,
                                           0.08_sp, 0.12_sp, 0.16_sp, 0.5_sp,  10.0_sp};
// USACE clay form, t / tmax.
constexpr curve_table usace_clay_ratio = {0.0_sp, 0.18_sp, 0.38_sp, 0.79_sp, 0.97_sp,
                                          1.0_sp, 0.97_sp, 0.93_sp, 0.93_sp, 0.93_sp};
// Scaled forms, z / zpk.
constexpr curve_table scaled_movement_ratio = {0.0_sp, 0.16_sp, 0.31_sp, 0.57_sp, 0.80_sp,
                                               1.0_sp, 2.0_sp,  3.0_sp,  5.0_sp,  20.0_sp};
// Scaled forms up to the peak (point 6), t / tmax; the clay form softens to
// the residual ratio after it, the sand form stays at 1.
constexpr curve_table scaled_rise_ratio = {0.0_sp, 0.30_sp, 0.50_sp, 0.75_sp, 0.90_sp,
                                           1.0_sp, 1.0_sp,  1.0_sp,  1.0_sp,  1.0_sp};
constexpr int scaled_peak_point = 6;

constexpr int usace_method = 2;  // tz_method of the USACE forms

// zpk, or 0.01 * outer_diameter (in / m) when not above 0.
double peak_or_default(const engine_state& s, double peak_movement) {
  if (peak_movement > 0.0_sp) return peak_movement;
  return 0.01_sp * s.pile.outer_diameter;
}

// z = z_in (English) or z_in / 39.37 (SI, m).
double usace_movement(const engine_state& s, int p) {
  if (english_units(s)) return usace_movement_in[p - 1];
  return usace_movement_in[p - 1] / 39.37_sp;
}

// Initial stiffness K of the USACE sand form, psf per inch, from phi in
// degrees; each range includes its upper bound.
double usace_sand_stiffness(double phi) {
  if (phi <= 28.0_sp) return 6000.0_sp;
  if (phi <= 31.0_sp) return 6000.0_sp + (phi - 28.0_sp) * 1333.3_sp;
  if (phi <= 32.0_sp) return 10000.0_sp;
  if (phi <= 34.0_sp) return 10000.0_sp + (phi - 32.0_sp) * 1333.3_sp;
  if (phi <= 35.0_sp) return 14000.0_sp;
  if (phi <= 38.0_sp) return 14000.0_sp + (phi - 35.0_sp) * 1333.3_sp;
  return 18000.0_sp;
}

// The factors of the multiplier table at d (ft / m): those of row 1 at or
// above its depth, of the last row at or beyond its depth, of a row at its
// depth, else both linear between rows j-1 and j with
//   fraction = (d - d(j-1)) / (d(j) - d(j-1)).
struct tz_factors {
  double load;      // -: on t
  double movement;  // -: on z
};

// The rows deepen (the reader refuses a row above the one before it), so
// the first row j >= 2 at or below d is found by halving.
tz_factors multipliers_at_depth(const load_transfer_input& in, double d) {
  const int last = in.tz_mod_count;
  if (d <= in.tz_mod_depth(1)) return {in.tz_mod_load_factor(1), in.tz_mod_movement_factor(1)};
  const int j = first_index_reached(2, last, [&](int row) { return !(in.tz_mod_depth(row) < d); });
  if (j > last) return {in.tz_mod_load_factor(last), in.tz_mod_movement_factor(last)};
  const double d2 = in.tz_mod_depth(j);
  if (d2 == d) return {in.tz_mod_load_factor(j), in.tz_mod_movement_factor(j)};
  const double d1 = in.tz_mod_depth(j - 1);
  const double fraction = (d - d1) / (d2 - d1);
  const double load1 = in.tz_mod_load_factor(j - 1);
  const double movement1 = in.tz_mod_movement_factor(j - 1);
  return {load1 + fraction * (in.tz_mod_load_factor(j) - load1),
          movement1 + fraction * (in.tz_mod_movement_factor(j) - movement1)};
}

// t(p) := t(p) * load factor, z(p) := z(p) * movement factor, the factors
// interpolated in the multiplier table at d (ft / m). A set flag with no
// rows applies no factors.
void apply_tz_multipliers_at_record_depth(engine_state& s, int k, double d) {
  const load_transfer_input& in = s.transfer;
  if (in.tz_mod_flag <= 0 || in.tz_mod_count < 1) return;
  const tz_factors f = multipliers_at_depth(in, d);
  tz_curve_set& c = s.settlement_own.curves;
  for (int p = 1; p <= tz_curve_points; ++p) {
    c.tz_load_transfer(p, k) = c.tz_load_transfer(p, k) * f.load;
    c.tz_movement(p, k) = c.tz_movement(p, k) * f.movement;
  }
}

}  // namespace

// USACE (tz_method 2): z from the USACE movement table, t = ratio * tmax.
// Other methods: z = ratio * zpk, t = ratio * tmax, with t = res * tmax from
// point 7 on; zpk <= 0 becomes 0.01 * outer_diameter, res <= 0 becomes 0.9.
void generate_tz_curve_clay(engine_state& s, int k, double peak_movement, double residual_ratio) {
  tz_curve_set& c = s.settlement_own.curves;
  const double tmax = c.tz_max_friction(k);
  if (s.run.tz_method == usace_method) {
    for (int p = 1; p <= tz_curve_points; ++p) {
      c.tz_movement(p, k) = usace_movement(s, p);
      c.tz_load_transfer(p, k) = usace_clay_ratio[p - 1] * tmax;
    }
  } else {
    const double zpk = peak_or_default(s, peak_movement);
    const double res = residual_ratio > 0.0_sp ? residual_ratio : 0.9_sp;
    for (int p = 1; p <= tz_curve_points; ++p) {
      const double ratio = p > scaled_peak_point ? res : scaled_rise_ratio[p - 1];
      c.tz_movement(p, k) = scaled_movement_ratio[p - 1] * zpk;
      c.tz_load_transfer(p, k) = ratio * tmax;
    }
  }
  c.tz_movement(1, k) = 0.0_sp;
  c.tz_load_transfer(1, k) = 0.0_sp;
}

// USACE (tz_method 2), on the USACE movements z (in):
//   c = 144 * tmax (psi to psf) or 20.89 * tmax (kPa to psf),
//   t = z / (z / c + 1 / K) psf, / 144 (psi) or / 20.89 (kPa); t = 0 when
//   c is not above 1.0E-9; SI z / 39.37 (m).
// Other methods: z = ratio * zpk, t = ratio * tmax up to the peak, tmax after.
void generate_tz_curve_sand(engine_state& s, int k, double peak_movement) {
  tz_curve_set& c = s.settlement_own.curves;
  const double tmax = c.tz_max_friction(k);
  c.tz_movement(1, k) = 0.0_sp;
  c.tz_load_transfer(1, k) = 0.0_sp;
  if (s.run.tz_method == usace_method) {
    const bool english = english_units(s);
    const double c_psf = english ? 144.0_sp * tmax : 20.89_sp * tmax;
    const double stiffness = usace_sand_stiffness(c.tz_friction_angle(k));
    for (int p = 2; p <= tz_curve_points; ++p) {
      const double z = usace_movement_in[p - 1];
      double t = 0.0_sp;
      if (c_psf > 1.0E-9_sp) {
        const double t_psf = z / (z / c_psf + 1.0_sp / stiffness);
        t = english ? t_psf / 144.0_sp : t_psf / 20.89_sp;
      }
      c.tz_load_transfer(p, k) = t;
      c.tz_movement(p, k) = english ? z : z / 39.37_sp;
    }
    return;
  }
  const double zpk = peak_or_default(s, peak_movement);
  for (int p = 2; p <= tz_curve_points; ++p) {
    c.tz_movement(p, k) = scaled_movement_ratio[p - 1] * zpk;
    c.tz_load_transfer(p, k) = scaled_rise_ratio[p - 1] * tmax;
  }
}

// The multipliers at depth / 12 (in to ft) or depth (m).
void apply_tz_multipliers(engine_state& s, int k, double depth) {
  apply_tz_multipliers_at_record_depth(s, k, record_depth(s, depth));
}

void build_tz_curve(engine_state& s, int k, double d, double max_friction, int soil_code,
                    double friction_angle, depth_walk& walk) {
  tz_curve_set& c = s.settlement_own.curves;
  c.tz_max_friction(k) = max_friction;
  const double peak_movement = peak_movement_at_record_depth(s, d, walk);
  c.tz_soil_code(k) = soil_code;
  c.tz_friction_angle(k) = friction_angle;
  const double residual_ratio = residual_ratio_at_record_depth(s, d, walk);
  if (soil_code == 2) {
    generate_tz_curve_clay(s, k, peak_movement, residual_ratio);
  } else {
    generate_tz_curve_sand(s, k, peak_movement);
  }
  apply_tz_multipliers_at_record_depth(s, k, d);
  c.tz_curve_id(k) = k;
  c.tz_point_count(k) = tz_curve_points;
}

}  // namespace korvu
