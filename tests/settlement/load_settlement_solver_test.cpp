#include "engine/settlement/load_settlement_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::set_user_tip_movements;
using testing::settlement_case;

constexpr double pi_friction = 3.1415998935699463;  // the 3.1416 of the transferred load

void set_peak_movement(engine_state& s, double peak, double residual) {
  for (int i = 1; i <= s.soil.soil_row_count; ++i) {
    s.soil.soil_props(i, soil_tz_peak_movement) = peak;
    s.soil.soil_props(i, soil_tz_residual_ratio) = residual;
  }
}

int count_lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(LoadSettlementSolver, ShaftWithoutFrictionShortensByTheConstantTipLoad) {
  settlement_case c;
  engine_state& s = c.s();
  c.set_nodes(20.0, 0.0, 50.0);
  solve_load_settlement(s, 1);
  const settlement_results& r = s.settlement_own.results;
  const double ae = 9.228 * 29.0E6;
  const double total_length = 240.0;
  ASSERT_EQ(r.tip_movement_count, 13);
  EXPECT_EQ(r.segment_count, 21);
  for (int j = 1; j <= r.tip_movement_count; ++j) {
    SCOPED_TRACE(j);
    const double q0 = r.tip_load(j);
    EXPECT_DOUBLE_EQ(r.top_load(j), q0);
    EXPECT_NEAR(r.top_movement(j), r.assumed_tip_movement(j) + q0 * total_length / ae, 1e-12);
  }
  // Tip movement 0.01 in on the tip curve of a 12-inch pile: between
  // z = 0.006 in (Qp / 16) and z = 0.012 in (Qp / 8).
  EXPECT_NEAR(r.assumed_tip_movement(4), 0.01, 1e-9);
  EXPECT_NEAR(r.tip_load(4), 50000.0 * (0.0625 + 0.0625 * 0.004 / 0.006), 1e-2);
  // The 2.0 in step lies beyond the tip curve's last point (2.4 in): below it.
  EXPECT_NEAR(r.tip_load(13), 50000.0, 1e-6);
}

// With a pile that does not shorten, head and tip move together and every
// segment transfers t at the tip movement; with the tip movement at the peak
// of the sand curves, t = tmax = 10 psi (1.44 ksf) wherever the soil acts.
// Curves lie every foot of depth from the ground surface (stick-up s ft
// below the head), the first without friction when there is stick-up, so a
// segment whose mid-point lies at y below the head transfers 10 psi without
// stick-up and t = 10 * clamp((y - c * 12 * s) / (c * 12), 0, 1) psi with it,
// and none when it lies within the zero-friction depth along the pile.
TEST(LoadSettlementSolver, StiffPileMovesWholeAndCarriesTheSoilsPeakFriction) {
  struct Case {
    double stickup_ft;
    double zero_friction_ft;
    double batter_rad;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0}, {0.0, 10.0, 0.0}, {4.0, 0.0, 0.0}, {4.0, 10.0, 0.0}, {4.0, 0.0, 0.3}};
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.stickup_ft) + " ft stick-up, " +
                 ::testing::PrintToString(row.zero_friction_ft) + " ft zero friction, batter " +
                 ::testing::PrintToString(row.batter_rad));
    settlement_case c;
    engine_state& s = c.s();
    s.pile.pile_modulus = 1.0E20;
    s.pile.stickup_length = row.stickup_ft;
    s.pile.zero_friction_depth = row.zero_friction_ft;
    s.pile.batter_angle = row.batter_rad;
    set_peak_movement(s, 0.1, 0.0);
    set_user_tip_movements(s, {0.1});
    solve_load_settlement(s, 1);

    const settlement_results& r = s.settlement_own.results;
    const int n = 21;
    const double cb = std::cos(row.batter_rad);
    const double total_length = (row.stickup_ft + 20.0) * 12.0;
    const double dl = total_length / n;
    double expected = r.tip_load(1);
    for (int i = 1; i <= n; ++i) {
      const double x = total_length - (i - 0.5) * dl;
      const double y = cb * x;
      double t = 10.0;
      if (row.stickup_ft > 0.0) {
        t = 10.0 * std::clamp((y - cb * 12.0 * row.stickup_ft) / (cb * 12.0), 0.0, 1.0);
      }
      if (x < row.zero_friction_ft * 12.0) t = 0.0;
      expected += pi_friction * 12.0 * dl * t;
    }
    // 0.1 in on the tip curve: between 0.024 in (Qp / 4) and 0.156 in (Qp / 2).
    EXPECT_NEAR(r.tip_load(1), 50000.0 * (0.25 + 0.25 * 0.076 / 0.132), 0.02);
    EXPECT_NEAR(r.top_load(1), expected, 1e-6 * expected);
    EXPECT_NEAR(r.top_movement(1), 0.1, 1e-9);
  }
}

