// The t-z curve records of the report and the plot data file, shared by the
// report curves of the solver and the verification curves.
#include "engine/format/layout_writer.h"
#include "engine/model/sp.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

constexpr record_layout curve_heading_layout{
    "(8X, 'T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD ', 'TRANSFER   PILE MOVEMENT')"};
constexpr record_layout curve_units_layout{
    "(11X, 'NO.', 6X, 'POINTS', 8X, A3, 14X, A3, 13X, A3, /)"};
constexpr record_layout curve_header_layout{"(8X, I5, I11, E16.4)"};
constexpr record_layout curve_point_layout{"(40X, E17.4, E16.4)"};

}  // namespace

// Units: depth, load transfer and movement: FT., PSI, IN. or M., KPA, M.
void write_tz_curve_heading(engine_state& s) {
  const unit_labels& u = s.labels;
  write_layout(s.files.report, curve_heading_layout);
  if (english_units(s)) {
    write_layout(s.files.report, curve_units_layout,
                 {u.unit_length.view(), std::string_view("PSI"), u.unit_small_length.view()});
  } else {
    write_layout(s.files.report, curve_units_layout,
                 {u.unit_length.view(), u.unit_stress.view(), u.unit_length.view()});
  }
}

void write_tz_curve_header(output_stream& out, int number, double depth) {
  write_record<curve_header_layout>(out, number, tz_curve_points, depth);
}

void write_tz_curve_header_to_both(engine_state& s, int number, double depth) {
  write_record_to_both<curve_header_layout>(s.files.report, s.files.plot, number, tz_curve_points,
                                            depth);
}

// After its peak a curve holds t at the peak or the residual value, so a
// point whose t is that of the point before copies the characters formatted
// for it.
void write_tz_curve_points(engine_state& s, int k) {
  const tz_curve_set& c = s.settlement_own.curves;
  double previous_t = 0.0_sp;
  formatted_field_of<curve_point_layout, 0> t_field{};
  for (int p = 1; p <= tz_curve_points; ++p) {
    const double t = c.tz_load_transfer(p, k);
    const double z = c.tz_movement(p, k);
    if (p == 1 || !(t == previous_t)) t_field = format_field<curve_point_layout, 0>(t);
    previous_t = t;
    write_record_to_both<curve_point_layout>(s.files.report, s.files.plot, t_field, z);
  }
}

}  // namespace korvu
