#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/capacity/capacity.h"
#include "engine/capacity/side_common.h"
#include "engine/model/sp.h"
#include "tip_test_grid.h"

namespace korvu {
namespace {

using tip_testing::make_open;
using tip_testing::set_stress_gradient;
using tip_testing::set_stresses;
using tip_testing::tip_test_grid;

// This is 3.14159 / 4, not the exact quarter of pi. The two differ in the seventh digit, which
// EXPECT_DOUBLE_EQ would report as a failure.
constexpr double quarter_pi = 0.7853975_sp;

// Both readers fetch results from the state, so they mean something only after
// compute_tip_resistance has run on it.
double force(const engine_state& s, pair_end e, int i) { return s.pairs.tip_force_pair(e, i); }
double plug_unit(const engine_state& s, pair_end e, int i) {
  return s.capacity_own.plug_unit_friction_pair(e, i);
}

// Sand with Nq 20 and stresses of 0.1 ksf per foot: unit end bearing 2 ksf per foot.
std::unique_ptr<engine_state> sand_profile(int count, double pile_length) {
  // The sublayers are 1 ft thick, so the bottom of sublayer 3 has a stress of 0.3 ksf and a unit
  // end bearing of 20 * 0.3 = 6 ksf. The pile stays closed until a test calls make_open.
  auto s = tip_test_grid(count, 1.0, pile_length);
  for (int i = 1; i <= count; ++i) {
    s->sub.sublayer_nq(i) = 20.0;
    s->sub.sublayer_friction_angle(i) = 30.0;
  }
  set_stress_gradient(*s, 0.1);
  return s;
}

TEST(TipResistance, ClosedPileCarriesTheBearingOnItsWholeSection) {
  for (const int method : {4, 6}) {  // a CPT method does not replace q on a closed pile
    SCOPED_TRACE(method);
    auto s = sand_profile(6, 3.0);
    // Only sublayer 2 gets a cone resistance, and it is the one whose forces are compared below.
    s->sub.sublayer_qc(2) = 500000.0;
    s->run.method_code = method;
    compute_tip_resistance(*s);
    for (const pair_end e : {pair_top, pair_bottom}) {
      EXPECT_DOUBLE_EQ(force(*s, e, 2),
                       s->pairs.unit_bearing_pair(e, 2) * quarter_pi * (12.0 * 12.0) / 144.0);
    }
    // A closed pile has no soil inside, so the friction is exactly zero for both methods, not
    // merely small.
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(s->capacity_own.plug_friction_pair(pair_bottom, i), 0.0);
    }
  }
}

TEST(TipResistance, OpenPileUnderCptMethodsTakesTheConeResistanceOnTheAnnulus) {
  // For 12 in outside and 11 in inside this is 0.7854 * 23 / 144 = 0.1254 ft2. Dividing by 144
  // turns in2 into ft2.
  const double annulus = quarter_pi * (12.0 * 12.0 - 11.0 * 11.0) / 144.0;
  struct Case {
    int method;
    bool cone;
  };
  for (const Case c : {Case{5, true}, Case{6, true}, Case{7, true}, Case{8, true}, Case{9, true},
                       Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false}}) {
    SCOPED_TRACE(c.method);
    auto s = sand_profile(4, 2.0);
    make_open(*s, 11.0);
    // A different value in each sublayer shows which one was read. Input in psf becomes ksf by
    // dividing by 1000, so sublayer 2 gives 20 ksf and a top force of 20 * 0.1254 = 2.51 kips.
    for (int i = 1; i <= 4; ++i) s->sub.sublayer_qc(i) = 10000.0 * i;  // psf
    // Reading one sublayer too far at the last bottom would give 1000 ksf in place of 40, which
    // the comparison cannot miss.
    s->sub.sublayer_qc(5) = 1.0E6;  // beyond the sublayers: never read
    s->run.method_code = c.method;
    compute_tip_resistance(*s);
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      if (c.cone) {
        EXPECT_DOUBLE_EQ(force(*s, pair_top, i), 10.0 * i * annulus);
        // The bottom takes the sublayer beginning there; the last one its own.
        EXPECT_DOUBLE_EQ(force(*s, pair_bottom, i), 10.0 * (i < 4 ? i + 1 : 4) * annulus);
      } else {
        // These methods keep the bearing from Nq and the stress, and each end uses its own value,
        // with no shift to the next sublayer.
        EXPECT_DOUBLE_EQ(force(*s, pair_top, i), s->pairs.unit_bearing_pair(pair_top, i) * annulus);
        EXPECT_DOUBLE_EQ(force(*s, pair_bottom, i),
                         s->pairs.unit_bearing_pair(pair_bottom, i) * annulus);
      }
    }
  }
}