TEST(LoadSettlementSolver, AreaTableSetsTheStiffnessAlongThePile) {
  settlement_case c;
  engine_state& s = c.s();
  c.set_nodes(20.0, 0.0, 50.0);
  s.transfer.area_option = 2;
  s.transfer.area_row_count = 2;
  s.transfer.area_distance(1) = 0.0;
  s.transfer.area_value(1) = 2.0 * 9.228;
  s.transfer.area_distance(2) = 20.0;
  s.transfer.area_value(2) = 2.0 * 9.228;
  set_user_tip_movements(s, {0.05});
  solve_load_settlement(s, 1);
  const settlement_results& r = s.settlement_own.results;
  EXPECT_NEAR(r.top_movement(1), 0.05 + r.tip_load(1) * 240.0 / (2.0 * 9.228 * 29.0E6), 1e-12);
  const pile_sections& p = s.settlement_own.sections;
  EXPECT_EQ(p.section_count, 2);
  EXPECT_EQ(p.section_depth(2), 240.0);
}

TEST(LoadSettlementSolver, StiffnessFallsBackFromConstantAreaToTipAreaToTheAnnulus) {
  struct Case {
    int area_option;
    double constant_area;  // in2
    double tip_area;       // ft2
    double area;           // in2
  };
  const Case cases[] = {
      {1, 9.228, 1.0, 9.228}, {0, 0.0, 0.5, 72.0}, {1, 0.0, 0.0, 0.7853975 * (144.0 - 132.25)}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.area);
    settlement_case c;
    engine_state& s = c.s();
    s.transfer.area_option = row.area_option;
    s.pile.constant_area = row.constant_area;
    s.pile.tip_area = row.tip_area;
    set_user_tip_movements(s, {0.01});
    solve_load_settlement(s, 1);
    const pile_sections& p = s.settlement_own.sections;
    EXPECT_NEAR(p.section_ae(1), row.area * 29.0E6, 1e-5 * row.area * 29.0E6);
    EXPECT_EQ(p.section_ae(2), p.section_ae(1));
    EXPECT_EQ(p.section_depth(2), 240.0);
  }
}

TEST(LoadSettlementSolver, AnalysisCurvesRunFromTheSurfaceToTheTip) {
  settlement_case c;
  engine_state& s = c.s();
  s.pile.stickup_length = 4.0;
  s.run.print_interval = 5;  // 20 increments: nodes 1, 6, 11, 16, 21
  c.set_nodes(20.0, 1.44, 50.0);
  set_user_tip_movements(s, {0.01});
  solve_load_settlement(s, 1);
  const tz_curve_set& curves = s.settlement_own.curves;
  ASSERT_EQ(curves.tz_curve_count, 5);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(curves.tz_curve_depth(k), 48.0 + (k - 1) * 60.0, 1e-9);
    EXPECT_NEAR(curves.tz_max_friction(k), k == 1 ? 0.0 : 10.0, 1e-6);
  }
  // Five segments over the 24 ft from the head: five plot rows per step.
  EXPECT_EQ(s.settlement_own.results.segment_count, 5);
}

