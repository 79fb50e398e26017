#include "engine/run/capacity_tables.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/format/layout_writer.h"
#include "engine/model/sp.h"
#include "engine/run/sublayers.h"

namespace korvu {
namespace {

// A heading is the method's title box followed by the column heads of the
// table's variant; together they write
//   (/, /, /, pX, r('*'), /, pX, T, /, pX, r('*'), /, /, 10X, H1, /, 10X, H2, /, U)
constexpr record_layout user_title_layout{
    "(/, /, /, 29X, 18('*'), /, 29X, '* GENERAL METHOD *', /, 29X, 18('*'))"};
constexpr record_layout fhwa_title_layout{
    "(/, /, /, 28X, 22('*'), /, 28X, '*  FED. HWY. METHOD  *', /, 28X, 22('*'))"};
constexpr record_layout usace_title_layout{
    "(/, /, /, 28X, 22('*'), /, 28X, '* ARMY CORPS METHOD  *', /, 28X, 22('*'))"};
constexpr record_layout lambda_title_layout{
    "(/, /, /, 28X, 22('*'), /, 28X, '*  LAMBDA 2 METHOD   *', /, 28X, 22('*'))"};
constexpr record_layout api_title_layout{
    "(/, /, /, 28X, 22('*'), /, 28X, '*  API RP-2A (2010)  *', /, 28X, 22('*'))"};
constexpr record_layout ngi_title_layout{
    "(/, /, /, 10X, 52('*'), /, 10X, '*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *', /, 10X, 52('*'))"};
constexpr record_layout icp_mtd_title_layout{
    "(/, /, /, 20X, 35('*'), /, 20X, '*  IMPERIAL COLLEGE (MTD) METHOD  *', /, 20X, 35('*'))"};
constexpr record_layout fugro_title_layout{
    "(/, /, /, 20X, 35('*'), /, 20X, '*    FUGRO 2004 (FUGRO) METHOD    *', /, 20X, 35('*'))"};
constexpr record_layout uwa_title_layout{
    "(/, /, /, 13X, 45('*'), /, 13X, '*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *', /, 13X, 45('*'))"};

constexpr record_layout compression_battered_heads_layout{
    "(/, 10X, 'PILE LENGTH      DEPTH         SKIN          END       ULTIMATE', /, 10X, 'BELOW GND.    BELOW GND.    FRICTION       BEARING     CAPACITY', /, 14X, A3, 10X, A3, 10X, A3, 11X, A3, 10X, A3)"};
constexpr record_layout user_compression_battered_heads_layout{
    "(/, 10X, 'PILE LENGTH      DEPTH         SKIN          END       ULTIMATE', /, 10X, 'BELOW GND.    BELOW GND.    FRICTION        BEARING    CAPACITY', /, 14X, A3, 10X, A3, 10X, A3, 11X, A3, 10X, A3)"};
constexpr record_layout compression_vertical_heads_layout{
    "(/, 10X, '   PILE          SKIN          END       ULTIMATE', /, 10X, 'PENETRATION   FRICTION       BEARING     CAPACITY', /, 14X, A3, 10X, A3, 11X, A3, 10X, A3)"};
constexpr record_layout plug_battered_heads_layout{
    "(/, 10X, 'PILE LENGTH      DEPTH         SKIN          END       ULTIMATE', 8X, 'PLUG', /, 10X, 'BELOW GND.    BELOW GND.    FRICTION       BEARING     CAPACITY', 7X, 'LENGTH', /, 14X, A3, 10X, A3, 10X, A3, 11X, A3, 10X, A3, 10X, A3)"};
constexpr record_layout plug_vertical_heads_layout{
    "(/, 10X, '   PILE          SKIN          END       ULTIMATE', 8X, 'PLUG', /, 10X, 'PENETRATION   FRICTION       BEARING     CAPACITY', 7X, 'LENGTH', /, 14X, A3, 10X, A3, 11X, A3, 10X, A3, 10X, A3)"};
constexpr record_layout tension_battered_heads_layout{
    "(/, 10X, 'PILE LENGTH      DEPTH         SKIN          SELF      ULTIMATE', /, 10X, 'BELOW GND.    BELOW GND.    FRICTION        WEIGHT     CAPACITY', /, 14X, A3, 10X, A3, 10X, A3, 11X, A3, 10X, A3)"};
constexpr record_layout tension_vertical_heads_layout{
    "(/, 10X, '   PILE          SKIN          SELF      ULTIMATE', /, 10X, 'PENETRATION   FRICTION        WEIGHT     CAPACITY', /, 14X, A3, 10X, A3, 11X, A3, 10X, A3)"};

constexpr record_layout battered_row_layout{"(11X, F7.2, 6X, F7.2, 6X, F8.1, 6X, F8.1, 4X, F9.1)"};
constexpr record_layout vertical_row_layout{"(11X, F7.2, 6X, F8.1, 6X, F8.1, 4X, F9.1)"};
constexpr record_layout plug_battered_row_layout{
    "(11X, F7.2, 6X, F7.2, 6X, F8.1, 6X, F8.1, A1, 3X, F9.1, 3X, F9.2)"};
constexpr record_layout plug_vertical_row_layout{
    "(11X, F7.2, 6X, F8.1, 6X, F8.1, A1, 3X, F9.1, 3X, F9.2)"};
constexpr record_layout plot_row_layout{"(2X, F7.2, 2X, F8.1, 2X, F8.1, 2X, F9.1, 2X, F9.3)"};

const record_layout& title_layout(flag method) {
  switch (method) {
    case flag::user:
      return user_title_layout;
    case flag::fhwa:
      return fhwa_title_layout;
    case flag::usace:
      return usace_title_layout;
    case flag::lambda:
      return lambda_title_layout;
    case flag::api:
      return api_title_layout;
    case flag::ngi:
      return ngi_title_layout;
    case flag::icp_mtd:
      return icp_mtd_title_layout;
    case flag::fugro:
      return fugro_title_layout;
    case flag::uwa:
      return uwa_title_layout;
  }
  return fhwa_title_layout;
}

// The arrays a table prints for one method (plug columns: none for the user method).
struct table_columns {
  const node_real* side;           // kips / kN
  const node_real* tip;            // kips / kN, factored
  const node_real* ultimate;       // kips / kN
  const node_real* plug_length;    // ft / m
  const node_real* unit_friction;  // ksf / kPa; the user method reads its sublayers instead
};

// The result points into the state and copies nothing, so a table shows what the arrays hold at
// the moment it is printed.
table_columns columns_of(const engine_state& s, flag method) {
  const node_arrays& n = s.nodes;
  const method_results& m = s.methods;
  switch (method) {
    // The two null columns are never read: variant_of gives the user method no plug columns, and
    // write_table_row tests unit_friction before using it.
    case flag::user:
      return {&n.user_side_resistance, &n.node_tip_capacity_user, &m.ultimate_user, nullptr,
              nullptr};
    case flag::fhwa:
      return {&n.fhwa_side_resistance, &n.node_tip_capacity_fhwa, &m.ultimate_fhwa,
              &n.plug_slip_length_fhwa, &n.fhwa_node_unit_friction};
    case flag::usace:
      return {&n.node_side_resistance, &n.node_tip_capacity_usace, &m.ultimate_usace,
              &n.plug_slip_length_usace, &n.node_unit_friction};
    case flag::lambda:
      return {&n.lambda_side_resistance, &n.node_tip_capacity, &m.ultimate_lambda,
              &n.node_plug_slip_length, &n.lambda_node_unit_friction};
    case flag::api:
    case flag::ngi:
    case flag::icp_mtd:
    case flag::fugro:
    case flag::uwa:
      break;
  }
  // The five pass-2 methods share these arrays, and combine_pass_2 rewrites the tip and ultimate
  // values for each, so a method's table has to be printed before the next method runs.
  return {&n.node_side_resistance, &n.node_tip_capacity, &m.ultimate_current,
          &n.node_plug_slip_length, &n.node_unit_friction_used};
}

// Tension for load_type 1; plug columns in compression for every method but
// the user method when the pile is open-ended with a computed plug; the depth
// column when the pile is battered.
struct table_variant {
  // Changes the heads only; the rows keep the compression layout.
  bool tension;
  bool plug;
  bool battered;
};

table_variant variant_of(const engine_state& s, flag method) {
  table_variant v{};
  v.tension = s.run.load_type == 1;
  // The bore is compared with a tiny limit instead of zero, so a rounding remainder in the inner
  // diameter does not count as an opening.
  v.plug = !v.tension && method != flag::user && s.pile.shaft_inner_diameter >= 1.0E-10_sp &&
           s.pile.pile_end_closed != 1 && s.run.plug_option == 0;
  // An exact comparison: even a very small batter brings in the depth column.
  v.battered = s.pile.batter_angle != 0.0_sp;
  return v;
}

const record_layout& heads_layout(const table_variant& v, flag method) {
  if (v.tension) return v.battered ? tension_battered_heads_layout : tension_vertical_heads_layout;
  if (v.plug) return v.battered ? plug_battered_heads_layout : plug_vertical_heads_layout;
  if (!v.battered) return compression_vertical_heads_layout;
  return method == flag::user ? user_compression_battered_heads_layout
                              : compression_battered_heads_layout;
}

// Title box and column heads with their units: length, the depth column's
// length when battered, three forces, the plug length.
void write_table_heading(engine_state& s, flag method, const table_variant& v) {
  const std::string_view length = s.labels.unit_length.view();
  const std::string_view force = s.labels.unit_force.view();
  write_layout(s.files.report, title_layout(method));
  layout_values units;
  units.push_back(length);
  if (v.battered) units.push_back(length);
  units.append({force, force, force});
  if (v.plug) units.push_back(length);
  write_layout(s.files.report, heads_layout(v, method), units);
}

// F7.2 of the pile length L_k of node k: the field kept for the node when it
// was formatted for the same length (in an earlier table), else formatted
// and kept.
formatted_field_of<plot_row_layout, 0> length_field(engine_state& s, int k, double length) {
  kept_field<8>& kept = s.run_own.table_length_fields(k);
  formatted_field_of<plot_row_layout, 0> field;
  static_assert(sizeof field.text == sizeof kept.text);
  if (kept.known &&
      std::bit_cast<std::uint64_t>(kept.value) == std::bit_cast<std::uint64_t>(length)) {
    std::memcpy(field.text, kept.text, sizeof field.text);
    return field;
  }
  field = format_field<plot_row_layout, 0>(length);
  kept.known = true;
  kept.value = length;
  std::memcpy(kept.text, field.text, sizeof kept.text);
  return field;
}

// Node k in the report: L_k = node_depth(k) [ft / m], depth L_k *
// cos(batter_angle), side, tip, plug marker "*" where plug_state(k, code) = 2,
// ultimate, plug length; in the plot data file: L_k, side, tip, ultimate,
// unit side friction.
void write_table_row(engine_state& s, flag method, const table_variant& v, const table_columns& c,
                     int k) {
  const double length = s.nodes.node_depth(k);
  s.files.place.depth = length;
  // The plot row prints L_k, side, tip and ultimate with the descriptors of
  // the report row: each is formatted once and copied into both records.
  const auto pile_length = length_field(s, k, length);
  const auto side = format_field<plot_row_layout, 1>((*c.side)(k));
  const auto tip = format_field<plot_row_layout, 2>((*c.tip)(k));
  const auto ultimate = format_field<plot_row_layout, 3>((*c.ultimate)(k));
  output_stream& report = s.files.report;
  if (v.plug) {
    const bool plug_governs = s.methods.plug_state(k, code_of(method)) == 2;
    const std::string_view mark(plug_governs ? "*" : " ");
    const double plug_length = (*c.plug_length)(k);
    if (v.battered) {
      const double depth = length * std::cos(s.pile.batter_angle);
      write_record<plug_battered_row_layout>(report, pile_length, depth, side, tip, mark, ultimate,
                                             plug_length);
    } else {
      write_record<plug_vertical_row_layout>(report, pile_length, side, tip, mark, ultimate,
                                             plug_length);
    }
  } else if (v.battered) {
    const double depth = length * std::cos(s.pile.batter_angle);
    write_record<battered_row_layout>(report, pile_length, depth, side, tip, ultimate);
  } else {
    write_record<vertical_row_layout>(report, pile_length, side, tip, ultimate);
  }

  const double unit_friction = c.unit_friction != nullptr
                                   ? (*c.unit_friction)(k)
                                   : s.sub.sublayer_user_friction(sublayer_at_node(s, k));
  write_record<plot_row_layout>(s.files.plot, pile_length, side, tip, ultimate, unit_friction);
}

// Only exactly 1 counts; the bool then adds 0 or 1 to the sum.
bool counted(int method_flag) { return method_flag == 1; }

}  // namespace

// plot_method_count = number of method_flags(1..4) = 1
//                   + 1 when method_flags(5) = 1 and the user method runs
//                   + number of method_flags(6..9) = 1 when cpt_methods_enabled = 1
void write_plot_header(engine_state& s) {
  const auto& flags = s.run.method_flags;
  int tables = 0;
  for (flag f : {flag::fhwa, flag::usace, flag::lambda, flag::api}) tables += counted(flags(f));
  // A selected user method without user values prints no table, so the flag alone is not enough.
  if (counted(flags(flag::user)) && user_values_present(s)) ++tables;
  // With the CPT methods switched off, pass 2 skips them whatever their flags say. With FHWA, API
  // and NGI selected the count is then 2, not 3.
  if (s.run.cpt_methods_enabled == 1) {
    for (flag f : {flag::ngi, flag::icp_mtd, flag::fugro, flag::uwa}) tables += counted(flags(f));
  }
  write_list(s.files.plot, {tables, s.run.printed_node_count, s.run.unit_system, s.run.tz_method});
}

// Rows at the printed nodes: k - 1 a multiple of print_interval, and the last node.
void print_capacity_table(engine_state& s, flag method) {
  const table_variant v = variant_of(s, method);
  const table_columns c = columns_of(s, method);
  s.files.place = start_of(report_section::capacity_table, method);
  write_table_heading(s, method, v);
  const int last = s.run.node_count;
  for (int k = 1; k <= last; ++k) {
    if ((k - 1) % s.run.print_interval == 0 || k == last) write_table_row(s, method, v, c, k);
  }
}

const char* capacity_table_name(flag method) {
  switch (method) {
    case flag::user:
      return "GENERAL METHOD";
    case flag::fhwa:
      return "FED. HWY. METHOD";
    case flag::usace:
      return "ARMY CORPS METHOD";
    case flag::lambda:
      return "LAMBDA 2 METHOD";
    case flag::api:
      return "API RP-2A (2010) METHOD";
    case flag::ngi:
      return "NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD";
    case flag::icp_mtd:
      return "IMPERIAL COLLEGE (MTD) METHOD";
    case flag::fugro:
      return "FUGRO 2004 (FUGRO) METHOD";
    case flag::uwa:
      return "UNIV. OF WESTERN AUSTRALIA (UWA) METHOD";
  }
  return "";
}

}  // namespace korvu