TEST(TipResistance, GivenTipAreaReplacesTheSection) {
  auto s = sand_profile(4, 2.0);
  make_open(*s, 11.0);
  // The given 0.5 ft2 takes the place of the 0.1254 ft2 annulus: 6 ksf at the bottom of sublayer 3
  // gives 3 kips.
  s->pile.tip_area = 0.5;
  s->run.method_code = 4;
  compute_tip_resistance(*s);
  EXPECT_DOUBLE_EQ(force(*s, pair_bottom, 3), s->pairs.unit_bearing_pair(pair_bottom, 3) * 0.5);

  auto si = tip_test_grid(4, 1.0, 2.0, 2);  // SI annulus in m2 from mm
  make_open(*si, 280.0);
  for (int i = 1; i <= 4; ++i) si->sub.sublayer_nq(i) = 20.0;
  set_stress_gradient(*si, 10.0);
  si->run.method_code = 4;
  compute_tip_resistance(*si);
  // The top of sublayer 2 lies at 1 m, where the stress is 10 kPa and the bearing 200 kPa. On
  // 0.00911 m2 that makes 1.82 kN.
  EXPECT_DOUBLE_EQ(force(*si, pair_top, 2),
                   20.0 * 10.0 * quarter_pi * (90000.0 - 78400.0) / 1000000.0);
}

TEST(TipResistance, SandPlugFrictionByEarthPressureWithTheApiLimit) {
  struct Case {
    int unit_system;
    int method;
    double stress;
    double expected;
  };
  // The wall friction angle is the soil's friction angle less 5 degrees, 0.8 is the grid's
  // sublayer_k, and 57.2958 converts degrees to radians. The product is about 0.4619, so a stress
  // of 300 kPa gives 138.6 kPa before any limit.
  const double kt = 0.8_sp * std::tan(30.0 / 57.2958_sp);  // phi 35, delta 30
  for (const Case c : {
           Case{2, 4, 200.0, kt * 200.0},        // 92.38 kPa, below the limit
           Case{2, 4, 300.0, 2.0_sp * 47.8_sp},  // the limit, 95.6 kPa
           Case{1, 4, 5.0, 2.0_sp},              // ksf in English
           Case{2, 3, 300.0, kt * 300.0},        // Revised Lambda: no chart limit
           Case{2, 9, 300.0, kt * 300.0},        // user method alike
       }) {
    SCOPED_TRACE(::testing::Message()
                 << "units " << c.unit_system << " method " << c.method << " stress " << c.stress);
    auto s = tip_test_grid(3, 1.0, 1.0, c.unit_system);
    make_open(*s, c.unit_system == 1 ? 11.0 : 280.0);
    s->sub.sublayer_friction_angle(1) = 35.0;
    // Equal stresses at both ends let one expected value serve for top and bottom.
    set_stresses(*s, 1, c.stress, c.stress);
    s->run.method_code = c.method;
    compute_tip_resistance(*s);
    EXPECT_NEAR(plug_unit(*s, pair_top, 1), c.expected, 5.0E-3);
    EXPECT_NEAR(plug_unit(*s, pair_bottom, 1), c.expected, 5.0E-3);
  }
  EXPECT_NEAR(kt * 200.0, 92.38, 5.0E-3);
}

// One state through several calls, the friction angle changed between some
// of them: each call takes the tangent of the angle it finds.
TEST(TipResistance, SandPlugFrictionTakesTheAngleOfEachCall) {
  auto s = tip_test_grid(3, 1.0, 1.0, 2);
  make_open(*s, 280.0);
  set_stresses(*s, 1, 100.0, 100.0);
  s->run.method_code = 3;
  for (const double phi : {35.0, 35.0, 25.0, 25.0, 35.0, 5.0}) {
    SCOPED_TRACE(phi);
    s->sub.sublayer_friction_angle(1) = phi;
    compute_tip_resistance(*s);
    EXPECT_EQ(plug_unit(*s, pair_top, 1), 0.8_sp * std::tan((phi - 5.0_sp) / 57.2958_sp) * 100.0);
  }
}

