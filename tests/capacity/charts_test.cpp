/*
 * Pins down how the pile-capacity charts are read: exact ordinates at breakpoints, straight lines
 * between them, end values held outside the table, and blending between the curves of a
 * two-parameter chart. The one-parameter functions run as rows through a shared checker, whose
 * tolerance argument decides between exact and approximate comparison. The two-parameter chart and
 * the generic look-ups loop over small local case lists, and the generic ones use made-up tables
 * so that their results can be worked out by hand.
 */
#include "engine/capacity/charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/model/sp.h"

namespace korvu {
namespace {

// The chart name serves only the failure trace; the function under test is called through f, so a
// new row must keep the two in step.
struct one_parameter_case {
  const char* chart;
  std::function<double(double)> f;
  double x;
  double expected;
};

void check_cases(std::initializer_list<one_parameter_case> cases, double tolerance) {
  for (const one_parameter_case& c : cases) {
    SCOPED_TRACE(std::string(c.chart) + "(" + std::to_string(c.x) + ")");
    // A tolerance of exactly 0 selects strict equality, which is why the rows of such calls write
    // their fractional ordinates with the _sp suffix.
    if (tolerance == 0.0) {
      EXPECT_EQ(c.f(c.x), c.expected);
    } else {
      EXPECT_NEAR(c.f(c.x), c.expected, tolerance);
    }
  }
}

// The abscissas, such as 17.5 and 31.25, are exact in binary, so each look-up lands on its
// breakpoint and no interpolation error can excuse a difference.
TEST(Charts, BreakpointYieldsItsOrdinateExactly) {
  check_cases(
      {
          {"fhwa_bearing_factor_nq", fhwa_bearing_factor_nq, 30.0, 30.0_sp},
          {"fhwa_bearing_factor_nq", fhwa_bearing_factor_nq, 17.5, 6.2_sp},
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, 36.0, 56.0_sp},
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, 50.0, 415.1_sp},
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, 5.0, 1.6_sp},
          {"api_limit_unit_friction", api_limit_unit_friction, 25.0, 1.7_sp},
          {"api_bearing_factor_nq", api_bearing_factor_nq, 35.0, 50.0_sp},
          {"fhwa_limit_unit_toe_resistance", fhwa_limit_unit_toe_resistance, 31.25, 11.25_sp},
          {"fhwa_limit_unit_toe_resistance", fhwa_limit_unit_toe_resistance, 43.75, 368.8_sp},
      },
      0.0);
}

TEST(Charts, LinearBetweenPoints) {
  check_cases(
      {
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, 31.0, 26.5},
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, 42.5, 144.0},
          {"fhwa_bearing_factor_nq", fhwa_bearing_factor_nq, 31.25, 36.5},
          {"fhwa_limit_unit_toe_resistance", fhwa_limit_unit_toe_resistance, 36.875, 99.4},
          {"fhwa_limit_unit_toe_resistance", fhwa_limit_unit_toe_resistance, 38.125, 138.5},
          {"api_bearing_factor_nq", api_bearing_factor_nq, 27.5, 30.0},
          {"api_limit_unit_friction", api_limit_unit_friction, 22.5, 1.55},
      },
      1.0E-5);
}

// Beyond either end the nearest ordinate is held, not extrapolated: the USACE factor at 60 is the
// 415.1 that it has at 50. No arithmetic is involved, so equality is exact.
TEST(Charts, ClampedOutsideTheTable) {
  check_cases(
      {
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, -3.0, 1.0_sp},
          {"usace_bearing_factor_nq", usace_bearing_factor_nq, 60.0, 415.1_sp},
          {"fhwa_bearing_factor_nq", fhwa_bearing_factor_nq, 10.0, 4.8_sp},
          {"fhwa_bearing_factor_nq", fhwa_bearing_factor_nq, 50.0, 475.0_sp},
          {"fhwa_limit_unit_toe_resistance", fhwa_limit_unit_toe_resistance, 29.0, 6.66_sp},
          {"fhwa_limit_unit_toe_resistance", fhwa_limit_unit_toe_resistance, 44.0, 368.8_sp},
          {"api_bearing_factor_nq", api_bearing_factor_nq, 10.0, 8.0_sp},
          {"api_bearing_factor_nq", api_bearing_factor_nq, 40.0, 50.0_sp},
          {"api_limit_unit_friction", api_limit_unit_friction, 40.0, 2.4_sp},
          {"api_limit_unit_friction", api_limit_unit_friction, 0.0, 1.0_sp},
      },
      0.0);
}

