/*
 * Checks the ten-point curve of tip load against tip movement that generate_qw_curve leaves in
 * settlement_own.tip_curve. The generator takes the tip capacity from the last node, and
 * run.tz_method chooses between a shape scaled by the diameter and the USACE forms for sand and
 * clay, for which the soil row at the tip decides. These inputs must be in place before the call,
 * and a later call overwrites the curve, so tests that compare two curves copy the first one. The
 * length argument is in inches in English units and in metres in SI.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/settlement/tz_curves.h"
#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::settlement_case;

// Points count from 1, so p runs from 1 to 10, while the arrays of expected values start at 0.
double load(const engine_state& s, int p) { return s.settlement_own.tip_curve.qw_load(p); }
double movement(const engine_state& s, int p) { return s.settlement_own.tip_curve.qw_movement(p); }

TEST(QwCurve, OtherMethodsScaleTheTipShapeByDiameterAndTipCapacity) {
  settlement_case c;
  engine_state& s = c.s();
  s.pile.outer_diameter = 8.0;
  s.nodes.node_tip_capacity(s.run.node_count) = 40.0;  // kips
  // The fixture's method 4 selects the scaled shape. Point 4, for example, lies at 8 * 0.002 =
  // 0.016 in and carries 40 kips * 1000 * 0.25 = 10000 lb.
  generate_qw_curve(s, 240.0);
  const double z_ratio[] = {0, 0.0005, 0.001, 0.002, 0.013, 0.042, 0.073, 0.1, 0.15, 0.2};
  const double q_ratio[] = {0, 0.0625, 0.125, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0};
  EXPECT_EQ(s.settlement_own.tip_curve.qw_point_count, 10);
  for (int p = 1; p <= 10; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(movement(s, p), 8.0 * z_ratio[p - 1], 1e-7);
    EXPECT_NEAR(load(s, p), 40000.0 * q_ratio[p - 1], 1e-3);  // pounds
  }
  EXPECT_NEAR(movement(s, 10), 1.6, 1e-7);
}

TEST(QwCurve, UsaceSandFollowsThePowerLawOfTheReferenceMovement) {
  settlement_case c;  // sand with 30 degrees: exponent 0.5; D = 12 in
  engine_state& s = c.s();
  s.run.tz_method = 2;
  const int tip = s.run.node_count;
  s.nodes.node_tip_capacity(tip) = 100.0;
  generate_qw_curve(s, 240.0);
  // These movements are fixed lengths in inches, not multiples of the diameter. The sand form has
  // no cap: at 2 in the load is 100000 * sqrt(2 / 0.6) = 182574 lb.
  const double usace_z[] = {0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0};
  for (int p = 1; p <= 10; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(movement(s, p), usace_z[p - 1], 1e-8);
    // Default zc = 0.05 * 12 = 0.6 in; Q exceeds Qp beyond it.
    EXPECT_NEAR(load(s, p), 100000.0 * std::sqrt(usace_z[p - 1] / 0.6), 1e-2);
  }
  // With zc = 0.5 in given for the tip sublayer, z = zc gives Q = Qp.
  s.sub.tip_reference_movement(tip) = 0.5;
  generate_qw_curve(s, 240.0);
  EXPECT_NEAR(load(s, 8), 100000.0, 1e-6);
}

TEST(QwCurve, UsaceSandExponentByFrictionAngleAtTheTip) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  s.sub.tip_reference_movement(s.run.node_count) = 0.5;
  s.nodes.node_tip_capacity(s.run.node_count) = 1.0;
  struct Case {
    double phi;
    double exponent;
  };
  // An angle on an edge belongs to the range below it: 31 still gives 0.5 and 38 still gives
  // 0.333.
  for (const Case row : {Case{31.0, 0.5}, Case{31.5, 0.333}, Case{38.0, 0.333}, Case{38.5, 0.25}}) {
    SCOPED_TRACE(row.phi);
    c.set_soil_layer(0.0, 40.0, 3.0, row.phi);  // silt takes the sand rule
    generate_qw_curve(s, 240.0);
    // Point 10 lies at 2 in, four times the reference movement, so the exponent shows directly:
    // 1000 lb * 4^0.5 = 2000 lb, against 1414 lb for 0.25.
    EXPECT_NEAR(load(s, 10), 1000.0 * std::pow(4.0, row.exponent), 1e-3);
  }
}

TEST(QwCurve, UsaceClayReachesTheTipCapacityAtFourPercentOfTheDiameter) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  c.set_soil_layer(0.0, 40.0, 2.0, 0.0);
  s.nodes.node_tip_capacity(s.run.node_count) = 100.0;
  generate_qw_curve(s, 240.0);
  // 0.5 * Qp * sqrt(z) / sqrt(0.12): Qp from z = 0.48 in on.
  EXPECT_NEAR(load(s, 4), 50000.0 * std::sqrt(0.01 / 0.12), 1e-2);
  EXPECT_NEAR(load(s, 7), 50000.0 * std::sqrt(0.2 / 0.12), 1e-2);
  // Exact equality needs the cap, since the bare formula gives 50000 * sqrt(0.5 / 0.12) = 102062
  // lb at 0.5 in.
  EXPECT_EQ(load(s, 8), 100000.0);
  EXPECT_EQ(load(s, 10), 100000.0);
}

// In tension the tip value is the self weight, below 0 when buoyancy
// outweighs the pile: the curve mirrors the compression curve, rising in
// size to |Qp| at 0.48 in, never beyond it.
TEST(QwCurve, UsaceClayWithANegativeTipValueMirrorsThePositiveCurve) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  c.set_soil_layer(0.0, 40.0, 2.0, 0.0);
  s.nodes.node_tip_capacity(s.run.node_count) = 2.0;
  generate_qw_curve(s, 240.0);
  // Slot 0 stays unused so that the index equals the point number.
  double positive[11];
  for (int p = 1; p <= 10; ++p) positive[p] = load(s, p);
  s.nodes.node_tip_capacity(s.run.node_count) = -2.0;
  generate_qw_curve(s, 240.0);
  for (int p = 1; p <= 10; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(load(s, p), -positive[p]);
  }
  EXPECT_NEAR(load(s, 2), -1000.0 * std::sqrt(0.0001 / 0.12), 1e-6);
  // The cap must work on the size of the load. A plain minimum with -2000 would leave the bare
  // formula's -1000 * sqrt(2 / 0.12) = -4082 lb in place.
  EXPECT_EQ(load(s, 10), -2000.0);
}

TEST(QwCurve, UsaceTipSoilIsTheFirstRowAtOrBelowTheEmbeddedLength) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  soil_table& soil = s.soil;
  soil.soil_row_count = 4;  // sand 0-20 ft, clay 20-40 ft; the tip at 20 ft
  const double depth[] = {0.0, 20.0, 20.0, 40.0};
  const double type[] = {1.0, 1.0, 2.0, 2.0};
  for (int i = 1; i <= 4; ++i) {
    soil.soil_depth(i) = depth[i - 1];
    soil.soil_props(i, soil_type_code) = type[i - 1];
  }
  s.nodes.node_tip_capacity(s.run.node_count) = 100.0;
  generate_qw_curve(s, 240.0);
  EXPECT_NEAR(load(s, 8), 100000.0 * std::sqrt(0.5 / 0.6), 1e-2);  // row 2: sand
  s.pile.pile_length = 20.5;                                       // below row 3: row 4, clay
  // Only the length has changed; the node count is the same, so the tip capacity still comes from
  // the same node.
  generate_qw_curve(s, 246.0);
  EXPECT_EQ(load(s, 8), 100000.0);
}

TEST(QwCurve, SiUsesKnAndMetres) {
  settlement_case c;
  c.make_si();
  engine_state& s = c.s();
  s.pile.outer_diameter = 0.3;  // metres, as the solver leaves it
  s.nodes.node_tip_capacity(s.run.node_count) = 500.0;
  generate_qw_curve(s, 20.0);
  EXPECT_NEAR(movement(s, 8), 0.03, 1e-9);
  // SI loads stay in kN without the factor 1000 that turns kips into pounds.
  EXPECT_NEAR(load(s, 8), 500.0, 1e-9);
  s.run.tz_method = 2;
  generate_qw_curve(s, 20.0);
  EXPECT_NEAR(movement(s, 10), 2.0 / 39.37, 1e-8);
}

TEST(QwCurve, FactorsScaleEveryLoadAndMovement) {
  settlement_case c;
  engine_state& s = c.s();
  s.nodes.node_tip_capacity(s.run.node_count) = 40.0;
  generate_qw_curve(s, 240.0);
  double plain_load[11];
  double plain_movement[11];
  for (int p = 1; p <= 10; ++p) {
    plain_load[p] = load(s, p);
    plain_movement[p] = movement(s, p);
  }
  s.transfer.qw_mod_flag = 1;
  s.transfer.qw_load_factor = 2.0;
  s.transfer.qw_movement_factor = 0.5;
  generate_qw_curve(s, 240.0);
  for (int p = 1; p <= 10; ++p) {
    SCOPED_TRACE(p);
    // Factors of 2 and 0.5 scale a binary floating-point number without rounding, which is why
    // exact comparison works here; other factors may need a tolerance.
    EXPECT_EQ(load(s, p), 2.0 * plain_load[p]);
    EXPECT_EQ(movement(s, p), 0.5 * plain_movement[p]);
  }
}

}  // namespace
}  // namespace korvu