TEST(TipResistance, SandPlugFrictionLimitedBySoilRow) {
  auto s = tip_test_grid(3, 1.0, 1.0, 2);
  make_open(*s, 280.0);
  s->sub.sublayer_friction_angle(1) = 35.0;
  s->sub.sublayer_max_friction(1) = 50.0;
  // Each end is limited on its own: the top reaches 0.4619 * 20 = 9.24 kPa and stays, while the
  // bottom would reach 92.4 kPa and is cut to the 50 kPa of the soil row.
  set_stresses(*s, 1, 20.0, 200.0);
  s->run.method_code = 3;
  compute_tip_resistance(*s);
  EXPECT_NEAR(plug_unit(*s, pair_top, 1), 0.8_sp * std::tan(30.0 / 57.2958_sp) * 20.0, 1.0E-12);
  EXPECT_EQ(plug_unit(*s, pair_bottom, 1), 50.0);
}

TEST(TipResistance, ClayPlugFrictionByAlphaOnTheRemoldedStrength) {
  struct Case {
    double su;
    double stress_bottom;
    double expected;
  };
  auto shared = tip_test_grid(3, 1.0, 1.0);
  make_open(*shared, 11.0);
  shared->sub.sublayer_soil_type(2) = 2.0;
  shared->sub.sublayer_su_remolded(2) = 0.5;
  shared->run.method_code = 4;
  for (const Case c : {
           Case{1.0, 2.0, 0.5 * 0.70711},  // psi 0.5
           Case{4.0, 2.0, 0.5 * 0.42045},  // psi 2
           Case{2.0, 2.0, 0.5 * 0.5},      // psi 1: the first branch
           Case{0.1, 2.0, 0.5 * 1.0},      // alpha capped at 1
           Case{1.0, 0.0, 0.5 * 0.5 * std::pow(1.0 / 1.0E-10_sp, -0.25)},  // stress floored
           Case{0.0, 2.0, 0.5 * 1.0},  // psi floored at 1.0E-10: alpha 1
       }) {
    SCOPED_TRACE(::testing::Message() << "su " << c.su << " stress " << c.stress_bottom);
    auto s = tip_test_grid(3, 1.0, 1.0);
    make_open(*s, 11.0);
    s->sub.sublayer_soil_type(2) = 2.0;
    s->sub.sublayer_su(2) = c.su;
    s->sub.sublayer_su_remolded(2) = 0.5;
    set_stresses(*s, 2, 0.0, c.stress_bottom);
    s->run.method_code = 4;
    compute_tip_resistance(*s);
    EXPECT_NEAR(plug_unit(*s, pair_top, 2), c.expected, 5.0E-6 * c.expected);
    EXPECT_EQ(plug_unit(*s, pair_bottom, 2), plug_unit(*s, pair_top, 2));
    EXPECT_EQ(s->pairs.effective_stress_pair(pair_bottom, 2),
              c.stress_bottom > 0.0 ? c.stress_bottom : 1.0E-10_sp);

    // Computed again on the state of an earlier case, and again with the
    // same strength: the factor is that of the sublayer's strength now.
    shared->sub.sublayer_su(2) = c.su;
    set_stresses(*shared, 2, 0.0, c.stress_bottom);
    for (int call = 0; call < 2; ++call) {
      compute_tip_resistance(*shared);
      EXPECT_EQ(plug_unit(*shared, pair_top, 2), plug_unit(*s, pair_top, 2));
    }
  }
}

TEST(TipResistance, MethodsWithTheirOwnPairUseItInsideThePlug) {
  struct Case {
    int method;
    bool own_pair;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{5, true}, Case{6, true}, Case{7, true},
                       Case{8, true}, Case{3, false}, Case{4, false}, Case{9, false}}) {
    SCOPED_TRACE(c.method);
    auto s = tip_test_grid(3, 1.0, 1.0);
    make_open(*s, 11.0);
    s->sub.sublayer_friction_angle(1) = 30.0;
    s->sub.sublayer_soil_type(2) = 3.0;  // silt goes with clay inside the plug
    s->sub.sublayer_su(2) = 1.0;
    s->sub.sublayer_su_remolded(2) = 0.5;
    set_stresses(*s, 1, 0.0, 0.1);
    set_stresses(*s, 2, 0.1, 2.0);
    // Method 9 has no pair to fill here; it computes the plug friction from the soil values as
    // methods 3 and 4 do.
    if (c.method <= 8) {
      for (const int i : {1, 2}) {
        // Sublayer 2 gets 0.6 at the top and 0.8 at the bottom. The two must differ, or the test
        // could not tell that clay and silt use the top value at both ends.
        s->methods.method_friction_pairs(pair_top, i, static_cast<code>(c.method)) = 0.3 * i;
        s->methods.method_friction_pairs(pair_bottom, i, static_cast<code>(c.method)) = 0.4 * i;
      }
    }
    s->run.method_code = c.method;
    compute_tip_resistance(*s);
    if (c.own_pair) {
      EXPECT_EQ(plug_unit(*s, pair_top, 1), 0.3);
      EXPECT_EQ(plug_unit(*s, pair_bottom, 1), 0.4);
      EXPECT_EQ(plug_unit(*s, pair_top, 2), 0.6);  // the top value at both ends
      EXPECT_EQ(plug_unit(*s, pair_bottom, 2), 0.6);
    } else {
      // Friction angle 30 less 5 gives 25 degrees, and the bottom stress of 0.1 ksf gives about
      // 0.037 ksf.
      EXPECT_NEAR(plug_unit(*s, pair_bottom, 1), 0.8_sp * std::tan(25.0 / 57.2958_sp) * 0.1,
                  1.0E-12);
      EXPECT_NEAR(plug_unit(*s, pair_top, 2), 0.5 * 0.70711, 5.0E-6);
    }
  }
}

