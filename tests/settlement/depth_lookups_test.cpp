#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/settlement/tz_curves.h"
#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::settlement_case;

// Two layers sharing the boundary at 10 ft: sand 0-10 ft, clay 10-30 ft.
void set_two_layers(engine_state& s) {
  testing::set_soil_rows(s, {{0.0, 1.0, 30.0, 0.1, 0.8},
                             {10.0, 1.0, 34.0, 0.2, 0.8},
                             {10.0, 2.0, 20.0, 0.3, 0.7},
                             {30.0, 2.0, 24.0, 0.5, 0.9}});
}

TEST(UnitFrictionAtDepth, InterpolatesTheNodesClampedAtBothEnds) {
  settlement_case c;
  engine_state& s = c.s();
  // Friction rising 1 ksf per foot from node 1 (0 ft) to node 21 (20 ft).
  for (int k = 1; k <= 21; ++k) s.nodes.node_unit_friction_used(k) = 0.144 * (k - 1);
  struct Case {
    double depth_in;
    double psi;
  };
  const Case cases[] = {
      {-12.0, 0.0},   // above the surface: node 1
      {0.0, 0.0},     // on node 1
      {6.0, 0.5},     // between nodes 1 and 2
      {12.0, 1.0},    // on node 2
      {60.0, 5.0},    // on node 6: 0.72 ksf
      {66.0, 5.5},    // half-way between nodes 6 and 7
      {234.0, 19.5},  // between the last two nodes
      {240.0, 20.0},  // on the last node
      {300.0, 20.0},  // below the last node
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.depth_in);
    EXPECT_NEAR(unit_friction_at_depth(s, row.depth_in), row.psi, 1.0E-9);
  }
}

TEST(UnitFrictionAtDepth, ConvertsKsfToPsiInEnglishAndKeepsKpaInSi) {
  settlement_case c;
  EXPECT_NEAR(unit_friction_at_depth(c.s(), 30.0), 10.0, 1.0E-6);  // 1.44 ksf
  c.make_si();
  for (int k = 1; k <= 21; ++k) c.s().nodes.node_unit_friction_used(k) = 50.0;
  EXPECT_EQ(unit_friction_at_depth(c.s(), 3.0), 50.0);  // 3 m, kPa as stored
}

TEST(SoilLookups, FollowTheLayerRulesAtBoundariesAndEnds) {
  settlement_case c;
  engine_state& s = c.s();
  set_two_layers(s);
  struct Case {
    double depth_ft;
    double peak;
    double ratio;
    int code;
    double angle;
  };
  const Case cases[] = {
      {-1.0, 0.1, 0.8, 1, 30.0 + 4.0 * -1.0 / 10.0},  // above the surface: row 1
      {0.0, 0.1, 0.8, 1, 30.0},
      {5.0, 0.15, 0.8, 1, 32.0},
      // The boundary: peak movement and residual ratio of the lower layer's
      // top row, soil code and friction angle of the upper layer.
      {10.0, 0.3, 0.7, 1, 34.0},
      {20.0, 0.4, 0.8, 2, 22.0},
      {30.0, 0.5, 0.9, 2, 24.0},  // the last row
      {35.0, 0.5, 0.9, 2, 24.0},  // below the last row: last row (angle: decided)
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.depth_ft);
    const double depth = row.depth_ft * 12.0;
    EXPECT_NEAR(peak_movement_at_depth(s, depth), row.peak, 1.0E-12);
    EXPECT_NEAR(residual_ratio_at_depth(s, depth), row.ratio, 1.0E-12);
    EXPECT_EQ(soil_code_at_depth(s, depth), row.code);
    EXPECT_NEAR(friction_angle_at_depth(s, depth), row.angle, 1.0E-12);
  }
}

TEST(SoilLookups, UseMetresUnchangedInSi) {
  settlement_case c;
  c.make_si();
  set_two_layers(c.s());
  EXPECT_NEAR(peak_movement_at_depth(c.s(), 20.0), 0.4, 1.0E-12);
  EXPECT_EQ(soil_code_at_depth(c.s(), 5.0), 1);
}

