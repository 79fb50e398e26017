/*
 * Checks the ten-point t-z curves that the clay and sand generators write into the engine state,
 * the depth multipliers applied to them, and build_tz_curve, which picks the form by soil code. A
 * test stores the maximum friction (and, for the USACE sand form, the friction angle) in the curve
 * set, calls a generator, then reads the points back from the same curve number. Method 2 selects
 * the USACE forms; the fixture's method 4 gives the forms scaled by a peak movement. Multipliers
 * act on a curve already generated, so the order is generate, then apply.
 */
#include "engine/settlement/tz_curves.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::settlement_case;
using points = std::array<double, 10>;

// Copies the curve's points 1 to 10 into elements 0 to 9, so that a whole curve can be compared
// with a braced list.
points movements(const engine_state& s, int k) {
  points z{};
  for (int p = 1; p <= 10; ++p) z[p - 1] = s.settlement_own.curves.tz_movement(p, k);
  return z;
}

points loads(const engine_state& s, int k) {
  points t{};
  for (int p = 1; p <= 10; ++p) t[p - 1] = s.settlement_own.curves.tz_load_transfer(p, k);
  return t;
}

void expect_points(const points& actual, const points& expected, double tolerance) {
  for (int p = 0; p < 10; ++p) {
    // Reports the curve's own point number, which is one more than the array index.
    SCOPED_TRACE(p + 1);
    EXPECT_NEAR(actual[p], expected[p], tolerance);
  }
}

TEST(TzCurveClay, UsaceFormIsAFixedTableThatIgnoresPeakAndResidual) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  // The loads are fractions of this maximum, so it must be stored before the call: point 3 is 0.38
  // * 10 = 3.8.
  s.settlement_own.curves.tz_max_friction(3) = 10.0;
  // If the arguments were used, point 6 would move to 0.7 in and the tail would drop to 2.0
  // instead of 9.3.
  generate_tz_curve_clay(s, 3, 0.7, 0.2);
  expect_points(movements(s, 3), {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0}, 1e-7);
  expect_points(loads(s, 3), {0, 1.8, 3.8, 7.9, 9.7, 10.0, 9.7, 9.3, 9.3, 9.3}, 1e-6);

  c.make_si();
  // make_si leaves the method at 2, so the same table is written again over curve 3, now with its
  // inches divided by 39.37.
  generate_tz_curve_clay(s, 3, 0.7, 0.2);
  EXPECT_NEAR(s.settlement_own.curves.tz_movement(10, 3), 10.0 / 39.37, 1e-7);
  EXPECT_NEAR(s.settlement_own.curves.tz_movement(2, 3), 0.01 / 39.37, 1e-9);
}

TEST(TzCurveClay, ScaledFormSoftensToTheResidualRatio) {
  settlement_case c;
  engine_state& s = c.s();
  s.settlement_own.curves.tz_max_friction(1) = 10.0;
  generate_tz_curve_clay(s, 1, 0.2, 0.7);
  // Movements are fixed multiples of the peak: point 2 is 0.16 * 0.2 = 0.032 and point 10 is 20 *
  // 0.2 = 4.0. Point 6 is the peak itself, and from point 7 on the load stays at 0.7 * 10.
  expect_points(movements(s, 1), {0, 0.032, 0.062, 0.114, 0.16, 0.2, 0.4, 0.6, 1.0, 4.0}, 1e-7);
  expect_points(loads(s, 1), {0, 3.0, 5.0, 7.5, 9.0, 10.0, 7.0, 7.0, 7.0, 7.0}, 1e-6);
}

TEST(TzCurveClay, MissingPeakAndResidualTakeOnePercentOfTheDiameterAndNineTenths) {
  settlement_case c;  // outer diameter 12 in: zpk 0.12 in
  engine_state& s = c.s();
  s.settlement_own.curves.tz_max_friction(1) = 10.0;
  // Zero stands for a value not given. The peak becomes 0.01 * 12 = 0.12 in, which puts point 10
  // at 20 * 0.12 = 2.4 in, and the residual load becomes 0.9 * 10 = 9.0.
  generate_tz_curve_clay(s, 1, 0.0, 0.0);
  EXPECT_NEAR(s.settlement_own.curves.tz_movement(6, 1), 0.12, 1e-7);
  EXPECT_NEAR(s.settlement_own.curves.tz_movement(10, 1), 2.4, 1e-6);
  for (int p = 7; p <= 10; ++p)
    EXPECT_NEAR(s.settlement_own.curves.tz_load_transfer(p, 1), 9.0, 1e-6);
}

