// The verification t-z curves: the curve the settlement analysis would build
// at each depth the input lists, printed for the user to check.
#include <array>

#include "engine/format/layout_writer.h"
#include "engine/model/sp.h"
#include "engine/settlement/settlement.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

constexpr record_layout box_layout{
    "(/, /, 16X, '*************************************************', /, 16X, '* COMPUTE INTERNALLY-GENERATED LOAD-TRANSFER    *', /, 16X, '* (t-z) CURVES FOR VERIFICATION                 *', /, 16X, '*************************************************', /, /)"};
constexpr record_layout outside_layout{"(15X, 'CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE')"};

}  // namespace

// Depth i is valid when 0 <= tz_print_depth(i) <= soil_depth(soil_row_count)
// (ft / m). A valid depth takes the friction angle at the depth and, in
// English, is kept in inches in place (* 12). Every depth, valid or not, gets
// its curve in slot i, every look-up at the depth as the input gave it (ft /
// m), so that a depth on a layer boundary keeps the boundary rules; only the
// valid ones are printed, the others get a message in the report.
void print_verification_tz_curves(engine_state& s) {
  s.files.place = start_of(report_section::verification_curves);
  write_layout(s.files.report, box_layout);
  set_unit_labels(s.labels, s.run.unit_system);
  load_transfer_input& in = s.transfer;
  tz_curve_set& c = s.settlement_own.curves;
  const bool english = english_units(s);
  const int n = in.tz_print_count;
  c.tz_curve_count = n;

  std::array<bool, max_tz_print_depths + 1> valid{};
  std::array<double, max_tz_print_depths + 1> requested{};  // ft / m
  int valid_count = 0;
  const double soil_bottom = s.soil.soil_depth(s.soil.soil_row_count);
  depth_walk angle_walk;
  for (int i = 1; i <= n; ++i) {
    const double d = in.tz_print_depth(i);
    requested[i] = d;
    valid[i] = d >= 0.0_sp && d <= soil_bottom;
    if (!valid[i]) continue;
    ++valid_count;
    c.tz_friction_angle(i) = friction_angle_at_record_depth(s, d, angle_walk);
    if (english) in.tz_print_depth(i) = d * 12.0_sp;
  }

  // Depths listed from the top down share one walk of the look-ups; a
  // shallower one starts it again.
  depth_walk walk;
  for (int i = 1; i <= n; ++i) {
    const double d = requested[i];
    build_tz_curve(s, i, d, unit_friction_at_record_depth(s, d, walk),
                   soil_code_at_record_depth(s, d, walk), c.tz_friction_angle(i), walk);
  }

  write_tz_curve_heading(s);
  write_list(s.files.plot, {valid_count});
  for (int i = 1; i <= n; ++i) {
    s.files.place.number = i;
    s.files.place.depth = requested[i];
    if (!valid[i]) {
      write_tz_curve_header(s.files.report, i, requested[i]);
      write_layout(s.files.report, outside_layout);
      continue;
    }
    write_tz_curve_header_to_both(s, i, requested[i]);
    write_tz_curve_points(s, i);
  }
}

}  // namespace korvu