// The curve each segment's mid-point looks up is found once, walking from
// the head segment down; it must be the curve a scan from the first curve
// finds: between curves, exactly on one, in the stick-up above the first,
// and at the lowest segment above the tip curve.
TEST(LoadSettlementSolver, EachSegmentLooksUpTheCurvesAScanFromTheFirstFinds) {
  struct Case {
    double embedded_ft;
    double stickup_ft;
    double batter_rad;
    int print_interval;
  };
  const Case cases[] = {
      {20.0, 0.0, 0.0, 1},    // 21 segments and curves 1 ft apart
      {30.0, 10.0, 0.0, 30},  // 2 segments: the head one's mid-point lies on curve 1
      {20.0, 4.0, 0.3, 1},    // battered, mid-points in the stick-up above curve 1
      {20.0, 0.0, 0.0, 3},    // fewer curves than nodes
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.embedded_ft) + " ft, stick-up " +
                 ::testing::PrintToString(row.stickup_ft) + " ft, batter " +
                 ::testing::PrintToString(row.batter_rad) + ", interval " +
                 ::testing::PrintToString(row.print_interval));
    settlement_case c;
    engine_state& s = c.s();
    s.pile.stickup_length = row.stickup_ft;
    s.pile.batter_angle = row.batter_rad;
    s.run.print_interval = row.print_interval;
    c.set_nodes(row.embedded_ft, 1.44, 50.0);
    set_user_tip_movements(s, {0.01});
    solve_load_settlement(s, 1);
    const segment_geometry g = settlement_geometry(s, s.run.printed_node_count);
    const tz_curve_set& curves = s.settlement_own.curves;
    for (int i = 1; i <= g.segment_count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(s.settlement_own.segment_curve(i),
                tz_curve_scan_stop(curves, segment_midpoint_depth(g, i), 1));
    }
    if (row.print_interval == 30) {
      EXPECT_EQ(curves.tz_curve_depth(1), segment_midpoint_depth(g, 2));
      EXPECT_EQ(s.settlement_own.segment_curve(2), 1);
      EXPECT_EQ(s.settlement_own.segment_curve(1), 2);
    }
  }
}

TEST(LoadSettlementSolver, UserTipMovementsGiveOneStepAndOneBlockOfRowsEach) {
  settlement_case c;
  engine_state& s = c.s();
  set_user_tip_movements(s, {0.01, 0.02, 0.05, 0.1, 0.3});
  solve_load_settlement(s, 1);
  const settlement_results& r = s.settlement_own.results;
  ASSERT_EQ(r.tip_movement_count, 5);
  EXPECT_EQ(r.assumed_tip_movement(3), 0.05);
  for (int j = 2; j <= 5; ++j) EXPECT_GT(r.top_load(j), r.top_load(j - 1));
  // The plot file ends with the count record and 5 blocks of 21 segment rows.
  const std::string tail = c.plot.substr(c.plot.find("           5\r\n"));
  EXPECT_EQ(count_lines(tail), 1 + 5 * 21);
}

TEST(LoadSettlementSolver, SiDividesTheDiametersOnceAndUsesMetricTipMovements) {
  settlement_case c;
  c.make_si();
  engine_state& s = c.s();
  solve_load_settlement(s, 1);
  EXPECT_NEAR(s.pile.outer_diameter, 0.3, 1e-12);
  EXPECT_NEAR(s.pile.shaft_inner_diameter, 0.28, 1e-12);
  const settlement_results& r = s.settlement_own.results;
  ASSERT_EQ(r.tip_movement_count, 13);
  EXPECT_NEAR(r.assumed_tip_movement(1), 2.54E-6, 1e-10);
  EXPECT_NEAR(r.assumed_tip_movement(13), 2.0 / 39.37, 1e-8);
  // Tip curve of the 0.3 m pile: full tip load from 0.03 m on.
  EXPECT_NEAR(s.settlement_own.tip_curve.qw_movement(8), 0.03, 1e-9);
}

