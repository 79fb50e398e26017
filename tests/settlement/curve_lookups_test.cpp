#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/settlement/load_settlement_solver.h"
#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::settlement_case;

// Three analysis curves 12 in apart from 12 in below the head (a stick-up of
// 1 ft), each rising linearly from (0, 0) to (1 in, tmax) and flat after.
void set_three_curves(engine_state& s) {
  tz_curve_set& c = s.settlement_own.curves;
  c.tz_curve_count = 3;
  const double tmax[] = {0.0, 10.0, 20.0};
  for (int k = 1; k <= 3; ++k) {
    c.tz_curve_depth(k) = 12.0 * k;
    for (int p = 1; p <= 10; ++p) {
      c.tz_movement(p, k) = p == 1 ? 0.0 : 1.0 + (p - 2);
      c.tz_load_transfer(p, k) = p == 1 ? 0.0 : tmax[k - 1];
    }
  }
}

TEST(TzLoadTransferAt, ScansTheCurvesByDepthAndTheirPointsByMovement) {
  settlement_case c;
  engine_state& s = c.s();
  set_three_curves(s);
  struct Case {
    double y;
    double w;
    double t;
  };
  const Case cases[] = {
      {6.0, 1.0, 0.0},                        // above the first curve: in the stick-up
      {12.0, 1.0, 0.0},                       // on curve 1
      {24.0, 0.5, 5.0},                       // on curve 2, half-way up its first segment
      {24.0, 1.0, 10.0},                      // on a point
      {30.0, 1.0, 15.0},                      // between curves 2 and 3
      {30.0, 0.5, 7.5},  {36.0, 50.0, 20.0},  // beyond the last point: the last point's load
      {48.0, 1.0, 20.0},                      // below the last curve: the last curve
      {24.0, -0.1, 0.0},                      // a movement before the first point: its load
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.y) + " " + ::testing::PrintToString(row.w));
    EXPECT_NEAR(tz_load_transfer_at(s, row.y, row.w), row.t, 1e-12);
  }
}

// The scan stops at the first curve from `first` on that lies at y or
// deeper, or at the last curve; a caller asking for rising depths may start
// where the previous scan stopped.
TEST(TzCurveScanStop, StopsAtTheFirstCurveAtOrBelowTheDepth) {
  settlement_case c;
  engine_state& s = c.s();
  set_three_curves(s);  // curves at 12, 24 and 36 in
  struct Case {
    double y;
    int first;
    int k;
  };
  const Case cases[] = {
      {6.0, 1, 1},                 // above the first curve
      {12.0, 1, 1},                // on the first curve
      {18.0, 1, 2},                // between curves 1 and 2
      {24.0, 1, 2},                // on curve 2
      {24.0, 2, 2},                // the same, starting where a shallower scan stopped
      {30.0, 2, 3}, {36.0, 1, 3},  // on the last curve
      {48.0, 1, 3},                // below the last curve: the last
      {48.0, 3, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.y) + " from " + ::testing::PrintToString(row.first));
    const int k = tz_curve_scan_stop(s.settlement_own.curves, row.y, row.first);
    EXPECT_EQ(k, row.k);
    tz_depth_lookup lookup = tz_lookup_at_depth(s.settlement_own.curves, k, row.y);
    EXPECT_EQ(tz_load_transfer(lookup, 1.0), tz_load_transfer_at(s, row.y, 1.0));
  }
}

// A segment's look-ups carry the scans of its curves: through movements
// that rise, fall back, hit points, leave the curve and are not a number,
// on curves whose movements rise, fall (a negative movement factor) or
// hold a point that is not a number, each t is that of scans from the first
// points.
TEST(TzLoadTransferFrom, CarriedScansGiveTheLoadsOfScansFromTheFirstPoints) {
  settlement_case c;
  engine_state& s = c.s();
  set_three_curves(s);
  tz_curve_set& curves = s.settlement_own.curves;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int p = 1; p <= 10; ++p) {  // falling, each point with a load of its own
    curves.tz_movement(p, 1) = -0.5 * (p - 1);
    curves.tz_load_transfer(p, 1) = p;
  }
  curves.tz_movement(4, 3) = nan;
  const double movements[] = {0.0,  0.25, 0.5, 1.0, 2.5, 2.4,  3.0, 1.5, 20.0,
                              -1.0, 0.5,  nan, 9.0, 0.0, -3.0, 4.0, 4.0, 0.75};
  for (const double y : {18.0, 30.0, 36.0}) {
    SCOPED_TRACE(y);
    const int k = tz_curve_scan_stop(curves, y, 1);
    tz_depth_lookup carried = tz_lookup_at_depth(curves, k, y);
    for (const double w : movements) {
      SCOPED_TRACE(w);
      tz_depth_lookup fresh = tz_lookup_at_depth(curves, k, y);
      const double expected = tz_load_transfer(fresh, w);
      const double t = tz_load_transfer(carried, w);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(t));
      } else {
        EXPECT_EQ(t, expected);
      }
    }
  }
}

TEST(QwLoadAt, InterpolatesThePointsAndHoldsTheLastLoad) {
  settlement_case c;
  engine_state& s = c.s();
  qw_curve& q = s.settlement_own.tip_curve;
  q.qw_point_count = 10;
  for (int p = 1; p <= 10; ++p) {
    q.qw_movement(p) = 0.1 * (p - 1);
    q.qw_load(p) = p <= 5 ? 100.0 * (p - 1) : 400.0;
  }
  struct Case {
    double w0;
    double load;
  };
  for (const Case row : {Case{0.05, 50.0}, Case{0.2, 200.0}, Case{0.35, 350.0}, Case{0.6, 400.0},
                         Case{5.0, 400.0}}) {
    SCOPED_TRACE(row.w0);
    EXPECT_NEAR(qw_load_at(s, row.w0), row.load, 1e-9);
  }
}

TEST(QwLoadAt, PointsAtOneMovementGiveTheLoadOfTheLaterPoint) {
  settlement_case c;
  engine_state& s = c.s();
  qw_curve& q = s.settlement_own.tip_curve;
  q.qw_point_count = 10;
  for (int p = 1; p <= 10; ++p) {
    q.qw_movement(p) = 0.0;  // a movement factor of 0
    q.qw_load(p) = 10.0 * p;
  }
  EXPECT_EQ(qw_load_at(s, 0.0), 20.0);
  EXPECT_EQ(qw_load_at(s, 0.3), 100.0);
}

TEST(SectionAeAt, InterpolatesTheSectionsAndExtendsTheEndLines) {
  settlement_case c;
  engine_state& s = c.s();
  pile_sections& p = s.settlement_own.sections;
  p.section_count = 3;
  p.section_depth(1) = 12.0;
  p.section_ae(1) = 1.0E6;
  p.section_depth(2) = 120.0;
  p.section_ae(2) = 2.0E6;
  p.section_depth(3) = 240.0;
  p.section_ae(3) = 4.0E6;
  struct Case {
    double x;
    double ae;
  };
  for (const Case row :
       {Case{0.0, 1.0E6 - 1.0E6 * 12.0 / 108.0}, Case{12.0, 1.0E6}, Case{66.0, 1.5E6},
        Case{120.0, 2.0E6}, Case{180.0, 3.0E6}, Case{240.0, 4.0E6}, Case{300.0, 5.0E6}}) {
    SCOPED_TRACE(row.x);
    EXPECT_NEAR(section_ae_at(s, row.x), row.ae, 1e-6);
  }
}

}  // namespace
}  // namespace korvu
