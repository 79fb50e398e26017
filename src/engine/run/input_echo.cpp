/*
 * Writes the part of the report that repeats the input back to the reader: titles, methods,
 * loading, pile type, axial stiffness and pile properties, followed by the soil echo. Text and
 * column positions sit in Fortran-style layout constants, and the functions below choose a layout
 * and pass the values for its fields. Everything goes to s.files.report, with unit names read from
 * s.labels, which this code does not fill. The echo also changes the state on its way: it sets the
 * modulus unit, derives the constant area for area option 0 and turns pile_length into the
 * embedded length. The order of the calls is therefore part of the result, not just of the page.
 */
#include "engine/run/input_echo.h"

#include <string_view>

#include "engine/format/layout_writer.h"
#include "engine/model/sp.h"
#include "engine/run/derived_pile_values.h"

namespace korvu {

namespace {

// In Fortran formats a slash ends the line and 10X skips ten columns. The '1' alone in the first
// column is the classic carriage control for a new page.
constexpr record_layout box_layout{
    "(/, /, /, '1', /, 10X, 21('*'), /, 10X, '* INPUT INFORMATION *', /, 10X, 21('*'))"};
constexpr record_layout title_layout{
    "(/, /, /, 10X, A70, /, /, 10X, 'DESIGNER   : ', A60, /, /, 10X, 'JOB NUMBER : ', A60)"};

// The method lines, in flag order.
constexpr record_layout method_line_layouts[method_count] = {
    "(10X, '- FHWA (Federal Highway Administration)')",
    "(10X, '- USACE (U.S. Army Corps of Engineers)')",
    "(10X, '- Revised Lambda')",
    "(10X, '- API RP 2A (American Petroleum Institute)')",
    "(10X, '- Load-transfer Units specified by User')",
    "(10X, '- NGI (Norwegian Geotechnical Institute)')",
    "(10X, '- ICP/MTD (Imperial College of London)')",
    "(10X, '- FUGRO (Offshore Driven Piles in Sand)')",
    "(10X, '- UWA (University of Western Australia)')",
};

constexpr record_layout transfer_heading_layout{
    "(/, /, 10X, 'METHOD FOR UNIT LOAD TRANSFERS : ', /)"};
// Quoted pieces separated by a comma print one after the other on the same line; only a slash
// starts a new one.
constexpr record_layout reduced_friction_layout{
    "(10X, '  Reduced Unit Side Friction and ', 'Unit Side Resistance are used.')"};
constexpr record_layout unfactored_friction_layout{
    "(10X, '  Unfactored Unit Side Friction and ', 'Unit Side Resistance are used.')"};
constexpr record_layout methods_heading_layout{
    "(/, /, /, 10X, 'COMPUTATION METHOD(S) FOR PILE CAPACITY : ', /)"};
constexpr record_layout critical_depth_by_density_layout{
    "(10X, '  # Critical Depth Method for Sand:', /, 10X, '    10 to 20 Pile Diameter based on the Density')"};
// Takes two values, the depth and its unit, whereas the layout by density above takes none.
constexpr record_layout critical_depth_by_user_layout{
    "(10X, '  # Critical Depth Method for Sand:', /, 10X, '    At User-Specified Critical Depth =', F10.2, 1X, A3)"};
constexpr record_layout long_pile_layout{"(10X, '  Use Long Pile Option')"};
constexpr record_layout drained_clay_layout{"(10X, '  # Use Drained Condition for Clay')"};
constexpr record_layout undrained_clay_layout{"(10X, '  # Use Undrained Condition for Clay')"};

constexpr record_layout tension_layout{
    "(/, /, 10X, 'TYPE OF LOADING : ', /, 10X, '- TENSION  ')"};
constexpr record_layout tension_factor_layout{
    "(10X, '  REDUCTION FACTOR FOR TENSION LOADING =', F10.2)"};
constexpr record_layout compression_layout{
    "(/, /, 10X, 'TYPE OF LOADING : ', /, 10X, '- COMPRESSION  ')"};

constexpr record_layout pile_type_heading_layout{"(/, /, 10X, 'PILE TYPE : ', /)"};
constexpr record_layout steel_pipe_layout{
    "(10X, 'Steel pipe pile or ', 'non-tapered portion of monotube pile')"};
constexpr record_layout timber_layout{"(10X, 'Timber pile')"};
constexpr record_layout precast_square_layout{
    "(10X, 'Precast concrete pile ', '(Square/Rectangular/Orthogonal)')"};
constexpr record_layout precast_circular_layout{
    "(10X, 'Precast concrete pile (Circular/Tubular)')"};
constexpr record_layout step_taper_layout{"(10X, 'Raymond step-taper pile')"};
constexpr record_layout uniform_taper_layout{"(10X, 'Raymond Uniform taper pile')"};
constexpr record_layout h_pile_layout{"(10X, 'H-Pile/Steel Pile')"};
constexpr record_layout monotube_taper_layout{"(10X, 'Tapered portion of Monotube pile')"};
constexpr record_layout open_end_layout{"(10X, '- Open-Ended Pile')"};
constexpr record_layout closed_end_layout{"(10X, '- Close-Ended Pile')"};
constexpr record_layout taper_angle_layout{
    "(10X, 'Angle of taper for a tapered pile  (degrees) =', F10.2)"};

constexpr record_layout stiffness_heading_layout{
    "(/, /, 10X, 'DATA FOR AXIAL STIFFNESS : ', /)"};
// E10.3 suits the size of a modulus: in Fortran's form 29000000 appears as 0.290E+08.
constexpr record_layout modulus_layout{"(10X, '- MODULUS OF ELASTICITY     =', E10.3, 1X, A3)"};
constexpr record_layout area_table_heading_layout{
    "(10X, '- CROSS SECTION AREA ALONG PILE LENGTH', /, 10X, ' DIST.,', A3, 10X, ' AREA,', A3)"};
constexpr record_layout area_table_row_layout{"(10X, F10.2, 10X, F10.2)"};
constexpr record_layout constant_area_layout{
    "(10X, '- CROSS SECTION AREA        =', F10.2, 1X, A3)"};

constexpr record_layout noncircular_heading_layout{
    "(/, /, 10X, 'NONCIRCULAR PILE PROPERTIES : ', /)"};
// The values are matched to the fields by position, not by name. Each F10.2 is followed by an A3
// for its unit, except the batter angle, whose DEG is fixed text, so the call must pass 13 values
// here. A line added or moved here needs the same change in the argument list of
// write_pile_properties.
constexpr record_layout noncircular_properties_layout{
    "(10X, '- TOTAL PILE LENGTH, TL     =', F10.2, 1X, A3, /, 10X, '- BATTER ANGLE              =', F10.2, 1X, 'DEG', /, 10X, '- PILE STICKUP LENGTH, PSL  =', F10.2, 1X, A3, /, 10X, '- ZERO FRICTION LENGTH, ZFL =', F10.2, 1X, A3, /, 10X, '- PERIMETER OF PILE         =', F10.2, 1X, A3, /, 10X, '- TIP AREA OF PILE          =', F10.2, 1X, A3, /, 10X, '- INCREMENT OF PILE LENGTH', /, 10X, '  USED IN COMPUTATION       =', F10.2, 1X, A3)"};
constexpr record_layout circular_heading_layout{
    "(/, /, 10X, 'CIRCULAR PILE PROPERTIES : ', /)"};
constexpr record_layout circular_with_inner_layout{
    "(10X, '- OUTSIDE DIAMETER, OD      =', F10.2, 1X, A3, /, 10X, '- INTERNAL DIAMETER, ID     =', F10.2, 1X, A3, /, 10X, '- TOTAL PILE LENGTH, TL     =', F10.2, 1X, A3, /, 10X, '- BATTER ANGLE              =', F10.2, 1X, 'DEG', /, 10X, '- PILE STICKUP LENGTH, PSL  =', F10.2, 1X, A3, /, 10X, '- ZERO FRICTION LENGTH, ZFL =', F10.2, 1X, A3, /, 10X, '- INCREMENT OF PILE LENGTH', /, 10X, '  USED IN COMPUTATION       =', F10.2, 1X, A3)"};
// Has no internal diameter line, so it takes 11 values against the 13 of the layout with an inner
// diameter.
constexpr record_layout circular_solid_layout{
    "(10X, '- OUTSIDE DIAMETER, OD      =', F10.2, 1X, A3, /, 10X, '- TOTAL PILE LENGTH, TL     =', F10.2, 1X, A3, /, 10X, '- BATTER ANGLE              =', F10.2, 1X, 'DEG', /, 10X, '- PILE STICKUP LENGTH, PSL  =', F10.2, 1X, A3, /, 10X, '- ZERO FRICTION LENGTH, ZFL =', F10.2, 1X, A3, /, 10X, '- INCREMENT OF PILE LENGTH', /, 10X, '  USED IN COMPUTATION       =', F10.2, 1X, A3)"};
constexpr record_layout enhanced_end_layout{
    "(10X, '- LENGTH OF ENHANCED ', /, 10X, '  END SECTION               =', F10.2, 1X, A3, /, 10X, '- INTERNAL DIAMETER OF ', /, 10X, '  ENHANCED END SECTION      =', F10.2, 1X, A3)"};
constexpr record_layout plug_computed_layout{
    "(/, /, 10X, 'PLUGGED/UNPLUGGED CONDITIONS : ', /, 10X, 'Internal Pile Plug Calculated by Program')"};
constexpr record_layout plugged_layout{
    "(/, /, 10X, 'PLUGGED/UNPLUGGED CONDITIONS : ', /, 10X, 'Plugged for open-ended pile')"};
constexpr record_layout unplugged_layout{
    "(/, /, 10X, 'PLUGGED/UNPLUGGED CONDITIONS : ', /, 10X, 'Unplugged for open-ended pile')"};

// Method numbers start at 1 and the table at 0, so method 4 takes entry 3, the API line. A number
// outside 1 to method_count writes nothing instead of reading past the table.
void write_method_line(engine_state& s, int method) {
  if (method >= 1 && method <= method_count)
    write_layout(s.files.report, method_line_layouts[method - 1]);
}

// The options that belong to a selected method, below its line: the
// critical depth and the long-pile option of USACE, the clay drainage of
// ICP/MTD.
void write_method_options(engine_state& s, flag method) {
  output_stream& out = s.files.report;
  const run_settings& r = s.run;
  if (method == flag::usace) {
    // Options 0 and 2 have a line of their own; with any other value the report says nothing about
    // the critical depth.
    if (r.critical_depth_option == 0) {
      write_layout(out, critical_depth_by_density_layout);
    } else if (r.critical_depth_option == 2) {
      write_layout(out, critical_depth_by_user_layout,
                   {r.critical_depth, s.labels.unit_length.view()});
    }
    if (r.long_pile_option == 1) write_layout(out, long_pile_layout);
  } else if (method == flag::icp_mtd) {
    // The reader accepts only 0 or 1 for clay_drained, so the second layout stands for exactly the
    // value 0.
    write_layout(out, r.clay_drained == 1 ? drained_clay_layout : undrained_clay_layout);
  }
}

// The method table serves two lists. The first names the single load-transfer method from
// tz_method, without its options; the second names each capacity method whose flag is 1, with its
// options directly below it.
void write_methods(engine_state& s) {
  output_stream& out = s.files.report;
  const run_settings& r = s.run;
  write_layout(out, transfer_heading_layout);
  write_method_line(s, r.tz_method);
  write_layout(out,
               r.lrfd_output_option == 1 ? reduced_friction_layout : unfactored_friction_layout);

  write_layout(out, methods_heading_layout);
  for (int k = 1; k <= method_count; ++k) {
    const flag method = static_cast<flag>(k);
    if (r.method_flags(method) != 1) continue;
    write_method_line(s, k);
    write_method_options(s, method);
  }
}

// Load type 1 is tension and every other value prints as compression. The reduction factor is
// shown only for tension with the API method selected.
void write_loading(engine_state& s) {
  output_stream& out = s.files.report;
  if (s.run.load_type == 1) {
    write_layout(out, tension_layout);
    if (s.run.method_flags(flag::api) == 1) {
      write_layout(out, tension_factor_layout, {s.run.tension_factor});
    }
  } else {
    write_layout(out, compression_layout);
  }
}

// Any value other than 0 or 1 leaves the line out; the reader does not restrict pile_end_closed to
// these two.
void write_end_line(engine_state& s) {
  if (s.pile.pile_end_closed == 0) write_layout(s.files.report, open_end_layout);
  if (s.pile.pile_end_closed == 1) write_layout(s.files.report, closed_end_layout);
}

// The reader has already limited pile_type to 1 to 7, so after it the default case is not reached.
// The end condition is printed only for steel pipe and for precast piles without a perimeter.
void write_pile_type(engine_state& s) {
  output_stream& out = s.files.report;
  const pile_description& p = s.pile;
  write_layout(out, pile_type_heading_layout);
  switch (p.pile_type) {
    case 1:
      write_layout(out, steel_pipe_layout);
      write_end_line(s);
      break;
    case 2:
      write_layout(out, timber_layout);
      break;
    case 3:
      // This agrees with section_of, which tests for a perimeter above 0: the reader accepts only
      // 0 or a value above 1.0E-10, so "not 0" and "above 0" pick the same piles.
      if (s.run_own.pile_perimeter != 0.0_sp) {
        write_layout(out, precast_square_layout);
      } else {
        write_layout(out, precast_circular_layout);
        write_end_line(s);
      }
      break;
    case 4:
      write_layout(out, step_taper_layout);
      break;
    case 5:
      write_layout(out, uniform_taper_layout);
      break;
    case 6:
      write_layout(out, h_pile_layout);
      break;
    case 7:
      write_layout(out, monotube_taper_layout);
      break;
    default:
      break;
  }
  // The taper line needs all three conditions: the API method selected, one of these four types,
  // and an angle above 0. A type 5 pile with 0.5 degrees gets the line; the same pile with 0
  // degrees does not, nor does a steel pipe with any angle.
  const bool tapered = p.pile_type == 2 || p.pile_type == 4 || p.pile_type == 5 || p.pile_type == 7;
  if (s.run.method_flags(flag::api) == 1 && tapered && p.taper_angle > 0.0_sp) {
    write_layout(out, taper_angle_layout, {p.taper_angle});
  }
}

// Computes constant_area for area option 0 before it is printed.
void write_axial_stiffness(engine_state& s) {
  output_stream& out = s.files.report;
  const load_transfer_input& x = s.transfer;
  write_layout(out, stiffness_heading_layout);
  write_layout(out, modulus_layout, {s.pile.pile_modulus, s.run_own.unit_modulus.view()});
  // From option 2 on the table replaces the single area, and the early return leaves constant_area
  // as the input gave it.
  if (x.area_option >= 2) {
    write_layout(out, area_table_heading_layout,
                 {s.labels.unit_length.view(), s.labels.unit_area.view()});
    for (int j = 1; j <= x.area_row_count; ++j) {
      // The place carries the section and the row number while a row is written. It is set back to
      // the input echo after the loop, so that later lines do not count as the last table row.
      s.files.place = start_of(report_section::area_table);
      s.files.place.number = j;
      write_layout(out, area_table_row_layout, {x.area_distance(j), x.area_value(j)});
    }
    s.files.place = start_of(report_section::input_echo);
    return;
  }
  // Must come before the value is printed. For a steel pipe of 24 in outer and 23 in inner
  // diameter it stores 0.7854 * (576 - 529) = 36.9138, printed as 36.91. Option 1 passes through
  // unchanged and prints the area of the input.
  derive_constant_area(s);
  write_layout(out, constant_area_layout, {s.pile.constant_area, s.labels.unit_area.view()});
}

void write_enhanced_end_and_plug(engine_state& s) {
  output_stream& out = s.files.report;
  const pile_description& p = s.pile;
  // pile_length holds the embedded length here; an exact comparison.
  if (p.enhanced_end_length != p.pile_length) {
    write_layout(out, enhanced_end_layout,
                 {p.enhanced_end_length, s.labels.unit_length.view(), p.end_inner_diameter,
                  s.labels.unit_small_length.view()});
  }
  // The heading is part of each layout, so a plug option other than 0, 1 or 2 prints neither
  // heading nor text.
  switch (s.run.plug_option) {
    case 0:
      write_layout(out, plug_computed_layout);
      break;
    case 1:
      write_layout(out, plugged_layout);
      break;
    case 2:
      write_layout(out, unplugged_layout);
      break;
    default:
      break;
  }
}

// Prints the lengths and the batter angle as read, although pile_length
// already holds the embedded length.
void write_pile_properties(engine_state& s) {
  output_stream& out = s.files.report;
  const pile_description& p = s.pile;
  const run_work& w = s.run_own;
  const std::string_view length = s.labels.unit_length.view();
  const std::string_view small = s.labels.unit_small_length.view();
  // The section depends on pile type and perimeter alone, never on the diameters, and is the same
  // choice that derive_constant_area makes, so the printed properties and the area describe one
  // shape.
  const pile_section section = section_of(s);
  if (section == pile_section::noncircular) {
    write_layout(out, noncircular_heading_layout);
    // The tip area comes from the copy kept at reading because the working value is in ft2 in
    // English runs: 144 in2 is held as 1 there, which would not match the area unit printed beside
    // it.
    write_layout(out, noncircular_properties_layout,
                 {w.total_length_as_read, length, w.batter_degrees_as_read, p.stickup_length,
                  length, p.zero_friction_depth, length, w.pile_perimeter, small,
                  w.tip_area_as_read, s.labels.unit_area.view(), p.length_increment, length});
    return;
  }
  write_layout(out, circular_heading_layout);
  if (section == pile_section::circular_with_inner) {
    // The outer diameter also comes from its kept copy, since the reader overwrites the working
    // one when a perimeter is given (31.416 becomes 10).
    write_layout(out, circular_with_inner_layout,
                 {w.outer_diameter_as_read, small, p.shaft_inner_diameter, small,
                  w.total_length_as_read, length, w.batter_degrees_as_read, p.stickup_length,
                  length, p.zero_friction_depth, length, p.length_increment, length});
    // Steel pipe gets this block whatever its end condition; a precast pile without a perimeter
    // gets it only when its end is open.
    if (p.pile_type == 1 || p.pile_end_closed == 0) write_enhanced_end_and_plug(s);
    return;
  }
  write_layout(
      out, circular_solid_layout,
      {w.outer_diameter_as_read, small, w.total_length_as_read, length, w.batter_degrees_as_read,
       p.stickup_length, length, p.zero_friction_depth, length, p.length_increment, length});
}

}  // namespace

void write_run_and_pile_echo(engine_state& s) {
  output_stream& out = s.files.report;
  write_layout(out, box_layout);
  write_layout(out, title_layout,
               {s.names.title_lines(1).view(), s.names.title_lines(2).view(),
                s.names.title_lines(3).view()});
  // Must precede write_axial_stiffness, which prints this name beside the modulus. The reader lets
  // only unit systems 1 and 2 through, so one of the two lines sets it.
  if (s.run.unit_system == 1) s.run_own.unit_modulus.assign("PSI");
  if (s.run.unit_system == 2) s.run_own.unit_modulus.assign("KPA");
  write_methods(s);
  write_loading(s);
  write_pile_type(s);
  write_axial_stiffness(s);
  // From here on pile_length is the embedded length: 100 total with 10 of stick-up becomes 90. It
  // has to happen before write_pile_properties, whose enhanced end block compares against the
  // embedded length. The subtraction starts from the total as read, so repeating the call would
  // not take the stick-up off twice.
  derive_embedded_length(s);
  write_pile_properties(s);
}

// The place is set before the first line is written. The soil echo runs last and so already sees
// the embedded length and, for area option 0, the derived area.
void write_input_echo(engine_state& s) {
  s.files.place = start_of(report_section::input_echo);
  write_run_and_pile_echo(s);
  write_soil_echo(s);
}

}  // namespace korvu
