#include "engine/capacity/cpt_lookup.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/model/state.h"

namespace korvu {
namespace {

void fill(cpt_table& cpt, std::initializer_list<std::pair<double, double>> points) {
  cpt.cpt_point_count = static_cast<int>(points.size());
  int j = 0;
  for (const auto& [depth, qc] : points) {
    ++j;
    cpt.cpt_depth(j) = depth;
    cpt.cpt_qc(j) = qc;
  }
}

TEST(CptLookup, EmptyTableGivesZero) {
  auto s = make_fresh_state();
  s->cpt.cpt_qc(1) = 5000.0;  // left over beyond the count: not read
  EXPECT_EQ(cpt_qc_at_depth(s->cpt, 3.0), 0.0);
  s->cpt.cpt_point_count = -1;
  EXPECT_EQ(cpt_qc_at_depth(s->cpt, 3.0), 0.0);
}

TEST(CptLookup, PiecewiseLinearClampedAtBothEnds) {
  auto s = make_fresh_state();
  fill(s->cpt, {{0.0, 20000.0}, {5.0, 40000.0}, {10.0, 60000.0}});
  s->cpt.cpt_depth(4) = 20.0;  // beyond the count: not read
  s->cpt.cpt_qc(4) = 1.0;
  struct Case {
    double z;
    double expected;
  };
  for (const Case c :
       {Case{-1.0, 20000.0}, Case{0.0, 20000.0}, Case{2.5, 30000.0}, Case{5.0, 40000.0},
        Case{7.5, 50000.0}, Case{10.0, 60000.0}, Case{12.0, 60000.0}}) {
    SCOPED_TRACE(c.z);
    EXPECT_EQ(cpt_qc_at_depth(s->cpt, c.z), c.expected);
  }
}

TEST(CptLookup, SinglePointHoldsEverywhere) {
  auto s = make_fresh_state();
  fill(s->cpt, {{4.0, 1500.0}});
  EXPECT_EQ(cpt_qc_at_depth(s->cpt, 0.0), 1500.0);
  EXPECT_EQ(cpt_qc_at_depth(s->cpt, 9.0), 1500.0);
}

// The interval ends at the first point at or below z, so the step never
// divides by zero or a negative depth difference.
TEST(CptLookup, UnsortedDepthsInterpolateOverThePrecedingPoint) {
  auto s = make_fresh_state();
  fill(s->cpt, {{0.0, 100.0}, {10.0, 200.0}, {5.0, 900.0}, {20.0, 400.0}});
  EXPECT_EQ(cpt_qc_at_depth(s->cpt, 5.0), 150.0);  // first interval, 0..10
  // 15 ft: the first point at or below is j = 4 (20 ft), interpolated from j = 3 (5 ft).
  EXPECT_EQ(cpt_qc_at_depth(s->cpt, 15.0), 400.0 - 5.0 * (400.0 - 900.0) / 15.0);
}

// Over depths that never decrease the look-up halves the table; it must
// stop at the interval the scan from the first point stops at, also where
// depths repeat, at every point, between points, beyond both ends and for a
// depth that is not a number.
TEST(CptLookup, HalvingAnOrderedTableFindsTheIntervalOfTheScan) {
  auto s = make_fresh_state();
  cpt_table& cpt = s->cpt;
  cpt.cpt_point_count = 41;
  for (int j = 1; j <= cpt.cpt_point_count; ++j) {
    cpt.cpt_depth(j) = 0.5 * ((j + 1) / 3);  // each depth three times, the first two
    cpt.cpt_qc(j) = 1000.0 + 37.0 * ((j * 7) % 11);
  }
  note_cpt_depth_order(cpt);
  ASSERT_TRUE(cpt.cpt_depths_in_order);
  cpt_table scanned = cpt;
  scanned.cpt_depths_in_order = false;
  std::vector<double> depths = {-1.0, std::nan(""), 7.5, 100.0};
  for (int j = 1; j <= cpt.cpt_point_count; ++j) {
    depths.push_back(cpt.cpt_depth(j));
    depths.push_back(cpt.cpt_depth(j) + 0.2);
    depths.push_back(std::nextafter(cpt.cpt_depth(j), -1.0));
  }
  // A position carried from depth to depth, down the table and back up
  // (the list jumps around), gives the answers of a look-up without one.
  cpt_position carried;
  for (const double z : depths) {
    SCOPED_TRACE(z);
    const double halved = cpt_qc_at_depth(cpt, z);
    const double scan = cpt_qc_at_depth(scanned, z);
    const double walked = cpt_qc_at_depth(cpt, z, carried);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(halved), std::bit_cast<std::uint64_t>(scan));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(walked), std::bit_cast<std::uint64_t>(scan));
  }
}

TEST(CptLookup, TheOrderOfTheDepthsIsNotedOverThePointsOnly) {
  auto s = make_fresh_state();
  fill(s->cpt, {{0.0, 1.0}, {5.0, 2.0}, {5.0, 3.0}});
  s->cpt.cpt_depth(4) = 1.0;  // beyond the count: not read
  note_cpt_depth_order(s->cpt);
  EXPECT_TRUE(s->cpt.cpt_depths_in_order);
  s->cpt.cpt_depth(2) = 6.0;
  note_cpt_depth_order(s->cpt);
  EXPECT_FALSE(s->cpt.cpt_depths_in_order);
  s->cpt.cpt_depth(2) = std::nan("");
  note_cpt_depth_order(s->cpt);
  EXPECT_FALSE(s->cpt.cpt_depths_in_order);
}

}  // namespace
}  // namespace korvu
