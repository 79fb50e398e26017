#include "engine/capacity/side_common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/sp.h"
#include "side_test_grid.h"

namespace korvu {
namespace {

using testing::set_pair;
using testing::side_test_grid;

constexpr double P = 3.14159_sp;  // perimeter of the 12 in pile of the grid, ft
constexpr double big = 9999999.0_sp;
// A negative marker, since the friction and resistance expected here are never below zero. Finding
// it after a run proves that the entry was not written.
constexpr double untouched = -1.0;

// Even without limits this variant fills node_unit_friction_used, with the same values as
// node_unit_friction.
const side_method_options no_limit{
    .slot = flag::ngi, .tension = side_tension::none, .node_limit = side_node_limit::none};
const side_method_options api_like{.slot = flag::api,
                                   .tension = side_tension::every_node,
                                   .node_limit = side_node_limit::kept_apart};
// The carried variant overwrites node_unit_friction with the limited value and leaves
// node_unit_friction_used alone, so a reader of the latter must know which variant ran.
const side_method_options usace_like{.slot = flag::usace,
                                     .tension = side_tension::below_node_1,
                                     .node_limit = side_node_limit::carried};

// Copies nodes 1 to n into a vector that starts at 0, so whole arrays can be compared exactly.
std::vector<double> nodes_of(const node_real& a, int n) {
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) v.push_back(a(k));
  return v;
}

// Only as many nodes as the expected list holds are checked; a short list leaves the deeper nodes
// unverified.
void expect_nodes(const node_real& a, const std::vector<double>& expected, const char* what) {
  SCOPED_TRACE(what);
  for (int k = 1; k <= static_cast<int>(expected.size()); ++k) {
    SCOPED_TRACE("node " + std::to_string(k));
    // Node k is compared with entry k - 1, because the engine arrays start at 1 and the vector at
    // 0.
    EXPECT_DOUBLE_EQ(a(k), expected[k - 1]);
  }
}

TEST(SideCommon, NodeCountAndPerimeter) {
  auto s = side_test_grid(4, 1.0, 3.0);
  // The count is the number of whole increments plus one for the node at the top: 3 / 1 + 1 = 4.
  EXPECT_EQ(side_node_count(*s), 4);
  // Without a margin, rounding just under a whole increment would drop the last node and its
  // resistance.
  s->pile.pile_length = 3.0 - 5.0E-7;  // within the counting margin
  EXPECT_EQ(side_node_count(*s), 4);
  s->pile.pile_length = 0.5;  // shorter than one increment
  EXPECT_EQ(side_node_count(*s), 1);

  // Diameters are in inches here and millimetres in SI, so the divisor changes from 12 to 1000 to
  // give feet or metres. The shortened pi is part of the expected value, which is compared
  // exactly.
  EXPECT_EQ(side_perimeter(*s), 3.14159_sp * 12.0 / 12.0);
  s->run.unit_system = 2;
  s->pile.outer_diameter = 500.0;  // mm
  EXPECT_EQ(side_perimeter(*s), 3.14159_sp * 500.0 / 1000.0);
}

// Sublayers (top, bottom): (1, 2), (5, 6), (8, 9), 1 ft thick; nodes at 0 ... 3 ft.
TEST(SideCommon, NodeFrictionByZeroFrictionDepthAndBoundaries) {
  struct row {
    double zero_friction_depth;
    std::vector<double> f;
  };
  // At 1 ft, node 2 takes 2 from the bottom of sublayer 1, not 5 from the top of sublayer 2. With
  // a zero-friction depth of 1.5 ft, nodes 1 and 2 lie above it and drop to 0, while nodes 3 and 4
  // keep 6 and 9.
  const row rows[] = {
      {0.0, {1, 2, 6, 9}},     // node 1 takes the top of sublayer 1; boundaries the upper bottom
      {5.0E-7, {1, 2, 6, 9}},  // within the margin: node 1 keeps its friction
      {1.0E-5, {0, 2, 6, 9}},
      {1.0, {0, 2, 6, 9}},  // a node at the zero-friction depth keeps its friction
      {1.5, {0, 0, 6, 9}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("zero_friction_depth " + std::to_string(r.zero_friction_depth));
    auto s = side_test_grid(3, 1.0, 3.0);
    set_pair(*s, 1, 1, 2);
    set_pair(*s, 2, 5, 6);
    set_pair(*s, 3, 8, 9);
    s->pile.zero_friction_depth = r.zero_friction_depth;
    accumulate_side_resistance(*s, no_limit);
    expect_nodes(s->nodes.node_unit_friction, r.f, "node_unit_friction");
    expect_nodes(s->nodes.node_unit_friction_used, r.f, "node_unit_friction_used");
    expect_nodes(s->nodes.node_depth, {0, 1, 2, 3}, "node_depth");
    // Plain trapezoids; the first below the zero-friction depth starts from 0.
    for (int k = 2; k <= 4; ++k) {
      SCOPED_TRACE("increment " + std::to_string(k));
      // Entries k - 2 and k - 1 are the nodes at the two ends of increment k. For a zero-friction
      // depth of 1.0, increment 2 is 0.5 (0 + 2) P = P.
      EXPECT_DOUBLE_EQ(s->nodes.side_resistance_increment(k),
                       0.5_sp * (r.f[k - 2] + r.f[k - 1]) * 1.0 * P);
    }
    // No pile lies above node 1, so its increment and its cumulative resistance are zero.
    EXPECT_EQ(s->nodes.side_resistance_increment(1), 0.0);
    EXPECT_EQ(s->nodes.node_side_resistance(1), 0.0);
  }
}

TEST(SideCommon, NodeInsideASublayerIsInterpolatedByCumulatedThickness) {
  // Sublayers 2 ft thick, nodes every 1 ft.
  auto s = side_test_grid(2, 2.0, 3.0);
  // The vertical node step and the step along the pile are separate inputs. Both are set to 1 ft
  // because this pile is vertical and its nodes are closer than the 2 ft sublayers.
  s->run.depth_increment = 1.0;
  s->pile.length_increment = 1.0;
  set_pair(*s, 1, 1, 3);
  set_pair(*s, 2, 10, 20);
  accumulate_side_resistance(*s, no_limit);
  // Node 2 lies halfway down sublayer 1, (1 + 3) / 2 = 2. Node 3 is on the boundary and takes 3,
  // and node 4 lies halfway down sublayer 2, (10 + 20) / 2 = 15.
  expect_nodes(s->nodes.node_unit_friction, {1, 2, 3, 15}, "node_unit_friction");
}

TEST(SideCommon, BatteredPileIncrementsRunAlongThePile) {
  // Vertical node step 0.5 ft, 1 ft along the pile: each increment is 1 ft x P.
  auto s = side_test_grid(4, 0.5, 2.0);
  // The node count follows the length along the pile, 2 / 1 + 1 = 3, while depths advance by 0.5
  // ft. Using the vertical step for the shaft area would halve every increment.
  s->pile.length_increment = 1.0;
  for (int i = 1; i <= 4; ++i) set_pair(*s, i, 1, 1);
  accumulate_side_resistance(*s, no_limit);
  expect_nodes(s->nodes.node_depth, {0, 0.5, 1.0}, "node_depth");
  expect_nodes(s->nodes.node_side_resistance, {0, P, 2 * P}, "node_side_resistance");
}

// Friction 2 everywhere; node maxima (big, 1, 1, big).
TEST(SideCommon, NodeLimitVariants) {
  struct row {
    const char* name;
    side_method_options options;
    std::vector<double> increment;
    std::vector<double> f;
    std::vector<double> used;
  };
  // In the carried row, increment 3 has raw 0.5 (1 + 2) P = 1.5 P and is cut to its limit P, after
  // which node 3 also becomes 1. Increment 4 then starts from 1 and gives 1.5 P. Kept apart,
  // increment 4 still uses friction 2 at both ends and gives 2 P.
  const row rows[] = {
      {"none", no_limit, {0, 2 * P, 2 * P, 2 * P}, {2, 2, 2, 2}, {2, 2, 2, 2}},
      // the limited friction of node 2 and 3 enters the next trapezoid
      {"carried",
       usace_like,
       {0, 2 * P, P, 1.5 * P},
       {2, 1, 1, 2},
       {untouched, untouched, untouched, untouched}},
      // the friction stays unlimited; the limit binds only where both maxima are low
      {"kept apart", api_like, {0, 2 * P, P, 2 * P}, {2, 2, 2, 2}, {2, 1, 1, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = side_test_grid(4, 1.0, 3.0);
    for (int i = 1; i <= 4; ++i) set_pair(*s, i, 2, 2);
    s->sub.sublayer_max_friction(2) = 1.0;
    s->sub.sublayer_max_friction(3) = 1.0;
    // Filled beforehand so that the carried row can show the array is not written at all.
    for (int k = 1; k <= 4; ++k) s->nodes.node_unit_friction_used(k) = untouched;
    accumulate_side_resistance(*s, r.options);
    expect_nodes(s->nodes.side_resistance_increment, r.increment, "increment");
    expect_nodes(s->nodes.node_unit_friction, r.f, "node_unit_friction");
    expect_nodes(s->nodes.node_unit_friction_used, r.used, "node_unit_friction_used");
    if (r.options.node_limit != side_node_limit::none) {
      expect_nodes(s->capacity_own.node_max_friction, {big, 1, 1, big}, "node_max_friction");
      // The limit of an increment is the trapezoid of its two node maxima. One huge maximum makes
      // it huge, which is why increments 2 and 4 are not cut although one of their ends is limited
      // to 1.
      expect_nodes(s->capacity_own.increment_limit,
                   {0, 0.5_sp * (big + 1) * P, P, 0.5_sp * (1 + big) * P}, "increment_limit");
    }
  }
}

// Friction 1 over 1 ft gives a raw increment of P, and both node maxima are chosen so that the
// limit is P minus the excess. An excess of 0.5E-6 leaves the raw value in place and 2.0E-6
// switches to the limit, so rounding noise does not count as a limited increment.
TEST(SideCommon, LimitBindsOnlyBeyondTheMargin) {
  struct row {
    double excess;  // raw - limit, kips
    bool limited;
  };
  for (const row r : {row{0.5E-6, false}, row{2.0E-6, true}}) {
    SCOPED_TRACE(r.excess);
    auto s = side_test_grid(2, 1.0, 1.0);
    set_pair(*s, 1, 1, 1);
    const double max = 1.0 - r.excess / P;
    s->sub.sublayer_max_friction(1) = max;
    s->sub.sublayer_max_friction(2) = max;
    accumulate_side_resistance(*s, api_like);
    const double limit = 0.5_sp * (max + max) * 1.0 * P;
    // The result is exactly one of the two values; the margin decides between them and is not
    // added to either.
    EXPECT_EQ(s->nodes.side_resistance_increment(2), r.limited ? limit : P);
  }
}

TEST(SideCommon, TensionFactorByVariant) {
  struct row {
    const char* name;
    int load_type;
    side_tension tension;
    std::vector<double> f;
  };
  // The factor needs load_type 1 as well as a variant that uses it: the compression row asks for
  // every node and stays unscaled.
  const row rows[] = {
      {"compression", 0, side_tension::every_node, {1, 2, 3}},
      {"tension, none", 1, side_tension::none, {1, 2, 3}},
      {"tension, below node 1", 1, side_tension::below_node_1, {1, 2 * 0.7, 3 * 0.7}},
      {"tension, every node", 1, side_tension::every_node, {1 * 0.7, 2 * 0.7, 3 * 0.7}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = side_test_grid(2, 1.0, 2.0);
    // Sublayer 1 ends at 2 and sublayer 2 begins at 2, so the friction is 1, 2, 3 whichever side a
    // boundary node reads.
    set_pair(*s, 1, 1, 2);
    set_pair(*s, 2, 2, 3);
    s->run.load_type = r.load_type;
    s->run.tension_factor = 0.7;
    side_method_options options = no_limit;
    options.tension = r.tension;
    accumulate_side_resistance(*s, options);
    expect_nodes(s->nodes.node_unit_friction, r.f, "node_unit_friction");
  }
}

// Friction 1 everywhere, LRFD factors 1.0, 0.5, 0.8: the increment ending at
// node k takes the factor of sublayer k, the one that begins there.
TEST(SideCommon, LrfdFactorAndMethodSlotByOutputOption) {
  struct row {
    int option;
    std::vector<double> slot;
  };
  // Each raw increment is P. Option 0 stores the unfactored sums P and 2 P, option 1 the factored
  // sums 0.5 P and 1.3 P, and option 2 leaves the slot alone. Node 1 of the slot is not written
  // under these options.
  const row rows[] = {
      {0, {untouched, P, 2 * P}},
      {1, {untouched, 0.5 * P, 0.5 * P + P * 0.8}},
      {2, {untouched, untouched, untouched}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("lrfd_output_option " + std::to_string(r.option));
    auto s = side_test_grid(3, 1.0, 2.0);
    for (int i = 1; i <= 3; ++i) set_pair(*s, i, 1, 1);
    s->sub.sublayer_lrfd_friction(2) = 0.5;
    s->sub.sublayer_lrfd_friction(3) = 0.8;
    s->run.lrfd_output_option = r.option;
    for (int k = 1; k <= 3; ++k) s->methods.method_side_resistance(k, flag::usace) = untouched;
    accumulate_side_resistance(*s, usace_like);
    std::vector<double> slot;
    for (int k = 1; k <= 3; ++k) slot.push_back(s->methods.method_side_resistance(k, flag::usace));
    // This comparison is exact, so the expected sums are written in the same order as the running
    // total.
    EXPECT_EQ(slot, r.slot);
    // The node array holds the factored sums whatever the option says.
    expect_nodes(s->nodes.node_side_resistance, {0, 0.5 * P, 0.5 * P + P * 0.8},
                 "node_side_resistance");
    EXPECT_DOUBLE_EQ(s->nodes.node_side_resistance_factored(3), 0.5 * P + P * 0.8);
    // Other slots are left alone.
    EXPECT_EQ(s->methods.method_side_resistance(2, flag::api), 0.0);
  }
}

// Two sublayers, nodes down to 3 ft: node 3 is numbered above sublayer_count
// and node 4 lies below the last sublayer.
TEST(SideCommon, NodesBeyondTheBuiltSublayers) {
  auto s = side_test_grid(2, 1.0, 3.0);
  set_pair(*s, 1, 1, 1);
  set_pair(*s, 2, 5, 6);
  s->sub.sublayer_max_friction(2) = 4.0;
  s->sub.sublayer_lrfd_friction(2) = 0.5;
  // Reading these entries would show at once: the limit of increment 3 would fall to 0.5 (4 +
  // 0.25) P = 2.125 P, and the factor 9 would inflate the sum.
  s->sub.sublayer_max_friction(3) = 0.25;  // never built: must not be read
  s->sub.sublayer_lrfd_friction(3) = 9.0;
  accumulate_side_resistance(*s, api_like);
  // Node 4 lies below the last sublayer and holds its bottom friction, 6. Node 3 is the bottom of
  // sublayer 2.
  expect_nodes(s->nodes.node_unit_friction, {1, 1, 6, 6}, "node_unit_friction");
  expect_nodes(s->capacity_own.node_max_friction, {big, 4, 4, 4}, "node_max_friction");
  expect_nodes(s->nodes.node_unit_friction_used, {1, 1, 4, 4}, "node_unit_friction_used");
  // Increment 3 is 0.5 (1 + 6) P = 3.5 P, below its limit of 4 P. Increment 4 has raw 6 P and is
  // cut to 4 P.
  expect_nodes(s->nodes.side_resistance_increment, {0, P, 3.5 * P, 4 * P}, "increment");
  // The factor of sublayer 2 serves the deeper nodes too: 0.5 P, then + 1.75 P, then + 2 P.
  expect_nodes(s->nodes.node_side_resistance, {0, 0.5 * P, 2.25 * P, 4.25 * P},
               "node_side_resistance");
}

// Sublayers 0.1, 0.2 and 0.7 ft thick, their bottoms summed as the sublayer
// builder leaves them (0.1, 0.30000000000000004, 1.0): the search by depth
// on every boundary, within the margin of 1.0E-6 above and beyond it, on the
// last bottom and below the profile.
TEST(SideCommon, SublayerSearchByCumulatedThickness) {
  auto s = side_test_grid(3, 1.0, 1.0);
  const double tops[] = {0.0, 0.1, 0.1 + 0.2};
  const double bottoms[] = {0.1, 0.1 + 0.2, 0.1 + 0.2 + 0.7};
  for (int i = 1; i <= 3; ++i) {
    s->sub.sublayer_top(i) = tops[i - 1];
    s->sub.sublayer_bottom(i) = bottoms[i - 1];
  }
  store_sublayer_thicknesses(*s);
  set_pair(*s, 1, 0, 1);
  set_pair(*s, 2, 10, 30);
  set_pair(*s, 3, 100, 170);
  const double b2 = s->capacity_own.cumulated_thickness(2);
  const double b3 = s->capacity_own.cumulated_thickness(3);
  struct Case {
    double z;
    int j;
    bool below_last;
    double value;
  };
  const Case cases[] = {
      {-0.5, 1, false, -5.0},              // above the surface: sublayer 1, its line extended
      {0.0, 1, false, 0.0},                // the surface
      {0.1, 1, false, 1.0},                // a boundary belongs to the upper sublayer
      {0.1 + 5.0E-7, 1, false, 1.000005},  // within the margin still
      {0.1 + 2.0E-6, 2, false, 10.0002},   // beyond it: the sublayer below
      {0.2, 2, false, 20.0},
      {b2, 2, false, 30.0},
      {0.65, 3, false, 135.0},
      {b3, 3, false, 170.0},               // the bottom of the last sublayer
      {b3 + 5.0E-7, 3, false, 170.00005},  // within the margin of the last bottom
      {b3 + 2.0E-6, 3, true, 170.0},       // below the profile: the last bottom value
      {25.0, 3, true, 170.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.z));
    const sublayer_at_depth at = find_sublayer_at_depth(*s, c.z);
    EXPECT_EQ(at.j, c.j);
    EXPECT_EQ(at.below_last, c.below_last);
    EXPECT_EQ(at.cumulated, s->capacity_own.cumulated_thickness(c.j));
    EXPECT_NEAR(pair_value_at_depth(*s, s->pairs.unit_friction_pair, c.z), c.value, 1.0E-9);
  }
}

// The sums follow the grid that the thicknesses were last stored for: a run
// with twice as many sublayers of half the thickness finds its own.
TEST(SideCommon, SublayerSumsFollowTheLatestGrid) {
  auto s = side_test_grid(4, 1.0, 3.0);
  EXPECT_EQ(find_sublayer_at_depth(*s, 1.5).j, 2);
  s->run.sublayer_count = 8;
  for (int i = 1; i <= 8; ++i) {
    s->sub.sublayer_top(i) = 0.5 * (i - 1);
    s->sub.sublayer_bottom(i) = 0.5 * i;
  }
  store_sublayer_thicknesses(*s);
  EXPECT_EQ(s->sub.sublayer_thickness(8), 0.5);
  EXPECT_EQ(find_sublayer_at_depth(*s, 1.5).j, 3);
  EXPECT_EQ(find_sublayer_at_depth(*s, 3.9).j, 8);
  EXPECT_TRUE(find_sublayer_at_depth(*s, 4.1).below_last);
}

// The sublayers of the node depths are kept between calls: each change of
// what they were found for (the grid, the node count, the increment, the
// offset) finds them again, and every answer is the search's own.
TEST(SideCommon, NodeDepthSublayersFollowWhatTheyWereFoundFor) {
  auto s = side_test_grid(6, 1.0, 4.0);
  node_depth_positions kept{};
  const auto expect_searched = [&](int n, double offset) {
    const auto& at = node_depth_sublayers(*s, kept, n, offset);
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(k);
      const sublayer_at_depth found =
          find_sublayer_at_depth(*s, (k - 1) * s->run.depth_increment + offset);
      EXPECT_EQ(at(k).j, found.j);
      EXPECT_EQ(at(k).cumulated, found.cumulated);
      EXPECT_EQ(at(k).below_last, found.below_last);
    }
  };
  struct Step {
    const char* change;
    int n;
    double offset;
    void (*apply)(engine_state&);
  };
  const Step steps[] = {
      {"first", 5, 0.0, [](engine_state&) {}},
      {"offset", 5, 1.5, [](engine_state&) {}},
      {"node count", 7, 1.5, [](engine_state&) {}},
      {"increment", 7, 1.5, [](engine_state& g) { g.run.depth_increment = 0.5; }},
      {"grid of another count", 7, 1.5,
       [](engine_state& g) {
         g.run.sublayer_count = 12;
         for (int i = 1; i <= 12; ++i) {
           g.sub.sublayer_top(i) = 0.5 * (i - 1);
           g.sub.sublayer_bottom(i) = 0.5 * i;
         }
         store_sublayer_thicknesses(g);
       }},
      {"the same grid cut short", 7, 1.5,
       [](engine_state& g) {
         g.run.sublayer_count = 8;  // the first eight sums stay, the depths below 4 ft leave
         store_sublayer_thicknesses(g);
       }},
      {"offset again", 7, 2.5, [](engine_state&) {}},
      {"grid of the same count", 7, 2.5,
       [](engine_state& g) {
         g.sub.sublayer_bottom(1) = 2.5;  // sublayer 1 now holds the first node
         g.sub.sublayer_thickness(1) = 2.5;
         sum_sublayer_thicknesses(g);
       }},
      {"fewer sublayers searched on the same sums", 7, 2.5,
       [](engine_state& g) { g.run.sublayer_count = 6; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply(*s);
    expect_searched(step.n, step.offset);
  }
}

// A pile shorter than one increment has no trapezoid, yet node 1 must still get its friction, its
// limited friction and a zero resistance. Entries of node 2 must stay as they were.
TEST(SideCommon, PileOfOneNode) {
  auto s = side_test_grid(2, 1.0, 0.5);
  set_pair(*s, 1, 1, 1);
  s->sub.sublayer_max_friction(1) = 0.5;
  s->nodes.node_side_resistance(1) = untouched;
  s->nodes.node_side_resistance(2) = untouched;
  s->nodes.node_side_resistance_factored(2) = untouched;
  s->methods.method_side_resistance(2, flag::api) = untouched;
  accumulate_side_resistance(*s, api_like);
  EXPECT_EQ(s->nodes.node_unit_friction(1), 1.0);
  EXPECT_EQ(s->nodes.node_unit_friction_used(1), 0.5);
  EXPECT_EQ(s->nodes.node_side_resistance(1), 0.0);
  EXPECT_EQ(s->nodes.node_side_resistance(2), untouched);
  EXPECT_EQ(s->nodes.node_side_resistance_factored(2), untouched);
  EXPECT_EQ(s->methods.method_side_resistance(2, flag::api), untouched);
}

// Depends on both the node number and the stored depth, so node depths must be set before the
// callback runs. With depth still 0, node 2 would give 2 ft instead of 3.
double perimeter_of_node_number(const engine_state& s, int k) {
  return static_cast<double>(k) + s.nodes.node_depth(k);
}

TEST(SideCommon, MethodOwnArraysAndPerimeterPerNode) {
  auto s = side_test_grid(2, 1.0, 2.0);
  pair_real pairs{};
  node_real f{}, node_max{}, increments{}, limits{}, resistance{};
  pairs(pair_top, 1) = 1;
  pairs(pair_bottom, 1) = 1;
  pairs(pair_top, 2) = 1;
  pairs(pair_bottom, 2) = 1;
  s->run.lrfd_output_option = 1;
  s->sub.sublayer_max_friction(2) = 0.5;
  side_method_options options = usace_like;
  options.slot = flag::fhwa;
  // The options hold pointers to these local arrays, which must outlive the call. The pairs are
  // input; the other arrays receive results.
  options.unit_friction_pairs = &pairs;
  options.node_unit_friction = &f;
  options.node_max_friction = &node_max;
  options.increments = &increments;
  options.increment_limits = &limits;
  options.side_resistance = &resistance;
  options.perimeter_at_node = perimeter_of_node_number;
  accumulate_side_resistance(*s, options);

  // P(2) = 2 + 1 = 3 ft, P(3) = 3 + 2 = 5 ft.
  expect_nodes(f, {1, 0.5, 0.5}, "own node friction");
  // There is no sublayer 3, so node 3 takes the maximum of sublayer 2.
  expect_nodes(node_max, {big, 0.5, 0.5}, "own node maxima");
  // Node 2: raw 3 kips; node 3: raw 0.5 (0.5 + 1) 5 = 3.75 above the limit 2.5.
  expect_nodes(increments, {0, 3, 2.5}, "own increments");
  expect_nodes(limits, {0, 0.5_sp * (big + 0.5) * 3, 2.5}, "own limits");
  expect_nodes(resistance, {0, 3, 5.5}, "own cumulative");
  EXPECT_EQ(s->methods.method_side_resistance(3, flag::fhwa), 5.5);
  // The factored array has no replacement among the options set here, so the common one is still
  // written. It equals the plain sum 3 + 2.5.
  EXPECT_EQ(s->nodes.node_side_resistance_factored(3), 5.5);
  // The common arrays are not written.
  EXPECT_EQ(nodes_of(s->nodes.node_unit_friction, 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(nodes_of(s->nodes.node_side_resistance, 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(nodes_of(s->nodes.side_resistance_increment, 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(nodes_of(s->capacity_own.node_max_friction, 3), std::vector<double>(3, 0.0));
}

}  // namespace
}  // namespace korvu