TEST(TzCurveSand, ScaledFormRisesToThePeakAndStays) {
  settlement_case c;
  engine_state& s = c.s();
  s.settlement_own.curves.tz_max_friction(1) = 4.0;
  // The sand form takes no residual ratio: it uses the clay form's multiples up to the peak, then
  // holds the full 4.0.
  generate_tz_curve_sand(s, 1, 0.1);
  expect_points(movements(s, 1), {0, 0.016, 0.031, 0.057, 0.08, 0.1, 0.2, 0.3, 0.5, 2.0}, 1e-7);
  expect_points(loads(s, 1), {0, 1.2, 2.0, 3.0, 3.6, 4.0, 4.0, 4.0, 4.0, 4.0}, 1e-6);
}

// The stiffness of the USACE sand form, read back from point 2 of the curve:
// t = z / (z / c + 1 / K) in psf with z = 0.01 in.
double stiffness_from_curve(const engine_state& s, double c_psf) {
  const double t_psf = s.settlement_own.curves.tz_load_transfer(2, 1) * 144.0;
  // Solves the hyperbola for K: 1 / K = z / t - z / c. With c = 1440 and K = 6000, t is 57.6 psf,
  // or 0.4 psi in the curve. This holds only for an English USACE curve 1, whose point 2 lies at
  // 0.01 in, and c_psf must match the stored maximum friction.
  return 1.0 / (0.01 / t_psf - 0.01 / c_psf);
}

TEST(TzCurveSand, UsaceStiffnessTakesTheLowerRangeAtEachEdge) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  struct Case {
    double phi;
    double stiffness;
  };
  // Between 28 and 31 degrees K climbs by 1333.3 per degree: 6000 + 1.5 * 1333.3 = 7999.95 at
  // 29.5. At 31 the slope ends at 9999.9, not 10000, and at 38 it gives 14000 + 3 * 1333.3 =
  // 17999.9, not 18000. Those small gaps show which range an edge belongs to.
  const Case cases[] = {{20.0, 6000.0},  {28.0, 6000.0},  {29.5, 7999.95}, {31.0, 9999.9},
                        {32.0, 10000.0}, {34.0, 12666.6}, {35.0, 14000.0}, {38.0, 17999.9},
                        {38.5, 18000.0}, {45.0, 18000.0}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.phi);
    s.settlement_own.curves.tz_max_friction(1) = 10.0;  // c = 1440 psf
    // The generator has no angle parameter and reads it from the curve set, so it has to be stored
    // first.
    s.settlement_own.curves.tz_friction_angle(1) = row.phi;
    generate_tz_curve_sand(s, 1, 0.3);
    // The tolerance must stay under 0.1, or 9999.9 and 10000 could no longer be told apart.
    EXPECT_NEAR(stiffness_from_curve(s, 1440.0), row.stiffness, 0.05);
  }
}

TEST(TzCurveSand, UsaceHyperbolaOnTheUsaceMovements) {
  settlement_case c;
  engine_state& s = c.s();
  s.run.tz_method = 2;
  s.settlement_own.curves.tz_max_friction(1) = 10.0;
  s.settlement_own.curves.tz_friction_angle(1) = 20.0;  // K = 6000 psf/in
  // The peak of 0.3 in has no effect here: point 6 stays at 0.08 in.
  generate_tz_curve_sand(s, 1, 0.3);
  expect_points(movements(s, 1), {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0}, 1e-7);
  // At 10 in: t = 10 / (10 / 1440 + 1 / 6000) psf, close to c.
  EXPECT_NEAR(s.settlement_own.curves.tz_load_transfer(10, 1),
              10.0 / (10.0 / 1440.0 + 1.0 / 6000.0) / 144.0, 1e-5);
}

