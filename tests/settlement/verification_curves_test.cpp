#include <gtest/gtest.h>

#include <string>

#include "engine/settlement/load_settlement_solver.h"
#include "engine/settlement/settlement.h"
#include "engine/settlement/tz_curves.h"
#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::settlement_case;

void set_depths(engine_state& s, std::initializer_list<double> depths) {
  s.transfer.tz_print_count = static_cast<int>(depths.size());
  int i = 0;
  for (const double d : depths) s.transfer.tz_print_depth(++i) = d;
}

std::string header_record(int number, const char* depth) {
  char text[64];
  std::snprintf(text, sizeof text, "        %5d%11d%16s\r\n", number, 10, depth);
  return text;
}

TEST(VerificationCurves, DepthsOutsideTheSoilGetTheMessageAndNoPlotBlock) {
  settlement_case c;  // soil rows at 0 and 40 ft
  engine_state& s = c.s();
  set_depths(s, {0.0, 41.0, -1.0, 40.0});
  print_verification_tz_curves(s);
  const std::string message = "               CURVE NOT PRINTED SINCE DEPTH OUTSIDE SOIL RANGE\r\n";
  struct Case {
    int number;
    const char* depth;
    bool printed;
  };
  const Case cases[] = {{1, "0.0000E+00", true},
                        {2, "0.4100E+02", false},
                        {3, "-0.1000E+01", false},
                        {4, "0.4000E+02", true}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.number);
    const std::string header = header_record(row.number, row.depth);
    const std::size_t at = c.report.find(header);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(c.report.compare(at + header.size(), message.size(), message) == 0, !row.printed);
    EXPECT_EQ(c.plot.find(header) != std::string::npos, row.printed);
  }
  // The plot file counts the printed curves only: 2 blocks of 11 records.
  EXPECT_EQ(c.plot.rfind("           2\r\n", 0), 0u);
  EXPECT_EQ(std::count(c.plot.begin(), c.plot.end(), '\n'), 1 + 2 * 11);
  EXPECT_EQ(s.settlement_own.curves.tz_curve_count, 4);
}

TEST(VerificationCurves, EnglishDepthsArePrintedInFeetAndKeptInInches) {
  settlement_case c;
  engine_state& s = c.s();
  set_depths(s, {20.0, 50.0});
  print_verification_tz_curves(s);
  EXPECT_NE(c.report.find(header_record(1, "0.2000E+02")), std::string::npos);
  EXPECT_EQ(s.transfer.tz_print_depth(1), 240.0);
  EXPECT_EQ(s.transfer.tz_print_depth(2), 50.0);  // not valid: left as given
  // The curve itself was looked up at 20 ft: tmax of 1.44 ksf.
  EXPECT_NEAR(s.settlement_own.curves.tz_max_friction(1), 10.0, 1e-6);
}

// 10.8 ft is one of the depths that 10.8 * 12 / 12 does not give back (it
// comes out a little deeper): the look-ups work with the depth as given, so
// the boundary takes the soil code and friction angle of the upper layer and
// the peak movement of the lower one.
TEST(VerificationCurves, EnglishDepthOnALayerBoundaryKeepsTheBoundaryRules) {
  settlement_case c;
  engine_state& s = c.s();
  // Sand 0-10.8 ft over clay 10.8-40 ft.
  testing::set_soil_rows(s, {{0.0, 1.0, 30.0, 0.1, 0.0},
                             {10.8, 1.0, 34.0, 0.1, 0.0},
                             {10.8, 2.0, 0.0, 0.3, 0.0},
                             {40.0, 2.0, 0.0, 0.3, 0.0}});
  ASSERT_GT(10.8 * 12.0 / 12.0, 10.8);
  set_depths(s, {10.8});
  print_verification_tz_curves(s);
  const tz_curve_set& curves = s.settlement_own.curves;
  EXPECT_EQ(curves.tz_soil_code(1), 1);
  EXPECT_EQ(curves.tz_friction_angle(1), 34.0);
  EXPECT_NEAR(curves.tz_movement(6, 1), 0.3, 1e-7);  // the peak: z / zpk = 1
  EXPECT_EQ(curves.tz_load_transfer(10, 1), curves.tz_load_transfer(6, 1));  // sand: no softening
  EXPECT_NE(c.report.find(header_record(1, "0.1080E+02")), std::string::npos);
}

TEST(VerificationCurves, UsaceCurvesHaveTheUsaceMovementsInBothUnitSystems) {
  for (const int unit_system : {1, 2}) {
    SCOPED_TRACE(unit_system);
    settlement_case c;
    if (unit_system == 2) c.make_si();
    engine_state& s = c.s();
    s.run.tz_method = 2;
    c.set_soil_layer(0.0, 40.0, 2.0, 0.0);
    set_depths(s, {10.0});
    print_verification_tz_curves(s);
    const double scale = unit_system == 1 ? 1.0 : 1.0 / 39.37;
    EXPECT_NEAR(s.settlement_own.curves.tz_movement(9, 1), 0.5 * scale, 1e-7);
    EXPECT_EQ(s.settlement_own.curves.tz_soil_code(1), 2);
  }
}

TEST(VerificationCurves, MatchTheAnalysisCurveAtTheSameDepthWithMultipliers) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.print_interval = 5;  // analysis curves every 5 ft
  c.set_nodes(20.0, 1.0, 50.0);
  for (int k = 1; k <= s.run.node_count; ++k) s.nodes.node_unit_friction_used(k) = 0.1 * k;
  testing::set_multipliers(s, {{0.0, 1.0, 1.0}, {20.0, 3.0, 0.5}});
  testing::set_user_tip_movements(s, {0.01});
  solve_load_settlement(s, 1);
  const tz_curve_set& curves = s.settlement_own.curves;
  double analysis_t[11];
  double analysis_z[11];
  for (int p = 1; p <= 10; ++p) {
    analysis_t[p] = curves.tz_load_transfer(p, 3);  // curve 3 at 10 ft
    analysis_z[p] = curves.tz_movement(p, 3);
  }
  set_depths(s, {10.0});
  print_verification_tz_curves(s);
  for (int p = 1; p <= 10; ++p) {
    SCOPED_TRACE(p);
    EXPECT_DOUBLE_EQ(curves.tz_load_transfer(p, 1), analysis_t[p]);
    EXPECT_DOUBLE_EQ(curves.tz_movement(p, 1), analysis_z[p]);
  }
  EXPECT_NEAR(curves.tz_load_transfer(10, 1), 2.0 * 1.1 * 1000.0 / 144.0, 1e-6);
}

}  // namespace
}  // namespace korvu
