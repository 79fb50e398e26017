#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/capacity/capacity.h"
#include "engine/model/sp.h"
#include "side_test_grid.h"

namespace korvu {
namespace {

using testing::side_test_grid;

constexpr double P = 3.14159_sp;  // perimeter of the 12 in pile of the grid, ft
constexpr double no_limit = 9999999.0_sp;

void set_stress(engine_state& s, int i, double top, double bottom) {
  s.pairs.effective_stress_pair(pair_top, i) = top;
  s.pairs.effective_stress_pair(pair_bottom, i) = bottom;
}

// One cohesive sublayer with s'v 0.5 at its top and 1.0 ksf at its bottom:
// psi = su / 1.0, from the bottom stress.
TEST(SideApi, CohesiveAlphaRule) {
  struct row {
    double soil_type;
    double su;
    double alpha;
  };
  const row rows[] = {
      {2.0, 0.1, 1.0},      // below 0.25: capped at 1
      {2.0, 0.25, 1.0},     // 0.5 x 0.25^-0.5 = 1 exactly
      {2.0, 1.0, 0.5},      // both formulas give 0.5
      {2.0, 2.0, 0.4204},   // 0.5 x 2^-0.25
      {3.0, 2.0, 0.4204},   // silt takes the cohesive rule
      {2.0, 0.0, 1.0},      // zero strength: psi floored, friction 0
      {2.5, 4.0, 0.35355},  // 0.5 x 4^-0.25
  };
  for (const row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.soil_type) + " su " + std::to_string(r.su));
    auto s = side_test_grid(1, 1.0, 0.0);
    s->sub.sublayer_soil_type(1) = r.soil_type;
    s->sub.sublayer_su(1) = r.su;
    s->sub.sublayer_su_remolded(1) = 0.5 * r.su;
    set_stress(*s, 1, 0.5, 1.0);
    compute_side_api(*s);
    for (const pair_end e : {pair_top, pair_bottom}) {
      EXPECT_NEAR(s->pairs.unit_friction_pair(e, 1), r.alpha * r.su, 5.0E-5 * r.su);
      EXPECT_NEAR(s->methods.method_friction_pairs(e, 1, code::api), r.alpha * 0.5 * r.su,
                  5.0E-5 * r.su);
    }
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 1),
              s->pairs.unit_friction_pair(pair_bottom, 1));
  }
}

TEST(SideApi, CohesiveZeroStressIsFlooredAndWrittenBack) {
  auto s = side_test_grid(1, 1.0, 0.0);
  s->sub.sublayer_soil_type(1) = 2.0;
  s->sub.sublayer_su(1) = 1.0;
  set_stress(*s, 1, 0.0, 0.0);
  compute_side_api(*s);
  EXPECT_EQ(s->pairs.effective_stress_pair(pair_bottom, 1), 1.0E-10_sp);
  EXPECT_EQ(s->pairs.effective_stress_pair(pair_top, 1), 0.0);
  const double psi = 1.0 / 1.0E-10_sp;
  EXPECT_DOUBLE_EQ(s->pairs.unit_friction_pair(pair_top, 1), 0.5 * std::pow(psi, -0.25));
  EXPECT_TRUE(std::isfinite(s->pairs.unit_friction_pair(pair_top, 1)));
}

TEST(SideApi, SandFrictionBelowItsLimit) {
  auto s = side_test_grid(1, 1.0, 0.0);
  s->sub.sublayer_soil_type(1) = 1.0;
  s->sub.sublayer_k(1) = 0.8;
  s->sub.sublayer_friction_angle(1) = 30.0;
  set_stress(*s, 1, 1.0, 1.0);
  compute_side_api(*s);
  // 0.8 tan 25 degrees, below the limit 1.7 ksf
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), 0.37305, 5.0E-6);
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 1), 0.37305, 5.0E-6);
  EXPECT_EQ(s->methods.method_friction_pairs(pair_bottom, 1, code::api),
            s->pairs.unit_friction_pair(pair_bottom, 1));
}

// A sand sublayer at the ground surface under a large bottom stress: the top
// has no friction, the bottom reaches the limit of delta = phi - 5.
TEST(SideApi, SandLimitByDelta) {
  struct row {
    double phi;
    double ksf;
    double kpa;
  };
  const row rows[] = {
      {18.0, 1.0, 47.8},    // delta 13, at or below 15
      {20.0, 1.0, 47.8},    // delta 15
      {27.5, 1.55, 74.09},  // delta 22.5, between the points
      {30.0, 1.7, 81.26},   // delta 25
      {40.0, 2.4, 114.72},  // delta 35
      {45.0, 2.4, 114.72},  // above 35
  };
  for (const int unit_system : {1, 2}) {
    for (const row& r : rows) {
      SCOPED_TRACE("unit_system " + std::to_string(unit_system) + " phi " + std::to_string(r.phi));
      auto s = side_test_grid(1, 1.0, 0.0);
      s->run.unit_system = unit_system;
      s->sub.sublayer_soil_type(1) = 1.0;
      s->sub.sublayer_k(1) = 1.0;
      s->sub.sublayer_friction_angle(1) = r.phi;
      set_stress(*s, 1, 0.0, 1.0E6);
      compute_side_api(*s);
      EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 1), 0.0);
      EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 1), unit_system == 1 ? r.ksf : r.kpa,
                  5.0E-5);
    }
  }
}

