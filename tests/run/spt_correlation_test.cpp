#include "engine/run/spt_correlation.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvu {
namespace {

constexpr double none = -1.0;  // the chart gives no value: the angle passed in, capped

TEST(FrictionAngleFromSpt, ChartValuesBlendsAndCap) {
  struct row {
    double blow_count;
    double stress;  // psi
    double result;  // degrees, or `none`
    double cap;     // degrees
  };
  const std::vector<row> rows = {
      {1.0, 0.0, 16.0, 30.0},      // 0 psi curve starts at 0 degrees
      {1.0, 10.0, 23.0, 28.75},    // blend towards 30 below N = 6
      {2.0, 0.0, 30.0, 30.0},      // capped: chart 32
      {8.0, 10.0, 32.75, 32.75},   // capped: chart 34
      {10.0, 20.0, 32.0, 32.5},    // s = 20 belongs to the first band
      {20.0, 0.0, 37.5, 37.5},     // capped: chart 45
      {40.0, 30.0, 37.25, 37.25},  // capped: chart 39
      {12.0, 45.0, 30.5, 30.5},    // capped: chart 31.4
      {0.5, 5.0, 13.5, 29.375},    // a(0.5) = 8 blended towards 30
      {6.0, 20.0, 30.0, 30.5},     // 0 psi curve blended to the 20 psi curve
      {6.0, 21.0, 30.0, 30.375},   // middle band, N <= 6
      {8.0, 21.0, 31.0, 31.375},   // middle band, fixed line: 30 + 0.5 * (N - 6)
      {30.0, 0.0, 40.0, 40.0},     // grid point of the cap chart
      {4.0, 0.0, 32.0, 32.0},      // capped: chart 34
      {95.0, 30.0, 39.25, 39.25},  // beyond the chart: 50, capped
      {5.0, 45.0, none, 27.5},     // s >= 40, N <= 10
      {5.0, 40.0, none, 27.5},     // s = 40 belongs to the third band
      {90.0, 30.0, none, 39.25},   // middle band, N = 90
      {95.0, 40.0, none, 38.0},    // s >= 40, N >= 90
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "N " << r.blow_count << ", s " << r.stress);
    if (r.result != none) {
      double angle = 99.0;
      friction_angle_from_spt(angle, r.blow_count, r.stress);
      EXPECT_NEAR(angle, r.result, 1e-9);
      continue;
    }
    for (double in : {20.0, 99.0}) {
      double angle = in;
      friction_angle_from_spt(angle, r.blow_count, r.stress);
      EXPECT_NEAR(angle, in < r.cap ? in : r.cap, 1e-9) << "angle passed in " << in;
    }
  }
}

}  // namespace
}  // namespace korvu
