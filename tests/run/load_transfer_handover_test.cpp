#include "engine/run/load_transfer_handover.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace korvu {
namespace {

// Three nodes over two sublayers (node 3 reads sublayer 2); LRFD bearing
// factors 1.0 and 0.8; every store holds a value that names it.
std::unique_ptr<engine_state> stored_state() {
  auto s = make_fresh_state();
  s->run.node_count = 3;
  s->run.sublayer_count = 2;
  s->sub.sublayer_lrfd_bearing(1) = 1.0;
  s->sub.sublayer_lrfd_bearing(2) = 0.8;
  node_arrays& n = s->nodes;
  method_results& m = s->methods;
  for (int k = 1; k <= 3; ++k) {
    for (int slot = 1; slot <= 9; ++slot) {
      m.method_side_resistance(k, static_cast<flag>(slot)) = 100 * slot + k;
      m.method_node_unit_friction(k, static_cast<flag>(slot)) = slot + k / 10.0;
    }
    n.node_tip_capacity_fhwa(k) = 10 + k;
    n.node_tip_capacity_usace(k) = 20 + k;
    n.tip_factored_copy(k) = 30 + k;
    n.node_tip_capacity_user(k) = 40 + k;
    m.user_side_saved(k) = 500 + k;
    m.user_tip_saved(k) = 50 + k;
    n.node_side_resistance(k) = -1;
    n.node_tip_capacity(k) = -1;
    n.node_unit_friction_used(k) = -1;
  }
  return s;
}

TEST(HandOverTzMethod, CopiesTheStoredValuesOfTheTzMethod) {
  struct row {
    int tz_method;
    double side;  // at node k: side + k
    double tip;   // factored, at node k: tip + k
  };
  const std::vector<row> rows = {
      {1, 100, 10}, {2, 200, 20}, {3, 300, 30}, {4, 400, 40}, {5, 500, 50},
      {6, 600, 40}, {7, 700, 40}, {8, 800, 40}, {9, 900, 40},
  };
  const double factor[] = {1.0, 0.8, 0.8};  // node 3 reads sublayer 2
  for (const row& r : rows) {
    SCOPED_TRACE(r.tz_method);
    auto s = stored_state();
    s->run.tz_method = r.tz_method;
    hand_over_tz_method(*s);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_DOUBLE_EQ(s->nodes.node_side_resistance(k), r.side + k) << k;
      EXPECT_DOUBLE_EQ(s->nodes.node_tip_capacity(k), (r.tip + k) / factor[k - 1]) << k;
      EXPECT_DOUBLE_EQ(s->nodes.node_unit_friction_used(k), r.tz_method + k / 10.0) << k;
    }
  }
}

TEST(HandOverTzMethod, CopiesNothingForAnUnknownMethodOrNoNodes) {
  for (int tz : {0, 10}) {
    SCOPED_TRACE(tz);
    auto s = stored_state();
    s->run.tz_method = tz;
    hand_over_tz_method(*s);
    EXPECT_EQ(s->nodes.node_side_resistance(1), -1.0);
    EXPECT_EQ(s->nodes.node_tip_capacity(3), -1.0);
    EXPECT_EQ(s->nodes.node_unit_friction_used(2), -1.0);
  }
  auto s = stored_state();
  s->run.tz_method = 1;
  s->run.node_count = 0;
  hand_over_tz_method(*s);
  EXPECT_EQ(s->nodes.node_side_resistance(1), -1.0);
}

TEST(StoreTzValues, StoresEachMethodsUnitFriction) {
  auto s = stored_state();
  node_arrays& n = s->nodes;
  for (int k = 1; k <= 3; ++k) {
    n.fhwa_node_unit_friction(k) = 1.5;
    n.node_unit_friction(k) = 2.5;
    n.lambda_node_unit_friction(k) = 3.5;
    n.node_unit_friction_used(k) = 4.5;
    n.user_side_resistance(k) = 7 + k;
    n.node_tip_capacity(k) = 60 + k;
  }
  s->sub.sublayer_user_friction(1) = 0.25;
  s->sub.sublayer_user_friction(2) = 0.75;
  s->run.tz_method = 7;
  for (flag f : {flag::user, flag::fhwa, flag::usace, flag::lambda, flag::api, flag::ngi}) {
    store_tz_values(*s, f);
  }
  const method_results& m = s->methods;
  EXPECT_EQ(m.method_node_unit_friction(2, flag::fhwa), 1.5);
  EXPECT_EQ(m.method_node_unit_friction(2, flag::usace), 2.5);
  EXPECT_EQ(m.method_node_unit_friction(2, flag::lambda), 3.5);
  EXPECT_EQ(m.method_node_unit_friction(2, flag::api), 4.5);
  EXPECT_EQ(m.method_node_unit_friction(2, flag::ngi), 4.5);
  EXPECT_EQ(m.method_node_unit_friction(3, flag::icp_mtd), 7.3);  // not run: kept
  // The user method: friction of the sublayer at the node (node 3: the last sublayer).
  EXPECT_EQ(m.method_node_unit_friction(1, flag::user), 0.25);
  EXPECT_EQ(m.method_node_unit_friction(3, flag::user), 0.75);
  EXPECT_EQ(m.user_side_saved(3), 10.0);
  EXPECT_EQ(m.user_tip_saved(3), 43.0);
  // API RP 2A and NGI are not the t-z method: the user tip stays.
  EXPECT_EQ(n.node_tip_capacity_user(2), 42.0);

  store_tz_values(*s, flag::icp_mtd);
  EXPECT_EQ(n.node_tip_capacity_user(2), 62.0);
  EXPECT_EQ(m.user_tip_saved(2), 42.0);  // the user method keeps its own tip
}

}  // namespace
}  // namespace korvu