TEST(LoadSettlementSolver, ReportCurvesThreePerLayerAndNoneForAThinOne) {
  settlement_case c;
  engine_state& s = c.s();
  soil_table& soil = s.soil;
  soil.soil_row_count = 6;  // sand 0-10 ft, clay 10-10.1 ft, mixed 10.1-40 ft
  const double depth[] = {0.0, 10.0, 10.0, 10.1, 10.1, 40.0};
  const double type[] = {1.0, 1.0, 2.0, 2.0, 2.0, 1.0};
  const double angle[] = {30.0, 34.0, 0.0, 0.0, 20.0, 30.0};
  for (int i = 1; i <= 6; ++i) {
    soil.soil_depth(i) = depth[i - 1];
    soil.soil_props(i, soil_type_code) = type[i - 1];
    soil.soil_props(i, soil_friction_angle) = angle[i - 1];
  }
  s.pile.stickup_length = 2.0;
  set_user_tip_movements(s, {0.01});
  solve_load_settlement(s, 1);
  // Report curves are overwritten by the analysis curves; the plot file keeps
  // them: the count 6, then per curve its record and ten points.
  EXPECT_EQ(c.plot.rfind("           6\r\n", 0), 0u);
  struct Case {
    int number;
    double depth_ft;
  };
  const Case cases[] = {{1, 0.5 / 12.0},        {2, 5.0},   {3, 10.0 - 0.5 / 12.0},
                        {4, 10.1 + 0.5 / 12.0}, {5, 25.05}, {6, 40.0 - 0.5 / 12.0}};
  std::size_t at = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.number);
    char record[64];
    std::snprintf(record, sizeof record, "        %5d%11d", row.number, 10);
    at = c.report.find(record, at);
    ASSERT_NE(at, std::string::npos);
    const double printed = std::stod(c.report.substr(at + 24, 16));
    EXPECT_NEAR(printed, row.depth_ft, 5e-4 * row.depth_ft);
  }
}

TEST(LoadSettlementSolver, ReportCurvesTakeTheLayersCodeAndInterpolatedAngle) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;  // the USACE sand form reads the friction angle
  s.soil.soil_props(1, soil_friction_angle) = 28.0;
  s.soil.soil_props(2, soil_friction_angle) = 38.0;
  set_user_tip_movements(s, {0.01});
  solve_load_settlement(s, 1);
  // Middle curve at 20 ft: phi = 33, K = 11333.3 psf/in; point 2 at 0.01 in.
  const std::size_t at = c.report.find("            2         10");
  ASSERT_NE(at, std::string::npos);
  const std::size_t point2 = c.report.find("\r\n", c.report.find("\r\n", at) + 2) + 2;
  const double t = std::stod(c.report.substr(point2 + 40, 17));
  const double c_psf = 1440.0;
  const double k = 10000.0 + 1.0 * 1333.3;
  EXPECT_NEAR(t, 0.01 / (0.01 / c_psf + 1.0 / k) / 144.0, 5e-4 * t);
}

TEST(LoadSettlementSolver, IterationThatDoesNotSettleStopsTheRunWithAMessage) {
  settlement_case c;
  engine_state& s = c.s();
  // A soft pile over a strongly softening clay: the mid-point movement of
  // the lowest segment jumps between the rise and the residual branch.
  c.set_soil_layer(0.0, 40.0, 2.0, 0.0);
  set_peak_movement(s, 0.1, 0.1);
  c.set_nodes(20.0, 1.44, 0.0);
  s.pile.pile_modulus = 667.0;
  set_user_tip_movements(s, {0.05});
  EXPECT_THROW(solve_load_settlement(s, 1), run_stopped);
  const std::string message =
      "\r\n\r\n"
      "          COMPUTATION DOES NOT PROCEED BECAUSE THE MOVEMENT OF PILE SEGMENT    1\r\n"
      "          (COUNTED FROM THE TIP) DID NOT CONVERGE WITHIN 10000 ITERATIONS\r\n"
      "          AT THE TIP MOVEMENT  0.500E-01 IN.\r\n";
  ASSERT_GE(c.report.size(), message.size());
  EXPECT_EQ(c.report.substr(c.report.size() - message.size()), message);
}

}  // namespace
}  // namespace korvu
