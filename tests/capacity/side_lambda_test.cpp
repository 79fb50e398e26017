#include <gtest/gtest.h>

#include <cmath>

#include "capacity/side_test_grid.h"
#include "engine/capacity/capacity.h"

namespace korvu {
namespace {

using testing::side_test_grid;

// SI: closed pile D = 500 mm (A = 196 349.38 mm2), E = 2.0E7 kPa, ten clay
// sublayers 1 m thick with undrained strength su and an effective stress
// growing by 20 kPa per metre; the pile is 10 m long, so node 11 lies at
// z = 10 m with sigma'_m = 100 kPa and c_m = su.
std::unique_ptr<engine_state> si_clay(double su) {
  auto s = side_test_grid(10, 1.0, 10.0);
  s->run.unit_system = 2;
  s->pile.outer_diameter = 500.0;
  s->pile.pile_modulus = 2.0E7;
  for (int i = 1; i <= 10; ++i) {
    s->sub.sublayer_soil_type(i) = 2.0;
    s->sub.sublayer_su(i) = su;
    s->sub.sublayer_k(i) = 0.8;
    s->pairs.effective_stress_pair(pair_top, i) = 20.0 * (i - 1);
    s->pairs.effective_stress_pair(pair_bottom, i) = 20.0 * i;
  }
  return s;
}

TEST(SideLambda, WorkedSiCases) {
  struct row {
    double su;
    double q;  // kN at z = 10 m
  };
  for (const row& r : {row{50.0, 752.88}, row{20.0, 432.09}}) {
    SCOPED_TRACE(r.su);
    auto s = si_clay(r.su);
    compute_side_lambda(*s);
    EXPECT_NEAR(s->capacity_own.lambda_mean_stress(11), 100.0, 1.0E-9);
    EXPECT_NEAR(s->capacity_own.lambda_mean_cohesion(11), r.su, 1.0E-9);
    // Q grows from node to node, so the cumulative sum follows Q itself.
    EXPECT_NEAR(s->nodes.lambda_side_resistance(11), r.q, 0.01);
    EXPECT_NEAR(s->methods.method_side_resistance(11, flag::lambda), r.q, 0.01);
    EXPECT_NEAR(s->nodes.node_side_resistance_factored(11), r.q, 0.01);
    EXPECT_DOUBLE_EQ(s->nodes.node_depth(11), 10.0);
  }
}

TEST(SideLambda, NodeOneHasNoResistance) {
  auto s = si_clay(50.0);
  compute_side_lambda(*s);
  EXPECT_DOUBLE_EQ(s->nodes.lambda_side_resistance(1), 0.0);
  EXPECT_DOUBLE_EQ(s->nodes.lambda_node_unit_friction(1), 0.0);
  EXPECT_DOUBLE_EQ(s->capacity_own.lambda_mean_stress(1), 0.0);
  EXPECT_DOUBLE_EQ(s->capacity_own.lambda_mean_cohesion(1), 50.0);
}

TEST(SideLambda, LambdaFloorOf014) {
  // A soft pile (E = 2.0E5 kPa) makes Pi2 = 78.74 at z = 10 m:
  // 0.232 - 0.032 ln 78.74 = 0.092, raised to 0.14.
  auto s = si_clay(50.0);
  s->pile.pile_modulus = 2.0E5;
  compute_side_lambda(*s);
  EXPECT_NEAR(s->nodes.lambda_side_resistance(11), 200.0 * 1.570795 * 10.0 * 0.14, 0.01);
}

TEST(SideLambda, NodeLimitBoundsTheGrowthPerNode) {
  auto s = si_clay(50.0);
  for (int i = 1; i <= 10; ++i) s->sub.sublayer_max_friction(i) = i >= 6 ? 30.0 : 9999999.0;
  compute_side_lambda(*s);
  const double p = static_cast<double>(3.14159f) * 0.5;  // P, m
  for (int k = 6; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_LE(s->nodes.lambda_node_unit_friction(k), 30.0);
    EXPECT_NEAR(s->nodes.lambda_side_resistance(k) - s->nodes.lambda_side_resistance(k - 1),
                p * 1.0 * s->nodes.lambda_node_unit_friction(k), 1.0E-6);
  }
  // The limit binds at node 6 (the unlimited growth there is about 79 kPa).
  EXPECT_NEAR(s->nodes.lambda_node_unit_friction(6), 30.0, 1.0E-9);
  EXPECT_LT(s->nodes.lambda_side_resistance(11), 752.88);
}

TEST(SideLambda, FrictionRepeatsWhereQDoesNotGrow) {
  // Cohesion only in the top 5 m and no effective stress: below 5 m the mean
  // cohesion falls and Q decreases from node 7 on.
  auto s = si_clay(50.0);
  for (int i = 1; i <= 10; ++i) {
    s->sub.sublayer_su(i) = i <= 5 ? 50.0 : 0.0;
    s->pairs.effective_stress_pair(pair_top, i) = 0.0;
    s->pairs.effective_stress_pair(pair_bottom, i) = 0.0;
  }
  compute_side_lambda(*s);
  const double p = static_cast<double>(3.14159f) * 0.5;  // P, m
  for (int k = 7; k <= 11; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(s->nodes.lambda_node_unit_friction(k), s->nodes.lambda_node_unit_friction(6));
    EXPECT_NEAR(s->nodes.lambda_side_resistance(k) - s->nodes.lambda_side_resistance(k - 1),
                p * s->nodes.lambda_node_unit_friction(6), 1.0E-6);
  }
  EXPECT_GT(s->nodes.lambda_node_unit_friction(6), 0.0);
}

TEST(SideLambda, TensionReducesEveryTotal) {
  auto s = si_clay(50.0);
  s->run.load_type = 1;
  s->run.tension_factor = 0.7;
  compute_side_lambda(*s);
  EXPECT_NEAR(s->nodes.lambda_side_resistance(11), 0.7 * 752.88, 0.01);
  const double p = static_cast<double>(3.14159f) * 0.5;  // P, m
  EXPECT_NEAR(s->nodes.lambda_node_unit_friction(11),
              (s->nodes.lambda_side_resistance(11) - s->nodes.lambda_side_resistance(10)) / p,
              1.0E-9);

  // With a binding limit each total reduces the previous, already reduced one again.
  auto limited = si_clay(50.0);
  limited->run.load_type = 1;
  limited->run.tension_factor = 0.7;
  for (int i = 1; i <= 10; ++i) limited->sub.sublayer_max_friction(i) = 10.0;
  compute_side_lambda(*limited);
  double total = 0.0;
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(k);
    total = 0.7 * (total + p * 10.0);
    EXPECT_NEAR(limited->nodes.lambda_side_resistance(k), total, 1.0E-4);
  }
}

TEST(SideLambda, LrfdFactorAndMethodSlot) {
  struct row {
    int option;
    bool slot_factored;
  };
  for (const row& r : {row{0, false}, row{1, true}, row{2, false}}) {
    SCOPED_TRACE(r.option);
    auto s = si_clay(50.0);
    s->run.lrfd_output_option = r.option;
    for (int i = 1; i <= 10; ++i) s->sub.sublayer_lrfd_friction(i) = 0.5;
    compute_side_lambda(*s);
    EXPECT_NEAR(s->nodes.lambda_side_resistance(11), 0.5 * 752.88, 0.01);
    EXPECT_NEAR(s->methods.method_side_resistance(11, flag::lambda),
                r.slot_factored ? 0.5 * 752.88 : 752.88, 0.01);
  }
}

TEST(SideLambda, ZeroFrictionDepthRemovesCohesionButNotStress) {
  // English, 1 ft sublayers, zero-friction depth 5 ft: sublayers 1 to 5 lose
  // their cohesion, sublayer 6 keeps it; the mean stress keeps them all.
  auto s = side_test_grid(10, 1.0, 10.0);
  s->pile.pile_modulus = 29.0E6;
  s->pile.zero_friction_depth = 5.0;
  for (int i = 1; i <= 10; ++i) {
    s->sub.sublayer_soil_type(i) = 2.0;
    s->sub.sublayer_su(i) = 1.0;
    s->pairs.effective_stress_pair(pair_top, i) = 0.1 * (i - 1);
    s->pairs.effective_stress_pair(pair_bottom, i) = 0.1 * i;
  }
  compute_side_lambda(*s);
  EXPECT_NEAR(s->capacity_own.lambda_mean_cohesion(11), 0.5, 1.0E-9);
  EXPECT_NEAR(s->capacity_own.lambda_mean_cohesion(6), 0.0, 1.0E-9);
  EXPECT_NEAR(s->capacity_own.lambda_mean_cohesion(7), 1.0 / 6.0, 1.0E-9);
  EXPECT_NEAR(s->capacity_own.lambda_mean_stress(11), 0.5, 1.0E-9);
}

// Three clay sublayers 1 ft thick with stress pairs (0, 1), (1, 3), (3, 6)
// ksf and su 1, 2, 3 ksf, the pile 1 ft longer than the profile: the means
// of nodes on every boundary take the integrals of the sublayers above
// their own, and the node below the last sublayer extends its line.
TEST(SideLambda, MeansOnSublayerBoundariesAndBelowTheProfile) {
  auto s = side_test_grid(3, 1.0, 4.0);
  s->pile.pile_modulus = 29.0E6;
  const double stress[][2] = {{0.0, 1.0}, {1.0, 3.0}, {3.0, 6.0}};
  for (int i = 1; i <= 3; ++i) {
    s->sub.sublayer_soil_type(i) = 2.0;
    s->sub.sublayer_su(i) = i;
    s->pairs.effective_stress_pair(pair_top, i) = stress[i - 1][0];
    s->pairs.effective_stress_pair(pair_bottom, i) = stress[i - 1][1];
  }
  compute_side_lambda(*s);
  struct Case {
    int node;
    double mean_stress;
    double mean_cohesion;
  };
  const Case cases[] = {
      {1, 0.0, 1.0},                      // the surface: the top of sublayer 1
      {2, 0.5, 1.0},                      // 1 ft, the bottom of sublayer 1 (no division by z)
      {3, (0.5 + 2.0) / 2.0, 1.5},        // 2 ft: sublayer 1 whole, sublayer 2 to its bottom
      {4, (0.5 + 2.0 + 4.5) / 3.0, 2.0},  // 3 ft: the bottom of the last sublayer
      {5, (2.5 + 0.5 * (3.0 + 9.0) * 2.0) / 4.0, (3.0 + 3.0 * 2.0) / 4.0},  // 1 ft below it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    EXPECT_NEAR(s->capacity_own.lambda_mean_stress(c.node), c.mean_stress, 1.0E-12);
    EXPECT_NEAR(s->capacity_own.lambda_mean_cohesion(c.node), c.mean_cohesion, 1.0E-12);
  }
}

TEST(SideLambda, SandCohesionAndStiffnessFromTheTipArea) {
  // English sand, K 0 (taken as 1.0 and stored back), phi 30, stress 1 ksf;
  // a non-circular pile with tip area 0.5 ft2 = 72 in2; D = 12 in.
  auto s = side_test_grid(1, 1.0, 1.0);
  s->pile.pile_modulus = 29.0E6;
  s->pile.tip_area = 0.5;
  s->sub.sublayer_soil_type(1) = 1.0;
  s->sub.sublayer_k(1) = 0.0;
  s->sub.sublayer_friction_angle(1) = 30.0;
  s->pairs.effective_stress_pair(pair_top, 1) = 1.0;
  s->pairs.effective_stress_pair(pair_bottom, 1) = 1.0;
  compute_side_lambda(*s);
  EXPECT_DOUBLE_EQ(s->sub.sublayer_k(1), 1.0);
  const double c = std::tan(30.0 / 57.2958);
  EXPECT_NEAR(s->capacity_own.lambda_mean_cohesion(2), c, 1.0E-6);
  const double pi2 = 3141.59 * 12.0 * 1.0 * c / (72.0 * 29.0E6 * 0.1);
  const double lambda = std::max(0.14, 0.232 - 0.032 * std::log(pi2));  // c / sigma' = 0.577
  EXPECT_NEAR(s->nodes.lambda_side_resistance(2), (2.0 * c + 1.0) * 3.14159 * 1.0 * lambda, 1.0E-5);
}

}  // namespace
}  // namespace korvu
