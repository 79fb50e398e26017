/*
 * Checks the unit friction, side resistance and critical depth that compute_side_usace leaves in
 * an engine_state. Each test fills a small grid by hand, changes the inputs under study, runs the
 * method and compares the results with closed-form values. The limited and effective stresses are
 * inputs here, so they must be set before the call. Shaft friction is read from unit_friction_pair
 * and the value for the soil plug from method_friction_pairs; the two agree for sand but part for
 * clay and silt, where the plug takes the remolded strength.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "capacity/side_test_grid.h"
#include "engine/capacity/capacity.h"

namespace korvu {
namespace {

using testing::side_test_grid;

// Radians per degree: batter_angle is stored in radians, while sublayer_friction_angle takes plain
// degrees.
constexpr double degree = 3.141592653589793 / 180.0;

// One sand sublayer 1 ft thick, pile 1 ft, phi 32, K 1.25 and a limited
// stress of 2.0 ksf at both ends.
std::unique_ptr<engine_state> sand_sublayer() {
  auto s = side_test_grid(1, 1.0, 1.0);
  s->pile.pile_type = 1;
  s->sub.sublayer_soil_type(1) = 1.0;
  s->sub.sublayer_friction_angle(1) = 32.0;
  s->sub.sublayer_k(1) = 1.25;
  // The grid helper leaves the limited stresses unset, and sand friction is proportional to them,
  // so each end needs a value.
  s->pairs.limited_stress_pair(pair_top, 1) = 2.0;
  s->pairs.limited_stress_pair(pair_bottom, 1) = 2.0;
  return s;
}

// One clay sublayer with undrained strength su.
std::unique_ptr<engine_state> clay_sublayer(double su) {
  auto s = side_test_grid(1, 1.0, 1.0);
  s->sub.sublayer_soil_type(1) = 2.0;
  s->sub.sublayer_su(1) = su;
  s->sub.sublayer_su_remolded(1) = 0.5 * su;
  // The ends differ on purpose: with su 1.0 the bottom stress gives psi = 1.0 / 2.0 = 0.5, while
  // the top stress would give 1.0, so the long-pile rows show which end is used.
  s->pairs.limited_stress_pair(pair_top, 1) = 1.0;
  s->pairs.limited_stress_pair(pair_bottom, 1) = 2.0;
  return s;
}

TEST(SideUsace, SandFrictionByPileTypeAndBatter) {
  struct row {
    int pile_type;
    double batter_degrees;
    double delta;  // degrees
  };
  // With phi 32, delta is 0.75 phi = 24 for types 1, 4, 5, 7 and 9, 0.9 phi = 28.8 for type 2,
  // 0.95 phi = 30.4 for type 3 and 0.875 phi = 28 for type 6. The last two rows show that batter
  // leaves delta alone.
  const row rows[] = {
      {1, 0.0, 24.0}, {2, 0.0, 28.8},  {3, 0.0, 30.4},  {4, 0.0, 24.0},
      {5, 0.0, 24.0}, {6, 0.0, 28.0},  {7, 0.0, 24.0},  {9, 0.0, 24.0},
      {0, 0.0, 27.0}, {1, 10.0, 24.0}, {6, 10.0, 28.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << r.pile_type << ", batter " << r.batter_degrees);
    auto s = sand_sublayer();
    s->pile.pile_type = r.pile_type;
    s->pile.batter_angle = r.batter_degrees * degree;
    compute_side_usace(*s);
    const double b = r.batter_degrees * degree;
    const double t = std::tan(r.delta * degree);
    // Batter scales the K term by its cosine and adds its sine. At zero batter both forms give K x
    // 2.0 x tan(delta), so the result has no jump there.
    const double expected =
        r.batter_degrees > 0 ? 2.0 * t * (1.25 * std::cos(b) + std::sin(b)) : 1.25 * 2.0 * t;
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), expected, 1.0E-5);
    EXPECT_NEAR(s->methods.method_friction_pairs(pair_bottom, 1, code::usace), expected, 1.0E-5);
  }
}

TEST(SideUsace, WorkedSandValues) {
  auto s = sand_sublayer();
  compute_side_usace(*s);
  // 1.25 x 2.0 x tan 24 = 1.1131. With 10 degrees of batter, 2.0 x 0.44523 x (1.25 x 0.98481 +
  // 0.17365) = 1.2508.
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), 1.1131, 1.0E-4);
  s->pile.batter_angle = 10.0 * degree;
  // The second run on the same state must replace the first friction, not add to it.
  compute_side_usace(*s);
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), 1.2508, 1.0E-4);
}

TEST(SideUsace, EarthPressureCoefficientK0WhenApiIsSelected) {
  struct row {
    const char* what;
    int api_flag;
    int load_type;
    double input_k;
    double expected_k;
  };
  // The input K of 0.8 differs from K0 in both directions of loading, 1.25 in compression and 0.6
  // in tension, so each row tells which one was used. The fixture's own 1.25 could not do that in
  // compression.
  const row rows[] = {
      {"API selected, compression", 1, 0, 0.8, 1.25},
      {"API selected, tension", 1, 1, 0.8, 0.6},
      {"API not selected keeps the input K", 0, 0, 0.8, 0.8},
      {"API not selected, flag 2 is not selected", 2, 1, 0.8, 0.8},
      {"K of 0 takes K0", 0, 1, 0.0, 0.6},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = sand_sublayer();
    s->run.method_flags(flag::api) = r.api_flag;
    s->run.load_type = r.load_type;
    s->sub.sublayer_k(1) = r.input_k;
    compute_side_usace(*s);
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1),
                r.expected_k * 2.0 * std::tan(24.0 * degree), 1.0E-5);
  }
}

TEST(SideUsace, ClayAdhesionFactorAndLongPileRule) {
  struct row {
    const char* what;
    int unit_system;
    double su;
    int long_pile_option;
    double outer_diameter;  // in / mm; the pile is 1 ft / 1 m long
    double limited_bottom;  // ksf / kPa
    double alpha;
  };
  // Long-pile rows vary D to set L / D: 1 ft is 12 in, so 12 / 40 in gives 40. At psi 0.5 the
  // factor 0.86667 holds up to L / D 50 and falls to 0.7 of itself at 120; 85 lies halfway and
  // gives 1 - 0.3 x 35 / 70 = 0.85. At su 2.0 the plain 0.5 stays even at L / D 120.
  const row rows[] = {
      {"su 0.4 ksf", 1, 0.4, 0, 12.0, 2.0, 1.0},
      {"su 0.5 ksf", 1, 0.5, 0, 12.0, 2.0, 1.0},
      {"su 1.0 ksf", 1, 1.0, 0, 12.0, 2.0, 0.75},
      {"su 2.0 ksf", 1, 2.0, 0, 12.0, 2.0, 0.5},
      {"SI su 48 kPa", 2, 48.0, 0, 300.0, 2.0, 0.75},
      {"SI su 20 kPa", 2, 20.0, 0, 300.0, 2.0, 1.0},
      {"SI su 80 kPa", 2, 80.0, 0, 300.0, 2.0, 0.5},
      {"long pile, psi 0.5, L/D 40", 1, 1.0, 1, 12.0 / 40.0, 2.0, 0.86667},
      {"long pile, psi 0.5, L/D 50", 1, 1.0, 1, 12.0 / 50.0, 2.0, 0.86667},
      {"long pile, psi 0.5, L/D 120", 1, 1.0, 1, 12.0 / 120.0, 2.0, 0.60667},
      {"long pile, psi 0.5, L/D 85 between", 1, 1.0, 1, 12.0 / 85.0, 2.0, 0.86667 * 0.85},
      {"long pile, su 2.0 outside the middle range", 1, 2.0, 1, 12.0 / 120.0, 2.0, 0.5},
      {"long pile, psi 0.3", 1, 0.6, 1, 12.0 / 40.0, 2.0, 1.0},
      {"long pile, psi 0.9", 1, 1.35, 1, 12.0 / 40.0, 1.5, 0.6},
      {"SI long pile, psi 0.5", 2, 48.0, 1, 1000.0 / 40.0, 96.0, 0.86667},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = clay_sublayer(r.su);
    s->run.unit_system = r.unit_system;
    s->run.long_pile_option = r.long_pile_option;
    s->pile.outer_diameter = r.outer_diameter;
    s->pairs.limited_stress_pair(pair_bottom, 1) = r.limited_bottom;
    compute_side_usace(*s);
    // The tolerance grows with su, so every row checks alpha itself to 1.0E-4, in ksf and kPa
    // alike.
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), r.alpha * r.su, 1.0E-4 * r.su);
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 1), r.alpha * r.su, 1.0E-4 * r.su);
    // The plug value keeps the alpha found from the undisturbed su and multiplies it by the
    // remolded strength, here half of su.
    EXPECT_NEAR(s->methods.method_friction_pairs(pair_top, 1, code::usace), r.alpha * 0.5 * r.su,
                1.0E-4 * r.su);
  }
}

TEST(SideUsace, SiltAddsTheSandFrictionOfEachEndToTheAdhesion) {
  auto s = sand_sublayer();
  s->sub.sublayer_soil_type(1) = 3.0;
  s->sub.sublayer_su(1) = 1.0;
  s->sub.sublayer_su_remolded(1) = 0.4;
  // Unequal end stresses make the frictional part differ between the ends, while the adhesion of
  // 0.75 x 1.0 is the same at both.
  s->pairs.limited_stress_pair(pair_top, 1) = 1.0;
  compute_side_usace(*s);
  const double t = std::tan(24.0 * degree);
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), 0.75 + 1.25 * 1.0 * t, 1.0E-5);
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 1), 0.75 + 1.25 * 2.0 * t, 1.0E-5);
  // The pair for the soil plug is the cohesive part alone.
  EXPECT_NEAR(s->methods.method_friction_pairs(pair_top, 1, code::usace), 0.75 * 0.4, 1.0E-6);
  EXPECT_NEAR(s->methods.method_friction_pairs(pair_bottom, 1, code::usace), 0.75 * 0.4, 1.0E-6);
}

// Four sublayers 10 ft thick: the effective stress at the bottom of each, by
// soil type, with critical-depth option 1.
struct search_case {
  const char* what;
  int unit_system;
  double types[4];
  double bottom_stress[4];
  // Bottom depth of the first sand or silt sublayer whose stress exceeds the threshold, 10 i for
  // sublayer i, or 0 when none does.
  double expected_depth;
};

TEST(SideUsace, CriticalDepthSearchSkipsCohesiveSublayers) {
  const search_case cases[] = {
      {"clay beyond the threshold first, then sand at 40 ft", 1, {1, 2, 2, 1}, {1, 3.6, 4, 5}, 40},
      {"silt takes part", 1, {1, 3, 1, 1}, {1, 3.6, 4, 5}, 20},
      {"the first sand sublayer counts too", 1, {1, 1, 1, 1}, {3.6, 4, 5, 6}, 10},
      {"no sand or silt beyond the threshold", 1, {1, 2, 2, 2}, {1, 4, 5, 6}, 0},
      {"SI threshold 168 kPa, not exceeded by 168", 2, {1, 1, 1, 1}, {100, 168, 169, 200}, 30},
  };
  for (const search_case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = side_test_grid(4, 10.0, 40.0);
    s->run.unit_system = c.unit_system;
    s->run.critical_depth_option = 1;
    // No case expects 25, so a search that left the old depth in place would fail, also where
    // nothing is found and 0 must be written.
    s->run.critical_depth = 25.0;  // what the top of the pass found; searched anew
    for (int i = 1; i <= 4; ++i) {
      s->sub.sublayer_soil_type(i) = c.types[i - 1];
      s->sub.sublayer_k(i) = 0.8;
      s->sub.sublayer_friction_angle(i) = 30.0;
      s->pairs.effective_stress_pair(pair_bottom, i) = c.bottom_stress[i - 1];
    }
    compute_side_usace(*s);
    EXPECT_DOUBLE_EQ(s->run.critical_depth, c.expected_depth);
  }
}

TEST(SideUsace, OtherCriticalDepthOptionsKeepTheDepth) {
  auto s = side_test_grid(2, 10.0, 20.0);
  s->run.critical_depth_option = 2;
  s->run.critical_depth = 25.0;
  s->sub.sublayer_soil_type(1) = 1.0;
  // Under option 1 this stress in sand would end the search at 10 ft; option 2 must still leave
  // 25.
  s->pairs.effective_stress_pair(pair_bottom, 1) = 5.0;
  compute_side_usace(*s);
  EXPECT_DOUBLE_EQ(s->run.critical_depth, 25.0);
}

TEST(SideUsace, SideResistanceAlongThePileInTension) {
  // Clay 1 ksf (alpha 0.75) over two sublayers; tension factor 0.5 from node 2
  // on; the method's slot holds the unfactored sum, the node array the one
  // factored with the LRFD factor of sublayer 2.
  auto s = side_test_grid(2, 1.0, 2.0);
  s->run.load_type = 1;
  s->run.tension_factor = 0.5;
  s->run.lrfd_output_option = 0;
  for (int i = 1; i <= 2; ++i) {
    s->sub.sublayer_soil_type(i) = 2.0;
    s->sub.sublayer_su(i) = 1.0;
  }
  // Only sublayer 2 departs from the grid's factor of 1, which shows that node 2, on the boundary,
  // takes the factor of the sublayer below it.
  s->sub.sublayer_lrfd_friction(2) = 0.8;
  // A marker that no friction calculation yields, so any write to this array shows up below.
  s->nodes.node_unit_friction_used(2) = -1.0;
  compute_side_usace(*s);
  EXPECT_NEAR(s->nodes.node_unit_friction(1), 0.75, 1.0E-9);
  EXPECT_NEAR(s->nodes.node_unit_friction(2), 0.375, 1.0E-9);
  // Trapezoid over 1 ft times the perimeter of a 12 in pile: 0.5625 x 3.14159 = 1.7671. The second
  // step has 0.375 at both ends and adds 1.1781.
  const double first = 0.5 * (0.75 + 0.375) * 3.14159;
  const double second = 0.375 * 3.14159;
  EXPECT_NEAR(s->methods.method_side_resistance(2, flag::usace), first, 1.0E-5);
  EXPECT_NEAR(s->methods.method_side_resistance(3, flag::usace), first + second, 1.0E-5);
  EXPECT_NEAR(s->nodes.node_side_resistance(2), first * 0.8, 1.0E-5);
  EXPECT_DOUBLE_EQ(s->nodes.node_unit_friction_used(2), -1.0);  // not written by this method
}

}  // namespace
}  // namespace korvu
