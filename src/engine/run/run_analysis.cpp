#include "engine/run/run_analysis.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "engine/format/free_reader.h"
#include "engine/format/layout_writer.h"
#include "engine/model/input_error.h"
#include "engine/model/sp.h"
#include "engine/run/analysis_passes.h"
#include "engine/run/capacity_tables.h"
#include "engine/run/input_data_file.h"
#include "engine/run/input_echo.h"
#include "engine/run/message_fields.h"
#include "engine/run/report_header.h"
#include "engine/run/run_control_file.h"
#include "engine/run/sublayers.h"
#include "engine/settlement/settlement.h"

namespace korvu {
namespace {

constexpr record_layout no_soil_layout{
    "(/, /, /, 10X, 'COMPUTATION DOES NOT PROCEED BECAUSE NO SOIL', ' INFORMATION', /, 10X, 'WAS PROVIDED AT THE DEPTH ', F10.2, 1X, A3, /, 10X, 'PLEASE NOTE THAT SOIL SHOULD EXTEND AT LEAST THE ', /, 10X, ' PILE LENGTH PLUS TWO PILE DIAMETERS')"};

constexpr record_layout shallow_profile_layout{
    "(/, /, 10X, 'COMPUTATION DOES NOT PROCEED BECAUSE THE ', 'DEEPEST SOIL PROFILE ', F7.2, 1X, A3, /, 10X, 'IS LESS THAN PILE ', 'EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER ', F10.2, 1X, A3)"};

// The two messages above with their figures as texts: a figure too wide
// for its F field gets a field just wide enough (message_fields.h).
constexpr record_layout no_soil_wide_layout{
    "(/, /, /, 10X, 'COMPUTATION DOES NOT PROCEED BECAUSE NO SOIL', ' INFORMATION', /, 10X, 'WAS PROVIDED AT THE DEPTH ', A, 1X, A3, /, 10X, 'PLEASE NOTE THAT SOIL SHOULD EXTEND AT LEAST THE ', /, 10X, ' PILE LENGTH PLUS TWO PILE DIAMETERS')"};
constexpr record_layout shallow_profile_wide_layout{
    "(/, /, 10X, 'COMPUTATION DOES NOT PROCEED BECAUSE THE ', 'DEEPEST SOIL PROFILE ', A, 1X, A3, /, 10X, 'IS LESS THAN PILE ', 'EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER ', A, 1X, A3)"};

constexpr record_layout progress_layout{"(/, /, 9X, 'COMPUTATION IS PROCEEDING........')"};

// The engine's own message for a run that cannot go on.
constexpr record_layout input_error_layout{"(/, 5X, 'INPUT ERROR: ', A)"};
constexpr record_layout internal_error_layout{"(/, 5X, 'INTERNAL ERROR: ', A)"};
constexpr record_layout output_error_layout{"(/, 5X, 'OUTPUT ERROR: ', A)"};
constexpr record_layout non_finite_layout{
    "(/, /, 10X, 'COMPUTATION DOES NOT PROCEED BECAUSE A RESULT IS NOT A FINITE NUMBER', /, 10X, A)"};

void flush_console(engine_state& s) {
  if (s.files.console.file != nullptr) std::fflush(s.files.console.file);
}

std::string trimmed_path(const fixed_text<255>& name) { return std::string(name.trimmed()); }

void open_input(input_file& in, const fixed_text<255>& name, std::string_view role) {
  const std::string path = trimmed_path(name);
  if (path.empty()) throw input_error("no path is given for the " + std::string(role));
  in.open(path, role);
}

void open_plot_file(engine_state& s) {
  if (is_open(s.files.plot)) return;
  open_run_output(s.files.plot, trimmed_path(s.names.plot_file_name), "plot data file");
}

// The phases of a run up to the end of the passes. A stop throws run_stopped
// after its message; an unusable input throws input_error. The input files
// close when their readers are done, or on the way out of a failure.
void run_phases(engine_state& s) {
  enter_phase(s.observer, run_phase::reading);
  s.run.water_table_depth = 99999.0_sp;
  s.run.tension_factor = 1.0_sp;
  s.names.input_file_name.assign("ucheck");

  const run_path_origins origins = read_run_control_file(s);
  check_distinct_files(s, origins);
  write_report_header(s);

  input_file input_data;
  open_input(input_data, s.names.input_file_name, "input data file");
  open_plot_file(s);
  input_file cpt_data;
  open_input(cpt_data, s.names.cpt_file_name, "CPT data file");

  read_input_data_file(s, input_data);
  input_data.close();
  set_unit_labels(s.labels, s.run.unit_system);
  read_cpt_data_file(s, cpt_data);
  cpt_data.close();

  check_embedment(s);

  enter_phase(s.observer, run_phase::echo);
  write_layout(s.files.console, progress_layout);
  flush_console(s);
  write_input_echo(s);
  if (!prepare_sublayer_grid(s)) throw run_stopped("more than 500 segments");
  // Before the passes, so that a run whose settlement analysis cannot be
  // set up writes nothing of the analysis.
  check_load_transfer_input(s);
  run_analysis_passes(s);
}

// The message of a run that fails, on the console and in the report when it
// is open. Writing must not fail in turn: anything it throws is dropped.
void write_failure(engine_state& s, const record_layout& layout,
                   std::string_view message) noexcept {
  try {
    write_layout(s.files.console, layout, {message});
    if (is_open(s.files.report)) write_layout(s.files.report, layout, {message});
  } catch (...) {
  }
}

// "the report file out.txt cannot be written: No space left on device"
std::string output_failure(std::string_view role, const fixed_text<255>& name,
                           const output_stream& out) {
  return "the " + std::string(role) + " " + trimmed_path(name) +
         " cannot be written: " + failure_reason(out);
}

// Closes the plot data file, then the report. A file that could not be
// written to the end is named with the system's reason on the console, and
// in the report as well when it is the plot data file that failed.
void close_run_outputs(engine_state& s, int& result) {
  run_files& f = s.files;
  const bool plot_open = is_open(f.plot);
  close_stream(f.plot);
  if (plot_open && f.plot.failed) {
    result = 1;
    write_failure(s, output_error_layout,
                  output_failure("plot data file", s.names.plot_file_name, f.plot));
  }
  const bool report_open = is_open(f.report);
  close_stream(f.report);
  if (report_open && f.report.failed) {
    result = 1;
    write_failure(s, output_error_layout,
                  output_failure("report file", s.names.output_file_name, f.report));
  }
}

// A number as the place line shows it: two decimals, or the exponent form
// when that is too wide.
std::string place_number(double x) {
  std::string text = format_fixed(x, 20, 2);
  if (text[0] == '*') text = format_exponent(x, 20, 4);
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace

std::string place_line(const engine_state& s) {
  const write_place& p = s.files.place;
  const std::string number = std::to_string(p.number);
  // A depth that is not a number itself is left out.
  const std::string depth = std::isfinite(p.depth) ? place_number(p.depth) + " " +
                                                         std::string(s.labels.unit_length.trimmed())
                                                   : std::string();
  const auto with_depth = [&](const char* lead) { return depth.empty() ? "" : lead + depth; };
  switch (p.section) {
    case report_section::report_header:
      return "WHILE WRITING THE REPORT HEADER";
    case report_section::embedment_check:
      return "WHILE CHECKING THE DEPTH OF THE SOIL PROFILE";
    case report_section::input_echo:
      return p.number > 0 ? "WHILE WRITING THE INPUT ECHO AT SOIL ROW " + number
                          : "WHILE WRITING THE INPUT ECHO";
    case report_section::area_table:
      return "WHILE WRITING THE INPUT ECHO AT ROW " + number + " OF THE CROSS SECTION AREA TABLE";
    case report_section::capacity_table:
      return "WHILE WRITING THE CAPACITY TABLE OF THE " + std::string(capacity_table_name(p.method)) +
             with_depth(" AT PILE LENGTH ");
    case report_section::tz_curves:
      return "WHILE WRITING THE T-Z CURVES AT CURVE " + number + with_depth(", DEPTH ");
    case report_section::tip_curve:
      return "WHILE WRITING THE TIP LOAD-MOVEMENT CURVE AT POINT " + number;
    case report_section::load_distribution:
      return "WHILE WRITING THE LOAD DISTRIBUTION OF LOAD STEP " + number + " AT SEGMENT " +
             std::to_string(p.segment) + " (COUNTED FROM THE TIP)";
    case report_section::load_settlement:
      return "WHILE WRITING THE LOAD VERSUS SETTLEMENT CURVE AT LOAD STEP " + number;
    case report_section::verification_curves:
      return "WHILE WRITING THE VERIFICATION T-Z CURVES AT CURVE " + number +
             with_depth(", DEPTH ");
  }
  return "WHILE WRITING THE REPORT";
}

// required_soil_depth = cos(batter_angle * 3.1415927 / 180) * (pile_length - stickup_length)
//                       + 2 * outer_diameter / 12      [ft; outer_diameter in in]   (English)
//                       + 2 * outer_diameter / 1000    [m;  outer_diameter in mm]   (SI)
// and 0 for any other unit system.
double required_soil_depth(const engine_state& s) {
  const pile_description& p = s.pile;
  const double embedded_vertical =
      std::cos(p.batter_angle * 3.1415927_sp / 180.0_sp) * (p.pile_length - p.stickup_length);
  if (s.run.unit_system == 1) return embedded_vertical + 2.0_sp * p.outer_diameter / 12.0_sp;
  if (s.run.unit_system == 2) return embedded_vertical + 2.0_sp * p.outer_diameter / 1000.0_sp;
  return 0.0_sp;
}

void check_embedment(engine_state& s) {
  const double required = required_soil_depth(s);
  const int last_row = s.soil.soil_row_count;
  if (last_row < 1)
    throw input_error("the input data file " + trimmed_path(s.names.input_file_name) +
                      " gives no soil rows");
  s.files.place = start_of(report_section::embedment_check);
  bool stop = false;
  const std::string_view unit = s.labels.unit_length.view();
  // Written so that a value that is not a number stops the run as well.
  if (!(required <= s.soil.soil_depth(last_row))) {
    const std::string depth = fixed_field(required, 10, 2);
    if (is_widened(depth, 10)) {
      write_layout(s.files.console, no_soil_wide_layout, {depth, unit});
    } else {
      write_layout(s.files.console, no_soil_layout, {required, unit});
    }
    stop = true;
  }
  if (!(required <= s.soil.soil_profile_bottom)) {
    const double bottom = s.soil.soil_profile_bottom;
    const std::string bottom_field = fixed_field(bottom, 7, 2);
    const std::string required_field = fixed_field(required, 10, 2);
    if (is_widened(bottom_field, 7) || is_widened(required_field, 10)) {
      write_layout(s.files.report, shallow_profile_wide_layout,
                   {bottom_field, unit, required_field, unit});
    } else {
      write_layout(s.files.report, shallow_profile_layout, {bottom, unit, required, unit});
    }
    stop = true;
  }
  if (stop) throw run_stopped("the soil profile does not reach the required soil depth");
}

void run_analysis(engine_state& s, int& result) {
  if (!is_open(s.files.console)) {
    s.files.console.file = stdout;
    s.files.console.owns_file = false;
  }
  s.files.place = start_of(report_section::report_header);
  try {
    run_phases(s);
  } catch (const run_stopped&) {
    result = 1;  // its message is written already
  } catch (const non_finite_result&) {
    result = 1;
    // Building the place line can fail in turn (out of memory); the result stands.
    try {
      write_failure(s, non_finite_layout, place_line(s));
    } catch (...) {
    }
  } catch (const input_error& e) {
    result = 1;
    write_failure(s, input_error_layout, e.what());
  } catch (const std::exception& e) {
    result = 1;
    // Building the message can fail in turn (out of memory); the result stands.
    try {
      write_failure(s, internal_error_layout,
                    std::string("the run stopped because of an internal error (") + e.what() + ")");
    } catch (...) {
    }
  } catch (...) {
    result = 1;
    write_failure(s, internal_error_layout, "the run stopped because of an internal error");
  }
  try {
    enter_phase(s.observer, run_phase::writing);
    close_run_outputs(s, result);
  } catch (...) {
    result = 1;
  }
  flush_console(s);
  enter_phase(s.observer, run_phase::finished);
}

}  // namespace korvu
