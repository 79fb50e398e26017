/*
 * Prints single capacity tables and the plot header from a state filled with known numbers, and
 * compares the captured text with the expected records. A table_fixture gives each array its own
 * base value and points the report and plot files at strings; a test changes a few settings, calls
 * print_capacity_table or write_plot_header, and splits the text with lines_of. A report table has
 * ten heading lines: three blank, three for the title box, one blank, two of column heads and one
 * of units. Data rows therefore start at index 10, while the plot gets one record per printed node
 * and no heading.
 */
#include "engine/run/capacity_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/format/layout_writer.h"

namespace korvu {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Returns the records without their CR LF; blank records are kept as empty strings, so indexes
// match the printed lines. Empty text gives no records and passes the check at the end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "a record without CR LF";
  return lines;
}

// A pile of `nodes` nodes every 1 ft, English, every array of the tables set
// to a value of its own (node k adds k / 100), vertical, closed-ended.
struct table_fixture {
  std::unique_ptr<engine_state> s = make_fresh_state();
  std::string report;
  std::string plot;

  explicit table_fixture(int nodes, int interval = 1) {
    s->run.unit_system = 1;
    set_unit_labels(s->labels, 1);
    s->run.node_count = nodes;
    // A pile has one sublayer fewer than nodes, but a one-node pile still gets one, so that its
    // user friction has a row to come from.
    s->run.sublayer_count = nodes > 1 ? nodes - 1 : 1;
    s->run.print_interval = interval;
    s->pile.length_increment = 1.0;
    s->pile.pile_end_closed = 1;
    s->files.report.capture = &report;
    s->files.plot.capture = &plot;
    node_arrays& n = s->nodes;
    method_results& m = s->methods;
    for (int k = 1; k <= nodes; ++k) {
      // The offset tells nodes apart in the arrays but mostly vanishes in print: 11.02 at node 2
      // appears as 11.0.
      const double d = k / 100.0;
      n.node_depth(k) = k - 1;
      n.fhwa_side_resistance(k) = 11 + d;
      n.node_side_resistance(k) = 12 + d;
      n.lambda_side_resistance(k) = 13 + d;
      n.user_side_resistance(k) = 15 + d;
      n.node_tip_capacity_fhwa(k) = 21 + d;
      n.node_tip_capacity_usace(k) = 22 + d;
      n.node_tip_capacity(k) = 23 + d;
      n.node_tip_capacity_user(k) = 25 + d;
      m.ultimate_fhwa(k) = 31 + d;
      m.ultimate_usace(k) = 32 + d;
      m.ultimate_lambda(k) = 33 + d;
      // Shared by the methods that have no ultimate array of their own, such as API and the CPT
      // methods.
      m.ultimate_current(k) = 34 + d;
      m.ultimate_user(k) = 35 + d;
      n.fhwa_node_unit_friction(k) = 0.041;
      n.node_unit_friction(k) = 0.042;
      n.lambda_node_unit_friction(k) = 0.043;
      n.node_unit_friction_used(k) = 0.044;
      n.plug_slip_length_fhwa(k) = 1.1;
      n.plug_slip_length_usace(k) = 1.2;
      n.node_plug_slip_length(k) = 1.3;
    }
    // The user method's friction is held per sublayer, not per node: node 2 prints 2.050, and the
    // last node takes the last sublayer.
    for (int i = 1; i <= s->run.sublayer_count; ++i) s->sub.sublayer_user_friction(i) = 0.05 + i;
  }

  // All three settings are needed for the plug column; changing any one of them back removes it.
  void open_end_with_computed_plug() {
    s->pile.pile_end_closed = 0;
    s->pile.shaft_inner_diameter = 10.0;
    s->run.plug_option = 0;
  }
};

// The pile lengths of the plot records (first column).
std::vector<double> plot_lengths(const std::string& plot) {
  std::vector<double> lengths;
  for (const std::string& line : lines_of(plot)) lengths.push_back(std::stod(line));
  return lengths;
}