// Uniform plug unit friction 0.5 ksf inside an open pipe of Di = 10 in: the
// plug friction grows by 10 * 1.570795 * 1.0 * (0.5 + 0.5) / 12 kips per foot.
std::unique_ptr<engine_state> uniform_plug(int count, double pile_length) {
  // Clay is used because its plug friction is alpha times the remolded strength, so it stays
  // constant with depth once alpha is capped. At the bottom of sublayer 1 psi is 0.01 / 0.1 = 0.1
  // and alpha would be 1.58; deeper down psi falls further and the cap still holds.
  auto s = tip_test_grid(count, 1.0, pile_length);
  make_open(*s, 10.0);
  for (int i = 1; i <= count; ++i) {
    s->sub.sublayer_soil_type(i) = 2.0;
    s->sub.sublayer_su(i) = 0.01;  // alpha 1 at the stresses below
    s->sub.sublayer_su_remolded(i) = 0.5;
  }
  set_stress_gradient(*s, 0.1);
  s->run.method_code = 4;
  return s;
}

TEST(TipResistance, PlugFrictionAccumulatesOverTheInnerPerimeter) {
  auto s = uniform_plug(8, 4.0);
  compute_tip_resistance(*s);
  // 1.570795 is half of pi: the perimeter pi * Di times the mean of the two end values. With 12 in
  // to the foot this is 1.309 kips per foot.
  const double per_foot = 10.0 * 1.570795_sp * 1.0 * (0.5 + 0.5) / 12.0;
  const capacity_work& w = s->capacity_own;
  EXPECT_EQ(w.plug_friction_pair(pair_top, 1), 0.0);
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(w.plug_friction_pair(pair_bottom, i), per_foot * i, 1.0E-12);
    if (i > 1) {
      // The running sum is handed on unchanged from one sublayer to the next, so exact equality is
      // required.
      EXPECT_EQ(w.plug_friction_pair(pair_top, i), w.plug_friction_pair(pair_bottom, i - 1));
    }
  }
  // Without an enhanced end the whole friction from the surface counts at every node.
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(w.node_plug_friction_above(k), 0.0);
    EXPECT_NEAR(w.node_plug_friction_enhanced(k), per_foot * (k - 1), 1.0E-12);
    // The increment is the gain over the node above, and node 1 has none above it.
    EXPECT_NEAR(w.node_plug_friction_increment(k), k == 1 ? 0.0 : per_foot, 1.0E-12);
  }
}

TEST(TipResistance, PlugFrictionInSiFromMillimetres) {
  auto s = tip_test_grid(4, 0.5, 1.5, 2);  // D = 300 mm
  make_open(*s, 250.0);
  for (int i = 1; i <= 4; ++i) {
    s->sub.sublayer_soil_type(i) = 2.0;
    s->sub.sublayer_su(i) = 0.01;  // alpha 1
    s->sub.sublayer_su_remolded(i) = 20.0;
  }
  set_stress_gradient(*s, 10.0);
  s->run.method_code = 4;
  compute_tip_resistance(*s);
  // Dividing by 1000 brings the diameter from mm to m, which gives 7.854 kN per sublayer. Node 4
  // at 1.5 m lies on the bottom of sublayer 3 and so collects three of them.
  const double per_sublayer = 250.0 * 1.570795_sp * 0.5 * (20.0 + 20.0) / 1000.0;  // kN
  EXPECT_NEAR(s->capacity_own.plug_friction_pair(pair_bottom, 3), 3.0 * per_sublayer, 1.0E-12);
  EXPECT_NEAR(s->capacity_own.node_plug_friction_enhanced(4), 3.0 * per_sublayer, 1.0E-12);
}