TEST(SoilLookups, DepthInAGapBetweenLayersExtendsTheLowerLayersLine) {
  settlement_case c;
  engine_state& s = c.s();
  set_two_layers(s);
  s.soil.soil_depth(3) = 14.0;  // clay from 14 ft: a gap from 10 to 14 ft
  // Peak movement 0.3 at 14 ft rising to 0.5 at 30 ft, extended up to 12 ft.
  EXPECT_NEAR(peak_movement_at_depth(s, 12.0 * 12.0), 0.3 - 0.2 * 2.0 / 16.0, 1.0E-12);
  EXPECT_EQ(soil_code_at_depth(s, 12.0 * 12.0), 2);
}

TEST(SoilLookups, LayerSnappedToNoThicknessGivesItsTopRowNotNan) {
  settlement_case c;
  engine_state& s = c.s();
  set_two_layers(s);
  s.soil.soil_depth(2) = 5.0;  // layer 1 ends at 5 ft; layer 2 at 10 ft has no thickness
  s.soil.soil_depth(3) = 10.0;
  s.soil.soil_depth(4) = 10.0;
  s.soil.soil_row_count = 6;
  s.soil.soil_depth(5) = 10.0;
  s.soil.soil_depth(6) = 30.0;
  EXPECT_EQ(peak_movement_at_depth(s, 7.0 * 12.0), 0.3);
}

TEST(SoilLookups, FrictionAngleSkipsRowsCloserThanTheLayerThickness) {
  settlement_case c;
  engine_state& s = c.s();
  set_two_layers(s);
  s.soil.soil_depth(3) = 10.1;  // rows 2 and 3 only 0.1 ft apart
  // 10.05 ft lies below the pair (2, 3), which is skipped: the clay pair
  // interpolates (extended above its top row).
  const double d = 10.05;
  EXPECT_NEAR(friction_angle_at_depth(s, d * 12.0), 20.0 + 4.0 * (d - 10.1) / 19.9, 1.0E-9);
}

// One walk carried through depths that rise through boundaries, gaps, a
// layer without thickness and a pair closer than the layer thickness, repeat,
// fall back, leave the profile and are not a number: every look-up gives the
// answer of a walk from the surface.
TEST(DepthWalk, CarriedGivesTheAnswersOfWalksFromTheSurface) {
  settlement_case c;
  engine_state& s = c.s();
  testing::set_soil_rows(s, {{0.0, 1.0, 30.0, 0.1, 0.8},
                             {10.0, 1.0, 34.0, 0.2, 0.8},
                             {10.05, 2.0, 20.0, 0.3, 0.7},  // 0.05 ft below row 2
                             {14.0, 2.0, 24.0, 0.5, 0.9},
                             {16.0, 3.0, 28.0, 0.4, 0.6},   // a gap from 14 to 16 ft
                             {16.0, 3.0, 29.0, 0.6, 0.5},   // no thickness
                             {16.0, 1.0, 31.0, 0.2, 0.8},
                             {30.0, 1.0, 36.0, 0.3, 0.7}});
  for (int k = 1; k <= 21; ++k) s.nodes.node_unit_friction_used(k) = 0.1 * k * k;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double depths[] = {0.0,  2.0,  10.0, 10.0, 10.02, 10.05, 12.0, 14.0, 15.0, 16.0,
                           16.0, 20.0, 30.0, 35.0, 20.0,  5.0,   nan,  11.0, 15.5, 25.0,
                           -3.0, 40.0, 19.5, 19.5, 29.9,  1.0,   16.0, 18.0, 9.99, 10.0};
  const auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
  depth_walk carried;
  for (const double d : depths) {
    SCOPED_TRACE(d);
    depth_walk fresh[5];
    EXPECT_TRUE(same(unit_friction_at_record_depth(s, d, carried),
                     unit_friction_at_record_depth(s, d, fresh[0])));
    EXPECT_TRUE(same(peak_movement_at_record_depth(s, d, carried),
                     peak_movement_at_record_depth(s, d, fresh[1])));
    EXPECT_TRUE(same(residual_ratio_at_record_depth(s, d, carried),
                     residual_ratio_at_record_depth(s, d, fresh[2])));
    EXPECT_EQ(soil_code_at_record_depth(s, d, carried), soil_code_at_record_depth(s, d, fresh[3]));
    EXPECT_TRUE(same(friction_angle_at_record_depth(s, d, carried),
                     friction_angle_at_record_depth(s, d, fresh[4])));
  }
}

}  // namespace
}  // namespace korvu