// The heading depends on load type, batter, plug and method. Batter adds the DEPTH column, tension
// replaces END BEARING by SELF WEIGHT, and an open pile with a computed plug gets a PLUG LENGTH
// column in compression, except for the user method.
TEST(PrintCapacityTable, HeadingVariant) {
  const std::string battered_1 = "PILE LENGTH      DEPTH         SKIN          END       ULTIMATE";
  const std::string battered_2 = "BELOW GND.    BELOW GND.    FRICTION       BEARING     CAPACITY";
  const std::string vertical_1 = "   PILE          SKIN          END       ULTIMATE";
  const std::string vertical_2 = "PENETRATION   FRICTION       BEARING     CAPACITY";
  const std::string units_5 =
      "              FT.          FT.          KIP           KIP          KIP";
  const std::string units_4 = "              FT.          KIP           KIP          KIP";
  struct row {
    const char* what;
    flag method;
    int load_type;
    bool open_with_plug;
    double batter;  // radians
    std::string head_1;
    std::string head_2;
    std::string units;
    int unit_system = 1;
  };
  const std::vector<row> rows = {
      {"compression battered", flag::fhwa, 0, false, 0.1, battered_1, battered_2, units_5},
      {"compression vertical", flag::api, 0, false, 0.0, vertical_1, vertical_2, units_4},
      {"plug battered", flag::usace, 0, true, 0.1, battered_1 + "        PLUG",
       battered_2 + "       LENGTH", units_5 + "          FT."},
      {"plug vertical", flag::uwa, 0, true, 0.0, vertical_1 + "        PLUG",
       vertical_2 + "       LENGTH", units_4 + "          FT."},
      {"load type 2 is compression", flag::lambda, 2, true, 0.0, vertical_1 + "        PLUG",
       vertical_2 + "       LENGTH", units_4 + "          FT."},
      {"user method: no plug columns, its own second line", flag::user, 0, true, 0.1, battered_1,
       "BELOW GND.    BELOW GND.    FRICTION        BEARING    CAPACITY", units_5},
      {"user method vertical", flag::user, 0, true, 0.0, vertical_1, vertical_2, units_4},
      {"tension battered", flag::ngi, 1, true, 0.1,
       "PILE LENGTH      DEPTH         SKIN          SELF      ULTIMATE",
       "BELOW GND.    BELOW GND.    FRICTION        WEIGHT     CAPACITY", units_5},
      {"tension vertical", flag::user, 1, false, 0.0,
       "   PILE          SKIN          SELF      ULTIMATE",
       "PENETRATION   FRICTION        WEIGHT     CAPACITY", units_4},
      {"SI unit labels", flag::api, 0, false, 0.0, vertical_1, vertical_2,
       "              M.           KN.           KN.          KN.", 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    table_fixture f(2);
    // Changes the labels but leaves run.unit_system at 1, so the units line must come from the
    // labels alone.
    set_unit_labels(f.s->labels, r.unit_system);
    if (r.open_with_plug) f.open_end_with_computed_plug();
    f.s->run.load_type = r.load_type;
    f.s->pile.batter_angle = r.batter;
    print_capacity_table(*f.s, r.method);
    const std::vector<std::string> lines = lines_of(f.report);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                ElementsAre("", "", ""));
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "          " + r.head_1);
    EXPECT_EQ(lines[8], "          " + r.head_2);
    EXPECT_EQ(lines[9], r.units);
  }
}

