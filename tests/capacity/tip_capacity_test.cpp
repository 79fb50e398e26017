#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/capacity/capacity.h"
#include "engine/model/sp.h"
#include "tip_test_grid.h"

namespace korvu {
namespace {

using tip_testing::make_open;
using tip_testing::set_stress_gradient;
using tip_testing::tip_test_grid;

// A tip area of 1 ft2 makes the full-section force equal to the unit end bearing.
std::unique_ptr<engine_state> unit_area_grid(int count, double pile_length) {
  auto s = tip_test_grid(count, 1.0, pile_length);
  s->pile.tip_area = 1.0;
  s->run.method_code = 4;
  return s;
}

void set_uniform_bearing(engine_state& s, double q) {
  for (int i = 1; i <= s.run.sublayer_count; ++i) {
    s.pairs.unit_bearing_pair(pair_top, i) = q;
    s.pairs.unit_bearing_pair(pair_bottom, i) = q;
  }
}

// The node values that the tip resistance leaves for the plug decision.
void set_plug_nodes(engine_state& s, std::initializer_list<double> annulus,
                    std::initializer_list<double> increments) {
  int k = 0;
  for (const double a : annulus) s.capacity_own.node_plug_tip_force(++k) = a;
  k = 0;
  for (const double inc : increments) s.capacity_own.node_plug_friction_increment(++k) = inc;
}

TEST(TipCapacity, WindowAverageIsDilutedNearTheSurface) {
  auto s = unit_area_grid(8, 5.0);
  set_uniform_bearing(*s, 60.0);
  compute_tip_capacity(*s);
  struct Case {
    int node;
    double expected;
  };
  // D = 12 in: the window is 1.5 ft above and below the node, 3 ft long.
  for (const Case c : {Case{1, 30.0}, Case{2, 50.0}, Case{3, 60.0}, Case{6, 60.0}}) {
    SCOPED_TRACE(c.node);
    EXPECT_NEAR(s->capacity_own.node_tip_average(c.node), c.expected, 1.0E-9);
    EXPECT_EQ(s->nodes.node_tip_capacity(c.node), s->capacity_own.node_tip_average(c.node));
    EXPECT_EQ(s->methods.plug_state(c.node, code::api), 1);
  }
}

TEST(TipCapacity, WindowInMetresInSi) {
  // D = 400 mm: 0.6 m above and below the node, 1.2 m long; nodes every 0.2 m.
  auto s = tip_test_grid(10, 0.2, 1.2, 2);
  s->pile.outer_diameter = 400.0;
  s->pile.tip_area = 1.0;
  s->run.method_code = 4;
  set_uniform_bearing(*s, 600.0);
  compute_tip_capacity(*s);
  struct Case {
    int node;
    double expected;
  };
  for (const Case c :
       {Case{1, 300.0}, Case{2, 400.0}, Case{3, 500.0}, Case{4, 600.0}, Case{7, 600.0}}) {
    SCOPED_TRACE(c.node);
    EXPECT_NEAR(s->nodes.node_tip_capacity(c.node), c.expected, 1.0E-9);
  }
}

TEST(TipCapacity, WindowIntegratesTheForceLinearlyWithinSublayers) {
  // Force 10 z: the symmetric window of a deep node averages to the force at the node.
  auto s = unit_area_grid(10, 6.0);
  for (int i = 1; i <= 10; ++i) {
    s->pairs.unit_bearing_pair(pair_top, i) = 10.0 * (i - 1);
    s->pairs.unit_bearing_pair(pair_bottom, i) = 10.0 * i;
  }
  s->pile.outer_diameter = 8.0;  // window of 1 ft above and below, ends inside sublayers
  compute_tip_capacity(*s);
  EXPECT_NEAR(s->nodes.node_tip_capacity(4), 30.0, 1.0E-9);
  EXPECT_NEAR(s->nodes.node_tip_capacity(7), 60.0, 1.0E-9);
  // Node 1: (integral of 10 z over 0 .. 1 ft) / 2 ft.
  EXPECT_NEAR(s->nodes.node_tip_capacity(1), 5.0 / 2.0, 1.0E-9);
}

// Six sublayers 1 ft thick with the force 10 i kips in sublayer i and the
// maximum force 100 + i, an 8 in pile (window 1 ft above and below the node)
// 6 ft long: every window end lies on a sublayer boundary, and the window of
// the last node reaches 1 ft below the profile.
TEST(TipCapacity, WindowEndsOnSublayerBoundariesAndBelowTheProfile) {
  auto s = unit_area_grid(6, 6.0);
  s->pile.outer_diameter = 8.0;
  for (int i = 1; i <= 6; ++i) {
    s->pairs.unit_bearing_pair(pair_top, i) = 10.0 * i;
    s->pairs.unit_bearing_pair(pair_bottom, i) = 10.0 * i;
    s->sub.sublayer_max_bearing(i) = 100.0 + i;
  }
  compute_tip_capacity(*s);
  struct Case {
    int node;
    double average;
    double average_max;
  };
  const Case cases[] = {
      {1, 10.0 / 2.0, 101.0 / 2.0},  // window from the surface: diluted
      {2, (10.0 + 20.0) / 2.0, (101.0 + 102.0) / 2.0},
      {3, (20.0 + 30.0) / 2.0, (102.0 + 103.0) / 2.0},
      {6, (50.0 + 60.0) / 2.0, (105.0 + 106.0) / 2.0},  // down to the last bottom
      {7, 60.0, 106.0},  // below the profile: the last sublayer's bottom forces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    EXPECT_EQ(s->capacity_own.node_tip_average(c.node), c.average);
    EXPECT_EQ(s->capacity_own.node_tip_average_max(c.node), c.average_max);
  }
}

// A method's averages are kept for a later tip on the same forces: every
// argument they depend on, changed between two tips of the method, must give
// the averages of a fresh state, and a tip of another method in between must
// not disturb them.
TEST(TipCapacity, KeptAveragesFollowEveryArgument) {
  const auto profile = [] {
    auto s = unit_area_grid(8, 5.0);
    for (int i = 1; i <= 8; ++i) {
      s->pairs.unit_bearing_pair(pair_top, i) = 10.0 * i;
      s->pairs.unit_bearing_pair(pair_bottom, i) = 10.0 * i + 5.0;
      s->sub.sublayer_max_bearing(i) = 70.0;
    }
    return s;
  };
  struct Case {
    const char* change;
    void (*apply)(engine_state&);
  };
  const Case cases[] = {
      {"nothing", [](engine_state&) {}},
      {"a bottom bearing",
       [](engine_state& s) { s.pairs.unit_bearing_pair(pair_bottom, 5) = 1.0; }},
      {"a maximum bearing", [](engine_state& s) { s.sub.sublayer_max_bearing(3) = 20.0; }},
      {"the tip area", [](engine_state& s) { s.pile.tip_area = 2.0; }},
      {"the diameter", [](engine_state& s) { s.pile.outer_diameter = 20.0; }},
      {"the unit system", [](engine_state& s) { s.run.unit_system = 2; }},
      {"the depth increment", [](engine_state& s) { s.run.depth_increment = 0.5; }},
      {"the pile length", [](engine_state& s) { s.pile.pile_length = 3.0; }},
      {"a thickness",
       [](engine_state& s) {
         s.sub.sublayer_thickness(2) = 0.5;
         sum_sublayer_thicknesses(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto kept = profile();
    compute_tip_capacity(*kept);
    kept->run.method_code = 1;  // another method's tip in between
    compute_tip_capacity(*kept);
    kept->run.method_code = 4;
    c.apply(*kept);
    compute_tip_capacity(*kept);
    auto fresh = profile();
    c.apply(*fresh);
    compute_tip_capacity(*fresh);
    for (int k = 1; k <= side_node_count(*fresh); ++k) {  // the nodes a tip writes
      SCOPED_TRACE(k);
      EXPECT_EQ(kept->capacity_own.node_tip_average(k), fresh->capacity_own.node_tip_average(k));
      EXPECT_EQ(kept->capacity_own.node_tip_average_max(k),
                fresh->capacity_own.node_tip_average_max(k));
    }
  }
}

// A window reaching below the last sublayer holds the forces of its bottom
// there, so the average is not diluted by soil that was not built.
TEST(TipCapacity, WindowBelowTheLastSublayerHoldsItsBottomForces) {
  auto s = unit_area_grid(3, 2.0);  // node 3 at 2 ft, window down to 3.5 ft
  set_uniform_bearing(*s, 60.0);
  for (int i = 1; i <= 3; ++i) s->sub.sublayer_max_bearing(i) = 80.0;
  compute_tip_capacity(*s);
  EXPECT_NEAR(s->capacity_own.node_tip_average(3), 60.0, 1.0E-9);
  EXPECT_NEAR(s->capacity_own.node_tip_average_max(3), 80.0, 1.0E-9);
}

TEST(TipCapacity, MaximumBearingOfTheSoilRowsLimitsTheAverage) {
  auto s = unit_area_grid(8, 5.0);
  set_uniform_bearing(*s, 60.0);
  for (int i = 1; i <= 8; ++i) s->sub.sublayer_max_bearing(i) = i <= 3 ? 9999999.0_sp : 24.0;
  compute_tip_capacity(*s);
  const capacity_work& w = s->capacity_own;
  EXPECT_NEAR(w.node_tip_average(6), 24.0, 1.0E-9);  // window 3.5 .. 6.5 ft, all limited
  EXPECT_NEAR(w.node_tip_average_max(6), 24.0, 1.0E-9);
  EXPECT_NEAR(w.node_tip_average(2), 50.0, 1.0E-9);  // window within the unlimited rows
}

TEST(TipCapacity, IcpTakesTheAnnulusForceWhereItExceedsTheFullSection) {
  auto s = unit_area_grid(8, 5.0);
  set_uniform_bearing(*s, 60.0);
  for (int i = 1; i <= 8; ++i) {
    s->pairs.tip_force_pair(pair_top, i) = 90.0;
    s->pairs.tip_force_pair(pair_bottom, i) = 30.0;
  }
  for (const int method : {6, 7}) {
    SCOPED_TRACE(method);
    s->run.method_code = method;
    compute_tip_capacity(*s);
    EXPECT_EQ(s->capacity_own.full_tip_force_pair(pair_top, 4), method == 6 ? 90.0 : 60.0);
    EXPECT_EQ(s->capacity_own.full_tip_force_pair(pair_bottom, 4), 60.0);
  }
}

TEST(TipCapacity, TaperedPileReducesTheTipDiameter) {
  auto s = tip_test_grid(40, 1.0, 35.0);
  s->pile.outer_diameter = 18.0;
  s->pile.stickup_length = 5.0;
  s->pile.taper_angle = 0.5;
  set_uniform_bearing(*s, 10.0);
  s->run.method_code = 4;
  compute_tip_capacity(*s);
  const double tip_diameter = 1.5 - 2.0 * 40.0 * std::tan(0.01745_sp * 0.5);
  EXPECT_NEAR(tip_diameter, 0.80198, 5.0E-6);
  EXPECT_NEAR(s->capacity_own.full_tip_force_pair(pair_top, 3),
              10.0 * 0.7853975_sp * tip_diameter * tip_diameter, 1.0E-12);
}

// Tension in SI: nodes every metre down to 10 m, water table at 4 m.
std::unique_ptr<engine_state> tension_si_pile() {
  auto s = tip_test_grid(12, 1.0, 10.0, 2);
  s->run.load_type = 1;
  s->run.water_table_depth = 4.0;
  s->run.method_code = 4;
  return s;
}

// pi / 4 D^2 squares the diameter before the product; at these diameters the
// other grouping differs in the last bit.
TEST(TipCapacity, CircularAreasSquareTheDiameterFirst) {
  auto s = tip_test_grid(4, 1.0, 2.0, 2);  // D = 300 mm
  set_uniform_bearing(*s, 1.0);
  s->run.method_code = 4;
  compute_tip_capacity(*s);
  EXPECT_EQ(s->capacity_own.full_tip_force_pair(pair_top, 1), 0.7853975_sp * (0.3 * 0.3));

  auto closed = tension_si_pile();  // a closed hollow pipe, node 11 below the water
  closed->pile.outer_diameter = 406.4;
  closed->pile.pile_end_closed = 1;
  closed->pile.constant_area = 0.01;
  compute_tip_capacity(*closed);
  const double full_area = 0.7853975_sp * (406.4 * 406.4) / 1000000.0;
  EXPECT_EQ(closed->nodes.node_tip_capacity(11),
            76.97263_sp * 0.01 * 10.0 - 9.8_sp * full_area * (10.0 - 4.0));
}

// An open pipe, D = 12 in, Di = 11 in, three nodes 1 ft apart, tip area 1 ft2.
std::unique_ptr<engine_state> open_plug(double bearing) {
  auto s = unit_area_grid(6, 2.0);
  make_open(*s, 11.0);
  set_uniform_bearing(*s, bearing);  // Q: node 1 half, node 2 five sixths, node 3 all
  set_plug_nodes(*s, {0.0, 0.0, 100.0}, {0.0, 300.0, 50.0});
  return s;
}

TEST(TipCapacity, PlugDecisionBetweenUnpluggedAndPluggedCapacity) {
  struct Case {
    const char* name;
    double bearing;
    int plug_option;
    std::vector<double> tip;
    std::vector<double> used;
    std::vector<double> slip;
    std::vector<int> state;
  };
  const std::vector<Case> cases = {
      // Node 3: P = 100 + 300 + 50 = 450 > Q = 420: the plug holds and mobilises 20 of 50.
      {"plug governs",
       420.0,
       0,
       {0.0, 300.0, 420.0},
       {0.0, 300.0, 320.0},
       {0.0, 1.0, 1.4},
       {2, 2, 1}},
      // Node 3: P = 450 <= Q = 500: unplugged, the plug slips over the whole step.
      {"unplugged governs",
       500.0,
       0,
       {0.0, 300.0, 450.0},
       {0.0, 300.0, 350.0},
       {0.0, 1.0, 2.0},
       {2, 2, 2}},
      // Node 3: Q = 380 needs less than the friction already used: nothing more slips.
      {"no friction needed",
       380.0,
       0,
       {0.0, 300.0, 380.0},
       {0.0, 300.0, 300.0},
       {0.0, 1.0, 1.0},
       {2, 2, 1}},
      {"plugged option",
       500.0,
       1,
       {250.0, 500.0 * 2.5 / 3.0, 500.0},
       {0.0, 300.0, 350.0},
       {0.0, 1.0, 2.0},
       {1, 1, 1}},
      {"unplugged option",
       420.0,
       2,
       {0.0, 300.0, 450.0},
       {0.0, 300.0, 350.0},
       {0.0, 1.0, 2.0},
       {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = open_plug(c.bearing);
    s->run.plug_option = c.plug_option;
    compute_tip_capacity(*s);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(s->nodes.node_tip_capacity(k), c.tip[k - 1], 1.0E-9);
      EXPECT_NEAR(s->capacity_own.node_plug_friction_used(k), c.used[k - 1], 1.0E-9);
      EXPECT_NEAR(s->nodes.node_plug_slip_length(k), c.slip[k - 1], 1.0E-9);
      EXPECT_EQ(s->methods.plug_state(k, code::api), c.state[k - 1]);
    }
  }
}

TEST(TipCapacity, OpenShaftWithClosedEnhancedEndKeepsEndBearingState) {
  auto s = open_plug(500.0);
  s->pile.end_inner_diameter = 0.0;
  s->pile.enhanced_end_length = 5.0;
  compute_tip_capacity(*s);
  EXPECT_NEAR(s->nodes.node_tip_capacity(3), 450.0, 1.0E-9);  // still the unplugged value
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(s->methods.plug_state(k, code::api), 1);
}

TEST(TipCapacity, TipValueIsCopiedForItsMethodCode) {
  struct Case {
    int method;
    code c;
  };
  for (const Case c : {Case{1, code::fhwa}, Case{2, code::usace}, Case{9, code::user},
                       Case{4, code::api}, Case{6, code::icp_mtd}}) {
    SCOPED_TRACE(c.method);
    auto s = open_plug(500.0);
    s->run.method_code = c.method;
    s->nodes.plug_slip_length_fhwa(1) = -1.0;  // node 1 is never copied
    s->nodes.plug_slip_length_usace(1) = -1.0;
    compute_tip_capacity(*s);
    node_arrays& n = s->nodes;
    EXPECT_EQ(n.node_tip_capacity_fhwa(3), c.method == 1 ? 450.0 : 0.0);
    EXPECT_EQ(n.node_tip_capacity_usace(3), c.method == 2 ? 450.0 : 0.0);
    EXPECT_EQ(n.node_tip_capacity_user(3), c.method == 9 ? 450.0 : 0.0);
    EXPECT_EQ(n.plug_slip_length_fhwa(3), c.method == 1 ? 2.0 : 0.0);
    EXPECT_EQ(n.plug_slip_length_usace(3), c.method == 2 ? 2.0 : 0.0);
    EXPECT_EQ(n.plug_slip_length_fhwa(1), -1.0);
    EXPECT_EQ(n.plug_slip_length_usace(1), -1.0);
    EXPECT_EQ(s->methods.plug_state(3, c.c), 2);
  }
}

TEST(TipCapacity, ClosedPileLeavesTheSlipCopiesAlone) {
  auto s = unit_area_grid(6, 2.0);
  set_uniform_bearing(*s, 60.0);
  s->run.method_code = 1;
  s->nodes.plug_slip_length_fhwa(3) = 7.0;
  compute_tip_capacity(*s);
  EXPECT_EQ(s->nodes.plug_slip_length_fhwa(3), 7.0);
  EXPECT_EQ(s->nodes.node_plug_slip_length(3), 0.0);
  EXPECT_EQ(s->nodes.node_tip_capacity_fhwa(3), 60.0);
  EXPECT_EQ(s->methods.plug_state(3, code::fhwa), 1);
}

// Tension: English steel pipe D = 12 in, no soil bearing, water table at 10 ft.
std::unique_ptr<engine_state> tension_pipe() {
  auto s = tip_test_grid(32, 1.0, 30.0);
  s->run.load_type = 1;
  s->run.water_table_depth = 10.0;
  s->run.method_code = 4;
  return s;
}

TEST(TipCapacity, TensionTakesTheSelfWeightWithBuoyancy) {
  struct Case {
    const char* name;
    double shaft_inner_diameter;
    int closed;
    double constant_area;
    double stickup;
    int node;
    double expected;
  };
  const double open_area = 0.7853975_sp * (144.0 - 121.0) / 144.0;  // 0.12544544 ft2
  for (const Case c : {
           Case{"open pipe above the water", 11.0, 0, 0.0, 0.0, 9, 0.49175},
           Case{"open pipe below the water", 11.0, 0, 0.0, 0.0, 31, 1.68749},
           Case{"open pipe at the water table", 11.0, 0, 0.0, 0.0, 11, 0.49_sp * open_area * 10.0},
           Case{"open pipe with stick-up", 11.0, 0, 0.0, 2.0, 9, 0.49_sp * open_area * 10.0},
           Case{"closed hollow pipe", 11.0, 1, 20.0, 0.0, 31, 1.06149},
           Case{"closed pipe above the water", 11.0, 1, 20.0, 0.0, 9, 0.49_sp * 20.0 / 144.0 * 8.0},
           Case{"open pipe with a constant area", 11.0, 0, 20.0, 0.0, 31,
                0.49_sp * (20.0 / 144.0) * 10.0 + (0.49_sp - 0.0624_sp) * (20.0 / 144.0) * 20.0},
       }) {
    SCOPED_TRACE(c.name);
    auto s = tension_pipe();
    make_open(*s, c.shaft_inner_diameter);
    s->pile.pile_end_closed = c.closed;
    s->pile.constant_area = c.constant_area;
    s->pile.stickup_length = c.stickup;
    compute_tip_capacity(*s);
    EXPECT_NEAR(s->nodes.node_tip_capacity(c.node), c.expected, 5.0E-6);
    EXPECT_EQ(s->capacity_own.node_tip_average(c.node), s->nodes.node_tip_capacity(c.node));
  }
}

TEST(TipCapacity, SelfWeightByPileTypeInSi) {
  struct Case {
    int pile_type;
    double gamma;
  };
  for (const Case c : {Case{2, 7.8543506_sp}, Case{3, 23.563051_sp}, Case{6, 76.97263_sp}}) {
    SCOPED_TRACE(c.pile_type);
    auto s = tension_si_pile();  // D = 300 mm, solid
    s->pile.pile_type = c.pile_type;
    compute_tip_capacity(*s);
    const double area = 0.7853975_sp * (300.0 * 300.0) / 1000000.0;
    EXPECT_NEAR(s->nodes.node_tip_capacity(11),
                c.gamma * area * 4.0 + (c.gamma - 9.8_sp) * area * 6.0, 1.0E-9);
  }
}

TEST(TipCapacity, ShallowWaterTableIsRaisedToOneTenth) {
  struct Case {
    double water_table;
    double stored;
  };
  for (const Case c : {Case{0.0, 0.1_sp}, Case{0.5, 0.1_sp}, Case{1.0, 1.0}, Case{-3.0, 0.1_sp}}) {
    SCOPED_TRACE(c.water_table);
    auto s = tension_pipe();
    s->run.water_table_depth = c.water_table;
    compute_tip_capacity(*s);
    EXPECT_EQ(s->run.water_table_depth, c.stored);
    EXPECT_EQ(s->nodes.node_tip_capacity(1), 0.0);  // node 1 lies above the water
  }
  auto s = tension_pipe();
  s->run.water_table_depth = 0.0;
  compute_tip_capacity(*s);
  const double area = 0.7853975_sp * 144.0 / 144.0;  // solid
  EXPECT_NEAR(s->nodes.node_tip_capacity(2),
              0.49_sp * area * 0.1_sp + (0.49_sp - 0.0624_sp) * area * (1.0 - 0.1_sp), 1.0E-12);
}

TEST(TipCapacity, TensionDecidesThePlugWithCompressionValues) {
  // Compression values give case B at node 3 (P 450 > Q 420); the tip is the
  // self weight, and the plug friction needed is that of the self weight.
  auto s = open_plug(420.0);
  s->run.load_type = 1;
  s->run.method_code = 4;
  compute_tip_capacity(*s);
  const double area = 0.7853975_sp * (144.0 - 121.0) / 144.0;
  const double weight = 0.49_sp * area * 2.0;
  EXPECT_NEAR(s->nodes.node_tip_capacity(3), weight, 1.0E-12);
  EXPECT_EQ(s->methods.plug_state(3, code::api), 1);
  EXPECT_NEAR(s->capacity_own.node_plug_friction_used(3), 300.0, 1.0E-9);  // need < 0
  EXPECT_EQ(s->methods.plug_state(2, code::api), 2);
  EXPECT_NEAR(s->nodes.node_tip_capacity(2), 0.49_sp * area * 1.0, 1.0E-12);
}

TEST(TipCapacity, TensionNeedWithoutPlugIncrementKeepsTheSlipLength) {
  auto s = open_plug(0.0);
  set_plug_nodes(*s, {0.0, 1.0E-3, 1.0E-3}, {0.0, 0.0, 0.0});  // case B, nothing to slip over
  s->run.load_type = 1;
  compute_tip_capacity(*s);
  const double area = 0.7853975_sp * (144.0 - 121.0) / 144.0;
  EXPECT_NEAR(s->capacity_own.node_plug_friction_used(2), 0.49_sp * area - 1.0E-3, 1.0E-12);
  EXPECT_EQ(s->nodes.node_plug_slip_length(2), 0.0);
  EXPECT_TRUE(std::isfinite(s->nodes.node_plug_slip_length(3)));
}

TEST(TipCapacity, OpenPipeInSandPlugsOnceItsFrictionCarriesTheTip) {
  // The whole tip computation of an open pipe under API RP 2A: near the surface
  // the annulus and the little plug friction govern (asterisk), deeper the plug
  // holds and the averaged full-section bearing governs.
  auto s = tip_test_grid(45, 1.0, 40.0);
  make_open(*s, 11.0);
  for (int i = 1; i <= 45; ++i) {
    s->sub.sublayer_friction_angle(i) = 35.0;
    s->sub.sublayer_nq(i) = 20.0;
  }
  set_stress_gradient(*s, 0.06);
  s->run.method_code = 4;
  compute_tip_resistance(*s);
  const capacity_work& w = s->capacity_own;
  bool plugged_seen = false;
  for (int k = 2; k <= 41; ++k) {
    SCOPED_TRACE(k);
    const int state = s->methods.plug_state(k, code::api);
    const double tip = s->nodes.node_tip_capacity(k);
    EXPECT_LE(tip, w.node_tip_average(k) + 1.0E-6);
    if (state == 1) {
      plugged_seen = true;
      EXPECT_EQ(tip, w.node_tip_average(k));
    } else {
      EXPECT_FALSE(plugged_seen);  // once plugged, deeper nodes stay plugged here
      EXPECT_NEAR(tip, w.node_plug_tip_force(k) + w.node_plug_friction_used(k), 1.0E-9);
    }
  }
  EXPECT_EQ(s->methods.plug_state(2, code::api), 2);
  EXPECT_TRUE(plugged_seen);
  EXPECT_GT(s->nodes.node_plug_slip_length(41), 0.0);
  EXPECT_LT(s->nodes.node_plug_slip_length(41), 40.0);
}

}  // namespace
}  // namespace korvu
