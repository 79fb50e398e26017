/*
 * Pins the FHWA chart functions to known readings: adhesion factors, delta/phi ratios, K-delta
 * coefficients and the correction factor. Most tests list rows of a description, a deferred chart
 * call and the expected reading, and pass them to one helper that compares them within a shared
 * tolerance. The rows sit on curves, between curves and beyond their ends, where the nearest end
 * is held instead of extrapolating. Pile types outside the table are compared directly with the
 * nearest valid type.
 */
#include "engine/capacity/fhwa_charts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvu {
namespace {

// A chart of two arguments, with the row's description for the trace.
struct chart_case {
  const char* what;
  // Held as a callable so that the chart is evaluated inside the loop of check, under the row's
  // trace, and not while the list is being built.
  std::function<double()> value;
  double expected;
};

// The list must not be kept after the call: the array behind it dies with the calling statement.
// The tolerance is absolute.
void check(std::initializer_list<chart_case> cases, double tolerance) {
  for (const chart_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A mismatch is recorded without leaving the loop, so the remaining rows still run.
    EXPECT_NEAR(c.value(), c.expected, tolerance);
  }
}

TEST(FhwaAdhesionCharts, BlendInStrengthAndPenetrationRatio) {
  check(
      {
          {"case 3, su 2.25, ratio below 10",
           [] { return fhwa_adhesion_factor_case3(2.25, 5.0, 1); }, 0.5655},
          {"case 3, su 2.25, ratio 25 (halfway to the ratio-40 curve)",
           [] { return fhwa_adhesion_factor_case3(2.25, 25.0, 1); }, 0.683},
          {"case 3, SI su 107.73 kPa = 2.25 ksf, ratio 25",
           [] { return fhwa_adhesion_factor_case3(107.73, 25.0, 2); }, 0.683},
          {"case 2, su 1.25, ratio 15", [] { return fhwa_adhesion_factor_case2(1.25, 15.0, 1); },
           0.543},
          {"case 1, su 2.5, ratio 15 (blend 10-20)",
           [] { return fhwa_adhesion_factor_case1(2.5, 15.0, 1); }, 0.9375},
          {"case 1, su 2.5, ratio 30 (blend 20-40)",
           [] { return fhwa_adhesion_factor_case1(2.5, 30.0, 1); }, 0.6875},
          {"case 1, su 2.5, ratio 20 reads the middle curve",
           [] { return fhwa_adhesion_factor_case1(2.5, 20.0, 1); }, 0.875},
      },
      1.0E-4);
}

// Strength and ratio are held independently at their last values. Case 3 gives 0.299 both at su
// 4.5 with ratio 40 and at su 6 with ratio 50.
TEST(FhwaAdhesionCharts, ClampedBeyondTheLastStrengthAndRatio) {
  check(
      {
          {"case 1, su 6, ratio 50", [] { return fhwa_adhesion_factor_case1(6.0, 50.0, 1); }, 0.4},
          {"case 2, su 6, ratio 50", [] { return fhwa_adhesion_factor_case2(6.0, 50.0, 1); }, 0.54},
          {"case 2, su 6, ratio 20", [] { return fhwa_adhesion_factor_case2(6.0, 20.0, 1); }, 0.54},
          {"case 3, su 6, ratio 50", [] { return fhwa_adhesion_factor_case3(6.0, 50.0, 1); },
           0.299},
          {"case 3, su 4.5, ratio 40", [] { return fhwa_adhesion_factor_case3(4.5, 40.0, 1); },
           0.299},
      },
      1.0E-6);
}

TEST(FhwaAdhesionCharts, ZeroStrengthReadsTheFirstPoint) {
  check(
      {
          {"case 1, ratio 30", [] { return fhwa_adhesion_factor_case1(0.0, 30.0, 1); }, 1.0},
          {"case 3, ratio 5", [] { return fhwa_adhesion_factor_case3(0.0, 5.0, 1); }, 1.0},
          {"case 3, ratio 60", [] { return fhwa_adhesion_factor_case3(0.0, 60.0, 1); }, 1.0},
          {"case 2, ratio 5", [] { return fhwa_adhesion_factor_case2(0.0, 5.0, 1); }, 0.70},
          {"case 2, ratio 20", [] { return fhwa_adhesion_factor_case2(0.0, 20.0, 1); }, 0.97},
          {"case 2, ratio 35", [] { return fhwa_adhesion_factor_case2(0.0, 35.0, 1); }, 0.97},
      },
      1.0E-6);
}

// The pile type selects a curve and V is the position along it, held at both ends. Type 6 reads
// 0.98 at V 0.6 and at V 1.3.
TEST(FhwaDeltaPhiChart, OneCurvePerPileType) {
  check(
      {
          {"type 1, V 0.35", [] { return fhwa_delta_phi_ratio(0.35, 1); }, 0.376},
          {"type 5, V 1.5", [] { return fhwa_delta_phi_ratio(1.5, 5); }, 1.183},
          {"type 2, V 0.01 reads the first point", [] { return fhwa_delta_phi_ratio(0.01, 2); },
           0.404},
          {"type 7, V 0 reads the first point", [] { return fhwa_delta_phi_ratio(0.0, 7); }, 0.643},
          {"type 6, V 0.6", [] { return fhwa_delta_phi_ratio(0.6, 6); }, 0.98},
          {"type 6, V 1.3", [] { return fhwa_delta_phi_ratio(1.3, 6); }, 0.98},
          {"type 3, V 5 reads the last point", [] { return fhwa_delta_phi_ratio(5.0, 3); }, 0.914},
          {"type 4, V 0.52", [] { return fhwa_delta_phi_ratio(0.52, 4); }, 0.699},
      },
      1.0E-6);
}

TEST(FhwaDeltaPhiChart, PileTypeOutsideTheInputRangeStaysOnTheTable) {
  // The input admits types 1 to 7 only; others must not read past the curves.
  EXPECT_EQ(fhwa_delta_phi_ratio(0.5, 0), fhwa_delta_phi_ratio(0.5, 1));
  // Exact equality is intended, because both calls should read the same curve at the same V.
  EXPECT_EQ(fhwa_delta_phi_ratio(0.5, 8), fhwa_delta_phi_ratio(0.5, 7));
}

TEST(FhwaKDeltaCharts, BlendLinearInDisplacedVolume) {
  check(
      {
          {"phi 30, omega 0, V 0.55 (halfway 0.1-1)", [] { return fhwa_k_delta_phi30(0.0, 0.55); },
           1.0},
          {"phi 30, omega 0, V 5.5 (halfway 1-10, not in log V)",
           [] { return fhwa_k_delta_phi30(0.0, 5.5); }, 1.3},
          {"phi 30, omega 2.5 beyond the last point", [] { return fhwa_k_delta_phi30(2.5, 0.55); },
           6.494},
          {"phi 30, omega 0, V 0.05 reads the V 0.1 curve",
           [] { return fhwa_k_delta_phi30(0.0, 0.05); }, 0.85},
          {"phi 30, omega 0, V 20 reads the V 10 curve",
           [] { return fhwa_k_delta_phi30(0.0, 20.0); }, 1.45},
          {"phi 25, omega 0.7, V 1", [] { return fhwa_k_delta_phi25(0.7, 1.0); }, 1.711},
          {"phi 35, omega 0.25, V 10", [] { return fhwa_k_delta_phi35(0.25, 10.0); }, 3.72},
          {"phi 35, omega 0.15, V 0.1", [] { return fhwa_k_delta_phi35(0.15, 0.1); }, 1.735},
          {"phi 40, omega 0.1, V 1", [] { return fhwa_k_delta_phi40(0.1, 1.0); }, 6.352},
          {"phi 40, omega 0.05, V 5.5", [] { return fhwa_k_delta_phi40(0.05, 5.5); },
           0.5 * (4.676 + 5.67)},
          {"phi 40, negative omega holds the first point",
           [] { return fhwa_k_delta_phi40(-1.0, 0.1); }, 1.7},
      },
      1.0E-5);
}

// The factor depends on both arguments: at phi 38, raising delta/phi from 1.2 to 1.3 lifts it from
// 1.07 to 1.085.
TEST(FhwaCorrectionFactorChart, BlendsBetweenDeltaPhiCurves) {
  check(
      {
          {"delta/phi 0.7, phi 32", [] { return fhwa_correction_factor_cf(0.7, 32.0); }, 0.8625},
          {"delta/phi 1.2, phi 38", [] { return fhwa_correction_factor_cf(1.2, 38.0); }, 1.07},
          {"delta/phi 1.3, phi 38", [] { return fhwa_correction_factor_cf(1.3, 38.0); }, 1.085},
          {"delta/phi 0.1, phi 30", [] { return fhwa_correction_factor_cf(0.1, 30.0); }, 0.58},
          {"delta/phi 2, phi 50", [] { return fhwa_correction_factor_cf(2.0, 50.0); }, 1.16},
          {"delta/phi 0.2, phi 10", [] { return fhwa_correction_factor_cf(0.2, 10.0); }, 0.83},
      },
      1.0E-6);
}

}  // namespace
}  // namespace korvu