TEST(Charts, ToeCoefficientBlendsBetweenRatioCurves) {
  struct Case {
    double phi;
    double ratio;
    double expected;
  };
  // At phi 30 the curves labelled 20 and 30 give 0.58 and 0.52, so ratio 25 gives 0.55. Ratio 37.5
  // gives 0.505, midway between 0.52 and the 0.49 of the last curve.
  for (const Case c : {
           Case{30.0, 25.0, 0.55},     // halfway between the 20 and 30 curves
           Case{30.0, 10.0, 0.58},     // first curve alone
           Case{30.0, 20.0, 0.58},     // on the first label
           Case{30.0, 30.0, 0.52},     // on an inner label: that curve exactly
           Case{30.0, 60.0, 0.49},     // last curve alone
           Case{30.0, 37.5, 0.505},    // halfway between the 30 and 45 curves
           Case{42.5, 33.0, 0.78},     // all curves meet
           Case{19.0, 20.0, 0.365},    // clamped below the angles
           Case{46.0, 30.0, 0.8},      // clamped above the angles
           Case{25.0, 40.0, 0.34167},  // linear in the ratio, not its logarithm
           Case{21.5, 20.0, 0.3955},   // between angles on one curve
       }) {
    SCOPED_TRACE(testing::Message() << "phi " << c.phi << " ratio " << c.ratio);
    // The expected values have at most five decimals, so the tolerance is half a unit of the
    // fifth.
    EXPECT_NEAR(fhwa_toe_coefficient_alpha(c.phi, c.ratio), c.expected, 5.0E-6);
  }
  EXPECT_EQ(fhwa_toe_coefficient_alpha(30.0, 30.0), 0.520_sp);
  // A ratio without meaning gives no value rather than a curve beyond the chart.
  EXPECT_TRUE(std::isnan(fhwa_toe_coefficient_alpha(30.0, std::nan(""))));
}

// The common rule on a table of its own, as the other charts of the system use it.
TEST(Charts, CommonLookUpOnAnyTable) {
  // Uneven spacing and a fall followed by a rise show that the right segment is used: 1.5 gives 10
  // - 0.5 * 10 = 5, and 3 gives 0.5 * 8 = 4.
  static constexpr double xs[] = {1.0, 2.0, 4.0};
  static constexpr double ys[] = {10.0, 0.0, 8.0};
  const chart_table table{xs, ys};
  struct Case {
    double x;
    double expected;
  };
  for (const Case c : {Case{0.5, 10.0}, Case{1.0, 10.0}, Case{1.5, 5.0}, Case{2.0, 0.0},
                       Case{3.0, 4.0}, Case{4.0, 8.0}, Case{9.0, 8.0}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(chart_value(table, c.x), c.expected);
  }

  // Each curve is flat, so the result depends on the label alone. At 5.5 the fraction is (5.5 - 1)
  // / (10 - 1) = 0.5, hence 50; interpolating on the logarithm would give about 74.
  static constexpr double curve_low[] = {0.0, 0.0, 0.0};
  static constexpr double curve_high[] = {100.0, 100.0, 100.0};
  static constexpr double labels[] = {1.0, 10.0, 100.0};
  static constexpr chart_table curves[] = {{xs, curve_low}, {xs, curve_high}, {xs, curve_low}};
  const chart_curves chart{labels, curves};
  for (const Case c : {Case{0.0, 0.0}, Case{5.5, 50.0}, Case{10.0, 100.0}, Case{55.0, 50.0},
                       Case{100.0, 0.0}, Case{1000.0, 0.0}}) {
    SCOPED_TRACE(c.x);
    // Here the case's x is the curve parameter, while the abscissa stays at 3.
    EXPECT_NEAR(chart_value_between_curves(chart, 3.0, c.x), c.expected, 1.0E-12);
  }
}

// The clay adhesion factor changes its exponent at psi = 1 without a jump and
// never exceeds 1 for soft clay (small psi).
TEST(Charts, ApiClayAdhesionFactor) {
  // The values follow 0.5 / sqrt(psi) up to 1 and 0.5 / psi^0.25 above: 0.64 gives 0.5 / 0.8 =
  // 0.625 and 16 gives 0.5 / 2 = 0.25. At 0.25 the formula just reaches 1; at 0.04 it would give
  // 2.5 and is capped.
  check_cases(
      {
          {"api_clay_adhesion_factor", api_clay_adhesion_factor, 0.04, 1.0},
          {"api_clay_adhesion_factor", api_clay_adhesion_factor, 0.25, 1.0},
          {"api_clay_adhesion_factor", api_clay_adhesion_factor, 0.64, 0.625},
          {"api_clay_adhesion_factor", api_clay_adhesion_factor, 1.0, 0.5},
          {"api_clay_adhesion_factor", api_clay_adhesion_factor, 16.0, 0.25},
      },
      1.0E-12);
}

}  // namespace
}  // namespace korvu