TEST(TipResistance, UnpluggedOptionRemovesThePlugFriction) {
  auto s = uniform_plug(8, 4.0);
  // The same soil gives 1.309 kips per foot with the default option, so the zeros below come from
  // this setting alone.
  s->run.plug_option = 2;
  compute_tip_resistance(*s);
  const capacity_work& w = s->capacity_own;
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(w.plug_friction_pair(pair_bottom, i), 0.0);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(w.node_plug_friction_enhanced(k), 0.0);
    EXPECT_EQ(w.node_plug_friction_increment(k), 0.0);
  }
}

TEST(TipResistance, EnhancedEndLimitsThePlugFrictionToTheLengthAboveTheTip) {
  auto s = uniform_plug(62, 60.0);
  // The friction counted at a node is that of the last 10 ft above it; what lies higher goes into
  // node_plug_friction_above. The two parts add up to the friction from the surface.
  s->pile.enhanced_end_length = 10.0;
  compute_tip_resistance(*s);
  const double per_foot = 10.0 * 1.570795_sp * 1.0 * (0.5 + 0.5) / 12.0;
  const capacity_work& w = s->capacity_own;
  struct Case {
    int node;
    double above;
    double enhanced;
  };
  for (const Case c : {
           Case{41, 30.0 * per_foot, 10.0 * per_foot},  // node at 40 ft: friction of 30..40 ft
           Case{9, 0.0, 8.0 * per_foot},                // node at 8 ft: all from the surface
           Case{11, 0.0, 10.0 * per_foot},              // exactly one enhanced length deep
           Case{12, 1.0 * per_foot, 10.0 * per_foot},
       }) {
    SCOPED_TRACE(c.node);
    EXPECT_NEAR(w.node_plug_friction_above(c.node), c.above, 1.0E-9);
    EXPECT_NEAR(w.node_plug_friction_enhanced(c.node), c.enhanced, 1.0E-9);
  }
  // From 11 ft to 12 nodes the counted length only slides down: it gains a foot below and loses
  // one above, so the increment is zero. Node 10 at 9 ft is still shallower than 10 ft and gains a
  // whole foot.
  EXPECT_NEAR(w.node_plug_friction_increment(12), 0.0, 1.0E-9);
  EXPECT_NEAR(w.node_plug_friction_increment(10), per_foot, 1.0E-9);
}

TEST(TipResistance, NodeValuesInterpolateTheSublayerEnds) {
  auto s = sand_profile(6, 3.0);
  s->pile.length_increment = 0.5;  // nodes every half sublayer
  s->run.depth_increment = 0.5;
  s->pile.pile_length = 2.0;
  s->run.method_code = 4;
  // Hold the sublayer thicknesses at 1 ft: node k lies at (k - 1) * 0.5 ft.
  for (int i = 1; i <= 6; ++i) {
    s->sub.sublayer_top(i) = i - 1.0;
    s->sub.sublayer_bottom(i) = i;
  }
  store_sublayer_thicknesses(*s);
  compute_tip_resistance(*s);
  const capacity_work& w = s->capacity_own;
  EXPECT_EQ(w.node_plug_tip_force(1), force(*s, pair_top, 1));
  EXPECT_NEAR(w.node_plug_tip_force(2), 0.5 * (force(*s, pair_top, 1) + force(*s, pair_bottom, 1)),
              1.0E-12);
  EXPECT_EQ(w.node_plug_tip_force(3), force(*s, pair_bottom, 1));  // boundary: the upper sublayer
  EXPECT_NEAR(w.node_plug_tip_force(4), 0.5 * (force(*s, pair_top, 2) + force(*s, pair_bottom, 2)),
              1.0E-12);
}

// A battered pile can have nodes below the last sublayer: they take the
// bottom values of the last sublayer.
TEST(TipResistance, NodesBelowTheLastSublayerTakeItsBottomValues) {
  auto s = uniform_plug(3, 5.0);  // nodes down to 5 ft, sublayers to 3 ft
  compute_tip_resistance(*s);
  const capacity_work& w = s->capacity_own;
  for (const int k : {5, 6}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(w.node_plug_tip_force(k), force(*s, pair_bottom, 3));
    EXPECT_EQ(w.node_plug_friction_enhanced(k), w.plug_friction_pair(pair_bottom, 3));
    // Node 4 at 3 ft already has the full friction of the three sublayers, 3.93 kips. Nodes 5 and
    // 6 repeat it, so nothing is gained between them.
    EXPECT_EQ(w.node_plug_friction_increment(k), 0.0);
  }
}

}  // namespace
}  // namespace korvu