TEST(TzCurveSand, UsaceFormWithoutFrictionIsZeroAndStillInMetresInSi) {
  settlement_case c;
  c.make_si();
  engine_state& s = c.s();
  s.run.tz_method = 2;
  // With c = 0 the term z / c has no value, so this case needs its own path; the movements must be
  // filled in all the same.
  s.settlement_own.curves.tz_max_friction(1) = 0.0;
  generate_tz_curve_sand(s, 1, 0.0);
  // The empty braces make ten zeros, and the tolerance of 0 demands exact ones.
  expect_points(loads(s, 1), {}, 0.0);
  EXPECT_NEAR(s.settlement_own.curves.tz_movement(9, 1), 0.5 / 39.37, 1e-9);
}

TEST(TzCurveSand, UsaceFormInSiConvertsKpaThroughPsf) {
  settlement_case c;
  c.make_si();
  engine_state& s = c.s();
  s.run.tz_method = 2;
  s.settlement_own.curves.tz_max_friction(1) = 50.0;  // kPa: c = 1044.5 psf
  s.settlement_own.curves.tz_friction_angle(1) = 32.0;
  generate_tz_curve_sand(s, 1, 0.0);
  const double c_psf = 20.89 * 50.0;
  // The hyperbola works in inches and psf even in SI: 0.06 in gives about 381.1 psf, and dividing
  // by 20.89 returns 18.24 kPa.
  EXPECT_NEAR(s.settlement_own.curves.tz_load_transfer(5, 1),
              0.06 / (0.06 / c_psf + 1.0 / 10000.0) / 20.89, 1e-4);
}

// The factors at a depth, seen on the peak point of a sand curve (t 4, z 0.1).
struct factors_at_depth {
  double depth_ft;
  double load_factor;
  double movement_factor;
};

void expect_factors(engine_state& s, std::initializer_list<factors_at_depth> cases) {
  for (const factors_at_depth& row : cases) {
    SCOPED_TRACE(row.depth_ft);
    // The multipliers change the stored curve in place, so each depth starts from a newly
    // generated one; otherwise the factors would pile up.
    s.settlement_own.curves.tz_max_friction(1) = 4.0;
    generate_tz_curve_sand(s, 1, 0.1);
    // The depth is passed in inches, while the multiplier table holds feet.
    apply_tz_multipliers(s, 1, row.depth_ft * 12.0);
    EXPECT_NEAR(s.settlement_own.curves.tz_load_transfer(6, 1), 4.0 * row.load_factor, 1e-9);
    EXPECT_NEAR(s.settlement_own.curves.tz_movement(6, 1), 0.1 * row.movement_factor, 1e-9);
  }
}

TEST(TzMultipliers, ScaleLoadAndMovementByTheFactorsAtTheDepth) {
  settlement_case c;
  engine_state& s = c.s();
  testing::set_multipliers(s, {{10.0, 1.0, 2.0}, {20.0, 2.0, 1.0}});
  // Between rows the factors are interpolated: 12.5 ft is a quarter of the way, so the load factor
  // is 1.25 and the movement factor 1.75. Above the first row and below the last, the end row's
  // factors hold.
  expect_factors(
      s,
      {{0.0, 1.0, 2.0}, {10.0, 1.0, 2.0}, {12.5, 1.25, 1.75}, {20.0, 2.0, 1.0}, {40.0, 2.0, 1.0}});
}