// A sand sublayer carrying the marker 9999 takes the default limit of its
// friction angle; the no-limit value of the reader, clay and sublayers below
// the pile keep what they hold.
TEST(SideApi, MarkerReplacedByTheDefaultLimit) {
  struct row {
    double phi;
    double ksf;
    double kpa;
  };
  const row rows[] = {
      {15.0, 1.0, 47.8},  {20.0, 1.0, 47.8},  {22.5, 1.2, 57.4}, {25.0, 1.4, 67.0},
      {30.0, 1.7, 83.1},  {32.5, 1.85, 89.3}, {35.0, 2.0, 95.5}, {37.5, 2.2, 105.15},
      {40.0, 2.4, 114.8}, {45.0, 2.4, 114.8},
  };
  for (const int unit_system : {1, 2}) {
    for (const row& r : rows) {
      SCOPED_TRACE("unit_system " + std::to_string(unit_system) + " phi " + std::to_string(r.phi));
      // Nodes 1 ... 3 begin sublayers 1 ... 3; sublayer 4 lies below the pile.
      auto s = side_test_grid(4, 1.0, 2.0);
      s->run.unit_system = unit_system;
      s->pile.outer_diameter = unit_system == 1 ? 12.0 : 300.0;
      for (int i = 1; i <= 4; ++i) {
        s->sub.sublayer_soil_type(i) = 1.0;
        s->sub.sublayer_friction_angle(i) = r.phi;
        s->sub.sublayer_max_friction(i) = 9999.0;
      }
      s->sub.sublayer_max_friction(2) = no_limit;
      s->sub.sublayer_soil_type(3) = 2.0;
      compute_side_api(*s);
      const double expected = unit_system == 1 ? r.ksf : r.kpa;
      EXPECT_NEAR(s->sub.sublayer_max_friction(1), expected, 1.0E-5);
      EXPECT_EQ(s->capacity_own.node_max_friction(1), s->sub.sublayer_max_friction(1));
      EXPECT_EQ(s->sub.sublayer_max_friction(2), no_limit);
      EXPECT_EQ(s->sub.sublayer_max_friction(3), 9999.0);  // clay
      EXPECT_EQ(s->sub.sublayer_max_friction(4), 9999.0);  // below the pile
    }
  }
}

TEST(SideApi, MarkerOfTheLastSublayerServesTheNodeBelowIt) {
  // Two sublayers, three nodes: node 3 takes the limit of sublayer 2.
  auto s = side_test_grid(2, 1.0, 2.0);
  for (int i = 1; i <= 2; ++i) {
    s->sub.sublayer_soil_type(i) = 1.0;
    s->sub.sublayer_friction_angle(i) = 30.0;
    s->sub.sublayer_max_friction(i) = 9999.0;
  }
  s->sub.sublayer_max_friction(3) = 9999.0;  // never built
  compute_side_api(*s);
  EXPECT_NEAR(s->capacity_own.node_max_friction(3), 1.7, 1.0E-6);
  EXPECT_EQ(s->sub.sublayer_max_friction(3), 9999.0);
}

// Clay with alpha x su = 2 ksf under a limit of 1 ksf, tension factor 0.7:
// the node friction is scaled at every node, node 1 included, and stays
// unlimited; the limited one is in node_unit_friction_used.
TEST(SideApi, TensionAndTheNodeLimitKeptApart) {
  for (const int load_type : {0, 1}) {
    SCOPED_TRACE("load_type " + std::to_string(load_type));
    auto s = side_test_grid(3, 1.0, 2.0);
    s->run.load_type = load_type;
    s->run.tension_factor = 0.7;
    for (int i = 1; i <= 3; ++i) {
      s->sub.sublayer_soil_type(i) = 2.0;
      s->sub.sublayer_su(i) = 8.0;  // psi 8: alpha 0.5 x 8^-0.25
      s->sub.sublayer_max_friction(i) = 1.0;
      set_stress(*s, i, 1.0, 1.0);
    }
    compute_side_api(*s);
    const double f = 0.5_sp * std::pow(8.0, -0.25_sp) * 8.0 * (load_type == 1 ? 0.7 : 1.0);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("node " + std::to_string(k));
      EXPECT_DOUBLE_EQ(s->nodes.node_unit_friction(k), f);
      EXPECT_EQ(s->nodes.node_unit_friction_used(k), 1.0);
    }
    // Every trapezoid of the friction exceeds the one of the limits.
    EXPECT_DOUBLE_EQ(s->nodes.node_side_resistance(3), 2 * P);
    EXPECT_DOUBLE_EQ(s->methods.method_side_resistance(3, flag::api), 2 * P);
  }
}

}  // namespace
}  // namespace korvu
