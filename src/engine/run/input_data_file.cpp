#include "engine/run/input_data_file.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/model/settlement_work.h"
#include "engine/model/soil_rows.h"
#include "engine/model/sp.h"

namespace korvu {

namespace {

// The most user tip movements a run takes: the load-settlement results
// hold this many load steps.
constexpr int max_user_tip_steps = max_load_steps;

std::string show(double value) { return show_value(value); }

std::string show(int value) { return std::to_string(value); }

// A computed value, to four significant digits.
std::string show_rounded(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

void require_count_within(input_file& in, const char* what, int count, int limit,
                          const char* items) {
  if (count > limit) {
    in.fail(std::string(what) + " " + show(count) + " exceeds the " + show(limit) + " " + items +
            " the run can hold");
  }
}

void require_zero_or_one(input_file& in, const char* what, int value, const char* meaning) {
  if (value != 0 && value != 1) {
    in.fail(std::string(what) + " " + show(value) + " is neither 0 nor 1 (" + meaning + ")");
  }
}

void require_positive(input_file& in, const char* what, double value) {
  if (!(value > 0.0_sp)) in.fail(std::string(what) + " " + show(value) + " is not greater than 0");
}

void read_titles(engine_state& s, input_file& in) {
  for (int k = 1; k <= 3; ++k) s.names.title_lines(k).assign(in.read_text(72));
}

// R4: unit system, print interval, soil row count, end condition.
void read_control(engine_state& s, input_file& in) {
  run_settings& r = s.run;
  in.read_list(
      {&r.unit_system, &r.print_interval, &s.soil.soil_row_count, &s.pile.pile_end_closed});
  if (r.unit_system != 1 && r.unit_system != 2) {
    in.fail("unit system " + show(r.unit_system) + " is neither 1 (English) nor 2 (SI)");
  }
  if (!(r.print_interval >= 1)) in.fail("print interval " + show(r.print_interval) + " is below 1");
  const int rows = s.soil.soil_row_count;
  require_count_within(in, "soil row count", rows, max_soil_rows, "soil rows");
  if (rows < 2 || rows % 2 != 0) {
    in.fail("soil row count " + show(rows) +
            " is not an even number of at least 2 (each layer has a top and a bottom row)");
  }
}

// A circular pile: an outer diameter above 0 and an inner one from 0 up to
// below it.
void require_circular_diameters(const pile_description& p, input_file& in) {
  require_positive(in, "outer diameter", p.outer_diameter);
  if (!(p.shaft_inner_diameter >= 0.0_sp)) {
    in.fail("inner diameter " + show(p.shaft_inner_diameter) + " is negative");
  }
  if (!(p.shaft_inner_diameter < p.outer_diameter)) {
    in.fail("inner diameter " + show(p.shaft_inner_diameter) +
            " is not smaller than the outer diameter " + show(p.outer_diameter));
  }
}

// R5: perimeter, tip area, diameters, modulus, total length, stick-up.
//   English: tip_area = tip_area / 144 (in2 to ft2).
//   Non-circular pile (perimeter > 1.0E-10): outer_diameter = perimeter / 3.1416
//   and shaft_inner_diameter = 0.
void read_pile(engine_state& s, input_file& in) {
  pile_description& p = s.pile;
  run_work& w = s.run_own;
  double perimeter = 0;
  in.read_list({&perimeter, &p.tip_area, &p.outer_diameter, &p.shaft_inner_diameter,
                &p.pile_modulus, &p.pile_length, &p.stickup_length});
  w.pile_perimeter = perimeter;
  w.outer_diameter_as_read = p.outer_diameter;
  w.tip_area_as_read = p.tip_area;
  w.total_length_as_read = p.pile_length;

  // A perimeter of 1.0E-10 or less makes the pile circular for the analysis,
  // but any perimeter other than 0 makes it non-circular for the echo and
  // the cross-section area: only 0 or a perimeter above 1.0E-10.
  if (!(perimeter == 0.0_sp || perimeter > 1.0E-10_sp)) {
    in.fail("pile perimeter " + show(perimeter) +
            " is neither 0 (circular pile) nor greater than 1.0E-10 (non-circular pile)");
  }
  if (perimeter == 0.0_sp) require_circular_diameters(p, in);
  require_positive(in, "modulus of elasticity", p.pile_modulus);
  // A modulus below the smallest normal number turns the pile stiffness
  // into infinities.
  if (!std::isnormal(p.pile_modulus)) {
    in.fail("modulus of elasticity " + show(p.pile_modulus) +
            " is not a normal positive number (it is too small to compute with)");
  }
  if (!(p.stickup_length >= 0.0_sp)) {
    in.fail("stick-up length " + show(p.stickup_length) + " is negative");
  }
  if (!(p.pile_length - p.stickup_length > 0.0_sp)) {
    in.fail("total pile length " + show(p.pile_length) +
            " is not longer than the stick-up length " + show(p.stickup_length) +
            ": the pile has no embedded length");
  }

  if (s.run.unit_system == 1) p.tip_area = p.tip_area / 144.0_sp;
  if (perimeter > 1.0E-10_sp) {
    p.outer_diameter = perimeter / 3.1416_sp;
    p.shaft_inner_diameter = 0.0_sp;
  }
}

// R6: enhanced end section and batter. Without an enhanced end
// (length < 1.0E-5): end_inner_diameter = shaft_inner_diameter and
// enhanced_end_length = total length - 1.0E-7.
void read_enhanced_end(engine_state& s, input_file& in) {
  pile_description& p = s.pile;
  in.read_list({&p.enhanced_end_length, &p.end_inner_diameter, &p.batter_angle});
  s.run_own.batter_degrees_as_read = p.batter_angle;
  if (!(std::fabs(p.batter_angle) < 90.0_sp)) {
    in.fail("batter angle " + show(p.batter_angle) +
            " degrees is not smaller than 90 degrees in magnitude");
  }
  if (p.enhanced_end_length < 1.0E-5_sp) {
    p.end_inner_diameter = p.shaft_inner_diameter;
    p.enhanced_end_length = p.pile_length - 1.0E-7_sp;
    return;
  }
  if (!(p.end_inner_diameter >= 0.0_sp)) {
    in.fail("inner diameter of the enhanced end section " + show(p.end_inner_diameter) +
            " is negative");
  }
  if (!(p.end_inner_diameter < p.outer_diameter)) {
    in.fail("inner diameter of the enhanced end section " + show(p.end_inner_diameter) +
            " is not smaller than the outer diameter " + show(p.outer_diameter));
  }
}

// A positive taper narrows the pile from its head along its whole length; the
// diameter at the pile tip, D_L - 2 tan(omega * 0.01745) * (stickup + embedded
// length) in ft / m, must stay above 0 (pile_length still holds the total
// length, so the embedded length is pile_length - stickup_length).
void require_tip_diameter_above_zero(const engine_state& s, input_file& in) {
  const pile_description& p = s.pile;
  if (!(p.taper_angle > 0.0_sp)) return;
  const bool english = s.run.unit_system == 1;
  const double head = english ? p.outer_diameter / 12.0_sp : p.outer_diameter / 1000.0_sp;
  const double embedded = p.pile_length - p.stickup_length;
  const double tip =
      head - 2.0_sp * std::tan(p.taper_angle * 0.01745_sp) * (p.stickup_length + embedded);
  if (!(tip > 0.0_sp)) {
    const double tip_shown = english ? tip * 12.0_sp : tip * 1000.0_sp;
    const char* diameter_unit = english ? " in" : " mm";
    const char* length_unit = english ? " ft" : " m";
    in.fail("taper angle " + show(p.taper_angle) +
            " degrees narrows the pile to nothing within its length: the diameter at the pile "
            "tip would be " +
            show_rounded(tip_shown) + diameter_unit + " (" + show(p.outer_diameter) +
            diameter_unit + " at the head, total length " + show(p.pile_length) + length_unit +
            ")");
  }
}

// R7: zero-friction depth, length increment, pile type, taper, t-z method,
// CPT switch, LRFD output option.
void read_options(engine_state& s, input_file& in) {
  pile_description& p = s.pile;
  run_settings& r = s.run;
  in.read_list({&p.zero_friction_depth, &p.length_increment, &p.pile_type, &p.taper_angle,
                &r.tz_method, &r.cpt_methods_enabled, &r.lrfd_output_option});
  require_positive(in, "length increment", p.length_increment);
  if (p.pile_type < 1 || p.pile_type > 7) {
    in.fail("pile type " + show(p.pile_type) + " is outside 1 to 7");
  }
  if (r.tz_method < 1 || r.tz_method > method_count) {
    in.fail("load-transfer method " + show(r.tz_method) + " is outside 1 to 9");
  }
  // The load-transfer analysis would otherwise work on another call's results.
  if (r.tz_method >= static_cast<int>(flag::ngi) && r.cpt_methods_enabled != 1) {
    in.fail("load-transfer method " + show(r.tz_method) +
            " names a method that does not run, because the CPT methods are not switched on "
            "(CPT switch " +
            show(r.cpt_methods_enabled) + ")");
  }
  require_tip_diameter_above_zero(s, in);
}

// R8: the nine method flags, in flag order.
void read_method_flags(engine_state& s, input_file& in) {
  auto& f = s.run.method_flags;
  in.read_list({&f(flag::fhwa), &f(flag::usace), &f(flag::lambda), &f(flag::api), &f(flag::user),
                &f(flag::ngi), &f(flag::icp_mtd), &f(flag::fugro), &f(flag::uwa)});
}

// Column c of soil row i, as a read target.
double* soil_column_of(soil_table& t, int i, int c) {
  return &t.soil_props(i, static_cast<soil_column>(c));
}

// R10: depth and columns 1 to 5. The soil type must be known and the table
// must start at the ground surface.
void read_soil_row_start(soil_table& t, input_file& in, int i) {
  auto col = [&t, i](int c) { return soil_column_of(t, i, c); };
  in.read_list({&t.soil_depth(i), col(1), col(2), col(3), col(4), col(5)});
  const double type = *col(soil_type_code);
  if (type != 1.0_sp && type != 2.0_sp && type != 3.0_sp) {
    in.fail("soil type code " + show(type) + " of soil row " + show(i) +
            " is not 1 (sand), 2 (clay) or 3 (silt)");
  }
  if (i == 1 && t.soil_depth(1) > 0.0_sp) {
    in.fail(
        "depth " + show(t.soil_depth(1)) +
        " of the first soil row lies below the ground surface: the soil table starts at depth 0");
  }
  if (i > 1 && !(t.soil_depth(i) >= t.soil_depth(i - 1))) {
    in.fail("depth " + show(t.soil_depth(i)) + " of soil row " + show(i) +
            " lies above the depth " + show(t.soil_depth(i - 1)) + " of the row before it");
  }
  const double unit_weight = *col(soil_unit_weight);
  if (!(unit_weight >= 0.0_sp)) {
    in.fail("unit weight " + show(unit_weight) + " of soil row " + show(i) + " is negative");
  }
  const double phi = *col(soil_friction_angle);
  if (!(phi >= 0.0_sp)) {
    in.fail("friction angle " + show(phi) + " degrees of soil row " + show(i) + " is negative");
  }
  if (!(phi < 90.0_sp)) {
    in.fail("friction angle " + show(phi) + " degrees of soil row " + show(i) +
            " is not below 90 degrees");
  }
}

// The water table: the first row with a unit weight below 75 pcf / 12 kN/m3.
void note_water_table(engine_state& s, int i) {
  if (!(s.run.water_table_depth >= 99999.0_sp)) return;  // found in an earlier row
  const double threshold = s.run.unit_system == 1 ? 75.0_sp : 12.0_sp;
  if (s.soil.soil_props(i, soil_unit_weight) < threshold) {
    s.run.water_table_depth = s.soil.soil_depth(i);
  }
}

// English: columns 6 to 9 / 1000 (psf to ksf); SI: column 18 / 1000 (mm to m).
void convert_soil_row_units(engine_state& s, int i) {
  soil_table& t = s.soil;
  if (s.run.unit_system == 1) {
    for (int c = soil_max_friction; c <= soil_su_remolded; ++c) {
      *soil_column_of(t, i, c) = *soil_column_of(t, i, c) / 1000.0_sp;
    }
  } else {
    t.soil_props(i, soil_tz_peak_movement) = t.soil_props(i, soil_tz_peak_movement) / 1000.0_sp;
  }
}

// A maximum unit friction or end bearing below 1.0E-10 means no limit:
// 9999999.0, with the row's flag set for the footnote of the echo.
void mark_missing_limits(soil_table& t, int i) {
  if (t.soil_props(i, soil_max_friction) < 1.0E-10_sp) {
    t.no_friction_limit_flag(i) = 1;
    t.soil_props(i, soil_max_friction) = 9999999.0_sp;
  }
  if (t.soil_props(i, soil_max_bearing) < 1.0E-10_sp) {
    t.no_bearing_limit_flag(i) = 1;
    t.soil_props(i, soil_max_bearing) = 9999999.0_sp;
  }
}

// Soil row i: R10 (depth, columns 1 to 5) and R11 (columns 6 to 19). A sand
// row (column 1 = 1.0) gives its blow count in column 9: it moves to column
// 10 and column 9 becomes 0. Then the water table, the units and the limits.
void read_soil_row(engine_state& s, input_file& in, int i) {
  soil_table& t = s.soil;
  auto col = [&t, i](int c) { return soil_column_of(t, i, c); };
  t.no_friction_limit_flag(i) = 0;
  t.no_bearing_limit_flag(i) = 0;

  read_soil_row_start(t, in, i);
  in.read_list({col(6), col(7), col(8), col(9), col(10), col(11), col(12), col(13), col(14),
                col(15), col(16), col(17), col(18), col(19)});
  if (*col(soil_type_code) == 1.0_sp) {
    *col(soil_blow_count) = *col(soil_su_remolded);
    *col(soil_su_remolded) = 0.0_sp;
  }
  note_water_table(s, i);
  convert_soil_row_units(s, i);
  mark_missing_limits(t, i);
}

// R12: the verification depths; without the flag the run has none.
void read_verification_depths(engine_state& s, input_file& in) {
  load_transfer_input& x = s.transfer;
  int tz_print_flag = 0;
  in.read_list({&tz_print_flag});
  if (tz_print_flag != 1) {
    x.tz_print_count = 0;
    return;
  }
  in.read_list({&x.tz_print_count});
  require_count_within(in, "verification depth count", x.tz_print_count, max_tz_print_depths,
                       "depths");
  for (int j = 1; j <= x.tz_print_count; ++j) in.read_list({&x.tz_print_depth(j)});
}

// R15 and R16: the area table, read whatever the area option is. Under
// area option 2 or more the pile stiffness comes from it: 2 to 50 rows
// (the section points of the stiffness), areas above 0, distances from the
// pile head that never go back. Equal distances mark a change of section;
// only the first two rows must differ, since the line through them extends
// above the first row.
void read_area_table(engine_state& s, input_file& in) {
  load_transfer_input& x = s.transfer;
  in.read_list({&x.area_row_count, &x.area_option});
  require_count_within(in, "area table row count", x.area_row_count, max_area_rows, "rows");
  const bool used = x.area_option >= 2;
  if (used && (x.area_row_count < 2 || x.area_row_count > max_pile_sections)) {
    in.fail("area table row count " + show(x.area_row_count) + " of area option " +
            show(x.area_option) + " is outside 2 to " + show(max_pile_sections) +
            ", the rows the pile stiffness is built from");
  }
  for (int j = 1; j <= x.area_row_count; ++j) {
    in.read_list({&x.area_distance(j), &x.area_value(j)});
    if (!used) continue;
    if (!(x.area_value(j) > 0.0_sp)) {
      in.fail("area " + show(x.area_value(j)) + " of area table row " + show(j) +
              " is not greater than 0");
    }
    if (j == 1) continue;
    const double previous = x.area_distance(j - 1);
    const double distance = x.area_distance(j);
    if (!(distance >= previous) || (j == 2 && !(distance > previous))) {
      in.fail("distance " + show(distance) + " of area table row " + show(j) +
              " does not lie beyond the distance " + show(previous) + " of the row before it");
    }
  }
}

// R18: the t-z multipliers by depth. Rows follow only for a count above 1.
// A table announced with the count 1 (no row in the file) or with no rows
// means no multipliers: the flag is cleared, so that the load-transfer
// analysis, which applies any table it is given, does not apply the rows an
// earlier call left. The count stays as read. The look-up of the factors
// needs the rows in the order of depth.
void read_tz_multipliers(engine_state& s, input_file& in) {
  load_transfer_input& x = s.transfer;
  in.read_list({&x.tz_mod_flag});
  require_zero_or_one(in, "t-z multiplier flag", x.tz_mod_flag, "multipliers given");
  if (x.tz_mod_flag != 1) return;
  in.read_list({&x.tz_mod_count});
  require_count_within(in, "t-z multiplier row count", x.tz_mod_count, max_tz_mod_rows, "rows");
  if (x.tz_mod_count <= 1) {
    x.tz_mod_flag = 0;
    return;
  }
  for (int j = 1; j <= x.tz_mod_count; ++j) {
    in.read_list({&x.tz_mod_depth(j), &x.tz_mod_load_factor(j), &x.tz_mod_movement_factor(j)});
    if (j > 1 && !(x.tz_mod_depth(j) >= x.tz_mod_depth(j - 1))) {
      in.fail("depth " + show(x.tz_mod_depth(j)) + " of t-z multiplier row " + show(j) +
              " lies above the depth " + show(x.tz_mod_depth(j - 1)) + " of the row before it");
    }
  }
}

// R19: the user's assumed tip movements.
void read_tip_movements(engine_state& s, input_file& in) {
  load_transfer_input& x = s.transfer;
  in.read_list({&x.user_tip_movement_flag});
  require_zero_or_one(in, "tip movement flag", x.user_tip_movement_flag, "tip movements given");
  if (x.user_tip_movement_flag != 1) return;
  in.read_list({&x.user_tip_movement_count});
  require_count_within(in, "tip movement count", x.user_tip_movement_count, max_user_tip_steps,
                       "load steps");
  if (x.user_tip_movement_count < 1) {
    in.fail("tip movement count " + show(x.user_tip_movement_count) +
            " is below 1, and the tip movements are switched on");
  }
  for (int j = 1; j <= x.user_tip_movement_count; ++j) {
    in.read_list({&x.user_tip_movement(j)});
    if (!(x.user_tip_movement(j) > 0.0_sp)) {
      in.fail("tip movement " + show(j) + " is " + show(x.user_tip_movement(j)) +
              "; the tip movements must be greater than 0");
    }
  }
}

// R20: the factors on the tip q-w curve.
void read_qw_factors(engine_state& s, input_file& in) {
  load_transfer_input& x = s.transfer;
  in.read_list({&x.qw_mod_flag});
  require_zero_or_one(in, "q-w factor flag", x.qw_mod_flag, "factors given");
  if (x.qw_mod_flag == 1) in.read_list({&x.qw_load_factor, &x.qw_movement_factor});
}

}  // namespace

void read_input_data_file(engine_state& s, input_file& in) {
  read_titles(s, in);
  read_control(s, in);
  read_pile(s, in);
  read_enhanced_end(s, in);
  read_options(s, in);
  read_method_flags(s, in);

  double area = 0;
  in.read_list({&s.soil.soil_profile_bottom, &area});
  s.pile.constant_area = area;

  for (int i = 1; i <= s.soil.soil_row_count; ++i) read_soil_row(s, in, i);

  read_verification_depths(s, in);
  in.read_list({&s.run.load_type, &s.run.tension_factor});
  in.read_list({&s.run.clay_drained, &s.run.plug_option, &s.run.long_pile_option});
  require_zero_or_one(in, "clay drainage option", s.run.clay_drained, "undrained or drained");
  read_area_table(s, in);
  in.read_list({&s.run.critical_depth_option, &s.run.critical_depth});
  read_tz_multipliers(s, in);
  read_tip_movements(s, in);
  read_qw_factors(s, in);
}

}  // namespace korvu
