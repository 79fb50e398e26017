// The second half of the input echo: the soil tables and the closing box.
#include <string_view>

#include "engine/capacity/charts.h"
#include "engine/format/layout_writer.h"
#include "engine/model/sp.h"
#include "engine/run/derived_pile_values.h"
#include "engine/run/input_echo.h"

namespace korvu {

namespace {

// The first soil table's header: one layout, whose three heading records
// depend on which estimated bearing-capacity factors the table shows.
constexpr std::string_view soil_header_start =
    "(/, /, /, 10X, 'SOIL INFORMATIONS :', /, /, 10X, '                                                     ', /, /, ";
constexpr std::string_view soil_header_end = ", /, 10X, 2X, A3, 24X, A7)";
// The three heading records of headers 1 to 7.
constexpr std::string_view soil_headings[7] = {
    "10X, '                  LATERAL    EFFECTIVE    FRICTION   BEARING', /, 10X, '          SOIL    EARTH      UNIT         ANGLE      CAPACITY', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR'",
    "10X, '                  LATERAL    EFFECTIVE    FRICTION      Nq', /, 10X, '          SOIL    EARTH      UNIT         ANGLE       FACTOR', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES      FHWA'",
    "10X, '                  LATERAL    EFFECTIVE    FRICTION      Nq', /, 10X, '          SOIL    EARTH      UNIT         ANGLE       FACTOR', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES     ARMY C.'",
    "10X, '                  LATERAL    EFFECTIVE    FRICTION      Nq  ', '        Nq', /, 10X, '          SOIL    EARTH      UNIT         ANGLE       FACTOR', '      FACTOR', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES      FHWA ', '      ARMY C.'",
    "10X, '                  LATERAL    EFFECTIVE    FRICTION   BEARING ', '       Nq', /, 10X, '          SOIL    EARTH      UNIT         ANGLE      CAPACITY', '     FACTOR', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR  ', '      FHWA'",
    "10X, '                  LATERAL    EFFECTIVE    FRICTION   BEARING ', '       Nq', /, 10X, '          SOIL    EARTH      UNIT         ANGLE      CAPACITY', '     FACTOR', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR  ', '     ARMY C.'",
    "10X, '                  LATERAL    EFFECTIVE    FRICTION   BEARING ', '       Nq          Nq', /, 10X, '          SOIL    EARTH      UNIT         ANGLE      CAPACITY', '     FACTOR      FACTOR', /, 10X, ' DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR  ', '      FHWA        ARMY C.'",
};
// Headers 1 to 7, each the start, its heading records and the end.
constexpr record_layout soil_header_layouts[7] = {
    {soil_header_start, soil_headings[0], soil_header_end},
    {soil_header_start, soil_headings[1], soil_header_end},
    {soil_header_start, soil_headings[2], soil_header_end},
    {soil_header_start, soil_headings[3], soil_header_end},
    {soil_header_start, soil_headings[4], soil_header_end},
    {soil_header_start, soil_headings[5], soil_header_end},
    {soil_header_start, soil_headings[6], soil_header_end},
};
constexpr record_layout cpt_header_layout{
    "(/, /, 10X, '                                                     ', /, /, 10X, '        PLASTIC    YIELD      Qc                             ', /, 10X, '         INDEX    STRESS     FROM                            ', /, 10X, ' DEPTH     PI      RATIO     CPT                             ', /, 10X, 2X, A3, 6X, '%', 17X, A3)"};

constexpr record_layout row_plain_layout{"(10X, F7.2, 3X, A4, F10.2, F13.2, F13.2, F10.2, F10.2)"};
constexpr record_layout row_marked_layout{
    "(10X, F7.2, 3X, A4, F10.2, A2, F11.2, F13.2, F10.2, A2, F10.2, A2)"};
constexpr record_layout row_estimates_layout{
    "(10X, F7.2, 3X, A4, F10.2, F13.2, F13.2, F10.2, A2, F10.2, A2)"};
constexpr record_layout row_plain_estimates_layout{
    "(10X, F7.2, 3X, A4, F10.2, F13.2, F13.2, F10.2, 2X, F10.2, A2, F10.2, A2)"};
constexpr record_layout row_marked_estimates_layout{
    "(10X, F7.2, 3X, A4, F10.2, A2, F11.2, F13.2, F10.2, A2, F10.2, A2, F10.2, A2)"};
constexpr record_layout assumed_footnote_layout{"(10X, '*  VALUE ASSUMED BY THE PROGRAM ')"};
constexpr record_layout estimated_footnote_layout{
    "(10X, '** VALUE ESTIMATED BY THE PROGRAM ', 'BASED ON FRICTION ANGLE')"};

constexpr record_layout strength_header_layout{
    "(/, /, /, 10X, 'MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED ', /, 10X, 'UNIT      UNIT      SHEAR      SHEAR     BLOW   UNIT SKIN  ', 'UNIT END', /, 10X, 'FRICTION  BEARING   STRENGTH   STRENGTH  COUNT  FRICTION   B', 'EARING', /, 10X, 2X, A3, 7X, A3, 8X, A3, 7X, A3, 15X, A3, 7X, A3)"};
constexpr record_layout strength_row_layout{
    "(9X, E9.2, A1, E9.2, A1, F11.2, F10.2, F7.2, F11.2, F10.2)"};
constexpr record_layout no_limit_footnote_layout{
    "(/, 10X, '* MAXIMUM UNIT FRICTION AND/OR MAXIMUM UNIT BEARING ', /, 10X, '  WERE SET TO BE 0.10E+08 BECAUSE THE USER DOES NOT ', /, 10X, '  PLAN TO LIMIT THE COMPUTED DATA.')"};

constexpr record_layout lrfd_header_layout{
    "(/, /, /, 10X, '         LRFD FACTOR  LRFD FACTOR    ', /, 10X, '          ON UNIT      ON UNIT       ', /, 10X, ' DEPTH    FRICTION     BEARING   ', /, 10X, 2X, A3)"};
constexpr record_layout lrfd_row_layout{"(10X, F7.2, 1X, F8.3, 4X, F8.3)"};

constexpr record_layout cpt_row_layout{"(10X, F7.2, 1X, F6.2, 3X, F6.2, 3X, E10.3)"};

constexpr record_layout result_box_layout{
    "(/, /, /, '1', /, 10X, 22('*'), /, 10X, '* COMPUTATION RESULT *', /, 10X, 22('*'))"};

// Which columns the first soil table shows after the friction angle: the
// bearing capacity factor of the input (the plain forms) and the factors the
// FHWA and USACE methods would estimate from the friction angle.
struct soil_row_form {
  // Selects the heading text, while the three flags select the values of a row. Nothing else ties
  // a column to its heading, so a change to one needs the same change to the other.
  int header;  // 1 to 7
  bool input_nq;
  bool fhwa_nq;
  bool usace_nq;
};

// Header 1 when neither FHWA nor USACE is selected; 2, 3 and 4 when only
// FHWA, only USACE or only the two are; else 5, 6 or 7 with the input's Nq.
// The flags are summed as they are given, any integer, in 64 bits: nine of
// them cannot overflow there.
soil_row_form choose_row_form(const run_settings& r) {
  const int fhwa_flag = r.method_flags(flag::fhwa);
  const int usace_flag = r.method_flags(flag::usace);
  const bool fhwa = fhwa_flag == 1;
  const bool usace = usace_flag == 1;
  long long flag_sum = 0;
  for (int k = 1; k <= method_count; ++k) flag_sum += r.method_flags(static_cast<flag>(k));
  if (fhwa_flag == 0 && usace_flag == 0) return {1, true, false, false};
  if (fhwa && !usace && flag_sum == 1) return {2, false, true, false};
  if (usace && !fhwa && flag_sum == 1) return {3, false, false, true};
  if (fhwa && usace && flag_sum == 2) return {4, false, true, true};
  if (fhwa && !usace) return {5, true, true, false};
  if (usace && !fhwa) return {6, true, false, true};
  if (fhwa && usace) return {7, true, true, true};
  return {7, true, false, false};
}

// The label is kept in s.run_own between rows. A code other than 1, 2 or 3 assigns nothing, so the
// label set before stays.
void set_soil_type_label(engine_state& s, double type) {
  if (type == 1.0_sp) s.run_own.soil_type_label.assign("SAND");
  if (type == 2.0_sp) s.run_own.soil_type_label.assign("CLAY");
  if (type == 3.0_sp) s.run_own.soil_type_label.assign("SILT");
}

// The layout of a row: the marked form carries a marker after K and after
// every factor; the plain forms only after the estimated factors.
const record_layout& soil_row_layout(const soil_row_form& form, bool marked) {
  if (marked) {
    return form.input_nq && (form.fhwa_nq || form.usace_nq) ? row_marked_estimates_layout
                                                            : row_marked_layout;
  }
  if (!form.fhwa_nq && !form.usace_nq) return row_plain_layout;
  return form.input_nq ? row_plain_estimates_layout : row_estimates_layout;
}

// One row of the first soil table. A row is marked when K is 0, or, where the
// table shows the input's Nq, when Nq is 0: then K shows as 0.8 with "* "
// and Nq as api_bearing_factor_nq(phi - 5) with "**". The estimated factors
// are fhwa_bearing_factor_nq(phi) and usace_bearing_factor_nq(phi), with "**".
void write_soil_row(engine_state& s, const soil_row_form& form, int i) {
  const soil_table& t = s.soil;
  set_soil_type_label(s, t.soil_props(i, soil_type_code));
  const double k = t.soil_props(i, soil_earth_pressure_coeff);
  const double phi = t.soil_props(i, soil_friction_angle);
  const double nq = t.soil_props(i, soil_nq);
  const bool marked = k == 0.0_sp || (form.input_nq && nq == 0.0_sp);

  layout_values values;
  values.append({t.soil_depth(i), s.run_own.soil_type_label.view()});
  if (marked) {
    values.push_back(k == 0.0_sp ? 0.8_sp : k);
    values.push_back(std::string_view(k == 0.0_sp ? "* " : "  "));
  } else {
    values.push_back(k);
  }
  values.push_back(t.soil_props(i, soil_unit_weight));
  values.push_back(phi);
  if (form.input_nq) {
    if (marked) {
      values.push_back(nq == 0.0_sp ? api_bearing_factor_nq(phi - 5.0_sp) : nq);
      values.push_back(std::string_view(nq == 0.0_sp ? "**" : "  "));
    } else {
      values.push_back(nq);
    }
  }
  if (form.fhwa_nq) values.append({fhwa_bearing_factor_nq(phi), "**"});
  if (form.usace_nq) values.append({usace_bearing_factor_nq(phi), "**"});
  write_layout(s.files.report, soil_row_layout(form, marked), values);
}

void write_first_soil_table(engine_state& s) {
  output_stream& out = s.files.report;
  const soil_table& t = s.soil;
  bool any_k_zero = false;
  bool any_nq_zero = false;
  for (int i = 1; i <= t.soil_row_count; ++i) {
    if (t.soil_props(i, soil_earth_pressure_coeff) == 0.0_sp) any_k_zero = true;
    if (t.soil_props(i, soil_nq) == 0.0_sp) any_nq_zero = true;
  }

  const soil_row_form form = choose_row_form(s.run);
  write_layout(out, soil_header_layouts[form.header - 1],
               {s.labels.unit_length.view(), s.labels.unit_weight.view()});

  derive_batter_radians(s);

  for (int i = 1; i <= t.soil_row_count; ++i) {
    s.files.place.number = i;
    write_soil_row(s, form, i);
  }
  s.files.place.number = 0;

  const bool extra = form.header != 1;
  if (any_k_zero || any_nq_zero || extra) write_list(out);
  if (any_k_zero) write_layout(out, assumed_footnote_layout);
  if (any_nq_zero || extra) write_layout(out, estimated_footnote_layout);
}

// User unit side friction and end bearing: ksf (psf / 1000) in English
// runs, kPa as given in SI runs.
void write_strength_table(engine_state& s) {
  output_stream& out = s.files.report;
  const soil_table& t = s.soil;
  const std::string_view stress = s.labels.unit_stress.view();
  write_layout(out, strength_header_layout, {stress, stress, stress, stress, stress, stress});
  const bool english = s.run.unit_system == 1;
  bool any_no_limit = false;
  for (int i = 1; i <= t.soil_row_count; ++i) {
    const bool no_friction_limit = t.no_friction_limit_flag(i) == 1;
    const bool no_bearing_limit = t.no_bearing_limit_flag(i) == 1;
    any_no_limit = any_no_limit || no_friction_limit || no_bearing_limit;
    s.files.place.number = i;
    double user_friction = t.soil_props(i, soil_user_friction);
    double user_bearing = t.soil_props(i, soil_user_bearing);
    if (english) {
      user_friction = user_friction / 1000.0_sp;
      user_bearing = user_bearing / 1000.0_sp;
    }
    write_record<strength_row_layout>(
        out, t.soil_props(i, soil_max_friction), std::string_view(no_friction_limit ? "*" : " "),
        t.soil_props(i, soil_max_bearing), std::string_view(no_bearing_limit ? "*" : " "),
        t.soil_props(i, soil_su), t.soil_props(i, soil_su_remolded),
        t.soil_props(i, soil_blow_count), user_friction, user_bearing);
  }
  s.files.place.number = 0;
  if (any_no_limit) write_layout(out, no_limit_footnote_layout);
}

void write_lrfd_table(engine_state& s) {
  output_stream& out = s.files.report;
  const soil_table& t = s.soil;
  write_layout(out, lrfd_header_layout, {s.labels.unit_length.view()});
  for (int i = 1; i <= t.soil_row_count; ++i) {
    s.files.place.number = i;
    write_record<lrfd_row_layout>(out, t.soil_depth(i), t.soil_props(i, soil_lrfd_friction),
                                  t.soil_props(i, soil_lrfd_bearing));
  }
}

// Cone resistance: ksf (psf / 1000) in English runs, kPa in SI runs.
void write_cpt_table(engine_state& s) {
  output_stream& out = s.files.report;
  const soil_table& t = s.soil;
  write_layout(out, cpt_header_layout, {s.labels.unit_length.view(), s.labels.unit_stress.view()});
  for (int i = 1; i <= t.soil_row_count; ++i) {
    s.files.place.number = i;
    double qc = t.soil_props(i, soil_qc);
    if (s.run.unit_system == 1) qc = qc / 1000.0_sp;
    write_record<cpt_row_layout>(out, t.soil_depth(i), t.soil_props(i, soil_pi),
                                 t.soil_props(i, soil_blow_count), qc);
  }
}

}  // namespace

void write_soil_echo(engine_state& s) {
  write_first_soil_table(s);
  write_strength_table(s);
  write_lrfd_table(s);
  if (s.run.cpt_methods_enabled > 0) write_cpt_table(s);
  s.files.place.number = 0;
  write_layout(s.files.report, result_box_layout);
}

}  // namespace korvu
