/*
 * Runs the load-settlement computation from input to written text and checks the report and plot
 * output it leaves in the fixture. A table of set-up functions supplies the inputs; each runs on a
 * fresh settlement_case, and both outputs are compared with stored files named after the case. The
 * other two tests use the fixture's default pile and look for particular lines, their order and
 * their printed numbers. Set-up has to be complete before compute_load_settlement, and the
 * verification curves are printed after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/settlement/settlement.h"
#include "settlement_fixture.h"
#include "support/expected_file.h"

namespace korvu {
namespace {

using testing::expect_file;
using testing::settlement_case;

const std::string data_dir = std::string(KORVU_TEST_DATA_DIR) + "/settlement/data/";

// Sand 0-10 ft over clay 10-40 ft (or m), with their t-z columns.
void set_sand_over_clay(engine_state& s) {
  soil_table& soil = s.soil;
  soil.soil_row_count = 4;
  // The repeated depth of 10 marks the layer boundary: rows 1 and 2 bound the sand, rows 3 and 4
  // the clay.
  const double depth[] = {0.0, 10.0, 10.0, 40.0};
  const double type[] = {1.0, 1.0, 2.0, 2.0};
  const double angle[] = {30.0, 34.0, 0.0, 0.0};
  const double peak[] = {0.0, 0.0, 0.15, 0.25};
  const double ratio[] = {0.0, 0.0, 0.8, 0.8};
  for (int i = 1; i <= 4; ++i) {
    soil.soil_depth(i) = depth[i - 1];
    soil.soil_props(i, soil_type_code) = type[i - 1];
    soil.soil_props(i, soil_friction_angle) = angle[i - 1];
    // Peak movements are listed in inches and become metres unless unit_system is 1, so 0.15 in is
    // stored as about 0.00381 m. The unit system must therefore be chosen before this function
    // runs.
    soil.soil_props(i, soil_tz_peak_movement) =
        s.run.unit_system == 1 ? peak[i - 1] : peak[i - 1] / 39.37;
    soil.soil_props(i, soil_tz_residual_ratio) = ratio[i - 1];
  }
}

// Unit friction rising along the pile from `top` to `bottom` (ksf / kPa).
void set_rising_friction(engine_state& s, double top, double bottom) {
  const int n = s.run.node_count;
  for (int k = 1; k <= n; ++k) {
    // Linear by node number: 0.2 to 1.5 over 21 nodes gives 0.85 at node 11. Needs at least two
    // nodes, or the division is 0 / 0.
    s.nodes.node_unit_friction_used(k) = top + (bottom - top) * (k - 1) / (n - 1);
  }
}

// The name is both the trace label and the stem of the two expected files, so renaming a case
// means renaming its files.
struct golden_case {
  const char* name;
  std::function<void(settlement_case&)> set_up;
};

const golden_case golden_cases[] = {
    {"vertical_english",
     [](settlement_case& c) {
       engine_state& s = c.s();
       // With 20 increments, an interval of 5 takes nodes 1, 6, 11, 16 and 21, which gives five
       // analysis curves.
       s.run.print_interval = 5;
       c.set_nodes(20.0, 0.0, 50.0);
       set_sand_over_clay(s);
       set_rising_friction(s, 0.2, 1.5);
       s.transfer.tz_print_count = 3;
       s.transfer.tz_print_depth(1) = 5.0;
       s.transfer.tz_print_depth(2) = 50.0;  // below the soil
       s.transfer.tz_print_depth(3) = 15.0;
     }},
    {"battered_stickup_english_usace_tension",
     [](settlement_case& c) {
       engine_state& s = c.s();
       s.run.tz_method = 2;
       s.run.load_type = 1;
       s.run.print_interval = 4;
       s.pile.stickup_length = 3.0;
       s.pile.batter_angle = 0.2;
       s.pile.zero_friction_depth = 5.0;
       c.set_nodes(20.0, 0.0, -2.0);
       set_sand_over_clay(s);
       set_rising_friction(s, 0.3, 1.2);
     }},
    {"vertical_si",
     [](settlement_case& c) {
       // Comes first because set_sand_over_clay reads the unit system.
       c.make_si();
       engine_state& s = c.s();
       s.run.print_interval = 5;
       c.set_nodes(20.0, 0.0, 400.0);
       set_sand_over_clay(s);
       set_rising_friction(s, 10.0, 70.0);
       s.transfer.tz_print_count = 3;
       s.transfer.tz_print_depth(1) = 0.0;
       s.transfer.tz_print_depth(2) = -1.0;  // above the surface
       s.transfer.tz_print_depth(3) = 40.0;  // the last soil row
     }},
    {"battered_stickup_si_user_inputs",
     [](settlement_case& c) {
       c.make_si();
       engine_state& s = c.s();
       s.run.print_interval = 4;
       s.pile.stickup_length = 1.0;
       s.pile.batter_angle = 0.25;
       c.set_nodes(20.0, 0.0, 400.0);
       set_sand_over_clay(s);
       set_rising_friction(s, 10.0, 70.0);
       load_transfer_input& in = s.transfer;
       in.area_option = 2;
       in.area_row_count = 2;
       in.area_distance(1) = 0.0;
       in.area_value(1) = 0.012;
       // Distances run from the pile head, so 21 m is the 1 m stick-up plus 20 m of embedded pile.
       in.area_distance(2) = 21.0;
       in.area_value(2) = 0.008;
       testing::set_multipliers(s, {{0.0, 1.0, 1.0}, {20.0, 0.5, 2.0}});
       in.qw_mod_flag = 1;
       in.qw_load_factor = 0.8;
       in.qw_movement_factor = 1.5;
       // Four movements in metres replace the 13 default steps, giving a four-step curve.
       testing::set_user_tip_movements(s, {0.0005, 0.002, 0.01, 0.05});
       in.tz_print_count = 1;
       in.tz_print_depth(1) = 12.0;
     }},
};

TEST(LoadSettlementReport, GoldenReportsAndPlotFiles) {
  for (const golden_case& g : golden_cases) {
    SCOPED_TRACE(g.name);
    settlement_case c;
    g.set_up(c);
    compute_load_settlement(c.s());
    if (c.s().transfer.tz_print_count > 0) print_verification_tz_curves(c.s());
    expect_file(c.report, data_dir, std::string(g.name) + ".report");
    expect_file(c.plot, data_dir, std::string(g.name) + ".plot");
  }
}

TEST(LoadSettlementReport, BuoyancyNoteOnlyInTension) {
  for (const int load_type : {0, 1}) {
    SCOPED_TRACE(load_type);
    settlement_case c;
    c.s().run.load_type = load_type;
    compute_load_settlement(c.s());
    const std::size_t note = c.report.find("- A NEGATIVE SELF-WEIGHT VALUE IS DUE TO THE\r\n");
    EXPECT_EQ(note != std::string::npos, load_type == 1);
    const std::size_t notes = c.report.find("OF SOIL PLUG INSIDE AN OPEN-ENDED PIPE PILE.");
    const std::size_t box = c.report.find("* COMPUTE LOAD-DISTRIBUTION AND LOAD-SETTLEMENT *");
    // Without this check a missing box would be npos, the largest value, and the order checks
    // below would pass for any note found.
    ASSERT_NE(box, std::string::npos);
    EXPECT_LT(notes, box);
    if (load_type == 1) {
      EXPECT_LT(note, box);
    }
  }
}

TEST(LoadSettlementReport, TableRowsStandInReportAndPlotInKipsAndInches) {
  settlement_case c;
  engine_state& s = c.s();
  compute_load_settlement(s);
  const settlement_results& r = s.settlement_own.results;
  const std::size_t table = c.report.find("LOAD VERSUS SETTLEMENT CURVE");
  ASSERT_NE(table, std::string::npos);
  // The search starts at the table title so that an earlier match cannot satisfy it.
  EXPECT_NE(
      c.report.find("           KIP             IN.              KIP            IN.\r\n", table),
      std::string::npos);
  // The 13 rows close both files, identical, in the order of the tip movements.
  const std::size_t rows_at = c.report.size() - 13 * 67;
  // A row is 67 characters: 65 of columns, then the carriage return and line feed. Thirteen rows
  // make the last 871 characters.
  const std::string rows = c.report.substr(rows_at);
  EXPECT_EQ(c.plot.substr(c.plot.size() - rows.size()), rows);
  const std::string last_row = rows.substr(12 * 67);
  // Loads are held in pounds and printed in kips; the relative tolerance leaves room for the
  // rounding of the printed digits.
  EXPECT_NEAR(std::stod(last_row.substr(0, 17)), r.top_load(13) / 1000.0,
              5e-4 * r.top_load(13) / 1000.0);
  // The last column holds the tip movement, which ends at 2 in for the default steps.
  EXPECT_NEAR(std::stod(last_row.substr(49, 16)), 2.0, 1e-4);
}

}  // namespace
}  // namespace korvu
