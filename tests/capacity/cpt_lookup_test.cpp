#include "engine/capacity/cpt_lookup.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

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

}  // namespace
}  // namespace korvu