TEST(PrintCapacityTable, PlugColumnsOnlyForAnOpenPileWithComputedPlug) {
  struct row {
    const char* what;
    double inner_diameter;
    int closed;
    int plug_option;
    bool plug;
  };
  // Each row after the first departs from it in one setting, so a failure points at the condition
  // that was missed.
  const std::vector<row> rows = {
      {"open, computed plug", 10.0, 0, 0, true}, {"no inner diameter", 0.0, 0, 0, false},
      {"closed-ended", 10.0, 1, 0, false},       {"plugged", 10.0, 0, 1, false},
      {"unplugged", 10.0, 0, 2, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    table_fixture f(2);
    f.s->pile.shaft_inner_diameter = r.inner_diameter;
    f.s->pile.pile_end_closed = r.closed;
    f.s->run.plug_option = r.plug_option;
    print_capacity_table(*f.s, flag::fhwa);
    const std::vector<std::string> lines = lines_of(f.report);
    EXPECT_EQ(lines[7].ends_with("PLUG"), r.plug);
    // The plug length takes 12 characters: 59 + 12 = 71.
    EXPECT_EQ(lines.back().size(), r.plug ? 71u : 59u);
  }
}

TEST(PrintCapacityTable, FhwaBatteredHeadingIsTheWholeLayout) {
  table_fixture f(1);
  f.s->pile.batter_angle = 0.2;
  print_capacity_table(*f.s, flag::fhwa);
  // The layout is a Fortran format: a slash ends a record, 28X skips 28 columns, and each A3 takes
  // the next three-character label from the list. The 22 stars match the width of the title.
  const std::string heading = format_layout(
      "(/, /, /, 28X, 22('*'), /, 28X, '*  FED. HWY. METHOD  *', /, 28X, 22('*'), /, /, 10X, 'PILE LENGTH      DEPTH         SKIN          END       ULTIMATE', /, 10X, 'BELOW GND.    BELOW GND.    FRICTION       BEARING     CAPACITY', /, 14X, A3, 10X, A3, 10X, A3, 11X, A3, 10X, A3)",
      {"FT.", "FT.", "KIP", "KIP", "KIP"});
  // Compares the beginning only, because the row of the single node follows.
  EXPECT_EQ(f.report.substr(0, heading.size()), heading);
}

TEST(PrintCapacityTable, TitleBoxesClose) {
  struct row {
    flag method;
    const char* title;
  };
  const std::vector<row> rows = {
      {flag::user, "* GENERAL METHOD *"},
      {flag::fhwa, "*  FED. HWY. METHOD  *"},
      {flag::usace, "* ARMY CORPS METHOD  *"},
      {flag::lambda, "*  LAMBDA 2 METHOD   *"},
      {flag::api, "*  API RP-2A (2010)  *"},
      {flag::ngi, "*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *"},
      {flag::icp_mtd, "*  IMPERIAL COLLEGE (MTD) METHOD  *"},
      {flag::fugro, "*    FUGRO 2004 (FUGRO) METHOD    *"},
      {flag::uwa, "*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.title);
    table_fixture f(1);
    print_capacity_table(*f.s, r.method);
    const std::vector<std::string> lines = lines_of(f.report);
    const std::string title = r.title;
    // The indent is taken from the printed title line, so this test checks that the box fits its
    // title, not the column where it stands.
    const std::size_t indent = lines[4].size() - title.size();
    EXPECT_EQ(lines[4].substr(indent), title);
    EXPECT_EQ(lines[3], std::string(indent, ' ') + std::string(title.size(), '*'));
    EXPECT_EQ(lines[5], lines[3]);
  }
}

TEST(PrintCapacityTable, RowsAtEveryIntervalAndTheLastNode) {
  struct row {
    int nodes;
    int interval;
    std::vector<double> lengths;
  };
  // With 11 nodes and interval 3, nodes 1, 4, 7, 10 are printed and node 11 is added as the last.
  // With 10 nodes the last is already on the interval and must not appear twice.
  const std::vector<row> rows = {
      {11, 3, {0, 3, 6, 9, 10}}, {10, 3, {0, 3, 6, 9}}, {4, 1, {0, 1, 2, 3}},
      {11, 10, {0, 10}},         {11, 20, {0, 10}},     {1, 5, {0}},
      {11, 2147483647, {0, 10}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.nodes << " nodes, interval " << r.interval);
    table_fixture f(r.nodes, r.interval);
    print_capacity_table(*f.s, flag::api);
    EXPECT_THAT(plot_lengths(f.plot), ElementsAreArray(r.lengths));
    EXPECT_EQ(lines_of(f.report).size(), 10 + r.lengths.size());
  }
}

// The length column is kept from table to table for each node: a later
// table whose nodes lie elsewhere (another call, another increment) prints
// its own lengths.
TEST(PrintCapacityTable, ALaterTablePrintsItsOwnNodeLengths) {
  table_fixture f(3);
  print_capacity_table(*f.s, flag::api);
  print_capacity_table(*f.s, flag::usace);
  // Halves the spacing after two tables, so lengths kept from the first API table would print as
  // 0, 1, 2 again.
  for (int k = 1; k <= 3; ++k) f.s->nodes.node_depth(k) = 0.5 * (k - 1);
  print_capacity_table(*f.s, flag::api);
  EXPECT_THAT(plot_lengths(f.plot), ElementsAre(0, 1, 2, 0, 1, 2, 0, 0.5, 1));
  const std::vector<std::string> report = lines_of(f.report);
  // Three tables of 10 heading lines and 3 rows. The third starts at index 26, its rows at 36, so
  // 37 is node 2 at 0.50 ft.
  ASSERT_EQ(report.size(), 39u);
  EXPECT_EQ(report[37].substr(0, 18), "              0.50");
}

TEST(PrintCapacityTable, EachMethodPrintsItsOwnArrays) {
  struct row {
    flag method;
    const char* report_row;  // node 2 of the plug vertical table
    const char* plot_row;
  };
  const std::vector<row> rows = {
      {flag::user, "              1.00          15.0          25.0         35.0",
       "     1.00      15.0      25.0       35.0      2.050"},
      {flag::fhwa, "              1.00          11.0          21.0*        31.0        1.10",
       "     1.00      11.0      21.0       31.0      0.041"},
      {flag::usace, "              1.00          12.0          22.0         32.0        1.20",
       "     1.00      12.0      22.0       32.0      0.042"},
      {flag::lambda, "              1.00          13.0          23.0         33.0        1.30",
       "     1.00      13.0      23.0       33.0      0.043"},
      {flag::api, "              1.00          12.0          23.0         34.0        1.30",
       "     1.00      12.0      23.0       34.0      0.044"},
      {flag::ngi, "              1.00          12.0          23.0*        34.0        1.30",
       "     1.00      12.0      23.0       34.0      0.044"},
      {flag::uwa, "              1.00          12.0          23.0         34.0        1.30",
       "     1.00      12.0      23.0       34.0      0.044"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.method));
    table_fixture f(3);
    f.open_end_with_computed_plug();
    // The plug governs at node 2 for code 1 (FHWA) and code 5 (NGI) only.
    f.s->methods.plug_state(2, code::fhwa) = 2;
    // The columns of plug_state go by method code, not by flag. NGI's code 5 equals the user
    // method's flag, so the unstarred user row also proves that the table does not look up the
    // state by flag.
    f.s->methods.plug_state(2, code::ngi) = 2;
    // State 1 must not print a star, as the USACE row shows.
    f.s->methods.plug_state(2, code::usace) = 1;
    print_capacity_table(*f.s, r.method);
    const std::vector<std::string> report = lines_of(f.report);
    const std::vector<std::string> plot = lines_of(f.plot);
    ASSERT_EQ(report.size(), 13u);
    ASSERT_EQ(plot.size(), 3u);
    // Index 11 is the second data row, node 2; in the plot, which has no heading, the same node is
    // at index 1.
    EXPECT_EQ(report[11], r.report_row);
    EXPECT_EQ(plot[1], r.plot_row);
  }
}

TEST(PrintCapacityTable, BatteredRowsCarryTheDepthAndThePlotTheLength) {
  // Interval 30 on 31 nodes prints nodes 1 and 31 alone.
  table_fixture f(31, 30);
  f.s->pile.batter_angle = 10.0 * 3.1415927 / 180.0;
  f.s->run.load_type = 1;
  print_capacity_table(*f.s, flag::user);
  const std::vector<std::string> report = lines_of(f.report);
  ASSERT_EQ(report.size(), 12u);
  // The depth is the length times the cosine of the batter: 30 x cos 10 degrees = 29.54. The plot
  // record keeps the length of 30.
  EXPECT_EQ(report[11], "             30.00        29.54          15.3          25.3         35.3");
  // The user method's unit friction of the last node comes from the last sublayer (30).
  EXPECT_EQ(lines_of(f.plot)[1], "    30.00      15.3      25.3       35.3     30.050");
}

// The count in the header must equal the tables that follow, so a selected method counts only if
// it also runs.
TEST(WritePlotHeader, CountsTheTablesTheRunWrites) {
  struct row {
    const char* what;
    std::vector<int> flags;
    int cpt_switch;
    bool user_values;
    int count;
  };
  // Flags are in the order FHWA, USACE, Lambda, API, user, NGI, IMPERIAL, FUGRO, UWA. In the first
  // row five are set, but the user method has no values and NGI needs the CPT switch, which leaves
  // 3.
  const std::vector<row> rows = {
      {"no CPT, no user values", {1, 1, 0, 1, 1, 1, 0, 0, 0}, 0, false, 3},
      {"user method runs", {1, 1, 0, 1, 1, 1, 0, 0, 0}, 0, true, 4},
      {"user values, user not selected", {1, 1, 0, 1, 0, 1, 0, 0, 0}, 0, true, 3},
      {"CPT methods on", {1, 1, 0, 1, 1, 1, 0, 1, 0}, 1, false, 5},
      {"CPT switch 2 runs none", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, true, 5},
      {"flag 2 is not selected", {2, 1, 1, 1, 2, 1, 1, 1, 2}, 1, true, 6},
      {"everything", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, true, 9},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    table_fixture f(11);
    for (int i = 1; i <= 9; ++i) f.s->run.method_flags(static_cast<flag>(i)) = r.flags[i - 1];
    f.s->run.cpt_methods_enabled = r.cpt_switch;
    f.s->run.sublayer_count = 3;
    // Clears the friction set by the fixture, which would otherwise count as user values.
    for (int i = 1; i <= 3; ++i) f.s->sub.sublayer_user_friction(i) = 0.0;
    // End bearing alone, in the last sublayer alone, is enough to make the user method run.
    if (r.user_values) f.s->sub.sublayer_user_bearing(3) = 0.5;
    f.s->run.printed_node_count = 5;
    f.s->run.tz_method = 4;
    write_plot_header(*f.s);
    std::istringstream record(f.plot);
    int count = 0;
    record >> count;
    EXPECT_EQ(count, r.count);
  }
  // The fixture's user friction is left in place here, but the user method is not selected, so the
  // count stays at 3.
  table_fixture f(11);
  f.s->run.method_flags(flag::fhwa) = 1;
  f.s->run.method_flags(flag::usace) = 1;
  f.s->run.method_flags(flag::api) = 1;
  f.s->run.printed_node_count = 5;
  f.s->run.tz_method = 4;
  write_plot_header(*f.s);
  // Each number is right-aligned in 12 columns: 3 tables, 5 printed nodes, and the t-z method 4 at
  // the end.
  EXPECT_EQ(f.plot, "           3           5           1           4\r\n");
}

}  // namespace
}  // namespace korvu