// The factors come from the first row at or below the depth, among rows
// that deepen and may repeat a depth (a step in the factors).
TEST(TzMultipliers, TheFirstRowAtOrBelowTheDepthAmongManyRows) {
  settlement_case c;
  engine_state& s = c.s();
  testing::set_multipliers(s, {{0.0, 1.0, 1.0},
                               {5.0, 2.0, 1.5},
                               {10.0, 3.0, 2.0},
                               {10.0, 5.0, 3.0},
                               {20.0, 6.0, 4.0},
                               {30.0, 8.0, 5.0},
                               {30.0, 9.0, 6.0}});
  // At 10 ft the first of the two equal rows counts (3.0), but 15 ft interpolates from the second:
  // halfway between 5.0 and 6.0 is 5.5. Likewise 30 ft gives 8.0, and anything deeper 9.0.
  expect_factors(s, {{-1.0, 1.0, 1.0},
                     {0.0, 1.0, 1.0},
                     {2.5, 1.5, 1.25},
                     {5.0, 2.0, 1.5},
                     {7.5, 2.5, 1.75},
                     {10.0, 3.0, 2.0},
                     {15.0, 5.5, 3.5},
                     {25.0, 7.0, 4.5},
                     {30.0, 8.0, 5.0},
                     {35.0, 9.0, 6.0}});
}

TEST(TzMultipliers, OneRowAppliesEverywhereAndUnsetFlagOrNoRowsChangeNothing) {
  settlement_case c;
  engine_state& s = c.s();
  load_transfer_input& in = s.transfer;
  in.tz_mod_depth(1) = 15.0;
  in.tz_mod_load_factor(1) = 0.5;
  in.tz_mod_movement_factor(1) = 3.0;
  struct Case {
    int flag;
    int count;
    double load_factor;
  };
  // The row at 15 ft stays in the table throughout, so flag and count alone decide whether it
  // applies.
  for (const Case row : {Case{1, 1, 0.5}, Case{0, 1, 1.0}, Case{1, 0, 1.0}}) {
    SCOPED_TRACE(row.flag * 10 + row.count);
    in.tz_mod_flag = row.flag;
    in.tz_mod_count = row.count;
    // One depth above the row and one below it, since a single row has nothing to interpolate
    // with.
    for (const double depth_ft : {0.0, 30.0}) {
      s.settlement_own.curves.tz_max_friction(1) = 4.0;
      generate_tz_curve_sand(s, 1, 0.1);
      apply_tz_multipliers(s, 1, depth_ft * 12.0);
      EXPECT_NEAR(s.settlement_own.curves.tz_load_transfer(10, 1), 4.0 * row.load_factor, 1e-9);
    }
  }
}

TEST(BuildTzCurve, ChoosesTheFormBySoilCodeAndKeepsTheCallersValues) {
  settlement_case c;
  engine_state& s = c.s();
  // Both soil rows get the same peak and ratio, so the depth of the look-up cannot affect the
  // result.
  s.soil.soil_props(1, soil_tz_peak_movement) = 0.2;
  s.soil.soil_props(2, soil_tz_peak_movement) = 0.2;
  s.soil.soil_props(1, soil_tz_residual_ratio) = 0.5;
  s.soil.soil_props(2, soil_tz_residual_ratio) = 0.5;
  struct Case {
    int code;
    double residual_load;  // point 10, psi
  };
  // Clay softens to the residual ratio; sand (1), silt (3) and 0 keep tmax.
  for (const Case row : {Case{2, 5.0}, Case{1, 10.0}, Case{3, 10.0}, Case{0, 10.0}}) {
    SCOPED_TRACE(row.code);
    depth_walk walk;
    // The fixture's soil is type 1 at 30 degrees; the code and the 33 degrees passed here must be
    // the ones stored.
    build_tz_curve(s, 7, 120.0, 10.0, row.code, 33.0, walk);
    const tz_curve_set& set = s.settlement_own.curves;
    EXPECT_EQ(set.tz_curve_id(7), 7);
    EXPECT_EQ(set.tz_point_count(7), 10);
    EXPECT_EQ(set.tz_soil_code(7), row.code);
    EXPECT_EQ(set.tz_friction_angle(7), 33.0);
    EXPECT_EQ(set.tz_max_friction(7), 10.0);
    // Point 6 is at the peak in both scaled forms, so this holds for every code; point 10 is what
    // separates clay, at 0.5 * 10 = 5.0, from the rest.
    EXPECT_NEAR(set.tz_movement(6, 7), 0.2, 1e-7);
    EXPECT_NEAR(set.tz_load_transfer(10, 7), row.residual_load, 1e-6);
  }
}

}  // namespace
}  // namespace korvu
