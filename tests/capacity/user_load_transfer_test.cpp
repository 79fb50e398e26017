#include <gtest/gtest.h>

#include "capacity/side_test_grid.h"
#include "engine/capacity/capacity.h"

namespace korvu {
namespace {

using testing::side_test_grid;

// Two sublayers 1 ft thick, pile 2 ft (nodes at 0, 1 and 2 ft), D = 12 in:
// unit friction 0.5 and 1.0 ksf, unit end bearing 20 and 40 ksf.
std::unique_ptr<engine_state> two_layer_user_soil() {
  auto s = side_test_grid(2, 1.0, 2.0);
  s->sub.sublayer_user_friction(1) = 0.5;
  s->sub.sublayer_user_friction(2) = 1.0;
  s->sub.sublayer_user_bearing(1) = 20.0;
  s->sub.sublayer_user_bearing(2) = 40.0;
  return s;
}

TEST(UserLoadTransfer, FrictionOfTheSublayerAboveEachNodeAndItsBearing) {
  auto s = two_layer_user_soil();
  compute_user_load_transfer(*s);
  const double side[] = {0.0, 1.5708, 4.7124};
  const double tip[] = {15.708, 15.708, 31.416};  // node 2 lies on the bottom of sublayer 1
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(s->nodes.user_side_resistance(k), side[k - 1], 1.0E-4);
    EXPECT_NEAR(s->nodes.node_tip_capacity_user(k), tip[k - 1], 1.0E-3);
    EXPECT_DOUBLE_EQ(s->nodes.node_depth(k), k - 1.0);
  }
}

TEST(UserLoadTransfer, LrfdFactorOfTheSublayerBeginningAtTheNode) {
  auto s = two_layer_user_soil();
  s->sub.sublayer_lrfd_friction(2) = 0.5;
  compute_user_load_transfer(*s);
  // The increment from node 1 to node 2 lies in sublayer 1 but takes the
  // factor of sublayer 2, which begins at node 2.
  EXPECT_NEAR(s->nodes.user_side_resistance(2), 0.7854, 1.0E-4);
}

TEST(UserLoadTransfer, TipAreaByPlugOptionAndGivenArea) {
  struct row {
    const char* what;
    int plug_option;
    double tip_area;  // ft2
    double expected_area;
  };
  const row rows[] = {
      {"unplugged open pile: annulus", 2, 0.0, 0.7853975 * (576.0 - 484.0) / 144.0},
      {"computed plug: full section", 0, 0.0, 3.14159},
      {"plugged: full section", 1, 0.0, 3.14159},
      {"given tip area whatever the plug option", 2, 0.5, 0.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = side_test_grid(2, 1.0, 2.0);
    s->pile.outer_diameter = 24.0;
    s->pile.end_inner_diameter = 22.0;
    s->run.plug_option = r.plug_option;
    s->pile.tip_area = r.tip_area;
    s->sub.sublayer_user_bearing(1) = 1.0;
    compute_user_load_transfer(*s);
    EXPECT_NEAR(s->nodes.node_tip_capacity_user(1), r.expected_area, 1.0E-5);
  }
}

TEST(UserLoadTransfer, SiUnitsAndBatteredPile) {
  // SI, D = 500 mm, dz = 0.5 m vertical for a length increment of 1 m along
  // the pile (batter 60 degrees): node 2 at 0.5 m lies on the bottom of sublayer 1.
  auto s = side_test_grid(4, 0.5, 2.0);
  s->run.unit_system = 2;
  s->pile.outer_diameter = 500.0;
  s->pile.length_increment = 1.0;
  s->sub.sublayer_user_friction(1) = 10.0;
  s->sub.sublayer_user_friction(2) = 20.0;
  compute_user_load_transfer(*s);
  const double perimeter = 3.14159 * 0.5;
  EXPECT_NEAR(s->nodes.user_side_resistance(2), 10.0 * 1.0 * perimeter, 1.0E-4);
  EXPECT_NEAR(s->nodes.user_side_resistance(3), (10.0 + 20.0) * perimeter, 1.0E-4);
  EXPECT_DOUBLE_EQ(s->nodes.node_depth(3), 1.0);
}

}  // namespace
}  // namespace korvu
